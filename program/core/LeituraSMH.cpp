#include "program/core/LeituraSMH.h"

#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace leitura_smh {
constexpr qsizetype TamanhoBloco = 1 << 20;
} // namespace leitura_smh

LeituraSMH::LeituraSMH(const QString& caminho) : m_caminho(caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    do {
        m_descritor = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    } while (m_descritor < 0 && errno == EINTR);
    if (m_descritor < 0)
        LancaErro(errno == ENOENT || errno == ENOTDIR ? erros::ArquivoNaoEncontrado : erros::AcessoNegado,
                  QDir::toNativeSeparators(caminho));
    m_identidade = IdentidadeDe(m_descritor);
    m_tamanho = std::max<qint64>(m_identidade.tamanho, 0);
    m_buffer.resize(leitura_smh::TamanhoBloco);
}

LeituraSMH::~LeituraSMH() {
    fecha();
}

void LeituraSMH::fecha() {
    if (m_descritor >= 0) {
        ::close(m_descritor);
        m_descritor = -1;
    }
    m_ini = m_fim;
    m_fimArquivo = true;
}

bool LeituraSMH::enche() {
    if (m_fimArquivo)
        return false;
    // What is left goes to the front; a line that fills the whole buffer grows it.
    const qsizetype resto = m_fim - m_ini;
    if (resto > 0 && m_ini > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_ini, size_t(resto));
    m_cr -= m_ini;
    m_lf -= m_ini;
    m_ini = 0;
    m_fim = resto;
    if (m_fim == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2);
    ssize_t lidos;
    do {
        lidos = ::read(m_descritor, m_buffer.data() + m_fim, size_t(m_buffer.size() - m_fim));
    } while (lidos < 0 && errno == EINTR);
    if (lidos < 0)
        LancaErro(erros::AcessoNegado,
                  QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_caminho),
                                               QString::fromLocal8Bit(std::strerror(errno))));
    if (lidos == 0) {
        m_fimArquivo = true;
        return false;
    }
    m_fim += qsizetype(lidos);
    return true;
}

// Where the next `c` lies, searching each byte once: `cache` is either the position of the
// next `c` or the point up to which there was none.
qsizetype LeituraSMH::acha(char c, qsizetype& cache) const {
    if (cache < m_ini)
        cache = m_ini;
    else if (cache < m_fim && m_buffer.constData()[cache] == c)
        return cache;
    const void* p = std::memchr(m_buffer.constData() + cache, c, size_t(m_fim - cache));
    cache = p ? static_cast<const char*>(p) - m_buffer.constData() : m_fim;
    return cache;
}

bool LeituraSMH::proximaNoLugar(char*& dados, qsizetype& tamanho) {
    for (;;) {
        const qsizetype cr = acha('\r', m_cr);
        const qsizetype lf = acha('\n', m_lf);
        const qsizetype fimLinha = std::min(cr, lf);
        if (fimLinha < m_fim) {
            // A CR that ends the bytes read may be followed by the LF of the next block; the
            // bytes move either way, so the search starts again.
            if (fimLinha == cr && cr + 1 == m_fim && !m_fimArquivo) {
                enche();
                continue;
            }
            dados = m_buffer.data() + m_ini;
            tamanho = fimLinha - m_ini;
            m_ini = fimLinha + 1;
            if (fimLinha == cr && m_ini < m_fim && m_buffer.constData()[m_ini] == '\n')
                ++m_ini;
            return true;
        }
        if (!enche()) {
            if (m_ini >= m_fim)
                return false;
            // The last line has no end.
            dados = m_buffer.data() + m_ini;
            tamanho = m_fim - m_ini;
            m_ini = m_fim;
            return true;
        }
    }
}

std::optional<std::string_view> LeituraSMH::proxima() {
    char* dados = nullptr;
    qsizetype tam = 0;
    if (!proximaNoLugar(dados, tam))
        return std::nullopt;
    return std::string_view(dados, size_t(tam));
}

bool LeituraSMH::proxima(QByteArray& linha) {
    char* dados = nullptr;
    qsizetype tam = 0;
    if (!proximaNoLugar(dados, tam))
        return false;
    linha.resize(tam);
    if (tam)
        std::memcpy(linha.data(), dados, size_t(tam));
    return true;
}

bool LeituraSMH::noFim() {
    return m_ini >= m_fim && !enche();
}

} // namespace zub
