// The program's wiring as the executable installs it: what the logic asks through its hooks
// reaches the real windows.
#include "plataforma/Configuracoes.h"
#include "plataforma/TravaPresenca.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <map>

namespace zub::teste {
namespace {

class Ligacoes : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaBancos();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        delete m_mdi.data();
        QApplication::processEvents();
        DesligaServicosJanelas();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // The program started on a seeded folder as ZubWin starts. Opening the databases asks for
    // the provider's password for the document exchange, and the seeded folder has no user
    // code for it, so the provider form opens: left as it is.
    void iniciaSemeado() {
        CarregaCaminhos();
        SemeiaPrograma({});
        dialogos().respondeTexto({});
        auto formPrestador = NaProximaModal([](QDialog* d) { d->reject(); });
        m_mdi = Main();
    }
    QPointer<frmMDI> m_mdi;
};

// A click or a key of the user in any window starts new work: the error context of the work
// before it is gone, so an error after it shows only what that work recorded.
TEST_F(Ligacoes, CliqueOuTeclaDoUsuarioLimpaOContextoDoErro) {
    QWidget janela;
    auto* caixa = new QLineEdit(&janela);
    janela.show();
    for (const bool clique : {false, true}) {
        ultimoSQL = "SELECT * FROM NotaDes";
        linhaArquivo = "250000123";
        campoArquivo = "Matricula 3,13";
        if (clique)
            QTest::mouseClick(caixa, Qt::LeftButton);
        else
            QTest::keyClick(caixa, Qt::Key_A);
        EXPECT_EQ(ultimoSQL, "") << clique;
        EXPECT_EQ(linhaArquivo, "") << clique;
        EXPECT_EQ(campoArquivo, "") << clique;
    }
    // Without the program's wiring (the logic's tests) nothing is cleared.
    DesligaServicosJanelas();
    ultimoSQL = "SELECT 1";
    QTest::keyClick(caixa, Qt::Key_B);
    EXPECT_EQ(ultimoSQL, "SELECT 1");
}

TEST_F(Ligacoes, FormCarregadoEFormAtivoVeemAsJanelasDoPrograma) {
    EXPECT_FALSE(FormCarregado("frmMDI")) << "antes de a janela principal existir";
    iniciaSemeado();
    ASSERT_FALSE(m_mdi.isNull());
    EXPECT_TRUE(FormCarregado("FRMMDI"));
    EXPECT_FALSE(FormCarregado("Contas Hospitalares"));
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->banda(BandaPastas)->ferramenta("Pasta:ContaHospitalar"));
    QApplication::processEvents();
    // A folder's list window by its tag, the folder's plural, in any case.
    EXPECT_TRUE(FormCarregado("contas hospitalares"));
    EXPECT_FALSE(FormCarregado("Consultas Médicas"));
    QApplication::setActiveWindow(m_mdi);
    EXPECT_EQ(FormAtivo(), "frmObjS1");
}

// Every window the program opens fits a 1024x768 screen with its title bar and frame, at the
// default font: each window the tools, folder actions and first activation may ask for is
// opened on a seeded program and measured as it shows. Room for the window manager's frame and
// title bar:
constexpr int LarguraTela = 1024;
constexpr int AlturaTela = 768;
constexpr int Moldura = 8;
constexpr int BarraTitulo = 30;

