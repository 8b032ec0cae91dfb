#include "program/tables/TextoDos.h"

#include "comum/Cp1252.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"

#include <QChar>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>

namespace zub::texto_dos {

namespace {

// Where a byte of kSinaisDos is a sign of DOS text, its neighbours read in Windows-1252.
enum class LugarDoSinal {
    DepoisDeLetraOuFracoDepoisDeAlgarismo, // a letter before it; a digit before it, a weak sign
    ColadoALetra,                          // a letter before it or after it
    DepoisDeLetra,                         // a letter before it
    DepoisDeLetraColadoAMinuscula,         // a letter before it, and a small letter before it or after it
    AntesDeMaiuscula,                      // a capital after it
    AntesDeMaiusculaSemMinuscula,          // a capital after it, and no small letter before it
    EntreMaiusculas,                       // a capital after it, or a capital before it closing the word
    DentroDaPalavra,                       // a letter before it, and anything after it but what closes a
                                           // word: a blank, a no-break space, a mark of punctuation
    DepoisDeLetraOuAlgarismo,              // a letter or a digit before it
    DepoisDeAlgarismo,                     // a digit before it
    FechandoDepoisDeLetraOuAlgarismo,      // a letter or a digit before it, and no letter after it
    AbrindoPalavraOuDepoisDeAlgarismo,     // no letter before it and a letter after it, or a digit before it
    Sozinho,                               // no letter on either side
    CedilhaForaDoPortugues, // a letter before it, where Portuguese never writes "Ç": before "E",
                            // "I" or "Y", or after a consonant other than "C", "L", "N", "P", "R"
    // Weak signs:
    FracoFechandoDepoisDeConsoante, // closing a word after a consonant other than "G" or "Q"
    FracoSemLetraDepois,            // no letter after it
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
    {0x80, LugarDoSinal::DentroDaPalavra},                       // "€": "Ç"
    {0x81, LugarDoSinal::ColadoALetra},                          // a control: "ü"
    {0x82, LugarDoSinal::ColadoALetra},                          // "‚": "é"
    {0x83, LugarDoSinal::ColadoALetra},                          // "ƒ": "â"
    {0x84, LugarDoSinal::DepoisDeLetra},                         // "„": "ä"; "ã" in 860
    {0x86, LugarDoSinal::ColadoALetra},                          // "†": "å"; "Á" in 860
    {0x87, LugarDoSinal::ColadoALetra},                          // "‡": "ç"
    {0x88, LugarDoSinal::ColadoALetra},                          // "ˆ": "ê"
    {0x89, LugarDoSinal::ColadoALetra},                          // "‰": "ë"; "Ê" in 860
    {0x8B, LugarDoSinal::ColadoALetra},                          // "‹": "ï"; "Í" in 860
    {0x8D, LugarDoSinal::ColadoALetra},                          // a control: "ì"; "Â" in 860
    {0x8E, LugarDoSinal::DepoisDeLetra},                         // "Ž": "Ä"; "Ã" in 860
    {0x8F, LugarDoSinal::ColadoALetra},                          // a control: "Å"; "Â" in 860
    {0x90, LugarDoSinal::ColadoALetra},                          // a control: "É"
    {0x9A, LugarDoSinal::AntesDeMaiuscula},                      // "š": "Ü"
    {0x9D, LugarDoSinal::ColadoALetra},                          // a control: "Ø"; "Ù" in 860
    {0x9F, LugarDoSinal::ColadoALetra},                          // "Ÿ": "ƒ"; "Ó" in 860
    {0xA1, LugarDoSinal::DepoisDeLetra},                         // "¡": "í"
    {0xA2, LugarDoSinal::ColadoALetra},                          // "¢": "ó"
    {0xA3, LugarDoSinal::ColadoALetra},                          // "£": "ú"
    {0xA4, LugarDoSinal::ColadoALetra},                          // "¤": "ñ"
    {0xA5, LugarDoSinal::ColadoALetra},                          // "¥": "Ñ"
    {0xA6, LugarDoSinal::DepoisDeLetraOuAlgarismo},              // "¦": "ª"
    {0xA7, LugarDoSinal::DepoisDeLetraOuFracoDepoisDeAlgarismo}, // "§": "º"
    {0xAB, LugarDoSinal::FracoSemLetraDepois},                   // "«": "½"
    {0xB5, LugarDoSinal::DepoisDeLetra},                         // "µ": "Á"
    {0xB6, LugarDoSinal::ColadoALetra},                          // "¶": "Â"
    {0xC6, LugarDoSinal::DepoisDeLetraColadoAMinuscula},         // "Æ": "ã"
    {0xC7, LugarDoSinal::CedilhaForaDoPortugues},                // "Ç": "Ã"
    {0xD2, LugarDoSinal::ColadoALetra},                          // "Ò": "Ê"
    {0xE0, LugarDoSinal::EntreMaiusculas},                       // "à": "Ó"
    {0xE2, LugarDoSinal::EntreMaiusculas},                       // "â": "Ô"
    {0xE5, LugarDoSinal::EntreMaiusculas},                       // "å": "Õ"
    {0xE6, LugarDoSinal::AbrindoPalavraOuDepoisDeAlgarismo},     // "æ": "µ"
    {0xE9, LugarDoSinal::AntesDeMaiusculaSemMinuscula},          // "é": "Ú"
    {0xF1, LugarDoSinal::Sozinho},                               // "ñ": "±"
    {0xF8, LugarDoSinal::DepoisDeAlgarismo},                     // "ø": "°"
    {0xFC, LugarDoSinal::FracoFechandoDepoisDeConsoante},        // "ü": "³" in 850
    {0xFD, LugarDoSinal::FechandoDepoisDeLetraOuAlgarismo},      // "ý": "²"
};

// How much a byte of kSinaisDos where it stands tells of DOS text: a strong sign refuses its table
// whatever the rest holds; a weak one where the rest of the table does not say Windows-1252.
enum class Forca { Nenhuma, Fraca, Forte };

// The sign of DOS text the byte `i` of a text is by kSinaisDos.
Forca ForcaDoSinal(QByteArrayView v, qsizetype i) {
    static const auto lugares = [] {
        std::array<std::optional<LugarDoSinal>, 256> r{};
        for (const SinalDos& s : kSinaisDos)
            r[s.byte] = s.lugar;
        return r;
    }();
    const auto b = static_cast<unsigned char>(v[i]);
    if (b < 0x80 || !lugares[b])
        return Forca::Nenhuma;
    const auto em = [&](qsizetype k) -> char32_t {
        return k < 0 || k >= v.size() ? 0 : comum::UnicodeDeCp1252(static_cast<unsigned char>(v[k]));
    };
    const auto letra = [](char32_t c) { return QChar::isLetter(c); };
    const auto maiuscula = [](char32_t c) { return QChar::isUpper(c); };
    const auto minuscula = [](char32_t c) { return QChar::isLower(c); };
    const auto algarismo = [](char32_t c) { return QChar::isDigit(c); };
    const char32_t a = em(i - 1), d = em(i + 1);
    bool sinal = false;
    switch (*lugares[b]) {
    case LugarDoSinal::DepoisDeLetraOuFracoDepoisDeAlgarismo:
        return letra(a) ? Forca::Forte : algarismo(a) ? Forca::Fraca : Forca::Nenhuma;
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
    case LugarDoSinal::DentroDaPalavra:
        // "?" follows too: a converter writes it for a letter the page lacks ("SOLUÇ?O" of DOS
        // 437, which has no "Ã").
        sinal = letra(a) && d != 0 && d != U' ' && d != U'\t' && d != 0xA0 &&
                !QStringView(u".,;:!)]}/'\"").contains(QChar(d));
        break;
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
    case LugarDoSinal::FracoFechandoDepoisDeConsoante: {
        const char32_t base = a < 0x80 ? QChar::toUpper(a) : 0;
        return base >= U'A' && base <= U'Z' && !QByteArrayView("AEIOUGQ").contains(char(base)) && !letra(d)
                   ? Forca::Fraca
                   : Forca::Nenhuma;
    }
    case LugarDoSinal::FracoSemLetraDepois:
        return letra(d) ? Forca::Nenhuma : Forca::Fraca;
    case LugarDoSinal::CedilhaForaDoPortugues: {
        const char32_t base = QChar::toUpper(a);
        const bool consoante =
            base >= U'A' && base <= U'Z' && !QByteArrayView("AEIOUCLNPR").contains(char(base));
        sinal = letra(a) && (QStringView(u"EIYÉÊÍ").contains(QChar(QChar::toUpper(d))) || consoante);
        break;
    }
    }
    return sinal ? Forca::Forte : Forca::Nenhuma;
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
    // What no DOS text of Portuguese holds in its page glued to a letter or a digit: a line or a
    // block of the pages' drawings (U+2500 to U+259F), or a letter of no word of Portuguese where
    // Windows-1252 reads an accented letter of Portuguese ("ç" is "þ" in DOS 850, "τ" in 860).
    std::array<bool, 256> desenho{};
    // The lines and blocks of the drawings alone.
    std::array<bool, 256> caixa{};
    std::array<bool, 256> letraOuAlgarismo{};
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
        const auto portugues = [](char32_t l) {
            return l < 0x10000 && QStringView(u"ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü").contains(QChar(l));
        };
        r.desenho[size_t(b)] =
            pagina != nullptr && b >= 0x80 &&
            ((c >= 0x2500 && c <= 0x259F) ||
             (r.letra[size_t(b)] && !portugues(c) && portugues(comum::UnicodeDeCp1252(uchar(b)))));
        r.caixa[size_t(b)] = pagina != nullptr && b >= 0x80 && c >= 0x2500 && c <= 0x259F;
        r.letraOuAlgarismo[size_t(b)] = r.letra[size_t(b)] || QChar::isDigit(c);
    }
    return r;
}

const LetrasDaPagina& Pagina850() {
    static const LetrasDaPagina r = Letras(paginas_codigo::PaginaUmByteDe(850));
    return r;
}
const LetrasDaPagina& Pagina860() {
    static const LetrasDaPagina r = Letras(paginas_codigo::PaginaUmByteDe(860));
    return r;
}
const LetrasDaPagina& Pagina1252() {
    static const LetrasDaPagina r = Letras(nullptr);
    return r;
}

// What ends a word (PalavraEm).
bool Separa(char c) {
    return c == ' ' || c == '"';
}

// Whether DOS's "á" may stand between the letters `a` and `p` (as Windows-1252 reads them) inside a
// word of Portuguese: between small letters, not after "a", "e", "o" nor before "a", "e", "i",
// "o", where no word of Portuguese writes it ("cápsula", "diária"; a web page's no-break space
// stands there in every list: "fita" and one and "adesiva", "luva" and one and "de").
bool AguaNoMeio(char32_t a, char32_t p) {
    return QChar::isLower(a) && QChar::isLower(p) && a != U'a' && a != U'e' && a != U'o' && p != U'a' &&
           p != U'e' && p != U'i' && p != U'o';
}

// The bytes of a word that stand in a run of drawings or alone as a separator, one flag a byte.
using Sequencias = QVarLengthArray<bool, 64>;

// The drawings DOS users typed alone between blanks, as separators and frames ("─", "═", "│",
// "║", the corners "┌", "┐", "┘", "┼"), whose Windows-1252 readings ("Ä", "Í", "³", "º", "Ú",
// "¿", "Ù", "Å") no Windows-1252 text writes alone.
constexpr bool DesenhoSozinho(unsigned char b) {
    return b == 0xC4 || b == 0xCD || b == 0xB3 || b == 0xBA || b == 0xDA || b == 0xBF || b == 0xD9 ||
           b == 0xC5;
}

// Where a word (bytes between blanks) holds drawings of both DOS pages as DOS users typed them
// as separators and frames, and no Windows-1252 text writes their Windows-1252 readings: a run of
// two or more of the same ("───" is "ÄÄÄ"), of three or more ("┌──" is "ÚÄÄ"), or one of
// DesenhoSozinho with no letter or digit beside it ("│" is "³"). "ÇÃ" of Windows-1252, "╟├" in
// DOS 860, is no such run. The flags of their bytes, none where there is none.
bool SequenciasDeDesenho(QByteArrayView palavra, Sequencias& r) {
    const LetrasDaPagina &p850 = Pagina850(), &p860 = Pagina860(), &cp1252 = Pagina1252();
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(palavra[i]); };
    const auto caixa = [&](qsizetype i) { return p850.caixa[byte(i)] && p860.caixa[byte(i)]; };
    bool alguma = false;
    r.clear();
    r.resize(palavra.size(), false);
    for (qsizetype i = 0; i < palavra.size();) {
        if (!caixa(i)) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool iguais = true;
        for (; j < palavra.size() && caixa(j); ++j)
            iguais = iguais && byte(j) == byte(i);
        const qsizetype n = j - i;
        const bool sozinho = n == 1 && DesenhoSozinho(byte(i)) &&
                             (i == 0 || !cp1252.letraOuAlgarismo[byte(i - 1)]) &&
                             (j == palavra.size() || !cp1252.letraOuAlgarismo[byte(j)]);
        if (n >= 3 || (n == 2 && iguais) || sozinho) {
            std::fill(r.begin() + i, r.begin() + j, true);
            alguma = true;
        }
        i = j;
    }
    return alguma;
}

