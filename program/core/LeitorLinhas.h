// The one reader of the text files the program imports line by line: the delivered tables and
// disease-code list, the disease-code import, the units of measure, the expense and fee codes
// and the Brasíndice text exports.
//
// A line ends at CR LF, at LF or at a lone CR; the last one may have none. A line may not pass
// LinhaMaxima bytes, its end not counted; memory is bounded by that and the read block.
//
// The whole file is in one encoding, found out by a first reading of all of it before the first
// line is handed out. Tables exported on Windows come in Windows-1252, where an accented capital
// followed by a sign ("PÓ" and a closing quote, "ATÉ" and a no-break space, "º", "°", a dash)
// makes a valid UTF-8 pair by chance, so a valid pair alone proves nothing. The rule:
//  - a byte outside ASCII that starts no valid UTF-8 sequence (overlong forms, surrogates and
//    sequences cut short included) is Windows-1252: no UTF-8 file holds one;
//  - some sequences only UTF-8 text makes: the Latin-1 letters and signs as UTF-8 writes them
//    ("é" is "Ã©" in Windows-1252, "º" is "Âº"), except those whose second byte is a sign that
//    follows a word (a closing quote or apostrophe, a dash, an ellipsis, a no-break space, "ª",
//    "º", "°", "»": "Ã”" may be "MAÇÔ closing a quote); punctuation, symbols and currency of
//    three bytes (U+2000 to U+2BFF: "–" is "â€“"), the byte-order mark and U+FFFD; any character
//    of four bytes;
//  - a file that holds both is refused, naming the line that made it mixed and the first sign
//    of each encoding with its line; one that holds a byte that is no UTF-8 is Windows-1252;
//  - a file that is valid UTF-8 throughout is UTF-8 when it holds a character of the text these
//    files carry (besides the above, every Latin-1 letter or sign, Latin Extended-A, the
//    combining accents U+0300 to U+033F, Greek); when its every sequence is only a pair of the
//    kind above ("CONSULTA ATÉ 30 MIN" with a no-break space, in UTF-8 "ATɠ30"), it is
//    Windows-1252; ASCII alone reads as UTF-8.
// A line read the second time that, added to the first reading, would give another answer (or a
// mixed file) is refused: the file changed in between. Only the file's very first bytes may be
// a UTF-8 byte-order mark, which says UTF-8 and is skipped; one anywhere else (a second one at
// the start included) is a character of its line, left for the caller to refuse.
//
// Only a regular file is read, opened without waiting: a folder, a FIFO or a device in its place
// is refused at once (a FIFO would otherwise hang the program until something wrote to it), and
// so is a file in UTF-16 (its byte-order mark at the start). Every refusal raises Erro 321 whose
// text starts with the file's path and says what happened (with the line when one is to blame).
#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace zub {

class LeitorLinhas {
public:
    static constexpr qint64 LinhaMaxima = 64 * 1024;
    // The error number of every refusal.
    static constexpr int Recusado = 321;

    explicit LeitorLinhas(const QString& caminho);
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
    int m_numero = 0;
    qint64 m_lidos = 0;
    qint64 m_tamanho = 0;
};

// UTF-8 bytes as text. A mark at their start stays a character: the decoder alone would drop
// it, while only a file's first bytes may be one.
QString TextoDeUtf8(QByteArrayView utf8);

// What a path that is not a regular file is (its st_mode), for a refusal: "é uma pasta, e não um
// arquivo.", "é um FIFO (pipe nomeado), e não um arquivo comum." and the like.
QString TextoNaoComum(unsigned modo);

} // namespace zub
