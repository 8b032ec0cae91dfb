#include "program/core/LeitorLinhas.h"

#include "comum/Cp1252.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace leitor_linhas {
namespace {

// The bytes read from a file at a time.
constexpr qsizetype BlocoLeitura = 256 * 1024;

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

// A byte that is no UTF-8 in a file that starts with UTF-8's mark, for its refusal: the byte and
// its position as the characters of the line before it count (the file's mark not one of them).
QString TextoNaoUtf8(QByteArrayView linha, qsizetype i, bool primeira) {
    const qsizetype marca = primeira && linha.startsWith(MarcaUtf8) ? MarcaUtf8.size() : 0;
    const qsizetype posicao = TextoDeUtf8(linha.sliced(marca, i - marca)).size() + 1;
    return QStringLiteral("o arquivo começa com a marca de ordem de bytes (BOM) do UTF-8, mas a linha traz "
                          "na posição %1 o byte 0x%2, que não é UTF-8; ele deve estar todo em UTF-8.")
        .arg(posicao)
        .arg(QString::number(uint(static_cast<unsigned char>(linha[i])), 16).toUpper());
}

// A line's number both ways of counting: every CR ending a line, and a CR alone ending none

// A no-break space or a control is invisible: named in words.
QString CaractereVisivel(char32_t c) {
    if (c == 0xA0)
        return QStringLiteral("um espaço sem quebra");
    if (CaractereDeControle(c))
        return QStringLiteral("o byte 0x") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
    if (c == 0xFEFF)
        return QStringLiteral("a marca de ordem de bytes (BOM)");
    return {};
}

// Characters as the user sees them in the file: the visible ones between quotes, the invisible
// ones named ("É" e um espaço sem quebra).
QString TextoVisivel(const QList<char32_t>& caracteres) {
    QStringList partes;
    QString aspas;
    const auto fecha = [&] {
        if (!aspas.isEmpty())
            partes << QLatin1Char('"') + aspas + QLatin1Char('"');
        aspas.clear();
    };
    for (const char32_t c : caracteres) {
        const QString nome = CaractereVisivel(c);
        if (nome.isEmpty()) {
            aspas += QString::fromUcs4(&c, 1);
            continue;
        }
        fecha();
        partes << nome;
    }
    fecha();
    return partes.join(QStringLiteral(" e "));
}

// Bytes read as UTF-8, and read as Windows-1252, as the user sees them.
QString VistoEmUtf8(const QByteArray& b) {
    const char32_t c = CaractereUtf8(reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()));
    return TextoVisivel({c});
}
QString VistoEmCp1252(const QByteArray& b) {
    QList<char32_t> cs;
    for (const char x : b)
        cs << comum::UnicodeDeCp1252(static_cast<unsigned char>(x));
    return TextoVisivel(cs);
}

// The signs of each encoding that make a file mixed, for its refusal: each with its line and
// what its bytes read as in the other encoding, and the fix.
QString TextoMistura(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    const SinalArquivo& cp1252 = i.naoUtf8.achado() ? i.naoUtf8 : i.soCp1252;
    const qint64 linhaUtf8 = i.soUtf8.linha.em(crSozinhoTermina);
    const qint64 linhaCp1252 = cp1252.linha.em(crSozinhoTermina);
    const QString onde =
        linhaCp1252 == linhaUtf8 ? QString() : QStringLiteral("a linha %1 traz ").arg(linhaCp1252);
    const QString emUtf8 = i.naoUtf8.achado()
                               ? QStringLiteral("que não é UTF-8")
                               : QStringLiteral("que em UTF-8 seria ") + VistoEmUtf8(cp1252.bytes);
    return QStringLiteral(
               "o arquivo mistura as codificações UTF-8 e Windows-1252: a linha %1 traz %2 em "
               "UTF-8, que em Windows-1252 seria %3, e %4%5 em Windows-1252, %6. Corrija a linha "
               "que estiver na outra codificação e grave o arquivo todo numa só, de preferência em "
               "UTF-8 com a marca de ordem de bytes (BOM).")
        .arg(QString::number(linhaUtf8), VistoEmUtf8(i.soUtf8.bytes), VistoEmCp1252(i.soUtf8.bytes), onde,
             VistoEmCp1252(cp1252.bytes), emUtf8);
}

// A file that cannot be decided and neither of whose readings can be read: a file of both
// encodings, or what the caller cannot store, each way.
QString TextoNenhumaLeitura(const Indicios1252Utf8& i, bool crSozinhoTermina, const QString& naoUtf8,
                            const QString& naoCp1252) {
    const SinalArquivo& par = i.ambas;
    return QStringLiteral(
               "não há como saber se o arquivo está em UTF-8 ou em Windows-1252 (a linha %1 traz %2 "
               "em Windows-1252, que em UTF-8 seria %3), e nenhuma das duas leituras pode ser "
               "importada. Em UTF-8, %4 Em Windows-1252, %5")
        .arg(QString::number(par.linha.em(crSozinhoTermina)), VistoEmCp1252(par.bytes),
             VistoEmUtf8(par.bytes), naoUtf8, naoCp1252);
}

// A file that cannot be decided, for its refusal: the first pair that nothing decides, both
// ways, and what the rest of the file is in.
QString TextoIndecisa(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    const SinalArquivo& par = i.ambas;
    const QString resto =
        i.cp1252() ? QStringLiteral("o resto do arquivo está em Windows-1252, mas essa linha pode estar "
                                    "em UTF-8.")
        : i.soUtf8.achado() ? QStringLiteral("o resto do arquivo está em UTF-8, mas essa linha pode estar em "
                                             "Windows-1252.")
                            : QStringLiteral("nada mais no arquivo decide.");
    return QStringLiteral("não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha %1 "
                          "traz %2 em Windows-1252, que em UTF-8 seria %3, e %4 Grave-o em UTF-8 com a "
                          "marca de ordem de bytes (BOM).")
               .arg(QString::number(par.linha.em(crSozinhoTermina)), VistoEmCp1252(par.bytes),
                    VistoEmUtf8(par.bytes), resto) +
           TextoSemDicionario();
}

