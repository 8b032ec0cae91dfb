// The network exports of the shared library, as the program sees them, against the fake server.
#include "qnt500/GanchosTeste.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/PontoFalso.h"
#include "qnt500/tests/ServidorFalso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qnt500::teste;

namespace {

class QntExportacoesRede : public ::testing::Test {
protected:
    void SetUp() override {
        servidor = std::make_unique<ServidorFalso>();
        GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste("127.0.0.1", servidor->porta()));
        ASSERT_EQ(Qnt500DefineConfiguracao((pasta / "qnt500.conf").c_str()), 1);
    }
    void TearDown() override {
        // Leave the first slot closed for the next test.
        unsigned char dados[QNT500_TAM_DADOS], cab[QNT500_TAM_CABECALHO] = {};
        EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', dados, cab);
        if (servidor) {
            EXPECT_TRUE(servidor->Erros().empty()) << servidor->Erros().front();
        }
    }

    PastaTemporaria pasta;
    std::unique_ptr<ServidorFalso> servidor;
};

std::string Cabecalho(const char* tamanho) {
    return std::string("QNTW0QNT100QNT100  3006060") + tamanho + "0000" + std::string(15, '0') + "NUBRIXEL" +
           "12345678901200" + std::string(8, ' ') + "0";
}

TEST_F(QntExportacoesRede, EnvRecDadosCliTrocaEFecha) {
    servidor->DefineTratador([](const Pedido& p) { return RespostaPara(p, "RESPOSTA DIRETA"); });
    std::vector<unsigned char> dados(QNT500_TAM_DADOS, ' ');
    std::memcpy(dados.data(), "PEDIDO DIRETO", 13);
    std::string cab = Cabecalho("00013");
    ASSERT_EQ(cab.size(), 81u);
    ASSERT_EQ(EnvRecDadosCli(1, 3, QNT500_TAM_DADOS, '4', dados.data(),
                             reinterpret_cast<unsigned char*>(cab.data())),
              1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dados.data()) + 200, 15), "RESPOSTA DIRETA");
    EXPECT_EQ(cab.substr(26, 9), "002150000");
    const Pedido p = servidor->Pedidos().back();
    EXPECT_EQ(p.indCrip, 2);
    EXPECT_EQ(p.dados, "PEDIDO DIRETO");

    ASSERT_EQ(EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', dados.data(),
                             reinterpret_cast<unsigned char*>(cab.data())),
              1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dados.data()) + 200, 17), "Conexao encerrada");

    // The server's return code comes back as the result.
    servidor->DefineTratador([](const Pedido& p) { return RespostaPara(p, "RECUSADO", 680); });
    cab = Cabecalho("00013");
    EXPECT_EQ(EnvRecDadosCli(1, 3, QNT500_TAM_DADOS, '4', dados.data(),
                             reinterpret_cast<unsigned char*>(cab.data())),
              680);
    EXPECT_EQ(
        EnvRecDadosCli(1, 3, QNT500_TAM_DADOS, '4', nullptr, reinterpret_cast<unsigned char*>(cab.data())),
        520);
}

