// The main road across the subsystems, each step through the logic its windows call, nothing
// seeded between the steps: notes of the three kinds typed and saved through note entry, their
// billing files written and validated by the generation jobs; a hospital bill typed and saved
// through bill entry and its billing file; the complementary-care file converted for
// transmission. What one subsystem stores is what the next reads.
#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/billfiles/DiscoConta.h"
#include "program/bills/ConsultasConta.h"
#include "program/bills/Conta.h"
#include "program/bills/Criticas.h"
#include "program/bills/GravaConta.h"
#include "program/bills/LinhaFormulario.h"
#include "program/core/Globais.h"
#include "program/core/LayoutSMH.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"
#include "program/notefiles/tests/ApoioNotas.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/NotaProntoAtendimento.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace zub;
using namespace zub::teste;

namespace {

// The beneficiary numbers M1, M2 and the care codes C1, CM (material and medicine) are those of
// the note-file tests.

QString Textos(const Recusas& r) {
    QStringList t;
    for (const Recusa& x : r)
        t << x.campo + QStringLiteral(": ") + x.mensagem;
    return t.join(QStringLiteral(" | "));
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The records of a file, without their CR LF.
QList<QByteArray> Registros(const QString& caminho) {
    QList<QByteArray> r = Le(caminho).split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    return r;
}
// The field at 1-based `inicio`, `largura` bytes wide.
QByteArray Campo(const QByteArray& registro, int inicio, int largura) {
    return registro.mid(inicio - 1, largura);
}
// A field of a billing-file record, by its layout.
QByteArray Campo(const QByteArray& registro, const smh::Campo& campo) {
    return CampoDe(registro, campo);
}
namespace Lanc25 = smh::Lancamento025;
namespace Lanc35 = smh::Lancamento035;
namespace Desig55 = smh::Designativo055;
namespace Lanc55 = smh::Lancamento055;
namespace LancConta = smh::LancamentoConta;
// A bill line's sequence, record type and sheet, which tell its kind.
constexpr smh::Campo RefTRFolha = smh::Ate(LancConta::Ref, LancConta::Folha, "RefTRFolha");

// The note-file tests' provider (000125, type 02, its databases open, the validity and the
// material-and-medicine list of both note kinds), with what the other steps read besides: its
// type for the consultation and bill kinds, the consultation validity, the bills' code lists and
// fee-line limits, a diagnosis, a Brasíndice row, a unit of measure and two PDF files.
class Estrada : public AmbienteNotas {
protected:
    void SetUp() override {
        AmbienteNotas::SetUp();
        bdCustomiza.executa(
            QStringLiteral("UPDATE TipoPrestador SET TR75 = 1, TR85 = 1 WHERE Codigo = '02'"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 1)"));
        const auto dado = [](int tr, const QString& lista, const QString& valor,
                             const QString& descricao = {}) {
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                               "VALUES (?, ?, ?, ?, 1)"),
                {tr, lista, valor, descricao});
        };
        for (int tr : {75, 85}) {
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, 'Sequencia', 52)"), {tr});
            for (const char* lista : {"Auxiliar", "ViasAcesso", "Urgencia"})
                for (const char* codigo : {"00", "01"})
                    dado(tr, QString::fromLatin1(lista), QString::fromLatin1(codigo));
            for (int linhas : {tr + 1, tr + 2})
                for (const char* codigo : {"00", "01"})
                    dado(linhas, QStringLiteral("Urgencia"), QString::fromLatin1(codigo));
            dado(tr + 1, QStringLiteral("HonMtMd"), QStringLiteral("00000701"));
            dado(tr + 2, QStringLiteral("HonMtMd"), QStringLiteral("32200005"));
        }
        // The hospital bills choose a reason; the ambulatory ones have only "0" (no choice).
        dado(75, QStringLiteral("MotCobr"), QStringLiteral("1"), QStringLiteral("Alta"));
        dado(75, QStringLiteral("MotCobr"), QStringLiteral("2"), QStringLiteral("Permanência"));
        dado(85, QStringLiteral("MotCobr"), QStringLiteral("0"));
        bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18')"));
        bdPrestador.executa(QStringLiteral(
            "INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('123', '4567', '890')"));
        bdPrestador.executa(
            QStringLiteral("CREATE TABLE IF NOT EXISTS UnidadeMedida (codigoUnidade TEXT(10), "
                           "descricaoUnidade TEXT(50), abreviacaoUnidade TEXT(20))"));
        bdPrestador.executa(QStringLiteral("INSERT INTO UnidadeMedida (codigoUnidade, descricaoUnidade, "
                                           "abreviacaoUnidade) VALUES ('001', 'Ampola', 'AMP')"));
        caminhoPDF = caminho("pdf/");
        QDir().mkpath(caminhoPDF);
        QFile pdf(caminhoPDF + QStringLiteral("exame.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        // Both above the smallest size a PDF attached to a line may have.
        pdf.write("%PDF-1.4\nresultado\n" + QByteArray(2048, ' '));
        QFile outro(caminhoPDF + QStringLiteral("Laudo Conceição 2.PDF"));
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        outro.write("%PDF-1.4\nlaudo\n" + QByteArray(2048, ' '));
    }
    void TearDown() override {
        ReiniciaEstadoNubrixel();
        ReiniciaNubrixel();
        AmbienteNotas::TearDown();
    }

    // A new note of November 2026 as its header window starts it.
    static NotaEmEdicao Nova(int limite, const QString& numero,
                             const QString& mesAno = QStringLiteral("11/2026")) {
        NotaEmEdicao n(limite);
        n.mesAno = mesAno;
        n.numero = numero;
        return n;
    }
    // OK of a header window: its checks (notices allowed), then the save.
    static void Salva(const RegrasNota& regras, const std::function<Recusas()>& grava,
                      const NotaEmEdicao& n) {
        const ConferenciaNota c = ConfereNota(regras, n);
        ASSERT_TRUE(c.recusas.isEmpty()) << Textos(c.recusas).toStdString();
        const Recusas r = grava();
        ASSERT_TRUE(r.isEmpty()) << Textos(r).toStdString();
    }

    // The job of a kind run as the generation window runs it: the month's notes listed and
    // all marked, the file written, then validated in generation mode.
    void geraECritica(DiscoNota& j, int tr, const QString& tipo, int digitos, int mes = 11, int ano = 2026) {
        j.NomArq = NomeArquivoSMH(lNumeroPrestador, tipo);
        j.mes = mes;
        j.ano = QString::number(ano);
        j.itens = NotasDoMes(tr, ano, mes, digitos);
        ASSERT_FALSE(j.itens.isEmpty());
        for (ItemDisco& it : j.itens)
            it.marcado = true;
        geraECritica(j, pastaSMH + j.NomArq);
    }
    void geraECritica(TrabalhoProgresso& j, const QString& arquivo) {
        caminhoArquivoSMH = arquivo;
        progresso().carrega();
        progresso().bCancel = false;
        progresso().bSomenteCritica = false;
        ASSERT_TRUE(j.Seleciona(caminhoArquivoSMH));
        QString c = caminhoArquivoSMH;
        ultimaCritica = j.Critica(c);
        EXPECT_FALSE(progresso().bCancel);
    }
    // What the transmission asks of a file before sending it: a critique of the file alone
    // (no generation) whose message says it is clean, and the marker beside it.
    void validaParaTransmissao(TrabalhoProgresso& j, const QString& arquivo, const QString& tipo) {
        QFile::remove(pastaSMH + QStringLiteral("CriticOK.") + tipo);
        progresso().carrega();
        progresso().bCancel = false;
        progresso().bSomenteCritica = true;
        QString c = arquivo;
        ultimaCritica = j.Critica(c);
        EXPECT_FALSE(progresso().bCancel);
        EXPECT_TRUE(CriticaSemInconsistencias(ultimaCritica.mensagem))
            << ultimaCritica.mensagem.toStdString();
        EXPECT_TRUE(TemMarcadorCritica(pastaSMH, tipo, arquivo));
    }
    // The critique's rows other than closed runs.
    QStringList problemas() {
        QStringList r;
        for (const auto& l : bdPrestador.consulta(
                 QStringLiteral("SELECT Referencia, Ocorrencia FROM Ocorrencia ORDER BY rowid"))) {
            const QString o = l.valor(1).toString();
            if (o != QLatin1String("Fechada.") && o != QLatin1String("Fechadas."))
                r << l.valor(0).toString() + QStringLiteral(": ") + o;
        }
        return r;
    }
    // The last critique run here was clean and left its marker.
    void esperaLimpa(const QString& tipo) {
        EXPECT_EQ(problemas(), QStringList());
        EXPECT_EQ(ultimaCritica.modo, 1) << ultimaCritica.mensagem.toStdString();
        EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.") + tipo));
    }
    int enviadas(int tr) {
        return bdPrestador
            .escalar(QStringLiteral("SELECT COUNT(*) FROM NotaDes WHERE TR = ? AND Transmitido = 1"), {tr})
            .toInt();
    }

    // The three note kinds typed and saved.
    void salvaConsulta() {
        NotaEmEdicao n = Nova(30, QStringLiteral("001"));
        for (const LinhaConsulta& l : {LinhaConsulta{QStringLiteral("Ana"), M1, QStringLiteral("5")},
                                       LinhaConsulta{QStringLiteral("Bia"), M2, QStringLiteral("6")}}) {
            ASSERT_TRUE(CriticaConsulta(l, n.mesAno).isEmpty());
            n.linhas.adiciona(l.colunas());
        }
        Salva(
            RegrasConsulta(), [&] { return GravaNota(TipoConsulta(), n); }, n);
    }
    void salvaProntoAtendimento() {
        NotaEmEdicao n = Nova(20, QStringLiteral("00042"));
        n.valores[QStringLiteral("ValorTotal")] = QStringLiteral("150,00");
        const LinhaProntoAtendimento linhas[] = {
            // A CPF with a leading zero, a material value.
            {QStringLiteral("Maria"), M1, QStringLiteral("5"), CM, QStringLiteral("2"),
             QStringLiteral("12,34"), QStringLiteral("01234567890")},
            // No CPF, another material value.
            {QStringLiteral("José da Conceição"), M2, QStringLiteral("6"), CM, QStringLiteral("1"),
             QStringLiteral("0,66"), QString()},
            // A care code outside the list: no material value; a CNPJ as typed with its mask.
            {QStringLiteral("Maria"), M1, QStringLiteral("7"), C1, QStringLiteral("1"), QString(),
             QStringLiteral("11.222.333/0001-81")},
        };
        for (const LinhaProntoAtendimento& l : linhas) {
            ASSERT_TRUE(CriticaProntoAtendimento(l).isEmpty())
                << Textos(CriticaProntoAtendimento(l)).toStdString();
            n.linhas.adiciona(l.colunas(CodigoMatMed(55, l.codigo)));
        }
        Salva(
            RegrasProntoAtendimento(), [&] { return GravaProntoAtendimento(n); }, n);
    }
    void salvaAtendComplementar() {
        NotaEmEdicao n = Nova(20, QStringLiteral("00007"));
        n.valores[QStringLiteral("ValorTotal")] = QStringLiteral("250,00");
        n.valores[QStringLiteral("ValorMatMed")] = QStringLiteral("20,25");
        const LinhaAtendComplementar linhas[] = {
            // The exam's result picked from the PDF folder.
            {QStringLiteral("Ana"), M1, QStringLiteral("02"), QStringLiteral("4321"), QStringLiteral("5"), C1,
             QStringLiteral("3"), caminhoPDF + QStringLiteral("exame.pdf")},
            // No file.
            {QStringLiteral("Bia"), M2, QStringLiteral("00"), QStringLiteral("123456"), QStringLiteral("6"),
             CM, QStringLiteral("1"), QString()},
            // A file named by its name alone, with blanks, accents and a capital extension.
            {QStringLiteral("Caio"), M1, QStringLiteral("00"), QStringLiteral("77"), QStringLiteral("7"), C1,
             QStringLiteral("1"), QStringLiteral("Laudo Conceição 2.PDF")},
        };
        for (const LinhaAtendComplementar& l : linhas) {
            ASSERT_TRUE(CriticaAtendComplementar(l, caminhoPDF).isEmpty())
                << Textos(CriticaAtendComplementar(l, caminhoPDF)).toStdString();
            n.linhas.adiciona(l.colunas(caminhoPDF));
        }
        Salva(
            RegrasAtendComplementar(), [&] { return GravaNota(TipoAtendComplementar(), n); }, n);
    }
};

TEST_F(Estrada, ConsultaDigitadaGeraArquivoLimpo) {
    ASSERT_NO_FATAL_FAILURE(salvaConsulta());
    DiscoConsulta j;
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, 25, QStringLiteral("025"), 3));
    esperaLimpa(QStringLiteral("025"));
    EXPECT_EQ(enviadas(25), 1);
    const QList<QByteArray> r = Registros(pastaSMH + j.NomArq);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(Campo(r[2], Lanc25::Matricula), M1.toLatin1());
    EXPECT_EQ(Campo(r[3], Lanc25::Matricula), M2.toLatin1());
    // Validated alone, as the file-validation window does.
    validaParaTransmissao(j, pastaSMH + j.NomArq, QStringLiteral("025"));
    EXPECT_EQ(j.modo(), 1);
}

