#include "program/bills/forms/RegistraBills.h"

#include "program/bills/TiposConta.h"
#include "program/bills/forms/frmConta.h"
#include "program/bills/forms/frmCopiaNota.h"
#include "program/bills/forms/frmDespesas.h"
#include "program/bills/forms/frmHonorarios.h"
#include "program/bills/forms/frmServicos.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/RegistroFormularios.h"

#include <QApplication>

namespace zub {

namespace {

// A line form of the bill form `p.pai`: made (its lists read) at its first opening for this
// bill and kept, hidden, until the bill form closes; opened for a new line ("bInclusao"
// true) or the list's selected line.
template <class F> FabricaFormulario LinhaDaConta(const char* nome) {
    return [nome](const PedidoFormulario& p) {
        auto* conta = qobject_cast<frmConta*>(p.pai);
        if (!conta)
            return;
        auto* f = conta->findChild<F*>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly);
        if (!f && !Tenta(QStringLiteral("Form_Load"), [&] { f = new F(conta); }))
            return;
        f->abre(p.argumentos.value(QStringLiteral("bInclusao"), true).toBool());
    };
}

} // namespace

void RegistraBills() {
    // The opener sets bInclusao, sChave (the selected item's tag; empty for a new bill) and
    // iTipo (0 hospital, 1 ambulatory); without iTipo the kind is the folder's.
    RegistraFormulario(QStringLiteral("frmConta"), [](const PedidoFormulario& p) {
        int iTipo = 0;
        if (p.argumentos.contains(QStringLiteral("iTipo")))
            iTipo = p.argumentos.value(QStringLiteral("iTipo")).toInt();
        else if (const TipoConta* t = TipoDaPasta(p.pasta))
            iTipo = t->iTipo;
        const QString sChave = p.argumentos.value(QStringLiteral("sChave")).toString();
        const bool bInclusao = p.argumentos.value(QStringLiteral("bInclusao"), sChave.isEmpty()).toBool();
        frmConta::Mostra(p.pai, bInclusao, sChave, iTipo);
    });
    RegistraFormulario(QStringLiteral("frmHonorarios"), LinhaDaConta<frmHonorarios>("frmHonorarios"));
    RegistraFormulario(QStringLiteral("frmDespesas"), LinhaDaConta<frmDespesas>("frmDespesas"));
    RegistraFormulario(QStringLiteral("frmServicos"), LinhaDaConta<frmServicos>("frmServicos"));
    // The copy action of the bill folders: "TR" (75 hospital, 85 ambulatory) and "chave".
    RegistraFormulario(QStringLiteral("frmCopiaNota"), [](const PedidoFormulario& p) {
        frmCopiaNota f(p.argumentos.value(QStringLiteral("TR"), 75).toInt(),
                       p.argumentos.value(QStringLiteral("chave")).toString(), p.pai);
        f.Mostra();
    });
}

} // namespace zub
