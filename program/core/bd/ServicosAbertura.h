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
    // Shows the folder tools allowed for a provider type (-1: only consultation notes).
    virtual void ControlaAcessoPastas(int tipo) {}
};

// The answer of pegaStringXML for a tag that is not there.
inline const QString NaoEncontradoXML = QStringLiteral("xynaoencontradoxy");

ServicosAbertura& servicosAbertura();
// nullptr goes back to the defaults.
void defineServicosAbertura(std::shared_ptr<ServicosAbertura> s);

// The program's side: the hourglass, and the two ways the program ends after a failed
// reopening of the databases (at once, or by unloading the main window).
struct GanchosPrograma {
    std::function<void(bool)> ampulheta;
    std::function<void()> encerra;
    std::function<void()> descarregaPrincipal;
};
// Empty members keep the defaults: no hourglass; closing the databases and leaving the
// process.
void defineGanchosPrograma(GanchosPrograma g);
void Ampulheta(bool ligada);
void EncerraPrograma();
void DescarregaPrincipal();

} // namespace zub
