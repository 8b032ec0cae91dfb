// Reading of dBase-format tables (FoxPro 2.5, dBase III/IV): one file per table, found in its
// folder by name without regard to letter case, read row by row in file order. Deleted rows
// are skipped.
//
// THE TEXT'S ENCODING, by the table's language driver byte (offset 29 of the header), stated
// here whole:
//  - A byte naming a code page (the DOS pages 437, 737, 850, 852, 857, 860, 861, 863, 865, 866;
//    Windows-874, 1250, 1251, 1253 to 1257; the Macintosh pages; Shift-JIS, GBK, Korean and Big5,
//    as dBase and FoxPro document the bytes): the text is read in it, as written; its bytes are
//    not weighed. A table whose page the program does not read (Kamenický, Mazovia; one of more
//    than a byte a character that the system's converter lacks) is refused, and so is one whose
//    text holds, in that page, a byte the page does not define or a character no text may hold
//    (LeitorLinhas' RegraLixo: a control character, a byte-order mark; a tab is blank space),
//    naming the table, the record, the column and the bytes.
//  - 0x00, the bytes that name Windows-1252 (0x03, 0x57, 0x58, 0x59) and every byte naming no
//    code page: the text is UTF-8 or Windows-1252, weighed by the rule of the text tables
//    (RegraCodificacao.h) before any row is read. Office suites write UTF-8 tables with 0x00 and
//    with the bytes that name Windows-1252, so neither byte decides alone. The tables read
//    together (the pair of the expense and fee import, the six of the Brasíndice import;
//    TabelasDbf) are one source, weighed as one: the trimmed text of each character column of
//    each live row is one line of the rule.
//      - Of both encodings (what only UTF-8 makes beside what only Windows-1252 makes): refused
//        (Erro LeitorLinhas::Recusado), naming the table, the record, the column and the bytes of
//        the first sign of each encoding and what they read as in the other.
//      - Where a table's byte names Windows-1252 and the text holds what only UTF-8 makes, the
//        byte and the bytes disagree: asked (Motivo::CabecalhoDiz1252), the answer read for all.
//      - Else where the rule decides, read so (all ASCII reads alike in both); refused where the
//        Windows-1252 reading is DOS text (TextoDos.h: a DOS page's letters of Portuguese read as
//        signs, control characters or letters out of place in words, "SOLUÇÃO" of DOS 850 is
//        "SOLU€ÇO", "ESPÉCULO" holds the control character 0x90; with the spelling dictionary
//        installed, its words), naming table, record, column, the byte, the word in Windows-1252
//        and in DOS 850 (and 860), and saying to name the page in the header and import again;
//        and where that reading holds another character no text may hold, naming table, record,
//        column, bytes.
//      - Else (text both readings make and nothing decides) asked (Motivo::Indecisa), whatever
//        the byte: it is no sign of Windows-1252 where office suites write it for UTF-8.
//    Asked: the fields that read otherwise, both ways, through `escolhe`. Only a reading that can
//    be stored is offered: where nothing decided, one that would make the text one of both (the
//    other fields hold what only the other encoding makes) is not, nor one holding a character
//    no text may hold or DOS text; where only one can, it alone is offered (DuvidaDbf::unica), and where none
//    can, the tables are refused without a question, saying why for each. The tables are read as
//    the user chose; no answer raises Erro LeitorLinhas::Cancelado. The answer holds for the
//    bytes asked about: tables whose files changed while the question was open are refused
//    (Recusado). Without `escolhe` what would be asked is refused, saying why.
//
// Each table's file is read once, whole, when it is opened: the weighing and the rows handed out
// read its records from memory.
//
// Error style: raises zub::Erro: 3011 when the table is not in the folder, 3265 when a
// column is not in the table, 3049 when the file cannot be read as a table (a folder, a FIFO or a
// device in its place refused at once, never waited on): also when its size
// disagrees with its header (rows cut off, or whole rows beyond those the header counts), so
// that a table is either read whole or not at all.
#pragma once

#include "program/core/LeitorLinhas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zub {

