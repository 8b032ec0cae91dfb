// The consultation note windows driven as a user drives them: a new note typed with two lines
// and saved, the line dialog's cancel question, an unchanged line edit after a removal, a note
// that no longer exists, and the note's item in the open folder of the main window.
#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/Banda.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/Ferramenta.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/notes/forms/frmConsultaM1.h"
#include "program/notes/forms/frmConsultaM2.h"
#include "program/notes/forms/tests/DriverNotas.h"
#include "program/notes/tests/BancoNotas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

// M2's leading zero does not survive storage: NotaLan25 keeps it as 123456789015, as the first
// test checks.
const QString M1 = QStringLiteral("1000000000017");
const QString M2 = QStringLiteral("0123456789015");

void DigitaLinha(QWidget* d, const QString& nome, const QString& matricula, const QString& dia) {
    Digita(d, "txtNome", nome);
    Digita(d, "txtMatricula", matricula);
    Digita(d, "txtDia", dia);
}

// `linha` counts from 0, as topLevelItem does.
void Seleciona(QWidget* f, int linha) {
    auto* l = Filho<QTreeWidget>(f, "lvwReferencias");
    l->setCurrentItem(l->topLevelItem(linha));
}

using Consulta = BancoNotas;

// Covers a new note: the empty mask, the refusal before a period is given, two lines typed in one
// visit to the dialog, and the rows written to NotaDes and NotaLan25 for TR 25.
TEST_F(Consulta, NotaNovaComDuasLinhas) {
    frmConsultaM1 f;
    f.bInclusao = true;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.windowTitle(), "Consulta Médica");
    EXPECT_EQ(f.contextoAjuda(), 19);
    // With nothing typed, the masked period shows only its blanks and the literal slash.
    EXPECT_EQ(Filho<QLineEdit>(&f, "mskMesAno")->displayText(), "__/____");
    EXPECT_FALSE(f.alterado());

    // "&Adicionar..." asks for the period and the number first.
    Clica(&f, "cmdAdicionar");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Informe o Mês/Ano."});
    Digita(&f, "mskMesAno", "112026");
    // Six typed digits fill the mask as month 11 and year 2026.
    EXPECT_EQ(Filho<QLineEdit>(&f, "mskMesAno")->displayText(), "11/2026");
    Digita(&f, "txtNumero", "7");
    {
        // The handler is armed before the click that opens the line dialog, because that dialog
        // runs modally and the click returns only after it closes. The handler lives until the end
        // of this block.
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Inclusão de Lançamento");
            EXPECT_EQ(Filho<QLabel>(d, "lblMesano")->text(), "11/2026");
            // The number 7 is shown padded to three digits.
            EXPECT_EQ(Filho<QLabel>(d, "lblNumero")->text(), "007");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNrSeq")->text(), "01");
            DigitaLinha(d, "ana souza", M1, "3");
            Clica(d, "cmdSalvarNovo");
            // Saving with "new" advances the sequence to 02 and clears the name box.
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNrSeq")->text(), "02");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNome")->text(), "");
            DigitaLinha(d, "Bruno \"Bia\" Reis", M2, "14");
            Clica(d, "cmdSalvarNovo");
            // Nothing typed since: "Cancelar" closes without a question.
            Clica(d, "cmdCancelar");
        });
        Clica(&f, "cmdAdicionar");
    }
    EXPECT_EQ(Itens(&f, 4),
              (QStringList{"01|03|" + M1 + "|Ana Souza", "02|14|" + M2 + "|Bruno \"bia\" Reis"}));
    dialogos().limpa();
    Clica(&f, "cmdOK");
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The header row for TR 25 holds the number as 7, without the padding the window shows.
    EXPECT_EQ(le("SELECT Lote, Ano, Mes, Numero FROM NotaDes WHERE TR = 25"),
              (QList<QStringList>{{"1", "2026", "11", "7"}}));
    // Stored lines keep the day as typed and drop M2's leading zero.
    EXPECT_EQ(linhas25(1), (QList<QStringList>{{"1", "3", "1000000000017", "Ana Souza"},
                                               {"2", "14", "123456789015", "Bruno \"bia\" Reis"}}));
}

