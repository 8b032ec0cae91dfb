// The lookups of the bill critique, loaded once per run so that no line of a file costs a
// query: the disease codes (CodCID), the Brasíndice codes (AbaPrecSol) and the units of
// measure (UnidadeMedida) of the provider database, and the code lists and the fee-line
// maximum of the parametrisation.
//
// Error style: carrega() raises the database's errors; the list reads go through ListaDado
// and fValidade, which answer empty (0) after an error the user gave up on.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace zub {

namespace consultas_critica {
// The first eight bytes of a code packed in one number (zeros past its end).
inline quint64 Inicio(QByteArrayView codigo) {
    quint64 w = 0;
    const qsizetype n = std::min<qsizetype>(codigo.size(), 8);
    // An empty code (a field past the end of a short line) may have no storage to copy from.
    if (n <= 0)
        return w;
    if constexpr (std::endian::native == std::endian::little) {
        // The bytes in place: the first one lowest, as the loop below packs them.
        std::memcpy(&w, codigo.data(), size_t(n));
        return w;
    }
    for (qsizetype i = 0; i < n; ++i)
        w |= quint64(quint8(codigo.at(i))) << (8 * i);
    return w;
}
} // namespace consultas_critica

class TabelasCodigos {
public:
    // Reads the three reference tables of the provider database.
    void carrega();

    // A disease code: compared without regard to case and to trailing blanks.
    bool ExisteCID(const QString& codigo) const;
    // No disease code loaded: the list was never imported.
    bool SemCID() const { return m_cid.isEmpty(); }
    // A Brasíndice code: `codigo` becomes its trimmed text. The laboratory compares by its
    // numeric value (012, 12 and 0012 are one laboratory; a laboratory that is not a number
    // is never found), medicine and presentation as texts, without regard to case, against
    // the stored values trimmed. A 13-character code that begins with "000" is also tried as
    // the 10-character code of its last ten characters (3+4+3): that is how a 10-character
    // code typed at bill entry reaches the file, zero-filled to the field.
    bool ExisteBrasIndice(QString& codigo) const;
    // A unit of measure by its code written with at least three digits ("007", "1000").
    bool ExisteUnidade(int codigo) const;

    // Rows to look in, for tests of the lookups without a database.
    void adicionaCID(const QString& codigo);
    void adicionaBrasIndice(const QString& laboratorio, const QString& medicamento,
                            const QString& apresentacao);
    void adicionaUnidade(const QString& codigo);

private:
    bool existeParte(const QString& laboratorio, const QString& medicamento,
                     const QString& apresentacao) const;
    QSet<QString> m_cid;
    QSet<QString> m_brasindice;
    QSet<QString> m_unidades;
};

// A code list of the parametrisation (the text ListaDado returns) with its answers kept: the
// test CodigoNaLista runs once per distinct code of a run.
class ListaCodigosCritica {
public:
    ListaCodigosCritica() = default;
    explicit ListaCodigosCritica(QString texto) : m_texto(std::move(texto)) {}
    const QString& texto() const { return m_texto; }
    // Whether the code (Windows-1252 bytes of the file) occurs in the list.
    bool contem(QByteArrayView codigo) {
        // The widths of the files' codes packed at once.
        if (codigo.size() == 2)
            return contem<2>(codigo.data());
        if (codigo.size() == 8)
            return contem<8>(codigo.data());
        // A short code asked again, as the lines of a file mostly do, answered in place.
        if (codigo.size() <= 8) {
            const quint64 inicio = consultas_critica::Inicio(codigo);
            if (const int k = guardada(inicio, codigo.size()); k >= 0)
                return m_guardadas[k].contem;
        }
        return procura(codigo);
    }
    // The same for a code of N bytes (at most eight) from `codigo`, packed at once.
    template <qsizetype N> bool contem(const char* codigo) {
        static_assert(N > 0 && N <= 8);
        const QByteArrayView v(codigo, N);
        if (const int k = guardada(consultas_critica::Inicio(v), N); k >= 0)
            return m_guardadas[k].contem;
        return procura(v);
    }

private:
    struct Resposta {
        QByteArray codigo;
        // The code's first eight bytes packed in one number, and its length: for a short code,
        // the code itself.
        quint64 inicio;
        qsizetype tamanho;
        size_t espalhado;
        bool contem;
    };
    bool procura(QByteArrayView codigo);
    bool igual(const Resposta& r, quint64 inicio, QByteArrayView codigo) const;
    QString m_texto;
    // The answers given, each code once.
    std::vector<Resposta> m_respostas;
    // The answers by their code's hash: open addressing over a power of two of places, at most
    // half of them used; 0 is a free place, else the answer's index + 1.
    std::vector<quint32> m_lugares;
    // The last answer given, which the lines of a file mostly ask again.
    qsizetype m_ultima = -1;
    // The answer given before the last one.
    qsizetype m_anterior = -1;
    // The last two answers' codes (their first eight bytes and length, -1 for none) and
    // answers, the last first, kept beside them for the codes asked again.
    struct Guardada {
        quint64 inicio = 0;
        qsizetype tamanho = -1;
        bool contem = false;
    };
    Guardada m_guardadas[2];
    // The place of the kept answer of that code, or -1. Two codes taking turns stay where they
    // are (m_guardadas[k] and its answer's index keep their pairing).
    int guardada(quint64 inicio, qsizetype tamanho) const {
        if (m_guardadas[0].tamanho == tamanho && m_guardadas[0].inicio == inicio)
            return 0;
        if (m_guardadas[1].tamanho == tamanho && m_guardadas[1].inicio == inicio)
            return 1;
        return -1;
    }
    // The answer `i` becomes the last, the last the one before.
    void lembra(qsizetype i) {
        m_anterior = m_ultima;
        m_guardadas[1] = m_guardadas[0];
        m_ultima = i;
        const Resposta& r = m_respostas[size_t(i)];
        m_guardadas[0] = Guardada{r.inicio, r.tamanho, r.contem};
    }
};

// Everything of the parametrisation a bill critique reads, read once at its start.
struct ListasCritica {
    ListaCodigosCritica motivos;          // "MotCobr" of the bills' record type, all entries
    ListaCodigosCritica auxiliaresAtivos; // "Auxiliar", active entries (the fee line of sequence 1)
    ListaCodigosCritica auxiliares;       // "Auxiliar", all entries
    ListaCodigosCritica viasAcesso;       // "ViasAcesso", all entries
    ListaCodigosCritica urgencias;        // "Urgencia", all entries
    ListaCodigosCritica matMedDespesas;   // "HonMtMd" of the expense sheets' record type
    ListaCodigosCritica matMedServicos;   // "HonMtMd" of the service sheets' record type
    int sequencia = 0;                    // "Sequencia" of Geral: the most fee lines of a bill

    // Reads the lists of the kind whose bills have record type `tr` (75 or 85).
    void carrega(int tr);
};

} // namespace zub
