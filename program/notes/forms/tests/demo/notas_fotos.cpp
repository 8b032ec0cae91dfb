// An emergency-care note and a complementary-care note typed in the real main window as a user
// types them, photographed: run under an X server (with a window manager, for the captions),
// with ZUBWIN_HOME pointing at an empty folder. It seeds the folder (two PDF files in the PDF
// folder, a material-and-medicine code for both kinds), starts the program, and for each kind
// opens its folder, clicks "Novo", types the header and two lines in the line dialog (real key
// events; the complementary-care line takes its file through the picker "Arquivos PDF"),
// saves, and reopens the note with "Editar" to print what the window shows. One PNG of the
// screen per step goes into the folder given as its argument.
//
//     notas_fotos <pasta das fotos>
#include "Dlls/MDIdll/clsItens.h"
#include "program/core/ArquivoPDFNota.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace zub;
using namespace zub::foto;

namespace {

// Prints the modal header window's title, displayed period and number, then each row of
// lvwReferencias with all its columns joined by " | ". It must run while the header window is the
// modal one.
void MostraJanela() {
    QWidget* w = Modal();
    std::printf("%s: %s | %s\n", qPrintable(w->windowTitle()),
                qPrintable(w->findChild<QLineEdit*>(QStringLiteral("mskMesAno"))->displayText()),
                qPrintable(w->findChild<QLineEdit*>(QStringLiteral("txtNumero"))->text()));
    auto* l = w->findChild<QTreeWidget*>(QStringLiteral("lvwReferencias"));
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = l->topLevelItem(i);
        QStringList c;
        for (int j = 0; j < l->columnCount(); ++j)
            c << it->text(j);
        std::printf("  %s\n", qPrintable(c.join(QStringLiteral(" | "))));
    }
}

