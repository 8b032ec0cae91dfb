#include "program/core/LeituraSMH.h"

#include "plataforma/Erro.h"
#include "program/core/BuscaBytes.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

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
    m_buffer.resize(TamanhoBloco);
    m_dados = m_buffer.data();
    m_fimLimpando = leitura_smh::Tem32() ? leitura_smh::FimLimpando32 : leitura_smh::FimLimpando16;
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
    m_busca = std::max<qsizetype>(m_busca - m_ini, 0);
    m_ini = 0;
    m_fim = resto;
    if (m_fim == m_buffer.size()) {
        m_buffer.resize(m_buffer.size() * 2);
        m_dados = m_buffer.data();
    }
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

namespace leitura_smh {

namespace {
// The blanks put where a step's masks say: the characters to clean before the line's end (the
// first bit of `fimMask`), if any.
inline char* PoeBrancos(char* p, unsigned fimMask, unsigned limpa) {
    if (fimMask)
        limpa &= (1u << __builtin_ctz(fimMask)) - 1;
    for (; limpa; limpa &= limpa - 1)
        p[__builtin_ctz(limpa)] = ' ';
    return fimMask ? p + __builtin_ctz(fimMask) : nullptr;
}
} // namespace

char* FimLimpandoPorByte(char* p, char* fim) {
    for (; p < fim; ++p) {
        if (*p == '\r' || *p == '\n')
            return p;
        if (*p == '"' || *p == '\'' || *p == '|')
            *p = ' ';
    }
    return fim;
}

char* FimLimpando16(char* p, char* fim) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i aspas = _mm_set1_epi8('"'), apostrofo = _mm_set1_epi8('\''), barra = _mm_set1_epi8('|');
    for (; fim - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ehFim = _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf));
        const __m128i ehLimpo = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(b, aspas), _mm_cmpeq_epi8(b, apostrofo)), _mm_cmpeq_epi8(b, barra));
        // Most steps hold neither.
        if (!_mm_movemask_epi8(_mm_or_si128(ehFim, ehLimpo)))
            continue;
        if (char* f = PoeBrancos(p, unsigned(_mm_movemask_epi8(ehFim)), unsigned(_mm_movemask_epi8(ehLimpo))))
            return f;
    }
#endif
    return FimLimpandoPorByte(p, fim);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] char* FimLimpando32(char* p, char* fim) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i aspas = _mm256_set1_epi8('"'), apostrofo = _mm256_set1_epi8('\''),
                  barra = _mm256_set1_epi8('|');
    for (; fim - p >= 32; p += 32) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i ehFim = _mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf));
        const __m256i ehLimpo =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(b, aspas), _mm256_cmpeq_epi8(b, apostrofo)),
                            _mm256_cmpeq_epi8(b, barra));
        if (!_mm256_movemask_epi8(_mm256_or_si256(ehFim, ehLimpo)))
            continue;
        if (char* f =
                PoeBrancos(p, unsigned(_mm256_movemask_epi8(ehFim)), unsigned(_mm256_movemask_epi8(ehLimpo))))
            return f;
    }
    return FimLimpando16(p, fim);
}
bool Tem32() {
    static const bool tem = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return tem;
}
#else
char* FimLimpando32(char* p, char* fim) {
    return FimLimpando16(p, fim);
}
bool Tem32() {
    return false;
}
#endif

char* FimLimpando(char* p, char* fim) {
    // The widest steps the processor takes, chosen once.
    static char* (*const melhor)(char*, char*) = Tem32() ? FimLimpando32 : FimLimpando16;
    return melhor(p, fim);
}

} // namespace leitura_smh

template <bool Limpa> bool LeituraSMH::linhaNoLugar(char*& dados, qsizetype& tamanho) {
    for (;;) {
        // Bytes already searched without finding an end are not searched again after a refill
        // (nor cleaned again: they were, in the same call).
        char* base = m_dados;
        const qsizetype desde = std::max(m_ini, m_busca);
        qsizetype fimLinha;
        if constexpr (Limpa)
            fimLinha = m_fimLimpando(base + desde, base + m_fim) - base;
        else
            fimLinha = PrimeiroDe<'\r', '\n'>(base + desde, base + m_fim) - base;
        if (fimLinha < m_fim) {
            // A CR that ends the bytes read may be followed by the LF of the next block.
            if (base[fimLinha] == '\r' && fimLinha + 1 == m_fim && !m_fimArquivo) {
                m_busca = fimLinha;
                enche();
                continue;
            }
            dados = m_dados + m_ini;
            tamanho = fimLinha - m_ini;
            m_ini = fimLinha + 1;
            if (base[fimLinha] == '\r' && m_ini < m_fim && base[m_ini] == '\n')
                ++m_ini;
            m_busca = m_ini;
            return true;
        }
        m_busca = m_fim;
        if (!enche()) {
            if (m_ini >= m_fim)
                return false;
            // The last line has no end.
            dados = m_dados + m_ini;
            tamanho = m_fim - m_ini;
            m_ini = m_fim;
            m_busca = m_ini;
            return true;
        }
    }
}

bool LeituraSMH::proximaNoLugar(char*& dados, qsizetype& tamanho) {
    return linhaNoLugar<false>(dados, tamanho);
}

bool LeituraSMH::proximaLimpa(char*& dados, qsizetype& tamanho) {
    return linhaNoLugar<true>(dados, tamanho);
}

std::optional<std::string_view> LeituraSMH::proxima() {
    char* dados = nullptr;
    qsizetype tam = 0;
    if (!proximaNoLugar(dados, tam))
        return std::nullopt;
    return std::string_view(dados, size_t(tam));
}

namespace leitura_smh {
// The line `le` reads in place copied into `linha`, in the storage it has when that is its own
// and large enough; false at the end of the file.
template <class Le> bool CopiaLinha(QByteArray& linha, Le le) {
    char* dados = nullptr;
    qsizetype tam = 0;
    if (!le(dados, tam))
        return false;
    if (tam > 0 && !(linha.isDetached() && linha.capacity() >= tam)) {
        // No storage of its own to reuse: a fresh one of the line's size, without copying
        // what the array held (nor the growth margin a resize would add).
        linha = QByteArray(dados, tam);
        return true;
    }
    linha.resize(tam);
    if (tam)
        std::memcpy(linha.data(), dados, size_t(tam));
    return true;
}
} // namespace leitura_smh

bool LeituraSMH::proxima(QByteArray& linha) {
    return leitura_smh::CopiaLinha(linha, [this](char*& d, qsizetype& t) { return proximaNoLugar(d, t); });
}

bool LeituraSMH::proximaLimpa(QByteArray& linha) {
    return leitura_smh::CopiaLinha(linha, [this](char*& d, qsizetype& t) { return proximaLimpa(d, t); });
}

bool LeituraSMH::noFim() {
    return m_ini >= m_fim && !enche();
}

} // namespace zub
