// A paths file put aside on a file system whose rename cannot refuse to replace (a FUSE passthrough, some
// network file systems: renameat2 with RENAME_NOREPLACE answers EINVAL or ENOSYS). The system calls
// are the program's own here: defined in the test program, they are the ones every call of the
// process reaches, and they pass each call on to the C library's unless a row has armed them for the
// put-aside names.
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/tests/AmbienteCaminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the armed calls do with a put-aside name ("gerenciador.danificado...").
struct SistemaSemRenomear {
    std::atomic<bool> armado{false};
    int erroRenomeia = EINVAL; // what renameat2 answers
    int erroLiga = 0;          // what link answers (0: the C library's link)
    // A file that comes to stand at this name just before a call claims it (a rename or a link),
    // once.
    std::string chega;
    bool chegou = false;
};

SistemaSemRenomear g_sistema;

const char* const kChegou = "chegou antes\r\n";

bool NomeDeLado(const char* nome) {
    return g_sistema.armado && nome && std::strstr(nome, "gerenciador.danificado") != nullptr;
}

void Chega(const char* destino) {
    if (g_sistema.chegou || g_sistema.chega != destino)
        return;
    g_sistema.chegou = true;
    const int fd = ::open(destino, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const ssize_t n = ::write(fd, kChegou, std::strlen(kChegou));
        (void)n;
        ::close(fd);
    }
}

template <class F> F Proxima(const char* nome) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

} // namespace

// Declared as the C library declares them.
extern "C" int renameat2(int de, const char* antigo, int para, const char* novo,
                         unsigned int flags) noexcept {
    static const auto real = Proxima<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (NomeDeLado(novo)) {
        errno = g_sistema.erroRenomeia;
        return -1;
    }
    return real(de, antigo, para, novo, flags);
}
extern "C" int rename(const char* antigo, const char* novo) noexcept {
    static const auto real = Proxima<int (*)(const char*, const char*)>("rename");
    if (NomeDeLado(novo))
        Chega(novo);
    return real(antigo, novo);
}
extern "C" int link(const char* antigo, const char* novo) noexcept {
    static const auto real = Proxima<int (*)(const char*, const char*)>("link");
    if (NomeDeLado(novo)) {
        Chega(novo);
        if (g_sistema.erroLiga != 0) {
            errno = g_sistema.erroLiga;
            return -1;
        }
    }
    return real(antigo, novo);
}

using namespace zub;

namespace {

class CaminhosSemRenomear : public AmbienteCaminhos {
protected:
    void TearDown() override {
        g_sistema.armado = false;
        AmbienteCaminhos::TearDown();
    }
};

} // namespace

// On such a file system the damaged file is put aside by a second link to it, refused when the name is
// taken, and its old name then removed: never by a rename, which would write over a file that came to
// stand at the name after it was looked at. That file stays as it came, the original goes to the next
// free name, whole (the same inode), and the file is made again. Where links are refused too, the file
// cannot be put aside: the start says why, leaves it as it is and writes nothing in its place.
TEST_F(CaminhosSemRenomear, PostoDeLadoSemSubstituirOQueChegouAoNome) {
    const QString arquivo = caminho("gerenciador.txt");
    const QString primeiro = caminho("gerenciador.danificado.txt");
    const QString segundo = caminho("gerenciador.danificado-2.txt");
    const struct {
        const char* nome;
        int erroRenomeia;
        int erroLiga;
    } casos[] = {{"EINVAL", EINVAL, 0},
                 {"ENOSYS", ENOSYS, 0},
                 {"links recusados (EPERM)", EINVAL, EPERM},
                 {"links recusados (EOPNOTSUPP)", ENOSYS, EOPNOTSUPP}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        iniciouAntes();
        const QByteArray danificado =
            leArquivo("gerenciador.txt")
                .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/srv/clinica/Zub.mdb")
                .replace("pastaSMH=SMH/", QByteArray("pastaSMH=\0\0\0/", 13));
        QFile::remove(arquivo);
        gravaArquivo("gerenciador.txt", danificado);
        struct stat plantado {};
        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &plantado), 0);
        g_sistema.erroRenomeia = c.erroRenomeia;
        g_sistema.erroLiga = c.erroLiga;
        g_sistema.chega = QFile::encodeName(primeiro).toStdString();
        g_sistema.chegou = false;
        g_sistema.armado = true;
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        g_sistema.armado = false;
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        const QString texto = dialogos().exibidas()[0].texto;
        const QString dito =
            "O arquivo " + arquivo +
            QStringLiteral(" foi danificado: ele tem 3 bytes nulos (NUL) onde estava o texto; o "
                           "primeiro na linha 7 (byte %1).")
                .arg(danificado.indexOf('\0') + 1);
        if (c.erroLiga == 0) {
            // The file that came to the first name is as it came; the original under the next one.
            EXPECT_TRUE(g_sistema.chegou);
            EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), kChegou);
            EXPECT_TRUE(texto.startsWith(dito + " Ele foi guardado como " + segundo)) << texto.toStdString();
            struct stat guardado {};
            ASSERT_EQ(::lstat(QFile::encodeName(segundo).constData(), &guardado), 0);
            EXPECT_EQ(guardado.st_ino, plantado.st_ino);
            EXPECT_EQ(guardado.st_nlink, 1u) << "o nome antigo foi removido";
            EXPECT_EQ(leArquivo("gerenciador.danificado-2.txt"), danificado);
            struct stat novo {};
            ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &novo), 0);
            EXPECT_NE(novo.st_ino, plantado.st_ino) << "feito de novo";
            EXPECT_EQ(caminhoBD, "/srv/clinica/Zub.mdb");
        } else {
            // Not put aside: told why, the file left as it is, nothing written in its place.
            EXPECT_EQ(
                texto.toStdString(),
                (dito +
                 " Ele não pode ser guardado com outro nome (o sistema de arquivos da pasta do programa não "
                 "renomeia um arquivo sem substituir o que houver no novo nome, e não deixou dar a ele um "
                 "segundo nome) nem feito de novo: mova-o para fora da pasta do programa. Até lá, os "
                 "caminhos ficam com os valores padrão (confira-os em 'Ferramentas' -> 'Opções'), nada é "
                 "gravado no lugar dele, e o contador de transmissões não pode ser lido: nenhum arquivo "
                 "será transmitido.")
                    .toStdString());
            EXPECT_EQ(leArquivo("gerenciador.txt"), danificado);
            struct stat agora {};
            ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &agora), 0);
            EXPECT_EQ(agora.st_ino, plantado.st_ino);
            EXPECT_EQ(agora.st_nlink, 1u);
            EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), kChegou) << "nada escrito sobre o que chegou";
            EXPECT_FALSE(QFileInfo::exists(segundo));
            EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
            EXPECT_THROW(EscreveGerenciador(), Erro);
            EXPECT_EQ(leArquivo("gerenciador.txt"), danificado);
        }
    }
}
