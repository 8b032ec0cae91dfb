/*
 * Builds the shared generation dialog and drives it from loading to the generated file. The
 * constructor only lays out the widgets. `inicia` runs `Carrega`, which fills the month and year
 * combos and builds the list, and only then follows the combos. The first `showEvent` either
 * closes a window whose loading failed or sets the file's path. `m_primeiraAtivacao` is shared by
 * `Carrega`, `MontaListView` and `showEvent`: while it holds, the list's items are pre-marked from
 * the folder's selection. "Gerar" copies the marks into the job, runs the generation, then shows
 * the outcome, offers the report and hands over to `depoisDoResultado`.
 */
#include "program/arquivos/forms/JanelaGeracao.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/folders/Pastas.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <memory>

namespace zub {

namespace {
// Month names in calendar order; `Carrega` stores index i with data i + 1, so "Março" carries 3.
const QStringList MesesGeracao{
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
} // namespace

// The title hints leave only a title bar, a system menu and a close button.
JanelaGeracao::JanelaGeracao(frmMDI* mdi, const DesenhoGeracao& desenho, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mdi(mdi) {
    setObjectName(desenho.nomeForm);
    setWindowTitle(desenho.caption);

    const auto rotulo = [this](const QString& nome, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nome);
        return l;
    };
    const auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        return b;
    };
    // The "&" marks a mnemonic, and `setBuddy` sends Alt+M or Alt+A to the combo next to the
    // label.
    QLabel* lblMes = rotulo(QStringLiteral("lblMes"), QStringLiteral("&Mês:"));
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    lblMes->setBuddy(cboMes);
    QLabel* lblAno = rotulo(QStringLiteral("lblAno"), QStringLiteral("&Ano:"));
    cboAno = new QComboBox(this);
    cboAno->setObjectName(QStringLiteral("cboAno"));
    lblAno->setBuddy(cboAno);

    lvwGeraDisco = new QTreeWidget(this);
    lvwGeraDisco->setObjectName(desenho.nomeLista);
    lvwGeraDisco->setHeaderLabels({QStringLiteral("Nota")});
    lvwGeraDisco->setRootIsDecorated(false);
    // The items are read-only: the job takes each item's value from the item's data.
    lvwGeraDisco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwGeraDisco->setMinimumHeight(180);
    cmdMarcar = botao(QStringLiteral("cmdMarcar"), QStringLiteral("Marcar &Todas"));
    cmdDesmarcar = botao(QStringLiteral("cmdDesmarcar"), QStringLiteral("&Desmarcar Todas"));

