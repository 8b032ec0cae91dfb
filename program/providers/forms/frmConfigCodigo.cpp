/*
 * Edits one entry of a code list in a modal FormularioEdicao dialog. carrega fills the fields from
 * the entry given and locks the code when changing; valida checks a new code against the list
 * through ConfereCodigo. grava stores the typed entry in m_entrada, which the caller reads through
 * entrada() after OK. The node and the list are held by reference, so they must outlive the
 * dialog.
 */
#include "program/providers/forms/frmConfigCodigo.h"

#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/providers/forms/CamposPrestador.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmConfigCodigo::frmConfigCodigo(QWidget* pai, const NoCodigos& no, const ListaCodigos& lista, bool inclusao,
                                 const EntradaCodigo& entrada)
    : FormularioEdicao(pai), bInclusao(inclusao), m_no(no), m_lista(lista), m_entrada(entrada) {
    setObjectName(QStringLiteral("frmConfigCodigo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (pai)
        setWindowIcon(pai->windowIcon());
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    // The code can be no longer than the node's width, the same width PreencheCodigo fills to when
    // the field is left.
    txtCodigo->setMaxLength(no.largura);
    InstalaValidaTeclaNumerica(txtCodigo, false);
    txtCodigo->installEventFilter(this);
    txtDescricao = new QLineEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(20);
    txtDescricao->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    grade->addRow(QStringLiteral("Código"), txtCodigo);
    grade->addRow(QStringLiteral("Descrição"), txtDescricao);
    principal->addLayout(grade);
    chkPossui = new QCheckBox(QStringLiteral("Inclui médico principal."), this);
    chkPossui->setObjectName(QStringLiteral("chkPossui"));
    // The flag is offered only for nodes whose inclui is set.
    chkPossui->setVisible(no.inclui);
    principal->addWidget(chkPossui);
    const auto [ok, cancelar] = LinhaOkCancelar(this, principal);
    defineBotoes(ok, cancelar);
}

Recusas frmConfigCodigo::carrega() {
    setWindowTitle(bInclusao ? QStringLiteral("Inclusão de Códigos") : QStringLiteral("Edição de Códigos"));
    txtCodigo->setText(m_entrada.codigo);
    txtDescricao->setText(m_entrada.descricao);
    chkPossui->setChecked(m_entrada.inclui);
    if (bInclusao) {
        txtCodigo->setFocus(Qt::OtherFocusReason);
    } else {
        // When changing, the code is the entry's key: read-only, out of the tab order and drawn on
        // a button's background, so only the description and the flag can change.
        txtCodigo->setReadOnly(true);
        txtCodigo->setFocusPolicy(Qt::NoFocus);
        txtCodigo->setBackgroundRole(QPalette::Button);
        txtDescricao->setFocus(Qt::OtherFocusReason);
    }
    return {};
}

Recusas frmConfigCodigo::valida() {
    // Only a new code needs checking; a changed entry keeps its code.
    if (!bInclusao)
        return {};
    QString c = txtCodigo->text();
    // ConfereCodigo takes the text by reference; the field shows what it left in c only when
    // nothing was refused.
    const Recusas r = ConfereCodigo(m_lista, m_no, c);
    if (r.isEmpty())
        txtCodigo->setText(c);
    return r;
}

Recusas frmConfigCodigo::grava() {
    // The flag is stored only when the node offers it, so the hidden box can never set it.
    m_entrada = {txtCodigo->text(), txtDescricao->text(), m_no.inclui && chkPossui->isChecked()};
    return {};
}

bool frmConfigCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    // Zero-fills only while the code is editable, that is, when adding. Focus lost to another
    // window or a popup is ignored, so switching windows or opening a context menu leaves a
    // half-typed code as it is.
    if (objeto == txtCodigo && evento->type() == QEvent::FocusOut && !txtCodigo->isReadOnly()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            txtCodigo->setText(PreencheCodigo(txtCodigo->text(), m_no.largura));
    }
    // Hands the event on so the base class filtering still sees it.
    return FormularioEdicao::eventFilter(objeto, evento);
}

} // namespace zub
