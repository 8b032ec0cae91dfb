#include "program/notes/forms/frmConsultaM1.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/TrataErro.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"
#include "program/notes/forms/ItemPastaNota.h"
#include "program/notes/forms/frmConsultaM2.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;

namespace {
const QString PeriodoVazio = QStringLiteral("__/____");

QPushButton* Botao(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmConsultaM1::frmConsultaM1(QWidget* pai) : FormularioEdicao(pai), m_nota(TipoConsulta().limite) {
    setObjectName(QStringLiteral("frmConsultaM1"));
    setWindowTitle(TituloConsulta);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grade = new QGridLayout;
    ConstrutorCampos campos(CamposConsulta());
    campos.constroi(grade, this, 2);
    m_mskMesAno = qobject_cast<QLineEdit*>(campos.campo(MesAno));
    m_txtNumero = qobject_cast<QLineEdit*>(campos.campo(Numero));
    grade->setColumnStretch(4, 1);

    auto* rotuloLista = new QLabel(QStringLiteral("&Lista de lançamentos:"), this);
    rotuloLista->setObjectName(QStringLiteral("lblReferencias"));
    m_lvwReferencias = new QTreeWidget(this);
    m_lvwReferencias->setObjectName(Lista);
    m_lvwReferencias->setRootIsDecorated(false);
    m_lvwReferencias->setUniformRowHeights(true);
    m_lvwReferencias->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwReferencias->setEditTriggers(QAbstractItemView::NoEditTriggers); // no editing in place
    m_lvwReferencias->setHeaderLabels(
        {QStringLiteral("Ref."), QStringLiteral("Dia"), QStringLiteral("Matricula"), QStringLiteral("Nome")});
    const QFontMetrics fm(m_lvwReferencias->font());
    m_lvwReferencias->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Ref.00")) + 16);
    m_lvwReferencias->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Dia00")) + 16);
    m_lvwReferencias->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    m_lvwReferencias->setMinimumSize(fm.horizontalAdvance(QString(70, QLatin1Char('M'))) / 2 + 200,
                                     fm.height() * 14);
    rotuloLista->setBuddy(m_lvwReferencias);

    auto* cmdAdicionar = Botao(QStringLiteral("cmdAdicionar"), QStringLiteral("&Adicionar..."), this);
    auto* cmdEditar = Botao(QStringLiteral("cmdEditar"), QStringLiteral("&Editar..."), this);
    auto* cmdRemover = Botao(QStringLiteral("cmdRemover"), QStringLiteral("&Remover"), this);
    auto* cmdOK = Botao(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cmdCancelar = Botao(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);

    auto* botoesLista = new QHBoxLayout;
    botoesLista->addWidget(cmdAdicionar);
    botoesLista->addWidget(cmdEditar);
    botoesLista->addWidget(cmdRemover);
    botoesLista->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(grade);
    corpo->addWidget(rotuloLista);
    corpo->addWidget(m_lvwReferencias, 1);
    corpo->addLayout(botoesLista);
    corpo->addLayout(botoes);
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_mskMesAno, m_txtNumero);
    setTabOrder(m_txtNumero, m_lvwReferencias);
    setTabOrder(m_lvwReferencias, cmdAdicionar);
    setTabOrder(cmdAdicionar, cmdEditar);
    setTabOrder(cmdEditar, cmdRemover);
    setTabOrder(cmdRemover, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);

    defineBotoes(cmdOK, cmdCancelar);
    acompanhaAlteracoes(m_mskMesAno);
    acompanhaAlteracoes(m_txtNumero);
    connect(cmdAdicionar, &QPushButton::clicked, this, &frmConsultaM1::Adicionar);
    connect(cmdEditar, &QPushButton::clicked, this, &frmConsultaM1::Editar);
    connect(cmdRemover, &QPushButton::clicked, this, &frmConsultaM1::Remover);
    connect(m_lvwReferencias, &QTreeWidget::itemDoubleClicked, this, &frmConsultaM1::Editar);
    m_mskMesAno->installEventFilter(this);
    m_txtNumero->installEventFilter(this);
}

void frmConsultaM1::Mostra(QWidget* pai, bool inclusao, qint64 lote) {
    frmConsultaM1 f(pai);
    f.bInclusao = inclusao;
    f.lNrLote = lote;
    f.exec();
}

bool frmConsultaM1::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The whole text of a box that gets the focus is selected.
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (e->type() == QEvent::FocusOut && carregado()) {
        if (o == m_mskMesAno) {
            const QString t = m_mskMesAno->displayText();
            if (t != PeriodoVazio && t.contains(QLatin1Char('_'))) {
                MsgBox(QStringLiteral("Formato inválido. Informe Mês com 2 dígitos e Ano com 4 dígitos."));
                m_mskMesAno->setFocus(Qt::OtherFocusReason);
            }
        } else if (o == m_txtNumero && !m_txtNumero->text().isEmpty()) {
            const QString t = m_txtNumero->text();
            const QString tres = QStringLiteral("%1").arg(qint64(t.toLongLong()), 3, 10, QLatin1Char('0'));
            if (tres != t)
                m_txtNumero->setText(tres);
        }
    }
    return FormularioEdicao::eventFilter(o, e);
}

Recusas frmConsultaM1::carrega() {
    m_nota = NotaEmEdicao(TipoConsulta().limite);
    m_nota.inclusao = bInclusao;
    if (bInclusao) {
        m_contextoAjuda = 19;
        m_mskMesAno->clear();
        m_txtNumero->clear();
        mostraLinhas(-1);
        m_mskMesAno->setFocus(Qt::OtherFocusReason);
        return {};
    }
    m_contextoAjuda = 39;
    m_nota.lote = lNrLote;
    if (!CarregaNota(TipoConsulta(), m_nota))
        return {Recusa::Aviso(QStringLiteral("Esta nota não foi localizada no Banco de Dados."),
                              TituloConsulta, Icone::Critico)};
    m_mskMesAno->setText(m_nota.mesAno);
    m_txtNumero->setText(m_nota.numero);
    mostraLinhas(-1);
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
    return {};
}

void frmConsultaM1::copiaCampos() {
    m_nota.mesAno = m_mskMesAno->displayText();
    m_nota.numero = m_txtNumero->text();
}

Recusas frmConsultaM1::valida() {
    copiaCampos();
    return AplicaRegras(RegrasConsulta(), m_nota);
}

Recusas frmConsultaM1::grava() {
    CursorEspera espera;
    copiaCampos();
    const bool nova = m_nota.inclusao;
    const Recusas r = GravaNota(TipoConsulta(), m_nota);
    if (!r.isEmpty())
        return r;
    bInclusao = false;
    lNrLote = m_nota.lote;
    // The note is committed: a failure in the folder is told, and the window still closes
    // (saving again would store the note twice).
    try {
        AtualizaItemPasta(TipoConsulta().pasta, ItemDaNota(TipoConsulta(), m_nota), nova);
    } catch (const std::exception& ex) {
        TrataErro(QStringLiteral("cmdOK_Click"), ComoErro(ex));
    }
    return {};
}

void frmConsultaM1::mostraLinhas(int selecionada) {
    m_lvwReferencias->clear();
    for (const LinhaNota& l : m_nota.linhas.linhas()) {
        auto* item = new QTreeWidgetItem(m_lvwReferencias);
        item->setText(0, l.texto());
        for (int c = 0; c < l.colunas.size(); ++c)
            item->setText(c + 1, l.colunas.at(c));
        item->setData(0, Qt::UserRole, l.tag());
    }
    if (selecionada >= 0 && selecionada < m_lvwReferencias->topLevelItemCount()) {
        QTreeWidgetItem* item = m_lvwReferencias->topLevelItem(selecionada);
        m_lvwReferencias->setCurrentItem(item);
        m_lvwReferencias->scrollToItem(item);
    }
}

int frmConsultaM1::linhaSelecionada() const {
    const QList<QTreeWidgetItem*> s = m_lvwReferencias->selectedItems();
    if (s.isEmpty())
        return -1;
    return m_lvwReferencias->indexOfTopLevelItem(s.first());
}

void frmConsultaM1::abreLinha(bool inclusao) {
    copiaCampos();
    frmConsultaM2 d(this, m_nota.linhas, m_nota.mesAno, m_nota.numero);
    d.bInclusao = inclusao;
    if (inclusao) {
        d.iNrMaxSeq = m_nota.linhas.limite();
        d.iProxSeq = m_nota.linhas.tamanho() + 1;
    } else {
        d.linha = linhaSelecionada();
    }
    d.exec();
    // A line saved in the dialog is a change of the note; an unchanged edit never clears one.
    if (d.alterouLista())
        defineAlterado(true);
    mostraLinhas(inclusao ? m_nota.linhas.tamanho() - 1 : d.linha);
}

void frmConsultaM1::Adicionar() {
    copiaCampos();
    const Recusas r = PodeAdicionarLinha(m_nota);
    if (!r.isEmpty()) {
        aplicaRecusa(r.first());
        return;
    }
    abreLinha(true);
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

void frmConsultaM1::Editar() {
    if (m_nota.linhas.tamanho() > 0 && linhaSelecionada() >= 0)
        abreLinha(false);
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

void frmConsultaM1::Remover() {
    const int i = linhaSelecionada();
    if (m_nota.linhas.tamanho() > 0 && i >= 0) {
        mostraLinhas(m_nota.linhas.remove(i));
        defineAlterado(true);
    }
    m_lvwReferencias->setFocus(Qt::OtherFocusReason);
}

} // namespace zub
