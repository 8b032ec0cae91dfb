// The fee, expense and service line forms and the bill copy, driven headless over a seeded
// program with its main window: a bill with one line of each kind typed through the line
// forms and saved, then copied through the folder's copy action; the fee limit, the sheet-99
// limit, the code-701 switch and an edit of a stored line.
#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/bills/forms/frmConta.h"
#include "program/bills/forms/frmDespesas.h"
#include "program/bills/forms/tests/ApoioFormsConta.h"
#include "program/bills/tests/ApoioConta.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace zub::teste {
namespace {

// Returns the date as the program's regional settings write it, so every expected title, cell and
// typed date follows the same format the forms use.
QString D(int a, int m, int d) {
    return regional().formataData(QDate(a, m, d));
}

// The action run once the dialog is the active window (its fields then get and lose the
// focus as the user's typing does).
std::function<void(QDialog*)> Ativa(std::function<void(QDialog*)> acao) {
    // The action is captured by value so it outlives the call to Ativa. The ASSERT_TRUE returns
    // only from this lambda, so if the dialog never becomes active the action is skipped and the
    // failure is recorded.
    return [acao](QDialog* d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        acao(d);
    };
}

// Adds a fixed reference set to the seeded program: two measure units, one Brasíndice row, the
// option lists of the line combos and a line limit of 2.
class frmLinhasTeste : public ContaComJanela {
protected:
    void SetUp() override {
        ContaComJanela::SetUp();
        // If the base SetUp already failed fatally, nothing is seeded and the test body is
        // skipped.
        if (HasFatalFailure())
            return;
        // Existing units are removed so the unit combo holds only these two. The expense test
        // picks index 0 and expects the stored unit "12".
        bdPrestador.executa("DELETE FROM UnidadeMedida");
        bdPrestador.executa("INSERT INTO UnidadeMedida (codigoUnidade, descricaoUnidade, abreviacaoUnidade) "
                            "VALUES ('12', 'Ampola', 'AMP'), ('3', 'Frasco', 'FR')");
        // The row splits 123456789ABC into 3, 5 and 4 characters. That is the same code the
        // expense test types and the same columns the copy test reads back joined.
        bdPrestador.executa(
            "INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('123', '45678', '9ABC')");
        // The option rows for TR 75 give urgency only "00" and "01". The edit test relies on this:
        // a stored urgency of 5 matches no entry.
        bdCustomiza.executa(
            "DELETE FROM ConfigDados WHERE DescrDado IN ('Auxiliar', 'Urgencia', 'ViasAcesso')");
        bdCustomiza.executa("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao) VALUES "
                            "(75, 'Auxiliar', '00', 'Nenhum'), (75, 'Auxiliar', '01', 'Um'), "
                            "(75, 'Urgencia', '00', 'Não'), (75, 'Urgencia', '01', 'Sim'), "
                            "(75, 'ViasAcesso', '1', 'Única'), (75, 'ViasAcesso', '2', 'Mesma'), "
                            "(76, 'Urgencia', '00', 'Não'), (76, 'Urgencia', '01', 'Sim'), "
                            "(77, 'Urgencia', '00', 'Não')");
        // A Sequencia of 2 is what makes the fee list full after two lines in
        // MaximoDeHonorariosComSequenciaDois. Clearing the recorded dialogs makes every test start
        // with an empty message list.
        defineSequencia(2);
        dialogos().limpa();
    }

    // The delete matches the field name for every TR, so after the insert exactly one Sequencia
    // row remains, and it belongs to TR 75.
    static void defineSequencia(int n) {
        bdCustomiza.executa("DELETE FROM Geral WHERE Campo = 'Sequencia'");
        bdCustomiza.executa("INSERT INTO Geral (TR, Campo, Valor) VALUES (75, 'Sequencia', ?)",
                            {QString::number(n)});
    }

    // "Adicionar..." of list `i`, with `acao` run on the line form.
    static void adiciona(frmConta* f, int i, const std::function<void(QDialog*)>& acao) {
        // Tab 0 is the bill header, so list i lives on tab i + 1: fees on 1, expenses on 2,
        // services on 3.
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(i + 1);
        // The handler must be registered before the click, because the click opens the line form
        // modally. It is held in a local so it lives through the click.
        auto modal = NaProximaModal(Ativa(acao));
        Clica(f, QString("cmdAdicionar_%1").arg(i));
    }

