/*
 * Tests RegistraParametros against a pinned clock, with message boxes captured in a vector and the
 * log kept in a temporary folder. Each registration first fills the message buffer with '#', so
 * the padded text expected afterwards proves every position was written. The tests cover the
 * stored values and log lines on success, and the order in which bad arguments are reported,
 * through a parameterized suite. They also cover how user codes and subcodes are sized, and the
 * lock file Qnt500.Ctrl, which lets only one EstadoBiblioteca per log folder register.
 */
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Registro.h"
#include "qnt500/Relogio.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// A fixed local time for the clock. tm_year counts from 1900 and tm_mon from 0. tm_isdst -1 lets
// mktime decide daylight saving, so formatting the result in local time gives back these fields in
// any time zone.
std::time_t Junho2024() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 5;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

struct Caixa {
    std::string texto, titulo;
};

// Registered in SetUp with the fixture's vector as its context, so each box shown is appended in
// order.
void GuardaCaixa(void* contexto, const char* texto, const char* titulo) {
    static_cast<std::vector<Caixa>*>(contexto)->push_back({texto, titulo});
}

// The arguments of one registration, in the export's order.
struct Argumentos {
    int porta = 0;
    const char* log = nullptr; // null: the test's log path
    const char* usuario = "123456789012";
    const char* subCodigo = "12345678901200";
    const char* maqProxy = nullptr;
    const char* dominio = nullptr;
    const char* usuarioRede = nullptr;
    const char* senhaRede = nullptr;
};

class QntRegistro : public ::testing::Test {
protected:
    // The clock, the box hook and the log path are set before any registration, and TearDown
    // unsets the first two again.
    void SetUp() override {
        DefineRelogio([] { return Junho2024(); });
        DefineCaixaMensagem(GuardaCaixa, &caixas);
        caminhoLog = pasta / "log.txt";
    }
    void TearDown() override {
        DefineRelogio({});
        DefineCaixaMensagem(nullptr, nullptr);
    }

    // A null a.log is replaced by the fixture's path, and the fixture's Log receives the log.
    int Registra(EstadoBiblioteca& e, const Argumentos& a) {
        std::memset(mensagem, '#', sizeof mensagem);
        return RegistraParametros(e, log, a.porta, a.log ? a.log : caminhoLog.c_str(), a.usuario, a.subCodigo,
                                  a.maqProxy, a.dominio, a.usuarioRede, a.senhaRede, mensagem);
    }
    int Registra(const Argumentos& a) { return Registra(estado, a); }

    // The whole TamMensagem characters are compared, not text up to a terminator.
    std::string Mensagem() const { return std::string(mensagem, TamMensagem); }
    // The log name gets the prefix "2406" from the pinned clock, in front of the given name.
    std::string TextoLog() { return LeArquivo(pasta / "2406log.txt"); }

    PastaTemporaria pasta;
    std::string caminhoLog;
    EstadoBiblioteca estado;
    Log log;
    char mensagem[TamMensagem];
    std::vector<Caixa> caixas;
};

// Pads with blanks to the full message size. s must not be longer than TamMensagem.
std::string Preenche(const std::string& s) {
    return s + std::string(TamMensagem - s.size(), ' ');
}

} // namespace

// On success, the domain and network user are stored joined as "CORP\joao", and the user code is
// widened to 14 characters. The log records each value received except the password.
TEST_F(QntRegistro, SucessoGuardaOsValoresEEscreveOK) {
    Argumentos a;
    a.porta = 8080;
    a.maqProxy = "proxy.local";
    a.dominio = "CORP";
    a.usuarioRede = "joao";
    a.senhaRede = "segredo";
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(Mensagem(), Preenche("Parametros registrados OK"));
    EXPECT_TRUE(estado.registrado);
    EXPECT_EQ(estado.codUsuario, "12345678901200");
    EXPECT_EQ(estado.subCodigo, "12345678901200");
    EXPECT_EQ(estado.maqProxy, "proxy.local");
    EXPECT_EQ(estado.portaProxy, 8080);
    EXPECT_EQ(estado.domUsuarRede, "CORP\\joao");
    EXPECT_EQ(estado.senhaRede, "segredo");
    EXPECT_EQ(log.pasta(), pasta.caminho());
    EXPECT_EQ(log.nome(), "log.txt");

    // Every log line starts with the pinned clock's stamp and ends with CR LF.
    const std::string t = "0306/143000 ";
    EXPECT_EQ(TextoLog(), t + "*********** Registra parametros - versao: 3.0.0.6000 ***********\r\n" + t +
                              "parametros recebidos\r\n" + t + "Porta Proxy=8080\r\n" + t +
                              "Cod Usuar=123456789012\r\n" + t + "Sub Cod Usuar=12345678901200\r\n" + t +
                              "Maq Proxy=proxy.local\r\n" + t + "Dom Rede=CORP\r\n" + t +
                              "Usuar Rede=joao\r\n");
    EXPECT_EQ(TextoLog().find("segredo"), std::string::npos);
}

