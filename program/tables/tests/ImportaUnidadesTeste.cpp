#include "program/tables/ImportaUnidades.h"
#include "program/tables/PerguntaCodificacao.h"

#include "program/tables/tests/ApoioTabelas.h"

#include <QFile>

#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

class Unidades : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
    }
    // Code (3), description (20), abbreviation (9).
    static QString L(const char* c, const char* d, const char* a) {
        return QString::fromUtf8(c).leftJustified(3) + QString::fromUtf8(d).leftJustified(20) +
               QString::fromUtf8(a);
    }
};

TEST_F(Unidades, SubstituiATabelaEConta) {
    const QString f =
        escreve("u.txt", {L("001", "AMPOLA \"X\"", "AMP"), L("002", "CAIXA", "CX"), L("002", "CAIXA", "CX")});
    ImportacaoUnidades imp;
    EXPECT_EQ(imp.executa(f), QStringLiteral("A importação foi concluída.\r\rForam importados 3 registros."));
    EXPECT_EQ(conta("UnidadeMedida"), 3);
    EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '001'"), "AMPOLA 'X'");
    EXPECT_EQ(texto("SELECT abreviacaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '001'"), "AMP");
}

// A description filling its 20 characters that ends in "Ã" or "Â" glued to the unit after it
// ("HORTELÃµG", which UTF-8 would read "HORTELõG") decides nothing, whatever the file's other
// accents: the user is asked, in the window's title, and told Windows-1252 it is stored as
// written, not refused as mixing encodings.
TEST_F(Unidades, DescricaoCheiaColadaAUnidadePerguntada) {
    for (const QString& desc :
         {QStringLiteral("XAROPE SABOR HORTELÃ"), QStringLiteral("XAROPE SABOR HORTELÂ")}) {
        SCOPED_TRACE(desc.toStdString());
        const QString f = escreve("u.txt", {"001" + desc + "µG", L("002", "SOLUÇÃO FISIOLÓGICA", "ML")});
        // Its UTF-8 reading beside "SOLUÇÃO" in Windows-1252 would be a file of both: the
        // Windows-1252 reading alone is offered.
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        ImportacaoUnidades imp;
        EXPECT_EQ(imp.executa(f),
                  QStringLiteral("A importação foi concluída.\r\rForam importados 2 registros."));
        EXPECT_EQ(dialogos().exibidas().value(0).botoes, Botoes::SimNao);
        EXPECT_TRUE(dialogos().exibidas().value(0).texto.contains(
            "A leitura em UTF-8 não pode ser importada (linha 1: o arquivo mistura as codificações"));
        EXPECT_TRUE(dialogos().exibidas().value(0).texto.contains("; importar a leitura em Windows-1252?"));
        EXPECT_EQ(texto("SELECT descricaoUnidade || '|' || abreviacaoUnidade FROM UnidadeMedida WHERE "
                        "codigoUnidade = '001'"),
                  desc + "|µG");
        EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '002'"),
                  "SOLUÇÃO FISIOLÓGICA");
        ASSERT_TRUE(perguntaCodificacao().has_value());
        EXPECT_EQ(dialogos().exibidas().value(0).titulo, "Atualização Unidades de Medida");
    }
}