    // A fee line; after "Salvar e Novo" (`continuacao`) the date and the CNPJ/CPF are kept.
    static void digitaHonorario(QDialog* d, bool continuacao = false) {
        // With `continuacao` the date and CNPJ/CPF are not typed again. The form keeps them after
        // "Salvar e Novo", and the first test checks this.
        if (!continuacao)
            Digita(d, "txtDataInicio", D(2026, 10, 2));
        Digita(d, "txtDiasHonor", "1");
        Digita(d, "txtOcorrHonor", "2");
        // Typed as "701" and shown in the list as "00000701", padded to eight digits.
        Digita(d, "txtCodHonorarioHonor", "701");
        if (!continuacao)
            Digita(d, "txtCGCCPFHonor", "11222333000181");
        // The comma is the decimal separator. After the focus leaves, "1234,5" shows as
        // "1.234,50".
        Digita(d, "txtValorHonor", "1234,5");
        // Typing "2" chooses the access route "2". Typing "1" in the urgency combo leaves "01" as
        // its current text.
        Digita(d, "cboCodViaAcesso", "2");
        Digita(d, "cboCodUrgencia", "1");
    }

    // Returns the text of the cells of row i of the list, in column order, for exact comparison.
    static QStringList celulas(frmConta* f, ListaConta l, int i) { return f->lista(l).linha(i).celulas; }
};

TEST_F(frmLinhasTeste, UmaLinhaDeCadaTipoDigitadaGravadaECopiada) {
    // The folder is opened and events are processed so its item count is read after it has loaded.
    m_mdi->AbrePasta(pasta());
    QApplication::processEvents();
    const int antes = pasta()->Itens()->Count();
    abre(true, "", [&](frmConta* f) {
        Digita(f, "txtNumeroNota", "321");
        Digita(f, "txtGuiaAtendimento", "260101");
        Digita(f, "txtCID", "j18");
        Digita(f, "txtDataInicio", D(2026, 10, 1));
        Digita(f, "txtDataFinal", D(2026, 10, 20));
        Digita(f, "txtMatricula", MatriculaValida());
        Digita(f, "txtNome", "Ana Davila");
        // The motive combo is set only when it exists and is shown, so the test runs whether or
        // not the form offers it.
        if (auto* m = f->findChild<QComboBox*>("cboMotivoCobranca"); m && m->isVisible())
            m->setCurrentIndex(0);

        adiciona(f, 0, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(),
                      "Inclusão de Honorários Hospitalares - De " + D(2026, 10, 1) + " a " + D(2026, 10, 20));
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "01");
            EXPECT_EQ(Filho<QPushButton>(d, "cmdSalvarNovo")->text(), "Salvar e Novo");
            digitaHonorario(d);
            Digita(d, "txtDataInicio", ""); // the focus leaves the value: formatted
            EXPECT_EQ(Filho<QLineEdit>(d, "txtValorHonor")->text(), "1.234,50");
            EXPECT_EQ(Filho<QComboBox>(d, "cboCodUrgencia")->currentText(), "01");
            FotografaSePedido(d, "frmHonorarios");
            Clica(d, "cmdSalvarNovo");
            // Stays open for line 02, keeping the date and the CNPJ/CPF.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "02");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtCGCCPFHonor")->text(), "11.222.333/0001-81");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtValorHonor")->text(), "");
            Clica(d, "cmdCancelar");
        });
        EXPECT_EQ(celulas(f, ListaConta::Honorarios, 0),
                  (QStringList{"01", D(2026, 10, 2), "1", "2", "00000701", "11.222.333/0001-81", "00", "2",
                               "01", "1.234,50"}));

