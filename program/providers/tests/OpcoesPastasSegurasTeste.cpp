// The folders of the options never reach "gerenciador.txt" with a line break (a folder named
// "x\ncaminhoBD=..." would add a key of its own to the file), and the document folders are
// never the root, the home folder or the data folder itself.
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/Opcoes.h"
#include "testsupport/programa/AmbientePrograma.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace opcoespastasegurasteste {

class OpcoesPastasSeguras : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        abrePrograma();
        for (const char* p : {"smh", "pdf", "auditoria", "recurso"})
            QDir().mkpath(caminho(p));
        // A real folder whose name carries a line and a key of its own.
        m_maliciosa = caminho("x\ncaminhoBD=") + caminho("outro/ZubCustomiza.mdb");
        ASSERT_TRUE(QDir().mkpath(m_maliciosa));
    }
    CamposOpcoes campos() {
        CamposOpcoes c = LeOpcoes();
        c.pastaSMH = caminho("smh");
        c.pastaPDF = caminho("pdf");
        c.pastaAuditoria = caminho("auditoria");
        c.pastaRecurso = caminho("recurso");
        c.pastaNubrixel = caminho("nubrixel");
        c.recursoVisivel = true;
        return c;
    }
    QString m_maliciosa;
};

} // namespace opcoespastasegurasteste

using opcoespastasegurasteste::OpcoesPastasSeguras;

TEST_F(OpcoesPastasSeguras, PastasComCaracteresDeControleOuReservadasSaoRecusadas) {
    const QString controle = QStringLiteral("O caminho informado contém caracteres de controle (como quebras "
                                            "de linha). Escolha uma pasta cujo nome não os contenha.");
    auto reservada = [](const char* documentos) {
        return QStringLiteral("A pasta indicada para ") + QString::fromUtf8(documentos) +
               QStringLiteral(" não pode ser a raiz do sistema, a pasta pessoal do usuário nem a pasta de "
                              "dados. Escolha uma pasta própria.");
    };
    const QString dados = QFileInfo(caminhoBD).absolutePath();
    struct Caso {
        QString CamposOpcoes::*campo;
        QString valor;
        const char* foco;
        QString mensagem; // empty: accepted
    } casos[] = {
        {&CamposOpcoes::pastaPDF, m_maliciosa, "txtPastaPDF", controle},
        {&CamposOpcoes::pastaSMH, m_maliciosa, "txtCaminhoSMH", controle},
        {&CamposOpcoes::pastaNubrixel, caminho("nubrixel\tcopia"), "txtPastaNubrixel", controle},
        {&CamposOpcoes::pastaAuditoria, caminho("auditoria") + QChar(0x85), "txtPastaAuditoria", controle},
        {&CamposOpcoes::pastaPDF, "/", "txtPastaPDF", reservada("os arquivos PDF")},
        {&CamposOpcoes::pastaPDF, "//", "txtPastaPDF", reservada("os arquivos PDF")},
        {&CamposOpcoes::pastaAuditoria, QDir::homePath() + "/", "txtPastaAuditoria",
         reservada("os arquivos de Auditoria de notas")},
        {&CamposOpcoes::pastaRecurso, dados, "txtPastaRecursoEletronico",
         reservada("os arquivos de Recurso Eletrônico")},
        {&CamposOpcoes::pastaPDF, dados + "/./", "txtPastaPDF", reservada("os arquivos PDF")},
        // Folders inside them are the user's choice.
        {&CamposOpcoes::pastaPDF, caminho("pdf"), "", {}},
        {&CamposOpcoes::pastaAuditoria, dados + "/../", "", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor.toStdString());
        CamposOpcoes c = campos();
        c.*k.campo = k.valor;
        const Recusas r = ConfereOpcoes(c);
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().campo, QString::fromUtf8(k.foco));
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().mensagem, k.mensagem);
    }
}

TEST_F(OpcoesPastasSeguras, GerenciadorNuncaGravaNemLeValorComQuebraDeLinha) {
    const QString banco = caminhoBD;
    const QByteArray antes = leArquivo("gerenciador.txt");
    ASSERT_FALSE(antes.isEmpty());
    CamposOpcoes c = campos();
    c.pastaPDF = m_maliciosa;
    // Even past the form's test the file refuses the value and keeps what it held.
    try {
        GravaOpcoes(c);
        ADD_FAILURE() << "a folder with a line break was written";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::NomeArquivoInvalido);
        EXPECT_TRUE(e.descricao().contains("caminhoPDF")) << e.descricao().toStdString();
    }
    EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
    EXPECT_NE(caminhoPDF, ComBarra(m_maliciosa));
    carregaGerenciador();
    EXPECT_EQ(caminhoBD, banco);

    // A file edited by hand with a control character inside a value: the line is refused.
    const QString pdf = caminhoPDF;
    gravaArquivo("gerenciador.txt", antes + "caminhoPDF=" + caminho("pdf\tx").toUtf8() + "\r\n");
    dialogos().limpa();
    carregaGerenciador();
    EXPECT_EQ(caminhoPDF, pdf);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(
        dialogos().mensagens().first(),
        QStringLiteral("O parâmetro caminhoPDF do arquivo gerenciador.txt contém caracteres de controle."));
}
