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
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <sys/stat.h>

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
    QString base(const QString& contador) const {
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
        // The number as the decision hands it over, after a counter it found valid and confirmed.
        const QString valor = QString::fromLatin1(c.linhas.mid(c.linhas.lastIndexOf('=') + 1));
        const NumeroDecidido decidido{valor, valor, ProximoContadorNubrixel(valor)};
        const auto reserva = [&](RegistroEnvio r) {
            return ReservaNumeroEnvio(
                r == RegistroEnvio::Faturamento ? ListaEnvio::Faturamento : ListaEnvio::Auditoria,
                r == RegistroEnvio::Faturamento ? arquivo : QString(), decidido, [](const QString& n) {
                    return EnvioPendente{n, "SMHT" + n + ".091", "SMHP" + n + "T", {}, {}};
                });
        };
        if (c.vai) {
            // The reservation takes it (what a record of such a number holds is the send's), once the
            // press's decision made the file the program's own again.
            GuardaContador(valor);
            ConfirmaContador();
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
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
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

// The reservation takes the number the decision handed it, from the file the decision left: a file
// changed since (an earlier copy put back, the same counter written again from outside, the mark put,
// the counter moved) is refused with words that say what it holds, and nothing is recorded or stored;
// the file the decision left gets the number it decided. So too at the counter's last number, in both
// forms, where the decision went back to 001: the turn is no change of the file. The mark counts by the
// send's day (12/12/26): another day's is none of this send's, and the decision's own (numbers above of the
// send's day, which an unsure decision left) is taken on the very file the decision left, and nothing
// else: that file changed since (written again from outside, an earlier copy put back, the counter moved),
// or a restore's cause marked beside it, is refused; so is a mark of the send's day put after a decision
// that left none.
TEST_F(ContadorEnvio, ReservaSoONumeroDecididoSobreOArquivoQueADecisaoDeixou) {
    const QString arquivo = complementar();
    const QString quinzeNoves = "999999999999999";
    const auto regravado = [this] { gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt")); };
    const auto marcado = [] { MarcaContadorIncerto(CausaMarca::Restauracao); };
    const struct {
        const char* forma;
        std::function<void()> depois; // what happens to the file after the decision stored `decidido.gravado`
        const char* diz;              // in the refusal (nullptr: reserved)
        NumeroDecidido decidido = {"41", "42", "43"};
        bool incerto = false;      // the decision left its day's mark (numbers above of 12/12/26)
        const char* outroDia = ""; // a mark of that day's numbers above stood before the decision
    } casos[] = {
        {"outro dia marcado, o arquivo que a decisão deixou",
         [] {},
         nullptr,
         {"41", "42", "43"},
         false,
         "131226"},
        {"outro dia marcado, o mesmo contador regravado",
         regravado,
         "consultado. O contador de transmissões (042) precisa ser conferido antes do próximo envio: o "
         "arquivo gerenciador.txt não é o que o programa gravou por último",
         {"41", "42", "43"},
         false,
         "131226"},
        {"o dia do envio marcado depois de uma decisão certa",
         [] { MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226"); },
         "consultado. O contador de transmissões (042) precisa ser conferido antes do próximo envio: o "
         "programa o marcou para o dia 12/12/26",
         {"41", "42", "43"}},
        {"decisão incerta, o arquivo que ela deixou", [] {}, nullptr, {"41", "42", "43"}, true},
        {"decisão incerta, outro dia marcado antes", [] {}, nullptr, {"41", "42", "43"}, true, "131226"},
        {"decisão incerta, o mesmo contador regravado",
         regravado,
         "consultado. O contador de transmissões (042) precisa ser conferido antes do próximo envio: o "
         "programa o marcou para o dia 12/12/26",
         {"41", "42", "43"},
         true},
        {"decisão incerta, uma cópia anterior posta de volta",
         [this] {
             const QByteArray com42 = leArquivo("gerenciador.txt");
             gravaArquivo("gerenciador.txt",
                          QByteArray(com42).replace("contadorNubrixel=42", "contadorNubrixel=41"));
         },
         "consultado: ele tinha o contador de transmissões em 042, e tem agora 041.",
         {"41", "42", "43"},
         true},
        {"decisão incerta, uma restauração marcada",
         marcado,
         "consultado. O contador de transmissões (042) precisa ser conferido antes do próximo envio: o "
         "programa o marcou ao restaurar uma cópia de segurança.",
         {"41", "42", "43"},
         true},
        {"decisão incerta, o contador movido pelo gravador do programa",
         [] { GuardaContador("44"); },
         "consultado: ele tinha o contador de transmissões em 042, e tem agora 044.",
         {"41", "42", "43"},
         true},
        {"o arquivo que a decisão deixou", [] {}, nullptr},
        {"uma cópia anterior posta de volta",
         [this] {
             const QByteArray com42 = leArquivo("gerenciador.txt");
             gravaArquivo("gerenciador.txt",
                          QByteArray(com42).replace("contadorNubrixel=42", "contadorNubrixel=41"));
         },
         "mudou enquanto o histórico de arquivos enviados era consultado: ele tinha o contador de "
         "transmissões "
         "em 042, e tem agora 041. O contador de transmissões (041) precisa ser conferido"},
        {"o mesmo contador regravado", regravado,
         "mudou enquanto o histórico de arquivos enviados era consultado. O contador de transmissões (042) "
         "precisa ser conferido"},
        {"a marca posta", marcado,
         "consultado. O contador de transmissões (042) precisa ser conferido antes do próximo envio: o "
         "programa o marcou ao restaurar uma cópia de segurança."},
        {"o contador movido pelo gravador do programa", [] { GuardaContador("44"); },
         "consultado: ele tinha o contador de transmissões em 042, e tem agora 044. Nenhum número foi "
         "reservado"},
        {"999, o arquivo que a decisão deixou", [] {}, nullptr, {"999", "999", "001"}},
        {"quinze noves, o arquivo que a decisão deixou", [] {}, nullptr, {quinzeNoves, quinzeNoves, "001"}},
        {"999, o mesmo contador regravado",
         regravado,
         "consultado. O contador de transmissões (999) precisa ser conferido antes do próximo envio: o "
         "arquivo "
         "gerenciador.txt não é o que o programa gravou por último",
         {"999", "999", "001"}},
        {"quinze noves, o mesmo contador regravado",
         regravado,
         "consultado. O contador de transmissões (999999999999999) precisa ser conferido antes do próximo "
         "envio: o arquivo gerenciador.txt não é o que o programa gravou por último",
         {quinzeNoves, quinzeNoves, "001"}},
        {"999, a marca posta",
         marcado,
         "consultado. O contador de transmissões (999) precisa ser conferido antes do próximo envio: o "
         "programa o marcou ao restaurar uma cópia de segurança.",
         {"999", "999", "001"}},
        {"quinze noves, a marca posta",
         marcado,
         "consultado. O contador de transmissões (999999999999999) precisa ser conferido antes do próximo "
         "envio: o programa o marcou ao restaurar uma cópia de segurança.",
         {quinzeNoves, quinzeNoves, "001"}},
        {"999, o contador posto em 998",
         [] { GuardaContador("998"); },
         "consultado: ele tinha o contador de transmissões em 999, e tem agora 998.",
         {"999", "999", "001"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        NumeroDecidido decidido = c.decidido;
        decidido.dia = "121226";
        const QString vai = decidido.numero.rightJustified(3, '0');
        GuardaContador(decidido.gravado);
        ConfirmaContador();
        if (*c.outroDia)
            MarcaContadorIncerto(CausaMarca::NumerosAcima, c.outroDia);
        if (c.incerto) {
            MarcaContadorIncerto(CausaMarca::NumerosAcima, decidido.dia);
            decidido.incerto = true;
        }
        // The stamp of the file the decision left, given even where it left no mark: only its own mark is
        // taken on it.
        decidido.selo = SeloGerenciadorAgora();
        c.depois();
        const QByteArray antes = leArquivo("gerenciador.txt");
        const auto reserva = [&] {
            return ReservaNumeroEnvio(ListaEnvio::Faturamento, arquivo, decidido, [&](const QString& n) {
                return EnvioPendente{
                    n, "SMHD" + base(vai) + ".035", "SMHP" + base(vai), QDir::cleanPath(arquivo), {}};
            });
        };
        if (!c.diz) {
            EXPECT_EQ(reserva().contador(), vai);
            EXPECT_TRUE(leArquivo("gerenciador.txt")
                            .contains("contadorNubrixel=" + decidido.numero.toUtf8() + "\r\n"));
            EXPECT_EQ(ContadorIncerto(), c.incerto || *c.outroDia);
            EXPECT_EQ(ContadorIncerto("121226"), c.incerto) << "the decision's own mark stays";
            EXPECT_TRUE(RegistroEnvioPendente().has_value());
            EsqueceEnvioPendente();
            continue;
        }
        try {
            reserva();
            ADD_FAILURE() << "reservado";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), ContadorRecusado);
            EXPECT_TRUE(e.descricao().contains(QString::fromUtf8(c.diz))) << e.descricao().toStdString();
        }
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_EQ(leArquivo("gerenciador.txt"), antes) << "nothing stored";
        QFile::remove(caminho("contadorNubrixel.incerto"));
    }
}

// What a refused send's box says of the counter it leaves is by that send's day: a mark that keeps only
// another day's numbers leaves the counter sure for it; one of its day, or of every day, or a day not known,
// leaves it unsure; so does a counter file from outside whatever the mark.
TEST_F(ContadorEnvio, ContadorDepoisDeUmEnvioRecusadoPeloDiaDoEnvio) {
    const struct {
        const char* forma;
        std::function<void()> marca;
        const char* dia;
        bool incerto;
    } casos[] = {
        {"sem marca", [] {}, "121226", false},
        {"marca de outro dia", [] { MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226"); }, "121226",
         false},
        {"marca do dia", [] { MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226"); }, "121226", true},
        {"marca de outro dia, dia não conhecido",
         [] { MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226"); }, "", true},
        {"restauração", [] { MarcaContadorIncerto(CausaMarca::Restauracao); }, "121226", true},
        {"marca de outro dia, arquivo mudado fora",
         [this] {
             MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226");
             gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
         },
         "121226", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        GuardaContador("42");
        ConfirmaContador();
        c.marca();
        NumeroNaoEnviado n;
        n.dia = c.dia;
        LeContadorAgora(n);
        ASSERT_TRUE(n.agora.has_value());
        EXPECT_EQ(*n.agora, "42");
        EXPECT_EQ(n.incerto, c.incerto);
    }
    ConfirmaContador();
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
    MarcaContadorIncerto(CausaMarca::Restauracao);
    complementar();

    historico.foraDoAr = true;
    dialogos().limpa();
    const auto enviadosAntes = servidor->Enviados().size();
    EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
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

namespace {

// A record of the history of sent files, as short as the server may write it.
std::string Registro(const QString& nome, const QString& modo = "E") {
    return ("<Rot>00000001</Rot><ArqDest>" + nome + "</ArqDest><Modo>" + modo + "</Modo>").toStdString();
}

class ConfereContador : public ContadorIncertoEnvio {
public:
    // The base of a send's names on day `dia` (ddmmyy), as the insurer lists them.
    QString baseDe(const QString& contador, const QString& dia = QStringLiteral("121226")) const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + dia;
    }
    int consultasHistorico() const { return int(pedidos().count("qnt-arquivos-con_env")); }
    // `posto` put in the counter file's place, by a new name renamed over it, while the server answers
    // the history's query (restauraServidor ends it).
    void poeNaConsulta(const QByteArray& posto) {
        servidor->DefineTratador([this, posto](const qnt500::teste::Pedido& p) {
            if (p.Nome() == "qnt-arquivos-con_env") {
                gravaArquivo("gerenciador.txt.sinc", posto);
                EXPECT_EQ(::rename(QFile::encodeName(caminho("gerenciador.txt.sinc")).constData(),
                                   QFile::encodeName(caminho("gerenciador.txt")).constData()),
                          0);
            }
            return catalogo(p);
        });
    }
};

} // namespace

// Where the counter is unsure, the history is read once and the counter moves past every number it
// lists for today's names, of either road, whatever the number the counter would give next; a
// counter whose step goes back to the start is unsure too. Names of other days, other providers,
// received files and other shapes do not count; a file whose way is not said does. The road's own
// names are passed over as the list holds them (the day turned during the press). Today's last number
// held: back to the start, to the first number of the day the list does not hold. Out of reach, or a
// record without a name: nothing is reserved, the counter and the mark stay. A sure counter asks
// nothing.
TEST_F(ConfereContador, LeOHistoricoUmaVezEPassaDoMaiorNumeroDeHoje) {
    struct Caso {
        const char* forma;
        const char* disco; // the counter on disk (nullptr: an emptied file, the start-up took "1")
        bool marca;
        std::vector<std::string> extras;
        const char* vai; // the number the reservation gives next (nullptr: refused)
        const char* diz; // what the notes (or the refusal) say
        int consultas = 1;
        bool foraDoAr = false;
        const char* dia = "121226"; // the day the road's names carry
        bool naoConferido = false;  // sure, the send goes on without the history's check
    };
    const auto dados = [&](const char* n, const char* dia = "121226") {
        return Registro("SMHD" + baseDe(n, dia) + ".035");
    };
    const auto zip = [&](const char* n, const char* dia = "121226") {
        return Registro("SMHP" + baseDe(n, dia));
    };
    std::vector<std::string> cinquenta;
    for (int n = 2; n <= 51; ++n)
        cinquenta.push_back(Registro("SMHD" + baseDe(QString::number(n).rightJustified(3, '0')) + ".035"));
    const Caso casos[] = {
        {"cópia semanal: 002 do dia 10, 003 e 004 de hoje",
         "1",
         true,
         {dados("002", "101226"), zip("002", "101226"), dados("003"), zip("003"), dados("004"), zip("004")},
         "005",
         "até 004"},
        {"gerenciador.txt esvaziado",
         nullptr,
         false,
         {dados("002", "101226"), dados("003"), zip("003"), dados("004"), zip("004")},
         "005",
         "até 004"},
        {"quinze noves volta ao início: o 042 de hoje",
         "999999999999999",
         false,
         {dados("041"), dados("042"), zip("042")},
         "043",
         "até 042"},
        {"999 volta ao início, nada de hoje", "999", false, {dados("100", "101226")}, "001", nullptr},
        {"contador já acima do maior de hoje", "50", true, {dados("042"), zip("042")}, "051", nullptr},
        {"50 números de hoje numa leitura só", "1", true, cinquenta, "052", "até 051"},
        {"a documentação de hoje",
         "1",
         true,
         {Registro("SMHT" + baseDe("007") + ".091"), Registro("SMHP" + baseDe("007") + "T")},
         "008",
         "até 007"},
        {"nome em outra caixa, com pasta",
         "1",
         true,
         {Registro("c:\\envio\\" + ("smhd" + baseDe("009") + ".035").toLower())},
         "010",
         "até 009"},
        {"quatro dígitos", "1200", true, {dados("1300")}, "1301", "até 1300"},
        {"arquivo recebido não conta",
         "1",
         true,
         {Registro("SMHD" + baseDe("020") + ".035", "R")},
         "002",
         nullptr},
        {"modo não dito conta como enviado",
         "1",
         true,
         {Registro("SMHD" + baseDe("030") + ".035", " ")},
         "031",
         "até 030"},
        {"outro prestador",
         "1",
         true,
         {Registro("SMHD" + sCodigoUsuarioPadrao + "999999999999" + "050121226.035")},
         "002",
         nullptr},
        {"mais dígitos depois do dia",
         "1",
         true,
         {Registro("SMHD" + baseDe("060") + "1.035")},
         "002",
         nullptr},
        {"o dia virou durante a pressão",
         "1",
         true,
         {dados("002", "111226"), zip("002", "111226"), dados("003", "111226")},
         "004",
         "<SMHD",
         1,
         false,
         "111226"},
        {"elemento desconhecido com texto no registro",
         "1",
         true,
         {"<Rot>00000001</Rot><Status>OK</Status><ArqDest>SMHD" + baseDe("012").toStdString() +
          ".035</ArqDest><Modo>E</Modo>"},
         "013",
         "até 012"},
        // The day's last number held, the history whole: back to the start, the first number of the day
        // it does not list.
        {"o último número de hoje",
         "1",
         true,
         {dados("999")},
         "001",
         "já recebeu, do dia 12/12/26, o arquivo <SMHD"},
        {"o último número de hoje, 001 e 002 também",
         "1",
         false,
         {dados("999"), zip("001"), dados("002")},
         "003",
         "o contador voltou ao início, e a transmissão foi com o número 003, o primeiro desse dia que o "
         "histórico não lista (ele lista os números 001, 002)."},
        {"o último número do dia que virou durante a pressão",
         "1",
         false,
         {dados("999", "131226")},
         "001",
         "do dia 13/12/26, o arquivo <SMHD",
         1,
         false,
         "131226"},
        {"registro sem nome", "1", true, {"<Rot>00000001</Rot><Modo>E</Modo>"}, nullptr, "não diz o nome"},
        {"fora do ar",
         "1",
         true,
         {dados("003")},
         nullptr,
         "Ocorreu o erro Nubrixel: Servico temporariamente indisponivel. Transmita de novo mais tarde: o "
         "histórico será consultado outra vez.",
         1,
         true},
        // A sure counter reads the history too: another installation of the provider sent 002.
        {"contador certo passa do número de outra instalação",
         "1",
         false,
         {dados("002"), zip("002")},
         "003",
         "até 002"},
        {"contador certo, histórico fora do ar: como sempre",
         "1",
         false,
         {dados("003")},
         "002",
         nullptr,
         1,
         true,
         "121226",
         true},
        {"contador certo, registro sem nome: como sempre",
         "1",
         false,
         {"<Rot>00000001</Rot><Modo>E</Modo>"},
         "002",
         nullptr,
         1,
         false,
         "121226",
         true},
        // What the other records list is passed over all the same.
        {"contador certo, registro sem nome e o 005 de hoje",
         "1",
         false,
         {"<Rot>00000001</Rot><Modo>E</Modo>", dados("005"), zip("005")},
         "006",
         "até 005",
         1,
         false,
         "121226",
         true},
        // The next number equal to today's highest, held only under the other road's name.
        {"o próximo é o maior de hoje, só na documentação",
         "6",
         false,
         {Registro("SMHT" + baseDe("007") + ".091")},
         "008",
         "até 007"},
        {"o próximo é o maior de hoje, só no zip", "6", true, {zip("007")}, "008", "até 007"},
        // Another computer of the provider with its clock ahead: a later day's names cannot clash with
        // today's, and the presses of that day see them.
        {"número de amanhã", "1", false, {dados("009", "131226"), zip("009", "131226")}, "002", nullptr},
        {"número do ano que vem", "1", true, {dados("020", "050127")}, "002", nullptr},
        {"o último número amanhã", "1", false, {dados("999", "131226")}, "002", nullptr},
        {"o último número amanhã, contador incerto", "1", true, {dados("999", "131226")}, "002", nullptr},
        {"amanhã e hoje: só hoje conta",
         "1",
         false,
         {dados("999", "131226"), dados("017")},
         "018",
         "até 017"},
        {"dia que não existe não conta", "1", false, {dados("030", "321226")}, "002", nullptr},
        // The day of a name as it writes it: the years of two digits are never read as a later day,
        // at the ends of any window a century could be guessed by (1977 and 2077 alike).
        {"o último número em 12/12/77", "1", true, {dados("999", "121277")}, "002", nullptr},
        {"o último número em 12/12/76", "1", false, {dados("999", "121276")}, "002", nullptr},
        {"o último número em 31/12/99", "1", false, {dados("999", "311299")}, "002", nullptr},
        {"o último número em 01/01/00", "1", true, {dados("999", "010100")}, "002", nullptr},
        {"o último número em 12/12/25, um ano antes", "1", false, {dados("999", "121225")}, "002", nullptr},
        {"o último número em 12/12/27, um ano depois", "1", false, {dados("999", "121227")}, "002", nullptr},
        // The day the road's names carry decides, not the clock: the day began during the press.
        {"o dia dos nomes, não o do relógio",
         "1",
         true,
         {dados("009"), dados("005", "131226"), zip("005", "131226")},
         "006",
         "até 005",
         1,
         false,
         "131226"},
    };
    // The sends under a number below the day's last, which the history lists: the counter kept unsure.
    const QSet<QString> abaixoDoUltimo = {"o último número de hoje",
                                          "o último número de hoje, 001 e 002 também",
                                          "o último número do dia que virou durante a pressão"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        ConfirmaContador();
        if (c.disco) {
            contadorNubrixel = c.disco;
            gravaGerenciador();
        } else {
            contadorNubrixel = "1";
            gravaArquivo("gerenciador.txt", "");
        }
        if (c.marca)
            MarcaContadorIncerto(CausaMarca::Restauracao);
        historico.extras = c.extras;
        historico.foraDoAr = c.foraDoAr;
        const QByteArray antes = leArquivo("gerenciador.txt");
        const int consultas = consultasHistorico();
        const zub::ConferenciaContador r = ConfereContadorNoHistorico([&](const QString& n) {
            return QStringList{"SMHD" + baseDe(n, c.dia) + ".035", "SMHP" + baseDe(n, c.dia)};
        });
        EXPECT_EQ(consultasHistorico() - consultas, c.consultas);
        const QString ditos = r.texto + r.notas.join("|");
        if (c.diz)
            EXPECT_TRUE(ditos.contains(c.diz)) << ditos.toStdString();
        else
            EXPECT_TRUE(ditos.isEmpty()) << ditos.toStdString();
        const bool incerto = c.marca || !c.disco;
        if (!c.vai) {
            EXPECT_FALSE(r.livre);
            EXPECT_TRUE(r.texto.contains("Nenhum arquivo foi transmitido")) << r.texto.toStdString();
            EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
            EXPECT_EQ(ContadorIncerto(), incerto);
            continue;
        }
        EXPECT_TRUE(r.livre) << r.texto.toStdString();
        EXPECT_EQ(ProximoContadorNubrixel(ContadorGravado()).rightJustified(3, '0'), c.vai);
        // Unsure, the counter stays so while the history is out of reach; sure, it stays sure; either way,
        // it is unsure below a number the history lists.
        const bool abaixo = abaixoDoUltimo.contains(c.forma);
        EXPECT_EQ(ContadorIncerto(), (incerto && c.foraDoAr) || abaixo);
        EXPECT_EQ(CausaDaMarca() == CausaMarca::NumerosAcima, abaixo);
        EXPECT_EQ(!r.naoConferido.isEmpty(), c.naoConferido) << r.naoConferido.toStdString();
    }
}

// The week's backup restored on a new computer the same day the old one sent 003 and 004 (and 002
// two days before): the first send goes as 005, told, and the next two as 006 and 007 without
// asking again; no name the insurer holds is given to other content.
TEST_F(ConfereContador, CopiaRestauradaNoDiaDeEnviosNaoRepeteNomes) {
    const QString arquivo = complementar();
    contadorNubrixel = "1";
    gravaGerenciador();
    MarcaContadorIncerto(CausaMarca::Restauracao);
    for (const char* n : {"003", "004"})
        for (const QString& nome : {"SMHD" + baseDe(n) + ".035", "SMHP" + baseDe(n)})
            historico.extras.push_back(Registro(nome));
    historico.extras.push_back(Registro("SMHD" + baseDe("002", "101226") + ".035"));
    const int consultas = consultasHistorico();
    for (const char* vai : {"005", "006", "007"}) {
        SCOPED_TRACE(vai);
        complementar();
        dialogos().limpa();
        ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(concluidos("SMHD" + baseDe(vai) + ".035"), 1);
        EXPECT_EQ(concluidos("SMHP" + baseDe(vai)), 1);
    }
    EXPECT_EQ(consultasHistorico() - consultas, 3) << "uma leitura do histórico por envio";
    for (const char* detido : {"002", "003", "004"})
        EXPECT_EQ(concluidos(baseDe(detido) + ".035"), 0) << detido;
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=7\r\n"));
}

// The counter file changed from outside while the press reads the history (a sync tool or a restore
// putting an earlier copy back, or the same counter written back over the program's file), with the
// counter sure or unsure (then the decision would store it): the number the decision gave is the one
// reserved or nothing goes. Here nothing goes, a plain box says why and what the file holds, the file is
// not written over, and the number the insurer holds never goes twice: the next press reads the history
// again and goes past it. Each case from its own counter, so that the history lists every name sent.
TEST_F(ConfereContador, ArquivoMudadoDuranteAConsultaNaoRepeteONumero) {
    const QString arquivo = complementar();
    const QString mudou =
        "O arquivo gerenciador.txt mudou enquanto o histórico de arquivos enviados era consultado";
    const QString deFora = "precisa ser conferido antes do próximo envio: o arquivo gerenciador.txt não é o "
                           "que o programa gravou por último";
    const QString marcado = "precisa ser conferido antes do próximo envio: o programa o marcou ao restaurar "
                            "uma cópia de segurança.";
    const struct {
        const char* forma;
        int contador;  // the counter before the first press (which sends the next number)
        bool anterior; // the earlier copy put back; else the file as it is written again
        bool marcado;  // the counter unsure when the second press reads it
        QString diz;
    } casos[] = {
        {"uma cópia anterior posta de volta", 41, true, false,
         mudou +
             ": ele tinha o contador de transmissões em 042, e tem agora 041. O contador de transmissões "
             "(041) " +
             deFora},
        {"o mesmo contador regravado fora do programa", 51, false, false,
         mudou + ". O contador de transmissões (052) " + deFora},
        {"o contador marcado, o mesmo arquivo regravado", 61, false, true,
         mudou + ". O contador de transmissões (062) " + marcado},
        {"o contador marcado, uma cópia anterior posta de volta", 71, true, true,
         mudou +
             ": ele tinha o contador de transmissões em 072, e tem agora 071. O contador de transmissões "
             "(071) " +
             marcado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const auto numero = [&](int mais) {
            return QString::number(c.contador + mais).rightJustified(3, '0');
        };
        const QString primeiro = "SMHD" + baseDe(numero(1)) + ".035",
                      segundo = "SMHD" + baseDe(numero(2)) + ".035";
        contadorNubrixel = QString::number(c.contador);
        gravaGerenciador();
        ConfirmaContador();
        const QByteArray antes = leArquivo("gerenciador.txt");
        complementar();
        dialogos().limpa();
        ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        ASSERT_EQ(concluidos(primeiro), 1);
        const QByteArray posto = c.anterior ? antes : leArquivo("gerenciador.txt");
        if (c.marcado)
            MarcaContadorIncerto(CausaMarca::Restauracao);
        poeNaConsulta(posto);
        complementar();
        dialogos().limpa();
        const std::size_t enviados = servidor->Enviados().size();
        EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
        restauraServidor();
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing went";
        EXPECT_EQ(concluidos(primeiro), 1);
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
        const QString m = dialogos().mensagens()[0];
        EXPECT_TRUE(m.startsWith(c.diz)) << m.toStdString();
        EXPECT_TRUE(m.endsWith("Nenhum número foi reservado, e nenhum arquivo foi transmitido. Transmita de "
                               "novo: o histórico de arquivos enviados será consultado outra vez antes do "
                               "envio."))
            << m.toStdString();
        EXPECT_EQ(leArquivo("gerenciador.txt"), posto) << "the file put there is not written over";
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files).isEmpty());

        // The next press reads the history again: the first number is held, the send goes past it.
        complementar();
        dialogos().limpa();
        EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(concluidos(primeiro), 1);
        EXPECT_EQ(concluidos(segundo), 1);
        EXPECT_TRUE(leArquivo("gerenciador.txt")
                        .contains("contadorNubrixel=" + QString::number(c.contador + 2).toUtf8() + "\r\n"));
    }
}

// A counter at its last number (999, or fifteen nines) sends on, in three presses in a row: with nothing
// of today in the history the first goes as 001; where today's last number went already, the first goes
// as the first number from 001 on that the whole history does not list for today, and each next press
// past it again. Every press is a plain success; none speaks of a changed file, and none sends a name the
// insurer holds. The box of a turn over today's last number says so, with the number it went under.
TEST_F(ConfereContador, ContadorNoUltimoNumeroSegueDe001SemRepetirNome) {
    const QString arquivo = complementar();
    const QString quinzeNoves = "999999999999999";
    const struct {
        const char* forma;
        QString disco;        // the counter on disk, the program's own
        QStringList hoje;     // today's numbers the history lists, under the data file's name
        QStringList outroDia; // numbers listed for two days before
        QStringList vai;      // the numbers of the three presses
        QString diz;          // in the first press's boxes (empty: no note of the turn)
    } casos[] = {
        {"999, nada de hoje", "999", {}, {"100", "999"}, {"001", "002", "003"}, {}},
        {"quinze noves, nada de hoje", quinzeNoves, {}, {"001"}, {"001", "002", "003"}, {}},
        {"999 enviado hoje, 001 a 003 também",
         "999",
         {"999", "001", "002", "003"},
         {},
         {"004", "005", "006"},
         "com o último número do contador de transmissões (999): o contador voltou ao início, e a "
         "transmissão foi com o número 004, o primeiro desse dia que o histórico não lista (ele lista os "
         "números 001 a 003)."},
        {"quinze noves enviado hoje, 001, 002 e 004 também",
         quinzeNoves,
         {quinzeNoves, "001", "002", "004"},
         {},
         {"003", "005", "006"},
         "com o último número do contador de transmissões (999999999999999): o contador voltou ao início, "
         "e a transmissão foi com o número 003, o primeiro desse dia que o histórico não lista (ele lista "
         "os números 001, 002)."},
        {"o 999 de hoje de outra instalação, o contador em 41",
         "41",
         {"999"},
         {},
         {"001", "002", "003"},
         "com o último número do contador de transmissões (999): o contador voltou ao início, e a "
         "transmissão foi com o número 001."},
    };
    const QDateTime primeiro = relogio().agora();
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        // Each case on a day of its own, ten days after the one before; the days before forgotten.
        const QDateTime agora = primeiro.addDays(10 * k++);
        const QString dia = agora.date().toString("ddMMyy");
        relogio().define(agora);
        esqueceEnviados();
        const std::size_t doCaso = servidor->Enviados().size();
        historico.extras.clear();
        for (const QString& n : c.hoje)
            historico.extras.push_back(Registro("SMHD" + baseDe(n, dia) + ".035"));
        for (const QString& n : c.outroDia)
            historico.extras.push_back(
                Registro("SMHD" + baseDe(n, agora.date().addDays(-2).toString("ddMMyy")) + ".035"));
        contadorNubrixel = c.disco;
        gravaGerenciador();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        for (int vez = 0; vez < 3; ++vez) {
            const QString& n = c.vai[vez];
            SCOPED_TRACE(n.toStdString());
            const QString dados = "SMHD" + baseDe(n, dia) + ".035", zip = "SMHP" + baseDe(n, dia);
            const std::size_t enviados = servidor->Enviados().size();
            complementar();
            dialogos().limpa();
            ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
                << dialogos().mensagens().join("|").toStdString();
            const QString caixas = dialogos().mensagens().join("|");
            EXPECT_EQ(concluidosDesde(enviados), (QMap<QString, int>{{dados, 1}, {zip, 1}}))
                << concluidosDesde(enviados).keys().join(",").toStdString();
            EXPECT_TRUE(caixas.contains("Os arquivos <" + dados + "> e <" + zip +
                                        "> foram transmitidos com sucesso."))
                << caixas.toStdString();
            EXPECT_FALSE(caixas.contains("mudou")) << caixas.toStdString();
            EXPECT_FALSE(caixas.contains("Nenhum arquivo foi transmitido")) << caixas.toStdString();
            // Every press over today's last number goes through the turn, and says so.
            EXPECT_EQ(caixas.contains("o contador voltou ao início"), !c.diz.isEmpty())
                << caixas.toStdString();
            if (vez == 0 && !c.diz.isEmpty()) {
                EXPECT_TRUE(caixas.contains(c.diz)) << caixas.toStdString();
            }
            EXPECT_EQ(ContadorGravado().toLongLong(), n.toLongLong());
            // Below the day's last number, which the history still lists: kept unsure.
            EXPECT_EQ(ContadorIncerto(), !c.hoje.isEmpty());
            EXPECT_FALSE(RegistroEnvioPendente().has_value());
        }
        // No name the insurer held went again: three pairs, each name once.
        const QMap<QString, int> foram = concluidosDesde(doCaso);
        EXPECT_EQ(foram.size(), 6) << foram.keys().join(",").toStdString();
        for (const QString& n : c.hoje)
            EXPECT_FALSE(foram.contains("SMHD" + baseDe(n, dia) + ".035")) << n.toStdString();
    }
    historico.extras.clear();
    relogio().define(primeiro);
}

// A counter at its last number whose history cannot be read whole, or whose file really changed while
// the history was read, sends nothing, in both forms: the box says why (the turn must be checked against
// the history and what went wrong with it; or the file changed and what it holds now), nothing is
// reserved, and the file is not written over. The next press over a readable history sends 001.
TEST_F(ConfereContador, ContadorNoUltimoNumeroSemHistoricoOuMudadoNaoEnvia) {
    const QString arquivo = complementar();
    const QString mudou =
        "O arquivo gerenciador.txt mudou enquanto o histórico de arquivos enviados era consultado";
    enum class Falha { ForaDoAr, RegistroSemNome, PostoDeVolta, Regravado };
    const struct {
        const char* forma;
        QString disco;
        Falha falha;
        QString diz;
    } casos[] = {
        {"999, a primeira página falha", "999", Falha::ForaDoAr,
         "O contador de transmissões volta ao início (de 999 para 001) e precisa ser conferido antes do "
         "próximo envio, e não foi possível consultar o histórico de arquivos enviados"},
        {"quinze noves, a primeira página falha", "999999999999999", Falha::ForaDoAr,
         "O contador de transmissões volta ao início (de 999999999999999 para 001) e precisa ser conferido "
         "antes do próximo envio, e não foi possível consultar o histórico de arquivos enviados"},
        {"999, um registro sem nome", "999", Falha::RegistroSemNome,
         "O contador de transmissões volta ao início (de 999 para 001) e precisa ser conferido antes do "
         "próximo envio, e o histórico de arquivos enviados não pôde ser lido inteiro"},
        {"quinze noves, um registro sem nome", "999999999999999", Falha::RegistroSemNome,
         "(de 999999999999999 para 001) e precisa ser conferido antes do próximo envio, e o histórico de "
         "arquivos enviados não pôde ser lido inteiro"},
        {"999, uma cópia anterior posta de volta", "999", Falha::PostoDeVolta,
         mudou +
             ": ele tinha o contador de transmissões em 999, e tem agora 998. O contador de transmissões "
             "(998) precisa ser conferido antes do próximo envio: o arquivo gerenciador.txt não é o que o "
             "programa gravou por último"},
        {"quinze noves, o mesmo arquivo regravado fora do programa", "999999999999999", Falha::Regravado,
         mudou + ". O contador de transmissões (999999999999999) precisa ser conferido antes do próximo "
                 "envio: o arquivo gerenciador.txt não é o que o programa gravou por último"},
        {"999, o mesmo arquivo regravado fora do programa", "999", Falha::Regravado,
         mudou + ". O contador de transmissões (999) precisa ser conferido antes do próximo envio: o arquivo "
                 "gerenciador.txt não é o que o programa gravou por último"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        esqueceEnviados();
        // The copy put back holds the number before.
        contadorNubrixel = c.disco == "999" ? "998" : "999999999999998";
        gravaGerenciador();
        const QByteArray anterior = leArquivo("gerenciador.txt");
        contadorNubrixel = c.disco;
        gravaGerenciador();
        ConfirmaContador();
        const QByteArray proprio = leArquivo("gerenciador.txt");
        QByteArray posto = proprio;
        switch (c.falha) {
        case Falha::ForaDoAr:
            historico.foraDoAr = true;
            break;
        case Falha::RegistroSemNome:
            historico.extras = {"<Rot>00000001</Rot><Modo>E</Modo>"};
            break;
        case Falha::PostoDeVolta:
            posto = anterior;
            [[fallthrough]];
        case Falha::Regravado:
            poeNaConsulta(posto);
            break;
        }
        complementar();
        dialogos().limpa();
        const std::size_t enviados = servidor->Enviados().size();
        EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
        restauraServidor();
        historico = {};
        esqueceEnviados();
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing went";
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
        const QString m = dialogos().mensagens()[0];
        EXPECT_TRUE(m.contains(c.diz)) << m.toStdString();
        EXPECT_TRUE(m.contains("enhum arquivo foi transmitido")) << m.toStdString();
        EXPECT_EQ(leArquivo("gerenciador.txt"), posto) << "the file is not written over";
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files).isEmpty());

        // The history readable again, the file the program's own: the counter sends on from 001.
        if (c.falha == Falha::PostoDeVolta)
            continue;
        contadorNubrixel = c.disco;
        gravaGerenciador();
        ConfirmaContador();
        complementar();
        dialogos().limpa();
        ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(concluidosDesde(enviados),
                  (QMap<QString, int>{{"SMHD" + baseDe("001") + ".035", 1}, {"SMHP" + baseDe("001"), 1}}));
        EXPECT_EQ(ContadorGravado().toLongLong(), 1);
    }
}

// The history lists today's 999, 001 and 003: the press goes back to the start and sends 002, and the
// counter is kept unsure, marked for that cause, since 003 is held above it. The next presses, whose
// history fails (an error on its first page, the continuation lost, the connection lost after a page),
// send nothing and say why: never 003, which the program saw listed. The history readable again: 004,
// and the counter still unsure (999 is still above it).
TEST_F(ConfereContador, NumeroVistoNaListaNaoEEnviadoDepoisDaVolta) {
    const QString arquivo = complementar();
    contadorNubrixel = "41";
    gravaGerenciador();
    ConfirmaContador();
    ASSERT_FALSE(ContadorIncerto());
    for (const char* n : {"999", "001", "003"})
        historico.extras.push_back(Registro("SMHD" + baseDe(n) + ".035"));
    const std::size_t antes = servidor->Enviados().size();
    dialogos().limpa();
    ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(concluidosDesde(antes),
              (QMap<QString, int>{{"SMHD" + baseDe("002") + ".035", 1}, {"SMHP" + baseDe("002"), 1}}));
    EXPECT_EQ(ContadorGravado(), "2");
    EXPECT_TRUE(ContadorIncerto());
    EXPECT_EQ(CausaDaMarca(), CausaMarca::NumerosAcima);

    const QString porque =
        "O contador de transmissões (002) precisa ser conferido antes do próximo envio: o "
        "programa o marcou para o dia 12/12/26: o histórico de arquivos enviados lido numa transmissão "
        "com nomes desse dia listava, dele, números acima do que ela usou, e nenhum deles pode ser usado "
        "de novo (a marca vale só para as transmissões com nomes desse dia)";
    enum class Falha { PrimeiraPagina, Continuacao, Conexao };
    const struct {
        const char* forma;
        Falha falha;
        QString diz;
    } casos[] = {
        {"a primeira página falha com 681", Falha::PrimeiraPagina,
         porque +
             ", e não foi possível consultar o histórico de arquivos enviados para saber quais números o "
             "ZUB já recebeu do dia 12/12/26 (o próximo arquivo seria <SMHD" +
             baseDe("003") + ".035>)"},
        {"a segunda página se perde", Falha::Continuacao,
         porque +
             ", e o histórico de arquivos enviados não pôde ser lido inteiro para saber quais números o "
             "ZUB já recebeu do dia 12/12/26 (o próximo arquivo seria <SMHD" +
             baseDe("003") + ".035>): o servidor não enviou a lista inteira"},
        {"a conexão cai depois da primeira página", Falha::Conexao,
         porque + ", e o histórico de arquivos enviados não pôde ser lido inteiro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        switch (c.falha) {
        case Falha::PrimeiraPagina:
            servidor->DefineTratador([this](const qnt500::teste::Pedido& p) {
                if (p.Nome() == "qnt-arquivos-con_env")
                    return qnt500::teste::RespostaPara(p, "Falha na consulta", 681);
                return catalogo(p);
            });
            break;
        case Falha::Continuacao:
            historico.falhaDepoisDaPrimeira = 510;
            break;
        case Falha::Conexao:
            historico.caiDepoisDaPrimeira = true;
            break;
        }
        complementar();
        dialogos().limpa();
        const std::size_t enviados = servidor->Enviados().size();
        EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
        restauraServidor();
        historico.falhaDepoisDaPrimeira = 0;
        historico.caiDepoisDaPrimeira = false;
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing went";
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
        const QString m = dialogos().mensagens()[0];
        EXPECT_TRUE(m.contains(c.diz)) << m.toStdString();
        EXPECT_TRUE(
            m.endsWith("Transmita de novo mais tarde: o histórico será consultado outra vez.\n\nNenhum "
                       "arquivo foi transmitido."))
            << m.toStdString();
        EXPECT_EQ(ContadorGravado(), "2");
        EXPECT_EQ(CausaDaMarca(), CausaMarca::NumerosAcima);
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
    }
    EXPECT_EQ(recebidos("SMHD" + baseDe("003") + ".035"), 0) << "the number seen listed never went";

    complementar();
    dialogos().limpa();
    const std::size_t enviados = servidor->Enviados().size();
    ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(concluidosDesde(enviados),
              (QMap<QString, int>{{"SMHD" + baseDe("004") + ".035", 1}, {"SMHP" + baseDe("004"), 1}}));
    EXPECT_EQ(ContadorGravado(), "4");
    EXPECT_EQ(CausaDaMarca(), CausaMarca::NumerosAcima) << "999 is still above it";
    historico.extras.clear();
}

namespace {

// A decision that leaves the counter marked over numbers above, each case on a day of its own: the turn
// back to the start under the day's 999 (the history lists 999, 001 and 003 of the day; the press sends
// 002), or the day beginning during the press (it begins at 23:59:59, the clock passes midnight while the
// history is read, which lists 005 and 007 of the new day; the number decided is 003 of the new day). The
// roads fix their names' day when their press begins, so the second is the counter's check with names
// made from the clock as they are asked. Then a press on that day or on the next, its history read whole,
// failing on its first page (681, 652), losing the connection after a page, or holding a record without a
// file name.
class MarcaDoDia : public ConfereContador {
public:
    enum class Origem { Volta, DiaVirou };
    enum class Historico {
        Inteiro,
        Falha681,
        Falha652,
        Falha590,
        SegundaPaginaPerdida,
        ConexaoCai,
        RegistroSemNome
    };

    // The day the mark is about, for the case `k` (at noon), ten days after the case before.
    QDateTime diaDoCaso(int k) const {
        return QDateTime(m_primeiro.date().addDays(10 * (k + 1)), QTime(12, 0));
    }
    void SetUp() override {
        ConfereContador::SetUp();
        m_primeiro = relogio().agora();
    }
    void TearDown() override {
        relogio().define(m_primeiro);
        ConfereContador::TearDown();
    }
    // The marking press, its mark about `dia`; the boxes it showed.
    QString marca(const QString& arquivo, Origem origem, const QDateTime& dia) {
        // The earlier cases' files of other days no longer listed: the history stays one page.
        historico = {};
        esqueceEnviados();
        restauraServidor();
        const QString d = dia.date().toString("ddMMyy");
        contadorNubrixel = origem == Origem::Volta ? "41" : "2";
        gravaGerenciador();
        ConfirmaContador();
        QString caixas;
        if (origem == Origem::Volta) {
            relogio().define(dia);
            for (const char* n : {"999", "001", "003"})
                historico.extras.push_back(Registro("SMHD" + baseDe(n, d) + ".035"));
            complementar();
            dialogos().limpa();
            const FimTransmissaoArquivo fim = transmite(arquivo);
            caixas = dialogos().mensagens().join("|");
            EXPECT_EQ(fim, FimTransmissaoArquivo::Enviada) << caixas.toStdString();
            EXPECT_EQ(recebidos("SMHD" + baseDe("002", d) + ".035"), 1) << caixas.toStdString();
        } else {
            relogio().define(QDateTime(dia.date().addDays(-1), QTime(23, 59, 59)));
            for (const char* n : {"005", "007"})
                historico.extras.push_back(Registro("SMHD" + baseDe(n, d) + ".035"));
            // Midnight passes while the server answers the query (the press waits for its answer).
            servidor->DefineTratador([this, dia](const qnt500::teste::Pedido& p) {
                if (p.Nome() == "qnt-arquivos-con_env")
                    relogio().define(QDateTime(dia.date(), QTime(0, 0, 1)));
                return catalogo(p);
            });
            const ConferenciaContador r = ConfereContadorNoHistorico([this](const QString& n) {
                const QString hoje = relogio().hoje().toString("ddMMyy");
                return QStringList{"SMHD" + baseDe(n, hoje) + ".035", "SMHP" + baseDe(n, hoje)};
            });
            caixas = r.notas.join("|");
            EXPECT_TRUE(r.livre) << r.texto.toStdString();
            EXPECT_EQ(r.decidido ? r.decidido->numero : QString(), "3");
            EXPECT_EQ(ContadorGravado(), "2");
        }
        restauraServidor();
        EXPECT_EQ(LeMarcaContador().dias, QStringList{d});
        EXPECT_FALSE(LeMarcaContador().geral.has_value());
        return caixas;
    }
    // The failure of the next press's history, planted.
    void planta(Historico h) {
        switch (h) {
        case Historico::Inteiro:
            break;
        case Historico::Falha681:
        case Historico::Falha652:
        case Historico::Falha590: {
            const int codigo = h == Historico::Falha681 ? 681 : h == Historico::Falha652 ? 652 : 590;
            servidor->DefineTratador([this, codigo](const qnt500::teste::Pedido& p) {
                if (p.Nome() == "qnt-arquivos-con_env")
                    return qnt500::teste::RespostaPara(p, "Falha na consulta", codigo);
                return catalogo(p);
            });
            break;
        }
        case Historico::SegundaPaginaPerdida:
            historico.falhaDepoisDaPrimeira = 510;
            break;
        case Historico::ConexaoCai:
            historico.caiDepoisDaPrimeira = true;
            break;
        case Historico::RegistroSemNome:
            historico.extras.push_back(kSemNome);
            break;
        }
    }
    // The failure planted undone; the records listed stay.
    void desfaz() {
        restauraServidor();
        historico.falhaDepoisDaPrimeira = 0;
        historico.caiDepoisDaPrimeira = false;
        std::erase(historico.extras, std::string(kSemNome));
    }
    // A press of the billing road at `quando`, its history failing as `h`: how it ended, the boxes.
    std::pair<FimTransmissaoArquivo, QString> pressiona(const QString& arquivo, const QDateTime& quando,
                                                        Historico h) {
        relogio().define(quando);
        planta(h);
        complementar();
        dialogos().limpa();
        const FimTransmissaoArquivo fim = transmite(arquivo);
        desfaz();
        return {fim, dialogos().mensagens().join("|")};
    }
    static constexpr const char* kSemNome = "<Rot>00000001</Rot><Modo>E</Modo>";
    // The pair of the billing road's names under number `n` on day `dia`, each concluded once.
    QMap<QString, int> par(const char* n, const QString& dia) const {
        return {{"SMHD" + baseDe(n, dia) + ".035", 1}, {"SMHP" + baseDe(n, dia), 1}};
    }
    // The counter at 2, in the file the program wrote, and the mark holding `marca` as it stands.
    void marcaComo(const QByteArray& marca) {
        contadorNubrixel = "2";
        gravaGerenciador();
        ConfirmaContador();
        gravaArquivo("contadorNubrixel.incerto", marca);
        historico = {};
    }

private:
    QDateTime m_primeiro;
};

} // namespace

// The mark counts for the day its names carried alone. On that day, a press whose history is not read
// whole sends nothing, and its box says the counter was marked for that day and why, without calling the
// day the same or the counter turned where it did not; a whole history sends on past every number it
// lists. On the next day the counter is as sure as it was before the mark: whatever its history, the
// next number goes under the new day's names (none of the marked day's can clash), and the marked day's
// mark is left exactly as it is.
// The marking press's own end box says the counter stays marked to the end of that day, and why.
TEST_F(MarcaDoDia, MarcaDeNumerosAcimaValeSoParaOSeuDia) {
    const QString arquivo = complementar();
    using H = Historico;
    const struct {
        Origem origem;
        bool mesmoDia;
        Historico historico;
        const char* vai; // the number the press sends (nullptr: refused)
    } casos[] = {
        {Origem::Volta, true, H::Inteiro, "004"},
        {Origem::Volta, true, H::Falha681, nullptr},
        {Origem::Volta, true, H::Falha652, nullptr},
        {Origem::Volta, true, H::ConexaoCai, nullptr},
        {Origem::Volta, true, H::RegistroSemNome, nullptr},
        {Origem::Volta, false, H::Inteiro, "003"},
        {Origem::Volta, false, H::Falha681, "003"},
        {Origem::Volta, false, H::Falha652, "003"},
        {Origem::Volta, false, H::ConexaoCai, "003"},
        {Origem::Volta, false, H::RegistroSemNome, "003"},
        {Origem::DiaVirou, true, H::Inteiro, "008"},
        {Origem::DiaVirou, true, H::Falha681, nullptr},
        {Origem::DiaVirou, true, H::Falha652, nullptr},
        {Origem::DiaVirou, true, H::ConexaoCai, nullptr},
        {Origem::DiaVirou, true, H::RegistroSemNome, nullptr},
        {Origem::DiaVirou, false, H::Inteiro, "003"},
        {Origem::DiaVirou, false, H::Falha681, "003"},
        {Origem::DiaVirou, false, H::Falha652, "003"},
        {Origem::DiaVirou, false, H::ConexaoCai, "003"},
        {Origem::DiaVirou, false, H::RegistroSemNome, "003"},
    };
    const char* historicos[] = {
        "inteiro", "681", "652", "590", "segunda página perdida", "conexão cai", "registro sem nome"};
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origem == Origem::Volta ? "volta" : "dia virou") +
                     (c.mesmoDia ? ", mesmo dia, " : ", dia seguinte, ") + historicos[int(c.historico)]);
        const QDateTime dia = diaDoCaso(k++);
        const QString d = dia.date().toString("ddMMyy");
        const QString ditoD = dia.date().toString("dd/MM/yy");
        const QString marcado = marca(arquivo, c.origem, dia);
        const QString desta = c.origem == Origem::Volta ? "002" : "003";
        // The marking press's end box: why the counter stays marked, and to the end of which day.
        EXPECT_TRUE(marcado.contains(
            "O contador de transmissões fica marcado para ser conferido até o fim do "
            "dia " +
            ditoD + ": o histórico de arquivos enviados lista, desse dia, o arquivo <SMHD" +
            baseDe(c.origem == Origem::Volta ? "999" : "007", d) + ".035>, com o número " +
            (c.origem == Origem::Volta ? "999" : "007") + ", acima do " + desta + " desta transmissão"))
            << marcado.toStdString();
        EXPECT_EQ(marcado.contains("voltou ao início"), c.origem == Origem::Volta) << marcado.toStdString();
        EXPECT_FALSE(marcado.contains("mesmo dia")) << marcado.toStdString();

        const QDateTime quando = c.mesmoDia ? dia.addSecs(3600) : dia.addDays(1);
        const QString q = quando.date().toString("ddMMyy");
        relogio().define(quando);
        planta(c.historico);
        complementar();
        dialogos().limpa();
        const std::size_t enviados = servidor->Enviados().size();
        const QByteArray antes = leArquivo("gerenciador.txt");
        const QByteArray marcaAntes = leArquivo("contadorNubrixel.incerto");
        const FimTransmissaoArquivo fim = transmite(arquivo);
        restauraServidor();
        historico = {};
        const QString caixas = dialogos().mensagens().join("|");
        if (!c.vai) {
            EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada);
            EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing went";
            ASSERT_EQ(dialogos().mensagens().size(), 1) << caixas.toStdString();
            EXPECT_TRUE(caixas.contains(
                "(002) precisa ser conferido antes do próximo envio: o programa o marcou para "
                "o dia " +
                ditoD +
                ": o histórico de arquivos enviados lido numa transmissão com "
                "nomes desse dia listava, dele, números acima do que ela usou"))
                << caixas.toStdString();
            EXPECT_TRUE(caixas.contains("Nenhum arquivo foi transmitido.")) << caixas.toStdString();
            EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
            EXPECT_EQ(LeMarcaContador().dias, QStringList{d});
            EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), marcaAntes);
        } else {
            EXPECT_EQ(fim, FimTransmissaoArquivo::Enviada) << caixas.toStdString();
            EXPECT_EQ(concluidosDesde(enviados), (QMap<QString, int>{{"SMHD" + baseDe(c.vai, q) + ".035", 1},
                                                                     {"SMHP" + baseDe(c.vai, q), 1}}))
                << caixas.toStdString();
            EXPECT_EQ(ContadorGravado().rightJustified(3, '0'), c.vai);
            EXPECT_TRUE(caixas.contains("foram transmitidos com sucesso")) << caixas.toStdString();
            EXPECT_EQ(!caixas.contains("não pôde ser conferido"), c.historico == H::Inteiro)
                << caixas.toStdString();
            // The day's 999 is still above the 004 of a turn: the mark stays for that day. A press of
            // the next day leaves the marked day's mark exactly as it is, and finds its own day sure.
            const bool fica = c.mesmoDia && c.origem == Origem::Volta;
            EXPECT_EQ(MarcaContadorPresente(), fica || !c.mesmoDia);
            EXPECT_EQ(ContadorIncerto(q), fica);
            if (!c.mesmoDia) {
                EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), marcaAntes);
                EXPECT_EQ(LeMarcaContador().dias, QStringList{d});
            }
        }
        EXPECT_FALSE(caixas.contains("mesmo dia")) << caixas.toStdString();
        // Only a press that turns over the day's 999 again says the counter turned.
        EXPECT_EQ(caixas.contains("voltou ao início"), c.vai && c.mesmoDia && c.origem == Origem::Volta)
            << caixas.toStdString();
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        // No number the history listed for the marked day went again.
        for (const char* listado : {"999", "001", "005", "007"})
            EXPECT_EQ(recebidos(baseDe(listado, d) + ".035"), 0) << listado;
    }
}

