/*
 * Checks two start-up routines through the globals they set: local mode follows whether
 * zubLocal.txt exists as a regular file, whatever its content, and clearing the filters empties
 * each of the five filter strings.
 */
#include "program/core/Globais.h"
#include "program/core/Inicio.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>

using namespace zub;

namespace {
class Inicio : public teste::AmbienteTeste {
protected:
    void TearDown() override {
        // Globals are reset before the environment's own teardown, so a mode or filter set in one
        // test never reaches the next.
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
};
} // namespace

TEST_F(Inicio, ModoLocalPelaPresencaDoArquivo) {
    DefineModoLocal();
    EXPECT_FALSE(bModoLocal) << "sem arquivo";
    gravaArquivo("zubLocal.txt", "");
    DefineModoLocal();
    EXPECT_TRUE(bModoLocal) << "arquivo vazio";
    QFile::remove(caminho("zubLocal.txt"));
    QDir().mkdir(caminho("zubLocal.txt"));
    DefineModoLocal();
    EXPECT_FALSE(bModoLocal) << "uma pasta com esse nome";
}

TEST_F(Inicio, LimpaOsCincoFiltros) {
    for (QString* f : {&sFiltroConsultaMedica, &sFiltroProntoAtendimento, &sFiltroAtendimentoComplementar,
                       &sFiltroContaHospitalar, &sFiltroContaAmbulatorial})
        *f = "Numero = 1";
    LimpaFiltros();
    for (QString* f : {&sFiltroConsultaMedica, &sFiltroProntoAtendimento, &sFiltroAtendimentoComplementar,
                       &sFiltroContaHospitalar, &sFiltroContaAmbulatorial})
        EXPECT_TRUE(f->isEmpty());
}
