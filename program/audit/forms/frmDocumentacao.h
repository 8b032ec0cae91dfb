// The audit window "Documentação de Notas" (frmAuditoria) and its twin, the appeal window
// "Recurso Eletrônico de Notas" (frmReanalise): the list the insurer asks documents for, the
// filter, the PDF association, the transmission and the text export.
#pragma once

#include "program/audit/ListaDocumentacao.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zub {

class frmDocumentacao : public QDialog {
    Q_OBJECT
public:
    // Opening downloads the list and reads it (unless `baixa` is false: the list file as it is).
    explicit frmDocumentacao(TipoLista t, QWidget* pai = nullptr, bool baixa = true);

    static void Mostra(TipoLista t, QWidget* pai);

    const LinhasLista& linhas() const { return m_linhas; }

private:
    void Le(const FiltrosLista& f);
    void MostraLinhas();
    void Filtra();
    void Associa();
    void Transmite();
    void Exporta();

    TipoLista m_tipo;
    ConsultaLista m_consulta; // how the opening's query ended
    LinhasLista m_linhas;
    int m_larguras[12] = {};
    QLineEdit* txtNroNota;
    QLineEdit* mskMesAno;
    QLineEdit* txtTerceiro;
    QLabel* lblPendencias;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblMensagem;
    QTreeWidget* lista;
    QPushButton* cmdAssociar;
    QPushButton* Command1;
    QPushButton* Command2;
};

// "Ajuda" of the audit and appeal windows.
class frmAjudaDocumentacao : public QDialog {
    Q_OBJECT
public:
    explicit frmAjudaDocumentacao(TipoLista t, QWidget* pai = nullptr);
};

} // namespace zub
