// The transmission layout of billing files: every kind byte for byte against references built
// from the layout tables under a fixed clock, the check totals at their limit, the PDF
// transmission names and copies, the work folders, and the failures that stop a conversion.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/LayoutNatural.h"
#include "program/transmission/PastasTrabalho.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Referencia.h"
#include "testsupport/RegistroSMH.h"

#include "testsupport/ModoDono.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zub;

namespace ArquivoNaturalTeste {

// Reads an input billing file from the reference tree's "entrada" folder. A file that does not
// open records a failure and returns an empty array.
QByteArray Entrada(const QString& nome) {
    QFile f(QStringLiteral(ZUB_REFERENCIA) + QStringLiteral("/entrada/") + nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return f.readAll();
}

// The 9-byte "%PDF-1.4\n" prefix counts toward tamanho, so Pdf(2000) is exactly 2000 bytes, 1991
// of them `c`.
QByteArray Pdf(int tamanho, char c = 'x') {
    return QByteArray("%PDF-1.4\n") + QByteArray(tamanho - 9, c);
}

namespace Cab = smh::Cabecalho;
namespace Des35 = smh::Designativo035;
namespace Lan35 = smh::Lancamento035;
using teste::RegistroSMH;

// A ".035" header with a short name and a designativo without its filler, each with its CR LF.
QByteArray Inicio035(const QByteArray& lancamentos, const QByteArray& total, const QByteArray& numero) {
    // The header's entry count comes from the caller, while the designativo always says "01". Mes
    // and Ano are written as one span with smh::Ate, so "0308" fills both.
    return RegistroSMH({{Cab::Sistema, "SMH"},
                        {Cab::CgcCpf, "12345678000199"},
                        {Cab::QuantNotas, "0001"},
                        {Cab::QuantLanc, lancamentos},
                        {Cab::TipoPrest, "02"},
                        {Cab::CodigoPrest, "001234"},
                        {Cab::NomePrestNota, "NOME"}}) +
           "\r\n" +
           RegistroSMH({{Des35::Zeros, "00"},
                        {Des35::TR, "35"},
                        {Des35::QuantLanc, "01"},
                        {Des35::CgcCpf, "12345678000199"},
                        {Des35::ValorTotal, total},
                        {Des35::ValorMatMed, "000000000"},
                        {Des35::TipoPrest, "02"},
                        {smh::Ate(Des35::Mes, Des35::Ano, "MesAno"), "0308"},
                        {Des35::Numero, numero}}) +
           "\r\n";
}
// A ".035" line up to its name (blank), without a PDF.
QByteArray Linha035() {
    // The line stops after the name field, so a caller appends a PDF name, or nothing, right after
    // the 43 blanks.
    return RegistroSMH({{Lan35::Sequencia, "01"},
                        {Lan35::Matricula, "0000000012345"},
                        {Lan35::TipoSolic, "01"},
                        {Lan35::CodigoSolic, "004321"},
                        {Lan35::Dia, "15"},
                        {Lan35::CodigoAtend, "40301010"},
                        {Lan35::Quantidade, "00001"},
                        {Lan35::Nome, QByteArray(43, ' ')}});
}

// Conversions run in a fresh program folder under a fixed clock, 2024-03-15 14:30:45, which
// reappears in the PDF copy names as "15032024143045".
class Conversao : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaEstadoNubrixel();
        // The Nubrixel paths are set after the globals are reset. The PDF source and copy folders
        // are then placed under caminhoAplicacao and created.
        IniciaCaminhosNubrixel();
        pastaPDFTemp = caminhoAplicacao + QStringLiteral("pdftemp/");
        caminhoPDF = caminhoAplicacao + QStringLiteral("pdf/");
        QDir().mkpath(pastaPDFTemp);
        QDir().mkpath(caminhoPDF);
        relogio().define(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 45)));
    }
    // Both states are reset again, so the next test starts from defaults.
    void TearDown() override {
        ReiniciaEstadoNubrixel();
        ReiniciaNubrixel();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // The parent folders are made first, so nested names such as "pdf/laudo1.pdf" can be written.
    void grava(const QString& relativo, const QByteArray& conteudo) {
        QDir().mkpath(QFileInfo(caminho(relativo)).absolutePath());
        gravaArquivo(relativo, conteudo);
    }
    QString natural(const QString& nome) const { return PastaTrabalhoDados() + nome; }
    // The copies the conversion reports: each with the PDF it came from.
    QList<PDFPendente> pares;
    // Sets the global transmission type, writes the billing file under SMH/, and keeps the PDF
    // pairs the conversion returns. A throw leaves `pares` as it was.
    void converte(const QString& tipo, const QByteArray& conteudo, const QString& nomeEnvio) {
        sTipoArquivoTransmissao = tipo;
        grava("SMH/SMH01234." + tipo, conteudo);
        pares = geraArquivoNatural(caminho("SMH/SMH01234." + tipo), PreparaPastasEnvio(), "SMH01234." + tipo,
                                   nomeEnvio);
    }
    // Lists only plain files, in QDir's case-sensitive name order, so uppercase names come before
    // lowercase ones.
    QStringList arquivos(const QString& pasta) const {
        return QDir(pasta).entryList(QDir::Files, QDir::Name);
    }
};

