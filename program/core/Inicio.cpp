/*
 * Holds start-up steps: the text shown to a second running copy, the check for the local-mode file
 * that sets bModoLocal, and emptying the five folder filters.
 */
#include "program/core/Inicio.h"

#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"

namespace zub {

QString MensagemOutraCopia() {
    return QStringLiteral("Já existe uma cópia deste programa executando.Ele será encerrado.");
}

QString TituloOutraCopia() {
    return QStringLiteral("Aviso!");
}

bool ExisteArquivoModoLocal() {
    // The name is found without regard to case.
    const QString achado = AchaArquivo(PastaPrograma(), QStringLiteral("zubLocal.txt"));
    // AchaArquivo gives an empty string when no name matches; only then is the matched path itself
    // checked with ExisteArquivo.
    return !achado.isEmpty() && ExisteArquivo(achado);
}

void DefineModoLocal() {
    bModoLocal = ExisteArquivoModoLocal();
}

void LimpaFiltros() {
    sFiltroConsultaMedica.clear();
    sFiltroProntoAtendimento.clear();
    sFiltroAtendimentoComplementar.clear();
    sFiltroContaHospitalar.clear();
    sFiltroContaAmbulatorial.clear();
}

} // namespace zub
