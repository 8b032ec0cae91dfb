// The document-exchange server down, met by each call the clerk makes to it: the provider's
// validation, the send of a file, the reception of the files waiting and the history query. Each
// shows the library's progress window from the first connection on, with every attempt and the
// seconds before the next, closes it, and only then tells the failure once: the same words for the
// same cause, in one frame, with the same advice.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/FalhaServidor.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/PassosEnvioNubrixel.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string_view>

using namespace zub;
using namespace zub::teste;

namespace {

// What the window showed, each event once however often it came in a row, and how many messages
// had been shown when it closed.
class JanelaVista : public JanelaProgressoTransmissao {
public:
    QStringList eventos;
    int mensagensAoFechar = -1;
    std::function<int()> mensagens;
    bool abre(const QString& titulo) override {
        anota("abre:" + titulo);
        return true;
    }
    void faixa(int) override {}
    void posicao(int) override {}
    void etapa(const QString& texto) override { anota("etapa:" + texto); }
    void fecha() override {
        anota("fecha");
        mensagensAoFechar = mensagens();
    }

private:
    void anota(const QString& e) {
        if (eventos.isEmpty() || eventos.last() != e)
            eventos << e;
    }
};

class ServidorForaDoAr : public AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        paraServidor();
        janela->mensagens = [this] { return int(dialogos().mensagens().size()); };
        InstalaJanelasBiblioteca(janela);
    }
    void TearDown() override {
        RetiraJanelasBiblioteca();
        AmbienteTransmissao::TearDown();
    }
    // The window from the first connection to the last attempt, the library's two waits of ten
    // seconds told second by second.
    static QStringList Tentativas(const QString& titulo) {
        QStringList r{"abre:" + titulo, "etapa:Conectando ao servidor..."};
        for (int tentativa = 2; tentativa <= 3; ++tentativa) {
            const QString t = "etapa:Tentativa " + QString::number(tentativa) + " de 3: ";
            for (int s = 10; s >= 1; --s)
                r << t + "nova tentativa em " + QString::number(s) + " s";
            r << t + "conectando ao servidor...";
        }
        return r << "fecha";
    }
    std::shared_ptr<JanelaVista> janela = std::make_shared<JanelaVista>();
};

TEST_F(ServidorForaDoAr, CadaChamadaMostraAsTentativasEDizAFalhaDoMesmoJeito) {
    const QString conselho =
        "\n\nVerifique a conexão com a Internet, o proxy em 'Ferramentas' -> 'Opções' e o "
        "arquivo de configuração da transmissão (" +
        caminho("qnt500.conf") + "), e tente novamente mais tarde.";
    HistoricoNubrixel historico;
    struct Chamada {
        const char* nome;
        QString titulo;
        QString textoBiblioteca;
        std::function<void()> faz;
        QString depois = {}; // what the call says after the failure, before the advice
    };
    const Chamada chamadas[] = {
        {"validação do prestador", "Nubrixel validando o prestador",
         "018 Não foi possível estabelecer conexão", [] { ValidaPrestadorNubrixel(); }},
        {"envio de um arquivo", "Nubrixel enviando arquivo", "018 Não foi possível estabelecer conexão",
         [] {
             QDir().mkpath(DirOrig);
             QFile f(DirOrig + "SMHD1.035");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("dados");
             f.close();
             // A recorded send of the object, its data file refused before its transfer began,
             // told by the press's words.
             EnvioNubrixel envio(ListaEnvio::Auditoria, [](const std::function<void()>& f) {
                 f();
                 return true;
             });
             EnvioPendente e{"1", "SMHD1.035", QString(), QString(), {}};
             e.lista = ListaEnvio::Auditoria;
             ASSERT_TRUE(teste::PassosEnvioNubrixel::guarda(envio, e));
             const FimEnvioNubrixel fim = teste::PassosEnvioNubrixel::envia(envio);
             EXPECT_EQ(fim.caso, FimEnvioNubrixel::DadosNaoEnviados);
             MsgBox(PalavrasDoFim(fim).texto);
             EncerraEnvio(RegistroEnvio::Documentacao);
         },
         "\n\nNenhum arquivo foi transmitido agora. O envio continua registrado com o número 001."},
        {"recepção dos arquivos a receber", "Nubrixel consultando os arquivos a receber",
         "018 Não foi possível estabelecer conexão",
         [] { EXPECT_EQ(RecebeArquivosPendentes().como, FimRecepcao::Falhou); }},
        {"histórico", "Nubrixel consultando o histórico", "018 Não foi possível estabelecer conexão",
         [&historico] { historico.ConsultaHistoricoNubrixel("E", true); }},
    };
    for (const Chamada& c : chamadas) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        janela->eventos.clear();
        janela->mensagensAoFechar = -1;
        pausasBiblioteca.fatias.clear();
        c.faz();
        EXPECT_EQ(janela->eventos, Tentativas(c.titulo));
        EXPECT_EQ(janela->mensagensAoFechar, 0) << "the message comes after the window";
        EXPECT_EQ(std::accumulate(pausasBiblioteca.fatias.begin(), pausasBiblioteca.fatias.end(), 0), 20'000);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Ocorreu o erro Nubrixel: " + c.textoBiblioteca + c.depois + conselho});
    }
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_TRUE(historico.arquivos().isEmpty());
    EXPECT_EQ(historico.contagem(), "0 registros.");
    EXPECT_EQ(historico.aviso(), "Histórico não atualizado (não foi possível obter do servidor a lista dos "
                                 "arquivos enviados; veja a mensagem de erro).");
}

