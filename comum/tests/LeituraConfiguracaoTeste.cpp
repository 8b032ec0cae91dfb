#include "comum/LeituraConfiguracao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// "numero:texto" per line, "!codigo" after a line that holds a control character.
std::string Linhas(std::string_view texto, std::string_view comentarios = "#") {
    std::string r;
    for (const auto& l : comum::LinhasConfiguracao(texto, comentarios)) {
        r += std::to_string(l.numero) + ':' + l.texto;
        if (l.controle >= 0)
            r += '!' + std::to_string(l.controle);
        r += '|';
    }
    return r;
}

} // namespace

TEST(LinhasConfiguracao, Casos) {
    const struct {
        std::string texto, comentarios, esperado;
    } casos[] = {
        {"a=1\nb=2", "#", "1:a=1|2:b=2|"}, // the last line without LF
        {"\xEF\xBB\xBF"
         "a=1\r\n",
         "#", "1:a=1|"}, // BOM skipped, CR off
        {"\n\xEF\xBB\xBF"
         "a=1\n",
         "#",
         "2:\xEF\xBB\xBF"
         "a=1|"}, // a BOM only at the start
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\n",
         "#",
         "1:\xEF\xBB\xBF"
         "a|"}, // only one
        {"  # c\n\t\r\n;d\n x = 2 \t\r\n", "#", "3:;d|4:x = 2|"},
        {"# c\n;d\nx\n", ";#", "3:x|"},
        {"a=\t1\n", "#", "1:a=\t1|"}, // a tab inside is no control character
        {std::string("a=1\0"
                     "2\n",
                     6),
         "#",
         std::string("1:a=1\0"
                     "2!0|",
                     10)},
        {"a=\x7f\n", "#", "1:a=\x7f!127|"},
        {"a=1\r2\n", "#", "1:a=1\r2!13|"},
        {"# \x01 in a comment\n", "#", ""},
        {"", "#", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Linhas(c.texto, c.comentarios), c.esperado) << '"' << c.texto << '"';
    }
}

// The lines as they stand, for a file whose blanks belong to its values: only one CR before the
// LF goes, and a mark only at the start.
TEST(LinhasSemAparar, Casos) {
    const struct {
        std::string texto;
        std::vector<std::string_view> linhas;
    } casos[] = {
        {" a = 1 \r\n\tb\n", {" a = 1 ", "\tb"}},
        {"a\r\r\n\nb", {"a\r", "", "b"}},
        {"\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a", "\xEF\xBB\xBF"
               "b"}},
        {"", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(comum::LinhasSemAparar(c.texto), c.linhas) << '"' << c.texto << '"';
}

// A folder or a FIFO is refused without waiting, with its kind for the message.
TEST(LeArquivoConfiguracao, PastaEFifoComOSeuTipo) {
    std::string modelo = (std::filesystem::temp_directory_path() / "zub-config-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    const std::string pasta = modelo;
    const std::string fifo = pasta + "/fila.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const comum::ArquivoConfiguracao p = comum::LeArquivoConfiguracao(pasta);
    EXPECT_EQ(p.falha, comum::FalhaConfiguracao::Pasta);
    EXPECT_TRUE(S_ISDIR(p.modo));
    const comum::ArquivoConfiguracao f = comum::LeArquivoConfiguracao(fifo);
    EXPECT_EQ(f.falha, comum::FalhaConfiguracao::NaoComum);
    EXPECT_TRUE(S_ISFIFO(f.modo));
    std::filesystem::remove_all(pasta);
}
