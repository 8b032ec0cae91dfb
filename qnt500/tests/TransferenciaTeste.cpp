// File transfers against the fake server: the entry's checks and codes, the send (authorisation,
// identification, preparation, chunks, restart from the server's position, the unauthorised file),
// the receive (chunks, restart from the local length, the short or inconsistent transfer, unsealing
// and checks, the received name, collisions) and the receipt. The fake server unseals, inflates
// and checks what it is sent, and seals what it serves, with its own code.
#include "qnt500/tests/RedeTeste.h"

#include "qnt500/Arquivos.h"
#include "qnt500/Interface.h"
#include "qnt500/Transferencia.h"
#include "qnt500/tests/SeloServidor.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

int Progresso(void* c, int evento, int valor, const char* texto) {
    auto* v = static_cast<std::vector<std::string>*>(c);
    switch (evento) {
    case QNT500_PROGRESSO_ABRE:
        v->push_back(std::string("ABRE:") + texto);
        break;
    case QNT500_PROGRESSO_FAIXA:
        v->push_back("FAIXA:" + std::to_string(valor));
        break;
    case QNT500_PROGRESSO_POSICAO:
        v->push_back("POSICAO:" + std::to_string(valor));
        break;
    case QNT500_PROGRESSO_ETAPA:
        v->push_back(std::string("ETAPA:") + texto);
        break;
    default:
        v->push_back("FECHA");
    }
    return 1;
}

std::string Registro(const Pedido& p) {
    return p.dados.substr(55, 145);
}

std::string Aleatorio(std::size_t n, std::uint32_t semente = 1) {
    std::mt19937 g(semente);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(g());
    return s;
}

// A billing-like text file of `linhas` lines of 78 characters and CR LF.
std::string Faturamento(int linhas) {
    std::string s;
    char linha[96];
    for (int i = 0; i < linhas; ++i) {
        std::snprintf(linha, sizeof linha, "75%06d%013d%-30.30s%08d%-17.17s\r\n", 123456, 1000000 + i * 7,
                      "MARIA DA SILVA", 20240610 + i % 20, "CONSULTA");
        s += linha;
    }
    return s;
}