// The lines of a file that cannot be decided, both ways, for the question to the user.
LeiturasDuvidosas Duvidosas(const Indicios1252Utf8& i, bool crSozinhoTermina) {
    LeiturasDuvidosas r;
    r.total = i.totalDuvidosas;
    for (const auto& [numero, bytes] : i.duvidosas)
        r.linhas.append({numero.em(crSozinhoTermina), DeCp1252(bytes), TextoDeUtf8(bytes)});
    return r;
}

// A digest of a file's bytes as they are read, whatever the blocks: the bytes as numbers of
// eight, each mixed into the last. Not against forgery, against a file changed by its user.
class Resumo {
public:
    void soma(const char* p, qsizetype n) {
        m_bytes += n;
        for (; n > 0 && m_cheios != 0; ++p, --n)
            junta(static_cast<unsigned char>(*p));
        // Four words a turn: the loop's own cost, a share of the digest's, is a quarter.
        for (; n >= 32; p += 32, n -= 32) {
            mistura(palavra(p));
            mistura(palavra(p + 8));
            mistura(palavra(p + 16));
            mistura(palavra(p + 24));
        }
        for (; n >= 8; p += 8, n -= 8)
            mistura(palavra(p));
        for (; n > 0; ++p, --n)
            junta(static_cast<unsigned char>(*p));
    }
    // The digest and the count of the bytes.
    std::pair<std::uint64_t, qint64> valor() const {
        Resumo r = *this;
        r.mistura(r.m_palavra ^ std::uint64_t(r.m_cheios) << 56);
        r.mistura(std::uint64_t(m_bytes));
        return {r.m_h, m_bytes};
    }

private:
    static std::uint64_t palavra(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            w = __builtin_bswap64(w);
        return w;
    }
    void mistura(std::uint64_t w) {
        m_h = std::rotl(m_h ^ (w * 0x9FB21C651E98DF25ULL), 29) * 0xC2B2AE3D27D4EB4FULL;
    }
    void junta(unsigned char b) {
        m_palavra |= std::uint64_t(b) << (8 * m_cheios);
        if (++m_cheios == 8) {
            mistura(m_palavra);
            m_palavra = 0;
            m_cheios = 0;
        }
    }
    std::uint64_t m_h = 0x9E3779B97F4A7C15ULL, m_palavra = 0;
    int m_cheios = 0;
    qint64 m_bytes = 0;
};

// The bytes that may begin junk, in a line of each encoding: a control of ASCII (the tab
// included: whether it is junk depends on the rule) and DEL; in UTF-8 0xC2, the first byte of
// each C1 control, and 0xEF, the byte-order mark's; in Windows-1252 the five bytes it leaves
// unassigned, which read as C1 controls. Every other byte is text wherever it stands.
struct InicioDeLixo {
    bool utf8[256] = {};
    bool cp1252[256] = {};
    InicioDeLixo() {
        for (int b = 0; b < 256; ++b) {
            const bool controle = b < 0x80 && CaractereDeControle(char32_t(b));
            utf8[b] = controle || b == 0xC2 || b == 0xEF;
            cp1252[b] = controle || (b >= 0x80 && CaractereDeControle(comum::UnicodeDeCp1252(uchar(b))));
        }
    }
};
const InicioDeLixo PodeIniciarLixo;

#if defined(__SSE2__)
// The bits of the 16 bytes at `q` that may begin junk, the first byte's the lowest. In UTF-8 the
// controls, DEL, 0xC2 and 0xEF; in Windows-1252 the controls, DEL and every byte from 0x80 to
// 0x9F (and 0xFF): the bytes the same 7 low bits make, caught at once and sifted by LixoEm.
inline unsigned SuspeitosDe16(const unsigned char* q, bool utf8) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i limite = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    if (utf8) {
        const __m128i controle =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(b, limite), b), _mm_cmpeq_epi8(b, del));
        const __m128i altos = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xC2))),
                                           _mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xEF))));
        return unsigned(_mm_movemask_epi8(_mm_or_si128(controle, altos)));
    }
    const __m128i baixos = _mm_and_si128(b, del);
    return unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(baixos, limite), baixos), _mm_cmpeq_epi8(baixos, del))));
}
#endif

// The first byte in [p, fim) that may begin junk in the encoding (or, in Windows-1252, a few
// more), `fim` when there is none; the bytes from `inicio` on may be read again.
const unsigned char* ProximoInicioDeLixo(const unsigned char* inicio, const unsigned char* p,
                                         const unsigned char* fim, bool utf8) {
#if defined(__SSE2__)
    for (; fim - p >= 16; p += 16) {
        if (const unsigned m = SuspeitosDe16(p, utf8))
            return p + std::countr_zero(m);
    }
    if (p < fim && fim - inicio >= 16) {
        // The last 16 bytes, those before `p` left out.
        const unsigned char* q = fim - 16;
        const unsigned m = SuspeitosDe16(q, utf8) >> (p - q);
        return m != 0 ? p + std::countr_zero(m) : fim;
    }
#else
    (void)inicio;
#endif
    const bool* pode = utf8 ? PodeIniciarLixo.utf8 : PodeIniciarLixo.cp1252;
    while (p < fim && !pode[*p])
        ++p;
    return p;
}

