// What every billing file shares: its name, the Windows-1252 records ended by CR LF written
// and read as bytes, the fixed-width fields (numbers zero-filled, texts blank-filled, both
// widening the record rather than cutting a value), the cutting of a field that names the
// field in `campoArquivo` for the error window, the header record, and the rows of table
// Ocorrencia written by one prepared statement inside one transaction. The "CriticOK" marker
// that a clean critique leaves is program/core/MarcadorCritica.h.
//
// The line reader is program/core/LeituraSMH.h.
//
// Error style: raises zub::Erro (13 for a field that is not a number, 61/75 for a file that
// cannot be written, the database's numbers for the rows).
// The callers run each step through Tenta.
#pragma once

#include "plataforma/Arquivos.h"
#include "program/core/LayoutSMH.h"
#include "program/core/LeituraSMH.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/bd/BancoDados.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zub {

// Why a critique runs: right after its file was generated, or on an existing file.
enum class ModoCritica { Geracao, SomenteCritica };

// "SMH" + the provider code's rightmost five digits (zero-filled when shorter) + "." + kind.
QString NomeArquivoSMH(qint64 numeroPrestador, const QString& tipo);

// Fields appended to a record.
// Makes the record `n` bytes longer and gives where they start, for the caller to fill: a
// record is many short fields, which one resize each puts down cheaper than an append.
inline char* EstendeRegistro(QByteArray& registro, qsizetype n) {
    const qsizetype antes = registro.size();
    registro.resize(antes + n);
    return registro.data() + antes;
}
// `n` copies of `c` (none when `n` is not positive).
inline void PoeRepetido(QByteArray& registro, qsizetype n, char c) {
    if (n > 0)
        std::memset(EstendeRegistro(registro, n), c, std::size_t(n));
}
// The bytes of `b`.
inline void PoeBytes(QByteArray& registro, QByteArrayView b) {
    if (!b.isEmpty())
        std::memcpy(EstendeRegistro(registro, b.size()), b.data(), std::size_t(b.size()));
}
// The value's digits zero-filled to `largura`; a wider value is written whole. Negative
// values raise 13: no field of a billing file carries a sign.
void PoeNumero(QByteArray& registro, qint64 valor, int largura);
// The trimmed text in Windows-1252, blank-filled to `largura`; a longer text is written whole.
void PoeTexto(QByteArray& registro, const QString& texto, int largura);
// The same for the text of column `coluna` of a row (Null: empty), as
// PoeTexto(registro, l.texto(coluna, QString()), largura) writes it.
void PoeTextoColuna(QByteArray& registro, const Linha& l, int coluna, int largura);
// The trimmed text of column `coluna` of a row (Null: empty) in Windows-1252, as
// ParaCp1252(l.texto(coluna, QString()).trimmed()) gives it: a plain ASCII text is a view into
// the row (valid until it moves), any other is converted into `apoio`.
QByteArrayView TextoColunaCp1252(const Linha& l, int coluna, QByteArray& apoio);
// For a text of plain ASCII (its own Windows-1252): true, with `aparado` the text without the
// blanks QString::trimmed takes from it (tab to carriage return, space). False for any other.
bool AsciiAparado(QByteArrayView texto, QByteArrayView& aparado);
// A CPF or CNPJ (digits, maybe blanks or punctuation) taken as a number, zero-filled to 14.
void PoeDocumento(QByteArray& registro, const QString& cgcCpf);
// The same to the width of a field of a record layout (program/core/LayoutSMH.h).
inline void PoeNumero(QByteArray& registro, qint64 valor, const smh::Campo& campo) {
    PoeNumero(registro, valor, campo.largura);
}
inline void PoeTexto(QByteArray& registro, const QString& texto, const smh::Campo& campo) {
    PoeTexto(registro, texto, campo.largura);
}
// A field of blanks.
inline void PoeEmBranco(QByteArray& registro, const smh::Campo& campo) {
    PoeRepetido(registro, campo.largura, ' ');
}

