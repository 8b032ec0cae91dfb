// Photographs the window list ("Ativar") and the toolbar customisation ("Personalizar") over
// the real main window on a seeded program folder: run under an X server (with a window
// manager, for the captions), with ZUBWIN_HOME pointing at an empty folder. Writes one PNG of
// the whole screen per dialog into the folder given as its argument.
//
//     zubwin_fotos_dialogos <pasta das fotos>
#include "Dlls/MDIdll/frmPersonalizar.h"
#include "program/core/Caminhos.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmMaisJanelas.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace zub;

namespace {

QString g_pasta;

void Foto(const QString& nome) {
    QApplication::processEvents();
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString arquivo = g_pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    p.save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

void Passos(QList<std::function<void()>> passos) {
    if (passos.isEmpty()) {
        QApplication::quit();
        return;
    }
    QTimer::singleShot(700, [passos]() mutable {
        passos.takeFirst()();
        Passos(passos);
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    QApplication::setOrganizationName(QStringLiteral("CALDREV"));
    if (argc < 2) {
        std::fprintf(stderr, "uso: zubwin_fotos_dialogos <pasta das fotos>\n");
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);

    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    defineServicosAbertura(std::make_shared<ServicosPrograma>());
    RegistraShell();
    CarregaCaminhos();
    if (!QFileInfo::exists(teste::ArquivoPrestadorSemente()))
        teste::SemeiaPrograma();

    frmMDI* m = Main();
    if (!m)
        return 1;
    auto* lista = new frmMaisJanelas(m->areaMDI(), m);
    auto* personalizar = new frmPersonalizar(*m->ActiveBar(), m);
    Passos({[m] {
                clsKvInterface& kv = m->oKvInterface();
                for (const char* p : {"ProntoAtendimento", "ContaHospitalar", "ConsultaMedica"})
                    m->AbrePasta(kv.Pastas().Item(QString::fromLatin1(p)));
            },
            [m, &lista] {
                delete lista;
                lista = new frmMaisJanelas(m->areaMDI(), m);
                lista->show();
            },
            [] { Foto(QStringLiteral("08_lista_de_janelas")); },
            [&lista, personalizar] {
                lista->hide();
                personalizar->lstBarras()->setCurrentRow(0);
                personalizar->show();
            },
            [] { Foto(QStringLiteral("09_personalizar_barras")); },
            [personalizar, m] {
                personalizar->hide();
                m->close();
            }});
    return app.exec();
}
