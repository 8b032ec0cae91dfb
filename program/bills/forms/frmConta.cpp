/*
 * Builds and runs the bill form: a header tab whose fields come from a field table, and three line
 * tabs, one per ListaConta, each with a list and Add, Edit and Remove buttons. carrega, valida and
 * grava are the base form's steps: carrega fills the header from the stored bill (or starts a new
 * one) and only then enables the line tabs and OK. valida and grava first copy the fields into
 * m_conta through leCabecalho. Each list's lines are read the first time its tab is shown, and the
 * line forms opened by name edit m_conta's lists and report back through linhaAlterada. After a
 * successful save the folder item is rewritten from the stored key.
 */
#include "program/bills/forms/frmConta.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/bills/Criticas.h"
#include "program/bills/GravaConta.h"
#include "program/core/TabelaCampos.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/rotinas/FuncoesNomes.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zub {

// Servicos breaks out of the switch, so the trailing return covers it and any value outside the
// enum.
QString FormularioDaLista(ListaConta l) {
    switch (l) {
    case ListaConta::Honorarios:
        return QStringLiteral("frmHonorarios");
    case ListaConta::Despesas:
        return QStringLiteral("frmDespesas");
    case ListaConta::Servicos:
        break;
    }
    return QStringLiteral("frmServicos");
}

namespace {

// Both tables are indexed by int(ListaConta) and by tab index minus one, so their order must
// follow the enum's values 0 to 2.
const char* const kNomesListas[] = {"lvwHonorariosProfissionais", "lvwDespesas", "lvwServicosComplementares"};
const char* const kRotinasListas[] = {"MontaHonorarios", "MontaDespesas", "MontaServicos"};
// The widest a line list asks to be: with the tabs, margins and the window's frame the form
// stays within a 1024-pixel-wide screen.
constexpr int LarguraMaximaLista = 940;

// The names are the keys by which montaJanela groups, looks up and casts the built widgets; a
// renamed entry leaves a null pointer there.
TabelaCampos CamposConta() {
    return {{.nome = QStringLiteral("txtNumeroNota"),
             .legenda = QStringLiteral("Número da Nota"),
             .largura = 6,
             .filtro = FiltroTecla::Digitos,
             .tamanhoMaximo = 5,
             .alinhaDireita = true},
            {.nome = QStringLiteral("txtGuiaAtendimento"),
             .legenda = QStringLiteral("Guia de Atendimento  "),
             .largura = 7,
             .filtro = FiltroTecla::Digitos,
             .tamanhoMaximo = 6,
             .alinhaDireita = true},
            {.nome = QStringLiteral("cboMotivoCobranca"),
             .legenda = QStringLiteral("Motivo da Cobrança"),
             .largura = 30,
             .tipo = TipoEntrada::Lista},
            {.nome = QStringLiteral("txtCID"),
             .legenda = QStringLiteral("Classificação Internacional de Doenças "),
             .largura = 6,
             .tamanhoMaximo = 5,
             .alinhaDireita = true},
            {.nome = QStringLiteral("txtDataInicio"),
             .legenda = QStringLiteral("Data Inicial"),
             .largura = 14,
             .tipo = TipoEntrada::Data},
            {.nome = QStringLiteral("txtDataFinal"),
             .legenda = QStringLiteral("Data Final"),
             .largura = 14,
             .tipo = TipoEntrada::Data},
            {.nome = QStringLiteral("txtMatricula"),
             .legenda = QStringLiteral("Matrícula no ZUBORA"),
             .largura = 14,
             .filtro = FiltroTecla::Digitos,
             .tamanhoMaximo = 13,
             .alinhaDireita = true},
            {.nome = QStringLiteral("txtNome"),
             .legenda = QStringLiteral("Nome"),
             .largura = 50,
             .tamanhoMaximo = 50}};
}

// The two pictures of the kinds: a cross for hospital bills, a pill for ambulatory ones.
QIcon IconeDoTipo(int iTipo) {
    // Drawn at run time on a transparent 32x32 pixmap; iTipo 0 gives two crossing 8-pixel bars,
    // and any other value gives the rounded pill.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (iTipo == 0) {
        g.setBrush(QColor(0x1A, 0x8C, 0x7E));
        g.setPen(Qt::NoPen);
        g.drawRect(12, 4, 8, 24);
        g.drawRect(4, 12, 24, 8);
    } else {
        g.setBrush(QColor(0x2F, 0x6D, 0xB5));
        g.setPen(Qt::NoPen);
        g.drawRoundedRect(4, 10, 24, 12, 6, 6);
    }
    return QIcon(p);
}

} // namespace

