/*
 * Runs the life of an edit dialog. Its first showing fills the fields, field signals track
 * changes, and OK validates and saves. The subclass's carrega, valida and grava run through Tenta.
 * Their first refusal is shown by aplicaRecusa, which finds widgets by objectName. m_preenchendo
 * is set during filling so that field signals don't mark the record as changed.
 */
#include "program/core/ui/FormularioEdicao.h"

#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDebug>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace zub {

FormularioEdicao::FormularioEdicao(QWidget* pai) : QDialog(pai) {}

// m_primeira makes the load run once, even if the dialog is hidden and shown again.
void FormularioEdicao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_primeira) {
        m_primeira = false;
        // Once the window is on screen, as its first activation.
        QTimer::singleShot(0, this, &FormularioEdicao::primeiraExibicao);
    }
}

void FormularioEdicao::primeiraExibicao() {
    Recusas r;
    m_preenchendo = true;
    // m_preenchendo is true for the whole load, so the marca lambdas ignore the signals the filled
    // fields emit.
    const bool ok = Tenta(QStringLiteral("Form_Activate"), [&] { r = carrega(); });
    m_preenchendo = false;
    if (!ok) {
        reject();
        return;
    }
    if (!r.isEmpty()) {
        // The dialog is hidden first, so the message does not appear over a half-filled form.
        hide();
        if (!r.first().mensagem.isEmpty())
            MsgBox(r.first().mensagem, Botoes::OK, r.first().icone, r.first().titulo);
        reject();
        return;
    }
    // Filling the fields is not a change of the record.
    m_alterado = false;
    m_carregado = true;
}

void FormularioEdicao::acompanhaAlteracoes(QWidget* campo) {
    auto marca = [this] {
        if (!m_preenchendo)
            m_alterado = true;
    };
    if (auto* l = qobject_cast<QLineEdit*>(campo))
        connect(l, &QLineEdit::textChanged, this, marca);
    else if (auto* c = qobject_cast<QComboBox*>(campo))
        connect(c, &QComboBox::currentIndexChanged, this, marca);
    else if (auto* b = qobject_cast<QAbstractButton*>(campo))
        connect(b, &QAbstractButton::toggled, this, marca);
    else if (auto* d = qobject_cast<QDateTimeEdit*>(campo))
        connect(d, &QDateTimeEdit::dateTimeChanged, this, marca);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(campo))
        connect(p, &QPlainTextEdit::textChanged, this, marca);
    else if (auto* t = qobject_cast<QTextEdit*>(campo))
        connect(t, &QTextEdit::textChanged, this, marca);
    else if (auto* lineEdit = campo->findChild<QLineEdit*>())
        // A composite box (the date box): its inner text box.
        connect(lineEdit, &QLineEdit::textChanged, this, marca);
}

void FormularioEdicao::defineBotoes(QPushButton* ok, QPushButton* cancelar) {
    m_ok = ok;
    if (ok) {
        ok->setDefault(true);
        // The bool result of confirma is dropped here. A failed check simply leaves the dialog
        // open.
        connect(ok, &QPushButton::clicked, this, [this] { confirma(); });
    }
    if (cancelar)
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool FormularioEdicao::confirma() {
    if (m_ok && m_ok->isVisible()) {
        // The field being left handles its focus-out first (and may post work of its own).
        m_ok->setFocus(Qt::OtherFocusReason);
        // processEvents lets focus-out handlers run and change field text before valida reads it.
        QCoreApplication::processEvents();
    }
    // With nothing to save, OK closes without calling valida.
    if (!precisaGravar()) {
        accept();
        return true;
    }
    const Recusas v = valida();
    if (!v.isEmpty()) {
        aplicaRecusa(v.first());
        return false;
    }
    Recusas g;
    // If Tenta reports failure, the dialog stays open with m_alterado unchanged.
    if (!Tenta(rotinaGravacao(), [&] { g = grava(); }))
        return false;
    if (!g.isEmpty()) {
        aplicaRecusa(g.first());
        return false;
    }
    m_alterado = false;
    accept();
    return true;
}

namespace {
// The widget that takes the focus and the text selection for a field: the field itself, or
// the text box inside a composite field.
QWidget* Editor(QWidget* w) {
    if (w->focusProxy())
        return w->focusProxy();
    return w;
}

void SelecionaTexto(QWidget* w) {
    QWidget* e = Editor(w);
    if (auto* l = qobject_cast<QLineEdit*>(e))
        l->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(e); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(e))
        s->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(e))
        p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(e))
        t->selectAll();
    else if (auto* inner = e->findChild<QLineEdit*>())
        inner->selectAll();
}
} // namespace

void FormularioEdicao::focaCampo(const Recusa& r) {
    if (r.campo.isEmpty())
        return;
    // findChild searches every descendant by objectName, including fields inside tab pages.
    auto* w = findChild<QWidget*>(r.campo);
    if (!w) {
        qWarning("Recusa para um campo que o formulário não tem: %s", qPrintable(r.campo));
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    if (r.selecionaTexto)
        SelecionaTexto(w);
}

void FormularioEdicao::aplicaRecusa(const Recusa& r) {
    if (r.aba >= 0 && m_abas)
        m_abas->setCurrentIndex(r.aba);
    if (r.linha >= 0 && !r.campo.isEmpty()) {
        // The row is column 0 of the row under the view's root index. An out-of-range row gives an
        // invalid index and is skipped.
        if (auto* lista = findChild<QAbstractItemView*>(r.campo); lista && lista->model()) {
            const QModelIndex i = lista->model()->index(r.linha, 0, lista->rootIndex());
            if (i.isValid()) {
                lista->setCurrentIndex(i);
                if (lista->selectionModel())
                    lista->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
                lista->scrollTo(i);
            }
        }
    }
    // Exactly one of the two focaCampo calls runs: before the message or after it, as the refusal
    // chooses.
    if (r.focoAntesDaMensagem)
        focaCampo(r);
    if (!r.mensagem.isEmpty())
        MsgBox(r.mensagem, Botoes::OK, r.icone, r.titulo);
    if (!r.focoAntesDaMensagem)
        focaCampo(r);
}

} // namespace zub
