/*
 * Tests the import of the Brasindice text exports, covering three functions. CortaLinhaBrasindice
 * cuts one line, TextoNovosCodigos words the count, and ImportacaoBrasindiceTexto::executa loads
 * the medicines, solutions and materials files into AbaMedi, AbaApre and AbaPrecSol. Linha builds
 * an eight-field quoted line and Linhas builds a batch with consecutive codes; the fixture's
 * escreve and escreveBytes write the files, and texto and conta read the tables back. Any refused
 * line or file must leave all three tables as they were; encodings, line ends and the last-folder
 * file are covered too.
 */
#include "program/tables/ImportaBrasindiceTexto.h"

#include "program/core/Globais.h"
#include "program/tables/tests/ApoioTabelas.h"

#include <QFile>
#include <string_view>

#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

// One export line: laboratory, medicine, name, presentation, description.
QString Linha(const QString& labo, const QString& medi, const QString& nome, const QString& apre,
              const QString& desc) {
    // Fields in order are laboratory, a fixed "LAB", medicine, name, presentation, description,
    // then a price holding a comma inside its quotes and one last field, so the six cut fields are
    // always followed by more. The multi-argument arg fills %1 to %5 in one pass, so a '%' inside
    // a name is not expanded again.
    return QStringLiteral("\"%1\",\"LAB\",\"%2\",\"%3\",\"%4\",\"%5\",\"10,00\",\"x\"")
        .arg(labo, medi, nome, apre, desc);
}

// Uses laboratory 123, medicine base + i in five digits and presentation 'A' + i % 100 in three.
// So Linhas(3, 200) gives 00200/A000, 00201/A001 and 00202/A002, and batches with other bases
// share the same presentation codes.
QStringList Linhas(int n, int base) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << Linha(QStringLiteral("123"), QStringLiteral("%1").arg(base + i, 5, 10, QLatin1Char('0')),
                   QStringLiteral("REMÉDIO %1").arg(base + i),
                   QStringLiteral("A%1").arg(i % 100, 3, 10, QLatin1Char('0')), QStringLiteral("CX 10 COMP"));
    return r;
}

// The success text up to the count line; the tests append TextoNovosCodigos' wording to it.
const QString kSucesso = QStringLiteral("A importação foi concluída com sucesso.\r\rForam importados:  \r\r");
const QString kFalha = QStringLiteral("A importação não foi efetuada corretamente.");

class BrasindiceTexto : public AmbienteTabelas {};

TEST(CortaLinhaBrasindice, CortaOsSeisCamposComoEstao) {
    LinhaBrasindice l;
    // Fields are kept as they are, with their spaces.
    ASSERT_TRUE(CortaLinhaBrasindice(Linha("123", "04567", " NOME ", "A001", "DESC"), l));
    EXPECT_EQ(l.laboratorio, "123");
    EXPECT_EQ(l.medicamento, "04567");
    EXPECT_EQ(l.nomeMedicamento, " NOME ");
    EXPECT_EQ(l.apresentacao, "A001");
    EXPECT_EQ(l.descricaoApresentacao, "DESC");
    // The first character is dropped whatever it is.
    ASSERT_TRUE(CortaLinhaBrasindice(QStringLiteral("9123\",\"L\",\"04567\",\"N\",\"A001\",\"D\",\""), l));
    EXPECT_EQ(l.laboratorio, "123");
    // Names cut to 40 and 60.
    ASSERT_TRUE(CortaLinhaBrasindice(Linha("1", "2", QString(41, 'N'), "3", QString(61, 'D')), l));
    EXPECT_EQ(l.nomeMedicamento.size(), 40);
    EXPECT_EQ(l.descricaoApresentacao.size(), 60);
    // Five separators are not enough.
    EXPECT_FALSE(CortaLinhaBrasindice(QStringLiteral("\"1\",\"L\",\"2\",\"N\",\"3\",\"D"), l));
}

