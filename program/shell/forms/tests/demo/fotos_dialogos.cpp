// Photographs the window list ("Ativar"), the toolbar customisation ("Personalizar") and the
// consultation folder's removal question over
// the real main window on a seeded program folder: run under an X server (with a window
// manager, for the captions), with ZUBWIN_HOME pointing at an empty folder. Writes one PNG of
// the whole screen per dialog into the folder given as its argument.
//
//     zubwin_fotos_dialogos <pasta das fotos>
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/frmPersonalizar.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmMaisJanelas.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <functional>

using namespace zub;
using namespace zub::foto;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "zubwin_fotos_dialogos <pasta das fotos>"))
        return 2;
    frmMDI* m = foto::IniciaPrograma({});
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
                // The removal question of a chosen note, asked once this step has returned.
                clsPasta* p = m->oKvInterface().Pastas().Item(QStringLiteral("ConsultaMedica"));
                m->AbrePasta(p);
                if (p->Itens()->Count() > 0)
                    p->Itens()->Item(1).defineSelected(true);
                QTimer::singleShot(0, m, [m] {
                    m->ExecutaAcao(QStringLiteral("ConsultaMedica"), QStringLiteral("Ação_Excluir"));
                });
            },
            [] { Foto(QStringLiteral("10_pergunta_exclusao")); },
            [m] {
                if (QWidget* w = Modal())
                    w->close();
                m->close();
            }},
           700);
    return app.exec();
}
