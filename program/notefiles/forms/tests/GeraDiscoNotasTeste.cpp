// The complementary-care and emergency-care generation windows driven headless: their
// captions and list, the warning without marked notes under the kind's title, a whole run
// (progress window, outcome box under the kind's title, critique report with its caption,
// notes marked as sent) and the emergency-care window staying open after a refusal.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/notefiles/forms/frmGeraDiscoAtendimentoComplementar.h"
#include "program/notefiles/forms/frmGeraDiscoProntoAtendimento.h"
#include "program/notefiles/forms/tests/EsperaRelatorio.h"
#include "program/notefiles/tests/ApoioNotas.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

class GeraDiscoNotasTeste : public AmbienteNotas {
protected:
    // The layouts are registered after the base environment, as in the consultation tests.
    void SetUp() override {
        AmbienteNotas::SetUp();
        RegistraLayoutsArquivos();
    }
};

TEST_F(GeraDiscoNotasTeste, AtendimentoComplementarGeraCriticaERelatorio) {
    nota(35, 12, 21, 100, 0);
    linha35(21, 1, L35{});
    frmGeraDiscoAtendimentoComplementar f(nullptr);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Geração de arquivo de Atendimento Complementar"));
    EXPECT_EQ(f.lblCaminho->text(), QDir::toNativeSeparators(pastaSMH + QStringLiteral("SMH00125.035")));
    f.cboMes->setCurrentIndex(10);
    ASSERT_EQ(f.lvwGeraDisco->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvwGeraDisco->topLevelItem(0)->text(0), QStringLiteral("00012"));
    // No mark has been made yet, so this click only raises the warning, whose title is the kind's
    // name rather than a generic one.
    f.cmdGerar->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, QStringLiteral("Não existem notas selecionadas."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Atendimento Complementar"));
    dialogos().limpa();

    f.cmdMarcar->click();
    EsperaRelatorio espera;
    dialogos().responde(Resposta::Sim);
    f.cmdGerar->click();
    espera.termina();
    // This window exposes its outcome through trabalho().resultado() rather than through a disco
    // member.
    EXPECT_EQ(f.trabalho().resultado().modo, 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Arquivo de Atendimento Complementar"));
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(QStringLiteral("Gerado o arquivo ")));
    EXPECT_EQ(espera.legenda, QStringLiteral("Relatório de Crítica de Atendimento Complementar"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 35 AND Transmitido = 1").toInt(),
              1);
    EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.035")));
}

TEST_F(GeraDiscoNotasTeste, ProntoAtendimentoFicaAbertoNaRecusa) {
    nota(55, 3, 31, 100, 0);
    linha55(31, 1, L55{});
    frmGeraDiscoProntoAtendimento f(nullptr);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Geração de arquivo de Pronto Atendimento"));
    f.cboMes->setCurrentIndex(10);
    ASSERT_EQ(f.lvwGeraDisco->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvwGeraDisco->topLevelItem(0)->text(0), QStringLiteral("00003"));
    f.cmdMarcar->click();
    // A provider document that the critique refuses: outcome 3.
    sCGCPrestador = QStringLiteral("11222333000182");
    // Only the progress window is expected here; a refused document leads to no report, so no
    // EsperaRelatorio is used, and the variable keeps the wait alive until the end of the test.
    auto progresso_ = NaProximaModal([&](QDialog* d) { EXPECT_EQ(d->objectName(), "frmProgressBarr"); });
    f.cmdGerar->click();
    // Mode 3 is the refusal, shown in a box with OK only; no SMH00125.055 file is written, and the
    // window stays open for another try.
    EXPECT_EQ(f.trabalho().resultado().modo, 3);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, QStringLiteral("CGC ou CPF do Prestador não é válido."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Arquivo de Pronto Atendimento"));
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::OK);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(pastaSMH + QStringLiteral("SMH00125.055")));

    // A clean run then closes it.
    sCGCPrestador = QStringLiteral("11222333000181");
    dialogos().limpa();
    // "Nao" declines the report, so the second wait simply lets the progress window run, and the
    // window then closes as Accepted.
    dialogos().responde(Resposta::Nao);
    auto outro = NaProximaModal([&](QDialog*) {});
    f.cmdGerar->click();
    EXPECT_EQ(f.trabalho().resultado().modo, 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 55 AND Transmitido = 1").toInt(),
              1);
}

TEST_F(GeraDiscoNotasTeste, CompletaCaminho) {
    // When the path already ends in the expected file name, it is returned unchanged.
    EXPECT_EQ(CompletaCaminho(QStringLiteral("/a/SMH00125.035"), QStringLiteral("SMH00125.035")),
              QStringLiteral("/a/SMH00125.035"));
    // The name is matched without regard to case, so a lower-case file name is kept as typed.
    EXPECT_EQ(CompletaCaminho(QStringLiteral("/a/smh00125.035"), QStringLiteral("SMH00125.035")),
              QStringLiteral("/a/smh00125.035"));
    // A folder that ends in a separator gets the file name appended directly.
    EXPECT_EQ(CompletaCaminho(QStringLiteral("/a/"), QStringLiteral("SMH00125.035")),
              QStringLiteral("/a/SMH00125.035"));
    // A folder without a trailing separator gets one added before the file name.
    EXPECT_EQ(CompletaCaminho(QStringLiteral("/a"), QStringLiteral("SMH00125.035")),
              QStringLiteral("/a/SMH00125.035"));
    // A last component that only ends with the file name does not count as a match; the path is
    // treated as a folder and the file name is appended to it.
    EXPECT_EQ(CompletaCaminho(QStringLiteral("/a/XSMH00125.035"), QStringLiteral("SMH00125.035")),
              QStringLiteral("/a/XSMH00125.035/SMH00125.035"));
}

} // namespace
