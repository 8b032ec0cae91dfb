#include "EdicaoDataTextBox/Controle/Resolucao.h"

#include <QList>
#include <optional>

namespace zub::datelva {

const std::array<PalavraDia, 21>& aDiasSemana() {
    static const std::array<PalavraDia, 21> t = {{
        {"Seg", "Seg", 2},    {"Segunda", "Seg", 2}, {"Segunda-feira", "Seg", 2},
        {"Ter", "Ter", 3},    {"Terça", "Ter", 3},   {"Terça-feira", "Ter", 3},
        {"Qua", "Qua", 4},    {"Quarta", "Qua", 4},  {"Quarta-feira", "Qua", 4},
        {"Qui", "Qui", 5},    {"Quinta", "Qui", 5},  {"Quinta-feira", "Qui", 5},
        {"Sex", "Sex", 6},    {"Sexta", "Sex", 6},   {"Sexta-feira", "Sex", 6},
        {"Sab", "Sab", 7},    {"Sáb", "Sab", 7},     {"Sábado", "Sab", 7},
        {"Sabado", "Sab", 7}, {"Dom", "Dom", 1},     {"Domingo", "Dom", 1},
    }};
    return t;
}

const std::array<PalavraRelativa, 11>& aDiasRelativos() {
    static const std::array<PalavraRelativa, 11> t = {{
        {"Amanhã", '+', 1},
        {"Amanha", '+', 1},
        {"Ontem", '-', 1},
        {"Anteontem", '-', 2},
        {"Próxima", '+', 7},
        {"Próximo", '+', 7},
        {"Hoje", '+', 0},
        {"Passada", '-', 7},
        {"Passado", '-', 7},
        {"Depois de amanhã", '+', 2},
        {"Depois de amanha", '+', 2},
    }};
    return t;
}

DataGuardada& dataGuardada() {
    thread_local DataGuardada g;
    return g;
}

void GuardaDataAtual(DataGuardada& g, const QDate& hoje) {
    g.iMesHoje = hoje.month();
    g.iAnoHoje = hoje.year();
}

namespace {

struct Expressao {
    enum Tipo { Dia, Relativa, Feriado };
    QString texto;
    QChar sinal;
    int valor = 0;
    Tipo tipo = Relativa;
};

struct Palavra {
    QString texto; // lower case
    bool reconhecida = false;
};

bool EhDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool EhSeparador(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-');
}
bool EhProxima(const QString& t) {
    return t == QStringLiteral("Próxima") || t == QStringLiteral("Próximo");
}
bool EhPassada(const QString& t) {
    return t == QStringLiteral("Passada") || t == QStringLiteral("Passado");
}

// The working state of one resolution.
class Resolucao {
public:
    Resolucao(EstadoData& e, const AmbienteData& a, DataGuardada& g) : m_estado(e), m_amb(a), m_guardada(g) {}

    QString resolve(const QString& texto);

private:
    bool separaPalavras(QString texto);
    int procuraExpressao(const QString& palavra, int iPalavra);
    void analisaNumeros();
    std::optional<QString> caminhoNumerico();
    std::optional<QString> caminhoPalavras(const QString& texto);
    std::optional<QString> caminhoDeslocamento(bool bDepois);
    std::optional<QString> caminhoFeriado();
    void calculaDeslocamento(int k, int hojeSemana);

    EstadoData& m_estado;
    const AmbienteData& m_amb;
    DataGuardada& m_guardada;

