#include "program/core/bd/ArquivosBanco.h"

#include "plataforma/Arquivos.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace {

QByteArray Nome(const QString& caminho) {
    return QFile::encodeName(caminho);
}

[[noreturn]] void LancaErrno(int e, const QString& caminho) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        throw Erro(erros::DiscoCheio, TextoErroPadrao(erros::DiscoCheio) + QStringLiteral(": ") + caminho);
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
        throw Erro(erros::PermissaoNegada, QStringLiteral("Permissão negada: ") + caminho);
    case ENOENT:
        LancaErro(erros::ArquivoNaoEncontrado, caminho);
    default:
        LancaErro(erros::AcessoNegado, caminho);
    }
}

// An empty file, owner-only, that SQLite then fills (SQLite would make it readable by all).
void CriaVazio(const QString& caminho) {
    const int fd = ::open(Nome(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        LancaErrno(errno, caminho);
    ::close(fd);
}

void Sincroniza(const QString& caminho) {
    const int fd = ::open(Nome(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        LancaErrno(errno, caminho);
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (r != 0)
        LancaErrno(e, caminho);
}

void SincronizaPasta(const QString& arquivo) {
    const int fd =
        ::open(Nome(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void RemoveAuxiliar(const QString& caminho) {
    for (const QString& f : {caminho, caminho + QStringLiteral("-journal")}) {
        if (QFileInfo::exists(f) && ::unlink(Nome(f).constData()) != 0)
            LancaErrno(errno, f);
    }
}

void CopiaBytes(const QString& origem, const QString& destino) {
    const int in = ::open(Nome(origem).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        LancaErrno(errno, origem);
    const int out = ::open(Nome(destino).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        LancaErrno(e, destino);
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buf, size_t(n)) != n) {
            const int e = errno;
            ::close(in);
            ::close(out);
            ::unlink(Nome(destino).constData());
            LancaErrno(e ? e : EIO, destino);
        }
    }
    ::close(in);
    const int r = ::fsync(out);
    const int e = errno;
    ::close(out);
    if (r != 0) {
        ::unlink(Nome(destino).constData());
        LancaErrno(e, destino);
    }
}

} // namespace

QString ArquivoAuxiliar() {
    return ComBarra(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao) +
           QStringLiteral("BDAuxiliar.mdb");
}

void CompactaBanco(const QString& origem, const QString& destino) {
    CriaVazio(destino);
    ConexaoAvulsa c(origem, false);
    c.executa(QStringLiteral("VACUUM INTO ?"), {QFileInfo(destino).absoluteFilePath()});
}

void ReconstroiBanco(const QString& origem, const QString& destino) {
    if (!QFileInfo::exists(origem))
        throw Erro(erros::BancoNaoEncontrado,
                   TextoErroPadrao(erros::BancoNaoEncontrado) + QStringLiteral(" ") + origem);
    CriaVazio(destino);
    ConexaoAvulsa c(destino, false);
    c.executa(QStringLiteral("ATTACH DATABASE ? AS velho"), {QFileInfo(origem).absoluteFilePath()});
    const auto esquema = c.linhas(
        QStringLiteral("SELECT type, name, sql FROM velho.sqlite_master WHERE sql IS NOT NULL AND name NOT "
                       "LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, rowid"));
    const auto versao = c.linhas(QStringLiteral("PRAGMA velho.user_version"));
    c.executa(QStringLiteral("BEGIN"));
    for (const QStringList& o : esquema) {
        // The stored statements name no database: they build in the new file, which is the
        // main one of this connection.
        c.executa(o[2]);
        if (o[0] == QLatin1String("table")) {
            QString nome = o[1];
            nome.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // The rows are read through the table itself, never through an index that may be
            // the damaged part; the indexes are built again from them.
            c.executa(
                QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM velho.\"%1\" NOT INDEXED").arg(nome));
        }
    }
    if (!versao.isEmpty())
        c.executa(QStringLiteral("PRAGMA main.user_version = %1").arg(versao.first().value(0).toLongLong()));
    c.executa(QStringLiteral("COMMIT"));
    c.executa(QStringLiteral("DETACH DATABASE velho"));
}

void VerificaBanco(const QString& caminho) {
    ConexaoAvulsa c(caminho, false, true);
    const auto r = c.linhas(QStringLiteral("PRAGMA integrity_check"));
    if (r.size() != 1 || r.first().value(0) != QLatin1String("ok")) {
        QStringList falhas;
        for (const auto& l : r)
            falhas << l.value(0);
        throw Erro(erros::BancoDanificado, TextoErroPadrao(erros::BancoDanificado) + QStringLiteral(" ") +
                                               falhas.join(QStringLiteral("; ")));
    }
}

void SubstituiArquivo(const QString& novo, const QString& destino) {
    if (QFileInfo::exists(destino))
        QFile::setPermissions(novo, QFile::permissions(destino));
    Sincroniza(novo);
    if (std::rename(Nome(novo).constData(), Nome(destino).constData()) == 0) {
        SincronizaPasta(destino);
        return;
    }
    if (errno != EXDEV)
        LancaErrno(errno, destino);
    // Another file system: a full copy beside the destination first, then the rename.
    const QString lado = destino + QStringLiteral(".novo");
    ::unlink(Nome(lado).constData());
    CopiaBytes(novo, lado);
    if (QFileInfo::exists(destino))
        QFile::setPermissions(lado, QFile::permissions(destino));
    if (std::rename(Nome(lado).constData(), Nome(destino).constData()) != 0) {
        const int e = errno;
        ::unlink(Nome(lado).constData());
        LancaErrno(e, destino);
    }
    SincronizaPasta(destino);
    ::unlink(Nome(novo).constData());
}

void ReparaBanco(const QString& caminho) {
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        LancaErro(erros::BancoNaoEncontrado, caminho);
    const TravaPresenca exclusiva = TravaPresenca::Exclusiva(caminho);
    if (!exclusiva.ativa())
        LancaErro(erros::BancoEmUso, caminho);
    const QString aux = ArquivoAuxiliar();
    RemoveAuxiliar(aux);
    try {
        ReconstroiBanco(caminho, aux);
        VerificaBanco(aux);
    } catch (...) {
        QFile::remove(aux);
        throw;
    }
    SubstituiArquivo(aux, caminho);
}

} // namespace zub
