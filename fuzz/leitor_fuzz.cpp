// libFuzzer targets of the line reader and the text imports (ZUB_FUZZ_ALVO, the folder of the
// target's seeds): "leitor-texto", each input choosing a table's text (realistic lines, some made
// hard: a word of Asia, a ligature, a letter of another language, a sign glued to a word) written
// in one encoding or each line in its own, judged by the truth: read as written, or asked with
// the text as written shown, or refused, never read changed without a question; "leitor-bytes",
// each input a file, whose lines must be its bytes as they stand or refused, and which with a
// control character planted in it must be refused; "importa-cid", "importa-unidades",
// "importa-tabelas" (the expense codes), "importa-brasindice" (the medicines' text), each input
// the file, imported into a provider's database as it is and with a control character planted in
// it, which must not be imported; "unidades-texto", each input choosing a text as "leitor-texto"
// does, written as a units file, the question answered with the truth, whose units must be stored
// as written or the file not imported (ConfereAlvo). A fault aborts. ZUB_FUZZ_DICIONARIO names
// another spelling dictionary (its files without ".aff" and ".dic"; a path where there is none
// runs the targets as on a computer without it). Built only with -DZUB_FUZZ=ON and clang.
#include "fuzz/BancadaLeitor.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Alvo = QStringLiteral(ZUB_FUZZ_ALVO);

// The provider's folder of the imports, made at the first input.
zub::bancada_leitor::BancadaImportacao& Importacao() {
    static zub::bancada_leitor::BancadaImportacao* bancada = [] {
        auto* b = new zub::bancada_leitor::BancadaImportacao;
        if (QString erro; !b->instala(erro)) {
            std::fprintf(stderr, "a pasta do prestador não foi feita: %s\n", qPrintable(erro));
            std::abort();
        }
        return b;
    }();
    return *bancada;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    if (const QString dicionario = qEnvironmentVariable("ZUB_FUZZ_DICIONARIO"); !dicionario.isEmpty())
        zub::leitor_linhas::UsaDicionarioPtBr(dicionario);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const QString falha = zub::bancada_leitor::ConfereAlvo(Alvo, bytes, Importacao);
    if (!falha.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(falha));
        std::abort();
    }
    return 0;
}
