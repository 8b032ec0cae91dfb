// The Brasíndice browser: medicines, presentations and code triples side by side, sorting by
// a header click, the code list filtered by a double click or an option, the search, and
// "Pegar código", which hands the selected code to the expense line's Brasíndice box.
#pragma once

#include "program/tables/ConsultaBrasindice.h"

#include <QDialog>
#include <QPointer>

class QTableView;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zub {

class ModeloListaBrasindice;

class frmBrasindice : public QDialog {
    Q_OBJECT
public:
    // `campo`: the expense line's Brasíndice box (its "enabled" and "text" are read, and its
    // text is set by "Pegar código"); none when opened from the main window.
    explicit frmBrasindice(QObject* campo = nullptr, QWidget* pai = nullptr);
    static void Mostra(QWidget* pai, QObject* campo);

    // The lists filled again (after an inclusion).
    void atualizaJanela();
    const ConsultaBrasindice& consulta() const { return m_consulta; }

private:
    void mostraListas();
    void pesquisa();
    void pegaCodigo();
    void incluiNovo();

    ConsultaBrasindice m_consulta;
    QPointer<QObject> m_campo;
    QTableView* lvwMedicamentos;
    QTableView* lvwApresentacoes;
    QTableView* lvwBrasIndice;
    ModeloListaBrasindice* m_modelos[3];
    QLineEdit* txtPesquisa;
    QPushButton* Command1;
    QRadioButton* optBrasIndice[4];
};

} // namespace zub