// A file its bytes cannot decide, one of whose readings the units cannot take ("KĠ" is what
// Windows-1252's "KÄ" and a no-break space reads in UTF-8, a letter no file of the system
// carries): the question offers the other alone, stored as written when taken, nothing stored
// when not. Where neither can be taken ("⅓" in UTF-8, and Windows-1252 would make the file one of
// both), the file is refused without a question, saying why for each.
TEST_F(Unidades, SoALeituraQueSeGuardaEOferecida) {
    const QByteArray unica = "001K\xC4\xA0"
                             "AMPOLA" +
                             QByteArray(11, ' ') + "UN\r\n";
    const QString emUtf8 = QStringLiteral("001KĠAMPOLA") + QString(11, u' ') + QStringLiteral("UN");
    const auto restaura = [] {
        bdPrestador.executa("DELETE FROM UnidadeMedida");
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
    };
    for (const Resposta r : {Resposta::Sim, Resposta::Nao}) {
        restaura();
        dialogos().limpa();
        dialogos().responde(r);
        ImportacaoUnidades imp;
        const QString final = imp.executa(escreveBytes("u.txt", unica));
        ASSERT_EQ(dialogos().exibidas().value(0).botoes, Botoes::SimNao);
        EXPECT_EQ(dialogos().botoesPadrao().value(0), 1);
        EXPECT_EQ(dialogos().exibidas().value(0).texto.toStdString(),
                  TextoPerguntaLeituraUnica(
                      caminho("u.txt"), {Codificacao::Cp1252,
                                         QStringLiteral("linha 1: a linha \"%1\" traz o caractere \"Ġ\", que "
                                                        "os arquivos do sistema não levam.")
                                             .arg(emUtf8)})
                      .toStdString());
        if (r == Resposta::Sim) {
            EXPECT_EQ(final, QStringLiteral("A importação foi concluída.\r\rForam importados 1 registros."));
            EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida"), QStringLiteral("KÄ\u00A0AMPOLA"));
        } else {
            EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida"), "ANTIGA");
        }
    }
    restaura();
    dialogos().limpa();
    ImportacaoUnidades imp;
    imp.executa(escreveBytes("u.txt", "001COMPRIMIDO \xE2\x85\x93    UN\r\n002FIO DE L\xC3\xA0"
                                      "100G         UN\r\n"));
    EXPECT_TRUE(dialogos().naoRoteirizadas().isEmpty());
    EXPECT_TRUE(dialogos().mensagens().join('|').contains(
        "linha 2: não há como saber se o arquivo está em UTF-8 ou em Windows-1252 (a linha 2 traz \"Ã\" e um "
        "espaço sem quebra em Windows-1252, que em UTF-8 seria \"à\"), e nenhuma das duas leituras pode ser "
        "importada. Em UTF-8, linha 1: a linha \"001COMPRIMIDO ⅓    UN\" traz o caractere \"⅓\", que os "
        "arquivos do sistema não levam. Em Windows-1252, linha 2: o arquivo mistura as codificações"))
        << dialogos().mensagens().join('|').toStdString();
    EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida"), "ANTIGA");
}