// The whole window is built here, before carrega runs; m_conta starts from the kind and the
// new-or-stored flag.
frmConta::frmConta(bool bInclusao, const QString& sChave, int iTipo, QWidget* pai)
    : FormularioEdicao(pai), m_sChave(sChave), m_conta(iTipo, bInclusao) {
    setObjectName(QStringLiteral("frmConta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    montaJanela();
}

frmConta::~frmConta() = default;

// The form lives on this call's stack, so its child line forms are destroyed when the call
// returns.
bool frmConta::Mostra(QWidget* pai, bool bInclusao, const QString& sChave, int iTipo) {
    frmConta f(bInclusao, sChave, iTipo, pai);
    return f.exec() == QDialog::Accepted;
}

void frmConta::montaJanela() {
    const TipoConta& t = m_conta.tipo();
    setWindowTitle(m_conta.inclusao ? t.legendaInclusao : t.legendaEdicao);
    setWindowIcon(IconeDoTipo(m_conta.iTipo));

    auto* raiz = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("tabConta"));
    raiz->addWidget(m_abas);

    // Tab 0: the header, in the groups "Nota" and "Paciente".
    auto* geral = new QWidget;
    // Tab pages are named frmInvizivel0 to frmInvizivel3, the list pages taking 1 to 3 in
    // montaAbaLinhas.
    geral->setObjectName(QStringLiteral("frmInvizivel0"));
    auto* lg = new QVBoxLayout(geral);
    ConstrutorCampos campos(CamposConta());
    // Date fields must be ctlDatelva: the qobject_casts below and the Change connections
    // dereference them unchecked.
    campos.defineFabrica(TipoEntrada::Data,
                         [](const Campo&, QWidget* pai) { return new datelva::ctlDatelva(pai); });
    const auto grupo = [&](const QString& titulo, const QStringList& nomes) {
        auto* g = new QGroupBox(titulo, geral);
        QFont f = g->font();
        f.setBold(true);
        g->setFont(f);
        auto* grade = new QGridLayout(g);
        campos.constroi(grade, g, 1, 0, nomes);
        // The fields keep the normal font under the bold title.
        for (QWidget* w : g->findChildren<QWidget*>()) {
            QFont n = w->font();
            n.setBold(false);
            w->setFont(n);
        }
        lg->addWidget(g);
    };
    grupo(QStringLiteral("Nota"), {QStringLiteral("txtNumeroNota"), QStringLiteral("txtGuiaAtendimento"),
                                   QStringLiteral("cboMotivoCobranca"), QStringLiteral("txtCID"),
                                   QStringLiteral("txtDataInicio"), QStringLiteral("txtDataFinal")});
    grupo(QStringLiteral("Paciente"), {QStringLiteral("txtMatricula"), QStringLiteral("txtNome")});
    lg->addStretch();
    m_abas->addTab(geral, QStringLiteral("Informações &Gerais"));

    // qobject_cast yields null when the builder made another widget type, and no pointer is
    // checked later, so CamposConta's types must match these casts.
    m_numero = qobject_cast<QLineEdit*>(campos.campo(QStringLiteral("txtNumeroNota")));
    m_guia = qobject_cast<QLineEdit*>(campos.campo(QStringLiteral("txtGuiaAtendimento")));
    m_cid = qobject_cast<QLineEdit*>(campos.campo(QStringLiteral("txtCID")));
    m_matricula = qobject_cast<QLineEdit*>(campos.campo(QStringLiteral("txtMatricula")));
    m_nome = qobject_cast<QLineEdit*>(campos.campo(QStringLiteral("txtNome")));
    m_motivo = qobject_cast<QComboBox*>(campos.campo(QStringLiteral("cboMotivoCobranca")));
    m_rotuloMotivo = campos.rotulo(QStringLiteral("cboMotivoCobranca"));
    m_inicio = qobject_cast<datelva::ctlDatelva*>(campos.campo(QStringLiteral("txtDataInicio")));
    m_fim = qobject_cast<datelva::ctlDatelva*>(campos.campo(QStringLiteral("txtDataFinal")));
    for (QWidget* w : campos.ordem())
        acompanhaAlteracoes(w);
    // The number and the dates make the bill's key.
    const auto chave = [this] {
        // m_enchendo is true while carrega fills the fields, so loading a stored bill does not
        // mark its key as changed.
        if (!m_enchendo)
            m_conta.chaveAlterada = true;
    };
    connect(m_numero, &QLineEdit::textChanged, this, chave);
    connect(m_inicio, &datelva::ctlDatelva::Change, this, chave);
    connect(m_fim, &datelva::ctlDatelva::Change, this, chave);
    // Focus-out on these three fields reformats their text in eventFilter.
    for (QLineEdit* l : {m_guia, m_cid, m_nome})
        l->installEventFilter(this);
    // A stored bill's number is part of its key: it is made read-only and painted with the button
    // colour, and abaMudou uses isReadOnly to choose where focus goes.
    if (!m_conta.inclusao) {
        m_numero->setReadOnly(true);
        QPalette p = m_numero->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        m_numero->setPalette(p);
    }
    m_inicio->Clear();
    m_fim->Clear();

    // Tab 0 is the header and tabs 1 to 3 follow TodasAsListas, so abaMudou maps tab i to
    // ListaConta(i - 1); only the expenses title depends on the kind.
    for (ListaConta l : TodasAsListas)
        m_abas->addTab(montaAbaLinhas(l),
                       l == ListaConta::Honorarios ? QStringLiteral("&Honorários Profissionais")
                       : l == ListaConta::Despesas ? t.abaDespesas
                                                   : QStringLiteral("&Serviços Complementares"));
    defineAbas(m_abas);
    connect(m_abas, &QTabWidget::currentChanged, this, &frmConta::abaMudou);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botoes->addWidget(m_ok);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    defineBotoes(m_ok, cancelar);

    // Until the bill is read, only the header and Cancelar.
    for (int i = 1; i <= 3; ++i)
        m_abas->setTabEnabled(i, false);
    m_ok->setEnabled(false);
    // The window takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmConta::montaAbaLinhas(ListaConta l) {
    const int i = int(l);
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("frmInvizivel%1").arg(i + 1));
    auto* lay = new QVBoxLayout(pagina);
    auto* lista = new QTreeWidget(pagina);
    lista->setObjectName(QString::fromLatin1(kNomesListas[i]));
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setHeaderLabels(CabecalhosLista(l));
    lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wide enough for every column of the widest list, so no column hides behind a scroll bar.
    int largura = 0;
    for (ListaConta x : TodasAsListas) {
        int soma = 0;
        for (const QString& h : CabecalhosLista(x))
            soma +=
                fontMetrics().horizontalAdvance(h) + fontMetrics().horizontalAdvance(QStringLiteral("MM"));
        largura = std::max(largura, soma);
    }
    // The window must fit a 1024x768 screen with its frame: past that width the widest list
    // scrolls sideways instead.
    lista->setMinimumSize(std::min(largura, LarguraMaximaLista), fontMetrics().height() * 16);
    m_listas[i] = lista;
    lay->addWidget(lista);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, pagina);
        // Names carry the list index, e.g. "cmdRemover_0" for the fees list.
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nome)).arg(i));
        // Kept from becoming the dialog's default button when focused, so Enter still reaches OK.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    QPushButton* adicionar = botao("cmdAdicionar", QStringLiteral("&Adicionar..."));
    QPushButton* alterar = botao("cmdAlterar", QStringLiteral("&Editar..."));
    QPushButton* remover = botao("cmdRemover", QStringLiteral("&Remover"));
    botoes->addStretch();
    lay->addLayout(botoes);
    connect(adicionar, &QPushButton::clicked, this, [this, l] { abreLinha(l, true); });
    connect(alterar, &QPushButton::clicked, this, [this, l] { abreLinha(l, false); });
    connect(remover, &QPushButton::clicked, this, [this, l] { removeLinha(l); });
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this, l] { abreLinha(l, false); });
    return pagina;
}

