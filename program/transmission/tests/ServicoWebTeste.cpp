// The web-gateway queries against a fake HTTPS gateway on 127.0.0.1 whose certificate a test
// authority signed: the request bodies, the paging, the failures, and the refusal of any
// connection that is not verified HTTPS.
#include "plataforma/Arquivos.h"
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ServicoWeb.h"
#include "program/transmission/tests/GatewayFalso.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace zub;
using teste::PedidoWeb;
using teste::RespostaWeb;

namespace {

const std::string Zeros21(21, '0');

class ServicoWebTeste : public teste::AmbienteTeste {
protected:
    static void SetUpTestSuite() {
        // The fake gateway is reached directly, whatever proxy the machine names.
        qputenv("no_proxy", "127.0.0.1");
        s_confiavel = std::make_unique<teste::CertificadosTeste>();
        teste::GeraCertificados(*s_confiavel);
        s_estranho = std::make_unique<teste::CertificadosTeste>();
        teste::GeraCertificados(*s_estranho);
        s_outroNome = std::make_unique<teste::CertificadosTeste>();
        teste::GeraCertificados(*s_outroNome, "DNS:outro.exemplo");
    }
    static void TearDownTestSuite() {
        s_confiavel.reset();
        s_estranho.reset();
        s_outroNome.reset();
    }
    void SetUp() override {
        AmbienteTeste::SetUp();
        ASSERT_EQ(s_confiavel->erro, "");
        ReiniciaGlobais();
        caminhoAplicacao = pasta();
        caminhoNubrixel = caminho("nubrixel/");
        QDir().mkpath(caminhoNubrixel);
        arquivoAuditoriaXML = caminho("auditoriaxml.txt");
        arquivoReanaliseXML = caminho("reanalisexml.txt");
        iTipoPrestador = 2;
        lNumeroPrestador = 123;
        iQtdPaginasLista = 0;
        gateway = std::make_unique<teste::GatewayFalso>(*s_confiavel);
        teste::ApontaServicoWeb(*gateway, *s_confiavel);
    }
    void TearDown() override {
        if (gateway) {
            const auto e = gateway->Erros();
            EXPECT_TRUE(e.empty()) << (e.empty() ? "" : e.front());
        }
        gateway.reset();
        AmbienteTeste::TearDown();
    }
    void define(const char* chave, const QVariant& v) { AbreConfiguracoes()->setValue(chave, v); }
    // The gateway answers the pages in order (status 200 unless told).
    void responde(std::vector<RespostaWeb> paginas) {
        auto n = std::make_shared<std::size_t>(0);
        gateway->DefineTratador([paginas, n](const PedidoWeb&) {
            const std::size_t i = (*n)++;
            return i < paginas.size() ? paginas[i] : RespostaWeb{404, "Not Found", "demais", {}, 0};
        });
    }
    static RespostaWeb Pagina(const std::string& corpo) {
        RespostaWeb r;
        r.corpo = corpo;
        return r;
    }
    // The ticket for the random number of the query: 7 x random + 3 x provider key.
    static std::string TicketEsperado() {
        return QString("%1")
            .arg(sRndTicket.toLongLong() * 7 + 2000123LL * 3, 12, 10, QChar('0'))
            .toStdString();
    }
    std::string listaAuditoria() const { return LeArquivo(arquivoAuditoriaXML).toStdString(); }

