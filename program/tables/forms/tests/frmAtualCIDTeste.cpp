// The disease-code import window: how many codes the table holds, a refused file (the result
// page says nothing was imported, the table unchanged) and an imported one.
#include "program/tables/forms/frmAtualCID.h"

#include "program/tables/ImportaCID.h"
#include "program/tables/forms/PaginasImportacao.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace zub;
using namespace zub::teste;

namespace {

using JanelaCID = AmbienteTabelas;

TEST_F(JanelaCID, ArquivoRecusadoEDepoisImportado) {
    frmAtualCID f;
    EXPECT_EQ(Filho<QLabel>(&f, "lblInstalados")->text(),
              "A tabela de CID não está instalada: nenhum código cadastrado.");
    auto* paginas = Filho<QStackedWidget>(&f, "tabAtualiza");

    dialogos().respondeArquivo(escreve("ruim.txt", {"J18", "pneumonia"}));
    Clica(&f, "btnEscolheArquivo");
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtArquivoCID")->text(), caminho("ruim.txt"));
    Clica(&f, "cmdIniciar");
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith("Linha 2: \"PNEUMONIA\" não é um código de CID."))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_EQ(paginas->currentIndex(), 2);
    EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "A importação não foi efetuada.");
    EXPECT_TRUE(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f));
    EXPECT_EQ(QuantidadeCID(), 0);

    frmAtualCID g;
    dialogos().limpa();
    Filho<QLineEdit>(&g, "txtArquivoCID")->setText(escreve("bom.txt", {"J18;Pneumonia", "K35"}));
    Clica(&g, "cmdIniciar");
    EXPECT_EQ(Filho<QLabel>(&g, "lblMsgFinal")->text(),
              "A importação foi concluída. Foram importados 2 códigos de CID.");
    EXPECT_TRUE(Filho<QLabel>(&g, "pctCerto")->isVisibleTo(&g));
    EXPECT_EQ(QuantidadeCID(), 2);
    EXPECT_EQ(frmAtualCID().findChild<QLabel*>("lblInstalados")->text(), "Códigos de CID cadastrados: 2.");
}

// A long list that its bytes cannot decide: the window answers while it is read before the
// question, its "Cancelar" pressed then stops the import there, no question asked.
TEST_F(JanelaCID, CancelarAtendidoAntesDaPergunta) {
    const QByteArray b = ListaCIDIndecisa(40000);
    ASSERT_GT(b.size(), 4 * LeitorLinhas::BlocoAviso);
    frmAtualCID f;
    Filho<QLineEdit>(&f, "txtArquivoCID")->setText(escreveBytes("grande.txt", b));
    // Pressed as soon as the window serves its events after the import started.
    QTimer::singleShot(0, &f, [&f] { Filho<QPushButton>(&f, "cmdCancel")->click(); });
    Clica(&f, "cmdIniciar");
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join('|').toStdString();
    EXPECT_EQ(Filho<QStackedWidget>(&f, "tabAtualiza")->currentIndex(), 2);
    EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "Processo de importação foi cancelado.");
    EXPECT_TRUE(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f));
    EXPECT_EQ(QuantidadeCID(), 0);
}

} // namespace
