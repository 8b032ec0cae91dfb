// Test entry of the logic test programs: a QCoreApplication, no windowing at all.
#include "testsupport/LoteTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // ctest gives each shard a temporary folder of its own (TMPDIR, in the build's folder).
    QDir().mkpath(QDir::tempPath());
    ::testing::InitGoogleTest(&argc, argv);
    zub::teste::ComecaRodada();
    return zub::teste::FimDaRodada(RUN_ALL_TESTS());
}
