// The bridge to the transmission library against the fake document-exchange server: provider
// validation, the retry rule of a transfer, the resumed send, and the send of a prepared file.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/FimServidorFalso.h"

#include <QDir>
#include <QFile>

#include "qnt500/include/qnt500.h"
#include "qnt500/tests/ProxyFalso.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <random>

using namespace zub;
using qnt500::teste::Pedido;
using RespostaServidor = qnt500::teste::Resposta;

namespace {

// How a failed send ended, by whether the library had begun it (its restart name filled) and whether
// the call went on with a send begun before it: once begun, one rule whatever the code.
TEST(FimDoEnvio, UmaRegraDepoisDeComecado) {
    const struct {
        int codigo;
        bool comecada, retomando;
        bool semConfirmacao, recusada;
    } casos[] = {
        // Refused before the transfer began: not sent, whatever the code.
        {652, false, false, false, false},
        {18, false, false, false, false},
        {569, false, false, false, false},
        // Begun by this call: a damaged reply (12), a full work folder (577), a lost reply, a
        // refusal: the server may hold the file, and the send goes on at the next call.
        {12, true, false, true, false},
        {577, true, false, true, false},
        {22, true, false, true, false},
        {652, true, false, true, false},
        {569, true, false, true, false},
        // A resume: the connection or the exchange failing keeps it; the server's "finished or
        // unknown" and the library's refusals of its kept files end it, told as not confirmed.
        {18, true, true, true, false},
        {12, true, true, true, false},
        {652, true, true, true, true},
        {506, true, true, true, true},
        {513, true, true, true, true},
        {515, true, true, true, true},
        {557, true, true, true, true},
        // The library dropped the restart name of a resume: nothing to go on with.
        {53, false, true, true, true},
        // Sent.
        {1, true, true, false, false},
    };
    for (const auto& c : casos) {
        const FimEnvio f = ClassificaFalhaEnvio(c.codigo, c.comecada, c.retomando);
        EXPECT_EQ(f.semConfirmacao, c.semConfirmacao) << c.codigo << ' ' << c.comecada << c.retomando;
        EXPECT_EQ(f.retomadaRecusada, c.recusada) << c.codigo << ' ' << c.comecada << c.retomando;
    }
}

RespostaServidor Fecha() {
    RespostaServidor r;
    r.acao = RespostaServidor::Acao::Fecha;
    return r;
}

QString SenhaGravada() {
    return bdPrestador.instantaneo(QStringLiteral("SELECT senhaNubrixel FROM Prestador")).texto(0, QString());
}

class Validacao : public teste::AmbienteTransmissao {};

TEST_F(Validacao, AceitaOPrestadorEGuardaOsTickets) {
    preparaCliente();
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_EQ(sTicketSenhaNubrixel.toStdString(), servidor->catalogo().ticket);
    EXPECT_EQ(sTicketRequisicao, sTicketSenhaNubrixel);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    const Pedido p = servidor->Pedidos().back();
    EXPECT_EQ(p.Nome(), "smh-prestador-valida");
    // The service's own code followed by "00" in the header; the provider only in the data.
    EXPECT_EQ(p.cabAplicacao.substr(58, 14), "45731680451300");
    EXPECT_EQ(p.dados.substr(200, 24), (sCodigoNubrixel.left(8) + senhaCertaCodificada).toStdString());

    // The next validation carries the ticket of the first.
    servidor->catalogo().ticketRequisicao = servidor->catalogo().ticket;
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido);
}

TEST_F(Validacao, DadosDoPedido) {
    sCodigoNubrixel = "021234560001";
    const QString d = MontaDadosValidaPrestador("0123456789abcdef");
    ASSERT_EQ(d.size(), 10200);
    EXPECT_EQ(d.left(40), QString("smh-prestador-valida").leftJustified(40));
    EXPECT_EQ(d.mid(40, 160), QString(160, ' '));
    EXPECT_EQ(d.mid(200, 24), "021234560123456789abcdef");
    EXPECT_EQ(d.mid(224).trimmed(), "");
}