// A server reached that ends the connection once it has a request, met by the clerk's calls: the
// code is the transport table's and the clerk reads its words. Closed while the reply is awaited:
// 018; reset (a failed read): 021. The same in a first request (the provider's validation, a
// send's logon) as inside a transfer (a chunk of the file, after its restart name was given).
class ServidorQueDerruba : public teste::AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
    }
};

TEST_F(ServidorQueDerruba, CodigoDaTabelaEmCadaChamada) {
    using Acao = qnt500::teste::Resposta::Acao;
    const QString conselho =
        "\n\nVerifique a conexão com a Internet, o proxy em 'Ferramentas' -> 'Opções' e o "
        "arquivo de configuração da transmissão (" +
        caminho("qnt500.conf") + "), e tente novamente mais tarde.";
    const QString fechada = "Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão";
    const QString reiniciada =
        "Ocorreu o erro Nubrixel: 021 Ocorreu um erro na recepção da mensagem de retorno";
    const struct {
        const char* caso;
        Acao acao;
        const char* pedido; // the request whose connection ends
        int codigo;         // 0: the provider's validation, which returns none
        QString inicio;     // how the message begins
    } casos[] = {
        {"logon do envio, fechada", Acao::Fecha, "qnt-usuario-valida", 18, fechada + conselho},
        {"logon do envio, reiniciada", Acao::Reinicia, "qnt-usuario-valida", 21, reiniciada + conselho},
        {"pedaço do envio, fechada", Acao::Fecha, "qnt-envio-transm", 18, fechada + "\n\nO envio do arquivo"},
        {"pedaço do envio, reiniciada", Acao::Reinicia, "qnt-envio-transm", 21,
         reiniciada + "\n\nO envio do arquivo"},
        // Last: a validation that fails leaves the provider not validated.
        {"validação, fechada", Acao::Fecha, "smh-prestador-valida", 0, fechada + conselho},
        {"validação, reiniciada", Acao::Reinicia, "smh-prestador-valida", 0, reiniciada + conselho},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().limpa();
        // The request is not carried out: every call meets the same end.
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            if (p.Nome() != c.pedido)
                return servidor->Catalogar(p);
            qnt500::teste::Resposta r;
            r.acao = c.acao;
            return r;
        });
        if (c.codigo == 0) {
            ValidaPrestadorNubrixel();
            EXPECT_FALSE(bUsuarioNubrixelValido);
        } else {
            QDir().mkpath(DirOrig);
            QFile f(DirOrig + "SMHD1.035");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'd'));
            f.close();
            EXPECT_EQ(ExecutaNubrixelDLL("e", "SMHD1.035"), c.codigo);
        }
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].startsWith(c.inicio))
            << dialogos().mensagens()[0].toStdString();
        servidor->DefineTratador({});
    }
}