// Only the mark of numbers above is left out on another day: the other causes of an unsure counter stand
// as ever, beside it. On the day after the marked one, a counter file changed outside the program (while
// the mark stood, and then written back by the options' window, or left as it was) is still unsure, and so
// is a counter marked by a restore: a history that fails sends nothing, and the box names that cause; read
// whole, the next number goes and that cause is answered, while the marked day's numbers stay marked: back
// on that day, a history that fails sends nothing.
TEST_F(MarcaDoDia, OutrasCausasDeContadorIncertoFicamNoDiaSeguinte) {
    const QString arquivo = complementar();
    enum class Depois { MudadoFora, MudadoERegravado, Restaurado };
    const struct {
        const char* forma;
        Depois depois;
        const char* diz;
    } casos[] = {
        {"mudado fora", Depois::MudadoFora,
         "(002) precisa ser conferido antes do próximo envio: o arquivo gerenciador.txt não é o que o "
         "programa gravou por último"},
        {"mudado fora e regravado pelas Opções", Depois::MudadoERegravado,
         "(002) precisa ser conferido antes do próximo envio: o programa o marcou ao regravar um "
         "gerenciador.txt mudado fora dele"},
        {"cópia de segurança restaurada", Depois::Restaurado,
         "(002) precisa ser conferido antes do próximo envio: o programa o marcou ao restaurar uma cópia de "
         "segurança"},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QDateTime dia = diaDoCaso(k++);
        const QString d = dia.date().toString("ddMMyy");
        marca(arquivo, Origem::Volta, dia);
        switch (c.depois) {
        case Depois::MudadoFora:
            gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
            break;
        case Depois::MudadoERegravado:
            gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
            carregaGerenciador();
            EscreveGerenciador();
            break;
        case Depois::Restaurado:
            MarcaContadorIncerto(CausaMarca::Restauracao);
            break;
        }
        const QDateTime amanha = dia.addDays(1);
        const QString q = amanha.date().toString("ddMMyy");
        const std::size_t enviados = servidor->Enviados().size();
        const auto [fim, m] = pressiona(arquivo, amanha, Historico::Falha681);
        EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada);
        EXPECT_EQ(servidor->Enviados().size(), enviados);
        EXPECT_TRUE(m.contains(c.diz)) << m.toStdString();
        EXPECT_TRUE(ContadorIncerto(q));

        const auto [fimInteiro, mInteiro] = pressiona(arquivo, amanha, Historico::Inteiro);
        ASSERT_EQ(fimInteiro, FimTransmissaoArquivo::Enviada) << mInteiro.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), (QMap<QString, int>{{"SMHD" + baseDe("003", q) + ".035", 1},
                                                                 {"SMHP" + baseDe("003", q), 1}}));
        EXPECT_FALSE(ContadorIncerto(q));
        EXPECT_FALSE(ContadorDeFora());
        EXPECT_FALSE(LeMarcaContador().geral.has_value()) << "the other cause answered";
        EXPECT_EQ(LeMarcaContador().dias, QStringList{d}) << "the marked day's numbers stay marked";

        const std::size_t depois = servidor->Enviados().size();
        const auto [fimDoDia, mDoDia] = pressiona(arquivo, dia.addSecs(7200), Historico::Falha681);
        EXPECT_EQ(fimDoDia, FimTransmissaoArquivo::Recusada) << mDoDia.toStdString();
        EXPECT_EQ(servidor->Enviados().size(), depois);
        EXPECT_TRUE(mDoDia.contains("o programa o marcou para o dia " + dia.date().toString("dd/MM/yy")))
            << mDoDia.toStdString();
        historico = {};
    }
}

