/*
 * Tests the error window frmErro: the value TrataErro returns for each way the window is left, the
 * fields and red captions each set of values fills, the sheet its print button writes to a PDF,
 * and whether its longest texts show whole. Most tests fill the window with preenche and press its
 * buttons directly; the first drives it through TrataErro and the program's own dialogs, answering
 * the window from a hook. Each test ends with the globals reset before the environment's own
 * teardown.
 */
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/relatorios/tests/Pdf.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/frmErro.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zub;

namespace {
class FrmErro : public teste::AmbienteTeste {
protected:
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Reads a field as a one-line box when one has that name, otherwise as a plain text box.
    static QString texto(frmErro& f, const char* nome) {
        if (auto* l = f.findChild<QLineEdit*>(nome))
            return l->text();
        return f.findChild<QPlainTextEdit*>(nome)->toPlainText();
    }
    static QColor cor(frmErro& f, const char* rotulo) {
        return f.findChild<QLabel*>(rotulo)->palette().color(QPalette::WindowText);
    }
    // Runs TrataErro with the program's real dialogs, pressing `botao` once the window is up.
    static int trataComBotao(const char* botao) {
        // The hook, kept in a local for the whole call, checks that the modal shown is the frmErro
        // instance, then either closes it or clicks the named button.
        auto modal = teste::NaProximaModal([botao](QDialog* d) {
            frmErro& f = frmErro::instancia();
            EXPECT_EQ(d, &f);
            if (QString(botao) == "fechar")
                f.close();
            else
                teste::Filho<QPushButton>(f, botao)->click();
        });
        return TrataErro("cmdOK_Click", Erro(3022, "chave duplicada"));
    }
};
} // namespace

// One instance serves every call: a Repetir after a Cancelar still returns 4, so no result carries
// over, and closing the window counts the same as Cancelar.
TEST_F(FrmErro, RepetirDaQuatroCancelarEFecharDaoDois) {
    defineDialogos(std::make_shared<DialogosPrograma>());
    EXPECT_EQ(trataComBotao("cmdRepetir"), 4);
    EXPECT_FALSE(frmErro::instancia().isVisible()) << "escondida, não descarregada";
    EXPECT_EQ(trataComBotao("cmdCancelar"), 2);
    EXPECT_EQ(trataComBotao("cmdRepetir"), 4);
    EXPECT_EQ(trataComBotao("fechar"), 2);
}

TEST_F(FrmErro, CaixasERotulosVermelhos) {
    frmErro f;
    struct Caso {
        QString linha, campo;
        bool linhaVermelha, campoVermelho;
    };
    // The file line's caption turns red whenever a line is given; the field's caption turns red
    // only when text comes before the bare " (coluna, tamanho)". So the third case gives a red
    // line caption and a black field caption.
    const Caso casos[] = {
        {"", " (coluna, tamanho)", false, false},
        {"2512345", "Matricula 3,13 (coluna, tamanho)", true, true},
        {"2512345", " (coluna, tamanho)", true, false},
    };
    for (const auto& c : casos) {
        // The seven values, in order: form, routine, code, description, SQL, file line and file
        // field.
        f.preenche({"frmPasta", "Critica", "13", "Tipo incompatível", "SELECT 1", c.linha, c.campo});
        f.show();
        EXPECT_FALSE(f.bRepetir);
        EXPECT_EQ(texto(f, "txtForm"), "frmPasta");
        EXPECT_EQ(texto(f, "txtRotina"), "Critica");
        EXPECT_EQ(texto(f, "txtCodigo"), "13");
        EXPECT_EQ(texto(f, "txtDescricao"), "Tipo incompatível");
        EXPECT_EQ(texto(f, "txtSql"), "SELECT 1");
        EXPECT_EQ(texto(f, "txtArquivoLinha"), c.linha);
        EXPECT_EQ(texto(f, "txtArquivoCampo"), c.campo);
        EXPECT_EQ(cor(f, "Label10"), c.linhaVermelha ? QColor(255, 0, 0) : QColor(0, 0, 0));
        EXPECT_EQ(cor(f, "Label11"), c.campoVermelho ? QColor(255, 0, 0) : QColor(0, 0, 0));
        EXPECT_TRUE(f.findChild<QLineEdit*>("txtForm")->isReadOnly());
        f.hide();
    }
    EXPECT_EQ(f.windowTitle(), "Módulo de Segurança");
    EXPECT_TRUE(f.findChild<QPushButton*>("cmdRepetir")->isDefault());
}

