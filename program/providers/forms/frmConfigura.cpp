/*
 * Edits the parametrisation in a three-tab dialog: the general limits and report look, the
 * provider types, and the valid codes of each leaf of a code tree. carrega reads the settings and
 * every leaf's code list into m_p. The tab buttons and the child dialogs frmConfigPrestador and
 * frmConfigCodigo change only m_p. grava copies the general fields into m_p and stores everything
 * through GravaParametrizacao, so cancelling discards every change. If the settings can't be read,
 * the window closes.
 */
#include "program/providers/forms/frmConfigura.h"

#include "Dlls/MDIdll/controles/Barra.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/providers/forms/CamposPrestador.h"
#include "program/providers/forms/frmConfigCodigo.h"
#include "program/providers/forms/frmConfigPrestador.h"
#include "program/shell/forms/frmMDI.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

namespace {

// The entry of a line of the code list: its code's number (the lines keep their place when a
// code is edited, while the entry moves to the end).
int EntradaDaLinha(const ListaCodigos& l, const QListWidgetItem* linha) {
    // A missing line gives -1, the same as an unknown code.
    if (!linha)
        return -1;
    // A line keeps its code in its data; codes are compared by their value from Val, not as text.
    const qint64 n = static_cast<qint64>(Val(linha->data(Qt::UserRole).toString()));
    for (int i = 0; i < l.entradas.size(); ++i)
        if (static_cast<qint64>(Val(l.entradas[i].codigo)) == n)
            return i;
    return -1;
}

// The buttons are not auto-default, so Enter reaches the dialog's default button rather than
// whichever of these has the focus.
QPushButton* Botao(QWidget* dono, const char* nome, const char* legenda) {
    auto* b = new QPushButton(QString::fromUtf8(legenda), dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmConfigura::frmConfigura(QWidget* pai) : FormularioEdicao(pai) {
    setObjectName(QStringLiteral("frmConfigura"));
    setWindowTitle(QStringLiteral("Parametrização"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (pai)
        setWindowIcon(pai->windowIcon());
    auto* principal = new QVBoxLayout(this);
    ssTab = new QTabWidget(this);
    ssTab->setObjectName(QStringLiteral("ssTab"));
    principal->addWidget(ssTab);
    defineAbas(ssTab);

    // Tab "Geral".
    auto* geral = new QWidget;
    auto* lg = new QVBoxLayout(geral);
    // Builds a two-digit numeric field with an optional "anos" label and adds it as a form row;
    // all five general fields are built by it.
    auto numero = [&](QWidget* dono, QFormLayout* f, const char* nome, const char* rotulo, bool anos) {
        auto* c = new QLineEdit(dono);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(2);
        c->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        InstalaValidaTeclaNumerica(c, false);
        auto* linha = new QHBoxLayout;
        linha->addWidget(c);
        if (anos)
            linha->addWidget(new QLabel(QStringLiteral("anos"), dono));
        linha->addStretch();
        f->addRow(QString::fromUtf8(rotulo), linha);
        return c;
    };
    auto* validade = new QGroupBox(QStringLiteral("Validade Máxima do Período"), geral);
    auto* fv = new QFormLayout(validade);
    txtValidConsulta = numero(validade, fv, "txtValidConsulta", "Consulta Médica:", true);
    txtValidPronto = numero(validade, fv, "txtValidPronto", "Pronto Atendimento:", true);
    txtValidAtend = numero(validade, fv, "txtValidAtend", "Atendimento Complementar:", true);
    lg->addWidget(validade);
    auto* limites =
        new QGroupBox(QStringLiteral("Quantidade Máxima de Lançamentos de Honorários por Nota"), geral);
    auto* fl = new QFormLayout(limites);
    txtSeqHosp = numero(limites, fl, "txtSeqHosp", "Conta Hospitalar:", false);
    txtSeqAmbu = numero(limites, fl, "txtSeqAmbu", "Conta Ambulatorial:", false);
    lg->addWidget(limites);
    auto* aparencia = new QGroupBox(QStringLiteral("Aparência dos Relatórios"), geral);
    auto* la = new QVBoxLayout(aparencia);
    // The option index matches tipoRelat: 0 shows lines between the data, 1 shows data only.
    opTipoRelat[0] = new QRadioButton(QStringLiteral("Com linhas separando os dados"), aparencia);
    opTipoRelat[1] = new QRadioButton(QStringLiteral("Somente dados"), aparencia);
    for (int i = 0; i < 2; ++i) {
        opTipoRelat[i]->setObjectName(QStringLiteral("opTipoRelat%1").arg(i));
        la->addWidget(opTipoRelat[i]);
    }
    lg->addWidget(aparencia);
    lg->addStretch();
    ssTab->addTab(geral, QStringLiteral("Geral"));

    // Tab "Prestador".
    auto* prest = new QWidget;
    auto* lp = new QHBoxLayout(prest);
    lvwPrestador = new QTreeWidget(prest);
    lvwPrestador->setObjectName(QStringLiteral("lvwPrestador"));
    lvwPrestador->setRootIsDecorated(false);
    lvwPrestador->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    lvwPrestador->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvwPrestador->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
    lp->addWidget(lvwPrestador);
    auto* bp = new QVBoxLayout;
    auto* adicionar = Botao(prest, "cmdAdicionar", "&Adicionar");
    auto* editar = Botao(prest, "cmdEditar", "&Editar");
    auto* remover = Botao(prest, "cmdRemover", "&Remover");
    bp->addWidget(adicionar);
    bp->addWidget(editar);
    bp->addWidget(remover);
    bp->addStretch();
    lp->addLayout(bp);
    ssTab->addTab(prest, QStringLiteral("Prestador"));
    connect(adicionar, &QPushButton::clicked, this, &frmConfigura::cmdAdicionar_Click);
    connect(editar, &QPushButton::clicked, this, &frmConfigura::cmdEditar_Click);
    connect(remover, &QPushButton::clicked, this, &frmConfigura::cmdRemover_Click);
    // Double-clicking a type opens it for changing, as the Editar button does.
    connect(lvwPrestador, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEditar_Click(); });

    // Tab "Outros".
    auto* outros = new QWidget;
    auto* lo = new QVBoxLayout(outros);
    auto* lc = new QHBoxLayout;
    tvw = new QTreeWidget(outros);
    tvw->setObjectName(QStringLiteral("tvw"));
    tvw->setHeaderHidden(true);
    tvw->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Atendimento Complementar")) + 90);
    tvw->setMinimumHeight(fontMetrics().height() * 16);
    // Each node is hung under the item of its pai, found here by key, so in NosCodigos a parent
    // must come before its children.
    QHash<QString, QTreeWidgetItem*> nos;
    for (const NoCodigos& n : NosCodigos()) {
        QTreeWidgetItem* i =
            n.pai.isEmpty() ? new QTreeWidgetItem(tvw) : new QTreeWidgetItem(nos.value(n.pai));
        i->setText(0, n.legenda);
        // The node's key is kept in the item so that noSelecionado can find the node again.
        i->setData(0, Qt::UserRole, n.chave);
        nos.insert(n.chave, i);
    }
    tvw->expandAll();
    lc->addWidget(tvw);
    auto* quadro = new QGroupBox(QStringLiteral("Códigos Válidos"), outros);
    auto* lq = new QVBoxLayout(quadro);
    lblMensagem = new QLabel(quadro);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setMinimumHeight(fontMetrics().height() * 3);
    lq->addWidget(lblMensagem);
    auto* lb = new QHBoxLayout;
    lstCodigos = new QListWidget(quadro);
    lstCodigos->setObjectName(QStringLiteral("lstCodigos"));
    lstCodigos->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("00000000 - MMMMMMMMMMMMMMMMMMMM")));
    lb->addWidget(lstCodigos);
    auto* bc = new QVBoxLayout;
    m_add = Botao(quadro, "cmdAdd", "&Adicionar");
    m_ed = Botao(quadro, "cmdEd", "&Editar");
    m_del = Botao(quadro, "cmdDel", "&Remover");
    bc->addWidget(m_add);
    bc->addWidget(m_ed);
    bc->addWidget(m_del);
    bc->addStretch();
    lb->addLayout(bc);
    lq->addLayout(lb);
    lc->addWidget(quadro);
    lo->addLayout(lc);
    chkFazRecursoEletronico =
        new QCheckBox(QStringLiteral("Prestador utiliza Recurso Eletrônico de Notas"), outros);
    chkFazRecursoEletronico->setObjectName(QStringLiteral("chkFazRecursoEletronico"));
    lo->addWidget(chkFazRecursoEletronico);
    ssTab->addTab(outros, QStringLiteral("Outros"));
    // Moving through the tree refreshes the path label and the code list.
    connect(tvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) { tvw_NodeClick(i); });
    connect(m_add, &QPushButton::clicked, this, &frmConfigura::cmdAdd_Click);
    connect(m_ed, &QPushButton::clicked, this, &frmConfigura::cmdEd_Click);
    connect(m_del, &QPushButton::clicked, this, &frmConfigura::cmdDel_Click);
    connect(lstCodigos, &QListWidget::itemDoubleClicked, this, [this] { cmdEd_Click(); });
    // Each tab puts the focus on its first control. The third tab also selects the first node when
    // none is selected, and refreshes the list itself, since currentItemChanged fires only when
    // the item changes.
    connect(ssTab, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 0)
            txtValidConsulta->setFocus(Qt::OtherFocusReason);
        else if (aba == 1)
            lvwPrestador->setFocus(Qt::OtherFocusReason);
        else {
            if (!tvw->currentItem())
                tvw->setCurrentItem(tvw->topLevelItem(0));
            tvw_NodeClick(tvw->currentItem());
            tvw->setFocus(Qt::OtherFocusReason);
        }
    });

    const auto [ok, cancelar] = LinhaOkCancelar(this, principal);
    defineBotoes(ok, cancelar);
}

