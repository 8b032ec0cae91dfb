/*
 * Defines the program's shared globals, which start empty, zero or false; ReiniciaGlobais puts
 * them back to those values so that tests, or a second start in one process, begin from the same
 * state as a fresh launch.
 */
#include "program/core/Globais.h"

#include "program/core/Nubrixel.h"

namespace zub {

QString ultimoSQL;
QString linhaArquivo;
QString campoArquivo;

QString caminhoAplicacao;
QString caminhoBD;
QString caminhoPDF;
QString caminhoRecursoEletronico;
QString caminhoAuditoria;
QString caminhoNubrixel;
QString contadorNubrixel;
QString pastaSMH;
QString pastaBrasindice;
QString pastaPDFTemp;
QString nomeArquivoParametros;

QString caminhoBDPrestador;
int iQtdPrestadores = 0;

bool bModoLocal = false;

QString sFiltroConsultaMedica;
QString sFiltroProntoAtendimento;
QString sFiltroAtendimentoComplementar;
QString sFiltroContaHospitalar;
QString sFiltroContaAmbulatorial;

QString caminhoArquivoSMH;
QString sTipoArquivoTransmissao;
QString sFazRecursoEletronico;

void ReiniciaGlobais() {
    // The strings are cleared through one list of their addresses, so a string global added later
    // is reset only if its address is added to this list as well.
    for (QString* s : {&ultimoSQL,
                       &linhaArquivo,
                       &campoArquivo,
                       &caminhoAplicacao,
                       &caminhoBD,
                       &caminhoPDF,
                       &caminhoRecursoEletronico,
                       &caminhoAuditoria,
                       &caminhoNubrixel,
                       &contadorNubrixel,
                       &pastaSMH,
                       &pastaBrasindice,
                       &pastaPDFTemp,
                       &nomeArquivoParametros,
                       &caminhoBDPrestador,
                       &sFiltroConsultaMedica,
                       &sFiltroProntoAtendimento,
                       &sFiltroAtendimentoComplementar,
                       &sFiltroContaHospitalar,
                       &sFiltroContaAmbulatorial,
                       &caminhoArquivoSMH,
                       &sTipoArquivoTransmissao})
        s->clear();
    // The two values that are not strings go back to their initializers above, 0 and false.
    iQtdPrestadores = 0;
    bModoLocal = false;
    // Nubrixel's own reset runs last, after every global cleared here.
    ReiniciaNubrixel();
}

} // namespace zub
