// The expense and fee code tables import: from a folder holding either the dBase tables
// "FDesp.dbf" and "Fhonor.dbf" (inserts only; a stored code keeps its description) or the text
// files "DESPESAA.TXT" and "Fhonor.txt" (codes 1-8, descriptions 9-108; a description that
// differs beyond the blanks at its ends is updated, so a code repeated in a file ends with its
// last line's; the table's unique code decides insert or update). One transaction: a cancelled or failed
// import leaves both tables and the remembered folder ("Tabelas") as they were. A text file the line reader
// refuses, or a line holding junk (RegraLixo of the reader, a tab included: the columns are fixed), is told
// naming the file and the line, and the import is cancelled (so is DOS text taken for Windows-1252,
// TextoDos.h, the code and the description weighed each alone); a DOS end-of-file mark as the last line ends
// the file. The dBase pair is one source whose text is read as TabelaDbf.h says, asked about under the
// window's title; text of both encodings is refused naming the table, the record and the column.
#pragma once

#include "program/tables/ImportaBrasindiceDbf.h"

#include <QString>

namespace zub {

class ImportacaoTabelas {
public:
    enum class Fonte { Nenhuma, Dbf, Texto };

    // Which pair of files the folder holds (dBase first); file names in any letter case.
    static Fonte FonteNaPasta(const QString& pasta);

    // Checks the folder text (completed with a final separator) and the files in it; false after
    // the message.
    static bool ValidaPasta(QString& pasta);

    // Imports the folder's pair. The progress callback as for the Brasíndice dBase import.
    ImportacaoBrasindiceDbf::Resultado executa(const QString& pasta,
                                               const ImportacaoBrasindiceDbf::Progresso& progresso);
    const QString& textoFinal() const { return m_texto; }

private:
    QString m_texto;
};

} // namespace zub
