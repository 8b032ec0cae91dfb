// The record layouts of the billing files, written once: for every record type of the five
// kinds (".025", ".035", ".055", ".075"/".085"), its fields by name, 1-based start, width in
// bytes and form. The writers append by these widths, the critiques and the report loaders cut
// by them. Every entry is a compile-time constant, so a cut by entry costs what a cut by
// literal positions costs.
//
// A few readers cut only part of a field (the relation report takes 45 of the 63 characters of
// a consultation line's name; the Brasíndice code is read in its laboratory, medicine and
// presentation parts): such parts are derived from their field here, never written as numbers
// of their own.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace zub::smh {

// What a field holds and how it is filled.
enum class Forma {
    Literal,    // fixed bytes ("SMH", "00", the record type)
    Digitos,    // a number, right-aligned and zero-filled
    Texto,      // a text, left-aligned and blank-filled
    Centavos,   // an amount in whole cents, zero-filled
    Data,       // a date as ddmmyy
    MesDia,     // a month and a day as mmdd
    Brancos,    // blanks
    TextoLivre, // a text written as it is, without filling (0 up to the width)
};

struct Campo {
    std::string_view nome;
    int inicio = 1;  // 1-based
    int largura = 0; // in bytes
    Forma forma = Forma::Texto;

    // The last position, inclusive.
    constexpr int fim() const { return inicio + largura - 1; }
};

// The part of a field from `deslocamento` (0-based, inside the field) `largura` wide; a part
// outside its field does not compile where a constant is asked.
constexpr Campo Parte(const Campo& c, int deslocamento, int largura, std::string_view nome = {}) {
    if (deslocamento < 0 || largura < 1 || deslocamento + largura > c.largura)
        throw "parte fora do campo";
    const Forma forma = c.forma == Forma::Data || c.forma == Forma::MesDia ? Forma::Digitos : c.forma;
    return {nome.empty() ? c.nome : nome, c.inicio + deslocamento, largura, forma};
}
// From the start of `a` to the end of `b` (the month and year of a note as one period).
constexpr Campo Ate(const Campo& a, const Campo& b, std::string_view nome) {
    if (b.fim() < a.inicio)
        throw "campos fora de ordem";
    return {nome, a.inicio, b.fim() - a.inicio + 1, Forma::Digitos};
}
// The day, month and two-digit year of a ddmmyy date.
constexpr Campo DiaDe(const Campo& data) {
    return Parte(data, 0, 2);
}
constexpr Campo MesDe(const Campo& data) {
    return Parte(data, 2, 2);
}
constexpr Campo AnoDe(const Campo& data) {
    return Parte(data, 4, 2);
}

// One record type: its fields in order and its length. `maximo` exceeds `comprimento` only
// where the record ends with a text written without filling.
struct Registro {
    std::string_view nome;
    int comprimento = 0;
    int maximo = 0;
    std::span<const Campo> campos;
};

// ---- the header, first line of every kind ----
namespace Cabecalho {
inline constexpr Campo Sistema{"Sistema", 1, 3, Forma::Literal};
inline constexpr Campo CgcCpf{"CgcCpf", 4, 14, Forma::Digitos};
inline constexpr Campo QuantNotas{"QuantNotas", 18, 4, Forma::Digitos};
inline constexpr Campo QuantLanc{"QuantLanc", 22, 5, Forma::Digitos};
inline constexpr Campo TipoPrest{"TipoPrest", 27, 2, Forma::Digitos};
inline constexpr Campo CodigoPrest{"CodigoPrest", 29, 6, Forma::Digitos};
// The provider's name is 46 wide in ".025", 45 in ".035"/".055", 126 in the bill files.
inline constexpr Campo NomePrest025{"NomePrest", 35, 46, Forma::Texto};
inline constexpr Campo NomePrestNota{"NomePrest", 35, 45, Forma::Texto};
inline constexpr Campo NomePrestConta{"NomePrest", 35, 126, Forma::Texto};
} // namespace Cabecalho