TEST_F(Validacao, SenhaRedigitadaSoEGuardadaDepoisDeAceita) {
    preparaCliente();
    const QString antiga = senhaCertaCodificada;
    // The server now knows another password: the stored one is refused.
    const std::optional<QString> nova = CodificaSenhaPrestador("11223300");
    ASSERT_TRUE(nova);
    servidor->catalogo().senhaPrestador = nova->toStdString();
    dialogos().respondeTexto("999999"); // refused too
    dialogos().respondeTexto("12345");  // not six digits: asked again
    dialogos().respondeTexto("112233");
    // Between the refusals nothing is stored.
    std::atomic<int> validacoes = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "smh-prestador-valida" && ++validacoes <= 2) {
            EXPECT_EQ(pegaStringXML(arquivoParametrosNubrixel, "Controle", 0, 0), antiga);
        }
        return servidor->Catalogar(p);
    });
    ValidaPrestadorNubrixel();
    EXPECT_EQ(validacoes.load(), 3);
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_EQ(sSenhaNubrixel, *nova);
    EXPECT_EQ(pegaStringXML(arquivoParametrosNubrixel, "Controle", 0, 0), *nova);
    EXPECT_EQ(SenhaGravada(), *nova);
    EXPECT_FALSE(ultimoSQL.contains(*nova)) << "a senha não aparece na última instrução";
    const QString prompt =
        "Senha inválida. Informe a senha do prestador " + sCodigoNubrixel.left(2) + "/" +
        sCodigoNubrixel.mid(2, 6) +
        " com 6 dígitos.\n\nATENÇÃO: Esta é a mesma senha que você utiliza para as consultas "
        "no site do ZUB.";
    ASSERT_EQ(dialogos().exibidas().size(), 4);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Entrada);
    EXPECT_EQ(dialogos().exibidas()[0].texto, prompt);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Nubrixel");
    EXPECT_EQ(dialogos().exibidas()[2].texto, "A senha do prestador deve ter exatamente 6 dígitos.");
}

TEST_F(Validacao, SenhaRecusadaEDesistenciaNaoGuardamNada) {
    preparaCliente();
    const QString antiga = SenhaGravada();
    servidor->catalogo().senhaPrestador = "ffffffffffffffff";
    dialogos().respondeTexto("");
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(sSenhaNubrixel, senhaCertaCodificada);
    EXPECT_EQ(pegaStringXML(arquivoParametrosNubrixel, "Controle", 0, 0), senhaCertaCodificada);
    EXPECT_EQ(SenhaGravada(), antiga);
    EXPECT_EQ(sTicketSenhaNubrixel, QString(32, ' '));
    ASSERT_EQ(dialogos().exibidas().size(), 1) << "nenhuma mensagem de erro depois da desistência";
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Entrada);
}

TEST_F(Validacao, RespostaSemTicketNaoValida) {
    preparaCliente();
    servidor->catalogo().ticket = std::string(32, ' ');
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(sTicketRequisicao, "");
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"Mensagem Nubrixel: a resposta da validação do prestador não trouxe o ticket da senha."});
}

TEST_F(Validacao, FalhasComEsemADicaDoProxy) {
    preparaCliente();
    servidor->DefineTratador([](const Pedido&) { return Fecha(); });
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    // The connection dropped: the same words as a file transfer gives (the library's text of an
    // exchange, "Ocorreu um erro de conexao - 0018", would repeat "Ocorreu"), in the frame of every
    // call to the server, with what to check (the proxy among it).
    EXPECT_EQ(
        dialogos().mensagens()[0],
        "Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão\n\nVerifique a conexão com a "
        "Internet, o proxy em 'Ferramentas' -> 'Opções' e o arquivo de configuração da transmissão (" +
            caminho("qnt500.conf") + "), e tente novamente mais tarde.");

    dialogos().limpa();
    servidor->DefineTratador(
        [](const Pedido& p) { return qnt500::teste::RespostaPara(p, "602 Transacao invalida", 602); });
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Mensagem Nubrixel: 602 Transacao invalida"});
}

