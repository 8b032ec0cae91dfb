#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/PragmaTemporario.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

class PragmasTemporarios : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
    }
    QString valor(const char* pragma) {
        return bdPrestador.escalar(QStringLiteral("PRAGMA \"%1\".%2").arg(bdPrestador.esquema(), pragma))
            .toString();
    }
};

// The setting holds while the object lives, on the provider's database only, and returns to
// what it was afterwards; the error window's last statement stays the work's own.
TEST_F(PragmasTemporarios, ValeEnquantoViveEVoltaAoQueEra) {
    const QString cacheAntes = valor("cache_size");
    const QString apagaAntes = valor("secure_delete");
    ASSERT_NE(apagaAntes, "2");
    ultimoSQL = "SELECT 1 FROM Prestador";
    {
        const PragmaTemporario apagamento(bdPrestador, "secure_delete", "FAST");
        const PragmaTemporario cache(bdPrestador, "cache_size", "-4096");
        EXPECT_EQ(ultimoSQL, "SELECT 1 FROM Prestador");
        EXPECT_EQ(valor("secure_delete"), "2");
        EXPECT_EQ(valor("cache_size"), "-4096");
        ultimoSQL = "SELECT 1 FROM Prestador";
    }
    EXPECT_EQ(ultimoSQL, "SELECT 1 FROM Prestador");
    EXPECT_EQ(valor("secure_delete"), apagaAntes);
    EXPECT_EQ(valor("cache_size"), cacheAntes);
}

// A database that is not open refuses the setting: nothing raises, nothing is changed.
TEST_F(PragmasTemporarios, BancoFechadoNaoMudaNada) {
    bdPrestador.fecha();
    ultimoSQL = "SELECT 2";
    EXPECT_NO_THROW({ const PragmaTemporario p(bdPrestador, "secure_delete", "FAST"); });
    EXPECT_EQ(ultimoSQL, "SELECT 2");
}

} // namespace
