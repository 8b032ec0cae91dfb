#include "program/core/LeitorLinhas.h"

#include "comum/Cp1252.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QFile>

#include <hunspell.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace leitor_linhas {
namespace {

// The bytes read from a file at a time.
constexpr qsizetype BlocoLeitura = 256 * 1024;

// The length of the well-formed UTF-8 sequence of more than one byte at `p` (no overlong form,
// no surrogate, nothing past U+10FFFF); 0 when there is none.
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

// The Windows-1252 signs that follow a word: "ATÉ" and a no-break space, "PÓ" and a closing
// quote, a capital and "º", "°", "ª", a dash, an ellipsis. After an accented capital they may
// make a valid UTF-8 pair ("Ã”" is "Ô").
constexpr bool SinalDepoisDePalavra(unsigned char b) {
    switch (b) {
    case 0x85: // …
    case 0x92: // ’
    case 0x94: // ”
    case 0x96: // –
    case 0x97: // —
    case 0xA0: // no-break space
    case 0xAA: // ª
    case 0xB0: // °
    case 0xBA: // º
    case 0xBB: // »
        return true;
    default:
        return false;
    }
}

// The same, looked up in a table made once.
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
// capital of Portuguese closing a word (after a letter in Windows-1252, not after "–" or "†")
// followed by a sign that follows a word, and then no letter (but after a no-break space, or a
// degree sign before a unit: a description filling its column, "IRMÃ" and "°C"). "Â" closes
// no word of the language of these tables: "Â" and "º" is UTF-8's "º", "Â" and a no-break
// space its no-break space; nor do "Ð", "Æ" or "Î", the first bytes of Cyrillic, Latin Extended
// and Greek letters in UTF-8. A small letter before two signs (three bytes) is no Portuguese:
// "â–" and a no-break space is UTF-8's "■".
bool LeituraCp1252Plausivel(const unsigned char* inicio, const unsigned char* p, int n,
                            const unsigned char* fim) {
    const unsigned char c = p[0];
    if (n != 2 || c == 0xC2 || !TabelaLetrasCp1252.portuguesa[c] || p == inicio || !LetraCp1252(p[-1]) ||
        !SinalAposPalavra(p[1]))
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
    // The word's letters as capitals packed as RadicaisEmATil::numero packs them, the last the lowest.
    std::uint64_t radical = 0;
    int letras = 0;
    for (const unsigned char* q = p; q > inicio && LetraCp1252(q[-1]); --q) {
        if (++letras > RadicaisEmATil::Maior)
            return false;
        radical |= std::uint64_t(MaiusculaCp1252(q[-1])) << (8 * (letras - 1));
    }
    return letras > 0 && std::binary_search(r.radicais.begin(), r.radicais.end(), radical);
}

// The words of Portuguese: Debian's spelling dictionary (hunspell-pt-br, installed with the
// program's packages) at DicionarioPtBr(), loaded at the first word asked (about a second) and kept
// for the process; where it is not installed no word is known. Each thread keeps the answers of
// the last words it asked, at most RespostasGuardadas of them.
class Dicionario {
public:
    static constexpr size_t RespostasGuardadas = 16384;
    // Whether the UTF-8 bytes are a word of Portuguese of one case: all capitals, all small, or a
    // capital and small ones ("SÓDIO", "Sódio", "Anápolis"; not "MANHã"), looked up as written and
    // in small letters.
    static bool conhece(std::string_view utf8) {
        thread_local Respostas respostas;
        const unsigned geracao = Estado().geracao.load(std::memory_order_acquire);
        if (respostas.geracao != geracao || respostas.mapa.size() >= RespostasGuardadas) {
            respostas.mapa.clear();
            respostas.geracao = geracao;
        }
        if (const auto i = respostas.mapa.find(utf8); i != respostas.mapa.end())
            return i->second;
        const QString palavra = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        const auto maiusculas =
            std::count_if(palavra.cbegin(), palavra.cend(), [](QChar c) { return c.isUpper(); });
        const bool umaCaixa =
            maiusculas == palavra.size() || maiusculas == 0 || (maiusculas == 1 && palavra.front().isUpper());
        const bool sim = umaCaixa && pergunta(palavra);
        respostas.mapa.emplace(utf8, sim);
        return sim;
    }
    static QString base() {
        Dados& d = Estado();
        const std::lock_guard trava(d.trava);
        return d.base;
    }
    static void usa(const QString& base) {
        Dados& d = Estado();
        const std::lock_guard trava(d.trava);
        d.base = base;
        d.hunspell.reset();
        d.carregado = false;
        d.geracao.fetch_add(1, std::memory_order_release);
    }
    // Whether its files are there, without loading it.
    static bool instalado() {
        const QString b = base();
        return QFile::exists(b + QStringLiteral(".aff")) && QFile::exists(b + QStringLiteral(".dic"));
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    struct Respostas {
        unsigned geracao = ~0u;
        std::unordered_map<std::string, bool, Hash, std::equal_to<>> mapa;
    };
    struct Dados {
        std::mutex trava;
        QString base = QStringLiteral(ZUB_DICIONARIO_PT_BR);
        bool carregado = false;
        std::unique_ptr<Hunspell> hunspell;
        std::atomic<unsigned> geracao{0};
    };
    static Dados& Estado() {
        static Dados d;
        return d;
    }
    static bool pergunta(const QString& palavra) {
        Dados& d = Estado();
        const std::lock_guard trava(d.trava);
        if (!d.carregado) {
            d.carregado = true;
            const QString aff = d.base + QStringLiteral(".aff"), dic = d.base + QStringLiteral(".dic");
            if (QFile::exists(aff) && QFile::exists(dic))
                d.hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                        QFile::encodeName(dic).constData());
        }
        if (!d.hunspell)
            return false;
        if (d.hunspell->spell(palavra.toStdString()))
            return true;
        const QString minusculas = palavra.toLower();
        return minusculas != palavra && d.hunspell->spell(minusculas.toStdString());
    }
};

// The longest word looked up, in bytes.
constexpr qsizetype MaiorPalavra = 80;

// A letter of a word in UTF-8: a letter or a combining mark.
bool DePalavraUtf8(char32_t c) {
    return QChar::isLetter(c) || (c >= 0x300 && c <= 0x36F);
}

// The word of the UTF-8 reading that holds the pair at `p` (its `n` bytes): the letters before
// and after it, of any script ("SÓDIO", "SÓD" of "SÓD.", "HORTELõG"); empty where the pair
// reads as no letter, or the word passes MaiorPalavra bytes.
std::string_view PalavraUtf8Em(const unsigned char* inicio, const unsigned char* p, int n,
                               const unsigned char* fim) {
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

// The word of the Windows-1252 reading that holds the pair at `p` (two bytes), in UTF-8: the
// letters before its first byte, and its second byte and the letters after it when that is a
// letter ("IRMÃ" of "IRMÃ” ", "MANHÃ" and a no-break space, "LÃšM"). Empty where its first
// byte is no letter, or where its second byte is a sign glued inside a word ("SÃ“D", "TITÃ‚N"):
// there Windows-1252 reads no word; and empty with `duvidosa` where that sign follows no word
// and nothing is glued to it ("SÃ“ ", "DÃ²"): a word and a sign, which no word decides; and
// where one letter and "Ã" make the word ("LÃ”", "SÃ" and a no-break space).
QByteArray PalavraCp1252Em(const unsigned char* inicio, const unsigned char* p, const unsigned char* fim,
                           bool& duvidosa) {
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
        // A word of capitals and a sign that follows no word ("SÃ“ ", "DÃ²"): table text that no
        // word decides; "Ã" after small letters makes no word ("HortelÃ£" is UTF-8's "Hortelã").
        duvidosa = std::all_of(q, p, [](unsigned char b) { return MaiusculaCp1252(b) == b; });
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
    return DeCp1252(QByteArray(reinterpret_cast<const char*>(q), r - q)).toUtf8();
}

// What the words decide of a pair both encodings read as table text: the encoding whose reading
// makes a word of Portuguese there where the other's makes none. Ambas where neither or both do
// (or the dictionary is not installed).
enum class PalavraDoPar { Utf8, Cp1252, Nenhuma };
PalavraDoPar PalavraDecide(const unsigned char* inicio, const unsigned char* p, int n,
                           const unsigned char* fim) {
    const std::string_view utf8 = PalavraUtf8Em(inicio, p, n, fim);
    const bool emUtf8 = !utf8.empty() && Dicionario::conhece(utf8);
    QByteArray cp1252;
    bool duvidosa = false;
    if (n == 2)
        cp1252 = PalavraCp1252Em(inicio, p, fim, duvidosa);
    if (duvidosa)
        return PalavraDoPar::Nenhuma;
    const bool emCp1252 =
        !cp1252.isEmpty() && Dicionario::conhece(std::string_view(cp1252.constData(), size_t(cp1252.size())));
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
    // No text of these files: a C1 control, a phonetic letter ("ATÉ" and a no-break space is
    // "ɠ"), an alphabet past Cyrillic; of three bytes, what is no symbol.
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
    // Phonetic letters and the alphabets past Cyrillic: no text of these files.
    if ((c >= 0x250 && c <= 0x2AF) || c >= 0x500)
        return LeituraUtf8::Nenhuma;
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
    // ("úLTIMA", "PAGAMENTO à"), a Greek letter after a blank ("Î²" is "β"); a character out of
    // place in UTF-8 whose second byte Windows-1252 leaves unassigned ("Ï", "Ð", "Ý").
    SoUtf8,
    // Plausible only as Windows-1252: an accented capital closing a word before a sign whose
    // UTF-8 reading is no Latin-1 character, which a Portuguese word never glues to a Latin
    // one: "ATÉ" and a no-break space is "ɠ", "ATÉ…" "Ʌ", "PÓ" and a no-break space "Ӡ",
    // "PIAUÍ”" a combining mark, "Ú" and a no-break space an Arabic letter.
    SoCp1252,
    // Plausible both ways, and no word decides it (see PalavraDecide): "MANHÃ" and a no-break
    // space is "MANHà", "AAÃ—" is "AA×", "HORTELÃµG" is "HORTELõG", "SÃ“D." is "SÓD."; a
    // Latin-1 letter of another language in UTF-8, which Windows-1252 reads as "Ã" and a sign or
    // a letter ("MÃ–BIUS" is "MÖBIUS"), or any other character out of place in UTF-8 whose bytes
    // are characters in Windows-1252: "ITEMÎº" is "ITEMκ", "LÐ–" is "LЖ". Where a word decides
    // it, it is evidence of that encoding: "SÃƒO" is UTF-8's "SÃO", "IRMÃ”" Windows-1252's.
    Ambas,
    // What a word decides of a pair both read as table text (see Ambas): evidence of that
    // encoding, but not against what the line's own bytes say.
    PalavraUtf8,
    PalavraCp1252,
    // Neither: a C1 control, a phonetic letter, an alphabet past Cyrillic, a sequence of three
    // bytes that is no symbol, where no word closes.
    Nenhuma,
};

// Whether the valid UTF-8 pair at `p` is, in Windows-1252, a word closing in "Ã" or "Â" glued to
// the unit after it: "µ" after a capital, a description filling its column before the unit
// ("HORTELÃµG", which UTF-8 reads "HORTELõG").
bool UnidadeColada(const unsigned char* inicio, const unsigned char* p, int n) {
    if (n != 2 || (p[0] != 0xC2 && p[0] != 0xC3) || p[1] != 0xB5 || p == inicio)
        return false;
    const char32_t antes = p[-1] < 0x80 ? char32_t(p[-1]) : comum::UnicodeDeCp1252(p[-1]);
    return LetraCp1252(p[-1]) && QChar::isUpper(antes);
}

// What the sequence's bytes make of it where it stands, before any word is looked up.
Sequencia TipoSemPalavras(const unsigned char* inicio, const unsigned char* p, int n,
                          const unsigned char* fim, char32_t c, char32_t anterior) {
    const LeituraUtf8 utf8 = LeituraUtf8Onde(c, n, anterior);
    if (UnidadeColada(inicio, p, n))
        return Sequencia::Ambas;
    if (LeituraCp1252Plausivel(inicio, p, n, fim)) {
        // A Latin-1 sign or letter out of place ("×" glued to a word, "Ö" of another language)
        // may be either; anything past Latin-1 (Latin Extended, a phonetic letter, a combining
        // mark, Greek, Cyrillic, the alphabets past it) glued to a Latin word is no UTF-8 text.
        if (utf8 == LeituraUtf8::Texto)
            return Sequencia::Ambas;
        return c <= 0xFF ? Sequencia::Ambas : Sequencia::SoCp1252;
    }
    // A word of Portuguese closing in "Ã" and any sign or letter of Windows-1252 after it, glued
    // to what follows or not: "PLANTAO MANHÃ´S" is "MANHôS" in UTF-8, "IRMÃ“BOA" "IRMÓBOA",
    // "MAÇÃ·" "MAÇ÷", and UTF-8's "SÃO" or "SÓDIO" are Windows-1252's "SÃƒO" and "SÃ“DIO".
    if (n == 2 && p[0] == 0xC3 && CaracteresCp1252(p, n) && FechaPalavraEmATil(inicio, p))
        return Sequencia::Ambas;
    if (utf8 == LeituraUtf8::Texto)
        return Sequencia::SoUtf8;
    // Out of place in UTF-8, and characters in Windows-1252: no evidence either way. With a
    // byte Windows-1252 leaves unassigned, UTF-8 alone reads it.
    if (utf8 == LeituraUtf8::Deslocada)
        return CaracteresCp1252(p, n) ? Sequencia::Ambas : Sequencia::SoUtf8;
    return Sequencia::Nenhuma;
}

// The same, a pair both read as table text decided by the words where they can (PalavraDecide).
Sequencia TipoSequencia(const unsigned char* inicio, const unsigned char* p, int n, const unsigned char* fim,
                        char32_t c, char32_t anterior) {
    const Sequencia s = TipoSemPalavras(inicio, p, n, fim, c, anterior);
    if (s != Sequencia::Ambas)
        return s;
    switch (PalavraDecide(inicio, p, n, fim)) {
    case PalavraDoPar::Utf8:
        return Sequencia::PalavraUtf8;
    case PalavraDoPar::Cp1252:
        return Sequencia::PalavraCp1252;
    case PalavraDoPar::Nenhuma:
        break;
    }
    return Sequencia::Ambas;
}

// A sign found in a line: its offset and length in bytes (-1: none).
struct Sinal {
    qsizetype pos = -1;
    int tamanho = 0;
    bool achado() const { return pos >= 0; }
    void marca(qsizetype p, int n) {
        if (pos < 0) {
            pos = p;
            tamanho = n;
        }
    }
};

// The first sign of each kind in a line.
struct Indicios {
    Sinal naoUtf8; // a byte outside ASCII that starts no valid UTF-8 sequence
    Sinal soUtf8, soCp1252;
    Sinal ambas; // a pair both make that neither its words nor its line decide
    bool nenhuma = false;
    bool ascii = true;
};

#if defined(__SSE2__)
// The bits of the bytes outside ASCII of the 16 at `p`, the first byte's the lowest.
inline unsigned AltosDe16(const unsigned char* p) {
    return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
#endif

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

// The first CR or LF in [p, fim), `fim` when there is none.
const char* FimDeLinha(const char* p, const char* fim) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; fim - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr))))
            return p + std::countr_zero(unsigned(m));
    }
