// "Arquivos PDF": the picker of a complementary-care line's PDF file. It lists the PDF files of
// the configured folder, preselects the file of the line dialog's field when its name is one
// of them (exactly), and puts the chosen one (folder and name) into that field; "Limpar o
// campo" (and Escape) empties the field; "Cancelar" leaves it as it was.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zub {

class frmAtendComplM3 : public QDialog {
    Q_OBJECT
public:
    // `campo`: the line dialog's file field, read and written.
    frmAtendComplM3(QWidget* pai, QLineEdit* campo, const QString& pastaPDF);

    // The buttons' work (public for the tests that drive them).
    void OK();
    void Cancelar();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* m_campo;
    QString m_pastaPDF;
    QListWidget* m_File1;
    bool m_cancelando = false;
};

} // namespace zub
