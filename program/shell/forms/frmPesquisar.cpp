#include "program/shell/forms/frmPesquisar.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "program/core/TrataErro.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace zub {
namespace {

const QString kMascaraDias = QStringLiteral("00/00/0000;_");
const QString kMascaraMeses = QStringLiteral("00/0000;_");

QLabel* Rotulo(const QString& nome, const QString& texto, QWidget* pai, const QRect& r, bool direita) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setGeometry(r);
    if (direita)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* Caixa(const QString& nome, QWidget* pai, const QRect& r, int maximo) {
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setGeometry(r);
    t->setMaxLength(maximo);
    return t;
}

struct Preparo {
    const char* objeto;
    const char* titulo;
    int maximoNumero;
    bool meses;
};
const Preparo kPreparos[] = {
    {"ConsultaMedica", "Pesquisa Consulta Médica", 3, true},
    {"ProntoAtendimento", "Pesquisa Pronto Atendimento", 5, true},
    {"AtendimentoComplementar", "Pesquisa Atendimento Complementar", 5, true},
    {"ContaHospitalar", "Pesquisa Conta Hospitalar", 5, false},
    {"ContaAmbulatorial", "Pesquisa Conta Ambulatorial", 5, false},
};

} // namespace

frmPesquisar::frmPesquisar(MontaPasta montaPasta, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint),
      m_montaPasta(std::move(montaPasta)) {
    setObjectName(QStringLiteral("frmPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar"));
    setFixedSize(Px(6330), Px(3015));

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    m_SSTab1->setGeometry(RectTwips(156, 84, 5988, 2304));
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    m_SSTab1->addTab(aba0, QStringLiteral("Geral"));
    m_SSTab1->addTab(aba1, QStringLiteral("Identificação"));

    // The frames sit on the pages, which begin below the tab strip.
    m_fraTab0 = new QFrame(aba0);
    m_fraTab0->setObjectName(QStringLiteral("fraTab0"));
    m_fraTab0->setFrameShape(QFrame::NoFrame);
    m_fraTab0->setGeometry(RectTwips(144, 60, 5748, 1728));

    Rotulo(QStringLiteral("Label7"), QStringLiteral("Número da Nota:"), m_fraTab0,
           RectTwips(24, 192, 1452, 288), true);
    m_txtNumero = Caixa(QStringLiteral("txtNumero"), m_fraTab0, RectTwips(1536, 192, 550, 288), 5);
    Rotulo(QStringLiteral("Label6"), QStringLiteral("Data Inicial:"), m_fraTab0,
           RectTwips(12, 648, 1464, 312), true);
    m_MskDataInicial =
        Caixa(QStringLiteral("MskDataInicial"), m_fraTab0, RectTwips(1548, 648, 1152, 312), 10);
    m_lblMasc1 = Rotulo(QStringLiteral("lblMasc1"), QStringLiteral("dd/mm/aaaa"), m_fraTab0,
                        RectTwips(2748, 648, 1200, 312), false);
    Rotulo(QStringLiteral("Label8"), QStringLiteral("Data Final:"), m_fraTab0,
           RectTwips(432, 1128, 1044, 312), true);
    m_MskDataFinal = Caixa(QStringLiteral("MskDataFinal"), m_fraTab0, RectTwips(1536, 1128, 1152, 312), 10);
    m_lblMasc2 = Rotulo(QStringLiteral("lblMasc2"), QStringLiteral("dd/mm/aaaa"), m_fraTab0,
                        RectTwips(2748, 1128, 1200, 312), false);
    m_MskDataInicial->setInputMask(kMascaraDias);
    m_MskDataFinal->setInputMask(kMascaraDias);

    m_fraTab1 = new QFrame(aba1);
    m_fraTab1->setObjectName(QStringLiteral("fraTab1"));
    m_fraTab1->setFrameShape(QFrame::NoFrame);
    m_fraTab1->setGeometry(RectTwips(144, 60, 5676, 1764));
    m_fraTab1->setEnabled(false);
    Rotulo(QStringLiteral("Label5"), QStringLiteral("Matrícula:"), m_fraTab1, RectTwips(0, 468, 864, 285),
           true);
    m_txtMatricula = Caixa(QStringLiteral("txtMatricula"), m_fraTab1, RectTwips(924, 468, 2020, 285), 13);
    auto* lblNome = Rotulo(QStringLiteral("Label4"), QStringLiteral("Nome:"), m_fraTab1,
                           RectTwips(204, 972, 660, 285), true);
    m_txtNome = Caixa(QStringLiteral("txtNome"), m_fraTab1, RectTwips(924, 972, 4632, 285), 45);
    lblNome->setBuddy(m_txtNome);

    m_cmdPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_cmdPesquisar->setObjectName(QStringLiteral("cmdPesquisar"));
    m_cmdPesquisar->setGeometry(RectTwips(3600, 2520, 1224, 375));
    m_cmdPesquisar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setGeometry(RectTwips(4920, 2520, 1224, 375));
    m_cmdCancelar->setAutoDefault(false);

    // Digits and editing keys only; the box's own length is the limit.
    InstalaValidaTeclaNumerica(m_txtNumero, false);
    InstalaValidaTeclaNumerica(m_txtMatricula, false);
    for (QLineEdit* c : {m_txtNumero, m_MskDataInicial, m_MskDataFinal, m_txtMatricula, m_txtNome})
        c->installEventFilter(this);

    connect(m_cmdPesquisar, &QPushButton::clicked, this, &frmPesquisar::cmdPesquisar_Click);
    // "Cancelar", Esc and the close box leave without touching the filter or the folder.
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_SSTab1, &QTabWidget::currentChanged, this, &frmPesquisar::SSTab1_Click);
}