#endif
    while (p < fim && *p != '\n' && *p != '\r')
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
    Sinal palavraUtf8, palavraCp1252;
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
        switch (TipoSequencia(inicio, p, n, fim, ultimo, anterior)) {
        case Sequencia::SoUtf8:
            r.soUtf8.marca(p - inicio, n);
            break;
        case Sequencia::SoCp1252:
            r.soCp1252.marca(p - inicio, n);
            break;
        case Sequencia::Ambas:
            r.ambas.marca(p - inicio, n);
            break;
        case Sequencia::PalavraUtf8:
            palavraUtf8.marca(p - inicio, n);
            break;
        case Sequencia::PalavraCp1252:
            palavraCp1252.marca(p - inicio, n);
            break;
        case Sequencia::Nenhuma:
            r.nenhuma = true;
            break;
        }
        p += n;
    }
    // A line comes from one source: one that holds what only one encoding makes is in that
    // encoding, its pairs with it ("“MAÇÃ”" beside a byte that is no UTF-8, "SÓD." beside
    // "SOLUÇÃO"), whatever a word of the other reading says. One that holds what only each makes
    // makes the file mixed. A word decides its own pair only: another pair of its line that no
    // word decides stays undecided.
    const bool cp1252 = r.naoUtf8.achado() || r.soCp1252.achado() || r.nenhuma;
    const bool utf8 = r.soUtf8.achado();
    if (cp1252 || utf8)
        r.ambas = {};
    if (!utf8 && palavraUtf8.achado() && !cp1252)
        r.soUtf8 = palavraUtf8;
    if (!cp1252 && palavraCp1252.achado() && !utf8)
        r.soCp1252 = palavraCp1252;
    return r;
}