TEST(TextoNovosCodigos, UmPluralENenhum) {
    // Zero and one have their own wording, with a space after the dash; larger counts have none. A
    // count beyond int's range, 3000000000, still prints whole.
    EXPECT_EQ(TextoNovosCodigos(0), QStringLiteral("- nenhum novo código de Brasíndice"));
    EXPECT_EQ(TextoNovosCodigos(1), QStringLiteral("- 1 novo código de Brasíndice"));
    EXPECT_EQ(TextoNovosCodigos(2), QStringLiteral("-2 novos códigos de Brasíndice"));
    EXPECT_EQ(TextoNovosCodigos(3000000000LL), QStringLiteral("-3000000000 novos códigos de Brasíndice"));
}

TEST_F(BrasindiceTexto, ImportaContaENaSegundaVezNadaNovo) {
    // Nine new codes: five medicines (00100 to 00104), three solutions (00200 to 00202) and one
    // material. The fourth solution line repeats the triple 123/00100/A000 from the first
    // medicines line and is not counted again.
    const QString m = escreve("med.txt", Linhas(5, 100));
    QStringList sol = Linhas(3, 200);
    sol << Linhas(1, 100); // a triple already in the drugs file
    const QString s = escreve("sol.txt", sol);
    // Double quotes inside names and descriptions are stored as single quotes.
    const QString a = escreve("mat.txt", {Linha("4567", "00300", "LUVA \"P\"", "B001", "PAR \"X\"")});
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kSucesso + "-9 novos códigos de Brasíndice");
    // The same text is also shown as the last message.
    EXPECT_EQ(dialogos().mensagens().last(), kSucesso + "-9 novos códigos de Brasíndice");
    EXPECT_EQ(conta("AbaPrecSol"), 9);
    EXPECT_EQ(conta("AbaMedi"), 9);
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00300'"), "LUVA 'P'");
    EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'B001'"), "PAR 'X'");
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), QStringLiteral("REMÉDIO 100"));

    ImportacaoBrasindiceTexto de_novo;
    // A fresh importer over the same files finds every triple present, so the zero wording is
    // returned and no rows are added.
    EXPECT_EQ(de_novo.executa(m, s, a), kSucesso + "- nenhum novo código de Brasíndice");
    EXPECT_EQ(conta("AbaPrecSol"), 9);
}

TEST_F(BrasindiceTexto, NomeExistenteNaoMuda) {
    // The triple is new and is counted, but the existing AbaMedi name is not overwritten.
    bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00100', 'ANTIGO')");
    const QString m = escreve("med.txt", Linhas(1, 100));
    const QString s = escreve("sol.txt", Linhas(1, 200));
    const QString a = escreve("mat.txt", Linhas(1, 300));
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kSucesso + "-3 novos códigos de Brasíndice");
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), "ANTIGO");
}

TEST_F(BrasindiceTexto, LinhaDezMalFormadaNaoGuardaNadaEOsOutrosArquivosSaoLidos) {
    QStringList med = Linhas(12, 100);
    med[9] = QStringLiteral("\"123\",\"L\",\"00109\",\"N\",\"A009\",\"D");
    const QString m = escreve("med.txt", med);
    const QString s = escreve("sol.txt", Linhas(2, 200));
    const QString a = escreve("mat.txt", Linhas(2, 300));
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kFalha);
    const QStringList msgs = dialogos().mensagens();
    // Two messages: the separator message naming the file, then the general failure.
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[0], QStringLiteral("Não foi localizado o separador de campos, o arquivo ") + m +
                           QStringLiteral(" não é válido. A importação do arquivo foi cancelada."));
    EXPECT_EQ(msgs[1], kFalha);
    // All or nothing: neither the nine lines before nor the other two files stay.
    EXPECT_EQ(conta("AbaPrecSol"), 0);
    EXPECT_EQ(conta("AbaMedi"), 0);
    EXPECT_EQ(conta("AbaApre"), 0);
    EXPECT_EQ(imp.novosCodigos(), 0);
}

