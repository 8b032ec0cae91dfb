// The audit and appeal windows on a list file already downloaded: the rows and labels shown, the
// association of a PDF through the file list, a sent row refused, the transmission question's
// count, the export, and the help window's size line. With ZUB_FOTOS set to a folder the windows
// are photographed there.
#include "program/audit/ArquivoDados.h"
#include "program/audit/forms/frmAssociarPDF.h"
#include "program/audit/forms/frmDocumentacao.h"
#include "program/audit/forms/tests/FotoJanela.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ServicoWeb.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace zub;
using namespace zub::teste;

namespace {

// The value is inserted as is, with no escaping.
QString Tag(const char* nome, const QString& v) {
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(nome), v);
}

// Only the key and the note number vary between audit records. Every record shares report
// 00000000012, which the filter "12" and the transmission refusal for report 12 rely on.
QString Auditoria(const QString& chave, const QString& nota) {
    return Tag("tipo_recepcao", "R") + Tag("qtd_notas_relatorio_auditoria", "00002") +
           Tag("nro_relatorio_auditoria", "00000000012") + Tag("nro_lote_nota", chave) +
           Tag("tipo_nota", "75") + Tag("data_nota", "112026") + Tag("nro_nota", nota) +
           Tag("vlr_inf_nota", "00000000000012345") + Tag("data_transmissao", "051126") +
           Tag("nro_ga", "00001234") + Tag("matricbenef", "0012345678901") +
           Tag("nomebenef", "Maria José da Silva");
}

// Only the reference key varies between records.
QString Reanalise(const QString& chave) {
    return Tag("tipo_nota", "35") + Tag("data_nota", "102026") + Tag("nro_nota", "0000000201") +
           Tag("ref_nota", "001") + Tag("folha_nota", "0001") + Tag("sub_nota", "01") +
           Tag("matricbenef", "0098765432109") + Tag("nomebenef", "João Araújo") +
           Tag("glosa_nota", "150,00") + Tag("justificativa", "Procedimento realizado conforme laudo anexo") +
           Tag("cheve_not_refs", chave);
}

// Writes a list file of one line and one page.
void GravaListaUmaLinha(const QString& arquivo, const QByteArray& texto) {
    // The file is truncated so no earlier list content remains after the single CRLF-ended line.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto + "\r\n");
}

// Every label and button of a shown window as wide as its text needs.
void SemTextoCortado(QWidget& w) {
    // Widths are only laid out after the window is shown and pending events are processed.
    w.show();
    QApplication::processEvents();
    for (QLabel* l : w.findChildren<QLabel*>()) {
        // A wrapping label may be narrower than its one-line hint and still show all its text, so
        // such labels are skipped.
        if (l->isVisible() && !l->wordWrap()) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->objectName().toStdString();
        }
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
    }
}

// In SetUp this fixture creates the two PDF folders. It writes an audit list file of three records
// and an appeal list of two, under one date and time header. It also sets the page count to 1, so
// windows opened without download read those files.
class Janelas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        // The association and file-list windows take their PDF folders from these globals, as the
        // path checks further on show.
        caminhoAuditoria = caminho("pdfauditoria/");
        caminhoRecursoEletronico = caminho("pdfrecurso/");
        QDir().mkpath(caminhoAuditoria);
        QDir().mkpath(caminhoRecursoEletronico);
        QFile f(arquivoAuditoriaXML);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The audit list is built as UTF-8, then é and ã are replaced by their single Latin-1
        // bytes. The window must then show "Maria José da Silva" back.
        f.write("<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>" +
                (Auditoria("00000000001", "0000000101") + Auditoria("00000000002", "0000000102") +
                 Auditoria("00000000003", "0000000103"))
                    .toUtf8()
                    .replace("é", "\xe9")
                    .replace("ã", "\xe3") +
                "\r\n");
        f.close();
        QFile r(arquivoReanaliseXML);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write("<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>" +
                (Reanalise("K1") + Reanalise("K2")).toLatin1() + "\r\n");
        r.close();
        iQtdPaginasLista = 1;
    }
    void foto(QWidget& w, const QString& nome) { FotoJanela(w, nome); }
};

