/*
 * Implements the header window frame. A kind's constructor builds its pages with criaAbas and
 * concluiAbas, and registers its boxes with defineCabecalho and defineCaixaValor. carrega then
 * fills m_nota: for a new note, each of the kind's values is set to a zero amount; for a stored
 * note, it is read by lote. The list buttons run the kind's line dialog over m_nota.linhas and
 * redraw the list from it. OK runs valida, which shows the rule notices and returns the refusals,
 * and then grava, which saves and updates the folder item. copiaCampos runs before every use of
 * m_nota, so it matches the boxes.
 */
#include "program/notes/forms/JanelaNota.h"

#include "plataforma/ui/CursorEspera.h"
#include "program/core/TrataErro.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/DialogoLinhaNota.h"
#include "program/notes/forms/ItemPastaNota.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

QPushButton* BotaoNota(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without autoDefault, a button that had the focus does not take Enter pressed later in a
    // field.
    b->setAutoDefault(false);
    return b;
}

JanelaNota::JanelaNota(const TipoNota& tipo, const QString& titulo, int ajudaNova, int ajudaGuardada,
                       QWidget* pai)
    : FormularioEdicao(pai), m_tipo(tipo), m_titulo(titulo), m_nota(tipo.limite), m_ajudaNova(ajudaNova),
      m_ajudaGuardada(ajudaGuardada), m_contextoAjuda(ajudaNova) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QTreeWidget* JanelaNota::criaLista(const QStringList& cabecalhos, QWidget* pai) {
    m_lvwReferencias = new QTreeWidget(pai);
    m_lvwReferencias->setObjectName(campos_consulta::Lista);
    m_lvwReferencias->setRootIsDecorated(false);
    m_lvwReferencias->setUniformRowHeights(true);
    m_lvwReferencias->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwReferencias->setEditTriggers(QAbstractItemView::NoEditTriggers); // no editing in place
    // Column 0 holds "Ref.", so the kind's headers start at column 1. This matches mostraLinhas,
    // which puts l.texto() in column 0 and colunas from column 1.
    m_lvwReferencias->setHeaderLabels(QStringList{QStringLiteral("Ref.")} + cabecalhos);
    const QFontMetrics fm(m_lvwReferencias->font());
    int largura = 0;
    // `<=` covers cabecalhos.size() + 1 columns, "Ref." included.
    for (int c = 0; c <= cabecalhos.size(); ++c) {
        m_lvwReferencias->resizeColumnToContents(c);
        // A column is at least its header text plus 24 pixels wide: a 60-pixel header over
        // 40-pixel contents gives 84.
        const int w = qMax(m_lvwReferencias->columnWidth(c),
                           fm.horizontalAdvance(m_lvwReferencias->headerItem()->text(c)) + 24);
        m_lvwReferencias->setColumnWidth(c, w);
        largura += w;
    }
    // The list is at least 35 'M's wide and 14 text lines tall, even when its columns are
    // narrower.
    m_lvwReferencias->setMinimumSize(qMax(largura, fm.horizontalAdvance(QString(35, QLatin1Char('M')))),
                                     fm.height() * 14);
    // A double click works like "&Editar...".
    connect(m_lvwReferencias, &QTreeWidget::itemDoubleClicked, this, &JanelaNota::Editar);
    return m_lvwReferencias;
}

void JanelaNota::alargaLista() {
    // The sum of the columns' current widths plus 4, so this must run after the kind has set its
    // widths, as concluiAbas does.
    int largura = 4;
    for (int c = 0; c < m_lvwReferencias->columnCount(); ++c)
        largura += m_lvwReferencias->columnWidth(c);
    m_lvwReferencias->setMinimumWidth(largura);
}

QLayout* JanelaNota::criaBotoesLista(QWidget* pai) {
    auto* cmdAdicionar = BotaoNota(QStringLiteral("cmdAdicionar"), QStringLiteral("&Adicionar..."), pai);
    auto* cmdEditar = BotaoNota(QStringLiteral("cmdEditar"), QStringLiteral("&Editar..."), pai);
    auto* cmdRemover = BotaoNota(QStringLiteral("cmdRemover"), QStringLiteral("&Remover"), pai);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdAdicionar);
    botoes->addWidget(cmdEditar);
    botoes->addWidget(cmdRemover);
    botoes->addStretch(1);
    connect(cmdAdicionar, &QPushButton::clicked, this, &JanelaNota::Adicionar);
    connect(cmdEditar, &QPushButton::clicked, this, &JanelaNota::Editar);
    connect(cmdRemover, &QPushButton::clicked, this, &JanelaNota::Remover);
    return botoes;
}

