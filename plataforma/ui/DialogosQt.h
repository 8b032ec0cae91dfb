// The real dialogs: Qt message boxes, input boxes, file pickers and the printer dialog.
// The error window belongs to the program's main window; the program derives from this class
// and shows its own error form in mostraErro.
#pragma once

#include "plataforma/Dialogos.h"

class QWidget;

namespace zub {

class DialogosQt : public Dialogos {
public:
    Resposta mensagem(const Mensagem& m) override;
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool senha) override;
    QString abreArquivo(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QStringList abreArquivos(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString salvaArquivo(const QString& titulo, const QString& caminho, const QString& filtro) override;
    QString escolhePasta(const QString& titulo, const QString& inicial) override;
    bool escolheImpressora(QPrinter& impressora) override;
    bool mostraErro(const DadosErro& dados) override;

protected:
    // The window that owns the dialogs: the active window, if any.
    static QWidget* dono();
};

} // namespace zub
