// The transport against the fake server: framing and shortening, the cipher's sizes, reading with
// resynchronisation, the NSU, the time-out, connection reuse and reconnection by the clock, and
// replies whose lengths do not fit.
#include "qnt500/tests/EsperaTeste.h"
#include "qnt500/tests/RedeTeste.h"

#include "qnt500/Erros.h"
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// A server that takes the request and never answers.
Resposta Calado(const Pedido&) {
    Resposta r;
    r.acao = Resposta::Acao::Cala;
    return r;
}

double SegundosDesde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

class QntTransporte : public RedeTeste {
public:
    // For the helpers outside the tests.
    static std::string CabecalhoDeTeste(int tamDados) { return Cabecalho(tamDados); }
    int TrocaDeTeste(Area& buffer, std::string& cab) { return Troca(buffer, cab); }

protected:
    void SetUp() override {
        RedeTeste::SetUp();
        servidor->DefineTratador(Eco);
    }
};

struct CasoEncurta {
    std::string dados;
    std::string enviados;
    char preenchimento;
};

TEST_F(QntTransporte, EncurtaPeloCaractereDePreenchimentoERestaura) {
    const CasoEncurta casos[] = {
        {"ABC       ", "ABC", ' '},
        {"1234000", "1234", '0'},
        {"1235", "1235", '0'},
        {"          ", " ", ' '},
        {"0000", "0", '0'},
        {"A B  0 ", "A B  0", ' '},
        {"X", "X", '0'},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dados);
        // The reply comes back shortened the same way; the buffer is filled with blanks from the
        // reply's length on, for at most 1,000 bytes.
        Area buffer(c.dados, 2'000, 'x');
        std::string cab = Cabecalho(static_cast<int>(c.dados.size()));
        const std::size_t antes = servidor->Pedidos().size();
        ASSERT_EQ(Troca(buffer, cab), 1);
        auto pedidos = servidor->Pedidos();
        ASSERT_EQ(pedidos.size(), antes + 1);
        const Pedido& p = pedidos.back();
        EXPECT_EQ(p.dadosEnviados, c.enviados);
        EXPECT_EQ(p.preenchimento, c.preenchimento);
        EXPECT_EQ(p.dados, c.dados);
        EXPECT_EQ(buffer.str(0, c.dados.size()), c.dados);
        EXPECT_EQ(buffer.str(c.dados.size(), 1'000), std::string(1'000, ' '));
        EXPECT_EQ(buffer.str(c.dados.size() + 1'000), std::string(1'000 - c.dados.size(), 'x'));
    }
}

TEST_F(QntTransporte, TamanhosDaMensagemCifrada) {
    // IndCrip 2: 20 data bytes travel as 32 encrypted ones, pad letter "M".
    {
        Area buffer("ABCDEFGHIJKLMNOPQRST", 1'000);
        std::string cab = Cabecalho(20);
        ASSERT_EQ(Troca(buffer, cab, 2), 1);
        const Pedido p = servidor->Pedidos().back();
        EXPECT_EQ(p.cabTransporte.substr(8, 5), "00149");
        EXPECT_EQ(p.cabTransporte[35], 'M');
        EXPECT_EQ(p.bruto.size(), 149u);
        EXPECT_EQ(p.dadosEnviados, "ABCDEFGHIJKLMNOPQRST");
    }
    // IndCrip 1: of 500 bytes only the first 208 are encrypted; the rest travel as they are.
    {
        std::string dados;
        for (int i = 0; i < 500; ++i)
            dados += static_cast<char>('A' + i % 26);
        Area buffer(dados, 1'000);
        std::string cab = Cabecalho(500);
        ASSERT_EQ(Troca(buffer, cab, 1), 1);
        const Pedido p = servidor->Pedidos().back();
        EXPECT_EQ(p.cabTransporte.substr(8, 5), "00617");
        EXPECT_EQ(p.cabTransporte[34], '1');
        EXPECT_EQ(p.cabTransporte[35], 'A');
        EXPECT_EQ(p.bruto.substr(117 + 208), dados.substr(208));
        EXPECT_NE(p.bruto.substr(117, 208), dados.substr(0, 208));
        EXPECT_EQ(p.dados, dados);
        EXPECT_EQ(buffer.str(0, 500), dados);
    }
    // IndCrip 0: nothing is encrypted; the workstation's address is in the header.
    {
        Area buffer("ABCDEFGHIJKLMNOPQRST", 1'000);
        std::string cab = Cabecalho(20);
        ASSERT_EQ(Troca(buffer, cab, 0), 1);
        const Pedido p = servidor->Pedidos().back();
        EXPECT_EQ(p.cabTransporte.substr(8, 5), "00137");
        EXPECT_EQ(p.cabTransporte.substr(33, 3), "00A");
        std::string esperado = Cabecalho(20);
        esperado.replace(35, 15, EnderecoEstacao());
        EXPECT_EQ(p.bruto.substr(36, 81), esperado);
    }
}

TEST_F(QntTransporte, CabecalhoDeTransporteDoPedido) {
    Area buffer("DADOS", 10'200);
    std::string cab = Cabecalho(5);
    ASSERT_EQ(Troca(buffer, cab, 2, 1), 1);
    ASSERT_EQ(Troca(buffer, cab, 2, 2), 1);
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    // Connection digit, "7", total, NSU, ten zeros, size digit (10,200 / 10,000), table version,
    // "36", fill character, IndCrip, pad letter.
    EXPECT_EQ(pedidos[0].cabTransporte, "%@$&!#3700133000001000000000014360"
                                        "2L");
    EXPECT_EQ(pedidos[1].cabTransporte, "%@$&!#2700133000002000000000014360"
                                        "2L");
}

TEST_F(QntTransporte, RespostaComLixoAntesOuMarcadorPartido) {
    struct Caso {
        const char* nome;
        std::string lixo;
        std::vector<std::size_t> cortes;
    };
    const Caso casos[] = {
        {"tres bytes antes", "xyz", {}},
        {"marcador partido", "", {3}},
        {"lixo e marcador partido", "ab", {2 + 4}},
        // More than a header of stray bytes ending in half a marker: the last five are kept.
        {"lixo longo", std::string(50, 'q') + "%@$", {53}},
        {"varios pedacos", "%@$&!", {5, 20, 80, 140}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = RespostaPara(p, "RESPOSTA-COMPLETA");
            r.lixoAntes = c.lixo;
            r.cortes = c.cortes;
            return r;
        });
        Area buffer(std::string(200, 'P'), 10'200);
        std::string cab = Cabecalho(200);
        ASSERT_EQ(Troca(buffer, cab), 1);
        EXPECT_EQ(buffer.str(200, 17), "RESPOSTA-COMPLETA");
        EXPECT_EQ(cab.substr(26, 5), "00217");
        EXPECT_EQ(Slot(1).estConex, 1);
    }
    EXPECT_EQ(servidor->Conexoes(), 1);
}

TEST_F(QntTransporte, NsuTrocadoDa0022EFechaAConexao) {
    servidor->DefineTratador([](const Pedido& p) {
        Resposta r = RespostaPara(p, "DO PEDIDO ANTERIOR");
        r.nsu = p.nsu - 1 == 0 ? 999'999 : p.nsu - 1;
        return r;
    });
    Area buffer(std::string(200, 'P'), 10'200);
    std::string cab = Cabecalho(200);
    EXPECT_EQ(Troca(buffer, cab), 22);
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(22));
    EXPECT_EQ(buffer.str(200, 57), "Houve perda de sincronismo na recepcao da mensagem - 0022");
    // The reply's header came back all the same.
    EXPECT_EQ(cab.substr(26, 5), "00218");
    EXPECT_EQ(Slot(1).estConex, 0);
    EXPECT_EQ(Slot(1).soquete, -1);

    servidor->DefineTratador(Eco);
    Area outro("SEGUINTE", 10'200);
    cab = Cabecalho(8);
    EXPECT_EQ(Troca(outro, cab), 1);
    EXPECT_EQ(servidor->Conexoes(), 2);
}

TEST_F(QntTransporte, SemRespostaDa0100Depois31Esperas) {
    servidor->DefineTratador(Calado);
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 100);
    EXPECT_EQ(fatiasEspera, 31 * 8) << "31 waits of 2 seconds";
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(100));
    EXPECT_EQ(Slot(1).estConex, 0);
}

TEST_F(QntTransporte, OTempoDoCabecalhoLimitaAResposta) {
    servidor->DefineTratador(Calado);
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3, "010");
    EXPECT_EQ(Troca(buffer, cab), 100);
    EXPECT_EQ(fatiasEspera, 6 * 8) << "6 waits of 2 seconds";
}

// A server at work on the request for longer than the slices of a silent wait take here (it holds
// its reply 300 ms, as a loaded machine may keep it from answering for seconds): the reply is
// waited for in the first slice, and the header's time-out, counted by the slices, is never
// reached by the machine's pace.
TEST_F(QntTransporte, ServidorQueDemoraATrabalharEEsperado) {
    servidor->DefineTratador([](const Pedido& p) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Eco(p);
    });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3, "001");
    EXPECT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(buffer.str(0, 3), "ALO");
    EXPECT_EQ(fatiasEspera, 1);
}

