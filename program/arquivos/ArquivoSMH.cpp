/*
 * Builds the fixed-width records of the billing files (numbers zero-filled, texts trimmed and
 * blank-filled in Windows-1252, the header from those pieces), writes them in blocks through a
 * work file that fecha() confirms, and cuts and reads fields back from lines. Corta records the
 * field being read in campoArquivo, so a later reading error can name it. GravaOcorrencias
 * prepares its INSERT on the first row and counts each row, except the closing rows that
 * fechaNotas writes.
 */
#include "program/arquivos/ArquivoSMH.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/BuscaBytes.h"
#include "program/core/Globais.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace zub {

namespace {
// About one mebibyte: escreve flushes the buffer once it reaches this size.
constexpr qsizetype TamanhoBloco = 1 << 20;

// Example: valor 42, largura 5 gives "00042". With largura 3, 12345 is written whole, because
// PoeRepetido ignores a negative count.
void PoeDigitos(QByteArray& registro, quint64 valor, int largura) {
    // The digits from the right end of a local buffer, then the zeros and the digits appended
    // at once: a record is made of many short fields.
    char digitos[24];
    // 24 bytes hold the 20 digits of the largest quint64.
    char* p = digitos + sizeof digitos;
    // do/while so that zero still writes one "0".
    do {
        *--p = char('0' + valor % 10);
        valor /= 10;
    } while (valor);
    const qsizetype n = digitos + sizeof digitos - p;
    PoeRepetido(registro, largura - n, '0');
    PoeBytes(registro, QByteArrayView(p, n));
}
} // namespace

QString NomeArquivoSMH(qint64 numeroPrestador, const QString& tipo) {
    // The sign is dropped: -42 and 42 give the same name.
    QString codigo = QString::number(numeroPrestador < 0 ? -numeroPrestador : numeroPrestador);
    // 1234567 keeps "34567" and 42 becomes "00042", so the result is e.g. "SMH00042.025".
    codigo = codigo.size() < 5 ? codigo.rightJustified(5, QLatin1Char('0')) : codigo.right(5);
    return QStringLiteral("SMH") + codigo + QLatin1Char('.') + tipo;
}

void PoeNumero(QByteArray& registro, qint64 valor, int largura) {
    if (valor < 0)
        LancaErro(erros::TipoIncompativel, QString::number(valor));
    PoeDigitos(registro, quint64(valor), largura);
}

namespace arquivo_smh {
// A text longer than largura is appended whole, since PoeRepetido adds nothing for a negative
// count.
void PoeBrancosDepois(QByteArray& registro, QByteArrayView b, int largura) {
    PoeBytes(registro, b);
    PoeRepetido(registro, largura - b.size(), ' ');
}
} // namespace arquivo_smh

void PoeTexto(QByteArray& registro, const QString& texto, int largura) {
    arquivo_smh::PoeBrancosDepois(registro, ParaCp1252(texto.trimmed()), largura);
}

// On false, `aparado` is left as it was.
bool AsciiAparado(QByteArrayView texto, QByteArrayView& aparado) {
    for (char c : texto)
        if (uchar(c) >= 0x80)
            return false;
    // The only blanks trimmed() takes from plain ASCII.
    const auto branco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype i = 0, n = texto.size();
    while (i < n && branco(texto.at(i)))
        ++i;
    while (n > i && branco(texto.at(n - 1)))
        --n;
    // An all-blank text leaves i == n and gives an empty view.
    aparado = texto.sliced(i, n - i);
    return true;
}

// The returned view points either into the row or into `apoio`, so `apoio` must outlive it.
QByteArrayView TextoColunaCp1252(const Linha& l, int coluna, QByteArray& apoio) {
    if (const std::optional<QByteArrayView> u = l.textoUtf8(coluna)) {
        // Plain ASCII is its own Windows-1252.
        QByteArrayView aparado;
        if (AsciiAparado(*u, aparado))
            return aparado;
        // Non-ASCII UTF-8 goes through QString so that trimmed() and the conversion match
        // PoeTexto.
        apoio = ParaCp1252(QString::fromUtf8(*u).trimmed());
        return apoio;
    }
    // Without a UTF-8 view, the column's text is read as a QString, Null giving the empty default.
    apoio = ParaCp1252(l.texto(coluna, QString()).trimmed());
    return apoio;
}

