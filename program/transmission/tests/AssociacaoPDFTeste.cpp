// The PDF association model: loading (order, numbering, names taken over), the association and
// its refusals, the undoing, the "same matrícula" ticking, and the rewrite of the billing file
// byte for byte, or not at all when the file no longer matches the list.
#include "program/transmission/AssociacaoPDF.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ModoDono.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zub;

namespace {

// Header record shared by every billing file below. The provider name is space-padded to 45, and
// nomePrestador gives it back without the padding.
QByteArray Cabecalho() {
    namespace C = smh::Cabecalho;
    return teste::RegistroSMH({{C::Sistema, "SMH"},
                               {C::CgcCpf, "12345678000199"},
                               {C::QuantNotas, "0002"},
                               {C::QuantLanc, "00007"},
                               {C::TipoPrest, "02"},
                               {C::CodigoPrest, "001234"},
                               {C::NomePrestNota, QByteArray("CLINICA EXEMPLO").leftJustified(45, ' ')}});
}
// A designativo without its filler.
QByteArray Nota(const QByteArray& numero, const QByteArray& mmyy) {
    namespace C = smh::Designativo035;
    // In the exam list a note reads as its number, then mm/yy: "00012" with "0308" shows as "00012
    // - 03/08".
    return teste::RegistroSMH({{C::Zeros, "00"},
                               {C::TR, "35"},
                               {C::QuantLanc, "02"},
                               {C::CgcCpf, "12345678000199"},
                               {C::ValorTotal, "0000000012345"},
                               {C::ValorMatMed, "000000678"},
                               {C::TipoPrest, "02"},
                               {smh::Ate(C::Mes, C::Ano, "MesAno"), mmyy},
                               {C::Numero, numero}});
}
// Without pdf the record is 81 bytes, since longa below is 81 + 50 + 19 = 150. The matrícula is
// zero-filled to 13 digits ("111" shows as 0000000000111), and the name is space-padded to 43.
QByteArray Exame(const QByteArray& seq, const QByteArray& matricula, const QByteArray& nome,
                 const QByteArray& pdf = {}) {
    namespace C = smh::Lancamento035;
    QByteArray l = teste::RegistroSMH({{C::Sequencia, seq},
                                       {C::Matricula, matricula.rightJustified(13, '0')},
                                       {C::TipoSolic, "01"},
                                       {C::CodigoSolic, "004321"},
                                       {C::Dia, "15"},
                                       {C::CodigoAtend, "40301010"},
                                       {C::Quantidade, "00001"},
                                       {C::Nome, nome.leftJustified(43, ' ')}});
    // The attachment's name as it is, whatever its length.
    return l + pdf;
}
// Every line, the last one too, ends in \r\n.
QByteArray Arquivo(const QList<QByteArray>& linhas) {
    QByteArray r;
    for (const QByteArray& l : linhas)
        r += l + "\r\n";
    return r;
}

class Associacao : public teste::AmbienteTeste {
protected:
    // The PDF folder and the billing file's folder exist before each test, and tests may empty or
    // remove them.
    void SetUp() override {
        AmbienteTeste::SetUp();
        QDir().mkpath(caminho("pdf"));
        QDir().mkpath(caminho("SMH"));
    }
    // Writes a PDF of tamanho bytes. A size of 0 makes an empty file, which loading accepts but
    // associating by hand refuses.
    void pdf(const QString& nome, int tamanho = 2000) {
        gravaArquivo("pdf/" + nome, QByteArray(tamanho, 'p'));
    }
    // Every test uses this one billing file name, so writing it again replaces the content the
    // model compares against when generating.
    QString smh(const QByteArray& conteudo) {
        gravaArquivo("SMH/SMH01234.035", conteudo);
        return caminho("SMH/SMH01234.035");
    }
    // Passes the PDF folder with a trailing slash and returns whatever carrega returns.
    bool carrega(AssociacaoPDF& a, const QByteArray& conteudo) {
        return a.carrega(smh(conteudo), caminho("pdf/"));
    }
    // Two notes: the first has three exams, the first of them naming b.pdf, and the second has one
    // exam naming A.pdf. Right after loading, two of four exams and two of three PDFs are
    // associated.
    QByteArray padrao() {
        return Arquivo({Cabecalho(), Nota("00012", "0308"), Exame("01", "111", "MARIA", "b.pdf"),
                        Exame("02", "222", "JOSE"), Exame("03", "111", "MARIA"), Nota("00013", "0408"),
                        Exame("01", "333", "ANA", "A.pdf")});
    }
};

TEST_F(Associacao, CarregaListasOrdenadasENomesDoArquivo) {
    // Only the folder's regular .pdf files are listed; the .txt, the hidden file and the folder
    // named sub.pdf are left out.
    for (const char* n : {"b.pdf", "A.pdf", "a1.pdf"})
        pdf(n);
    gravaArquivo("pdf/leia.txt", "x");
    gravaArquivo("pdf/.oculto.pdf", "x");
    QDir().mkpath(caminho("pdf/sub.pdf"));
    AssociacaoPDF a;
    ASSERT_TRUE(carrega(a, padrao()));
    EXPECT_EQ(a.nomePrestador(), "CLINICA EXEMPLO");
    QStringList pdfs;
    for (int j = 0; j < a.totalPDFs(); ++j)
        pdfs << a.textoPDF(j);
    // The list is sorted without regard to case, and each entry is its 1-based number, a dot, two
    // spaces and the name.
    EXPECT_EQ(pdfs, (QStringList{"1.  A.pdf", "2.  a1.pdf", "3.  b.pdf"}));
    QStringList exames;
    for (int i = 0; i < a.exames().size(); ++i)
        exames << a.textoExame(i);
    // An associated exam starts with its PDF's number, so MARIA's b.pdf, third in the list, gives
    // "3. ". The second MARIA exam with the same matrícula stays unassociated.
    EXPECT_EQ(exames,
              (QStringList{"00012 - 03/08", "3. MARIA - 0000000000111 Honorário:40301010 Dia:15 Ref:01",
                           "JOSE - 0000000000222 Honorário:40301010 Dia:15 Ref:02",
                           "MARIA - 0000000000111 Honorário:40301010 Dia:15 Ref:03", "00013 - 04/08",
                           "1. ANA - 0000000000333 Honorário:40301010 Dia:15 Ref:01"}));
    // pai holds the list index of the exam's note: 0 for the first note's exams, 4 for the
    // second's.
    EXPECT_EQ(a.exames()[2].pai, 0);
    EXPECT_EQ(a.exames()[5].pai, 4);
    // The exam counter leaves the two notes out of its total.
    EXPECT_EQ(a.contadorExames(), "Associados: 2/4");
    EXPECT_EQ(a.contadorPDFs(), "Associados: 2/3");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Associacao, NumeracaoPelaQuantidadeDeArquivos) {
    const struct {
        int quantos;
        const char* primeiro;
    } casos[] = {{9, "1.  p0000.pdf"}, {10, "01.  p0000.pdf"}, {100, "001.  p0000.pdf"}};
    // The number is zero-padded to the digit count of the PDF total: 9 files give "1.", 10 give
    // "01.", 100 give "001.".
    for (const auto& c : casos) {
        // The folder is emptied each round so it holds exactly quantos files.
        QDir(caminho("pdf")).removeRecursively();
        QDir().mkpath(caminho("pdf"));
        for (int k = 0; k < c.quantos; ++k)
            pdf(QString("p%1.pdf").arg(k, 4, 10, QLatin1Char('0')), 1);
        AssociacaoPDF a;
        ASSERT_TRUE(carrega(a, Arquivo({Cabecalho()})));
        EXPECT_EQ(a.textoPDF(0), c.primeiro);
        EXPECT_EQ(a.contadorPDFs(), QString("Associados: 0/%1").arg(c.quantos));
    }
    // With the PDF folder gone, loading still succeeds and lists no PDFs.
    QDir(caminho("pdf")).removeRecursively();
    AssociacaoPDF vazia;
    ASSERT_TRUE(carrega(vazia, Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "X")})));
    EXPECT_EQ(vazia.contadorPDFs(), "Associados: 0/0");
    EXPECT_EQ(vazia.contadorExames(), "Associados: 0/1");
}