        adiciona(f, 1, [&](QDialog* d) {
            // An expense line shows both a sheet and a sequence, each starting at "01".
            EXPECT_EQ(Filho<QLabel>(d, "lblFolha")->text(), "01");
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "01");
            auto* bi = Filho<QLineEdit>(d, "txtBrasindi");
            EXPECT_FALSE(bi->isEnabled());
            // The locked box says what unlocks it.
            EXPECT_TRUE(bi->toolTip().contains("Código de Despesa 701")) << bi->toolTip().toStdString();
            EXPECT_EQ(Filho<QComboBox>(d, "cboUnidadeMedida")->toolTip(), bi->toolTip());
            Digita(d, "txtDataInicio", D(2026, 10, 3));
            Digita(d, "txtDias", "05");
            Digita(d, "txtOcorr", "1");
            Digita(d, "txtCodigo", "701");
            Digita(d, "txtValor", "3");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtCodigo")->text(), "00000701");
            EXPECT_TRUE(bi->isEnabled());
            // Once unlocked, the box takes the dialog's base colour, so it no longer looks
            // disabled.
            EXPECT_EQ(bi->palette().color(QPalette::Base), d->palette().color(QPalette::Base));
            // The leading space and lowercase letters are typed on purpose. The stored cell shows
            // "123456789ABC", trimmed and uppercased.
            Digita(d, "txtBrasindi", " 123456789abc");
            Filho<QComboBox>(d, "cboUnidadeMedida")->setCurrentIndex(0); // "Ampola", 12
            FotografaSePedido(d, "frmDespesas");
            Clica(d, "cmdSalvarNovo");
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "02");
            // The new line starts with the Brasíndice box locked again.
            EXPECT_FALSE(bi->isEnabled());
            Clica(d, "cmdCancelar");
        });
        // The first expense cell joins sheet and sequence as "01 - 01". "05" days becomes "5", "3"
        // becomes "3,00", and the CNPJ cell stays empty.
        EXPECT_EQ(celulas(f, ListaConta::Despesas, 0),
                  (QStringList{"01 - 01", D(2026, 10, 3), "00000701", "", "5", "1", "3,00", "00",
                               "123456789ABC", "12"}));

        adiciona(f, 2, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(),
                      "Inclusão de Serviços Complementares - De " + D(2026, 10, 1) + " a " + D(2026, 10, 20));
            Digita(d, "txtDataInicio", D(2026, 10, 4));
            Digita(d, "txtDiasServ", "2");
            Digita(d, "txtOcorrServ", "1");
            Digita(d, "txtCodServicosServ", "701");
            Digita(d, "txtValorServ", "150,5");
            Digita(d, "txtCGCCPFServ", "11222333000181");
            FotografaSePedido(d, "frmServicos");
            Clica(d, "cmdSalvarNovo");
            Clica(d, "cmdCancelar");
        });
        EXPECT_EQ(celulas(f, ListaConta::Servicos, 0),
                  (QStringList{"01 - 01", D(2026, 10, 4), "00000701", "11.222.333/0001-81", "2", "1",
                               "150,50", "00"}));
        // The header tab is brought back before OK. On failure the recorded messages are printed
        // to explain why the form stayed open.
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(0);
        Clica(f, "cmdOK");
        EXPECT_FALSE(f->isVisible()) << dialogos().mensagens().join(" / ").toStdString();
    });
    // Items are numbered from 1, so the new bill is item antes + 1.
    ASSERT_EQ(pasta()->Itens()->Count(), antes + 1);
    const QString tag = pasta()->Itens()->Item(antes + 1).Tag();

    // The copy action of the folder on the new bill, into November (empty): number 1.
    pasta()->Itens()->Item(antes + 1).defineSelected(true);
    // The first Command1 click has no dates, so it is refused with "Informe a data inicial." and
    // the dialog stays open. The second click with November dates performs the copy.
    auto modal = NaProximaModal(Ativa([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Copiar nota");
        EXPECT_TRUE(Filho<QLabel>(d, "Label1")
                        ->text()
                        .startsWith("Deseja copiar as informações da nota 321 de "
                                    "10/2026 para uma nova nota?"));
        FotografaSePedido(d, "frmCopiaNota");
        Clica(d, "Command1");
        EXPECT_EQ(dialogos().mensagens().value(0), "Informe a data inicial.");
        EXPECT_TRUE(d->isVisible());
        Digita(d, "txtDataInicio", D(2026, 11, 1));
        Digita(d, "txtDataFinal", D(2026, 11, 20));
        Clica(d, "Command1");
    }));
    // The copy form is opened by name with TR 75 and the stored bill's tag as its key.
    PedidoFormulario p;
    p.nome = "frmCopiaNota";
    p.pai = m_mdi;
    p.argumentos = {{"TR", 75}, {"chave", tag}};
    // Clearing here makes the date refusal message 0 and the creation notice message 1.
    dialogos().limpa();
    ASSERT_TRUE(AbreFormulario(p));
    EXPECT_EQ(dialogos().mensagens().value(1), "Foi criada a nota 1 de 11/2026.");
    ASSERT_EQ(pasta()->Itens()->Count(), antes + 2);
    // The folder row shows year and month, then the number padded to five digits.
    EXPECT_EQ(pasta()->Itens()->Item(antes + 2).ColText(1), "202611 - 00001");
    EXPECT_TRUE(pasta()->Itens()->Item(antes + 2).Selected());
    EXPECT_FALSE(pasta()->Itens()->Item(antes + 1).Selected());
    // Every line moved by the 31 days of the start date.
    EXPECT_EQ(bdPrestador.escalar("SELECT date(DataInicio) FROM HonorariosHosp WHERE Mes = 11").toString(),
              "2026-11-02");
    EXPECT_EQ(bdPrestador.escalar("SELECT date(DataInicio) FROM DespesasHosp WHERE Mes = 11").toString(),
              "2026-11-03");
    EXPECT_EQ(bdPrestador.escalar("SELECT date(DataInicio) FROM ServicosHosp WHERE Mes = 11").toString(),
              "2026-11-04");
}