// Whether a word (bytes between blanks) reads in both DOS 850 and DOS 860 as what no DOS text of
// Portuguese holds in its own page, glued to a letter or a digit of that reading: a drawing
// (Windows-1252's "Ã", "Á", "Ú", "É", "Â", "Ê", "Í", "º", "°" are drawings in both: "SOLUÇÃO" is
// "SOLUÃ├O" and "SOLU╟├O", "2º" "2║") or a letter of no word of Portuguese where Windows-1252
// reads an accented letter of Portuguese ("ação" is "aþÒo" and "aτπo"). A drawing between blanks
// ("─", "│", "═", which DOS users typed as dashes and separators) tells nothing.
// One page's part (the drawings in runs or alone as separators, SequenciasDeDesenho, left out).
bool DesenhoColado(const LetrasDaPagina& p, QByteArrayView palavra, const Sequencias& sequencias) {
    for (qsizetype i = 0; i < palavra.size(); ++i) {
        const auto b = static_cast<unsigned char>(palavra[i]);
        if (!p.desenho[b] || sequencias[i])
            continue;
        if ((i > 0 && p.letraOuAlgarismo[static_cast<unsigned char>(palavra[i - 1])]) ||
            (i + 1 < palavra.size() && p.letraOuAlgarismo[static_cast<unsigned char>(palavra[i + 1])]))
            return true;
    }
    return false;
}

