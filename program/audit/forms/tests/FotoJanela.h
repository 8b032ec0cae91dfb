// Photographs of the audit windows: with ZUB_FOTOS set to a folder, a window is shown and saved
// there as <name>.png (run the form tests under a virtual X server to look at real windows).
#pragma once

#include <QApplication>
#include <QWidget>

namespace zub::teste {

inline void FotoJanela(QWidget& w, const QString& nome) {
    const QString pasta = qEnvironmentVariable("ZUB_FOTOS");
    if (pasta.isEmpty())
        return;
    w.show();
    QApplication::processEvents();
    w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace zub::teste
