#include "plataforma/Relogio.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zub;

namespace {

class RelogioUnico : public ::testing::Test {
protected:
    void TearDown() override { defineRelogio(nullptr); }
};

// A pinned clock answers its moment, moved when the test moves it; nullptr gives the system's
// back. (The transmission library follows it: program/transmission/tests/ServicosTransmissaoTeste.cpp.)
TEST_F(RelogioUnico, FixarORelogioDoProgramaFixaODoProcesso) {
    const QDateTime momento(QDate(2026, 12, 12), QTime(10, 30, 15));
    auto fixo = std::make_shared<RelogioFixo>(momento);
    defineRelogio(fixo);
    EXPECT_EQ(relogio().agora(), momento);

    fixo->define(momento.addDays(40));
    EXPECT_EQ(relogio().agora(), momento.addDays(40));

    defineRelogio(nullptr);
    const qint64 antes = QDateTime::currentMSecsSinceEpoch();
    const qint64 agora = relogio().agora().toMSecsSinceEpoch();
    EXPECT_GE(agora, antes) << "o relógio do programa volta ao do sistema";
    EXPECT_LE(agora, QDateTime::currentMSecsSinceEpoch()) << "o relógio do programa volta ao do sistema";
}

// A clock built on the system one, installed as the program's clock, answers the system's time moved.
TEST_F(RelogioUnico, RelogioDerivadoDoSistema) {
    struct Adiantado : Relogio {
        QDateTime agora() const override { return Relogio::agora().addSecs(3600); }
    };
    defineRelogio(std::make_shared<Adiantado>());
    const qint64 antes = QDateTime::currentMSecsSinceEpoch();
    const qint64 agora = relogio().agora().toMSecsSinceEpoch();
    EXPECT_GE(agora, antes + 3'600'000);
    EXPECT_LE(agora, QDateTime::currentMSecsSinceEpoch() + 3'600'000);
}

} // namespace