// Whether a word (bytes between blanks) holds a no-break space glued to a digit, or before an
// opening bracket: a blank of Windows-1252 text copied from a web page ("500" and one and "mg",
// "Inj" and one and "500mg", "Seg" and one and "(caixa)"), where DOS would read "á" glued to a
// number or a bracket, as no text of Portuguese writes it.
bool EspacoFixoDeEspacar(QByteArrayView palavra) {
    const auto algarismo = [](char c) { return c >= '0' && c <= '9'; };
    for (qsizetype i = 0; i < palavra.size(); ++i) {
        if (static_cast<unsigned char>(palavra[i]) != 0xA0)
            continue;
        if ((i > 0 && algarismo(palavra[i - 1])) ||
            (i + 1 < palavra.size() &&
             (algarismo(palavra[i + 1]) || palavra[i + 1] == '(' || palavra[i + 1] == '[')))
            return true;
    }
    return false;
}

// Whether a word of a DOS reading, of letters of Portuguese, may be one: none where "Ã" stands
// before a letter other than "O", "E", "I", "Í", "S", "Z", "M" or after another "Ã" ("PEÇA" of
// Windows-1252 is "PEÃA" in DOS 850), "ÃO" before a letter other than "S", "Z" ("LENÇOL" is
// "LENÃOL"), "À" after a letter ("etc…" is "etcà"), "Õ" before a letter other than "E"
// ("Custo”" of DOS 860 is "Custoõ"), or "Ô" opening a word before a letter other than "N", "M",
// "H", as every word of the dictionary that opens with it ("ônibus", "ômega", "ôh"; "“alto" is
// "ôalto"), or "K", "W", "Y", which Portuguese writes only in names and words of other languages
// ("MÖLNLYCKE" is "MÍLNLYCKE"), of either case (see the header). "Ã" after a vowel is looked up:
// "REGIÃO", "UNIÃO", "JOÃO".
bool FormaDePalavra(QStringView dos, bool estrangeiras = true) {
    static const QString depoisDoTil = QStringLiteral("oeiíszm");
    for (qsizetype k = 0; k < dos.size(); ++k) {
        const QChar c = dos[k].toLower();
        const QChar antes = k > 0 ? dos[k - 1].toLower() : QChar();
        const QChar depois = k + 1 < dos.size() ? dos[k + 1].toLower() : QChar();
        if (c == u'ã' && (antes == u'ã' || (k + 1 < dos.size() && !depoisDoTil.contains(depois))))
            return false;
        if (c == u'ã' && depois == u'o' && k + 2 < dos.size() &&
            !QStringView(u"sz").contains(dos[k + 2].toLower()))
            return false;
        if (c == u'à' && k > 0)
            return false;
        if (c == u'á' && ((k > 0 && QStringView(u"aeo").contains(antes)) ||
                          (k + 1 < dos.size() && QStringView(u"aeio").contains(depois))))
            return false;
        if (estrangeiras && (c == u'k' || c == u'w' || c == u'y'))
            return false;
        if (c == u'õ' && depois != u'e')
            return false;
        if (c == u'ô' && k == 0 && !QStringView(u"nmh").contains(depois))
            return false;
    }
    return true;
}

