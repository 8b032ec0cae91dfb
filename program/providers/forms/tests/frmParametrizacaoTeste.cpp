// The parametrisation, options and provider-information windows driven as a user does,
// offscreen, every dialog scripted.
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/providers/forms/frmConfigura.h"
#include "program/providers/forms/frmInfoPrest.h"
#include "program/providers/forms/frmOpcoes.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

// Drives the parametrisation, options and provider-information windows offscreen. Each test arms a
// handler for the next modal before the call that shows it, then checks what the window left in
// the databases, the globals and the paths file. SetUp seeds two provider types and two urgency
// codes for TR 75, then opens the program. After opening, it stores two hospital fee rows in the
// provider database: a saved one (Tmp 0, urgency 3) and an unsaved one (Tmp 1, urgency 1), which
// the urgency-removal test relies on. Message boxes are answered from a queue set with
// dialogos().responde, in the order they appear.
class Parametrizacao : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        sql(arquivoConfiguracao(),
            "DELETE FROM TipoPrestador; DELETE FROM ConfigDados;"
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Clínica', 1, 1, 1, 1, 0, 0, 0), ('05', 'Hospital', 1, 0, 1, 0, 0, 1, 1);"
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
            "(75, 'Urgencia', '01', 'Urgente', 0), (75, 'Urgencia', '03', 'Eletiva', 0)");
        abrePrograma();
        // The fee rows go into the provider database that abrePrograma opened, so they must come
        // after it.
        sql(arquivoPrestador(), "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, Urgencia) "
                                "VALUES (0, 2026, 1, 1, 1, 3), (1, 2026, 1, 2, 1, 1)");
        RegistraProviders();
    }
    // Fails the test unless the dialog is a FormularioEdicao, then waits until carregado() reports
    // the first filling done, so the checks and typing below work on loaded values.
    static void Carregado(QDialog* d) {
        auto* f = qobject_cast<FormularioEdicao*>(d);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }));
    }
    // Makes current the first column-0 item whose text matches exactly at any depth; an absent
    // text fails the test, naming the text, instead of silently leaving the previous item current.
    static void Seleciona(QTreeWidget* t, const QString& texto) {
        const auto itens = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_FALSE(itens.isEmpty()) << texto.toStdString();
        t->setCurrentItem(itens.first());
    }
    // The node "Urgência" of the hospital bill's fees.
    static void UrgenciaHospitalar(QDialog* d) {
        auto* tvw = Filho<QTreeWidget>(d, "tvw");
        Filho<QTabWidget>(d, "ssTab")->setCurrentIndex(2);
        // More than one node may be called Urgência; only one whose parent reads Honorários is
        // made current, and if several match, the last one found wins.
        for (QTreeWidgetItem* i : tvw->findItems("Urgência", Qt::MatchExactly | Qt::MatchRecursive, 0))
            if (i->parent() && i->parent()->text(0) == "Honorários")
                tvw->setCurrentItem(i);
    }
};

