// Stored dates and date-times read back as the calendar date and clock time they write, whatever
// the local time zone: also on the days whose midnight the zone skips, and without seconds.
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Valor.h"
#include "program/core/bd/tests/FusoHorario.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <cstring>
#include <ctime>

using namespace zub;
using namespace zub::teste;

namespace {

// The zone that skips the midnights, one without any change and one ahead of UTC.
const char* const kFusos[] = {kFusoSaoPaulo, "UTC", "Asia/Tokyo"};

// The forms a stored day takes: the day alone, with a time (blank or "T"), with or without
// seconds, with milliseconds; each with the time it reads and the text it is written back as.
struct Forma {
    const char* sufixo;
    QTime hora;
    const char* reescrita;
};
const Forma kFormas[] = {
    {"", QTime(0, 0), "T00:00:00"},           {" 00:00:00", QTime(0, 0), "T00:00:00"},
    {"T00:30:00", QTime(0, 30), "T00:30:00"}, {" 00:30", QTime(0, 30), "T00:30:00"},
    {"T00:45", QTime(0, 45), "T00:45:00"},    {"T00:59:59.999", QTime(0, 59, 59, 999), "T00:59:59.999"},
};

// Whether the process's local zone has no 00:30 on day `d` (the C library's own reading).
bool ZonaPulaMeiaNoiteEMeia(const QDate& d) {
    std::tm t{};
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    t.tm_min = 30;
    t.tm_isdst = -1;
    std::mktime(&t);
    return t.tm_hour != 0 || t.tm_min != 30;
}

class DatasGuardadas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
    }
};

TEST_F(DatasGuardadas, DiasCujaMeiaNoiteOFusoPulaLemComoEscritosEmQualquerFuso) {
    for (const char* nomeFuso : kFusos) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        for (const QDate& dia : DiasSemMeiaNoiteEmSaoPaulo()) {
            if (std::strcmp(nomeFuso, kFusoSaoPaulo) == 0) {
                ASSERT_TRUE(ZonaPulaMeiaNoiteEMeia(dia)) << dia.toString(Qt::ISODate).toStdString();
            }
            for (const Forma& f : kFormas) {
                const QString guardada = TextoData(dia) + QString::fromLatin1(f.sufixo);
                SCOPED_TRACE(guardada.toStdString());
                const QDateTime lida = LeDataHora(guardada);
                EXPECT_EQ(lida.date(), dia);
                EXPECT_EQ(lida.time(), f.hora);
                EXPECT_EQ(TextoDataHora(lida), TextoData(dia) + QString::fromLatin1(f.reescrita));
                // The same text in a column, read as a bill's dates are read.
                Consulta c = bdPrestador.consulta(QStringLiteral("SELECT ? AS Data"), {guardada});
                try {
                    EXPECT_EQ(c.data("Data"), dia);
                    EXPECT_EQ(c.dataHora("Data").time(), f.hora);
                } catch (const Erro& e) {
                    ADD_FAILURE() << e.descricao().toStdString();
                }
            }
        }
    }
}

// What the program writes (a moment of the clock, a date, a restored date-time written as the
// archive held it) reads back as the text it wrote, whatever the zone it was written in.
TEST_F(DatasGuardadas, OQueOProgramaGravaVoltaComoOMesmoTexto) {
    for (const char* nomeFuso : kFusos) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        const QDateTime agora(QDate(2018, 11, 4), QTime(10, 30, 5, 123));
        const QDateTime semMilissegundos(QDate(2026, 12, 12), QTime(10, 30, 5));
        const QDateTime restaurada(QDate(2017, 10, 15), QTime(0, 15), Qt::UTC);
        const Valor valores[] = {Valor(agora), Valor(semMilissegundos), Valor(restaurada),
                                 Valor(QDate(1999, 10, 3))};
        const char* textos[] = {"2018-11-04T10:30:05.123", "2026-12-12T10:30:05", "2017-10-15T00:15:00",
                                "1999-10-03"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(valores[i].texto(), QString::fromLatin1(textos[i]));
            const QDateTime lida = LeDataHora(valores[i].texto());
            EXPECT_EQ(i == 3 ? TextoData(lida.date()) : TextoDataHora(lida), QString::fromLatin1(textos[i]));
        }
        // A date-time kept by older data or restored from an archive as it was written there:
        // with a blank, without seconds.
        for (const char* t :
             {"2019-07-01 10:00", "2019-07-01T10:00", "2019-07-01 10:00:00", "2019-07-01T10:00:00.000"}) {
            SCOPED_TRACE(t);
            const QDateTime lida = LeDataHora(QString::fromLatin1(t));
            EXPECT_EQ(lida.date(), QDate(2019, 7, 1));
            EXPECT_EQ(lida.time(), QTime(10, 0));
            EXPECT_EQ(TextoDataHora(lida), "2019-07-01T10:00:00");
        }
    }
}

TEST_F(DatasGuardadas, TextoQueNaoEDataNemDataHoraERecusado) {
    const char* const recusados[] = {"",
                                     "não é data",
                                     "2018-11-4",
                                     "2018-11-04x",
                                     "2018-13-01",
                                     "2018-02-29",
                                     "0000-01-01",
                                     "+2018-11-04",
                                     "02018-11-04",
                                     "04/11/2018",
                                     "20181104",
                                     "2018-11-04T",
                                     "2018-11-04 00",
                                     "2018-11-04T24:00",
                                     "2018-11-04T00:60",
                                     "2018-11-04T00:30:60",
                                     "2018-11-04T0:30",
                                     "2018-11-04T00:3",
                                     "2018-11-04T00:30:00.5",
                                     "2018-11-04T00:30:00.",
                                     "2018-11-04  00:30",
                                     "2018-11-04T 00:30",
                                     "2018-11-04\t00:30",
                                     "2018-11-04T00:30Z",
                                     "2018-11-04T00:30:00-03:00",
                                     "2018-11-04T00:30:00 BRST"};
    for (const char* nomeFuso : {kFusoSaoPaulo, "UTC"}) {
        const FusoHorario fuso(nomeFuso);
        for (const char* t : recusados) {
            SCOPED_TRACE(std::string(nomeFuso) + " " + t);
            EXPECT_FALSE(LeDataHora(QString::fromUtf8(t)).isValid());
            Consulta c = bdPrestador.consulta(QStringLiteral("SELECT ? AS DataFim"), {QString::fromUtf8(t)});
            try {
                c.data("DataFim");
                ADD_FAILURE() << "lido como data";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), 13);
                EXPECT_TRUE(e.descricao().endsWith(QStringLiteral(": DataFim")))
                    << e.descricao().toStdString();
            }
        }
    }
    // Blanks around a stored date are not part of it.
    EXPECT_EQ(LeDataHora(QStringLiteral(" 2018-11-04 ")).date(), QDate(2018, 11, 4));
    EXPECT_EQ(LeDataHora(QStringLiteral("2019-07-01 10:00 ")).time(), QTime(10, 0));
}

} // namespace
