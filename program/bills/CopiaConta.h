// The copy of a stored bill into the period of a new start date: the source read by its
// folder item's tag, the question the copy window asks, the checks of the two dates, and the
// copy itself (the next number of the period, the header and every line, line dates moved by
// the shift of the start date) in one transaction.
#pragma once

#include "program/bills/Conta.h"
#include "program/core/Recusa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zub {

// The bill to copy as read: its key texts as the tag gives them, its start date and the
// header values the new folder item shows.
struct OrigemCopia {
    int tr = 75;
    QString ano, mes, numero; // as in the tag
    ChaveConta chave;
    QDate inicio;
    QString matricula, nome, guia, cid;
};

// The record type 75 is the hospital bill; any other the ambulatory one.
const TipoConta& TipoDaCopia(int tr);

// Reads the stored bill of the tag; nothing when it is not there.
std::optional<OrigemCopia> LeOrigemCopia(int tr, const QString& chave);

inline const QString MensagemOrigemNaoLocalizada = QStringLiteral("Erro ao copiar nota, nota não localizada");
// The text of the copy window's question about `o`.
QString PerguntaCopia(const OrigemCopia& o);

// The two dates, checked for emptiness first, then for a valid date, then as the bill form checks
// a bill's period (CriticaPeriodoConta) on `hoje`.
Recusas CriticaDatasCopia(const CampoData& inicio, const CampoData& fim, const QDate& hoje);

struct ContaCopiada {
    ChaveConta chave;
    QDate inicio, fim;
};

// The highest bill number: five digits.
inline constexpr int NumeroMaximoConta = 99999;

// Copies `o` with the new dates in one transaction; a refusal (the period has no number left)
// writes nothing; an error rolls everything back and goes on to the caller.
Recusas CopiaConta(const OrigemCopia& o, const QDate& inicio, const QDate& fim, ContaCopiada& copia);

// "Foi criada a nota 1 de 11/2026."
QString MensagemContaCopiada(const ContaCopiada& c);
// The texts of the new folder item's seven columns.
QStringList ColunasContaCopiada(const OrigemCopia& o, const ContaCopiada& c);

} // namespace zub
