/*
 * Resolves and creates the program folder, reads files with checks on what stands at the path,
 * looks up names without regard to case, and rewrites files atomically. Each system failure
 * (errno) becomes an Erro, ErroDeArquivo or PastaProgramaRecusada whose text names the path and
 * the cause. Atomic writes go through EscritaAtomica: the constructor clears dead work files and
 * creates a locked ".<name>.XXXXXX" beside the target, escreve appends to it, and confirma flushes
 * it, renames it over the target and syncs the folder; abandona or the destructor removes the work
 * file instead. Locks are open-file-description locks taken by TravaEscrita, which is how
 * LimpaObrasMortas tells a living writer's work file from a dead one's. File and folder syncs go
 * through a replaceable fsync pointer, and SincronizaSistemaDe goes through a replaceable syncfs
 * one.
 */
#include "plataforma/Arquivos.h"

#include "comum/LeituraConfiguracao.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

// Example: with ZUBWIN_HOME and XDG_DATA_HOME unset and the home at /home/u, the result is
// /home/u/.local/share/zubwin/. cleanPath drops a doubled or trailing slash, and ComBarra then
// adds exactly one.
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

// Only the errno values listed get fixed Portuguese text. ENOSPC and EDQUOT share one text, as do
// EACCES and EPERM, and EMFILE and ENFILE. Any other value falls to the default and is told by its
// number.
QString TextoCausa(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho que o disco aceita");
    case EROFS:
        return QStringLiteral("o disco é somente de leitura");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão de gravação");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    case ENOTDIR:
        return QStringLiteral("um arquivo, ou um atalho, ocupa o lugar de uma pasta");
    case EEXIST:
        return QStringLiteral("já existe um item com esse nome");
    case ELOOP:
        return QStringLiteral("um link simbólico no caminho não pode ser seguido");
    case ENOENT:
        return QStringLiteral("o caminho não existe");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case EISDIR:
        return QStringLiteral("é uma pasta");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case ENOLCK:
        return QStringLiteral("o disco não aceita travas de arquivo");
    default:
        return QStringLiteral("erro %1 do sistema").arg(err);
    }
}

namespace {

// The cause of a failure (errno `err`) as told after a path: " (<text of the cause>)".
QString Causa(int err) {
    // strerror gives the C library's text in the process locale, hence fromLocal8Bit;
    // CausaPastaPrograma below uses TextoCausa instead.
    return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')');
}
// The same, of the program folder: in the program's words.
QString CausaPastaPrograma(int err) {
    return QStringLiteral(" (") + TextoCausa(err) + QLatin1Char(')');
}

// EROFS counts with the permission errors because a read-only disk refuses the write in the same
// way, and it is told as a place that cannot be written.
bool SemPermissao(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// A folder that cannot be made because its place `onde` cannot be written (no permission, a
// read-only disk), for the cause `causa` (" (...)").
QString TextoSemPermissao(const QString& pasta, const QString& onde, const QString& causa) {
    return QStringLiteral("A pasta ") + pasta +
           QStringLiteral(" não pode ser criada: não é possível gravar em ") + onde + causa +
           QLatin1Char('.');
}

// The error of a folder that could not be made, by the cause (errno `err` of the level that
// failed, `onde`): a place that cannot be written is said so, a full disk is 61, anything else
// (a missing parent, a file in the way) 76.
[[noreturn]] void FalhaCriacaoPasta(const QString& pasta, const QString& onde, int err) {
    // Permission causes become AcessoNegado naming the parent. Only ENOSPC becomes DiscoCheio
    // here. Every other errno, EEXIST and ENOTDIR included, becomes CaminhoNaoEncontrado.
    if (SemPermissao(err))
        throw Erro(erros::AcessoNegado, TextoSemPermissao(pasta, onde, Causa(err)));
    LancaErro(err == ENOSPC ? erros::DiscoCheio : erros::CaminhoNaoEncontrado, pasta + Causa(err));
}

// Appended to every refusal of the program folder, since the user gets past these failures only by
// naming another folder.
const QString ConselhoPastaPrograma =
    QStringLiteral(" Indique em ZUBWIN_HOME uma pasta em que se possa gravar.");

// The program folder `pasta` not made: its level `nivel` failed to be made in `acima` (errno
// `err`). Always with the place, the cause and how to name another folder.
[[noreturn]] void RecusaPastaPrograma(const QString& pasta, const QString& acima, const QString& nivel,
                                      int err) {
    if (SemPermissao(err))
        throw PastaProgramaRecusada(erros::AcessoNegado,
                                    TextoSemPermissao(pasta, acima, CausaPastaPrograma(err)) +
                                        ConselhoPastaPrograma);
    // EEXIST or ENOTDIR at a level means something other than a folder holds that name, so the
    // text names the level. Any other cause names the place the level was to be made in.
    const QString porque = err == EEXIST || err == ENOTDIR
                               ? nivel + QStringLiteral(" não é uma pasta")
                               : QStringLiteral("não é possível criá-la em ") + acima;
    throw PastaProgramaRecusada(err == ENOSPC ? erros::DiscoCheio : erros::CaminhoNaoEncontrado,
                                QStringLiteral("A pasta ") + pasta +
                                    QStringLiteral(" não pode ser criada: ") + porque +
                                    CausaPastaPrograma(err) + QLatin1Char('.') + ConselhoPastaPrograma);
}

} // namespace

