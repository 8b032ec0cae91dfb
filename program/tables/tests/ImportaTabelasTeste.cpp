#include "program/tables/ImportaTabelas.h"

#include "program/core/Globais.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

class Tabelas : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        m_pasta = caminho("tabelas/");
        QDir().mkpath(m_pasta);
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', ' MEDICAMENTOS ')");
        bdPrestador.executa("INSERT INTO TabHonorario VALUES ('10101012', 'CONSULTA')");
    }
    static bool Nunca(double, const QString&) { return false; }
    QString m_pasta;
};

TEST_F(Tabelas, TextoAtualizaSoODiferenteETrocaCaracteres) {
    escreve("tabelas/DESPESAA.TXT", {"00000701MEDICAMENTOS", "00000702TAXA \"A\" | B'C", "00000703"});
    escreve("tabelas/fhonor.txt", {"10101012consulta", "10101013VISITA"});
    escreve("tabelas/DESPESAB.TXT", {"00000999NUNCA LIDA"});
    ASSERT_EQ(ImportacaoTabelas::FonteNaPasta(m_pasta), ImportacaoTabelas::Fonte::Texto);
    ImportacaoTabelas imp;
    EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
    // Trimmed-equal: nothing written; differing in case: updated.
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000701'"), " MEDICAMENTOS ");
    EXPECT_EQ(texto("SELECT DsHonorario FROM TabHonorario WHERE CdHonorario = '10101012'"), "consulta");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000702'"), "TAXA  A    B C");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000703'"), " ");
    EXPECT_EQ(conta("TabDespesa"), 3);
    EXPECT_EQ(PastaLembrada("Tabelas", "x"), m_pasta);
}

