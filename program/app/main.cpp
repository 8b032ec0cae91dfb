// ZubWin's executable: checks that there is a screen, puts Qt's own texts into Portuguese,
// installs the program's dialogs and the windows' view of the active form, registers every
// subsystem's windows and report layouts, runs Main and the event loop.
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/TraducoesQt.h"

#include <QApplication>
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
    if (!zub::InstalaTraducoesQt())
        std::fprintf(stderr,
                     "ZubWin: as traduções do Qt para o português (pacote qt6-translations-l10n) não estão "
                     "instaladas em %s; as janelas padrão do Qt aparecerão em inglês.\n",
                     qUtf8Printable(zub::PastaTraducoesQt()));
    zub::defineDialogos(std::make_shared<zub::DialogosPrograma>());
    zub::LigaServicosJanelas();
    zub::RegistraTudo();
    if (!zub::Main() || zub::EncerramentoPedido())
        return 0;
    return app.exec();
}
