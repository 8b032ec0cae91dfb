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

void GravaArquivoAtomico(const QString& caminho, const QByteArray& conteudo) {
    const QFileInfo fi(caminho);
    const QByteArray destino = QFile::encodeName(fi.absoluteFilePath());
    QByteArray modelo = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                                          QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        FalhaEscrita(caminho, errno);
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
    // Keep the permissions of the file being replaced.
    struct stat antigo {};
    const mode_t modo = ::stat(destino.constData(), &antigo) == 0 ? (antigo.st_mode & 07777) : 0644;
    if (::fsync(fd) != 0 || ::fchmod(fd, modo) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(modelo.constData());
        FalhaEscrita(caminho, err);
    }
    ::close(fd);
    if (::rename(modelo.constData(), destino.constData()) != 0) {
        const int err = errno;
        ::unlink(modelo.constData());
        FalhaEscrita(caminho, err);
    }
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
    if (!QDir().mkdir(caminho))
        LancaErro(erros::CaminhoNaoEncontrado, caminho);
}

} // namespace zub