// What a line does against what is stored before it, in the table or by a line above it in the
// same file: a new code is inserted, a stored one updated only when its description differs
// beyond the blanks at its ends, a stored Null description left as it is, and codes compared
// exactly (letter case and blanks included). A code repeated in the file ends with the
// description of its last line whatever came before it; one whose last line equals what is
// stored apart from the blanks keeps what is stored. The same in the expense and the fee file.
TEST_F(Tabelas, TextoContraOGuardadoAntesDaLinha) {
    const struct {
        const char* nome;
        QStringList guardadas; // "code|description", "code|" for Null
        QStringList linhas;
        const char* depois;
    } casos[] = {
        {"codigo repetido com outra descricao", {}, {"00000801A", "00000801B"}, "00000801|B"},
        {"codigo repetido igual sem os brancos", {}, {"00000801A  ", "00000801A"}, "00000801|A  "},
        {"descricao guardada diferente", {"00000801|VELHA"}, {"00000801NOVA"}, "00000801|NOVA"},
        {"descricao guardada igual sem os brancos",
         {"00000801| NOVA "},
         {"00000801NOVA "},
         "00000801| NOVA "},
        {"descricao guardada nula", {"00000801|"}, {"00000801NOVA", "00000801OUTRA"}, "00000801|<nula>"},
        {"codigo de outra caixa", {"0000080A|X"}, {"0000080aY"}, "0000080A|X;0000080a|Y"},
        {"codigo com branco", {"0000080 |X"}, {"0000080 Y", "00000801Z"}, "0000080 |Y;00000801|Z"},
        // Repeated codes: the last line decides, whatever the lines before it said.
        {"guardada A, arquivo B e A", {"00000801|A"}, {"00000801B", "00000801A"}, "00000801|A"},
        {"guardada A, arquivo A e B", {"00000801|A"}, {"00000801A", "00000801B"}, "00000801|B"},
        {"guardada A, arquivo B e B", {"00000801|A"}, {"00000801B", "00000801B"}, "00000801|B"},
        {"guardada A, arquivo B, C e A",
         {"00000801|A"},
         {"00000801B", "00000801C", "00000801A"},
         "00000801|A"},
        {"guardada A, arquivo A, B e A",
         {"00000801|A"},
         {"00000801A", "00000801B", "00000801A"},
         "00000801|A"},
        {"nova, arquivo A, B e A", {}, {"00000801A", "00000801B", "00000801A"}, "00000801|A"},
        {"nova, arquivo A, B e C", {}, {"00000801A", "00000801B", "00000801C"}, "00000801|C"},
        {"nova, arquivo A, A e B", {}, {"00000801A", "00000801A", "00000801B"}, "00000801|B"},
        {"nova, arquivo A, B e B", {}, {"00000801A", "00000801B", "00000801B"}, "00000801|B"},
        {"nova, arquivo A, B, A e B", {}, {"00000801A", "00000801B", "00000801A", "00000801B"}, "00000801|B"},
        {"repetidos entre outros codigos",
         {"00000802|X"},
         {"00000801A", "00000802Y", "00000801B", "00000803Z", "00000802X", "00000801A"},
         "00000801|A;00000802|X;00000803|Z"},
        // The last line equal apart from the blanks to what a line above it wrote.
        {"guardada com brancos, arquivo B e A", {"00000801| A "}, {"00000801B", "00000801A"}, "00000801|A"},
        {"nova, arquivo A com brancos, B e A", {}, {"00000801A  ", "00000801B", "00000801A"}, "00000801|A"},
        {"nova, arquivo A, B e A com brancos", {}, {"00000801A", "00000801B", "00000801 A "}, "00000801| A "},
        // Blanks beyond the space: the no-break space of the file, and a tab, a line feed and an
        // ideographic space stored.
        {"espaco sem quebra no arquivo", {"00000801|NOVA"}, {"00000801NOVA\u00A0"}, "00000801|NOVA"},
        {"brancos de outros tipos guardados",
         {"00000801|\tNOVA\n", "00000802|\u3000NOVA"},
         {"00000801NOVA", "00000802 NOVA"},
         "00000801|\tNOVA\n;00000802|\u3000NOVA"},
        {"letra que nao e branco guardada", {"00000801|NOVA."}, {"00000801NOVA"}, "00000801|NOVA"},
    };
    const struct {
        const char *tabela, *arquivo, *outro, *linhaOutro;
    } destinos[] = {
        {"TabDespesa", "tabelas/DESPESAA.TXT", "tabelas/Fhonor.txt", "10101013VISITA"},
        {"TabHonorario", "tabelas/Fhonor.txt", "tabelas/DESPESAA.TXT", "00000999OUTRA"},
    };
    for (const auto& d : destinos) {
        const QString tabela = d.tabela;
        const QString cod = tabela == "TabDespesa" ? "CdDespesa" : "CdHonorario";
        const QString desc = tabela == "TabDespesa" ? "DsDespesa" : "DsHonorario";
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + " em " + d.tabela);
            bdPrestador.executa("DELETE FROM " + tabela);
            for (const QString& g : c.guardadas) {
                const QString ds = g.section('|', 1);
                bdPrestador.executa("INSERT INTO " + tabela + " VALUES (?, ?)",
                                    {g.section('|', 0, 0), ds.isEmpty() ? Valor() : Valor(ds)});
            }
            escreve(d.arquivo, c.linhas);
            escreve(d.outro, {d.linhaOutro});
            ImportacaoTabelas imp;
            EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso)
                << dialogos().mensagens().join('|').toStdString();
            EXPECT_EQ(texto(QStringLiteral("SELECT group_concat(%1 || '|' || ifnull(%2, '<nula>'), ';') FROM "
                                           "(SELECT * FROM %3 ORDER BY %1)")
                                .arg(cod, desc, tabela)),
                      c.depois);
        }
    }
}

