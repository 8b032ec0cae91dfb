/*
 * Checks MontaFiltroPesquisa, which turns a search entry into one filter string whose fields are
 * joined by E, or refuses it with a single dialog and the field to return to. Accepted entries
 * must give the exact string and show no dialog. Refused entries must give an empty filter, ok
 * false, and one exclamation dialog with an OK button. The last tests cover the regional date
 * order, MascaraVazia, and GravaFiltroPesquisa, which stores a filter into a global chosen by its
 * exact name.
 */
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/folders/Pesquisa.h"
#include "testsupport/AmbienteTeste.h"

using namespace zub;
using namespace zub::teste;

namespace {

// The field separator that every expected filter is built from; several refusal cases also place
// it inside a field.
const QString E = QString(Chr128());
// An untouched day mask; MontaFiltroPesquisa treats it as no date, and it yields an empty period
// field.
const QString kDiasVazia = "__/__/____";
const QString kMesesVazia = "__/____";

class Pesquisa : public AmbienteTeste {
protected:
    // Globals are reset before the base teardown, so a filter stored by GravaFiltroPesquisa in one
    // test cannot show up in the next.
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Day-masked entry with identificacao set; its filter has five fields (número, data inicial,
    // data final, matrícula, nome), so an empty one is E+E+E+E+"**".
    static EntradaPesquisa conta(const QString& ini = kDiasVazia, const QString& fim = kDiasVazia) {
        EntradaPesquisa e;
        e.mascara = MascaraPeriodo::Dias;
        e.identificacao = true;
        e.dataInicial = ini;
        e.dataFinal = fim;
        return e;
    }
    // Month-masked entry without identificacao; its filter has only three fields (número, início,
    // fim), so an empty one is E+E.
    static EntradaPesquisa nota(const QString& ini = kMesesVazia, const QString& fim = kMesesVazia) {
        EntradaPesquisa e;
        e.mascara = MascaraPeriodo::Meses;
        e.dataInicial = ini;
        e.dataFinal = fim;
        return e;
    }
};

TEST_F(Pesquisa, FiltrosAceitos) {
    struct Caso {
        const char* nome;
        EntradaPesquisa e;
        QString filtro;
    };
    // Takes the entry by value, so the shared conta()/nota() results are never changed.
    auto com = [](EntradaPesquisa e, const QString& numero, const QString& matricula, const QString& nome) {
        e.numero = numero;
        e.matricula = matricula;
        e.nome = nome;
        return e;
    };
    // With MascaraPeriodo::Outra the dates are ignored, even though the final month is before the
    // initial one: the filter is E+E and nothing is refused.
    EntradaPesquisa outra;
    outra.mascara = MascaraPeriodo::Outra;
    outra.dataInicial = "12/2004";
    outra.dataFinal = "01/2004";
    // Número and matrícula go in untrimmed. The name is trimmed and wrapped in asterisks ("  Maria
    // Souza " gives "*Maria Souza*") unless it already contains one; quotes and SQL words pass
    // through as plain text.
    const Caso casos[] = {
        {"nota sem nada", nota(), E + E},
        {"conta sem nada", conta(), E + E + E + E + "**"},
        {"nota com número e meses", com(nota("01/2004", "12/2004"), "12", "", ""),
         "12" + E + "01/2004" + E + "12/2004"},
        {"meses iguais", nota("06/2004", "06/2004"), E + "06/2004" + E + "06/2004"},
        {"meses depois do atual", nota("12/2030", "01/2031"), E + "12/2030" + E + "01/2031"},
        {"conta com datas iguais", conta("29/02/2004", "29/02/2004"),
         E + "29/02/2004" + E + "29/02/2004" + E + E + "**"},
        {"número e matrícula sem aparar", com(conta(), " 12", "00123 ", ""),
         " 12" + E + E + E + "00123 " + E + "**"},
        {"nome aparado entre asteriscos", com(conta(), "", "", "  Maria Souza "),
         E + E + E + E + "*Maria Souza*"},
        {"nome com asterisco fica como digitado", com(conta(), "", "", " Ma*Souza "),
         E + E + E + E + "Ma*Souza"},
        {"texto SQL no nome é só texto", com(conta(), "", "", "x\" OR 1=1; --"),
         E + E + E + E + "*x\" OR 1=1; --*"},
        {"outra máscara não tem período", outra, E + E},
    };
    // SCOPED_TRACE tags any failure with the case name, since every case runs inside one test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoPesquisa r = MontaFiltroPesquisa(c.e);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.filtro, c.filtro);
    }
    // Checked once after the loop: no accepted case may have shown a dialog.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Pesquisa, EntradasRecusadasComSuaMensagemECampo) {
    struct Caso {
        const char* nome;
        EntradaPesquisa e;
        QString mensagem;
        QString titulo;
        CampoPesquisa volta;
    };
    EntradaPesquisa apostrofo = conta();
    apostrofo.nome = "O'Brien";
    EntradaPesquisa barra = conta();
    barra.nome = "Ana|Bia";
    const QString semInicial = "Não foi possível executar a pesquisa, pois você não informou a data inicial.";
    const QString semFinal = "Não foi possível executar a pesquisa, pois você não informou a data final.";
    // The leading and trailing spaces are part of the expected text. The same message ends day and
    // month cases, and it always returns focus to DataInicial.
    const QString anterior = "  Data final anterior a data inicial. ";
    const QString nomeInvalido = "O campo Nome não pode conter os caracteres | ou '";
    // The filter's own separator would split it: "a€b" made the name field "*a" and the rest
    // an extra field.
    EntradaPesquisa euroNome = conta();
    // A name holding the separator must be refused, because otherwise it would split into extra
    // filter fields.
    euroNome.nome = "a" + E + "b";
    EntradaPesquisa euroMatricula = conta();
    euroMatricula.matricula = "12" + E;
    EntradaPesquisa euroNumero = nota();
    euroNumero.numero = E + "5";
    // A partly filled date such as "01/03/20__" counts as invalid, not empty. An incomplete month
    // gets the format message, while an impossible month gets "Mês inválido.".
    const Caso casos[] = {
        {"só data final", conta(kDiasVazia, "01/03/2004"), semInicial, "", CampoPesquisa::DataInicial},
        {"só data inicial", conta("01/03/2004", kDiasVazia), semFinal, "", CampoPesquisa::DataFinal},
        {"só mês final", nota(kMesesVazia, "03/2004"), semInicial, "", CampoPesquisa::DataInicial},
        {"data inicial inválida", conta("31/02/2004", "01/03/2004"), "      Data inicial inválida.      ", "",
         CampoPesquisa::DataInicial},
        {"data inicial incompleta", conta("01/03/20__", "01/03/2004"), "      Data inicial inválida.      ",
         "", CampoPesquisa::DataInicial},
        {"data final inválida", conta("01/03/2004", "32/03/2004"), "      Data final inválida.      ", "",
         CampoPesquisa::DataFinal},
        {"data final anterior", conta("02/03/2004", "01/03/2004"), anterior, "", CampoPesquisa::DataInicial},
        {"mês inicial inválido", nota("13/2004", "12/2004"), "Mês inválido.", "", CampoPesquisa::DataInicial},
        {"mês final incompleto", nota("01/2004", "12/20__"), "Informe o Mes/Ano no formato MM/AAAA.", "",
         CampoPesquisa::DataFinal},
        {"mês final anterior", nota("02/2004", "01/2004"), anterior, "", CampoPesquisa::DataInicial},
        {"ano anterior", nota("01/2005", "12/2004"), anterior, "", CampoPesquisa::DataInicial},
        {"nome com apóstrofo", apostrofo, nomeInvalido, "Caracteres Inválidos", CampoPesquisa::Nome},
        {"nome com barra", barra, nomeInvalido, "Caracteres Inválidos", CampoPesquisa::Nome},
        {"nome com o separador", euroNome, "O campo Nome não pode conter o caractere " + E,
         "Caracteres Inválidos", CampoPesquisa::Nome},
        {"matrícula com o separador", euroMatricula, "O campo Matrícula não pode conter o caractere " + E,
         "Caracteres Inválidos", CampoPesquisa::Matricula},
        {"número com o separador", euroNumero, "O campo Número não pode conter o caractere " + E,
         "Caracteres Inválidos", CampoPesquisa::Numero},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared before each case so the list holds only this case's dialog.
        dialogos().limpa();
        const ResultadoPesquisa r = MontaFiltroPesquisa(c.e);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.volta, c.volta);
        EXPECT_TRUE(r.filtro.isEmpty());
        // ASSERT ends the test here, so the [0] lookups below never run on an empty list.
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto, c.mensagem);
        EXPECT_EQ(dialogos().exibidas()[0].titulo, c.titulo);
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
        EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::OK);
    }
}