// One stored row is already sent. It keeps its PDF, counts toward the association total and
// refuses a new association. A new PDF is associated to the first row, and transmission is refused
// while report 12 still has a note without a PDF.
TEST_F(Janelas, AuditoriaMostraAssociaRecusaEnviadaEPergunta) {
    // Note 3 is stored as sent (X) with x.pdf, so Label4 starts at 1.
    bdPrestador.executa(
        "INSERT INTO Auditoria (chave_nota, nro_relatorio_auditoria, nro_nota, enviado, arquivoPDF, "
        "tipo_recepcao, importado) VALUES ('00000000003', '00000000012', '0000000103', 'X', 'x.pdf', "
        "'R', '1')");
    // A single 5000-byte laudo.pdf is created, so the file list offers exactly one item.
    QFile pdf(caminhoAuditoria + "laudo.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.resize(5000);
    pdf.close();

    // With `baixa` false the window reads the list file as it is and makes no request.
    frmDocumentacao w(TipoLista::Auditoria, nullptr, false);
    EXPECT_EQ(w.windowTitle(), "Documentação de Notas");
    auto* lista = Filho<QTreeWidget>(w, "lvwNotas");
    ASSERT_EQ(lista->topLevelItemCount(), 3);
    EXPECT_EQ(lista->headerItem()->text(11), "R-relatório normal   D-nota em diligência");
    EXPECT_EQ(Filho<QLabel>(w, "lblPendencias")->text(),
              "Notas pendentes de documentação em 12/12/2026 - 09:45");
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de notas:  3");
    EXPECT_EQ(Filho<QLabel>(w, "Label4")->text(), "Total de notas com PDF associado:  1");
    EXPECT_EQ(lista->topLevelItem(2)->text(10), "");
    EXPECT_EQ(lista->topLevelItem(0)->text(10), "Maria José da Silva");

    // A sent row cannot be associated again.
    lista->setCurrentItem(lista->topLevelItem(2));
    dialogos().responde(Resposta::OK);
    Clica(w, "cmdAssociar");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Nota já transmitida, não é possível alterar."});

    // The first row: "Localizar", the file, OK, then "Salvar".
    lista->setCurrentItem(lista->topLevelItem(0));
    {
        // Both modal handlers are registered before the click that opens them: the association
        // window, then the file list opened by "Localizar".
        auto associa = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(Filho<QLabel>(d, "lblTamMax")->text(),
                      "O tamanho máximo de um arquivo PDF aceito pelo sistema é de 30 MB.");
            foto(*d, "frmAuditoria_AssociarPDF");
            auto lista = NaProximaModal([&](QDialog* l) {
                auto* arquivos = Filho<QListWidget>(l, "File1");
                ASSERT_EQ(arquivos->count(), 1);
                arquivos->setCurrentRow(0);
                foto(*l, "frmAuditoria_ListaPDF");
                Clica(l, "cmdOK");
            });
            Clica(d, "cmdBuscaArquivo");
            // Choosing from the list fills the field with the folder's full path plus the file
            // name.
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNomeArquivo")->text(), caminhoAuditoria + "laudo.pdf");
            Clica(d, "cmdSalvar");
        });
        Clica(w, "cmdAssociar");
    }
    EXPECT_EQ(lista->topLevelItem(0)->text(0), "laudo.pdf");
    EXPECT_EQ(Filho<QLabel>(w, "Label4")->text(), "Total de notas com PDF associado:  2");
    EXPECT_EQ(
        bdPrestador.escalar("SELECT arquivoPDF FROM Auditoria WHERE chave_nota = '00000000001'").toString(),
        "laudo.pdf");

    // Report 12 still lacks the second note's PDF.
    dialogos().limpa();
    // Note 2 of report 12 still has no PDF, so the transmission is refused with one message and
    // nothing is sent.
    dialogos().responde(Resposta::OK);
    Clica(w, "Command1");
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O relatório  12 deve ter todos os seus PDFs associados antes de ser "
                          "transmitido. A transmissão não foi efetuada."});
    foto(w, "frmAuditoria");
}

