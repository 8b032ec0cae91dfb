// The number a transmission carries comes from the one reader of the counter file: a key written
// twice takes its last line, as the start-up does, and a value that is no counter stops the
// transmission, naming the file, before anything is prepared or sent.
#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>

using namespace zub;

namespace {

class ContadorEnvio : public teste::AmbienteTransmissao {
public:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        contadorNubrixel = "41";
        gravaGerenciador();
    }
    // A validated ".035" file of provider 02/000123 with two PDFs.
    QString complementar() {
        grava(pastaSMH + "SMH00123.035",
              teste::CabecalhoTransmissao() + teste::NotaTransmissao() +
                  teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                  teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.PDF"));
        grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'b'));
        CriaMarcador(pastaSMH + "SMH00123.035", "035", IdentidadeDe(pastaSMH + "SMH00123.035"));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + "SMH00123.035";
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(b);
    }
    // The file as the options' window writes it, with the counter's lines replaced by `contador`.
    void gravaContador(const QByteArray& contador) {
        QByteArray c = leArquivo("gerenciador.txt");
        c.replace("contadorNubrixel=41\r\n", contador + "\r\n");
        gravaArquivo("gerenciador.txt", c);
    }
    QString base(const char* contador) const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + "121226";
    }
};

} // namespace

// "contadorNubrixel=7" above "=41": the start-up takes 41, and so does the transmission, which goes
// as 042 and stores 42 once.
TEST_F(ContadorEnvio, ChaveRepetidaValeAUltimaLinhaComoNoInicio) {
    const QString arquivo = complementar();
    gravaContador("contadorNubrixel=7\r\ncontadorNubrixel=41");
    carregaGerenciador();
    ASSERT_EQ(contadorNubrixel, "41");
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base("042") + ".035> e <SMHP" +
                                                  base("042") + "> foram transmitidos com sucesso."});
    const QByteArray gravado = leArquivo("gerenciador.txt");
    EXPECT_EQ(gravado.count("contadorNubrixel="), 1);
    EXPECT_TRUE(gravado.contains("contadorNubrixel=42\r\n"));
}

// A counter that is no number stops both roads' reservation, and a billing file's transmission,
// before anything is prepared or sent: the error names the file, no record is written, the
// counter file and the outgoing folder stay as they were. A counter of ten digits is reserved.
TEST_F(ContadorEnvio, ContadorQueNaoENumeroParaAntesDeEnviar) {
    const QString arquivo = complementar();
    const struct {
        QByteArray linhas;
        const char* vai; // the number the transmission carries (null: refused)
    } casos[] = {
        {"contadorNubrixel=abc", nullptr},
        {"contadorNubrixel=-5", nullptr},
        {"contadorNubrixel=", nullptr},
        {"contadorNubrixel=0x29", nullptr},
        {"contadorNubrixel=\xd9\xa4\xd9\xa1", nullptr},
        {"contadorNubrixel=1e300", nullptr},
        {"contadorNubrixel=41\r\ncontadorNubrixel=4a", nullptr},
        {"contadorNubrixel=999999999", "1000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.toStdString());
        gravaArquivo("gerenciador.txt", "");
        contadorNubrixel = "41";
        gravaGerenciador();
        gravaContador(c.linhas);
        carregaGerenciador();
        dialogos().limpa();
        const QByteArray antes = leArquivo("gerenciador.txt");
        const auto enviadosAntes = servidor->Enviados().size();
        const auto reserva = [&](RegistroEnvio r) {
            return ReservaNumeroEnvio(
                r == RegistroEnvio::Faturamento ? ListaEnvio::Faturamento : ListaEnvio::Auditoria,
                r == RegistroEnvio::Faturamento ? arquivo : QString(), [](const QString& n) {
                    return EnvioPendente{n, "SMHT" + n + ".091", "SMHP" + n + "T", {}, {}};
                });
        };
        if (c.vai) {
            // The reservation takes it (what a record of such a number holds is the send's).
            EXPECT_EQ(reserva(RegistroEnvio::Documentacao).contador(), c.vai);
            EXPECT_TRUE(
                leArquivo("gerenciador.txt").contains(QByteArray("contadorNubrixel=") + c.vai + "\r\n"));
            EsqueceEnvioPendente(RegistroEnvio::Documentacao);
            continue;
        }
        for (const RegistroEnvio r : {RegistroEnvio::Faturamento, RegistroEnvio::Documentacao}) {
            try {
                reserva(r);
                ADD_FAILURE() << "reservado";
            } catch (const Erro& e) {
                EXPECT_TRUE(e.descricao().contains(caminho("gerenciador.txt")))
                    << e.descricao().toStdString();
            }
            EXPECT_FALSE(RegistroEnvioPendente(r).has_value());
        }
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
        // A plain box naming the file (the clerk's to put right), never the error window of a fault.
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas().last().tipo, teste::Exibicao::Mensagem);
        EXPECT_TRUE(dialogos().exibidas().last().texto.contains(caminho("gerenciador.txt")))
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_TRUE(dialogos().exibidas().last().texto.contains("nenhum arquivo foi transmitido"));
        EXPECT_EQ(servidor->Enviados().size(), enviadosAntes) << "nada foi enviado";
        EXPECT_EQ(QDir(DirOrig).entryList(QDir::Files), QStringList{});
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
    }
}