TEST_F(Estrada, ProntoAtendimentoDigitadoGeraArquivoLimpo) {
    ASSERT_NO_FATAL_FAILURE(salvaProntoAtendimento());
    DiscoProntoAtendimento j;
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, 55, QStringLiteral("055"), 5));
    esperaLimpa(QStringLiteral("055"));
    EXPECT_EQ(j.modo(), 1);
    EXPECT_EQ(enviadas(55), 1);
    const QList<QByteArray> r = Registros(pastaSMH + j.NomArq);
    ASSERT_EQ(r.size(), 5);
    // The designativo: the total typed and the material value as the lines' sum.
    EXPECT_EQ(Campo(r[1], Desig55::ValorTotal), "0000000015000");
    EXPECT_EQ(Campo(r[1], Desig55::ValorMatMed), "0000000001300");
    EXPECT_EQ(Campo(r[1], Desig55::Numero), "00042");
    // The lines: the values and the CPF with its leading zero; blanks of none.
    EXPECT_EQ(Campo(r[2], Lanc55::ValorMatMed) + "|" + Campo(r[2], Lanc55::CGC), "0000001234|00001234567890");
    EXPECT_EQ(Campo(r[3], Lanc55::ValorMatMed) + "|" + Campo(r[3], Lanc55::CGC), "0000000066|00000000000000");
    EXPECT_EQ(Campo(r[4], Lanc55::ValorMatMed) + "|" + Campo(r[4], Lanc55::CGC), "0000000000|11222333000181");
    validaParaTransmissao(j, pastaSMH + j.NomArq, QStringLiteral("055"));

    // The note reopened, its first line removed and a value changed, saved again: it is to be
    // sent again and its new file is clean too.
    NotaEmEdicao n(20);
    n.inclusao = false;
    n.lote = bdPrestador.escalar(QStringLiteral("SELECT Lote FROM NotaDes WHERE TR = 55")).toLongLong();
    ASSERT_TRUE(CarregaProntoAtendimento(n));
    n.linhas.remove(0);
    LinhaProntoAtendimento l = LinhaProntoAtendimento::De(n.linhas.linha(0));
    l.valorMatMed = QStringLiteral("1,66");
    ASSERT_TRUE(CriticaProntoAtendimento(l).isEmpty()) << Textos(CriticaProntoAtendimento(l)).toStdString();
    n.linhas.edita(0, l.colunas(CodigoMatMed(55, l.codigo)));
    ASSERT_NO_FATAL_FAILURE(Salva(
        RegrasProntoAtendimento(), [&] { return GravaProntoAtendimento(n); }, n));
    EXPECT_EQ(enviadas(55), 0);
    DiscoProntoAtendimento k;
    ASSERT_NO_FATAL_FAILURE(geraECritica(k, 55, QStringLiteral("055"), 5));
    esperaLimpa(QStringLiteral("055"));
    EXPECT_EQ(enviadas(55), 1);
    const QList<QByteArray> r2 = Registros(pastaSMH + k.NomArq);
    ASSERT_EQ(r2.size(), 4);
    EXPECT_EQ(Campo(r2[1], Desig55::ValorTotal) + "|" + Campo(r2[1], Desig55::ValorMatMed),
              "0000000015000|0000000000166");
    EXPECT_EQ(Campo(r2[2], Lanc55::Sequencia) + "|" + Campo(r2[2], Lanc55::Matricula) + "|" +
                  Campo(r2[2], Lanc55::ValorMatMed),
              "01|" + M2.toLatin1() + "|0000000166");
    EXPECT_EQ(Campo(r2[3], Lanc55::Sequencia) + "|" + Campo(r2[3], Lanc55::CGC), "02|11222333000181");
}

