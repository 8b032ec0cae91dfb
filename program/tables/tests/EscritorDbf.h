// A small writer of dBase III tables for the tests: character columns only, rows that can be
// marked deleted, the code page byte, and bytes written as given.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace zub::teste {

struct ColunaDbf {
    QByteArray nome;
    int tamanho;
};

struct LinhaDbf {
    QList<QByteArray> valores;
    bool apagada = false;
};

// Builds the whole file in memory and writes it in one go; if the file cannot be opened, nothing
// is written and no error is reported.
inline void EscreveDbf(const QString& caminho, const QList<ColunaDbf>& colunas, const QList<LinhaDbf>& linhas,
                       quint8 codigoPagina = 0) {
    const auto le16 = [](QByteArray& b, int v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    // A record is one deletion-flag byte plus every column width.
    int tamanhoLinha = 1;
    for (const ColunaDbf& c : colunas)
        tamanhoLinha += c.tamanho;
    QByteArray b;
    b += char(0x03);
    b += char(126);
    b += char(10);
    b += char(1);
    const int n = static_cast<int>(linhas.size());
    le16(b, n & 0xFFFF);
    le16(b, (n >> 16) & 0xFFFF);
    // Header length is 32 bytes, plus 32 per field descriptor, plus one terminator: two columns
    // give 32 + 64 + 1 = 97.
    le16(b, 32 + 32 * static_cast<int>(colunas.size()) + 1);
    le16(b, tamanhoLinha);
    // The reserved bytes bring the header to offset 29, where the code page byte goes.
    b += QByteArray(17, '\0');
    b += char(codigoPagina);
    b += QByteArray(2, '\0');
    for (const ColunaDbf& c : colunas) {
        // Each 32-byte descriptor holds the name cut to 10 and NUL-padded to 11, type 'C', a
        // zeroed address, the width, no decimals and 14 reserved bytes.
        QByteArray d = c.nome.left(10);
        d += QByteArray(11 - d.size(), '\0');
        d += 'C';
        d += QByteArray(4, '\0');
        d += char(c.tamanho);
        d += char(0);
        d += QByteArray(14, '\0');
        b += d;
    }
    b += char(0x0D);
    for (const LinhaDbf& l : linhas) {
        b += l.apagada ? '*' : ' ';
        for (int i = 0; i < colunas.size(); ++i) {
            // Values are cut to the column width and padded with spaces; missing values become
            // blank fields.
            QByteArray v = i < l.valores.size() ? l.valores[i].left(colunas[i].tamanho) : QByteArray();
            b += v + QByteArray(colunas[i].tamanho - v.size(), ' ');
        }
    }
    b += char(0x1A);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
}

} // namespace zub::teste