// ---- the consultation file (".025", TR 25), every record 80 long ----
namespace Designativo025 {
inline constexpr Campo Zeros{"Zeros", 1, 2, Forma::Literal};
inline constexpr Campo TR{"TR", 3, 2, Forma::Literal};
inline constexpr Campo QuantLanc{"QuantLanc", 5, 2, Forma::Digitos};
inline constexpr Campo CgcCpf{"CgcCpf", 7, 14, Forma::Digitos};
inline constexpr Campo TipoPrest{"TipoPrest", 21, 2, Forma::Digitos};
inline constexpr Campo Mes{"Mes", 23, 2, Forma::Digitos};
inline constexpr Campo Ano{"Ano", 25, 2, Forma::Digitos};
inline constexpr Campo Numero{"Numero", 27, 3, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 30, 51, Forma::Brancos};
} // namespace Designativo025

namespace Lancamento025 {
inline constexpr Campo Sequencia{"Sequencia", 1, 2, Forma::Digitos};
inline constexpr Campo Matricula{"Matricula", 3, 13, Forma::Digitos};
inline constexpr Campo Dia{"Dia", 16, 2, Forma::Digitos};
inline constexpr Campo Nome{"Nome", 18, 63, Forma::Texto};
} // namespace Lancamento025

// ---- the complementary-care file (".035", TR 35) ----
namespace Designativo035 {
inline constexpr Campo Zeros{"Zeros", 1, 2, Forma::Literal};
inline constexpr Campo TR{"TR", 3, 2, Forma::Literal};
inline constexpr Campo QuantLanc{"QuantLanc", 5, 2, Forma::Digitos};
inline constexpr Campo CgcCpf{"CgcCpf", 7, 14, Forma::Digitos};
inline constexpr Campo ValorTotal{"ValorTotal", 21, 13, Forma::Centavos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 34, 9, Forma::Centavos};
inline constexpr Campo TipoPrest{"TipoPrest", 43, 2, Forma::Digitos};
inline constexpr Campo Mes{"Mes", 45, 2, Forma::Digitos};
inline constexpr Campo Ano{"Ano", 47, 2, Forma::Digitos};
inline constexpr Campo Numero{"Numero", 49, 5, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 54, 28, Forma::Brancos};
} // namespace Designativo035

// 81 long, then the file name of the line's PDF attachment as it is (nothing when none).
namespace Lancamento035 {
inline constexpr Campo Sequencia{"Sequencia", 1, 2, Forma::Digitos};
inline constexpr Campo Matricula{"Matricula", 3, 13, Forma::Digitos};
inline constexpr Campo TipoSolic{"TipoSolic", 16, 2, Forma::Digitos};
inline constexpr Campo CodigoSolic{"CodigoSolic", 18, 6, Forma::Digitos};
inline constexpr Campo Dia{"Dia", 24, 2, Forma::Digitos};
inline constexpr Campo CodigoAtend{"CodigoAtend", 26, 8, Forma::Digitos};
inline constexpr Campo Quantidade{"Quantidade", 34, 5, Forma::Digitos};
inline constexpr Campo Nome{"Nome", 39, 43, Forma::Texto};
inline constexpr Campo ArquivoPDF{"ArquivoPDF", 82, 50, Forma::TextoLivre};
} // namespace Lancamento035

// ---- the emergency-care file (".055", TR 55), records 99 long ----
namespace Designativo055 {
inline constexpr Campo Zeros{"Zeros", 1, 2, Forma::Literal};
inline constexpr Campo TR{"TR", 3, 2, Forma::Literal};
inline constexpr Campo QuantLanc{"QuantLanc", 5, 2, Forma::Digitos};
inline constexpr Campo QuantMatriculas{"QuantMatriculas", 7, 2, Forma::Digitos};
inline constexpr Campo CodigoPrest{"CodigoPrest", 9, 6, Forma::Digitos};
inline constexpr Campo TipoPrest{"TipoPrest", 15, 2, Forma::Digitos};
inline constexpr Campo ValorTotal{"ValorTotal", 17, 13, Forma::Centavos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 30, 13, Forma::Centavos};
inline constexpr Campo Mes{"Mes", 43, 2, Forma::Digitos};
inline constexpr Campo Ano{"Ano", 45, 2, Forma::Digitos};
inline constexpr Campo Numero{"Numero", 47, 5, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 52, 48, Forma::Brancos};
} // namespace Designativo055

