// The rule by which the line reader (LeitorLinhas) tells the encoding of a file without UTF-8's
// byte-order mark, UTF-8 or Windows-1252, from its bytes and the words they make.
//
// The whole file is in one encoding, found out by a first reading of all of it before the first
// line is handed out; the bytes decide it, or the user (see the constructor), never a guess.
//  - A file that starts with UTF-8's byte-order mark is UTF-8: a byte in it that is no UTF-8 is
//    refused naming its line and position. ASCII alone reads as UTF-8.
//  - Else each sequence outside ASCII is weighed both ways where it stands. A byte that starts
//    no valid UTF-8 sequence (overlong forms, surrogates and sequences cut short included) is
//    Windows-1252's: no UTF-8 file holds one. A valid UTF-8 sequence of more than one byte (a
//    "pair": an accented letter of Windows-1252 and the sign or letter after it make one by
//    chance, "Ó" is "Ã“") is evidence only where one of its readings is no table text:
//      UTF-8's: a sign or a letter of Portuguese where Windows-1252 reads "Ã" or "Â" and a sign
//      inside a word ("Ã©", "Âº", "úLTIMA"), a combining accent of Portuguese after a letter, a
//      Greek letter after another or after no letter ("β-1A", "5 μG"), a Cyrillic letter after
//      another, a symbol of three bytes (punctuation, currency, letterlike and mathematical
//      signs, arrows, "⌀", shapes, circled digits, stars, check marks), the byte-order mark,
//      U+FFFD, emoji and pictographs; a pair whose second byte Windows-1252 leaves unassigned;
//      Windows-1252's: an accented capital closing a word before a sign whose UTF-8 reading
//      glues something past Latin-1 to the word ("PÓ" and a no-break space, "ATÉ…", "PIAUÍ”"),
//      and what is no text in UTF-8 (a phonetic letter glued to a word, "ATÉ•" would be "ATɕ";
//      an alphabet past Cyrillic; a C1 control).
//    Every other pair is read as table text both ways: "Ã" after a letter and a sign or a letter
//    ("SÃ“D." is UTF-8's "SÓD.", "MANHÃ–TARDE" "MANHÖTARDE", "FIO DE LÃ®" "Lî"), an accented
//    capital closing a word before a sign that follows words ("IRMÃ”" is "IRMÔ", "MANHÃ" and a
//    no-break space "MANHà"), "Ã" or "Â" glued to "µ" after a capital ("HORTELÃµG"), a
//    character out of place in UTF-8 whose bytes are characters in Windows-1252 ("ITEMÎº" is
//    "ITEMκ", "LÐ–" "LЖ").
//  - A word decides such a pair: where the word holding it is a word of Portuguese in one
//    reading and not in the other (PalavraPortuguesa, the spelling dictionary), the pair is
//    evidence of that reading's encoding. UTF-8's word is the letters around its character
//    ("SÓDIO", "SÃO", "TITÂNIO" decide UTF-8); Windows-1252's the letters before the pair's first
//    byte, with its second byte and the letters after it when that is a letter; when it is a
//    sign, only one that follows words (a closing quote or apostrophe, a dash, an ellipsis, "ª",
//    "º", "»" not glued to a letter after it; a no-break space anywhere; "°" glued to a unit of
//    temperature, "°C", "°F") closes it, and else there is no word ("IRMÃ”", "MANHÃ" and a
//    no-break space, "IRMÃ°C" decide Windows-1252; "SÃ“D", "DÃ²", "LÃ°ITA" are no words). A letter alone is
//    no word, and a word closing in "Ã" is one of PalavrasEmATil or none: the dictionary also knows
//    fragments, abbreviations and lone letters closing in "ã" ("iã", "crã"), which "IÃ°" makes of UTF-8's
//    "Ið" by chance. One letter and "Ã" closed by a sign ("LÃ”", "SÃ" and a no-break space) decides
//    nothing, neither as a word nor by leaving UTF-8's word to decide: UTF-8 makes it of a letter
//    and a Latin-1 letter or sign ("L×", "Sà", "Rð") as often as a table writes the word. Both
//    words or neither decide nothing, and without the dictionary no word does.
//  - A line comes from one source: in a line holding what only one encoding makes its pairs are
//    read in that one. A word decides its own pair only: beside it in its line a pair no word
//    decides is still undecided ("IRMÃ” FITA MÃ–BIUS").
//  - The file as a whole: what only UTF-8 makes beside what only Windows-1252 makes is a file
//    of both, refused naming the line that made it mixed and the first sign of each encoding,
//    as the user sees it, with its line and what its bytes read as in the other encoding. Else
//    a pair that nothing decides (neither its words nor its line) leaves the file undecided,
//    whatever the other lines hold: it is asked about when the caller asks (the constructor)
//    and else refused, naming the pair both ways and what the rest of the file is in, and
//    saying so where the dictionary is not installed. Else the signs of one encoding decide it;
//    with none it is UTF-8. Without the mark a file is still taken for what its bytes also are:
//    Windows-1252 that is all UTF-8 text shown in Windows-1252 ("CAFÃ©") reads as that UTF-8;
//    UTF-8 holding only what no table holds (a phonetic letter glued to a word, a script of
//    Asia) as Windows-1252.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <utility>

namespace zub::leitor_linhas {

// The words of Portuguese closing in "Ã" that a table may carry ("MANHÃ", "IRMÃ", "MAÇÃ", "LÃ",
// "HORTELÃ", "CIDADÃ"...), in capitals, of at most eight letters. After the letters of one,
// from the start of their word, "Ã" and a sign or a letter of Windows-1252 is that word and the
// sign as much as it is a letter of UTF-8: evidence of neither encoding, unless UTF-8 reads a
// word of Portuguese there (PalavraPortuguesa).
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
    Sinal soUtf8, soCp1252;
    Sinal ambas; // a pair both make that neither its words nor its line decide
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
    bool nenhuma = false;
    // The lines holding a pair that nothing decides: the first few whole, and how many.
    QList<std::pair<NumeroLinha, QByteArray>> duvidosas;
    qint64 totalDuvidosas = 0;

    void soma(const Indicios& i, NumeroLinha linha, QByteArrayView v) {
        if (i.ascii)
            return;
        if (i.ambas.achado() && totalDuvidosas++ < LinhasGuardadas)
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

} // namespace zub::leitor_linhas