TEST_F(Parametrizacao, RemoverEIncluirOMesmoTipoPelasJanelas) {
    // Two answers, used in order: OK to the notice shown as the window opens, Sim to the question
    // that cmdRemover asks.
    dialogos().responde(Resposta::OK).responde(Resposta::Sim);
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        // The notice is the first message shown, before any click on the window.
        EXPECT_EQ(dialogos().exibidas().value(0).texto,
                  "A alteração destes dados depende da aprovação do ZUB.");
        auto* lista = Filho<QTreeWidget>(d, "lvwPrestador");
        Filho<QTabWidget>(d, "ssTab")->setCurrentIndex(1);
        // Tab 1 holds the provider-type list; code 05 is the Hospital row seeded in SetUp.
        Seleciona(lista, "05");
        Clica(d, "cmdRemover");
        EXPECT_EQ(lista->topLevelItemCount(), 1);
        auto tipo = NaProximaModal([&](QDialog* t) {
            Carregado(t);
            EXPECT_EQ(t->windowTitle(), "Inclusão de Tipo de Prestador");
            // Typed as "5" yet read back below as '05', so the code is kept two digits wide and
            // takes the place of the removed Hospital row.
            Digita(t, "txtCodigo", "5");
            Digita(t, "txtDescricao", "Hospital \"Dia\"");
            // Only CPF and 55 are ticked, so the row reads CGC 0, CPF 1, TR55 1, TR75 0; none of
            // the removed row's flags come back.
            Filho<QCheckBox>(t, "chkCPF")->setChecked(true);
            Filho<QCheckBox>(t, "chk55")->setChecked(true);
            Clica(t, "cmdOK");
        });
        Clica(d, "cmdAdicionar");
        EXPECT_EQ(lista->topLevelItemCount(), 2);
        Clica(d, "cmdOK");
    });
    PedidoFormulario p;
    p.nome = QStringLiteral("Parametrizar");
    ASSERT_TRUE(AbreFormulario(p));
    // Read after AbreFormulario returns, once the outer OK has closed the window; the double
    // quotes in the description must come back unchanged.
    EXPECT_EQ(linhas(arquivoConfiguracao(),
                     "SELECT Codigo, Descricao, CGC, CPF, TR55, TR75 FROM TipoPrestador "
                     "WHERE Codigo = '05'"),
              (QList<QStringList>{{"05", "Hospital \"Dia\"", "0", "1", "1", "0"}}));
}

TEST_F(Parametrizacao, CodigoDeContaGuardadaNaoSaiDaLista) {
    dialogos().responde(Resposta::OK);
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        // Opens tab 2 and the urgency node of the hospital fees, which fills lstCodigos with the
        // TR 75 codes.
        UrgenciaHospitalar(d);
        auto* lst = Filho<QListWidget>(d, "lstCodigos");
        // Both codes seeded in SetUp, each shown as "code - description".
        ASSERT_EQ(lst->count(), 2);
        EXPECT_EQ(lst->item(1)->text(), "03 - Eletiva");
        // Drops the opening notice so that only messages caused by cmdDel are compared.
        dialogos().limpa();
        lst->setCurrentRow(1); // "03": a stored bill uses it
        Clica(d, "cmdDel");
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Este código não pode ser removido, pois já esta sendo utilizado no sistema."});
        EXPECT_EQ(lst->count(), 2);
        dialogos().limpa();
        // The removal of "01" asks a question, answered Sim; the refusal of "03" above came with
        // no question, since no answer was queued for it.
        dialogos().responde(Resposta::Sim);
        lst->setCurrentRow(0); // "01": only an unsaved bill uses it
        Clica(d, "cmdDel");
        EXPECT_EQ(lst->count(), 1);
        Clica(d, "cmdOK");
    });
    frmConfigura::Mostra(nullptr);
    // Only "03" is left in ConfigDados, so the removal of "01" was written on OK.
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT Valor FROM ConfigDados WHERE TR = 75 ORDER BY Valor"),
              (QList<QStringList>{{"03"}}));
}

TEST_F(Parametrizacao, CancelarNaoGravaNemMudaOsGlobais) {
    dialogos().responde(Resposta::OK);
    // Kept for the check after Cancelar; 1 - relat below picks the other report-type option, e.g.
    // with relat 0 it ticks opTipoRelat1.
    const int relat = iTipoRelat;
    // Set by hand so that ticking the checkbox below is a real change away from "0".
    sFazRecursoEletronico = "0";
    // Snapshot of Geral, compared row for row after Cancelar.
    const auto antes = linhas(arquivoConfiguracao(), "SELECT TR, Campo, Valor FROM Geral ORDER BY TR, Campo");
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        Digita(d, "txtValidConsulta", "9");
        Filho<QWidget>(d, QStringLiteral("opTipoRelat%1").arg(1 - relat))->setProperty("checked", true);
        Filho<QCheckBox>(d, "chkFazRecursoEletronico")->setChecked(true);
        Clica(d, "cmdCancelar");
    });
    frmConfigura::Mostra(nullptr);
    EXPECT_EQ(iTipoRelat, relat);
    EXPECT_EQ(sFazRecursoEletronico, "0");
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT TR, Campo, Valor FROM Geral ORDER BY TR, Campo"), antes);
}