// A refusal from OK shows an exclamation message, keeps the form open and moves the focus to the
// box it names.
TEST_F(Consulta, RecusaDoOKPoeOFocoNoCampo) {
    frmConsultaM1 f;
    f.show();
    EsperaCarga(&f);
    Digita(&f, "mskMesAno", "112026");
    Clica(&f, "cmdOK");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Informe o número da nota."});
    EXPECT_EQ(dialogos().exibidas().value(0).icone, Icone::Exclamacao);
    EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(&f, "txtNumero"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Consulta, CancelarLinhaNovaPerguntaSeSalva) {
    frmConsultaM1 f;
    f.show();
    EsperaCarga(&f);
    Digita(&f, "mskMesAno", "112026");
    Digita(&f, "txtNumero", "7");
    // The OK of the refusal takes its place in the script.
    dialogos().responde(Resposta::Nao).responde(Resposta::Sim).responde(Resposta::OK).responde(Resposta::Nao);
    {
        // First visit: answering "Não" to the save question closes the dialog without adding a
        // line.
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            Digita(d, "txtNome", "Ana");
            // No: nothing added.
            Clica(d, "cmdCancelar");
        });
        Clica(&f, "cmdAdicionar");
    }
    EXPECT_TRUE(Itens(&f, 4).isEmpty());
    {
        // Second visit: "Sim" runs the check, whose refusal of the missing beneficiary number
        // takes the scripted "OK". The next "Cancelar" gets the last "Não".
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            Digita(d, "txtNome", "Ana");
            // Yes: the check refuses, the dialog stays open.
            Clica(d, "cmdCancelar");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(d, "txtMatricula"));
            Clica(d, "cmdCancelar");
        });
        Clica(&f, "cmdAdicionar");
    }
    EXPECT_TRUE(Itens(&f, 4).isEmpty());
    const QList<Exibicao> e = dialogos().exibidas();
    // Four messages were shown: two save questions, the refusal between them and the last
    // question, so e[2] is the refusal.
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].texto, "Você quer salvar as ultimas alterações?");
    EXPECT_EQ(e[0].titulo, "Consulta Médica");
    EXPECT_EQ(e[0].icone, Icone::Pergunta);
    EXPECT_EQ(e[0].botoes, Botoes::SimNao);
    EXPECT_EQ(e[2].texto, "Informe a Matrícula.");
}

// Lote 1 starts with three lines. After the first is removed, an edit of the former second line
// saved unchanged still counts as a change. The saved lines are renumbered 1 and 2 and keep their
// days, 2 and 3.
TEST_F(Consulta, EditarLinhaSemMudarDepoisDeRemoverOutraAindaGrava) {
    guarda(1, 3);
    frmConsultaM1 f;
    f.bInclusao = false;
    f.lNrLote = 1;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.contextoAjuda(), 39);
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtNumero")->text(), "007");
    Seleciona(&f, 0);
    Clica(&f, "cmdRemover");
    // The removed line's sequence is kept as "01" for the save.
    EXPECT_EQ(f.nota().linhas.tagRemovidas(), "01");
    // Row 0 is now the former second line.
    Seleciona(&f, 0);
    {
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Edição de Lançamento");
            // In an edit, the save-and-new button reads "OK".
            EXPECT_EQ(Filho<QPushButton>(d, "cmdSalvarNovo")->text(), "OK");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNome")->text(), "Nome 2");
            Clica(d, "cmdSalvarNovo");
        });
        Clica(&f, "cmdEditar");
    }
    // The removal alone marks the note as changed.
    EXPECT_TRUE(f.alterado());
    Clica(&f, "cmdOK");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(linhas25(1), (QList<QStringList>{{"1", "2", "1000000000017", "Nome 2"},
                                               {"2", "3", "1000000000017", "Nome 3"}}));
}