    std::unique_ptr<teste::GatewayFalso> gateway;
    static std::unique_ptr<teste::CertificadosTeste> s_confiavel, s_estranho, s_outroNome;
};

std::unique_ptr<teste::CertificadosTeste> ServicoWebTeste::s_confiavel;
std::unique_ptr<teste::CertificadosTeste> ServicoWebTeste::s_estranho;
std::unique_ptr<teste::CertificadosTeste> ServicoWebTeste::s_outroNome;

TEST_F(ServicoWebTeste, CorposExatosDasDuasListasNumaPagina) {
    struct Caso {
        const char* tipo;
        const char* inicio;
        const char* rnd;
        const char* continua;
        std::string pagina;
    };
    const Caso casos[] = {
        {"A", "TR=smh-auditrel-lista_notas_pdf_sol&n1-entra=0&n8-prest=02000123&n17-tkt=", "&n05-rnd=",
         "&n12-continua=",
         "<data_ibm>01022026</data_ibm><rel_aud_continua>" + Zeros21 + "</rel_aud_continua>"},
        {"R", "TR=smh-reanalise-lista_pdf_solicita&n1-entra=0&n8-prest=02000123&n17-tkt=", "&n5-rnd=",
         "&n21-continua=", "<isn_continua>" + Zeros21 + "</isn_continua>"},
    };
    for (const Caso& c : casos) {
        gateway = std::make_unique<teste::GatewayFalso>(*s_confiavel);
        define(ChaveEnderecoServicoWeb, "https://127.0.0.1:" + QString::number(gateway->porta()) + "/");
        responde({Pagina(c.pagina)});
        iQtdPaginasLista = 0;
        const ResultadoLista r = ListaNotasPDFSolicitadas(c.tipo);
        EXPECT_TRUE(r.completa) << c.tipo;
        EXPECT_EQ(iQtdPaginasLista, 1);
        const auto ps = gateway->Pedidos();
        ASSERT_EQ(ps.size(), 1u) << c.tipo;
        EXPECT_EQ(ps[0].metodo, "POST");
        EXPECT_EQ(ps[0].caminho, "/cgi-bin/orbisca2.cgi");
        ASSERT_EQ(sRndTicket.size(), 5);
        EXPECT_EQ(ps[0].corpo,
                  c.inicio + TicketEsperado() + c.rnd + sRndTicket.toStdString() + c.continua + Zeros21);
        const QString arquivo = QString(c.tipo) == "A" ? arquivoAuditoriaXML : arquivoReanaliseXML;
        EXPECT_EQ(LeArquivo(arquivo).toStdString(), c.pagina + "\r\n");
    }
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

TEST_F(ServicoWebTeste, FimDaPaginacao) {
    struct Caso {
        std::string pagina;
        bool completa;
    };
    const Caso casos[] = {
        {"<rel_aud_continua>000000000000</rel_aud_continua>", true},
        {"<msgerrosaida>1002  Nenhuma nota</msgerrosaida>", false}, // no continuation tag
        {"<rel_aud_continua>12AB</rel_aud_continua>", false},       // not digits: not sent back
        {"<rel_aud_continua>../x</rel_aud_continua>", false},
    };
    int pedidos = 0;
    for (const Caso& c : casos) {
        responde({Pagina(c.pagina), Pagina("<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>")});
        const ResultadoLista r = ListaNotasPDFSolicitadas("A");
        pedidos += 1;
        EXPECT_EQ(r.completa, c.completa) << c.pagina;
        EXPECT_EQ(r.paginas, 1) << c.pagina;
        EXPECT_EQ(int(gateway->Pedidos().size()), pedidos) << "exactly one request: " << c.pagina;
        EXPECT_EQ(listaAuditoria(), c.pagina + "\r\n");
    }
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(ServicoWebTeste, DuasPaginasASegundaLevaAContinuacaoDaPrimeira) {
    gravaArquivo("auditoriaxml.txt", "lista antiga\r\n");
    const std::string p1 =
        "<data_ibm>01022026</data_ibm>\n<rel_aud_continua>000000000000000012345</rel_aud_continua>";
    const std::string p2 = "<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>";
    responde({Pagina(p1), Pagina(p2)});
    const ResultadoLista r = ListaNotasPDFSolicitadas("A");
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(iQtdPaginasLista, 2);
    const auto ps = gateway->Pedidos();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_TRUE(ps[0].corpo.ends_with("&n12-continua=" + Zeros21));
    EXPECT_TRUE(ps[1].corpo.ends_with("&n12-continua=000000000000000012345")) << ps[1].corpo;
    // The same random number and ticket on every page.
    EXPECT_EQ(ps[0].corpo.substr(0, ps[0].corpo.find("&n12-")),
              ps[1].corpo.substr(0, ps[1].corpo.find("&n12-")));
    EXPECT_EQ(listaAuditoria(), p1 + "\r\n" + p2 + "\r\n");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(ServicoWebTeste, MesmaContinuacaoDuasVezesParaSemRepetirParaSempre) {
    const std::string p = "<rel_aud_continua>000000000000000000005</rel_aud_continua>";
    responde({Pagina(p), Pagina(p), Pagina("<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>")});
    const ResultadoLista r = ListaNotasPDFSolicitadas("A");
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.paginas, 2);
    EXPECT_EQ(gateway->Pedidos().size(), 2u);
}

TEST_F(ServicoWebTeste, Erro500NaSegundaPaginaGuardaAPrimeira) {
    const std::string p1 = "<rel_aud_continua>000000000000000000007</rel_aud_continua>";
    responde({Pagina(p1), RespostaWeb{500, "Internal Server Error", "falhou", {}, 0}});
    const ResultadoLista r = ListaNotasPDFSolicitadas("A");
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.paginas, 1);
    EXPECT_EQ(listaAuditoria(), p1 + "\r\n");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Falha ao receber resposta do serviço Web. Código do erro: 500 - Internal Server Error");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    EXPECT_EQ(gateway->Pedidos().size(), 2u);
}

TEST_F(ServicoWebTeste, TempoLimiteExcedido) {
    define(ChaveTempoServicoWeb, 1);
    RespostaWeb lenta = Pagina("<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>");
    lenta.atrasoMs = 4000;
    responde({lenta});
    QElapsedTimer t;
    t.start();
    const ResultadoLista r = ListaNotasPDFSolicitadas("R");
    EXPECT_LT(t.elapsed(), 3500);
    EXPECT_FALSE(r.completa);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(
        dialogos().mensagens()[0].startsWith("Erro: excedido tempo limite. Não foi possível obter a lista."));
    EXPECT_FALSE(QFile::exists(arquivoReanaliseXML));
}

TEST_F(ServicoWebTeste, CertificadoRuimDaErroESemPedidoEmClaro) {
    struct Caso {
        const char* nome;
        teste::CertificadosTeste* servidor;
        teste::CertificadosTeste* autoridade;
    };
    // A certificate of an authority that is not trusted; a trusted one for another host.
    const Caso casos[] = {{"autoridade", s_estranho.get(), s_confiavel.get()},
                          {"nome", s_outroNome.get(), s_outroNome.get()}};
    for (const Caso& c : casos) {
        ASSERT_EQ(c.servidor->erro, "");
        gravaArquivo("auditoriaxml.txt", "lista antiga\r\n");
        dialogos().limpa();
        gateway = std::make_unique<teste::GatewayFalso>(*c.servidor);
        define(ChaveEnderecoServicoWeb, "https://127.0.0.1:" + QString::number(gateway->porta()));
        define(ChaveCertificadosServicoWeb, QString::fromStdString(c.autoridade->ca));
        responde({Pagina("<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>")});
        const ResultadoLista r = ListaNotasPDFSolicitadas("A");
        EXPECT_FALSE(r.completa) << c.nome;
        ASSERT_EQ(dialogos().mensagens().size(), 1) << c.nome;
        EXPECT_TRUE(
            dialogos().mensagens()[0].startsWith("Erro: não foi possível obter a lista do serviço Web: o "
                                                 "certificado do servidor não é confiável"))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
        EXPECT_FALSE(QFile::exists(arquivoAuditoriaXML))
            << "an earlier list is never left as the current one";
        QElapsedTimer t;
        t.start();
        while (gateway->AbandonadasPeloCliente() < 1 && t.elapsed() < 5000)
            QThread::msleep(10);
        EXPECT_EQ(gateway->Conexoes(), 1) << c.nome << ": no second try";
        EXPECT_EQ(gateway->AbandonadasPeloCliente(), 1) << c.nome;
        EXPECT_EQ(gateway->PedidosSemTls(), 0) << c.nome << ": no plain request";
        EXPECT_TRUE(gateway->Pedidos().empty()) << c.nome;
    }
}

TEST_F(ServicoWebTeste, EnderecoSemHttpsNaoConecta) {
    for (const QString& e : {QString("http://127.0.0.1:%1").arg(gateway->porta()), QString()}) {
        dialogos().limpa();
        define(ChaveEnderecoServicoWeb, e);
        const ResultadoLista r = ListaNotasPDFSolicitadas("A");
        EXPECT_FALSE(r.completa);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"O endereço do serviço Web não está configurado ou não usa https. Informe-o em "
                              "'Ferramentas' -> 'Opções'."});
    }
    EXPECT_EQ(gateway->Conexoes(), 0);
}

