/*
 * Checks the registration parameters in a fixed order and copies them into the shared state: the
 * log path first, since every later line is written there, then the single-instance lock, user
 * code, sub-code, proxy and network credentials. Each failed check writes its error text to the
 * caller's buffer and returns its code; success logs the values, marks the state registered and
 * returns 1.
 */
#include "qnt500/Registro.h"

#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"

#include <cstring>

namespace qnt500 {

namespace {

bool Vazio(const char* texto) {
    return texto == nullptr || *texto == '\0';
}

// The text begins with n blanks.
bool ComecaComBrancos(const char* texto, std::size_t n) {
    // A text shorter than n fails at its terminator, since that is not a blank, so no byte past it
    // is read.
    for (std::size_t i = 0; i < n; ++i)
        if (texto[i] != ' ')
            return false; // also stops at the terminator
    return true;
}

// Copies at most n characters of the text over the start of the field.
void CopiaCampo(std::string& campo, const char* texto, std::size_t n) {
    // The field keeps its length when the copied text is no longer than it: "AB" over a field of
    // zeros gives "AB" followed by the rest of the zeros.
    std::size_t tamanho = ::strnlen(texto, n);
    campo.replace(0, tamanho, texto, tamanho);
}

const char* OuVazio(const char* texto) {
    return texto ? texto : "";
}

} // namespace

void SeparaCaminhoLog(const std::string& caminho, std::string& pasta, std::string& nome) {
    auto pos = caminho.find_last_of("/\\");
    // A separator at position 0 is not split off: "/a.log" stays whole as the name, while
    // "/var/x.log" gives "/var/" and "x.log".
    if (pos == std::string::npos || pos == 0) {
        pasta.clear();
        nome = caminho;
        return;
    }
    pasta = caminho.substr(0, pos + 1);
    nome = caminho.substr(pos + 1);
}

int RegistraParametros(EstadoBiblioteca& estado, Log& log, std::int32_t portaProxy, const char* arqLog,
                       const char* codUsuario, const char* subCodigo, const char* maqProxy,
                       const char* domRede, const char* usuarRede, const char* senhaRede, char* mensagem) {
    LimpaMensagem(mensagem);

    auto falha = [&](int codigo) {
        TextoErroNubrixel(codigo, mensagem);
        log.Grava(1, "Ocorreu o erro - %s", SemBrancosFinais(TextoCodigo(codigo)).c_str());
        return codigo;
    };

    if (Vazio(arqLog)) {
        TextoErroNubrixel(549, mensagem);
        return 549;
    }

    std::string pasta, nome;
    SeparaCaminhoLog(arqLog, pasta, nome);
    log.DefineDestino(pasta, nome);

    if (log.Grava(1, "*********** Registra parametros - versao: %s ***********", VersaoBiblioteca) != LogOk)
        return 575;

    // Only a lock that has not yet been tried is attempted, so a repeated registration does not
    // take it again.
    if (estado.trava.situacao() == TravaInstancia::Situacao::NaoTentada &&
        estado.trava.Tenta(pasta + NomeArquivoTrava) == TravaInstancia::Situacao::Recusada) {
        EscreveMensagem(mensagem, TextoCopiaExecutando);
        MostraMensagem(TextoCopiaExecutando, TituloAviso);
        return CodigoCopiaExecutando;
    }

    if (Vazio(codUsuario))
        return falha(545);
    estado.codUsuario.assign(TamCodigoUsuario, '0');
    CopiaCampo(estado.codUsuario, codUsuario, 12);

    if (Vazio(subCodigo))
        return falha(565);
    estado.subCodigo.assign(TamCodigoUsuario, '0');
    // A sub-code starting with six blanks keeps the all-'0' field.
    if (!ComecaComBrancos(subCodigo, 6))
        CopiaCampo(estado.subCodigo, subCodigo, TamCodigoUsuario);

    if (maqProxy) {
        // A proxy counts only when it is non-empty and does not start with six blanks; it is
        // stored even when it does not count.
        bool real = *maqProxy != '\0' && !ComecaComBrancos(maqProxy, 6);
        if (real && portaProxy == 0)
            return falha(555);
        estado.maqProxy = maqProxy;
        estado.portaProxy = portaProxy;
    }

    if (domRede) {
        bool real = *domRede != '\0' && !ComecaComBrancos(domRede, 3);
        if (real && Vazio(usuarRede))
            return falha(546);
        if (real && Vazio(senhaRede))
            return falha(9);
        estado.domUsuarRede = std::string(domRede) + "\\" + OuVazio(usuarRede);
        estado.senhaRede = OuVazio(senhaRede);
    }

    log.Grava(1, "parametros recebidos");
    log.Grava(1, "Porta Proxy=%d", portaProxy);
    log.Grava(1, "Cod Usuar=%s", codUsuario);
    log.Grava(1, "Sub Cod Usuar=%s", estado.subCodigo.c_str());
    log.Grava(1, "Maq Proxy=%s", OuVazio(maqProxy));
    log.Grava(1, "Dom Rede=%s", OuVazio(domRede));
    log.Grava(1, "Usuar Rede=%s", OuVazio(usuarRede));

    EscreveMensagem(mensagem, "Parametros registrados OK");
    estado.registrado = true;
    return 1;
}

} // namespace qnt500
