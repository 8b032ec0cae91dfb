// The local time zone of the test process for a scope, and the days on which it skips an hour.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QtGlobal>
#include <ctime>

namespace zub::teste {

// Sets the process's TZ (and the C library's idea of it) until the end of the scope, then puts
// back what was there.
class FusoHorario {
public:
    explicit FusoHorario(const char* fuso)
        : m_tinha(qEnvironmentVariableIsSet("TZ")), m_antes(qgetenv("TZ")) {
        qputenv("TZ", fuso);
        ::tzset();
    }
    ~FusoHorario() {
        if (m_tinha)
            qputenv("TZ", m_antes);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    FusoHorario(const FusoHorario&) = delete;
    FusoHorario& operator=(const FusoHorario&) = delete;

private:
    bool m_tinha;
    QByteArray m_antes;
};

inline constexpr const char* kFusoSaoPaulo = "America/Sao_Paulo";

// Every day on which summer time began in São Paulo with the clock moved from midnight to one
// o'clock: in that zone, the midnight and the half hour after it do not exist on these days.
inline const QList<QDate>& DiasSemMeiaNoiteEmSaoPaulo() {
    static const QList<QDate> dias = {
        {1932, 10, 3},  {1949, 12, 1},  {1950, 12, 1},  {1951, 12, 1},  {1952, 12, 1},  {1963, 10, 23},
        {1965, 1, 31},  {1965, 12, 1},  {1966, 11, 1},  {1967, 11, 1},  {1985, 11, 2},  {1986, 10, 25},
        {1987, 10, 25}, {1988, 10, 16}, {1989, 10, 15}, {1990, 10, 21}, {1991, 10, 20}, {1992, 10, 25},
        {1993, 10, 17}, {1994, 10, 16}, {1995, 10, 15}, {1996, 10, 6},  {1997, 10, 6},  {1998, 10, 11},
        {1999, 10, 3},  {2000, 10, 8},  {2001, 10, 14}, {2002, 11, 3},  {2003, 10, 19}, {2004, 11, 2},
        {2005, 10, 16}, {2006, 11, 5},  {2007, 10, 14}, {2008, 10, 19}, {2009, 10, 18}, {2010, 10, 17},
        {2011, 10, 16}, {2012, 10, 21}, {2013, 10, 20}, {2014, 10, 19}, {2015, 10, 18}, {2016, 10, 16},
        {2017, 10, 15}, {2018, 11, 4}};
    return dias;
}

} // namespace zub::teste
