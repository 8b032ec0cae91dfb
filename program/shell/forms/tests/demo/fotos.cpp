// Photographs the real main window on a seeded program folder: run under an X server (with a
// window manager, for the captions and the maximised window), with ZUBWIN_HOME pointing at an
// empty folder. It seeds the folder, starts the program as ZubWin does, opens folders and
// menus, and writes one PNG of the whole screen per step into the folder given as its argument.
//
//     zubwin_fotos <pasta das fotos> [tipo do prestador]
#include "program/core/Globais.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using namespace zub;
using namespace zub::foto;

namespace {

// Finds a tool in the main window's active bar by the name of its band and its own name, both read
// as UTF-8; menus, folders and toolbar buttons are all found this way.
controles::Ferramenta* F(frmMDI* m, const char* banda, const char* nome) {
    return m->ActiveBar()->banda(QString::fromUtf8(banda))->ferramenta(QString::fromUtf8(nome));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A false answer from PreparaFotos ends the run with 2 before anything is seeded; a missing
    // main window below ends it with 1.
    if (!foto::PreparaFotos(argc, argv, "zubwin_fotos <pasta das fotos> [tipo do prestador]"))
        return 2;
    teste::Semente semente;
    // The optional second argument picks the provider type; QString::toInt gives 0 for a
    // non-number, so an argument of x seeds type 0.
    if (argc > 2)
        semente.tipo = QString::fromLocal8Bit(argv[2]).toInt();
    // Types other than 2 get a name prefix, so an argument of 3 gives the prefix tipo3_.
    if (semente.tipo != 2)
        foto::DefinePrefixoFotos(QStringLiteral("tipo%1_").arg(semente.tipo));

    frmMDI* m = foto::IniciaPrograma({}, semente);
    if (!m)
        return 1;
    QMenuBar* barraMenus = m->ActiveBar()->banda(QStringLiteral("mnuBarra"))->barraMenus();
    // Setting the bar's active action opens the drop-down under that title.
    auto abreMenu = [m, barraMenus](const char* titulo) {
        barraMenus->setActiveAction(F(m, "mnuBarra", titulo)->acao());
    };
    // The open popup is closed first and the bar's highlight is cleared after, so the next
    // abreMenu or click starts with no menu up.
    auto fechaMenus = [barraMenus] {
        if (QMenu* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            aberto->close();
        barraMenus->setActiveAction(nullptr);
    };
    // Pops up the Abrir folder menu at 60 by 90 from the main window's corner, mapped to screen
    // coordinates.
    auto popupAbrir = [m] {
        QMenu* menu = m->ActiveBar()->banda(QStringLiteral("mnuAAbrirPasta"))->menu();
        menu->popup(m->mapToGlobal(QPoint(60, 90)));
    };

    // Types other than 2 photograph only the main window and the Abrir menu; each change has its
    // own step, and its picture is taken in the step after it.
    if (semente.tipo != 2) {
        Passos({[] { Foto(QStringLiteral("01_janela_principal")); }, [popupAbrir] { popupAbrir(); },
                [] { Foto(QStringLiteral("02_menu_abrir")); }, [fechaMenus] { fechaMenus(); }},
               700);
        return app.exec();
    }
    Passos({[] { Foto(QStringLiteral("01_janela_principal")); },
            [abreMenu] { abreMenu("Arquivo"); },
            [] { Foto(QStringLiteral("02_menu_arquivo")); },
            [fechaMenus, abreMenu] {
                fechaMenus();
                abreMenu("Ferramentas");
            },
            [] { Foto(QStringLiteral("03_menu_ferramentas")); },
            [fechaMenus, popupAbrir] {
                fechaMenus();
                popupAbrir();
            },
            [] { Foto(QStringLiteral("04_menu_abrir")); },
            [m, fechaMenus] {
                fechaMenus();
                m->ActiveBar()->clica(F(m, "Pastas", "Pasta:ConsultaMedica"));
            },
            [] { Foto(QStringLiteral("05_pasta_consultas")); },
            [m] { m->ActiveBar()->clica(F(m, "BarraFerramentas", "Detalhes")); },
            [] { Foto(QStringLiteral("05b_pasta_consultas_detalhes")); },
            [abreMenu] { abreMenu("Objeto"); },
            [] { Foto(QStringLiteral("06_menu_acoes_da_pasta")); },
            [m, fechaMenus] {
                // Closes the Objeto menu left open by the step before, opens a second folder in
                // details view, then presses the first tool of mnuJanela, picked by position
                // rather than by name; the picture taken next is named for folders side by side.
                fechaMenus();
                m->ActiveBar()->clica(F(m, "Pastas", "Pasta:ContaHospitalar"));
                m->ActiveBar()->clica(F(m, "BarraFerramentas", "Detalhes"));
                m->ActiveBar()->clica(m->ActiveBar()->banda(QStringLiteral("mnuJanela"))->ferramenta(0));
            },
            [] { Foto(QStringLiteral("07_pastas_lado_a_lado")); },
            [m] { m->ActiveBar()->clica(m->ActiveBar()->banda(QStringLiteral("mnuJanela"))->ferramenta(2)); },
            [] { Foto(QStringLiteral("08_em_cascata")); },
            [m] { m->ActiveBar()->clica(F(m, "BarraFerramentas", "Abrir")); },
            [] { Foto(QStringLiteral("09_botao_abrir")); },
            [fechaMenus] { fechaMenus(); },
            [m] { m->ActiveBar()->clica(F(m, "mnuArquivo", "Sair")); }},
           700);
    return app.exec();
}
