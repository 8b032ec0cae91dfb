#include "program/reports/CamposArquivo.h"

#include "comum/Numeros.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace zub::relatorios {
namespace {

constexpr qsizetype Pedaco = 1 << 20;

bool Branco(char c) {
    return c == ' ' || c == '\t';
}

[[noreturn]] void NaoNumerico(std::string_view campo, const char* nome) {
    throw Erro(erros::TipoIncompativel,
               QStringLiteral("Tipo incompatível: o campo %1 (\"%2\") não é um número")
                   .arg(QLatin1String(nome), Texto(campo)));
}

} // namespace

LeitorLinhas::LeitorLinhas(const QString& caminho) {
    const QByteArray n = QFile::encodeName(caminho);
    m_f = std::fopen(n.constData(), "rb");
    if (!m_f)
        LancaErro(errno == ENOENT ? erros::ArquivoNaoEncontrado : erros::AcessoNegado, caminho);
    if (std::fseek(m_f, 0, SEEK_END) == 0) {
        m_tamanho = std::ftell(m_f);
        std::fseek(m_f, 0, SEEK_SET);
    }
    m_buf.resize(Pedaco);
}

LeitorLinhas::~LeitorLinhas() {
    fecha();
}

void LeitorLinhas::fecha() {
    if (m_f) {
        std::fclose(m_f);
        m_f = nullptr;
    }
}

bool LeitorLinhas::enche() {
    if (m_eof || !m_f)
        return false;
    // What is left of the last piece goes to the front; a line longer than the buffer grows it.
    const qsizetype resto = m_fim - m_ini;
    if (resto > 0 && m_ini > 0)
        std::memmove(m_buf.data(), m_buf.constData() + m_ini, std::size_t(resto));
    m_ini = 0;
    m_fim = resto;
    if (m_fim == m_buf.size())
        m_buf.resize(m_buf.size() * 2);
    const std::size_t lidos = std::fread(m_buf.data() + m_fim, 1, std::size_t(m_buf.size() - m_fim), m_f);
    if (lidos == 0) {
        if (std::ferror(m_f))
            LancaErro(erros::AcessoNegado);
        m_eof = true;
        return false;
    }
    m_fim += qsizetype(lidos);
    return true;
}

std::optional<std::string_view> LeitorLinhas::proxima() {
    for (;;) {
        const char* ini = m_buf.constData() + m_ini;
        const void* lf = std::memchr(ini, '\n', std::size_t(m_fim - m_ini));
        if (lf) {
            const auto* p = static_cast<const char*>(lf);
            std::size_t n = std::size_t(p - ini);
            m_ini += qsizetype(n) + 1;
            if (n > 0 && ini[n - 1] == '\r')
                --n;
            return std::string_view(ini, n);
        }
        if (!enche()) {
            if (m_fim == m_ini)
                return std::nullopt;
            // The last line has no line end.
            const char* i = m_buf.constData() + m_ini;
            std::size_t n = std::size_t(m_fim - m_ini);
            m_ini = m_fim;
            if (n > 0 && i[n - 1] == '\r')
                --n;
            return std::string_view(i, n);
        }
    }
}

std::string_view Trecho(std::string_view linha, int ini, int fim) {
    const std::size_t i = std::size_t(ini - 1);
    if (i >= linha.size() || fim < ini)
        return {};
    return linha.substr(i, std::size_t(fim - ini + 1));
}

QString Texto(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return DeCp1252(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

qint64 Numero(std::string_view campo, const char* nome) {
    std::size_t i = 0, f = campo.size();
    while (i < f && Branco(campo[i]))
        ++i;
    while (f > i && Branco(campo[f - 1]))
        --f;
    bool negativo = false;
    if (i < f && (campo[i] == '-' || campo[i] == '+')) {
        negativo = campo[i] == '-';
        ++i;
    }
    if (i == f)
        NaoNumerico(campo, nome);
    qint64 v = 0;
    for (; i < f; ++i) {
        const char c = campo[i];
        if (c < '0' || c > '9')
            NaoNumerico(campo, nome);
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            throw Erro(6,
                       QStringLiteral("Estouro: o campo %1 (\"%2\")").arg(QLatin1String(nome), Texto(campo)));
        v = v * 10 + (c - '0');
    }
    return negativo ? -v : v;
}

qint64 NumeroLeniente(std::string_view campo) {
    const double v = std::trunc(comum::Val(campo));
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return 0;
    return qint64(v);
}

QString DigitosLenientes(std::string_view campo) {
    return QString::number(NumeroLeniente(campo));
}

double Montante(std::string_view campo, const char* nome, bool limite32) {
    const qint64 c = Numero(campo, nome);
    if (limite32 && (c > std::numeric_limits<qint32>::max() || c < std::numeric_limits<qint32>::min()))
        throw Erro(6, QStringLiteral("Estouro: o campo %1 (\"%2\")").arg(QLatin1String(nome), Texto(campo)));
    return double(c) / 100.0;
}

double MontanteLeniente(std::string_view campo) {
    return double(NumeroLeniente(campo)) / 100.0;
}

int AnoDeDoisDigitos(qint64 digitos) {
    return int(digitos > 30 ? 1900 + digitos : 2000 + digitos);
}

QDate DataDe(qint64 dia, qint64 mes, qint64 ano, const char* nome) {
    const QDate d{int(ano), int(mes), int(dia)};
    if (!d.isValid() || dia < 1 || mes < 1)
        throw Erro(erros::TipoIncompativel, QStringLiteral("Tipo incompatível: %1 não é uma data (%2/%3/%4)")
                                                .arg(QLatin1String(nome))
                                                .arg(dia)
                                                .arg(mes)
                                                .arg(ano));
    return d;
}

} // namespace zub::relatorios
