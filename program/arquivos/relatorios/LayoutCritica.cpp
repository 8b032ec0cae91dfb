// The critique reports ("RelatorioCritica.Rpt" for note files, "RelatorioCriticaConta.Rpt"
// for bill files): the findings of the last critique in the order they were found, under the
// file they belong to, with the runs of clean notes or bills between them, and a count of
// findings and of clean notes or bills at the end.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/relatorios/LayoutsComuns.h"

namespace zub::layout {
namespace {

// One row of the Ocorrencia table as it is printed. `nota` holds either a single note or bill
// number or, for a closed run, the range "first a last". `quantasFechadas` is how many notes or
// bills a closed row counts for; it is 0 for an ordinary finding.
struct Achado {
    QString arquivo;
    QString tr;
    QString folha;
    QString nota;
    QString referencia;
    QString texto;
    QDate data;
    QString prestador;
    bool fechada = false;
    qint64 quantasFechadas = 0;
};

// Gives an empty string when the value is invalid, null or blank after trimming. Otherwise it
// gives the value read as an integer and printed by QString::number, so an empty cell never prints
// as 0.
QString NumeroOuVazio(const QVariant& v) {
    return v.isValid() && !v.isNull() && !valores::Texto(v).trimmed().isEmpty()
               ? QString::number(valores::Inteiro(v))
               : QString();
}

// Looks up each column by name once, then builds one Achado per row in table order. The report
// keeps that order, which is the order the findings were written.
QList<Achado> LeAchados(const Tabela& t) {
    const int cArquivo = t.coluna(QStringLiteral("Arquivo"));
    const int cTr = t.coluna(QStringLiteral("TR"));
    const int cFolha = t.coluna(QStringLiteral("Folha"));
    const int cData = t.coluna(QStringLiteral("Data"));
    const int cPrestador = t.coluna(QStringLiteral("Prestador"));
    const int cInicial = t.coluna(QStringLiteral("NotaInicial"));
    const int cFinal = t.coluna(QStringLiteral("NotaFinal"));
    const int cReferencia = t.coluna(QStringLiteral("Referencia"));
    const int cOcorrencia = t.coluna(QStringLiteral("Ocorrencia"));
    QList<Achado> l;
    l.reserve(t.tamanho());
    for (qsizetype i = 0; i < t.tamanho(); ++i) {
        Achado a;
        a.arquivo = valores::Texto(t.valor(i, cArquivo)).trimmed();
        a.tr = NumeroOuVazio(t.valor(i, cTr));
        a.folha = NumeroOuVazio(t.valor(i, cFolha));
        a.data = valores::Data(t.valor(i, cData));
        a.prestador = valores::Texto(t.valor(i, cPrestador)).trimmed();
        a.texto = valores::Texto(t.valor(i, cOcorrencia)).trimmed();
        a.referencia = NumeroOuVazio(t.valor(i, cReferencia));
        const QString inicial = NumeroOuVazio(t.valor(i, cInicial));
        const qint64 final = valores::Inteiro(t.valor(i, cFinal));
        // Only these two exact texts, after trimming, mark a row as a run of closed notes or
        // bills. Any other text is counted as a finding.
        a.fechada = a.texto == QLatin1String("Fechada.") || a.texto == QLatin1String("Fechadas.");
        // A range needs a positive NotaFinal and a NotaInicial. With NotaInicial 1 and NotaFinal 4
        // the cell reads "1 a 4" and the row counts 4. The max keeps a reversed pair at 1: with 5
        // and 3, 3 - 5 + 1 = -1, which becomes 1.
        if (a.fechada && final > 0 && !inicial.isEmpty()) {
            a.nota = inicial + QStringLiteral(" a ") + QString::number(final);
            a.quantasFechadas = std::max<qint64>(1, final - valores::Inteiro(t.valor(i, cInicial)) + 1);
        } else {
            // A NotaFinal of 0 or an empty one, as in "7 Fechada.", prints only the first number,
            // and a closed row still counts 1.
            a.nota = inicial;
            a.quantasFechadas = a.fechada ? 1 : 0;
        }
        l.append(a);
    }
    return l;
}

} // namespace

Documento Critica(const DescricaoRelatorio& d, const FonteDados& dados, bool contas) {
    const QList<Achado> achados = LeAchados(dados.tabela(QStringLiteral("Ocorrencia")));
    const QString unidade = contas ? QStringLiteral("Conta") : QStringLiteral("Nota");

    Paginador p(QPageLayout::Portrait, d.somenteDados);
    QList<ColunaGrade> colunas;
    if (contas) {
        // The bill layout adds the Registro and Folha columns. The order here must match the cells
        // built further down for each row.
        colunas = {{unidade, 62, Alinha::Esquerda, false},
                   {QStringLiteral("Registro"), 44, Alinha::Centro, false},
                   {QStringLiteral("Folha"), 34, Alinha::Centro, false},
                   {QStringLiteral("Referência"), 50, Alinha::Direita, false},
                   {QStringLiteral("Ocorrência"), 0, Alinha::Esquerda, true}};
    } else {
        colunas = {{unidade, 70, Alinha::Esquerda, false},
                   {QStringLiteral("Referência"), 50, Alinha::Direita, false},
                   {QStringLiteral("Ocorrência"), 0, Alinha::Esquerda, true}};
    }
    // Resolved once, before any lambda uses the list, so every column-title row and every grid
    // line share the same widths.
    colunas = p.resolve(colunas);

    // The prestador comes from the first finding only. The page header lambda repeats it on every
    // page.
    const QString prestador = achados.isEmpty() ? QString() : achados.first().prestador;
    const QString titulo = TituloDe(d);
    p.cabecalho = [&] {
        Campos c;
        if (!prestador.isEmpty())
            c.append({QStringLiteral("Prestador:"), prestador});
        Cabecalho(p, titulo, d.emissao, c);
    };

    // The file a run of findings belongs to heads it; a finding of another file starts a new
    // heading (the table holds one critique, so normally there is one).
    const Achado* grupo = nullptr;
    // Prints the heading of the current `grupo` file, so it needs `grupo` to be set. Registro
    // appears here only for notes, because the bill layout shows it on each row.
    auto titulosArquivo = [&](bool continua) {
        Campos c{{QStringLiteral("Arquivo:"),
                  grupo->arquivo + (continua ? QStringLiteral(" (continuação)") : QString())}};
        if (!contas && !grupo->tr.isEmpty())
            c.append({QStringLiteral("Registro:"), grupo->tr});
        if (grupo->data.isValid())
            c.append({QStringLiteral("Data da crítica:"), Data(grupo->data)});
        LinhaCampos(p, c, Grupo);
        p.avanca(2);
        p.titulosColunas(colunas, Normal);
    };

    p.comeca();
    qint64 ocorrencias = 0;
    qint64 fechadas = 0;
    // With no findings, the message is printed and the totals below still show 0 and 0.
    if (achados.isEmpty()) {
        p.texto(p.esquerda(), p.largura(), QStringLiteral("Nenhuma ocorrência registrada."), Italico);
        p.avanca(AlturaLinha(Italico) + 4);
    }
    for (const Achado& a : achados) {
        // A heading starts at the first finding and at each change of file name. `grupo` points
        // into `achados`, which lives until `termina` returns.
        if (!grupo || grupo->arquivo != a.arquivo) {
            // Cleared before `garante`, so a page break made here does not repeat the previous
            // file's heading.
            p.continuacao = nullptr;
            // Keeps the file heading, the column titles and at least one row together on one page.
            p.garante(AlturaLinha(Grupo) + 2 * AlturaLinha(Normal) + 12);
            if (grupo)
                p.avanca(6);
            grupo = &a;
            titulosArquivo(false);
            // From now on, each page break reprints this file's heading marked "(continuação)"
            // together with the column titles.
            p.continuacao = [&] { titulosArquivo(true); };
        }
        QStringList celulas;
        if (contas)
            celulas = {a.nota, a.tr, a.folha, a.referencia, a.texto};
        else
            celulas = {a.nota, a.referencia, a.texto};
        p.linhaGrade(colunas, celulas, a.fechada ? Italico : Normal);
        // Closed rows add their run length and other rows add 1. In the note test, runs 1–4 and 7
        // give 5 closed notes and 4 findings.
        if (a.fechada)
            fechadas += a.quantasFechadas;
        else
            ++ocorrencias;
    }
    // Cleared so that a page break before the totals prints no file heading.
    p.continuacao = nullptr;

    p.garante(2 * AlturaLinha(Negrito) + 8);
    p.avanca(4);
    LinhaCampos(p,
                {{QStringLiteral("Total de ocorrências:"), QString::number(ocorrencias)},
                 {contas ? QStringLiteral("Contas fechadas:") : QStringLiteral("Notas fechadas:"),
                  QString::number(fechadas)}},
                Negrito);
    // The footer added here carries the "Página x de y" numbering that the tests read back.
    return p.termina(Rodape());
}

} // namespace zub::layout