TEST_F(Consulta, OKSemMudancasFechaSemGravar) {
    guarda(1, 2);
    frmConsultaM1 f;
    f.bInclusao = false;
    f.lNrLote = 1;
    f.show();
    EsperaCarga(&f);
    // An unchanged edit of a line is no change of the note.
    Seleciona(&f, 1);
    {
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            Clica(d, "cmdSalvarNovo");
        });
        Clica(&f, "cmdEditar");
    }
    Clica(&f, "cmdOK");
    EXPECT_FALSE(f.isVisible());
    // Transmitido and CtrDatAlt keep the values the fixture stored, showing that OK wrote nothing.
    EXPECT_EQ(le("SELECT Transmitido, CtrDatAlt FROM NotaDes WHERE Lote = 1"),
              (QList<QStringList>{{"1", "2026-01-01T00:00:00.000"}}));
}

// Lote 44 does not exist, so the form closes by itself within the 5000 ms wait after one critical
// message titled "Consulta Médica".
TEST_F(Consulta, NotaQueNaoExisteMaisFechaComAviso) {
    frmConsultaM1 f;
    f.bInclusao = false;
    f.lNrLote = 44;
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000));
    const QList<Exibicao> e = dialogos().exibidas();
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].texto, "Esta nota não foi localizada no Banco de Dados.");
    EXPECT_EQ(e[0].titulo, "Consulta Médica");
    EXPECT_EQ(e[0].icone, Icone::Critico);
}

// The main window with the seeded program, its consultation folder open, and the folder
// actions "Novo" and "Editar" standing in for the action dispatcher: they open the header
// window through the registry of forms as the dispatcher does.
class ConsultaNaPasta : public JanelaPrincipalSemeada {
protected:
    // The actions are registered before the main window opens. Messages from its start are then
    // dropped, so each test sees only its own.
    void SetUp() override {
        JanelaPrincipalSemeada::SetUp();
        RegistraNotes();
        RegistraFormulario("Ação_Novo", [this](const PedidoFormulario& p) {
            PedidoFormulario f;
            f.nome = "frmConsultaM1";
            f.pai = p.pai;
            f.argumentos[QStringLiteral("bInclusao")] = true;
            AbreFormulario(f);
            pasta(p.pasta)->HabilitaAcoes();
        });
        RegistraFormulario("Ação_Editar", [this](const PedidoFormulario& p) {
            PedidoFormulario f;
            f.nome = "frmConsultaM1";
            f.pai = p.pai;
            f.argumentos[QStringLiteral("bInclusao")] = false;
            f.argumentos[QStringLiteral("lNrLote")] = pasta(p.pasta)->SelectedItem()->Tag().toLongLong();
            AbreFormulario(f);
        });
        abreJanelaPrincipal();
        dialogos().limpa();
    }
    // Both actions are reset to empty handlers, so a later test never reaches a lambda that
    // captured this fixture.
    void TearDown() override {
        RegistraFormulario("Ação_Novo", {});
        RegistraFormulario("Ação_Editar", {});
        JanelaPrincipalSemeada::TearDown();
    }
    // "Novo" in the folder: the note 12/2026 number 045 (or `numero`) with one line, saved.
    void novaNota(const QString& numero = QStringLiteral("45")) {
        // The line dialog's handler is armed inside the header window's handler, before
        // cmdAdicionar opens it. The header handler is itself armed before the action opens the
        // header window.
        auto nota = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            Digita(d, "mskMesAno", "122026");
            Digita(d, "txtNumero", numero);
            auto linha = NaProximaModal([&](QDialog* l) {
                EsperaCarga(l);
                DigitaLinha(l, "Ana", M1, "2");
                Clica(l, "cmdSalvarNovo");
                Clica(l, "cmdCancelar");
            });
            Clica(d, "cmdAdicionar");
            Clica(d, "cmdOK");
        });
        // Returns once the header window has been closed by its cmdOK.
        m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Novo");
    }
    using JanelaPrincipalSemeada::pasta;
    // Declaring this overload hides the base's pasta(name), which the using declaration above
    // brings back.
    clsPasta* pasta() const { return pasta("ConsultaMedica"); }
    // `i` counts from 1. The last entry is "selecionado" for a chosen row and empty otherwise.
    QStringList item(int i) {
        clsItem it = pasta()->Itens()->Item(i);
        return {it.Tag(),      it.Categoria().toString(),         it.ColText(1), it.ColText(2),
                it.ColText(3), it.Selected() ? "selecionado" : ""};
    }
};