Recusas frmConfigura::carrega() {
    Parametrizacao p;
    // Tenta reports false when the reading failed; the code lists are read even then.
    const bool lido = Tenta(QStringLiteral("Form_Load"), [&] { p = CarregaParametrizacao(); });
    for (const NoCodigos& n : NosCodigos()) {
        if (!n.folha())
            continue;
        ListaCodigos l;
        // A list that fails to read goes into m_p empty.
        Tenta(QStringLiteral("CarregaCodigos"), [&] { l = CarregaCodigos(n); });
        p.listas.insert(n.chave, l);
    }
    m_p = p;
    txtValidConsulta->setText(QString::number(p.validConsulta));
    txtValidPronto->setText(QString::number(p.validPronto));
    txtValidAtend->setText(QString::number(p.validAtend));
    txtSeqHosp->setText(QString::number(p.seqHosp));
    txtSeqAmbu->setText(QString::number(p.seqAmbu));
    // Any tipoRelat other than 1 selects the first option.
    opTipoRelat[p.tipoRelat == 1 ? 1 : 0]->setChecked(true);
    chkFazRecursoEletronico->setChecked(p.fazRecurso);
    // Fills the type list and selects its first row.
    mostraTipos(0);
    if (!lido) {
        // Without the settings OK would overwrite them with zeros: the window closes.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return {};
    }
    ssTab->setCurrentIndex(0);
    txtValidConsulta->setFocus(Qt::OtherFocusReason);
    // Clears the hourglass that Mostra turned on, so it isn't showing behind the message box.
    Ampulheta(false);
    MsgBox(QStringLiteral("A alteração destes dados depende da aprovação do ZUB."), Botoes::OK,
           Icone::Informacao);
    return {};
}