// A counter file changed outside the program, whose press turns back to the start under the day's 999
// over a history read whole: the turn answers the change, the send goes as 002, and the counter is left
// marked for that day's numbers above (not refused as a file changed during the press); on the next day a
// history that fails still sends.
TEST_F(MarcaDoDia, ArquivoMudadoForaNaVoltaFicaMarcadoSoParaODia) {
    const QString arquivo = complementar();
    const QDateTime dia = diaDoCaso(0);
    const QString d = dia.date().toString("ddMMyy");
    relogio().define(dia);
    contadorNubrixel = "41";
    gravaGerenciador();
    ConfirmaContador();
    gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt")); // copied over itself
    ASSERT_TRUE(ContadorDeFora());
    for (const char* n : {"999", "001", "003"})
        historico.extras.push_back(Registro("SMHD" + baseDe(n, d) + ".035"));
    complementar();
    dialogos().limpa();
    ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(recebidos("SMHD" + baseDe("002", d) + ".035"), 1);
    EXPECT_EQ(LeMarcaContador().dias, QStringList{d});
    EXPECT_FALSE(LeMarcaContador().geral.has_value()) << "the change answered by the history read whole";
    EXPECT_FALSE(ContadorDeFora());

    const QString q = dia.addDays(1).date().toString("ddMMyy");
    relogio().define(dia.addDays(1));
    planta(Historico::Falha681);
    complementar();
    dialogos().limpa();
    ASSERT_EQ(transmite(arquivo), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    restauraServidor();
    EXPECT_EQ(recebidos("SMHD" + baseDe("003", q) + ".035"), 1);
    EXPECT_FALSE(ContadorIncerto(q));
    EXPECT_EQ(LeMarcaContador().dias, QStringList{d}) << "the marked day's mark, as it was";
}

// A clock a day behind or a day ahead for one press, then back on the marked day: the turn on day D (the
// insurer holds D's 999, 001 and 003) sent 002 and marked D; another computer then sent D's 004. The press
// of the other day sends that day's 003, whatever its own history, as if the mark were not there, and
// leaves the mark exactly as it is (its bytes, its day). Back on D, a history that fails (681, 652, 590 on
// its first page, a second page lost, the connection lost after a page, a record without its name) sends
// nothing and names D's mark: never D's 003 or 004, which the insurer holds. Read whole, the press on D
// goes past every number of D it lists (005), and D stays marked, its 999 still above.
TEST_F(MarcaDoDia, PressaoDeOutroDiaDeixaAMarcaDoDiaComoEsta) {
    const QString arquivo = complementar();
    using H = Historico;
    const struct {
        int outroDia; // the other press's day, from D
        H daPressao;  // that press's history
        H naVolta;    // the history back on D
    } casos[] = {
        {-1, H::Falha681, H::Falha681},
        {+1, H::Falha681, H::Falha681},
        {-1, H::Inteiro, H::Falha652},
        {+1, H::Inteiro, H::Falha590},
        {-1, H::Falha652, H::SegundaPaginaPerdida},
        {+1, H::Falha590, H::ConexaoCai},
        {-1, H::RegistroSemNome, H::RegistroSemNome},
        {+1, H::ConexaoCai, H::RegistroSemNome},
        {-1, H::Falha681, H::Falha590},
        {+1, H::Falha681, H::Falha652},
    };
    const char* historicos[] = {
        "inteiro", "681", "652", "590", "segunda página perdida", "conexão cai", "registro sem nome"};
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.outroDia < 0 ? "um dia atrás, " : "um dia adiante, ") +
                     historicos[int(c.daPressao)] + ", de volta: " + historicos[int(c.naVolta)]);
        const QDateTime dia = diaDoCaso(k++);
        const QString d = dia.date().toString("ddMMyy");
        marca(arquivo, Origem::Volta, dia);
        historico.extras.push_back(Registro("SMHD" + baseDe("004", d) + ".035"));
        const QByteArray marcaAntes = leArquivo("contadorNubrixel.incerto");
        const QDateTime escritaAntes = QFileInfo(caminho("contadorNubrixel.incerto")).lastModified();

        const QDateTime outro = dia.addDays(c.outroDia);
        const QString e = outro.date().toString("ddMMyy");
        std::size_t enviados = servidor->Enviados().size();
        const auto [fimOutro, mOutro] = pressiona(arquivo, outro, c.daPressao);
        ASSERT_EQ(fimOutro, FimTransmissaoArquivo::Enviada) << mOutro.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), par("003", e));
        EXPECT_FALSE(mOutro.contains("precisa ser conferido")) << mOutro.toStdString();
        EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), marcaAntes) << "the mark, exactly as it was";
        EXPECT_EQ(QFileInfo(caminho("contadorNubrixel.incerto")).lastModified(), escritaAntes);
        EXPECT_EQ(ContadorGravado(), "3");

        enviados = servidor->Enviados().size();
        const auto [fimVolta, mVolta] = pressiona(arquivo, dia.addSecs(3600), c.naVolta);
        EXPECT_EQ(fimVolta, FimTransmissaoArquivo::Recusada) << mVolta.toStdString();
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing went";
        EXPECT_TRUE(mVolta.contains("(003) precisa ser conferido antes do próximo envio: o programa o marcou "
                                    "para o dia " +
                                    dia.date().toString("dd/MM/yy")))
            << mVolta.toStdString();
        EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), marcaAntes);
        EXPECT_EQ(ContadorGravado(), "3");

        const auto [fimInteiro, mInteiro] = pressiona(arquivo, dia.addSecs(7200), H::Inteiro);
        ASSERT_EQ(fimInteiro, FimTransmissaoArquivo::Enviada) << mInteiro.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), par("005", d));
        EXPECT_EQ(LeMarcaContador().dias, QStringList{d});
        // No number the insurer holds for D went again.
        for (const char* listado : {"999", "001", "003", "004"})
            EXPECT_EQ(recebidos(baseDe(listado, d) + ".035"), 0) << listado;
        historico = {};
    }
}

