/*
 * Keeps the code tables and code lists that the bill critique checks lines against, so that no
 * line costs a query. TabelasCodigos::carrega fills three sets from the provider database, and the
 * Exists methods then normalise a code the same way the stored rows were normalised before looking
 * it up. ListaCodigosCritica::procura answers a list question once per distinct code, keeps the
 * answer in an open-addressed table, and puts the last two answers in front of it.
 */
#include "program/billfiles/ConsultasCritica.h"

#include "plataforma/Texto.h"
#include "program/bills/Conta.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"

#include <cstring>
#include <utility>

namespace zub {

namespace {

// Only trailing whitespace goes: " A01 " becomes " A01", so a leading blank still makes a
// different disease code.
QString SemBrancosAoFim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The laboratory part as a number: digits only, blanks around allowed.
std::optional<qint64> Laboratorio(const QString& parte) {
    const QString t = parte.trimmed();
    // More than 18 digits is refused, so the value stays below 10^18 and cannot overflow a qint64.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Digits accumulate left to right: "0012" gives 0, 0, 1, 12.
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// The 0x1f separator keeps the parts apart: laboratory 1 with "23" and laboratory 12 with "3" give
// different keys.
QString ChaveBrasIndice(qint64 laboratorio, const QString& medicamento, const QString& apresentacao) {
    return QString::number(laboratorio) + QChar(0x1f) + medicamento.toUpper() + QChar(0x1f) +
           apresentacao.toUpper();
}

} // namespace

void TabelasCodigos::carrega() {
    // Clearing first keeps a second load from mixing with rows read before.
    m_cid.clear();
    m_brasindice.clear();
    m_unidades.clear();
    QString sql = QStringLiteral("SELECT CodCID FROM CodCID");
    for (const Linha& l : bdPrestador.consulta(sql))
        adicionaCID(l.texto(0, QString()));
    sql = QStringLiteral("SELECT CodLabo, CodMedi, CodApre FROM AbaPrecSol");
    for (const Linha& l : bdPrestador.consulta(sql))
        adicionaBrasIndice(l.texto(0, QString()), l.texto(1, QString()), l.texto(2, QString()));
    sql = QStringLiteral("SELECT codigoUnidade FROM UnidadeMedida");
    for (const Linha& l : bdPrestador.consulta(sql))
        adicionaUnidade(l.texto(0, QString()));
}

void TabelasCodigos::adicionaCID(const QString& codigo) {
    m_cid.insert(SemBrancosAoFim(codigo).toUpper());
}

void TabelasCodigos::adicionaBrasIndice(const QString& laboratorio, const QString& medicamento,
                                        const QString& apresentacao) {
    // A stored laboratory compares by its numeric value, as the leading digits read.
    const qint64 lab = qint64(Val(laboratorio.trimmed()));
    // Stored parts are trimmed here, but existeParte passes the asked medicine and presentation
    // untrimmed, so they match only as given.
    m_brasindice.insert(ChaveBrasIndice(lab, medicamento.trimmed(), apresentacao.trimmed()));
}

void TabelasCodigos::adicionaUnidade(const QString& codigo) {
    m_unidades.insert(codigo.trimmed());
}

bool TabelasCodigos::ExisteCID(const QString& codigo) const {
    return m_cid.contains(SemBrancosAoFim(codigo).toUpper());
}

bool TabelasCodigos::existeParte(const QString& laboratorio, const QString& medicamento,
                                 const QString& apresentacao) const {
    const auto lab = Laboratorio(laboratorio);
    return lab && m_brasindice.contains(ChaveBrasIndice(*lab, medicamento, apresentacao));
}

bool TabelasCodigos::ExisteBrasIndice(QString& codigo) const {
    // The trimmed text is written back to the caller's string.
    codigo = codigo.trimmed();
    const auto partes = DivideBrasindice(codigo);
    if (!partes)
        return false;
    if (existeParte((*partes)[0], (*partes)[1], (*partes)[2]))
        return true;
    // "0001234567890" is also tried as "1234567890".
    if (codigo.size() == 13 && codigo.startsWith(QLatin1String("000"))) {
        const auto dez = DivideBrasindice(codigo.right(10));
        return existeParte((*dez)[0], (*dez)[1], (*dez)[2]);
    }
    return false;
}

bool TabelasCodigos::ExisteUnidade(int codigo) const {
    // rightJustified only pads and never cuts: 7 becomes "007", while 1000 stays "1000".
    return m_unidades.contains(QString::number(codigo).rightJustified(3, QLatin1Char('0')));
}

namespace consultas_critica {
// A hash of a code's bytes, eight at a time.
size_t Espalha(quint64 inicio, QByteArrayView codigo) {
    // The first eight bytes come in through inicio, so the loop starts at byte 8 and mixes each
    // further eight-byte block.
    quint64 h = (quint64(codigo.size()) ^ inicio) * 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 8; i < codigo.size(); i += 8)
        h = (h ^ Inicio(codigo.sliced(i))) * 0x9E3779B97F4A7C15ull;
    return size_t(h ^ (h >> 29));
}
} // namespace consultas_critica

bool ListaCodigosCritica::igual(const Resposta& r, quint64 inicio, QByteArrayView codigo) const {
    if (r.inicio != inicio || r.tamanho != codigo.size())
        return false;
    // inicio already holds bytes 0 to 7, and the lengths are equal, so only the bytes past the
    // eighth need comparing.
    return codigo.size() <= 8 ||
           std::memcmp(r.codigo.constData() + 8, codigo.data() + 8, size_t(codigo.size() - 8)) == 0;
}

bool ListaCodigosCritica::procura(QByteArrayView codigo) {
    const quint64 inicio = consultas_critica::Inicio(codigo);
    if (m_ultima >= 0 && igual(m_respostas[size_t(m_ultima)], inicio, codigo))
        return m_respostas[size_t(m_ultima)].contem;
    // Lines often alternate between two codes: the one before the last answered again.
    if (m_anterior >= 0 && igual(m_respostas[size_t(m_anterior)], inicio, codigo)) {
        std::swap(m_ultima, m_anterior);
        // The kept pair is swapped together with the indexes, so m_guardadas[0] stays the record
        // of m_ultima.
        std::swap(m_guardadas[0], m_guardadas[1]);
        return m_guardadas[0].contem;
    }
    const size_t h = consultas_critica::Espalha(inicio, codigo);
    if (m_lugares.empty())
        m_lugares.assign(64, 0);
    size_t mascara = m_lugares.size() - 1;
    size_t i = h & mascara;
    // Linear probing: the scan ends at the first free place, and i is then the place where a new
    // answer goes.
    for (; m_lugares[i]; i = (i + 1) & mascara) {
        const Resposta& r = m_respostas[m_lugares[i] - 1];
        if (r.espalhado == h && igual(r, inicio, codigo)) {
            lembra(qsizetype(m_lugares[i] - 1));
            return m_guardadas[0].contem;
        }
    }
    const QByteArray bytes = codigo.toByteArray();
    // CodigoNaLista runs only here, once per distinct code, on the bytes read as Windows-1252.
    m_respostas.push_back({bytes, inicio, codigo.size(), h, CodigoNaLista(m_texto, DeCp1252(bytes))});
    lembra(qsizetype(m_respostas.size() - 1));
    // At most half the places are in use. With 64 places the 33rd answer gives 66 > 64, so the
    // table grows to 128 places.
    if (2 * m_respostas.size() <= m_lugares.size()) {
        m_lugares[i] = quint32(m_respostas.size());
    } else {
        // Twice the places, every answer placed again.
        m_lugares.assign(m_lugares.size() * 2, 0);
        mascara = m_lugares.size() - 1;
        // Each answer is placed again by its stored hash under the new mask, because the old
        // places no longer match that mask.
        for (size_t k = 0; k < m_respostas.size(); ++k) {
            size_t j = m_respostas[k].espalhado & mascara;
            while (m_lugares[j])
                j = (j + 1) & mascara;
            m_lugares[j] = quint32(k + 1);
        }
    }
    return m_respostas.back().contem;
}

void ListasCritica::carrega(int tr) {
    motivos = ListaCodigosCritica(ListaDado(tr, QStringLiteral("MotCobr"), 0));
    auxiliaresAtivos = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Auxiliar"), 1));
    auxiliares = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Auxiliar"), 0));
    viasAcesso = ListaCodigosCritica(ListaDado(tr, QStringLiteral("ViasAcesso"), 0));
    urgencias = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Urgencia"), 0));
    // tr + 1 and tr + 2 are the sheets' record types: for bills of type 75 these are 76 (expenses)
    // and 77 (services).
    matMedDespesas = ListaCodigosCritica(ListaDado(tr + 1, QStringLiteral("HonMtMd"), 0));
    matMedServicos = ListaCodigosCritica(ListaDado(tr + 2, QStringLiteral("HonMtMd"), 0));
    // sequencia is the most fee lines a bill may declare, and the rules compare quantLanc against
    // it.
    sequencia = fValidade(tr, QStringLiteral("Sequencia"));
}

} // namespace zub
