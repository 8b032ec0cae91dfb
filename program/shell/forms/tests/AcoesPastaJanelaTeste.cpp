// The folder actions from the main window on a seeded program folder: the entry and generation
// forms reached by name (recording fakes stand in for them), deleting notes, the note copy, the
// relation reports rendered to PDF, the window list and the toolbar customisation kept between
// runs.
#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/controles/Banda.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/Ferramenta.h"
#include "Dlls/MDIdll/frmPersonalizar.h"
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/relatorios/tests/Pdf.h"
#include "program/folders/AcoesPasta.h"
#include "program/folders/ResumoDisquete.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmMaisJanelas.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace zub::teste {
namespace {

using controles::Banda;
using controles::Ferramenta;

// The main window on the seeded program folder, with recording stand-ins registered by name.
class AcoesJanela : public JanelaPrincipalSemeada {
protected:
    void TearDown() override {
        for (const QString& n : m_fakes)
            RegistraFormulario(n, {});
        fecha();
        JanelaPrincipalSemeada::TearDown();
    }
    // Closed as the user closes it: its layout is stored.
    void fecha() { fechaJanelaPrincipal(true); }
    // Gives back the main window, which the base fixture keeps in m_mdi. The restart tests call
    // abre(false) after fecha() so that the second run starts from what the first one stored.
    frmMDI* abre(bool semeia = true) {
        abreJanelaPrincipal({}, semeia);
        // Clears the recorded message boxes, so that assertions such as exibidas().isEmpty() count
        // only what the test's own actions showed.
        dialogos().limpa();
        return m_mdi;
    }
    // Events are processed after the folder opens, so its items are in place before the caller
    // reads them. The pointer returned is the one pasta(nome) gives back.
    clsPasta* abrePasta(const QString& nome) {
        m_mdi->AbrePasta(pasta(nome));
        QApplication::processEvents();
        return pasta(nome);
    }
    // Selects exactly the items whose tags are given.
    void seleciona(clsPasta* p, const QStringList& tags) {
        // Items are numbered from 1 to Count(). Each item's selection is set, not only the wanted
        // ones, so an earlier selection is cleared. An empty tag list leaves nothing selected.
        auto itens = p->Itens();
        for (int i = 1; i <= itens->Count(); ++i)
            itens->Item(i).defineSelected(tags.contains(itens->Item(i).Tag()));
    }
    // Turns the 1-based item collection into a 0-based list in item order. Callers add 1 to an
    // indexOf result to reach the item again.
    QStringList tags(clsPasta* p) {
        QStringList r;
        for (int i = 1; i <= p->Itens()->Count(); ++i)
            r << p->Itens()->Item(i).Tag();
        return r;
    }
    // A recording stand-in registered under a window's name.
    void fake(const QString& nome) {
        // The name is kept so TearDown can unregister it. The handler opens nothing and records
        // one line per request, as name|folder|arguments|caption. Arguments are key=value pairs
        // joined by spaces, in the container's iteration order, and a string list is joined by
        // commas. For example: "frmCopiaNota|ContaHospitalar|TR=75 chave=13|".
        m_fakes << nome;
        RegistraFormulario(nome, [this](const PedidoFormulario& p) {
            QStringList args;
            for (auto it = p.argumentos.constBegin(); it != p.argumentos.constEnd(); ++it)
                args << it.key() + "=" +
                            (it.value().typeId() == QMetaType::QStringList
                                 ? it.value().toStringList().join(',')
                                 : it.value().toString());
            // An empty caption still adds its separator, which is why most expected lines end in
            // '|'.
            m_pedidos << QStringList{p.nome, p.pasta, args.join(' '), p.legenda}.join('|');
        });
    }
    // Runs the action, saves the report window it shows as a PDF and gives back its text.
    QString relatorio(const QString& pastaNome, const QString& acao, QString* titulo = nullptr) {
        // The handler is armed before the action runs, because the report window comes up as a
        // modal dialog inside ExecutaAcao. The PDF can only be read once that call returns.
        const QString pdf = AmbienteTeste::pasta() + "/relatorio.pdf";
        auto modal = NaProximaModal([&](QDialog* d) {
            auto* f = qobject_cast<frmRelatorioNoVideo*>(d);
            ASSERT_NE(f, nullptr);
            // The report is rendered only after its status reaches 1, waiting up to ten seconds.
            // The title is taken before the dialog is accepted.
            EXPECT_TRUE(QTest::qWaitFor([&] { return f->RPT.SituacaoRelatorio() == 1; }, 10000));
            if (titulo)
                *titulo = f->windowTitle();
            EXPECT_TRUE(GravaPdf(f->RPT.documento(), pdf, f->windowTitle()));
            // Accepting closes the modal window, which lets ExecutaAcao return.
            d->accept();
        });
        m_mdi->ExecutaAcao(pastaNome, acao);
        // If writing the PDF failed, the expectation above has already reported it, and the text
        // read here will not match.
        return TextoPdf(pdf);
    }

