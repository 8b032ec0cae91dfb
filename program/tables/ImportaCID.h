// The disease-code import: a text file with the list the insurer or the health ministry
// publishes (one code a line, or "code;description..." with an optional heading; UTF-8 or
// Windows-1252) replaces the codes of CodCID of the current provider's database. A first
// reading checks every line; a file with any line that is not a code (or that the line reader
// refuses) is refused whole, naming its lines. The second reading writes the codes, in one
// transaction: a refused, failed or cancelled import, or a file that no longer gives the codes
// of the first reading, leaves the table as it was.
#pragma once

#include <QString>
#include <functional>

namespace zub {

class ImportacaoCID {
public:
    enum class Resultado { Sucesso, Cancelado, Falha };
    // The first reading (bytes read of the file's size), the writing (codes written of the
    // total), and the readings before the question about the file's encoding (bytes read of the
    // file's size, told only of a file of some size).
    enum class Etapa { Conferencia, Gravacao, Leitura };
    // Called as the file is checked and as the codes are written: answers true to cancel. The
    // window serves its event loop inside.
    using Progresso = std::function<bool(Etapa etapa, qint64 feitos, qint64 total)>;

    // Imports the file; every outcome but success shows its message first (through Dialogos).
    Resultado executa(const QString& caminho, const Progresso& progresso = {});
    // The result line for the window: the count imported, or why nothing was.
    const QString& textoFinal() const { return m_texto; }
    qint64 importados() const { return m_importados; }

private:
    QString m_texto;
    qint64 m_importados = 0;
};

// The number of disease codes of the current provider's database.
qint64 QuantidadeCID();

} // namespace zub
