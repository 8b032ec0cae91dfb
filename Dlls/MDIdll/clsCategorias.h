// The item categories of a folder's list. A category is a thin wrapper: a pair of pictures of
// one key, one in the large-icon list and one in the small-icon list, at the same position.
// Item returns a new wrapper on every call.
#pragma once

#include "Dlls/MDIdll/controles/ListaImagens.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <optional>

namespace zub {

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