std::uint64_t Tamanho(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::vector<std::string> Conteudo(const std::string& pasta) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

std::string TextoDe(int codigo) {
    std::string t = TextoCodigo(codigo) + ' ';
    t.resize(TamMensagem, ' ');
    return t;
}

class QntTransferencia : public RedeTeste {
protected:
    void SetUp() override {
        RedeTeste::SetUp();
        for (const char* p : {"orig", "dest", "trab", "prob"})
            ::mkdir((pasta / p).c_str(), 0700);
        log.DefineDestino(pasta.caminho(), "log.txt");
        estado.registrado = true;
        estado.codUsuario = "12345678901200";
        estado.subCodigo = "01123456000100";
        ticket = TicketPara(ChavesDeTeste(), servidor->catalogo().blocoSenha);
        DefineProgresso(Progresso, &eventos);
    }
    void TearDown() override {
        DefineProgresso(nullptr, nullptr);
        RedeTeste::TearDown();
    }

    int Chama(const char* opcao, char* arquivo) {
        return NubrixelDLL(estado, log, opcao, ticket.c_str(), reinicio.get(), orig.c_str(), dest.c_str(),
                           trab.c_str(), prob.c_str(), arquivo, mensagem.get());
    }
    int Envia(const std::string& nome) {
        Area arquivo(nome, nome.size() + 1, '\0');
        return Chama("e", arquivo.get());
    }
    // The caller's 13-byte file-name buffer of a receive.
    int Recebe(Area& arquivo) { return Chama("r", arquivo.get()); }

    std::string Reinicio() { return std::string(reinicio.get(), ::strnlen(reinicio.get(), 13)); }
    std::string Mensagem() { return mensagem.str(); }
    // The entries hold folder paths of any length: read with their continuation lines joined.
    std::string Log() { return EntradasLog(log.ArquivoDoMes(agora)); }
    std::vector<std::string> Nomes(std::size_t desde = 0) {
        std::vector<std::string> v;
        auto pedidos = servidor->Pedidos();
        for (std::size_t i = desde; i < pedidos.size(); ++i)
            v.push_back(pedidos[i].Nome());
        return v;
    }
    std::vector<Pedido> Pedidos(const std::string& nome) {
        std::vector<Pedido> v;
        for (auto& p : servidor->Pedidos())
            if (p.Nome() == nome)
                v.push_back(p);
        return v;
    }
    // Sets a file's last change to 10/06/2024 09:08:07 (local time).
    void Datado(const std::string& caminho) {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 5;
        t.tm_mday = 10;
        t.tm_hour = 9;
        t.tm_min = 8;
        t.tm_sec = 7;
        t.tm_isdst = -1;
        timespec tempos[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
        ::utimensat(AT_FDCWD, caminho.c_str(), tempos, 0);
    }
    std::string Carimbo() {
        std::tm local{};
        localtime_r(&agora, &local);
        char texto[32];
        std::strftime(texto, sizeof texto, "%Y%m%d%H%M%S", &local);
        return texto;
    }
    // A new server, whose identifiers start again at 10000001, and a blank restart name.
    void ServidorNovo() {
        ReiniciaTransporte();
        servidor = std::make_unique<ServidorFalso>();
        Configura(servidor->porta());
        std::memcpy(reinicio.get(), "            ", 13);
    }
    // The server closes the connection at the first chunk of a send: the call ends with 0018, and
    // the restart file (phase "3") and the sealed file stay for a resume.
    void FechaNoPrimeiroPedaco() {
        servidor->DefineTratador([this](const Pedido& p) {
            if (p.Nome() == "qnt-envio-transm") {
                Resposta r;
                r.acao = Resposta::Acao::Fecha;
                return r;
            }
            return servidor->Catalogar(p);
        });
    }
    // The restart file of send 10000001 as a call ended before the file was sealed leaves it: phase
    // "0", no sealed file.
    void AntesDoSelo() {
        std::string bruto = LeArquivo(trab + "/10000001.rne");
        bruto[4] = '0';
        ::unlink((trab + "/10000001.rne").c_str());
        GravaArquivo(trab + "/10000001.rne", bruto);
        ::unlink((trab + "/10000001.env").c_str());
    }
    // The server serves chunks of 1,000 bytes and closes the connection at the second: a receive
    // ends with 0018, its restart file and its first 1,000 bytes kept.
    void FechaNoSegundoPedacoRecebido() {
        servidor->catalogo().pedacoRecepcao = 1'000;
        auto pedacos = std::make_shared<int>(0);
        servidor->DefineTratador([this, pedacos](const Pedido& p) {
            if (p.Nome() == "qnt-recepcao-transm" && ++*pedacos == 2) {
                Resposta r;
                r.acao = Resposta::Acao::Fecha;
                return r;
            }
            return servidor->Catalogar(p);
        });
    }
    // Offers a file to receive; its receive buffer holds "<id>.rec".
    std::string Oferece(const std::string& conteudo,
                        const std::string& nome = "/nubrixel/saida/SMHRET0001.075", OpcoesSelo o = {}) {
        GravaArquivo(pasta / "oferta.tmp", conteudo);
        o.nome = nome;
        return servidor->Oferece(pasta / "oferta.tmp", o);
    }

    EstadoBiblioteca estado;
    qnt500::Log log;
    std::string ticket;
    std::string orig = pasta / "orig", dest = pasta / "dest", trab = pasta / "trab", prob = pasta / "prob";
    Area reinicio{13, ' '}; // as the program passes it: 13 blanks
    Area mensagem{TamMensagem, 'x'};
    std::vector<std::string> eventos;
};

// ---- The entry ----

struct CasoEntrada {
    friend void PrintTo(const CasoEntrada& c, std::ostream* os) { *os << c.nome; }
    const char* nome;
    const char* opcao;
    const char* ticket;
    const char* reinicio;
    const char* orig;
    const char* dest;
    const char* trab;
    const char* prob;
    const char* arquivo;
    int codigo;
};

class QntTransferenciaEntrada : public QntTransferencia, public ::testing::WithParamInterface<CasoEntrada> {};

TEST_P(QntTransferenciaEntrada, CodigoSemTocarNoServidor) {
    const auto& c = GetParam();
    GravaArquivo(orig + "/SMHD1.075", "x\r\n");
    auto pasta_ = [&](const char* p) -> std::string {
        if (!p)
            return {};
        std::string s = p;
        if (s.rfind("@", 0) == 0)
            return pasta / s.substr(1);
        return s;
    };
    const std::string o = pasta_(c.orig), d = pasta_(c.dest), t = pasta_(c.trab), pr = pasta_(c.prob);
    Area nomeReinicio(c.reinicio ? c.reinicio : "", 13, '\0');
    Area arquivo(c.arquivo ? c.arquivo : "", 64, '\0');
    int r = NubrixelDLL(estado, log, c.opcao, c.ticket, nomeReinicio.get(), c.orig ? o.c_str() : nullptr,
                        c.dest ? d.c_str() : nullptr, c.trab ? t.c_str() : nullptr,
                        c.prob ? pr.c_str() : nullptr, c.arquivo ? arquivo.get() : nullptr, mensagem.get());
    EXPECT_EQ(r, c.codigo);
    EXPECT_EQ(Mensagem(), TextoDe(c.codigo));
    EXPECT_TRUE(servidor->Pedidos().empty());
}

const std::string kLonga(138, 'p');

INSTANTIATE_TEST_SUITE_P(
    Casos, QntTransferenciaEntrada,
    ::testing::Values(
        CasoEntrada{"opcao", "x", "00", "", "@orig", "@dest", "@trab", "@prob", "SMHD1.075", 547},
        CasoEntrada{"opcao_vazia", "", "00", "", "@orig", "@dest", "@trab", "@prob", "SMHD1.075", 547},
        CasoEntrada{"sem_ticket", "e", "", "", "@orig", "@dest", "@trab", "@prob", "SMHD1.075", 548},
        CasoEntrada{"sem_trab", "e", "00", "", "@orig", "@dest", nullptr, "@prob", "SMHD1.075", 550},
        CasoEntrada{"sem_prob", "E", "00", "", "@orig", "@dest", "@trab", "", "SMHD1.075", 551},
        CasoEntrada{"sem_orig", "e", "00", "", "", "@dest", "@trab", "@prob", "SMHD1.075", 552},
        CasoEntrada{"orig_longa", "e", "00", "", kLonga.c_str(), "@dest", "@trab", "@prob", "SMHD1.075", 552},
        CasoEntrada{"sem_dest", "r", "00", "", "@orig", nullptr, "@trab", "@prob", "12345678.rec", 554},
        CasoEntrada{"trab_ausente", "e", "00", "", "@orig", "@dest", "@nada", "@prob", "SMHD1.075", 575},
        CasoEntrada{"reinicio_7_digitos", "e", "00", "1234567.rne", "@orig", "@dest", "@trab", "@prob",
                    "SMHD1.075", 557},
        CasoEntrada{"reinicio_rnr_no_envio", "e", "00", "12345678.rnr", "@orig", "@dest", "@trab", "@prob",
                    "SMHD1.075", 557},
        CasoEntrada{"reinicio_rne_na_recepcao", "r", "00", "12345678.rne", "@orig", "@dest", "@trab", "@prob",
                    "12345678.rec", 557},
        CasoEntrada{"reinicio_letras", "e", "00", "1234567a.rne", "@orig", "@dest", "@trab", "@prob",
                    "SMHD1.075", 557},
        CasoEntrada{"sem_arquivo", "e", "00", "", "@orig", "@dest", "@trab", "@prob", "", 556},
        CasoEntrada{"arquivo_com_pasta", "e", "00", "", "@orig", "@dest", "@trab", "@prob", "../SMHD1.075",
                    556},
        CasoEntrada{"arquivo_ponto_ponto", "e", "00", "", "@orig", "@dest", "@trab", "@prob", "..", 556},
        CasoEntrada{"recepcao_7_digitos", "r", "00", "", "@orig", "@dest", "@trab", "@prob", "1234567.rec",
                    556},
        CasoEntrada{"recepcao_extensao", "r", "00", "", "@orig", "@dest", "@trab", "@prob", "12345678.txt",
                    556}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(QntTransferencia, SemRegistroDa566) {
    estado.registrado = false;
    EXPECT_EQ(Envia("SMHD1.075"), 566);
    EXPECT_EQ(Mensagem(), TextoDe(566));
    EXPECT_TRUE(servidor->Pedidos().empty());
}

TEST_F(QntTransferencia, OitoBrancosComecamUmEnvioNovo) {
    GravaArquivo(orig + "/SMHD1.075", Faturamento(10));
    std::memcpy(reinicio.get(), "        \0", 9);
    EXPECT_EQ(Envia("SMHD1.075"), 1);
    EXPECT_EQ(Pedidos("qnt-arquivo-con_ident").size(), 1u);
}

// ---- Send ----

TEST_F(QntTransferencia, EnvioCompleto) {
    const std::string conteudo = Faturamento(4'000);
    GravaArquivo(orig + "/SMHD00000001.075", conteudo);
    Datado(orig + "/SMHD00000001.075");
    std::string noInicio;
    servidor->DefineTratador([&](const Pedido& p) {
        // The restart file and the caller's restart name exist once the identifier is known.
        if (p.Nome() == "qnt-envio-inicio") {
            noInicio =
                Reinicio() + "|" + (Existe(trab + "/10000001.rne") ? LeArquivo(trab + "/10000001.rne") : "");
        }
        return servidor->Catalogar(p);
    });
    ASSERT_EQ(Envia("SMHD00000001.075"), 1) << Mensagem();
    EXPECT_EQ(Mensagem(), "Arquivo enviado OK" + std::string(TamMensagem - 18, ' '));
    EXPECT_EQ(Reinicio(), "");
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_TRUE(Existe(orig + "/SMHD00000001.075")); // the program deletes it, not the library

    const std::string caminho = orig + "/SMHD00000001.075";
    ASSERT_EQ(noInicio.substr(0, 13), "10000001.rne|");
    const std::string arqReinicio = noInicio.substr(13);
    ASSERT_EQ(arqReinicio.size(), 384u);
    EXPECT_EQ(arqReinicio[4], '2');
    EXPECT_EQ(arqReinicio.substr(13, 8), "10000001");
    EXPECT_EQ(arqReinicio.substr(145, caminho.size() + 1), caminho + '\0');
    // Tied to the content sealed: its size and SHA-256.
    EXPECT_EQ(arqReinicio.substr(300), VinculoArquivo(caminho));
    const std::string tamanho = std::to_string(LeArquivo(caminho).size());
    EXPECT_EQ(arqReinicio.substr(300, 20), std::string(20 - tamanho.size(), '0') + tamanho);

    std::vector<std::string> esperados = {"qnt-usuario-valida", "qnt-transacao-env", "qnt-arquivo-con_ident",
                                          "qnt-envio-inicio"};
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 1u);
    const ArquivoEnviado& e = enviados[0];
    for (int i = 0; i < e.pedacos; ++i)
        esperados.push_back("qnt-envio-transm");
    esperados.push_back("qnt-envio-fim");
    EXPECT_EQ(Nomes(), esperados);
    EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_EQ(LeArquivo(e.reconstruido), conteudo);
    EXPECT_EQ(e.caminho, caminho);

    const std::string& t = e.trailer;
    EXPECT_EQ(t.substr(8, 14), "00000000" + std::to_string(conteudo.size()));
    EXPECT_EQ(t.substr(38, 18), "10/06/202409:08:07");
    EXPECT_EQ(t.substr(354, 12), "000076000076");
    EXPECT_EQ(t.substr(372, 17), "00000000004000F T");
    EXPECT_EQ(t.substr(206, 8), "10000001");
    EXPECT_EQ(Pedidos("qnt-envio-inicio")[0].dados.substr(200), caminho);
    EXPECT_EQ(Registro(Pedidos("qnt-envio-inicio")[0])[21], 'T');
    EXPECT_EQ(Registro(Pedidos("qnt-envio-inicio")[0]).substr(34, 14),
              "000000000" + std::to_string(Tamanho(e.selado)));
    // The option letter travels in every request of the transfer.
    for (const auto& p : servidor->Pedidos())
        EXPECT_EQ(p.dados[49], 'e') << p.Nome();

    EXPECT_EQ(eventos.front(), "ABRE:Nubrixel enviando arquivo");
    EXPECT_EQ(eventos.back(), "FECHA");
    EXPECT_NE(std::find(eventos.begin(), eventos.end(), "ETAPA:Criptografando..."), eventos.end());
    EXPECT_NE(std::find(eventos.begin(), eventos.end(), "FAIXA:20"), eventos.end());
    const std::string l = Log();
    EXPECT_NE(l.find("***** NubrixelDLL inicializando - parametros recebidos:"), std::string::npos);
    EXPECT_NE(l.find("Enviou o arquivo " + caminho), std::string::npos);
    EXPECT_NE(l.find("Arquivo enviado OK"), std::string::npos);
}

// The server down: the progress window is up from the logon's first connection, tells the
// attempts and the waits between them, and closes before the code is returned.
TEST_F(QntTransferencia, ServidorForaDoArContadoNaJanelaDesdeALogon) {
    GravaArquivo(orig + "/SMHD1.035", "dados\r\n");
    servidor.reset();
    Configura(PontoFalso::PortaLivre());
    for (const char* opcao : {"e", "r"}) {
        SCOPED_TRACE(opcao);
        eventos.clear();
        pausas.clear();
        Area arquivo(*opcao == 'e' ? "SMHD1.035" : "00000001.rec", 13, '\0');
        EXPECT_EQ(Chama(opcao, arquivo.get()), 18);
        EXPECT_EQ(Mensagem(), TextoDe(18));
        EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
        ASSERT_GE(eventos.size(), 3u);
        EXPECT_EQ(eventos.front(),
                  *opcao == 'e' ? "ABRE:Nubrixel enviando arquivo" : "ABRE:Nubrixel recebendo arquivo");
        EXPECT_EQ(eventos[1], "ETAPA:Conectando ao servidor...");
        for (const char* etapa : {"ETAPA:Tentativa 2 de 3: nova tentativa em 10 s",
                                  "ETAPA:Tentativa 2 de 3: nova tentativa em 1 s",
                                  "ETAPA:Tentativa 2 de 3: conectando ao servidor...",
                                  "ETAPA:Tentativa 3 de 3: nova tentativa em 10 s",
                                  "ETAPA:Tentativa 3 de 3: conectando ao servidor..."})
            EXPECT_NE(std::find(eventos.begin(), eventos.end(), etapa), eventos.end()) << etapa;
        EXPECT_EQ(eventos.back(), "FECHA");
        // One window for the whole call: the library's steps are told in it, none after it closed.
        EXPECT_EQ(std::count_if(eventos.begin(), eventos.end(),
                                [](const std::string& e) { return e.rfind("ABRE:", 0) == 0; }),
                  1);
    }
}

TEST_F(QntTransferencia, EnvioEmPedacosDe99000) {
    GravaArquivo(orig + "/SMHA1.zip", Aleatorio(250'000));
    ASSERT_EQ(Envia("SMHA1.zip"), 1) << Mensagem();
    const auto e = servidor->Enviados().at(0);
    EXPECT_TRUE(e.concluido) << e.erro;
    const auto pedacos = Pedidos("qnt-envio-transm");
    ASSERT_EQ(pedacos.size(), 3u);
    std::uint64_t soma = 0;
    for (std::size_t i = 0; i < pedacos.size(); ++i) {
        const std::size_t n = pedacos[i].tamanhoDados - 200;
        if (i + 1 < pedacos.size()) {
            EXPECT_EQ(n, 99'000u);
        }
        soma += n;
        EXPECT_EQ(std::stoull(Registro(pedacos[i]).substr(48, 14)), soma);
        EXPECT_EQ(pedacos[i].indCrip, 1);
    }
    EXPECT_EQ(soma, e.total);
    EXPECT_EQ(Registro(Pedidos("qnt-envio-fim")[0])[4], '9');
    EXPECT_EQ(e.trailer[388], 'B');
}

TEST_F(QntTransferencia, Envio50MBPeloArquivoDeTrabalho) {
    // The server rebuilds and checks 50 MB at the end: waited for at the library's own pace.
    fatiaEsperaRealMs = FatiaEsperaMs;
    // Half of every line is noise: the stream passes 10,000,000 bytes and goes through ".ccc".
    std::mt19937 g(5);
    {
        std::ofstream f(orig + "/SMHD50.075", std::ios::binary);
        std::string linha(120, ' ');
        for (long long escrito = 0; escrito < 50LL * 1024 * 1024; escrito += 120) {
            for (int i = 0; i < 60; ++i)
                linha[static_cast<std::size_t>(i)] = static_cast<char>('0' + g() % 10);
            linha.replace(60, 58, "NOTA DE CONSULTA MEDICA 2024 MARIA DA SILVA RUA DAS FLORES");
            linha[118] = '\r';
            linha[119] = '\n';
            f << linha;
        }
    }
    ASSERT_EQ(Envia("SMHD50.075"), 1) << Mensagem();
    const auto e = servidor->Enviados().at(0);
    EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_GT(e.total, 10'000'000u);
    EXPECT_EQ(Sha1DoArquivo(e.reconstruido), Sha1DoArquivo(orig + "/SMHD50.075"));
    EXPECT_EQ(Tamanho(e.reconstruido), Tamanho(orig + "/SMHD50.075"));
    EXPECT_EQ(e.trailer.substr(354, 12), "000118000118");
    EXPECT_TRUE(Conteudo(trab).empty());
}

TEST_F(QntTransferencia, RetomaDaPosicaoQueOServidorInforma) {
    GravaArquivo(orig + "/SMHD2.075", Aleatorio(400'000, 2));
    int pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm" && ++pedacos == 2) {
            // The server kept 12,345 bytes and the connection breaks.
            servidor->RecuaEnvio(Registro(p).substr(13, 8), 12'345);
            Resposta r;
            r.acao = Resposta::Acao::Fecha;
            return r;
        }
        return servidor->Catalogar(p);
    });
    // Closed while the reply is awaited: the table's 0018.
    EXPECT_EQ(Envia("SMHD2.075"), 18);
    EXPECT_EQ(Mensagem(), TextoDe(18));
    EXPECT_EQ(Reinicio(), "10000001.rne");
    EXPECT_EQ(Conteudo(trab), (std::vector<std::string>{"10000001.env", "10000001.rne"}));
    const std::string selado = LeArquivo(trab + "/10000001.env");

    const std::size_t antes = servidor->Pedidos().size();
    ASSERT_EQ(Envia("SMHD2.075"), 1) << Mensagem();
    const auto nomes = Nomes(antes);
    ASSERT_GE(nomes.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(nomes.begin(), nomes.begin() + 5),
              (std::vector<std::string>{"qnt-usuario-valida", "qnt-transacao-env", "qnt-obtem-chave",
                                        "qnt-envio-reinicio", "qnt-envio-transm"}));
    const auto p = servidor->Pedidos()[antes + 4];
    EXPECT_EQ(Registro(p).substr(48, 14), "00000000111345");
    const auto e = servidor->Enviados().at(0);
    EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_EQ(e.inicios, 1);
    EXPECT_EQ(e.reinicios, 1);
    EXPECT_TRUE(LeArquivo(e.selado) == selado);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_NE(Log().find("Entrando em reinicio - arquivo " + orig + "/SMHD2.075"), std::string::npos);
}

// The connection lost between two requests of one transfer, before the next one went (closed by a
// strict server, which holds the logon and the file's authorisation to their connection, or by the
// idle limit while the file is prepared): the exchange begins again with a logon on a new
// connection and the transfer goes on from its restart name; no request goes on a connection that
// had no logon, and the file is identified once.
TEST_F(QntTransferencia, ConexaoPerdidaEntrePedidosRecomecaATrocaComLogon) {
    const struct {
        const char* caso;
        const char* fechaDepoisDe; // the request after whose reply the server closes the connection
        bool ociosa;               // the idle limit passes while the file is prepared
        std::vector<std::string> nomes;
    } casos[] = {
        {"fechada depois da identificacao",
         "qnt-arquivo-con_ident",
         false,
         {"qnt-usuario-valida", "qnt-transacao-env", "qnt-arquivo-con_ident", "qnt-usuario-valida",
          "qnt-transacao-env", "qnt-obtem-chave", "qnt-envio-inicio", "qnt-envio-transm", "qnt-envio-transm",
          "qnt-envio-fim"}},
        {"fechada depois da autorizacao",
         "qnt-transacao-env",
         false,
         {"qnt-usuario-valida", "qnt-transacao-env", "qnt-usuario-valida", "qnt-transacao-env",
          "qnt-arquivo-con_ident", "qnt-envio-inicio", "qnt-envio-transm", "qnt-envio-transm",
          "qnt-envio-fim"}},
        {"fechada depois do primeiro pedaco",
         "qnt-envio-transm",
         false,
         {"qnt-usuario-valida", "qnt-transacao-env", "qnt-arquivo-con_ident", "qnt-envio-inicio",
          "qnt-envio-transm", "qnt-usuario-valida", "qnt-transacao-env", "qnt-obtem-chave",
          "qnt-envio-reinicio", "qnt-envio-transm", "qnt-envio-fim"}},
        {"ociosa durante a preparacao",
         "",
         true,
         {"qnt-usuario-valida", "qnt-transacao-env", "qnt-arquivo-con_ident", "qnt-usuario-valida",
          "qnt-transacao-env", "qnt-obtem-chave", "qnt-envio-inicio", "qnt-envio-transm", "qnt-envio-transm",
          "qnt-envio-fim"}},
    };
    GravaArquivo(orig + "/SMHD20.075", Aleatorio(150'000, 20));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ReiniciaTransporte();
        servidor = std::make_unique<ServidorFalso>();
        Configura(servidor->porta());
        servidor->catalogo().porConexao = true;
        bool fechou = false;
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = servidor->Catalogar(p);
            if (!fechou && p.Nome() == c.fechaDepoisDe) {
                fechou = true;
                r.fechaDepois = true;
            }
            return r;
        });
        struct Preparo {
            std::time_t* agora;
            bool ociosa;
            static int Evento(void* contexto, int evento, int, const char* texto) {
                auto* p = static_cast<Preparo*>(contexto);
                if (p->ociosa && evento == QNT500_PROGRESSO_ETAPA &&
                    std::string(texto) == "Preparando o arquivo...") {
                    *p->agora += LimiteOcioso + 1;
                    p->ociosa = false;
                }
                return 1;
            }
        } preparo{&agora, c.ociosa};
        DefineProgresso(Preparo::Evento, &preparo);
        std::memcpy(reinicio.get(), "            ", 13);
        ASSERT_EQ(Envia("SMHD20.075"), 1) << Mensagem();
        DefineProgresso(nullptr, nullptr);
        EXPECT_EQ(Nomes(), c.nomes);
        EXPECT_EQ(servidor->Conexoes(), 2);
        const auto enviados = servidor->Enviados();
        ASSERT_EQ(enviados.size(), 1u);
        EXPECT_TRUE(enviados[0].concluido) << enviados[0].erro;
        EXPECT_EQ(enviados[0].inicios, 1);
        EXPECT_EQ(Reinicio(), "");
        EXPECT_TRUE(Conteudo(trab).empty());
        EXPECT_NE(Log().find("Conexao com o servidor perdida entre dois pedidos"), std::string::npos);
        EXPECT_TRUE(servidor->Erros().empty()) << Junta(servidor->Erros());
    }
}

// A receive whose connection the strict server closes after the key request: begun again with a
// logon, resumed from its restart file, and its receipt sent on a connection that had the logon.
TEST_F(QntTransferencia, RecepcaoComConexaoPerdidaEntrePedidos) {
    servidor->catalogo().porConexao = true;
    const std::string conteudo = Faturamento(300);
    const std::string id = Oferece(conteudo);
    bool fechou = false;
    servidor->DefineTratador([&](const Pedido& p) {
        Resposta r = servidor->Catalogar(p);
        if (!fechou && p.Nome() == "qnt-obtem-chave") {
            fechou = true;
            r.fechaDepois = true;
        }
        return r;
    });
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_EQ(Nomes(),
              (std::vector<std::string>{"qnt-usuario-valida", "qnt-obtem-chave", "qnt-usuario-valida",
                                        "qnt-obtem-chave", "qnt-recepcao-inicio", "qnt-recepcao-transm",
                                        "qnt-recepcao-fim", "qnt-docrecebidocliente-atu"}));
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), conteudo);
    ASSERT_EQ(servidor->Recibos().size(), 1u);
    EXPECT_FALSE(servidor->Recibos()[0].erro);
}

// A server that closes the connection after every reply: the exchange is begun again a few times,
// not for ever, and the call ends as a connection failure with the restart name kept.
TEST_F(QntTransferencia, RecomecosDaTrocaTemLimite) {
    servidor->catalogo().porConexao = true;
    servidor->DefineTratador([&](const Pedido& p) {
        Resposta r = servidor->Catalogar(p);
        r.fechaDepois = true;
        return r;
    });
    GravaArquivo(orig + "/SMHD21.075", Aleatorio(1'000, 21));
    EXPECT_EQ(Envia("SMHD21.075"), 18);
    EXPECT_EQ(Mensagem(), TextoDe(18));
    // Each logon's connection is gone before the next request: that request never goes.
    EXPECT_EQ(Nomes(), std::vector<std::string>(3, "qnt-usuario-valida"));
    EXPECT_EQ(servidor->Conexoes(), 3);
    EXPECT_EQ(Reinicio(), "");
}

// The last request ("qnt-envio-fim") carried out by the server, its reply lost: the call fails
// with the restart name filled in. Called again with that name, whatever the code was, and after
// a call that could not reach the server at all, the library resumes the same file: it asks the
// server where it stands, sends no chunk again and ends the file with its end request, which the
// server takes; no second identifier, the file once on the server.
TEST_F(QntTransferencia, FimCumpridoComRespostaPerdidaRetomaOMesmoArquivo) {
    for (const auto acao : {Resposta::Acao::Fecha, Resposta::Acao::Reinicia}) {
        SCOPED_TRACE(acao == Resposta::Acao::Fecha ? "fechada" : "reiniciada");
        ServidorNovo();
        GravaArquivo(orig + "/SMHD22.075", Aleatorio(150'000, 22));
        bool perdeu = false;
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = servidor->Catalogar(p);
            if (!perdeu && p.Nome() == "qnt-envio-fim") {
                perdeu = true;
                r.acao = acao;
            }
            return r;
        });
        EXPECT_EQ(Envia("SMHD22.075"), acao == Resposta::Acao::Fecha ? 18 : 21);
        EXPECT_EQ(Reinicio(), "10000001.rne");
        ASSERT_EQ(servidor->Enviados().size(), 1u);
        EXPECT_TRUE(servidor->Enviados()[0].concluido) << "carried out before its reply was lost";

        // The server out of reach for one call: the name stays.
        Configura(PontoFalso::PortaLivre());
        EXPECT_EQ(Envia("SMHD22.075"), 18);
        EXPECT_EQ(Reinicio(), "10000001.rne");

        Configura(servidor->porta());
        const std::size_t antes = servidor->Pedidos().size();
        ASSERT_EQ(Envia("SMHD22.075"), 1) << Mensagem();
        EXPECT_EQ(Nomes(antes),
                  (std::vector<std::string>{"qnt-usuario-valida", "qnt-transacao-env", "qnt-obtem-chave",
                                            "qnt-envio-reinicio", "qnt-envio-fim"}));
        const auto enviados = servidor->Enviados();
        ASSERT_EQ(enviados.size(), 1u) << "one identifier";
        EXPECT_TRUE(enviados[0].concluido) << enviados[0].erro;
        EXPECT_EQ(enviados[0].inicios, 1);
        EXPECT_EQ(enviados[0].reinicios, 1);
        EXPECT_EQ(enviados[0].pedacos, 2);
        EXPECT_EQ(Pedidos("qnt-arquivo-con_ident").size(), 1u);
        EXPECT_EQ(Reinicio(), "");
        EXPECT_TRUE(Conteudo(trab).empty());
    }
}

TEST_F(QntTransferencia, PosicaoAlemDoArquivoSeladoNaoEAceita) {
    GravaArquivo(orig + "/SMHD3.075", Aleatorio(150'000, 3));
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm") {
            Resposta r;
            r.acao = Resposta::Acao::Fecha;
            return r;
        }
        Resposta r = servidor->Catalogar(p);
        if (p.Nome() == "qnt-envio-reinicio")
            r.dados.replace(55 + 48, 14, "00000099999999");
        return r;
    });
    EXPECT_EQ(Envia("SMHD3.075"), 18);
    EXPECT_EQ(Envia("SMHD3.075"), 562);
    EXPECT_EQ(Reinicio(), "10000001.rne"); // the restart stays for another try
    EXPECT_TRUE(Existe(trab + "/10000001.env"));
}

TEST_F(QntTransferencia, ReinicioSemArquivoOuDeOutroArquivo) {
    GravaArquivo(orig + "/SMHD4.075", Aleatorio(150'000, 4));
    GravaArquivo(orig + "/SMHD5.075", "outro\r\n");
    FechaNoPrimeiroPedaco();
    ASSERT_EQ(Envia("SMHD4.075"), 18);
    // The restart of one file is not the restart of another: nothing of it is sent as that file.
    EXPECT_EQ(Envia("SMHD5.075"), 557);
    EXPECT_EQ(Reinicio(), "10000001.rne");
    // The file itself gone: 505, and the restart is dropped.
    ::unlink((orig + "/SMHD4.075").c_str());
    EXPECT_EQ(Envia("SMHD4.075"), 505);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_FALSE(Existe(trab + "/10000001.rne"));
    EXPECT_FALSE(Existe(trab + "/10000001.env")) << "the sealed file goes with its restart";
    // A restart name whose file is missing: 513, and the name is cleared.
    std::memcpy(reinicio.get(), "10000009.rne", 13);
    EXPECT_EQ(Envia("SMHD5.075"), 513);
    EXPECT_EQ(Reinicio(), "");
}

TEST_F(QntTransferencia, ReinicioNumaFaseDesconhecidaRecomeca) {
    GravaArquivo(orig + "/SMHD10.075", Aleatorio(150'000, 10));
    FechaNoPrimeiroPedaco();
    ASSERT_EQ(Envia("SMHD10.075"), 18);
    std::string arquivo = LeArquivo(trab + "/10000001.rne");
    arquivo[4] = '7';
    GravaArquivo(trab + "/10000001.rne", arquivo);
    // The fake server refuses a record in a phase that does not exist: the key request is answered here.
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-obtem-chave")
            return RespostaPara(p, "10000001" + std::string(512, 'k'));
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(Envia("SMHD10.075"), 515);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_FALSE(Existe(trab + "/10000001.rne"));
    servidor->DefineTratador({});
    EXPECT_EQ(Envia("SMHD10.075"), 1) << Mensagem();
}

// What a resume goes on from, left in the work folder by the earlier call, is another thing than
// a regular file of its own (a pipe, a link to a file elsewhere): the call neither waits on it nor
// sends what it points to, and says which file it could not read.
TEST_F(QntTransferencia, GuardadosQueNaoSaoArquivosPropriosNaoSaoAbertos) {
    const struct {
        const char* caso;
        const char* guardado;
        bool link;
        int codigo;
    } casos[] = {{"um pipe no lugar do arquivo selado", "/10000001.env", false, 506},
                 {"um link no lugar do arquivo selado", "/10000001.env", true, 506},
                 {"um pipe no lugar do arquivo de reinício", "/10000001.rne", false, 515}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorNovo();
        GravaArquivo(orig + "/SMHD11.075", Aleatorio(150'000, 11));
        FechaNoPrimeiroPedaco();
        ASSERT_EQ(Envia("SMHD11.075"), 18);
        ASSERT_EQ(Reinicio(), "10000001.rne");
        const std::string alvo = trab + c.guardado;
        const std::string selado = LeArquivo(trab + "/10000001.env");
        const std::string deFora = orig + "/de-fora.bin";
        ::unlink(alvo.c_str());
        if (c.link) {
            GravaArquivo(deFora, std::string(selado.size(), 'f'));
            ASSERT_EQ(::symlink(deFora.c_str(), alvo.c_str()), 0);
        } else {
            ASSERT_EQ(::mkfifo(alvo.c_str(), 0600), 0);
        }
        servidor->DefineTratador({});
        EXPECT_EQ(Envia("SMHD11.075"), c.codigo) << Mensagem();
        for (const auto& e : servidor->Enviados())
            EXPECT_FALSE(e.concluido);
        ::unlink(alvo.c_str());
        ::unlink(deFora.c_str());
        ::unlink((trab + "/10000001.rne").c_str());
        ::unlink((trab + "/10000001.env").c_str());
    }
}

// Moves a file's last change `segundos` past where it stands.
void Adianta(const std::string& caminho, int segundos) {
    struct stat info {};
    ASSERT_EQ(::stat(caminho.c_str(), &info), 0) << caminho;
    timespec tempos[2] = {info.st_atim, info.st_mtim};
    tempos[1].tv_sec += segundos;
    ASSERT_EQ(::utimensat(AT_FDCWD, caminho.c_str(), tempos, 0), 0) << caminho;
}

// The restart of a send as the library leaves it, changed in one way, and then both the check
// (Qnt500ReinicioRetomavel) and the resume with that name: the check answers what the resume
// does, and a refused resume drops the restart file and the sealed file, so that the next call
// starts anew. The restart of another file is not damaged: it is refused and kept for that file.
TEST_F(QntTransferencia, ReinicioConferidoComoARetomadaOLe) {
    using Mudanca = std::function<void(const std::string& trab, const std::string& origem)>;
    const std::string rne = "/10000001.rne", env = "/10000001.env";
    const auto reescreve = [](const std::string& caminho, const std::function<void(std::string&)>& muda) {
        std::string conteudo = LeArquivo(caminho);
        muda(conteudo);
        GravaArquivo(caminho, conteudo);
    };
    const struct {
        const char* caso;
        Mudanca muda;
        int retomavel;
        int codigo;                         // of the resume
        std::vector<std::string> guardados; // the work folder after it
    } casos[] = {
        {"inteiro", [](auto&, auto&) {}, 1, 1, {}},
        {"sem o arquivo de reinicio", [&](auto& t, auto&) { ::unlink((t + rne).c_str()); }, 0, 513, {}},
        {"truncado",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c.resize(299); }); },
         0,
         515,
         {}},
        {"mais longo",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c += ' '; }); },
         0,
         515,
         {}},
        {"300 bytes de lixo", [&](auto& t, auto&) { GravaArquivo(t + rne, Aleatorio(300, 77)); }, 0, 515, {}},
        {"caminho sem terminador",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c.replace(145, 155, 155, 'x'); }); },
         0,
         515,
         {}},
        {"outro identificador no arquivo",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c.replace(13, 8, "10000002"); }); },
         0,
         515,
         {}},
        {"fase que a biblioteca nao deixa",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c[4] = '9'; }); },
         0,
         515,
         {}},
        {"outro arquivo",
         [&](auto& t, auto& o) {
             reescreve(t + rne, [&](std::string& c) {
                 const std::string outro = o + "/SMHD31.075";
                 c.replace(145, outro.size() + 1, outro + '\0');
             });
         },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        // The same content written again (as a send prepared anew writes it): its time moves, and
        // the sealed file still stands for it: the restart is tied to the content, not to times.
        {"arquivo a enviar escrito de novo depois do selo",
         [&](auto&, auto& o) {
             GravaArquivo(o + "/SMHD30.075", Aleatorio(150'000, 30));
             Adianta(o + "/SMHD30.075", 10);
         },
         1,
         1,
         {}},
        // Another content under the name (a send made anew under a counter set back): the restart is
        // not of it, whatever the times say; it is refused and kept for the content it was made from.
        {"arquivo a enviar de outro conteudo do mesmo tamanho",
         [&](auto&, auto& o) { GravaArquivo(o + "/SMHD30.075", Aleatorio(150'000, 99)); },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        {"arquivo a enviar de outro conteudo com as datas de antes",
         [&](auto& t, auto& o) {
             struct stat info {};
             ASSERT_EQ(::stat((t + rne).c_str(), &info), 0);
             GravaArquivo(o + "/SMHD30.075", Aleatorio(150'000, 98));
             const timespec tempos[2] = {info.st_atim, info.st_mtim};
             ::utimensat(AT_FDCWD, (o + "/SMHD30.075").c_str(), tempos, 0);
             ::utimensat(AT_FDCWD, (t + env).c_str(), tempos, 0);
         },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        {"arquivo a enviar de outro tamanho",
         [&](auto&, auto& o) { GravaArquivo(o + "/SMHD30.075", Aleatorio(150'001, 30)); },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        {"um byte a mais no fim do arquivo a enviar",
         [&](auto&, auto& o) { GravaArquivo(o + "/SMHD30.075", Aleatorio(150'000, 30) + "\n"); },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        // A restart file of the former layout (300 bytes, no tie) cannot say what it was made from.
        {"reinicio sem o vinculo",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c.resize(300); }); },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        {"vinculo com letra no tamanho",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c[300] = 'x'; }); },
         0,
         515,
         {}},
        {"vinculo em maiusculas",
         [&](auto& t, auto&) {
             reescreve(t + rne, [](std::string& c) {
                 for (std::size_t i = 320; i < c.size(); ++i)
                     c[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[i])));
             });
         },
         0,
         515,
         {}},
        {"vinculo sem o ultimo byte",
         [&](auto& t, auto&) { reescreve(t + rne, [](std::string& c) { c.pop_back(); }); },
         0,
         515,
         {}},
        {"vinculo de outro conteudo",
         [&](auto& t, auto&) {
             reescreve(t + rne, [](std::string& c) { c[383] = c[383] == '0' ? '1' : '0'; });
         },
         0,
         557,
         {"10000001.env", "10000001.rne"}},
        {"selado ausente", [&](auto& t, auto&) { ::unlink((t + env).c_str()); }, 0, 506, {}},
        {"selado mudado depois do reinicio",
         [&](auto& t, auto&) {
             reescreve(t + env, [](std::string& c) { c[1000] = static_cast<char>(c[1000] ^ 1); });
             Adianta(t + env, 10);
         },
         0,
         506,
         {}},
        {"selado de outro tamanho",
         [&](auto& t, auto&) { reescreve(t + env, [](std::string& c) { c.resize(c.size() - 16); }); },
         0,
         506,
         {}},
        {"link no lugar do reinicio",
         [&](auto& t, auto& o) {
             ::rename((t + rne).c_str(), (o + "/guardado.rne").c_str());
             ASSERT_EQ(::symlink((o + "/guardado.rne").c_str(), (t + rne).c_str()), 0);
         },
         0,
         515,
         {}},
        {"link no lugar do selado",
         [&](auto& t, auto& o) {
             ::rename((t + env).c_str(), (o + "/guardado.env").c_str());
             ASSERT_EQ(::symlink((o + "/guardado.env").c_str(), (t + env).c_str()), 0);
         },
         0,
         506,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorNovo();
        for (const auto& e : std::filesystem::directory_iterator(trab))
            std::filesystem::remove(e.path());
        ::unlink((orig + "/guardado.rne").c_str());
        ::unlink((orig + "/guardado.env").c_str());
        GravaArquivo(orig + "/SMHD30.075", Aleatorio(150'000, 30));
        GravaArquivo(orig + "/SMHD31.075", Aleatorio(1'000, 32));
        FechaNoPrimeiroPedaco();
        ASSERT_EQ(Envia("SMHD30.075"), 18);
        ASSERT_EQ(Reinicio(), "10000001.rne");
        ASSERT_EQ(Conteudo(trab), (std::vector<std::string>{"10000001.env", "10000001.rne"}));
        servidor->DefineTratador({});
        c.muda(trab, orig);

        // The check reads only.
        std::vector<std::pair<std::string, std::string>> antes;
        for (const auto& nome : Conteudo(trab))
            antes.emplace_back(nome, LeArquivo(trab + "/" + nome));
        EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD30.075"), c.retomavel);
        std::vector<std::pair<std::string, std::string>> depois;
        for (const auto& nome : Conteudo(trab))
            depois.emplace_back(nome, LeArquivo(trab + "/" + nome));
        EXPECT_TRUE(antes == depois) << "the check changed the work folder";

        EXPECT_EQ(Envia("SMHD30.075"), c.codigo) << Mensagem();
        EXPECT_EQ(Conteudo(trab), c.guardados);
        EXPECT_EQ(Reinicio(), c.codigo == 557 ? "10000001.rne" : "");
        const auto enviados = servidor->Enviados();
        ASSERT_EQ(enviados.size(), 1u);
        EXPECT_EQ(enviados[0].concluido, c.codigo == 1) << enviados[0].erro;
        if (c.codigo != 1 && c.codigo != 557) {
            // Nothing kept is left to refuse again: the next call starts anew and sends the file.
            EXPECT_EQ(Envia("SMHD30.075"), 1) << Mensagem();
            EXPECT_TRUE(Conteudo(trab).empty());
        }
        // What a link pointed to is not the library's: left as it was.
        if (Existe(orig + "/guardado.env")) {
            EXPECT_FALSE(LeArquivo(orig + "/guardado.env").empty());
        }
    }
}

// A restart not yet sealed (phase "0") goes on from the file it was made from: resumable while the file
// has that content, whatever its times, and not once it holds another; the names that are not a restart
// name of the work folder are not looked at.
TEST_F(QntTransferencia, ReinicioAntesDoSeloENomesQueNaoSaoDaPasta) {
    GravaArquivo(orig + "/SMHD32.075", Aleatorio(2'000, 33));
    char nome[13] = "10000001.rne";
    std::string caminho = orig + "/SMHD32.075", registro = NovoRegistro("10000001");
    ASSERT_EQ(AtualReinic(log, ReinicioCria, trab + "/", nome, caminho, registro, VinculoArquivo(caminho)),
              1);
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"), 1);
    // The folders with or without their separator.
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", (orig + "/").c_str(), (trab + "/").c_str(), "SMHD32.075"), 1);
    Adianta(orig + "/SMHD32.075", 10);
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"), 1);
    GravaArquivo(orig + "/SMHD32.075", Aleatorio(3'000, 34));
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"), 0);
    GravaArquivo(orig + "/SMHD32.075", Aleatorio(2'000, 33));
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"), 1)
        << "the content it was made from, written again";

    // A whole restart file one folder up, reached through names that leave the work folder.
    const std::string trabA = trab + "/a";
    ::mkdir(trabA.c_str(), 0700);
    ::link((trab + "/10000001.rne").c_str(), (trab + "/a/10000001.rne").c_str());
    const struct {
        const char* nome;
        const char* orig;
        const char* trab;
        const char* arquivo;
    } casos[] = {
        {"../10000001.rne", orig.c_str(), trabA.c_str(), "SMHD32.075"},
        {"a/10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"10000001.rnr", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"1000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"10000001.rne/../10000001.rne", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"10000001.rnex", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"", orig.c_str(), trab.c_str(), "SMHD32.075"},
        {nullptr, orig.c_str(), trab.c_str(), "SMHD32.075"},
        {"10000001.rne", orig.c_str(), trab.c_str(), "../orig/SMHD32.075"},
        {"10000001.rne", orig.c_str(), trab.c_str(), ".."},
        {"10000001.rne", orig.c_str(), trab.c_str(), ""},
        {"10000001.rne", orig.c_str(), trab.c_str(), nullptr},
        {"10000001.rne", nullptr, trab.c_str(), "SMHD32.075"},
        {"10000001.rne", orig.c_str(), nullptr, "SMHD32.075"},
        {"10000001.rne", orig.c_str(), "", "SMHD32.075"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome ? c.nome : "(null)") + " " + (c.arquivo ? c.arquivo : "(null)"));
        EXPECT_EQ(ReinicioRetomavel(c.nome, c.orig, c.trab, c.arquivo), 0);
    }
}

// A restart is tied to the content the library read when it made it, and what it seals must be that very
// content: a file rewritten between the two (while the library prepared it) is not sealed with the
// measures of the other: 533, nothing kept, and the next call sends the file as it is then, whole.
TEST_F(QntTransferencia, ArquivoMudadoDuranteOPreparoNaoESelado) {
    const std::string caminho = orig + "/SMHD34.075";
    const std::string antes = Aleatorio(150'000, 35), depois = Aleatorio(160'000, 36);
    GravaArquivo(caminho, antes);
    struct Troca {
        std::string caminho, conteudo;
        bool feita = false;
    } troca{caminho, depois};
    DefineProgresso(
        [](void* c, int evento, int, const char* texto) {
            auto* t = static_cast<Troca*>(c);
            if (evento == QNT500_PROGRESSO_ETAPA && std::string(texto) == "Preparando o arquivo..." &&
                !t->feita) {
                GravaArquivo(t->caminho, t->conteudo);
                t->feita = true;
            }
            return 1;
        },
        &troca);
    EXPECT_EQ(Envia("SMHD34.075"), 533) << Mensagem();
    DefineProgresso(Progresso, &eventos);
    ASSERT_TRUE(troca.feita);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_EQ(Pedidos("qnt-envio-inicio").size(), 0u) << "nothing of it went";
    ASSERT_EQ(Envia("SMHD34.075"), 1) << Mensagem();
    int concluidos = 0;
    for (const auto& e : servidor->Enviados()) {
        if (!e.concluido)
            continue;
        ++concluidos;
        EXPECT_EQ(e.identificador, "10000002");
        EXPECT_EQ(LeArquivo(e.reconstruido), depois);
    }
    EXPECT_EQ(concluidos, 1);
}

TEST_F(QntTransferencia, ArquivoEmUsoDa533) {
    GravaArquivo(orig + "/SMHD6.075", "x\r\n");
    int fd = ::open((orig + "/SMHD6.075").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Envia("SMHD6.075"), 533);
    ::close(fd);
    EXPECT_EQ(Pedidos("qnt-transacao-env").size(), 0u);
    EXPECT_EQ(Envia("SMHD6.075"), 1);
}

TEST_F(QntTransferencia, CaminhoAlemDo150Da502) {
    const std::string nome(150 - orig.size(), 'N');
    GravaArquivo(orig + "/" + nome, "x\r\n");
    EXPECT_EQ(Envia(nome), 502);
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"qnt-usuario-valida"}));
}

TEST_F(QntTransferencia, NaoAutorizadoVaiParaAPastaDeProblemas) {
    GravaArquivo(orig + "/SMHD7.075", "x\r\n");
    servidor->catalogo().codigoAutorizacao = 510;
    EXPECT_EQ(Envia("SMHD7.075"), 569);
    EXPECT_EQ(Mensagem(), TextoDe(569));
    EXPECT_FALSE(Existe(orig + "/SMHD7.075"));
    EXPECT_EQ(Conteudo(prob), (std::vector<std::string>{"SMHD7.075." + Carimbo()}));
    EXPECT_NE(Log().find("Arquivo SMHD7.075 nao autorizado para transmitir"), std::string::npos);
}

TEST_F(QntTransferencia, NaoAutorizadoQueNaoSeMoveNaoEncerraOProcesso) {
    GravaArquivo(orig + "/SMHD8.075", "x\r\n");
    // A folder in the way, with something in it: neither deleted nor replaced.
    ::mkdir((prob + "/SMHD8.075." + Carimbo()).c_str(), 0700);
    GravaArquivo(prob + "/SMHD8.075." + Carimbo() + "/dentro", "y");
    servidor->catalogo().codigoAutorizacao = 510;
    EXPECT_EQ(Envia("SMHD8.075"), 569);
    EXPECT_TRUE(Existe(orig + "/SMHD8.075"));
    EXPECT_NE(Log().find("Nao foi possivel mover o arquivo"), std::string::npos);
}

TEST_F(QntTransferencia, RespostasIncompletasDoServidor) {
    GravaArquivo(orig + "/SMHD9.075", "x\r\n");
    struct Caso {
        const char* pedido;
        std::function<void(Resposta&)> muda;
        int codigo;
    };
    const Caso casos[] = {
        {"qnt-transacao-env",
         [](Resposta& r) {
             r.dados.resize(200);
             r.dados += "<Outra>1</Outra>";
         },
         561},
        {"qnt-transacao-env",
         [](Resposta& r) {
             r.dados.resize(200);
             r.dados +=
                 "<DadosEnvio><CodigoDestinatario>1234567890123</CodigoDestinatario><Transacao>T</Transacao>"
                 "</DadosEnvio>";
         },
         561},
        {"qnt-arquivo-con_ident", [](Resposta& r) { r.dados.resize(600); }, 562},
        {"qnt-arquivo-con_ident", [](Resposta& r) { r.dados.replace(200, 8, "../../ab"); }, 562},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        servidor->DefineTratador([&](const Pedido& p) {
            Resposta r = servidor->Catalogar(p);
            if (p.Nome() == c.pedido) {
                c.muda(r);
                r.cabAplicacao.replace(26, 5, std::to_string(100000 + r.dados.size()).substr(1));
            }
            return r;
        });
        EXPECT_EQ(Envia("SMHD9.075"), c.codigo);
        EXPECT_EQ(Reinicio(), "");
        EXPECT_TRUE(Conteudo(trab).empty());
        EXPECT_FALSE(Existe(pasta / "../ab.rne"));
    }
}

// ---- Receive ----

TEST_F(QntTransferencia, RecepcaoCompleta) {
    MascaraCriacao mascara(022);
    const std::string conteudo = Faturamento(2'000);
    const std::string id = Oferece(conteudo);
    Area arquivo(id + ".rec", 13, '\0');
    bool reinicioAntes = false;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-inicio")
            reinicioAntes = Reinicio() == id + ".rnr" && Existe(trab + "/" + id + ".rnr");
        return servidor->Catalogar(p);
    });
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_EQ(Mensagem(), "Arquivo recebido OK" + std::string(TamMensagem - 19, ' '));
    EXPECT_TRUE(reinicioAntes);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), conteudo);
    // The decrypted document never was readable by others.
    EXPECT_EQ(Permissoes(dest + "/SMHRET0001.075"), 0600u);
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"qnt-usuario-valida", "qnt-obtem-chave",
                                                 "qnt-recepcao-inicio", "qnt-recepcao-transm",
                                                 "qnt-recepcao-fim", "qnt-docrecebidocliente-atu"}));
    EXPECT_EQ(servidor->RecepcoesConcluidas(id), 1);
    const auto recibos = servidor->Recibos();
    ASSERT_EQ(recibos.size(), 1u);
    EXPECT_FALSE(recibos[0].erro);
    EXPECT_EQ(recibos[0].identificador, id);
    EXPECT_EQ(recibos[0].carimbo, Carimbo());
    EXPECT_EQ(recibos[0].codigoCabecalho, 0);
    EXPECT_EQ(eventos.front(), "ABRE:Nubrixel recebendo arquivo");
    EXPECT_NE(Log().find("Recebido o arquivo " + dest + "/SMHRET0001.075"), std::string::npos);
    for (const auto& p : servidor->Pedidos())
        EXPECT_EQ(p.dados[49], 'r') << p.Nome();
}

// A receive whose connection ends in its middle: the receipt "err" tells the server the code of
// the transport's table (the server's close while the reply is awaited 0018, a reset 0021), and
// the next call resumes from what was received.
TEST_F(QntTransferencia, RecepcaoRetomadaEm1000Bytes) {
    const struct {
        const char* caso;
        Resposta::Acao acao;
        int codigo;
        const char* noRecibo;
    } casos[] = {{"fechada", Resposta::Acao::Fecha, 18, "018"},
                 {"reiniciada", Resposta::Acao::Reinicia, 21, "021"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ReiniciaTransporte();
        servidor = std::make_unique<ServidorFalso>();
        Configura(servidor->porta());
        const std::string conteudo = Aleatorio(180'000, 11);
        const std::string id = Oferece(conteudo);
        servidor->catalogo().pedacoRecepcao = 1'000;
        int pedacos = 0;
        servidor->DefineTratador([&](const Pedido& p) {
            if (p.Nome() == "qnt-recepcao-transm" && ++pedacos == 2) {
                Resposta r;
                r.acao = c.acao;
                return r;
            }
            return servidor->Catalogar(p);
        });
        Area arquivo(id + ".REC", 13, '\0');
        EXPECT_EQ(Recebe(arquivo), c.codigo);
        EXPECT_EQ(Reinicio(), id + ".rnr");
        EXPECT_EQ(Tamanho(trab + "/" + id + ".REC"), 1'000u);
        EXPECT_TRUE(Existe(trab + "/" + id + ".rnr"));
        ASSERT_EQ(servidor->Recibos().size(), 1u);
        EXPECT_TRUE(servidor->Recibos()[0].erro);
        EXPECT_EQ(servidor->Recibos()[0].codigoCabecalho, c.codigo);
        EXPECT_EQ(servidor->Recibos()[0].codigoDados, c.noRecibo);

        // The program calls again with what the library left in its buffers.
        servidor->DefineTratador({});
        servidor->catalogo().pedacoRecepcao = 99'000;
        const std::size_t antes = servidor->Pedidos().size();
        ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
        EXPECT_EQ(arquivo.str(0, 13), id + ".rec" + '\0');
        const auto nomes = Nomes(antes);
        ASSERT_GE(nomes.size(), 3u);
        EXPECT_EQ(nomes[2], "qnt-recepcao-reinicio");
        const auto pedidos = servidor->Pedidos();
        ASSERT_GT(pedidos.size(), antes + 3);
        const auto p = pedidos[antes + 3];
        ASSERT_EQ(p.Nome(), "qnt-recepcao-transm");
        EXPECT_EQ(Registro(p).substr(48, 14), "00000000001000");
        EXPECT_TRUE(LeArquivo(dest + "/SMHRET0001.075") == conteudo);
        EXPECT_TRUE(Conteudo(trab).empty());
        EXPECT_EQ(Reinicio(), "");
        EXPECT_NE(Log().find("Reiniciado o processamento do arquivo " + id + ".rnr"), std::string::npos);
        ::unlink((dest + "/SMHRET0001.075").c_str());
    }
}

// A receive broken off after its first chunk, and then what it goes on from changed: the resume
// refuses it, drops the restart file and the received part (the receipt reports the code), and the
// next call receives the file anew.
TEST_F(QntTransferencia, RecepcaoComGuardadosRecusadosRecomeca) {
    const struct {
        const char* caso;
        const char* guardado;                   // ".rnr" or ".REC"
        std::function<void(std::string&)> muda; // the file's new content; null: removed
        int codigo;
    } casos[] = {
        {"outro identificador no reinicio", ".rnr", [](std::string& c) { c.replace(13, 8, "10000009"); },
         515},
        {"reinicio truncado", ".rnr", [](std::string& c) { c.resize(200); }, 515},
        {"sem o reinicio", ".rnr", nullptr, 513},
        {"recebido removido", ".REC", nullptr, 524},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorNovo();
        const std::string conteudo = Aleatorio(180'000, 12);
        const std::string id = Oferece(conteudo);
        FechaNoSegundoPedacoRecebido();
        Area arquivo(id + ".REC", 13, '\0');
        ASSERT_EQ(Recebe(arquivo), 18);
        ASSERT_EQ(Conteudo(trab), (std::vector<std::string>{id + ".REC", id + ".rnr"}));
        const std::string alvo = trab + "/" + id + c.guardado;
        if (c.muda) {
            std::string bruto = LeArquivo(alvo);
            c.muda(bruto);
            GravaArquivo(alvo, bruto);
        } else {
            ::unlink(alvo.c_str());
        }

        servidor->DefineTratador({});
        servidor->catalogo().pedacoRecepcao = 99'000;
        EXPECT_EQ(Recebe(arquivo), c.codigo) << Mensagem();
        EXPECT_EQ(Conteudo(trab), std::vector<std::string>{});
        EXPECT_EQ(Reinicio(), "");
        ASSERT_EQ(servidor->Recibos().size(), 2u);
        EXPECT_EQ(servidor->Recibos()[1].codigoCabecalho, c.codigo);

        ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
        EXPECT_TRUE(LeArquivo(dest + "/SMHRET0001.075") == conteudo);
        EXPECT_TRUE(Conteudo(trab).empty());
        ::unlink((dest + "/SMHRET0001.075").c_str());
    }
}

TEST_F(QntTransferencia, RecepcaoNovaEsvaziaArquivoDeixadoNaPasta) {
    const std::string conteudo = Faturamento(300);
    const std::string id = Oferece(conteudo);
    GravaArquivo(trab + "/" + id + ".rec", std::string(5'000, 'L'));
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), conteudo);
    EXPECT_EQ(Registro(Pedidos("qnt-recepcao-transm").at(0)).substr(48, 14), std::string(14, '0'));
}

// A receive broken off, and the same file received anew without its restart name: what the library
// left of the first (its restart file and the part received) is replaced, and the file arrives whole.
TEST_F(QntTransferencia, RecepcaoNovaSubstituiOReinicioQueABibliotecaDeixou) {
    const std::string conteudo = Aleatorio(150'000, 16);
    const std::string id = Oferece(conteudo);
    FechaNoSegundoPedacoRecebido();
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 18);
    ASSERT_EQ(Conteudo(trab), (std::vector<std::string>{id + ".rec", id + ".rnr"}));
    servidor->DefineTratador({});
    servidor->catalogo().pedacoRecepcao = 99'000;
    std::memcpy(reinicio.get(), "            ", 13);
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_TRUE(LeArquivo(dest + "/SMHRET0001.075") == conteudo);
    EXPECT_TRUE(Conteudo(trab).empty());
}

// A send ended while its file was being sealed: the resume prepares the file again over the parts
// the library left (a stream and a sealed file cut short), and the server gets the whole file once.
TEST_F(QntTransferencia, EnvioRetomadoAntesDoSeloRefazOQueABibliotecaDeixou) {
    const std::string conteudo = Aleatorio(150'000, 17);
    GravaArquivo(orig + "/SMHD17.075", conteudo);
    FechaNoPrimeiroPedaco();
    ASSERT_EQ(Envia("SMHD17.075"), 18);
    AntesDoSelo();
    GravaArquivo(trab + "/10000001.env", std::string(70'000, 'e'));
    GravaArquivo(trab + "/10000001.ccc", std::string(50'000, 'c'));
    servidor->DefineTratador({});
    ASSERT_EQ(Envia("SMHD17.075"), 1) << Mensagem();
    EXPECT_TRUE(Conteudo(trab).empty());
    bool recebido = false;
    for (const auto& e : servidor->Enviados())
        if (e.identificador == "10000001")
            recebido = e.concluido && LeArquivo(e.reconstruido) == conteudo;
    EXPECT_TRUE(recebido);
    EXPECT_EQ(Pedidos("qnt-arquivo-con_ident").size(), 1u);
}

TEST_F(QntTransferencia, ArquivoLocalAlemDoTotalNaoERetomado) {
    const std::string id = Oferece(Aleatorio(150'000, 15));
    FechaNoSegundoPedacoRecebido();
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 18);
    GravaArquivo(trab + "/" + id + ".rec", std::string(200'000, 'L'));
    servidor->DefineTratador({});
    EXPECT_EQ(Recebe(arquivo), 562);
    EXPECT_EQ(Reinicio(), id + ".rnr");
    EXPECT_TRUE(Pedidos("qnt-recepcao-fim").empty());
    EXPECT_TRUE(Conteudo(dest).empty());
}

// The trailer states the source's size; a stream that inflates past it (or a size that is not a
// number) is a decompression error, and nothing of it is delivered.
TEST_F(QntTransferencia, RecepcaoQueInflaAlemDoTamanhoDoTrailerDa527) {
    for (const std::string tamanho : {"00000000001000", "0000000000100a"}) {
        SCOPED_TRACE(tamanho);
        OpcoesSelo o;
        o.tamanhoOrigem = tamanho;
        const std::string id = Oferece(std::string(3'000'000, '\0'), "/nubrixel/saida/ZEROS.075", o);
        Area arquivo(id + ".rec", 13, '\0');
        EXPECT_EQ(Recebe(arquivo), 527);
        EXPECT_EQ(Mensagem(), TextoDe(527));
        EXPECT_TRUE(Conteudo(dest).empty());
        EXPECT_TRUE(Conteudo(trab).empty());
        EXPECT_EQ(Reinicio(), "");
        ASSERT_FALSE(servidor->Recibos().empty());
        EXPECT_TRUE(servidor->Recibos().back().erro);
        EXPECT_EQ(servidor->Recibos().back().codigoDados, "527");
    }
}

TEST_F(QntTransferencia, RecepcaoGrandePeloArquivoDeTrabalho) {
    const std::string conteudo = Aleatorio(12'000'000, 12);
    const std::string id = Oferece(conteudo);
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_TRUE(LeArquivo(dest + "/SMHRET0001.075") == conteudo);
    EXPECT_TRUE(Conteudo(trab).empty());
}

struct CasoInconsistente {
    friend void PrintTo(const CasoInconsistente& c, std::ostream* os) { *os << c.nome; }
    const char* nome;
    std::function<Resposta(ServidorFalso&, const Pedido&)> segundo; // answer to the second chunk request
    std::uint64_t recebidos;                                        // what the work folder holds afterwards
};

class QntRecepcaoInconsistente : public QntTransferencia,
                                 public ::testing::WithParamInterface<CasoInconsistente> {};

TEST_P(QntRecepcaoInconsistente, ErroQueGuardaOReinicio) {
    const std::string conteudo = Aleatorio(150'000, 13);
    const std::string id = Oferece(conteudo);
    int pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-transm" && ++pedacos == 2)
            return GetParam().segundo(*servidor, p);
        return servidor->Catalogar(p);
    });
    Area arquivo(id + ".rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), 562);
    EXPECT_EQ(Mensagem(), TextoDe(562));
    EXPECT_EQ(Reinicio(), id + ".rnr");
    EXPECT_EQ(Tamanho(trab + "/" + id + ".rec"), GetParam().recebidos);
    EXPECT_TRUE(Existe(trab + "/" + id + ".rnr"));
    EXPECT_TRUE(Pedidos("qnt-recepcao-fim").empty());
    EXPECT_EQ(servidor->RecepcoesConcluidas(id), 0);
    EXPECT_TRUE(Conteudo(dest).empty());
    ASSERT_EQ(servidor->Recibos().size(), 1u);
    EXPECT_TRUE(servidor->Recibos()[0].erro);
    EXPECT_EQ(servidor->Recibos()[0].codigoCabecalho, 562);
    EXPECT_EQ(servidor->Recibos()[0].codigoDados, "562");

    servidor->DefineTratador({});
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_TRUE(LeArquivo(dest + "/SMHRET0001.075") == conteudo);
    EXPECT_TRUE(Conteudo(trab).empty());
}

Resposta SemDados(ServidorFalso&, const Pedido& p) {
    return RespostaPara(p, "");
}
Resposta AlemDoTotal(ServidorFalso& s, const Pedido& p) {
    Resposta r = s.Catalogar(p);
    r.dados += "0123456789";
    r.cabAplicacao.replace(26, 5, std::to_string(100000 + r.dados.size()).substr(1));
    return r;
}
Resposta Curta(ServidorFalso&, const Pedido& p) {
    Resposta r = RespostaPara(p, "");
    r.dados.resize(100);
    r.cabAplicacao.replace(26, 5, "00100");
    return r;
}

// The chunk arrives whole, but its return code is not a number: the reply is not a success.
Resposta CodigoEmBranco(ServidorFalso& s, const Pedido& p) {
    Resposta r = s.Catalogar(p);
    r.cabAplicacao.replace(31, 4, "    ");
    return r;
}
Resposta CodigoComLetras(ServidorFalso& s, const Pedido& p) {
    Resposta r = s.Catalogar(p);
    r.cabAplicacao.replace(31, 4, "OK  ");
    return r;
}

INSTANTIATE_TEST_SUITE_P(Casos, QntRecepcaoInconsistente,
                         ::testing::Values(CasoInconsistente{"pedaco_vazio_antes_do_total", SemDados, 99'000},
                                           CasoInconsistente{"alem_do_total", AlemDoTotal, 99'000},
                                           CasoInconsistente{"resposta_curta", Curta, 99'000},
                                           CasoInconsistente{"codigo_em_branco", CodigoEmBranco, 99'000},
                                           CasoInconsistente{"codigo_com_letras", CodigoComLetras, 99'000}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(QntTransferencia, Codigo652AntesEDepoisDosPrimeirosBytes) {
    const std::string id = Oferece(Aleatorio(150'000, 14));
    Area arquivo(id + ".rec", 13, '\0');
    servidor->catalogo().codigoRecepcao = 652;
    EXPECT_EQ(Recebe(arquivo), 652);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_NE(Log().find("O arquivo nao esta disponivel - 652"), std::string::npos);

    servidor->catalogo().codigoRecepcao = 0;
    int pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-transm" && ++pedacos == 2)
            return RespostaPara(p, "", 652);
        return servidor->Catalogar(p);
    });
    std::memset(reinicio.get(), ' ', 13);
    EXPECT_EQ(Recebe(arquivo), 652);
    EXPECT_EQ(Reinicio(), id + ".rnr");
    EXPECT_EQ(Tamanho(trab + "/" + id + ".rec"), 99'000u);
    const auto recibos = servidor->Recibos();
    ASSERT_EQ(recibos.size(), 2u);
    EXPECT_EQ(recibos[0].codigoCabecalho, 652);
    EXPECT_EQ(recibos[1].codigoDados, "652");
}

TEST_F(QntTransferencia, Codigo622NaoMandaRecibo) {
    const std::string id = Oferece("abc\r\n");
    Area arquivo(id + ".rec", 13, '\0');
    servidor->catalogo().codigoRecepcao = 622;
    EXPECT_EQ(Recebe(arquivo), 622);
    EXPECT_TRUE(servidor->Recibos().empty());
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_EQ(Reinicio(), "");
}

TEST_F(QntTransferencia, ChaveDesconhecidaApagaOReinicio) {
    Area arquivo("77777777.rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), 604);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_EQ(servidor->Recibos().at(0).codigoDados, "604");
}

TEST_F(QntTransferencia, ReciboQueFalhaNaoMudaOResultado) {
    const std::string id = Oferece("abc\r\n");
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-docrecebidocliente-atu")
            return RespostaPara(p, "Falhou", 653);
        return servidor->Catalogar(p);
    });
    Area arquivo(id + ".rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), 1);
    EXPECT_EQ(Mensagem(), "Arquivo recebido OK" + std::string(TamMensagem - 19, ' '));
    const std::string l = Log();
    EXPECT_NE(l.find("Nao conseguiu enviar conf. de receb. do arquivo SMHRET0001.075"), std::string::npos);
    EXPECT_NE(l.find("Nao foi possivel registrar recebimento do arquivo " + id + ".rec"), std::string::npos);
}

TEST_F(QntTransferencia, ArquivoInteiroJaRecebidoPulaATransferencia) {
    const std::string conteudo = Faturamento(500);
    const std::string id = Oferece(conteudo);
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-fim")
            return RespostaPara(p, "Falhou", 653);
        return servidor->Catalogar(p);
    });
    Area arquivo(id + ".rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), 653);
    EXPECT_EQ(Reinicio(), id + ".rnr");
    servidor->DefineTratador({});
    const std::size_t antes = servidor->Pedidos().size();
    ASSERT_EQ(Recebe(arquivo), 1);
    EXPECT_EQ(Nomes(antes), (std::vector<std::string>{"qnt-usuario-valida", "qnt-obtem-chave",
                                                      "qnt-docrecebidocliente-atu"}));
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), conteudo);
}

struct CasoFalhaAberta {
    friend void PrintTo(const CasoFalhaAberta& c, std::ostream* os) { *os << c.nome; }
    const char* nome;
    OpcoesSelo opcoes;
    bool trocaByte;
    int codigo;
};

class QntRecepcaoRecusada : public QntTransferencia, public ::testing::WithParamInterface<CasoFalhaAberta> {};

TEST_P(QntRecepcaoRecusada, ApagaOsArquivosDoIdentificadorEInformaOServidor) {
    const auto& c = GetParam();
    const std::string id = Oferece(Faturamento(300), "SMHRET.075", c.opcoes);
    if (c.trocaByte) {
        std::string s = LeArquivo(servidor->Selado(id));
        s[100] = static_cast<char>(s[100] ^ 0x20);
        GravaArquivo(servidor->Selado(id), s);
    }
    Area arquivo(id + ".rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), c.codigo);
    EXPECT_EQ(Mensagem(), TextoDe(c.codigo));
    EXPECT_TRUE(Conteudo(trab).empty());
    EXPECT_TRUE(Conteudo(dest).empty());
    EXPECT_EQ(Reinicio(), "");
    ASSERT_EQ(servidor->Recibos().size(), 1u);
    EXPECT_EQ(servidor->Recibos()[0].codigoCabecalho, c.codigo);
}

OpcoesSelo Alheio() {
    OpcoesSelo o;
    o.usuario = "999999999999";
    o.subCodigo = "99999999999999";
    return o;
}
OpcoesSelo ResumoErrado() {
    OpcoesSelo o;
    o.resumoErrado = true;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Casos, QntRecepcaoRecusada,
                         ::testing::Values(CasoFalhaAberta{"de_outro_usuario", Alheio(), false, 560},
                                           CasoFalhaAberta{"byte_trocado", OpcoesSelo{}, true, 523},
                                           CasoFalhaAberta{"assinatura", ResumoErrado(), false, 521}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(QntTransferencia, TrailerAntigoDoMesmoUsuario) {
    OpcoesSelo o;
    o.layoutAntigo = true;
    const std::string id = Oferece("antigo\r\n", "SMHANT.075", o);
    Area arquivo(id + ".rec", 13, '\0');
    EXPECT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_EQ(LeArquivo(dest + "/SMHANT.075"), "antigo\r\n");
}

struct CasoNome {
    friend void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.noTrailer; }
    const char* noTrailer;
    const char* gravado; // empty: refused with 563
};

class QntNomeRecebido : public QntTransferencia, public ::testing::WithParamInterface<CasoNome> {};

TEST_P(QntNomeRecebido, FicaDentroDaPastaDeDestino) {
    const auto& c = GetParam();
    const std::string id = Oferece("conteudo\r\n", c.noTrailer);
    Area arquivo(id + ".rec", 13, '\0');
    const int r = Recebe(arquivo);
    if (*c.gravado) {
        ASSERT_EQ(r, 1) << Mensagem();
        EXPECT_EQ(Conteudo(dest), (std::vector<std::string>{c.gravado}));
    } else {
        EXPECT_EQ(r, 563);
        EXPECT_TRUE(Conteudo(dest).empty());
    }
    // Nothing outside the destination folder.
    const std::string arquivoLog = log.ArquivoDoMes(agora).substr(pasta.caminho().size());
    std::vector<std::string> esperado = {"dest", arquivoLog,    "oferta.tmp", "orig",
                                         "prob", "qnt500.conf", "trab"};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Conteudo(pasta.caminho()), esperado);
    EXPECT_FALSE(Existe(pasta / "../fora.txt"));
    EXPECT_TRUE(Conteudo(trab).empty());
}

INSTANTIATE_TEST_SUITE_P(Nomes, QntNomeRecebido,
                         ::testing::Values(CasoNome{"../../fora.txt", "fora.txt"},
                                           CasoNome{"a/b/c.txt", "c.txt"},
                                           CasoNome{"..\\..\\fora.txt", "fora.txt"},
                                           CasoNome{"C:\\NUBRIXEL\\ENVIO\\SMHX.075", "SMHX.075"},
                                           CasoNome{"/etc/passwd", "passwd"}, CasoNome{"..", ""},
                                           CasoNome{"x/..", ""}, CasoNome{"/", ""}, CasoNome{" nome", ""},
                                           CasoNome{"nome com brancos", "nome"}));

TEST_F(QntTransferencia, ArquivoNoCaminhoEsperaERenomeia) {
    GravaArquivo(dest + "/SMHRET0001.075", "antigo");
    const std::string id = Oferece("novo\r\n");
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1);
    EXPECT_EQ(pausas, (std::vector<int>{30}));
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), "antigo");
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075." + Carimbo()), "novo\r\n");
    EXPECT_NE(Log().find("Renomeado para SMHRET0001.075." + Carimbo()), std::string::npos);
}

TEST_F(QntTransferencia, ArquivoRetiradoDuranteAEspera) {
    GravaArquivo(dest + "/SMHRET0001.075", "antigo");
    aoDormir = [&](int) { ::unlink((dest + "/SMHRET0001.075").c_str()); };
    const std::string id = Oferece("novo\r\n");
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1);
    EXPECT_EQ(Conteudo(dest), (std::vector<std::string>{"SMHRET0001.075"}));
    EXPECT_EQ(LeArquivo(dest + "/SMHRET0001.075"), "novo\r\n");
    EXPECT_NE(Log().find("O arquivo foi retirado"), std::string::npos);
}

TEST_F(QntTransferencia, DestinoEmOutroSistemaDeArquivos) {
    struct stat a {
    }, b{};
    if (::stat("/dev/shm", &b) != 0 || ::stat(trab.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    char modelo[] = "/dev/shm/qnt500-dest-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    dest = modelo;
    const std::string conteudo = Faturamento(100);
    const std::string id = Oferece(conteudo);
    Area arquivo(id + ".rec", 13, '\0');
    const int r = Recebe(arquivo);
    const std::string lido = Existe(dest + "/SMHRET0001.075") ? LeArquivo(dest + "/SMHRET0001.075") : "";
    std::filesystem::remove_all(dest);
    ASSERT_EQ(r, 1) << Mensagem();
    EXPECT_EQ(lido, conteudo);
    EXPECT_TRUE(Conteudo(trab).empty());
}

// ---- The record and the restart file ----

TEST(QntRegistroTransferencia, NovoRegistroECampos) {
    std::string r = NovoRegistro("12345678");
    ASSERT_EQ(r.size(), 145u);
    EXPECT_EQ(r.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(r.substr(4, 17), "03006000012345678");
    EXPECT_EQ(r.substr(21, 123), std::string(123, '0'));
    EXPECT_EQ(r[144], '1');
    PoeCampo(r, reg::Total, 5'000'000'000ULL);
    EXPECT_EQ(r.substr(34, 14), "00005000000000");
    EXPECT_EQ(LeCampo(r, reg::Total), 5'000'000'000ULL);
}

TEST(QntRegistroTransferencia, ArquivoDeReinicio) {
    PastaTemporaria pasta;
    qnt500::Log log;
    char nome[13] = "12345678.rne";
    std::string caminho = "/origem/SMHD1.075", registro = NovoRegistro("12345678");
    ASSERT_EQ(AtualReinic(log, ReinicioCria, pasta.caminho(), nome, caminho, registro), 1);
    const std::string bruto = LeArquivo(pasta / "12345678.rne");
    ASSERT_EQ(bruto.size(), 300u);
    EXPECT_EQ(bruto.substr(0, 145), registro);
    EXPECT_EQ(bruto.substr(145, 18), "/origem/SMHD1.075" + std::string(1, '\0'));
    EXPECT_EQ(bruto.substr(163), std::string(137, ' '));

    registro[4] = '3';
    ASSERT_EQ(AtualReinic(log, ReinicioAtualiza, pasta.caminho(), nome, caminho, registro), 1);
    std::string lidoCaminho, lido;
    ASSERT_EQ(AtualReinic(log, ReinicioLe, pasta.caminho(), nome, lidoCaminho, lido), 1);
    EXPECT_EQ(lido, registro);
    EXPECT_EQ(lidoCaminho, caminho);

    // A short file is damaged: deleted, and the name cleared.
    GravaArquivo(pasta / "12345678.rne", "curto");
    EXPECT_EQ(AtualReinic(log, ReinicioLe, pasta.caminho(), nome, lidoCaminho, lido), 515);
    EXPECT_FALSE(Existe(pasta / "12345678.rne"));
    EXPECT_EQ(nome[0], '\0');
    std::memcpy(nome, "12345678.rne", 13);
    EXPECT_EQ(AtualReinic(log, ReinicioAtualiza, pasta.caminho(), nome, caminho, registro), 513);
    EXPECT_EQ(nome[0], '\0');
    std::memcpy(nome, "12345678.rne", 13);
    EXPECT_EQ(AtualReinic(log, ReinicioCria, pasta / "nada/", nome, caminho, registro), 528);
    std::memcpy(nome, "12345678.rne", 13);
    ASSERT_EQ(AtualReinic(log, ReinicioCria, pasta.caminho(), nome, caminho, registro), 1);
    EXPECT_EQ(AtualReinic(log, ReinicioApaga, pasta.caminho(), nome, caminho, registro), 1);
    EXPECT_FALSE(Existe(pasta / "12345678.rne"));
    EXPECT_EQ(nome[0], '\0');
}

// A restart file that cannot be brought to the disk (its sync fails) is not left in place: the
// write is 514 and the transfer is dropped, as for any failed write; no work file stays.
TEST(QntRegistroTransferencia, SincronizacaoQueFalhaDa514) {
    PastaTemporaria pasta;
    qnt500::Log log;
    char nome[13] = "12345678.rne";
    std::string caminho = "/origem/SMHD1.075", registro = NovoRegistro("12345678");
    ASSERT_EQ(AtualReinic(log, ReinicioCria, pasta.caminho(), nome, caminho, registro), 1);
    // Only the files' syncs fail; the folder's goes well.
    const auto anterior = DefineSincronizacao([](int descritor) {
        struct stat info {};
        if (::fstat(descritor, &info) == 0 && S_ISDIR(info.st_mode))
            return ::fsync(descritor);
        errno = EIO;
        return -1;
    });
    registro[4] = '3';
    EXPECT_EQ(AtualReinic(log, ReinicioAtualiza, pasta.caminho(), nome, caminho, registro), 514);
    EXPECT_EQ(nome[0], '\0');
    EXPECT_FALSE(Existe(pasta / "12345678.rne"));
    EXPECT_FALSE(Existe(pasta / "12345678.rne.novo"));
    std::memcpy(nome, "12345678.rne", 13);
    EXPECT_EQ(AtualReinic(log, ReinicioCria, pasta.caminho(), nome, caminho, registro), 514);
    EXPECT_EQ(nome[0], '\0');
    EXPECT_FALSE(Existe(pasta / "12345678.rne"));
    EXPECT_FALSE(Existe(pasta / "12345678.rne.novo"));
    DefineSincronizacao(anterior);
}

} // namespace

namespace {

// ---- Files of the work folder never written through a link nor over another file ----

// What is planted where the library will create or rewrite a file.
enum class Plantado { Link, OutroNome, Pipe, Pasta };

const char* NomeDe(Plantado p) {
    switch (p) {
    case Plantado::Link:
        return "link para um arquivo de fora";
    case Plantado::OutroNome:
        return "outro nome (hard link) de um arquivo de fora";
    case Plantado::Pipe:
        return "pipe";
    default:
        return "pasta";
    }
}

// Which call meets it: a new send, the resume of a send broken off at its first chunk, the resume of
// a send ended before its file was sealed, a new receive, the resume of a receive broken off at its
// second chunk.
enum class Via { EnvioNovo, EnvioRetomado, EnvioAntesDoSelo, RecepcaoNova, RecepcaoRetomada };

struct CasoPlantado {
    friend void PrintTo(const CasoPlantado& c, std::ostream* os) {
        static const char* const vias[] = {"envio novo", "envio retomado", "envio antes do selo",
                                           "recepcao nova", "recepcao retomada"};
        *os << vias[static_cast<int>(c.via)] << ": " << c.nome;
    }
    Via via;
    const char* nome; // in the work folder ("dest/..." in the destination); "ID" is the identifier
    int codigo;       // what the call answers
    bool fica;        // what was planted stays (else the refused resume dropped its name)
};

class QntTransferenciaPlantada : public QntTransferencia,
                                 public ::testing::WithParamInterface<CasoPlantado> {};

// A file outside the work folder, reached from inside it by a link planted under the name of a file
// the library is about to write: the call fails with its code, the file outside keeps its bytes and
// its mode, and nothing reaches the server as sent or the destination as received.
TEST_P(QntTransferenciaPlantada, NadaEscritoAtravesDoQueFoiPlantado) {
    const CasoPlantado& c = GetParam();
    const std::string fora = pasta / "fora.dat";
    ::mkdir((pasta / "fora").c_str(), 0700);
    for (const Plantado p : {Plantado::Link, Plantado::OutroNome, Plantado::Pipe, Plantado::Pasta}) {
        SCOPED_TRACE(NomeDe(p));
        ServidorNovo();
        for (const std::string& pastaUsada : {trab, dest})
            for (const auto& n : Conteudo(pastaUsada)) {
                std::filesystem::remove_all(pastaUsada + "/" + n);
            }
        GravaArquivo(fora, std::string(300, 'F') + " conteudo de fora");
        ASSERT_EQ(::chmod(fora.c_str(), 0644), 0);
        const std::string conteudo = Aleatorio(150'000, 60);
        std::string id = "10000001";
        Area arquivo(13, '\0');
        const bool envio =
            c.via == Via::EnvioNovo || c.via == Via::EnvioRetomado || c.via == Via::EnvioAntesDoSelo;
        if (envio) {
            GravaArquivo(orig + "/SMHD60.075", conteudo);
            if (c.via != Via::EnvioNovo) {
                FechaNoPrimeiroPedaco();
                ASSERT_EQ(Envia("SMHD60.075"), 18);
                servidor->DefineTratador({});
            }
            if (c.via == Via::EnvioAntesDoSelo)
                AntesDoSelo();
        } else {
            id = Oferece(conteudo);
            std::memcpy(arquivo.get(), (id + ".rec").c_str(), 13);
            if (c.via == Via::RecepcaoRetomada) {
                FechaNoSegundoPedacoRecebido();
                ASSERT_EQ(Recebe(arquivo), 18);
                servidor->DefineTratador({});
                servidor->catalogo().pedacoRecepcao = 99'000;
            }
        }
        std::string nome = c.nome;
        if (const auto i = nome.find("ID"); i != std::string::npos)
            nome.replace(i, 2, id);
        const std::string alvo = nome.rfind("dest/", 0) == 0 ? pasta / nome : trab + "/" + nome;
        ::unlink(alvo.c_str());
        switch (p) {
        case Plantado::Link:
            ASSERT_EQ(::symlink(fora.c_str(), alvo.c_str()), 0);
            break;
        case Plantado::OutroNome:
            ASSERT_EQ(::link(fora.c_str(), alvo.c_str()), 0);
            break;
        case Plantado::Pipe:
            ASSERT_EQ(::mkfifo(alvo.c_str(), 0600), 0);
            break;
        case Plantado::Pasta:
            ASSERT_EQ(::mkdir(alvo.c_str(), 0700), 0);
            break;
        }
        struct stat antes {};
        ASSERT_EQ(::lstat(alvo.c_str(), &antes), 0);

        const int r = envio ? Envia("SMHD60.075") : Recebe(arquivo);
        EXPECT_EQ(r, c.codigo) << Mensagem();
        EXPECT_EQ(LeArquivo(fora), std::string(300, 'F') + " conteudo de fora");
        EXPECT_EQ(Permissoes(fora), 0644u);
        struct stat depois {};
        if (c.fica) {
            ASSERT_EQ(::lstat(alvo.c_str(), &depois), 0) << "what was planted stays as it was";
            EXPECT_EQ(depois.st_ino, antes.st_ino);
            EXPECT_EQ(depois.st_mode, antes.st_mode);
        }
        for (const auto& e : servidor->Enviados())
            EXPECT_FALSE(e.concluido);
        EXPECT_FALSE(Existe(dest + "/SMHRET0001.075"));
        std::filesystem::remove_all(alvo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QntTransferenciaPlantada,
    ::testing::Values(
        // A new send: the restart file (and its rewrite), the stream, the sealed file, the folder test.
        CasoPlantado{Via::EnvioNovo, "ID.rne", 528, true},
        CasoPlantado{Via::EnvioNovo, "ID.rne.novo", 528, true},
        CasoPlantado{Via::EnvioNovo, "ID.ccc", 509, true}, CasoPlantado{Via::EnvioNovo, "ID.env", 507, true},
        CasoPlantado{Via::EnvioNovo, "ArqTeste.txt", 575, true},
        // A resume: its restart file swapped, the rewrite's name taken.
        CasoPlantado{Via::EnvioRetomado, "ID.rne", 515, false},
        CasoPlantado{Via::EnvioRetomado, "ID.rne.novo", 514, true},
        // A resume that prepares the file again: the stream and the sealed file.
        CasoPlantado{Via::EnvioAntesDoSelo, "ID.ccc", 509, true},
        CasoPlantado{Via::EnvioAntesDoSelo, "ID.env", 507, true},
        // A new receive: restart file, rewrite, received file, stream, rebuilt file, folder tests.
        CasoPlantado{Via::RecepcaoNova, "ID.rnr", 528, true},
        CasoPlantado{Via::RecepcaoNova, "ID.rnr.novo", 528, true},
        CasoPlantado{Via::RecepcaoNova, "ID.rec", 525, true},
        CasoPlantado{Via::RecepcaoNova, "ID.ccc", 509, true},
        CasoPlantado{Via::RecepcaoNova, "ID.tmp", 509, true},
        CasoPlantado{Via::RecepcaoNova, "ArqTeste.txt", 575, true},
        CasoPlantado{Via::RecepcaoNova, "dest/ArqTeste.txt", 575, true},
        // A resumed receive: its restart file, the rewrite, the part received swapped.
        CasoPlantado{Via::RecepcaoRetomada, "ID.rnr", 515, false},
        CasoPlantado{Via::RecepcaoRetomada, "ID.rnr.novo", 514, true},
        CasoPlantado{Via::RecepcaoRetomada, "ID.rec", 524, false}));

// The server gives a new send the identifier of a send kept for a resume: the kept restart file and
// sealed file are not touched (and still resume their file), the new send stops with 528 before
// anything is prepared, and its restart name is cleared.
TEST_F(QntTransferencia, IdentificadorDeUmReinicioGuardadoNaoOSobrescreve) {
    GravaArquivo(orig + "/SMHD61.075", Aleatorio(150'000, 61));
    GravaArquivo(orig + "/SMHD62.075", Aleatorio(90'000, 62));
    FechaNoPrimeiroPedaco();
    ASSERT_EQ(Envia("SMHD61.075"), 18);
    ASSERT_EQ(Reinicio(), "10000001.rne");
    const std::string rne = LeArquivo(trab + "/10000001.rne"), env = LeArquivo(trab + "/10000001.env");
    struct stat antes {};
    ASSERT_EQ(::stat((trab + "/10000001.rne").c_str(), &antes), 0);

    ServidorNovo(); // its identifiers start again at 10000001
    EXPECT_EQ(Envia("SMHD62.075"), 528);
    EXPECT_EQ(Reinicio(), "");
    EXPECT_EQ(Mensagem(), TextoDe(528));
    EXPECT_NE(Log().find("O arquivo de reinicio " + trab + "/10000001.rne ja existe"), std::string::npos);
    EXPECT_EQ(LeArquivo(trab + "/10000001.rne"), rne);
    EXPECT_EQ(LeArquivo(trab + "/10000001.env"), env);
    struct stat depois {};
    ASSERT_EQ(::stat((trab + "/10000001.rne").c_str(), &depois), 0);
    EXPECT_EQ(depois.st_ino, antes.st_ino);
    EXPECT_EQ(depois.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
    EXPECT_EQ(Conteudo(trab), (std::vector<std::string>{"10000001.env", "10000001.rne"}));
    EXPECT_TRUE(Pedidos("qnt-envio-inicio").empty());
    EXPECT_EQ(ReinicioRetomavel("10000001.rne", orig.c_str(), trab.c_str(), "SMHD61.075"), 1);
}

} // namespace

namespace {

// ---- The syncs: what a resume needs is on the disk before the call goes on ----

// Each sync the library asks for, by the path of the descriptor (a folder's path without its final
// "/"), and for a restart file being written, its phase.
std::mutex g_sincronizadosMutex;
std::vector<std::string> g_sincronizados;

int SincronizaVisto(int descritor) {
    char caminho[4096];
    const std::string fd = "/proc/self/fd/" + std::to_string(descritor);
    const ssize_t n = ::readlink(fd.c_str(), caminho, sizeof caminho - 1);
    std::string visto =
        n > 0 ? std::filesystem::path(std::string(caminho, static_cast<std::size_t>(n))).filename().string()
              : "?";
    if (visto.size() > 5 && visto.compare(visto.size() - 5, 5, ".novo") == 0) {
        const int leitura = ::open(fd.c_str(), O_RDONLY | O_CLOEXEC);
        char fase = '?';
        if (leitura < 0 || ::pread(leitura, &fase, 1, 4) != 1)
            fase = '?';
        if (leitura >= 0)
            ::close(leitura);
        visto += std::string(":") + fase;
    }
    {
        std::lock_guard<std::mutex> trava(g_sincronizadosMutex);
        g_sincronizados.push_back(visto);
    }
    return ::fsync(descritor);
}

std::vector<std::string> Sincronizados() {
    std::lock_guard<std::mutex> trava(g_sincronizadosMutex);
    return g_sincronizados;
}

class QntSincronizacao : public QntTransferencia {
protected:
    void SetUp() override {
        QntTransferencia::SetUp();
        g_sincronizados.clear();
        anterior = DefineSincronizacao(SincronizaVisto);
    }
    void TearDown() override {
        DefineSincronizacao(anterior);
        QntTransferencia::TearDown();
    }
    SincronizaDescritor anterior = nullptr;
};

// A send: the restart file is written whole and synced, with the folder, when the identifier
// arrives (phase "0"), the sealed file is synced before the restart file says it is sealed (phase
// "2"), and the restart file in phase "3" is on the disk before the first chunk goes. So a call
// ended at any moment after the identifier, even by the machine, leaves what the resume needs.
TEST_F(QntSincronizacao, EnvioSincronizaAntesDoPrimeiroPedaco) {
    GravaArquivo(orig + "/SMHD90.075", Aleatorio(150'000, 90));
    std::vector<std::string> noPrimeiroPedaco;
    std::string reinicioNoPrimeiroPedaco;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm" && noPrimeiroPedaco.empty()) {
            noPrimeiroPedaco = Sincronizados();
            reinicioNoPrimeiroPedaco = LeArquivo(trab + "/10000001.rne");
        }
        return servidor->Catalogar(p);
    });
    ASSERT_EQ(Envia("SMHD90.075"), 1) << Mensagem();
    EXPECT_EQ(noPrimeiroPedaco,
              (std::vector<std::string>{"10000001.rne.novo:0", "trab", "10000001.env", "10000001.rne.novo:2",
                                        "trab", "10000001.rne.novo:3", "trab"}));
    ASSERT_EQ(reinicioNoPrimeiroPedaco.size(), 384u);
    EXPECT_EQ(reinicioNoPrimeiroPedaco[4], '3');
}

// A receive: the received part is synced before the restart file records it, and the restart file
// says the whole file is here (phase "5") only once that record is on the disk.
TEST_F(QntSincronizacao, RecepcaoSincronizaORecebidoAntesDoReinicio) {
    const std::string id = Oferece(Aleatorio(150'000, 91));
    Area arquivo(id + ".rec", 13, '\0');
    ASSERT_EQ(Recebe(arquivo), 1) << Mensagem();
    EXPECT_EQ(Sincronizados(),
              (std::vector<std::string>{id + ".rnr.novo:0", "trab", id + ".rnr.novo:0", "trab",
                                        id + ".rnr.novo:4", "trab", id + ".rec", id + ".rnr.novo:4", "trab",
                                        id + ".rnr.novo:5", "trab"}));
}

} // namespace