constexpr QByteArrayView MarcaUtf8("\xEF\xBB\xBF");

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

// A byte that is no UTF-8 in a file that starts with UTF-8's mark, for its refusal: the byte and
// its position as the characters of the line before it count (the file's mark not one of them).
QString TextoNaoUtf8(QByteArrayView linha, qsizetype i, bool primeira) {
    const qsizetype marca = primeira && linha.startsWith(MarcaUtf8) ? MarcaUtf8.size() : 0;
    const qsizetype posicao = TextoDeUtf8(linha.sliced(marca, i - marca)).size() + 1;
    return QStringLiteral("o arquivo começa com a marca de ordem de bytes (BOM) do UTF-8, mas a linha traz "
                          "na posição %1 o byte 0x%2, que não é UTF-8; ele deve estar todo em UTF-8.")
        .arg(posicao)
        .arg(QString::number(uint(static_cast<unsigned char>(linha[i])), 16).toUpper());
}

// A line's number both ways of counting: every CR ending a line, and a CR alone ending none
// (a file of CR LF lines).
struct NumeroLinha {
    qint64 todas = 0;
    qint64 crLf = 0;
    qint64 em(bool crSozinhoTermina) const { return crSozinhoTermina ? todas : crLf; }
};

// The first sign of a kind in the file: its line and its bytes.
struct SinalArquivo {
    NumeroLinha linha; // todas 0: none
    QByteArray bytes;
    bool achado() const { return linha.todas > 0; }
    void soma(const Sinal& s, NumeroLinha l, QByteArrayView v) {
        if (s.achado() && !achado()) {
            linha = l;
            bytes = v.sliced(s.pos, s.tamanho).toByteArray();
        }
    }
};

