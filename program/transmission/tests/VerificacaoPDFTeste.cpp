// The PDF checks of a complementary-care file: the matrícula check, the size limits at their
// boundaries (common and widened), the extension, whole-name comparison, unsafe names, and the
// warnings.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/transmission/VerificacaoPDF.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/RegistroSMH.h"

#include <QDir>

using namespace zub;

namespace VerificacaoPDFTeste {

// The header; `prestador` is the provider's type and code (type 02: the common PDF limits).
QByteArray Cabecalho(const QByteArray& prestador = "02001234") {
    using namespace smh::Cabecalho;
    // The provider string is split after two characters: "02001234" gives type "02" and code
    // "001234", and "04000101" gives type "04" and code "000101".
    return teste::RegistroSMH({{Sistema, "SMH"},
                               {CgcCpf, "12345678000199"},
                               {QuantNotas, "0001"},
                               {QuantLanc, "00005"},
                               {TipoPrest, prestador.left(2)},
                               {CodigoPrest, prestador.mid(2)},
                               {NomePrestNota, "CLINICA"}}) +
           "\r\n";
}
// The note's designativo, with a file name after it that is no line's attachment.
QByteArray Nota() {
    namespace D = smh::Designativo035;
    // The record is filled out to the end of Filler before "nota.pdf" is appended. No list in
    // these tests ever contains that name, so note lines are not read for attachments.
    return teste::RegistroSMH({{D::Zeros, "00"},
                               {D::TR, "35"},
                               {D::QuantLanc, "01"},
                               {D::CgcCpf, "12345678000199"},
                               {D::ValorTotal, "0000000000100"},
                               {D::ValorMatMed, "000000000"},
                               {D::TipoPrest, "02"},
                               {D::Mes, "03"},
                               {D::Ano, "08"},
                               {D::Numero, "00012"}},
                              D::Filler.fim()) +
           "nota.pdf\r\n";
}
// A line of the note; `sequencia` and `tipoSolic` vary where the number is read.
QByteArray Linha(const QByteArray& sequencia, const QByteArray& matricula, const QByteArray& tipoSolic,
                 const QByteArray& pdf, int comprimento) {
    using namespace smh::Lancamento035;
    // The matrícula is zero-padded on the left to 13 digits, so "1" becomes "0000000000001".
    // `comprimento` is passed to RegistroSMH as the record length.
    return teste::RegistroSMH({{Sequencia, sequencia},
                               {Matricula, matricula.rightJustified(13, '0')},
                               {TipoSolic, tipoSolic},
                               {CodigoSolic, "004321"},
                               {Dia, "15"},
                               {CodigoAtend, "40301010"},
                               {Quantidade, "00001"},
                               {Nome, QByteArray("FULANO").leftJustified(43, ' ')},
                               {ArquivoPDF, pdf}},
                              comprimento) +
           "\r\n";
}
// `preenche`: blank-filled to the longest line, as the program writes it.
QByteArray Exame(const QByteArray& matricula, const QByteArray& pdf, bool preenche = true) {
    // The sequence and solicitation type are always "01". Passing 0 instead of the end of
    // ArquivoPDF gives the short, unpadded form used in NomesRepetidosUmaVezComparadosInteiros.
    return Linha("01", matricula, "01", pdf, preenche ? smh::Lancamento035::ArquivoPDF.fim() : 0);
}

class ChecagemPDF : public teste::AmbienteTeste {
protected:
    // Globals are reset on both entry and exit, so counters or settings changed by one test cannot
    // reach the next.
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        caminhoPDF = caminho("pdf/");
        // The pdf/ folder must exist before pdf() writes into it.
        QDir().mkpath(caminhoPDF);
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Each call overwrites the same SMH01234.035. Some tests rely on that fixed name and pass
    // caminho("SMH01234.035") directly to later checks.
    QString arquivo(const QByteArray& conteudo) {
        gravaArquivo("SMH01234.035", conteudo);
        return caminho("SMH01234.035");
    }
    // Writes a file of exactly `tamanho` bytes. A size of 0 gives an empty file.
    void pdf(const QString& nome, qint64 tamanho) { gravaArquivo("pdf/" + nome, QByteArray(tamanho, 'p')); }
};

// For type 02, sizes from 1025 to 512000 bytes pass, while 0, 1024 and 512001 fail. For type 04,
// 512001 passes with code 000101 and 1024000 passes with code 000104, but 1024001 fails with code
// 000101.
TEST_F(ChecagemPDF, TamanhosNosLimites) {
    const struct {
        QByteArray prestador;
        qint64 tamanho;
        bool passa;
    } casos[] = {
        {"02001234", 0, false},      {"02001234", 1024, false},    {"02001234", 1025, true},
        {"02001234", 512000, true},  {"02001234", 512001, false},  {"04000101", 512001, true},
        {"04000104", 1024000, true}, {"04000101", 1024001, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prestador.toStdString() + " " + std::to_string(c.tamanho));
        // a.pdf is rewritten at each case's size before the file is checked.
        pdf("a.pdf", c.tamanho);
        const VerificacaoPDF v =
            VerificaArquivosPDF(arquivo(Cabecalho(c.prestador) + Nota() + Exame("1", "a.pdf")));
        ASSERT_EQ(v.itens.size(), 1);
        EXPECT_EQ(v.aprovado(), c.passa);
        EXPECT_EQ(v.itens[0].texto(), c.passa ? QString("a.pdf") : "a.pdf" + SufixoTamanho);
    }
}

// Extensions match regardless of case, and only the last one counts, so "d.pdf.txt" fails. Each
// line gets a single suffix: a missing file is reported as missing and a 10-byte .txt as the wrong
// size, never as the wrong extension.
TEST_F(ChecagemPDF, ExtensoesEPrimeiraFalhaDecide) {
    for (const char* n : {"a.pdf", "b.PDF", "c.Pdf", "d.pdf.txt", "e.doc"})
        pdf(n, 2000);
    pdf("f.txt", 10); // wrong size wins over the extension
    QByteArray f = Cabecalho() + Nota();
    for (const char* n : {"a.pdf", "b.PDF", "c.Pdf", "d.pdf.txt", "e.doc", "f.txt", "falta.doc"})
        f += Exame("1", n);
    const VerificacaoPDF v = VerificaArquivosPDF(arquivo(f));
    QStringList textos;
    for (const ItemPDF& i : v.itens)
        textos << i.texto();
    EXPECT_EQ(textos,
              (QStringList{"a.pdf", "b.PDF", "c.Pdf", "d.pdf.txt" + SufixoExtensao, "e.doc" + SufixoExtensao,
                           "f.txt" + SufixoTamanho, "falta.doc" + SufixoNaoExiste}));
    // Each counter matches one failure kind: 1 missing, 1 wrong size, and 2 wrong extension (d and
    // e).
    EXPECT_EQ(v.naoEncontrados, 1);
    EXPECT_EQ(v.tamanhoInvalido, 1);
    EXPECT_EQ(v.extensaoErrada, 2);
    EXPECT_EQ(v.rotulo(), "7 arquivos - 1 não foi encontrado");
    // There are seven paths for seven lines, failing ones included.
    EXPECT_EQ(v.caminhos.size(), 7);
    // One box is shown per failure kind present, in the order missing, size, extension.
    AvisaFalhasPDF(v);
    EXPECT_EQ(
        dialogos().mensagens(),
        (QStringList{
            "O arquivo selecionado tem arquivos PDF associados que não foram encontrados na respectiva "
            "pasta. Verifique a lista.",
            "O arquivo selecionado tem arquivos PDF associados com tamanho inválido (zero kb, 1 kb, ou "
            "maior que 500 kb). Verifique a lista.",
            "O arquivo selecionado tem arquivos PDF associados com extensão errada. A extensão deve ser "
            "<.pdf> . Verifique a lista."}));
    for (const auto& e : dialogos().exibidas()) {
        EXPECT_EQ(e.icone, Icone::Exclamacao);
        EXPECT_TRUE(e.titulo.isEmpty());
    }
}

// Names are compared whole and case-sensitively, so a.pdf, A.pdf and a.pdf.pdf are three separate
// files. The repeated a.pdf appears once, at the place of its first line.
TEST_F(ChecagemPDF, NomesRepetidosUmaVezComparadosInteiros) {
    pdf("a.pdf", 2000);
    pdf("A.pdf", 2000);
    pdf("a.pdf.pdf", 2000);
    // Note lines never count; a line shorter than 82 names no PDF; the unpadded name is read.
    const QByteArray f = Cabecalho() + Nota() + Exame("1", "a.pdf.pdf") + Exame("1", "a.pdf", false) +
                         Exame("1", "A.pdf") + Exame("1", "a.pdf") + Exame("2", "", false);
    const VerificacaoPDF v = VerificaArquivosPDF(arquivo(f));
    QStringList nomes;
    for (const ItemPDF& i : v.itens)
        nomes << i.texto();
    EXPECT_EQ(nomes, (QStringList{"a.pdf.pdf", "a.pdf", "A.pdf"}));
    EXPECT_EQ(v.caminhos,
              (QStringList{caminhoPDF + "a.pdf.pdf", caminhoPDF + "a.pdf", caminhoPDF + "A.pdf"}));
    EXPECT_TRUE(v.aprovado());
    EXPECT_EQ(v.rotulo(), "3 arquivos");
    // Every line that names a PDF carries matrícula 1, and the line with matrícula 2 names none,
    // so the matrícula check passes.
    EXPECT_TRUE(VerificaPDFMatriculas(caminho("SMH01234.035")));
}

// Lines with an empty name, padded or not, add no item. An empty list is approved and labelled "0
// arquivos".
TEST_F(ChecagemPDF, SemPDFsPassaComListaVazia) {
    const VerificacaoPDF v =
        VerificaArquivosPDF(arquivo(Cabecalho() + Nota() + Exame("1", "") + Exame("2", "", false)));
    EXPECT_TRUE(v.itens.isEmpty());
    EXPECT_TRUE(v.caminhos.isEmpty());
    EXPECT_TRUE(v.aprovado());
    EXPECT_EQ(v.rotulo(), "0 arquivos");
}

TEST(RotuloPDF, SingularEPlural) {
    struct Caso {
        int itens, faltam;
        const char* rotulo;
    };
    // A count of 1 takes the singular ("arquivo", "não foi encontrado"). Any other count takes the
    // plural.
    for (const Caso& c : {Caso{1, 0, "1 arquivo"}, Caso{1, 1, "1 arquivo - 1 não foi encontrado"},
                          Caso{2, 0, "2 arquivos"}, Caso{3, 2, "3 arquivos - 2 não foram encontrados"}}) {
        VerificacaoPDF v;
        for (int i = 0; i < c.itens; ++i)
            v.itens << ItemPDF{QString::number(i) + ".pdf", {}};
        v.naoEncontrados = c.faltam;
        EXPECT_EQ(v.rotulo(), c.rotulo);
    }
}

// segredo.pdf exists one folder above pdf/, yet both names are counted as not found and neither
// adds a path. Only the first item's text is compared.
TEST_F(ChecagemPDF, NomeInseguroNuncaVaiParaALista) {
    gravaArquivo("segredo.pdf", QByteArray(2000, 's'));
    const VerificacaoPDF v = VerificaArquivosPDF(
        arquivo(Cabecalho() + Nota() + Exame("1", "../segredo.pdf") + Exame("1", "c:x.pdf")));
    ASSERT_EQ(v.itens.size(), 2);
    EXPECT_EQ(v.itens[0].texto(), "../segredo.pdf" + SufixoNaoExiste);
    EXPECT_EQ(v.naoEncontrados, 2);
    EXPECT_TRUE(v.caminhos.isEmpty());
    EXPECT_FALSE(v.aprovado());
}

// a.pdf is named because it appears under 1, 2 and 3, and c.pdf because it appears under 4 and 5.
// b.pdf and B.pdf are different names with one matrícula each, and d.pdf repeats the same
// matrícula 7, so neither is named. The result follows the order of first appearance.
TEST_F(ChecagemPDF, MatriculasDiferentesNomeadasUmaVez) {
    const QByteArray f = Cabecalho() + Nota() + Exame("1", "a.pdf") + Exame("2", "a.pdf") +
                         Exame("3", "a.pdf") + Exame("1", "b.pdf") + Exame("1", "B.pdf") +
                         Exame("4", "c.pdf") + Exame("5", "c.pdf") + Exame("6", "a.pdf.x") +
                         Exame("7", "d.pdf") + Exame("7", "d.pdf");
    EXPECT_EQ(PDFsComMatriculasDiferentes(arquivo(f)), (QStringList{"a.pdf", "c.pdf"}));
    EXPECT_FALSE(VerificaPDFMatriculas(caminho("SMH01234.035")));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    // The failing names are joined with " , " in a single exclamation box.
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Existem arquivos PDF associados com matrículas diferentes. Os arquivos são: a.pdf , c.pdf.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
}

TEST_F(ChecagemPDF, ArquivoIlegivelLevantaErro) {
    // A file that does not exist raises Erro in both functions instead of returning a result.
    EXPECT_THROW(VerificaArquivosPDF(caminho("nenhum.035")), Erro);
    EXPECT_THROW(VerificaPDFMatriculas(caminho("nenhum.035")), Erro);
}

// Full 13-digit numbers that differ only in their first or only in their last digit, beside
// neighbouring fields that differ while the number is the same: the number is read whole and
// from its own columns.
TEST_F(ChecagemPDF, MatriculaLidaInteiraDasSuasColunas) {
    const auto exame = [](const QByteArray& seq, const QByteArray& matricula, const QByteArray& tipoSolic,
                          const QByteArray& pdf) {
        return Linha(seq, matricula, tipoSolic, pdf, smh::Lancamento035::ArquivoPDF.fim());
    };
    // a.pdf differs only in the first digit and b.pdf only in the last. c.pdf keeps the same
    // number while the sequence (16) and solicitation type (02) change, so it is not named.
    const QByteArray f =
        Cabecalho() + Nota() + exame("01", "1234567890123", "01", "a.pdf") +
        exame("02", "2234567890123", "01", "a.pdf") + exame("03", "1234567890123", "01", "b.pdf") +
        exame("04", "1234567890124", "01", "b.pdf") + exame("05", "9876543210987", "01", "c.pdf") +
        exame("16", "9876543210987", "02", "c.pdf");
    EXPECT_EQ(PDFsComMatriculasDiferentes(arquivo(f)), (QStringList{"a.pdf", "b.pdf"}));
}

} // namespace VerificacaoPDFTeste
