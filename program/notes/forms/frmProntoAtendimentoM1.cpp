/*
 * Lays out the emergency-care header window on JanelaNota. The first page holds the period, the
 * number and the typed total, with a read-only material-and-medicine label below them; the second
 * page holds the list of lines. The note's values map carries both amounts under "ValorTotal" and
 * "ValorMatMed": mostraValores fills the widgets from it, and copiaCampos writes them back after
 * the base's copy. linhasMudaram recomputes the material-and-medicine amount from the note's
 * lines, and abreLinha passes frmProntoAtendimentoM2 the header exactly as it is shown.
 */
#include "program/notes/forms/frmProntoAtendimentoM1.h"

#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/frmProntoAtendimentoM2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;
using namespace campos_nota;

namespace {
// A function-local static table. The total accepts decimal keys, is right-aligned and holds at
// most 17 characters.
const TabelaCampos& Campos() {
    static const TabelaCampos t = {
        CampoMesAno(QStringLiteral("&Mês/Ano:")),
        CampoNumero(QStringLiteral("&Número:"), 5),
        {.nome = TotalNota,
         .legenda = QStringLiteral("&Valor Total da Nota:"),
         .largura = 17,
         .filtro = FiltroTecla::Decimal,
         .tamanhoMaximo = 17,
         .alinhaDireita = true},
    };
    return t;
}
} // namespace

frmProntoAtendimentoM1::frmProntoAtendimentoM1(QWidget* pai)
    : JanelaNota(TipoProntoAtendimento(), TituloProntoAtendimento, 24, 44, pai) {
    setObjectName(QStringLiteral("frmProntoAtendimentoM1"));

    auto* geral = new QWidget;
    auto* grade = new QGridLayout(geral);
    ConstrutorCampos campos(Campos());
    campos.constroi(grade, geral, 1);
    defineCabecalho(campos);
    m_txtTotalNota = qobject_cast<QLineEdit*>(campos.campo(TotalNota));
    auto* rotuloMatMed = new QLabel(QStringLiteral("Valor de Material e Medicamentos:"), geral);
    rotuloMatMed->setObjectName(QStringLiteral("lblRotuloMatMed"));
    m_lbltotalMatMed = new QLabel(geral);
    m_lbltotalMatMed->setObjectName(TotalMatMed);
    m_lbltotalMatMed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lbltotalMatMed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is given the total field's hinted width so the two amounts line up.
    m_lbltotalMatMed->setMinimumWidth(m_txtTotalNota->sizeHint().width());
    grade->addWidget(rotuloMatMed, 3, 0);
    grade->addWidget(m_lbltotalMatMed, 3, 1);
    // Row 4 and column 2 take the spare space, which keeps the fields at the top left of the page.
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(2, 1);

    m_abas = criaAbas(QStringLiteral("SSTab1"), geral,
                      {QStringLiteral("Dia"), QStringLiteral("Matricula"), QStringLiteral("Nome"),
                       QStringLiteral("Honorário"), QStringLiteral("Quant."),
                       QStringLiteral("Valor Mat. e Med."), QStringLiteral("CNPJ/CPF Prestador")});
    const QFontMetrics fm(m_lvwReferencias->font());
    // Column 2 fits thirteen zeros plus margin, column 3 twenty 'n' characters, and column 7 a
    // formatted CNPJ plus margin.
    m_lvwReferencias->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    m_lvwReferencias->setColumnWidth(3, fm.horizontalAdvance(QString(20, QLatin1Char('n'))));
    m_lvwReferencias->setColumnWidth(7, fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    concluiAbas(m_abas);

    defineCaixaValor(m_txtTotalNota, QStringLiteral("Valor total da nota inválido"), -1);
}

void frmProntoAtendimentoM1::Mostra(QWidget* pai, bool inclusao, qint64 lote) {
    MostraJanela<frmProntoAtendimentoM1>(pai, inclusao, lote);
}

void frmProntoAtendimentoM1::mostraValores() {
    // Every time the values are shown, the first page is the one displayed.
    m_abas->setCurrentIndex(0);
    m_txtTotalNota->setText(m_nota.valores.value(QStringLiteral("ValorTotal")));
    m_lbltotalMatMed->setText(m_nota.valores.value(QStringLiteral("ValorMatMed")));
}

void frmProntoAtendimentoM1::copiaCampos() {
    // The base copies its fields first, and then both amounts are stored as the widgets' text.
    JanelaNota::copiaCampos();
    m_nota.valores.insert(QStringLiteral("ValorTotal"), m_txtTotalNota->text());
    m_nota.valores.insert(QStringLiteral("ValorMatMed"), m_lbltotalMatMed->text());
}

void frmProntoAtendimentoM1::linhasMudaram() {
    // A total that changes is a change of the note; one that stays the same is not.
    const QString total = TotalMatMedProntoAtendimento(m_nota).texto();
    if (total != m_lbltotalMatMed->text()) {
        m_lbltotalMatMed->setText(total);
        defineAlterado(true);
    }
}

bool frmProntoAtendimentoM1::abreLinha(bool inclusao) {
    // The dialog gets the widgets' current text, so header edits not yet copied into m_nota still
    // reach it. The mask's displayText can include placeholder underscores.
    frmProntoAtendimentoM2 d(this, m_nota.linhas, m_mskMesAno->displayText(), m_txtNumero->text(),
                             m_txtTotalNota->text(), m_lbltotalMatMed->text());
    return executaLinha(d, inclusao);
}

} // namespace zub