// The reader takes every value the step makes: each counter the reader takes (around every boundary
// of its length, the wrap of 999 and the largest) steps to one it takes, and the step of the largest
// goes back to the start as 999 does.
TEST(ContadorPasso, OPassoSoFazValoresQueOLeitorAceita) {
    QStringList valores{"0",
                        "00",
                        "000",
                        "1",
                        "001",
                        "9",
                        "99",
                        "998",
                        "999",
                        "0999",
                        "000000000000999",
                        "1000",
                        "1001",
                        "099999999999999",
                        "999999999999998",
                        "999999999999999"};
    for (int digitos = 1; digitos <= 15; ++digitos) {
        const QString noves(digitos, QLatin1Char('9'));
        valores << noves << QString(noves).replace(digitos - 1, 1, QStringLiteral("8"))
                << QStringLiteral("1") + QString(digitos - 1, QLatin1Char('0'))
                << QString(digitos, QLatin1Char('0'));
    }
    for (const QString& v : valores) {
        SCOPED_TRACE(v.toStdString());
        ASSERT_TRUE(ContadorValido(v));
        const QString proximo = ProximoContadorNubrixel(v);
        EXPECT_TRUE(ContadorValido(proximo)) << proximo.toStdString();
        const qulonglong n = v.toULongLong();
        if (n == 999 || n == qulonglong(MaiorContador))
            EXPECT_EQ(proximo, "001");
        else
            EXPECT_EQ(proximo.toULongLong(), n + 1);
    }
    // And the number a send carries from the largest is read back by the reservation.
    EXPECT_EQ(ProximoContadorNubrixel("999999999999999"), "001");
}

namespace {

class ContadorIncertoEnvio : public ContadorEnvio {
public:
    // The send of the billing file at the press, the answers to its boxes given.
    FimTransmissaoArquivo transmite(const QString& arquivo) {
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        return TransmiteArquivoSMH(arquivo, pastaSMH);
    }
    int concluidos(const QString& nome) const { return recebidos(nome); }
};

} // namespace

// Where the counter cannot be sure (made afresh, a backup restored), the history is asked before a
// name goes: the insurer holds the file of number 042 (sent before the counter was set back to 41),
// so 042 is passed over (told with the end) and the send goes as 043; the counter is then sure and
// the next send asks nothing. The history out of reach: nothing goes, a plain box says which name
// and why, the counter and the mark stay.
TEST_F(ContadorIncertoEnvio, ContadorIncertoPerguntaAoHistoricoAntesDoNome) {
    const QString arquivo = complementar();
    ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada);
    ASSERT_EQ(concluidos("SMHD" + base("042") + ".035"), 1);
    // A new installation the same day: the counter back at 41, unsure.
    contadorNubrixel = "41";
    gravaGerenciador();
    MarcaContadorIncerto();
    complementar();

    historico.foraDoAr = true;
    dialogos().limpa();
    const auto enviadosAntes = servidor->Enviados().size();
    EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Falhou);
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(m.contains("<SMHD" + base("042") + ".035>")) << m.toStdString();
    EXPECT_TRUE(m.contains("Nenhum arquivo foi transmitido")) << m.toStdString();
    EXPECT_EQ(servidor->Enviados().size(), enviadosAntes);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_TRUE(ContadorIncerto());
    EXPECT_FALSE(RegistroEnvioPendente().has_value());

    historico.foraDoAr = false;
    dialogos().limpa();
    EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(concluidos("SMHD" + base("042") + ".035"), 1) << "o nome que o ZUB tem não foi dado a outro";
    EXPECT_EQ(concluidos("SMHD" + base("043") + ".035"), 1);
    EXPECT_EQ(concluidos("SMHP" + base("043")), 1);
    EXPECT_TRUE(dialogos().mensagens().join("|").contains("<SMHD" + base("042") + ".035>"))
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
    EXPECT_FALSE(ContadorIncerto());

    // Sure now: the history out of reach does not keep the next send.
    historico.foraDoAr = true;
    complementar();
    dialogos().limpa();
    EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(concluidos("SMHD" + base("044") + ".035"), 1);
}
