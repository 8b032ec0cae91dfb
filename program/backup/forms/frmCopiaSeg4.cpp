/*
 * Lets the user choose a backup zip and restore it into the data folder. Restaurar validates the
 * path and remembers its folder, then reads the zip's listing, and bad listings are reported
 * through MostraListagem before anything is asked. Only after the user confirms the loss of newer
 * data does it run RestauraCopiaSeguranca inside the "Copiando..." window in restore mode.
 * MostraExtracao then reports the outcome, including which provider databases were replaced or
 * kept. A counter warning follows in its own box, and the main window's open folders are refreshed
 * last.
 */
#include "program/backup/forms/frmCopiaSeg4.h"

#include "program/backup/OrigemCopia.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/OrigemCopia.h"
#include "program/backup/forms/PecasFormularios.h"
#include "program/backup/forms/frmCopiaSeg1.h"
#include "program/backup/forms/frmCopiaSeg3.h"
#include "program/core/bd/Esquema.h"
#include "program/shell/forms/frmMDI.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {
namespace {

// The result code is appended directly after this sentence, with no space between them.
const QString kErroRestauracao = QStringLiteral("Ocorreu erro durante a restauração.");

// "<file>: <what happened>." on a line of its own after a result number; nothing when the
// cause is not known.
QString ComCausa(const QString& arquivo, const QString& causa) {
    // ComCausa("a.zip", "x") gives a new line with "a.zip: x."; an empty cause adds nothing at
    // all.
    return causa.isEmpty()
               ? QString()
               : QStringLiteral("\r\n") + arquivo + QStringLiteral(": ") + causa + QLatin1Char('.');
}

QString Megabytes(qint64 bytes) {
    // Rounds up to whole mebibytes: 1 byte gives 1, 1048576 gives 1, 1048577 gives 2, and 0 gives
    // 0.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

// Turns a listing or restore code into its message. `invalida` is used only for EntradaInvalida
// and `quantidade` only for EntradasDemais. Unlisted codes show the number and, when TextoErroZip
// knows it, the cause.
void MostraListagem(int codigo, const QString& arquivo, const QString& invalida, qint64 quantidade = 0) {
    switch (codigo) {
    case resultadoZip::Sucesso:
        return;
    case resultadoZip::NaoEncontrado:
        MsgBox(QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não encontrado."), Botoes::OK,
               Icone::Informacao);
        return;
    case resultadoZip::EntradaInvalida:
        MsgBox(QStringLiteral("A cópia de segurança contém o nome '") + invalida +
                   QStringLiteral("', que não pode ser restaurado na pasta de dados. Nada foi restaurado."),
               Botoes::OK, Icone::Exclamacao);
        return;
    case resultadoZip::EntradasDemais:
        MsgBox(
            QStringLiteral("A cópia de segurança contém %1 arquivos, mais do que uma pasta de dados guarda "
                           "(até %2). Nada foi restaurado.")
                .arg(quantidade)
                .arg(MaximoEntradasCopia),
            Botoes::OK, Icone::Exclamacao);
        return;
    case resultadoZip::ImpossivelCriarDiretorio:
        MsgBox(QStringLiteral("Impossível criar diretório."), Botoes::OK, Icone::Informacao);
        return;
    default:
        MsgBox(kErroRestauracao + QString::number(codigo) + ComCausa(arquivo, TextoErroZip(codigo)),
               Botoes::OK, Icone::Exclamacao);
    }
}

// "Cod000123/ZubWin.Mdb (prestador 123, NOME)" for each provider database.
QString ListaBancos(const QList<BancoRestaurado>& bancos) {
    QStringList l;
    for (const BancoRestaurado& b : bancos)
        l << QStringLiteral("%1 (prestador %2%3)")
                 .arg(b.entrada)
                 .arg(b.codigo)
                 .arg(b.nome.isEmpty() ? QString() : QStringLiteral(", ") + b.nome);
    return l.join(QStringLiteral("\r\n"));
}

// What the restore did to the databases the program reads for the providers: those replaced
// and those kept at the user's word.
QString TextoBancos(const ResultadoCopia& r, bool& algumLido) {
    // algumLido is set through the reference so MostraExtracao can choose its success message. The
    // closing note appears whenever no database was restored, even when some were kept.
    algumLido = !r.bancos.isEmpty();
    QString t;
    if (algumLido)
        t += QStringLiteral("\r\n\r\nBancos de dados de prestador restaurados:\r\n") + ListaBancos(r.bancos);
    if (!r.bancosMantidos.isEmpty())
        t += QStringLiteral("\r\n\r\nMantidos como estavam, sem restaurar:\r\n") +
             ListaBancos(r.bancosMantidos);
    if (!algumLido)
        t += QStringLiteral(
                 "\r\n\r\nNenhum banco de dados de prestador que o sistema lê foi restaurado: a cópia "
                 "não tem nenhum que possa substituir, no lugar em que o sistema o lê "
                 "(Cod<código do prestador>/") +
             ArquivoBancoPrestador + QStringLiteral(").");
    return t;
}

void MostraExtracao(const ResultadoCopia& r, const QString& arquivo) {
    // The partial list appears only when some, but not all, files were restored: 3 of 5 gives the
    // line and the skipped names, while 0 of 5 or 5 of 5 give nothing.
    const QString parcial =
        r.arquivos > 0 && r.arquivos < r.total
            ? QStringLiteral("\r\nForam restaurados %1 de %2 arquivos; não foram restaurados:\r\n")
                      .arg(r.arquivos)
                      .arg(r.total) +
                  r.ignorados.join(QStringLiteral("\r\n"))
            : QString();
    bool algumLido = false;
    // Built before the switch so the success and interruption messages can both append it.
    const QString bancos = TextoBancos(r, algumLido);
    switch (r.codigo) {
    case resultadoZip::Sucesso:
        // An incomplete restore takes precedence, then a restore that replaced no provider
        // database, then plain success.
        if (r.incompleta())
            MsgBox(QStringLiteral("A restauração da cópia de segurança está incompleta.") + parcial + bancos,
                   Botoes::OK, Icone::Exclamacao, QStringLiteral("Informação"));
        else if (!algumLido)
            MsgBox(QStringLiteral("A restauração da cópia de segurança terminou sem restaurar os dados de "
                                  "nenhum prestador.") +
                       bancos,
                   Botoes::OK, Icone::Exclamacao, QStringLiteral("Informação"));
        else
            MsgBox(QStringLiteral("A restauração da cópia de segurança foi executada com sucesso.") + bancos,
                   Botoes::OK, Icone::Informacao, QStringLiteral("Informação"));
        return;
    case resultadoZip::Interrompido:
        MsgBox(QStringLiteral("Copia de Restauração interrompida.") + parcial + bancos, Botoes::OK,
               Icone::Exclamacao);
        return;
    case resultadoZip::EmUso:
        MostraUsoExclusivo(QStringLiteral("Restaurar Cópia de Segurança"));
        return;
    case resultadoZip::SemEspaco:
        MsgBox(QStringLiteral("Não há espaço livre suficiente na pasta de dados para restaurar a cópia de "
                              "segurança: são necessários %1 MB e há %2 MB livres. Nada foi restaurado.")
                   .arg(Megabytes(r.necessario), Megabytes(r.livre)),
               Botoes::OK, Icone::Exclamacao);
        return;
    case resultadoZip::PastaSemGravacao:
        MsgBox(TextoPastaSemGravacao(r, QStringLiteral("A restauração grava nela: nada foi restaurado.")),
               Botoes::OK, Icone::Exclamacao, QStringLiteral("Restaurar Cópia de Segurança"));
        return;
    default:
        // The three listing codes reuse MostraListagem's texts. Any other code shows its number,
        // the cause if TextoErroZip knows one, and the partial list.
        if (r.codigo == resultadoZip::NaoEncontrado || r.codigo == resultadoZip::EntradaInvalida ||
            r.codigo == resultadoZip::EntradasDemais)
            MostraListagem(r.codigo, arquivo, QString());
        else
            MsgBox(kErroRestauracao + QString::number(r.codigo) + ComCausa(arquivo, TextoErroZip(r.codigo)) +
                       parcial,
                   Botoes::OK, Icone::Exclamacao);
    }
}

} // namespace

void AtualizaPastasAbertas() {
    // Does nothing when there is no main window.
    if (frmMDI* m = JanelaPrincipal())
        m->AtualizaPastas();
}

frmCopiaSeg4::frmCopiaSeg4(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCopiaSeg4"));
    setWindowTitle(QStringLiteral("Restaurar Cópia de Segurança"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto* r1 = new QLabel(QStringLiteral("Informe o arquivo de origem:"), this);
    // The source starts at OrigemRestauracaoPadrao's suggestion. The target field below only
    // displays the data folder, read-only and unfocusable. Restaurar reads PastaDados again rather
    // than this field's text.
    txtCaminhoOrigem = new QLineEdit(OrigemRestauracaoPadrao(), this);
    txtCaminhoOrigem->setObjectName(QStringLiteral("txtCaminhoOrigem"));
    txtCaminhoOrigem->setMinimumWidth(txtCaminhoOrigem->fontMetrics().averageCharWidth() * 50);
    r1->setBuddy(txtCaminhoOrigem);
    cmdLocalizarOrigem = Botao(this, "cmdLocalizarOrigem", QStringLiteral("&Localizar..."));
    g->addWidget(r1, 0, 0, 1, 2);
    g->addWidget(txtCaminhoOrigem, 1, 0);
    g->addWidget(cmdLocalizarOrigem, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Restaurar a cópia para:"), this), 2, 0, 1, 2);
    txtCaminho = new QLineEdit(PastaDados(), this);
    txtCaminho->setObjectName(QStringLiteral("txtCaminho"));
    txtCaminho->setReadOnly(true);
    txtCaminho->setFrame(false);
    txtCaminho->setFocusPolicy(Qt::NoFocus);
    txtCaminho->setBackgroundRole(QPalette::Window);
    g->addWidget(txtCaminho, 3, 0, 1, 2);
    l->addLayout(g);
    cmdRestaura = Botao(this, "cmdRestaura", QStringLiteral("Restaurar"), true);
    cmdFechar = Botao(this, "cmdFechar", QStringLiteral("Fechar"));
    l->addLayout(LinhaBotoes(cmdRestaura, cmdFechar));
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdLocalizarOrigem, &QPushButton::clicked, this, &frmCopiaSeg4::LocalizarOrigem);
    connect(cmdRestaura, &QPushButton::clicked, this, &frmCopiaSeg4::Restaurar);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCopiaSeg4::Mostra(QWidget* pai) {
    frmCopiaSeg4 f(pai);
    f.exec();
}

void frmCopiaSeg4::LocalizarOrigem() {
    // Fills the source field with the chosen zip; the filter offers zip files first.
    EscolheArquivo(txtCaminhoOrigem, QStringLiteral("Localizar origem da cópia"),
                   QStringLiteral("Arquivos zip (*.zip);;Todos os arquivos (*)"));
}

void frmCopiaSeg4::Restaurar() {
    const QString arquivo = txtCaminhoOrigem->text().trimmed();
    // A non-empty string from ProblemaOrigemCopia is the message to show. Focus returns to the
    // field so the user can correct it.
    const QString problema = ProblemaOrigemCopia(arquivo);
    if (!problema.isEmpty()) {
        MsgBox(problema, Botoes::OK, Icone::Exclamacao);
        txtCaminhoOrigem->setFocus();
        return;
    }
    // The folder is stored before the listing is read, so it is kept even when the zip proves
    // unusable.
    GuardaPastaCopia(arquivo);
    const ListagemCopia l = ListaCopia(arquivo);
    // The listing is checked before asking anything, so a missing, invalid or oversized backup is
    // reported without the warning about lost data.
    if (l.codigo != resultadoZip::Sucesso) {
        MostraListagem(l.codigo, arquivo, l.invalida, l.quantidade);
        return;
    }
    // Any answer other than Yes cancels and says so; nothing has been written yet.
    if (MsgBox(QStringLiteral("Serão perdidos todos os dados digitados após a realização da última cópia de "
                              "segurança. Deseja realmente restaurar a cópia de segurança?"),
               Botoes::SimNao, Icone::Exclamacao) != Resposta::Sim) {
        MsgBox(QStringLiteral("Operação cancelada."));
        return;
    }
    frmCopiaSeg3 progresso(frmCopiaSeg3::Modo::Restauracao, this);
    const QString dados = PastaDados();
    // The restore receives the entries already listed, the progress window as its tracker, and a
    // runner. The runner executes the work modally inside that window, with the data folder shown
    // as the target.
    const ResultadoCopia r = RestauraCopiaSeguranca(
        arquivo, dados, l.entradas, progresso,
        [&](const std::function<void()>& trabalho) { progresso.Executa(dados, trabalho); });
    MostraExtracao(r, arquivo);
    // The counter warning is independent of the result code and comes after the result message.
    if (!r.avisoContador.isEmpty())
        MsgBox(QStringLiteral(
                   "O contador de transmissões não pôde ser conferido com o da cópia de segurança: ") +
                   r.avisoContador,
               Botoes::OK, Icone::Exclamacao);
    // Runs after every restore attempt, failed ones included, so open folder views reread whatever
    // is now on disk.
    AtualizaPastasAbertas();
}

} // namespace zub
