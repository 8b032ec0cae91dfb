/*
 * Keeps holiday lists as an ordered collection with case-insensitive keys, and builds them.
 * FeriadosPadrao makes a year's national holidays from fixed dates and Easter, FeriadosDoAno
 * redates a stored "dd/mm" list into one year's short dates, and the two text functions convert a
 * list to and from its "§"-separated form. Keys and items sit in two parallel lists that each
 * mutator changes together, and substitui is how both builders settle two holidays on one date.
 * Errors leave through Falha as Erro exceptions numbered from errosColecao.
 */
#include "EdicaoDataTextBox/Controle/Feriados.h"

#include "plataforma/Erro.h"

namespace zub::datelva {
namespace {

const QChar Separador(0x00A7); // "§"

[[noreturn]] void Falha(int numero, const QString& texto) {
    throw Erro(numero, texto);
}

enum class Movel { Nao, Carnaval, Paixao, Pascoa, Corpus };

Movel TipoMovel(const QString& nome) {
    // Upper-casing lets "páscoa" or "CARNAVAL" match; any other name, however close, is a
    // fixed-date holiday.
    const QString n = nome.toUpper();
    if (n == QStringLiteral("CARNAVAL"))
        return Movel::Carnaval;
    if (n == QStringLiteral("PAIXÃO DE CRISTO"))
        return Movel::Paixao;
    if (n == QStringLiteral("PÁSCOA"))
        return Movel::Pascoa;
    if (n == QStringLiteral("CORPUS CHRISTI"))
        return Movel::Corpus;
    return Movel::Nao;
}

QString DiaMes(const QDate& d) {
    return QStringLiteral("%1/%2")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

const ItemFeriado& ColecaoFeriados::item(int i) const {
    if (i < 0 || i >= m_itens.size())
        Falha(errosColecao::ArgumentoInvalido,
              QStringLiteral("Chamada de procedimento ou argumento inválido"));
    return m_itens[i];
}

const QString& ColecaoFeriados::chave(int i) const {
    // Called only for its bounds check, which raises error 5; the key list runs parallel to the
    // items.
    item(i);
    return m_chaves[i];
}

int ColecaoFeriados::indice(const QString& chave) const {
    for (int i = 0; i < m_chaves.size(); ++i)
        if (m_chaves[i].compare(chave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ColecaoFeriados::adiciona(const QString& chave, const ItemFeriado& item) {
    if (contem(chave))
        Falha(errosColecao::ChaveRepetida,
              QStringLiteral("Esta chave já está associada a um elemento desta coleção"));
    m_chaves.append(chave);
    m_itens.append(item);
}

void ColecaoFeriados::remove(const QString& chave) {
    const int i = indice(chave);
    if (i < 0)
        Falha(errosColecao::ArgumentoInvalido,
              QStringLiteral("Chamada de procedimento ou argumento inválido"));
    m_chaves.removeAt(i);
    m_itens.removeAt(i);
}

void ColecaoFeriados::substitui(const QString& chave, const ItemFeriado& item) {
    // Removing first sends the replacement to the end of the list rather than keeping the old
    // position.
    if (contem(chave))
        remove(chave);
    adiciona(chave, item);
}

// For 2024: a = 0, b = 1, c = 10, d = 4, e = 5, and 4 + 5 + 22 = 31, so 31 March; for 2025 d = 23
// and e = 6, giving 23 + 6 - 9 = 20 April.
QDate DomingoDePascoa(int ano) {
    const int a = ano % 4;
    const int b = ano % 7;
    const int c = ano % 19;
    const int d = (19 * c + 24) % 30;
    const int e = (2 * a + 4 * b + 6 * d + 5) % 7;
    if (d + e + 22 <= 31)
        return QDate(ano, 3, d + e + 22);
    int dia = d + e - 9;
    if (dia == 26)
        dia = 19;
    else if (dia == 25 && d == 28 && e == 6 && c > 10)
        dia = 18;
    return QDate(ano, 4, dia);
}

ColFeriados FeriadosPadrao(int ano) {
    const QDate pascoa = DomingoDePascoa(ano);
    const QDate paixao = pascoa.addDays(-2);
    const QDate tiradentes(ano, 4, 21);
    struct Entrada {
        QDate data;
        const char* nome;
    };
    QList<Entrada> entradas;
    entradas << Entrada{QDate(ano, 1, 1), "Confraternização Universal"}
             << Entrada{pascoa.addDays(-47), "Carnaval"};
    // The three holidays around 21 April go in date order.
    const Entrada ePaixao{paixao, "Paixão de Cristo"};
    const Entrada ePascoa{pascoa, "Páscoa"};
    const Entrada eTiradentes{tiradentes, "Tiradentes"};
    // In 2019 Easter fell on 21 April, so the order is Paixão, Páscoa, Tiradentes, and Tiradentes,
    // added last under the same "21/04" key, replaces Páscoa.
    if (paixao <= tiradentes) {
        entradas << ePaixao;
        if (pascoa <= tiradentes)
            entradas << ePascoa << eTiradentes;
        else
            entradas << eTiradentes << ePascoa;
    } else {
        entradas << eTiradentes << ePaixao << ePascoa;
    }
    entradas << Entrada{QDate(ano, 5, 1), "Dia do Trabalho"} << Entrada{pascoa.addDays(60), "Corpus Christi"}
             << Entrada{QDate(ano, 9, 7), "Independência do Brasil"}
             << Entrada{QDate(ano, 10, 12), "Nossa Senhora Aparecida"}
             << Entrada{QDate(ano, 11, 2), "Finados"}
             << Entrada{QDate(ano, 11, 15), "Proclamação da República"}
             << Entrada{QDate(ano, 12, 25), "Natal"};
    auto lista = std::make_shared<ColecaoFeriados>();
    for (const auto& e : entradas) {
        const QString data = DiaMes(e.data);
        lista->substitui(data, {data, QString::fromUtf8(e.nome)});
    }
    return lista;
}

ColFeriados FeriadosDoAno(int ano, const ColecaoFeriados& lista, bool manter, const AmbienteData& amb) {
    // Movable holidays get their canonical name and a date from that year's Easter; others keep
    // their name and use their stored day and month.
    auto dataNoAno = [&](const ItemFeriado& item, int a, QString& nome) -> QDate {
        switch (TipoMovel(item.Nome)) {
        case Movel::Carnaval:
            nome = QStringLiteral("Carnaval");
            return DomingoDePascoa(a).addDays(-47);
        case Movel::Paixao:
            nome = QStringLiteral("Paixão de Cristo");
            return DomingoDePascoa(a).addDays(-2);
        case Movel::Pascoa:
            nome = QStringLiteral("Páscoa");
            return DomingoDePascoa(a);
        case Movel::Corpus:
            nome = QStringLiteral("Corpus Christi");
            return DomingoDePascoa(a).addDays(60);
        case Movel::Nao:
            break;
        }
        nome = item.Nome;
        const auto dm = LeDiaMes(item.Data, amb);
        if (!dm)
            return {};
        // An impossible day, such as 29 February in a common year, yields an invalid date that the
        // loop skips.
        return QDate(a, dm->second, dm->first);
    };

    const QDate umAnoAtras = amb.hoje.addYears(-1);
    auto r = std::make_shared<ColecaoFeriados>();
    for (const ItemFeriado& item : lista) {
        QString nome;
        QDate d = dataNoAno(item, ano, nome);
        if (!d.isValid())
            continue;
        // With hoje 10/03/2025 and ano 2025, 01/01/2025 moves to 01/01/2026 when manter is false
        // but stays when it is true, being less than a year past.
        if ((!manter && d < amb.hoje) || d < umAnoAtras)
            d = dataNoAno(item, ano + 1, nome);
        if (!d.isValid())
            continue;
        // The new key is the formatted date, so two holidays landing on the same day keep the
        // later one in list order.
        const QString data = FormataData(d, amb.sFormatoData);
        r->substitui(data, {data, nome});
    }
    return r;
}

QString FeriadosParaTexto(const ColecaoFeriados& lista) {
    QString t;
    for (const ItemFeriado& item : lista)
        t += item.Data + Separador + item.Nome.trimmed() + Separador;
    return t;
}

ColFeriados TextoParaFeriados(const QString& texto) {
    auto lista = std::make_shared<ColecaoFeriados>();
    qsizetype pos = 0;
    while (pos < texto.size()) {
        const qsizetype fimData = texto.indexOf(Separador, pos);
        // Each entry needs two separators; a text missing either raises error 5 quoting what is
        // left from pos on.
        const qsizetype fimNome = fimData < 0 ? -1 : texto.indexOf(Separador, fimData + 1);
        if (fimNome < 0)
            Falha(errosColecao::ArgumentoInvalido,
                  QStringLiteral("Lista de feriados inválida: falta \"§\" depois de \"%1\"")
                      .arg(texto.mid(pos)));
        const QString data = texto.mid(pos, fimData - pos);
        // The date text is both key and Data, so a repeated date raises 457 from adiciona; an
        // empty text gives an empty list.
        lista->adiciona(data, {data, texto.mid(fimData + 1, fimNome - fimData - 1)});
        pos = fimNome + 1;
    }
    return lista;
}

} // namespace zub::datelva