Recusas frmConfigura::grava() {
    // The general fields reach m_p only now; the types and the code lists are already there from
    // the child dialogs.
    m_p.validConsulta = NumeroCaixa(txtValidConsulta->text());
    m_p.validPronto = NumeroCaixa(txtValidPronto->text());
    m_p.validAtend = NumeroCaixa(txtValidAtend->text());
    m_p.seqHosp = NumeroCaixa(txtSeqHosp->text());
    m_p.seqAmbu = NumeroCaixa(txtSeqAmbu->text());
    m_p.tipoRelat = opTipoRelat[1]->isChecked() ? 1 : 0;
    m_p.fazRecurso = chkFazRecursoEletronico->isChecked();
    Ampulheta(true);
    std::optional<Recusa> r;
    // The hourglass is cleared whether the save returns or throws; an exception goes on to the
    // caller.
    try {
        r = GravaParametrizacao(m_p, &frmConfigura::MostraRecurso);
    } catch (...) {
        Ampulheta(false);
        throw;
    }
    Ampulheta(false);
    // A refusal from the save becomes the dialog's refusal.
    if (r)
        return {*r};
    return {};
}

// Shows or hides the Reanalise tool in the mnuFerramentas band and lays the bar out again;
// GravaParametrizacao receives it as a callback. Nothing happens without a main window or an
// active bar.
void frmConfigura::MostraRecurso(bool visivel) {
    frmMDI* mdi = JanelaPrincipal();
    if (!mdi || !mdi->ActiveBar())
        return;
    mdi->ActiveBar()
        ->banda(QStringLiteral("mnuFerramentas"))
        ->ferramenta(QStringLiteral("Reanalise"))
        ->defineVisivel(visivel);
    mdi->ActiveBar()->recalculaLayout();
}

