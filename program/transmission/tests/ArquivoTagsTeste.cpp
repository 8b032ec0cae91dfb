// The tag routines over the parameter file and the other tagged text files.
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

using namespace zub;

namespace {

class Tags : public teste::AmbienteTeste {
protected:
    QString arquivo(const QByteArray& conteudo) {
        gravaArquivo("tags.txt", conteudo);
        return caminho("tags.txt");
    }
};

struct CasoLeitura {
    const char* nome;
    QByteArray conteudo;
    const char* tag;
    int n;
    const char* linhaModo; // pegaStringXML, line mode
    const char* seq;       // pegaStringXMLSeq
    const char* porTag;    // pegaStringXMLLinha, mode 0
};

TEST_F(Tags, LeituraPorLinhaSequenciaEMarcador) {
    const QString nao = NaoEncontradoXML;
    // The rows show where the readers differ. With two elements on one line, line mode returns
    // everything from the first opening to the last closing ("1</A><A>2") and cannot reach the
    // second element, while the sequence and per-tag readers count elements. A lone closing takes
    // index 0 for the line and sequence readers, so they reach "v" at n=1, but pegaStringXMLLinha
    // finds nothing there. An empty file gives an empty string, not the marker, only from the
    // sequence reader.
    const CasoLeitura casos[] = {
        {"valor simples com brancos", "<A>  x  </A>\r\n", "A", 0, "x", "x", "x"},
        {"segunda linha", "<A>1</A>\r\n<B>b</B>\n<A>2</A>\r\n", "A", 1, "2", "2", "2"},
        {"dois elementos numa linha", "<A>1</A><A>2</A>\r\n", "A", 0, "1</A><A>2", "1", "1"},
        {"segundo elemento da linha", "<A>1</A><A>2</A>\r\n", "A", 1, "xynaoencontradoxy", "2", "2"},
        {"linha so com o fechamento conta", "xx</A>\r\n<A>v</A>\r\n", "A", 1, "v", "v", "xynaoencontradoxy"},
        {"maiusculas importam", "<a>1</a>\r\n", "A", 0, "xynaoencontradoxy", "xynaoencontradoxy",
         "xynaoencontradoxy"},
        {"abertura sem fechamento", "<A>resto da linha\r\n", "A", 0, "xynaoencontradoxy", "xynaoencontradoxy",
         "resto da lin"},
        {"arquivo vazio", "", "A", 0, "xynaoencontradoxy", "", "xynaoencontradoxy"},
        {"texto em Windows-1252", "<Maquina>proxy-s\xe3o</Maquina>\r\n", "Maquina", 0, "proxy-são",
         "proxy-são", "proxy-são"},
    };
    for (const CasoLeitura& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString a = arquivo(c.conteudo);
        EXPECT_EQ(pegaStringXML(a, c.tag, c.n, 0).toStdString(), std::string(c.linhaModo));
        EXPECT_EQ(pegaStringXMLSeq(a, c.tag, c.n).toStdString(), std::string(c.seq));
        // Mode 1 of pegaStringXML must agree with pegaStringXMLSeq on every row.
        EXPECT_EQ(pegaStringXML(a, c.tag, c.n, 1).toStdString(), std::string(c.seq));
        EXPECT_EQ(pegaStringXMLLinha(a, c.tag, c.n, 0).toStdString(), std::string(c.porTag));
    }
    // The table spells the not-found marker literally, and this check ties those literals to
    // NaoEncontradoXML.
    EXPECT_EQ(nao, QStringLiteral("xynaoencontradoxy"));
}

TEST_F(Tags, ContaLinhasEArquivoAusente) {
    // An empty file has no lines. A last line without an ending still counts, and \n and \r\n both
    // end a line, so "a\r\nb\nc" gives 3.
    EXPECT_EQ(ContaLinhasArquivo(arquivo("")), 0);
    EXPECT_EQ(ContaLinhasArquivo(arquivo("a\r\nb\nc")), 3);
    // A missing file does not yield the not-found marker. pegaStringXML throws Erro with
    // ArquivoNaoEncontrado, and reaching FAIL would mean nothing was thrown.
    try {
        pegaStringXML(caminho("nao-existe.xml"), "A", 0, 0);
        FAIL() << "um arquivo ausente chega ao chamador";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::ArquivoNaoEncontrado);
    }
}

