// The units of measure import: a fixed-width text file (code 1-3, description 4-23,
// abbreviation 24-32) replaces the rows of UnidadeMedida. The replacement is one transaction:
// a file that fails anywhere leaves the table as it was.
#pragma once

#include <QString>

namespace zub {

class ImportacaoUnidades {
public:
    // Imports the file; false when it was not imported (its message shown).
    bool importa(const QString& caminho);
    // The start: the empty-box check, the import and the final message (returned).
    QString executa(const QString& caminho);
    qint64 importados() const { return m_importados; }

private:
    qint64 m_importados = 0;
};

} // namespace zub