TEST_F(Validacao, ProxyRecebeASenhaDeRedeEmClaro) {
    qnt500::teste::ConfigProxy c;
    c.modo = qnt500::teste::ModoProxy::Basic;
    c.destino = "127.0.0.1:" + std::to_string(servidor->porta());
    c.credencialBasic = "DOM\\joao:s3nha";
    qnt500::teste::ProxyFalso proxy(c);
    QString senha = "s3nha";
    const QString embaralhada = CriptografaSenhaRede(0, senha);
    QDir().mkpath(caminhoNubrixel);
    gravaArquivo(
        "nubrixel/NubrixelAutoParms.xml",
        ("<CodUsuario>" + sCodigoNubrixel + "</CodUsuario>\r\n<Controle>" + senhaCertaCodificada +
         "</Controle>\r\n<Porta>" + QString::number(proxy.porta()) +
         "</Porta>\r\n<Maquina>127.0.0.1</Maquina>\r\n<DominioUsuarioRede>DOM</DominioUsuarioRede>\r\n"
         "<UsuarioRede>joao</UsuarioRede>\r\n<SenhaUsuarioRede>" +
         embaralhada + "</SenhaUsuarioRede>\r\n")
            .toLatin1());
    pastasNubrixel();
    EXPECT_EQ(SenhaUsuarioRede, embaralhada);
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(proxy.Esquemas(), std::vector<std::string>{"basic"});
    const auto erros = proxy.Erros();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    EXPECT_EQ(SenhaUsuarioRede, embaralhada) << "the settings keep the stored form";
}

TEST_F(Validacao, RegistroRecusadoMostraAMensagemDaBiblioteca) {
    preparaCliente(false);
    ArqLog.clear();
    RegistraParametrosNubrixel();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0].trimmed(),
              "Mensagem Nubrixel: 549 Nome do arquivo de Log nao informado na DLL");
    EXPECT_EQ(m_encerramentos, 0);
}

class Transferencia : public teste::AmbienteTransmissao {
protected:
    // What the program adds to a failure of the connection.
    QString conselho() const {
        return "\n\nVerifique a conexão com a Internet, o proxy em 'Ferramentas' -> 'Opções' e o arquivo de "
               "configuração da transmissão (" +
               caminho("qnt500.conf") + "), e tente novamente mais tarde.";
    }
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        pastasCurtas = true;
        preparaCliente();
        ValidaPrestadorNubrixel();
        ASSERT_TRUE(bUsuarioNubrixelValido);
        servidor->DefineTratador({});
    }
    int transmissoes(const QString& pedido = "qnt-usuario-valida") const {
        return int(pedidos().count(pedido));
    }
    void criaArquivo(const QString& nome, qsizetype tamanho) {
        std::mt19937 g(7);
        QByteArray b(tamanho, ' ');
        for (char& c : b)
            c = char(g());
        QFile f(DirOrig + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

TEST_F(Transferencia, SeisFalhasIguaisESoUmaMensagem) {
    criaArquivo("SMHD00000001.035", 1000);
    std::atomic<int> tentativas = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm") {
            ++tentativas; // every call's send is dropped once it has begun
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    const int r = ExecutaNubrixelDLL("e", "SMHD00000001.035");
    EXPECT_TRUE(CodigoRetentavel(r)) << r;
    EXPECT_EQ(tentativas.load(), 6) << "a primeira chamada e cinco novas tentativas";
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("Ocorreu o erro Nubrixel: "));
}

// A send whose end never came (every end request lost with its connection): told as not
// confirmed, its restart name kept beside the library's restart file. The next send of the same
// file goes on under the same identifier; a file whose content changed meanwhile starts anew (the
// stale name forgotten), and so does one whose restart file is gone.
TEST_F(Transferencia, EnvioSemFimRetomadoSoParaOMesmoArquivo) {
    enum class Depois { Igual, OutroConteudo, SemArquivoDeReinicio };
    for (const Depois depois : {Depois::Igual, Depois::OutroConteudo, Depois::SemArquivoDeReinicio}) {
        SCOPED_TRACE(int(depois));
        dialogos().limpa();
        criaArquivo("SMHD1.035", 1000);
        const std::size_t antes = servidor->Enviados().size();
        servidor->DefineTratador(
            [&](const Pedido& p) { return p.Nome() == "qnt-envio-fim" ? Fecha() : servidor->Catalogar(p); });
        // The end request went whole and the server closed the connection while its reply was
        // awaited: the code the transport's table gives for that (0018), told as unconfirmed.
        EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 18);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(
            dialogos().mensagens()[0],
            "Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão\n\nO envio do arquivo "
            "<SMHD1.035> foi interrompido antes que o servidor o confirmasse: o ZUB pode já ter recebido "
            "o arquivo. Antes de transmiti-lo de novo, consulte o histórico dos arquivos enviados para "
            "saber se o ZUB o recebeu." +
                conselho());
        const QString guardado = ReinicioGuardado("SMHD1.035");
        ASSERT_EQ(guardado.size(), 12) << guardado.toStdString();
        EXPECT_TRUE(QFile::exists(DirTrab + guardado));
        ASSERT_EQ(servidor->Enviados().size(), antes + 1);
        const std::string id = servidor->Enviados().back().identificador;
        EXPECT_EQ(guardado.toStdString(), id + ".rne");

        if (depois == Depois::OutroConteudo) {
            QFile f(DirOrig + "SMHD1.035");
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("mais");
        }
        if (depois == Depois::SemArquivoDeReinicio) {
            ASSERT_TRUE(QFile::remove(DirTrab + guardado));
        }
        servidor->DefineTratador({});
        dialogos().limpa();
        EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 1);
        const auto enviados = servidor->Enviados();
        const bool retomado = depois == Depois::Igual;
        ASSERT_EQ(enviados.size(), antes + (retomado ? 1 : 2));
        EXPECT_TRUE(enviados.back().concluido) << enviados.back().erro;
        EXPECT_EQ(enviados.back().identificador == id, retomado);
        EXPECT_EQ(enviados.back().reinicios, retomado ? 6 : 0) << "the five retries, then the next send";
        EXPECT_TRUE(ReinicioGuardado("SMHD1.035").isEmpty());
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHD1.035.reinicio")) << "forgotten once sent";
    }
}

