#include "plataforma/Arquivos.h"

#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

QString PastaPrograma() {
    QString base = qEnvironmentVariable("ZUBWIN_HOME");
    if (base.isEmpty()) {
        QString dados = qEnvironmentVariable("XDG_DATA_HOME");
        if (dados.isEmpty())
            dados = QDir::homePath() + QStringLiteral("/.local/share");
        base = dados + QStringLiteral("/zubwin");
    }
    return ComBarra(QDir::cleanPath(base));
}

void GarantePastaPrograma() {
    const QString pasta = PastaPrograma();
    if (ExistePasta(pasta))
        return;
    if (!QDir().mkpath(pasta))
        LancaErro(erros::CaminhoNaoEncontrado, pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ComBarra(const QString& caminho) {
    if (caminho.isEmpty() || caminho.endsWith(QLatin1Char('/')))
        return caminho;
    return caminho + QLatin1Char('/');
}

bool ExisteArquivo(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.exists() && fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.'));
}

bool ExistePasta(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.exists() && fi.isDir();
}

QString AchaArquivo(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    if (QFileInfo(dir.filePath(nome)).isFile())
        return dir.filePath(nome);
    const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const auto& n : nomes) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    }
    return {};
}

QStringList ListaArquivos(const QString& pasta, const QString& padrao) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(padrao),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList achados;
    const auto nomes = QDir(pasta).entryList(QDir::Files, QDir::Name);
    for (const auto& n : nomes) {
        if (re.match(n).hasMatch())
            achados.append(n);
    }
    return achados;
}

QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.exists())
        LancaErro(erros::ArquivoNaoEncontrado, caminho);
    if (!f.open(QIODevice::ReadOnly))
        LancaErro(erros::AcessoNegado, caminho);
    return f.readAll();
}

namespace {
[[noreturn]] void FalhaEscrita(const QString& caminho, int err) {
    const int numero = err == ENOSPC   ? erros::DiscoCheio
                       : err == ENOENT ? erros::CaminhoNaoEncontrado
                                       : erros::AcessoNegado;
    LancaErro(numero,
              caminho + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')'));
}
} // namespace

namespace {
// A work file name made by GravaArquivoAtomico for `nome`: "." + nome + "." + 6 characters.
bool EhTemporarioDe(const QString& arquivo, const QString& nome) {
    const QString prefixo = QLatin1Char('.') + nome + QLatin1Char('.');
    if (arquivo.size() != prefixo.size() + 6 || !arquivo.startsWith(prefixo))
        return false;
    for (qsizetype i = prefixo.size(); i < arquivo.size(); ++i) {
        const QChar c = arquivo[i];
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

bool TravaEscrita(int fd, bool espera) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, espera ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}
} // namespace

int LimpaTemporariosOrfaos(const QString& pasta, const QString& nome) {
    int removidos = 0;
    const QDir dir(pasta);
    const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nomes) {
        if (!EhTemporarioDe(n, nome))
            continue;
        const QByteArray caminho = QFile::encodeName(dir.filePath(n));
        const int fd = ::open(caminho.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A living writer holds its work file locked until the rename; a dead one held nothing.
        if (TravaEscrita(fd, false) && ::unlink(caminho.constData()) == 0)
            ++removidos;
        ::close(fd);
    }
    return removidos;
}

void GravaArquivoAtomico(const QString& caminho, const QByteArray& conteudo, int modo) {
    const QFileInfo fi(caminho);
    const QByteArray destino = QFile::encodeName(fi.absoluteFilePath());
    LimpaTemporariosOrfaos(fi.absolutePath(), fi.fileName());
    const QByteArray base = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                                              QStringLiteral(".XXXXXX"));
    QByteArray modelo;
    int fd = -1;
    for (;;) {
        modelo = base;
        fd = ::mkstemp(modelo.data());
        if (fd < 0)
            FalhaEscrita(caminho, errno);
        // Held until the rename, so that another program's clean-up leaves this file alone. A
        // clean-up that came between the creation and the lock has removed it: take another.
        // Where the file system has no such locks, no clean-up can remove the file either.
        struct stat st {};
        if (!TravaEscrita(fd, true) || ::fstat(fd, &st) != 0 || st.st_nlink > 0)
            break;
        ::close(fd);
    }
    qsizetype escrito = 0;
    while (escrito < conteudo.size()) {
        const ssize_t n = ::write(fd, conteudo.constData() + escrito, size_t(conteudo.size() - escrito));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ::unlink(modelo.constData());
            FalhaEscrita(caminho, err);
        }
        escrito += n;
    }
    // The mode asked for, else that of the file being replaced, else owner-only.
    struct stat antigo {};
    mode_t final_ = 0600;
    if (modo >= 0)
        final_ = mode_t(modo) & 07777;
    else if (::stat(destino.constData(), &antigo) == 0)
        final_ = antigo.st_mode & 07777;
    if (::fsync(fd) != 0 || ::fchmod(fd, final_) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(modelo.constData());
        FalhaEscrita(caminho, err);
    }
    if (::rename(modelo.constData(), destino.constData()) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(modelo.constData());
        FalhaEscrita(caminho, err);
    }
    ::close(fd);
    // Make the rename itself durable.
    const int dfd = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void CriaPasta(const QString& caminho) {
    if (ExistePasta(caminho))
        return;
    // Owner-only whatever the umask: the program folder's working folders hold patients' files.
    if (::mkdir(QFile::encodeName(caminho).constData(), 0700) != 0 && !ExistePasta(caminho))
        LancaErro(erros::CaminhoNaoEncontrado, caminho);
}

unsigned ModoArquivoDaPasta(const QString& pasta) {
    struct stat st {};
    unsigned modo = 0600;
    if (::stat(QFile::encodeName(pasta).constData(), &st) != 0)
        return modo;
    if (st.st_mode & S_IRGRP)
        modo |= S_IRGRP;
    if ((st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP))
        modo |= S_IWGRP;
    return modo;
}

int CriaArquivoDaPasta(const QString& caminho, int flags) {
    const QFileInfo fi(caminho);
    const mode_t modo = ModoArquivoDaPasta(fi.absolutePath());
    const int fd = ::open(QFile::encodeName(fi.absoluteFilePath()).constData(),
                          flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::fchmod(fd, modo) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(fi.absoluteFilePath()).constData());
        errno = e;
        return -1;
    }
    return fd;
}

bool AbreParaGravarDaPasta(QFile& f) {
    const QFileInfo fi(f.fileName());
    const QString caminho = fi.absoluteFilePath();
    const QByteArray nome = QFile::encodeName(caminho);
    // A new file is made here with its mode from the start; the QFile then opens it by name
    // (so that it keeps its name for the caller).
    const int fd = CriaArquivoDaPasta(caminho, O_WRONLY);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        return false;
    } else {
        // A file left readable by others by an older run; another user's file of a shared
        // folder keeps the mode its owner gave it.
        struct stat st {};
        if (::stat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            (void)::chmod(nome.constData(), ModoArquivoDaPasta(fi.absolutePath()));
    }
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (f.error() == QFileDevice::ResourceError)
            errno = ENOSPC;
        else if (errno == 0)
            errno = fi.isDir() ? EISDIR : EACCES;
        return false;
    }
    return true;
}

} // namespace zub