TEST_F(Janelas, ReanalisePerguntaComAContagemEExporta) {
    // Both references get a PDF, which gives the question's count of 2.
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, arquivoPDF, importado) VALUES ('K1', 'a.pdf', '1')");
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, arquivoPDF, importado) VALUES ('K2', 'b.pdf', '1')");
    frmDocumentacao w(TipoLista::Reanalise, nullptr, false);
    EXPECT_EQ(w.windowTitle(), "Recurso Eletrônico de Notas");
    ASSERT_EQ(Filho<QTreeWidget>(w, "lvwReferencias")->topLevelItemCount(), 2);
    // Não declines the transmission, so only the question appears.
    dialogos().responde(Resposta::Nao);
    Clica(w, "Command1");
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{
            "Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não foram enviados "
            "(2 arquivos). Deseja continuar?"});
    dialogos().limpa();
    // Command4, the export, raises two messages, and an OK is queued for each.
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    Clica(w, "Command4");
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_TRUE(QFile::exists(caminho("reanalise-TXT.txt")));
    foto(w, "frmReanalise");
    {
        // The help window, opened by Command2, shows the appeal limit of 3 MB, and its own
        // Command2 closes it.
        auto ajuda = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(Filho<QLabel>(d, "lblTamMax")->text(),
                      "3. O tamanho máximo de um arquivo PDF aceito pelo sistema é de 3 MB.");
            foto(*d, "frmReanalise_Ajuda");
            Clica(d, "Command2");
        });
        Clica(w, "Command2");
    }
}

// The audit help shows both limits in one line, by note type.
TEST_F(Janelas, AjudaDaAuditoriaComOsDoisLimites) {
    frmAjudaDocumentacao a(TipoLista::Auditoria);
    foto(a, "frmAuditoria_Ajuda");
    SemTextoCortado(a);
    EXPECT_EQ(
        Filho<QLabel>(a, "lblTamMax")->text(),
        "3. O tamanho máximo de um arquivo PDF aceito pelo sistema é de TR 75/85: 30 MB / TR 35/55: 6 MB");
}

