// The transmission layout of billing files: every kind byte for byte against references built
// from the layout tables under a fixed clock, the check totals at their limit, the PDF
// transmission names and copies, the work folders, and the failures that stop a conversion.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Referencia.h"
#include "testsupport/RegistroSMH.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zub;

namespace {

QByteArray Entrada(const QString& nome) {
    QFile f(QStringLiteral(ZUB_REFERENCIA) + QStringLiteral("/entrada/") + nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return f.readAll();
}

QByteArray Pdf(int tamanho, char c = 'x') {
    return QByteArray("%PDF-1.4\n") + QByteArray(tamanho - 9, c);
}

class Conversao : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaEstadoNubrixel();
        IniciaCaminhosNubrixel();
        pastaPDFTemp = caminhoAplicacao + QStringLiteral("pdftemp/");
        caminhoPDF = caminhoAplicacao + QStringLiteral("pdf/");
        QDir().mkpath(pastaPDFTemp);
        QDir().mkpath(caminhoPDF);
        relogio().define(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 45)));
    }
    void TearDown() override {
        ReiniciaEstadoNubrixel();
        ReiniciaNubrixel();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    void grava(const QString& relativo, const QByteArray& conteudo) {
        QDir().mkpath(QFileInfo(caminho(relativo)).absolutePath());
        gravaArquivo(relativo, conteudo);
    }
    QString natural(const QString& nome) const { return PastaTrabalhoDados() + nome; }
    void converte(const QString& tipo, const QByteArray& conteudo, const QString& nomeEnvio) {
        sTipoArquivoTransmissao = tipo;
        grava("SMH/SMH01234." + tipo, conteudo);
        geraArquivoNatural(caminho("SMH/SMH01234." + tipo), natural("SMH01234." + tipo), nomeEnvio);
    }
    QStringList arquivos(const QString& pasta) const {
        return QDir(pasta).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(Conversao, CadaTipoSaiByteAByteComoAsTabelas) {
    grava("pdf/laudo1.pdf", Pdf(2000, 'a'));
    grava("pdf/Laudo Dois.PDF", Pdf(3000, 'b'));
    const struct {
        const char* tipo;
        const char* nomeEnvio;
    } casos[] = {
        {"035", "SMHD457316804513020012340001007150324"},
        {"055", "SMHA457316804513030012340001042150324"},
        {"075", "SMHC457316804513040012340001999150324"},
        {"085", "SMHC457316804513040012340001001150324"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        // Leftovers of an earlier transmission go, subfolders stay.
        grava("zub08tmp/velho.txt", "x");
        QDir().mkpath(caminho("zub08tmp/sub"));
        grava("pdftemp/velho.pdf", "x");
        converte(tipo, Entrada("SMH01234." + tipo), QString::fromLatin1(c.nomeEnvio));
        const QByteArray gerado = leArquivo("zub08tmp/SMH01234." + tipo);
        EXPECT_TRUE(teste::ComparaReferencia(gerado, "SMH01234." + tipo + ".natural"));
        EXPECT_EQ(arquivos(PastaTrabalhoDados()), QStringList{"SMH01234." + tipo});
        EXPECT_TRUE(QDir(caminho("zub08tmp/sub")).exists());
        if (tipo == "035") {
            const QString n1 = "200803202001234000000001234515032024143045laudo1.pdf";
            const QString n2 = "200803202001234000000001234515032024143045Laudo Dois.PDF";
            EXPECT_EQ(arquivos(pastaPDFTemp), (QStringList{n2, n1}));
            EXPECT_EQ(leArquivo("pdftemp/" + n1), Pdf(2000, 'a'));
            EXPECT_EQ(leArquivo("pdftemp/" + n2), Pdf(3000, 'b'));
        } else {
            EXPECT_TRUE(arquivos(pastaPDFTemp).isEmpty());
        }
    }
}

TEST_F(Conversao, TotalDeControleNoLimiteDe32Bits) {
    // 035: note total + materials + provider type + mmyy + note number.
    auto d35 = [](const char* total, const char* nota) {
        return QString("003501") + "12345678000199" + QString(total).rightJustified(13, '0') + "000000000" +
               "02" + "0308" + nota;
    };
    auto d55 = [](const char* total) {
        return QString("00550101001234") + "02" + QString(total).rightJustified(13, '0') + "0000000000000" +
               "1208" + "00000";
    };
    const struct {
        QString tipo;
        QString designativo;
        QString campo; // the check-total field, or empty for an overflow
    } casos[] = {
        {"035", d35("2147483337", "00000"), "   2147483647"},
        {"035", d35("2147483338", "00000"), ""},
        {"035", d35("0", "00012"), "          322"},
        // Blanks inside a field are skipped, a blank field is 0.
        {"035", d35("   1 2", "     ").replace(20, 13, "          1 2"), "          322"},
        {"055", d55("2147482437"), "    2147483647"},
        {"055", d55("2147482438"), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.designativo).toStdString());
        if (c.campo.isEmpty()) {
            try {
                TotalControle(c.tipo, c.designativo);
                ADD_FAILURE() << "sem estouro";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), 6);
            }
        } else {
            EXPECT_EQ(TotalControle(c.tipo, c.designativo), c.campo);
        }
    }
}

