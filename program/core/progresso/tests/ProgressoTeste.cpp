// The progress window's protocol without a window: the works a window hands over and the job
// each reaches, the bar, the members that outlive an opening, cancelling and failing workers.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/progresso/Progresso.h"
#include "testsupport/AmbienteTeste.h"

#include <map>

using namespace zub;

namespace {

// A form that records what the protocol asks of it.
struct FormFalso : TrabalhoProgresso {
    // `nome` is what `nomeForm` returns, and it prefixes this form's calls in the fixture's
    // `chamadas` listing.
    explicit FormFalso(QString n) : nome(std::move(n)) {}
    QString nome;
    // Each call in order, as text such as "NomArq=SMH12345.055" or "Critica(/smh/SMH12345.025)".
    QStringList chamadas;
    // What `Seleciona` returns; false stands for a generation that did not complete its file.
    bool gera = true;
    // The path this window validates when it is "frmSelecionaArquivo".
    QString escolhido;
    // Optional hook that may rewrite the path `Critica` receives by reference.
    std::function<void(QString&)> aoCriticar;
    // What the critique returns.
    ResultadoCritica resultado;

    QString nomeForm() const override { return nome; }
    // Virtual so that `FormQueFalha` can record the call and then throw.
    virtual void LeDados() { chamadas << "LeDados"; }
    void ImportaDados() { chamadas << "ImportaDados"; }
    bool Seleciona(const QString&) override {
        chamadas << "Seleciona";
        return gera;
    }
    ResultadoCritica Critica(QString& caminho) override {
        chamadas << "Critica(" + caminho + ")";
        if (aoCriticar)
            aoCriticar(caminho);
        return resultado;
    }
    void defineNomArq(const QString& n) override { chamadas << "NomArq=" + n; }
    void defineTipo(int t) override { chamadas << "iTipo=" + QString::number(t); }
};

// Holds one `FormFalso` per generation form, named by `NomeFormGeracao`, so the recorded prefixes
// match the names the protocol chooses.
class ProtocoloProgresso : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        for (auto f : {FormGeracao::Consulta, FormGeracao::ProntoAtendimento,
                       FormGeracao::AtendimentoComplementar, FormGeracao::Conta})
            geracao.emplace(f, std::make_unique<FormFalso>(NomeFormGeracao(f)));
        // Assigning a fresh `Progresso` clears flags, view, provider and handed work left in the
        // singleton by other tests; the provider registered next serves the fixture's forms.
        progresso() = Progresso{};
        progresso().defineFormsGeracao([this](FormGeracao f) { return geracao.at(f).get(); });
    }
    void TearDown() override {
        // Resets again, so the singleton keeps no provider capturing this fixture, no view, and no
        // `frmChamador` pointing at a test's local forms.
        progresso() = Progresso{};
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Every call the protocol made, form by form, in order.
    QStringList chamadas(const FormFalso& chamador) const {
        // The caller's calls come first, then each generation form's calls in map order, which is
        // the enum's order.
        QStringList l;
        for (const QString& c : chamador.chamadas)
            l << chamador.nome + ":" + c;
        for (const auto& [f, form] : geracao) {
            for (const QString& c : form->chamadas)
                l << form->nome + ":" + c;
        }
        return l;
    }
    std::map<FormGeracao, std::unique_ptr<FormFalso>> geracao;
};

