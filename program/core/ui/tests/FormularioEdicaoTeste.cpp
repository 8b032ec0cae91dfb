// The entry-form kit on a small sample form driven headless: fields built from a table,
// refusals applied in order (page, row, message, focus, selection), the save through the
// retry helper and the changed flag.
#include "plataforma/Erro.h"
#include "program/core/TabelaCampos.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/core/ui/FormularioEdicao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <ostream>

// PrintTo sits in Qt's namespace so that gtest finds it by argument lookup and prints a QString as
// quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace zub;
using namespace zub::teste;

namespace {

// Four fields covering the kit's options. The number takes digits only, at most 3, is required and
// is right-aligned. The name is free text of up to 45 characters, the reason is a list, and the
// value takes decimals.
TabelaCampos CamposAmostra() {
    return {{.nome = "txtNumero",
             .legenda = "&Nº da Nota:",
             .largura = 3,
             .filtro = FiltroTecla::Digitos,
             .tamanhoMaximo = 3,
             .obrigatorio = true,
             .alinhaDireita = true},
            {.nome = "txtNome", .legenda = "&Nome:", .largura = 45, .tamanhoMaximo = 45},
            {.nome = "cboMotivo", .legenda = "&Motivo:", .largura = 20, .tipo = TipoEntrada::Lista},
            {.nome = "txtValor", .legenda = "&Valor:", .largura = 10, .filtro = FiltroTecla::Decimal}};
}

// A note form in small: a header page built from the table and a page with the line list.
class FormAmostra : public FormularioEdicao {
public:
    // The header page's fields come from the table. The line list gets its own page, and
    // defineAbas gives the form the tab widget that refusals switch. Change tracking goes on every
    // built field, and OK and Cancel are handed to the kit last.
    FormAmostra() {
        setObjectName("frmAmostra");
        auto* l = new QVBoxLayout(this);
        abas = new QTabWidget(this);
        abas->setObjectName("tabNota");
        l->addWidget(abas);
        auto* geral = new QWidget;
        auto* form = new QFormLayout(geral);
        campos.constroi(form, geral);
        abas->addTab(geral, "&Geral");
        auto* pagLinhas = new QWidget;
        auto* ll = new QVBoxLayout(pagLinhas);
        linhas = new QTreeWidget(pagLinhas);
        linhas->setObjectName("lvwLinhas");
        // Forty rows, so that row 33 starts outside the visible part of the list and the row
        // refusal test can check the scrolling.
        for (int i = 1; i <= 40; ++i)
            new QTreeWidgetItem(linhas, {QString("%1").arg(i, 2, 10, QLatin1Char('0'))});
        ll->addWidget(linhas);
        abas->addTab(pagLinhas, "&Linhas");
        defineAbas(abas);
        for (QWidget* w : campos.ordem())
            acompanhaAlteracoes(w);
        qobject_cast<QComboBox*>(campos.campo("cboMotivo"))->addItems({"1 - Alta", "2 - Óbito"});
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOK");
        auto* cancelar = new QPushButton("Cancelar", this);
        cancelar->setObjectName("cmdCancelar");
        l->addWidget(ok);
        l->addWidget(cancelar);
        defineBotoes(ok, cancelar);
        // Leaving the number box writes it with three digits, as the note form does.
        campos.campo("txtNumero")->installEventFilter(this);
    }
    // Pads the number on focus loss, for instance "7" to "007", and then always calls the base
    // filter, so the kit's own handling of the event still runs.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            auto* l = qobject_cast<QLineEdit*>(o);
            if (l && !l->text().isEmpty())
                l->setText(l->text().rightJustified(3, QLatin1Char('0')));
        }
        return FormularioEdicao::eventFilter(o, e);
    }

    ConstrutorCampos campos{CamposAmostra()};
    QTabWidget* abas;
    QTreeWidget* linhas;
    // The default filling sets the number to "007" and the name to "Ana"; tests replace these
    // hooks to make loading, checking or saving refuse or throw.
    std::function<Recusas()> aoCarregar = [this] {
        qobject_cast<QLineEdit*>(campos.campo("txtNumero"))->setText("007");
        qobject_cast<QLineEdit*>(campos.campo("txtNome"))->setText("Ana");
        return Recusas{};
    };
    std::function<Recusas()> aoValidar = [] { return Recusas{}; };
    std::function<Recusas()> aoGravar = [] { return Recusas{}; };
    // Counters that tell whether confirma reached the checking and saving steps, and how many
    // times.
    int validacoes = 0;
    int gravacoes = 0;