struct CasoFalha {
    const char* nome;
    Argumentos argumentos;
    int codigo;
    std::string mensagem;
};
// The case in a test's listed name: its name, not the bytes of the struct.
void PrintTo(const CasoFalha& c, std::ostream* os) {
    *os << c.nome;
}

class QntFalhaRegistro : public QntRegistro, public ::testing::WithParamInterface<CasoFalha> {};

// Each failure leaves the state unregistered and puts its padded text in the message. It also logs
// that text after "Ocorreu o erro - ", with the trailing blanks removed. The received parameters
// are never logged, so the failing check comes before they would be.
TEST_P(QntFalhaRegistro, DaOCodigoComSeuTextoEAEntradaDoLog) {
    const auto& c = GetParam();
    EXPECT_EQ(Registra(c.argumentos), c.codigo);
    EXPECT_EQ(Mensagem(), Preenche(c.mensagem));
    EXPECT_FALSE(estado.registrado);
    // For the "9 " case, find_last_not_of gives 0, so the entry is just "9".
    std::string entrada = "Ocorreu o erro - " + c.mensagem.substr(0, c.mensagem.find_last_not_of(' ') + 1);
    EXPECT_NE(TextoLog().find("0306/143000 " + entrada + "\r\n"), std::string::npos) << TextoLog();
    EXPECT_EQ(TextoLog().find("parametros recebidos"), std::string::npos);
}

// Starts from the default arguments and applies only the change the case needs.
Argumentos Com(std::function<void(Argumentos&)> muda) {
    Argumentos a;
    muda(a);
    return a;
}

// Pads to 69 characters and adds one blank, 70 in all. s must be at most 69 characters.
std::string Entrada(const std::string& s) {
    return s + std::string(69 - s.size(), ' ') + " ";
}

// Each case also breaks what later steps check, so the order of the checks shows.
INSTANTIATE_TEST_SUITE_P(
    Ordem, QntFalhaRegistro,
    ::testing::Values(CasoFalha{"SemUsuario", Com([](Argumentos& a) {
                                    // A null user still gives 545, even with an empty subcode and
                                    // a proxy without a port, so the user is checked first.
                                    a.usuario = nullptr;
                                    a.subCodigo = "";
                                    a.maqProxy = "px";
                                }),
                                545, Entrada("545 Codigo de usuario nao informado na DLL")},
                      CasoFalha{"UsuarioVazio", Com([](Argumentos& a) { a.usuario = ""; }), 545,
                                Entrada("545 Codigo de usuario nao informado na DLL")},
                      CasoFalha{"SemSubCodigo", Com([](Argumentos& a) {
                                    // The subcode is checked before the proxy port.
                                    a.subCodigo = "";
                                    a.maqProxy = "px";
                                }),
                                565, Entrada("565 Subcodigo de usuario nao informado")},
                      CasoFalha{"ProxySemPorta", Com([](Argumentos& a) {
                                    // Port 0 with a proxy machine gives 555 before the domain
                                    // without a user would give 546.
                                    a.maqProxy = "px";
                                    a.dominio = "CORP";
                                }),
                                555, Entrada("555 Porta do Proxy invalida")},
                      CasoFalha{"DominioSemUsuario", Com([](Argumentos& a) {
                                    // With a domain, an empty network user gives 546 before the
                                    // empty password is looked at.
                                    a.dominio = "CORP";
                                    a.usuarioRede = "";
                                    a.senhaRede = "";
                                }),
                                546, Entrada("546 Codigo de usuario de rede nao informado na DLL")},
                      CasoFalha{"DominioSemSenha", Com([](Argumentos& a) {
                                    // The missing password gives code 9 and a message of just "9
                                    // ", not text padded by Entrada.
                                    a.dominio = "CORP";
                                    a.usuarioRede = "joao";
                                    a.senhaRede = "";
                                }),
                                9, "9 "}),
    [](const auto& info) { return std::string(info.param.nome); });