TEST_F(ConsultaNaPasta, NotaNovaApareceNaPastaEEdicaoReescreveOItem) {
    m_mdi->AbrePasta(pasta());
    ASSERT_TRUE(pasta()->Inicializada());
    const int antes = pasta()->Itens()->Count();
    novaNota();
    // The new note adds one item at index antes + 1, with its number shown padded as "045".
    ASSERT_EQ(pasta()->Itens()->Count(), antes + 1);
    const QString lote = pasta()->Itens()->Item(antes + 1).Tag();
    EXPECT_EQ(item(antes + 1), (QStringList{lote, "AEnviar", "2026", "12", "045", "selecionado"}));
    EXPECT_EQ(pasta()->SelectedItem()->Tag(), lote);

    // Reopened from the folder: every value is back; a new number rewrites the item in place.
    {
        auto nota = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(Filho<QLineEdit>(d, "mskMesAno")->displayText(), "12/2026");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNumero")->text(), "045");
            EXPECT_EQ(Itens(d, 4), QStringList{"01|02|" + M1 + "|Ana"});
            Filho<QLineEdit>(d, "txtNumero")->clear();
            Digita(d, "txtNumero", "46");
            Clica(d, "cmdOK");
        });
        m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Editar");
    }
    // Saving the edit rewrites the same item: the count and the tag stay the same, while the
    // number becomes "046".
    EXPECT_EQ(pasta()->Itens()->Count(), antes + 1);
    EXPECT_EQ(item(antes + 1), (QStringList{lote, "AEnviar", "2026", "12", "046", "selecionado"}));
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
}

