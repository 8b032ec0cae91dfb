/*
 * Builds the frameless startup splash: a fixed-size window with a light background, a one-pixel
 * border, the program's title and labels, centred on the primary screen. The message label is
 * created empty, and no member keeps a pointer to it.
 */
#include "program/shell/forms/frmSplash.h"

#include "program/shell/forms/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace zub {

frmSplash::frmSplash(QWidget* pai) : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Px(5685), Px(3705));
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(fundo);
    // The selector names the window by its object name, so the border is drawn around the window
    // alone and is not passed on to the child labels.
    setStyleSheet(QStringLiteral("#frmSplash { border: 1px solid #404040; }"));

    auto* lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setGeometry(RectTwips(1980, 605, 3355, 660));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    QFont ft(QStringLiteral("Arial"));
    ft.setPointSizeF(28.5);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    lblTitulo->setText(QStringLiteral("ZubWin"));

    auto* lblCaldrev = new QLabel(QStringLiteral("CALDREV"), this);
    lblCaldrev->setObjectName(QStringLiteral("lblCaldrev"));
    QFont fc(QStringLiteral("Arial"));
    fc.setPointSize(12);
    fc.setBold(true);
    lblCaldrev->setFont(fc);
    lblCaldrev->move(Px(2700), Px(228));
    lblCaldrev->adjustSize();

    auto* lblMensagens = new QLabel(this);
    lblMensagens->setObjectName(QStringLiteral("lblMensagens"));
    lblMensagens->setGeometry(RectTwips(120, 3120, 5952, 192));
    lblMensagens->setAlignment(Qt::AlignCenter);
    QFont fm = lblMensagens->font();
    fm.setBold(true);
    lblMensagens->setFont(fm);

    // The window is centred in the screen's available area, which leaves out taskbars. This relies
    // on the fixed size set above. With no primary screen, the window keeps its default position.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

} // namespace zub