QLayout* JanelaNota::criaBotoesOK() {
    auto* cmdOK = BotaoNota(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cmdCancelar = BotaoNota(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    defineBotoes(cmdOK, cmdCancelar);
    return botoes;
}

QTabWidget* JanelaNota::criaAbas(const QString& nome, QWidget* geral, const QStringList& cabecalhos) {
    auto* abas = new QTabWidget(this);
    abas->setObjectName(nome);
    geral->setObjectName(QStringLiteral("fraTabs0"));
    auto* referencias = new QWidget;
    referencias->setObjectName(QStringLiteral("fraTabs1"));
    auto* pagina = new QVBoxLayout(referencias);
    auto* rotuloLista = new QLabel(QStringLiteral("&Lista de lançamentos:"), referencias);
    rotuloLista->setObjectName(QStringLiteral("lblReferencias"));
    criaLista(cabecalhos, referencias);
    // The label's mnemonic (Alt+L) moves the focus to the list.
    rotuloLista->setBuddy(m_lvwReferencias);
    pagina->addWidget(rotuloLista);
    pagina->addWidget(m_lvwReferencias, 1);
    pagina->addLayout(criaBotoesLista(referencias));
    abas->addTab(geral, QStringLiteral("&Geral"));
    abas->addTab(referencias, QStringLiteral("Referência&s"));
    defineAbas(abas);
    // m_mskMesAno is used here, so defineCabecalho must be called before any page change.
    connect(abas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            m_mskMesAno->setFocus(Qt::OtherFocusReason);
        else
            m_lvwReferencias->setFocus(Qt::OtherFocusReason);
    });
    return abas;
}

bool JanelaNota::executaLinha(DialogoLinhaNota& d, bool inclusao) {
    d.bInclusao = inclusao;
    if (inclusao) {
        // New lines are numbered after the existing ones: a list of 4 lines gives the new one
        // number 5.
        d.iNrMaxSeq = m_nota.linhas.limite();
        d.iProxSeq = m_nota.linhas.tamanho() + 1;
    } else {
        d.linha = linhaSelecionada();
    }
    // The dialog writes into m_nota.linhas itself, the list it holds by reference; only its
    // changed flag comes back.
    d.exec();
    return d.alterouLista();
}

void JanelaNota::defineCabecalho(const ConstrutorCampos& campos) {
    defineCabecalho(qobject_cast<QLineEdit*>(campos.campo(campos_consulta::MesAno)),
                    qobject_cast<QLineEdit*>(campos.campo(campos_consulta::Numero)));
}

void JanelaNota::concluiAbas(QTabWidget* abas) {
    alargaLista();
    QLayout* botoes = criaBotoesOK();
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(abas);
    corpo->addLayout(botoes);
    // The window takes its layout's size and cannot be resized.
    corpo->setSizeConstraint(QLayout::SetFixedSize);
}

void JanelaNota::defineCabecalho(QLineEdit* mesAno, QLineEdit* numero) {
    m_mskMesAno = mesAno;
    m_txtNumero = numero;
    acompanhaAlteracoes(m_mskMesAno);
    acompanhaAlteracoes(m_txtNumero);
    m_mskMesAno->installEventFilter(this);
    m_txtNumero->installEventFilter(this);
}

void JanelaNota::defineCaixaValor(QLineEdit* caixa, const QString& mensagem, int aba) {
    // A box starts as not typed, so its loaded text never triggers the warning.
    m_caixasValor.insert(caixa, {mensagem, aba, false});
    acompanhaAlteracoes(caixa);
    caixa->installEventFilter(this);
    // textEdited fires only on typing, not on setText, so loaded or reformatted text never counts
    // as typed.
    connect(caixa, &QLineEdit::textEdited, this, [this, caixa] { m_caixasValor[caixa].digitada = true; });
}

void JanelaNota::deixaCaixaValor(QLineEdit* caixa) {
    CaixaValor& c = m_caixasValor[caixa];
    const QString t = caixa->text();
    // An amount is rewritten to its own text form only when that differs from what is in the box.
    if (const auto v = Centavos::Le(t)) {
        if (v->texto() != t)
            caixa->setText(v->texto());
        return;
    }
    // The warning needs typing since the last leave and a non-empty box. The flag is cleared, so
    // leaving again without typing does not warn twice.
    const bool avisa = c.digitada && !t.isEmpty();
    c.digitada = false;
    if (!avisa)
        return;
    Recusa r = Recusa::Campo(caixa->objectName(), c.mensagem, m_titulo, false);
    // The refusal names its page, so the page is shown before the box gets the focus back.
    r.aba = c.aba;
    aplicaRecusa(r);
}

QWidget* JanelaNota::focoInicial() const {
    return m_mskMesAno;
}

bool JanelaNota::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The whole text of a box that gets the focus is selected.
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (e->type() == QEvent::FocusOut && carregado() &&
               m_caixasValor.contains(qobject_cast<QLineEdit*>(o))) {
        deixaCaixaValor(qobject_cast<QLineEdit*>(o));
    } else if (e->type() == QEvent::FocusOut && carregado() && o == m_txtNumero &&
               !m_txtNumero->text().isEmpty()) {
        const QString t = m_txtNumero->text();
        // Pads to the kind's digit count: with 5 digits, "42" becomes "00042". Text that is not a
        // number reads as 0 and becomes "00000".
        const QString f =
            QStringLiteral("%1").arg(qint64(t.toLongLong()), m_tipo.digitosNumero, 10, QLatin1Char('0'));
        if (f != t)
            m_txtNumero->setText(f);
    }
    return FormularioEdicao::eventFilter(o, e);
}

