/*
 * Tests how an error code becomes text. The main lookup finds the code in a sorted 128-entry table
 * and writes its entry over a caller's buffer without a terminator. TextoErroTransporte does the
 * same from a 15-code table with its own wording. Unknown codes write only the number, and
 * four-digit codes use the entry of their first three digits.
 */
#include "qnt500/Mensagens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace qnt500;

namespace {

std::string Buffer(int codigo) {
    // The buffer is blank-filled and returned whole, so a test also sees that nothing past the
    // text is written.
    char b[TamMensagem];
    std::memset(b, ' ', sizeof b);
    TextoErroNubrixel(codigo, b);
    return std::string(b, sizeof b);
}

std::string Preenche(const std::string& s, std::size_t n) {
    return s + std::string(n - s.size(), ' ');
}

} // namespace

// The server's table and the transport's failures that a transfer returns (12, 16, 17, 19-22).
TEST(QntMensagens, TabelaTem128EntradasEmOrdemComLargura69) {
    std::size_t n = 0;
    const EntradaMensagem* t = TabelaMensagens(n);
    ASSERT_EQ(n, 128u);
    // Codes must be strictly ascending, which also rules out duplicates.
    for (std::size_t i = 1; i < n; ++i)
        EXPECT_LT(t[i - 1].codigo, t[i].codigo) << i;
    for (std::size_t i = 0; i < n; ++i) {
        std::string e = TextoCodigo(t[i].codigo);
        EXPECT_EQ(e.size(), TamEntradaTabela) << t[i].codigo;
        // Each formatted entry is TamEntradaTabela wide. Each text leaves room for four characters
        // before it: the three-digit code and a blank.
        EXPECT_LE(std::strlen(t[i].texto) + 4, TamEntradaTabela) << t[i].codigo;
    }
}

struct CasoTexto {
    int codigo;
    std::string inicio; // what the buffer begins with, before its blanks
};
// A case in a test's listed name: its code (never the struct's bytes, which change at every run).
void PrintTo(const CasoTexto& c, std::ostream* os) {
    *os << "codigo " << c.codigo;
}

class QntTextoDeCodigo : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(QntTextoDeCodigo, EscreveSobreOsBrancosSemTerminador) {
    const auto& c = GetParam();
    EXPECT_EQ(Buffer(c.codigo), Preenche(c.inicio, TamMensagem));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QntTextoDeCodigo,
    ::testing::Values(CasoTexto{566, "566 Parametros nao registrados"}, CasoTexto{888, "888"},
                      CasoTexto{9, "9"}, CasoTexto{2, "002 Servico nao disponivel"},
                      // Every failure of the transport that a transfer returns has its words.
                      CasoTexto{12, "012 Tamanho de mensagem invalido"},
                      CasoTexto{16, "016 Nao foi possivel obter o endereco IP do gerenciador da rede"},
                      CasoTexto{17, "017 Ocorreu erro na criacao do Socket TCP/IP"},
                      CasoTexto{19, "019 Ocorreu um erro de transmissao no envio da mensagem"},
                      CasoTexto{20, "020 Ocorreu um erro na selecao da mensagem de retorno"},
                      CasoTexto{21, "021 Ocorreu um erro na recepcao da mensagem de retorno"},
                      CasoTexto{22, "022 Houve perda de sincronismo na recepcao da mensagem"},
                      // A four-digit code takes the entry of its first three digits.
                      CasoTexto{1002, "100 Ocorreu time-out na transacao"},
                      CasoTexto{5811, "581 Ocorreu erro na compressao/descompressao do arquivo"},
                      CasoTexto{680, "680 Sistema Nubrixel solicitou o encerramento deste programa"},
                      CasoTexto{611, "611 Nao foi poss\xEDvel abrir o arquivo de senhas"},
                      CasoTexto{-5, "-5"},
                      CasoTexto{590, "590 Configuracao da biblioteca ausente ou invalida"}));

TEST(QntMensagens, EntradaOcupa69CaracteresEDepoisBrancos) {
    std::string b = Buffer(566);
    // The text for 566 is 30 characters, padded to the 69-character entry. The search from 30
    // finds only blanks to the end.
    EXPECT_EQ(b.substr(0, 69), Preenche("566 Parametros nao registrados", 69));
    EXPECT_EQ(b.find_first_not_of(' ', 30), std::string::npos);
}

TEST(QntMensagens, TextoNaoPassaDoTamanhoDoBuffer) {
    char b[12];
    std::memset(b, '#', sizeof b);
    // The third argument caps the write at 10 bytes, so bytes 10 and 11 keep their '#'.
    TextoErroNubrixel(566, b, 10);
    EXPECT_EQ(std::string(b, 10), "566 Parame");
    EXPECT_EQ(std::string(b + 10, 2), "##");
}

struct CasoTransporte {
    int codigo;
    std::string texto;
};
void PrintTo(const CasoTransporte& c, std::ostream* os) {
    *os << "codigo " << c.codigo;
}

class QntTextoTransporte : public ::testing::TestWithParam<CasoTransporte> {};

TEST_P(QntTextoTransporte, PreencheAArea) {
    const auto& c = GetParam();
    char area[TamMensagem];
    // Filling with 'x' shows that the whole area is overwritten: text, then blanks.
    std::memset(area, 'x', sizeof area);
    TextoErroTransporte(c.codigo, area);
    EXPECT_EQ(std::string(area, sizeof area), Preenche(c.texto, TamMensagem));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QntTextoTransporte,
    ::testing::Values(CasoTransporte{24, "Ocorreu um erro de conexao com a PROXY - 0024"},
                      CasoTransporte{18, "Ocorreu um erro de conexao - 0018"},
                      CasoTransporte{101, "Este servico nao esta disponivel - 0101"},
                      CasoTransporte{11, "Tipo de conexao invalido - 0011"},
                      CasoTransporte{25, "Ocorreu o erro 0025"}, CasoTransporte{680, "Ocorreu o erro 0680"}));

TEST(QntMensagens, TabelaDoTransporteTem15Codigos) {
    std::size_t n = 0;
    const EntradaMensagem* t = TabelaTransporte(n);
    // Fifteen codes, the lowest 11 and the highest 101.
    ASSERT_EQ(n, 15u);
    EXPECT_EQ(t[0].codigo, 11);
    EXPECT_EQ(t[n - 1].codigo, 101);
}
