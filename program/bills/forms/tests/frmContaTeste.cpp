// The bill form driven headless over a seeded program with its main window: a new bill typed
// with one line in each list and saved, its folder item, the stored bill opened again, the
// questions of Cancelar, the refusals, the bill that is not found and each tab shown whole. The
// line forms are stand-ins registered by name that write their line through the bill form, as
// the line forms do.
#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/bills/LinhasConta.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/bills/forms/frmConta.h"
#include "program/bills/forms/tests/ApoioFormsConta.h"
#include "program/bills/tests/ApoioConta.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Versao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace zub::teste {
namespace {

// Dates are written in the running locale's format, so the expected cells match the text the forms
// show.
QString D(int a, int m, int d) {
    return regional().formataData(QDate(a, m, d));
}

// The expected cells of the single fee line. Cell 0 is the position the list gives the first line:
// a bare sequence for fees, and sheet plus sequence for expenses and services.
const QStringList LinhaHonorario = {"01", D(2026, 10, 2), "1",  "1",    "00000701", "11.222.333/0001-81",
                                    "00", "00",           "00", "10,00"};
// The expense line uses code 00000701, so its code-701 cells (1234567ABC and unit 12) are expected
// to survive the round trip.
const QStringList LinhaDespesa = {"01 - 01", D(2026, 10, 3), "00000701", "11.222.333/0001-81", "1",
                                  "2",       "3,00",         "00",       "1234567ABC",         "12"};
const QStringList LinhaServico = {"01 - 01", D(2026, 10, 4), "00000701", "11.222.333/0001-81", "2",
                                  "1",       "1,50",         "00"};

// Collects the text of every column of one list item, so whole rows can be compared in one check.
QStringList Celulas(QTreeWidgetItem* it) {
    QStringList r;
    for (int c = 0; c < it->columnCount(); ++c)
        r << it->text(c);
    return r;
}

class frmContaTeste : public ContaComJanela {
protected:
    void SetUp() override {
        ContaComJanela::SetUp();
        // After a fatal failure in the base set-up there is nothing to build on, so the rest is
        // skipped.
        if (HasFatalFailure())
            return;
        // The charge-reason rows for TR 75 are replaced by two known rows, which fixes the combo's
        // contents: '1 - Internação' at index 0 and '2 - Alta' at index 1.
        bdCustomiza.executa("DELETE FROM ConfigDados WHERE DescrDado = 'MotCobr'");
        bdCustomiza.executa("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao) VALUES "
                            "(75, 'MotCobr', '2', 'Alta'), (75, 'MotCobr', '1', 'Internação')");
        // Stand-ins of the line forms: each appends its line, or changes the chosen one.
        const auto linha = [](ListaConta l, QStringList celulas) {
            // Each handler receives the request the bill form sends. An insert takes the list's
            // next position as cell 0 and appends the row. A change keeps the chosen line's
            // position and sets the date cell to 09/10/2026. Either way the form is told which row
            // changed.
            return [l, celulas](const PedidoFormulario& p) {
                auto* f = qobject_cast<frmConta*>(p.pai);
                ASSERT_NE(f, nullptr);
                ListaLinhasConta& lista = f->lista(l);
                QStringList c = celulas;
                if (p.argumentos.value("bInclusao").toBool()) {
                    c[0] = lista.proximaPosicao();
                    lista.adiciona(c);
                    f->linhaAlterada(l, lista.tamanho() - 1);
                } else {
                    const int i = f->linhaSelecionada(l);
                    c[0] = lista.linha(i).celula(0);
                    c[1] = D(2026, 10, 9);
                    lista.altera(i, c);
                    f->linhaAlterada(l, i);
                }
            };
        };
        RegistraFormulario("frmHonorarios", linha(ListaConta::Honorarios, LinhaHonorario));
        RegistraFormulario("frmDespesas", linha(ListaConta::Despesas, LinhaDespesa));
        RegistraFormulario("frmServicos", linha(ListaConta::Servicos, LinhaServico));
        // Clears any message or queued answer left by the set-up, so each test checks only its own
        // dialogs.
        dialogos().limpa();
    }

    // Tabs 1 to 3 hold the lists whose add buttons are cmdAdicionar_0 to _2. One click on each
    // adds one line, and then the first tab is shown again.
    static void adicionaLinhas(frmConta* f) {
        auto* abas = Filho<QTabWidget>(f, "tabConta");
        for (int i = 0; i < 3; ++i) {
            abas->setCurrentIndex(i + 1);
            Clica(f, QString("cmdAdicionar_%1").arg(i));
        }
        abas->setCurrentIndex(0);
    }

