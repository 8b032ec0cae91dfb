/*
 * Builds the shared line dialog: the position frame, a grid holding the start date, and the two
 * buttons. Subclasses add fields through caixa, combo and poe, then fix the tab order with
 * termina. Each added field goes through acompanha, which marks the line changed on edits and
 * installs this dialog as event filter. Focus-in then selects a field's text, and focus-out runs
 * the handler registered with aoSair. abre checks for room, runs prepara inside Tenta, then runs
 * the dialog. salvarENovo checks the fields with critica, writes the row into the bill form's list
 * and, for a new line, moves to the next position.
 */
#include "program/bills/forms/FormularioLinha.h"

#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/bills/forms/frmConta.h"
#include "program/core/TrataErro.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zub {

namespace {
// The text box that takes the keys of a field (the edit field of a combo, the date's box).
QLineEdit* Edicao(QWidget* w) {
    // Maps a field to the QLineEdit that takes its keys; a non-editable combo's lineEdit() is
    // null.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l;
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    if (auto* d = qobject_cast<datelva::ctlDatelva*>(w))
        return d->caixa();
    return nullptr;
}
} // namespace

FormularioLinha::FormularioLinha(frmConta* conta, ListaConta lista, const QString& nome)
    : QDialog(conta), m_conta(conta), m_lista(lista) {
    // Fields also get object names, which aplica uses to find the field a refusal names.
    setObjectName(nome);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);

    // The position of the line.
    auto* quadro = new QGroupBox(this);
    auto* lq = new QHBoxLayout(quadro);
    const auto rotulo = [&](const QString& texto) {
        auto* l = new QLabel(texto, quadro);
        lq->addWidget(l);
        return l;
    };
    // Only lists with sheets get a sheet label; for fees m_lblFolha stays null, which prepara and
    // mostraPosicao test.
    if (LinhasPorFolha(lista) > 0) {
        rotulo(QStringLiteral("Folha:"));
        m_lblFolha = rotulo(QString());
        m_lblFolha->setObjectName(QStringLiteral("lblFolha"));
        // Sized for three digits, so the frame keeps its width as numbers change.
        m_lblFolha->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
        lq->addSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    }
    rotulo(QStringLiteral("Sequência:"));
    m_lblSeq = rotulo(QString());
    m_lblSeq->setObjectName(QStringLiteral("lblSeq"));
    m_lblSeq->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    lq->addStretch();
    raiz->addWidget(quadro);

    m_grade = new QGridLayout;
    raiz->addLayout(m_grade);
    m_inicio = new datelva::ctlDatelva(this);
    m_inicio->setObjectName(QStringLiteral("txtDataInicio"));
    m_inicio->setDiadaSemana(false);
    auto* li = new QLabel(QStringLiteral("Data de Início:"), this);
    li->setBuddy(m_inicio);
    li->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grade->addWidget(li, 0, 0);
    m_grade->addWidget(m_inicio, 0, 1);
    // The start date is followed like every other field, so its edits also mark the line changed.
    acompanha(m_inicio);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_salvar = new QPushButton(QStringLiteral("Salvar e Novo"), this);
    m_salvar->setObjectName(QStringLiteral("cmdSalvarNovo"));
    // Enter triggers Salvar e Novo; Cancelar is not auto-default, so Enter never cancels.
    m_salvar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancelar->setAutoDefault(false);
    botoes->addWidget(m_salvar);
    botoes->addWidget(m_cancelar);
    raiz->addLayout(botoes);
    connect(m_salvar, &QPushButton::clicked, this, &FormularioLinha::salvarENovo);
    // Cancel closes through reject, leaving the list untouched.
    connect(m_cancelar, &QPushButton::clicked, this, &FormularioLinha::reject);
    setWindowIcon(conta->icone());
}