// Every bad file is refused naming the file, the line and what is wrong; the table keeps its rows.
TEST_F(Unidades, FalhaDeixaATabelaIntacta) {
    const struct {
        const char* nome;
        QByteArray bytes;
        int linha;
        const char* oQue;
    } casos[] = {
        {"linha em branco no fim", (L("001", "AMPOLA", "AMP") + "\r\n\r\n").toLatin1(), 2,
         "a linha está em branco."},
        {"17 caracteres", (L("001", "AMPOLA", "AMP") + "\r\n" + QString(17, 'X') + "\r\n").toLatin1(), 2,
         "a linha tem 17 caracteres sem os brancos das pontas; a de uma unidade tem de 18 a 35."},
        {"36 caracteres", QString(36, 'X').toLatin1() + "\r\n", 1,
         "a linha tem 36 caracteres sem os brancos das pontas; a de uma unidade tem de 18 a 35."},
        {"euro", (L("001", "AMPOLA", "AMP") + "\r\n").toLatin1() + "002BISNAGA              \x80\r\n", 2,
         "a linha \"002BISNAGA              €\" traz o caractere \"€\", que os arquivos do sistema não "
         "levam."},
        {"euro em UTF-8", "001AMPOLA              AMP\r\n002BISNAGA              \xE2\x82\xAC\r\n", 2,
         "a linha \"002BISNAGA              €\" traz o caractere \"€\", que os arquivos do sistema não "
         "levam."},
        // A character beyond the basic plane named whole, where a field's edge cuts it in two (the
        // code's, the description's) and inside a field.
        {"emoji cortado pelo codigo", "01\xF0\x9F\x92\x8AMILILITRO          ML\r\n", 1,
         "a linha \"01\U0001F48AMILILITRO          ML\" traz o caractere \"\U0001F48A\", que os arquivos do "
         "sistema não levam."},
        {"emoji cortado pela descricao", "001SERINGA DESCARTAVEL\xF0\x9F\x92\x89SER\r\n", 1,
         "a linha \"001SERINGA DESCARTAVEL\U0001F489SER\" traz o caractere \"\U0001F489\", que os arquivos "
         "do sistema não levam."},
        {"emoji na abreviacao", "001SERINGA             S\xF0\x9F\x92\x89R\r\n", 1,
         "a linha \"001SERINGA             S\U0001F489R\" traz o caractere \"\U0001F489\", que os arquivos "
         "do sistema não levam."},
        {"controle", QByteArray("002B\x01G                   BG\r\n"), 1,
         "a linha traz o caractere de controle 0x01, que não é texto."},
        {"ESC depois da abreviacao", QByteArray("002BISNAGA              BG       \x1B[0m\r\n"), 1,
         "a linha traz o caractere de controle 0x1B, que não é texto."},
        // Fixed columns: a tab is a control like any other, in a field or at a field's edge.
        {"tab na descricao", QByteArray("001AMPOLA\tX            AMP\r\n"), 1,
         "a linha traz o caractere de controle 0x09, que não é texto."},
        {"tab na abreviacao", QByteArray("001AMPOLA              A\tP\r\n"), 1,
         "a linha traz o caractere de controle 0x09, que não é texto."},
        {"tab no fim do codigo", QByteArray("00\tAMPOLA              AMP\r\n"), 1,
         "a linha traz o caractere de controle 0x09, que não é texto."},
        {"CR sozinho", QByteArray("001AMPOLA              AMP\r\n002BIS\rNAGA              BG\r\n"), 2,
         "a linha traz um CR (0x0D) sozinho na posição 7; as linhas do arquivo terminam em CR LF, e um CR "
         "sozinho não termina linha nem é texto."},
        // UTF-8 signs beside Windows-1252, and pairs both encodings make alone.
        {"mistura", QByteArray("001AMPOLA N\xC2\xBA 2         AMP\r\n002INJE\xC7\xC3O             INJ\r\n"),
         2,
         "o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"º\" em UTF-8, que em "
         "Windows-1252 seria \"Âº\", e a linha 2 traz \"Ç\" em Windows-1252, que não é UTF-8. Corrija a "
         "linha que estiver na outra codificação e grave o arquivo todo numa só, de preferência em UTF-8 com "
         "a marca de ordem de bytes (BOM)."},
        {"linha sem fim", QByteArray(100000, 'X'), 1, "a linha passa de 65536 bytes."},
        // Only the file's first mark is one: a second one is a character of the line.
        {"duas marcas",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "001AMPOLA              AMP\r\n",
         1, "a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo."},
        // Looked at before it is opened: a FIFO is refused, never waited on.
        {"fifo", {}, 0, "é um FIFO (pipe nomeado), e não um arquivo comum."},
    };
    for (const auto& c : casos) {
        dialogos().limpa();
        QFile::remove(caminho("u.txt"));
        const QString f = c.linha == 0 ? caminho("u.txt") : escreveBytes("u.txt", c.bytes);
        if (c.linha == 0) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
        }
        ImportacaoUnidades imp;
        EXPECT_EQ(imp.executa(f), QStringLiteral("A importação não foi efetuada corretamente.")) << c.nome;
        const QString onde =
            c.linha == 0 ? QStringLiteral(": ") : QStringLiteral(", linha %1: ").arg(c.linha);
        EXPECT_FALSE(perguntaCodificacao().has_value()) << c.nome;
        EXPECT_EQ(dialogos().mensagens().value(0).toStdString(),
                  (QStringLiteral("Arquivo inválido: ") + f + onde + QString::fromUtf8(c.oQue)).toStdString())
            << c.nome;
        EXPECT_EQ(texto("SELECT group_concat(codigoUnidade) FROM UnidadeMedida"), "999") << c.nome;
    }
    const QString vazio = escreveBytes("v.txt", {});
    dialogos().limpa();
    ImportacaoUnidades().executa(vazio);
    EXPECT_EQ(dialogos().mensagens().value(0),
              QStringLiteral("O arquivo ") + vazio +
                  QStringLiteral(" está vazio. A importação desse arquivo não foi efetuada."));
    EXPECT_EQ(conta("UnidadeMedida"), 1);
}

