// Archiving of notes and bills: the notes (by the dates of their lines) and the bills (by their
// start dates) of a period are written to a new archive file, which is flushed, read back and
// compared with the rows chosen, and only then deleted from the provider database, in the same
// write transaction that chose them. Nothing is deleted that is not in a whole archive: a
// failure anywhere before the commit leaves every row in the database, and the archive under
// a name that is never taken for one ("... .txt.incompleto-N").
//
// The archive takes its name just before the commit, with a mark beside it ("<archive>.pendente")
// that the commit's end removes. A run that dies between the two leaves the mark, and the next
// archiving of the same provider database settles it first: an archive whose records are all
// still in the database is removed (its deletes were never committed), any other keeps its
// name. So a run killed at any step and run again archives every record once.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace zub {

// Rows taken from each table, as the statistics message counts them.
struct ContadoresArquivamento {
    int notas25 = 0, linhas25 = 0, notas35 = 0, linhas35 = 0, notas55 = 0, linhas55 = 0;
    int honHos = 0, desHos = 0, serHos = 0, honAmb = 0, desAmb = 0, serAmb = 0;
    // Bill headers, which the message does not count.
    int contasHos = 0, contasAmb = 0;
};

inline const QString TituloEstatisticaArquivamento =
    QStringLiteral("Estatística de Compactação de Banco de Dados");
inline const QString TituloArquivamento = QStringLiteral("Compactação de Arquivos");

// The statistics message of a run.
QString TextoEstatistica(const ContadoresArquivamento& c);

// What tests and the crash check put into a run: the writer of the file (::write by default)
// and a call at every step ("escolhido", "gravado:<tag>", "gravado", "verificado",
// "apagado:<tabela>", "marcado", "renomeado", "confirmado", "desmarcado"; and, settling what a
// run that died left, "descartado" for an archive removed and "resolvido" for each mark).
struct GanchosArquivamento {
    std::function<ssize_t(int fd, const char* dados, size_t n)> escreve;
    std::function<void(const QString& ponto)> ponto;
};

struct ResultadoArquivamento {
    QString arquivo; // the archive's full path
    ContadoresArquivamento contadores;
};

// Archives the period [inicio, fim] of the current provider's database (bdPrestador) into a
// new file of `pasta`, named after the dates ("Arquivamento de ... .txt"; " (2)", " (3)" ...
// before ".txt" when an earlier archive has the name). Raises zub::Erro on any failure, with
// nothing deleted. Compaction and the folders are the caller's.
ResultadoArquivamento ArquivaPeriodo(const QDate& inicio, const QDate& fim, const QString& pasta,
                                     const GanchosArquivamento& g = {});

} // namespace zub