// Whether the character at `p` is junk (see PrimeiroLixo), and which.
Lixo LixoEm(const unsigned char* inicio, const unsigned char* p, const unsigned char* fim, bool utf8,
            bool tabulacaoELixo) {
    const unsigned char b = *p;
    if (b < 0x80) {
        if (CaractereDeControle(b) && !(b == '\t' && !tabulacaoELixo))
            return {p - inicio, b};
        return {};
    }
    if (!utf8) {
        if (const char32_t c = comum::UnicodeDeCp1252(b); CaractereDeControle(c))
            return {p - inicio, c};
        return {};
    }
    // The C1 controls are the only characters of two bytes starting 0xC2 below 0xA0.
    if (b == 0xC2 && p + 1 < fim && CaractereDeControle(p[1]))
        return {p - inicio, p[1]};
    if (QByteArrayView(p, fim - p).startsWith(MarcaUtf8))
        return {p - inicio, 0xFEFF};
    return {};
}

} // namespace
} // namespace leitor_linhas

leitor_linhas::Lixo leitor_linhas::PrimeiroLixo(QByteArrayView v, bool utf8, bool tabulacaoELixo) {
    const auto* inicio = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = inicio + v.size();
    for (const unsigned char* p = ProximoInicioDeLixo(inicio, inicio, fim, utf8); p < fim;
         p = ProximoInicioDeLixo(inicio, p + 1, fim, utf8))
        if (const Lixo l = LixoEm(inicio, p, fim, utf8, tabulacaoELixo); l.pos >= 0)
            return l;
    return {};
}

namespace leitor_linhas {
namespace {

QString TextoLixo(char32_t c, qsizetype posicao) {
    if (c == 0)
        return QStringLiteral(
            "a linha traz o caractere nulo (0x00), que não é texto; um arquivo em UTF-16 traz um a cada "
            "letra. O arquivo deve estar em Windows-1252 ou UTF-8.");
    if (c == 0xFEFF)
        return QStringLiteral(
            "a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo.");
    if (c == '\r')
        return QStringLiteral("a linha traz um CR (0x0D) sozinho na posição %1; as linhas do arquivo "
                              "terminam em CR LF, e um CR sozinho não termina linha nem é texto.")
            .arg(posicao);
    return QStringLiteral("a linha traz o caractere de controle 0x%1, que não é texto.")
        .arg(QString::number(uint(c), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

} // namespace
} // namespace leitor_linhas

QString leitor_linhas::LixoNoTexto(QStringView linha, bool tabulacaoELixo) {
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const char16_t c = linha[i].unicode();
        if ((CaractereDeControle(c) && c != u'\r' && !(c == u'\t' && !tabulacaoELixo)) || c == 0xFEFF)
            return TextoLixo(c, i + 1);
    }
    return {};
}

QString TextoDeUtf8(QByteArrayView v) {
    // The decoder drops one mark at the start: each one there is kept as a character.
    QString marcas;
    while (v.startsWith(leitor_linhas::MarcaUtf8)) {
        marcas += QChar(0xFEFF);
        v = v.sliced(leitor_linhas::MarcaUtf8.size());
    }
    return marcas.isEmpty() ? QString::fromUtf8(v) : marcas + QString::fromUtf8(v);
}

namespace leitor_linhas {
namespace {

// Bytes of Windows-1252 (or ASCII) as text, one character a byte, into `texto`.
void DeCp1252Em(QByteArrayView v, QString& texto) {
    texto.resize(v.size());
    char16_t* d = reinterpret_cast<char16_t*>(texto.data());
    for (const char b : v) {
        const auto u = static_cast<unsigned char>(b);
        *d++ = u < 0x80 ? char16_t(u) : static_cast<char16_t>(comum::UnicodeDeCp1252(u));
    }
}

// Bytes of UTF-8 as text, into `texto`, as TextoDeUtf8 reads them (a mark at their start a
// character); a line of a long file costs no allocation of its own. Bytes that are not all
// well-formed UTF-8 are read by TextoDeUtf8 itself.
void DeUtf8Em(QByteArrayView v, QString& texto) {
    texto.resize(v.size());
    char16_t* const inicio = reinterpret_cast<char16_t*>(texto.data());
    char16_t* d = inicio;
    const auto* const b = reinterpret_cast<const unsigned char*>(v.data());
    const auto* const fim = b + v.size();
    // A character is never more UTF-16 units than bytes: the text written stays behind the
    // bytes read, and 16 units written for 16 bytes read stay inside the text.
    for (const unsigned char* p = b; p < fim;) {
#if defined(__SSE2__)
        for (; fim - p >= 16; p += 16, d += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(x, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(x, zero));
            if (const int m = _mm_movemask_epi8(x)) {
                // The ASCII before the first byte that is not, kept.
                const int k = std::countr_zero(unsigned(m));
                p += k;
                d += k;
                break;
            }
        }
#endif
        while (p < fim && *p < 0x80)
            *d++ = char16_t(*p++);
        if (p == fim)
            break;
        const int n = SequenciaUtf8(p, fim);
        if (n == 0) {
            texto = TextoDeUtf8(v);
            return;
        }
        const char32_t c = CaractereUtf8(p, n);
        if (QChar::requiresSurrogates(c)) {
            *d++ = QChar::highSurrogate(c);
            *d++ = QChar::lowSurrogate(c);
        } else {
            *d++ = char16_t(c);
        }
        p += n;
    }
    texto.truncate(d - inicio);
}

// What the caller cannot store of each reading of an undecided file (its GuardaLinha): the
// first line each way that it cannot, as "linha N: " and its reason. Each line is made text once
// each way still open, into a text every line reuses; a line of ASCII, which reads alike both
// ways, once for both.
class Guardadas {
public:
    explicit Guardadas(const GuardaLinha& guarda) : m_guarda(guarda) {}
    // The line from which the lines were weighed (0: none yet).
    qint64 desde = 0;
    // Why each reading cannot be stored, [0] in Windows-1252, [1] in UTF-8; empty where it can.
    QString porQue[2];

