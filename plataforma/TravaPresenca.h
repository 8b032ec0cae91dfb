// "Another user has this database open": every program that has a database open holds a
// shared lock on a lock file beside it; work that needs the database alone (backup, restore,
// compaction, exclusive opening) asks for an exclusive lock without waiting.
// Open-file-description locks: they belong to the open file, not to the process, so two
// openings inside one process see each other as well.
#pragma once

#include <QString>

namespace zub {

// The lock file that stands beside a database file.
QString ArquivoTrava(const QString& caminhoBanco);

// The program folder held by this program for as long as it runs (the lock file ".zubwin.lck"
// in it), so that a second copy on the same folder stops at its first step. False when another
// program holds it. A later call for the same folder answers true; for another folder the
// first is let go. Raises PastaProgramaRecusada (naming the folder, the cause and ZUBWIN_HOME)
// when the lock file cannot be made or opened: a full disk, a folder that cannot be written,
// something else than a file in its place.
bool TravaPastaPrograma(const QString& pasta);

// A folder outside the program folder that the program empties (the transmission client's work
// and outgoing folders), held as the program folder is, through the same lock file in it, until
// the program ends: another installation whose settings name the same folder finds it held before
// it deletes anything there. True when this program holds it (now, or already as its program
// folder or another of its folders); false when another program holds it. A process that holds no
// program folder (TravaPastaPrograma) runs no copy of the program: it takes none and answers true.
// Raises Erro naming the lock file when it cannot be made or opened (a link in its place included).
bool TravaPastaCliente(const QString& pasta);

class TravaPresenca {
public:
    TravaPresenca() = default;
    ~TravaPresenca();
    TravaPresenca(const TravaPresenca&) = delete;
    TravaPresenca& operator=(const TravaPresenca&) = delete;
    TravaPresenca(TravaPresenca&& o) noexcept;
    TravaPresenca& operator=(TravaPresenca&& o) noexcept;

    // Shared presence lock, held until release. Raises Erro 3045 when someone holds the
    // database exclusively.
    static TravaPresenca Compartilhada(const QString& caminhoBanco);
    // Exclusive lock, without waiting. Returns an empty lock (ativa() false) when another
    // opening holds the database.
    static TravaPresenca Exclusiva(const QString& caminhoBanco);

    bool ativa() const { return m_fd >= 0; }
    void libera();

private:
    explicit TravaPresenca(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace zub
