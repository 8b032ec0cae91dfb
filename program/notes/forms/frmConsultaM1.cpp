/*
 * Lays out the consultation note's header window on JanelaNota: the CamposConsulta fields in a
 * grid, the list of lines with its buttons, and the OK buttons. It checks the period mask each
 * time focus leaves it. Each line action opens frmConsultaM2 with the note's lines, period and
 * number.
 */
#include "program/notes/forms/frmConsultaM1.h"

#include "plataforma/Dialogos.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"
#include "program/notes/forms/frmConsultaM2.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;

frmConsultaM1::frmConsultaM1(QWidget* pai) : JanelaNota(TipoConsulta(), TituloConsulta, 19, 39, pai) {
    setObjectName(QStringLiteral("frmConsultaM1"));

    auto* grade = new QGridLayout;
    ConstrutorCampos campos(CamposConsulta());
    campos.constroi(grade, this, 2);
    defineCabecalho(campos);
    // Column 4 takes any spare width, so the fields keep their size hints.
    grade->setColumnStretch(4, 1);

    auto* rotuloLista = new QLabel(QStringLiteral("&Lista de lançamentos:"), this);
    rotuloLista->setObjectName(QStringLiteral("lblReferencias"));
    criaLista({QStringLiteral("Dia"), QStringLiteral("Matricula"), QStringLiteral("Nome")}, this);
    const QFontMetrics fm(m_lvwReferencias->font());
    // The name column fits thirteen zeros plus 16 pixels of margin.
    m_lvwReferencias->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    // The minimum width is half the width of 70 'M' characters plus 200 pixels. The minimum height
    // is 14 text lines.
    m_lvwReferencias->setMinimumSize(fm.horizontalAdvance(QString(70, QLatin1Char('M'))) / 2 + 200,
                                     fm.height() * 14);
    rotuloLista->setBuddy(m_lvwReferencias);

    QLayout* botoesLista = criaBotoesLista(this);
    QLayout* botoes = criaBotoesOK();

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(grade);
    corpo->addWidget(rotuloLista);
    corpo->addWidget(m_lvwReferencias, 1);
    corpo->addLayout(botoesLista);
    corpo->addLayout(botoes);
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_mskMesAno, m_txtNumero);
    setTabOrder(m_txtNumero, m_lvwReferencias);
}

void frmConsultaM1::Mostra(QWidget* pai, bool inclusao, qint64 lote) {
    MostraJanela<frmConsultaM1>(pai, inclusao, lote);
}

QWidget* frmConsultaM1::focoInicial() const {
    // A new note starts at the period. A stored note starts at its list of lines.
    return m_nota.inclusao ? static_cast<QWidget*>(m_mskMesAno) : m_lvwReferencias;
}

bool frmConsultaM1::eventFilter(QObject* o, QEvent* e) {
    // carregado() keeps this check from running while the window is being filled.
    if (e->type() == QEvent::FocusOut && carregado() && o == m_mskMesAno) {
        const QString t = m_mskMesAno->displayText();
        // A wholly blank mask passes as empty. A partly filled one such as "03/20__" shows the
        // message and takes focus back.
        if (t != QLatin1String("__/____") && t.contains(QLatin1Char('_'))) {
            MsgBox(QStringLiteral("Formato inválido. Informe Mês com 2 dígitos e Ano com 4 dígitos."));
            m_mskMesAno->setFocus(Qt::OtherFocusReason);
        }
    }
    // The event always goes on to the base, so this filter never consumes it.
    return JanelaNota::eventFilter(o, e);
}

bool frmConsultaM1::abreLinha(bool inclusao) {
    // The dialog gets the period and number held in m_nota, not the text the header's widgets show
    // at the moment.
    frmConsultaM2 d(this, m_nota.linhas, m_nota.mesAno, m_nota.numero);
    return executaLinha(d, inclusao);
}

} // namespace zub