namespace Lancamento055 {
inline constexpr Campo Sequencia{"Sequencia", 1, 2, Forma::Digitos};
inline constexpr Campo Matricula{"Matricula", 3, 13, Forma::Digitos};
inline constexpr Campo Dia{"Dia", 16, 2, Forma::Digitos};
inline constexpr Campo CodigoAtend{"CodigoAtend", 18, 8, Forma::Digitos};
inline constexpr Campo Quantidade{"Quantidade", 26, 5, Forma::Digitos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 31, 10, Forma::Centavos};
inline constexpr Campo CGC{"CGC", 41, 14, Forma::Digitos};
inline constexpr Campo Nome{"Nome", 55, 45, Forma::Texto};
} // namespace Lancamento055

// ---- the bill files (".075" TR 75/76/77, ".085" TR 85/86/87), records 160 long ----
// A designativo has "00" at 14-15 (its `Ref`); the bill's, the expense sheets' and the service
// sheets' are told apart by their TR.
namespace DesignativoConta {
inline constexpr Campo Espacos{"Espacos", 1, 13, Forma::Brancos};
inline constexpr Campo Ref{"Ref", 14, 2, Forma::Literal};
inline constexpr Campo TR{"TR", 16, 2, Forma::Digitos};
inline constexpr Campo Folha{"Folha", 18, 2, Forma::Digitos};
inline constexpr Campo Matricula{"Matricula", 20, 13, Forma::Digitos};
inline constexpr Campo CID{"CID", 33, 6, Forma::Texto};
inline constexpr Campo QuantLanc{"QuantLanc", 39, 2, Forma::Digitos};
inline constexpr Campo CodigoPrest{"CodigoPrest", 41, 6, Forma::Digitos};
inline constexpr Campo TP{"TP", 47, 2, Forma::Digitos};
inline constexpr Campo MC{"MC", 49, 1, Forma::Digitos};
inline constexpr Campo DataInicio{"DataInicio", 50, 6, Forma::Data};
inline constexpr Campo DataFim{"DataFim", 56, 6, Forma::Data};
inline constexpr Campo NroGA{"NroGA", 62, 6, Forma::Digitos};
inline constexpr Campo NroNota{"NroNota", 68, 5, Forma::Digitos};
inline constexpr Campo ValorTotal{"ValorTotal", 73, 13, Forma::Centavos};
inline constexpr Campo FolDespIni{"FolDespIni", 86, 2, Forma::Digitos};
inline constexpr Campo FolDespFim{"FolDespFim", 88, 2, Forma::Digitos};
inline constexpr Campo TotalDespesas{"TotalDespesas", 90, 13, Forma::Centavos};
inline constexpr Campo FolServIni{"FolServIni", 103, 2, Forma::Digitos};
inline constexpr Campo FolServFim{"FolServFim", 105, 2, Forma::Digitos};
inline constexpr Campo TotalServicos{"TotalServicos", 107, 13, Forma::Centavos};
inline constexpr Campo ValorHonorarios{"ValorHonorarios", 120, 13, Forma::Centavos};
inline constexpr Campo Filler{"Filler", 133, 28, Forma::Brancos};
} // namespace DesignativoConta

