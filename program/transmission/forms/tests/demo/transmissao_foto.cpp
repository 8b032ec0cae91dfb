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

namespace {

bool GravaSenha(const QString& senha) {
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(teste::ArquivoPrestadorSemente()).constData(), &bd,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // A template older than the column gets it as the opening would add it.
    sqlite3_exec(bd, "ALTER TABLE Prestador ADD COLUMN senhaNubrixel TEXT", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(bd, "UPDATE Prestador SET senhaNubrixel = ?", -1, &st, nullptr);
    const QByteArray s = senha.toLatin1();
    sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(bd);
    return ok;
}

} // namespace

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
    const QString codigo = QStringLiteral("020001230001");
    const std::optional<QString> senha = CodificaSenhaPrestador(QStringLiteral("65432100"));
    if (!senha || !GravaSenha(*senha)) {
        std::fprintf(stderr, "a senha do prestador não pôde ser gravada\n");
        return 1;
    }
    QDir().mkpath(caminhoNubrixel);
    QFile p(caminhoNubrixel + nomeArquivoParametros);
    if (!p.open(QIODevice::WriteOnly))
        return 1;
    p.write(("<CodUsuario>" + codigo + "</CodUsuario>\r\n<Controle></Controle>\r\n").toLatin1());
    p.close();
    foto::AceitaPrestador(servidor, codigo, *senha);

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
