#include "program/backup/CopiaSeguranca.h"

#include "plataforma/Arquivos.h"
#include "program/backup/ConfereBanco.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/bd/Versao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace zub {
namespace {

QByteArray Nativo(const QString& s) {
    return QFile::encodeName(s);
}

// Journals, locks and work files of the databases: never copied, never restored (a journal
// put beside a restored database would be played into it).
bool ArquivoDeTrabalho(const QString& nome) {
    const QString n = nome.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal")) ||
           n.endsWith(QLatin1String("-shm")) || n.endsWith(QLatin1String(".lck")) ||
           n.contains(QLatin1String(".bdauxiliar-")) || n.endsWith(QLatin1String(".novo")) ||
           n.endsWith(QLatin1String(".criando")) || n.startsWith(QLatin1Char('.'));
}

// A name the engine takes for a database's journal, or a lock file's: an entry of that name,
// a file or a folder, put beside a database would be played into it or keep it from opening.
bool NomeDeDiario(const QString& parte) {
    const QString n = parte.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal")) ||
           n.endsWith(QLatin1String("-shm"));
}

// Any part of an entry's name is a journal's, or a folder's is a lock file's.
bool TemParteDeDiario(const QString& entrada) {
    const QStringList partes = entrada.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const bool pasta = i + 1 < partes.size() || entrada.endsWith(QLatin1Char('/'));
        if (NomeDeDiario(partes[i]) ||
            (pasta && partes[i].endsWith(QLatin1String(".lck"), Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

// The configuration database and every file of its name: never in a backup.
bool DaConfiguracao(const QString& nome) {
    return nome.toLower().contains(QLatin1String("zubcustomiza."));
}

// A folder locked while a backup writes into it: shared by every backup that runs, exclusive for
// a moment at the start of the one that finds itself alone.
class TravaDaPasta {
public:
    explicit TravaDaPasta(const QString& pasta)
        : m_fd(::open(Nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd < 0)
            return;
        m_sozinha = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        ::flock(m_fd, LOCK_SH | LOCK_NB);
    }
    ~TravaDaPasta() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TravaDaPasta(const TravaDaPasta&) = delete;
    TravaDaPasta& operator=(const TravaDaPasta&) = delete;
    bool sozinha() const { return m_sozinha; }

private:
    int m_fd;
    bool m_sozinha = false;
};

void SincronizaPasta(const QString& pasta) {
    const int fd = ::open(Nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct EstadoCompacta {
    AcompanhaZip* a;
    const QList<ArquivoCopia>* arquivos;
    int atual = -1;
};

void ProgressoCompacta(zip_t*, double p, void* ud) {
    auto* e = static_cast<EstadoCompacta*>(ud);
    const int n = int(e->arquivos->size());
    const int i = std::min(n - 1, int(std::floor(p * n)));
    if (i >= 0 && i != e->atual) {
        e->atual = i;
        e->a->arquivo((*e->arquivos)[i].nome);
    }
    e->a->progresso(int(std::lround(p * 100)));
}

int CancelaZip(zip_t*, void* ud) {
    return static_cast<AcompanhaZip*>(ud)->cancelado() ? 1 : 0;
}

const QByteArray kComentarioContador = QByteArrayLiteral("contadorNubrixel=");

// The archive's comment that carries the counter on disk; empty when it cannot be read.
QByteArray ComentarioContador() {
    try {
        return kComentarioContador + ContadorGravado().toLatin1();
    } catch (const std::exception&) {
        return {};
    }
}

// An archive without entries (libzip writes none for an empty archive), with its comment.
bool GravaZipVazio(const QString& caminho, const QByteArray& comentario) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const quint16 n = quint16(comentario.size());
    const QByteArray fim =
        QByteArray("PK\x05\x06", 4) + QByteArray(16, '\0') + char(n & 0xff) + char(n >> 8) + comentario;
    return f.write(fim) == fim.size() && f.flush() && ::fsync(f.handle()) == 0;
}

// An entry's name is a plain relative path of ours.
bool NomeValido(const QString& nome) {
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
        nome.contains(QChar(0)) || (nome.size() > 1 && nome[1] == QLatin1Char(':')))
        return false;
    QString n = nome;
    if (n.endsWith(QLatin1Char('/')))
        n.chop(1);
    for (const QString& parte : n.split(QLatin1Char('/')))
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
            return false;
    return true;
}

// The entries' names exactly as the archive's central directory holds them (the zip library
// hands them out as C strings, cut at a NUL byte); nullopt when the directory cannot be read.
std::optional<QList<QByteArray>> NomesBrutos(const QString& arquivoZip) {
    QFile f(arquivoZip);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 tamanho = f.size();
    const auto le = [&](qint64 pos, qint64 n) -> QByteArray {
        if (pos < 0 || n < 0 || pos + n > tamanho || !f.seek(pos))
            return {};
        const QByteArray b = f.read(n);
        return b.size() == n ? b : QByteArray();
    };
    const auto num = [](const QByteArray& b, qsizetype i, int bytes) {
        quint64 v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | quint8(b[i + k]);
        return v;
    };
    // The end record, within the last 64 KiB (its comment) and 22 bytes.
    const qint64 inicioBusca = std::max<qint64>(0, tamanho - (65535 + 22));
    const QByteArray cauda = le(inicioBusca, tamanho - inicioBusca);
    const qsizetype fim = cauda.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fim < 0 || fim + 22 > cauda.size())
        return std::nullopt;
    quint64 entradas = num(cauda, fim + 10, 2);
    quint64 tamanhoDir = num(cauda, fim + 12, 4);
    quint64 inicioDir = num(cauda, fim + 16, 4);
    if (entradas == 0xFFFF || tamanhoDir == 0xFFFFFFFF || inicioDir == 0xFFFFFFFF) {
        const QByteArray localizador = le(inicioBusca + fim - 20, 20);
        if (localizador.size() != 20 || !localizador.startsWith(QByteArray("PK\x06\x07", 4)))
            return std::nullopt;
        const QByteArray fim64 = le(qint64(num(localizador, 8, 8)), 56);
        if (fim64.size() != 56 || !fim64.startsWith(QByteArray("PK\x06\x06", 4)))
            return std::nullopt;
        entradas = num(fim64, 32, 8);
        tamanhoDir = num(fim64, 40, 8);
        inicioDir = num(fim64, 48, 8);
    }
    if (entradas > quint64(MaximoEntradasCopia) || tamanhoDir > quint64(64) << 20)
        return std::nullopt;
    const QByteArray dir = le(qint64(inicioDir), qint64(tamanhoDir));
    if (dir.size() != qsizetype(tamanhoDir))
        return std::nullopt;
    QList<QByteArray> nomes;
    qsizetype i = 0;
    for (quint64 k = 0; k < entradas; ++k) {
        if (i + 46 > dir.size() || !dir.mid(i, 4).startsWith(QByteArray("PK\x01\x02", 4)))
            return std::nullopt;
        const qsizetype nome = qsizetype(num(dir, i + 28, 2)), extra = qsizetype(num(dir, i + 30, 2)),
                        comentario = qsizetype(num(dir, i + 32, 2));
        if (i + 46 + nome + extra + comentario > dir.size())
            return std::nullopt;
        nomes << dir.mid(i + 46, nome);
        i += 46 + nome + extra + comentario;
    }
    return nomes;
}

// A raw name this program never writes and that another system could read otherwise: a NUL,
// or a part ending in "." (a system that drops it would write over the file without the dot).
bool NomeBrutoValido(const QByteArray& nome) {
    if (nome.contains('\0'))
        return false;
    QByteArray n = nome;
    if (n.endsWith('/'))
        n.chop(1);
    for (const QByteArray& parte : n.split('/'))
        if (parte.endsWith('.'))
            return false;
    return true;
}

// Makes the folders of a relative path under `raiz`, refusing any that is a link.
bool CriaPastas(const QString& raiz, const QString& relativo) {
    QString atual = raiz;
    for (const QString& parte : relativo.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        atual = ComBarra(atual) + parte;
        struct stat st {};
        if (::lstat(Nativo(atual).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            continue;
        }
        if (::mkdir(Nativo(atual).constData(), 0700) != 0)
            return false;
    }
    return true;
}

void RemoveDiario(const QString& destino) {
    for (const char* s : {"-journal", "-wal", "-shm"})
        ::unlink(Nativo(destino + QLatin1String(s)).constData());
}

// The folder of a restore's work files in each folder it writes to: a name of its own, so that
// no user's file is ever taken for a work file (nor removed as one). Never in a backup, never
// restored.
constexpr QLatin1String kPastaObras(".zubwin-restauracao");

bool NaPastaDeObras(const QString& entrada) {
    return entrada.split(QLatin1Char('/'), Qt::SkipEmptyParts).contains(kPastaObras);
}

QString PastaObrasDe(const QString& destino) {
    return destino.left(destino.lastIndexOf(QLatin1Char('/')) + 1) + kPastaObras;
}

// The work folder beside `destino`, made when missing with what its folder gives its group (so
// that a restored file gets the data folder's permissions). False, errno set, when it cannot
// be made or something else has its name.
bool GarantePastaObras(const QString& destino) {
    const QString pasta = PastaObrasDe(destino);
    struct stat st {};
    if (::lstat(Nativo(pasta).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (::mkdir(Nativo(pasta).constData(), 0700) != 0)
        return errno == EEXIST && ::lstat(Nativo(pasta).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    struct stat pai {};
    if (::stat(Nativo(QFileInfo(pasta).absolutePath()).constData(), &pai) == 0)
        ::chmod(Nativo(pasta).constData(), (pai.st_mode & 02070) | 0700);
    return true;
}

// A restore's work file for `destino` in the work folder beside it ("obra.restaurando-N", a free
// N: a name of its own length, so that a file whose name is as long as the system takes is
// restored too), made and locked for this writer, no journal of an earlier holder of the name
// beside it. -1, errno set, when none can be made. A restore holds the work files of all its
// files at once (they replace the live ones together): each call starts from the number after
// the last one given, so that a folder of many files does not search past the names taken.
int CriaObraDeRestauracao(const QString& destino, QString& obra) {
    static unsigned proxima = 0;
    if (!GarantePastaObras(destino))
        return -1;
    const QString base = ComBarra(PastaObrasDe(destino)) + QStringLiteral("obra");
    int fd = -1;
    for (int tentativa = 0; fd < 0 && tentativa < 1000; ++tentativa) {
        const unsigned n = ++proxima;
        obra = base + QStringLiteral(".restaurando-%1").arg(n);
        fd = CriaObraTravada(obra, O_WRONLY | O_CLOEXEC);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd >= 0)
        RemoveDiario(obra);
    return fd;
}

// Writes the `n` bytes of `buf` to `fd` whole (a write interrupted or cut short goes on): 0, or
// the system's error number (ENOSPC for a write that takes nothing).
int EscreveTudo(int fd, const char* buf, qint64 n) {
    qint64 gravado = 0;
    while (gravado < n) {
        const ssize_t w = ::write(fd, buf + gravado, size_t(n - gravado));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return w < 0 ? errno : ENOSPC;
        gravado += w;
    }
    return 0;
}

// Removes a checked database's work file and what the engine and the opening made beside it.
void RemoveObraDeBanco(const QString& obra) {
    ::unlink(Nativo(obra).constData());
    RemoveDiario(obra);
    ::unlink(Nativo(ArquivoTrava(obra)).constData());
}

} // namespace

namespace copia_seguranca {

// The first bytes of every database file of the engine.
constexpr char kMarcaBanco[] = "SQLite format 3";

bool EhBanco(const QString& entrada) {
    return entrada.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

// A database in write-ahead-log mode is put in the rollback-journal mode the program uses
// (as its opening does), so that no reading leaves a log and its index beside the file.
void PoeNoModoDoPrograma(const QString& arquivo) {
    ConexaoAvulsa c(arquivo, false);
    c.executa(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// What the opening of a provider database runs on it (AbreBD), but the calls to the document
// exchange and the loading of delivered lists: the upgrades, and the reading of the words and
// of the provider's row. Raises what the opening would meet.
void AtualizaELeComoAAbertura(Banco& prestador) {
    RoteiroAtualizacoes roteiro;
    roteiro.entre = [&](EntreAtualizacoes ponto) {
        if (ponto != EntreAtualizacoes::LeituraDoPrestador)
            return true;
        (void)LePreposicoes(prestador);
        Consulta p = prestador.instantaneo(QStringLiteral("SELECT * FROM Prestador"));
        if (!p.fim()) {
            (void)p.inteiro("Numero");
            (void)p.texto("Nome");
            (void)p.inteiro("Tipo");
            for (const char* c :
                 {"RespInfo", "Endereco", "Telefone", "Cidade", "codigoNubrixel", "senhaNubrixel"})
                (void)p.texto(c, QString());
            (void)p.real("CGC");
            (void)p.inteiro("TipoRelat");
        }
        return true;
    };
    AtualizaBancoPrestador(prestador, roteiro);
}

// Opens `arquivo` as the program opens a provider's database: attached to a main database of
// the program's encoding, in the rollback-journal mode, brought up to date by the upgrades and
// read; then its schema is compared again, as the opening left it. A provider's database
// (`noLugar`) is opened in its own work file and keeps the upgrades, as its next opening
// would make them; any other in a copy, so that the template keeps its layout. Works in a
// workspace of its own: the program's databases may stay open. Empty when it opens; else why not.
QString DiferencaNaAbertura(const QString& arquivo, const QString& destino, bool noLugar) {
    QStringList obras;
    const auto novaObra = [&]() {
        QString o;
        const int fd = CriaObraDeRestauracao(destino, o);
        if (fd < 0)
            LancaErro(erros::AcessoNegado, destino);
        ::close(fd);
        obras << o;
        return o;
    };
    QString diferenca;
    try {
        const QString principal = novaObra();
        QString alvo = arquivo;
        if (!noLugar) {
            alvo = novaObra();
            CopiaBytes(arquivo, alvo);
        }
        {
            Espaco ws;
            Banco configuracao(ws, QStringLiteral("main"));
            Banco prestador(ws, QStringLiteral("prestador"));
            try {
                configuracao.abre(principal);
                prestador.abre(alvo);
                AtualizaELeComoAAbertura(prestador);
            } catch (const std::exception& e) {
                diferenca =
                    QStringLiteral("o banco não abre como o sistema o abre: ") + QString::fromUtf8(e.what());
            }
            prestador.fecha();
            configuracao.fecha();
            ws.fecha();
        }
        if (diferenca.isEmpty()) {
            ConexaoAvulsa c(alvo, false, true);
            diferenca = DiferencaEsquema(c, true);
        }
    } catch (...) {
        for (const QString& o : obras)
            RemoveObraDeBanco(o);
        throw;
    }
    for (const QString& o : obras)
        RemoveObraDeBanco(o);
    return diferenca;
}

// -1 when the database file `arquivo`, read as it lies (nothing written to it), holds what may
// replace a live one where `paraOnde` says: it passes the integrity check, it is of this
// program's shape (its text encoding, every schema object the program makes for a provider
// database and nothing else, a version row, the texts of the billing files UTF-8 without a
// control character) and of no newer program, and its rows belong there (the template: no
// provider's; a provider's database: the one row of the provider its folder names, of the name
// that row of the configuration database gives). Else the reason: Danificado (damaged, or no
// database at all), NaoEBanco, VersaoMaisNova or OutroPrestador, with what differs in
// `diferenca` (empty for the first two). The one check of what a database holds, of the restore
// (MotivoBancoRecusado, on its work file) and so of the backup (MotivoNaCopia).
int MotivoDoConteudo(const QString& arquivo, const DestinoBanco& paraOnde, QString& diferenca) {
    diferenca.clear();
    int motivo = -1;
    try {
        VerificaBanco(arquivo);
        ConexaoAvulsa c(arquivo, false, true);
        diferenca = DiferencaEsquema(c);
        if (diferenca.isEmpty()) {
            const QList<QStringList> versao =
                c.linhas(QStringLiteral("SELECT Numero, typeof(Numero) FROM Versao LIMIT 2"));
            if (versao.size() != 1 || versao.first().value(1) != QLatin1String("integer"))
                diferenca = QStringLiteral("a tabela Versao não tem uma versão");
            else if (versao.first().value(0).toLongLong() > NumeroVersao(versaoPrograma()))
                motivo = motivoZip::VersaoMaisNova;
        }
        if (diferenca.isEmpty() && motivo < 0)
            diferenca = DiferencaTextos(c);
        if (!diferenca.isEmpty())
            motivo = motivoZip::NaoEBanco;
        if (motivo < 0) {
            diferenca = DiferencaDados(c, paraOnde);
            if (!diferenca.isEmpty())
                motivo = motivoZip::OutroPrestador;
        }
    } catch (const std::exception&) {
        diferenca.clear();
        motivo = motivoZip::Danificado;
    }
    return motivo;
}

// -1 when the file is a sound provider database that the opening will take and that belongs
// where it goes; else the reason it may not replace a live one: what MotivoDoConteudo finds, or
// an opening that fails (NaoEBanco). `diferenca` says what differs.
// `destino` is the live file's place (the work files of the opening are made beside it).
int MotivoBancoRecusado(const QString& arquivo, const QString& destino, const DestinoBanco& paraOnde,
                        QString& diferenca) {
    int motivo = -1;
    try {
        PoeNoModoDoPrograma(arquivo);
        motivo = MotivoDoConteudo(arquivo, paraOnde, diferenca);
        if (motivo < 0) {
            diferenca = DiferencaNaAbertura(arquivo, destino, paraOnde.tipo == DestinoBanco::Prestador);
            if (!diferenca.isEmpty())
                motivo = motivoZip::NaoEBanco;
        }
    } catch (const std::exception&) {
        motivo = motivoZip::Danificado;
    }
    // What the engine and the opening made beside the work file goes; the work file stays for
    // the caller to put in place or remove.
    RemoveDiario(arquivo);
    ::unlink(Nativo(ArquivoTrava(arquivo)).constData());
    return motivo;
}

// Removes `obra` and libzip's work files of it ("<obra>.XXXXXX") from `pasta`.
void LimpaCopiasMortas(const QString& pasta, const QString& obra) {
    const QString prefixo = obra + QLatin1Char('.');
    for (const QString& n : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n == obra || (n.size() == prefixo.size() + 6 && n.startsWith(prefixo)))
            ::unlink(Nativo(ComBarra(pasta) + n).constData());
    }
}

// A restore's work file: "<name>.restaurando-N", and the journals and lock file that the check
// of a database in it makes beside it.
bool ObraDeRestauracao(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("\\.restaurando-[0-9]+(-journal|-wal|-shm|\\.lck)?$"));
    return re.match(nome).hasMatch();
}

// The restore's check (MotivoBancoRecusado) of the live database `arquivo` of a backup, run as
// the restore runs it on the file the backup gives it: on a copy of the file alone (no journal
// beside it) in a work file beside it; the live file is only read. The copy is checked only when
// it is whole: every byte of the file written (a write cut short goes on), and the copy as long as
// the file. Where no whole copy can be made (a data folder that cannot be written, a full disk),
// what the file holds is checked where it lies (MotivoDoConteudo): a cut copy is never read as
// the database.
int MotivoNaCopia(const QString& arquivo, const DestinoBanco& paraOnde, QString& diferenca) {
    // What a backup killed during this check left (no living writer holds it) goes first.
    LimpaObrasMortas(PastaObrasDe(arquivo), ObraDeRestauracao);
    QString obra;
    const int fd = CriaObraDeRestauracao(arquivo, obra);
    if (fd < 0)
        return MotivoDoConteudo(arquivo, paraOnde, diferenca);
    // A copy to be read and removed: nothing to make durable.
    bool copiado = false;
    QFile origem(arquivo);
    if (origem.open(QIODevice::ReadOnly)) {
        const qint64 tamanho = origem.size();
        qint64 total = 0;
        char buf[1 << 16];
        for (;;) {
            const qint64 n = origem.read(buf, sizeof buf);
            if (n <= 0 || EscreveTudo(fd, buf, n) != 0) {
                struct stat st {};
                copiado = n == 0 && total == tamanho && ::fstat(fd, &st) == 0 && st.st_size == tamanho;
                break;
            }
            total += n;
        }
    }
    ::close(fd);
    int motivo = -1;
    if (copiado)
        motivo = MotivoBancoRecusado(obra, arquivo, paraOnde, diferenca);
    RemoveObraDeBanco(obra);
    ::rmdir(Nativo(PastaObrasDe(arquivo)).constData());
    return copiado ? motivo : MotivoDoConteudo(arquivo, paraOnde, diferenca);
}

// Why the backup leaves out a database the restore would refuse for what it holds
// (MotivoNaCopia), in words.
QString TextoDoConteudoRecusado(int motivo, const QString& diferenca) {
    QString porque = diferenca;
    if (porque.isEmpty())
        porque = motivo == motivoZip::VersaoMaisNova
                     ? QStringLiteral("o banco de dados é de uma versão mais nova do sistema")
                     : QStringLiteral("o banco de dados está danificado, ou não é um banco de dados");
    return porque + QStringLiteral(", e a restauração não o aceitaria");
}

// Removes the work files that restores which died left in the work folders of the data folder
// and its folders (links not followed), and each work folder left empty. Nothing outside a
// work folder is touched.
void LimpaRestauracoesMortas(const QString& pastaDados) {
    QStringList pastas;
    QDirIterator it(pastaDados, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileName() == kPastaObras)
            pastas << p;
    }
    for (const QString& p : pastas) {
        LimpaObrasMortas(p, ObraDeRestauracao);
        ::rmdir(Nativo(p).constData());
    }
}

// The providers of the configuration database: code, the code as it is written there (which
// names the provider's folder), name. None when it cannot be read.
struct PrestadorCadastrado {
    QString codigo;
    QString numero;
    QString nome;
};
QList<PrestadorCadastrado> PrestadoresCadastrados() {
    QList<PrestadorCadastrado> r;
    if (caminhoBD.isEmpty())
        return r;
    try {
        ConexaoAvulsa c(caminhoBD, false, true);
        for (const QStringList& l : c.linhas(QStringLiteral("SELECT Numero, Nome FROM Prestadores"))) {
            const QString numero = l.value(0).trimmed();
            if (const std::optional<QString> n = CodigoDoNumero(numero))
                r.append({*n, numero, l.value(1)});
        }
    } catch (const std::exception&) {
    }
    return r;
}

// A provider database of a restore, `entrada`, going to `paraOnde` (a registered provider's).
BancoRestaurado BancoDe(const QString& entrada, const DestinoBanco& paraOnde) {
    return {entrada, paraOnde.numero, paraOnde.nome.trimmed()};
}

// The providers' names in the configuration database, by the folder each row names (two rows of
// one code name two folders, each with its own name).
QMap<QString, QString> NomesDosPrestadores(const QList<PrestadorCadastrado>& cadastrados) {
    QMap<QString, QString> r;
    for (const PrestadorCadastrado& p : cadastrados)
        r.insert(PastaDoNumero(p.numero), p.nome);
    return r;
}

// The providers' codes as the rows of the configuration database write them (which name their
// folders), by code: where the program reads their databases (LugarBancoPrestador.h).
NumerosCadastrados NumerosDosPrestadores(const QList<PrestadorCadastrado>& cadastrados) {
    NumerosCadastrados r;
    for (const PrestadorCadastrado& p : cadastrados)
        r[p.codigo].append(p.numero);
    return r;
}

// The places where the program reads the database that `entrada`, shaped as a provider's
// database, would be ("\"Cod000123/ZubWin.Mdb\"", more joined by " ou "): empty when no row of
// the configuration database holds its code.
QString LugaresLidos(const QString& entrada, const NumerosCadastrados& cadastro) {
    const std::optional<QString> codigo = CodigoDoBancoDePrestador(entrada);
    QStringList lugares;
    for (const QString& p : codigo ? PastasLidasDoCodigo(*codigo, cadastro) : QStringList())
        lugares << QStringLiteral("\"%1/%2\"").arg(p, ArquivoBancoPrestador);
    return lugares.join(QStringLiteral(" ou "));
}

// The name that the data folder `raiz` already holds for `entrada` spelled otherwise in case
// ("Cod000123/ZUBWIN.MDB" for "Cod000123/ZubWin.Mdb"), relative to `raiz`; empty when none.
// A name that exists as it is spelled is the entry's own place.
QString OutraGrafiaNaPasta(const QString& raiz, const QString& entrada) {
    QString atual = raiz, relativo;
    for (const QString& parte : entrada.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString exato = ComBarra(atual) + parte;
        struct stat st {};
        if (::lstat(Nativo(exato).constData(), &st) == 0) {
            relativo += parte + QLatin1Char('/');
            atual = exato;
            continue;
        }
        const QString chave = parte.toCaseFolded();
        for (const QString& n :
             QDir(atual).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (n.toCaseFolded() == chave)
                return relativo + n;
        return {};
    }
    return {};
}

// Bytes free for this user on the file system of `pasta`; -1 when unknown.
qint64 EspacoLivre(const QString& pasta) {
    struct statvfs v {};
    if (::statvfs(Nativo(pasta).constData(), &v) != 0)
        return -1;
    const unsigned long long livre = (unsigned long long)v.f_bavail * v.f_frsize;
    return livre > (unsigned long long)std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max()
                                                                          : qint64(livre);
}

// What a restore of `declarado` bytes needs free: a tenth more and 16 MiB for the databases'
// journals and the file system's own needs.
qint64 EspacoNecessario(zip_uint64_t declarado) {
    constexpr zip_uint64_t teto = zip_uint64_t(std::numeric_limits<qint64>::max()) / 2;
    const zip_uint64_t d = std::min(declarado, teto);
    return qint64(d + d / 10 + (16u << 20));
}

// A file of a restore written whole into its work file, and checked: to be put in place.
struct ObraPronta {
    QString entrada, obra, destino;
    DestinoBanco paraOnde;
};

// Makes durable at once what was written under the folders `pastas`: one syncfs for each file
// system they lie on (one, unless a folder of the data folder is a mount of its own). The
// system's error number of each file system whose sync failed, by device; a folder that cannot
// be opened counts as failed.
QHash<dev_t, int> SincronizaSistemas(const QStringList& pastas) {
    QHash<dev_t, QString> sistemas;
    QHash<dev_t, int> falhas;
    for (const QString& p : pastas) {
        struct stat st {};
        if (::stat(Nativo(p).constData(), &st) == 0 && !sistemas.contains(st.st_dev))
            sistemas.insert(st.st_dev, p);
    }
    for (auto s = sistemas.cbegin(); s != sistemas.cend(); ++s) {
        const int fd = ::open(Nativo(s.value()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || SincronizaSistemaDe(fd) != 0)
            falhas.insert(s.key(), errno);
        if (fd >= 0)
            ::close(fd);
    }
    return falhas;
}

// The device of the file system of `pasta`; 0 when it cannot be told.
dev_t DispositivoDe(const QString& pasta) {
    struct stat st {};
    return ::stat(Nativo(pasta).constData(), &st) == 0 ? st.st_dev : 0;
}

// Puts the restored files in place, keeping the promise that nothing is told restored before it
// is on disk, at the cost of a sync for the set and not one per file: the work files' data and
// names made durable (one sync of their file system), then each renamed over its place (the
// journals of the old database removed first), then the renames made durable (one more sync)
// before a file counts as restored. A file whose sync or rename fails is not restored and is
// named with the cause; its work file goes.
void PoeNoLugar(const QList<ObraPronta>& prontos, AcompanhaZip& a, ResultadoCopia& r) {
    const auto falha = [&](const ObraPronta& p, int erro) {
        a.naoPodeRestaurarPorque(p.entrada, motivoZip::NaoRestaurada, TextoErroSistema(erro));
        r.ignorados << p.entrada;
    };
    if (prontos.isEmpty())
        return;
    QStringList obras;
    for (const ObraPronta& p : prontos)
        obras << PastaObrasDe(p.destino);
    obras.removeDuplicates();
    const QHash<dev_t, int> naoGravados = SincronizaSistemas(obras);
    QList<const ObraPronta*> postos;
    QStringList pastas;
    for (const ObraPronta& p : prontos) {
        const dev_t d = DispositivoDe(PastaObrasDe(p.destino));
        if (d == 0 || naoGravados.contains(d)) {
            ::unlink(Nativo(p.obra).constData());
            falha(p, d == 0 ? errno : naoGravados.value(d));
            continue;
        }
        // A journal left beside the old file would be played into the new one.
        RemoveDiario(p.destino);
        if (std::rename(Nativo(p.obra).constData(), Nativo(p.destino).constData()) != 0) {
            const int err = errno;
            ::unlink(Nativo(p.obra).constData());
            falha(p, err);
            continue;
        }
        postos << &p;
        pastas << QFileInfo(p.destino).absolutePath();
    }
    pastas.removeDuplicates();
    const QHash<dev_t, int> naoPostos = SincronizaSistemas(pastas);
    for (const ObraPronta* p : std::as_const(postos)) {
        const dev_t d = DispositivoDe(QFileInfo(p->destino).absolutePath());
        if (d == 0 || naoPostos.contains(d)) {
            falha(*p, d == 0 ? errno : naoPostos.value(d));
            continue;
        }
        ++r.arquivos;
        if (p->paraOnde.tipo == DestinoBanco::Prestador)
            r.bancos.append(BancoDe(p->entrada, p->paraOnde));
    }
}

} // namespace copia_seguranca

namespace {

// A database's journal or lock file beside the database it serves: the engine's and the
// program's own, never in a backup and never told. A user's file of such a name beside no
// database is told.
bool DoBancoAoLado(const QString& caminho) {
    for (const char* s : {"-journal", "-wal", "-shm", ".lck"}) {
        const QLatin1String sufixo(s);
        if (!caminho.endsWith(sufixo, Qt::CaseInsensitive))
            continue;
        const QString banco = caminho.chopped(sufixo.size());
        if (copia_seguranca::EhBanco(banco) && QFileInfo(banco).isFile())
            return true;
    }
    return false;
}

// The template and the providers' databases among `nomes` that the program reads, where it
// reads them (LugarBancoPrestador.h; `cadastro`: the registered codes as written): of the
// spellings in case a folder holds, the one the opening reads (NomeLidoNaPasta).
QSet<QString> LidosPeloSistema(const QStringList& nomes, const NumerosCadastrados& cadastro) {
    QHash<QString, QStringList> porPasta; // folder (with its "/") -> the names of its databases
    for (const QString& n : nomes) {
        if (!EhModeloPrestador(n) && !BancoNoLugarLido(n, cadastro))
            continue;
        const qsizetype barra = n.lastIndexOf(QLatin1Char('/'));
        porPasta[n.left(barra + 1)] << n.mid(barra + 1);
    }
    QSet<QString> r;
    for (auto p = porPasta.cbegin(); p != porPasta.cend(); ++p)
        r.insert(p.key() + NomeLidoNaPasta(p.value()));
    return r;
}

// The system's reading of a folder's names.
int LePastaDoSistema(const QByteArray& pasta, QList<QByteArray>& nomes) {
    DIR* d = ::opendir(pasta.constData());
    if (!d)
        return errno;
    int erro = 0;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            erro = errno;
            break;
        }
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            nomes << n;
    }
    ::closedir(d);
    return erro;
}

// Every name under the folder `raiz` (bytes, as the system holds them; hidden ones too),
// relative to it, each folder before what it holds, links not followed: `visita` gets the name
// and its type (lstat), and for a folder whether to go into it. A folder that cannot be read
// (`le` fails) is handed over again with its system error number (`erro`, else 0).
void PercorrePasta(const QByteArray& raiz, const QByteArray& relativo, const LeituraPasta& le,
                   const std::function<bool(const QByteArray&, mode_t, int)>& visita) {
    const QByteArray pasta = relativo.isEmpty() ? raiz : raiz + '/' + relativo;
    QList<QByteArray> nomes;
    if (const int erro = le(pasta, nomes); erro != 0) {
        if (!relativo.isEmpty())
            visita(relativo, S_IFDIR, erro);
        return;
    }
    for (const QByteArray& n : std::as_const(nomes)) {
        const QByteArray rel = relativo.isEmpty() ? n : relativo + '/' + n;
        struct stat st {};
        if (::lstat((raiz + '/' + rel).constData(), &st) != 0)
            continue;
        if (visita(rel, st.st_mode, 0) && S_ISDIR(st.st_mode))
            PercorrePasta(raiz, rel, le, visita);
    }
}

// A name's bytes as text, each byte that belongs to no valid UTF-8 sequence written "\xHH".
QString NomeLegivel(const QByteArray& bruto) {
    QString r;
    qsizetype i = 0;
    while (i < bruto.size()) {
        bool lido = false;
        for (qsizetype n = 1; n <= 4 && i + n <= bruto.size() && !lido; ++n) {
            const QByteArray pedaco = bruto.mid(i, n);
            const QString s = QString::fromUtf8(pedaco);
            if (s.toUtf8() == pedaco) {
                r += s;
                i += n;
                lido = true;
            }
        }
        if (!lido) {
            r += QStringLiteral("\\x") +
                 QString::number(quint8(bruto[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return r;
}

} // namespace

AdmissaoNaCopia AdmiteNaCopia(const QString& nome) {
    const auto recusa = [](const QString& motivo) {
        return AdmissaoNaCopia{AdmissaoNaCopia::Recusa, motivo};
    };
    if (nome.contains(QLatin1Char('\\')))
        return recusa(QStringLiteral("o nome tem uma barra invertida (\\)"));
    if (!NomeValido(nome))
        return recusa(QStringLiteral("o nome não é um caminho relativo válido"));
    if (!NomeBrutoValido(nome.toUtf8()))
        return recusa(QStringLiteral("uma parte do nome termina em ponto"));
    if (TemParteDeDiario(nome))
        return recusa(QStringLiteral(
            "tem nome de diário de banco de dados, ou está numa pasta de nome de diário ou de trava de banco "
            "de dados"));
    if (DaConfiguracao(nome))
        return recusa(QStringLiteral("tem o nome do banco de configuração, ou está numa pasta desse nome"));
    if (NaPastaDeObras(nome))
        return {AdmissaoNaCopia::Passa,
                QStringLiteral("está numa pasta com o nome da pasta de trabalho da restauração (%1), que a "
                               "restauração não repõe")
                    .arg(kPastaObras)};
    if (!nome.endsWith(QLatin1Char('/')) && ArquivoDeTrabalho(nome.section(QLatin1Char('/'), -1)))
        return {AdmissaoNaCopia::Passa, QStringLiteral("tem nome de arquivo de trabalho do sistema")};
    return {};
}

QHash<QString, QString> GrafiasRepetidas(const QStringList& nomes, const NumerosCadastrados& cadastro) {
    const QSet<QString> lidos = LidosPeloSistema(nomes, cadastro);
    QStringList ordem;
    for (const QString& n : nomes)
        if (lidos.contains(n))
            ordem << n;
    for (const QString& n : nomes)
        if (!lidos.contains(n))
            ordem << n;
    QHash<QString, QString> grafias; // each part's path, folded, and its spelling held
    QHash<QString, QString> r;
    for (const QString& nome : std::as_const(ordem)) {
        QString n = nome;
        if (n.endsWith(QLatin1Char('/')))
            n.chop(1);
        QString prefixo, outra;
        QList<std::pair<QString, QString>> novos;
        for (const QString& parte : n.split(QLatin1Char('/'))) {
            prefixo += (prefixo.isEmpty() ? QString() : QStringLiteral("/")) + parte;
            const QString chave = prefixo.toCaseFolded();
            const auto v = grafias.constFind(chave);
            if (v == grafias.constEnd()) {
                novos.append({chave, prefixo});
            } else if (*v != prefixo) {
                outra = *v;
                break;
            }
        }
        if (!outra.isEmpty()) {
            r.insert(nome, outra);
            continue;
        }
        for (const auto& [chave, grafia] : novos)
            grafias.insert(chave, grafia);
    }
    return r;
}

ExameCopia ExaminaPastaDados(const QString& pastaDados, const LeituraPasta& le) {
    ExameCopia r;
    const auto deixa = [&](const QString& nome, const QString& motivo) { r.deixados.append({nome, motivo}); };
    QByteArray raiz = QFile::encodeName(pastaDados);
    while (raiz.size() > 1 && raiz.endsWith('/'))
        raiz.chop(1);
    const QList<copia_seguranca::PrestadorCadastrado> cadastrados = copia_seguranca::PrestadoresCadastrados();
    const NumerosCadastrados cadastro = copia_seguranca::NumerosDosPrestadores(cadastrados);
    const LeituraPasta leitura = le ? le : LeituraPasta(LePastaDoSistema);
    PercorrePasta(raiz, {}, leitura, [&](const QByteArray& bruto, mode_t modo, int erro) {
        const bool pasta = S_ISDIR(modo);
        const QString nome = QString::fromUtf8(bruto);
        // The archive holds names as UTF-8 text: any other would come back as another name.
        if (nome.toUtf8() != bruto) {
            deixa(NomeLegivel(bruto) + (pasta ? QStringLiteral("/") : QString()),
                  pasta
                      ? QStringLiteral(
                            "o nome da pasta não é um texto UTF-8 válido, e a cópia não a pode guardar "
                            "com este nome, nem o que ela contém")
                      : QStringLiteral("o nome não é um texto UTF-8 válido, e a cópia não o pode guardar com "
                                       "este nome"));
            return false;
        }
        if (erro != 0) {
            deixa(nome + QLatin1Char('/'),
                  QStringLiteral("a pasta não pode ser lida (%1), e a cópia não guarda o que ela contém")
                      .arg(erro == EACCES || erro == EPERM ? QStringLiteral("não há permissão de leitura")
                                                           : TextoErroSistema(erro)));
            return false;
        }
        const QString parte = nome.section(QLatin1Char('/'), -1);
        const QString caminho = QFile::decodeName(raiz + '/' + bruto);
        // What restores that died left in their work folders.
        if (!pasta && NaPastaDeObras(nome) && copia_seguranca::ObraDeRestauracao(parte))
            return false;
        if (S_ISLNK(modo)) {
            deixa(nome, QStringLiteral("é um atalho (link simbólico), que a cópia não segue"));
            return false;
        }
        if (pasta)
            return true;
        if ((!nome.contains(QLatin1Char('/')) && DaConfiguracao(parte)) || DoBancoAoLado(caminho))
            return false;
        if (!S_ISREG(modo)) {
            deixa(nome, QStringLiteral("não é um arquivo comum (fila, soquete ou dispositivo)"));
            return false;
        }
        const AdmissaoNaCopia admissao = AdmiteNaCopia(nome);
        if (admissao.tipo == AdmissaoNaCopia::Recusa)
            deixa(nome, admissao.motivo + QStringLiteral(", e a restauração não o aceitaria"));
        else if (admissao.tipo == AdmissaoNaCopia::Passa)
            deixa(nome, admissao.motivo);
        else if (FormaDeBancoDePrestador(nome) && !BancoNoLugarLido(nome, cadastro))
            // A copy or rename of a provider's database where the program never reads it (another
            // spelling of a registered code, a code no row holds): the restore puts a provider's
            // database only where the program reads it.
            if (const QString lugares = copia_seguranca::LugaresLidos(nome, cadastro); !lugares.isEmpty())
                deixa(nome, QStringLiteral(
                                "tem nome de banco de dados de prestador fora do lugar em que o sistema o "
                                "lê (%1), e a restauração não o aceitaria")
                                .arg(lugares));
            else
                deixa(nome, QStringLiteral("tem nome de banco de dados de prestador de um código que nenhum "
                                           "prestador cadastrado tem (%1), e o sistema nunca o lê: a "
                                           "restauração não o aceitaria")
                                .arg(CodigoDoBancoDePrestador(nome).value_or(QString())));
        else
            r.arquivos.append({nome, caminho});
        return false;
    });
    std::sort(r.arquivos.begin(), r.arquivos.end(),
              [](const ArquivoCopia& a, const ArquivoCopia& b) { return a.nome < b.nome; });
    // Names that differ only in case in some part are one file or folder to the restore into an
    // empty folder: the one the program reads is kept, else the first.
    QStringList nomes;
    for (const ArquivoCopia& f : std::as_const(r.arquivos))
        nomes << f.nome;
    const QHash<QString, QString> repetidas = GrafiasRepetidas(nomes, cadastro);
    QList<ArquivoCopia> unicos;
    for (const ArquivoCopia& f : std::as_const(r.arquivos)) {
        const auto v = repetidas.constFind(f.nome);
        if (v == repetidas.constEnd()) {
            unicos << f;
            continue;
        }
        const qsizetype partes = v->count(QLatin1Char('/'));
        if (partes == f.nome.count(QLatin1Char('/')))
            deixa(f.nome,
                  QStringLiteral("difere de \"%1\" só em maiúsculas e minúsculas, e a restauração não "
                                 "aceitaria os dois")
                      .arg(*v));
        else
            deixa(f.nome, QStringLiteral("a pasta \"%1\" difere de \"%2\" só em maiúsculas e minúsculas, e a "
                                         "restauração não aceitaria as duas")
                              .arg(f.nome.section(QLatin1Char('/'), 0, int(partes)), *v));
    }
    r.arquivos.clear();
    // The databases where the program reads them are read as the restore reads them: one it
    // would refuse for what it holds (damaged, of another shape or a newer program, another
    // provider's rows or name) is named and left out.
    const QMap<QString, QString> nomesPrestadores = copia_seguranca::NomesDosPrestadores(cadastrados);
    for (const ArquivoCopia& f : std::as_const(unicos)) {
        const DestinoBanco paraOnde = DestinoDaEntrada(f.nome, nomesPrestadores);
        QString diferenca;
        const int motivo = paraOnde.tipo == DestinoBanco::Outro
                               ? -1
                               : copia_seguranca::MotivoNaCopia(f.caminho, paraOnde, diferenca);
        if (motivo >= 0)
            deixa(f.nome, copia_seguranca::TextoDoConteudoRecusado(motivo, diferenca));
        else
            r.arquivos << f;
    }
    // Past the most a backup holds, the last by name go; the databases the program reads stay.
    if (r.arquivos.size() > MaximoEntradasCopia) {
        nomes.clear();
        for (const ArquivoCopia& f : std::as_const(r.arquivos))
            nomes << f.nome;
        const QSet<QString> lidos = LidosPeloSistema(nomes, cadastro);
        qsizetype sobra = r.arquivos.size() - MaximoEntradasCopia;
        for (qsizetype i = r.arquivos.size() - 1; i >= 0 && sobra > 0; --i) {
            if (lidos.contains(r.arquivos[i].nome))
                continue;
            deixa(r.arquivos[i].nome,
                  QStringLiteral("passa dos %1 arquivos que uma cópia de segurança guarda")
                      .arg(MaximoEntradasCopia));
            r.arquivos.removeAt(i);
            --sobra;
        }
    }
    std::sort(r.deixados.begin(), r.deixados.end(),
              [](const ArquivoDeixado& a, const ArquivoDeixado& b) { return a.nome < b.nome; });
    return r;
}

QList<ArquivoCopia> ArquivosDaPastaDados(const QString& pastaDados) {
    return ExaminaPastaDados(pastaDados).arquivos;
}

bool DentroDaPasta(const QString& caminho, const QString& pasta) {
    QString c = QFileInfo(caminho).canonicalFilePath();
    if (c.isEmpty())
        c = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    QString p = QFileInfo(pasta).canonicalFilePath();
    if (p.isEmpty())
        p = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    return c == p || c.startsWith(ComBarra(p));
}

ResultadoCopia CompactaPastaDados(const QString& pastaDados, const QString& arquivoZip, AcompanhaZip& a) {
    ResultadoCopia r;
    QList<ArquivoCopia> arquivos;
    const QString obra = arquivoZip + QStringLiteral(".incompleta");
    // The backups into this folder hold it locked (shared) while they run; the one that finds
    // itself alone removes what backups that died left: the work file and the zip library's
    // own work files beside it ("<work file>.XXXXXX").
    TravaDaPasta trava(QFileInfo(arquivoZip).absolutePath());
    if (trava.sozinha())
        copia_seguranca::LimpaCopiasMortas(QFileInfo(arquivoZip).absolutePath(), QFileInfo(obra).fileName());
    ::unlink(Nativo(obra).constData());
    int erro = 0;
    zip_t* z = zip_open(Nativo(obra).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z) {
        r.codigo = resultadoZip::ImpossivelCriarZip;
        return r;
    }
    // The archive is written when it is closed: a folder it cannot be written in is found out
    // now, with its cause, before the data folder is read.
    {
        const int fd = CriaObraTravada(obra, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            r.erroSistema = errno;
            r.arquivoErro = arquivoZip;
            zip_discard(z);
            r.codigo = resultadoZip::ImpossivelCriarArquivo;
            return r;
        }
        ::close(fd);
        ::unlink(Nativo(obra).constData());
    }
    const ExameCopia exame = ExaminaPastaDados(pastaDados);
    const QList<ArquivoCopia>& todos = exame.arquivos;
    r.deixados = exame.deixados;
    r.total = int(todos.size());
    for (const ArquivoCopia& f : todos) {
        const int fd = ::open(Nativo(f.caminho).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            a.naoPodeCompactar(f.nome, e == ENOENT ? motivoZip::NaoEncontrado : motivoZip::NaoAbre);
            if (e == ENOENT) {
                r.ignorados << f.nome;
                continue;
            }
            zip_discard(z);
            r.codigo = resultadoZip::Interrompido;
            r.ignorados << f.nome;
            return r;
        }
        ::close(fd);
        zip_source_t* s = zip_source_file(z, Nativo(f.caminho).constData(), 0, -1);
        const zip_int64_t i =
            s ? zip_file_add(z, f.nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            zip_discard(z);
            r.codigo = resultadoZip::ImpossivelCriarArquivo;
            return r;
        }
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0600) << 16);
        arquivos << f;
    }
    const QByteArray comentario = ComentarioContador();
    if (arquivos.isEmpty()) {
        zip_discard(z);
        if (!GravaZipVazio(obra, comentario)) {
            r.erroSistema = errno;
            r.arquivoErro = arquivoZip;
            ::unlink(Nativo(obra).constData());
            r.codigo = resultadoZip::ImpossivelCriarArquivo;
            return r;
        }
    } else {
        if (!comentario.isEmpty())
            zip_set_archive_comment(z, comentario.constData(), zip_uint16_t(comentario.size()));
        EstadoCompacta e{&a, &arquivos};
        zip_register_progress_callback_with_state(z, 0.01, ProgressoCompacta, nullptr, &e);
        zip_register_cancel_callback_with_state(z, CancelaZip, nullptr, &a);
        const mode_t antes = ::umask(077);
        const int fechou = zip_close(z);
        ::umask(antes);
        if (fechou != 0) {
            zip_error_t* erroZip = zip_get_error(z);
            const int ze = zip_error_code_zip(erroZip);
            // What the system said when the zip library wrote (a full disk, ...).
            if (zip_error_system_type(erroZip) == ZIP_ET_SYS) {
                r.erroSistema = zip_error_code_system(erroZip);
                r.arquivoErro = arquivoZip;
            }
            zip_discard(z);
            ::unlink(Nativo(obra).constData());
            r.codigo =
                ze == ZIP_ER_CANCELLED ? resultadoZip::Interrompido : resultadoZip::ImpossivelCriarArquivo;
            return r;
        }
    }
    ::chmod(Nativo(obra).constData(), 0600);
    {
        const int fd = ::open(Nativo(obra).constData(), O_RDONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::fsync(fd) == 0;
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok || std::rename(Nativo(obra).constData(), Nativo(arquivoZip).constData()) != 0) {
            r.erroSistema = ok ? errno : err;
            r.arquivoErro = arquivoZip;
            ::unlink(Nativo(obra).constData());
            r.codigo = resultadoZip::ImpossivelCriarArquivo;
            return r;
        }
    }
    SincronizaPasta(QFileInfo(arquivoZip).absolutePath());
    r.arquivos = int(arquivos.size());
    a.progresso(100);
    return r;
}

QString TextoErroSistema(int erro) {
    return TextoCausa(erro);
}

QString TextoErroZip(int codigo) {
    if (codigo < resultadoZip::ErroZip)
        return {};
    switch (codigo - resultadoZip::ErroZip) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("o arquivo não é um arquivo zip");
    case ZIP_ER_INCONS:
        return QStringLiteral(
            "o arquivo zip está inconsistente: danificado, cortado ou alterado depois de gravado");
    case ZIP_ER_EXISTS:
        return QStringLiteral("o arquivo zip tem dois arquivos de mesmo nome");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("o arquivo não pode ser lido");
    case ZIP_ER_EOF:
        return QStringLiteral("o arquivo zip termina antes do fim: está cortado");
    case ZIP_ER_MEMORY:
        return QStringLiteral("falta memória para ler o arquivo zip");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("o arquivo zip é parte de uma cópia em vários discos");
    default:
        return QStringLiteral("o arquivo zip está danificado ou não foi feito pelo sistema");
    }
}

ListagemCopia ListaCopia(const QString& arquivoZip) {
    ListagemCopia l;
    if (!QFileInfo(arquivoZip).isFile()) {
        l.codigo = resultadoZip::NaoEncontrado;
        return l;
    }
    int erro = 0;
    zip_t* z = zip_open(Nativo(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!z) {
        l.codigo = resultadoZip::ErroZip + erro;
        return l;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    l.quantidade = n;
    if (n > MaximoEntradasCopia) {
        l.codigo = resultadoZip::EntradasDemais;
        zip_discard(z);
        return l;
    }
    // The names as the archive holds them: the library's are cut at a NUL.
    const std::optional<QList<QByteArray>> brutos = NomesBrutos(arquivoZip);
    if (!brutos || brutos->size() != n) {
        l.codigo = resultadoZip::ErroZip + ZIP_ER_INCONS;
        zip_discard(z);
        return l;
    }
    QSet<QString> vistos;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString s = nome ? QString::fromUtf8(nome) : QString();
        zip_uint8_t so = 0;
        zip_uint32_t atributos = 0;
        bool tipoOk = true;
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &so, &atributos) == 0 &&
            so == ZIP_OPSYS_UNIX) {
            const mode_t modo = mode_t(atributos >> 16);
            const mode_t tipo = modo & S_IFMT;
            tipoOk = tipo == 0 || tipo == S_IFREG || (tipo == S_IFDIR && s.endsWith(QLatin1Char('/')));
        }
        // The same name twice (a file and a folder): one place to the restore. Names that differ
        // only in case are checked entry by entry, by the backup's rule (GrafiasRepetidas).
        QString chave = s;
        if (chave.endsWith(QLatin1Char('/')))
            chave.chop(1);
        const bool repetido = vistos.contains(chave);
        vistos.insert(chave);
        const QByteArray& bruto = (*brutos)[i];
        if (!nome || !tipoOk || repetido || !NomeBrutoValido(bruto) ||
            AdmiteNaCopia(s).tipo == AdmissaoNaCopia::Recusa) {
            l.codigo = resultadoZip::EntradaInvalida;
            l.invalida =
                bruto.contains('\0') ? QString::fromUtf8(bruto).replace(QChar(0), QStringLiteral("\\0")) : s;
            l.entradas.clear();
            zip_discard(z);
            return l;
        }
        if (AdmiteNaCopia(s).tipo == AdmissaoNaCopia::Guarda)
            l.entradas << s;
    }
    zip_discard(z);
    l.grafias = GrafiasRepetidas(
        l.entradas, copia_seguranca::NumerosDosPrestadores(copia_seguranca::PrestadoresCadastrados()));
    return l;
}

ResultadoCopia ExtraiCopia(const QString& arquivoZip, const QString& pastaDados, const QStringList& entradas,
                           AcompanhaZip& a) {
    ResultadoCopia r;
    r.total = int(entradas.size());
    // The listing's checks again: the archive may have changed since.
    const ListagemCopia l = ListaCopia(arquivoZip);
    if (l.codigo != resultadoZip::Sucesso) {
        r.codigo = l.codigo;
        r.ignorados = entradas;
        return r;
    }
    int erro = 0;
    zip_t* z = zip_open(Nativo(arquivoZip).constData(), ZIP_RDONLY, &erro);
    if (!z) {
        r.codigo = resultadoZip::ErroZip + erro;
        r.ignorados = entradas;
        return r;
    }
    const QString raiz = ComBarra(pastaDados);
    QDir().mkpath(raiz);
    const QList<copia_seguranca::PrestadorCadastrado> cadastrados = copia_seguranca::PrestadoresCadastrados();
    const QMap<QString, QString> nomes = copia_seguranca::NomesDosPrestadores(cadastrados);
    const NumerosCadastrados numeros = copia_seguranca::NumerosDosPrestadores(cadastrados);
    copia_seguranca::LimpaRestauracoesMortas(raiz);
    // What the archive declares of each file, summed before anything is written.
    zip_uint64_t total = 0, feito = 0;
    for (const QString& e : entradas) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (l.entradas.contains(e) && zip_stat(z, e.toUtf8().constData(), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE))
            total = st.size > std::numeric_limits<zip_uint64_t>::max() - total
                        ? std::numeric_limits<zip_uint64_t>::max()
                        : total + st.size;
    }
    const qint64 livre = copia_seguranca::EspacoLivre(raiz);
    if (livre >= 0 && copia_seguranca::EspacoNecessario(total) > livre) {
        zip_discard(z);
        r.codigo = resultadoZip::SemEspaco;
        r.necessario = copia_seguranca::EspacoNecessario(total);
        r.livre = livre;
        r.ignorados = entradas;
        return r;
    }
    // The files written whole into their work files, put in place together at the end.
    QList<copia_seguranca::ObraPronta> prontos;
    const auto interrompe = [&](qsizetype desde) {
        r.codigo = resultadoZip::Interrompido;
        for (qsizetype k = desde; k < entradas.size(); ++k)
            r.ignorados << entradas[k];
    };
    for (qsizetype k = 0; k < entradas.size(); ++k) {
        const QString& e = entradas[k];
        if (a.cancelado()) {
            interrompe(k);
            break;
        }
        if (!l.entradas.contains(e)) {
            a.naoPodeRestaurar(e, motivoZip::NaoEncontrado);
            r.ignorados << e;
            continue;
        }
        a.arquivo(e);
        const auto recusa = [&](int motivo, const QString& detalhe) {
            a.naoPodeRestaurarPorque(e, motivo, detalhe);
            r.ignorados << e;
        };
        // A name one of whose folders the archive holds spelled otherwise: restored, the two
        // would be one where case does not count, and into an empty data folder the first one
        // restored would refuse the other.
        if (const auto g = l.grafias.constFind(e); g != l.grafias.constEnd()) {
            recusa(motivoZip::GrafiaNaCopia, QStringLiteral("\"%1\"").arg(*g));
            continue;
        }
        // A second spelling of a name the data folder holds would be a file the program never
        // reads, and one file too many to a system that ignores case.
        const QString outra = copia_seguranca::OutraGrafiaNaPasta(raiz, e);
        if (!outra.isEmpty()) {
            recusa(motivoZip::OutraGrafia, QStringLiteral("\"%1\"").arg(outra));
            continue;
        }
        if (FormaDeBancoDePrestador(e) && !BancoNoLugarLido(e, numeros)) {
            const QString lugares = copia_seguranca::LugaresLidos(e, numeros);
            recusa(motivoZip::ForaDoLugar, lugares.isEmpty()
                                               ? QStringLiteral("nenhum prestador cadastrado tem o código %1")
                                                     .arg(CodigoDoBancoDePrestador(e).value_or(QString()))
                                               : QStringLiteral("ele o lê em ") + lugares);
            continue;
        }
        const DestinoBanco paraOnde = DestinoDaEntrada(e, nomes);
        if (e.endsWith(QLatin1Char('/'))) {
            if (!CriaPastas(raiz, e))
                recusa(motivoZip::NaoRestaurada, TextoErroSistema(errno));
            continue;
        }
        const qsizetype barra = e.lastIndexOf(QLatin1Char('/'));
        const QString destino = raiz + e;
        if ((barra > 0 && !CriaPastas(raiz, e.left(barra)))) {
            recusa(motivoZip::NaoRestaurada, TextoErroSistema(errno));
            continue;
        }
        struct stat atual {};
        if (::lstat(Nativo(destino).constData(), &atual) == 0) {
            if (!S_ISREG(atual.st_mode)) {
                recusa(motivoZip::NaoRestaurada,
                       QStringLiteral(
                           "o lugar na pasta de dados é de uma pasta, ou de algo que não é um arquivo"));
                continue;
            }
            const Resposta resp = a.substitui(e);
            if (resp == Resposta::Cancelar) {
                interrompe(k);
                break;
            }
            if (resp != Resposta::Sim) {
                if (paraOnde.tipo == DestinoBanco::Prestador)
                    r.bancosMantidos.append(copia_seguranca::BancoDe(e, paraOnde));
                continue;
            }
        }
        zip_stat_t declarado;
        zip_stat_init(&declarado);
        zip_file_t* zf =
            zip_stat(z, e.toUtf8().constData(), 0, &declarado) == 0 && (declarado.valid & ZIP_STAT_SIZE)
                ? zip_fopen(z, e.toUtf8().constData(), 0)
                : nullptr;
        if (!zf) {
            // An entry sealed with a password: no backup of this program has one.
            const int ze = zip_error_code_zip(zip_get_error(z));
            const bool cifrada = ze == ZIP_ER_NOPASSWD || ze == ZIP_ER_WRONGPASSWD ||
                                 ze == ZIP_ER_ENCRNOTSUPP ||
                                 ((declarado.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                                  declarado.encryption_method != ZIP_EM_NONE);
            a.naoPodeRestaurar(e, cifrada ? motivoZip::Criptografado : motivoZip::Danificado);
            r.ignorados << e;
            continue;
        }
        QString obra;
        int fd = CriaObraDeRestauracao(destino, obra);
        const bool criou = fd >= 0;
        // A database where the program reads one; any other file, whatever its name, is the
        // user's and restored as it is.
        const bool banco = paraOnde.tipo != DestinoBanco::Outro;
        int motivo = -1;
        int erroGravacao = fd < 0 ? errno : 0;
        bool cancelou = false;
        zip_uint64_t desteArquivo = 0;
        if (fd < 0) {
            motivo = motivoZip::NaoRestaurada;
        } else {
            char buf[1 << 16];
            for (;;) {
                const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
                if (n < 0) {
                    motivo = zip_error_code_zip(zip_file_get_error(zf)) == ZIP_ER_CRC ? motivoZip::ErroCRC
                                                                                      : motivoZip::Danificado;
                    break;
                }
                if (n == 0) {
                    if (desteArquivo != declarado.size)
                        motivo = motivoZip::Danificado;
                    break;
                }
                // A database begins with the engine's mark: anything else is not written out
                // whole before it is found out.
                if (desteArquivo == 0 && banco &&
                    (n < zip_int64_t(sizeof copia_seguranca::kMarcaBanco) ||
                     std::memcmp(buf, copia_seguranca::kMarcaBanco, sizeof copia_seguranca::kMarcaBanco) !=
                         0)) {
                    motivo = motivoZip::Danificado;
                    break;
                }
                // An entry that grows past the size it declares is stopped there.
                desteArquivo += zip_uint64_t(n);
                if (desteArquivo > declarado.size) {
                    motivo = motivoZip::Danificado;
                    break;
                }
                if (const int e = EscreveTudo(fd, buf, n); e != 0) {
                    erroGravacao = e;
                    motivo = motivoZip::NaoRestaurada;
                    break;
                }
                feito += zip_uint64_t(n);
                if (total > 0)
                    a.progresso(int(feito * 100 / total));
                if (a.cancelado()) {
                    cancelou = true;
                    break;
                }
            }
            if (::close(fd) != 0 && motivo < 0) {
                erroGravacao = errno;
                motivo = motivoZip::NaoRestaurada;
            }
        }
        zip_fclose(zf);
        if (cancelou) {
            ::unlink(Nativo(obra).constData());
            interrompe(k);
            break;
        }
        // A database replaces the live one only when it is one this program can open.
        QString diferenca;
        if (motivo < 0 && banco)
            motivo = copia_seguranca::MotivoBancoRecusado(obra, destino, paraOnde, diferenca);
        if (motivo >= 0) {
            if (criou)
                ::unlink(Nativo(obra).constData());
            if (motivo == motivoZip::NaoRestaurada && erroGravacao != 0) {
                recusa(motivoZip::NaoRestaurada, TextoErroSistema(erroGravacao));
                continue;
            }
            if (diferenca.isEmpty())
                a.naoPodeRestaurar(e, motivo);
            else
                a.bancoRecusado(e, motivo, diferenca);
            r.ignorados << e;
            continue;
        }
        prontos.append({e, obra, destino, paraOnde});
    }
    zip_discard(z);
    copia_seguranca::PoeNoLugar(prontos, a, r);
    // The failures in the order of the entries (those of the putting in place came last).
    QHash<QString, qsizetype> ordem;
    for (qsizetype k = 0; k < entradas.size(); ++k)
        ordem.insert(entradas[k], k);
    std::stable_sort(r.ignorados.begin(), r.ignorados.end(),
                     [&](const QString& x, const QString& y) { return ordem.value(x) < ordem.value(y); });
    // The work folders this restore made, left empty.
    copia_seguranca::LimpaRestauracoesMortas(raiz);
    return r;
}

UsoExclusivo::UsoExclusivo() {
    FechaBancos();
    QStringList caminhos{caminhoBD};
    if (!caminhoBDPrestador.isEmpty())
        caminhos << caminhoBDPrestador;
    for (const QString& c : caminhos) {
        if (c.isEmpty())
            continue;
        std::optional<TravaPresenca> t;
        try {
            t = TravaPresenca::Exclusiva(c);
        } catch (const Erro&) {
            // The lock file cannot be opened for writing: the folder's fault, said as such.
            const QString trava = ArquivoTrava(c);
            const int fd = ::open(Nativo(trava).constData(), O_RDWR | O_CLOEXEC);
            m_erro = fd >= 0 ? EACCES : errno;
            if (fd >= 0)
                ::close(fd);
            if (m_erro == ENOENT)
                m_erro =
                    ::access(Nativo(QFileInfo(trava).absolutePath()).constData(), W_OK) == 0 ? EACCES : errno;
            m_arquivo = QFileInfo(trava).absolutePath();
            m_travas.clear();
            return;
        }
        if (!t->ativa()) {
            m_travas.clear();
            return;
        }
        m_travas.push_back(std::move(*t));
    }
    m_ok = true;
}

void UsoExclusivo::libera() {
    m_travas.clear();
    m_ok = false;
}

void ReabreBancos() {
    if (!AbreBD())
        EncerraPrograma();
}

namespace {
ResultadoCopia SobUsoExclusivo(const std::function<ResultadoCopia()>& trabalho,
                               const std::function<void(const std::function<void()>&)>& executa) {
    ResultadoCopia r;
    {
        UsoExclusivo uso;
        if (!uso.ok()) {
            r.codigo = uso.erroSistema() != 0 ? resultadoZip::PastaSemGravacao : resultadoZip::EmUso;
            r.erroSistema = uso.erroSistema();
            r.arquivoErro = uso.arquivoErro();
        } else if (executa) {
            executa([&] { r = trabalho(); });
        } else {
            r = trabalho();
        }
    }
    ReabreBancos();
    return r;
}
} // namespace

ResultadoCopia FazCopiaSeguranca(const QString& pastaDados, const QString& pastaDestino, AcompanhaZip& a,
                                 const std::function<void(const std::function<void()>&)>& executa) {
    if (DentroDaPasta(pastaDestino, pastaDados)) {
        ResultadoCopia r;
        r.codigo = resultadoZip::ImpossivelCriarArquivo;
        return r;
    }
    const QString zip = ComBarra(pastaDestino) + NomeArquivoCopia;
    return SobUsoExclusivo([&] { return CompactaPastaDados(pastaDados, zip, a); }, executa);
}

namespace {

// The archive's comment as it stands; nothing when the archive does not open.
std::optional<QByteArray> ComentarioDaCopia(const QString& arquivoZip) {
    int erro = 0;
    zip_t* z = zip_open(Nativo(arquivoZip).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return std::nullopt;
    int tamanho = 0;
    const char* c = zip_get_archive_comment(z, &tamanho, ZIP_FL_ENC_RAW);
    const QByteArray comentario = c && tamanho > 0 ? QByteArray(c, tamanho) : QByteArray();
    zip_discard(z);
    return comentario;
}

std::optional<QString> ContadorDoComentario(const QByteArray& comentario) {
    if (!comentario.startsWith(kComentarioContador))
        return std::nullopt;
    const QString valor = QString::fromLatin1(comentario.mid(kComentarioContador.size()));
    if (!ContadorValido(valor))
        return std::nullopt;
    return valor;
}

} // namespace

std::optional<QString> ContadorDaCopia(const QString& arquivoZip) {
    const std::optional<QByteArray> comentario = ComentarioDaCopia(arquivoZip);
    return comentario ? ContadorDoComentario(*comentario) : std::nullopt;
}

QString ComentarioSemContador(const QString& arquivoZip) {
    const std::optional<QByteArray> comentario = ComentarioDaCopia(arquivoZip);
    if (!comentario || comentario->isEmpty() || ContadorDoComentario(*comentario))
        return {};
    QString citado;
    for (const char b : comentario->left(80))
        citado += b >= ' ' && b < 0x7f ? QLatin1Char(b) : QLatin1Char('?');
    return QStringLiteral("o comentário do arquivo da cópia de segurança diz «") + citado +
           (comentario->size() > 80 ? QStringLiteral("...") : QString()) +
           QStringLiteral("», que não é um contador de transmissões que o programa leia (a cópia foi "
                          "alterada depois de feita, ou não foi feita por este programa). O contador deste "
                          "computador ficou como estava e será conferido no histórico de arquivos enviados "
                          "antes da próxima transmissão.");
}

ResultadoCopia RestauraCopiaSeguranca(const QString& arquivoZip, const QString& pastaDados,
                                      const QStringList& entradas, AcompanhaZip& a,
                                      const std::function<void(const std::function<void()>&)>& executa) {
    ResultadoCopia r =
        SobUsoExclusivo([&] { return ExtraiCopia(arquivoZip, pastaDados, entradas, a); }, executa);
    if (r.codigo != resultadoZip::Sucesso)
        return r;
    // The counter never goes back with a restore: raised to the backup's when that is higher, and
    // unsure either way (sends may have gone after the backup was made).
    try {
        if (const std::optional<QString> daCopia = ContadorDaCopia(arquivoZip))
            ElevaContador(*daCopia);
        else
            r.avisoContador = ComentarioSemContador(arquivoZip);
    } catch (const std::exception& e) {
        r.avisoContador = ComoErro(e).descricao();
    }
    try {
        MarcaContadorIncerto(CausaMarca::Restauracao);
    } catch (const std::exception& e) {
        r.avisoContador +=
            (r.avisoContador.isEmpty() ? QString() : QStringLiteral("\n")) + ComoErro(e).descricao();
    }
    return r;
}

} // namespace zub
