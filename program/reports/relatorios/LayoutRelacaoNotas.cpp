// The note relations ("RelacaoConsulta.Rpt", "RelacaoProntoAtendimento.Rpt",
// "RelacaoAtendimentoComplementar.Rpt"): the staged lines of `TempRelacao`, note by note in
// the order of period and note number, each note headed by its number, period and totals,
// with the provider's data of the caller's formulas on every page and the totals of the
// relation at its end.
#include "program/core/relatorios/LayoutsComuns.h"
#include "program/reports/relatorios/LayoutsReports.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace zub::layout {
namespace {

using Tipo = TipoRelacaoNotas;

// Resolves the index of each TempRelacao column once, by name, so the row loop below reads cells
// by index instead of looking a name up for every cell.
struct Colunas {
    int tr, ano, mes, numero, lote, sequencia, nome, matricula, dia, quantidade, valorTotal, totalMatMed,
        quantLanc, quantMatr, codigoAtend, valorMatMed, cgcLancamento, tipoSolic, codigoSolic, transmitido;
    explicit Colunas(const Tabela& t)
        : tr(t.coluna(QStringLiteral("TR"))), ano(t.coluna(QStringLiteral("Ano"))),
          mes(t.coluna(QStringLiteral("Mes"))), numero(t.coluna(QStringLiteral("Numero"))),
          lote(t.coluna(QStringLiteral("Lote"))), sequencia(t.coluna(QStringLiteral("Sequencia"))),
          nome(t.coluna(QStringLiteral("Nome"))), matricula(t.coluna(QStringLiteral("Matricula"))),
          dia(t.coluna(QStringLiteral("Dia"))), quantidade(t.coluna(QStringLiteral("Quantidade"))),
          valorTotal(t.coluna(QStringLiteral("ValorTotal"))),
          totalMatMed(t.coluna(QStringLiteral("TotalMatMed"))),
          quantLanc(t.coluna(QStringLiteral("QuantLanc"))), quantMatr(t.coluna(QStringLiteral("QuantMatr"))),
          codigoAtend(t.coluna(QStringLiteral("CodigoAtend"))),
          valorMatMed(t.coluna(QStringLiteral("ValorMatMed"))),
          cgcLancamento(t.coluna(QStringLiteral("CGCLancamento"))),
          tipoSolic(t.coluna(QStringLiteral("TipoSolicitante"))),
          codigoSolic(t.coluna(QStringLiteral("CodigoSolicitante"))),
          transmitido(t.coluna(QStringLiteral("Transmitido"))) {}
};

// Gives "Sim" when valores::Booleano reads the value as true and "Não" otherwise; it fills the
// Transmitido cell.
QString SimNao(const QVariant& v) {
    return valores::Booleano(v) ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Prints a blank cell as nothing, not as a number: a value whose trimmed text is empty gives an
// empty string, and anything else gives its integer (a cell holding 7 prints "7").
QString NumeroSeHouver(const QVariant& v) {
    return valores::Texto(v).trimmed().isEmpty() ? QString() : QString::number(valores::Inteiro(v));
}

} // namespace

// Reads TempRelacao, orders its rows, builds the column set for `tipo`, then prints note after
// note (heading, lines, closing line) and ends with the relation's totals. Each note's money
// values are counted once, from its first row, while mat/med is also summed line by line.
Documento RelacaoNotas(const DescricaoRelatorio& d, const FonteDados& dados, TipoRelacaoNotas tipo) {
    const Tabela t = dados.tabela(QStringLiteral("TempRelacao"));
    const Colunas c(t);
    // Shorthand for reading one cell of `t` as an integer through valores::Inteiro.
    auto inteiro = [&](qsizetype i, int col) { return valores::Inteiro(t.valor(i, col)); };

    // Notes in the order a clerk files them: period, note number, then the lines in sequence.
    std::vector<std::array<qint64, 6>> chaves;
    // Each row gets a key of six integers: year, month, note number, TR, lote and sequence.
    // std::array compares them left to right, so the period decides first and the sequence last.
    chaves.reserve(static_cast<std::size_t>(t.tamanho()));
    for (qsizetype i = 0; i < t.tamanho(); ++i) {
        chaves.push_back({inteiro(i, c.ano), inteiro(i, c.mes), inteiro(i, c.numero), inteiro(i, c.tr),
                          inteiro(i, c.lote), inteiro(i, c.sequencia)});
    }
    // The sort permutes row indices, not rows. `t` stays as read and every later step reaches rows
    // through `ordem`.
    std::vector<qsizetype> ordem(static_cast<std::size_t>(t.tamanho()));
    std::iota(ordem.begin(), ordem.end(), 0);
    // A stable sort keeps table order among rows with equal keys. Example: rows numbered 12 and 5
    // in March 2026 come out as note 5 first, and inside note 5 sequence 1 comes before sequence
    // 2, whatever order they were inserted in.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        return chaves[static_cast<std::size_t>(a)] < chaves[static_cast<std::size_t>(b)];
    });

    // Only the consultation relation is portrait; the two kinds that add five columns use
    // landscape.
    const bool paisagem = tipo != Tipo::Consulta;
    Paginador p(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, d.somenteDados);
    QList<ColunaGrade> colunas{{QStringLiteral("Seq."), 26, Alinha::Direita, false},
                               {QStringLiteral("Matrícula"), 72, Alinha::Esquerda, false},
                               {QStringLiteral("Beneficiário"), 0, Alinha::Esquerda, true},
                               {QStringLiteral("Dia"), 24, Alinha::Centro, false}};
    // The five columns added here must match, in count and order, the five cells added for this
    // kind in the row loop.
    if (tipo == Tipo::ProntoAtendimento) {
        colunas += {{QStringLiteral("Cód. atend."), 56, Alinha::Esquerda, false},
                    {QStringLiteral("Qtde."), 34, Alinha::Direita, false},
                    {QStringLiteral("Valor mat/med"), 66, Alinha::Direita, false},
                    {QStringLiteral("CPF/CNPJ executante"), 88, Alinha::Esquerda, false},
                    {QStringLiteral("Transmitido"), 52, Alinha::Centro, false}};
    } else if (tipo == Tipo::AtendimentoComplementar) {
        // These five columns likewise match the five cells added for complementary care in the row
        // loop.
        colunas += {{QStringLiteral("Tipo solic."), 50, Alinha::Centro, false},
                    {QStringLiteral("Cód. solic."), 56, Alinha::Esquerda, false},
                    {QStringLiteral("Cód. atend."), 56, Alinha::Esquerda, false},
                    {QStringLiteral("Qtde."), 34, Alinha::Direita, false},
                    {QStringLiteral("Transmitido"), 52, Alinha::Centro, false}};
    }
    // After this line `colunas` holds the resolved list, which both the note heading and every
    // grid line use.
    colunas = p.resolve(colunas);

    // The provider of the caller: the CPF or CNPJ comes as "CPFPrestador", or as "CgcCpf"
    // from the report of an emergency-care file.
    const QString cgc = d.temFormula(QStringLiteral("CPFPrestador"))
                            ? d.formula(QStringLiteral("CPFPrestador"))
                            : d.formula(QStringLiteral("CgcCpf"));
    // The code and name are trimmed and joined with " - "; the CPF/CNPJ is printed exactly as the
    // formula gives it.
    const Campos prestador{{QStringLiteral("Prestador:"),
                            d.formula(QStringLiteral("CodPrestador")).trimmed() + QStringLiteral(" - ") +
                                d.formula(QStringLiteral("NomePrestador")).trimmed()},
                           {QStringLiteral("CPF/CNPJ:"), cgc},
                           {QStringLiteral("Tipo:"), d.formula(QStringLiteral("TipoPrestador")).trimmed()}};
    const QString titulo = TituloDe(d);
    // Captures `p`, `titulo` and `prestador` by reference; all of them live until p.termina at the
    // end of this function.
    p.cabecalho = [&] { Cabecalho(p, titulo, d.emissao, prestador); };

    // Note numbers are zero-padded to 3 digits for consultations and to 5 otherwise: 5 becomes
    // "005", and 301 becomes "00301".
    const int digitosNota = tipo == Tipo::Consulta ? 3 : 5;
    qsizetype linhaNota = -1; // first row of the note being printed
    // Prints the heading of the note whose first row is `linhaNota`: its number (with "
    // (continuação)" when `continua`) and its period as month/year, so month 3 of 2026 shows
    // "03/2026". It then advances and repeats the column titles.
    auto cabecalhoNota = [&](bool continua) {
        const qsizetype i = linhaNota;
        Campos campos{
            {QStringLiteral("Nota:"), valores::Digitos(t.valor(i, c.numero), digitosNota) +
                                          (continua ? QStringLiteral(" (continuação)") : QString())},
            {QStringLiteral("Período:"),
             valores::Digitos(t.valor(i, c.mes), 2) + QLatin1Char('/') + valores::Texto(t.valor(i, c.ano))}};
        // The note's value, mat/med total and counts are read from its first row only.
        if (tipo != Tipo::Consulta) {
            campos +=
                {{QStringLiteral("Valor total:"), Dinheiro(Centavos::DeValor(t.valor(i, c.valorTotal)))},
                 {QStringLiteral("Total mat/med:"), Dinheiro(Centavos::DeValor(t.valor(i, c.totalMatMed)))},
                 {QStringLiteral("Lançamentos:"), QString::number(inteiro(i, c.quantLanc))},
                 {QStringLiteral("Beneficiários:"), QString::number(inteiro(i, c.quantMatr))}};
        }
        LinhaCampos(p, campos, Grupo);
        p.avanca(1);
        p.titulosColunas(colunas, Normal);
    };

    // The paginator is started before anything is drawn.
    p.comeca();
    qint64 notas = 0, lancamentos = 0, linhasNota = 0;
    // `somaTotal` and `somaTotalMatMed` add each note's own values once, while `somaMatMedLinhas`
    // adds every line's mat/med; `matMedNota` is the per-note part of that line sum.
    Centavos somaTotal, somaTotalMatMed, somaMatMedLinhas, matMedNota;
    // The note's closing line (its count of lines) stays on the page of its last line: a page
    // never starts with the end of the note before.
    const double alturaFecho = AlturaLinha(Italico) + 8;
    // Does nothing before the first note. Otherwise it prints the note's line count and, for
    // emergency care, the note's mat/med sum, then a rule. p.continuacao is cleared after
    // p.garante, so no later page break repeats the heading of a note that is already closed.
    auto fechaNota = [&] {
        if (linhaNota < 0)
            return;
        QString resumo = QStringLiteral("Lançamentos da nota: ") + QString::number(linhasNota);
        if (tipo == Tipo::ProntoAtendimento)
            resumo += QStringLiteral("    Soma mat/med dos lançamentos: ") + Dinheiro(matMedNota);
        p.garante(AlturaLinha(Italico) + 6);
        p.continuacao = nullptr;
        p.texto(p.esquerda(), p.largura(), resumo, Italico);
        p.avanca(AlturaLinha(Italico) + 2);
        p.linhaInteira(0.7);
        p.avanca(6);
    };

    // An empty relation prints this message; the totals still follow, with zero notes.
    if (ordem.empty()) {
        p.texto(p.esquerda(), p.largura(), QStringLiteral("Nenhuma nota selecionada para a relação."),
                Italico);
        p.avanca(AlturaLinha(Italico) + 4);
    }
    // Two rows belong to one note when their lote and TR match; the note number and period are not
    // compared.
    auto mesmaNota = [&](qsizetype a, qsizetype b) {
        return inteiro(a, c.lote) == inteiro(b, c.lote) && inteiro(a, c.tr) == inteiro(b, c.tr);
    };
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        const qsizetype i = ordem[k];
        // A row opens a note when none is open yet or when it differs from the open note's first
        // row.
        const bool novaNota = linhaNota < 0 || !mesmaNota(i, linhaNota);
        // Looks one row ahead in sorted order to learn whether this row ends its note.
        const bool ultimaDaNota = k + 1 == ordem.size() || !mesmaNota(ordem[k + 1], i);
        if (novaNota) {
            fechaNota();
            // A note's heading never stays alone at the foot of a page, nor a one-line note's
            // heading and line without their closing line.
            p.garante(AlturaLinha(Grupo) + 3 * AlturaLinha(Normal) + 8 + (ultimaDaNota ? alturaFecho : 0));
            linhaNota = i;
            linhasNota = 0;
            matMedNota = Centavos();
            ++notas;
            // Added only when a note opens. Three rows of one note, each carrying 150,50, count as
            // 150,50 once.
            somaTotal += Centavos::DeValor(t.valor(i, c.valorTotal));
            somaTotalMatMed += Centavos::DeValor(t.valor(i, c.totalMatMed));
            cabecalhoNota(false);
            // A page break inside this note repeats its heading with "(continuação)". The lambda
            // reads `linhaNota` when it runs, so it always names the note that is open at that
            // moment.
            p.continuacao = [&] { cabecalhoNota(true); };
        }
        // The matrícula is padded to 13 digits: 45678 prints as "0000000045678".
        QStringList celulas{NumeroSeHouver(t.valor(i, c.sequencia)),
                            valores::Digitos(t.valor(i, c.matricula), 13),
                            valores::Texto(t.valor(i, c.nome)).trimmed(), NumeroSeHouver(t.valor(i, c.dia))};
        if (tipo == Tipo::ProntoAtendimento) {
            // Each line's mat/med goes into both the note sum and the relation sum. For example,
            // 10,10 + 20,20 + 0,30 gives 30,60 for the note.
            const Centavos matMed = Centavos::DeValor(t.valor(i, c.valorMatMed));
            matMedNota += matMed;
            somaMatMedLinhas += matMed;
            celulas +=
                {valores::Digitos(t.valor(i, c.codigoAtend), 8), NumeroSeHouver(t.valor(i, c.quantidade)),
                 Dinheiro(matMed), valores::Texto(t.valor(i, c.cgcLancamento)).trimmed(),
                 SimNao(t.valor(i, c.transmitido))};
        } else if (tipo == Tipo::AtendimentoComplementar) {
            celulas +=
                {valores::Digitos(t.valor(i, c.tipoSolic), 2), valores::Digitos(t.valor(i, c.codigoSolic), 6),
                 valores::Digitos(t.valor(i, c.codigoAtend), 8), NumeroSeHouver(t.valor(i, c.quantidade)),
                 SimNao(t.valor(i, c.transmitido))};
        }
        // The last argument keeps room for the closing line under a note's last line, so the
        // closing line never begins a page alone.
        p.linhaGrade(colunas, celulas, Normal, ultimaDaNota ? alturaFecho : 0);
        ++linhasNota;
        ++lancamentos;
    }
    // Closes the final note after the loop; when there are no rows it does nothing.
    fechaNota();

    Campos totais{{QStringLiteral("Total de notas:"), QString::number(notas)},
                  {QStringLiteral("Total de lançamentos:"), QString::number(lancamentos)}};
    if (tipo != Tipo::Consulta) {
        totais += {{QStringLiteral("Valor total das notas:"), Dinheiro(somaTotal)},
                   {QStringLiteral("Total mat/med das notas:"), Dinheiro(somaTotalMatMed)}};
    }
    if (tipo == Tipo::ProntoAtendimento)
        totais.append({QStringLiteral("Mat/med dos lançamentos:"), Dinheiro(somaMatMedLinhas)});
    // Keeps the totals from being split across a page break.
    p.garante(2 * AlturaLinha(Negrito) + 6);
    p.avanca(2);
    LinhaCampos(p, totais, Negrito);
    AvisoLinhasNaoLidas(p, d);
    return p.termina(Rodape());
}

} // namespace zub::layout