TEST_F(frmLinhasTeste, MaximoDeHonorariosComSequenciaDois) {
    abre(true, "", [&](frmConta* f) {
        adiciona(f, 0, [&](QDialog* d) {
            digitaHonorario(d);
            // The first save leaves the dialog open with no message, because the limit of 2 is not
            // yet reached.
            Clica(d, "cmdSalvarNovo");
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(dialogos().mensagens().isEmpty());
            digitaHonorario(d, true);
            Clica(d, "cmdSalvarNovo");
            // The second line is in; the limit is told and the dialog closes.
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(f->lista(ListaConta::Honorarios).tamanho(), 2);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Quantidade máxima de lançamentos atingida.\n\rClique em OK para encerrar."});
        // The limit message carries this title, which differs from the line form's window title.
        EXPECT_EQ(dialogos().exibidas().at(0).titulo, "Inclusão de Honorários Profissionais");
        // A full list opens no dialog for a new line.
        dialogos().limpa();
        // Clicking add on a full list only repeats the message: no line form opens and the count
        // stays 2.
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(1);
        Clica(f, "cmdAdicionar_0");
        EXPECT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(f->lista(ListaConta::Honorarios).tamanho(), 2);
        // Sim is queued before reject, so any confirmation raised while the form closes gets a
        // yes.
        dialogos().responde(Resposta::Sim);
        f->reject();
    });
}

TEST_F(frmLinhasTeste, FolhaNoventaENoveCheiaNaoAbre) {
    abre(true, "", [&](frmConta* f) {
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(2);
        ListaLinhasConta& l = f->lista(ListaConta::Despesas);
        // A row at sheet 99, sequence 24 is put straight into the list. linhaAlterada tells the
        // form about it, so the next line is numbered from it.
        l.adiciona({"99 - 24", D(2026, 10, 3), "00001015", "", "1", "1", "1,00", "00", "", "0"});
        f->linhaAlterada(ListaConta::Despesas, 0);
        adiciona(f, 1, [&](QDialog* d) {
            EXPECT_EQ(Filho<QLabel>(d, "lblFolha")->text(), "99");
            // The next number follows the injected row: sheet 99, sequence 25.
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "25");
            Digita(d, "txtDataInicio", D(2026, 10, 3));
            Digita(d, "txtDias", "1");
            Digita(d, "txtOcorr", "1");
            Digita(d, "txtCodigo", "701");
            Digita(d, "txtValor", "2");
            Digita(d, "txtBrasindi", "123456789ABC");
            Clica(d, "cmdSalvarNovo");
            EXPECT_FALSE(d->isVisible());
        });
        ASSERT_EQ(l.tamanho(), 2);
        EXPECT_EQ(l.linha(1).celula(0), "99 - 25");
        // This text has no final period, unlike the fee limit message, and the comparison is
        // exact.
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Quantidade máxima de lançamentos atingida.\n\rClique em OK para encerrar"});
        EXPECT_EQ(dialogos().exibidas().at(0).titulo, "Inclusão de Despesas Hospitalares");
        // The list ends at 99 - 25: no dialog for sheet 100.
        dialogos().limpa();
        // After "99 - 25" the list is full, so add shows the message and opens nothing.
        Clica(f, "cmdAdicionar_1");
        EXPECT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(l.tamanho(), 2);
        dialogos().responde(Resposta::Sim);
        f->reject();
    });
}

TEST_F(frmLinhasTeste, EdicaoDeLinhaGuardadaMarcaEMantemAPosicao) {
    bdPrestador.executa(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, GuiaAtendimento, "
        "CID, MotivoCobranca, Transmitido) VALUES (0, 2026, 10, 77, 1, '2026-10-20', 1234567890123, 'Maria', "
        "260101, 'J18', '1', 0)");
    bdPrestador.executa("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                        "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                        "(0, 2026, 10, 77, 3, 7, '2026-10-04', '00000701', 1, 1, 7, 5, 11222333000181)");
    // The key is "p", year, month and number, each followed by Chr128: here 2026, 10 and 77.
    const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "77" + Chr128();
    abre(false, tag, [&](frmConta* f) {
        // Tab 3 holds the service list, whose buttons carry the suffix 2.
        Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(3);
        auto modal = NaProximaModal(Ativa([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle().section(" - ", 0, 0), "Alteração de Serviços Complementares");
            EXPECT_EQ(Filho<QLabel>(d, "lblFolha")->text(), "03");
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "07");
            // In an edit the save button reads "OK", and saving closes the dialog rather than
            // starting a new line.
            EXPECT_EQ(Filho<QPushButton>(d, "cmdSalvarNovo")->text(), "OK");
            // Urgency 5 is no entry of the list: none chosen, and the check makes it "00".
            EXPECT_EQ(Filho<QComboBox>(d, "cboCodUrgencia")->currentIndex(), -1);
            EXPECT_EQ(Filho<QComboBox>(d, "cboCodUrgencia")->currentText(), "");
            // The stored value is cleared first so the typed "9" replaces it instead of being
            // appended.
            Filho<QLineEdit>(d, "txtValorServ")->clear();
            Digita(d, "txtValorServ", "9");
            Clica(d, "cmdSalvarNovo");
            EXPECT_FALSE(d->isVisible());
        }));
        Clica(f, "cmdAlterar_2");
        const LinhaConta& l = f->lista(ListaConta::Servicos).linha(0);
        // The edited row stays at index 0 and gets the mark "X0307": "X" followed by its sheet 03
        // and sequence 07.
        EXPECT_EQ(l.marca, "X0307");
        EXPECT_EQ(l.celula(0), "03 - 07");
        EXPECT_EQ(l.celula(6), "9,00");
        EXPECT_EQ(l.celula(7), "00");
        dialogos().responde(Resposta::Sim);
        f->reject();
    });
}