// What the question about the encoding of dBase tables shows: the fields that read otherwise,
// both ways, and why it is asked.
struct DuvidaDbf {
    enum class Motivo {
        Indecisa,        // both readings are table text and nothing decides
        CabecalhoDiz1252 // the driver byte names Windows-1252, the text reads as UTF-8
    };
    struct Campo {
        QString tabela;      // the file's name
        qint64 registro = 0; // from 1, as the file numbers its records (deleted ones counted)
        QString coluna;
        QString cp1252, utf8;
    };
    static constexpr int CamposMostrados = leitor_linhas::LinhasGuardadas;
    Motivo motivo = Motivo::Indecisa;
    QStringList tabelas;     // the files' names of the tables weighed
    QStringList tabelas1252; // those whose driver byte names Windows-1252
    QList<Campo> campos;     // the first CamposMostrados
    qint64 total = 0;        // of such fields in the tables
    bool semDicionario = false;
    // Set where only one reading can be stored: that one, which the question offers alone, and
    // why the other cannot.
    std::optional<LeituraUnica> unica;
};
// Asked which encoding the tables are in: the one the user chose, or none to refuse them.
using EscolheCodificacaoDbf = std::function<std::optional<Codificacao>(const DuvidaDbf&)>;

// The file of that name in the folder, its letter case disregarded; empty when missing.
QString ArquivoNaPasta(const QString& pasta, const QString& nomeArquivo);

class TabelaDbf {
public:
    // Opens the table `nome` (without extension) of the folder, read-only: a source of its own,
    // its text weighed (see above) and asked about through `escolhe`.
    TabelaDbf(const QString& pasta, const QString& nome, const EscolheCodificacaoDbf& escolhe = {});
    ~TabelaDbf();
    TabelaDbf(const TabelaDbf&) = delete;
    TabelaDbf& operator=(const TabelaDbf&) = delete;

    // The file of a table in the folder ("<nome>.dbf" in any letter case); empty when missing.
    static QString Arquivo(const QString& pasta, const QString& nome);

    // The rows that are not deleted.
    int linhas() const { return static_cast<int>(m_linhas.size()); }
    // The column's position, by name without regard to case; 3265 when missing.
    int coluna(const QString& nome) const;
    // The text of a column of a row (by the position among the live rows); trailing blanks
    // removed; `nulo` tells a null value.
    QString texto(int linha, int coluna, bool* nulo = nullptr) const;
    // The code page byte of the header.
    int codigoPagina() const;

private:
    friend class TabelasDbf;
    struct Dados;
    struct Pesagem;
    struct Aberta {};
    TabelaDbf(const QString& pasta, const QString& nome, Aberta);
    // The encoding of the text of the tables of one source, weighed together (see above).
    static void Decide(const std::vector<TabelaDbf*>& tabelas, const EscolheCodificacaoDbf& escolhe);
    // The bytes of a column of a record (up to a NUL), blanks off both ends; valid while the
    // table is open.
    QByteArrayView bytes(int registro, int coluna) const;
    // Of a table in a code page of more than one byte a character: its bytes as text, none where
    // they are no text of it.
    std::optional<QString> convertido(QByteArrayView v) const;
    // Of a table in the code page its byte names: the first character of a field that no text
    // may hold (pos -1: none); `indefinido` where it is a byte the page does not define.
    leitor_linhas::Lixo lixoNaPagina(QByteArrayView v, bool& indefinido) const;

    std::unique_ptr<Dados> m_d;
    std::vector<int> m_linhas; // record numbers of the live rows
};

// The tables of one folder that one program wrote together, one source: all opened, in the
// order named, and their text weighed as one (see above) before any row is read.
class TabelasDbf {
public:
    TabelasDbf(const QString& pasta, const QStringList& nomes, const EscolheCodificacaoDbf& escolhe);
    TabelaDbf& operator[](qsizetype i) { return *m_tabelas.at(static_cast<size_t>(i)); }

private:
    std::vector<std::unique_ptr<TabelaDbf>> m_tabelas;
};

} // namespace zub