void frmConfigura::mostraTipos(int selecionado) {
    // Rebuilds the rows from m_p.tipos, so a row number equals the list index. A row out of range
    // selects nothing, e.g. -1 once the last type is gone.
    lvwPrestador->clear();
    for (const TipoPrestadorItem& t : m_p.tipos)
        new QTreeWidgetItem(lvwPrestador, {t.codigo, t.descricao});
    if (selecionado >= 0 && selecionado < lvwPrestador->topLevelItemCount())
        lvwPrestador->setCurrentItem(lvwPrestador->topLevelItem(selecionado));
}

void frmConfigura::cmdAdicionar_Click() {
    // The dialog adds the type to m_p itself; on OK the view is rebuilt with the new row selected.
    frmConfigPrestador d(this, m_p, true, -1);
    if (d.exec() == QDialog::Accepted)
        mostraTipos(d.indice());
    lvwPrestador->setFocus(Qt::OtherFocusReason);
}

void frmConfigura::cmdEditar_Click() {
    // With no selection the index is -1 and nothing opens.
    const int i = lvwPrestador->indexOfTopLevelItem(lvwPrestador->currentItem());
    if (i >= 0) {
        frmConfigPrestador d(this, m_p, false, i);
        if (d.exec() == QDialog::Accepted)
            mostraTipos(i);
    }
    lvwPrestador->setFocus(Qt::OtherFocusReason);
}

void frmConfigura::cmdRemover_Click() {
    const int i = lvwPrestador->indexOfTopLevelItem(lvwPrestador->currentItem());
    lvwPrestador->setFocus(Qt::OtherFocusReason);
    if (i < 0)
        return;
    // Types marked 'I' skip the TipoEmUso test. Any other type is tested first, and a test that
    // failed cancels the removal.
    if (m_p.tipos.at(i).marca != QLatin1Char('I')) {
        bool emUso = true;
        if (!Tenta(QStringLiteral("cmdremover"), [&] { emUso = TipoEmUso(m_p.tipos.at(i).codigo); }))
            return;
        if (emUso) {
            MsgBox(QStringLiteral(
                       "Este tipo de prestador não pode ser removido, pois já esta sendo utilizado no "
                       "sistema."),
                   Botoes::OK, Icone::Exclamacao);
            return;
        }
    }
    if (MsgBox(QStringLiteral("Você tem certeza que quer excluir este tipo de prestador?"), Botoes::SimNao,
               Icone::Pergunta) != Resposta::Sim)
        return;
    RemoveTipo(m_p, i);
    // Selects the row that took the removed one's place, or the new last row. E.g. removing row 2
    // of 3 gives min(2, 1) = 1; removing the only type gives -1 and nothing is selected.
    mostraTipos(std::min(i, static_cast<int>(m_p.tipos.size()) - 1));
}

// Only a leaf node has a code list; an inner node or no selection gives null.
const NoCodigos* frmConfigura::noSelecionado() const {
    QTreeWidgetItem* i = tvw->currentItem();
    const NoCodigos* n = i ? NoPorChave(i->data(0, Qt::UserRole).toString()) : nullptr;
    return n && n->folha() ? n : nullptr;
}

void frmConfigura::tvw_NodeClick(QTreeWidgetItem* no) {
    if (!no)
        return;
    QStringList caminho;
    for (QTreeWidgetItem* i = no; i; i = i->parent())
        caminho.prepend(i->text(0));
    // The path from the root, up to three levels deep, is shown one level per line, with a longer
    // arrow at each level.
    static const char* const setas[] = {"-> ", "---> ", "-----> "};
    QStringList linhas;
    for (int k = 0; k < caminho.size() && k < 3; ++k)
        linhas << QString::fromLatin1(setas[k]) + caminho[k];
    lblMensagem->setText(linhas.join(QLatin1Char('\n')));
    // Selecting an inner node disables the list and its buttons.
    const bool folha = noSelecionado() != nullptr;
    lstCodigos->setEnabled(folha);
    m_add->setEnabled(folha);
    m_ed->setEnabled(folha);
    m_del->setEnabled(folha);
    // mostraCodigos clears the list and, on a leaf, selects the first line.
    mostraCodigos(0);
}