void PoeTextoColuna(QByteArray& registro, const Linha& l, int coluna, int largura) {
    // Lives until PoeBrancosDepois has copied the bytes the view may point to.
    QByteArray apoio;
    arquivo_smh::PoeBrancosDepois(registro, TextoColunaCp1252(l, coluna, apoio), largura);
}

// Non-digits are skipped and the zero-fill restores leading zeros: "012.345.678-90" is read as
// 1234567890 and written "00001234567890".
void PoeDocumento(QByteArray& registro, const QString& cgcCpf) {
    quint64 v = 0;
    for (QChar c : cgcCpf)
        if (c.isDigit())
            v = v * 10 + quint64(c.digitValue());
    PoeDigitos(registro, v, 14);
}

QByteArray CabecalhoSMH(const QString& cgcCpf, qint64 notas, qint64 lancamentos, int tipoPrestador,
                        qint64 codigoPrestador, const QString& nome, int larguraNome) {
    QByteArray r;
    namespace Cab = smh::Cabecalho;
    // Everything before the name field (NomePrestConta.inicio is 1-based) plus the name, so the
    // appends do not reallocate.
    r.reserve(Cab::NomePrestConta.inicio - 1 + larguraNome);
    r.append("SMH");
    PoeDocumento(r, cgcCpf);
    PoeNumero(r, notas, Cab::QuantNotas);
    PoeNumero(r, lancamentos, Cab::QuantLanc);
    PoeNumero(r, tipoPrestador, Cab::TipoPrest);
    PoeNumero(r, codigoPrestador, Cab::CodigoPrest);
    PoeTexto(r, nome, larguraNome);
    return r;
}

// ---- writing ----

EscritaSMH::EscritaSMH(const QString& caminho) {
    // The work file is owner-only while it is written; the finished file gets the mode its
    // folder gives (patients\' data: owner and the folder\'s group, never others).
    m_arquivo.emplace(caminho, 0600);
    // The extra bytes leave room for the record that takes the buffer past TamanhoBloco.
    m_buffer.reserve(TamanhoBloco + 512);
}

EscritaSMH::~EscritaSMH() {
    interrompe();
}

namespace arquivo_smh {
// A write or the final flush failed: the work file is gone; the message says so.
template <class F> void OuApaga(const QString& caminho, QByteArray& buffer, F&& f) {
    try {
        f();
    } catch (const Erro& e) {
        // The unwritten records are dropped, so a later descarrega has nothing to write.
        buffer.clear();
        LancaErro(e.numero(), QStringLiteral("o arquivo incompleto %1 foi apagado (%2)")
                                  .arg(QDir::toNativeSeparators(caminho), e.descricao()));
    }
}
} // namespace arquivo_smh

void EscritaSMH::descarrega() {
    if (m_buffer.isEmpty())
        return;
    // The error keeps its number; only its text gains the path of the work file.
    arquivo_smh::OuApaga(m_arquivo->caminho(), m_buffer, [&] { m_arquivo->escreve(m_buffer); });
    // Emptied, keeping its block: clear() would give the memory back and each block would be
    // allocated and faulted in again.
    m_buffer.resize(0);
}

// Each record goes to memory first; the file is written only in blocks of at least TamanhoBloco,
// so a block can exceed it by one record.
void EscritaSMH::escreve(const QByteArray& registro) {
    if (!m_arquivo || !m_arquivo->aberta())
        LancaErro(erros::AcessoNegado, m_arquivo ? m_arquivo->caminho() : QString());
    m_buffer.append(registro);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= TamanhoBloco)
        descarrega();
}

