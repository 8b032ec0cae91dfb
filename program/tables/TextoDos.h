// TEXT OF A DOS CODE PAGE READ AS WINDOWS-1252, the one rule of every import, stated here whole:
// the dBase tables whose driver byte names no code page or Windows-1252 (TabelaDbf.h) and the
// text files (the expense and fee codes, the Brasíndice text exports, the units of measure),
// whose line reader gives it every line (LeitorLinhas' PorQueNaoCp1252, PesoDasLinhas below).
//
// Brazilian tables written under DOS are in the pages 850, 860 or 437. Where such text is taken
// for Windows-1252 (it is no UTF-8: a DOS letter outside ASCII is a byte no UTF-8 sequence
// starts, or one cut short), its Windows-1252 reading is no text of the table: the DOS letters of
// Portuguese read as signs, control characters, or letters out of place inside words ("SOLUÇÃO"
// is "SOLU€ÇO", "DESCARTÁVEL" "DESCARTµVEL", "ação" "a‡Æo", "FISIOLÓGICA" "FISIOLàGICA", "Nº"
// "N§", "ESPÉCULO" "ESP" and the control character 0x90 and "CULO"). The rule is given the
// fields of a table holding a byte that is no UTF-8 (the caller's part: each field an import
// stores of a line, each character field of a record), all of them, before anything is stored,
// and weighs them TOGETHER (PesoDaTabela): a table stored changed is worse than a refusal, and
// worse than the dictionary's load.
//
// WORDS WINDOWS-1252'S BY THEIR BYTES. A word (the bytes between blanks) whose readings in DOS 850
// and in DOS 860 both hold, glued to a letter or a digit of that reading, what no DOS text of
// Portuguese holds in its own page: a line or a block of the pages' drawings (Windows-1252's
// "Ã", "Á", "Ú", "É", "Â", "Ê", "Í", "º", "°": "SOLUÇÃO" is "SOLUÃ├O" and "SOLU╟├O", "2º REFORÇO"
// "2║ REFORÃO"), or a letter of no word of Portuguese where Windows-1252 reads an accented letter
// of Portuguese ("ação" is "aþÒo" and "aτπo"), or letters of Portuguese where no word of
// Portuguese holds them ("Ã" before a letter other than "O", "E", "I", "Í", "S", "Z", "M" or after
// another, "ÃO" before a letter other than "S", "Z", "À" after a letter, "Õ" before a letter
// other than "E", "Ô" opening a word before a letter other than "N", "M", "H", "á" after "a",
// "e", "o" or before "a", "e", "i", "o": "PEÇA" is "PEÃA" and "PE╟A", "LENÇOL" "LENÃOL" and
// "LEN╟OL", "etc…" "etcà" in both, "fita" and a no-break space and "adesiva" "fitaáadesiva");
// or a no-break space glued to a digit or before a bracket ("500" and one and "mg"), a web
// page's blank. DOS text of Portuguese reads as letters of Portuguese in its own page, so none of
// its words is such. Drawings as DOS users typed them as separators and frames (below: "───",
// "│" between blanks) tell nothing of Windows-1252 there. No sign and no word below is taken
// inside such a word.
//
// THE BYTES: where no Windows-1252 text writes them. A byte of the table kSinaisDos (TextoDos.cpp)
// is a sign of DOS text where its Windows-1252 character stands as the table says, its neighbours
// read in Windows-1252 (a letter, a capital, a small letter, a digit, as Unicode classes them):
// - the bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), control characters
//   there, glued to a letter (alone, "CAIXA " and 0x81, it is told as the control character it
//   is: TabelaDbf.h, LeitorLinhas.h);
// - the DOS letters of Portuguese out of place inside words: "€" after a letter and not closing
//   the word (a blank, a no-break space or a mark of punctuation after it close it; "?" does
//   not, as a converter writes it for a letter the page lacks: "SOLU€ÇO", "SOLU€?O" of DOS 437's
//   "SOLUÇ?O"; "EUR€" and "€10" are Windows-1252's), "‚", "ƒ", "†", "‡", "ˆ", "‰", "‹", "Ÿ",
//   "¢", "£", "¤", "¥", "¶", "Ò" glued to a letter; "„", "Ž", "¡", "§", "µ" after a letter
//   ("cl¡nica", "N§"; "¡novo!" is Windows-1252's); "¦" after a letter or a digit ("1¦"); "Æ"
//   after a letter beside a small letter ("a‡Æo"; "Ærø" is Windows-1252's); "Ç" after a letter
//   where Portuguese never writes it: before "E", "I" or "Y" ("PÇES" of DOS "PÃES"), after a
//   consonant other than "C", "L", "N", "P", "R" ("ALGODÇO"); "à", "â", "å" before a capital or
//   closing a word after one ("FISIOLàGICA", "AVà"); "š" before a capital ("LINGšIÇA"); "é"
//   before a capital after no small letter ("SAéDE"; "CaféMax" is Windows-1252's); "æ" opening a
//   word or after a digit ("10æG"); "ñ" with no letter beside it ("ñ5%"); "ø" after a digit
//   ("8øC"); "ý" closing a word after a letter or a digit ("Mý").
//   Such a sign refuses its table, whatever the rest of it holds.
// - A weak sign, one that Windows-1252 text writes rarely: "§" after a digit, the ordinal of DOS
//   ("2º RETORNO" is "2§ RETORNO"; "ART.5§"); the drawings DOS users typed as separators and
//   frames, in both DOS pages, in a run of two or more of the same or of three or more ("───" is
//   "ÄÄÄ", "═══" "ÍÍÍ", "┌──" "ÚÄÄ"), or one alone with no letter or digit beside it ("─", "═",
//   "│", "║", "┌", "┐", "┘", "┼": "Ä", "Í", "³", "º", "Ú", "¿", "Ù", "Å"; no Windows-1252 price
//   list writes those alone); "«" with no letter after it ("½" of DOS: "500MG ½ COMP" is
//   "500MG « COMP", "1½" "1«"; before a letter it opens a quotation, and the words decide);
//   "ü" closing a word after a consonant other than "G" or "Q" ("³" of DOS 850: "CM³" is
//   "CMü"). Each distinct word holding weak signs weighs once, as a DOS word does (below): the
//   same line twice weighs as once.
// The bytes tell no more than that: a DOS letter whose Windows-1252 character stands where
// Windows-1252 text writes it is no sign by itself. Such are the no-break space ("á" of DOS:
// "água" is one and "gua", "cuiabá" "cuiab" and one; copied from a web page it stands before and
// after any word), "…" ("à"), "Œ" ("Ô" of DOS 860: "ŒNIBUS", as "ŒDEMA", "MANŒUVRE"), "‘", "“",
// "”" ("À" of 860, "ô", "õ" of 860: "d‘água", "tipo“a”"), "–" ("Ú" of 860: "–LCERA", "SA–DE", as
// "–KIT CURATIVO", "SERINGA 10–ML"), "Í" of DOS 850 ("Ö", as German names write it), "Ó" of DOS
// 850 starting a word before small letters ("à", as "às"), "Á" of DOS 850 starting a word ("µ",
// the micro sign), "Õ" of DOS 860 ("™"), "€" and "§" closing a word after a letter ("P€" of "PÇ",
// "N§" apart), "õ" of DOS 850 among small letters ("ä"), "Ã" of DOS 850 ("Ç") where Portuguese
// writes "Ç" ("NÃO" is "NÇO", "REGIÃO" "REGIÇO", as "DANÇA" and "SERVIÇO" are written), and "ã"
// of DOS 850 opening a word ("Æ" before small letters: "Ærø"; no word of Portuguese opens with
// "ã"). Their words decide.
//
// THE WORDS. There the spelling dictionary decides, where it is installed (DicionarioPtBr.h): a
// word of the text, its letters as DOS 850 or DOS 860 reads them, holding a byte past ASCII, of
// three letters or more and of one case, that is a word of Portuguese in that DOS reading ("CLÍNICA",
// "Óvulo", "ÁGUA", "cuiabá", "SAÚDE", "põe", "NÃO", "ÚNICO", "REGIÃO", "CIRURGIÃO", "JOÃO") and none in
// Windows-1252 ("CLÖNICA", "àvulo", "µGUA", "cuiab", "SA–DE", "päe", "NÇO", "–NICO", "REGIÇO")
// tells DOS text. The Windows-1252 word is those bytes without the no-break spaces at their ends
// (blanks there: "gaze" and one is "gaze", though DOS reads "gazeá"), with the Windows-1252
// letters glued to them where no blank ends them; a sign or a no-break space inside it, between
// its letters, makes it no word ("SA–DE", "di" and one and "ria" of "diária"). DOS 437 reads no
// letter of Portuguese that DOS 850 reads otherwise, so its words are DOS 850's. A word of
// Windows-1252 holding a byte past ASCII that is one of Portuguese there and none in DOS 850 or
// 860 ("médico", "Antitetânico") tells Windows-1252. No DOS reading is looked up that holds a
// letter no word of Portuguese holds ("LABORATËRIO" of "LABORATÓRIO"), nor what no word of
// Portuguese holds: "Ã" before a letter other than "O", "E", "I", "Í", "S", "Z", "M", or after
// another ("PEÃA" of "PEÇA", "CABEÃA", "DOENÃA"), "ÃO" before a letter other than "S", "Z"
// ("LENÃOL" of "LENÇOL"), "À" after a letter ("etcà" of "etc…"), "Õ" before a letter other than
// "E" or closing a word ("Custoõ" of "Custo”" in DOS 860), "Ô" opening a word before a letter
// other than "N", "M", "H", as every word of the dictionary opening with it does ("ônibus",
// "ômega", "ôh"; "ôalto" of "“alto"), "á" after "a", "e", "o" or before "a", "e", "i", "o"
// ("fitaáadesiva"), "K", "W" or "Y", which Portuguese writes only in names and words of other
// languages ("MÍLNLYCKE" of "MÖLNLYCKE"). The same reading of the same bytes in both pages is
// one word.
// A WORD THAT TELLS DOS TEXT ON ITS OWN: a DOS word (as above) whose Windows-1252 reading holds,
// inside it, what no word holds: a sign ("term“metro", "SA–DE", "P™E"), "µ" ("µLCOOL" of
// "ÁLCOOL"), or a no-break space between small letters where DOS's "á" may stand ("c" and one and
// "psula", "Di" and one and "ria", "Dobr" and one and "vel"). Such a word refuses its table,
// naming it, whatever the rest of the table says: a Windows-1252 list into which DOS lines were
// pasted, or two files joined, is of two sources, and no reading of it is right. An abbreviation
// whose Windows-1252 reading is itself plausible ("PORÇ", "Inj" and a no-break space at its end)
// holds no such thing, and is weighed as below.
//
// THE TABLE WEIGHED. A word that tells DOS text on its own refuses it (above). Else, what tells
// DOS text: the weak signs and the DOS words, each distinct word once; what tells Windows-1252: the distinct
// words Windows-1252's by their bytes and the words only Windows-1252 reads. One word never decides against
// many: the table is refused where what tells DOS text outweighs what tells Windows-1252; where neither
// outweighs the other, the bytes decide: it is stored as written where its words Windows-1252's by their
// bytes are at least as many as its weak signs (and places, below), else refused ("PORÇ", "PORÃ" in DOS 850,
// a word of the dictionary, is stored as written beside "PORÇÃO" in a units table, and so are "Inj" and a
// no-break space, DOS "Injá", among a price list's; "PORÇ" alone is refused). The words are looked up only
// where the bytes of the whole table do not decide it already: where the words Windows-1252's by their bytes
// are as many as the weak signs and all the DOS readings that might be words (with the places, below, only
// where the dictionary's files are not there), no word is looked up and the dictionary is not loaded (the
// common Windows-1252 table: "SERVIÇO", "PEÇA", "etc…", "fita" and a no-break space and "adesiva"). A word
// that might tell DOS text on its own is always looked up. It loads (about half a second and 37 MB, once a
// process, DicionarioPtBr.h) during an import where a word must be weighed, never at start-up; of the words
// of Windows-1252, only as many are looked up as it takes to outweigh those of DOS. Each distinct word (its
// bytes between blanks) is weighed once a table: the fields after it that hold it cost a digest of it.
// Without the dictionary only the bytes decide, and the places of those the words would tell
// across the whole table: "–" between two letters (DOS 860's "Ú": "SA–DE"), "“" or "”" between
// two small letters (DOS's "ô", DOS 860's "õ": "term“metro"), a no-break space between two small
// letters where DOS's "á" may stand ("c" and one and "psula"), in three fields or more, weigh as DOS words do
// (a web list joining small words by no-break spaces in as many fields may be refused so: without the
// dictionary nothing tells it from DOS text). "Ç" between a vowel and "O" ("REGIÇO" of DOS 850's "REGIÃO") is
// no such place: Windows-1252 tables write it in many lines ("SERVIÇO", "AÇO"). So, without it, a DOS table
// whose only DOS letters Windows-1252 reads where it writes them, in fewer fields, is read in Windows-1252,
// stored changed: "Ã" as "Ç" ("REGIÇO", "NÇO"), "Í" as "Ö" ("FÖGADO", "CLÖNICA"), "Á" as "µ" ("µREA",
// "µGUA"), "á" as a no-break space
// ("c psula", "di ria", "cuiab" and one), "ô" as "“" ("term“metro"), DOS 860's "Ú" as "–"
// ("SA–DE"), "Ó" as "à" ("àvulo"), "õ" as "ä" ("päe"), DOS 860's "Õ" as "™" ("P™E"), "Ô" as "Œ"
// ("ŒNIBUS"); "½" before a letter as "«".
// With the dictionary too, DOS text whose Windows-1252 reading is also a word ("BALÃO" is
// "BALÇO", "CAMARÃO" "CAMARÇO", "será" "ser" and a no-break space), or that holds no word at all
// ("PÇ" is "P€"), is read in Windows-1252 where nothing else in the table tells DOS text. "½" before
// a letter ("«" opening a quotation) no word decides, with the dictionary or without it.
//
// A table refused (never offered in a question about its encoding) is named by its first sign,
// in the table's order, a strong one where there is one: the word in Windows-1252 and in DOS
// 850 (and DOS 860 where it reads otherwise), the byte, and what to do: name the page in a
// table's header; save a text file in UTF-8, preferably with the byte-order mark.
#pragma once

