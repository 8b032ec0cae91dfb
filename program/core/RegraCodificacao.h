// The rule by which the line reader (LeitorLinhas) tells the encoding of a file, UTF-8 or
// Windows-1252, from its bytes and the words they make; the whole rule, stated once (the README
// sums it up). A file that starts with UTF-8's byte-order mark is UTF-8 whatever it holds (a byte
// in it that is no UTF-8 is refused); the rule is for the files without it. The whole file is in
// one encoding, found out by a first reading of every line before the first is handed out: the
// bytes decide it, or the user, never a guess. ASCII alone reads as UTF-8.
//
// THE BYTES. Each sequence outside ASCII is weighed both ways where it stands (TipoSemPalavras):
//  - A byte that starts no valid UTF-8 sequence (overlong forms, surrogates and sequences cut
//    short included) proves its line Windows-1252's: no UTF-8 text holds one.
//  - A valid UTF-8 sequence of more than one byte (a "pair": an accented letter of Windows-1252
//    and the sign or letter after it make one by chance, "Ó" is "Ã“") is one of four kinds:
//    UTF-8's, where only its UTF-8 reading is table text: a Latin-1 sign; a letter of Portuguese
//    where Windows-1252 reads "Ã" or "Â" starting a word or glued to what no word closes in, or
//    a sign inside a word ("Ã©", "Âº", "úLTIMA", "cristÃ¡lia": a capital glued to small letters);
//    "×" or "÷" after no Latin letter; a combining accent of Portuguese (grave, acute, circumflex,
//    tilde, diaeresis, cedilla) after a Latin letter; a Greek letter after another or after no
//    letter ("β-1A", "5 μG"); a Cyrillic letter after another; of three bytes, a symbol (U+2000
//    to U+2BFF: punctuation, currency, letterlike and mathematical signs, arrows, "⌀", shapes,
//    circled digits, stars, check marks), the byte-order mark, U+FFFD; of four, an emoji or a
//    pictograph (U+1F000 to U+1FAFF); a Latin-1 letter of another language where Windows-1252
//    reads "Ã" and a sign glued inside a word whose letters before it make no word of
//    PalavrasEmATil ("DRÃ„GER", "PEÃ‘A", "KÃ–NIGSEE" are "DRÄGER", "PEÑA", "KÖNIGSEE"; "ª",
//    "º" and the spacing circumflex are signs there, "AVÃˆNE"); and any sequence with a byte
//    Windows-1252 leaves unassigned, whatever UTF-8 reads ("ﬁ" is "ï¬" and 0x81, "CHÁ" "CHÃ" and
//    0x81): Windows-1252 reads no text there.
//    Windows-1252's, where only that reading is: an accented capital of Portuguese (not "Â")
//    closing a word after a letter that is no small one ("guÇ’" is UTF-8's "guǒ", a capital
//    glued to small letters as in "cristÃ¡lia"), before a sign that follows words (see SIGNS)
//    and then no letter (but after a no-break space, or a degree sign before a unit: "IRMÃ" and
//    "°C"),
//    where UTF-8 reads a letter of Latin Extended, a spacing accent or a combining mark glued to
//    the word ("ATÉ…" is "ATɅ", "PIAUÍ”" a combining mark); where UTF-8 reads a code point no
//    character is assigned to, such a capital after a letter or before a sign; where UTF-8 reads
//    a character of three bytes that is neither a symbol nor a letter (private use,
//    unassigned), an accented small letter closing a word and two signs that follow words, and
//    then no letter.
//    Both's, where both readings are table text: such a capital before a sign where UTF-8 reads
//    a Latin-1 character ("IRMÃ”" is "IRMÔ", "MANHÃ" and a no-break space "MANHà"); after the
//    capitals of a word of PalavrasEmATil from its start, "Ã" and any byte Windows-1252 assigns
//    ("MANHÃ–TARDE" is "MANHÖTARDE", "PLANTAO MANHÃ´S" "MANHôS", "SÃ“DIO" "SÓDIO", "LÃ£" "Lã");
//    "Ã" or "Â" and "µ" after a capital, a description glued to its unit ("HORTELÃµG");
//    a letter or sign of another script than Latin (phonetic, Greek, Cyrillic, Armenian,
//    Hebrew, Arabic, Syriac...) glued to a Latin word, where Windows-1252 reads an accented
//    capital of Portuguese glued to it ("ATÉ•" is "ATɕ", "CAFÉ™" "CAFə", "BAÚ”" "BAڔ", "PÓ" and
//    a no-break space "PӠ");
//    a character out of place in UTF-8 whose bytes are all characters in Windows-1252: a Latin-1
//    letter of another language ("MÖBIUS" is "MÃ–BIUS"), "×" or "÷" after a Latin letter, a
//    letter of Latin Extended ("Mİ" is "MÄ°"), a spacing accent, a C1 control, a combining mark
//    that is no accent of Portuguese or follows no Latin letter, a Greek letter glued to a Latin
//    one ("ITEMκ" is "ITEMÎº"), a Cyrillic letter after no Cyrillic one ("LЖ" is "LÐ–"), a
//    character of four bytes that is no emoji; a letter of three bytes (of a script of Asia,
//    Hangul, a Vietnamese letter) that Windows-1252 reads as an accented small letter closing a
//    word and two signs that follow words, and then no letter ("até" and a no-break space and
//    "–" is "頖", "ACUPUNTURA麻" "ACUPUNTURAéº»").
//    Neither's, where neither reading is table text: the rest of those UTF-8 reads as no text,
//    a script of Asia, a ligature copied from a PDF ("ヤ" is "ãƒ¤" in Windows-1252, "醤" "é†¤",
//    "ﬂ" "ï¬‚", "麻" after a blank "éº»"), a Hebrew word ("ש" is "×©"), a letter or sign of
//    another script of two bytes anywhere else ("ک" after a parenthesis is "Ú©", "Լ" after a
//    blank "Ô¼", "ں" after "ی" "Úº" after "Û" and "Œ", "DOSE ʖ" "DOSE Ê–"): one sign of
//    Windows-1252 never decides a word's letters. Those UTF-8 reads as a letter or sign of a
//    language (all but private use and code points no character is assigned to) are text of
//    UTF-8, the others of no reading.
//
// SIGNS. The signs that follow a word, which close one in Windows-1252: "…", "’", "”", "–",
// "—", a no-break space, "ª", "°", "º", "»". Glued to a letter after it only a no-break space
// closes the word, and a degree sign before a unit of temperature and then no letter ("°C",
// "°F"). No other sign closes a word ("£", "“", "²" do not): "LÃ£" is no word, and UTF-8's
// "Lã" decides. But after capitals, a sign that UTF-8 reads as a capital ("SÃ“ " is "SÓ ", "SÃ‰"
// "SÉ") makes a word of capitals and a sign, as much table text as UTF-8's word of capitals: no
// word decides that pair, neither reading's.
//
// THE WORDS of a pair both read as table text (PalavraDecide), looked up in the spelling
// dictionary (DicionarioPtBr.h: of letters of Portuguese and one case, in each case form):
//  - UTF-8's word is the letters (of any script, combining marks included) around its
//    character: "SÓDIO", "SÃO", "TITÂNIO", "Lã", "anápolis". A letter alone is no word.
//  - Windows-1252's (of a pair of two bytes, or of three whose last two are signs) is the
//    letters before its first byte, with its second byte and the letters after it when that is a
//    letter; when it is a sign, the letters before and its first byte where the sign closes the
//    word (SIGNS; "IRMÃ”", "MANHÃ" and a no-break space, "IRMÃ°C", "até" and a no-break space
//    and "–"); none where the sign is glued inside a word ("SÃ“DIO", "LÃ°ITA") or closes none.
//    A word closing in "Ã" is one of PalavrasEmATil or none (the dictionary also knows fragments
//    in "ã": "crã", which "CRÃ»" makes of UTF-8's "CRû" by chance). One letter and "Ã" closed
//    by a sign ("LÃ”", "SÃ" and a no-break space, "SÃª") is no word, and leaves UTF-8's word
//    none either ("Sê"): UTF-8 makes those bytes of a letter and a Latin-1 letter or sign ("L×",
//    "Sà", "Rð") as often as a table writes the word.
//  - A word known in one reading and not in the other says that reading's encoding; both or
//    neither say nothing.
//
// THE LINE is one source (IndiciosDe): what its bytes and the words of its pairs say must agree.
//  - A byte that is no UTF-8 makes it Windows-1252's, its pairs with it, but for a pair whose
//    word says UTF-8, or a letter of a language UTF-8 reads where Windows-1252 reads no text: no
//    answer reads that line as UTF-8, and it is a line of both ("CLORETO DE SÓDIO", "ACUPUNTURA
//    麻酔" or "Nguyễn" in UTF-8 and "SOLUÇÃO", "ÁGUA" or "DRÄGER" in Windows-1252, halves of two
//    sources).
//  - What only Windows-1252 makes (a byte that is no UTF-8, a sequence only it reads as text, a
//    word of its reading) decides no pair of another word: a byte that is no UTF-8 decides its own
//    word (of its Windows-1252 reading, letters and the signs glued between them), not every pair
//    of the line. A pair that UTF-8 reads as a Latin letter and whose Windows-1252 reading is no
//    text there makes the line one of both where its UTF-8 word is a word ("SÓ" beside "ÁGUA",
//    "CAFÉ" or "IRMÃ”": "SÃ“" is "SÃ" and a sign that follows no word), and leaves it undecided
//    where no word says so: halves of two sources, never read in one reading. The Windows-1252
//    reading of such a pair is no text where "Ã" or "Â" stands anywhere but closing a word of
//    PalavrasEmATil ("AVÃ”", "vocÃª", "GROÃŸE", "Ã˜"), or closes one before a byte from 0x80 to
//    0x9F that follows no word ("SÃ“", "SÃƒO", "MANHÃƒ") or before small letters ("SÃ¦ther"); where
//    another accented capital is glued to small letters ("BeÅŸiktaÅŸ", "guÇ’"), before such a byte
//    ("KARÅžI") or before a sign glued inside a word ("LÄ°X"). "IRMÃ”", "MAÇÃ…", "MANHÃ–TARDE",
//    "PLANTAO MANHÃ´S", "FIO DE LÃ®", "HORTELÃµG", "MÄ° 40" are text, and follow the line's bytes.
//  - A pair UTF-8 reads as a letter of another script than Latin (of two, three or four bytes)
//    follows no other sign of its line to Windows-1252: only its own word there reads it so
//    ("SOLUÇÃO BAÚ”", "TALCO EM PÓ" and a no-break space); else the line is undecided, and where
//    a byte is no UTF-8 only its Windows-1252 reading may be asked about. Glued to a Latin word,
//    beside what says UTF-8 it leaves the line undecided too ("CAFÉ" in UTF-8 beside "RAIO ATÉ•"
//    in Windows-1252 is never "RAIO ATɕ").
//  - What only UTF-8 makes beside what only Windows-1252 makes (its bytes) makes the file one of
//    both.
//  - Else, where its bytes and words say one encoding and nothing says the other, the line is
//    in that encoding, every pair of it ("001SÉRIE SÉR", "LÂMINA LÂM", "CLORETO DE SÓDIO / USO
//    SÓ ADULTO" are UTF-8's by their words; "IRMÃ” PLANTAO MANHÃ–TARDE" Windows-1252's).
//  - Where they disagree (a word of one beside a word or the bytes of the other), the line is
//    undecided, whatever else it holds ("CAFÉ " in UTF-8 and "IRMÃ”" in Windows-1252, halves of
//    two sources). A character of neither reading is of the encoding the line's bytes say
//    ("ÓLEO 胡麻油", "SOLUÇÃO 醤油" are UTF-8's: "Ã“LEO", "SOLUÃ‡ÃƒO" no Windows-1252 text),
//    but a letter of a language UTF-8 reads is never Windows-1252's by its line's other signs
//    (see above: "XAROPE (کودک)" beside "ATÉ…" is asked about);
//    where they say none, words alone never decide it, and the line is undecided ("SHOYU 醤油
//    SÓDIO", "YAKULT ヤクルト", "ACUPUNTURA 麻酔"); and so it is where only pairs of both make it
//    and no word decides ("SÓD.", "FIO DE LÃ" and a no-break space).
//  Another line's words never decide a line.
//
// THE FILE (Indicios1252Utf8): a line of UTF-8 beside a line of Windows-1252 (or one line of both)
// is a file of both, refused naming the line that made it mixed and the first sign of each
// encoding, as the user sees it, with its line and what its bytes read as in the other encoding:
// always a line of the file and bytes it holds.
// A letter or sign of another script that UTF-8 reads in two bytes glued after Latin text, whose
// second byte is a no-break space in Windows-1252 ("×" or an accented capital closing a word or a
// size before one, as a pasted web page leaves it: "7,5×" and one is "7,5נ", "PROPÉ" and one
// "PROPɠ"), alone (no letter of its script after it), is weighed as a pair both read; but it
// follows a byte that is no UTF-8 to Windows-1252, in its line or, where every pair that leaves
// a line undecided is such and nothing says UTF-8, in another line: no text of another script
// writes one letter of it glued to a Latin word, and such a table is never a file of both
// (RegraCodificacao.cpp, ColadaAntesDeEspacoFixo).
// Else an undecided line leaves the file undecided, whatever the other lines hold: it is asked
// about with those lines both ways when the caller asks (and read as the user chose; refused as
// a file of both where the other lines hold what only the other encoding makes), offering only a
// reading that makes no file of both and that the caller can store (LeitorLinhas' GuardaLinha),
// refused without a question where neither is, saying why for each; else refused,
// naming the pair both ways and what the rest of the file is in. Else a line of one encoding
// decides it, and with none it is UTF-8. So a Windows-1252 file whose accents are all what UTF-8
// text shows in Windows-1252 ("CAFÃ©") reads as that UTF-8.
//
// WITHOUT THE DICTIONARY no word decides (a dictionary whose files do not load is none): the lines
// words would decide are undecided, and the question or the refusal says the dictionary is not
// installed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <utility>

