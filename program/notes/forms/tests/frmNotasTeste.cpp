// The emergency-care and complementary-care windows driven as a user drives them: a note of
// each kind typed through its line dialog and saved, the material-and-medicine total and its
// notice, the value field open only for a material code, the PDF picker (its list, its
// preselection, its messages, "Limpar o campo"), Escape in the complementary-care line dialog,
// and both windows opened through the registry of forms.
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/notes/forms/frmAtendComplM1.h"
#include "program/notes/forms/frmProntoAtendimentoM1.h"
#include "program/notes/forms/tests/DriverNotas.h"
#include "program/notes/tests/BancoNotas.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

// Beneficiary numbers typed into txtMatricula; they come back verbatim in the list rows.
const QString M1 = QStringLiteral("1000000000017");
const QString M2 = QStringLiteral("0123456789015");

// The fixture registers code 10101012 under HonMtMd for both TR 55 and TR 35. That row is what
// makes 10101012 the material code that opens txtValorMatMed in the line dialogs, while 40302016
// keeps it closed.
class Notas : public BancoNotas {
protected:
    void SetUp() override {
        BancoNotas::SetUp();
        bdCustomiza.executa(
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
            "(55, 'HonMtMd', '10101012', 'Mat/Med', 1), (35, 'HonMtMd', '10101012', 'Mat/Med', 1)");
        // The picker lists this folder through the global caminhoPDF. Because it sits under
        // caminhoAplicacao, chosen files are stored as "laudos/…" rather than as full paths.
        m_pdf = caminhoAplicacao + "laudos/";
        QDir().mkpath(m_pdf);
        caminhoPDF = m_pdf;
    }
    // A PDF of a size the transmission accepts.
    void criaArquivo(const QString& nome) {
        QFile f(m_pdf + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, '%'));
    }
    QString m_pdf;
};

// A new emergency-care note with two lines typed through the line dialog. The material line sets
// the running material total. The second line carries no value, so the material total (1.234,56)
// ends up above the note total (1.000,50). That still saves, with only an information notice.
TEST_F(Notas, ProntoAtendimentoNovoComDuasLinhas) {
    frmProntoAtendimentoM1 f;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.windowTitle(), "Pronto Atendimento");
    EXPECT_EQ(f.contextoAjuda(), 24);
    EXPECT_EQ(Filho<QLabel>(&f, "lbltotalMatMed")->text(), "0,00");
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtTotalNota")->text(), "0,00");
    Digita(&f, "mskMesAno", "112026");
    Digita(&f, "txtNumero", "7");
    auto* total = Filho<QLineEdit>(&f, "txtTotalNota");
    // The field opens with "0,00"; without clearing, the typed digits would join that text.
    total->clear();
    Digita(&f, "txtTotalNota", "1000,5");
    // Switching tabs moves focus out of the fields, which is what triggers the reformatting of the
    // total and the zero padding of the number (7 becomes 00007).
    Filho<QTabWidget>(&f, "SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(total->text(), "1.000,50"); // reformatted when left
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtNumero")->text(), "00007");
    {
        // The handler runs inside the modal opened by the click below; the block limits the
        // handler to that one dialog.
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Inclusão de Lançamentos");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNrSeq")->text(), "01");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtTotalNota")->text(), "1.000,50");
            auto* valor = Filho<QLineEdit>(d, "txtValorMatMed");
            EXPECT_FALSE(valor->isEnabled());
            Digita(d, "txtNome", "ana souza");
            Digita(d, "txtMatricula", M1);
            Digita(d, "txtDia", "3");
            Digita(d, "txtCodigoAtend", "10101012");
            EXPECT_TRUE(valor->isEnabled()); // a material code opens the value
            Digita(d, "txtQuantidade", "2");
            Digita(d, "txtValorMatMed", "1234,56");
            Digita(d, "txtCGC", "01234567890");
            // Saving moves the sequence from 01 to 02 and capitalizes the name ("ana souza"
            // becomes "Ana Souza").
            Clica(d, "cmdSalvarNovo");
            // Name, number and day stay; the code and what follows it are emptied.
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNrSeq")->text(), "02");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNome")->text(), "Ana Souza");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtCodigoAtend")->text(), "");
            EXPECT_EQ(Filho<QLabel>(d, "lbltotalMatMed")->text(), "1.234,56");
            Digita(d, "txtCodigoAtend", "40302016");
            EXPECT_FALSE(valor->isEnabled());
            Digita(d, "txtQuantidade", "1");
            Clica(d, "cmdSalvarNovo");
            Clica(d, "cmdCancelar");
        });
        Clica(&f, "cmdAdicionar");
    }
    // Rows are the columns joined by "|": sequence, day, number, name, code, quantity, value, CGC.
    // The 11 typed digits 01234567890 show as 012.345.678-90. The line without material shows 0,00
    // and an empty CGC.
    EXPECT_EQ(Itens(&f), (QStringList{"01|03|" + M1 + "|Ana Souza|10101012|2|1.234,56|012.345.678-90",
                                      "02|03|" + M1 + "|Ana Souza|40302016|1|0,00|"}));
    EXPECT_EQ(Filho<QLabel>(&f, "lbltotalMatMed")->text(), "1.234,56");
    // Material above the total: the notice, and the note is saved as it is.
    Clica(&f, "cmdOK");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Valor total na nota é inferior ao valor total de material e medicamentos.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(le("SELECT Lote, Ano, Mes, Numero, ValorTotal, ValorMatMed FROM NotaDes WHERE TR = 55"),
              (QList<QStringList>{{"1", "2026", "11", "7", "1000.5", "1234.56"}}));
    // CGC is stored as a number, so the leading zero is lost and printf('%.0f') reads 1234567890.
    // The line with no CGC stores NULL.
    EXPECT_EQ(le("SELECT Sequencia, CASE WHEN CGC IS NULL THEN 'NULL' ELSE printf('%.0f', CGC) END, "
                 "ValorMatMed FROM NotaLan55 ORDER BY 1"),
              (QList<QStringList>{{"1", "1234567890", "1234.56"}, {"2", "NULL", "0.0"}}));
}

