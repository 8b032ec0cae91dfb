// The data files of the audit and appeal transmissions, byte for byte under a fixed clock, the
// PDF copies under their transmission names, and the text export of a list.
#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/Associacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace {

class Dados : public AmbienteAudit {
protected:
    LinhaLista auditoria(const QString& chave, const QString& pdf, const QString& enviado = {},
                         const QString& matricula = "0012345678901", const QString& recepcao = "R") {
        return {chave,
                {pdf, enviado, "12", "0000000101", "11/2026", "35", "1", "05/11/2026", "", matricula, "Maria",
                 recepcao}};
    }
    // enviado is always empty here.
    LinhaLista reanalise(const QString& chave, const QString& pdf,
                         const QString& matricula = "0098765432109") {
        return {
            chave,
            {pdf, "", "35", "10/2025", "0000000201", "01", "0001", "001", matricula, "João", "1,00", "J"}};
    }
    // The same name is passed to GeraArquivoDados and expected back, both as the file name and
    // inside the header.
    QString nomeFinal(const char* prefixo) const {
        return QString::fromLatin1(prefixo) + sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
    }
    // The expected first line pads the name to 45 and the second name field to 25. conta is
    // zero-padded to five digits, so 2 gives "00002", and the line ends in CRLF.
    QString cabecalho(const char* prefixo, int conta) const {
        return "0SMH02000123" + QString("Clínica Exemplo").leftJustified(45) + "11222333000181" +
               QString::number(conta).rightJustified(5, '0') + "121226" +
               QString(QString::fromLatin1(prefixo) + sCodigoNubrixel + "001121226").leftJustified(25) +
               "103000" + "01/01/2008\r\n";
    }
};

TEST_F(Dados, AuditoriaByteAByteECopiasComNomeDeTransmissao) {
    // The expected names and header below spell out this code's digits, so the test stops here if
    // the fixture yields a different code.
    ASSERT_EQ(sCodigoNubrixel, "020001230001");
    criaPDF(TipoLista::Auditoria, "doc1.pdf");
    criaPDF(TipoLista::Auditoria, "laudo 2.pdf");
    // Stale work files of an earlier run go.
    QDir().mkpath(pastaPDFTemp);
    gravaArquivo("pdftemp/velho.pdf", "x");
    // Row "7" is already sent ("X") and must not appear in the output. The third row has an empty
    // matricula and recepcao "D", so its copy name has no matricula part. The count passed is 2,
    // matching the two rows written.
    const LinhasLista linhas = {auditoria("00000000003", "doc1.pdf"), auditoria("7", "x.pdf", "X"),
                                auditoria("00000000004", "laudo 2.pdf", {}, "", "D")};
    const QString gerado =
        GeraArquivoDados(TipoLista::Auditoria, linhas, PreparaPastasEnvio(), nomeFinal("SMHT"), 2);
    EXPECT_EQ(gerado, caminho("zub08tmp/") + nomeFinal("SMHT"));
    const QString n1 = "202611"
                       "02000123"
                       "0012345678901"
                       "12122026103000"
                       "doc1.pdf";
    const QString n2 = "202611"
                       "02000123"
                       "12122026103000"
                       "laudo 2.pdf";
    // Each data line is "1", then the recepcao, the report number and the key, then the copy name
    // padded to 100.
    const QString esperado = cabecalho("SMHT", 2) + "1R0000000001200000000003" + n1.leftJustified(100) +
                             "\r\n" + "1D0000000001200000000004" + n2.leftJustified(100) + "\r\n";
    EXPECT_EQ(zub::LeArquivo(gerado), ParaCp1252(esperado));
    // Splitting on '\n' leaves the CR on the first line, hence 124.
    EXPECT_EQ(ParaCp1252(esperado).split('\n')[0].size(), 124) << "123 characters and CR";
    QStringList copias = QDir(pastaPDFTemp).entryList(QDir::Files, QDir::Name);
    // The copies carry their transmission names, spaces included.
    EXPECT_EQ(copias, (QStringList{n1, n2}));
}

