/*
 * Helpers for screenshot programs that read the output folder from the command line, prepare and
 * seed the program, then drive its windows with timers inside the Qt event loop and save grabs of
 * the screen. g_pasta and g_prefixo are set by PreparaFotos and DefinePrefixoFotos and read by
 * Foto. The usual order is PreparaFotos, then IniciaPrograma (PreparaPrograma, the optional
 * registration, seeding, Main), then Passos or FotografaGeracao, and both of these end the event
 * loop with quit.
 */
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Dialogos.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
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
    // The names are set before the arguments are checked; argv[1] is the photo folder, and without
    // it the usage goes to stderr.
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
    // grabWindow(0) grabs the whole primary screen, not a single window.
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    // With prefix "a_" and name "menu" the file is g_pasta/a_menu.png; its path is printed on
    // stdout.
    const QString arquivo = g_pasta + QLatin1Char('/') + g_prefixo + nome + QStringLiteral(".png");
    p.save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

void Passos(QList<std::function<void()>> passos, int intervalo) {
    if (passos.isEmpty()) {
        QApplication::quit();
        return;
    }
    // The list is copied into the timer and shortened one step at a time. With three steps and an
    // interval of 500 they run at about 500, 1000 and 1500 ms, and the empty list that follows
    // quits at once.
    QTimer::singleShot(intervalo, [passos, intervalo]() mutable {
        passos.takeFirst()();
        Passos(passos, intervalo);
    });
}

void PreparaPrograma(std::shared_ptr<ServicosAbertura> servicos) {
    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    // A null `servicos` gives the program's own opening services.
    defineServicosAbertura(servicos ? std::move(servicos) : std::make_shared<ServicosPrograma>());
    RegistraShell();
    RegistraLayoutsArquivos();
    RegistraLayoutsReports();
    IniciaCaminhosNubrixel();
}

void SemeiaPastaPrograma(const teste::Semente& s) {
    CarregaCaminhos();
    // Seeds only when the provider database is missing, so a second run over the same folder keeps
    // its data and never reaches the copy that would fail.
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

int FotografaGeracao(frmMDI& m, const QString& pasta, int mes, const FotosGeracao& fotos) {
    QDir().mkpath(pastaSMH);
    m.AbrePasta(m.oKvInterface().Pastas().Item(pasta));
    m.MontaPasta(pasta);

    // Answers the windows as they come: the generation window, the outcome, the report.
    int etapa = 0;
    // Polls the active modal widget every 200 ms; the stage checks make each window get handled
    // once, though the poll sees it many times.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = Modal();
        if (!w)
            return;
        auto* gerar = w->findChild<QPushButton*>(QStringLiteral("cmdGerar"));
        if (gerar && etapa == 0) {
            etapa = 1;
            // `mes` is used directly as the combo box index.
            w->findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(mes);
            w->findChild<QPushButton*>(QStringLiteral("cmdMarcar"))->click();
            QTimer::singleShot(500, w, [w, gerar, &fotos] {
                Foto(fotos.janela);
                // The click is queued behind the photo, so the grab ends before the generation
                // starts.
                QTimer::singleShot(0, w, [gerar] { gerar->click(); });
            });
        } else if (auto* b = qobject_cast<QMessageBox*>(w); b && etapa == 1) {
            etapa = 2;
            QTimer::singleShot(500, b, [b, &fotos] {
                Foto(fotos.resultado);
                for (QAbstractButton* bt : b->buttons())
                    if (b->buttonRole(bt) == QMessageBox::YesRole) {
                        bt->click();
                        return;
                    }
            });
        } else if (auto* r = qobject_cast<frmRelatorioNoVideo*>(w); r && etapa == 2) {
            etapa = 3;
            QTimer::singleShot(1500, r, [r, &fotos] {
                Foto(fotos.relatorio);
                r->reject();
            });
        }
    });
    vigia.start(200);
    // The folder's photo comes at 800 ms and the action at 1200 ms; the final photo and quit are
    // scheduled only once ExecutaAcaoPasta returns, 800 ms later. The references captured stay
    // valid because every timer fires inside exec.
    QTimer::singleShot(800, [&fotos] { Foto(fotos.pasta); });
    QTimer::singleShot(1200, [&m, &pasta, &fotos] {
        ExecutaAcaoPasta(m, pasta, QStringLiteral("Ação_GeraArquivo"));
        QTimer::singleShot(800, [&fotos] {
            Foto(fotos.depois);
            QApplication::quit();
        });
    });
    const int r = QApplication::exec();
    return etapa == 3 ? r : 3;
}

QWidget* Modal() {
    return QApplication::activeModalWidget();
}

void Tecla(const char* campo, const QString& texto) {
    // Needs an open modal widget holding a QLineEdit of that name; otherwise a null pointer is
    // used.
    auto* c = Modal()->findChild<QLineEdit*>(QString::fromUtf8(campo));
    c->setFocus(Qt::TabFocusReason);
    for (const QChar ch : texto) {
        // Key code 0 with text: the field receives only the character, sent synchronously as a
        // press and a release.
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c, &aperta);
        QApplication::sendEvent(c, &solta);
    }
}

void Clique(const char* botao) {
    QAbstractButton* b = Modal()->findChild<QAbstractButton*>(QString::fromUtf8(botao));
    // The click is queued with `b` as context, so it runs after the caller returns (a click that
    // opens a modal window does not block the caller) and is dropped if the button is gone.
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
}

} // namespace zub::foto
