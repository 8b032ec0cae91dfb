/*
 * Writes and critiques the complementary-care billing file. Seleciona builds one static
 * ModeloEscrita (two SQL queries, LinhaAtendimento, DesignativoAtendimento and the "035" suffix)
 * and passes it to EscreveNotas. The critique side is RegrasAtendimento: its cuts slice a line
 * into fixed-position fields, and its rule tuples are run by AplicaRegras against an EstadoNota.
 * Across a note, depoisDaLinha sets linhaMatMed, and the end-of-note rules read it.
 */
#include "program/notefiles/DiscoAtendimentoComplementar.h"

#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/notefiles/LinhaDeDigitos.h"

#include <cmath>

namespace zub {

namespace {

// ---- the writer ----

void LinhaAtendimento(const Linha& c, NotaEscrita& n) {
    namespace Lan = smh::Lancamento035;
    QByteArray r;
    r.reserve(131);
    // Columns by position: Lote, ValorTotal, ValorMatMed, Sequencia, Matricula, TipoSolic,
    // CodigoSolic, Dia, CodigoAtend, Quantidade, Nome, arquivoPDF.
    PoeSequenciaMatricula(r, c);
    // Column indexes follow the second query in Seleciona: 5 is TipoSolic through 11, which is
    // arquivoPDF. A reordered SELECT would shift every field, and 0 is used when a column has no
    // integer.
    PoeNumero(r, c.inteiro(5, 0), Lan::TipoSolic);
    PoeNumero(r, c.inteiro(6, 0), Lan::CodigoSolic);
    PoeNumero(r, c.inteiro(7, 0), Lan::Dia);
    PoeNumero(r, c.inteiro(8, 0), Lan::CodigoAtend);
    PoeNumero(r, c.inteiro(9, 0), Lan::Quantidade);
    PoeTextoColuna(r, c, 10, Lan::Nome.largura);
    // Only the file-name part of the PDF path is kept, converted to CP-1252 and added after the
    // fixed fields, so it has no set width.
    r.append(ParaCp1252(NomeDoArquivo(c.texto(11, QString()))));
    n.linhas.append(std::move(r));
}

QByteArray DesignativoAtendimento(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& n) {
    namespace Des = smh::Designativo035;
    QByteArray des;
    des.reserve(81);
    des.append("0035");
    // The count comes from the lines already written for this note, so this must run after every
    // LinhaAtendimento call for the note.
    PoeNumero(des, n.linhas.size(), Des::QuantLanc);
    // The provider's document and type come from the globals sCGCPrestador and iTipoPrestador, not
    // from the note.
    PoeDocumento(des, sCGCPrestador);
    PoeNumero(des, EmCentavos(n.valorTotal), Des::ValorTotal);
    PoeNumero(des, EmCentavos(n.valorMatMed), Des::ValorMatMed);
    PoeNumero(des, iTipoPrestador, Des::TipoPrest);
    PoePeriodoNumero(des, d, it, Des::Numero.largura);
    PoeEmBranco(des, Des::Filler);
    return des;
}

// ---- the critique ----

using namespace regras_nota;

// Each entry pairs a message with its refusal form and check; the first entry also carries the
// extra text "Arquivo não é válido.".
const RegraCabecalho<CabecalhoNota> CabecalhoAtendimento[] = {
    {QStringLiteral("Cabeçalho do arquivo não é válido."), FormaRecusa::LinhaCancela, SistemaInvalido, false,
     QStringLiteral("Arquivo não é válido.")},
    {QStringLiteral("CNPJ ou CPF do Prestador não é válido."), FormaRecusa::Resultado3, DocumentoInvalido},
    {QStringLiteral("Quantidade de Notas informada inválida."), FormaRecusa::LinhaCancela, SemNotas},
    {QStringLiteral("Quantidade de Lançamentos informada inválida."), FormaRecusa::LinhaCancela,
     SemLancamentos},
};

// Each Regra pairs a message with a check that returns true when the value is wrong; AplicaRegras
// records matches into the AchadosCritica.
constexpr auto DesignativoAtendimentoRegras = std::tuple{
    Regra{u"Registro de designativo não encontrado.", ZerosInvalidos},
    Regra{u"Tipo de Registro inválido.", TRInvalido},
    Regra{u"O CGC/CPF do designativo difere do CGC/CPF do cabeçalho.",
          [](const EstadoNota& e) { return e.n.des.cgcCpf != e.ctx.cgcCabecalho; }},
    Regra{u"Quantidade de lançamentos informada inválida.",
          [](const EstadoNota& e) { return e.n.des.quantLanc < 1; }},
    Regra{u"Tipo de Prestador de Serviço inválido.", TipoPrestInvalido},
    Regra{u"Valor Total informado inválido.", ValorTotalInvalido},
    Regra{u"Valor de Material e Medicamentos informado inválido.",
          [](const EstadoNota& e) {
              // The material value must satisfy 0 ≤ valorMatMed < valorTotal: with a total of 100,
              // a value of 0 or 99 passes while 100 is refused.
              return e.n.des.valorMatMed < 0 || e.n.des.valorMatMed >= e.n.des.valorTotal;
          }},
    Regra{u"Período inválido.", PeriodoInvalido},
    Regra{u"Validade do Período inválida.", PeriodoVencidoNota},
    Regra{u"Número de Nota inválido.", NumeroInvalido},
    Regra{u"Número de Nota repetido.", NumeroRepetido},
};

// Line rules. The solicitor type must be exactly "00" or "02", and a line from the list in a note
// with zero material value is refused as incompatible.
constexpr auto LinhaAtendimentoRegras = std::tuple{
    Regra{u"Referência inválida.", ReferenciaInvalida},
    Regra{u"Matrícula inválida.", MatriculaInvalida},
    Regra{u"Dia da ocorrência inválido.", DiaInvalido},
    Regra{u"Código de Honorário inválido.", CodigoInvalido},
    Regra{u"Quantidade de ocorrências inválida.", QuantidadeInvalida},
    Regra{u"Tipo de solicitante inválido.",
          [](const EstadoNota& e) {
              return !DoisBytes(e.l.tipoSolic, '0', '0') && !DoisBytes(e.l.tipoSolic, '0', '2');
          }},
    Regra{u"Código do solicitante inválido.",
          [](const EstadoNota& e) { return !NumeroNaoNulo(e.l.codigoSolic); }},
    Regra{u"Código de Honorários incompatível com Valor de Material e Medicamentos.",
          [](const EstadoNota& e) { return e.naLista && e.n.des.valorMatMed == 0; }},
    Regra{u"Nome do beneficiário não informado.", NomeEmBranco},
};

// A note with a nonzero material value must have had at least one list line, as flagged by
// depoisDaLinha.
constexpr auto FimAtendimentoRegras = std::tuple{
    Regra{u"Quantidade de lançamentos informada incorreta.", LancamentosIncorretos},
    Regra{u"Valor de Material e Medicamentos inválido no lote.",
          [](const EstadoNota& e) { return e.n.des.valorMatMed != 0 && !e.n.linhaMatMed; }},
};

} // namespace

std::span<const RegraCabecalho<CabecalhoNota>> RegrasAtendimento::cabecalho() {
    return CabecalhoAtendimento;
}

// rotulo is set just before each field is cut, so it names the field being read when a cut fails.
// Periodo is one slice that runs from Mes through Ano.
void RegrasAtendimento::cortaDesignativo(QByteArrayView l, DesignativoLido& d, const char*& rotulo) {
    namespace Des = smh::Designativo035;
    constexpr smh::Campo Periodo = smh::Ate(Des::Mes, Des::Ano, "Periodo");
    cortaZerosTR(l, d, rotulo);
    rotulo = "QuantLanc 5,2";
    d.quantLanc = InteiroEstrito(Fatia(l, Des::QuantLanc));
    rotulo = "CgcCpf 7,14";
    CortaCgcCpf(Fatia(l, Des::CgcCpf), d);
    rotulo = "ValorTotal, 21,13";
    d.valorTotal = ZeroMaisCampo(Fatia(l, Des::ValorTotal));
    rotulo = "ValorMatMed 34,9";
    d.valorMatMed = ZeroMaisCampo(Fatia(l, Des::ValorMatMed));
    rotulo = "TipoPrest 43,2";
    CortaTipoPrest(Fatia(l, Des::TipoPrest), d);
    rotulo = "Periodo, 45,4";
    CortaPeriodo(Fatia(l, Periodo), d);
    rotulo = "NumeroNota 49,5";
    CopiaBytes(d.numero, Fatia(l, Des::Numero));
}
void RegrasAtendimento::designativo(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(DesignativoAtendimentoRegras, a, e);
}

// Same labelling as cortaDesignativo: cortaSeqMatricula cuts the opening fields, then each later
// field names itself before it is cut.
void RegrasAtendimento::cortaLinha(QByteArrayView l, LinhaLida& r, const char*& rotulo) {
    namespace Lan = smh::Lancamento035;
    cortaSeqMatricula(l, r, rotulo);
    rotulo = "TipoSolic 16,2";
    r.tipoSolic = Fatia(l, Lan::TipoSolic);
    rotulo = "CrmCro 18,6";
    r.codigoSolic = Fatia(l, Lan::CodigoSolic);
    rotulo = "Dia 24,2";
    r.dia = ZeroMaisCampo(Fatia(l, Lan::Dia));
    rotulo = "CodHono 26,8";
    r.codigoAtend = Fatia(l, Lan::CodigoAtend);
    rotulo = "Quantidade 34,5";
    r.quantidade = ZeroMaisCampo(Fatia(l, Lan::Quantidade));
    rotulo = "NomeBenef, 39,43";
    r.nome = Fatia(l, Lan::Nome);
}
void RegrasAtendimento::linha(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(LinhaAtendimentoRegras, a, e);
}

// Returns false, leaving the text fields uncut, when cortaDigitos rejects the bytes up to the
// quantity's end. Otherwise dia and quantidade are read from the digits that end at their field's
// last byte.
bool RegrasAtendimento::cortaLinhaComum(QByteArrayView l, LinhaLida& r) {
    namespace Lan = smh::Lancamento035;
    namespace A = arquivo_smh;
    // Every number field, from the sequence to the quantity, all digits: their values are
    // read in place.
    static_assert(Lan::Quantidade.fim() == 38 && Lan::Nome.inicio == 39);
    // The fields read by the word that ends them have eight bytes of the line before their end.
    static_assert(Lan::Dia.fim() >= 8 && Lan::Quantidade.fim() >= 8);
    if (!cortaDigitos(l, Lan::Quantidade.fim(), r))
        return false;
    const char* p = l.data();
    r.tipoSolic = Fatia(l, Lan::TipoSolic);
    r.codigoSolic = Fatia(l, Lan::CodigoSolic);
    // The field width is a template argument, so the value is read from the bytes that end at
    // Dia.fim().
    r.dia = A::ValorDosDigitosAte<Lan::Dia.largura>(p + Lan::Dia.fim());
    r.codigoAtend = Fatia(l, Lan::CodigoAtend);
    r.quantidade = A::ValorDosDigitosAte<Lan::Quantidade.largura>(p + Lan::Quantidade.fim());
    r.nome = Fatia(l, Lan::Nome);
    return true;
}
// The flag is only ever set here, never cleared, so one list line in the note is enough for the
// end-of-note rule to pass.
void RegrasAtendimento::depoisDaLinha(EstadoNota& e) {
    // A line of the list accounts for the note's material and medicine.
    if (e.naLista && e.n.des.valorMatMed != 0)
        e.n.linhaMatMed = true;
}
void RegrasAtendimento::fimNota(const EstadoNota& e, AchadosCritica& a) {
    AplicaRegras(FimAtendimentoRegras, a, e);
}

QString RegrasAtendimento::contagens(qint64 notas, qint64 lancamentos) {
    return ContagensComZeros(notas, lancamentos);
}

bool DiscoAtendimentoComplementar::Seleciona(const QString& caminho) {
    // Static, so it is built once. The first query counts each marked note's lines, with the
    // numbers passed as a JSON array read through json_each. The second query returns lines in
    // lote and sequence order, in the column order that LinhaAtendimento indexes.
    static const ModeloEscrita modelo{
        QStringLiteral("SELECT d.Numero, (SELECT COUNT(*) FROM NotaLan35 l WHERE l.Lote = d.Lote AND "
                       "l.Tmp = d.Tmp) AS QuantLanc FROM NotaDes d WHERE d.Tmp = 0 AND d.TR = 35 AND "
                       "d.Mes = ? AND d.Ano = ? AND d.Numero IN (SELECT value FROM json_each(?)) "
                       "ORDER BY d.Numero"),
        QStringLiteral("SELECT l.Lote, d.ValorTotal, d.ValorMatMed, l.Sequencia, l.Matricula, l.TipoSolic, "
                       "l.CodigoSolic, l.Dia, l.CodigoAtend, l.Quantidade, l.Nome, l.arquivoPDF, d.CtrDatAlt "
                       "FROM NotaDes d CROSS JOIN NotaLan35 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote WHERE "
                       "d.Tmp = 0 AND d.TR = 35 "
                       "AND d.Lote IN (SELECT value FROM json_each(?)) ORDER BY d.Lote, l.Sequencia"),
        45,
        QStringLiteral("Atendimento Complementar"),
        LinhaAtendimento,
        DesignativoAtendimento,
        QStringLiteral("035"),
    };
    // The result comes straight from EscreveNotas.
    return EscreveNotas(*this, modelo, caminho);
}

} // namespace zub
