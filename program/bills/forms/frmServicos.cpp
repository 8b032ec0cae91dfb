/*
 * Builds the complementary-service form with one urgency combo, fills it from stored cells, checks
 * it and turns it into cells for the bill's list. The urgency list is read from the bill type's
 * trServicos table. critica formats the code, reads the boxes into a LinhaServico, checks it with
 * CriticaServicos and writes the urgency back. It builds cells only when nothing is refused.
 */
#include "program/bills/forms/frmServicos.h"

#include "program/bills/ConsultasConta.h"
#include "program/bills/forms/frmConta.h"

#include <QComboBox>
#include <QLineEdit>

namespace zub {

frmServicos::frmServicos(frmConta* conta)
    : FormularioLinha(conta, ListaConta::Servicos, QStringLiteral("frmServicos")) {
    m_dias = caixa(QStringLiteral("txtDiasServ"), QStringLiteral("Nº Dias:"), 0, 2, 2, 2, 1);
    m_ocorr = caixa(QStringLiteral("txtOcorrServ"), QStringLiteral("Ocorrências:"), 0, 4, 5, 5, 1);
    m_codigo =
        caixa(QStringLiteral("txtCodServicosServ"), QStringLiteral("Código de Serviço:"), 1, 0, 8, 8, 1);
    m_valor = caixa(QStringLiteral("txtValorServ"), QStringLiteral("Valor:"), 1, 2, 14, 17, 2);
    m_cgc = caixa(QStringLiteral("txtCGCCPFServ"), QStringLiteral("CNPJ/CPF:"), 2, 0, 18, 0, 0);
    m_urgencia = combo(QStringLiteral("cboCodUrgencia"), QStringLiteral("Urgência:"), 2, 2, true);
    SoDigitos(m_urgencia);
    termina({m_dias, m_ocorr, m_codigo, m_valor, m_cgc, m_urgencia});
    formatosAoSair(m_codigo, m_valor, m_cgc, {m_urgencia});
    preenche(m_urgencia, consultasConta().Codigos(conta->tipo().trServicos, QStringLiteral("Urgencia")));
}

QString frmServicos::legenda(bool inclusao) const {
    // Unlike the expense and fee captions, this one does not name the bill's kind.
    return inclusao ? QStringLiteral("Inclusão de Serviços Complementares")
                    : QStringLiteral("Alteração de Serviços Complementares");
}

void frmServicos::limpa(bool continuacao) {
    // A continued entry keeps the CNPJ/CPF of the line just typed.
    if (!continuacao)
        m_cgc->clear();
    for (QLineEdit* l : {m_codigo, m_dias, m_ocorr, m_valor})
        l->clear();
    m_urgencia->setCurrentIndex(-1);
    m_urgencia->setEditText(QString());
}

// Cells are read by fixed index: 2 is the code, 3 the CNPJ/CPF, 4 the days, 5 the occurrences, 6
// the value and 7 the urgency. Columns 0 and 1 are not loaded into this form.
void frmServicos::preencheDe(const QStringList& c) {
    m_codigo->setText(c.value(2));
    m_cgc->setText(c.value(3));
    m_dias->setText(c.value(4));
    m_ocorr->setText(c.value(5));
    m_valor->setText(c.value(6));
    selecionaPorDado(m_urgencia, c.value(7));
}

Recusas frmServicos::critica(QStringList& celulas, const QString& posicao) {
    // Formatting first means the check and the stored cells see the same code that the box now
    // shows.
    m_codigo->setText(FormataCodigoLinha(m_codigo->text()));
    LinhaServico l;
    l.inicio = campoData();
    l.dias = m_dias->text();
    l.ocorrencias = m_ocorr->text();
    l.codigo = m_codigo->text();
    l.valor = m_valor->text();
    l.cgcCpf = m_cgc->text();
    l.urgencia = Caixa(m_urgencia);
    Recusas r = CriticaServicos(l);
    DevolveCaixa(m_urgencia, l.urgencia);
    if (r.isEmpty())
        celulas = CelulasServico(l, posicao);
    return r;
}

} // namespace zub
