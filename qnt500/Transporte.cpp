#include "qnt500/Transporte.h"

#include "qnt500/Configuracao.h"
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Proxy.h"
#include "qnt500/Relogio.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <new>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace qnt500 {

namespace {

// What both slots share: the workstation's address, the table version of the last call, the
// message cipher and the wait for data.
struct Compartilhado {
    std::string endereco = std::string(15, ' ');
    char versaoTabela = '4';
    ContextoAes aes;
    Bytes<16> chave{};
    Bytes<256> envio{};
    Bytes<256> retorno{};
    bool cifraPronta = false;
    FuncEspera espera;
    FuncResolve resolve;
    TemposConexao tempos;
    SlotConexao slots[2];
};

Compartilhado& G() {
    static Compartilhado g;
    return g;
}

// The cipher with the key and tables of the settings in force (prepared at the first use and
// again only if the settings give other values).
Compartilhado& Cifra() {
    auto& g = G();
    const Configuracao& c = ConfiguracaoAtual();
    const auto& chave = c.Exige(c.chaveMensagem, "mensagem.chave");
    const auto& envio = c.Exige(c.tabelaEnvio, "mensagem.tabela_envio");
    const auto& retorno = c.Exige(c.tabelaRetorno, "mensagem.tabela_retorno");
    if (!g.cifraPronta || g.chave != chave || g.envio != envio || g.retorno != retorno) {
        if (PreparaChaveAes(&g.aes, chave.data(), 128) != 0)
            throw ErroBiblioteca(CodigoErroNaoPrevisto, "chave AES da mensagem recusada");
        g.chave = chave;
        g.envio = envio;
        g.retorno = retorno;
        g.cifraPronta = true;
    }
    return g;
}

// Writes a transport text at data positions 200-329, as far as the caller's buffer reaches.
void EscreveErro(char* dados, int tamBuf, int codigo) {
    if (!dados || tamBuf <= static_cast<int>(PosTextoErro))
        return;
    std::size_t n = std::min<std::size_t>(TamTextoErro, static_cast<std::size_t>(tamBuf) - PosTextoErro);
    TextoErroTransporte(codigo, dados + PosTextoErro, n);
}

// The same place for a failure of the library itself (its settings, the cipher provider).
void EscreveErroBiblioteca(char* dados, int tamBuf, int codigo) {
    if (!dados || tamBuf <= static_cast<int>(PosTextoErro))
        return;
    std::size_t n = std::min<std::size_t>(TamTextoErro, static_cast<std::size_t>(tamBuf) - PosTextoErro);
    EscreveMensagem(dados + PosTextoErro, TextoCodigo(codigo), n);
}

// connect() that gives up after `prazoMs`: the socket is made non-blocking for the connect and
// blocking again once it stands.
bool ConectaComPrazo(int soquete, const sockaddr_in& destino, int prazoMs) {
    using namespace std::chrono;
    const int modo = ::fcntl(soquete, F_GETFL);
    if (modo < 0 || ::fcntl(soquete, F_SETFL, modo | O_NONBLOCK) != 0)
        return false;
    if (::connect(soquete, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) != 0) {
        // Interrupted, the connect goes on by itself as if it were in progress.
        if (errno != EINPROGRESS && errno != EINTR)
            return false;
        // Waited for in slices: between two, an open progress window repaints.
        const auto limite = steady_clock::now() + milliseconds(std::max(prazoMs, 0));
        for (;;) {
            const auto resta = duration_cast<milliseconds>(limite - steady_clock::now()).count();
            if (resta <= 0)
                return false;
            pollfd p{soquete, POLLOUT, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(resta, FatiaPausaMs)));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return false;
            if (r > 0)
                break;
            RepeteEtapa();
        }
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        if (::getsockopt(soquete, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0)
            return false;
    }
    return ::fcntl(soquete, F_SETFL, modo) == 0;
}

// A name resolved in a helper thread, waited for at most `prazoMs`. The thread owns what it works
// with, so one that answers late (or never) only ends on its own; its answer is then dropped.
bool ResolveComPrazo(const std::string& nome, in_addr& endereco, int prazoMs) {
    struct Resultado {
        std::mutex mutex;
        std::condition_variable pronto;
        bool terminou = false;
        bool ok = false;
        in_addr endereco{};
    };
    auto resultado = std::make_shared<Resultado>();
    FuncResolve resolve = G().resolve ? G().resolve : FuncResolve(ResolveSistema);
    try {
        std::thread([resultado, resolve, nome] {
            in_addr achado{};
            const bool ok = resolve(nome, achado);
            std::lock_guard trava(resultado->mutex);
            resultado->ok = ok;
            resultado->endereco = achado;
            resultado->terminou = true;
            resultado->pronto.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: resolve here, as the system allows.
        return resolve(nome, endereco);
    }
    // Waited for in slices: between two, an open progress window repaints (without the lock, so
    // that the helper can answer meanwhile).
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(prazoMs, 0));
    std::unique_lock trava(resultado->mutex);
    for (;;) {
        const auto fatia =
            std::min(limite, std::chrono::steady_clock::now() + std::chrono::milliseconds(FatiaPausaMs));
        if (resultado->pronto.wait_until(trava, fatia, [&] { return resultado->terminou; }))
            break;
        if (std::chrono::steady_clock::now() >= limite)
            return false;
        trava.unlock();
        RepeteEtapa();
        trava.lock();
    }
    endereco = resultado->endereco;
    return resultado->ok;
}

// An IPv4 address for a dotted address (at once) or a name (within the resolution time-out).
bool Resolve(const std::string& nome, int porta, sockaddr_in& endereco) {
    if (nome.empty() || porta < 0 || porta > 65535)
        return false;
    std::memset(&endereco, 0, sizeof endereco);
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<std::uint16_t>(porta));
    if (::inet_pton(AF_INET, nome.c_str(), &endereco.sin_addr) == 1)
        return true;
    return ResolveComPrazo(nome, endereco.sin_addr, G().tempos.resolucaoMs);
}

std::string Texto(const char* s) {
    return s ? s : "";
}

// Opens the connection: the workstation's address, the target (the proxy when a proxy port is
// given, else the server), the socket and, through a proxy, the tunnel.
int Conecta(int& estConex, int& soquete, const DadosProxy& proxy) {
    auto& g = G();
    std::string estacao = NomeEstacao();
    sockaddr_in local{};
    if (estacao.empty() || !Resolve(estacao, 0, local))
        return CodEnderecoMaquina;
    char texto[16];
    const auto* b = reinterpret_cast<const std::uint8_t*>(&local.sin_addr.s_addr);
    std::snprintf(texto, sizeof texto, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    g.endereco = texto;
    g.endereco.resize(15, ' ');

    const Configuracao& c = ConfiguracaoAtual();
    const std::string host = c.Exige(c.hostServidor, "servidor.host");
    const int portaServidor = c.Exige(c.portaServidor, "servidor.porta");

    const bool viaProxy = proxy.porta > 0;
    sockaddr_in destino{};
    if (!Resolve(viaProxy ? Texto(proxy.maquina) : host, viaProxy ? proxy.porta : portaServidor, destino))
        return CodEnderecoServidor;

    int r = AbreConexao(destino, soquete);
    if (r != TransporteOk)
        return r;
    if (!viaProxy) {
        estConex = 1;
        return TransporteOk;
    }
    return TunelProxy(soquete, estConex, destino, host, portaServidor, Texto(proxy.domUsuarRede),
                      Texto(proxy.senha));
}

// What an open progress window says while a connection is made: the attempt, and the wait before
// the next one with the seconds left.
std::string TextoTentativa(int tentativa) {
    if (tentativa == 1)
        return "Conectando ao servidor...";
    return "Tentativa " + std::to_string(tentativa) + " de " + std::to_string(TentativasConexao) +
           ": conectando ao servidor...";
}

std::string TextoEspera(int proxima, int restaMs) {
    return "Tentativa " + std::to_string(proxima) + " de " + std::to_string(TentativasConexao) +
           ": nova tentativa em " + std::to_string(SegundosRestantes(restaMs)) + " s";
}

// A kept connection that the server (or something between) has closed or reset since the last
// exchange: the socket reads as ended or in error while no request is outstanding. Bytes waiting
// on it are left to the reply's reader.
bool ConexaoDesfeita(int soquete) {
    pollfd p{soquete, POLLIN | POLLRDHUP, 0};
    int r;
    do {
        r = ::poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return true;
    if (r == 0)
        return false;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL | POLLRDHUP))
        return true;
    char c;
    ssize_t n;
    do {
        n = ::recv(soquete, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno != EAGAIN && errno != EWOULDBLOCK;
    return n == 0;
}

// Connects the slot: three attempts, 10 seconds apart, each told to an open progress window with
// the wait between them. 1, or the last attempt's code with its text written.
int ConectaSlot(SlotConexao& s, const DadosProxy& proxy, char* dados, int tamBuf) {
    for (int tentativa = 1;; ++tentativa) {
        AvisaEtapa(TextoTentativa(tentativa).c_str());
        int r = Conecta(s.estConex, s.soquete, proxy);
        if (r == TransporteOk)
            return TransporteOk;
        if (tentativa == TentativasConexao) {
            EscreveErro(dados, tamBuf, r);
            return r;
        }
        Pausa(PausaReconexao * 1000,
              [tentativa](int restaMs) { AvisaEtapa(TextoEspera(tentativa + 1, restaMs).c_str()); });
    }
}

// Builds the message of a request in the slot's buffer: the data shortened by its fill character,
// the transport header, encryption. Gives its total length.
std::size_t MontaPedido(SlotConexao& s, int tipoConex, std::uint32_t nsu, int tamMsg, int indCrip,
                        char digitoTamanho, const char* dados, char* cab);

// The peer ended the connection after bytes of the request went, seen by a send that failed:
// the code the reply's read gives for the same end, so that which of the two sees it first does
// not change the code. A peer that closed having read what came (the send then meets the reset
// its close brings back: EPIPE) is a close, 0018; a reset of a connection still open
// (ECONNRESET: the peer closed with bytes unread, or reset it) is a failed read, 0021.
int CodigoPerdaNoEnvio(int erro) {
    return erro == EPIPE ? CodErroConexao : CodErroRecepcao;
}

// A request that continues an exchange whose connection is gone: nothing was sent; what the caller
// finds at 200-329 if it shows it is the connection's failure.
int SemConexaoDaTroca(char* dados, int tamBuf) {
    EscreveErro(dados, tamBuf, CodErroConexao);
    return CodTrocaSemConexao;
}

// Sending a request: connect when needed, build the message, send it. A kept connection found
// closed is dropped and a new one opened within the same exchange, as long as not one byte of the
// request has gone on it: before use, or when the first send on it is refused outright (reset, or
// closed for writing). Once bytes have gone, the server may have read and carried out the request,
// so it is never sent again: a connection closed or reset by the peer then has the code the
// reply's read would give (CodigoPerdaNoEnvio). A request that continues an exchange goes only on
// the connection the exchange began on: without it, nothing is sent (CodTrocaSemConexao).
int EnviaPedido(SlotConexao& s, int tipoConex, std::uint32_t nsu, int tamMsg, int indCrip, char digitoTamanho,
                const DadosProxy& proxy, char* dados, int tamBuf, char* cab, bool continuaTroca) {
    if (s.estConex != 0 && ConexaoDesfeita(s.soquete))
        FecharSocket(s.soquete, s.estConex);
    for (;;) {
        const bool mantida = s.estConex != 0;
        if (!mantida) {
            if (continuaTroca)
                return SemConexaoDaTroca(dados, tamBuf);
            const int r = ConectaSlot(s, proxy, dados, tamBuf);
            if (r != TransporteOk)
                return r;
        }
        const std::size_t total = MontaPedido(s, tipoConex, nsu, tamMsg, indCrip, digitoTamanho, dados, cab);
        std::size_t enviados = 0;
        if (EnviaTudo(s.soquete, s.buffer.get(), total, &enviados))
            return TransporteOk;
        const int erro = errno;
        FecharSocket(s.soquete, s.estConex);
        const bool desfeita = erro == EPIPE || erro == ECONNRESET;
        if (mantida && enviados == 0 && desfeita) {
            if (continuaTroca)
                return SemConexaoDaTroca(dados, tamBuf);
            continue;
        }
        const int codigo = enviados > 0 && desfeita ? CodigoPerdaNoEnvio(erro) : CodErroEnvio;
        EscreveErro(dados, tamBuf, codigo);
        return codigo;
    }
}

std::size_t MontaPedido(SlotConexao& s, int tipoConex, std::uint32_t nsu, int tamMsg, int indCrip,
                        char digitoTamanho, const char* dados, char* cab) {
    auto& g = Cifra();
    // The data part loses its trailing fill characters; its first byte always stays.
    std::size_t L = static_cast<std::size_t>(tamMsg);
    const char preenchimento = dados[L - 1] == ' ' ? ' ' : '0';
    while (L > 1 && dados[L - 1] == preenchimento)
        --L;

    std::uint8_t* m = s.buffer.get();
    std::memcpy(cab + 35, g.endereco.data(), 15);
    std::memcpy(m + TamCabTransporte, cab, TamCabAplicacao);
    std::memcpy(m + InicioDados, dados, L);

    std::size_t total = InicioDados + L;
    std::size_t enchimento = 0;
    if (indCrip == 1 || indCrip == 2) {
        std::size_t n = TamCabAplicacao - 1; // the continuation flag travels in the clear
        CifraParteMensagem(nsu, n, m + TamCabTransporte);
        const std::size_t cifrar = indCrip == 2 ? L : std::min(L, LimiteCifraParcial);
        n = cifrar;
        CifraParteMensagem(nsu, n, m + InicioDados);
        enchimento = n - cifrar;
        total += enchimento;
    }

    char cabT[TamCabTransporte + 1];
    std::snprintf(cabT, sizeof cabT, "%s%c7%05zu%06u0000000000%c%c36%c%c%c", Marcador,
                  tipoConex == 1 ? '3' : '2', total, static_cast<unsigned>(nsu), digitoTamanho,
                  g.versaoTabela, preenchimento, static_cast<char>('0' + indCrip % 10),
                  static_cast<char>('A' + enchimento));
    std::memcpy(m, cabT, TamCabTransporte);
    return total;
}

bool TamanhosAceitaveis(const char* cabT, int tamBuf);

// Receiving the reply: read until a header starting with the marker is held (dropping stray
// bytes), then until the stated total length, check every length against the buffers, decrypt,
// restore the shortened data and check the NSU.
int RecebeResposta(SlotConexao& s, int tempo, std::uint32_t nsu, int& tamMsg, int tamBuf, char* dados,
                   char* cabT, char* cab) {
    tamMsg = 0;
    PrazoResposta prazo(tempo, true);
    // The step the window showed before the wait comes back once the wait is over.
    const std::string etapa = EtapaAtual();
    struct Restaura {
        const PrazoResposta& prazo;
        const std::string& etapa;
        ~Restaura() {
            if (prazo.avisou)
                AvisaEtapa(etapa.c_str());
        }
    } restaura{prazo, etapa};
    std::size_t tidos = 0;
    std::size_t esperado = 0;
    bool aceito = false;
    std::uint32_t nsuResposta = 0;
    std::uint32_t deslocamento = 0;
    std::uint8_t* m = s.buffer.get();

    auto falha = [&](int codigo) {
        FecharSocket(s.soquete, s.estConex);
        EscreveErro(dados, tamBuf, codigo);
        return codigo;
    };

    while (!aceito || tidos < esperado) {
        std::size_t lidos = 0;
        std::size_t pedir = std::min(static_cast<std::size_t>(tamBuf), TamBufferMensagem - tidos);
        // The request went: a close by the peer now is 0018 and a failed read (a reset) 0021, in
        // a transfer as in a request that begins one.
        const int r = RecebeMensagem(prazo, lidos, pedir, s.soquete, m + tidos);
        if (r != TransporteOk)
            return falha(r);
        tidos += lidos;

        while (!aceito && tidos >= TamCabTransporte) {
            if (std::memcmp(m, Marcador, 6) == 0) {
                std::memcpy(cabT, m, TamCabTransporte);
                // Lengths that the buffers cannot hold are refused before any more is read.
                if (!TamanhosAceitaveis(cabT, tamBuf))
                    return falha(CodTamanhoInvalido);
                esperado = static_cast<std::size_t>(LeNumero(cabT + 8, 5));
                nsuResposta = static_cast<std::uint32_t>(LeNumero(cabT + 13, 6));
                long d = LeNumero(cabT + 23, 6);
                deslocamento = static_cast<std::uint32_t>(((d % 256) + 256) % 256);
                aceito = true;
                break;
            }
            std::size_t achado = 0;
            for (std::size_t p = 1; p + 6 <= tidos; ++p) {
                if (std::memcmp(m + p, Marcador, 6) == 0) {
                    achado = p;
                    break;
                }
            }
            if (achado) {
                std::memmove(m, m + achado, tidos - achado);
                tidos -= achado;
            } else {
                // A marker may begin among the last five bytes.
                std::memmove(m, m + tidos - 5, 5);
                tidos = 5;
            }
        }
    }

    std::size_t total = esperado;
    const char indCrip = cabT[34];
    if (indCrip == '1' || indCrip == '2') {
        const std::size_t cifrados = total - InicioDados;
        const std::size_t n = indCrip == '1' ? std::min(cifrados, LimiteCifraParcial) : cifrados;
        const int enchimento = cabT[35] - 'A';
        DecifraParteMensagem(deslocamento, TamCabAplicacao - 1, m + TamCabTransporte);
        DecifraParteMensagem(deslocamento, n, m + InicioDados);
        total -= static_cast<std::size_t>(enchimento);
    }

    const std::size_t nDados = total - InicioDados;
    const long tamResposta = LeNumero(reinterpret_cast<const char*>(m) + TamCabTransporte + 26, 5);
    // Neither the data nor its restored length may pass the caller's buffer.
    if (nDados > static_cast<std::size_t>(tamBuf) || tamResposta > tamBuf)
        return falha(CodTamanhoInvalido);

    std::memcpy(cab, m + TamCabTransporte, TamCabAplicacao);
    tamMsg = static_cast<int>(tamResposta);
    std::memcpy(dados, m + InicioDados, nDados);
    if (static_cast<long>(nDados) < tamResposta)
        std::memset(dados + nDados, cabT[33], static_cast<std::size_t>(tamResposta) - nDados);

    if (nsuResposta != nsu)
        return falha(CodPerdaSincronismo);
    if (cabT[7] == '5')
        return falha(CodServicoIndisponivel);
    return TransporteOk;
}

// The lengths of a reply's transport header: a total length from 117 to the message buffer's size,
// encrypted data in whole blocks, a pad count of 0-15 that the data can give, and data that fits in
// the caller's buffer.
bool TamanhosAceitaveis(const char* cabT, int tamBuf) {
    const long total = LeNumero(cabT + 8, 5);
    if (total < static_cast<long>(InicioDados) || total > static_cast<long>(TamBufferMensagem))
        return false;
    const std::size_t dados = static_cast<std::size_t>(total) - InicioDados;
    std::size_t enchimento = 0;
    if (cabT[34] == '1' || cabT[34] == '2') {
        const std::size_t n = cabT[34] == '1' ? std::min(dados, LimiteCifraParcial) : dados;
        const int letra = cabT[35] - 'A';
        if (n % 16 != 0 || letra < 0 || letra > 15 || static_cast<std::size_t>(letra) > dados)
            return false;
        enchimento = static_cast<std::size_t>(letra);
    }
    return dados - enchimento <= static_cast<std::size_t>(tamBuf);
}

// Function 2 sends, 3 receives.
struct Chamada {
    int tipoConex;
    int tempo;
    std::uint32_t nsu;
    int tamMsg;
    int tamBuf;
    int indCrip;
    char digitoTamanho;
    const DadosProxy* proxy;
    char* dados;
    char* cabT;
    char* cab;
    bool continuaTroca;
};

int Comunica(int funcao, SlotConexao& s, Chamada& c) {
    switch (funcao) {
    case 2:
        return EnviaPedido(s, c.tipoConex, c.nsu, c.tamMsg, c.indCrip, c.digitoTamanho, *c.proxy, c.dados,
                           c.tamBuf, c.cab, c.continuaTroca);
    case 3:
        return RecebeResposta(s, c.tempo, c.nsu, c.tamMsg, c.tamBuf, c.dados, c.cabT, c.cab);
    default:
        EscreveErro(c.dados, c.tamBuf, CodFuncaoInvalida);
        return CodFuncaoInvalida;
    }
}

int Troca(SlotConexao& s, int tipoConex, int funcao, const DadosProxy& proxy, int tamBuf, int indCrip,
          char versaoTabela, char* dados, char* cabecalho, bool continuaTroca) {
    if (!s.buffer) {
        s.buffer.reset(new (std::nothrow) std::uint8_t[TamBufferMensagem]);
        if (!s.buffer)
            return CodErroAlocacao;
    }
    auto& g = G();
    g.versaoTabela = versaoTabela;
    const char digitoTamanho = static_cast<char>('0' + tamBuf / 10'000);
    char copia[TamCabAplicacao];
    std::memcpy(copia, cabecalho, TamCabAplicacao);

    if (funcao == 4) {
        FecharSocket(s.soquete, s.estConex);
        static const char kEncerrada[] = "Conexao encerrada";
        if (tamBuf > static_cast<int>(PosTextoErro))
            std::memcpy(dados + PosTextoErro, kEncerrada,
                        std::min<std::size_t>(sizeof kEncerrada - 1,
                                              static_cast<std::size_t>(tamBuf) - PosTextoErro));
        std::memcpy(copia + 26, "00217", 5);
        std::memcpy(copia + 31, "0000", 4);
        std::memcpy(cabecalho, copia, TamCabAplicacao);
        return TransporteOk;
    }

    const std::time_t agora = Agora();
    if (s.ultimaTroca != 0 && agora - s.ultimaTroca > LimiteOcioso)
        FecharSocket(s.soquete, s.estConex);
    s.ultimaTroca = agora;

    Chamada c{};
    c.tipoConex = tipoConex;
    c.tamMsg = static_cast<int>(LeNumero(copia + 26, 5));
    c.tempo = static_cast<int>(LeNumero(copia + 23, 3));
    // The data part is read from the caller's buffer: its stated length must fit in it.
    if (c.tamMsg < 1 || c.tamMsg > TamMsgMaximo || c.tamMsg > tamBuf) {
        EscreveErro(dados, tamBuf, CodTamanhoInvalido);
        return CodTamanhoInvalido;
    }
    s.nsu = s.nsu >= 999'999 ? 1 : s.nsu + 1;
    c.nsu = s.nsu;
    c.tamBuf = tamBuf;
    c.indCrip = indCrip;
    c.digitoTamanho = digitoTamanho;
    c.proxy = &proxy;
    c.dados = dados;
    c.cab = copia;
    c.continuaTroca = continuaTroca;
    char cabT[TamCabTransporte];
    c.cabT = cabT;

    try {
        int r = Comunica(2, s, c);
        if (r != TransporteOk)
            return r;
        r = Comunica(3, s, c);
        std::memcpy(cabecalho, copia, TamCabAplicacao);
        if (r != TransporteOk)
            return r;
    } catch (const ErroBiblioteca& e) {
        // The settings or the cipher provider: the connection is not left half-used.
        FecharSocket(s.soquete, s.estConex);
        RegistraUltimoErro(e.what());
        EscreveErroBiblioteca(dados, tamBuf, e.codigo());
        return e.codigo();
    }

    if (c.tamMsg < 1 || c.tamMsg > TamMsgMaximo) {
        EscreveErro(dados, tamBuf, CodTamanhoInvalido);
        return CodTamanhoInvalido;
    }
    int resultado =
        std::memcmp(copia + 31, "0000", 4) == 0 ? TransporteOk : static_cast<int>(LeNumero(copia + 31, 4));
    if (c.tamMsg < tamBuf)
        std::memset(dados + c.tamMsg, ' ', std::min(tamBuf - c.tamMsg, 1000));
    if (tipoConex != 1)
        FecharSocket(s.soquete, s.estConex);
    return resultado;
}

} // namespace

SlotConexao& Slot(int numero) {
    return G().slots[numero == 2 ? 1 : 0];
}

void ReiniciaTransporte() {
    for (auto& s : G().slots) {
        FecharSocket(s.soquete, s.estConex);
        s.nsu = 0;
        s.ultimaTroca = 0;
    }
}

void DefineEsperaDados(FuncEspera espera) {
    G().espera = std::move(espera);
}

int EsperaDadosReal(int soquete, int milissegundos) {
    pollfd p{soquete, POLLIN, 0};
    int r = ::poll(&p, 1, milissegundos);
    if (r < 0)
        return errno == EINTR ? 0 : -1;
    if (r == 0)
        return 0;
    return (p.revents & POLLNVAL) ? -1 : 1;
}

const std::string& EnderecoEstacao() {
    return G().endereco;
}

int EnvRecDadosCliProxy(int tipoConex, int funcao, const DadosProxy& proxy, int tamBuf, int indCrip,
                        char versaoTabela, char* dados, char* cabecalho, bool continuaTroca) {
    return Troca(Slot(1), tipoConex, funcao, proxy, tamBuf, indCrip, versaoTabela, dados, cabecalho,
                 continuaTroca);
}

int EnvRecDadosCliProxy2(int tipoConex, int funcao, const DadosProxy& proxy, int tamBuf, int indCrip,
                         char versaoTabela, char* dados, char* cabecalho, bool continuaTroca) {
    return Troca(Slot(2), tipoConex, funcao, proxy, tamBuf, indCrip, versaoTabela, dados, cabecalho,
                 continuaTroca);
}

void CifraParteMensagem(std::uint32_t deslocamento, std::size_t& tamanho, std::uint8_t* parte) {
    auto& g = Cifra();
    const std::size_t cheio = (tamanho + 15) / 16 * 16;
    std::memset(parte + tamanho, ' ', cheio - tamanho);
    unsigned indice = deslocamento % 256;
    for (std::size_t b = 0; b < cheio; b += 16) {
        std::uint8_t bloco[16];
        for (int i = 0; i < 16; ++i) {
            bloco[i] = parte[b + i] ^ g.envio[indice];
            indice = (indice + 1) & 0xFF;
        }
        CifraBlocoAes(&g.aes, bloco, parte + b);
    }
    tamanho = cheio;
}

void DecifraParteMensagem(std::uint32_t deslocamento, std::size_t tamanho, std::uint8_t* parte) {
    auto& g = Cifra();
    const std::size_t cheio = (tamanho + 15) / 16 * 16;
    unsigned indice = deslocamento % 256;
    for (std::size_t b = 0; b < cheio; b += 16) {
        std::uint8_t bloco[16];
        DecifraBlocoAes(&g.aes, parte + b, bloco);
        for (int i = 0; i < 16; ++i) {
            parte[b + i] = bloco[i] ^ g.retorno[indice];
            indice = (indice + 1) & 0xFF;
        }
    }
}

void FecharSocket(int& soquete, int& estConex) {
    if (soquete >= 0)
        ::close(soquete);
    soquete = -1;
    estConex = 0;
}

PrazoResposta::PrazoResposta(int segundos, bool avisa)
    : tempo(segundos),
      // The first wait always takes place, also with a time-out of 0.
      limite(std::chrono::steady_clock::now() + std::chrono::seconds(std::max(segundos, FatiaEspera))),
      avisaEspera(avisa), inicioMs(AgoraMs()), avisoMs(inicioMs) {}

namespace {

// Tells an open window how long the reply has been waited for (once that is a second or more, or
// when it had no step to show); before that it only repaints its step.
void AvisaEspera(PrazoResposta& prazo, std::int64_t agoraMs) {
    prazo.avisoMs = agoraMs;
    const long long esperado = std::max<long long>(prazo.esperadoMs, agoraMs - prazo.inicioMs);
    if (esperado >= 1000 || EtapaAtual().empty() || prazo.avisou) {
        AvisaEtapa(TextoAguardaResposta(esperado).c_str());
        prazo.avisou = true;
    } else {
        RepeteEtapa();
    }
}

} // namespace

std::string TextoAguardaResposta(long long esperadoMs) {
    return "Aguardando a resposta do servidor: " + std::to_string(esperadoMs / 1000) + " s";
}

int RecebeMensagem(PrazoResposta& prazo, std::size_t& lidos, std::size_t tamanho, int soquete,
                   std::uint8_t* destino) {
    using namespace std::chrono;
    auto& g = G();
    for (;;) {
        if (prazo.limite <= steady_clock::now())
            return CodTempoExcedido;
        prazo.decorrido += FatiaEspera;
        // One 2-second wait, in slices: between two, the window repaints and is told how long the
        // server has been waited for (once it is a second or more, or when it had no step to show).
        int r = 0;
        for (int feito = 0; feito < FatiaEspera * 1000 && r == 0;) {
            const auto resta = duration_cast<milliseconds>(prazo.limite - steady_clock::now()).count();
            if (resta <= 0)
                break;
            const int fatia =
                static_cast<int>(std::min<long long>({resta, FatiaEsperaMs, FatiaEspera * 1000 - feito}));
            r = g.espera ? g.espera(soquete, fatia) : EsperaDadosReal(soquete, fatia);
            if (r != 0)
                break;
            feito += fatia;
            prazo.esperadoMs += fatia;
            // A window with no step yet (a request on a kept connection) is told the wait at once.
            if (prazo.avisaEspera && JanelaProgressoAberta())
                AvisaEspera(prazo, AgoraMs());
            else
                RepeteEtapa();
        }
        if (r < 0)
            return CodErroSelecao;
        if (r == 0) {
            if (prazo.decorrido > prazo.tempo || prazo.limite <= steady_clock::now())
                return CodTempoExcedido;
            continue;
        }
        ssize_t n;
        do {
            n = ::recv(soquete, destino, tamanho, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return CodErroRecepcao;
        if (n == 0)
            return CodErroConexao;
        lidos = static_cast<std::size_t>(n);
        // A reply that comes in pieces keeps every slice busy: the window is told by the clock
        // (one reading per read; a reply read whole takes one or two).
        if (JanelaProgressoAberta()) {
            const std::int64_t agora = AgoraMs();
            if (agora < prazo.avisoMs) {
                prazo.avisoMs = agora; // the clock was set back: counted from now
            } else if (agora - prazo.avisoMs >= FatiaEsperaMs) {
                if (prazo.avisaEspera) {
                    AvisaEspera(prazo, agora);
                } else {
                    prazo.avisoMs = agora;
                    RepeteEtapa();
                }
            }
        }
        return TransporteOk;
    }
}

bool EnviaTudo(int soquete, const void* dados, std::size_t tamanho, std::size_t* enviados) {
    const auto* p = static_cast<const std::uint8_t*>(dados);
    std::size_t feito = 0;
    while (feito < tamanho) {
        const std::size_t pedaco = std::min(tamanho - feito, PedacoEnvio);
        ssize_t n = ::send(soquete, p + feito, pedaco, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket takes no more for now: waited for in slices, as a blocking send would
            // wait, with the window repainting between two.
            pollfd w{soquete, POLLOUT, 0};
            const int r = ::poll(&w, 1, FatiaEsperaMs);
            if (r < 0 && errno != EINTR)
                return false;
            if (r == 0)
                RepeteEtapa();
            continue;
        }
        if (n <= 0)
            return false;
        feito += static_cast<std::size_t>(n);
        if (enviados)
            *enviados = feito;
    }
    return true;
}

int AbreConexao(const sockaddr_in& destino, int& soquete) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return CodCriacaoSoquete;
    int tamanho = TamBufSoquete;
    int sim = 1;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &tamanho, sizeof tamanho);
    ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &tamanho, sizeof tamanho);
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    if (!ConectaComPrazo(s, destino, G().tempos.conexaoMs)) {
        ::close(s);
        return CodErroConexao;
    }
    soquete = s;
    return TransporteOk;
}

void DefineTemposConexao(const TemposConexao& tempos) {
    G().tempos = tempos;
}

const TemposConexao& TemposConexaoAtuais() {
    return G().tempos;
}

void DefineResolucao(FuncResolve resolve) {
    G().resolve = std::move(resolve);
}

bool ResolveSistema(const std::string& nome, in_addr& endereco) {
    addrinfo dicas{};
    dicas.ai_family = AF_INET;
    dicas.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(nome.c_str(), nullptr, &dicas, &lista) != 0 || !lista)
        return false;
    endereco = reinterpret_cast<const sockaddr_in*>(lista->ai_addr)->sin_addr;
    ::freeaddrinfo(lista);
    return true;
}

std::string NomeEstacao() {
    char nome[256] = {};
    if (::gethostname(nome, sizeof nome - 1) != 0)
        return {};
    std::string s(nome);
    if (s.size() > 99)
        s.resize(99);
    return s;
}

long LeNumero(const char* campo, std::size_t largura) {
    std::size_t i = 0;
    while (i < largura && (campo[i] == ' ' || (campo[i] >= '\t' && campo[i] <= '\r')))
        ++i;
    bool negativo = false;
    if (i < largura && (campo[i] == '+' || campo[i] == '-'))
        negativo = campo[i++] == '-';
    long v = 0;
    for (; i < largura && campo[i] >= '0' && campo[i] <= '9'; ++i)
        v = v * 10 + (campo[i] - '0');
    return negativo ? -v : v;
}

} // namespace qnt500
