// The server's history of sent files read at every press, on both roads (the billing file and the
// audit list), against the fake server: a server that cannot be reached (no address, a closed port, a
// proxy that refuses, or one that accepts and never answers) stops the press at once, with nothing
// sent, reserved or recorded; a history that answered but could not be read whole lets a counter the
// program stored itself go on past every number the pages read list, and the success box names what
// was read and what went unchecked; only the names of the day the send's names carry constrain its
// number; and a counter the history confirmed is the program's own again.
#include "plataforma/Arquivos.h"
#include "program/audit/Associacao.h"
#include "program/audit/TransmissaoDocumentacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "qnt500/GanchosTeste.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/PontoFalso.h"
#include "qnt500/tests/ProxyFalso.h"
#include "testsupport/ModoDono.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace zub;
using namespace zub::teste;

namespace {

enum class Estrada { Conta, Auditoria };

const char* NomeEstrada(Estrada e) {
    return e == Estrada::Conta ? "conta" : "auditoria";
}

// A record of the history of sent files, as short as the server may write it.
std::string Registro(const QString& nome) {
    return ("<Rot>00000001</Rot><ArqDest>" + nome + "</ArqDest><Modo>E</Modo>").toStdString();
}

// How a press ended: sent (every file confirmed) or not, refused (nothing went, the window free), and
// the boxes it showed.
struct Pressao {
    bool enviada = false;
    bool recusada = false;
    QStringList caixas;
};

class HistoricoNaPressao : public AmbienteAudit {
protected:
    void SetUp() override {
        AmbienteAudit::SetUp();
        preparaClienteValidado();
        sTipoArquivoTransmissao = "035";
        gravaLista(TipoLista::Auditoria, {Texto(RegAuditoria{.chave = "00000000001"}) +
                                          Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"})});
        LeituraLista r = LeListaNaTela(TipoLista::Auditoria, {}, true);
        ASSERT_EQ(r.linhas.size(), 2);
        criaPDF(TipoLista::Auditoria, "um.pdf");
        criaPDF(TipoLista::Auditoria, "dois.pdf", 5000);
        ASSERT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[0], "um.pdf"));
        ASSERT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[1], "dois.pdf"));
        contador("41");
    }
    void TearDown() override {
        sTipoArquivoTransmissao.clear();
        AmbienteAudit::TearDown();
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(b);
    }
    // The counter on disk, the program's own.
    void contador(const char* valor) {
        contadorNubrixel = valor;
        gravaGerenciador();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
    }
    // What the road sends made ready again: the billing file validated with its two PDFs, or the audit
    // list's two rows not sent.
    void prepara(Estrada e) {
        m_conta = pastaSMH + "SMH00123.035";
        if (e == Estrada::Conta) {
            grava(m_conta, CabecalhoTransmissao() + NotaTransmissao() +
                               ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                               ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.PDF"));
            grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
            grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'b'));
            CriaMarcador(m_conta, "035", IdentidadeDe(m_conta));
        } else {
            bdPrestador.executa(QStringLiteral("UPDATE Auditoria SET enviado = ''"));
        }
    }
    // One press of the road's "Transmitir", its questions answered "OK".
    Pressao pressiona(Estrada e) {
        prepara(e);
        dialogos().limpa();
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        Pressao p;
        if (e == Estrada::Conta) {
            const FimTransmissaoArquivo f = TransmiteArquivoSMH(m_conta, pastaSMH);
            p.enviada = f == FimTransmissaoArquivo::Enviada;
            p.recusada = f == FimTransmissaoArquivo::Recusada;
        } else {
            LinhasLista linhas = LeListaNaTela(TipoLista::Auditoria, {}, true).linhas;
            const FimTransmissao f = TransmiteDocumentacao(TipoLista::Auditoria, linhas);
            p.enviada = f == FimTransmissao::Enviada;
            p.recusada = f == FimTransmissao::Recusada;
        }
        p.caixas = dialogos().mensagens();
        return p;
    }
    static QString base(const QString& n, const QString& dia = QStringLiteral("121226")) {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + n + dia;
    }
    static QString dados(Estrada e, const QString& n, const QString& dia = QStringLiteral("121226")) {
        return e == Estrada::Conta ? "SMHD" + base(n, dia) + ".035" : "SMHT" + base(n, dia) + ".091";
    }
    static QString zip(Estrada e, const QString& n, const QString& dia = QStringLiteral("121226")) {
        return "SMHP" + base(n, dia) + (e == Estrada::Conta ? "" : "T");
    }
    // The library's settings pointed at a port where nothing listens (every connection refused), its
    // kept connection closed; and back at the fake server.
    void semServidor() { configura(qnt500::teste::PontoFalso::PortaLivre()); }
    void comServidor() { configura(servidor->porta()); }
    void configura(int porta, const char* maquina = "127.0.0.1") {
        unsigned char d[QNT500_TAM_DADOS], cab[QNT500_TAM_CABECALHO] = {};
        EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', d, cab);
        gravaArquivo("qnt500.conf",
                     QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste(maquina, porta)));
        ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    }
    QMap<QString, int> concluidos(std::size_t desde) const { return concluidosDesde(desde); }
    // The outgoing folder's files (the program's lock among them when it is held there).
    static QStringList Envio() { return QDir(DirOrig).entryList(QDir::Files | QDir::Hidden); }
    // Nothing of the press left a trace: the counter file, its mark, no record, the outgoing folder as
    // it was (`envio`), the audit rows not marked.
    void confereNadaMudou(const QByteArray& gerenciador, bool incerto, const QStringList& envio) {
        EXPECT_EQ(leArquivo("gerenciador.txt"), gerenciador);
        EXPECT_EQ(ContadorIncerto(), incerto);
        EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Faturamento).has_value());
        EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
        EXPECT_EQ(Envio(), envio);
        EXPECT_FALSE(tabela(TipoLista::Auditoria).join(",").contains("|X"));
    }
    // The press sent the road's pair under the number `vai` alone (none of `detidos`), since the server
    // held `inicio` files, and stored that number as the counter, the program's own.
    void confereEnviadaCom(Estrada e, const Pressao& p, std::size_t inicio, const char* vai,
                           const QStringList& detidos) {
        ASSERT_TRUE(p.enviada) << p.caixas.join("|").toStdString();
        const QMap<QString, int> n = concluidos(inicio);
        EXPECT_EQ(n, (QMap<QString, int>{{dados(e, vai), 1}, {zip(e, vai), 1}}))
            << n.keys().join(",").toStdString();
        for (const QString& d : detidos)
            EXPECT_FALSE(n.contains(d)) << d.toStdString();
        EXPECT_TRUE(leArquivo("gerenciador.txt")
                        .contains(QByteArray("contadorNubrixel=") + QByteArray(vai).mid(1) + "\r\n"));
        EXPECT_FALSE(ContadorIncerto());
    }

    QString m_conta;
};