// Under RegionalPonto the dates are read month-first: "02/28/2004" passes, while "28/02/2004"
// fails as an invalid initial date.
TEST_F(Pesquisa, DataNaOrdemRegionalDoUsuario) {
    defineRegional(RegionalPonto());
    EXPECT_TRUE(MontaFiltroPesquisa(conta("02/28/2004", "03/01/2004")).ok);
    EXPECT_FALSE(MontaFiltroPesquisa(conta("28/02/2004", "01/03/2004")).ok);
    EXPECT_EQ(dialogos().mensagens(), QStringList({"      Data inicial inválida.      "}));
}

// A mask counts as empty when it has only placeholders, slashes or spaces, or no text at all; one
// digit makes it non-empty.
TEST_F(Pesquisa, MascaraVaziaEFiltroGravadoPorNomeExato) {
    EXPECT_TRUE(MascaraVazia("__/__/____"));
    EXPECT_TRUE(MascaraVazia("  /  /    "));
    EXPECT_TRUE(MascaraVazia(""));
    EXPECT_FALSE(MascaraVazia("1_/__/____"));

    EXPECT_TRUE(GravaFiltroPesquisa("ContaHospitalar", "a"));
    EXPECT_TRUE(GravaFiltroPesquisa("ConsultaMedica", "b"));
    // Names are matched case-sensitively: "Contahospitalar" and the empty name are refused and
    // store nothing.
    EXPECT_FALSE(GravaFiltroPesquisa("Contahospitalar", "c"));
    EXPECT_FALSE(GravaFiltroPesquisa("", "d"));
    EXPECT_EQ(sFiltroContaHospitalar, "a");
    EXPECT_EQ(sFiltroConsultaMedica, "b");
    // The three globals not named in a successful call stay empty.
    EXPECT_EQ(sFiltroContaAmbulatorial, "");
    EXPECT_EQ(sFiltroProntoAtendimento, "");
    EXPECT_EQ(sFiltroAtendimentoComplementar, "");
}

} // namespace
