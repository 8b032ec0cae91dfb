// The layout of one window, kept between runs in the repository of the layouts (the user's
// settings store): where the window stood and how large it was, the view, sort and column
// widths of its list views, whether its status bar shows, the entries of its tagged combo
// boxes and, for the main window, the toolbars of its bar. CarregaCustomizacao restores it
// when the window opens; GravaCustomizacao stores, when the window closes, only the parts
// that changed. A stored part that cannot be read is left aside and that part of the window
// keeps what the program built; it is written again, sound, when the window closes.
#pragma once

#include "Dlls/MDIdll/controles/Barra.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace zub {

class clsCustomizaForm {
public:
    clsCustomizaForm();
    ~clsCustomizaForm();
    clsCustomizaForm(const clsCustomizaForm&) = delete;
    clsCustomizaForm& operator=(const clsCustomizaForm&) = delete;

    // The window, and its identifier in the store (the window's objectName when empty).
    void Inicializa(QWidget* oForm, const QString& sIdForm = {});
    void CarregaCustomizacao();
    void GravaCustomizacao();

    QString identificador() const { return m_id; }

private:
    enum class Tipo { MDIPrincipal, Dimensionavel, Outra };
    Tipo tipo() const;
    bool filhaMDI() const;
    QString prefixo() const;
    QList<QObject*> controles() const;
    QStringList busca(const QStringList& partes) const;
    void grava(const QStringList& partes, const QStringList& valores) const;
    bool iguais(const QStringList& a, const QStringList& b) const;
    QStringList posicaoAtual() const;
    QStringList registroControle(QObject* c) const;
    bool aplicaPosicao(const QStringList& r, short estado);
    void aplicaEstado(short estado);
    bool aplicaControle(QObject* c, const QStringList& r);

    QPointer<QWidget> m_form;
    QString m_id;
    // What was read at opening: the placement record first (its first item the
    // identifier), then one record per control (its first item the control's name).
    QList<QStringList> m_carregados;
    // The placement record is still first in the list.
    bool m_posicaoPendente = false;
    // The main window's toolbars on a first run (nothing stored yet): stored at the close only
    // when the user customised them.
    QList<QPointer<controles::Barra>> m_barrasPrimeiraVez;
    class Rastreador;
    QPointer<Rastreador> m_rastreador;
};

} // namespace zub
