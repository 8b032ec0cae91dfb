// Zip archives made by hand for the restore tests: entries stored or compressed, and the size
// an entry declares rewritten afterwards (in its local header and in the central directory
// alike, so that the archive stays consistent).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

namespace zub::teste {

struct EntradaForjada {
    QByteArray nome;
    QByteArray conteudo;
    bool comprime = false;
};

inline void EscreveZipForjado(const QString& caminho, const QList<EntradaForjada>& entradas) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_TRUE(z) << erro;
    for (const EntradaForjada& e : entradas) {
        // libzip reads the buffer when the archive is closed: the list outlives it.
        zip_source_t* s = zip_source_buffer(z, e.conteudo.constData(), zip_uint64_t(e.conteudo.size()), 0);
        const zip_int64_t i = zip_file_add(z, e.nome.constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.nome.constData();
        zip_set_file_compression(z, zip_uint64_t(i), e.comprime ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

namespace zip_forjado {
inline quint32 Le(const QByteArray& b, qsizetype i, int bytes) {
    quint32 v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = v << 8 | quint8(b[i + k]);
    return v;
}
inline void Poe32(QByteArray& b, qsizetype i, quint32 v) {
    for (int k = 0; k < 4; ++k)
        b[i + k] = char((v >> (8 * k)) & 0xFF);
}
} // namespace zip_forjado

// Rewrites the uncompressed size that the entries named `nome` (every entry when empty)
// declare. Returns how many entries were changed.
inline int DeclaraTamanho(const QString& caminho, const QByteArray& nome, quint32 tamanho) {
    using namespace zip_forjado;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite))
        return 0;
    QByteArray b = f.readAll();
    // The central directory, from the end record (no comment after it).
    const qsizetype fim = b.size() - 22;
    if (fim < 0 || b.mid(fim, 4) != QByteArray("PK\x05\x06", 4))
        return 0;
    const quint32 entradas = Le(b, fim + 10, 2);
    qsizetype i = Le(b, fim + 16, 4);
    int mudadas = 0;
    for (quint32 k = 0; k < entradas && i + 46 <= fim; ++k) {
        const quint32 n = Le(b, i + 28, 2);
        if (nome.isEmpty() || b.mid(i + 46, n) == nome) {
            Poe32(b, i + 24, tamanho);
            Poe32(b, Le(b, i + 42, 4) + 22, tamanho);
            ++mudadas;
        }
        i += 46 + n + Le(b, i + 30, 2) + Le(b, i + 32, 2);
    }
    f.seek(0);
    f.write(b);
    return mudadas;
}

} // namespace zub::teste
