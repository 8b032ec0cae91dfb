// The Brasíndice import from the dBase tables of the price list's DOS edition: six tables of
// one folder into AbaApre, AbaMedi and AbaPrecSol, all in one transaction, so that a cancelled
// or failed import leaves the tables and the remembered folder as they were. The folder of the
// last complete import is remembered in LocalPastas ("BrasIndice"). The six tables are one source,
// opened together and their text weighed before any row is stored (TabelaDbf.h): text of both
// encodings is refused saying where, and "Cancelar" on the question about it cancels the import.
#pragma once

#include <QString>
#include <functional>

namespace zub {

// The folder of a LocalPastas row ("BrasIndice", "Tabelas"); `padrao` when there is none.
QString PastaLembrada(const QString& descricao, const QString& padrao);
// Stores the folder of a LocalPastas row, in the caller's transaction.
void LembraPasta(const QString& descricao, const QString& pasta);

// Checks a folder typed by the user: blank gives `mensagemVazia` (warning, title `titulo`),
// a folder that does not exist gives "Pasta informada não existe." (warning). The text is
// completed with a final separator and trimmed. False after a message.
bool ValidaPastaImportacao(QString& pasta, const QString& mensagemVazia, const QString& titulo);

// The default folder of the DOS edition: "Revista/" in the home folder.
QString PastaRevistaPadrao();

class ImportacaoBrasindiceDbf {
public:
    // Cancelado: the user chose "Cancelar" (on the progress page, or on a question of the
    // import); Falha: anything else that left the tables as they were.
    enum class Resultado { Sucesso, Cancelado, Falha };

    // Called after each row and each table: the progress (0 to 100) and the step text; answers
    // true when the user asked to cancel. The window serves its event loop inside.
    using Progresso = std::function<bool(double valor, const QString& passo)>;

    // Imports the six tables of the folder (already checked). The result text is the text the
    // result page shows: on success always the success text, whatever an earlier run left there.
    Resultado executa(const QString& pasta, const Progresso& progresso);
    const QString& textoFinal() const { return m_texto; }

private:
    QString m_texto;
};

} // namespace zub
