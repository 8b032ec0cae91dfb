/*
 * Maps numeric codes to fixed Portuguese message texts and writes them into fixed-width,
 * blank-padded character areas. TextoCodigo looks a code up by its three-digit form, first in the
 * main table and then in the library's own codes. It renders a match as the code, a blank and the
 * text padded or cut to 65 characters. TextoErroTransporte uses the separate transport table and a
 * different layout. The writing functions fill the caller's area with blanks, copy at most its
 * size and add no terminator; SemBrancosFinais removes the padding again when a text is read back.
 */
#include "qnt500/Mensagens.h"

#include "qnt500/Erros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace qnt500 {

namespace {

// Texts are ASCII except 611, which holds one accented letter (byte 0xED in Windows-1252).
const EntradaMensagem kMensagens[] = {
    {2, "Servico nao disponivel"},
    // The transport's failures that a transfer returns, in the words of the transport's table.
    {12, "Tamanho de mensagem invalido"},
    {16, "Nao foi possivel obter o endereco IP do gerenciador da rede"},
    {17, "Ocorreu erro na criacao do Socket TCP/IP"},
    {18, "Nao foi possivel estabelecer conexao"},
    {19, "Ocorreu um erro de transmissao no envio da mensagem"},
    {20, "Ocorreu um erro na selecao da mensagem de retorno"},
    {21, "Ocorreu um erro na recepcao da mensagem de retorno"},
    {22, "Houve perda de sincronismo na recepcao da mensagem"},
    {24, "Ocorreu erro na conexao com a proxy"},
    {100, "Ocorreu time-out na transacao"},
    {101, "Sistema temporariamente indisponivel, tente mais tarde"},
    {500, "Servico de transmissao/recepcao com problemas no momento"},
    {501, "Operador cancelou a transmissao/recepcao"},
    {502, "O nome completo do arquivo excede o tamanho maximo permitido"},
    {503, "O nome do diretorio de destino excede o tamanho maximo permitido"},
    {504, "O nome do diretorio de trabalho excede o tamanho maximo permitido"},
    {505, "O arquivo a ser enviado nao foi encontrado"},
    {506, "O arquivo criptografado a ser enviado nao foi encontrado"},
    {507, "Nao foi possivel criar o arquivo criptografado"},
    {508, "Ocorreu erro na gravacao do arquivo criptografado"},
    {509, "Nao foi possivel criar um arquivo de trabalho"},
    {510, "O arquivo de trabalho nao foi encontrado"},
    {511, "Ocorreu um erro de gravacao no arquivo de trabalho"},
    {512, "Ocorreu um erro de leitura no arquivo de trabalho"},
    {513, "O arquivo com dados para reinicio nao foi encontrado"},
    {514, "Ocorreu um erro de gravacao no arquivo de reinicio"},
    {515, "Ocorreu um erro de leitura no arquivo de reinicio"},
    {516, "Ocorreu um erro de alocacao de memoria"},
    {517, "Nao foi efetuado logon do usuario"},
    {518, "Ocorreu problema na transacao de alteracao de senha"},
    {519, "Ocorreu um erro na compressao do arquivo a ser enviado"},
    {520, "Ocorreu um erro nao previsto"},
    {521, "A assinatura do arquivo recebido nao confere"},
    {522, "Arquivo nao cadastrado para transmitir"},
    {523, "O arquivo recebido esta corrompido"},
    {524, "O arquivo recebido foi removido"},
    {525, "Nao foi possivel gravar o arquivo a ser recebido"},
    {526, "Ocorreu erro na gravacao do arquivo que estava sendo recebido"},
    {527, "Ocorreu erro na descompressao do arquivo recebido"},
    {528, "Nao foi possivel criar o arquivo de reinicio"},
    {529, "Arquivo de parametros nao encontrado"},
    {530, "O arquivo de parametros esta vazio"},
    {531, "O arquivo de parametros contem erros"},
    {532, "Usuario/senha invalidos"},
    {533, "O arquivo a ser enviado esta em uso"},
    {534, "Arquivo(s) nao disponivel(is) para receber"},
    {535, "Ocorreu problema no dimensionamento de tabelas internas"},
    {536, "Diretorio do programa setfacl nao informado no arq parametros"},
    {537, "O Script para processar o arquivo nao foi encontrado"},
    {538, "Nao foi possivel gravar o arquivo de Script"},
    {539, "Ocorreu erro na gravacao do arquivo de Script"},
    {540, "O Script para processar o arquivo esta vazio"},
    {541, "O arquivo com os nomes de Scripts esta inconsistente"},
    {542, "O usuario esta bloqueado"},
    {543, "O usuario foi desativado"},
    {544, "A situacao do usuario eh desconhecida"},
    {545, "Codigo de usuario nao informado na DLL"},
    {546, "Codigo de usuario de rede nao informado na DLL"},
    {547, "Codigo de opcao ( e ou r) invalido na DLL"},
    {548, "Ticket da senha nao informado na DLL"},
    {549, "Nome do arquivo de Log nao informado na DLL"},
    {550, "Diretorio de trabalho nao informado na DLL"},
    {551, "Diretorio de problemas nao informado na DLL"},
    {552, "Diretorio de origem nao informado na DLL"},
    {553, "Diretorio de backup nao informado na DLL"},
    {554, "Diretorio de destino nao informado na DLL"},
    {555, "Porta do Proxy invalida"},
    {556, "Nome de arquivo a transmitir ou receber invalido"},
    {557, "Nome arquivo de reinicio invalido"},
    {558, "Nao foi possivel mover o arquivo recebido para pasta de destino"},
    {559, "Nao foi possivel obter os dados fisicos do arquivo recebido"},
    {560, "Arquivo nao pertence a este usuario"},
    {561, "Arquivo de parametros (XML) inconsistente"},
    {562, "Ocorreu um problema no envio/recebimento do arquivo"},
    {563, "Nome do arquivo recebido invalido"},
    {564, "Nao existem arquivos para enviar ou receber"},
    {565, "Subcodigo de usuario nao informado"},
    {566, "Parametros nao registrados"},
    {567, "Quantidade de diretorios de origem (envio de arquivos) invalida"},
    {568, "Nao existem arquivos para enviar"},
    {569, "Arquivo nao autorizado para transmitir"},
    {570, "Nome do programa invalido"},
    {571, "Nao foi possivel gravar a versao do programa"},
    {572, "Ocorreu erro de gravacao no recebimento da versao do programa"},
    {573, "Ocorreu erro na descompressao da versao do programa"},
    {574, "A versao do programa esta corrompida"},
    {575, "Diretorio sem permissao para gravar"},
    {576, "Diretorio sem permissao para ler"},
    {577, "Ocorreu erro de gravacao no diretorio"},
    {578, "Ocorreu erro de leitura no diretorio"},
    {579, "Ocorreu erro de remocao de arquivo no diretorio"},
    {580, "Ocorreu erro na rotina de assinatura do arquivo (SHA1)"},
    {581, "Ocorreu erro na compressao/descompressao do arquivo"},
    {582, "Arquivo a ser comprimido nao encontrado"},
    {583, "Arquivo a ser descomprimido nao pode ser gravado"},
    {584, "Funcao invalida na rotina de compressao/descompressao"},
    {585, "Ocorreu erro alocacao de memoria na compressao/descompressao"},
    {601, "Senha invalida no Logon"},
    {602, "Transacao invalida"},
    {603, "O arquivo com os numeros de protocolos nao foi encontrado"},
    {604, "Ocorreu erro de leitura no arquivo de protocolos"},
    {605, "Ocorreu erro de gravacao no arquivo de protocolos"},
    {606, "O arquivo com os parametros do programa nao foi encontrado"},
    {609, "O arquivo de senhas nao foi encontrado"},
    {610, "Ocorreu erro de leitura no arquivo de senhas"},
    {611, "Nao foi poss\xED"
          "vel abrir o arquivo de senhas"},
    {612, "O usuario que esta sendo incluido ja existe no arquivo de senhas"},
    {613, "Ocorreu erro de gravacao no arquivo de senhas"},
    {614, "Usuario invalido"},
    {615, "Operacao de alteracao de senha desconhecida"},
    {616, "Senha nova tem menos de 6 caracteres"},
    {617, "Senha nova tem caracter invalido"},
    {618, "Senha nova deve ter letras e digitos"},
    {619, "Senha nova igual a anterior"},
    {620, "Usuario invalido"},
    {621, "Usuario ja esta ativo"},
    {622, "Arquivo nao pertence a este usuario"},
    {651, "Transacao invalida"},
    {652, "Nao foi possivel abrir o arquivo a ser gravado/lido no servidor"},
    {653, "Ocorreu um erro de gravacao do arquivo no servidor"},
    {654, "Nao foi possivel abrir o arquivo com o histarico do envio"},
    {655, "Ocorreu erro de leitura no arquivo de historico"},
    {656, "Ocorreu erro de gravacao no arquivo de historico"},
    {657, "Ocorreu erro de sincronismo no envio de um arquivo"},
    {661, "Nome de Programa invalido"},
    {662, "Versao de programa nao disponivel"},
    {680, "Sistema Nubrixel solicitou o encerramento deste programa"},
};

// Codes of this library that the server never sends: the settings and the cipher provider.
const EntradaMensagem kMensagensProprias[] = {
    {CodigoConfiguracao, "Configuracao da biblioteca ausente ou invalida"},
    {CodigoProvedorLegado, "Provedor legacy do OpenSSL (DES/MD4) nao disponivel"},
};

// The transport layer's table, read only by TextoErroTransporte and TabelaTransporte. Its codes
// 12, 16 to 22, 24, 100 and 101 also appear in kMensagens, partly in other words; for example, 18
// reads "Ocorreu um erro de conexao" here. The table a code is looked up in therefore decides its
// text.
const EntradaMensagem kTransporte[] = {
    {11, "Tipo de conexao invalido"},
    {12, "Tamanho de mensagem invalido"},
    {15, "Ocorreu erro na inicializacao do TCP/IP"},
    {16, "Nao foi possivel obter o endereco IP do gerenciador da rede"},
    {17, "Ocorreu erro na criacao do Socket TCP/IP"},
    {18, "Ocorreu um erro de conexao"},
    {19, "Ocorreu um erro de transmissao no envio da mensagem"},
    {20, "Ocorreu um erro na selecao da mensagem de retorno"},
    {21, "Ocorreu um erro na recepcao da mensagem de retorno"},
    {22, "Houve perda de sincronismo na recepcao da mensagem"},
    {23, "Codigo de funcao invalido"},
    {24, "Ocorreu um erro de conexao com a PROXY"},
    {34, "Nao foi possivel obter o endereco IP desta maquina"},
    {100, "Excedeu o tempo maximo para processamento da mensagem"},
    {101, "Este servico nao esta disponivel"},
};

// Renders each entry's code with %03d and compares it with the first three characters of `tres`,
// returning the first match in table order or nullptr. Example: code 2 renders as "002".
const EntradaMensagem* Procura(const EntradaMensagem* inicio, const EntradaMensagem* fim, const char* tres) {
    char chave[8];
    for (auto* e = inicio; e != fim; ++e) {
        std::snprintf(chave, sizeof chave, "%03d", e->codigo);
        if (std::memcmp(chave, tres, 3) == 0)
            return e;
    }
    return nullptr;
}

} // namespace

