/*
 * Builds one folder window's list, count label, image lists and action bar, and forwards their
 * events, by name and with their arguments, to whichever folder the root reports as active.
 * Nothing is forwarded when the root is gone or has no active folder. dispoe does the layout by
 * hand; it runs on each resize and, queued, whenever the action bar is shown or hidden. Changes to
 * the list's rows are gathered into one queued AjustaTotal. The first accepted close disables the
 * main bar's edit tools and lowers the global count of folder windows.
 */
#include "program/shell/forms/frmObjS1.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/Twips.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeView>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::ListaVisual;

// `raiz` and `barraPrincipal` are held through QPointer, so once either is deleted, event
// forwarding or tool disabling does nothing.
frmObjS1::frmObjS1(clsKvInterface* raiz, Barra* barraPrincipal, QWidget* pai)
    : QWidget(pai), m_raiz(raiz), m_barraPrincipal(barraPrincipal) {
    setObjectName(QStringLiteral("frmObjS1"));
    setWindowTitle(QStringLiteral("Objetos"));
    resize(Px(5400), Px(3300));

    m_imlIcon = new controles::ListaImagens(this);
    m_imlIcon->setObjectName(QStringLiteral("imlIcon"));
    m_imlSmallIcon = new controles::ListaImagens(this);
    m_imlSmallIcon->setObjectName(QStringLiteral("imlSmallIcon"));

    m_lvwSelecao = new ListaVisual(this);
    m_lvwSelecao->setObjectName(QStringLiteral("lvwSelecao"));
    m_lvwSelecao->setGeometry(RectTwips(60, 60, 5136, 2316));
    m_lvwSelecao->defineIcones(m_imlIcon);
    m_lvwSelecao->defineIconesPequenos(m_imlSmallIcon);

    m_lblTotalItens = new QLabel(this);
    m_lblTotalItens->setObjectName(QStringLiteral("lblTotalItens"));
    m_lblTotalItens->move(Px(120), Px(2520));

    m_acbSelecao = new Barra(this);
    m_acbSelecao->setObjectName(QStringLiteral("acbSelecao"));
    m_banda = m_acbSelecao->adicionaBanda(QStringLiteral("BarraAcoes"), controles::TipoBanda::Normal);
    m_banda->defineLegenda(QStringLiteral("Ações"));
    // The band's tool bar may be absent; the styling and the event filter are then skipped, and
    // dispoe lays out from the top edge.
    if (QToolBar* t = m_banda->barraFerramentas()) {
        t->setMovable(false);
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        t->setIconSize(QSize(16, 16));
        // The list moves down when the bar appears (the folder shows it once it has tools).
        t->installEventFilter(this);
    }

    connect(m_lvwSelecao, &ListaVisual::clique, this,
            [this] { passa(m_lvwSelecao, QStringLiteral("Click"), {}); });
    connect(m_lvwSelecao, &ListaVisual::itemClique, this,
            [this](int i) { passa(m_lvwSelecao, QStringLiteral("ITEMCLICK"), {i}); });
    connect(m_lvwSelecao, &ListaVisual::colunaClique, this,
            [this](int c) { passa(m_lvwSelecao, QStringLiteral("COLUMNCLICK"), {c}); });
    connect(m_lvwSelecao, &ListaVisual::duploClique, this,
            [this] { passa(m_lvwSelecao, QStringLiteral("DBLCLICK"), {}); });
    connect(m_lvwSelecao, &ListaVisual::teclaPressionada, this, [this](int tecla) {
        // Enter acts as a double click only on a selected item.
        if (tecla != 13 || !m_raiz)
            return;
        clsPasta* p = m_raiz->PastaAtiva();
        if (p && p->Itens()->Count() > 0 && p->SelectedItem())
            passa(m_lvwSelecao, QStringLiteral("DBLCLICK"), {});
    });
    // Every button, the right one included: the folder answers the right button with its
    // context menu.
    connect(m_lvwSelecao, &ListaVisual::botaoSolto, this, [this](int botao, int shift, int x, int y) {
        passa(m_lvwSelecao, QStringLiteral("MOUSEUP"), {botao, shift, x, y});
    });
    // The clicked tool is sent as a QObject*. Focus then returns to the list so keyboard use
    // continues there.
    connect(m_acbSelecao, &Barra::clique, this, [this](Ferramenta* f) {
        passa(m_acbSelecao, QStringLiteral("Click"), {QVariant::fromValue<QObject*>(f)});
        m_lvwSelecao->setFocus();
    });

    // The framework writes its count text right after it changes the rows; the note folders'
    // wording follows once it has.
    if (QAbstractItemModel* m = m_lvwSelecao->vistaDetalhes()->model()) {
        connect(m, &QAbstractItemModel::rowsInserted, this, &frmObjS1::agendaTotal);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &frmObjS1::agendaTotal);
        connect(m, &QAbstractItemModel::modelReset, this, &frmObjS1::agendaTotal);
    }
    dispoe();
}

