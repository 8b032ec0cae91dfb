// The emergency-care billing file (".055"): its writer (Seleciona) from the marked notes, with
// the count of distinct beneficiaries and the material-and-medicine value of every line, and
// its critique (Critica), the two works the progress window runs for the emergency-care
// generation window.
#pragma once

#include "program/notefiles/DiscoNota.h"

namespace zub {

// The emergency-care critique's rules (EspecieNotas): its header's refusals, its cuts and its
// ordered rule tables.
struct RegrasPronto : RegrasNotaArquivo {
    static constexpr int tr = 55;
    static std::span<const RegraCabecalho<CabecalhoNota>> cabecalho();
    static void cortaDesignativo(QByteArrayView l, DesignativoLido& d, const char*& rotulo);
    static void designativo(const EstadoNota& e, AchadosCritica& a);
    static void cortaLinha(QByteArrayView l, LinhaLida& r, const char*& rotulo);
    static void linha(const EstadoNota& e, AchadosCritica& a);
    static void depoisDaLinha(EstadoNota& e);
    static void fimNota(const EstadoNota& e, AchadosCritica& a);
    static QString contagens(qint64 notas, qint64 lancamentos);
};

class DiscoProntoAtendimento : public DiscoNotaComRegras<RegrasPronto> {
public:
    static constexpr int TR = 55;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoProntoAtendimento"); }

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;
};

} // namespace zub