// The header of every kind; `larguraNome` 46 for .025, 45 for .035/.055, 126 for .075/.085.
QByteArray CabecalhoSMH(const QString& cgcCpf, qint64 notas, qint64 lancamentos, int tipoPrestador,
                        qint64 codigoPrestador, const QString& nome, int larguraNome);

// Writes a billing file record by record, through a work file in its folder that takes the
// file's name only when fecha() has written and flushed it whole: until then the folder keeps
// the file of that name it had (or none). A write that fails (full disk, removed medium)
// raises 61 or 75 and removes the work file.
class EscritaSMH {
public:
    explicit EscritaSMH(const QString& caminho);
    ~EscritaSMH();
    EscritaSMH(const EscritaSMH&) = delete;
    EscritaSMH& operator=(const EscritaSMH&) = delete;

    // One record followed by CR LF.
    void escreve(const QByteArray& registro);
    // Writes what is left, flushes it to disk and gives the file its name; a failure raises
    // and leaves the old file in place.
    void fecha();
    // Gives up (a cancelled or failed run): the work file goes, the old file stays.
    void interrompe() noexcept;

private:
    void descarrega();
    std::optional<EscritaAtomica> m_arquivo;
    QByteArray m_buffer;
};

// Every double quote, apostrophe and vertical bar becomes a blank; the length stays.
void LimpaLinha(QByteArray& linha);
void LimpaLinha(char* linha, qsizetype tamanho);

// The field at 1-based `inicio`, `largura` bytes wide (shorter at the end of the line, empty
// past it). `rotulo` goes into campoArquivo before the cut ("QtNotas 18,4").
QByteArray Corta(const QByteArray& linha, int inicio, int largura, const QString& rotulo = {});
// The field of a record layout (program/core/LayoutSMH.h).
inline QByteArray Corta(const QByteArray& linha, const smh::Campo& campo, const QString& rotulo = {}) {
    return Corta(linha, campo.inicio, campo.largura, rotulo);
}
// Everything from 1-based `inicio` to the end of the line.
QByteArray CortaResto(const QByteArray& linha, int inicio);
// The last `largura` bytes (the whole line when shorter).
QByteArray Direita(const QByteArray& linha, int largura);

// The field without the plain spaces before and after it.
inline QByteArrayView SemEspacos(QByteArrayView campo) {
    qsizetype i = 0, n = campo.size();
    while (i < n && campo.at(i) == ' ')
        ++i;
    while (n > i && campo.at(n - 1) == ' ')
        --n;
    return campo.sliced(i, n - i);
}
// The field at 1-based `inicio`, `largura` bytes wide, as a view (shorter at the end, empty
// past it).
inline QByteArrayView Fatia(QByteArrayView linha, int inicio, int largura) {
    const qsizetype i = inicio - 1;
    if (i >= linha.size())
        return {};
    return linha.sliced(i, std::min<qsizetype>(largura, linha.size() - i));
}
// The field of a record layout (program/core/LayoutSMH.h).
inline QByteArrayView Fatia(QByteArrayView linha, const smh::Campo& campo) {
    return Fatia(linha, campo.inicio, campo.largura);
}