    static void digitaCabecalho(frmConta* f) {
        Digita(f, "txtNumeroNota", "321");
        Digita(f, "txtGuiaAtendimento", "260101");
        Filho<QComboBox>(f, "cboMotivoCobranca")->setCurrentIndex(1); // "2 - Alta"
        // The CID is typed in lower case; the reopened bill is expected to show 'J18'.
        Digita(f, "txtCID", "j18");
        Digita(f, "txtDataInicio", D(2026, 10, 1));
        Digita(f, "txtDataFinal", D(2026, 10, 20));
        Digita(f, "txtMatricula", MatriculaValida());
        Digita(f, "txtNome", "ana d'avila");
        Digita(f, "txtNome", "");
    }
};

TEST_F(frmContaTeste, NovaContaComUmaLinhaDeCadaListaApareceNaPastaEVoltaInteira) {
    // The folder is opened and filled before the save, so the new bill's item has a list to join.
    m_mdi->AbrePasta(pasta());
    QApplication::processEvents();
    ASSERT_TRUE(pasta()->Inicializada());
    const int antes = pasta()->Itens()->Count();
    abre(true, "", [&](frmConta* f) {
        EXPECT_EQ(f->windowTitle(), "Inclusão de Conta Hospitalar");
        EXPECT_EQ(Filho<QComboBox>(f, "cboMotivoCobranca")->itemText(0), "1 - Internação");
        EXPECT_EQ(Filho<QComboBox>(f, "cboMotivoCobranca")->currentIndex(), -1);
        EXPECT_TRUE(Filho<QPushButton>(f, "cmdOK")->isEnabled());
        digitaCabecalho(f);
        // The name holds an apostrophe: refused with the field's own message.
        dialogos().responde(Resposta::OK);
        Clica(f, "cmdOK");
        // The first message must be the field's own refusal, and focus must go to the name box.
        EXPECT_EQ(dialogos().mensagens().value(0), "O campo Nome não pode conter os caracteres | ou '");
        EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(f, "txtNome"));
        Filho<QLineEdit>(f, "txtNome")->clear();
        Digita(f, "txtNome", "ana davila");
        adicionaLinhas(f);
        // Earlier messages are cleared so that the empty check below sees only what the second OK
        // raised.
        dialogos().limpa();
        Clica(f, "cmdOK");
        EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join(" / ").toStdString();
    });
    // The item is appended, selected alone, and shows the bill as still to be sent.
    ASSERT_EQ(pasta()->Itens()->Count(), antes + 1);
    // Items are numbered from 1, so the new last item is antes + 1.
    clsItem item = pasta()->Itens()->Item(antes + 1);
    EXPECT_TRUE(item.Selected());
    EXPECT_EQ(item.Categoria().toString(), "AEnviar");
    // Column 1 joins year and month with the note number padded to five digits: 2026, 10 and 321
    // give '202610 - 00321'.
    EXPECT_EQ(item.ColText(1), "202610 - 00321");
    EXPECT_EQ(item.ColText(2), "01");
    EXPECT_EQ(item.ColText(3), D(2026, 10, 20));
    // The name, typed as 'ana davila', is shown capitalised.
    EXPECT_EQ(item.ColText(5), "Ana Davila");
    EXPECT_EQ(item.ColText(7), "J18");
    const QString tag = item.Tag();
    // The same tag is used below to open the stored bill again.
    EXPECT_EQ(tag, "p2026" + QString(Chr128()) + "10" + Chr128() + "321" + Chr128());

