/*
 * Builds the consultation line dialog, along with the small widget helpers that other line dialogs
 * reuse (MolduraNota, MolduraNotaSequencia, SequenciaNota). The header's period and number come in
 * as text at construction, are shown in bordered labels each time preencheCampos runs, and the
 * period is passed to CriticaConsulta when the typed line is checked. The line number sits in a
 * read-only box. It is filled from iProxSeq for a new line or from the stored line's text, and
 * sequencia reads it back as an int.
 */
#include "program/notes/forms/frmConsultaM2.h"

#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;

namespace {
// Zero-pads to at least two digits: 5 gives "05", and 123 stays "123".
QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QLabel* Rotulo(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}
} // namespace

QLabel* MolduraNota(const QString& nome, QWidget* pai) {
    auto* l = Rotulo(nome, {}, pai);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The label is wide enough for "00/00000" plus 8 pixels.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 8);
    return l;
}

QLabel* MolduraNotaSequencia(QWidget* pai) {
    auto* l = MolduraNota(QStringLiteral("lblSeq"), pai);
    l->setAlignment(Qt::AlignCenter);
    // This replaces MolduraNota's wider minimum. With the maximum set equal to it, the label's
    // width is fixed at four digits plus 12 pixels.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    l->setMaximumWidth(l->minimumWidth());
    return l;
}

QLineEdit* SequenciaNota(QWidget* pai) {
    auto* s = new QLineEdit(pai);
    s->setObjectName(QStringLiteral("txtNrSeq"));
    s->setReadOnly(true);
    // NoFocus takes the box out of the Tab chain, so it can only be read.
    s->setFocusPolicy(Qt::NoFocus);
    s->setAlignment(Qt::AlignCenter);
    // Paints the box in the window colour so it does not look like a field that can be typed in.
    s->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    s->setFixedWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return s;
}

frmConsultaM2::frmConsultaM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno, const QString& numero)
    : DialogoLinhaNota(pai, linhas, TituloConsulta, QStringLiteral("Inclusão de Lançamento"),
                       QStringLiteral("Edição de Lançamento")),
      m_mesAno(mesAno), m_numero(numero) {
    setObjectName(QStringLiteral("frmConsultaM2"));

    auto* cabecalho = new QFormLayout;
    cabecalho->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_lblMesano = MolduraNota(QStringLiteral("lblMesano"), this);
    m_lblNumero = MolduraNota(QStringLiteral("lblNumero"), this);
    m_txtNrSeq = SequenciaNota(this);
    cabecalho->addRow(Rotulo(QStringLiteral("lblMesanoRotulo"), QStringLiteral("Mês/Ano:"), this),
                      m_lblMesano);
    cabecalho->addRow(Rotulo(QStringLiteral("lblNumeroRotulo"), QStringLiteral("Número da Nota:"), this),
                      m_lblNumero);
    cabecalho->addRow(Rotulo(QStringLiteral("lblNrSeq"), QStringLiteral("Sequência:"), this), m_txtNrSeq);

    ConstrutorCampos campos(CamposLinhaConsulta());
    campos.constroi(cabecalho, this);
    m_txtNome = qobject_cast<QLineEdit*>(campos.campo(Nome));
    m_txtMatricula = qobject_cast<QLineEdit*>(campos.campo(Matricula));
    m_txtDia = qobject_cast<QLineEdit*>(campos.campo(Dia));

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(cabecalho);
    corpo->addLayout(criaBotoes());
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes from the day straight to the base's save-and-new button.
    setTabOrder(m_txtDia, m_cmdSalvarNovo);
    defineNome(m_txtNome);
    acompanha({m_txtNome, m_txtMatricula, m_txtDia});
}

void frmConsultaM2::preencheCampos() {
    // The period and number are refreshed from the constructor's text on every fill, both for a
    // new line and for a stored one.
    m_lblMesano->setText(m_mesAno);
    m_lblNumero->setText(m_numero);
    if (bInclusao) {
        m_txtNrSeq->setText(DoisDigitos(iProxSeq));
        m_txtNome->clear();
        m_txtMatricula->clear();
        m_txtDia->clear();
    } else {
        const LinhaNota& l = m_linhas.linha(linha);
        const LinhaConsulta c = LinhaConsulta::De(l);
        m_txtNrSeq->setText(l.texto());
        m_txtNome->setText(c.nome);
        m_txtMatricula->setText(c.matricula);
        m_txtDia->setText(c.dia);
    }
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

LinhaConsulta frmConsultaM2::linhaDigitada() const {
    return {m_txtNome->text(), m_txtMatricula->text(), m_txtDia->text()};
}

Recusas frmConsultaM2::valida() {
    return CriticaConsulta(linhaDigitada(), m_mesAno);
}

int frmConsultaM2::sequencia() const {
    // toInt returns 0 for text that is not a number.
    return m_txtNrSeq->text().toInt();
}

void frmConsultaM2::preparaNova() {
    // Unlike the complementary-care dialog, every typed field is cleared here, since the next line
    // can belong to anyone.
    m_txtNome->clear();
    m_txtMatricula->clear();
    m_txtDia->clear();
    m_txtNrSeq->setText(DoisDigitos(iProxSeq));
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

} // namespace zub