// A server that sends one byte a second: every wait gets data, and still the header's time-out
// bounds the whole reply (real 2-second waits here).
TEST_F(QntTransporte, ServidorQueGotejaNaoPassaDoTempoDaResposta) {
    DefineEsperaDados({});
    servidor->DefineTratador([](const Pedido& p) {
        Resposta r = Eco(p);
        for (std::size_t i = 1; i < 300; ++i)
            r.cortes.push_back(i);
        r.pausaMs = 1'000;
        return r;
    });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3, "003");
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(Troca(buffer, cab), 100);
    const double segundos = SegundosDesde(inicio);
    EXPECT_GE(segundos, 2.9);
    EXPECT_LT(segundos, 6.0);
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(100));
    EXPECT_EQ(Slot(1).estConex, 0);
}

// A server that takes the request and stays silent, with real waits: the last slice of a wait is
// cut to the time left and none is ever waited for once the reply's time is up (a slice of no time
// or less would wait without end). A watchdog fails the test instead of hanging it: at its limit it
// stops the server, which ends the wait.
TEST_F(QntTransporte, ServidorCaladoTerminaNoTempoComEsperasReais) {
    DefineEsperaDados({});
    servidor->DefineTratador(Calado);
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3, "003");
    const auto inicio = std::chrono::steady_clock::now();
    auto troca = std::async(std::launch::async, [&] { return Troca(buffer, cab); });
    if (troca.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the wait for the reply went past its time-out of 3 seconds";
        servidor.reset();
    }
    EXPECT_EQ(troca.get(), 100);
    const double segundos = SegundosDesde(inicio);
    EXPECT_GE(segundos, 2.9);
    EXPECT_LT(segundos, 6.0);
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(100));
    EXPECT_EQ(Slot(1).estConex, 0);
}

TEST_F(QntTransporte, ConexaoReusadaAte170SegundosDepois) {
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    agora += 170;
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(servidor->Conexoes(), 1);
    agora += 171;
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(servidor->Conexoes(), 2);
    // The NSU counter goes on across connections.
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[2].nsu, 3u);
    EXPECT_EQ(pedidos[2].conexao, 2);
    EXPECT_TRUE(pausas.empty());
}

TEST_F(QntTransporte, TipoConexDiferenteDe1FechaACadaTroca) {
    Area buffer("ALO", 10'200);
    for (int i = 0; i < 2; ++i) {
        std::string cab = Cabecalho(3);
        ASSERT_EQ(Troca(buffer, cab, 2, 0), 1);
        EXPECT_EQ(Slot(1).estConex, 0);
    }
    EXPECT_EQ(servidor->Conexoes(), 2);
}

TEST_F(QntTransporte, TresTentativasDeConexaoDezSegundosEntreElas) {
    servidor.reset();
    Configura(PontoFalso::PortaLivre());
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 18);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(18));
    EXPECT_EQ(buffer.str(200, 33), "Ocorreu um erro de conexao - 0018");
}

// What an open progress window is told while a connection is made, with the moment of a fake
// clock that only the library's pauses advance.
struct AvisoJanela {
    long long ms;
    std::string texto;
};

// The window's tells, kept in order; a fake peer on another thread can hold back until it was told
// what the peer waits for. Read by the test itself once the peers are done.
struct JanelaDaConexao {
    long long relogioMs = 0;
    std::vector<AvisoJanela> avisos;

