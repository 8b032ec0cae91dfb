#include "program/notefiles/forms/frmGeraDiscoNota.h"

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
#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace zub {

namespace {
const QStringList Meses{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
} // namespace

frmGeraDiscoNota::frmGeraDiscoNota(frmMDI* mdi, std::unique_ptr<DiscoNota> disco,
                                   const ValoresGeracao& valores, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mdi(mdi), m_disco(std::move(disco)), m_valores(valores) {
    setObjectName(valores.nomeForm);
    setWindowTitle(valores.caption);

    auto* lblMes = new QLabel(QStringLiteral("&Mês:"), this);
    lblMes->setObjectName(QStringLiteral("lblMes"));
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    lblMes->setBuddy(cboMes);
    auto* lblAno = new QLabel(QStringLiteral("&Ano:"), this);
    lblAno->setObjectName(QStringLiteral("lblAno"));
    cboAno = new QComboBox(this);
    cboAno->setObjectName(QStringLiteral("cboAno"));
    lblAno->setBuddy(cboAno);

    lvwGeraDisco = new QTreeWidget(this);
    lvwGeraDisco->setObjectName(QStringLiteral("lvwGeraDisco"));
    lvwGeraDisco->setHeaderLabels({QStringLiteral("Nota")});
    lvwGeraDisco->setRootIsDecorated(false);
    lvwGeraDisco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwGeraDisco->setMinimumHeight(180);

    cmdMarcar = new QPushButton(QStringLiteral("Marcar &Todas"), this);
    cmdMarcar->setObjectName(QStringLiteral("cmdMarcar"));
    cmdDesmarcar = new QPushButton(QStringLiteral("&Desmarcar Todas"), this);
    cmdDesmarcar->setObjectName(QStringLiteral("cmdDesmarcar"));

    auto* label2 = new QLabel(QStringLiteral("Caminho onde será gerado o arquivo SMH:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    lblCaminho = new QLabel(this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    QFont negrito = lblCaminho->font();
    negrito.setBold(true);
    lblCaminho->setFont(negrito);
    lblCaminho->setWordWrap(true);
    auto* label1 =
        new QLabel(QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"), this);
    label1->setObjectName(QStringLiteral("Label1"));

    cmdGerar = new QPushButton(QStringLiteral("Gerar"), this);
    cmdGerar->setObjectName(QStringLiteral("cmdGerar"));
    cmdGerar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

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
    setMinimumWidth(440);

    setTabOrder(cboMes, cboAno);
    setTabOrder(cboAno, lvwGeraDisco);
    setTabOrder(lvwGeraDisco, cmdMarcar);
    setTabOrder(cmdMarcar, cmdDesmarcar);
    setTabOrder(cmdDesmarcar, cmdGerar);
    setTabOrder(cmdGerar, cmdCancelar);

    connect(cmdMarcar, &QPushButton::clicked, this, [this] { MarcaTodas(true); });
    connect(cmdDesmarcar, &QPushButton::clicked, this, [this] { MarcaTodas(false); });
    connect(cmdGerar, &QPushButton::clicked, this, [this] { cmdGerar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    Carrega();

    connect(cboMes, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
    connect(cboAno, &QComboBox::currentIndexChanged, this, [this] { MontaListView(); });
}

frmGeraDiscoNota::~frmGeraDiscoNota() = default;

QString CompletaCaminho(const QString& caminho, const QString& nomArq) {
    if (caminho.endsWith(nomArq, Qt::CaseInsensitive) &&
        (caminho.size() == nomArq.size() ||
         caminho.at(caminho.size() - nomArq.size() - 1) == QLatin1Char('/') ||
         caminho.at(caminho.size() - nomArq.size() - 1) == QLatin1Char('\\')))
        return caminho;
    return caminho + (caminho.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + nomArq;
}

void frmGeraDiscoNota::Carrega() {
    // Only holding the critique of a file chosen elsewhere: nothing to load.
    if (progresso().bSomenteCritica)
        return;
    m_primeiraAtivacao = true;
    m_descarregaNaAtivacao = false;
    const QString rotina = QStringLiteral("Form_Load");

    // The folder that opened the window, and its selected item's year and month.
    bool pastaComItens = false;
    QString anoPasta, mesPasta;
    Tenta(rotina, [&] {
        clsPasta* pasta = m_mdi ? m_mdi->oKvInterface().PastaAtiva() : nullptr;
        const auto itens = pasta ? pasta->Itens() : nullptr;
        // A folder with items but none selected gives the defaults, as an empty one does.
        const auto it = itens && itens->Count() > 0 ? pasta->SelectedItem() : std::nullopt;
        pastaComItens = it.has_value();
        if (it) {
            anoPasta = it->ColText(1);
            mesPasta = it->ColText(2);
        }
    });

    const QDate hoje = relogio().hoje();
    for (int i = 0; i < Meses.size(); ++i)
        cboMes->addItem(Meses[i], i + 1);
    int mes = hoje.month();
    if (pastaComItens) {
        const int m = int(std::trunc(Val(mesPasta)));
        mes = (m >= 1 && m <= 12) ? m : -1;
    }
    cboMes->setCurrentIndex(mes - 1 >= 0 ? mes - 1 : -1);

    m_disco->NomArq = NomeArquivoSMH(lNumeroPrestador, m_valores.tipo);

    QStringList anos;
    if (!Tenta(rotina, [&] { anos = AnosComNotas(m_valores.tr); })) {
        m_descarregaNaAtivacao = true;
        return;
    }
    cboAno->addItems(anos);
    cboAno->setCurrentIndex(EscolheAno(anos, pastaComItens, anoPasta, hoje.year()));
    MontaListView();
}

void frmGeraDiscoNota::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primeiraAtivacao && !m_descarregaNaAtivacao)
        return;
    if (m_descarregaNaAtivacao) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_primeiraAtivacao = false;
    lvwGeraDisco->setFocus();
    caminhoArquivoSMH = pastaSMH + m_disco->NomArq;
    lblCaminho->setText(QDir::toNativeSeparators(caminhoArquivoSMH));
}

void frmGeraDiscoNota::MontaListView() {
    lvwGeraDisco->clear();
    if (cboMes->currentIndex() < 0 || cboAno->currentIndex() < 0)
        return;
    QList<ItemDisco> notas;
    if (!Tenta(QStringLiteral("MontaListView"), [&] {
            notas = NotasDoMes(m_valores.tr, cboAno->currentText().toInt(), cboMes->currentData().toInt(),
                               m_valores.digitos);
        })) {
        FechaRecordSet();
        return;
    }
    QTreeWidgetItem* lembrado = nullptr;
    for (const ItemDisco& n : notas) {
        auto* it = new QTreeWidgetItem(lvwGeraDisco, {n.numero});
        it->setData(0, Qt::UserRole, n.lote);
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        const bool marcado = m_primeiraAtivacao && ItemSelecionado(ChaveNota(n.lote), m_valores.pasta);
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        if (marcado && !lembrado)
            lembrado = it;
    }
    if (!lembrado && lvwGeraDisco->topLevelItemCount() > 0)
        lembrado = lvwGeraDisco->topLevelItem(0);
    if (lembrado) {
        lvwGeraDisco->setCurrentItem(lembrado);
        lvwGeraDisco->scrollToItem(lembrado);
    }
}

void frmGeraDiscoNota::MarcaTodas(bool marcar) {
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i)
        lvwGeraDisco->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void frmGeraDiscoNota::CopiaItens() {
    m_disco->itens.clear();
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvwGeraDisco->topLevelItem(i);
        m_disco->itens << ItemDisco{it->text(0), it->data(0, Qt::UserRole).toLongLong(),
                                    it->checkState(0) == Qt::Checked};
    }
    m_disco->mes = cboMes->currentData().toInt();
    m_disco->ano = cboAno->currentText();
}

void frmGeraDiscoNota::cmdGerar_Click() {
    CopiaItens();
    bool algum = false;
    for (const ItemDisco& it : m_disco->itens)
        algum = algum || it.marcado;
    if (!algum) {
        MsgBox(QStringLiteral("Não existem notas selecionadas."), Botoes::OK, Icone::Exclamacao,
               m_valores.tituloAvisos);
        return;
    }
    if (m_valores.completaCaminho)
        caminhoArquivoSMH = CompletaCaminho(caminhoArquivoSMH, m_disco->NomArq);
    if (const auto falha = TestaDestino(caminhoArquivoSMH)) {
        const bool proprio = !m_valores.tituloAvisos.isEmpty() && falha->titulo != QStringLiteral("Erro");
        MsgBox(falha->texto, Botoes::OK, Icone::Critico, proprio ? m_valores.tituloAvisos : falha->titulo);
        return;
    }

    Progresso& p = progresso();
    p.bSomenteCritica = false;
    frmProgressBarr::MostraModal(this, [&] { p.geraEValida(*m_disco, caminhoArquivoSMH); });
    if (p.bCancel) {
        Ampulheta(false);
        return;
    }

    const ResultadoCritica& resultado = m_disco->resultado();
    const int modo = resultado.modo;
    const Resposta r =
        modo == 3 ? MsgBox(resultado.mensagem, Botoes::OK, Icone::Critico, m_valores.tituloResultado)
                  : MsgBox(resultado.mensagem, Botoes::SimNao, Icone::Pergunta, m_valores.tituloResultado);
    if (r == Resposta::Sim) {
        Ampulheta(true);
        Tenta(QStringLiteral("cmdGerar"), [&] {
            frmRelatorioNoVideo f(this);
            f.setWindowTitle(m_valores.captionRelatorio);
            f.RPT.Titulo(m_valores.captionRelatorio);
            f.RPT.ArquivoRelatorio(CaminhoModelo(QStringLiteral("RelatorioCritica.Rpt"), iTipoRelat));
            f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
            f.defineZoom(75);
            Ampulheta(false);
            f.exec();
        });
    }
    Ampulheta(false);
    if (m_valores.ficaAbertaNaRecusa) {
        // The emergency-care critique gives the sent notes their category: the folder is
        // refreshed after a clean run only; a refusal keeps the window open unless the
        // refusal closes it.
        if (modo == 1 && m_mdi)
            m_mdi->MontaPasta(m_valores.pasta);
        if (modo == 3 && !resultado.fecharJanela)
            return;
        accept();
        return;
    }
    if (m_mdi)
        m_mdi->MontaPasta(m_valores.pasta);
    accept();
}

} // namespace zub