// On focus-out a non-empty guia becomes its number padded to six digits ("123" gives "000123"),
// the CID is upper-cased, and the name goes through FormataTexto; every event still goes to the
// base filter.
bool frmConta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == m_guia && !m_guia->text().isEmpty())
            m_guia->setText(QString::number(qint64(Val(m_guia->text()))).rightJustified(6, QLatin1Char('0')));
        else if (o == m_cid)
            m_cid->setText(m_cid->text().toUpper());
        else if (o == m_nome) {
            QString t = m_nome->text();
            const QString f = FormataTexto(t, 1);
            // Set only when it differs, so an unchanged name raises no extra change.
            if (f != m_nome->text())
                m_nome->setText(f);
        }
    }
    return FormularioEdicao::eventFilter(o, e);
}

void frmConta::carregaMotivos() {
    m_motivo->clear();
    // The kind's "MotCobr" codes are sorted by text (stable, so equal texts keep their order),
    // with each code's valor as item data, and nothing is selected.
    QList<CodigoLista> c = consultasConta().Codigos(m_conta.tipo().tr, QStringLiteral("MotCobr"));
    std::stable_sort(c.begin(), c.end(),
                     [](const CodigoLista& a, const CodigoLista& b) { return a.texto < b.texto; });
    for (const CodigoLista& e : c)
        m_motivo->addItem(e.texto, e.valor);
    m_motivo->setCurrentIndex(-1);
    // The box and its label are hidden when there are no codes, or a single code whose text has
    // the value 0, e.g. one entry "0".
    m_motivoVisivel = !(c.isEmpty() || (c.size() == 1 && Val(c.first().texto) == 0));
    m_motivo->setVisible(m_motivoVisivel);
    if (m_rotuloMotivo)
        m_rotuloMotivo->setVisible(m_motivoVisivel);
}

