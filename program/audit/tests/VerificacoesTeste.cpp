// The PDF checks before sending: the size boundaries with their messages, the extension, the
// duplicate and beneficiary checks, the audit reports' completeness; and the shared counter.
#include "program/audit/VerificacoesPDF.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ContadorNubrixel.h"

using namespace zub;
using namespace zub::teste;

namespace {

// The fixture of every test below: the tests use the paths, the globals and the scripted dialogs
// that it provides.
class Verificacoes : public AmbienteAudit {};

// Column 0 holds the PDF name and column 1 the sent mark. By default every row has report 12,
// reception R and beneficiary M1, so rows differ only where a test says so.
LinhaLista Linha_(const QString& pdf, const QString& relatorio = "12", const QString& recepcao = "R",
                  const QString& matricula = "M1", const QString& enviado = {}) {
    // Audit columns 2 (report) and 11 (reception); the appeal's matrícula is column 8.
    return {"k", {pdf, enviado, relatorio, "", "", "", "", "", matricula, matricula, "", recepcao}};
}

// The lower bound is more than 1 KB: 1024 bytes is refused and 1025 accepted. Audit notes 75 and
// 85 get 30720000 bytes, and "075" does not count as 75. Only the enlarged provider's 75 and 85
// reach 81920000, and its note 35 still stops at 6144000. A reanalysis PDF of 0 bytes is refused
// like an oversized one.
TEST_F(Verificacoes, LimitesDeTamanhoComMensagensExatas) {
    struct Caso {
        TipoLista t;
        QString tipoNota;
        qint64 tamanho;
        bool aceito;
        QString mb;
        bool ampliado = false; // the provider whose 75/85 audit PDFs may be larger
    };
    const QList<Caso> casos = {
        {TipoLista::Auditoria, "35", 1024, false, "6"},
        {TipoLista::Auditoria, "35", 1025, true, "6"},
        {TipoLista::Auditoria, "35", 6144000, true, "6"},
        {TipoLista::Auditoria, "55", 6144001, false, "6"},
        {TipoLista::Auditoria, "75", 30720000, true, "30"},
        {TipoLista::Auditoria, "85", 30720001, false, "30"},
        {TipoLista::Auditoria, "075", 6144001, false, "6"},
        {TipoLista::Auditoria, "85", 81920000, true, "80", true},
        {TipoLista::Auditoria, "75", 81920001, false, "80", true},
        {TipoLista::Auditoria, "35", 6144001, false, "6", true},
        {TipoLista::Reanalise, "", 3072000, true, "3"},
        {TipoLista::Reanalise, "", 3072001, false, "3"},
        {TipoLista::Reanalise, "", 0, false, "3"},
    };
    // The fixture's provider is kept so that cases without ampliado run as that provider even
    // after an enlarged case.
    const int tipo = iTipoPrestador;
    const qint64 numero = lNumeroPrestador;
    for (const Caso& c : casos) {
        iTipoPrestador = c.ampliado ? 75 : tipo;
        lNumeroPrestador = c.ampliado ? 999999 : numero;
        dialogos().limpa();
        criaPDF(c.t, "a.PDF", c.tamanho);
        const QString caminho =
            (c.t == TipoLista::Auditoria ? caminhoAuditoria : caminhoRecursoEletronico) + "a.PDF";
        // A refused file raises one message, so its OK answer is queued before the check.
        if (!c.aceito)
            dialogos().responde(Resposta::OK);
        const bool r =
            c.t == TipoLista::Auditoria ? verificaPDFAuditoria("a.PDF", c.tipoNota) : verificaPDF("a.PDF");
        EXPECT_EQ(r, c.aceito) << c.tamanho;
        EXPECT_EQ(dialogos().mensagens(),
                  c.aceito ? QStringList()
                           : QStringList("O arquivo " + caminho + " tem tamanho inválido, maior que " + c.mb +
                                         " MB ou menor que 1 KB."))
            << c.tamanho;
    }
}

// 81920000 bytes shows as "80", and 6144000 as "6", so the megabyte here is 1024000 bytes.
TEST_F(Verificacoes, PrestadorComLimiteAmpliado) {
    iTipoPrestador = 75;
    lNumeroPrestador = 999999;
    EXPECT_EQ(LimitePDFAuditoria("85"), 81920000);
    EXPECT_EQ(LimitePDFAuditoria("35"), 6144000);
    EXPECT_EQ(LimiteEmMB(81920000), "80");
}

// An empty name passes with no dialog. A missing file, a ".doc" file and a file named "pdf"
// without a dot each raise one message, answered by the three queued OKs.
TEST_F(Verificacoes, ArquivoAusenteExtensaoENomeVazio) {
    EXPECT_TRUE(verificaPDF("")) << "a row without a PDF has nothing to check";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    dialogos().responde(Resposta::OK).responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_FALSE(verificaPDF("nao.pdf"));
    criaPDF(TipoLista::Reanalise, "a.doc");
    EXPECT_FALSE(verificaPDF("a.doc"));
    criaPDF(TipoLista::Reanalise, "pdf");
    EXPECT_FALSE(verificaPDF("pdf"));
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"Não foi localizado o arquivo " + caminhoRecursoEletronico + "nao.pdf",
                           "O arquivo " + caminhoRecursoEletronico + "a.doc não tem extensão PDF.",
                           "O arquivo " + caminhoRecursoEletronico + "pdf não tem extensão PDF."}));
}

