// The library state that the exports share within one process: the registration (user code,
// sub-code, proxy and network values), the single-instance lock of the log folder and the logon. It lives
// from load to process end; nothing of it is saved. Calls must not overlap (one thread).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qnt500 {

inline constexpr const char* VersaoBiblioteca = "3.0.0.6000";
inline constexpr const char* VersaoProtocolo = "3006";
inline constexpr int ModoOperacao = 3;
inline constexpr char VersaoTabela = '4';
inline constexpr int TipoConexPadrao = 1;
inline constexpr int FuncaoPadrao = 3;
inline constexpr std::size_t TamCodigoUsuario = 14;

// The lock file "Qnt500.Ctrl" of the log folder: an open-file-description lock held for the
// rest of the process (the system drops it when the process ends). It is tried once.
class TravaInstancia {
public:
    enum class Situacao { NaoTentada, Obtida, Recusada };

    TravaInstancia() = default;
    ~TravaInstancia();
    TravaInstancia(const TravaInstancia&) = delete;
    TravaInstancia& operator=(const TravaInstancia&) = delete;

    // Creates (empties) the file and locks it without waiting; keeps the outcome.
    Situacao Tenta(const std::string& caminho);
    Situacao situacao() const { return m_situacao; }

private:
    int m_fd = -1;
    Situacao m_situacao = Situacao::NaoTentada;
};

struct EstadoBiblioteca {
    bool registrado = false;
    std::string codUsuario = std::string(TamCodigoUsuario, '0');
    std::string subCodigo = std::string(TamCodigoUsuario, '0');
    std::string maqProxy;        // MaqProxy
    std::int32_t portaProxy = 0; // PortaProxy; 0 = connect directly
    std::string domUsuarRede;    // DomUsuarRede: domain + "\" + user
    std::string senhaRede;       // never logged
    TravaInstancia trava;

    // The logon: set by a logon reply "00" + "VALIDO" and never cleared in the process.
    bool logado = false;
    char opcao = ' '; // option letter of the last file transfer ("e" or "r")
    // Password block (0-7) and the time of the request (8-11 and 12-15, little-endian).
    std::array<std::uint8_t, 16> tokenLogon{};
};

// The state of this process.
EstadoBiblioteca& EstadoAtual();

} // namespace qnt500
