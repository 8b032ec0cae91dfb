#include "program/core/LeitorLinhas.h"

#include "comum/Cp1252.h"
#include "plataforma/Erro.h"

#include <QFile>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace leitor_linhas {

// The bytes read from a file at a time.
constexpr qsizetype BlocoLeitura = 256 * 1024;

// The length of the well-formed UTF-8 sequence of more than one byte at `p` (no overlong form,
// no surrogate, nothing past U+10FFFF); 0 when there is none.
int SequenciaUtf8(const unsigned char* p, const unsigned char* fim) {
    const auto segue = [&](qsizetype i, unsigned char de = 0x80, unsigned char ate = 0xBF) {
        return p + i < fim && p[i] >= de && p[i] <= ate;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return segue(1) ? 2 : 0;
    if (c == 0xE0)
        return segue(1, 0xA0) && segue(2) ? 3 : 0;
    if (c == 0xED)
        return segue(1, 0x80, 0x9F) && segue(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF)
        return segue(1) && segue(2) ? 3 : 0;
    if (c == 0xF0)
        return segue(1, 0x90) && segue(2) && segue(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return segue(1) && segue(2) && segue(3) ? 4 : 0;
    if (c == 0xF4)
        return segue(1, 0x80, 0x8F) && segue(2) && segue(3) ? 4 : 0;
    return 0;
}

char32_t CaractereUtf8(const unsigned char* p, int n) {
    if (n == 2)
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (n == 3)
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
           (p[3] & 0x3F);
}

// The Windows-1252 signs that follow a word: "ATÉ" and a no-break space, "PÓ" and a closing
// quote, a capital and "º", "°", "ª", a dash, an ellipsis. After "Ã" or "Â" they make a valid
// UTF-8 pair ("Ã”" is "Ô") that Windows-1252 text does hold.
bool SinalAposPalavra(unsigned char b) {
    switch (b) {
    case 0x85: // …
    case 0x92: // ’
    case 0x94: // ”
    case 0x96: // –
    case 0x97: // —
    case 0xA0: // no-break space
    case 0xAA: // ª
    case 0xB0: // °
    case 0xBA: // º
    case 0xBB: // »
        return true;
    default:
        return false;
    }
}

// What a valid UTF-8 sequence says of the file.
enum class Sequencia {
    // Two Windows-1252 characters as likely as one of UTF-8: an accented capital and a sign
    // ("É" and a no-break space is "ɠ", "Ó" and "”" is "Ӕ"), a small accented letter and two
    // signs, a C1 control.
    Ambigua,
    // A character of the text these files hold (a Latin letter or sign, a combining accent, a
    // Greek letter), that Windows-1252 text may still make ("Ã" and "º" is "ú").
    Texto,
    // What only UTF-8 text makes: "Ã©", "Ã§", "Âº" and the like (a Latin-1 character whose
    // second byte is no sign that follows a word), a punctuation mark, symbol or currency of
    // three bytes ("â€“" is "–"), the byte-order mark, a character of four bytes.
    SoUtf8,
};

Sequencia TipoSequencia(const unsigned char* p, int n) {
    const char32_t c = CaractereUtf8(p, n);
    if (n == 4 || (n == 3 && ((c >= 0x2000 && c <= 0x2BFF) || c == 0xFEFF || c == 0xFFFD)))
        return Sequencia::SoUtf8;
    if (n == 3)
        return Sequencia::Ambigua;
    if (c >= 0xA0 && c <= 0xFF)
        return SinalAposPalavra(p[1]) ? Sequencia::Texto : Sequencia::SoUtf8;
    if ((c >= 0x100 && c <= 0x17F) || (c >= 0x300 && c <= 0x33F) || (c >= 0x380 && c <= 0x3FF))
        return Sequencia::Texto;
    return Sequencia::Ambigua;
}

// The first sign of each encoding in a line, as offsets into it (-1: none).
struct Indicios {
    qsizetype naoUtf8 = -1; // a byte outside ASCII that starts no valid UTF-8 sequence
    qsizetype soUtf8 = -1;  // a sequence of SoUtf8
    int tamanhoSoUtf8 = 0;
    bool textoUtf8 = false; // a sequence of Texto or SoUtf8
    bool ascii = true;
};

#if defined(__SSE2__)
// The bits of the bytes outside ASCII of the 16 at `p`, the first byte's the lowest.
inline unsigned AltosDe16(const unsigned char* p) {
    return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
#endif

// The first byte outside ASCII in [p, fim), `fim` when there is none; the bytes from `inicio`
// on may be read again.
const unsigned char* ProximoNaoAscii(const unsigned char* inicio, const unsigned char* p,
                                     const unsigned char* fim) {
#if defined(__SSE2__)
    for (; fim - p >= 16; p += 16) {
        if (const unsigned m = AltosDe16(p))
            return p + std::countr_zero(m);
    }
    if (p < fim && fim - inicio >= 16) {
        // The last 16 bytes, those before `p` left out.
        const unsigned char* q = fim - 16;
        const unsigned m = AltosDe16(q) >> (p - q);
        return m != 0 ? p + std::countr_zero(m) : fim;
    }
#else
    (void)inicio;
#endif
    while (p < fim && *p < 0x80)
        ++p;
    return p;
}

// The first CR or LF in [p, fim), `fim` when there is none.
const char* FimDeLinha(const char* p, const char* fim) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; fim - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr))))
            return p + std::countr_zero(unsigned(m));
    }