// Whether a page reads in a word (bytes between blanks) letters of Portuguese, a byte past ASCII
// among them, where no word of Portuguese holds them ("PEÇA" is "PEÃA" in DOS 850, "etc…"
// "etcà"; FormaDePalavra without its rule on "K", "W", "Y", which names of DOS text hold).
bool FormaForaDoPortugues(const LetrasDaPagina& p, QByteArrayView palavra) {
    for (qsizetype i = 0; i < palavra.size();) {
        if (!p.letra[static_cast<unsigned char>(palavra[i])]) {
            ++i;
            continue;
        }
        qsizetype j = i;
        bool alto = false, dePortugues = true;
        for (; j < palavra.size() && p.letra[static_cast<unsigned char>(palavra[j])]; ++j) {
            alto = alto || static_cast<unsigned char>(palavra[j]) >= 0x80;
            dePortugues = dePortugues && p.dePortugues[static_cast<unsigned char>(palavra[j])];
        }
        if (alto && dePortugues && j - i >= kLetrasDaPalavraDos &&
            !FormaDePalavra(NaPagina(*p.pagina, palavra.sliced(i, j - i)), false))
            return true;
        i = j;
    }
    return false;
}

// Whether a word (bytes between blanks) is Windows-1252's by its bytes: both DOS readings hold
// what no DOS text of Portuguese holds (a drawing glued to a letter or a digit, letters where no
// word of Portuguese holds them), or it holds a no-break space as a web page's blank.
bool DoWindows1252PorSeusBytes(QByteArrayView palavra, const Sequencias& sequencias) {
    const auto semPortugues = [&](const LetrasDaPagina& p) {
        return DesenhoColado(p, palavra, sequencias) || FormaForaDoPortugues(p, palavra);
    };
    return (semPortugues(Pagina850()) && semPortugues(Pagina860())) || EspacoFixoDeEspacar(palavra);
}