Recusas JanelaNota::carrega() {
    // Rebuilt on every carrega, so nothing from an earlier showing of the window remains.
    m_nota = NotaEmEdicao(m_tipo.limite);
    m_nota.inclusao = bInclusao;
    if (bInclusao) {
        m_contextoAjuda = m_ajudaNova;
        for (const QString& v : m_tipo.valores)
            m_nota.valores.insert(v, Centavos().texto());
        m_mskMesAno->clear();
        m_txtNumero->clear();
    } else {
        m_contextoAjuda = m_ajudaGuardada;
        // The lote must be set before carregaNota, which reads the note by it.
        m_nota.lote = lNrLote;
        if (!carregaNota())
            return {Recusa::Aviso(QStringLiteral("Esta nota não foi localizada no Banco de Dados."), m_titulo,
                                  Icone::Critico)};
        m_mskMesAno->setText(m_nota.mesAno);
        m_txtNumero->setText(m_nota.numero);
    }
    mostraValores();
    // -1 leaves no row selected.
    mostraLinhas(-1);
    if (QWidget* w = focoInicial())
        w->setFocus(Qt::OtherFocusReason);
    return {};
}

void JanelaNota::copiaCampos() {
    m_nota.mesAno = m_mskMesAno->displayText();
    m_nota.numero = m_txtNumero->text();
}

Recusas JanelaNota::valida() {
    copiaCampos();
    // Notices are shown at once, even when refusals follow. Only the refusals stop OK.
    const ConferenciaNota c = ConfereNota(regras(), m_nota);
    for (const Recusa& aviso : c.avisos)
        aplicaRecusa(aviso);
    return c.recusas;
}

Recusas JanelaNota::grava() {
    CursorEspera espera;
    copiaCampos();
    // Read before the save. It decides whether the folder gets a new item or rewrites its selected
    // one.
    const bool nova = m_nota.inclusao;
    const Recusas r = gravaNota();
    if (!r.isEmpty())
        return r;
    // The window now treats the note as stored under the lote the save gave it.
    bInclusao = false;
    lNrLote = m_nota.lote;
    // The note is committed: a failure in the folder is told, and the window still closes
    // (saving again would store the note twice).
    try {
        AtualizaItemPasta(m_tipo.pasta, ItemDaNota(m_tipo, m_nota), nova);
    } catch (const std::exception& ex) {
        TrataErro(QStringLiteral("cmdOK_Click"), ComoErro(ex));
    }
    return {};
}

void JanelaNota::mostraLinhas(int selecionada) {
    // The list is rebuilt from m_nota each time, and each row keeps its line's tag as data.
    m_lvwReferencias->clear();
    for (const LinhaNota& l : m_nota.linhas.linhas()) {
        auto* item = new QTreeWidgetItem(m_lvwReferencias);
        item->setText(0, l.texto());
        for (int c = 0; c < l.colunas.size(); ++c)
            item->setText(c + 1, l.colunas.at(c));
        item->setData(0, Qt::UserRole, l.tag());
    }
    // An index out of range, such as -1, selects nothing.
    if (selecionada >= 0 && selecionada < m_lvwReferencias->topLevelItemCount()) {
        QTreeWidgetItem* item = m_lvwReferencias->topLevelItem(selecionada);
        m_lvwReferencias->setCurrentItem(item);
        m_lvwReferencias->scrollToItem(item);
    }
}

int JanelaNota::linhaSelecionada() const {
    const QList<QTreeWidgetItem*> s = m_lvwReferencias->selectedItems();
    if (s.isEmpty())
        return -1;
    return m_lvwReferencias->indexOfTopLevelItem(s.first());
}

void JanelaNota::abreELista(bool inclusao) {
    copiaCampos();
    // A line saved in the dialog is a change of the note; an unchanged edit never clears one.
    if (abreLinha(inclusao))
        defineAlterado(true);
    // The argument is evaluated before mostraLinhas clears the list, so an edit keeps its row
    // selected. A new line selects the last row.
    mostraLinhas(inclusao ? m_nota.linhas.tamanho() - 1 : linhaSelecionada());
    // Runs after every line action so the kind can update its totals.
    linhasMudaram();
}

void JanelaNota::Adicionar() {
    // The fields are copied first so that podeAdicionar sees the header as typed.
    copiaCampos();
    const Recusas r = podeAdicionar();
    if (!r.isEmpty()) {
        aplicaRecusa(r.first());
        return;
    }
    abreELista(true);
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

void JanelaNota::Editar() {
    // With no row selected, only the focus moves.
    if (m_nota.linhas.tamanho() > 0 && linhaSelecionada() >= 0)
        abreELista(false);
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

void JanelaNota::Remover() {
    const int i = linhaSelecionada();
    if (m_nota.linhas.tamanho() > 0 && i >= 0) {
        // remove returns the row to select next, and the redraw selects it.
        mostraLinhas(m_nota.linhas.remove(i));
        defineAlterado(true);
        linhasMudaram();
    }
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

} // namespace zub