TEST_F(Conversao, EstouroParaAConversaoSemDeixarArquivoParcial) {
    grava("zub08tmp/SMH01234.035", "anterior");
    const QByteArray f = QByteArray("SMH") + "12345678000199" + "0001" + "00002" + "02" + "001234" +
                         "NOME\r\n" + "003501" + "12345678000199" + "9999999999999" + "000000000" + "02" +
                         "0308" + "00001\r\n";
    try {
        converte("035", f, "SMHD457316804513020012340001007150324");
        ADD_FAILURE() << "convertido";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 6);
    }
    EXPECT_FALSE(QFile::exists(natural("SMH01234.035")));
}

TEST_F(Conversao, DigitoDoDecendioEComprimentoDoNome) {
    const QString linha =
        QString("01") + "0000000012345" + "01" + "004321" + "15" + "40301010" + "00001" + QString(43, ' ');
    const struct {
        int dia;
        char decendio;
    } dias[] = {{1, '1'}, {10, '1'}, {11, '2'}, {20, '2'}, {21, '3'}, {31, '3'}};
    for (const auto& d : dias) {
        const QDateTime agora(QDate(2024, 1, d.dia), QTime(9, 5, 7));
        const QString nome = nomePDFTransmissao(linha + "a.pdf", "02001234", "1207", agora);
        EXPECT_EQ(nome, QString("200712") + QLatin1Char(d.decendio) + "02001234" + "0000000012345" +
                            agora.toString("ddMMyyyy") + "090507a.pdf");
    }
    const QString cinquenta = QString(46, 'n') + ".pdf";
    const QString longo =
        nomePDFTransmissao(linha + cinquenta, "02001234", "1207", QDateTime::currentDateTime());
    EXPECT_EQ(longo.size(), 92);
    EstadoConversao e{"035", {}, "02001234", "1207"};
    QString pdf;
    const QString r =
        RegistroNatural(linha + cinquenta, e, QDateTime(QDate(2024, 1, 2), QTime(1, 2, 3)), &pdf);
    EXPECT_EQ(r.size(), 160);
    EXPECT_EQ(r.mid(58, 92), pdf);
    EXPECT_EQ(r.mid(150), QString(10, ' '));
    // A line without a PDF: 100 blanks, no name.
    const QString sem = RegistroNatural(linha, e, QDateTime::currentDateTime(), &pdf);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(sem.mid(58), QString(102, ' '));
}

TEST_F(Conversao, NomeSemCodigoDoServico) {
    EXPECT_EQ(NomeSemCodigo("SMHD457316804513020012340001007150324"), "SMHD020012340001007150324");
    EXPECT_EQ(NomeSemCodigo("SMHD020012340001007150324"), "");
    // Without the service's code the header is 135 characters long.
    EstadoConversao e{"055", NomeSemCodigo("outro"), {}, {}};
    const QString h = RegistroNatural("SMH12345678000199000100003030012340NOME" + QString(40, ' '), e,
                                      QDateTime(QDate(2024, 3, 15), QTime(8, 0, 0)), nullptr);
    EXPECT_EQ(h.size(), 135);
    EXPECT_TRUE(h.endsWith("08000001/01/2008"));
}