// The work each window hands over, as the window builds it.
void EntregaTrabalhoDe(Progresso& p, FormFalso& janela) {
    // Chooses the work by the window's name, as each window would hand it over. Any name not
    // listed is treated as a generation form. The lambdas capture `p` and `janela` by reference,
    // so both must outlive `Ativa`. The report windows wrap their own step in `passo`, so their
    // errors reach the error window.
    if (janela.nome == "frmRelatorioResumo")
        p.entrega([&] { p.passo([&] { janela.LeDados(); }); });
    else if (janela.nome == "frmRelatorioExterno")
        p.entrega([&] { p.passo([&] { janela.ImportaDados(); }); });
    else if (janela.nome == "frmLaudosOnlineTransmitir")
        p.entrega([&] { p.validaParaTransmissao(sTipoArquivoTransmissao, caminhoArquivoSMH); });
    else if (janela.nome == "frmSelecionaArquivo")
        p.entrega([&] { p.validaEscolhido(janela.escolhido); });
    else if (janela.nome == "frmCriticaArquivo")
        p.entrega([&] { p.validaPorExtensao(caminhoArquivoSMH); });
    else
        p.entrega([&] { p.geraEValida(janela, caminhoArquivoSMH); });
}

// Each case gives the caller, the global path, the transmission kind, the selected file, the calls
// expected in order, and the `frmChamador` expected afterwards.
TEST_F(ProtocoloProgresso, CadaJanelaChegaAoSeuTrabalho) {
    struct Caso {
        QString chamador;
        QString caminho, tipoTransmissao, escolhido;
        QStringList esperado;
        QString chamadorFinal;
    };
    const Caso casos[] = {
        {"frmRelatorioResumo",
         "/smh/SMH12345.055",
         "",
         "",
         {"frmRelatorioResumo:LeDados"},
         "frmRelatorioResumo"},
        // The import runs, and no critique.
        {"frmRelatorioExterno",
         "/smh/SMH12345.075",
         "",
         "",
         {"frmRelatorioExterno:ImportaDados"},
         "frmRelatorioExterno"},
        {"frmLaudosOnlineTransmitir",
         "/dados/smh/smh12345.075",
         "075",
         "",
         {"frmGeraDiscoConta:iTipo=0", "frmGeraDiscoConta:NomArq=SMH12345.075",
          "frmGeraDiscoConta:Critica(/dados/smh/smh12345.075)"},
         "frmGeraDiscoConta"},
        {"frmLaudosOnlineTransmitir",
         "/d/SMH12345.085",
         "085",
         "",
         {"frmGeraDiscoConta:iTipo=1", "frmGeraDiscoConta:NomArq=SMH12345.085",
          "frmGeraDiscoConta:Critica(/d/SMH12345.085)"},
         "frmGeraDiscoConta"},
        {"frmLaudosOnlineTransmitir",
         "/d/SMH12345.035",
         "035",
         "",
         {"frmGeraDiscoAtendimentoComplementar:NomArq=SMH12345.035",
          "frmGeraDiscoAtendimentoComplementar:Critica(/d/SMH12345.035)"},
         "frmGeraDiscoAtendimentoComplementar"},
        {"frmLaudosOnlineTransmitir",
         "/d/SMH12345.055",
         "055",
         "",
         {"frmGeraDiscoProntoAtendimento:NomArq=SMH12345.055",
          "frmGeraDiscoProntoAtendimento:Critica(/d/SMH12345.055)"},
         "frmGeraDiscoProntoAtendimento"},
        // The PDF selection validates the file of its own dialog, not the global path.
        {"frmSelecionaArquivo",
         "/smh/SMH99999.055",
         "",
         "/escolha/smh00042.txt",
         {"frmGeraDiscoAtendimentoComplementar:NomArq=SMH00042.TXT",
          "frmGeraDiscoAtendimentoComplementar:Critica(/escolha/smh00042.txt)"},
         "frmGeraDiscoAtendimentoComplementar"},
        {"frmCriticaArquivo",
         "/smh/SMH12345.025",
         "",
         "",
         {"frmGeraDiscoConsulta:NomArq=SMH12345.025", "frmGeraDiscoConsulta:Critica(/smh/SMH12345.025)"},
         "frmGeraDiscoConsulta"},
        // A lower-case "txt" reads as ".TXT": complementary care, no iTipo.
        {"frmCriticaArquivo",
         "/outra/pasta/smh12345.txt",
         "",
         "",
         {"frmGeraDiscoAtendimentoComplementar:NomArq=SMH12345.TXT",
          "frmGeraDiscoAtendimentoComplementar:Critica(/outra/pasta/smh12345.txt)"},
         "frmGeraDiscoAtendimentoComplementar"},
        {"frmCriticaArquivo",
         "/smh/SMH12345.055",
         "",
         "",
         {"frmGeraDiscoProntoAtendimento:NomArq=SMH12345.055",
          "frmGeraDiscoProntoAtendimento:Critica(/smh/SMH12345.055)"},
         "frmGeraDiscoProntoAtendimento"},
        {"frmCriticaArquivo",
         "/smh/SMH12345.085",
         "",
         "",
         {"frmGeraDiscoConta:iTipo=1", "frmGeraDiscoConta:NomArq=SMH12345.085",
          "frmGeraDiscoConta:Critica(/smh/SMH12345.085)"},
         "frmGeraDiscoConta"},
        {"frmGeraDiscoConsulta",
         "/smh/SMH12345.025",
         "",
         "",
         {"frmGeraDiscoConsulta:Seleciona", "frmGeraDiscoConsulta:Critica(/smh/SMH12345.025)"},
         "frmGeraDiscoConsulta"},
    };
    // The same singleton serves every case; each `Ativa` closes the window, so the next `carrega`
    // re-arms the first activation.
    for (const auto& c : casos) {
        SCOPED_TRACE((c.chamador + " " + c.caminho).toStdString());
        for (auto& [f, form] : geracao)
            form->chamadas.clear();
        // The caller of a generation run is the generation form itself.
        FormFalso proprio(c.chamador);
        FormFalso* chamador = &proprio;
        for (auto& [f, form] : geracao) {
            if (form->nome == c.chamador)
                chamador = form.get();
        }
        chamador->escolhido = c.escolhido;
        // These are the globals the handed-over works read at run time, not at `entrega`.
        caminhoArquivoSMH = c.caminho;
        sTipoArquivoTransmissao = c.tipoTransmissao;

        Progresso& p = progresso();
        p.carrega();
        p.frmChamador = chamador;
        EntregaTrabalhoDe(p, *chamador);
        // Runs the handed work and closes the window.
        p.Ativa();

        // Passing `proprio` rather than `chamador` keeps a generation caller's calls from being
        // listed twice.
        EXPECT_EQ(chamadas(proprio), c.esperado);
        // Validations replace the caller with the job they ran. Report works and generations leave
        // it as it was.
        EXPECT_EQ(p.frmChamador->nomeForm(), c.chamadorFinal);
        EXPECT_FALSE(p.carregado()) << "a janela fecha quando o trabalho volta";
        EXPECT_FALSE(p.bCancel);
        // No `aoCriticar` hook is set here, so `Critica` leaves the global path as it was.
        EXPECT_EQ(caminhoArquivoSMH, c.caminho);
    }
    // No case shows a message box or the error window.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// With `gera` false, `Seleciona` runs and `Critica` does not, and the window still closes.
TEST_F(ProtocoloProgresso, SelecionaQueRecusaNaoCritica) {
    FormFalso& gerador = *geracao.at(FormGeracao::ProntoAtendimento);
    gerador.gera = false;
    progresso().carrega();
    progresso().bSomenteCritica = false;
    progresso().frmChamador = &gerador;
    EntregaTrabalhoDe(progresso(), gerador);
    progresso().Ativa();
    EXPECT_EQ(gerador.chamadas, QStringList{"Seleciona"});
    EXPECT_FALSE(progresso().carregado());
}

// ".DOC" has no entry in `FormsPorExtensao`. The notice is shown with an empty title, no
// generation form is reached, and `bCancel` is set.
TEST_F(ProtocoloProgresso, ExtensaoDesconhecidaAvisaENaoRodaTrabalho) {
    FormFalso critica("frmCriticaArquivo");
    caminhoArquivoSMH = "/smh/Relatorio.doc";
    progresso().carrega();
    progresso().bSomenteCritica = true;
    progresso().frmChamador = &critica;
    EntregaTrabalhoDe(progresso(), critica);
    progresso().Ativa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Arquivo Inválido");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "");
    for (const auto& [f, form] : geracao)
        EXPECT_TRUE(form->chamadas.isEmpty());
    EXPECT_TRUE(progresso().bCancel) << "o chamador não toma o resultado anterior por este";
    EXPECT_FALSE(progresso().carregado());
}

// Work handed to the window runs, whoever the caller; closing the window drops work that did
// not run, and an opening without work does nothing.
TEST_F(ProtocoloProgresso, TrabalhoEntregueRodaNoLugarDoChamador) {
    FormFalso resumo("frmRelatorioResumo");
    QStringList feito;
    progresso().carrega();
    progresso().frmChamador = &resumo;
    // Work handed over runs in place of the caller's own work; the caller records nothing.
    progresso().entrega([&] { feito << "entregue"; });
    progresso().Ativa();
    EXPECT_EQ(feito, QStringList{"entregue"});
    EXPECT_TRUE(resumo.chamadas.isEmpty());
    EXPECT_FALSE(progresso().carregado());

    progresso().carrega();
    // Work handed over and then dropped by `descarrega`; the later opening has no work, runs
    // nothing, and still closes.
    progresso().entrega([&] { feito << "descartado"; });
    progresso().descarrega();
    progresso().carrega();
    progresso().frmChamador = &resumo;
    progresso().Ativa();
    EXPECT_EQ(feito, QStringList{"entregue"});
    EXPECT_TRUE(resumo.chamadas.isEmpty());
    EXPECT_FALSE(progresso().carregado());
}

// The handed-out validation by extension returns the job's result to the window that asked,
// and publishes nothing; a generation that writes nothing validates nothing.
TEST_F(ProtocoloProgresso, TrabalhosEntreguesDevolvemSeuResultado) {
    FormFalso& pronto = *geracao.at(FormGeracao::ProntoAtendimento);
    // A non-empty result, so the test can check that it travels back through the captured `r`.
    pronto.resultado.modo = 2;
    pronto.resultado.mensagem = "do trabalho";
    QString caminho = "/smh/smh12345.055";
    ResultadoCritica r;
    Progresso& p = progresso();
    p.carrega();
    p.entrega([&] { r = p.validaPorExtensao(caminho); });
    p.Ativa();
    EXPECT_EQ(r.modo, 2);
    EXPECT_EQ(r.mensagem, "do trabalho");
    EXPECT_EQ(pronto.chamadas, (QStringList{"NomArq=SMH12345.055", "Critica(/smh/smh12345.055)"}));
    EXPECT_EQ(p.frmChamador, &pronto);
    EXPECT_FALSE(p.bCancel);

    // An unknown extension: the notice, no job, cancelled, an empty result.
    caminho = "/smh/Relatorio.doc";
    // `r` is preset to the non-empty result, so a `modo` of 0 proves the unknown extension
    // returned an empty result.
    r = pronto.resultado;
    p.carrega();
    p.entrega([&] { r = p.validaPorExtensao(caminho); });
    p.Ativa();
    EXPECT_EQ(r.modo, 0);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_TRUE(p.bCancel);
    // Still exactly one dialog: the first run showed none, and the list was not cleared.
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Arquivo Inválido");

    pronto.chamadas.clear();
    pronto.gera = false;
    p.carrega();
    // A generation handed over directly; with `gera` false, only `Seleciona` is recorded.
    p.entrega([&] { p.geraEValida(pronto, caminhoArquivoSMH); });
    p.Ativa();
    EXPECT_EQ(pronto.chamadas, QStringList{"Seleciona"});
}

// The transmission's and the chosen file's validations as handed-out works: the job of the
// kind, its file name, the path, and the job's result back.
TEST_F(ProtocoloProgresso, ValidacoesEntreguesDaTransmissaoEDaEscolha) {
    // Each form's result carries its own name, so `r.mensagem` identifies which job ran.
    for (auto& [f, form] : geracao)
        form->resultado.mensagem = form->nome;
    Progresso& p = progresso();
    struct Caso {
        std::function<ResultadoCritica()> valida;
        FormGeracao job;
        QStringList chamadas;
    };
    QString caminho = "/smh/smh12345.085";
    const Caso casos[] = {
        {[&] { return p.validaParaTransmissao("085", caminho); },
         FormGeracao::Conta,
         {"iTipo=1", "NomArq=SMH12345.085", "Critica(/smh/smh12345.085)"}},
        {[&] { return p.validaEscolhido("/escolha/smh00042.035"); },
         FormGeracao::AtendimentoComplementar,
         {"NomArq=SMH00042.035", "Critica(/escolha/smh00042.035)"}},
    };
    for (const Caso& c : casos) {
        for (auto& [f, form] : geracao)
            form->chamadas.clear();
        ResultadoCritica r;
        p.carrega();
        p.entrega([&] { r = c.valida(); });
        p.Ativa();
        EXPECT_EQ(geracao.at(c.job)->chamadas, c.chamadas);
        EXPECT_EQ(r.mensagem, NomeFormGeracao(c.job));
        EXPECT_FALSE(p.bCancel);
    }

    // A kind no job serves: error 52 in the error window; giving up cancels, with no result.
    dialogos().respondeErro(false);
    ResultadoCritica r;
    p.carrega();
    // "095" has no entry in `FormsPorTransmissao`.
    p.entrega([&] { r = p.validaParaTransmissao("095", caminho); });
    p.Ativa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, QString::number(erros::NomeArquivoInvalido));
    EXPECT_TRUE(p.bCancel);
    EXPECT_TRUE(r.mensagem.isEmpty());
}

