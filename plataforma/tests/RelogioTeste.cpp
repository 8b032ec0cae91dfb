#include "comum/Relogio.h"
#include "plataforma/Relogio.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zub;

namespace {

class RelogioUnico : public ::testing::Test {
protected:
    void TearDown() override {
        defineRelogio(nullptr);
        comum::DefineRelogio({});
    }
};

// Pinning the program's clock pins the process's clock that qnt500 reads.
TEST_F(RelogioUnico, FixarORelogioDoProgramaFixaODoProcesso) {
    const QDateTime momento(QDate(2026, 12, 12), QTime(10, 30, 15));
    auto fixo = std::make_shared<RelogioFixo>(momento);
    defineRelogio(fixo);
    EXPECT_EQ(comum::AgoraMs(), momento.toMSecsSinceEpoch());
    EXPECT_EQ(comum::Agora(), static_cast<std::time_t>(momento.toSecsSinceEpoch()));

    fixo->define(momento.addDays(40));
    EXPECT_EQ(comum::Agora(), static_cast<std::time_t>(momento.addDays(40).toSecsSinceEpoch()));
    EXPECT_EQ(relogio().agora(), momento.addDays(40));

    defineRelogio(nullptr);
    const qint64 sistema = QDateTime::currentMSecsSinceEpoch();
    EXPECT_NEAR(static_cast<double>(comum::AgoraMs()), static_cast<double>(sistema), 2000.0)
        << "o relógio do processo volta ao do sistema";
}

// A clock built on the system one, installed as the program's clock, does not call itself.
TEST_F(RelogioUnico, RelogioDerivadoDoSistema) {
    struct Adiantado : Relogio {
        QDateTime agora() const override { return Relogio::agora().addSecs(3600); }
    };
    defineRelogio(std::make_shared<Adiantado>());
    const QDateTime sistema = QDateTime::currentDateTime();
    const qint64 diferenca = sistema.secsTo(relogio().agora());
    EXPECT_GE(diferenca, 3599);
    EXPECT_LE(diferenca, 3601);
    EXPECT_NEAR(static_cast<double>(comum::Agora() - sistema.toSecsSinceEpoch()), 3600.0, 2.0);
}

} // namespace