// Whether the bytes [de, ate) of a text, a word in a DOS reading `dos`, tell DOS text on their
// own where that reading is a word of Portuguese: their Windows-1252 reading holds what no word
// holds, a sign inside the word ("term“metro", "SA–DE", "P™E"), "µ" ("µLCOOL"), or a no-break
// space between small letters where DOS's "á" may stand ("c" and one and "psula", "Di" and one and
// "ria"): not after "a", "e", "o" nor before "a", "e", "i", "o", as no word of Portuguese writes
// "á" there and a web page's blank stands there in every list ("fita" and one and "adesiva").
bool DizDosPorSi(QByteArrayView v, qsizetype de, qsizetype ate) {
    for (qsizetype i = de; i < ate; ++i) {
        const auto b = static_cast<unsigned char>(v[i]);
        if (b < 0x80)
            continue;
        if (b == 0xA0) {
            if (i == de || i + 1 == ate)
                continue;
            if (AguaNoMeio(comum::UnicodeDeCp1252(static_cast<unsigned char>(v[i - 1])),
                           comum::UnicodeDeCp1252(static_cast<unsigned char>(v[i + 1]))))
                return true;
            continue;
        }
        if (b == 0xB5 || !QChar::isLetter(comum::UnicodeDeCp1252(b)))
            return true;
    }
    return false;
}

// Whether a DOS reading is of one case, as every word the dictionary is asked about
// (DicionarioPtBr.h): all capitals, all small letters, or a capital and small ones ("ÁGUA",
// "água", "Água"; not "gazeáestÚril" of "gaze", a no-break space and "estéril").
bool DeUmaCaixa(QStringView dos) {
    return std::none_of(dos.begin(), dos.end(), [](QChar c) { return c.isLower(); }) ||
           std::none_of(dos.begin() + (dos.isEmpty() ? 0 : 1), dos.end(),
                        [](QChar c) { return c.isUpper(); });
}

bool Conhece(QStringView w) {
    return !w.isEmpty() && leitor_linhas::PalavraPortuguesa(w);
}

QString EntreAspas(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// "0x90"
QString Hexa(unsigned char b) {
    return QStringLiteral("0x") + QString::number(uint(b), 16).toUpper().rightJustified(2, u'0');
}

// How many fields must hold the same ambiguous place, without the dictionary, for their places to
// weigh (see the header): one or two such are what Windows-1252 text holds by chance.
constexpr qint64 kCamposDosLugares = 3;
// How many words of each kind a table keeps to weigh: enough to outweigh any few, and a bound on
// the memory of a table of many lines.
constexpr qsizetype kPalavrasGuardadas = 4096;
constexpr qsizetype kPalavrasVistas = 16 * kPalavrasGuardadas;

} // namespace

// A word whose DOS reading the dictionary may know, and the Windows-1252 words of its bytes.
struct PesoDaTabela::Candidata {
    QString dos, w1252, w1252Colada;
    Sinal onde; // its first field
    // Its Windows-1252 word holds, between its letters, what no word holds (a no-break space
    // between small letters where DOS reads "á" inside a word, a curly quote, a dash, "™", "µ"):
    // where the DOS reading is a word, the word tells DOS text on its own.
    bool porSi = false;
};

namespace {
// What a word tells, kept for the next fields that hold it.
constexpr quint8 kDoWindows1252 = 1; // Windows-1252's by its bytes
constexpr quint8 kLugar = 2;         // holds a place of those only the words would tell
} // namespace

