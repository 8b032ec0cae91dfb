#include "comum/LeituraConfiguracao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
