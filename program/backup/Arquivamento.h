// Archiving of notes and bills: the notes (by the dates of their lines) and the bills (by their
// start dates) of a period that were sent (their header's sent flag set; one never sent stays
// in the database, lines and all) are written to a new archive file, which is flushed, read back and
// compared with the rows chosen, and only then deleted from the provider database, in the same
// write transaction that chose them. Nothing is deleted that is not in a whole archive: a
// failure anywhere before the commit leaves every row in the database, and no file behind (the
// work file, "... .txt.incompleto-N", goes). A period without records writes no file.
//
// The archive takes its name just before the commit, with a mark beside the provider database
// that names the run and the archive; the transaction of the deletes also writes the run into
// the table of committed archivings (Arquivamentos), and the commit's end removes the mark. A
// run that dies between the two leaves the mark, and the next archiving of the same provider
// database, in whatever folder, settles it first by that table: the archive of a run that
// never committed is removed (its records are all still in the database), a committed run's
// stays. So a run killed at any step and run again archives every record once.
#pragma once

#include "plataforma/Erro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace zub {

// Rows taken from each table, as the statistics message counts them.
struct ContadoresArquivamento {
    int notas25 = 0, linhas25 = 0, notas35 = 0, linhas35 = 0, notas55 = 0, linhas55 = 0;
    int honHos = 0, desHos = 0, serHos = 0, honAmb = 0, desAmb = 0, serAmb = 0;
    // Bill headers: each bill removed, with its lines or without any.
    int contasHos = 0, contasAmb = 0;
};

inline const QString TituloEstatisticaArquivamento =
    QStringLiteral("Estatística de Compactação de Banco de Dados");
inline const QString TituloArquivamento = QStringLiteral("Compactação de Arquivos");

// The statistics message of a run: every record removed is counted in it (a note and its lines,
// a bill, with lines or without, and its lines), as the restore of its archive counts them.
QString TextoEstatistica(const ContadoresArquivamento& c);

// An archiving refused for what lies outside the program, which the clerk can set right: the
// committed archivings of a registered provider that cannot be read (its folder or its
// database missing, unreadable, or changed while read) while a dead run's archive would go.
// Nothing is deleted. The window tells it in a plain box, not in the error window.
class RecusaArquivamento : public Erro {
public:
    using Erro::Erro;
};

// What tests and the crash check put into a run: the writer of the file (::write by default)
// and a call at every step ("escolhido", "gravado:<tag>", "gravado", "verificado",
// "apagado:<tabela>", "marcado", "renomeado", "confirmado", "desmarcado"; and, settling what a
// run that died left, "conferido" once a dead run's archive is found to be its own and is about
// to go, "descartado" for an archive removed and "resolvido" for each mark), and the removal of
// a dead run's archive by its name in its folder (::unlinkat by default: 0, or -1 and errno).
struct GanchosArquivamento {
    std::function<ssize_t(int fd, const char* dados, size_t n)> escreve;
    std::function<void(const QString& ponto)> ponto;
    std::function<int(int pasta, const char* nome)> remove;
};

// A file that the mark of a run which died names as its archive, left where it is because
// it is not plainly that run's archive, and why ("não está na pasta dos arquivamentos", ...).
struct ArquivoMantido {
    QString arquivo;
    QString motivo;
};

struct ResultadoArquivamento {
    QString arquivo; // the archive's full path
    ContadoresArquivamento contadores;
    // Files named by marks of runs that died, left in place (the marks are settled).
    QList<ArquivoMantido> mantidos;
    // The archives of runs that died before their commit, removed (full paths).
    QStringList descartados;
};

// The message that names the files left in place, empty when there are none.
QString TextoMantidos(const QList<ArquivoMantido>& mantidos);

// The message that names what this archiving did with the files that marks of runs which died
// named: those removed, then those left in place. Empty when there are none.
QString TextoArquivosDasMarcas(const QStringList& descartados, const QList<ArquivoMantido>& mantidos);

// Archives the period [inicio, fim] of the current provider's database (bdPrestador) into a
// new file of `pasta`, named after the dates ("Arquivamento de ... .txt"; " (2)", " (3)" ...
// before ".txt" when an earlier archive has the name); `arquivo` stays empty when the period
// has no records. Raises zub::Erro on any failure, with nothing deleted (its text then also
// names the files removed and left in place, see `descartados` and `mantidos`). Compaction and
// the folders are the caller's.
//
// A dead run's archive is removed only when it is what archiving writes and nothing else: a
// regular file (not followed through a link, not waited on), named as an archive, in the
// folder of this run or in the program's folder (where the window writes), holding the size
// and digest its mark gives, not a database (by the database files' identity and by content)
// and not the archive of a committed run: no file whose size and digest are those of a
// committed archiving's row, of any registered provider's database, wherever the file now
// lies or whatever its name. Any other file a mark names is left where it is and named in
// `mantidos`; its mark is settled all the same, as what it names can never become that run's
// archive. A removal that fails stops the archiving, with nothing deleted and the mark kept;
// so does a dead run's archive that would go while a registered provider's database is missing
// (from its folder, or with its folder: a provider's folder absent, moved or renamed away is
// as unreadable as its database missing), or is there but holds no readable table of committed
// archivings (a file of 0 bytes, a database without the table, a file that cannot be read), or
// while the name of a database read no longer gives, unchanged, the file that was read when
// the archive is about to go (another file put in its place, or the file written meanwhile):
// that refusal is a RecusaArquivamento naming the provider and its database.
ResultadoArquivamento ArquivaPeriodo(const QDate& inicio, const QDate& fim, const QString& pasta,
                                     const GanchosArquivamento& g = {});

} // namespace zub