// What the signs of a whole file decide.
enum class Decisao { Utf8, Cp1252, Mista, Indecisa };

// The signs of both encodings in the lines read so far, with the first line of each.
struct Indicios1252Utf8 {
    SinalArquivo naoUtf8, soUtf8, soCp1252, ambas;
    bool nenhuma = false;
    // The lines holding a pair that nothing decides: the first few whole, and how many.
    QList<std::pair<NumeroLinha, QByteArray>> duvidosas;
    qint64 totalDuvidosas = 0;

    void soma(const Indicios& i, NumeroLinha linha, QByteArrayView v) {
        if (i.ascii)
            return;
        if (i.ambas.achado() && totalDuvidosas++ < LeiturasDuvidosas::LinhasMostradas)
            duvidosas.append({linha, v.toByteArray()});
        naoUtf8.soma(i.naoUtf8, linha, v);
        soUtf8.soma(i.soUtf8, linha, v);
        soCp1252.soma(i.soCp1252, linha, v);
        ambas.soma(i.ambas, linha, v);
        nenhuma = nenhuma || i.nenhuma;
    }
    bool cp1252() const { return naoUtf8.achado() || soCp1252.achado() || nenhuma; }
    // What only UTF-8 makes beside what only Windows-1252 makes is a file of both, refused. Else
    // a pair that nothing decides leaves the file undecided, whatever the other lines hold: each
    // line may come from another source. Else a sign of one encoding decides it: a sequence of
    // neither leans to Windows-1252, as UTF-8 text never holds one. ASCII alone reads as UTF-8.
    Decisao decisao() const { return decisaoCom({}); }
    // What they decide with a line's signs added, the line left out of them.
    Decisao decisaoCom(const Indicios& i) const {
        const bool emCp1252 = cp1252() || i.naoUtf8.achado() || i.soCp1252.achado() || i.nenhuma;
        const bool emUtf8 = soUtf8.achado() || i.soUtf8.achado();
        if (emUtf8 && emCp1252)
            return Decisao::Mista;
        if (ambas.achado() || i.ambas.achado())
            return Decisao::Indecisa;
        return emCp1252 ? Decisao::Cp1252 : Decisao::Utf8;
    }
};

// A no-break space or a control is invisible: named in words.
QString CaractereVisivel(char32_t c) {
    if (c == 0xA0)
        return QStringLiteral("um espaço sem quebra");
    if (CaractereDeControle(c))
        return QStringLiteral("o byte 0x") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
    if (c == 0xFEFF)
        return QStringLiteral("a marca de ordem de bytes (BOM)");
    return {};
}

// Characters as the user sees them in the file: the visible ones between quotes, the invisible
// ones named ("É" e um espaço sem quebra).
QString TextoVisivel(const QList<char32_t>& caracteres) {
    QStringList partes;
    QString aspas;
    const auto fecha = [&] {
        if (!aspas.isEmpty())
            partes << QLatin1Char('"') + aspas + QLatin1Char('"');
        aspas.clear();
    };
    for (const char32_t c : caracteres) {
        const QString nome = CaractereVisivel(c);
        if (nome.isEmpty()) {
            aspas += QString::fromUcs4(&c, 1);
            continue;
        }
        fecha();
        partes << nome;
    }
    fecha();
    return partes.join(QStringLiteral(" e "));
}

// Bytes read as UTF-8, and read as Windows-1252, as the user sees them.
QString VistoEmUtf8(const QByteArray& b) {
    const char32_t c = CaractereUtf8(reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()));
    return TextoVisivel({c});
}
QString VistoEmCp1252(const QByteArray& b) {
    QList<char32_t> cs;
    for (const char x : b)
        cs << comum::UnicodeDeCp1252(static_cast<unsigned char>(x));
    return TextoVisivel(cs);
}

// The signs of each encoding that make a file mixed, for its refusal: each with its line and
// what its bytes read as in the other encoding, and the fix.
QString TextoMistura(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    const SinalArquivo& cp1252 = i.naoUtf8.achado() ? i.naoUtf8 : i.soCp1252;
    const qint64 linhaUtf8 = i.soUtf8.linha.em(crSozinhoTermina);
    const qint64 linhaCp1252 = cp1252.linha.em(crSozinhoTermina);
    const QString onde =
        linhaCp1252 == linhaUtf8 ? QString() : QStringLiteral("a linha %1 traz ").arg(linhaCp1252);
    const QString emUtf8 = i.naoUtf8.achado()
                               ? QStringLiteral("que não é UTF-8")
                               : QStringLiteral("que em UTF-8 seria ") + VistoEmUtf8(cp1252.bytes);
    return QStringLiteral(
               "o arquivo mistura as codificações UTF-8 e Windows-1252: a linha %1 traz %2 em "
               "UTF-8, que em Windows-1252 seria %3, e %4%5 em Windows-1252, %6. Corrija a linha "
               "que estiver na outra codificação e grave o arquivo todo numa só, de preferência em "
               "UTF-8 com a marca de ordem de bytes (BOM).")
        .arg(QString::number(linhaUtf8), VistoEmUtf8(i.soUtf8.bytes), VistoEmCp1252(i.soUtf8.bytes), onde,
             VistoEmCp1252(cp1252.bytes), emUtf8);
}

// The sentence a refusal or a question about undecided pairs ends with where the spelling
// dictionary is not installed (empty where it is).
QString TextoSemDicionario() {
    return Dicionario::instalado()
               ? QString()
               : QStringLiteral(" O dicionário de ortografia do português (hunspell-pt-br), pelo qual as "
                                "palavras decidem, não está instalado.");
}