// The address the options window stores: only what the query will use (https, a host, an
// optional port), blank for none.
TEST_F(ServicoWebTeste, EnderecoDasOpcoes) {
    struct Caso {
        QString endereco;
        bool aceito;
    };
    const QList<Caso> casos = {
        {"", true},
        {"   ", true},
        {"https://servicos.zub.com.br", true},
        {"https://servicos.zub.com.br/", true},
        {" https://127.0.0.1:8443 ", true},
        {"HTTPS://servicos.zub.com.br", true},
        {"http://servicos.zub.com.br", false},
        {"servicos.zub.com.br", false},
        {"https://", false},
        {"https://usuario:senha@servicos.zub.com.br", false},
        {"https://servicos.zub.com.br/cgi-bin/orbisca2.cgi", false},
        {"https://servicos.zub.com.br/?a=1", false},
        {"https://servicos.zub.com.br:99999", false},
        {"https://servi cos.zub.com.br", false},
    };
    for (const Caso& c : casos) {
        const QString recusa = ConfereEnderecoServicoWeb(c.endereco);
        EXPECT_EQ(recusa.isEmpty(), c.aceito) << c.endereco.toStdString();
        if (!c.aceito) {
            EXPECT_TRUE(recusa.contains("https://servidor:porta")) << recusa.toStdString();
        }
    }
    GravaEnderecoServicoWeb("  https://servicos.zub.com.br:8443  ");
    EXPECT_EQ(EnderecoServicoWeb(), "https://servicos.zub.com.br:8443");
    EXPECT_EQ(AbreConfiguracoes()->value(ChaveEnderecoServicoWeb).toString(),
              "https://servicos.zub.com.br:8443");
    GravaEnderecoServicoWeb(" ");
    EXPECT_EQ(EnderecoServicoWeb(), "");
    EXPECT_FALSE(AbreConfiguracoes()->contains(ChaveEnderecoServicoWeb));
}