// The conversion's work folder of the program folder: made owner-only whatever the umask; one that
// exists keeps its mode.
TEST_F(Conversao, PastaDeTrabalhoNovaSoDoDonoAQueExisteFicaComoEstava) {
    // Under umask 022 a plain mkdir gives 0755, so the 0700 expected for a new folder cannot come
    // from the umask.
    const teste::UmaskDoTeste usual(022);
    grava("pdf/laudo1.pdf", Pdf(2000, 'a'));
    grava("pdf/Laudo Dois.PDF", Pdf(3000, 'b'));
    // -1 means the folder is absent before converting. 0755 and 02770 (with set-group-ID) are
    // modes an existing folder must keep.
    for (const int modo : {-1, 0755, 02770}) {
        SCOPED_TRACE(modo);
        QDir(PastaTrabalhoDados()).removeRecursively();
        if (modo >= 0) {
            ASSERT_TRUE(QDir().mkpath(PastaTrabalhoDados()));
            ASSERT_EQ(::chmod(QFile::encodeName(PastaTrabalhoDados()).constData(), mode_t(modo)), 0);
        }
        converte("035", Entrada("SMH01234.035"), "SMHD457316804513020012340001007150324");
        // cleanPath drops the trailing '/' of PastaTrabalhoDados() before the mode is read.
        EXPECT_EQ(teste::ModoDonoDe(QDir::cleanPath(PastaTrabalhoDados())).modo, modo >= 0 ? modo : 0700);
        EXPECT_TRUE(QFile::exists(natural("SMH01234.035")));
    }
}

// Converts each kind and compares it byte for byte with its ".natural" reference. Only 035 carries
// PDFs, so only 035 produces copies and pairs.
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
            // The copy names end with the fixed clock's date and time, 15032024 and 143045,
            // followed by the PDF's own name.
            const QString n1 = "200803202001234000000001234515032024143045laudo1.pdf";
            const QString n2 = "200803202001234000000001234515032024143045Laudo Dois.PDF";
            // n2 sorts first because its 'L' comes before n1's 'l' in the case-sensitive order of
            // arquivos.
            EXPECT_EQ(arquivos(pastaPDFTemp), (QStringList{n2, n1}));
            EXPECT_EQ(leArquivo("pdftemp/" + n1), Pdf(2000, 'a'));
            EXPECT_EQ(leArquivo("pdftemp/" + n2), Pdf(3000, 'b'));
            // Each copy with its PDF, in the file's order: the zip's record needs no guessing.
            ASSERT_EQ(pares.size(), 2);
            EXPECT_EQ(pares[0].noZip, n1);
            EXPECT_EQ(pares[0].origem, "laudo1.pdf");
            EXPECT_EQ(pares[1].noZip, n2);
            EXPECT_EQ(pares[1].origem, "Laudo Dois.PDF");
        } else {
            EXPECT_TRUE(arquivos(pastaPDFTemp).isEmpty());
            EXPECT_TRUE(pares.isEmpty());
        }
    }
}