// Each case pairs a list type with its title, labels, tree name and column headers. The service's
// 1002 answer shows the text after the code and dash as an information message, keeps the stored
// row and shows an empty list.
TEST_F(Janelas, RotulosDasJanelasEAResposta1002SemPendencias) {
    struct Caso {
        TipoLista t;
        QString titulo, label1, label8, lista, pendencias;
        QString semLinhas; // the association button on an empty list
        QStringList colunas;
    };
    const QList<Caso> casos = {
        {TipoLista::Auditoria,
         "Documentação de Notas",
         "Envio de arquivo PDF de notas selecionadas para auditoria",
         "Nro relatório auditoria:",
         "lvwNotas",
         "Notas pendentes de documentação em",
         "Não existem notas para envio de documentação de auditoria.",
         {"Arquivo PDF", "Enviado", "Nro Relatório Auditoria", "Nro nota", "Data nota", "Tipo nota",
          "Valor nota", "Data transmissão nota", "Nro GA", "Matrícula", "Beneficiário",
          "R-relatório normal   D-nota em diligência"}},
        {TipoLista::Reanalise,
         "Recurso Eletrônico de Notas",
         "Envio de arquivo PDF para recurso eletrônico de notas",
         "Matrícula:",
         "lvwReferencias",
         "Referências pendentes de documentação em",
         "Não existem referências para Recurso Eletrônico.",
         {"Arquivo PDF", "Enviado", "Tipo nota", "Data nota", "Nro nota", "Subnota", "Folha", "Referência",
          "Matrícula", "Beneficiário", "Glosa", "Justificativa"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        // A stored row stays while the service says there is nothing pending.
        bdPrestador.executa("INSERT INTO " + TabelaLista(c.t) + " (" + ChaveLista(c.t) +
                            ", arquivoPDF, importado) VALUES ('00000000009', 'x.pdf', '1')");
        // This one-line file replaces the list written in SetUp.
        GravaListaUmaLinha(ArquivoLista(c.t), "<msgerrosaida>1002- Nenhuma nota pendente</msgerrosaida>");
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        frmDocumentacao w(c.t, nullptr, false);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto, "Nenhuma nota pendente");
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
        // The stored row remains, yet the tree shows no rows.
        EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM " + TabelaLista(c.t)).toInt(), 1);

        EXPECT_EQ(w.windowTitle(), c.titulo);
        const QList<QPair<const char*, QString>> textos = {
            {"Label1", c.label1},
            {"Label5", "Selecionar uma nota específica"},
            {"Label8", c.label8},
            {"Label7", "Nro da nota:"},
            {"Label6", "Mês/Ano:"},
            {"lblPendencias", c.pendencias},
            {"Label3", "Total de referências:"},
            {"Label4", "Total de referências com PDF associado:"},
            {"lblMensagem", "Gerando lista de arquivos PDF. Aguarde..."},
        };
        for (const auto& [nome, texto] : textos)
            EXPECT_EQ(Filho<QLabel>(w, nome)->text(), texto) << nome;
        const QList<QPair<const char*, QString>> botoes = {
            {"btnFiltrar", "Filtrar"},       {"Command4", "Gerar arquivo TXT com estas informações"},
            {"cmdAssociar", "Associar PDF"}, {"Command1", "Transmitir arquivos"},
            {"Command2", "Ajuda"},           {"Command3", "Fechar"},
        };
        for (const auto& [nome, texto] : botoes)
            EXPECT_EQ(Filho<QPushButton>(w, nome)->text(), texto) << nome;
        auto* lista = Filho<QTreeWidget>(w, c.lista);
        EXPECT_EQ(lista->topLevelItemCount(), 0);
        QStringList titulos;
        for (int i = 0; i < lista->columnCount(); ++i)
            titulos << lista->headerItem()->text(i);
        EXPECT_EQ(titulos, c.colunas);
        EXPECT_FALSE(Filho<QLabel>(w, "lblMensagem")->isVisible());
        SemTextoCortado(w);

        // The buttons on an empty list.
        dialogos().limpa();
        // The three clicks raise four messages, so four OKs are queued: one from association, one
        // from transmission and two from the export.
        dialogos()
            .responde(Resposta::OK)
            .responde(Resposta::OK)
            .responde(Resposta::OK)
            .responde(Resposta::OK);
        Clica(w, "cmdAssociar");
        Clica(w, "Command1");
        Clica(w, "Command4");
        EXPECT_EQ(
            dialogos().mensagens(),
            (QStringList{c.semLinhas,
                         "Não existem arquivos para transmitir. São transmitidos os arquivos informados na "
                         "coluna 'Arquivo PDF', e que ainda não foram enviados.",
                         "Esta ação é opcional. É útil caso você deseje imprimir esta lista ou importar "
                         "para outro sistema.",
                         "Não há registros para exportar."}));
        // The first message, about association on an empty list, has no icon.
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Nenhum);
        // An export with no rows writes no file.
        EXPECT_FALSE(
            QFile::exists(caminho(c.t == TipoLista::Auditoria ? "auditoria-TXT.txt" : "reanalise-TXT.txt")));
    }
}