// ENOSPC and EDQUOT both become DiscoCheio; everything else becomes AcessoNegado. With `arquivo`
// empty only the folder is named, and the folder always gets a trailing slash through ComBarra.
void RecusaGravacaoPastaPrograma(const QString& pasta, int err, const QString& arquivo) {
    const QString oQue = arquivo.isEmpty() ? QStringLiteral("Não é possível gravar na pasta do programa ")
                                           : QStringLiteral("Não é possível gravar o arquivo ") + arquivo +
                                                 QStringLiteral(" na pasta do programa ");
    throw PastaProgramaRecusada(err == ENOSPC || err == EDQUOT ? erros::DiscoCheio : erros::AcessoNegado,
                                oQue + ComBarra(pasta) + CausaPastaPrograma(err) + QLatin1Char('.') +
                                    ConselhoPastaPrograma);
}

void RecusaNaoArquivoPastaPrograma(const QString& pasta, const QString& arquivo, unsigned modo) {
    // The mode is tested in this order; a mode that is none of these kinds, a folder for instance,
    // is called "algo".
    const QString oQue = S_ISFIFO(modo)                   ? QStringLiteral("um FIFO (pipe nomeado)")
                         : S_ISSOCK(modo)                 ? QStringLiteral("um socket")
                         : S_ISCHR(modo) || S_ISBLK(modo) ? QStringLiteral("um dispositivo")
                                                          : QStringLiteral("algo");
    throw PastaProgramaRecusada(erros::AcessoNegado,
                                QStringLiteral("Não é possível usar o arquivo ") + arquivo +
                                    QStringLiteral(" da pasta do programa ") + ComBarra(pasta) +
                                    QStringLiteral(": no lugar dele há ") + oQue +
                                    QStringLiteral(", e não um arquivo comum. Apague-o (o programa fará "
                                                   "outro) ou indique em ZUBWIN_HOME outra pasta."));
}

// Example: for /home/u/zub with only /home present, /home is skipped, /home/u is made in /home
// with 0777, and /home/u/zub is made in /home/u with 0700.
bool CriaPastaPorNiveis(const QString& pasta, QString& nivel, QString& acima, int& err) {
    // Level by level, so that the level that fails and its cause are known.
    const QString limpa = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    const QStringList partes = limpa.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    nivel.clear();
    for (const QString& parte : partes) {
        // acima is set before nivel grows, so after a failure it holds the folder the failing
        // level was to be made in.
        acima = nivel.isEmpty() ? QStringLiteral("/") : nivel;
        nivel += QLatin1Char('/') + parte;
        if (ExistePasta(nivel))
            continue;
        const bool ultimo = nivel == limpa;
        // Only the last level, the one equal to the whole cleaned path, gets 0700. mkdir still
        // subtracts the umask from either mode.
        if (::mkdir(QFile::encodeName(nivel).constData(), ultimo ? 0700 : 0777) != 0) {
            err = errno;
            // A mkdir that fails but leaves a folder there, as when another process made it
            // meanwhile, is not a failure. The loop goes on, and err keeps that errno even though
            // true is returned.
            if (!ExistePasta(nivel))
                return false;
        }
    }
    return true;
}

