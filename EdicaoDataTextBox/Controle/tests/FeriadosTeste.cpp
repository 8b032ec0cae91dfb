// The holiday list: Easter, the default holidays of a year, the list dated in a year, its text
// form, and the day-and-month reading the list relies on.
#include "EdicaoDataTextBox/Controle/Feriados.h"
#include "plataforma/Erro.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::datelva;

namespace {

// Builds an environment with a fixed today and the Brazilian regional settings, so every result
// below depends only on the date passed in.
AmbienteData Ambiente(const QDate& hoje) {
    AmbienteData a;
    a.hoje = hoje;
    a.regional = RegionalBrasil();
    return a;
}

// "dd/mm nome" of each holiday, in list order.
QStringList Linhas(const ColecaoFeriados& l) {
    QStringList r;
    for (const ItemFeriado& f : l)
        r << f.Data + QLatin1Char(' ') + f.Nome;
    return r;
}

// Returns the Erro number thrown by f, or 0 if nothing is thrown.
int ErroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const Erro& e) {
        return e.numero();
    }
    return 0;
}

} // namespace

TEST(datelva_Feriados, DomingoDePascoa) {
    // The years cover early Easters (27/03/2005, 31/03/2024) and late ones (24/04/2011). Each
    // result must also fall on a Sunday, which is Qt's day 7.
    const std::pair<int, QDate> casos[] = {
        {2000, {2000, 4, 23}}, {2005, {2005, 3, 27}}, {2019, {2019, 4, 21}}, {2028, {2028, 4, 16}},
        {2049, {2049, 4, 18}}, {2076, {2076, 4, 19}}, {1981, {1981, 4, 19}}, {1954, {1954, 4, 18}},
        {2011, {2011, 4, 24}}, {2024, {2024, 3, 31}}, {2026, {2026, 4, 5}},
    };
    for (const auto& [ano, pascoa] : casos) {
        EXPECT_EQ(DomingoDePascoa(ano), pascoa) << ano;
        EXPECT_EQ(DomingoDePascoa(ano).dayOfWeek(), 7) << ano;
    }
}

TEST(datelva_Feriados, PadraoDe2005) {
    const ColFeriados l = FeriadosPadrao(2005);
    // Movable holidays follow from Easter on 27/03: Carnaval 47 days before (08/02), Good Friday 2
    // days before (25/03), Corpus Christi 60 days after (26/05). Every entry is ordered by date
    // within the year.
    EXPECT_EQ(Linhas(*l), (QStringList{
                              QStringLiteral("01/01 Confraternização Universal"),
                              QStringLiteral("08/02 Carnaval"),
                              QStringLiteral("25/03 Paixão de Cristo"),
                              QStringLiteral("27/03 Páscoa"),
                              QStringLiteral("21/04 Tiradentes"),
                              QStringLiteral("01/05 Dia do Trabalho"),
                              QStringLiteral("26/05 Corpus Christi"),
                              QStringLiteral("07/09 Independência do Brasil"),
                              QStringLiteral("12/10 Nossa Senhora Aparecida"),
                              QStringLiteral("02/11 Finados"),
                              QStringLiteral("15/11 Proclamação da República"),
                              QStringLiteral("25/12 Natal"),
                          }));
    // Each entry's key equals its Data field.
    for (int i = 0; i < l->Count(); ++i)
        EXPECT_EQ(l->chave(i), l->item(i).Data);
}

