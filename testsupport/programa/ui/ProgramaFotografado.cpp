#include "testsupport/programa/ui/ProgramaFotografado.h"

#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/ServicosPrograma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace zub::foto {

namespace {

QString g_pasta;
QString g_prefixo;

} // namespace

bool PreparaFotos(int argc, char** argv, const char* uso) {
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    QApplication::setOrganizationName(QStringLiteral("CALDREV"));
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s\n", uso);
        return false;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);
    return true;
}

QString PastaFotos() {
    return g_pasta;
}

void DefinePrefixoFotos(const QString& prefixo) {
    g_prefixo = prefixo;
}

void Foto(const QString& nome) {
    QApplication::processEvents();
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString arquivo = g_pasta + QLatin1Char('/') + g_prefixo + nome + QStringLiteral(".png");
    p.save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

void Passos(QList<std::function<void()>> passos, int intervalo) {
    if (passos.isEmpty()) {
        QApplication::quit();
        return;
    }
    QTimer::singleShot(intervalo, [passos, intervalo]() mutable {
        passos.takeFirst()();
        Passos(passos, intervalo);
    });
}

void PreparaPrograma(std::shared_ptr<ServicosAbertura> servicos) {
    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    defineServicosAbertura(servicos ? std::move(servicos) : std::make_shared<ServicosPrograma>());
    RegistraShell();
    IniciaCaminhosNubrixel();
}

void SemeiaPastaPrograma(const teste::Semente& s) {
    CarregaCaminhos();
    if (!QFileInfo::exists(teste::ArquivoPrestadorSemente()))
        teste::SemeiaPrograma(s);
}

frmMDI* IniciaPrograma(const std::function<void()>& registra, const teste::Semente& s) {
    PreparaPrograma();
    if (registra)
        registra();
    SemeiaPastaPrograma(s);
    return Main();
}

QWidget* Modal() {
    return QApplication::activeModalWidget();
}

void Tecla(const char* campo, const QString& texto) {
    auto* c = Modal()->findChild<QLineEdit*>(QString::fromUtf8(campo));
    c->setFocus(Qt::TabFocusReason);
    for (const QChar ch : texto) {
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c, &aperta);
        QApplication::sendEvent(c, &solta);
    }
}

void Clique(const char* botao) {
    QAbstractButton* b = Modal()->findChild<QAbstractButton*>(QString::fromUtf8(botao));
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
}

} // namespace zub::foto
