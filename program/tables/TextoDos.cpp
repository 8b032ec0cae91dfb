#include "program/tables/TextoDos.h"

#include "comum/Cp1252.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <optional>

namespace zub::texto_dos {

namespace {

// Where a byte of kSinaisDos is a sign of DOS text, its neighbours read in Windows-1252.
enum class LugarDoSinal {
    ColadoALetra,                      // a letter before it or after it
    DepoisDeLetra,                     // a letter before it
    DepoisDeLetraColadoAMinuscula,     // a letter before it, and a small letter before it or after it
    AntesDeMaiuscula,                  // a capital after it
    AntesDeMaiusculaSemMinuscula,      // a capital after it, and no small letter before it
    EntreMaiusculas,                   // a capital after it, or a capital before it closing the word
    DentroDaPalavra,                   // a letter before it, and a letter or another byte past ASCII
                                       // after it, other than the no-break space
    DepoisDeLetraOuAlgarismo,          // a letter or a digit before it
    DepoisDeAlgarismo,                 // a digit before it
    FechandoDepoisDeLetraOuAlgarismo,  // a letter or a digit before it, and no letter after it
    AbrindoPalavraOuDepoisDeAlgarismo, // no letter before it and a letter after it, or a digit before it
    Sozinho,                           // no letter on either side
    CedilhaForaDoPortugues,            // a letter before it, where Portuguese never writes "Ç": before "E",
                                       // "I" or "Y", or after a consonant other than "C", "L", "N", "P", "R"
};
struct SinalDos {
    unsigned char byte;
    LugarDoSinal lugar;
};
// Byte, what Windows-1252 reads, what DOS reads (850; 860 where it differs). Not here, as no
// place of theirs is one Windows-1252 text never writes them in (TextoDos.h): 0x85 "…" ("à"),
// 0x8C "Œ" ("î"; "Ô" in 860), 0x91 "‘" ("æ"; "À"), 0x93 "“" ("ô"), 0x94 "”" ("ö"; "õ"), 0x96 "–"
// ("û"; "Ú") and 0xA0, the no-break space ("á"): their words are the dictionary's.
constexpr SinalDos kSinaisDos[] = {
    {0x80, LugarDoSinal::DentroDaPalavra},                   // "€": "Ç"
    {0x81, LugarDoSinal::ColadoALetra},                      // a control: "ü"
    {0x82, LugarDoSinal::ColadoALetra},                      // "‚": "é"
    {0x83, LugarDoSinal::ColadoALetra},                      // "ƒ": "â"
    {0x84, LugarDoSinal::DepoisDeLetra},                     // "„": "ä"; "ã" in 860
    {0x86, LugarDoSinal::ColadoALetra},                      // "†": "å"; "Á" in 860
    {0x87, LugarDoSinal::ColadoALetra},                      // "‡": "ç"
    {0x88, LugarDoSinal::ColadoALetra},                      // "ˆ": "ê"
    {0x89, LugarDoSinal::ColadoALetra},                      // "‰": "ë"; "Ê" in 860
    {0x8B, LugarDoSinal::ColadoALetra},                      // "‹": "ï"; "Í" in 860
    {0x8D, LugarDoSinal::ColadoALetra},                      // a control: "ì"; "Â" in 860
    {0x8E, LugarDoSinal::DepoisDeLetra},                     // "Ž": "Ä"; "Ã" in 860
    {0x8F, LugarDoSinal::ColadoALetra},                      // a control: "Å"; "Â" in 860
    {0x90, LugarDoSinal::ColadoALetra},                      // a control: "É"
    {0x9A, LugarDoSinal::AntesDeMaiuscula},                  // "š": "Ü"
    {0x9D, LugarDoSinal::ColadoALetra},                      // a control: "Ø"; "Ù" in 860
    {0x9F, LugarDoSinal::ColadoALetra},                      // "Ÿ": "ƒ"; "Ó" in 860
    {0xA1, LugarDoSinal::DepoisDeLetra},                     // "¡": "í"
    {0xA2, LugarDoSinal::ColadoALetra},                      // "¢": "ó"
    {0xA3, LugarDoSinal::ColadoALetra},                      // "£": "ú"
    {0xA4, LugarDoSinal::ColadoALetra},                      // "¤": "ñ"
    {0xA5, LugarDoSinal::ColadoALetra},                      // "¥": "Ñ"
    {0xA6, LugarDoSinal::DepoisDeLetraOuAlgarismo},          // "¦": "ª"
    {0xA7, LugarDoSinal::DepoisDeLetra},                     // "§": "º"
    {0xB5, LugarDoSinal::DepoisDeLetra},                     // "µ": "Á"
    {0xB6, LugarDoSinal::ColadoALetra},                      // "¶": "Â"
    {0xC6, LugarDoSinal::DepoisDeLetraColadoAMinuscula},     // "Æ": "ã"
    {0xC7, LugarDoSinal::CedilhaForaDoPortugues},            // "Ç": "Ã"
    {0xD2, LugarDoSinal::ColadoALetra},                      // "Ò": "Ê"
    {0xE0, LugarDoSinal::EntreMaiusculas},                   // "à": "Ó"
    {0xE2, LugarDoSinal::EntreMaiusculas},                   // "â": "Ô"
    {0xE5, LugarDoSinal::EntreMaiusculas},                   // "å": "Õ"
    {0xE6, LugarDoSinal::AbrindoPalavraOuDepoisDeAlgarismo}, // "æ": "µ"
    {0xE9, LugarDoSinal::AntesDeMaiusculaSemMinuscula},      // "é": "Ú"
    {0xF1, LugarDoSinal::Sozinho},                           // "ñ": "±"
    {0xF8, LugarDoSinal::DepoisDeAlgarismo},                 // "ø": "°"
    {0xFD, LugarDoSinal::FechandoDepoisDeLetraOuAlgarismo},  // "ý": "²"
};

// The offset of the first byte that is a sign of DOS text by kSinaisDos, -1 where none is.
qsizetype PrimeiroSinalDosBytes(QByteArrayView v) {
    static const auto lugares = [] {
        std::array<std::optional<LugarDoSinal>, 256> r{};
        for (const SinalDos& s : kSinaisDos)
            r[s.byte] = s.lugar;
        return r;
    }();
    const auto em = [&](qsizetype i) -> char32_t {
        return i < 0 || i >= v.size() ? 0 : comum::UnicodeDeCp1252(static_cast<unsigned char>(v[i]));
    };
    const auto letra = [](char32_t c) { return QChar::isLetter(c); };
    const auto maiuscula = [](char32_t c) { return QChar::isUpper(c); };
    const auto minuscula = [](char32_t c) { return QChar::isLower(c); };
    const auto algarismo = [](char32_t c) { return QChar::isDigit(c); };
    for (qsizetype i = 0; i < v.size(); ++i) {
        const auto b = static_cast<unsigned char>(v[i]);
        if (b < 0x80 || !lugares[b])
            continue;
        const char32_t a = em(i - 1), d = em(i + 1);
        bool sinal = false;
        switch (*lugares[b]) {
        case LugarDoSinal::ColadoALetra:
            sinal = letra(a) || letra(d);
            break;
        case LugarDoSinal::DepoisDeLetra:
            sinal = letra(a);
            break;
        case LugarDoSinal::DepoisDeLetraColadoAMinuscula:
            sinal = letra(a) && (minuscula(a) || minuscula(d));
            break;
        case LugarDoSinal::AntesDeMaiuscula:
            sinal = maiuscula(d);
            break;
        case LugarDoSinal::AntesDeMaiusculaSemMinuscula:
            sinal = maiuscula(d) && !minuscula(a);
            break;
        case LugarDoSinal::EntreMaiusculas:
            sinal = maiuscula(d) || (maiuscula(a) && !letra(d));
            break;
        case LugarDoSinal::DentroDaPalavra: {
            const auto depois = i + 1 < v.size() ? static_cast<unsigned char>(v[i + 1]) : 0;
            sinal = letra(a) && (letra(d) || (depois >= 0x80 && depois != 0xA0));
            break;
        }
        case LugarDoSinal::DepoisDeLetraOuAlgarismo:
            sinal = letra(a) || algarismo(a);
            break;
        case LugarDoSinal::DepoisDeAlgarismo:
            sinal = algarismo(a);
            break;
        case LugarDoSinal::FechandoDepoisDeLetraOuAlgarismo:
            sinal = (letra(a) || algarismo(a)) && !letra(d);
            break;
        case LugarDoSinal::AbrindoPalavraOuDepoisDeAlgarismo:
            sinal = (!letra(a) && letra(d)) || algarismo(a);
            break;
        case LugarDoSinal::Sozinho:
            sinal = !letra(a) && !letra(d);
            break;
        case LugarDoSinal::CedilhaForaDoPortugues: {
            const char32_t base = QChar::toUpper(a);
            const bool consoante =
                base >= U'A' && base <= U'Z' && !QByteArrayView("AEIOUCLNPR").contains(char(base));
            sinal = letra(a) && (QStringView(u"EIYÉÊÍ").contains(QChar(QChar::toUpper(d))) || consoante);
            break;
        }
        }
        if (sinal)
            return i;
    }
    return -1;
}

// The dictionary knows lone letters and fragments of two ("à", "pã", "dã"), which a sign or an
// abbreviation of Windows-1252 reads as in DOS by chance ("·" after "Ã", "PÇ" for "PEÇA"): a
// word of fewer letters decides nothing. The short words of Portuguese written in DOS ("SÓ" is
// "Sà", "pó" "p¢") hold signs of their own.
constexpr qsizetype kLetrasDaPalavraDos = 3;

// What each byte reads as in a page, and whether that is a letter: worked out once a page.
struct LetrasDaPagina {
    const paginas_codigo::PaginaUmByte* pagina = nullptr;
    std::array<bool, 256> letra{};
    // An ASCII letter or an accented letter of Portuguese: the only letters a word of the
    // dictionary holds (DicionarioPtBr.h).
    std::array<bool, 256> dePortugues{};
};
LetrasDaPagina Letras(const paginas_codigo::PaginaUmByte* pagina) {
    LetrasDaPagina r;
    r.pagina = pagina;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = pagina == nullptr ? comum::UnicodeDeCp1252(uchar(b))
                           : b < 0x80        ? char32_t(b)
                                             : char32_t(pagina->altos[b - 0x80]);
        r.letra[size_t(b)] = QChar::isLetter(c);
        r.dePortugues[size_t(b)] =
            b < 0x80 ? r.letra[size_t(b)]
                     : c < 0x10000 && QStringView(u"ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü").contains(QChar(c));
    }
    return r;
}

// Text of a DOS page reads as text there: a text whose readings in DOS 850 and in DOS 860 both
// hold a line or a block of the pages' drawings ("ÍMÃ€AB" is "═M├ÇAB" in both, "2º REFORÇO"
// "2║ REFORÃO" and "2║ REFOR╟O") is no DOS text, whatever sign it holds in Windows-1252.
bool LidaEmDos(QByteArrayView texto) {
    static const paginas_codigo::PaginaUmByte* const paginas[] = {paginas_codigo::PaginaUmByteDe(850),
                                                                  paginas_codigo::PaginaUmByteDe(860)};
    const auto desenho = [](char16_t c) { return c >= 0x2500 && c <= 0x259F; };
    for (const paginas_codigo::PaginaUmByte* pagina : paginas)
        if (std::none_of(texto.cbegin(), texto.cend(), [&](char b) {
                const auto u = static_cast<unsigned char>(b);
                return u >= 0x80 && desenho(pagina->altos[u - 0x80]);
            }))
            return true;
    return false;
}

// Whether a word of a DOS reading, of letters of Portuguese, may be one: none where "Ã" stands
// after a vowel or before a letter other than "O", "E", "I", "Í", "S", "Z", "M" ("PEÇA" of
// Windows-1252 is "PEÃA" in DOS 850, "AÇO" "AÃO", "SERVIÇO" "SERVIÃO", "NEBULIZAÇ" "NEBULIZAÃ"),
// "ÃO" before a letter other than "S", "Z" ("LENÇOL" is "LENÃOL"), "À" after a letter ("etc…"
// is "etcà"), "Õ" before a letter other than "E" ("Custo”" of DOS 860 is "Custoõ"), or "Ô" opening
// a word before a letter other than "N", "M", "H", as every word of the dictionary that opens with
// it ("ônibus", "ômega", "ôh"; "“alto" is "ôalto", "“sonda" "ôsonda"), or "K", "W", "Y", which Portuguese
// writes only in names and words of other languages ("MÖLNLYCKE" is "MÍLNLYCKE"), of either case (see the
// header).
bool FormaDePalavra(QStringView dos) {
    static const QString vogais = QStringLiteral("aeiouáéíóúâêôõàü");
    static const QString depoisDoTil = QStringLiteral("oeiíszm");
    for (qsizetype k = 0; k < dos.size(); ++k) {
        const QChar c = dos[k].toLower();
        const QChar antes = k > 0 ? dos[k - 1].toLower() : QChar();
        const QChar depois = k + 1 < dos.size() ? dos[k + 1].toLower() : QChar();
        if (c == u'ã' && ((k > 0 && (vogais.contains(antes) || antes == u'ã')) ||
                          (k + 1 < dos.size() && !depoisDoTil.contains(depois))))
            return false;
        if (c == u'ã' && depois == u'o' && k + 2 < dos.size() &&
            !QStringView(u"sz").contains(dos[k + 2].toLower()))
            return false;
        if (c == u'à' && k > 0)
            return false;
        if (c == u'k' || c == u'w' || c == u'y')
            return false;
        if (c == u'õ' && depois != u'e')
            return false;
        if (c == u'ô' && k == 0 && !QStringView(u"nmh").contains(depois))
            return false;
    }
    return true;
}

// The offset of the first byte past ASCII of the first word of a text that the spelling
// dictionary knows in DOS 850 or DOS 860 and not in Windows-1252 (see the header), -1 where there
// is none or the dictionary is not installed. Only the words holding a byte past ASCII are made
// text.
qsizetype PrimeiraPalavraDos(QByteArrayView v) {
    static const LetrasDaPagina paginas[] = {Letras(paginas_codigo::PaginaUmByteDe(850)),
                                             Letras(paginas_codigo::PaginaUmByteDe(860))};
    static const LetrasDaPagina cp1252 = Letras(nullptr);
    constexpr unsigned char kEspacoFixo = 0xA0; // a blank in Windows-1252, "á" in DOS
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(v[i]); };
    const auto conhece = [](QStringView w) { return !w.isEmpty() && leitor_linhas::PalavraPortuguesa(w); };
    const auto em1252 = [&](qsizetype de, qsizetype ate) {
        return DeCp1252(v.sliced(de, ate - de).toByteArray());
    };
    for (const LetrasDaPagina& pagina : paginas) {
        for (qsizetype i = 0; i < v.size();) {
            if (!pagina.letra[byte(i)]) {
                ++i;
                continue;
            }
            qsizetype j = i, alto = -1;
            bool dePortugues = true;
            for (; j < v.size() && pagina.letra[byte(j)]; ++j) {
                if (alto < 0 && byte(j) >= 0x80)
                    alto = j;
                dePortugues = dePortugues && pagina.dePortugues[byte(j)];
            }
            // A word of Windows-1252 text reads in DOS as letters no word of Portuguese holds
            // ("LABORATÓRIO" is "LABORATËRIO"), or holds them where none does ("PEÇA" is "PEÃA"):
            // no word is looked up there, and a file of such text never waits for the dictionary.
            if (alto >= 0 && j - i >= kLetrasDaPalavraDos && dePortugues) {
                const QString dos = NaPagina(*pagina.pagina, v.sliced(i, j - i));
                if (FormaDePalavra(dos) && conhece(dos)) {
                    // The Windows-1252 word: those bytes without the no-break spaces at their
                    // ends, with the letters glued to them where there is none; a sign or a
                    // no-break space inside makes it no word.
                    qsizetype de = i, ate = j;
                    while (de < ate && byte(de) == kEspacoFixo)
                        ++de;
                    while (ate > de && byte(ate - 1) == kEspacoFixo)
                        --ate;
                    qsizetype antes = de, depois = ate;
                    if (de == i)
                        while (antes > 0 && cp1252.letra[byte(antes - 1)])
                            --antes;
                    if (ate == j)
                        while (depois < v.size() && cp1252.letra[byte(depois)])
                            ++depois;
                    if (!conhece(em1252(de, ate)) && !conhece(em1252(antes, depois)))
                        return alto;
                }
            }
            i = j;
        }
    }
    return -1;
}

