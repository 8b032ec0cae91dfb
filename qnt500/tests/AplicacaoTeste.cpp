// The application layer against the fake server: the exact bytes of the logon request, the logon
// token, 517 without logon, the password states, the server's stop order, the tag readers and
// the program's own application requests.
#include "qnt500/tests/RedeTeste.h"

#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

const std::uint8_t kBloco[8] = {'s', 'e', 'n', 'h', 'a', '-', '0', '1'};

struct Chamadas {
    std::vector<std::string> caixas;
    std::vector<std::pair<int, std::string>> encerramentos;
};

void Caixa(void* c, const char* texto, const char* titulo) {
    static_cast<Chamadas*>(c)->caixas.push_back(std::string(titulo) + "|" + texto);
}

void Encerra(void* c, int codigo, const char* texto) {
    static_cast<Chamadas*>(c)->encerramentos.emplace_back(codigo, texto);
}

class QntAplicacao : public RedeTeste {
protected:
    void SetUp() override {
        RedeTeste::SetUp();
        log.DefineDestino(pasta.caminho(), "log.txt");
        estado.codUsuario = "12345678901200";
        DefineCaixaMensagem(Caixa, &chamadas);
        DefineEncerramento(Encerra, &chamadas);
    }
    void TearDown() override {
        DefineCaixaMensagem(nullptr, nullptr);
        DefineEncerramento(nullptr, nullptr);
        RedeTeste::TearDown();
    }

    std::string Log() {
        std::string nome = log.ArquivoDoMes(agora);
        return Existe(nome) ? LeArquivo(nome) : std::string();
    }

    // A library request other than the logon (its catalogue entry), sent through EnvRecDados.
    int PedidoDaBiblioteca(char* mensagem, std::string* cabFinal = nullptr) {
        std::vector<char> dados(TamDadosPadrao);
        char cab[TamCabAplicacao];
        MontaRequisicao(ReqTransacaoEnv, estado, 212, dados.data(), dados.size(), cab);
        std::memcpy(dados.data() + 59, "123456789012", 12);
        std::memcpy(dados.data() + 200, "SMHD00000000", 12);
        int r = EnvRecDados(estado, log, 0, 1, 3, TamDadosPadrao, 2, dados.data(), cab, mensagem);
        if (cabFinal)
            cabFinal->assign(cab, TamCabAplicacao);
        return r;
    }

    EstadoBiblioteca estado;
    qnt500::Log log;
    Chamadas chamadas;
};

std::array<std::uint8_t, 16> TokenEsperado(std::time_t agora) {
    std::array<std::uint8_t, 16> t{};
    std::memcpy(t.data(), kBloco, 8);
    for (int i = 0; i < 4; ++i) {
        t[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(agora) >> (8 * i));
        t[12 + i] = t[8 + i];
    }
    return AesBloco(ChavesDeTeste().logon, t.data(), true);
}

TEST_F(QntAplicacao, BytesExatosDoPedidoDeLogon) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    EXPECT_TRUE(estado.logado);
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const Pedido& p = pedidos[0];
    const auto token = TokenEsperado(agora);
    const std::string t1(reinterpret_cast<const char*>(token.data()), 8);
    const std::string t2(reinterpret_cast<const char*>(token.data()) + 8, 8);

    // 216 data bytes end in blanks after the mode digit at 48: 49 travel, encrypted as 64.
    EXPECT_EQ(p.cabTransporte, "%@$&!#37"
                               "00181"
                               "000001"
                               "0000000000"
                               "1"
                               "4"
                               "36"
                               " "
                               "2"
                               "P");
    const std::string cab = std::string("QNT") + "W0QNT100" + "QNT100  " + "3006" + "060" + "00216" + "0000" +
                            EnderecoEstacao() + "NUBRIXEL" + "123456789012  " + t1 + "0";
    EXPECT_EQ(Hex(p.cabAplicacao.data(), 81), Hex(cab.data(), cab.size()));
    const std::string dados = "qnt-usuario-valida" + std::string(22, ' ') + t2 + "3" + std::string(167, ' ');
    EXPECT_EQ(Hex(p.dados.data(), p.dados.size()), Hex(dados.data(), dados.size()));
    EXPECT_EQ(p.dadosEnviados.size(), 49u);
    // On the wire the header's first 80 bytes are encrypted; the continuation flag is not.
    EXPECT_NE(p.bruto.substr(36, 80), cab.substr(0, 80));
    EXPECT_EQ(p.bruto[116], '0');
}

