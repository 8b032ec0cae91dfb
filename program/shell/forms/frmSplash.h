// The start-up window, on screen while the main window loads and runs its first activation.
#pragma once

#include <QWidget>

namespace zub {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* pai = nullptr);
};

} // namespace zub
