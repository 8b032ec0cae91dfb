// Test entry of the programs that link no Qt at all (the basics and the transmission library).
#include "testsupport/LoteTeste.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zub::teste::ComecaRodada();
    return zub::teste::FimDaRodada(RUN_ALL_TESTS());
}
