/*
 * Lets the user pick a destination folder and writes a backup of the data folder into it, inside
 * the "Copiando..." progress window. Copiar checks the typed folder, offers to create it, and
 * refuses one inside the data folder. It then hands FazCopiaSeguranca both the progress window, as
 * its tracker, and a runner that executes the work modally in that window. After the work it
 * stores the folder, but only on success, and reports through MostraResultadoCopia.
 * MostraUsoExclusivo and TextoPastaSemGravacao are shared with the restore window in frmCopiaSeg4.
 */
#include "program/backup/forms/frmCopiaSeg1.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/OrigemCopia.h"
#include "program/backup/forms/PecasFormularios.h"
#include "program/backup/forms/frmCopiaSeg3.h"
#include "program/core/bd/Esquema.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

// Shows a critical box under the caller's title. Both this backup window and the restore window
// call it when a result comes back as EmUso.
void MostraUsoExclusivo(const QString& titulo) {
    MsgBox(QStringLiteral("Este procedimento exige uso exclusivo do Banco de Dados.\r\n"
                          "Neste momento existe algum usuário logado no sistema.\r\n"
                          "Solicite a desconexão de todos os demais usuários e tente novamente."),
           Botoes::OK, Icone::Critico, titulo);
}

namespace {

// The files a backup left out, every one, one a line ("name: why.").
QString ListaDeixados(const QList<ArquivoDeixado>& deixados) {
    QStringList linhas;
    for (const ArquivoDeixado& d : deixados)
        linhas << d.nome + QStringLiteral(": ") + d.motivo + QLatin1Char('.');
    return linhas.join(QStringLiteral("\r\n"));
}

// A backup's message, with the files it left out listed under it (the list may be long, and a
// name wide: it goes in the box's scrolled list).
void MensagemDaCopia(const QString& texto, Icone icone, const QList<ArquivoDeixado>& deixados) {
    Mensagem m;
    m.texto = texto;
    m.titulo = QStringLiteral("Informação");
    m.icone = icone;
    // The extra sentence and the scrolled detail appear only when something was left out;
    // otherwise the box carries the text alone.
    if (!deixados.isEmpty()) {
        m.texto += QStringLiteral(
            "\r\n\r\nNão foram incluídos na cópia, porque a restauração não os poderia repor:");
        m.detalhe = ListaDeixados(deixados);
    }
    dialogos().mensagem(m);
}

} // namespace

// arquivoErro and the system error's text fill %1 and %2, and the caller's `trabalho` sentence
// closes the message. The backup and the restore pass different closing sentences.
QString TextoPastaSemGravacao(const ResultadoCopia& r, const QString& trabalho) {
    return QStringLiteral("A pasta de dados %1 não pode ser gravada (%2). %3")
        .arg(r.arquivoErro, TextoErroSistema(r.erroSistema), trabalho);
}

void MostraResultadoCopia(const ResultadoCopia& r) {
    // Within Sucesso, the checks are ordered: files not copied win over files left out, then an
    // empty backup, then plain success. The left-out list still goes to the box when files were
    // also skipped.
    switch (r.codigo) {
    case resultadoZip::Sucesso:
        if (!r.ignorados.isEmpty())
            MensagemDaCopia(QStringLiteral("A cópia de segurança está incompleta. Não foram copiados:\r\n") +
                                r.ignorados.join(QStringLiteral("\r\n")),
                            Icone::Exclamacao, r.deixados);
        else if (!r.deixados.isEmpty())
            // Something left out is no plain success: the list under it says what and why.
            MensagemDaCopia(QStringLiteral("A cópia de segurança foi executada, mas sem todos os arquivos da "
                                           "pasta de dados."),
                            Icone::Exclamacao, r.deixados);
        else if (r.arquivos == 0)
            MsgBox(QStringLiteral("A cópia de segurança está vazia."), Botoes::OK, Icone::Informacao,
                   QStringLiteral("Informação"));
        else
            MsgBox(QStringLiteral("A cópia de segurança foi executada com sucesso."), Botoes::OK,
                   Icone::Informacao, QStringLiteral("Informação"));
        return;
    // Code 140 returns with no message at all.
    case 140:
        return;
    case 180:
        MsgBox(QStringLiteral("Restaurar Sistema"), Botoes::OK, Icone::Critico);
        return;
    case resultadoZip::Interrompido:
        MsgBox(QStringLiteral("Copia de Segurança interrompida!"), Botoes::OK, Icone::Informacao);
        return;
    case resultadoZip::ImpossivelCriarZip:
        MsgBox(QStringLiteral("Impossível criar arquivo ZIP!"), Botoes::OK, Icone::Exclamacao);
        return;
    case resultadoZip::ImpossivelCriarArquivo:
        // The second line, with the failing file and the system's error text, appears only when
        // erroSistema is nonzero.
        MsgBox(QStringLiteral("Não foi possível criar Arquivo de Segurança!") +
                   (r.erroSistema != 0 ? QStringLiteral("\r\n") + r.arquivoErro + QStringLiteral(": ") +
                                             TextoErroSistema(r.erroSistema) + QLatin1Char('.')
                                       : QString()),
               Botoes::OK, Icone::Exclamacao);
        return;
    case resultadoZip::PastaSemGravacao:
        MsgBox(TextoPastaSemGravacao(r, QStringLiteral("A cópia de segurança marca nela o uso exclusivo dos "
                                                       "bancos de dados: nada foi copiado.")),
               Botoes::OK, Icone::Exclamacao, QStringLiteral("Cópia de Segurança"));
        return;
    // Every unlisted code ends here with its number, EmUso included, since this switch has no case
    // for it. That is why Copiar handles EmUso before calling this.
    default:
        MsgBox(QStringLiteral("Ocorreu erro! => ") + QString::number(r.codigo), Botoes::OK,
               Icone::Exclamacao);
    }
}

