/*
 * Builds the search dialog, tunes it for one folder and turns its input into a stored filter.
 * defineObjeto looks the folder up in kPreparos to set the caption and the number's length, and
 * for month-based folders it sets month masks and hides the identification tab. On Pesquisar,
 * cmdPesquisar_Click gathers the boxes into an EntradaPesquisa and has MontaFiltroPesquisa check
 * it; on refusal, focus returns to the named box on its tab. On success it stores the filter and
 * calls the main window's refill under a wait cursor, and closes only if that succeeds. The frame
 * of the current tab is kept enabled and the other disabled.
 */
#include "program/shell/forms/frmPesquisar.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/TrataErro.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace zub {
namespace {

// In these Qt input masks each 0 takes an optional digit and _ marks blank places, so an untouched
// date box reads "__/__/____" through displayText.
const QString kMascaraDias = QStringLiteral("00/00/0000;_");
const QString kMascaraMeses = QStringLiteral("00/0000;_");

QLabel* Rotulo(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A box wide enough for `amostra`, the longest text it takes, and never narrower.
QLineEdit* Caixa(const QString& nome, QWidget* pai, int maximo, const QString& amostra) {
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMaxLength(maximo);
    // The frame, the box's inner margin of 2 pixels a side and room for the cursor.
    const int largura = t->fontMetrics().horizontalAdvance(amostra) +
                        2 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t) + 4 + 4;
    // The box is fixed in both directions, so the grid keeps it at the computed width instead of
    // stretching it.
    t->setMinimumWidth(largura);
    t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return t;
}

// Per-folder settings: the name defineObjeto matches, the UTF-8 caption, the number box's maximum
// length, and whether the period is given in months.
struct Preparo {
    const char* objeto;
    const char* titulo;
    int maximoNumero;
    bool meses;
};
// A folder not listed here keeps the constructor's defaults: the caption "Pesquisar", five digits,
// day masks and the tab "Identificação" shown.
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

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    m_SSTab1->addTab(aba0, QStringLiteral("Geral"));
    m_SSTab1->addTab(aba1, QStringLiteral("Identificação"));

    // Each page holds a frame, which is switched on and off with its tab.
    auto moldura = [](QWidget* aba, const char* nome) {
        auto* f = new QFrame(aba);
        f->setObjectName(QLatin1String(nome));
        f->setFrameShape(QFrame::NoFrame);
        auto* l = new QVBoxLayout(aba);
        l->addWidget(f);
        l->addStretch(1);
        return f;
    };
    m_fraTab0 = moldura(aba0, "fraTab0");
    m_txtNumero = Caixa(QStringLiteral("txtNumero"), m_fraTab0, 5, QStringLiteral("00000"));
    m_MskDataInicial = Caixa(QStringLiteral("MskDataInicial"), m_fraTab0, 10, QStringLiteral("00/00/0000"));
    m_MskDataFinal = Caixa(QStringLiteral("MskDataFinal"), m_fraTab0, 10, QStringLiteral("00/00/0000"));
    m_lblMasc1 = new QLabel(QStringLiteral("dd/mm/aaaa"), m_fraTab0);
    m_lblMasc1->setObjectName(QStringLiteral("lblMasc1"));
    m_lblMasc2 = new QLabel(QStringLiteral("dd/mm/aaaa"), m_fraTab0);
    m_lblMasc2->setObjectName(QStringLiteral("lblMasc2"));
    m_MskDataInicial->setInputMask(kMascaraDias);
    m_MskDataFinal->setInputMask(kMascaraDias);
    auto* grade0 = new QGridLayout(m_fraTab0);
    grade0->addWidget(Rotulo(QStringLiteral("Label7"), QStringLiteral("Número da Nota:"), m_fraTab0), 0, 0);
    grade0->addWidget(m_txtNumero, 0, 1);
    grade0->addWidget(Rotulo(QStringLiteral("Label6"), QStringLiteral("Data Inicial:"), m_fraTab0), 1, 0);
    grade0->addWidget(m_MskDataInicial, 1, 1);
    grade0->addWidget(m_lblMasc1, 1, 2);
    grade0->addWidget(Rotulo(QStringLiteral("Label8"), QStringLiteral("Data Final:"), m_fraTab0), 2, 0);
    grade0->addWidget(m_MskDataFinal, 2, 1);
    grade0->addWidget(m_lblMasc2, 2, 2);
    grade0->setColumnStretch(3, 1);

    m_fraTab1 = moldura(aba1, "fraTab1");
    m_fraTab1->setEnabled(false);
    m_txtMatricula = Caixa(QStringLiteral("txtMatricula"), m_fraTab1, 13, QStringLiteral("0000000000000"));
    m_txtNome = Caixa(QStringLiteral("txtNome"), m_fraTab1, 45, QString());
    // The name box has no sample text, so this fixed minimum sets its width; it may still expand
    // within its grid cell.
    m_txtNome->setMinimumWidth(Px(4632));
    m_txtNome->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* lblNome = Rotulo(QStringLiteral("Label4"), QStringLiteral("Nome:"), m_fraTab1);
    lblNome->setBuddy(m_txtNome);
    auto* grade1 = new QGridLayout(m_fraTab1);
    grade1->addWidget(Rotulo(QStringLiteral("Label5"), QStringLiteral("Matrícula:"), m_fraTab1), 0, 0);
    grade1->addWidget(m_txtMatricula, 0, 1, Qt::AlignLeft);
    grade1->addWidget(lblNome, 1, 0);
    grade1->addWidget(m_txtNome, 1, 1);
    grade1->setColumnStretch(2, 1);

