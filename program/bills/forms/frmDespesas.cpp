/*
 * Builds the expense-line form on the FormularioLinha grid, fills it from a stored line, checks it
 * and turns it into cells for the bill's list. The expense code decides whether the two code-701
 * fields are open. habilitaBrasindice is called with BrasindiceHabilitado of the code when the
 * code box is left and when a line is loaded; clearing the form closes both fields. critica hands
 * the typed values to CriticaDespesas with the bill's type and its queries and writes the urgency
 * back. Only when nothing is refused does it empty the closed fields and build the cells with the
 * chosen unit's data.
 */
#include "program/bills/forms/frmDespesas.h"

#include "plataforma/Dialogos.h"
#include "program/bills/ConsultasConta.h"
#include "program/bills/forms/frmConta.h"
#include "program/shell/forms/RegistroFormularios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zub {

frmDespesas::frmDespesas(frmConta* conta)
    : FormularioLinha(conta, ListaConta::Despesas, QStringLiteral("frmDespesas")) {
    m_dias = caixa(QStringLiteral("txtDias"), QStringLiteral("Nº Dias:"), 0, 2, 2, 2, 1);
    m_ocorr = caixa(QStringLiteral("txtOcorr"), QStringLiteral("Ocorrências:"), 0, 4, 5, 5, 1);
    m_codigo = caixa(QStringLiteral("txtCodigo"), QStringLiteral("Código de Despesa:"), 1, 0, 8, 8, 1);
    m_valor = caixa(QStringLiteral("txtValor"), QStringLiteral("Valor:"), 1, 2, 14, 17, 2);
    m_urgencia = combo(QStringLiteral("cboCodUrgencia"), QStringLiteral("Urgência:"), 1, 4, true);
    SoDigitos(m_urgencia);
    m_brasindice =
        caixa(QStringLiteral("txtBrasindi"), QStringLiteral("Código BRASINDICE:"), 2, 0, 15, 15, 0);
    // The code can hold letters (the tests use 1234567ABC), so this box is aligned left in place
    // of the alignment caixa gave it.
    m_brasindice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_unidade = combo(QStringLiteral("cboUnidadeMedida"), QStringLiteral("Unidade de medida:"), 2, 2, false);
    // Both stay locked until the expense code is 701: say so where the user looks.
    const QString so701 = QStringLiteral("Liberado somente para o Código de Despesa 701 (ao sair do campo "
                                         "Código de Despesa).");
    for (QWidget* w : {static_cast<QWidget*>(m_brasindice), static_cast<QWidget*>(m_unidade)})
        w->setToolTip(so701);
    auto* ajuda = new QPushButton(QStringLiteral("?"), this);
    ajuda->setObjectName(QStringLiteral("Command2"));
    ajuda->setAutoDefault(false);
    // The width is the text advance of 'M?M' plus 8 pixels, which keeps the button just wider than
    // its '?'.
    ajuda->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("M?M")) + 8);
    grade()->addWidget(ajuda, 2, 4, Qt::AlignLeft);
    m_cgc = caixa(QStringLiteral("txtCGCCPFDesp"), QStringLiteral("CNPJ/CPF:"), 3, 0, 18, 0, 0);
    auto* consulta = new QPushButton(QStringLiteral("Consulta BrasIndice"), this);
    consulta->setObjectName(QStringLiteral("Command1"));
    consulta->setAutoDefault(false);
    grade()->addWidget(consulta, 3, 2, 1, 2, Qt::AlignLeft);
    // Unlike the fee and service forms, the list given to termina also holds this form's two
    // buttons.
    termina(
        {m_dias, m_ocorr, m_codigo, m_valor, m_urgencia, m_brasindice, m_unidade, m_cgc, ajuda, consulta});
    // No code box is passed here, unlike the fee and service forms. The code is formatted in the
    // leave handler below, after the 701 check.
    formatosAoSair(nullptr, m_valor, m_cgc, {m_urgencia});
    // The 701 check reads the raw text, before FormataCodigoLinha rewrites it in the box.
    aoSair(m_codigo, [this] {
        habilitaBrasindice(BrasindiceHabilitado(m_codigo->text()));
        m_codigo->setText(FormataCodigoLinha(m_codigo->text()));
    });
    connect(consulta, &QPushButton::clicked, this, &frmDespesas::consultaBrasindice);
    connect(ajuda, &QPushButton::clicked, this, &frmDespesas::ajudaUnidade);
    // The form starts with the two code-701 fields closed, since no code has been typed yet.
    habilitaBrasindice(false);

    // The urgency codes come from the bill type's expense table (trDespesas), not from its tr as
    // the fee form's do.
    preenche(m_urgencia, consultasConta().Codigos(conta->tipo().trDespesas, QStringLiteral("Urgencia")));
    preenche(m_unidade, LeUnidadesMedida());
}

