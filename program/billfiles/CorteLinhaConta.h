// A line of a bill file as the critique cuts it, before any rule looks at it: its numbers read
// once, its fields as views, and what the rules ask of the fields after the amount (blanks,
// zeros, a unit) answered once. Two cuts make the same values: the general one, field by field
// with the field readers, for any line; and the quick one, straight from the digits, for the
// usual line (campos_conta::LinhaComum), whose shape already answers most of the questions.
// A field a new rule needs is cut in both; `CamposDiferentes` names the fields in which two
// cuts of one line differ, for the tests and the fuzz targets that hold the two together.
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zub::corte_conta {

// What the cut of a line reads of its bill and group.
struct ContextoLinha {
    // The year of the designativo's start date (0 without one) and whether it has one.
    int anoInicio = 0;
    bool comInicio = false;
    // The year of the bill's end date (0 without one).
    int anoFim = 0;
    // The group is an expense sheet.
    bool despesas = false;
};

// A field of up to two characters zero-filled to two (CompletaZeros of its trimmed text).
struct Indicador {
    char c[2] = {'0', '0'};
    QByteArrayView vista() const { return QByteArrayView(c, 2); }
    bool zeros() const { return c[0] == '0' && c[1] == '0'; }
};

// A line of a group as cut.
struct CorteLinha {
    QByteArrayView v;
    int ref = 0, folha = 0;
    qint64 dias = 0, ocorr = 0, valor = 0, trLinha = 0;
    // The start day and month in the designativo's year (or, across New Year, the end's).
    std::optional<int> periodo;
    QByteArrayView cgc, codigo, urgencia, brasindice, unidade, filler;
    // The assistant and access-way indicators zero-filled.
    Indicador aux, vias;
    // The older layout: nothing but blanks after the 84th character.
    bool antigo = false;
    // The first thirteen bytes are plain spaces.
    bool inicioEmBranco = false;
    // A unit of measure given.
    bool comUnidade = false;
    // An expense line of a Brasíndice material (code 701).
    bool materialBrasindice = false;
    // No Brasíndice code: blank or thirteen zeros.
    bool semBrasindice = false;
    // A Brasíndice code that is neither zeros and blanks nor of value 0.
    bool brasindiceComValor = false;
    // The filler holds only blanks.
    bool fillerEmBranco = false;
};

// The period of a usual line looked at last (yyyymmdd in the designativo's year, its month and
// day as written) and whether it is a date there: the lines of a group mostly repeat it.
struct PeriodoVisto {
    int periodo = -1;
    bool existe = false;
};

// The general cut: every field by the field readers (`c` emptied first). A number field that
// does not convert raises 13 with its label in `rotulo` ("OcorrDias 48,5").
void CortaLinha(QByteArrayView v, const ContextoLinha& x, CorteLinha& c, const char*& rotulo);
// The quick cut of the usual line into the same values, every field written over what `c` held;
// false, with nothing cut, for any other line.
bool CortaLinhaComum(QByteArrayView v, const ContextoLinha& x, PeriodoVisto& visto, CorteLinha& c);

// The names of the fields in which two cuts differ (a view differs when it does not cover the
// same bytes of the line), each with both values; empty when they agree.
QStringList CamposDiferentes(const CorteLinha& a, const CorteLinha& b);

} // namespace zub::corte_conta
