// What the photographed runs of the program share (programs run under an X server with
// ZUBWIN_HOME pointing at an empty folder, not tests): the pictures' folder taken from the
// command line, a picture of the whole screen, steps run one after the other, typing and
// clicking in the open modal window, and the program set up as ZubWin sets itself up, on a
// seeded program folder.
#pragma once

#include "testsupport/programa/SementePrograma.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zub {
class ServicosAbertura;
class frmMDI;
} // namespace zub

namespace zub::foto {

// Names the application as ZubWin names itself and takes the pictures' folder from the
// command line (its first argument), creating it. False, with "uso: <uso>" printed, when the
// folder is missing.
bool PreparaFotos(int argc, char** argv, const char* uso);
QString PastaFotos();
// Put before the name of every picture from then on ("tipo5_").
void DefinePrefixoFotos(const QString& prefixo);

// A PNG of the whole screen, `nome`.png in the pictures' folder, once the pending events have
// run; its path is printed.
void Foto(const QString& nome);

// Runs the steps one after the other, each `intervalo` ms after the one before (time for the
// windows to draw themselves), then quits the application.
void Passos(QList<std::function<void()>> passos, int intervalo);

// The dialogs, the windows' hooks and the opening services (`servicos`; by default the
// program's own) as ZubWin sets them, the main window's windows registered and the
// transmission client's paths set. The subsystems' windows are registered after it.
void PreparaPrograma(std::shared_ptr<ServicosAbertura> servicos = nullptr);
// Loads the program folder's paths and seeds it with `s`, unless it already holds the seeded
// provider (a second run over the same folder).
void SemeiaPastaPrograma(const teste::Semente& s = {});
// The three above with the program's own opening services, `registra` registering the
// subsystems' windows, then the program started as ZubWin starts (Main): its main window,
// nothing when the start failed.
frmMDI* IniciaPrograma(const std::function<void()>& registra, const teste::Semente& s = {});

// The names of the pictures of a generation run, in the order taken.
struct FotosGeracao {
    QString pasta, janela, resultado, relatorio, depois;
};
// Photographs a generation run from the folder `pasta` ("ConsultaMedica") of the main window
// `m`: the folder, then its "Gerar Arquivo" window with the month of index `mes` chosen and
// every item marked, "Gerar", the outcome answered "Sim", the critique report, and the folder
// afterwards. Runs the application: its exit code once every window came, 3 otherwise.
int FotografaGeracao(frmMDI& m, const QString& pasta, int mes, const FotosGeracao& fotos);

// The modal window open.
QWidget* Modal();
// Types `texto` into the box `campo` of the open modal window with real key events.
void Tecla(const char* campo, const QString& texto);
// Clicks the button `botao` of the open modal window once the current step has returned (the
// click may open a modal window of its own).
void Clique(const char* botao);

} // namespace zub::foto
