// The transmission subsystem's answers to what the opening of the databases asks (client
// preparation, parameter-file tags, registration and validation of the provider); every other
// service goes to the program's services it wraps. Installed at start-up as:
//     defineServicosAbertura(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
#pragma once

#include "program/core/bd/ServicosAbertura.h"

#include <memory>

namespace zub {

class ServicosTransmissao : public ServicosAbertura {
public:
    explicit ServicosTransmissao(std::shared_ptr<ServicosAbertura> outros = {});

    void pastasNubrixel() override;
    QString pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo) override;
    void gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) override;
    void RegistraParametrosNubrixel() override;
    void ValidaPrestadorNubrixel() override;
    void ControlaAcessoPastas(int tipo) override;

private:
    std::shared_ptr<ServicosAbertura> m_outros;
};

// Routes the transmission library's message boxes to the program's dialogs and its request to
// end the process to the program's end. Called once at start-up.
void InstalaJanelasQnt500();

} // namespace zub
