// The user's settings store (key paths under "Software\CALDREV\ZUB"): QSettings in INI format, user scope. A
// registry key path becomes the group path ("ZUB\frmMDI" -> "ZUB/frmMDI").
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace zub {

inline constexpr const char* OrganizacaoConfig = "CALDREV";
inline constexpr const char* AplicacaoConfig = "ZUB";

// Opens the store. Tests point it elsewhere by setting XDG_CONFIG_HOME.
std::unique_ptr<QSettings> AbreConfiguracoes();

// Turns a registry key path ("Software\CALDREV\ZUB\frm") into a settings group path.
QString GrupoDaChave(const QString& chave);

} // namespace zub
