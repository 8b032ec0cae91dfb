// A new user's first start, photographed: run under an X server with ZUBWIN_HOME pointing at an
// empty folder. The data folder gets the insurer's configuration database (with one provider
// type) and the fake document-exchange server of the library's tests answers on 127.0.0.1.
// The program then starts as ZubWin does, and the dialogs are answered as a user would: "Sim"
// to the provider question, the provider form typed key by key and confirmed, the provider's
// password typed when the client asks for it. Writes PNGs of the screen into the folder given
// as its argument and prints the main window's caption.
//
//     prestadores_foto <pasta das fotos>
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/tests/demo/ServidorFoto.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace zub;
using zub::foto::Foto;

namespace {

bool g_preenchido = false;

// The click runs after the polling timer's call has returned: a window it opens runs its own
// loop, in which the timer must be free to fire again.
void Clica(QWidget* janela, const QString& texto) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (QString(b->text()).remove(QLatin1Char('&')) == texto) {
            QTimer::singleShot(0, b, [b] { b->click(); });
            return;
        }
    }
    std::printf("botão %s não encontrado\n", qPrintable(texto));
}

void Digita(QWidget* janela, const char* nome, const char* texto) {
    auto* l = janela->findChild<QLineEdit*>(QString::fromLatin1(nome));
    if (!l)
        return;
    l->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(l, QString::fromLatin1(texto), Qt::NoModifier, 20);
}

// Answers whatever modal window is up, as the user would.
void Responde() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        return;
    if (auto* m = qobject_cast<QMessageBox*>(w)) {
        std::printf("mensagem [%s]: %s\n", qPrintable(m->windowTitle()), qPrintable(m->text()));
        if (m->text().contains(QStringLiteral("É necessário cadastrar"))) {
            Foto(QStringLiteral("01_controle_de_prestadores"));
            Clica(m, QStringLiteral("Sim"));
        } else {
            Clica(m, QStringLiteral("OK"));
        }
        return;
    }
    if (auto* i = qobject_cast<QInputDialog*>(w)) {
        std::printf("entrada [%s]: %s\n", qPrintable(i->windowTitle()), qPrintable(i->labelText()));
        i->setTextValue(QStringLiteral("654321"));
        QTimer::singleShot(0, i, [i] { i->accept(); });
        return;
    }
    if (w->objectName() == QLatin1String("frmManutencaoPrestador") && !g_preenchido) {
        g_preenchido = true;
        Digita(w, "txtNome", "clinica sao lucas");
        Digita(w, "txtNumero", "125"); // its check digit is sound
        auto* tipo = w->findChild<QComboBox*>(QStringLiteral("cboTipoPrest"));
        tipo->setFocus(Qt::TabFocusReason);
        // The delivered types come first; the clinic type of this run is picked by its code.
        tipo->setCurrentIndex(std::max(0, tipo->findText(QStringLiteral("02"), Qt::MatchStartsWith)));
        Digita(w, "txtCGC", "11222333000181");
        Digita(w, "txtTelefone", "1133334444");
        Digita(w, "txtRespInfo", "maria souza");
        Digita(w, "txtEndereco", "rua das flores, 20");
        Digita(w, "txtCidade", "campinas");
        Digita(w, "txtCodUsuario", "020001250001");
        Foto(QStringLiteral("02_inclusao_de_prestador"));
        Clica(w, QStringLiteral("OK"));
        return;
    }
    // Anything else (the error window) is shown and reported, and the run ends there.
    static bool visto = false;
    if (!visto) {
        visto = true;
        std::printf("janela inesperada: %s\n", qPrintable(w->objectName()));
        for (QLineEdit* l : w->findChildren<QLineEdit*>())
            std::printf("  %s: %s\n", qPrintable(l->objectName()), qPrintable(l->text()));
        Foto(QStringLiteral("99_janela_inesperada"));
    }
}

bool SemeiaInstalacao() {
    CriaBancosIniciais();
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ModeloConfiguracao()).constData(), &bd, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return false;
    const int r =
        sqlite3_exec(bd,
                     "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, "
                     "TR85) SELECT '02', 'Clínica', 1, 1, 1, 1, 1, 0, 0 WHERE NOT EXISTS "
                     "(SELECT 1 FROM TipoPrestador WHERE Codigo = '02')",
                     nullptr, nullptr, nullptr);
    sqlite3_close(bd);
    return r == SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "prestadores_foto <pasta das fotos>"))
        return 2;
    foto::PreparaPrograma(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
    RegistraTudo();
    if (!SemeiaInstalacao()) {
        std::fprintf(stderr, "a instalação não pôde ser preparada\n");
        return 1;
    }

    // The fake service, and the library's settings pointing at it.
    qnt500::teste::ServidorFalso servidor;
    if (!foto::ApontaParaServidor(servidor))
        return 1;
    const QString codigo = QStringLiteral("020001250001");
    const std::optional<QString> senha = CodificaSenhaPrestador(QStringLiteral("65432100"));
    if (!senha)
        return 1;
    foto::AceitaPrestador(servidor, codigo, *senha);

    QTimer respostas;
    QObject::connect(&respostas, &QTimer::timeout, &Responde);
    respostas.start(400);
    frmMDI* m = Main();
    respostas.stop();
    if (!m || EncerramentoPedido())
        return 1;
    const QString titulo = m->windowTitle();
    std::printf("título: %s\n", qPrintable(titulo));
    std::printf("prestador validado: %s\n", bUsuarioNubrixelValido ? "sim" : "não");
    QTimer::singleShot(700, [] { Foto(QStringLiteral("03_janela_principal")); });
    QTimer::singleShot(1000, [] { QApplication::quit(); });
    app.exec();
    return titulo.endsWith(QStringLiteral(" - clinica sao lucas")) ? 0 : 3;
}