TEST_F(Associacao, NomesDoArquivoCompartilhadosVaziosOuAusentes) {
    pdf("comum.pdf");
    pdf("vazio.pdf", 0);
    pdf("Caixa.pdf");
    // Sorted, the PDFs are Caixa.pdf, comum.pdf and vazio.pdf. Names from the file are matched
    // with case, so caixa.pdf and sumiu.pdf are not found; each raises one question, hence the two
    // queued Yes answers, and those exams stay unassociated.
    const QByteArray f = Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A", "comum.pdf"),
                                  Exame("02", "2", "B", "comum.pdf"), Exame("03", "3", "C", "vazio.pdf"),
                                  Exame("04", "4", "D", "caixa.pdf"), Exame("05", "5", "E", "sumiu.pdf")});
    // Two matrículas may share a PDF named by the file, and an empty PDF is taken as it is.
    dialogos().responde(Resposta::Sim).responde(Resposta::Sim);
    AssociacaoPDF a;
    ASSERT_TRUE(carrega(a, f));
    EXPECT_TRUE(a.exameAssociado(1));
    EXPECT_TRUE(a.exameAssociado(2));
    EXPECT_TRUE(a.exameAssociado(3));
    EXPECT_FALSE(a.exameAssociado(4));
    EXPECT_FALSE(a.exameAssociado(5));
    // comum.pdf counts once though two exams use it, so three exams but only two PDFs are
    // associated.
    EXPECT_EQ(a.contadorExames(), "Associados: 3/5");
    EXPECT_EQ(a.contadorPDFs(), "Associados: 2/3");
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    const auto& q = dialogos().exibidas()[0];
    EXPECT_EQ(
        q.texto,
        "Atenção: O arquivo <caixa.pdf> que está associado com a matricula 0000000000004 não foi "
        "encontrado na lista de arquivos PDFs. Esta associação será desfeita. Você pode clicar no botão "
        "'Cancelar' na janela de associação para não salvar o arquivo e verificar porquê o arquivo "
        "<caixa.pdf> não aparece na lista. Deseja continuar?");
    EXPECT_EQ(q.titulo, "Atenção");
    // The missing-name question is critical, with Yes and No buttons.
    EXPECT_EQ(q.icone, Icone::Critico);
    EXPECT_EQ(q.botoes, Botoes::SimNao);

    // "No" stops at once: the later names are not looked at.
    dialogos().limpa();
    dialogos().responde(Resposta::Nao);
    AssociacaoPDF b;
    // A single No makes carrega return false after the question about caixa.pdf.
    EXPECT_FALSE(carrega(b, f));
    EXPECT_EQ(dialogos().exibidas().size(), 1);

    // By hand the same sharing is refused.
    dialogos().limpa();
    AssociacaoPDF c;
    dialogos().responde(Resposta::Sim).responde(Resposta::Sim);
    ASSERT_TRUE(carrega(c, f));
    dialogos().limpa();
    // Exams 4 and 5 have matrículas 4 and 5, so ticking the free PDF is refused, though comum.pdf
    // was shared by two matrículas when loading.
    c.marcaExame(4, true, false);
    c.marcaExame(5, true, false);
    c.marcaPDF(0, true); // Caixa.pdf, free
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Não é possível fazer a associação, porque estão marcados exames com "
                          "matrículas diferentes. Verifique a lista de Exames."});
    EXPECT_FALSE(c.exameAssociado(4));
}