TEST(datelva_Feriados, PadraoEmTornoDeTiradentes) {
    // 2019: Easter on 21 April, Tiradentes takes its place. 2000: Good Friday on 21 April.
    // 2011: Good Friday after 21 April, so Tiradentes comes first.
    const QStringList de2019 = Linhas(*FeriadosPadrao(2019));
    // In 2019 Easter falls on 21/04, so the list has 11 entries with no separate Páscoa line.
    EXPECT_EQ(de2019.size(), 11);
    EXPECT_EQ(de2019.mid(1, 4),
              (QStringList{QStringLiteral("05/03 Carnaval"), QStringLiteral("19/04 Paixão de Cristo"),
                           QStringLiteral("21/04 Tiradentes"), QStringLiteral("01/05 Dia do Trabalho")}));
    const QStringList de2000 = Linhas(*FeriadosPadrao(2000));
    // In 2000 Good Friday falls on 21/04, so again only 11 entries remain and Paixão de Cristo is
    // not listed.
    EXPECT_EQ(de2000.size(), 11);
    EXPECT_EQ(de2000.mid(1, 4),
              (QStringList{QStringLiteral("07/03 Carnaval"), QStringLiteral("21/04 Tiradentes"),
                           QStringLiteral("23/04 Páscoa"), QStringLiteral("01/05 Dia do Trabalho")}));
    const QStringList de2011 = Linhas(*FeriadosPadrao(2011));
    // In 2011 no holiday shares a day, giving 12 entries, with Tiradentes before Good Friday on
    // the 22nd.
    EXPECT_EQ(de2011.size(), 12);
    EXPECT_EQ(de2011.mid(2, 3),
              (QStringList{QStringLiteral("21/04 Tiradentes"), QStringLiteral("22/04 Paixão de Cristo"),
                           QStringLiteral("24/04 Páscoa")}));
    const QStringList de2049 = Linhas(*FeriadosPadrao(2049));
    // In 2049 Easter on 18/04 puts both movable days ahead of Tiradentes.
    EXPECT_EQ(de2049.mid(2, 3),
              (QStringList{QStringLiteral("16/04 Paixão de Cristo"), QStringLiteral("18/04 Páscoa"),
                           QStringLiteral("21/04 Tiradentes")}));
}

TEST(datelva_Feriados, DoAnoMoveOsQueJaPassaram) {
    const AmbienteData amb = Ambiente(QDate(2005, 3, 10));
    // With keep set to false and today 10/03/2005, the holidays already past move to the next
    // year. Movable ones are recomputed from 2006's Easter, which puts Carnaval on 28/02/06 rather
    // than 08/02.
    const ColFeriados l = FeriadosDoAno(2005, *FeriadosPadrao(2005), false, amb);
    ASSERT_EQ(l->Count(), 12);
    const QStringList linhas = Linhas(*l);
    EXPECT_EQ(linhas.first(), QStringLiteral("01/01/06 Confraternização Universal"));
    EXPECT_EQ(linhas[1], QStringLiteral("28/02/06 Carnaval"));
    EXPECT_EQ(linhas[2], QStringLiteral("25/03/05 Paixão de Cristo"));
    // Holidays still ahead keep 2005: Good Friday 25/03/05 through Natal 25/12/05.
    EXPECT_EQ(linhas.last(), QStringLiteral("25/12/05 Natal"));
    for (int i = 0; i < l->Count(); ++i)
        EXPECT_EQ(l->chave(i), l->item(i).Data);
    // A dated list dates again by its days and months.
    EXPECT_EQ(Linhas(*FeriadosDoAno(2005, *l, false, amb)), linhas);
}

TEST(datelva_Feriados, DoAnoMantendoSoMaisDeUmAnoAtrasMuda) {
    const AmbienteData amb = Ambiente(QDate(2005, 6, 15));
    // With keep set to true, every 2005 holiday stays in 2005 even though today is in June.
    const ColFeriados de2005 = FeriadosDoAno(2005, *FeriadosPadrao(2005), true, amb);
    for (const ItemFeriado& f : *de2005)
        EXPECT_TRUE(f.Data.endsWith(QStringLiteral("/05"))) << f.Data.toStdString();
    // For 2004, a day more than a year before 15/06/2005, such as 21/04/04, moves to the next
    // year.
    const ColFeriados de2004 = FeriadosDoAno(2004, *FeriadosPadrao(2005), true, amb);
    EXPECT_TRUE(de2004->contem(QStringLiteral("21/04/05"))); // more than a year ago: moved
    EXPECT_TRUE(de2004->contem(QStringLiteral("07/09/04"))); // within the year: kept
    EXPECT_TRUE(de2004->contem(QStringLiteral("25/12/04")));
}

