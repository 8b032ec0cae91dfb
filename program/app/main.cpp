// ZubWin's executable: checks that there is a screen, installs the program's dialogs and
// the windows' view of the active form, runs Main and the event loop.
#include "DialogosPrograma.h"
#include "Inicializacao.h"
#include "Formularios.h"
#include "TrataErro.h"
#include "frmMDI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "ZubWin é um programa de janelas e precisa de uma tela: nenhuma foi encontrada "
                             "(DISPLAY e WAYLAND_DISPLAY vazios).\n"
                             "Rode-o numa sessão gráfica, ou com um servidor X virtual (xvfb-run).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    QApplication::setOrganizationName(QStringLiteral("CALDREV"));
    zub::defineDialogos(std::make_shared<zub::DialogosPrograma>());
    zub::DefineFormularios(zub::FormAtivoJanelas, zub::FormCarregadoJanelas);
    if (!zub::Main())
        return 0;
    return app.exec();
}