TEST_F(Associacao, RecusasDaAssociacao) {
    // 46 + 4 = 50 characters, the longest name accepted; the next name has one more.
    const QString cinquenta = QString(46, 'n') + ".pdf";
    const QString cinquentaUm = QString(47, 'n') + ".pdf";
    pdf(cinquenta);
    pdf(cinquentaUm);
    pdf("vazio.pdf", 0);
    pdf("bom.pdf");
    // Exam 1 already has bom.pdf, and exams 1 and 2 share matrícula 1 while exam 3 has matrícula
    // 2.
    const QByteArray f = Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A", "bom.pdf"),
                                  Exame("02", "1", "A"), Exame("03", "2", "B")});
    // PDFs: bom, nnn..(50), nnn..(51), vazio
    const struct {
        const char* caso;
        QList<int> marcados;
        int pdf;
        QString mensagem; // empty: associated
    } casos[] = {
        {"nota",
         {0, 2},
         3,
         "A nota <00001 - 01/08> está marcada, porém não é possível associar uma arquivo PDF com "
         "uma nota. Você deve desmarcar essa nota."},
        {"ja associado",
         {1, 2},
         3,
         "Não é possível fazer a associação, porque algum exame marcado já está associado a um arquivo PDF. "
         "Verifique "
         "a lista de Exames."},
        {"matriculas",
         {2, 3},
         1,
         "Não é possível fazer a associação, porque estão marcados exames com matrículas diferentes. "
         "Verifique a lista "
         "de Exames."},
        {"nenhum", {}, 1, "Não há exames selecionados para fazer a associação. Verifique a lista de Exames."},
        {"51 caracteres",
         {2},
         2,
         "Não é possível fazer a associação pois o nome do arquivo PDF tem mais do que 50 caracteres."},
        {"vazio",
         {2},
         3,
         "Não é possível fazer a associação pois o arquivo PDF tem tamanho zero (está vazio)."},
        {"50 caracteres", {2}, 1, ""},
    };
    // The rows that use vazio.pdf yet get the note or exam message show that the checks on the
    // ticked exams come before the PDF's size check.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        AssociacaoPDF a;
        ASSERT_TRUE(carrega(a, f));
        ASSERT_EQ(a.pdfs()[1].nome, cinquenta);
        dialogos().limpa();
        for (int i : c.marcados) {
            // Ticking an associated exam asks whether to undo its association. No keeps it, so the
            // "ja associado" row ticks an exam that still has bom.pdf.
            if (a.exameAssociado(i))
                dialogos().responde(Resposta::Nao);
            a.marcaExame(i, true, false);
        }
        dialogos().limpa();
        // Whatever the outcome, the PDF never stays ticked.
        a.marcaPDF(c.pdf, true);
        for (const EntradaPDF& p : a.pdfs())
            EXPECT_FALSE(p.marcado);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().exibidas().isEmpty());
            // When accepted, exam 2 gets PDF 1, loses its tick, and its text starts with that
            // PDF's number.
            EXPECT_EQ(a.exames()[2].pdf, c.pdf);
            EXPECT_FALSE(a.exames()[2].marcado);
            EXPECT_EQ(a.textoExame(2).left(3), "2. ");
        } else {
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_EQ(dialogos().exibidas()[0].texto, c.mensagem);
            EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
            // When refused, every tick is kept and the counter keeps only the association read
            // from the file.
            for (int i : c.marcados)
                EXPECT_TRUE(a.exames()[i].marcado) << i;
            EXPECT_EQ(a.contadorExames(), "Associados: 1/3");
        }
    }
}