// An existing folder is only checked for write and search access, and its mode is left alone. A
// missing one is made level by level, so that the refusal can name the level and the place that
// failed.
void GarantePastaPrograma() {
    const QString pasta = PastaPrograma();
    if (ExistePasta(pasta)) {
        // Found now rather than as a lock file that cannot be made.
        if (::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) != 0)
            RecusaGravacaoPastaPrograma(pasta, errno);
        return;
    }
    QString nivel, acima;
    int err = 0;
    if (!CriaPastaPorNiveis(pasta, nivel, acima, err))
        RecusaPastaPrograma(pasta, acima, nivel, err);
}

QString ComBarra(const QString& caminho) {
    if (caminho.isEmpty() || caminho.endsWith(QLatin1Char('/')))
        return caminho;
    return caminho + QLatin1Char('/');
}

// QFileInfo follows links, so a link to a regular file counts. A broken link or a dot-named entry
// does not.
bool ExisteArquivo(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.exists() && fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.'));
}

bool ExistePasta(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.exists() && fi.isDir();
}

// The exact name is tested directly first, which also finds a hidden or linked file. Otherwise the
// first entry of the listing that equals `nome` ignoring case is taken, hidden and system entries
// included.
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

QStringList NomesEmOutraCaixa(const QString& pasta, const QString& nome) {
    QStringList outros;
    // The exact spelling is left out, so an empty list means no other spelling is present. The
    // entries come sorted by name.
    const auto nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const auto& n : nomes) {
        if (n != nome && n.compare(nome, Qt::CaseInsensitive) == 0)
            outros.append(n);
    }
    return outros;
}

QStringList ListaArquivos(const QString& pasta, const QString& padrao) {
    // wildcardToRegularExpression anchors the pattern to the whole name, so "*.pdf" matches
    // "A.PDF" but not "a.pdf.bak". Without QDir::Hidden, dot-files are never listed.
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

// A folder is tested first and has its own wording. A mode of none of these kinds, a symbolic link
// for instance, gets the generic text.
QString TextoNaoComum(unsigned modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("é uma pasta, e não um arquivo.");
    if (S_ISFIFO(modo))
        return QStringLiteral("é um FIFO (pipe nomeado), e não um arquivo comum.");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("é um dispositivo, e não um arquivo comum.");
    if (S_ISSOCK(modo))
        return QStringLiteral("é um socket, e não um arquivo comum.");
    return QStringLiteral("não é um arquivo comum.");
}

namespace {
// LancaErro's error, with the cause the system gave (errno `err`, 0 when none).
[[noreturn]] void LancaErroDeArquivo(int numero, const QString& detalhe, int err,
                                     const QString& motivo = {}) {
    // The message starts with the standard text of `numero`, followed by the detail. `err` and
    // `motivo` ride along in the exception for callers that word the failure themselves.
    throw ErroDeArquivo(numero, TextoErroPadrao(numero) + QStringLiteral(": ") + detalhe, err, motivo);
}
} // namespace

QByteArray LeArquivo(const QString& caminho) {
    // O_NONBLOCK keeps open from waiting for a writer when a FIFO stands at the path, and it
    // changes nothing for a regular file. O_NOCTTY keeps a terminal device from becoming the
    // controlling terminal.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // ENOENT is told as a missing file. Every other open failure, including a missing folder
        // on the way, is told as AcessoNegado.
        LancaErroDeArquivo(e == ENOENT ? erros::ArquivoNaoEncontrado : erros::AcessoNegado, caminho, e);
    }
    struct stat st {};
    // The check runs on the open descriptor, so the file examined is the one that would be read.
    // Anything but a regular file is refused before any read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : 0;
        ::close(fd);
        const QString motivo = TextoNaoComum(st.st_mode);
        LancaErroDeArquivo(erros::AcessoNegado, caminho + QStringLiteral(": ") + motivo, e, motivo);
    }
    QFile f;
    // AutoCloseHandle hands the descriptor to QFile, which closes it when f goes out of scope
    // after readAll. The explicit close covers only the case where QFile did not take it.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        LancaErroDeArquivo(erros::AcessoNegado, caminho, 0);
    }
    return f.readAll();
}

