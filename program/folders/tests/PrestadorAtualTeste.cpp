// The questions the main window asks about the current provider: stored notes or bills that
// hold it, and its electronic appeal flag.
#include "plataforma/Erro.h"
#include "program/core/bd/Bancos.h"
#include "program/folders/PrestadorAtual.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

class PrestadorAtual : public AmbientePrograma {
protected:
    // Clears the dialogs last, so anything shown while creating the provider or opening the
    // database is not counted by the tests.
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }
};

// Only rows with Tmp = 0 hold the provider: one such row in any of the three tables makes
// HaNotasGuardadas true, while Tmp = 1 rows do not.
TEST_F(PrestadorAtual, NotasGuardadasEmQualquerDasTresTabelasPrendemOPrestador) {
    struct Caso {
        const char* insercao;
        bool esperado;
    };
    const Caso casos[] = {
        {nullptr, false},
        {"INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 25, 2026, 1, 1, 1)", true},
        {"INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (1, 25, 2026, 1, 1, 1)", false},
        {"INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero) VALUES (0, 2026, 1, 1)", true},
        {"INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero) VALUES (1, 2026, 1, 1)", false},
        {"INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero) VALUES (0, 2026, 1, 1)", true},
        {"INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero) VALUES (1, 2026, 1, 1)", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.insercao ? c.insercao : "vazio");
        // All three tables are emptied before each case, so a row left from an earlier case cannot
        // change the result.
        for (const char* t : {"NotaDes", "ContaHospitalar", "ContaAmbulatorial"})
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        if (c.insercao)
            bdPrestador.executa(QString::fromLatin1(c.insercao));
        EXPECT_EQ(HaNotasGuardadas(), c.esperado);
    }
}

// A failed count throws Erro instead of reading as false. Renaming the table back restores the
// plain false answer.
TEST_F(PrestadorAtual, FalhaDoBancoNaContagemEhErro) {
    bdPrestador.executa("ALTER TABLE ContaHospitalar RENAME TO ContaFora");
    EXPECT_THROW(HaNotasGuardadas(), Erro);
    bdPrestador.executa("ALTER TABLE ContaFora RENAME TO ContaHospitalar");
    EXPECT_FALSE(HaNotasGuardadas());
}

// A NULL flag and a missing Prestador row both read as "0"; a stored value is returned as it is.
TEST_F(PrestadorAtual, RecursoEletronicoComoGuardadoOuZero) {
    struct Caso {
        const char* comando;
        QString esperado;
    };
    const Caso casos[] = {
        {"UPDATE Prestador SET fazRecursoEletronico = NULL", "0"},
        {"UPDATE Prestador SET fazRecursoEletronico = '1'", "1"},
        {"UPDATE Prestador SET fazRecursoEletronico = '0'", "0"},
        {"DELETE FROM Prestador", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        bdPrestador.executa(QString::fromLatin1(c.comando));
        EXPECT_EQ(LeFazRecursoEletronico(), c.esperado);
    }
}

TEST_F(PrestadorAtual, RecursoEletronicoSemBancoAbertoEhZeroESemTabelaEhErro) {
    // The flag is set to '1' first, so the later "0" can only come from the closed database, not
    // from the stored value.
    bdPrestador.executa("UPDATE Prestador SET fazRecursoEletronico = '1'");
    bdPrestador.executa("ALTER TABLE Prestador RENAME TO PrestadorFora");
    EXPECT_THROW(LeFazRecursoEletronico(), Erro);
    // With the databases reset, the call reads "0" instead of throwing.
    ReiniciaBancos();
    EXPECT_EQ(LeFazRecursoEletronico(), "0");
}

} // namespace