TEST_F(Associacao, MarcasDeExameNotaEPDFJaAssociado) {
    pdf("x.pdf");
    pdf("y.pdf");
    const QByteArray f =
        Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A", "x.pdf"), Exame("02", "1", "A"),
                 Exame("03", "1", "A"), Exame("04", "2", "B"), Nota("00002", "0208")});
    AssociacaoPDF a;
    ASSERT_TRUE(carrega(a, f));
    // Same matrícula: the free exams of it, not the associated one.
    a.marcaExame(2, true, true);
    EXPECT_FALSE(a.exames()[1].marcado);
    EXPECT_TRUE(a.exames()[2].marcado);
    EXPECT_TRUE(a.exames()[3].marcado);
    // Exam 4 has matrícula 2 and is left alone.
    EXPECT_FALSE(a.exames()[4].marcado);
    a.desmarcaExames();
    // A note: its message, and it stays ticked (with the box, every note).
    a.marcaExame(0, true, true);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Não é possível associar uma nota inteira com um arquivo PDF."});
    // The note message has no icon.
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Nenhum);
    EXPECT_TRUE(a.exames()[0].marcado);
    EXPECT_TRUE(a.exames()[5].marcado);
    a.desmarcaExames();
    dialogos().limpa();
    // An associated PDF ticked: information, nothing else changes.
    a.marcaExame(3, true, false);
    // x.pdf, PDF 0, is used by exam 1, so ticking it only informs: nothing is associated, and exam
    // 3 keeps its tick with no PDF.
    a.marcaPDF(0, true);
    EXPECT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    EXPECT_FALSE(a.pdfs()[0].marcado);
    EXPECT_TRUE(a.exames()[3].marcado);
    EXPECT_EQ(a.exames()[3].pdf, -1);
    dialogos().limpa();
    // An associated exam ticked: Yes undoes it and leaves it ticked; No changes nothing.
    dialogos().responde(Resposta::Nao);
    a.marcaExame(1, true, false);
    EXPECT_EQ(a.exames()[1].pdf, 0);
    dialogos().responde(Resposta::Sim);
    a.marcaExame(1, true, false);
    EXPECT_EQ(a.exames()[1].pdf, -1);
    EXPECT_TRUE(a.exames()[1].marcado);
    // Undoing exam 1's only association leaves x.pdf unused, so no PDF counts as associated.
    EXPECT_EQ(a.contadorPDFs(), "Associados: 0/2");
}

