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
#include "program/notes/forms/RegistraNotes.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace zub;
using namespace zub::foto;

namespace {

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
    if (!foto::PreparaFotos(argc, argv, "consulta_fotos <pasta das fotos>"))
        return 2;
    frmMDI* m = foto::IniciaPrograma(RegistraNotes);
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
         }},
        600);
    return app.exec();
}