TEST_F(ServicoWebTeste, PrestadorPorPaginasGuardaOsArquivosDasPaginas) {
    define(ChavePrestadorPaginas, "02000123");
    const std::string p1 = "<a>1</a>\n<isn_continua>000000000000000000009</isn_continua>";
    const std::string p2 = "<isn_continua>" + Zeros21 + "</isn_continua>\r\n";
    responde({Pagina(p1), Pagina(p2)});
    const ResultadoLista r = ListaNotasPDFSolicitadas("R");
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(LeArquivo(caminhoNubrixel + "0.txt").toStdString(), p1);
    EXPECT_EQ(LeArquivo(caminhoNubrixel + "1.txt").toStdString(), p2);
    EXPECT_EQ(LeArquivo(arquivoReanaliseXML).toStdString(),
              "<a>1</a>\r\n<isn_continua>000000000000000000009</isn_continua>\r\n<isn_continua>" + Zeros21 +
                  "</isn_continua>\r\n");
    EXPECT_EQ(gateway->Pedidos().size(), 2u) << "the same HTTPS request";
}

TEST_F(ServicoWebTeste, ValoresQueFaltamSaoDitosUmaVezComOndeVao) {
    struct Caso {
        std::vector<const char*> removidos;
        QString nomes;
    };
    const Caso casos[] = {
        {{ChaveMultiplicadorPrestador}, "MultiplicadorPrestador"},
        {{ChaveMultiplicadorSorteio, ChaveMultiplicadorPrestador},
         "MultiplicadorSorteio, MultiplicadorPrestador"},
    };
    for (const Caso& c : casos) {
        teste::ApontaServicoWeb(*gateway, *s_confiavel);
        for (const char* k : c.removidos)
            AbreConfiguracoes()->remove(k);
        dialogos().limpa();
        const ResultadoLista r = ListaNotasPDFSolicitadas("A");
        EXPECT_FALSE(r.completa);
        ASSERT_EQ(dialogos().exibidas().size(), 1) << c.nomes.toStdString();
        const auto& m = dialogos().exibidas()[0];
        EXPECT_EQ(m.tipo, teste::Exibicao::Mensagem) << "never the error window";
        EXPECT_TRUE(m.texto.contains("não estão configurados: " + c.nomes + ".")) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(caminho("servicoweb.conf"))) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains("[ServicoWeb]")) << m.texto.toStdString();
    }
    EXPECT_EQ(gateway->Conexoes(), 0);
}