// A file that cannot be decided, for its refusal: the first pair that nothing decides, both
// ways, and what the rest of the file is in.
QString TextoIndecisa(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    const SinalArquivo& par = i.ambas;
    const QString resto =
        i.cp1252() ? QStringLiteral("o resto do arquivo está em Windows-1252, mas essa linha pode estar "
                                    "em UTF-8.")
        : i.soUtf8.achado() ? QStringLiteral("o resto do arquivo está em UTF-8, mas essa linha pode estar em "
                                             "Windows-1252.")
                            : QStringLiteral("nada mais no arquivo decide.");
    return QStringLiteral("não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha %1 "
                          "traz %2 em Windows-1252, que em UTF-8 seria %3, e %4 Grave-o em UTF-8 com a "
                          "marca de ordem de bytes (BOM).")
               .arg(QString::number(par.linha.em(crSozinhoTermina)), VistoEmCp1252(par.bytes),
                    VistoEmUtf8(par.bytes), resto) +
           TextoSemDicionario();
}

// The lines of a file that cannot be decided, both ways, for the question to the user.
LeiturasDuvidosas Duvidosas(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    LeiturasDuvidosas r;
    r.total = i.totalDuvidosas;
    for (const auto& [numero, bytes] : i.duvidosas)
        r.linhas.append({numero.em(crSozinhoTermina), DeCp1252(bytes), TextoDeUtf8(bytes)});
    return r;
}

// A digest of a file's bytes as they are read, whatever the blocks: the bytes as numbers of
// eight, each mixed into the last. Not against forgery, against a file changed by its user.
class Resumo {
public:
    void soma(const char* p, qsizetype n) {
        m_bytes += n;
        for (; n > 0 && m_cheios != 0; ++p, --n)
            junta(static_cast<unsigned char>(*p));
        // Four words a turn: the loop's own cost, a share of the digest's, is a quarter.
        for (; n >= 32; p += 32, n -= 32) {
            mistura(palavra(p));
            mistura(palavra(p + 8));
            mistura(palavra(p + 16));
            mistura(palavra(p + 24));
        }
        for (; n >= 8; p += 8, n -= 8)
            mistura(palavra(p));
        for (; n > 0; ++p, --n)
            junta(static_cast<unsigned char>(*p));
    }
    // The digest and the count of the bytes.
    std::pair<std::uint64_t, qint64> valor() const {
        Resumo r = *this;
        r.mistura(r.m_palavra ^ std::uint64_t(r.m_cheios) << 56);
        r.mistura(std::uint64_t(m_bytes));
        return {r.m_h, m_bytes};
    }

private:
    static std::uint64_t palavra(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            w = __builtin_bswap64(w);
        return w;
    }
    void mistura(std::uint64_t w) {
        m_h = std::rotl(m_h ^ (w * 0x9FB21C651E98DF25ULL), 29) * 0xC2B2AE3D27D4EB4FULL;
    }
    void junta(unsigned char b) {
        m_palavra |= std::uint64_t(b) << (8 * m_cheios);
        if (++m_cheios == 8) {
            mistura(m_palavra);
            m_palavra = 0;
            m_cheios = 0;
        }
    }
    std::uint64_t m_h = 0x9E3779B97F4A7C15ULL, m_palavra = 0;
    int m_cheios = 0;
    qint64 m_bytes = 0;
};

// The bytes that may begin junk, in a line of each encoding: a control of ASCII (the tab
// included: whether it is junk depends on the rule) and DEL; in UTF-8 0xC2, the first byte of
// each C1 control, and 0xEF, the byte-order mark's; in Windows-1252 the five bytes it leaves
// unassigned, which read as C1 controls. Every other byte is text wherever it stands.
struct InicioDeLixo {
    bool utf8[256] = {};
    bool cp1252[256] = {};
    InicioDeLixo() {
        for (int b = 0; b < 256; ++b) {
            const bool controle = b < 0x80 && CaractereDeControle(char32_t(b));
            utf8[b] = controle || b == 0xC2 || b == 0xEF;
            cp1252[b] = controle || (b >= 0x80 && CaractereDeControle(comum::UnicodeDeCp1252(uchar(b))));
        }
    }
};
const InicioDeLixo PodeIniciarLixo;

#if defined(__SSE2__)
// The bits of the 16 bytes at `q` that may begin junk, the first byte's the lowest. In UTF-8 the
// controls, DEL, 0xC2 and 0xEF; in Windows-1252 the controls, DEL and every byte from 0x80 to
// 0x9F (and 0xFF): the bytes the same 7 low bits make, caught at once and sifted by LixoEm.
inline unsigned SuspeitosDe16(const unsigned char* q, bool utf8) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i limite = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    if (utf8) {
        const __m128i controle =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(b, limite), b), _mm_cmpeq_epi8(b, del));
        const __m128i altos = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xC2))),
                                           _mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xEF))));
        return unsigned(_mm_movemask_epi8(_mm_or_si128(controle, altos)));
    }
    const __m128i baixos = _mm_and_si128(b, del);
    return unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(baixos, limite), baixos), _mm_cmpeq_epi8(baixos, del))));
}
#endif

// The first byte in [p, fim) that may begin junk in the encoding (or, in Windows-1252, a few
// more), `fim` when there is none; the bytes from `inicio` on may be read again.
const unsigned char* ProximoInicioDeLixo(const unsigned char* inicio, const unsigned char* p,
                                         const unsigned char* fim, bool utf8) {
#if defined(__SSE2__)
    for (; fim - p >= 16; p += 16) {
        if (const unsigned m = SuspeitosDe16(p, utf8))
            return p + std::countr_zero(m);
    }
    if (p < fim && fim - inicio >= 16) {
        // The last 16 bytes, those before `p` left out.
        const unsigned char* q = fim - 16;
        const unsigned m = SuspeitosDe16(q, utf8) >> (p - q);
        return m != 0 ? p + std::countr_zero(m) : fim;
    }
#else
    (void)inicio;
#endif
    const bool* pode = utf8 ? PodeIniciarLixo.utf8 : PodeIniciarLixo.cp1252;
    while (p < fim && !pode[*p])
        ++p;
    return p;
}

// Whether the character at `p` is junk (see PrimeiroLixo), and which.
Lixo LixoEm(const unsigned char* inicio, const unsigned char* p, const unsigned char* fim, bool utf8,
            bool tabulacaoELixo) {
    const unsigned char b = *p;
    if (b < 0x80) {
        if (CaractereDeControle(b) && !(b == '\t' && !tabulacaoELixo))
            return {p - inicio, b};
        return {};
    }
    if (!utf8) {
        if (const char32_t c = comum::UnicodeDeCp1252(b); CaractereDeControle(c))
            return {p - inicio, c};
        return {};
    }
    // The C1 controls are the only characters of two bytes starting 0xC2 below 0xA0.
    if (b == 0xC2 && p + 1 < fim && CaractereDeControle(p[1]))
        return {p - inicio, p[1]};
    if (QByteArrayView(p, fim - p).startsWith(MarcaUtf8))
        return {p - inicio, 0xFEFF};
    return {};
}

} // namespace
} // namespace leitor_linhas

