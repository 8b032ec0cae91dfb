/*
 * Opens the user-scoped INI settings store named by the organization and application constants,
 * and turns backslash key paths into slash-separated group paths.
 */
#include "plataforma/Configuracoes.h"

namespace zub {

std::unique_ptr<QSettings> AbreConfiguracoes() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QString::fromLatin1(OrganizacaoConfig),
                                       QString::fromLatin1(AplicacaoConfig));
}

QString GrupoDaChave(const QString& chave) {
    QString g = chave;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Slashes at either end are dropped, so "\ZUB\frmMDI\" gives "ZUB/frmMDI".
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

} // namespace zub