// The server wholly out of reach: its name has no address (016), its port is closed (018), the proxy
// refuses the tunnel (024), or it accepts the connection and never answers the history's query (100,
// after the query's time-out, shortened here). The press stops there, whatever the counter, on both
// roads: one connection cycle (two waits between attempts; none for the silence), no request at the
// server but the history's, a plain box that says what happened and that nothing was sent, and no
// number, record or mark changed; "Transmitir" may be pressed again. An unsure counter hears the same,
// never the cause of its unsureness as if the history had answered.
TEST_F(HistoricoNaPressao, ServidorInalcancavelParaNumCicloSemNadaMudar) {
    enum class Falha { SemEndereco, PortaFechada, ProxyRecusa, Calado };
    const struct {
        const char* forma;
        Falha falha;
        const char* inicio; // how the box begins
        QList<int> esperas;
        int pedidosHistorico; // history queries the server took
    } casos[] = {
        {"nome sem endereço (016)",
         Falha::SemEndereco,
         "Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: 016 ",
         {10'000, 10'000},
         0},
        {"porta fechada (018)",
         Falha::PortaFechada,
         "Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: 018 ",
         {10'000, 10'000},
         0},
        {"proxy recusa (024)",
         Falha::ProxyRecusa,
         "Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: 024 ",
         {10'000, 10'000},
         0},
        {"aceita e não responde (100)",
         Falha::Calado,
         "O servidor do ZUB aceitou a conexão mas não respondeu à consulta do histórico de arquivos enviados "
         "(Ocorreu o erro Nubrixel: 100 ",
         {},
         1},
    };
    for (const auto& c : casos)
        for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
            for (const bool incerto : {false, true}) {
                SCOPED_TRACE(std::string(c.forma) + ", " + NomeEstrada(e) +
                             (incerto ? ", contador incerto" : ", contador certo"));
                contador("41");
                if (incerto)
                    MarcaContadorIncerto(CausaMarca::Restauracao);
                const QByteArray gerenciador = leArquivo("gerenciador.txt");
                const QStringList envio = Envio();
                const auto pedidos = servidor->Pedidos().size();
                std::unique_ptr<qnt500::teste::ProxyFalso> proxy;
                switch (c.falha) {
                case Falha::SemEndereco:
                    configura(servidor->porta(), "servidor.invalid");
                    break;
                case Falha::PortaFechada:
                    semServidor();
                    break;
                case Falha::ProxyRecusa: {
                    comServidor();
                    qnt500::teste::ConfigProxy config;
                    config.modo = qnt500::teste::ModoProxy::Proibe;
                    config.destino = "127.0.0.1:" + std::to_string(servidor->porta());
                    proxy = std::make_unique<qnt500::teste::ProxyFalso>(config);
                    Porta = proxy->porta();
                    Maquina = "127.0.0.1";
                    RegistraParametrosNubrixel();
                    break;
                }
                case Falha::Calado:
                    comServidor();
                    historico.calado = true;
                    TempoRespostaConsulta = 1;
                    break;
                }
                const auto pausas = pausasBiblioteca.pausas.size();
                const Pressao p = pressiona(e);
                const auto esperas = pausasBiblioteca.pausas.mid(pausas);
                historico = {};
                TempoRespostaConsulta = 30;
                if (proxy) {
                    Porta = 0;
                    Maquina.clear();
                    RegistraParametrosNubrixel();
                }
                comServidor();
                EXPECT_EQ(esperas, c.esperas) << "um ciclo de conexão: três tentativas";
                EXPECT_FALSE(p.enviada);
                EXPECT_TRUE(p.recusada) << "'Transmitir' livre de novo";
                ASSERT_EQ(p.caixas.size(), 1) << p.caixas.join("|").toStdString();
                EXPECT_TRUE(p.caixas[0].startsWith(c.inicio)) << p.caixas[0].toStdString();
                EXPECT_TRUE(
                    p.caixas[0].contains("Nenhum arquivo foi transmitido, e o contador de transmissões não "
                                         "mudou: transmita de novo quando a conexão voltar."))
                    << p.caixas[0].toStdString();
                EXPECT_FALSE(p.caixas[0].contains("precisa ser conferido")) << p.caixas[0].toStdString();
                QStringList vistos;
                for (std::size_t k = pedidos; k < servidor->Pedidos().size(); ++k)
                    vistos << QString::fromStdString(servidor->Pedidos()[k].Nome());
                EXPECT_EQ(vistos.count("qnt-arquivos-con_env"), c.pedidosHistorico)
                    << vistos.join(",").toStdString();
                EXPECT_EQ(vistos.size(), c.pedidosHistorico) << vistos.join(",").toStdString();
                confereNadaMudou(gerenciador, incerto, envio);
            }
}

