// The external-file report and summary windows driven headless: the pick of a file, the
// messages of an empty folder and an empty file, the progress window and then the report
// window with the kind's report; the main window's diskette route reaching the list of files
// and the summary by name.
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/folders/ResumoDisquete.h"
#include "program/reports/forms/RegistraReports.h"
#include "program/reports/forms/frmRelatorioExterno.h"
#include "program/reports/forms/frmRelatorioResumoDireto.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/reports/tests/ArquivosTeste.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zub;
using namespace zub::teste;

namespace {

// Waits for the progress window and then for the report window that comes out of it, which
// it answers: its caption once the report was produced.
class EsperaRelatorio {
public:
    void arma() {
        m_legenda.clear();
        m_progresso.emplace(NaProximaModal([this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "frmProgressBarr");
            m_relatorio.emplace(NaProximaModal([this](QDialog* r) {
                auto* janela = qobject_cast<frmRelatorioNoVideo*>(r);
                ASSERT_TRUE(janela) << r->objectName().toStdString();
                EXPECT_TRUE(QTest::qWaitFor([&] { return janela->RPT.SituacaoRelatorio() == 1; }));
                m_legenda = janela->windowTitle();
                m_pai = janela->parentWidget();
                r->reject();
            }));
        }));
    }
    // Once the run is over: the report window's caption (empty when none came).
    QString legenda() {
        m_progresso.reset();
        m_relatorio.reset();
        return m_legenda;
    }
    QWidget* pai() const { return m_pai; }
    // Runs `abre`, which shows the progress window modally; the report window's caption.
    QString de(const std::function<void()>& abre) {
        arma();
        abre();
        return legenda();
    }

private:
    std::optional<EsperaModal> m_progresso, m_relatorio;
    QString m_legenda;
    QPointer<QWidget> m_pai;
};

class FormsRelatorios : public AmbienteRelatorios {
protected:
    void SetUp() override {
        AmbienteRelatorios::SetUp();
        RegistraLayoutsReports();
        DefineJanelaInfoPrestador({});
    }
    void TearDown() override {
        DefineJanelaInfoPrestador({});
        AmbienteRelatorios::TearDown();
    }
    QString relatorioDe(const std::function<void()>& abre) { return m_relatorio.de(abre); }
    EsperaRelatorio m_relatorio;
};

TEST_F(FormsRelatorios, AtivacaoListaOsArquivosSMHESelecionaOPrimeiro) {
    grava("SMH00002.075", {Cabecalho()});
    grava("smh00001.025", {Cabecalho()});
    grava("outro.025", {Cabecalho()});
    frmRelatorioExterno f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Relatório de Arquivo Externo ");
    EXPECT_EQ(Filho<QLabel>(f, "lblArquivosEm")->text(), "Arquivos SMH em " + pastaSMH);
    auto* lista = Filho<QListWidget>(f, "File1");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), "SMH00002.075");
    EXPECT_EQ(lista->currentRow(), 0);
    EXPECT_TRUE(Filho<QPushButton>(f, "cmdOK")->isDefault());
    // Nothing is clipped: the list and the buttons get at least what they ask for.
    EXPECT_GE(Filho<QLabel>(f, "Label2")->width(), Filho<QLabel>(f, "Label2")->sizeHint().width());
    EXPECT_GE(lista->width(), lista->minimumWidth());
}

TEST_F(FormsRelatorios, JanelasMostramSeusTextosInteiros) {
    grava("SMH00001.025", {Cabecalho()});
    frmRelatorioExterno externo;
    frmRelatorioResumo resumo;
    frmRelatorioResumoDireto direto;
    direto.lstArquivos->addItems({"SMH00001.025", "SMH00001.TXT"});
    for (QDialog* d : std::initializer_list<QDialog*>{&externo, &resumo, &direto}) {
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(ListaCortados(d), QStringList()) << d->objectName().toStdString();
        FotografaSePedido(d, d->objectName());
    }
    EXPECT_EQ(resumo.windowTitle(), "Resumo de Arquivo Externo ");
    EXPECT_EQ(direto.windowTitle(), "Resumo de Arquivo Externo");
}

TEST_F(FormsRelatorios, PastaVaziaEArquivoVazioAvisamEAJanelaFica) {
    for (auto* f :
         std::initializer_list<EscolhaArquivoSMH*>{new frmRelatorioExterno, new frmRelatorioResumo}) {
        std::unique_ptr<EscolhaArquivoSMH> dono(f);
        dialogos().limpa();
        QDir(pastaSMH).removeRecursively();
        QDir().mkpath(pastaSMH);
        f->show();
        QApplication::processEvents();
        Clica(*f, "cmdOK");
        grava("SMH00001.025", {});
        QFile(pastaSMH + "SMH00001.025").resize(0);
        f->Form_Activate();
        Clica(*f, "cmdOK");
        EXPECT_EQ(dialogos().mensagens(), (QStringList{"Não existem arquivos SMH na pasta selecionada.",
                                                       "O arquivo selecionado está vazio ou corrompido."}));
        EXPECT_EQ(dialogos().exibidas().last().titulo, qobject_cast<frmRelatorioExterno*>(f)
                                                           ? "Relatório de Arquivo Externo"
                                                           : "Relatório Resumo");
        EXPECT_TRUE(f->isVisible());
    }
}

