// A libFuzzer target for one kind of billing file (ZUB_FUZZ_TIPO, "025" … "085"): each input is
// the whole file, critiqued in validate-only mode. Built only with -DZUB_FUZZ=ON and clang.
#include "fuzz/BancadaCritica.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
zub::bancada_critica::Bancada* bancada = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    bancada = new zub::bancada_critica::Bancada;
    QString erro;
    if (!bancada->instala(erro)) {
        std::fprintf(stderr, "instalação falhou: %s\n", qPrintable(erro));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    bancada->critica(QStringLiteral(ZUB_FUZZ_TIPO),
                     QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    return 0;
}
