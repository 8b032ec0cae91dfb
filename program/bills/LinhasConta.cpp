#include "program/bills/LinhasConta.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Centavos.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <algorithm>

namespace zub {

namespace {
QString DoisDigitos(qint64 n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

const QStringList& CabecalhosLista(ListaConta l) {
    static const QStringList honorarios = {QStringLiteral("Sequência"),
                                           QStringLiteral("Data de Início"),
                                           QStringLiteral("Nº Dias"),
                                           QStringLiteral("Ocorrências"),
                                           QStringLiteral("Honorário Profissional"),
                                           QStringLiteral("CNPJ/CPF Profissional"),
                                           QStringLiteral("Médicos Auxiliares"),
                                           QStringLiteral("Vias Acesso"),
                                           QStringLiteral("Urgência"),
                                           QStringLiteral("Valor")};
    static const QStringList despesas = {QStringLiteral("Folha - Sequência"),
                                         QStringLiteral("Data de Início"),
                                         QStringLiteral("Código de Despesa"),
                                         QStringLiteral("CNPJ/CPF"),
                                         QStringLiteral("Nº Dias"),
                                         QStringLiteral("Ocorrências"),
                                         QStringLiteral("Valor "),
                                         QStringLiteral("Urgência"),
                                         QStringLiteral("Código BRASINDICE"),
                                         QStringLiteral("Unidade medida")};
    static const QStringList servicos = {QStringLiteral("Folha - Sequência"),
                                         QStringLiteral("Data de Início"),
                                         QStringLiteral("Código de Serviço"),
                                         QStringLiteral("CNPJ/CPF"),
                                         QStringLiteral("Nº Dias"),
                                         QStringLiteral("Ocorrências"),
                                         QStringLiteral("Valor "),
                                         QStringLiteral("Urgência")};
    switch (l) {
    case ListaConta::Honorarios:
        return honorarios;
    case ListaConta::Despesas:
        return despesas;
    case ListaConta::Servicos:
        break;
    }
    return servicos;
}

void ListaLinhas::adiciona(const QStringList& celulas) {
    m_linhas.append({celulas, QString()});
}

void ListaLinhas::adicionaGuardada(const QStringList& celulas, const QString& chave) {
    m_linhas.append({celulas, QLatin1Char(' ') + chave});
}

void ListaLinhas::altera(int i, const QStringList& celulas) {
    LinhaConta& l = m_linhas[i];
    l.celulas = celulas;
    if (!l.nova())
        l.marca[0] = QLatin1Char('X');
}

int ListaLinhas::remove(int i) {
    if (i < 0 || i >= tamanho())
        return -1;
    const LinhaConta& l = m_linhas.at(i);
    if (!l.nova()) {
        if (!m_removidas.isEmpty())
            m_removidas += QLatin1Char(',');
        m_removidas += l.chave();
    }
    m_linhas.removeAt(i);
    renumera();
    if (m_linhas.isEmpty())
        return -1;
    return std::min(i, tamanho() - 1);
}

QString ListaLinhas::Posicao(ListaConta l, int n) {
    const int porFolha = LinhasPorFolha(l);
    if (porFolha == 0)
        return DoisDigitos(n + 1);
    return DoisDigitos(n / porFolha + 1) + QStringLiteral(" - ") + DoisDigitos(n % porFolha + 1);
}

QString ListaLinhas::ChaveGuardada(ListaConta l, int folha, int sequencia) {
    if (l == ListaConta::Honorarios)
        return QString::number(sequencia).rightJustified(2, QLatin1Char(' '));
    return DoisDigitos(folha) + DoisDigitos(sequencia);
}

void ListaLinhas::renumera() {
    for (int i = 0; i < tamanho(); ++i) {
        LinhaConta& l = m_linhas[i];
        const QString p = Posicao(m_tipo, i);
        if (l.celulas.value(0) == p)
            continue;
        if (!l.nova())
            l.marca[0] = QLatin1Char('X');
        if (l.celulas.isEmpty())
            l.celulas << p;
        else
            l.celulas[0] = p;
    }
}

void ListaLinhas::ordena() {
    std::stable_sort(m_linhas.begin(), m_linhas.end(),
                     [](const LinhaConta& a, const LinhaConta& b) { return a.celula(0) < b.celula(0); });
}

void ListaLinhas::limpa() {
    m_linhas.clear();
    m_removidas.clear();
}

void LeLinhas(const TipoConta& tipo, const ChaveConta& chave, ListaLinhas& lista) {
    lista.limpa();
    const ListaConta l = lista.tipo();
    const QString& tabela = TabelaDaLista(tipo, l);
    const Parametros p{chave.numero, chave.ano, chave.mes};
    const Regional& r = regional();
    const auto dinheiro = [&](const Linha& row) { return Centavos::DeValor(row.valor("Valor")).texto(r); };
    if (l == ListaConta::Honorarios) {
        auto c = bdPrestador.instantaneo(
            QStringLiteral("SELECT * FROM ") + tabela +
                QStringLiteral(" WHERE Numero = ? AND Ano = ? AND Mes = ? AND Tmp = 0 "
                               "ORDER BY Sequencia"),
            p);
        for (const Linha& row : c) {
            const qint64 seq = row.inteiro("Sequencia");
            lista.adicionaGuardada(
                {DoisDigitos(seq), r.formataData(row.data("DataInicio")),
                 QString::number(row.inteiro("Dias")), QString::number(row.inteiro("OcorrDia")),
                 QString::number(qint64(Val(row.texto("CodigoHonorario"))))
                     .rightJustified(8, QLatin1Char('0')),
                 FormataCPFCGC(row.nulo("CGCCPF") ? QString() : QString::number(row.real("CGCCPF"), 'f', 0)),
                 DoisDigitos(row.inteiro("Auxiliar", 0)), DoisDigitos(row.inteiro("ViasAcesso", 0)),
                 DoisDigitos(row.inteiro("Urgencia", 0)), dinheiro(row)},
                ListaLinhas::ChaveGuardada(l, 0, int(seq)));
        }
    } else {
        const bool despesa = l == ListaConta::Despesas;
        const QString colunas =
            despesa
                ? QStringLiteral("Folha, Sequencia, DataInicio, Dias, OcorrDia, unidadeMedida, CodigoDespesa "
                                 "AS Codigo, Valor, BI_Labo, BI_Medi, BI_Apre, CGCCPF, Urgencia")
                : QStringLiteral(
                      "Folha, Sequencia, DataInicio, Dias, OcorrDia, CodigoServico AS Codigo, Valor, "
                      "CGCCPF, Urgencia");
        auto c = bdPrestador.instantaneo(
            QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela +
                QStringLiteral(" WHERE Numero = ? AND Ano = ? AND Mes = ? AND Tmp = 0"),
            p);
        for (const Linha& row : c) {
            const qint64 folha = row.inteiro("Folha", 0);
            const qint64 seq = row.inteiro("Sequencia", 0);
            QString cgc;
            if (!row.nulo("CGCCPF")) {
                const QVariant v = row.valor("CGCCPF");
                cgc = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 0) : v.toString();
            }
            QStringList celulas = {DoisDigitos(folha) + QStringLiteral(" - ") + DoisDigitos(seq),
                                   r.formataData(row.data("DataInicio")),
                                   QString::number(qint64(Val(row.texto("Codigo", QString()))))
                                       .rightJustified(8, QLatin1Char('0')),
                                   FormataCPFCGC(cgc),
                                   QString::number(row.inteiro("Dias", 0)),
                                   QString::number(row.inteiro("OcorrDia", 0)),
                                   dinheiro(row),
                                   DoisDigitos(row.inteiro("Urgencia", 0))};
            if (despesa) {
                celulas << (row.texto("BI_Labo", QString()) + row.texto("BI_Medi", QString()) +
                            row.texto("BI_Apre", QString()))
                               .toUpper()
                        << QString::number(qint64(Val(row.texto("unidadeMedida", QString()))));
            }
            lista.adicionaGuardada(celulas, ListaLinhas::ChaveGuardada(l, int(folha), int(seq)));
        }
    }
    lista.ordena();
}

} // namespace zub
