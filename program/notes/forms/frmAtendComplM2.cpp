/*
 * Runs the line dialog of a complementary-care note. Two field tables are laid out by
 * ConstrutorCampos, with an editable requester-type combo placed between them, and a read-only PDF
 * field is filled by the picker frmAtendComplM3. The overrides serve the DialogoLinhaNota base:
 * preencheCampos loads a new or a stored line, valida and colunasDigitadas check the typed fields
 * and turn them into the list's columns, and preparaNova readies the dialog for another line.
 * valida and colunasDigitadas read the widgets through linhaDigitada and pass the PDF folder given
 * to the constructor. Editing the name or the number clears the file field, so any code that fills
 * the fields must set the file last.
 */
#include "program/notes/forms/frmAtendComplM2.h"

#include "plataforma/Texto.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/JanelaNota.h"
#include "program/notes/forms/frmAtendComplM3.h"
#include "program/notes/forms/frmConsultaM2.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;
using namespace campos_nota;

namespace {
// Gives a right-aligned, digits-only field whose display width and maximum length are both the
// given size: Dia gets 2 and CodigoAtend gets 8.
Campo Digitos(const QString& nome, const QString& legenda, int tamanho) {
    return {.nome = nome,
            .legenda = legenda,
            .largura = tamanho,
            .filtro = FiltroTecla::Digitos,
            .tamanhoMaximo = tamanho,
            .alinhaDireita = true};
}

// A function-local static, built on the first call and reused afterwards. The rows are split into
// two tables so the combo's row can sit between Matrícula and CRM/CRO in the same form layout.
const TabelaCampos& CamposLinha() {
    static const TabelaCampos t = {
        {.nome = Nome, .legenda = QStringLiteral("Nome:"), .largura = 43, .tamanhoMaximo = 43},
        Digitos(Matricula, QStringLiteral("Matrícula:"), 13),
    };
    return t;
}

const TabelaCampos& CamposLinha2() {
    static const TabelaCampos t = {
        Digitos(CrmCro, QStringLiteral("CRM/CRO do Solicitante:"), 6),
        Digitos(Dia, QStringLiteral("Dia:"), 2),
        Digitos(CodigoAtend, QStringLiteral("Honorário:"), 8),
        Digitos(Quantidade, QStringLiteral("Quantidade:"), 5),
    };
    return t;
}

// Zero-pads to at least two digits: 7 gives "07" and 12 stays "12". The width is a minimum, so 123
// stays "123".
QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

frmAtendComplM2::frmAtendComplM2(QWidget* pai, ListaLinhas& linhas, const QString& pastaPDF)
    : DialogoLinhaNota(pai, linhas, TituloAtendComplementar, QStringLiteral("Inclusão de Lançamentos"),
                       QStringLiteral("Alteração de Lançamentos")),
      m_pastaPDF(pastaPDF) {
    setObjectName(QStringLiteral("frmAtendComplM2"));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_lblSeq = MolduraNotaSequencia(this);
    form->addRow(new QLabel(QStringLiteral("Nro. Seq.:"), this), m_lblSeq);
    ConstrutorCampos campos(CamposLinha());
    campos.constroi(form, this);
    // qobject_cast yields nullptr if the builder made some other widget type for that name.
    m_txtNome = qobject_cast<QLineEdit*>(campos.campo(Nome));
    m_txtMatricula = qobject_cast<QLineEdit*>(campos.campo(Matricula));

    m_cboTipoSolicitante = new QComboBox(this);
    m_cboTipoSolicitante->setObjectName(TipoSolicitante);
    // The combo is editable, so text other than "00" and "02" can be typed. linhaDigitada takes
    // currentText, so the typed text is what gets checked.
    m_cboTipoSolicitante->setEditable(true);
    m_cboTipoSolicitante->addItems({QStringLiteral("00"), QStringLiteral("02")});
    m_cboTipoSolicitante->setMinimumContentsLength(3);
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo de Solicitante:"), this);
    rotuloTipo->setBuddy(m_cboTipoSolicitante);
    form->addRow(rotuloTipo, m_cboTipoSolicitante);

    ConstrutorCampos campos2(CamposLinha2());
    campos2.constroi(form, this);
    m_txtCrmCro = qobject_cast<QLineEdit*>(campos2.campo(CrmCro));
    m_txtDia = qobject_cast<QLineEdit*>(campos2.campo(Dia));
    m_txtCodigoAtend = qobject_cast<QLineEdit*>(campos2.campo(CodigoAtend));
    m_txtQuantidade = qobject_cast<QLineEdit*>(campos2.campo(Quantidade));

    auto* rotuloArquivo = new QLabel(QStringLiteral("Arquivo PDF que contém o resultado do exame:"), this);
    m_txtNomeArquivo = new QLineEdit(this);
    m_txtNomeArquivo->setObjectName(NomeArquivo);
    m_txtNomeArquivo->setReadOnly(true);
    // The field is at least as wide as 60 'n' characters in its own font.
    m_txtNomeArquivo->setMinimumWidth(
        m_txtNomeArquivo->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('n'))));
    rotuloArquivo->setBuddy(m_txtNomeArquivo);
    auto* cmdBuscaArquivo = BotaoNota(QStringLiteral("cmdBuscaArquivo"), QStringLiteral("&Localizar"), this);
    auto* command1 = BotaoNota(QStringLiteral("Command1"), QStringLiteral("Limpar o campo"), this);
    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(m_txtNomeArquivo, 1);
    arquivo->addWidget(cmdBuscaArquivo);
    arquivo->addWidget(command1);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(form);
    corpo->addWidget(rotuloArquivo);
    corpo->addLayout(arquivo);
    corpo->addLayout(criaBotoes());
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    // Makes the focus chain explicit: Matrícula, then the combo, then CRM/CRO.
    setTabOrder(m_txtMatricula, m_cboTipoSolicitante);
    setTabOrder(m_cboTipoSolicitante, m_txtCrmCro);
    defineNome(m_txtNome);
    acompanha({m_txtNome, m_txtMatricula, m_cboTipoSolicitante, m_txtCrmCro, m_txtDia, m_txtCodigoAtend,
               m_txtQuantidade, m_txtNomeArquivo});
    // A file belongs to its beneficiary: changing the name or the number drops it.
    connect(m_txtNome, &QLineEdit::textChanged, m_txtNomeArquivo, &QLineEdit::clear);
    connect(m_txtMatricula, &QLineEdit::textChanged, m_txtNomeArquivo, &QLineEdit::clear);
    connect(cmdBuscaArquivo, &QPushButton::clicked, this, &frmAtendComplM2::Localizar);
    connect(command1, &QPushButton::clicked, this, &frmAtendComplM2::LimparCampo);
}

