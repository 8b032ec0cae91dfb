// Test entry of the form test programs: a QApplication on the offscreen platform, so forms can
// be built and driven without a display.
#include "testsupport/DialogosRoteiro.h"
#include "testsupport/LoteTeste.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // ctest gives each shard a temporary folder of its own (TMPDIR, in the build's folder).
    QDir().mkpath(QDir::tempPath());
    zub::teste::DialogosRoteiro::DefineSaidaPdf([](QPrinter& impressora, const QString& pdf) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
    });
    ::testing::InitGoogleTest(&argc, argv);
    zub::teste::ComecaRodada();
    return zub::teste::FimDaRodada(RUN_ALL_TESTS());
}