namespace arquivo_smh {
// Whether the eight bytes at `p` are all ASCII digits: each one's high half 3, its low half
// below 10 (adding 6 does not carry into the high half).
inline bool OitoDigitos(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    constexpr quint64 altas = 0xF0F0F0F0F0F0F0F0ull;
    return (w & altas) == 0x3030303030303030ull && (((w & ~altas) + 0x0606060606060606ull) & altas) == 0;
}
// The value of eight ASCII digits at `p`: the digits are joined in pairs, then fours, then
// the eight, inside one 64-bit word.
inline quint64 OitoEmNumero(const char* p);
// The same for the eight digit bytes of a word (the first byte in memory the lowest).
inline quint64 PalavraEmNumero(quint64 w) {
    w -= 0x3030303030303030ull;
    w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;
    w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFull;
    return (w * 10000 + (w >> 32)) & 0xFFFFFFFFull;
}
inline quint64 OitoEmNumero(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return PalavraEmNumero(w);
}
// The value of the `n` bytes at `p` (at most 18, too few to overflow) when they are all ASCII
// digits, eight at a time where there are eight; false when one is not.
inline bool SoDigitos(const char* p, qsizetype n, quint64& valor) {
    quint64 v = 0;
    bool ruim = false;
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        ruim |= !OitoDigitos(p + i);
        v = v * 100000000ull + OitoEmNumero(p + i);
    }
    for (; i < n; ++i) {
        const unsigned d = unsigned(quint8(p[i])) - unsigned('0');
        ruim |= d > 9;
        v = v * 10 + d;
    }
    valor = v;
    return !ruim;
}
#if defined(__SSE2__)
// Bit k set when byte k of the sixteen at `p` is an ASCII digit.
inline unsigned MascaraDigitos(const char* p) {
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
}
#endif
// Whether the first `n` bytes of `linha` are all ASCII digits (false when it is shorter):
// sixteen bytes a step where the processor allows, the last step ending at byte `n`.
inline bool DigitosNoInicio(QByteArrayView linha, qsizetype n) {
    if (linha.size() < n)
        return false;
    const char* p = linha.data();
#if defined(__SSE2__)
    if (n >= 16) {
        qsizetype i = 0;
        for (; n - i >= 16; i += 16)
            if (MascaraDigitos(p + i) != 0xFFFF)
                return false;
        return i == n || MascaraDigitos(p + n - 16) == 0xFFFF;
    }
#endif
    qsizetype i = 0;
    for (; n - i >= 8; i += 8)
        if (!OitoDigitos(p + i))
            return false;
    for (; i < n; ++i)
        if (unsigned(quint8(p[i])) - unsigned('0') > 9)
            return false;
    return true;
}
// The value of the `N` bytes at `p`, known to be ASCII digits.
template <int N> inline qint64 ValorDosDigitos(const char* p) {
    static_assert(N > 0 && N <= 18);
    if constexpr (N == 8) {
        return qint64(OitoEmNumero(p));
    } else if constexpr (N > 8) {
        return ValorDosDigitos<N - 8>(p) * 100000000 + qint64(OitoEmNumero(p + N - 8));
    } else {
        qint64 v = 0;
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    }
}
// The value of the `N` (at most 8) bytes ending at `fim`, known to be ASCII digits, read in one
// word with the bytes before them taken as zeros: the eight bytes before `fim` must be readable.
template <int N> inline qint64 ValorDosDigitosAte(const char* fim) {
    static_assert(N > 0 && N <= 8);
    quint64 w;
    std::memcpy(&w, fim - 8, 8);
    if constexpr (N < 8) {
        constexpr quint64 antes = (quint64(1) << (8 * (8 - N))) - 1;
        w = (w & ~antes) | (0x3030303030303030ull & antes);
    }
    return qint64(PalavraEmNumero(w));
}
// The check of a beneficiary number of 13 ASCII digits at `p`: the number written with 17
// digits is four zeros, then the 13; weights 1, 2, 1, ... over the first 16 positions (a
// doubled digit over 9 counts its digits' sum), the 17th the check digit.
inline bool MatriculaDeDigitosValida(const char* p) {
    static constexpr int dobro[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    int soma = 0;
#pragma GCC unroll 6
    for (int k = 0; k < 12; k += 2)
        soma += (p[k] - '0') + dobro[p[k + 1] - '0'];
    return soma != 0 && (soma + (p[12] - '0')) % 10 == 0;
}
// The modulus-11 check of a code of eight ASCII digits at `p` (the width of the codes of the
// files): weights 8765432 over the first seven, the eighth the check digit.
inline bool CodigoDeOitoDigitosValido(const char* c) {
    const int soma = 8 * (c[0] - '0') + 7 * (c[1] - '0') + 6 * (c[2] - '0') + 5 * (c[3] - '0') +
                     4 * (c[4] - '0') + 3 * (c[5] - '0') + 2 * (c[6] - '0');
    if (soma == 0)
        return false;
    const int r = soma % 11;
    return c[7] - '0' == (r < 2 ? 0 : 11 - r);
}
// The same two checks over sixteen readable bytes at `p`, the digits known to be ASCII digits,
// sixteen bytes a step where the processor allows: the beneficiary number at bytes 2 to 14 (as
// it stands at the start of a line of the note files), the code in the last eight.
inline bool MatriculaDeDigitosValidaEm16(const char* p) {
#if defined(__SSE2__)
    // The first twelve digits' bytes weighted in place: 1 at the even places, the doubled digit
    // (less 9 when over 9) at the odd ones; one sum of absolute differences adds them.
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    const __m128i umPeso = _mm_setr_epi8(0, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, 0, 0);
    const __m128i dobro = _mm_setr_epi8(0, 0, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, 0);
    const __m128i dobrados = _mm_and_si128(d, dobro);
    const __m128i nove =
        _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi8(d, _mm_set1_epi8(4)), dobro), _mm_set1_epi8(9));
    const __m128i pesados =
        _mm_sub_epi8(_mm_add_epi8(_mm_and_si128(d, umPeso), _mm_add_epi8(dobrados, dobrados)), nove);
    const __m128i s = _mm_sad_epu8(pesados, zero);
    const unsigned soma = unsigned(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    return soma != 0 && (soma + unsigned(p[14] - '0')) % 10 == 0;
#else
    return MatriculaDeDigitosValida(p + 2);
#endif
}
inline bool CodigoDeOitoDigitosValidoEm16(const char* p) {
#if defined(__SSE2__)
    // The eight digits as 16-bit lanes times their weights, packed back to bytes (at most 72)
    // and added by one sum of absolute differences.
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    const __m128i pesos = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 0);
    const __m128i produtos = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), pesos);
    const unsigned soma = unsigned(_mm_cvtsi128_si32(_mm_sad_epu8(_mm_packus_epi16(produtos, zero), zero)));
    if (soma == 0)
        return false;
    const int r = int(soma % 11);
    return p[15] - '0' == (r < 2 ? 0 : 11 - r);