// Nothing of the filter boxes' texts is cut (the month's mask shows all its blanks), and the
// window gives its list the screen's width, within the screen.
TEST_F(Janelas, CaixasDoFiltroInteirasEListaComALarguraDaTela) {
    for (const TipoLista t : {TipoLista::Auditoria, TipoLista::Reanalise}) {
        SCOPED_TRACE(int(t));
        // Neither list type downloads; each reads the file written in SetUp.
        frmDocumentacao w(t, nullptr, false);
        w.show();
        QApplication::processEvents();
        const auto cabe = [&](const char* nome, const QString& texto) {
            auto* e = Filho<QLineEdit>(w, nome);
            Digita(w, nome, texto);
            // The frame width comes from the widget's style, so the check holds under any style.
            const int moldura = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            // The frame and the box's inner margins of two pixels on each side.
            EXPECT_GE(e->width() - 2 * moldura - 4, e->fontMetrics().horizontalAdvance(e->displayText()))
                << nome << " " << e->displayText().toStdString();
            e->clear();
        };
        // The empty month mask must show all of "__/____" inside the box.
        cabe("mskMesAno", "");
        EXPECT_EQ(Filho<QLineEdit>(w, "mskMesAno")->displayText(), "__/____");
        cabe("mskMesAno", "122026");
        cabe("txtNroNota", "0000000101");
        cabe(t == TipoLista::Auditoria ? "txtRelatorioAuditoria" : "txtMatricula", "0012345678901");
        const QRect tela = w.screen()->availableGeometry();
        auto* lista = Filho<QTreeWidget>(w, t == TipoLista::Auditoria ? "lvwNotas" : "lvwReferencias");
        int colunas = 0;
        for (int c = 0; c < lista->columnCount(); ++c)
            colunas += lista->columnWidth(c);
        // The columns together must be wider than the screen. Otherwise the width checks below
        // would prove nothing.
        ASSERT_GT(colunas, tela.width()) << "more columns than a screen holds";
        EXPECT_LE(w.frameGeometry().width(), tela.width());
        // The list must take at least nine tenths of the available width. For example, a
        // 1920-pixel screen needs at least 1728.
        EXPECT_GE(lista->width(), tela.width() * 9 / 10) << "the list takes the screen's room";
    }
}

// One page of 501 records must show 500 of them, warn once and leave the 501st unstored.
TEST_F(Janelas, ListaDe501RegistrosMostra500EAvisaUmaVez) {
    QByteArray texto = "<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>";
    for (int i = 1; i <= 501; ++i) {
        // The number is padded to 10 digits for the note and 11 for the key. For example, i = 7
        // gives "0000000007" and key "00000000007".
        const QString n = QString::number(i).rightJustified(10, '0');
        texto += (Auditoria(n.rightJustified(11, '0'), n) + "\r\n").toUtf8().replace("é", "\xe9");
    }
    QFile f(arquivoAuditoriaXML);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    iQtdPaginasLista = 1; // 501 lines of one page: the lookup reading
    // An OK is queued for the single warning about the truncated list.
    dialogos().responde(Resposta::OK);
    frmDocumentacao w(TipoLista::Auditoria, nullptr, false);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Foram listadas as primeiras 500 referências. Existem mais referências. É possível "
                          "selecionar uma nota específica informando o Número e o Mês/Ano da Nota."});
    EXPECT_EQ(Filho<QTreeWidget>(w, "lvwNotas")->topLevelItemCount(), 500);
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de notas:  500");
    // The record past the 500th is not stored.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM Auditoria WHERE nro_nota = '0000000501'").toInt(), 0);
}

