// "Associar PDF" (frmAuditoria_AssociarPDF, frmReanalise_AssociarPDF): one row of the audit or
// appeal list and the PDF chosen for it; "Arquivos PDF" (frmAuditoria_ListaPDF, ...): the PDF
// files of the twin's folder.
#pragma once

#include "program/audit/ListaDocumentacao.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace zub {

class frmAssociarPDF : public QDialog {
    Q_OBJECT
public:
    frmAssociarPDF(TipoLista t, LinhaLista& linha, QWidget* pai = nullptr);

    // Splits a path into nomeArquivo and nomePasta (the folder with its final "/").
    void separaNomeArquivo(const QString& caminhoTotal);
    QString nomeArquivo;
    QString nomePasta;
    QLineEdit* txtNomeArquivo;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Salva();
    TipoLista m_tipo;
    LinhaLista& m_linha;
};

class frmListaPDF : public QDialog {
    Q_OBJECT
public:
    frmListaPDF(TipoLista t, frmAssociarPDF& associacao, QWidget* pai = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolhe();
    frmAssociarPDF& m_associacao;
    QString m_pasta;
    QListWidget* File1;
};

// The size line of the association and help windows: "... é de 30 MB." and the like.
QString TextoTamanhoMaximo(TipoLista t, const QString& tipoNota);

} // namespace zub
