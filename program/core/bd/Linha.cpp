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

int Linha::indice(const Coluna& c) const {
    if (!m_cursor || !m_cursor->aberto)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O conjunto de registros está fechado."));
    if (m_cursor->fim)
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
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

detalhe::Campo Linha::campo(const Coluna& c) const {
    const int i = indice(c);
    if (m_cursor->instantaneo)
        return m_cursor->linhas[m_cursor->atual][i];
    return LeCampo(m_cursor->st, i);
}

namespace {
QString NomeDe(const Coluna& c) {
    return c.nome().isEmpty() ? QString::number(c.indice()) : c.nome();
}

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
    if (f.tipo == Valor::Tipo::Texto) {
        bool ok = false;
        const qint64 i = f.s.trimmed().toLongLong(&ok);
        if (ok)
            return i;
    }
    const double d = ComoReal(f, nome);
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw Erro(erros::Estouro, QStringLiteral("Estouro: ") + NomeDe(nome));
    return std::llround(d);
}
} // namespace

bool Linha::nulo(const Coluna& c) const {
    return campo(c).tipo == Valor::Tipo::Nulo;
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

qint64 Linha::inteiro(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoInteiro(f, c);
}

qint64 Linha::inteiro(const Coluna& c, qint64 seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoInteiro(f, c);
}

double Linha::real(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoReal(f, c);
}

double Linha::real(const Coluna& c, double seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoReal(f, c);
}

bool Linha::booleano(const Coluna& c) const {
    return real(c) != 0;
}

bool Linha::booleano(const Coluna& c, bool seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoReal(f, c) != 0;
}

QDate Linha::data(const Coluna& c) const {
    return dataHora(c).date();
}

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

QString Linha::nomeColuna(int i) const {
    return m_cursor ? m_cursor->nomes.value(i) : QString();
}

std::optional<QByteArrayView> Linha::textoUtf8(const Coluna& c) const {
    const int i = indice(c);
    if (m_cursor->instantaneo || sqlite3_column_type(m_cursor->st, i) != SQLITE_TEXT)
        return std::nullopt;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_cursor->st, i));
    return QByteArrayView(t, sqlite3_column_bytes(m_cursor->st, i));
}

} // namespace zub