// The history answered but nothing of it could be read (the first page failing, a later page failing
// after a first that listed nothing, a reply that is no records): a counter the program stored itself
// goes on with its own next number, as one installation always did, and the success box says the
// history could not be checked and which number and names went unchecked; an unsure counter sends
// nothing and says why.
TEST_F(HistoricoNaPressao, HistoricoIlegivelComContadorProprioSegueEDizOQueNaoFoiConferido) {
    const struct {
        const char* forma;
        bool foraDoAr;
        int depoisDaPrimeira;
        std::vector<std::string> extras;
        const char* porque;
    } falhas[] = {
        {"a primeira página falha", true, 0, {}, "Servico temporariamente indisponivel"},
        {"a segunda página falha", false, 680, {}, "Falha na continuacao"},
        {"resposta que não se lê como registros",
         false,
         0,
         {"texto fora de qualquer registro"},
         "não pôde ser lida"},
    };
    for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
        for (const auto& f : falhas)
            for (const bool incerto : {false, true}) {
                SCOPED_TRACE(std::string(NomeEstrada(e)) + ", " + f.forma +
                             (incerto ? ", contador incerto" : ", contador certo"));
                contador("41");
                if (incerto)
                    MarcaContadorIncerto(CausaMarca::Restauracao);
                esqueceEnviados();
                historico.foraDoAr = f.foraDoAr;
                historico.falhaDepoisDaPrimeira = f.depoisDaPrimeira;
                historico.extras = f.extras;
                const QByteArray gerenciador = leArquivo("gerenciador.txt");
                const QStringList envio = Envio();
                const std::size_t inicio = servidor->Enviados().size();
                const Pressao p = pressiona(e);
                historico = {};
                if (incerto) {
                    EXPECT_TRUE(p.recusada);
                    ASSERT_EQ(p.caixas.size(), 1) << p.caixas.join("|").toStdString();
                    EXPECT_TRUE(p.caixas[0].contains(f.porque)) << p.caixas[0].toStdString();
                    EXPECT_TRUE(
                        p.caixas[0].contains("Transmita de novo mais tarde: o histórico será consultado "
                                             "outra vez.\n\nNenhum arquivo foi transmitido."))
                        << p.caixas[0].toStdString();
                    EXPECT_TRUE(concluidos(inicio).isEmpty());
                    confereNadaMudou(gerenciador, true, envio);
                    continue;
                }
                ASSERT_TRUE(p.enviada) << p.caixas.join("|").toStdString();
                EXPECT_EQ(concluidos(inicio), (QMap<QString, int>{{dados(e, "042"), 1}, {zip(e, "042"), 1}}));
                EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
                ASSERT_FALSE(p.caixas.isEmpty());
                const QString& caixa = p.caixas.first();
                EXPECT_TRUE(
                    caixa.startsWith("O histórico de arquivos enviados não pôde ser conferido antes desta "
                                     "transmissão ("))
                    << caixa.toStdString();
                EXPECT_TRUE(caixa.contains(f.porque)) << caixa.toStdString();
                EXPECT_TRUE(caixa.contains("). O número 042 foi usado sem essa conferência, nos arquivos <" +
                                           dados(e, "042") + "> e <" + zip(e, "042") +
                                           ">: se outro computador deste prestador transmitiu hoje com esse "
                                           "número, confira o histórico de arquivos enviados.\n\n"))
                    << caixa.toStdString();
                EXPECT_TRUE(caixa.contains("foram transmitidos com sucesso")) << caixa.toStdString();
            }
}