// The text files are read as the other imports read theirs: Windows-1252 or UTF-8, whichever
// the file is in.
TEST_F(Tabelas, TextoEmWindows1252OuUtf8) {
    const struct {
        const char* nome;
        QByteArray despesa;
    } casos[] = {
        {"windows-1252", "00000705SOLU\xC7\xC3O\r\n"},
        {"utf-8", "00000705SOLU\xC3\x87\xC3\x83O\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escreveBytes("tabelas/DESPESAA.TXT", c.despesa);
        escreve("tabelas/Fhonor.txt", {"10101013VISITA"});
        ImportacaoTabelas imp;
        EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
        EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000705'"), "SOLUÇÃO");
    }
}

// The code is the line's first 8 characters and the description the next 100, counted as
// characters: one of four bytes in UTF-8 (two UTF-16 units) is one character, kept whole or left
// out whole, never cut in half. A grid of characters of 1, 2, 3 and 4 bytes as the last one kept
// and the first one left out, in the description and in the code.
TEST_F(Tabelas, ColunasContamCaracteresSemPartirNenhum) {
    const QString as = QString(99, QLatin1Char('A'));
    const QStringList tamanhos = {"Z", "É", "€", "💊"};
    struct Caso {
        QString linha, codigo, descricao;
    };
    QList<Caso> casos = {
        {"00000001" + as + "💊 FIM", "00000001", as + "💊"},
        {"0000001💊DESCRIÇÃO", "0000001💊", "DESCRIÇÃO"},
        {"00000💊12💊" + as + "Z", "00000💊12", "💊" + as},
        {"1234567💊", "1234567💊", " "},
    };
    for (const QString& ultimo : tamanhos)
        for (const QString& fora : tamanhos)
            casos.append({"00000002" + as + ultimo + fora + "FIM", "00000002", as + ultimo});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        bdPrestador.executa("DELETE FROM TabDespesa");
        bdPrestador.executa("DELETE FROM TabHonorario");
        // The mark makes the file UTF-8 whatever its characters; the fee file reads the same way.
        escreveBytes("tabelas/DESPESAA.TXT", "\xEF\xBB\xBF" + c.linha.toUtf8() + "\r\n");
        escreveBytes("tabelas/Fhonor.txt", "\xEF\xBB\xBF" + c.linha.toUtf8() + "\r\n");
        ImportacaoTabelas imp;
        ASSERT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
        EXPECT_EQ(texto("SELECT CdDespesa || '|' || DsDespesa FROM TabDespesa"),
                  c.codigo + "|" + c.descricao);
        EXPECT_EQ(texto("SELECT CdHonorario || '|' || DsHonorario FROM TabHonorario"),
                  c.codigo + "|" + c.descricao);
    }
}

