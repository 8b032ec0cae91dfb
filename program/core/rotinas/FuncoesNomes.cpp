/*
 * Puts names and addresses into display form. FormataTexto acts only when bFormataNome is set:
 * mode 1 formats a name, mode 2 abbreviates the street type with FormataEndereco and then formats
 * the result as a name. FormataNome cleans the caller's text in place, cuts it into words at
 * blanks and dots, and hands each to CorrigePalavra, which takes a replacement from the
 * preposition table or else capitalizes. The overloads without a table use colPreposicoes.
 */
#include "program/core/rotinas/FuncoesNomes.h"

#include "program/core/bd/Bancos.h"

namespace zub {

namespace {
// formas are the capital spellings of a type's first word; abreviatura is the UTF-8 text put in
// its place.
struct TipoLogradouro {
    QStringList formas;
    const char* abreviatura;
};

// Compared with the first word in capitals; the first row holding it wins.
const QList<TipoLogradouro>& TiposLogradouro() {
    // A function-local static, built on the first call.
    static const QList<TipoLogradouro> t = {
        {{"ACESSO", "AC"}, "Ac."},
        {{"ALAMEDA", "AL", "ALAM."}, "Al."},
        {{"AVENIDA", "AV", "AVEN", "AVEN."}, "Av."},
        {{"BECO", "BC"}, "Bc."},
        {{"CAMINHO", "CAM"}, "Cam."},
        {{"DISTRITO", "DT", "DISTR", "DISTR."}, "Dt."},
        {{"ESPLANADA", "ESP", "ESPL", "ESPL.", "ESPLAN", "ESPLAN."}, "Esp."},
        {{"ESTRADA", "EST", "ESTR", "ESTR."}, "Est."},
        {{"ELEVADA", "EVD", "ELEV", "ELEV."}, "Evd."},
        {{"FAVELA", "FAV"}, "Fav."},
        {{"FAZENDA", "FAZ", "FAZEN", "FAZEN."}, "Faz."},
        {{"GRANJA", "GJA"}, "Gja."},
        {{"ILHA", "IA", "IL."}, "Ia."},
        {{"LADEIRA", "LD", "LAD."}, "Ld."},
        {{"LARGO", "LG"}, "Lg."},
        {{"LOTEAMENTO", "LOT", "LOTEAM", "LOTEAM."}, "Lot."},
        {{QStringLiteral("PRAÇA"), QStringLiteral("PÇ"), "PR", "PR."}, "Pç."},
        {{"PARQUE", "PRQ"}, "Prq."},
        {{"RUA", "R"}, "R."},
        {{"RODOVIA", "ROD", "RODOV", "RODOV."}, "Rod."},
        {{"TRAVESSA", "TV", "TRAV", "TRAV."}, "Tv."},
        {{"TREVO", "TRV"}, "TRV."},
        {{"VIA", "V"}, "V."},
        {{"VIADUTO", "VD", "VIAD", "VIAD."}, "Vd."},
    };
    return t;
}

// Capitals of one character without changing the text's length ("ß" stays "ß").
QString Capitaliza(const QString& palavra) {
    if (palavra.isEmpty())
        return palavra;
    // "mARIA" becomes "Maria".
    QString s = palavra.mid(1).toLower();
    s.prepend(palavra.at(0).toUpper());
    return s;
}
} // namespace

QString FormataTexto(QString& sTexto, int iModo) {
    return FormataTexto(sTexto, iModo, colPreposicoes);
}

QString FormataTexto(QString& sTexto, int iModo, const TabelaPreposicoes& tabela) {
    // Switched off, the text comes back exactly as given, not even cleaned.
    if (!bFormataNome)
        return sTexto;
    switch (iModo) {
    case 1:
        return FormataNome(sTexto, tabela);
    case 2: {
        QString endereco = FormataEndereco(sTexto);
        return FormataNome(endereco, tabela);
    }
    // Any mode other than 1 or 2 gives the empty text.
    default:
        return {};
    }
}

QString FormataNome(QString& sTexto) {
    return FormataNome(sTexto, colPreposicoes);
}

QString FormataNome(QString& sTexto, const TabelaPreposicoes& tabela) {
    if (sTexto.isNull())
        sTexto = QLatin1String("");
    // Cleaned in place, so the caller's text keeps the trimmed, single-spaced form.
    RemoveEspacosDuplos(sTexto);
    const QString& s = sTexto;
    QString resultado;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype branco = s.indexOf(QLatin1Char(' '), inicio);
        const qsizetype ponto = s.indexOf(QLatin1Char('.'), inicio);
        if (branco < 0 && ponto < 0) {
            resultado += CorrigePalavra(s.mid(inicio), tabela);
            break;
        }
        const qsizetype sep = branco < 0 ? ponto : ponto < 0 ? branco : std::min(branco, ponto);
        // The word keeps its dot and loses its blank: "S. SILVA" yields "S.", then a lone blank
        // that the next test skips, then "Silva", so no double blank.
        const QString palavra = s.mid(inicio, sep - inicio + 1).trimmed();
        if (!palavra.isEmpty() && palavra != QLatin1String(".")) {
            resultado += CorrigePalavra(palavra, tabela);
            resultado += QLatin1Char(' ');
        }
        inicio = sep + 1;
    }
    // Each word but the last gets a blank after it; a text ending in a dot or blank leaves one
    // trailing blank, as "A." gives "A. ".
    return resultado;
}

