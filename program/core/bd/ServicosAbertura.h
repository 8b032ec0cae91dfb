// What the opening of the databases and the compaction ask of other parts of the program:
// the document-exchange bridge (client preparation, parameter file, registration and
// validation of the provider), the folder visibility of the main window, the hourglass and
// the end of the program. The program installs the real ones; until then the defaults below
// touch no file and no network, and the provider stays "not validated".
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace zub {

class ServicosAbertura {
public:
    virtual ~ServicosAbertura() = default;
    // Prepares the document-exchange client (its folder, parameter file and settings).
    virtual void pastasNubrixel() {}
    // The parameter file's tag routines: the text of a tag ("xynaoencontradoxy" when there is
    // none) and the rewriting of a tag's value.
    virtual QString pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo);
    virtual void gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) {}
    // Registration with the transmission library and validation of the provider.
    virtual void RegistraParametrosNubrixel() {}
    virtual void ValidaPrestadorNubrixel() {}
    // The registration and validation repeated when a tool that needs a validated provider is
    // chosen before the provider was validated.
    virtual void RepeteValidacaoNubrixel() {
        RegistraParametrosNubrixel();
        ValidaPrestadorNubrixel();
    }
    // Empty when the transmission library's settings are good; otherwise what is wrong with them
    // and what to do, for the caller to tell (a new provider's registration): the registration
    // and validation that follow then say nothing more of it.
    virtual QString TomaAvisoConfiguracaoTransmissao() { return {}; }
    // Shows the folder tools allowed for a provider type (-1: only consultation notes).
    virtual void ControlaAcessoPastas(int tipo) {}
};

// The answer of pegaStringXML for a tag that is not there.
inline const QString NaoEncontradoXML = QStringLiteral("xynaoencontradoxy");

ServicosAbertura& servicosAbertura();
// nullptr goes back to the defaults.
void defineServicosAbertura(std::shared_ptr<ServicosAbertura> s);

// The program's side: the hourglass, the orderly end of the program, and the unloading of
// the main window after a failed reopening of the databases.
struct GanchosPrograma {
    std::function<void(bool)> ampulheta;
    // The orderly end that the main window installs: closes the program's windows (the folder
    // windows first, each storing its layout, then the main window, storing its own) and ends
    // the event loop. It runs while the databases are still open; it must not end the
    // process itself. EncerraPrograma closes the databases after it.
    std::function<void()> encerra;
    // Unloads the main window (which ends the program); empty: EncerraPrograma.
    std::function<void()> descarregaPrincipal;
};
// Empty members keep the defaults. Installing the hooks starts a new run: no end requested.
void defineGanchosPrograma(GanchosPrograma g);
void Ampulheta(bool ligada);
// Every end of the program comes here (the logic's "end the program", a library's end
// order): the installed `encerra` runs once (a call from inside it returns at once); then both
// databases are closed, which releases their presence locks. Without `encerra` the event loop
// is asked to end when one is running. The process is never ended from here: the call
// returns, and its caller leaves what it was doing; Main's caller checks EncerramentoPedido()
// before it starts the event loop.
void EncerraPrograma();
// True once EncerraPrograma has been called in this run.
bool EncerramentoPedido();
void DescarregaPrincipal();

} // namespace zub
