#include "program/billfiles/forms/frmGeraDiscoConta.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Dialogos.h"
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

namespace zub {

namespace {
const char* const NomesMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                  "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
QString NomeDoTipo(int iTipo) {
    return iTipo == 0 ? QStringLiteral("Hospitalar") : QStringLiteral("Ambulatorial");
}
} // namespace

frmGeraDiscoConta::frmGeraDiscoConta(frmMDI* mdi, int iTipo, const QString& legenda, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      disco(iTipo), m_mdi(mdi) {
    setObjectName(QStringLiteral("frmGeraDiscoConta"));
    setWindowTitle(legenda.isEmpty()
                       ? QStringLiteral("Geração de arquivo de Conta ") + NomeDoTipo(disco.iTipo)
                       : legenda);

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
    QLabel* lblMes = rotulo(QStringLiteral("lblMes"), QStringLiteral("&Mês:"));
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    lblMes->setBuddy(cboMes);
    QLabel* lblAno = rotulo(QStringLiteral("lblAno"), QStringLiteral("&Ano:"));
    cboAno = new QComboBox(this);
    cboAno->setObjectName(QStringLiteral("cboAno"));
    lblAno->setBuddy(cboAno);

    lvwGeraDiscoCons = new QTreeWidget(this);
    lvwGeraDiscoCons->setObjectName(QStringLiteral("lvwGeraDiscoCons"));
    lvwGeraDiscoCons->setHeaderLabels({QStringLiteral("Nota")});
    lvwGeraDiscoCons->setRootIsDecorated(false);
    // The items are read-only: the writer takes each bill's number from the item's data.
    lvwGeraDiscoCons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwGeraDiscoCons->setMinimumHeight(180);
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
    cmdGerar->setDefault(true);
    cmdCancelar = botao(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"));

    auto* periodo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblMes, cboMes, lblAno, cboAno})
        periodo->addWidget(w);
    periodo->addStretch();
    auto* lado = new QVBoxLayout;
    lado->addWidget(cmdMarcar);
    lado->addWidget(cmdDesmarcar);
    lado->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addWidget(lvwGeraDiscoCons, 1);
    meio->addLayout(lado);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(cmdGerar);
    baixo->addWidget(cmdCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(periodo);
    tudo->addLayout(meio, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{label2, lblCaminho, label1})
        tudo->addWidget(w);
    tudo->addLayout(baixo);
    setMinimumWidth(460);

    QWidget* ordem[] = {cboMes, cboAno, lvwGeraDiscoCons, cmdMarcar, cmdDesmarcar, cmdGerar, cmdCancelar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(cmdMarcar, &QPushButton::clicked, this, [this] { MarcaTodas(true); });
    connect(cmdDesmarcar, &QPushButton::clicked, this, [this] { MarcaTodas(false); });
    connect(cmdGerar, &QPushButton::clicked, this, [this] { cmdGerar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    disco.marcaEnviadas = [this](const QSet<QString>& textos) { MarcaEnviadas(textos); };

    Carrega();

    connect(cboMes, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
    connect(cboAno, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
}

void frmGeraDiscoConta::Mostra(frmMDI* mdi, QWidget* pai, int iTipo, const QString& legenda) {
    frmGeraDiscoConta f(mdi, iTipo, legenda, pai);
    f.exec();
}

QString frmGeraDiscoConta::tituloGeracao() const {
    return QStringLiteral("Geração de Arquivo de ") + NomeDoTipo(disco.iTipo);
}

QString frmGeraDiscoConta::nomePasta() const {
    return disco.tipo().tabelaConta; // "ContaHospitalar" / "ContaAmbulatorial"
}

void frmGeraDiscoConta::Carrega() {
    m_primeiraVez = true;
    m_sair = false;
    // Only holding the critique of a file chosen elsewhere: nothing more to load.
    if (progresso().bSomenteCritica)
        return;
    const QString rotina = QStringLiteral("Form_Load");

    // The folder that opened the window, and its selected item's text ("202610 - 00012").
    bool pastaComItens = false;
    QString textoPasta;
    if (!Tenta(rotina, [&] {
            clsPasta* pasta = m_mdi ? m_mdi->oKvInterface().PastaAtiva() : nullptr;
            const auto itens = pasta ? pasta->Itens() : nullptr;
            // A folder with items but none selected gives the defaults, as an empty one does.
            const auto it = itens && itens->Count() > 0 ? pasta->SelectedItem() : std::nullopt;
            pastaComItens = it.has_value();
            if (it)
                textoPasta = it->ColText(1);
        })) {
        m_sair = true;
        return;
    }

    const QDate hoje = relogio().hoje();
    for (int i = 0; i < 12; ++i)
        cboMes->addItem(QString::fromUtf8(NomesMeses[i]), i + 1);
    int mes = hoje.month();
    if (pastaComItens) {
        const int m = int(std::trunc(Val(textoPasta.mid(4, 2))));
        mes = (m >= 1 && m <= 12) ? m : 0;
    }
    cboMes->setCurrentIndex(mes - 1);

    disco.NomArq = NomeArquivoSMH(lNumeroPrestador, disco.extensao());

    QStringList anos;
    if (!Tenta(rotina, [&] { anos = AnosComContas(disco.iTipo); })) {
        m_sair = true;
        return;
    }
    cboAno->addItems(anos);
    cboAno->setCurrentIndex(EscolheAno(anos, pastaComItens, textoPasta.left(4), hoje.year()));
    MontaListView();
}

void frmGeraDiscoConta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primeiraVez)
        return;
    m_primeiraVez = false;
    if (m_sair) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    lvwGeraDiscoCons->setFocus();
    caminhoArquivoSMH = pastaSMH + disco.NomArq;
    lblCaminho->setText(QDir::toNativeSeparators(caminhoArquivoSMH));
}

void frmGeraDiscoConta::MontaListView() {
    lvwGeraDiscoCons->clear();
    if (cboMes->currentIndex() < 0 || cboAno->currentIndex() < 0)
        return;
    const int ano = cboAno->currentText().toInt();
    const int mes = cboMes->currentData().toInt();
    QList<ItemConta> contas;
    if (!Tenta(QStringLiteral("MontaListView"), [&] { contas = ContasDoMes(disco.iTipo, ano, mes); })) {
        FechaRecordSet();
        return;
    }
    QTreeWidgetItem* primeiro = nullptr;
    for (const ItemConta& c : contas) {
        auto* it = new QTreeWidgetItem(lvwGeraDiscoCons,
                                       {QString::number(c.numero).rightJustified(5, QLatin1Char('0'))});
        it->setData(0, Qt::UserRole, c.numero);
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        const bool marcado = m_primeiraVez && ItemSelecionado(ChaveConta(ano, mes, c.numero), nomePasta());
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        if (marcado && !primeiro)
            primeiro = it;
    }
    if (!primeiro && lvwGeraDiscoCons->topLevelItemCount() > 0)
        primeiro = lvwGeraDiscoCons->topLevelItem(0);
    if (primeiro) {
        lvwGeraDiscoCons->setCurrentItem(primeiro);
        lvwGeraDiscoCons->scrollToItem(primeiro);
    }
}

void frmGeraDiscoConta::MarcaTodas(bool marcar) {
    for (int i = 0; i < lvwGeraDiscoCons->topLevelItemCount(); ++i)
        lvwGeraDiscoCons->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void frmGeraDiscoConta::CopiaItens() {
    disco.itens.clear();
    for (int i = 0; i < lvwGeraDiscoCons->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvwGeraDiscoCons->topLevelItem(i);
        disco.itens << ItemConta{it->data(0, Qt::UserRole).toLongLong(), it->checkState(0) == Qt::Checked};
    }
    disco.mes = cboMes->currentData().toInt();
    disco.ano = cboAno->currentText();
}

void frmGeraDiscoConta::MarcaEnviadas(const QSet<QString>& textos) {
    if (!m_mdi)
        return;
    Tenta(QStringLiteral("Critica"), [&] {
        clsPasta* pasta = m_mdi->oKvInterface().Pastas().Item(nomePasta());
        const auto itens = pasta ? pasta->Itens() : nullptr;
        if (!itens)
            return;
        for (int i = 1; i <= itens->Count(); ++i) {
            clsItem it = itens->Item(i);
            if (textos.contains(it.ColText(1)))
                it.defineCategoria(QStringLiteral("Enviado"));
        }
    });
}

void frmGeraDiscoConta::cmdGerar_Click() {
    CopiaItens();
    bool algum = false;
    for (const ItemConta& it : disco.itens)
        algum = algum || it.marcado;
    if (!algum) {
        MsgBox(QStringLiteral("Nenhuma nota foi selecionada para gerar o arquivo."), Botoes::OK,
               Icone::Exclamacao, tituloGeracao());
        lvwGeraDiscoCons->setFocus();
        return;
    }
    if (!caminhoArquivoSMH.toUpper().endsWith(QLatin1Char('/') + disco.NomArq.toUpper()))
        caminhoArquivoSMH +=
            (caminhoArquivoSMH.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + disco.NomArq;
    if (const auto falha = TestaDestinoConta(caminhoArquivoSMH)) {
        MsgBox(falha->texto, Botoes::OK, Icone::Critico, falha->titulo);
        return;
    }

    Progresso& p = progresso();
    p.bSomenteCritica = false;
    frmProgressBarr::MostraModal(this, [&] { p.geraEValida(disco, caminhoArquivoSMH); });
    if (p.bCancel) {
        Ampulheta(false);
        return;
    }

    if (MsgBox(disco.resultado().mensagem, Botoes::SimNao, Icone::Pergunta, tituloGeracao()) ==
        Resposta::Sim) {
        Ampulheta(true);
        Tenta(QStringLiteral("cmdGerar"), [&] {
            frmRelatorioNoVideo f(this);
            const QString titulo = QStringLiteral("Relatório de Crítica de Conta ") + NomeDoTipo(disco.iTipo);
            f.setWindowTitle(titulo);
            f.RPT.Titulo(titulo);
            f.RPT.ArquivoRelatorio(CaminhoModelo(QStringLiteral("RelatorioCriticaConta.Rpt"), iTipoRelat));
            f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
            f.defineZoom(75);
            Ampulheta(false);
            f.exec();
        });
    }
    Ampulheta(false);
    accept();
}

} // namespace zub