#include "program/core/LeitorLinhas.h"
#include "program/tables/PaginasDeCodigo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zub::texto_dos {

// A table's fields weighed together by the rule above: the fields of every line of a text file,
// or of every record of the dBase tables of one source, each holding a byte that is no UTF-8.
class PesoDaTabela {
public:
    // Where the table is refused: the field (counted from 0, in the order weighed), the word of
    // the sign (the bytes between the blanks around it) and its byte.
    struct Sinal {
        qint64 campo = -1;
        QByteArray palavra;
        char byte = 0;
    };
    PesoDaTabela();
    ~PesoDaTabela();
    PesoDaTabela(const PesoDaTabela&) = delete;
    PesoDaTabela& operator=(const PesoDaTabela&) = delete;
    // The next field of the table: true where the verdict may name it (the caller then keeps
    // where it stands).
    bool pesa(QByteArrayView campo);
    // The sign the table's Windows-1252 reading is refused by, none where it can be imported.
    // The dictionary is asked (and loaded) only where the words must decide.
    std::optional<Sinal> sinal();

private:
    struct Candidata;
    struct Dados;
    // What a word met for the first time tells (its flags), the table's evidence updated.
    quint8 pesaPalavra(QByteArrayView v, qsizetype de, qsizetype ate, qint64 campo, bool& guarda);
    std::unique_ptr<Dados> d;
};

