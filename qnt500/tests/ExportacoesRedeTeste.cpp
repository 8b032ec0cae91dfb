// The network exports of the shared library, as the program sees them, against the fake server.
#include "AjudaTeste.h"
#include "ServidorFalso.h"
#include "qnt500.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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

} // namespace
