// The reorganisation (compaction) of the current provider's database: a compacted copy in
// the work file, checked, put in place of the database, and both databases opened again.
// Refused while another program has the database open.
#pragma once

#include <QString>

namespace zub {

// The progress window of the compaction, as the routine addresses it: its name, its
// progress bar (0 to 100), its state text and its OK button.
class JanelaReorganizacao {
public:
    virtual ~JanelaReorganizacao() = default;
    virtual QString nome() const = 0;
    virtual void progresso(int valor) = 0;
    virtual void situacao(const QString& texto) = 0;
    virtual void habilitaOK() = 0;
};

// The answer when there is no provider database to compact.
inline const QString SemPrestadorParaReorganizar = QStringLiteral(
    "Não é possível reorganizar o banco de dados. Entre com os dados de prestador em Ferramentas.");

// True when the compaction and the reopening succeeded; false when the compaction failed
// (the user has been told; the database file is as it was and has been opened again). When
// the databases cannot be opened again the program ends. Without a provider database (none
// registered yet) the user is told so and nothing is touched. `frm` may be null: then only
// the messages are shown.
bool ReorganizaBD(JanelaReorganizacao* frm = nullptr);

} // namespace zub
