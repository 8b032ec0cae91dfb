#include "program/core/LeitorLinhas.h"

#include "comum/Cp1252.h"
#include "plataforma/Erro.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace leitor_linhas {

// The bytes read from a file at a time.
constexpr qsizetype BlocoLeitura = 256 * 1024;

// The kind of the bytes outside ASCII of a line.
enum class Codificacao { Ascii, Utf8, Cp1252, Mista };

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

// Each byte outside ASCII either belongs to a UTF-8 sequence or stands for itself in Windows-1252.
Codificacao CodificacaoDe(QByteArrayView v) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = p + v.size();
    bool utf8 = false;
    bool cp1252 = false;
    while (p < fim) {
        if (fim - p >= 8) {
            quint64 oito;
            std::memcpy(&oito, p, 8);
            if ((oito & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = SequenciaUtf8(p, fim);
        (n > 0 ? utf8 : cp1252) = true;
        p += n > 0 ? n : 1;
    }
    if (utf8)
        return cp1252 ? Codificacao::Mista : Codificacao::Utf8;
    return cp1252 ? Codificacao::Cp1252 : Codificacao::Ascii;
}

constexpr QByteArrayView MarcaUtf8("\xEF\xBB\xBF");

} // namespace leitor_linhas

QString TextoDeUtf8(QByteArrayView v) {
    if (!v.startsWith(leitor_linhas::MarcaUtf8))
        return QString::fromUtf8(v);
    return QChar(0xFEFF) + QString::fromUtf8(v.sliced(leitor_linhas::MarcaUtf8.size()));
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
    using leitor_linhas::Codificacao;
    // The first reading: every line's bytes outside ASCII of one encoding, the first such line
    // deciding which.
    Codificacao decidida = Codificacao::Ascii;
    while (proximosBytes(v)) {
        const Codificacao c = leitor_linhas::CodificacaoDe(v);
        if (c == Codificacao::Ascii || c == decidida)
            continue;
        if (decidida == Codificacao::Ascii && c != Codificacao::Mista)
            decidida = c;
        else
            recusa(m_numero, QStringLiteral("o arquivo mistura as codificações UTF-8 e Windows-1252 (a linha "
                                            "não está na codificação das anteriores); ele deve estar todo "
                                            "numa só."));
    }
    m_utf8 = decidida != Codificacao::Cp1252;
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
        const char* q = inicio + a.olhados;
        while (q < fim && *q != '\n' && *q != '\r')
            ++q;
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
    using leitor_linhas::Codificacao;
    const Codificacao c = leitor_linhas::CodificacaoDe(linha);
    if (c == Codificacao::Mista || (c == Codificacao::Utf8 && !m_utf8) ||
        (c == Codificacao::Cp1252 && m_utf8))
        recusa(m_numero, QStringLiteral("o arquivo mudou durante a leitura."));
    m_ascii = c == Codificacao::Ascii;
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
