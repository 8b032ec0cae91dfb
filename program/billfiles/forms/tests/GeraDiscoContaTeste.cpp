// The bill generation window driven headless: its defaults and read-only items, the warning
// without marked bills, the target check, a whole run (the progress window writes and
// validates the file, "Sim" opens the bill critique report, the bills are marked as sent),
// and the opening by name with the kind of the folder.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/billfiles/forms/RegistraBillfiles.h"
#include "program/billfiles/forms/frmGeraDiscoConta.h"
#include "program/billfiles/tests/ApoioConta.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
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

// Each test starts with the file layouts registered and two bills, 12 and 13, each holding one fee
// line worth 100.0 and 20.0.
class GeraDiscoContaTeste : public AmbienteConta {
protected:
    void SetUp() override {
        AmbienteConta::SetUp();
        RegistraLayoutsArquivos();
        conta(12);
        honorario(12, 1, QStringLiteral("10101012"), 100.0);
        conta(13);
        honorario(13, 1, QStringLiteral("10101012"), 20.0);
    }
};

// With a null MDI and iTipo 0, the window opens on the current month with an empty list; switching
// to the seeded month fills it, and generating with nothing marked only warns.
TEST_F(GeraDiscoContaTeste, PadroesDaJanela) {
    frmGeraDiscoConta f(nullptr, 0);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Geração de arquivo de Conta Hospitalar"));
    EXPECT_EQ(f.cboMes->count(), 12);
    EXPECT_EQ(f.cboMes->currentText(), QStringLiteral("Dezembro")); // the current month
    EXPECT_EQ(f.cboAno->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(f.lvwGeraDiscoCons->topLevelItemCount(), 0);
    EXPECT_EQ(f.lblCaminho->text(), QDir::toNativeSeparators(pastaSMH + QStringLiteral("SMH00125.075")));
    // Index 9 is October, the month of the seeded bills; the change alone reloads the list, with
    // the bills unchecked and read-only.
    f.cboMes->setCurrentIndex(9);
    ASSERT_EQ(f.lvwGeraDiscoCons->topLevelItemCount(), 2);
    QTreeWidgetItem* it = f.lvwGeraDiscoCons->topLevelItem(0);
    EXPECT_EQ(it->text(0), QStringLiteral("00012"));
    EXPECT_EQ(it->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(it->flags() & Qt::ItemIsEditable);
    // The queued OK answers the warning box, after which the window must still be open.
    dialogos().responde(Resposta::OK);
    f.cmdGerar->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              QStringLiteral("Nenhuma nota foi selecionada para gerar o arquivo."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Geração de Arquivo de Hospitalar"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GeraDiscoContaTeste, CaminhoDestinoAusente) {
    frmGeraDiscoConta f(nullptr, 0);
    // The target folder is pointed at a missing directory before the window is shown.
    pastaSMH = caminho("sumiu/");
    f.show();
    QApplication::processEvents();
    f.cboMes->setCurrentIndex(9);
    // Every bill is marked, so the run gets past the selection check and fails at the target check
    // instead.
    f.cmdMarcar->click();
    dialogos().responde(Resposta::OK);
    f.cmdGerar->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, QStringLiteral("Caminho selecionado não existe."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Unidade Destino"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GeraDiscoContaTeste, GeraCriticaERelatorio) {
    frmGeraDiscoConta f(nullptr, 0);
    f.show();
    QApplication::processEvents();
    f.cboMes->setCurrentIndex(9);
    // Only bill 13 is marked; the writer takes its number from the item's data.
    f.lvwGeraDiscoCons->topLevelItem(0)->setText(0, QStringLiteral("00099"));
    f.lvwGeraDiscoCons->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QString legenda;
    std::optional<EsperaModal> relatorio;
    // Nested waits: the progress window opens first, and inside it the report window, which is
    // closed once its report has loaded and its title has been kept.
    auto progresso_ = NaProximaModal([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "frmProgressBarr");
        relatorio.emplace(NaProximaModal([&](QDialog* r) {
            auto* janela = qobject_cast<frmRelatorioNoVideo*>(r);
            ASSERT_TRUE(janela);
            EXPECT_TRUE(QTest::qWaitFor([&] { return janela->RPT.SituacaoRelatorio() == 1; }));
            legenda = janela->windowTitle();
            r->reject();
        }));
    });
    // Answering "Sim" to the outcome question opens the critique report.
    dialogos().responde(Resposta::Sim);
    f.cmdGerar->click();
    // Dropping the inner waiter after the click keeps it from acting on a later modal.
    relatorio.reset();
    // Mode 1 is the clean outcome, the one that writes CriticOK.075.
    EXPECT_EQ(f.disco.resultado().modo, 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Geração de Arquivo de Hospitalar"));
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(QStringLiteral("Gerado o arquivo ")));
    EXPECT_EQ(legenda, QStringLiteral("Relatório de Crítica de Conta Hospitalar"));
    // The window accepts itself after the result is handled.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Only the marked bill, 13, is flagged as transmitted.
    EXPECT_EQ(bdPrestador.escalar("SELECT Numero FROM ContaHospitalar WHERE Transmitido = 1").toInt(), 13);
    EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    // The header: one note, one line.
    constexpr smh::Campo Quantidades =
        smh::Ate(smh::Cabecalho::QuantNotas, smh::Cabecalho::QuantLanc, "Quantidades");
    EXPECT_EQ(CampoDe(le(caminhoArquivoSMH), Quantidades), "000100001");
}

// Opened by registered name with iTipo 1: the given caption becomes the title, and the ambulatory
// file name ends in .085, where the hospital one ends in .075.
TEST_F(GeraDiscoContaTeste, AbertaPeloNomeComOTipoDaPasta) {
    RegistraBillfiles();
    QString titulo, lista;
    auto espera = NaProximaModal([&](QDialog* d) {
        titulo = d->windowTitle();
        auto* f = qobject_cast<frmGeraDiscoConta*>(d);
        ASSERT_TRUE(f);
        lista = f->disco.NomArq;
        d->reject();
    });
    PedidoFormulario p;
    p.nome = QStringLiteral("frmGeraDiscoConta");
    p.legenda = QStringLiteral("Geração de arquivo de Conta Ambulatorial");
    p.argumentos = {{QStringLiteral("iTipo"), 1}};
    EXPECT_TRUE(AbreFormulario(p));
    EXPECT_EQ(titulo, QStringLiteral("Geração de arquivo de Conta Ambulatorial"));
    EXPECT_EQ(lista, QStringLiteral("SMH00125.085"));
}

} // namespace