void frmDespesas::habilitaBrasindice(bool sim) {
    for (QWidget* w : {static_cast<QWidget*>(m_brasindice), static_cast<QWidget*>(m_unidade)}) {
        w->setEnabled(sim);
        QPalette p = w->palette();
        // Every colour group gets the form's active colour, so the boxes do not change shade when
        // the window loses focus.
        const QPalette padrao = palette();
        p.setColor(QPalette::All, QPalette::Base,
                   sim ? padrao.color(QPalette::Active, QPalette::Base)
                       : padrao.color(QPalette::Active, QPalette::Button));
        w->setPalette(p);
    }
}

// iTipo 1 gives 'Ambulatoriais' and any other value gives 'Hospitalares'. For example, an insert
// with iTipo 0 yields 'Inclusão de Despesas Hospitalares'.
QString frmDespesas::legenda(bool inclusao) const {
    const QString tipo =
        conta()->iTipo() == 1 ? QStringLiteral("Ambulatoriais") : QStringLiteral("Hospitalares");
    return (inclusao ? QStringLiteral("Inclusão de Despesas ") : QStringLiteral("Alteração de Despesas ")) +
           tipo;
}

void frmDespesas::limpa(bool /*continuacao*/) {
    // The CNPJ/CPF stays from the last line typed in this bill.
    for (QLineEdit* l : {m_codigo, m_dias, m_ocorr, m_valor, m_brasindice})
        l->clear();
    // Index -1 together with empty edit text leaves urgency with no choice and no typed text.
    m_urgencia->setCurrentIndex(-1);
    m_urgencia->setEditText(QString());
    m_unidade->setCurrentIndex(-1);
    // An empty code is not 701, so both code-701 fields close.
    habilitaBrasindice(false);
}

// Cells are read at the colDespesa positions. value() gives an empty string for a column the row
// lacks, so a short row leaves those boxes empty.
void frmDespesas::preencheDe(const QStringList& c) {
    m_codigo->setText(c.value(colDespesa::Codigo));
    m_cgc->setText(c.value(colDespesa::CgcCpf));
    m_dias->setText(c.value(colDespesa::Dias));
    m_ocorr->setText(c.value(colDespesa::Ocorrencias));
    m_valor->setText(c.value(colDespesa::Valor));
    selecionaPorDado(m_urgencia, c.value(colDespesa::Urgencia));
    m_brasindice->setText(c.value(colDespesa::Brasindice));
    selecionaPorDado(m_unidade, c.value(colDespesa::Unidade));
    // The open state follows the loaded code, so a stored 701 line shows its two code-701 fields
    // open.
    habilitaBrasindice(BrasindiceHabilitado(m_codigo->text()));
}

Recusas frmDespesas::critica(QStringList& celulas, const QString& posicao) {
    LinhaDespesa l;
    l.inicio = campoData();
    l.dias = m_dias->text();
    l.ocorrencias = m_ocorr->text();
    l.codigo = m_codigo->text();
    l.valor = m_valor->text();
    l.brasindice = m_brasindice->text();
    l.cgcCpf = m_cgc->text();
    // Caixa reads the urgency box into the line, and DevolveCaixa puts l.urgencia back into the
    // box after CriticaDespesas, so the box shows what the check left there.
    l.urgencia = Caixa(m_urgencia);
    Recusas r = CriticaDespesas(l, conta()->iTipo(), consultasConta());
    DevolveCaixa(m_urgencia, l.urgencia);
    // On a refusal the function returns before the cells are built, so the caller's celulas stays
    // as it was.
    if (!r.isEmpty())
        return r;
    // For any code other than 701, the code-701 fields are emptied before the cells are built, so
    // values typed while they were open are not stored.
    if (!BrasindiceHabilitado(m_codigo->text())) {
        m_brasindice->clear();
        m_unidade->setCurrentIndex(-1);
    }
    celulas = CelulasDespesa(l, posicao,
                             m_unidade->currentIndex() >= 0 ? m_unidade->currentData().toLongLong() : 0);
    return r;
}

void frmDespesas::consultaBrasindice() {
    PedidoFormulario p;
    p.nome = QStringLiteral("frmBrasindice");
    p.descricao = QStringLiteral("Consulta BrasIndice");
    p.pai = this;
    // The browser reads the box (its text and whether it is enabled) and writes the code it
    // takes into it.
    p.argumentos.insert(QStringLiteral("txtBrasindi"), QVariant::fromValue<QObject*>(m_brasindice));
    AbreFormulario(p);
}

void frmDespesas::ajudaUnidade() {
    // The \r\n pairs put a blank line between the three parts of the message.
    MsgBox(QStringLiteral("Unidade de medida para despesas com Código de BRASINDICE.\r\n\r\nConforme tabela "
                          "disponível no site do ZUB ") +
               EnderecoTabelaUnidades +
               QStringLiteral("\r\n\r\nFaça a importação dessa tabela no menu 'Ferramentas'->'Importação de "
                              "Tabelas'"),
           Botoes::OK, Icone::Nenhum);
}

} // namespace zub
