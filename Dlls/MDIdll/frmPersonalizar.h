// The bar set's customisation dialog ("Personalizar"): each toolbar shown or hidden, each tool
// of a toolbar kept or taken out (ticked = on the bar), and "Restaurar" back to the toolbars as the program
// built them. Changes apply at once; the main window's layout store keeps them between runs.
#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zub {

namespace controles {
class Barra;
class Banda;
} // namespace controles

class frmPersonalizar : public QDialog {
    Q_OBJECT
public:
    explicit frmPersonalizar(controles::Barra& barra, QWidget* dono = nullptr);

    QListWidget* lstBarras() const { return m_barras; }
    QListWidget* lstFerramentas() const { return m_ferramentas; }
    // Back to the toolbars as the program built them.
    void restaura();

    static void Mostra(controles::Barra& barra, QWidget* dono);

private:
    void preencheBarras();
    void preencheFerramentas();
    void barraMarcada(QListWidgetItem* item);
    void ferramentaMarcada(QListWidgetItem* item);
    controles::Banda* bandaEscolhida() const;
    // The tools a toolbar offers: those it was built with, then any it holds besides; only
    // those on the bar or that can be put there.
    QStringList oferecidas(const controles::Banda* b) const;
    // Whether the tool is on the bar: held by the band and shown.
    static bool naBarra(const controles::Banda* b, const QString& nome);

    controles::Barra& m_barra;
    QListWidget* m_barras;
    QListWidget* m_ferramentas;
    QPushButton* m_restaurar;
    bool m_preenchendo = false;
};

} // namespace zub
