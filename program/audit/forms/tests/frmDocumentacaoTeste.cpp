// The audit and appeal windows on a list file already downloaded: the rows and labels shown, the
// association of a PDF through the file list, a sent row refused, the transmission question's
// count, the export, and the help window's size line. With ZUB_FOTOS set to a folder the windows
// are photographed there.
#include "program/audit/ArquivoDados.h"
#include "program/audit/forms/frmAssociarPDF.h"
#include "program/audit/forms/frmDocumentacao.h"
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
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

QString Tag(const char* nome, const QString& v) {
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(nome), v);
}

QString Auditoria(const QString& chave, const QString& nota) {
    return Tag("tipo_recepcao", "R") + Tag("qtd_notas_relatorio_auditoria", "00002") +
           Tag("nro_relatorio_auditoria", "00000000012") + Tag("nro_lote_nota", chave) +
           Tag("tipo_nota", "75") + Tag("data_nota", "112026") + Tag("nro_nota", nota) +
           Tag("vlr_inf_nota", "00000000000012345") + Tag("data_transmissao", "051126") +
           Tag("nro_ga", "00001234") + Tag("matricbenef", "0012345678901") +
           Tag("nomebenef", "Maria José da Silva");
}

QString Reanalise(const QString& chave) {
    return Tag("tipo_nota", "35") + Tag("data_nota", "102026") + Tag("nro_nota", "0000000201") +
           Tag("ref_nota", "001") + Tag("folha_nota", "0001") + Tag("sub_nota", "01") +
           Tag("matricbenef", "0098765432109") + Tag("nomebenef", "João Araújo") +
           Tag("glosa_nota", "150,00") + Tag("justificativa", "Procedimento realizado conforme laudo anexo") +
           Tag("cheve_not_refs", chave);
}

class Janelas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        caminhoAuditoria = caminho("pdfauditoria/");
        caminhoRecursoEletronico = caminho("pdfrecurso/");
        QDir().mkpath(caminhoAuditoria);
        QDir().mkpath(caminhoRecursoEletronico);
        QFile f(arquivoAuditoriaXML);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    void foto(QWidget& w, const QString& nome) {
        const QString pasta = qEnvironmentVariable("ZUB_FOTOS");
        if (pasta.isEmpty())
            return;
        w.show();
        QApplication::processEvents();
        w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
};

TEST_F(Janelas, AuditoriaMostraAssociaRecusaEnviadaEPergunta) {
    bdPrestador.executa(
        "INSERT INTO Auditoria (chave_nota, nro_relatorio_auditoria, nro_nota, enviado, arquivoPDF, "
        "tipo_recepcao, importado) VALUES ('00000000003', '00000000012', '0000000103', 'X', 'x.pdf', "
        "'R', '1')");
    QFile pdf(caminhoAuditoria + "laudo.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.resize(5000);
    pdf.close();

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
        auto associa = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(Filho<QLabel>(d, "lblTamMax")->text(),
                      "O tamanho máximo de um arquivo PDF aceito pelo sistema é de 30 MB.");
            foto(*d, "frmAuditoria_AssociarPDF");
            auto lista = NaProximaModal([&](QDialog* l) {
                auto* arquivos = Filho<QListWidget>(l, "File1");
                ASSERT_EQ(arquivos->count(), 1);
                arquivos->setCurrentRow(0);
                Clica(l, "cmdOK");
            });
            Clica(d, "cmdBuscaArquivo");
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
    dialogos().responde(Resposta::OK);
    Clica(w, "Command1");
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O relatório  12 deve ter todos os seus PDFs associados antes de ser "
                          "transmitido. A transmissão não foi efetuada."});
    foto(w, "frmAuditoria");
}

TEST_F(Janelas, ReanalisePerguntaComAContagemEExporta) {
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, arquivoPDF, importado) VALUES ('K1', 'a.pdf', '1')");
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, arquivoPDF, importado) VALUES ('K2', 'b.pdf', '1')");
    frmDocumentacao w(TipoLista::Reanalise, nullptr, false);
    EXPECT_EQ(w.windowTitle(), "Recurso Eletrônico de Notas");
    ASSERT_EQ(Filho<QTreeWidget>(w, "lvwReferencias")->topLevelItemCount(), 2);
    dialogos().responde(Resposta::Nao);
    Clica(w, "Command1");
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{
            "Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não foram enviados "
            "(2 arquivos). Deseja continuar?"});
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    Clica(w, "Command4");
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_TRUE(QFile::exists(caminho("reanalise-TXT.txt")));
    foto(w, "frmReanalise");
    {
        auto ajuda = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(Filho<QLabel>(d, "lblTamMax")->text(),
                      "3. O tamanho máximo de um arquivo PDF aceito pelo sistema é de 3 MB.");
            foto(*d, "frmReanalise_Ajuda");
            Clica(d, "Command2");
        });
        Clica(w, "Command2");
    }
}

TEST_F(Janelas, AjudaDaAuditoriaComOsDoisLimites) {
    frmAjudaDocumentacao a(TipoLista::Auditoria);
    EXPECT_EQ(
        Filho<QLabel>(a, "lblTamMax")->text(),
        "3. O tamanho máximo de um arquivo PDF aceito pelo sistema é de TR 75/85: 30 MB / TR 35/55: 6 MB");
}

} // namespace
