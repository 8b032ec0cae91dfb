// Backup of the data folder into a zip archive and its restore.
//
// The backup takes every file of the data folder and its subfolders under its name relative
// to the data folder, except the configuration database (any "*ZUBCustomiza.*"), the
// databases' journal and lock files and the work files of compactions. It applies the
// restore's rules to the names it takes, so that what it makes is restored: a file the
// restore would refuse is left out and named to the user (ExaminaPastaDados), and a database where
// the program reads it goes through the restore's own check of what it holds (on a copy of it). It is written
// to a work file beside the archive and put in place by a rename only when complete, so that the previous
// backup survives a failure or a cancel; the archive is readable by its owner only.
//
// The restore checks every entry before it writes anything: a name that is absolute, climbs
// out with "..", holds a backslash, names the configuration database (which no backup holds),
// has a part named as a database's journal ("-journal", "-wal", "-shm"; a folder also as a
// lock file, ".lck"), or an entry that is a link or a device, or a file whose mode says folder,
// refuses the whole archive, and so does an archive of more entries than a data folder holds
// or whose files, as the archive declares them, do not fit in the free space of the data
// folder. An entry that the data folder already holds spelled otherwise in case is not
// restored, nor one a part of which the archive holds spelled otherwise (GrafiasRepetidas; two such names
// would be one file to a system that ignores case, and the program reads only one of them), and a provider's
// database ("Cod<code>/ZubWin.Mdb", any number of digits) is restored only to a folder the opening reads for
// that provider: named by its code as a row of the configuration database writes it; a code no row holds is
// never read, and its database never restored (LugarBancoPrestador.h, the rule the backup applies too). Each
// file is extracted
// into a work file in a work folder of its own beside its place (".zubwin-restauracao", never a user's file;
// never past the size the archive declares); once every file is written, one sync of the file system makes
// them durable together, and only then is each renamed over its place (a second sync makes the renames
// durable before the result is told); a database where the program reads one
// (the template "ZubWin.Mdb", a provider's "Cod<code>/ZubWin.Mdb"; any other "*.mdb" is a user's file,
// restored as it is) replaces the old one only when it passes the integrity check and is a provider database
// this program can open: of the program's text encoding, whose schema holds exactly what the program makes
// and whose rows belong where it goes (ConfereBanco.h), and which then opens as the program opens a
// provider's database (attached, upgraded, read) in the work file (the template: in a copy, so that it keeps
// its layout). The journal files of a replaced database are removed, and so are those its check made beside
// the work file.
//
// The restore tells which provider databases it put in place (ResultadoCopia::bancos): a backup
// whose provider databases all lie where the opening never reads them is restored as files, and
// said to have restored no provider's data.
//
// Both run while this program holds the configuration database (and the provider database)
// exclusively: no other program can have the databases open meanwhile.
#pragma once

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/LugarBancoPrestador.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zub {

inline const QString NomeArquivoCopia = QStringLiteral("Cópia de Segurança do ZUB.zip");

// Result numbers of the zip work.
namespace resultadoZip {
inline constexpr int Sucesso = 0;
inline constexpr int NaoEncontrado = 100;
inline constexpr int Interrompido = 190;
inline constexpr int ImpossivelCriarZip = 280;
inline constexpr int ImpossivelCriarArquivo = 310;
inline constexpr int ImpossivelCriarDiretorio = 510;
inline constexpr int EntradaInvalida = 520;
inline constexpr int EntradasDemais = 530;
inline constexpr int SemEspaco = 540;
// The data folder cannot be written (a read-only disk, no permission): the exclusive use is
// marked in it, and a restore writes into it.
inline constexpr int PastaSemGravacao = 550;
inline constexpr int EmUso = erros::BancoEmUso;
// A damaged or foreign archive: this plus libzip's error number.
inline constexpr int ErroZip = 1000;
} // namespace resultadoZip

// Reasons a file could not be taken or restored.
namespace motivoZip {
inline constexpr int NaoEncontrado = 0;
inline constexpr int ErroCRC = 2;
inline constexpr int NaoAbre = 4;
inline constexpr int Danificado = 6;
inline constexpr int Criptografado = 5;
inline constexpr int NaoRestaurada = 7;
inline constexpr int NaoEBanco = 8;       // a database file that is no provider database
inline constexpr int VersaoMaisNova = 9;  // a provider database of a newer program
inline constexpr int OutroPrestador = 10; // the rows of another provider, or rows in the template
inline constexpr int ForaDoLugar = 11;    // a provider database where the opening does not read it
inline constexpr int OutraGrafia = 12;    // the data folder holds the name spelled otherwise in case
inline constexpr int GrafiaNaCopia =
    13; // the archive holds the name, or one of its folders, spelled otherwise
} // namespace motivoZip

// The most entries a backup holds: the provider template and, per provider, its folder and
// its database, for many more providers than one data folder serves.
inline constexpr int MaximoEntradasCopia = 2000;

// What the progress window and the questions answer while a zip runs. Everything is called
// on the caller's thread, between pieces of work.
class AcompanhaZip {
public:
    virtual ~AcompanhaZip() = default;
    virtual void arquivo(const QString& nome) { (void)nome; }
    virtual void progresso(int percentual) { (void)percentual; }
    // Polled often; true stops the work (result 190).
    virtual bool cancelado() { return false; }
    virtual void naoPodeCompactar(const QString& nome, int motivo) {
        (void)nome;
        (void)motivo;
    }
    // A file to restore exists: Sim replaces it, Nao keeps it, Cancelar stops the restore.
    virtual Resposta substitui(const QString& nome) {
        (void)nome;
        return Resposta::Sim;
    }
    virtual void naoPodeRestaurar(const QString& nome, int motivo) {
        (void)nome;
        (void)motivo;
    }
    // A file not restored, with what happened in words (the place the program reads, the name
    // already in the data folder, the cause of a failed write).
    virtual void naoPodeRestaurarPorque(const QString& nome, int motivo, const QString& detalhe) {
        (void)detalhe;
        naoPodeRestaurar(nome, motivo);
    }
    // A database refused for what it holds (NaoEBanco, OutroPrestador): `diferenca` says what
    // differs from what the program makes.
    virtual void bancoRecusado(const QString& nome, int motivo, const QString& diferenca) {
        (void)diferenca;
        naoPodeRestaurar(nome, motivo);
    }
};

struct ArquivoCopia {
    QString nome;    // relative to the data folder, "/" between folders
    QString caminho; // full path
};

// A file of the data folder that a backup leaves out, and why, in words.
struct ArquivoDeixado {
    QString nome;
    QString motivo;
};

// Whether a backup may hold the file `nome` (relative to the data folder, "/" between parts; a
// folder ends with "/"): the one rule of the backup, when it examines the data folder, and of
// the restore, when it checks an entry. Guarda: it is held and restored. Passa: a work file of
// the program (a hidden name, a database's journal or lock file, a compaction's work file) or a
// file in a restore's work folder: the backup leaves it out and names it, the restore passes
// over it. Recusa: a name the restore refuses with the whole archive (a backslash, a part
// ending in ".", no plain relative path, a folder named as a database's journal or lock file,
// the configuration database's name). `motivo` says why in words.
struct AdmissaoNaCopia {
    enum Tipo { Guarda, Passa, Recusa } tipo = Guarda;
    QString motivo;
};
AdmissaoNaCopia AdmiteNaCopia(const QString& nome);

// The names of a backup, each part of the path on its own, as a system that ignores case sees
// them: the names the program reads first (the template and the providers' databases, as its
// opening finds them), then in the order given. A name one of whose parts differs from one of
// an earlier name only in case maps to that earlier spelling ("anexos" beside "Anexos/a.pdf",
// "Cod000123/ZUBWIN.MDB" beside "Cod000123/ZubWin.Mdb"): restored onto such a system, or into
// an empty data folder by the restore, which compares each part with what the folder holds,
// the two would be one. A folder's trailing "/" does not count. The one case rule of the backup
// and the restore. `cadastro`: the registered codes as written (where the program reads).
QHash<QString, QString> GrafiasRepetidas(const QStringList& nomes, const NumerosCadastrados& cadastro = {});

// What a backup takes of the data folder, sorted by name, and what it leaves out and tells:
// links, anything that is no ordinary file, a name that is no valid UTF-8 (the archive cannot
// hold it as it is), every name the rule above does not let the backup hold (a user's folder
// named as the restore's work folder included), a name differing from another only in case
// in some part (the one the program reads is kept), a name shaped as a provider's database
// where the program does not read it (a copy in "Cod0000123/" of provider "000123", one in the
// folder of a code no row holds, whatever its digits: the restore would refuse it), a
// folder that cannot be read, a database where the program reads it that the restore's check of
// what it holds would refuse (run on a copy of the file in a work file beside it, as the restore
// runs it: damaged, of another shape or a newer program, another provider's rows or name), the
// files past the most a backup holds (never a database the program reads). Left out without a word: the
// configuration database in the data folder itself, the journals and lock files beside the databases, and the
// work files of dead restores in their work folders.
struct ExameCopia {
    QList<ArquivoCopia> arquivos;
    QList<ArquivoDeixado> deixados;
};
// How the examination reads a folder's names (but "." and ".."): 0, or the system's error number
// when it cannot be read. Empty: the system's reading.
using LeituraPasta = std::function<int(const QByteArray& pasta, QList<QByteArray>& nomes)>;
ExameCopia ExaminaPastaDados(const QString& pastaDados, const LeituraPasta& le = {});
// The files a backup takes, sorted by name.
QList<ArquivoCopia> ArquivosDaPastaDados(const QString& pastaDados);

// A provider database of a restore, where the opening reads it for a registered provider: its
// entry, code and the name the configuration database gives it there.
struct BancoRestaurado {
    QString entrada;
    QString codigo; // its digits, no leading zero (CodigoDoNumero)
    QString nome;
};

struct ResultadoCopia {
    int codigo = resultadoZip::Sucesso;
    int arquivos = 0;      // files in the archive (backup) or restored (restore)
    int total = 0;         // files the work was meant to take
    QStringList ignorados; // files left out by a failure (the result is then incomplete)
    qint64 necessario = 0; // SemEspaco: the bytes the restore needs, and those free
    qint64 livre = 0;
    // Backup: the files left out by the restore's rules (ExaminaPastaDados).
    QList<ArquivoDeixado> deixados;
    // The system's error number behind a failure (0: none known) and the file it met it on.
    int erroSistema = 0;
    QString arquivoErro;
    // Restore: the provider databases put in place where the opening reads them, and those the
    // user chose to keep.
    QList<BancoRestaurado> bancos;
    QList<BancoRestaurado> bancosMantidos;
    // Restore: why the transmission counter could not be raised to the backup's (the comment carries
    // none the reader takes, the store failed) or marked unsure (empty when it was, or when the
    // backup carries no comment).
    QString avisoContador;
    bool incompleta() const { return !ignorados.isEmpty(); }
};

// True when `caminho` is the folder `pasta` or lies inside it (links resolved).
bool DentroDaPasta(const QString& caminho, const QString& pasta);

// The transmission counter a backup carries: the archive's comment "contadorNubrixel=<counter>",
// written by the backup from the counter on disk (none when that cannot be read). Older restores
// never read the comment; a backup of an older program has none. Nothing when the archive carries
// none, or anything but such a comment of a counter the reader takes.
std::optional<QString> ContadorDaCopia(const QString& arquivoZip);
// For the clerk, when the archive has a comment that carries no counter the reader takes (a junk
// counter, another text): what it says, and that the counter on disk stays; empty for a counter's
// comment, no comment at all (an older program's backup) or an archive that does not open.
QString ComentarioSemContador(const QString& arquivoZip);

// Zips the data folder into `arquivoZip` (see above), with the transmission counter in the archive's
// comment. Without the exclusive use the caller must make sure nothing writes to the folder.
ResultadoCopia CompactaPastaDados(const QString& pastaDados, const QString& arquivoZip, AcompanhaZip& a);

struct ListagemCopia {
    int codigo = resultadoZip::Sucesso;
    QStringList entradas;
    QString invalida;      // the refused entry when codigo is EntradaInvalida
    qint64 quantidade = 0; // entries in the archive
    // Listed entries that the restore refuses for a name held before them spelled otherwise in
    // case in some part (GrafiasRepetidas), with that spelling.
    QHash<QString, QString> grafias;
};
ListagemCopia ListaCopia(const QString& arquivoZip);

// What a failure's system error number means to the user ("o disco está cheio", ...): the
// platform's TextoCausa.
QString TextoErroSistema(int erro);
// What a damaged or foreign archive's result number (ErroZip and more) means, in words; empty
// for other numbers.
QString TextoErroZip(int codigo);

// Extracts the listed entries of `arquivoZip` under `pastaDados`.
ResultadoCopia ExtraiCopia(const QString& arquivoZip, const QString& pastaDados, const QStringList& entradas,
                           AcompanhaZip& a);

// The databases held by this program alone: both are closed, and the configuration database
// (`caminhoBD`) and the provider database are locked exclusively. ok() false when another
// program has one of them open (the databases stay closed).
class UsoExclusivo {
public:
    UsoExclusivo();
    bool ok() const { return m_ok; }
    // Not ok() because a lock file could not be opened for writing (a read-only data folder):
    // the system's error number and the lock file; 0 when another program holds a database.
    int erroSistema() const { return m_erro; }
    const QString& arquivoErro() const { return m_arquivo; }
    void libera();

private:
    std::vector<TravaPresenca> m_travas;
    bool m_ok = false;
    int m_erro = 0;
    QString m_arquivo;
};

// Reopens both databases; ends the program when they cannot be opened.
void ReabreBancos();

// The whole backup into the folder `pastaDestino` (which must exist), under the exclusive use:
// codigo EmUso when another program has the databases open, PastaSemGravacao when the data
// folder cannot be written (erroSistema says why); ImpossivelCriarArquivo when the
// folder lies inside the data folder. `executa` runs the zip (the progress window's place);
// without it the zip runs directly. The databases are reopened in every case.
ResultadoCopia FazCopiaSeguranca(const QString& pastaDados, const QString& pastaDestino, AcompanhaZip& a,
                                 const std::function<void(const std::function<void()>&)>& executa = {});
// The whole restore of a listed archive, likewise. A restore that succeeds never lowers the
// transmission counter: the counter the backup carries (ContadorDaCopia) raises the one on disk when
// it is higher, and the counter is left unsure (ContadorIncerto), as sends may have gone after the
// backup was made: the history is asked before the next name goes. A comment that carries no counter
// (ComentarioSemContador) is told in avisoContador.
ResultadoCopia RestauraCopiaSeguranca(const QString& arquivoZip, const QString& pastaDados,
                                      const QStringList& entradas, AcompanhaZip& a,
                                      const std::function<void(const std::function<void()>&)>& executa = {});

} // namespace zub