TEST_F(Estrada, AtendimentoComplementarDigitadoGeraArquivoLimpoEConverteParaTransmissao) {
    ASSERT_NO_FATAL_FAILURE(salvaAtendComplementar());
    DiscoAtendimentoComplementar j;
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, 35, QStringLiteral("035"), 5));
    esperaLimpa(QStringLiteral("035"));
    EXPECT_EQ(j.modo(), 1);
    EXPECT_EQ(enviadas(35), 1);
    const QString arquivo = pastaSMH + j.NomArq;
    const QList<QByteArray> r = Registros(arquivo);
    const QString laudo = QStringLiteral("Laudo Conceição 2.PDF");
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(Campo(r[2], Lanc35::ArquivoPDF).trimmed(), "exame.pdf");
    EXPECT_EQ(r[3].size(), 81); // no file: nothing after the name
    EXPECT_EQ(Campo(r[4], Lanc35::ArquivoPDF).trimmed(), ParaCp1252(laudo));
    validaParaTransmissao(j, arquivo, QStringLiteral("035"));

    // The clean file converted for transmission.
    ReiniciaEstadoNubrixel();
    IniciaCaminhosNubrixel();
    pastaPDFTemp = caminho("pdftemp/");
    QDir().mkpath(pastaPDFTemp);
    relogio().define(QDateTime(QDate(2026, 12, 12), QTime(14, 30, 45)));
    sTipoArquivoTransmissao = QStringLiteral("035");
    const QString natural = PastaTrabalhoDados() + j.NomArq;
    ASSERT_NO_THROW(geraArquivoNatural(arquivo, PreparaPastasEnvio(), j.NomArq,
                                       QStringLiteral("SMHD457316804513020001250001007121226")));
    const QList<QByteArray> n = Registros(natural);
    ASSERT_EQ(n.size(), r.size());
    for (const QByteArray& x : n)
        EXPECT_EQ(x.size(), 160) << x.constData();
    // The designativo: the note's values, period and number, its check total.
    const QByteArray des = n[1];
    EXPECT_EQ(Campo(des, 1, 19), "3240000000000  3500");
    EXPECT_EQ(Campo(des, 20, 4), "0303"); // three lines, twice
    EXPECT_EQ(Campo(des, 24, 14), "11222333000181");
    EXPECT_EQ(Campo(des, 38, 13) + "|" + Campo(des, 51, 9), "0000000025000|000002025");
    EXPECT_EQ(Campo(des, 60, 2) + "|" + Campo(des, 62, 4) + "|" + Campo(des, 66, 5), "02|1126|00007");
    EXPECT_EQ(Campo(des, 71, 13).trimmed(), QByteArray::number(25000 + 2025 + 2 + 1126 + 7));
    // The lines: sequence, beneficiary, requester, day, code, quantity and the PDF's
    // transmission name.
    const QByteArray l1 = n[2];
    EXPECT_EQ(Campo(l1, 14, 2) + "|" + Campo(l1, 20, 13), "01|" + M1.toLatin1());
    EXPECT_EQ(Campo(l1, 33, 2) + "|" + Campo(l1, 35, 6) + "|" + Campo(l1, 41, 2), "02|004321|05");
    EXPECT_EQ(Campo(l1, 43, 8) + "|" + Campo(l1, 51, 5), C1.toLatin1() + "|00003");
    const QByteArray pdf = Campo(l1, 59, 100).trimmed();
    // Century and period of the note, the ten-day period of today, the provider's type and code.
    EXPECT_TRUE(pdf.startsWith("202611"
                               "2"
                               "02000125" +
                               M1.toLatin1() + "12122026143045"))
        << pdf.constData();
    EXPECT_TRUE(pdf.endsWith("exame.pdf")) << pdf.constData();
    EXPECT_EQ(Le(pastaPDFTemp + QString::fromLatin1(pdf)), Le(caminhoPDF + QStringLiteral("exame.pdf")));
    const QByteArray l2 = n[3];
    EXPECT_EQ(Campo(l2, 14, 2) + "|" + Campo(l2, 20, 13), "02|" + M2.toLatin1());
    EXPECT_EQ(Campo(l2, 43, 8) + "|" + Campo(l2, 51, 5), CM.toLatin1() + "|00001");
    EXPECT_EQ(Campo(l2, 59, 100).trimmed(), "");
    const QByteArray l3 = n[4];
    EXPECT_EQ(Campo(l3, 14, 2) + "|" + Campo(l3, 20, 13) + "|" + Campo(l3, 33, 2),
              "03|" + M1.toLatin1() + "|00");
    const QString pdf3 = DeCp1252(Campo(l3, 59, 100).trimmed());
    EXPECT_TRUE(pdf3.endsWith(QStringLiteral("12122026143045") + laudo)) << pdf3.toStdString();
    EXPECT_EQ(Le(pastaPDFTemp + pdf3), Le(caminhoPDF + laudo));
    EXPECT_EQ(QDir(pastaPDFTemp).entryList(QDir::Files).size(), 2);
}