TEST(datelva_Feriados, MoveisPeloNomeQualquerQueSejaAData) {
    auto l = std::make_shared<ColecaoFeriados>();
    // Entries named like movable holidays, regardless of case, take their dates from that year's
    // Easter whatever their own date text says, including "xx". The names come out in the standard
    // spelling.
    l->adiciona(QStringLiteral("01/01"), {QStringLiteral("01/01"), QStringLiteral("carnaval")});
    l->adiciona(QStringLiteral("xx"), {QStringLiteral("xx"), QStringLiteral("PÁSCOA")});
    const ColFeriados d = FeriadosDoAno(2005, *l, true, Ambiente(QDate(2005, 1, 1)));
    EXPECT_EQ(Linhas(*d),
              (QStringList{QStringLiteral("08/02/05 Carnaval"), QStringLiteral("27/03/05 Páscoa")}));
}

TEST(datelva_Feriados, DoAnoDeixaForaDatasQueNaoExistem) {
    auto l = std::make_shared<ColecaoFeriados>();
    l->adiciona(QStringLiteral("29/02"), {QStringLiteral("29/02"), QStringLiteral("Bissexto")});
    l->adiciona(QStringLiteral("Natal"), {QStringLiteral("Natal"), QStringLiteral("Sem data")});
    // 29/02 does not exist in 2005 and is dropped, while the undated "Natal" entry is dropped in
    // both years.
    EXPECT_EQ(FeriadosDoAno(2005, *l, true, Ambiente(QDate(2005, 1, 1)))->Count(), 0);
    EXPECT_EQ(Linhas(*FeriadosDoAno(2004, *l, true, Ambiente(QDate(2004, 1, 1)))),
              QStringList{QStringLiteral("29/02/04 Bissexto")});
}

TEST(datelva_Feriados, MesmaDataFicaOUltimo) {
    ColecaoFeriados l;
    l.adiciona(QStringLiteral("01/01"), {QStringLiteral("01/01"), QStringLiteral("A")});
    l.adiciona(QStringLiteral("02/01"), {QStringLiteral("02/01"), QStringLiteral("B")});
    // adiciona refuses a key already present, with ChaveRepetida.
    EXPECT_EQ(ErroDe([&] {
                  l.adiciona(QStringLiteral("01/01"), {QStringLiteral("01/01"), QStringLiteral("C")});
              }),
              errosColecao::ChaveRepetida);
    // substitui replaces the entry and moves it to the end of the list.
    l.substitui(QStringLiteral("01/01"), {QStringLiteral("01/01"), QStringLiteral("C")});
    EXPECT_EQ(Linhas(l), (QStringList{QStringLiteral("02/01 B"), QStringLiteral("01/01 C")}));
    // Removing an absent key and reading index 2 of a two-entry list both throw ArgumentoInvalido.
    EXPECT_EQ(ErroDe([&] { l.remove(QStringLiteral("03/01")); }), errosColecao::ArgumentoInvalido);
    EXPECT_EQ(ErroDe([&] { l.item(2); }), errosColecao::ArgumentoInvalido);
}