TEST_F(Conversao, TotalDeControleNoLimiteDe32Bits) {
    // 035: note total + materials + provider type + mmyy + note number.
    auto d35 = [](const char* total, const char* nota) {
        return QString::fromLatin1(
            RegistroSMH({{Des35::Zeros, "00"},
                         {Des35::TR, "35"},
                         {Des35::QuantLanc, "01"},
                         {Des35::CgcCpf, "12345678000199"},
                         {Des35::ValorTotal, QByteArray(total).rightJustified(13, '0')},
                         {Des35::ValorMatMed, "000000000"},
                         {Des35::TipoPrest, "02"},
                         {Des35::Mes, "03"},
                         {Des35::Ano, "08"},
                         {Des35::Numero, nota}}));
    };
    auto d55 = [](const char* total) {
        namespace D = smh::Designativo055;
        return QString::fromLatin1(RegistroSMH({{D::Zeros, "00"},
                                                {D::TR, "55"},
                                                {D::QuantLanc, "01"},
                                                {D::QuantMatriculas, "01"},
                                                {D::CodigoPrest, "001234"},
                                                {D::TipoPrest, "02"},
                                                {D::ValorTotal, QByteArray(total).rightJustified(13, '0')},
                                                {D::ValorMatMed, "0000000000000"},
                                                {D::Mes, "12"},
                                                {D::Ano, "08"},
                                                {D::Numero, "00000"}}));
    };
    constexpr smh::Campo Total35 = Des35::ValorTotal;
    // Worked for 035 with mmyy 0308, type 02 and number 0: 2147483337 + 0 + 2 + 308 + 0 =
    // 2147483647, the largest value accepted, and 2147483338 overflows. With total 0 and number
    // 00012 the sum is 2 + 308 + 12 = 322. A total of "1 2" reads as 12 and a blank number as 0,
    // which gives the same 322. The 055 pair also lands on 2147483647 and one above it. The
    // results are 13 characters for 035 and 14 for 055.
    const struct {
        QString tipo;
        QString designativo;
        QString campo; // the check-total field, or empty for an overflow
    } casos[] = {
        {"035", d35("2147483337", "00000"), "   2147483647"},
        {"035", d35("2147483338", "00000"), ""},
        {"035", d35("0", "00012"), "          322"},
        // Blanks inside a field are skipped, a blank field is 0.
        {"035", d35("0", "     ").replace(Total35.inicio - 1, Total35.largura, "          1 2"),
         "          322"},
        {"055", d55("2147482437"), "    2147483647"},
        {"055", d55("2147482438"), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.designativo).toStdString());
        // An empty expected field means the call must throw Erro number 6. Reaching ADD_FAILURE
        // means the call returned instead.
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
    // An earlier file of the same name is planted first. After the overflow from the 9999999999999
    // total, neither that file nor a partial one may remain.
    grava("zub08tmp/SMH01234.035", "anterior");
    const QByteArray f = Inicio035("00002", "9999999999999", "00001");
    try {
        converte("035", f, "SMHD457316804513020012340001007150324");
        ADD_FAILURE() << "convertido";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 6);
    }
    EXPECT_FALSE(QFile::exists(natural("SMH01234.035")));
}