    QLabel* label2 =
        rotulo(QStringLiteral("Label2"), QStringLiteral("Caminho onde será gerado o arquivo SMH:"));
    lblCaminho = rotulo(QStringLiteral("lblCaminho"), QString());
    QFont negrito = lblCaminho->font();
    negrito.setBold(true);
    lblCaminho->setFont(negrito);
    lblCaminho->setWordWrap(true);
    QLabel* label1 = rotulo(QStringLiteral("Label1"),
                            QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"));
    cmdGerar = botao(QStringLiteral("cmdGerar"), QStringLiteral("Gerar"));
    // As the default button, Enter in the dialog triggers "Gerar".
    cmdGerar->setDefault(true);
    cmdCancelar = botao(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"));

    auto* escolhas = new QGridLayout;
    escolhas->addWidget(lblMes, 0, 0);
    escolhas->addWidget(cboMes, 0, 1);
    escolhas->addWidget(lblAno, 0, 2);
    escolhas->addWidget(cboAno, 0, 3);
    auto* marcas = new QVBoxLayout;
    marcas->addWidget(cmdMarcar);
    marcas->addWidget(cmdDesmarcar);
    marcas->addStretch();
    auto* lista = new QHBoxLayout;
    lista->addWidget(lvwGeraDisco, 1);
    lista->addLayout(marcas);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdGerar);
    botoes->addWidget(cmdCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(escolhas);
    raiz->addLayout(lista, 1);
    raiz->addWidget(label2);
    raiz->addWidget(lblCaminho);
    raiz->addWidget(label1);
    raiz->addLayout(botoes);
    setMinimumWidth(desenho.larguraMinima);

    // Chains the tab order pairwise: month, year, list, the two mark buttons, Gerar, Cancelar.
    QWidget* ordem[] = {cboMes, cboAno, lvwGeraDisco, cmdMarcar, cmdDesmarcar, cmdGerar, cmdCancelar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(cmdMarcar, &QPushButton::clicked, this, [this] { MarcaTodas(true); });
    connect(cmdDesmarcar, &QPushButton::clicked, this, [this] { MarcaTodas(false); });
    connect(cmdGerar, &QPushButton::clicked, this, [this] { cmdGerar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

JanelaGeracao::~JanelaGeracao() = default;

void JanelaGeracao::inicia() {
    Carrega();
    // Connected only after `Carrega`, so filling the combos does not rebuild the list on each
    // index change. `Carrega` calls `MontaListView` once at its end.
    connect(cboMes, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
    connect(cboAno, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
}

void JanelaGeracao::Carrega() {
    // In critique-only mode the flag comes from the kind, and `showEvent` then only sets the path.
    // The combos stay empty, so `MontaListView` keeps the list empty.
    m_primeiraAtivacao = ativaSoParaCritica();
    m_fechaNaAtivacao = false;
    // Only holding the critique of a file chosen elsewhere: nothing to load.
    if (progresso().bSomenteCritica)
        return;
    m_primeiraAtivacao = true;
    const QString rotina = QStringLiteral("Form_Load");

    // The folder that opened the window, and its selected item's year and month.
    bool pastaComItens = false;
    QString anoPasta, mesPasta;
    // `Tenta` returns false when the step fails in the error window. Unless the kind closes on
    // that, the current month and the defaults stand.
    const bool leu = Tenta(rotina, [&] {
        clsPasta* p = m_mdi ? m_mdi->oKvInterface().PastaAtiva() : nullptr;
        const auto itens = p ? p->Itens() : nullptr;
        // A folder with items but none selected gives the defaults, as an empty one does.
        const auto it = itens && itens->Count() > 0 ? p->SelectedItem() : std::nullopt;
        pastaComItens = it.has_value();
        if (it)
            periodoDaPasta(*it, anoPasta, mesPasta);
    });
    if (!leu && fechaSePastaFalha()) {
        m_fechaNaAtivacao = true;
        return;
    }

    const QDate hoje = relogio().hoje();
    for (int i = 0; i < MesesGeracao.size(); ++i)
        cboMes->addItem(MesesGeracao[i], i + 1);
    int mes = hoje.month();
    if (pastaComItens) {
        // A folder month outside 1..12 gives `mes` 0 and index -1: no month is current, so the
        // list stays empty. For example, "13" gives 13, then 0.
        const int m = int(std::trunc(Val(mesPasta)));
        mes = (m >= 1 && m <= 12) ? m : 0;
    }
    cboMes->setCurrentIndex(mes - 1);

    job().NomArq = NomeArquivoSMH(lNumeroPrestador, extensao());

    QStringList anos;
    // Without the years the window cannot work; `showEvent` rejects it on its first show.
    if (!Tenta(rotina, [&] { anos = anosComItens(); })) {
        m_fechaNaAtivacao = true;
        return;
    }
    cboAno->addItems(anos);
    cboAno->setCurrentIndex(EscolheAno(anos, pastaComItens, anoPasta, hoje.year()));
    MontaListView();
}

void JanelaGeracao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show after `Carrega` does anything, or a show that must close the window.
    // Later shows return here.
    if (!m_primeiraAtivacao && !m_fechaNaAtivacao)
        return;
    m_primeiraAtivacao = false;
    if (m_fechaNaAtivacao) {
        // Queued, so the rejection runs after the show event has been handled rather than inside
        // it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    lvwGeraDisco->setFocus();
    // The configured folder plus the job's file name set in `Carrega`; `cmdGerar_Click` completes
    // this path before generating.
    caminhoArquivoSMH = pastaSMH + job().NomArq;
    lblCaminho->setText(QDir::toNativeSeparators(caminhoArquivoSMH));
}

void JanelaGeracao::MontaListView() {
    lvwGeraDisco->clear();
    // With no month (index -1) or no year (empty list of years), the list stays cleared.
    if (cboMes->currentIndex() < 0 || cboAno->currentIndex() < 0)
        return;
    const int ano = cboAno->currentText().toInt();
    const int mes = cboMes->currentData().toInt();
    QList<ItemGeracao> itens;
    // On failure the kind's open record set is closed, and the list stays empty from the `clear`
    // above.
    if (!Tenta(QStringLiteral("MontaListView"), [&] { itens = itensDoPeriodo(ano, mes); })) {
        FechaRecordSet();
        return;
    }
    const QString pastaDosItens = pasta();
    QTreeWidgetItem* lembrado = nullptr;
    for (const ItemGeracao& i : itens) {
        auto* it = new QTreeWidgetItem(lvwGeraDisco, {i.texto});
        it->setData(0, Qt::UserRole, i.dado);
        // Checkable but never editable, so the value read back in `CopiaItens` is the data stored
        // just above.
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // Pre-marks only during the first load. After the first show the flag is false, so a new
        // period shows every item unchecked.
        const bool marcado = m_primeiraAtivacao && ItemSelecionado(i.chave, pastaDosItens);
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        if (marcado && !lembrado)
            lembrado = it;
    }
    // The current row is the first pre-marked item, else the first row; an empty list has none.
    if (!lembrado && lvwGeraDisco->topLevelItemCount() > 0)
        lembrado = lvwGeraDisco->topLevelItem(0);
    if (lembrado) {
        lvwGeraDisco->setCurrentItem(lembrado);
        lvwGeraDisco->scrollToItem(lembrado);
    }
}

void JanelaGeracao::MarcaTodas(bool marcar) {
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i)
        lvwGeraDisco->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void JanelaGeracao::CopiaItens() {
    limpaItens();
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvwGeraDisco->topLevelItem(i);
        poeItem(it->text(0), it->data(0, Qt::UserRole).toLongLong(), it->checkState(0) == Qt::Checked);
    }
    // The month comes from the combo's data (1..12), the year from the combo's text.
    job().mes = cboMes->currentData().toInt();
    job().ano = cboAno->currentText();
}

void JanelaGeracao::cmdGerar_Click() {
    CopiaItens();
    // With nothing checked, the kind's message is shown and the window stays open for another
    // choice.
    if (!algumMarcado()) {
        avisaSemItens();
        return;
    }
    caminhoArquivoSMH = completaCaminho(caminhoArquivoSMH);
    // A refused target leaves the window open; the kind has already shown why.
    if (!destinoAceito(caminhoArquivoSMH))
        return;

    Progresso& p = progresso();
    // Cleared so the progress run generates the file instead of only critiquing one.
    p.bSomenteCritica = false;
    frmProgressBarr::MostraModal(this, [&] { p.geraEValida(job(), caminhoArquivoSMH); });
    // A cancelled run shows no outcome and keeps the window open.
    if (p.bCancel) {
        Ampulheta(false);
        return;
    }

    const ResultadoCritica& resultado = job().resultado();
    // The report reads the provider's database through a model chosen by `modeloRelatorio` and
    // `iTipoRelat`, at 75% zoom.
    if (mostraResultado(resultado) == Resposta::Sim) {
        Ampulheta(true);
        Tenta(QStringLiteral("cmdGerar"), [&] {
            frmRelatorioNoVideo f(this);
            const QString titulo = tituloRelatorio();
            f.setWindowTitle(titulo);
            f.RPT.Titulo(titulo);
            f.RPT.ArquivoRelatorio(CaminhoModelo(modeloRelatorio(), iTipoRelat));
            f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
            f.defineZoom(75);
            // The wait cursor is restored before the report's modal loop starts.
            Ampulheta(false);
            f.exec();
        });
    }
    // Reached whether the report was declined, shown or failed, so `depoisDoResultado` follows
    // every outcome that was shown.
    Ampulheta(false);
    depoisDoResultado(resultado);
}

} // namespace zub
