// Files and folders: the program folder, case-insensitive lookup of names (stored names
// and names typed by users differ in case), whole-file reads and the atomic rewrite of
// configuration files. Failures raise zub::Erro with the program's file error numbers.
#pragma once

#include "plataforma/Erro.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace zub {

// The program folder: $ZUBWIN_HOME when set, else $XDG_DATA_HOME/zubwin
// (~/.local/share/zubwin). Always ends with "/". Not created here.
QString PastaPrograma();

// A program folder that cannot be made or written: its text names the folder, the place that
// failed and the cause, and how to name another (ZUBWIN_HOME). Nothing the program can mend;
// the start-up tells it in a plain box and ends.
class PastaProgramaRecusada : public Erro {
public:
    using Erro::Erro;
};

// The cause of a failure of the system (errno `err`) in the program's words ("o disco está
// cheio", "não há permissão de gravação", ...), for what the program tells the user of its own
// folder and of the files it writes; an error the program does not expect is told by its number.
QString TextoCausa(int err);

// The program folder `pasta`, which exists, cannot be written (errno `err`): raises
// PastaProgramaRecusada naming the folder (and `arquivo`, the file of it that could not be made,
// when given), the cause and ZUBWIN_HOME; 61 on a full disk, else 75.
[[noreturn]] void RecusaGravacaoPastaPrograma(const QString& pasta, int err, const QString& arquivo = {});
// The file `arquivo` of the program folder `pasta` has something else than a file in its place (a
// FIFO, a socket, a device: its st_mode `modo`): raises PastaProgramaRecusada (75) saying what is
// there, that it may be deleted, and ZUBWIN_HOME.
[[noreturn]] void RecusaNaoArquivoPastaPrograma(const QString& pasta, const QString& arquivo, unsigned modo);

// Creates the program folder (and its parents) when missing, readable by its owner only from its
// making (the parents as any folder is made); a program folder that exists keeps its permissions.
// Raises PastaProgramaRecusada when it cannot: 75 when it (or the place it is to be made in)
// cannot be written, 61 on a full disk, 76 otherwise (a file in the way, a place missing).
void GarantePastaPrograma();

// Appends "/" when the path does not end in one (an empty path stays empty).
QString ComBarra(const QString& caminho);

// True for an existing ordinary file (not a folder, not a hidden dot-file).
bool ExisteArquivo(const QString& caminho);
bool ExistePasta(const QString& caminho);

// Finds a file of `pasta` whose name equals `nome` without regard to case. An exact match
// wins over others. Empty when there is none.
QString AchaArquivo(const QString& pasta, const QString& nome);

// The names (not paths) of the entries of `pasta` that are not folders (files, links whether or not they
// lead anywhere, FIFOs, devices, sockets) whose names equal `nome` without regard to case but not
// exactly, sorted: the copies of a file under another spelling of its name ("GERENCIADOR.TXT" beside
// "gerenciador.txt"). Looked at without following links and without opening anything.
QStringList NomesEmOutraCaixa(const QString& pasta, const QString& nome);

// Names (not paths) of the ordinary files of `pasta` whose names match the wildcard
// `padrao` ("SMH*.025", "*.pdf") without regard to case, sorted.
QStringList ListaArquivos(const QString& pasta, const QString& padrao);

// A failure to read or write a file that keeps the cause the system gave (errno, 0 when there is
// none), so that a caller can tell it in the program's words (TextoCausa), or else what the file is
// that kept it from being read ("é um FIFO (pipe nomeado), e não um arquivo comum.").
class ErroDeArquivo : public Erro {
public:
    ErroDeArquivo(int numero, QString descricao, int causa, QString motivo = {})
        : Erro(numero, std::move(descricao)), m_causa(causa), m_motivo(std::move(motivo)) {}
    int causa() const noexcept { return m_causa; }
    const QString& motivo() const noexcept { return m_motivo; }

private:
    int m_causa;
    QString m_motivo;
};

// What a path that is not a regular file is (its st_mode), for a refusal: "é uma pasta, e não um
// arquivo.", "é um FIFO (pipe nomeado), e não um arquivo comum." and the like.
QString TextoNaoComum(unsigned modo);

// Whole contents of a file; raises Erro 53 when it does not exist, 75 when it cannot be read. Opened
// without waiting: a FIFO or a device in its place is refused (75, saying what it is), never waited
// on nor read without end.
QByteArray LeArquivo(const QString& caminho);

// A small settings file read whole with the checks each such file gets: opened without waiting
// (a FIFO or a device in its place would hang the reader for good), only a regular file, never read
// past comum::TamanhoMaximoConfiguracao bytes (one byte more is read, so a file that grows while it
// is read is found out). Empty for an empty file. Raises ErroDeArquivo naming the file: 53 when it
// is missing, 75 saying what keeps it from being read.
QByteArray LeArquivoLimitado(const QString& caminho);

// Why `caminho` is not the user's own file, the only kind a writer that must not give away or split
// what it finds writes over: empty when nothing is there, or when it is a regular file of one name
// (no other hard link) that belongs to this user; else what it is, as words that follow the path
// ("é um link simbólico para «...».", "é um FIFO (pipe nomeado), e não um arquivo comum.", "tem outro
// nome em outro lugar (um link físico).", "pertence a outro usuário."). Looked at without following a
// link and without opening anything.
QString ImpedimentoArquivoProprio(const QString& caminho);

