// Reading back what a report wrote: the text of a PDF file (pdftotext) and the longest dark
// horizontal stroke drawn on one of its pages (pdftoppm), to tell a lined page from one
// without lines.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace zub::teste {

// The text of a PDF in the order it was drawn (row by row); whitespace runs are collapsed so a row
// reads as its cells separated by single blanks. Fails the test when pdftotext is missing.
inline QString TextoPdf(const QString& pdf, bool simplifica = true) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext falhou em " << pdf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    const QString t = QString::fromUtf8(p.readAllStandardOutput());
    if (!simplifica)
        return t;
    QStringList linhas;
    for (const QString& l : t.split(QLatin1Char('\n')))
        linhas.append(l.simplified());
    return linhas.join(QLatin1Char('\n'));
}

// The page texts (split at form feeds) of a PDF.
inline QStringList PaginasPdf(const QString& pdf) {
    QStringList paginas;
    for (const QString& pagina : TextoPdf(pdf, false).split(QLatin1Char('\f'))) {
        QStringList linhas;
        for (const QString& l : pagina.split(QLatin1Char('\n')))
            linhas.append(l.simplified());
        paginas.append(linhas.join(QLatin1Char('\n')));
    }
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// Longest run of dark pixels on one row of page `pagina` rendered at 100 dots per inch,
// as a fraction of the page's width.
inline double TracoMaisLongo(const QString& pdf, int pagina, const QString& pastaTemp) {
    const QString prefixo = pastaTemp + QStringLiteral("/traco");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-f"),
             QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
             QStringLiteral("-singlefile"), pdf, prefixo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm falhou: " << p.readAllStandardError().toStdString();
        return -1;
    }
    QFile f(prefixo + QStringLiteral(".pgm"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "sem imagem de " << pdf.toStdString();
        return -1;
    }
    const QByteArray img = f.readAll();
    // Binary PGM: "P5", width, height, maximum, then one byte per pixel.
    QList<QByteArray> campos;
    qsizetype pos = 0;
    while (campos.size() < 4 && pos < img.size()) {
        while (pos < img.size() && QChar(img[pos]).isSpace())
            ++pos;
        const qsizetype ini = pos;
        while (pos < img.size() && !QChar(img[pos]).isSpace())
            ++pos;
        campos.append(img.mid(ini, pos - ini));
    }
    ++pos;
    const int largura = campos.value(1).toInt(), altura = campos.value(2).toInt();
    if (campos.value(0) != "P5" || largura <= 0 || img.size() < pos + qsizetype(largura) * altura) {
        ADD_FAILURE() << "imagem PGM inesperada";
        return -1;
    }
    int maior = 0;
    for (int y = 0; y < altura; ++y) {
        int run = 0;
        for (int x = 0; x < largura; ++x) {
            const auto v = static_cast<unsigned char>(img[pos + qsizetype(y) * largura + x]);
            run = v < 200 ? run + 1 : 0;
            maior = std::max(maior, run);
        }
    }
    return double(maior) / largura;
}

} // namespace zub::teste