// The history's first page arrived and the next failed (the service lost the continuation, a page
// answered 655 or 680, the connection lost), with a counter the program stored itself, on both roads:
// every number the page lists for the send's day is passed over. Another installation sent 026 today
// and the page listed it: the press goes as 027, never 026 again; a page listing only 045 of today
// sends 046, never 042; a page listing only another day's 007 leaves 042 free. The end box says what
// was read and checked and that only what the history did not show went unchecked; a connection lost
// after the page is told as lost, never as one that could not be made. An unsure counter sends nothing
// until the history is read whole, and says why it is unsure and that the history was read in part.
TEST_F(HistoricoNaPressao, HistoricoLidoEmParteNaoRepeteNumeroQueEleLista) {
    const struct {
        const char* forma;
        int codigo; // the next page's answer (0: the connection closed)
        const char* conta;
    } falhas[] = {
        {"510", 510, "depois de 1 página(s), o servidor perdeu a continuação da lista"},
        {"655", 655,
         "depois de 1 página(s), o servidor respondeu com uma falha. Ocorreu o erro Nubrixel: "
         "Falha na continuacao"},
        {"680", 680,
         "depois de 1 página(s), o servidor respondeu com uma falha. Ocorreu o erro Nubrixel: "
         "Falha na continuacao"},
        {"conexão perdida", 0, "depois de 1 página(s), a conexão com o servidor caiu (erro Nubrixel 018)"},
    };
    const struct {
        const char* forma;
        const char* disco;
        QString lista; // the number the first page lists, under both of the billing road's names
        QString diaLista;
        const char* vai;
    } listas[] = {
        {"026 de outra instalação", "25", "026", "121226", "027"},
        {"só 045 de hoje", "41", "045", "121226", "046"},
        {"só 007 de outro dia", "41", "007", "101226", "042"},
    };
    for (const auto& f : falhas)
        for (const auto& l : listas)
            for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
                for (const bool incerto : {false, true}) {
                    SCOPED_TRACE(std::string(f.forma) + ", " + l.forma + ", " + NomeEstrada(e) +
                                 (incerto ? ", contador incerto" : ", contador certo"));
                    contador(l.disco);
                    if (incerto)
                        MarcaContadorIncerto(CausaMarca::Restauracao);
                    esqueceEnviados();
                    const QStringList listados{dados(Estrada::Conta, l.lista, l.diaLista),
                                               zip(Estrada::Conta, l.lista, l.diaLista)};
                    for (const QString& n : listados)
                        historico.extras.push_back(Registro(n));
                    historico.falhaDepoisDaPrimeira = f.codigo;
                    historico.caiDepoisDaPrimeira = f.codigo == 0;
                    const QByteArray gerenciador = leArquivo("gerenciador.txt");
                    const QStringList envio = Envio();
                    const std::size_t inicio = servidor->Enviados().size();
                    const Pressao p = pressiona(e);
                    historico = {};
                    const QString caixas = p.caixas.join("|");
                    EXPECT_FALSE(caixas.contains("Não foi possível conectar")) << caixas.toStdString();
                    EXPECT_FALSE(caixas.contains("Não foi possível estabelecer")) << caixas.toStdString();
                    EXPECT_TRUE(caixas.contains(f.conta)) << caixas.toStdString();
                    if (incerto) {
                        EXPECT_TRUE(p.recusada);
                        ASSERT_EQ(p.caixas.size(), 1) << caixas.toStdString();
                        EXPECT_TRUE(p.caixas[0].startsWith(
                            "O contador de transmissões (0" + QString(l.disco) +
                            ") precisa ser conferido antes do próximo envio: o programa o marcou ao "
                            "restaurar uma cópia de segurança, e o histórico"))
                            << p.caixas[0].toStdString();
                        EXPECT_TRUE(p.caixas[0].contains(
                            ", e o histórico de arquivos enviados não pôde ser lido inteiro para saber quais "
                            "números o ZUB já recebeu do dia 12/12/26 (o próximo arquivo seria <"))
                            << p.caixas[0].toStdString();
                        EXPECT_TRUE(concluidos(inicio).isEmpty());
                        confereNadaMudou(gerenciador, true, envio);
                        continue;
                    }
                    confereEnviadaCom(e, p, inicio, l.vai, listados);
                    ASSERT_EQ(p.caixas.size(), 1) << caixas.toStdString();
                    const QString& caixa = p.caixas[0];
                    EXPECT_TRUE(caixa.contains(
                        "O histórico de arquivos enviados não pôde ser conferido inteiro antes desta "
                        "transmissão "
                        "(o servidor não enviou a lista inteira dos arquivos enviados: " +
                        QString(f.conta) +
                        "). O que foi lido (1 página(s), 2 registro(s)) foi conferido: nenhum número que ele "
                        "lista para o dia 12/12/26 foi usado de novo. O número " +
                        l.vai +
                        " foi usado sem a conferência do que o histórico não mostrou, nos arquivos <" +
                        dados(e, l.vai) + "> e <" + zip(e, l.vai) + ">"))
                        << caixa.toStdString();
                    EXPECT_EQ(caixa.contains("números até " + l.lista), QString(l.vai) != "042")
                        << caixa.toStdString();
                    EXPECT_FALSE(caixa.contains("O número " + l.lista)) << caixa.toStdString();
                    EXPECT_TRUE(caixa.contains("foram transmitidos com sucesso")) << caixa.toStdString();
                }
}