// Notes of the consultation and complementary-care kinds reopened after their files were sent,
// every line opened in its line dialog and accepted as read (the dialog's checks, the row made
// again), a name changed, saved: they are to be sent again and their new files are clean, with
// the same beneficiaries and PDF files.
TEST_F(Estrada, NotasReabertasERegravadasGeramArquivoLimpo) {
    ASSERT_NO_FATAL_FAILURE(salvaConsulta());
    ASSERT_NO_FATAL_FAILURE(salvaAtendComplementar());
    {
        DiscoConsulta j;
        ASSERT_NO_FATAL_FAILURE(geraECritica(j, 25, QStringLiteral("025"), 3));
        DiscoAtendimentoComplementar k;
        ASSERT_NO_FATAL_FAILURE(geraECritica(k, 35, QStringLiteral("035"), 5));
    }
    ASSERT_EQ(enviadas(25) + enviadas(35), 2);
    const auto lote = [&](int tr) {
        return bdPrestador.escalar(QStringLiteral("SELECT Lote FROM NotaDes WHERE TR = ?"), {tr})
            .toLongLong();
    };

    NotaEmEdicao c(30);
    c.inclusao = false;
    c.lote = lote(25);
    ASSERT_TRUE(CarregaNota(TipoConsulta(), c));
    for (int i = 0; i < c.linhas.tamanho(); ++i) {
        LinhaConsulta l = LinhaConsulta::De(c.linhas.linha(i));
        l.nome += QStringLiteral(" Souza");
        ASSERT_TRUE(CriticaConsulta(l, c.mesAno).isEmpty())
            << Textos(CriticaConsulta(l, c.mesAno)).toStdString();
        c.linhas.edita(i, l.colunas());
    }
    ASSERT_NO_FATAL_FAILURE(Salva(
        RegrasConsulta(), [&] { return GravaNota(TipoConsulta(), c); }, c));

    NotaEmEdicao a(20);
    a.inclusao = false;
    a.lote = lote(35);
    ASSERT_TRUE(CarregaNota(TipoAtendComplementar(), a));
    for (int i = 0; i < a.linhas.tamanho(); ++i) {
        LinhaAtendComplementar l = LinhaAtendComplementar::De(a.linhas.linha(i));
        l.nome += QStringLiteral(" Souza");
        const Recusas r = CriticaAtendComplementar(l, caminhoPDF);
        ASSERT_TRUE(r.isEmpty()) << i << ": " << Textos(r).toStdString();
        a.linhas.edita(i, l.colunas(caminhoPDF));
    }
    ASSERT_NO_FATAL_FAILURE(Salva(
        RegrasAtendComplementar(), [&] { return GravaNota(TipoAtendComplementar(), a); }, a));
    EXPECT_EQ(enviadas(25) + enviadas(35), 0);

    bdPrestador.executa(QStringLiteral("DELETE FROM Ocorrencia"));
    DiscoConsulta j;
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, 25, QStringLiteral("025"), 3));
    esperaLimpa(QStringLiteral("025"));
    const QList<QByteArray> r25 = Registros(pastaSMH + j.NomArq);
    ASSERT_EQ(r25.size(), 4);
    EXPECT_EQ(Campo(r25[2], Lanc25::Matricula) + "|" + Campo(r25[2], smh::Parte(Lanc25::Nome, 0, 9)),
              M1.toLatin1() + "|Ana Souza");

    bdPrestador.executa(QStringLiteral("DELETE FROM Ocorrencia"));
    DiscoAtendimentoComplementar k;
    ASSERT_NO_FATAL_FAILURE(geraECritica(k, 35, QStringLiteral("035"), 5));
    esperaLimpa(QStringLiteral("035"));
    EXPECT_EQ(enviadas(25) + enviadas(35), 2);
    const QList<QByteArray> r35 = Registros(pastaSMH + k.NomArq);
    ASSERT_EQ(r35.size(), 5);
    EXPECT_EQ(Campo(r35[2], Lanc35::Matricula) + "|" + Campo(r35[2], smh::Parte(Lanc35::Nome, 0, 9)) + "|" +
                  Campo(r35[2], Lanc35::ArquivoPDF).trimmed(),
              M1.toLatin1() + "|Ana Souza|exame.pdf");
    EXPECT_EQ(r35[3].size(), 81);
    EXPECT_EQ(Campo(r35[4], Lanc35::ArquivoPDF).trimmed(),
              ParaCp1252(QStringLiteral("Laudo Conceição 2.PDF")));
}