TEST_F(ServicoWebTeste, ValoresDoArquivoAoLadoDoQnt500) {
    // The delivered file alone: nothing of the gateway's values in the user's settings.
    AbreConfiguracoes()->remove(ChaveMultiplicadorSorteio);
    AbreConfiguracoes()->remove(ChaveMultiplicadorPrestador);
    gravaArquivo(
        "servicoweb.conf",
        "[ServicoWeb]\nMultiplicadorSorteio=7\nMultiplicadorPrestador=3\nPrestadorPaginas=02000123\n");
    const std::string p = "<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>";
    responde({Pagina(p)});
    EXPECT_TRUE(ListaNotasPDFSolicitadas("A").completa) << dialogos().mensagens().join("|").toStdString();
    ASSERT_EQ(gateway->Pedidos().size(), 1u);
    EXPECT_NE(gateway->Pedidos()[0].corpo.find("&n17-tkt=" + TicketEsperado()), std::string::npos)
        << gateway->Pedidos()[0].corpo;
    EXPECT_TRUE(QFile::exists(caminhoNubrixel + "0.txt")) << "the page-file provider key from the file";
    // The file's value wins over the settings store's.
    AbreConfiguracoes()->setValue(ChaveMultiplicadorSorteio, 11);
    responde({Pagina(p)});
    EXPECT_TRUE(ListaNotasPDFSolicitadas("A").completa);
    ASSERT_EQ(gateway->Pedidos().size(), 2u);
    EXPECT_NE(gateway->Pedidos()[1].corpo.find("&n17-tkt=" + TicketEsperado()), std::string::npos);
}

