// "Atualização da Tabela de CID": the file with the disease-code list (the insurer's or the
// health ministry's), its import with progress and cancel, and its result.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zub {

class PaginasImportacao;

class frmAtualCID : public QDialog {
    Q_OBJECT
public:
    explicit frmAtualCID(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

private:
    void escolheArquivo();
    void inicia();
    void mostraQuantidade();
    PaginasImportacao* tabAtualiza;
    QLineEdit* txtArquivoCID;
    QLabel* lblInstalados;
};

} // namespace zub