TEST_F(ProtocoloProgresso, CriticaRecebeOCaminhoGlobalPorReferencia) {
    FormFalso& conta = *geracao.at(FormGeracao::Conta);
    // The hook stands for a critique that moves the file.
    conta.aoCriticar = [](QString& c) { c = "/outro/SMH12345.075"; };
    FormFalso critica("frmCriticaArquivo");
    caminhoArquivoSMH = "/smh/SMH12345.075";
    progresso().carrega();
    progresso().bSomenteCritica = true;
    progresso().frmChamador = &critica;
    EntregaTrabalhoDe(progresso(), critica);
    progresso().Ativa();
    // The global is passed by reference from `EntregaTrabalhoDe` through `validaPorExtensao` and
    // `validaCom` to `Critica`, so the rewrite reaches it.
    EXPECT_EQ(caminhoArquivoSMH, "/outro/SMH12345.075");
}

TEST_F(ProtocoloProgresso, AtualizaNuncaPassaDoMaximo) {
    struct Caso {
        double valor, maximo;
        qint32 passo;
        double esperado;
    };
    // 90+10 reaches the maximum exactly (100); 90+15=105 is clamped to 100; 90+5 gives 95; 0+80
    // gives 80; 4990+80=5070 is clamped to 5000.
    for (const Caso& c : {Caso{90, 100, 10, 100}, Caso{90, 100, 15, 100}, Caso{90, 100, 5, 95},
                          Caso{0, 5000, 80, 80}, Caso{4990, 5000, 80, 5000}}) {
        Progresso& p = progresso();
        p.carrega();
        // The maximum must be set before the value, because `defineValor` throws for 4990 while
        // the maximum is still 100.
        p.defineMaximo(c.maximo);
        p.defineValor(c.valor);
        // No view is attached, so `Atualiza` only moves the value.
        p.Atualiza(c.passo);
        EXPECT_EQ(p.valor(), c.esperado) << c.valor << " + " << c.passo;
        p.descarrega();
    }
}