// The fixed-size hint together with SetFixedSize keeps the window at its laid-out size. The path
// field starts at the user's home folder and is about 50 average characters wide. The buddy lets
// the label's mnemonic move focus to it.
frmCopiaSeg1::frmCopiaSeg1(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCopiaSeg1"));
    setWindowTitle(QStringLiteral("Fazer Cópia de Segurança"));
    auto* l = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Caminho destino:"), this);
    l->addWidget(rotulo);
    auto* linha = new QHBoxLayout;
    txtCaminho = new QLineEdit(ComBarra(QDir::homePath()), this);
    txtCaminho->setObjectName(QStringLiteral("txtCaminho"));
    txtCaminho->setMinimumWidth(txtCaminho->fontMetrics().averageCharWidth() * 50);
    rotulo->setBuddy(txtCaminho);
    cmdLocalizar = Botao(this, "cmdLocalizar", QStringLiteral("&Localizar..."));
    linha->addWidget(txtCaminho);
    linha->addWidget(cmdLocalizar);
    l->addLayout(linha);
    cmdCopiar = Botao(this, "cmdCopiar", QStringLiteral("Copiar"), true);
    cmdCancelar = Botao(this, "cmdCancelar", QStringLiteral("Fechar"));
    l->addLayout(LinhaBotoes(cmdCopiar, cmdCancelar));
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdLocalizar, &QPushButton::clicked, this, &frmCopiaSeg1::Localizar);
    connect(cmdCopiar, &QPushButton::clicked, this, &frmCopiaSeg1::Copiar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The window lives on the stack, and the call returns only after the user closes it.
void frmCopiaSeg1::Mostra(QWidget* pai) {
    frmCopiaSeg1 f(pai);
    f.exec();
}

// A cancelled folder picker returns an empty string, which leaves the current text as it was.
void frmCopiaSeg1::Localizar() {
    const QString p =
        dialogos().escolhePasta(QStringLiteral("Localizar destino da cópia"), txtCaminho->text());
    if (!p.isEmpty())
        txtCaminho->setText(ComBarra(p));
}

void frmCopiaSeg1::Copiar() {
    // The trimmed, normalised path is written back so the field shows exactly the folder that will
    // be used. An empty result returns with no message.
    const QString destino = ComBarra(txtCaminho->text().trimmed());
    txtCaminho->setText(destino);
    if (destino.isEmpty())
        return;
    // A folder that does not exist is created with mkpath, intermediate folders included, but only
    // after the user answers Yes. Any other answer leaves without copying.
    if (!QFileInfo(destino).isDir()) {
        if (MsgBox(QStringLiteral("Diretório não existe. Deseja criá-lo?"), Botoes::SimNao,
                   Icone::Pergunta) != Resposta::Sim)
            return;
        if (!QDir().mkpath(destino)) {
            MsgBox(QStringLiteral("Impossível criar diretório."), Botoes::OK, Icone::Informacao);
            return;
        }
    }
    const QString dados = PastaDados();
    // Checked before any progress window is built: a destination within the data folder stops with
    // a message and nothing is written.
    if (DentroDaPasta(destino, dados)) {
        MsgBox(QStringLiteral("A cópia de segurança não pode ser gravada dentro da pasta de dados ") + dados +
                   QStringLiteral("."),
               Botoes::OK, Icone::Exclamacao, QStringLiteral("Cópia de Segurança"));
        return;
    }
    frmCopiaSeg3 progresso(frmCopiaSeg3::Modo::Copia, this);
    const QString zip = destino + NomeArquivoCopia;
    // FazCopiaSeguranca receives the progress window twice: as the tracker that gets file names,
    // percentages and cancel checks, and, through the lambda, as the runner. The runner executes
    // the work modally inside the window, with the zip's full path shown as the target.
    const ResultadoCopia r =
        FazCopiaSeguranca(dados, destino, progresso,
                          [&](const std::function<void()>& trabalho) { progresso.Executa(zip, trabalho); });
    // An in-use database gets its own message here, because MostraResultadoCopia would only show
    // it as a generic numbered error.
    if (r.codigo == resultadoZip::EmUso) {
        MostraUsoExclusivo(QStringLiteral("Cópia de Segurança"));
        return;
    }
    // The restore looks first where the last backup went.
    if (r.codigo == resultadoZip::Sucesso)
        GuardaPastaCopia(destino);
    MostraResultadoCopia(r);
}

} // namespace zub