// A file written through a work file ".<name>.XXXXXX" in its own folder, held locked while it
// is written and renamed over the file by confirma() only once complete and flushed to disk:
// a crash, a kill or a full disk leaves either the old file or the new one, never a cut one.
// Given up (abandona(), or destroyed before confirma()), the work file is removed and the old
// file stays as it was. A failure raises 61 (disk full), 76 (no such folder) or 75 and removes
// the work file.
class EscritaAtomica {
public:
    // Creates the work file with `modoCriacao` (less the umask), after removing the work files
    // of this name that writers which died left behind.
    explicit EscritaAtomica(const QString& caminho, unsigned modoCriacao = 0600);
    ~EscritaAtomica();
    EscritaAtomica(const EscritaAtomica&) = delete;
    EscritaAtomica& operator=(const EscritaAtomica&) = delete;

    void escreve(const char* dados, qsizetype tamanho);
    void escreve(const QByteArray& dados) { escreve(dados.constData(), dados.size()); }
    // Flushes to disk and renames over the file, then makes the rename durable. The file gets
    // `modo` when it is given, else the mode of the regular file it replaces (never a mode read
    // through a link), else the creation mode.
    void confirma(int modo = -1);
    // Removes the work file; the file keeps what it held.
    void abandona() noexcept;
    bool aberta() const { return m_fd >= 0; }
    const QString& caminho() const { return m_caminho; }

private:
    [[noreturn]] void falha(int err);
    // How much is written before it is handed to the disk (8 MiB).
    static constexpr qint64 kTrechoEntregue = qint64(8) << 20;
    QString m_caminho;
    QByteArray m_destino, m_temporario;
    int m_fd = -1;
    // Bytes written, and those already handed to the disk.
    qint64 m_escrito = 0, m_entregue = 0;
};

// How the atomic writes hand a file's data (or a folder's entries) to the disk: fsync. A test
// may put its own in place to see which descriptors are synced and when; it returns 0, or -1
// with errno set. Gives back the one it replaced.
using SincronizaDescritor = int (*)(int descritor);
SincronizaDescritor DefineSincronizacao(SincronizaDescritor sincroniza);
// Makes durable at once everything written on the file system of the open `descritor` (syncfs):
// what a work that writes many files does once for the set instead of once a file. Goes through
// the seam below; 0, or -1 with errno set.
int SincronizaSistemaDe(int descritor);
// The seam of SincronizaSistemaDe: syncfs, or a test's own (as DefineSincronizacao). Gives back
// the one it replaced.
SincronizaDescritor DefineSincronizacaoSistema(SincronizaDescritor sincroniza);

// Copies what is left to read of the open `origem` into the open `destino`. False with errno set.
bool CopiaDescritor(int origem, int destino);

// Writes `conteudo` to a temporary file in the same folder (".<name>.XXXXXX"), flushes it to
// disk and renames it over `caminho`, so a crash leaves either the old or the new file, never
// a half one. The file gets `modo` when it is given, else the mode of the regular file it
// replaces (never a mode read through a link), else owner-only. A failure raises ErroDeArquivo.
// Work files of this name left by a writer that died are removed first; the one being written by
// another running program is not (each writer holds a lock on its own work file while it writes).
void GravaArquivoAtomico(const QString& caminho, const QByteArray& conteudo, int modo = -1);
// Removes the work files ".<nome>.XXXXXX" of `pasta` that no running writer holds (the
// leftovers of a writer that died). Returns how many were removed.
int LimpaTemporariosOrfaos(const QString& pasta, const QString& nome);

// Work files of longer work (a restore, an archiving, a backup): the living writer holds its work
// file locked until it renames or removes it, so that the next run of the same work removes
// what a writer that died left, and only that.
// Creates `caminho` as CriaArquivoDaPasta does and locks it for the writer; -1 with errno set
// when it cannot (EEXIST also when a clean-up removed it before the lock: take another name).
int CriaObraTravada(const QString& caminho, int flags);
// Removes the files of `pasta` whose names `ehObra` accepts and that no living writer holds.
// Returns how many were removed.
int LimpaObrasMortas(const QString& pasta, const std::function<bool(const QString&)>& ehObra);

// Makes `pasta` and each missing folder above it, level by level: `pasta` itself owner-only whatever
// the umask, the folders above it as any folder is made. True when it is a folder now; else false
// with the level that could not be made in `nivel`, the folder it was to be made in in `acima` and
// the cause (errno) in `err`.
bool CriaPastaPorNiveis(const QString& pasta, QString& nivel, QString& acima, int& err);

// Creates one folder level (the parent must exist), owner-only. Raises Erro 75 saying that the
// parent cannot be written (no permission, a read-only disk), 61 on a full disk, else 76.
void CriaPasta(const QString& caminho);

// The mode of a new file of a shared data folder: read and write for the owner, and for the
// folder's group what the folder gives its group (read, or read and write); never for others.
// An owner-only folder gives owner-only files. 0600 when the folder cannot be read.
unsigned ModoArquivoDaPasta(const QString& pasta);
// Creates `caminho`, which must not exist, with the mode its folder gives (above), whatever
// the process's umask. Returns the descriptor opened with `flags` (O_CREAT | O_EXCL are
// added), or -1 with errno set.
int CriaArquivoDaPasta(const QString& caminho, int flags);
// Sets `modo` on the file `caminho` only when it is the user's own: a regular file of one name
// (no other hard link) that belongs to this user, opened without following a link. A link and what
// it points at, another user's file, a file with other names elsewhere, a pipe or a device keep
// their modes. True when the file has `modo` now.
bool AjustaModoArquivoProprio(const QString& caminho, unsigned modo);

} // namespace zub
