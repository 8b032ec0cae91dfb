// Lays a report out page by page: a cursor that moves down the sheet, page headers repeated
// on every page (and the heading of a group that runs on), rows of columns whose texts wrap,
// and the foot of every page with its number once the number of pages is known.
// In the "data only" look no line is ever drawn: the same layout, without its rules.
#pragma once

#include "program/core/relatorios/Documento.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zub {

struct ColunaGrade {
    QString titulo;
    double largura = 0; // points; 0 = whatever is left of the line
    Alinha alinha = Alinha::Esquerda;
    bool quebra = false; // a long text wraps onto more lines instead of running on
};

class Paginador {
public:
    Paginador(QPageLayout::Orientation orientacao, bool somenteDados);

    // Draws the top of every page, from y() = the top margin.
    std::function<void()> cabecalho;
    // Set while a group runs: repeats its heading under the page header of a new page.
    std::function<void()> continuacao;

    bool somenteDados() const { return m_somenteDados; }
    double esquerda() const { return Margem; }
    double direita() const { return m_doc.tamanho().width() - Margem; }
    double largura() const { return direita() - esquerda(); }
    double y() const { return m_y; }
    int paginaAtual() const { return static_cast<int>(m_doc.paginas.size()); }
    void avanca(double dy) { m_y += dy; }

    // Starts the first page.
    void comeca();
    void novaPagina();
    // Starts a new page unless `altura` still fits above the foot of this one.
    void garante(double altura);

    // One line of text at the cursor's height.
    void texto(double x, double largura, const QString& t, Estilo e, Alinha a = Alinha::Esquerda);
    // A label in bold followed by its value, at x; returns the x after the value.
    double rotulo(double x, const QString& rotulo, const QString& valor, Estilo e);
    // A horizontal rule at the cursor's height, from x1 to x2 (nothing in the data-only look).
    void linha(double x1, double x2, double espessura = 0.5);
    void linhaInteira(double espessura = 0.5) { linha(esquerda(), direita(), espessura); }

    // Columns laid over the width of the line: the widths given, the one of width 0 gets the
    // rest. Returns the columns with their widths resolved.
    QList<ColunaGrade> resolve(QList<ColunaGrade> colunas) const;
    // The column titles, in bold, with a rule under them.
    void titulosColunas(const QList<ColunaGrade>& colunas, Estilo e);
    // One row: wraps what must wrap, starts a new page when the row does not fit (with
    // `seguinte` more points under it: what must stay on the row's page), and in the lined
    // look draws a thin rule under the row.
    void linhaGrade(const QList<ColunaGrade>& colunas, const QStringList& celulas, Estilo e,
                    double seguinte = 0);

    // Closes the last page and writes the foot of every page: `rodape` on the left and
    // "Página n de total" on the right.
    Documento termina(const QString& rodape);

    static constexpr double Margem = 28.0;
    static constexpr double Espaco = 7.0; // between columns

private:
    double limite() const; // lowest y a row may reach

    Documento m_doc;
    bool m_somenteDados;
    double m_y = Margem;
    bool m_naCabeca = false;
};

} // namespace zub
