/*
 * Builds the provider form: a CamposPrestador block that checks codes with CodigoCadastrado, plus
 * a box for the twelve-digit user code. carrega fills the change mode from the current provider's
 * record and reads the user code from the client's parameter file. valida runs the field checks
 * and then ValidaCodigoUsuario, which may refuse the code or ask a Yes/No question. grava either
 * includes a new provider or alters the current one. A single static optional preparation lets
 * Prepara store a code and caption that the next MostraPreparado uses once and clears.
 */
#include "program/providers/forms/frmManutencaoPrestador.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/forms/CamposPrestador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace zub {

namespace {

struct Preparacao {
    QString numero;
    QString legenda;
};
// The preparation is a function-local static, created on first use, and holds at most one pending
// preparation.
std::optional<Preparacao>& preparacao() {
    static std::optional<Preparacao> p;
    return p;
}

} // namespace

frmManutencaoPrestador::frmManutencaoPrestador(bool incluir, const QString& numero, QWidget* pai)
    : FormularioEdicao(pai), m_incluir(incluir), m_numero(numero) {
    setObjectName(QStringLiteral("frmManutencaoPrestador"));
    setWindowTitle(QStringLiteral("Nubrixel"));
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    principal->addLayout(grade);
    m_campos = new CamposPrestador(this, grade, [](const QString& n) { return CodigoCadastrado(n); });
    for (QWidget* w : m_campos->todos())
        acompanhaAlteracoes(w);

    auto* rotulo =
        new QLabel(QStringLiteral("Código de usuário do Nubrixel para transmissão de arquivos:"), this);
    rotulo->setObjectName(QStringLiteral("lblCodUsuario"));
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    auto* explicacao = new QLabel(
        QStringLiteral("- é um número de 12 dígitos, formado pelo tipo do prestador(2 dígitos) + código do "
                       "prestador(6 dígitos) + \"0001\""),
        this);
    explicacao->setObjectName(QStringLiteral("lblExplicacao"));
    explicacao->setWordWrap(true);
    txtCodUsuario = new QLineEdit(this);
    txtCodUsuario->setObjectName(QStringLiteral("txtCodUsuario"));
    // Twelve digits as typed; a longer value read from the parameter file is shown whole.
    InstalaValidaTeclaNumerica(txtCodUsuario, false, 12);
    // The box is sixteen digit widths plus 12 pixels wide, more than twelve digits need.
    txtCodUsuario->setFixedWidth(txtCodUsuario->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16 +
                                 12);
    // The field block's event filter also watches this box, so it gets the same handling as the
    // block's own fields.
    txtCodUsuario->installEventFilter(m_campos);
    rotulo->setBuddy(txtCodUsuario);
    acompanhaAlteracoes(txtCodUsuario);
    principal->addSpacing(8);
    principal->addWidget(rotulo);
    principal->addWidget(explicacao);
    principal->addWidget(txtCodUsuario);

    auto* botoes = new QHBoxLayout;
    const auto [ok, cancelar] = BotoesConfirmacao(this, botoes, QStringLiteral("OK"), "cmdOK",
                                                  QStringLiteral("Cancelar"), "cmdCancelar");
    principal->addSpacing(8);
    principal->addLayout(botoes);
    defineBotoes(ok, cancelar);
    setTabOrder(m_campos->txtCidade, txtCodUsuario);
    setTabOrder(txtCodUsuario, ok);
    setTabOrder(ok, cancelar);
    // The explanation wraps at the width of the fields above it.
    explicacao->setMinimumWidth(grade->sizeHint().width());
}

Recusas frmManutencaoPrestador::carrega() {
    m_campos->defineTipos(LeTiposPrestador());
    // The code box can be edited only in inclusion mode.
    m_campos->txtNumero->setEnabled(m_incluir);
    if (!m_incluir) {
        FichaPrestador f = FichaPrestadorAtual();
        // A given code replaces the current provider's code in the record shown, after
        // CodigoSeisDigitos is applied to it.
        if (!m_numero.isEmpty())
            f.numero = CodigoSeisDigitos(m_numero);
        m_campos->preenche(f);
        // What the client's parameter file holds; the registered code changes only on OK.
        txtCodUsuario->setText(servicosAbertura().pegaStringXML(caminhoNubrixel + nomeArquivoParametros,
                                                                QStringLiteral("CodUsuario"), 0, 0));
    }
    QTimer::singleShot(0, this, [this] { m_campos->selecionaNome(); });
    return {};
}

Recusas frmManutencaoPrestador::valida() {
    m_campos->normaliza();
    Recusas r = ValidaFichaPrestador(m_campos->ficha(), m_campos->tipos(), m_incluir);
    if (!r.isEmpty())
        return r;
    const VerificacaoCodigoUsuario v = ValidaCodigoUsuario(
        txtCodUsuario->text(), m_campos->ficha().tipo.value_or(0), m_campos->txtNumero->text());
    if (!v.recusas.isEmpty())
        return v.recusas;
    // Any answer other than "Sim" returns one refusal marked not to select text, so the question
    // blocks OK like a refusal.
    if (!v.pergunta.isEmpty() && MsgBox(v.pergunta, Botoes::SimNao, Icone::Exclamacao) != Resposta::Sim) {
        Recusa nada;
        nada.selecionaTexto = false;
        return {nada};
    }
    return {};
}

Recusas frmManutencaoPrestador::grava() {
    FichaPrestador f = m_campos->ficha();
    f.codUsuario = txtCodUsuario->text();
    // Inclusion returns IncluiPrestador's refusals; a change always returns none.
    if (m_incluir)
        return IncluiPrestador(f);
    AlteraPrestador(f);
    return {};
}

void frmManutencaoPrestador::Mostra(QWidget* pai, bool incluir, const QString& legenda,
                                    const QString& numero) {
    frmManutencaoPrestador f(incluir, numero, pai);
    if (!legenda.isEmpty())
        f.setWindowTitle(legenda);
    const int r = f.exec();
    Ampulheta(false);
    // The program ends only when the dialog was not accepted, it had loaded, and there is still no
    // current provider.
    if (r != QDialog::Accepted && f.carregado() && SemPrestadorAtual()) {
        // The program never ends without saying why.
        MsgBox(QStringLiteral("Não existem prestadores cadastrados. O sistema será encerrado."), Botoes::OK,
               Icone::Critico, TituloControlePrestadores);
        EncerraPrograma();
        return;
    }
    // On every other closing, accepted or cancelled, the folders are updated for the current
    // provider.
    Tenta(QStringLiteral("Form_Unload"), [] { AcessoPastasPrestadorAtual(); });
}

void frmManutencaoPrestador::Prepara(const QString& numero, const QString& legenda) {
    preparacao() = Preparacao{numero, legenda};
}

void frmManutencaoPrestador::MostraPreparado(QWidget* pai, const QString& legenda) {
    // std::exchange takes the preparation and clears it, so it applies to a single opening.
    const std::optional<Preparacao> p = std::exchange(preparacao(), std::nullopt);
    // A non-empty caption argument wins over the prepared one. Without a preparation the code is
    // empty, which shows the current provider.
    Mostra(pai, false, legenda.isEmpty() && p ? p->legenda : legenda, p ? p->numero : QString());
}

} // namespace zub