protected:
    Recusas carrega() override { return aoCarregar(); }
    Recusas valida() override {
        ++validacoes;
        return aoValidar();
    }
    Recusas grava() override {
        ++gravacoes;
        return aoGravar();
    }
};

// What the form showed at the moment of each message: the page, the selected row, the field
// with the focus.
struct Momento {
    int aba;
    int linha;
    QString foco;
};
// A scripted dialog double that records a Momento before answering each message. The moment shows
// what the form had already done when the message appeared.
class DialogosObservados : public DialogosRoteiro {
public:
    FormAmostra* form = nullptr;
    QList<Momento> momentos;
    Resposta mensagem(const zub::Mensagem& m) override {
        if (form) {
            // With no current row, the row is recorded as -1.
            const QModelIndex i = form->linhas->currentIndex();
            momentos << Momento{form->abas->currentIndex(), i.isValid() ? i.row() : -1,
                                form->focusWidget() ? form->focusWidget()->objectName() : QString()};
        }
        return DialogosRoteiro::mensagem(m);
    }
};

class FormularioEdicaoTeste : public AmbienteTeste {
protected:
    // The dialog double is installed before the form is built; the form pointer is given to it
    // only after construction.
    void SetUp() override {
        AmbienteTeste::SetUp();
        observados = std::make_shared<DialogosObservados>();
        defineDialogos(observados);
        form = std::make_unique<FormAmostra>();
        observados->form = form.get();
    }
    // The pointer is cleared before the form is destroyed, so a message shown during destruction
    // does not read a freed form. Any dialog that no script answered fails the test.
    void TearDown() override {
        observados->form = nullptr;
        form.reset();
        EXPECT_TRUE(observados->naoRoteirizadas().isEmpty())
            << observados->naoRoteirizadas().join(" | ").toStdString();
        AmbienteTeste::TearDown();
    }
    // Shows the form and lets its first showing fill it.
    void abre() {
        form->show();
        QApplication::setActiveWindow(form.get());
        // Waits up to 5 s until the form is either loaded or hidden, because a failed load closes
        // the form without setting carregado.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->carregado() || !form->isVisible(); }, 5000));
    }
    QLineEdit* caixa(const char* nome) { return Filho<QLineEdit>(*form, nome); }

    std::shared_ptr<DialogosObservados> observados;
    std::unique_ptr<FormAmostra> form;
};

