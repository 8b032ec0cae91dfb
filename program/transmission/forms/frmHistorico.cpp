/*
 * Shows the transmission history as a modal dialog with a filter frame, the file list and buttons.
 * Choosing a radio option runs a query through m_historico. Typing in a filter box or clicking a
 * column title also goes to m_historico. After each of these, MostraLista rebuilds the tree from
 * whatever m_historico now holds. AjustaColunas then widens the columns and the list to fit, and
 * the fixed-size layout makes the window follow.
 */
#include "program/transmission/forms/frmHistorico.h"

#include "program/core/TrataErro.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zub {

frmHistorico::frmHistorico(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHistorico"));
    setWindowTitle(QStringLiteral("Histórico de transações no Nubrixel"));

    auto* quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    optEnviados = new QRadioButton(QStringLiteral("Arquivos enviados"), quadro);
    optEnviados->setObjectName(QStringLiteral("optEnviados"));
    optRecebidos = new QRadioButton(QStringLiteral("Arquivos recebidos"), quadro);
    optRecebidos->setObjectName(QStringLiteral("optRecebidos"));
    optTodos = new QRadioButton(QStringLiteral("Todos"), quadro);
    optTodos->setObjectName(QStringLiteral("optTodos"));
    auto caixa = [quadro](const char* nome) {
        auto* t = new QLineEdit(quadro);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtNomeArquivo = caixa("txtNomeArquivo");
    txtDataInicial = caixa("txtDataInicial");
    txtDataFinal = caixa("txtDataFinal");
    const QFontMetrics fm(font());
    // Room for a typed date such as "00/00/00000", plus 12 pixels of padding; the final-date box
    // copies this width.
    txtDataInicial->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    txtDataFinal->setMinimumWidth(txtDataInicial->minimumWidth());
    txtNomeArquivo->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 18);

    auto* opcoes = new QVBoxLayout;
    opcoes->addWidget(optEnviados);
    opcoes->addWidget(optRecebidos);
    opcoes->addWidget(optTodos);
    opcoes->addStretch();
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Nome do arquivo contendo:"), txtNomeArquivo);
    filtros->addRow(QStringLiteral("Data inicial:"), txtDataInicial);
    filtros->addRow(QStringLiteral("Data final:"), txtDataFinal);
    auto* linhaQuadro = new QHBoxLayout(quadro);
    linhaQuadro->addLayout(opcoes);
    linhaQuadro->addSpacing(fm.horizontalAdvance(QLatin1Char('M')) * 2);
    linhaQuadro->addLayout(filtros);
    linhaQuadro->addStretch();

    auto* aviso = new QLabel(
        QStringLiteral(
            "O histórico disponível é dos últimos 60 dias, até no máximo as 100 últimas ocorrências."),
        this);
    aviso->setObjectName(QStringLiteral("Label4"));
    auto* dica = new QLabel(QStringLiteral("clique no título da coluna para classificar"), this);
    dica->setObjectName(QStringLiteral("Label5"));

    lvwArquivos = new QTreeWidget(this);
    lvwArquivos->setObjectName(QStringLiteral("lvwArquivos"));
    lvwArquivos->setRootIsDecorated(false);
    lvwArquivos->setUniformRowHeights(true);
    lvwArquivos->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwArquivos->setHeaderLabels({QStringLiteral("Data - Hora"), QStringLiteral("Arquivo"),
                                  QStringLiteral("Modo"), QStringLiteral("Tamanho"), QStringLiteral("Tipo")});
    lvwArquivos->header()->setSectionsClickable(true);
    // The tree never sorts on its own, since sorting is not enabled on it. A title click only
    // reaches ClicaColuna, and the order shown is the one m_historico returns.
    lvwArquivos->header()->setSortIndicatorShown(false);
    lvwArquivos->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("00/00/0000 - 00:00:00")) + 24);
    // A transmitted file's name: prefix, two user codes, counter and date (41 characters).
    lvwArquivos->setColumnWidth(1,
                                fm.horizontalAdvance(QStringLiteral("SMHD") + QString(33, QLatin1Char('0')) +
                                                     QStringLiteral(".035")) +
                                    24);
    lvwArquivos->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("recebido")) + 24);
    lvwArquivos->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("000000 KB")) + 24);
    lvwArquivos->setColumnWidth(4, fm.horizontalAdvance(QStringLiteral("Tipo00000")) + 24);
    // The designed widths are kept as floors. AjustaColunas never makes a column narrower than
    // these, however short its values are.
    for (int c = 0; c < 5; ++c)
        m_larguras[c] = lvwArquivos->columnWidth(c);
    lvwArquivos->setMinimumHeight(fm.height() * 16);
    // The list is still empty here, so each column gets the larger of its designed width and its
    // title's hint.
    AjustaColunas();
    connect(lvwArquivos->header(), &QHeaderView::sectionClicked, this, &frmHistorico::ClicaColuna);

    lblNroArquivos = new QLabel(this);
    lblNroArquivos->setObjectName(QStringLiteral("lblNroArquivos"));
    // A query that failed: the list is not what the server holds, and the window says so.
    lblDesatualizado = new QLabel(this);
    lblDesatualizado->setObjectName(QStringLiteral("lblDesatualizado"));
    lblDesatualizado->setWordWrap(true);
    lblDesatualizado->hide();

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* atualizar = botao("Command1", QStringLiteral("Atualizar"));
    atualizar->setDefault(true);
    auto* fechar = botao("Command2", QStringLiteral("Fechar"));
    auto* enviados = botao("Command3", QStringLiteral("Abrir pasta de arquivos enviados"));
    auto* recebidos = botao("Command4", QStringLiteral("Abrir pasta de arquivos recebidos"));
    connect(atualizar, &QPushButton::clicked, this, &frmHistorico::Consulta);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(enviados, &QPushButton::clicked, this,
            [] { Tenta(QStringLiteral("Command3_Click"), [] { AbrePastaEnviados(); }); });
    connect(recebidos, &QPushButton::clicked, this,
            [] { Tenta(QStringLiteral("Command4_Click"), [] { AbrePastaRecebidos(); }); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(enviados);
    botoes->addWidget(recebidos);
    botoes->addStretch();
    botoes->addWidget(atualizar);
    botoes->addWidget(fechar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(quadro);
    principal->addWidget(aviso);
    principal->addWidget(dica);
    principal->addWidget(lvwArquivos, 1);
    principal->addWidget(lblNroArquivos);
    principal->addWidget(lblDesatualizado);
    principal->addLayout(botoes);
    // With SetFixedSize, the dialog always takes its layout's size hint. When AjustaColunas raises
    // the list's minimum width, the window widens with it.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(optEnviados, optRecebidos);
    setTabOrder(optRecebidos, optTodos);
    setTabOrder(optTodos, txtNomeArquivo);
    setTabOrder(txtNomeArquivo, txtDataInicial);
    setTabOrder(txtDataInicial, txtDataFinal);
    setTabOrder(txtDataFinal, lvwArquivos);
    setTabOrder(lvwArquivos, atualizar);
    setTabOrder(atualizar, fechar);
    setTabOrder(fechar, enviados);
    setTabOrder(enviados, recebidos);

    // Only the option being switched on runs a query, so one change of choice queries once, not
    // twice.
    for (QRadioButton* o : {optEnviados, optRecebidos, optTodos})
        connect(o, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                Consulta();
        });
    for (QLineEdit* t : {txtNomeArquivo, txtDataInicial, txtDataFinal})
        connect(t, &QLineEdit::textChanged, this, &frmHistorico::Filtra);

    // This comes last on purpose. Checking the option fires toggled and so runs Consulta, which
    // needs the connections above and every label MostraLista writes to. The result is that the
    // window opens already showing the sent files.
    optEnviados->setChecked(true);
}

void frmHistorico::Mostra(QWidget* pai) {
    frmHistorico frm(pai);
    frm.exec();
}

void frmHistorico::Consulta() {
    const QString rotina = QStringLiteral("Consulta");
    // Any error inside the queries is caught by Tenta. MostraLista still runs after it, so the
    // list, the count and the warning label show whatever m_historico holds after a failure.
    Tenta(rotina, [this] {
        if (optRecebidos->isChecked()) {
            m_historico.ConsultaHistoricoNubrixel(QStringLiteral("R"), true);
        } else {
            m_historico.ConsultaHistoricoNubrixel(QStringLiteral("E"), true);
            if (optTodos->isChecked())
                m_historico.ConsultaHistoricoNubrixel(QStringLiteral("R"), false);
        }
    });
    MostraLista();
}

void frmHistorico::Filtra() {
    // Each keystroke in any of the three boxes sets all three filters together and filters again.
    // A blank box is passed on as it is.
    m_historico.filtro = {txtNomeArquivo->text(), txtDataInicial->text(), txtDataFinal->text()};
    m_historico.FiltraHistorico();
    MostraLista();
}

void frmHistorico::ClicaColuna(int coluna) {
    m_historico.ClicaColuna(coluna);
    MostraLista();
}

void frmHistorico::MostraLista() {
    // The rows are rebuilt from scratch each time. Adding them in one call keeps the order given
    // by m_historico.arquivos().
    lvwArquivos->clear();
    QList<QTreeWidgetItem*> itens;
    for (const LinhaHistorico& l : m_historico.arquivos())
        itens << new QTreeWidgetItem(QStringList{l.dataHora, l.arquivo, l.modo, l.tamanho, l.tipo});
    lvwArquivos->addTopLevelItems(itens);
    lblNroArquivos->setText(m_historico.contagem());
    lblDesatualizado->setText(m_historico.aviso());
    // The warning label takes space only when m_historico reports a warning; with an empty text it
    // is hidden.
    lblDesatualizado->setVisible(!m_historico.aviso().isEmpty());
    AjustaColunas();
}

void frmHistorico::AjustaColunas() {
    // A value the service sends in any length (the type code, or the marker of a missing one)
    // is never cut: the window grows with its list.
    const QAbstractItemView* vista = lvwArquivos;
    int largura = 0;
    // Every column's width counts toward the total. Example: designed width 120, widest value 150
    // and title hint 90 give 150.
    for (int c = 0; c < 5; ++c) {
        const int w =
            std::max({m_larguras[c], vista->sizeHintForColumn(c), lvwArquivos->header()->sectionSizeHint(c)});
        // The last column is not given a width because the header stretches its last section to
        // fill the rest. Its width is still added, so the list stays wide enough for it.
        if (c < 4)
            lvwArquivos->setColumnWidth(c, w);
        largura += w;
    }
    // The vertical scroll bar takes its room when the list is longer than the view.
    lvwArquivos->setMinimumWidth(
        largura +
        std::max(24, 2 * lvwArquivos->frameWidth() + lvwArquivos->verticalScrollBar()->sizeHint().width()));
}

} // namespace zub
