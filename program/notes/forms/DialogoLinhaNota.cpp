/*
 * Implements the line dialog the note kinds share. The header window sets bInclusao and either
 * iNrMaxSeq and iProxSeq or linha, then runs it modally. carrega sets the caption and button text
 * and lets the kind fill its fields. "Salvar e Novo" runs valida and then grava, which writes the
 * typed columns straight into the shared ListaLinhas, adding or editing a row. A new line is
 * followed by another until the list reaches iNrMaxSeq, while an edit closes at once. Every close
 * goes through Cancelar, and m_fechando marks a close already decided, so reject and closeEvent
 * then pass it on to the base.
 */
#include "program/notes/forms/DialogoLinhaNota.h"

#include "plataforma/Dialogos.h"
#include "program/core/rotinas/FuncoesNomes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zub {

DialogoLinhaNota::DialogoLinhaNota(QWidget* pai, ListaLinhas& linhas, const QString& titulo,
                                   const QString& legendaInclusao, const QString& legendaEdicao)
    : FormularioEdicao(pai), m_linhas(linhas), m_titulo(titulo), m_legendaInclusao(legendaInclusao),
      m_legendaEdicao(legendaEdicao) {
    // CustomizeWindowHint keeps only the hints named here, so the dialog has a title and a close
    // box, no minimise or maximise, and a fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QLayout* DialogoLinhaNota::criaBotoes() {
    m_cmdSalvarNovo = new QPushButton(QStringLiteral("Salvar e Novo"), this);
    m_cmdSalvarNovo->setObjectName(QStringLiteral("cmdSalvarNovo"));
    // Enter in any field presses this button. Cancelar has autoDefault off, so it never takes
    // Enter just by having had the focus.
    m_cmdSalvarNovo->setDefault(true);
    auto* cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_cmdSalvarNovo);
    botoes->addWidget(cmdCancelar);
    connect(m_cmdSalvarNovo, &QPushButton::clicked, this, &DialogoLinhaNota::SalvarNovo);
    connect(cmdCancelar, &QPushButton::clicked, this, &DialogoLinhaNota::Cancelar);
    return botoes;
}

void DialogoLinhaNota::acompanha(const QList<QWidget*>& campos) {
    for (QWidget* c : campos) {
        acompanhaAlteracoes(c);
        // The filter selects a box's text on focus and formats the name box when it is left.
        c->installEventFilter(this);
    }
}

Recusas DialogoLinhaNota::carrega() {
    setWindowTitle(bInclusao ? m_legendaInclusao : m_legendaEdicao);
    m_cmdSalvarNovo->setText(bInclusao ? QStringLiteral("Salvar e Novo") : QStringLiteral("OK"));
    preencheCampos();
    return {};
}

Recusas DialogoLinhaNota::grava() {
    const QStringList colunas = colunasDigitadas();
    if (bInclusao) {
        // Adding always changes the list, so the flag is set here without looking at the changed
        // state.
        m_linhas.adiciona(colunas);
        m_alterouLista = true;
    } else {
        m_linhas.edita(linha, colunas);
        // An edit that typed nothing leaves the note's changes as they were.
        if (alterado())
            m_alterouLista = true;
    }
    iProxSeq = sequencia() + 1;
    linhaGravada();
    return {};
}

bool DialogoLinhaNota::Salvar() {
    // Only the first refusal is shown, and grava runs only once the check has passed.
    const Recusas r = valida();
    if (!r.isEmpty()) {
        aplicaRecusa(r.first());
        return false;
    }
    grava();
    return true;
}

void DialogoLinhaNota::SalvarNovo() {
    // The box being left finishes its formatting before the check.
    m_cmdSalvarNovo->setFocus(Qt::OtherFocusReason);
    if (!Salvar())
        return;
    // With iNrMaxSeq 20, saving the 20th line makes tamanho 20 >= 20, so the dialog closes instead
    // of preparing a 21st.
    if (!bInclusao || m_linhas.tamanho() >= iNrMaxSeq) {
        m_fechando = true;
        accept();
        return;
    }
    preparaNova();
    // The next line starts unchanged, so Cancelar on it asks nothing unless something is typed.
    defineAlterado(false);
}

void DialogoLinhaNota::Cancelar() {
    // An edit, or a new line with nothing typed, closes without asking, and what was typed in an
    // edit is dropped.
    if (bInclusao && alterado()) {
        Mensagem m;
        m.texto = QStringLiteral("Você quer salvar as ultimas alterações?");
        m.titulo = m_titulo;
        m.botoes = Botoes::SimNao;
        m.icone = Icone::Pergunta;
        m.botaoPadrao = 1;
        // "Sim" with a failed check keeps the dialog open with the refusal shown. "Não", or a
        // successful save, closes it.
        if (dialogos().mensagem(m) == Resposta::Sim && !Salvar())
            return;
    }
    m_fechando = true;
    // Calls the base directly, because the override would route back into Cancelar.
    QDialog::reject();
}

void DialogoLinhaNota::reject() {
    // Escape and the close box are "Cancelar".
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    Cancelar();
}

void DialogoLinhaNota::closeEvent(QCloseEvent* e) {
    if (m_fechando) {
        FormularioEdicao::closeEvent(e);
        return;
    }
    // The close is held back, and Cancelar decides whether the window goes.
    e->ignore();
    Cancelar();
}

bool DialogoLinhaNota::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // Queued, so the selection is made after the box's own focus handling, which would
        // otherwise place the cursor.
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (e->type() == QEvent::FocusOut && o == m_txtNome && m_txtNome && carregado()) {
        QString t = m_txtNome->text();
        const QString f = FormataTexto(t, 1);
        if (f != m_txtNome->text())
            m_txtNome->setText(f);
    }
    return FormularioEdicao::eventFilter(o, e);
}

} // namespace zub