// A press of another day E that must itself mark E's numbers above, while D's mark stands: the mark keeps
// both days, each until a history is read whole on it. D's mark came from the day beginning during a press
// (D's 005 and 007 listed, counter 2); on E the insurer holds E's 999, 001 and 003, and the press sends E's
// 002. Then, each with a history that fails, a press on D and one on E send nothing, each naming its own
// day; D read whole sends D's 008 and answers D alone: E stays marked, and a failing history on E still
// sends nothing, while D's next press goes on from a sure counter.
TEST_F(MarcaDoDia, DoisDiasMarcadosCadaUmAteOSeuHistoricoInteiro) {
    const QString arquivo = complementar();
    for (const int outroDia : {+1, -1}) {
        SCOPED_TRACE(outroDia);
        const QDateTime dia = diaDoCaso(outroDia > 0 ? 0 : 1);
        const QString d = dia.date().toString("ddMMyy");
        marca(arquivo, Origem::DiaVirou, dia);
        const QDateTime outro = dia.addDays(outroDia);
        const QString e = outro.date().toString("ddMMyy");
        for (const char* n : {"999", "001", "003"})
            historico.extras.push_back(Registro("SMHD" + baseDe(n, e) + ".035"));
        std::size_t enviados = servidor->Enviados().size();
        const auto [fimE, mE] = pressiona(arquivo, outro, Historico::Inteiro);
        ASSERT_EQ(fimE, FimTransmissaoArquivo::Enviada) << mE.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), par("002", e));
        EXPECT_EQ(LeMarcaContador().dias, (QStringList{d, e}));
        EXPECT_FALSE(LeMarcaContador().geral.has_value());

        for (const auto& [quando, qual] : {std::pair{dia, dia}, std::pair{outro, outro}}) {
            enviados = servidor->Enviados().size();
            const auto [fim, m] = pressiona(arquivo, quando.addSecs(600), Historico::Falha681);
            EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada) << m.toStdString();
            EXPECT_EQ(servidor->Enviados().size(), enviados);
            EXPECT_TRUE(
                m.contains("o programa o marcou para o dia " + qual.date().toString("dd/MM/yy") + ":"))
                << m.toStdString();
        }

        enviados = servidor->Enviados().size();
        const auto [fimD, mD] = pressiona(arquivo, dia.addSecs(900), Historico::Inteiro);
        ASSERT_EQ(fimD, FimTransmissaoArquivo::Enviada) << mD.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), par("008", d));
        EXPECT_EQ(LeMarcaContador().dias, QStringList{e}) << "D answered, E stays";

        enviados = servidor->Enviados().size();
        const auto [fimE2, mE2] = pressiona(arquivo, outro.addSecs(1200), Historico::Falha652);
        EXPECT_EQ(fimE2, FimTransmissaoArquivo::Recusada) << mE2.toStdString();
        EXPECT_EQ(servidor->Enviados().size(), enviados);
        const auto [fimD2, mD2] = pressiona(arquivo, dia.addSecs(1800), Historico::Falha652);
        ASSERT_EQ(fimD2, FimTransmissaoArquivo::Enviada) << mD2.toStdString();
        EXPECT_EQ(concluidosDesde(enviados), par("009", d));
        for (const char* listado : {"005", "007"})
            EXPECT_EQ(recebidos(baseDe(listado, d) + ".035"), 0) << listado;
        for (const char* listado : {"999", "001", "003"})
            EXPECT_EQ(recebidos(baseDe(listado, e) + ".035"), 0) << listado;
        historico = {};
    }
}