namespace zub::leitor_linhas {

// The Windows-1252 signs that follow a word (SIGNS): "ATÉ" and a no-break space, "PÓ" and a
// closing quote, a capital and "º", "°", "ª", a dash, an ellipsis. After an accented capital they
// may make a valid UTF-8 pair ("Ã”" is "Ô").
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

// The words of Portuguese closing in "Ã" that a table may carry ("MANHÃ", "IRMÃ", "MAÇÃ", "LÃ",
// "HORTELÃ", "CIDADÃ"...), in capitals, of at most eight letters. After the capitals of one, from
// the start of their word, "Ã" and a sign or a letter of Windows-1252 is that word and the sign
// as much as it is a letter of UTF-8: a pair of both readings (see THE BYTES). Its words of one
// letter ("LÃ", "SÃ", "RÃ", "VÃ") closed by a sign decide nothing (see THE WORDS).
const QStringList& PalavrasEmATil();

constexpr QByteArrayView MarcaUtf8("\xEF\xBB\xBF");

// The length of the well-formed UTF-8 sequence of more than one byte at `p` (no overlong form,
// no surrogate, nothing past U+10FFFF); 0 when there is none.
int SequenciaUtf8(const unsigned char* p, const unsigned char* fim);
// The character of the well-formed UTF-8 sequence of `n` bytes at `p`.
char32_t CaractereUtf8(const unsigned char* p, int n);
// The first byte outside ASCII in [p, fim), `fim` when there is none; the bytes from `inicio`
// on may be read again.
const unsigned char* ProximoNaoAscii(const unsigned char* inicio, const unsigned char* p,
                                     const unsigned char* fim);
// The offset of the first byte of a line that starts no valid UTF-8 sequence, -1 when it is all
// UTF-8.
qsizetype PrimeiroNaoUtf8(QByteArrayView v);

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
    // What only each encoding reads as table text; soCp1252 also marks the first sequence UTF-8
    // reads as no text (`nenhuma`), so that a refusal names its line and bytes.
    Sinal soUtf8, soCp1252;
    Sinal ambas; // a pair both make that neither its words nor its line decide
    // Every pair that leaves the line undecided is a letter of another script before a no-break
    // space (THE FILE), and nothing in it says UTF-8.
    bool ambasAntesDeEspacoFixo = false;
    bool nenhuma = false;
    bool ascii = true;
};