TEST_F(Associacao, DesfazerUmPorUmETodosDoPDF) {
    pdf("x.pdf");
    pdf("y.pdf");
    const QByteArray f = Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A", "x.pdf"),
                                  Exame("02", "1", "A", "x.pdf"), Exame("03", "1", "A", "x.pdf")});
    AssociacaoPDF a;
    ASSERT_TRUE(carrega(a, f));
    // x.pdf stays associated through exams 2 and 3, and exam 1's text loses its number prefix.
    a.desfazAssociacaoExame(1);
    EXPECT_TRUE(a.pdfAssociado(0));
    EXPECT_EQ(a.textoExame(1), "A - 0000000000001 Honorário:40301010 Dia:15 Ref:01");
    a.desfazPDFDestacado(); // nothing highlighted
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    // y.pdf has no exam, so undoing it only says so.
    a.destacaPDF(1);
    a.desfazPDFDestacado();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo selecionado não está associado a nenhum exame."});
    a.destacaPDF(0);
    dialogos().responde(Resposta::Nao);
    // No keeps both remaining associations.
    a.desfazPDFDestacado();
    EXPECT_EQ(a.examesAssociados(), 2);
    dialogos().responde(Resposta::Sim);
    // Yes undoes every exam of x.pdf at once.
    a.desfazPDFDestacado();
    EXPECT_EQ(a.contadorExames(), "Associados: 0/3");
    EXPECT_EQ(a.contadorPDFs(), "Associados: 0/2");
}

