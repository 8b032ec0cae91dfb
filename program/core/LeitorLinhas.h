// The one reader of the text files the program imports line by line: the delivered tables and
// disease-code list, the disease-code import, the units of measure, the expense and fee codes
// and the Brasíndice text exports.
//
// A line ends at CR LF, at LF or at a lone CR; the last one may have none. The whole file is in
// one encoding, found out by a first reading before the first line is handed out: UTF-8 when
// every byte outside ASCII belongs to a valid UTF-8 sequence, Windows-1252 when none does; a
// file that holds both is refused naming the first line that disagrees with the lines before
// it, and so is a line that no longer agrees when the lines are read (the file changed in
// between). Only the file's first bytes may be a UTF-8 byte-order mark, which is skipped; one
// anywhere else is a character of its line. A line may not pass LinhaMaxima bytes, its end not
// counted; memory is bounded by that and the read block.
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