TEST_F(Parametrizacao, OpcoesGravaPastaComBarra) {
    QDir().mkpath(caminho("smh novo"));
    auto modal = NaProximaModal([&](QDialog* d) {
        auto* smh = Filho<QLineEdit>(d, "txtCaminhoSMH");
        // Cleared first so the typed path replaces the current folder rather than being added to
        // it.
        smh->clear();
        Digita(d, "txtCaminhoSMH", caminho("smh novo"));
        Clica(d, "cmdOK");
        // If the window stayed open, the messages shown are printed to explain why.
        EXPECT_FALSE(d->isVisible()) << dialogos().mensagens().join(" | ").toStdString();
    });
    PedidoFormulario p;
    p.nome = QStringLiteral("toolOpcoes");
    ASSERT_TRUE(AbreFormulario(p));
    // The folder is kept with a trailing slash: "<test area>/smh novo" becomes "<test area>/smh
    // novo/".
    EXPECT_EQ(pastaSMH, caminho("smh novo") + "/");
    // The chosen folders are written to gerenciador.txt in the program folder, with a pastaSMH=
    // entry.
    QFile f(caminhoAplicacao + "gerenciador.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("pastaSMH="));
}

TEST_F(Parametrizacao, OpcoesPastaInexistenteFicaAberta) {
    auto modal = NaProximaModal([&](QDialog* d) {
        // A folder that is never created, so OK must refuse it.
        Filho<QLineEdit>(d, "txtPastaPDF")->setText(caminho("nao existe"));
        Clica(d, "cmdOK");
        EXPECT_EQ(dialogos().mensagens(), QStringList{"A pasta indicada para os arquivos PDF, não existe."});
        EXPECT_TRUE(d->isVisible());
        Clica(d, "cmdCancelar");
    });
    // Read before Mostra, so that a Cancelar after the refusal can be shown to leave caminhoPDF as
    // it was.
    const QString antes = caminhoPDF;
    frmOpcoes::Mostra(nullptr);
    EXPECT_EQ(caminhoPDF, antes);
    // The refusal does not ask the program to end.
    EXPECT_EQ(m_encerramentos, 0);
}

// OK cannot replace the paths file (a folder stands at its name): the file-access message,
// the form stays open with the focus on the PDF folder, and no folder changes.
TEST_F(Parametrizacao, OpcoesArquivoInacessivelAvisaEFicaAberta) {
    const QString arquivo = caminhoAplicacao + "gerenciador.txt";
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo + "/ocupado"));
    // A real target folder, so the refusal comes from writing the paths file and not from a folder
    // check.
    QDir().mkpath(caminho("smh novo"));
    const QString antes = pastaSMH;
    auto modal = NaProximaModal([&](QDialog* d) {
        Filho<QLineEdit>(d, "txtCaminhoSMH")->setText(caminho("smh novo"));
        Clica(d, "cmdOK");
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto,
                  "O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão protegidos. "
                  "\rVerifique sua permissão de acesso.");
        EXPECT_EQ(dialogos().exibidas()[0].titulo, "Criticar Arquivo");
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), Filho<QLineEdit>(d, "txtPastaPDF"));
        Clica(d, "cmdCancelar");
    });
    frmOpcoes::Mostra(nullptr);
    EXPECT_EQ(pastaSMH, antes);
    EXPECT_EQ(m_encerramentos, 0);
}