// Editing a stored note. The header says ValorMatMed 55, but the window totals the lines: 10,25 +
// 20,50 = 30,75. The help context is 44 here, against 24 for a new note.
TEST_F(Notas, ProntoAtendimentoRemoverBaixaOTotalERecusaVaiParaAAba) {
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed, CtrDatAlt) "
        "VALUES (0, 55, 2026, 11, 7, 3, 100, 55, 'c')");
    bdPrestador.executa(
        "INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, CodigoAtend, "
        "Quantidade, ValorMatMed) VALUES (0, 3, 1, 'A', 1000000000017, 1, 10101012, 1, 10.25), "
        "(0, 3, 2, 'B', 1000000000017, 31, 10101012, 1, 20.5)");
    frmProntoAtendimentoM1 f;
    f.bInclusao = false;
    f.lNrLote = 3;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.contextoAjuda(), 44);
    EXPECT_EQ(Filho<QLabel>(&f, "lbltotalMatMed")->text(), "30,75"); // the lines, not the header's 55
    EXPECT_EQ(Filho<QLineEdit>(&f, "txtTotalNota")->text(), "100,00");
    EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(&f, "mskMesAno"));
    auto* lista = Filho<QTreeWidget>(&f, "lvwReferencias");
    lista->setCurrentItem(lista->topLevelItem(0));
    Clica(&f, "cmdRemover");
    EXPECT_EQ(Filho<QLabel>(&f, "lbltotalMatMed")->text(), "20,50");
    // An edited line's value replaces its old one in the dialog's running total too.
    lista->setCurrentItem(lista->topLevelItem(0));
    QString totalDoDialogo;
    {
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Edição de Lançamento");
            EXPECT_TRUE(Filho<QLineEdit>(d, "txtValorMatMed")->isEnabled());
            Filho<QLineEdit>(d, "txtValorMatMed")->clear();
            Digita(d, "txtValorMatMed", "5");
            auto* total = Filho<QLabel>(d, "lbltotalMatMed");
            // The label text is read on finished, while the dialog still exists, and kept for the
            // check after the modal returns.
            QObject::connect(d, &QDialog::finished, total, [&, total] { totalDoDialogo = total->text(); });
            Clica(d, "cmdSalvarNovo");
        });
        Clica(&f, "cmdEditar");
    }
    // 5,00 and not 25,50: the edited line's old 20,50 is taken out before its new 5 is added.
    EXPECT_EQ(totalDoDialogo, "5,00");
    EXPECT_EQ(Filho<QLabel>(&f, "lbltotalMatMed")->text(), "5,00");
    // Line 31 in November: the page of the lines, the line selected, its message.
    auto* periodo = Filho<QLineEdit>(&f, "mskMesAno");
    periodo->selectAll();
    // November has 30 days, so the remaining line's day 31 is rejected when OK is clicked.
    Digita(&f, "mskMesAno", "112026");
    Filho<QTabWidget>(&f, "SSTab1")->setCurrentIndex(0);
    Clica(&f, "cmdOK");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Dia inválido."});
    EXPECT_EQ(Filho<QTabWidget>(&f, "SSTab1")->currentIndex(), 1);
    EXPECT_EQ(lista->currentItem(), lista->topLevelItem(0));
    EXPECT_TRUE(f.isVisible());
}