QString leitor_linhas::DicionarioPtBr() {
    return Dicionario::base();
}

void leitor_linhas::UsaDicionarioPtBr(const QString& base) {
    Dicionario::usa(base);
}

bool leitor_linhas::DicionarioInstalado() {
    return Dicionario::instalado();
}

bool leitor_linhas::PalavraPortuguesa(QStringView palavra) {
    const QByteArray utf8 = palavra.toUtf8();
    return Dicionario::conhece(std::string_view(utf8.constData(), size_t(utf8.size())));
}

leitor_linhas::Lixo leitor_linhas::PrimeiroLixo(QByteArrayView v, bool utf8, bool tabulacaoELixo) {
    const auto* inicio = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = inicio + v.size();
    for (const unsigned char* p = ProximoInicioDeLixo(inicio, inicio, fim, utf8); p < fim;
         p = ProximoInicioDeLixo(inicio, p + 1, fim, utf8))
        if (const Lixo l = LixoEm(inicio, p, fim, utf8, tabulacaoELixo); l.pos >= 0)
            return l;
    return {};
}

namespace leitor_linhas {
namespace {

QString TextoLixo(char32_t c, qsizetype posicao) {
    if (c == 0)
        return QStringLiteral(
            "a linha traz o caractere nulo (0x00), que não é texto; um arquivo em UTF-16 traz um a cada "
            "letra. O arquivo deve estar em Windows-1252 ou UTF-8.");
    if (c == 0xFEFF)
        return QStringLiteral(
            "a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo.");
    if (c == '\r')
        return QStringLiteral("a linha traz um CR (0x0D) sozinho na posição %1; as linhas do arquivo "
                              "terminam em CR LF, e um CR sozinho não termina linha nem é texto.")
            .arg(posicao);
    return QStringLiteral("a linha traz o caractere de controle 0x%1, que não é texto.")
        .arg(QString::number(uint(c), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

} // namespace
} // namespace leitor_linhas

QString TextoDeUtf8(QByteArrayView v) {
    // The decoder drops one mark at the start: each one there is kept as a character.
    QString marcas;
    while (v.startsWith(leitor_linhas::MarcaUtf8)) {
        marcas += QChar(0xFEFF);
        v = v.sliced(leitor_linhas::MarcaUtf8.size());
    }
    return marcas.isEmpty() ? QString::fromUtf8(v) : marcas + QString::fromUtf8(v);
}

QString TextoNaoComum(unsigned modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("é uma pasta, e não um arquivo.");
    if (S_ISFIFO(modo))
        return QStringLiteral("é um FIFO (pipe nomeado), e não um arquivo comum.");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("é um dispositivo, e não um arquivo comum.");
    if (S_ISSOCK(modo))
        return QStringLiteral("é um socket, e não um arquivo comum.");
    return QStringLiteral("não é um arquivo comum.");
}

struct LeitorLinhas::Arquivo {
    QFile f;
    // The bytes read and not yet handed out are [inicio, fim); a line under way never passes
    // LinhaMaxima + 1 bytes, so at its largest (Maximo) a block always fits after it. Sized by
    // the file when it is opened, grown to that only for a file longer than it said.
    static constexpr qsizetype Maximo = leitor_linhas::BlocoLeitura + LinhaMaxima + 2;
    std::vector<char> dados;
    qsizetype inicio = 0;
    qsizetype fim = 0;
    // Bytes of the line under way already looked at for its end.
    qsizetype olhados = 0;
    bool acabou = false;
    // Whether a CR alone ends a line: not in a file whose lines end with CR LF.
    bool crSozinhoTermina = true;
    // How the line last read ended: by a CR alone.
    bool terminouEmCr = false;
    // Whether the file starts with UTF-8's byte-order mark, which makes it UTF-8 whatever it holds.
    bool marcaUtf8 = false;
    // The signs of the first reading, which decided the encoding (none with the mark).
    leitor_linhas::Indicios1252Utf8 indicios;
    leitor_linhas::Decisao decisao = leitor_linhas::Decisao::Utf8;
    // What proxima() and proximaBruta() refuse as junk, once asked to.
    bool confereLixo = false;
    RegraLixo regraLixo;
    // The digest of the bytes read while `resumindo`, in both readings; that of the first
    // reading, the bytes the encoding was decided on (or asked about), which the second must
    // still have when its last line has been read.
    bool resumindo = false;
    leitor_linhas::Resumo resumo;
    std::optional<std::pair<std::uint64_t, qint64>> resumoDecidido;
};

LeitorLinhas::LeitorLinhas(const QString& caminho, const EscolheCodificacao& escolhe)
    : m_caminho(caminho), m_arquivo(std::make_unique<Arquivo>()) {
    // Opened without waiting and looked at before anything is read.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int erro = errno;
        recusaArquivo(erro == ENOENT
                          ? QStringLiteral("o arquivo não foi encontrado.")
                          : QStringLiteral("não foi possível abrir o arquivo (") +
                                QString::fromLocal8Bit(std::strerror(erro)) + QStringLiteral(")."));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString motivo = TextoNaoComum(st.st_mode);
        ::close(fd);
        recusaArquivo(motivo);
    }
    if (!m_arquivo->f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        recusaArquivo(QStringLiteral("não foi possível ler o arquivo."));
    }
    m_tamanho = m_arquivo->f.size();
    QByteArrayView v;
    Arquivo& a = *m_arquivo;
    // The whole file and the end of the read that finds it ended, or a block after a longest
    // line: a small table costs no buffer of the largest size, set to zero at each reading.
    a.dados.resize(size_t(std::min<qint64>(m_tamanho + 2, Arquivo::Maximo)));
    if (proximosBytes(v)) {
        // Notepad's "Unicode": two bytes a character, which no line of it would survive.
        if (v.startsWith("\xFF\xFE") || v.startsWith("\xFE\xFF"))
            recusaArquivo(QStringLiteral("o arquivo está em UTF-16 (Unicode de dois bytes); ele deve estar "
                                         "em UTF-8 ou Windows-1252."));
        a.marcaUtf8 = v.startsWith(leitor_linhas::MarcaUtf8);
    }
    recomeca();
    a.resumindo = true;
    // The first reading gathers the signs of both encodings in the whole file, a CR alone ending
    // a line, and how the lines end; it stops at the line that makes the file mixed (or, after
    // the mark, at the first byte that is no UTF-8). The lines are counted both ways, for the
    // refusals.
    leitor_linhas::Indicios1252Utf8& indicios = a.indicios;
    leitor_linhas::NumeroLinha numero;
    // The lines end as most of them do: a lone CR is a stray inside its line when CR LF ends at
    // least as many lines and LF alone none. There a CR just before a CR LF (what a program
    // writing CR LF to a file that adds a CR before each LF makes) is part of the line end.
    qint64 crLf = 0, cr = 0;
    bool lf = false, anteriorEmCr = false;
    const auto crSozinhoTermina = [&] { return crLf == 0 || crLf < cr || lf; };
    while (proximosBytes(v)) {
        numero.todas = m_numero;
        if (!anteriorEmCr)
            ++numero.crLf;
        else if (v.isEmpty() && m_fim == 2)
            --cr; // CR CR LF
        anteriorEmCr = a.terminouEmCr;
        crLf += m_fim == 2;
        cr += a.terminouEmCr;
        lf = lf || (m_fim == 1 && !a.terminouEmCr);
        if (a.marcaUtf8) {
            if (const qsizetype i = leitor_linhas::PrimeiroNaoUtf8(v); i >= 0)
                recusa(numero.em(crSozinhoTermina()), leitor_linhas::TextoNaoUtf8(v, i, numero.todas == 1));
            continue;
        }
        indicios.soma(leitor_linhas::IndiciosDe(v), numero, v);
        if (indicios.decisao() == leitor_linhas::Decisao::Mista)
            recusa(numero.em(crSozinhoTermina()), leitor_linhas::TextoMistura(indicios, crSozinhoTermina()));
    }
    a.decisao = indicios.decisao();
    m_utf8 = a.decisao == leitor_linhas::Decisao::Utf8;
    a.resumindo = false;
    a.resumoDecidido = a.resumo.valor();
    if (a.decisao == leitor_linhas::Decisao::Indecisa) {
        // Pairs that nothing decides: the caller may ask which reading is right.
        if (!escolhe)
            recusa(indicios.ambas.linha.em(crSozinhoTermina()),
                   leitor_linhas::TextoIndecisa(indicios, crSozinhoTermina()));
        LeiturasDuvidosas d = leitor_linhas::Duvidosas(indicios, crSozinhoTermina());
        d.caminho = m_caminho;
        d.semDicionario = !leitor_linhas::DicionarioInstalado();
        d.resumo = a.resumoDecidido->first;
        const std::optional<Codificacao> escolhida = escolhe(d);
        if (!escolhida)
            throw Erro(Cancelado,
                       m_caminho + QStringLiteral(": a codificação do arquivo não foi escolhida."));
        m_utf8 = *escolhida == Codificacao::Utf8;
        // The answer read the lines shown as the user chose; what only the other encoding makes
        // elsewhere then makes a file of both.
        leitor_linhas::Indicios1252Utf8 lidos = indicios;
        (m_utf8 ? lidos.soUtf8 : lidos.soCp1252) = lidos.ambas;
        lidos.ambas = {};
        if (lidos.decisao() == leitor_linhas::Decisao::Mista)
            recusa(indicios.ambas.linha.em(crSozinhoTermina()),
                   leitor_linhas::TextoMistura(lidos, crSozinhoTermina()));
        // The bytes read from now on must be those the question was about: the whole file
        // again before its first line is handed out, and as its lines are (below).
        recomeca();
        leitor_linhas::Resumo agora;
        for (qint64 n; (n = a.f.read(a.dados.data(), qint64(a.dados.size()))) != 0;) {
            if (n < 0)
                recusaArquivo(QStringLiteral("erro de leitura."));
            agora.soma(a.dados.data(), qsizetype(n));
        }
        if (agora.valor() != *a.resumoDecidido)
            recusaArquivo(TextoMudouNaPergunta());
    }
    // The lines are handed out from a second reading, whose bytes must be those decided on: each
    // line is weighed as it comes, and the whole file compared at its end (confereFim).
    recomeca();
    a.resumo = {};
    a.resumindo = true;
    a.crSozinhoTermina = crSozinhoTermina();
}

LeitorLinhas::~LeitorLinhas() = default;

void LeitorLinhas::recusaLixo(RegraLixo regra) {
    m_arquivo->confereLixo = true;
    m_arquivo->regraLixo = regra;
}

void LeitorLinhas::recusa(qint64 linha, const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(", linha %1: ").arg(linha) + motivo);
}

QString LeitorLinhas::TextoMudouNaLeitura() {
    return QStringLiteral("o arquivo mudou durante a leitura.");
}

QString LeitorLinhas::TextoMudouNaPergunta() {
    return QStringLiteral("o arquivo mudou enquanto a pergunta sobre a sua codificação estava aberta; "
                          "importe-o de novo.");
}

void LeitorLinhas::recusaArquivo(const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(": ") + motivo);
}

