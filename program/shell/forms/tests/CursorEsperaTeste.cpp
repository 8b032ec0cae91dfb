// The one owner of the wait cursor: nested holds, the program's switch, and Qt's override stack
// never more than one entry deep.
#include "plataforma/ui/CursorEspera.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <optional>

using namespace zub;

namespace {

// Entries of Qt's override stack, taken off and counted (the stack is left empty).
int ProfundidadeEDesfaz() {
    int n = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++n;
    }
    return n;
}

bool Espera() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace

TEST(CursorEspera, EsperasAninhadasEAChaveDoProgramaUmaEntradaSo) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        std::optional<CursorEspera> janela(std::in_place);
        EXPECT_TRUE(Espera());
        AmpulhetaPrograma(true);
        AmpulhetaPrograma(true);
        {
            const CursorEspera interna;
            EXPECT_EQ(CursorEspera::contagem(), 3);
        }
        // The program's switch goes off: the window's own wait goes on.
        AmpulhetaPrograma(false);
        EXPECT_TRUE(Espera());
        EXPECT_EQ(CursorEspera::contagem(), 1);
        AmpulhetaPrograma(true);
        janela.reset();
        EXPECT_TRUE(Espera()) << "a chave do programa ainda está ligada";
        AmpulhetaPrograma(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Off when already off changes nothing.
        AmpulhetaPrograma(false);
        EXPECT_EQ(CursorEspera::contagem(), 0);
    }
    // However the holds were taken, Qt's stack held one entry at most.
    AmpulhetaPrograma(true);
    const CursorEspera a, b;
    EXPECT_TRUE(Espera());
    AmpulhetaPrograma(false);
    EXPECT_EQ(CursorEspera::contagem(), 2);
}

TEST(CursorEspera, PilhaDoQtNuncaPassaDeUmaEntrada) {
    {
        const CursorEspera a, b, c;
        AmpulhetaPrograma(true);
        EXPECT_EQ(ProfundidadeEDesfaz(), 1);
        // Put back what was taken off, as the owner believes it is still there.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AmpulhetaPrograma(false);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CursorEspera::contagem(), 0);
}