// A mark of numbers above written by the version before days were kept (its cause alone, no day) is of
// the day it was written on. Where the history keeps a record without a file name, a press on that day
// sends nothing, and names the day; a press on any other day (the next, a week on, the day before) sends
// that day's next number and leaves the mark as it is; a press on the mark's day over a history read
// whole sends, and the mark goes. So the clerk is never refused for good.
TEST_F(MarcaDoDia, MarcaDeVersaoAnteriorValeSoNoDiaEmQueFoiEscrita) {
    const QString arquivo = complementar();
    const QDateTime dia = diaDoCaso(0);
    const QString d = dia.date().toString("ddMMyy");
    const QByteArray antiga = "O contador de transmissões será conferido no histórico de arquivos enviados "
                              "antes da próxima transmissão.\r\ncausa=numeros-acima\r\n";
    marcaComo(antiga);
    {
        QFile f(caminho("contadorNubrixel.incerto"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(dia.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    historico.extras.push_back(kSemNome);
    const struct {
        const char* forma;
        QDateTime quando;
        const char* vai; // nullptr: refused
    } casos[] = {
        {"no dia em que foi escrita", dia, nullptr},
        {"no dia seguinte", dia.addDays(1), "003"},
        {"uma semana depois", dia.addDays(7), "004"},
        {"no dia anterior", dia.addDays(-1), "005"},
        {"de volta ao dia em que foi escrita", dia.addSecs(3600), nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QString q = c.quando.date().toString("ddMMyy");
        const std::size_t enviados = servidor->Enviados().size();
        relogio().define(c.quando);
        complementar();
        dialogos().limpa();
        const FimTransmissaoArquivo fim = transmite(arquivo);
        const QString m = dialogos().mensagens().join("|");
        if (!c.vai) {
            EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada) << m.toStdString();
            EXPECT_EQ(servidor->Enviados().size(), enviados);
            EXPECT_TRUE(m.contains("o programa o marcou para o dia " + dia.date().toString("dd/MM/yy")))
                << m.toStdString();
            EXPECT_TRUE(m.contains("não diz o nome do arquivo")) << m.toStdString();
        } else {
            ASSERT_EQ(fim, FimTransmissaoArquivo::Enviada) << m.toStdString();
            EXPECT_EQ(concluidosDesde(enviados), par(c.vai, q));
        }
        EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), antiga) << "left as it is";
    }
    historico = {};
    const std::size_t enviados = servidor->Enviados().size();
    const auto [fim, m] = pressiona(arquivo, dia.addSecs(7200), Historico::Inteiro);
    ASSERT_EQ(fim, FimTransmissaoArquivo::Enviada) << m.toStdString();
    EXPECT_EQ(concluidosDesde(enviados), par("006", d));
    EXPECT_FALSE(MarcaContadorPresente());
}

// A day line of six digits that is no calendar date ("991399"), which the program never writes, is a mark
// of unknown cause, as anything else it did not write: unsure on every day, never another day's mark. A
// history that fails sends nothing and names the three causes; read whole, the next number goes and the
// mark goes.
TEST_F(MarcaDoDia, DiaQueNaoEDataEMarcaDeCausaDesconhecida) {
    const QString arquivo = complementar();
    const QDateTime dia = diaDoCaso(0);
    const QString d = dia.date().toString("ddMMyy");
    marcaComo("O contador de transmissões será conferido no histórico de arquivos enviados antes da próxima "
              "transmissão do dia 99/13/99.\r\ncausa=numeros-acima\r\ndia=991399\r\n");
    std::size_t enviados = servidor->Enviados().size();
    const auto [fim, m] = pressiona(arquivo, dia, Historico::Falha681);
    EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada) << m.toStdString();
    EXPECT_EQ(servidor->Enviados().size(), enviados);
    EXPECT_TRUE(
        m.contains("(002) precisa ser conferido antes do próximo envio: o programa o marcou para isso "
                   "ao fazer de novo o arquivo gerenciador.txt"))
        << m.toStdString();
    const auto [fimInteiro, mInteiro] = pressiona(arquivo, dia, Historico::Inteiro);
    ASSERT_EQ(fimInteiro, FimTransmissaoArquivo::Enviada) << mInteiro.toStdString();
    EXPECT_EQ(concluidosDesde(enviados), par("003", d));
    EXPECT_FALSE(MarcaContadorPresente());
}

// What stands in the paths file's place and cannot be read whole (a FIFO, a file of more than a megabyte,
// one the program's user may not read), put there after the start-up: a press stops before anything is
// reserved or sent, with a plain box that names the file and what it is, in the words the writers refuse
// it with (the options' OK), never the error window; what stands there is left as it was.
TEST_F(ConfereContador, ArquivoDeCaminhosQueNaoSeLePorInteiroEDitoNumaCaixaSimples) {
    const QString arquivo = complementar();
    const QString gerenciador = caminho("gerenciador.txt");
    const struct {
        const char* forma;
        std::function<void()> planta;
        const char* diz; // after the file's path
    } casos[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(gerenciador).constData(), 0600), 0); },
         " é um FIFO (pipe nomeado), e não um arquivo comum. O programa não o leu por inteiro"},
        {"mais de um megabyte",
         [&] {
             gravaArquivo("gerenciador.txt",
                          leArquivo("gerenciador.txt") + QByteArray(2 * 1024 * 1024, '#') + "\r\n");
         },
         " tem mais de 1048576 bytes: não é o arquivo de caminhos, que tem oito linhas. O programa não o leu "
         "por inteiro"},
    };
    const QByteArray original = leArquivo("gerenciador.txt");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        QFile::remove(gerenciador);
        c.planta();
        const auto enviados = servidor->Enviados().size();
        const int consultas = consultasHistorico();
        dialogos().limpa();
        EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
        const QString m = dialogos().exibidas()[0].texto;
        EXPECT_TRUE(m.startsWith("O arquivo " + gerenciador + QString::fromUtf8(c.diz))) << m.toStdString();
        EXPECT_TRUE(m.endsWith("; nada foi gravado, e nenhum arquivo foi transmitido.")) << m.toStdString();
        // The writers say the same of it.
        dialogos().limpa();
        gravaGerenciador();
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
        EXPECT_EQ(dialogos().mensagens()[0], m);
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
        EXPECT_EQ(consultasHistorico(), consultas) << "the history not asked";
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files).isEmpty());
        QFileInfo lugar(gerenciador);
        EXPECT_TRUE(lugar.exists()) << "left where it was";
        QFile::remove(gerenciador);
        gravaArquivo("gerenciador.txt", original);
    }
}

// A folder where the mark goes: the send stops before the history is asked, with a plain box that
// names the folder to move, never the error window; nothing goes and the counter stays.
TEST_F(ConfereContador, PastaNoLugarDaMarcaEDitaNumaCaixaSimples) {
    const QString arquivo = complementar();
    ASSERT_TRUE(QDir(caminhoAplicacao).mkdir("contadorNubrixel.incerto"));
    const int consultas = consultasHistorico();
    const auto enviados = servidor->Enviados().size();
    dialogos().limpa();
    EXPECT_EQ(transmite(arquivo), FimTransmissaoArquivo::Recusada);
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(m.contains(caminhoAplicacao + "contadorNubrixel.incerto")) << m.toStdString();
    EXPECT_TRUE(m.contains("Mova essa pasta")) << m.toStdString();
    EXPECT_EQ(consultasHistorico(), consultas);
    EXPECT_EQ(servidor->Enviados().size(), enviados);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_FALSE(RegistroEnvioPendente().has_value());
}

// The counter and the day a name carries, read by the one reader of the names the history lists, for
// the names of both roads and what only looks like them: a name of day 12/12/26 gives its counter, one
// of another day that day, and no name of another provider or shape gives any.
TEST_F(ConfereContador, ContadorEDiaDoNome) {
    const struct {
        QString nome;
        qint64 contador; // -1: none
        const char* dia = "121226";
    } casos[] = {
        {"SMHD" + baseDe("042") + ".035", 42},
        {"SMHA" + baseDe("001") + ".055", 1},
        {"SMHC" + baseDe("999") + ".085", 999},
        {"SMHP" + baseDe("042"), 42},
        {"SMHT" + baseDe("007") + ".091", 7},
        {"SMHP" + baseDe("007") + "T", 7},
        {"SMHR" + baseDe("008") + ".090", 8},
        {("smhd" + baseDe("043") + ".035").toLower(), 43},
        {"SMHD" + baseDe("1000") + ".035", 1000},
        {"SMHD" + baseDe("999999999999999") + ".035", 999999999999999},
        {"SMHD" + baseDe("042", "111226") + ".035", 42, "111226"},
        {"SMHD" + baseDe("042", "121225") + ".035", 42, "121225"},
        {"SMHD" + baseDe("42") + ".035", -1},
        // A digit after the day makes another day of the same digits, never 12/12/26.
        {"SMHD" + baseDe("042") + "1.035", 421, "212261"},
        {"SMHD" + sCodigoUsuarioPadrao + "999999999999042121226.035", -1},
        {"SMHD" + sCodigoNubrixel + "042121226.035", -1},
        {"", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const std::optional<ContadorNoNome> n = LeContadorDoNome(c.nome);
        EXPECT_EQ(n ? n->contador : -1, c.contador);
        if (n && c.contador >= 0) {
            EXPECT_EQ(n->dia, c.dia);
        }
    }
}

// An unsure counter whose history answered but could not be read says the one cause it is unsure
// for, as the program knows it, never the list of every cause: the step back to the start, the
// program's mark and the cause it recorded (the start-up without a paths file it could read, the
// rewrite of a file changed outside it, a restore), or a file on disk that is not the one the program
// wrote last; and the day of the send's names, never "today". A mark that records no cause the
// program knows (an earlier version's, an empty one, other bytes, a FIFO) lists the three.
TEST_F(ConfereContador, RecusaDizACausaQueConhece) {
    const char* volta = "volta ao início (de 999 para 001)";
    const char* inicio = "o programa o marcou ao abrir sem um arquivo gerenciador.txt que pudesse ler";
    const char* regravacao = "o programa o marcou ao regravar um gerenciador.txt mudado fora dele";
    const char* restauracao = "o programa o marcou ao restaurar uma cópia de segurança";
    const char* lista =
        "o programa o marcou para isso ao fazer de novo o arquivo gerenciador.txt, ao restaurar "
        "uma cópia de segurança ou ao regravar um gerenciador.txt mudado fora dele";
    const char* deFora = "o arquivo gerenciador.txt não é o que o programa gravou por último";
    const QByteArray linha = "O contador de transmissões será conferido no histórico de arquivos enviados "
                             "antes da próxima transmissão.\r\n";
    const QString marca = caminho("contadorNubrixel.incerto");
    const auto poe = [&](const QByteArray& b) {
        return [&, b] { gravaArquivo("contadorNubrixel.incerto", b); };
    };
    const auto marcada = [](CausaMarca causa) { return [causa] { MarcaContadorIncerto(causa); }; };
    const struct {
        const char* forma;
        const char* disco;
        std::function<void()> marca; // none: no mark
        bool posto;
        const char* causa;
    } casos[] = {
        {"999", "999", nullptr, false, volta},
        {"marca do início", "41", marcada(CausaMarca::Inicio), false, inicio},
        {"marca da regravação", "41", marcada(CausaMarca::Regravacao), false, regravacao},
        {"marca da restauração", "41", marcada(CausaMarca::Restauracao), false, restauracao},
        // The options' window rewriting a file changed outside the program: its own writer marks.
        {"regravado pela janela de opções", "41",
         [&] {
             gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
             carregaGerenciador();
             gravaGerenciador();
         },
         false, regravacao},
        {"marca de uma versão anterior", "41", poe(linha), false, lista},
        {"marca vazia", "41", poe(""), false, lista},
        {"marca de lixo", "41", poe("\x01\xfe lixo\r\ncausa=\x00"), false, lista},
        {"fifo no lugar da marca", "41",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(marca).constData(), 0600), 0); }, false, lista},
        {"arquivo posto de volta", "41", nullptr, true, deFora},
        {"marca e arquivo posto de volta", "41", marcada(CausaMarca::Restauracao), true, restauracao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        ConfirmaContador();
        contadorNubrixel = c.disco;
        gravaGerenciador();
        if (c.marca)
            c.marca();
        if (c.posto) {
            gravaArquivo("gerenciador.copia", leArquivo("gerenciador.txt"));
            ASSERT_TRUE(QFile::remove(caminho("gerenciador.txt")));
            ASSERT_TRUE(QFile::rename(caminho("gerenciador.copia"), caminho("gerenciador.txt")));
        }
        const EstadoContador estado = LeEstadoContador();
        EXPECT_TRUE(estado.incerto());
        EXPECT_TRUE(estado.porque().contains(c.causa)) << estado.porque().toStdString();
        historico.foraDoAr = true;
        const zub::ConferenciaContador r = ConfereContadorNoHistorico(
            [&](const QString& n) { return QStringList{"SMHD" + baseDe(n, "131226") + ".035"}; });
        historico = {};
        EXPECT_FALSE(r.livre);
        EXPECT_TRUE(r.texto.startsWith("O contador de transmissões ")) << r.texto.toStdString();
        for (const char* causa : {volta, inicio, regravacao, restauracao, lista, deFora})
            EXPECT_EQ(r.texto.contains(causa), causa == c.causa) << causa << "\n" << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("instalado de novo")) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("hoje")) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("quais números o ZUB já recebeu do dia 13/12/26"))
            << r.texto.toStdString();
    }
    QFile::remove(marca);
    contadorNubrixel = "41";
    gravaGerenciador();
    ConfirmaContador();
    EXPECT_FALSE(LeEstadoContador().incerto());
    EXPECT_TRUE(LeEstadoContador().porque().isEmpty());
}