// servicoweb.conf gets the checks of the library's settings file: whatever cannot be used is told
// once, with the file, the line and what is wrong, and nothing is asked of the gateway (never a
// hang on a FIFO, never the digits before a NUL, never "não estão configurados" for a line that
// is there). The settings store holds good values all along: a bad file never falls back to them.
TEST_F(ServicoWebTeste, ArquivoDeValoresQueNaoServeEDitoComLinhaEMotivo) {
    const QByteArray inicio = "[ServicoWeb]\n";
    const QString numero = "esperado um número inteiro maior que zero, só com algarismos";
    struct Caso {
        const char* nome;
        QByteArray conteudo; // written as servicoweb.conf unless `especial` makes it
        QString motivo;
        // 1 folder, 2 FIFO, 3 link to /dev/zero, 4 link to a missing file, 5 the content unreadable
        // to the user (read as a user who may not, root reading every file), 6 a link to itself,
        // 7 a link through a file taken for a folder (both unopenable for root too)
        int especial = 0;
    };
    const Caso casos[] = {
        {"pasta", {}, "é uma pasta, e não um arquivo", 1},
        {"fila", {}, "não é um arquivo comum", 2},
        {"zeros", {}, "não é um arquivo comum", 3},
        {"vazio", "", "o arquivo está vazio"},
        {"grande", QByteArray((1 << 20) + 1, '#'), "o arquivo tem mais de 1048576 bytes"},
        {"nul",
         inicio + QByteArray("MultiplicadorSorteio=7\0"
                             "99\n",
                             27),
         "linha 2: caractere de controle (código 0) no texto"},
        {"del", inicio + "MultiplicadorSorteio=7\x7f\n",
         "linha 2: caractere de controle (código 127) no texto"},
        {"binario", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "linha 1: esperado Nome=valor"},
        {"letra", inicio + "MultiplicadorSorteio=7x\n", "linha 2: MultiplicadorSorteio: " + numero},
        {"negativo", inicio + "MultiplicadorSorteio=7\nMultiplicadorPrestador=-3\n",
         "linha 3: MultiplicadorPrestador: " + numero},
        {"zero", inicio + "MultiplicadorPrestador=000\n", "linha 2: MultiplicadorPrestador: " + numero},
        {"decimal", inicio + "MultiplicadorPrestador=3.5\n", "linha 2: MultiplicadorPrestador: " + numero},
        {"19 algarismos", inicio + "MultiplicadorSorteio=1234567890123456789\n",
         "linha 2: MultiplicadorSorteio: " + numero},
        {"vazio na linha", inicio + "MultiplicadorSorteio=  \n", "linha 2: MultiplicadorSorteio sem valor"},
        {"paginas", inicio + "PrestadorPaginas=2000123\n",
         "linha 2: PrestadorPaginas: esperados 8 algarismos (o tipo e o código do prestador)"},
        {"chave", inicio + "\n; c\nMultiplicadorSortieo=7\n",
         "linha 4: chave desconhecida MultiplicadorSortieo"},
        {"duas vezes", inicio + "MultiplicadorSorteio=7\nMultiplicadorSorteio=7\n",
         "linha 3: a chave MultiplicadorSorteio aparece duas vezes"},
        {"sem grupo", "MultiplicadorSorteio=7\n", "linha 1: MultiplicadorSorteio fora do grupo [ServicoWeb]"},
        {"outro grupo", inicio + "MultiplicadorSorteio=7\n[General]\nMultiplicadorPrestador=3\n",
         "linha 3: grupo desconhecido [General] (o arquivo tem só o grupo [ServicoWeb])"},
        {"sem igual", inicio + "MultiplicadorSorteio 7\n", "linha 2: esperado Nome=valor"},
        {"link sem destino", {}, "é um link para " + caminho("sumiu.conf") + ", que não existe", 4},
        {"sem permissao", inicio + "MultiplicadorSorteio=7\n",
         "não foi possível ler o arquivo (" + QString::fromLocal8Bit(std::strerror(EACCES)) + ")", 5},
        {"link para si mesmo",
         {},
         "não foi possível ler o arquivo (" + QString::fromLocal8Bit(std::strerror(ELOOP)) + ")",
         6},
        {"caminho por um arquivo",
         {},
         "não foi possível ler o arquivo (" + QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ")",
         7},
    };
    const QString arquivo = caminho("servicoweb.conf");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        switch (c.especial) {
        case 1:
            ASSERT_TRUE(QDir().mkdir(arquivo));
            break;
        case 2:
            ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
            break;
        case 3:
            ASSERT_TRUE(QFile::link("/dev/zero", arquivo));
            break;
        case 4:
            ASSERT_TRUE(QFile::link(caminho("sumiu.conf"), arquivo));
            break;
        case 5:
            gravaArquivo("servicoweb.conf", c.conteudo);
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0), 0);
            break;
        case 6:
            ASSERT_EQ(::symlink("servicoweb.conf", QFile::encodeName(arquivo).constData()), 0);
            break;
        case 7:
            gravaArquivo("comum.txt", "um arquivo");
            ASSERT_TRUE(QFile::link(caminho("comum.txt") + "/servicoweb.conf", arquivo));
            break;
        default:
            gravaArquivo("servicoweb.conf", c.conteudo);
        }
        dialogos().limpa();
        // The query, then the ticket alone, each telling the same.
        bool completa = true;
        QList<teste::Exibicao> vistas;
        QString ticket = "não gerado";
        QStringList doTicket;
        const auto consulta = [&] {
            completa = ListaNotasPDFSolicitadas("A").completa;
            vistas = dialogos().exibidas();
            dialogos().limpa();
            ticket = geraTicketReanalise();
            doTicket = dialogos().mensagens();
        };
        if (c.especial == 5)
            ASSERT_TRUE(teste::ComoQuemNaoLe(pasta(), arquivo, consulta));
        else
            consulta();
        EXPECT_FALSE(completa);
        ASSERT_EQ(vistas.size(), 1) << dialogos().mensagens().join("|").toStdString();
        const auto& m = vistas[0];
        EXPECT_EQ(m.texto,
                  "O arquivo " + arquivo +
                      " dos valores do serviço Web do ZUB não pode ser usado: " + c.motivo +
                      ".\n\nCorrija-o com os valores fornecidos pelo ZUB e depois consulte de novo.");
        EXPECT_EQ(m.titulo, "Configuração do serviço Web");
        EXPECT_EQ(m.tipo, teste::Exibicao::Mensagem) << "never the error window";
        EXPECT_EQ(ticket, "");
        EXPECT_EQ(doTicket.size(), 1);
    }
    QFile::remove(arquivo);
    EXPECT_EQ(gateway->Conexoes(), 0);
}

// A value of the settings store gets the checks of the file's values, and the message names the
// store and the key.
TEST_F(ServicoWebTeste, ValorGuardadoQueNaoServeEDitoComAChave) {
    const struct {
        const char* chave;
        QString valor, motivo;
    } casos[] = {
        {ChaveMultiplicadorSorteio, "-7", "esperado um número inteiro maior que zero, só com algarismos"},
        {ChaveMultiplicadorPrestador, "3abc", "esperado um número inteiro maior que zero, só com algarismos"},
        {ChavePrestadorPaginas, "0200012", "esperados 8 algarismos (o tipo e o código do prestador)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        teste::ApontaServicoWeb(*gateway, *s_confiavel);
        define(c.chave, c.valor);
        dialogos().limpa();
        EXPECT_FALSE(ListaNotasPDFSolicitadas("A").completa);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto,
                  "O valor " + QString(c.chave) + " das configurações do usuário (" +
                      AbreConfiguracoes()->fileName() + ") não pode ser usado: " + c.motivo +
                      ".\n\nCorrija-o, ou coloque o valor fornecido pelo ZUB no arquivo " +
                      caminho("servicoweb.conf") + ", e depois consulte de novo.");
        AbreConfiguracoes()->remove(c.chave);
    }
    EXPECT_EQ(gateway->Conexoes(), 0);
}

