/*
 * Maps the rows of the configuration database to the folders whose provider databases are read,
 * and checks relative paths against them. CodigoDoNumero reduces a row's text to its code, and
 * PastasLidasDoCodigo turns a code back into the folders its rows name. BancoNoLugarLido takes a
 * path's folder digits from DigitosDoBanco through CodigoDoNumero, then compares the path's folder
 * with those folders. NomeLidoNaPasta picks which spelling of the file is read.
 */
#include "program/core/LugarBancoPrestador.h"

#include "plataforma/Arquivos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zub {

QString PastaDoNumero(const QString& numero) {
    return QStringLiteral("Cod") + numero.trimmed();
}

std::optional<QString> CodigoDoNumero(const QString& numero) {
    const QString n = numero.trimmed();
    if (n.isEmpty() || !std::all_of(n.begin(), n.end(),
                                    [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    qsizetype zeros = 0;
    // Stops before the last character so an all-zero text keeps one digit: "000" gives zeros 2 and
    // so "0".
    while (zeros + 1 < n.size() && n[zeros] == QLatin1Char('0'))
        ++zeros;
    return n.mid(zeros);
}

QStringList PastasLidasDoCodigo(const QString& codigo, const NumerosCadastrados& cadastro) {
    QStringList r;
    for (const QString& numero : cadastro.value(codigo))
        r << PastaDoNumero(numero);
    // Sorting first means two rows with the same text give one folder.
    r.sort();
    r.removeDuplicates();
    return r;
}

namespace {
// The folder's digits of a name shaped as a provider's database; empty for any other name.
QString DigitosDoBanco(const QString& relativo) {
    static const QRegularExpression pasta(QStringLiteral("^cod([0-9]+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList partes = relativo.split(QLatin1Char('/'));
    // Exactly two parts are needed, so "x/Cod1/ZubWin.Mdb" splits into three and is refused.
    if (partes.size() != 2 || partes[1].compare(ArquivoBancoPrestador, Qt::CaseInsensitive) != 0)
        return {};
    return pasta.match(partes[0]).captured(1);
}
} // namespace

bool FormaDeBancoDePrestador(const QString& relativo) {
    return !DigitosDoBanco(relativo).isEmpty();
}

std::optional<QString> CodigoDoBancoDePrestador(const QString& relativo) {
    const QString digitos = DigitosDoBanco(relativo);
    return digitos.isEmpty() ? std::nullopt : CodigoDoNumero(digitos);
}

bool BancoNoLugarLido(const QString& relativo, const NumerosCadastrados& cadastro) {
    const std::optional<QString> codigo = CodigoDoBancoDePrestador(relativo);
    // The folder is matched by case-sensitive contains, so for the row "000123",
    // "cod000123/ZubWin.Mdb" is shaped as a database but is not in place.
    return codigo &&
           PastasLidasDoCodigo(*codigo, cadastro).contains(relativo.section(QLatin1Char('/'), 0, 0));
}

QString NomeLidoNaPasta(const QStringList& nomes) {
    if (nomes.contains(ArquivoBancoPrestador))
        return ArquivoBancoPrestador;
    QString r;
    for (const QString& n : nomes)
        if (n.compare(ArquivoBancoPrestador, Qt::CaseInsensitive) == 0 && (r.isEmpty() || n < r))
            r = n;
    return r;
}

QString ArquivoLidoNaPasta(const QString& pasta) {
    const QString exato = ComBarra(pasta) + ArquivoBancoPrestador;
    if (QFileInfo(exato).isFile())
        return exato;
    // Without an exact match, the listing is searched for a name differing only in case; with
    // none, the exact path is returned though no file holds it.
    const QString n = NomeLidoNaPasta(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System));
    return n.isEmpty() ? exato : ComBarra(pasta) + n;
}

bool EhModeloPrestador(const QString& relativo) {
    return relativo.compare(ArquivoBancoPrestador, Qt::CaseInsensitive) == 0;
}

} // namespace zub
