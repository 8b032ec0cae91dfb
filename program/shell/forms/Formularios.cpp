/*
 * Answers the logic's questions from the live Qt widgets. FormAtivoJanelas names the active form,
 * preferring the active child of the main window's MDI area. FormCarregadoJanelas looks through
 * top-level windows and their MDI subwindows for a name or Tag, ignoring case.
 */
#include "program/shell/forms/Formularios.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace zub {

QString FormAtivoJanelas() {
    QWidget* ativa = QApplication::activeWindow();
    // With no active application window, the main window's name is given.
    if (!ativa)
        return QStringLiteral("frmMDI");
    if (ativa->objectName().toUpper() == QLatin1String("FRMMDI")) {
        if (auto* area = ativa->findChild<QMdiArea*>()) {
            if (QMdiSubWindow* filha = area->activeSubWindow()) {
                QWidget* w = filha->widget();
                // Gives the child widget's name, or the subwindow's own name when the widget is
                // missing or unnamed.
                return w && !w->objectName().isEmpty() ? w->objectName() : filha->objectName();
            }
        }
    }
    return ativa->objectName();
}

bool FormCarregadoJanelas(const QString& sNome) {
    const QString alvo = sNome.toUpper();
    auto confere = [&](const QWidget* w) {
        return w->objectName().toUpper() == alvo || w->property("Tag").toString().toUpper() == alvo;
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (confere(w))
            return true;
        if (auto* area = w->findChild<QMdiArea*>()) {
            for (QMdiSubWindow* s : area->subWindowList()) {
                // A subwindow matches through either its inner widget or its own frame.
                if ((s->widget() && confere(s->widget())) || confere(s))
                    return true;
            }
        }
    }
    return false;
}

} // namespace zub
