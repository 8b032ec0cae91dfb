/*
 * Defines two dialogs. frmManPrestadores edits one row of the local provider list through a
 * CamposPrestador block that checks codes with CodigoNaListaLocal. frmListaPrestadores lists the
 * rows from LeListaLocal in a two-column tree, with name and code. It opens frmManPrestadores to
 * add a row or edit the current one, and removes rows after a Yes/No question. After each add or
 * edit dialog closes, the list is refilled; if that dialog saved, assumePrestador tells the user
 * and updates the main window.
 */
#include "program/providers/forms/frmListaPrestadores.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/ListaLocal.h"
#include "program/providers/forms/CamposPrestador.h"
#include "program/shell/forms/frmMDI.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

frmManPrestadores::frmManPrestadores(const QString& numero, QWidget* pai)
    : FormularioEdicao(pai), m_numero(numero) {
    setObjectName(QStringLiteral("frmManPrestadores"));
    setWindowTitle(numero.isEmpty() ? QStringLiteral("Inclusão de Prestador")
                                    : QStringLiteral("Alteração de Prestador"));
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    principal->addLayout(grade);
    // The block checks typed codes against the local list through this callback.
    m_campos = new CamposPrestador(this, grade, [](const QString& n) { return CodigoNaListaLocal(n); });
    // Every field of the block is tracked for changes.
    for (QWidget* w : m_campos->todos())
        acompanhaAlteracoes(w);
    auto* botoes = new QHBoxLayout;
    const auto [ok, cancelar] = BotoesConfirmacao(this, botoes, QStringLiteral("OK"), "cmdOK",
                                                  QStringLiteral("Cancelar"), "cmdCancelar");
    principal->addSpacing(8);
    principal->addLayout(botoes);
    defineBotoes(ok, cancelar);
    // Tab runs from the last field to OK and then to Cancelar.
    setTabOrder(m_campos->txtCidade, ok);
    setTabOrder(ok, cancelar);
}

Recusas frmManPrestadores::carrega() {
    m_campos->defineTipos(LeTiposPrestador());
    // The code box can be edited only for a new row, so an existing row keeps its code.
    m_campos->txtNumero->setEnabled(m_numero.isEmpty());
    if (!m_numero.isEmpty())
        m_campos->preenche(LeFichaLocal(m_numero));
    // The zero-delay timer selects the name only once control returns to the event loop, after
    // carrega has returned.
    QTimer::singleShot(0, this, [this] { m_campos->selecionaNome(); });
    return {};
}

Recusas frmManPrestadores::valida() {
    m_campos->normaliza();
    // A stored entry's code box is locked: its code is not checked again.
    return ValidaFichaPrestador(m_campos->ficha(), m_campos->tipos(), m_numero.isEmpty());
}

Recusas frmManPrestadores::grava() {
    GravaFichaLocal(m_campos->ficha(), m_numero);
    // The flag is set only after GravaFichaLocal returns, so a save that throws leaves gravou()
    // false.
    m_gravou = true;
    return {};
}