// A new complementary-care note whose first line takes its PDF from the picker and whose second
// line has no file.
TEST_F(Notas, AtendimentoComplementarNovoComArquivoDoSeletor) {
    criaArquivo("laudo.pdf");
    criaArquivo("Exame.PDF");
    frmAtendComplM1 f;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.windowTitle(), "Inclusão de Atendimentos Complementares");
    EXPECT_EQ(f.contextoAjuda(), 29);
    Digita(&f, "mskMesAno", "112026");
    Digita(&f, "txtNumero", "12");
    Filho<QLineEdit>(&f, "txtTotalNota")->clear();
    Digita(&f, "txtTotalNota", "250");
    {
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Inclusão de Lançamentos");
            EXPECT_EQ(Filho<QLabel>(d, "lblSeq")->text(), "01");
            EXPECT_EQ(Filho<QComboBox>(d, "cboTipoSolicitante")->currentText(), "00");
            Digita(d, "txtNome", "Bia");
            Digita(d, "txtMatricula", M2);
            Filho<QComboBox>(d, "cboTipoSolicitante")->setCurrentIndex(1);
            Digita(d, "txtCrmCro", "4567");
            Digita(d, "txtDia", "5");
            Digita(d, "txtCodigoAtend", "40302016");
            Digita(d, "txtQuantidade", "1");
            {
                // Both files are listed, whatever the case of the extension, with Exame.PDF first,
                // so row 1 is laudo.pdf.
                auto seletor = NaProximaModal([&](QDialog* p) {
                    EXPECT_EQ(p->windowTitle(), "Arquivos PDF");
                    EXPECT_EQ(Filho<QLabel>(p, "lblArquivosEm")->text(), "Arquivos PDF em " + m_pdf);
                    auto* lista = Filho<QListWidget>(p, "File1");
                    ASSERT_EQ(lista->count(), 2);
                    EXPECT_EQ(lista->item(0)->text(), "Exame.PDF");
                    // Nothing chosen yet: the picker stays open.
                    Clica(p, "cmdOK");
                    EXPECT_TRUE(p->isVisible());
                    lista->setCurrentRow(1);
                    Clica(p, "cmdOK");
                });
                Clica(d, "cmdBuscaArquivo");
            }
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNomeArquivo")->text(), m_pdf + "laudo.pdf");
            Clica(d, "cmdSalvarNovo");
            // The beneficiary and the file stay for the next exam; a second line without a file.
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNomeArquivo")->text(), m_pdf + "laudo.pdf");
            // Command1 of the line dialog empties only the file field; the beneficiary and the
            // requester stay.
            Clica(d, "Command1");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNomeArquivo")->text(), "");
            Digita(d, "txtCodigoAtend", "10101012");
            Digita(d, "txtQuantidade", "3");
            Clica(d, "cmdSalvarNovo");
            Clica(d, "cmdCancelar");
        });
        Clica(&f, "cmdAdicionar");
    }
    // Requester type index 1 shows as "02" and day 5 as "05". A line without a file shows just the
    // PDF folder.
    EXPECT_EQ(Itens(&f), (QStringList{"01|Bia|" + M2 + "|02|4567|05|40302016|1|" + m_pdf + "laudo.pdf",
                                      "02|Bia|" + M2 + "|02|4567|05|10101012|3|" + m_pdf}));
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione o arquivo na lista."});
    // Cleared so the check below sees only what cmdOK raises; the streamed text prints those
    // messages if any appear.
    dialogos().limpa();
    Clica(&f, "cmdOK");
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('\n').toStdString();
    EXPECT_FALSE(f.isVisible());
    // The note total of 250 is stored as typed. No material value was entered, so ValorMatMed
    // stays 0.
    EXPECT_EQ(le("SELECT Lote, Numero, ValorTotal, ValorMatMed FROM NotaDes WHERE TR = 35"),
              (QList<QStringList>{{"1", "12", "250.0", "0.0"}}));
    // Stored relative to the program folder.
    EXPECT_EQ(le("SELECT Sequencia, TipoSolic, CodigoSolic, arquivoPDF FROM NotaLan35 ORDER BY 1"),
              (QList<QStringList>{{"1", "2", "4567", "laudos/laudo.pdf"}, {"2", "2", "4567", "laudos/"}}));
}

