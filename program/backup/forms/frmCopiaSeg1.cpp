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

void MostraUsoExclusivo(const QString& titulo) {
    MsgBox(QStringLiteral("Este procedimento exige uso exclusivo do Banco de Dados.\r\n"
                          "Neste momento existe algum usuário logado no sistema.\r\n"
                          "Solicite a desconexão de todos os demais usuários e tente novamente."),
           Botoes::OK, Icone::Critico, titulo);
}

void MostraResultadoCopia(int codigo, int arquivos, const QStringList& ignorados) {
    switch (codigo) {
    case resultadoZip::Sucesso:
        if (!ignorados.isEmpty())
            MsgBox(QStringLiteral("A cópia de segurança está incompleta. Não foram copiados:\r\n") +
                       ignorados.join(QStringLiteral("\r\n")),
                   Botoes::OK, Icone::Exclamacao, QStringLiteral("Informação"));
        else if (arquivos == 0)
            MsgBox(QStringLiteral("A cópia de segurança está vazia."), Botoes::OK, Icone::Informacao,
                   QStringLiteral("Informação"));
        else
            MsgBox(QStringLiteral("A cópia de segurança foi executada com sucesso."), Botoes::OK,
                   Icone::Informacao, QStringLiteral("Informação"));
        return;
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
        MsgBox(QStringLiteral("Não foi possível criar Arquivo de Segurança!"), Botoes::OK, Icone::Exclamacao);
        return;
    default:
        MsgBox(QStringLiteral("Ocorreu erro! => ") + QString::number(codigo), Botoes::OK, Icone::Exclamacao);
    }
}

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

void frmCopiaSeg1::Mostra(QWidget* pai) {
    frmCopiaSeg1 f(pai);
    f.exec();
}

void frmCopiaSeg1::Localizar() {
    const QString p =
        dialogos().escolhePasta(QStringLiteral("Localizar destino da cópia"), txtCaminho->text());
    if (!p.isEmpty())
        txtCaminho->setText(ComBarra(p));
}

void frmCopiaSeg1::Copiar() {
    const QString destino = ComBarra(txtCaminho->text().trimmed());
    txtCaminho->setText(destino);
    if (destino.isEmpty())
        return;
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
    if (DentroDaPasta(destino, dados)) {
        MsgBox(QStringLiteral("A cópia de segurança não pode ser gravada dentro da pasta de dados ") + dados +
                   QStringLiteral("."),
               Botoes::OK, Icone::Exclamacao, QStringLiteral("Cópia de Segurança"));
        return;
    }
    frmCopiaSeg3 progresso(frmCopiaSeg3::Modo::Copia, this);
    const QString zip = destino + NomeArquivoCopia;
    const ResultadoCopia r =
        FazCopiaSeguranca(dados, destino, progresso,
                          [&](const std::function<void()>& trabalho) { progresso.Executa(zip, trabalho); });
    if (r.codigo == resultadoZip::EmUso) {
        MostraUsoExclusivo(QStringLiteral("Cópia de Segurança"));
        return;
    }
    // The restore looks first where the last backup went.
    if (r.codigo == resultadoZip::Sucesso)
        GuardaPastaCopia(destino);
    MostraResultadoCopia(r.codigo, r.arquivos, r.ignorados);
}

} // namespace zub