void frmConfigura::mostraCodigos(int linha) {
    lstCodigos->clear();
    const NoCodigos* n = noSelecionado();
    if (!n)
        return;
    // value() returns an empty list for a key that isn't there, without inserting it.
    for (const EntradaCodigo& e : m_p.listas.value(n->chave).entradas) {
        auto* item = new QListWidgetItem(LinhaCodigo(e), lstCodigos);
        item->setData(Qt::UserRole, e.codigo);
    }
    if (linha >= 0 && linha < lstCodigos->count())
        lstCodigos->setCurrentRow(linha);
}

void frmConfigura::cmdAdd_Click() {
    const NoCodigos* n = noSelecionado();
    if (!n)
        return;
    // operator[] gives the node's list by reference, so the dialog checks against it and the new
    // entry is added to it.
    ListaCodigos& l = m_p.listas[n->chave];
    frmConfigCodigo d(this, *n, l, true);
    if (d.exec() == QDialog::Accepted) {
        // The new entry goes last in both m_p and the view.
        l.entradas << d.entrada();
        auto* item = new QListWidgetItem(LinhaCodigo(d.entrada()), lstCodigos);
        item->setData(Qt::UserRole, d.entrada().codigo);
        lstCodigos->setCurrentItem(item);
    }
    lstCodigos->setFocus(Qt::OtherFocusReason);
}

void frmConfigura::cmdEd_Click() {
    const NoCodigos* n = noSelecionado();
    // Finds the entry by the line's code rather than by its row, because the two orders differ
    // after an edit.
    const int i = n ? EntradaDaLinha(m_p.listas[n->chave], lstCodigos->currentItem()) : -1;
    if (n && i >= 0) {
        ListaCodigos& l = m_p.listas[n->chave];
        frmConfigCodigo d(this, *n, l, false, l.entradas.at(i));
        if (d.exec() == QDialog::Accepted) {
            // The line stays in place now; the edited code comes last the next time.
            lstCodigos->currentItem()->setText(LinhaCodigo(d.entrada()));
            l.entradas.removeAt(i);
            l.entradas << d.entrada();
        }
    }
    lstCodigos->setFocus(Qt::OtherFocusReason);
}

void frmConfigura::cmdDel_Click() {
    const NoCodigos* n = noSelecionado();
    const int linha = lstCodigos->currentRow();
    lstCodigos->setFocus(Qt::OtherFocusReason);
    // Nothing happens without a leaf or a selected line.
    if (!n || linha < 0)
        return;
    ListaCodigos& l = m_p.listas[n->chave];
    const int i = EntradaDaLinha(l, lstCodigos->currentItem());
    if (i < 0)
        return;
    bool emUso = true;
    // A test that failed refuses the removal.
    if (!Tenta(QStringLiteral("TestaUtiliza"), [&] { emUso = CodigoEmUso(*n, l.entradas.at(i).codigo); }))
        return;
    if (emUso) {
        MsgBox(QStringLiteral("Este código não pode ser removido, pois já esta sendo utilizado no sistema."),
               Botoes::OK, Icone::Exclamacao);
        return;
    }
    if (MsgBox(QStringLiteral("Você tem certeza que quer excluir este código?"), Botoes::SimNao,
               Icone::Pergunta) != Resposta::Sim)
        return;
    // Removes the found entry from m_p, and the line from the view by its row; the two positions
    // can differ after an edit.
    l.entradas.removeAt(i);
    delete lstCodigos->takeItem(linha);
    // Selects the line that took its place, or the new last line; an empty list gives -1, so
    // nothing is selected.
    lstCodigos->setCurrentRow(std::min(linha, lstCodigos->count() - 1));
}

void frmConfigura::Mostra(QWidget* pai) {
    // The hourglass shows while the dialog is built and loaded; carrega clears it before its
    // message, and it is cleared again once the dialog closes.
    Ampulheta(true);
    frmConfigura f(pai);
    f.exec();
    Ampulheta(false);
}

} // namespace zub