// Both an empty and a null log path give 549, and neither the log nor the lock file is created.
TEST_F(QntRegistro, SemCaminhoDeLogDa549SemLog) {
    Argumentos a;
    a.log = "";
    EXPECT_EQ(Registra(a), 549);
    EXPECT_EQ(Mensagem(), Preenche(Entrada("549 Nome do arquivo de Log nao informado na DLL")));
    EXPECT_EQ(
        RegistraParametros(estado, log, 0, nullptr, "1", "1", nullptr, nullptr, nullptr, nullptr, mensagem),
        549);
    EXPECT_FALSE(Existe(pasta / "2406log.txt"));
    EXPECT_FALSE(Existe(pasta / "Qnt500.Ctrl"));
}

// A log in a folder that does not exist gives 575 with an all-blank message, and the lock is never
// tried.
TEST_F(QntRegistro, LogQueNaoAbreDa575ComMensagemEmBranco) {
    std::string caminho = pasta / "nao-existe/log.txt";
    Argumentos a;
    a.log = caminho.c_str();
    EXPECT_EQ(Registra(a), 575);
    EXPECT_EQ(Mensagem(), std::string(TamMensagem, ' '));
    EXPECT_EQ(estado.trava.situacao(), TravaInstancia::Situacao::NaoTentada);
}

// The user code keeps its first 12 characters and then two zeros: "12345678901299999" becomes
// "12345678901200", and "777" is padded with zeros to "77700000000000". The subcode is cut to 14
// characters, and "      99" is expected as fourteen zeros.
TEST_F(QntRegistro, CodigosCurtosELongosOcupam14Caracteres) {
    Argumentos a;
    a.usuario = "12345678901299999";
    a.subCodigo = "      99";
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(estado.codUsuario, "12345678901200");
    EXPECT_EQ(estado.subCodigo, std::string(14, '0'));

    a.usuario = "777";
    a.subCodigo = "12345678901234567";
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(estado.codUsuario, "77700000000000");
    EXPECT_EQ(estado.subCodigo, "12345678901234");
}

// Six blanks with port 0 count as no proxy, so the call gives 1 instead of 555.
TEST_F(QntRegistro, ProxyDeSeisBrancosComPortaZeroConectaDireto) {
    Argumentos a;
    a.maqProxy = "      ";
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(estado.portaProxy, 0);

    a.maqProxy = "proxy";
    a.porta = 3128;
    ASSERT_EQ(Registra(a), 1);
    // Without a proxy machine the registered proxy stays as it was.
    a.maqProxy = nullptr;
    a.porta = 0;
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(estado.maqProxy, "proxy");
    EXPECT_EQ(estado.portaProxy, 3128);
}

// A domain of three blanks counts as no domain, so an empty user and password are accepted.
TEST_F(QntRegistro, DominioDeTresBrancosNaoExigeUsuarioNemSenha) {
    Argumentos a;
    a.dominio = "   ";
    a.usuarioRede = "";
    a.senhaRede = "";
    EXPECT_EQ(Registra(a), 1);

    a.dominio = "CORP";
    a.usuarioRede = "joao";
    a.senhaRede = "s";
    ASSERT_EQ(Registra(a), 1);
    // A null domain keeps the earlier "CORP\joao".
    a.dominio = nullptr;
    ASSERT_EQ(Registra(a), 1);
    EXPECT_EQ(estado.domUsuarRede, "CORP\\joao");
}

// A failing call after a success leaves estado.registrado true.
TEST_F(QntRegistro, FalhaPosteriorNaoDesfazORegistro) {
    ASSERT_EQ(Registra(Argumentos{}), 1);
    Argumentos a;
    a.subCodigo = "";
    EXPECT_EQ(Registra(a), 565);
    EXPECT_TRUE(estado.registrado);
}

// The results are saved in locals, and the working directory is restored before any check on them.
// This way a failed check cannot leave the process in the temporary folder for later tests.
TEST_F(QntRegistro, CaminhoSemSeparadorGravaNaPastaCorrente) {
    char antes[4096];
    ASSERT_NE(::getcwd(antes, sizeof antes), nullptr);
    ASSERT_EQ(::chdir(pasta.caminho().c_str()), 0);
    Argumentos a;
    a.log = "nubrixel.log";
    int r = Registra(a);
    bool existe = Existe(pasta / "2406nubrixel.log");
    bool trava = Existe(pasta / "Qnt500.Ctrl");
    ASSERT_EQ(::chdir(antes), 0);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(existe);
    EXPECT_TRUE(trava);
}

