// The ways a text file is changed under the line reader while its lines are read, for the rows of
// the reader and of the imports: rewritten in place through the reader's test hook.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace zub::teste {

struct MudancaNaLeitura {
    const char* como;
    std::function<QByteArray(const QByteArray&)> depois; // from the file's bytes
    bool lido;                                           // read whole: the same bytes
};

// The same size (the first letter of the last `palavra` made an "X"), cut short at a line three
// quarters in (past the reader's first block in a file of more than two), grown by `mais` (before
// the DOS end-of-file mark, where the file ends with one), and touched with the same bytes.
inline QList<MudancaNaLeitura> MudancasNaLeitura(const QByteArray& palavra, const QByteArray& mais) {
    return {
        {"mesmo tamanho",
         [palavra](const QByteArray& b) {
             QByteArray d = b;
             d[d.lastIndexOf(palavra)] = 'X';
             return d;
         },
         false},
        {"cortado", [](const QByteArray& b) { return b.left(b.indexOf('\n', b.size() * 3 / 4) + 1); }, false},
        {"aumentado",
         [mais](const QByteArray& b) {
             return b.endsWith('\x1A') ? QByteArray(b).insert(b.size() - 1, mais) : b + mais;
         },
         false},
        {"tocado com os mesmos bytes", [](const QByteArray& b) { return b; }, true},
    };
}

// Writes the file again in place, so that a reader holding it open reads the new bytes.
inline void ReescreveNoLugar(const QString& arquivo, const QByteArray& novos) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(novos), novos.size());
    ASSERT_TRUE(f.resize(novos.size()));
}

} // namespace zub::teste
