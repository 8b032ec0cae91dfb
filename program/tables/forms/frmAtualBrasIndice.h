// "Atualização do BrasIndice": tab "Importação" loads the three text exports; tab "Versão DOS"
// (shown after a right click on the instruction text) loads the dBase tables of the DOS
// edition with progress, cancel and a result page.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace zub {

class PaginasImportacao;

class frmAtualBrasIndice : public QDialog {
    Q_OBJECT
public:
    explicit frmAtualBrasIndice(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* abaWindows();
    QWidget* abaDos();
    void escolheArquivo(int indice);
    void iniciaWindows();
    void iniciaDos();

    QTabWidget* tabVersao;
    QWidget* m_abaDos;
    QLabel* Label6;
    QLineEdit* m_arquivos[3];
    PaginasImportacao* tabAtualiza;
    QLineEdit* txtCaminhoBD;
};

} // namespace zub
