// What the date box makes of typed text: one table of typed texts run for a Wednesday and for a
// Monday, then the rules that need a setting of their own (format, window, weekday in front,
// the holiday list in its dated form, completion words).
#include "EdicaoDataTextBox/Controle/Resolucao.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::datelva;

namespace {

const QDate Quarta(2005, 6, 15);   // a Wednesday in June
const QDate Segunda(2005, 12, 26); // the Monday after Christmas
const QDate Antes(1999, 1, 1);     // Datevalue before each resolution

AmbienteData Ambiente(const QDate& hoje, const QString& formato = QStringLiteral("dd/MM/yy")) {
    AmbienteData a;
    a.hoje = hoje;
    a.sFormatoData = formato;
    a.regional = RegionalBrasil();
    return a;
}

struct Saida {
    QString texto;
    bool valida;
    QDate data;
};

// Resolves as a box created on `hoje` with the default holidays of that year.
Saida Resolve(const QString& texto, const AmbienteData& amb, bool semana = false,
              ColFeriados feriados = nullptr, DataGuardada* g = nullptr) {
    DataGuardada local;
    DataGuardada& guardada = g ? *g : local;
    if (!g)
        GuardaDataAtual(guardada, amb.hoje);
    EstadoData e{Antes, true, semana, feriados ? feriados : FeriadosPadrao(guardada.iAnoHoje)};
    const QString r = ResolveData(texto, e, amb, guardada);
    return {r, e.DataValida, e.dlDatevalue};
}

// nullptr: not resolved (the text stays, DataValida false, Datevalue kept).
struct Caso {
    const char* texto;
    const char* quarta;
    QDate dataQuarta;
    const char* segunda;
    QDate dataSegunda;
};

const Caso Casos[] = {
    // Digits, with or without separators, completed from today.
    {"25/12", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25-12", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25.12", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25 12", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25 12 2005", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"2512", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25", "25/06/05", {2005, 6, 25}, "25/12/05", {2005, 12, 25}},
    {"5", "05/06/05", {2005, 6, 5}, "05/12/05", {2005, 12, 5}},
    {"251205", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25122005", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25/12/05", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25/12/2005", "25/12/05", {2005, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"25/", "25/06/05", {2005, 6, 25}, "25/12/05", {2005, 12, 25}},
    {"5/12", "05/12/05", {2005, 12, 5}, "05/12/05", {2005, 12, 5}},
    {"5/1/99", "05/01/99", {1999, 1, 5}, "05/01/99", {1999, 1, 5}},
    // Three digits are a day and a month in two readings: left as typed, not guessed.
    {"512", nullptr, {}, nullptr, {}},
    {"112", nullptr, {}, nullptr, {}},
    {"311", nullptr, {}, nullptr, {}},
    {"251", nullptr, {}, nullptr, {}},
    {"101", nullptr, {}, nullptr, {}},
    {"1/12", "01/12/05", {2005, 12, 1}, "01/12/05", {2005, 12, 1}},
    {"11/2", "11/02/05", {2005, 2, 11}, "11/02/05", {2005, 2, 11}},
    {"0112", "01/12/05", {2005, 12, 1}, "01/12/05", {2005, 12, 1}},
    {"31/02", nullptr, {}, nullptr, {}},
    {"32", nullptr, {}, nullptr, {}},
    {"1/2/3/4", nullptr, {}, nullptr, {}},
    {"dia 25", "25/06/05", {2005, 6, 25}, "25/12/05", {2005, 12, 25}},
    {"25 de dezembro", "25/06/05", {2005, 6, 25}, "25/12/05", {2005, 12, 25}},
    {"12abc", nullptr, {}, nullptr, {}},
    // The box's own two-digit-year window (1930-2029), not the billing files' 19yy-above-30.
    {"25/12/30", "25/12/30", {1930, 12, 25}, "25/12/30", {1930, 12, 25}},
    {"25/12/29", "25/12/29", {2029, 12, 25}, "25/12/29", {2029, 12, 25}},
    // Relative words.
    {"Hoje", "15/06/05", {2005, 6, 15}, "26/12/05", {2005, 12, 26}},
    {"HOJE", "15/06/05", {2005, 6, 15}, "26/12/05", {2005, 12, 26}},
    {"hoje", "15/06/05", {2005, 6, 15}, "26/12/05", {2005, 12, 26}},
    {"hoje ", "15/06/05", {2005, 6, 15}, "26/12/05", {2005, 12, 26}},
    {"amanha", "16/06/05", {2005, 6, 16}, "27/12/05", {2005, 12, 27}},
    {"amanhã", "16/06/05", {2005, 6, 16}, "27/12/05", {2005, 12, 27}},
    {"Amanhã", "16/06/05", {2005, 6, 16}, "27/12/05", {2005, 12, 27}},
    {"ontem", "14/06/05", {2005, 6, 14}, "25/12/05", {2005, 12, 25}},
    {"anteontem", "13/06/05", {2005, 6, 13}, "24/12/05", {2005, 12, 24}},
    {"depois de amanhã", "17/06/05", {2005, 6, 17}, "28/12/05", {2005, 12, 28}},
    {"Depois de Amanhã", "17/06/05", {2005, 6, 17}, "28/12/05", {2005, 12, 28}},
    {"depois de amanha", "17/06/05", {2005, 6, 17}, "28/12/05", {2005, 12, 28}},
    {" hoje", nullptr, {}, nullptr, {}},
    {"hoje  amanhã", nullptr, {}, nullptr, {}},
    // Weekdays, "Próxima" before and "Passada" after.
    {"segunda", "20/06/05", {2005, 6, 20}, "26/12/05", {2005, 12, 26}},
    {"Segunda-feira", "20/06/05", {2005, 6, 20}, "26/12/05", {2005, 12, 26}},
    {"seg", "20/06/05", {2005, 6, 20}, "26/12/05", {2005, 12, 26}},
    {"terça", "21/06/05", {2005, 6, 21}, "27/12/05", {2005, 12, 27}},
    {"terca", nullptr, {}, nullptr, {}},
    {"quarta", "15/06/05", {2005, 6, 15}, "28/12/05", {2005, 12, 28}},
    {"Sexta-feira", "17/06/05", {2005, 6, 17}, "30/12/05", {2005, 12, 30}},
    {"sexta feira", nullptr, {}, nullptr, {}},
    {"sábado", "18/06/05", {2005, 6, 18}, "31/12/05", {2005, 12, 31}},
    {"sabado", "18/06/05", {2005, 6, 18}, "31/12/05", {2005, 12, 31}},
    {"sáb", "18/06/05", {2005, 6, 18}, "31/12/05", {2005, 12, 31}},
    {"domingo", "19/06/05", {2005, 6, 19}, "01/01/06", {2006, 1, 1}},
    {"próxima segunda", "20/06/05", {2005, 6, 20}, "02/01/06", {2006, 1, 2}},
    {"próxima quarta", "22/06/05", {2005, 6, 22}, "28/12/05", {2005, 12, 28}},
    {"Próximo domingo", "19/06/05", {2005, 6, 19}, "01/01/06", {2006, 1, 1}},
    {"segunda passada", "13/06/05", {2005, 6, 13}, "19/12/05", {2005, 12, 19}},
    {"domingo passado", "12/06/05", {2005, 6, 12}, "25/12/05", {2005, 12, 25}},
    {"sábado passado", "11/06/05", {2005, 6, 11}, "24/12/05", {2005, 12, 24}},
    {"próxima", nullptr, {}, nullptr, {}},
    {"segunda próxima", nullptr, {}, nullptr, {}},
    {"passada segunda", nullptr, {}, nullptr, {}},
    // Holidays of the default list.
    {"natal", "25/12/05", {2005, 12, 25}, "25/12/06", {2006, 12, 25}},
    {"Natal", "25/12/05", {2005, 12, 25}, "25/12/06", {2006, 12, 25}},
    {"dia do trabalho", "01/05/06", {2006, 5, 1}, "01/05/06", {2006, 5, 1}},
    {"próximo natal", "25/12/05", {2005, 12, 25}, "25/12/06", {2006, 12, 25}},
    {"natal passado", "25/12/04", {2004, 12, 25}, "25/12/05", {2005, 12, 25}},
    {"natal segunda", nullptr, {}, nullptr, {}},
    {"carnaval", "28/02/06", {2006, 2, 28}, "28/02/06", {2006, 2, 28}},
    {"páscoa", "16/04/06", {2006, 4, 16}, "16/04/06", {2006, 4, 16}},
    {"corpus christi", "15/06/06", {2006, 6, 15}, "15/06/06", {2006, 6, 15}},
    {"finados", "02/11/05", {2005, 11, 2}, "02/11/06", {2006, 11, 2}},
};

} // namespace

TEST(datelva_Resolucao, DiasDaTabela) {
    ASSERT_EQ(Quarta.dayOfWeek(), 3);
    ASSERT_EQ(Segunda.dayOfWeek(), 1);
    for (const Caso& c : Casos) {
        const QString texto = QString::fromUtf8(c.texto);
        for (int i = 0; i < 2; ++i) {
            const QDate hoje = i == 0 ? Quarta : Segunda;
            const char* mostra = i == 0 ? c.quarta : c.segunda;
            const QDate data = i == 0 ? c.dataQuarta : c.dataSegunda;
            const Saida s = Resolve(texto, Ambiente(hoje));
            SCOPED_TRACE(("\"" + texto + "\" em " + hoje.toString(Qt::ISODate)).toStdString());
            if (mostra) {
                EXPECT_EQ(s.texto, QString::fromUtf8(mostra));
                EXPECT_TRUE(s.valida);
                EXPECT_EQ(s.data, data);
            } else {
                EXPECT_EQ(s.texto, texto);
                EXPECT_FALSE(s.valida);
                EXPECT_EQ(s.data, Antes);
            }
        }
    }
}

TEST(datelva_Resolucao, VazioEBrancos) {
    for (const QDate& hoje : {Quarta, Segunda}) {
        for (const char* t : {"", " "}) {
            const Saida s = Resolve(QString::fromLatin1(t), Ambiente(hoje));
            EXPECT_EQ(s.texto, QString()) << '"' << t << '"';
            EXPECT_FALSE(s.valida);
            EXPECT_EQ(s.data, Antes);
        }
        const Saida brancos = Resolve(QStringLiteral("  "), Ambiente(hoje));
        EXPECT_EQ(brancos.texto, QStringLiteral("  "));
        EXPECT_FALSE(brancos.valida);
        EXPECT_EQ(brancos.data, Antes);
    }
}

TEST(datelva_Resolucao, FeriadoNoProprioDia) {
    const QDate natal(2005, 12, 25); // a Sunday
    EXPECT_EQ(Resolve(QStringLiteral("natal"), Ambiente(natal)).data, natal);
    EXPECT_EQ(Resolve(QStringLiteral("próximo natal"), Ambiente(natal)).data, natal);
    // The last Christmas, typed on Christmas day, is a year ago.
    const Saida passado = Resolve(QStringLiteral("natal passado"), Ambiente(natal));
    EXPECT_TRUE(passado.valida);
    EXPECT_EQ(passado.data, QDate(2004, 12, 25));
    EXPECT_EQ(Resolve(QStringLiteral("domingo passado"), Ambiente(natal)).data, QDate(2005, 12, 18));
    EXPECT_EQ(Resolve(QStringLiteral("domingo"), Ambiente(natal)).data, natal);
}

TEST(datelva_Resolucao, DiaDaSemanaNaFrente) {
    EXPECT_EQ(Resolve(QStringLiteral("hoje"), Ambiente(Quarta), true).texto, QStringLiteral("qua 15/06/05"));
    EXPECT_EQ(Resolve(QStringLiteral("natal"), Ambiente(Quarta), true).texto, QStringLiteral("dom 25/12/05"));
    EXPECT_EQ(Resolve(QStringLiteral("sábado"), Ambiente(Quarta), true).texto,
              QStringLiteral("sáb 18/06/05"));
    // What the box shows is read back as the same date.
    const Saida s = Resolve(QStringLiteral("sáb 18/06/05"), Ambiente(Segunda), true);
    EXPECT_EQ(s.data, QDate(2005, 6, 18));
}

TEST(datelva_Resolucao, FormatoDoUsuario) {
    const AmbienteData longo = Ambiente(Quarta, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Resolve(QStringLiteral("25/12"), longo).texto, QStringLiteral("25/12/2005"));
    EXPECT_EQ(Resolve(QStringLiteral("hoje"), longo).texto, QStringLiteral("15/06/2005"));

    // Month first: the typed fields follow the user's order.
    const AmbienteData mdy = Ambiente(Quarta, QStringLiteral("MM/dd/yyyy"));
    const Saida s = Resolve(QStringLiteral("12/25"), mdy);
    EXPECT_EQ(s.texto, QStringLiteral("12/25/2005"));
    EXPECT_EQ(s.data, QDate(2005, 12, 25));
    EXPECT_EQ(Resolve(QStringLiteral("natal"), mdy).texto, QStringLiteral("12/25/2005"));

    const AmbienteData pontos = Ambiente(Quarta, QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(Resolve(QStringLiteral("amanhã"), pontos).texto, QStringLiteral("16.06.05"));
    EXPECT_EQ(Resolve(QStringLiteral("16.06.05"), pontos).data, QDate(2005, 6, 16));
}

TEST(datelva_Resolucao, DataEntregueVoltaComOSeculoDaJanela) {
    // A date handed to the box is resolved from its own text; with a two-digit year in the
    // user's format the window decides the century of what is kept.
    const QDate antiga(1925, 12, 25);
    const AmbienteData curto = Ambiente(Quarta);
    const Saida s = Resolve(DataParaTexto(antiga, curto), curto);
    EXPECT_EQ(s.texto, QStringLiteral("25/12/25"));
    EXPECT_EQ(s.data, QDate(2025, 12, 25));

    const AmbienteData longo = Ambiente(Quarta, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Resolve(DataParaTexto(antiga, longo), longo).data, antiga);
    const AmbienteData mdy = Ambiente(Quarta, QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(Resolve(DataParaTexto(antiga, mdy), mdy).data, antiga);

    // Another window moves the boundary.
    AmbienteData outra = curto;
    outra.regional.anoLimite = 2049;
    EXPECT_EQ(Resolve(QStringLiteral("25/12/30"), outra).data, QDate(2030, 12, 25));
    EXPECT_EQ(Resolve(QStringLiteral("25/12/50"), outra).data, QDate(1950, 12, 25));
}

TEST(datelva_Resolucao, NumeroRegistraMesEAnoDeHoje) {
    // A box left open since December 2004 completes digits with today's month once a number
    // is resolved.
    DataGuardada g{12, 2004};
    const Saida s = Resolve(QStringLiteral("25"), Ambiente(Quarta), false, FeriadosPadrao(2004), &g);
    EXPECT_EQ(s.data, QDate(2005, 6, 25));
    EXPECT_EQ(g.iMesHoje, 6);
    EXPECT_EQ(g.iAnoHoje, 2005);

    // Words do not record it: holiday names are dated from the stored year, a past date
    // moving on by one year only.
    DataGuardada velho{6, 2003};
    const Saida natal =
        Resolve(QStringLiteral("natal"), Ambiente(Quarta), false, FeriadosPadrao(2003), &velho);
    EXPECT_EQ(natal.data, QDate(2004, 12, 25));
    EXPECT_EQ(velho.iAnoHoje, 2003);
}

TEST(datelva_Resolucao, FeriadoDeixaAListaDatada) {
    DataGuardada g;
    GuardaDataAtual(g, Quarta);
    const ColFeriados padrao = FeriadosPadrao(2005);
    EstadoData e{Antes, false, false, padrao};
    ResolveData(QStringLiteral("natal"), e, Ambiente(Quarta), g);
    ASSERT_NE(e.colFeriados, padrao);
    EXPECT_EQ(padrao->Count(), 12); // the list handed in is only read
    ASSERT_EQ(e.colFeriados->Count(), 12);
    EXPECT_EQ(e.colFeriados->item(0).Data, QStringLiteral("01/01/06"));
    EXPECT_TRUE(e.colFeriados->contem(QStringLiteral("25/12/05")));

    // A number leaves the list alone.
    const ColFeriados datada = e.colFeriados;
    ResolveData(QStringLiteral("25"), e, Ambiente(Quarta), g);
    EXPECT_EQ(e.colFeriados, datada);

    // An unresolved holiday text still leaves the dated list behind.
    EstadoData f{Antes, false, false, FeriadosPadrao(2005)};
    EXPECT_EQ(ResolveData(QStringLiteral("natal segunda"), f, Ambiente(Quarta), g),
              QStringLiteral("natal segunda"));
    EXPECT_TRUE(f.colFeriados->contem(QStringLiteral("25/12/05")));
}

TEST(datelva_Resolucao, FeriadosDoUsuario) {
    auto lista = std::make_shared<ColecaoFeriados>();
    lista->adiciona(QStringLiteral("20/01"), {QStringLiteral("20/01"), QStringLiteral("Dia da Cidade")});
    lista->adiciona(QStringLiteral("31/02"), {QStringLiteral("31/02"), QStringLiteral("Nunca")});
    lista->adiciona(QStringLiteral("Xyz"), {QStringLiteral("Xyz"), QStringLiteral("Sem data")});
    EXPECT_EQ(Resolve(QStringLiteral("dia da cidade"), Ambiente(Quarta), false, lista).data,
              QDate(2006, 1, 20));
    // A holiday with no real date cannot be dated: the name stays unresolved.
    EXPECT_FALSE(Resolve(QStringLiteral("nunca"), Ambiente(Quarta), false, lista).valida);
    EXPECT_FALSE(Resolve(QStringLiteral("sem data"), Ambiente(Quarta), false, lista).valida);
    // Holiday names are words of the box only while they are in its list.
    EXPECT_FALSE(Resolve(QStringLiteral("natal"), Ambiente(Quarta), false, lista).valida);
}

TEST(datelva_Resolucao, AutoPreenche) {
    const ColFeriados feriados = FeriadosPadrao(2005);
    struct {
        const char* digitado;
        const char* resto;
    } casos[] = {
        {"", ""},         {"S", "Seg"},    {"D", "Dom"},
        {"T", "Ter"},     {"Q", "Qua"},    {"Se", "eg"},
        {"Sex", "x"},     {"se", ""},      {"Sá", ""},
        {"Segunda", ""},  {"Ama", "anhã"}, {"Dep", "pois de amanhã"},
        {"Pr", "róxima"}, {"Nat", "tal"},  {"Dia do", "o Trabalho"},
        {"+", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AutoPreenche(QString::fromUtf8(c.digitado), feriados.get()), QString::fromUtf8(c.resto))
            << c.digitado;
    EXPECT_EQ(AutoPreenche(QStringLiteral("Nat"), nullptr), QString());
}
