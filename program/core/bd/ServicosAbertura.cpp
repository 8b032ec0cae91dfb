#include "program/core/bd/ServicosAbertura.h"

#include "program/core/bd/Bancos.h"

#include <cstdlib>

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
} // namespace

QString ServicosAbertura::pegaStringXML(const QString&, const QString&, int, int) {
    return NaoEncontradoXML;
}

ServicosAbertura& servicosAbertura() {
    return *atuais();
}

void defineServicosAbertura(std::shared_ptr<ServicosAbertura> s) {
    atuais() = s ? std::move(s) : std::make_shared<ServicosAbertura>();
}

void defineGanchosPrograma(GanchosPrograma g) {
    ganchos() = std::move(g);
}

void Ampulheta(bool ligada) {
    if (ganchos().ampulheta)
        ganchos().ampulheta(ligada);
}

void EncerraPrograma() {
    if (ganchos().encerra) {
        ganchos().encerra();
        return;
    }
    FechaBancos();
    std::exit(0);
}

void DescarregaPrincipal() {
    if (ganchos().descarregaPrincipal) {
        ganchos().descarregaPrincipal();
        return;
    }
    EncerraPrograma();
}

} // namespace zub
