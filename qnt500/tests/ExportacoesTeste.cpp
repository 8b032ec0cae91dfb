// The library as the program sees it: only qnt500.h and the shared library.
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace qnt500::teste;

namespace {

// Pads s with blanks to the library's fixed message width so whole buffers can be compared; s must
// not be longer than QNT500_TAM_MENSAGEM, or the size_t subtraction wraps.
std::string Preenche(const std::string& s) {
    return s + std::string(QNT500_TAM_MENSAGEM - s.size(), ' ');
}

// The helper process: registers with a log path and prints what it got. With `segura` it
// keeps its lock until destroyed (its standard input closes).
class Auxiliar {
public:
    // Starts QNT500_AUX with two pipes: the parent reads the helper's standard output through
    // m_saida and keeps its standard input open through m_entrada. If a pipe cannot be made, pid
    // and both descriptors stay -1, and Resultado then returns an empty string.
    Auxiliar(const std::string& caminhoLog, bool segura = false) {
        int saida[2], entrada[2];
        if (::pipe(saida) != 0 || ::pipe(entrada) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        // In the child, the write end of the first pipe becomes descriptor 1 and the read end of
        // the second becomes descriptor 0; the child's copies of the parent's ends are closed.
        posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
        posix_spawn_file_actions_addclose(&acoes, saida[0]);
        posix_spawn_file_actions_addclose(&acoes, entrada[1]);
        std::string programa = QNT500_AUX;
        std::string espera = "--espera";
        // When segura is false, the third slot is already the terminating null, so the helper gets
        // only the log path.
        std::vector<char*> argv = {programa.data(), const_cast<char*>(caminhoLog.c_str()),
                                   segura ? espera.data() : nullptr, nullptr};
        int r = posix_spawn(&m_pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
        // The parent then closes its copies of the child's ends. Without this, reading m_saida
        // would never see end of file, and closing m_entrada would never end the helper's input.
        posix_spawn_file_actions_destroy(&acoes);
        ::close(saida[1]);
        ::close(entrada[0]);
        m_saida = saida[0];
        m_entrada = entrada[1];
        // A failed spawn leaves no process to wait for, and the read end reports end of file at
        // once because no write end stays open.
        if (r != 0)
            m_pid = -1;
    }
    ~Auxiliar() { Termina(); }

    // The helper's output up to its result line.
    std::string Resultado() {
        std::string texto;
        char c;
        // Reads one byte at a time so nothing past the result line is consumed. back() is reached
        // only once the marker is found, so the string is never empty there. End of file or a read
        // error returns what was read, so a test fails instead of hanging.
        while (texto.find("RESULTADO|") == std::string::npos || texto.back() != '\n') {
            if (::read(m_saida, &c, 1) != 1)
                break;
            texto += c;
        }
        return texto;
    }

    // The input is closed before waiting because a segura helper holds its lock until then, so
    // waiting first would block forever. All fields return to -1, so the destructor's call after
    // an explicit Termina does nothing.
    void Termina() {
        if (m_entrada >= 0)
            ::close(m_entrada);
        if (m_saida >= 0)
            ::close(m_saida);
        m_entrada = m_saida = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_saida = -1;
    int m_entrada = -1;
};

std::string RodaAuxiliar(const std::string& caminhoLog) {
    Auxiliar auxiliar(caminhoLog);
    return auxiliar.Resultado();
}

// Registers with fixed test identifiers and the given log path, and returns the library's code.
int Registra(const std::string& caminhoLog, char* mensagem) {
    return RegistraParametros(0, caminhoLog.c_str(), "123456789012", "12345678901200", nullptr, nullptr,
                              nullptr, nullptr, mensagem);
}

} // namespace

TEST(QntExportacoes, SoAInterfaceCEVisivel) {
    // dlopen(nullptr) gives a handle on the program and the libraries it loaded, so dlsym finds
    // anything the shared library exports.
    void* eu = ::dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(eu, nullptr);
    // Each C entry point must resolve by its plain name, and the mangled C++ name checked after
    // the loop must not.
    for (const char* nome :
         {"RegistraParametros", "NubrixelDLL", "VerifArqEmUso", "AcertaParms", "UsuarRede", "ProcZip",
          "Qnt500DefineConfiguracao", "Qnt500UltimoErro", "Qnt500DefineCaixaMensagem",
          "Qnt500DefineProgresso", "EnvRecDadosCli", "EnvRecDadosCliAplic", "Qnt500DefineEncerramento",
          "Qnt500DefineRelogio", "Qnt500DefinePausa", "Qnt500DefineEspera"})
        EXPECT_NE(::dlsym(eu, nome), nullptr) << nome;
    // Internal units stay hidden.
    EXPECT_EQ(::dlsym(eu, "_ZN6qnt5008LogBibliotecaEv"), nullptr);
    ::dlclose(eu);
}

// The hooks for tests are exported (the program's tests reach them in the library the program
// loads) but declared only in their own header: what a program that calls the library includes
// names none of them.
TEST(QntExportacoes, GanchosDeTesteForaDaInterface) {
    const auto le = [](const char* caminho) {
        std::ifstream f(caminho);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string interface = le(QNT500_INTERFACE);
    const std::string ganchos = le(QNT500_GANCHOS);
    ASSERT_NE(interface.find("RegistraParametros("), std::string::npos) << QNT500_INTERFACE;
    // Captures the name in declarations such as QNT500_API int Nome(. Only a one-word return type
    // matches, so a hook returning a pointer would be missed.
    const std::regex declaracao(R"(QNT500_API\s+\w+\s+(\w+)\s*\()");
    std::vector<std::string> nomes;
    for (std::sregex_iterator i(ganchos.begin(), ganchos.end(), declaracao), fim; i != fim; ++i)
        nomes.push_back((*i)[1]);
    // Guards the regex itself: if it matched nothing, the loop below would check nothing and still
    // pass.
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), "Qnt500DefineEspera"), nomes.end()) << ganchos;
    void* eu = ::dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(eu, nullptr);
    for (const std::string& nome : nomes) {
        // This is a plain substring search, so the name may not appear anywhere in the public
        // header, even inside a comment.
        EXPECT_EQ(interface.find(nome), std::string::npos) << nome;
        EXPECT_NE(::dlsym(eu, nome.c_str()), nullptr) << nome;
    }
    ::dlclose(eu);
}

TEST(QntExportacoes, RegistraParametrosPreencheAMensagem) {
    PastaTemporaria pasta;
    // Two '#' bytes past the message width show that exactly QNT500_TAM_MENSAGEM bytes are
    // written, with no terminator.
    char mensagem[QNT500_TAM_MENSAGEM + 2];
    std::memset(mensagem, '#', sizeof mensagem);
    EXPECT_EQ(RegistraParametros(0, "", "1", "1", nullptr, nullptr, nullptr, nullptr, mensagem), 549);
    EXPECT_EQ(std::string(mensagem, QNT500_TAM_MENSAGEM),
              Preenche("549 Nome do arquivo de Log nao informado na DLL" + std::string(23, ' ')));
    EXPECT_EQ(std::string(mensagem + QNT500_TAM_MENSAGEM, 2), "##");

    EXPECT_EQ(Registra(pasta / "log.txt", mensagem), 1);
    EXPECT_EQ(std::string(mensagem, QNT500_TAM_MENSAGEM), Preenche("Parametros registrados OK"));
    // A null message buffer is not written to.
    EXPECT_EQ(Registra(pasta / "log.txt", nullptr), 1);
}

// The program hands the library its clock: the log of a registration goes to the file of the
// month of that clock, and NULL gives the system's clock back.
TEST(QntExportacoes, RelogioDoPrograma) {
    PastaTemporaria pasta;
    struct Relogio {
        // The callback returns milliseconds since the epoch, and leituras counts how often the
        // library asks.
        std::int64_t ms;
        int leituras = 0;
    } relogio{1718442487000}; // 15/06/2024 09:08:07 UTC
    Qnt500DefineRelogio(
        [](void* c) {
            auto* r = static_cast<Relogio*>(c);
            ++r->leituras;
            return r->ms;
        },
        &relogio);
    // The log file gets the clock's two-digit year and month in front of log.txt, so the file
    // checked below proves the program's clock was used.
    EXPECT_EQ(Registra(pasta / "log.txt", nullptr), 1);
    Qnt500DefineRelogio(nullptr, nullptr);
    EXPECT_GT(relogio.leituras, 0);
    EXPECT_TRUE(Existe(pasta / "2406log.txt"));

    // After the reset the count must not grow, which shows the library no longer holds the
    // callback.
    const int leituras = relogio.leituras;
    EXPECT_EQ(Registra(pasta / "log.txt", nullptr), 1);
    EXPECT_EQ(relogio.leituras, leituras) << "o relógio do programa não é mais lido";
}

TEST(QntExportacoes, SegundoProcessoNaMesmaPastaRecebe889) {
    PastaTemporaria pasta, outra;
    Auxiliar primeiro(pasta / "nubrixel.log", true);
    ASSERT_EQ(primeiro.Resultado(), "RESULTADO|1|" + Preenche("Parametros registrados OK") + "\n");

    // A second process in the same folder gets 889 despite a different log name, so the conflict
    // is per folder. Its CAIXA line is the message box shown before the result.
    std::string saida = RodaAuxiliar(pasta / "outro.log");
    EXPECT_EQ(saida,
              "CAIXA|Aviso!|J\xE1 existe uma c\xF3pia deste programa executando.Ele ser\xE1 encerrado.\n"
              "RESULTADO|889|" +
                  Preenche("J\xE1 existe uma c\xF3pia deste programa executando.Ele ser\xE1 encerrado.") +
                  "\n");

    std::string livre = RodaAuxiliar(outra / "nubrixel.log");
    EXPECT_EQ(livre, "RESULTADO|1|" + Preenche("Parametros registrados OK") + "\n");

    // Once the first process has ended, the folder is free again.
    primeiro.Termina();
    EXPECT_EQ(RodaAuxiliar(pasta / "outro.log"),
              "RESULTADO|1|" + Preenche("Parametros registrados OK") + "\n");
}

TEST(QntExportacoes, ProcZipIdaEVolta) {
    PastaTemporaria pasta;
    GravaArquivo(pasta / "SMH12345.055", "linha um\r\nlinha dois\r\n");
    std::vector<unsigned char> memoria(1000);
    unsigned char resumo[20];
    int32_t tam = static_cast<int32_t>(memoria.size());
    // Mode 'C' compresses the file into memoria. tam goes in as the buffer's capacity and comes
    // back as the bytes used, and resumo gets 20 bytes.
    ASSERT_EQ(ProcZip(&tam, 'C', "L", (pasta / "SMH12345.055").c_str(), (pasta / "x.ccc").c_str(),
                      memoria.data(), resumo),
              0);
    ASSERT_GT(tam, 0);
    unsigned char resumo2[20];
    // Mode 'D' writes those tam bytes back out to x.tmp, and both content and summaries must
    // match.
    ASSERT_EQ(ProcZip(&tam, 'D', "L", "", (pasta / "x.tmp").c_str(), memoria.data(), resumo2), 0);
    EXPECT_EQ(LeArquivo(pasta / "x.tmp"), "linha um\r\nlinha dois\r\n");
    EXPECT_EQ(Hex(resumo, 20), Hex(resumo2, 20));
    // An unknown mode gives 584, and a null size pointer gives 581.
    EXPECT_EQ(ProcZip(&tam, 'Q', "L", "", "", memoria.data(), resumo), 584);
    EXPECT_EQ(ProcZip(nullptr, 'C', "L", "", "", memoria.data(), resumo), 581);
}

TEST(QntExportacoes, SenhasComConfiguracaoDoPrograma) {
    PastaTemporaria pasta;
    GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste());
    ASSERT_EQ(Qnt500DefineConfiguracao((pasta / "qnt500.conf").c_str()), 1);
    char saida[17];
    // AcertaParms writes 16 characters plus a terminator, which is why saida has 17 bytes.
    ASSERT_EQ(AcertaParms("12345678", saida), 1);
    EXPECT_EQ(std::strlen(saida), 16u);