void LeitorLinhas::recomeca() {
    Arquivo& a = *m_arquivo;
    if (!a.f.seek(0))
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    a.inicio = a.fim = a.olhados = 0;
    a.acabou = false;
    a.terminouEmCr = false;
    m_numero = 0;
    m_lidos = 0;
    m_fim = 0;
}

void LeitorLinhas::enche() {
    Arquivo& a = *m_arquivo;
    if (a.inicio > 0) {
        std::memmove(a.dados.data(), a.dados.data() + a.inicio, size_t(a.fim - a.inicio));
        a.fim -= a.inicio;
        a.inicio = 0;
    }
    if (a.resumoDecidido && AntesDeLerTeste) [[unlikely]]
        AntesDeLerTeste(*this);
    // Full with the line under way: the file is longer than it was; room up to the largest size.
    if (a.fim == qsizetype(a.dados.size()) && a.fim < Arquivo::Maximo)
        a.dados.resize(size_t(std::min(2 * a.fim, Arquivo::Maximo)));
    const qint64 n = a.f.read(a.dados.data() + a.fim, qint64(a.dados.size()) - a.fim);
    if (n < 0)
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    if (a.resumindo)
        a.resumo.soma(a.dados.data() + a.fim, qsizetype(n));
    a.fim += qsizetype(n);
    a.acabou = n == 0;
}