// The oldest period that the entry of an emergency-care or complementary-care note takes, with
// a validity of one year and today 12/12/2026, is December 2025 (364 days to the end of last
// month); its file passes the critique's validity check too. November 2025 is refused at entry.
TEST_F(Estrada, PeriodoMaisAntigoAceitoNaEntradaPassaNaCritica) {
    const struct {
        int tr;
        const char* tipo;
    } casos[] = {{55, "055"}, {35, "035"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        NotaEmEdicao velha = Nova(20, QStringLiteral("00001"), QStringLiteral("11/2025"));
        NotaEmEdicao n = Nova(20, QStringLiteral("00001"), QStringLiteral("12/2025"));
        n.valores[QStringLiteral("ValorTotal")] = QStringLiteral("10,00");
        if (c.tr == 55) {
            const LinhaProntoAtendimento l{QStringLiteral("Ana"),
                                           M1,
                                           QStringLiteral("1"),
                                           C1,
                                           QStringLiteral("1"),
                                           QString(),
                                           QString()};
            n.linhas.adiciona(l.colunas(false));
            velha.linhas.adiciona(l.colunas(false));
            EXPECT_EQ(Textos(ConfereNota(RegrasProntoAtendimento(), velha).recusas),
                      QStringLiteral("mskMesAno: Validade do período inválida"));
            ASSERT_NO_FATAL_FAILURE(Salva(
                RegrasProntoAtendimento(), [&] { return GravaProntoAtendimento(n); }, n));
            DiscoProntoAtendimento j;
            ASSERT_NO_FATAL_FAILURE(geraECritica(j, 55, QStringLiteral("055"), 5, 12, 2025));
        } else {
            const LinhaAtendComplementar l{
                QStringLiteral("Ana"), M1, QStringLiteral("00"), QStringLiteral("123"),
                QStringLiteral("1"),   C1, QStringLiteral("1"),  QString()};
            n.linhas.adiciona(l.colunas(caminhoPDF));
            velha.linhas.adiciona(l.colunas(caminhoPDF));
            EXPECT_FALSE(ConfereNota(RegrasAtendComplementar(), velha).recusas.isEmpty());
            ASSERT_NO_FATAL_FAILURE(Salva(
                RegrasAtendComplementar(), [&] { return GravaNota(TipoAtendComplementar(), n); }, n));
            DiscoAtendimentoComplementar j;
            ASSERT_NO_FATAL_FAILURE(geraECritica(j, 35, QStringLiteral("035"), 5, 12, 2025));
        }
        esperaLimpa(QString::fromLatin1(c.tipo));
        EXPECT_EQ(enviadas(c.tr), 1);
    }
}

// ---- a hospital bill ----

CampoData Data(int a, int m, int d) {
    return {regional().formataData(QDate(a, m, d)), true, QDate(a, m, d)};
}
// A code box of a line form filled from its list and set to `codigo`.
CaixaCodigo Caixa(int tr, const QString& lista, const QString& codigo) {
    CaixaCodigo c;
    for (const CodigoLista& e : consultasConta().Codigos(tr, lista))
        c.entradas << e.texto;
    c.texto = codigo;
    c.selecionada = int(c.entradas.indexOf(codigo));
    return c;
}
// A line form's OK: the line's checks, then the row written into its list.
template <class L, class F> void Linha(ListaLinhasConta& lista, L l, F critica, auto celulas) {
    const Recusas r = critica(l);
    ASSERT_TRUE(r.isEmpty()) << Textos(r).toStdString();
    const auto p = ProximaPosicao(lista);
    ASSERT_TRUE(p.has_value());
    GravaLinhaNaLista(lista, true, -1, celulas(l, TextoPosicao(lista.tipo(), *p)));
}

// A bill typed in the bill form and saved: its header, two fee lines, an expense sheet with a
// drug line (its Brasíndice code as typed, a unit of measure) and a plain line, and a service
// sheet; each line through its line form's checks and row, the bill through OK's checks and
// the save. `iTipo` 0 hospital, 1 ambulatory.
void SalvaConta(int iTipo, int numero, const QString& brasindice) {
    Conta conta(iTipo, true);
    const TipoConta& t = conta.tipo();
    CabecalhoConta& h = conta.cabecalho;
    h.numero = QString::number(numero);
    h.guia = QStringLiteral("261012");
    h.cid = QStringLiteral("j18");
    h.matricula = M1;
    h.nome = QStringLiteral("Maria");
    // The reason list as the form shows it: only with entries other than a lone 0.
    const QList<CodigoLista> motivos = consultasConta().Codigos(t.tr, QStringLiteral("MotCobr"));
    h.motivoVisivel = !(motivos.isEmpty() || (motivos.size() == 1 && motivos[0].valor == 0));
    if (h.motivoVisivel) {
        h.motivoIndice = 0;
        h.motivoTexto = motivos[0].texto;
    }
    h.inicio = Data(2026, 10, 3);
    h.fim = Data(2026, 10, 9);
    conta.alterada = true;
    for (auto& l : conta.listas)
        l.defineCarregada(true);

    // The second fee line and the plain expense line by a professional with a CPF that starts
    // with 0.
    const auto honorario = [&](const QString& codigo, int dia, const QString& valor, const QString& cgcCpf) {
        LinhaHonorario l;
        l.inicio = Data(2026, 10, dia);
        l.dias = QStringLiteral("1");
        l.ocorrencias = QStringLiteral("1");
        l.codigo = FormataCodigoLinha(codigo);
        l.cgcCpf = cgcCpf;
        l.valor = valor;
        l.auxiliar = Caixa(t.tr, QStringLiteral("Auxiliar"), QStringLiteral("00"));
        l.urgencia = Caixa(t.tr, QStringLiteral("Urgencia"), QStringLiteral("00"));
        l.viasAcesso = Caixa(t.tr, QStringLiteral("ViasAcesso"), QStringLiteral("01"));
        return l;
    };
    ListaLinhasConta& hon = conta.lista(ListaConta::Honorarios);
    for (const LinhaHonorario& l : {honorario(QStringLiteral("10101012"), 4, QStringLiteral("100,00"),
                                              QStringLiteral("11.222.333/0001-81")),
                                    honorario(QStringLiteral("10101020"), 5, QStringLiteral("50,50"),
                                              QStringLiteral("012.345.678-90"))})
        ASSERT_NO_FATAL_FAILURE(Linha(
            hon, l, [](LinhaHonorario& x) { return CriticaHonorarios(x); },
            [](const LinhaHonorario& x, const QString& p) { return CelulasHonorario(x, p); }));

    qint64 ampola = 0;
    for (const CodigoLista& u : LeUnidadesMedida())
        if (u.texto == QLatin1String("Ampola"))
            ampola = u.valor;
    ASSERT_NE(ampola, 0);
    const auto despesa = [&](const QString& codigo, const QString& valor, const QString& bi,
                             const QString& cgcCpf) {
        LinhaDespesa l;
        l.inicio = Data(2026, 10, 5);
        l.dias = QStringLiteral("1");
        l.ocorrencias = QStringLiteral("2");
        l.codigo = FormataCodigoLinha(codigo);
        l.valor = valor;
        l.brasindice = bi;
        l.cgcCpf = cgcCpf;
        l.urgencia = Caixa(t.trDespesas, QStringLiteral("Urgencia"), QStringLiteral("00"));
        return l;
    };
    ListaLinhasConta& des = conta.lista(ListaConta::Despesas);
    for (const LinhaDespesa& l :
         {despesa(QStringLiteral("701"), QStringLiteral("12,34"), brasindice, QString()),
          despesa(QStringLiteral("19"), QStringLiteral("5,00"), QString(), QStringLiteral("012.345.678-90"))})
        ASSERT_NO_FATAL_FAILURE(Linha(
            des, l, [&](LinhaDespesa& x) { return CriticaDespesas(x, iTipo, consultasConta()); },
            [ampola](const LinhaDespesa& x, const QString& p) {
                return CelulasDespesa(x, p, BrasindiceHabilitado(x.codigo) ? ampola : 0);
            }));

    LinhaServico s;
    s.inicio = Data(2026, 10, 6);
    s.dias = QStringLiteral("1");
    s.ocorrencias = QStringLiteral("1");
    s.codigo = FormataCodigoLinha(QStringLiteral("32200005"));
    s.valor = QStringLiteral("7,00");
    s.cgcCpf = QStringLiteral("11222333000181");
    s.urgencia = Caixa(t.trServicos, QStringLiteral("Urgencia"), QStringLiteral("00"));
    ASSERT_NO_FATAL_FAILURE(Linha(
        conta.lista(ListaConta::Servicos), s, [](LinhaServico& x) { return CriticaServicos(x); },
        [](const LinhaServico& x, const QString& p) { return CelulasServico(x, p); }));

    const Recusas rc = CriticaConta(conta, consultasConta(), relogio().hoje());
    ASSERT_TRUE(rc.isEmpty()) << Textos(rc).toStdString();
    const Recusas rg = GravaConta(conta, {iTipoPrestador, lNumeroPrestador});
    ASSERT_TRUE(rg.isEmpty()) << Textos(rg).toStdString();
}

// The Brasíndice code of each length the entry takes, as typed, and as the file carries it.
struct CasoBrasindice {
    const char* digitado;
    const char* noArquivo;
};
const CasoBrasindice CasosBrasindice[] = {
    {"1234567890", "0001234567890"},     // 3 + 4 + 3
    {" 123456789abc ", "0123456789ABC"}, // 3 + 5 + 4, blanks and small letters as typed
    {"0012345678901", "0012345678901"},  // 4 + 5 + 4
};

TEST_F(Estrada, ContasDigitadasGeramArquivoLimpo) {
    bdPrestador.executa(QStringLiteral("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES "
                                       "('123', '45678', '9ABC'), ('0012', '34567', '8901')"));
    for (int iTipo : {0, 1}) {
        SCOPED_TRACE(iTipo);
        bdPrestador.executa(QStringLiteral("DELETE FROM Ocorrencia"));
        int numero = 11;
        for (const CasoBrasindice& c : CasosBrasindice) {
            SCOPED_TRACE(c.digitado);
            ASSERT_NO_FATAL_FAILURE(SalvaConta(iTipo, ++numero, QString::fromLatin1(c.digitado)));
        }
        DiscoConta j(iTipo);
        j.NomArq = NomeArquivoSMH(lNumeroPrestador, j.extensao());
        j.mes = 10;
        j.ano = QStringLiteral("2026");
        j.itens = ContasDoMes(iTipo, 2026, 10);
        ASSERT_EQ(j.itens.size(), 3);
        for (ItemConta& it : j.itens)
            it.marcado = true;
        QSet<QString> marcadas;
        j.marcaEnviadas = [&](const QSet<QString>& s) { marcadas = s; };
        ASSERT_NO_FATAL_FAILURE(geraECritica(j, pastaSMH + j.NomArq));
        esperaLimpa(j.extensao());
        const QString tabela =
            iTipo == 0 ? QStringLiteral("ContaHospitalar") : QStringLiteral("ContaAmbulatorial");
        EXPECT_EQ(
            bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + " WHERE Transmitido = 1")
                .toInt(),
            3);
        EXPECT_EQ(marcadas, (QSet<QString>{QStringLiteral("202610 - 00012"), QStringLiteral("202610 - 00013"),
                                           QStringLiteral("202610 - 00014")}));
        // Each bill's drug line carries its Brasíndice code and its unit.
        const QByteArray drogas = iTipo == 0 ? "017601" : "018601";
        QList<QByteArray> achados;
        for (const QByteArray& x : Registros(pastaSMH + j.NomArq))
            if (Campo(x, RefTRFolha) == drogas) {
                EXPECT_EQ(Campo(x, LancConta::Codigo), "00000701");
                EXPECT_EQ(Campo(x, LancConta::UnidadeMedida), "001");
                achados << Campo(x, LancConta::Brasindice);
            }
        QList<QByteArray> esperados;
        for (const CasoBrasindice& c : CasosBrasindice)
            esperados << QByteArray(c.noArquivo);
        EXPECT_EQ(achados, esperados);
        validaParaTransmissao(j, pastaSMH + j.NomArq, j.extensao());
    }
}

