/*
 * Builds the fee-line form, fills it from a stored line, checks it and turns it into cells,
 * through the same FormularioLinha hooks as the other line forms. Its three code combos (auxiliary
 * doctors, access routes and urgency) are filled from lists read with the bill type's tr. The fee
 * limit comes from that tr's Sequencia value through LimiteHonorarios, and cabe tests line counts
 * against it. critica formats the code first, reads every box into a LinhaHonorario and writes the
 * three combo values back. It builds cells only when CriticaHonorarios refuses nothing.
 */
#include "program/bills/forms/frmHonorarios.h"

#include "program/bills/ConsultasConta.h"
#include "program/bills/forms/frmConta.h"

#include <QComboBox>
#include <QLineEdit>

namespace zub {

frmHonorarios::frmHonorarios(frmConta* conta)
    : FormularioLinha(conta, ListaConta::Honorarios, QStringLiteral("frmHonorarios")) {
    m_dias = caixa(QStringLiteral("txtDiasHonor"), QStringLiteral("Nº Dias:"), 0, 2, 2, 2, 1);
    m_ocorr = caixa(QStringLiteral("txtOcorrHonor"), QStringLiteral("Ocorrências:"), 0, 4, 5, 5, 1);
    m_codigo = caixa(QStringLiteral("txtCodHonorarioHonor"), QStringLiteral("Honorário Profissional:"), 1, 0,
                     8, 8, 1);
    m_cgc = caixa(QStringLiteral("txtCGCCPFHonor"), QStringLiteral("CNPJ/CPF:"), 1, 2, 18, 0, 0);
    m_valor = caixa(QStringLiteral("txtValorHonor"), QStringLiteral("Valor:"), 2, 0, 14, 17, 2);
    m_auxiliar = combo(QStringLiteral("cboCodMedicoAux"), QStringLiteral("Médicos Auxiliares:"), 2, 2, true);
    m_vias = combo(QStringLiteral("cboCodViaAcesso"), QStringLiteral("Vias de Acesso:"), 3, 0, true);
    m_urgencia = combo(QStringLiteral("cboCodUrgencia"), QStringLiteral("Urgência:"), 3, 2, true);
    SoDigitos(m_urgencia);
    termina({m_dias, m_ocorr, m_codigo, m_cgc, m_valor, m_auxiliar, m_vias, m_urgencia});
    // All three combos get the leave-field formatting, in addition to the code, value and CNPJ/CPF
    // boxes.
    formatosAoSair(m_codigo, m_valor, m_cgc, {m_auxiliar, m_vias, m_urgencia});

    const int tr = conta->tipo().tr;
    ConsultasConta& c = consultasConta();
    preenche(m_auxiliar, c.Codigos(tr, QStringLiteral("Auxiliar")));
    preenche(m_urgencia, c.Codigos(tr, QStringLiteral("Urgencia")));
    preenche(m_vias, c.Codigos(tr, QStringLiteral("ViasAcesso")));
    // The limit is read once, when the form is built, and cabe uses that value for the rest of the
    // form's life.
    m_limite = LimiteHonorarios(c.Sequencia(tr));
}

QString frmHonorarios::legenda(bool inclusao) const {
    const QString tipo =
        conta()->iTipo() == 1 ? QStringLiteral("Ambulatoriais") : QStringLiteral("Hospitalares");
    return (inclusao ? QStringLiteral("Inclusão de Honorários ")
                     : QStringLiteral("Alteração de Honorários ")) +
           tipo;
}

void frmHonorarios::limpa(bool continuacao) {
    // A continued entry keeps the CNPJ/CPF of the line just typed. A fresh entry clears it with
    // the other boxes.
    if (!continuacao)
        m_cgc->clear();
    for (QLineEdit* l : {m_codigo, m_dias, m_ocorr, m_valor})
        l->clear();
    // For each combo, index -1 together with empty edit text clears both the choice and any typed
    // text.
    for (QComboBox* c : {m_auxiliar, m_urgencia, m_vias}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void frmHonorarios::preencheDe(const QStringList& c) {
    // Cells are read at the colHonorario positions. A column the row lacks gives an empty string,
    // and its box or combo is filled from that.
    selecionaPorDado(m_auxiliar, c.value(colHonorario::Auxiliar));
    m_cgc->setText(c.value(colHonorario::CgcCpf));
    m_codigo->setText(c.value(colHonorario::Codigo));
    m_dias->setText(c.value(colHonorario::Dias));
    m_ocorr->setText(c.value(colHonorario::Ocorrencias));
    selecionaPorDado(m_urgencia, c.value(colHonorario::Urgencia));
    m_valor->setText(c.value(colHonorario::Valor));
    selecionaPorDado(m_vias, c.value(colHonorario::ViasAcesso));
}

Recusas frmHonorarios::critica(QStringList& celulas, const QString& posicao) {
    // Formatting first means the check, the stored cells and the box all show the formatted code,
    // even when the line is refused.
    m_codigo->setText(FormataCodigoLinha(m_codigo->text()));
    LinhaHonorario l;
    l.inicio = campoData();
    l.dias = m_dias->text();
    l.ocorrencias = m_ocorr->text();
    l.codigo = m_codigo->text();
    l.cgcCpf = m_cgc->text();
    l.valor = m_valor->text();
    l.auxiliar = Caixa(m_auxiliar);
    l.urgencia = Caixa(m_urgencia);
    l.viasAcesso = Caixa(m_vias);
    // Each combo value goes back into its box after the check, whether or not it refused.
    Recusas r = CriticaHonorarios(l);
    DevolveCaixa(m_auxiliar, l.auxiliar);
    DevolveCaixa(m_urgencia, l.urgencia);
    DevolveCaixa(m_vias, l.viasAcesso);
    // On a refusal celulas is left untouched for the caller.
    if (r.isEmpty())
        celulas = CelulasHonorario(l, posicao);
    return r;
}

} // namespace zub
