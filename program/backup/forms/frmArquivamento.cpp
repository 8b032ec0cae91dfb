/*
 * The archiving window, in which the user picks a period (proposed as the previous month) and
 * presses OK. OK checks both dates and archives the period through ArquivaPeriodo while the
 * hourglass shows. It then compacts the database, refreshes open folders, and shows the statistics
 * and any message about an interrupted archiving before closing. A refusal the user can fix is
 * shown in a plain box, and any other error goes through Tenta; both leave the window open.
 */
#include "program/backup/forms/frmArquivamento.h"

#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/forms/PecasFormularios.h"
#include "program/backup/forms/frmCopiaSeg4.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Reorganiza.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmArquivamento::frmArquivamento(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmArquivamento"));
    setWindowTitle(QStringLiteral("Arquivamento de Arquivos"));
    auto* l = new QVBoxLayout(this);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lf = new QVBoxLayout(frame1);
    auto* lblDescricao =
        new QLabel(QStringLiteral("Serão excluídas do banco de dados as notas do período informado "
                                  "abaixo que estejam marcadas como já transmitidas."),
                   frame1);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    QFont f = lblDescricao->font();
    f.setBold(true);
    lblDescricao->setFont(f);
    lblDescricao->setWordWrap(true);
    // Word wrap alone lets the label shrink, so a minimum of about 55 average characters fixes the
    // width the fixed-size dialog settles on.
    lblDescricao->setMinimumWidth(lblDescricao->fontMetrics().averageCharWidth() * 55);
    lf->addWidget(lblDescricao);
    l->addWidget(frame1);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    periodo->setObjectName(QStringLiteral("frmPeriodo"));
    auto* lp = new QHBoxLayout(periodo);
    ctlDataInicial = new ctlDatelva(periodo);
    ctlDataInicial->setObjectName(QStringLiteral("ctlDataInicial"));
    ctlDataFinal = new ctlDatelva(periodo);
    ctlDataFinal->setObjectName(QStringLiteral("ctlDataFinal"));
    auto* de = new QLabel(QStringLiteral("De"), periodo);
    auto* ate = new QLabel(QStringLiteral("Até"), periodo);
    de->setBuddy(ctlDataInicial);
    ate->setBuddy(ctlDataFinal);
    lp->addWidget(de);
    lp->addWidget(ctlDataInicial);
    lp->addSpacing(12);
    lp->addWidget(ate);
    lp->addWidget(ctlDataFinal);
    lp->addStretch();
    l->addWidget(periodo);

    // The period the window proposes: the previous month.
    const QDate hoje = relogio().hoje();
    // Day 1 of this month, moved back one month. The end is that day plus one month minus one day,
    // so a 30-day previous month gives days 1 to 30.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    ctlDataInicial->setDatevalue(inicio);
    ctlDataInicial->setDataValida(true);
    ctlDataFinal->setDatevalue(inicio.addMonths(1).addDays(-1));
    ctlDataFinal->setDataValida(true);

    cmdOK = Botao(this, "cmdOK", QStringLiteral("OK"), true);
    cmdCancelar = Botao(this, "cmdCancelar", QStringLiteral("Cancelar"));
    l->addLayout(LinhaBotoes(cmdOK, cmdCancelar));
    // SetFixedSize makes the dialog take its layout's size hint and keeps it from being resized.
    l->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(ctlDataInicial, ctlDataFinal);
    setTabOrder(ctlDataFinal, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);
    connect(cmdOK, &QPushButton::clicked, this, &frmArquivamento::OK);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmArquivamento::Mostra(QWidget* pai) {
    frmArquivamento f(pai);
    f.exec();
}

// After the window shows, focus goes to the start date with its whole text selected, so typing
// replaces it.
void frmArquivamento::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ctlDataInicial->setFocus();
    ctlDataInicial->setSelStart(0);
    ctlDataInicial->setSelLength(int(ctlDataInicial->Text().size()));
}

void frmArquivamento::OK() {
    // Focus moves to OK and pending events are processed first, so a date box has lost focus and
    // handled that before DataValida and Datevalue are read.
    cmdOK->setFocus();
    QCoreApplication::processEvents();
    const auto recusa = [](const QString& texto, ctlDatelva* caixa) {
        MsgBox(texto, Botoes::OK, Icone::Exclamacao, TituloArquivamento);
        caixa->setFocus();
    };
    if (!ctlDataInicial->DataValida())
        return recusa(QStringLiteral("Data inicial inválida."), ctlDataInicial);
    if (!ctlDataFinal->DataValida())
        return recusa(QStringLiteral("Data final inválida."), ctlDataFinal);
    const QDate inicio = ctlDataInicial->Datevalue(), fim = ctlDataFinal->Datevalue();
    // Equal dates pass, so a one-day period is accepted.
    if (inicio > fim)
        return recusa(QStringLiteral("Data final deve ser posterior ou igual à data inicial."),
                      ctlDataInicial);

    ResultadoArquivamento r;
    // A refusal the clerk can set right (a provider's folder or database missing) is no fault of
    // the program: told in a plain box, the window left open.
    QString recusaSimples;
    Ampulheta(true);
    // Tenta's handler hides the hourglass and returns false. RecusaArquivamento is caught inside
    // the work itself, so it leaves ok true and sets only recusaSimples.
    const bool ok = Tenta(
        QStringLiteral("cmdOK"),
        [&] {
            try {
                r = ArquivaPeriodo(inicio, fim, caminhoAplicacao);
            } catch (const RecusaArquivamento& e) {
                recusaSimples = e.descricao();
            }
        },
        [](const Erro&) {
            Ampulheta(false);
            return false;
        });
    // In either case nothing more runs: no compaction, no statistics, and the window stays open.
    if (!ok || !recusaSimples.isEmpty()) {
        Ampulheta(false);
        if (!recusaSimples.isEmpty())
            MsgBox(recusaSimples, Botoes::OK, Icone::Exclamacao, TituloArquivamento);
        return;
    }
    // The deletes are committed: the compaction's failure is told by it and changes nothing.
    ReorganizaBD(nullptr);
    AtualizaPastasAbertas();
    Ampulheta(false);
    MsgBox(TextoEstatistica(r.contadores), Botoes::OK, Icone::Informacao, TituloEstatisticaArquivamento);
    // What an interrupted archiving named: each file this one removed, and each it did not
    // remove (the user decides).
    const QString marcas = TextoArquivosDasMarcas(r.descartados, r.mantidos);
    // An empty text means nothing was left by an interrupted archiving, so no second box is shown.
    if (!marcas.isEmpty())
        MsgBox(marcas, Botoes::OK, Icone::Exclamacao, TituloArquivamento);
    // Only a completed archiving closes the window with accept.
    accept();
}

} // namespace zub