ControlesPasta frmObjS1::controles() {
    ControlesPasta c;
    c.janela = this;
    c.lista = m_lvwSelecao;
    c.total = m_lblTotalItens;
    c.iconesGrandes = m_imlIcon;
    c.iconesPequenos = m_imlSmallIcon;
    c.barra = m_acbSelecao;
    c.bandaAcoes = m_banda;
    return c;
}

void frmObjS1::passa(QObject* controle, const QString& evento, const QVariantList& parametros) {
    if (!m_raiz)
        return;
    if (clsPasta* p = m_raiz->PastaAtiva())
        p->ExecutaEventoControles(controle, evento, parametros);
}

// Coalesces updates: a fill that fires rowsInserted several times before control returns to the
// event loop queues only one AjustaTotal. That call clears the flag first, so later changes queue
// again.
void frmObjS1::agendaTotal() {
    if (m_totalPendente)
        return;
    m_totalPendente = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_totalPendente = false;
            AjustaTotal();
        },
        Qt::QueuedConnection);
}

// The label is rewritten only when the note folders' wording differs. It is resized to fit its
// text either way.
void frmObjS1::AjustaTotal() {
    const QString t = TextoTotalNotas(m_lblTotalItens->text());
    if (t != m_lblTotalItens->text())
        m_lblTotalItens->setText(t);
    m_lblTotalItens->adjustSize();
}

void frmObjS1::dispoe() {
    // While the MDI child is minimised, the list keeps its last geometry.
    const QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->isMinimized())
        return;
    // The action bar stands on top; the list and its count text below it, at its designed twips.
    int topoBarra = 0;
    if (QToolBar* t = m_banda->barraFerramentas()) {
        if (!t->isHidden()) {
            t->setGeometry(0, 0, width(), t->sizeHint().height());
            topoBarra = t->height();
        }
    }
    const int esquerda = Px(60);
    const int topo = topoBarra + Px(60);
    // Height and width have floors: the list is never shorter than Px(1000) nor narrower than
    // Px(2000), even in a smaller window. The count label sits Px(70) below the list's bottom
    // edge.
    const int h = height() - topo - Px(300);
    const int altura = h > Px(1000) ? h : Px(1000);
    const int w = width() - 2 * esquerda;
    const int largura = w > Px(2000) ? w : Px(2000);
    m_lvwSelecao->setGeometry(esquerda, topo, largura, altura);
    m_lblTotalItens->move(Px(120), altura + topo + Px(70));
}

void frmObjS1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    dispoe();
}

bool frmObjS1::eventFilter(QObject* o, QEvent* e) {
    // The call is queued so dispoe runs after the show or hide has been handled and reads the
    // bar's new visibility.
    if (o == m_banda->barraFerramentas() && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
        QMetaObject::invokeMethod(this, &frmObjS1::dispoe, Qt::QueuedConnection);
    return QWidget::eventFilter(o, e);
}

void frmObjS1::HabilitaFerramentasEdicao(Barra* barra, bool habilita) {
    if (!barra)
        return;
    // Only the band named mnuEditar is searched; a missing band or tool is skipped without notice.
    Banda* editar = barra->achaBanda(QStringLiteral("mnuEditar"));
    if (!editar)
        return;
    for (const char* nome : {"Atualizar", "SelecionarTudo", "InverterSelecao"}) {
        if (Ferramenta* f = editar->achaFerramenta(QString::fromLatin1(nome)))
            f->defineHabilitada(habilita);
    }
}

void frmObjS1::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // A refused close changes nothing. m_descarregada makes any later accepted close leave the
    // tools and the count alone, so iQtdJanelasPasta drops once per window.
    if (!e->isAccepted() || m_descarregada)
        return;
    m_descarregada = true;
    HabilitaFerramentasEdicao(m_barraPrincipal, false);
    --iQtdJanelasPasta;
}

} // namespace zub
