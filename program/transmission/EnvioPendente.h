// A send whose end is unknown and the files kept to resume it, read in one place.
//
// Two records: the restart name of an unfinished send of one file of DirOrig (any file, kept in
// DirTrab as "<file>.reinicio" beside the library's restart file), and the send each road has
// recorded (in DirTrab: "SMHPendente.txt" for a billing file, "SMHPendenteDocumentacao.txt" for an
// audit or appeal list): its counter, its data file and zip in DirOrig, the PDFs the zip holds and
// where the send stands. Every kept file is read as hostile: a regular file opened without
// following links and without blocking, its size bounded, and each field checked against what it
// stands for now (the file's digest, the library's answer on its restart name, the PDFs).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zub {

class PastaTrabalho;

// The contents of the regular file `caminho`, opened without following a link and without
// blocking (a pipe, a device or a link gives nothing), when it is at most `limite` bytes.
std::optional<QByteArray> LeArquivoGuardado(const QString& caminho, qint64 limite);
// The BLAKE2b-256 digest of the regular file `caminho` (opened as LeArquivoGuardado does, whatever its size),
// in hexadecimal; empty when it cannot be read.
QByteArray ResumoArquivo(const QString& caminho);
// The same digest of the work file `nome` of `pasta`, read through the folder's opening.
QByteArray ResumoArquivo(const PastaTrabalho& pasta, const QString& nome);
// The same digest of bytes already read (a billing file read once, whose digest and data file are
// taken from the same bytes).
QByteArray ResumoDe(const QByteArray& conteudo);

// The restart name that the library gave an unfinished send of `arquivo` (a file of DirOrig), when
// the files kept can carry its resume: the file sent has the content it had, and the library answers
// that the name resumes it (Qnt500ReinicioRetomavel). Empty otherwise (the stale entry is then
// removed).
QString ReinicioGuardado(const QString& arquivo);
// Keeps (with an empty name, forgets) the restart name of the send of `arquivo`, with the digest of
// the file as it is now. A failure to keep it loses only the
// resume.
void GuardaReinicio(const QString& arquivo, const QString& nome);

// One PDF of a pending transmission's zip: its name in the zip, the PDF it was copied from (a name
// of caminhoPDF) and that PDF's digest then.
struct PDFPendente {
    QString noZip;
    QString origem;
    QByteArray resumo;
};

// Where a recorded send stands, one step after the other; the record is written whole with it at
// each step, before the step's call.
enum class EstadoEnvio {
    Reservado,        // recorded with its number: nothing handed to the library yet
    DadosEmCurso,     // the library's call for the data file begun: until it returns, its restart
                      // name is the library's alone
    DadosConfirmados, // the data file went (confirmed, or the history lists it): the zip is left,
                      // alone under its own name
    ZipEmCurso,       // the library's call for the zip begun, its end unknown
    Confirmado,       // every file confirmed: only what settles the send is left
};

// Which list made a send: the billing file's, or one of the two documentation lists (audit, appeal),
// which share one record. Each owns what it sends: a press in another list's window that finds it
// finishes it for that list.
enum class ListaEnvio { Faturamento, Auditoria, Recurso };

// A send of a data file (and its zip), recorded before its data file goes and until it is settled:
// the number it carries (reserved on disk), its files in the outgoing folder, what it was made from
// and where it stands. A send whose end is unknown keeps its prepared files, and the next press of
// the same road sends them again, resumed, rather than preparing new ones under a new number.
struct EnvioPendente {
    QString contador;        // the counter the data file carries (already stored)
    QString dados;           // names in DirOrig
    QString zip;             // empty: no PDFs
    QString arquivoSMH;      // the billing file's path; empty: a documentation send
    QList<PDFPendente> pdfs; // what the zip holds
    EstadoEnvio estado = EstadoEnvio::Reservado;
    // A documentation send: the keys of the list's rows it carries, marked sent once it is confirmed.
    QStringList chaves = {};
    // The list that made it, whose rows it carries (written with the record).
    ListaEnvio lista = ListaEnvio::Faturamento;
    // The call in flight (emCurso()): the library's restart names in DirTrab before it was marked, the one
    // it resumes left out. A restart of its file under a name not listed is that call's. None: not known
    // (a record written without them), and the history decides.
    std::optional<QStringList> reiniciosAntes = std::nullopt;

