/*
 * Edits one provider type in the caller's in-memory Parametrizacao. carrega fills the fields from
 * the row at indice when changing. valida passes the code and the two document boxes to
 * ConfereTipo. grava writes the code, description and seven flags through GravaTipo and keeps the
 * row index it returns. The seven boxes, in caixas() order (CNPJ, CPF, then the five activities),
 * match the seven flags of a TipoPrestadorItem one for one. The caller reads indice() after OK to
 * select the written row.
 */
#include "program/providers/forms/frmConfigPrestador.h"

#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/providers/forms/CamposPrestador.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmConfigPrestador::frmConfigPrestador(QWidget* pai, Parametrizacao& p, bool inclusao, int indice)
    : FormularioEdicao(pai), bInclusao(inclusao), m_p(p), m_indice(indice) {
    setObjectName(QStringLiteral("frmConfigPrestador"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (pai)
        setWindowIcon(pai->windowIcon());
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    // Type codes are at most two digits; the width fits four zeros plus a margin.
    txtCodigo->setMaxLength(2);
    txtCodigo->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    InstalaValidaTeclaNumerica(txtCodigo, false);
    txtDescricao = new QLineEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(30);
    txtDescricao->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    grade->addRow(QStringLiteral("Código:"), txtCodigo);
    grade->addRow(QStringLiteral("Descrição:"), txtDescricao);
    principal->addLayout(grade);
    auto caixa = [this](QWidget* dono, QLayout* l, const char* nome, const char* legenda) {
        auto* c = new QCheckBox(QString::fromUtf8(legenda), dono);
        c->setObjectName(QString::fromLatin1(nome));
        l->addWidget(c);
        return c;
    };
    auto* documento = new QGroupBox(QStringLiteral("Documento"), this);
    auto* ld = new QVBoxLayout(documento);
    chkCGC = caixa(documento, ld, "chkCGC", "CNPJ");
    chkCPF = caixa(documento, ld, "chkCPF", "CPF");
    ld->addStretch();
    auto* atividade = new QGroupBox(QStringLiteral("Tipo de Atividade"), this);
    auto* la = new QVBoxLayout(atividade);
    chk25 = caixa(atividade, la, "chk25", "Consulta Médica");
    chk35 = caixa(atividade, la, "chk35", "Atendimento Complementar");
    chk55 = caixa(atividade, la, "chk55", "Pronto Atendimento");
    chk75 = caixa(atividade, la, "chk75", "Conta Hospitalar");
    chk85 = caixa(atividade, la, "chk85", "Conta Ambulatorial");
    auto* quadros = new QHBoxLayout;
    quadros->addWidget(documento);
    quadros->addWidget(atividade);
    principal->addLayout(quadros);
    const auto [ok, cancelar] = LinhaOkCancelar(this, principal);
    defineBotoes(ok, cancelar);
}

Recusas frmConfigPrestador::carrega() {
    if (bInclusao) {
        setWindowTitle(QStringLiteral("Inclusão de Tipo de Prestador"));
        txtCodigo->setReadOnly(false);
        txtCodigo->setFocus(Qt::OtherFocusReason);
    } else {
        setWindowTitle(QStringLiteral("Edição de Tipo de Prestador"));
        // at() needs a valid row, so the caller must pass an existing index when changing.
        const TipoPrestadorItem& t = m_p.tipos.at(m_indice);
        txtCodigo->setText(t.codigo);
        // The code is locked when changing, so only the description and the flags can change.
        txtCodigo->setReadOnly(true);
        txtCodigo->setBackgroundRole(QPalette::Button);
        txtCodigo->setFocusPolicy(Qt::NoFocus);
        txtDescricao->setText(t.descricao);
        // Flags are set in caixas() order: flags[0] ticks CNPJ, flags[1] CPF, and flags[2] to
        // flags[6] the activities.
        for (int i = 0; i < 7; ++i)
            caixas()[i]->setChecked(t.flags[i]);
        txtDescricao->setFocus(Qt::OtherFocusReason);
    }
    return {};
}

Recusas frmConfigPrestador::valida() {
    // Only the code and the two document boxes are checked; the description and the activity boxes
    // aren't passed.
    return ConfereTipo(m_p, bInclusao, txtCodigo->text(), chkCGC->isChecked(), chkCPF->isChecked());
}

Recusas frmConfigPrestador::grava() {
    std::array<bool, 7> f{};
    for (int i = 0; i < 7; ++i)
        f[i] = caixas()[i]->isChecked();
    // GravaTipo returns the row it wrote, e.g. the position of a newly added type, which indice()
    // then reports.
    m_indice = GravaTipo(m_p, bInclusao, m_indice, txtCodigo->text(), txtDescricao->text(), f);
    return {};
}

} // namespace zub
