/*
 * Keeps the last failure's text in one function-local static string, replaced by each
 * registration.
 */
#include "qnt500/Erros.h"

namespace qnt500 {

namespace {
std::string& TextoUltimoErro() {
    static std::string texto;
    return texto;
}
} // namespace

void RegistraUltimoErro(std::string texto) {
    TextoUltimoErro() = std::move(texto);
}

const std::string& UltimoErro() {
    return TextoUltimoErro();
}

} // namespace qnt500
