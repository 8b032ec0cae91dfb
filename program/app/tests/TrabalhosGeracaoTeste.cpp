// The program's generation jobs as the progress window reaches them: validating a file that no
// window wrote hands the critique to the job of the file's kind.
#include "program/app/TrabalhosGeracao.h"
#include "program/core/Globais.h"
#include "program/core/progresso/Progresso.h"
#include "testsupport/AmbienteTeste.h"

namespace zub::teste {
namespace {

// The window that asks for a validation of a chosen file.
class ChamadorFalso : public TrabalhoProgresso {
public:
    QString nomeForm() const override { return QStringLiteral("frmCriticaArquivo"); }
};

class TrabalhosGeracaoProg : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        InstalaTrabalhosGeracao();
    }
    void TearDown() override {
        DesinstalaTrabalhosGeracao();
        Progresso& p = progresso();
        p.descarrega();
        p.frmChamador = nullptr;
        p.bSomenteCritica = false;
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    ChamadorFalso m_chamador;
};

struct CasoKind {
    const char* arquivo;
    const char* job;
};

// The job that receives the work, by the file's extension (any case).
TEST_F(TrabalhosGeracaoProg, ValidacaoDeArquivoEscolhidoChegaAoTrabalhoDoSeuTipo) {
    const CasoKind casos[] = {
        {"SMH00001.025", "frmGeraDiscoConsulta"},
        {"smh00002.025", "frmGeraDiscoConsulta"},
        {"SMH00003.035", "frmGeraDiscoAtendimentoComplementar"},
        {"SMH00004.TXT", "frmGeraDiscoAtendimentoComplementar"},
        {"smh00005.txt", "frmGeraDiscoAtendimentoComplementar"},
        {"SMH00006.055", "frmGeraDiscoProntoAtendimento"},
        {"SMH00001.075", "frmGeraDiscoConta"},
        {"smh00001.085", "frmGeraDiscoConta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        Progresso& p = progresso();
        p.frmChamador = &m_chamador;
        p.bSomenteCritica = true;
        // The file does not exist: the job's critique fails into the error window, which the
        // script gives up on; only the hand-over is under test here.
        caminhoArquivoSMH = pasta() + QStringLiteral("/") + QLatin1String(c.arquivo);
        dialogos().respondeErro(false);
        p.carrega();
        p.entrega([&] { p.validaPorExtensao(caminhoArquivoSMH); });
        p.Ativa();
        ASSERT_NE(p.frmChamador, nullptr);
        EXPECT_EQ(p.frmChamador->nomeForm(), QLatin1String(c.job));
        dialogos().limpa();
    }
}

} // namespace
} // namespace zub::teste
