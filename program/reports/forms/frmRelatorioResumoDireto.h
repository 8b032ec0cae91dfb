// The diskette route of the summary: the billing files found on the diskette, the user's
// choice among several (frmRelatorioResumoDireto), and the summary of the chosen one.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

namespace zub {

// The name (without folder) of the billing file chosen on the diskette, or empty.
extern QString sArquivoDisquete;

// The folder the diskette is mounted on: $ZUBWIN_DISQUETE when set, else "/media/floppy/".
QString PastaDisquete();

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
