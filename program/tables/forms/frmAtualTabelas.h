// "Atualização de Despesas e Honorários": the folder of the expense and fee code files, the
// import with progress and cancel, and its result.
#pragma once

#include <QDialog>

class QLineEdit;

namespace zub {

class PaginasImportacao;

class frmAtualTabelas : public QDialog {
    Q_OBJECT
public:
    explicit frmAtualTabelas(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

private:
    void inicia();
    PaginasImportacao* tabAtualiza;
    QLineEdit* txtCaminhoBD;
};

// "Atualização Unidades de Medida": the units file and its import.
class frmAtualUnidadeMedida : public QDialog {
    Q_OBJECT
public:
    explicit frmAtualUnidadeMedida(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

private:
    void escolheArquivo();
    QLineEdit* txtArquivoUnidadeMedida;
};

} // namespace zub