// Two new notes saved one after the other: the second alone is chosen, with the actions of one
// note on; then clicks on their rows, the plain one on one of two chosen rows included.
TEST_F(ConsultaNaPasta, DuasNotasNovasDeixamSoASegundaEscolhidaECliquesSeguemASelecao) {
    m_mdi->AbrePasta(pasta());
    const int antes = pasta()->Itens()->Count();
    novaNota("45");
    novaNota("46");
    ASSERT_EQ(pasta()->Itens()->Count(), antes + 2);
    const auto editar = pasta()->Acoes()->Item("Ação_Editar");
    const auto copiar = pasta()->Acoes()->Item("Ação_CopiaNota");
    ASSERT_TRUE(editar && copiar);
    // An action counts as on when its tool in its own menu band is enabled.
    const auto ligada = [&](const std::shared_ptr<clsAcao>& a) {
        return m_mdi->ActiveBar()->banda(a->MenuAcao())->ferramenta(a->Name())->habilitada();
    };
    const auto escolhidas = [&] {
        QList<int> r;
        for (int i = 1; i <= pasta()->Itens()->Count(); ++i) {
            if (pasta()->Itens()->Item(i).Selected())
                r << i;
        }
        return r;
    };
    const int primeira = antes + 1;
    const int segunda = antes + 2;
    EXPECT_EQ(escolhidas(), QList<int>{segunda});
    EXPECT_EQ(item(segunda)[4], "046");
    EXPECT_TRUE(ligada(editar));
    EXPECT_TRUE(ligada(copiar));

    auto* lista = Filho<controles::ListaVisual>(m_mdi.data(), "lvwSelecao");
    QAbstractItemView* v = lista->vistaAtual();
    // The model counts rows from 0, hence linha - 1. Scrolling first keeps the row's rectangle
    // inside the viewport, so the click lands on it.
    const auto clica = [&](int linha, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        v->scrollTo(v->model()->index(linha - 1, 0));
        const QRect r = v->visualRect(v->model()->index(linha - 1, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, r.center());
    };
    // A plain click chooses only the clicked row, and Ctrl adds one. The third and fifth entries
    // plain-click a row that is one of two chosen. "Editar" and the copy action stay on only while
    // exactly one row is chosen.
    const struct {
        int linha;
        Qt::KeyboardModifiers mods;
        QList<int> escolhidas;
    } cliques[] = {
        {primeira, Qt::NoModifier, {primeira}}, {segunda, Qt::ControlModifier, {primeira, segunda}},
        {segunda, Qt::NoModifier, {segunda}},   {primeira, Qt::ControlModifier, {primeira, segunda}},
        {primeira, Qt::NoModifier, {primeira}},
    };
    for (const auto& c : cliques) {
        SCOPED_TRACE(c.linha);
        clica(c.linha, c.mods);
        ASSERT_EQ(escolhidas(), c.escolhidas);
        EXPECT_EQ(ligada(editar), c.escolhidas.size() == 1);
        EXPECT_EQ(ligada(copiar), c.escolhidas.size() == 1);
    }
    // "Editar" opens the clicked note.
    auto nota = NaProximaModal([&](QDialog* d) {
        EsperaCarga(d);
        EXPECT_EQ(Filho<QLineEdit>(d, "txtNumero")->text(), "045");
        Clica(d, "cmdCancelar");
    });
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Editar");
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
}

// New notes saved one after another leave only the last one chosen, whatever was chosen
// before: in a folder that had no note (the first note becomes its first row, which the next
// save must let go), and in a folder with a row chosen by hand.
TEST_F(ConsultaNaPasta, NotaNovaFicaSozinhaEscolhidaNaPastaVaziaOuNao) {
    const struct {
        const char* nome;
        bool vazia;
        QList<int> escolhidasAntes; // rows chosen before the saves, counted from 1
        QStringList numeros;
    } casos[] = {
        {"pasta com notas, a primeira escolhida", false, {1}, {"45", "46"}},
        {"pasta com notas, duas escolhidas", false, {1, 2}, {"47"}},
        {"pasta vazia, uma nota", true, {}, {"45"}},
        {"pasta vazia, duas notas", true, {}, {"45", "46"}},
        {"pasta vazia, tres notas", true, {}, {"45", "46", "47"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a closed folder, and pending events are processed before the
        // folder is emptied or reopened.
        if (pasta()->Inicializada())
            pasta()->Unload();
        QApplication::processEvents();
        if (c.vazia) {
            // NotaLan25 lines are deleted, then the TR 25 headers, leaving the folder with no
            // note.
            bdPrestador.executa("DELETE FROM NotaLan25");
            bdPrestador.executa("DELETE FROM NotaDes WHERE TR = 25");
        }
        m_mdi->AbrePasta(pasta());
        ASSERT_TRUE(pasta()->Inicializada());
        const int antes = pasta()->Itens()->Count();
        ASSERT_EQ(antes == 0, c.vazia);
        // Rows are chosen by hand, as a user might leave them before the saves.
        for (int r : c.escolhidasAntes)
            pasta()->Itens()->Item(r).defineSelected(true);
        for (const QString& numero : c.numeros)
            novaNota(numero);
        const int total = antes + int(c.numeros.size());
        ASSERT_EQ(pasta()->Itens()->Count(), total);
        QList<int> escolhidas;
        for (int i = 1; i <= total; ++i) {
            if (pasta()->Itens()->Item(i).Selected())
                escolhidas << i;
        }
        EXPECT_EQ(escolhidas, QList<int>{total});
        // Two-digit numbers show padded to three: "47" becomes "047".
        EXPECT_EQ(item(total)[4], "0" + c.numeros.last());
        EXPECT_EQ(pasta()->SelectedItem()->Index(), total);
        const auto editar = pasta()->Acoes()->Item("Ação_Editar");
        EXPECT_TRUE(m_mdi->ActiveBar()->banda(editar->MenuAcao())->ferramenta(editar->Name())->habilitada());
    }
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
}

// A new note saved while the folder was never opened is written to NotaDes, but the folder stays
// uninitialised.
TEST_F(ConsultaNaPasta, PastaNuncaAbertaNaoMuda) {
    ASSERT_FALSE(pasta()->Inicializada());
    novaNota();
    EXPECT_FALSE(pasta()->Inicializada());
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
    EXPECT_EQ(bdPrestador
                  .escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 25 AND Ano = 2026 AND Mes = 12 AND "
                           "Numero = 45")
                  .toInt(),
              1);
}

} // namespace
