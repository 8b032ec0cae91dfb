// Reading of dBase-format tables (FoxPro 2.5, dBase III/IV): one file per table, found in its
// folder by name without regard to letter case, read row by row in file order. Deleted rows
// are skipped; text is decoded by the table's code page byte, Windows-1252 when it is unset.
//
// Error style: raises zub::Erro: 3011 when the table is not in the folder, 3265 when a
// column is not in the table, 3049 when the file cannot be read as a table: also when its size
// disagrees with its header (rows cut off, or whole rows beyond those the header counts), so
// that a table is either read whole or not at all.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace zub {

// The file of that name in the folder, its letter case disregarded; empty when missing.
QString ArquivoNaPasta(const QString& pasta, const QString& nomeArquivo);

class TabelaDbf {
public:
    // Opens the table `nome` (without extension) of the folder, read-only.
    TabelaDbf(const QString& pasta, const QString& nome);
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
    struct Dados;
    std::unique_ptr<Dados> m_d;
    std::vector<int> m_linhas; // record numbers of the live rows
};

} // namespace zub
