// The library's windows and its end of the process: its message boxes, the progress window of a
// transfer, and the process end that the server's stop order and a refused logon ask for. They
// are callbacks that the program installs (qnt500.h); by default the windows write to standard
// error and the end of the process is exit status 1. Texts are Windows-1252.
#pragma once

#include "qnt500/include/qnt500.h"

#include <cstdint>
#include <string>

namespace qnt500 {

void DefineCaixaMensagem(Qnt500FuncCaixaMensagem funcao, void* contexto);
void DefineProgresso(Qnt500FuncProgresso funcao, void* contexto);
void DefineEncerramento(Qnt500FuncEncerramento funcao, void* contexto);

// Ends the process with exit status 1 (code: 680, 542, 543 or 544; text: why). A callback the
// program installed may end it its own way; if the callback returns, the caller goes on and
// returns the code.
void EncerraProcesso(int codigo, const char* texto);

// A message box with an OK button.
void MostraMensagem(const char* texto, const char* titulo);

// Opens the progress window (closing one that is still open); 1, or 0 when the program has no
// window to show (the transfer then runs without one).
int AbreJanelaProgresso(const char* titulo);
void FechaJanelaProgresso();
bool JanelaProgressoAberta();

// Range 0..maximo of the open window; the position is sent only when it differs from the last
// one sent. Both do nothing while no window is open.
void FaixaProgresso(int maximo);
void PosicaoProgresso(int posicao);

// Maximum of the range for a file: 20 below 2,000,000 bytes, 50 below 10,000,000, else 100.
int MaximoProgresso(std::int64_t tamanhoArquivo);
// maximo x feitos / total in 64-bit arithmetic (0 for an empty total).
int PosicaoProgressoPara(int maximo, std::int64_t feitos, std::int64_t total);

// The cancellation hook a transfer calls at each step with the step's text: non-zero lets the
// transfer go on, 0 would end it with 501. This library never cancels: it always answers 1.
int ConsultaCancelamento(int maximo, int posicao, const char* texto);

// Tells the open window what the library is doing (nothing while no window is open).
void AvisaEtapa(const char* texto);
// Tells the open window the last step again, so that it repaints while the library waits.
void RepeteEtapa();
// The last step told (empty when none since the window opened).
std::string EtapaAtual();

} // namespace qnt500