TEST_F(ProtocoloProgresso, AbrirZeraCancelMasNaoSomenteCritica) {
    Progresso& p = progresso();
    p.carrega();
    EXPECT_EQ(p.caption(), "Gerando Arquivo...");
    p.defineCaption("Importando Arquivo");
    // Cancelling twice is the same as cancelling once.
    p.cancela();
    p.cancela();
    EXPECT_TRUE(p.bCancel);
    p.bSomenteCritica = true;
    // Closing keeps both flags, so the caller can read them afterwards.
    p.descarrega();
    EXPECT_TRUE(p.bCancel) << "o chamador lê bCancel depois de a janela fechar";
    EXPECT_TRUE(p.bSomenteCritica);
    // Setting the caption opens the window again, with fresh flags.
    p.defineCaption("Lendo Arquivo Externo");
    EXPECT_TRUE(p.carregado());
    EXPECT_FALSE(p.bCancel);
    EXPECT_TRUE(p.bSomenteCritica);
    EXPECT_EQ(p.caption(), "Lendo Arquivo Externo");
    // The reopening reset the bar to 0..100.
    EXPECT_EQ(p.valor(), 0);
    EXPECT_EQ(p.maximo(), 100);
}

TEST_F(ProtocoloProgresso, SoAPrimeiraAtivacaoTrabalha) {
    FormFalso resumo("frmRelatorioResumo");
    Progresso& p = progresso();
    p.carrega();
    p.frmChamador = &resumo;
    EntregaTrabalhoDe(p, resumo);
    // The second `Ativa` finds the window closed and the first activation spent, so it runs
    // nothing.
    p.Ativa();
    p.Ativa();
    EXPECT_EQ(resumo.chamadas, QStringList{"LeDados"});
}

