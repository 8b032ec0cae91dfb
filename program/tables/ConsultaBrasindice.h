// The Brasíndice browser's logic: the medicines, presentations and code triples as three
// lists, their sort columns, the filter of the code list by the selected medicine and/or
// presentation, the search and the taking of a code. Failures are told in messages of their own
// ("Ocorreu o erro: ..."); nothing here raises.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

struct ListaBrasindice {
    QList<QStringList> linhas;
    int selecionada = -1; // -1 only while the list is empty
    QString celula(int coluna) const {
        return selecionada < 0 ? QString() : linhas.at(selecionada).value(coluna);
    }
};

class ConsultaBrasindice {
public:
    enum Filtro { MedicamentoEApresentacao = 0, DoMedicamento = 1, DaApresentacao = 2, Todos = 3 };
    enum Tipo { TodasListas = 0, Medicamentos = 1, Apresentacoes = 2, Codigos = 3 };

    ListaBrasindice medicamentos;  // Med_Codi, Med_Desc
    ListaBrasindice apresentacoes; // Apr_Codi, Apr_Desc
    ListaBrasindice codigos;       // CodLabo, CodMedi, Med_Desc, CodApre, Apr_Desc

    bool medicamentosPorDescricao = false;
    bool apresentacoesPorDescricao = false;
    Filtro filtro = MedicamentoEApresentacao;

    // The opening: the two upper lists, then, for a code of the expense line, its medicine and
    // presentation selected (split by the code's length), the filtered code list and its triple.
    void abre(const QString& codigoLinha);

    void carregaMedicamentos();
    void carregaApresentacoes();
    void carregaCodigos();
    // The three lists again, with the current sort columns and filter (after an inclusion).
    void atualizaJanela();

    // Selects the first row of each chosen list holding the argument (case ignored) in one of
    // its cells; "O argumento de pesquisa não foi localizado." when no list had a match.
    bool pesquisar(const QString& argumento, int tipo);

    // The selected triple run together; empty, after the warning, when the code list is empty.
    QString pegaCodigo() const;
};

} // namespace zub
