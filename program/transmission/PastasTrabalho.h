// The work folders of a transmission, shared by the billing-file transmission and the audit and
// appeal documentation: "zub08tmp/" (the data file being sent) and "pdftemp/" (the PDF copies
// under their transmission names), the list of those copies, the zip of PDFs, and the checks on
// the client's outgoing folder and on names that come from files.
//
// Error style: raises zub::Erro (a file that cannot be deleted); the caller's error window
// takes it, or a plain box for a refusal in the program's words.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace zub {

// The work folder of the data file: the program folder + "zub08tmp/".
QString PastaTrabalhoDados();

// One of the program's own work folders ("zub08tmp/", "pdftemp/") held open for one send: made when
// missing (owner-only, CriaPastaPorNiveis), opened once without following a link at its name, checked,
// emptied through that opening of every entry but its subfolders (files, links, FIFOs, sockets, device
// nodes: each removed itself, never followed nor opened, so that nothing left at a work file's name
// blocks a press), and every work file made, read and listed through it, whatever is put at its name
// meanwhile. Only the user's own real folder is used: a link, a file, a FIFO or another user's folder at
// the name, a folder mounted there (a bind mount of any folder, another file system), and a folder that
// is or shows a folder never emptied (PastaProtegida: the PDF folders and what is inside them, the
// billing-file folder...) are refused in words naming it (RecusaExplicada: a plain box), with nothing
// deleted or written. A folder that cannot be made is refused the same way, naming the level that could
// not be made and why. A refusal leaves no descriptor open.
class PastaTrabalho {
public:
    explicit PastaTrabalho(const QString& pasta);
    ~PastaTrabalho();
    PastaTrabalho(const PastaTrabalho&) = delete;
    PastaTrabalho& operator=(const PastaTrabalho&) = delete;

    // The folder's path as the program names it (ending in "/"), for messages.
    const QString& caminho() const { return m_caminho; }
    // Makes the work file `nome` there, write-only and owner-only, never through a link and never over
    // anything that stands at the name: a name taken (a subfolder the emptying keeps, or what another
    // program put there since) is refused in words naming it and what it is (RecusaExplicada).
    // Raises zub::Erro when it cannot be made (61 on a full disk). The caller closes the descriptor.
    int cria(const QString& nome) const;
    // Makes `nome` (as cria) holding `conteudo`.
    void grava(const QString& nome, const QByteArray& conteudo) const;
    // Makes `nome` (as cria) a copy of the regular file `de` (read without waiting on a pipe). Raises
    // Erro 53 naming `de` when it cannot be read, Erro (as cria) when the copy cannot be made.
    void copia(const QString& de, const QString& nome) const;
    // The regular file `nome` of the folder opened for reading, never through a link nor waiting on a
    // pipe; -1 with errno set when it cannot be.
    int abre(const QString& nome) const;
    // Copies the work file `nome` over `para`, outside the work folder, as CopiaArquivo does.
    void copiaPara(const QString& nome, const QString& para) const;
    // The names of the regular files of the folder, in name order.
    QStringList arquivos() const;

private:
    // A descriptor owned by one holder and closed when the holder goes, also when the constructor of the
    // object that holds it throws (a refusal must never leave a folder open behind it).
    class Descritor {
    public:
        Descritor() = default;
        explicit Descritor(int fd) : m_fd(fd) {}
        ~Descritor() { fecha(); }
        Descritor(Descritor&& outro) noexcept : m_fd(std::exchange(outro.m_fd, -1)) {}
        Descritor& operator=(Descritor&& outro) noexcept {
            if (this != &outro) {
                fecha();
                m_fd = std::exchange(outro.m_fd, -1);
            }
            return *this;
        }
        Descritor(const Descritor&) = delete;
        Descritor& operator=(const Descritor&) = delete;

        int fd() const { return m_fd; }
        bool aberto() const { return m_fd >= 0; }
        // Closes it now (nothing when it is not open).
        void fecha();

    private:
        int m_fd = -1;
    };

    QString m_caminho;
    Descritor m_pasta;
};

// A step of a test's run by PastaTrabalho once it has checked and emptied its folder, before anything is
// written there, given the folder's path (what another program may do at that moment: put a link at
// its name). Empty for none. Gives back the one it replaced.
using PassoAposConferir = std::function<void(const QString&)>;
PassoAposConferir DefinePassoAposConferir(PassoAposConferir passo);

// The two work folders of a send, held for it: the PDF copies' folder ("pdftemp/") prepared first, then
// the data file's ("zub08tmp/").
struct PastasEnvio {
    std::shared_ptr<const PastaTrabalho> pdfs, dados;
};
PastasEnvio PreparaPastasEnvio();

// Empties one of the program's work folders ("zub08tmp/", "pdftemp/") of every entry but its subfolders,
// checked as PastaTrabalho checks it; subfolders stay, with what they hold. A missing folder is empty (and is
// not made). Never for a folder the client's parameter file names: those lose only the program's files
// (LimpaPastaCliente).
void EsvaziaPasta(const QString& pasta);

