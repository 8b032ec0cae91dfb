/*
 * Builds the shared provider fields from a table, moves a FichaPrestador into and out of them, and
 * formats each field when focus leaves it. A form creates one CamposPrestador on its layout,
 * passing a callback that says whether a code is already stored. It then calls defineTipos before
 * preenche, so the saved type can be found in the list. Before the checks, normaliza puts the name
 * and code in the shape ValidaFichaPrestador takes them. MostraJanelaPrestador and the button
 * helpers give the forms a common way to show a dialog and lay out OK and Cancel.
 */
#include "program/providers/forms/CamposPrestador.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/rotinas/FuncoesNomes.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/providers/CadastroPrestadores.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zub {

const TabelaCampos& TabelaCamposPrestador() {
    // The table is built once and shared. The constructor looks each field up by these names, and
    // the refusals name the same fields, so a rename must match both. txtNumero's six-character
    // limit matches the six-digit zero-fill.
    static const TabelaCampos t = {
        {.nome = QStringLiteral("txtNome"),
         .legenda = QStringLiteral("Nome:"),
         .largura = 45,
         .tamanhoMaximo = 45},
        {.nome = QStringLiteral("txtNumero"),
         .legenda = QStringLiteral("CRM/Código:"),
         .largura = 8,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 6,
         .alinhaDireita = true},
        {.nome = QStringLiteral("cboTipoPrest"),
         .legenda = QStringLiteral("Tipo:"),
         .largura = 34,
         .tipo = TipoEntrada::Lista},
        {.nome = QStringLiteral("txtCGC"),
         .legenda = QStringLiteral("CPF ou CNPJ:"),
         .largura = 19,
         .tamanhoMaximo = 18,
         .alinhaDireita = true},
        {.nome = QStringLiteral("txtTelefone"),
         .legenda = QStringLiteral("Telefone:"),
         .largura = 16,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 15,
         .alinhaDireita = true},
        {.nome = QStringLiteral("txtRespInfo"),
         .legenda = QStringLiteral("Responsável:"),
         .largura = 45,
         .tamanhoMaximo = 45},
        {.nome = QStringLiteral("txtEndereco"),
         .legenda = QStringLiteral("Endereço:"),
         .largura = 45,
         .tamanhoMaximo = 45},
        {.nome = QStringLiteral("txtCidade"),
         .legenda = QStringLiteral("Cidade:"),
         .largura = 40,
         .tamanhoMaximo = 40},
    };
    return t;
}

std::pair<QPushButton*, QPushButton*> BotoesConfirmacao(QWidget* pai, QBoxLayout* linha,
                                                        const QString& texto1, const char* nome1,
                                                        const QString& texto2, const char* nome2) {
    // The stretch pushes both buttons to the right. The first button is the default, so Enter
    // presses it.
    linha->addStretch();
    auto* primeiro = new QPushButton(texto1, pai);
    primeiro->setObjectName(QString::fromLatin1(nome1));
    primeiro->setDefault(true);
    auto* segundo = new QPushButton(texto2, pai);
    segundo->setObjectName(QString::fromLatin1(nome2));
    linha->addWidget(primeiro);
    linha->addWidget(segundo);
    return {primeiro, segundo};
}

std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QWidget* pai, QBoxLayout* principal) {
    auto* botoes = new QHBoxLayout;
    const auto r = BotoesConfirmacao(pai, botoes, QStringLiteral("OK"), "cmdOK", QStringLiteral("Cancelar"),
                                     "cmdCancelar");
    principal->addLayout(botoes);
    return r;
}

void MostraJanelaPrestador(QDialog& janela, const std::function<bool()>& carrega) {
    // The dialog runs only when carrega answers true. The wait cursor is turned off before exec
    // and again afterwards on both paths.
    if (carrega()) {
        Ampulheta(false);
        janela.exec();
    }
    Ampulheta(false);
    // AcessoPastasPrestadorAtual runs whether or not the dialog was shown, and its errors go
    // through Tenta.
    Tenta(QStringLiteral("Form_Unload"), [] { AcessoPastasPrestadorAtual(); });
}

CamposPrestador::CamposPrestador(QWidget* form, QFormLayout* layout,
                                 std::function<bool(const QString&)> codigoExiste)
    : QObject(form), m_form(form), m_codigoExiste(std::move(codigoExiste)) {
    ConstrutorCampos c(TabelaCamposPrestador());
    c.constroi(layout, form);
    auto texto = [&](const char* n) { return qobject_cast<QLineEdit*>(c.campo(QString::fromLatin1(n))); };
    txtNome = texto("txtNome");
    txtNumero = texto("txtNumero");
    cboTipoPrest = qobject_cast<QComboBox*>(c.campo(QStringLiteral("cboTipoPrest")));
    txtCGC = texto("txtCGC");
    txtTelefone = texto("txtTelefone");
    txtRespInfo = texto("txtRespInfo");
    txtEndereco = texto("txtEndereco");
    txtCidade = texto("txtCidade");
    // Only the line edits are filtered; the type combo box gets no focus formatting.
    for (QLineEdit* l : {txtNome, txtNumero, txtCGC, txtTelefone, txtRespInfo, txtEndereco, txtCidade})
        l->installEventFilter(this);
}

