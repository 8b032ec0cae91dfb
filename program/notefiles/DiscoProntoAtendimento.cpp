/*
 * Writes and validates the emergency-care billing file, record type 55. On the writing side,
 * LinhaPronto turns each row of the line query into one fixed-width record. DesignativoPronto then
 * builds the "0055" header record from the counts and totals gathered in the shared NotaEscrita.
 * On the critique side, RegrasPronto supplies the header refusals and the cuts of the header and
 * line records. It also supplies three rule tuples that AplicaRegras checks for each note, each
 * line and each note's end. depoisDaLinha sums the lines' material-and-medicine values so that the
 * end rule can compare the total with the header. Seleciona hands both queries and both writers to
 * EscreveNotas.
 */
#include "program/notefiles/DiscoProntoAtendimento.h"

#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <cmath>

namespace zub {

namespace {

// ---- the writer ----

void LinhaPronto(const Linha& c, NotaEscrita& n) {
    namespace Lan = smh::Lancamento055;
    QByteArray r;
    r.reserve(99);
    // Columns by position: Lote, ValorTotal, ValorMatMed, Sequencia, Matricula, Dia,
    // CodigoAtend, Quantidade, ValorMatMed of the line, CGC, Nome.
    const qint64 matricula = PoeSequenciaMatricula(r, c);
    PoeNumero(r, c.inteiro(5, 0), Lan::Dia);
    PoeNumero(r, c.inteiro(6, 0), Lan::CodigoAtend);
    PoeNumero(r, c.inteiro(7, 0), Lan::Quantidade);
    PoeNumero(r, EmCentavos(c.real(8, 0)), Lan::ValorMatMed);
    // std::llround rounds to the nearest integer, so a document number stored as a real just below
    // a whole number still writes as that whole number.
    PoeNumero(r, std::llround(c.real(9, 0)), Lan::CGC);
    PoeTextoColuna(r, c, 10, Lan::Nome.largura);
    n.linhas.append(std::move(r));
    // Only distinct beneficiaries are kept, by linear search: lines for 7, 7 and 9 leave {7, 9},
    // and the header's QuantMatriculas becomes 2.
    if (!n.matriculas.contains(matricula))
        n.matriculas.append(matricula);
}

// Both counts come from n, so the header reflects exactly the lines and beneficiaries appended to
// n before this call.
QByteArray DesignativoPronto(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& n) {
    namespace Des = smh::Designativo055;
    QByteArray des;
    des.reserve(99);
    des.append("0055");
    PoeNumero(des, n.linhas.size(), Des::QuantLanc);
    PoeNumero(des, n.matriculas.size(), Des::QuantMatriculas);
    PoeNumero(des, lNumeroPrestador, Des::CodigoPrest);
    PoeNumero(des, iTipoPrestador, Des::TipoPrest);
    PoeNumero(des, EmCentavos(n.valorTotal), Des::ValorTotal);
    PoeNumero(des, EmCentavos(n.valorMatMed), Des::ValorMatMed);
    PoePeriodoNumero(des, d, it, Des::Numero.largura);
    PoeEmBranco(des, Des::Filler);
    return des;
}

// ---- the critique ----

using namespace regras_nota;

// Header refusals: all four refuse with Resultado3, each naming the check it fails.
const RegraCabecalho<CabecalhoNota> CabecalhoPronto[] = {
    {QStringLiteral("Cabeçalho do arquivo não é válido."), FormaRecusa::Resultado3, SistemaInvalido, true},
    {QStringLiteral("CGC ou CPF do Prestador não é válido."), FormaRecusa::Resultado3, DocumentoInvalido},
    {QStringLiteral("Quantidade de Notas informada inválida."), FormaRecusa::Resultado3, SemNotas},
    {QStringLiteral("Quantidade de Lançamentos informada inválida."), FormaRecusa::Resultado3,
     SemLancamentos},
};

// Header rules, each pairing its message with a predicate over the note state e. The lambdas cover
// the checks specific to this kind.
constexpr auto DesignativoProntoRegras = std::tuple{
    Regra{u"Registro de designativo não encontrado.", ZerosInvalidos},
    Regra{u"Tipo de Registro inválido.", TRInvalido},
    Regra{u"Quantidade de lançamentos informada inválida.",
          [](const EstadoNota& e) { return e.n.des.quantLanc < 1; }},
    Regra{u"Código do Prestador de Serviços inválido.",
          [](const EstadoNota& e) { return !ConfereDigitoMod10(QString::fromLatin1(e.n.des.codigoPrest)); }},
    Regra{u"Tipo de Prestador de Serviço inválido.", TipoPrestInvalido},
    Regra{u"Valor Total informado inválido.", ValorTotalInvalido},
    Regra{u"Valor de Material Médico e Medicamentos informado inválido.",
          [](const EstadoNota& e) {
              // The material-and-medicine value must lie between 0 and the total, inclusive: a
              // total of 1000 with 1200 of material is refused, while 0 is accepted.
              return e.n.des.valorMatMed < 0 || e.n.des.valorMatMed > e.n.des.valorTotal;
          }},
    Regra{u"Período inválido.", PeriodoInvalido},
    Regra{u"Validade do Período inválida.", PeriodoVencidoNota},
    Regra{u"Número de Nota inválido.", NumeroInvalido},
    Regra{u"Número de Nota repetido.", NumeroRepetido},
};

// In the material rule, a line whose state has naLista set must carry a positive value, and any
// other line must carry zero. For example, naLista false with a value of 50 is refused.
constexpr auto LinhaProntoRegras = std::tuple{
    Regra{u"Referência inválida.", ReferenciaInvalida},
    Regra{u"Matrícula inválida.", MatriculaInvalida},
    Regra{u"Dia da ocorrência inválido.", DiaInvalido},
    Regra{u"Código de Honorário inválido.", CodigoInvalido},
    Regra{u"Quantidade de ocorrências inválida.", QuantidadeInvalida},
    Regra{u"Valor de Material Médico e Medicamentos inválido.",
          [](const EstadoNota& e) { return e.naLista ? e.l.valorMatMed <= 0 : e.l.valorMatMed > 0; }},
    Regra{u"Nome do beneficiário não informado.", NomeEmBranco},
};

// At the note's end, matMedEsperado must be exactly zero after depoisDaLinha has subtracted every
// line from it.
constexpr auto FimProntoRegras = std::tuple{
    Regra{u"Quantidade de lançamentos informada incorreta.", LancamentosIncorretos},
    Regra{u"Valor de Material e Medicamentos inválido no lote.",
          [](const EstadoNota& e) { return e.n.matMedEsperado != 0; }},
};

} // namespace

std::span<const RegraCabecalho<CabecalhoNota>> RegrasPronto::cabecalho() {
    return CabecalhoPronto;
}

// rotulo is set before each field is cut, so if a cut fails, the label left behind names the field
// in progress with its position and width.
void RegrasPronto::cortaDesignativo(QByteArrayView l, DesignativoLido& d, const char*& rotulo) {
    namespace Des = smh::Designativo055;
    // Month and year are cut as one field, spanning from Des::Mes through Des::Ano.
    constexpr smh::Campo Periodo = smh::Ate(Des::Mes, Des::Ano, "Periodo");
    cortaZerosTR(l, d, rotulo);
    rotulo = "QuantLanc 5,2";
    d.quantLanc = ValCampo(Fatia(l, Des::QuantLanc));
    rotulo = "CodigoPrest 9,6";
    // The provider code is kept as raw bytes because its rule checks a mod-10 digit on the text.
    CopiaBytes(d.codigoPrest, Fatia(l, Des::CodigoPrest));
    rotulo = "TipoPrest 15,2";
    CortaTipoPrest(Fatia(l, Des::TipoPrest), d);
    rotulo = "ValorTotal 17,13";
    d.valorTotal = ZeroMaisCampo(Fatia(l, Des::ValorTotal));
    rotulo = "ValorMatMed 30,13";
    d.valorMatMed = ZeroMaisCampo(Fatia(l, Des::ValorMatMed));
    rotulo = "Periodo 43,4";
    CortaPeriodo(Fatia(l, Periodo), d);
    rotulo = "NumeroNota 47,5";
    CopiaBytes(d.numero, Fatia(l, Des::Numero));
}
void RegrasPronto::designativo(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(DesignativoProntoRegras, a, e);
}

// The inherited sequence-and-beneficiary cut runs first. The fields after it go through the same
// label-before-cut pattern.
void RegrasPronto::cortaLinha(QByteArrayView l, LinhaLida& r, const char*& rotulo) {
    namespace Lan = smh::Lancamento055;
    cortaSeqMatricula(l, r, rotulo);
    rotulo = "Dia 16,2";
    r.dia = ZeroMaisCampo(Fatia(l, Lan::Dia));
    rotulo = "CodHono 18,8";
    r.codigoAtend = Fatia(l, Lan::CodigoAtend);
    rotulo = "Quantidade 26,5";
    r.quantidade = ZeroMaisCampo(Fatia(l, Lan::Quantidade));
    rotulo = "ValMatMed 31,10";
    r.valorMatMed = ZeroMaisCampo(Fatia(l, Lan::ValorMatMed));
    rotulo = "NomeBenef 55,45";
    r.nome = Fatia(l, Lan::Nome);
}
void RegrasPronto::linha(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(LinhaProntoRegras, a, e);
}

// Runs after each line. Example: with an expected 300 and lines of 100 and 200, the remainder is 0
// and the end rule passes. Lines summing to 250 leave 50, which is refused.
void RegrasPronto::depoisDaLinha(EstadoNota& e) {
    e.n.matMedEsperado -= e.l.valorMatMed;
}
void RegrasPronto::fimNota(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(FimProntoRegras, a, e);
}

// For example, 3 and 12 give "3 notas e 12 lançamentos.".
QString RegrasPronto::contagens(qint64 notas, qint64 lancamentos) {
    return QString::number(notas) + QStringLiteral(" notas e ") + QString::number(lancamentos) +
           QStringLiteral(" lançamentos.");
}

// The model is built once, on the first call. The first query lists the month's notes whose
// numbers appear in a JSON array, each with its count of lines. The second query fetches the lines
// of the chosen lots ordered by Lote and then Sequencia, so each note's lines arrive together and
// in order. Its columns 0 to 10 are the ones LinhaPronto reads by position.
bool DiscoProntoAtendimento::Seleciona(const QString& caminho) {
    static const ModeloEscrita modelo{
        QStringLiteral("SELECT d.Numero, (SELECT COUNT(*) FROM NotaLan55 l WHERE l.Lote = d.Lote AND "
                       "l.Tmp = d.Tmp) AS QuantLanc FROM NotaDes d WHERE d.Tmp = 0 AND d.TR = 55 AND "
                       "d.Mes = ? AND d.Ano = ? AND d.Numero IN (SELECT value FROM json_each(?)) "
                       "ORDER BY d.Numero"),
        QStringLiteral(
            "SELECT l.Lote, d.ValorTotal, d.ValorMatMed, l.Sequencia, l.Matricula, l.Dia, "
            "l.CodigoAtend, l.Quantidade, l.ValorMatMed, l.CGC, l.Nome, d.CtrDatAlt FROM NotaDes d CROSS "
            "JOIN NotaLan55 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote WHERE d.Tmp = 0 AND d.TR = 55 "
            "AND d.Lote IN (SELECT value FROM json_each(?)) ORDER BY d.Lote, l.Sequencia"),
        45,
        QString(),
        LinhaPronto,
        DesignativoPronto,
        QStringLiteral("055"),
    };
    return EscreveNotas(*this, modelo, caminho);
}

} // namespace zub
