// The bar set of the main window as the window defines it when it is created: every band
// with its tools in order, their captions, status texts, tooltips, keys, initial states and
// tags, and the catalogue of tool definitions. Plain data, built into real menus and toolbars
// by the bar layer.
#pragma once

#include <QList>
#include <QString>

namespace zub {

enum class TipoBanda { BarraMenus, BarraFerramentas, Popup };

// Marks of a tool.
enum MarcaFerramenta : unsigned {
    Nenhuma = 0,
    Grupo = 1,        // a separator comes before the tool
    Oculta = 2,       // Visible False
    Desabilitada = 4, // Enabled False
    Marcada = 8,      // Checked True
};

struct DefFerramenta {
    QString nome;
    QString legenda;
    QString descricao;
    QString dica;
    int tecla = 0; // the stored shortcut code: 1..26 Ctrl+A..Ctrl+Z, 27..35 F1..F9, 73 Del, ...
    QString subBanda;
    unsigned marcas = Nenhuma;
    int tag = 0;
    QString categoria;
};

struct DefBanda {
    QString nome;
    QString legenda;
    TipoBanda tipo = TipoBanda::Popup;
    bool visivel = false;
    QList<DefFerramenta> ferramentas;
};

// The bands in the order of the bar set.
const QList<DefBanda>& BandasPrincipais();
// The catalogue of tool definitions (38 entries).
const QList<DefFerramenta>& CatalogoFerramentas();
// The texts of the customisation dialog, in their order.
QStringList TextosPersonalizacao();

} // namespace zub
