/*
 * Builds the form for a new Brasíndice code. When the medicine or presentation code box loses
 * focus after an edit, the code is looked up through InclusaoBrasindice. The lookup's state is
 * stored in m_inclusao, and the result decides the matching description box's text and whether it
 * is locked. The changed flags set by textChanged decide whether a focus loss needs a lookup. Ok
 * first runs any lookup still pending, then calls m_inclusao.inclui, and accepts the dialog only
 * when it returns true.
 */
#include "program/tables/forms/frmBrasindiceInclui.h"

#include "program/core/TrataErro.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

namespace {

// The look of a description box by its lookup: locked on light grey for an imported row.
void Aparencia(QLineEdit* caixa, const InclusaoBrasindice::Consulta& c) {
    // A Novo lookup clears the description for the user to type; any other state shows the
    // description that was found.
    caixa->setText(c.estado == InclusaoBrasindice::Estado::Novo ? QString() : c.descricao);
    const bool travada = c.estado == InclusaoBrasindice::Estado::Existente;
    // Only Existente locks the box and greys it. Any other state leaves it editable on white.
    caixa->setReadOnly(travada);
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, travada ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    caixa->setPalette(p);
}

// Runs `f` when the box loses the focus.
class AoSair : public QObject {
public:
    AoSair(QObject* pai, std::function<void()> f) : QObject(pai), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut)
            m_f();
        // Returning false lets the focus-out event still reach the box.
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

frmBrasindiceInclui::frmBrasindiceInclui(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmBrasindiceInclui"));
    setWindowTitle(QStringLiteral("BrasIndice - Inclusão"));
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Inclusão de Novo Código de BrasIndice"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    raiz->addWidget(Label1);
    raiz->addWidget(new QLabel(QStringLiteral("(a inclusão deste código não garante a aceitação pelo ZUB)")));
    auto* form = new QFormLayout;
    // limite is the maximum length in characters; largura is the minimum width in 'M' characters.
    const auto caixa = [&](const char* nome, const char* rotulo, int limite, int largura) {
        auto* t = new QLineEdit;
        t->setObjectName(QString::fromLatin1(nome));
        t->setMaxLength(limite);
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('M')) * largura);
        form->addRow(QString::fromUtf8(rotulo), t);
        return t;
    };
    txtCodigoLaboratorio = caixa("txtCodigoLaboratorio", "Código do laboratório (4 dígitos):", 5, 6);
    txtCodigoMedicamento = caixa("txtCodigoMedicamento", "Código do medicamento (5 dígitos):", 5, 6);
    txtDescricaoMedicamento = caixa("txtDescricaoMedicamento", "Descrição do medicamento:", 36, 24);
    txtCodigoApresentacao = caixa("txtCodigoApresentacao", "Código da apresentação (4 letras):", 5, 6);
    txtDescricaoApresentacao = caixa("txtDescricaoApresentacao", "Descrição da apresentação:", 56, 32);
    // The three code boxes are held to their minimum width, so only the description boxes can
    // grow.
    for (QLineEdit* t : {txtCodigoLaboratorio, txtCodigoMedicamento, txtCodigoApresentacao})
        t->setMaximumWidth(t->minimumWidth());
    raiz->addLayout(form);
    auto* botoes = new QHBoxLayout;
    auto* Command1 = new QPushButton(QStringLiteral("Ok"));
    Command1->setObjectName(QStringLiteral("Command1"));
    // Neither button is auto-default, so Enter in a box presses neither Ok nor Cancelar.
    Command1->setAutoDefault(false);
    auto* Command2 = new QPushButton(QStringLiteral("Cancelar"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    raiz->addLayout(botoes);

    // Any text change sets the flag, including the setText in consultaApresentacao.
    connect(txtCodigoMedicamento, &QLineEdit::textChanged, this, [this] { m_medicamentoMudou = true; });
    connect(txtCodigoApresentacao, &QLineEdit::textChanged, this, [this] { m_apresentacaoMudou = true; });
    // The filter is a child of the dialog and is deleted with it. It looks the code up only when
    // the text changed since the last lookup.
    txtCodigoMedicamento->installEventFilter(new AoSair(this, [this] {
        if (m_medicamentoMudou)
            consultaMedicamento();
    }));
    txtCodigoApresentacao->installEventFilter(new AoSair(this, [this] {
        if (m_apresentacaoMudou)
            consultaApresentacao();
    }));
    connect(Command1, &QPushButton::clicked, this, &frmBrasindiceInclui::ok);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBrasindiceInclui::consultaMedicamento() {
    // The flag is cleared before the lookup, so a lookup that fails is not repeated on the next
    // focus loss unless the text changes again.
    m_medicamentoMudou = false;
    Tenta(QStringLiteral("txtCodigoMedicamento_LostFocus"), [&] {
        const auto c = InclusaoBrasindice::ConsultaMedicamento(txtCodigoMedicamento->text());
        m_inclusao.medicamento = c.estado;
        Aparencia(txtDescricaoMedicamento, c);
    });
}

void frmBrasindiceInclui::consultaApresentacao() {
    m_apresentacaoMudou = false;
    Tenta(QStringLiteral("txtCodigoApresentacao_LostFocus"), [&] {
        QString codigo = txtCodigoApresentacao->text();
        const auto c = InclusaoBrasindice::ConsultaApresentacao(codigo);
        // codigo goes to ConsultaApresentacao and is then written back to the box. When the text
        // differs, textChanged sets the flag again, so the next line clears it.
        txtCodigoApresentacao->setText(codigo);
        m_apresentacaoMudou = false;
        // The state is kept in m_inclusao, which inclui later reads.
        m_inclusao.apresentacao = c.estado;
        Aparencia(txtDescricaoApresentacao, c);
    });
}

void frmBrasindiceInclui::ok() {
    // Lookups still pending run here, so inclui sees states that match the codes now in the boxes
    // even with no focus loss since the last edit.
    if (m_medicamentoMudou)
        consultaMedicamento();
    if (m_apresentacaoMudou)
        consultaApresentacao();
    bool incluiu = false;
    Tenta(QStringLiteral("Command1_Click"), [&] {
        incluiu = m_inclusao.inclui(txtCodigoLaboratorio->text(), txtCodigoMedicamento->text(),
                                    txtDescricaoMedicamento->text(), txtCodigoApresentacao->text(),
                                    txtDescricaoApresentacao->text());
    });
    // When inclui returns false, or does not complete inside Tenta, the dialog stays open.
    if (incluiu)
        accept();
}

} // namespace zub