// A view that presses "Cancelar" while the worker lets events run after its third record.
struct VistaQueCancela : VistaProgresso {
    int eventos = 0;
    int fechou = 0;
    void mostraCaption(const QString&) override {}
    void mostraBarra(double, double, double) override {}
    void redesenha() override {}
    void esconde() override {}
    void fecha() override { ++fechou; }
    // Counts each chance the worker gives to window events, and presses "Cancelar" on the third.
    void processaEventos() override {
        if (++eventos == 3)
            progresso().cancela();
    }
};

TEST_F(ProtocoloProgresso, CancelarParaOTrabalhoEntreRegistros) {
    VistaQueCancela vista;
    FormFalso& gerador = *geracao.at(FormGeracao::Consulta);
    int gravados = 0;
    // Counts a record before each `Atualiza` and checks `bCancel` right after, so a cancel on the
    // third event stops it at three records. Returning false means `Critica` is not run.
    struct Gerador : FormFalso {
        using FormFalso::FormFalso;
        int* gravados = nullptr;
        bool Seleciona(const QString&) override {
            progresso().defineMaximo(100);
            for (int i = 0; i < 100; ++i) {
                ++*gravados;
                progresso().Atualiza(1);
                if (progresso().bCancel)
                    return false;
            }
            return true;
        }
    } g(gerador.nome);
    g.gravados = &gravados;
    Progresso& p = progresso();
    p.carrega();
    // With a view attached, `Atualiza` goes through `atualizaVisivel` and so calls
    // `processaEventos` once per record.
    p.defineVista(&vista);
    p.bSomenteCritica = false;
    p.frmChamador = &g;
    EntregaTrabalhoDe(p, g);
    p.Ativa();
    // Detached before `vista` leaves scope, since the singleton would otherwise keep the pointer.
    p.defineVista(nullptr);
    EXPECT_EQ(gravados, 3);
    EXPECT_TRUE(p.bCancel);
    // `fecha` ran once, from the `descarrega` at the end of `Ativa`.
    EXPECT_EQ(vista.fechou, 1);
    EXPECT_FALSE(p.carregado());
}

