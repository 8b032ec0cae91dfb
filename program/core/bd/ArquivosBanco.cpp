/*
 * Whole-file work on SQLite database files through POSIX calls: copying, flushing, making work
 * files, sweeping leftovers and swapping a checked copy into place. RefazNoLugar ties these
 * together. Under the exclusive TravaPresenca it sweeps orphans, makes a fresh work file, lets
 * CompactaBanco or ReconstroiBanco fill it, and runs VerificaBanco. SubstituiArquivo then renames
 * the work file over the original. Any exception on that path removes the work file and its
 * journal before it is rethrown, and errno values from failed system calls become the program's
 * error numbers through LancaErrno.
 */
#include "program/core/bd/ArquivosBanco.h"

#include "plataforma/Arquivos.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/bd/BancoDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace {

// The path in the 8-bit encoding Qt uses for file names, which is what the POSIX calls below take.
QByteArray Nome(const QString& caminho) {
    return QFile::encodeName(caminho);
}

// Sorts an errno into one error kind: no space or quota means disk full; access, busy, text-busy
// or read-only means permission denied; a missing file means not found; anything else means access
// denied. Callers save errno before any close, so the code mapped here is the one from the failing
// call.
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

// An empty file with the data folder's permissions, that SQLite then fills (SQLite would
// make it readable by all). An existing empty file (a work file) is taken as it is.
void CriaVazio(const QString& caminho) {
    // Only a regular file of zero bytes is taken as it is, such as the work file
    // CriaArquivoAuxiliar has just made.
    const QFileInfo fi(caminho);
    if (fi.exists() && fi.isFile() && fi.size() == 0)
        return;
    const int fd = CriaArquivoDaPasta(caminho, O_WRONLY);
    if (fd < 0)
        LancaErrno(errno, caminho);
    ::close(fd);
}

// Flushes the file's data through a read-only descriptor. The fsync errno is saved before close,
// so the error raised is the flush's own.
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

// Flushes the folder so that a rename into it reaches the disk. A folder that cannot be opened, or
// a flush that fails, is ignored.
void SincronizaPasta(const QString& arquivo) {
    const int fd =
        ::open(Nome(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the work file and the rollback journal SQLite may leave beside it. Names that do not
// exist are passed over.
void RemoveAuxiliar(const QString& caminho) {
    for (const QString& f : {caminho, caminho + QStringLiteral("-journal")})
        ::unlink(Nome(f).constData());
}

} // namespace

// Copies a whole file; the copy has the data folder's permissions until the caller sets
// others. A read or write interrupted by a signal is repeated and a short write goes on from
// where it stopped (network mounts do both).
void CopiaBytes(const QString& origem, const QString& destino) {
    // The open is repeated while it is interrupted by a signal.
    int in;
    do
        in = ::open(Nome(origem).constData(), O_RDONLY | O_CLOEXEC);
    while (in < 0 && errno == EINTR);
    if (in < 0)
        LancaErrno(errno, origem);
    ::unlink(Nome(destino).constData());
    // The destination was unlinked just before, so CriaArquivoDaPasta makes a new file rather than
    // reusing an old one.
    const int out = CriaArquivoDaPasta(destino, O_WRONLY);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        LancaErrno(e, destino);
    }
    // Closes both descriptors, removes the partial copy and raises. An errno of 0 is reported as
    // EIO so that the raised error always has a cause.
    auto falha = [&](int e) {
        ::close(in);
        ::close(out);
        ::unlink(Nome(destino).constData());
        LancaErrno(e ? e : EIO, destino);
    };
    // A 64 KiB buffer on the stack; each block read is written out in full before the next read.
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        // A read of zero bytes is the end of the file.
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            falha(errno);
        }
        ssize_t feito = 0;
        // A short write goes on from where it stopped: a 65536-byte block written as 40000 and
        // then 25536 moves feito from 0 to 40000 to 65536.
        while (feito < n) {
            const ssize_t w = ::write(out, buf + feito, size_t(n - feito));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                falha(errno);
            }
            // A write that reports zero bytes would loop forever, so it is raised as EIO.
            if (w == 0)
                falha(EIO);
            feito += w;
        }
    }
    ::close(in);
    // The copy is flushed before success is reported. A failed flush removes the copy, since its
    // content on disk is unknown.
    const int r = ::fsync(out);
    const int e = errno;
    ::close(out);
    if (r != 0) {
        ::unlink(Nome(destino).constData());
        LancaErrno(e, destino);
    }
}

