// Builds an entry form's labelled fields from its field table (program/core/TabelaCampos.h)
// into Qt layouts: each field named by the table (objectName), its label's buddy, its width
// from its character count by the font's metrics (so that the text it may hold is never
// clipped), its length limit, its key filter, and the tab order of the table.
#pragma once

#include "program/core/TabelaCampos.h"

#include <QHash>
#include <QList>
#include <functional>

class QFormLayout;
class QGridLayout;
class QLabel;
class QWidget;

namespace zub {

class ConstrutorCampos {
public:
    using Fabrica = std::function<QWidget*(const Campo&, QWidget* pai)>;

    explicit ConstrutorCampos(const TabelaCampos& tabela) : m_tabela(tabela) {}

    // The widget made for a kind; a date box has none by default (the date control lives
    // outside the core), so a table with a date field needs its factory.
    ConstrutorCampos& defineFabrica(TipoEntrada tipo, Fabrica f);

    // One row per field: the label, then the field. Only the fields named (all when empty).
    void constroi(QFormLayout* layout, QWidget* pai, const QStringList& nomes = {});
    // Label and field side by side, `colunas` pairs per row, from the row `linhaInicial`.
    void constroi(QGridLayout* layout, QWidget* pai, int colunas = 1, int linhaInicial = 0,
                  const QStringList& nomes = {});

    // What was built, by the field's name.
    QWidget* campo(const QString& nome) const { return m_campos.value(nome); }
    QLabel* rotulo(const QString& nome) const { return m_rotulos.value(nome); }
    // The fields in the table's order (the tab order).
    const QList<QWidget*>& ordem() const { return m_ordem; }

    // The width in pixels of a box that shows `caracteres` characters of the field's kind.
    static int LarguraPara(QWidget* caixa, const Campo& c, int caracteres);
    // The label's name for a field: "txtNumeroNota" -> "lblNumeroNota".
    static QString NomeRotulo(const QString& campo);

private:
    QList<const Campo*> selecionados(const QStringList& nomes) const;
    std::pair<QLabel*, QWidget*> faz(const Campo& c, QWidget* pai);
    void encadeiaTabulacao();

    TabelaCampos m_tabela;
    QHash<int, Fabrica> m_fabricas;
    QHash<QString, QWidget*> m_campos;
    QHash<QString, QLabel*> m_rotulos;
    QList<QWidget*> m_ordem;
};

} // namespace zub