TEST_F(frmLinhasTeste, CopiaQueFalhaVaiAJanelaDeErroENaoDeixaNada) {
    bdPrestador.executa(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, GuiaAtendimento, "
        "CID, MotivoCobranca, Transmitido) VALUES (0, 2026, 10, 77, 1, '2026-10-20', 1234567890123, 'Maria', "
        "260101, 'J18', '1', 0)");
    bdPrestador.executa("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                        "CodigoServico, Dias, OcorrDia, Valor, Urgencia) VALUES "
                        "(0, 2026, 10, 77, 1, 1, '2026-10-04', '00000701', 1, 1, 7, 0)");
    // The trigger lives in the provider database's schema. It aborts only service inserts for
    // month 11, so the copy fails part-way, after the header.
    bdPrestador.executa("CREATE TRIGGER \"" + bdPrestador.esquema() +
                        "\".falha BEFORE INSERT ON ServicosHosp WHEN NEW.Mes = 11 "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    const auto contas = [] { return bdPrestador.escalar("SELECT COUNT(*) FROM ContaHospitalar").toInt(); };
    const int antes = contas();
    auto modal = NaProximaModal(Ativa([&](QDialog* d) {
        Digita(d, "txtDataInicio", D(2026, 11, 1));
        Digita(d, "txtDataFinal", D(2026, 11, 5));
        // The answer to the error dialog is set before the click, so the error shown during the
        // copy does not block.
        dialogos().respondeErro(false);
        Clica(d, "Command1");
        // Exactly one error window is shown, the dialog stays open, and the bill count is
        // unchanged, so nothing of the failed copy remains.
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas().at(0).tipo, Exibicao::Erro);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(contas(), antes);
        Clica(d, "Command2");
    }));
    PedidoFormulario p;
    p.nome = "frmCopiaNota";
    p.pai = m_mdi;
    p.argumentos = {{"TR", 75}, {"chave", "p2026" + QString(Chr128()) + "10" + Chr128() + "77" + Chr128()}};
    dialogos().limpa();
    ASSERT_TRUE(AbreFormulario(p));
    // Closing with Command2 also writes nothing.
    EXPECT_EQ(contas(), antes);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM ServicosHosp WHERE Ano = 2027").toInt(), 0);
    // A bill that is not there: told, and no window opens.
    dialogos().limpa();
    // Bill 78 was never inserted. The form reports it with a critical icon and shows no window,
    // yet opening still returns true.
    p.argumentos["chave"] = "p2026" + QString(Chr128()) + "10" + Chr128() + "78" + Chr128();
    ASSERT_TRUE(AbreFormulario(p));
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Erro ao copiar nota, nota não localizada"});
    EXPECT_EQ(dialogos().exibidas().at(0).icone, Icone::Critico);
}

} // namespace
} // namespace zub::teste
