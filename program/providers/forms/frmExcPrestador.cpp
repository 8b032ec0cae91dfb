/*
 * Builds the removal dialog, which shows the current provider's data in disabled text boxes and
 * asks for confirmation in a box whose "Sim" runs confirma and whose "Não" rejects. carrega fills
 * the boxes from the program's provider globals, adding the type's description read from the
 * customisation database. confirma removes the provider by the code shown and then acts on one of
 * three outcomes. When no provider is left, semPrestadores asks what to do next. Mostra builds the
 * dialog on the stack and passes it to MostraJanelaPrestador, with carrega as the loading step.
 */
#include "program/providers/forms/frmExcPrestador.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/forms/CamposPrestador.h"
#include "program/shell/forms/RegistroFormularios.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmExcPrestador::frmExcPrestador(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmExcPrestador"));
    setWindowTitle(QStringLiteral("Exclusão do Prestador"));
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    // The width of an 'M' is the unit of measure: each box is at least three quarters of that many
    // letters wide, so a width of 8 gives 6 'M' widths.
    const int letra = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto campo = [&](const char* nome, const char* legenda, int largura) {
        auto* l = new QLineEdit(this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setEnabled(false);
        l->setMinimumWidth(letra * largura * 3 / 4);
        auto* r = new QLabel(QString::fromUtf8(legenda), this);
        r->setBuddy(l);
        grade->addRow(r, l);
        return l;
    };
    txtNome = campo("txtNome", "Nome:", 45);
    txtNumero = campo("txtNumero", "Código:", 8);
    txtTipoPrest = campo("txtTipoPrest", "Tipo:", 34);
    txtCGC = campo("txtCGC", "CNPJ ou CPF:", 19);
    txtTelefone = campo("txtTelefone", "Telefone:", 16);
    txtRespInfo = campo("txtRespInfo", "Responsável:", 45);
    txtEndereco = campo("txtEndereco", "Endereço:", 45);
    txtCidade = campo("txtCidade", "Cidade:", 40);
    principal->addLayout(grade);

    auto* moldura = new QGroupBox(QStringLiteral("Confirmação"), this);
    moldura->setObjectName(QStringLiteral("fraConfirmacao"));
    auto* caixa = new QHBoxLayout(moldura);
    auto* pergunta = new QLabel(QStringLiteral("Confirma a exclusão do prestador acima descrito?"), moldura);
    pergunta->setObjectName(QStringLiteral("lblConfirma"));
    QFont negrito = pergunta->font();
    negrito.setBold(true);
    pergunta->setFont(negrito);
    caixa->addWidget(pergunta);
    // BotoesConfirmacao adds the two buttons to the confirmation row and returns them, "Sim"
    // first.
    const auto [sim, nao] =
        BotoesConfirmacao(moldura, caixa, QStringLiteral("&Sim"), "cmdSim", QStringLiteral("&Não"), "cmdNao");
    principal->addWidget(moldura);
    connect(sim, &QPushButton::clicked, this, &frmExcPrestador::confirma);
    connect(nao, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmExcPrestador::carrega() {
    QString descricao;
    // The type is padded to two digits, so 5 becomes "05". That one string serves as the query
    // parameter and as the prefix of the shown type.
    const QString tipo = QStringLiteral("%1").arg(iTipoPrestador, 2, 10, QLatin1Char('0'));
    // If the lookup fails, carrega returns false before any box is filled.
    if (!Tenta(QStringLiteral("Form_Load"), [&] {
            Consulta c = bdCustomiza.consulta(
                QStringLiteral("SELECT Codigo, Descricao FROM TipoPrestador WHERE Codigo = ?"), {tipo});
            // A type no longer in the table does not keep its provider from being removed.
            descricao = c.fim() ? QString() : c.texto("Descricao", QString());
            c.fecha();
        }))
        return false;
    txtNome->setText(sNomePrestador);
    // The code is padded to six digits, so 1234 becomes "001234". confirma passes this padded
    // text, not the global number, to ExcluiPrestador.
    txtNumero->setText(QStringLiteral("%1").arg(lNumeroPrestador, 6, 10, QLatin1Char('0')));
    txtTipoPrest->setText(tipo + QStringLiteral(" - ") + descricao);
    txtCGC->setText(FormataCPFCGC(sCGCPrestador));
    txtTelefone->setText(sTelefonePrestador);
    txtRespInfo->setText(sRespInfoPrestador);
    txtEndereco->setText(sEnderecoPrestador);
    txtCidade->setText(sCidadePrestador);
    return true;
}

void frmExcPrestador::confirma() {
    ResultadoExclusao r{};
    // The hourglass is on only while the removal runs and is off again before any message appears.
    Ampulheta(true);
    const bool feito = Tenta(QStringLiteral("cmdOK_Click"), [&] { r = ExcluiPrestador(txtNumero->text()); });
    Ampulheta(false);
    if (!feito)
        return;
    switch (r) {
    case ResultadoExclusao::RestamPrestadores:
        accept();
        return;
    case ResultadoExclusao::FalhaReabertura:
        // The database could not be reopened after the removal: the dialog closes after the
        // message and the program ends.
        MsgBox(QStringLiteral("Erro ao tentar abrir o Banco de Dados"), Botoes::OK, Icone::Critico,
               QStringLiteral("Exclusão de Prestador"));
        accept();
        EncerraPrograma();
        return;
    case ResultadoExclusao::NenhumPrestador:
        // The dialog is hidden before the question so it does not stay on screen behind it, and it
        // is accepted only after semPrestadores returns.
        hide();
        semPrestadores();
        accept();
        return;
    }
}

void frmExcPrestador::semPrestadores() {
    // There are three answers. "Sim" opens the inclusion form, "Não" clears the database path and
    // opens Options, and any other answer ends the program.
    const Resposta r = MsgBox(TextoCadastrarPrestador(), Botoes::SimNaoCancelar, Icone::Exclamacao,
                              TituloControlePrestadores);
    PedidoFormulario p;
    p.pai = parentWidget();
    if (r == Resposta::Sim) {
        p.nome = QStringLiteral("toolIncPrestador");
        p.descricao = QStringLiteral("Inclusão de Prestador");
        p.legenda = QStringLiteral("Inclusão de Prestador");
        AbreFormulario(p);
        return;
    }
    if (r == Resposta::Nao) {
        // Clearing caminhoBD matters because frmOpcoes ends the program when it is cancelled with
        // an empty database path.
        caminhoBD.clear();
        p.nome = QStringLiteral("toolOpcoes");
        p.descricao = QStringLiteral("Opções");
        AbreFormulario(p);
        // If Options closes and there is still no registered provider, the program ends.
        if (iQtdPrestadores == 0) {
            MsgBox(QStringLiteral("Não existem prestadores cadastrados. O sistema será encerrado."),
                   Botoes::OK, Icone::Critico, TituloControlePrestadores);
            EncerraPrograma();
        }
        return;
    }
    EncerraPrograma();
}

void frmExcPrestador::Mostra(QWidget* pai) {
    frmExcPrestador f(pai);
    MostraJanelaPrestador(f, [&] { return f.carrega(); });
}

} // namespace zub
