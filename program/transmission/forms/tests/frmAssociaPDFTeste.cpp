// The PDF association windows driven offscreen: the file-choice window's checks and its critique
// through a stand-in job, the association window opened over it, ticks in both trees associating
// an exam, "Gerar arquivo" rewriting the file, "Cancelar" asking, and a refused loading.
#include "plataforma/Arquivos.h"
#include "program/transmission/forms/frmAssociaPDF.h"
#include "program/transmission/forms/tests/ApoioJanelasTransmissao.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

// arquivo() writes a .035 file with a header, a note and three exams: two of ANA with no PDF and
// one of BIA naming b.pdf. It also writes the PDFs a.pdf (2000 bytes) and b.pdf (3000 bytes).
class JanelaAssociacao : public AmbienteJanelasTransmissao {
public:
    QString arquivo() {
        grava(pastaSMH + "SMH00123.035", Cabecalho() + Nota() + Exame("01", "12345", "ANA", "") +
                                             Exame("02", "12345", "ANA", "") +
                                             Exame("03", "777", "BIA", "b.pdf"));
        grava(caminhoPDF + "a.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "b.pdf", QByteArray(3000, 'b'));
        return pastaSMH + "SMH00123.035";
    }
};

// Each case clears the recorded dialogs, so exactly one exclamation message must follow each OK.
// The last case's title is plural.
TEST_F(JanelaAssociacao, ChecagensDoOK) {
    grava(pastaSMH + "vazio.035", {});
    grava(pastaSMH + "SMH00123.TXT", "x");
    const struct {
        QString texto;
        QString mensagem;
        QString titulo;
    } casos[] = {
        {"   ", "Informe o caminho e o nome de arquivo.", "Arquivo Externo"},
        {pastaSMH + "nao-ha.035", "O arquivo indicado não existe.", "Arquivo Externo"},
        {pastaSMH + "vazio.035", "O arquivo selecionado está vazio ou corrompido.", "Arquivo Externo"},
        {pastaSMH + "SMH00123.TXT", "Este arquivo não está em um formato adequado. A extensão deve ser .035",
         "Arquivos Externos"},
    };
    frmSelecionaArquivo f;
    EXPECT_EQ(f.windowTitle(), "Associação de Exames");
    for (const auto& c : casos) {
        dialogos().limpa();
        f.txtNomeArquivo->setText(c.texto);
        Clica(f, "cmdOK");
        ASSERT_EQ(dialogos().exibidas().size(), 1) << c.mensagem.toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].texto, c.mensagem);
        EXPECT_EQ(dialogos().exibidas()[0].titulo, c.titulo);
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    }
    // Every case fails before the job, so no request reaches it.
    EXPECT_TRUE(trabalho.pedidos.isEmpty());
}

// The chosen path comes back padded with spaces; the box must hold it trimmed. The one dialog
// recorded is the file chooser.
TEST_F(JanelaAssociacao, LocalizarPoeOCaminhoNaCaixa) {
    const QString a = arquivo();
    dialogos().respondeArquivo("  " + a + "  ");
    frmSelecionaArquivo f;
    Clica(f, "cmdBuscaArquivo");
    EXPECT_EQ(f.txtNomeArquivo->text(), a);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Caminho do Arquivo");
}