#else
    return CodigoDeOitoDigitosValido(p + 8);
#endif
}
// The byte-by-byte readings behind InteiroEstrito and ZeroMaisCampo, which raise 13.
qint64 InteiroEstritoPorByte(QByteArrayView campo);
qint64 ZeroMaisCampoPorByte(QByteArrayView campo);
} // namespace arquivo_smh

// Whether the field is exactly the two bytes `a` and `b` ("00").
inline bool DoisBytes(QByteArrayView campo, char a, char b) {
    return campo.size() == 2 && campo.data()[0] == a && campo.data()[1] == b;
}

// Strict reading of a whole number: blanks around, an optional sign, then digits only.
// Anything else (empty, blanks, letters) raises 13, the field's label staying in campoArquivo.
inline qint64 InteiroEstrito(QByteArrayView campo) {
    const QByteArrayView d = SemEspacos(campo);
    quint64 v = 0;
    if (!d.isEmpty() && d.size() <= 18 && arquivo_smh::SoDigitos(d.data(), d.size(), v))
        return qint64(v);
    return arquivo_smh::InteiroEstritoPorByte(campo);
}
// "0" followed by the field, read strictly (an all-blank field is 0): blanks may only follow
// the digits.
inline qint64 ZeroMaisCampo(QByteArrayView campo) {
    qsizetype n = campo.size();
    while (n > 0 && campo.data()[n - 1] == ' ')
        --n;
    quint64 v = 0;
    if (n <= 18 && arquivo_smh::SoDigitos(campo.data(), n, v))
        return qint64(v);
    return arquivo_smh::ZeroMaisCampoPorByte(campo);
}
// destino = v.toByteArray(), in the storage `destino` already has when that is its own and
// large enough (the fields of one record after another, without an allocation each).
inline void CopiaBytes(QByteArray& destino, QByteArrayView v) {
    if (!v.isEmpty() && destino.isDetached() && destino.capacity() >= v.size()) {
        // The fields of one kind keep their width from record to record.
        if (destino.size() != v.size())
            destino.resize(v.size());
        std::memcpy(destino.data(), v.data(), size_t(v.size()));
    } else {
        destino = v.toByteArray();
    }
}
// Lenient reading (Val): the number formed by the leading characters, 0 when there is none,
// written back as the text of its whole value ("00012345678901" gives "12345678901").
QString TextoDoNumero(const QByteArray& campo);

