// The change stamp (CtrDatAlt) of note and bill headers: the guard against lost updates
// between workstations. A form keeps the stamp it read when it loaded the record; its save
// checks and renews it with one conditional UPDATE inside the save's own transaction, so a
// save that fails rolls the new stamp back with everything else (its user can save again),
// and two saves of the same record can never both pass.
#pragma once

#include "program/core/bd/BancoDados.h"

#include <QDateTime>
#include <optional>

namespace zub {

// The stamp as stored (ISO text), or none when the column was Null.
using Carimbo = std::optional<QString>;

// The header whose stamp is checked, by its key among the stored rows (Tmp = 0).
class RegistroCarimbo {
public:
    // A note of record type 25, 35 or 55.
    static RegistroCarimbo Nota(int tr, qint64 lote);
    // A bill of record type 75 (hospital) or 85 (ambulatory), by its key as the form loaded it.
    static RegistroCarimbo Conta(int tr, int ano, int mes, int numero);

    const QString& tabela() const { return m_tabela; }
    const QString& condicao() const { return m_condicao; }
    const Parametros& chave() const { return m_chave; }

private:
    QString m_tabela;
    QString m_condicao;
    Parametros m_chave;
};

inline const QString MensagemRegistroAlterado =
    QStringLiteral("Este registro foi alterado por outro usuário. Você não poderá salvar as alterações!");
inline const QString TituloRegistroAlterado = QStringLiteral("Módulo de Segurança");

// A moment written as a stamp (milliseconds), as the checks below write it; a new record is
// inserted with TextoCarimbo(relogio().agora()).
QString TextoCarimbo(const QDateTime& momento);

// The stamp of the current row of a recordset (column CtrDatAlt).
Carimbo LeCarimbo(const Linha& l);

// Inside the save's transaction on wsPadrao: when the record still holds the stamp `lido`
// (also when both are none), writes the new stamp (`novo`, or now; always different from
// `lido`) and answers true, with the stamp written in `gravado`; the form takes it as its
// own once the transaction is committed. Otherwise tells the user (title "Módulo de
// Segurança") and answers false. A record that no longer exists raises 3021.
bool ControlaDataAlteracao(Transacao& t, const RegistroCarimbo& r, const Carimbo& lido,
                           Carimbo* gravado = nullptr, const QDateTime& novo = {});

// The same check without telling the user: false when another user changed the record.
bool RenovaCarimbo(Transacao& t, const RegistroCarimbo& r, const Carimbo& lido, Carimbo* gravado = nullptr,
                   const QDateTime& novo = {});

} // namespace zub