// An ambulatory bill whose reason list offers a choice: the reason chosen is stored and carried
// by the file, which passes its critique (a stored "0" would be refused as a reason not in the
// list).
TEST_F(Estrada, ContaAmbulatorialGuardaOMotivoEscolhidoEPassaNaCritica) {
    bdCustomiza.executa(QStringLiteral("DELETE FROM ConfigDados WHERE TR = 85 AND DescrDado = 'MotCobr'"));
    bdCustomiza.executa(
        QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
                       "(85, 'MotCobr', '1', 'Consulta', 0), (85, 'MotCobr', '2', 'Retorno', 0)"));
    ASSERT_NO_FATAL_FAILURE(SalvaConta(1, 12, QStringLiteral("1234567890")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT MotivoCobranca FROM ContaAmbulatorial")).toString(),
              "1");
    DiscoConta j(1);
    j.NomArq = NomeArquivoSMH(lNumeroPrestador, j.extensao());
    j.mes = 10;
    j.ano = QStringLiteral("2026");
    j.itens = {ItemConta{12, true}};
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, pastaSMH + j.NomArq));
    esperaLimpa(QStringLiteral("085"));
    const QList<QByteArray> r = Registros(pastaSMH + j.NomArq);
    ASSERT_GE(r.size(), 2);
    EXPECT_EQ(Campo(r[1], smh::DesignativoConta::MC), "1");
}