TEST_F(Transferencia, ConexaoQueNaoSeFazNaoEChamadaDeNovo) {
    // A logon dropped before the transfer began: the library has made its own attempts.
    criaArquivo("SMHD1.035", 1000);
    std::atomic<int> tentativas = 0;
    servidor->DefineTratador([&](const Pedido&) {
        ++tentativas;
        return Fecha();
    });
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 18);
    EXPECT_EQ(tentativas.load(), 1);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão" + conselho()});
}

// A connection to the server, or to its proxy, that cannot be made: the library has tried three
// times, ten seconds apart (its two pauses of one call), and the program tells it once with what
// to do, without calling the library again (six calls would wait two minutes).
struct CasoConexao {
    const char* nome;
    int codigo;
    const char* texto; // the library's text in the message
    friend void PrintTo(const CasoConexao& c, std::ostream* os) { *os << c.nome << " (" << c.codigo << ")"; }
};

class FalhaDeConexaoNaoRepete : public Transferencia, public ::testing::WithParamInterface<CasoConexao> {};

TEST_P(FalhaDeConexaoNaoRepete, SoAsTentativasDaBiblioteca) {
    const CasoConexao& c = GetParam();
    const int porta = servidor->porta();
    // The connection of the validation closed: the transfer must connect.
    teste::EncerraServidorFalso(servidor);
    std::unique_ptr<qnt500::teste::ProxyFalso> proxy;
    if (c.codigo == 24) {
        // The proxy refuses the tunnel.
        qnt500::teste::ConfigProxy config;
        config.modo = qnt500::teste::ModoProxy::Proibe;
        config.destino = "127.0.0.1:" + std::to_string(porta);
        proxy = std::make_unique<qnt500::teste::ProxyFalso>(config);
        Porta = proxy->porta();
        Maquina = "127.0.0.1";
        RegistraParametrosNubrixel();
        ASSERT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    } else {
        // Nothing listens on the server's port, or its name has no address.
        gravaArquivo("qnt500.conf", QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste(
                                        c.codigo == 16 ? "servidor.invalid" : "127.0.0.1", porta)));
        ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    }
    criaArquivo("SMHD1.035", 1000);
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), c.codigo);
    EXPECT_EQ(pausasBiblioteca.pausas, (QList<int>{10'000, 10'000}));
    EXPECT_EQ(dialogos().mensagens(), QStringList{QStringLiteral("Ocorreu o erro Nubrixel: ") +
                                                  QString::fromUtf8(c.texto) + conselho()});
    EXPECT_TRUE(QFile::exists(DirOrig + "SMHD1.035"));
    if (proxy) {
        EXPECT_EQ(proxy->Pedidos().size(), 3u) << "three attempts through the proxy";
        Porta = 0;
        Maquina.clear();
        RegistraParametrosNubrixel();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, FalhaDeConexaoNaoRepete,
    ::testing::Values(CasoConexao{"SemEndereco", 16,
                                  "016 Não foi possível obter o endereço IP do gerenciador da rede"},
                      CasoConexao{"PortaRecusada", 18, "018 Não foi possível estabelecer conexão"},
                      CasoConexao{"ProxyRecusa", 24, "024 Ocorreu erro na conexão com a proxy"}),
    [](const ::testing::TestParamInfo<CasoConexao>& i) { return std::string(i.param.nome); });