struct PesoDaTabela::Dados {
    qint64 campos = 0;
    std::optional<Sinal> forte, fraco, lugar;
    // Distinct words Windows-1252's by their bytes, distinct words holding weak signs, fields
    // holding places.
    qint64 coladas = 0, fracos = 0, lugares = 0;
    // Every distinct word holding a byte past ASCII met (by a digest of its bytes), and what it
    // told: each is weighed once a table, so a table of many lines of the same words costs a
    // digest a word.
    QHash<std::size_t, quint8> palavras;
    // The words that are not Windows-1252's by their bytes, kept whole: they may be words only
    // in Windows-1252 (the dictionary's, where it must be asked).
    QList<QByteArray> de1252;
    // The DOS readings that may be words, each distinct one once (by a digest of their bytes,
    // where the DOS word stands in them, and the reading).
    QList<Candidata> candidatas;
    QSet<std::size_t> vistas;
    std::optional<std::optional<Sinal>> veredito;
};

PesoDaTabela::PesoDaTabela() : d(std::make_unique<Dados>()) {}
PesoDaTabela::~PesoDaTabela() = default;

bool PesoDaTabela::pesa(QByteArrayView v) {
    Dados& t = *d;
    const qint64 campo = t.campos++;
    t.veredito.reset();
    // A strong sign decided the table.
    if (t.forte)
        return false;
    bool guarda = false, lugar = false;
    for (qsizetype i = 0; i < v.size();) {
        while (i < v.size() && Separa(v[i]))
            ++i;
        qsizetype j = i;
        bool alto = false;
        for (; j < v.size() && !Separa(v[j]); ++j)
            alto = alto || static_cast<unsigned char>(v[j]) >= 0x80;
        if (alto) {
            // What a word tells depends on its bytes alone: a blank or a quote beside it is no
            // letter, digit or mark any rule asks for.
            const std::size_t h = qHash(v.sliced(i, j - i));
            const auto vista = t.palavras.constFind(h);
            if (vista != t.palavras.cend()) {
                lugar = lugar || (*vista & kLugar) != 0;
            } else {
                const quint8 f = pesaPalavra(v, i, j, campo, guarda);
                if (t.forte)
                    return true;
                if (t.palavras.size() < kPalavrasVistas)
                    t.palavras.insert(h, f);
                lugar = lugar || (f & kLugar) != 0;
            }
        }
        i = j;
    }
    if (lugar)
        ++t.lugares;
    return guarda;
}

quint8 PesoDaTabela::pesaPalavra(QByteArrayView v, qsizetype de, qsizetype ate, qint64 campo, bool& guarda) {
    Dados& t = *d;
    const QByteArrayView palavra = v.sliced(de, ate - de);
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(v[i]); };
    const auto sinal = [&](qsizetype i) { return Sinal{campo, palavra.toByteArray(), v[i]}; };
    Sequencias sequencias;
    const bool desenhos = SequenciasDeDesenho(palavra, sequencias);
    if (DoWindows1252PorSeusBytes(palavra, sequencias)) {
        ++t.coladas;
        return kDoWindows1252;
    }
    // The signs by the bytes: a strong one decides the table; the weak ones (the drawings in runs
    // or alone among them) weigh once a word.
    qsizetype fraco = -1;
    for (qsizetype i = de; i < ate; ++i) {
        if (byte(i) < 0x80)
            continue;
        const Forca f = desenhos && sequencias[i - de] ? Forca::Fraca : ForcaDoSinal(v, i);
        if (f == Forca::Forte) {
            t.forte = sinal(i);
            guarda = true;
            return 0;
        }
        if (f == Forca::Fraca && fraco < 0)
            fraco = i;
    }
    if (fraco >= 0) {
        ++t.fracos;
        if (!t.fraco) {
            t.fraco = sinal(fraco);
            guarda = true;
        }
    }
    if (t.de1252.size() < kPalavrasGuardadas)
        t.de1252.append(palavra.toByteArray());
    quint8 r = 0;
    // The places of the bytes only the words would tell, weighed without the dictionary: "–"
    // between two letters (DOS 860's "Ú": "SA–DE"), a curly quote or a no-break space between
    // two small letters (DOS's "ô", DOS 860's "õ": "term“metro"; DOS's "á": "c" and one and
    // "psula"). ("Ç" between a vowel and "O", DOS 850's "Ã" of
    // "REGIÃO", is no such place: Windows-1252 tables write it in many lines, "SERVIÇO", "AÇO".)
    for (qsizetype i = de + 1; i + 1 < ate; ++i) {
        const auto b = byte(i);
        if (b != 0x96 && b != 0x93 && b != 0x94 && b != 0xA0)
            continue;
        const char32_t a = comum::UnicodeDeCp1252(byte(i - 1)), p = comum::UnicodeDeCp1252(byte(i + 1));
        if (b == 0x96   ? QChar::isLetter(a) && QChar::isLetter(p)
            : b == 0xA0 ? AguaNoMeio(a, p)
                        : QChar::isLower(a) && QChar::isLower(p)) {
            r |= kLugar;
            if (!t.lugar) {
                t.lugar = sinal(i);
                guarda = true;
            }
            break;
        }
    }
    // The words the dictionary may know in a DOS reading (see the header).
    const LetrasDaPagina& cp1252 = Pagina1252();
    constexpr unsigned char kEspacoFixo = 0xA0; // a blank in Windows-1252, "á" in DOS
    const auto em1252 = [&](qsizetype a, qsizetype b) { return DeCp1252(v.sliced(a, b - a).toByteArray()); };
    for (const LetrasDaPagina* pagina : {&Pagina850(), &Pagina860()}) {
        for (qsizetype i = de; i < ate;) {
            if (!pagina->letra[byte(i)]) {
                ++i;
                continue;
            }
            qsizetype j = i, alto = -1;
            bool dePortugues = true;
            for (; j < ate && pagina->letra[byte(j)]; ++j) {
                if (alto < 0 && byte(j) >= 0x80)
                    alto = j;
                dePortugues = dePortugues && pagina->dePortugues[byte(j)];
            }
            if (alto >= 0 && j - i >= kLetrasDaPalavraDos && dePortugues &&
                t.candidatas.size() < kPalavrasGuardadas) {
                // The Windows-1252 word: those bytes without the no-break spaces at their ends,
                // with the letters glued to them where there is none; a sign or a no-break space
                // inside makes it no word.
                qsizetype a = i, b = j;
                while (a < b && byte(a) == kEspacoFixo)
                    ++a;
                while (b > a && byte(b - 1) == kEspacoFixo)
                    --b;
                qsizetype antes = a, depois = b;
                if (a == i)
                    while (antes > de && cp1252.letra[byte(antes - 1)])
                        --antes;
                if (b == j)
                    while (depois < ate && cp1252.letra[byte(depois)])
                        ++depois;
                QString dos = NaPagina(*pagina->pagina, v.sliced(i, j - i));
                // Each distinct reading once: the same bytes read alike in both pages ("á" is a
                // no-break space in both) are one word.
                const std::size_t chave =
                    qHashMulti(0, v.sliced(antes, depois - antes), i - antes, j - antes, dos);
                if (!t.vistas.contains(chave) && DeUmaCaixa(dos) && FormaDePalavra(dos)) {
                    if (t.vistas.size() < kPalavrasVistas)
                        t.vistas.insert(chave);
                    const bool porSi = DizDosPorSi(v, a, b);
                    t.candidatas.append(
                        {std::move(dos), em1252(a, b), em1252(antes, depois), sinal(alto), porSi});
                    guarda = true;
                }
            }
            i = j;
        }
    }
    return r;
}