// Hands out the whole table and its entry count through `quantidade`. The array has static
// storage, so the pointer stays valid for the life of the process.
const EntradaMensagem* TabelaMensagens(std::size_t& quantidade) {
    quantidade = std::size(kMensagens);
    return kMensagens;
}

const EntradaMensagem* TabelaTransporte(std::size_t& quantidade) {
    quantidade = std::size(kTransporte);
    return kTransporte;
}

std::string TextoCodigo(int codigo) {
    char escrito[16];
    // %03d pads small codes to three digits: 2 becomes "002", which matches the main table's first
    // entry.
    std::snprintf(escrito, sizeof escrito, "%03d", codigo);
    const EntradaMensagem* e = nullptr;
    // The check keeps Procura's three-byte compare within the characters written.
    if (std::strlen(escrito) >= 3) {
        e = Procura(std::begin(kMensagens), std::end(kMensagens), escrito);
        // The library's own codes are searched only when the main table has no match, so a code
        // present in both would read with the main table's text.
        if (!e)
            e = Procura(std::begin(kMensagensProprias), std::end(kMensagensProprias), escrito);
    }
    // An unknown code comes back as its bare decimal number without padding: 7 gives "7", not
    // "007".
    if (!e)
        return std::to_string(codigo);
    char entrada[TamEntradaTabela + 1];
    // Example: 532 gives "532 Usuario/senha invalidos" followed by blanks up to 65 text
    // characters; longer texts are cut at 65. The result is taken as exactly TamEntradaTabela
    // characters of the buffer.
    std::snprintf(entrada, sizeof entrada, "%03d %-65.65s", e->codigo, e->texto);
    return std::string(entrada, TamEntradaTabela);
}