TEST_F(QntAplicacao, TokenRenovadoACadaPedidoPeloRelogio) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    char mensagem[TamMensagem];
    ASSERT_EQ(PedidoDaBiblioteca(mensagem), 1);
    agora += 1;
    ASSERT_EQ(PedidoDaBiblioteca(mensagem), 1);
    auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    // Within one second the encrypted halves are the same; a second later they differ.
    EXPECT_EQ(pedidos[0].cabAplicacao.substr(72, 8), pedidos[1].cabAplicacao.substr(72, 8));
    EXPECT_EQ(pedidos[0].dados.substr(40, 8), pedidos[1].dados.substr(40, 8));
    EXPECT_NE(pedidos[1].cabAplicacao.substr(72, 8), pedidos[2].cabAplicacao.substr(72, 8));
    ASSERT_TRUE(pedidos[2].token);
    const auto esperado = TokenEsperado(agora);
    const auto k = *pedidos[2].token;
    const auto decifrado = AesBloco(ChavesDeTeste().logon, esperado.data(), false);
    EXPECT_EQ(Hex(k.data(), 16), Hex(decifrado.data(), 16));
    // The fixed fields of the request path.
    EXPECT_EQ(pedidos[2].dados.substr(48, 3), "3  ");
    EXPECT_EQ(pedidos[2].cabAplicacao.substr(58, 14), "123456789012  ");
}

TEST_F(QntAplicacao, SemLogonDa517SemTrafego) {
    char mensagem[TamMensagem];
    std::memset(mensagem, '#', sizeof mensagem);
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), 517);
    EXPECT_EQ(std::string(mensagem, TamMensagem), "Usuario nao logado" + std::string(112, ' '));
    EXPECT_EQ(servidor->Conexoes(), 0);
}

TEST_F(QntAplicacao, SituacoesDaSenha) {
    struct Caso {
        std::string resposta;
        int resultado;
        bool logado;
        const char* entrada; // level-1 log entry, or "" for none
        bool encerra;
    };
    const Caso casos[] = {
        {"00VALIDO", 1, true, "", false},
        {"00INICIAL", 1, false, "", false},
        {"01INICIAL", 7, false, "A senha foi inicializada; tem que ser trocada", false},
        {"02VALIDO", 542, false, "A senha do usuario esta bloqueada", true},
        {"03VALIDO", 543, false, "A senha do usuario foi excluida", true},
        {"07VALIDO", 544, false, "A situacao da senha eh desconhecida", true},
        {"00RECUSADO", 532, false, "Usuario/Senha invalidos", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        estado.logado = false;
        chamadas = {};
        servidor->catalogo().respostaLogon = c.resposta;
        const std::string antes = Log();
        EXPECT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), c.resultado);
        EXPECT_EQ(estado.logado, c.logado);
        const std::string novo = Log().substr(antes.size());
        if (*c.entrada) {
            EXPECT_NE(novo.find(c.entrada), std::string::npos) << novo;
        } else {
            EXPECT_EQ(novo, "");
        }
        if (c.encerra) {
            EXPECT_EQ(chamadas.encerramentos,
                      (std::vector<std::pair<int, std::string>>{{c.resultado, c.entrada}}));
        } else {
            EXPECT_TRUE(chamadas.encerramentos.empty());
        }
    }
}

TEST_F(QntAplicacao, SenhaInicializadaDeixaDeslogado) {
    servidor->catalogo().respostaLogon = "01INICIAL";
    EXPECT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 7);
    char mensagem[TamMensagem];
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), 517);
    EXPECT_EQ(servidor->Pedidos().size(), 1u);
}

TEST_F(QntAplicacao, LogonRecusadoPeloServidor) {
    servidor->catalogo().codigoLogon = 601;
    servidor->catalogo().textoLogon = "601 Senha invalida no Logon";
    EXPECT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 601);
    EXPECT_FALSE(estado.logado);
    const std::string texto = Log();
    EXPECT_NE(texto.find("Nao foi possivel validar o usuario"), std::string::npos);
    EXPECT_NE(texto.find("Resultado da validacao do usuario = 601"), std::string::npos);
}