    // Opened again from the item: every value back, the lines read when their tab opens.
    abre(false, tag, [&](frmConta* f) {
        EXPECT_EQ(f->windowTitle(), "Edição de Conta Hospitalar");
        EXPECT_EQ(Filho<QLineEdit>(f, "txtNumeroNota")->text(), "321");
        EXPECT_TRUE(Filho<QLineEdit>(f, "txtNumeroNota")->isReadOnly());
        EXPECT_EQ(Filho<QLineEdit>(f, "txtGuiaAtendimento")->text(), "260101");
        EXPECT_EQ(Filho<QComboBox>(f, "cboMotivoCobranca")->currentText(), "2 - Alta");
        EXPECT_EQ(Filho<QLineEdit>(f, "txtCID")->text(), "J18");
        EXPECT_EQ(Filho<datelva::ctlDatelva>(f, "txtDataInicio")->Datevalue(), QDate(2026, 10, 1));
        EXPECT_EQ(Filho<datelva::ctlDatelva>(f, "txtDataFinal")->Datevalue(), QDate(2026, 10, 20));
        EXPECT_EQ(Filho<QLineEdit>(f, "txtMatricula")->text(), MatriculaValida());
        EXPECT_EQ(Filho<QLineEdit>(f, "txtNome")->text(), "Ana Davila");
        auto* abas = Filho<QTabWidget>(f, "tabConta");
        const struct {
            const char* lista;
            QStringList celulas;
        } esperadas[] = {{"lvwHonorariosProfissionais", LinhaHonorario},
                         {"lvwDespesas", LinhaDespesa},
                         {"lvwServicosComplementares", LinhaServico}};
        for (int i = 0; i < 3; ++i) {
            abas->setCurrentIndex(i + 1);
            auto* l = Filho<QTreeWidget>(f, esperadas[i].lista);
            ASSERT_EQ(l->topLevelItemCount(), 1) << esperadas[i].lista;
            EXPECT_EQ(Celulas(l->topLevelItem(0)), esperadas[i].celulas) << esperadas[i].lista;
        }
        // Nothing changed: OK closes without writing or asking.
        Clica(f, "cmdOK");
    });
    // Reopening with no change must raise no dialog at all.
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
}

TEST_F(frmContaTeste, FalhaNoTerceiroComandoDeLinhaNaoDeixaContaNemItem) {
    m_mdi->AbrePasta(pasta());
    QApplication::processEvents();
    const int antes = pasta()->Itens()->Count();
    const QString esquema = bdPrestador.esquema();
    // A trigger aborts the insert of the fee line with sequence 3, so the save fails after the
    // bill and two lines have been sent.
    bdPrestador.executa("CREATE TRIGGER \"" + esquema +
                        "\".falha BEFORE INSERT ON HonorariosHosp WHEN NEW.Sequencia = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    // Bills are counted in thousands and fee lines in units, so one number follows both tables.
    // One bill with three lines adds 1003.
    const auto contas = [] {
        return bdPrestador.escalar("SELECT COUNT(*) FROM ContaHospitalar").toInt() * 1000 +
               bdPrestador.escalar("SELECT COUNT(*) FROM HonorariosHosp").toInt();
    };
    const int linhasAntes = contas();
    abre(true, "", [&](frmConta* f) {
        digitaCabecalho(f);
        Filho<QLineEdit>(f, "txtNome")->setText("Ana Davila");
        auto* abas = Filho<QTabWidget>(f, "tabConta");
        abas->setCurrentIndex(1);
        for (int i = 0; i < 3; ++i)
            Clica(f, "cmdAdicionar_0");
        abas->setCurrentIndex(0);
        dialogos().respondeErro(false);
        Clica(f, "cmdOK");
        // Exactly one error window appears, named cmdOK_Click. The form stays open, and neither
        // the tables nor the folder have changed, so nothing from the failed save remains.
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas().at(0).erro.rotina, "cmdOK_Click");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(contas(), linhasAntes);
        EXPECT_EQ(pasta()->Itens()->Count(), antes);
        // The fault gone, the same OK saves the whole bill once.
        bdPrestador.executa("DROP TRIGGER \"" + esquema + "\".falha");
        Clica(f, "cmdOK");
    });
    // The second OK stores the bill and its three lines exactly once.
    EXPECT_EQ(contas(), linhasAntes + 1003);
    EXPECT_EQ(pasta()->Itens()->Count(), antes + 1);
}

TEST_F(frmContaTeste, CancelarPerguntaSoDepoisDeUmaMudanca) {
    // Untouched: closes at once.
    abre(true, "", [&](frmConta* f) { Clica(f, "cmdCancelar"); });
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    // Changed: asked, worded for a new bill; "Não" keeps the form as it was, "Sim" closes.
    abre(true, "", [&](frmConta* f) {
        Digita(f, "txtNumeroNota", "5");
        dialogos().responde(Resposta::Nao);
        Clica(f, "cmdCancelar");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Filho<QLineEdit>(f, "txtNumeroNota")->text(), "5");
        dialogos().responde(Resposta::Sim);
        Clica(f, "cmdCancelar");
    });
    // Both texts come from the same question, asked once for each click on Cancelar.
    EXPECT_EQ(dialogos().mensagens(), QStringList({"Voce quer realmente cancelar a inclusão?",
                                                   "Voce quer realmente cancelar a inclusão?"}));
    EXPECT_EQ(dialogos().exibidas().at(0).icone, Icone::Pergunta);
    // A stored bill whose line was removed asks the question of a change.
    dialogos().limpa();
    // Bill 12 is set up only through one fee line inserted directly into HonorariosHosp with Tmp
    // 0.
    const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "12" + Chr128();
    bdPrestador.executa(
        "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, "
        "Dias, OcorrDia) VALUES (0, 2026, 10, 12, 1, '2026-10-04', '00000701', 1, 1)");
    abre(false, tag, [&](frmConta* f) {
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(1);
        auto* l = Filho<QTreeWidget>(f, "lvwHonorariosProfissionais");
        ASSERT_EQ(l->topLevelItemCount(), 1);
        l->clearSelection();
        Clica(f, "cmdRemover_0"); // none chosen: nothing removed, yet the bill counts as changed
        EXPECT_EQ(l->topLevelItemCount(), 1);
        dialogos().responde(Resposta::Sim);
        // Closing the window asks the same question as Cancelar does.
        f->close();
    });
    EXPECT_EQ(dialogos().mensagens(), QStringList({"Voce quer realmente cancelar a alteração?"}));
}