// Folders of the user's own where the history's reply file goes, in the client folder and in the program
// folder: no reply file can be used, and the query raises before it asks the server. On both roads, an
// unsure counter sends nothing, says the history could not be asked and why (both places named, the way
// out), and the counter file and its mark stay; a counter the program stored itself goes on with its
// own next number, and the end box says the history could not be checked.
TEST_F(HistoricoNaPressao, ArquivoDeRetornoQueNaoSeGravaParaOContadorIncerto) {
    for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
        for (const bool incerto : {false, true}) {
            SCOPED_TRACE(std::string(NomeEstrada(e)) + (incerto ? ", contador incerto" : ", contador certo"));
            contador("41");
            if (incerto)
                MarcaContadorIncerto(CausaMarca::Restauracao);
            esqueceEnviados();
            const QString retorno = ArquivoRetornoAtual();
            const QString alternativo = caminho("qntretorno.xml");
            QFile::remove(retorno);
            ASSERT_TRUE(QDir().mkpath(retorno + "/pasta"));
            ASSERT_TRUE(QDir().mkpath(alternativo));
            const QByteArray gerenciador = leArquivo("gerenciador.txt");
            const QStringList envio = Envio();
            const std::size_t inicio = servidor->Enviados().size();
            const auto pedidos = servidor->Pedidos().size();
            const Pressao p = pressiona(e);
            QStringList vistos;
            for (std::size_t k = pedidos; k < servidor->Pedidos().size(); ++k)
                vistos << QString::fromStdString(servidor->Pedidos()[k].Nome());
            ASSERT_TRUE(QDir(retorno).removeRecursively());
            ASSERT_TRUE(QDir(alternativo).removeRecursively());
            EXPECT_EQ(vistos.count("qnt-arquivos-con_env"), 0) << vistos.join(",").toStdString();
            ASSERT_FALSE(p.caixas.isEmpty());
            const QString& caixa = p.caixas.first();
            const QString porque =
                "O arquivo do histórico de transmissões " + retorno +
                " é uma pasta, e não um arquivo. O programa não grava nada nele nem no lugar dele, e ele "
                "continua como estava. O arquivo " +
                alternativo +
                ", onde o programa o leria, também não pôde ser usado: ele é uma pasta, e não um arquivo. "
                "Nada foi gravado nele. O histórico de transmissões não pôde ser lido. Tire-o de lá";
            if (incerto) {
                EXPECT_TRUE(p.recusada);
                EXPECT_EQ(p.caixas.size(), 1) << p.caixas.join("|").toStdString();
                EXPECT_EQ(caixa,
                          "O contador de transmissões (041) precisa ser conferido antes do próximo envio: o "
                          "programa o marcou ao restaurar uma cópia de segurança, e não foi possível "
                          "consultar o histórico de arquivos enviados para saber quais números o ZUB já "
                          "recebeu do dia 12/12/26 (o próximo arquivo seria <" +
                              dados(e, "042") + ">): " + porque +
                              ". Transmita de novo mais tarde: o histórico será consultado outra "
                              "vez.\n\nNenhum arquivo foi transmitido.");
                EXPECT_TRUE(concluidos(inicio).isEmpty());
                EXPECT_EQ(servidor->Enviados().size(), inicio) << "nada foi enviado";
                confereNadaMudou(gerenciador, true, envio);
                continue;
            }
            confereEnviadaCom(e, p, inicio, "042", {});
            EXPECT_TRUE(
                caixa.startsWith("O histórico de arquivos enviados não pôde ser conferido antes desta "
                                 "transmissão (" +
                                 porque + "). O número 042 foi usado sem essa conferência, nos arquivos <" +
                                 dados(e, "042") + "> e <" + zip(e, "042") + ">"))
                << caixa.toStdString();
            EXPECT_TRUE(caixa.contains("foram transmitidos com sucesso")) << caixa.toStdString();
        }
}