namespace {
// LimpaAuxiliaresOrfaos recognises leftovers by these two suffixes, so changing them leaves older
// leftovers unswept.
const QString kAuxiliar = QStringLiteral(".BDAuxiliar-");
const QString kNovo = QStringLiteral(".novo");
} // namespace

QString CriaArquivoAuxiliar(const QString& caminhoBanco) {
    const QFileInfo fi(caminhoBanco);
    const QString base = fi.absoluteFilePath() + kAuxiliar;
    // 62 letters and digits; sizeof counts the terminating zero, hence the minus one passed to
    // bounded.
    static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Up to 100 random names are tried. Only EEXIST moves on to another name; any other failure is
    // raised at once.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QString nome = base;
        for (int i = 0; i < 6; ++i)
            nome += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))]);
        const int fd = CriaArquivoDaPasta(nome, O_WRONLY);
        if (fd >= 0) {
            ::close(fd);
            return nome;
        }
        if (errno != EEXIST)
            LancaErrno(errno, nome);
    }
    // After 100 names that all existed, the error is raised as EEXIST on the base name.
    LancaErrno(EEXIST, base);
}

int LimpaAuxiliaresOrfaos(const QString& caminhoBanco) {
    const QFileInfo fi(caminhoBanco);
    const QString nome = fi.fileName();
    int removidos = 0;
    const QDir pasta = fi.absoluteDir();
    for (const QString& n : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QString resto = n;
        // A journal SQLite left beside a work file is the same name plus "-journal"; the suffix is
        // cut so that both names go through the same tests.
        if (resto.endsWith(QLatin1String("-journal")))
            resto.chop(8);
        bool nosso = resto == nome + kNovo;
        // A work-file name must be exactly the database name, the marker and six ASCII letters or
        // digits. For db.sqlite, "db.sqlite.BDAuxiliar-a1B2c3" matches; a name with five
        // characters, or with an underscore, does not.
        if (!nosso && resto.size() == nome.size() + kAuxiliar.size() + 6 &&
            resto.startsWith(nome + kAuxiliar)) {
            nosso = true;
            for (qsizetype i = nome.size() + kAuxiliar.size(); i < resto.size(); ++i)
                nosso = nosso && resto[i].unicode() < 128 && resto[i].isLetterOrNumber();
        }
        // Only files actually deleted are counted; a file that cannot be removed is skipped
        // without an error.
        if (nosso && ::unlink(Nome(pasta.filePath(n)).constData()) == 0)
            ++removidos;
    }
    return removidos;
}

namespace {
// A new checked copy of `caminho` made by `constroi` into a work file beside it, put in its
// place, all under the database's exclusive lock.
void RefazNoLugar(const QString& caminho, void (*constroi)(const QString&, const QString&),
                  const std::function<void()>& verificado) {
    // Refused before any lock is taken when the path is empty or is not a regular file.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        LancaErro(erros::BancoNaoEncontrado, caminho);
    // The exclusive lock object lives until the function returns, so it covers the sweep, the
    // build, the check and the replacement.
    const TravaPresenca exclusiva = TravaPresenca::Exclusiva(caminho);
    if (!exclusiva.ativa())
        LancaErro(erros::BancoEmUso, caminho);
    // Leftovers are swept only while the exclusive lock is held, so another program's running
    // compaction of this database is never touched.
    LimpaAuxiliaresOrfaos(caminho);
    const QString aux = CriaArquivoAuxiliar(caminho);
    try {
        constroi(caminho, aux);
        // The copy is checked before it can replace the original. A damaged copy raises, and the
        // original stays where it is.
        VerificaBanco(aux);
        if (verificado)
            verificado();
        SubstituiArquivo(aux, caminho);
    } catch (...) {
        RemoveAuxiliar(aux);
        throw;
    }
}
} // namespace

