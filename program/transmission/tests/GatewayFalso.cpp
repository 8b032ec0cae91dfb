#include "program/transmission/tests/GatewayFalso.h"

#include "plataforma/Configuracoes.h"
#include "program/transmission/ServicoWeb.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>

namespace zub::teste {

namespace {

bool Openssl(const QStringList& argumentos, std::string& erro) {
    QProcess p;
    p.setProgram(QStringLiteral("openssl"));
    p.setArguments(argumentos);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = "openssl " + argumentos.join(' ').toStdString() + ": " + p.readAll().toStdString() +
               p.errorString().toStdString();
        return false;
    }
    return true;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void GeraCertificados(CertificadosTeste& c, const std::string& nomeAlternativo) {
    const auto& p = c.pasta;
    c.ca = p / "ca.pem";
    c.certificado = p / "servidor.pem";
    c.chave = p / "servidor.key";
    const std::string chaveCa = p / "ca.key", pedido = p / "servidor.csr", ext = p / "ext.cnf";
    std::ofstream(ext) << "subjectAltName=" << nomeAlternativo << "\nbasicConstraints=CA:FALSE\n";
    const QStringList curva = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    if (!Openssl(QStringList{"req", "-x509"} + curva +
                     QStringList{"-keyout", Q(chaveCa), "-out", Q(c.ca), "-days", "2", "-subj",
                                 "/CN=Autoridade de teste ZubWin", "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign"},
                 c.erro))
        return;
    if (!Openssl(QStringList{"req"} + curva +
                     QStringList{"-keyout", Q(c.chave), "-out", Q(pedido), "-subj", "/CN=gateway de teste"},
                 c.erro))
        return;
    Openssl({"x509", "-req", "-in", Q(pedido), "-CA", Q(c.ca), "-CAkey", Q(chaveCa), "-CAcreateserial",
             "-out", Q(c.certificado), "-days", "2", "-extfile", Q(ext)},
            c.erro);
}

GatewayFalso::GatewayFalso(const CertificadosTeste& c) : PontoFalso(0) {
    // A client that gave up has closed its side: writing to it must not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (!m_ctx || SSL_CTX_use_certificate_file(m_ctx, c.certificado.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_ctx, c.chave.c_str(), SSL_FILETYPE_PEM) != 1)
        RegistraErro("certificado do gateway recusado");
    Inicia();
}

GatewayFalso::~GatewayFalso() {
    Para();
    SSL_CTX_free(m_ctx);
}

void GatewayFalso::DefineTratador(Tratador t) {
    std::lock_guard g(m_mutex);
    m_tratador = std::move(t);
}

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
    // What comes first tells a TLS client (a handshake record, 0x16) from a plain request.
    pollfd pf{soquete, POLLIN, 0};
    if (::poll(&pf, 1, 10'000) <= 0)
        return;
    char inicio[4] = {};
    const ssize_t n = ::recv(soquete, inicio, sizeof inicio, MSG_PEEK);
    if (n <= 0)
        return;
    if (inicio[0] != 0x16) {
        std::lock_guard g(m_mutex);
        ++m_semTls;
        return;
    }
    SSL* ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, soquete);
    if (SSL_accept(ssl) != 1) {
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
        if (fimCabecalho != std::string::npos && entrada.size() >= fimCabecalho + 4 + tamanho)
            break;
        const int lidos = SSL_read(ssl, area, sizeof area);
        if (lidos <= 0)
            break;
        entrada.append(area, std::size_t(lidos));
        if (fimCabecalho == std::string::npos) {
            fimCabecalho = entrada.find("\r\n\r\n");
            if (fimCabecalho != std::string::npos) {
                std::string cab = entrada.substr(0, fimCabecalho);
                for (char& ch : cab)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
                const std::size_t p = cab.find("content-length:");
                if (p != std::string::npos)
                    tamanho = std::stoul(cab.substr(p + 15));
            }
        }
    }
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
    const std::size_t a = linha.find(' '), b = linha.find(' ', a + 1);
    pedido.metodo = linha.substr(0, a);
    pedido.caminho = linha.substr(a + 1, b - a - 1);
    pedido.corpo = entrada.substr(fimCabecalho + 4, tamanho);
    Tratador t;
    {
        std::lock_guard g(m_mutex);
        m_pedidos.push_back(pedido);
        t = m_tratador;
    }
    const RespostaWeb r = t ? t(pedido) : RespostaWeb{};
    if (r.atrasoMs > 0)
        Pausa(r.atrasoMs);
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
    config->setValue(ChaveEnderecoServicoWeb, "https://127.0.0.1:" + QString::number(g.porta()));
    config->setValue(ChaveCertificadosServicoWeb, QString::fromStdString(c.ca));
    config->setValue(ChaveMultiplicadorSorteio, 7);
    config->setValue(ChaveMultiplicadorPrestador, 3);
}

} // namespace zub::teste
