/*
 * Builds the bill-copy dialog, reads its source bill, checks the two typed dates and writes the
 * copy, then adds a selected item for the new bill to the open bill folder. Mostra clears both
 * dates and reads the source into m_origem before it runs the dialog modally, so copia and
 * atualizaPasta use m_origem without checking it. copia turns both date boxes into CampoData
 * values and checks them with CriticaDatasCopia against today's date. Only when nothing is refused
 * does it run CopiaConta inside Tenta. The first refusal is shown and the dialog stays open; a
 * folder update that throws Erro is only logged before the dialog accepts.
 */
#include "program/bills/forms/frmCopiaNota.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/frmMDI.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmCopiaNota::frmCopiaNota(int TR, const QString& chave, QWidget* pai)
    : QDialog(pai), m_tr(TR), m_chave(chave) {
    setObjectName(QStringLiteral("frmCopiaNota"));
    setWindowTitle(QStringLiteral("Copiar nota"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    // Both texts are held to the width of 62 'x' characters, so their word-wrapped lines keep the
    // dialog narrow. The fixed size constraint set at the end then sizes the dialog around them.
    const int largura = fontMetrics().horizontalAdvance(QString(62, QLatin1Char('x')));
    m_pergunta = new QLabel(this);
    m_pergunta->setObjectName(QStringLiteral("Label1"));
    m_pergunta->setWordWrap(true);
    m_pergunta->setFixedWidth(largura);
    raiz->addWidget(m_pergunta);
    auto* explica =
        new QLabel(QStringLiteral("Informe as datas inicial e final da nova nota. Os lançamentos da "
                                  "nova nota também terão suas datas alteradas a partir da nova Data "
                                  "Inicial:"),
                   this);
    explica->setObjectName(QStringLiteral("Label2"));
    explica->setWordWrap(true);
    explica->setFixedWidth(largura);
    raiz->addWidget(explica);
    auto* datas = new QHBoxLayout;
    // Builds a right-aligned caption and its date box and names both. It makes the caption the
    // box's buddy so the caption's mnemonic moves focus to the box, switches off the day of the
    // week, adds both to the row and returns the box.
    const auto data = [&](const char* nome, const char* rotulo, const char* nomeRotulo) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setObjectName(QString::fromLatin1(nomeRotulo));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* d = new datelva::ctlDatelva(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDiadaSemana(false);
        l->setBuddy(d);
        datas->addWidget(l);
        datas->addWidget(d);
        return d;
    };
    // A stretch on each end and a gap four 'M's wide between the pairs keep the two dates centred
    // in the row.
    datas->addStretch();
    m_inicio = data("txtDataInicio", "Data Inicial", "lblDataInicial");
    datas->addSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    m_fim = data("txtDataFinal", "Data Final", "lblDataFinal");
    datas->addStretch();
    raiz->addLayout(datas);
    auto* botoes = new QHBoxLayout;
    auto* copiar = new QPushButton(QStringLiteral("Copiar nota"), this);
    copiar->setObjectName(QStringLiteral("Command1"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Command2"));
    botoes->addStretch();
    botoes->addWidget(copiar);
    botoes->addStretch();
    botoes->addWidget(cancelar);
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(copiar, &QPushButton::clicked, this, &frmCopiaNota::copia);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // layout() is the raiz layout built on this dialog. SetFixedSize makes the dialog take that
    // layout's size hint and stops the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmCopiaNota::Mostra() {
    // Clearing first means a dialog shown again never keeps dates typed in an earlier run.
    m_inicio->Clear();
    m_fim->Clear();
    // Tenta runs the read under the routine name shown in the error window. A false result ends
    // Mostra before any other message or the dialog appears.
    if (!Tenta(QStringLiteral("Form_Activate"), [&] { m_origem = LeOrigemCopia(m_tr, m_chave); }))
        return false;
    // A read that succeeds but finds no bill leaves m_origem empty. The user is told, and the
    // dialog is not shown.
    if (!m_origem) {
        MsgBox(MensagemOrigemNaoLocalizada, Botoes::OK, Icone::Critico);
        return false;
    }
    m_pergunta->setText(PerguntaCopia(*m_origem));
    // Only copia calls accept, after CopiaConta ran without a refusal. Cancelar and closing the
    // window both return false.
    return exec() == QDialog::Accepted;
}

void frmCopiaNota::copia() {
    // The date being left resolves its text first.
    if (auto* b = qobject_cast<QWidget*>(sender()))
        b->setFocus(Qt::OtherFocusReason);
    // Handling pending events lets the focus change just made take effect before the date boxes
    // are read below.
    QCoreApplication::processEvents();
    const CampoData inicio{m_inicio->Text(), m_inicio->DataValida(), m_inicio->Datevalue()};
    const CampoData fim{m_fim->Text(), m_fim->DataValida(), m_fim->Datevalue()};
    // An empty list means both dates passed the check made against the clock's date for today.
    Recusas r = CriticaDatasCopia(inicio, fim, relogio().hoje());
    // Filled only by CopiaConta; it then carries the new bill's key and what the closing message
    // and the folder item show.
    ContaCopiada c;
    // A failure is told in the error window; the dialog stays open and nothing was written.
    if (r.isEmpty() && !Tenta(QStringLiteral("Command1_Click"),
                              [&] { r = CopiaConta(*m_origem, inicio.data, fim.data, c); }))
        return;
    // The refusals here come either from the date check or from CopiaConta itself. Only the first
    // is shown, with its own icon, and the dialog stays open for another try.
    if (!r.isEmpty()) {
        MsgBox(r.first().mensagem, Botoes::OK, r.first().icone);
        return;
    }
    try {
        atualizaPasta(c);
    } catch (const Erro& e) {
        // The copy is committed; the folder shows it when it is filled again.
        qWarning("Item da pasta não atualizado: %s", e.what());
    }
    MsgBox(MensagemContaCopiada(c), Botoes::OK, Icone::Informacao);
    accept();
}

void frmCopiaNota::atualizaPasta(const ContaCopiada& c) {
    // With no main window there is no folder to update, and the copy is kept.
    frmMDI* m = JanelaPrincipal();
    if (!m)
        return;
    // The folder is found by the bill table of this copy kind. A missing folder, or one not yet
    // initialized, is left alone.
    clsPasta* pasta = m->oKvInterface().Pastas().Item(TipoDaCopia(m_tr).tabelaConta);
    if (!pasta || !pasta->Inicializada())
        return;
    std::shared_ptr<clsItens> itens = pasta->Itens();
    // Items are numbered from 1. Every existing item is deselected so that the new item is the
    // only one selected.
    for (int i = 1; i <= itens->Count(); ++i)
        itens->Item(i).defineSelected(false);
    clsItem item = itens->Add();
    item.defineSelected(true);
    item.defineCategoria(QStringLiteral("AEnviar"));
    // The tag is 'p' followed by the year, the month and the number, each closed by Chr128(). For
    // example, year 2026, month 10 and number 321 give 'p2026', separator, '10', separator, '321',
    // separator.
    item.defineTag(QLatin1Char('p') + QString::number(c.chave.ano) + Chr128() + QString::number(c.chave.mes) +
                   Chr128() + QString::number(c.chave.numero) + Chr128());
    const QStringList colunas = ColunasContaCopiada(*m_origem, c);
    // Item columns start at 1, so list entry 0 fills column 1.
    for (int i = 0; i < colunas.size(); ++i)
        item.defineColText(i + 1, colunas.at(i));
}

} // namespace zub
