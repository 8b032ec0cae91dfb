// The transmission subsystem's answers to what the opening of the databases asks (client
// preparation, parameter-file tags, registration and validation of the provider); every other
// service goes to the program's services it wraps. Installed at start-up as:
//     defineServicosAbertura(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
#pragma once

#include "program/core/bd/ServicosAbertura.h"

#include <QString>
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
    void RepeteValidacaoNubrixel() override;
    QString TomaAvisoConfiguracaoTransmissao() override;
    void ControlaAcessoPastas(int tipo) override;

private:
    std::shared_ptr<ServicosAbertura> m_outros;
};

// The window in which a transfer of the transmission library shows its progress: the library's
// title, the range, the position and the step under way, all already in Unicode. The library
// calls it on the thread that runs the transfer, inside the transfer: an implementation keeps
// itself repainted on that thread.
class JanelaProgressoTransmissao {
public:
    virtual ~JanelaProgressoTransmissao() = default;
    // False when there is no window to show (the transfer then runs without one).
    virtual bool abre(const QString& titulo) = 0;
    virtual void faixa(int maximo) = 0;
    virtual void posicao(int valor) = 0;
    virtual void etapa(const QString& texto) = 0;
    virtual void fecha() = 0;
};

// Installs the window the next transfers show (empty: none, the library's default).
void DefineJanelaProgressoTransmissao(std::shared_ptr<JanelaProgressoTransmissao> janela);

// The program's try of the transfer under way (`tentativa` of at most `de`), said in the title of the
// windows the library opens from the second try on: "Nubrixel enviando arquivo (tentativa 2 de 6)".
// 0: none (the library's title alone).
void DefineTentativaTransferencia(int tentativa, int de = 0);

// Routes the transmission library's message boxes to the program's dialogs, its progress window
// to the window installed above and its request to end the process to the program's end. Called
// once at start-up.
void InstalaJanelasQnt500();

// Hands the transmission library the program's clock (relogio(), plataforma/Relogio.h), read anew at
// each of the library's readings: the dates of its log and of the files it names, its connection's
// idle limit and how long a reply has been waited for follow whatever clock the program has (a clock
// a test pins or moves, installed before or after this). The library keeps the state of its clock in
// itself (qnt500/Relogio.h): without this it counts the system's time. Called once at start-up, before
// the library is used.
void InstalaRelogioQnt500();

} // namespace zub