struct FormQueFalha : FormFalso {
    using FormFalso::FormFalso;
    int falhas = 0;
    void LeDados() override {
        FormFalso::LeDados();
        // With `falhas` at 1, the first call throws and the second passes (0 > 0 is false).
        if (falhas-- > 0)
            throw Erro(53, "Arquivo não encontrado");
    }
};

TEST_F(ProtocoloProgresso, ErroDoTrabalhoVaiParaAJanelaDeErro) {
    struct Caso {
        bool repetir;
        QStringList chamadas;
        bool cancelado;
    };
    // Giving up leaves one `LeDados` and cancels; "Repetir" runs `LeDados` again, which succeeds,
    // so nothing is cancelled.
    for (const Caso& c : {Caso{false, {"LeDados"}, true}, Caso{true, {"LeDados", "LeDados"}, false}}) {
        SCOPED_TRACE(c.repetir);
        dialogos().limpa();
        FormQueFalha resumo("frmRelatorioResumo");
        resumo.falhas = 1;
        dialogos().respondeErro(c.repetir);
        // The error window's report is expected to carry this last statement.
        ultimoSQL = "SELECT * FROM Prestador";
        Progresso& p = progresso();
        p.carrega();
        p.frmChamador = &resumo;
        EntregaTrabalhoDe(p, resumo);
        p.Ativa();
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        const auto& e = dialogos().exibidas()[0];
        EXPECT_EQ(e.tipo, teste::Exibicao::Erro);
        EXPECT_EQ(e.erro.rotina, "Form_Activate");
        EXPECT_EQ(e.erro.codigo, "53");
        EXPECT_EQ(e.erro.sql, "SELECT * FROM Prestador");
        EXPECT_EQ(resumo.chamadas, c.chamadas);
        EXPECT_EQ(p.bCancel, c.cancelado);
        EXPECT_FALSE(p.carregado());
    }
}