// A path splits after its last '/' or '\', and the folder keeps the separator. A separator at
// position 0 does not split, and a trailing one leaves an empty name.
TEST(QntSeparaCaminhoLog, PastaComSeparadorENome) {
    struct {
        std::string caminho, pasta, nome;
    } casos[] = {
        {"/var/zub/log.txt", "/var/zub/", "log.txt"},
        {"dados\\logs\\q.log", "dados\\logs\\", "q.log"},
        {"log.txt", "", "log.txt"},
        {"/log.txt", "", "/log.txt"},
        {"a/", "a/", ""},
    };
    for (const auto& c : casos) {
        std::string pasta, nome;
        SeparaCaminhoLog(c.caminho, pasta, nome);
        EXPECT_EQ(pasta, c.pasta) << c.caminho;
        EXPECT_EQ(nome, c.nome) << c.caminho;
    }
}

// ---- the single-instance lock ----

TEST_F(QntRegistro, ArquivoDaTravaSoDoDono) {
    // Even under a umask of 022, which keeps group and other read bits, the lock file must come
    // out as 0600.
    MascaraCriacao mascara(022);
    ASSERT_EQ(Registra(Argumentos{}), 1);
    EXPECT_EQ(Permissoes(pasta / "Qnt500.Ctrl"), 0600u);
}

// A second state in the same folder is refused with CodigoCopiaExecutando. It gets the warning
// both in its message and in one box titled "Aviso!", and stays unregistered.
TEST_F(QntRegistro, SegundoEstadoNaMesmaPastaRecebe889EACaixa) {
    ASSERT_EQ(Registra(Argumentos{}), 1);
    EXPECT_TRUE(Existe(pasta / "Qnt500.Ctrl"));

    EstadoBiblioteca outro;
    EXPECT_EQ(Registra(outro, Argumentos{}), CodigoCopiaExecutando);
    EXPECT_EQ(Mensagem(),
              Preenche("J\xE1 existe uma c\xF3pia deste programa executando.Ele ser\xE1 encerrado."));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, "J\xE1 existe uma c\xF3pia deste programa executando.Ele ser\xE1 encerrado.");
    EXPECT_EQ(caixas[0].titulo, "Aviso!");
    EXPECT_FALSE(outro.registrado);
    // The lock is tried once per process: a later registration does not try again.
    EXPECT_EQ(Registra(outro, Argumentos{}), 1);
    EXPECT_EQ(caixas.size(), 1u);
}

// The lock belongs to the log folder: a second state logging elsewhere registers without a box.
TEST_F(QntRegistro, OutraPastaDeLogNaoColide) {
    ASSERT_EQ(Registra(Argumentos{}), 1);
    PastaTemporaria outraPasta;
    std::string outroLog = outraPasta / "log.txt";
    EstadoBiblioteca outro;
    Argumentos a;
    a.log = outroLog.c_str();
    EXPECT_EQ(Registra(outro, a), 1);
    EXPECT_TRUE(caixas.empty());
}

// Registering again while holding the lock leaves the file's contents as they were.
TEST_F(QntRegistro, SegundoRegistroNaoMexeNoArquivoDeTrava) {
    ASSERT_EQ(Registra(Argumentos{}), 1);
    GravaArquivo(pasta / "Qnt500.Ctrl", "marca");
    ASSERT_EQ(Registra(Argumentos{}), 1);
    EXPECT_EQ(LeArquivo(pasta / "Qnt500.Ctrl"), "marca");
}

// Leaving the block destroys primeiro and releases its lock. The next state takes the lock and
// empties the file, dropping the "antigo" written into it.
TEST_F(QntRegistro, TravaLiberadaVolta) {
    {
        EstadoBiblioteca primeiro;
        ASSERT_EQ(Registra(primeiro, Argumentos{}), 1);
        GravaArquivo(pasta / "Qnt500.Ctrl", "antigo");
    }
    // The holder is gone: the next one gets the lock and empties the file.
    EXPECT_EQ(Registra(Argumentos{}), 1);
    EXPECT_EQ(LeArquivo(pasta / "Qnt500.Ctrl"), "");
}
