/*
 * Holds the two billing-file pickers and their shared flow: activating the dialog lists the
 * "SMH*.*" files of pastaSMH; OK stores the chosen path in caminhoArquivoSMH and calls the
 * subclass's inicia. That in turn calls iniciaComCaminho, which checks the file and runs the
 * subclass's work inside the modal progress window. The work either loads the file for the
 * relation report or reads its summary, and shows the result in the report window. The
 * provider-information window is kept as a replaceable callback that the summary uses.
 */
#include "program/reports/forms/frmRelatorioExterno.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/reports/relatorios/RelatoriosArquivo.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zub {
namespace {

// A function-local static, so the callback is empty until DefineJanelaInfoPrestador installs one;
// LeDados tests for that emptiness.
relatorios::PedeInfoPrestador& JanelaInfoPrestador() {
    static relatorios::PedeInfoPrestador j;
    return j;
}

} // namespace

void DefineJanelaInfoPrestador(relatorios::PedeInfoPrestador janela) {
    JanelaInfoPrestador() = std::move(janela);
}

EscolhaArquivoSMH::EscolhaArquivoSMH(QWidget* pai, const QString& legenda)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setWindowTitle(legenda);
    lblArquivosEm = new QLabel(QStringLiteral("Arquivos SMH em"), this);
    lblArquivosEm->setObjectName(QStringLiteral("lblArquivosEm"));
    lblArquivosEm->setWordWrap(true);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    const QFontMetrics fm(File1->font());
    // Room for three file names of the usual width, ten rows high.
    File1->setMinimumSize(fm.horizontalAdvance(QStringLiteral("SMH00000.025")) * 3, fm.height() * 10);
    lblArquivosEm->setBuddy(File1);
    auto* Label2 =
        new QLabel(QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The folder label, which grows with the path, wraps within the width of the hint line under
    // the list.
    lblArquivosEm->setMinimumWidth(Label2->sizeHint().width());
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblArquivosEm);
    l->addWidget(File1, 1);
    l->addWidget(Label2);
    l->addLayout(botoes);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &EscolhaArquivoSMH::cmdOK_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click behaves exactly like OK, including its checks.
    connect(File1, &QListWidget::itemDoubleClicked, this, &EscolhaArquivoSMH::cmdOK_Click);
}

void EscolhaArquivoSMH::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only shows the program asks for (show or exec) refresh the list, so every exec re-reads the
    // folder; shows that come from the window system do not.
    if (!e->spontaneous())
        Form_Activate();
}

void EscolhaArquivoSMH::Form_Activate() {
    lblArquivosEm->setText(QStringLiteral("Arquivos SMH em ") + pastaSMH);
    File1->clear();
    // A folder that does not exist or cannot be read shows an empty list.
    File1->addItems(ListaArquivos(pastaSMH, QStringLiteral("SMH*.*")));
    if (File1->count() > 0)
        File1->setCurrentRow(0);
}

void EscolhaArquivoSMH::cmdOK_Click() {
    if (File1->count() == 0) {
        MsgBox(QStringLiteral("Não existem arquivos SMH na pasta selecionada."));
        return;
    }
    const QListWidgetItem* item = File1->currentItem();
    if (!item || item->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Selecione o arquivo na lista."));
        return;
    }
    // The folder and the file name are joined as they are, with no separator added.
    caminhoArquivoSMH = pastaSMH + item->text();
    inicia();
}

