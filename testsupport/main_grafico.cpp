// Test entry of the report tests: a QGuiApplication on the offscreen platform (fonts and
// painting, no widgets).
#include "testsupport/LoteTeste.h"

#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // ctest gives each shard a temporary folder of its own (TMPDIR, in the build's folder).
    QDir().mkpath(QDir::tempPath());
    ::testing::InitGoogleTest(&argc, argv);
    zub::teste::ComecaRodada();
    return zub::teste::FimDaRodada(RUN_ALL_TESTS());
}
