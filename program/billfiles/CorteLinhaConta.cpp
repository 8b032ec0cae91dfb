/*
 * Lists the fields in which two cuts of one bill line differ. Both cuts are fed into one
 * DiferencasDeCorte, field by field: the line views, the numbers, the two indicators as raw bytes
 * and the yes/no answers. Its list is then returned, and that list is empty when every field
 * agrees.
 */
#include "program/billfiles/CorteLinhaConta.h"

#include "program/arquivos/DiferencasDeCorte.h"

namespace zub::corte_conta {

QStringList CamposDiferentes(const CorteLinha& a, const CorteLinha& b) {
    DiferencasDeCorte d(a.v, b.v);
    d.vista("linha", a.v, b.v);
    d.numero("Ref", a.ref, b.ref);
    d.numero("TR", a.trLinha, b.trLinha);
    d.numero("Folha", a.folha, b.folha);
    d.numero("Dias", a.dias, b.dias);
    d.numero("OcorrDias", a.ocorr, b.ocorr);
    d.numero("Valor", a.valor, b.valor);
    d.numero("periodo", a.periodo, b.periodo);
    d.vista("CGCCPF", a.cgc, b.cgc);
    d.vista("Codigo", a.codigo, b.codigo);
    d.vista("Urgencia", a.urgencia, b.urgencia);
    d.vista("Brasindice", a.brasindice, b.brasindice);
    d.vista("unidadeMedida", a.unidade, b.unidade);
    d.vista("Filler", a.filler, b.filler);
    // Each indicator is compared as its two zero-filled bytes through vista().
    d.bytes("Aux", a.aux.vista(), b.aux.vista());
    d.bytes("ViasAcesso", a.vias.vista(), b.vias.vista());
    d.marca("antigo", a.antigo, b.antigo);
    d.marca("inicioEmBranco", a.inicioEmBranco, b.inicioEmBranco);
    d.marca("comUnidade", a.comUnidade, b.comUnidade);
    d.marca("materialBrasindice", a.materialBrasindice, b.materialBrasindice);
    d.marca("semBrasindice", a.semBrasindice, b.semBrasindice);
    d.marca("brasindiceComValor", a.brasindiceComValor, b.brasindiceComValor);
    d.marca("fillerEmBranco", a.fillerEmBranco, b.fillerEmBranco);
    return d.lista();
}

} // namespace zub::corte_conta