    static int Registra(void* contexto, int evento, int, const char* texto) {
        auto* j = static_cast<JanelaDaConexao*>(contexto);
        if (evento == QNT500_PROGRESSO_ETAPA) {
            std::lock_guard trava(j->mutex);
            j->avisos.push_back({j->relogioMs, texto});
            j->avisada.notify_all();
        }
        return 1;
    }
    // Waits until `condicao` holds of the tells so far: false when it did not within the generous
    // while.
    bool EsperaQue(const std::function<bool(const std::vector<AvisoJanela>&)>& condicao) {
        std::unique_lock trava(mutex);
        return avisada.wait_for(trava, EsperaGenerosa, [&] { return condicao(avisos); });
    }
    // The texts in order, each once however often it was told in a row.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& a : avisos)
            if (r.empty() || r.back() != a.texto)
                r.push_back(a.texto);
        return r;
    }
    // The longest stretch of the clock without the window being told anything.
    long long MaiorSilencio() const {
        long long maior = 0;
        for (std::size_t i = 1; i < avisos.size(); ++i)
            maior = std::max(maior, avisos[i].ms - avisos[i - 1].ms);
        return maior;
    }

    std::mutex mutex;
    std::condition_variable avisada;
};

class QntTransporteComJanela : public QntTransporte {
protected:
    void SetUp() override {
        QntTransporte::SetUp();
        DefineProgresso(&JanelaDaConexao::Registra, &janela);
        DefinePausa([this](int fatia, int resta) {
            EXPECT_LE(fatia, resta);
            fatias.push_back(fatia);
            janela.relogioMs += fatia;
        });
        ASSERT_EQ(AbreJanelaProgresso("Nubrixel enviando arquivo"), 1);
    }
    void TearDown() override {
        FechaJanelaProgresso();
        DefineProgresso(nullptr, nullptr);
        QntTransporte::TearDown();
    }
    JanelaDaConexao janela;
};

// The server down: the window is told each attempt and, second by second, the wait before the
// next, often enough to repaint; the waits are the library's two pauses of 10 seconds.
TEST_F(QntTransporteComJanela, EsperaEntreTentativasContadaNaJanela) {
    servidor.reset();
    Configura(PontoFalso::PortaLivre());
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 18);
    std::vector<std::string> esperado{"Conectando ao servidor..."};
    for (int tentativa = 2; tentativa <= 3; ++tentativa) {
        const std::string t = "Tentativa " + std::to_string(tentativa) + " de 3: ";
        for (int s = 10; s >= 1; --s)
            esperado.push_back(t + "nova tentativa em " + std::to_string(s) + " s");
        esperado.push_back(t + "conectando ao servidor...");
    }
    EXPECT_EQ(janela.Textos(), esperado);
    EXPECT_EQ(janela.relogioMs, 20'000);
    EXPECT_LE(janela.MaiorSilencio(), FatiaPausaMs);
    EXPECT_LE(*std::max_element(fatias.begin(), fatias.end()), FatiaPausaMs);
    EXPECT_EQ(buffer.str(200, 33), "Ocorreu um erro de conexao - 0018");
}

// A connect that does not complete: the window is told again while it is waited for. The host
// holds the attempt (its queue full) until the window was told the step four times, and only then
// refuses it; the next attempts are refused at once.
TEST_F(QntTransporteComJanela, ConexaoLentaRepintaAJanela) {
    EscutaLotada lotada;
    Configura(lotada.porta());
    // Longer than the host ever holds: the attempt ends by the refusal, not by the time-out.
    DefineTemposConexao({2 * static_cast<int>(EsperaGenerosa.count()) * 1'000, 1'000});
    const auto conectando = [](const std::vector<AvisoJanela>& avisos) {
        return std::count_if(avisos.begin(), avisos.end(),
                             [](const AvisoJanela& a) { return a.texto == "Conectando ao servidor..."; });
    };
    bool repintou = false;
    std::thread host([&] {
        repintou = janela.EsperaQue([&](const std::vector<AvisoJanela>& a) { return conectando(a) >= 4; });
        lotada.Recusa();
    });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 18);
    host.join();
    EXPECT_TRUE(repintou) << "told at the attempt and at least three times while it was waited for";
    EXPECT_GE(conectando(janela.avisos), 4);
    EXPECT_EQ(janela.Textos().back(), "Tentativa 3 de 3: conectando ao servidor...");
    EXPECT_EQ(janela.relogioMs, 20'000) << "the two pauses between the attempts";
}

// A server that accepts and does not answer: the window is told at every slice of every wait for
// the reply how long the server has been waited for, from the first second on; when the wait is
// over (here its time-out, 6 waits of 2 seconds) the step it showed before comes back.
TEST_F(QntTransporteComJanela, EsperaPelaRespostaContadaNaJanela) {
    servidor->DefineTratador(Calado);
    // The tells are counted from the wait's first slice on: the connect before it repaints its step
    // as often as its completion takes, which is the machine's pace.
    std::size_t antesDaEspera = 0;
    DefineEsperaDados([this, &antesDaEspera](int soquete, int milissegundos) {
        if (fatiasEspera++ == 0)
            antesDaEspera = janela.avisos.size();
        EXPECT_EQ(milissegundos, FatiaEsperaMs);
        return EsperaDadosReal(soquete, fatiaEsperaRealMs);
    });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3, "010");
    EXPECT_EQ(Troca(buffer, cab), 100);
    std::vector<std::string> esperado{"Conectando ao servidor..."};
    for (int s = 1; s <= 12; ++s)
        esperado.push_back("Aguardando a resposta do servidor: " + std::to_string(s) + " s");
    esperado.push_back("Conectando ao servidor...");
    EXPECT_EQ(janela.Textos(), esperado);
    EXPECT_EQ(fatiasEspera, 6 * 8);
    // Told at the attempt (and again while the connect was waited for), then at each of the 48
    // slices and once more when the wait is over.
    EXPECT_GE(antesDaEspera, 1u);
    EXPECT_EQ(janela.avisos.size() - antesDaEspera, 48u + 1u);
}

