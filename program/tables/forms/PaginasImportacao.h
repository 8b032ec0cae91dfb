// The three pages of a folder import: the caller's page 0 (the folder), the progress page
// ("Importando Arquivos...", step text, bar, "Cancelar") and the result page (text, success or
// failure picture, "Fechar"). Only the page showing is enabled.
#pragma once

#include "program/tables/ImportaBrasindiceDbf.h"

#include <QStackedWidget>

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zub {

// A wrapping label (named when `nome` is given), and a named button.
QLabel* RotuloImportacao(const QString& texto, const char* nome = nullptr, bool negrito = false);
QPushButton* BotaoImportacao(const QString& texto, const char* nome);
// The open-file dialog of an import file ("Caminho do Arquivo", *.txt) starting in `pasta`; the
// chosen name goes into the box, with the warning when it does not end in ".txt".
void EscolheArquivoTxt(QLineEdit* caixa, const QString& pasta);
// Adds to page 0's grid, from row `linha`, the folder box "txtCaminhoBD" with its "...." button
// (the folder picker "Selecione a pasta"), then "Iniciar" (runs `iniciar`) and "Fechar" (closes
// `janela`). Returns the folder box.
QLineEdit* AdicionaPasta(QGridLayout* l, int linha, QDialog* janela, const std::function<void()>& iniciar);

class PaginasImportacao : public QStackedWidget {
    Q_OBJECT
public:
    explicit PaginasImportacao(QWidget* pagina0, QWidget* pai = nullptr);

    void mostraPagina(int pagina);
    // Runs an import on the progress page and shows its result page: the check mark after a
    // success, the information mark after a "Cancelar" the user chose on a question of the
    // import, the error mark after a failure or the "Cancelar" of this page (the information
    // mark where cancelarInforma() was called).
    void executa(
        const std::function<ImportacaoBrasindiceDbf::Resultado(const ImportacaoBrasindiceDbf::Progresso&)>& f,
        const std::function<QString()>& textoFinal);
    // The "Cancelar" of this page stops an import the clerk chose to stop, no failure: the
    // result page shows the information mark after it (the disease-code import).
    void cancelarInforma() { m_cancelarInforma = true; }
    QLabel* lblMsgFinal;
    QPushButton* cmdFechar1;

private:
    QLabel* lblMensagem;
    QProgressBar* prgAtualiza;
    QPushButton* cmdCancel;
    QLabel* pctCerto;
    QLabel* pctErrado;
    QLabel* pctInformacao;
    bool m_cancelado = false;
    bool m_cancelarInforma = false;
};

} // namespace zub
