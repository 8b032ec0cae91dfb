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
// A line read the second time that, added to the first reading, would give another answer (or,
// after the mark, is no UTF-8) is refused: the file changed in between. A file asked about is
// refused when its bytes after the answer are not those of the first reading: the file changed
// while the question was open. Only the file's very first bytes may be a UTF-8 byte-order mark,
// which is skipped; one anywhere else (a second one at the start included) is a character of its
// line, junk.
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
    // The spelling dictionary, by which words decide, is not installed.
    bool semDicionario = false;
    // A digest of the file's bytes as they were read: the same answer holds only for the same bytes.
    quint64 resumo = 0;
};
enum class Codificacao { Utf8, Cp1252 };
// Asked which encoding an undecided file is in: the one the user chose, or none to refuse it.
using EscolheCodificacao = std::function<std::optional<Codificacao>(const LeiturasDuvidosas&)>;

class LeitorLinhas {
public:
    static constexpr qint64 LinhaMaxima = 64 * 1024;
    // The error number of every refusal.
    static constexpr int Recusado = 321;
    // The error number of a file whose encoding the user was asked and did not choose.
    static constexpr int Cancelado = 323;

    // `escolhe`, when given, is asked about a file holding a pair that nothing decides, before
    // its first line is handed out: the file is then read whole in the encoding chosen, refused
    // as a file of both where the other lines hold what only the other encoding makes, and
    // refused as changed where its bytes are no longer those asked about before its first line;
    // when none is chosen, Erro Cancelado is raised. Without it such a file is refused. A file of
    // both encodings is refused without asking.
    // Every file, asked about or not, is refused at its end (its last line read, or the DOS
    // end-of-file mark) when the bytes its lines came from are not those its encoding was
    // decided on: changed, cut short or grown while its lines were read, it would otherwise give
    // lines of two versions, or too few. A caller stores nothing of a file until it has read its
    // end, so a refused file leaves its table as it was.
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
    // What a refusal says of a file that changed while the question about it was open.
    static QString TextoMudouNaPergunta();
    // What a refusal says of a file whose lines, or whose bytes as a whole when its last line has
    // been read, are no longer those its encoding was decided on: it changed while it was read.
    static QString TextoMudouNaLeitura();
    // For tests only, never set by the program: called before each read of a block of the file
    // while its lines are handed out, so that a test can change the file under the reader.
    static inline std::function<void(const LeitorLinhas&)> AntesDeLerTeste;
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
    // At the end of the file (its last line read, or the DOS end-of-file mark): the rest of its
    // bytes read, refused when they are not those of the first reading.
    void confereFim();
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
// small ones): "SÓDIO", "Lâmina", "Anápolis"; not "IRMÓBOA", nor "MANHã"; looked up as written
// and in small letters. Asked of Debian's spelling dictionary of Brazilian Portuguese (the
// package hunspell-pt-br, which the program's install script installs), loaded at the first
// word asked, about a second, and kept for the process; the answers of the last words asked are
// kept by each thread, a bounded number of them. Where it is not installed no word is known,
// and the pairs words would decide are asked about or refused.
bool PalavraPortuguesa(QStringView palavra);

// The dictionary's files without ".aff" and ".dic": the installed one
// (/usr/share/hunspell/pt_BR) until another is set, which the next word asked loads.
QString DicionarioPtBr();
void UsaDicionarioPtBr(const QString& base);
// Whether its files are there.
bool DicionarioInstalado();
} // namespace leitor_linhas

// UTF-8 bytes as text. A mark at their start stays a character: the decoder alone would drop
// it, while only a file's first bytes may be one.
QString TextoDeUtf8(QByteArrayView utf8);

// What a path that is not a regular file is (its st_mode), for a refusal: "é uma pasta, e não um
// arquivo.", "é um FIFO (pipe nomeado), e não um arquivo comum." and the like.
QString TextoNaoComum(unsigned modo);

} // namespace zub