// The program's pause: the server down, the library's two waits of 10 seconds pass through it in
// slices of at most 100 ms, and NULL gives the real pause back.
TEST_F(QntExportacoesRede, PausaDoPrograma) {
    servidor.reset();
    GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste("127.0.0.1", PontoFalso::PortaLivre()));
    ASSERT_EQ(Qnt500DefineConfiguracao((pasta / "qnt500.conf").c_str()), 1);
    struct Pausas {
        std::vector<int> fatias;
        int ultimaResta = 0;
        int pausas = 0;
    } p;
    Qnt500DefinePausa(
        [](void* c, int ms, int resta) {
            auto* p = static_cast<Pausas*>(c);
            if (p->fatias.empty() || p->ultimaResta == p->fatias.back())
                ++p->pausas;
            p->fatias.push_back(ms);
            p->ultimaResta = resta;
        },
        &p);
    std::vector<unsigned char> dados(QNT500_TAM_DADOS, ' ');
    std::string cab = Cabecalho("00013");
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(EnvRecDadosCli(1, 3, QNT500_TAM_DADOS, '4', dados.data(),
                             reinterpret_cast<unsigned char*>(cab.data())),
              18);
    Qnt500DefinePausa(nullptr, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_EQ(p.pausas, 2);
    EXPECT_EQ(std::accumulate(p.fatias.begin(), p.fatias.end(), 0), 20'000);
    EXPECT_EQ(*std::max_element(p.fatias.begin(), p.fatias.end()), 100);
}

// The program's wait for a reply: a server that takes the request and never answers is waited out
// through it, slice by slice (at most 250 ms each, counted whole), up to the header's 60 seconds: 31
// empty 2-second waits, then 100. NULL gives the real wait back.
TEST_F(QntExportacoesRede, EsperaDoPrograma) {
    servidor->DefineTratador([](const Pedido&) {
        Resposta r;
        r.acao = Resposta::Acao::Cala;
        return r;
    });
    std::vector<int> fatias;
    Qnt500DefineEspera(
        [](void* c, int ms) {
            static_cast<std::vector<int>*>(c)->push_back(ms);
            return 0;
        },
        &fatias);
    std::vector<unsigned char> dados(QNT500_TAM_DADOS, ' ');
    std::memcpy(dados.data(), "PEDIDO DIRETO", 13);
    std::string cab = Cabecalho("00013");
    ASSERT_EQ(cab.substr(23, 3), "060");
    EXPECT_EQ(EnvRecDadosCli(1, 3, QNT500_TAM_DADOS, '4', dados.data(),
                             reinterpret_cast<unsigned char*>(cab.data())),
              100);
    Qnt500DefineEspera(nullptr, nullptr);
    EXPECT_EQ(std::accumulate(fatias.begin(), fatias.end(), 0), 62'000);
    EXPECT_EQ(*std::max_element(fatias.begin(), fatias.end()), 250);
}

// The program's window around its own application requests: the server down, the request's
// attempts and the seconds between them are told in the window the program opened, whose title it
// chose; closing it is the program's. Without it the same request tells nothing.
TEST_F(QntExportacoesRede, JanelaDoProgramaEmVoltaDosPedidos) {
    servidor.reset();
    GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste("127.0.0.1", PontoFalso::PortaLivre()));
    ASSERT_EQ(Qnt500DefineConfiguracao((pasta / "qnt500.conf").c_str()), 1);
    Qnt500DefinePausa([](void*, int, int) {}, nullptr);
    std::vector<std::string> eventos;
    Qnt500DefineProgresso(
        [](void* c, int evento, int, const char* texto) {
            auto* e = static_cast<std::vector<std::string>*>(c);
            const std::string t = texto ? texto : "";
            if (evento == QNT500_PROGRESSO_ABRE)
                e->push_back("abre:" + t);
            else if (evento == QNT500_PROGRESSO_ETAPA && (e->empty() || e->back() != "etapa:" + t))
                e->push_back("etapa:" + t);
            else if (evento == QNT500_PROGRESSO_FECHA)
                e->push_back("fecha");
            return 1;
        },
        &eventos);
    const auto pede = [] {
        std::vector<char> dados(QNT500_TAM_DADOS, ' ');
        std::memcpy(dados.data(), "qnt-arquivos-con_pend", 21);
        char mensagem[QNT500_TAM_MENSAGEM];
        int32_t tamanho = 258, continuacao = 0;
        return EnvRecDadosCliAplic(QNT500_TAM_DADOS, 30, &tamanho, &continuacao, "qnt", "W0QNT360", "QNT360",
                                   "1000", "ZUBORA", "999999999999  ", "", "", mensagem, dados.data());
    };
    EXPECT_EQ(pede(), 18);
    EXPECT_TRUE(eventos.empty()) << "no window of its own";

    EXPECT_EQ(Qnt500AbreJanelaProgresso("Nubrixel consultando o servidor"), 1);
    EXPECT_EQ(pede(), 18);
    Qnt500FechaJanelaProgresso();
    Qnt500FechaJanelaProgresso();
    Qnt500DefineProgresso(nullptr, nullptr);
    Qnt500DefinePausa(nullptr, nullptr);
    std::vector<std::string> esperado{"abre:Nubrixel consultando o servidor",
                                      "etapa:Conectando ao servidor..."};
    for (int tentativa = 2; tentativa <= 3; ++tentativa) {
        const std::string t = "etapa:Tentativa " + std::to_string(tentativa) + " de 3: ";
        for (int s = 10; s >= 1; --s)
            esperado.push_back(t + "nova tentativa em " + std::to_string(s) + " s");
        esperado.push_back(t + "conectando ao servidor...");
    }
    esperado.push_back("fecha");
    EXPECT_EQ(eventos, esperado) << "one close, however often it is asked";
}

TEST_F(QntExportacoesRede, ValidacaoDoPrestador) {
    std::vector<char> dados(QNT500_TAM_DADOS, ' ');
    std::string inicio = "smh-prestador-valida" + std::string(180, ' ') + "01123456" + "0123456789abcdef";
    std::memcpy(dados.data(), inicio.data(), inicio.size());
    char mensagem[QNT500_TAM_MENSAGEM];
    std::memset(mensagem, ' ', sizeof mensagem);
    int32_t tamanho = 240, continuacao = 0;
    ASSERT_EQ(EnvRecDadosCliAplic(QNT500_TAM_DADOS, 30, &tamanho, &continuacao, "SMH", "J7SMHQNT", "NLZUBSEN",
                                  "1000", "ZUBORA  ", "999999999999000000", "", "smh-prestador-valida",
                                  mensagem, dados.data()),
              1);
    EXPECT_EQ(tamanho, 240);
    EXPECT_EQ(continuacao, 0);
    EXPECT_EQ(std::string(dados.data() + 208, 32), servidor->catalogo().ticket);

    const Pedido p = servidor->Pedidos().back();
    EXPECT_EQ(p.cabAplicacao.substr(0, 35), "SMHJ7SMHQNTNLZUBSEN3006030002400000");
    EXPECT_EQ(p.cabAplicacao.substr(50), "ZUBORA  99999999999900" + std::string(8, ' ') + "0");
}

TEST_F(QntExportacoesRede, RecusaDoServidorVaiParaAMensagem) {
    servidor->DefineTratador([](const Pedido& p) { return RespostaPara(p, "602 Transacao invalida", 602); });
    std::vector<char> dados(QNT500_TAM_DADOS, ' ');
    std::memcpy(dados.data(), "qualquer", 8);
    char mensagem[QNT500_TAM_MENSAGEM];
    int32_t tamanho = 8, continuacao = 0;
    EXPECT_EQ(EnvRecDadosCliAplic(QNT500_TAM_DADOS, 30, &tamanho, &continuacao, "SMH", "J7SMHQNT", "NLZUBXXX",
                                  "1000", "ZUBORA  ", "999999999999", "", "", mensagem, dados.data()),
              602);
    EXPECT_EQ(tamanho, 130);
    EXPECT_EQ(std::string(mensagem, QNT500_TAM_MENSAGEM), "602 Transacao invalida" + std::string(108, ' '));

    // A missing argument: 520 with its text, nothing sent.
    const auto antes = servidor->Pedidos().size();
    EXPECT_EQ(EnvRecDadosCliAplic(QNT500_TAM_DADOS, 30, nullptr, &continuacao, "SMH", "J7SMHQNT", "NLZUBXXX",
                                  "1000", "ZUBORA  ", "999999999999", "", "", mensagem, dados.data()),
              520);
    EXPECT_EQ(std::string(mensagem, 32), "520 Ocorreu um erro nao previsto");
    EXPECT_EQ(servidor->Pedidos().size(), antes);
}

// The program's side of a file transfer: the values it passes and its retry rule (the first call
// and up to five more while the failure repeats), with the restart-name buffer of 13 blanks that
// the library fills and the retries pass back.
class QntExportacoesTransferencia : public QntExportacoesRede {
protected:
    void SetUp() override {
        QntExportacoesRede::SetUp();
        for (const char* p : {"orig", "dest", "trab", "prob"})
            ::mkdir((pasta / p).c_str(), 0700);
        char mensagem[QNT500_TAM_MENSAGEM];
        ASSERT_EQ(RegistraParametros(0, (pasta / "nubrixel.log").c_str(), "123456789012", "01123456000100",
                                     "", "", "", "", mensagem),
                  1);
        ticket = TicketPara(ChavesDeTeste(), servidor->catalogo().blocoSenha);
        std::memset(reinicio, ' ', sizeof reinicio);
    }

    // ExecutaNubrixelDLL: returns the results of every call.
    std::vector<int> Executa(const char* opcao, const std::string& nome) {
        std::vector<char> arquivo(nome.begin(), nome.end());
        arquivo.resize(std::max<std::size_t>(arquivo.size() + 1, 13), '\0');
        std::vector<int> resultados;
        int r = 0;
        for (int chamada = 0; chamada < 6; ++chamada) {
            std::memset(mensagem, ' ', sizeof mensagem);
            r = NubrixelDLL(opcao, ticket.c_str(), reinicio, (pasta / "orig").c_str(),
                            (pasta / "dest").c_str(), (pasta / "trab").c_str(), (pasta / "prob").c_str(),
                            arquivo.data(), mensagem);
            resultados.push_back(r);
            if (r == 1)
                break;
        }
        return resultados;
    }

    std::vector<std::string> Trabalho() {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(pasta / "trab"))
            v.push_back(e.path().filename().string());
        return v;
    }

    std::string ticket;
    char reinicio[QNT500_TAM_REINICIO];
    char mensagem[QNT500_TAM_MENSAGEM];
};