TEST_F(BrasindiceTexto, ArquivoVazioECodigoInvalido) {
    const QString m = escreve("med.txt", Linhas(2, 100));
    // An empty solutions file plus a non-digit medicine code in the materials file. Three messages
    // are expected, the first being the empty-file one, and nothing is stored.
    const QString s = escreveBytes("sol.txt", {});
    const QString a =
        escreve("mat.txt", {Linha("12", "ABCDE", "N", "A001", "D"), Linha("12", "00001", "N", "A001", "D")});
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kFalha);
    const QStringList msgs = dialogos().mensagens();
    ASSERT_EQ(msgs.size(), 3);
    EXPECT_EQ(msgs[0], QStringLiteral("O arquivo ") + s +
                           QStringLiteral(" está vazio. A importação desse arquivo não foi efetuada."));
    EXPECT_EQ(conta("AbaPrecSol"), 0);
}

TEST_F(BrasindiceTexto, ChecagensDosCaminhos) {
    const struct {
        const char *m, *s, *a, *msg;
    } casos[] = {
        {"", "s", "a", "Selecione o arquivo de medicamentos."},
        {"m", "", "a", "Selecione o arquivo de soluções."},
        {"m", "s", "", "Selecione o arquivo de materiais."},
        {"m", "m", "a", "O arquivo de medicamentos não pode ser o mesmo arquivo de soluções."},
        {"m", "s", "m", "O arquivo de medicamentos não pode ser o mesmo arquivo de materiais."},
        {"m", "s", "s", "O arquivo de soluções não pode ser o mesmo arquivo de materiais."},
    };
    for (const auto& c : casos) {
        dialogos().limpa();
        ImportacaoBrasindiceTexto imp;
        // A path check answers with its single message and an empty result rather than the failure
        // text, and nothing else is shown.
        EXPECT_EQ(imp.executa(c.m, c.s, c.a), QString());
        EXPECT_EQ(dialogos().mensagens(), QStringList{QString::fromUtf8(c.msg)}) << c.msg;
    }
    // Paths differing only in case are different.
    ImportacaoBrasindiceTexto imp;
    // Upper- and lower-case names count as different files, so the path checks pass and the run
    // goes on to fail on files that were never written.
    EXPECT_EQ(imp.executa(caminho("A.txt"), caminho("a.txt"), caminho("b.txt")), kFalha);
}

TEST_F(BrasindiceTexto, ArquivoDaUltimaPastaSoReescritoQuandoExiste) {
    const QString m = escreve("med.txt", Linhas(1, 100));
    const QString s = escreve("sol.txt", Linhas(1, 200));
    const QString a = escreve("mat.txt", Linhas(1, 300));
    const QString ultima = caminhoAplicacao + "ultimapastaBrasindice.txt";
    // Without the file, the run leaves it absent. Once it exists, the run overwrites it with the
    // medicines file's folder, ending in '/', followed by CR LF.
    QFile::remove(ultima);
    ImportacaoBrasindiceTexto().executa(m, s, a);
    EXPECT_FALSE(QFile::exists(ultima));
    {
        QFile f(ultima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("C:\\antiga\\\r\n");
    }
    ImportacaoBrasindiceTexto().executa(m, s, a);
    QFile f(ultima);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), m.left(m.lastIndexOf('/') + 1) + "\r\n");
}

// The stored rows read back: each code lands in its own column, from each of the three files.
TEST_F(BrasindiceTexto, LinhasGravadasLidasDeVolta) {
    // Reads each row of a query as its columns joined by '|'.
    const auto lidas = [](const QString& sql) {
        QStringList r;
        for (const auto& l : bdPrestador.consulta(sql)) {
            QStringList campos;
            for (int i = 0; i < l.colunas(); ++i)
                campos << l.valor(i).toString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    };
    const QString m = escreve("med.txt", {Linha("123", "04567", "DIPIRONA", "A001", "CX 20 COMP"),
                                          Linha("9876", "00012", "AMOXICILINA", "B002", "AMP 2ML")});
    const QString s = escreve("sol.txt", {Linha("55", "31415", "SORO", "C003", "FR 500ML")});
    const QString a = escreve("mat.txt", {Linha("4321", "27182", "LUVA", "D004", "PAR")});
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kSucesso + "-4 novos códigos de Brasíndice");
    // Laboratories of two to four digits each land in CodLabo, with medicine and presentation in
    // their own columns, whichever of the three files the line came from.
    EXPECT_EQ(lidas("SELECT CodLabo, CodMedi, CodApre FROM AbaPrecSol ORDER BY CodMedi"),
              (QStringList{"9876|00012|B002", "123|04567|A001", "4321|27182|D004", "55|31415|C003"}));
    EXPECT_EQ(lidas("SELECT Med_Codi, Med_Desc FROM AbaMedi ORDER BY Med_Codi"),
              (QStringList{"00012|AMOXICILINA", "04567|DIPIRONA", "27182|LUVA", "31415|SORO"}));
    EXPECT_EQ(lidas("SELECT Apr_Codi, Apr_Desc FROM AbaApre ORDER BY Apr_Codi"),
              (QStringList{"A001|CX 20 COMP", "B002|AMP 2ML", "C003|FR 500ML", "D004|PAR"}));
}