    QList<Palavra> m_palavras;
    QList<Expressao> m_expressoes;
    int m_iFeriado = -1;
    int m_iDeslocamento = 0;
    bool m_bAchou = false;
    // Numeric scan; positions count from 1 within a word.
    bool m_bNumerico = false;
    int m_iPalavraNum = -1;
    int m_iUltimaPos = 0;
    int m_iInicio = 0;
    int m_iFim = 0;
    bool m_bInicio = false;
    bool m_bFim = false;
};

bool Resolucao::separaPalavras(QString texto) {
    texto += QLatin1Char(' ');
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (texto[i] != QLatin1Char(' '))
            continue;
        const QChar antes = i == 0 ? texto[i] : texto[i - 1];
        const QChar depois = i + 1 < n ? texto[i + 1] : QChar();
        if (EhDigito(antes) && EhDigito(depois))
            texto[i] = QLatin1Char('/'); // "25 12 2005" is "25/12/2005"
    }
    // Blanks alone separate words: a leading blank or two in a row leave an empty word, which
    // nothing recognises. The blank appended above, and blanks left at the end, close the last
    // word and open none.
    QStringList partes = texto.split(QLatin1Char(' '));
    while (!partes.isEmpty() && partes.last().isEmpty())
        partes.removeLast();
    for (const QString& p : partes)
        m_palavras.append({p.toLower(), false});
    return !partes.isEmpty();
}

int Resolucao::procuraExpressao(const QString& palavra, int iPalavra) {
    const QString p = palavra.toLower();
    m_bAchou = true;
    auto marca = [&](bool v) {
        if (iPalavra >= 0)
            m_palavras[iPalavra].reconhecida = v;
    };
    for (const PalavraDia& d : aDiasSemana()) {
        if (QString::fromUtf8(d.palavra).toLower() == p) {
            m_expressoes.append({QString::fromUtf8(d.forma), QLatin1Char('+'), d.dia, Expressao::Dia});
            marca(true);
            return -1;
        }
    }
    const auto& rel = aDiasRelativos();
    for (int i = 0; i < static_cast<int>(rel.size()); ++i) {
        if (QString::fromUtf8(rel[i].palavra).toLower() == p) {
            m_expressoes.append({QString::fromUtf8(rel[i].palavra), QLatin1Char(rel[i].sinal), rel[i].dias,
                                 Expressao::Relativa});
            marca(true);
            return i;
        }
    }
    // An empty word is the gap of two blanks, never a holiday, not even one without a name.
    if (m_estado.colFeriados && !p.isEmpty()) {
        for (const ItemFeriado& f : *m_estado.colFeriados) {
            if (f.Nome.toLower() == p) {
                m_expressoes.append({f.Nome, QChar(), 0, Expressao::Feriado});
                m_iFeriado = static_cast<int>(m_expressoes.size()) - 1;
                marca(true);
                return -1;
            }
        }
    }
    m_bAchou = false;
    marca(false);
    return 0;
}

void Resolucao::analisaNumeros() {
    for (int w = 0; w < m_palavras.size(); ++w) {
        const QString& p = m_palavras[w].texto;
        const int n = static_cast<int>(p.size());
        for (int pos = 1; pos <= n; ++pos) {
            const QChar c = p[pos - 1];
            const bool antesDigito = EhDigito(pos == 1 ? c : p[pos - 2]);
            const bool depoisDigito = EhDigito(pos == n ? c : p[pos]);
            const bool numerico =
                EhDigito(c) || EhDigito(p[0]) || (antesDigito && depoisDigito && EhSeparador(c));
            if (numerico) {
                if (!m_bInicio) {
                    m_iInicio = pos;
                    m_bInicio = true;
                }
                m_bNumerico = true;
                m_iPalavraNum = w;
                m_iUltimaPos = pos;
            } else if (m_bNumerico && !m_bFim) {
                m_iFim = m_iUltimaPos;
                m_bFim = true;
            }
        }
    }
    if (m_bNumerico && !m_bFim) {
        m_iFim = m_iUltimaPos;
        m_bFim = true;
    }
}

// The number pattern "##/##/##": digits filled in from the right, a number's leading
// zeros dropped ("050605" is "5/06/05"); a text that is not a number stays as it is.
QString Mascara(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return texto;
    for (QChar c : t)
        if (!EhDigito(c))
            return texto;
    const qulonglong v = t.toULongLong();
    const QString d = v == 0 ? QString() : QString::number(v);
    const QString g3 = d.right(2);
    const QString g2 =
        d.size() > 2 ? d.mid(qMax<qsizetype>(0, d.size() - 4), qMin<qsizetype>(2, d.size() - 2)) : QString();
    const QString g1 = d.size() > 4 ? d.left(d.size() - 4) : QString();
    return g1 + QLatin1Char('/') + g2 + QLatin1Char('/') + g3;
}

std::optional<QString> Resolucao::caminhoNumerico() {
    GuardaDataAtual(m_guardada, m_amb.hoje);
    const QString mes = QStringLiteral("%1").arg(m_guardada.iMesHoje, 2, 10, QLatin1Char('0'));
    const QString ano = QString::number(m_guardada.iAnoHoje);

    // The run may start in an earlier word than the one it ends in; a span that does not fit
    // the last numeric word is not a date.
    const QString& palavra = m_palavras[m_iPalavraNum].texto;
    if (m_iInicio < 1 || m_iFim < m_iInicio || m_iInicio > palavra.size())
        return std::nullopt;
    QString s = palavra.mid(m_iInicio - 1, m_iFim - m_iInicio + 1);

    bool temSeparador = false;
    for (QChar c : s)
        temSeparador = temSeparador || EhSeparador(c);
    if (temSeparador) {
        // Complete what was typed by the fields it holds: a day gets this month and year, a day
        // and month this year.
        QStringList campos;
        QString atual;
        for (QChar c : s) {
            if (EhSeparador(c)) {
                if (!atual.isEmpty())
                    campos << atual;
                atual.clear();
            } else {
                atual += c;
            }
        }
        if (!atual.isEmpty())
            campos << atual;
        if (campos.size() == 1)
            campos << mes << ano;
        else if (campos.size() == 2)
            campos << ano;
        s = campos.join(QLatin1Char('/'));
    } else {
        const qsizetype L = s.size();
        // Three digits are a day and a month in one of two readings ("112": 1/12 or 11/2), and
        // completed with the year they make no date of their own; the box does not pick one.
        if (L == 3)
            return std::nullopt;
        // One digit is a day.
        if (L == 1)
            s.prepend(QLatin1Char('0'));
        if (L <= 2)
            s += mes + QStringLiteral("%1").arg(m_guardada.iAnoHoje, 4, 10, QLatin1Char('0'));
        else if (L <= 4)
            s += ano;
    }

    QDate d = LeData(s, m_amb);
    if (d.isValid()) {
        s = FormataData(d, m_amb.sFormatoData);
    } else {
        // Digits with a four-digit year ("25122005") are read as ddmmyy.
        s = Mascara(s.left(4).trimmed() + s.right(2).trimmed());
        d = LeData(s, m_amb);
        if (d.isValid())
            s = FormataData(d, m_amb.sFormatoData);
    }
    if (!EhData(s, m_amb))
        return std::nullopt;
    return s;
}

void Resolucao::calculaDeslocamento(int k, int hojeSemana) {
    const Expressao& e = m_expressoes[k];
    if (e.tipo == Expressao::Dia) {
        // A weekday alone is the next such day, or today when today is that day.
        if (hojeSemana > e.valor)
            m_iDeslocamento = 7 - (hojeSemana - e.valor);
        else if (hojeSemana < e.valor)
            m_iDeslocamento = e.valor - hojeSemana;
        return;
    }
    m_iDeslocamento += e.sinal == QLatin1Char('+') ? e.valor : -e.valor;
}

std::optional<QString> Resolucao::caminhoDeslocamento(bool bDepois) {
    const int hojeSemana = m_amb.hoje.dayOfWeek() % 7 + 1; // Sunday = 1
    const int n = static_cast<int>(m_expressoes.size());
    // Every expression is applied: "domingo passado" is the Sunday of the past week, as
    // "segunda passada" is its Monday.
    for (int k = 0; k < n; ++k) {
        if (EhProxima(m_expressoes[k].texto)) {
            if (k + 1 >= n)
                return std::nullopt;
            if (m_expressoes[k + 1].valor == hojeSemana)
                calculaDeslocamento(k, hojeSemana);
        } else {
            // "depois de amanhã": skip the expression of "amanhã" and apply the phrase's.
            if (bDepois && ++k >= n)
                return std::nullopt;
            calculaDeslocamento(k, hojeSemana);
        }
    }
    return FormataData(m_amb.hoje.addDays(m_iDeslocamento), m_amb.sFormatoData);
}

std::optional<QString> Resolucao::caminhoFeriado() {
    const int anoHoje = m_guardada.iAnoHoje;
    m_estado.colFeriados = FeriadosDoAno(anoHoje, *m_estado.colFeriados, false, m_amb);

    const QString procurado = m_expressoes[m_iFeriado].texto.toUpper();
    QDate data;
    QString nome;
    for (const ItemFeriado& f : *m_estado.colFeriados) {
        if (f.Nome.toUpper() == procurado) {
            data = LeData(f.Data, m_amb);
            nome = f.Nome;
            break;
        }
    }
    // Lost to another holiday on the same date, or dated nowhere: nothing to show.
    if (!data.isValid())
        return std::nullopt;

    auto dataEm = [&](int ano, bool manter) -> QDate {
        const ColFeriados outro = FeriadosDoAno(ano, *m_estado.colFeriados, manter, m_amb);
        for (const ItemFeriado& f : *outro)
            if (f.Nome == nome)
                return LeData(f.Data, m_amb);
        return {};
    };

    bool valido = m_expressoes.size() == 1;
    for (const Expressao& e : m_expressoes) {
        if (EhProxima(e.texto)) {
            if (data < m_amb.hoje)
                data = dataEm(anoHoje + 1, false);
            valido = true;
        } else if (EhPassada(e.texto)) {
            // On the holiday itself, the last one is a year ago, as "segunda passada" typed on
            // a Monday is a week ago.
            if (data >= m_amb.hoje) {
                data = dataEm(anoHoje - 1, true);
                valido = true;
            }
        }
        if (!data.isValid())
            return std::nullopt;
    }
    if (!valido)
        return std::nullopt;
    return FormataData(data, m_amb.sFormatoData);
}

std::optional<QString> Resolucao::caminhoPalavras(const QString& texto) {
    for (int i = 0; i < m_palavras.size(); ++i)
        procuraExpressao(m_palavras[i].texto, i);

    // The phrase "depois de amanhã" is taken whole, with or without the tilde.
    const QString inteiro = texto.trimmed().toUpper();
    const bool bFrase =
        inteiro == QStringLiteral("DEPOIS DE AMANHÃ") || inteiro == QStringLiteral("DEPOIS DE AMANHA");
    QString resto;
    for (const Palavra& p : m_palavras) {
        if (bFrase || !p.reconhecida) {
            m_bAchou = false;
            resto += QLatin1Char(' ') + p.texto;
        }
    }
    if (!m_bAchou) {
        // Multi-word holiday names and the phrase above are found as a whole.
        procuraExpressao(resto.mid(1), -1);
        if (!m_bAchou)
            return std::nullopt;
    }
    if (m_iFeriado >= 0 && m_expressoes[m_iFeriado].tipo == Expressao::Feriado)
        return caminhoFeriado();
    return caminhoDeslocamento(bFrase);
}

QString Resolucao::resolve(const QString& texto) {
    m_estado.DataValida = false;
    if (texto.isEmpty() || texto == QStringLiteral(" "))
        return {};
    if (!m_estado.colFeriados)
        m_estado.colFeriados = std::make_shared<ColecaoFeriados>();

    if (!separaPalavras(texto))
        return texto; // blanks only
    // "Próxima" must come before and "Passada" after the word it qualifies.
    const QString ultima = m_palavras.last().texto.toUpper();
    const QString primeira = m_palavras.first().texto.toUpper();
    if (ultima == QStringLiteral("PRÓXIMA") || ultima == QStringLiteral("PRÓXIMO") ||
        primeira == QStringLiteral("PASSADA") || primeira == QStringLiteral("PASSADO"))
        return texto;

    analisaNumeros();
    const std::optional<QString> resultado = m_bNumerico ? caminhoNumerico() : caminhoPalavras(texto);
    if (!resultado)
        return texto;

    const QDate data = LeData(*resultado, m_amb);
    if (!data.isValid())
        return texto;
    const QString formatado =
        FormataData(data, m_estado.bDiadaSemana ? m_amb.sFormatoSemana() : m_amb.sFormatoData);
    m_estado.dlDatevalue = data;
    m_estado.DataValida = true;
    return formatado;
}

} // namespace

QString ResolveData(const QString& texto, EstadoData& estado, const AmbienteData& amb, DataGuardada& g) {
    return Resolucao(estado, amb, g).resolve(texto);
}

QString AutoPreenche(const QString& sExpressao, const ColecaoFeriados* feriados) {
    const qsizetype L = sExpressao.size();
    if (L == 0)
        return {};
    auto resto = [&](const QString& t) -> std::optional<QString> {
        if (t.left(L) == sExpressao)
            return t.mid(L - 1);
        return std::nullopt;
    };
    for (const PalavraDia& d : aDiasSemana())
        if (auto r = resto(QString::fromUtf8(d.forma)))
            return *r;
    for (const PalavraRelativa& p : aDiasRelativos())
        if (auto r = resto(QString::fromUtf8(p.palavra)))
            return *r;
    if (feriados)
        for (const ItemFeriado& f : *feriados)
            if (auto r = resto(f.Nome))
                return *r;
    return {};
}

} // namespace zub::datelva