// Each case sets the three boxes and filters again. The note number matches only as the whole
// value, so "102" finds nothing. An incomplete month like "1120" finds nothing, while report "12"
// matches the stored "00000000012".
TEST_F(Janelas, FiltroDaJanela) {
    frmDocumentacao w(TipoLista::Auditoria, nullptr, false);
    auto* lista = Filho<QTreeWidget>(w, "lvwNotas");
    ASSERT_EQ(lista->topLevelItemCount(), 3);
    struct Caso {
        QString nota, mesAno, relatorio;
        int linhas;
    };
    const QList<Caso> casos = {
        {"0000000102", "", "", 1}, {"", "112026", "", 3}, {"", "1120", "", 0}, {"", "", "12", 3},
        {"", "", "13", 0},         {"102", "", "", 0},    {"", "", "", 3},
    };
    for (const Caso& c : casos) {
        // The boxes are cleared first so no value carries over from the previous case.
        Filho<QLineEdit>(w, "txtNroNota")->clear();
        Filho<QLineEdit>(w, "mskMesAno")->clear();
        Filho<QLineEdit>(w, "txtRelatorioAuditoria")->clear();
        Digita(w, "txtNroNota", c.nota);
        Digita(w, "mskMesAno", c.mesAno);
        Digita(w, "txtRelatorioAuditoria", c.relatorio);
        Clica(w, "btnFiltrar");
        EXPECT_EQ(lista->topLevelItemCount(), c.linhas)
            << c.nota.toStdString() << "/" << c.mesAno.toStdString() << "/" << c.relatorio.toStdString();
        // However narrow the filter, the table keeps all three stored rows.
        EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM Auditoria").toInt(), 3)
            << "a filter deletes nothing";
    }
}

// The size limit follows the list type, the note type's exact text and the provider. The audit
// limit is 6 MB for 35/55, 30 MB for 75/85 and 80 MB for 85 with the wider provider; "075" falls
// back to 6 MB. The appeal limit is always 3 MB. The name-length check follows.
TEST_F(Janelas, AssociacaoLimitesENomeDe50Caracteres) {
    struct Caso {
        TipoLista t;
        QString tipoNota;
        bool ampliado; // the provider whose 75/85 audit PDFs may be larger
        QString texto;
    };
    const QString inicio = "O tamanho máximo de um arquivo PDF aceito pelo sistema é de ";
    const QList<Caso> casos = {
        {TipoLista::Auditoria, "35", false, inicio + "6 MB."},
        {TipoLista::Auditoria, "55", true, inicio + "6 MB."},
        {TipoLista::Auditoria, "75", false, inicio + "30 MB."},
        {TipoLista::Auditoria, "85", false, inicio + "30 MB."},
        {TipoLista::Auditoria, "85", true, inicio + "80 MB."},
        {TipoLista::Auditoria, "075", true, inicio + "6 MB."},
        {TipoLista::Reanalise, "75", true, inicio + "3 MB."},
    };
    // The provider globals are saved here and restored after the loop, since later code reads
    // them.
    const int tipo = iTipoPrestador;
    const qint64 numero = lNumeroPrestador;
    for (const Caso& c : casos) {
        iTipoPrestador = c.ampliado ? 75 : tipo;
        lNumeroPrestador = c.ampliado ? 999999 : numero;
        // The note type sits at index 5 in the audit columns and at index 2 in the appeal ones,
        // matching where "Tipo nota" appears in each window's headers.
        LinhaLista l{"k", QStringList(12)};
        l.colunas[c.t == TipoLista::Auditoria ? 5 : 2] = c.tipoNota;
        frmAssociarPDF f(c.t, l);
        EXPECT_EQ(Filho<QLabel>(f, "lblTamMax")->text(), c.texto) << c.tipoNota.toStdString() << c.ampliado;
    }
    iTipoPrestador = tipo;
    lNumeroPrestador = numero;

    // Names of 51 and 50 characters; Esc empties the field and keeps the window.
    frmDocumentacao w(TipoLista::Auditoria, nullptr, false);
    LinhaLista linha = w.linhas()[0];
    // "laudo" is padded with x to 46 characters, and ".pdf" makes 50. The extra "y" below makes
    // 51.
    const QString cinquenta = QString("laudo").leftJustified(46, 'x') + ".pdf";
    frmAssociarPDF f(TipoLista::Auditoria, linha);
    SemTextoCortado(f);
    // Only the file name is counted, not the folder path before it, so the message says 51.
    f.txtNomeArquivo->setText(caminhoAuditoria + cinquenta + "y");
    dialogos().responde(Resposta::OK);
    Clica(f, "cmdSalvar");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "O nome do arquivo PDF não pode ter mais do que 50 caracteres. O "
              "tamanho do nome deste arquivo é  51.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_TRUE(f.isVisible());
    // The refused name leaves the stored PDF field empty.
    EXPECT_EQ(bdPrestador.escalar("SELECT arquivoPDF FROM Auditoria WHERE chave_nota = ?", {linha.chave})
                  .toString(),
              "");
    f.txtNomeArquivo->setFocus();
    // Esc empties the name field but keeps the association window open.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.txtNomeArquivo->text().isEmpty());
    EXPECT_TRUE(f.isVisible());
    f.txtNomeArquivo->setText(caminhoAuditoria + cinquenta);
    Clica(f, "cmdSalvar");
    // A 50-character name is accepted and stored without its folder.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(bdPrestador.escalar("SELECT arquivoPDF FROM Auditoria WHERE chave_nota = ?", {linha.chave})
                  .toString(),
              cinquenta);
}