// The lines as the exports come: CR LF, LF alone, a last line without its end, a line far
// longer than a read (a long field after the six), accents and double quotes in the names,
// which are cut by characters; in Windows-1252 (one byte a character) or in UTF-8, with its mark
// or without.
TEST_F(BrasindiceTexto, LinhasComoChegamDoArquivo) {
    const struct {
        const char* nome;
        // Each case encodes the same lines its own way; inicio prefixes the UTF-8 byte order mark
        // for the third case.
        QByteArray (*bytes)(const QString&);
        QByteArray inicio;
    } casos[] = {
        {"windows-1252", [](const QString& t) { return ParaCp1252(t); }, {}},
        {"utf-8", [](const QString& t) { return t.toUtf8(); }, {}},
        {"utf-8 com marca", [](const QString& t) { return t.toUtf8(); }, "\xEF\xBB\xBF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bdPrestador.executa("DELETE FROM AbaMedi");
        bdPrestador.executa("DELETE FROM AbaApre");
        bdPrestador.executa("DELETE FROM AbaPrecSol");
        // A valid line whose last field runs on for 20000 'X' bytes; the six fields before it must
        // still be taken.
        const QByteArray longa = c.bytes(Linha("7", "00003", "LONGA", "C003", "D")) + QByteArray(20000, 'X');
        // The first name is 15 characters (ÁCIDO "FÓLICO" and a space) followed by 40 'Ç', cut to
        // 40 characters, which leaves 25 'Ç'. The description's 15 characters plus 60 'Õ' likewise
        // leave 45. In UTF-8 these letters take two bytes each, so a cut by bytes would give other
        // lengths. The line ends are CR LF, LF alone, CR LF after the long line, and none on the
        // last line.
        const QString m = escreveBytes(
            "med.txt",
            c.inicio +
                c.bytes(Linha("1", "00001", QStringLiteral("ÁCIDO \"FÓLICO\" ") + QString(40, QChar(0xC7)),
                              "A001", QStringLiteral("SOLUÇÃO \"ORAL\" ") + QString(60, QChar(0xD5)))) +
                "\r\n" + c.bytes(Linha("2", "00002", "LF", "B002", "SO LF")) + "\n" + longa + "\r\n" +
                c.bytes(Linha("8", "00004", "FIM", "D004", "SEM FIM DE LINHA")));
        const QString s = escreve("sol.txt", Linhas(1, 200));
        const QString a = escreve("mat.txt", Linhas(1, 300));
        ImportacaoBrasindiceTexto imp;
        // Four medicine lines plus one solution and one material make six new codes.
        EXPECT_EQ(imp.executa(m, s, a), kSucesso + "-6 novos códigos de Brasíndice");
        EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00001'"),
                  QStringLiteral("ÁCIDO 'FÓLICO' ") + QString(40 - 15, QChar(0xC7)));
        EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'A001'"),
                  QStringLiteral("SOLUÇÃO 'ORAL' ") + QString(60 - 15, QChar(0xD5)));
        EXPECT_EQ(texto("SELECT CodLabo FROM AbaPrecSol WHERE CodMedi = '00002'"), "2");
        EXPECT_EQ(texto("SELECT CodLabo || '|' || CodApre FROM AbaPrecSol WHERE CodMedi = '00003'"),
                  "7|C003");
        EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'D004'"), "SEM FIM DE LINHA");
    }
}