TEST_F(QntAplicacao, FalhaDoTransporteVaiParaAMensagem) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    // The server ends the connection once it has the request: closed while the reply is awaited
    // (0018), or reset (a failed read, 0021).
    const struct {
        Resposta::Acao acao;
        int codigo;
        const char* texto;
    } casos[] = {{Resposta::Acao::Fecha, 18, "Ocorreu um erro de conexao - 0018"},
                 {Resposta::Acao::Reinicia, 21, "Ocorreu um erro na recepcao da mensagem de retorno - 0021"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (c.codigo != 18) {
            servidor->DefineTratador({});
            ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
        }
        servidor->DefineTratador([&](const Pedido&) {
            Resposta r;
            r.acao = c.acao;
            return r;
        });
        char mensagem[TamMensagem];
        EXPECT_EQ(PedidoDaBiblioteca(mensagem), c.codigo);
        EXPECT_EQ(std::string(mensagem, std::strlen(c.texto)), c.texto);
    }
}

// A request after the logon relies on the logon's connection: with that connection gone (closed
// here, as an idle limit or an earlier failure closes it), it is not sent on a new one that had no
// logon; the caller begins the exchange again.
TEST_F(QntAplicacao, PedidoDepoisDoLogonNaoVaiPorConexaoNova) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    ReiniciaTransporte();
    char mensagem[TamMensagem];
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), CodTrocaSemConexao);
    EXPECT_EQ(std::string(mensagem, 33), "Ocorreu um erro de conexao - 0018");
    EXPECT_EQ(servidor->Conexoes(), 1);
    EXPECT_EQ(servidor->Pedidos().size(), 1u);
    // The logon itself takes a new connection.
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), 1);
    EXPECT_EQ(servidor->Conexoes(), 2);
}

TEST_F(QntAplicacao, Pedido680MostraRegistraEEncerra) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    servidor->catalogo().codigoRequisicoes = 680;
    char mensagem[TamMensagem];
    // The program's callback returned: the library goes on and returns the code.
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), 680);
    EXPECT_EQ(chamadas.caixas, std::vector<std::string>{std::string("Aviso!|") + TextoEncerramento});
    ASSERT_EQ(chamadas.encerramentos.size(), 1u);
    EXPECT_EQ(chamadas.encerramentos[0].first, 680);
    EXPECT_NE(Log().find("O Servidor Nubrixel solicitou o encerramento deste processo - Contate o Setor de "),
              std::string::npos);
}

TEST_F(QntAplicacao, OutroCodigoDoServidorVemComSeuTexto) {
    ASSERT_EQ(EfetuaLogon(estado, log, "123456789012", kBloco), 1);
    servidor->DefineTratador([](const Pedido& p) { return RespostaPara(p, "657 Erro de sincronismo", 657); });
    char mensagem[TamMensagem];
    EXPECT_EQ(PedidoDaBiblioteca(mensagem), 657);
    EXPECT_EQ(std::string(mensagem, TamMensagem), "657 Erro de sincronismo" + std::string(107, ' '));
    EXPECT_TRUE(chamadas.encerramentos.empty());
}

// The default end of the process: exit status 1. The child that dies checks at its exit that the
// log holds the entry (else it dies with 3) and removes its own temporary folder.
class QntAplicacaoMorte : public QntAplicacao {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        QntAplicacao::SetUp();
    }
    void AoSair(const std::string& esperado) {
        static std::string pastaFilho, arquivoLog, entrada;
        pastaFilho = pasta.caminho();
        arquivoLog = log.ArquivoDoMes(agora);
        entrada = esperado;
        std::atexit([] {
            std::string texto = Existe(arquivoLog) ? LeArquivo(arquivoLog) : std::string();
            std::error_code e;
            std::filesystem::remove_all(pastaFilho, e);
            if (texto.find(entrada) == std::string::npos)
                std::_Exit(3);
        });
    }
};

