// A fake document-exchange server for the tests, written from the protocol's tables: it reads
// the transport frame, decrypts it with the test keys, checks every field against the layout
// (anything else is recorded as an error and answered with return code 602), and answers through
// a handler. The default handler is the server's catalogue of this library's requests (the logon)
// and of the program's provider validation; a test may install its own, and may disturb a reply
// (stray bytes, pieces, another NSU, wrong lengths, silence, a closed connection).
#pragma once

#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/PontoFalso.h"
#include "qnt500/tests/SeloServidor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qnt500::teste {

// One request as the server understood it.
struct Pedido {
    int conexao = 0;              // the connection it came on (1 = the first accepted)
    std::string bruto;            // the message as it came
    std::string cabTransporte;    // 36 bytes
    std::string cabAplicacao;     // 81 bytes, decrypted
    std::string dadosEnviados;    // the data bytes that travelled, decrypted, without the filler
    std::string dados;            // the data part restored to the header's length (26-30); the chunk of
                                  // a "qnt-envio-transm" is kept only in the server's file (Pedidos())
    std::size_t tamanhoDados = 0; // the data part's length as restored
    unsigned nsu = 0;
    int indCrip = 0;
    char preenchimento = ' ';
    int enchimento = 0;
    std::optional<std::array<std::uint8_t, 16>> token; // the logon token, decrypted (library requests)
    std::string erro;                                  // why it was refused; empty when sound

    std::string Nome() const; // data 0-39 without trailing blanks
};

// What the server sends back.
struct Resposta {
    std::string cabAplicacao; // 81 bytes
    std::string dados;        // the data part (shortened by the server as the layout says)
    char indCrip = '2';
    unsigned deslocamento = 300; // reply table offset (header 23-28)
    char posicao7 = '8';

    std::string lixoAntes;           // stray bytes before the reply
    std::vector<std::size_t> cortes; // offsets of the bytes sent where the server pauses
    int pausaMs = 60;                // how long it pauses at each
    // Called at each of those pauses, after it, with the count of pieces sent so far: a test's
    // server holds the next piece there until the client has done what it waits for.
    std::function<void(std::size_t pedacos)> aoPausar;
    std::optional<unsigned> nsu;             // another NSU
    std::optional<std::string> campoTotal;   // replaces the total length (8-12)
    std::optional<char> letraEnchimento;     // replaces the pad letter (35)
    std::optional<std::string> campoTamanho; // replaces the header's data length (26-30)
    // Reinicia: the connection is reset (RST) instead of closed.
    enum class Acao { Responde, Fecha, Cala, Reinicia } acao = Acao::Responde;
    bool fechaDepois = false;
};

// A reply to a request: its header with the return code and data length, the request's first
// 200 data bytes and then the payload.
Resposta RespostaPara(const Pedido& pedido, const std::string& payload, int codigo = 0);
// The request's header (return code 0000) and data, sent back.
Resposta Eco(const Pedido& pedido);

// The server's own side of the requests of this library and of the program.
struct Catalogo {
    // Logon ("qnt-usuario-valida").
    std::string codUsuario = "123456789012";
    std::array<std::uint8_t, 8> blocoSenha{'s', 'e', 'n', 'h', 'a', '-', '0', '1'};
    std::string respostaLogon = "00VALIDO"; // payload: password state and word
    int codigoLogon = 0;                    // return code of the logon reply
    std::string textoLogon;                 // its text at 200
    // Any request of the library once logged on is answered with this code (e.g. 680).
    int codigoRequisicoes = 0;
    // The program's provider validation ("smh-prestador-valida").
    std::string usuarioServico = "99999999999900";
    std::string prestador = "01123456";
    std::string senhaPrestador = "0123456789abcdef";
    std::string ticket = "0123456789ABCDEF0123456789ABCDEF";
    std::string ticketRequisicao; // what header 72-79 must hold (blanks before the first ticket)
    int tempoAplicacao = 30;
    int continuacaoResposta = 0;

    bool logado = false;

    // File transfers.
    std::string subCodigo = "01123456000100";  // what the receive's start request must carry
    std::string destinatario = "999999999999"; // "CodigoDestinatario" of the authorisation
    std::string transacao = "TRX0001";         // "Transacao" of the authorisation
    int codigoAutorizacao = 0;                 // non-zero: the authorisation answers this code (510: refused)
    std::size_t pedacoRecepcao = 99'000;       // bytes the server sends per chunk of a receive
    int codigoRecepcao = 0;                    // non-zero: the receive's start request answers this code
    bool confereEnvios = true;                 // open and check every file sent at its end
    // A strict server: the logon, and a send's authorisation, hold only on the connection they
    // were made on; a transfer request on another one is answered 657 (and recorded in Erros()).
    bool porConexao = false;
};

