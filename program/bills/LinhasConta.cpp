/*
 * Builds and keeps the text rows of a bill's three line lists. LeLinhas empties a list and queries
 * its table for one bill key, reading only rows with Tmp = 0. It turns each row into the cells the
 * list shows and adds it with its stored key, so stored lines stay distinct from new ones. It then
 * sorts the list by position text. The list methods keep each line's mark and the comma-joined
 * keys of removed stored lines, which the save reads; renumera rewrites column 0 after a removal.
 * CabecalhosLista gives captions in the same order as the cells LeLinhas builds.
 */
#include "program/bills/LinhasConta.h"

#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Centavos.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ErrosBanco.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <algorithm>

namespace zub {

namespace {
// Zero-pads to at least two characters: 5 gives "05", while 123 stays "123".
QString DoisDigitos(qint64 n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

namespace linhasconta {
// The list as its tab names it, without the accelerator.
QString NomeDaLista(const TipoConta& tipo, ListaConta l) {
    // Fees and services have fixed names; only the expense name depends on the bill's kind,
    // through its tab caption.
    QString nome = l == ListaConta::Honorarios ? QStringLiteral("Honorários Profissionais")
                   : l == ListaConta::Despesas ? tipo.abaDespesas
                                               : QStringLiteral("Serviços Complementares");
    // Drops every '&', so "&Despesas Hospitalares" becomes "Despesas Hospitalares".
    return nome.remove(QLatin1Char('&'));
}

// A stored line the list cannot show: the error of the reading, naming the list and the line.
[[noreturn]] void LinhaIlegivel(const TipoConta& tipo, ListaConta l, const QString& posicao, const Erro& e) {
    // Keeps the error number and extends only its text, e.g. adding " (Despesas Hospitalares,
    // linha 01 - 03)", so callers still see the same code; it never returns.
    throw Erro(e.numero(), e.descricao() + QStringLiteral(" (") + NomeDaLista(tipo, l) +
                               QStringLiteral(", linha ") + posicao + QLatin1Char(')'));
}

// The start date of a stored line; a null one is an invalid use of Null, as the list cannot
// show a line without its date.
QString DataDaLinha(const Linha& row, const Regional& r) {
    if (row.nulo("DataInicio"))
        throw Erro(erros::UsoInvalidoNulo, QStringLiteral("Uso inválido de Null: DataInicio"));
    // The form reads this text back with regional().leData, so both sides depend on the same
    // regional date format.
    return r.formataData(row.data("DataInicio"));
}
} // namespace linhasconta

// Function statics built on first call; the returned references stay valid for the program's life.
// Their order matches the cells LeLinhas builds and the colHonorario and colDespesa indices.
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
    // Reached for Servicos and for any value outside the three enumerators.
    return servicos;
}

void ListaLinhasConta::adiciona(const QStringList& celulas) {
    // An empty mark makes nova() true; such a line has no stored key, so removing it records
    // nothing.
    m_linhas.append({celulas, QString()});
}

void ListaLinhasConta::adicionaGuardada(const QStringList& celulas, const QString& chave) {
    // A blank before the key, so chave() (mid(1)) gives the key back: key "0105" becomes mark "
    // 0105".
    m_linhas.append({celulas, QLatin1Char(' ') + chave});
}

// i must index an existing line; there is no range check here.
void ListaLinhasConta::altera(int i, const QStringList& celulas) {
    LinhaConta& l = m_linhas[i];
    l.celulas = celulas;
    // Only the first character changes, from ' ' to 'X', so the key after it survives; a new line
    // keeps its empty mark.
    if (!l.nova())
        l.marca[0] = QLatin1Char('X');
}

int ListaLinhasConta::remove(int i) {
    // An out-of-range index changes nothing and answers -1.
    if (i < 0 || i >= tamanho())
        return -1;
    const LinhaConta& l = m_linhas.at(i);
    // Only stored lines need deleting at save time; a new line is simply dropped. Keys accumulate
    // as "0105,0203".
    if (!l.nova()) {
        if (!m_removidas.isEmpty())
            m_removidas += QLatin1Char(',');
        m_removidas += l.chave();
    }
    m_linhas.removeAt(i);
    // Lines after the removed one move up a position, so their column 0 changes and stored ones
    // get the changed mark.
    renumera();
    if (m_linhas.isEmpty())
        return -1;
    // Selects the line that moved into i, or the new last one: removing index 4 of 5 lines leaves
    // 4 and answers 3.
    return std::min(i, tamanho() - 1);
}

QString ListaLinhasConta::Posicao(ListaConta l, int n) {
    // Fees have 0 lines per sheet, so n is a plain sequence: n = 0 gives "01".
    const int porFolha = LinhasPorFolha(l);
    if (porFolha == 0)
        return DoisDigitos(n + 1);
    // Sheet and sequence within it, both from 1: expenses hold 25 per sheet, so n = 26 gives "02 -
    // 02".
    return DoisDigitos(n / porFolha + 1) + QStringLiteral(" - ") + DoisDigitos(n % porFolha + 1);
}

QString ListaLinhasConta::ChaveGuardada(ListaConta l, int folha, int sequencia) {
    // Fee keys are the sequence right-justified with blanks (sequence 5 gives " 5"); folha is not
    // used.
    if (l == ListaConta::Honorarios)
        return QString::number(sequencia).rightJustified(2, QLatin1Char(' '));
    // Sheet and sequence in two digits each: sheet 1, sequence 5 gives "0105".
    return DoisDigitos(folha) + DoisDigitos(sequencia);
}

void ListaLinhasConta::renumera() {
    // Compares each line's column 0 with the position its index implies; only lines whose text
    // differs are touched.
    for (int i = 0; i < tamanho(); ++i) {
        LinhaConta& l = m_linhas[i];
        const QString p = Posicao(m_tipo, i);
        if (l.celulas.value(0) == p)
            continue;
        // A stored line that moved gets the changed mark, with its key kept, so its new position
        // is written; new lines stay unmarked.
        if (!l.nova())
            l.marca[0] = QLatin1Char('X');
        // A line without cells gets the position as its only cell instead of an out-of-range
        // write.
        if (l.celulas.isEmpty())
            l.celulas << p;
        else
            l.celulas[0] = p;
    }
}

void ListaLinhasConta::ordena() {
    // Compares position texts as strings; zero-padding makes "01 - 02" sort before "01 - 10".
    // stable_sort keeps equal positions in reading order.
    std::stable_sort(m_linhas.begin(), m_linhas.end(),
                     [](const LinhaConta& a, const LinhaConta& b) { return a.celula(0) < b.celula(0); });
}

void ListaLinhasConta::limpa() {
    // Removed keys are cleared too, so a reread list starts with nothing to delete; the loaded
    // flag is left as it was.
    m_linhas.clear();
    m_removidas.clear();
}

void LeLinhas(const TipoConta& tipo, const ChaveConta& chave, ListaLinhasConta& lista) {
    using namespace linhasconta;
    // Emptied first, so reading again never duplicates lines or keeps earlier removed keys.
    lista.limpa();
    const ListaConta l = lista.tipo();
    const QString& tabela = TabelaDaLista(tipo, l);
    // Bound to the three ? placeholders in the order Numero, Ano, Mes.
    const Parametros p{chave.numero, chave.ano, chave.mes};
    const Regional& r = regional();
    // Every list formats money the same way: the Valor column through Centavos, written with the
    // regional settings.
    const auto dinheiro = [&](const Linha& row) { return Centavos::DeValor(row.valor("Valor")).texto(r); };
    if (l == ListaConta::Honorarios) {
        // The table name comes from TabelaDaLista and the bill key is bound as parameters; fee
        // rows arrive ordered by sequence.
        auto c = bdPrestador.instantaneo(
            QStringLiteral("SELECT * FROM ") + tabela +
                QStringLiteral(" WHERE Numero = ? AND Ano = ? AND Mes = ? AND Tmp = 0 "
                               "ORDER BY Sequencia"),
            p);
        for (const Linha& row : c) {
            // Read before the try, so the error can name this line even when a later column fails.
            const qint64 seq = row.inteiro("Sequencia");
            QStringList celulas;
            try {
                // Codes go through Val and are zero-padded to eight digits (1234 gives
                // "00001234"). Auxiliary, access-route and urgency default to 0, while days,
                // occurrences and code are read without defaults. A null CNPJ/CPF formats an empty
                // text; otherwise the real is printed with no decimals.
                celulas = {DoisDigitos(seq),
                           DataDaLinha(row, r),
                           QString::number(row.inteiro("Dias")),
                           QString::number(row.inteiro("OcorrDia")),
                           QString::number(qint64(Val(row.texto("CodigoHonorario"))))
                               .rightJustified(8, QLatin1Char('0')),
                           FormataCPFCGC(row.nulo("CGCCPF") ? QString()
                                                            : QString::number(row.real("CGCCPF"), 'f', 0)),
                           DoisDigitos(row.inteiro("Auxiliar", 0)),
                           DoisDigitos(row.inteiro("ViasAcesso", 0)),
                           DoisDigitos(row.inteiro("Urgencia", 0)),
                           dinheiro(row)};
            } catch (const Erro& e) {
                // Any Erro while building the cells is rethrown with the list name and this line's
                // sequence, so reading stops at the first bad line.
                LinhaIlegivel(tipo, l, DoisDigitos(seq), e);
            }
            // Fee keys ignore the sheet, so 0 is passed.
            lista.adicionaGuardada(celulas, ListaLinhasConta::ChaveGuardada(l, 0, int(seq)));
        }
    } else {
        const bool despesa = l == ListaConta::Despesas;
        // Both column lists alias the code column to Codigo so the cells below read one name; only
        // expenses fetch the BRASINDICE parts and the unit.
        const QString colunas =
            despesa
                ? QStringLiteral("Folha, Sequencia, DataInicio, Dias, OcorrDia, unidadeMedida, CodigoDespesa "
                                 "AS Codigo, Valor, BI_Labo, BI_Medi, BI_Apre, CGCCPF, Urgencia")
                : QStringLiteral(
                      "Folha, Sequencia, DataInicio, Dias, OcorrDia, CodigoServico AS Codigo, Valor, "
                      "CGCCPF, Urgencia");
        // There is no ORDER BY here; the final ordena() puts these lines in position order.
        auto c = bdPrestador.instantaneo(
            QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela +
                QStringLiteral(" WHERE Numero = ? AND Ano = ? AND Mes = ? AND Tmp = 0"),
            p);
        for (const Linha& row : c) {
            // A null sheet or sequence defaults to 0, giving position "00 - 00".
            const qint64 folha = row.inteiro("Folha", 0);
            const qint64 seq = row.inteiro("Sequencia", 0);
            QString cgc;
            if (!row.nulo("CGCCPF")) {
                const QVariant v = row.valor("CGCCPF");
                // A CNPJ/CPF stored as a double is printed without decimals or exponent; any other
                // type is taken as its text.
                cgc = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 0) : v.toString();
            }
            // Built from the stored sheet and sequence rather than the row's index, so the list
            // first shows the stored numbering.
            const QString posicao = DoisDigitos(folha) + QStringLiteral(" - ") + DoisDigitos(seq);
            QString data;
            // Only the date is read inside the try; the other columns are read with defaults.
            try {
                data = DataDaLinha(row, r);
            } catch (const Erro& e) {
                LinhaIlegivel(tipo, l, posicao, e);
            }
            QStringList celulas = {posicao,
                                   data,
                                   QString::number(qint64(Val(row.texto("Codigo", QString()))))
                                       .rightJustified(8, QLatin1Char('0')),
                                   FormataCPFCGC(cgc),
                                   QString::number(row.inteiro("Dias", 0)),
                                   QString::number(row.inteiro("OcorrDia", 0)),
                                   dinheiro(row),
                                   DoisDigitos(row.inteiro("Urgencia", 0))};
            // Expenses add the three BRASINDICE parts joined and upper-cased, then the unit as a
            // number, making ten cells to match the expense captions.
            if (despesa) {
                celulas << (row.texto("BI_Labo", QString()) + row.texto("BI_Medi", QString()) +
                            row.texto("BI_Apre", QString()))
                               .toUpper()
                        << QString::number(qint64(Val(row.texto("unidadeMedida", QString()))));
            }
            lista.adicionaGuardada(celulas, ListaLinhasConta::ChaveGuardada(l, int(folha), int(seq)));
        }
    }
    // Sorting here puts both kinds of list in position order, whatever order the query returned.
    lista.ordena();
}

} // namespace zub