std::optional<PesoDaTabela::Sinal> PesoDaTabela::sinal() {
    Dados& t = *d;
    if (t.veredito)
        return *t.veredito;
    const auto decide = [&]() -> std::optional<Sinal> {
        if (t.forte)
            return t.forte;
        const bool lugares = t.lugares >= kCamposDosLugares;
        if (t.fracos == 0 && t.candidatas.isEmpty() && !lugares)
            return std::nullopt;
        const auto dos = [](const Candidata& c) {
            return Conhece(c.dos) && !Conhece(c.w1252) && !Conhece(c.w1252Colada);
        };
        // A word that tells DOS text on its own refuses the table, whatever the rest says: the
        // rest of the table is of another source.
        std::optional<Sinal> porSi;
        qint64 outras = 0;
        for (const Candidata& c : std::as_const(t.candidatas)) {
            if (!c.porSi) {
                ++outras;
                continue;
            }
            if ((!porSi || c.onde.campo < porSi->campo) && dos(c))
                porSi = c.onde;
        }
        if (porSi)
            return porSi;
        // What the bytes tell of Windows-1252: the words Windows-1252's by their bytes. Where they
        // are as many as all that may tell of DOS, no word is looked up. The places weigh only
        // without the dictionary: here, where its files are not there at all (asking whether it
        // loads would load it).
        const bool semDicionario =
            !QFileInfo::exists(leitor_linhas::DicionarioPtBr() + QStringLiteral(".dic")) ||
            !QFileInfo::exists(leitor_linhas::DicionarioPtBr() + QStringLiteral(".aff")) ||
            (leitor_linhas::DicionarioPedido() && !leitor_linhas::DicionarioInstalado());
        const qint64 colada = t.coladas;
        if (colada >= t.fracos + outras + (lugares && semDicionario ? t.lugares : 0))
            return std::nullopt;
        // The first of what tells of DOS, in the table's order.
        std::optional<Sinal> primeiro;
        const auto nota = [&](const std::optional<Sinal>& s) {
            if (s && (!primeiro || s->campo < primeiro->campo))
                primeiro = s;
        };
        nota(t.fraco);
        qint64 dosContados = t.fracos;
        // The dictionary loads where a word must be weighed: a word of letters of Portuguese of
        // one case (DicionarioPtBr.h).
        QSet<QString> contadas;
        for (const Candidata& c : std::as_const(t.candidatas))
            if (!contadas.contains(c.dos) && dos(c)) {
                contadas.insert(c.dos);
                ++dosContados;
                nota(c.onde);
            }
        // Without it, the places of the bytes only the words would tell, where many fields hold
        // them.
        const bool lugaresContam = lugares && !leitor_linhas::DicionarioInstalado();
        if (lugaresContam) {
            dosContados += t.lugares;
            nota(t.lugar);
        }
        if (dosContados == 0)
            return std::nullopt;
        // What tells of Windows-1252: the words Windows-1252's by their bytes, and the words only
        // Windows-1252 reads, as many as it takes to outweigh what tells of DOS.
        qint64 de1252 = colada;
        const LetrasDaPagina& cp1252 = Pagina1252();
        for (auto p = t.de1252.cbegin(); de1252 <= dosContados && p != t.de1252.cend(); ++p) {
            // The word without the signs at its ends.
            qsizetype de = 0, ate = p->size();
            while (de < ate && !cp1252.letra[static_cast<unsigned char>(p->at(de))])
                ++de;
            while (ate > de && !cp1252.letra[static_cast<unsigned char>(p->at(ate - 1))])
                --ate;
            const QByteArrayView w = QByteArrayView(*p).sliced(de, ate - de);
            if (w.size() < kLetrasDaPalavraDos || std::all_of(w.cbegin(), w.cend(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x80;
                }))
                continue;
            if (Conhece(DeCp1252(w.toByteArray())) && !Conhece(NaPagina(*Pagina850().pagina, w)) &&
                !Conhece(NaPagina(*Pagina860().pagina, w)))
                ++de1252;
        }
        // One word never decides against many. Where neither side outweighs the other, the bytes
        // decide: the words Windows-1252's by their bytes, as many as the weak signs and the
        // places, say Windows-1252; else the table is refused, as a table stored changed is
        // worse than a refusal.
        if (de1252 > dosContados)
            return std::nullopt;
        if (de1252 == dosContados && colada >= t.fracos + (lugaresContam ? t.lugares : 0))
            return std::nullopt;
        return primeiro;
    };
    t.veredito = decide();
    return *t.veredito;
}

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
    qsizetype de = i, ate = i + 1;
    while (de > 0 && !Separa(v[de - 1]))
        --de;
    while (ate < v.size() && !Separa(v[ate]))
        ++ate;
    return v.sliced(de, ate - de);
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

