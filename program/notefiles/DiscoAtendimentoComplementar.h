// The complementary-care billing file (".035", also read from a file named ".TXT"): its writer
// (Seleciona) from the marked notes, each line ending with the name of its PDF attachment, and
// its critique (Critica), the two works the progress window runs for the complementary-care
// generation window.
#pragma once

#include "program/notefiles/DiscoNota.h"

namespace zub {

// The complementary-care critique's rules (EspecieNotas): its header's refusals, its cuts and its
// ordered rule tables.
struct RegrasAtendimento : RegrasNotaArquivo {
    static constexpr int tr = 35;
    static std::span<const RegraCabecalho<CabecalhoNota>> cabecalho();
    static void cortaDesignativo(QByteArrayView l, DesignativoLido& d, const char*& rotulo);
    static void designativo(const EstadoNota& e, AchadosCritica& a);
    static void cortaLinha(QByteArrayView l, LinhaLida& r, const char*& rotulo);
    static bool cortaLinhaComum(QByteArrayView l, LinhaLida& r);
    static void linha(const EstadoNota& e, AchadosCritica& a);
    static void depoisDaLinha(EstadoNota& e);
    static void fimNota(const EstadoNota& e, AchadosCritica& a);
    static QString contagens(qint64 notas, qint64 lancamentos);
};

class DiscoAtendimentoComplementar : public DiscoNotaComRegras<RegrasAtendimento> {
public:
    static constexpr int TR = 35;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoAtendimentoComplementar"); }

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;
};

} // namespace zub
