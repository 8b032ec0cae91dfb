// Name and address formatting of Funcoes, with and without the word table.
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesNomes.h"
#include "testsupport/AmbienteTeste.h"

using namespace zub;

namespace {
// Each test starts with the formatting switch on and an empty global word table, and ends with the
// switch off and the table empty again. This keeps the program-wide state of one test from leaking
// into the next.
class Nomes : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        // With bFormataNome false, FormataTexto hands back its input untouched in every mode (see
        // SemAChaveDeFormatacaoNadaMuda), so the switch must be on here.
        bFormataNome = true;
        // FormataTexto reads colPreposicoes, so it starts empty and only
        // FormataTextoUsaATabelaGlobal fills it.
        colPreposicoes.clear();
    }
    void TearDown() override {
        bFormataNome = false;
        colPreposicoes.clear();
        AmbienteTeste::TearDown();
    }
    // FormataNome writes the cleaned text back into its argument, so a local copy is passed. With
    // the default empty table, every word gets a capital first letter and the rest in small
    // letters.
    static QString nome(const char* texto, const TabelaPreposicoes& tabela = {}) {
        QString s = QString::fromUtf8(texto);
        return FormataNome(s, tabela);
    }
};

// Pairs: the word as stored, then its form.
const TabelaPreposicoes Palavras = {
    "Da", "da", "DE", "de", "dos", "dos", QStringLiteral("às"), QStringLiteral("às"), "e", "e"};
} // namespace

// Runs of blanks collapse and the ends are trimmed, and a dot gets a blank after it ("J.SILVA"
// becomes "J. Silva", "S." becomes "S. "). An apostrophe or hyphen does not start a new word, and
// a tab is kept inside the word. With the table, a listed word takes the form paired with it.
TEST_F(Nomes, FormataNomeComESemTabela) {
    struct Caso {
        const char* entrada;
        const char* semTabela;
        const char* comTabela;
    };
    const Caso casos[] = {
        {"JOSE DA SILVA", "Jose Da Silva", "Jose da Silva"},
        {"  maria  de   souza ", "Maria De Souza", "Maria de Souza"},
        {"J.SILVA", "J. Silva", "J. Silva"},
        {"SR. JOAO", "Sr. Joao", "Sr. Joao"},
        {"JOSE S.", "Jose S. ", "Jose S. "},
        {"D'AVILA", "D'avila", "D'avila"},
        {"ANA-MARIA", "Ana-maria", "Ana-maria"},
        {"JOÃO DA CONCEIÇÃO", "João Da Conceição", "João da Conceição"},
        {"ÉRICA E ÂNGELA ÀS", "Érica E Ângela Às", "Érica e Ângela às"},
        {"ana\tmaria", "Ana\tmaria", "Ana\tmaria"}, // tabs are no blanks
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(nome(c.entrada), QString::fromUtf8(c.semTabela)) << c.entrada;
        EXPECT_EQ(nome(c.entrada, Palavras), QString::fromUtf8(c.comTabela)) << c.entrada;
    }
}

// The argument gets the text with blanks cleaned but its letters as typed, while the formatted
// text is only returned. A null string comes back empty and not null.
TEST_F(Nomes, FormataNomeDevolveOTextoLimpoAoChamador) {
    QString s = QStringLiteral("  maria  de   souza ");
    FormataNome(s);
    EXPECT_EQ(s, "maria de souza");
    QString nulo;
    EXPECT_EQ(FormataNome(nulo), "");
    EXPECT_FALSE(nulo.isNull());
}

// Keys match whatever their case, and the last matching pair wins: "DA" matches both "da" and
// "DA", and the second pair gives "dA". A word with no key, like "silva", is just capitalised.
TEST_F(Nomes, AUltimaLinhaIgualDaTabelaDecide) {
    const TabelaPreposicoes t = {"da", "DA", "DA", "dA", "xx", "yy"};
    EXPECT_EQ(nome("JOSE DA SILVA", t), "Jose dA Silva");
    EXPECT_EQ(CorrigePalavra("dA", t), "dA");
    EXPECT_EQ(CorrigePalavra("silva", t), "Silva");
}