// The word of the text around its byte `i`: the bytes between the blanks around it.
QByteArrayView PalavraEm(QByteArrayView v, qsizetype i);

// The sign `byte` in its word, both readings: ""SOLU€ÇO", com o byte 0x80 ("€") fora de lugar;
// em DOS 850 esses bytes são "SOLUÇÃO", e em DOS 860 "SOLUÇ╟O""; of a byte that is a control
// character in Windows-1252, "o caractere de controle 0x90 (o byte 0x90), que não é texto, em
// "ESP�CULO"; em DOS 850 esses bytes são "ESPÉCULO"" (the control shown as U+FFFD).
QString TextoSinal(QByteArrayView palavra, char byte);

// The fields an import stores of a line of a text file, each weighed alone (in fixed columns the
// code and a description filling its column are glued: "HOSPITAL DE SÃO JOSÉ" and "UN" are no
// "ÉU").
using CamposDaLinha = std::function<void(QByteArrayView linha, std::vector<QByteArrayView>& campos)>;
// For the line reader (LeitorLinhas' PorQueNaoCp1252): the lines of a file holding a byte that
// is no UTF-8, given as their fields, weighed together; where the table is refused, why its
// Windows-1252 reading cannot be imported, naming the line, and what to do.
PorQueNaoCp1252 PesoDasLinhas(CamposDaLinha campos);

// The `n` bytes of a line from its byte `de` on (0-based), as many as it has: a fixed column of
// a Windows-1252 line, one byte a character.
QByteArrayView Coluna(QByteArrayView linha, qsizetype de, qsizetype n);

// A text's bytes read in a code page of one byte a character.
QString NaPagina(const paginas_codigo::PaginaUmByte& pagina, QByteArrayView v);

} // namespace zub::texto_dos