// Another user's file, FIFO or link at the history's reply file's name in the client folder (a shared
// folder's, which the clerk may not delete): the press reads the history all the same, into the program
// folder's reply file, on both roads and whatever the counter, and sends the first number of the day the
// history does not list, never one "used without that check"; what stands there is left exactly as it
// was. A plain box says what stands there, that nothing waits on the clerk and who may take it away: at
// the first press that meets it, and not at the presses after it in the run (it keeps nothing from being
// read); what stands there changed is told again.
TEST_F(HistoricoNaPressao, ArquivoDeRetornoDeOutroUsuarioNaoImpedeAConferencia) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "pede root, para plantar os arquivos de outro usuário";
    const QString retorno = ArquivoRetornoAtual();
    const QByteArray nome = QFile::encodeName(retorno);
    const QString dele = caminhoNubrixel + "dele.xml";
    const struct {
        const char* forma;
        std::function<bool()> planta;
        const char* oque;
    } formas[] = {
        {"arquivo comum",
         [&] {
             QFile f(retorno);
             return f.open(QIODevice::WriteOnly) && f.write("de outro\r\n") == 10;
         },
         "pertence a outro usuário."},
        {"FIFO", [&] { return ::mkfifo(nome.constData(), 0666) == 0; },
         "é um FIFO (pipe nomeado), e não um arquivo comum. Ele pertence a outro usuário."},
        {"link", [&] { return QFile::link(dele, retorno); }, nullptr},
    };
    for (const auto& f : formas) {
        bool primeira = true;
        for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
            for (const bool incerto : {false, true}) {
                SCOPED_TRACE(std::string(f.forma) + ", " + NomeEstrada(e) +
                             (incerto ? ", contador incerto" : ", contador certo"));
                QFile::remove(retorno);
                grava(dele, "dele\r\n");
                ASSERT_TRUE(f.planta());
                ASSERT_EQ(::lchown(nome.constData(), 65534, 65534), 0);
                const teste::Retrato antes = teste::RetratoDe(retorno);
                const teste::Retrato deleAntes = teste::RetratoDe(dele);
                contador("41");
                if (incerto)
                    MarcaContadorIncerto(CausaMarca::Restauracao);
                esqueceEnviados();
                QStringList detidos;
                for (const char* n : {"042", "043"})
                    detidos << dados(e, n) << zip(e, n);
                historico.extras.clear();
                for (const QString& d : detidos)
                    historico.extras.push_back(Registro(d));
                const std::size_t inicio = servidor->Enviados().size();
                LimpaContextoErro();
                const Pressao p = pressiona(e);
                historico.extras.clear();
                confereEnviadaCom(e, p, inicio, "044", detidos);
                ASSERT_FALSE(p.caixas.isEmpty());
                const QString oque =
                    f.oque ? QString(f.oque)
                           : "é um link simbólico para «" + dele + "». Ele pertence a outro usuário.";
                const QString caixa =
                    "O arquivo do histórico de transmissões " + retorno + " " + oque +
                    " O programa não grava nada nele nem no lugar dele, e ele continua como estava. O "
                    "histórico foi lido no arquivo " +
                    caminho("qntretorno.xml") +
                    ", que é só seu. Não é preciso fazer nada: o programa seguirá lendo o histórico nesse "
                    "arquivo, e este aviso não se repete enquanto o programa estiver aberto. Se quiser que o "
                    "histórico seja lido na pasta do Nubrixel, peça a quem instalou o Nubrixel que o tire de "
                    "lá.";
                if (std::exchange(primeira, false)) {
                    EXPECT_EQ(p.caixas[0], caixa);
                    EXPECT_EQ(p.caixas.count(caixa), 1) << "told once in the press";
                } else {
                    EXPECT_FALSE(p.caixas.join("|").contains("O arquivo do histórico de transmissões"))
                        << "told once in the run: " << p.caixas.join("|").toStdString();
                }
                for (const QString& c : p.caixas) {
                    EXPECT_FALSE(c.contains("sem essa conferência") || c.contains("não pôde ser conferido"))
                        << c.toStdString();
                }
                EXPECT_TRUE(p.caixas.last().contains("foram transmitidos com sucesso"))
                    << p.caixas.join("|").toStdString();
                EXPECT_EQ(teste::RetratoDe(retorno), antes) << "left exactly as it was";
                EXPECT_EQ(teste::RetratoDe(dele), deleAntes);
            }
    }
    QFile::remove(retorno);
    QFile::remove(dele);
}