// Records what a transfer shows in the progress window.
class JanelaGravada : public JanelaProgressoTransmissao {
public:
    QStringList eventos;
    bool abre(const QString& titulo) override {
        eventos << "abre:" + titulo;
        return true;
    }
    void faixa(int maximo) override { eventos << "faixa:" + QString::number(maximo); }
    void posicao(int valor) override { eventos << "posicao:" + QString::number(valor); }
    void etapa(const QString& texto) override { eventos << "etapa:" + texto; }
    void fecha() override { eventos << "fecha"; }
    // The events in order, each once however often it came in a row.
    QStringList semRepeticoes() const {
        QStringList r;
        for (const QString& e : eventos)
            if (r.isEmpty() || r.last() != e)
                r << e;
        return r;
    }
    QList<int> posicoes() const {
        QList<int> r;
        for (const QString& e : eventos)
            if (e.startsWith("posicao:"))
                r << e.mid(8).toInt();
        return r;
    }
};

class ProgressoTransferencia : public Transferencia {
protected:
    void SetUp() override {
        Transferencia::SetUp();
        teste::InstalaJanelasBiblioteca(janela);
    }
    void TearDown() override {
        teste::RetiraJanelasBiblioteca();
        Transferencia::TearDown();
    }
    std::shared_ptr<JanelaGravada> janela = std::make_shared<JanelaGravada>();
    qsizetype eventosVistos = 0;
};

TEST_F(ProgressoTransferencia, EnvioMostraTituloFaixaPosicoesEEtapas) {
    criaArquivo("SMHD00000001.035", 350'000);
    ASSERT_EQ(ExecutaNubrixelDLL("e", "SMHD00000001.035"), 1);
    const QStringList& e = janela->eventos;
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e.first(), "abre:Nubrixel enviando arquivo");
    EXPECT_EQ(e.last(), "fecha");
    EXPECT_TRUE(e.contains("faixa:20")) << e.join(",").toStdString();
    const QList<int> p = janela->posicoes();
    ASSERT_GE(p.size(), 3) << e.join(",").toStdString();
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << e.join(",").toStdString();
    EXPECT_EQ(p.last(), 20) << "the whole file sent";
    bool etapa = false;
    for (const QString& x : e)
        etapa = etapa || (x.startsWith("etapa:") && x.size() > 6);
    EXPECT_TRUE(etapa) << e.join(",").toStdString();
}

// The server down: the window is up from the first connection and tells each attempt and the
// seconds before the next, never more than a slice of the library's pauses without an event (the
// program's window repaints at each).
TEST_F(ProgressoTransferencia, ServidorForaDoArMostraAsTentativasNaJanela) {
    paraServidor();
    criaArquivo("SMHD1.035", 1000);
    int semEvento = 0, maiorSemEvento = 0;
    pausasBiblioteca.aoPausar = [&](int fatia) {
        if (janela->eventos.size() != eventosVistos) {
            eventosVistos = janela->eventos.size();
            semEvento = 0;
        }
        semEvento += fatia;
        maiorSemEvento = std::max(maiorSemEvento, semEvento);
    };
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 18);
    QStringList esperado{"abre:Nubrixel enviando arquivo", "etapa:Conectando ao servidor..."};
    for (int tentativa = 2; tentativa <= 3; ++tentativa) {
        const QString t = "etapa:Tentativa " + QString::number(tentativa) + " de 3: ";
        for (int s = 10; s >= 1; --s)
            esperado << t + "nova tentativa em " + QString::number(s) + " s";
        esperado << t + "conectando ao servidor...";
    }
    esperado << "fecha";
    EXPECT_EQ(janela->semRepeticoes(), esperado);
    EXPECT_EQ(std::accumulate(pausasBiblioteca.fatias.begin(), pausasBiblioteca.fatias.end(), 0), 20'000);
    EXPECT_LE(maiorSemEvento, 100);
    EXPECT_EQ(dialogos().mensagens().size(), 1);
}