    // The data file went: what is left is the zip, or nothing.
    bool dadosEnviados() const { return estado >= EstadoEnvio::DadosConfirmados; }
    // A library call begun whose end is unknown (the data file's, or once it went the zip's).
    bool emCurso() const { return estado == EstadoEnvio::DadosEmCurso || estado == EstadoEnvio::ZipEmCurso; }
};

// Each road keeps its own record, so that a send of one road pending never stops the other.
enum class RegistroEnvio { Faturamento, Documentacao };
// The record a list's sends are kept in: the billing file's, or the one of both documentation lists.
inline RegistroEnvio RegistroDaLista(ListaEnvio l) {
    return l == ListaEnvio::Faturamento ? RegistroEnvio::Faturamento : RegistroEnvio::Documentacao;
}
// A documentation list as its sends are told: "lista de auditoria (janela 'Documentação de Notas')".
QString NomeLista(ListaEnvio l);

// Records the send `envio` in its list's record: of the billing file at `origem` (its content's
// digest), or of a documentation list (`origem` empty), written whole and synced with its folder;
// `resumo`, when given, is that digest already taken. Raises zub::Erro (also when `origem` does not
// go with the list).
//
// The record says its list (the line "lista<TAB>auditoria" or "lista<TAB>recurso" of a documentation
// record); the program names a list's data file for it: "SMHT" the audit's, "SMHR" the appeal's. A
// documentation record of the version before, written without that line, is of the list its data file's
// name says (a name of neither list is read as damaged). A list line that names the other list than the
// data file's name, or that holds anything but its word and the list, is read as damaged (told, its
// files kept until then); the writer refuses a list's send whose data file is named for the other list.
void GuardaEnvioPendente(const QString& origem, const EnvioPendente& envio, const QByteArray& resumo = {});
// The most a record may hold: its names and a line per PDF of the largest billing file (9,999 notes
// of 99 lines, each line with its PDF). The writer refuses a larger one before anything is sent.
qint64 LimiteRegistroEnvio();
// The most the restart names listed before a call take (LimiteReiniciosAntes / 13 names): a folder
// holding more gives no list, and the history decides.
inline constexpr qint64 LimiteReiniciosAntes = 64 * 1024;
// Removes the record, synced. Raises zub::Erro when it cannot be removed.
void EsqueceEnvioPendente(RegistroEnvio qual = RegistroEnvio::Faturamento);
// The record as it is now, when it is a whole one of this version.
std::optional<EnvioPendente> RegistroEnvioPendente(RegistroEnvio qual = RegistroEnvio::Faturamento);

// Every file of `e` confirmed by the server (a send without a zip: its data file): only settling the
// send is left.
bool EnvioConcluido(const EnvioPendente& e);
// Nothing of `e` handed to the library since it was recorded (its number reserved, no call begun or one
// refused before its transfer began) and no restart name kept for its data file: the server has nothing
// of it.
bool NadaEntregue(const EnvioPendente& e);

