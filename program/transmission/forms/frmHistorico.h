// The transmission history window: the service's lists of sent and received files, filtered by
// name and date and sorted by any column; opens the folders of sent and received files.
#pragma once

#include "program/transmission/HistoricoNubrixel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace zub {

class frmHistorico : public QDialog {
    Q_OBJECT
public:
    // Opening the window queries the sent files at once.
    explicit frmHistorico(QWidget* pai = nullptr);

    // The main window's tool "historicoTransmissoes": shows the window modally.
    static void Mostra(QWidget* pai);

    const HistoricoNubrixel& historico() const { return m_historico; }

private:
    // The queries of the option selected ("Atualizar" and the options' clicks).
    void Consulta();
    void Filtra();
    void ClicaColuna(int coluna);
    void MostraLista();
    // Each column as wide as its title and its widest value, at least its designed width, and
    // the list wide enough to show them all beside its scroll bar.
    void AjustaColunas();

    HistoricoNubrixel m_historico;
    QRadioButton* optEnviados;
    QRadioButton* optRecebidos;
    QRadioButton* optTodos;
    QLineEdit* txtNomeArquivo;
    QLineEdit* txtDataInicial;
    QLineEdit* txtDataFinal;
    QTreeWidget* lvwArquivos;
    QLabel* lblNroArquivos;
    QLabel* lblDesatualizado;
    int m_larguras[5] = {};
};

} // namespace zub