// The signs of a line.
Indicios IndiciosDe(QByteArrayView linha);

// The lines holding a pair that nothing decides kept whole for the question.
constexpr int LinhasGuardadas = 5;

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
    // The first line left undecided by more than letters of another script before a no-break space.
    SinalArquivo ambasDeOutroPar;
    bool nenhuma = false;
    // The lines holding a pair that nothing decides: the first few whole, and how many.
    QList<std::pair<NumeroLinha, QByteArray>> duvidosas;
    qint64 totalDuvidosas = 0;

    [[gnu::always_inline]] void soma(const Indicios& i, NumeroLinha linha, QByteArrayView v) {
        if (i.ascii)
            return;
        if (i.ambas.achado() && totalDuvidosas++ < LinhasGuardadas)
            duvidosas.append({linha, v.toByteArray()});
        naoUtf8.soma(i.naoUtf8, linha, v);
        soUtf8.soma(i.soUtf8, linha, v);
        soCp1252.soma(i.soCp1252, linha, v);
        ambas.soma(i.ambas, linha, v);
        if (!i.ambasAntesDeEspacoFixo)
            ambasDeOutroPar.soma(i.ambas, linha, v);
        nenhuma = nenhuma || i.nenhuma;
    }
    bool cp1252() const { return naoUtf8.achado() || soCp1252.achado() || nenhuma; }
    // What only UTF-8 makes beside what only Windows-1252 makes is a file of both, refused. Else
    // a pair that nothing decides leaves the file undecided, whatever the other lines hold: each
    // line may come from another source. Else a sign of one encoding decides it: a sequence of
    // neither leans to Windows-1252, as UTF-8 text never holds one. ASCII alone reads as UTF-8.
    // But lines undecided only by letters of another script before a no-break space follow a
    // byte that is no UTF-8 in the file to Windows-1252 (THE FILE).
    Decisao decisao() const { return decisaoCom({}); }
    // What they decide with a line's signs added, the line left out of them.
    Decisao decisaoCom(const Indicios& i) const {
        const bool emCp1252 = cp1252() || i.naoUtf8.achado() || i.soCp1252.achado() || i.nenhuma;
        const bool emUtf8 = soUtf8.achado() || i.soUtf8.achado();
        if (emUtf8 && emCp1252)
            return Decisao::Mista;
        const bool outroPar = ambasDeOutroPar.achado() || (i.ambas.achado() && !i.ambasAntesDeEspacoFixo);
        const bool seguemOsBytes = !outroPar && (naoUtf8.achado() || i.naoUtf8.achado());
        if ((ambas.achado() || i.ambas.achado()) && !seguemOsBytes)
            return Decisao::Indecisa;
        return emCp1252 ? Decisao::Cp1252 : Decisao::Utf8;
    }
};

} // namespace zub::leitor_linhas