bool LeitorLinhas::proximosBytes(QByteArrayView& linha) {
    Arquivo& a = *m_arquivo;
    for (;;) {
        const char* inicio = a.dados.data() + a.inicio;
        const char* fim = a.dados.data() + a.fim;
        const char* q = leitor_linhas::FimDeLinha(inicio + a.olhados, fim);
        const qsizetype tamanho = q - inicio;
        if (tamanho > LinhaMaxima)
            recusa(qint64(m_numero) + 1, QStringLiteral("a linha passa de %1 bytes.").arg(LinhaMaxima));
        qsizetype terminacao = 0;
        if (q < fim) {
            // A CR as the last byte read may be the first half of a CR LF; in a file of CR LF
            // lines, two CRs the first two of a CR CR LF.
            const qsizetype resta = fim - q;
            if (*q == '\r' && !a.acabou &&
                (resta == 1 || (resta == 2 && q[1] == '\r' && !a.crSozinhoTermina))) {
                a.olhados = tamanho;
                enche();
                continue;
            }
            if (*q == '\n')
                terminacao = 1;
            else if (resta >= 2 && q[1] == '\n')
                terminacao = 2;
            else if (!a.crSozinhoTermina && resta >= 3 && q[1] == '\r' && q[2] == '\n')
                terminacao = 3;
            else
                terminacao = 1;
            // In a file of CR LF lines a CR alone is a character of its line.
            if (*q == '\r' && terminacao == 1 && !a.crSozinhoTermina) {
                a.olhados = tamanho + 1;
                continue;
            }
        } else if (!a.acabou) {
            a.olhados = tamanho;
            enche();
            continue;
        } else if (tamanho == 0) {
            if (a.resumoDecidido)
                confereFim();
            return false;
        }
        if (m_numero == std::numeric_limits<int>::max())
            recusa(qint64(m_numero) + 1, QStringLiteral("o arquivo passa de %1 linhas.").arg(m_numero));
        linha = QByteArrayView(inicio, tamanho);
        a.inicio += tamanho + terminacao;
        a.olhados = 0;
        a.terminouEmCr = terminacao == 1 && *q == '\r';
        m_fim = int(terminacao);
        ++m_numero;
        m_lidos += tamanho + terminacao;
        return true;
    }
}

void LeitorLinhas::confereFim() {
    Arquivo& a = *m_arquivo;
    // What is left of the file after its last line (after the DOS end-of-file mark, bytes the
    // file grew by) counts in its digest.
    while (!a.acabou) {
        a.inicio = a.fim;
        enche();
    }
    a.inicio = a.fim;
    a.olhados = 0;
    if (a.resumo.valor() != *a.resumoDecidido)
        recusaArquivo(TextoMudouNaLeitura());
}

bool LeitorLinhas::proximaBruta(QByteArrayView& linha) {
    if (!proximosBytes(linha))
        return false;
    Arquivo& a = *m_arquivo;
    // A line that, added to the first reading, would have decided the file otherwise was not
    // there then; after the mark, a line that is no UTF-8, or a first line without the mark.
    if (a.marcaUtf8) {
        const auto* b = reinterpret_cast<const unsigned char*>(linha.data());
        m_ascii = leitor_linhas::ProximoNaoAscii(b, b, b + linha.size()) == b + linha.size();
        if ((m_numero == 1 && !linha.startsWith(leitor_linhas::MarcaUtf8)) ||
            (!m_ascii && leitor_linhas::PrimeiroNaoUtf8(linha) >= 0))
            recusa(m_numero, TextoMudouNaLeitura());
    } else {
        const leitor_linhas::Indicios indicios = leitor_linhas::IndiciosDe(linha);
        m_ascii = indicios.ascii;
        if (!m_ascii) {
            if (a.indicios.decisaoCom(indicios) != a.decisao)
                recusa(m_numero, TextoMudouNaLeitura());
        }
    }
    if (m_numero == 1 && m_utf8 && linha.startsWith(leitor_linhas::MarcaUtf8)) {
        linha = linha.sliced(leitor_linhas::MarcaUtf8.size());
        // The mark alone is an empty file, as an editor saves one: no line.
        if (linha.isEmpty() && m_fim == 0) {
            confereFim();
            return false;
        }
    }
    if (a.confereLixo) {
        // The DOS end-of-file mark (Ctrl+Z) that old programs write as a file's last line.
        // The file ends there, compared with the first reading as at any end; in a file no longer
        // of the size it had, wherever the mark stands (the file then surely changed).
        if (a.regraLixo.fimDeArquivoDos && linha == QByteArrayView("\x1A") &&
            (m_lidos == m_tamanho || a.f.size() != m_tamanho)) {
            confereFim();
            return false;
        }
        const leitor_linhas::Lixo lixo =
            leitor_linhas::PrimeiroLixo(linha, m_utf8, a.regraLixo.tabulacaoELixo);
        if (lixo.pos >= 0) {
            const QByteArrayView antes = linha.first(lixo.pos);
            const qsizetype posicao = (m_utf8 ? TextoDeUtf8(antes).size() : antes.size()) + 1;
            recusa(m_numero, leitor_linhas::TextoLixo(lixo.caractere, posicao));
        }
    }
    return true;
}

bool LeitorLinhas::proxima(QString& linha) {
    QByteArrayView v;
    if (!proximaBruta(v))
        return false;
    if (!m_ascii && m_utf8) {
        linha = TextoDeUtf8(v);
        return true;
    }
    // ASCII, or Windows-1252: one character a byte, written into the caller's text.
    linha.resize(v.size());
    char16_t* d = reinterpret_cast<char16_t*>(linha.data());
    for (const char b : v) {
        const auto u = static_cast<unsigned char>(b);
        *d++ = u < 0x80 ? char16_t(u) : static_cast<char16_t>(comum::UnicodeDeCp1252(u));
    }
    return true;
}

} // namespace zub