namespace {

// The lines of a text file weighed together, field by field.
class PesoDeLinhas final : public PesoCp1252 {
public:
    explicit PesoDeLinhas(CamposDaLinha campos) : m_campos(std::move(campos)) {}
    bool pesa(QByteArrayView linha) override {
        m_lidos.clear();
        m_campos(linha, m_lidos);
        bool guarda = false;
        for (std::size_t k = 0; k < m_lidos.size(); ++k)
            if (m_peso.pesa(m_lidos[k])) {
                m_linhaDoCampo.insert(m_primeiroCampo + qint64(k), m_linha);
                guarda = true;
            }
        m_primeiroCampo += qint64(m_lidos.size());
        ++m_linha;
        return guarda;
    }
    std::optional<std::pair<qint64, QString>> porQue() override {
        const std::optional<PesoDaTabela::Sinal> s = m_peso.sinal();
        if (!s)
            return std::nullopt;
        return std::pair{
            m_linhaDoCampo.value(s->campo),
            QStringLiteral("o arquivo parece gravado numa página de código do DOS: não é UTF-8, e "
                           "lido em Windows-1252 a linha traz ") +
                TextoSinal(s->palavra, s->byte) +
                QStringLiteral(". Abra o arquivo num editor na página de código do DOS em que ele foi "
                               "gravado, grave-o em UTF-8, de preferência com a marca de ordem de bytes "
                               "(BOM), e importe-o de novo.")};
    }

private:
    CamposDaLinha m_campos;
    std::vector<QByteArrayView> m_lidos;
    PesoDaTabela m_peso;
    qint64 m_linha = 0, m_primeiroCampo = 0;
    // The line of each field the verdict may name.
    QHash<qint64, qint64> m_linhaDoCampo;
};

} // namespace

PorQueNaoCp1252 PesoDasLinhas(CamposDaLinha campos) {
    return [campos = std::move(campos)] { return std::make_unique<PesoDeLinhas>(campos); };
}

QByteArrayView Coluna(QByteArrayView linha, qsizetype de, qsizetype n) {
    de = std::min(de, linha.size());
    return linha.sliced(de, std::min(n, linha.size() - de));
}

} // namespace zub::texto_dos
