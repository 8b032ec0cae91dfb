// Photographs the transmission settings window of a validated provider: run under an X server
// with ZUBWIN_HOME pointing at an empty folder. It seeds the program folder and the provider's
// document-exchange password, starts the fake document-exchange server of the library's tests
// on 127.0.0.1, starts the program as ZubWin does (the opening registers and validates the
// provider), and writes PNGs of the screen into the folder given as its argument.
//
//     transmissao_foto <pasta das fotos>
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/RegistraTransmission.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "program/transmission/forms/tests/demo/ServidorFoto.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <sqlite3.h>

#include <cstdio>

using namespace zub;
using zub::foto::Foto;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "transmissao_foto <pasta das fotos>"))
        return 2;
    foto::PreparaPrograma(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
    RegistraTransmission();
    foto::SemeiaPastaPrograma();

    // The fake service, and the library's settings pointing at it.
    qnt500::teste::ServidorFalso servidor;
    if (!foto::ApontaParaServidor(servidor)) {
        std::fprintf(stderr, "configuração da biblioteca recusada\n");
        return 1;
    }
    if (!foto::PreparaPrestadorNoServidor(servidor, QStringLiteral("020001230001"),
                                          QStringLiteral("65432100"))) {
        std::fprintf(stderr, "a senha do prestador não pôde ser gravada\n");
        return 1;
    }

    frmMDI* m = Main();
    if (!m)
        return 1;
    std::printf("prestador validado: %s\n", bUsuarioNubrixelValido ? "sim" : "não");
    auto* janela = new frmLaudosOnlineConfiguracao(m);
    QTimer::singleShot(700, [] { Foto(QStringLiteral("01_janela_principal_validado")); });
    QTimer::singleShot(1000, [janela] { janela->show(); });
    QTimer::singleShot(1700, [] { Foto(QStringLiteral("02_configuracao_transmissao")); });
    QTimer::singleShot(2000, [janela] {
        janela->close();
        QApplication::quit();
    });
    const int r = app.exec();
    return bUsuarioNubrixelValido ? r : 3;
}
