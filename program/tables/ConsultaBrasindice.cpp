/*
 * Runs the Brasíndice browser against the provider database. One helper fills each list, reading
 * every row as text cells, reporting a failed query in a message and selecting the first row when
 * any rows came back. The code list depends on the other two, because carregaCodigos filters by
 * their selected codes, so those two lists are loaded first in atualizaJanela and abre. abre then
 * selects a given expense-line code exactly, falling back to a search. pegaCodigo returns the
 * selected triple only when splitting it again gives the same three parts.
 */
#include "program/tables/ConsultaBrasindice.h"

#include "plataforma/Dialogos.h"
#include "program/bills/Conta.h"
#include "program/core/bd/Bancos.h"

namespace zub {

namespace {

// The message shows the error number, the standard text for that number and where it happened.
void Falha(const Erro& e, const QString& onde) {
    MsgBox(
        QStringLiteral("Ocorreu o erro:  %1-%2 %3").arg(e.numero()).arg(TextoErroPadrao(e.numero()), onde));
}

// Clearing the list first means a failed query never leaves the previous rows behind. Rows read
// before an error are kept, and the first of them is still selected.
void Carrega(ListaBrasindice& lista, const QString& sql, const Parametros& p, const QString& rotina) {
    lista.linhas.clear();
    lista.selecionada = -1;
    try {
        auto c = bdPrestador.consulta(sql, p);
        const int n = c.colunas();
        while (!c.fim()) {
            QStringList linha;
            for (int i = 0; i < n; ++i)
                linha << c.texto(i, QString());
            lista.linhas << linha;
            c.proxima();
        }
    } catch (const Erro& e) {
        Falha(e, QStringLiteral("em %1.").arg(rotina));
    }
    // This keeps the rule that the selection is -1 only while the list is empty.
    if (!lista.linhas.isEmpty())
        lista.selecionada = 0;
}

// The first row of the list with the argument in one of its cells, -1 when none.
int Procura(const ListaBrasindice& lista, const QString& argumento) {
    for (int i = 0; i < lista.linhas.size(); ++i)
        for (const QString& celula : lista.linhas[i])
            if (celula.toUpper().contains(argumento))
                return i;
    return -1;
}

} // namespace

// The sort column depends on the flag: ORDER BY Med_Desc when true, Med_Codi otherwise.
void ConsultaBrasindice::carregaMedicamentos() {
    Carrega(medicamentos,
            medicamentosPorDescricao
                ? QStringLiteral("SELECT Med_Codi, Med_Desc FROM AbaMedi ORDER BY Med_Desc")
                : QStringLiteral("SELECT Med_Codi, Med_Desc FROM AbaMedi ORDER BY Med_Codi"),
            {}, QStringLiteral("carregaListaMedicamentos"));
}

void ConsultaBrasindice::carregaApresentacoes() {
    Carrega(apresentacoes,
            apresentacoesPorDescricao
                ? QStringLiteral("SELECT Apr_Codi, Apr_Desc FROM AbaApre ORDER BY Apr_Desc")
                : QStringLiteral("SELECT Apr_Codi, Apr_Desc FROM AbaApre ORDER BY Apr_Codi"),
            {}, QStringLiteral("carregaListaApresentacoes"));
}

void ConsultaBrasindice::carregaCodigos() {
    QString sql = QStringLiteral(
        "SELECT AbaPrecSol.CodLabo, AbaPrecSol.CodMedi, AbaMedi.Med_Desc, AbaPrecSol.CodApre, "
        "AbaApre.Apr_Desc "
        "FROM AbaPrecSol, AbaMedi, AbaApre "
        "WHERE AbaPrecSol.CodMedi = AbaMedi.Med_Codi AND AbaPrecSol.CodApre = AbaApre.Apr_Codi");
    Parametros p;
    const bool porMedicamento = filtro == MedicamentoEApresentacao || filtro == DoMedicamento;
    const bool porApresentacao = filtro == MedicamentoEApresentacao || filtro == DaApresentacao;
    // A filter that needs a selection the empty upper list cannot give lists nothing.
    if ((porMedicamento && medicamentos.selecionada < 0) ||
        (porApresentacao && apresentacoes.selecionada < 0)) {
        // Assigning an empty list also resets the selection to -1, so pegaCodigo will warn.
        codigos = {};
        return;
    }
    if (porMedicamento) {
        sql += QStringLiteral(" AND AbaPrecSol.CodMedi = ?");
        // Column 0 of each upper list holds the code that the parameter is compared with.
        p << medicamentos.celula(0);
    }
    if (porApresentacao) {
        sql += QStringLiteral(" AND AbaPrecSol.CodApre = ?");
        p << apresentacoes.celula(0);
    }
    sql += QStringLiteral(" ORDER BY AbaPrecSol.CodLabo");
    Carrega(codigos, sql, p, QStringLiteral("carregaListaBrasIndice"));
}

// The upper lists are loaded before the codes, because the code filter reads their selections.
void ConsultaBrasindice::atualizaJanela() {
    carregaMedicamentos();
    carregaApresentacoes();
    carregaCodigos();
}

// The argument is upper-cased once here. The selection moves only in the lists that have a match,
// and a single message is shown if no chosen list matched.
bool ConsultaBrasindice::pesquisar(const QString& argumento, int tipo) {
    const QString arg = argumento.toUpper();
    bool achou = false;
    const auto tenta = [&](ListaBrasindice& lista) {
        const int i = Procura(lista, arg);
        if (i >= 0) {
            lista.selecionada = i;
            achou = true;
        }
    };
    if (tipo == TodasListas || tipo == Medicamentos)
        tenta(medicamentos);
    if (tipo == TodasListas || tipo == Apresentacoes)
        tenta(apresentacoes);
    if (tipo == TodasListas || tipo == Codigos)
        tenta(codigos);
    if (!achou)
        MsgBox(QStringLiteral("O argumento de pesquisa não foi localizado."));
    return achou;
}

// Resetting the sort columns and the filter means the upper lists are loaded in code order and the
// code list is filtered by both selections.
void ConsultaBrasindice::abre(const QString& codigoLinha) {
    medicamentosPorDescricao = apresentacoesPorDescricao = false;
    filtro = MedicamentoEApresentacao;
    carregaMedicamentos();
    carregaApresentacoes();
    // An empty code skips the split. Otherwise the parts are laboratory, medicine and presentation
    // at indexes 0, 1 and 2, the same order pegaCodigo compares them in.
    const auto partes = codigoLinha.isEmpty() ? std::nullopt : DivideBrasindice(codigoLinha);
    if (partes) {
        const QString& medicamento = (*partes)[1];
        const QString& apresentacao = (*partes)[2];
        // exato compares only the first cell, ignoring case. The fallback search matches a
        // substring in any cell and may show its not-found message.
        const auto exato = [](ListaBrasindice& lista, const QString& codigo) {
            for (int i = 0; i < lista.linhas.size(); ++i)
                if (lista.linhas[i].value(0).compare(codigo, Qt::CaseInsensitive) == 0) {
                    lista.selecionada = i;
                    return true;
                }
            return false;
        };
        if (!exato(medicamentos, medicamento))
            pesquisar(medicamento, Medicamentos);
        if (!exato(apresentacoes, apresentacao))
            pesquisar(apresentacao, Apresentacoes);
    }
    // The code list is loaded only after the selections above, so that it is filtered by them.
    carregaCodigos();
    if (partes) {
        // The line's own triple among those of its medicine and presentation.
        for (int i = 0; i < codigos.linhas.size(); ++i) {
            const QStringList& l = codigos.linhas[i];
            // Columns 0, 1 and 3 are the three codes. Joined, "123" + "4567" + "890" must equal
            // the line's "1234567890", ignoring case.
            if ((l.value(0) + l.value(1) + l.value(3)).compare(codigoLinha, Qt::CaseInsensitive) == 0) {
                codigos.selecionada = i;
                return;
            }
        }
        // If no row matches exactly, the laboratory part is searched for instead.
        pesquisar((*partes)[0], Codigos);
    }
}

QString ConsultaBrasindice::pegaCodigo() const {
    if (codigos.linhas.isEmpty()) {
        MsgBox(QStringLiteral(
                   "Não há nenhum item na lista do Brasindice. Tente selecionar 'do medicamento' ou 'da "
                   "apresentação', e depois selecione o item desejado na lista."),
               Botoes::OK, Icone::Exclamacao);
        return {};
    }
    // Because the list is not empty, a row is selected, so these cells come from a real row.
    const QString laboratorio = codigos.celula(0).trimmed();
    const QString medicamento = codigos.celula(1).trimmed();
    const QString apresentacao = codigos.celula(3).trimmed();
    const QString codigo = laboratorio + medicamento + apresentacao;
    // The expense line takes a code only as 3+4+3, 3+5+4 or 4+5+4 characters: a row whose parts
    // are cut otherwise (a 5-digit laboratory) would be refused there, or read as another row.
    const auto partes = DivideBrasindice(codigo);
    // The split parts are compared with the upper-cased cells. A mismatch means the joined code
    // would split into different parts.
    if (!partes || (*partes)[0] != laboratorio.toUpper() || (*partes)[1] != medicamento.toUpper() ||
        (*partes)[2] != apresentacao.toUpper()) {
        MsgBox(
            QStringLiteral("O código ") + codigo +
                QStringLiteral(" não pode ser usado numa conta: o código de BRASÍNDICE da despesa tem "
                               "laboratório, medicamento e apresentação com 3, 4 e 3, 3, 5 e 4 ou 4, 5 e 4 "
                               "caracteres (este tem %1, %2 e %3).")
                    .arg(laboratorio.size())
                    .arg(medicamento.size())
                    .arg(apresentacao.size()),
            Botoes::OK, Icone::Exclamacao);
        return {};
    }
    return codigo;
}

} // namespace zub