void TextoErroNubrixel(int codigo, char* buffer, std::size_t tamanho) {
    if (!buffer)
        return;
    // The text and, where its terminator would stand, a blank.
    std::string texto = TextoCodigo(codigo) + ' ';
    // At most `tamanho` bytes are copied and no terminator is written. A shorter area receives a
    // cut text, and bytes of a longer area past the trailing blank keep whatever they held.
    std::memcpy(buffer, texto.data(), std::min(texto.size(), tamanho));
}

void TextoErroTransporte(int codigo, char* area, std::size_t tamanho) {
    if (!area)
        return;
    // The buffer holds TamMensagem characters plus snprintf's terminator, so a longer text is cut
    // to TamMensagem before it is copied.
    char texto[TamMensagem + 1];
    auto* fim = std::end(kTransporte);
    auto* e = std::find_if(std::begin(kTransporte), fim, [&](const auto& x) { return x.codigo == codigo; });
    if (e != fim)
        std::snprintf(texto, sizeof texto, "%s - %04d", e->texto, codigo);
    else
        std::snprintf(texto, sizeof texto, "Ocorreu o erro %04d", codigo);
    EscreveMensagem(area, texto, tamanho);
}

// A blank-filled area with no terminator is the empty value of these fixed-width fields.
void LimpaMensagem(char* buffer, std::size_t tamanho) {
    if (buffer)
        std::memset(buffer, ' ', tamanho);
}

void EscreveMensagem(char* buffer, const std::string& texto, std::size_t tamanho) {
    if (!buffer)
        return;
    // Blanking first means a shorter text leaves no bytes of an earlier message behind; a longer
    // text is cut at `tamanho`.
    LimpaMensagem(buffer, tamanho);
    std::memcpy(buffer, texto.data(), std::min(texto.size(), tamanho));
}

// Unlike a raw log entry, an all-blank text becomes empty: "ABC  " gives "ABC" and "   " gives "".
std::string SemBrancosFinais(std::string texto) {
    auto fim = texto.find_last_not_of(' ');
    texto.erase(fim == std::string::npos ? 0 : fim + 1);
    return texto;
}

} // namespace qnt500
