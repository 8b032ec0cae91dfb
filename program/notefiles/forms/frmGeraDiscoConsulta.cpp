#include "program/notefiles/forms/frmGeraDiscoConsulta.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/folders/Pastas.h"
#include "program/notefiles/ArquivoSMH.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "program/shell/relatorios/DescricaoRelatorio.h"
#include "program/shell/relatorios/FonteBanco.h"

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
const QString PastaConsulta = QStringLiteral("ConsultaMedica");
const QString TituloArquivo = QStringLiteral("Arquivo de Consulta Médica");
const QStringList Meses{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
} // namespace

frmGeraDiscoConsulta::frmGeraDiscoConsulta(frmMDI* mdi, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mdi(mdi) {
    setObjectName(QStringLiteral("frmGeraDiscoConsulta"));
    setWindowTitle(QStringLiteral("Geração de arquivo de Consulta Médica"));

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

void frmGeraDiscoConsulta::Mostra(frmMDI* mdi, QWidget* pai) {
    frmGeraDiscoConsulta f(mdi, pai);
    f.exec();
}

void frmGeraDiscoConsulta::Carrega() {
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

    disco.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("025"));

    QStringList anos;
    if (!Tenta(rotina, [&] { anos = AnosComNotas(DiscoConsulta::TR); })) {
        m_descarregaNaAtivacao = true;
        return;
    }
    cboAno->addItems(anos);
    cboAno->setCurrentIndex(EscolheAno(anos, pastaComItens, anoPasta, hoje.year()));
    MontaListView();
}

void frmGeraDiscoConsulta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primeiraAtivacao && !m_descarregaNaAtivacao)
        return;
    if (m_descarregaNaAtivacao) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_primeiraAtivacao = false;
    lvwGeraDisco->setFocus();
    caminhoArquivoSMH = pastaSMH + disco.NomArq;
    lblCaminho->setText(QDir::toNativeSeparators(caminhoArquivoSMH));
}

void frmGeraDiscoConsulta::MontaListView() {
    lvwGeraDisco->clear();
    if (cboMes->currentIndex() < 0 || cboAno->currentIndex() < 0)
        return;
    QList<ItemDisco> notas;
    if (!Tenta(QStringLiteral("MontaListView"), [&] {
            notas =
                NotasDoMes(DiscoConsulta::TR, cboAno->currentText().toInt(), cboMes->currentData().toInt());
        })) {
        FechaRecordSet();
        return;
    }
    QTreeWidgetItem* lembrado = nullptr;
    for (const ItemDisco& n : notas) {
        auto* it = new QTreeWidgetItem(lvwGeraDisco, {n.numero});
        it->setData(0, Qt::UserRole, n.lote);
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        const bool marcado = m_primeiraAtivacao && ItemSelecionado(ChaveNota(n.lote), PastaConsulta);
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

void frmGeraDiscoConsulta::MarcaTodas(bool marcar) {
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i)
        lvwGeraDisco->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void frmGeraDiscoConsulta::CopiaItens() {
    disco.itens.clear();
    for (int i = 0; i < lvwGeraDisco->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvwGeraDisco->topLevelItem(i);
        disco.itens << ItemDisco{it->text(0), it->data(0, Qt::UserRole).toLongLong(),
                                 it->checkState(0) == Qt::Checked};
    }
    disco.mes = cboMes->currentData().toInt();
    disco.ano = cboAno->currentText();
}

void frmGeraDiscoConsulta::cmdGerar_Click() {
    CopiaItens();
    bool algum = false;
    for (const ItemDisco& it : disco.itens)
        algum = algum || it.marcado;
    if (!algum) {
        MsgBox(QStringLiteral("Não existem notas selecionadas."), Botoes::OK, Icone::Exclamacao);
        return;
    }
    if (const auto falha = TestaDestino(caminhoArquivoSMH)) {
        MsgBox(falha->texto, Botoes::OK, Icone::Critico, falha->titulo);
        return;
    }

    Progresso& p = progresso();
    p.bSomenteCritica = false;
    p.frmChamador = &disco;
    frmProgressBarr::MostraModal(this);
    if (p.bCancel) {
        Ampulheta(false);
        return;
    }

    const Resposta r = disco.Modo == 3
                           ? MsgBox(sMensagemCritica, Botoes::OK, Icone::Critico, TituloArquivo)
                           : MsgBox(sMensagemCritica, Botoes::SimNao, Icone::Pergunta, TituloArquivo);
    if (r == Resposta::Sim) {
        Ampulheta(true);
        Tenta(QStringLiteral("cmdGerar"), [&] {
            frmRelatorioNoVideo f(this);
            const QString titulo = QStringLiteral("Relatório de Crítica de Consulta Médica");
            f.setWindowTitle(titulo);
            f.RPT.Titulo(titulo);
            f.RPT.ArquivoRelatorio(CaminhoModelo(QStringLiteral("RelatorioCritica.Rpt"), iTipoRelat));
            f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
            f.defineZoom(75);
            Ampulheta(false);
            f.exec();
        });
    }
    if (m_mdi)
        m_mdi->MontaPasta(PastaConsulta);
    Ampulheta(false);
    accept();
}

} // namespace zub
