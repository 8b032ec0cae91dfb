#include "program/tables/TextoDos.h"

#include "comum/Cp1252.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"

#include <QChar>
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

// Whether a word (bytes between blanks) reads in both DOS 850 and DOS 860 as what no DOS text of
// Portuguese holds in its own page, glued to a letter or a digit of that reading: a drawing
// (Windows-1252's "Ã", "Á", "Ú", "É", "Â", "Ê", "Í", "º", "°" are drawings in both: "SOLUÇÃO" is
// "SOLUÃ├O" and "SOLU╟├O", "2º" "2║") or a letter of no word of Portuguese where Windows-1252
// reads an accented letter of Portuguese ("ação" is "aþÒo" and "aτπo"). A drawing between blanks
// ("─", "│", "═", which DOS users typed as dashes and separators) tells nothing.
bool DesenhoColado(QByteArrayView palavra) {
    const auto colado = [&](const LetrasDaPagina& p) {
        for (qsizetype i = 0; i < palavra.size(); ++i) {
            const auto b = static_cast<unsigned char>(palavra[i]);
            if (!p.desenho[b])
                continue;
            if ((i > 0 && p.letraOuAlgarismo[static_cast<unsigned char>(palavra[i - 1])]) ||
                (i + 1 < palavra.size() && p.letraOuAlgarismo[static_cast<unsigned char>(palavra[i + 1])]))
                return true;
        }
        return false;
    };
    return colado(Pagina850()) && colado(Pagina860());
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
bool FormaDePalavra(QStringView dos) {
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
        if (c == u'k' || c == u'w' || c == u'y')
            return false;
        if (c == u'õ' && depois != u'e')
            return false;
        if (c == u'ô' && k == 0 && !QStringView(u"nmh").contains(depois))
            return false;
    }
    return true;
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
};

struct PesoDaTabela::Dados {
    qint64 campos = 0;
    std::optional<Sinal> forte, fraco, lugar;
    qint64 fracos = 0, lugares = 0;
    // Distinct words, by a digest of their bytes: those Windows-1252's by their bytes (their DOS
    // readings hold a drawing or a letter of no word of Portuguese glued inside, or a no-break
    // space glued to a number), and, kept whole, the others holding a byte past ASCII, which may
    // be words only in Windows-1252 (the dictionary's, where it must be asked).
    QSet<std::size_t> coladas, vistas1252;
    QList<QByteArray> de1252;
    // The DOS readings that may be words, each distinct one once, and the words seen (by a
    // digest of their bytes), candidates or not.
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
    bool guarda = false;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(v[i]); };
    // The words of the field holding a byte past ASCII that are Windows-1252's by their bytes,
    // [de, ate), and how many hold one.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> coladas;
    qsizetype altas = 0;
    for (qsizetype i = 0; i < v.size();) {
        while (i < v.size() && Separa(v[i]))
            ++i;
        qsizetype j = i;
        bool alto = false;
        for (; j < v.size() && !Separa(v[j]); ++j)
            alto = alto || byte(j) >= 0x80;
        if (alto) {
            ++altas;
            const QByteArrayView palavra = v.sliced(i, j - i);
            if (DesenhoColado(palavra) || EspacoFixoDeEspacar(palavra)) {
                coladas.append({i, j});
                if (t.coladas.size() < kPalavrasGuardadas)
                    t.coladas.insert(qHash(palavra));
            } else if (t.de1252.size() < kPalavrasGuardadas) {
                const std::size_t h = qHash(palavra);
                if (!t.vistas1252.contains(h)) {
                    t.vistas1252.insert(h);
                    t.de1252.append(palavra.toByteArray());
                }
            }
        }
        i = j;
    }
    // Every byte past ASCII in such words: no sign, no place and no word of DOS is there.
    if (altas == coladas.size())
        return false;
    const auto colada = [&](qsizetype k) {
        return std::any_of(coladas.cbegin(), coladas.cend(),
                           [&](const auto& c) { return k >= c.first && k < c.second; });
    };
    const auto sinal = [&](qsizetype i) { return Sinal{campo, PalavraEm(v, i).toByteArray(), v[i]}; };
    // The signs by the bytes, outside the words Windows-1252's by their bytes.
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (byte(i) < 0x80)
            continue;
        const Forca f = ForcaDoSinal(v, i);
        if (f == Forca::Nenhuma || colada(i))
            continue;
        if (f == Forca::Forte) {
            t.forte = sinal(i);
            return true;
        }
        if (!t.fraco) {
            t.fraco = sinal(i);
            guarda = true;
        }
        ++t.fracos;
    }
    // The places of the bytes only the words would tell, weighed without the dictionary: "–"
    // between two letters (DOS 860's "Ú": "SA–DE"), a curly quote or a no-break space between
    // two small letters (DOS's "ô", DOS 860's "õ": "term“metro"; DOS's "á": "c" and one and
    // "psula"). ("Ç" between a vowel and "O", DOS 850's "Ã" of
    // "REGIÃO", is no such place: Windows-1252 tables write it in many lines, "SERVIÇO", "AÇO".)
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
        const auto b = byte(i);
        if ((b != 0x96 && b != 0x93 && b != 0x94 && b != 0xA0) || colada(i))
            continue;
        const char32_t a = comum::UnicodeDeCp1252(byte(i - 1)), p = comum::UnicodeDeCp1252(byte(i + 1));
        if (b == 0x96 ? QChar::isLetter(a) && QChar::isLetter(p) : QChar::isLower(a) && QChar::isLower(p)) {
            if (!t.lugar) {
                t.lugar = sinal(i);
                guarda = true;
            }
            ++t.lugares;
            break;
        }
    }
    // The words the dictionary may know in a DOS reading, outside the words Windows-1252's by
    // their bytes (see the header).
    const LetrasDaPagina& cp1252 = Pagina1252();
    constexpr unsigned char kEspacoFixo = 0xA0; // a blank in Windows-1252, "á" in DOS
    const auto em1252 = [&](qsizetype de, qsizetype ate) {
        return DeCp1252(v.sliced(de, ate - de).toByteArray());
    };
    for (const LetrasDaPagina* pagina : {&Pagina850(), &Pagina860()}) {
        for (qsizetype i = 0; i < v.size();) {
            if (!pagina->letra[byte(i)]) {
                ++i;
                continue;
            }
            qsizetype j = i, alto = -1;
            bool dePortugues = true;
            for (; j < v.size() && pagina->letra[byte(j)]; ++j) {
                if (alto < 0 && byte(j) >= 0x80)
                    alto = j;
                dePortugues = dePortugues && pagina->dePortugues[byte(j)];
            }
            if (alto >= 0 && j - i >= kLetrasDaPalavraDos && dePortugues && !colada(alto)) {
                // The Windows-1252 word: those bytes without the no-break spaces at their ends,
                // with the letters glued to them where there is none; a sign or a no-break space
                // inside makes it no word.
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
                // Each distinct word is made text once: by its bytes, the page and where the
                // DOS word stands in them.
                const std::size_t chave = qHashMulti(0, v.sliced(antes, depois - antes),
                                                     pagina == &Pagina850(), i - antes, j - antes);
                if (t.candidatas.size() < kPalavrasGuardadas && !t.vistas.contains(chave)) {
                    if (t.vistas.size() < kPalavrasVistas)
                        t.vistas.insert(chave);
                    QString dos = NaPagina(*pagina->pagina, v.sliced(i, j - i));
                    if (FormaDePalavra(dos)) {
                        t.candidatas.append(
                            {std::move(dos), em1252(de, ate), em1252(antes, depois), sinal(alto)});
                        guarda = true;
                    }
                }
            }
            i = j;
        }
    }
    return guarda;
}