// The stored line keeps the full path m_pdf + "a.pdf", and that is what the dialog shows. The test
// then walks every way the file field gets emptied: picker Cancelar (keeps the field), the
// picker's Command1, Escape, and typing a new name.
TEST_F(Notas, DialogoDoAtendimentoComplementarEscELimpeza) {
    criaArquivo("a.pdf");
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed, CtrDatAlt) "
        "VALUES (0, 35, 2026, 11, 7, 2, 100, 0, 'c')");
    bdPrestador.executa(
        "INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, TipoSolic, CodigoSolic, Dia, "
        "CodigoAtend, Quantidade, arquivoPDF) VALUES (0, 2, 1, 'A', 1000000000017, 2, 5, 1, "
        "40302016, 1, ?)",
        {m_pdf + "a.pdf"});
    frmAtendComplM1 f;
    f.bInclusao = false;
    f.lNrLote = 2;
    f.show();
    EsperaCarga(&f);
    EXPECT_EQ(f.windowTitle(), "Alteração de Atendimentos Complementares");
    auto* lista = Filho<QTreeWidget>(&f, "lvwReferencias");
    lista->setCurrentItem(lista->topLevelItem(0));
    QString totalDoDialogo;
    {
        auto linha = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->windowTitle(), "Alteração de Lançamentos");
            auto* arquivo = Filho<QLineEdit>(d, "txtNomeArquivo");
            EXPECT_EQ(arquivo->text(), m_pdf + "a.pdf");
            EXPECT_EQ(Filho<QComboBox>(d, "cboTipoSolicitante")->currentText(), "02");
            // The picker preselects the line's file; Cancelar keeps the field.
            {
                auto seletor = NaProximaModal([&](QDialog* p) {
                    // The only file in the folder, a.pdf, matches the line's path, so row 0 is
                    // preselected.
                    EXPECT_EQ(Filho<QListWidget>(p, "File1")->currentRow(), 0);
                    Clica(p, "cmdCancelar");
                });
                Clica(d, "cmdBuscaArquivo");
            }
            EXPECT_EQ(arquivo->text(), m_pdf + "a.pdf");
            // "Limpar o campo" of the picker empties it.
            {
                auto seletor = NaProximaModal([&](QDialog* p) { Clica(p, "Command1"); });
                Clica(d, "cmdBuscaArquivo");
            }
            EXPECT_EQ(arquivo->text(), "");
            arquivo->setText(m_pdf + "a.pdf");
            // Escape empties the field and the dialog stays open.
            QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_EQ(arquivo->text(), "");
            EXPECT_TRUE(d->isVisible());
            arquivo->setText(m_pdf + "a.pdf");
            // A new beneficiary drops the file.
            Digita(d, "txtNome", "x");
            EXPECT_EQ(arquivo->text(), "");
            Clica(d, "cmdSalvarNovo");
        });
        Clica(&f, "cmdEditar");
    }
    // The edited line marks the window changed, so OK saves instead of just closing.
    EXPECT_TRUE(f.alterado());
    Clica(&f, "cmdOK");
    EXPECT_FALSE(f.isVisible());
    // The emptied file field is stored as the folder "laudos/", and the saved line reads
    // Transmitido 0.
    EXPECT_EQ(le("SELECT Nome, arquivoPDF, Transmitido FROM NotaLan35 WHERE Lote = 2"),
              (QList<QStringList>{{"x", "laudos/", "0"}}));
}

// The folder exists but holds no PDF. OK in the picker then raises a message with no icon and an
// empty title, and the picker stays open until Cancelar. The message is counted only after the Add
// flow has returned.
TEST_F(Notas, SeletorSemArquivosAvisaEFicaAberto) {
    frmAtendComplM1 f;
    f.show();
    EsperaCarga(&f);
    auto linha = NaProximaModal([&](QDialog* d) {
        EsperaCarga(d);
        {
            auto seletor = NaProximaModal([&](QDialog* p) {
                Clica(p, "cmdOK");
                EXPECT_TRUE(p->isVisible());
                Clica(p, "cmdCancelar");
            });
            Clica(d, "cmdBuscaArquivo");
        }
        Clica(d, "cmdCancelar");
    });
    Clica(&f, "cmdAdicionar");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Não existem arquivos PDF na pasta selecionada.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Nenhum);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "");
}

// Each name must be registered by RegistraNotes. AbreFormulario, called with the argument
// bInclusao set to true, must open a modal window whose objectName equals that name. SCOPED_TRACE
// tags any failure with the form being opened.
TEST_F(Notas, JanelasAbertasPeloRegistro) {
    RegistraNotes();
    for (const char* nome : {"frmProntoAtendimentoM1", "frmAtendComplM1"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(FormularioRegistrado(nome));
        auto janela = NaProximaModal([&](QDialog* d) {
            EsperaCarga(d);
            EXPECT_EQ(d->objectName(), nome);
            Clica(d, "cmdCancelar");
        });
        PedidoFormulario p;
        p.nome = nome;
        p.argumentos[QStringLiteral("bInclusao")] = true;
        AbreFormulario(p);
    }
}

} // namespace