TEST_F(frmContaTeste, SemTabelaDeCIDDizAoAbrirAntesDeDigitar) {
    // Empties the CID table that the base set-up seeded with J18.
    bdPrestador.executa("DELETE FROM CodCID");
    // A new bill is not begun: nothing typed, nothing lost.
    dialogos().responde(Resposta::OK);
    // After the OK to the message, the form must close by itself.
    abre(true, "", [&](frmConta* f) { EXPECT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); })); });
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoCIDNaoInstalado()});
    EXPECT_EQ(dialogos().exibidas().at(0).titulo, "Conta Hospitalar");
    // A stored bill opens to be read, after the same words.
    dialogos().limpa();
    bdPrestador.executa(
        "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, "
        "Dias, OcorrDia) VALUES (0, 2026, 10, 12, 1, '2026-10-04', '00000701', 1, 1)");
    const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "12" + Chr128();
    dialogos().responde(Resposta::OK);
    abre(false, tag, [&](frmConta* f) {
        // Here the form stays open after the same message.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(dialogos().mensagens(), QStringList{TextoCIDNaoInstalado()});
        f->reject();
    });
}

TEST_F(frmContaTeste, RecusaLevaAoCampoEContaNaoEncontradaFecha) {
    abre(true, "", [&](frmConta* f) {
        dialogos().responde(Resposta::OK);
        Clica(f, "cmdOK");
        // With nothing typed, the first refusal is the missing note number, and focus goes to that
        // box.
        EXPECT_EQ(dialogos().mensagens(), QStringList({"Informe o número da nota."}));
        EXPECT_EQ(dialogos().exibidas().at(0).titulo, "Conta Hospitalar");
        EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(f, "txtNumeroNota"));
        EXPECT_TRUE(f->isVisible());
        f->reject();
    });
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    // No bill has number 999. The form shows a critical message and closes on its own.
    const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "999" + Chr128();
    abre(false, tag, [&](frmConta* f) { EXPECT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); })); });
    EXPECT_EQ(dialogos().mensagens(), QStringList({"Esta nota não foi localizada no Banco de Dados."}));
    EXPECT_EQ(dialogos().exibidas().at(0).icone, Icone::Critico);
}

TEST_F(frmContaTeste, LinhaForaDoPeriodoMostraSuaAbaESuaLinha) {
    const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "12" + Chr128();
    abre(false, tag, [&](frmConta* f) {
        auto* abas = Filho<QTabWidget>(f, "tabConta");
        abas->setCurrentIndex(2);
        // Adds two expense lines, both dated 03/10/2026 by LinhaDespesa.
        Clica(f, "cmdAdicionar_1");
        Clica(f, "cmdAdicionar_1");
        // The bill now starts on 04/10: its expense lines of 03/10 fall before it.
        abas->setCurrentIndex(0);
        Filho<datelva::ctlDatelva>(f, "txtDataInicio")->setDatevalue(QDate(2026, 10, 4));
        Filho<QLineEdit>(f, "txtGuiaAtendimento")->setText("260101");
        Filho<QLineEdit>(f, "txtMatricula")->setText(MatriculaValida());
        Filho<QLineEdit>(f, "txtCID")->setText("J18");
        Filho<QComboBox>(f, "cboMotivoCobranca")->setCurrentIndex(0);
        dialogos().responde(Resposta::OK);
        Clica(f, "cmdOK");
        EXPECT_EQ(dialogos().mensagens().value(0),
                  "Não foi possível gravar os dados, pois existe uma despesa fora do período da conta.");
        // The refusal switches to the expense tab (index 2) and makes its first line the current
        // one.
        EXPECT_EQ(abas->currentIndex(), 2);
        auto* l = Filho<QTreeWidget>(f, "lvwDespesas");
        EXPECT_EQ(l->currentItem(), l->topLevelItem(0));
        // Sim is queued for a cancel question, should rejecting the changed form ask one.
        dialogos().responde(Resposta::Sim);
        f->reject();
    });
}