#endif
    while (p < fim && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

Indicios IndiciosDe(QByteArrayView v) {
    Indicios r;
    const auto* inicio = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = inicio + v.size();
    for (const unsigned char* p = ProximoNaoAscii(inicio, inicio, fim); p < fim;
         p = ProximoNaoAscii(inicio, p, fim)) {
        r.ascii = false;
        const int n = SequenciaUtf8(p, fim);
        if (n == 0) {
            if (r.naoUtf8 < 0)
                r.naoUtf8 = p - inicio;
            ++p;
            continue;
        }
        const Sequencia s = TipoSequencia(p, n);
        if (s == Sequencia::SoUtf8 && r.soUtf8 < 0) {
            r.soUtf8 = p - inicio;
            r.tamanhoSoUtf8 = n;
        }
        r.textoUtf8 = r.textoUtf8 || s != Sequencia::Ambigua;
        p += n;
    }
    return r;
}

constexpr QByteArrayView MarcaUtf8("\xEF\xBB\xBF");

// The signs of both encodings in the lines read so far, with the first line of each.
struct Indicios1252Utf8 {
    qint64 linhaNaoUtf8 = 0; // 0: none
    unsigned char byteNaoUtf8 = 0;
    qint64 linhaSoUtf8 = 0;
    char32_t caractereSoUtf8 = 0;
    bool textoUtf8 = false;
    bool naoAscii = false;

    void soma(const Indicios& i, qint64 linha, QByteArrayView v) {
        if (i.ascii)
            return;
        naoAscii = true;
        textoUtf8 = textoUtf8 || i.textoUtf8;
        if (i.naoUtf8 >= 0 && linhaNaoUtf8 == 0) {
            linhaNaoUtf8 = linha;
            byteNaoUtf8 = static_cast<unsigned char>(v[i.naoUtf8]);
        }
        if (i.soUtf8 >= 0 && linhaSoUtf8 == 0) {
            linhaSoUtf8 = linha;
            caractereSoUtf8 =
                CaractereUtf8(reinterpret_cast<const unsigned char*>(v.data()) + i.soUtf8, i.tamanhoSoUtf8);
        }
    }
    bool mista() const { return linhaNaoUtf8 > 0 && linhaSoUtf8 > 0; }
    // A byte that is no UTF-8 makes the file Windows-1252; so does a file whose every sequence
    // is as likely two Windows-1252 characters. ASCII alone reads as UTF-8.
    bool utf8() const { return linhaNaoUtf8 == 0 && (textoUtf8 || !naoAscii); }
};

// The sign of each encoding that makes a file mixed, for its refusal.
QString TextoMistura(const Indicios1252Utf8& i) {
    const QString utf8 = i.caractereSoUtf8 == 0xFEFF
                             ? QStringLiteral("a marca de ordem de bytes (BOM)")
                             : QLatin1Char('"') + QString::fromUcs4(&i.caractereSoUtf8, 1) + QLatin1Char('"');
    const char32_t c = comum::UnicodeDeCp1252(i.byteNaoUtf8);
    // The five bytes the code page leaves unassigned read as C1 controls: named by their value.
    const QString cp1252 = c < 0xA0
                               ? QStringLiteral("o byte 0x") + QString::number(i.byteNaoUtf8, 16).toUpper()
                               : QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
    const QString linhaCp1252 =
        i.linhaNaoUtf8 == i.linhaSoUtf8 ? QString() : QStringLiteral("a linha %1 traz ").arg(i.linhaNaoUtf8);
    return QStringLiteral("o arquivo mistura as codificações UTF-8 e Windows-1252: a linha %1 traz %2 em "
                          "UTF-8 e %3%4 em Windows-1252; ele deve estar todo numa só.")
        .arg(QString::number(i.linhaSoUtf8), utf8, linhaCp1252, cp1252);
}

} // namespace leitor_linhas

