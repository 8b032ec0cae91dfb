// The window "Arquivamento de Arquivos": the notes and bills of a period moved into an archive
// file, the database compacted, the open folders refreshed and the statistics shown.
#pragma once

#include <QDialog>

class QPushButton;

namespace zub::datelva {
class ctlDatelva;
}

namespace zub {

using datelva::ctlDatelva;

class frmArquivamento : public QDialog {
    Q_OBJECT
public:
    explicit frmArquivamento(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    void OK();

protected:
    void showEvent(QShowEvent* e) override;

private:
    ctlDatelva* ctlDataInicial;
    ctlDatelva* ctlDataFinal;
    QPushButton* cmdOK;
    QPushButton* cmdCancelar;
};

} // namespace zub
