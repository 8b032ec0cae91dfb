// The quick way through a note line of the usual shape that every kind shares: the line's
// digits tested and its sequence and beneficiary number cut, and the rules of the same names
// in every kind, inline where the kinds read their lines.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/notefiles/DiscoNota.h"

namespace zub {

inline bool RegrasCritica::cortaDigitos(QByteArrayView l, int digitos, LinhaLida& r) {
    namespace Lan = smh::Lancamento025;
    if (digitos < Lan::Matricula.fim() || !arquivo_smh::DigitosNoInicio(l, digitos))
        return false;
    r = LinhaLida{};
    r.seq = int(arquivo_smh::ValorDosDigitos<Lan::Sequencia.largura>(l.data() + Lan::Sequencia.inicio - 1));
    r.matricula = Fatia(l, Lan::Matricula);
    return true;
}

inline bool RegrasCritica::regrasComunsPassam(const EstadoNota& e) {
    const LinhaLida& r = e.l;
    return SequenciaAceita(r.seq, e.n.ultimaSeq, e.ctx.geracao) &&
           arquivo_smh::MatriculaDeDigitosValidaEm16(r.matricula.data() - 2) && r.dia >= 1 &&
           r.dia <= e.n.diasNoMes && arquivo_smh::CodigoDeOitoDigitosValidoEm16(r.codigoAtend.data() - 8) &&
           r.quantidade >= 1;
}

} // namespace zub
