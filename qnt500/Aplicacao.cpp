/*
 * Builds fixed-layout request records, exchanges them with a server through a proxy transport, and
 * handles the user logon. Each request is a blank-filled data buffer plus a text header of at
 * least 81 bytes, with fixed-width fields: numbers are zero-padded and texts are blank-padded.
 * EnvRecDados is the common path: it stamps an AES-encrypted token across header and data, sends,
 * and turns the header return code into a result where 1 means success. ValidaUsuario and
 * EfetuaLogon run first; they store the user code and password block in the shared state and set
 * its logged flag. EnvRecDadosCliAplic sends caller-built headers carrying a ticket instead of the
 * token.
 */
#include "qnt500/Aplicacao.h"

#include "qnt500/Configuracao.h"
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Registro.h"
#include "qnt500/Relogio.h"
#include "qnt500/Transporte.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qnt500 {

namespace {

// Copies a text into a fixed-width field: it stops at the text's end and fills with blanks.
void CopiaCampo(char* destino, const char* texto, std::size_t largura) {
    // A null text gives an all-blank field, and no terminator is written, so the field is exactly
    // largura bytes.
    std::size_t n = texto ? ::strnlen(texto, largura) : 0;
    std::memcpy(destino, texto ? texto : "", n);
    std::memset(destino + n, ' ', largura - n);
}

bool ComecaCom(const char* dados, std::size_t tamanho, const char* prefixo) {
    const std::size_t n = std::strlen(prefixo);
    // The length test comes first so memcmp never reads past a short buffer.
    return tamanho >= n && std::memcmp(dados, prefixo, n) == 0;
}

DadosProxy ProxyRegistrado(const EstadoBiblioteca& estado) {
    // The returned pointers borrow the state's strings, so they stay valid only while those
    // strings are unchanged.
    DadosProxy p;
    p.porta = estado.portaProxy;
    p.maquina = estado.maqProxy.c_str();
    p.domUsuarRede = estado.domUsuarRede.c_str();
    p.senha = estado.senhaRede.c_str();
    return p;
}

// Data positions 200-329 (the server's or the transport's error text) into the message area.
void CopiaTextoErro(const char* dados, int tamBuf, char* mensagem) {
    if (!mensagem)
        return;
    LimpaMensagem(mensagem);
    // If the buffer ends at or before the error text's position, the message stays cleared.
    if (tamBuf > static_cast<int>(PosTextoErro))
        std::memcpy(mensagem, dados + PosTextoErro,
                    std::min<std::size_t>(TamMensagem, static_cast<std::size_t>(tamBuf) - PosTextoErro));
}

int ProcuraElemento(std::string_view texto, std::string_view tag, bool inteiro, std::string& saida,
                    std::size_t& posicao) {
    if (tag.empty())
        return CodTagAusente;
    const auto inicio = texto.find(tag);
    if (inicio == std::string_view::npos)
        return CodTagAusente;
    // The closing tag is the opening one with its first character replaced by "</", so "<nome>"
    // closes with "</nome>".
    const std::string fecho = "</" + std::string(tag.substr(1));
    const auto depois = inicio + tag.size();
    const auto fim = texto.find(fecho, depois);
    const auto outra = texto.find(tag, depois);
    // A second opening of the same tag before the close counts as broken, so nested same-name
    // elements are refused.
    if (fim == std::string_view::npos || (outra != std::string_view::npos && outra < fim))
        return CodTagQuebrada;
    // Example: in "<a>x</a>" with tag "<a>", inicio 0, depois 3, fim 4; the block is "<a>x</a>",
    // the value is "x", and posicao becomes 8.
    if (inteiro)
        saida.assign(texto.substr(inicio, fim + fecho.size() - inicio));
    else
        saida.assign(texto.substr(depois, fim - depois));
    // The search always starts at the text's beginning; posicao is only an output marking the end
    // of the closing tag.
    posicao = fim + fecho.size();
    return 1;
}

} // namespace

