// Photographs the windows a new user meets first, on a seeded program folder: run under an X
// server with ZUBWIN_HOME pointing at an empty folder. The main window, its Ferramentas menu,
// the options, the toolbar customisation, a new hospital bill, the notice of a missing
// transmission settings file and Qt's own file dialog in Portuguese. Writes one PNG of the
// whole screen per step into the folder given as its argument.
//
//     janelas_foto <pasta das fotos>
#include "Dlls/MDIdll/frmPersonalizar.h"
#include "plataforma/Dialogos.h"
#include "program/app/RegistraTudo.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/TraducoesQt.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

using namespace zub;
using namespace zub::foto;

namespace {

// Opens a modal window once the current step has returned.
void Abre(std::function<void()> abre) {
    QTimer::singleShot(0, qApp, std::move(abre));
}

void FechaModal() {
    if (QWidget* w = Modal())
        w->close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!PreparaFotos(argc, argv, "janelas_foto <pasta das fotos>"))
        return 2;
    InstalaTraducoesQt();
    frmMDI* m = IniciaPrograma([] { RegistraTudo(); });
    if (!m)
        return 1;
    QMenuBar* barraMenus = m->ActiveBar()->banda(QStringLiteral("mnuBarra"))->barraMenus();
    auto fechaMenus = [barraMenus] {
        if (QMenu* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            aberto->close();
        barraMenus->setActiveAction(nullptr);
    };
    auto formulario = [m](const char* nome) {
        Abre([m, nome] {
            PedidoFormulario p;
            p.nome = QString::fromLatin1(nome);
            p.pai = m;
            AbreFormulario(p);
        });
    };
    Passos({[] { Foto(QStringLiteral("01_janela_principal")); },
            [m, barraMenus] {
                barraMenus->setActiveAction(m->ActiveBar()
                                                ->banda(QStringLiteral("mnuBarra"))
                                                ->ferramenta(QStringLiteral("Ferramentas"))
                                                ->acao());
            },
            [] { Foto(QStringLiteral("02_menu_ferramentas")); },
            [fechaMenus] { fechaMenus(); },
            [formulario] { formulario("toolOpcoes"); },
            [] { Foto(QStringLiteral("03_opcoes")); },
            FechaModal,
            [m] { Abre([m] { frmPersonalizar::Mostra(*m->ActiveBar(), m); }); },
            [] { Foto(QStringLiteral("04_personalizar")); },
            FechaModal,
            [m] {
                Abre([m] { m->ExecutaAcao(QStringLiteral("ContaHospitalar"), QStringLiteral("Ação_Novo")); });
            },
            [] { Foto(QStringLiteral("05_conta_hospitalar")); },
            FechaModal,
            FechaModal,
            [] { Abre([] { VerificaConfiguracaoQnt500(); }); },
            [] { Foto(QStringLiteral("06_aviso_configuracao")); },
            FechaModal,
            [] {
                Abre([] {
                    dialogos().abreArquivo(QStringLiteral("Localizar Banco de Dados"), QString(),
                                           QStringLiteral("Banco de Dados (*.Mdb *.mdb)"));
                });
            },
            [] { Foto(QStringLiteral("07_dialogo_arquivo")); },
            FechaModal,
            [] {
                Abre([] {
                    dialogos().entrada(QStringLiteral("Informe a senha"), QStringLiteral("Senha"), {}, true);
                });
            },
            [] { Foto(QStringLiteral("08_caixa_senha")); },
            FechaModal},
           800);
    return app.exec();
}