// Picks tab i of the first QTabWidget in the modal window; the steps go to index 1 before clicking
// cmdAdicionar.
void Aba(int i) {
    Modal()->findChild<QTabWidget*>()->setCurrentIndex(i);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A bad argument list ends the run with 2 before any window is built.
    if (!foto::PreparaFotos(argc, argv, "notas_fotos <pasta das fotos>"))
        return 2;
    // The program is prepared and the note forms are registered before the program folder is
    // seeded and the PDF folder is made.
    foto::PreparaPrograma();
    RegistraNotes();
    foto::SemeiaPastaPrograma();
    QDir().mkpath(caminhoPDF);
    // Two files are seeded, one with a lower-case and one with an upper-case extension; the picker
    // step later takes row 0 of its list.
    for (const char* nome : {"laudo_ana_souza.pdf", "Hemograma_Bia.PDF"}) {
        QFile f(caminhoPDF + QString::fromUtf8(nome));
        // Big enough for the transmission's size check, which the line applies when it is chosen.
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("%PDF-1.4\n").append(QByteArray(TamanhoMinimoPDFNota + 1024, ' ')));
    }

    frmMDI* m = Main();
    // Without a main window the run ends with 1.
    if (!m)
        return 1;
    // Seeds code 10101012 as an HonMtMd entry for TR 35 and TR 55. The NOT EXISTS guard, with both
    // placeholders bound to the same TR, keeps a rerun on the same folder from adding a second
    // row. Lines typed below with this code open their value box; 40302016 is not seeded.
    for (int tr : {35, 55})
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                           "SELECT ?, 'HonMtMd', '10101012', 'Mat/Med', 1 WHERE NOT EXISTS (SELECT 1 "
                           "FROM ConfigDados WHERE TR = ? AND DescrDado = 'HonMtMd' AND Valor = '10101012')"),
            {tr, tr});
    // Opens the folder through its tool in the "Pastas" band, then switches the list to the
    // "Detalhes" view.
    auto abrePasta = [m](const char* nome) {
        m->ActiveBar()->clica(m->ActiveBar()
                                  ->banda(QStringLiteral("Pastas"))
                                  ->ferramenta(QStringLiteral("Pasta:") + QString::fromUtf8(nome)));
        m->ActiveBar()->clica(m->ActiveBar()
                                  ->banda(QStringLiteral("BarraFerramentas"))
                                  ->ferramenta(QStringLiteral("Detalhes")));
    };
    // The tool is looked up now, but the click is deferred to the event loop, so the step returns
    // before the action opens its note window.
    auto acao = [m](const char* pasta, const char* nome) {
        controles::Ferramenta* f = m->oKvInterface()
                                       .Pastas()
                                       .Item(QString::fromUtf8(pasta))
                                       ->BarraAcoes()
                                       ->ferramenta(QString::fromUtf8(nome));
        QTimer::singleShot(0, m, [m, f] { m->ActiveBar()->clica(f); });
    };
    // Prints the lote tag, category and columns 1 to 3 of the item selected in the named folder.
    auto item = [m](const char* pasta) {
        const clsItem i = *m->oKvInterface().Pastas().Item(QString::fromUtf8(pasta))->SelectedItem();
        std::printf("item: Lote %s %s %s/%s/%s\n", qPrintable(i.Tag()), qPrintable(i.Categoria().toString()),
                    qPrintable(i.ColText(1)), qPrintable(i.ColText(2)), qPrintable(i.ColText(3)));
    };

    Passos({[abrePasta] { abrePasta("ProntoAtendimento"); },
            [] { Foto(QStringLiteral("01_pasta_pronto_atendimento")); },
            [acao] { acao("ProntoAtendimento", "Ação_Novo"); },
            [] {
                Tecla("mskMesAno", QStringLiteral("112026"));
                Tecla("txtNumero", QStringLiteral("77"));
                // Cleared first so the typed keys replace the box's starting text instead of
                // adding to it.
                Modal()->findChild<QLineEdit*>(QStringLiteral("txtTotalNota"))->clear();
                Tecla("txtTotalNota", QStringLiteral("1500"));
                // Moves the focus back to the period box, so the total box's focus-out handling
                // has run before the photo.
                Tecla("mskMesAno", QString());
            },
            [] { Foto(QStringLiteral("02_pronto_atendimento_geral")); },
            [] {
                Aba(1);
                Clique("cmdAdicionar");
            },
            [] {
                Tecla("txtNome", QStringLiteral("ana souza"));
                Tecla("txtMatricula", QStringLiteral("1000000000017"));
                Tecla("txtDia", QStringLiteral("3"));
                // This is the code seeded for TR 55, so codigoMudou opens the value box before the
                // next keys type 123,45 into it.
                Tecla("txtCodigoAtend", QStringLiteral("10101012"));
                Tecla("txtQuantidade", QStringLiteral("2"));
                Tecla("txtValorMatMed", QStringLiteral("123,45"));
                Tecla("txtCGC", QStringLiteral("01234567890"));
                // Moving the focus to the name box makes the CNPJ/CPF box lose focus, so the
                // dialog's filter has formatted 01234567890 before the photo.
                Tecla("txtNome", QString());
            },
            [] { Foto(QStringLiteral("03_pronto_atendimento_lancamento")); },
            [] { Clique("cmdSalvarNovo"); },
            [] {
                // preparaNova kept the name, beneficiary number and day, so only code and quantity
                // are typed. 40302016 is not seeded, so the value box stays closed and this line
                // carries no value.
                Tecla("txtCodigoAtend", QStringLiteral("40302016"));
                Tecla("txtQuantidade", QStringLiteral("1"));
            },
            [] { Clique("cmdSalvarNovo"); },
            [] { Clique("cmdCancelar"); },
            [] { Foto(QStringLiteral("04_pronto_atendimento_lancamentos")); },
            [] { Clique("cmdOK"); },
            [item] {
                item("ProntoAtendimento");
                Foto(QStringLiteral("05_pasta_com_o_pronto_atendimento"));
            },
            [acao] { acao("ProntoAtendimento", "Ação_Editar"); },
            [] {
                MostraJanela();
                // Also prints the header window's material-and-medicine label as it reads after
                // reopening.
                std::printf(
                    "  Material e medicamentos: %s\n",
                    qPrintable(Modal()->findChild<QLabel*>(QStringLiteral("lbltotalMatMed"))->text()));
                Aba(1);
            },
            [] { Foto(QStringLiteral("06_pronto_atendimento_reaberto")); },
            [] { Clique("cmdCancelar"); },
            [abrePasta] { abrePasta("AtendimentoComplementar"); },
            [acao] { acao("AtendimentoComplementar", "Ação_Novo"); },
            [] {
                Tecla("mskMesAno", QStringLiteral("112026"));
                Tecla("txtNumero", QStringLiteral("88"));
                // Cleared before typing, as with the total box above.
                Modal()->findChild<QLineEdit*>(QStringLiteral("txtMatMed"))->clear();
                Tecla("txtMatMed", QStringLiteral("40"));
                Modal()->findChild<QLineEdit*>(QStringLiteral("txtTotalNota"))->clear();
                Tecla("txtTotalNota", QStringLiteral("320,5"));
                Tecla("mskMesAno", QString());
            },
            [] { Foto(QStringLiteral("07_atendimento_complementar_geral")); },
            [] {
                Aba(1);
                Clique("cmdAdicionar");
            },
            [] {
                Tecla("txtNome", QStringLiteral("bia reis"));
                Tecla("txtMatricula", QStringLiteral("0123456789015"));
                Tecla("txtCrmCro", QStringLiteral("45678"));
                Tecla("txtDia", QStringLiteral("5"));
                // This is the code seeded for TR 35, the complementary-care side of the seed.
                Tecla("txtCodigoAtend", QStringLiteral("10101012"));
                Tecla("txtQuantidade", QStringLiteral("1"));
            },
            [] { Clique("cmdBuscaArquivo"); },
            [] {
                // The picker is now the modal window; row 0 chooses the first file in its list.
                auto* l = Modal()->findChild<QListWidget*>(QStringLiteral("File1"));
                l->setCurrentRow(0);
            },
            [] { Foto(QStringLiteral("08_seletor_de_pdf")); },
            [] { Clique("cmdOK"); },
            [] { Foto(QStringLiteral("09_atendimento_complementar_lancamento")); },
            [] { Clique("cmdSalvarNovo"); },
            [] {
                Tecla("txtCodigoAtend", QStringLiteral("40302016"));
                Tecla("txtQuantidade", QStringLiteral("2"));
            },
            [] { Clique("cmdSalvarNovo"); },
            [] { Clique("cmdCancelar"); },
            [] { Foto(QStringLiteral("10_atendimento_complementar_lancamentos")); },
            [] { Clique("cmdOK"); },
            [item] {
                item("AtendimentoComplementar");
                Foto(QStringLiteral("11_pasta_com_o_atendimento_complementar"));
            },
            [acao] { acao("AtendimentoComplementar", "Ação_Editar"); },
            [] {
                MostraJanela();
                Aba(1);
            },
            [] { Foto(QStringLiteral("12_atendimento_complementar_reaberto")); },
            [] { Clique("cmdCancelar"); },
            [m] {
                // "Sair" in the file menu ends the program, which lets app.exec return.
                m->ActiveBar()->clica(
                    m->ActiveBar()->banda(QStringLiteral("mnuArquivo"))->ferramenta(QStringLiteral("Sair")));
            }},
           600);
    // The steps run inside this event loop.
    return app.exec();
}
