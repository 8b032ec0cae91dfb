/*
 * Tests the replaceable millisecond clock. With no source set, AgoraMs follows the system clock. A
 * source set through DefineRelogioMs replaces it until an empty function is set again. Agora gives
 * whole seconds rounded down. A source that reads the clock itself gets the system time rather
 * than calling itself again.
 */
#include "qnt500/Relogio.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class Relogio : public ::testing::Test {
protected:
    // Clears any source a test set, so the next test starts on the system clock again.
    void TearDown() override { qnt500::DefineRelogioMs({}); }
};

std::int64_t SistemaMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST_F(Relogio, SemFonteSegueOSistema) {
    const std::int64_t antes = SistemaMs();
    const std::int64_t agora = qnt500::AgoraMs();
    // Bracketing the call between two system reads allows for the time that passes during it.
    EXPECT_GE(agora, antes);
    EXPECT_LE(agora, SistemaMs());
}

TEST_F(Relogio, FonteFixaEDepoisORetornoAoSistema) {
    qnt500::DefineRelogioMs([] { return std::int64_t{1718000000123}; });
    EXPECT_EQ(qnt500::AgoraMs(), 1718000000123);
    // The same source read in seconds: 1718000000123 ms drops its 123 ms.
    EXPECT_EQ(qnt500::Agora(), std::time_t{1718000000});
    qnt500::DefineRelogioMs({});
    EXPECT_GT(qnt500::Agora(), std::time_t{1718000000});
}

TEST_F(Relogio, SegundosArredondadosParaBaixo) {
    struct Caso {
        std::int64_t ms;
        std::time_t segundos;
    };
    for (const Caso c :
         {Caso{0, 0}, Caso{999, 0}, Caso{1000, 1}, Caso{-1, -1}, Caso{-1000, -1}, Caso{-1001, -2}}) {
        qnt500::DefineRelogioMs([&] { return c.ms; });
        EXPECT_EQ(qnt500::Agora(), c.segundos) << c.ms;
    }
}

// A source built on the clock itself (an offset clock) reads the system's time.
TEST_F(Relogio, FonteQueLeORelogioNaoChamaASiMesma) {
    qnt500::DefineRelogioMs([] { return qnt500::AgoraMs() + 86'400'000; });
    const std::int64_t antes = SistemaMs();
    const std::int64_t agora = qnt500::AgoraMs();
    EXPECT_GE(agora - 86'400'000, antes);
    EXPECT_LE(agora - 86'400'000, SistemaMs());
}

} // namespace