TEST_F(Conversao, DigitoDoDecendioEComprimentoDoNome) {
    const QString linha = QString::fromLatin1(Linha035());
    // The decendio digit is '1' for days 1–10, '2' for 11–20 and '3' for 21–31, checked at both
    // ends of each range.
    const struct {
        int dia;
        char decendio;
    } dias[] = {{1, '1'}, {10, '1'}, {11, '2'}, {20, '2'}, {21, '3'}, {31, '3'}};
    for (const auto& d : dias) {
        const QDateTime agora(QDate(2024, 1, d.dia), QTime(9, 5, 7));
        // The name is the "1207" month-year turned into "200712", then the decendio, the provider
        // code, the line's 13-digit card number, the date as ddMMyyyy, the time as HHmmss, and
        // finally the PDF's name.
        const QString nome = nomePDFTransmissao(linha + "a.pdf", "02001234", "1207", agora);
        EXPECT_EQ(nome, QString("200712") + QLatin1Char(d.decendio) + "02001234" + "0000000012345" +
                            agora.toString("ddMMyyyy") + "090507a.pdf");
    }
    // A 50-character PDF name: the 42-character prefix (6 + 1 + 8 + 13 + 8 + 6) plus 50 gives the
    // 92 expected.
    const QString cinquenta = QString(46, 'n') + ".pdf";
    const QString longo =
        nomePDFTransmissao(linha + cinquenta, "02001234", "1207", QDateTime::currentDateTime());
    EXPECT_EQ(longo.size(), 92);
    EstadoConversao e{"035", {}, "02001234", "1207"};
    QString pdf;
    const QString r =
        RegistroNatural(linha + cinquenta, e, QDateTime(QDate(2024, 1, 2), QTime(1, 2, 3)), &pdf);
    // The record is 160 characters: 58 before the name, the 92-character name at offset 58 (also
    // returned through `pdf`), and 10 trailing blanks.
    EXPECT_EQ(r.size(), 160);
    EXPECT_EQ(r.mid(58, 92), pdf);
    EXPECT_EQ(r.mid(150), QString(10, ' '));
    // A line without a PDF: 100 blanks, no name.
    const QString sem = RegistroNatural(linha, e, QDateTime::currentDateTime(), &pdf);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(sem.mid(58), QString(102, ' '));
}

TEST_F(Conversao, NomeSemCodigoDoServico) {
    // The twelve characters after "SMHD" are dropped. A name that is already shortened gives an
    // empty string.
    EXPECT_EQ(NomeSemCodigo("SMHD457316804513020012340001007150324"), "SMHD020012340001007150324");
    EXPECT_EQ(NomeSemCodigo("SMHD020012340001007150324"), "");
    // Without the service's code the header is 135 characters long.
    EstadoConversao e{"055", NomeSemCodigo("outro"), {}, {}};
    const QByteArray cabecalho = RegistroSMH({{Cab::Sistema, "SMH"},
                                              {Cab::CgcCpf, "12345678000199"},
                                              {Cab::QuantNotas, "0001"},
                                              {Cab::QuantLanc, "00003"},
                                              {Cab::TipoPrest, "03"},
                                              {Cab::CodigoPrest, "001234"},
                                              {Cab::NomePrestNota, "0NOME" + QByteArray(40, ' ')}});
    const QString h = RegistroNatural(QString::fromLatin1(cabecalho), e,
                                      QDateTime(QDate(2024, 3, 15), QTime(8, 0, 0)), nullptr);
    EXPECT_EQ(h.size(), 135);
    EXPECT_TRUE(h.endsWith("08000001/01/2008"));
}

// Each case must throw with its number, leave no natural file and leave no PDF copy. The numbers
// are 53 for a missing PDF, 52 for a name that leaves the PDF folder or holds a colon, and 5 for a
// layout that cannot be read.
TEST_F(Conversao, FalhasParamAConversao) {
    const QByteArray cab = Inicio035("00003", "0000000000100", "00012");
    const QByteArray linha = Linha035();
    // An expense line of zeros from its sheet number on, cut inside its Brasíndice code.
    namespace LanC = smh::LancamentoConta;
    // The expense line is filled with 60 zeros from the sheet number on, ending partway into its
    // Brasíndice field.
    const QByteArray despesaCurta = RegistroSMH(
        {{LanC::Ref, "01"},
         {LanC::TR, "76"},
         {smh::Ate(LanC::Folha, smh::Parte(LanC::Brasindice, 0, 8), "Zeros"), QByteArray(60, '0')}});
    const struct {
        const char* caso;
        QString tipo;
        QByteArray conteudo;
        int erro;
    } casos[] = {
        {"PDF ausente", "035", cab + linha + "faltando.pdf\r\n", 53},
        {"PDF fora da pasta", "035", cab + linha + "../segredo.pdf\r\n", 52},
        {"PDF com dois-pontos", "035", cab + linha + "c:laudo.pdf\r\n", 52},
        {"despesa curta", "075", "SMH1\r\n" + despesaCurta + "\r\n", 5},
        {"tipo sem leiaute", "025", "SMH1\r\n01\r\n", 5},
    };
    // segredo.pdf sits one level above pdf/, so "../segredo.pdf" names a real file, and its
    // refusal (52) stays distinct from a missing PDF (53).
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
    // Even with no billing file at all, the conversion throws an Erro.
    EXPECT_THROW(geraArquivoNatural(caminho("SMH/nenhum.035"), PreparaPastasEnvio(), "nenhum.035", "x"),
                 Erro);
}

