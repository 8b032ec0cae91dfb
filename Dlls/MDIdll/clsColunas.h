// The columns of a folder's list. A column is a thin wrapper: a column header of the list
// view, with its value type, its width in characters and its text for the arrange-icons menu
// packed by position into the header's tag. Item returns a new wrapper on every call.
//
// Header tag: positions 1-3 TypeCol (three digits), 4-7 NumCharac (four digits, or three
// blanks and "0" when no width was given), 8-57 TextOrganizarIcones.
#pragma once

#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLabel;

namespace zub {

class clsColuna {
public:
    clsColuna() = default;
    // Binds the wrapper to header `indice` of the list.
    void Inicializa(controles::ListaVisual* lista, int indice);

    int Index() const;
    // The header's position is fixed once added (383).
    void defineIndex(int v);
    int Alignment() const;
    void defineAlignment(int v);
    QString Key() const;
    void defineKey(const QString& v);
    QString Text() const;
    void defineText(const QString& v);
    double Width() const;
    void defineWidth(double v);
    int TypeCol() const;
    void defineTypeCol(int v);
    int NumCharac() const;
    void defineNumCharac(int v);
    QString TextOrganizarIcones() const;
    void defineTextOrganizarIcones(const QString& v);

private:
    int indice() const;
    QString tag() const;
    void defineTag(const QString& t);
    QPointer<controles::ListaVisual> m_lista;
    quint64 m_id = 0;
};

class clsColunas {
public:
    // The list, and the label that measures text widths (it sizes itself to its caption).
    void Inicializa(controles::ListaVisual* lvwColunas, QLabel* lblLabel);
    int Count() const;
    // Absent TypeCol is 8 (text). The width is measured from NumCharac characters ("O" and
    // "o" in the proportion 1:4), or "99/99/9999" for a date without one, or the text.
    clsColuna Add(std::optional<int> Index = std::nullopt, std::optional<QString> Key = std::nullopt,
                  std::optional<QString> Text = std::nullopt, std::optional<int> TypeCol = std::nullopt,
                  std::optional<int> NumCharac = std::nullopt);
    clsColuna Item(int Index) const;
    clsColuna Item(const QString& Index) const;
    void Remove(int Index);
    void Remove(const QString& Index);

private:
    controles::ListaVisual* lista() const;
    QPointer<controles::ListaVisual> m_lista;
    QPointer<QLabel> m_rotulo;
};

} // namespace zub
