/*
 * Shows a ConsultaBrasindice as three table views: medicines, presentations and code rows. Each
 * ModeloListaBrasindice keeps a reference to a list inside m_consulta and copies nothing. After
 * any reload by the logic, mostraListas resets the three models and moves each view to the row the
 * logic holds as selected. Row changes in the views write back to that selected index. Header
 * clicks set the sort and reload one list. Double clicks and the filter options reload the codes,
 * and the search reloads what pesquisar changed. "Pegar código" writes the logic's chosen code
 * into the caller's box and accepts the dialog.
 */
#include "program/tables/forms/frmBrasindice.h"

#include "plataforma/ui/CursorEspera.h"
#include "program/tables/forms/frmBrasindiceInclui.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zub {

// One list of the browser as a table model over the logic's rows.
class ModeloListaBrasindice : public QAbstractTableModel {
public:
    // m_lista is a reference into the dialog's ConsultaBrasindice, so that object must outlive the
    // model. Both belong to frmBrasindice.
    ModeloListaBrasindice(const ListaBrasindice& lista, QStringList cabecalhos, QObject* pai)
        : QAbstractTableModel(pai), m_lista(lista), m_cabecalhos(std::move(cabecalhos)) {}
    int rowCount(const QModelIndex& p = {}) const override {
        // A flat table: a valid parent has no children, so it reports 0 rows and 0 columns.
        return p.isValid() ? 0 : static_cast<int>(m_lista.linhas.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(m_cabecalhos.size());
    }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (papel != Qt::DisplayRole || !i.isValid())
            return {};
        // Only the display role is served; the cell is the row's value at the column index.
        return m_lista.linhas.at(i.row()).value(i.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (papel == Qt::DisplayRole && o == Qt::Horizontal)
            return m_cabecalhos.value(s);
        return QAbstractTableModel::headerData(s, o, papel);
    }
    // The model keeps no copy and does not watch the list. An empty reset only tells the views
    // that the referenced rows changed, so it must follow every reload of the logic's lists.
    void recarrega() {
        beginResetModel();
        endResetModel();
    }

private:
    const ListaBrasindice& m_lista;
    QStringList m_cabecalhos;
};

namespace {

// Read-only views that select one whole row at a time, with no row numbers.
QTableView* CriaLista(QWidget* pai, const char* nome, QAbstractItemModel* modelo) {
    auto* v = new QTableView(pai);
    v->setObjectName(QString::fromLatin1(nome));
    v->setModel(modelo);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    v->setWordWrap(false);
    return v;
}

QGroupBox* Moldura(const QString& titulo, QWidget* conteudo) {
    auto* g = new QGroupBox(titulo);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

} // namespace

frmBrasindice::frmBrasindice(QObject* campo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_campo(campo) {
    setObjectName(QStringLiteral("frmBrasindice"));
    setWindowTitle(QStringLiteral("BrasIndice"));
    const QString cod = QStringLiteral("Código"), desc = QStringLiteral("Descrição");
    // The header order is also the column order that data() reads from each row.
    m_modelos[0] = new ModeloListaBrasindice(m_consulta.medicamentos, {cod, desc}, this);
    m_modelos[1] = new ModeloListaBrasindice(m_consulta.apresentacoes, {cod, desc}, this);
    m_modelos[2] = new ModeloListaBrasindice(
        m_consulta.codigos,
        {QStringLiteral("Cód. Laboratório"), QStringLiteral("Cód. Medicamento"),
         QStringLiteral("Medicamento"), QStringLiteral("Cód. Apresentação"), QStringLiteral("Apresentação")},
        this);
    lvwMedicamentos = CriaLista(this, "lvwMedicamentos", m_modelos[0]);
    lvwApresentacoes = CriaLista(this, "lvwApresentacoes", m_modelos[1]);
    lvwBrasIndice = CriaLista(this, "lvwBrasIndice", m_modelos[2]);

    auto* raiz = new QVBoxLayout(this);
    auto* cima = new QHBoxLayout;
    cima->addWidget(Moldura(QStringLiteral("Medicamentos"), lvwMedicamentos));
    cima->addWidget(Moldura(QStringLiteral("Apresentações"), lvwApresentacoes));
    raiz->addLayout(cima, 1);

    auto* dicas = new QHBoxLayout;
    auto* Label3 = new QLabel(
        QStringLiteral("1. duplo-clique em Medicamentos ou Apresentações para filtrar o BrasIndice"));
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* Label1 = new QLabel(QStringLiteral("2. clique no título das colunas para ordenar"));
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* Command2 = new QPushButton(QStringLiteral("Incluir novo código"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* textos = new QVBoxLayout;
    textos->addWidget(Label3);
    textos->addWidget(Label1);
    dicas->addLayout(textos, 1);
    dicas->addWidget(Command2);
    raiz->addLayout(dicas);

    auto* molduraCodigos = new QGroupBox(QStringLiteral("BrasIndice"));
    auto* lc = new QVBoxLayout(molduraCodigos);
    auto* opcoes = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    // Each button's index is its id in the group and is cast to ConsultaBrasindice::Filtro on a
    // click, so this order must match that enum's values.
    const char* rotulos[4] = {"do medicamento / apresentação", "do medicamento", "da apresentação", "todos"};
    for (int i = 0; i < 4; ++i) {
        optBrasIndice[i] = new QRadioButton(QString::fromUtf8(rotulos[i]));
        optBrasIndice[i]->setObjectName(QStringLiteral("optBrasIndice_%1").arg(i));
        grupo->addButton(optBrasIndice[i], i);
        opcoes->addWidget(optBrasIndice[i]);
    }
    opcoes->addStretch();
    optBrasIndice[0]->setChecked(true);
    lc->addLayout(opcoes);
    lc->addWidget(lvwBrasIndice);
    raiz->addWidget(molduraCodigos, 1);

    auto* baixo = new QHBoxLayout;
    auto* Label2 = new QLabel(QStringLiteral("Pesquisa:"));
    txtPesquisa = new QLineEdit;
    txtPesquisa->setObjectName(QStringLiteral("txtPesquisa"));
    Label2->setBuddy(txtPesquisa);
    auto* btnLocalizar = new QPushButton(QStringLiteral("Localizar"));
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Pegar código"));
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("Fechar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    baixo->addWidget(Label2);
    baixo->addWidget(txtPesquisa, 1);
    baixo->addWidget(btnLocalizar);
    baixo->addSpacing(20);
    baixo->addWidget(Command1);
    baixo->addWidget(cmdCancelar);
    raiz->addLayout(baixo);
    resize(900, 620);

    // The selection of the lists is the logic's.
    const auto liga = [this](QTableView* v, ListaBrasindice& lista) {
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [&lista](const QModelIndex& atual) {
                    // An invalid current index, such as a model reset can give, leaves selecionada
                    // unchanged, so mostraListas can restore the row.
                    if (atual.isValid())
                        lista.selecionada = atual.row();
                });
    };
    liga(lvwMedicamentos, m_consulta.medicamentos);
    liga(lvwApresentacoes, m_consulta.apresentacoes);
    liga(lvwBrasIndice, m_consulta.codigos);
    connect(lvwMedicamentos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        // A click on column 0 (the code) sorts by code; a click on any other column sorts by
        // description.
        m_consulta.medicamentosPorDescricao = s != 0;
        const CursorEspera espera;
        m_consulta.carregaMedicamentos();
        mostraListas();
    });
    connect(lvwApresentacoes->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        m_consulta.apresentacoesPorDescricao = s != 0;
        const CursorEspera espera;
        m_consulta.carregaApresentacoes();
        mostraListas();
    });
    const auto recarregaCodigos = [this] {
        const CursorEspera espera;
        m_consulta.carregaCodigos();
        mostraListas();
    };
    // A double click on either upper list reloads the code list, which the filter limits by the
    // selected medicine and/or presentation.
    connect(lvwMedicamentos, &QTableView::doubleClicked, this, recarregaCodigos);
    connect(lvwApresentacoes, &QTableView::doubleClicked, this, recarregaCodigos);
    // The button id, from 0 to 3, becomes the filter before the codes are reloaded.
    connect(grupo, &QButtonGroup::idClicked, this, [this, recarregaCodigos](int i) {
        m_consulta.filtro = static_cast<ConsultaBrasindice::Filtro>(i);
        recarregaCodigos();
    });
    connect(lvwBrasIndice, &QTableView::doubleClicked, this, [this] {
        // A double click picks a code only when "Pegar código" is enabled, which follows the box's
        // "enabled" property read below.
        if (Command1->isEnabled())
            pegaCodigo();
    });
    connect(btnLocalizar, &QPushButton::clicked, this, &frmBrasindice::pesquisa);
    connect(Command1, &QPushButton::clicked, this, &frmBrasindice::pegaCodigo);
    connect(Command2, &QPushButton::clicked, this, &frmBrasindice::incluiNovo);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The opening: the code of the expense line, when its box is enabled or not.
    const bool habilitado = m_campo && m_campo->property("enabled").toBool();
    const QString codigo = m_campo ? m_campo->property("text").toString().trimmed() : QString();
    Command1->setEnabled(habilitado);
    {
        const CursorEspera espera;
        // The inner scope restores the cursor before the views are refreshed.
        m_consulta.abre(codigo);
    }
    mostraListas();
}

void frmBrasindice::Mostra(QWidget* pai, QObject* campo) {
    frmBrasindice f(campo, pai);
    f.exec();
}

void frmBrasindice::mostraListas() {
    QTableView* vistas[3] = {lvwMedicamentos, lvwApresentacoes, lvwBrasIndice};
    const ListaBrasindice* listas[3] = {&m_consulta.medicamentos, &m_consulta.apresentacoes,
                                        &m_consulta.codigos};
    for (int i = 0; i < 3; ++i) {
        m_modelos[i]->recarrega();
        // A negative selecionada means no row. Setting the current index emits currentRowChanged,
        // which writes the same row back.
        if (listas[i]->selecionada >= 0) {
            const QModelIndex idx = m_modelos[i]->index(listas[i]->selecionada, 0);
            vistas[i]->setCurrentIndex(idx);
            vistas[i]->scrollTo(idx);
        }
        // Columns are sized after each reload, since new rows may be wider.
        vistas[i]->resizeColumnsToContents();
    }
}

void frmBrasindice::atualizaJanela() {
    const CursorEspera espera;
    m_consulta.atualizaJanela();
    mostraListas();
}

void frmBrasindice::pesquisa() {
    {
        const CursorEspera espera;
        // When pesquisar returns false, the views are left as they were. The cursor is still
        // restored by the scope.
        if (!m_consulta.pesquisar(txtPesquisa->text(), ConsultaBrasindice::TodasListas))
            return;
    }
    mostraListas();
}

void frmBrasindice::pegaCodigo() {
    const QString codigo = m_consulta.pegaCodigo();
    // An empty code leaves the dialog open and the box untouched.
    if (codigo.isEmpty())
        return;
    // m_campo is a QPointer, so a box destroyed while the dialog is open is null here and skipped.
    if (m_campo)
        m_campo->setProperty("text", codigo);
    accept();
}

void frmBrasindice::incluiNovo() {
    frmBrasindiceInclui f(this);
    // The lists are reloaded only when the inclusion dialog was accepted.
    if (f.exec() == QDialog::Accepted)
        atualizaJanela();
}

} // namespace zub