void EscolhaArquivoSMH::iniciaComCaminho(const QString& captionProgresso, const QString& tituloVazio,
                                         const std::function<void()>& trabalho) {
    const QFileInfo info(caminhoArquivoSMH);
    if (!info.isFile() || !info.isReadable()) {
        MsgBox(TextoSemAcessoArquivo, Botoes::OK, Icone::Critico, QStringLiteral("Criticar Arquivo"));
        return;
    }
    // A file of zero length is rejected before any progress window opens.
    if (info.size() == 0) {
        MsgBox(QStringLiteral("O arquivo selecionado está vazio ou corrompido."), Botoes::OK, Icone::Critico,
               tituloVazio);
        return;
    }
    Progresso& pg = progresso();
    pg.defineCaption(captionProgresso);
    pg.defineMinimo(0);
    pg.defineValor(0);
    // The progress window is configured before this dialog hides, and it is parented to this
    // dialog's parent.
    pg.bSomenteCritica = true;
    hide();
    // The lambda captures pg and trabalho by reference, which is valid only because MostraModal
    // blocks until the work ends.
    frmProgressBarr::MostraModal(parentWidget(), [&] { pg.passo(trabalho); });
    // The dialog closes after every run, whatever its outcome.
    accept();
}

void EscolhaArquivoSMH::mostraRelatorio(const relatorios::PedidoRelatorio& p, bool comDados) {
    frmRelatorioNoVideo janela(parentWidget());
    // Without a caption in the request, the picker's title is used, trimmed of its trailing space.
    janela.setWindowTitle(p.legenda.isEmpty() ? windowTitle().trimmed() : p.legenda);
    std::shared_ptr<const FonteDados> dados;
    // Only the relation report reads the database rows just loaded. The summary passes no data
    // source, since all its values are in the request's formulas.
    if (comDados)
        dados = std::make_shared<FonteBanco>(bdPrestador);
    relatorios::PreparaControle(janela.RPT, p, iTipoRelat, dados);
    AmpulhetaPrograma(false);
    janela.exec();
}

frmRelatorioExterno::frmRelatorioExterno(QWidget* pai)
    : EscolhaArquivoSMH(pai, QStringLiteral("Relatório de Arquivo Externo ")) {
    setObjectName(QStringLiteral("frmRelatorioExterno"));
}

void frmRelatorioExterno::inicia() {
    iniciaComCaminho(QStringLiteral("Importando Arquivo"), QStringLiteral("Relatório de Arquivo Externo"),
                     [this] { ImportaDados(); });
}

void frmRelatorioExterno::ImportaDados() {
    const relatorios::ResultadoCarga r = relatorios::ImportaArquivo(caminhoArquivoSMH);
    // Any other outcome shows nothing; ImportaArquivo has already told the user where there was
    // something to tell.
    if (r.fim == relatorios::FimCarga::Carregado)
        mostraRelatorio(r.relatorio, true);
}

void frmRelatorioExterno::Mostra(QWidget* pai) {
    frmRelatorioExterno f(pai);
    f.exec();
}

frmRelatorioResumo::frmRelatorioResumo(QWidget* pai)
    : EscolhaArquivoSMH(pai, QStringLiteral("Resumo de Arquivo Externo ")) {
    setObjectName(QStringLiteral("frmRelatorioResumo"));
}

void frmRelatorioResumo::inicia() {
    iniciaComCaminho(QStringLiteral("Lendo Arquivo Externo"), QStringLiteral("Relatório Resumo"),
                     [this] { LeDados(); });
}

void frmRelatorioResumo::LeDados() {
    // Reset on each run, so a cancel from an earlier run does not carry over.
    bCancel = false;
    const auto p = relatorios::LeResumo(caminhoArquivoSMH, [this](relatorios::InfoPrestador& info) {
        if (!JanelaInfoPrestador()) {
            // With no window installed, the user is told it is unavailable and the request counts
            // as a cancel, so LeResumo gives no report.
            MsgBox(TextoNaoDisponivel(QStringLiteral("Informações do Prestador")));
            bCancel = true;
            return false;
        }
        bCancel = !JanelaInfoPrestador()(info);
        return !bCancel;
    });
    if (p)
        mostraRelatorio(*p, false);
}

void frmRelatorioResumo::Mostra(QWidget* pai) {
    frmRelatorioResumo f(pai);
    f.exec();
}

void frmRelatorioResumo::ResumeCaminho(QWidget* pai) {
    frmRelatorioResumo f(pai);
    // inicia is called without exec, so this picker never appears.
    f.inicia();
}

} // namespace zub
