// End to end with the program's own generation jobs and the fake document-exchange server: a
// complementary-care file naming two PDFs is picked in the transmission window, validated by the
// real critique in the progress window and sent: the data file first, then the zip holding the
// PDF copies under their bare transmission names; the server unseals both; the counter is
// stored, the backup copy made and the outgoing folder left empty.
#include "plataforma/Arquivos.h"
#include "program/app/TrabalhosGeracao.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/ArquivoComplementar.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

class TransmissaoPonta : public AmbienteTransmissao {
protected:
    void SetUp() override {
        dadosPrestador.numero = QStringLiteral("000125"); // passes its check digit
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        RegistraLayoutsArquivos();
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('02', 'Clínica', 1, 1, 1, 1, 1, 0, 0)"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (35, 'Validade', 1)"));
        InstalaTrabalhosGeracao();
    }
    void TearDown() override {
        DesinstalaTrabalhosGeracao();
        progresso().frmChamador = nullptr;
        progresso().bSomenteCritica = false;
        sTipoArquivoTransmissao.clear();
        AmbienteTransmissao::TearDown();
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

TEST_F(TransmissaoPonta, ComplementarComDoisPDFsEnviadoEAberto) {
    ArquivoComplementar complementar;
    complementar.pdfs = {"laudo-a.pdf", "laudo-b.pdf"};
    const QByteArray& matricula = complementar.matricula;
    ASSERT_EQ(matricula.size(), 13);
    ASSERT_EQ(complementar.codigo.size(), 8);
    const QByteArray arquivo = complementar.texto();
    grava(pastaSMH + "SMH00125.035", arquivo);
    grava(caminhoPDF + "laudo-a.pdf", QByteArray(2000, 'a'));
    grava(caminhoPDF + "laudo-b.pdf", QByteArray(5000, 'b'));
    contadorNubrixel = "0";
    gravaGerenciador();
    sTipoArquivoTransmissao = "035";

    frmLaudosOnlineTransmitir f;
    {
        auto p = NaProximaModal([](QDialog* d) { EXPECT_EQ(d->objectName(), "frmProgressBarr"); });
        f.File1->setCurrentItem(f.File1->findItems("SMH00125.035", Qt::MatchExactly).value(0));
    }
    ASSERT_TRUE(f.cmdTransmitir->isEnabled()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(pastaSMH + "CriticOK.035"));
    EXPECT_EQ(f.lvwPDF->topLevelItemCount(), 2);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();

    dialogos().responde(Resposta::OK);
    Clica(f, "cmdTransmitir");
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base + ".035> e <SMHP" + base +
                                                  "> foram transmitidos com sucesso."});

    // The data file first, then the zip; both unsealed by the server.
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& e : enviados)
        EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_TRUE(QString::fromStdString(enviados[0].caminho).endsWith("SMHD" + base + ".035"));
    EXPECT_TRUE(QString::fromStdString(enviados[1].caminho).endsWith("SMHP" + base));
    const QByteArray natural = LeArquivo(QString::fromStdString(enviados[0].reconstruido));
    EXPECT_EQ(natural, LeArquivo(PastaTrabalhoDados() + "SMH00125.035"));
    EXPECT_EQ(natural.count("\r\n"), 4);
    const QString prefixoPDF = "2026112" + QString("02000125") + matricula + "12122026103000";
    const QStringList nomes{prefixoPDF + "laudo-a.pdf", prefixoPDF + "laudo-b.pdf"};
    EXPECT_EQ(NomesNoZip(enviados[1].reconstruido), nomes);
    EXPECT_EQ(ConteudoNoZip(enviados[1].reconstruido, nomes[1]), QByteArray(5000, 'b'));
    for (const QString& n : nomes)
        EXPECT_TRUE(natural.contains(n.toLatin1())) << n.toStdString();

    // Counter stored, backup copy made, outgoing folder empty.
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
    EXPECT_EQ(LeArquivo(DirBackup + "SMH00125-12_12_26-001.035"), arquivo);
    EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // What reached the insurer is not sent twice by a second press: "Transmitir" waits for the
    // next file chosen.
    EXPECT_FALSE(f.cmdTransmitir->isEnabled());
}

} // namespace
