// The diskette route's list of files (frmRelatorioResumoDireto): the billing files that the
// route found on the diskette, of which the user picks the one to summarise. The route itself
// is the main window's (AbreResumoDisquete, program/shell/forms/AcoesPastaJanela.h), which
// opens this window by name.
#pragma once

#include "program/folders/ResumoDisquete.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

namespace zub {

class frmRelatorioResumoDireto : public QDialog {
    Q_OBJECT
public:
    explicit frmRelatorioResumoDireto(QWidget* pai = nullptr);
    QListWidget* lstArquivos;

    // OK: the chosen line into sArquivoDisquete; none chosen, a message and the window stays.
    void cmdOK_Click();
    // Cancelar: sArquivoDisquete emptied.
    void cmdCancelar_Click();

    // The list of `arquivos`, shown modally; sArquivoDisquete holds the choice afterwards.
    static void Escolhe(QWidget* pai, const QStringList& arquivos);
};

} // namespace zub