void EscritaSMH::fecha() {
    if (!m_arquivo || !m_arquivo->aberta())
        return;
    // Writes the last partial block before the file is confirmed.
    descarrega();
    arquivo_smh::OuApaga(m_arquivo->caminho(), m_buffer, [&] {
        // The new file takes the permission mode of its destination folder.
        m_arquivo->confirma(
            static_cast<int>(ModoArquivoDaPasta(QFileInfo(m_arquivo->caminho()).absolutePath())));
    });
}

void EscritaSMH::interrompe() noexcept {
    // clear() here also frees the buffer's memory, since nothing more will be written.
    m_buffer.clear();
    if (m_arquivo)
        m_arquivo->abandona();
}

// ---- fields ----

void LimpaLinha(QByteArray& linha) {
    // A clean line is left alone, shared storage and all.
    const char* c = linha.constData();
    // An offset rather than a pointer, because data() may copy shared storage and move the bytes.
    const qsizetype primeiro = PrimeiroDe<'"', '\'', '|'>(c, c + linha.size()) - c;
    if (primeiro < linha.size())
        LimpaLinha(linha.data() + primeiro, linha.size() - primeiro);
}

void LimpaLinha(char* p, qsizetype n) {
    char* const fim = p + n;
    // Starts at the first match, so the clean prefix is not scanned again byte by byte.
    for (p = const_cast<char*>(PrimeiroDe<'"', '\'', '|'>(p, fim)); p < fim; ++p)
        if (*p == '"' || *p == '\'' || *p == '|')
            *p = ' ';
}

QByteArray Corta(const QByteArray& linha, int inicio, int largura, const QString& rotulo) {
    // A Null label keeps the previous field name. Example: inicio 18, largura 4 gives bytes 18 to
    // 21, i.e. mid(17, 4).
    if (!rotulo.isNull())
        campoArquivo = rotulo;
    return linha.mid(inicio - 1, largura);
}

QByteArray CortaResto(const QByteArray& linha, int inicio) {
    return linha.mid(inicio - 1);
}

QByteArray Direita(const QByteArray& linha, int largura) {
    return linha.right(largura);
}

qint64 arquivo_smh::InteiroEstritoPorByte(QByteArrayView campo) {
    const QByteArrayView d = SemEspacos(campo);
    qsizetype i = 0;
    bool negativo = false;
    if (i < d.size() && (d.at(i) == '-' || d.at(i) == '+'))
        negativo = d.at(i++) == '-';
    if (i >= d.size())
        LancaErro(erros::TipoIncompativel, QString::fromLatin1(campo.data(), campo.size()));
    qint64 v = 0;
    for (; i < d.size(); ++i) {
        const char c = d.at(i);
        // Digits inside the field that are separated by a blank, as in "1 2", raise. Refusing a
        // digit once v exceeds 2^58 keeps v * 10 + 9 well below 2^63.
        if (c < '0' || c > '9' || v > (qint64(1) << 58))
            LancaErro(erros::TipoIncompativel, QString::fromLatin1(campo.data(), campo.size()));
        v = v * 10 + (c - '0');
    }
    return negativo ? -v : v;
}

QString TextoDoNumero(const QByteArray& campo) {
    // Digits alone, few enough to be exact as a double: the number is read in place.
    if (!campo.isEmpty() && campo.size() <= 15) {
        qint64 v = 0;
        qsizetype i = 0;
        for (; i < campo.size() && campo.at(i) >= '0' && campo.at(i) <= '9'; ++i)
            v = v * 10 + (campo.at(i) - '0');
        if (i == campo.size())
            return QString::number(v);
    }
    const double v = comum::Val(std::string_view(campo.constData(), size_t(campo.size())));
    // Truncated toward zero: -3.9 becomes -3.
    return QString::number(qint64(std::trunc(v)));
}