TEST_F(Dados, ReanaliseComSequenciaEDezenaDoDia) {
    criaPDF(TipoLista::Reanalise, "a.pdf");
    struct Caso {
        int dia;
        char dezena;
    };
    // Each pair sits at a boundary: days 1 and 10 expect '1', 11 and 20 expect '2', and 21 and 31
    // expect '3'.
    for (const Caso c :
         {Caso{1, '1'}, Caso{10, '1'}, Caso{11, '2'}, Caso{20, '2'}, Caso{21, '3'}, Caso{31, '3'}}) {
        relogio().define(QDateTime(QDate(2026, 12, c.dia), QTime(8, 5, 9)));
        const LinhasLista linhas = {reanalise("K1", "a.pdf"), reanalise("K2", "a.pdf")};
        const QString caminho =
            GeraArquivoDados(TipoLista::Reanalise, linhas, PreparaPastasEnvio(), nomeFinal("SMHR"), 2);
        // Day 1 gives "0112", and that value appears in both the copy name and the header.
        const QString data = QString::number(c.dia).rightJustified(2, '0') + "12";
        const QString nome = "202510" + QString(c.dezena) +
                             "02000123"
                             "0098765432109" +
                             data +
                             "2026080509"
                             "a.pdf";
        const QString cab = "0SMH02000123" + QString("Clínica Exemplo").leftJustified(45) + "11222333000181" +
                            "00002" + data + "26" +
                            QString("SMHR" + sCodigoNubrixel + "001121226").leftJustified(25) + "080509" +
                            "01/01/2008\r\n";
        // The rows are numbered 00001 and 00002 in the order given.
        EXPECT_EQ(zub::LeArquivo(caminho),
                  ParaCp1252(cab + "10000100000000000000000000000K1" + nome.leftJustified(100) + "\r\n" +
                             "10000200000000000000000000000K2" + nome.leftJustified(100) + "\r\n"))
            << c.dia;
        // The exact one-name list also shows that the previous day's copy was removed before this
        // one was written.
        EXPECT_EQ(QDir(pastaPDFTemp).entryList(QDir::Files), QStringList{nome}) << "one copy for both rows";
    }
}

// The key has one digit more than the 11-digit keys above, so the whole file is refused with an
// Erro.
TEST_F(Dados, ChaveQueNaoCabeRecusaOArquivo) {
    criaPDF(TipoLista::Auditoria, "doc1.pdf");
    EXPECT_THROW(GeraArquivoDados(TipoLista::Auditoria, {auditoria("123456789012", "doc1.pdf")},
                                  PreparaPastasEnvio(), nomeFinal("SMHT"), 1),
                 Erro);
}

TEST_F(Dados, ExportacaoByteAByte) {
    const QString arquivo = ArquivoExportacao(TipoLista::Auditoria);
    EXPECT_EQ(arquivo, caminho("auditoria-TXT.txt"));
    gravaArquivo("auditoria-TXT.txt", "anterior");
    dialogos().responde(Resposta::OK);
    // With no rows the program only reports it, and the earlier export file stays as it was.
    ExportaLista(TipoLista::Auditoria, {});
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Não há registros para exportar."});
    EXPECT_EQ(leArquivo("auditoria-TXT.txt"), "anterior");

    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    // A ';' inside the PDF name is written unquoted, so it adds a separator to the line.
    ExportaLista(TipoLista::Auditoria, {auditoria("1", "a;b.pdf", "X")});
    EXPECT_EQ(
        leArquivo("auditoria-TXT.txt"),
        ParaCp1252("Arquivo PDF;Enviado;Nro Relatório Auditoria;Nro nota;Data nota;Tipo nota;Valor nota;"
                   "Data transmissão nota;Nro GA;Matrícula;Beneficiário;R-relatório normal   D-nota em "
                   "diligência;\r\n"
                   "a;b.pdf;X;12;0000000101;11/2026;35;1;05/11/2026;;0012345678901;Maria;R;\r\n"));
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"Foi gerado o arquivo " + arquivo +
                    "\r\n\r\nFormato: campos Delimitados por ponto e vírgula ( ; )\r\n\r\nPara uma melhor "
                    "visualização este arquivo pode ser aberto em um editor de planilhas."});

    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    // Each list type exports to its own file name.
    ExportaLista(TipoLista::Reanalise, {reanalise("K", "")});
    EXPECT_EQ(
        leArquivo("reanalise-TXT.txt"),
        ParaCp1252("Arquivo PDF;Enviado;Tipo nota;Data nota;Nro nota;Subnota;Folha;Referência;Matrícula;"
                   "Beneficiário;Glosa;Justificativa;\r\n;;35;10/2025;0000000201;01;0001;001;0098765432109;"
                   "João;1,00;J;\r\n"));
}

