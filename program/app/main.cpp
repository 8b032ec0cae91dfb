// ZubWin's executable: checks that there is a screen, installs the program's dialogs and
// the windows' view of the active form, registers every subsystem's windows and report
// layouts, runs Main and the event loop.
#include "plataforma/ui/CursorEspera.h"
#include "program/app/RegistraTudo.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/ServicosTransmissao.h"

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
    zub::GanchosPrograma ganchos;
    // The hourglass is one switch, not a stack (setting it twice needs one reset), and one hold
    // of the program's one wait cursor, which the windows hold through the same owner.
    ganchos.ampulheta = zub::AmpulhetaPrograma;
    // The orderly end: the main window closes (its folder windows first, each storing its
    // layout) and ends the event loop; the databases are closed after it. Unloading the main
    // window takes the same way.
    ganchos.encerra = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmMDI"))
                w->close();
        }
    };
    zub::defineGanchosPrograma(ganchos);
    // The opening services: the document-exchange client around the program's own.
    zub::defineServicosAbertura(
        std::make_shared<zub::ServicosTransmissao>(std::make_shared<zub::ServicosPrograma>()));
    zub::RegistraTudo();
    if (!zub::Main() || zub::EncerramentoPedido())
        return 0;
    return app.exec();
}