QByteArray LeArquivoLimitado(const QString& caminho) {
    // LeArquivoConfiguracao does the whole read, size limit included; this switch only maps each
    // kind of failure to an ErroDeArquivo. Each raising case ends there, since LancaErroDeArquivo
    // does not return.
    const comum::ArquivoConfiguracao a =
        comum::LeArquivoConfiguracao(QFile::encodeName(caminho).toStdString());
    using F = comum::FalhaConfiguracao;
    const auto erroDoSistema = [&] {
        return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(a.erro)) + QLatin1Char(')');
    };
    switch (a.falha) {
    case F::Nenhuma:
        break;
    // An empty file gives an empty array, without error.
    case F::Vazio:
        return {};
    case F::NaoAbre:
        if (a.erro == ENOENT)
            LancaErroDeArquivo(erros::ArquivoNaoEncontrado, caminho, a.erro);
        LancaErroDeArquivo(erros::AcessoNegado, caminho + erroDoSistema(), a.erro);
    // A folder and any other non-regular entry are described by TextoNaoComum from the mode, with
    // cause 0 since no system call failed.
    case F::Pasta:
    case F::NaoComum:
        LancaErroDeArquivo(erros::AcessoNegado, caminho + QStringLiteral(": ") + TextoNaoComum(a.modo), 0,
                           TextoNaoComum(a.modo));
    // The reason quotes the limit itself, comum::TamanhoMaximoConfiguracao, and carries no errno,
    // since the refusal is the program's own.
    case F::Grande: {
        const QString motivo =
            QStringLiteral("o arquivo tem mais de %1 bytes.").arg(comum::TamanhoMaximoConfiguracao);
        LancaErroDeArquivo(erros::AcessoNegado, caminho + QStringLiteral(": ") + motivo, 0, motivo);
    }
    case F::Leitura:
        LancaErroDeArquivo(erros::AcessoNegado,
                           caminho + QStringLiteral(": erro de leitura") + erroDoSistema(), a.erro);
    }
    return QByteArray::fromStdString(a.texto);
}

namespace {
// A regular file of one name (no other hard link) that belongs to this user.
bool EhProprio(const struct stat& st) {
    // st_nlink == 1 rules out a file that also has a name elsewhere. geteuid is the effective
    // user, the one whose access the kernel checks.
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}
} // namespace

// lstat does not follow a final link, so a symbolic link is reported as itself, together with its
// target. An lstat failure other than ENOENT is told with TextoCausa.
QString ImpedimentoArquivoProprio(const QString& caminho) {
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return errno == ENOENT
                   ? QString()
                   : QStringLiteral("não pode ser examinado (") + TextoCausa(errno) + QStringLiteral(").");
    if (EhProprio(st))
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico para «") + QFile::symLinkTarget(caminho) +
               QStringLiteral("».");
    if (!S_ISREG(st.st_mode))
        return TextoNaoComum(st.st_mode);
    // Reaching here means a regular file that fails EhProprio. Another owner is told before extra
    // links, so a foreign file with several names is told as foreign.
    if (st.st_uid != ::geteuid())
        return QStringLiteral("pertence a outro usuário.");
    return QStringLiteral("tem outro nome em outro lugar (um link físico).");
}

namespace {
[[noreturn]] void FalhaEscrita(const QString& caminho, int err) {
    // ENOSPC is a full disk and ENOENT a missing folder. Every other errno, EDQUOT included,
    // becomes AcessoNegado, with the strerror text after the path.
    const int numero = err == ENOSPC   ? erros::DiscoCheio
                       : err == ENOENT ? erros::CaminhoNaoEncontrado
                                       : erros::AcessoNegado;
    LancaErroDeArquivo(
        numero,
        caminho + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')'), err);
}
} // namespace