// The first modal arms the wait for the next one, the association window. Exam 3 already names
// b.pdf, so the counts start at 1/3 and 1/2.
TEST_F(JanelaAssociacao, CriticaAbreAAssociacaoQueGravaOArquivo) {
    const QString a = arquivo();
    frmSelecionaArquivo f;
    f.txtNomeArquivo->setText(a);
    QString legenda, exames, pdfs, linha1;
    std::optional<EsperaModal> associacao;
    auto progresso = NaProximaModal([&](QDialog*) {
        associacao.emplace(NaProximaModal([&](QDialog* d) {
            auto* j = qobject_cast<frmAssociaPDF*>(d);
            ASSERT_TRUE(j);
            legenda = j->windowTitle();
            exames = j->lblContaExames->text();
            pdfs = j->lblContaPDF->text();
            linha1 = j->itemExame(1)->text(0);
            // Tick the first exam with "same matrícula": both exams of ANA; then PDF a.pdf.
            j->chkMesmaMatricula->setChecked(true);
            j->itemExame(1)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(j->itemExame(2)->checkState(0), Qt::Checked);
            EXPECT_EQ(j->itemExame(3)->checkState(0), Qt::Unchecked);
            j->itemPDF(0)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(j->itemPDF(0)->checkState(0), Qt::Unchecked);
            EXPECT_EQ(j->itemExame(1)->text(0).left(3), "1. ");
            EXPECT_EQ(j->lblContaExames->text(), "Associados: 3/3");
            EXPECT_EQ(j->lblContaPDF->text(), "Associados: 2/2");
            roteiro().responde(Resposta::Sim);
            Clica(d, "Command7");
        }));
    });
    Clica(f, "cmdOK");
    // The inner waiter is destroyed only after the click's modal chain has returned.
    associacao.reset();
    EXPECT_EQ(trabalho.pedidos, (QStringList{"NomArq=SMH00123.035", "Critica=" + a}));
    EXPECT_EQ(legenda, "CLINICA EXEMPLO");
    EXPECT_EQ(exames, "Associados: 1/3");
    EXPECT_EQ(pdfs, "Associados: 1/2");
    EXPECT_EQ(linha1, "ANA - 0000000012345 Honorário:40301010 Dia:15 Ref:01");
    const QList<QByteArray> linhas = zub::LeArquivo(a).split('\n');
    using smh::Lancamento035::ArquivoPDF;
    EXPECT_EQ(CampoDe(linhas[2], ArquivoPDF), QByteArray("a.pdf").leftJustified(50, ' '));
    EXPECT_EQ(CampoDe(linhas[3], ArquivoPDF), QByteArray("a.pdf").leftJustified(50, ' '));
    EXPECT_EQ(CampoDe(linhas[4], ArquivoPDF), QByteArray("b.pdf").leftJustified(50, ' '));
    // The file-choice window stays open for another round.
    EXPECT_EQ(f.txtNomeArquivo->text(), a);
}

// Answering "no" keeps the window open; "yes" closes it. The file's bytes must stay unchanged
// either way.
TEST_F(JanelaAssociacao, CancelarPerguntaENaoGrava) {
    const QString a = arquivo();
    const QByteArray antes = zub::LeArquivo(a);
    frmAssociaPDF j(a);
    j.show();
    j.itemExame(1)->setCheckState(0, Qt::Checked);
    j.itemPDF(0)->setCheckState(0, Qt::Checked);
    dialogos().responde(Resposta::Nao);
    Clica(j, "Command8");
    EXPECT_TRUE(j.isVisible());
    dialogos().responde(Resposta::Sim);
    Clica(j, "Command8");
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(dialogos().exibidas().last().texto, "Deseja cancelar sem salvar as alterações?");
    EXPECT_EQ(zub::LeArquivo(a), antes);
}

// The exam names a PDF that does not exist. Answering "no" to the warning means Mostra does not
// open the window.
TEST_F(JanelaAssociacao, CarregamentoRecusadoNaoAbre) {
    grava(pastaSMH + "SMH00123.035", Cabecalho() + Nota() + Exame("01", "1", "ANA", "sumiu.pdf"));
    dialogos().responde(Resposta::Nao);
    frmAssociaPDF::Mostra(pastaSMH + "SMH00123.035", nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Atenção");
}

// The critique returns code 2, so the modal after the progress is the report, which is dismissed.
// Only the one error message follows.
TEST_F(JanelaAssociacao, CriticaComInconsistenciasMostraORelatorio) {
    const QString a = arquivo();
    trabalho.critica = [](QString& c) {
        return Resultado(2, "O arquivo " + c + " apresenta inconsistências. ");
    };
    frmSelecionaArquivo f;
    f.txtNomeArquivo->setText(a);
    std::optional<EsperaModal> relatorio;
    QString legenda;
    auto p = NaProximaModal([&](QDialog*) {
        relatorio.emplace(NaProximaModal([&](QDialog* r) {
            legenda = r->windowTitle();
            r->reject();
        }));
    });
    Clica(f, "cmdOK");
    relatorio.reset();
    EXPECT_EQ(legenda, "Crítica de Arquivo de Atendimento Complementar");
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Ocorreu erro na crítica do arquivo, verifique o relatório."});
}

} // namespace
