/*
 * Registers the note windows by name, so a request carrying that name opens the matching window.
 * The three generation windows take the parent cast to frmMDI, and the critique window takes only
 * the parent. The files' report layouts are registered last.
 */
#include "program/notefiles/forms/RegistraNotefiles.h"

#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/notefiles/forms/frmCriticaArquivo.h"
#include "program/notefiles/forms/frmGeraDiscoAtendimentoComplementar.h"
#include "program/notefiles/forms/frmGeraDiscoConsulta.h"
#include "program/notefiles/forms/frmGeraDiscoProntoAtendimento.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"

namespace zub {

void RegistraNotefiles() {
    RegistraFormulario(QStringLiteral("frmGeraDiscoConsulta"), [](const PedidoFormulario& p) {
        // qobject_cast yields null when the parent is not a frmMDI, and the generation frame
        // accepts a null mdi.
        frmGeraDiscoConsulta::Mostra(qobject_cast<frmMDI*>(p.pai), p.pai);
    });
    RegistraFormulario(QStringLiteral("frmGeraDiscoAtendimentoComplementar"), [](const PedidoFormulario& p) {
        frmGeraDiscoAtendimentoComplementar::Mostra(qobject_cast<frmMDI*>(p.pai), p.pai);
    });
    RegistraFormulario(QStringLiteral("frmGeraDiscoProntoAtendimento"), [](const PedidoFormulario& p) {
        frmGeraDiscoProntoAtendimento::Mostra(qobject_cast<frmMDI*>(p.pai), p.pai);
    });
    // The main window's tool "Crítica de Arquivo".
    RegistraFormulario(QStringLiteral("CriticaArquivo"),
                       [](const PedidoFormulario& p) { frmCriticaArquivo::Mostra(p.pai); });
    RegistraLayoutsArquivos();
}

} // namespace zub