TEST_F(Associacao, ReescreveByteAByte) {
    pdf("x.pdf");
    pdf("laudo-maria.pdf");
    // A line longer than the record plus its name field: the old name in its 50 columns, then 19
    // more bytes.
    const QByteArray longa =
        Exame("02", "1", "A", QByteArray("antigo.pdf").leftJustified(50, ' ')) + "RESTO DA LINHA!!!!!";
    ASSERT_EQ(longa.size(), 150);
    // A line cut to 70 bytes, short of the 81-byte record.
    const QByteArray curta = Exame("03", "1", "A").left(70);
    const QByteArray f = Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A", "x.pdf"), longa,
                                  curta, Exame("04", "2", "B")});
    const QString smhArq = smh(f);
    dialogos().responde(Resposta::Sim); // antigo.pdf is not in the folder: go on
    AssociacaoPDF a;
    ASSERT_TRUE(a.carrega(smhArq, caminho("pdf/")));
    a.marcaExame(3, true, false);
    // The PDFs sort as laudo-maria.pdf, x.pdf, so 0 is laudo-maria.pdf, now tied to the shortened
    // exam.
    a.marcaPDF(0, true); // laudo-maria.pdf
    EXPECT_EQ(a.exames()[3].pdf, 0);
    dialogos().limpa();
    dialogos().responde(Resposta::Sim);
    // Generation asks first, and its question names the billing file.
    ASSERT_TRUE(a.GeraArquivoAssociado());
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Deseja gerar o arquivo? (o arquivo original 'SMH01234.035' será substituído pelo novo)");
    // Each exam line becomes 81 + 50 = 131 bytes: the record, then the name left-justified in 50
    // columns. The long line loses its tail and antigo.pdf, the short one is space-filled from 70
    // to 81, exams with no PDF get 50 spaces, and the header and notes keep their bytes.
    const QByteArray esperado =
        Arquivo({Cabecalho(), Nota("00001", "0108"),
                 Exame("01", "1", "A") + QByteArray("x.pdf").leftJustified(50, ' '),
                 longa.left(81) + QByteArray(50, ' '),
                 curta + QByteArray(11, ' ') + QByteArray("laudo-maria.pdf").leftJustified(50, ' '),
                 Exame("04", "2", "B") + QByteArray(50, ' ')});
    EXPECT_EQ(leArquivo("SMH/SMH01234.035"), esperado);
    // The work file is gone afterwards, both beside the billing file and in the test folder.
    EXPECT_FALSE(QFile::exists(caminho("SMH/auxzub.txt")));
    EXPECT_FALSE(QFile::exists(caminho("auxzub.txt")));
}

TEST_F(Associacao, ArquivoMudadoNaoEhTocado) {
    pdf("x.pdf");
    const QByteArray f =
        Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A"), Exame("02", "2", "B")});
    const struct {
        const char* caso;
        QByteArray depois;
    } casos[] = {
        {"campo mudado",
         Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A"), Exame("02", "3", "B")})},
        {"linha a mais", f + Exame("03", "2", "B") + "\r\n"},
        {"linha a menos", Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A")})},
        {"ordem trocada",
         Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("02", "2", "B"), Exame("01", "1", "A")})},
    };
    // Each row loads and associates, then replaces the file on disk before generating.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        AssociacaoPDF a;
        ASSERT_TRUE(carrega(a, f));
        a.marcaExame(2, true, false);
        a.marcaPDF(0, true);
        gravaArquivo("SMH/SMH01234.035", c.depois);
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        EXPECT_FALSE(a.GeraArquivoAssociado());
        // The mismatch is the last message, shown after the confirmation was answered Yes.
        EXPECT_EQ(dialogos().mensagens().last(),
                  "A ordem no arquivo txt não corresponde a ordem da lista. Não é possível gerar o arquivo.");
        EXPECT_EQ(dialogos().exibidas().last().icone, Icone::Critico);
        // The changed file keeps exactly its new bytes, and no work file is left beside it.
        EXPECT_EQ(leArquivo("SMH/SMH01234.035"), c.depois);
        EXPECT_EQ(QDir(caminho("SMH")).entryList(QDir::Files), QStringList{"SMH01234.035"});
    }
    // "No" to the question writes nothing.
    AssociacaoPDF a;
    ASSERT_TRUE(carrega(a, f));
    // No to the confirmation returns false and leaves the file as loaded.
    dialogos().responde(Resposta::Nao);
    EXPECT_FALSE(a.GeraArquivoAssociado());
    EXPECT_EQ(leArquivo("SMH/SMH01234.035"), f);
}

