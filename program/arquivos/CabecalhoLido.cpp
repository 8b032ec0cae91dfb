/*
 * Cuts the header record into its fields by the layout's slices, reading the two counts leniently
 * and the provider's name from CP1252.
 */
#include "program/arquivos/CabecalhoLido.h"

#include "comum/Numeros.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/core/LayoutSMH.h"

#include <cmath>
#include <string_view>

namespace zub {

qint64 ValCampo(QByteArrayView campo) {
    // A fractional reading is truncated toward zero before the cast, so a Val of 12.7 gives 12.
    return qint64(std::trunc(comum::Val(std::string_view(campo.data(), size_t(campo.size())))));
}

void CortaCabecalho(QByteArrayView l, CabecalhoLido& c, const char*& rotulo) {
    namespace Cab = smh::Cabecalho;
    // Each label is set before its cut, so a conversion that fails leaves the caller the name of
    // the field being cut.
    rotulo = "Sistema 0,3";
    c.sistema = Fatia(l, Cab::Sistema).toByteArray();
    rotulo = "CgcCpf 4,14";
    c.cgcCpf = TextoDoNumero(Fatia(l, Cab::CgcCpf).toByteArray());
    rotulo = "QuantNotas 18,4";
    c.notas = ValCampo(Fatia(l, Cab::QuantNotas));
    rotulo = "QuantLanc 22,5";
    c.lancamentos = ValCampo(Fatia(l, Cab::QuantLanc));
    rotulo = "NomePrest 35,45";
    c.nomePrest = DeCp1252(Fatia(l, Cab::NomePrestNota).toByteArray());
}

} // namespace zub