frmListaPrestadores::frmListaPrestadores(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmListaPrestadores"));
    setWindowTitle(QStringLiteral("Prestadores"));
    auto* principal = new QHBoxLayout(this);
    auto* moldura = new QGroupBox(QStringLiteral(" Prestadores "), this);
    auto* dentro = new QVBoxLayout(moldura);
    lvwPrestadores = new QTreeWidget(moldura);
    lvwPrestadores->setObjectName(QStringLiteral("lvwPrestadores"));
    lvwPrestadores->setRootIsDecorated(false);
    // Column 1 holds the code: edita opens that row with it and remove deletes by it.
    lvwPrestadores->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("CRM/Código")});
    const int letra = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    lvwPrestadores->setColumnWidth(0, letra * 28);
    lvwPrestadores->setMinimumSize(letra * 40, letra * 18);
    dentro->addWidget(lvwPrestadores);
    principal->addWidget(moldura);
    auto* botoes = new QVBoxLayout;
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    auto* adicionar = botao("cmdAdicionar", QStringLiteral("&Adicionar..."));
    auto* editar = botao("cmdEditar", QStringLiteral("&Editar..."));
    auto* remover = botao("cmdRemover", QStringLiteral("&Remover"));
    botoes->addStretch();
    auto* fechar = botao("cmdFechar", QStringLiteral("Fechar"));
    principal->addLayout(botoes);
    connect(adicionar, &QPushButton::clicked, this, &frmListaPrestadores::adiciona);
    connect(editar, &QPushButton::clicked, this, &frmListaPrestadores::edita);
    // A double-click works like "Editar": edita ignores the clicked item and uses the current one.
    connect(lvwPrestadores, &QTreeWidget::itemDoubleClicked, this, &frmListaPrestadores::edita);
    connect(remover, &QPushButton::clicked, this, &frmListaPrestadores::remove);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmListaPrestadores::MontaPrestadores() {
    // The tree is emptied first; if reading fails, Tenta reports it and the list keeps only the
    // rows added before the failure.
    lvwPrestadores->clear();
    Tenta(QStringLiteral("MontaPrestadores"), [&] {
        for (const ItemListaLocal& i : LeListaLocal()) {
            auto* item = new QTreeWidgetItem(lvwPrestadores, {i.nome, i.numero});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
    // clear leaves no current item, so after a refill the first row becomes current whenever the
    // list has any rows.
    if (lvwPrestadores->topLevelItemCount() > 0 && !lvwPrestadores->currentItem())
        lvwPrestadores->setCurrentItem(lvwPrestadores->topLevelItem(0));
}

void frmListaPrestadores::adiciona() {
    // An empty code opens the dialog in inclusion mode.
    frmManPrestadores d(QString(), this);
    d.exec();
    // The list is refilled even after a cancellation; the provider is assumed only when something
    // was saved.
    MontaPrestadores();
    if (d.gravou())
        assumePrestador();
}

void frmListaPrestadores::edita() {
    QTreeWidgetItem* item = lvwPrestadores->currentItem();
    if (!item)
        return;
    frmManPrestadores d(item->text(1), this);
    d.exec();
    MontaPrestadores();
    if (d.gravou())
        assumePrestador();
}

void frmListaPrestadores::assumePrestador() {
    // The message takes its name and code from the current-provider globals, which after a save
    // belong to the saved provider.
    MsgBox(
        QStringLiteral("O prestador <") + sNomePrestador + QStringLiteral("> (código ") +
            QString::number(lNumeroPrestador) +
            QStringLiteral(") foi salvo e passou a ser o prestador em uso: até que o ZubWin seja aberto de "
                           "novo, o título, as pastas e os arquivos gerados são os desse prestador."),
        Botoes::OK, Icone::Informacao, QStringLiteral("Lista de Prestadores"));
    // Without a main window, only the message is shown.
    if (frmMDI* mdi = JanelaPrincipal()) {
        mdi->defineTitulo(sNomePrestador);
        AcessoPastasPrestadorAtual();
        mdi->AtualizaPastas();
    }
}

void frmListaPrestadores::remove() {
    QTreeWidgetItem* item = lvwPrestadores->currentItem();
    if (!item)
        return;
    Mensagem m;
    m.texto = PerguntaExclusaoListaLocal(item->text(0), item->text(1));
    m.titulo = QStringLiteral("ZubWin");
    m.botoes = Botoes::SimNao;
    m.icone = Icone::Pergunta;
    m.botaoPadrao = 1;
    if (dialogos().mensagem(m) != Resposta::Sim)
        return;
    // The code is copied before the removal; the refill that follows deletes the tree items.
    const QString numero = item->text(1);
    // The list is refilled only when the removal succeeded.
    if (Tenta(QStringLiteral("cmdRemover_Click"), [&] { ExcluiDaListaLocal(numero); }))
        MontaPrestadores();
}

void frmListaPrestadores::Mostra(QWidget* pai) {
    frmListaPrestadores f(pai);
    // The list is filled before the dialog opens, and the hourglass is turned off before the modal
    // loop starts.
    f.MontaPrestadores();
    Ampulheta(false);
    f.exec();
}

} // namespace zub