// Whatever stands at the work file's name beside the billing file is replaced by a new file of
// this rewrite, which takes the billing file's mode: an earlier work file, a link to a file
// elsewhere, a file that has another name elsewhere, another user's file (as root). What the
// name pointed at, or shared, keeps its bytes, mode and owner.
TEST_F(Associacao, ArquivoDeTrabalhoQueJaExisteNaoEhSeguidoNemMudado) {
    pdf("x.pdf");
    const QByteArray f =
        Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A"), Exame("02", "2", "B")});
    const QByteArray esperado =
        Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A") + QByteArray(50, ' '),
                 Exame("02", "2", "B") + QByteArray("x.pdf").leftJustified(50, ' ')});
    const QString trabalho = caminho("SMH/auxzub.txt"), fora = caminho("fora.txt");
    const QByteArray t = QFile::encodeName(trabalho), o = QFile::encodeName(fora);
    // fora.txt, outside the SMH folder, gets mode 0644, and the lambda reports false if that mode
    // cannot be set.
    const auto alheio = [&] {
        gravaArquivo("fora.txt", "do outro");
        return ::chmod(o.constData(), 0644) == 0;
    };
    struct Caso {
        const char* nome;
        std::function<bool()> prepara; // false: not here (not root)
    };
    const Caso casos[] = {
        {"nada", [] { return true; }},
        {"um arquivo de trabalho antigo", [&] { return gravaArquivo("SMH/auxzub.txt", "antigo"), true; }},
        {"um link para um arquivo de outro lugar", [&] { return alheio() && ::symlink(o, t) == 0; }},
        {"um arquivo com outro nome", [&] { return alheio() && ::link(o.constData(), t.constData()) == 0; }},
        {"o arquivo de outro usuário",
         [&] {
             gravaArquivo("SMH/auxzub.txt", "do outro");
             return teste::DaAOutroUsuario(trabalho);
         }},
    };
    // A row at a time: a row that fails leaves the next ones to run.
    const auto roda = [&](const Caso& c) {
        // Leftovers of the previous row are removed, so each row starts with only the freshly
        // loaded billing file.
        QFile::remove(trabalho);
        QFile::remove(fora);
        QFile::remove(caminho("SMH/SMH01234.035"));
        AssociacaoPDF a;
        ASSERT_TRUE(carrega(a, f));
        // The billing file gets mode 0640, and the rewritten file must carry the same mode.
        ASSERT_EQ(::chmod(QFile::encodeName(caminho("SMH/SMH01234.035")).constData(), 0640), 0);
        if (!c.prepara())
            return; // another user's file: only root can give it away
        struct stat antes {};
        // Only rows that made fora.txt record its state, so only they run the checks at the end.
        const bool temFora = ::stat(o.constData(), &antes) == 0;
        a.marcaExame(2, true, false);
        a.marcaPDF(0, true);
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        ASSERT_TRUE(a.GeraArquivoAssociado());
        EXPECT_EQ(leArquivo("SMH/SMH01234.035"), esperado);
        struct stat smh {};
        // lstat rather than stat, so a link at the billing file's name would show as a link, not
        // as its target.
        ASSERT_EQ(::lstat(QFile::encodeName(caminho("SMH/SMH01234.035")).constData(), &smh), 0);
        EXPECT_TRUE(S_ISREG(smh.st_mode)) << "a new file, never the link";
        EXPECT_EQ(smh.st_mode & 07777, 0640u) << "the billing file's mode";
        // The new file belongs to the running user even when the old work file was another user's.
        EXPECT_EQ(smh.st_uid, ::geteuid());
        // QDir::System also lists entries such as broken links, so nothing at the work file's name
        // may remain.
        EXPECT_EQ(QDir(caminho("SMH")).entryList(QDir::Files | QDir::System), QStringList{"SMH01234.035"});
        // What the name pointed at or shared keeps its bytes, permission bits and owner.
        if (temFora) {
            struct stat depois {};
            ASSERT_EQ(::stat(o.constData(), &depois), 0);
            EXPECT_EQ(leArquivo("fora.txt"), "do outro");
            EXPECT_EQ(depois.st_mode & 07777, antes.st_mode & 07777);
            EXPECT_EQ(depois.st_uid, antes.st_uid);
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        roda(c);
    }
}