TEST_F(ProgressoTransferencia, RecepcaoMostraSeuTitulo) {
    QByteArray conteudo(150'000, ' ');
    std::mt19937 g(5);
    for (char& c : conteudo)
        c = char(g()); // does not shrink in the zip: several pieces
    gravaArquivo("oferta", conteudo);
    qnt500::teste::OpcoesSelo o;
    o.nome = "SMHRET00001.075";
    o.usuario = sCodigoUsuarioPadrao.toStdString();
    o.subCodigo = (sCodigoNubrixel + "00").toStdString();
    const std::string id = servidor->Oferece(caminho("oferta").toStdString(), o);
    servidor->catalogo().pedacoRecepcao = 30'000;
    ASSERT_EQ(ExecutaNubrixelDLL("r", QString::fromStdString(id) + ".rec"), 1);
    ASSERT_FALSE(janela->eventos.isEmpty());
    EXPECT_EQ(janela->eventos.first(), "abre:Nubrixel recebendo arquivo");
    EXPECT_EQ(janela->eventos.last(), "fecha");
    EXPECT_FALSE(janela->posicoes().isEmpty());
}

TEST_F(ProgressoTransferencia, SemJanelaATransferenciaSegueSemEla) {
    DefineJanelaProgressoTransmissao({});
    criaArquivo("SMHD1.035", 1000);
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 1);
    EXPECT_TRUE(janela->eventos.isEmpty());
}

// A retry that ends on another failure tells that failure, with its own words: here a refusal
// (the send begun is not told as unconfirmed: the server refused it).
TEST_F(Transferencia, FalhaADepoisBDevolveBComAMensagemDeB) {
    criaArquivo("SMHD00000001.035", 1000);
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm" && servidor->catalogo().codigoAutorizacao == 0) {
            servidor->catalogo().codigoAutorizacao = 510; // the next attempt is refused outright
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD00000001.035"), 569);
    // B's code and words lead; the transfer had begun, so its end is not known.
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith(
        "Ocorreu o erro Nubrixel: 569 Arquivo nao autorizado para transmitir\n\nO envio do arquivo "
        "<SMHD00000001.035> foi interrompido antes que o servidor o confirmasse"))
        << dialogos().mensagens()[0].toStdString();
}

TEST_F(Transferencia, FalhaQueNaoPassaNaoERepetida) {
    // A file that is not there fails alike on every try: one call, one message.
    const int antes = servidor->Conexoes();
    const int r = ExecutaNubrixelDLL("e", "SMHD9.035");
    EXPECT_NE(r, 1);
    EXPECT_FALSE(CodigoRetentavel(r));
    EXPECT_LE(servidor->Conexoes() - antes, 1);
    EXPECT_EQ(dialogos().mensagens().size(), 1);
}

