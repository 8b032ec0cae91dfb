// A second process for the tests of the single-instance lock: registers the library with the
// log path of its argument and prints what it got. With "--espera" it keeps the lock until its
// standard input closes.
#include "qnt500/include/qnt500.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
void Caixa(void*, const char* texto, const char* titulo) {
    std::printf("CAIXA|%s|%s\n", titulo, texto);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <caminho do log> [--espera]\n", argv[0]);
        return 2;
    }
    Qnt500DefineCaixaMensagem(Caixa, nullptr);
    char mensagem[QNT500_TAM_MENSAGEM];
    int r = RegistraParametros(0, argv[1], "123456789012", "12345678901200", nullptr, nullptr, nullptr,
                               nullptr, mensagem);
    std::printf("RESULTADO|%d|%.*s\n", r, QNT500_TAM_MENSAGEM, mensagem);
    std::fflush(stdout);
    if (argc > 2 && std::strcmp(argv[2], "--espera") == 0) {
        int c;
        while ((c = std::getchar()) != EOF) {
        }
    }
    return 0;
}