// The fourth row repeats "a.pdf" with a sent mark, and it still counts as a duplicate. Once
// "b.pdf" also appears under M2, it breaks the one-beneficiary rule. Rows without a PDF are never
// duplicates of each other.
TEST_F(Verificacoes, DuplicadosEMatriculas) {
    // One PDF on two rows of one beneficiary; letter case makes another name.
    LinhasLista l = {Linha_("a.pdf"), Linha_("A.pdf"), Linha_("b.pdf"),
                     Linha_("a.pdf", "12", "R", "M1", "X")};
    EXPECT_EQ(verificaPDFDuplicado(l), "a.pdf");
    EXPECT_EQ(verificaPDFMatricula(l), "");
    l << Linha_("b.pdf", "12", "R", "M2");
    EXPECT_EQ(verificaPDFMatricula(l), "b.pdf");
    EXPECT_EQ(verificaPDFDuplicado(l), "b.pdf") << "the last name in list order";
    EXPECT_EQ(verificaPDFDuplicado({Linha_("a.pdf"), Linha_(""), Linha_("")}), "");
}

// Reports are grouped by number. A PDF-less row of report 12 with reception D does not make report
// 12 incomplete, and numbers beyond 32 bits or non-numeric ones stay distinct. In the refused
// case, "012" with reception " r " counts as a report 12 row without a PDF.
TEST_F(Verificacoes, RelatorioCompleto) {
    EXPECT_TRUE(verificaRelatorioCompleto({Linha_(""), Linha_(""), Linha_("", "13")})) << "no PDF at all";
    EXPECT_TRUE(verificaRelatorioCompleto({Linha_("a.pdf"), Linha_("", "12", "D"), Linha_("", "13")}));
    EXPECT_TRUE(verificaRelatorioCompleto({Linha_("a.pdf", "abc"), Linha_("", "abd")}))
        << "a report number that is not a number is a report of its own";
    EXPECT_TRUE(verificaRelatorioCompleto({Linha_("a.pdf", "99999999999"), Linha_("", "99999999998")}))
        << "report numbers beyond 32 bits";
    dialogos().responde(Resposta::OK);
    EXPECT_FALSE(verificaRelatorioCompleto({Linha_("a.pdf"), Linha_("b.pdf"), Linha_(" ", "012", " r ")}));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O relatório  12 deve ter todos os seus PDFs associados antes de "
                          "ser transmitido. A transmissão não foi efetuada."});
}

// The counter wraps from 999 to "001", zero-padded only there. Spaces and "999.0" are read as 999,
// "12abc" as 12, and an empty or non-numeric value as 0. Above 999 it just keeps counting.
TEST_F(Verificacoes, ContadorDaTransmissao) {
    const QList<QPair<QString, QString>> casos = {
        {"0", "1"},       {"", "1"},        {"7", "8"},      {"998", "999"}, {"999", "001"},
        {" 999 ", "001"}, {"999.0", "001"}, {"12abc", "13"}, {"abc", "1"},   {"1000", "1001"}};
    for (const auto& [de, para] : casos)
        EXPECT_EQ(ProximoContadorNubrixel(de), para) << de.toStdString();
}

// A parent reference, either slash, a double dot anywhere or a NUL character marks a name unsafe,
// while a space or an all-digit name does not.
TEST_F(Verificacoes, NomesInseguros) {
    for (const QString& n : {QString("../a.pdf"), QString("a/b.pdf"), QString("a\\b.pdf"), QString("a..pdf"),
                             QString("a") + QChar(0) + "b.pdf"})
        EXPECT_TRUE(NomeInseguro(n)) << n.toStdString();
    EXPECT_FALSE(NomeInseguro("laudo 1.pdf"));
    EXPECT_FALSE(NomeInseguro("0012345678901"));
}

} // namespace