TEST_F(Transferencia, FalhaEDepoisSucessoNaoMostraNada) {
    criaArquivo("SMHD1.035", 1000);
    std::atomic<bool> caiu = false;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm" && !caiu.exchange(true)) {
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), 1);
    EXPECT_TRUE(caiu.load());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Transferencia, EnvioInterrompidoContinuaDeOndeParou) {
    criaArquivo("SMHD00000001.035", 350'000); // four chunks of 99,000 bytes
    std::atomic<int> pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-envio-transm" && ++pedacos == 3) {
            servidor->Catalogar(p); // the server keeps the chunk; its reply is lost
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD00000001.035"), 1);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 1u) << "one send, continued; not a second send";
    EXPECT_TRUE(enviados[0].concluido) << enviados[0].erro;
    EXPECT_EQ(enviados[0].inicios, 1);
    EXPECT_EQ(enviados[0].reinicios, 1);
    EXPECT_EQ(qnt500::teste::Sha1DoArquivo(enviados[0].reconstruido),
              qnt500::teste::Sha1DoArquivo((DirOrig + "SMHD00000001.035").toStdString()));
}

// A send that began (its restart name filled) and whose connection then fails, whatever the code
// the failure gives: the server closing the connection while a reply is awaited (0018, also the
// code of a connection that cannot be made) or the connection reset (0021). The program calls the
// library again and the send goes on from its restart name: once at the server, nothing shown.
TEST_F(Transferencia, EnvioComecadoQueFalhaNaConexaoEChamadoDeNovo) {
    const struct {
        const char* caso;
        RespostaServidor::Acao acao;
        const char* pedido; // the request whose reply is lost
        int codigo;         // what the library returns for it
    } casos[] = {
        {"fechada durante um pedaco", RespostaServidor::Acao::Fecha, "qnt-envio-transm", 18},
        {"fechada depois do fim", RespostaServidor::Acao::Fecha, "qnt-envio-fim", 18},
        {"reiniciada durante um pedaco", RespostaServidor::Acao::Reinicia, "qnt-envio-transm", 21},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().limpa();
        criaArquivo("SMHD00000007.035", 150'000); // two chunks
        const std::size_t antes = servidor->Enviados().size();
        std::atomic<bool> caiu = false;
        servidor->DefineTratador([&](const Pedido& p) {
            if (p.Nome() == c.pedido && !caiu.exchange(true)) {
                RespostaServidor r = servidor->Catalogar(p); // carried out, its reply lost
                r.acao = c.acao;
                return r;
            }
            return servidor->Catalogar(p);
        });
        const int logons = transmissoes();
        EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD00000007.035"), 1);
        EXPECT_TRUE(caiu.load());
        EXPECT_EQ(transmissoes() - logons, 2) << "the call that failed with " << c.codigo << ", and one more";
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
        const auto enviados = servidor->Enviados();
        ASSERT_EQ(enviados.size(), antes + 1) << "one send, resumed; not a second one";
        EXPECT_TRUE(enviados.back().concluido) << enviados.back().erro;
        EXPECT_EQ(enviados.back().inicios, 1);
        EXPECT_EQ(enviados.back().reinicios, 1);
        servidor->DefineTratador({});
    }
}

TEST_F(Transferencia, RecepcaoInterrompidaContinuaDeOndeParou) {
    QByteArray conteudo(300'000, ' ');
    std::mt19937 g(22);
    for (char& c : conteudo)
        c = char(g());
    gravaArquivo("oferta", conteudo);
    qnt500::teste::OpcoesSelo o;
    o.nome = "SMHRET00001.075";
    o.usuario = sCodigoUsuarioPadrao.toStdString();
    o.subCodigo = (sCodigoNubrixel + "00").toStdString();
    const std::string id = servidor->Oferece(caminho("oferta").toStdString(), o);
    servidor->catalogo().pedacoRecepcao = 1'000;
    std::atomic<int> pedacos = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() == "qnt-recepcao-transm" && ++pedacos == 2) {
            servidor->catalogo().pedacoRecepcao = 99'000;
            return Fecha();
        }
        return servidor->Catalogar(p);
    });
    EXPECT_EQ(ExecutaNubrixelDLL("r", QString::fromStdString(id) + ".rec"), 1);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    QFile recebido(DirDest + "SMHRET00001.075");
    ASSERT_TRUE(recebido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recebido.readAll() == conteudo);
    bool retomada = false;
    for (const auto& p : servidor->Pedidos())
        if (p.Nome() == "qnt-recepcao-transm" && p.dados.compare(55 + 48, 14, "00000000001000") == 0)
            retomada = true;
    EXPECT_TRUE(retomada) << "the second attempt asks from where the first stopped";
}

// The send of a file and its report are the send object's (EnvioNubrixelTeste).

class Senhas : public teste::AmbienteTransmissao {};

TEST_F(Senhas, RedeIdaEVoltaEBrancoSemBiblioteca) {
    QString senha = "  segredo1  ";
    const QString embaralhada = CriptografaSenhaRede(0, senha);
    EXPECT_EQ(senha, "segredo1");
    EXPECT_EQ(embaralhada.size(), 32);
    EXPECT_NE(embaralhada, "segredo1");
    QString ida = embaralhada;
    EXPECT_EQ(CriptografaSenhaRede(1, ida), "segredo1");
    QString branca = "   ";
    EXPECT_EQ(CriptografaSenhaRede(0, branca), "");
    EXPECT_EQ(branca, "");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    // Without the library's settings the encoding is refused and the user is told.
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("nao-ha.conf")).constData()), 590);
    QString outra = "x";
    EXPECT_EQ(CriptografaSenhaRede(0, outra), "");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"ocorreu erro ao criptografar senha do usuário da rede"});
}

TEST_F(Senhas, SenhaDoPrestadorUsaOsOitoCaracteres) {
    sSenhaDigitada = "12345600";
    CriptografaSenhaPrestador();
    EXPECT_EQ(sSenhaNubrixel.size(), 16);
    EXPECT_EQ(sSenhaNubrixel, CodificaSenhaPrestador("12345600").value());
    EXPECT_NE(sSenhaNubrixel, CodificaSenhaPrestador("12345601").value());
    // A longer text is cut to its first eight characters, never read past.
    EXPECT_EQ(CodificaSenhaPrestador("1234560099").value(), sSenhaNubrixel);
}

} // namespace
