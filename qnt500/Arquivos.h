// File services of the library: the folder write test, the move of a finished file into its
// folder, the in-use test, and the small POSIX file layer the other units build on.
#pragma once

#include "qnt500/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace qnt500 {

// An open file descriptor, closed with its owner.
class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int fd) : m_fd(fd) {}
    ~Descritor();
    Descritor(Descritor&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Descritor& operator=(Descritor&& o) noexcept;
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    int fd() const { return m_fd; }
    bool aberto() const { return m_fd >= 0; }
    // Closes and reports whether the close went well (a delayed write error shows here).
    bool Fecha();

private:
    int m_fd = -1;
};

Descritor AbreLeitura(const std::string& caminho);
// A file kept from an earlier call (sealed file, restart file), opened for reading only when it is
// a regular file: never through a link, never waiting on a pipe or device. `tamanho` gets its size.
Descritor AbreGuardado(const std::string& caminho, std::uint64_t& tamanho);
// Creates the file, or empties an existing one: no tail of an older, longer file remains. A file
// it creates is owner-only unless asked otherwise.
Descritor CriaArquivo(const std::string& caminho, mode_t permissoes = 0600);
// The same, owner-only also when an older file of that name had wider permissions: every file
// the library writes (compressed, sealed, work, restart, received and rebuilt files).
Descritor CriaArquivoPrivado(const std::string& caminho);

// The library's own files in its work folder (restart, sealed and work files) are never written
// through a link nor over a file it did not leave there.
//
// Whether `caminho` is free for a file of the library: true when nothing stands there, or when what
// stands there is a regular file of one link that belongs to this user, left by an earlier call under
// a name of the library's (removed here). A symbolic link, a file with another hard link, a pipe, a
// folder, a device or another user's file is left as it is: false, with errno EEXIST.
bool LiberaNome(const std::string& caminho);
// Creates the file, owner-only, only where no entry of that name exists (never through a link, never
// over anything); otherwise invalid, with errno set (EEXIST when the name is taken).
Descritor CriaArquivoExclusivo(const std::string& caminho);
// LiberaNome, then CriaArquivoExclusivo: a work file of the library.
Descritor CriaArquivoTrabalho(const std::string& caminho);
// Opens an existing file of the library's own (`flags` besides O_NOFOLLOW): only a regular file of
// one link of this user, never through a link, never waiting on a pipe.
Descritor AbreProprio(const std::string& caminho, int flags);
// Whether what `caminho` names is a file that the library may have left: a regular file of one
// link of this user (without following a link).
bool ArquivoProprio(const std::string& caminho);

// Puts the `tamanho` bytes under `caminho` whole: written to a work file beside it ("<name>.novo"),
// synced, moved into place, and the folder synced, so that a crash leaves the old content or the new
// one, never a part. `novo`: only where the name is free (EEXIST when anything stands there); else
// only over a file of the library's own (ENOENT when none is there, EEXIST when something else is).
// EBUSY when the work file's name is taken by something that is not the library's. Nothing is ever
// written through a link. False with errno set on failure; `escrevendo` (when given) tells whether
// the failure came after the work file was created (a write, sync or move that failed).
bool GravaInteiro(const std::string& caminho, const void* dados, std::size_t tamanho, bool novo,
                  bool* escrevendo = nullptr);

// How the library hands a file's data, or a folder's entries, to the disk: fsync. A test may put its
// own in place to see which descriptors are synced and when; it returns 0, or -1 with errno set.
// Gives back the one it replaced (NULL restores fsync).
using SincronizaDescritor = int (*)(int descritor);
SincronizaDescritor DefineSincronizacao(SincronizaDescritor sincroniza);
// Syncs an open file (true when done), or a folder by its path.
bool Sincroniza(int descritor);
bool SincronizaPasta(const std::string& pasta);

// Reads until the area is full or the file ends; -1 on a read error.
ssize_t LeTudo(int fd, void* area, std::size_t tamanho);
// Writes every byte (retrying partial writes); false on an error.
bool EscreveTudo(int fd, const void* dados, std::size_t tamanho);

// Write test of a folder whose path ends with its separator: writes, reads back and deletes
// "ArqTeste.txt". Returns 1, or 575 (cannot create), 577 (short write), 576 (cannot reopen),
// 578 (short or different read), 579 (cannot delete), each with its level-1 log entry.
int TestaDiretorio(Log& log, const std::string& pasta);

// Moves a file to its new path; never replaces a file that is already there. Across file
// systems it copies and then deletes the original. Returns 0, or the failure (errno) after
// the level-1 entry "Nao foi possivel mover o arquivo %s para %s".
int MoveArquivo(Log& log, const std::string& origem, const std::string& destino);

// 1 when the file cannot be had for exclusive use: missing, unreadable, or open in another
// process (or elsewhere in this one); 0 when it is free.
int VerifArqEmUso(const std::string& caminho);

} // namespace qnt500