TEST(datelva_Feriados, TextoIdaEVolta) {
    const ColFeriados l = FeriadosPadrao(2005);
    // Each entry is written as date§name§, trailing separator included.
    const QString texto = FeriadosParaTexto(*l);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("01/01§Confraternização Universal§08/02§Carnaval§")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("15/11§Proclamação da República§25/12§Natal§")));
    // Reading the text back gives the same entries in the same order under the same keys, and
    // writing that list again reproduces the text.
    const ColFeriados volta = TextoParaFeriados(texto);
    EXPECT_EQ(Linhas(*volta), Linhas(*l));
    for (int i = 0; i < l->Count(); ++i)
        EXPECT_EQ(volta->chave(i), l->chave(i));
    EXPECT_EQ(FeriadosParaTexto(*volta), texto);

    EXPECT_EQ(FeriadosParaTexto(ColecaoFeriados()), QString());
    EXPECT_EQ(TextoParaFeriados(QString())->Count(), 0);

    // Names are read as they stand and trimmed only when written; dates are not checked.
    const ColFeriados solto = TextoParaFeriados(QStringLiteral("01/01§ Ano Novo §qualquer§X§"));
    EXPECT_EQ(Linhas(*solto),
              (QStringList{QStringLiteral("01/01  Ano Novo "), QStringLiteral("qualquer X")}));
    EXPECT_EQ(FeriadosParaTexto(*solto), QStringLiteral("01/01§Ano Novo§qualquer§X§"));
}

TEST(datelva_Feriados, TextoMalFormadoFalha) {
    const struct {
        const char* texto;
        int erro;
    } casos[] = {
        {"01/01§Ano Novo", errosColecao::ArgumentoInvalido},
        {"01/01", errosColecao::ArgumentoInvalido},
        {"01/01§Ano Novo§25/12", errosColecao::ArgumentoInvalido},
        {"01/01§A§01/01§B§", errosColecao::ChaveRepetida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ErroDe([&] { TextoParaFeriados(QString::fromUtf8(c.texto)); }), c.erro) << c.texto;
}

TEST(datelva_Datas, ChaveDiaMes) {
    const AmbienteData amb = Ambiente(QDate(2005, 6, 15));
    // ChaveData zero-pads, drops any year and turns '-' into '/'. Text it cannot read as a day and
    // month passes through unchanged. Even "31/02" comes back as a key, though LeDiaMes below
    // refuses it.
    const std::pair<const char*, const char*> casos[] = {
        {"5/1", "05/01"},   {"05/01/2024", "05/01"}, {"25/12/05", "25/12"}, {"25-12", "25/12"},
        {"Natal", "Natal"}, {"29/02", "29/02"},      {"31/02", "31/02"},    {"", ""},
    };
    for (const auto& [texto, chave] : casos)
        EXPECT_EQ(ChaveData(QString::fromUtf8(texto), amb), QString::fromUtf8(chave)) << texto;
    EXPECT_FALSE(LeDiaMes(QStringLiteral("31/02"), amb).has_value());
    EXPECT_FALSE(LeDiaMes(QStringLiteral("13/13"), amb).has_value());
}

TEST(datelva_Datas, LeData) {
    const AmbienteData amb = Ambiente(QDate(2005, 6, 15));
    // Day, month and optional year are separated by '/', '-' or '.'. A missing year is today's
    // year, and a one-digit year such as "5" gives 2005. Two-digit years of 29 or less fall in the
    // 2000s, and 30 or more in the 1900s. Refused text gives a null QDate, and surrounding spaces
    // are ignored.
    const std::pair<const char*, QDate> casos[] = {
        {"25/12/2005", {2005, 12, 25}},
        {"25-12-05", {2005, 12, 25}},
        {"5.1.5", {2005, 1, 5}},
        {"25/12", {2005, 12, 25}},
        {"01/01/30", {1930, 1, 1}},
        {"01/01/29", {2029, 1, 1}},
        {"25//06/2005", {}},
        {"1/2/3/4", {}},
        {"25/12/205", {}},
        {"251205", {}},
        {"25/1205", {}},
        {"31/04/2005", {}},
        {"dez/05", {}},
        {" 25/12/05 ", {2005, 12, 25}},
    };
    for (const auto& [texto, data] : casos)
        EXPECT_EQ(LeData(QString::fromUtf8(texto), amb), data) << texto;
}
