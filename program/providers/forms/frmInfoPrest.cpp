/*
 * Builds a group box with four length-limited text boxes. This form's event filter watches each
 * box: it selects the text on focus-in and formats it on focus-out. carrega copies m_info into the
 * boxes, valida checks the typed texts with ConfereInfoPrestador, and grava copies them back into
 * m_info. Pede seeds m_info from the caller, runs the dialog modally and copies m_info back only
 * when the dialog is accepted.
 */
#include "program/providers/forms/frmInfoPrest.h"

#include "program/core/rotinas/FuncoesNomes.h"
#include "program/providers/RegrasPrestador.h"
#include "program/providers/forms/CamposPrestador.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmInfoPrest::frmInfoPrest(QWidget* pai) : FormularioEdicao(pai) {
    setObjectName(QStringLiteral("frmInfoPrest"));
    setWindowTitle(QStringLiteral("Informações do Prestador"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* principal = new QVBoxLayout(this);
    auto* quadro = new QGroupBox(this);
    auto* q = new QVBoxLayout(quadro);
    auto* titulo =
        new QLabel(QStringLiteral("Informe os dados do prestador para constar do relatório:"), quadro);
    QFont f = titulo->font();
    f.setPointSize(12);
    titulo->setFont(f);
    q->addWidget(titulo);
    auto* grade = new QFormLayout;
    auto caixa = [&](const char* nome, const char* rotulo, int maximo) {
        auto* c = new QLineEdit(quadro);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(maximo);
        // Every box is at least 28 'M' widths wide, whatever its maximum length.
        c->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
        auto* l = new QLabel(QString::fromUtf8(rotulo), quadro);
        l->setBuddy(c);
        grade->addRow(l, c);
        c->installEventFilter(this);
        return c;
    };
    txtCidade = caixa("txtCidade", "Cidade:", 40);
    txtEndereco = caixa("txtEndereco", "Endereço:", 45);
    txtRespInfo = caixa("txtRespInfo", "Responsável pela Informação:", 45);
    txtTelefone = caixa("txtTelefone", "Telefone:", 15);
    q->addLayout(grade);
    principal->addWidget(quadro);
    const auto [ok, cancelar] = LinhaOkCancelar(this, principal);
    defineBotoes(ok, cancelar);
}

Recusas frmInfoPrest::carrega() {
    txtCidade->setText(m_info.cidade);
    txtEndereco->setText(m_info.endereco);
    txtRespInfo->setText(m_info.respInfo);
    txtTelefone->setText(m_info.telefone);
    // The first box has focus with its text selected, so typing replaces it.
    txtCidade->selectAll();
    txtCidade->setFocus(Qt::OtherFocusReason);
    return {};
}

Recusas frmInfoPrest::valida() {
    return ConfereInfoPrestador(txtCidade->text(), txtEndereco->text(), txtRespInfo->text(),
                                txtTelefone->text());
}

Recusas frmInfoPrest::grava() {
    m_info.cidade = txtCidade->text();
    m_info.endereco = txtEndereco->text();
    m_info.respInfo = txtRespInfo->text();
    m_info.telefone = txtTelefone->text();
    return {};
}

bool frmInfoPrest::eventFilter(QObject* objeto, QEvent* evento) {
    auto* c = qobject_cast<QLineEdit*>(objeto);
    if (c && evento->type() == QEvent::FocusIn) {
        c->selectAll();
    } else if (c && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Focus that leaves because another window became active or a popup opened leaves the text
        // as it is.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            QString t = c->text();
            // The telephone box is formatted by FormataTelefone; the other boxes are formatted by
            // FormataTexto with 1.
            const QString f = c == txtTelefone ? FormataTelefone(t) : FormataTexto(t, 1);
            // setText runs only when formatting changed something, so an unchanged box is not
            // rewritten.
            if (f != c->text())
                c->setText(f);
        }
    }
    // Every event still reaches the base filter; this filter never consumes one.
    return FormularioEdicao::eventFilter(objeto, evento);
}

bool frmInfoPrest::Pede(relatorios::InfoPrestador& info) {
    // The dialog's parent is whatever window is active when the report asks.
    frmInfoPrest f(QApplication::activeWindow());
    f.m_info = info;
    if (f.exec() != QDialog::Accepted)
        return false;
    // The caller's info is overwritten only on acceptance, so a cancellation leaves it untouched.
    info = f.m_info;
    return true;
}

} // namespace zub
