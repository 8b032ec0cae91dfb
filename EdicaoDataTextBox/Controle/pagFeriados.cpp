/*
 * Edits the holiday list of one date box through the list object taken from the control in
 * carrega, so additions and removals change that object directly. After each change
 * MontaListaFeriados rebuilds the visible list from the object, skipping the holidays that follow
 * Easter. Each row keeps its holiday's key in Qt::UserRole, and selection and removal look the
 * holiday up by that key, never by the row's text or position. Default replaces the page's list
 * with a new one, which reaches the control only through aplica and setFeriados. The whole page is
 * enabled only while the control uses holidays.
 */
#include "EdicaoDataTextBox/Controle/pagFeriados.h"

#include "plataforma/Dialogos.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zub::datelva {
namespace {

// Compares the uppercased name with four fixed names; toUpper also uppercases accented letters, so
// "Páscoa" matches "PÁSCOA".
bool EhMovel(const QString& nome) {
    const QString n = nome.toUpper();
    return n == QStringLiteral("PÁSCOA") || n == QStringLiteral("CARNAVAL") ||
           n == QStringLiteral("CORPUS CHRISTI") || n == QStringLiteral("PAIXÃO DE CRISTO");
}

} // namespace

pagFeriados::pagFeriados(ctlDatelva* controle, QWidget* parent)
    : PaginaPropriedades(parent), m_controle(controle) {
    setObjectName(QStringLiteral("pagFeriados"));
    setMinimumSize(TamanhoPagina);
    lblFeriados = new QLabel(QStringLiteral("&Nome feriado:"), this);
    txtFeriados = new QLineEdit(this);
    Label1 = new QLabel(QStringLiteral("&Data feriado:"), this);
    txtDataFer = new QLineEdit(this);
    cmdAdd = new QPushButton(QStringLiteral("&Adicionar"), this);
    cmdRem = new QPushButton(QStringLiteral("&Remover"), this);
    Label2 = new QLabel(QStringLiteral("&Feriados cadastrados:"), this);
    lstFer = new QListWidget(this);
    cmdPadrao = new QPushButton(QStringLiteral("&Default"), this);
    lblFeriados->setObjectName(QStringLiteral("lblFeriados"));
    txtFeriados->setObjectName(QStringLiteral("txtFeriados"));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDataFer->setObjectName(QStringLiteral("txtDataFer"));
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdRem->setObjectName(QStringLiteral("cmdRem"));
    Label2->setObjectName(QStringLiteral("Label2"));
    lstFer->setObjectName(QStringLiteral("lstFer"));
    cmdPadrao->setObjectName(QStringLiteral("cmdPadrao"));

    lblFeriados->setBuddy(txtFeriados);
    Label1->setBuddy(txtDataFer);
    Label2->setBuddy(lstFer);
    // Five characters hold a day/month date such as "25/12".
    txtDataFer->setMaxLength(5);
    txtDataFer->setToolTip(QStringLiteral("Data do feriado no formato dd/mm"));
    cmdAdd->setEnabled(false);
    cmdRem->setEnabled(false);
    cmdAdd->setAutoDefault(false);
    cmdRem->setAutoDefault(false);
    cmdPadrao->setAutoDefault(false);
    // With sorting on, rows are ordered by their text rather than by the collection, so a row's
    // position is no collection index.
    lstFer->setSortingEnabled(true);
    lstFer->setSelectionMode(QAbstractItemView::SingleSelection);

    lblFeriados->adjustSize();
    // Positions are written as a value divided by 15 in integer division: 240 / 15 = 16 and 300 /
    // 15 = 20.
    lblFeriados->move(240 / 15, 300 / 15);
    Posiciona(txtFeriados, 1560, 240, 3180, 330);
    Label1->adjustSize();
    Label1->move(240 / 15, 795 / 15);
    Posiciona(txtDataFer, 1560, 720, 1575, 330);
    Posiciona(cmdAdd, 240, 1680, 1095, 375);
    Posiciona(cmdRem, 240, 2160, 1095, 375);
    Label2->adjustSize();
    Label2->move(1560 / 15, 1200 / 15);
    Posiciona(lstFer, 1560, 1440, 4215, 1815);
    Posiciona(cmdPadrao, 240, 2640, 1095, 375);
    setTabOrder(txtFeriados, txtDataFer);
    setTabOrder(txtDataFer, cmdAdd);
    setTabOrder(cmdAdd, cmdRem);
    setTabOrder(cmdRem, lstFer);
    setTabOrder(lstFer, cmdPadrao);

    // The filter lets focus that comes by Tab or an access key select the whole text of these two
    // boxes.
    txtDataFer->installEventFilter(this);
    txtFeriados->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, &pagFeriados::cmdAdd_Click);
    connect(cmdRem, &QPushButton::clicked, this, &pagFeriados::cmdRem_Click);
    connect(cmdPadrao, &QPushButton::clicked, this, &pagFeriados::cmdPadrao_Click);
    connect(lstFer, &QListWidget::itemSelectionChanged, this, &pagFeriados::lstFer_Click);
    // "Adicionar" waits until both boxes have been edited since they were last cleared.
    connect(txtDataFer, &QLineEdit::textChanged, this, [this] {
        // Typing the date first leaves Adicionar disabled while the name mark is false; typing the
        // name afterwards enables it because the date mark is already set.
        cmdAdd->setEnabled(m_bMarcaNome);
        m_bMarcaData = true;
    });
    connect(txtFeriados, &QLineEdit::textChanged, this, [this] {
        cmdAdd->setEnabled(m_bMarcaData);
        m_bMarcaNome = true;
    });
}

