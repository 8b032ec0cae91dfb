// Billing periods and typed dates of Funcoes; today is 12/12/2026 (the fixture's clock).
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "testsupport/AmbienteTeste.h"

using namespace zub;

namespace {
// Fixture on the shared test environment, whose dialog recorder and clock the tests drive.
class Datas : public teste::AmbienteTeste {
protected:
    // The one message ValidaMesAno showed, or empty when it showed none.
    QString validaMesAno(const QString& texto, bool naoPosterior, bool& resultado) {
        // The recorder is cleared first so only the messages of this call are counted.
        dialogos().limpa();
        resultado = ValidaMesAno(texto, naoPosterior);
        const auto& e = dialogos().exibidas();
        if (e.isEmpty())
            return {};
        // A refusal must be exactly one exclamation box with OK and no title.
        EXPECT_EQ(e.size(), 1) << texto.toStdString();
        EXPECT_EQ(e[0].icone, Icone::Exclamacao);
        EXPECT_EQ(e[0].botoes, Botoes::OK);
        EXPECT_TRUE(e[0].titulo.isEmpty());
        return e[0].texto;
    }
};
} // namespace

// Cases follow the order of the checks: blank mask, incomplete digits, month range, year, the
// whole date, then the period against today.
TEST_F(Datas, ValidaMesAnoMostraUmaMensagemPorRecusaNaOrdem) {
    struct Caso {
        const char* texto;
        bool naoPosterior;
        const char* mensagem; // "" when accepted
    };
    const Caso casos[] = {
        {"__/____", true, "Informe o Mes/Ano."},
        {"1_/2026", true, "Informe o Mes/Ano no formato MM/AAAA."},
        {"__/2026", true, "Informe o Mes/Ano no formato MM/AAAA."},
        {"12/20__", true, "Informe o Mes/Ano no formato MM/AAAA."},
        {"00/2026", true, "Mês inválido."},
        {"13/2026", true, "Mês inválido."},
        {"00/1899", true, "Mês inválido."}, // the month is tested before the year
        {"01/1899", true, "Ano deve ser acima de 1900."},
        {"01/1900", true, ""},
        {"1-/2026", true, "Mes/Ano inválido."}, // the month reads as 1, but 13/1-/2026 is no date
        {"12/2026", true, ""},                  // the current month passes
        {"01/2027", true, "Mes e Ano (01/2027) não pode ser superior ao Mes e Ano atual (12/2026)."},
        {"01/2027", false, ""},
        {"12/9999", false, ""},
    };
    // A case passes when the answer is true exactly when no message appeared.
    for (const auto& c : casos) {
        bool ok = false;
        const QString msg = validaMesAno(QString::fromUtf8(c.texto), c.naoPosterior, ok);
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem)) << c.texto;
        EXPECT_EQ(ok, msg.isEmpty()) << c.texto;
    }
}

TEST_F(Datas, ValidaMesAnoSegueORelogio) {
    // With the clock moved into the next year, the period that was refused in the first test
    // passes and the one after it is refused.
    relogio().define(QDateTime(QDate(2027, 1, 5), QTime(8, 0)));
    bool ok = false;
    EXPECT_EQ(validaMesAno("01/2027", true, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(validaMesAno("02/2027", true, ok),
              "Mes e Ano (02/2027) não pode ser superior ao Mes e Ano atual (01/2027).");
}

// Under point settings the short date reads month first, yet a valid period still passes, so the
// period check does not depend on the short-date order.
TEST_F(Datas, ValidaMesAnoNaoDependeDaOrdemDaDataCurta) {
    defineRegional(RegionalPonto()); // "MM/dd/yyyy": 13/02/2026 would not read there
    bool ok = false;
    EXPECT_EQ(validaMesAno("02/2026", true, ok), "");
    EXPECT_TRUE(ok);
}

// Dates with a bad day, month or leap day, and texts with fewer than three parts, are refused
// quietly; the last check confirms no window opened.
TEST_F(Datas, TestaData) {
    struct Caso {
        const char* texto;
        bool esperado;
    };
    const Caso casos[] = {
        {"29/02/2000", true}, {"29/02/2004", true},  {"29/02/1900", false}, {"29/02/2003", false},
        {"28/02/2003", true}, {"31/04/2026", false}, {"30/04/2026", true},  {"31/12/2026", true},
        {"0/01/2026", false}, {"1/13/2026", false},  {"1/0/2026", false},   {"5/2/26", true},
        {"05/02/2026", true}, {"-5/03/2026", false}, // no negative day either
        {"12/2026", false},                          // no second "/": refused without the error window
        {"2026", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TestaData(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Datas, TestaDataComParteQueNaoENumeroAbreAJanelaDeErro) {
    // An answer of false to the error window gives up, so one window appears and TestaData answers
    // false with code 13.
    dialogos().respondeErro(false);
    EXPECT_FALSE(TestaData("ab/01/2026"));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Erro);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "TestaData");
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "13");

    dialogos().limpa();
    // Answers are queued: the first repeats the step, which fails again, and the second gives up,
    // so two windows are recorded.
    dialogos().respondeErro(true).respondeErro(false); // "Repetir" runs the same step again
    EXPECT_FALSE(TestaData("1/2/2026 10:00"));
    EXPECT_EQ(dialogos().exibidas().size(), 2);

    dialogos().limpa();
    dialogos().respondeErro(false);
    EXPECT_FALSE(TestaData("1//2026")); // an empty month
    EXPECT_EQ(dialogos().exibidas().size(), 1);
}

TEST_F(Datas, CompletaAno) {
    struct Caso {
        const char* ano;
        const char* esperado;
    };
    // Two-digit years up to 30 go to the 2000s and from 31 on to the 1900s; one digit counts the
    // same as with a leading zero.
    const Caso casos[] = {{"30", "2030"}, {"31", "1931"}, {"5", "2005"}, {"05", "2005"},
                          {"99", "1999"}, {"0", "2000"},  {"00", "2000"}};
    for (const auto& c : casos)
        EXPECT_EQ(CompletaAno(QString::fromUtf8(c.ano)), QString::fromUtf8(c.esperado)) << c.ano;
    // A year that is not a number throws Erro 13 out of CompletaAno, which the test must catch.
    try {
        CompletaAno("ab");
        ADD_FAILURE() << "sem erro";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 13);
    }
}