bool MatriculaValida(QByteArrayView campo, QString& texto) {
    // Thirteen digits: the check on the bytes.
    const bool digitos = campo.size() == 13 && arquivo_smh::OitoDigitos(campo.data()) &&
                         arquivo_smh::OitoDigitos(campo.data() + 5);
    if (!digitos) {
        texto = QString::fromLatin1(campo.data(), campo.size());
        return ValidaMatricula(texto);
    }
    if (arquivo_smh::MatriculaDeDigitosValida(campo.data()))
        return true;
    // At most twelve zeros are stripped, so "0000000000000" leaves "0".
    qsizetype primeiro = 0;
    while (primeiro < 12 && campo.at(primeiro) == '0')
        ++primeiro;
    texto = QString::fromLatin1(campo.data() + primeiro, campo.size() - primeiro);
    return false;
}

bool CampoEmBrancoPorByte(QByteArrayView campo) {
    for (const char c : campo)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != char(0xA0))
            return false;
    return true;
}

// ---- rows ----

GravaOcorrencias::GravaOcorrencias(Espaco& ws, Banco& banco, QString arquivo, int tr, QDate hoje)
    : m_transacao(std::make_unique<Transacao>(ws)), m_banco(banco), m_arquivo(std::move(arquivo)), m_tr(tr),
      m_hoje(hoje) {}

GravaOcorrencias::~GravaOcorrencias() {
    try {
        // Commits whatever rows were written, even when the critique stopped early.
        confirma();
    } catch (...) {
        // The transaction rolls back; the caller has already met the error that caused it.
    }
}

void GravaOcorrencias::esvazia() {
    // Runs inside m_transacao, so the old rows go only when the new ones are committed.
    m_banco.executa(QStringLiteral("DELETE FROM Ocorrencia"));
    m_inconsistencias = 0;
}

void GravaOcorrencias::grava(std::optional<qint64> notaInicial, std::optional<qint64> notaFinal,
                             std::optional<qint64> referencia, const QString& ocorrencia) {
    // Uses the record type given to the constructor, with Folha Null.
    grava(m_tr, std::nullopt, notaInicial, notaFinal, referencia, ocorrencia);
}

void GravaOcorrencias::grava(int tr, std::optional<qint64> folha, std::optional<qint64> notaInicial,
                             std::optional<qint64> notaFinal, std::optional<qint64> referencia,
                             const QString& ocorrencia) {
    // Prepared on the first row and reused for every row after it.
    if (!m_insere)
        m_insere = std::make_unique<Instrucao>(
            m_banco,
            QStringLiteral("INSERT INTO Ocorrencia (Arquivo, TR, Folha, Data, Prestador, NotaInicial, "
                           "NotaFinal, Referencia, Ocorrencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    m_insere->executa(
        {m_arquivo, tr, folha, m_hoje, m_prestador, notaInicial, notaFinal, referencia, ocorrencia});
    ++m_inconsistencias;
}

void GravaOcorrencias::fechaNotas(QString& inicial, QString& final_) {
    fechaNotas(inicial, final_, m_tr);
}

void GravaOcorrencias::fechaNotas(QString& inicial, QString& final_, int tr) {
    if (inicial.isEmpty())
        return;
    // Example: inicial "120" with final_ empty writes NotaInicial 120, NotaFinal 0 and "Fechada.".
    const qint64 a = qint64(std::trunc(Val(inicial)));
    const qint64 b = final_.isEmpty() ? 0 : qint64(std::trunc(Val(final_)));
    grava(tr, std::nullopt, a, b, std::nullopt,
          final_.isEmpty() ? QStringLiteral("Fechada.") : QStringLiteral("Fechadas."));
    // Undoes grava's increment, so closing rows are not counted as inconsistencies.
    --m_inconsistencias;
    inicial.clear();
    final_.clear();
}

void GravaOcorrencias::confirma() {
    // Commits only a transaction that is still active.
    if (m_transacao && m_transacao->ativa())
        m_transacao->confirma();
}

} // namespace zub