TEST_F(FrmErro, ImprimirGeraAFolhaEFicaAberta) {
    // The support phone kept in the settings comes out on the sheet's last line.
    AbreConfiguracoes()->setValue("Suporte/Telefone", "0800 555 0123");
    const QString pdf = caminho("erro.pdf");
    dialogos().respondeImpressora(true, pdf);
    frmErro f;
    // 120 letters plus a tail, so the sheet must split them into pieces of sixty: the a's, the
    // b's, then the tail.
    const QString descricao = QString(60, 'a') + QString(60, 'b') + "termina a descrição";
    f.preenche({"frmMDI", "MontaPastaConsulta", "3078", descricao, "SELECT Lote FROM NotaDes", "2512345",
                "Matricula 3,13 (coluna, tamanho)"});
    f.show();
    f.findChild<QPushButton*>("cmdImprimir")->click();
    // Printing leaves the window up, and exactly one printer dialog was asked for.
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Impressora);

    // The sheet read back, line by line, in its order: every value of the window with its
    // caption, the long description in pieces of sixty, the date and the support line.
    const QStringList linhas = teste::TextoPdf(pdf).split('\n', Qt::SkipEmptyParts);
    const QStringList esperadas = {
        "Módulo de Segurança",
        "Sistema: ZUB",
        "Data: 12/12/2026",
        "Nome do Form: frmMDI",
        "Nome da Rotina: MontaPastaConsulta",
        "Código do Erro: 3078",
        "Descrição:",
        QString(60, 'a') + "_",
        QString(60, 'b') + "_",
        "termina a descrição_",
        "_",
        "SQL:",
        "SELECT Lote FROM NotaDes_",
        "_",
        "Linha arquivo:",
        "2512345_",
        "_",
        "Campo arquivo:",
        "Matricula 3,13 (coluna, tamanho)_",
        "_",
        "CALDREV",
        "Atendimento ao Sistema ZubWin: 0800 555 0123",
    };
    // Compared as one text, so a failure shows the whole sheet beside the expected one.
    EXPECT_EQ(linhas.join('\n').toStdString(), esperadas.join('\n').toStdString());
}

TEST_F(FrmErro, TextosInteirosComOsValoresMaisLongos) {
    frmErro f;
    f.preenche(
        {"frmLaudosOnlineTransmitir", "MontaPastaAtendimentoComplementar", "3078",
         "Não foi possível localizar a tabela 'NotaDes'. Verifique se ela existe e se o nome está correto.",
         "SELECT DISTINCT Nd.Lote, Nd.Ano, Nd.Mes, Nd.Numero, Nd.Transmitido FROM NotaDes AS Nd WHERE "
         "Nd.TR = 35 AND Nd.Tmp = 0",
         "2512345678901234567890", "CgcCpf 4,14 (coluna, tamanho)"});
    f.show();
    // Lets pending layout settle before sizes are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(teste::TextosCortados(&f), "");
    // The window may grow for long values but never drops below 368 by 452.
    EXPECT_GE(f.width(), 368) << "nunca menor que a janela de sempre";
    EXPECT_GE(f.height(), 452);
    teste::FotografaSePedido(&f, "frmErro");
}

TEST_F(FrmErro, ImpressoraCanceladaNaoImprime) {
    // The printer dialog answers no: the window stays open and nothing asks to repeat.
    dialogos().respondeImpressora(false);
    frmErro f;
    f.show();
    f.findChild<QPushButton*>("cmdImprimir")->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.bRepetir);
}