TEST_F(Conversao, FalhasParamAConversao) {
    // A header with a short name, a designativo without its filler and a line up to its name.
    using teste::RegistroSMH;
    namespace Cab = smh::Cabecalho;
    namespace Des = smh::Designativo035;
    namespace Lan = smh::Lancamento035;
    const QByteArray cab = RegistroSMH({{Cab::Sistema, "SMH"},
                                        {Cab::CgcCpf, "12345678000199"},
                                        {Cab::QuantNotas, "0001"},
                                        {Cab::QuantLanc, "00003"},
                                        {Cab::TipoPrest, "02"},
                                        {Cab::CodigoPrest, "001234"},
                                        {Cab::NomePrestNota, "NOME"}}) +
                           "\r\n" +
                           RegistroSMH({{Des::Zeros, "00"},
                                        {Des::TR, "35"},
                                        {Des::QuantLanc, "01"},
                                        {Des::CgcCpf, "12345678000199"},
                                        {Des::ValorTotal, "0000000000100"},
                                        {Des::ValorMatMed, "000000000"},
                                        {Des::TipoPrest, "02"},
                                        {smh::Ate(Des::Mes, Des::Ano, "MesAno"), "0308"},
                                        {Des::Numero, "00012"}}) +
                           "\r\n";
    const QByteArray linha = RegistroSMH({{Lan::Sequencia, "01"},
                                          {Lan::Matricula, "0000000012345"},
                                          {Lan::TipoSolic, "01"},
                                          {Lan::CodigoSolic, "004321"},
                                          {Lan::Dia, "15"},
                                          {Lan::CodigoAtend, "40301010"},
                                          {Lan::Quantidade, "00001"},
                                          {Lan::Nome, QByteArray(43, ' ')}});
    const struct {
        const char* caso;
        QString tipo;
        QByteArray conteudo;
        int erro;
    } casos[] = {
        {"PDF ausente", "035", cab + linha + "faltando.pdf\r\n", 53},
        {"PDF fora da pasta", "035", cab + linha + "../segredo.pdf\r\n", 52},
        {"PDF com dois-pontos", "035", cab + linha + "c:laudo.pdf\r\n", 52},
        {"despesa curta", "075", "SMH1\r\n" + QByteArray(13, ' ') + "0176" + QByteArray(60, '0') + "\r\n", 5},
        {"tipo sem leiaute", "025", "SMH1\r\n01\r\n", 5},
    };
    grava("segredo.pdf", Pdf(2000));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            converte(c.tipo, c.conteudo, "SMHD457316804513020012340001007150324");
            ADD_FAILURE() << "convertido";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), c.erro) << e.descricao().toStdString();
        }
        EXPECT_FALSE(QFile::exists(natural("SMH01234." + c.tipo)));
        EXPECT_TRUE(arquivos(pastaPDFTemp).isEmpty());
    }
    // The billing file itself missing.
    sTipoArquivoTransmissao = "035";
    EXPECT_THROW(geraArquivoNatural(caminho("SMH/nenhum.035"), natural("nenhum.035"), "x"), Erro);
}

TEST_F(Conversao, ArquivoVazioDaArquivoVazio) {
    converte("055", QByteArray(), "SMHA457316804513030012340001042150324");
    EXPECT_TRUE(QFile::exists(natural("SMH01234.055")));
    EXPECT_TRUE(leArquivo("zub08tmp/SMH01234.055").isEmpty());
}

TEST_F(Conversao, ListaDosPDFsTemporariosSempreSubstituida) {
    sListaArquivosPDF = "antiga";
    ListaArquivosPDFTemp();
    EXPECT_EQ(sListaArquivosPDF, "");
    for (const char* n : {"c.pdf", "a.pdf", "b.pdf"})
        grava(QString("pdftemp/") + n, "x");
    ListaArquivosPDFTemp();
    EXPECT_EQ(sListaArquivosPDF,
              pastaPDFTemp + "a.pdf\r" + pastaPDFTemp + "b.pdf\r" + pastaPDFTemp + "c.pdf");
    EXPECT_EQ(sListaArquivosPDF.count('\r'), 2);
}

TEST_F(Conversao, LimpaPastaTempApagaSoArquivos) {
    grava("zub08tmp/a.txt", "x");
    grava("zub08tmp/sub/b.txt", "x");
    LimpaPastaTemp();
    EXPECT_TRUE(arquivos(PastaTrabalhoDados()).isEmpty());
    EXPECT_TRUE(QFile::exists(caminho("zub08tmp/sub/b.txt")));
}

TEST_F(Conversao, NomesInseguros) {
    for (const char* n : {"../a.pdf", "a/b.pdf", "a\\b.pdf", "c:a.pdf", "a..pdf"})
        EXPECT_TRUE(NomeInseguro(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(NomeInseguro(QString("a") + QChar(0) + "b"));
    for (const char* n : {"laudo 1.pdf", "Laudo.Dois.PDF", "0012345678901"})
        EXPECT_FALSE(NomeInseguro(QString::fromLatin1(n))) << n;
}

} // namespace