TEST_F(Ligacoes, TodaJanelaCabeEm1024x768) {
    iniciaSemeado();
    ASSERT_FALSE(m_mdi.isNull());
    // The bill form starts a new bill only with the disease codes in place.
    bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18')"));
    EXPECT_LE(m_mdi->minimumSizeHint().width() + Moldura, LarguraTela);
    EXPECT_LE(m_mdi->minimumSizeHint().height() + Moldura + BarraTitulo, AlturaTela);

    // Each modal window that shows is measured and closed (nested ones too).
    std::map<QString, QSize> medidas;
    int mostradas = 0;
    QTimer fecha;
    fecha.setInterval(20);
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        const QString nome = d->objectName().isEmpty() ? d->metaObject()->className() : d->objectName();
        QSize& m = medidas[nome];
        m = m.expandedTo(d->frameGeometry().size());
        ++mostradas;
        d->reject();
    });
    fecha.start();
    const QStringList pedidos = frmMDI::FormulariosPedidos();
    // A folder action's window is asked for with its folder and as a new item.
    const QStringList pastas = {"",
                                "ConsultaMedica",
                                "AtendimentoComplementar",
                                "ProntoAtendimento",
                                "ContaHospitalar",
                                "ContaAmbulatorial"};
    QStringList recusadas;
    for (const QString& nome : pedidos) {
        bool aberta = false;
        // Until a window shows: without a folder first, then with each folder.
        for (const QString& pasta : pastas) {
            const int antes = mostradas;
            PedidoFormulario p;
            p.nome = nome;
            p.descricao = nome;
            p.pai = m_mdi;
            p.pasta = pasta;
            if (!pasta.isEmpty())
                p.argumentos = {{"bInclusao", true}, {"iTipo", pasta == "ContaAmbulatorial" ? 1 : 0}};
            try {
                AbreFormulario(p);
                aberta = true;
            } catch (const std::exception&) {
            }
            QApplication::processEvents();
            dialogos().limpa();
            dialogos().respondeTexto({});
            if (mostradas > antes)
                break;
        }
        if (!aberta)
            recusadas << nome;
        QApplication::processEvents();
        // Messages and questions of windows that need more than a seeded program: not measured.
        dialogos().limpa();
        dialogos().respondeTexto({});
        if (m_mdi.isNull())
            break;
    }
    fecha.stop();
    ASSERT_FALSE(m_mdi.isNull()) << "uma janela encerrou o programa";
    EXPECT_TRUE(recusadas.isEmpty()) << recusadas.join(", ").toStdString();
    QStringList medidas_;
    for (const auto& [nome, tamanho] : medidas)
        medidas_ << QStringLiteral("%1 %2x%3").arg(nome).arg(tamanho.width()).arg(tamanho.height());
    std::printf("janelas medidas: %s\n", qPrintable(medidas_.join(", ")));
    // The windows of the main road must have been measured.
    for (const char* n : {"frmConta", "frmOpcoes", "frmConsultaM1"})
        EXPECT_TRUE(medidas.count(QString::fromLatin1(n))) << n << " não foi aberta";
    for (const auto& [nome, tamanho] : medidas) {
        EXPECT_LE(tamanho.width() + Moldura, LarguraTela) << nome.toStdString();
        EXPECT_LE(tamanho.height() + Moldura + BarraTitulo, AlturaTela) << nome.toStdString();
    }
    dialogos().limpa();
}

// The orderly end, asked by the logic (a failed reopening, a library's end order): the
// folder windows and the main window close, the layout is stored, the databases close and
// their presence locks go.
TEST_F(Ligacoes, EncerramentoFechaJanelasGuardaLayoutEFechaOsBancos) {
    iniciaSemeado();
    ASSERT_FALSE(m_mdi.isNull());
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->banda(BandaPastas)->ferramenta("Pasta:ConsultaMedica"));
    ASSERT_EQ(iQtdJanelasPasta, 1);
    const QString prestador = bdPrestador.caminho();
    ASSERT_FALSE(TravaPresenca::Exclusiva(prestador).ativa()) << "o banco aberto tem sua trava";
    EncerraPrograma();
    QApplication::processEvents();
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_TRUE(m_mdi.isNull() || !m_mdi->isVisible());
    EXPECT_EQ(iQtdJanelasPasta, 0);
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_FALSE(bdCustomiza.aberto());
    EXPECT_TRUE(TravaPresenca::Exclusiva(prestador).ativa()) << "a trava foi solta";
    EXPECT_TRUE(AbreConfiguracoes()->childGroups().contains("frmMDI")) << "o layout da janela principal";
}

} // namespace
} // namespace zub::teste
