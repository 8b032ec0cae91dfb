// The installation's options: the configuration database path and the folders of the billing
// files, of the PDF documents, of the audit and of the electronic-appeal PDFs. The form edits
// a CamposOpcoes; TrocaBancoConfiguracao opens a new configuration database (keeping the
// previous one when the new one cannot be opened); ConfereOpcoes checks the folders and
// GravaOpcoes sets the globals and writes "gerenciador.txt".
#pragma once

#include "program/core/Recusa.h"

#include <QString>

namespace zub {

struct CamposOpcoes {
    QString caminhoBD;
    QString pastaSMH;
    QString pastaPDF;
    QString pastaAuditoria;
    QString pastaRecurso;
    QString pastaNubrixel;
    // Row of the appeal folder shown (the provider uses the electronic appeal); a hidden row
    // is neither checked nor changed.
    bool recursoVisivel = false;
};

// The fields as the form opens: the globals in force.
CamposOpcoes LeOpcoes();
// "1" when the current provider uses the electronic appeal; "0" without a provider database.
QString RecursoEletronicoAtual();

// The database tests of OK: empty path, missing file.
Recusas ConfereBanco(const QString& caminho);

enum class TrocaBanco {
    Igual,    // the path is the reference: nothing reopened
    Aberto,   // the new database is open and saved in "gerenciador.txt"
    Mantido,  // it could not be opened; the previous one is open again
    SemBanco, // neither could be opened
};
// Opens the configuration database at `caminho` when it differs from `referencia` (exact
// comparison), and makes it the reference when it opened. caminhoBD names the open database
// afterwards (the previous one unless Aberto).
TrocaBanco TrocaBancoConfiguracao(const QString& caminho, QString& referencia);

// The folder tests of OK, in the order the form runs them.
Recusas ConfereOpcoes(const CamposOpcoes& c);
// The globals take the folders as typed, each ending in "/"; then "gerenciador.txt" is
// written and the document-exchange client's folders prepared again. When the file cannot be
// written the globals keep their values and the write's zub::Erro goes out.
void GravaOpcoes(const CamposOpcoes& c);

} // namespace zub