// What the history holds (today's highest number, a later day's highest, 999 included, both, none),
// with the counter sure or unsure, on both roads: the send moves past today's numbers only (a name
// carries its day, so a later day's names, another computer's clock ahead, cannot clash with today's),
// and no name the insurer holds is given to other content.
TEST_F(HistoricoNaPressao, SoOsNomesDoDiaDoEnvioContam) {
    const QString amanha = "131226";
    const struct {
        const char* forma;
        std::vector<std::pair<QString, QString>> detidos; // (number, day) held, under both roads' names
        const char* vai;
    } casos[] = {
        {"nada", {}, "042"},
        {"o maior de hoje", {{"047", "121226"}, {"050", "121226"}}, "051"},
        {"999 num dia seguinte", {{"999", amanha}}, "042"},
        {"060 num dia seguinte", {{"060", amanha}}, "042"},
        {"os dois", {{"050", "121226"}, {"999", amanha}}, "051"},
    };
    for (const Estrada e : {Estrada::Conta, Estrada::Auditoria})
        for (const auto& c : casos)
            for (const bool incerto : {false, true}) {
                SCOPED_TRACE(std::string(NomeEstrada(e)) + ", " + c.forma +
                             (incerto ? ", contador incerto" : ", contador certo"));
                contador("41");
                if (incerto)
                    MarcaContadorIncerto(CausaMarca::Restauracao);
                esqueceEnviados();
                historico.extras.clear();
                QStringList detidos;
                for (const auto& [n, dia] : c.detidos)
                    for (const Estrada qual : {Estrada::Conta, Estrada::Auditoria})
                        detidos << dados(qual, n, dia) << zip(qual, n, dia);
                for (const QString& d : detidos)
                    historico.extras.push_back(Registro(d));
                const std::size_t inicio = servidor->Enviados().size();
                const Pressao p = pressiona(e);
                historico.extras.clear();
                confereEnviadaCom(e, p, inicio, c.vai, detidos);
            }
}

// A counter file the program did not write itself (put back while the program was closed) is unsure; a
// press whose history lists nothing above it writes it back as the program's own before its mark goes:
// right after it the counter is sure, and the next press, whose history answers but cannot be read whole,
// goes on with the counter's next number and says so.
TEST_F(HistoricoNaPressao, ContadorConfirmadoPeloHistoricoVoltaASerDoPrograma) {
    for (const Estrada e : {Estrada::Conta, Estrada::Auditoria}) {
        SCOPED_TRACE(NomeEstrada(e));
        contador("41");
        esqueceEnviados();
        // The same bytes put back as another file (made while the first still stands: another inode).
        gravaArquivo("gerenciador.copia", leArquivo("gerenciador.txt"));
        ASSERT_TRUE(QFile::remove(caminho("gerenciador.txt")));
        ASSERT_TRUE(QFile::rename(caminho("gerenciador.copia"), caminho("gerenciador.txt")));
        ASSERT_TRUE(ContadorIncerto());
        const std::size_t inicio = servidor->Enviados().size();
        const Pressao primeira = pressiona(e);
        ASSERT_TRUE(primeira.enviada) << primeira.caixas.join("|").toStdString();
        EXPECT_FALSE(ContadorIncerto());

        historico.falhaDepoisDaPrimeira = 510;
        const Pressao segunda = pressiona(e);
        historico = {};
        ASSERT_TRUE(segunda.enviada) << segunda.caixas.join("|").toStdString();
        ASSERT_FALSE(segunda.caixas.isEmpty());
        EXPECT_TRUE(segunda.caixas.first().contains(
            "O número 043 foi usado sem a conferência do que o histórico não mostrou"))
            << segunda.caixas.first().toStdString();
        EXPECT_EQ(concluidos(inicio),
                  (QMap<QString, int>{
                      {dados(e, "042"), 1}, {zip(e, "042"), 1}, {dados(e, "043"), 1}, {zip(e, "043"), 1}}));
    }
}

// The titles of the library's progress windows, in order.
class JanelaQueGuardaTitulos : public JanelaProgressoTransmissao {
public:
    bool abre(const QString& titulo) override {
        titulos << titulo;
        return true;
    }
    void faixa(int) override {}
    void posicao(int) override {}
    void etapa(const QString&) override {}
    void fecha() override {}
    QStringList titulos;
};