Recusas frmConta::carrega() {
    m_enchendo = true;
    // Resets m_enchendo on every return, the early refusals included.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{m_enchendo};
    carregaMotivos();
    m_abas->setCurrentIndex(0);
    // No bill can be saved before the disease codes are imported: said before anything is typed.
    // A new bill is not begun; an existing one opens to be read.
    if (consultasConta().TabelaCIDVazia()) {
        if (m_conta.inclusao)
            return {Recusa::Aviso(TextoCIDNaoInstalado(), m_conta.tipo().titulo)};
        MsgBox(TextoCIDNaoInstalado(), Botoes::OK, Icone::Exclamacao, m_conta.tipo().titulo);
    }
    if (m_conta.inclusao) {
        m_conta.chaveAlterada = true;
        m_numero->setFocus(Qt::OtherFocusReason);
    } else {
        // A tag that yields no key and a failed read give the same critical refusal.
        const std::optional<ChaveConta> chave = ChaveDaTag(m_sChave);
        if (!chave || !LeConta(m_conta, *chave))
            return {Recusa::Aviso(QStringLiteral("Esta nota não foi localizada no Banco de Dados."),
                                  m_conta.tipo().titulo, Icone::Critico)};
        const CabecalhoConta& h = m_conta.cabecalho;
        m_numero->setText(h.numero);
        m_inicio->setDatevalue(h.inicio.data);
        // An invalid stored end date leaves the field as cleared in montaJanela.
        if (h.fim.data.isValid())
            m_fim->setDatevalue(h.fim.data);
        m_matricula->setText(h.matricula);
        m_nome->setText(h.nome);
        m_guia->setText(h.guia);
        m_cid->setText(h.cid);
        if (m_motivoVisivel)
            m_motivo->setCurrentIndex(m_motivo->findData(qint64(Val(h.motivoTexto))));
        // Set after every field is filled, since the connected handler cannot run while m_enchendo
        // holds.
        m_conta.chaveAlterada = false;
        // Focus skips the read-only number.
        m_guia->setFocus(Qt::OtherFocusReason);
    }
    for (int i = 1; i <= 3; ++i)
        m_abas->setTabEnabled(i, true);
    m_ok->setEnabled(true);
    return {};
}

void frmConta::leCabecalho() {
    CabecalhoConta& h = m_conta.cabecalho;
    h.numero = m_numero->text();
    h.guia = m_guia->text();
    h.cid = m_cid->text();
    h.matricula = m_matricula->text();
    h.nome = m_nome->text();
    h.motivoVisivel = m_motivoVisivel;
    h.motivoIndice = m_motivo->currentIndex();
    h.motivoTexto = m_motivo->currentText();
    // Each date keeps its typed text, its validity and its value, so checks can tell an empty
    // field from an invalid one.
    h.inicio = {m_inicio->Text(), m_inicio->DataValida(), m_inicio->Datevalue()};
    h.fim = {m_fim->Text(), m_fim->DataValida(), m_fim->Datevalue()};
    // alterada mirrors the base's change state.
    m_conta.alterada = alterado();
}

