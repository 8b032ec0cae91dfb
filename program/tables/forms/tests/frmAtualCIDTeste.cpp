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
    EXPECT_TRUE(Filho<QLabel>(&f, "pctInformacao")->isVisibleTo(&f));
    EXPECT_FALSE(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f));
    EXPECT_EQ(QuantidadeCID(), 0);
}

// "Cancelar" on the progress page at each step (the reading before the question of an undecided
// list, the check and the loading of a decided one): the import stops there, no box shown, the
// result page says it was cancelled with the information mark, as "Cancelar" on the question
// does; the table keeps the codes it had.
TEST_F(JanelaCID, CancelarDaPaginaEmCadaPassoMarcaInformacao) {
    frmAtualCID antes;
    Filho<QLineEdit>(&antes, "txtArquivoCID")->setText(escreve("antiga.txt", {"J18;Pneumonia", "K35"}));
    Clica(&antes, "cmdIniciar");
    ASSERT_EQ(QuantidadeCID(), 2);
    QByteArray decidida;
    for (int i = 0; i < 20000; ++i)
        decidida += QByteArray(1, char('A' + i / 1000)) +
                    QByteArray::number(i / 10 % 100).rightJustified(2, '0') + "." +
                    QByteArray::number(i % 10) + "\r\n";
    const struct {
        const char* passo;
        QByteArray lista;
    } casos[] = {
        {"Lendo o arquivo: ", ListaCIDIndecisa(40000)},
        {"Conferindo o arquivo: ", decidida},
        {"Gravando códigos de CID: ", decidida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        dialogos().limpa();
        frmAtualCID f;
        Filho<QLineEdit>(&f, "txtArquivoCID")->setText(escreveBytes("grande.txt", c.lista));
        // Pressed once the progress page shows the step.
        QStringList passos;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &f, [&] {
            const QString passo = Filho<QLabel>(&f, "lblMensagem")->text();
            if (passos.isEmpty() || passos.last() != passo)
                passos << passo;
            if (passo.startsWith(QString::fromUtf8(c.passo))) {
                vigia.stop();
                Filho<QPushButton>(&f, "cmdCancel")->click();
            }
        });
        vigia.start(0);
        Clica(&f, "cmdIniciar");
        EXPECT_FALSE(vigia.isActive()) << "o passo não apareceu: " << passos.join('|').toStdString();
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(Filho<QStackedWidget>(&f, "tabAtualiza")->currentIndex(), 2);
        EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "Processo de importação foi cancelado.");
        EXPECT_TRUE(Filho<QLabel>(&f, "pctInformacao")->isVisibleTo(&f));
        EXPECT_FALSE(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f));
        EXPECT_FALSE(Filho<QLabel>(&f, "pctCerto")->isVisibleTo(&f));
        EXPECT_EQ(QuantidadeCID(), 2);
    }
}

} // namespace
