// The consultation generation window driven headless: its defaults, the warning without
// marked notes, the target check, and a whole run: the progress window writes and validates
// the file, "Sim" opens the critique report, and the notes are marked as sent.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/notefiles/forms/frmGeraDiscoConsulta.h"
#include "program/notefiles/forms/tests/EsperaRelatorio.h"
#include "program/notefiles/tests/ApoioDisco.h"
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

// One beneficiary number shared by every note these tests create.
const QString M1 = MatriculaValida(QStringLiteral("000000012345"));

class GeraDiscoConsultaTeste : public AmbienteDisco {
protected:
    // The base environment is prepared first and the record layouts are registered afterwards,
    // once per test; the run in GeraCriticaERelatorio writes and validates a file against those
    // layouts.
    void SetUp() override {
        AmbienteDisco::SetUp();
        RegistraLayoutsArquivos();
    }
};

TEST_F(GeraDiscoConsultaTeste, PadroesDaJanela) {
    nota(1, 11, {{QStringLiteral("Ana"), M1, 5}});
    frmGeraDiscoConsulta f(nullptr);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Geração de arquivo de Consulta Médica"));
    EXPECT_EQ(f.cboMes->count(), 12);
    EXPECT_EQ(f.cboMes->currentText(), QStringLiteral("Dezembro")); // the current month
    EXPECT_EQ(f.cboAno->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(f.lvwGeraDisco->topLevelItemCount(), 0);
    // The ".025" suffix of the proposed file matches TR 25, which the final test counts in
    // NotaDes.
    EXPECT_EQ(f.lblCaminho->text(), QDir::toNativeSeparators(pastaSMH + QStringLiteral("SMH00123.025")));
    // Index 10 of the twelve months, counted from zero, is November, which brings in the one note.
    f.cboMes->setCurrentIndex(10);
    ASSERT_EQ(f.lvwGeraDisco->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvwGeraDisco->topLevelItem(0)->text(0), QStringLiteral("001"));
    // The note is listed but not marked, so Gerar has nothing to send and answers with the warning
    // below.
    EXPECT_EQ(f.lvwGeraDisco->topLevelItem(0)->checkState(0), Qt::Unchecked);
    dialogos().responde(Resposta::OK);
    f.cmdGerar->click();
    EXPECT_EQ(dialogos().mensagens(), QStringList{QStringLiteral("Não existem notas selecionadas.")});
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GeraDiscoConsultaTeste, PastaDestinoAusente) {
    nota(1, 11, {{QStringLiteral("Ana"), M1, 5}});
    frmGeraDiscoConsulta f(nullptr);
    // The folder is swapped after construction but before show, and "sumiu/" is never created, so
    // Gerar stops at the target check under "Unidade Destino".
    pastaSMH = caminho("sumiu/");
    f.show();
    QApplication::processEvents();
    f.cboMes->setCurrentIndex(10);
    f.cmdMarcar->click();
    dialogos().responde(Resposta::OK);
    f.cmdGerar->click();
    // Exactly one box is shown, the target warning.
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              QStringLiteral("Caminho selecionado não existe ou você não tem direito de acesso."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Unidade Destino"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GeraDiscoConsultaTeste, GeraCriticaERelatorio) {
    nota(1, 11, {{QStringLiteral("Ana"), M1, 5}});
    nota(2, 12, {{QStringLiteral("Bia"), M1, 6}});
    frmGeraDiscoConsulta f(nullptr);
    f.show();
    QApplication::processEvents();
    f.cboMes->setCurrentIndex(10);
    f.cmdMarcar->click();
    // The wait is set up before the click, because Gerar opens the progress window modally and the
    // click returns only after it and the report have closed.
    EsperaRelatorio espera;
    // "Sim" is the queued answer to the outcome box, which opens the critique report.
    dialogos().responde(Resposta::Sim);
    f.cmdGerar->click();
    espera.termina();
    // In the critique tests, mode 1 is a clean critique: 2 means it found rows, 0 means it stopped
    // in the error window, and 3 means the header was refused.
    EXPECT_EQ(f.disco.modo(), 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Arquivo de Consulta Médica"));
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(QStringLiteral("Gerado o arquivo ")));
    EXPECT_EQ(espera.legenda, QStringLiteral("Relatório de Crítica de Consulta Médica"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The count of 2 covers both notes created above, now flagged as sent.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 25 AND Transmitido = 1").toInt(),
              2);
    // After a clean run, CriticOK.025 is left in the target folder.
    EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.025")));
}

} // namespace
