/*
 * Compares two cuts of the same line field by field. Numbers go through numero and byte views
 * through vista, and the result is the list of differing fields that DiferencasDeCorte collects.
 */
#include "program/arquivos/DiferencasDeCorte.h"
#include "program/notefiles/DiscoNota.h"

namespace zub {

QStringList CamposDiferentes(QByteArrayView linha, const LinhaLida& a, const LinhaLida& b) {
    DiferencasDeCorte d(linha, linha);
    d.numero("Sequencia", a.seq, b.seq);
    d.vista("Matricula", a.matricula, b.matricula);
    d.vista("TipoSolic", a.tipoSolic, b.tipoSolic);
    d.vista("CodigoSolic", a.codigoSolic, b.codigoSolic);
    d.numero("Dia", a.dia, b.dia);
    d.vista("CodigoAtend", a.codigoAtend, b.codigoAtend);
    d.numero("Quantidade", a.quantidade, b.quantidade);
    d.numero("ValorMatMed", a.valorMatMed, b.valorMatMed);
    d.vista("Nome", a.nome, b.nome);
    return d.lista();
}

} // namespace zub
