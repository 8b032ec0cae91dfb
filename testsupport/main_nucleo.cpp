// Test entry of the logic test programs: a QCoreApplication, no windowing at all.
#include "testsupport/LoteTeste.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zub::teste::TiraLoteDosFilhos();
    return RUN_ALL_TESTS();
}