QString TextoDeUtf8(QByteArrayView v) {
    // The decoder drops one mark at the start: each one there is kept as a character.
    QString marcas;
    while (v.startsWith(leitor_linhas::MarcaUtf8)) {
        marcas += QChar(0xFEFF);
        v = v.sliced(leitor_linhas::MarcaUtf8.size());
    }
    return marcas.isEmpty() ? QString::fromUtf8(v) : marcas + QString::fromUtf8(v);
}

QString TextoNaoComum(unsigned modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("é uma pasta, e não um arquivo.");
    if (S_ISFIFO(modo))
        return QStringLiteral("é um FIFO (pipe nomeado), e não um arquivo comum.");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("é um dispositivo, e não um arquivo comum.");
    if (S_ISSOCK(modo))
        return QStringLiteral("é um socket, e não um arquivo comum.");
    return QStringLiteral("não é um arquivo comum.");
}

struct LeitorLinhas::Arquivo {
    QFile f;
    // The bytes read and not yet handed out are [inicio, fim); a line under way never passes
    // LinhaMaxima + 1 bytes, so a block always fits after it.
    std::vector<char> dados = std::vector<char>(leitor_linhas::BlocoLeitura + LinhaMaxima + 2);
    qsizetype inicio = 0;
    qsizetype fim = 0;
    // Bytes of the line under way already looked at for its end.
    qsizetype olhados = 0;
    bool acabou = false;
    // The signs of the first reading, which decided the encoding.
    leitor_linhas::Indicios1252Utf8 indicios;
};

LeitorLinhas::LeitorLinhas(const QString& caminho)
    : m_caminho(caminho), m_arquivo(std::make_unique<Arquivo>()) {
    // Opened without waiting and looked at before anything is read.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int erro = errno;
        recusaArquivo(erro == ENOENT
                          ? QStringLiteral("o arquivo não foi encontrado.")
                          : QStringLiteral("não foi possível abrir o arquivo (") +
                                QString::fromLocal8Bit(std::strerror(erro)) + QStringLiteral(")."));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString motivo = TextoNaoComum(st.st_mode);
        ::close(fd);
        recusaArquivo(motivo);
    }
    if (!m_arquivo->f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        recusaArquivo(QStringLiteral("não foi possível ler o arquivo."));
    }
    m_tamanho = m_arquivo->f.size();
    QByteArrayView v;
    // Notepad's "Unicode": two bytes a character, which no line of it would survive.
    if (proximosBytes(v) && (v.startsWith("\xFF\xFE") || v.startsWith("\xFE\xFF")))
        recusaArquivo(QStringLiteral("o arquivo está em UTF-16 (Unicode de dois bytes); ele deve estar em "
                                     "UTF-8 ou Windows-1252."));
    recomeca();
    // The first reading gathers the signs of both encodings in the whole file; it stops at the
    // line that makes the file mixed.
    leitor_linhas::Indicios1252Utf8& indicios = m_arquivo->indicios;
    while (proximosBytes(v)) {
        indicios.soma(leitor_linhas::IndiciosDe(v), m_numero, v);
        if (indicios.mista())
            recusa(m_numero, leitor_linhas::TextoMistura(indicios));
    }
    m_utf8 = indicios.utf8();
    recomeca();
}

