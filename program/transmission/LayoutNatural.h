// The record layouts of the natural file, the transmission form of a billing file, written once
// in the style of program/core/LayoutSMH.h: for every record the conversion writes, its fields
// by name, 1-based start, width and form, in the order they are written. Every record is 160
// long. The conversion (ArquivoNatural.cpp) fills the constant fields by these widths and reads
// the billing file's fields through LayoutSMH.h; a field copied from the billing file has the
// width of its source field there.
#pragma once

#include "program/core/LayoutSMH.h"

#include <array>

namespace zub::natural {

using smh::Campo;
using smh::Forma;
using smh::Registro;

inline constexpr int Comprimento = 160;

// The billing file's fields the transmission reads beyond the single fields of LayoutSMH.h.
namespace origem {
// The provider's type and code in the header (8 digits).
inline constexpr Campo Prestador =
    smh::Ate(smh::Cabecalho::TipoPrest, smh::Cabecalho::CodigoPrest, "Prestador");
inline constexpr Campo MesAno035 = smh::Ate(smh::Designativo035::Mes, smh::Designativo035::Ano, "MesAno");
inline constexpr Campo MesAno055 = smh::Ate(smh::Designativo055::Mes, smh::Designativo055::Ano, "MesAno");
// A bill file's record key: "00" and the TR on a designativo, the sequence and the TR on a line.
inline constexpr Campo ChaveConta = smh::Ate(smh::LancamentoConta::Ref, smh::LancamentoConta::TR, "Chave");
inline constexpr Campo CamposConta =
    smh::Ate(smh::DesignativoConta::Matricula, smh::DesignativoConta::ValorHonorarios, "Campos");
inline constexpr Campo CamposFolha =
    smh::Ate(smh::DesignativoFolha::TR, smh::DesignativoFolha::ValorMatMed, "Campos");
inline constexpr Campo CamposHonorario =
    smh::Ate(smh::LancamentoConta::TR, smh::LancamentoConta::Valor, "Campos");
inline constexpr Campo CamposServico =
    smh::Ate(smh::LancamentoConta::TR, smh::LancamentoConta::UnidadeMedida, "Campos");
// The older expense line's medicine and presentation parts of the Brasíndice code, as one.
inline constexpr Campo MedicamentoApresentacaoAntigo = smh::Ate(
    smh::LancamentoContaAntigo::BrasindiceMedi, smh::LancamentoContaAntigo::BrasindiceApre, "BI_MediApre");
} // namespace origem

// ---- the header, from the billing file's header ("31" and the group: 4 notes, 5 bills) ----
namespace Cabecalho {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Fixo{"Fixo", 4, 20, Forma::Literal}; // "0000", ten blanks, "000000"
inline constexpr Campo QuantNotas{"QuantNotas", 24, 4, Forma::Digitos};
inline constexpr Campo QuantNotasRepetida{"QuantNotas", 28, 4, Forma::Digitos};
inline constexpr Campo Zeros32{"Zeros", 32, 4, Forma::Literal};
inline constexpr Campo QuantLanc{"QuantLanc", 36, 5, Forma::Digitos};
inline constexpr Campo QuantLancRepetida{"QuantLanc", 41, 5, Forma::Digitos};
inline constexpr Campo Zeros46{"Zeros", 46, 6, Forma::Literal};
inline constexpr Campo Brancos52{"Brancos", 52, 68, Forma::Brancos};
// The transmission name without the user code, as it is.
inline constexpr Campo NomeEnvio{"NomeEnvio", 120, 25, Forma::TextoLivre};
inline constexpr Campo Hora{"Hora", 145, 6, Forma::Digitos};                // hhmmss
inline constexpr Campo DataLeiaute{"DataLeiaute", 151, 10, Forma::Literal}; // dd/mm/yyyy
} // namespace Cabecalho

// ---- a note's designativo (".035" and ".055") ----
// "324", ten zeros, two blanks, the TR and "00"; the count of lines twice; the note's fields;
// its check total; blanks.
namespace DesignativoNota {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Zeros{"Zeros", 4, 10, Forma::Literal};
inline constexpr Campo Brancos14{"Brancos", 14, 2, Forma::Brancos};
inline constexpr Campo TR{"TR", 16, 4, Forma::Literal}; // "3500" or "5500"
inline constexpr Campo QuantLanc{"QuantLanc", 20, 2, Forma::Digitos};
inline constexpr Campo QuantLancRepetida{"QuantLanc", 22, 2, Forma::Digitos};
} // namespace DesignativoNota

namespace Designativo035 {
inline constexpr Campo CgcCpf{"CgcCpf", 24, 14, Forma::Digitos};
inline constexpr Campo ValorTotal{"ValorTotal", 38, 13, Forma::Centavos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 51, 9, Forma::Centavos};
inline constexpr Campo TipoPrest{"TipoPrest", 60, 2, Forma::Digitos};
inline constexpr Campo MesAno{"MesAno", 62, 4, Forma::Digitos};
inline constexpr Campo Numero{"Numero", 66, 5, Forma::Digitos};
inline constexpr Campo TotalControle{"TotalControle", 71, 13, Forma::Texto}; // right-aligned
inline constexpr Campo Filler{"Filler", 84, 77, Forma::Brancos};
} // namespace Designativo035

namespace Designativo055 {
inline constexpr Campo CodigoPrest{"CodigoPrest", 24, 6, Forma::Digitos};
inline constexpr Campo TipoPrest{"TipoPrest", 30, 2, Forma::Digitos};
inline constexpr Campo ValorTotal{"ValorTotal", 32, 13, Forma::Centavos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 45, 13, Forma::Centavos};
inline constexpr Campo MesAno{"MesAno", 58, 4, Forma::Digitos};
inline constexpr Campo Numero{"Numero", 62, 5, Forma::Digitos};
inline constexpr Campo TotalControle{"TotalControle", 67, 14, Forma::Texto}; // right-aligned
inline constexpr Campo Filler{"Filler", 81, 80, Forma::Brancos};
} // namespace Designativo055

// ---- a note's line (".035" and ".055") ----
// "334", ten zeros, the line's sequence, the TR and "00", the line's fields.
namespace LancamentoNota {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Zeros{"Zeros", 4, 10, Forma::Literal};
inline constexpr Campo Sequencia{"Sequencia", 14, 2, Forma::Digitos};
inline constexpr Campo TR{"TR", 16, 4, Forma::Literal}; // "3500" or "5500"
inline constexpr Campo Matricula{"Matricula", 20, 13, Forma::Digitos};
} // namespace LancamentoNota

namespace Lancamento035 {
inline constexpr Campo TipoSolic{"TipoSolic", 33, 2, Forma::Digitos};
inline constexpr Campo CodigoSolic{"CodigoSolic", 35, 6, Forma::Digitos};
inline constexpr Campo Dia{"Dia", 41, 2, Forma::Digitos};
inline constexpr Campo CodigoAtend{"CodigoAtend", 43, 8, Forma::Digitos};
inline constexpr Campo Quantidade{"Quantidade", 51, 5, Forma::Digitos};
inline constexpr Campo Zeros56{"Zeros", 56, 3, Forma::Literal};
// The PDF's transmission name, blank-filled (blanks when the line names no PDF).
inline constexpr Campo NomePDF{"NomePDF", 59, 100, Forma::Texto};
inline constexpr Campo Filler{"Filler", 159, 2, Forma::Brancos};
} // namespace Lancamento035

namespace Lancamento055 {
inline constexpr Campo Dia{"Dia", 33, 2, Forma::Digitos};
inline constexpr Campo CodigoAtend{"CodigoAtend", 35, 8, Forma::Digitos};
inline constexpr Campo Quantidade{"Quantidade", 43, 5, Forma::Digitos};
inline constexpr Campo ValorMatMed{"ValorMatMed", 48, 10, Forma::Centavos};
inline constexpr Campo CGC{"CGC", 58, 14, Forma::Digitos};
inline constexpr Campo Zeros72{"Zeros", 72, 16, Forma::Literal};
inline constexpr Campo Filler{"Filler", 88, 73, Forma::Brancos};
} // namespace Lancamento055

// ---- the bill files (".075", ".085") ----
// A bill's designativo: "325", ten zeros, two blanks, its TR and "00", then its fields from the
// matrícula to the fees' value as they are.
namespace DesignativoConta {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Zeros{"Zeros", 4, 10, Forma::Literal};
inline constexpr Campo Brancos14{"Brancos", 14, 2, Forma::Brancos};
inline constexpr Campo TR{"TR", 16, 2, Forma::Digitos};
inline constexpr Campo Zeros18{"Zeros", 18, 2, Forma::Literal};
inline constexpr Campo Campos{"Campos", 20, 113, Forma::TextoLivre}; // Matricula to ValorHonorarios
inline constexpr Campo Filler{"Filler", 133, 28, Forma::Brancos};
} // namespace DesignativoConta

// An expense or service sheet's designativo: "325", ten zeros, two blanks, then its fields from
// the TR to the material value as they are.
namespace DesignativoFolha {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Zeros{"Zeros", 4, 10, Forma::Literal};
inline constexpr Campo Brancos14{"Brancos", 14, 2, Forma::Brancos};
inline constexpr Campo Campos{"Campos", 16, 130, Forma::TextoLivre}; // TR to ValorMatMed
inline constexpr Campo Filler{"Filler", 146, 15, Forma::Brancos};
} // namespace DesignativoFolha

// A bill's line: "335", ten zeros, the line's sequence, then its fields from the TR on: up to
// the value on fee lines, with the Brasíndice code and unit in their current width after 16
// zeros on expense lines, up to the unit on service lines.
namespace LancamentoConta {
inline constexpr Campo Registro{"Registro", 1, 3, Forma::Literal};
inline constexpr Campo Zeros{"Zeros", 4, 10, Forma::Literal};
inline constexpr Campo Ref{"Ref", 14, 2, Forma::Digitos};
inline constexpr Campo Campos{"Campos", 16, 54, Forma::TextoLivre}; // TR to Valor
} // namespace LancamentoConta

namespace LancamentoHonorario {
inline constexpr Campo Filler{"Filler", 70, 91, Forma::Brancos};
} // namespace LancamentoHonorario

namespace LancamentoDespesa {
inline constexpr Campo Zeros70{"Zeros", 70, 16, Forma::Literal};
inline constexpr Campo Brasindice{"Brasindice", 86, 13, Forma::Texto};
inline constexpr Campo UnidadeMedida{"unidadeMedida", 99, 3, Forma::Digitos};
inline constexpr Campo Filler{"Filler", 102, 59, Forma::Brancos};
} // namespace LancamentoDespesa

namespace LancamentoServico {
inline constexpr Campo Campos{"Campos", 16, 70, Forma::TextoLivre}; // TR to unidadeMedida
inline constexpr Campo Filler{"Filler", 86, 75, Forma::Brancos};
} // namespace LancamentoServico

// ---- every record, for the checks of the layouts themselves ----
namespace detalhe {
inline constexpr Campo Cab[] = {Cabecalho::Registro,           Cabecalho::Fixo,    Cabecalho::QuantNotas,
                                Cabecalho::QuantNotasRepetida, Cabecalho::Zeros32, Cabecalho::QuantLanc,
                                Cabecalho::QuantLancRepetida,  Cabecalho::Zeros46, Cabecalho::Brancos52,
                                Cabecalho::NomeEnvio,          Cabecalho::Hora,    Cabecalho::DataLeiaute};
inline constexpr Campo D035[] = {
    DesignativoNota::Registro,     DesignativoNota::Zeros,     DesignativoNota::Brancos14,
    DesignativoNota::TR,           DesignativoNota::QuantLanc, DesignativoNota::QuantLancRepetida,
    Designativo035::CgcCpf,        Designativo035::ValorTotal, Designativo035::ValorMatMed,
    Designativo035::TipoPrest,     Designativo035::MesAno,     Designativo035::Numero,
    Designativo035::TotalControle, Designativo035::Filler};
inline constexpr Campo D055[] = {
    DesignativoNota::Registro,     DesignativoNota::Zeros,     DesignativoNota::Brancos14,
    DesignativoNota::TR,           DesignativoNota::QuantLanc, DesignativoNota::QuantLancRepetida,
    Designativo055::CodigoPrest,   Designativo055::TipoPrest,  Designativo055::ValorTotal,
    Designativo055::ValorMatMed,   Designativo055::MesAno,     Designativo055::Numero,
    Designativo055::TotalControle, Designativo055::Filler};
inline constexpr Campo L035[] = {
    LancamentoNota::Registro,   LancamentoNota::Zeros,     LancamentoNota::Sequencia,  LancamentoNota::TR,
    LancamentoNota::Matricula,  Lancamento035::TipoSolic,  Lancamento035::CodigoSolic, Lancamento035::Dia,
    Lancamento035::CodigoAtend, Lancamento035::Quantidade, Lancamento035::Zeros56,     Lancamento035::NomePDF,
    Lancamento035::Filler};
inline constexpr Campo L055[] = {
    LancamentoNota::Registro,   LancamentoNota::Zeros, LancamentoNota::Sequencia,  LancamentoNota::TR,
    LancamentoNota::Matricula,  Lancamento055::Dia,    Lancamento055::CodigoAtend, Lancamento055::Quantidade,
    Lancamento055::ValorMatMed, Lancamento055::CGC,    Lancamento055::Zeros72,     Lancamento055::Filler};
inline constexpr Campo DConta[] = {
    DesignativoConta::Registro, DesignativoConta::Zeros,  DesignativoConta::Brancos14, DesignativoConta::TR,
    DesignativoConta::Zeros18,  DesignativoConta::Campos, DesignativoConta::Filler};
inline constexpr Campo DFolha[] = {DesignativoFolha::Registro, DesignativoFolha::Zeros,
                                   DesignativoFolha::Brancos14, DesignativoFolha::Campos,
                                   DesignativoFolha::Filler};
inline constexpr Campo LHonorario[] = {LancamentoConta::Registro, LancamentoConta::Zeros,
                                       LancamentoConta::Ref, LancamentoConta::Campos,
                                       LancamentoHonorario::Filler};
inline constexpr Campo LDespesa[] = {
    LancamentoConta::Registro,        LancamentoConta::Zeros,     LancamentoConta::Ref,
    LancamentoConta::Campos,          LancamentoDespesa::Zeros70, LancamentoDespesa::Brasindice,
    LancamentoDespesa::UnidadeMedida, LancamentoDespesa::Filler};
inline constexpr Campo LServico[] = {LancamentoConta::Registro, LancamentoConta::Zeros, LancamentoConta::Ref,
                                     LancamentoServico::Campos, LancamentoServico::Filler};
} // namespace detalhe

inline constexpr std::array<Registro, 10> Registros{{
    {"Cabecalho", Comprimento, Comprimento, detalhe::Cab},
    {"Designativo035", Comprimento, Comprimento, detalhe::D035},
    {"Lancamento035", Comprimento, Comprimento, detalhe::L035},
    {"Designativo055", Comprimento, Comprimento, detalhe::D055},
    {"Lancamento055", Comprimento, Comprimento, detalhe::L055},
    {"DesignativoConta", Comprimento, Comprimento, detalhe::DConta},
    {"DesignativoFolha", Comprimento, Comprimento, detalhe::DFolha},
    {"LancamentoHonorario", Comprimento, Comprimento, detalhe::LHonorario},
    {"LancamentoDespesa", Comprimento, Comprimento, detalhe::LDespesa},
    {"LancamentoServico", Comprimento, Comprimento, detalhe::LServico},
}};

// Each record's fields follow one another from 1 to its length.
constexpr bool Contiguo(const Registro& r) {
    int proximo = 1;
    for (const Campo& c : r.campos) {
        if (c.inicio != proximo || c.largura < 1)
            return false;
        proximo = c.fim() + 1;
    }
    return proximo == r.comprimento + 1;
}
constexpr bool TodosContiguos() {
    for (const Registro& r : Registros)
        if (!Contiguo(r))
            return false;
    return true;
}
static_assert(TodosContiguos(), "a natural record whose fields leave a gap, overlap or miss its length");

} // namespace zub::natural