namespace {
// A work file name made by GravaArquivoAtomico for `nome`: "." + nome + "." + 6 characters.
bool EhTemporarioDe(const QString& arquivo, const QString& nome) {
    // Example: for nome "cfg.ini" the prefix is ".cfg.ini." (9 characters), so only 15-character
    // names like ".cfg.ini.aB3xQ9" pass, and only when the last six are ASCII letters or digits,
    // the alphabet the constructor draws from.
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
    // Zeroed l_start and l_len lock the whole file, however long it grows. OFD locks belong to the
    // open file description, so a second open of the same file, even in the same process, is
    // refused while the first holds the lock, and the lock ends when that description is closed.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    for (;;) {
        // With `espera` the call blocks until the lock is free; without it, a held lock fails at
        // once. EINTR retries; any other failure, such as a file system without these locks,
        // returns false.
        if (::fcntl(fd, espera ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}
} // namespace

// Each accepted name is opened with O_NOFOLLOW, so a link is never followed, and with O_NONBLOCK,
// so a FIFO never stalls the loop. O_RDWR is needed for a write lock. A file that cannot be opened
// is left alone.
int LimpaObrasMortas(const QString& pasta, const std::function<bool(const QString&)>& ehObra) {
    int removidos = 0;
    const QDir dir(pasta);
    const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nomes) {
        if (!ehObra(n))
            continue;
        const QByteArray caminho = QFile::encodeName(dir.filePath(n));
        const int fd = ::open(caminho.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // A living writer holds its work file locked until the rename; a dead one held nothing.
        struct stat st {};
        // Only a regular file whose lock is granted at once is unlinked; a writer still holding
        // its lock makes TravaEscrita fail, and the file stays. The count grows only when unlink
        // succeeds.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TravaEscrita(fd, false) &&
            ::unlink(caminho.constData()) == 0)
            ++removidos;
        ::close(fd);
    }
    return removidos;
}

int LimpaTemporariosOrfaos(const QString& pasta, const QString& nome) {
    return LimpaObrasMortas(pasta, [&](const QString& n) { return EhTemporarioDe(n, nome); });
}

// The file gets its mode from its folder through CriaArquivoDaPasta, and the lock is taken
// blocking. A link count of zero afterwards means a clean-up unlinked the file meanwhile, so the
// caller gets EEXIST and must pick another name.
int CriaObraTravada(const QString& caminho, int flags) {
    const int fd = CriaArquivoDaPasta(caminho, flags);
    if (fd < 0)
        return -1;
    // Where the file system has no such locks, no clean-up can remove the file either. A
    // clean-up that came between the creation and the lock has removed it.
    if (!TravaEscrita(fd, true))
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

namespace {
// The pointers are atomic so that a test can swap the sync function while writers use it; each
// call loads the current one.
std::atomic<SincronizaDescritor> g_sincroniza{&::fsync};
int Sincroniza(int descritor) {
    return g_sincroniza.load()(descritor);
}
std::atomic<SincronizaDescritor> g_sincronizaSistema{&::syncfs};
} // namespace

SincronizaDescritor DefineSincronizacao(SincronizaDescritor sincroniza) {
    // A null argument restores fsync, so a test undoes its replacement by passing nullptr or the
    // value it got back.
    return g_sincroniza.exchange(sincroniza ? sincroniza : &::fsync);
}

int SincronizaSistemaDe(int descritor) {
    return g_sincronizaSistema.load()(descritor);
}

SincronizaDescritor DefineSincronizacaoSistema(SincronizaDescritor sincroniza) {
    // As DefineSincronizacao, with syncfs as the default that a null argument restores.
    return g_sincronizaSistema.exchange(sincroniza ? sincroniza : &::syncfs);
}

// Dead work files of this name are cleaned first. Then six characters drawn from 62 by the system
// random source complete the name, and the file is created with O_EXCL, so an existing name is
// never reused, and with O_NOFOLLOW, so a link placed at that name is not followed.
EscritaAtomica::EscritaAtomica(const QString& caminho, unsigned modoCriacao) : m_caminho(caminho) {
    const QFileInfo fi(caminho);
    m_destino = QFile::encodeName(fi.absoluteFilePath());
    LimpaTemporariosOrfaos(fi.absolutePath(), fi.fileName());
    const QByteArray base =
        QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.'));
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tentativas = 0;; ++tentativas) {
        m_temporario = base;
        for (int k = 0; k < 6; ++k)
            m_temporario.append(letras[QRandomGenerator::system()->bounded(int(sizeof letras - 1))]);
        m_fd = ::open(m_temporario.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      mode_t(modoCriacao & 07777));
        if (m_fd < 0) {
            // A taken name is retried while tentativas is below 100, so at most 101 tries are
            // made. Any other failure, or the last EEXIST, raises through FalhaEscrita.
            if (errno == EEXIST && tentativas < 100)
                continue;
            const int err = errno;
            FalhaEscrita(caminho, err);
        }
        // Held until the rename, so that another program's clean-up leaves this file alone. A
        // clean-up that came between the creation and the lock has removed it: take another.
        // Where the file system has no such locks, no clean-up can remove the file either.
        struct stat st {};
        // The loop keeps the file when it is locked and still has a name, or when the lock or
        // fstat fails. A link count of zero means a clean-up removed the file, so it is closed and
        // a new name is drawn.
        if (!TravaEscrita(m_fd, true) || ::fstat(m_fd, &st) != 0 || st.st_nlink > 0)
            break;
        ::close(m_fd);
        m_fd = -1;
    }
}

EscritaAtomica::~EscritaAtomica() {
    abandona();
}

// Does nothing a second time: m_fd is -1 after the first call and after confirma, so a destructor
// that runs after a successful rename never unlinks anything. The unlink comes before the close,
// while the lock is still held.
void EscritaAtomica::abandona() noexcept {
    if (m_fd < 0)
        return;
    ::unlink(m_temporario.constData());
    ::close(m_fd);
    m_fd = -1;
}

// Removes the work file before raising, so a failed write never leaves it behind for a later
// clean-up.
void EscritaAtomica::falha(int err) {
    abandona();
    FalhaEscrita(m_caminho, err);
}

// Loops because write may take fewer bytes than asked. EINTR retries the same stretch, and a write
// of zero bytes is treated as a full disk.
void EscritaAtomica::escreve(const char* dados, qsizetype tamanho) {
    if (m_fd < 0)
        FalhaEscrita(m_caminho, EBADF);
    qsizetype escrito = 0;
    while (escrito < tamanho) {
        const ssize_t n = ::write(m_fd, dados + escrito, size_t(tamanho - escrito));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            falha(errno);
        }
        if (n == 0)
            falha(ENOSPC);
        escrito += n;
    }
    m_escrito += tamanho;
#ifdef __linux__
    // Large files: each written stretch is handed to the disk at once, without waiting for
    // it, so that the flush of confirma() finds little left to write. Only a hint: the flush
    // still makes the whole file durable, and a failure here is left for it to report.
    if (m_escrito - m_entregue >= kTrechoEntregue) {
        ::sync_file_range(m_fd, m_entregue, m_escrito - m_entregue, SYNC_FILE_RANGE_WRITE);
        // Example: writes of 3 MiB and then 6 MiB leave 9 MiB not yet handed over after the
        // second, which passes the 8 MiB mark, so bytes 0 to 9 MiB are handed over and m_entregue
        // becomes 9 MiB.
        m_entregue = m_escrito;
    }
#endif
}