TEST_F(Tags, GravaTrocaOValorDeCadaLinhaDaTagEMantemORestante) {
    const QString a = arquivo("<?cabecalho do cliente?>\r\n<Porta>80</Porta>\n<Maquina>m</Maquina>\r\n"
                              "  <Porta>1</Porta> fim\r\n");
    // Owner-only permissions are set before the write so the mode check after it shows the rewrite
    // keeps them.
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    // Both Porta lines get 3128. The lone \n ending becomes \r\n, and the leading spaces and
    // trailing " fim" of the last Porta line stay.
    gravaStringXML(a, "Porta", "3128");
    EXPECT_EQ(leArquivo("tags.txt"), QByteArray("<?cabecalho do cliente?>\r\n<Porta>3128</Porta>\r\n"
                                                "<Maquina>m</Maquina>\r\n  <Porta>3128</Porta> fim\r\n"));
    EXPECT_EQ(teste::ModoArquivo(a), 0600) << "a reescrita mantém o arquivo só do dono";
    // The text is written back in Windows-1252, so "são" lands as the single byte \xe3 and reads
    // back as "são".
    gravaStringXML(a, "Maquina", "são");
    EXPECT_EQ(pegaStringXML(a, "Maquina", 0, 0), "são");
    EXPECT_TRUE(leArquivo("tags.txt").contains("<Maquina>s\xe3o</Maquina>"));

    // A tag that is not there leaves every value as it was.
    const QByteArray antes = leArquivo("tags.txt");
    gravaStringXML(a, "Ausente", "x");
    EXPECT_EQ(leArquivo("tags.txt"), antes);
    // None of the three writes showed a dialog.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Tags, LinhaSemFechamentoNaoEstragaOArquivo) {
    // The unterminated <B> line makes the whole write give up: even the complete <B>2</B> line
    // keeps its value, and the file stays byte for byte.
    const QByteArray original("<A>1</A>\r\n<B>sem fim\r\n<B>2</B>\r\n");
    const QString a = arquivo(original);
    // The answer to the error dialog is queued before the write, which then reports one Erro
    // naming gravaStringXML.
    dialogos().respondeErro(false);
    gravaStringXML(a, "B", "novo");
    EXPECT_EQ(leArquivo("tags.txt"), original);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Erro);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "gravaStringXML");
}

// Two counts must hold: as many '<' as '>', and twice as many '<' as '</'. "<A>1</A>\r\n<B></B>"
// has 4, 4 and 2, and an empty file has 0, 0 and 0, so both pass.
TEST_F(Tags, Integridade) {
    EXPECT_TRUE(testaIntegridadeArquivoXML(arquivo("<A>1</A>\r\n<B></B>\r\n")));
    EXPECT_TRUE(testaIntegridadeArquivoXML(arquivo("")));
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    // The '>' inside the value gives 2 '<' against 3 '>'.
    const QString a = arquivo("<A>1 > 0</A>\r\n");
    EXPECT_FALSE(testaIntegridadeArquivoXML(a));
    // The declaration's marks balance at 3 '<' and 3 '>', but with 1 '</' the second rule fails,
    // since 3 is not 2.
    const QString b = arquivo("<?xml version=\"1.0\"?>\r\n<A>1</A>\r\n");
    EXPECT_FALSE(testaIntegridadeArquivoXML(b));
    EXPECT_EQ(
        dialogos().mensagens(),
        (QStringList{"O arquivo " + a +
                         " está inconsistente. O marcador '<' aparece 2 vezes, e o marcador '>', aparece 3 "
                         "vezes. Os dois marcadores devem aparecer o mesmo número de vezes.",
                     "O arquivo " + b +
                         " está inconsistente. O marcador '<' aparece 3 vezes, e o marcador '</', aparece 1 "
                         "vezes. O primeiro deve aparecer o dobro de vezes do segundo."}));
    // The inconsistency box has an empty title.
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "");
}

// A file that cannot be read counts as inconsistent and raises one error dialog naming
// testaIntegridadeArquivoXML.
TEST_F(Tags, ArquivoIlegivelNaoEConsistente) {
    dialogos().respondeErro(false);
    EXPECT_FALSE(testaIntegridadeArquivoXML(caminho("sumiu.xml")));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "testaIntegridadeArquivoXML");
}

TEST_F(Tags, PastaENomeDoCaminhoENumeroInicial) {
    // The folder part keeps its trailing slash. A name with no slash has an empty folder, and a
    // path ending in a slash has an empty file name.
    EXPECT_EQ(pegaNomePasta("/a/b.txt"), "/a/");
    EXPECT_EQ(pegaNomeArquivo("/a/b.txt"), "b.txt");
    EXPECT_EQ(pegaNomePasta("b.txt"), "");
    EXPECT_EQ(pegaNomeArquivo("b.txt"), "b.txt");
    EXPECT_EQ(pegaNomeArquivo("/a/"), "");
    // ValorNumerico reads the leading number. It skips a leading space and stops at the first
    // non-digit (" 80abc" gives 80). Text with no number gives 0, and a decimal part is kept.
    EXPECT_EQ(ValorNumerico("3128"), 3128);
    EXPECT_EQ(ValorNumerico(" 80abc"), 80);
    EXPECT_EQ(ValorNumerico("abc"), 0);
    EXPECT_EQ(ValorNumerico(""), 0);
    EXPECT_EQ(ValorNumerico("8080.6"), 8080.6);
}

} // namespace