// A file a sender has sent, as the server holds it.
struct ArquivoEnviado {
    std::string identificador;
    std::string caminho;      // the path the sender named in its start request
    std::string selado;       // the server's copy of the sealed file
    std::string reconstruido; // the file rebuilt by the check at the end (empty until then)
    std::string trailer;      // the clear trailer read at the end
    std::uint64_t total = 0, recebidos = 0;
    int inicios = 0, reinicios = 0, pedacos = 0, chaves = 0;
    bool concluido = false; // "qnt-envio-fim" accepted
    std::string erro;       // what the check at the end found wrong
};

// A receipt that the server got.
struct Recibo {
    bool erro = false;         // "qnt-docrecebidocliente-err"
    std::string identificador; // data 200-207
    std::string carimbo;       // data 208-221
    int codigoCabecalho = 0;   // header 31-34
    std::string codigoDados;   // data 222-224
};

class ServidorFalso : public PontoFalso {
public:
    explicit ServidorFalso(std::uint16_t porta = 0, ChavesTeste chaves = ChavesDeTeste());
    ~ServidorFalso() override;

    using Tratador = std::function<Resposta(const Pedido&)>;
    // Replaces the catalogue (an empty function restores it). May be called while connections are
    // served: a request being answered keeps the handler it began with (alive until it is done),
    // the next one gets the new handler.
    void DefineTratador(Tratador tratador);
    // The catalogue's settings; change them only between exchanges.
    Catalogo& catalogo() { return m_catalogo; }
    // What the table version at transport position 30 must be.
    void DefineVersaoTabela(char versao) { m_versaoTabela = versao; }

    std::vector<Pedido> Pedidos() const;

    // The catalogue's answer to a request (for handlers that change only part of it).
    Resposta Catalogar(const Pedido& pedido);

    // Files sent to the server, in the order of their identification.
    std::vector<ArquivoEnviado> Enviados() const;
    // Offers a file for receiving: sealed by the server (opcoes.identificador is set to the new
    // identifier, which is returned). The sealed copy's path: Selado().
    std::string Oferece(const std::string& origem, OpcoesSelo opcoes);
    std::string Selado(const std::string& identificador) const;
    // A server that kept only part of what it was sent: its copy is cut to `posicao` bytes, and a
    // restart is told to continue there.
    void RecuaEnvio(const std::string& identificador, std::uint64_t posicao);
    // How many times a receive of the file was closed ("qnt-recepcao-fim").
    int RecepcoesConcluidas(const std::string& identificador) const;
    std::vector<Recibo> Recibos() const;
    // The folder where the server keeps its files.
    const std::string& PastaArquivos() const { return m_pasta.caminho(); }

    // As a server (or a router between) that drops idle connections: a connection that waits
    // this long for its next request is closed (0, the default: never).
    void FechaOciosasApos(int ms) { m_limiteOcioMs = ms; }
    // How many connections were closed so.
    int FechadasPorOcio() const { return m_fechadasPorOcio.load(); }

protected:
    void Atende(int soquete, int numero) override;

private:
    // Waits for the first bytes of the next request: false when the connection ended meanwhile
    // (closed by the peer, by the stop, or for idleness).
    bool AguardaPedido(int soquete, std::string& entrada);
    Pedido Interpreta(const std::string& mensagem, int numero);
    std::string Monta(const Pedido& pedido, const Resposta& resposta);
    void Cifra(std::uint32_t deslocamento, std::string& parte);
    void Decifra(std::uint32_t deslocamento, std::string& parte);
    void ConfereLogon(const Pedido& pedido, std::string& erro);
    Resposta Transferencia(const Pedido& pedido, const std::string& nome);

    struct Arquivo {
        Material material{};
        bool oferecido = false; // a file to receive (else: one being sent)
        ArquivoEnviado envio;
        std::string selado; // the offered file, sealed
        std::uint64_t total = 0;
        int concluidas = 0;
    };

    ChavesTeste m_chaves;
    char m_versaoTabela = '4';
    mutable std::mutex m_tratadorMutex;
    std::shared_ptr<const Tratador> m_tratador; // under m_tratadorMutex
    Catalogo m_catalogo;
    mutable std::mutex m_pedidosMutex;
    std::vector<Pedido> m_pedidos;
    PastaTemporaria m_pasta;
    mutable std::mutex m_arquivosMutex;
    std::map<std::string, Arquivo> m_arquivos;
    std::vector<std::string> m_ordem; // identifiers in the order they were given
    std::uint32_t m_proximo = 10'000'001;
    std::vector<Recibo> m_recibos;
    std::set<int> m_conexoesLogadas, m_conexoesAutorizadas; // under m_pedidosMutex
    std::atomic<int> m_limiteOcioMs{0};
    std::atomic<int> m_fechadasPorOcio{0};
};

// The logon token as the server reads it: AES-128 decryption of header 72-79 + data 40-47.
std::array<std::uint8_t, 16> DecifraToken(const std::array<std::uint8_t, 16>& chave, const std::string& cab,
                                          const std::string& dados);
// AES-128 single block (the tests' own, on OpenSSL).
std::array<std::uint8_t, 16> AesBloco(const std::array<std::uint8_t, 16>& chave, const std::uint8_t* bloco,
                                      bool cifrar);

} // namespace qnt500::teste