// What the record `qual` says of a transmission (of the billing file at `origem`; a documentation
// send names the list it carries instead, and resumes as a billing send does).
struct SituacaoPendente {
    enum Caso {
        Nenhum,    // no pending transmission
        Retomavel, // this road's, its kept files whole: `envio` goes on where it stood (its data file
                   // resumed, or its zip alone once its data file went), or every file confirmed: it is
                   // settled
        Perdido,   // a pending one that cannot go on (`motivo`), or a record that cannot be read (damaged,
                   // of another version, cut while written, missing beside a kept restart name): the clerk
                   // is to check the history. Its files stay until EsqueceEnvioPerdido.
        Bloqueado, // something that is not a file (a folder, a pipe) stands where the record is written:
                   // no send can be recorded until it is moved; `motivo` is the whole message
        // A send recorded with its number that handed nothing to the library since (the program ended
        // before the counter was stored or before the data file's call, or that call was refused before its
        // transfer began), no restart name kept for it: the server has nothing of it, whatever file is
        // pressed for now. The caller forgets it, tells it (MensagemEnvioNadaEntregue) and goes on as a new
        // send.
        NadaEntregue,
    } caso = Nenhum;
    EnvioPendente envio;
    QByteArray resumo; // Retomavel: the billing file's digest as recorded ("-": a documentation send)
    QString motivo;
    QString origem;        // the billing file pressed for (empty: a documentation send)
    bool alterado = false; // Perdido: that billing file is the send's, changed since: what it holds now
                           // was not sent, whatever became of the send
    RegistroEnvio registro = RegistroEnvio::Faturamento; // the record examined
};
// The record as it is now. The record and the files it names stay (a lost one is forgotten by the
// caller once told); the one thing it deletes is the restart name kept for the recorded data file
// when that name can no longer resume it (ReinicioGuardado removes the stale entry).
SituacaoPendente ExaminaEnvioPendente(RegistroEnvio qual, const QString& origem = {});
// Forgets a lost send once it was told: its record and the restart names kept without a record.
void EsqueceEnvioPerdido(RegistroEnvio qual = RegistroEnvio::Faturamento);
// What is told when a pending transmission cannot go on.
QString MensagemEnvioPendentePerdido(const SituacaoPendente& s);
// What is told of a recorded send that handed nothing over (SituacaoPendente::NadaEntregue): what the
// record shows, and that it was dropped.
QString MensagemEnvioNadaEntregue(const SituacaoPendente& s);
// How the billing file at `caminho` is named in a box that names `outro` too: by its name, or by its
// whole path when `outro` is another file of the same name (two files are never told as one).
QString NomeApartado(const QString& caminho, const QString& outro);
// What blocks the library's own files of a send in DirTrab ("nnnnnnnn.rne", ".env", ".ccc", ".tmp"):
// a folder, a link, a pipe where one of them goes; the whole message that names it, empty when nothing
// does.
QString BloqueioArquivosBiblioteca();
// With no record, the names in DirTrab that only a send leaves: a record cut while written and
// restart names kept for a send.
QStringList RestosSemRegistro(RegistroEnvio qual = RegistroEnvio::Faturamento);

// The names of the pending transmission's files in `pasta` (DirTrab or DirOrig), which the
// emptying of the client's folders keeps: those its record names; while the record says a library
// call is in flight whose restart name never came back, every file of the library in DirTrab
// ("nnnnnnnn.rne", ".env", ".ccc", ".tmp": any could be that send's); and, when a record (or what is
// left of one) cannot be read, every file of the folder, until a press has told it.
QStringList ArquivosEnvioPendente(const QString& pasta);

// The PDFs of `envio` replaced or deleted since, one line each ("laudo.pdf (substituído)"); one
// larger than LimitePDFZip is told replaced without being read.
QStringList PDFsMudados(const EnvioPendente& envio);
// The most a PDF copied into a zip of PDFs may be: a larger one is not sent, on a new transmission
// or a resumed one.
inline constexpr qint64 LimitePDFZip = qint64(1) << 30;
// Of the PDFs at `caminhos`, the names of those larger than LimitePDFZip, in order.
QStringList PDFsGrandesDemais(const QStringList& caminhos);
// What is told when PDFs the billing file names are larger than a zip carries (`retomada`: the send
// interrupted, which stays recorded).
QString MensagemPDFsGrandesDemais(const QStringList& nomes, bool retomada);
// The PDFs of `envio` that cannot be read now from caminhoPDF (deleted, moved, the folder setting
// changed, not a regular file, too large), by the names the billing file gives them.
QStringList PDFsAusentes(const EnvioPendente& envio);
// Builds the zip of `envio` again in DirOrig from its PDFs as they are now (a deleted one left
// out), their copies made through the PDF work folder's opening (PastaTrabalho: checked and emptied
// of its files and links first, made again when missing). 0, or libzip's code; raises zub::Erro when
// a PDF cannot be copied or the work folder is refused.
int RefazZipPendente(EnvioPendente& envio);

} // namespace zub