// Why a folder could not be made, in words: the level `nivel`, the folder `acima` it was to be made
// in, and the cause `err` (errno), as CriaPastaPorNiveis gives them.
QString MotivoPastaNaoCriada(const QString& nivel, const QString& acima, int err);

// Empties "zub08tmp/" of the program folder.
void LimpaPastaTemp();

// The full paths of the files of pastaPDFTemp, in name order; empty when the folder holds none.
QStringList ListaArquivosPDFTemp();

// Zips the work files `nomes` of `pasta` (each read through the folder's opening, never through a link)
// into `zip` under their names, then syncs the zip and its folder (through the platform's sync), so that
// a send recorded after it finds it whole. 0, or libzip's error code (ZIP_ER_WRITE when the sync fails,
// ZIP_ER_OPEN when a work file is no longer there as a regular file).
int CompactaArquivos(const PastaTrabalho& pasta, const QStringList& nomes, const QString& zip);

// Copies `de` over `para` (a file there is removed first). Raises zub::Erro when it cannot.
void CopiaArquivo(const QString& de, const QString& para);

// A name that could leave its folder or break a file name (a path separator, a drive colon,
// NUL or "..").
bool NomeInseguro(const QString& nome);

// The folders that are never emptied, not even of the program's own files, whoever names them as
// a client folder: the root, every folder right under it ("/home", "/tmp") and those inside the
// system's trees ("/usr", "/etc", "/boot"...), the user's home folder and the user's folders beside
// it (documents, desktop, downloads...), the program folder, every folder above it and its work
// folders ("zub08tmp/", "pdftemp/"), the data folder and the open provider's folder, the client's
// own folder and its folders of sent copies (DirBackup), received files (DirDest) and files with
// problems (DirProb), the billing-file folder, the price-table folder, and the PDF folders of the
// billing files, of the audit and of the appeal with every folder inside them ("…/pdf2" beside
// "…/pdf" is not inside it: paths are compared by whole names). A folder is compared by device and
// inode: any spelling of it, a link to it or a bind mount of it is that folder. Following mounts, a
// folder that shows any part of a tree protected with its contents is inside it: a bind mount of a
// folder inside it; a file system whose mount point lies inside it, wherever else it is mounted; an
// overlay whose upper, lower or work folder lies inside it. A folder of an overlay is protected when
// the same folder of one of its layers is. What the mount table cannot resolve is protected: an overlay
// (other than the root of the process's view, whose layers its maker named in a view of its own) one
// of whose folders the table names as typed (a relative path) or as no folder that exists here (a link
// since removed, a folder moved after the mount) shows any folder (MotivoPastaIncerta names that folder and
// the overlay, when nothing else protects the folder); and every folder the table cannot place, because
// it cannot be read, is empty, holds a line that is no mount's, or no mount in it shows the folder
// (MotivoPastaIncerta says so).
bool PastaProtegida(const QString& pasta);
// Why `pasta` is protected only because the mount table cannot place it, or only because an overlay's
// layer or work folder cannot be followed: a message for the user that names the folder, says nothing of
// it was deleted and why (the table's fault, or that folder and the overlay's mount point). Empty when
// PastaProtegida decided by the folder itself (protected or not).
QString MotivoPastaIncerta(const QString& pasta);
// The mount table read in place of this process's (/proc/self/mountinfo), in its format: a test's own,
// describing mounts of folders it made; empty goes back to the process's. Gives back the one it
// replaced.
QString DefineTabelaMontagens(const QString& arquivo);

// The transmission library's lock (the file "Qnt500.Ctrl" of the folder of the log `arquivoLog`) is
// held by another program: a copy that runs and may be sending from the client's folders. False
// when it is free, missing, or held by the library in this process. Only looks: takes nothing.
bool TravaDaBibliotecaComOutro(const QString& arquivoLog);

// A client folder this program empties, held by it (TravaPastaCliente) before it deletes or
// prepares anything there: false when another installation that runs holds it (its settings name the
// same folder). Raises zub::Erro when the folder's lock file cannot be made.
bool PastaClienteNossa(const QString& pasta);
// What is told when another installation holds `pasta`: nothing was deleted there.
QString MensagemPastaComOutraInstalacao(const QString& pasta);

// The outgoing folder DirOrig loses the program's files before a send (LimpaPastaCliente): it
// must exist, have a full path and be no protected folder, and it and the work folder DirTrab must be
// this program's (PastaClienteNossa). Both sends refuse with the message before anything is
// deleted or sent: the folder's, the installation's that holds one of them, or why the mount table
// cannot tell where it lies (MotivoPastaIncerta).
bool PastaEnvioValida();
QString MensagemPastaEnvioInvalida();

} // namespace zub
