// The end of a test that talked to the fake document-exchange server: the library's first
// connection is closed for the next test, and whatever the server found wrong fails the test.
#pragma once

#include "qnt500/include/qnt500.h"
#include "qnt500/tests/ServidorFalso.h"

#include <gtest/gtest.h>
#include <memory>

namespace zub::teste {

inline void EncerraServidorFalso(std::unique_ptr<qnt500::teste::ServidorFalso>& servidor) {
    unsigned char dados[QNT500_TAM_DADOS], cab[QNT500_TAM_CABECALHO] = {};
    EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', dados, cab);
    if (servidor) {
        const auto erros = servidor->Erros();
        EXPECT_TRUE(erros.empty()) << (erros.empty() ? std::string() : erros.front());
    }
    servidor.reset();
}

} // namespace zub::teste
