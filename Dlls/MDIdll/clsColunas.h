// The columns and the item categories of a folder's list. Both are thin wrappers: a column
// is a column header of the list view, with its value type, its width in characters and its
// text for the arrange-icons menu packed by position into the header's tag; a category is a
// pair of pictures of one key, one in the large-icon list and one in the small-icon list, at
// the same position. Item returns a new wrapper on every call.
//
// Header tag: positions 1-3 TypeCol (three digits), 4-7 NumCharac (four digits, or three
// blanks and "0" when no width was given), 8-57 TextOrganizarIcones.
#pragma once

#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <QIcon>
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

class clsCategoria {
public:
    clsCategoria() = default;
    void Inicializa(controles::ListaImagens* grandes, int indiceGrande, controles::ListaImagens* pequenas,
                    int indicePequeno);

    QIcon Icon() const;
    void defineIcon(const QIcon& v);
    QIcon SmallIcon() const;
    void defineSmallIcon(const QIcon& v);
    QString Key() const;
    // Both pictures take the first 256 characters of the key.
    void defineKey(const QString& v);
    int Index() const;
    // Moves both pictures to that position.
    void defineIndex(int v);

private:
    int indiceGrande() const;
    int indicePequeno() const;
    QPointer<controles::ListaImagens> m_grandes;
    QPointer<controles::ListaImagens> m_pequenas;
    quint64 m_idGrande = 0;
    quint64 m_idPequeno = 0;
};

class clsCategorias {
public:
    void Inicializa(controles::ListaImagens* LImages, controles::ListaImagens* LImagesSmall);
    // Pictures in the large-icon list.
    int Count() const;
    // A key is required (13 without one) and kept to its first 256 characters.
    clsCategoria Add(std::optional<int> Index = std::nullopt, std::optional<QString> Key = std::nullopt,
                     std::optional<QIcon> Icon = std::nullopt);
    clsCategoria Item(int Index) const;
    clsCategoria Item(const QString& Index) const;
    void Remove(int Index);
    void Remove(const QString& Index);

    controles::ListaImagens* grandes() const { return m_grandes; }
    controles::ListaImagens* pequenas() const { return m_pequenas; }

private:
    void confere() const;
    QPointer<controles::ListaImagens> m_grandes;
    QPointer<controles::ListaImagens> m_pequenas;
};

} // namespace zub