TEST_F(FormsRelatorios, ArquivoQueSumiuDaPastaEhRecusado) {
    grava("SMH00001.025", {Cabecalho()});
    frmRelatorioExterno f;
    f.show();
    QApplication::processEvents();
    QFile::remove(pastaSMH + "SMH00001.025");
    Clica(f, "cmdOK");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão "
              "protegidos. \rVerifique sua permissão de acesso.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Criticar Arquivo");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FormsRelatorios, OKCarregaEMostraARelacaoDoTipo) {
    grava("SMH54321.035", {Cabecalho(), Des35("00042"), Lan35("01", "0000000000011")});
    frmRelatorioExterno f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(relatorioDe([&] { Clica(f, "cmdOK"); }), "Relação Atendimento Complementar");
    EXPECT_FALSE(f.isVisible()) << "a janela fecha depois de cada carga";
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempRelacao"), (QList<QStringList>{{"1"}}));
}

TEST_F(FormsRelatorios, ResumoPedeOsDadosDoPrestadorQuandoOArquivoEhDeOutro) {
    grava("SMH54321.035", {Cabecalho("00012345678909"), DesResumo35("0000000000100", "1126")});
    {
        // Without the provider-information window the summary cannot go on.
        frmRelatorioResumo f;
        f.show();
        QApplication::processEvents();
        auto progresso = NaProximaModal([](QDialog*) {});
        Clica(f, "cmdOK");
        EXPECT_TRUE(f.bCancel);
        EXPECT_EQ(dialogos().mensagens().size(), 1);
    }
    int perguntas = 0;
    DefineJanelaInfoPrestador([&](relatorios::InfoPrestador& i) {
        ++perguntas;
        i = {"Recife", "Av. Dois", "81", "Beto"};
        return true;
    });
    frmRelatorioResumo f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(relatorioDe([&] { Clica(f, "cmdOK"); }), "Resumo de Atendimento Complementar");
    EXPECT_EQ(perguntas, 1);
}

// The diskette route as the main window's tool "RelResumo" runs it: the route of the main
// window, which opens the list and the summary by name, reaching these windows.
class ResumoDisquete : public FormsRelatorios {
protected:
    void SetUp() override {
        FormsRelatorios::SetUp();
        RegistraShell();
        RegistraReports();
        m_disquete = caminho("disquete");
        QDir().mkpath(m_disquete);
        AbreConfiguracoes()->setValue("Disquete/Pasta", m_disquete);
    }
    void escreve(const QString& nome, const QByteArray& periodo) {
        QFile f(m_disquete + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Arquivo({Cabecalho(), DesResumo35("0000000000100", periodo)}));
    }
    static void clicaFerramenta() {
        PedidoFormulario p;
        p.nome = "RelResumo";
        EXPECT_TRUE(AbreFormulario(p));
    }
    QString m_disquete;
};

// No diskette in the drive (its folder missing): the failure's message, not "empty".
TEST_F(ResumoDisquete, DisqueteAusenteDizOErro) {
    QDir(m_disquete).removeRecursively();
    clicaFerramenta();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith("Ocorreu o erro:  71-"));
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    EXPECT_EQ(sArquivoDisquete, "");
}

TEST_F(ResumoDisquete, SemArquivoDeFaturamentoAvisaQueEstaVazio) {
    QFile(m_disquete + "/CRITICOK.035").open(QIODevice::WriteOnly);
    QFile(m_disquete + "/leia.doc").open(QIODevice::WriteOnly);
    clicaFerramenta();
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoDisqueteVazio});
}

// One billing file: its summary at once, without the list.
TEST_F(ResumoDisquete, UmArquivoMostraSeuResumo) {
    escreve("SMH54321.035", "1126");
    EXPECT_EQ(relatorioDe(clicaFerramenta), "Resumo de Atendimento Complementar");
    EXPECT_EQ(caminhoArquivoSMH, m_disquete + "/SMH54321.035");
    EXPECT_EQ(sArquivoDisquete, "SMH54321.035");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// The one file is empty: the summary's own message, no progress window.
TEST_F(ResumoDisquete, ArquivoVazioDizQueEstaVazio) {
    QFile(m_disquete + "/SMH54321.025").open(QIODevice::WriteOnly);
    clicaFerramenta();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "O arquivo selecionado está vazio ou corrompido.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Relatório Resumo");
}

