/*
 * Builds the two fixed bill kinds and maps a kind number, a header table name or a list to the
 * table and sheet size each uses. TipoDeConta keeps both kinds as function statics built on first
 * use. The references it and TipoDaPasta hand out therefore stay valid for the program's life.
 */
#include "program/bills/TiposConta.h"

namespace zub {

namespace {
TipoConta Faz(int iTipo) {
    // Faz treats only 0 as the hospital kind; any other value builds the ambulatory one, with
    // iTipo 1.
    const bool hosp = iTipo == 0;
    TipoConta t;
    t.iTipo = hosp ? 0 : 1;
    t.tr = hosp ? 75 : 85;
    t.trDespesas = hosp ? 76 : 86;
    t.trServicos = hosp ? 77 : 87;
    t.tabelaConta = hosp ? QStringLiteral("ContaHospitalar") : QStringLiteral("ContaAmbulatorial");
    // The suffix names the line tables, e.g. "HonorariosHosp" or "DespesasAmbu".
    const QString sufixo = hosp ? QStringLiteral("Hosp") : QStringLiteral("Ambu");
    t.tabelaHonorarios = QStringLiteral("Honorarios") + sufixo;
    t.tabelaDespesas = QStringLiteral("Despesas") + sufixo;
    t.tabelaServicos = QStringLiteral("Servicos") + sufixo;
    t.titulo = hosp ? QStringLiteral("Conta Hospitalar") : QStringLiteral("Conta Ambulatorial");
    t.legendaInclusao = QStringLiteral("Inclusão de ") + t.titulo;
    t.legendaEdicao = QStringLiteral("Edição de ") + t.titulo;
    t.abaDespesas =
        hosp ? QStringLiteral("&Despesas Hospitalares") : QStringLiteral("&Despesas Ambulatoriais");
    t.tituloDespesa = hosp ? QStringLiteral("Despesa Hospitalar") : QStringLiteral("Despesa Ambulatorial");
    return t;
}
} // namespace

const TipoConta& TipoDeConta(int iTipo) {
    static const TipoConta hospitalar = Faz(0);
    static const TipoConta ambulatorial = Faz(1);
    return iTipo == 0 ? hospitalar : ambulatorial;
}

const TipoConta* TipoDaPasta(const QString& pasta) {
    // The name must equal a header table exactly; no match answers null.
    for (int i : {0, 1})
        if (TipoDeConta(i).tabelaConta == pasta)
            return &TipoDeConta(i);
    return nullptr;
}

const QString& TabelaDaLista(const TipoConta& t, ListaConta l) {
    switch (l) {
    case ListaConta::Honorarios:
        return t.tabelaHonorarios;
    case ListaConta::Despesas:
        return t.tabelaDespesas;
    case ListaConta::Servicos:
        break;
    }
    return t.tabelaServicos;
}

int LinhasPorFolha(ListaConta l) {
    switch (l) {
    case ListaConta::Despesas:
        return 25;
    case ListaConta::Servicos:
        return 23;
    case ListaConta::Honorarios:
        break;
    }
    // Fees answer 0, meaning one sequence with no sheets, which Posicao turns into plain
    // "01"-style positions.
    return 0;
}

} // namespace zub