void frmPesquisar::defineObjeto(const QString& sObjeto) {
    m_sObjeto = sObjeto;
    for (const Preparo& p : kPreparos) {
        if (sObjeto != QLatin1String(p.objeto))
            continue;
        setWindowTitle(QString::fromUtf8(p.titulo));
        m_txtNumero->setMaxLength(p.maximoNumero);
        if (p.meses) {
            m_mascara = MascaraPeriodo::Meses;
            m_MskDataInicial->setInputMask(kMascaraMeses);
            m_MskDataFinal->setInputMask(kMascaraMeses);
            m_lblMasc1->setText(QStringLiteral("MM/AAAA"));
            m_lblMasc2->setText(QStringLiteral("MM/AAAA"));
            m_SSTab1->setTabEnabled(1, false);
            m_SSTab1->setTabVisible(1, false);
        }
        return;
    }
}

void frmPesquisar::Pesquisa(QWidget* pai, const QString& sObjeto, MontaPasta montaPasta, const QIcon& icone) {
    frmPesquisar frm(std::move(montaPasta), pai);
    frm.defineObjeto(sObjeto);
    QIcon i = icone;
    if (i.isNull()) {
        if (auto* mdi = qobject_cast<QMainWindow*>(pai);
            mdi && qobject_cast<QMdiArea*>(mdi->centralWidget())) {
            if (QMdiSubWindow* ativa = static_cast<QMdiArea*>(mdi->centralWidget())->activeSubWindow())
                i = ativa->windowIcon();
        }
    }
    if (!i.isNull())
        frm.setWindowIcon(i);
    frm.exec();
}

void frmPesquisar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primeiraAtivacao)
        return;
    m_primeiraAtivacao = false;
    m_SSTab1->setCurrentIndex(0);
    m_abaAnterior = 0;
    m_fraTab0->setEnabled(true);
    m_fraTab1->setEnabled(false);
    m_txtNumero->setFocus();
}

bool frmPesquisar::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        controles::RotinasSorvane().TestaSelTexto(this);
    } else if (evento->type() == QEvent::FocusOut && objeto == m_txtNome) {
        const QString aparado = m_txtNome->text().trimmed();
        if (aparado != m_txtNome->text())
            m_txtNome->setText(aparado);
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmPesquisar::SSTab1_Click(int aba) {
    (m_abaAnterior == 1 ? m_fraTab1 : m_fraTab0)->setEnabled(false);
    (aba == 1 ? m_fraTab1 : m_fraTab0)->setEnabled(true);
    m_abaAnterior = aba;
    (aba == 1 ? m_txtMatricula : m_txtNumero)->setFocus();
}

void frmPesquisar::voltaPara(QWidget* campo, int aba) {
    m_SSTab1->setCurrentIndex(aba);
    campo->setFocus();
}

void frmPesquisar::cmdPesquisar_Click() {
    EntradaPesquisa e;
    e.numero = m_txtNumero->text();
    e.dataInicial = m_MskDataInicial->displayText();
    e.dataFinal = m_MskDataFinal->displayText();
    const QString mascara = m_MskDataInicial->inputMask();
    e.mascara = mascara == kMascaraDias    ? MascaraPeriodo::Dias
                : mascara == kMascaraMeses ? MascaraPeriodo::Meses
                                           : MascaraPeriodo::Outra;
    e.identificacao = m_SSTab1->isTabVisible(1);
    e.matricula = m_txtMatricula->text();
    e.nome = m_txtNome->text();

    // The refusals' warnings are shown with the normal pointer; the hourglass covers the refill.
    const ResultadoPesquisa r = MontaFiltroPesquisa(e);
    if (!r.ok) {
        switch (r.volta) {
        case CampoPesquisa::Numero:
            voltaPara(m_txtNumero, 0);
            break;
        case CampoPesquisa::Matricula:
            voltaPara(m_txtMatricula, 1);
            break;
        case CampoPesquisa::DataInicial:
            voltaPara(m_MskDataInicial, 0);
            break;
        case CampoPesquisa::DataFinal:
            voltaPara(m_MskDataFinal, 0);
            break;
        case CampoPesquisa::Nome:
            voltaPara(m_txtNome, 1);
            break;
        case CampoPesquisa::Nenhum:
            break;
        }
        return;
    }

    // Store and refill; a failure goes to the error window, and "Repetir" runs the refill again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool conhecido = GravaFiltroPesquisa(m_sObjeto, r.filtro);
    for (;;) {
        try {
            if (conhecido && m_montaPasta)
                m_montaPasta(m_sObjeto);
            break;
        } catch (const std::exception& x) {
            QApplication::restoreOverrideCursor();
            if (TrataErro(QStringLiteral("cmdPesquisar_Click"), ComoErro(x)) != TrataErroRepetir)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace zub