Resposta Fecha() {
    Resposta r;
    r.acao = Resposta::Acao::Fecha;
    return r;
}

TEST_F(QntExportacoesTransferencia, Envio50MBComConexaoCaindoDuasVezes) {
    // Billing lines with a noisy half: about 23 MB of stream, some 235 chunks.
    const std::string origem = pasta / "orig/SMHD99999999999900123456789012001100624.075";
    {
        std::mt19937 g(21);
        std::ofstream f(origem, std::ios::binary);
        std::string linha(120, ' ');
        for (long long escrito = 0; escrito < 50LL * 1024 * 1024; escrito += 120) {
            for (int i = 0; i < 60; ++i)
                linha[static_cast<std::size_t>(i)] = static_cast<char>('0' + g() % 10);
            linha.replace(60, 58, "CONTA HOSPITALAR 2024 JOSE DOS SANTOS DIARIA ENFERMARIA   ");
            linha[118] = '\r';
            linha[119] = '\n';
            f << linha;
        }
    }
    int pedacos = 0;
    std::string reinicioVisto;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm") {
            ++pedacos;
            if (pedacos == 40)
                return Fecha(); // the chunk is lost with the connection
            if (pedacos == 120) {
                servidor->Catalogar(p); // the server has it; its reply is lost
                reinicioVisto = std::string(reinicio, 12);
                return Fecha();
            }
        }
        return servidor->Catalogar(p);
    });

    // Each time the server closed the connection while a reply was awaited: 0018.
    EXPECT_EQ(Executa("e", "SMHD99999999999900123456789012001100624.075"), (std::vector<int>{18, 18, 1}));
    EXPECT_EQ(std::string(mensagem, 18), "Arquivo enviado OK");
    EXPECT_EQ(reinicioVisto, "10000001.rne");
    EXPECT_EQ(reinicio[0], '\0');
    EXPECT_TRUE(Trabalho().empty());

    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 1u);
    const ArquivoEnviado& e = enviados[0];
    EXPECT_TRUE(e.concluido) << e.erro;
    // One transfer, continued twice from where the server stood: nothing sent anew from the start.
    EXPECT_EQ(e.inicios, 1);
    EXPECT_EQ(e.reinicios, 2);
    EXPECT_EQ(e.chaves, 3);
    EXPECT_EQ(static_cast<std::uint64_t>(e.pedacos), (e.total + 98'999) / 99'000);
    EXPECT_GT(e.total, 10'000'000u);
    EXPECT_EQ(Sha1DoArquivo(e.reconstruido), Sha1DoArquivo(origem));
    EXPECT_EQ(std::filesystem::file_size(e.reconstruido), std::filesystem::file_size(origem));
}