void FormularioLinha::termina(const QList<QWidget*>& ordem) {
    // Tab order starts at the start date, runs through the subclass's fields in the given order
    // and ends at the two buttons.
    QWidget* anterior = m_inicio;
    for (QWidget* w : ordem) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    setTabOrder(anterior, m_salvar);
    setTabOrder(m_salvar, m_cancelar);
    // The layout fixes the dialog at the size its contents need, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FormularioLinha::poe(QWidget* c, const QString& rotulo, int linha, int coluna) {
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(c);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grade->addWidget(l, linha, coluna);
    m_grade->addWidget(c, linha, coluna + 1, Qt::AlignLeft);
    acompanha(c);
}

QLineEdit* FormularioLinha::caixa(const QString& nome, const QString& rotulo, int linha, int coluna,
                                  int largura, int maximo, int filtro) {
    auto* c = new QLineEdit(this);
    c->setObjectName(nome);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A maximum of 0 or less keeps Qt's default length; a positive filter installs the digit
    // validator, filtro 2 passing true and any other positive value false.
    if (maximo > 0)
        c->setMaxLength(maximo);
    if (filtro > 0)
        InstalaValidaTeclaNumerica(c, filtro == 2);
    // Width from the font: largura plus one zeros plus 12 pixels, so largura 8 measures nine
    // zeros.
    c->setFixedWidth(fontMetrics().horizontalAdvance(QString(largura + 1, QLatin1Char('0'))) + 12);
    poe(c, rotulo, linha, coluna);
    return c;
}

QComboBox* FormularioLinha::combo(const QString& nome, const QString& rotulo, int linha, int coluna,
                                  bool editavel) {
    auto* c = new QComboBox(this);
    c->setObjectName(nome);
    c->setEditable(editavel);
    // Typed text is never inserted as an entry, so the entries stay the loaded code list.
    if (editavel)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Editable combos are sized for about 6 characters, fixed lists for 20.
    c->setMinimumContentsLength(editavel ? 6 : 20);
    poe(c, rotulo, linha, coluna);
    return c;
}

void FormularioLinha::acompanha(QWidget* w) {
    const auto marca = [this] { m_alterado = true; };
    // For a combo, both a change of entry and a change of edit text count.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentIndexChanged, this, marca);
        connect(c, &QComboBox::editTextChanged, this, marca);
    } else if (auto* d = qobject_cast<datelva::ctlDatelva*>(w)) {
        connect(d, &datelva::ctlDatelva::Change, this, marca);
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
        connect(l, &QLineEdit::textChanged, this, marca);
    }
    // Both the inner edit box and the field itself are filtered, since focus events reach
    // whichever holds the focus.
    if (QLineEdit* e = Edicao(w))
        e->installEventFilter(this);
    w->installEventFilter(this);
}

void FormularioLinha::aoSair(QWidget* w, std::function<void()> f) {
    m_aoSair.insert(w, std::move(f));
}

bool FormularioLinha::eventFilter(QObject* o, QEvent* e) {
    // selectAll is queued with a zero timer so it runs after the pending focus and mouse handling.
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, l, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::FocusOut) {
        // The field's leaving handling, also when its edit field is what lost the focus (the
        // handlers may run twice: each gives the same result again).
        QObject* campo = m_aoSair.contains(o) ? o : o->parent();
        // A field without a handler gives an empty std::function, which tests false.
        if (auto f = m_aoSair.value(campo))
            f();
    }
    // Events are always passed on; the filter never consumes one.
    return QDialog::eventFilter(o, e);
}

void FormularioLinha::selecionaPorDado(QComboBox* c, const QString& texto) {
    // Resetting to -1 first makes the next setCurrentIndex emit a change even when the same entry
    // is chosen again.
    c->setCurrentIndex(-1);
    // findData looks for the text's number as qint64; no match leaves index -1 and clears an
    // editable combo's text.
    c->setCurrentIndex(c->findData(qint64(Val(texto))));
    if (c->currentIndex() < 0 && c->isEditable())
        c->setEditText(QString());
}

void FormularioLinha::escolhePeloTexto(QComboBox* c) {
    // Nothing to do when the shown text is exactly the chosen entry's text.
    if (c->currentIndex() >= 0 && c->currentText() == c->itemText(c->currentIndex()))
        return;
    const QString t = c->currentText();
    // With no matching entry the combo is left as it is.
    const int i = EntradaDoTexto(Entradas(c), t);
    if (i >= 0)
        c->setCurrentIndex(i);
}

