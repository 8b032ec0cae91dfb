// The transmission settings window: the folder of the PDF files of complementary-care lines,
// the client's parameter file opened in the user's editor, and the password change through the
// outside client.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLineEdit;

namespace zub {

class frmLaudosOnlineConfiguracao : public QDialog {
    Q_OBJECT
public:
    explicit frmLaudosOnlineConfiguracao(QWidget* pai = nullptr);

    // The main window's tool "ConfiguracaoLaudos": shows the window modally.
    static void Mostra(QWidget* pai);

    // How a file is opened in the user's editor (the desktop's handler by default); tests
    // replace it. Answers false when nothing could open it.
    using AbridorArquivo = std::function<bool(const QUrl&)>;
    static void DefineAbridor(AbridorArquivo abridor);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuscaArquivo();
    void EditaParametros();
    void Ok();

    QLineEdit* txtPastaPDF;
    QLineEdit* txtPastaNubrixel;
};

} // namespace zub
