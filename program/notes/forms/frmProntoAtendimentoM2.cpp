/*
 * Edits one line of an emergency-care note within the DialogoLinhaNota protocol. The constructor
 * builds a read-only header frame from the four strings it is given, and builds the line boxes
 * from the CamposLinha table. The base class then drives the overrides: preencheCampos fills the
 * boxes for a new or existing line, and valida and colunasDigitadas turn the boxes into a
 * LinhaProntoAtendimento. preparaNova resets the boxes for the next line, and linhaGravada
 * refreshes the frame's material-and-medicine total. codigoMudou opens or closes the value box
 * from the care code, and the focus-out filter rewrites the value and the CNPJ/CPF in their
 * display form.
 */
#include "program/notes/forms/frmProntoAtendimentoM2.h"

#include "plataforma/Texto.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/frmConsultaM2.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;
using namespace campos_nota;

namespace {
// The table is built once, on the first call, and shared by every dialog. Its names are the keys
// the constructor passes to campos.campo, so each entry must build a QLineEdit. ValorMatMed is the
// one entry without a tamanhoMaximo.
const TabelaCampos& CamposLinha() {
    static const TabelaCampos t = {
        {.nome = Nome, .legenda = QStringLiteral("Nome:"), .largura = 45, .tamanhoMaximo = 45},
        {.nome = Matricula,
         .legenda = QStringLiteral("Matrícula:"),
         .largura = 13,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 13,
         .alinhaDireita = true},
        {.nome = Dia,
         .legenda = QStringLiteral("Dia:"),
         .largura = 3,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 3,
         .alinhaDireita = true},
        {.nome = CodigoAtend,
         .legenda = QStringLiteral("Código de Atendimento:"),
         .largura = 8,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 8,
         .alinhaDireita = true},
        {.nome = Quantidade,
         .legenda = QStringLiteral("Quantidade:"),
         .largura = 5,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 5,
         .alinhaDireita = true},
        {.nome = ValorMatMed,
         .legenda = QStringLiteral("Valor de Material e Medicamentos:"),
         .largura = 17,
         .filtro = FiltroTecla::Decimal,
         .alinhaDireita = true},
        {.nome = CGC,
         .legenda = QStringLiteral("CNPJ/CPF:"),
         .largura = 18,
         .tamanhoMaximo = 18,
         .alinhaDireita = true},
    };
    return t;
}

// The width fits one digit more than `caracteres`, plus 12 pixels: for 7 it is the advance of
// eight zeros in the box's font, plus 12.
QLineEdit* CaixaMoldura(const QString& nome, int caracteres, QWidget* pai) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setReadOnly(true);
    c->setAlignment(Qt::AlignRight);
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QString(caracteres + 1, QLatin1Char('0'))) + 12);
    return c;
}
} // namespace

