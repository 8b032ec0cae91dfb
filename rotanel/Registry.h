// The registry of the current user, kept in the user's settings store (INI, organisation
// "CALDREV", application "ZUB"). The key "\HKEY_CURRENT_USER\Software\CALDREV\ZUB" is the top
// of the store: a key below it is the settings group of its path ("...\ZUB\frmMDI\PosicaoForm"
// is group "frmMDI/PosicaoForm"), and the keys above it always exist and hold no values.
// Keys elsewhere in the registry do not exist here and cannot be created. Value data are
// texts (the value kind is accepted and not kept).
#pragma once

#include "rotanel/Repositorio.h"

#include <QSettings>
#include <memory>

namespace Rotanel {

class ROTANEL_EXPORT Registry : public RepositorioRegistro {
public:
    static QString RaizPadrao(); // "\HKEY_CURRENT_USER\Software\CALDREV\ZUB"

    // The user's settings store (zub::AbreConfiguracoes).
    Registry();
    // Another store, whose top is the key `raiz` (tests, tools).
    Registry(std::shared_ptr<QSettings> cfg, const QString& raiz);

    std::unique_ptr<ChaveRegistro> RegKeyFromString(const QString& caminho) override;

private:
    std::shared_ptr<QSettings> m_cfg;
    QStringList m_raiz;
};

} // namespace Rotanel
