// The Brasíndice import from the publisher's text exports: three files (drugs, parenteral
// solutions, hospital materials) of quoted, comma-separated fields, one code a line (read by
// LeitorLinhas: Windows-1252 or UTF-8, the fields stored as they are in the file; a line holding
// junk, RegraLixo, refuses the rest of its file; DOS text taken for Windows-1252, TextoDos.h, each
// stored field weighed alone, refuses the file before any line), loaded
// into AbaMedi, AbaApre and AbaPrecSol. Existing keys are kept: a row whose key is stored is
// skipped, so an existing medicine or presentation keeps its stored name. The three files load in
// one transaction, all or nothing: a file not imported to its end (a line or a file refused, an
// insert given up on) leaves the three tables as they were, though the other files are still read
// for their own messages.
#pragma once

#include "program/core/bd/PragmaTemporario.h"

#include <QString>
#include <string>
#include <unordered_set>

namespace zub {

class LeitorLinhas;

// While it lives, the provider database keeps up to 64 MB of pages in memory, so that a large
// load in one transaction does not spill pages to the journal before its commit.
class CacheGrande {
public:
    CacheGrande();
    CacheGrande(const CacheGrande&) = delete;
    CacheGrande& operator=(const CacheGrande&) = delete;

private:
    PragmaTemporario m_pragma;
};

// The fields of one line, cut at the separator `","`.
struct LinhaBrasindice {
    QString laboratorio;           // field 1, without the line's first character
    QString medicamento;           // field 3
    QString nomeMedicamento;       // field 4, at most 40 characters
    QString apresentacao;          // field 5
    QString descricaoApresentacao; // field 6, at most 60 characters
};

// Cuts a line; false when it holds fewer than six separators. Fields are taken as they stand;
// the names are cut to 40 and 60 characters.
bool CortaLinhaBrasindice(const QString& linha, LinhaBrasindice& l);

// "- nenhum novo código de Brasíndice", "- 1 novo código ...", "-25 novos códigos ...".
QString TextoNovosCodigos(qint64 novos);

// The run of the three files. Messages go through zub::Dialogos.
class ImportacaoBrasindiceTexto {
public:
    // Imports one file into the open transaction. Returns false when the file was not imported
    // to its end (its message already shown); the caller then rolls the transaction back.
    bool importaArquivo(const QString& caminho);

    // The start: the six checks on the paths, the three files in one transaction (confirmed only
    // when all three were imported to their ends), the final message and the rewrite of
    // "ultimapastaBrasindice.txt" when it exists. Returns the final message shown (empty when a
    // check refused the run); after "Cancelar" on a question, the one box that told it.
    QString executa(const QString& medicamentos, const QString& solucoes, const QString& materiais);

    qint64 novosCodigos() const { return m_novos; }
    // The result text of the dBase tab after a failure given up on, empty otherwise.
    const QString& textoFalha() const { return m_textoFalha; }

    // The title of the window the import runs from, which its question about the encoding shows.
    static QString titulo();

private:
    bool importaLinhas(LeitorLinhas& leitor);

    qint64 m_novos = 0;
    // The user chose "Cancelar" on the question about a file's encoding: the run stops, undone,
    // no other file read, and the box that told it is the run's last.
    bool m_cancelada = false;
    QString m_textoCancelada;
    QString m_textoFalha;
    std::unordered_set<std::string> m_medicamentosVistos;
    std::unordered_set<std::string> m_apresentacoesVistas;
};

} // namespace zub