// Several: the list with them all; OK without a choice asks for one, Cancelar ends without
// a summary; a chosen file is summarised.
TEST_F(ResumoDisquete, VariosArquivosPassamPelaLista) {
    escreve("SMH54321.035", "1126");
    escreve("SMH54321.txt", "1226");
    {
        auto lista = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "frmRelatorioResumoDireto");
            EXPECT_EQ(d->windowTitle(), "Resumo de Arquivo Externo");
            auto* l = Filho<QListWidget>(d, "lstArquivos");
            QStringList nomes;
            for (int i = 0; i < l->count(); ++i)
                nomes << l->item(i)->text();
            nomes.sort();
            EXPECT_EQ(nomes, (QStringList{"SMH54321.035", "SMH54321.txt"}));
            l->clearSelection();
            Clica(*d, "cmdOK");
            EXPECT_TRUE(d->isVisible()) << "sem escolha a lista fica";
            Clica(*d, "cmdCancelar");
        });
        clicaFerramenta();
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione um arquivo da lista."});
        EXPECT_EQ(sArquivoDisquete, "");
    }
    {
        auto lista = NaProximaModal([&](QDialog* d) {
            auto* l = Filho<QListWidget>(d, "lstArquivos");
            auto itens = l->findItems("SMH54321.txt", Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1);
            l->setCurrentItem(itens[0]);
            // The progress window comes once the list has closed.
            m_relatorio.arma();
            Clica(*d, "cmdOK");
        });
        clicaFerramenta();
    }
    EXPECT_EQ(m_relatorio.legenda(), "Resumo de Atendimento Complementar");
    EXPECT_EQ(sArquivoDisquete, "SMH54321.txt");
    EXPECT_EQ(caminhoArquivoSMH, m_disquete + "/SMH54321.txt");
}

// The whole route from the main window over a seeded program: its tool "RelResumo" (out of
// local mode), the list of the diskette's files and the summary of the chosen one, each
// window owned by the main window.
class ResumoDisqueteNaJanela : public JanelaPrincipalSemeada {
protected:
    void SetUp() override {
        JanelaPrincipalSemeada::SetUp();
        RegistraReports();
    }
};

TEST_F(ResumoDisqueteNaJanela, FerramentaLevaDaListaAoResumo) {
    abreJanelaPrincipal();
    ASSERT_FALSE(bModoLocal);
    const QString disquete = caminho("disquete");
    QDir().mkpath(disquete);
    AbreConfiguracoes()->setValue("Disquete/Pasta", disquete);
    for (const char* nome : {"SMH00123.025", "SMH00123.085"}) {
        QFile f(disquete + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // a designativo with only its month and year
        namespace D = smh::Designativo025;
        f.write(Arquivo({Cabecalho(), RegistroSMH({{D::Zeros, "00"}, {D::Mes, "11"}, {D::Ano, "26"}})}));
    }
    dialogos().limpa();
    EsperaRelatorio relatorio;
    QWidget* paiDaLista = nullptr;
    auto lista = NaProximaModal([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "frmRelatorioResumoDireto");
        paiDaLista = d->parentWidget();
        auto* l = Filho<QListWidget>(d, "lstArquivos");
        const auto itens = l->findItems("SMH00123.025", Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        l->setCurrentItem(itens[0]);
        relatorio.arma();
        Clica(*d, "cmdOK");
    });
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->ferramenta("RelResumo"));
    EXPECT_EQ(relatorio.legenda(), "Resumo de Consultas Médicas");
    EXPECT_EQ(paiDaLista, m_mdi.data());
    EXPECT_EQ(relatorio.pai(), m_mdi.data());
    EXPECT_EQ(caminhoArquivoSMH, disquete + "/SMH00123.025");
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join(" | ").toStdString();
}

TEST_F(FormsRelatorios, RegistroAbreAsJanelasPeloNome) {
    RegistraReports();
    const QList<std::pair<QString, QString>> casos = {
        {"RelatArqExt", "frmRelatorioExterno"},
        {"RelaResumo", "frmRelatorioResumo"},
        // The diskette route's list; the route itself is the main window's.
        {"frmRelatorioResumoDireto", "frmRelatorioResumoDireto"},
    };
    for (const auto& [nome, janela] : casos) {
        QString aberta;
        auto modal = NaProximaModal([&](QDialog* d) {
            aberta = d->objectName();
            d->reject();
        });
        PedidoFormulario p;
        p.nome = nome;
        EXPECT_TRUE(AbreFormulario(p));
        EXPECT_EQ(aberta, janela);
    }
    EXPECT_TRUE(FormularioRegistrado("ResumoArquivoSMH"));
}

} // namespace