TEST_F(Parametrizacao, InformacoesCanceladasEDepoisConfirmadas) {
    // The same InfoPrestador goes to all three calls; its cidade pre-fills txtCidade, as the last
    // call checks.
    relatorios::InfoPrestador info;
    info.cidade = "Campinas";
    {
        auto modal = NaProximaModal([&](QDialog* d) {
            Carregado(d);
            Clica(d, "cmdCancelar");
        });
        // Pede returns false when the form is cancelled.
        EXPECT_FALSE(frmInfoPrest::Pede(info));
    }
    {
        auto modal = NaProximaModal([&](QDialog* d) {
            Carregado(d);
            d->close(); // the close box counts as Cancelar
        });
        EXPECT_FALSE(frmInfoPrest::Pede(info));
    }
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        EXPECT_EQ(Filho<QLineEdit>(d, "txtCidade")->text(), "Campinas");
        Clica(d, "cmdOK");
        // OK with no address is refused and the form stays open for the fields typed next.
        EXPECT_EQ(dialogos().mensagens(), QStringList{"O endereço do prestador deve ser informado."});
        Digita(d, "txtEndereco", "rua um, 10");
        Digita(d, "txtRespInfo", "maria");
        Digita(d, "txtTelefone", "(11) 3333-4444");
        Clica(d, "cmdOK");
    });
    EXPECT_TRUE(frmInfoPrest::Pede(info)); // a second report after a cancelled one
    // Typed as "(11) 3333-4444", the telephone comes back without the space: "(11)3333-4444".
    EXPECT_EQ(info.telefone, "(11)3333-4444");
    // Compared lower-cased so that any change of letter case made on the way does not matter.
    EXPECT_EQ(info.endereco.toLower(), "rua um, 10");
    EXPECT_EQ(info.respInfo.toLower(), "maria");
}

// Every tab of the parametrisation and the options open at a size that holds their content;
// with ZUB_FOTOS set, each is photographed into that folder.
TEST_F(Parametrizacao, JanelasMostramTodoOConteudo) {
    const QString fotos = qEnvironmentVariable("ZUB_FOTOS");
    auto confere = [&](QWidget* d, const QString& nome) {
        // Lets pending layout and resize events run, so the sizes read are those of the shown
        // window.
        QApplication::processEvents();
        EXPECT_GE(d->width(), d->minimumSizeHint().width()) << nome.toStdString();
        EXPECT_GE(d->height(), d->minimumSizeHint().height()) << nome.toStdString();
        // Photos are taken only when ZUB_FOTOS names a folder; grab renders the widget even
        // offscreen.
        if (!fotos.isEmpty()) {
            QDir().mkpath(fotos);
            EXPECT_TRUE(d->grab().save(fotos + "/" + nome + ".png"));
        }
    };
    dialogos().responde(Resposta::OK);
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        auto* abas = Filho<QTabWidget>(d, "ssTab");
        confere(d, "parametrizacao-geral");
        abas->setCurrentIndex(1);
        confere(d, "parametrizacao-prestador");
        // Switches to tab 2 with the urgency node selected, so that this tab's content is the one
        // measured.
        UrgenciaHospitalar(d);
        confere(d, "parametrizacao-outros");
        Clica(d, "cmdCancelar");
    });
    frmConfigura::Mostra(nullptr);
    // Turns on the electronic-appeal option in the provider row so that the options window shows
    // txtPastaRecursoEletronico, which then counts in the size check.
    sql(arquivoPrestador(), "UPDATE Prestador SET fazRecursoEletronico = '1'");
    auto opcoes = NaProximaModal([&](QDialog* d) {
        EXPECT_TRUE(Filho<QLineEdit>(d, "txtPastaRecursoEletronico")->isVisible());
        confere(d, "opcoes");
        Clica(d, "cmdCancelar");
    });
    frmOpcoes::Mostra(nullptr);
}

} // namespace
