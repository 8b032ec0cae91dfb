// The validation window driven headless: an empty folder, a file of no known kind, a ".TXT"
// file validated as complementary care with the question and its report, the window staying
// open for the next file, and a run that fails asking nothing (no earlier clean message).
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/notefiles/forms/frmCriticaArquivo.h"
#include "program/notefiles/forms/tests/EsperaRelatorio.h"
#include "program/notefiles/tests/ApoioNotas.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zub;
using namespace zub::teste;

namespace {

class CriticaArquivoJanelaTeste : public AmbienteNotas {
protected:
    void SetUp() override {
        AmbienteNotas::SetUp();
        RegistraLayoutsArquivos();
        progresso().descarrega();
        // The jobs the progress window hands a chosen file to.
        progresso().defineFormsGeracao([this](FormGeracao f) -> TrabalhoProgresso* {
            switch (f) {
            case FormGeracao::AtendimentoComplementar:
                return &complementar;
            case FormGeracao::ProntoAtendimento:
                return &pronto;
            default:
                return nullptr;
            }
        });
    }
    void TearDown() override {
        progresso().defineFormsGeracao({});
        progresso().frmChamador = nullptr;
        AmbienteNotas::TearDown();
    }
    void seleciona(frmCriticaArquivo& f, const QString& nome) {
        const auto achados = f.File1->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << nome.toStdString();
        f.File1->setCurrentItem(achados.first());
    }
};

TEST_F(CriticaArquivoJanelaTeste, PastaSemArquivos) {
    frmCriticaArquivo f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Crítica de Arquivo"));
    EXPECT_EQ(f.lblArquivosEm->text(),
              QStringLiteral("Arquivos SMH em ") + QDir::toNativeSeparators(pastaSMH));
    f.cmdOK->click();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{QStringLiteral("Não existem arquivos SMH na pasta selecionada.")});
    EXPECT_TRUE(f.isVisible());
}

TEST_F(CriticaArquivoJanelaTeste, ValidaArquivosEscolhidos) {
    grava(pastaSMH + QStringLiteral("SMH00125.TXT"), Arq({Cab(), Des35{}(), Lan35{}()}));
    grava(pastaSMH + QStringLiteral("SMH00125.ZIP"), "PK");
    // An empty file: its critique fails at the first read, before it writes any message.
    grava(pastaSMH + QStringLiteral("SMH00125.055"), QByteArray());
    frmCriticaArquivo f;
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.File1->count(), 3);
    EXPECT_EQ(f.File1->currentRow(), 0);

    // A file of no known kind.
    seleciona(f, QStringLiteral("SMH00125.ZIP"));
    f.cmdOK->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, QStringLiteral("Este arquivo não está em formato adequado."));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Arquivos Externos"));
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    dialogos().limpa();

    // ".TXT": the complementary-care critique, its marker, the question and the report.
    seleciona(f, QStringLiteral("SMH00125.TXT"));
    EsperaRelatorio espera;
    dialogos().responde(Resposta::Sim);
    f.cmdOK->click();
    espera.termina();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Crítica de Arquivo"));
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              QStringLiteral("O arquivo ") + pastaSMH +
                  QStringLiteral("SMH00125.TXT não apresenta inconsistências.\r\n") + ConselhoCritica +
                  QStringLiteral("\r\n") + PerguntaCritica);
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::SimNao);
    EXPECT_EQ(espera.legenda, QStringLiteral("Resumo de Arquivo de Atendimento Complementar"));
    EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.035")));
    EXPECT_EQ(bdPrestador.escalar("SELECT Arquivo FROM Ocorrencia").toString(),
              QStringLiteral("SMH00125.TXT"));
    EXPECT_FALSE(progresso().bSomenteCritica);
    EXPECT_TRUE(f.isVisible());
    dialogos().limpa();

    // The next file fails in its critique before it says anything: the error window, and no
    // question at all (the clean message of the file before is not asked again).
    seleciona(f, QStringLiteral("SMH00125.055"));
    dialogos().respondeErro(false);
    f.cmdOK->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Erro);
    EXPECT_TRUE(f.isVisible());
}

} // namespace
