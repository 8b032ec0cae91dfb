// Photographs the transmission settings window of a validated provider: run under an X server
// with ZUBWIN_HOME pointing at an empty folder. It seeds the program folder and the provider's
// document-exchange password, starts the fake document-exchange server of the library's tests
// on 127.0.0.1, starts the program as ZubWin does (the opening registers and validates the
// provider), and writes PNGs of the screen into the folder given as its argument.
//
//     transmissao_foto <pasta das fotos>
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/RegistraTransmission.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <sqlite3.h>

#include <cstdio>

using namespace zub;

namespace {

QString g_pasta;

void Foto(const QString& nome) {
    QApplication::processEvents();
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString arquivo = g_pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    p.save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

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
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    QApplication::setOrganizationName(QStringLiteral("CALDREV"));
    if (argc < 2) {
        std::fprintf(stderr, "uso: transmissao_foto <pasta das fotos>\n");
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);

    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
    RegistraTransmission();
    IniciaCaminhosNubrixel();
    CarregaCaminhos();
    if (!QFileInfo::exists(teste::ArquivoPrestadorSemente()))
        teste::SemeiaPrograma();

    // The fake service, and the library's settings pointing at it.
    qnt500::teste::ServidorFalso servidor;
    const QString conf = caminhoAplicacao + QStringLiteral("qnt500.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor.porta())));
    f.close();
    if (Qnt500DefineConfiguracao(QFile::encodeName(conf).constData()) != 1) {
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
    qnt500::teste::Catalogo& c = servidor.catalogo();
    c.codUsuario = CodigoUsuarioServico;
    c.usuarioServico = std::string(CodigoUsuarioServico) + "00";
    c.subCodigo = (codigo + QStringLiteral("00")).toStdString();
    c.prestador = codigo.left(8).toStdString();
    c.senhaPrestador = senha->toStdString();
    c.ticket = qnt500::teste::TicketPara(qnt500::teste::ChavesDeTeste(), c.blocoSenha);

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
