/*
 * Keeps the process-wide services and program hooks in function-local statics, and runs the
 * program's end: the installed close hook, then the closing of the databases. A reentrancy flag
 * makes a call from inside the hook return at once.
 */
#include "program/core/bd/ServicosAbertura.h"

#include "program/core/bd/Bancos.h"

#include <QCoreApplication>
#include <QThread>

namespace zub {
namespace {
std::shared_ptr<ServicosAbertura>& atuais() {
    static std::shared_ptr<ServicosAbertura> s = std::make_shared<ServicosAbertura>();
    return s;
}
GanchosPrograma& ganchos() {
    static GanchosPrograma g;
    return g;
}
bool g_encerramentoPedido = false;
bool g_encerrando = false;
} // namespace

QString ServicosAbertura::pegaStringXML(const QString&, const QString&, int, int) {
    return NaoEncontradoXML;
}

ServicosAbertura& servicosAbertura() {
    return *atuais();
}

void defineServicosAbertura(std::shared_ptr<ServicosAbertura> s) {
    // A null pointer installs a fresh default object, so servicosAbertura() always has an object
    // to return.
    atuais() = s ? std::move(s) : std::make_shared<ServicosAbertura>();
}

void defineGanchosPrograma(GanchosPrograma g) {
    ganchos() = std::move(g);
    g_encerramentoPedido = false;
}

void Ampulheta(bool ligada) {
    if (ganchos().ampulheta)
        ganchos().ampulheta(ligada);
}

void EncerraPrograma() {
    if (g_encerrando)
        return;
    g_encerrando = true;
    g_encerramentoPedido = true;
    const auto encerra = ganchos().encerra;
    if (encerra) {
        try {
            encerra();
        } catch (...) {
            // A window that fails to close must not keep the databases open.
        }
    }
    FechaBancos();
    // The event loop is ended here only when no hook was installed, a QCoreApplication exists and
    // the current thread's loop is running.
    if (!encerra && QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    // Cleared on the way out, so a later call runs the sequence again; the requested flag stays
    // set until defineGanchosPrograma.
    g_encerrando = false;
}

bool EncerramentoPedido() {
    return g_encerramentoPedido;
}

void DescarregaPrincipal() {
    if (ganchos().descarregaPrincipal) {
        ganchos().descarregaPrincipal();
        return;
    }
    EncerraPrograma();
}

} // namespace zub
