/*
 * Runs a fake HTTPS gateway for tests. GeraCertificados calls the openssl program three times: a
 * self-signed authority, then a server key and request, then the authority signing that request.
 * GatewayFalso loads the signed certificate and key, so the certificates must be made first.
 * Atende then serves one connection. It tells TLS from plain bytes, reads one request, records it
 * and answers through the handler. The request list and counters are shared between Atende and the
 * readers, always under m_mutex.
 */
#include "program/transmission/tests/GatewayFalso.h"

#include "plataforma/Configuracoes.h"
#include "program/transmission/ServicoWeb.h"

#include <QString>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zub::teste {

namespace {

// Runs openssl with its output in the file `saida`. Started with posix_spawn rather
// than QProcess: ThreadSanitizer does not follow the child Qt starts with a raw clone, and after it
// stops seeing the main thread's locks, which turns every lock of the fake servers into a race.
bool Openssl(const std::string& saida, const QStringList& argumentos, std::string& erro) {
    // The strings live in args so the pointers in argv stay valid until the child is spawned.
    std::vector<std::string> args{"openssl"};
    for (const QString& a : argumentos)
        args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The child's stdout goes to `saida`, truncated and owner-only, and stderr is joined to it.
    // The log therefore holds only the last run's messages.
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&acoes, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number instead of setting errno, hence
    // strerror(r). When it fails, waitpid is skipped by the short-circuit.
    const int r = posix_spawnp(&pid, "openssl", &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    int estado = 0;
    // Failure covers four cases: the spawn failed, the wait failed, the child was killed by a
    // signal, or it exited non-zero. The log's text is then put into `erro`.
    if (r != 0 || ::waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::ifstream f(saida);
        const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        erro =
            "openssl " + argumentos.join(' ').toStdString() + ": " + texto + (r != 0 ? std::strerror(r) : "");
        return false;
    }
    return true;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Each step stops at the first failure with c.erro set. The last step's failure is seen only
// through c.erro.
void GeraCertificados(CertificadosTeste& c, const std::string& nomeAlternativo) {
    const auto& p = c.pasta;
    c.ca = p / "ca.pem";
    c.certificado = p / "servidor.pem";
    c.chave = p / "servidor.key";
    const std::string chaveCa = p / "ca.key", pedido = p / "servidor.csr", ext = p / "ext.cnf",
                      log = p / "openssl.log";
    std::ofstream(ext) << "subjectAltName=" << nomeAlternativo << "\nbasicConstraints=CA:FALSE\n";
    // This gives a P-256 key; -nodes leaves it unencrypted so the server can load it without a
    // passphrase.
    const QStringList curva = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    if (!Openssl(log,
                 QStringList{"req", "-x509"} + curva +
                     QStringList{"-keyout", Q(chaveCa), "-out", Q(c.ca), "-days", "2", "-subj",
                                 "/CN=Autoridade de teste ZubWin", "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign"},
                 c.erro))
        return;
    if (!Openssl(log,
                 QStringList{"req"} + curva +
                     QStringList{"-keyout", Q(c.chave), "-out", Q(pedido), "-subj", "/CN=gateway de teste"},
                 c.erro))
        return;
    // -CAcreateserial writes a serial file beside the authority, in the temporary folder.
    Openssl(log,
            {"x509", "-req", "-in", Q(pedido), "-CA", Q(c.ca), "-CAkey", Q(chaveCa), "-CAcreateserial",
             "-out", Q(c.certificado), "-days", "2", "-extfile", Q(ext)},
            c.erro);
}

GatewayFalso::GatewayFalso(const CertificadosTeste& c) : PontoFalso(0) {
    // A client that gave up has closed its side: writing to it must not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    m_ctx = SSL_CTX_new(TLS_server_method());
    // A certificate or key that will not load is registered as an error, not thrown. Inicia still
    // runs.
    if (!m_ctx || SSL_CTX_use_certificate_file(m_ctx, c.certificado.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_ctx, c.chave.c_str(), SSL_FILETYPE_PEM) != 1)
        RegistraErro("certificado do gateway recusado");
    Inicia();
}

GatewayFalso::~GatewayFalso() {
    // Para runs before the context is freed.
    Para();
    SSL_CTX_free(m_ctx);
}

void GatewayFalso::DefineTratador(Tratador t) {
    std::lock_guard g(m_mutex);
    m_tratador = std::move(t);
}

// This returns a copy, so the caller can read it without holding the lock.
std::vector<PedidoWeb> GatewayFalso::Pedidos() const {
    std::lock_guard g(m_mutex);
    return m_pedidos;
}

int GatewayFalso::PedidosSemTls() const {
    std::lock_guard g(m_mutex);
    return m_semTls;
}

int GatewayFalso::AbandonadasPeloCliente() const {
    std::lock_guard g(m_mutex);
    return m_abandonadas;
}

void GatewayFalso::Atende(int soquete, int) {
    // What comes first tells a TLS client (a handshake record, 0x16) from a plain request: waited
    // for however long the client takes, until the gateway stops.
    if (!EsperaDados(soquete))
        return;
    char inicio[4] = {};
    // MSG_PEEK leaves the bytes in the socket, so SSL_accept still reads the whole handshake
    // record.
    const ssize_t n = ::recv(soquete, inicio, sizeof inicio, MSG_PEEK);
    if (n <= 0)
        return;
    // A plain request is counted and closed without any reply.
    if (inicio[0] != 0x16) {
        std::lock_guard g(m_mutex);
        ++m_semTls;
        return;
    }
    SSL* ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, soquete);
    if (SSL_accept(ssl) != 1) {
        // This clears the failed handshake's errors from this thread's OpenSSL error queue.
        ERR_clear_error();
        SSL_free(ssl);
        std::lock_guard g(m_mutex);
        ++m_abandonadas;
        return;
    }
    std::string entrada;
    std::size_t fimCabecalho = std::string::npos, tamanho = 0;
    char area[16384];
    for (;;) {
        // Reading stops once the header, its 4-byte "\r\n\r\n" and Content-Length bytes have
        // arrived. For example, a header end at 100 with length 20 stops at 124 bytes. It also
        // stops when SSL_read returns 0 or less.
        if (fimCabecalho != std::string::npos && entrada.size() >= fimCabecalho + 4 + tamanho)
            break;
        const int lidos = SSL_read(ssl, area, sizeof area);
        if (lidos <= 0)
            break;
        entrada.append(area, std::size_t(lidos));
        if (fimCabecalho == std::string::npos) {
            fimCabecalho = entrada.find("\r\n\r\n");
            if (fimCabecalho != std::string::npos) {
                // The header is matched on a lower-cased copy, so any case of Content-Length is
                // found. With no such header the body length stays 0.
                std::string cab = entrada.substr(0, fimCabecalho);
                for (char& ch : cab)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
                const std::size_t p = cab.find("content-length:");
                if (p != std::string::npos)
                    tamanho = std::stoul(cab.substr(p + 15));
            }
        }
    }
    // A handshake that finished but brought no bytes means the client left, for example after
    // refusing the certificate.
    if (entrada.empty()) {
        ERR_clear_error();
        SSL_free(ssl);
        std::lock_guard g(m_mutex);
        ++m_abandonadas;
        return;
    }
    if (fimCabecalho == std::string::npos) {
        RegistraErro("pedido incompleto");
        SSL_free(ssl);
        return;
    }
    PedidoWeb pedido;
    const std::string linha = entrada.substr(0, entrada.find("\r\n"));
    // In "POST /caminho HTTP/1.1", `a` and `b` are the first two spaces. The method lies before
    // `a` and the path between them.
    const std::size_t a = linha.find(' '), b = linha.find(' ', a + 1);
    pedido.metodo = linha.substr(0, a);
    pedido.caminho = linha.substr(a + 1, b - a - 1);
    // The body is cut at the declared length; any extra bytes are dropped.
    pedido.corpo = entrada.substr(fimCabecalho + 4, tamanho);
    Tratador t;
    {
        std::lock_guard g(m_mutex);
        m_pedidos.push_back(pedido);
        // The handler is copied under the lock and called outside it, so a slow or delaying
        // handler does not block DefineTratador or the readers.
        t = m_tratador;
    }
    // With no handler set, the reply is the default 200 "OK" with an empty body.
    const RespostaWeb r = t ? t(pedido) : RespostaWeb{};
    if (r.atrasoMs > 0)
        Pausa(r.atrasoMs);
    // After a delay, a gateway that is stopping sends no reply.
    if (parando()) {
        SSL_free(ssl);
        return;
    }
    const std::string saida =
        "HTTP/1.1 " + std::to_string(r.status) + " " + r.razao + "\r\nContent-Type: " + r.tipo +
        "\r\nContent-Length: " + std::to_string(r.corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.corpo;
    SSL_write(ssl, saida.data(), int(saida.size()));
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

void ApontaServicoWeb(const GatewayFalso& g, const CertificadosTeste& c) {
    auto config = AbreConfiguracoes();
    // The address uses the port the gateway listens on. The authority file becomes the certificate
    // trust for the web service.
    config->setValue(ChaveEnderecoServicoWeb, "https://127.0.0.1:" + QString::number(g.porta()));
    config->setValue(ChaveCertificadosServicoWeb, QString::fromStdString(c.ca));
    config->setValue(ChaveMultiplicadorSorteio, 7);
    config->setValue(ChaveMultiplicadorPrestador, 3);
}

} // namespace zub::teste