// A stored bill reopened after its file was sent, its lines read into the lists as the form
// shows them, a fee value and the drug line rewritten through their line forms (fields filled
// from the rows, checked, rows made again), saved: the bill is to be sent again and its new file
// is clean and carries the change and the same Brasíndice code and unit.
TEST_F(Estrada, ContaReabertaECorrigidaGeraArquivoLimpo) {
    ASSERT_NO_FATAL_FAILURE(SalvaConta(0, 12, QStringLiteral("1234567890")));
    DiscoConta j(0);
    j.NomArq = NomeArquivoSMH(lNumeroPrestador, j.extensao());
    j.mes = 10;
    j.ano = QStringLiteral("2026");
    j.itens = {ItemConta{12, true}};
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, pastaSMH + j.NomArq));
    esperaLimpa(QStringLiteral("075"));

    Conta conta(0, false);
    ASSERT_TRUE(LeConta(conta, {2026, 10, 12}));
    // The beneficiary number, stored as a number, shown with its leading zeros as typed.
    EXPECT_EQ(conta.cabecalho.matricula, M1);
    for (auto& l : conta.listas) {
        LeLinhas(conta.tipo(), *conta.chaveGuardada, l);
        l.defineCarregada(true);
    }
    const auto data = [](const QString& texto) {
        const QDate d = regional().leData(texto);
        return CampoData{texto, d.isValid(), d};
    };
    // The second fee line, its value changed.
    ListaLinhasConta& hon = conta.lista(ListaConta::Honorarios);
    ASSERT_EQ(hon.tamanho(), 2);
    {
        const QStringList c = hon.linha(1).celulas;
        LinhaHonorario l;
        l.inicio = data(c.value(colHonorario::DataInicio));
        l.dias = c.value(colHonorario::Dias);
        l.ocorrencias = c.value(colHonorario::Ocorrencias);
        l.codigo = c.value(colHonorario::Codigo);
        l.cgcCpf = c.value(colHonorario::CgcCpf);
        l.valor = QStringLiteral("60,00");
        l.auxiliar = Caixa(75, QStringLiteral("Auxiliar"), c.value(colHonorario::Auxiliar));
        l.urgencia = Caixa(75, QStringLiteral("Urgencia"), c.value(colHonorario::Urgencia));
        l.viasAcesso = Caixa(75, QStringLiteral("ViasAcesso"), c.value(colHonorario::ViasAcesso));
        const Recusas r = CriticaHonorarios(l);
        ASSERT_TRUE(r.isEmpty()) << Textos(r).toStdString();
        GravaLinhaNaLista(hon, false, 1, CelulasHonorario(l, c.value(0)));
    }
    // The drug line, rewritten as read.
    ListaLinhasConta& des = conta.lista(ListaConta::Despesas);
    ASSERT_EQ(des.tamanho(), 2);
    {
        const QStringList c = des.linha(0).celulas;
        LinhaDespesa l;
        l.inicio = data(c.value(colDespesa::DataInicio));
        l.dias = c.value(colDespesa::Dias);
        l.ocorrencias = c.value(colDespesa::Ocorrencias);
        l.codigo = c.value(colDespesa::Codigo);
        l.valor = c.value(colDespesa::Valor);
        l.brasindice = c.value(colDespesa::Brasindice);
        l.cgcCpf = c.value(colDespesa::CgcCpf);
        l.urgencia = Caixa(76, QStringLiteral("Urgencia"), c.value(colDespesa::Urgencia));
        const Recusas r = CriticaDespesas(l, 0, consultasConta());
        ASSERT_TRUE(r.isEmpty()) << Textos(r).toStdString();
        GravaLinhaNaLista(des, false, 0,
                          CelulasDespesa(l, c.value(0), c.value(colDespesa::Unidade).toLongLong()));
    }
    conta.alterada = true;
    const Recusas rc = CriticaConta(conta, consultasConta(), relogio().hoje());
    ASSERT_TRUE(rc.isEmpty()) << Textos(rc).toStdString();
    const Recusas rg = GravaConta(conta, {iTipoPrestador, lNumeroPrestador});
    ASSERT_TRUE(rg.isEmpty()) << Textos(rg).toStdString();
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 12"))
                  .toInt(),
              0);

    bdPrestador.executa(QStringLiteral("DELETE FROM Ocorrencia"));
    ASSERT_NO_FATAL_FAILURE(geraECritica(j, pastaSMH + j.NomArq));
    esperaLimpa(QStringLiteral("075"));
    QByteArray honorario2, droga;
    for (const QByteArray& x : Registros(pastaSMH + j.NomArq)) {
        if (Campo(x, RefTRFolha) == "027500")
            honorario2 = x;
        if (Campo(x, RefTRFolha) == "017601")
            droga = x;
    }
    EXPECT_EQ(Campo(honorario2, LancConta::Valor), "00000006000");
    EXPECT_EQ(Campo(honorario2, LancConta::CGCCPF), "00001234567890");
    EXPECT_EQ(Campo(droga, LancConta::Valor) + "|" + Campo(droga, LancConta::Brasindice) + "|" +
                  Campo(droga, LancConta::UnidadeMedida),
              "00000001234|0001234567890|001");
}

} // namespace