// Unlike FormataNome, FormataTexto leaves its argument as it was.
TEST_F(Nomes, FormataTextoUsaATabelaGlobal) {
    colPreposicoes = Palavras;
    QString s = QStringLiteral("PEDRO DOS SANTOS");
    EXPECT_EQ(FormataTexto(s, 1), "Pedro dos Santos");
    EXPECT_EQ(s, "PEDRO DOS SANTOS");
}

// Mode 2 swaps a known first word for its abbreviation before the name formatting, so a lone
// "AVENIDA" leaves "Av. " with the blank the dot adds. Mode 1 formats only, and modes 0 and 3 give
// an empty text.
TEST_F(Nomes, FormataTextoNosModos) {
    struct Caso {
        const char* entrada;
        int modo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"RUA DAS FLORES 10", 2, "R. Das Flores 10"},
        {"avenida brasil", 2, "Av. Brasil"},
        {"Av. Brasil", 2, "Av. Brasil"},
        {"AVENIDA", 2, "Av. "},
        {"praça da sé", 2, "Pç. Da Sé"},
        {"PÇ DA SÉ", 2, "Pç. Da Sé"},
        {"trevo norte", 2, "Trv. Norte"}, // the name formatting lowers "TRV."
        {"AL. SANTOS", 2, "Al. Santos"},  // "AL." is not in the table: it stays as typed
        {"RUA DAS FLORES 10", 1, "Rua Das Flores 10"},
        {"RUA DAS FLORES", 3, ""},
        {"RUA DAS FLORES", 0, ""},
    };
    for (const auto& c : casos) {
        QString s = QString::fromUtf8(c.entrada);
        EXPECT_EQ(FormataTexto(s, c.modo), QString::fromUtf8(c.esperado)) << c.entrada << " modo " << c.modo;
    }
}

TEST_F(Nomes, SemAChaveDeFormatacaoNadaMuda) {
    bFormataNome = false;
    for (int modo : {1, 2, 3}) {
        QString s = QStringLiteral("  RUA  DAS FLORES ");
        EXPECT_EQ(FormataTexto(s, modo), "  RUA  DAS FLORES ");
        EXPECT_EQ(s, "  RUA  DAS FLORES ");
    }
}

// FormataEndereco abbreviates the first word without capitalising the rest, and writes the
// blank-cleaned text back. "trevo" becomes "TRV." here, and a null string gives " ".
TEST_F(Nomes, FormataEndereco) {
    QString s = QStringLiteral("  rodov.   anhanguera km 10 ");
    EXPECT_EQ(FormataEndereco(s), "Rod. anhanguera km 10");
    EXPECT_EQ(s, "rodov. anhanguera km 10");
    QString um = QStringLiteral("VIADUTO");
    EXPECT_EQ(FormataEndereco(um), "Vd. ");
    QString trevo = QStringLiteral("trevo norte");
    EXPECT_EQ(FormataEndereco(trevo), "TRV. norte");
    QString vazio;
    EXPECT_EQ(FormataEndereco(vazio), " ");
}

// A table with an odd count drops its last key, so "DE" is capitalised as if unlisted.
TEST_F(Nomes, TabelaIncompletaIgnoraAPalavraSemForma) {
    const TabelaPreposicoes t = {"da", "da", "de"};
    EXPECT_EQ(nome("MARIA DA PAZ DE SOUZA", t), "Maria da Paz De Souza");
}

// PrimeiraParte takes up to the first blank and UltimaParte takes what follows it, which is empty
// when there is no blank. RemoveEspacosDuplos also trims, keeps tabs, and writes its result back.
TEST_F(Nomes, PartesEEspacos) {
    EXPECT_EQ(PrimeiraParte("RUA DAS FLORES"), "RUA");
    EXPECT_EQ(UltimaParte("RUA DAS FLORES"), "DAS FLORES");
    EXPECT_EQ(PrimeiraParte("RUA"), "RUA");
    EXPECT_EQ(UltimaParte("RUA"), "");
    EXPECT_EQ(PrimeiraParte(""), "");
    QString s = QStringLiteral("  a   b \t  c  ");
    EXPECT_EQ(RemoveEspacosDuplos(s), "a b \t c");
    EXPECT_EQ(s, "a b \t c");
    EXPECT_TRUE(ArrayVazio({}));
    EXPECT_FALSE(ArrayVazio(Palavras));
}