// A table exported from Windows loads as it always did, though an accented capital followed by a
// sign makes a valid UTF-8 pair ("Ó" and a closing quote, "É" and a no-break space): neither
// refused as mixing encodings nor read as UTF-8. A DOS end-of-file mark closing the file is no
// code.
TEST_F(Tabelas, TabelaDoWindowsCarregaComoAntes) {
    const struct {
        const char* nome;
        QByteArray despesa;
        QStringList descricoes; // of 00000801 and 00000802
    } casos[] = {
        {"aspas e no-break space",
         "00000801FRASCO-AMPOLA \x93P\xD3\x94\r\n00000802CONSULTA AT\xC9\xA0"
         "30 MIN\r\n00000803SOLU\xC7\xC3O\r\n",
         {"FRASCO-AMPOLA “PÓ”", QStringLiteral("CONSULTA ATÉ\u00A030 MIN")}},
        // Words of Portuguese closed by a sign, which UTF-8 reads as a letter of another script
        // glued to a Latin one ("ATɠ", "BAڔ", "PӖ"): the words decide.
        {"so pares validos",
         "00000801CONSULTA AT\xC9\xA0"
         "30 MIN\r\n00000802BA\xDA\x94 1 P\xD3\x96 DOSE\r\n",
         {QStringLiteral("CONSULTA ATÉ\u00A030 MIN"), "BAÚ” 1 PÓ– DOSE"}},
        {"fim de arquivo do DOS", "00000801A\r\n00000802B\r\n\x1A", {"A", "B"}},
        // Fifty lines of a pair only Windows-1252 makes decide one that both make.
        {"cinquenta ATE e um MANHA",
         [] {
             QByteArray b;
             for (int i = 1; i <= 50; ++i)
                 b += QByteArray::number(800 + i).rightJustified(8, '0') + "CONSULTA AT\xC9\xA0"
                                                                           "30 MIN\r\n";
             return b + "00000851RETORNO MANH\xC3\xA0\r\n";
         }(),
         {QStringLiteral("CONSULTA ATÉ\u00A030 MIN"), QStringLiteral("CONSULTA ATÉ\u00A030 MIN")}},
        // UTF-8 whose only accents are signs: no Windows-1252 word closes with "Â".
        {"utf-8 so com sinais",
         "00000801AMPOLA N\xC2\xBA 2\r\n00000802TEMPERATURA 37\xC2\xB0"
         "C\r\n",
         {"AMPOLA Nº 2", "TEMPERATURA 37°C"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bdPrestador.executa("DELETE FROM TabDespesa");
        escreveBytes("tabelas/DESPESAA.TXT", c.despesa);
        escreve("tabelas/Fhonor.txt", {"10101013VISITA"});
        ImportacaoTabelas imp;
        EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso)
            << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000801'"), c.descricoes[0]);
        EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000802'"), c.descricoes[1]);
        EXPECT_EQ(texto("SELECT COUNT(*) FROM TabDespesa WHERE CdDespesa NOT LIKE '000008%'"), "0");
    }
    // Where no word decides, a letter of another script in UTF-8 ("Nں", an Urdu letter glued to a
    // Latin one; "ʖ" alone) is as much text as an accented capital and a sign in Windows-1252: the
    // table is asked about, its Windows-1252 reading offered alone (the other line holds what only
    // Windows-1252 makes) and stored as before on "Sim"; on "Não" nothing is.
    for (const Resposta r : {Resposta::Sim, Resposta::Nao}) {
        SCOPED_TRACE(r == Resposta::Sim ? "Sim" : "Não");
        bdPrestador.executa("DELETE FROM TabDespesa");
        escreveBytes("tabelas/DESPESAA.TXT", "00000801CONSULTA AT\xC9\xA0"
                                             "30 MIN\r\n00000802N\xDA\xBA 1 \xCA\x96 DOSE\r\n");
        escreve("tabelas/Fhonor.txt", {"10101013VISITA"});
        dialogos().limpa();
        dialogos().responde(r);
        EXPECT_EQ(ImportacaoTabelas().executa(m_pasta, Nunca) == ImportacaoBrasindiceDbf::Resultado::Sucesso,
                  r == Resposta::Sim)
            << dialogos().mensagens().join('|').toStdString();
        const auto pergunta = perguntaCodificacao();
        ASSERT_TRUE(pergunta.has_value());
        EXPECT_TRUE(pergunta->first.contains("importar a leitura em Windows-1252?"))
            << pergunta->first.toStdString();
        EXPECT_TRUE(pergunta->second.contains("Linha 2 em Windows-1252: 00000802NÚº 1 Ê– DOSE"))
            << pergunta->second.toStdString();
        EXPECT_EQ(
            texto("SELECT group_concat(DsDespesa, '|') FROM (SELECT * FROM TabDespesa ORDER BY CdDespesa)"),
            r == Resposta::Sim ? QStringLiteral("CONSULTA ATÉ\u00A030 MIN|NÚº 1 Ê– DOSE") : QString());
    }
}

// A line holding what is no text (a NUL, as UTF-16 without its mark has, a control character, a
// byte-order mark past the file's first bytes) is refused naming its file and line, and so is a
// file the reader refuses; nothing is stored, and the refusal of the fee file names the fee file
// and none of the expense file's lines. The run fails (the user chose no "Cancelar").
TEST_F(Tabelas, TextoComLixoERecusadoNomeandoArquivoELinha) {
    const QByteArray utf16 = QByteArray("0\0"
                                        "0\0"
                                        "0\0"
                                        "0\0"
                                        "0\0"
                                        "7\0"
                                        "0\0"
                                        "1\0"
                                        "A\0\r\0\n\0",
                                        22);
    const QString nulo =
        "a linha traz o caractere nulo (0x00), que não é texto; um arquivo em UTF-16 traz um "
        "a cada letra. O arquivo deve estar em Windows-1252 ou UTF-8.";
    const QString marca =
        "a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo.";
    const auto controle = [](const char* codigo) {
        return QStringLiteral("a linha traz o caractere de controle 0x%1, que não é texto.").arg(codigo);
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    // Each sign with its line and its bytes as the other encoding reads them ("que não é UTF-8"
    // when none), and the fix.
    const auto mistura = [](int linhaUtf8, const char* utf8, const char* utf8EmCp1252, int linhaCp1252,
                            const char* cp1252, const char* cp1252EmUtf8 = "que não é UTF-8") {
        return QStringLiteral(
                   "o arquivo mistura as codificações UTF-8 e Windows-1252: a linha %1 traz %2 em "
                   "UTF-8, que em Windows-1252 seria %3, e a linha %4 traz %5 em Windows-1252, %6. "
                   "Corrija a linha que estiver na outra codificação e grave o arquivo todo numa só, "
                   "de preferência em UTF-8 com a marca de ordem de bytes (BOM).")
            .arg(QString::number(linhaUtf8), QString::fromUtf8(utf8), QString::fromUtf8(utf8EmCp1252),
                 QString::number(linhaCp1252), QString::fromUtf8(cp1252), QString::fromUtf8(cp1252EmUtf8));
    };
    const struct {
        const char* nome;
        QByteArray despesa, honorario;
        const char* arquivo;
        int linha; // 0: the file's refusal
        QString motivo;
    } casos[] = {
        {"UTF-16 sem marca", utf16, "10101013VISITA\r\n", "DESPESAA.TXT", 1, nulo},
        {"marca no inicio de uma linha", "00000801A\r\n" + bom + "00000802B\r\n", "10101013VISITA\r\n",
         "DESPESAA.TXT", 2, marca},
        {"marca dentro da linha", "00000801A" + bom + "B\r\n", "10101013VISITA\r\n", "DESPESAA.TXT", 1,
         marca},
        {"duas marcas no inicio do arquivo", bom + bom + "00000801A\r\n", "10101013VISITA\r\n",
         "DESPESAA.TXT", 1, marca},
        {"NUL numa linha", QByteArray("00000801A\0B\r\n", 13), "10101013VISITA\r\n", "DESPESAA.TXT", 1, nulo},
        {"arquivo de NULs", QByteArray(300, '\0'), "10101013VISITA\r\n", "DESPESAA.TXT", 1, nulo},
        {"ESC", "00000801A\r\n00000802\x1B[1mB\r\n", "10101013VISITA\r\n", "DESPESAA.TXT", 2, controle("1B")},
        {"DEL",
         "0000080\x7F"
         "A\r\n",
         "10101013VISITA\r\n", "DESPESAA.TXT", 1, controle("7F")},
        {"Ctrl+Z no meio", "00000801A\r\n\x1A\r\n00000802B\r\n", "10101013VISITA\r\n", "DESPESAA.TXT", 2,
         controle("1A")},
        {"controle de Windows-1252", "00000801SOLU\xC7\xC3O \x81\r\n", "10101013VISITA\r\n", "DESPESAA.TXT",
         1, controle("81")},
        {"honorario com controle", "00000801A\r\n00000802B\r\n", "10101013VISITA\r\n10101014\x01X\r\n",
         "Fhonor.txt", 2, controle("01")},
        {"honorario misturado", "00000801A\r\n", "10101013VIS\xCDTA\r\n10101014C\xC3\xA9U\r\n", "Fhonor.txt",
         2, mistura(2, "\"é\"", "\"Ã©\"", 1, "\"Í\"")},
        {"CR sozinho numa linha CR LF", "00000801SERINGA 10ML\rDESCARTAVEL\r\n00000802B\r\n",
         "10101013VISITA\r\n", "DESPESAA.TXT", 1,
         "a linha traz um CR (0x0D) sozinho na posição 21; as linhas do arquivo terminam em CR LF, e um CR "
         "sozinho não termina linha nem é texto."},
        {"tabulacao", "00000801A\tB\r\n", "10101013VISITA\r\n", "DESPESAA.TXT", 1, controle("09")},
        // UTF-8 signs and letters beside Windows-1252, where no Windows-1252 word closes.
        {"Nº em UTF-8", "00000801AMPOLA N\xC2\xBA 2\r\n00000802INJE\xC7\xC3O\r\n", "10101013VISITA\r\n",
         "DESPESAA.TXT", 2, mistura(1, "\"º\"", "\"Âº\"", 2, "\"Ç\"")},
        {"° em UTF-8",
         "00000801INJE\xC7\xC3O\r\n00000802TEMPERATURA 37\xC2\xB0"
         "C\r\n",
         "10101013VISITA\r\n", "DESPESAA.TXT", 2, mistura(2, "\"°\"", "\"Â°\"", 1, "\"Ç\"")},
        {"à em UTF-8", "00000801PAGAMENTO \xC3\xA0 VISTA\r\n00000802INJE\xC7\xC3O\r\n", "10101013VISITA\r\n",
         "DESPESAA.TXT", 2, mistura(1, "\"à\"", "\"Ã\" e um espaço sem quebra", 2, "\"Ç\"")},
        {"ú em UTF-8", "00000801\xC3\xBALTIMA\r\n00000802INJE\xC7\xC3O\r\n", "10101013VISITA\r\n",
         "DESPESAA.TXT", 2, mistura(1, "\"ú\"", "\"Ãº\"", 2, "\"Ç\"")},
        {"cinquenta ATE e um CAFE em UTF-8",
         QByteArray("00000801CONSULTA AT\xC9\xA0"
                    "30 MIN\r\n")
                 .repeated(50) +
             "00000851CAF\xC3\x89\r\n",
         "10101013VISITA\r\n", "DESPESAA.TXT", 51,
         mistura(51, "\"É\"", "\"Ã‰\"", 1, "\"É\" e um espaço sem quebra", "que em UTF-8 seria \"ɠ\"")},
        {"honorario FIFO",
         "00000801A\r\n",
         {},
         "Fhonor.txt",
         0,
         "é um FIFO (pipe nomeado), e não um arquivo comum."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        QFile::remove(m_pasta + "Fhonor.txt");
        escreveBytes("tabelas/DESPESAA.TXT", c.despesa);
        if (c.linha == 0)
            ASSERT_EQ(::mkfifo(QFile::encodeName(m_pasta + "Fhonor.txt").constData(), 0600), 0);
        else
            escreveBytes("tabelas/Fhonor.txt", c.honorario);
        ImportacaoTabelas imp;
        // A failure, which the result page marks as one, though its text says cancelled.
        EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Falha);
        EXPECT_EQ(imp.textoFinal(), QStringLiteral("Processo de importação foi cancelado."));
        const QString onde =
            c.linha == 0 ? QStringLiteral(": ") : QStringLiteral(", linha %1: ").arg(c.linha);
        const int pergunta = 0;
        EXPECT_FALSE(perguntaCodificacao().has_value());
        ASSERT_EQ(dialogos().exibidas().size(), 1 + pergunta);
        EXPECT_EQ(dialogos().exibidas()[pergunta].tipo, Exibicao::Mensagem);
        EXPECT_EQ(dialogos().exibidas()[pergunta].titulo, "Atualização de Tabelas");
        EXPECT_EQ(dialogos().exibidas()[pergunta].texto.toStdString(),
                  ("Arquivo inválido: " + m_pasta + c.arquivo + onde + c.motivo).toStdString());
        // The error context holds no line of the expense file once the fee file is read.
        if (c.arquivo == std::string_view("Fhonor.txt")) {
            EXPECT_FALSE(linhaArquivo.startsWith("000008")) << linhaArquivo.toStdString();
        }
        EXPECT_EQ(texto("SELECT group_concat(CdDespesa) FROM TabDespesa"), "00000701");
        EXPECT_EQ(texto("SELECT group_concat(CdHonorario) FROM TabHonorario"), "10101012");
    }
}

TEST_F(Tabelas, DbfSoInsereEPrefereDbf) {
    escreve("tabelas/DESPESAA.TXT", {"00000701OUTRA"});
    escreve("tabelas/Fhonor.txt", {"10101012OUTRA"});
    EscreveDbf(m_pasta + "fdesp.dbf", {{"COD_DESP", 8}, {"DESC_DESP", 100}},
               {{{"00000701", "NAO MUDA"}}, {{"00000704", "GASES \"X\" 'Y' |"}}});
    EscreveDbf(m_pasta + "FHONOR.DBF", {{"COD_HON", 8}, {"DESC_HON", 100}}, {{{"10101015", "CIRURGIA"}}});
    ASSERT_EQ(ImportacaoTabelas::FonteNaPasta(m_pasta), ImportacaoTabelas::Fonte::Dbf);
    ImportacaoTabelas imp;
    EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000701'"), " MEDICAMENTOS ");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000704'"), "GASES 'X' 'Y' |");
    EXPECT_EQ(conta("TabHonorario"), 2);
}

TEST_F(Tabelas, CancelarNaDespesaNaoLeHonorariosEDesfazTudo) {
    escreve("tabelas/DESPESAA.TXT", {"00000801A", "00000802B", "00000803C"});
    escreve("tabelas/Fhonor.txt", {"20000000X"});
    bdPrestador.executa("INSERT INTO LocalPastas VALUES ('Tabelas', '/antiga/')");
    QStringList passos;
    ImportacaoTabelas imp;
    const auto r = imp.executa(m_pasta, [&](double, const QString& p) {
        if (!p.isEmpty())
            passos << p;
        return p.isEmpty(); // after the first line
    });
    EXPECT_EQ(r, ImportacaoBrasindiceDbf::Resultado::Cancelado);
    EXPECT_EQ(imp.textoFinal(), QStringLiteral("Processo de importação foi cancelado."));
    EXPECT_EQ(passos, QStringList{"Importando Tabela de Despesas."});
    EXPECT_EQ(conta("TabDespesa"), 1);
    EXPECT_EQ(conta("TabHonorario"), 1);
    EXPECT_EQ(PastaLembrada("Tabelas", "x"), "/antiga/");
}

// An expense file of some size that its bytes cannot decide: while it is read before the
// question about it, the progress is called (the window serves its events there), the bar
// where it was; a cancel there ends the import before the question, nothing stored.
TEST_F(Tabelas, LeituraAntesDaPerguntaChamaOProgressoEPodeSerCancelada) {
    QByteArray b;
    for (int i = 0; i < 40000; ++i)
        b += QByteArray::number(20000000 + i) + "CLORETO S\xC3\x93"
                                                "D. 0,9% AMPOLA 10ML\r\n";
    escreveBytes("tabelas/DESPESAA.TXT", b);
    escreve("tabelas/Fhonor.txt", {"10101013VISITA"});
    ASSERT_GT(b.size(), 4 * LeitorLinhas::BlocoAviso);
    {
        SCOPED_TRACE("respondida");
        QList<std::pair<double, QString>> chamadas;
        qsizetype naPergunta = -1;
        dialogos().aoMostrarMensagem = [&](const QString& texto) {
            if (texto.startsWith(u"Não há como saber pelo conteúdo")) {
                naPergunta = chamadas.size();
                dialogos().responde(Resposta::Sim);
            }
        };
        ImportacaoTabelas imp;
        EXPECT_EQ(imp.executa(m_pasta,
                              [&](double valor, const QString& passo) {
                                  chamadas.append({valor, passo});
                                  return false;
                              }),
                  ImportacaoBrasindiceDbf::Resultado::Sucesso)
            << dialogos().mensagens().join('|').toStdString();
        dialogos().aoMostrarMensagem = {};
        // The step's own call, then those of the reading.
        ASSERT_GE(naPergunta, 3);
        EXPECT_EQ(chamadas[0], std::pair(0.0, QStringLiteral("Importando Tabela de Despesas.")));
        for (qsizetype i = 1; i < naPergunta; ++i)
            EXPECT_EQ(chamadas[i], std::pair(0.0, QString()));
        EXPECT_EQ(conta("TabDespesa"), 1 + 40000);
    }
    {
        SCOPED_TRACE("cancelada");
        bdPrestador.executa("DELETE FROM TabDespesa WHERE CdDespesa >= '20000000'");
        dialogos().limpa();
        int chamadas = 0;
        ImportacaoTabelas imp;
        EXPECT_EQ(imp.executa(m_pasta, [&](double, const QString&) { return ++chamadas == 2; }),
                  ImportacaoBrasindiceDbf::Resultado::Cancelado);
        EXPECT_EQ(chamadas, 2);
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(imp.textoFinal(), "Processo de importação foi cancelado.");
        EXPECT_EQ(conta("TabDespesa"), 1);
    }
}

TEST_F(Tabelas, PastaEFontes) {
    const struct {
        QStringList arquivos;
        ImportacaoTabelas::Fonte fonte;
    } casos[] = {
        {{"FDesp.dbf", "DESPESAA.TXT", "Fhonor.txt"}, ImportacaoTabelas::Fonte::Texto},
        {{"FDesp.dbf", "Fhonor.txt"}, ImportacaoTabelas::Fonte::Nenhuma},
        {{"fdesp.DBF", "fhonor.dbf"}, ImportacaoTabelas::Fonte::Dbf},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString p = caminho(QStringLiteral("caso%1/").arg(++n));
        QDir().mkpath(p);
        for (const QString& a : c.arquivos)
            escreveBytes(QStringLiteral("caso%1/").arg(n) + a, "x");
        EXPECT_EQ(ImportacaoTabelas::FonteNaPasta(p), c.fonte) << n;
    }
    QString semBarra = caminho("caso2");
    EXPECT_FALSE(ImportacaoTabelas::ValidaPasta(semBarra));
    EXPECT_EQ(semBarra, caminho("caso2/"));
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos não foram encontrados na pasta informada."});
}

} // namespace
