// The local-mode provider list (table ZUBPrestadores) and its provider dialog: add, change
// and remove providers that have no folder or database of their own. Saving one makes it the
// current provider of the run.
#pragma once

#include "program/core/ui/FormularioEdicao.h"

#include <QDialog>

class QTreeWidget;

namespace zub {

class CamposPrestador;

class frmManPrestadores : public FormularioEdicao {
    Q_OBJECT
public:
    // `numero`: the code of the row changed (empty: a new row).
    frmManPrestadores(const QString& numero, QWidget* pai = nullptr);

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return true; }

public:
    // True once a save went through (the saved provider is then the current one).
    bool gravou() const { return m_gravou; }

private:
    bool m_gravou = false;
    QString m_numero;
    CamposPrestador* m_campos;
};

class frmListaPrestadores : public QDialog {
    Q_OBJECT
public:
    explicit frmListaPrestadores(QWidget* pai = nullptr);

    static void Mostra(QWidget* pai);

    // Refills the list from the table.
    void MontaPrestadores();

private:
    void adiciona();
    void edita();
    void remove();
    // After a save: the user is told that the program now works as that provider until it is
    // opened again, and the main window's title and folders follow it at once.
    void assumePrestador();

    QTreeWidget* lvwPrestadores;
};

} // namespace zub