void CamposPrestador::defineTipos(const QList<TipoPrestadorOpcao>& tipos) {
    m_tipos = tipos;
    // Each item's data holds the type code that ficha reads back.
    cboTipoPrest->clear();
    for (const TipoPrestadorOpcao& t : tipos)
        cboTipoPrest->addItem(t.texto, t.codigo);
    // Index -1 leaves no type chosen, so ficha gives no tipo until the user picks one.
    cboTipoPrest->setCurrentIndex(-1);
}

void CamposPrestador::preenche(const FichaPrestador& f) {
    txtNome->setText(f.nome);
    txtCGC->setText(f.cgc);
    txtNumero->setText(f.numero);
    // findData answers -1 for a code not offered, which leaves the list with no choice.
    cboTipoPrest->setCurrentIndex(f.tipo ? cboTipoPrest->findData(*f.tipo) : -1);
    txtRespInfo->setText(f.respInfo);
    txtEndereco->setText(f.endereco);
    txtTelefone->setText(f.telefone);
    txtCidade->setText(f.cidade);
}

FichaPrestador CamposPrestador::ficha() const {
    FichaPrestador f;
    f.nome = txtNome->text();
    f.numero = txtNumero->text();
    if (cboTipoPrest->currentIndex() >= 0)
        f.tipo = cboTipoPrest->currentData().toInt();
    f.cgc = txtCGC->text();
    f.respInfo = txtRespInfo->text();
    f.endereco = txtEndereco->text();
    f.telefone = txtTelefone->text();
    f.cidade = txtCidade->text();
    return f;
}

// This trims the name and zero-fills the code in the fields themselves, so what is shown matches
// what the checks judged. Text is set only when it differs.
void CamposPrestador::normaliza() {
    const QString nome = txtNome->text().trimmed();
    if (nome != txtNome->text())
        txtNome->setText(nome);
    const QString numero = CodigoSeisDigitos(txtNumero->text());
    if (numero != txtNumero->text())
        txtNumero->setText(numero);
}

QList<QWidget*> CamposPrestador::todos() const {
    return {txtNome, txtNumero, cboTipoPrest, txtCGC, txtTelefone, txtRespInfo, txtEndereco, txtCidade};
}

void CamposPrestador::selecionaNome() {
    txtNome->setFocus(Qt::OtherFocusReason);
    // The selection covers the trimmed length from the start: "Ana  " selects three characters.
    const int n = int(txtNome->text().trimmed().size());
    if (n > 0)
        txtNome->setSelection(0, n);
}

void CamposPrestador::saiDoCodigo() {
    // A disabled code (a stored provider's) or an empty one is left alone.
    if (!txtNumero->isEnabled() || txtNumero->text().isEmpty())
        return;
    txtNumero->setText(CodigoSeisDigitos(txtNumero->text()));
    bool existe = false;
    // When the callback raises, Tenta reports it and the duplicate test is dropped for this exit.
    if (!Tenta(QStringLiteral("txtNumero_LostFocus"), [&] { existe = m_codigoExiste(txtNumero->text()); }))
        return;
    if (!existe)
        return;
    MsgBox(TextoCodigoDuplicado, Botoes::OK, Icone::Informacao, TituloManutencaoDe);
    // Focus goes back to the code through a zero-delay timer, after the focus change now under way
    // has finished.
    QTimer::singleShot(0, txtNumero, [c = txtNumero] { c->setFocus(Qt::OtherFocusReason); });
}

bool CamposPrestador::eventFilter(QObject* objeto, QEvent* evento) {
    // Events of objects that are not line edits go straight to the base filter.
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        controles::RotinasSorvane().TestaSelTexto(m_form);
        break;
    case QEvent::KeyPress:
        if (caixa == txtCGC) {
            // Enter and line feed do nothing in the document field.
            const int k = static_cast<QKeyEvent*>(evento)->key();
            const QString t = static_cast<QKeyEvent*>(evento)->text();
            // A typed "\n" or Ctrl+J in the document field is swallowed by returning true.
            if (t == QStringLiteral("\n") ||
                (k == Qt::Key_J && static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ControlModifier))
                return true;
        }
        break;
    case QEvent::FocusOut: {
        // Another window coming up (a message, the error window) is not leaving the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Losing focus to another window or a popup, such as this class's own message box, must
        // not reformat the field or rerun the duplicate test.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            break;
        if (caixa == txtNome || caixa == txtRespInfo || caixa == txtEndereco || caixa == txtCidade) {
            QString t = caixa->text();
            const QString f = FormataTexto(t, 1);
            if (f != caixa->text())
                caixa->setText(f);
        } else if (caixa == txtNumero) {
            saiDoCodigo();
        } else if (caixa == txtCGC) {
            const QString f = FormataCPFCGC(caixa->text());
            if (f != caixa->text())
                caixa->setText(f);
        } else if (caixa == txtTelefone) {
            const QString f = FormataTelefone(caixa->text());
            if (f != caixa->text())
                caixa->setText(f);
        }
        break;
    }
    default:
        break;
    }
    // Apart from the swallowed keys, every event still reaches the field.
    return QObject::eventFilter(objeto, evento);
}

} // namespace zub