QStringList FormularioLinha::Entradas(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

void FormularioLinha::preenche(QComboBox* c, const QList<CodigoLista>& codigos) {
    // A refill replaces all entries; each entry's number is its item data, which selecionaPorDado
    // looks up.
    c->clear();
    for (const CodigoLista& e : codigos)
        c->addItem(e.texto, e.valor);
    // No entry is chosen after a fill.
    c->setCurrentIndex(-1);
}

void FormularioLinha::formatosAoSair(QLineEdit* codigo, QLineEdit* valor, QLineEdit* cgc,
                                     const QList<QComboBox*>& combos) {
    if (codigo)
        aoSair(codigo, [codigo] { codigo->setText(FormataCodigoLinha(codigo->text())); });
    if (valor)
        aoSair(valor, [valor] { valor->setText(FormataValorLinha(valor->text())); });
    if (cgc)
        aoSair(cgc, [cgc] {
            const QString f = FormataCPFCGC(cgc->text());
            if (f != cgc->text())
                cgc->setText(f);
        });
    for (QComboBox* c : combos)
        aoSair(c, [c] { escolhePeloTexto(c); });
}

CaixaCodigo FormularioLinha::Caixa(const QComboBox* c) {
    // Text, entries and chosen index are copied so the check can work without the widget.
    return {c->currentText(), Entradas(c), c->currentIndex()};
}

void FormularioLinha::DevolveCaixa(QComboBox* c, const CaixaCodigo& k) {
    // An entry chosen by the check wins; otherwise its normalised text goes back into the edit
    // field, each written only when it differs.
    if (k.selecionada >= 0) {
        if (c->currentIndex() != k.selecionada)
            c->setCurrentIndex(k.selecionada);
    } else if (c->currentText() != k.texto) {
        c->setEditText(k.texto);
    }
}

void FormularioLinha::SoDigitos(QComboBox* c) {
    if (c->lineEdit())
        InstalaValidaTeclaNumerica(c->lineEdit(), false);
}

CampoData FormularioLinha::campoData() const {
    return {m_inicio->Text(), m_inicio->DataValida(), m_inicio->Datevalue()};
}

void FormularioLinha::abre(bool inclusao) {
    // Stored before preparing, since prepara, salvar and salvarENovo read it.
    m_inclusao = inclusao;
    ListaLinhasConta& lista = m_conta->lista(m_lista);
    if (inclusao) {
        const std::optional<PosicaoLinha> p = ProximaPosicao(lista);
        // A new line needs a next position and room under the subclass's limit; without them the
        // maximum message shows and nothing opens.
        if (!p || !cabe(lista.tamanho())) {
            maximo();
            return;
        }
        m_posicao = *p;
    } else if (m_conta->linhaSelecionada(m_lista) < 0) {
        return;
    }
    // When Tenta answers false the dialog is not shown.
    if (!Tenta(QStringLiteral("Form_Activate"), [&] { prepara(); }))
        return;
    exec();
}

void FormularioLinha::prepara() {
    const frmConta& c = *m_conta;
    // The title adds the bill form's start date, and its end date only when a start date is
    // present.
    QString legendaJanela = legenda(m_inclusao);
    const auto* ini = c.findChild<datelva::ctlDatelva*>(QStringLiteral("txtDataInicio"));
    const auto* fim = c.findChild<datelva::ctlDatelva*>(QStringLiteral("txtDataFinal"));
    if (ini && !ini->Text().isEmpty()) {
        legendaJanela += QStringLiteral(" - De ") + regional().formataData(ini->Datevalue());
        if (fim && !fim->Text().isEmpty())
            legendaJanela += QStringLiteral(" a ") + regional().formataData(fim->Datevalue());
    }
    setWindowTitle(legendaJanela);
    if (m_inclusao) {
        m_salvar->setText(QStringLiteral("Salvar e Novo"));
        // A new line starts with an empty date and the subclass's cleared fields.
        m_inicio->Clear();
        limpa(false);
    } else {
        const ListaLinhasConta& lista = m_conta->lista(m_lista);
        const QStringList celulas = lista.linha(m_conta->linhaSelecionada(m_lista)).celulas;
        // An edit takes its position from the row's column 0 and its date from column 1.
        m_posicao = LePosicao(m_lista, celulas.value(0));
        m_inicio->setDatevalue(regional().leData(celulas.value(ColunaDataInicio)));
        preencheDe(celulas);
        m_salvar->setText(QStringLiteral("OK"));
    }
    if (m_inclusao) {
        mostraPosicao();
    } else {
        // The row's own text, as it stands.
        const QString t = m_conta->lista(m_lista).linha(m_conta->linhaSelecionada(m_lista)).celula(0);
        if (m_lblFolha)
            m_lblFolha->setText(t.left(2));
        m_lblSeq->setText(m_lblFolha ? t.right(2) : t);
    }
    m_inicio->setFocus(Qt::OtherFocusReason);
}

void FormularioLinha::aplica(const Recusa& r) {
    MsgBox(r.mensagem, Botoes::OK, r.icone, r.titulo);
    // The field found by the refusal's name gets the focus and, when asked, its edit text is
    // selected.
    if (auto* w = findChild<QWidget*>(r.campo)) {
        w->setFocus(Qt::OtherFocusReason);
        if (r.selecionaTexto)
            if (QLineEdit* e = Edicao(w))
                e->selectAll();
    }
}

bool FormularioLinha::salvar() {
    // Lets pending events, such as the last field's leaving format, run before the fields are
    // read.
    QCoreApplication::processEvents();
    QStringList celulas;
    // critica fills celulas and answers the refusals; only the first is shown.
    const Recusas r = critica(celulas, posicao());
    if (!r.isEmpty()) {
        // The wait cursor set by salvarENovo is removed before the message box.
        QApplication::restoreOverrideCursor();
        aplica(r.first());
        return false;
    }
    ListaLinhasConta& lista = m_conta->lista(m_lista);
    // Appends the new row or rewrites the selected one; the index it answers goes to the bill
    // form.
    const int i = GravaLinhaNaLista(lista, m_inclusao, m_conta->linhaSelecionada(m_lista), celulas);
    m_conta->linhaAlterada(m_lista, i);
    return true;
}

void FormularioLinha::salvarENovo() {
    // Moving the focus to the button makes the current field's leaving handler format it before
    // the check.
    m_salvar->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    const bool semErro = Tenta(QStringLiteral("Salvar"), [&] { ok = salvar(); });
    // salvar may already have restored the cursor on a refusal, so it is restored only if still
    // set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!semErro || !ok)
        return;
    // An edit closes on success; a new line keeps the dialog open.
    if (!m_inclusao) {
        accept();
        return;
    }
    const std::optional<PosicaoLinha> p = PosicaoSeguinte(m_lista, m_posicao);
    // The next position follows the one just saved; without one or without room the message shows
    // and the dialog closes, the line already saved.
    if (!p || !cabe(m_conta->lista(m_lista).tamanho())) {
        maximo();
        accept();
        return;
    }
    m_posicao = *p;
    mostraPosicao();
    // limpa(true) keeps the start date and CNPJ/CPF for the next line.
    limpa(true);
    m_inicio->setFocus(Qt::OtherFocusReason);
}

void FormularioLinha::maximo() {
    MsgBox(MensagemMaximoLancamentos(m_lista), Botoes::OK, Icone::Exclamacao,
           TituloMaximoLancamentos(m_lista, m_conta->iTipo()));
}

void FormularioLinha::mostraPosicao() {
    // The sheet label takes the two leftmost characters and the sequence label the two rightmost,
    // so "02 - 05" shows 02 and 05.
    const QString p = TextoPosicao(m_lista, m_posicao);
    if (m_lblFolha)
        m_lblFolha->setText(p.left(2));
    m_lblSeq->setText(p.right(2));
}

} // namespace zub