namespace {

// Two installations of one provider on one server: this program (A) and another (B, restored from a
// backup of A's: its paths file a copy of A's, its counter unsure), each with its own counter files
// (the paths file, the writer's stamp, the mark), sharing the client folders. Only one runs at a time.
class DuasInstalacoes : public ConfereContador {
public:
    const QStringList arquivosContador{"gerenciador.txt", "contadorNubrixel.selo",
                                       "contadorNubrixel.incerto"};
    // A closed, its counter files moved aside as they are (the same inodes); B started in its place.
    void usaB() {
        const QString fora = caminho("A-fechado/");
        QDir(fora).removeRecursively();
        QDir().mkpath(fora);
        const QByteArray copia = leArquivo("gerenciador.txt");
        for (const QString& f : arquivosContador)
            if (QFileInfo::exists(caminho(f))) {
                ASSERT_TRUE(QFile::rename(caminho(f), fora + f)) << f.toStdString();
            }
        gravaArquivo("gerenciador.txt", copia);
        MarcaContadorIncerto(CausaMarca::Restauracao);
        contadorNubrixel.clear();
        carregaGerenciador();
    }
    // B closed, its counter files gone; A's put back as they were, and A started again.
    void voltaA() {
        const QString fora = caminho("A-fechado/");
        const bool seguro = !QFileInfo::exists(fora + "contadorNubrixel.incerto");
        for (const QString& f : arquivosContador) {
            QFile::remove(caminho(f));
            if (QFileInfo::exists(fora + f)) {
                ASSERT_TRUE(QFile::rename(fora + f, caminho(f))) << f.toStdString();
            }
        }
        // A file moved away and back is a file put back (the rename sets its change time), unsure;
        // on a computer of its own A's file never moved: a sure counter is made the program's own
        // again, as it was.
        if (seguro) {
            contadorNubrixel.clear();
            carregaGerenciador();
            EscreveGerenciador();
            ConfirmaContador();
        }
    }
    void iniciaA() {
        contadorNubrixel.clear();
        CarregaCaminhos();
        dialogos().limpa();
    }
    // One press of the billing file, its boxes answered; the boxes it showed.
    QStringList envia() {
        const QString arquivo = complementar();
        dialogos().limpa();
        transmite(arquivo);
        return dialogos().mensagens();
    }
    QMap<QString, int> concluidos(std::size_t desde) const { return concluidosDesde(desde); }
};

} // namespace