TEST_F(QntAplicacaoMorte, Pedido680SemCallbackTerminaOProcesso) {
    EXPECT_EXIT(
        {
            DefineEncerramento(nullptr, nullptr);
            EfetuaLogon(estado, log, "123456789012", kBloco);
            servidor->catalogo().codigoRequisicoes = 680;
            AoSair(TextoEncerramento);
            char mensagem[TamMensagem];
            PedidoDaBiblioteca(mensagem);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(QntAplicacaoMorte, SenhaBloqueadaSemCallbackTerminaOProcesso) {
    servidor->catalogo().respostaLogon = "02VALIDO";
    EXPECT_EXIT(
        {
            DefineEncerramento(nullptr, nullptr);
            AoSair("A senha do usuario esta bloqueada");
            EfetuaLogon(estado, log, "123456789012", kBloco);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(QntXml, ValorEBlocoDeUmaTag) {
    const std::string texto = "<DadosEnvio><Transacao>ABC</Transacao><Transacao>DEF</Transacao></DadosEnvio>";
    std::string valor;
    std::size_t posicao = 0;
    EXPECT_EQ(ObtemDadoXML(texto, "<Transacao>", valor, posicao), 1);
    EXPECT_EQ(valor, "ABC");
    EXPECT_EQ(posicao, texto.find("</Transacao>") + 12);
    EXPECT_EQ(ObtemBlocoXML(texto, "<DadosEnvio>", valor, posicao), 1);
    EXPECT_EQ(valor, texto);
    EXPECT_EQ(posicao, texto.size());
    EXPECT_EQ(ObtemBlocoXML(texto, "<Transacao>", valor, posicao), 1);
    EXPECT_EQ(valor, "<Transacao>ABC</Transacao>");

    struct Caso {
        std::string texto;
        int resultado;
    };
    const Caso casos[] = {
        {"<a>1</a>", 1}, {"<a></a>", 1},    {"<b>1</b>", 561}, {"<a>1<a>2</a></a>", 888},
        {"<a>1", 888},   {"</a><a>1", 888}, {"", 561},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ObtemDadoXML(c.texto, "<a>", valor, posicao), c.resultado);
        EXPECT_EQ(ObtemBlocoXML(c.texto, "<a>", valor, posicao), c.resultado);
    }
    EXPECT_EQ(ObtemDadoXML("<a>1</a>", "", valor, posicao), 561);
}

// The program's provider validation, as it passes it (10,200-character buffer, length 240).
class QntAplicacaoPrograma : public QntAplicacao {
protected:
    std::string DadosValidacao(const std::string& senha) {
        std::string d =
            "smh-prestador-valida" + std::string(20, ' ') + std::string(160, ' ') + "01123456" + senha;
        d.resize(TamDadosPadrao, ' ');
        return d;
    }
    int Valida(Area& dados, std::int32_t& tamanho, std::int32_t& continuacao, char* mensagem,
               const char* ticket = "", int tempo = 30) {
        return EnvRecDadosCliAplic(estado, dados.tamanho(), tempo, tamanho, continuacao, "SMH", "J7SMHQNT",
                                   "NLZUBSEN", "ZUBORA  ", "99999999999900000000", ticket, mensagem,
                                   dados.get());
    }
};

TEST_F(QntAplicacaoPrograma, ValidacaoDoPrestadorBytesExatos) {
    Area dados(DadosValidacao("0123456789abcdef"), TamDadosPadrao);
    std::int32_t tamanho = 240, continuacao = 0;
    char mensagem[TamMensagem];
    std::memset(mensagem, '#', sizeof mensagem);
    ASSERT_EQ(Valida(dados, tamanho, continuacao, mensagem), 1);
    EXPECT_EQ(tamanho, 240);
    EXPECT_EQ(continuacao, 0);
    EXPECT_EQ(dados.str(200, 40), "01123456" + servidor->catalogo().ticket);
    EXPECT_EQ(std::string(mensagem, 3), "###"); // not touched on success

    const Pedido p = servidor->Pedidos().back();
    // 240 bytes ending in 16 blanks: 224 travel, whole blocks, pad letter "A".
    EXPECT_EQ(p.cabTransporte, "%@$&!#37"
                               "00341"
                               "000001"
                               "0000000000"
                               "1"
                               "4"
                               "36"
                               " "
                               "2"
                               "A");
    const std::string cab = std::string("SMH") + "J7SMHQNT" + "NLZUBSEN" + "3006" + "030" + "00240" + "0000" +
                            EnderecoEstacao() + "ZUBORA  " + "99999999999900" + "        " + "0";
    EXPECT_EQ(p.cabAplicacao, cab);
    // Not a library request: no token, mode digit or option letter is written into the data.
    EXPECT_EQ(p.dados, DadosValidacao("0123456789abcdef").substr(0, 240));
}

TEST_F(QntAplicacaoPrograma, TempoEIndicadorDeContinuacaoDosArgumentos) {
    // Any request of the program: the server echoes it with the continuation flag set.
    servidor->DefineTratador([](const Pedido& p) {
        Resposta r = RespostaPara(p, "PARTE 1");
        r.cabAplicacao[80] = '1';
        return r;
    });
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        Area dados(std::string("consulta") + std::string(300, ' ') + "X", TamDadosPadrao);
        std::int32_t tamanho = 309, continuacao = flag;
        char mensagem[TamMensagem];
        ASSERT_EQ(EnvRecDadosCliAplic(estado, dados.tamanho(), 30, tamanho, continuacao, "SMH", "J7SMHQNT",
                                      "NLZUBHIS", "ZUBORA  ", "999999999999", "", mensagem, dados.get()),
                  1);
        const Pedido p = servidor->Pedidos().back();
        EXPECT_EQ(p.cabAplicacao.substr(23, 3), "030");
        EXPECT_EQ(p.cabAplicacao[80], flag ? '1' : '0');
        // Short texts are filled with blanks.
        EXPECT_EQ(p.cabAplicacao.substr(58, 22), "999999999999" + std::string(10, ' '));
        EXPECT_EQ(continuacao, 1);
        EXPECT_EQ(tamanho, 207);
        EXPECT_EQ(dados.str(200, 7), "PARTE 1");
    }
    // A time-out beyond the three digits is the longest they hold.
    Area dados("consulta", TamDadosPadrao);
    std::int32_t tamanho = 8, continuacao = 0;
    char mensagem[TamMensagem];
    ASSERT_EQ(EnvRecDadosCliAplic(estado, dados.tamanho(), 5'000, tamanho, continuacao, "SMH", "J7SMHQNT",
                                  "NLZUBHIS", "ZUBORA  ", "999999999999", "", mensagem, dados.get()),
              1);
    EXPECT_EQ(servidor->Pedidos().back().cabAplicacao.substr(23, 3), "999");
}

TEST_F(QntAplicacaoPrograma, RespostaTrazOIndicadorDeContinuacao) {
    servidor->catalogo().ticketRequisicao = "ABCDEFGH-resto-do-ticket";
    servidor->catalogo().continuacaoResposta = 1;
    Area dados(DadosValidacao("ffffffffffffffff"), TamDadosPadrao);
    std::int32_t tamanho = 240, continuacao = 0;
    char mensagem[TamMensagem];
    ASSERT_EQ(Valida(dados, tamanho, continuacao, mensagem, "ABCDEFGH-resto-do-ticket"), 1);
    EXPECT_EQ(continuacao, 1);
    EXPECT_EQ(tamanho, 240);
    EXPECT_EQ(dados.str(200, 8), "INVALIDO");
    EXPECT_EQ(servidor->Pedidos().back().cabAplicacao.substr(72, 8), "ABCDEFGH");
}

TEST_F(QntAplicacaoPrograma, FalhaDaOTextoEComprimento130) {
    servidor.reset();
    Configura(PontoFalso::PortaLivre());
    Area dados(DadosValidacao("0123456789abcdef"), TamDadosPadrao);
    std::int32_t tamanho = 240, continuacao = 0;
    char mensagem[TamMensagem];
    EXPECT_EQ(Valida(dados, tamanho, continuacao, mensagem), 18);
    EXPECT_EQ(tamanho, 130);
    EXPECT_EQ(std::string(mensagem, TamMensagem), TextoEm200(18));
}

TEST_F(QntAplicacaoPrograma, ComprimentoForaDoCampoNaoSai) {
    for (std::int32_t t : {0, -5, 123'456, 99'201}) {
        SCOPED_TRACE(t);
        Area dados(DadosValidacao("0123456789abcdef"), TamDadosPadrao);
        std::int32_t tamanho = t, continuacao = 0;
        char mensagem[TamMensagem];
        EXPECT_EQ(Valida(dados, tamanho, continuacao, mensagem), 12);
        EXPECT_EQ(std::string(mensagem, TamMensagem), TextoEm200(12));
    }
    EXPECT_EQ(servidor->Conexoes(), 0);
}

} // namespace
