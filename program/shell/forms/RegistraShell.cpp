/*
 * Registers six named factories in the registry of forms. Each factory gets the request and opens
 * its window with the request's parent. The factories that need the main window look it up with
 * JanelaPrincipal() when they run, and do nothing while there is none. Calling this again replaces
 * each entry with an equal one.
 */
#include "program/shell/forms/RegistraShell.h"

#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/frmPersonalizar.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmMaisJanelas.h"
#include "program/shell/forms/frmPesquisar.h"
#include "program/shell/forms/frmReorganizarBD.h"
#include "program/shell/forms/frmSobre.h"

namespace zub {

void RegistraShell() {
    RegistraFormulario(QStringLiteral("Sobre"), [](const PedidoFormulario& p) { frmSobre::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("ReorganizaBD"),
                       [](const PedidoFormulario& p) { frmReorganizarBD::PerguntaEReorganiza(p.pai); });
    RegistraFormulario(QStringLiteral("Ação_Pesquisar"), [](const PedidoFormulario& p) {
        QIcon icone;
        if (frmMDI* m = JanelaPrincipal())
            icone = m->oKvInterface().Pastas().Item(p.pasta)->Icon();
        frmPesquisar::Pesquisa(
            p.pai, p.pasta,
            [](const QString& sObjeto) {
                // The callback looks the main window up again when it is called, since the window
                // can be gone by then, and hands it the chosen object's name.
                if (frmMDI* m = JanelaPrincipal())
                    m->MontaPasta(sObjeto);
            },
            icone);
    });
    RegistraFormulario(QStringLiteral("frmMaisJanelas"), [](const PedidoFormulario& p) {
        if (frmMDI* m = JanelaPrincipal())
            frmMaisJanelas::Mostra(m->areaMDI(), p.pai);
    });
    RegistraFormulario(QStringLiteral("Personalizar"), [](const PedidoFormulario& p) {
        if (frmMDI* m = JanelaPrincipal())
            frmPersonalizar::Mostra(*m->ActiveBar(), p.pai);
    });
    RegistraFormulario(QStringLiteral("RelResumo"),
                       [](const PedidoFormulario& p) { AbreResumoDisquete(p.pai); });
}

} // namespace zub
