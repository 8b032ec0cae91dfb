// Photographs of the audit windows: with ZUB_FOTOS set to a folder, a window is shown and saved
// there as <name>.png, and the whole screen with it as <name>_tela.png (run the form tests under
// a virtual X server with a window manager to look at real windows in their frames).
#pragma once

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace zub::teste {

inline void FotoJanela(QWidget& w, const QString& nome) {
    const QString pasta = qEnvironmentVariable("ZUB_FOTOS");
    if (pasta.isEmpty())
        return;
    w.show();
    QApplication::processEvents();
    w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
    if (QScreen* tela = w.screen())
        tela->grabWindow(0).save(pasta + QLatin1Char('/') + nome + QStringLiteral("_tela.png"));
}

} // namespace zub::teste