TEST_F(Dados, AssociacaoGuardaNomeDeAte50ComApostrofo) {
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, arquivoPDF, importado) VALUES ('K''1', 'a.pdf', '1')");
    LinhaLista l = reanalise("K'1", "a.pdf");
    // "d'" padded with 'x' to 46 characters plus ".pdf" gives exactly 50.
    const QString cinquenta = QString("d'").leftJustified(46, 'x') + ".pdf";
    ASSERT_EQ(cinquenta.size(), 50);
    EXPECT_TRUE(GravaAssociacao(TipoLista::Reanalise, l, cinquenta));
    EXPECT_EQ(tabela(TipoLista::Reanalise), QStringList{"K'1|" + cinquenta + "|"});
    // Besides the table, the in-memory row is updated as well.
    EXPECT_EQ(l.pdf(), cinquenta);

    dialogos().responde(Resposta::OK);
    EXPECT_FALSE(GravaAssociacao(TipoLista::Reanalise, l, cinquenta + "y"));
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"O nome do arquivo PDF não pode ter mais do que 50 caracteres. O tamanho do nome deste "
                    "arquivo é  51."});
    EXPECT_EQ(tabela(TipoLista::Reanalise), QStringList{"K'1|" + cinquenta + "|"});

    // An empty name clears the association.
    EXPECT_TRUE(GravaAssociacao(TipoLista::Reanalise, l, ""));
    EXPECT_EQ(tabela(TipoLista::Reanalise), QStringList{"K'1||"});
}

// A work folder loses its files and its links (each link itself, never what it leads to); its
// subfolders stay.
TEST_F(Dados, EsvaziarUmaPastaApagaArquivosELinksNuncaOQueElesMostram) {
    QDir().mkpath(caminho("envio/sub"));
    gravaArquivo("envio/velho.091", "x");
    gravaArquivo("envio/.oculto", "x");
    gravaArquivo("envio/sub/fica", "x");
    gravaArquivo("fora.pdf", "fora");
    QDir().mkpath(caminho("fora"));
    gravaArquivo("fora/dentro.pdf", "dentro");
    // Three links are made: to a file, to a folder, and to a path that does not exist.
    ASSERT_TRUE(QFile::link(caminho("fora.pdf"), caminho("envio/atalho.pdf")));
    ASSERT_TRUE(QFile::link(caminho("fora"), caminho("envio/atalho-pasta")));
    ASSERT_TRUE(QFile::link(caminho("sumiu"), caminho("envio/atalho-para-nada")));
    EsvaziaPasta(caminho("envio/"));
    EXPECT_EQ(
        QDir(caminho("envio"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        QStringList{"sub"});
    EXPECT_EQ(leArquivo("fora.pdf"), "fora") << "a link is not followed";
    EXPECT_EQ(leArquivo("fora/dentro.pdf"), "dentro") << "a link is not followed";
    EXPECT_TRUE(QFile::exists(caminho("envio/sub/fica")));
    // A missing folder must not throw.
    EsvaziaPasta(caminho("nao-existe/"));
}

// The audit's and appeal's data file and PDF copies go only into the program's own work folders: a
// link at "pdftemp" or "zub08tmp" (to a folder of the clerk's, to the audit's PDF folder) is refused
// in the program's words naming it, and nothing where it leads is deleted or written.
TEST_F(Dados, DadosSoNasPastasDeTrabalhoProprias) {
    criaPDF(TipoLista::Auditoria, "doc1.pdf");
    // cleanPath drops the trailing slash, so the target matches the path quoted in the message.
    const QString pdfs = QDir::cleanPath(caminhoAuditoria);
    const QString meus = caminho("meus");
    QDir().mkpath(meus);
    gravaArquivo("meus/carta.pdf", "carta");
    const struct {
        const char* pasta;
        QString alvo;
    } casos[] = {{"pdftemp", meus}, {"pdftemp", pdfs}, {"zub08tmp", meus}, {"zub08tmp", pdfs}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pasta) + " -> " + c.alvo.toStdString());
        const QString nome = caminho(QString::fromLatin1(c.pasta));
        // Whatever is at the work folder's path, folder or file, is removed before the link is
        // placed there.
        QDir(nome).removeRecursively();
        QFile::remove(nome);
        ASSERT_TRUE(QFile::link(c.alvo, nome));
        // The target's entries are recorded so the test can show that nothing there was deleted or
        // added.
        const QStringList antes =
            QDir(c.alvo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray carta = leArquivo("meus/carta.pdf");
        try {
            GeraArquivoDados(TipoLista::Auditoria, {auditoria("00000000003", "doc1.pdf")},
                             PreparaPastasEnvio(), nomeFinal("SMHT"), 1);
            // Reached only if no Erro was thrown.
            ADD_FAILURE() << "gerado";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), RecusaExplicada);
            EXPECT_TRUE(e.descricao().startsWith("A pasta de trabalho " + nome +
                                                 " do programa é um link simbólico para «" + c.alvo + "»."))
                << e.descricao().toStdString();
        }
        EXPECT_EQ(QDir(c.alvo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
        EXPECT_EQ(leArquivo("meus/carta.pdf"), carta);
        // The link is removed so the next case starts from a clean path.
        QFile::remove(nome);
    }
}

} // namespace