// What keeps the work file from being made beside the billing file (a folder at its name, a folder the
// user may not write): a plain box naming the place and the cause, never the error window; the billing
// file and the folder stay as they were.
TEST_F(Associacao, ArquivoDeTrabalhoQueNaoSeFazEDitoNumaCaixa) {
    pdf("x.pdf");
    const QByteArray f =
        Arquivo({Cabecalho(), Nota("00001", "0108"), Exame("01", "1", "A"), Exame("02", "2", "B")});
    const QString smh = caminho("SMH"), trabalho = caminho("SMH/auxzub.txt");
    const struct {
        const char* nome;
        bool pasta;       // a folder at the work file's name (with a file in it)
        bool semGravacao; // the billing file's folder cannot be written (as another user when root)
        const char* causa;
    } casos[] = {
        {"uma pasta no lugar do arquivo de trabalho", true, false, "há uma pasta"},
        {"a pasta do arquivo não se grava", false, true, "não há permissão de gravação"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears a folder left at the work file's name by the previous row.
        QDir(trabalho).removeRecursively();
        AssociacaoPDF a;
        ASSERT_TRUE(carrega(a, f));
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(trabalho));
            gravaArquivo("SMH/auxzub.txt/dentro.txt", "fica");
        }
        a.marcaExame(2, true, false);
        a.marcaPDF(0, true);
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        bool gerado = true;
        // Generation is wrapped so it can run directly or inside the other-user callback, with its
        // result kept in gerado.
        const auto gera = [&] { gerado = a.GeraArquivoAssociado(); };
        if (c.semGravacao) {
            // 0555 removes write permission from the SMH folder.
            ASSERT_EQ(::chmod(QFile::encodeName(smh).constData(), 0555), 0);
            ASSERT_TRUE(teste::ComoOutroUsuario(pasta(), [&] {
                ASSERT_EQ(::chmod(QFile::encodeName(smh).constData(), 0555), 0);
                gera();
            }));
            ::chmod(QFile::encodeName(smh).constData(), 0755);
        } else {
            gera();
        }
        EXPECT_FALSE(gerado);
        // The failure must come as a plain message, never through the error window.
        for (const auto& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, teste::Exibicao::Erro) << e.erro.descricao.toStdString();
        const QStringList m = dialogos().mensagens();
        // Exactly two messages: the confirmation, then the box naming the work file's path and the
        // cause.
        ASSERT_EQ(m.size(), 2) << m.join("|").toStdString();
        EXPECT_TRUE(m[1].contains(trabalho) && m[1].contains(QString::fromUtf8(c.causa)))
            << m[1].toStdString();
        // The billing file keeps its loaded bytes, and a folder in the way keeps the file inside
        // it.
        EXPECT_EQ(leArquivo("SMH/SMH01234.035"), f);
        if (c.pasta) {
            EXPECT_EQ(leArquivo("SMH/auxzub.txt/dentro.txt"), "fica");
        }
    }
}

// bolha sorts ignoring case and keeps equal names in input order, so A.pdf, given before a.pdf,
// stays before it. a.pdf precedes a1.pdf as the shorter name, and _x.pdf follows Z.pdf, as when
// letters compare in upper case, where '_' comes after 'Z'.
TEST(Bolha, OrdemSemCaixaEstavel) {
    QStringList n{"b.pdf", "A.pdf", "a1.pdf", "a.pdf", "_x.pdf", "Z.pdf"};
    bolha(n);
    EXPECT_EQ(n, (QStringList{"A.pdf", "a.pdf", "a1.pdf", "b.pdf", "Z.pdf", "_x.pdf"}));
}

} // namespace
