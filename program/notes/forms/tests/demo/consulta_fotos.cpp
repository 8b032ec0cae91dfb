// A consultation note typed in the real main window as a user types it, photographed: run under
// an X server (with a window manager, for the captions), with ZUBWIN_HOME pointing at an empty
// folder. It seeds the folder, starts the program, opens "Consulta Médica", clicks "Novo",
// types a note with two lines in the header window and its line dialog (real key events),
// saves it, reopens it from the folder with "Editar" and prints what the window shows. One PNG
// of the screen per step goes into the folder given as its argument.
//
// The folder actions "Novo" and "Editar" are answered here as the action dispatcher answers
// them (it opens "frmConsultaM1" through the registry of forms with bInclusao and lNrLote),
// until the dispatcher's own registration lands.
//
//     consulta_fotos <pasta das fotos>
#include "Dlls/MDIdll/clsItens.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/SementePrograma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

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

void Passos(QList<std::function<void()>> passos) {
    if (passos.isEmpty()) {
        QApplication::quit();
        return;
    }
    QTimer::singleShot(600, [passos]() mutable {
        passos.takeFirst()();
        Passos(passos);
    });
}

QWidget* Modal() {
    return QApplication::activeModalWidget();
}

// Types into a box of the open modal window with real key events.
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

// Clicks a button of the open modal window once the current step has returned (the click may
// open a modal window of its own).
void Clique(const char* botao) {
    QAbstractButton* b = Modal()->findChild<QAbstractButton*>(QString::fromUtf8(botao));
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
}

void Linha(const QString& nome, const QString& matricula, const QString& dia) {
    Tecla("txtNome", nome);
    Tecla("txtMatricula", matricula);
    Tecla("txtDia", dia);
}

void MostraJanela() {
    QWidget* w = Modal();
    std::printf("%s: %s | %s\n", qPrintable(w->windowTitle()),
                qPrintable(w->findChild<QLineEdit*>(QStringLiteral("mskMesAno"))->displayText()),
                qPrintable(w->findChild<QLineEdit*>(QStringLiteral("txtNumero"))->text()));
    auto* l = w->findChild<QTreeWidget*>(QStringLiteral("lvwReferencias"));
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = l->topLevelItem(i);
        std::printf("  %s %s %s %s\n", qPrintable(it->text(0)), qPrintable(it->text(1)),
                    qPrintable(it->text(2)), qPrintable(it->text(3)));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZubWin"));
    QApplication::setOrganizationName(QStringLiteral("CALDREV"));
    if (argc < 2) {
        std::fprintf(stderr, "uso: consulta_fotos <pasta das fotos>\n");
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);

    defineDialogos(std::make_shared<DialogosPrograma>());
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    defineServicosAbertura(std::make_shared<ServicosPrograma>());
    RegistraShell();
    RegistraNotes();
    CarregaCaminhos();
    if (!QFileInfo::exists(teste::ArquivoPrestadorSemente()))
        teste::SemeiaPrograma();

    frmMDI* m = Main();
    if (!m)
        return 1;
    RegistraFormulario(QStringLiteral("Ação_Novo"), [m](const PedidoFormulario& p) {
        PedidoFormulario f;
        f.nome = QStringLiteral("frmConsultaM1");
        f.pai = p.pai;
        f.argumentos[QStringLiteral("bInclusao")] = true;
        AbreFormulario(f);
        m->oKvInterface().Pastas().Item(p.pasta)->HabilitaAcoes();
    });
    RegistraFormulario(QStringLiteral("Ação_Editar"), [m](const PedidoFormulario& p) {
        PedidoFormulario f;
        f.nome = QStringLiteral("frmConsultaM1");
        f.pai = p.pai;
        f.argumentos[QStringLiteral("bInclusao")] = false;
        f.argumentos[QStringLiteral("lNrLote")] =
            m->oKvInterface().Pastas().Item(p.pasta)->SelectedItem()->Tag().toLongLong();
        AbreFormulario(f);
    });
    auto pasta = [m] { return m->oKvInterface().Pastas().Item(QStringLiteral("ConsultaMedica")); };
    auto acao = [m, pasta](const char* nome) {
        controles::Ferramenta* f = pasta()->BarraAcoes()->ferramenta(QString::fromUtf8(nome));
        QTimer::singleShot(0, m, [m, f] { m->ActiveBar()->clica(f); });
    };

    Passos(
        {[m] {
             m->ActiveBar()->clica(m->ActiveBar()
                                       ->banda(QStringLiteral("Pastas"))
                                       ->ferramenta(QStringLiteral("Pasta:ConsultaMedica")));
             m->ActiveBar()->clica(m->ActiveBar()
                                       ->banda(QStringLiteral("BarraFerramentas"))
                                       ->ferramenta(QStringLiteral("Detalhes")));
         },
         [] { Foto(QStringLiteral("01_pasta_consultas")); },
         [acao] { acao("Ação_Novo"); },
         [] {
             Tecla("mskMesAno", QStringLiteral("112026"));
             Tecla("txtNumero", QStringLiteral("45"));
         },
         [] { Foto(QStringLiteral("02_consulta_nova")); },
         [] { Clique("cmdAdicionar"); },
         [] {
             Linha(QStringLiteral("maria das dores"), QStringLiteral("1000000000017"), QStringLiteral("3"));
         },
         [] { Foto(QStringLiteral("03_lancamento_inclusao")); },
         [] { Clique("cmdSalvarNovo"); },
         [] { Linha(QStringLiteral("José D Ávila"), QStringLiteral("0123456789015"), QStringLiteral("14")); },
         [] { Clique("cmdSalvarNovo"); },
         [] { Clique("cmdCancelar"); },
         [] { Foto(QStringLiteral("04_consulta_duas_linhas")); },
         [] { Clique("cmdOK"); },
         [pasta] {
             const clsItem i = *pasta()->SelectedItem();
             std::printf("item: Lote %s %s %s/%s/%s\n", qPrintable(i.Tag()),
                         qPrintable(i.Categoria().toString()), qPrintable(i.ColText(1)),
                         qPrintable(i.ColText(2)), qPrintable(i.ColText(3)));
             Foto(QStringLiteral("05_pasta_com_a_nota"));
         },
         [acao] { acao("Ação_Editar"); },
         [] {
             MostraJanela();
             Foto(QStringLiteral("06_consulta_reaberta"));
         },
         [] {
             auto* l = Modal()->findChild<QTreeWidget*>(QStringLiteral("lvwReferencias"));
             l->setCurrentItem(l->topLevelItem(1));
             Clique("cmdEditar");
         },
         [] { Foto(QStringLiteral("07_lancamento_edicao")); },
         [] { Clique("cmdCancelar"); },
         [] { Clique("cmdCancelar"); },
         [m] {
             m->ActiveBar()->clica(
                 m->ActiveBar()->banda(QStringLiteral("mnuArquivo"))->ferramenta(QStringLiteral("Sair")));
         }});
    return app.exec();
}