// The mode is set and the data synced before the rename, so the name never points at a file whose
// data are not yet on disk. Any failure up to the rename removes the work file and leaves the old
// file untouched.
void EscritaAtomica::confirma(int modo) {
    if (m_fd < 0)
        FalhaEscrita(m_caminho, EBADF);
    struct stat antigo {};
    // An explicit mode is masked to its permission bits. With -1, only a regular file at the
    // destination lends its mode; when there is none, the creation mode stays.
    if (modo >= 0) {
        if (::fchmod(m_fd, mode_t(modo) & 07777) != 0)
            falha(errno);
    } else if (::lstat(m_destino.constData(), &antigo) == 0 && S_ISREG(antigo.st_mode)) {
        // The mode of what stands at the name itself: a link's target keeps its own to itself.
        if (::fchmod(m_fd, antigo.st_mode & 07777) != 0)
            falha(errno);
    }
    if (Sincroniza(m_fd) != 0)
        falha(errno);
    // rename replaces the destination in one step. The work file lives in the same folder, so both
    // names are on one file system.
    if (::rename(m_temporario.constData(), m_destino.constData()) != 0)
        falha(errno);
    ::close(m_fd);
    m_fd = -1;
    // Make the rename itself durable.
    const int dfd = ::open(QFile::encodeName(QFileInfo(m_caminho).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder sync's result is not checked: the file is already renamed with its data synced,
    // and nothing is raised past this point.
    if (dfd >= 0) {
        Sincroniza(dfd);
        ::close(dfd);
    }
}

// The work file is made 0600. If escreve or confirma raises, e's destructor runs abandona, and the
// old file stays as it was.
void GravaArquivoAtomico(const QString& caminho, const QByteArray& conteudo, int modo) {
    EscritaAtomica e(caminho, 0600);
    e.escreve(conteudo);
    e.confirma(modo);
}

void CriaPasta(const QString& caminho) {
    if (ExistePasta(caminho))
        return;
    // Owner-only whatever the umask: the program folder's working folders hold patients' files.
    if (::mkdir(QFile::encodeName(caminho).constData(), 0700) != 0) {
        const int e = errno;
        // A failure that still leaves a folder there, as when another process made it meanwhile,
        // is accepted. Otherwise the cause is told against the parent folder.
        if (!ExistePasta(caminho))
            FalhaCriacaoPasta(caminho, QFileInfo(caminho).absolutePath(), e);
    }
}

// Example: a folder at 0750 gives 0640 and one at 0770 gives 0660. A folder at 0730 gives 0600,
// since group write passes on only with group read, and others never get any bit.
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

// The file is opened with 0600 and then set by fchmod, which the umask does not affect, so it ends
// with exactly the folder's mode. If fchmod fails, the new file is closed and removed, and errno
// is restored after the close and unlink that may change it.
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

// The lstat before the open refuses anything but a regular file without opening it. The open with
// O_NOFOLLOW then refuses a link, and the inode and device compare proves the opened file is the
// one examined, not one put in its place meanwhile.
bool AjustaModoArquivoProprio(const QString& caminho, unsigned modo) {
    const QByteArray nome = QFile::encodeName(caminho);
    // Looked at before it is opened, so that no pipe or device is ever opened here.
    struct stat antes {};
    if (::lstat(nome.constData(), &antes) != 0 || !S_ISREG(antes.st_mode))
        return false;
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool proprio =
        ::fstat(fd, &st) == 0 && EhProprio(st) && st.st_ino == antes.st_ino && st.st_dev == antes.st_dev;
    // A file already at `modo` needs no fchmod. The result is true only for the user's own file,
    // and only when it now has `modo`.
    const bool feito = proprio && ((st.st_mode & 07777) == modo || ::fchmod(fd, mode_t(modo)) == 0);
    ::close(fd);
    return feito;
}

// Copies through a 64 KiB buffer on the stack until read returns 0. EINTR retries; a failed read,
// or a failed or zero-byte write, stops the copy with false. Nothing is synced or closed here.
bool CopiaDescritor(int origem, int destino) {
    char area[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t lidos = ::read(origem, area, sizeof area);
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos <= 0) {
            ok = lidos == 0;
            break;
        }
        for (ssize_t feito = 0; ok && feito < lidos;) {
            const ssize_t n = ::write(destino, area + feito, size_t(lidos - feito));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            feito += n > 0 ? n : 0;
        }
        if (!ok)
            break;
    }
    return ok;
}

} // namespace zub
