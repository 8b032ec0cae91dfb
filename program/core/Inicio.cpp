#include "Inicio.h"

#include "Arquivos.h"
#include "Globais.h"

namespace zub {

bool ExisteArquivoModoLocal() {
    // The old system found the name without regard to case.
    const QString achado = AchaArquivo(PastaPrograma(), QStringLiteral("zubLocal.txt"));
    return !achado.isEmpty() && ExisteArquivo(achado);
}

void DefineModoLocal() { bModoLocal = ExisteArquivoModoLocal(); }

void LimpaFiltros() {
    sFiltroConsultaMedica.clear();
    sFiltroProntoAtendimento.clear();
    sFiltroAtendimentoComplementar.clear();
    sFiltroContaHospitalar.clear();
    sFiltroContaAmbulatorial.clear();
}

} // namespace zub