// An empty billing file converts to a natural file that exists and is empty.
TEST_F(Conversao, ArquivoVazioDaArquivoVazio) {
    converte("055", QByteArray(), "SMHA457316804513030012340001042150324");
    EXPECT_TRUE(QFile::exists(natural("SMH01234.055")));
    EXPECT_TRUE(leArquivo("zub08tmp/SMH01234.055").isEmpty());
}

// The list holds full paths sorted by name, whatever order the files were written in, and is empty
// for an empty folder.
TEST_F(Conversao, ListaDosPDFsTemporariosSempreSubstituida) {
    EXPECT_EQ(ListaArquivosPDFTemp(), QStringList());
    for (const char* n : {"c.pdf", "a.pdf", "b.pdf"})
        grava(QString("pdftemp/") + n, "x");
    EXPECT_EQ(ListaArquivosPDFTemp(),
              (QStringList{pastaPDFTemp + "a.pdf", pastaPDFTemp + "b.pdf", pastaPDFTemp + "c.pdf"}));
}

TEST_F(Conversao, LimpaPastaTempApagaSoArquivos) {
    grava("zub08tmp/a.txt", "x");
    grava("zub08tmp/sub/b.txt", "x");
    LimpaPastaTemp();
    EXPECT_TRUE(arquivos(PastaTrabalhoDados()).isEmpty());
    EXPECT_TRUE(QFile::exists(caminho("zub08tmp/sub/b.txt")));
}

// Each work folder loses every entry but its subfolders, whatever it is: files, links (never what they
// lead to), FIFOs, sockets, device nodes; a subfolder stays with what it holds.
TEST_F(Conversao, EsvaziarTiraTudoMenosPastasSemAbrirNada) {
    // These targets sit outside the work folders for the links to point at, and they must survive
    // the emptying.
    grava("fora.pdf", "fora");
    grava("fora/dentro.pdf", "dentro");
    const auto no = [](const QString& c) { return QFile::encodeName(c); };
    const struct {
        const char* nome;
        std::function<bool(const QString&)> planta;
    } entradas[] = {
        {"a.txt",
         [](const QString& c) {
             QFile f(c);
             return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
         }},
        {".oculto", [](const QString& c) { return QFile(c).open(QIODevice::WriteOnly); }},
        {"atalho.pdf", [&](const QString& c) { return QFile::link(caminho("fora.pdf"), c); }},
        {"atalho-pasta", [&](const QString& c) { return QFile::link(caminho("fora"), c); }},
        {"atalho-para-nada", [&](const QString& c) { return QFile::link(caminho("sumiu"), c); }},
        {"SMH01234.035", [&](const QString& c) { return ::mkfifo(no(c).constData(), 0600) == 0; }},
        {"socket", teste::CriaSocket},
        // A device node (as /dev/null): only root may make one; elsewhere the row is not planted.
        {"dispositivo",
         [&](const QString& c) {
             // Without root the lambda returns true without planting anything, so that row just
             // adds no device node.
             return ::geteuid() != 0 || ::mknod(no(c).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
         }},
    };
    // The work folder is emptied by LimpaPastaTemp and the PDF copy folder by EsvaziaPasta. Both
    // must end up holding only "sub".
    for (const QString& pasta : {PastaTrabalhoDados(), pastaPDFTemp}) {
        SCOPED_TRACE(pasta.toStdString());
        ASSERT_TRUE(QDir().mkpath(pasta + "sub"));
        grava(QDir(caminhoAplicacao).relativeFilePath(pasta + "sub/fica.txt"), "fica");
        for (const auto& e : entradas)
            ASSERT_TRUE(e.planta(pasta + e.nome)) << e.nome;
        if (pasta == PastaTrabalhoDados())
            LimpaPastaTemp();
        else
            EsvaziaPasta(pasta);
        // Hidden and system entries are listed as well, so any leftover dot-files, broken links,
        // FIFOs or sockets would show.
        EXPECT_EQ(
            QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"sub"});
        EXPECT_EQ(leArquivo(QDir(caminhoAplicacao).relativeFilePath(pasta + "sub/fica.txt")), "fica");
        EXPECT_EQ(leArquivo("fora.pdf"), "fora") << "a link is not followed";
        EXPECT_EQ(leArquivo("fora/dentro.pdf"), "dentro") << "a link is not followed";
    }
}

