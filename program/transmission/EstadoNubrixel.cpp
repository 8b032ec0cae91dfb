/*
 * Defines the client's shared folders, proxy values and sign-in strings, and keeps the window
 * hooks in one function-local static. defineGanchosTransmissao replaces that static and
 * ganchosTransmissao reads it. ReiniciaEstadoNubrixel puts all of this back to start values,
 * including the query time-out and the notices kept by other files.
 */
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/HistoricoNubrixel.h"

namespace zub {

QString ArqLog;
QString DirTrab;
QString DirProb;
QString DirOrig;
QString DirBackup;
QString DirDest;
int Porta = 0;
QString Maquina;
QString DominioUsuarioRede;
QString UsuarioRede;
QString SenhaUsuarioRede;
QString sSenhaDigitada;
QString sTicketSenhaNubrixel;

namespace {
GanchosTransmissao& ganchos() {
    static GanchosTransmissao g;
    return g;
}
} // namespace

void defineGanchosTransmissao(GanchosTransmissao g) {
    // The hooks are replaced whole: any field left unset in g becomes empty, so nothing is shown
    // for it.
    ganchos() = std::move(g);
}

const GanchosTransmissao& ganchosTransmissao() {
    return ganchos();
}

void ReiniciaEstadoNubrixel() {
    for (QString* s :
         {&ArqLog, &DirTrab, &DirProb, &DirOrig, &DirBackup, &DirDest, &Maquina, &DominioUsuarioRede,
          &UsuarioRede, &SenhaUsuarioRede, &sSenhaDigitada, &sTicketSenhaNubrixel})
        s->clear();
    Porta = 0;
    // 30 is the same start value TempoRespostaConsulta has where it is defined.
    TempoRespostaConsulta = 30;
    ReiniciaAvisoConfiguracaoQnt500();
    ReiniciaAvisosRetorno();
}

} // namespace zub