// An expense or service sheet's designativo: the bill designativo's fields up to the start
// date and its number, the sheet's totals, blanks elsewhere.
namespace DesignativoFolha {
inline constexpr Campo Espacos{"Espacos", 1, 13, Forma::Brancos};
inline constexpr Campo Ref{"Ref", 14, 2, Forma::Literal};
inline constexpr Campo TR{"TR", 16, 2, Forma::Digitos};
inline constexpr Campo Folha{"Folha", 18, 2, Forma::Digitos};
inline constexpr Campo Matricula{"Matricula", 20, 13, Forma::Digitos};
inline constexpr Campo Brancos33{"Brancos", 33, 6, Forma::Brancos};
inline constexpr Campo QuantLanc{"QuantLanc", 39, 2, Forma::Digitos};
inline constexpr Campo CodigoPrest{"CodigoPrest", 41, 6, Forma::Digitos};
inline constexpr Campo TP{"TP", 47, 2, Forma::Digitos};
inline constexpr Campo Brancos49{"Brancos", 49, 1, Forma::Brancos};
inline constexpr Campo DataInicio{"DataInicio", 50, 6, Forma::Data};
inline constexpr Campo Brancos56{"Brancos", 56, 12, Forma::Brancos};
inline constexpr Campo NroNota{"NroNota", 68, 5, Forma::Digitos};
inline constexpr Campo Brancos73{"Brancos", 73, 47, Forma::Brancos};
inline constexpr Campo ValorFolha{"ValorFolha", 120, 13, Forma::Centavos}; // ValorDespesas or ValorServicos
inline constexpr Campo ValorMatMed{"ValorMatMed", 133, 13, Forma::Centavos};
inline constexpr Campo Filler{"Filler", 146, 15, Forma::Brancos};
} // namespace DesignativoFolha

// A fee, expense or service line; the Brasíndice code and the unit only on expense lines.
namespace LancamentoConta {
inline constexpr Campo Espacos{"Espacos", 1, 13, Forma::Brancos};
inline constexpr Campo Ref{"Ref", 14, 2, Forma::Digitos}; // the line's sequence
inline constexpr Campo TR{"TR", 16, 2, Forma::Digitos};
inline constexpr Campo Folha{"Folha", 18, 2, Forma::Digitos};
inline constexpr Campo PeriodoInicio{"PeriodoInicio", 20, 4, Forma::MesDia};
inline constexpr Campo CGCCPF{"CGCCPF", 24, 14, Forma::Digitos};
inline constexpr Campo Codigo{"Codigo", 38, 8, Forma::Digitos};
inline constexpr Campo Dias{"Dias", 46, 2, Forma::Digitos};
inline constexpr Campo OcorrDias{"OcorrDias", 48, 5, Forma::Digitos};
inline constexpr Campo Aux{"Aux", 53, 2, Forma::Digitos};
inline constexpr Campo ViasAcesso{"ViasAcesso", 55, 2, Forma::Digitos};
inline constexpr Campo Urgencia{"Urgencia", 57, 2, Forma::Digitos};
inline constexpr Campo Valor{"Valor", 59, 11, Forma::Centavos};
inline constexpr Campo Brasindice{"Brasindice", 70, 13, Forma::Texto};
inline constexpr Campo UnidadeMedida{"unidadeMedida", 83, 3, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 86, 75, Forma::Brancos};

inline constexpr Campo MesInicio = Parte(PeriodoInicio, 0, 2, "MesInicio");
inline constexpr Campo DiaInicio = Parte(PeriodoInicio, 2, 2, "DiaInicio");
// The Brasíndice code's laboratory (4), medicine (5) and presentation (4).
inline constexpr Campo BrasindiceLabo = Parte(Brasindice, 0, 4, "BI_Labo");
inline constexpr Campo BrasindiceMedi = Parte(Brasindice, 4, 5, "BI_Medi");
inline constexpr Campo BrasindiceApre = Parte(Brasindice, 9, 4, "BI_Apre");
} // namespace LancamentoConta