// The beneficiary-number check of ValidaMatricula on the bytes of a field, without its text
// round trips: for a field of 13 digits, whether its check digit is right, with `texto` the
// number without its leading zeros (as ValidaMatricula leaves it), given only when the check
// fails; any other field goes through ValidaMatricula itself.
bool MatriculaValida(QByteArrayView campo, QString& texto);
// Whether a field holds only blanks (as QString::trimmed sees them in Windows-1252).
bool CampoEmBrancoPorByte(QByteArrayView campo);
inline bool CampoEmBranco(QByteArrayView campo) {
    // A field that begins with a byte above the blank and not the no-break space holds more.
    const unsigned primeiro = campo.isEmpty() ? 0 : quint8(campo.front());
    return primeiro > ' ' && primeiro != 0xA0 ? false : CampoEmBrancoPorByte(campo);
}

// The rows of table Ocorrencia of one critique: the table is emptied in the transaction that
// then holds every row, all written by one prepared statement. The transaction is committed
// by confirma() and by the destructor, so a critique that is cancelled or fails keeps the
// rows recorded so far.
class GravaOcorrencias {
public:
    GravaOcorrencias(Espaco& ws, Banco& banco, QString arquivo, int tr, QDate hoje);
    ~GravaOcorrencias();
    GravaOcorrencias(const GravaOcorrencias&) = delete;
    GravaOcorrencias& operator=(const GravaOcorrencias&) = delete;

    void definePrestador(const QString& prestador) { m_prestador = prestador; }
    // Empties the table (once the header's fields are read).
    void esvazia();
    // A row; empty optionals are Null.
    void grava(std::optional<qint64> notaInicial, std::optional<qint64> notaFinal,
               std::optional<qint64> referencia, const QString& ocorrencia);
    // A row of its own record type and sheet (the bill files' rows carry both).
    void grava(int tr, std::optional<qint64> folha, std::optional<qint64> notaInicial,
               std::optional<qint64> notaFinal, std::optional<qint64> referencia, const QString& ocorrencia);
    // Rows other than closed runs written since esvazia().
    qint64 inconsistencias() const { return m_inconsistencias; }
    // Closes a pending run of clean notes: nothing when `inicial` is empty, else "Fechada."
    // (one note, NotaFinal 0) or "Fechadas."; both numbers are emptied.
    void fechaNotas(QString& inicial, QString& final_);
    // The same with the record type of its own.
    void fechaNotas(QString& inicial, QString& final_, int tr);
    void confirma();

    Banco& banco() { return m_banco; }

private:
    std::unique_ptr<Transacao> m_transacao;
    Banco& m_banco;
    std::unique_ptr<Instrucao> m_insere;
    QString m_arquivo;
    int m_tr;
    QDate m_hoje;
    QString m_prestador;
    qint64 m_inconsistencias = 0;
};

} // namespace zub