QString CorrigePalavra(const QString& sPalavra) {
    return CorrigePalavra(sPalavra, colPreposicoes);
}

QString CorrigePalavra(const QString& sPalavra, const TabelaPreposicoes& tabela) {
    if (!ArrayVazio(tabela)) {
        const QString maiusculas = sPalavra.toUpper();
        const QString* achada = nullptr;
        // The table is flat pairs (even places the word, odd its replacement), compared in
        // capitals; an unpaired last entry is never read.
        for (qsizetype i = 0; i + 1 < tabela.size(); i += 2) {
            if (tabela.at(i).toUpper() == maiusculas)
                achada = &tabela.at(i + 1); // the last equal row wins
        }
        if (achada)
            return *achada;
    }
    // "PAULISTA" becomes "Paulista".
    return Capitaliza(sPalavra);
}

QString FormataEndereco(QString& sTexto) {
    RemoveEspacosDuplos(sTexto);
    QString primeira = PrimeiraParte(sTexto);
    const QString resto = UltimaParte(sTexto);
    const QString maiusculas = primeira.toUpper();
    for (const TipoLogradouro& t : TiposLogradouro()) {
        // "AV PAULISTA" becomes "Av. PAULISTA", which mode 2 then turns into "Av. Paulista".
        if (t.formas.contains(maiusculas)) {
            primeira = QString::fromUtf8(t.abreviatura);
            break;
        }
    }
    // A single word keeps a blank after it: "RUA" gives "R. ".
    return primeira + QLatin1Char(' ') + resto;
}

QString PrimeiraParte(const QString& sTexto) {
    const qsizetype i = sTexto.indexOf(QLatin1Char(' '));
    return i < 0 ? sTexto : sTexto.left(i);
}

QString UltimaParte(const QString& sTexto) {
    const qsizetype i = sTexto.indexOf(QLatin1Char(' '));
    return i < 0 ? QString() : sTexto.mid(i + 1);
}

QString RemoveEspacosDuplos(QString& sTexto) {
    // Trim blanks only: tabs and other white space stay where they are.
    qsizetype i = 0, f = sTexto.size();
    // Only ' ' is trimmed and collapsed; a run of blanks inside becomes one.
    while (i < f && sTexto.at(i) == QLatin1Char(' '))
        ++i;
    while (f > i && sTexto.at(f - 1) == QLatin1Char(' '))
        --f;
    QString s;
    s.reserve(f - i);
    for (qsizetype k = i; k < f; ++k) {
        const QChar c = sTexto.at(k);
        if (c == QLatin1Char(' ') && !s.isEmpty() && s.back() == QLatin1Char(' '))
            continue;
        s.append(c);
    }
    // Written back to the caller's text and also returned.
    sTexto = s;
    return sTexto;
}

bool ArrayVazio(const TabelaPreposicoes& tabela) {
    return tabela.isEmpty();
}

} // namespace zub
