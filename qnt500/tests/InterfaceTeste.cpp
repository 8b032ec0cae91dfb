/*
 * Tests the library's progress and message layer. DefineProgresso installs one process-wide
 * callback that receives every window event with its value and text. The fixture records these
 * events in a Janela, so each test can compare the exact sequence its calls produce. The fixture
 * answers the open event with respostaAbre, letting a test refuse the window. Other tests replace
 * the sleep through DefinePausa, check the rounding of seconds and progress ranges, and capture
 * what the default window and message box write to standard error.
 */
#include "qnt500/Interface.h"
#include "qnt500/Relogio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace qnt500;

namespace {

struct Evento {
    int evento, valor;
    std::string texto;
    // Defaulted equality lets whole vectors of events be compared, and operator<< lets gtest print
    // them on failure.
    bool operator==(const Evento&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Evento& e) {
    return o << e.evento << "/" << e.valor << "/" << e.texto;
}

struct Janela {
    std::vector<Evento> eventos;
    int respostaAbre = 1;
};

// Stores a null text as empty. Only the open event gets respostaAbre; every other event gets 1.
int Registra(void* contexto, int evento, int valor, const char* texto) {
    auto* j = static_cast<Janela*>(contexto);
    j->eventos.push_back({evento, valor, texto ? texto : ""});
    return evento == QNT500_PROGRESSO_ABRE ? j->respostaAbre : 1;
}

class QntInterface : public ::testing::Test {
protected:
    void SetUp() override { DefineProgresso(Registra, &janela); }
    // Closes any window while the recorder is still installed, so its close event lands in this
    // fixture's janela. Only then is the callback removed, so later tests start with the default.
    void TearDown() override {
        FechaJanelaProgresso();
        DefineProgresso(nullptr, nullptr);
    }
    Janela janela;
};

} // namespace

TEST_F(QntInterface, JanelaDeProgressoDeUmaTransferencia) {
    ASSERT_EQ(AbreJanelaProgresso("Nubrixel enviando arquivo"), 1);
    // A 5,000,000-byte transfer gets the 50-step range. The five counts give only four position
    // events, so a position equal to the last one sent is not passed on.
    int maximo = MaximoProgresso(5'000'000);
    FaixaProgresso(maximo);
    for (std::int64_t feitos : {0, 50'000, 100'000, 400'000, 5'000'000})
        PosicaoProgresso(PosicaoProgressoPara(maximo, feitos, 5'000'000));
    EXPECT_EQ(ConsultaCancelamento(maximo, 50, "Enviando o arquivo..."), 1);
    FechaJanelaProgresso();
    // The second close emits nothing.
    FechaJanelaProgresso();

    std::vector<Evento> esperado = {{QNT500_PROGRESSO_ABRE, 0, "Nubrixel enviando arquivo"},
                                    {QNT500_PROGRESSO_FAIXA, 50, ""},
                                    {QNT500_PROGRESSO_POSICAO, 0, ""},
                                    {QNT500_PROGRESSO_POSICAO, 1, ""},
                                    {QNT500_PROGRESSO_POSICAO, 4, ""},
                                    {QNT500_PROGRESSO_POSICAO, 50, ""},
                                    {QNT500_PROGRESSO_ETAPA, 0, "Enviando o arquivo..."},
                                    {QNT500_PROGRESSO_FECHA, 0, ""}};
    EXPECT_EQ(janela.eventos, esperado);
}

TEST_F(QntInterface, SemJanelaNadaMaisVaiAoPrograma) {
    // A refused open returns 0 and leaves no window. The calls after it send nothing, and the
    // cancellation query still answers 1.
    janela.respostaAbre = 0;
    EXPECT_EQ(AbreJanelaProgresso("Nubrixel recebendo arquivo"), 0);
    FaixaProgresso(20);
    PosicaoProgresso(3);
    EXPECT_EQ(ConsultaCancelamento(20, 3, "Recebendo o arquivo..."), 1);
    FechaJanelaProgresso();
    ASSERT_EQ(janela.eventos.size(), 1u);
}

TEST_F(QntInterface, AbrirDeNovoFechaAJanelaAnterior) {
    AbreJanelaProgresso("um");
    AbreJanelaProgresso("dois");
    // Opening while a window is open first sends a close, so the events are open, close, open.
    ASSERT_EQ(janela.eventos.size(), 3u);
    EXPECT_EQ(janela.eventos[1].evento, QNT500_PROGRESSO_FECHA);
    EXPECT_EQ(janela.eventos[2].texto, "dois");
}

// A step told again only lets the window repaint; without a window nothing is told.
TEST_F(QntInterface, EtapaDitaERepetida) {
    // A step told before any window is neither sent nor replayed when the window opens.
    AvisaEtapa("antes");
    RepeteEtapa();
    EXPECT_TRUE(janela.eventos.empty());
    ASSERT_EQ(AbreJanelaProgresso("Nubrixel enviando arquivo"), 1);
    AvisaEtapa("Conectando ao servidor...");
    // Each RepeteEtapa resends the last step's text; after the close it sends nothing.
    RepeteEtapa();
    RepeteEtapa();
    FechaJanelaProgresso();
    RepeteEtapa();
    std::vector<Evento> esperado = {{QNT500_PROGRESSO_ABRE, 0, "Nubrixel enviando arquivo"},
                                    {QNT500_PROGRESSO_ETAPA, 0, "Conectando ao servidor..."},
                                    {QNT500_PROGRESSO_ETAPA, 0, "Conectando ao servidor..."},
                                    {QNT500_PROGRESSO_ETAPA, 0, "Conectando ao servidor..."},
                                    {QNT500_PROGRESSO_FECHA, 0, ""}};
    EXPECT_EQ(janela.eventos, esperado);
}

// The text of an event is never NULL: "" for the events without one and for a step event while
// no step has been told (a window repainted before its first step, a step given as NULL).
TEST(QntProgressoTexto, NuncaNulo) {
    struct Visto {
        int evento;
        bool nulo;
        std::string texto;
    };
    std::vector<Visto> vistos;
    DefineProgresso(
        [](void* c, int evento, int, const char* texto) {
            static_cast<std::vector<Visto>*>(c)->push_back({evento, texto == nullptr, texto ? texto : ""});
            return 1;
        },
        &vistos);
    // Eight calls give eight events. The step events come from a repaint before any step, a NULL
    // step, a NULL cancellation text and a repaint after it, and all must arrive as empty strings.
    ASSERT_EQ(AbreJanelaProgresso("Nubrixel enviando arquivo"), 1);
    RepeteEtapa();
    FaixaProgresso(20);
    PosicaoProgresso(3);
    AvisaEtapa(nullptr);
    EXPECT_EQ(ConsultaCancelamento(20, 3, nullptr), 1);
    RepeteEtapa();
    FechaJanelaProgresso();
    DefineProgresso(nullptr, nullptr);
    ASSERT_EQ(vistos.size(), 8u);
    for (const Visto& v : vistos) {
        SCOPED_TRACE(v.evento);
        EXPECT_FALSE(v.nulo);
        if (v.evento == QNT500_PROGRESSO_ETAPA) {
            EXPECT_EQ(v.texto, "");
        }
    }
}

// The default window writes a step once however often it is told in a row.
TEST(QntProgressoPadrao, EtapaRepetidaEscritaUmaVez) {
    // With no callback, the default window writes the title on open. It then writes title and step
    // only when the step text differs from the last one written; the close writes nothing.
    DefineProgresso(nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    AbreJanelaProgresso("Nubrixel enviando arquivo");
    AvisaEtapa("Tentativa 2 de 3: nova tentativa em 10 s");
    RepeteEtapa();
    AvisaEtapa("Tentativa 2 de 3: nova tentativa em 10 s");
    AvisaEtapa("Tentativa 2 de 3: nova tentativa em 9 s");
    FechaJanelaProgresso();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "qnt500: Nubrixel enviando arquivo\n"
              "qnt500: Nubrixel enviando arquivo: Tentativa 2 de 3: nova tentativa em 10 s\n"
              "qnt500: Nubrixel enviando arquivo: Tentativa 2 de 3: nova tentativa em 9 s\n");
}

// A pause is cut into slices of at most FatiaPausaMs, each told beforehand what is left.
struct CasoPausa {
    int ms;
    std::vector<int> fatias;
    std::vector<int> restos;
    friend void PrintTo(const CasoPausa& c, std::ostream* os) { *os << c.ms << " ms"; }
};

class QntPausa : public ::testing::TestWithParam<CasoPausa> {
protected:
    // An empty function gives the real sleep back to the next tests.
    void TearDown() override { DefinePausa({}); }
};

TEST_P(QntPausa, FatiasEAvisos) {
    const CasoPausa& c = GetParam();
    std::vector<int> fatias, restosDaPausa, avisos;
    // The hook replaces the sleep and sees each slice with the time left before it. Pausa's own
    // callback must get the same remaining times.
    DefinePausa([&](int fatia, int resta) {
        fatias.push_back(fatia);
        restosDaPausa.push_back(resta);
    });
    Pausa(c.ms, [&](int resta) { avisos.push_back(resta); });
    EXPECT_EQ(fatias, c.fatias);
    EXPECT_EQ(restosDaPausa, c.restos);
    EXPECT_EQ(avisos, c.restos);
}

// Zero and negative pauses do nothing. With 100 ms slices, 250 ms becomes 100, 100, 50, with 250,
// 150 and 50 left before each slice.
INSTANTIATE_TEST_SUITE_P(Casos, QntPausa,
                         ::testing::Values(CasoPausa{0, {}, {}}, CasoPausa{-5, {}, {}},
                                           CasoPausa{40, {40}, {40}}, CasoPausa{100, {100}, {100}},
                                           CasoPausa{250, {100, 100, 50}, {250, 150, 50}}));

TEST(QntPausaReal, DormeOTempoPedido) {
    const auto inicio = std::chrono::steady_clock::now();
    Pausa(250);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
            .count();
    // Uses the real sleep; the loose upper bound keeps a busy machine from failing the test.
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 2'000);
}

TEST(QntSegundosRestantes, ContamOSegundoComecado) {
    // Whole seconds are rounded up: 9,901 ms counts as 10 and 100 ms as 1, while 9,000 ms is
    // exactly 9.
    EXPECT_EQ(SegundosRestantes(10'000), 10);
    EXPECT_EQ(SegundosRestantes(9'901), 10);
    EXPECT_EQ(SegundosRestantes(9'000), 9);
    EXPECT_EQ(SegundosRestantes(100), 1);
}

TEST(QntProgresso, FaixaPorTamanhoEPosicaoEm64Bits) {
    // The range is 20 below 2,000,000 bytes, 50 below 10,000,000, and 100 from there on.
    EXPECT_EQ(MaximoProgresso(0), 20);
    EXPECT_EQ(MaximoProgresso(1'999'999), 20);
    EXPECT_EQ(MaximoProgresso(2'000'000), 50);
    EXPECT_EQ(MaximoProgresso(9'999'999), 50);
    EXPECT_EQ(MaximoProgresso(10'000'000), 100);
    // 3,000,000,000 of 6,000,000,000 at range 100 gives 50, with counts beyond a 32-bit int. A
    // zero total gives 0 instead of dividing by zero.
    EXPECT_EQ(PosicaoProgressoPara(100, 3'000'000'000LL, 6'000'000'000LL), 50);
    EXPECT_EQ(PosicaoProgressoPara(20, 0, 0), 0);
}

TEST(QntCaixaPadrao, EscreveNaSaidaDeErroEmUtf8) {
    // The default box writes title and text to standard error and turns each high single byte of
    // the text into its two-byte UTF-8 form.
    DefineCaixaMensagem(nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    MostraMensagem("J\xE1 existe uma c\xF3pia", "Aviso!");
    std::string saida = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(saida, "qnt500: Aviso!: J\xC3\xA1 existe uma c\xC3\xB3pia\n");
}
