/*
 * Drives the Brasíndice browser and the update windows as a clerk would, over a provider seeded
 * with two medicines, two presentations and two price codes for one medicine/presentation pair.
 * The browser tests pick a code into the caller's line edit and refuse to write into a disabled
 * one. Other tests check that the forms are found by name once registered, and that a right click
 * on a label reveals the second version tab. The table update is run from a folder and must reach
 * the result page. A successful DBF import must replace a failure text left on the result label.
 */
#include "program/tables/forms/frmAtualBrasIndice.h"
#include "program/tables/forms/frmAtualTabelas.h"
#include "program/tables/forms/frmBrasindice.h"

#include "program/shell/forms/RegistroFormularios.h"
#include "program/tables/forms/RegistraTables.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

using namespace zub;
using namespace zub::teste;

namespace {

class JanelasBrasindice : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00100', 'DIPIRONA'), ('00200', 'AMOXICILINA')");
        bdPrestador.executa("INSERT INTO AbaApre VALUES ('A001', 'CX 20'), ('B002', 'AMP')");
        // Codes '1000' and '123' both point at medicine 00200 with presentation B002, so the
        // browser lists two rows for the caller's triple.
        bdPrestador.executa(
            "INSERT INTO AbaPrecSol VALUES ('1000', '00200', 'B002'), ('123', '00200', 'B002')");
    }
};

TEST_F(JanelasBrasindice, PegarCodigoEscreveNaCaixaDaLinha) {
    QLineEdit caixa;
    // "1000" + "00200" + "B002": the browser must open on the row of this exact triple, which is
    // row 0.
    caixa.setText("100000200B002");
    frmBrasindice f(&caixa);
    auto* lista = Filho<QTableView>(&f, "lvwBrasIndice");
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_EQ(lista->currentIndex().row(), 0); // the line's own triple
    // Choosing row 1 and pressing Command1 writes that row's triple back: "123" + "00200" + "B002"
    // gives "12300200B002". The dialog is then accepted.
    lista->setCurrentIndex(lista->model()->index(1, 0));
    Clica(&f, "Command1");
    EXPECT_EQ(caixa.text(), "12300200B002");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(JanelasBrasindice, CaixaDesabilitadaNaoPegaCodigo) {
    QLineEdit caixa;
    caixa.setText("X");
    caixa.setEnabled(false);
    // With the caller's box disabled, the pick button is disabled and a double click on a row
    // leaves the text "X" untouched.
    frmBrasindice f(&caixa);
    EXPECT_FALSE(Filho<QPushButton>(&f, "Command1")->isEnabled());
    auto* lista = Filho<QTableView>(&f, "lvwBrasIndice");
    emit lista->doubleClicked(lista->model()->index(0, 0));
    EXPECT_EQ(caixa.text(), "X");
}

TEST_F(JanelasBrasindice, RegistradoPeloNome) {
    // Registration must happen first; each name, including the popup for units, must then be found
    // by FormularioRegistrado.
    RegistraTables();
    for (const char* nome :
         {"toolBrasIndice", "frmBrasindice", "AtualBrasIndice", "AtualTabelas", "popupUnidadeMedida"})
        EXPECT_TRUE(FormularioRegistrado(QString::fromLatin1(nome))) << nome;
}

TEST_F(JanelasBrasindice, CliqueDireitoMostraAbaDos) {
    frmAtualBrasIndice f;
    auto* abas = Filho<QTabWidget>(&f, "tabVersao");
    EXPECT_FALSE(abas->isTabVisible(1));
    auto* rotulo = Filho<QWidget>(&f, "Label6");
    // A right-button press at (2,2) sent straight to Label6 reveals the hidden tab 1. The path
    // field already holds a default before anything is typed.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), rotulo->mapToGlobal(QPointF(2, 2)),
                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(rotulo, &e);
    EXPECT_TRUE(abas->isTabVisible(1));
    EXPECT_EQ(abas->tabText(0), QStringLiteral("Versão Windows"));
    EXPECT_FALSE(Filho<QLineEdit>(&f, "txtCaminhoBD")->text().isEmpty());
}

TEST_F(JanelasBrasindice, AtualTabelasImportaEMostraOResultado) {
    QDir().mkpath(caminho("tab"));
    escreve("tab/DESPESAA.TXT", {"00000801GASES"});
    escreve("tab/Fhonor.txt", {"20000000VISITA"});
    frmAtualTabelas f;
    Filho<QLineEdit>(&f, "txtCaminhoBD")->setText(caminho("tab"));
    Clica(&f, "cmdIniciar");
    EXPECT_EQ(Filho<QStackedWidget>(&f, "tabAtualiza")->currentIndex(), 2);
    EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "Processo finalizado com sucesso.");
    EXPECT_FALSE(Filho<QLabel>(&f, "pctCerto")->isHidden());
    EXPECT_EQ(conta("TabDespesa"), 1);
    // The folder was given without a trailing slash and comes back with "/" appended.
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtCaminhoBD")->text(), caminho("tab/"));
}

TEST_F(JanelasBrasindice, DosComSucessoMostraOTextoDeSucessoNaoUmaFalhaAnterior) {
    const QString pasta = caminho("revista/");
    QDir().mkpath(pasta);
    const QList<ColunaDbf> codigos = {{"PRE_LABO", 5}, {"PRE_MEDI", 5}, {"PRE_APRE", 4}};
    EscreveDbf(pasta + "ABAAPRE.DBF", {{"APR_CODI", 4}, {"APR_DESC", 60}}, {{{"Z001", "NOVA"}}});
    EscreveDbf(pasta + "ABAMEDI.DBF", {{"MED_CODI", 5}, {"MED_DESC", 40}}, {});
    EscreveDbf(pasta + "ABAPREC.DBF", codigos, {});
    EscreveDbf(pasta + "ABASOLU.DBF", {{"SOL_LABO", 5}, {"SOL_MEDI", 5}, {"SOL_APRE", 4}}, {});
    EscreveDbf(pasta + "ABAANUN.DBF", {{"MED_CODI", 5}, {"MED_DESC", 40}}, {});
    EscreveDbf(pasta + "ABAPREM.DBF", codigos, {});
    frmAtualBrasIndice f;
    auto* resultado = Filho<QLabel>(&f, "lblMsgFinal");
    // The label is preset to a failure text, so the check below proves that a later success
    // overwrites it.
    resultado->setText("Não foi possível importar os dados. \rProcesso foi cancelado.");
    Filho<QLineEdit>(&f, "txtCaminhoBD")->setText(pasta);
    Clica(&f, "cmdIniciar");
    EXPECT_EQ(resultado->text(), "Processo finalizado com sucesso.");
    // Two presentations were seeded and ABAAPRE brings one more, Z001: 2 + 1 = 3. The other DBFs
    // are empty.
    EXPECT_EQ(conta("AbaApre"), 3);
}

} // namespace
