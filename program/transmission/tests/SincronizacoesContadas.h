// The syncs the process asks of the system (fsync, fdatasync, syncfs), counted and named while a
// SincronizacoesContadas lives, whoever asks: the platform's seam, the transmission library's, or
// Qt's own (a QSaveFile's commit, a QFile::copy). The program that links SincronizacoesContadas.cpp
// has these calls take the place of the C library's; each is passed on to it.
#pragma once

#include <QStringList>

namespace zub::teste {

class SincronizacoesContadas {
public:
    SincronizacoesContadas();
    ~SincronizacoesContadas();
    SincronizacoesContadas(const SincronizacoesContadas&) = delete;
    SincronizacoesContadas& operator=(const SincronizacoesContadas&) = delete;
    // The syncs asked since it was made.
    int total() const;
    // What each of them synced, in order: the path of the file or folder its descriptor was open on
    // (as the system names it, links resolved).
    QStringList arquivos() const;
};

} // namespace zub::teste