// What a Windows editor or a careful hand writes is read: a BOM, CR LF ends, comments of both
// kinds, blanks around names and values, leading zeros; a value the file does not give comes
// from the settings store.
TEST_F(ServicoWebTeste, ArquivoDeValoresEscritoAMaoELido) {
    const std::string p = "<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>";
    // The ticket expected is 7 x random + 3 x provider key: the store's values are other ones
    // wherever the file gives its own.
    const struct {
        QByteArray arquivo;
        int sorteio, prestador; // in the settings store
    } casos[] = {
        {"\xEF\xBB\xBF[ServicoWeb]\r\nMultiplicadorSorteio=7\r\nMultiplicadorPrestador=3\r\n", 5, 11},
        {"# valores do ZUB\n; fornecidos\n\n[ServicoWeb]\n  MultiplicadorSorteio = 007 "
         "\n\tMultiplicadorPrestador=\t3",
         5, 11},
        {"[ServicoWeb]\nMultiplicadorSorteio=7\n", 5, 3},
        {"[ServicoWeb]\n", 7, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        define(ChaveMultiplicadorSorteio, c.sorteio);
        define(ChaveMultiplicadorPrestador, c.prestador);
        gravaArquivo("servicoweb.conf", c.arquivo);
        const std::size_t antes = gateway->Pedidos().size();
        responde({Pagina(p)});
        dialogos().limpa();
        EXPECT_TRUE(ListaNotasPDFSolicitadas("A").completa) << dialogos().mensagens().join("|").toStdString();
        ASSERT_EQ(gateway->Pedidos().size(), antes + 1);
        EXPECT_NE(gateway->Pedidos().back().corpo.find("&n17-tkt=" + TicketEsperado()), std::string::npos)
            << gateway->Pedidos().back().corpo;
    }
}

TEST_F(ServicoWebTeste, CancelarParaAConsultaSemMensagem) {
    RespostaWeb lenta = Pagina("<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>");
    lenta.atrasoMs = 4000;
    responde({lenta});
    QElapsedTimer t;
    t.start();
    int perguntas = 0;
    const ResultadoLista r =
        ListaNotasPDFSolicitadas("A", [&] { return ++perguntas < 3 || t.elapsed() < 300; });
    EXPECT_LT(t.elapsed(), 2500) << "stopped, not waited out";
    EXPECT_GE(perguntas, 3);
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

TEST_F(ServicoWebTeste, FalhasDaConexaoEmPortugues) {
    // Nothing listens on the port: refused.
    const int porta = gateway->porta();
    gateway.reset();
    define(ChaveEnderecoServicoWeb, "https://127.0.0.1:" + QString::number(porta));
    EXPECT_FALSE(ListaNotasPDFSolicitadas("A").completa);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(
        m.startsWith("Erro: não foi possível obter a lista do serviço Web: o servidor recusou a conexão"))
        << m.toStdString();
    EXPECT_TRUE(m.contains("tente novamente mais tarde")) << m.toStdString();
    EXPECT_TRUE(m.contains("\n\nDetalhe: ")) << "the library's own words after ours";
    // Each kind the user can meet has its words.
    for (const int c : {7, 28, 6, 60, 35})
        EXPECT_FALSE(FalhaConexaoWeb(c).isEmpty()) << c;
    EXPECT_TRUE(FalhaConexaoWeb(0).isEmpty());
}

TEST_F(ServicoWebTeste, PaginaEmUtf8ViraWindows1252) {
    RespostaWeb p = Pagina("<nomebenef>JOÃO</nomebenef><rel_aud_continua>" + Zeros21 + "</rel_aud_continua>");
    p.tipo = "text/plain; charset=UTF-8";
    responde({p});
    EXPECT_TRUE(ListaNotasPDFSolicitadas("A").completa);
    EXPECT_EQ(LeArquivo(arquivoAuditoriaXML).left(23), QByteArray("<nomebenef>JO\xC3O</nomebenef>").left(23));
}

} // namespace
