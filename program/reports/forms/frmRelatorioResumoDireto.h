// The diskette route of the summary: the billing files found on the diskette, the user's
// choice among several (frmRelatorioResumoDireto), and the summary of the chosen one.
#pragma once

#include "program/folders/ResumoDisquete.h"

#include <QDialog>
#include <QString>

class QListWidget;

namespace zub {

class frmRelatorioResumoDireto : public QDialog {
    Q_OBJECT
public:
    explicit frmRelatorioResumoDireto(QWidget* pai = nullptr);
    QListWidget* lstArquivos;

    void cmdOK_Click();
    void cmdCancelar_Click();
};

// The summary of a billing file of the diskette: with none, a message; with one, that one;
// with several, the user's choice; the summary then runs on the folder's file.
void AbreResumoDisquete(QWidget* pai, const QString& pasta = PastaDisquete());

} // namespace zub