    // Whether a reading that can still be read (`utf8`, `cp1252`) is yet to be found wanting.
    bool falta(bool utf8, bool cp1252) const {
        return (utf8 && porQue[1].isEmpty()) || (cp1252 && porQue[0].isEmpty());
    }
    // The line `numero`, its bytes `v`, weighed each way that can still be read; a line of
    // UTF-8 is weighed as such only where it is all UTF-8, as a file read so is.
    void pesa(QByteArrayView v, bool ascii, qint64 numero, bool utf8, bool cp1252) {
        utf8 = utf8 && porQue[1].isEmpty();
        cp1252 = cp1252 && porQue[0].isEmpty();
        if (!utf8 && !cp1252)
            return;
        // The text made of the line, judged for the readings it is.
        const auto julga = [&](bool emUtf8, bool emCp1252) {
            if (const QString r = m_guarda(m_texto); !r.isEmpty()) {
                const QString porQueLinha = QStringLiteral("linha %1: ").arg(numero) + r;
                if (emUtf8)
                    porQue[1] = porQueLinha;
                if (emCp1252)
                    porQue[0] = porQueLinha;
            }
        };
        if (ascii) {
            DeCp1252Em(v, m_texto);
            julga(utf8, cp1252);
            return;
        }
        if (utf8) {
            DeUtf8Em(v, m_texto);
            julga(true, false);
        }
        if (cp1252) {
            DeCp1252Em(v, m_texto);
            julga(false, true);
        }
    }

private:
    const GuardaLinha& m_guarda;
    QString m_texto;
};

} // namespace
} // namespace leitor_linhas

struct LeitorLinhas::Arquivo {
    QFile f;
    // The bytes read and not yet handed out are [inicio, fim); a line under way never passes
    // LinhaMaxima + 1 bytes, so at its largest (Maximo) a block always fits after it. Sized by
    // the file when it is opened, grown to that only for a file longer than it said.
    static constexpr qsizetype Maximo = leitor_linhas::BlocoLeitura + LinhaMaxima + 2;
    std::vector<char> dados;
    qsizetype inicio = 0;
    qsizetype fim = 0;
    // Bytes of the line under way already looked at for its end.
    qsizetype olhados = 0;
    bool acabou = false;
    // Whether a CR alone ends a line: not in a file whose lines end with CR LF.
    bool crSozinhoTermina = true;
    // How the line last read ended: by a CR alone.
    bool terminouEmCr = false;
    // Whether the file starts with UTF-8's byte-order mark, which makes it UTF-8 whatever it holds.
    bool marcaUtf8 = false;
    // The signs of the first reading, which decided the encoding (none with the mark).
    leitor_linhas::Indicios1252Utf8 indicios;
    leitor_linhas::Decisao decisao = leitor_linhas::Decisao::Utf8;
    // What proxima() and proximaBruta() refuse as junk, once asked to.
    bool confereLixo = false;
    RegraLixo regraLixo;
    // The digest of the bytes read while `resumindo`, in both readings; that of the first
    // reading, the bytes the encoding was decided on (or asked about), which the second must
    // still have when its last line has been read.
    bool resumindo = false;
    leitor_linhas::Resumo resumo;
    std::optional<std::pair<std::uint64_t, qint64>> resumoDecidido;
    // The lines are being handed out (the constructor's readings done).
    bool entrega = false;
    // The digests of the file's pieces of Pedaco bytes as the first reading read them; and, as
    // the lines are handed out, the file's bytes from its start to `conferidos` found the same
    // piece by piece (up to the first piece that differs). A line of those bytes is a line the
    // first reading weighed, where both split the file alike (`mesmasLinhas`: not in a file of
    // CR LF lines holding a CR alone, which the first reading split there): it needs no
    // weighing again.
    static constexpr qint64 Pedaco = 64 * 1024;
    std::vector<std::uint64_t> pedacos;
    leitor_linhas::Resumo pedaco;
    qint64 noPedaco = 0;
    std::size_t proximoPedaco = 0;
    bool pedacosIguais = true;
    qint64 conferidos = 0;
    bool mesmasLinhas = false;
    // What the constructor was given, kept for releia().
    EscolheCodificacao escolhe;
    GuardaLinha guarda;
    AvisoLeitura aviso;
    PorQueNaoCp1252 naoCp1252;
    // The bytes read since the reading began, and those at which `aviso` is next told of them
    // while `avisando` (the readings before the first line is handed out).
    bool avisando = false;
    qint64 posicao = 0;
    qint64 proximoAviso = BlocoAviso;
};

LeitorLinhas::LeitorLinhas(const QString& caminho, const EscolheCodificacao& escolhe,
                           const GuardaLinha& guarda, const AvisoLeitura& aviso,
                           const PorQueNaoCp1252& naoCp1252)
    : m_caminho(caminho), m_arquivo(std::make_unique<Arquivo>()) {
    m_arquivo->escolhe = escolhe;
    m_arquivo->guarda = guarda;
    m_arquivo->aviso = aviso;
    m_arquivo->naoCp1252 = naoCp1252;
    abre();
    decide();
}

void LeitorLinhas::abre() {
    Arquivo& a = *m_arquivo;
    a.f.close();
    // Opened without waiting and looked at before anything is read.
    const int fd =
        ::open(QFile::encodeName(m_caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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
    if (!a.f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        recusaArquivo(QStringLiteral("não foi possível ler o arquivo."));
    }
    m_tamanho = a.f.size();
    // The whole file and the end of the read that finds it ended, or a block after a longest
    // line: a small table costs no buffer of the largest size, set to zero at each reading.
    a.dados.assign(size_t(std::min<qint64>(m_tamanho + 2, Arquivo::Maximo)), 0);
}

void LeitorLinhas::decide() {
    Arquivo& a = *m_arquivo;
    a.avisando = false;
    QByteArrayView v;
    if (proximosBytes(v)) {
        // Notepad's "Unicode": two bytes a character, which no line of it would survive.
        if (v.startsWith("\xFF\xFE") || v.startsWith("\xFE\xFF"))
            recusaArquivo(QStringLiteral("o arquivo está em UTF-16 (Unicode de dois bytes); ele deve estar "
                                         "em UTF-8 ou Windows-1252."));
        a.marcaUtf8 = v.startsWith(leitor_linhas::MarcaUtf8);
    }
    recomeca();
    a.pedacos.clear();
    a.resumindo = true;
    a.avisando = true;
    // The first reading gathers the signs of both encodings in the whole file, a CR alone ending
    // a line, and how the lines end; it stops at the line that makes the file mixed (or, after
    // the mark, at the first byte that is no UTF-8). The lines are counted both ways, for the
    // refusals.
    leitor_linhas::Indicios1252Utf8& indicios = a.indicios;
    leitor_linhas::NumeroLinha numero;
    // The lines end as most of them do: a lone CR is a stray inside its line when CR LF ends at
    // least as many lines and LF alone none. There a CR just before a CR LF (what a program
    // writing CR LF to a file that adds a CR before each LF makes) is part of the line end.
    qint64 crLf = 0, cr = 0;
    bool lf = false, anteriorEmCr = false, algumCrSozinho = false;
    const auto crSozinhoTermina = [&] { return crLf == 0 || crLf < cr || lf; };
    // What the caller cannot store of each reading, weighed in this reading from the first line
    // that leaves the file undecided on: only a file undecided at its end is asked about, and
    // one such line leaves it so (or mixed, refused). A reading the lines so far already make a
    // file of both is not weighed (see `mista` below).
    leitor_linhas::Guardadas guardadas(a.guarda);
    // The lines whose Windows-1252 reading the caller weighs (`naoCp1252`), and those its answer
    // may name, by their order among them; the line it names, and why the file cannot be
    // imported so.
    const std::unique_ptr<PesoCp1252> peso = a.naoCp1252 ? a.naoCp1252() : nullptr;
    qint64 pesadas = 0;
    QHash<qint64, leitor_linhas::NumeroLinha> nomeaveis;
    QString naoCp1252;
    leitor_linhas::NumeroLinha linhaNaoCp1252;
    const auto respostaCp1252 = [&] {
        if (!peso)
            return;
        if (const std::optional<std::pair<qint64, QString>> r = peso->porQue()) {
            linhaNaoCp1252 = nomeaveis.value(r->first);
            naoCp1252 = r->second;
        }
    };
    while (proximosBytes(v)) {
        numero.todas = m_numero;
        if (!anteriorEmCr)
            ++numero.crLf;
        else if (v.isEmpty() && m_fim == 2)
            --cr; // CR CR LF
        anteriorEmCr = a.terminouEmCr;
        algumCrSozinho = algumCrSozinho || a.terminouEmCr;
        crLf += m_fim == 2;
        cr += a.terminouEmCr;
        lf = lf || (m_fim == 1 && !a.terminouEmCr);
        if (a.marcaUtf8) {
            if (const qsizetype i = leitor_linhas::PrimeiroNaoUtf8(v); i >= 0)
                recusa(numero.em(crSozinhoTermina()), leitor_linhas::TextoNaoUtf8(v, i, numero.todas == 1));
            continue;
        }
        const leitor_linhas::Indicios daLinha = leitor_linhas::IndiciosDe(v);
        // A line holding what only UTF-8 makes beside a byte that is no UTF-8 is halves of two
        // sources ("FRASCO µG / " and a sign or a letter of Asia in UTF-8), a file of both: the
        // Windows-1252 reading of its UTF-8 half is no DOS text, and it is not weighed as such.
        if (peso && daLinha.naoUtf8.achado() && !daLinha.soUtf8.achado()) {
            if (peso->pesa(v))
                nomeaveis.insert(pesadas, numero);
            ++pesadas;
        }
        indicios.soma(daLinha, numero, v);
        if (indicios.decisao() == leitor_linhas::Decisao::Mista) {
            // Where the lines only Windows-1252 reads cannot be imported so, that says what to
            // mend first.
            respostaCp1252();
            if (!naoCp1252.isEmpty())
                recusa(linhaNaoCp1252.em(crSozinhoTermina()), naoCp1252);
            recusa(numero.em(crSozinhoTermina()), leitor_linhas::TextoMistura(indicios, crSozinhoTermina()));
        }
        if (a.guarda && indicios.ambas.achado()) {
            if (guardadas.desde == 0)
                guardadas.desde = m_numero;
            guardadas.pesa(v, daLinha.ascii, m_numero, !indicios.cp1252(), !indicios.soUtf8.achado());
        }
    }
    a.decisao = indicios.decisao();
    m_utf8 = a.decisao == leitor_linhas::Decisao::Utf8;
    a.resumindo = false;
    a.resumoDecidido = a.resumo.valor();
    if (a.decisao == leitor_linhas::Decisao::Cp1252 || a.decisao == leitor_linhas::Decisao::Indecisa)
        respostaCp1252();
    if (a.decisao == leitor_linhas::Decisao::Cp1252 && !naoCp1252.isEmpty())
        recusa(linhaNaoCp1252.em(crSozinhoTermina()), naoCp1252);
    if (a.decisao == leitor_linhas::Decisao::Indecisa) {
        // Pairs that nothing decides: the caller may ask which reading is right.
        if (!a.escolhe)
            recusa(indicios.ambas.linha.em(crSozinhoTermina()),
                   leitor_linhas::TextoIndecisa(indicios, crSozinhoTermina()));
        LeiturasDuvidosas d = leitor_linhas::Duvidosas(indicios, crSozinhoTermina());
        d.caminho = m_caminho;
        d.semDicionario = !leitor_linhas::DicionarioInstalado();
        d.resumo = a.resumoDecidido->first;
        // What each answer cannot read: a file of both; a line the caller cannot store. Only what
        // can be read is offered; where nothing can, the file is refused without a question.
        a.crSozinhoTermina = crSozinhoTermina();
        const auto mista = [&](bool utf8) -> QString {
            leitor_linhas::Indicios1252Utf8 lidos = indicios;
            (utf8 ? lidos.soUtf8 : lidos.soCp1252) = lidos.ambas;
            lidos.ambas = {};
            if (lidos.decisao() != leitor_linhas::Decisao::Mista)
                return {};
            return QStringLiteral("linha %1: ").arg(indicios.ambas.linha.em(crSozinhoTermina())) +
                   leitor_linhas::TextoMistura(lidos, crSozinhoTermina());
        };
        const QString mistaUtf8 = mista(true), mistaCp1252 = mista(false);
        if (a.guarda && (mistaUtf8.isEmpty() || mistaCp1252.isEmpty())) {
            // The lines before the first undecided one, not yet weighed; or all of them, in a
            // file of CR LF lines holding a CR alone, which the first reading split there.
            const bool todas = !a.crSozinhoTermina && algumCrSozinho;
            const qint64 ate = todas ? std::numeric_limits<qint64>::max() : guardadas.desde - 1;
            if (ate > 0) {
                leitor_linhas::Guardadas antes(a.guarda);
                recomeca();
                for (QByteArrayView l; m_numero < ate &&
                                       antes.falta(mistaUtf8.isEmpty(), mistaCp1252.isEmpty()) &&
                                       proximosBytes(l);) {
                    const auto* b = reinterpret_cast<const unsigned char*>(l.data());
                    const bool ascii = leitor_linhas::ProximoNaoAscii(b, b, b + l.size()) == b + l.size();
                    antes.pesa(l, ascii, m_numero, mistaUtf8.isEmpty(), mistaCp1252.isEmpty());
                }
                // A line before says first why a reading cannot be stored.
                for (const bool utf8 : {false, true})
                    if (todas || !antes.porQue[utf8].isEmpty())
                        guardadas.porQue[utf8] = antes.porQue[utf8];
            }
        }
        const QString naoUtf8 = !mistaUtf8.isEmpty() ? mistaUtf8 : guardadas.porQue[1];
        const QString naoLe1252 =
            !mistaCp1252.isEmpty() ? mistaCp1252
            : !naoCp1252.isEmpty()
                ? QStringLiteral("linha %1: ").arg(linhaNaoCp1252.em(crSozinhoTermina())) + naoCp1252
                : guardadas.porQue[0];
        if (!naoUtf8.isEmpty() && !naoLe1252.isEmpty())
            recusa(indicios.ambas.linha.em(crSozinhoTermina()),
                   leitor_linhas::TextoNenhumaLeitura(indicios, crSozinhoTermina(), naoUtf8, naoLe1252));
        if (!naoUtf8.isEmpty() || !naoLe1252.isEmpty())
            d.unica = LeituraUnica{naoUtf8.isEmpty() ? Codificacao::Utf8 : Codificacao::Cp1252,
                                   naoUtf8.isEmpty() ? naoLe1252 : naoUtf8};
        const std::optional<Codificacao> escolhida = a.escolhe(d);
        if (!escolhida)
            throw Erro(Cancelado,
                       m_caminho + QStringLiteral(": a codificação do arquivo não foi escolhida."));
        m_utf8 = *escolhida == Codificacao::Utf8;
        // A reading not offered, chosen all the same, is refused as it would be without asking.
        if (!m_utf8 && !naoCp1252.isEmpty())
            recusa(linhaNaoCp1252.em(crSozinhoTermina()), naoCp1252);
        // The answer read the lines shown as the user chose; what only the other encoding makes
        // elsewhere then makes a file of both.
        leitor_linhas::Indicios1252Utf8 lidos = indicios;
        (m_utf8 ? lidos.soUtf8 : lidos.soCp1252) = lidos.ambas;
        lidos.ambas = {};
        if (lidos.decisao() == leitor_linhas::Decisao::Mista)
            recusa(indicios.ambas.linha.em(crSozinhoTermina()),
                   leitor_linhas::TextoMistura(lidos, crSozinhoTermina()));
        // The bytes read from now on must be those the question was about: the whole file
        // again before its first line is handed out, and as its lines are (below).
        if (resumoDoArquivo() != *a.resumoDecidido)
            recusaArquivo(TextoMudouNaPergunta());
    }
    a.crSozinhoTermina = crSozinhoTermina();
    a.mesmasLinhas = a.crSozinhoTermina || !algumCrSozinho;
    entrega();
}

void LeitorLinhas::entrega() {
    // The lines are handed out from a new reading, whose bytes must be those decided on: each
    // line is weighed as it comes, and the whole file compared at its end (confereFim).
    Arquivo& a = *m_arquivo;
    a.avisando = false;
    recomeca();
    a.resumo = {};
    a.resumindo = true;
    a.entrega = true;
}

void LeitorLinhas::releia() {
    Arquivo& a = *m_arquivo;
    // What the first reading decided, for bytes that are still the same.
    const std::optional<std::pair<std::uint64_t, qint64>> decidido = a.resumoDecidido;
    a.entrega = false;
    a.resumindo = false;
    a.avisando = true;
    abre();
    if (decidido && resumoDoArquivo() == *decidido) {
        entrega();
        return;
    }
    // Other bytes: decided anew from nothing, as a new reader would.
    auto novo = std::make_unique<Arquivo>();
    novo->escolhe = std::move(a.escolhe);
    novo->guarda = std::move(a.guarda);
    novo->aviso = std::move(a.aviso);
    novo->naoCp1252 = std::move(a.naoCp1252);
    novo->confereLixo = a.confereLixo;
    novo->regraLixo = a.regraLixo;
    m_arquivo = std::move(novo);
    m_utf8 = true;
    abre();
    decide();
}

std::pair<std::uint64_t, qint64> LeitorLinhas::resumoDoArquivo() {
    Arquivo& a = *m_arquivo;
    recomeca();
    leitor_linhas::Resumo r;
    for (qint64 n; (n = a.f.read(a.dados.data(), qint64(a.dados.size()))) != 0;) {
        if (n < 0)
            recusaArquivo(QStringLiteral("erro de leitura."));
        r.soma(a.dados.data(), qsizetype(n));
        a.posicao += n;
        avisa();
    }
    return r.valor();
}

void LeitorLinhas::avisa() {
    Arquivo& a = *m_arquivo;
    if (!a.avisando || !a.aviso || a.posicao < a.proximoAviso)
        return;
    a.proximoAviso = a.posicao + BlocoAviso;
    if (a.aviso(a.posicao, m_tamanho))
        throw Erro(Interrompido, m_caminho + QStringLiteral(": a leitura do arquivo foi interrompida."));
}

LeitorLinhas::~LeitorLinhas() = default;

void LeitorLinhas::recusaLixo(RegraLixo regra) {
    m_arquivo->confereLixo = true;
    m_arquivo->regraLixo = regra;
}

void LeitorLinhas::recusa(qint64 linha, const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(", linha %1: ").arg(linha) + motivo);
}

QString LeitorLinhas::TextoMudouNaLeitura() {
    return QStringLiteral("o arquivo mudou durante a leitura.");
}

QString LeitorLinhas::TextoMudouNaPergunta() {
    return QStringLiteral("o arquivo mudou enquanto a pergunta sobre a sua codificação estava aberta; "
                          "importe-o de novo.");
}

void LeitorLinhas::recusaArquivo(const QString& motivo) const {
    throw Erro(Recusado, m_caminho + QStringLiteral(": ") + motivo);
}

void LeitorLinhas::recomeca() {
    Arquivo& a = *m_arquivo;
    if (!a.f.seek(0))
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    a.inicio = a.fim = a.olhados = 0;
    a.pedaco = {};
    a.noPedaco = 0;
    a.proximoPedaco = 0;
    a.pedacosIguais = true;
    a.conferidos = 0;
    a.posicao = 0;
    a.proximoAviso = BlocoAviso;
    a.acabou = false;
    a.terminouEmCr = false;
    m_numero = 0;
    m_lidos = 0;
    m_fim = 0;
}

void LeitorLinhas::enche() {
    Arquivo& a = *m_arquivo;
    if (a.inicio > 0) {
        std::memmove(a.dados.data(), a.dados.data() + a.inicio, size_t(a.fim - a.inicio));
        a.fim -= a.inicio;
        a.inicio = 0;
    }
    if (a.entrega && AntesDeLerTeste) [[unlikely]]
        AntesDeLerTeste(*this);
    // Full with the line under way: the file is longer than it was; room up to the largest size.
    if (a.fim == qsizetype(a.dados.size()) && a.fim < Arquivo::Maximo)
        a.dados.resize(size_t(std::min(2 * a.fim, Arquivo::Maximo)));
    const qint64 n = a.f.read(a.dados.data() + a.fim, qint64(a.dados.size()) - a.fim);
    if (n < 0)
        throw Erro(Recusado, m_caminho + QStringLiteral(": erro de leitura."));
    if (a.resumindo) {
        a.resumo.soma(a.dados.data() + a.fim, qsizetype(n));
        somaPedacos(a.dados.data() + a.fim, qsizetype(n));
    }
    a.fim += qsizetype(n);
    a.acabou = n == 0;
    a.posicao += n;
    avisa();
}

void LeitorLinhas::somaPedacos(const char* p, qsizetype n) {
    Arquivo& a = *m_arquivo;
    while (n > 0) {
        const qsizetype parte = qsizetype(std::min<qint64>(n, Arquivo::Pedaco - a.noPedaco));
        a.pedaco.soma(p, parte);
        a.noPedaco += parte;
        p += parte;
        n -= parte;
        if (a.noPedaco < Arquivo::Pedaco)
            return;
        const std::uint64_t resumo = a.pedaco.valor().first;
        if (!a.entrega)
            a.pedacos.push_back(resumo);
        else if (a.pedacosIguais && a.proximoPedaco < a.pedacos.size() &&
                 a.pedacos[a.proximoPedaco] == resumo)
            a.conferidos += Arquivo::Pedaco;
        else
            a.pedacosIguais = false;
        ++a.proximoPedaco;
        a.pedaco = {};
        a.noPedaco = 0;
    }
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
            // A CR as the last byte read may be the first half of a CR LF; in a file of CR LF
            // lines, two CRs the first two of a CR CR LF.
            const qsizetype resta = fim - q;
            if (*q == '\r' && !a.acabou &&
                (resta == 1 || (resta == 2 && q[1] == '\r' && !a.crSozinhoTermina))) {
                a.olhados = tamanho;
                enche();
                continue;
            }
            if (*q == '\n')
                terminacao = 1;
            else if (resta >= 2 && q[1] == '\n')
                terminacao = 2;
            else if (!a.crSozinhoTermina && resta >= 3 && q[1] == '\r' && q[2] == '\n')
                terminacao = 3;
            else
                terminacao = 1;
            // In a file of CR LF lines a CR alone is a character of its line.
            if (*q == '\r' && terminacao == 1 && !a.crSozinhoTermina) {
                a.olhados = tamanho + 1;
                continue;
            }
        } else if (!a.acabou) {
            a.olhados = tamanho;
            enche();
            continue;
        } else if (tamanho == 0) {
            if (a.resumoDecidido)
                confereFim();
            return false;
        }
        if (m_numero == std::numeric_limits<int>::max())
            recusa(qint64(m_numero) + 1, QStringLiteral("o arquivo passa de %1 linhas.").arg(m_numero));
        linha = QByteArrayView(inicio, tamanho);
        a.inicio += tamanho + terminacao;
        a.olhados = 0;
        a.terminouEmCr = terminacao == 1 && *q == '\r';
        m_fim = int(terminacao);
        ++m_numero;
        m_lidos += tamanho + terminacao;
        return true;
    }
}

void LeitorLinhas::confereFim() {
    Arquivo& a = *m_arquivo;
    // What is left of the file after its last line (after the DOS end-of-file mark, bytes the
    // file grew by) counts in its digest.
    while (!a.acabou) {
        a.inicio = a.fim;
        enche();
    }
    a.inicio = a.fim;
    a.olhados = 0;
    if (a.resumo.valor() != *a.resumoDecidido)
        recusaArquivo(TextoMudouNaLeitura());
}

bool LeitorLinhas::proximaBruta(QByteArrayView& linha) {
    if (!proximosBytes(linha))
        return false;
    Arquivo& a = *m_arquivo;
    // A line that, added to the first reading, would have decided the file otherwise was not
    // there then; after the mark, a line that is no UTF-8, or a first line without the mark.
    // A line of bytes found the same as the first reading's is one it weighed.
    if (a.mesmasLinhas && m_lidos <= a.conferidos) {
        const auto* b = reinterpret_cast<const unsigned char*>(linha.data());
        m_ascii = leitor_linhas::ProximoNaoAscii(b, b, b + linha.size()) == b + linha.size();
    } else if (a.marcaUtf8) {
        const auto* b = reinterpret_cast<const unsigned char*>(linha.data());
        m_ascii = leitor_linhas::ProximoNaoAscii(b, b, b + linha.size()) == b + linha.size();
        if ((m_numero == 1 && !linha.startsWith(leitor_linhas::MarcaUtf8)) ||
            (!m_ascii && leitor_linhas::PrimeiroNaoUtf8(linha) >= 0))
            recusa(m_numero, TextoMudouNaLeitura());
    } else {
        const leitor_linhas::Indicios indicios = leitor_linhas::IndiciosDe(linha);
        m_ascii = indicios.ascii;
        if (!m_ascii) {
            if (a.indicios.decisaoCom(indicios) != a.decisao)
                recusa(m_numero, TextoMudouNaLeitura());
        }
    }
    if (m_numero == 1 && m_utf8 && linha.startsWith(leitor_linhas::MarcaUtf8)) {
        linha = linha.sliced(leitor_linhas::MarcaUtf8.size());
        // The mark alone is an empty file, as an editor saves one: no line.
        if (linha.isEmpty() && m_fim == 0) {
            confereFim();
            return false;
        }
    }
    if (a.confereLixo) {
        // The DOS end-of-file mark (Ctrl+Z) that old programs write as a file's last line.
        // The file ends there, compared with the first reading as at any end; in a file no longer
        // of the size it had, wherever the mark stands (the file then surely changed).
        if (a.regraLixo.fimDeArquivoDos && linha == QByteArrayView("\x1A") &&
            (m_lidos == m_tamanho || a.f.size() != m_tamanho)) {
            confereFim();
            return false;
        }
        const leitor_linhas::Lixo lixo =
            leitor_linhas::PrimeiroLixo(linha, m_utf8, a.regraLixo.tabulacaoELixo);
        if (lixo.pos >= 0) {
            const QByteArrayView antes = linha.first(lixo.pos);
            const qsizetype posicao = (m_utf8 ? TextoDeUtf8(antes).size() : antes.size()) + 1;
            recusa(m_numero, leitor_linhas::TextoLixo(lixo.caractere, posicao));
        }
    }
    return true;
}

bool LeitorLinhas::proxima(QString& linha) {
    QByteArrayView v;
    if (!proximaBruta(v))
        return false;
    if (!m_ascii && m_utf8) {
        leitor_linhas::DeUtf8Em(v, linha);
        return true;
    }
    // ASCII, or Windows-1252: one character a byte, written into the caller's text.
    leitor_linhas::DeCp1252Em(v, linha);
    return true;
}

} // namespace zub
