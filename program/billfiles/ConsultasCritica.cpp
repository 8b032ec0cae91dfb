#include "program/billfiles/ConsultasCritica.h"

#include "plataforma/Texto.h"
#include "program/bills/Conta.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"

namespace zub {

namespace {

QString SemBrancosAoFim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The laboratory part as a number: digits only, blanks around allowed.
std::optional<qint64> Laboratorio(const QString& parte) {
    const QString t = parte.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QString ChaveBrasIndice(qint64 laboratorio, const QString& medicamento, const QString& apresentacao) {
    return QString::number(laboratorio) + QChar(0x1f) + medicamento.toUpper() + QChar(0x1f) +
           apresentacao.toUpper();
}

} // namespace

void TabelasCodigos::carrega() {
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
    codigo = codigo.trimmed();
    const auto partes = DivideBrasindice(codigo);
    if (!partes)
        return false;
    if (existeParte((*partes)[0], (*partes)[1], (*partes)[2]))
        return true;
    if (codigo.size() == 13 && codigo.startsWith(QLatin1String("000"))) {
        const auto dez = DivideBrasindice(codigo.right(10));
        return existeParte((*dez)[0], (*dez)[1], (*dez)[2]);
    }
    return false;
}

bool TabelasCodigos::ExisteUnidade(int codigo) const {
    return m_unidades.contains(QString::number(codigo).rightJustified(3, QLatin1Char('0')));
}

bool ListaCodigosCritica::contem(QByteArrayView codigo) {
    if (codigo.size() <= 8) {
        quint64 chave = 0;
        for (qsizetype i = 0; i < codigo.size(); ++i)
            chave |= quint64(quint8(codigo.at(i))) << (8 * i);
        if (chave == m_ultimaChave && codigo.size() == m_ultimoTamanho)
            return m_ultimaResposta;
        auto& tabela = m_curtos[size_t(codigo.size())];
        auto it = tabela.constFind(chave);
        if (it == tabela.constEnd())
            it = tabela.insert(chave, CodigoNaLista(m_texto, DeCp1252(codigo.toByteArray())));
        m_ultimaChave = chave;
        m_ultimoTamanho = codigo.size();
        m_ultimaResposta = *it;
        return m_ultimaResposta;
    }
    const QByteArray chave = codigo.toByteArray();
    const auto it = m_longos.constFind(chave);
    if (it != m_longos.constEnd())
        return *it;
    const bool r = CodigoNaLista(m_texto, DeCp1252(chave));
    m_longos.insert(chave, r);
    return r;
}

void ListasCritica::carrega(int tr) {
    motivos = ListaCodigosCritica(ListaDado(tr, QStringLiteral("MotCobr"), 0));
    auxiliaresAtivos = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Auxiliar"), 1));
    auxiliares = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Auxiliar"), 0));
    viasAcesso = ListaCodigosCritica(ListaDado(tr, QStringLiteral("ViasAcesso"), 0));
    urgencias = ListaCodigosCritica(ListaDado(tr, QStringLiteral("Urgencia"), 0));
    matMedDespesas = ListaCodigosCritica(ListaDado(tr + 1, QStringLiteral("HonMtMd"), 0));
    matMedServicos = ListaCodigosCritica(ListaDado(tr + 2, QStringLiteral("HonMtMd"), 0));
    sequencia = fValidade(tr, QStringLiteral("Sequencia"));
}

} // namespace zub