// An export made on Windows loads in Windows-1252, though an accented capital before a sign makes
// a valid UTF-8 pair: "PÓ" and its closing quote beside other accents, or only "ATÉ" and a
// no-break space, where every such pair in the file is valid UTF-8.
TEST_F(BrasindiceTexto, ExportacaoDoWindowsEmWindows1252) {
    const struct {
        const char* nome;
        QString nomeMedicamento, descricao;
    } casos[] = {
        {"aspas depois de uma maiuscula", QStringLiteral("FRASCO-AMPOLA “PÓ”"),
         QStringLiteral("SOLUÇÃO – 1º")},
        {"so pares validos", QStringLiteral("USO ATÉ\u00A030 DIAS"), QStringLiteral("CX 10")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bdPrestador.executa("DELETE FROM AbaMedi");
        bdPrestador.executa("DELETE FROM AbaApre");
        bdPrestador.executa("DELETE FROM AbaPrecSol");
        // On failure the recorded messages are printed to show why; otherwise both texts must read
        // back unchanged.
        const QString m = escreve("med.txt", {Linha("1", "00001", c.nomeMedicamento, "A001", c.descricao)});
        const QString s = escreve("sol.txt", Linhas(1, 200));
        const QString a = escreve("mat.txt", Linhas(1, 300));
        ImportacaoBrasindiceTexto imp;
        EXPECT_EQ(imp.executa(m, s, a), kSucesso + "-3 novos códigos de Brasíndice")
            << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00001'"), c.nomeMedicamento);
        EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'A001'"), c.descricao);
    }
}

// A file the line reader refuses is told with its name and what is wrong; the other files are
// still read, a FIFO is never waited on, and nothing is stored.
TEST_F(BrasindiceTexto, ArquivoRecusadoPeloLeitorEDito) {
    const QString m = caminho("med.txt");
    const struct {
        const char* nome;
        QString motivo;
    } casos[] = {
        {"fifo", m + ": é um FIFO (pipe nomeado), e não um arquivo comum."},
        {"mistura",
         m + ", linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"Ó\" em "
             "UTF-8, que em Windows-1252 seria \"Ã“\", e a linha 2 traz \"Í\" em Windows-1252, que não é "
             "UTF-8. Corrija a linha que estiver na outra codificação e grave o arquivo todo numa só, de "
             "preferência em UTF-8 com a marca de ordem de bytes (BOM)."},
        {"Nº em UTF-8",
         m + ", linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"º\" em "
             "UTF-8, que em Windows-1252 seria \"Âº\", e a linha 2 traz \"Ç\" em Windows-1252, que não é "
             "UTF-8. Corrija a linha que estiver na outra codificação e grave o arquivo todo numa só, de "
             "preferência em UTF-8 com a marca de ordem de bytes (BOM)."},
        // Codes and names holding junk.
        {"ESC", m + ", linha 2: a linha traz o caractere de controle 0x1B, que não é texto."},
        {"DEL", m + ", linha 2: a linha traz o caractere de controle 0x7F, que não é texto."},
        {"NUL",
         m + ", linha 2: a linha traz o caractere nulo (0x00), que não é texto; um arquivo em UTF-16 traz "
             "um a cada letra. O arquivo deve estar em Windows-1252 ou UTF-8."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        // Removes the previous case's file, since mkfifo fails on an existing path and later cases
        // must replace the FIFO with a regular file.
        QFile::remove(m);
        const QByteArray primeira = ParaCp1252(Linha("1", "00001", "PRIMEIRA", "A001", "X")) + "\r\n";
        const auto segunda = [](const QByteArray& nome) {
            return "\"2\",\"LAB\",\"00002\",\"" + nome + "\",\"B002\",\"X\",\"10,00\",\"x\"\r\n";
        };
        const std::string_view nome = c.nome;
        // The FIFO has owner read-write permissions and nothing ever writes to it, so a reader
        // that opened it for reading would wait.
        if (nome == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(m).constData(), 0600), 0);
        else if (nome == "mistura")
            escreveBytes("med.txt", Linha("1", "00001", "C\u00D3LERA", "A001", "X").toUtf8() + "\r\n" +
                                        ParaCp1252(Linha("2", "00002", "VAR\u00CDOLA", "B002", "X")) +
                                        "\r\n");
        else if (nome == "Nº em UTF-8")
            escreveBytes("med.txt", Linha("1", "00001", "AMPOLA N\u00BA 2", "A001", "X").toUtf8() + "\r\n" +
                                        ParaCp1252(Linha("2", "00002", "INJE\u00C7\u00C3O", "B002", "X")) +
                                        "\r\n");
        else if (nome == "ESC")
            escreveBytes("med.txt", primeira + segunda("\x1B[1mDIPIRONA"));
        else if (nome == "DEL")
            escreveBytes("med.txt", primeira + segunda("DIPIRONA\x7F"));
        else
            escreveBytes("med.txt", primeira + segunda(QByteArray("DIPI\0RONA", 9)));
        const QString s = escreve("sol.txt", Linhas(1, 200));
        const QString a = escreve("mat.txt", Linhas(1, 300));
        ImportacaoBrasindiceTexto imp;
        EXPECT_EQ(imp.executa(m, s, a), kFalha);
        // The refusal is final, and no question about the encoding is put to the user.
        EXPECT_FALSE(perguntaCodificacao().has_value());
        ASSERT_EQ(dialogos().mensagens().size(), 2);
        // The reason gets the cancel sentence appended, and exactly one more message follows it.
        EXPECT_EQ(dialogos().mensagens()[0], c.motivo + " A importação do arquivo foi cancelada.");
        // Neither the line before the refused one nor the other files' lines are stored.
        EXPECT_EQ(conta("AbaPrecSol"), 0);
        EXPECT_EQ(conta("AbaMedi"), 0);
        EXPECT_EQ(conta("AbaApre"), 0);
    }
}

// A line whose insert fails: the error window shows that line (accents and all); given up,
// the run reports its failure.
TEST_F(BrasindiceTexto, FalhaNaGravacaoMostraALinha) {
    // The trigger is qualified with the provider schema so it sits on the table the import writes;
    // it aborts only the insert of medicine 00002's triple.
    bdPrestador.executa(QStringLiteral("CREATE TRIGGER \"%1\".Recusa BEFORE INSERT ON AbaPrecSol WHEN "
                                       "NEW.CodMedi = '00002' BEGIN SELECT RAISE(ABORT, 'recusada'); END")
                            .arg(bdPrestador.esquema()));
    const QString recusada = Linha("2", "00002", QStringLiteral("AÇÚCAR"), "B002", "PACOTE");
    const QString m = escreve("med.txt", {Linha("1", "00001", "PRIMEIRO", "A001", "CX"), recusada,
                                          Linha("3", "00003", "DEPOIS", "C003", "CX")});
    const QString s = escreve("sol.txt", Linhas(1, 200));
    const QString a = escreve("mat.txt", Linhas(1, 300));
    // The error window will be answered by giving up.
    dialogos().respondeErro(false);
    ImportacaoBrasindiceTexto imp;
    EXPECT_EQ(imp.executa(m, s, a), kFalha);
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Erro);
    // The window carries the refused line as read, accents included.
    EXPECT_EQ(dialogos().exibidas()[0].erro.linha, recusada);
    EXPECT_EQ(imp.textoFalha(),
              QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado."));
    // The first line's triple, stored before the refusal, is undone as well.
    EXPECT_EQ(conta("AbaPrecSol"), 0);
}

// Whatever refuses line N of a file (or a whole file), the run ends with the failure message and
// the three tables hold exactly the rows they held before, though the lines before N and the
// other files were good.
TEST_F(BrasindiceTexto, RecusaNaLinhaNDeixaAsTabelasComoEstavam) {
    bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00100', 'ANTIGO')");
    bdPrestador.executa("INSERT INTO AbaApre VALUES ('A000', 'CX ANTIGA')");
    bdPrestador.executa("INSERT INTO AbaPrecSol VALUES ('123', '00100', 'A000')");
    // One text covers all three tables, each ordered, so any added, dropped or changed row shows
    // up against the snapshot.
    const auto tabelas = [] {
        return texto(
            "SELECT (SELECT group_concat(Med_Codi || '|' || Med_Desc, ';') FROM (SELECT * FROM "
            "AbaMedi ORDER BY Med_Codi)) || '/' || (SELECT group_concat(Apr_Codi || '|' || Apr_Desc, "
            "';') FROM (SELECT * FROM AbaApre ORDER BY Apr_Codi)) || '/' || (SELECT "
            "group_concat(CodLabo || CodMedi || CodApre, ';') FROM (SELECT * FROM AbaPrecSol ORDER "
            "BY 1, 2, 3))");
    };
    const QString antes = tabelas();
    ASSERT_EQ(antes, "00100|ANTIGO/A000|CX ANTIGA/12300100A000");
    // Refuses any triple with presentation Z999, which the last case uses.
    bdPrestador.executa(QStringLiteral("CREATE TRIGGER \"%1\".Recusa BEFORE INSERT ON AbaPrecSol WHEN "
                                       "NEW.CodApre = 'Z999' BEGIN SELECT RAISE(ABORT, 'recusada'); END")
                            .arg(bdPrestador.esquema()));
    // Each case spoils one line of one file: too few separators, a non-digit medicine code, a
    // three-character presentation, an ESC in a name, UTF-8 after Windows-1252, an empty file, or
    // an insert the trigger refuses.
    const struct {
        const char* nome;
        int arquivo; // 0 drugs, 1 solutions, 2 materials
        int linha;   // from 1; 0: the file is empty
        QByteArray recusada;
    } casos[] = {
        {"separador na linha 5 dos materiais", 2, 5, "\"1\",\"L\",\"00350\",\"N\",\"A350\",\"D"},
        {"codigo na linha 3 das solucoes", 1, 3, Linha("12", "ABCDE", "N", "A001", "D").toLatin1()},
        {"apresentacao na linha 1 dos medicamentos", 0, 1, Linha("12", "00001", "N", "A01", "D").toLatin1()},
        {"controle na linha 4 dos materiais", 2, 4, Linha("12", "00360", "N\x1B", "A360", "D").toLatin1()},
        // UTF-8 after the Windows-1252 of line 1: the file mixes both.
        {"mistura na linha 2 dos materiais", 2, 2,
         "\"1\",\"L\",\"00370\",\"C\xC3\x89SIO\",\"A370\",\"D\",\"x\""},
        {"materiais vazios", 2, 0, {}},
        {"gravacao recusada na linha 6 dos materiais", 2, 6,
         Linha("12", "00380", "N", "Z999", "D").toLatin1()},
    };
    const char* nomes[] = {"med.txt", "sol.txt", "mat.txt"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        dialogos().respondeErro(false);
        QString arquivos[3];
        // Each file gets eight Windows-1252 lines from its own base (100, 200, 300), with the
        // chosen line swapped for the spoiled bytes. A linha of 0 stops at once, leaving the
        // chosen file empty.
        for (int a = 0; a < 3; ++a) {
            QByteArray bytes;
            const QStringList linhas = Linhas(8, 100 * (a + 1));
            for (int i = 0; i < linhas.size(); ++i) {
                if (a == c.arquivo && c.linha == 0)
                    break;
                bytes += (a == c.arquivo && i + 1 == c.linha ? c.recusada : ParaCp1252(linhas[i])) + "\r\n";
            }
            arquivos[a] = escreveBytes(nomes[a], bytes);
        }
        ImportacaoBrasindiceTexto imp;
        EXPECT_EQ(imp.executa(arquivos[0], arquivos[1], arquivos[2]), kFalha);
        // value returns an empty string when no message was recorded, so an empty list fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(dialogos().mensagens().value(dialogos().mensagens().size() - 1), kFalha);
        EXPECT_EQ(tabelas(), antes);
    }
    // The same files without the refusal load, the stored name kept.
    ImportacaoBrasindiceTexto imp;
    // There are 24 lines, but 123/00100/A000 was seeded, so 23 are new, and 00100 keeps the name
    // ANTIGO.
    EXPECT_EQ(imp.executa(escreve("med.txt", Linhas(8, 100)), escreve("sol.txt", Linhas(8, 200)),
                          escreve("mat.txt", Linhas(8, 300))),
              kSucesso + "-23 novos códigos de Brasíndice");
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), "ANTIGO");
}

} // namespace