LeitorLinhas::~LeitorLinhas() = default;

void LeitorLinhas::recusa(qint64 linha, const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(", linha %1: ").arg(linha) + motivo);
}

void LeitorLinhas::recusaArquivo(const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(": ") + motivo);
}

void LeitorLinhas::recomeca() {
    Arquivo& a = *m_arquivo;
    if (!a.f.seek(0))
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    a.inicio = a.fim = a.olhados = 0;
    a.acabou = false;
    m_numero = 0;
    m_lidos = 0;
}

void LeitorLinhas::enche() {
    Arquivo& a = *m_arquivo;
    if (a.inicio > 0) {
        std::memmove(a.dados.data(), a.dados.data() + a.inicio, size_t(a.fim - a.inicio));
        a.fim -= a.inicio;
        a.inicio = 0;
    }
    const qint64 n = a.f.read(a.dados.data() + a.fim, qint64(a.dados.size()) - a.fim);
    if (n < 0)
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    a.fim += qsizetype(n);
    a.acabou = n == 0;
}

bool LeitorLinhas::proximosBytes(QByteArrayView& linha) {
    Arquivo& a = *m_arquivo;
    for (;;) {
        const char* inicio = a.dados.data() + a.inicio;
        const char* fim = a.dados.data() + a.fim;
        const char* q = leitor_linhas::FimDeLinha(inicio + a.olhados, fim);
        const qsizetype tamanho = q - inicio;
        if (tamanho > LinhaMaxima)
            recusa(qint64(m_numero) + 1, QStringLiteral("a linha passa de %1 bytes.").arg(LinhaMaxima));
        qsizetype terminacao = 0;
        if (q < fim) {
            // A CR as the last byte read may be the first half of a CR LF.
            if (*q == '\r' && q + 1 == fim && !a.acabou) {
                a.olhados = tamanho;
                enche();
                continue;
            }
            terminacao = (*q == '\r' && q + 1 < fim && q[1] == '\n') ? 2 : 1;
        } else if (!a.acabou) {
            a.olhados = tamanho;
            enche();
            continue;
        } else if (tamanho == 0) {
            return false;
        }
        if (m_numero == std::numeric_limits<int>::max())
            recusa(qint64(m_numero) + 1, QStringLiteral("o arquivo passa de %1 linhas.").arg(m_numero));
        linha = QByteArrayView(inicio, tamanho);
        a.inicio += tamanho + terminacao;
        a.olhados = 0;
        ++m_numero;
        m_lidos += tamanho + terminacao;
        return true;
    }
}

bool LeitorLinhas::proximaBruta(QByteArrayView& linha) {
    if (!proximosBytes(linha))
        return false;
    // A line that, added to the first reading, would have made the file mixed or of the other
    // encoding was not there then.
    const leitor_linhas::Indicios indicios = leitor_linhas::IndiciosDe(linha);
    m_ascii = indicios.ascii;
    if (!m_ascii) {
        leitor_linhas::Indicios1252Utf8 soma = m_arquivo->indicios;
        soma.soma(indicios, m_numero, linha);
        if (soma.mista() || soma.utf8() != m_utf8)
            recusa(m_numero, QStringLiteral("o arquivo mudou durante a leitura."));
    }
    if (m_numero == 1 && m_utf8 && linha.startsWith(leitor_linhas::MarcaUtf8))
        linha = linha.sliced(leitor_linhas::MarcaUtf8.size());
    return true;
}

bool LeitorLinhas::proxima(QString& linha) {
    QByteArrayView v;
    if (!proximaBruta(v))
        return false;
    if (!m_ascii && m_utf8) {
        linha = TextoDeUtf8(v);
        return true;
    }
    // ASCII, or Windows-1252: one character a byte, written into the caller's text.
    linha.resize(v.size());
    char16_t* d = reinterpret_cast<char16_t*>(linha.data());
    for (const char b : v) {
        const auto u = static_cast<unsigned char>(b);
        *d++ = u < 0x80 ? char16_t(u) : static_cast<char16_t>(comum::UnicodeDeCp1252(u));
    }
    return true;
}

} // namespace zub