// The older expense line: positions 1-69 as the current one, a 12-character Brasíndice code
// (laboratory 3, medicine 5, presentation 4) and the unit right after it, blanks from 85 on.
namespace LancamentoContaAntigo {
inline constexpr Campo Brasindice{"Brasindice", 70, 12, Forma::Texto};
inline constexpr Campo UnidadeMedida{"unidadeMedida", 82, 3, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 85, 76, Forma::Brancos};

inline constexpr Campo BrasindiceLabo = Parte(Brasindice, 0, 3, "BI_Labo");
inline constexpr Campo BrasindiceMedi = Parte(Brasindice, 3, 5, "BI_Medi");
inline constexpr Campo BrasindiceApre = Parte(Brasindice, 8, 4, "BI_Apre");
// A 10-character code in the 12 (laboratory 3, medicine 4, presentation 3).
inline constexpr Campo Brasindice10Labo = Parte(Brasindice, 0, 3, "BI_Labo");
inline constexpr Campo Brasindice10Medi = Parte(Brasindice, 3, 4, "BI_Medi");
inline constexpr Campo Brasindice10Apre = Parte(Brasindice, 7, 3, "BI_Apre");
} // namespace LancamentoContaAntigo

// ---- every record type, for the checks of the layouts themselves ----
namespace detalhe {
using namespace Cabecalho;
inline constexpr Campo Cabecalho025[] = {Sistema,   CgcCpf,      QuantNotas,  QuantLanc,
                                         TipoPrest, CodigoPrest, NomePrest025};
inline constexpr Campo CabecalhoNota[] = {Sistema,   CgcCpf,      QuantNotas,   QuantLanc,
                                          TipoPrest, CodigoPrest, NomePrestNota};
inline constexpr Campo CabecalhoConta[] = {Sistema,   CgcCpf,      QuantNotas,    QuantLanc,
                                           TipoPrest, CodigoPrest, NomePrestConta};
inline constexpr Campo D025[] = {Designativo025::Zeros,  Designativo025::TR,        Designativo025::QuantLanc,
                                 Designativo025::CgcCpf, Designativo025::TipoPrest, Designativo025::Mes,
                                 Designativo025::Ano,    Designativo025::Numero,    Designativo025::Filler};
inline constexpr Campo L025[] = {Lancamento025::Sequencia, Lancamento025::Matricula, Lancamento025::Dia,
                                 Lancamento025::Nome};
inline constexpr Campo D035[] = {
    Designativo035::Zeros,     Designativo035::TR,         Designativo035::QuantLanc,
    Designativo035::CgcCpf,    Designativo035::ValorTotal, Designativo035::ValorMatMed,
    Designativo035::TipoPrest, Designativo035::Mes,        Designativo035::Ano,
    Designativo035::Numero,    Designativo035::Filler};
inline constexpr Campo L035[] = {
    Lancamento035::Sequencia,   Lancamento035::Matricula, Lancamento035::TipoSolic,
    Lancamento035::CodigoSolic, Lancamento035::Dia,       Lancamento035::CodigoAtend,
    Lancamento035::Quantidade,  Lancamento035::Nome,      Lancamento035::ArquivoPDF};
inline constexpr Campo D055[] = {Designativo055::Zeros,       Designativo055::TR,
                                 Designativo055::QuantLanc,   Designativo055::QuantMatriculas,
                                 Designativo055::CodigoPrest, Designativo055::TipoPrest,
                                 Designativo055::ValorTotal,  Designativo055::ValorMatMed,
                                 Designativo055::Mes,         Designativo055::Ano,
                                 Designativo055::Numero,      Designativo055::Filler};
inline constexpr Campo L055[] = {
    Lancamento055::Sequencia,  Lancamento055::Matricula,   Lancamento055::Dia, Lancamento055::CodigoAtend,
    Lancamento055::Quantidade, Lancamento055::ValorMatMed, Lancamento055::CGC, Lancamento055::Nome};
inline constexpr Campo DConta[] = {DesignativoConta::Espacos,
                                   DesignativoConta::Ref,
                                   DesignativoConta::TR,
                                   DesignativoConta::Folha,
                                   DesignativoConta::Matricula,
                                   DesignativoConta::CID,
                                   DesignativoConta::QuantLanc,
                                   DesignativoConta::CodigoPrest,
                                   DesignativoConta::TP,
                                   DesignativoConta::MC,
                                   DesignativoConta::DataInicio,
                                   DesignativoConta::DataFim,
                                   DesignativoConta::NroGA,
                                   DesignativoConta::NroNota,
                                   DesignativoConta::ValorTotal,
                                   DesignativoConta::FolDespIni,
                                   DesignativoConta::FolDespFim,
                                   DesignativoConta::TotalDespesas,
                                   DesignativoConta::FolServIni,
                                   DesignativoConta::FolServFim,
                                   DesignativoConta::TotalServicos,
                                   DesignativoConta::ValorHonorarios,
                                   DesignativoConta::Filler};
inline constexpr Campo DFolha[] = {
    DesignativoFolha::Espacos,     DesignativoFolha::Ref,         DesignativoFolha::TR,
    DesignativoFolha::Folha,       DesignativoFolha::Matricula,   DesignativoFolha::Brancos33,
    DesignativoFolha::QuantLanc,   DesignativoFolha::CodigoPrest, DesignativoFolha::TP,
    DesignativoFolha::Brancos49,   DesignativoFolha::DataInicio,  DesignativoFolha::Brancos56,
    DesignativoFolha::NroNota,     DesignativoFolha::Brancos73,   DesignativoFolha::ValorFolha,
    DesignativoFolha::ValorMatMed, DesignativoFolha::Filler};
inline constexpr Campo LConta[] = {
    LancamentoConta::Espacos, LancamentoConta::Ref,           LancamentoConta::TR,
    LancamentoConta::Folha,   LancamentoConta::PeriodoInicio, LancamentoConta::CGCCPF,
    LancamentoConta::Codigo,  LancamentoConta::Dias,          LancamentoConta::OcorrDias,
    LancamentoConta::Aux,     LancamentoConta::ViasAcesso,    LancamentoConta::Urgencia,
    LancamentoConta::Valor,   LancamentoConta::Brasindice,    LancamentoConta::UnidadeMedida,
    LancamentoConta::Filler};
// The older expense line: the current one up to its value, then its own code, unit and filler.
inline constexpr Campo LContaAntigo[] = {LancamentoConta::Espacos,
                                         LancamentoConta::Ref,
                                         LancamentoConta::TR,
                                         LancamentoConta::Folha,
                                         LancamentoConta::PeriodoInicio,
                                         LancamentoConta::CGCCPF,
                                         LancamentoConta::Codigo,
                                         LancamentoConta::Dias,
                                         LancamentoConta::OcorrDias,
                                         LancamentoConta::Aux,
                                         LancamentoConta::ViasAcesso,
                                         LancamentoConta::Urgencia,
                                         LancamentoConta::Valor,
                                         LancamentoContaAntigo::Brasindice,
                                         LancamentoContaAntigo::UnidadeMedida,
                                         LancamentoContaAntigo::Filler};
} // namespace detalhe

inline constexpr std::array<Registro, 13> Registros{{
    {"Cabecalho025", 80, 80, detalhe::Cabecalho025},
    {"CabecalhoNota", 79, 79, detalhe::CabecalhoNota},
    {"CabecalhoConta", 160, 160, detalhe::CabecalhoConta},
    {"Designativo025", 80, 80, detalhe::D025},
    {"Lancamento025", 80, 80, detalhe::L025},
    {"Designativo035", 81, 81, detalhe::D035},
    {"Lancamento035", 81, 131, detalhe::L035},
    {"Designativo055", 99, 99, detalhe::D055},
    {"Lancamento055", 99, 99, detalhe::L055},
    {"DesignativoConta", 160, 160, detalhe::DConta},
    {"DesignativoFolha", 160, 160, detalhe::DFolha},
    {"LancamentoConta", 160, 160, detalhe::LConta},
    {"LancamentoContaAntigo", 160, 160, detalhe::LContaAntigo},
}};

} // namespace zub::smh