    QStringList m_fakes;
    QStringList m_pedidos;
};

// Every window these actions ask for is faked before any action runs, so the test sees only the
// requests each action makes.
TEST_F(AcoesJanela, FormulariosDasAcoesSaoPedidosPeloNomeComSeusDados) {
    abre();
    for (const QString n :
         {"frmConsultaM1", "frmConta", "frmGeraDiscoConta", "frmGeraDiscoConsulta", "frmCopiaNota"})
        fake(n);
    clsPasta* h = abrePasta("ContaHospitalar");
    // value(0) gives an empty string when no tag contains "13", and the assertion stops the test
    // there.
    const QString tag13 = tags(h).filter("13").value(0);
    ASSERT_FALSE(tag13.isEmpty());
    // Both the checked selection and the current item are set, because the edit and copy actions
    // are checked against the same key. The item index is the tag's list position plus 1.
    seleciona(h, {tag13});
    h->defineSelectedItem(h->Itens()->Item(tags(h).indexOf(tag13) + 1));
    m_mdi->ExecutaAcao("ContaHospitalar", "Ação_Editar");
    m_mdi->ExecutaAcao("ContaHospitalar", "Ação_CopiaNota");
    m_mdi->ExecutaAcao("ContaHospitalar", "Ação_GeraArquivo");
    // An action runs by folder name even when that folder's window was never opened.
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Novo"); // its window was never opened
    // The flag is raised before generating, and the expected false afterwards shows that a
    // successful generation lowers it. The test without a provider checks the opposite case.
    progresso().bSomenteCritica = true;
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_GeraArquivo");
    EXPECT_FALSE(progresso().bSomenteCritica);
    // An unknown action records nothing, so exactly five requests are expected below.
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Inexistente");
    EXPECT_EQ(m_pedidos,
              (QStringList{"frmConta|ContaHospitalar|bInclusao=false iTipo=0 sChave=" + tag13 + "|",
                           "frmCopiaNota|ContaHospitalar|TR=75 chave=" + tag13 + "|",
                           "frmGeraDiscoConta|ContaHospitalar|iTipo=0|Geração de arquivo de Conta Hospitalar",
                           "frmConsultaM1|ConsultaMedica|bInclusao=true|",
                           "frmGeraDiscoConsulta|ConsultaMedica||"}));
    // Editing a note hands over its lot.
    m_pedidos.clear();
    // Only one lot is selected here, and the edit request carries it as lNrLote. No message box
    // may appear for any of these actions.
    clsPasta* c = abrePasta("ConsultaMedica");
    c->defineSelectedItem(c->Itens()->Item(1));
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Editar");
    EXPECT_EQ(m_pedidos,
              QStringList{"frmConsultaM1|ConsultaMedica|bInclusao=false lNrLote=" + tags(c)[0] + "|"});
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// A provider number of 0 stops generation before any form is asked for. It shows one exclamation
// box and leaves bSomenteCritica as it was.
TEST_F(AcoesJanela, GerarArquivoSemPrestadorDizPorqueENaoAbreNada) {
    abre();
    fake("frmGeraDiscoConsulta");
    lNumeroPrestador = 0;
    progresso().bSomenteCritica = true;
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_GeraArquivo");
    EXPECT_TRUE(m_pedidos.isEmpty());
    EXPECT_TRUE(progresso().bSomenteCritica);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Não é possível gerar arquivo. Entre com os dados de prestador em Ferramentas.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
}

// With tags A, B and C, B is deleted. The list then becomes A and C, and C, the item that moves
// into B's place, is the only one selected.
TEST_F(AcoesJanela, ExcluirUmaDeTresNotasSelecionaAVizinha) {
    abre();
    clsPasta* p = abrePasta("ConsultaMedica");
    QStringList lista = tags(p);
    ASSERT_EQ(lista.size(), 3);
    // The middle one of the list goes; the one that takes its place becomes selected.
    const QString alvo = lista[1];
    seleciona(p, {alvo});
    // Answering "Não" to the confirmation must leave all three notes in place.
    dialogos().responde(Resposta::Nao);
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Excluir");
    EXPECT_EQ(tags(p).size(), 3);
    dialogos().responde(Resposta::Sim);
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Excluir");
    // The confirmation carries the folder's removal title.
    EXPECT_EQ(dialogos().exibidas().last().titulo, "Exclusão de Consulta Médica");
    lista.removeAt(1);
    EXPECT_EQ(tags(p), lista);
    QStringList selecionados;
    for (int i = 1; i <= p->Itens()->Count(); ++i) {
        if (p->Itens()->Item(i).Selected())
            selecionados << p->Itens()->Item(i).Tag();
    }
    EXPECT_EQ(selecionados, QStringList{lista[1]});
    // The deleted lot is gone from the saved rows (Tmp = 0) of TR 25, and the other two remain.
    EXPECT_EQ(
        bdPrestador
            .escalar("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0 AND TR = 25 AND Lote = ?", {alvo.toInt()})
            .toInt(),
        0);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0 AND TR = 25").toInt(), 2);
}

// The temporary trigger aborts any delete of lot 3. Lots 1 and 3 are selected, and the error
// window is answered through respondeErro(false).
TEST_F(AcoesJanela, ExclusaoQueFalhaRelePastaDoBanco) {
    abre();
    clsPasta* p = abrePasta("ConsultaMedica");
    seleciona(p, {"1", "3"});
    bdPrestador.executa("CREATE TEMP TRIGGER recusa BEFORE DELETE ON NotaDes WHEN OLD.Lote = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    dialogos().responde(Resposta::Sim).respondeErro(false);
    const QStringList antes = tags(p);
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Excluir");
    // The folder is read again from the database after the failure, and it must match what it
    // showed before. A count of three saved notes shows that lot 1 was not removed either.
    EXPECT_EQ(tags(p), antes);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0 AND TR = 25").toInt(), 3);
}

// The doubled quote in the SQL literal stores the name ANA D'ÁVILA. The copy must carry the
// apostrophe through unchanged.
TEST_F(AcoesJanela, CopiaDeNotaComApostrofoAcrescentaOItemEAvisa) {
    abre();
    bdPrestador.executa("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                        "VALUES (0, 1, 1, 'ANA D''ÁVILA', 123, 4)");
    clsPasta* p = abrePasta("ConsultaMedica");
    seleciona(p, {"1"});
    p->defineSelectedItem(p->Itens()->Item(1));
    // Two answers are queued in order: "Sim" for the copy question and "OK" for the notice that
    // names the new note.
    dialogos().responde(Resposta::Sim).responde(Resposta::OK);
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_CopiaNota");
    // The copy takes the highest lot number of TR 25, and its item is appended last to the folder.
    const auto n = bdPrestador.escalar("SELECT MAX(Lote) FROM NotaDes WHERE TR = 25").toLongLong();
    const auto msgs = dialogos().mensagens();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Copiar nota");
    EXPECT_TRUE(msgs[1].startsWith("Foi criada a nota ")) << msgs[1].toStdString();
    EXPECT_TRUE(msgs[1].endsWith(".")) << msgs[1].toStdString();
    EXPECT_EQ(tags(p).last(), QString::number(n));
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM NotaLan25 WHERE Lote = ?", {n}).toString(),
              "ANA D'ÁVILA");
    // The highlighted copy is the chosen row: the actions of one row are enabled without a click.
    const auto editar = p->Acoes()->Item("Ação_Editar");
    ASSERT_TRUE(editar);
    EXPECT_TRUE(m_mdi->ActiveBar()->banda(editar->MenuAcao())->ferramenta("Ação_Editar")->habilitada());
}

TEST_F(AcoesJanela, RelacaoDeNotasEDeContasEmPdf) {
    abre();
    // The provider name contains an apostrophe and must reach the report text as it is.
    sNomePrestador = "O'Neil Saúde";
    bdPrestador.executa(
        "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES "
        "(0, 1, 1, 'ANA D''ÁVILA', 123, 4), (0, 1, 2, 'BRUNO', 456, 5), (0, 3, 1, 'CARLA', 789, 6)");
    clsPasta* c = abrePasta("ConsultaMedica");
    seleciona(c, {"1", "3"});
    QString titulo;
    // Lots 1 and 3 are selected, so all three lines inserted above (names ANA, BRUNO and CARLA)
    // belong to the report.
    const QString notas = relatorio("ConsultaMedica", "Ação_RelacaoConsulta", &titulo);
    EXPECT_EQ(titulo, "Relação Consultas Médicas");
    EXPECT_TRUE(notas.contains("ANA D'ÁVILA")) << notas.toStdString();
    EXPECT_TRUE(notas.contains("CARLA"));
    EXPECT_TRUE(notas.contains("O'Neil Saúde"));

    // Emergency care: the counts of each note, lines and distinct beneficiaries.
    bdPrestador.executa(
        "INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, CodigoAtend, Quantidade, "
        "ValorMatMed, CGC) VALUES (0, 11, 1, 'DORA', 100, 1, 10, 1, 1.5, 0), "
        "(0, 11, 2, 'DORA', 100, 2, 10, 1, 2, 0), (0, 11, 3, 'EDU', 200, 3, 10, 1, 0, 0), "
        "(0, 11, 4, 'DORA', 100, 4, 10, 1, 1, 0), (0, 12, 1, 'FABIO', 300, 5, 10, 1, 0, 0)");
    clsPasta* pa = abrePasta("ProntoAtendimento");
    // Every item of the folder is selected.
    seleciona(pa, tags(pa));
    const QString pronto = relatorio("ProntoAtendimento", "Ação_RelacaoProntoAtendimento", &titulo);
    EXPECT_EQ(titulo, "Relação Pronto Atendimento");
    EXPECT_TRUE(pronto.contains("Lançamentos: 4 Beneficiários: 2")) << pronto.toStdString();
    EXPECT_TRUE(pronto.contains("Lançamentos: 1 Beneficiários: 1")) << pronto.toStdString();

    // The ambulatory bill of the seed has no fee line: it is listed all the same.
    clsPasta* a = abrePasta("ContaAmbulatorial");
    seleciona(a, tags(a));
    const QString contas = relatorio("ContaAmbulatorial", "Ação_RelacaoContaAmbulatorial", &titulo);
    EXPECT_EQ(titulo, "Relação Conta Ambulatorial");
    EXPECT_TRUE(contas.contains("00007")) << contas.toStdString();
    EXPECT_EQ(
        bdPrestador.escalar("SELECT COUNT(*) FROM TempRelacaoConta WHERE NroNota = 7 AND TR = '85'").toInt(),
        1);
}

TEST_F(AcoesJanela, RelatorioDeCriticaSoComAsOcorrenciasDaPasta) {
    abre();
    // With no occurrences stored, the action only shows a message naming the folder and opens no
    // report.
    m_mdi->ExecutaAcao("ContaHospitalar", "Ação_RelatorioCritica");
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A última crítica não deixou ocorrências de arquivos de Conta Hospitalar."});
    bdPrestador.executa(
        "INSERT INTO Ocorrencia (Arquivo, TR, Ocorrencia) VALUES ('SMH00123.035', 35, 'Achado 35'), "
        "('SMH00123.025', 25, 'Achado da consulta')");
    QString titulo;
    // Only the TR 25 occurrence belongs to the consultation folder. The TR 35 one must stay out of
    // its report.
    const QString texto = relatorio("ConsultaMedica", "Ação_RelatorioCritica", &titulo);
    EXPECT_EQ(titulo, "Relatório de Crítica de Consulta Médica");
    EXPECT_TRUE(texto.contains("Achado da consulta"));
    EXPECT_FALSE(texto.contains("Achado 35"));
}

TEST_F(AcoesJanela, ListaDeJanelasComDuasAbertas) {
    abre();
    abrePasta("ProntoAtendimento");
    abrePasta("ConsultaMedica");
    // Opening two folders gives exactly two subwindows in the area.
    const QList<QMdiSubWindow*> sub = m_mdi->areaMDI()->subWindowList();
    ASSERT_EQ(sub.size(), 2);
    // The dialog is built on the area directly, not shown modally, so its list can be read and
    // driven.
    frmMaisJanelas f(m_mdi->areaMDI(), m_mdi);
    QListWidget* l = f.lstJanelas();
    ASSERT_EQ(l->count(), 2);
    // By caption, each entry holding its window's place in the area.
    QStringList textos;
    for (int i = 0; i < l->count(); ++i)
        textos << l->item(i)->text();
    QStringList ordenados = textos;
    ordenados.sort();
    EXPECT_EQ(textos, ordenados);
    for (int i = 0; i < l->count(); ++i)
        EXPECT_EQ(sub[l->item(i)->data(Qt::UserRole).toInt()]->windowTitle(), l->item(i)->text());
    ASSERT_NE(l->currentItem(), nullptr);
    EXPECT_EQ(l->currentItem()->text(), m_mdi->areaMDI()->activeSubWindow()->windowTitle());
    // OK brings the other one to the front.
    const int outra = l->currentRow() == 0 ? 1 : 0;
    l->setCurrentRow(outra);
    const QString titulo = l->item(outra)->text();
    Filho<QPushButton>(&f, "cmdOK")->click();
    // Events are processed so the activation from OK takes effect before the active window is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(m_mdi->areaMDI()->activeSubWindow()->windowTitle(), titulo);
}

TEST_F(AcoesJanela, BarraPersonalizadaSobreviveAoReinicio) {
    // Band tools are indexed from 0, so ferramenta(1) is the second tool of the main toolbar.
    abre(); // the first run: nothing stored yet
    controles::Barra* barra = m_mdi->ActiveBar();
    const int antes = barra->banda("BarraFerramentas")->conta();
    ASSERT_GT(antes, 2);
    const QString tirada = barra->banda("BarraFerramentas")->ferramenta(1)->nome();
    {
        // The dialog applies each tick change at once. Scoping it closes it before the bar is
        // checked.
        frmPersonalizar f(*barra, m_mdi);
        QListWidget* barras = f.lstBarras();
        for (int i = 0; i < barras->count(); ++i) {
            if (barras->item(i)->data(Qt::UserRole).toString() == "BarraFerramentas")
                barras->setCurrentRow(i);
        }
        QListWidget* fer = f.lstFerramentas();
        for (int i = 0; i < fer->count(); ++i) {
            if (fer->item(i)->data(Qt::UserRole).toString() == tirada)
                fer->item(i)->setCheckState(Qt::Unchecked);
        }
        // The folder bar is shown by every start; the main toolbar keeps what the user chose.
        barras->currentItem()->setCheckState(Qt::Unchecked);
    }
    // One tool fewer and a hidden bar must both survive the close and reopen below.
    EXPECT_EQ(barra->banda("BarraFerramentas")->conta(), antes - 1);
    EXPECT_FALSE(barra->banda("BarraFerramentas")->visivel());
    fecha();
    // Opening again without seeding reads the layout the closed window stored.
    abre(false);
    barra = m_mdi->ActiveBar();
    EXPECT_EQ(barra->banda("BarraFerramentas")->conta(), antes - 1);
    EXPECT_EQ(barra->banda("BarraFerramentas")->achaFerramenta(tirada), nullptr);
    EXPECT_FALSE(barra->banda("BarraFerramentas")->visivel());
    // "Restaurar" goes back to the bars as the program built them.
    {
        frmPersonalizar f(*barra, m_mdi);
        // "Restaurar" rebuilds the bar immediately: the full count, the removed tool back at index
        // 1, and the bar visible.
        Filho<QPushButton>(&f, "cmdRestaurar")->click();
    }
    EXPECT_EQ(barra->banda("BarraFerramentas")->conta(), antes);
    EXPECT_EQ(barra->banda("BarraFerramentas")->ferramenta(1)->nome(), tirada);
    EXPECT_TRUE(barra->banda("BarraFerramentas")->visivel());
    // And the bars as built are what the next run shows.
    fecha();
    abre(false);
    EXPECT_EQ(m_mdi->ActiveBar()->banda("BarraFerramentas")->conta(), antes);
    EXPECT_TRUE(m_mdi->ActiveBar()->banda("BarraFerramentas")->visivel());
}

// The customisation lists what the bar shows, ticked, and what can be put there, unticked;
// a tool the toolbar holds hidden (print, preview, previous and next item) or that the program
// hides for now (the diskette summary) is not offered, and "Restaurar" leaves them hidden.
TEST_F(AcoesJanela, PersonalizarListaOQueABarraMostra) {
    // The same checks run on the fresh bar, after "Restaurar", and after a restart.
    abre();
    controles::Barra* barra = m_mdi->ActiveBar();
    Banda* principal = barra->banda("BarraFerramentas");
    // confere requires three things. Each listed tool is ticked exactly when the band holds it
    // visible. Every visible tool is listed. None of the five held-back tools is offered. It
    // returns the listed names.
    auto confere = [&](frmPersonalizar& f) {
        QListWidget* fer = f.lstFerramentas();
        QStringList nomes;
        for (int i = 0; i < fer->count(); ++i) {
            const QString nome = fer->item(i)->data(Qt::UserRole).toString();
            nomes << nome;
            const Ferramenta* t = principal->achaFerramenta(nome);
            EXPECT_EQ(fer->item(i)->checkState() == Qt::Checked, t && t->visivel()) << nome.toStdString();
        }
        for (const Ferramenta* t : principal->ferramentas()) {
            if (t->visivel()) {
                EXPECT_TRUE(nomes.contains(t->nome())) << t->nome().toStdString() << " está na barra";
            }
        }
        for (const char* n : {"Imprimir", "VisualizarImpressao", "RelResumo", "ItemAnterior", "ProximoItem"})
            EXPECT_FALSE(nomes.contains(n)) << n << " não está na barra nem pode ir para ela";
        return nomes;
    };
    // The tool list follows the current row of the bar list, so the main toolbar's row is chosen
    // first.
    auto escolhePrincipal = [](frmPersonalizar& f) {
        QListWidget* barras = f.lstBarras();
        for (int i = 0; i < barras->count(); ++i) {
            if (barras->item(i)->data(Qt::UserRole).toString() == "BarraFerramentas")
                barras->setCurrentRow(i);
        }
    };
    // Returns nullptr when the dialog does not list the tool.
    auto item = [](frmPersonalizar& f, const QString& nome) -> QListWidgetItem* {
        for (int i = 0; i < f.lstFerramentas()->count(); ++i) {
            if (f.lstFerramentas()->item(i)->data(Qt::UserRole).toString() == nome)
                return f.lstFerramentas()->item(i);
        }
        return nullptr;
    };
    // Imprimir is on the band but hidden, which is the case the dialog must not offer.
    ASSERT_NE(principal->achaFerramenta("Imprimir"), nullptr);
    ASSERT_FALSE(principal->achaFerramenta("Imprimir")->visivel());
    {
        frmPersonalizar f(*barra, m_mdi);
        escolhePrincipal(f);
        const QStringList nomes = confere(f);
        ASSERT_TRUE(nomes.contains("Detalhes"));
        // Unticked, the tool leaves the bar; ticked again, it is back in its place.
        const int pos = principal->posicao(principal->achaFerramenta("Detalhes"));
        item(f, "Detalhes")->setCheckState(Qt::Unchecked);
        EXPECT_EQ(principal->achaFerramenta("Detalhes"), nullptr);
        item(f, "Detalhes")->setCheckState(Qt::Checked);
        ASSERT_NE(principal->achaFerramenta("Detalhes"), nullptr);
        EXPECT_TRUE(principal->achaFerramenta("Detalhes")->visivel());
        EXPECT_EQ(principal->posicao(principal->achaFerramenta("Detalhes")), pos);
        Filho<QPushButton>(&f, "cmdRestaurar")->click();
        confere(f);
    }
    // After "Restaurar" the hidden tools still exist and stay off screen.
    for (const char* n : {"Imprimir", "VisualizarImpressao"}) {
        ASSERT_NE(principal->achaFerramenta(n), nullptr) << n;
        EXPECT_FALSE(principal->achaFerramenta(n)->visivel())
            << n << " continua fora da tela depois de Restaurar";
    }
    // Nor does the stored layout bring them on screen at the next start.
    fecha();
    abre(false);
    principal = m_mdi->ActiveBar()->banda("BarraFerramentas");
    for (const char* n : {"Imprimir", "VisualizarImpressao"}) {
        ASSERT_NE(principal->achaFerramenta(n), nullptr) << n;
        EXPECT_FALSE(principal->achaFerramenta(n)->visivel()) << n;
    }
    frmPersonalizar f(*m_mdi->ActiveBar(), m_mdi);
    escolhePrincipal(f);
    barra = m_mdi->ActiveBar();
    confere(f);
}

// A right-click request at a point fills the special list band. Each entry is read as
// name/tag/caption.
TEST_F(AcoesJanela, ListaDeBarrasDoCliqueDireitoTemAEntradaDePersonalizar) {
    abre();
    controles::Barra* barra = m_mdi->ActiveBar();
    barra->pedeListaBarras(QPoint(20, 20));
    Banda* lista = barra->banda(controles::Barra::BandaListaBarras);
    QStringList entradas;
    for (const Ferramenta* f : lista->ferramentas())
        entradas << f->nome() + "/" + QString::number(f->tag()) + "/" + f->legenda();
    // The popup is hidden so it does not stay open while the entries are clicked.
    if (lista->menu())
        lista->menu()->hide();
    // An entry's tag is the index of the band it switches, and the last entry, with tag 0, is
    // "Personalizar".
    const int iBarra = barra->indiceBanda(barra->banda("BarraFerramentas"));
    const int iPastas = barra->indiceBanda(barra->banda("Pastas"));
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("BarraFerramentas/%1/Barra de ferramentas").arg(iBarra),
                                     QStringLiteral("BarraFerramentas/%1/Pastas").arg(iPastas),
                                     "BarraFerramentas/0/&Personalizar..."}));
    // Its Tag-0 entry opens the customisation dialog; a switch hides its toolbar.
    bool personalizar = false;
    {
        // The customisation dialog is modal. The handler only records its type and rejects it, so
        // clica returns.
        auto modal = NaProximaModal([&](QDialog* d) {
            personalizar = qobject_cast<frmPersonalizar*>(d) != nullptr;
            d->reject();
        });
        barra->clica(lista->ferramenta(2));
    }
    EXPECT_TRUE(personalizar);
    // The first entry switches the main toolbar, and clicking it once hides that bar.
    barra->clica(lista->ferramenta(0));
    EXPECT_FALSE(barra->banda("BarraFerramentas")->visivel());
}

