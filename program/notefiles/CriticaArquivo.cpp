/*
 * Finds a file's critique kind by matching its last four characters, upper-cased, against
 * TiposCritica, and lists a folder's SMH files.
 */
#include "program/notefiles/CriticaArquivo.h"

#include <QDir>

namespace zub {

std::optional<TipoCritica> TipoDoArquivo(const QString& caminho) {
    // For example, "a.txt" gives ".TXT"; a path shorter than four characters gives a shorter
    // string that matches no kind.
    const QString fim = caminho.right(4).toUpper();
    for (const TipoCritica& t : TiposCritica)
        if (fim == QLatin1String(t.extensao))
            return t;
    return std::nullopt;
}

QStringList ArquivosSMH(const QString& pasta) {
    if (pasta.isEmpty())
        return {};
    return QDir(pasta).entryList({QStringLiteral("SMH*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace zub