QString EntreAspas(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// "0x90"
QString Hexa(unsigned char b) {
    return QStringLiteral("0x") + QString::number(uint(b), 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString NaPagina(const paginas_codigo::PaginaUmByte& pagina, QByteArrayView v) {
    QString r(v.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (const char c : v) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = b < 0x80 ? char16_t(b) : pagina.altos[b - 0x80];
    }
    return r;
}

QByteArrayView PalavraEm(QByteArrayView v, qsizetype i) {
    const auto separa = [](char c) { return c == ' ' || c == '"'; };
    qsizetype de = i, ate = i + 1;
    while (de > 0 && !separa(v[de - 1]))
        --de;
    while (ate < v.size() && !separa(v[ate]))
        ++ate;
    return v.sliced(de, ate - de);
}

qsizetype PrimeiroSinal(QByteArrayView v) {
    if (!LidaEmDos(v))
        return -1;
    const qsizetype i = PrimeiroSinalDosBytes(v);
    return i >= 0 ? i : PrimeiraPalavraDos(v);
}

QString TextoSinal(QByteArrayView palavra, char byte) {
    const QString em850 = NaPagina(*paginas_codigo::PaginaUmByteDe(850), palavra);
    const QString em860 = NaPagina(*paginas_codigo::PaginaUmByteDe(860), palavra);
    // A control character is shown as what stands for a character that cannot be shown.
    QString em1252 = DeCp1252(palavra.toByteArray());
    for (QChar& c : em1252)
        if (CaractereDeControle(c.unicode()))
            c = QChar(0xFFFD);
    const auto b = static_cast<unsigned char>(byte);
    const char32_t c = comum::UnicodeDeCp1252(b);
    const QString sinal =
        CaractereDeControle(c)
            ? QStringLiteral("o caractere de controle %1 (o byte %1), que não é texto, em %2")
                  .arg(Hexa(b), EntreAspas(em1252))
            : QStringLiteral("%1, com o byte %2 (%3) fora de lugar")
                  .arg(EntreAspas(em1252), Hexa(b), EntreAspas(QString::fromUcs4(&c, 1)));
    return sinal + QStringLiteral("; em DOS 850 esses bytes são ") + EntreAspas(em850) +
           (em860 == em850 ? QString() : QStringLiteral(", e em DOS 860 ") + EntreAspas(em860));
}

QString PorQueNaoCp1252(std::initializer_list<QByteArrayView> campos) {
    for (const QByteArrayView campo : campos) {
        const qsizetype i = PrimeiroSinal(campo);
        if (i < 0)
            continue;
        return QStringLiteral("o arquivo parece gravado numa página de código do DOS: não é UTF-8, e lido em "
                              "Windows-1252 a linha traz ") +
               TextoSinal(PalavraEm(campo, i), campo[i]) +
               QStringLiteral(
                   ". Abra o arquivo num editor na página de código do DOS em que ele foi gravado, "
                   "grave-o em UTF-8, de preferência com a marca de ordem de bytes (BOM), e importe-o de "
                   "novo.");
    }
    return {};
}

QByteArrayView Coluna(QByteArrayView linha, qsizetype de, qsizetype n) {
    de = std::min(de, linha.size());
    return linha.sliced(de, std::min(n, linha.size() - de));
}

} // namespace zub::texto_dos
