// The one reader of the text files the program imports line by line: the delivered tables and
// disease-code list, the disease-code import, the units of measure, the expense and fee codes
// and the Brasíndice text exports.
//
// A line ends at CR LF, at LF or at a lone CR; the last one may have none. In a file whose
// lines end with CR LF (at least as many as a lone CR would end, and none with LF alone) a lone
// CR ends no line: it stays a character of its line, junk (see RegraLixo); there CR CR LF, what
// a program writing CR LF in text mode on Windows makes, is one line end. A line may not pass
// LinhaMaxima bytes, its end not counted; memory is bounded by that and the read block.
//
// The whole file is in one encoding, found out by a first reading of all of it before the first
// line is handed out. A file that starts with UTF-8's byte-order mark is UTF-8: a byte in it
// that is no UTF-8 is refused naming its line and position. Else it is weighed: tables exported
// on Windows come in Windows-1252, where an accented letter followed by a sign or a letter may
// make a valid UTF-8 pair by chance, so a valid pair alone proves nothing. Each sequence outside
// ASCII is weighed both ways where it stands, and only one whose two readings are not both table
// text is evidence:
//  - a byte that starts no valid UTF-8 sequence (overlong forms, surrogates and sequences cut
//    short included) is Windows-1252: no UTF-8 file holds one;
//  - evidence of neither: a pair both read as table text. "Ã" after a letter before a sign or a
//    letter of Windows-1252 that UTF-8 reads as a Latin-1 letter of another language
//    ("MANHÃ–TARDE" is "MANHÖTARDE", "FIO DE LÃ®" "Lî", "IRMÃ’S" "IRMÒS", "MÃ–BIUS" "MÖBIUS",
//    "PEÃ‘A" "PEÑA"); an accented capital of Portuguese closing a word before a sign that
//    follows a word (a closing quote or apostrophe, a dash, an ellipsis, a no-break space, "ª",
//    "º", "°", "»") and then no letter, whose UTF-8 reading is a Latin-1 character ("IRMÃ”" is
//    "IRMÔ", "MANHÃ" and a no-break space "MANHà"); "Ã" or "Â" after a capital glued to "µ", a
//    description filling its column before the unit ("HORTELÃµG"); and a character out of
//    place in UTF-8 whose bytes are characters in Windows-1252 (a letter of Latin Extended, "κ"
//    or "Ж" glued to a Latin word, "×" after a letter: "ITEMÎº", "LÐ–", "AÃ—B"); and "Ã" after
//    the letters of a word of Portuguese closing in it (PalavrasEmATil) before any sign or
//    letter of Windows-1252, glued to what follows or not ("PLANTAO MANHÃ´S" is "MANHôS",
//    "IRMÃ“BOA" "IRMÓBOA"), of both kinds where UTF-8 closes the word with a letter of
//    Portuguese ("MANHÃ£" is "MANHã"); but not where UTF-8 reads there a word of Portuguese
//    (PalavraPortuguesa: "SÓDIO", "SÃO", "LÂMINA", "TITÂNIO", "MANHÃ") and Windows-1252 glues
//    its sign inside the word or a letter of no Portuguese to it ("SÃ“DIO", "SÃƒO", "LÃ‚MINA",
//    "TITÃ‚NIO", "MANHÃƒ"): that is UTF-8's, the words;
//  - UTF-8's: a sign or a letter of Portuguese where Windows-1252 closes no word ("Ã©" inside a
//    word, "Âº", "úLTIMA", the "Ã" of "ÇÃ", which follows a sign) or, as above, closes one
//    inside UTF-8's word of Portuguese ("SÃ“DIO" is "SÓDIO"), a combining accent of
//    Portuguese after a letter, a Greek letter after another or after no letter ("INTERFERON
//    β-1A", "5 μG"), a Cyrillic letter after another, a symbol of three bytes (punctuation,
//    currency, letterlike and mathematical signs, arrows, "⌀", shapes, circled digits, stars,
//    check marks), the byte-order mark, U+FFFD, emoji and pictographs; a pair whose second byte
//    Windows-1252 leaves unassigned;
//  - Windows-1252's: an accented capital closing a word before a sign whose UTF-8 reading glues
//    something past Latin-1 to the word ("TALCO EM PÓ" and a no-break space, "VALIDA ATÉ…",
//    "PIAUÍ”"), and a sequence that is no text in UTF-8 (a phonetic letter glued to a word:
//    "RAIO ATÉ•" would be "ATɕ", "KIT FÉ™C" "FəC"; an alphabet past Cyrillic; a C1 control);
//  - the file is decided as a whole: what only UTF-8 makes beside what only Windows-1252 makes
//    is a file of both, refused naming the line that made it mixed and the first sign of each
//    encoding, as the user sees it, with its line; else a sign of one encoding decides it, the
//    pairs both make read in it. A file whose only signs are pairs both make is refused naming
//    the pair both ways and asking for UTF-8 with the byte-order mark, unless the caller asks
//    the user which reading is right (see the constructor); so is one where a pair
//    closing a word of Portuguese both ways ("AVÃ”" is "AVÔ"), in a line that may be UTF-8 (it
//    holds nothing only Windows-1252 makes), stands beside what only Windows-1252 makes
//    elsewhere: it may be a UTF-8 line in a Windows-1252 file. ASCII alone reads as UTF-8. A
//    file of both is refused naming each sign's line and what its bytes read as in the other
//    encoding. Without the mark a file is still taken for what its bytes also are: Windows-1252
//    that is all UTF-8 text shown in Windows-1252 ("CAFÃ©") reads as that UTF-8; UTF-8 holding
//    only what no table holds (a phonetic letter glued to a word, a script of Asia) as
//    Windows-1252; a UTF-8 line of pairs both make beside Windows-1252 as Windows-1252.
// A line read the second time that, added to the first reading, would give another answer (or,
// after the mark, is no UTF-8) is refused: the file changed in between. Only the file's very
// first bytes may be a UTF-8 byte-order mark, which is skipped; one anywhere else (a second one
// at the start included) is a character of its line, junk.
//
// Only a regular file is read, opened without waiting: a folder, a FIFO or a device in its place
// is refused at once (a FIFO would otherwise hang the program until something wrote to it), and
// so is a file in UTF-16 (its byte-order mark at the start). Every refusal raises Erro 321 whose
// text starts with the file's path and says what happened (with the line when one is to blame).
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zub {

// What a line of an imported text may not hold, the one rule of every text import: a control
// character (a NUL, as UTF-16 holds one in every other byte; ESC, DEL; the C1 controls, and so
// the five bytes Windows-1252 leaves unassigned; a CR alone in a file of CR LF lines) and a
// byte-order mark, which only the file's first bytes may be. A code holding one never matches
// a bill's, and a name holding one is no text to show or to send.
struct RegraLixo {
    // A tab is junk too, where the format gives it no place (fixed columns); else it is blank
    // space, which each import trims or keeps as before.
    bool tabulacaoELixo = false;
    // The DOS end-of-file mark (Ctrl+Z) alone as the file's last line ends the file.
    bool fimDeArquivoDos = false;
};

// A file whose bytes cannot decide between the two encodings (only pairs both read as table
// text): the lines that read otherwise in each, both ways, for the question to the user.
struct LeiturasDuvidosas {
    static constexpr int LinhasMostradas = 5;
    struct Linha {
        qint64 numero = 0;
        QString cp1252, utf8;
    };
    QString caminho;
    QList<Linha> linhas; // the first LinhasMostradas
    qint64 total = 0;    // of such lines in the file
};
enum class Codificacao { Utf8, Cp1252 };
// Asked which encoding an undecided file is in: the one the user chose, or none to refuse it.
using EscolheCodificacao = std::function<std::optional<Codificacao>(const LeiturasDuvidosas&)>;

class LeitorLinhas {
public:
    static constexpr qint64 LinhaMaxima = 64 * 1024;
    // The error number of every refusal.
    static constexpr int Recusado = 321;

    // `escolhe`, when given, is asked about a file whose only signs are pairs both encodings
    // read as table text, before its first line is handed out: the file is then read whole in
    // the encoding chosen (a line that is no UTF-8 refused in UTF-8), and refused as undecided
    // when none is. A file of both encodings, or one whose undecided line stands beside what only
    // Windows-1252 makes (a line that may come from another source), is refused without asking.
    explicit LeitorLinhas(const QString& caminho, const EscolheCodificacao& escolhe = {});
    ~LeitorLinhas();
    LeitorLinhas(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(const LeitorLinhas&) = delete;
    // The next line without its end; false at the end of the file.
    bool proxima(QString& linha);
    // The same line as bytes in the file's encoding (see utf8()), the mark of the first line
    // off; valid until the next read. For a caller that stores the bytes as they stand.
    bool proximaBruta(QByteArrayView& linha);
    int numero() const { return m_numero; }  // of the line last read, from 1
    qint64 lidos() const { return m_lidos; } // bytes of the lines read, their ends included
    qint64 tamanho() const { return m_tamanho; }
    const QString& caminho() const { return m_caminho; }
    // The file's encoding: UTF-8 (also when it is all ASCII), else Windows-1252.
    bool utf8() const { return m_utf8; }

    // From now on proxima() and proximaBruta() refuse a line holding junk, naming its line and
    // what it holds (see RegraLixo).
    void recusaLixo(RegraLixo regra);

private:
    struct Arquivo;
    // The bytes of the next line without its end, valid until the next call.
    bool proximosBytes(QByteArrayView& linha);
    void recomeca();
    void enche();
    [[noreturn]] void recusa(qint64 linha, const QString& motivo) const;
    [[noreturn]] void recusaArquivo(const QString& motivo) const;

    QString m_caminho;
    std::unique_ptr<Arquivo> m_arquivo;
    bool m_utf8 = true;
    bool m_ascii = true; // the line last read
    int m_fim = 0;       // the bytes of the end of the line last read: 0, 1 (LF or CR), 2 or 3 (CR CR LF)
    int m_numero = 0;
    qint64 m_lidos = 0;
    qint64 m_tamanho = 0;
};

namespace leitor_linhas {
// The first junk of a line (see RegraLixo) in the file's encoding: its offset in bytes and the
// character, pos -1 when there is none. A CR alone is junk here: a line handed out holds one
// only in a file of CR LF lines; a tab only when `tabulacaoELixo`.
struct Lixo {
    qsizetype pos = -1;
    char32_t caractere = 0;
};
Lixo PrimeiroLixo(QByteArrayView linha, bool utf8, bool tabulacaoELixo);

// The words of Portuguese closing in "Ã" that a table may carry ("MANHÃ", "IRMÃ", "MAÇÃ", "LÃ",
// "HORTELÃ", "CIDADÃ"...), in capitals, of at most eight letters. After the letters of one,
// from the start of their word, "Ã" and a sign or a letter of Windows-1252 is that word and the
// sign as much as it is a letter of UTF-8: evidence of neither encoding, unless UTF-8 reads a
// word of Portuguese there (PalavraPortuguesa).
const QStringList& PalavrasEmATil();

// Whether a word is one of Portuguese, of one case (all capitals, all small, or a capital and
// small ones): "SÓDIO", "Lâmina"; not "IRMÓBOA", nor "MANHã". Asked of Debian's spelling
// dictionary of Brazilian Portuguese (the package hunspell-pt-br, which the program's install
// script installs), loaded at the first word asked, about a second, and kept for the process;
// where it is not installed no word is known, and those files are refused or asked about as
// undecided.
bool PalavraPortuguesa(QStringView palavra);
} // namespace leitor_linhas

// UTF-8 bytes as text. A mark at their start stays a character: the decoder alone would drop
// it, while only a file's first bytes may be one.
QString TextoDeUtf8(QByteArrayView utf8);

// What a path that is not a regular file is (its st_mode), for a refusal: "é uma pasta, e não um
// arquivo.", "é um FIFO (pipe nomeado), e não um arquivo comum." and the like.
QString TextoNaoComum(unsigned modo);

} // namespace zub