frmProntoAtendimentoM2::frmProntoAtendimentoM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno,
                                               const QString& numero, const QString& total,
                                               const QString& totalMatMed)
    : DialogoLinhaNota(pai, linhas, TituloProntoAtendimento, QStringLiteral("Inclusão de Lançamentos"),
                       // The header names an edited line in the singular.
                       QStringLiteral("Edição de Lançamento")),
      m_mesAno(mesAno), m_numero(numero), m_total(total), m_totalMatMed(totalMatMed) {
    setObjectName(QStringLiteral("frmProntoAtendimentoM2"));

    // The note's header, shown only.
    auto* moldura = new QGroupBox(this);
    moldura->setObjectName(QStringLiteral("fraCabecalho"));
    auto* cab = new QGridLayout(moldura);
    m_fraMesAno = CaixaMoldura(MesAno, 7, moldura);
    // The mask shows the period as two digits, a slash and four digits, with "_" in any position
    // not filled.
    m_fraMesAno->setInputMask(QStringLiteral("99/9999;_"));
    m_fraNumero = CaixaMoldura(Numero, 5, moldura);
    m_fraTotalNota = CaixaMoldura(TotalNota, 17, moldura);
    m_lbltotalMatMed = MolduraNota(TotalMatMed, moldura);
    m_lbltotalMatMed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // setFixedWidth has already resized the total box, so width() reads that fixed width here and
    // the label gets at least as much room.
    m_lbltotalMatMed->setMinimumWidth(m_fraTotalNota->width());
    const auto rotulo = [moldura](const char* texto) {
        return new QLabel(QString::fromUtf8(texto), moldura);
    };
    cab->addWidget(rotulo("Mês/Ano"), 0, 0);
    cab->addWidget(m_fraMesAno, 1, 0);
    cab->addWidget(rotulo("Número"), 0, 1);
    cab->addWidget(m_fraNumero, 1, 1);
    cab->addWidget(rotulo("Valor Total da Nota"), 0, 2);
    cab->addWidget(m_fraTotalNota, 1, 2);
    cab->addWidget(rotulo("Valor de Material e Medicamentos"), 0, 3);
    cab->addWidget(m_lbltotalMatMed, 1, 3);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_txtNrSeq = SequenciaNota(this);
    form->addRow(new QLabel(QStringLiteral("Sequência:"), this), m_txtNrSeq);
    ConstrutorCampos campos(CamposLinha());
    campos.constroi(form, this);
    // The members below are used without a null check, so every name asked for must have been
    // built as a QLineEdit.
    const auto caixa = [&](const QString& n) { return qobject_cast<QLineEdit*>(campos.campo(n)); };
    m_txtNome = caixa(Nome);
    m_txtMatricula = caixa(Matricula);
    m_txtDia = caixa(Dia);
    m_txtCodigoAtend = caixa(CodigoAtend);
    m_txtQuantidade = caixa(Quantidade);
    m_txtValorMatMed = caixa(ValorMatMed);
    m_txtCGC = caixa(CGC);
    // Starts disabled; preencheCampos calls codigoMudou to set the real state once a code is
    // shown.
    m_txtValorMatMed->setEnabled(false);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(moldura);
    corpo->addLayout(form);
    corpo->addLayout(criaBotoes());
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    // m_cmdSalvarNovo exists only after criaBotoes has run, so this must follow it; Tab from the
    // CNPJ/CPF box goes straight to that button.
    setTabOrder(m_txtCGC, m_cmdSalvarNovo);
    defineNome(m_txtNome);
    acompanha(
        {m_txtNome, m_txtMatricula, m_txtDia, m_txtCodigoAtend, m_txtQuantidade, m_txtValorMatMed, m_txtCGC});
    // Every change to the code, whether typed or set by preencheCampos or preparaNova, re-decides
    // whether the value box is open.
    connect(m_txtCodigoAtend, &QLineEdit::textChanged, this, &frmProntoAtendimentoM2::codigoMudou);
}

// Disabling the box keeps its text; colunasDigitadas is what drops a value typed under a code that
// does not take one.
void frmProntoAtendimentoM2::codigoMudou() {
    // The list is read again at every change: the value is open only for its codes.
    m_txtValorMatMed->setEnabled(CodigoMatMed(55, m_txtCodigoAtend->text()));
}

