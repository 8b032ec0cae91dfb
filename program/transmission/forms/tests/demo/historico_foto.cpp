// Photographs the transmission history window: run under an X server with ZUBWIN_HOME pointing
// at an empty folder. The fake document-exchange server of the library's tests answers the
// history queries on 127.0.0.1; the PNG goes into the folder given as the argument.
//
//     historico_foto <pasta das fotos>
#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/forms/frmHistorico.h"
#include "program/transmission/forms/tests/demo/ServidorFoto.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace zub;

namespace {

// Builds one history record as tag pairs ended by CRLF. Rot is 10000000 + n, so n = 1 gives
// "10000001" and each record number stays eight digits while n is below 90000000.
std::string Registro(int n, const char* data, const char* hora, const std::string& arquivo, const char* modo,
                     int tam, const char* tipo) {
    return "<Rot>" + std::to_string(10000000 + n) + "</Rot><DMATransm>" + data + "</DMATransm><HMSTransm>" +
           hora + "</HMSTransm><ArqDest>" + arquivo + "</ArqDest><Modo>" + modo + "</Modo><Tam>" +
           std::to_string(tam) + "</Tam><CodTrans>" + tipo + "</CodTrans>\r\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "historico_foto <pasta das fotos>"))
        return 2;
    defineDialogos(std::make_shared<DialogosPrograma>());
    GarantePastaPrograma();
    IniciaCaminhosNubrixel();
    // IniciaCaminhosNubrixel has to run first so that caminhoNubrixel is set before the folder is
    // created.
    QDir().mkpath(caminhoNubrixel);
    // Same provider code as the one inside every ArqDest name of the records below.
    sCodigoNubrixel = QStringLiteral("020001230001");

    qnt500::teste::ServidorFalso servidor;
    if (!foto::ApontaParaServidor(servidor))
        return 1;
    // Every request reaches this handler. Only ConsultaEnviados gets the four records; any other
    // request gets an empty payload, still wrapped by RespostaPara.
    servidor.DefineTratador([](const qnt500::teste::Pedido& p) {
        std::string payload;
        if (p.Nome() == ConsultaEnviados) {
            payload = Registro(1, "02/03/2026", "09:14:02", "SMHD020001230001457316804513017020326.035", "E",
                               12, "SMHD") +
                      Registro(2, "02/03/2026", "09:14:40", "SMHP020001230001457316804513017020326.zip", "E",
                               840, "SMHP") +
                      Registro(3, "27/02/2026", "17:02:11", "SMHA020001230001457316804513016270226.075", "E",
                               9, "SMHA") +
                      Registro(4, "10/02/2026", "11:30:55", "SMHC020001230001457316804513015100226.055", "E",
                               31, "SMHC");
        }
        return qnt500::teste::RespostaPara(p, payload);
    });

    auto* janela = new frmHistorico;
    // The timers form a fixed sequence: show at 300 ms, photograph 900 ms later, close and quit at
    // 1500 ms.
    QTimer::singleShot(300, [janela] { janela->show(); });
    QTimer::singleShot(1200, [] { foto::Foto(QStringLiteral("historico_transmissoes")); });
    QTimer::singleShot(1500, [janela] {
        janela->close();
        QApplication::quit();
    });
    const int r = app.exec();
    // The window was created without a parent, so main deletes it itself once the event loop has
    // returned.
    delete janela;
    return r;
}
