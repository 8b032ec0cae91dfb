// Qt's own texts (the file, print and input dialogs, the standard buttons) in Brazilian
// Portuguese, from the translations that Debian ships for Qt (package qt6-translations-l10n).
#pragma once

#include <QString>

class QCoreApplication;

namespace zub {

// The folder Qt's translations are read from.
QString PastaTraducoesQt();

// Installs Qt's Brazilian Portuguese translations on the application once. False when they are
// not installed on this machine (the standard dialogs then stay in English).
bool InstalaTraducoesQt();
// Takes them off again (tests).
void RemoveTraducoesQt();

} // namespace zub