// The history answered, then the server takes a request of the send and never answers it nor any after
// it (its waits passed at once from that request on, the library's 60-second time-out counted whole).
// What went is what the library had begun: before the server gave the file its identifier (the send's
// logon, its authorisation, its identification) nothing of the file went and the number reserved is
// given back, and the box says so; from the identifier on (the start, a piece, the end) the
// transfer had begun and the box says the insurer may have the file, the send recorded under its number.
// Either way the library is called six times (the first and five tries alike), each window after the
// first saying which try it is.
TEST_F(HistoricoNaPressao, ServidorCaladoNoEnvioDizOQueFoi) {
    const struct {
        const char* calaEm; // the first request the server leaves unanswered
        bool comecado;      // the library had the file's identifier by then
    } casos[] = {
        {"qnt-usuario-valida", false}, {"qnt-transacao-env", false}, {"qnt-arquivo-con_ident", false},
        {"qnt-envio-inicio", true},    {"qnt-envio-transm", true},   {"qnt-envio-fim", true},
    };
    // The case under way, and the case whose request the server left unanswered: a request of an earlier
    // case that the server reads late never makes this case's waits pass at once.
    struct Silencio {
        std::atomic<int> vez{0};
        std::atomic<int> caladoNa{-1};
    } silencio;
    Qnt500DefineEspera(
        [](void* c, int ms) {
            auto* s = static_cast<Silencio*>(c);
            return s->caladoNa.load() == s->vez.load() ? 0 : ms;
        },
        &silencio);
    auto janela = std::make_shared<JanelaQueGuardaTitulos>();
    InstalaJanelasBiblioteca(janela);
    struct Retira {
        ~Retira() {
            Qnt500DefineEspera(nullptr, nullptr);
            RetiraJanelasBiblioteca();
        }
    } retira;
    QStringList tentativas{"Nubrixel enviando arquivo"};
    for (int t = 2; t <= 6; ++t)
        tentativas << QStringLiteral("Nubrixel enviando arquivo (tentativa %1 de 6)").arg(t);
    for (const auto& c : casos)
        for (const Estrada e : {Estrada::Conta, Estrada::Auditoria}) {
            SCOPED_TRACE(std::string(c.calaEm) + ", " + NomeEstrada(e));
            contador("41");
            esqueceEnviados();
            const QByteArray gerenciador = leArquivo("gerenciador.txt");
            const std::size_t inicio = servidor->Enviados().size();
            const auto pedidosAntes = servidor->Pedidos().size();
            const int vez = ++silencio.vez;
            servidor->DefineTratador([this, &silencio, &c, vez](const qnt500::teste::Pedido& p) {
                if (p.Nome() == c.calaEm)
                    silencio.caladoNa = vez;
                if (silencio.caladoNa != vez)
                    return catalogo(p);
                qnt500::teste::Resposta r;
                r.acao = qnt500::teste::Resposta::Acao::Cala;
                return r;
            });
            janela->titulos.clear();
            const Pressao p = pressiona(e);
            restauraServidor();
            QStringList vistos;
            for (std::size_t k = pedidosAntes; k < servidor->Pedidos().size(); ++k)
                vistos << QString::fromStdString(servidor->Pedidos()[k].Nome());
            EXPECT_EQ(vistos.count("qnt-arquivos-con_env"), 1) << vistos.join(",").toStdString();
            EXPECT_TRUE(vistos.contains(c.calaEm)) << vistos.join(",").toStdString();
            EXPECT_EQ(janela->titulos.filter("Nubrixel enviando arquivo"), tentativas)
                << janela->titulos.join("|").toStdString();
            EXPECT_FALSE(p.enviada);
            EXPECT_TRUE(concluidos(inicio).isEmpty()) << "nothing concluded at the server";
            EXPECT_FALSE(tabela(TipoLista::Auditoria).join(",").contains("|X"));
            ASSERT_EQ(p.caixas.size(), 1) << p.caixas.join("|").toStdString();
            const QString& caixa = p.caixas[0];
            EXPECT_TRUE(caixa.startsWith("Ocorreu o erro Nubrixel: 100 Ocorreu time-out na transação\n\n"))
                << caixa.toStdString();
            const RegistroEnvio registro =
                e == Estrada::Conta ? RegistroEnvio::Faturamento : RegistroEnvio::Documentacao;
            if (!c.comecado) {
                EXPECT_EQ(servidor->Enviados().size(), inicio) << "no identifier given to any file";
                EXPECT_TRUE(caixa.contains("\n\nNenhum arquivo foi transmitido, e o contador de transmissões "
                                           "não mudou.\n\nVerifique "
                                           "a conexão"))
                    << caixa.toStdString();
                EXPECT_FALSE(caixa.contains("pode já ter recebido")) << caixa.toStdString();
                EXPECT_EQ(leArquivo("gerenciador.txt"), gerenciador) << "the number given back";
                EXPECT_FALSE(RegistroEnvioPendente(registro).has_value());
                continue;
            }
            EXPECT_TRUE(
                caixa.contains("> foi interrompido antes que o servidor o confirmasse: o ZUB pode já ter "
                               "recebido o arquivo."))
                << caixa.toStdString();
            EXPECT_FALSE(caixa.contains("Nenhum arquivo foi transmitido")) << caixa.toStdString();
            EXPECT_TRUE(
                caixa.contains("O número 042 está gasto: o envio continua registrado com ele, e ele não "
                               "volta ao contador de transmissões."))
                << caixa.toStdString();
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"))
                << "the number spent";
            const std::optional<EnvioPendente> pendente = RegistroEnvioPendente(registro);
            ASSERT_TRUE(pendente.has_value());
            EXPECT_EQ(pendente->dados, dados(e, "042"));
            EXPECT_TRUE(pendente->emCurso());
            // The send put aside for the next case, as a clerk who checked the history would.
            EsqueceEnvioPerdido(registro);
            LimpaPastaCliente(DirTrab);
            LimpaPastaCliente(DirOrig);
        }
}

} // namespace
