/*
 * Tests for the database reorganization window: its layout before it is shown, the run that starts
 * when it is shown, and how a failure is reported when another holder has the provider's presence
 * lock. They also cover the yes/no question that comes before the window. Each test opens the
 * program through the fixture, so bdPrestador starts open, and every test expects it to be open
 * again at the end. Tests that show the window treat cmdOK becoming enabled as the end of the run
 * and wait up to ten seconds for it.
 */
#include "plataforma/TravaPresenca.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/frmReorganizarBD.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zub;

namespace {

// Opens the program before each test and keeps the provider's database file path, which the
// completion message quotes.
class FrmReorganizarBD : public teste::AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        // Read after abrePrograma, so the path is the one the opened program uses.
        m_prestador = arquivoPrestador();
    }
    QString m_prestador;
};

// Checks the window as built, before show() starts anything: OK exists but stays disabled until a
// run finishes.
TEST_F(FrmReorganizarBD, DesenhoDaJanela) {
    frmReorganizarBD f;
    EXPECT_EQ(f.windowTitle(), "Reorganizar o Banco de Dados");
    // With no close box, and with Esc ignored (checked below), OK is the only way to leave the
    // window.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint) << "sem caixa de fechar";
    EXPECT_EQ(f.property("contextoAjuda").toInt(), 479);
    EXPECT_EQ(teste::Filho<QGroupBox>(f, "fraProcesso")->title(), "Reorganizando Banco de Dados");
    auto* pgb = teste::Filho<QProgressBar>(f, "pgbReorganiza");
    EXPECT_EQ(pgb->minimum(), 0);
    EXPECT_EQ(pgb->maximum(), 100);
    EXPECT_EQ(teste::Filho<QLabel>(f, "lblSituacao")->text(), "Copiando para:");
    EXPECT_TRUE(teste::Filho<QLabel>(f, "lblArquivoDestino")->text().isEmpty());
    EXPECT_TRUE(teste::Filho<QLabel>(f, "lblNumArquivos")->text().isEmpty());
    auto* ok = teste::Filho<QPushButton>(f, "cmdOK");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(ok->isDefault());
}

// Showing the window is enough to start the reorganization; no button starts it.
TEST_F(FrmReorganizarBD, AoAparecerCompactaESoOKSai) {
    frmReorganizarBD f;
    f.show();
    auto* ok = teste::Filho<QPushButton>(f, "cmdOK");
    // OK is enabled only when the run ends, so this wait is how the test waits for completion.
    QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 10000);
    EXPECT_EQ(f.textoSituacao(), "A reorganização do banco de dados " + m_prestador + " foi concluída.");
    // The label may hold zero-width spaces that textoSituacao() does not have; with them removed,
    // the two texts must be equal.
    EXPECT_EQ(teste::Filho<QLabel>(f, "lblSituacao")->text().remove(QChar(0x200B)), f.textoSituacao());
    EXPECT_EQ(teste::TextosCortados(&f), "");
    EXPECT_EQ(teste::Filho<QProgressBar>(f, "pgbReorganiza")->value(), 100);
    EXPECT_TRUE(bdPrestador.aberto());
    // Esc must not close the window even after the run, so the key press leaves it visible.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "Esc não fecha";
    ok->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // A successful run shows no message box.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// The status label must show a long path whole by wrapping, so the window grows taller but keeps
// its width.
TEST_F(FrmReorganizarBD, TextoDaSituacaoComCaminhoLongoFicaInteiro) {
    frmReorganizarBD f;
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(teste::TextosCortados(&f), "") << "depois da reorganização, com o caminho do teste";
    // A short status first gives the baseline size that the long text is compared against.
    f.situacao("Copiando para:");
    QCoreApplication::processEvents();
    const QSize antes = f.size();
    const QString caminho = "/home/usuario.com.nome.comprido/.local/share/ZubWin/Dados/Cod000123/ZubWin.Mdb";
    f.situacao("A reorganização do banco de dados " + caminho + " foi concluída.");
    QCoreApplication::processEvents();
    EXPECT_EQ(teste::TextosCortados(&f), "");
    EXPECT_EQ(f.width(), antes.width()) << "a janela cresce para baixo, não para os lados";
    EXPECT_GT(f.height(), antes.height());
    teste::FotografaSePedido(&f, "frmReorganizarBD");
    // The OK button goes on closing the window once enabled.
    f.habilitaOK();
    f.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(f.isVisible());
}

// A shared presence lock on the provider's file makes the run fail. The window then shows the
// cancelled status, a single message box names the other user, OK is still enabled, and both
// fixture counters stay at zero.
TEST_F(FrmReorganizarBD, FalhaMostraCanceladaEHabilitaOK) {
    const TravaPresenca outroPrograma = TravaPresenca::Compartilhada(m_prestador);
    frmReorganizarBD f;
    f.show();
    auto* ok = teste::Filho<QPushButton>(f, "cmdOK");
    QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 10000);
    EXPECT_EQ(f.textoSituacao(), "Reorganização do banco de dados foi cancelada.");
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{
            "\r\r\rImpossível efetuar esta operação pois o sistema está sendo usado por outro usuário."});
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(m_encerramentos + m_descarregamentos, 0);
}

// PerguntaEReorganiza asks first. Answering No ends it with only the question shown and no window.
TEST_F(FrmReorganizarBD, PerguntaAntesDeReorganizar) {
    dialogos().responde(Resposta::Nao);
    frmReorganizarBD::PerguntaEReorganiza(nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Deseja reorganizar banco de dados?");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Reorganizar banco de dados");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Pergunta);
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::SimNao);

    // Yes: the window runs, and OK (once enabled) closes it.
    dialogos().responde(Resposta::Sim);
    bool viu = false;
    // The hook runs on the next modal dialog. It waits for OK inside the dialog's loop and clicks
    // it, which lets PerguntaEReorganiza return.
    auto modal = teste::NaProximaModal([&](QDialog* d) {
        EXPECT_NE(qobject_cast<frmReorganizarBD*>(d), nullptr);
        auto* ok = teste::Filho<QPushButton>(d, "cmdOK");
        viu = QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000);
        // If OK never becomes enabled, the click is skipped and viu stays false, so the check
        // after the call fails instead of the test hanging.
        if (viu)
            ok->click();
    });
    frmReorganizarBD::PerguntaEReorganiza(nullptr);
    EXPECT_TRUE(viu);
    EXPECT_TRUE(bdPrestador.aberto());
}

} // namespace
