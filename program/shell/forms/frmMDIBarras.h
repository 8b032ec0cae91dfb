// The bars of the main window: the bar set built from its definition, the states a restored
// toolbar gets back, and the tools each folder places on the bands (open, new, the folder
// bar, the objects category), its action menus and their sub-menus.
#pragma once

#include <QColor>
#include <QString>

namespace zub {

class clsPasta;

namespace controles {
class Banda;
class Barra;
class ListaImagens;
} // namespace controles

// The colour of a mask value (0x00BBGGRR).
QColor CorDaMascara(quint32 c);

// Builds the catalogue and every band of the main window, with the toolbar pictures.
void MontaBarras(controles::Barra& barra);
// Gives the tools of the window's toolbars the states the window defines for them (after a
// stored layout rebuilt them from the catalogue); tools the user added keep the catalogue's.
void ReaplicaEstadosBarras(controles::Barra& barra);

// Places the folder's tools: "Pasta:<name>" in its open menu and in the folder bar, an
// "Objetos" category copy when the folder has a picture, and "PastaNova:<name>" in its new
// menu; `mascara` is the transparent colour of the folder pictures.
void CriaFerramentasPasta(controles::Barra& barra, clsPasta* oPasta, const QColor& mascara);
// A popup band of that name, empty (one left from an earlier opening is emptied).
void CriaBandaPopup(controles::Barra& barra, const QString& nome);
// A tool of band `banda` that opens the popup `subBanda`, with its picture from `acoes`.
void CriaFerramentaSubmenu(controles::Barra& barra, const controles::ListaImagens* acoes,
                           const QColor& mascara, const QString& subBanda, const QString& banda,
                           const QString& nome, const QString& legenda, bool grupo, int ordem);

} // namespace zub