void MontaCabecalhoAplicacao(char* cab, const char* sistema, const char* programa, const char* transacao,
                             const char* endereco, const char* organizacao, const char* usuario, int tamDados,
                             int codRetorno, int continuacao) {
    char numero[16];
    CopiaCampo(cab, sistema, 3);
    CopiaCampo(cab + 3, programa, 8);
    CopiaCampo(cab + 11, transacao, 8);
    std::memcpy(cab + 19, VersaoProtocolo, 4);
    std::memcpy(cab + 23, TempoRespostaPadrao, 3);
    // Out-of-range values are clamped, not rejected: 216 gives "00216", -5 gives "00000" and
    // 123456 gives "99999".
    std::snprintf(numero, sizeof numero, "%05d", std::clamp(tamDados, 0, 99'999));
    std::memcpy(cab + 26, numero, 5);
    std::snprintf(numero, sizeof numero, "%04d", std::clamp(codRetorno, 0, 9'999));
    std::memcpy(cab + 31, numero, 4);
    CopiaCampo(cab + 35, endereco, 15);
    CopiaCampo(cab + 50, organizacao, 8);
    CopiaCampo(cab + 58, usuario, TamCodigoUsuario);
    // Bytes 72-79 stay blank here; EnvRecDados later fills them with token bytes and
    // EnvRecDadosCliAplic with the ticket.
    std::memset(cab + 72, ' ', 8);
    // Any value other than 1 is sent as '0'.
    cab[80] = continuacao == 1 ? '1' : '0';
}

void MontaRequisicao(const Requisicao& requisicao, const EstadoBiblioteca& estado, int tamDados, char* dados,
                     std::size_t tamBuf, char* cab) {
    // The whole buffer is blanked first, so only the name and fields written later by EnvRecDados
    // carry content.
    std::memset(dados, ' ', tamBuf);
    CopiaCampo(dados, requisicao.nome, 40);
    MontaCabecalhoAplicacao(cab, "QNT", requisicao.programa, requisicao.transacao, EnderecoZerado,
                            OrganizacaoPadrao, estado.codUsuario.c_str(), tamDados, 0, 0);
}

int EnvRecDados(EstadoBiblioteca& estado, Log& log, int localCham, int tipoConex, int funcao, int tamBuf,
                int indCrip, char* dados, char* cab, char* mensagem) {
    LimpaMensagem(mensagem);
    const std::size_t tamanho = tamBuf > 0 ? static_cast<std::size_t>(tamBuf) : 0;
    // The logon begins an exchange; every other request relies on it and goes on its connection.
    const bool logon =
        ComecaCom(dados, tamanho, "qnt-usuario-valida") || ComecaCom(dados, tamanho, "qnt-senha-altera");
    // Outside a logon or password change, a request is refused before anything is sent unless a
    // prior logon set the logged flag.
    if (!logon && !estado.logado) {
        EscreveMensagem(mensagem, "Usuario nao logado");
        log.Grava(5, "Usuario nao logado");
        return CodNaoLogado;
    }

    std::uint8_t cifrado[16];
    try {
        const Configuracao& c = ConfiguracaoAtual();
        ContextoAes aes;
        if (PreparaChaveAes(&aes, c.Exige(c.chaveLogon, "logon.chave").data(), 128) != 0)
            throw ErroBiblioteca(CodigoErroNaoPrevisto, "chave AES do logon recusada");
        // The 32-bit time goes little-endian into token bytes 8-11 and again into 12-15. Bytes 0-7
        // are the password block ValidaUsuario copied in, so each call encrypts a different block.
        const auto tempo = static_cast<std::uint32_t>(Agora());
        for (int i = 0; i < 4; ++i) {
            estado.tokenLogon[8 + i] = static_cast<std::uint8_t>(tempo >> (8 * i));
            estado.tokenLogon[12 + i] = static_cast<std::uint8_t>(tempo >> (8 * i));
        }
        CifraBlocoAes(&aes, estado.tokenLogon.data(), cifrado);
    } catch (const ErroBiblioteca& e) {
        RegistraUltimoErro(e.what());
        TextoErroNubrixel(e.codigo(), mensagem);
        return e.codigo();
    }
    // The 16-byte cipher block is split: the first 8 bytes go into the header's blank field and
    // the last 8 into data bytes 40-47, just past the 40-byte name.
    std::memcpy(cab + 72, cifrado, 8);
    std::memcpy(dados + 40, cifrado + 8, 8);
    dados[48] = static_cast<char>('0' + ModoOperacao);
    dados[49] = estado.opcao;
    dados[50] = ' ';
    // The stored user code overwrites whatever user field the caller's header held.
    std::memcpy(cab + 58, estado.codUsuario.data(), TamCodigoUsuario);

    const DadosProxy proxy = ProxyRegistrado(estado);
    const int r = localCham == 0 ? EnvRecDadosCliProxy(tipoConex, funcao, proxy, tamBuf, indCrip,
                                                       VersaoTabela, dados, cab, !logon)
                                 : EnvRecDadosCliProxy2(tipoConex, funcao, proxy, tamBuf, indCrip,
                                                        VersaoTabela, dados, cab, !logon);

    const int retorno = static_cast<int>(LeNumero(cab + 31, 4));
    // The shutdown code ends the process after logging and showing the notice, whatever the
    // transport result.
    if (retorno == CodEncerramento) {
        log.Grava(1, "%s", TextoEncerramento);
        MostraMensagem(TextoEncerramento, TituloAviso);
        EncerraProcesso(CodEncerramento, TextoEncerramento);
    }
    if (r == TransporteOk && retorno == 0)
        return 1;
    CopiaTextoErro(dados, tamBuf, mensagem);
    // A transport failure takes precedence over the server's return code.
    return r != TransporteOk ? r : retorno;
}

int ValidaUsuario(EstadoBiblioteca& estado, Log& log, const char* codUsuario, const std::uint8_t* blocoSenha,
                  std::string& resposta) {
    // The field is reset to blanks and then overwritten with at most 12 characters of the given
    // code.
    estado.codUsuario.assign(TamCodigoUsuario, ' ');
    const std::size_t n = codUsuario ? ::strnlen(codUsuario, 12) : 0;
    estado.codUsuario.replace(0, n, codUsuario ? codUsuario : "", n);

    std::vector<char> dados(TamDadosPadrao);
    char cab[TamCabAplicacao];
    MontaRequisicao(ReqUsuarioValida, estado, 216, dados.data(), dados.size(), cab);
    // This must precede EnvRecDados, which fills token bytes 8-15 around this block and encrypts
    // it.
    std::memcpy(estado.tokenLogon.data(), blocoSenha, 8);

    char mensagem[TamMensagem];
    int r = EnvRecDados(estado, log, 0, TipoConexPadrao, FuncaoPadrao, TamDadosPadrao, 2, dados.data(), cab,
                        mensagem);
    if (r != 1) {
        log.Grava(1, "Nao foi possivel validar o usuario");
        log.Grava(1, "Resultado da validacao do usuario = %d", r);
        return r;
    }
    const char* payload = dados.data() + PosPayload;
    // Only a "00VALIDO" payload sets the logged flag that later non-logon requests need.
    if (std::memcmp(payload, "00", 2) == 0 && std::memcmp(payload + 2, "VALIDO", 6) == 0)
        estado.logado = true;
    // A reply shorter than 200 bytes has no payload to copy.
    const long tamanho = std::clamp(LeNumero(cab + 26, 5) - static_cast<long>(PosPayload), 0L, 200L);
    resposta.assign(payload, static_cast<std::size_t>(tamanho));
    return 1;
}

int EfetuaLogon(EstadoBiblioteca& estado, Log& log, const char* codUsuario, const std::uint8_t* blocoSenha) {
    std::string resposta;
    int r = ValidaUsuario(estado, log, codUsuario, blocoSenha, resposta);
    if (r != 1)
        return r;
    // Both words sit after the two-digit status, and the size checks keep compare from throwing on
    // a short reply.
    const bool inicial = resposta.size() >= 9 && resposta.compare(2, 7, "INICIAL") == 0;
    const bool valido = resposta.size() >= 8 && resposta.compare(2, 6, "VALIDO") == 0;
    if (!inicial && !valido) {
        log.Grava(1, "Usuario/Senha invalidos");
        return CodUsuarioSenhaInvalidos;
    }
    const char* texto;
    int codigo;
    switch (LeNumero(resposta.data(), 2)) {
    case 0:
        return 1;
    case 1:
        texto = "A senha foi inicializada; tem que ser trocada";
        codigo = CodSenhaInicializada;
        break;
    case 2:
        texto = "A senha do usuario esta bloqueada";
        codigo = CodSenhaBloqueada;
        break;
    case 3:
        texto = "A senha do usuario foi excluida";
        codigo = CodSenhaExcluida;
        break;
    default:
        texto = "A situacao da senha eh desconhecida";
        codigo = CodSenhaDesconhecida;
        break;
    }
    log.Grava(1, "%s", texto);
    // In mode 3, every password state except an initialised one ends the process; an initialised
    // password returns so the caller can still send a password change, which EnvRecDados admits
    // without the logged flag.
    if (ModoOperacao == 3 && codigo != CodSenhaInicializada)
        EncerraProcesso(codigo, texto);
    return codigo;
}

int ObtemDadoXML(std::string_view texto, std::string_view tag, std::string& valor, std::size_t& posicao) {
    return ProcuraElemento(texto, tag, false, valor, posicao);
}

int ObtemBlocoXML(std::string_view texto, std::string_view tag, std::string& elemento, std::size_t& posicao) {
    return ProcuraElemento(texto, tag, true, elemento, posicao);
}

int EnvRecDadosCliAplic(const EstadoBiblioteca& estado, std::int32_t tamBuf, std::int32_t tempoResposta,
                        std::int32_t& tamDados, std::int32_t& continuacao, const char* sistema,
                        const char* programa, const char* transacao, const char* organizacao,
                        const char* usuario, const char* ticket, char* mensagem, char* dados) {
    char cab[TamCabAplicacao];
    // A length that the five digits cannot hold goes as 0, which the transport refuses (0012).
    const int campoTamanho = tamDados >= 0 && tamDados <= 99'999 ? tamDados : 0;
    MontaCabecalhoAplicacao(cab, sistema, programa, transacao, EnderecoZerado, organizacao, usuario,
                            campoTamanho, 0, continuacao);
    char tempo[8];
    // Caller response time overrides the default field, clamped to three digits.
    std::snprintf(tempo, sizeof tempo, "%03d", std::clamp(tempoResposta, 0, 999));
    std::memcpy(cab + 23, tempo, 3);
    CopiaCampo(cab + 72, ticket, 8);

    const int r = EnvRecDadosCliProxy(TipoConexPadrao, FuncaoPadrao, ProxyRegistrado(estado), tamBuf, 2,
                                      VersaoTabela, dados, cab);
    // On failure the reported length becomes the fixed error-text size, so the caller reads the
    // message from the data buffer.
    if (r != TransporteOk) {
        CopiaTextoErro(dados, tamBuf, mensagem);
        tamDados = static_cast<std::int32_t>(TamTextoErro);
        return r;
    }
    tamDados = static_cast<std::int32_t>(LeNumero(cab + 26, 5));
    // The continuation flag is read back from header byte 80; a non-digit yields 0.
    continuacao = cab[80] >= '0' && cab[80] <= '9' ? cab[80] - '0' : 0;
    return 1;
}

} // namespace qnt500