    m_cmdPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_cmdPesquisar->setObjectName(QStringLiteral("cmdPesquisar"));
    m_cmdPesquisar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setAutoDefault(false);
    for (QPushButton* b : {m_cmdPesquisar, m_cmdCancelar})
        b->setMinimumWidth(Px(1224));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_cmdPesquisar);
    botoes->addWidget(m_cmdCancelar);
    auto* janela = new QVBoxLayout(this);
    janela->addWidget(m_SSTab1);
    janela->addLayout(botoes);
    // The dialog takes the size its contents ask for, in any font; set now, before the window
    // exists.
    janela->setSizeConstraint(QLayout::SetFixedSize);
    // Activating the layout now computes the fixed size from the widgets just added.
    janela->activate();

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

// The name is stored even when it is not in kPreparos, and only the first matching entry is
// applied. Day-based entries change only the caption and the number's length.
void frmPesquisar::defineObjeto(const QString& sObjeto) {
    m_sObjeto = sObjeto;
    for (const Preparo& p : kPreparos) {
        if (sObjeto != QLatin1String(p.objeto))
            continue;
        setWindowTitle(QString::fromUtf8(p.titulo));
        m_txtNumero->setMaxLength(p.maximoNumero);
        if (p.meses) {
            // m_mascara is recorded here, but cmdPesquisar_Click reads the mask back from the date
            // box itself.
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
        // The central widget is checked to be a QMdiArea before the static_cast. Any other parent,
        // or no active child, leaves `i` null, so no icon is set.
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

// The setup runs on the first show only: tab 0 is made current with its frame on and the other
// off, and the cursor goes to the number box.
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
        // Any filtered box that gains focus runs TestaSelTexto on the whole dialog.
        controles::RotinasSorvane().TestaSelTexto(this);
    } else if (evento->type() == QEvent::FocusOut && objeto == m_txtNome) {
        // Leaving the name box trims its surrounding spaces, so "  ab  " becomes "ab". setText is
        // skipped when there is nothing to trim.
        const QString aparado = m_txtNome->text().trimmed();
        if (aparado != m_txtNome->text())
            m_txtNome->setText(aparado);
    }
    return QDialog::eventFilter(objeto, evento);
}

// Any tab index other than 1 counts as tab 0, both for the frame to disable (taken from
// m_abaAnterior) and for the frame to enable.
void frmPesquisar::SSTab1_Click(int aba) {
    (m_abaAnterior == 1 ? m_fraTab1 : m_fraTab0)->setEnabled(false);
    (aba == 1 ? m_fraTab1 : m_fraTab0)->setEnabled(true);
    m_abaAnterior = aba;
    (aba == 1 ? m_txtMatricula : m_txtNumero)->setFocus();
}

// Changing the tab fires currentChanged, so SSTab1_Click switches the frames and focuses the
// page's first box; the setFocus that follows then moves focus to the refused box. Asking for the
// tab already shown fires no signal and only moves focus.
void frmPesquisar::voltaPara(QWidget* campo, int aba) {
    m_SSTab1->setCurrentIndex(aba);
    campo->setFocus();
}

void frmPesquisar::cmdPesquisar_Click() {
    EntradaPesquisa e;
    e.numero = m_txtNumero->text();
    // displayText keeps the mask's blanks, so a half-typed date reaches the check as, for example,
    // "12/__/____".
    e.dataInicial = m_MskDataInicial->displayText();
    e.dataFinal = m_MskDataFinal->displayText();
    const QString mascara = m_MskDataInicial->inputMask();
    e.mascara = mascara == kMascaraDias    ? MascaraPeriodo::Dias
                : mascara == kMascaraMeses ? MascaraPeriodo::Meses
                                           : MascaraPeriodo::Outra;
    // The tab is hidden only for month-based folders, so this tells the check whether the
    // matrícula and the name apply.
    e.identificacao = m_SSTab1->isTabVisible(1);
    e.matricula = m_txtMatricula->text();
    e.nome = m_txtNome->text();

    // The refusals' warnings are shown with the normal pointer; the hourglass covers the refill.
    const ResultadoPesquisa r = MontaFiltroPesquisa(e);
    // On refusal the switch picks the box named by r.volta and its tab. Nenhum leaves focus where
    // it is, and the dialog stays open in every case.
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
    // The wait cursor is off while the error window is open.
    std::optional<CursorEspera> espera(std::in_place);
    // The filter is stored before the refill. The refill runs only when the store returns true and
    // a refill function was given.
    const bool conhecido = GravaFiltroPesquisa(m_sObjeto, r.filtro);
    const bool ok = Tenta(
        QStringLiteral("cmdPesquisar_Click"),
        [&] {
            // The error handler drops the cursor, so when the refill runs again the cursor is
            // restored here first.
            if (!espera)
                espera.emplace();
            if (conhecido && m_montaPasta)
                m_montaPasta(m_sObjeto);
        },
        [&](const Erro&) {
            espera.reset();
            return false;
        });
    // The pointer is restored before the dialog is accepted. On failure the dialog stays open with
    // its entries.
    espera.reset();
    if (ok)
        accept();
}

} // namespace zub