// A sent 007 to 009 today; B, restored from a backup, sent 010 to 012 (on its own day or with its
// clock a day ahead); then A's counter file is left as it was, emptied while the program was closed,
// written back empty by the options' window, typed back by the clerk with this computer's last
// number, or replaced by an older copy. With the history in reach A's next send goes as 013 every
// time; an unsure counter with the history out of reach sends nothing and asks the clerk for no
// number; no name is concluded twice at the server. B's clock ahead: B's names carry the next day, so
// A goes on today with today's next number (010), and on that day A's press passes B's names then.
TEST_F(DuasInstalacoes, NenhumNomeDuasVezesEntreInstalacoes) {
    enum class Mexe { Nada, Esvaziado, VoltaVazio, Digitado, CopiaAntiga };
    const struct {
        const char* forma;
        Mexe mexe;
        bool incerto;
        bool bAdiantado = false;
    } casos[] = {
        {"contador de A intocado", Mexe::Nada, false},
        {"gerenciador.txt de A esvaziado com o programa fechado", Mexe::Esvaziado, true},
        {"esvaziado e gravado de volta sem número pelas Opções", Mexe::VoltaVazio, true},
        {"o balconista digita o último número deste computador", Mexe::Digitado, true},
        {"trocado por uma cópia antiga", Mexe::CopiaAntiga, true},
        {"relógio de B um dia adiantado", Mexe::Nada, false, true},
    };
    const QDateTime primeiro = relogio().agora();
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        // Each case on a day of its own, ten days after the one before.
        const QDateTime hoje = primeiro.addDays(10 * k++);
        const QString dia = hoje.date().toString("ddMMyy");
        const QString amanha = hoje.date().addDays(1).toString("ddMMyy");
        relogio().define(hoje);
        historico.foraDoAr = false;
        // The days before forgotten by the history: its reply stays within one page.
        esqueceEnviados();
        const std::size_t inicio = servidor->Enviados().size();
        iniciaA();
        contadorNubrixel = "6";
        gravaGerenciador();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        const QByteArray antigo = leArquivo("gerenciador.txt");
        for (int k = 0; k < 3; ++k)
            envia();
        for (const char* n : {"007", "008", "009"})
            ASSERT_EQ(concluidos(inicio).value("SMHD" + baseDe(n, dia) + ".035"), 1) << n;

        usaB();
        const QString diaB = c.bAdiantado ? amanha : dia;
        if (c.bAdiantado)
            relogio().define(hoje.addDays(1));
        for (int k = 0; k < 3; ++k)
            envia();
        for (const char* n : {"010", "011", "012"})
            ASSERT_EQ(concluidos(inicio).value("SMHD" + baseDe(n, diaB) + ".035"), 1)
                << n << " " << concluidos(inicio).keys().join(",").toStdString();
        relogio().define(hoje);

        // A's folder while the program is closed, then A started again.
        voltaA();
        switch (c.mexe) {
        case Mexe::Nada:
            break;
        case Mexe::Esvaziado:
            gravaArquivo("gerenciador.txt", "");
            break;
        case Mexe::VoltaVazio:
        case Mexe::Digitado:
            gravaArquivo(
                "gerenciador.txt",
                leArquivo("gerenciador.txt").replace("contadorNubrixel=9\r\n", "contadorNubrixel=\r\n"));
            break;
        case Mexe::CopiaAntiga:
            gravaArquivo("gerenciador.txt", antigo);
            break;
        }
        iniciaA();
        if (c.mexe == Mexe::Esvaziado) {
            EXPECT_TRUE(ContadorIncerto());
        }
        if (c.mexe == Mexe::VoltaVazio || c.mexe == Mexe::Digitado)
            EscreveGerenciador(); // the options' window
        if (c.mexe == Mexe::Digitado) {
            gravaArquivo(
                "gerenciador.txt",
                leArquivo("gerenciador.txt").replace("contadorNubrixel=\r\n", "contadorNubrixel=9\r\n"));
            carregaGerenciador();
        }
        EXPECT_EQ(ContadorIncerto(), c.incerto);

        if (c.incerto) {
            historico.foraDoAr = true;
            const auto antes = servidor->Enviados().size();
            const QStringList m = envia();
            historico.foraDoAr = false;
            EXPECT_EQ(servidor->Enviados().size(), antes) << m.join("|").toStdString();
            ASSERT_EQ(m.size(), 1) << m.join("|").toStdString();
            EXPECT_TRUE(m[0].contains("Transmita de novo mais tarde")) << m[0].toStdString();
            EXPECT_FALSE(m[0].contains("Corrija")) << m[0].toStdString();
            EXPECT_FALSE(m[0].contains("número da última")) << m[0].toStdString();
        }
        const QStringList m = envia();
        EXPECT_EQ(concluidos(inicio).value("SMHD" + baseDe(c.bAdiantado ? "010" : "013", dia) + ".035"), 1)
            << m.join("|").toStdString() << " " << concluidos(inicio).keys().join(",").toStdString();
        EXPECT_FALSE(ContadorIncerto());
        if (c.bAdiantado) {
            // B's day: A's press passes B's names of that day.
            relogio().define(hoje.addDays(1));
            envia();
            EXPECT_EQ(concluidos(inicio).value("SMHD" + baseDe("013", amanha) + ".035"), 1)
                << concluidos(inicio).keys().join(",").toStdString();
        }
        const QMap<QString, int> n = concluidos(inicio);
        for (auto it = n.begin(); it != n.end(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " concluído mais de uma vez";
    }
    relogio().define(primeiro);
}

namespace {

// The billing road's names under number `n` on day `dia` (ddmmyy), as provider 02/000123 sends them.
QString DadosDecisao(const QString& n, const QString& dia = QStringLiteral("121226")) {
    return "SMHD457316804513020001230001" + n + dia + ".035";
}
QString ZipDecisao(const QString& n, const QString& dia = QStringLiteral("121226")) {
    return "SMHP457316804513020001230001" + n + dia;
}
// A record of the history of sent files as the server writes it, naming `arquivo`, its way `modo`.
std::string RegistroServidor(const QString& arquivo, const char* modo = "E") {
    return ("<Rot>00000001</Rot><DMATransm>12/12/2026</DMATransm><HMSTransm>10:00:00</HMSTransm><ArqDest>" +
            arquivo + "</ArqDest><Modo>" + modo + "</Modo><Tam>1</Tam><CodTrans>T1</CodTrans>")
        .toStdString();
}
// The history's records as the server writes them: a name (sent, "E") or a record as it stands.
std::string ComoRegistro(const QString& nome) {
    return RegistroServidor(nome);
}
std::string ComoRegistro(const std::string& registro) {
    return registro;
}
template <typename... Itens> std::vector<std::string> Listados(const Itens&... itens) {
    return {ComoRegistro(itens)...};
}
// The records of the data files numbered `de` to `ate` on day `dia`, one after another.
std::vector<std::string> Seguidos(int de, int ate, const QString& dia) {
    std::vector<std::string> r;
    for (int n = de; n <= ate; ++n)
        r.push_back(
            RegistroServidor(DadosDecisao(QString::number(n).rightJustified(3, QLatin1Char('0')), dia)));
    return r;
}

// How the history's query ended, as the press saw it: the pages answered and the last request's
// result, or what the query raised (then nothing of it was read).
struct FimConsulta {
    int paginas = 1;
    int codigo = 1;
    const char* mensagem = "";
    const char* levantou = nullptr;
};

} // namespace

// The decision of the number a send goes under, from what the press read and nothing else, walked
// through every way out: a sure counter and an unsure one (the program's mark, a file put back from
// outside, the step back to 001); the history whole, empty, read in part (the continuation lost, a
// later page failing with 655 or 680, the connection lost after a page, a record without its name, a
// reply that is no records, the first page failing), raising (the reply file not written), out of
// reach (016, 018, 024, 100); the day turning during the press (the names made then carry the new day,
// the list holds them); 999 to 001; a held name listed in another letter case. What the table expects
// is what a correct program sends: the number, what it stores, whether the mark goes, and what it says.
TEST(DecisaoContador, CadaSaidaDaDecisao) {
    using Saida = DecisaoContador::Saida;
    enum class Contador { Certo, Marcado, DeFora, Volta };
    const FimConsulta inteira{1, 1}, vazia{0, 510, "Nenhum registro"}, perdeu{1, 510, "Falha na continuacao"},
        falha655{1, 655, "Falha na continuacao"}, falha680{1, 680, "Falha na continuacao"},
        caiu{1, 18, "Nao foi possivel estabelecer conexao - 0018"},
        primeiraFalha{0, 680, "Servico temporariamente indisponivel"};
    // What the query raises when a folder stands where the reply file goes.
    const char* levantou = "Erro de acesso ao caminho/arquivo: /home/clinica/zub/nubrixel/qntretorno.xml";
    const FimConsulta levanta{0, 1, "", levantou};
    const auto fora = [](int codigo) {
        return FimConsulta{0, codigo, codigo == 100 ? "" : "Nao foi possivel estabelecer conexao"};
    };
    const QString hoje = "121226", amanha = "131226";
    const std::string semNome = "<Rot>00000001</Rot><Modo>E</Modo>";
    const std::string ilegivel = "texto fora de qualquer registro";
    const QString marcado =
        "O contador de transmissões (041) precisa ser conferido antes do próximo envio: o "
        "programa o marcou ao restaurar uma cópia de segurança";
    const QString deFora = "O contador de transmissões (041) precisa ser conferido antes do próximo envio: o "
                           "arquivo gerenciador.txt não é o que o programa gravou por último";
    const QString volta =
        "O contador de transmissões volta ao início (de 999 para 001) e precisa ser conferido antes do "
        "próximo envio";
    const QString emParte = ", e o histórico de arquivos enviados não pôde ser lido inteiro para saber quais "
                            "números o ZUB já recebeu do dia 12/12/26 (o próximo arquivo seria <";
    const QString semConsulta = ", e não foi possível consultar o histórico de arquivos enviados para saber "
                                "quais números o ZUB já recebeu do dia 12/12/26 (o próximo arquivo seria <";
    const QString maisTarde = " Transmita de novo mais tarde: o histórico será consultado outra "
                              "vez.\n\nNenhum arquivo foi transmitido.";
    const QString inteiraNao = "o servidor não enviou a lista inteira dos arquivos enviados: depois de 1 "
                               "página(s), ";
    const auto lido = [](int registros) {
        return QStringLiteral(
                   "|O que foi lido (1 página(s), %1 registro(s)) foi conferido: nenhum número que "
                   "ele lista para o dia 12/12/26 foi usado de novo.|")
            .arg(registros);
    };
    const auto ate = [](const char* numero, const QString& nome, const char* vai,
                        const char* dia = "12/12/26") {
        return QStringLiteral(
                   "O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia %1, arquivos "
                   "com números até %2 (o último deles, <%3>): nenhum desses números foi usado de "
                   "novo, e a transmissão foi com o número %4.")
            .arg(dia, numero, nome, vai);
    };
    const auto detido = [](const QString& nome, const char* numero) {
        return "O histórico de arquivos enviados mostra que o ZUB já recebeu um arquivo de nome <" + nome +
               ">: o número " + numero + " não foi usado de novo, e a transmissão foi com o número seguinte.";
    };
    // The day's last number held, the history not whole: the turn cannot tell which numbers are free.
    const auto ultimo = [](const QString& nome, const QString& porque) {
        return "O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia 12/12/26, o arquivo <" +
               nome +
               ">, com o último número do contador de transmissões (999): o contador volta ao início, e o "
               "histórico não pôde ser lido inteiro para saber quais números desse dia o ZUB ainda não "
               "recebeu: " +
               porque +
               " Transmita de novo mais tarde: o histórico será consultado outra vez.\n\nNenhum arquivo foi "
               "transmitido.";
    };
    // The day's last number held, the history whole: back to the start, to the first number of the day
    // the history does not list (`lista`: those it lists before it, told; empty: none).
    const auto voltou = [](const QString& nome, const QString& ultimoNumero, const char* vai,
                           const QString& lista = {}) {
        return "O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia 12/12/26, o arquivo <" +
               nome + ">, com o último número do contador de transmissões (" + ultimoNumero +
               "): o contador voltou ao início, e a transmissão foi com o número " + vai +
               (lista.isEmpty()
                    ? QStringLiteral(".")
                    : ", o primeiro desse dia que o histórico não lista (ele lista " + lista + ").");
    };
    const auto junto = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const char* quinzeNoves = "999999999999999";
    // Every number held under the names of the day that began during the press: that day is named.
    const QString todosAmanha =
        "O histórico de arquivos enviados mostra arquivos com todos os números do "
        "contador de transmissões do dia 13/12/26.\n\nNenhum arquivo foi transmitido.";
    const auto conectar = [](const char* codigo) {
        return QStringLiteral("Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: ") +
               codigo + " ";
    };
    const QString calado = "O servidor do ZUB aceitou a conexão mas não respondeu à consulta do histórico de "
                           "arquivos enviados (Ocorreu o erro Nubrixel: 100 ";
    const QString minusculo = DadosDecisao("042").toLower(),
                  minusculoAmanha = DadosDecisao("042", amanha).toLower();

    const struct {
        const char* forma;
        Contador contador;
        const char* gravado;
        FimConsulta fim;
        std::vector<std::string> registros;
        Saida saida;
        const char* numero;                          // the number the send goes under
        const char* guarda;                          // the counter stored before it (nullptr: the file stays)
        QString diz;                                 // in what the clerk is told (empty: nothing is told)
        QString diaAntes = QStringLiteral("121226"); // the day of the names made when the press began
        QString diaDepois = QStringLiteral("121226"); // the day of the names made while it decides
        // The service's and the provider's user codes the press read (the names the send carries begin
        // with them).
        QString usuario = QStringLiteral("457316804513");
        QString prestador = QStringLiteral("020001230001");
    } casos[] = {
        // Sure, the history whole.
        {"certo, nada listado (510 na primeira página)", Contador::Certo, "41", vazia, Listados(),
         Saida::Envia, "042", nullptr, ""},
        {"certo, 042 e 043 de hoje", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("042"), ZipDecisao("042"), DadosDecisao("043"), ZipDecisao("043")),
         Saida::Envia, "044", "43", ate("043", DadosDecisao("043"), "044")},
        {"certo, o próximo é o maior de hoje", Contador::Certo, "41", inteira, Listados(ZipDecisao("042")),
         Saida::Envia, "043", "42", ate("042", ZipDecisao("042"), "043")},
        {"certo, só o 045 de outro dia", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("045", "101226")), Saida::Envia, "042", nullptr, ""},
        {"certo, o 999 de hoje", Contador::Certo, "41", inteira, Listados(DadosDecisao("999")), Saida::Envia,
         "001", "999", voltou(DadosDecisao("999"), "999", "001")},
        {"certo, o 042 recebido (\"r\")", Contador::Certo, "41", inteira,
         Listados(RegistroServidor(DadosDecisao("042"), "r")), Saida::Envia, "042", nullptr, ""},
        {"certo, o 042 em minúsculas, modo \"e\"", Contador::Certo, "41", inteira,
         Listados(RegistroServidor(minusculo, "e")), Saida::Envia, "043", "42", ate("042", minusculo, "043")},
        // Unsure, the history whole: stored even when it stays, and the mark goes.
        {"marcado, nada listado", Contador::Marcado, "41", vazia, Listados(), Saida::Envia, "042", "41", ""},
        {"marcado, o 042 de hoje", Contador::Marcado, "41", inteira,
         Listados(DadosDecisao("042"), ZipDecisao("042")), Saida::Envia, "043", "42",
         ate("042", DadosDecisao("042"), "043")},
        {"posto de fora, só o 045 de outro dia", Contador::DeFora, "41", inteira,
         Listados(DadosDecisao("045", "101226")), Saida::Envia, "042", "41", ""},
        // Sure, the history in part: past what was read, and the rest told unchecked.
        {"certo, 510 depois da primeira página, o 045 de hoje", Contador::Certo, "41", perdeu,
         Listados(DadosDecisao("045"), ZipDecisao("045")), Saida::Envia, "046", "45",
         inteiraNao + "o servidor perdeu a continuação da lista." + lido(2) +
             "do que o histórico não mostrou"},
        {"certo, 655 depois da primeira página, o 007 de outro dia", Contador::Certo, "41", falha655,
         Listados(DadosDecisao("007", "101226")), Saida::Envia, "042", nullptr,
         "||" + inteiraNao +
             "o servidor respondeu com uma falha. Ocorreu o erro Nubrixel: Falha na continuacao" + lido(1) +
             "do que o histórico não mostrou"},
        {"certo, 680 depois da primeira página, o 026 de outra instalação", Contador::Certo, "25", falha680,
         Listados(DadosDecisao("026"), ZipDecisao("026")), Saida::Envia, "027", "26",
         ate("026", DadosDecisao("026"), "027") + "|" + inteiraNao + "o servidor respondeu com uma falha."},
        {"certo, a conexão cai depois da primeira página", Contador::Certo, "41", caiu,
         Listados(DadosDecisao("045"), ZipDecisao("045")), Saida::Envia, "046", "45",
         inteiraNao + "a conexão com o servidor caiu (erro Nubrixel 018)." + lido(2)},
        {"certo, um registro sem nome e o 045 de hoje", Contador::Certo, "41", inteira,
         Listados(semNome, DadosDecisao("045"), ZipDecisao("045")), Saida::Envia, "046", "45",
         "|o registro 1 do histórico de arquivos enviados não diz o nome do arquivo." + lido(3) +
             "desse registro"},
        {"certo, resposta que não se lê como registros", Contador::Certo, "41", inteira, Listados(ilegivel),
         Saida::Envia, "042", nullptr,
         "||a lista dos arquivos enviados que o servidor enviou não pôde ser lida ("},
        {"certo, a primeira página falha", Contador::Certo, "41", primeiraFalha, Listados(), Saida::Envia,
         "042", nullptr, "||Ocorreu o erro Nubrixel: Servico temporariamente indisponivel||"},
        // Unsure, the history in part: nothing goes, whatever the part read lists.
        {"marcado, 510 depois da primeira página, o 045 de hoje", Contador::Marcado, "41", perdeu,
         Listados(DadosDecisao("045"), ZipDecisao("045")), Saida::SemConferencia, nullptr, nullptr,
         marcado + emParte + DadosDecisao("042") + ">): " + inteiraNao +
             "o servidor perdeu a continuação da lista." + maisTarde},
        {"marcado, 655 depois da primeira página", Contador::Marcado, "41", falha655,
         Listados(DadosDecisao("040")), Saida::SemConferencia, nullptr, nullptr,
         emParte + DadosDecisao("042") + ">): " + inteiraNao +
             "o servidor respondeu com uma falha. Ocorreu o erro Nubrixel: Falha na continuacao." +
             maisTarde},
        {"posto de fora, 680 depois da primeira página", Contador::DeFora, "41", falha680,
         Listados(DadosDecisao("040")), Saida::SemConferencia, nullptr, nullptr, deFora},
        {"marcado, a conexão cai depois da primeira página", Contador::Marcado, "41", caiu,
         Listados(DadosDecisao("045")), Saida::SemConferencia, nullptr, nullptr,
         emParte + DadosDecisao("042") + ">): " + inteiraNao +
             "a conexão com o servidor caiu (erro Nubrixel 018)." + maisTarde},
        {"marcado, um registro sem nome numa lista inteira", Contador::Marcado, "41", inteira,
         Listados(DadosDecisao("040"), semNome), Saida::SemConferencia, nullptr, nullptr,
         emParte + DadosDecisao("042") +
             ">): o registro 2 do histórico de arquivos enviados não diz o nome do arquivo." + maisTarde},
        {"marcado, a primeira página falha", Contador::Marcado, "41", primeiraFalha, Listados(),
         Saida::SemConferencia, nullptr, nullptr,
         marcado + semConsulta + DadosDecisao("042") +
             ">): Ocorreu o erro Nubrixel: Servico temporariamente indisponivel." + maisTarde},
        {"999, resposta que não se lê como registros", Contador::Volta, "999", inteira, Listados(ilegivel),
         Saida::SemConferencia, nullptr, nullptr,
         volta + emParte + DadosDecisao("001") + ">): a lista dos arquivos enviados"},
        // The query raised: nothing of the history was read.
        {"certo, a consulta levanta", Contador::Certo, "41", levanta, Listados(), Saida::Envia, "042",
         nullptr, QStringLiteral("||") + levantou + "||"},
        {"marcado, a consulta levanta", Contador::Marcado, "41", levanta, Listados(), Saida::SemConferencia,
         nullptr, nullptr, marcado + semConsulta + DadosDecisao("042") + ">): " + levantou + "." + maisTarde},
        {"posto de fora, a consulta levanta", Contador::DeFora, "41", levanta, Listados(),
         Saida::SemConferencia, nullptr, nullptr, deFora},
        {"999, a consulta levanta", Contador::Volta, "999", levanta, Listados(), Saida::SemConferencia,
         nullptr, nullptr, volta + semConsulta + DadosDecisao("001") + ">): " + levantou + "." + maisTarde},
        // Out of reach: nothing goes, whatever the counter.
        {"certo, 016", Contador::Certo, "41", fora(16), Listados(), Saida::ForaDeAlcance, nullptr, nullptr,
         conectar("016")},
        {"certo, 018", Contador::Certo, "41", fora(18), Listados(), Saida::ForaDeAlcance, nullptr, nullptr,
         conectar("018")},
        {"certo, 024", Contador::Certo, "41", fora(24), Listados(), Saida::ForaDeAlcance, nullptr, nullptr,
         conectar("024")},
        {"certo, 100", Contador::Certo, "41", fora(100), Listados(), Saida::ForaDeAlcance, nullptr, nullptr,
         calado},
        {"marcado, 016", Contador::Marcado, "41", fora(16), Listados(), Saida::ForaDeAlcance, nullptr,
         nullptr, conectar("016")},
        {"marcado, 018", Contador::Marcado, "41", fora(18), Listados(), Saida::ForaDeAlcance, nullptr,
         nullptr, conectar("018")},
        {"posto de fora, 024", Contador::DeFora, "41", fora(24), Listados(), Saida::ForaDeAlcance, nullptr,
         nullptr, conectar("024")},
        {"999, 100", Contador::Volta, "999", fora(100), Listados(), Saida::ForaDeAlcance, nullptr, nullptr,
         calado},
        // The day turned during the press: the names made when it began carry the day before, those made
        // while it decides the new day, and the list holds the new day's.
        {"o dia virou: o 042 do dia novo", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("042", amanha), ZipDecisao("042", amanha)), Saida::Envia, "043", "42",
         detido(DadosDecisao("042", amanha), "042"), hoje, amanha},
        {"o dia virou: o 042 do dia novo em minúsculas, modo \"e\"", Contador::Certo, "41", inteira,
         Listados(RegistroServidor(minusculoAmanha, "e")), Saida::Envia, "043", "42",
         detido(DadosDecisao("042", amanha), "042"), hoje, amanha},
        {"o dia virou: o 050 do dia antigo e o 051 do novo", Contador::Marcado, "41", inteira,
         Listados(DadosDecisao("050"), DadosDecisao("051", amanha), ZipDecisao("051", amanha)), Saida::Envia,
         "052", "51",
         ate("050", DadosDecisao("050"), "051") + "|" + detido(DadosDecisao("051", amanha), "051"), hoje,
         amanha},
        {"o dia virou: o 998 e o 999 do dia novo", Contador::Certo, "997", inteira,
         Listados(DadosDecisao("998", amanha), DadosDecisao("999", amanha)), Saida::TodosOsNumeros, nullptr,
         nullptr, todosAmanha, hoje, amanha},
        {"o dia virou: 999 números seguidos do dia novo", Contador::Certo, "1200", inteira,
         Seguidos(1201, 2199, amanha), Saida::Envia, "2200", "2199",
         detido(DadosDecisao("2199", amanha), "2199"), hoje, amanha},
        {"o dia virou: 005 e 007 do dia novo, o contador em 2", Contador::Certo, "2", inteira,
         Listados(DadosDecisao("005", amanha), DadosDecisao("007", amanha)), Saida::Envia, "003", nullptr,
         "|O contador de transmissões fica marcado para ser conferido até o fim do dia 13/12/26: o histórico "
         "de arquivos enviados lista, desse dia, o arquivo <" +
             DadosDecisao("007", amanha) +
             ">, com o número 007, acima do 003 desta transmissão, e nenhum número que ele lista pode ser "
             "usado de novo. Até o fim desse dia, uma transmissão só sai depois de o histórico ser lido "
             "inteiro; nas dos dias seguintes, essa marca não vale mais.|||",
         hoje, amanha},
        {"o dia virou: mil números seguidos do dia novo", Contador::Certo, "1200", inteira,
         Seguidos(1201, 2200, amanha), Saida::TodosOsNumeros, nullptr, nullptr, todosAmanha, hoje, amanha},
        {"os nomes já do dia novo, o relógio no anterior", Contador::Marcado, "1", inteira,
         Listados(DadosDecisao("009"), DadosDecisao("005", amanha), ZipDecisao("005", amanha)), Saida::Envia,
         "006", "5", ate("005", DadosDecisao("005", amanha), "006", "13/12/26"), amanha, amanha},
        // 999 goes back to 001.
        {"999, nada de hoje", Contador::Volta, "999", inteira, Listados(DadosDecisao("100", "101226")),
         Saida::Envia, "001", "999", ""},
        {"999, 001 a 005 de hoje", Contador::Volta, "999", inteira, Seguidos(1, 5, hoje), Saida::Envia, "006",
         "5", ate("005", DadosDecisao("005"), "006")},
        {"998, nada listado", Contador::Certo, "998", vazia, Listados(), Saida::Envia, "999", nullptr, ""},
        {"998, o 999 de hoje", Contador::Certo, "998", inteira, Listados(ZipDecisao("999")), Saida::Envia,
         "001", "999", voltou(ZipDecisao("999"), "999", "001")},
        {"999, o 999 de hoje", Contador::Volta, "999", inteira, Listados(DadosDecisao("999")), Saida::Envia,
         "001", "999", voltou(DadosDecisao("999"), "999", "001")},
        // The day's last number held: from 001 on, the first number the whole history does not list for
        // the day, whichever road's name holds the others; the turn needs the list whole.
        {"999, o 999 e 001 a 003 de hoje", Contador::Volta, "999", inteira,
         junto(Listados(DadosDecisao("999")), Seguidos(1, 3, hoje)), Saida::Envia, "004", "3",
         voltou(DadosDecisao("999"), "999", "004", "os números 001 a 003")},
        {"999, o 999, 001, 002 e o zip 004 de hoje", Contador::Volta, "999", inteira,
         Listados(DadosDecisao("999"), DadosDecisao("001"), ZipDecisao("002"), ZipDecisao("004")),
         Saida::Envia, "003", "2", voltou(DadosDecisao("999"), "999", "003", "os números 001, 002")},
        {"999, o 999 e a documentação 001 de hoje", Contador::Volta, "999", inteira,
         Listados(DadosDecisao("999"), QStringLiteral("SMHT457316804513020001230001001121226.091")),
         Saida::Envia, "002", "001", voltou(DadosDecisao("999"), "999", "002", "o número 001")},
        {"certo, o 999 de hoje depois de 001, 003 e 005", Contador::Certo, "5", inteira,
         Listados(DadosDecisao("001"), DadosDecisao("003"), DadosDecisao("005"), DadosDecisao("999")),
         Saida::Envia, "002", "001", voltou(DadosDecisao("999"), "999", "002", "o número 001")},
        {"999, o 999 de hoje e o 001 do dia novo", Contador::Volta, "999", inteira,
         Listados(DadosDecisao("999"), DadosDecisao("001", amanha)), Saida::Envia, "001", "999",
         voltou(DadosDecisao("999"), "999", "001"), hoje, hoje},
        {"999, todos os números de hoje", Contador::Volta, "999", inteira, Seguidos(1, 999, hoje),
         Saida::TodosOsNumeros, nullptr, nullptr,
         "O histórico de arquivos enviados mostra arquivos com todos os números do contador de transmissões "
         "do dia 12/12/26.\n\nNenhum arquivo foi transmitido."},
        {"certo, o 999 de hoje e a lista em parte", Contador::Certo, "41", perdeu,
         Listados(DadosDecisao("999"), DadosDecisao("001")), Saida::UltimoDoDia, nullptr, nullptr,
         ultimo(DadosDecisao("999"), inteiraNao + "o servidor perdeu a continuação da lista.")},
        {"certo, o 999 de hoje e um registro sem nome", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("999"), semNome), Saida::UltimoDoDia, nullptr, nullptr,
         ultimo(DadosDecisao("999"),
                "o registro 2 do histórico de arquivos enviados não diz o nome do arquivo.")},
        // The long form: fifteen nines go back to the start as 999 does.
        {"quinze noves, nada de hoje", Contador::Volta, quinzeNoves, inteira,
         Listados(DadosDecisao(quinzeNoves, "101226")), Saida::Envia, "001", quinzeNoves, ""},
        {"quinze noves, o seu de hoje e 001 a 002", Contador::Volta, quinzeNoves, inteira,
         junto(Listados(DadosDecisao(quinzeNoves)), Seguidos(1, 2, hoje)), Saida::Envia, "003", "2",
         voltou(DadosDecisao(quinzeNoves), quinzeNoves, "003", "os números 001, 002")},
        {"certo, 1200, quinze noves de hoje", Contador::Certo, "1200", inteira,
         Listados(DadosDecisao(quinzeNoves), DadosDecisao("1100")), Saida::Envia, "001", "999",
         voltou(DadosDecisao(quinzeNoves), quinzeNoves, "001")},
        {"quinze noves, a consulta levanta", Contador::Volta, quinzeNoves, levanta, Listados(),
         Saida::SemConferencia, nullptr, nullptr,
         "O contador de transmissões volta ao início (de 999999999999999 para 001) e precisa ser conferido "
         "antes do próximo envio" +
             semConsulta + DadosDecisao("001") + ">): " + levantou + "." + maisTarde},
        {"quinze noves, o seu de hoje e a lista em parte", Contador::Volta, quinzeNoves, caiu,
         Listados(DadosDecisao(quinzeNoves)), Saida::SemConferencia, nullptr, nullptr,
         "O contador de transmissões volta ao início (de 999999999999999 para 001) e precisa ser conferido "
         "antes do próximo envio" +
             emParte + DadosDecisao("001") + ">): " + inteiraNao +
             "a conexão com o servidor caiu (erro Nubrixel 018)." + maisTarde},
        {"999, o dia virou: o 001 do dia novo", Contador::Volta, "999", inteira,
         Listados(DadosDecisao("001", amanha)), Saida::Envia, "002", "001",
         detido(DadosDecisao("001", amanha), "001"), hoje, amanha},
        {"quinze noves, o 042 de hoje", Contador::Volta, "999999999999999", inteira,
         Listados(DadosDecisao("041"), DadosDecisao("042"), ZipDecisao("042")), Saida::Envia, "043", "42",
         ate("042", DadosDecisao("042"), "043")},
        // The codes are the press's: another provider's names are none of its own, whatever their number,
        // and its own are passed over under its codes.
        {"outro prestador, os nomes de 02/000123 listados", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("042"), ZipDecisao("043"), DadosDecisao("999")), Saida::Envia, "042", nullptr,
         "", hoje, hoje, "457316804513", "020001240001"},
        {"outro prestador, o seu 042 listado", Contador::Certo, "41", inteira,
         Listados(DadosDecisao("050"), QStringLiteral("SMHD457316804513020001240001042121226.035")),
         Saida::Envia, "043", "42",
         ate("042", QStringLiteral("SMHD457316804513020001240001042121226.035"), "043"), hoje, hoje,
         "457316804513", "020001240001"},
        {"outro código de serviço, o 042 de 02/000123 listado com o código padrão", Contador::Certo, "41",
         inteira, Listados(DadosDecisao("042")), Saida::Envia, "042", nullptr, "", hoje, hoje, "457316804514",
         "020001230001"},
    };
    // The sends that go under a number below one the history lists for the day their names carry (the
    // turn back to the start; names of the day that began during the press), with the highest such
    // number: the counter is kept unsure, its mark left whatever it was, so that no later press sends on
    // from it without the whole history. Every other send leaves the counter as the table says.
    const QMap<QString, QString> abaixoDeListado = {
        {"certo, o 999 de hoje", "999"},
        {"998, o 999 de hoje", "999"},
        {"999, o 999 de hoje", "999"},
        {"999, o 999 e 001 a 003 de hoje", "999"},
        {"999, o 999, 001, 002 e o zip 004 de hoje", "999"},
        {"999, o 999 e a documentação 001 de hoje", "999"},
        {"certo, o 999 de hoje depois de 001, 003 e 005", "999"},
        {"999, o 999 de hoje e o 001 do dia novo", "999"},
        {"quinze noves, o seu de hoje e 001 a 002", quinzeNoves},
        {"certo, 1200, quinze noves de hoje", quinzeNoves},
        {"o dia virou: 005 e 007 do dia novo, o contador em 2", "007"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QString acima = abaixoDeListado.value(c.forma);
        LidoParaDecidir l;
        l.estado.gravado = c.gravado;
        switch (c.contador) {
        case Contador::Certo:
            break;
        case Contador::Marcado:
            l.estado.causa = EstadoContador::Causa::Marcado;
            l.estado.marca = CausaMarca::Restauracao;
            break;
        case Contador::DeFora:
            l.estado.causa = EstadoContador::Causa::DeFora;
            break;
        case Contador::Volta:
            l.estado.causa = EstadoContador::Causa::VoltaAoInicio;
            break;
        }
        l.codigoUsuario = c.usuario;
        l.codigoPrestador = c.prestador;
        const auto nomesDoDia = [&c](const QString& dia) {
            return [dia, base = c.usuario + c.prestador](const QString& n) {
                return QStringList{"SMHD" + base + n + dia + ".035", "SMHP" + base + n + dia};
            };
        };
        l.proximos = nomesDoDia(c.diaAntes)(ProximoContadorNubrixel(c.gravado).rightJustified(3, '0'));
        l.hoje = QDate(2026, 12, 12);
        l.nomes = nomesDoDia(c.diaDepois);
        if (c.fim.levantou) {
            l.erroConsulta = QString::fromUtf8(c.fim.levantou);
        } else {
            QByteArray bytes;
            for (const std::string& r : c.registros)
                bytes += QByteArray::fromStdString(r) + "\r\n";
            l.historico = LeConsultaHistorico({c.fim.paginas, c.fim.codigo, c.fim.mensagem, false},
                                              ConsultaEnviados, bytes);
        }
        const DecisaoContador d = DecideContador(l);
        EXPECT_EQ(d.saida, c.saida);
        const bool envia = c.saida == Saida::Envia;
        EXPECT_EQ(d.numero, QString(envia ? c.numero : ""));
        EXPECT_EQ(d.guarda.value_or("(nada)"), QString(c.guarda ? c.guarda : "(nada)"));
        EXPECT_EQ(d.acima.has_value(), !acima.isEmpty());
        if (d.acima) {
            EXPECT_EQ(d.acima->numero, acima);
        }
        // Over an unsure counter a decision to send read the history whole: it answers what the mark holds
        // for the send's day (a number above marks that day again).
        EXPECT_EQ(d.confirma, envia && c.contador != Contador::Certo);

        const ConferenciaContador r = ConferenciaDaDecisao(d);
        EXPECT_EQ(r.livre, envia);
        // The number handed to the reservation is the one decided, after the counter as stored.
        EXPECT_EQ(r.decidido.has_value(), envia);
        if (r.decidido) {
            EXPECT_EQ(r.decidido->lido, QString(c.gravado));
            EXPECT_EQ(r.decidido->gravado, QString(c.guarda ? c.guarda : c.gravado));
            EXPECT_EQ(r.decidido->numero.rightJustified(3, '0'), QString(c.numero));
            EXPECT_EQ(r.decidido->incerto, !acima.isEmpty());
            EXPECT_EQ(r.decidido->dia, d.dia);
        }
        const QString ditos =
            QStringList{r.texto, r.notas.join("|"), r.naoConferido, r.lido, r.naoLido}.join("|");
        if (c.diz.isEmpty())
            EXPECT_EQ(ditos, "||||");
        else
            EXPECT_TRUE(ditos.contains(c.diz)) << ditos.toStdString() << "\n" << c.diz.toStdString();
        if (c.saida == Saida::ForaDeAlcance) {
            EXPECT_TRUE(
                r.texto.contains("\n\nNenhum arquivo foi transmitido, e o contador de transmissões não "
                                 "mudou: transmita de novo quando a conexão voltar."))
                << r.texto.toStdString();
            EXPECT_FALSE(r.texto.contains("precisa ser conferido")) << r.texto.toStdString();
        }
    }
}