// The header is re-read on each call, so line forms see the dates as typed now.
const Conta& frmConta::conta() {
    leCabecalho();
    return m_conta;
}

QDate frmConta::dataInicio() const {
    return m_inicio->Datevalue();
}

QDate frmConta::dataFinal() const {
    return m_fim->Datevalue();
}

// An exception inside CriticaConta is caught by Tenta and becomes a refusal with empty text.
Recusas frmConta::valida() {
    leCabecalho();
    Recusas r;
    if (!Tenta(QStringLiteral("CriticaConta"),
               [&] { r = CriticaConta(m_conta, consultasConta(), relogio().hoje()); }))
        return {Recusa::Aviso(QString())}; // told in the error window
    return r;
}

Recusas frmConta::grava() {
    leCabecalho();
    // Any refusal returns before the folder is touched.
    const Recusas r = GravaConta(m_conta, {iTipoPrestador, lNumeroPrestador});
    if (!r.isEmpty())
        return r;
    // The bill is committed: a fault of the folder's list must not lead to a second save
    // ("Repetir" would meet the bill just stored). The folder shows it when it is refilled.
    try {
        atualizaPasta();
    } catch (const Erro& e) {
        qWarning("Item da pasta não atualizado: %s", e.what());
    }
    return {};
}

void frmConta::atualizaPasta() {
    frmMDI* m = JanelaPrincipal();
    // Nothing to update without a main window or a stored key.
    if (!m || !m_conta.chaveGuardada)
        return;
    // The folder is found by the kind's bill table; one that is missing or not yet initialised is
    // left alone.
    clsPasta* pasta = m->oKvInterface().Pastas().Item(m_conta.tipo().tabelaConta);
    if (!pasta || !pasta->Inicializada())
        return;
    std::optional<clsItem> item;
    std::shared_ptr<clsItens> itens = pasta->Itens();
    // A new bill clears every selection (items are numbered from 1), adds an item and selects it;
    // an edit only updates the folder's selected item, and only when that folder is the active
    // one.
    if (m_conta.inclusao) {
        for (int i = 1; i <= itens->Count(); ++i)
            itens->Item(i).defineSelected(false);
        item = itens->Add();
        item->defineSelected(true);
    } else if (clsPasta* ativa = m->oKvInterface().PastaAtiva(); ativa == pasta) {
        item = pasta->SelectedItem();
    }
    if (!item)
        return;
    const ChaveConta& c = *m_conta.chaveGuardada;
    const CabecalhoConta& h = m_conta.cabecalho;
    item->defineCategoria(QStringLiteral("AEnviar"));
    item->defineTag(TagDaConta(c));
    // Year padded to four digits, month to two, number to five: month 3 and number 42 give "03"
    // and "00042" around " - ".
    item->defineColText(1, QString::number(c.ano).rightJustified(4, QLatin1Char('0')) +
                               QString::number(c.mes).rightJustified(2, QLatin1Char('0')) +
                               QStringLiteral(" - ") +
                               QString::number(c.numero).rightJustified(5, QLatin1Char('0')));
    // Only the day of the start date, two digits: day 7 gives "07".
    item->defineColText(2, QString::number(h.inicio.data.day()).rightJustified(2, QLatin1Char('0')));
    // As the folder lists it when filled from the database.
    item->defineColText(3, regional().formataData(h.fim.data));
    item->defineColText(4, h.matricula);
    item->defineColText(5, h.nome);
    item->defineColText(6, h.guia);
    item->defineColText(7, h.cid);
}

void frmConta::reject() {
    // Unchanged or hidden forms close without asking; any answer but Sim keeps the form open.
    if (alterado() && isVisible()) {
        const QString q = m_conta.inclusao ? QStringLiteral("Voce quer realmente cancelar a inclusão?")
                                           : QStringLiteral("Voce quer realmente cancelar a alteração?");
        if (MsgBox(q, Botoes::SimNao, Icone::Pergunta) != Resposta::Sim)
            return;
        hide();
    }
    // The line forms are children of the bill form: they close with it.
    FormularioEdicao::reject();
}