void frmAtendComplM2::preencheCampos() {
    // A new line clears every text field, including the file field, and selects "00". Its number
    // comes from iProxSeq.
    if (bInclusao) {
        for (QLineEdit* c : {m_txtNome, m_txtDia, m_txtMatricula, m_txtQuantidade, m_txtCodigoAtend,
                             m_txtCrmCro, m_txtNomeArquivo})
            c->clear();
        m_cboTipoSolicitante->setCurrentIndex(0);
        m_lblSeq->setText(DoisDigitos(iProxSeq));
    } else {
        const LinhaNota& l = m_linhas.linha(linha);
        const LinhaAtendComplementar a = LinhaAtendComplementar::De(l);
        m_lblSeq->setText(l.texto());
        m_txtNome->setText(a.nome);
        m_txtMatricula->setText(a.matricula);
        // A stored requester type that Val reads as nonzero selects "02" (index 1). Any other
        // value selects "00".
        m_cboTipoSolicitante->setCurrentIndex(Val(a.tipoSolicitante) != 0 ? 1 : 0);
        // Sets the editable text to match the selected item.
        m_cboTipoSolicitante->setEditText(m_cboTipoSolicitante->currentText());
        m_txtCrmCro->setText(a.crmCro);
        m_txtDia->setText(a.dia);
        m_txtCodigoAtend->setText(a.codigo);
        m_txtQuantidade->setText(a.quantidade);
        // Last: filling the name and the number empties the field.
        m_txtNomeArquivo->setText(a.arquivo);
    }
    // Focus starts on the name both for a new line and for a stored one.
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

LinhaAtendComplementar frmAtendComplM2::linhaDigitada() const {
    // The order of the values must follow LinhaAtendComplementar's member order, because the
    // struct is built positionally.
    return {m_txtNome->text(),       m_txtMatricula->text(),  m_cboTipoSolicitante->currentText(),
            m_txtCrmCro->text(),     m_txtDia->text(),        m_txtCodigoAtend->text(),
            m_txtQuantidade->text(), m_txtNomeArquivo->text()};
}

Recusas frmAtendComplM2::valida() {
    // The check also gets the PDF folder, since the chosen file is given relative to it.
    return CriticaAtendComplementar(linhaDigitada(), m_pastaPDF);
}

QStringList frmAtendComplM2::colunasDigitadas() {
    return linhaDigitada().colunas(m_pastaPDF);
}

int frmAtendComplM2::sequencia() const {
    // The line number is read back from the label's text through Val.
    return static_cast<int>(Val(m_lblSeq->text()));
}

void frmAtendComplM2::preparaNova() {
    // Name, number, requester, day and file stay for the next exam of the same beneficiary.
    m_lblSeq->setText(DoisDigitos(iProxSeq));
    // Only the fee code and the quantity are cleared. Focus goes to the fee code because it is the
    // first field that changes for the next exam.
    m_txtCodigoAtend->clear();
    m_txtQuantidade->clear();
    m_txtCodigoAtend->setFocus(Qt::OtherFocusReason);
}

void frmAtendComplM2::Localizar() {
    // The picker runs modally on the stack and writes straight into the file field. Its result
    // code is not used here.
    frmAtendComplM3 p(this, m_txtNomeArquivo, m_pastaPDF);
    p.exec();
}

void frmAtendComplM2::LimparCampo() {
    m_txtNomeArquivo->clear();
}

void frmAtendComplM2::reject() {
    // Escape belongs to "Limpar o campo"; "Cancelar" and the close box close the dialog.
    if (m_fechando) {
        DialogoLinhaNota::reject();
        return;
    }
    LimparCampo();
}

} // namespace zub
