// The units of measure import: a fixed-width text file (code 1-3, description 4-23,
// abbreviation 24-32, counted in characters) replaces the rows of UnidadeMedida. The file is
// read as the delivered files are (LeitorLinhas): UTF-8, with or without its mark, or else
// Windows-1252, decided for the whole file; a line holding junk (RegraLixo), or DOS text taken for
// Windows-1252 (TextoDos.h, each field weighed alone), refuses it. The replacement is
// one transaction: a file that fails anywhere leaves the table as it was, and its message names the file, the
// line and what is wrong.
#pragma once

#include <QString>

namespace zub {

class ImportacaoUnidades {
public:
    // Imports the file; false when it was not imported (its message shown).
    bool importa(const QString& caminho);
    // The start: the empty-box check, the import and the final message (returned); after
    // "Cancelar" on the question, the one box that told it (returned).
    QString executa(const QString& caminho);
    qint64 importados() const { return m_importados; }

    // The title of the window the import runs from, which its question about the encoding shows.
    static QString titulo();

private:
    qint64 m_importados = 0;
    // The user chose "Cancelar" on the question about the file's encoding.
    bool m_cancelada = false;
};

} // namespace zub