TEST_F(AcoesJanela, ResumoDoDisqueteComUmDoisOuNenhumArquivo) {
    abre();
    // The diskette folder comes from the "Disquete/Pasta" setting, pointed here at a folder inside
    // the test area.
    const QString disquete = AmbienteTeste::pasta() + "/disquete";
    QDir().mkpath(disquete);
    AbreConfiguracoes()->setValue("Disquete/Pasta", disquete);
    fake("ResumoArquivoSMH");
    fake("frmRelatorioResumoDireto");
    auto cria = [&](const QString& n) {
        QFile f(disquete + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Neither a CRITICOK file nor a .doc counts as a billing file, so the empty-diskette message
    // shows and no form is asked for.
    cria("CRITICOK.035");
    cria("leia.doc");
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->ferramenta("RelResumo"));
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoDisqueteVazio});
    EXPECT_TRUE(m_pedidos.isEmpty());
    // One billing file: its summary at once.
    cria("SMH00123.025");
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->ferramenta("RelResumo"));
    EXPECT_EQ(m_pedidos, QStringList{"ResumoArquivoSMH|||"});
    // With one SMH file, its summary is asked for without arguments, and the file's full path is
    // left in caVminhoArquivoSMH for it.
    EXPECT_EQ(caminhoArquivoSMH, QDir(disquete).filePath("SMH00123.025"));
    // Two: the list first; nothing chosen there, no summary.
    m_pedidos.clear();
    // The lowercase name is picked up too, so the match ignores case.
    cria("smh00123.085");
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->ferramenta("RelResumo"));
    ASSERT_EQ(m_pedidos.size(), 1);
    // The third field of the recorded line is the argument text. The part after its first '=' is
    // split on commas. The names are compared as a set because their order is not fixed.
    const QStringList lista = m_pedidos[0].section('|', 2, 2).section('=', 1).split(',');
    EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()), (QSet<QString>{"SMH00123.025", "smh00123.085"}));
    // No drive: the failure's message.
    QDir(disquete).removeRecursively();
    dialogos().limpa();
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->ferramenta("RelResumo"));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith("Ocorreu o erro:  71-"));
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
}

} // namespace
} // namespace zub::teste