TEST_F(Janelas, JanelaDosArquivosPDF) {
    LinhaLista linha{"K1", QStringList(12)};
    linha.colunas[0] = "Laudo.pdf";
    frmAssociarPDF a(TipoLista::Reanalise, linha);
    // An existing association preloads the field with the appeal folder's path plus the stored
    // name.
    EXPECT_EQ(a.txtNomeArquivo->text(), caminhoRecursoEletronico + "Laudo.pdf");
    {
        // No PDF in the folder: OK and Enter say so, and the list stays.
        frmListaPDF l(TipoLista::Reanalise, a);
        // Opened on an empty folder, both OK and Enter report that there are no PDFs, and the list
        // stays open.
        EXPECT_EQ(Filho<QLabel>(l, "lblArquivosEm")->text(), "Arquivos PDF em " + caminhoRecursoEletronico);
        SemTextoCortado(l);
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        Clica(l, "cmdOK");
        QTest::keyClick(&l, Qt::Key_Return);
        EXPECT_EQ(dialogos().mensagens(), QStringList(2, "Não existem arquivos PDF na pasta selecionada."));
        EXPECT_TRUE(l.isVisible());
    }
    // The files are created empty. The .txt file is left out, while ".PDF" in capitals is listed.
    for (const char* nome : {"laudo.pdf", "outro.PDF", "nota.txt"}) {
        QFile f(caminhoRecursoEletronico + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // A name that differs in letter case is not preselected.
        frmListaPDF l(TipoLista::Reanalise, a);
        auto* arquivos = Filho<QListWidget>(l, "File1");
        QStringList nomes;
        for (int i = 0; i < arquivos->count(); ++i)
            nomes << arquivos->item(i)->text();
        EXPECT_EQ(nomes, (QStringList{"laudo.pdf", "outro.PDF"}));
        // The stored name is "Laudo.pdf", so "laudo.pdf" is not preselected, and OK without a
        // selection asks for one.
        EXPECT_TRUE(arquivos->selectedItems().isEmpty());
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        Clica(l, "cmdOK");
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione o arquivo na lista."});
    }
    {
        // A file with the stored name's exact case now exists.
        QFile f(caminhoRecursoEletronico + "Laudo.pdf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // The exact name is preselected; Esc empties the association's field and closes the list.
        frmListaPDF l(TipoLista::Reanalise, a);
        auto* arquivos = Filho<QListWidget>(l, "File1");
        ASSERT_NE(arquivos->currentItem(), nullptr);
        EXPECT_EQ(arquivos->currentItem()->text(), "Laudo.pdf");
        l.show();
        // Esc empties the association window's name field and closes the list.
        QTest::keyClick(&l, Qt::Key_Escape);
        EXPECT_TRUE(a.txtNomeArquivo->text().isEmpty());
        EXPECT_FALSE(l.isVisible());
    }
}

} // namespace