// A reply that comes after a few slices: the window is told while it waits, and the step is back
// once the reply is in.
TEST_F(QntTransporteComJanela, RespostaDepoisDeUmaEsperaDevolveAEtapa) {
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    AvisaEtapa("Enviando o arquivo...");
    const auto avisosDeUmaTroca = janela.avisos.size();
    // The server answers once the window was told that it is waited for. What it saw outlives the
    // test's body, should a fault end that first.
    struct Visto {
        std::atomic<int> pedidos = 0;
        std::atomic<bool> contou = false;
    };
    auto visto = std::make_shared<Visto>();
    servidor->DefineTratador([this, visto, avisosDeUmaTroca](const Pedido& p) {
        ++visto->pedidos;
        // Held back on purpose: the library's waits pass meanwhile.
        const PontoFalso::Segurando segura(*servidor);
        visto->contou = janela.EsperaQue([&](const std::vector<AvisoJanela>& avisos) {
            return std::any_of(avisos.begin() + static_cast<std::ptrdiff_t>(avisosDeUmaTroca), avisos.end(),
                               [](const AvisoJanela& a) { return a.texto.rfind("Aguardando", 0) == 0; });
        });
        return Eco(p);
    });
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(visto->pedidos, 1);
    EXPECT_TRUE(visto->contou) << "the wait told before the reply came";
    EXPECT_GT(janela.avisos.size(), avisosDeUmaTroca + 2) << "told during the wait";
    std::vector<std::string> textos;
    for (std::size_t i = avisosDeUmaTroca; i < janela.avisos.size(); ++i)
        if (textos.empty() || textos.back() != janela.avisos[i].texto)
            textos.push_back(janela.avisos[i].texto);
    ASSERT_GE(textos.size(), 3u);
    EXPECT_EQ(textos.front(), "Enviando o arquivo...") << "repainted before the first second";
    EXPECT_EQ(textos[1], "Aguardando a resposta do servidor: 1 s");
    EXPECT_EQ(textos.back(), "Enviando o arquivo...");
}

// A reply that trickles in, a byte at a time, under a clock of the library that moves 50 ms at
// every reading (the library reads it once for each read of data): no slice of the wait goes
// without data, and still the window is told by the clock, every 250 ms of it, how long the reply
// has been waited for; the step comes back once the reply is in. The server sends each byte only
// once the library waits for data again, so that each byte is a read of its own: what is asserted
// follows from the library's clock and its reads, whatever the machine's pace.
TEST_F(QntTransporteComJanela, RespostaQueGotejaContadaNaJanelaPeloRelogio) {
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    AvisaEtapa("Enviando o arquivo...");

    constexpr std::int64_t passo = 50;
    std::atomic<std::int64_t> momento = 1'718'000'000'000;
    DefineRelogioMs([&] { return momento += passo; });
    // The library's waits for data, counted; each waits for the byte however long the server takes
    // (up to the generous while), so that only the clock can tell the window anything. The count
    // outlives the test's body, should a fault end that while the server waits on it.
    auto esperas = std::make_shared<Contagem>();
    DefineEsperaDados([esperas](int soquete, int) {
        esperas->Soma();
        return EsperaDadosReal(soquete, static_cast<int>(std::chrono::milliseconds(EsperaGenerosa).count()));
    });
    // Each step told, with the moment of the library's clock it was told at (the clock's last
    // reading: nothing reads it between the decision to tell and the tell).
    std::vector<std::int64_t> momentos;
    struct Registro {
        JanelaDaConexao* janela;
        std::vector<std::int64_t>* momentos;
        const std::atomic<std::int64_t>* momento;
        static int Evento(void* c, int evento, int valor, const char* texto) {
            auto* r = static_cast<Registro*>(c);
            if (evento == QNT500_PROGRESSO_ETAPA)
                r->momentos->push_back(r->momento->load());
            return JanelaDaConexao::Registra(r->janela, evento, valor, texto);
        }
    } registro{&janela, &momentos, &momento};
    DefineProgresso(&Registro::Evento, &registro);
    const std::size_t gotas = 60;
    servidor->DefineTratador([&](const Pedido& p) {
        Resposta r = Eco(p);
        for (std::size_t i = 1; i <= gotas; ++i)
            r.cortes.push_back(i);
        r.pausaMs = 0;
        // The next byte goes once the library has read this one and waits again (its wait for the
        // first byte is the first it makes).
        r.aoPausar = [esperas](std::size_t enviados) { esperas->EsperaChegarA(enviados + 1); };
        return r;
    });
    const auto avisosAntes = janela.avisos.size();
    cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 1);
    // The fixture's window and clock, and the library's own wait, back before anything can end
    // the test.
    DefineProgresso(&JanelaDaConexao::Registra, &janela);
    DefineEsperaDados({});
    DefineRelogio([this] { return agora; });
    EXPECT_EQ(buffer.str(0, 3), "ALO");

    // 60 bytes read one by one and then the rest: at least 61 readings of the clock after the one
    // the wait began at, 3,050 ms of it; a tell at each 250 ms, and the step put back at the end.
    ASSERT_GE(momentos.size(), 13u);
    std::vector<std::string> textos;
    for (std::size_t i = avisosAntes; i < janela.avisos.size(); ++i)
        if (textos.empty() || textos.back() != janela.avisos[i].texto)
            textos.push_back(janela.avisos[i].texto);
    // Before the first second the step is repainted; from then on the seconds waited, as the window
    // was told them, never back.
    EXPECT_EQ(textos.front(), "Enviando o arquivo...");
    const std::string prefixo = "Aguardando a resposta do servidor: ";
    std::vector<int> segundos;
    for (const auto& t : textos)
        if (t.rfind(prefixo, 0) == 0)
            segundos.push_back(std::stoi(t.substr(prefixo.size())));
    ASSERT_GE(segundos.size(), 3u) << Junta(textos);
    EXPECT_EQ(segundos.front(), 1) << Junta(textos);
    EXPECT_GE(segundos.back(), 3) << Junta(textos);
    EXPECT_TRUE(std::is_sorted(segundos.begin(), segundos.end())) << Junta(textos);
    EXPECT_EQ(textos.back(), "Enviando o arquivo...");
    // Told by the clock, not at every byte: while the reply comes in, two tells are at least 250 ms
    // of the library's clock apart, and no more than that and one reading (the last step told is
    // the step put back once the reply is in).
    std::int64_t menor = std::numeric_limits<std::int64_t>::max();
    std::int64_t maior = 0;
    std::string intervalos;
    for (std::size_t i = 1; i + 1 < momentos.size(); ++i) {
        menor = std::min(menor, momentos[i] - momentos[i - 1]);
        maior = std::max(maior, momentos[i] - momentos[i - 1]);
        intervalos += std::to_string(momentos[i] - momentos[i - 1]) + ' ';
    }
    EXPECT_GE(menor, FatiaEsperaMs) << "ms of the clock between two tells: " << intervalos;
    EXPECT_LE(maior, FatiaEsperaMs + passo) << "ms of the clock between two tells: " << intervalos;
    EXPECT_LE(static_cast<std::int64_t>(momentos.size()),
              (momentos.back() - momentos.front()) / FatiaEsperaMs + 2);
}