// The decision over a mark of numbers above, by the days it keeps against the day the send's names carry
// (12/12/26): that day, the mark keeps the counter unsure (a history not whole sends nothing); any other
// day, earlier or later (a clock set back), the counter is what it is without the mark (sure, put back
// from outside, or at its last number), and a decision to send leaves the mark as it is (answers nothing of
// it over a sure counter; over an unsure one, only what it holds for 12/12/26). A cause of every day beside
// the days counts on every day. The refusal names the cause that holds for the send's day.
TEST(DecisaoContador, MarcaDeNumerosAcimaContaSoNoSeuDia) {
    using Saida = DecisaoContador::Saida;
    using Causa = EstadoContador::Causa;
    const FimConsulta inteira{1, 1}, primeiraFalha{0, 681, "Falha na consulta"};
    const QString doDia =
        "O contador de transmissões (002) precisa ser conferido antes do próximo envio: o programa o marcou "
        "para o dia 12/12/26: o histórico de arquivos enviados lido numa transmissão com nomes desse dia "
        "listava, dele, números acima do que ela usou, e nenhum deles pode ser usado de novo (a marca vale "
        "só "
        "para as transmissões com nomes desse dia), e não foi possível consultar";
    const QString restauracao =
        "O contador de transmissões (002) precisa ser conferido antes do próximo envio: o "
        "programa o marcou ao restaurar uma cópia de segurança, e não foi possível consultar";
    const QString deFora = "O contador de transmissões (002) precisa ser conferido antes do próximo envio: o "
                           "arquivo gerenciador.txt não é o que o programa gravou por último";
    const QString volta =
        "O contador de transmissões volta ao início (de 999 para 001) e precisa ser conferido "
        "antes do próximo envio, e não foi possível consultar";
    const QString dois = "2", noves = "999";
    const QStringList vespera = {"111226"}, doDiaSo = {"121226"}, adiante = {"131226"},
                      vesperaEDia = {"111226", "121226"};
    const Causa nenhuma = Causa::Nenhuma;
    const CausaMarca soDias = CausaMarca::NumerosAcima, restaurada = CausaMarca::Restauracao;
    const struct {
        const char* forma;
        QStringList dias; // the days the mark keeps
        CausaMarca geral; // the cause of every day beside them (NumerosAcima: none)
        Causa semMarca;
        FimConsulta fim;
        const char* numero; // the number sent (nullptr: nothing goes, SemConferencia)
        bool confirma;
        QString diz = {}; // in the refusal
        QString gravado = "2";
    } casos[] = {
        {"do dia, 681", doDiaSo, soDias, nenhuma, primeiraFalha, nullptr, false, doDia},
        {"do dia, inteira", doDiaSo, soDias, nenhuma, inteira, "003", true},
        {"da véspera, 681", vespera, soDias, nenhuma, primeiraFalha, "003", false},
        {"da véspera, inteira", vespera, soDias, nenhuma, inteira, "003", false},
        {"de um dia adiante, 681", adiante, soDias, nenhuma, primeiraFalha, "003", false},
        {"da véspera e de um dia adiante, 681", vespera + adiante, soDias, nenhuma, primeiraFalha, "003",
         false},
        {"da véspera e do dia, 681", vesperaEDia, soDias, nenhuma, primeiraFalha, nullptr, false, doDia},
        {"da véspera e do dia, inteira", vesperaEDia, soDias, nenhuma, inteira, "003", true},
        {"da véspera, posto de fora, 681", vespera, soDias, Causa::DeFora, primeiraFalha, nullptr, false,
         deFora},
        {"da véspera, posto de fora, inteira", vespera, soDias, Causa::DeFora, inteira, "003", true},
        {"da véspera, 999, 681", vespera, soDias, Causa::VoltaAoInicio, primeiraFalha, nullptr, false, volta,
         noves},
        {"restauração e um dia adiante, 681", adiante, restaurada, nenhuma, primeiraFalha, nullptr, false,
         restauracao},
        {"restauração e um dia adiante, inteira", adiante, restaurada, nenhuma, inteira, "003", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        LidoParaDecidir l;
        l.estado.gravado = c.gravado;
        l.estado.causa = Causa::Marcado;
        l.estado.marca = c.geral;
        l.estado.diasMarca = c.dias;
        l.estado.semMarca = c.semMarca;
        l.codigoUsuario = "457316804513";
        l.codigoPrestador = "020001230001";
        l.nomes = [](const QString& n) {
            return QStringList{DadosDecisao(n), "SMHP457316804513020001230001" + n + "121226"};
        };
        l.proximos = l.nomes(ProximoContadorNubrixel(c.gravado).rightJustified(3, '0'));
        l.hoje = QDate(2026, 12, 12);
        l.historico = LeConsultaHistorico({c.fim.paginas, c.fim.codigo, c.fim.mensagem, false},
                                          ConsultaEnviados, QByteArray());
        const DecisaoContador d = DecideContador(l);
        EXPECT_EQ(d.saida, c.numero ? Saida::Envia : Saida::SemConferencia);
        EXPECT_EQ(d.numero, QString(c.numero ? c.numero : ""));
        EXPECT_EQ(d.confirma, c.confirma);
        EXPECT_EQ(d.dia, "121226");
        const ConferenciaContador r = ConferenciaDaDecisao(d);
        EXPECT_TRUE(r.texto.contains(c.diz)) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("mesmo dia")) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("voltou ao início")) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("13/12/26")) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("11/12/26")) << r.texto.toStdString();
    }
}