TEST_F(ProtocoloProgresso, FormOuTipoQueFaltamVaoParaAJanelaDeErro) {
    FormFalso transmitir("frmLaudosOnlineTransmitir");
    sTipoArquivoTransmissao = "025"; // never a kind of transmission
    dialogos().respondeErro(false);
    progresso().carrega();
    progresso().frmChamador = &transmitir;
    EntregaTrabalhoDe(progresso(), transmitir);
    progresso().Ativa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "52");
    EXPECT_TRUE(dialogos().exibidas()[0].erro.descricao.contains("025"));

    // A generation form the program did not register.
    dialogos().limpa();
    // An empty provider makes `formGeracao` throw `ObjetoNaoDefinido`, shown as 91; giving up
    // cancels.
    progresso().defineFormsGeracao({});
    FormFalso critica("frmCriticaArquivo");
    caminhoArquivoSMH = "/smh/SMH12345.025";
    dialogos().respondeErro(false);
    progresso().carrega();
    progresso().bSomenteCritica = true;
    progresso().frmChamador = &critica;
    EntregaTrabalhoDe(progresso(), critica);
    progresso().Ativa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "91");
    EXPECT_TRUE(progresso().bCancel);

    // A job without the operation the work needs.
    dialogos().limpa();
    // A job with only `nomeForm`. For ".025", `iTipo` is -1, so the first default reached is
    // `defineNomArq`, which throws 438 before `Critica` is tried.
    struct SemCritica : TrabalhoProgresso {
        QString nomeForm() const override { return "frmGeraDiscoConsulta"; }
    } semCritica;
    progresso().defineFormsGeracao([&](FormGeracao) { return &semCritica; });
    dialogos().respondeErro(false);
    progresso().carrega();
    progresso().frmChamador = &critica;
    EntregaTrabalhoDe(progresso(), critica);
    progresso().Ativa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "438");
}

} // namespace
