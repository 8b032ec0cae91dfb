/*
 * Complementary-care header window. The "&Geral" page is built from a field table: the period, a
 * five-digit number, and the material-and-medicine and total amounts. The "Referência&s" page
 * holds the eight-column line list. mostraValores and copiaCampos move the two amounts between
 * their boxes and m_nota.valores under "ValorMatMed" and "ValorTotal". Lines are edited through
 * frmAtendComplM2 over m_nota.linhas.
 */
#include "program/notes/forms/frmAtendComplM1.h"

#include "program/core/Globais.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/frmAtendComplM2.h"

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
// An amount box: 17 characters wide and at most 17 long, decimal keys only, right-aligned.
Campo CampoValor(const QString& nome, const QString& legenda) {
    return {.nome = nome,
            .legenda = legenda,
            .largura = 17,
            .filtro = FiltroTecla::Decimal,
            .tamanhoMaximo = 17,
            .alinhaDireita = true};
}

const TabelaCampos& Campos() {
    // Built once, on the first call, and shared by every window of this kind.
    static const TabelaCampos t = {
        CampoMesAno(QStringLiteral("&Mes/Ano:")),
        CampoNumero(QStringLiteral("&Número:"), 5),
        CampoValor(MatMed, QStringLiteral("Valor de Material e Medicamentos:")),
        CampoValor(TotalNota, QStringLiteral("&Valor Total da Nota:")),
    };
    return t;
}
} // namespace

frmAtendComplM1::frmAtendComplM1(QWidget* pai)
    : JanelaNota(TipoAtendComplementar(), TituloAtendComplementar, 29, 49, pai) {
    setObjectName(QStringLiteral("frmAtendComplM1"));

    auto* geral = new QWidget;
    auto* grade = new QGridLayout(geral);
    ConstrutorCampos campos(Campos());
    campos.constroi(grade, geral, 1);
    defineCabecalho(campos);
    m_txtMatMed = qobject_cast<QLineEdit*>(campos.campo(MatMed));
    m_txtTotalNota = qobject_cast<QLineEdit*>(campos.campo(TotalNota));
    // The stretch row and column take the page's spare space.
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(2, 1);

    m_abas = criaAbas(QStringLiteral("ssTab"), geral,
                      {QStringLiteral("Nome"), QStringLiteral("Matricula"), QStringLiteral("Tipo Solic."),
                       QStringLiteral("CRM/CRO"), QStringLiteral("Dia"), QStringLiteral("Honorario"),
                       QStringLiteral("Quant"), QStringLiteral("Arquivo PDF")});
    const QFontMetrics fm(m_lvwReferencias->font());
    // Index 0 is "Ref.", so 1 is Nome, 2 is Matricula and 8 is "Arquivo PDF". They are set after
    // criaAbas sized the columns to their contents, and before concluiAbas widens the list to the
    // final widths.
    m_lvwReferencias->setColumnWidth(1, fm.horizontalAdvance(QString(20, QLatin1Char('n'))));
    m_lvwReferencias->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    m_lvwReferencias->setColumnWidth(8, fm.horizontalAdvance(QString(36, QLatin1Char('n'))));
    concluiAbas(m_abas);

    // Both boxes are on page 0, so a warning brings "&Geral" to the front.
    defineCaixaValor(m_txtMatMed, QStringLiteral("Valor de material e medicamentos inválido"), 0);
    defineCaixaValor(m_txtTotalNota, QStringLiteral("Valor total da nota inválido"), 0);
}

void frmAtendComplM1::Mostra(QWidget* pai, bool inclusao, qint64 lote) {
    MostraJanela<frmAtendComplM1>(pai, inclusao, lote);
}

void frmAtendComplM1::mostraValores() {
    setWindowTitle(bInclusao ? QStringLiteral("Inclusão de Atendimentos Complementares")
                             : QStringLiteral("Alteração de Atendimentos Complementares"));
    // Each load opens on the "&Geral" page.
    m_abas->setCurrentIndex(0);
    // value() gives an empty text when the key is absent.
    m_txtMatMed->setText(m_nota.valores.value(QStringLiteral("ValorMatMed")));
    m_txtTotalNota->setText(m_nota.valores.value(QStringLiteral("ValorTotal")));
}

void frmAtendComplM1::copiaCampos() {
    JanelaNota::copiaCampos();
    // insert replaces the earlier entry, so the rules and the save see the box text as typed.
    m_nota.valores.insert(QStringLiteral("ValorMatMed"), m_txtMatMed->text());
    m_nota.valores.insert(QStringLiteral("ValorTotal"), m_txtTotalNota->text());
}

bool frmAtendComplM1::abreLinha(bool inclusao) {
    // The dialog gets the note's list by reference, so the lines it saves land directly in m_nota.
    frmAtendComplM2 d(this, m_nota.linhas, caminhoPDF);
    return executaLinha(d, inclusao);
}

} // namespace zub