void CompactaNoLugar(const QString& caminho, const std::function<void()>& verificado) {
    RefazNoLugar(caminho, CompactaBanco, verificado);
}

void CompactaBanco(const QString& origem, const QString& destino) {
    // VACUUM INTO needs a missing or empty target; CriaVazio supplies one with the folder's
    // permissions.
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
    // Leaves out the internal sqlite_ objects, whose underscore is escaped so that it matches
    // literally, and objects with no SQL. Tables come first, then indexes, then the rest such as
    // views, so that each object finds what it depends on. Within each kind, objects keep the old
    // file's rowid order.
    const auto esquema = c.linhas(
        QStringLiteral("SELECT type, name, sql FROM velho.sqlite_master WHERE sql IS NOT NULL AND name NOT "
                       "LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, rowid"));
    const auto versao = c.linhas(QStringLiteral("PRAGMA velho.user_version"));
    // Every object and row goes in one transaction: a table that cannot be read fails the whole
    // rebuild, and the caller discards the work file.
    c.executa(QStringLiteral("BEGIN"));
    for (const QStringList& o : esquema) {
        // The stored statements name no database: they build in the new file, which is the
        // main one of this connection.
        c.executa(o[2]);
        if (o[0] == QLatin1String("table")) {
            QString nome = o[1];
            // Double quotes are doubled as in an SQL identifier: a table named a"b is written
            // "a""b".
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
    // A sound file answers with a single row saying "ok". Otherwise every row describes a problem,
    // and all of them are joined with "; " into the error.
    if (r.size() != 1 || r.first().value(0) != QLatin1String("ok")) {
        QStringList falhas;
        for (const auto& l : r)
            falhas << l.value(0);
        throw Erro(erros::BancoDanificado, TextoErroPadrao(erros::BancoDanificado) + QStringLiteral(" ") +
                                               falhas.join(QStringLiteral("; ")));
    }
}

void SubstituiArquivo(const QString& novo, const QString& destino) {
    // The new file takes the destination's permissions, so a replacement does not change who can
    // read the database.
    if (QFileInfo::exists(destino))
        QFile::setPermissions(novo, QFile::permissions(destino));
    // Flushed before the rename, so the name never points at data that is not yet on disk.
    Sincroniza(novo);
    // Within one file system, rename replaces destino in one step.
    if (std::rename(Nome(novo).constData(), Nome(destino).constData()) == 0) {
        SincronizaPasta(destino);
        return;
    }
    // Only EXDEV, a different file system, goes on to the copy; any other failure raises.
    if (errno != EXDEV)
        LancaErrno(errno, destino);
    // Another file system: a full copy beside the destination first, then the rename.
    const QString lado = destino + kNovo;
    // CopiaBytes flushes the side copy and removes it if the copy fails.
    CopiaBytes(novo, lado);
    if (QFileInfo::exists(destino))
        QFile::setPermissions(lado, QFile::permissions(destino));
    // On failure the side copy is removed; novo is left for the caller's cleanup.
    if (std::rename(Nome(lado).constData(), Nome(destino).constData()) != 0) {
        const int e = errno;
        ::unlink(Nome(lado).constData());
        LancaErrno(e, destino);
    }
    // The folder is flushed to keep the rename, and only after that is novo removed.
    SincronizaPasta(destino);
    ::unlink(Nome(novo).constData());
}

void ReparaBanco(const QString& caminho) {
    // No verificado callback here: the rebuilt copy goes into place right after its check.
    RefazNoLugar(caminho, ReconstroiBanco, {});
}

} // namespace zub
