// The one reader of the text files the program imports line by line: the delivered tables and
// disease-code list, the disease-code import, the units of measure, the expense and fee codes
// and the Brasíndice text exports.
//
// A line ends at CR LF, at LF or at a lone CR; the last one may have none. In a file whose
// lines end with CR LF (at least as many as a lone CR would end, and none with LF alone) a lone
// CR ends no line: it stays a character of its line, junk (see RegraLixo); there CR CR LF, what
// a program writing CR LF in text mode on Windows makes, is one line end. A line may not pass
// LinhaMaxima bytes, its end not counted; memory is bounded by that and the read block, and a
// digest of 8 bytes for each 64 KiB of the file.
//
// The whole file is in one encoding, found out by a first reading of all of it before the first
// line is handed out; the bytes decide it, or the user (see the constructor), never a guess. The
// rule is RegraCodificacao.h's.
// A line read the second time that, added to the first reading, would give another answer (or,
// after the mark, is no UTF-8) is refused: the file changed in between. (A line whose bytes, and
// all before them, are found those of the first reading, by the digests of the file's pieces,
// is one that reading weighed, and is not weighed again.) A file asked about is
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

#include "plataforma/Erro.h"
#include "program/core/DicionarioPtBr.h"
#include "program/core/RegraCodificacao.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

enum class Codificacao { Utf8, Cp1252 };
// Where only one reading of an undecided file can be imported (the other would make a file of
// both encodings, or holds what the import cannot store): that one, which the question offers
// alone, and why the other cannot, naming its line. Told in `LeiturasDuvidosas::unica`.
struct LeituraUnica {
    Codificacao codificacao = Codificacao::Utf8;
    QString porQueNaoAOutra;
};
// What an import can store of a line's text, read one way: empty where it can, else why not, as
// its refusal says it ("a linha \"...\" traz o caractere \"ﬁ\", que os arquivos do sistema não
// levam."). Asked of every line both ways before the question about an undecided file.
using GuardaLinha = std::function<QString(const QString& linha)>;

// Why a file's Windows-1252 reading cannot be imported though its bytes read so (text of another
// code page taken for Windows-1252: the imports' rule of DOS text), its lines weighed together:
// given each line holding a byte that is no UTF-8 in the reading that decides the encoding, in
// the file's order (see the constructor).
class PesoCp1252 {
public:
    virtual ~PesoCp1252() = default;
    // The next such line: true where the answer may name it.
    virtual bool pesa(QByteArrayView linha) = 0;
    // Over the lines weighed so far: the line to name (counted from 0 among them) and why, saying
    // what to do; none where the Windows-1252 reading can be imported.
    virtual std::optional<std::pair<qint64, QString>> porQue() = 0;
};
// A new weighing for each reading that decides a file's encoding.
using PorQueNaoCp1252 = std::function<std::unique_ptr<PesoCp1252>()>;

// Told as a file is read before its first line is handed out (the reading that decides its
// encoding, and those before and after the question about it), every LeitorLinhas::BlocoAviso
// bytes or so: the bytes read in that reading, of the file's size. A caller with a window serves
// its events there, so that a long file does not leave it unanswering. True stops the reading:
// Erro LeitorLinhas::Interrompido is raised, and nothing is asked.
using AvisoLeitura = std::function<bool(qint64 lidos, qint64 tamanho)>;

// A file whose bytes cannot decide between the two encodings (only pairs both read as table
// text): the lines that read otherwise in each, both ways, for the question to the user.
struct LeiturasDuvidosas {
    static constexpr int LinhasMostradas = leitor_linhas::LinhasGuardadas;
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
    // Set where only one reading can be imported.
    std::optional<LeituraUnica> unica;
};
// Asked which encoding an undecided file is in: the one the user chose, or none to refuse it.
using EscolheCodificacao = std::function<std::optional<Codificacao>(const LeiturasDuvidosas&)>;

class LeitorLinhas {
public:
    static constexpr qint64 LinhaMaxima = 64 * 1024;
    // The error number of every refusal.
    static constexpr int Recusado = erros::ArquivoRecusado;
    // The error number of a file whose encoding the user was asked and did not choose.
    static constexpr int Cancelado = erros::LeituraCancelada;
    // The error number of a reading the caller stopped (AvisoLeitura).
    static constexpr int Interrompido = erros::LeituraInterrompida;
    // About how many bytes are read between two calls of an AvisoLeitura.
    static constexpr qint64 BlocoAviso = 256 * 1024;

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
    // `guarda`, when given, tells what the caller can store of a line: before the question, each
    // line of an undecided file is read both ways, and a reading the caller cannot store, or that
    // would make a file of both, is not offered (LeiturasDuvidosas::unica); where neither can be,
    // the file is refused without a question, saying why for each. The lines are weighed so in
    // the reading that decides the encoding, from the first line that leaves the file undecided
    // on (the lines before it read again only when the file is still undecided at its end), each
    // line made text once each way it can still be read, a line of ASCII once for both.
    // `aviso`, when given, is told of the readings before the first line is handed out.
    // `naoCp1252`, when given, weighs together the lines holding a byte that is no UTF-8 (a line
    // only Windows-1252 reads), all of them in the reading that decides the encoding (up to the
    // line that makes the file one of both): where it answers, the file is refused before its
    // first line is handed out, naming the line it names and the answer, wherever it would be read in
    // Windows-1252 (decided so, or only that reading left; in a file of both encodings too, that answer
    // first); in a file that would be asked about, that reading is not offered
    // (LeiturasDuvidosas::unica), or the file is refused saying why for each. A line that also
    // holds what only UTF-8 makes is halves of two sources, not asked: its file is refused as
    // one of both encodings.
    explicit LeitorLinhas(const QString& caminho, const EscolheCodificacao& escolhe = {},
                          const GuardaLinha& guarda = {}, const AvisoLeitura& aviso = {},
                          const PorQueNaoCp1252& naoCp1252 = {});
    ~LeitorLinhas();
    LeitorLinhas(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(const LeitorLinhas&) = delete;
    // Reads the file again from its first line, as a new reader of its path with the same
    // arguments would, but without weighing its lines again where its bytes are still those its
    // encoding was decided on (or the question answered about): they are read once whole and
    // compared, and the decision, the user's answer included, then holds. Where they differ, the
    // file is read and decided anew (the question asked through the same `escolhe`). For a caller
    // that reads a file twice: a first time to check it, a second to store it.
    void releia();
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
    // Opens the file and looks at it before anything is read.
    void abre();
    // The readings before the first line is handed out: the encoding decided, or asked.
    void decide();
    // The lines handed out from the first one, read again.
    void entrega();
    // The whole file read again from its start, its digest as the readings make it.
    std::pair<std::uint64_t, qint64> resumoDoArquivo();
    // Tells the caller's AvisoLeitura of the bytes read, where one is due.
    void avisa();
    // Bytes read while the file's digest is made, into the digests of its pieces.
    void somaPedacos(const char* p, qsizetype n);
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
// The junk of a line's text, as its refusal names it ("a linha traz o caractere de controle
// 0x85, que não é texto."), empty where it holds none: for a caller's GuardaLinha. A CR is
// none here.
QString LixoNoTexto(QStringView linha, bool tabulacaoELixo);

} // namespace leitor_linhas

// UTF-8 bytes as text. A mark at their start stays a character: the decoder alone would drop
// it, while only a file's first bytes may be one.
QString TextoDeUtf8(QByteArrayView utf8);

} // namespace zub