TEST_F(FormularioEdicaoTeste, CamposDaTabelaComNomesRotulosLimitesEOrdemDeTabulacao) {
    const TabelaCampos t = CamposAmostra();
    QStringList nomes;
    for (QWidget* w : form->campos.ordem())
        nomes << w->objectName();
    EXPECT_EQ(nomes, QStringList({"txtNumero", "txtNome", "cboMotivo", "txtValor"}));
    // Each label must show the table's caption and have the field as buddy, so its access key
    // moves to that field.
    for (const Campo& c : t.campos()) {
        SCOPED_TRACE(c.nome.toStdString());
        auto* rotulo = Filho<QLabel>(*form, ConstrutorCampos::NomeRotulo(c.nome));
        EXPECT_EQ(rotulo->text(), c.legenda);
        EXPECT_EQ(rotulo->buddy(), Filho<QWidget>(*form, c.nome)) << "the access key reaches the field";
    }
    EXPECT_EQ(ConstrutorCampos::NomeRotulo("txtNumero"), "lblNumero");
    EXPECT_EQ(caixa("txtNumero")->maxLength(), 3);
    EXPECT_EQ(caixa("txtNome")->maxLength(), 45);
    EXPECT_TRUE(caixa("txtNumero")->alignment() & Qt::AlignRight);
    EXPECT_FALSE(Filho<QComboBox>(*form, "cboMotivo")->isEditable());
    // Tab goes through the fields in the table's order.
    auto proximo = [](QWidget* w) {
        // Labels and other widgets without tab focus are skipped, so only widgets reached by Tab
        // are compared.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(proximo(caixa("txtNumero")), caixa("txtNome"));
    EXPECT_EQ(proximo(caixa("txtNome")), Filho<QWidget>(*form, "cboMotivo"));
    EXPECT_EQ(proximo(Filho<QWidget>(*form, "cboMotivo")), caixa("txtValor"));
}

TEST_F(FormularioEdicaoTeste, FiltroDeTeclasDoCampo) {
    abre();
    caixa("txtNumero")->clear();
    Digita(*form, "txtNumero", "1a2-34");
    EXPECT_EQ(caixa("txtNumero")->text(), "123") << "digits only, at most 3";
    Digita(*form, "txtValor", "12x,50");
    EXPECT_EQ(caixa("txtValor")->text(), "12,50");
    Digita(*form, "txtNome", "Ze 1");
    EXPECT_EQ(caixa("txtNome")->text(), "AnaZe 1") << "free text takes every key";
}

// Checks that each box's fixed width holds its widest possible text. The test uses the widest
// character of the field's kind, repeated as many times as the table's width.
TEST_F(FormularioEdicaoTeste, LarguraCabeOTextoMaisLargoSemCortar) {
    form->show();
    struct Caso {
        const char* campo;
        QString texto;
    };
    // The widest character of each kind, as many as the field shows.
    auto maisLargo = [&](QLineEdit* l, const QString& candidatos, int n) {
        // The widest character by horizontal advance; on a tie, the earlier one is kept.
        QChar melhor = candidatos[0];
        for (QChar c : candidatos) {
            if (l->fontMetrics().horizontalAdvance(c) > l->fontMetrics().horizontalAdvance(melhor))
                melhor = c;
        }
        return QString(n, melhor);
    };
    const Caso casos[] = {
        {"txtNumero", maisLargo(caixa("txtNumero"), "0123456789", 3)},
        {"txtNome", maisLargo(caixa("txtNome"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 45)},
        {"txtValor", maisLargo(caixa("txtValor"), "0123456789", 10) + ",."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        QLineEdit* l = caixa(c.campo);
        // The limit is raised so that setText does not cut the test text to the field's own
        // maximum.
        l->setMaxLength(100);
        l->setText(c.texto);
        // The room the box gives its text: its contents, less the margins QLineEdit keeps.
        QStyleOptionFrame op;
        op.initFrom(l);
        const QRect r = l->style()->subElementRect(QStyle::SE_LineEditContents, &op, l);
        const int espaco = r.width() - 2 * 2 - l->textMargins().left() - l->textMargins().right();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(c.texto), espaco);
        EXPECT_EQ(l->minimumWidth(), l->maximumWidth()) << "the width is fixed by the table";
    }
    // A wider table field is a wider box.
    EXPECT_GT(caixa("txtNome")->width(), caixa("txtValor")->width());
    EXPECT_GT(caixa("txtValor")->width(), caixa("txtNumero")->width());
}

TEST_F(FormularioEdicaoTeste, GradeComDuasColunasSoComOsCamposPedidos) {
    QWidget w;
    auto* g = new QGridLayout(&w);
    ConstrutorCampos c(CamposAmostra());
    // Only the three named fields are built, two per grid row starting at row 1, with each label
    // in the column before its field.
    c.constroi(g, &w, 2, 1, {"txtValor", "txtNumero", "txtNome"});
    EXPECT_EQ(c.ordem().size(), 3);
    EXPECT_EQ(c.campo("cboMotivo"), nullptr);
    // The table's order, whatever the order of the names: Numero, Nome on row 1, Valor on row 2.
    EXPECT_EQ(g->itemAtPosition(1, 1)->widget(), c.campo("txtNumero"));
    EXPECT_EQ(g->itemAtPosition(1, 2)->widget(), c.rotulo("txtNome"));
    EXPECT_EQ(g->itemAtPosition(1, 3)->widget(), c.campo("txtNome"));
    EXPECT_EQ(g->itemAtPosition(2, 1)->widget(), c.campo("txtValor"));
    // A name not in the table raises Erro.
    EXPECT_THROW(c.constroi(g, &w, 1, 3, {"txtNada"}), Erro);
    ConstrutorCampos d(TabelaCampos{{.nome = "txtData", .legenda = "Data", .tipo = TipoEntrada::Data}});
    QFormLayout f;
    EXPECT_THROW(d.constroi(&f, &w), Erro) << "a date field needs its factory";
    // The factory builds the field; the builder still names it after the table entry, as the next
    // check shows.
    d.defineFabrica(TipoEntrada::Data, [](const Campo&, QWidget* pai) { return new QLineEdit(pai); });
    d.constroi(&f, &w);
    EXPECT_EQ(d.campo("txtData")->objectName(), "txtData");
}

// A row refusal on page 1: the message must come after the page switch and the row selection but
// before the list takes the focus.
TEST_F(FormularioEdicaoTeste, RecusaDeLinhaTrocaAAbaSelecionaALinhaAvisaEFoca) {
    abre();
    // Row 33 of lvwLinhas, with the message, its title and page 1.
    const Recusa r = Recusa::Linha("lvwLinhas", 33, "Dia inválido.", "Consulta Médica", 1);
    form->aplicaRecusa(r);
    ASSERT_EQ(observados->momentos.size(), 1);
    const Momento m = observados->momentos[0];
    EXPECT_EQ(m.aba, 1) << "the page before the message";
    EXPECT_EQ(m.linha, 33) << "the row before the message";
    EXPECT_NE(m.foco, "lvwLinhas") << "the focus after the message";
    const Exibicao& e = observados->exibidas().at(0);
    EXPECT_EQ(e.texto, "Dia inválido.");
    EXPECT_EQ(e.titulo, "Consulta Médica");
    EXPECT_EQ(e.icone, Icone::Exclamacao);
    EXPECT_EQ(form->focusWidget(), form->linhas);
    EXPECT_EQ(form->linhas->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(form->linhas->selectionModel()->selectedRows().at(0).row(), 33);
    // Scrolled into view.
    const QRect item = form->linhas->visualRect(form->linhas->currentIndex());
    // The centre of the row's rectangle must lie inside the list's viewport.
    EXPECT_TRUE(form->linhas->viewport()->rect().contains(item.center()));
}

// Three field refusals from page 1, with the header's focus left on the reason list. Case one
// focuses the field after the message and selects its text. Case two focuses it without selecting.
// Case three, through focoAntes, focuses the field before the message.
TEST_F(FormularioEdicaoTeste, RecusaDeCampoFocaDepoisOuAntesDaMensagemESelecionaOTexto) {
    abre();
    struct Caso {
        Recusa r;
        bool focoAntes;
        bool selecionado;
    };
    const Caso casos[] = {
        {Recusa::Campo("txtNome", "Informe o nome.", {}, true).naAba(0), false, true},
        {Recusa::Campo("txtNome", "Informe o nome.", {}, false).naAba(0), false, false},
        {Recusa::Campo("txtNumero", "Já existe.").naAba(0).focoAntes(), true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.r.campo.toStdString());
        QLineEdit* alvo = caixa(c.r.campo.toUtf8().constData());
        // The user was on the other page, having left the header on the reason list.
        form->abas->setCurrentIndex(0);
        Filho<QWidget>(*form, "cboMotivo")->setFocus();
        form->abas->setCurrentIndex(1);
        form->linhas->setFocus();
        alvo->deselect();
        observados->momentos.clear();
        form->aplicaRecusa(c.r);
        ASSERT_EQ(observados->momentos.size(), 1);
        EXPECT_EQ(observados->momentos[0].aba, 0) << "the page before the message";
        EXPECT_EQ(observados->momentos[0].foco == c.r.campo, c.focoAntes)
            << "focus at the message: " << observados->momentos[0].foco.toStdString();
        EXPECT_EQ(form->focusWidget(), alvo);
        EXPECT_EQ(alvo->hasSelectedText(), c.selecionado);
        if (c.selecionado) {
            EXPECT_EQ(alvo->selectedText(), alvo->text());
        }
    }
}

// An empty message means a message was already shown, so only the focus moves.
TEST_F(FormularioEdicaoTeste, RecusaSemMensagemSoMoveOFoco) {
    abre();
    Recusa r = Recusa::Campo("txtNome", QString());
    form->aplicaRecusa(r);
    EXPECT_TRUE(observados->exibidas().isEmpty()) << "the message was given already";
    EXPECT_EQ(form->focusWidget(), caixa("txtNome"));
}

// Filling the fields at load does not set the changed flag, so confirma accepts and closes without
// calling valida or grava.
TEST_F(FormularioEdicaoTeste, OkSemAlteracaoFechaSemValidarNemGravar) {
    abre();
    EXPECT_FALSE(form->alterado()) << "filling the fields is not a change";
    EXPECT_EQ(caixa("txtNumero")->text(), "007");
    EXPECT_TRUE(form->confirma());
    EXPECT_EQ(form->validacoes, 0);
    EXPECT_EQ(form->gravacoes, 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

// The checks give two refusals. Only the first is shown and applied, and the form stays open,
// still changed and unsaved.
TEST_F(FormularioEdicaoTeste, PrimeiraRecusaDaValidacaoFicaAbertoSemGravar) {
    abre();
    Digita(*form, "txtNome", "x");
    EXPECT_TRUE(form->alterado());
    form->aoValidar = [] {
        return Recusas{Recusa::Campo("txtNumero", "O número da nota não pode ser zero.").naAba(0),
                       Recusa::Campo("txtNome", "segunda")};
    };
    EXPECT_FALSE(form->confirma());
    EXPECT_EQ(form->gravacoes, 0);
    EXPECT_EQ(observados->mensagens(), QStringList{"O número da nota não pode ser zero."})
        << "only the first";
    EXPECT_EQ(form->focusWidget(), caixa("txtNumero"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->alterado());
}

// The save throws twice; the script answers Repetir both times, so grava runs three times. The
// error report names the routine cmdOK_Click and carries the code as text.
TEST_F(FormularioEdicaoTeste, ErroNaGravacaoRepetirGravaDeNovo) {
    abre();
    Digita(*form, "txtNome", "x");
    int falhas = 2;
    form->aoGravar = [&] {
        if (falhas-- > 0)
            throw Erro(3260, "Banco bloqueado");
        return Recusas{};
    };
    // One scripted answer for each error shown.
    observados->respondeErro(true).respondeErro(true);
    EXPECT_TRUE(form->confirma());
    EXPECT_EQ(form->gravacoes, 3) << "Repetir runs the whole save again";
    ASSERT_EQ(observados->exibidas().size(), 2);
    EXPECT_EQ(observados->exibidas()[0].erro.rotina, "cmdOK_Click");
    EXPECT_EQ(observados->exibidas()[0].erro.codigo, "3260");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->alterado());
}

// Answering the error with false keeps the form open with the typed text and the changed flag.
TEST_F(FormularioEdicaoTeste, ErroNaGravacaoCancelarDeixaOFormularioAberto) {
    abre();
    Digita(*form, "txtNome", "x");
    form->aoGravar = []() -> Recusas { throw Erro(erros::DiscoCheio, "Disco cheio"); };
    observados->respondeErro(false);
    EXPECT_FALSE(form->confirma());
    EXPECT_EQ(form->gravacoes, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(caixa("txtNome")->text(), "Anax") << "what was typed stays";
    EXPECT_TRUE(form->alterado());
}

// A warning with no field shows its title and leaves the focus on OK.
TEST_F(FormularioEdicaoTeste, RecusaDaGravacaoEAplicada) {
    abre();
    Digita(*form, "txtNome", "x");
    form->aoGravar = [] {
        return Recusas{Recusa::Aviso("Este registro foi alterado por outro usuário.", "Módulo de Segurança")};
    };
    caixa("txtNome")->setFocus();
    EXPECT_FALSE(form->confirma());
    ASSERT_EQ(observados->exibidas().size(), 1);
    EXPECT_EQ(observados->exibidas()[0].titulo, "Módulo de Segurança");
    EXPECT_EQ(form->focusWidget(), Filho<QPushButton>(*form, "cmdOK")) << "no field: the focus stays on OK";
    EXPECT_TRUE(form->isVisible());
}

// A refusal at load shows its message with the critical icon, then rejects and closes the form
// without setting carregado.
TEST_F(FormularioEdicaoTeste, RegistroNaoEncontradoAoCarregarFechaComAMensagem) {
    form->aoCarregar = [] {
        Recusa r = Recusa::Aviso("Esta nota não foi localizada no Banco de Dados.", "Consulta Médica",
                                 Icone::Critico);
        return Recusas{r};
    };
    abre();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->carregado());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    ASSERT_EQ(observados->exibidas().size(), 1);
    EXPECT_EQ(observados->exibidas()[0].icone, Icone::Critico);
    // One recorded moment shows the message came through the observed double while the form was
    // set.
    ASSERT_EQ(observados->momentos.size(), 1);
}

// Loading throws twice at most. The first answer is Repetir and the second gives up, so loading
// runs twice and the form closes. The error names the routine Form_Activate.
TEST_F(FormularioEdicaoTeste, ErroAoCarregarRepetirOuFechar) {
    int tentativas = 0;
    form->aoCarregar = [&]() -> Recusas {
        if (++tentativas < 3)
            throw Erro(erros::BancoDanificado, "Banco danificado");
        return {};
    };
    observados->respondeErro(true).respondeErro(false);
    abre();
    EXPECT_EQ(tentativas, 2);
    EXPECT_FALSE(form->isVisible()) << "the user gave up: the form closes";
    EXPECT_EQ(observados->exibidas()[0].erro.rotina, "Form_Activate");
}

// exec opens the form as a modal. NaProximaModal runs the callback inside it, which waits for the
// load, types and confirms, so exec returns Accepted after one save.
TEST_F(FormularioEdicaoTeste, ModalAbertaPorExecPreencheEGrava) {
    // This "x" must be gone after loading, since the filling sets the name to "Ana".
    Digita(*form, "txtNome", "x"); // typed before the first showing: the filling replaces it
    auto modal = NaProximaModal([&](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->carregado(); }, 5000));
        EXPECT_EQ(Filho<QLineEdit>(d, "txtNumero")->text(), "007");
        EXPECT_FALSE(form->alterado());
        Digita(d, "txtNome", "!");
        form->confirma();
    });
    EXPECT_EQ(form->exec(), QDialog::Accepted);
    EXPECT_EQ(form->gravacoes, 1);
    EXPECT_EQ(caixa("txtNome")->text(), "Ana!");
}

// Return in the number box presses the default button. The focus-out handler pads "7" to "007"
// before valida reads the box, so leaving the field runs before the checks.
TEST_F(FormularioEdicaoTeste, EnterNoCampoConfirmaDepoisDoTratamentoDeSaida) {
    abre();
    caixa("txtNumero")->clear();
    QString numeroValidado;
    form->aoValidar = [&] {
        numeroValidado = caixa("txtNumero")->text();
        return Recusas{};
    };
    Digita(*form, "txtNumero", "7");
    QTest::keyClick(caixa("txtNumero"), Qt::Key_Return); // the default button
    EXPECT_EQ(numeroValidado, "007") << "the leaving handler ran before the checks";
    EXPECT_EQ(form->gravacoes, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Cancel rejects and closes without checking or saving, even with a change pending.
TEST_F(FormularioEdicaoTeste, CancelarFechaSemGravar) {
    abre();
    Digita(*form, "txtNome", "x");
    Clica(*form, "cmdCancelar");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->validacoes, 0);
    EXPECT_EQ(form->gravacoes, 0);
}

} // namespace
