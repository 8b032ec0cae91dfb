// The quick cut of a note line of the usual shape that every kind shares: the line's digits
// tested and its sequence and beneficiary number cut, inline where the kinds cut their lines.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/notefiles/DiscoNota.h"

namespace zub {

inline bool RegrasNotaArquivo::cortaDigitos(QByteArrayView l, int digitos, LinhaLida& r) {
    namespace Lan = smh::Lancamento025;
    if (digitos < Lan::Matricula.fim() || !arquivo_smh::DigitosNoInicio(l, digitos))
        return false;
    r = LinhaLida{};
    r.seq = int(arquivo_smh::ValorDosDigitos<Lan::Sequencia.largura>(l.data() + Lan::Sequencia.inicio - 1));
    r.matricula = Fatia(l, Lan::Matricula);
    return true;
}

} // namespace zub
