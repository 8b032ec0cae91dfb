// The reference-file comparison: equal bytes pass; a missing reference fails and is not
// made; a difference names its byte and line; the update step is explicit and never passes.
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Referencia.h"

#include <QDir>
#include <QFile>

using namespace zub::teste;

namespace {

// Keeps its references in a "referencia" folder under the test's folder, and clears the update
// variable after every test so that a test which sets it cannot turn later tests into rewrites.
class Referencia : public AmbienteTeste {
protected:
    void TearDown() override {
        qunsetenv(VariavelAtualizaReferencias);
        AmbienteTeste::TearDown();
    }
    // mkpath also succeeds when the folder already exists, so this can be called again before each
    // comparison or before writing a reference.
    QString pastaRef() {
        QDir().mkpath(caminho("referencia"));
        return caminho("referencia");
    }
};

TEST_F(Referencia, ArquivoDaPastaDoTesteConfereByteAByte) {
    // The Windows-1252 "é" and the CR LF ends are bytes like any other.
    EXPECT_TRUE(ComparaReferencia(QByteArray("linha um\r\nlinha dois\r\n\xe9 fim\r\n"), "amostra.txt"));
    // The same text with LF ends fails, so line ends are never normalized.
    EXPECT_FALSE(ComparaReferencia(QByteArray("linha um\nlinha dois\n\xe9 fim\n"), "amostra.txt"));
}

TEST_F(Referencia, DiferencaMostraOByteALinhaEAsDuasLinhas) {
    pastaRef();
    gravaArquivo("referencia/r.txt", "abc\r\ndef\r\nghi\r\n");
    struct Caso {
        QByteArray gerado;
        const char* trecho;
    };
    const Caso casos[] = {
        {"abc\r\ndXf\r\nghi\r\n", "difere no byte 6 (linha 2)"},
        {"abc\r\ndXf\r\nghi\r\n", "gerado:     dXf"},
        {"abc\r\ndXf\r\nghi\r\n", "referência: def"},
        {"abc\r\ndef\r\n", "difere no byte 10 (linha 3); gerado 10 bytes, referência 15 bytes"},
        {"abc\r\ndef\r\nghi\r\nmais", "difere no byte 15 (linha 4)"},
        {"abc\ndef\r\nghi\r\n", "linha 1"},
        {"abc\ndef\r\nghi\r\n", "gerado:     abc"},
        {"\x01"
         "bc\r\ndef\r\nghi\r\n",
         "gerado:     \\x01bc"},
        {"abc\r\nd\tf\r\nghi\r\n", "gerado:     d\\tf"},
        {"abc\r\nd\xe9"
         "f\r\nghi\r\n",
         "gerado:     d\\xe9f"},
    };
    // Every case compares against the same r.txt, and each is checked only for its one fragment of
    // the message.
    for (const Caso& c : casos) {
        const auto r = ComparaReferenciaEm(pastaRef(), c.gerado, "r.txt");
        EXPECT_FALSE(r);
        EXPECT_NE(std::string(r.message()).find(c.trecho), std::string::npos) << r.message();
    }
    // The reference itself is untouched by the failed comparisons.
    EXPECT_TRUE(ComparaReferenciaEm(pastaRef(), "abc\r\ndef\r\nghi\r\n", "r.txt"));
}

TEST_F(Referencia, FaltaDeReferenciaFalhaENaoACria) {
    const auto r = ComparaReferenciaEm(pastaRef(), "novo", "nova.txt");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("falta a referência"), std::string::npos) << r.message();
    EXPECT_FALSE(QFile::exists(caminho("referencia/nova.txt")));
}

// Only the value "1" opts in. With it, a differing reference is overwritten and a missing one is
// created, yet the comparison still fails.
TEST_F(Referencia, AtualizacaoSoComAVariavelEFalhaMesmoAssim) {
    pastaRef();
    gravaArquivo("referencia/r.txt", "velho");
    qputenv(VariavelAtualizaReferencias, "sim"); // only "1" opts in
    EXPECT_FALSE(ComparaReferenciaEm(pastaRef(), "novo", "r.txt"));
    EXPECT_EQ(leArquivo("referencia/r.txt"), "velho");

    qputenv(VariavelAtualizaReferencias, "1");
    const auto r = ComparaReferenciaEm(pastaRef(), "novo", "r.txt");
    EXPECT_FALSE(r) << "a run that rewrote references never passes";
    EXPECT_NE(std::string(r.message()).find("regravada"), std::string::npos) << r.message();
    EXPECT_EQ(leArquivo("referencia/r.txt"), "novo");
    EXPECT_FALSE(ComparaReferenciaEm(pastaRef(), "criada", "outra.txt"));
    EXPECT_EQ(leArquivo("referencia/outra.txt"), "criada");

    // Once the variable is gone, the rewritten content passes.
    qunsetenv(VariavelAtualizaReferencias);
    EXPECT_TRUE(ComparaReferenciaEm(pastaRef(), "novo", "r.txt"));
}

// Names that leave the folder are refused even with updating on, and the file outside keeps its
// bytes.
TEST_F(Referencia, NomeQueSaiDaPastaERecusado) {
    gravaArquivo("fora.txt", "x");
    qputenv(VariavelAtualizaReferencias, "1");
    for (const char* nome : {"../fora.txt", "/etc/hostname", "sub/../../fora.txt"}) {
        const auto r = ComparaReferenciaEm(pastaRef(), "x", nome);
        EXPECT_FALSE(r) << nome;
        EXPECT_NE(std::string(r.message()).find("fora da pasta"), std::string::npos) << r.message();
    }
    EXPECT_EQ(leArquivo("fora.txt"), "x");
}

// Returns -1 when the inputs are equal, otherwise the first differing index. When one input is a
// prefix of the other, that index is the shorter length ("ab" against "abc" gives 2).
TEST(PrimeiraDiferenca, Casos) {
    EXPECT_EQ(PrimeiraDiferenca("", ""), -1);
    EXPECT_EQ(PrimeiraDiferenca("abc", "abc"), -1);
    EXPECT_EQ(PrimeiraDiferenca("abc", "abd"), 2);
    EXPECT_EQ(PrimeiraDiferenca("ab", "abc"), 2);
    EXPECT_EQ(PrimeiraDiferenca("abc", ""), 0);
}

} // namespace
