/*
 * Writes a passed run of notes into the Ocorrencia table of the provider database, and closes the
 * provider's open queries. LimpaNotasOK parses the note numbers with the regional number reader,
 * inserts inside Tenta, and clears the run only when the insert succeeded.
 */
#include "program/core/bd/Ocorrencias.h"

#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"

#include <cmath>

namespace zub {
namespace {
// A note number typed as text, as a whole number ("007" is 7).
qint64 Numero(const QString& texto) {
    const auto v = regional().leNumero(texto.trimmed());
    if (!v || !std::isfinite(*v))
        throw Erro(erros::TipoIncompativel,
                   TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") + texto);
    // A fraction rounds to the nearest whole number, halves away from zero.
    return std::llround(*v);
}
} // namespace

void LimpaNotasOK(QString& sNotaInicial, QString& sNotaFinal, const QString& sPrestador,
                  const QString& sArquivo, short iTR) {
    if (sNotaInicial.isEmpty())
        return;
    const bool ok = Tenta(QStringLiteral("LimpaNotasOK"), [&] {
        const qint64 inicial = Numero(sNotaInicial);
        // A single note is stored with 0 as its final number.
        const qint64 final_ = sNotaFinal.isEmpty() ? 0 : Numero(sNotaFinal);
        bdPrestador.executa(
            QStringLiteral("INSERT INTO Ocorrencia (Arquivo, TR, Data, Prestador, NotaInicial, NotaFinal, "
                           "Ocorrencia) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {sArquivo, int(iTR), relogio().hoje(), sPrestador, inicial, final_,
             sNotaFinal.isEmpty() ? QStringLiteral("Fechada.") : QStringLiteral("Fechadas.")});
    });
    // On failure the hourglass goes off and both texts are kept.
    if (!ok) {
        Ampulheta(false);
        return;
    }
    sNotaInicial.clear();
    sNotaFinal.clear();
}

void FechaRecordSet() {
    bdPrestador.fechaConsultas();
}

} // namespace zub
