// Error style of the library: the internal units return the numeric codes of the message
// table where a caller expects a code, and throw ErroBiblioteca where a failure has no code
// of its own to travel in (settings, the cipher provider). The C exports catch everything.
#pragma once

#include <stdexcept>
#include <string>

namespace qnt500 {

// Codes of the library that are not return codes of the server.
inline constexpr int CodigoErroNaoPrevisto = 520;
inline constexpr int CodigoConfiguracao = 590;   // settings file missing, invalid or incomplete
inline constexpr int CodigoProvedorLegado = 591; // OpenSSL's "legacy" provider (DES, MD4) missing

class ErroBiblioteca : public std::runtime_error {
public:
    ErroBiblioteca(int codigo, const std::string& texto) : std::runtime_error(texto), m_codigo(codigo) {}
    int codigo() const { return m_codigo; }

private:
    int m_codigo;
};

// The detailed text of the last failure that had no message buffer to go to.
void RegistraUltimoErro(std::string texto);
const std::string& UltimoErro();

} // namespace qnt500