// The open descriptors, as the system lists them.
int DescritoresAbertos() {
    // Counts the entries of /proc/self/fd, the Linux list of this process's open descriptors.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// A work folder refused, whatever refuses it, leaves no descriptor open: a clerk refused all day keeps
// every one. Nor does one used and let go.
TEST_F(Conversao, PastaRecusadaNaoDeixaDescritorAberto) {
    // deOutro is handed to another user where the environment allows it. A case whose preparation
    // returns false is skipped.
    const QString deOutro = caminho("de-outro");
    ASSERT_TRUE(QDir().mkpath(deOutro));
    const QString propria = caminho("propria");
    const struct {
        const char* caso;
        QString pasta;
        std::function<bool()> prepara; // false: cannot be made here
        std::function<void(const QString&)> passo = {};
        bool recusa = true;
    } casos[] = {
        {"de outro usuário", deOutro, [&] { return teste::DaAOutroUsuario(deOutro); }},
        {"a pasta dos PDFs", caminhoPDF, [] { return true; }},
        {"a pasta dos arquivos SMH", caminho("SMH"), [&] { return QDir().mkpath(caminho("SMH")); }},
        {"falha depois da conferência", propria, [&] { return QDir().mkpath(propria); },
         [](const QString&) { throw Erro(erros::AcessoNegado, QStringLiteral("falha")); }},
        {"usada e largada", propria, [&] { return QDir().mkpath(propria); }, {}, false},
    };
    // pastaSMH points at the test's SMH folder for the case that must refuse it, and is restored
    // after the loop.
    const QString salvo = pastaSMH;
    pastaSMH = caminho("SMH/");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.prepara())
            continue;
        // The previous post-check step is kept and put back after the rounds, so each case's step
        // is active only for that case.
        const auto antes = DefinePassoAposConferir(c.passo);
        const int abertos = DescritoresAbertos();
        int recusas = 0;
        // Each case runs 100 constructions, so one descriptor lost per round would show as a
        // difference of 100.
        for (int vez = 0; vez < 100; ++vez) {
            try {
                const PastaTrabalho p(c.pasta);
            } catch (const Erro&) {
                ++recusas;
            }
        }
        DefinePassoAposConferir(antes);
        // "usada e largada" must never throw, and every other case must throw every time.
        EXPECT_EQ(recusas, c.recusa ? 100 : 0);
        EXPECT_EQ(DescritoresAbertos(), abertos);
    }
    pastaSMH = salvo;
}