// A request the peer does not take in at once (its socket full): the send waits in slices, the
// window repainting between two, and goes on when the peer reads. The peer reads nothing until the
// window was told twice.
TEST_F(QntTransporteComJanela, EnvioQueEsperaOPeerRepintaAJanela) {
    int par[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
    const int pequeno = 4'096;
    ASSERT_EQ(::setsockopt(par[0], SOL_SOCKET, SO_SNDBUF, &pequeno, sizeof pequeno), 0);
    std::string dados(90'000, 'x');
    dados.back() = 'Z';
    AvisaEtapa("Enviando o arquivo...");
    janela.avisos.clear();
    bool repintou = false;
    std::string lido;
    std::thread leitor([&] {
        repintou =
            janela.EsperaQue([](const std::vector<AvisoJanela>& avisos) { return avisos.size() >= 2; });
        char area[65'536];
        for (;;) {
            const ssize_t n = ::recv(par[1], area, sizeof area, 0);
            if (n <= 0)
                break;
            lido.append(area, static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(EnviaTudo(par[0], dados.data(), dados.size()));
    // The peer reads up to the end, whatever the send did.
    ::shutdown(par[0], SHUT_WR);
    leitor.join();
    EXPECT_TRUE(repintou) << "repainted while the peer did not read";
    EXPECT_EQ(lido.size(), dados.size());
    EXPECT_TRUE(lido == dados) << "the request as the peer read it differs";
    for (const auto& a : janela.avisos)
        EXPECT_EQ(a.texto, "Enviando o arquivo...");
    ::close(par[0]);
    ::close(par[1]);
}

// Without a window nothing is told: an application request of the program is not in a transfer.
TEST_F(QntTransporte, SemJanelaNadaEContado) {
    int eventos = 0;
    DefineProgresso(
        [](void* c, int, int, const char*) {
            ++*static_cast<int*>(c);
            return 1;
        },
        &eventos);
    servidor.reset();
    Configura(PontoFalso::PortaLivre());
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 18);
    DefineProgresso(nullptr, nullptr);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
}

// A host that drops the connection requests: each attempt gives up at the connect time-out.
TEST_F(QntTransporte, ConexaoQueNaoCompletaDesisteNoTempo) {
    EscutaLotada lotada;
    Configura(lotada.porta());
    DefineTemposConexao({400, 1'000});
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(Troca(buffer, cab), 18);
    const double segundos = SegundosDesde(inicio);
    EXPECT_GE(segundos, 1.1);
    EXPECT_LT(segundos, 5.0);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(18));
    EXPECT_EQ(Slot(1).soquete, -1);
}

TEST(QntTemposConexao, UmaTentativaDuraVinteEUmSegundos) {
    EXPECT_EQ(TemposConexao{}.conexaoMs, 21'000);
    EXPECT_GT(TemposConexao{}.resolucaoMs, 0);
}

// A name whose resolution does not answer: 0016 at the resolution time-out, on each attempt.
TEST_F(QntTransporte, NomeQueNaoResolveNoTempoDa0016) {
    auto solta = std::make_shared<std::atomic<bool>>(false);
    DefineResolucao([solta](const std::string& nome, in_addr& endereco) {
        if (nome != "lento.exemplo")
            return ResolveSistema(nome, endereco);
        for (int i = 0; i < 1'000 && !*solta; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    });
    DefineTemposConexao({1'000, 200});
    Configura(servidor->porta(), "lento.exemplo");
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(Troca(buffer, cab), 16);
    const double segundos = SegundosDesde(inicio);
    *solta = true;
    EXPECT_GE(segundos, 0.55);
    EXPECT_LT(segundos, 3.0);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(16));
    EXPECT_EQ(servidor->Conexoes(), 0);
}

// The server's name is resolved through the helper thread; a dotted address never is.
TEST_F(QntTransporte, NomeResolvidoEEnderecoLiteral) {
    std::mutex mutex;
    std::vector<std::string> nomes;
    DefineResolucao([&](const std::string& nome, in_addr& endereco) {
        {
            std::lock_guard trava(mutex);
            nomes.push_back(nome);
        }
        if (nome == "servidor.exemplo")
            return ::inet_pton(AF_INET, "127.0.0.1", &endereco) == 1;
        return ResolveSistema(nome, endereco);
    });
    Configura(servidor->porta(), "servidor.exemplo");
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(nomes, (std::vector<std::string>{NomeEstacao(), "servidor.exemplo"}));

    ReiniciaTransporte();
    nomes.clear();
    Configura(servidor->porta(), "127.0.0.1");
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(nomes, std::vector<std::string>{NomeEstacao()});
}

TEST_F(QntTransporte, ConectaNaSegundaTentativa) {
    const std::uint16_t porta = PontoFalso::PortaLivre();
    servidor.reset();
    Configura(porta);
    aoDormir = [&](int) {
        if (!servidor) {
            servidor = std::make_unique<ServidorFalso>(porta);
            servidor->DefineTratador(Eco);
        }
    };
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(pausas, (std::vector<int>{10}));
    EXPECT_EQ(buffer.str(0, 3), "ALO");
}

// Waits (at most 5 s) until a kept connection shows what the server did to it.
void AguardaFimDaConexao(int soquete) {
    pollfd p{soquete, POLLIN | POLLRDHUP, 0};
    ::poll(&p, 1, 5'000);
}

// One exchange that leaves its connection kept, then `derruba` done to the server, waited for on
// that connection.
void TrocaEDerruba(QntTransporte& t, const std::function<void()>& derruba) {
    Area buffer("ALO", 10'200);
    std::string cab = QntTransporte::CabecalhoDeTeste(3);
    ASSERT_EQ(t.TrocaDeTeste(buffer, cab), 1);
    const int mantida = Slot(1).soquete;
    derruba();
    AguardaFimDaConexao(mantida);
}

// A kept connection that the server closed between two exchanges: the next exchange opens a new
// one at once and sends its request there, once; no attempt is spent and nothing is waited for.
TEST_F(QntTransporte, ConexaoFechadaPeloServidorReabertaNaMesmaTroca) {
    const struct {
        const char* caso;
        std::function<void()> prepara; // before the first exchange
        std::function<void()> derruba; // after it
    } casos[] = {
        {"fecha depois de responder",
         [this] {
             servidor->DefineTratador([](const Pedido& p) {
                 Resposta r = Eco(p);
                 r.fechaDepois = true;
                 return r;
             });
         },
         [] {}},
        {"fecha conexoes ociosas", [] {},
         [this] {
             servidor->FechaOciosasApos(100);
             // Until the server closed the idle connection; the generous while only guards
             // against a hang.
             const auto limite = std::chrono::steady_clock::now() + EsperaGenerosa;
             while (servidor->FechadasPorOcio() == 0 && std::chrono::steady_clock::now() < limite)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             ASSERT_EQ(servidor->FechadasPorOcio(), 1);
             servidor->FechaOciosasApos(0);
         }},
        {"reiniciado na mesma porta", [] {},
         [this] {
             const std::uint16_t porta = servidor->porta();
             servidor.reset();
             servidor = std::make_unique<ServidorFalso>(porta);
             servidor->DefineTratador(Eco);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ReiniciaTransporte();
        servidor = std::make_unique<ServidorFalso>();
        servidor->DefineTratador(Eco);
        Configura(servidor->porta());
        pausas.clear();
        c.prepara();
        TrocaEDerruba(*this, c.derruba);
        const int conexoesAntes = servidor->Conexoes();
        const std::size_t pedidosAntes = servidor->Pedidos().size();
        Area outro("BETA", 10'200);
        std::string cab = Cabecalho(4);
        ASSERT_EQ(Troca(outro, cab), 1);
        EXPECT_EQ(outro.str(0, 4), "BETA");
        EXPECT_TRUE(pausas.empty());
        const auto pedidos = servidor->Pedidos();
        ASSERT_EQ(pedidos.size(), pedidosAntes + 1) << "the request went once";
        EXPECT_EQ(pedidos.back().dados, "BETA");
        EXPECT_EQ(pedidos.back().conexao, conexoesAntes + 1);
        EXPECT_EQ(servidor->Conexoes(), conexoesAntes + 1);
    }
}

// A kept connection on which the first send is refused outright (here: closed for writing, while
// the other side still looks alive): nothing of the request went, so a new connection takes it.
TEST_F(QntTransporte, EnvioRecusadoNaConexaoMantidaVaiPorOutra) {
    int par[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
    ASSERT_EQ(::shutdown(par[0], SHUT_WR), 0);
    Slot(1).buffer.reset(new std::uint8_t[TamBufferMensagem]);
    Slot(1).soquete = par[0];
    Slot(1).estConex = 1;
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(servidor->Conexoes(), 1);
    EXPECT_EQ(servidor->Pedidos().size(), 1u);
    EXPECT_TRUE(pausas.empty());
    ::close(par[1]);
}

// Once the request has gone, a connection that ends before the reply is the exchange's failure:
// the server may have read and carried out the request, so it is not sent again. The codes are
// those of the transport's table, the same in a transfer (a request that continues an exchange)
// and in a request that begins one: the server closes the connection while the reply is awaited,
// 0018; the read fails (the connection reset), 0021. The next exchange connects anew.
TEST_F(QntTransporte, PedidoJaEnviadoNaoVaiDeNovo) {
    const struct {
        const char* caso;
        Resposta::Acao acao;
        int esperado;
    } casos[] = {{"fechada", Resposta::Acao::Fecha, 18}, {"reiniciada", Resposta::Acao::Reinicia, 21}};
    for (const auto& c : casos) {
        const auto acao = c.acao;
        for (const bool continua : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (continua ? ", continua a troca" : ", comeca a troca"));
            ReiniciaTransporte();
            servidor = std::make_unique<ServidorFalso>();
            Configura(servidor->porta());
            int pedidos = 0;
            servidor->DefineTratador([&](const Pedido& p) {
                Resposta r = Eco(p);
                if (++pedidos == 2)
                    r.acao = acao;
                return r;
            });
            Area buffer("ALO", 10'200);
            std::string cab = Cabecalho(3);
            ASSERT_EQ(Troca(buffer, cab), 1);
            cab = Cabecalho(3);
            const int esperado = c.esperado;
            EXPECT_EQ(Troca(buffer, cab, 2, 1, 1, {}, continua), esperado);
            EXPECT_EQ(buffer.str(200, 130), TextoEm200(esperado));
            EXPECT_EQ(Slot(1).estConex, 0);
            EXPECT_EQ(servidor->Pedidos().size(), 2u);
            EXPECT_EQ(servidor->Conexoes(), 1);
            EXPECT_TRUE(pausas.empty());
            cab = Cabecalho(3);
            EXPECT_EQ(Troca(buffer, cab), 1);
            EXPECT_EQ(servidor->Conexoes(), 2);
        }
    }
}

// Two connected TCP sockets on 127.0.0.1 with small buffers, so that a large request waits for
// the peer to read: [0] the library's side, [1] the peer's.
bool ParTcp(int par[2]) {
    const int pequeno = 4'096;
    const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    bool ok = escuta >= 0 && ::setsockopt(escuta, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno) == 0 &&
              ::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
              ::listen(escuta, 1) == 0 &&
              ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0;
    par[0] = ok ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    ok = ok && par[0] >= 0 && ::setsockopt(par[0], SOL_SOCKET, SO_SNDBUF, &pequeno, sizeof pequeno) == 0 &&
         ::connect(par[0], reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    par[1] = ok ? ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    if (escuta >= 0)
        ::close(escuta);
    return ok && par[1] >= 0;
}

// A kept connection that ends while a request is still going out (the peer read part of it):
// what went may be all the server needs, so the rest is not sent on a new connection and the
// request is not sent again. The send that meets the end gives the code the reply's read gives for
// it, in a transfer or not: a TCP peer that closes with the rest unread resets the connection, a
// failed read (0021); a peer whose close the send meets as such (EPIPE) is a close (0018).
TEST_F(QntTransporte, PedidoEmPartePartidoNaoVaiPorOutraConexao) {
    const struct {
        const char* caso;
        bool tcp; // else a local socket pair, whose close the send meets as EPIPE
        int esperado;
    } casos[] = {{"TCP fechada com bytes por ler", true, 21}, {"par local fechado", false, 18}};
    for (const auto& c : casos) {
        for (const bool continua : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (continua ? ", continua a troca" : ", comeca a troca"));
            int par[2];
            if (c.tcp) {
                ASSERT_TRUE(ParTcp(par));
            } else {
                ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
                const int pequeno = 4'096;
                ASSERT_EQ(::setsockopt(par[0], SOL_SOCKET, SO_SNDBUF, &pequeno, sizeof pequeno), 0);
            }
            Slot(1).buffer.reset(new std::uint8_t[TamBufferMensagem]);
            Slot(1).soquete = par[0];
            Slot(1).estConex = 1;
            std::size_t lidos = 0;
            std::thread par1([&] {
                char area[1'000];
                while (lidos < sizeof area) {
                    const ssize_t n = ::recv(par[1], area, sizeof area - lidos, 0);
                    if (n <= 0)
                        break;
                    lidos += static_cast<std::size_t>(n);
                }
                ::close(par[1]);
            });
            std::string dados(90'000, 'x');
            dados.back() = 'Z';
            Area buffer(dados, 99'200);
            std::string cab = Cabecalho(90'000);
            EXPECT_EQ(Troca(buffer, cab, 2, 1, 1, {}, continua), c.esperado);
            par1.join();
            EXPECT_EQ(lidos, 1'000u);
            EXPECT_EQ(buffer.str(200, 130), TextoEm200(c.esperado));
            EXPECT_EQ(servidor->Conexoes(), 0) << "no new connection took the request";
            EXPECT_EQ(Slot(1).soquete, -1);
            EXPECT_TRUE(pausas.empty());
        }
    }
}

// A request that continues an exchange (after its logon) goes only on the exchange's connection:
// gone, whichever way, nothing is sent and no connection is made; the caller begins again.
TEST_F(QntTransporte, PedidoQueContinuaATrocaSoVaiNaConexaoDela) {
    const struct {
        const char* caso;
        std::function<void()> derruba;
    } casos[] = {
        {"fechada pelo servidor",
         [this] {
             const std::uint16_t porta = servidor->porta();
             servidor.reset();
             servidor = std::make_unique<ServidorFalso>(porta);
             servidor->DefineTratador(Eco);
         }},
        {"fechada pelo limite de ociosidade", [this] { agora += LimiteOcioso + 1; }},
        {"fechada por uma falha anterior", [] { FecharSocket(Slot(1).soquete, Slot(1).estConex); }},
    };
    const std::time_t inicio = agora;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        agora = inicio;
        ReiniciaTransporte();
        servidor = std::make_unique<ServidorFalso>();
        servidor->DefineTratador(Eco);
        Configura(servidor->porta());
        Area primeiro("ALO", 10'200);
        std::string cabPrimeiro = Cabecalho(3);
        ASSERT_EQ(Troca(primeiro, cabPrimeiro), 1);
        const int mantida = Slot(1).soquete;
        c.derruba();
        if (Slot(1).estConex != 0 && agora == inicio)
            AguardaFimDaConexao(mantida);
        const int conexoes = servidor->Conexoes();
        const std::size_t pedidos = servidor->Pedidos().size();
        Area buffer("BETA", 10'200);
        std::string cab = Cabecalho(4);
        EXPECT_EQ(Troca(buffer, cab, 2, 1, 1, {}, true), CodTrocaSemConexao);
        EXPECT_EQ(buffer.str(200, 130), TextoEm200(18));
        EXPECT_EQ(servidor->Conexoes(), conexoes);
        EXPECT_EQ(servidor->Pedidos().size(), pedidos);
        EXPECT_TRUE(pausas.empty());
        // A request that begins an exchange takes a new connection.
        cab = Cabecalho(4);
        EXPECT_EQ(Troca(buffer, cab), 1);
        EXPECT_EQ(servidor->Conexoes(), conexoes + 1);
    }
}

// The kept connection gone and the server really down: the usual three attempts, ten seconds apart,
// and the connection failure.
TEST_F(QntTransporte, ConexaoMantidaComServidorForaDoArTentaTresVezes) {
    TrocaEDerruba(*this, [this] { servidor.reset(); });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 18);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(18));
    EXPECT_EQ(Slot(1).estConex, 0);
}

TEST_F(QntTransporte, NsuDepoisDe999999Volta1) {
    Slot(1).nsu = 999'998;
    Area buffer("ALO", 10'200);
    for (int i = 0; i < 2; ++i) {
        std::string cab = Cabecalho(3);
        ASSERT_EQ(Troca(buffer, cab), 1);
    }
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].cabTransporte.substr(13, 6), "999999");
    EXPECT_EQ(pedidos[1].cabTransporte.substr(13, 6), "000001");
}

TEST_F(QntTransporte, Funcao4SemConexaoDevolveConexaoEncerrada) {
    Area buffer(10'200, '.');
    std::string cab = Cabecalho(3);
    ASSERT_EQ(EnvRecDadosCliProxy(1, 4, {}, buffer.tamanho(), 2, '4', buffer.get(), cab.data()), 1);
    EXPECT_EQ(buffer.str(198, 21), "..Conexao encerrada..");
    EXPECT_EQ(cab.substr(26, 9), "002170000");
    EXPECT_EQ(servidor->Conexoes(), 0);
}

TEST_F(QntTransporte, Funcao4FechaAConexaoAberta) {
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    ASSERT_EQ(Slot(1).estConex, 1);
    ASSERT_EQ(EnvRecDadosCliProxy(1, 4, {}, buffer.tamanho(), 2, '4', buffer.get(), cab.data()), 1);
    EXPECT_EQ(Slot(1).estConex, 0);
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(servidor->Conexoes(), 2);
}

TEST_F(QntTransporte, CodigoDeRetornoDaResposta) {
    struct Caso {
        std::string codigo;
        char posicao7;
        int resultado;
    };
    const Caso casos[] = {
        {"0000", '8', 1}, {"0680", '8', 680}, {"    ", '8', 0}, {"0601", '8', 601}, {"0000", '5', 101},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo + c.posicao7);
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = RespostaPara(p, "TEXTO DO SERVIDOR");
            r.cabAplicacao.replace(31, 4, c.codigo);
            r.posicao7 = c.posicao7;
            return r;
        });
        Area buffer(std::string(200, 'P'), 10'200);
        std::string cab = Cabecalho(200);
        EXPECT_EQ(Troca(buffer, cab), c.resultado);
        EXPECT_EQ(cab.substr(31, 4), c.codigo);
        if (c.resultado == 101) {
            EXPECT_EQ(buffer.str(200, 130), TextoEm200(101));
        } else {
            EXPECT_EQ(buffer.str(200, 17), "TEXTO DO SERVIDOR");
        }
    }
}

// Replies whose lengths do not fit are refused with 0012 and never written past a buffer. The
// caller's buffer is exactly 1,000 bytes.
TEST_F(QntTransporte, ComprimentosMalformadosDoServidor) {
    struct Caso {
        const char* nome;
        std::function<void(Resposta&)> estraga;
        bool fecha;
    };
    const Caso casos[] = {
        {"total abaixo de 117", [](Resposta& r) { r.campoTotal = "00050"; }, true},
        {"total sem digitos", [](Resposta& r) { r.campoTotal = "ABCDE"; }, true},
        // Refused as soon as the header is read: no such reply can fit the caller's buffer.
        {"total maior que o buffer do chamador", [](Resposta& r) { r.campoTotal = "99999"; }, true},
        {"letra de enchimento fora de A-P", [](Resposta& r) { r.letraEnchimento = 'Z'; }, true},
        {"letra de enchimento Q, logo depois de P", [](Resposta& r) { r.letraEnchimento = 'Q'; }, true},
        {"letra de enchimento antes de A", [](Resposta& r) { r.letraEnchimento = '@'; }, true},
        {"dados cifrados fora de blocos", [](Resposta& r) { r.campoTotal = "00342"; }, true},
        {"tamanho declarado maior que o buffer", [](Resposta& r) { r.campoTamanho = "09000"; }, true},
        {"dados maiores que o buffer", [](Resposta& r) { r.dados = std::string(1'500, 'D'); }, true},
        {"dados claros maiores que o buffer",
         [](Resposta& r) {
             r.indCrip = '0';
             r.dados = std::string(1'500, 'D');
         },
         true},
        {"tamanho declarado zero", [](Resposta& r) { r.campoTamanho = "00000"; }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = RespostaPara(p, std::string(40, 'R') + "Z");
            c.estraga(r);
            return r;
        });
        Area buffer(std::string(200, 'P'), 1'000, '.');
        std::string cab = Cabecalho(200);
        EXPECT_EQ(Troca(buffer, cab), 12);
        EXPECT_EQ(buffer.str(200, 130), TextoEm200(12));
        EXPECT_EQ(buffer.str(0, 200), std::string(200, 'P'));
        EXPECT_EQ(Slot(1).estConex, c.fecha ? 0 : 1);
    }
}

TEST_F(QntTransporte, PedidoComTamanhoInvalidoNaoSai) {
    for (int tamanho : {0, 99'201, 1'001}) {
        SCOPED_TRACE(tamanho);
        Area buffer(1'000, 'P');
        std::string cab = Cabecalho(tamanho);
        EXPECT_EQ(Troca(buffer, cab), 12);
        EXPECT_EQ(buffer.str(200, 130), TextoEm200(12));
    }
    // A buffer too small for the text gets what fits of it.
    Area pequeno(210, 'P');
    std::string cab = Cabecalho(300);
    EXPECT_EQ(Troca(pequeno, cab), 12);
    EXPECT_EQ(pequeno.str(200), "Tamanho de");
    EXPECT_EQ(servidor->Conexoes(), 0);
}

TEST_F(QntTransporte, MensagemDeTamanhoMaximo) {
    std::string dados(99'200, ' ');
    for (std::size_t i = 0; i < dados.size(); i += 7)
        dados[i] = static_cast<char>('a' + i % 26);
    dados.back() = 'Z';
    for (int indCrip : {1, 2}) {
        SCOPED_TRACE(indCrip);
        Area buffer(dados, 99'200);
        std::string cab = Cabecalho(99'200);
        ASSERT_EQ(Troca(buffer, cab, indCrip), 1);
        EXPECT_EQ(buffer.str(), dados);
        EXPECT_EQ(servidor->Pedidos().back().dados, dados);
    }
}

TEST_F(QntTransporte, DuasVagasIndependentes) {
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab, 2, 1, 1), 1);
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab, 2, 1, 2), 1);
    cab = Cabecalho(3);
    ASSERT_EQ(Troca(buffer, cab, 2, 1, 1), 1);
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[0].nsu, 1u);
    EXPECT_EQ(pedidos[1].nsu, 1u);
    EXPECT_EQ(pedidos[2].nsu, 2u);
    EXPECT_EQ(pedidos[0].conexao, pedidos[2].conexao);
    EXPECT_NE(pedidos[0].conexao, pedidos[1].conexao);
    EXPECT_EQ(servidor->Conexoes(), 2);
}

TEST_F(QntTransporte, EsperaQueFalhaDa0020) {
    DefineEsperaDados([](int, int) { return -1; });
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), 20);
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(20));
    EXPECT_EQ(Slot(1).estConex, 0);
}

TEST_F(QntTransporte, ProxySemNomeDa0016) {
    DadosProxy proxy;
    proxy.porta = 8080;
    proxy.maquina = "";
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab, 2, 1, 1, proxy), 16);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
    EXPECT_EQ(buffer.str(200, 130), TextoEm200(16));
}

TEST_F(QntTransporte, SemConfiguracaoDa590) {
    DefineCaminhoConfiguracao(pasta / "falta.conf");
    Area buffer("ALO", 10'200);
    std::string cab = Cabecalho(3);
    EXPECT_EQ(Troca(buffer, cab), CodigoConfiguracao);
    EXPECT_EQ(buffer.str(200, 50), "590 Configuracao da biblioteca ausente ou invalida");
    EXPECT_NE(UltimoErro().find("falta.conf"), std::string::npos) << UltimoErro();
    EXPECT_EQ(servidor->Conexoes(), 0);
}

TEST_F(QntTransporte, CifraDaMensagemVoltaComATabelaDoPedido) {
    // What the fake server encrypts with the reply table, the library decrypts; what the library
    // encrypts, the server reads: checked above end to end. Here the block rounding itself.
    std::uint8_t parte[48] = {};
    std::memcpy(parte, "0123456789abcdefXYZ", 19);
    std::size_t n = 19;
    CifraParteMensagem(300, n, parte);
    EXPECT_EQ(n, 32u);
    n = 32;
    CifraParteMensagem(300, n, parte);
    EXPECT_EQ(n, 32u);
    n = 0;
    CifraParteMensagem(1, n, parte);
    EXPECT_EQ(n, 0u);
}

// The last pad letter, "P" (15 blanks), is a reply like any other: 200 bytes echoed and 41 of
// reply make 241, which the server pads with 15 blanks.
TEST_F(QntTransporte, LetraDeEnchimentoPAceita) {
    const std::string resposta = std::string(40, 'R') + "Z";
    servidor->DefineTratador([&](const Pedido& p) { return RespostaPara(p, resposta); });
    Area buffer(std::string(200, 'P'), 1'000, '.');
    std::string cab = Cabecalho(200);
    ASSERT_EQ(Troca(buffer, cab), 1);
    EXPECT_EQ(buffer.str(200, resposta.size()), resposta);
}

} // namespace