// Each of the four tabs of a bill being typed shows what it holds, whole: its caption, its fields
// or its list (the typed line, every column's heading no narrower than its text) with its buttons,
// every text inside its box and its box inside the window, and the window within a 1024x768 screen.
// With ZUB_FOTOS naming a folder, a picture of each tab is saved there for a person to look at.
TEST_F(frmContaTeste, CadaAbaMostraSeusCamposInteiros) {
    abre(true, "", [&](frmConta* f) {
        digitaCabecalho(f);
        Filho<QLineEdit>(f, "txtNome")->setText("Ana Davila");
        adicionaLinhas(f);
        auto* abas = Filho<QTabWidget>(f, "tabConta");
        // One general tab plus one tab for each of the three lists.
        ASSERT_EQ(abas->count(), 4);
        const QStringList legendas = {"Informações &Gerais", "&Honorários Profissionais",
                                      "&Despesas Hospitalares", "&Serviços Complementares"};
        const char* const listas[] = {"lvwHonorariosProfissionais", "lvwDespesas",
                                      "lvwServicosComplementares"};
        const QStringList linhas[] = {LinhaHonorario, LinhaDespesa, LinhaServico};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(legendas[i].toStdString());
            EXPECT_EQ(abas->tabText(i), legendas[i]);
            EXPECT_TRUE(abas->isTabEnabled(i));
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            QWidget* pagina = abas->currentWidget();
            ASSERT_TRUE(pagina->isVisible());
            if (i == 0) {
                for (const char* campo :
                     {"txtNumeroNota", "txtGuiaAtendimento", "cboMotivoCobranca", "txtCID", "txtDataInicio",
                      "txtDataFinal", "txtMatricula", "txtNome"}) {
                    auto* w = Filho<QWidget>(f, campo);
                    EXPECT_TRUE(w->isVisible() && pagina->isAncestorOf(w)) << campo;
                }
                QStringList grupos;
                for (auto* g : pagina->findChildren<QGroupBox*>())
                    grupos << g->title();
                EXPECT_EQ(grupos, QStringList({"Nota", "Paciente"}));
            } else {
                // TodasAsListas starts at the first list tab, so tab i maps to entry i - 1.
                const ListaConta l = TodasAsListas[i - 1];
                auto* lista = Filho<QTreeWidget>(f, listas[i - 1]);
                EXPECT_TRUE(lista->isVisible() && pagina->isAncestorOf(lista));
                ASSERT_EQ(lista->topLevelItemCount(), 1);
                EXPECT_EQ(Celulas(lista->topLevelItem(0)), linhas[i - 1]);
                const QStringList cabecalhos = CabecalhosLista(l);
                ASSERT_EQ(lista->columnCount(), cabecalhos.size());
                for (int c = 0; c < cabecalhos.size(); ++c) {
                    EXPECT_EQ(lista->headerItem()->text(c), cabecalhos[c]);
                    // Each header section must be at least as wide as its heading text measured in
                    // the header's font.
                    const int texto = lista->header()->fontMetrics().horizontalAdvance(cabecalhos[c]);
                    EXPECT_GE(lista->header()->sectionSize(c), texto) << cabecalhos[c].toStdString();
                }
                for (const char* botao : {"cmdAdicionar", "cmdAlterar", "cmdRemover"}) {
                    auto* b = Filho<QPushButton>(f, QString("%1_%2").arg(botao).arg(i - 1));
                    EXPECT_TRUE(b->isVisible() && pagina->isAncestorOf(b)) << botao;
                }
            }
            // An empty result from TextosCortados is expected on every tab.
            EXPECT_EQ(TextosCortados(f), "");
            // The limits are checked on the frame geometry, which includes the window's frame.
            EXPECT_LE(f->frameGeometry().width(), 1024);
            EXPECT_LE(f->frameGeometry().height(), 768);
            FotografaSePedido(f, QString("frmConta_aba%1").arg(i));
        }
        dialogos().responde(Resposta::Sim);
        f->reject();
    });
}

} // namespace
} // namespace zub::teste
