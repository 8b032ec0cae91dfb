/*
 * Reads the current row of a recordset as typed values, whether the row sits in a snapshot's
 * stored rows or on a live SQLite statement. Every getter first resolves its Coluna through
 * indice, which checks that the recordset is open and on a row. campo then yields a full field,
 * while lido yields the value without copying a text. The numeric getters try lido first and build
 * a field only for a text or a real, so ComoTexto, ComoReal and ComoInteiro convert each kind the
 * same way whichever getter asked.
 */
#include "program/core/bd/Linha.h"

#include "plataforma/Erro.h"
#include "program/core/bd/CursorSqlite.h"
#include "program/core/bd/ErrosBanco.h"

#include <cmath>

namespace zub {

using detalhe::LeCampo;

namespace {
[[noreturn]] void LancaNulo(const QString& coluna) {
    throw Erro(erros::UsoInvalidoNulo, QStringLiteral("Uso inválido de Null: ") + coluna);
}
} // namespace

// The closed check comes before the end-of-rows check, so a closed recordset reports as closed
// even when it is also past its end.
int Linha::indice(const Coluna& c) const {
    if (!m_cursor || !m_cursor->aberto)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O conjunto de registros está fechado."));
    if (m_cursor->fim)
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    // A Coluna without a name is taken by position, from 0 up to one less than the number of
    // columns.
    if (c.nome().isEmpty()) {
        if (c.indice() < 0 || c.indice() >= m_cursor->nomes.size())
            throw Erro(erros::ItemNaoEncontrado,
                       QStringLiteral("Item não encontrado nesta coleção: %1").arg(c.indice()));
        return c.indice();
    }
    // The name as the statement spells it is kept beside its lower-case form: most readers
    // find their column without lower-casing the name on every row.
    auto it = m_cursor->indices.constFind(c.nome());
    if (it == m_cursor->indices.constEnd())
        it = m_cursor->indices.constFind(c.nome().toLower());
    if (it == m_cursor->indices.constEnd())
        throw Erro(erros::ItemNaoEncontrado,
                   QStringLiteral("Item não encontrado nesta coleção: ") + c.nome());
    return *it;
}

// A snapshot's field is copied out of its stored row; an open statement's field is read again from
// the column on every call.
detalhe::Campo Linha::campo(const Coluna& c) const {
    const int i = indice(c);
    if (m_cursor->instantaneo)
        return m_cursor->linhas[m_cursor->atual][i];
    return LeCampo(m_cursor->st, i);
}

namespace {
// A positional column is named by its number in error texts, e.g. position 2 as "2".
QString NomeDe(const Coluna& c) {
    return c.nome().isEmpty() ? QString::number(c.indice()) : c.nome();
}

// A real keeps 15 significant digits, so 0.1 reads "0.1" rather than a longer binary expansion; a
// text comes back as stored.
QString ComoTexto(const detalhe::Campo& f) {
    switch (f.tipo) {
    case Valor::Tipo::Inteiro:
        return QString::number(f.i);
    case Valor::Tipo::Real:
        return QString::number(f.d, 'g', 15);
    default:
        return f.s;
    }
}

// The column's name is made only for an error: reading a folder of thousands of rows would
// otherwise make one for every value read.
double ComoReal(const detalhe::Campo& f, const Coluna& nome) {
    switch (f.tipo) {
    case Valor::Tipo::Inteiro:
        return double(f.i);
    case Valor::Tipo::Real:
        return f.d;
    // A text is trimmed and read with a dot as decimal point, so " 3.5 " gives 3.5, while "abc"
    // raises the type error with the column's name.
    default: {
        bool ok = false;
        const double d = f.s.trimmed().toDouble(&ok);
        if (!ok)
            throw Erro(erros::TipoIncompativel,
                       TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") + NomeDe(nome));
        return d;
    }
    }
}

qint64 ComoInteiro(const detalhe::Campo& f, const Coluna& nome) {
    if (f.tipo == Valor::Tipo::Inteiro)
        return f.i;
    // A text is first read as a whole number, so 9007199254740993 keeps the last digit that a trip
    // through double would lose.
    if (f.tipo == Valor::Tipo::Texto) {
        bool ok = false;
        const qint64 i = f.s.trimmed().toLongLong(&ok);
        if (ok)
            return i;
    }
    const double d = ComoReal(f, nome);
    // Beyond 9.2e18, just under the largest qint64, the rounded value could not fit, so it raises;
    // otherwise it rounds half away from zero, 2.5 to 3 and -2.5 to -3.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw Erro(erros::Estouro, QStringLiteral("Estouro: ") + NomeDe(nome));
    return std::llround(d);
}
} // namespace

bool Linha::nulo(const Coluna& c) const {
    return lido(c).tipo == Valor::Tipo::Nulo;
}

QString Linha::texto(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoTexto(f);
}

QString Linha::texto(const Coluna& c, const QString& seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoTexto(f);
}

std::optional<QString> Linha::textoOuNulo(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        return std::nullopt;
    return ComoTexto(f);
}

// The numeric readers take a number or a Null as the row holds it, and make a field only for a
// text (or a real read as a whole number), which they convert or refuse.
qint64 Linha::inteiro(const Coluna& c) const {
    const Lido v = lido(c);
    if (v.tipo == Valor::Tipo::Inteiro)
        return v.inteiro;
    if (v.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    // Only a text or a real reaches here; campo reads the column again as a full field for
    // ComoInteiro.
    return ComoInteiro(campo(c), c);
}

qint64 Linha::inteiro(const Coluna& c, qint64 seNulo) const {
    const Lido v = lido(c);
    if (v.tipo == Valor::Tipo::Inteiro)
        return v.inteiro;
    if (v.tipo == Valor::Tipo::Nulo)
        return seNulo;
    return ComoInteiro(campo(c), c);
}

// Unlike the form with a default, this reads a full field even for a number.
double Linha::real(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoReal(f, c);
}

double Linha::real(const Coluna& c, double seNulo) const {
    const Lido v = lido(c);
    switch (v.tipo) {
    case Valor::Tipo::Nulo:
        return seNulo;
    case Valor::Tipo::Inteiro:
        return double(v.inteiro);
    case Valor::Tipo::Real:
        return v.real;
    case Valor::Tipo::Texto:
        break;
    }
    // A text falls through to ComoReal, which trims and parses it or raises the type error.
    return ComoReal(campo(c), c);
}

// Any nonzero number is true, e.g. -1; a Null raises through real, and a text is parsed as a
// number first.
bool Linha::booleano(const Coluna& c) const {
    return real(c) != 0;
}

bool Linha::booleano(const Coluna& c, bool seNulo) const {
    return real(c, seNulo ? 1.0 : 0.0) != 0;
}

QDate Linha::data(const Coluna& c) const {
    return dataHora(c).date();
}

// A Null gives an invalid value rather than an error; a number is turned into its text before
// LeDataHora reads it.
QDateTime Linha::dataHora(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        return {};
    const QDateTime d = LeDataHora(ComoTexto(f));
    if (!d.isValid())
        throw Erro(erros::TipoIncompativel,
                   TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") + NomeDe(c));
    return d;
}

QVariant Linha::valor(const Coluna& c) const {
    const auto f = campo(c);
    switch (f.tipo) {
    case Valor::Tipo::Nulo:
        return {};
    case Valor::Tipo::Inteiro:
        return QVariant(qlonglong(f.i));
    case Valor::Tipo::Real:
        return QVariant(f.d);
    case Valor::Tipo::Texto:
        return QVariant(f.s);
    }
    return {};
}

// Whole numbers and reals go through ComoTexto so they read exactly as texto shows them; an
// invalid QVariant gives an empty text and any other kind its own toString.
QString Linha::textoDe(const QVariant& v) {
    detalhe::Campo f;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::LongLong:
        f.tipo = Valor::Tipo::Inteiro;
        f.i = v.toLongLong();
        break;
    case QMetaType::Double:
        f.tipo = Valor::Tipo::Real;
        f.d = v.toDouble();
        break;
    default:
        return v.toString();
    }
    return ComoTexto(f);
}

int Linha::colunas() const {
    return m_cursor ? int(m_cursor->nomes.size()) : 0;
}

// An index out of range gives an empty name rather than an error.
QString Linha::nomeColuna(int i) const {
    return m_cursor ? m_cursor->nomes.value(i) : QString();
}

Linha::Lido Linha::lido(const Coluna& c) const {
    const int i = indice(c);
    Lido r;
    // On a snapshot the text pointer refers to the field in the stored row.
    if (m_cursor->instantaneo) {
        const detalhe::Campo& f = m_cursor->linhas[m_cursor->atual][i];
        r.tipo = f.tipo;
        r.inteiro = f.i;
        r.real = f.d;
        if (f.tipo == Valor::Tipo::Texto)
            r.texto = &f.s;
        return r;
    }
    // The column's value is read once and its parts from it, under the connection's mutex
    // when it has one (the workspace's connections have none: each is used by one thread).
    sqlite3_mutex* m = sqlite3_db_mutex(m_cursor->db);
    sqlite3_mutex_enter(m);
    // The value belongs to the statement and holds only until the statement steps, resets or is
    // finalized.
    sqlite3_value* v = sqlite3_column_value(m_cursor->st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        r.tipo = Valor::Tipo::Inteiro;
        r.inteiro = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        r.tipo = Valor::Tipo::Real;
        r.real = sqlite3_value_double(v);
        break;
    default: {
        // A blob reads as text, as texto() reads it.
        r.tipo = Valor::Tipo::Texto;
        // The text is asked for before its byte count, so the count is that of the UTF-8 form the
        // pointer holds.
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        r.utf8 = QByteArrayView(t, sqlite3_value_bytes(v));
        break;
    }
    }
    sqlite3_mutex_leave(m);
    return r;
}

std::optional<QByteArrayView> Linha::textoUtf8(const Coluna& c) const {
    const int i = indice(c);
    // A snapshot holds QString fields, not UTF-8 bytes, so the caller falls back to texto.
    if (m_cursor->instantaneo)
        return std::nullopt;
    sqlite3_mutex* m = sqlite3_db_mutex(m_cursor->db);
    sqlite3_mutex_enter(m);
    sqlite3_value* v = sqlite3_column_value(m_cursor->st, i);
    std::optional<QByteArrayView> r;
    // Only a stored text gives bytes; a Null, a number or a blob gives nothing.
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        r = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    sqlite3_mutex_leave(m);
    return r;
}

} // namespace zub
