/*
 * Compares the bytes a test generated with a reference file kept under a folder. When the variable
 * named by VariavelAtualizaReferencias is "1", it rewrites the reference instead, and the test
 * still fails so the new file gets checked. On a mismatch it finds the first differing byte and
 * the line holding it in both texts. It then shows both lines with tabs, control bytes and
 * non-ASCII bytes escaped.
 */
#include "testsupport/Referencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zub::teste {

// Answers the index of the first byte where a and b differ, or -1 when they are equal. When one is
// a prefix of the other, the answer is the shorter one's length: "abc" against "abcd" gives 3.
qsizetype PrimeiraDiferenca(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : n;
}

namespace {
// The line (from 1) that holds the byte at `pos`, and that line's bytes without its end.
std::pair<int, QByteArray> LinhaEm(const QByteArray& d, qsizetype pos) {
    const int linha = int(d.left(pos).count('\n')) + 1;
    const qsizetype inicio = pos == 0 ? 0 : d.lastIndexOf('\n', pos - 1) + 1;
    qsizetype fim = d.indexOf('\n', inicio);
    if (fim < 0)
        fim = d.size();
    QByteArray l = d.mid(inicio, fim - inicio);
    // A CRLF line shows the same as an LF one.
    if (l.endsWith('\r'))
        l.chop(1);
    return {linha, l};
}

QString Visivel(const QByteArray& l) {
    // Tabs as \t, other control bytes and bytes outside ASCII as \xNN, so that separators
    // and Windows-1252 letters show what they are.
    QString s;
    for (char c : l) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t')
            s += QStringLiteral("\\t");
        else if (u >= 0x20 && u < 0x7F && c != '\\')
            s += QLatin1Char(c);
        else
            s += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return s;
}
} // namespace

::testing::AssertionResult ComparaReferenciaEm(const QString& pasta, const QByteArray& gerado,
                                               const QString& arquivo) {
    const QString raiz = QDir::cleanPath(QDir(pasta).absolutePath());
    const QString caminho = QDir::cleanPath(QDir(raiz).absoluteFilePath(arquivo));
    // Refuses a name that, once cleaned, leaves the folder, such as "../x", and also one naming
    // the folder itself.
    if (!caminho.startsWith(raiz + QLatin1Char('/')))
        return ::testing::AssertionFailure() << "referência fora da pasta: " << arquivo.toStdString();
    if (qEnvironmentVariable(VariavelAtualizaReferencias) == QLatin1String("1")) {
        QSaveFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(gerado) != gerado.size() || !f.commit())
            return ::testing::AssertionFailure()
                   << "não foi possível gravar a referência " << caminho.toStdString();
        // Rewriting still fails the assertion, so a run with the variable set never passes.
        return ::testing::AssertionFailure()
               << "referência " << caminho.toStdString() << " regravada (" << VariavelAtualizaReferencias
               << "=1); confira a diferença e rode de novo sem a variável";
    }
    QFile f(caminho);
    if (!f.exists())
        return ::testing::AssertionFailure()
               << "falta a referência " << caminho.toStdString() << " (gerado: " << gerado.size()
               << " bytes); crie-a com " << VariavelAtualizaReferencias << "=1 e confira-a";
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "não foi possível ler a referência " << caminho.toStdString();
    const QByteArray esperado = f.readAll();
    const qsizetype d = PrimeiraDiferenca(gerado, esperado);
    if (d < 0)
        return ::testing::AssertionSuccess();
    // When gerado is a prefix of esperado, d equals gerado's size and the last line of gerado is
    // shown, possibly empty.
    const auto [linha, lg] = LinhaEm(gerado, d);
    // The bytes before `d` are the same in both, so the line number is too.
    const QByteArray le = LinhaEm(esperado, d).second;
    return ::testing::AssertionFailure()
           << arquivo.toStdString() << ": difere no byte " << d << " (linha " << linha << "); gerado "
           << gerado.size() << " bytes, referência " << esperado.size() << " bytes\n"
           << "  gerado:     " << Visivel(lg).toStdString() << "\n"
           << "  referência: " << Visivel(le).toStdString();
}

} // namespace zub::teste