std::optional<PesoDaTabela::Sinal> PesoDaTabela::sinal() {
    Dados& t = *d;
    if (t.veredito)
        return *t.veredito;
    const auto decide = [&]() -> std::optional<Sinal> {
        if (t.forte)
            return t.forte;
        // What the bytes tell of Windows-1252: the words whose DOS readings hold drawings glued
        // inside. Where they outnumber all that may tell of DOS, no word is looked up.
        const qint64 colada = t.coladas.size();
        const qint64 candidatas = t.candidatas.size();
        const bool lugares = t.lugares >= kCamposDosLugares;
        if (t.fracos == 0 && candidatas == 0 && !lugares)
            return std::nullopt;
        if (colada >= t.fracos + candidatas + (lugares ? t.lugares : 0))
            return std::nullopt;
        // The first of what tells of DOS, in the table's order.
        std::optional<Sinal> primeiro;
        const auto nota = [&](const std::optional<Sinal>& s) {
            if (s && (!primeiro || s->campo < primeiro->campo))
                primeiro = s;
        };
        nota(t.fraco);
        qint64 dos = t.fracos;
        // The dictionary loads where a word must be weighed: a word of letters of Portuguese of
        // one case (DicionarioPtBr.h).
        QSet<QString> contadas;
        for (const Candidata& c : std::as_const(t.candidatas))
            if (!contadas.contains(c.dos) && Conhece(c.dos) && !Conhece(c.w1252) && !Conhece(c.w1252Colada)) {
                contadas.insert(c.dos);
                ++dos;
                nota(c.onde);
            }
        // Without it, the places of the bytes only the words would tell, where many fields hold
        // them.
        const bool lugaresContam = lugares && !leitor_linhas::DicionarioInstalado();
        if (lugaresContam) {
            dos += t.lugares;
            nota(t.lugar);
        }
        if (dos == 0)
            return std::nullopt;
        // What tells of Windows-1252: the words whose DOS readings hold drawings glued inside, and
        // the words only Windows-1252 reads, as many as it takes to outweigh what tells of DOS.
        qint64 de1252 = colada;
        const LetrasDaPagina& cp1252 = Pagina1252();
        for (auto p = t.de1252.cbegin(); de1252 <= dos && p != t.de1252.cend(); ++p) {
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
        if (de1252 > dos)
            return std::nullopt;
        if (de1252 == dos && colada >= t.fracos + (lugaresContam ? t.lugares : 0))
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