void frmProntoAtendimentoM2::preencheCampos() {
    m_fraMesAno->setText(m_mesAno);
    m_fraNumero->setText(m_numero);
    m_fraTotalNota->setText(m_total);
    m_lbltotalMatMed->setText(m_totalMatMed);
    if (bInclusao) {
        for (QLineEdit* c : {m_txtNome, m_txtDia, m_txtCGC, m_txtMatricula, m_txtQuantidade, m_txtCodigoAtend,
                             m_txtValorMatMed})
            c->clear();
        // The number is padded with zeros to at least two digits: 3 shows as "03", 123 as "123".
        m_txtNrSeq->setText(QStringLiteral("%1").arg(iProxSeq, 2, 10, QLatin1Char('0')));
    } else {
        // An edited line is read back from the list at index `linha`. Its sequence comes from the
        // line's text; the other boxes come from the parsed columns.
        const LinhaNota& l = m_linhas.linha(linha);
        const LinhaProntoAtendimento p = LinhaProntoAtendimento::De(l);
        m_txtNrSeq->setText(l.texto());
        m_txtNome->setText(p.nome);
        m_txtMatricula->setText(p.matricula);
        m_txtDia->setText(p.dia);
        m_txtCodigoAtend->setText(p.codigo);
        m_txtValorMatMed->setText(p.valorMatMed);
        m_txtQuantidade->setText(p.quantidade);
        m_txtCGC->setText(p.cgc);
    }
    // Called directly because textChanged fires only when the text changes, and clearing an
    // already empty code box in an inclusion emits nothing.
    codigoMudou();
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

// The braces must follow LinhaProntoAtendimento's member order: name, beneficiary number, day,
// code, quantity, value, CNPJ/CPF.
LinhaProntoAtendimento frmProntoAtendimentoM2::linhaDigitada() const {
    return {m_txtNome->text(),       m_txtMatricula->text(),   m_txtDia->text(), m_txtCodigoAtend->text(),
            m_txtQuantidade->text(), m_txtValorMatMed->text(), m_txtCGC->text()};
}

// The check sees the boxes as they stand, including any text left in a disabled value box.
Recusas frmProntoAtendimentoM2::valida() {
    return CriticaProntoAtendimento(linhaDigitada());
}

// The value box is cleared on screen too, so what the user sees matches the columns returned;
// colunas gets the same flag.
QStringList frmProntoAtendimentoM2::colunasDigitadas() {
    const bool matMed = CodigoMatMed(55, m_txtCodigoAtend->text());
    // A value typed for a code that does not take one is dropped.
    if (!matMed)
        m_txtValorMatMed->clear();
    return linhaDigitada().colunas(matMed);
}

int frmProntoAtendimentoM2::sequencia() const {
    return static_cast<int>(Val(m_txtNrSeq->text()));
}

// The sum is taken over the whole of m_linhas rather than added to the shown total, so an edited
// line is counted once.
void frmProntoAtendimentoM2::linhaGravada() {
    // The frame's total follows the lines saved while the dialog is open.
    m_lbltotalMatMed->setText(SomaColuna(m_linhas, coluna55::ValorMatMed).texto());
}

// Name, beneficiary number and day stay filled for another line of the same patient. Clearing a
// non-empty code fires codigoMudou, which closes the value box again.
void frmProntoAtendimentoM2::preparaNova() {
    m_txtNrSeq->setText(QStringLiteral("%1").arg(iProxSeq, 2, 10, QLatin1Char('0')));
    for (QLineEdit* c : {m_txtCodigoAtend, m_txtQuantidade, m_txtCGC, m_txtValorMatMed})
        c->clear();
    m_txtCodigoAtend->setFocus(Qt::OtherFocusReason);
}

bool frmProntoAtendimentoM2::eventFilter(QObject* o, QEvent* e) {
    // Nothing is rewritten before the form's first filling is done.
    if (e->type() == QEvent::FocusOut && carregado()) {
        if (o == m_txtValorMatMed) {
            // A value that Centavos::Le cannot read is left as typed. A value it reads is written
            // back only when its text differs.
            if (const auto v = Centavos::Le(m_txtValorMatMed->text());
                v && v->texto() != m_txtValorMatMed->text())
                m_txtValorMatMed->setText(v->texto());
        } else if (o == m_txtCGC) {
            // The same rule applies to the CNPJ/CPF: the box is written only when FormataCPFCGC
            // returns a different text.
            const QString f = FormataCPFCGC(m_txtCGC->text());
            if (f != m_txtCGC->text())
                m_txtCGC->setText(f);
        }
    }
    // Focus-out events still reach the base filter after the reformatting.
    return DialogoLinhaNota::eventFilter(o, e);
}

} // namespace zub