// The file's encoding is decided for the whole file: UTF-8 with or without its mark, else
// Windows-1252. The positions count characters, so an accent of UTF-8 moves no column.
TEST_F(Unidades, Utf8ComOuSemMarcaEWindows1252) {
    const QString linhas[] = {L("005", "Solução", "SOL"), L("006", "Cápsula", "CÁPSULAS9")};
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 com marca", "\xEF\xBB\xBF" + (linhas[0] + "\r\n" + linhas[1] + "\r\n").toUtf8()},
        {"UTF-8 sem marca", (linhas[0] + "\n" + linhas[1] + "\n").toUtf8()},
        {"Windows-1252", ParaCp1252(linhas[0] + "\r\n" + linhas[1] + "\r\n")},
    };
    for (const auto& c : casos) {
        dialogos().limpa();
        ImportacaoUnidades imp;
        ASSERT_TRUE(imp.importa(escreveBytes("u.txt", c.bytes)))
            << c.nome << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(texto("SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || "
                        "abreviacaoUnidade, ';') FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)"),
                  "005|Solução|SOL;006|Cápsula|CÁPSULAS9")
            << c.nome;
    }
}

// The abbreviation is positions 24 to 32: nine characters kept whole, what follows ignored.
TEST_F(Unidades, AbreviacaoDeNoveCaracteresInteiraORestoIgnorado) {
    const QString f = escreve("u.txt", {L("001", "AMPOLA", "ABCDEFGHI") + QStringLiteral("XYZ")});
    ImportacaoUnidades imp;
    ASSERT_TRUE(imp.importa(f));
    EXPECT_EQ(texto("SELECT abreviacaoUnidade FROM UnidadeMedida"), "ABCDEFGHI");
}

TEST_F(Unidades, DezoitoCaracteresValemECampoCortadoDaLinhaSemAparar) {
    // Leading blanks count against the positions.
    const QString f = escreve("u.txt", {QStringLiteral("  001DESCRICAO BOAS1")});
    ImportacaoUnidades imp;
    ASSERT_TRUE(imp.importa(f));
    EXPECT_EQ(
        texto(
            "SELECT codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade FROM UnidadeMedida"),
        "0|01DESCRICAO BOAS1|");
}

// Characters beyond the first 256 that Windows-1252 holds are stored as they are, in any field;
// one the files cannot carry refuses the line only inside the fields, never after position 32.
TEST_F(Unidades, CaracteresAlemDeLatin1) {
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* gravada; // code|description|abbreviation
    } casos[] = {
        {"Windows-1252", ParaCp1252(L("007", "ŒSTROGÊNIO “GEL”", "TB—5…") + "\r\n"),
         "007|ŒSTROGÊNIO “GEL”|TB—5…"},
        {"UTF-8", (L("008", "FRASCO Š", "FR‰") + "\r\n").toUtf8(), "008|FRASCO Š|FR‰"},
        {"emoji depois da abreviacao", (L("009", "SACHÊ", "SCH      ") + "\U0001F600\r\n").toUtf8(),
         "009|SACHÊ|SCH"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        ImportacaoUnidades imp;
        ASSERT_TRUE(imp.importa(escreveBytes("u.txt", c.bytes)))
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(texto("SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || "
                        "abreviacaoUnidade, ';') FROM UnidadeMedida"),
                  QString::fromUtf8(c.gravada));
    }
    // The same sign inside the description refuses the line.
    dialogos().limpa();
    const QString f = escreveBytes("u.txt", (L("009", "SACHÊ \U0001F600", "SCH") + "\r\n").toUtf8());
    EXPECT_FALSE(ImportacaoUnidades().importa(f));
    EXPECT_TRUE(dialogos().mensagens().value(0).startsWith("Arquivo inválido: " + f +
                                                           ", linha 1: a linha \"009SACHÊ"))
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(texto("SELECT group_concat(codigoUnidade) FROM UnidadeMedida"), "009");
}

} // namespace
