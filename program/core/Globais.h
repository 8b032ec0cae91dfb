// The program's global state (module Globais): the error context, the configuration
// paths, the current provider and the folder filters. One thread owns all of it.
#pragma once

#include <QString>

namespace zub {

// Error context shown by the error window.
extern QString ultimoSQL;    // the SQL statement about to run
extern QString linhaArquivo; // the text of the input-file line being read
extern QString campoArquivo; // the field being cut from that line ("Matricula 3,13")

// Configuration paths: the eight values of "gerenciador.txt" and what stands beside them.
// Folders end with "/".
extern QString caminhoAplicacao;
extern QString caminhoBD;
extern QString caminhoPDF;
extern QString caminhoRecursoEletronico;
extern QString caminhoAuditoria;
extern QString caminhoNubrixel;
extern QString contadorNubrixel;
extern QString pastaSMH;
extern QString pastaBrasindice;
extern QString pastaPDFTemp;
extern QString nomeArquivoParametros;

// The provider database in use.
extern QString caminhoBDPrestador;
extern int iQtdPrestadores;

// Local mode: "zubLocal.txt" in the program folder at start-up.
extern bool bModoLocal;

// The five folder search filters; empty means no filter.
extern QString sFiltroConsultaMedica;
extern QString sFiltroProntoAtendimento;
extern QString sFiltroAtendimentoComplementar;
extern QString sFiltroContaHospitalar;
extern QString sFiltroContaAmbulatorial;

// The billing file of the long work of the progress window: the path being generated,
// validated, loaded or read, and the kind chosen for transmission ("035", "055", "075", "085").
// A critique's outcome is not kept here: the run returns it (ResultadoCritica).
extern QString caminhoArquivoSMH;
extern QString sTipoArquivoTransmissao;

// "1" when the current provider uses the electronic appeal; read at the main window's first
// activation, written again by the provider's parametrisation.
extern QString sFazRecursoEletronico;

// Puts every global back to its start-up value (tests, a second start in one process).
void ReiniciaGlobais();

} // namespace zub