bool pagFeriados::eventFilter(QObject* obj, QEvent* ev) {
    // The filter only selects text and never consumes the event; it always goes on to the base
    // filter.
    if (ev->type() == QEvent::FocusIn && (obj == txtDataFer || obj == txtFeriados))
        TestaSelecao(static_cast<QLineEdit*>(obj), static_cast<QFocusEvent*>(ev)->reason());
    return PaginaPropriedades::eventFilter(obj, ev);
}

void pagFeriados::carrega() {
    const bool usar = m_controle->UsarFeriado();
    // Every direct child follows UsarFeriado, so with holidays off nothing on the page can be
    // edited.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setEnabled(usar);
    // The page now holds the control's own list object, not a copy of it.
    colLista = m_controle->FeriadoInt();
    MontaListaFeriados();
    // Clearing the mark last keeps loading from counting as a change.
    limpaAlterada();
}

void pagFeriados::aplica() {
    // A page with no list hands the control a new empty one rather than none.
    if (!colLista)
        colLista = std::make_shared<ColecaoFeriados>();
    m_controle->setFeriados(colLista);
}

void pagFeriados::MontaListaFeriados() {
    // Clearing and rebuilding the list raise itemSelectionChanged; the flag makes lstFer_Click
    // ignore those calls.
    m_bMontando = true;
    lstFer->clear();
    if (colLista) {
        const AmbienteData amb = AmbienteAtual();
        for (int i = 0; i < colLista->Count(); ++i) {
            const ItemFeriado& f = colLista->item(i);
            // The movable holidays follow Easter; their stored dates mean nothing to edit.
            if (EhMovel(f.Nome))
                continue;
            // A row reads as the date key, " - (", the name and ")".
            auto* linha = new QListWidgetItem(ChaveData(f.Data, amb) + QStringLiteral(" - (") + f.Nome +
                                              QLatin1Char(')'));
            linha->setData(Qt::UserRole, colLista->chave(i));
            lstFer->addItem(linha);
        }
    }
    // After a rebuild no row is selected or current.
    lstFer->clearSelection();
    lstFer->setCurrentRow(-1);
    m_bMontando = false;
}

void pagFeriados::LimpaCampos() {
    // Each mark is reset after its box is cleared, because clearing changes the text and its
    // textChanged handler sets the mark again.
    txtDataFer->clear();
    m_bMarcaData = false;
    txtFeriados->clear();
    m_bMarcaNome = false;
    txtFeriados->setFocus();
}

void pagFeriados::cmdAdd_Click() {
    const AmbienteData amb = AmbienteAtual();
    // The typed date is brought to key form first; that form is both checked and used as the key.
    const QString sData = ChaveData(txtDataFer->text(), amb);
    // A date that is not a valid day and month shows a message and leaves the list as it was.
    if (!LeDiaMes(sData, amb)) {
        MsgBox(QStringLiteral("Data inválida. A data do feriado deve ser informada no formato dia/mês."));
        return;
    }
    if (!colLista)
        colLista = std::make_shared<ColecaoFeriados>();
    // A date already listed gets the new name, as typed, and moves to the end of the list.
    if (!colLista->contem(sData)) {
        // A new date is stored trimmed, with the trimmed name.
        colLista->adiciona(sData, {sData.trimmed(), txtFeriados->text().trimmed()});
    } else {
        colLista->remove(sData);
        colLista->adiciona(sData, {sData, txtFeriados->text()});
    }
    MontaListaFeriados();
    LimpaCampos();
    marcaAlterada();
}

void pagFeriados::cmdRem_Click() {
    const auto selecionadas = lstFer->selectedItems();
    // With no row selected, Remover does nothing.
    if (selecionadas.isEmpty())
        return;
    // The row knows the key of its holiday, whatever form the list's dates have.
    colLista->remove(selecionadas.first()->data(Qt::UserRole).toString());
    MontaListaFeriados();
    marcaAlterada();
    LimpaCampos();
}

void pagFeriados::cmdPadrao_Click() {
    // The default list for the year in iAnoHoje replaces the page's list object; the control keeps
    // its current list until the page is applied.
    colLista = FeriadosPadrao(dataGuardada().iAnoHoje);
    MontaListaFeriados();
    LimpaCampos();
    marcaAlterada();
}

void pagFeriados::lstFer_Click() {
    // Calls raised while the list is being rebuilt are ignored.
    if (m_bMontando)
        return;
    const auto selecionadas = lstFer->selectedItems();
    if (selecionadas.isEmpty()) {
        // When the selection is emptied, Remover is disabled and both boxes are cleared.
        cmdRem->setEnabled(false);
        LimpaCampos();
        return;
    }
    cmdRem->setEnabled(true);
    // The row's key is looked up in the list; when no entry has it (index below 0), the boxes keep
    // their text.
    const int i = colLista->indice(selecionadas.first()->data(Qt::UserRole).toString());
    if (i < 0)
        return;
    const ItemFeriado& f = colLista->item(i);
    txtDataFer->setText(ChaveData(f.Data, AmbienteAtual()));
    txtFeriados->setText(f.Nome);
}

} // namespace zub::datelva