// The program asks the library whether a kept restart name resumes its file, before it passes the
// name back: the answer changes no file, and the name answered 1 is resumed.
TEST_F(QntExportacoesTransferencia, ReinicioRetomavelAntesDeRetomar) {
    GravaArquivo(pasta / "orig/SMHD40.075", std::string(150'000, 'x') + "\r\n");
    GravaArquivo(pasta / "orig/SMHD41.075", "outro\r\n");
    servidor->DefineTratador(
        [&](const Pedido& p) { return p.Nome() == "qnt-envio-transm" ? Fecha() : servidor->Catalogar(p); });
    std::vector<char> arquivo{'S', 'M', 'H', 'D', '4', '0', '.', '0', '7', '5', '\0'};
    ASSERT_EQ(NubrixelDLL("e", ticket.c_str(), reinicio, (pasta / "orig").c_str(), (pasta / "dest").c_str(),
                          (pasta / "trab").c_str(), (pasta / "prob").c_str(), arquivo.data(), mensagem),
              18);
    ASSERT_EQ(std::string(reinicio), "10000001.rne");
    const std::string rne = LeArquivo(pasta / "trab/10000001.rne"),
                      env = LeArquivo(pasta / "trab/10000001.env");

    const std::string orig = pasta / "orig", trab = pasta / "trab";
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD40.075"), 1);
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD41.075"), 0);
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000002.rne", orig.c_str(), trab.c_str(), "SMHD40.075"), 0);
    EXPECT_EQ(Qnt500ReinicioRetomavel("../trab/10000001.rne", orig.c_str(), trab.c_str(), "SMHD40.075"), 0);
    EXPECT_EQ(Qnt500ReinicioRetomavel(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(LeArquivo(pasta / "trab/10000001.rne"), rne);
    EXPECT_EQ(LeArquivo(pasta / "trab/10000001.env"), env);
    EXPECT_EQ(Trabalho().size(), 2u);

    servidor->DefineTratador({});
    EXPECT_EQ(Executa("e", "SMHD40.075"), (std::vector<int>{1}));
    EXPECT_EQ(reinicio[0], '\0');
    EXPECT_TRUE(Trabalho().empty());
    ASSERT_EQ(servidor->Enviados().size(), 1u);
    EXPECT_TRUE(servidor->Enviados()[0].concluido) << servidor->Enviados()[0].erro;
    EXPECT_EQ(servidor->Enviados()[0].reinicios, 1);
}

TEST_F(QntExportacoesTransferencia, RecepcaoRetomadaComONomeDeReinicio) {
    std::string conteudo(300'000, ' ');
    std::mt19937 g(22);
    for (auto& c : conteudo)
        c = static_cast<char>(g());
    GravaArquivo(pasta / "oferta", conteudo);
    OpcoesSelo o;
    o.nome = "SMHRET00001.075";
    const std::string id = servidor->Oferece(pasta / "oferta", o);
    servidor->catalogo().pedacoRecepcao = 1'000;
    int pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-transm" && ++pedacos == 2) {
            servidor->catalogo().pedacoRecepcao = 99'000;
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(Executa("r", id + ".rec"), (std::vector<int>{18, 1}));
    EXPECT_EQ(std::string(mensagem, 19), "Arquivo recebido OK");
    EXPECT_TRUE(LeArquivo(pasta / "dest/SMHRET00001.075") == conteudo);
    EXPECT_TRUE(Trabalho().empty());
    bool retomada = false;
    for (const auto& p : servidor->Pedidos())
        if (p.Nome() == "qnt-recepcao-transm" && p.dados.compare(55 + 48, 14, "00000000001000") == 0)
            retomada = true;
    EXPECT_TRUE(retomada);
    const auto recibos = servidor->Recibos();
    ASSERT_EQ(recibos.size(), 2u);
    EXPECT_TRUE(recibos[0].erro);
    EXPECT_FALSE(recibos[1].erro);
}

// A program ended (kill -9) inside NubrixelDLL, after the server gave the send its identifier: the
// restart name never came back to it. The library finds its kept restart file by the file being
// sent, and the resume with that name ends the file at the server, once, under that identifier.
// Ended while the identifier's reply was on its way, nothing was kept and nothing of the file went:
// nothing is found, and a new send is the right one.
TEST_F(QntExportacoesTransferencia, EnvioMortoDentroDaChamadaRetomadoPeloNomeAchado) {
#if defined(__SANITIZE_THREAD__)
    // The child is forked from a process whose fake server runs threads; ThreadSanitizer cannot
    // follow a thread such a child starts ("dup thread with used id"). The normal build runs it.
    GTEST_SKIP() << "não roda sob o ThreadSanitizer";
#endif
    const struct {
        const char* caso;
        const char* pedido;  // the request during which the process is ended
        bool servidorCumpre; // the server carries it out before the end
        bool achado;         // a restart file is found
        int reinicios;       // the resume asks the server where it stands (a start it never got goes again)
    } casos[] = {{"na identificação, cumprida pelo servidor", "qnt-arquivo-con_ident", true, false, 0},
                 {"no início do arquivo selado", "qnt-envio-inicio", false, true, 0},
                 {"no primeiro pedaço", "qnt-envio-transm", false, true, 1},
                 {"no pedido de fim, antes de o servidor o cumprir", "qnt-envio-fim", false, true, 1},
                 {"no pedido de fim já cumprido pelo servidor", "qnt-envio-fim", true, true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(servidor->Erros().empty());
        servidor = std::make_unique<ServidorFalso>();
        GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste("127.0.0.1", servidor->porta()));
        ASSERT_EQ(Qnt500DefineConfiguracao((pasta / "qnt500.conf").c_str()), 1);
        const std::string origem = pasta / "orig/SMHD70.075";
        GravaArquivo(origem, std::string(250'000, 'x') + "\r\n");
        std::atomic<pid_t> filho{0};
        std::atomic<bool> morto{false};
        servidor->DefineTratador([&](const Pedido& p) {
            if (p.Nome() == c.pedido && !morto.load()) {
                while (filho.load() == 0)
                    ::usleep(1'000);
                if (c.servidorCumpre)
                    servidor->Catalogar(p);
                ::kill(filho.load(), SIGKILL);
                morto = true;
                return Fecha();
            }
            return servidor->Catalogar(p);
        });
        std::memset(reinicio, ' ', sizeof reinicio);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            char arquivo[] = "SMHD70.075";
            const int r =
                NubrixelDLL("e", ticket.c_str(), reinicio, (pasta / "orig").c_str(), (pasta / "dest").c_str(),
                            (pasta / "trab").c_str(), (pasta / "prob").c_str(), arquivo, mensagem);
            ::_exit(r == 1 ? 0 : 3);
        }
        filho = pid;
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
            << "the send ended by itself (" << estado << ")";
        EXPECT_EQ(std::string(reinicio, sizeof reinicio), std::string(13, ' ')) << "nothing came back";

        // The handler that ended it is left in place (it passes every later request to the
        // catalogue): replacing it could race with its last lines on the server's thread.
        while (!morto.load())
            ::usleep(1'000);
        char achado[QNT500_TAM_REINICIO];
        std::memset(achado, 'x', sizeof achado);
        ASSERT_EQ(
            Qnt500ProcuraReinicio((pasta / "orig").c_str(), (pasta / "trab").c_str(), "SMHD70.075", achado),
            c.achado ? 1 : 0);
        EXPECT_EQ(std::string(achado), c.achado ? "10000001.rne" : "");
        std::memcpy(reinicio, achado, sizeof achado);
        EXPECT_EQ(Executa("e", "SMHD70.075"), (std::vector<int>{1})) << std::string(mensagem, 60);
        EXPECT_EQ(reinicio[0], '\0');
        EXPECT_TRUE(Trabalho().empty());
        // The file concluded once, resumed under its identifier; one given while the reply was on
        // its way holds no data.
        int concluidos = 0;
        for (const auto& e : servidor->Enviados()) {
            if (!e.concluido) {
                EXPECT_EQ(e.recebidos, 0u) << e.identificador;
                continue;
            }
            ++concluidos;
            EXPECT_EQ(e.identificador, c.achado ? "10000001" : "10000002");
            EXPECT_EQ(e.inicios, 1);
            EXPECT_EQ(e.reinicios, c.reinicios);
            EXPECT_EQ(Sha1DoArquivo(e.reconstruido), Sha1DoArquivo(origem));
        }
        EXPECT_EQ(concluidos, 1);
        int identificacoes = 0;
        for (const auto& p : servidor->Pedidos())
            identificacoes += p.Nome() == "qnt-arquivo-con_ident" ? 1 : 0;
        EXPECT_EQ(identificacoes, c.achado ? 1 : 2);
        ::unlink(origem.c_str());
    }
}

// The listing of the send's restart names: every name of the pattern, whatever stands under it, in
// order, one blank between two; nothing else. A buffer one byte short, none, or a folder that cannot be
// read give no listing.
TEST_F(QntExportacoesTransferencia, ListaReiniciosDaOsNomesDoPadrao) {
    const std::string trab = pasta / "trab";
    auto lista = [&](const char* pastaTrab, int tamanho) {
        std::vector<char> b(static_cast<std::size_t>(std::max(tamanho, 1)), 'x');
        const int r = Qnt500ListaReinicios(pastaTrab, tamanho > 0 ? b.data() : nullptr, tamanho);
        if (tamanho > 0) {
            EXPECT_TRUE(r == 1 || b[0] == '\0') << "a refusal leaves the buffer empty";
        }
        return r == 1 ? std::string(b.data()) : std::string("nenhuma");
    };
    EXPECT_EQ(lista(trab.c_str(), 100), "") << "an empty folder";
    GravaArquivo(trab + "/10000003.rne", std::string(300, ' '));
    GravaArquivo(trab + "/10000001.rne", "qualquer coisa");
    ::mkdir((trab + "/10000002.rne").c_str(), 0700);
    ASSERT_EQ(::mkfifo((trab + "/10000004.rne").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/nao-existe", (trab + "/10000005.rne").c_str()), 0);
    // Names of other patterns.
    for (const char* outro : {"10000006.rnr", "10000006.env", "1000006.rne", "10000006.rne.novo",
                              "1000000a.rne", "110000006.rne", "10000006.RNE"})
        GravaArquivo(trab + "/" + outro, "x");
    const std::string esperada = "10000001.rne 10000002.rne 10000003.rne 10000004.rne 10000005.rne";
    EXPECT_EQ(lista(trab.c_str(), 100), esperada);
    EXPECT_EQ(lista((trab + "/").c_str(), static_cast<int>(esperada.size()) + 1), esperada);
    EXPECT_EQ(lista(trab.c_str(), static_cast<int>(esperada.size())), "nenhuma") << "one byte short";
    EXPECT_EQ(lista(trab.c_str(), 0), "nenhuma");
    EXPECT_EQ(lista((pasta / "nao-existe").c_str(), 100), "nenhuma");
    EXPECT_EQ(lista("", 100), "nenhuma");
    EXPECT_EQ(lista(nullptr, 100), "nenhuma");
}

// The search for the restart a call made, by the listing taken before it: a name listed is never
// returned, whatever became of what stands under it (touched ahead, copied back or replaced with a new
// inode); a new name is, even beside an older one touched to look newer. A listing that is not one the
// library writes finds nothing.
TEST_F(QntExportacoesTransferencia, ProcuraReinicioNovoSoPelosNomesQueNaoEstavamAntes) {
    const std::string orig = pasta / "orig", trab = pasta / "trab";
    GravaArquivo(orig + "/SMHD82.075", std::string(150'000, 'w') + "\r\n");
    servidor->DefineTratador(
        [&](const Pedido& p) { return p.Nome() == "qnt-envio-transm" ? Fecha() : servidor->Catalogar(p); });
    auto interrompe = [&] {
        std::memset(reinicio, ' ', sizeof reinicio);
        char arquivo[] = "SMHD82.075";
        return NubrixelDLL("e", ticket.c_str(), reinicio, orig.c_str(), (pasta / "dest").c_str(),
                           trab.c_str(), (pasta / "prob").c_str(), arquivo, mensagem);
    };
    auto novo = [&](const char* antes) {
        char nome[QNT500_TAM_REINICIO];
        std::memset(nome, 'x', sizeof nome);
        const int r = Qnt500ProcuraReinicioNovo(orig.c_str(), trab.c_str(), "SMHD82.075", antes, nome);
        EXPECT_EQ(r == 1, nome[0] != '\0');
        return r == 1 ? std::string(nome) : std::string("nenhum");
    };
    auto listagem = [&] {
        char b[256];
        EXPECT_EQ(Qnt500ListaReinicios(trab.c_str(), b, sizeof b), 1);
        return std::string(b);
    };
    auto inode = [](const std::string& c) {
        struct stat st {};
        EXPECT_EQ(::lstat(c.c_str(), &st), 0);
        return st.st_ino;
    };
    auto adianta = [](const std::string& c, long segundos) {
        struct stat st {};
        ASSERT_EQ(::lstat(c.c_str(), &st), 0);
        timespec t[2] = {st.st_mtim, st.st_mtim};
        t[0].tv_sec += segundos;
        t[1].tv_sec += segundos;
        ASSERT_EQ(::utimensat(AT_FDCWD, c.c_str(), t, AT_SYMLINK_NOFOLLOW), 0);
    };
    // A copy made beside it, then moved over it, or copied back in its place: another inode.
    auto copia = [&](const std::string& c, bool porCima) {
        const std::string conteudo = LeArquivo(c), aparte = trab + "/copia.tmp";
        const ino_t antes = inode(c);
        GravaArquivo(aparte, conteudo);
        if (porCima) {
            ASSERT_EQ(::rename(aparte.c_str(), c.c_str()), 0);
        } else {
            // Moved away and copied back (the one moved kept until then, so its inode is not reused).
            ASSERT_EQ(::rename(c.c_str(), (c + ".fora").c_str()), 0);
            std::filesystem::copy_file(aparte, c);
            ::unlink((c + ".fora").c_str());
            ::unlink(aparte.c_str());
        }
        ASSERT_EQ(LeArquivo(c), conteudo);
        ASSERT_NE(inode(c), antes);
    };

    ASSERT_EQ(interrompe(), 18);
    const std::string rne1 = trab + "/10000001.rne";
    const std::string antes = listagem();
    ASSERT_EQ(antes, "10000001.rne");
    EXPECT_EQ(novo(""), "10000001.rne") << "nothing listed before: the call made it";
    const struct {
        const char* caso;
        std::function<void()> muda;
    } listados[] = {
        {"como estava", [] {}},
        {"tocado 6 s adiante", [&] { adianta(rne1, 6); }},
        {"tocado 1 h adiante", [&] { adianta(rne1, 3600); }},
        {"copiado de volta com cp", [&] { copia(rne1, false); }},
        {"substituído sob o mesmo nome", [&] { copia(rne1, true); }},
    };
    for (const auto& c : listados) {
        SCOPED_TRACE(c.caso);
        c.muda();
        ASSERT_EQ(Qnt500ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD82.075"), 1)
            << "still a whole restart of the file";
        EXPECT_EQ(novo(antes.c_str()), "nenhum");
    }
    // The call makes one of its own: that one, the listed one passed over however new it looks.
    ASSERT_EQ(interrompe(), 18);
    adianta(rne1, 7200);
    EXPECT_EQ(novo(antes.c_str()), "10000002.rne");
    EXPECT_EQ(novo("10000001.rne 10000002.rne"), "nenhum");
    EXPECT_EQ(novo("10000002.rne"), "10000001.rne");
    EXPECT_EQ(novo("10000000.rne 10000001.rne 10000009.rne"), "10000002.rne") << "listed names now gone";
    // Listings the library never writes: nothing is taken for new against them.
    for (const char* ruim :
         {" 10000001.rne", "10000001.rne ", "10000001.rne  10000003.rne", "10000001.rne\t10000003.rne",
          "10000001.rnr", "1000001.rne", "10000001.rne,", "10000001.rne\n"}) {
        SCOPED_TRACE(ruim);
        EXPECT_EQ(novo(ruim), "nenhum");
    }
    EXPECT_EQ(novo(nullptr), "nenhum");
    EXPECT_EQ(Qnt500ProcuraReinicioNovo(orig.c_str(), trab.c_str(), "SMHD82.075", "", nullptr), 0);
    servidor->DefineTratador({});
}

// What the search returns and what it passes over: only a restart file that the resume takes for
// this file, never through a link, never a damaged one or another file's; of two, none (no file time
// tells which one a lost call made).
TEST_F(QntExportacoesTransferencia, ProcuraReinicioSoDevolveOQueARetomadaAceita) {
    const std::string orig = pasta / "orig", trab = pasta / "trab";
    GravaArquivo(orig + "/SMHD80.075", std::string(150'000, 'y') + "\r\n");
    GravaArquivo(orig + "/SMHD81.075", "outro\r\n");
    servidor->DefineTratador(
        [&](const Pedido& p) { return p.Nome() == "qnt-envio-transm" ? Fecha() : servidor->Catalogar(p); });
    auto interrompe = [&](const std::string& nome) {
        std::memset(reinicio, ' ', sizeof reinicio);
        std::vector<char> arquivo(nome.begin(), nome.end());
        arquivo.push_back('\0');
        return NubrixelDLL("e", ticket.c_str(), reinicio, orig.c_str(), (pasta / "dest").c_str(),
                           trab.c_str(), (pasta / "prob").c_str(), arquivo.data(), mensagem);
    };
    auto procura = [&](const char* arquivo) {
        char nome[QNT500_TAM_REINICIO];
        std::memset(nome, 'x', sizeof nome);
        const int r = Qnt500ProcuraReinicio(orig.c_str(), trab.c_str(), arquivo, nome);
        EXPECT_EQ(r == 1, nome[0] != '\0');
        return r == 1 ? std::string(nome) : std::string("nenhum");
    };
    auto mtime = [&](const std::string& caminho, long segundos) {
        timespec t[2] = {{segundos, 0}, {segundos, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, caminho.c_str(), t, AT_SYMLINK_NOFOLLOW), 0);
    };

    EXPECT_EQ(procura("SMHD80.075"), "nenhum") << "an empty work folder";
    ASSERT_EQ(interrompe("SMHD80.075"), 18);
    ASSERT_EQ(interrompe("SMHD80.075"), 18); // a second send of the same file, its name lost too
    ASSERT_EQ(interrompe("SMHD81.075"), 18);
    const std::string rne1 = trab + "/10000001.rne", rne2 = trab + "/10000002.rne";
    ASSERT_TRUE(Existe(rne1) && Existe(rne2) && Existe(trab + "/10000003.rne"));
    // What is left around them: names of the pattern that are no restart files of this library.
    GravaArquivo(trab + "/10000009.rne", std::string(300, 'z'));
    ::mkdir((trab + "/10000008.rne").c_str(), 0700);
    ASSERT_EQ(::mkfifo((trab + "/10000007.rne").c_str(), 0600), 0);
    GravaArquivo(trab + "/1000001.rne", LeArquivo(rne1));
    GravaArquivo(trab + "/10000001.rne.bak", LeArquivo(rne1));
    const auto antes = Trabalho();

    EXPECT_EQ(procura("SMHD81.075"), "10000003.rne") << "the other file's own";
    // Two kept restarts of one file, each resumable: none is taken, whatever their times.
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000002.rne", orig.c_str(), trab.c_str(), "SMHD80.075"), 1);
    mtime(rne1, 1'900'000'000);
    mtime(rne2, 1'800'000'000);
    EXPECT_EQ(procura("SMHD80.075"), "nenhum");
    mtime(rne2, 1'900'000'000);
    EXPECT_EQ(procura("SMHD80.075"), "nenhum");
    // One of them damaged: the other, which the resume takes.
    const std::string inteiro2 = LeArquivo(rne2);
    GravaArquivo(rne2, inteiro2.substr(0, 200));
    EXPECT_EQ(procura("SMHD80.075"), "10000001.rne");
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD80.075"), 1);
    // A link in place of the restart file is not followed, even to a whole restart file.
    const std::string fora = pasta / "fora.rne";
    ::rename(rne1.c_str(), fora.c_str());
    ASSERT_EQ(::symlink(fora.c_str(), rne1.c_str()), 0);
    EXPECT_EQ(procura("SMHD80.075"), "nenhum");
    ::unlink(rne1.c_str());
    ::rename(fora.c_str(), rne1.c_str());
    mtime(rne1, 1'900'000'000);
    // A restart file with a second name elsewhere is not one the library left (the resume would not
    // rewrite it): neither returned nor answered resumable.
    ASSERT_EQ(::link(rne1.c_str(), (pasta / "outro-nome.rne").c_str()), 0);
    EXPECT_EQ(procura("SMHD80.075"), "nenhum");
    EXPECT_EQ(Qnt500ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD80.075"), 0);
    ::unlink((pasta / "outro-nome.rne").c_str());
    EXPECT_EQ(procura("SMHD80.075"), "10000001.rne");
    // Its sealed file gone: no longer resumable, so not returned.
    ::rename((trab + "/10000001.env").c_str(), (pasta / "fora.env").c_str());
    EXPECT_EQ(procura("SMHD80.075"), "nenhum");
    ::rename((pasta / "fora.env").c_str(), (trab + "/10000001.env").c_str());
    EXPECT_EQ(procura("SMHD80.075"), "10000001.rne");
    // Arguments the send would refuse, and no buffer: nothing is searched.
    EXPECT_EQ(procura("../orig/SMHD80.075"), "nenhum");
    EXPECT_EQ(procura(""), "nenhum");
    EXPECT_EQ(Qnt500ProcuraReinicio(orig.c_str(), trab.c_str(), "SMHD80.075", nullptr), 0);
    EXPECT_EQ(Qnt500ProcuraReinicio(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Qnt500ProcuraReinicio(orig.c_str(), (pasta / "nao-existe").c_str(), "SMHD80.075", reinicio), 0);
    // The search changed nothing.
    EXPECT_EQ(Trabalho().size(), antes.size());
    EXPECT_EQ(LeArquivo(rne2), inteiro2.substr(0, 200));

    // The name found is resumed.
    ::unlink((trab + "/10000007.rne").c_str());
    servidor->DefineTratador({});
    std::memcpy(reinicio, "10000001.rne", 13);
    std::vector<char> arquivo{'S', 'M', 'H', 'D', '8', '0', '.', '0', '7', '5', '\0'};
    EXPECT_EQ(NubrixelDLL("e", ticket.c_str(), reinicio, orig.c_str(), (pasta / "dest").c_str(), trab.c_str(),
                          (pasta / "prob").c_str(), arquivo.data(), mensagem),
              1);
    bool concluido = false;
    for (const auto& e : servidor->Enviados())
        if (e.identificador == "10000001")
            concluido = e.concluido;
    EXPECT_TRUE(concluido);
}

// A restart of an earlier content under the same name (a counter set back), out of the work folder when
// the listing was taken and put back after the call made its own: with its times (cp -p) or stamped now
// (a plain cp, the newest file), never the one found, never answered resumable; the call's own is. With
// none of its own, nothing is found; once the file holds the earlier content again, that restart is its.
TEST_F(QntExportacoesTransferencia, ProcuraReinicioSoDoConteudoDeAgora) {
    const std::string orig = pasta / "orig", trab = pasta / "trab", fora = pasta / "fora";
    ::mkdir(fora.c_str(), 0700);
    const std::string antigo = std::string(150'000, 'a') + "\r\n", atual = std::string(150'000, 'b') + "\r\n";
    servidor->DefineTratador(
        [&](const Pedido& p) { return p.Nome() == "qnt-envio-transm" ? Fecha() : servidor->Catalogar(p); });
    auto interrompe = [&] {
        std::memset(reinicio, ' ', sizeof reinicio);
        char arquivo[] = "SMHD83.075";
        return NubrixelDLL("e", ticket.c_str(), reinicio, orig.c_str(), (pasta / "dest").c_str(),
                           trab.c_str(), (pasta / "prob").c_str(), arquivo, mensagem);
    };
    auto novo = [&](const char* antes) {
        char nome[QNT500_TAM_REINICIO];
        const int r = Qnt500ProcuraReinicioNovo(orig.c_str(), trab.c_str(), "SMHD83.075", antes, nome);
        return r == 1 ? std::string(nome) : std::string("nenhum");
    };
    auto retomavel = [&](const char* nome) {
        return Qnt500ReinicioRetomavel(nome, orig.c_str(), trab.c_str(), "SMHD83.075");
    };
    // Copied from `de` to `para`: with the times of the one copied, or stamped now.
    auto copia = [](const std::string& de, const std::string& para, bool comDatas) {
        GravaArquivo(para, LeArquivo(de));
        ::chmod(para.c_str(), 0600);
        if (comDatas) {
            struct stat st {};
            ASSERT_EQ(::stat(de.c_str(), &st), 0);
            const timespec t[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, para.c_str(), t, 0), 0);
        }
    };
    GravaArquivo(orig + "/SMHD83.075", antigo);
    ASSERT_EQ(interrompe(), 18);
    ASSERT_EQ(std::string(reinicio), "10000001.rne");
    for (const char* n : {"10000001.rne", "10000001.env"}) {
        copia(trab + "/" + n, fora + "/" + n, true);
        ::unlink((trab + "/" + n).c_str());
    }
    GravaArquivo(orig + "/SMHD83.075", atual);
    char lista[64];
    ASSERT_EQ(Qnt500ListaReinicios(trab.c_str(), lista, sizeof lista), 1);
    ASSERT_EQ(std::string(lista), "") << "the earlier restart out of the folder when listed";
    ASSERT_EQ(interrompe(), 18);
    ASSERT_EQ(std::string(reinicio), "10000002.rne");
    for (const bool comDatas : {true, false}) {
        SCOPED_TRACE(comDatas ? "cp -p" : "cp");
        for (const char* n : {"10000001.env", "10000001.rne"})
            copia(fora + "/" + n, trab + "/" + n, comDatas);
        EXPECT_EQ(retomavel("10000001.rne"), 0) << "of the earlier content";
        EXPECT_EQ(retomavel("10000002.rne"), 1);
        EXPECT_EQ(novo(lista), "10000002.rne");
        char achado[QNT500_TAM_REINICIO];
        EXPECT_EQ(Qnt500ProcuraReinicio(orig.c_str(), trab.c_str(), "SMHD83.075", achado), 1);
        EXPECT_EQ(std::string(achado), "10000002.rne");
    }
    // The call's own gone: nothing.
    for (const char* n : {"10000002.rne", "10000002.env"})
        copia(trab + "/" + n, fora + "/" + n, true), ::unlink((trab + "/" + n).c_str());
    EXPECT_EQ(novo(lista), "nenhum");
    // The earlier content back under the name: its restart is the one of it.
    GravaArquivo(orig + "/SMHD83.075", antigo);
    EXPECT_EQ(retomavel("10000001.rne"), 1);
    EXPECT_EQ(novo(lista), "10000001.rne");
    servidor->DefineTratador({});
}

TEST_F(QntExportacoesTransferencia, SemBuffersDoChamadorNaoQuebra) {
    GravaArquivo(pasta / "orig/SMHD1.075", "x\r\n");
    char arquivo[] = "SMHD1.075";
    EXPECT_EQ(NubrixelDLL("e", ticket.c_str(), nullptr, (pasta / "orig").c_str(), nullptr,
                          (pasta / "trab").c_str(), (pasta / "prob").c_str(), arquivo, nullptr),
              1);
    EXPECT_EQ(NubrixelDLL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              547);
}

} // namespace
