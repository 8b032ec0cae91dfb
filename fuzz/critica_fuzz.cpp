// A libFuzzer target for one kind of billing file (ZUB_FUZZ_TIPO, "025" … "085"): each input is
// the whole file, critiqued in validate-only mode, and each of its lines that the kind's quick
// cut takes is cut both ways and compared field by field (a difference aborts). Built only with
// -DZUB_FUZZ=ON and clang.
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
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    bancada->critica(QStringLiteral(ZUB_FUZZ_TIPO), bytes);
    // The usual line's quick cut and the general cut agree on every field of every line.
    const auto cortes = zub::bancada_critica::ComparaCortes(QStringLiteral(ZUB_FUZZ_TIPO), bytes);
    if (!cortes.diferencas.isEmpty()) {
        std::fprintf(stderr, "os dois cortes diferem: %s\n", qPrintable(cortes.diferencas.join(u'\n')));
        std::abort();
    }
    return 0;
}
