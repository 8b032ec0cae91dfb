#include "program/core/RegraCodificacao.h"

#include "comum/Cp1252.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zub::leitor_linhas {

int SequenciaUtf8(const unsigned char* p, const unsigned char* fim) {
    const auto segue = [&](qsizetype i, unsigned char de = 0x80, unsigned char ate = 0xBF) {
        return p + i < fim && p[i] >= de && p[i] <= ate;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return segue(1) ? 2 : 0;
    if (c == 0xE0)
        return segue(1, 0xA0) && segue(2) ? 3 : 0;
    if (c == 0xED)
        return segue(1, 0x80, 0x9F) && segue(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF)
        return segue(1) && segue(2) ? 3 : 0;
    if (c == 0xF0)
        return segue(1, 0x90) && segue(2) && segue(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return segue(1) && segue(2) && segue(3) ? 4 : 0;
    if (c == 0xF4)
        return segue(1, 0x80, 0x8F) && segue(2) && segue(3) ? 4 : 0;
    return 0;
}

char32_t CaractereUtf8(const unsigned char* p, int n) {
    if (n == 2)
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (n == 3)
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
           (p[3] & 0x3F);
}

namespace {

// The signs that follow a word (SinalDepoisDePalavra), looked up in a table made once.
constexpr auto SinaisAposPalavra = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[size_t(b)] = SinalDepoisDePalavra(static_cast<unsigned char>(b));
    return t;
}();
inline bool SinalAposPalavra(unsigned char b) {
    return SinaisAposPalavra[b];
}

// What each byte is in Windows-1252, worked out once: a letter, a character (none of the five
// bytes it leaves unassigned, nor a control), an accented letter of Portuguese.
struct LetrasCp1252 {
    bool letra[256] = {};
    bool caractere[256] = {};
    bool portuguesa[256] = {};
    bool minuscula[256] = {};
    LetrasCp1252();
};

// A byte that may be part of a word: an ASCII letter or any byte outside ASCII.
bool DePalavra(unsigned char b) {
    return b >= 0x80 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// A letter of Portuguese with an accent or a cedilla, of either case.
bool LetraPortuguesa(char32_t c) {
    // From "À" on, a bit a letter: À Á Â Ã Ç É Ê Í Ó Ô Õ Ú Ü, and the small ones 32 bits on.
    constexpr std::uint64_t maiusculas = 0x1438268F;
    constexpr std::uint64_t letras = maiusculas | maiusculas << 32;
    return c >= 0xC0 && c <= 0xFF && (letras >> (c - 0xC0) & 1) != 0;
}

LetrasCp1252::LetrasCp1252() {
    for (int b = 0; b < 256; ++b) {
        const char32_t c = comum::UnicodeDeCp1252(uchar(b));
        letra[b] = b < 0x80 ? (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') : QChar::isLetter(c);
        caractere[b] = !CaractereDeControle(c);
        portuguesa[b] = LetraPortuguesa(c);
        minuscula[b] = letra[b] && QChar::isLower(c);
    }
}

const LetrasCp1252 TabelaLetrasCp1252;

// A byte Windows-1252 reads as a letter.
inline bool LetraCp1252(unsigned char b) {
    return TabelaLetrasCp1252.letra[b];
}

// Whether the degree sign at `r` stands before a unit of temperature ("°C", "°F") and then no
// letter: a description filling its column before its unit ("IRMÃ°C") is closed by it.
bool GrauAntesDeUnidade(const unsigned char* r, const unsigned char* fim) {
    return r + 1 < fim && (r[1] == 'C' || r[1] == 'F') && (r + 2 == fim || !DePalavra(r[2]));
}

// Whether the valid UTF-8 pair at `p` reads as Windows-1252 text where it stands: an accented
// capital of Portuguese closing a word of capitals (after a capital in Windows-1252, not after
// "–" or "†", nor after a small letter: "guÇ’" is UTF-8's "guǒ") followed by a sign that follows
// a word, and then no letter (but after a no-break space, or a degree sign before a unit: a
// description filling its column, "IRMÃ" and "°C"). "Â" closes no word of the language of these
// tables: "Â" and "º" is UTF-8's "º", "Â" and a no-break space its no-break space; nor do "Ð",
// "Æ" or "Î", the first bytes of Cyrillic, Latin Extended and Greek letters in UTF-8. A small
// letter before two signs (three bytes) is no Portuguese: "â–" and a no-break space is UTF-8's
// "■".
bool LeituraCp1252Plausivel(const unsigned char* inicio, const unsigned char* p, int n,
                            const unsigned char* fim) {
    const unsigned char c = p[0];
    if (n != 2 || c == 0xC2 || !TabelaLetrasCp1252.portuguesa[c] || p == inicio || !LetraCp1252(p[-1]) ||
        TabelaLetrasCp1252.minuscula[p[-1]] || !SinalAposPalavra(p[1]))
        return false;
    return p[1] == 0xA0 || (p[1] == 0xB0 && GrauAntesDeUnidade(p + 1, fim)) || p + 2 == fim || p[2] >= 0x80 ||
           !DePalavra(p[2]);
}

} // namespace

const QStringList& PalavrasEmATil() {
    static const QStringList r = {
        // Shifts, family, fruits and plants, a fibre: what a table's description names.
        QStringLiteral("MANHÃ"),
        QStringLiteral("AMANHÃ"),
        QStringLiteral("IRMÃ"),
        QStringLiteral("MAÇÃ"),
        QStringLiteral("ROMÃ"),
        QStringLiteral("HORTELÃ"),
        QStringLiteral("AVELÃ"),
        QStringLiteral("LÃ"),
        QStringLiteral("RÃ"),
        QStringLiteral("ÍMÃ"),
        QStringLiteral("IMÃ"),
        QStringLiteral("DIVÃ"),
        QStringLiteral("SUTIÃ"),
        QStringLiteral("TALISMÃ"),
        QStringLiteral("ALAZÃ"),
        // The feminines of words in "-ão": people, origins, qualities.
        QStringLiteral("SÃ"),
        QStringLiteral("VÃ"),
        QStringLiteral("CHÃ"),
        QStringLiteral("ALEMÃ"),
        QStringLiteral("CIDADÃ"),
        QStringLiteral("CRISTÃ"),
        QStringLiteral("ÓRFÃ"),
        QStringLiteral("CAPITÃ"),
        QStringLiteral("ANÃ"),
        QStringLiteral("PAGÃ"),
        QStringLiteral("ANCIÃ"),
        QStringLiteral("ALDEÃ"),
        QStringLiteral("CAMPEÃ"),
        QStringLiteral("GUARDIÃ"),
        QStringLiteral("ANFITRIÃ"),
        QStringLiteral("CIRURGIÃ"),
        QStringLiteral("CAPELÃ"),
        QStringLiteral("TABELIÃ"),
        QStringLiteral("ESCRIVÃ"),
        QStringLiteral("CHARLATÃ"),
        QStringLiteral("CORTESÃ"),
        QStringLiteral("CATALÃ"),
        QStringLiteral("CASTELÃ"),
        QStringLiteral("TECELÃ"),
        QStringLiteral("SACRISTÃ"),
        QStringLiteral("ERMITÃ"),
        QStringLiteral("VILÃ"),
        QStringLiteral("TITÃ"),
        QStringLiteral("SULTÃ"),
        QStringLiteral("BRETÃ"),
        QStringLiteral("TEMPORÃ"),
        QStringLiteral("LOUÇÃ"),
    };
    return r;
}

namespace {

// The words of PalavrasEmATil without their "Ã", as Windows-1252 capitals of at most eight
// bytes each packed into a number, sorted; and the letters they end with, so that most letters
// before an "Ã" are told at once they close none.
struct RadicaisEmATil {
    static constexpr qsizetype Maior = 8;
    std::vector<std::uint64_t> radicais;
    // The last letter of the words of one letter, and the last two of the others (a bit each).
    bool sozinhas[256] = {};
    std::bitset<65536> ultimasDuas;
    static std::uint64_t numero(const unsigned char* p, qsizetype n) {
        std::uint64_t r = 0;
        for (qsizetype i = 0; i < n; ++i)
            r = r << 8 | p[i];
        return r;
    }
    RadicaisEmATil() {
        for (const QString& p : PalavrasEmATil()) {
            const QByteArray r = ParaCp1252(p.chopped(1));
            // A longer word would never be found: the reader's grid of every word fails.
            Q_ASSERT(r.size() <= Maior);
            radicais.push_back(numero(reinterpret_cast<const unsigned char*>(r.constData()), r.size()));
            const auto ultima = static_cast<unsigned char>(r.back());
            if (r.size() == 1)
                sozinhas[ultima] = true;
            else
                ultimasDuas[size_t(static_cast<unsigned char>(r[r.size() - 2])) << 8 | ultima] = true;
        }
        std::sort(radicais.begin(), radicais.end());
    }
};
const RadicaisEmATil& Radicais() {
    static const RadicaisEmATil r;
    return r;
}

// A Windows-1252 letter as a capital: ASCII's and Latin-1's small letters ("ç", "ó", "í").
constexpr auto MaiusculasCp1252 = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const bool minuscula = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b != 0xF7 && b != 0xFF);
        t[size_t(b)] = static_cast<unsigned char>(minuscula ? b - 0x20 : b);
    }
    return t;
}();
inline unsigned char MaiusculaCp1252(unsigned char b) {
    return MaiusculasCp1252[b];
}

// Whether the letters before the "Ã" at `p` (0xC3), from the start of their word in
// Windows-1252, make with it a word of PalavrasEmATil, of either case: "MANHÃ" in "PLANTAO
// MANHÃ´S", not "AMANHÃ"'s "MANHÃ" nor "PLANTÃ".
bool FechaPalavraEmATil(const unsigned char* inicio, const unsigned char* p) {
    const RadicaisEmATil& r = Radicais();
    if (p == inicio)
        return false;
    const unsigned char ultima = MaiusculaCp1252(p[-1]);
    if (p - 1 == inicio || !LetraCp1252(p[-2]) ? !r.sozinhas[ultima]
                                               : !r.ultimasDuas[size_t(MaiusculaCp1252(p[-2])) << 8 | ultima])
        return false;
    // The word's letters packed as RadicaisEmATil::numero packs them, the last the lowest; all
    // capitals: a capital "Ã" glued to small letters closes no word ("cristÃ¡lia" is UTF-8's
    // "cristália").
    std::uint64_t radical = 0;
    int letras = 0;
    for (const unsigned char* q = p; q > inicio && LetraCp1252(q[-1]); --q) {
        if (++letras > RadicaisEmATil::Maior || MaiusculaCp1252(q[-1]) != q[-1])
            return false;
        radical |= std::uint64_t(q[-1]) << (8 * (letras - 1));
    }
    return letras > 0 && std::binary_search(r.radicais.begin(), r.radicais.end(), radical);
}

// The words of Portuguese: Debian's spelling dictionary (hunspell-pt-br, installed with the
// program's packages) at DicionarioPtBr(), loaded at the first word asked (about a second) and kept
// for the process; where it is not installed no word is known. Each thread keeps the answers of

// The longest word looked up, in bytes.
constexpr qsizetype MaiorPalavra = 80;

// A letter of a word in UTF-8: a letter or a combining mark.
bool DePalavraUtf8(char32_t c) {
    return QChar::isLetter(c) || (c >= 0x300 && c <= 0x36F);
}

// The word of the UTF-8 reading that holds the pair at `p` (its `n` bytes): the letters before
// and after it, of any script ("SÓDIO", "SÓD" of "SÓD.", "HORTELõG"); empty where the pair
// reads as no letter, or the word passes MaiorPalavra bytes.
[[gnu::always_inline]] inline std::string_view
PalavraUtf8Em(const unsigned char* inicio, const unsigned char* p, int n, const unsigned char* fim) {
    if (!DePalavraUtf8(CaractereUtf8(p, n)))
        return {};
    const unsigned char* q = p;
    while (q > inicio && p - q <= MaiorPalavra) {
        if (q[-1] < 0x80) {
            if (!DePalavra(q[-1]))
                break;
            --q;
            continue;
        }
        // The UTF-8 character that ends just before `q`; where none does, the line is no UTF-8.
        int k = 2;
        while (k <= 4 && !(q - k >= inicio && SequenciaUtf8(q - k, fim) == k))
            ++k;
        if (k > 4)
            return {};
        if (!DePalavraUtf8(CaractereUtf8(q - k, k)))
            break;
        q -= k;
    }
    const unsigned char* r = p + n;
    while (r < fim && r - q <= MaiorPalavra) {
        if (*r < 0x80) {
            if (!DePalavra(*r))
                break;
            ++r;
            continue;
        }
        const int k = SequenciaUtf8(r, fim);
        if (k == 0)
            return {};
        if (!DePalavraUtf8(CaractereUtf8(r, k)))
            break;
        r += k;
    }
    // A letter alone is no word to decide by.
    if (r - q > MaiorPalavra || r - q <= n)
        return {};
    return {reinterpret_cast<const char*>(q), size_t(r - q)};
}

// The word of the Windows-1252 reading that holds the pair at `p` (two bytes, or three whose
// last two are signs), in UTF-8: the letters before its first byte, and its second byte and the
// letters after it when that is a letter ("IRMÃ" of "IRMÃ” ", "MANHÃ" and a no-break space,
// "LÃšM", "até" of "até" and a no-break space and "–"). Empty where its first
// byte is no letter, or where its second byte is a sign glued inside a word ("SÃ“D", "TITÃ‚N"):
// there Windows-1252 reads no word; and empty with `duvidosa` where that sign follows no word
// and nothing is glued to it ("SÃ“ ", "DÃ²"): a word and a sign, which no word decides; and
// where one letter and "Ã" make the word ("LÃ”", "SÃ" and a no-break space).
// The word is written in UTF-8 into `buffer`, which it views.
using BufferPalavra = std::array<char, 3 * (MaiorPalavra + 1)>;
std::string_view PalavraCp1252Em(const unsigned char* inicio, const unsigned char* p,
                                 const unsigned char* fim, bool& duvidosa, BufferPalavra& buffer) {
    // "ª" and "º" follow a word, as signs do.
    const auto letra = [](unsigned char b) { return b != 0xAA && b != 0xBA && LetraCp1252(b); };
    if (!letra(p[0]))
        return {};
    const unsigned char* q = p;
    while (q > inicio && letra(q[-1]) && p - q <= MaiorPalavra)
        --q;
    const unsigned char* r = p + 1;
    if (letra(*r)) {
        while (r < fim && letra(*r) && r - q <= MaiorPalavra)
            ++r;
    } else if (*r != 0xA0 && !(*r == 0xB0 && GrauAntesDeUnidade(r, fim)) && r + 1 < fim && letra(r[1])) {
        // A sign glued inside a word makes none ("SÃ“DIO", "LÃ°ITA"); but a no-break space ends
        // one wherever it stands, and a degree sign before a unit ("IRMÃ°C", a full description
        // before its unit).
        return {};
    } else if (!SinalAposPalavra(*r)) {
        // Only a sign that follows words closes one: "LÃ£" is no word, and UTF-8's decides
        // ("Lã"). But after capitals a sign UTF-8 reads as a capital ("SÃ“ " is "SÓ "): a word of
        // capitals and a sign, as much table text as UTF-8's word of capitals, which no word
        // decides.
        duvidosa = *r < 0xA0 && std::all_of(q, p, [](unsigned char b) { return MaiusculaCp1252(b) == b; });
        return {};
    }
    // A letter alone is no word to decide by.
    if (r - q > MaiorPalavra || r - q < 2)
        return {};
    // A word closing in the pair's "Ã" is one of PalavrasEmATil or none: the dictionary also
    // knows fragments, abbreviations and lone letters closing in "ã" ("iã", "dã", "crã"), which
    // a letter before "Ã" and a sign makes by chance ("IÃ°" is UTF-8's "Ið").
    if (r == p + 1 && p[0] == 0xC3) {
        if (!FechaPalavraEmATil(inicio, p))
            return {};
        // One letter and "Ã" ("LÃ", "SÃ", "RÃ", "VÃ") closed by a sign: UTF-8 makes it of any
        // letter and a Latin-1 letter or sign ("L×", "Sà", "Rð", "VÖ") as often as a table
        // writes the word. No word decides such a pair, neither this one nor UTF-8's.
        if (p - q == 1) {
            duvidosa = true;
            return {};
        }
    }
    char* d = buffer.data();
    for (; q < r; ++q) {
        const char32_t c = *q < 0x80 ? char32_t(*q) : comum::UnicodeDeCp1252(*q);
        if (c < 0x80) {
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | c >> 6);
            *d++ = char(0x80 | (c & 0x3F));
        } else {
            *d++ = char(0xE0 | c >> 12);
            *d++ = char(0x80 | (c >> 6 & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    return {buffer.data(), size_t(d - buffer.data())};
}

// What the words decide of a pair both encodings read as table text: the encoding whose reading
// makes a word of Portuguese there where the other's makes none; Nenhuma where neither or both
// do, or the dictionary is not installed. `so` asks only whether they decide that one encoding
// (Nenhuma where they do not), which looks up fewer words.
enum class PalavraDoPar { Utf8, Cp1252, Nenhuma };
PalavraDoPar PalavraDecide(const unsigned char* inicio, const unsigned char* p, int n,
                           const unsigned char* fim, std::optional<PalavraDoPar> so = {}) {
    BufferPalavra buffer;
    bool duvidosa = false;
    const std::string_view cp1252 =
        n <= 3 ? PalavraCp1252Em(inicio, p, fim, duvidosa, buffer) : std::string_view();
    if (duvidosa || (so == PalavraDoPar::Cp1252 && cp1252.empty()))
        return PalavraDoPar::Nenhuma;
    const std::string_view utf8 = PalavraUtf8Em(inicio, p, n, fim);
    if (so == PalavraDoPar::Utf8 && utf8.empty())
        return PalavraDoPar::Nenhuma;
    // The word of the reading asked about first: where it is no word, the other is not looked up.
    const auto conhece = [](std::string_view w) { return !w.empty() && PalavraPortuguesaUtf8(w); };
    if (so == PalavraDoPar::Cp1252)
        return conhece(cp1252) && !conhece(utf8) ? PalavraDoPar::Cp1252 : PalavraDoPar::Nenhuma;
    const bool emUtf8 = conhece(utf8);
    if (so == PalavraDoPar::Utf8)
        return emUtf8 && !conhece(cp1252) ? PalavraDoPar::Utf8 : PalavraDoPar::Nenhuma;
    const bool emCp1252 = conhece(cp1252);
    if (emUtf8 == emCp1252)
        return PalavraDoPar::Nenhuma;
    return emUtf8 ? PalavraDoPar::Utf8 : PalavraDoPar::Cp1252;
}

// A Latin letter: ASCII, Latin-1 (but "×" and "÷"), Latin Extended-A and B.
bool LetraLatina(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool LetraGrega(char32_t c) {
    return c >= 0x370 && c <= 0x3FF;
}

// How a UTF-8 character of more than one byte reads where it stands, after `anterior` (the
// character before it in the UTF-8 reading, 0 at the start of the line).
enum class LeituraUtf8 {
    // Text these files carry there: a Latin-1 sign, a letter of Portuguese, a combining accent
    // of Portuguese after a letter, a Greek letter after another or after no letter ("INTERFERON β-1A", "5
    // μG",
    // "10 Ω"), a Cyrillic letter after another; the symbols of three bytes (punctuation,
    // currency, letterlike and mathematical signs, arrows, "⌀", shapes, circled digits, stars,
    // check marks), the byte-order mark, U+FFFD; emoji and pictographs of four bytes.
    Texto,
    // A character a table may hold, but whose bytes prove nothing: a Latin-1 letter of another
    // language ("MÖBIUS" is "MÃ–BIUS" in Windows-1252, "PEÑA" "PEÃ‘A"), a letter of Latin
    // Extended ("Ġ", "ƒ"), a Greek or Cyrillic letter glued to a Latin word ("ITEMκ", "LЖ"), a combining mark
    // that is no
    // accent of Portuguese or follows no letter, a spacing accent ("ˆ", "˜"), "×" and "÷" after
    // a letter, a character of four bytes other than those ("ð¹¹¹"). Evidence of neither
    // encoding.
    Deslocada,
    // Text of a language of another script: a phonetic letter, a letter, digit or sign of an
    // alphabet past Cyrillic (Armenian, Hebrew, Arabic, Syriac...): a maker's name, a translation
    // ("XAROPE (کودک)", "ԼԻՔՎՈՐ"). Windows-1252's accented capital and sign may be as much: both
    // readings are weighed.
    OutraEscrita,
    // No text of these files: a C1 control, a code point no character is assigned to; of three
    // bytes, what is no symbol.
    Nenhuma,
};

LeituraUtf8 LeituraUtf8Onde(char32_t c, int n, char32_t anterior) {
    // Of four bytes: emoji and pictographs; the other planes' characters are out of place.
    if (n == 4)
        return c >= 0x1F000 && c <= 0x1FAFF ? LeituraUtf8::Texto : LeituraUtf8::Deslocada;
    // Of three bytes: the symbols from general punctuation to the miscellaneous symbols and
    // arrows; the rest (scripts of Asia, private use) is no text of these files.
    if (n == 3)
        return (c >= 0x2000 && c <= 0x2BFF) || c == 0xFEFF || c == 0xFFFD ? LeituraUtf8::Texto
                                                                          : LeituraUtf8::Nenhuma;
    const auto onde = [](bool texto) { return texto ? LeituraUtf8::Texto : LeituraUtf8::Deslocada; };
    if (c >= 0xA0 && c <= 0xBF)
        return LeituraUtf8::Texto;
    if (c == 0xD7 || c == 0xF7)
        return onde(!LetraLatina(anterior));
    if (LetraPortuguesa(c))
        return LeituraUtf8::Texto;
    if (c >= 0xC0 && c <= 0xFF)
        return LeituraUtf8::Deslocada;
    if (c >= 0x300 && c <= 0x36F) {
        constexpr std::u32string_view acentos = U"\u0300\u0301\u0302\u0303\u0308\u0327";
        return onde(acentos.find(c) != std::u32string_view::npos && LetraLatina(anterior));
    }
    // A Greek letter after another, or where no word is under way (a blank, a digit, a sign,
    // the line's start): a word or a unit of that alphabet. A Cyrillic letter after another.
    if (c >= 0x370 && c <= 0x3FF)
        return onde(LetraGrega(anterior) || !QChar::isLetter(anterior));
    if (c >= 0x400 && c <= 0x4FF)
        return onde(anterior >= 0x400 && anterior <= 0x4FF);
    // Phonetic letters and the alphabets past Cyrillic: text of another script, where a
    // character is assigned there.
    if ((c >= 0x250 && c <= 0x2AF) || c >= 0x500)
        return QChar::category(c) == QChar::Other_NotAssigned ? LeituraUtf8::Nenhuma
                                                              : LeituraUtf8::OutraEscrita;
    // A letter of Latin Extended, a spacing accent ("ˆ", "˜").
    return LeituraUtf8::Deslocada;
}

// Whether each byte of a sequence is a character of Windows-1252: none of the five it leaves
// unassigned.
bool CaracteresCp1252(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!TabelaLetrasCp1252.caractere[p[i]])
            return false;
    return true;
}

// What a valid UTF-8 sequence of more than one byte says of the file, from how plausible each
// reading of it is where it stands.
enum class Sequencia {
    // Plausible only as UTF-8: "Ã©", "Ã§", "Âº" and the like, "â€“", "â–" and a no-break space
    // ("■"), the byte-order mark, an emoji, a letter of Portuguese where no word closes
    // ("úLTIMA", "PAGAMENTO à"), a Greek letter after a blank ("Î²" is "β"); a Latin-1 letter
    // of another language where Windows-1252 glues "Ã" and a sign inside a word ("DRÃ„GER");
    // any sequence with a byte Windows-1252 leaves unassigned ("Ï", "Ð", "Ý", "ﬁ").
    SoUtf8,
    // Plausible only as Windows-1252: an accented capital closing a word before a sign whose
    // UTF-8 reading is a letter of Latin Extended, a spacing accent or a combining mark, which
    // no word glues to a Latin one: "ATÉ…" is "ATɅ", "PIAUÍ”" a combining mark.
    SoCp1252,
    // Plausible both ways, and no word decides it (see PalavraDecide): "MANHÃ" and a no-break
    // space is "MANHà", "AAÃ—" is "AA×", "HORTELÃµG" is "HORTELõG", "SÃ“D." is "SÓD."; a
    // Latin-1 letter of another language in UTF-8, which Windows-1252 reads as "Ã" and a
    // letter, or a sign where no word is under way ("GROÃŸE" is "GROßE", "Ã˜" "Ø"), or any
    // other character out of place in UTF-8 whose bytes are characters in Windows-1252: "ITEMÎº"
    // is "ITEMκ", "LÐ–" is "LЖ"; a letter of another script glued to a Latin word where
    // Windows-1252 reads an accented capital of Portuguese glued to it ("ATÉ" and a no-break
    // space is "ATɠ", "BAÚ”" "BAڔ", "PÓ" and a no-break space "PӠ"); a letter of three bytes that
    // Windows-1252 reads as an accented small letter closing a word and two signs ("até" and a
    // no-break space and "–" is "頖"). A letter of another script than Latin among them follows
    // no other sign of its line to Windows-1252 (IndiciosDe).
    // Where a word decides it, it is evidence of that encoding: "SÃƒO" is UTF-8's "SÃO",
    // "IRMÃ”" Windows-1252's, "até" and the signs Windows-1252's.
    Ambas,
    // No text in UTF-8 (a code point no character is assigned to, a character of three bytes
    // that is neither a symbol nor a letter) and text in Windows-1252: an accented capital of
    // Portuguese closing a word or before a sign, an accented small letter closing a word and
    // two signs that follow words. Windows-1252's.
    Nenhuma,
    // Table text in neither reading: a character of three bytes that is neither a symbol nor a
    // letter (private use, unassigned), one of two bytes that is no text in UTF-8 where
    // Windows-1252 reads no letter closing a word. It is of the encoding its line's bytes say;
    // where they say none, its line is asked about.
    NenhumaLeitura,
    // Text of a language in UTF-8 that Windows-1252 reads as no text: a letter of three bytes (a
    // script of Asia, Hangul, a Vietnamese letter, a ligature copied from a PDF: "麻" after a
    // blank is "éº»", "ễ" inside a word "á»…", "ヤ" "ãƒ¤", "ﬂ" "ï¬‚"), a letter or sign of two
    // bytes of another script where no accented capital of Windows-1252 is glued to a letter
    // ("ک" after a parenthesis is "Ú©", "Լ" after a blank "Ô¼", "و" "Ùˆ"). Of UTF-8 where its
    // line's bytes say UTF-8; beside what only Windows-1252 makes, its line is of both: a byte
    // that is no UTF-8 makes it one no answer reads (halves of two sources, "ÁGUA" beside
    // "ACUPUNTURA 麻酔"), a sequence only Windows-1252 reads as text one asked about; else its
    // line is asked about.
    OutraLingua,
};

// Whether UTF-8 reads a letter or sign of another script than Latin: a phonetic letter, a Greek or
// Cyrillic letter, a character of the alphabets past them.
bool DeOutraEscrita(char32_t c, LeituraUtf8 utf8) {
    return utf8 == LeituraUtf8::OutraEscrita || (c >= 0x370 && c <= 0x4FF && QChar::isLetter(c));
}

// A letter past Latin-1 and Latin Extended (a phonetic or modifier letter, a Greek, Cyrillic,
// Armenian, Hebrew, Arabic letter..., a Vietnamese one, a letter of a script of Asia), or a sign
// or digit of the alphabets of two bytes past Latin (Armenian punctuation, Arabic digits).
bool LetraDeOutraEscrita(char32_t c) {
    return c >= 0x250 && (QChar::isLetter(c) ||
                          (c >= 0x370 && c < 0x800 && QChar::category(c) != QChar::Other_NotAssigned));
}

// Whether the valid UTF-8 pair at `p` is, in Windows-1252, a word closing in "Ã" or "Â" glued to
// the unit after it: "µ" after a capital, a description filling its column before the unit
// ("HORTELÃµG", which UTF-8 reads "HORTELõG").
[[gnu::always_inline]] inline bool UnidadeColada(const unsigned char* inicio, const unsigned char* p, int n) {
    if (n != 2 || (p[0] != 0xC2 && p[0] != 0xC3) || p[1] != 0xB5 || p == inicio)
        return false;
    const char32_t antes = p[-1] < 0x80 ? char32_t(p[-1]) : comum::UnicodeDeCp1252(p[-1]);
    return LetraCp1252(p[-1]) && QChar::isUpper(antes);
}

// Whether the valid UTF-8 pair at `p`, a letter in UTF-8, is in Windows-1252 "Ã" and a sign
// glued inside a word (a letter before it and after the sign) whose letters before it make no
// word closing in "Ã": no word of Portuguese holds that ("DRÃ„GER", "KÃ–NIGSEE", "AVÃˆNE" are
// UTF-8's "DRÄGER", "KÖNIGSEE", "AVÈNE"), while "MANHÃ–TARDE" is two words. A no-break space
// ends a word wherever it stands; "ª", "º" and the spacing circumflex are signs here.
bool SinalColadoDentroDePalavra(const unsigned char* inicio, const unsigned char* p, int n,
                                const unsigned char* fim, char32_t c) {
    const auto letra = [](unsigned char b) { return b != 0xAA && b != 0xBA && b != 0x88 && LetraCp1252(b); };
    return n == 2 && p[0] == 0xC3 && QChar::isLetter(c) && p > inicio && letra(p[-1]) && !letra(p[1]) &&
           p[1] != 0xA0 && p + 2 < fim && letra(p[2]) && !FechaPalavraEmATil(inicio, p);
}

// A LETTER OF ANOTHER SCRIPT BEFORE A NO-BREAK SPACE: a pair of two bytes whose second one is, in
// Windows-1252, a no-break space, which UTF-8 reads as one letter or sign of another script than
// Latin (phonetic, Greek, Cyrillic, Hebrew, Arabic...) glued after Latin text (a Latin letter or a
// digit) and before no letter of its own script. So Windows-1252 writes "×" or an accented capital
// closing a word or a size before a no-break space, as a web page pasted into a table leaves it
// ("7,5×" and one is "7,5נ" in UTF-8, "PROPÉ" and one "PROPɠ", "10×" and one "10נ"); no text of
// another script writes one letter of it glued to a Latin word. Both readings are weighed as a
// pair's (the words first), but such a pair follows the table's other bytes: beside a byte that is
// no UTF-8 (in its line or, where nothing in the file says UTF-8, in another line) it is
// Windows-1252's, never half of a file of both. A word of that script ("XAROPE תרופה"), a letter
// glued to a Latin word before anything else ("SERINGAک", "DOSEɔ"), and what only UTF-8 makes
// ("µG", an emoji) are not such pairs, and still make a file of both beside Windows-1252 bytes.
bool ColadaAntesDeEspacoFixo(const unsigned char* p, int n, const unsigned char* fim, char32_t c,
                             char32_t anterior) {
    if (n != 2 || p[1] != 0xA0 || !LetraDeOutraEscrita(c) || !CaracteresCp1252(p, n))
        return false;
    if (!LetraLatina(anterior) && !(anterior >= '0' && anterior <= '9'))
        return false;
    const int depois = p + 2 < fim ? SequenciaUtf8(p + 2, fim) : 0;
    return depois < 2 || !LetraDeOutraEscrita(CaractereUtf8(p + 2, depois));
}

// What the sequence's bytes make of it where it stands, before any word is looked up.
Sequencia TipoSemPalavras(const unsigned char* inicio, const unsigned char* p, int n,
                          const unsigned char* fim, char32_t c, char32_t anterior) {
    const LeituraUtf8 utf8 = LeituraUtf8Onde(c, n, anterior);
    if (UnidadeColada(inicio, p, n) || ColadaAntesDeEspacoFixo(p, n, fim, c, anterior))
        return Sequencia::Ambas;
    if (LeituraCp1252Plausivel(inicio, p, n, fim)) {
        // A Latin-1 sign or letter out of place ("×" glued to a word, "Ö" of another language)
        // may be either, and so may a letter of another script glued to a Latin word ("ATÉ" and
        // a no-break space is "ATɠ", "BAÚ”" "BAڔ", "PÓ" and a no-break space "PӠ"): the words
        // weigh them. Latin Extended, a spacing accent or a combining mark glued to a Latin
        // word is no UTF-8 text ("ATÉ…" is "ATɅ", "PIAUÍ”" a combining mark).
        if (utf8 == LeituraUtf8::Texto || c <= 0xFF)
            return Sequencia::Ambas;
        if (DeOutraEscrita(c, utf8))
            return LetraLatina(anterior) ? Sequencia::Ambas : Sequencia::OutraLingua;
        return Sequencia::SoCp1252;
    }
    // A word of Portuguese closing in "Ã" and any sign or letter of Windows-1252 after it, glued
    // to what follows or not: "PLANTAO MANHÃ´S" is "MANHôS" in UTF-8, "IRMÃ“BOA" "IRMÓBOA",
    // "MAÇÃ·" "MAÇ÷", and UTF-8's "SÃO" or "SÓDIO" are Windows-1252's "SÃƒO" and "SÃ“DIO".
    if (n == 2 && p[0] == 0xC3 && CaracteresCp1252(p, n) && FechaPalavraEmATil(inicio, p))
        return Sequencia::Ambas;
    if (utf8 == LeituraUtf8::Texto)
        return Sequencia::SoUtf8;
    // A byte Windows-1252 leaves unassigned is no text of it: UTF-8 alone reads the sequence,
    // whatever UTF-8 reads ("ﬁ" is "ï¬" and 0x81, "Á" is "Ã" and 0x81).
    if (!CaracteresCp1252(p, n))
        return Sequencia::SoUtf8;
    // Out of place in UTF-8, and characters in Windows-1252: no evidence either way. But "Ã" and
    // a sign glued inside a word whose letters make no word closing in "Ã" is no Windows-1252
    // text ("DRÃ„GER", "PEÃ‘A", "KÃ–NIGSEE" are UTF-8's "DRÄGER", "PEÑA", "KÖNIGSEE").
    if (utf8 == LeituraUtf8::Deslocada)
        return SinalColadoDentroDePalavra(inicio, p, n, fim, c) ? Sequencia::SoUtf8 : Sequencia::Ambas;
    const bool portuguesa = p[0] != 0xC2 && TabelaLetrasCp1252.portuguesa[p[0]];
    // A letter or sign of another script (Arabic, Armenian, Hebrew, Syriac, a phonetic letter),
    // which a maker's name or a translation holds, weighed both ways: glued to a Latin word where
    // Windows-1252 reads an accented capital of Portuguese glued to it ("ATÉ•" is "ATɕ", "CAFÉ™"
    // "CAFə"), both are text, for the words to weigh; elsewhere only UTF-8's reading is ("ک"
    // after a parenthesis is "Ú©", "Լ" after a blank "Ô¼", "ں" after "ی" "Úº" after "Û" and
    // "Œ": no sign decides a word's letters).
    if (utf8 == LeituraUtf8::OutraEscrita)
        return portuguesa && p > inicio && LetraCp1252(p[-1]) && LetraLatina(anterior)
                   ? Sequencia::Ambas
                   : Sequencia::OutraLingua;
    // Windows-1252 reads text where UTF-8 reads none: an accented capital of Portuguese closing
    // a word or before a sign; an accented small letter closing a word, two signs that follow
    // words and then no letter ("até" and a no-break space and "–").
    if (n == 2)
        return portuguesa && ((p > inicio && LetraCp1252(p[-1])) || !LetraCp1252(p[1]))
                   ? Sequencia::Nenhuma
                   : Sequencia::NenhumaLeitura;
    const bool textoCp1252 = portuguesa && p > inicio && LetraCp1252(p[-1]) && SinalAposPalavra(p[1]) &&
                             SinalAposPalavra(p[2]) && (p + 3 == fim || !LetraCp1252(p[3]));
    // Of three bytes UTF-8 reads a letter of a script of Asia, Hangul, a Vietnamese letter ("麻" is
    // "éº»", "ễ" "á»…"): text of a language, which both readings must be weighed on, the words
    // first. A character that is no letter (private use, unassigned) is no text of UTF-8.
    if (!textoCp1252)
        return QChar::isLetter(c) ? Sequencia::OutraLingua : Sequencia::NenhumaLeitura;
    return QChar::isLetter(c) ? Sequencia::Ambas : Sequencia::Nenhuma;
}

// Whether the Windows-1252 reading of the pair at `p` (two bytes, a Latin letter in UTF-8) is
// no text where it stands, beside what only Windows-1252 makes in another word (THE LINE): "Ã" or
// "Â" anywhere but closing a word of PalavrasEmATil ("AVÃ”", "vocÃª"), or closing one before a
// byte from 0x80 to 0x9F that follows no word or before small letters ("SÃ“", "SÃ¦ther");
// another accented capital glued to small letters ("guÇ’"), before such a byte ("KARÅžI") or
// before a sign glued inside a word ("LÄ°X").
bool LeituraCp1252Implausivel(const unsigned char* inicio, const unsigned char* p, const unsigned char* fim) {
    if (UnidadeColada(inicio, p, 2))
        return false;
    const unsigned char b = p[1];
    const bool sinalQueNaoSegue = b < 0xA0 && !SinalAposPalavra(b);
    const bool sinalColado = !LetraCp1252(b) && b != 0xA0 && p + 2 < fim && LetraCp1252(p[2]);
    const bool minusculasDepois =
        TabelaLetrasCp1252.minuscula[b] || (sinalColado && TabelaLetrasCp1252.minuscula[p[2]]);
    if (p[0] == 0xC3 && FechaPalavraEmATil(inicio, p))
        return sinalQueNaoSegue || minusculasDepois;
    if (p[0] == 0xC2 || p[0] == 0xC3)
        return true;
    if (MaiusculaCp1252(p[0]) != p[0] || !LetraCp1252(p[0]))
        return false;
    const bool depoisDeMinuscula = p > inicio && TabelaLetrasCp1252.minuscula[p[-1]];
    return depoisDeMinuscula || minusculasDepois || sinalQueNaoSegue || sinalColado;
}

// The word of the Windows-1252 reading that holds the pair at `p`: the letters before its first
// byte, and its second byte and the letters after it when that is a letter or a sign glued
// between letters ("SÃ“DIO"; "ª" and "º" follow words, a no-break space ends one). A byte that
// only Windows-1252 reads decides the word it stands in.
std::pair<const unsigned char*, const unsigned char*>
PalavraCp1252DoPar(const unsigned char* inicio, const unsigned char* p, const unsigned char* fim) {
    const auto letra = [](unsigned char b) { return b != 0xAA && b != 0xBA && LetraCp1252(b); };
    const unsigned char* q = p;
    while (q > inicio && letra(q[-1]))
        --q;
    const unsigned char* r = p + 1;
    if (letra(*r) || (*r != 0xA0 && r + 1 < fim && letra(r[1])))
        for (++r; r < fim && letra(*r);)
            ++r;
    return {q, r};
}

// Whether a byte that starts no valid UTF-8 sequence stands in [q, r) of the line [inicio, fim).
bool ByteNaoUtf8Em(const unsigned char* inicio, const unsigned char* q, const unsigned char* r,
                   const unsigned char* fim) {
    for (const unsigned char* p = inicio; p < r; ++p) {
        if (*p < 0x80)
            continue;
        const int n = SequenciaUtf8(p, fim);
        if (n == 0 && p >= q)
            return true;
        p += std::max(n, 1) - 1;
    }
    return false;
}

// A half of UTF-8 beside what only Windows-1252 makes: the first pair of it whose UTF-8 word is
// a word, else the first one.
struct Metade {
    Sinal palavra, semPalavra;
};
// Of the pairs both read (`ambas`) of a line beside what only Windows-1252 makes, those UTF-8
// reads as a Latin letter whose Windows-1252 reading is no text there (LeituraCp1252Implausivel),
// but in the word of a byte that is no UTF-8, which decides its own word: "SÓ" beside "ÁGUA"
// ("SÃ“"), "AVÔ", "GROßE", "guǒ". Seldom any: out of the line's own loop.
[[gnu::noinline]] Metade MetadeDeOutraFonte(const unsigned char* inicio, const unsigned char* fim,
                                            std::span<const Sinal> ambas) {
    Metade r;
    for (const Sinal& s : ambas) {
        const auto* p = inicio + s.pos;
        if (s.tamanho != 2 || !LetraLatina(CaractereUtf8(p, 2)) || !LeituraCp1252Implausivel(inicio, p, fim))
            continue;
        const auto [q, fimPalavra] = PalavraCp1252DoPar(inicio, p, fim);
        if (ByteNaoUtf8Em(inicio, q, fimPalavra, fim))
            continue;
        const std::string_view palavra = PalavraUtf8Em(inicio, p, 2, fim);
        if (!palavra.empty() && PalavraPortuguesaUtf8(palavra)) {
            r.palavra = s;
            break;
        }
        r.semPalavra.marca(s.pos, s.tamanho);
    }
    return r;
}

#if defined(__SSE2__)
// The bits of the bytes outside ASCII of the 16 at `p`, the first byte's the lowest.
inline unsigned AltosDe16(const unsigned char* p) {
    return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
#endif

} // namespace

// The first byte outside ASCII in [p, fim), `fim` when there is none; the bytes from `inicio`
// on may be read again.
const unsigned char* ProximoNaoAscii(const unsigned char* inicio, const unsigned char* p,
                                     const unsigned char* fim) {
#if defined(__SSE2__)
    for (; fim - p >= 16; p += 16) {
        if (const unsigned m = AltosDe16(p))
            return p + std::countr_zero(m);
    }
    if (p < fim && fim - inicio >= 16) {
        // The last 16 bytes, those before `p` left out.
        const unsigned char* q = fim - 16;
        const unsigned m = AltosDe16(q) >> (p - q);
        return m != 0 ? p + std::countr_zero(m) : fim;
    }
#else
    (void)inicio;
#endif
    while (p < fim && *p < 0x80)
        ++p;
    return p;
}

Indicios IndiciosDe(QByteArrayView v) {
    Indicios r;
    const auto* inicio = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = inicio + v.size();
    // The character before each sequence in the UTF-8 reading: the one last decoded when the
    // sequence follows it, else the ASCII byte before it.
    const unsigned char* depoisDoUltimo = nullptr;
    char32_t ultimo = 0;
    // The pairs both read as table text, for the words to decide; a character of neither reading.
    // Kept by the thread, taken up at a line's first such pair: most lines hold none.
    thread_local std::vector<Sinal> ambasDaLinha;
    std::vector<Sinal>* pares = nullptr;
    // Of them, those UTF-8 reads as a letter of another script than Latin; the first of them
    // glued to a Latin letter.
    thread_local std::vector<Sinal> outrasDaLinha;
    std::vector<Sinal>* outras = nullptr;
    Sinal colada;
    // Of the pairs both read, those of a letter of another script before a no-break space
    // (ColadaAntesDeEspacoFixo), by their offsets: they follow the line's bytes that are no UTF-8.
    thread_local std::vector<qsizetype> antesDeEspacoFixoDaLinha;
    std::vector<qsizetype>* antesDeEspacoFixo = nullptr;
    // A character of neither reading; the first of them that UTF-8 reads as text of a language.
    Sinal nenhumaLeitura, outraLingua;
    for (const unsigned char* p = ProximoNaoAscii(inicio, inicio, fim); p < fim;
         p = ProximoNaoAscii(inicio, p, fim)) {
        r.ascii = false;
        const int n = SequenciaUtf8(p, fim);
        if (n == 0) {
            r.naoUtf8.marca(p - inicio, 1);
            ++p;
            continue;
        }
        const char32_t anterior = p == depoisDoUltimo ? ultimo : (p == inicio || p[-1] >= 0x80 ? 0 : p[-1]);
        ultimo = CaractereUtf8(p, n);
        depoisDoUltimo = p + n;
        switch (TipoSemPalavras(inicio, p, n, fim, ultimo, anterior)) {
        case Sequencia::SoUtf8:
            r.soUtf8.marca(p - inicio, n);
            break;
        case Sequencia::SoCp1252:
            r.soCp1252.marca(p - inicio, n);
            break;
        case Sequencia::Ambas:
            // A letter of another script than Latin ("ATÉ•" is "ATɕ", "BAÚ”" "BAڔ", "LÐ–" "LЖ",
            // "até" and a no-break space and "–" "at頖"), and whether it is glued to a Latin
            // letter.
            if (LetraDeOutraEscrita(ultimo)) {
                if (!outras) {
                    outras = &outrasDaLinha;
                    outras->clear();
                }
                outras->push_back({p - inicio, n});
                if (LetraLatina(anterior))
                    colada.marca(p - inicio, n);
                if (ColadaAntesDeEspacoFixo(p, n, fim, ultimo, anterior)) {
                    if (!antesDeEspacoFixo) {
                        antesDeEspacoFixo = &antesDeEspacoFixoDaLinha;
                        antesDeEspacoFixo->clear();
                    }
                    antesDeEspacoFixo->push_back(p - inicio);
                }
            }
            if (!pares) {
                pares = &ambasDaLinha;
                pares->clear();
            }
            pares->push_back({p - inicio, n});
            break;
        case Sequencia::Nenhuma:
            // Windows-1252's as much as what only it reads, named as such in a refusal.
            r.nenhuma = true;
            r.soCp1252.marca(p - inicio, n);
            break;
        case Sequencia::NenhumaLeitura:
            nenhumaLeitura.marca(p - inicio, n);
            break;
        case Sequencia::OutraLingua:
            nenhumaLeitura.marca(p - inicio, n);
            outraLingua.marca(p - inicio, n);
            break;
        }
        p += n;
    }
    // What only each encoding's bytes make makes the file mixed; a byte that is no UTF-8 beside
    // no pair and no text of another language decides the line.
    if (r.ascii || (r.naoUtf8.achado() && !pares && !outraLingua.achado()))
        return r;
    const bool bytesCp1252 = r.soCp1252.achado() || r.nenhuma || r.naoUtf8.achado();
    if (r.soUtf8.achado() && bytesCp1252)
        return r;
    const std::span<const Sinal> ambas = pares ? std::span<const Sinal>(*pares) : std::span<const Sinal>();
    // A pair both read as text may need its words from now on: the dictionary loads meanwhile,
    // once a process. A line its bytes alone decide never loads it.
    if (!ambas.empty())
        ComecaACarregarDicionario();
    // Else a line is one source: what its bytes and the words of its pairs say must agree. The
    // words are looked up only where they may add what the line does not yet say.
    Sinal palavraUtf8, palavraCp1252;
    for (const Sinal& s : ambas) {
        const bool porUtf8 = r.soUtf8.achado() || palavraUtf8.achado();
        const bool porCp1252 = bytesCp1252 || palavraCp1252.achado();
        if (porUtf8 && porCp1252)
            break;
        const auto* p = inicio + s.pos;
        const PalavraDoPar palavra = PalavraDecide(inicio, p, s.tamanho, fim,
                                                   porUtf8     ? std::optional(PalavraDoPar::Cp1252)
                                                   : porCp1252 ? std::optional(PalavraDoPar::Utf8)
                                                               : std::nullopt);
        if (palavra == PalavraDoPar::Utf8)
            palavraUtf8.marca(s.pos, s.tamanho);
        else if (palavra == PalavraDoPar::Cp1252)
            palavraCp1252.marca(s.pos, s.tamanho);
    }
    // What only Windows-1252 makes does not decide every pair of the line (THE LINE).
    Metade metade;
    if ((bytesCp1252 || palavraCp1252.achado()) && !palavraUtf8.achado()) {
        metade = MetadeDeOutraFonte(inicio, fim, ambas);
    }
    // A pair that UTF-8 reads as a letter of another script follows no other sign of its line
    // to Windows-1252: only its own word there says that reading ("SOLUÇÃO BAÚ”", "ATÉ" and a
    // no-break space); the first one no word decides.
    const auto antesDeEspaco = [&](const Sinal& s) {
        return antesDeEspacoFixo && std::find(antesDeEspacoFixo->cbegin(), antesDeEspacoFixo->cend(),
                                              s.pos) != antesDeEspacoFixo->cend();
    };
    // Beside a byte that is no UTF-8 (`aoLadoDeNaoUtf8`), a letter of another script before a
    // no-break space is Windows-1252's without its word.
    const auto outraSemPalavra = [&](bool aoLadoDeNaoUtf8) -> Sinal {
        for (const Sinal& s : outras ? std::span<const Sinal>(*outras) : std::span<const Sinal>())
            if (!(aoLadoDeNaoUtf8 && antesDeEspaco(s)) &&
                PalavraDecide(inicio, inicio + s.pos, s.tamanho, fim, PalavraDoPar::Cp1252) !=
                    PalavraDoPar::Cp1252)
                return s;
        return {};
    };
    // A byte that is no UTF-8 makes the line Windows-1252's, its pairs with it; no answer reads it
    // as UTF-8. A word only UTF-8 reads beside it, or text of a language that Windows-1252 reads
    // as none, makes the line one of both: halves of two sources ("CLORETO DE SÓDIO" or
    // "ACUPUNTURA 麻酔" in UTF-8 and "SOLUÇÃO" in Windows-1252), which neither reading reads as
    // written.
    if (r.naoUtf8.achado()) {
        r.soUtf8 = palavraUtf8.achado() ? palavraUtf8 : outraLingua.achado() ? outraLingua : metade.palavra;
        // Where no word decides it, the line is asked about: its reading in UTF-8 is none.
        if (!r.soUtf8.achado())
            r.ambas = metade.semPalavra.achado() ? metade.semPalavra : outraSemPalavra(true);
        return r;
    }
    const bool utf8 = r.soUtf8.achado() || palavraUtf8.achado() || metade.palavra.achado();
    const bool cp1252 = bytesCp1252 || palavraCp1252.achado();
    // A character of neither reading leaves the line to its bytes: where they say one encoding,
    // it is a character of that one ("ÓLEO 胡麻油" is UTF-8's: "Ã“LEO" is no Windows-1252 text);
    // words alone never decide it.
    // But text of a language that Windows-1252 reads as none is UTF-8's as much as a word of it:
    // beside what says Windows-1252 the line is asked about ("XAROPE (کودک)" is never
    // "XAROPE (Ú©ÙˆØ¯Ú©)" by another sign of the line).
    // A letter of another script glued to a Latin word is no more UTF-8's than Windows-1252's
    // capital there: beside what says UTF-8 the line is asked about ("CAFÉ" in UTF-8 and "RAIO
    // ATÉ•" in Windows-1252 is never "RAIO ATɕ"); and a letter of another script anywhere is
    // asked about beside what says Windows-1252, unless its own word says that.
    const bool porBytes = r.soUtf8.achado() || bytesCp1252;
    const Sinal outra = utf8 ? colada : cp1252 && !outraLingua.achado() ? outraSemPalavra(false) : Sinal();
    const Sinal deOutraFonte = metade.palavra.achado() ? metade.palavra : metade.semPalavra;
    if ((utf8 && cp1252) || (nenhumaLeitura.achado() && !porBytes) || (outraLingua.achado() && cp1252) ||
        outra.achado() || deOutraFonte.achado()) {
        // They disagree, or a character is text in neither reading: the line is asked about,
        // named by its first pair both read as text (else the character of neither reading, else
        // its first word's pair); a half of UTF-8 beside what only Windows-1252's bytes make by its
        // own pair.
        r.ambas = outra.achado() && !(utf8 && cp1252) ? outra
                  : deOutraFonte.achado()             ? deOutraFonte
                  : !ambas.empty()                    ? ambas.front()
                  : nenhumaLeitura.achado()           ? nenhumaLeitura
                  : palavraUtf8.achado()              ? palavraUtf8
                                                      : palavraCp1252;
        r.soUtf8 = r.soCp1252 = {};
        r.nenhuma = false;
    } else if (utf8) {
        if (!r.soUtf8.achado())
            r.soUtf8 = palavraUtf8;
    } else if (cp1252) {
        if (!r.soCp1252.achado() && !r.nenhuma)
            r.soCp1252 = palavraCp1252;
    } else if (!ambas.empty()) {
        r.ambas = ambas.front();
    }
    // Undecided only by letters of another script before a no-break space, with nothing that says
    // UTF-8: the line follows a byte that is no UTF-8 in another line of the file.
    r.ambasAntesDeEspacoFixo = r.ambas.achado() && !utf8 && !nenhumaLeitura.achado() &&
                               !deOutraFonte.achado() &&
                               std::all_of(ambas.begin(), ambas.end(), antesDeEspaco);
    return r;
}

// The offset of the first byte of a line that starts no valid UTF-8 sequence, -1 when it is all
// UTF-8.
qsizetype PrimeiroNaoUtf8(QByteArrayView v) {
    const auto* inicio = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = inicio + v.size();
    for (const unsigned char* p = ProximoNaoAscii(inicio, inicio, fim); p < fim;
         p = ProximoNaoAscii(inicio, p, fim)) {
        const int n = SequenciaUtf8(p, fim);
        if (n == 0)
            return p - inicio;
        p += n;
    }
    return -1;
}

} // namespace zub::leitor_linhas