TEST_F(Conversao, NomesInseguros) {
    // Each name here is unsafe because of "..", '/', '\\' or ':', including "a..pdf", which has no
    // separator.
    for (const char* n : {"../a.pdf", "a/b.pdf", "a\\b.pdf", "c:a.pdf", "a..pdf"})
        EXPECT_TRUE(NomeInseguro(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(NomeInseguro(QString("a") + QChar(0) + "b"));
    // Spaces, inner dots and a name of digits alone are accepted.
    for (const char* n : {"laudo 1.pdf", "Laudo.Dois.PDF", "0012345678901"})
        EXPECT_FALSE(NomeInseguro(QString::fromLatin1(n))) << n;
}

} // namespace ArquivoNaturalTeste

namespace ArquivoNaturalTeste {

// Each natural record of the reference files read by the natural table: its length, and every
// field it copies from the billing file equal to that field read by the billing file's table.
TEST(LayoutNatural, RegistrosDeReferenciaLidosPelasDuasTabelas) {
    namespace n = natural;
    namespace o = natural::origem;
    using Par = std::pair<smh::Campo, smh::Campo>; // natural field, billing-file field
    // Splits on LF, drops the empty piece after a final LF and chops one CR from each line, so CR
    // LF and LF files give the same lines.
    const auto linhas = [](const QByteArray& b) {
        QList<QByteArray> r = b.split('\n');
        if (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        for (QByteArray& l : r)
            l.chop(l.endsWith('\r') ? 1 : 0);
        return r;
    };
    const auto referencia = [](const QString& nome) {
        QFile f(QStringLiteral(ZUB_REFERENCIA) + QLatin1Char('/') + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    };
    // Each pair maps a natural field to the billing field it copies. Both repeated header fields
    // are checked against the same source field.
    const QList<Par> cabecalho = {{n::Cabecalho::QuantNotas, Cab::QuantNotas},
                                  {n::Cabecalho::QuantNotasRepetida, Cab::QuantNotas},
                                  {n::Cabecalho::QuantLanc, Cab::QuantLanc},
                                  {n::Cabecalho::QuantLancRepetida, Cab::QuantLanc}};
    const QList<Par> d035 = {{n::DesignativoNota::QuantLanc, Des35::QuantLanc},
                             {n::Designativo035::CgcCpf, Des35::CgcCpf},
                             {n::Designativo035::ValorTotal, Des35::ValorTotal},
                             {n::Designativo035::ValorMatMed, Des35::ValorMatMed},
                             {n::Designativo035::TipoPrest, Des35::TipoPrest},
                             {n::Designativo035::MesAno, o::MesAno035},
                             {n::Designativo035::Numero, Des35::Numero}};
    const QList<Par> l035 = {{n::LancamentoNota::Sequencia, Lan35::Sequencia},
                             {n::LancamentoNota::Matricula, Lan35::Matricula},
                             {n::Lancamento035::TipoSolic, Lan35::TipoSolic},
                             {n::Lancamento035::CodigoSolic, Lan35::CodigoSolic},
                             {n::Lancamento035::Dia, Lan35::Dia},
                             {n::Lancamento035::CodigoAtend, Lan35::CodigoAtend},
                             {n::Lancamento035::Quantidade, Lan35::Quantidade}};
    namespace Des55 = smh::Designativo055;
    namespace Lan55 = smh::Lancamento055;
    const QList<Par> d055 = {{n::DesignativoNota::QuantLanc, Des55::QuantLanc},
                             {n::Designativo055::CodigoPrest, Des55::CodigoPrest},
                             {n::Designativo055::TipoPrest, Des55::TipoPrest},
                             {n::Designativo055::ValorTotal, Des55::ValorTotal},
                             {n::Designativo055::ValorMatMed, Des55::ValorMatMed},
                             {n::Designativo055::MesAno, o::MesAno055},
                             {n::Designativo055::Numero, Des55::Numero}};
    const QList<Par> l055 = {{n::LancamentoNota::Sequencia, Lan55::Sequencia},
                             {n::LancamentoNota::Matricula, Lan55::Matricula},
                             {n::Lancamento055::Dia, Lan55::Dia},
                             {n::Lancamento055::CodigoAtend, Lan55::CodigoAtend},
                             {n::Lancamento055::Quantidade, Lan55::Quantidade},
                             {n::Lancamento055::ValorMatMed, Lan55::ValorMatMed},
                             {n::Lancamento055::CGC, Lan55::CGC}};
    const QList<Par> dConta = {{n::DesignativoConta::TR, smh::DesignativoConta::TR},
                               {n::DesignativoConta::Campos, o::CamposConta}};
    const QList<Par> dFolha = {{n::DesignativoFolha::Campos, o::CamposFolha}};
    const QList<Par> lHonorario = {{n::LancamentoConta::Ref, smh::LancamentoConta::Ref},
                                   {n::LancamentoConta::Campos, o::CamposHonorario}};
    const QList<Par> lDespesa = {{n::LancamentoConta::Ref, smh::LancamentoConta::Ref},
                                 {n::LancamentoConta::Campos, o::CamposHonorario},
                                 {n::LancamentoDespesa::Brasindice, smh::LancamentoConta::Brasindice},
                                 {n::LancamentoDespesa::UnidadeMedida, smh::LancamentoConta::UnidadeMedida}};
    const QList<Par> lServico = {{n::LancamentoConta::Ref, smh::LancamentoConta::Ref},
                                 {n::LancamentoServico::Campos, o::CamposServico}};
    // Counts the fields compared, so a run that skipped nearly every line still fails the final
    // check for more than 40.
    int vistos = 0;
    for (const QString& tipo :
         {QStringLiteral("035"), QStringLiteral("055"), QStringLiteral("075"), QStringLiteral("085")}) {
        SCOPED_TRACE(tipo.toStdString());
        const QList<QByteArray> smhs = linhas(Entrada("SMH01234." + tipo));
        const QList<QByteArray> naturais = linhas(referencia("SMH01234." + tipo + ".natural"));
        // Lines are paired by index, so the natural reference must hold one line per billing line.
        ASSERT_EQ(smhs.size(), naturais.size());
        ASSERT_FALSE(smhs.isEmpty());
        for (qsizetype i = 0; i < smhs.size(); ++i) {
            const QString s = QString::fromLatin1(smhs[i]);
            const QString nat = QString::fromLatin1(naturais[i]);
            SCOPED_TRACE(i);
            // For account lines, the last two characters of the key give the record type. 035 and
            // 055 lines are told apart by their first four characters instead.
            const QString chave = FatiaTexto(s, o::ChaveConta);
            const QString trLinha = chave.right(2);
            const QList<Par>* pares = nullptr;
            if (i == 0)
                pares = &cabecalho;
            else if (tipo == "035")
                pares = s.startsWith("0035") ? &d035 : &l035;
            else if (tipo == "055")
                pares = s.startsWith("0055") ? &d055 : &l055;
            else if (chave == "0075" || chave == "0085")
                pares = &dConta;
            else if (chave.startsWith("00"))
                pares = &dFolha;
            else if (trLinha == "75" || trLinha == "85")
                pares = &lHonorario;
            else if (trLinha == "76" || trLinha == "86")
                pares = &lDespesa;
            else
                pares = &lServico;
            // A line cut short, or of no known record (written empty), is pinned by the
            // reference file alone.
            const bool curta = std::any_of(pares->begin(), pares->end(),
                                           [&](const Par& p) { return p.second.fim() > s.size(); });
            // A line too short for any of its billing fields, or one whose natural line is empty,
            // is skipped here.
            if (curta || nat.isEmpty())
                continue;
            // Every natural line compared must have the full natural length.
            EXPECT_EQ(nat.size(), n::Comprimento);
            // The older expense lines are widened: their code and unit are checked by the
            // reference file itself.
            const bool antiga =
                pares == &lDespesa && FatiaTexto(s, smh::LancamentoContaAntigo::Filler).trimmed().isEmpty();
            for (const Par& p : *pares) {
                // In an older expense line, marked by a blank filler, fields from the Brasindice
                // start on are left to the reference file.
                if (antiga && p.first.inicio >= n::LancamentoDespesa::Brasindice.inicio)
                    continue;
                // The natural field's name labels a mismatch.
                EXPECT_EQ(FatiaTexto(nat, p.first), FatiaTexto(s, p.second)) << p.first.nome;
                ++vistos;
            }
        }
    }
    EXPECT_GT(vistos, 40);
}

} // namespace ArquivoNaturalTeste
