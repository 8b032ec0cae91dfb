// What the photographed runs of the note billing files share: the folder of the pictures, a
// picture of the screen, and the program started on a seeded program folder with the note
// billing-file windows registered.
#pragma once

#include "program/core/Caminhos.h"
#include "program/core/Nubrixel.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace zub::foto {

inline QString& Pasta() {
    static QString pasta;
    return pasta;
}

// A PNG of the whole screen, named `nome`, in the pictures' folder.
inline void Foto(const QString& nome) {
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    p.save(Pasta() + QLatin1Char('/') + nome + QStringLiteral(".png"));
    std::printf("foto %s\n", qPrintable(nome));
}

// Takes the pictures' folder from the command line and starts the program; nothing when it
// cannot (the usage is printed).
inline frmMDI* IniciaPrograma(int argc, char** argv, const char* nome) {
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <pasta das fotos>\n", nome);
        return nullptr;
    }
    Pasta() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Pasta());
    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    defineServicosAbertura(std::make_shared<ServicosPrograma>());
    RegistraShell();
    RegistraNotefiles();
    IniciaCaminhosNubrixel();
    CarregaCaminhos();
    if (!QFileInfo::exists(teste::ArquivoPrestadorSemente()))
        teste::SemeiaPrograma();
    return Main();
}

} // namespace zub::foto
