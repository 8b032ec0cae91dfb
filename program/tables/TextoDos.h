// TEXT OF A DOS CODE PAGE READ AS WINDOWS-1252, the one rule of every import, stated here whole:
// the dBase tables whose driver byte names no code page or Windows-1252 (TabelaDbf.h) and the
// text files (the expense and fee codes, the Brasíndice text exports, the units of measure),
// whose line reader asks it of each line (LeitorLinhas' PorQueNaoCp1252).
//
// Brazilian tables written under DOS are in the pages 850, 860 or 437. Where such text is taken
// for Windows-1252 (it is no UTF-8: a DOS letter outside ASCII is a byte no UTF-8 sequence
// starts, or one cut short), its Windows-1252 reading is no text of the table: the DOS letters of
// Portuguese read as signs, control characters, or letters out of place inside words ("SOLUÇÃO"
// is "SOLU€ÇO", "DESCARTÁVEL" "DESCARTµVEL", "ação" "a‡Æo", "FISIOLÓGICA" "FISIOLàGICA", "Nº"
// "N§", "ESPÉCULO" "ESP" and the control character 0x90 and "CULO"). The rule is asked only of
// text holding a byte that is no UTF-8 (the caller's part: a field of a table, a line of a file).
// A sign that real Windows-1252 text holds refuses nothing by itself: only the bytes and the
// words below do.
//
// THE BYTES: where no Windows-1252 text writes them. A byte of the table kSinaisDos (TextoDos.cpp)
// is a sign of DOS text where its Windows-1252 character stands as the table says, its neighbours
// read in Windows-1252 (a letter, a capital, a small letter, a digit, as Unicode classes them):
// - the bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), control characters
//   there, glued to a letter (alone, "CAIXA " and 0x81, it is told as the control character it
//   is: TabelaDbf.h, LeitorLinhas.h);
// - the DOS letters of Portuguese out of place inside words: "€" after a letter, inside the word
//   (a letter or another byte past ASCII but the no-break space after it: "SOLU€ÇO", "A€–CAR";
//   "EUR€" and "€10" are Windows-1252's), "‚", "ƒ", "†", "‡", "ˆ", "‰", "‹", "Ÿ", "¢", "£",
//   "¤", "¥", "¶", "Ò" glued to a letter; "„", "Ž", "¡", "§", "µ" after a letter ("cl¡nica",
//   "N§"; "¡novo!" and "ART.5§" are Windows-1252's); "¦" after a letter or a digit ("1¦");
//   "Æ" after a letter beside a small letter ("a‡Æo"; "Ærø" is Windows-1252's); "Ç" after a
//   letter where Portuguese never writes it: before "E", "I" or "Y" ("PÇES" of DOS "PÃES"), after
//   a consonant other than "C", "L", "N", "P", "R" ("ALGODÇO"); "à", "â", "å" before a capital or
//   closing a word after one ("FISIOLàGICA", "AVà"); "š" before a capital ("LINGšIÇA"); "é"
//   before a capital after no small letter ("SAéDE"; "CaféMax" is Windows-1252's); "æ" opening a
//   word or after a digit ("10æG"); "ñ" with no letter beside it ("ñ5%"); "ø" after a digit
//   ("8øC"); "ý" closing a word after a letter or a digit ("Mý").
// A text (a field, the field of a line the import stores) whose readings in DOS 850 and in DOS
// 860 both hold a line or a block of the pages' drawings is no DOS text, whatever sign or word it
// holds ("ÍMÃ€AB" is "═M├ÇAB", "2º REFORÇO" "2║ REFORÃO" and "2║ REFOR╟O"): DOS text of
// Portuguese reads as letters in its own page, and Windows-1252's capitals "Ã", "Á", "Ú", "É",
// "Â", "Ê", "Í" and "º" are drawings in both.
// The bytes tell no more than that: a DOS letter whose Windows-1252 character stands where
// Windows-1252 text writes it is no sign. Such are the no-break space ("á" of DOS: "água" is one
// and "gua", "cuiabá" "cuiab" and one; copied from a web page it stands before and after any
// word), "…" ("à"), "Œ" ("Ô" of DOS 860: "ŒNIBUS", as "ŒDEMA", "MANŒUVRE"), "‘", "“", "”"
// ("À" of 860, "ô", "õ" of 860: "d‘água", "tipo“a”"), "–" ("Ú" of 860: "–LCERA", "SA–DE", as
// "–KIT CURATIVO", "SERINGA 10–ML"), "Í" of DOS 850 ("Ö", as German names write it), "Ó" of DOS
// 850 starting a word before small letters ("à", as "às"), "Á" of DOS 850 starting a word ("µ",
// the micro sign), "Õ" of DOS 860 ("™"), "€" and "§" closing a word ("P€" of "PÇ", "2§" of "2º"),
// "õ" of DOS 850 among small letters ("ä"), "Ã" of DOS 850 ("Ç") where Portuguese writes "Ç"
// ("NÃO" is "NÇO", as "DANÇA" is written), and "ã" of DOS 850 opening a word ("Æ" before small
// letters, as Danish and Norwegian names write it: "Ærø"; no word of Portuguese opens with "ã").
//
// THE WORDS. There the spelling dictionary decides, where it is installed (DicionarioPtBr.h): a
// word of the text, its letters as DOS 850 or DOS 860 reads them, holding a byte past ASCII, of
// three letters or more, that is a word of Portuguese in that DOS reading ("CLÍNICA", "Óvulo",
// "ÁGUA", "cuiabá", "SAÚDE", "põe", "NÃO", "ÚNICO") and none in Windows-1252 ("CLÖNICA", "àvulo",
// "µGUA", "cuiab", "SA–DE", "päe", "NÇO", "–NICO") is a sign as the bytes above are. The
// Windows-1252 word is those bytes without the no-break spaces at their ends (blanks there: "gaze"
// and one is "gaze", though DOS reads "gazeá"), with the Windows-1252 letters glued to them where
// no blank ends them; a sign or a no-break space inside it, between its letters, makes it no word
// ("SA–DE", "di" and one and "ria" of "diária"). DOS 437 reads no letter of Portuguese that DOS
// 850 reads otherwise, so its words are DOS 850's. No DOS reading is looked up (so a text of them
// never waits for the dictionary) that holds:
// - a letter no word of Portuguese holds ("LABORATËRIO" of "LABORATÓRIO", "SOLUÃ├O");
// - what no word of Portuguese holds: "Ã" before a letter other than "O", "E", "I", "Í", "S",
//   "Z", "M" ("PEÃA" of "PEÇA", "CABEÃA", "DOENÃA"), "ÃO" before a letter other than "S", "Z"
//   ("LENÃOL" of "LENÇOL"), "À" after a letter ("etcà" of "etc…"), "Õ" before a letter other
//   than "E" or closing a word ("Custoõ" of "Custo”" in DOS 860), "Ô" opening a word before a
//   letter other than "N", "M", "H", as every word of the dictionary opening with it does
//   ("ônibus", "ômega", "ôh"; "ôalto" of "“alto", "ôsonda" of "“sonda");
// - "Ã" after a vowel ("AÃO" of "AÇO", "SERVIÃO" of "SERVIÇO", "NEBULIZAÃ" of a units line cut at
//   "NEBULIZAÇ"): Portuguese writes it in "REGIÃO" and "LEÃO", but Windows-1252's "Ç" after a
//   vowel is in almost every table;
// - "K", "W" or "Y", which Portuguese writes only in names and words of other languages
//   ("MÍLNLYCKE" of "MÖLNLYCKE").
// So, with the dictionary too, DOS text whose Windows-1252 reading is also a word ("BALÃO" is
// "BALÇO", "CAMARÃO" "CAMARÇO", "será" "ser" and a no-break space, "ábaco" "baco" after one), that
// DOS reads with "Ã" after a vowel ("REGIÃO" is "REGIÇO", "UNIÃO" "UNIÇO"), or that holds no word
// at all ("2º" is "2§", "PÇ" "P€"), is read in Windows-1252 where nothing else in the text is DOS
// text. Without the dictionary only the bytes decide, and the words above are read in
// Windows-1252: "NÇO", "SA–DE", "CLÖNICA", "µGUA", "àvulo", "päe", "P™E", "ŒNIBUS", "–LCERA",
// "cuiab" and a no-break space, "c psula" with one, "term“metro". Signs that are no letters ("½"
// of DOS 850 is "«") no word decides.
//
// A text holding a sign is refused (never offered in a question about its encoding), naming the
// word in Windows-1252 and in DOS 850 (and DOS 860 where it reads otherwise), the byte, and
// what to do: name the page in a table's header; save a text file in UTF-8, preferably with the
// byte-order mark.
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
