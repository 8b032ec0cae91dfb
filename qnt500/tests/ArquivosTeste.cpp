#include "qnt500/Arquivos.h"
#include "qnt500/Relogio.h"
#include "qnt500/tests/AjudaTeste.h"
#include "testsupport/FilhoOutroUsuario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

class QntArquivos : public ::testing::Test {
protected:
    void SetUp() override {
        DefineRelogio([] { return std::time_t{1718000000}; });
        log.DefineDestino(logs.caminho(), "log.txt");
    }
    void TearDown() override { DefineRelogio({}); }

    // The entries hold folder paths of any length: read with their continuation lines joined.
    std::string TextoLog() { return EntradasLog(log.ArquivoDoMes(1718000000)); }

    PastaTemporaria pasta, logs;
    Log log;
};

// A child process that holds a file open until it is killed.
class Segurador {
public:
    explicit Segurador(const std::string& arquivo) {
        int canal[2];
        if (::pipe(canal) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            int fd = ::open(arquivo.c_str(), O_RDONLY);
            char ok = fd >= 0 ? '1' : '0';
            if (::write(canal[1], &ok, 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(canal[1]);
        char ok = '0';
        m_aberto = ::read(canal[0], &ok, 1) == 1 && ok == '1';
        ::close(canal[0]);
    }
    ~Segurador() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool aberto() const { return m_aberto; }

private:
    pid_t m_pid = -1;
    bool m_aberto = false;
};

} // namespace

TEST_F(QntArquivos, PastaGravavelPassaENaoDeixaArquivo) {
    EXPECT_EQ(TestaDiretorio(log, pasta.caminho()), 1);
    EXPECT_FALSE(Existe(pasta / "ArqTeste.txt"));
    EXPECT_EQ(TextoLog(), "");
}

TEST_F(QntArquivos, PastaInexistenteDa575SemDeixarNada) {
    std::string inexistente = pasta / "falta/";
    EXPECT_EQ(TestaDiretorio(log, inexistente), 575);
    EXPECT_FALSE(Existe(inexistente + "ArqTeste.txt"));
    EXPECT_NE(TextoLog().find("-> Diretorio " + inexistente + " sem permissao de gravacao\r\n"),
              std::string::npos);
}

// Whatever the length of the temporary folder's path, the entry is found whole.
TEST_F(QntArquivos, PastaDeCaminhoLongoNoLog) {
    const std::string longa = pasta / std::string(150, 'p') + "/";
    ASSERT_EQ(::mkdir(longa.c_str(), 0700), 0);
    const std::string inexistente = longa + "falta/";
    EXPECT_EQ(TestaDiretorio(log, inexistente), 575);
    EXPECT_NE(TextoLog().find("-> Diretorio " + inexistente + " sem permissao de gravacao\r\n"),
              std::string::npos);
    // The entry was split in the file.
    EXPECT_NE(LeArquivo(log.ArquivoDoMes(1718000000)).find("\r\n" + std::string(12, ' ')), std::string::npos);
}

// A folder its user may only read: 575, and nothing left in it. Root writes into any folder, so the
// library meets it as that user, in a child (where the other user reaches it).
TEST_F(QntArquivos, PastaSomenteLeituraDa575) {
    PastaTemporaria alcancavel(zub::teste::RaizAlcancavelPor());
    ASSERT_EQ(::chmod(alcancavel.caminho().c_str(), 0755), 0);
    const std::string protegida = alcancavel / "protegida/";
    ASSERT_EQ(::mkdir(protegida.c_str(), 0500), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(protegida.c_str(), zub::teste::OutroUsuario, zub::teste::OutroGrupo), 0);
    }
    EXPECT_EQ(zub::teste::NoFilhoComoOutroUsuario([&] { return TestaDiretorio(log, protegida); }), 575);
    EXPECT_FALSE(Existe(protegida + "ArqTeste.txt"));
}

// A write that stops short (here a file-size limit of 99 bytes, in a child process): 577, and the
// test file stays.
TEST_F(QntArquivos, GravacaoQueFalhaDa577EDeixaOArquivo) {
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{};
        ::getrlimit(RLIMIT_FSIZE, &limite);
        limite.rlim_cur = 99;
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const int r = TestaDiretorio(log, pasta.caminho());
        const bool escrito = ::write(canal[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        ::_exit(escrito ? 0 : 1);
    }
    ::close(canal[1]);
    int r = 0;
    EXPECT_EQ(::read(canal[0], &r, sizeof r), static_cast<ssize_t>(sizeof r));
    ::close(canal[0]);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(r, 577);
    EXPECT_TRUE(Existe(pasta / "ArqTeste.txt"));
    EXPECT_EQ(LeArquivo(pasta / "ArqTeste.txt"), std::string(99, 'v'));
    // The log is under the same limit: its entry names the folder as far as 99 bytes hold it
    // (the temporary folder's path may be long), a continuation line cut short left out.
    std::string texto = TextoLog();
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\r' || texto.back() == '\n'))
        texto.pop_back();
    const std::size_t p = texto.find("-> Diretorio /");
    ASSERT_NE(p, std::string::npos) << texto;
    const std::string entrada = "-> Diretorio " + pasta.caminho() + " com erro de gravacao";
    EXPECT_EQ(entrada.compare(0, texto.size() - p, texto, p), 0) << texto;
}

// The test file is never written through a link nor over anything but a test file left there: a
// link (to a file elsewhere or to a device), a hard link of a file elsewhere, a pipe or a folder in
// its place is a folder the library cannot write its test into (575), and stays as it is.
TEST_F(QntArquivos, NomeDoTesteOcupadoDa575SemEscreverNele) {
    const std::string teste = pasta / "ArqTeste.txt";
    const std::string fora = logs / "fora.txt";
    const struct {
        const char* caso;
        std::function<int()> planta;
    } casos[] = {
        {"link para um arquivo de fora", [&] { return ::symlink(fora.c_str(), teste.c_str()); }},
        {"link para um dispositivo", [&] { return ::symlink("/dev/zero", teste.c_str()); }},
        {"link quebrado", [&] { return ::symlink((logs / "nada").c_str(), teste.c_str()); }},
        {"outro nome do arquivo de fora", [&] { return ::link(fora.c_str(), teste.c_str()); }},
        {"pipe", [&] { return ::mkfifo(teste.c_str(), 0600); }},
        {"pasta", [&] { return ::mkdir(teste.c_str(), 0700); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        GravaArquivo(fora, "conteudo de fora");
        ::chmod(fora.c_str(), 0644);
        ASSERT_EQ(c.planta(), 0);
        struct stat antes {};
        ASSERT_EQ(::lstat(teste.c_str(), &antes), 0);
        EXPECT_EQ(TestaDiretorio(log, pasta.caminho()), 575);
        EXPECT_EQ(LeArquivo(fora), "conteudo de fora");
        EXPECT_EQ(Permissoes(fora), 0644u);
        EXPECT_FALSE(Existe(logs / "nada"));
        struct stat depois {};
        ASSERT_EQ(::lstat(teste.c_str(), &depois), 0) << "what stood there stays";
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_NE(TextoLog().find("-> Diretorio " + pasta.caminho() + " sem permissao de gravacao"),
                  std::string::npos);
        if (::unlink(teste.c_str()) != 0)
            ::rmdir(teste.c_str());
    }
}

TEST_F(QntArquivos, ArquivoDeTesteAntigoELongoNaoAtrapalha) {
    GravaArquivo(pasta / "ArqTeste.txt", std::string(5000, 'x'));
    EXPECT_EQ(TestaDiretorio(log, pasta.caminho()), 1);
    EXPECT_FALSE(Existe(pasta / "ArqTeste.txt"));
}

namespace {

// /dev/shm is a file system other than the one of `pasta` (on Linux, a separate one).
bool OutroSistemaDeArquivos(const std::string& pasta) {
    struct stat a {
    }, b{};
    return ::stat("/dev/shm", &b) == 0 && ::stat(pasta.c_str(), &a) == 0 && a.st_dev != b.st_dev;
}

} // namespace

TEST_F(QntArquivos, MoveArquivoRenomeia) {
    GravaArquivo(pasta / "a.tmp", "conteudo");
    EXPECT_EQ(MoveArquivo(log, pasta / "a.tmp", pasta / "b.txt"), 0);
    EXPECT_FALSE(Existe(pasta / "a.tmp"));
    EXPECT_EQ(LeArquivo(pasta / "b.txt"), "conteudo");
}

TEST_F(QntArquivos, MoveArquivoNaoSubstituiDestinoExistente) {
    GravaArquivo(pasta / "a.tmp", "novo");
    GravaArquivo(pasta / "b.txt", "antigo");
    EXPECT_NE(MoveArquivo(log, pasta / "a.tmp", pasta / "b.txt"), 0);
    EXPECT_EQ(LeArquivo(pasta / "b.txt"), "antigo");
    EXPECT_EQ(LeArquivo(pasta / "a.tmp"), "novo");
    EXPECT_NE(TextoLog().find("Nao foi possivel mover o arquivo " + pasta / "a.tmp" + " para " +
                              pasta / "b.txt" + "\r\n"),
              std::string::npos);
}

TEST_F(QntArquivos, MoveArquivoSemOrigemFalhaERegistra) {
    EXPECT_NE(MoveArquivo(log, pasta / "falta", pasta / "b.txt"), 0);
    EXPECT_NE(TextoLog().find("Nao foi possivel mover o arquivo"), std::string::npos);
}

TEST_F(QntArquivos, MoveArquivoEntreSistemasDeArquivos) {
    if (!OutroSistemaDeArquivos(pasta.caminho()))
        GTEST_SKIP() << "no second file system";
    std::string destino = "/dev/shm/qnt500-move-" + std::to_string(::getpid());
    GravaArquivo(pasta / "a.tmp", std::string(300000, 'z'));
    EXPECT_EQ(MoveArquivo(log, pasta / "a.tmp", destino), 0);
    EXPECT_FALSE(Existe(pasta / "a.tmp"));
    EXPECT_EQ(LeArquivo(destino), std::string(300000, 'z'));
    ::unlink(destino.c_str());
}

namespace {

// What a move across file systems brought to the disk, and what stood where at each sync.
struct SincronizacaoVista {
    bool pasta = false;   // a folder's entries, else a file's data
    std::string caminho;  // what the descriptor names
    std::string conteudo; // a file's data at its sync
    bool destinoExiste = false;
    bool origemExiste = false;
};
std::vector<SincronizacaoVista> g_vistas;
std::string g_origemVista, g_destinoVista;

int RegistraSincronizacao(int descritor) {
    SincronizacaoVista v;
    struct stat info {};
    if (::fstat(descritor, &info) != 0)
        return -1;
    v.pasta = S_ISDIR(info.st_mode);
    char alvo[4096] = {};
    const std::string fd = "/proc/self/fd/" + std::to_string(descritor);
    if (const ssize_t n = ::readlink(fd.c_str(), alvo, sizeof alvo - 1); n > 0)
        v.caminho.assign(alvo, static_cast<std::size_t>(n));
    if (!v.pasta) {
        std::string dados(static_cast<std::size_t>(info.st_size), '\0');
        if (::pread(descritor, dados.data(), dados.size(), 0) == static_cast<ssize_t>(dados.size()))
            v.conteudo = dados;
    }
    v.destinoExiste = Existe(g_destinoVista);
    v.origemExiste = Existe(g_origemVista);
    g_vistas.push_back(v);
    return ::fsync(descritor);
}

// Syncs that fail with EIO: the folders' (g_falhaPastas) or the files'.
bool g_falhaPastas = false;
int FalhaUmTipo(int descritor) {
    struct stat info {};
    if (::fstat(descritor, &info) == 0 && S_ISDIR(info.st_mode) != g_falhaPastas)
        return ::fsync(descritor);
    errno = EIO;
    return -1;
}

} // namespace

// A move between file systems copies: the copy's data reaches the disk before the copy takes the
// destination's name, and the destination's folder before the origin goes; a crash at any point
// leaves the whole file under one of the two names.
TEST_F(QntArquivos, MoveEntreSistemasDeArquivosSincronizaAntesDeLigarEDeApagar) {
    if (!OutroSistemaDeArquivos(pasta.caminho()))
        GTEST_SKIP() << "sem um segundo sistema de arquivos (/dev/shm) aqui";
    const std::string destinoPasta = "/dev/shm/qnt500-sinc-" + std::to_string(::getpid()) + "/";
    ASSERT_EQ(::mkdir(destinoPasta.c_str(), 0700), 0);
    const std::string conteudo(200000, 'q');
    g_origemVista = pasta / "a.tmp";
    g_destinoVista = destinoPasta + "SMHD1.035";
    GravaArquivo(g_origemVista, conteudo);
    g_vistas.clear();
    const auto anterior = DefineSincronizacao(RegistraSincronizacao);
    const int r = MoveArquivo(log, g_origemVista, g_destinoVista);
    DefineSincronizacao(anterior);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(LeArquivo(g_destinoVista), conteudo);
    EXPECT_FALSE(Existe(g_origemVista));

    // The copy's data, synced before the destination's name exists.
    const auto dados = std::find_if(g_vistas.begin(), g_vistas.end(), [&](const SincronizacaoVista& v) {
        return !v.pasta && v.conteudo == conteudo;
    });
    ASSERT_NE(dados, g_vistas.end()) << "a cópia não foi sincronizada";
    EXPECT_FALSE(dados->destinoExiste) << "sincronizada só depois de ligada ao nome de destino";
    EXPECT_EQ(dados->caminho.rfind(destinoPasta, 0), 0u) << dados->caminho;
    // The destination's folder, synced once the name exists and while the origin still stands.
    const auto pastaVista = std::find_if(dados, g_vistas.end(), [&](const SincronizacaoVista& v) {
        return v.pasta && v.caminho + "/" == destinoPasta && v.destinoExiste;
    });
    ASSERT_NE(pastaVista, g_vistas.end()) << "a pasta de destino não foi sincronizada depois da ligação";
    EXPECT_TRUE(pastaVista->origemExiste)
        << "a origem foi apagada antes de a pasta de destino ser sincronizada";
    ::unlink(g_destinoVista.c_str());
    ::rmdir(destinoPasta.c_str());
}

// A copy that cannot be brought to the disk moves nothing: the destination's name is not taken,
// the origin stays, the failure is logged.
TEST_F(QntArquivos, MoveEntreSistemasDeArquivosQueNaoSincronizaNaoMove) {
    if (!OutroSistemaDeArquivos(pasta.caminho()))
        GTEST_SKIP() << "sem um segundo sistema de arquivos (/dev/shm) aqui";
    const std::string destinoPasta = "/dev/shm/qnt500-falha-" + std::to_string(::getpid()) + "/";
    ASSERT_EQ(::mkdir(destinoPasta.c_str(), 0700), 0);
    const std::string destino = destinoPasta + "SMHD1.035";
    for (const bool falhaPasta : {false, true}) {
        SCOPED_TRACE(falhaPasta ? "a pasta não sincroniza" : "o arquivo não sincroniza");
        GravaArquivo(pasta / "a.tmp", "conteudo");
        g_falhaPastas = falhaPasta;
        const auto anterior = DefineSincronizacao(FalhaUmTipo);
        const int r = MoveArquivo(log, pasta / "a.tmp", destino);
        DefineSincronizacao(anterior);
        EXPECT_EQ(r, EIO);
        EXPECT_FALSE(Existe(destino));
        EXPECT_EQ(LeArquivo(pasta / "a.tmp"), "conteudo");
        DIR* d = ::opendir(destinoPasta.c_str());
        ASSERT_NE(d, nullptr);
        int entradas = 0;
        while (const dirent* e = ::readdir(d))
            entradas += e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.');
        ::closedir(d);
        EXPECT_EQ(entradas, 0) << "nenhum arquivo de trabalho fica no destino";
    }
    EXPECT_NE(TextoLog().find("Nao foi possivel mover o arquivo"), std::string::npos);
    ::rmdir(destinoPasta.c_str());
}

TEST_F(QntArquivos, VerifArqEmUsoLivreOcupadoEAusente) {
    GravaArquivo(pasta / "SMH12345.035", "dados");
    EXPECT_EQ(VerifArqEmUso(pasta / "SMH12345.035"), 0);
    EXPECT_EQ(VerifArqEmUso(pasta / "nao-existe"), 1);
    {
        Segurador outro(pasta / "SMH12345.035");
        ASSERT_TRUE(outro.aberto());
        EXPECT_EQ(VerifArqEmUso(pasta / "SMH12345.035"), 1);
    }
    EXPECT_EQ(VerifArqEmUso(pasta / "SMH12345.035"), 0);
}

TEST_F(QntArquivos, VerifArqEmUsoVeAberturaNesteProcesso) {
    GravaArquivo(pasta / "x.txt", "dados");
    Descritor aberto = AbreLeitura(pasta / "x.txt");
    ASSERT_TRUE(aberto.aberto());
    EXPECT_EQ(VerifArqEmUso(pasta / "x.txt"), 1);
}

TEST_F(QntArquivos, CriaArquivoEsvaziaOAntigo) {
    GravaArquivo(pasta / "saida", std::string(1000, 'a'));
    {
        Descritor f = CriaArquivo(pasta / "saida");
        ASSERT_TRUE(f.aberto());
        ASSERT_TRUE(EscreveTudo(f.fd(), "bc", 2));
        ASSERT_TRUE(f.Fecha());
    }
    EXPECT_EQ(LeArquivo(pasta / "saida"), "bc");
}
