/*
 * Describes pronto-atendimento notes (record type 55): the kind, the header's
 * material-and-medicine total, loading and saving, the checks of OK and those of the line dialog.
 * The header value ValorMatMed is never taken as typed: load and save both replace it with the sum
 * of the lines' ValorMatMed column. The OK checks carry a tab index, 0 for those of the header
 * fields and 1 for those of the list. The line rules need no period, and CriticaProntoAtendimento
 * returns the first one that refuses.
 */
#include "program/notes/NotaProntoAtendimento.h"

#include "plataforma/Texto.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notes/NotaConsulta.h"

namespace zub {

using namespace campos_consulta;
using namespace campos_nota;

namespace {
// The same name serves as a line column and as a header value key, tying the lines' column to the
// header's total.
const QString ColunaValorMatMed = QStringLiteral("ValorMatMed");

// Pads to two digits without cutting: 7 gives "07", 123 stays "123".
QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

const TipoNota& TipoProntoAtendimento() {
    // Built once; seven columns, at most 20 lines, the number in five digits, and two header
    // values kept with the note.
    static const TipoNota t = [] {
        TipoNota t;
        t.tr = 55;
        t.tabelaLinhas = QStringLiteral("NotaLan55");
        t.colunas = {
            {QStringLiteral("Dia"), TipoColunaNota::Inteiro, 2, true},
            {QStringLiteral("Matricula"), TipoColunaNota::Numero, 13, false},
            {QStringLiteral("Nome"), TipoColunaNota::Texto},
            {QStringLiteral("CodigoAtend"), TipoColunaNota::Inteiro},
            {QStringLiteral("Quantidade"), TipoColunaNota::Inteiro, 0, false, true},
            {ColunaValorMatMed, TipoColunaNota::Dinheiro},
            {QStringLiteral("CGC"), TipoColunaNota::Documento},
        };
        t.limite = 20;
        t.digitosNumero = 5;
        t.pasta = PastaProntoAtendimento;
        t.valores = {QStringLiteral("ValorTotal"), ColunaValorMatMed};
        return t;
    }();
    return t;
}

// The total is the SomaColuna sum over every line's ValorMatMed column.
Centavos TotalMatMedProntoAtendimento(const NotaEmEdicao& nota) {
    return SomaColuna(nota.linhas, coluna55::ValorMatMed);
}

bool CarregaProntoAtendimento(NotaEmEdicao& nota) {
    if (!CarregaNota(TipoProntoAtendimento(), nota))
        return false;
    // Overwrites whatever the load put under ValorMatMed, so the header shows the lines' sum:
    // lines of 10,00 and 5,50 give 15,50.
    nota.valores.insert(ColunaValorMatMed, TotalMatMedProntoAtendimento(nota).texto());
    return true;
}

Recusas GravaProntoAtendimento(NotaEmEdicao& nota) {
    // Refreshed before GravaNota so the saved header total matches the lines as edited, even when
    // lines were added or removed since loading.
    nota.valores.insert(ColunaValorMatMed, TotalMatMedProntoAtendimento(nota).texto());
    return GravaNota(TipoProntoAtendimento(), nota);
}

const RegrasNota& RegrasProntoAtendimento() {
    using R = std::optional<Recusa>;
    // Each lambda captures a copy of the title, taken when the static table is first built.
    const QString& t = TituloProntoAtendimento;
    static const RegrasNota r = {
        regras::NaAba(regras::Periodo(QStringLiteral("1"), MesAno), 0),
        regras::NaAba(
            regras::Validade(QStringLiteral("2"), 55, MesAno, QStringLiteral("Validade do período inválida")),
            0),
        regras::NaAba(
            regras::NumeroVazio(QStringLiteral("3"), Numero, QStringLiteral("Informe o número da nota."), t),
            0),
        regras::NaAba(regras::NumeroNaoPositivo(QStringLiteral("4"), Numero,
                                                QStringLiteral("O número da nota não pode ser zero."), t),
                      0),
        regras::DiasDasLinhas(QStringLiteral("5 e 6"), Lista, coluna55::Dia, t,
                              QStringLiteral("Data de consulta ("), 1),
        {QStringLiteral("7"),
         [t](const NotaEmEdicao& n) -> R {
             // An empty or zero box reads as Centavos(), so both are refused.
             if (ValorDaCaixa(n.valores.value(QStringLiteral("ValorTotal"))) == Centavos())
                 return Recusa::Campo(TotalNota, QStringLiteral("Informe o valor total da nota."), t, false)
                     .naAba(0);
             return std::nullopt;
         }},
        {QStringLiteral("8"),
         [t](const NotaEmEdicao& n) -> R {
             // Counts only the integer part: 123456789012,00 has 12 digits and is refused.
             if (DigitosInteiros(ValorDaCaixa(n.valores.value(QStringLiteral("ValorTotal")))) > 11)
                 return Recusa::Campo(TotalNota, QStringLiteral("Valor não pode ter mais de 11 dígitos."), t,
                                      false)
                     .naAba(0);
             return std::nullopt;
         }},
        regras::NaAba(
            regras::SemLinhas(QStringLiteral("9"), Lista, QStringLiteral("Informe os lançametos."), t), 1),
        {QStringLiteral("10"),
         [t](const NotaEmEdicao& n) -> R {
             // A warning, not a field refusal: lines summing 210,00 against a total of 200,00
             // raise it.
             if (TotalMatMedProntoAtendimento(n) >
                 ValorDaCaixa(n.valores.value(QStringLiteral("ValorTotal"))))
                 return Recusa::Aviso(
                     QStringLiteral(
                         "Valor total na nota é inferior ao valor total de material e medicamentos."),
                     t, Icone::Informacao);
             return std::nullopt;
         },
         true},
        regras::NaAba(
            regras::Duplicada(
                QStringLiteral("11"), 55, MesAno,
                QStringLiteral("Já existe um pronto atendimento correspondente a este numero, mes e ano."),
                t),
            0),
    };
    return r;
}

// Only a full list is refused; a missing period or number does not stop adding a line here.
Recusas PodeAdicionarLinhaProntoAtendimento(const NotaEmEdicao& nota) {
    if (nota.linhas.cheia())
        return {Recusa::Campo(
            Lista,
            QStringLiteral("Você não pode mais adicionar, pois a quantidade máxima de lançamentos atingida."),
            TituloProntoAtendimento, false)};
    return {};
}

// True when the code appears in the HonMtMd list of record type `tr`, as CodigoNaLista finds it.
bool CodigoMatMed(int tr, const QString& codigo) {
    return CodigoNaLista(ListaDado(tr, QStringLiteral("HonMtMd"), 0), codigo);
}

// A quantity reading as 0 is listed empty, the value of material and medicines is kept only when
// `matMed` is true (zero otherwise), and a blank CGC stays empty instead of being formatted.
QStringList LinhaProntoAtendimento::colunas(bool matMed) const {
    const int q = static_cast<int>(Val(quantidade));
    return {DoisDigitos(static_cast<int>(Val(dia))),
            matricula,
            nome,
            codigo,
            q == 0 ? QString() : QString::number(q),
            (matMed ? ValorDaCaixa(valorMatMed) : Centavos()).texto(),
            cgc.trimmed().isEmpty() ? QString() : FormataCPFCGC(cgc)};
}

LinhaProntoAtendimento LinhaProntoAtendimento::De(const LinhaNota& l) {
    const QStringList& c = l.colunas;
    // The brace list fills members in declaration order, so these seven values must keep the order
    // of LinhaProntoAtendimento's fields.
    return {c.value(coluna55::Nome),   c.value(coluna55::Matricula),  c.value(coluna55::Dia),
            c.value(coluna55::Codigo), c.value(coluna55::Quantidade), c.value(coluna55::ValorMatMed),
            c.value(coluna55::CGC)};
}

const QList<RegraLinhaProntoAtendimento>& RegrasLinhaProntoAtendimento() {
    using R = std::optional<Recusa>;
    using L = LinhaProntoAtendimento;
    const QString& t = TituloProntoAtendimento;
    static const QList<RegraLinhaProntoAtendimento> r = {
        {QStringLiteral("nome vazio"),
         [t](const L& l) -> R {
             // Unlike the consultation rule, this tests the name untrimmed, so a name of spaces
             // alone passes here.
             if (l.nome.isEmpty())
                 return Recusa::Campo(Nome, QStringLiteral("Informe o nome."), t, false);
             return std::nullopt;
         }},
        {QStringLiteral("caracteres do nome"),
         [](const L& l) -> R { return regras_linha::CaracteresNome(Nome, l.nome); }},
        {QStringLiteral("matrícula vazia"),
         [t](const L& l) -> R {
             if (l.matricula.isEmpty())
                 return Recusa::Campo(Matricula, QStringLiteral("Informe a matrícula."), t, false);
             return std::nullopt;
         }},
        {QStringLiteral("matrícula inválida"),
         [t](const L& l) -> R { return regras_linha::MatriculaInvalida(Matricula, l.matricula, t); }},
        {QStringLiteral("dia vazio"),
         [t](const L& l) -> R {
             if (l.dia.isEmpty())
                 return Recusa::Campo(Dia, QStringLiteral("Informe o dia."), t, false);
             return std::nullopt;
         }},
        {QStringLiteral("dia acima de 31"),
         [t](const L& l) -> R {
             // No period reaches these rules, so the day is only bounded by 31.
             if (Val(l.dia) > 31)
                 return Recusa::Campo(Dia, QStringLiteral("Dia inválido."), t);
             return std::nullopt;
         }},
        {QStringLiteral("código vazio"),
         [t](const L& l) -> R {
             if (l.codigo.isEmpty())
                 return Recusa::Campo(CodigoAtend, QStringLiteral("Informe o código de atendimento."), t,
                                      false);
             return std::nullopt;
         }},
        {QStringLiteral("dígito do código"),
         [t](const L& l) -> R {
             // The blank test catches a code of spaces, which the empty test above lets through.
             if (l.codigo.trimmed().isEmpty() || !ConfereDigitoMod11(l.codigo, true))
                 return Recusa::Campo(CodigoAtend, QStringLiteral("Código de Atendimento inválido."), t);
             return std::nullopt;
         }},
        {QStringLiteral("valor de material e medicamentos"),
         [t](const L& l) -> R {
             // Only a code in the HonMtMd list of type 55 needs a nonzero value of material and
             // medicines.
             if (CodigoMatMed(55, l.codigo) && ValorDaCaixa(l.valorMatMed) == Centavos())
                 return Recusa::Campo(ValorMatMed, QStringLiteral("Valor de Material/Medicamentos inválido."),
                                      t, false);
             return std::nullopt;
         }},
        {QStringLiteral("quantidade"),
         [t](const L& l) -> R {
             // Zero, negative and a text Val reads as zero are all refused.
             if (Val(l.quantidade) <= 0)
                 return Recusa::Campo(Quantidade, QStringLiteral("Informe a quantidade."), t);
             return std::nullopt;
         }},
    };
    return r;
}

Recusas CriticaProntoAtendimento(const LinhaProntoAtendimento& linha) {
    return PrimeiraRecusa(RegrasLinhaProntoAtendimento(), linha);
}

} // namespace zub