    char hex[33] = {}, volta[16];
    // Mode 0 turns the text into hex in a zeroed 33-byte buffer. Mode 1 gives back 16 blank-padded
    // bytes with no terminator, which is why volta is compared by length.
    ASSERT_EQ(UsuarRede(0, "segredo", hex), 1);
    ASSERT_EQ(UsuarRede(1, hex, volta), 1);
    EXPECT_EQ(std::string(volta, 16), "segredo         ");
}

TEST(QntExportacoes, SemConfiguracaoDa590EExplicaPorque) {
    PastaTemporaria pasta;
    ::unsetenv("QNT500_CONFIG");
    // With no path and no QNT500_CONFIG there is no configuration, so this call and calls that
    // need it return 590.
    EXPECT_EQ(Qnt500DefineConfiguracao(nullptr), 590);
    char saida[17] = "intacto";
    EXPECT_EQ(AcertaParms("12345678", saida), 590);
    char texto[300];
    int n = Qnt500UltimoErro(texto, sizeof texto);
    EXPECT_GT(n, 0);
    EXPECT_NE(std::string(texto).find("QNT500_CONFIG"), std::string::npos) << texto;

    // setenv and unsetenv change the whole process's environment, so the variable is cleared again
    // at the end for the tests that follow.
    GravaArquivo(pasta / "parcial.conf", "servidor.porta=1\n");
    ::setenv("QNT500_CONFIG", (pasta / "parcial.conf").c_str(), 1);
    // A file with only some keys still loads (1), but the call needing the missing key fails with
    // 590 and names that key.
    EXPECT_EQ(Qnt500DefineConfiguracao(nullptr), 1);
    EXPECT_EQ(UsuarRede(0, "x", saida), 590);
    Qnt500UltimoErro(texto, sizeof texto);
    EXPECT_NE(std::string(texto).find("rede.chave"), std::string::npos) << texto;
    // A short buffer gets a cut, terminated text and the full length.
    char curto[8];
    // The full length is returned whatever the buffer size; a cut text gets size-1 characters and
    // a terminator.
    EXPECT_EQ(Qnt500UltimoErro(curto, sizeof curto), static_cast<int>(std::strlen(texto)));
    EXPECT_EQ(std::strlen(curto), 7u);
    ::unsetenv("QNT500_CONFIG");
}

TEST(QntExportacoes, VerifArqEmUso) {
    PastaTemporaria pasta;
    GravaArquivo(pasta / "livre", "x");
    // An existing file nothing holds gives 0; a missing file or a null path gives 1.
    EXPECT_EQ(VerifArqEmUso((pasta / "livre").c_str()), 0);
    EXPECT_EQ(VerifArqEmUso((pasta / "falta").c_str()), 1);
    EXPECT_EQ(VerifArqEmUso(nullptr), 1);
}