void frmConta::abaMudou(int aba) {
    // Any index outside 1 to 3 is the header tab: focus goes to the number, or to the guia when
    // the number is read-only.
    if (aba < 1 || aba > 3) {
        if (m_numero->isReadOnly())
            m_guia->setFocus(Qt::OtherFocusReason);
        else
            m_numero->setFocus(Qt::OtherFocusReason);
        return;
    }
    const ListaConta l = ListaConta(aba - 1);
    ListaLinhasConta& lista = m_conta.lista(l);
    if (!lista.carregada()) {
        // Marked loaded before reading, so a failed read is not retried on the next visit; a new
        // bill, or one without a stored key, starts with an empty list.
        lista.defineCarregada(true);
        if (!m_conta.inclusao && m_conta.chaveGuardada) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Tenta reports a failure itself; the list is then shown with whatever was read.
            const bool ok = Tenta(QString::fromLatin1(kRotinasListas[aba - 1]),
                                  [&] { LeLinhas(m_conta.tipo(), *m_conta.chaveGuardada, lista); });
            QApplication::restoreOverrideCursor();
            (void)ok;
        }
        // The first line is selected when there is any.
        mostraLista(l, lista.tamanho() > 0 ? 0 : -1);
    }
    // Focus moves only when this tab is still the current one.
    if (m_abas->currentIndex() == aba)
        m_listas[aba - 1]->setFocus(Qt::OtherFocusReason);
}

// The list is rebuilt from m_conta; extra cells beyond the headers are dropped.
void frmConta::mostraLista(ListaConta l, int selecionar) {
    QTreeWidget* w = m_listas[int(l)];
    const ListaLinhasConta& lista = m_conta.lista(l);
    w->clear();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(lista.tamanho());
    const int colunas = int(CabecalhosLista(l).size());
    for (const LinhaConta& linha : lista.linhas()) {
        auto* it = new QTreeWidgetItem(linha.celulas.mid(0, colunas));
        // Every column after the first is right-aligned except the start date.
        for (int c = 1; c < colunas; ++c)
            if (c != ColunaDataInicio)
                it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        itens << it;
    }
    w->addTopLevelItems(itens);
    // An index out of range, such as -1, leaves nothing selected.
    if (selecionar >= 0 && selecionar < itens.size()) {
        w->setCurrentItem(itens.at(selecionar));
        itens.at(selecionar)->setSelected(true);
    }
}

int frmConta::linhaSelecionada(ListaConta l) const {
    QTreeWidget* w = m_listas[int(l)];
    // Single selection, so at most one item comes back.
    const QList<QTreeWidgetItem*> sel = w->selectedItems();
    if (sel.isEmpty())
        return -1;
    return w->indexOfTopLevelItem(sel.first());
}

// The list is redrawn and the base's change flag set, which makes precisaGravar true.
void frmConta::linhaAlterada(ListaConta l, int selecionar) {
    mostraLista(l, selecionar);
    defineAlterado(true);
}

void frmConta::abreLinha(ListaConta l, bool inclusao) {
    QTreeWidget* w = m_listas[int(l)];
    // Edit does nothing without a selected line; Add always opens the form.
    if (inclusao || (w->topLevelItemCount() > 0 && linhaSelecionada(l) >= 0)) {
        PedidoFormulario p;
        p.nome = FormularioDaLista(l);
        p.descricao =
            CabecalhosLista(l).value(l == ListaConta::Honorarios ? colHonorario::Codigo : colDespesa::Codigo);
        p.pai = this;
        p.argumentos.insert(QStringLiteral("bInclusao"), inclusao);
        AbreFormulario(p);
    }
    w->setFocus(Qt::OtherFocusReason);
}

void frmConta::removeLinha(ListaConta l) {
    QTreeWidget* w = m_listas[int(l)];
    // An empty list is not marked as changed.
    if (w->topLevelItemCount() == 0) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int sel = linhaSelecionada(l);
    if (sel >= 0) {
        // remove returns the index to select next, and mostraLista ignores it when it is out of
        // range.
        const int proxima = m_conta.lista(l).remove(sel);
        mostraLista(l, proxima);
    }
    defineAlterado(true);
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace zub
