/*
 * A modal dialog that lists the files found in pastaSMH, filled on its first show. OK rebuilds the
 * chosen file's path and identifies its kind with TipoDoArquivo. It then runs that kind's critique
 * in the modal progress window with bSomenteCritica set. If the run produces a message, it is
 * asked as a yes/no question, and "Sim" opens the kind's critique report. Errors pass through
 * Tenta, where file-access errors get their own box.
 */
#include "program/notefiles/forms/frmCriticaArquivo.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/notefiles/CriticaArquivo.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmCriticaArquivo::frmCriticaArquivo(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCriticaArquivo"));
    setWindowTitle(QStringLiteral("Crítica de Arquivo"));

    lblArquivosEm = new QLabel(this);
    lblArquivosEm->setObjectName(QStringLiteral("lblArquivosEm"));
    lblArquivosEm->setWordWrap(true);
    auto* label2 =
        new QLabel(QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMinimumHeight(180);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(lblArquivosEm);
    raiz->addWidget(label2);
    raiz->addWidget(File1, 1);
    raiz->addLayout(botoes);
    setMinimumWidth(420);
    setTabOrder(File1, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a file acts like OK.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
}

void frmCriticaArquivo::Mostra(QWidget* pai) {
    frmCriticaArquivo f(pai);
    f.exec();
}

void frmCriticaArquivo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The list is filled only on the first show. addItems appends, so filling it on a later show
    // would repeat every file.
    if (!m_primeiraAtivacao)
        return;
    m_primeiraAtivacao = false;
    lblArquivosEm->setText(QStringLiteral("Arquivos SMH em ") + QDir::toNativeSeparators(pastaSMH));
    File1->addItems(ArquivosSMH(pastaSMH));
    if (File1->count() > 0)
        File1->setCurrentRow(0);
}

void frmCriticaArquivo::cmdOK_Click() {
    if (File1->count() == 0) {
        MsgBox(QStringLiteral("Não existem arquivos SMH na pasta selecionada."));
        return;
    }
    const QListWidgetItem* item = File1->currentItem();
    // No current item, or an item of blank text, is treated as no selection.
    if (!item || item->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Selecione na lista o arquivo a ser criticado."));
        return;
    }
    caminhoArquivoSMH = pastaSMH + item->text();
    const auto tipo = TipoDoArquivo(caminhoArquivoSMH);
    // A null kind means the extension matches no known critique, for example a ".ZIP".
    if (!tipo) {
        MsgBox(QStringLiteral("Este arquivo não está em formato adequado."), Botoes::OK, Icone::Exclamacao,
               QStringLiteral("Arquivos Externos"));
        return;
    }

    // The question comes only from the critique run now: a run that is cancelled or fails
    // before it writes its message leaves nothing to ask.
    Progresso& p = progresso();
    // The flag is raised only for this run and lowered again after Tenta returns, on every path
    // through the body.
    p.bSomenteCritica = true;
    // Returns true only for file-access errors, after showing its own box. Any other error returns
    // false.
    const auto protegido = [](const Erro& e) {
        if (!ErroAcessoArquivo(e))
            return false;
        MsgBox(QStringLiteral(
                   "O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão protegidos. "
                   "\rVerifique sua permissão de acesso."),
               Botoes::OK, Icone::Critico, QStringLiteral("Criticar Arquivo"));
        return true;
    };
    Tenta(
        QStringLiteral("cmdOK_Click"),
        [&] {
            ResultadoCritica resultado;
            // resultado is written only inside the progress run. A run that fails before writing
            // leaves the message empty, so nothing is asked.
            frmProgressBarr::MostraModal(this, [&] { resultado = p.validaPorExtensao(caminhoArquivoSMH); });
            // A cancelled run or an empty message ends here without a question or a report.
            if (p.bCancel || resultado.mensagem.trimmed().isEmpty())
                return;
            Mensagem m;
            m.texto = resultado.mensagem;
            m.titulo = QStringLiteral("Crítica de Arquivo");
            m.botoes = Botoes::SimNao;
            m.icone = Icone::Pergunta;
            m.ajuda = 94;
            if (dialogos().mensagem(m) != Resposta::Sim)
                return;
            Ampulheta(true);
            frmRelatorioNoVideo f(this);
            const QString legenda = QString::fromUtf8(tipo->legenda);
            f.setWindowTitle(legenda);
            f.RPT.Titulo(legenda);
            // The report file comes from the kind's model name combined with iTipoRelat, and its
            // data comes from bdPrestador.
            f.RPT.ArquivoRelatorio(CaminhoModelo(QString::fromUtf8(tipo->modelo), iTipoRelat));
            f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
            f.defineZoom(75);
            Ampulheta(false);
            f.exec();
        },
        protegido);
    // Switches the hourglass off again in case the body left between turning it on and off.
    Ampulheta(false);
    p.bSomenteCritica = false;
}

} // namespace zub