// The frame is the one of a failure the library tells; only the server out of reach gets the
// advice. The codes the program knows are told in its own accented words, one text whichever call met
// them (a transfer's "018 ..." or an exchange's "... - 0018"); the others keep the library's text.
TEST(TextoFalhaServidor, AconselhaSoQuandoOServidorNaoFoiAlcancado) {
    struct Caso {
        int codigo;
        bool conselho;
        const char* texto; // after the frame
    };
    const Caso casos[] = {
        {2, true, "texto da biblioteca"},
        {12, false, "012 Tamanho de mensagem inválido"},
        {16, true, "016 Não foi possível obter o endereço IP do gerenciador da rede"},
        {17, false, "017 Ocorreu erro na criação do Socket TCP/IP"},
        {18, true, "018 Não foi possível estabelecer conexão"},
        {19, false, "019 Ocorreu um erro de transmissão no envio da mensagem"},
        {20, true, "020 Ocorreu um erro na seleção da mensagem de retorno"},
        {21, true, "021 Ocorreu um erro na recepção da mensagem de retorno"},
        {22, false, "022 Houve perda de sincronismo na recepção da mensagem"},
        {24, true, "024 Ocorreu erro na conexão com a proxy"},
        {100, true, "100 Ocorreu time-out na transação"},
        {101, true, "101 Sistema temporariamente indisponível, tente mais tarde"},
        {500, true, "texto da biblioteca"},
        {510, false, "texto da biblioteca"},
        {533, false,
         "533 O arquivo a ser enviado está em uso ou mudou enquanto era preparado para o envio. "
         "Transmita de novo"},
        {532, false, "texto da biblioteca"},
        {569, false, "texto da biblioteca"},
        {602, false, "texto da biblioteca"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString t = TextoFalhaServidor(c.codigo, "  texto da biblioteca   ");
        EXPECT_EQ(FalhaAoAlcancarServidor(c.codigo), c.conselho);
        EXPECT_TRUE(t.startsWith(QStringLiteral("Ocorreu o erro Nubrixel: ") + QString::fromUtf8(c.texto)))
            << t.toStdString();
        EXPECT_EQ(t.contains("\n\nVerifique a conexão com a Internet"), c.conselho) << t.toStdString();
        EXPECT_EQ(t.endsWith("tente novamente mais tarde."), c.conselho);
        // The same from an exchange's form of the text.
        if (std::string_view(c.texto).substr(0, 3) ==
            QString::number(c.codigo).rightJustified(3, '0').toStdString()) {
            EXPECT_EQ(TextoFalhaServidor(c.codigo, "Qualquer texto - 00" + QString::number(c.codigo)), t);
        }
    }
}

// The one table of codes, crossed: each code's retry, connection, advice and resume refusal as the
// transfers and the send read them, and every code outside it taken as the library's plain refusal.
TEST(TabelaCodigos, CadaCodigoComoCadaLeitorOLe) {
    struct Caso {
        int codigo;
        bool retentavel, semConexao, conselho, recusaRetomada;
    };
    const Caso casos[] = {
        {2, true, false, true, false},     {12, false, false, false, false},
        {15, false, false, false, false},  {16, true, true, true, false},
        {17, false, false, false, false},  {18, true, true, true, false},
        {19, true, false, false, false},   {20, true, false, true, false},
        {21, true, false, true, false},    {22, true, false, false, false},
        {24, true, true, true, false},     {34, false, false, false, false},
        {100, true, false, true, false},   {101, true, false, true, false},
        {500, true, false, true, false},   {506, false, false, false, true},
        {513, false, false, false, true},  {515, false, false, false, true},
        {533, false, false, false, false}, {557, false, false, false, true},
        {562, true, false, false, false},  {652, false, false, false, true},
        {657, true, false, false, false},  {510, false, false, false, false},
        {569, false, false, false, false}, {577, false, false, false, false},
        {1, false, false, false, false},
    };
    QList<int> vistos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (DadosCodigoServidor(c.codigo))
            vistos << c.codigo;
        EXPECT_EQ(CodigoRetentavel(c.codigo), c.retentavel);
        EXPECT_EQ(FalhaDeConexao(c.codigo), c.semConexao);
        EXPECT_EQ(FalhaAoAlcancarServidor(c.codigo), c.conselho);
        EXPECT_EQ(ConselhoConexao(c.codigo).isEmpty(), !c.conselho);
        EXPECT_EQ(RecusaDaRetomada(c.codigo), c.recusaRetomada);
        // A connection never made is retried and told with the advice; a refusal of the resume is never
        // retried. A resumed send ends refused exactly on the table's refusals.
        if (c.semConexao) {
            EXPECT_TRUE(c.retentavel && c.conselho);
        }
        if (c.codigo != 1) {
            const FimEnvio f = ClassificaFalhaEnvio(c.codigo, true, true);
            EXPECT_TRUE(f.semConfirmacao);
            EXPECT_EQ(f.retomadaRecusada, c.recusaRetomada);
        }
    }
    // Every code of the table is in the rows above.
    std::sort(vistos.begin(), vistos.end());
    QList<int> tabela = CodigosServidorConhecidos();
    std::sort(tabela.begin(), tabela.end());
    EXPECT_EQ(vistos, tabela);
}

} // namespace
