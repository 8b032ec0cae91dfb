/*
 * Tests the import of the six Brasindice dBase tables from a folder. The fixture writes the tables
 * with EscreveDbf under mixed-case file names. ImportacaoBrasindiceDbf::executa then runs with a
 * callback that gets a progress value and a step text and returns true to cancel. The tests
 * compare the result, textoFinal, the step texts, the rows stored and the folder PastaLembrada
 * returns, and check that a cancel or a missing table leaves rows and the remembered folder as
 * they were. ValidaPastaImportacao and TabelaDbf's decoding by header byte are tested alongside.
 */
#include "program/tables/ImportaBrasindiceDbf.h"

#include "program/tables/TabelaDbf.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace {

const QList<ColunaDbf> kApre = {{"APR_CODI", 4}, {"APR_DESC", 60}};
const QList<ColunaDbf> kMedi = {{"MED_CODI", 5}, {"MED_DESC", 40}};
// Three code columns named from a prefix, so "PRE" gives PRE_LABO, PRE_MEDI and PRE_APRE, of
// widths 5, 5 and 4.
QList<ColunaDbf> Codigos(const char* p) {
    return {{QByteArray(p) + "_LABO", 5}, {QByteArray(p) + "_MEDI", 5}, {QByteArray(p) + "_APRE", 4}};
}

class BrasindiceDbf : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        // The folder path ends in '/', which ValidaPasta relies on when it chops that last
        // character.
        m_pasta = caminho("revista/");
        QDir().mkpath(m_pasta);
    }
    // The six tables; `nomes` gives each file's name (default lower-case).
    void escreveSeis() {
        // File names mix cases so that the import must find each table whatever its case. The rows
        // carry double quotes and '|', a deleted row, a non-digit medicine code, and, in ABAANUN,
        // a second name for 00100 and a new medicine 00300. AbaMedi's header carries code page
        // byte 0x03.
        EscreveDbf(m_pasta + "abaapre.dbf", kApre,
                   {{{"A001", "CX \"10\" | COMP"}}, {{"A002", "APAGADA"}, true}, {{"A003", "AMP"}}});
        EscreveDbf(m_pasta + "AbaMedi.DBF", kMedi, {{{"00100", "DIPIRONA | X"}}, {{"00200", "\xC1GUA"}}},
                   0x03);
        EscreveDbf(m_pasta + "abaprec.dbf", Codigos("PRE"),
                   {{{"123", "00100", "A001"}}, {{"12345", "0020X", "A003"}}});
        EscreveDbf(m_pasta + "ABASOLU.dbf", Codigos("SOL"), {{{"123", "00200", "A001"}}});
        EscreveDbf(m_pasta + "abaanun.dbf", kMedi, {{{"00100", "OUTRO NOME"}}, {{"00300", "NOVO"}}});
        EscreveDbf(m_pasta + "abaprem.dbf", Codigos("PRE"), {{{"999", "00300", "A002"}}});
    }
    QString m_pasta;
};

TEST_F(BrasindiceDbf, ImportaAsSeisTabelasELembraAPasta) {
    escreveSeis();
    QList<double> valores;
    QStringList passos;
    ImportacaoBrasindiceDbf imp;
    // Never cancels; keeps every value and every non-empty step text.
    const auto r = imp.executa(m_pasta, [&](double v, const QString& p) {
        valores << v;
        if (!p.isEmpty())
            passos << p;
        return false;
    });
    EXPECT_EQ(r, ImportacaoBrasindiceDbf::Resultado::Sucesso);
    EXPECT_EQ(imp.textoFinal(), "Processo finalizado com sucesso.");
    EXPECT_EQ(passos, QStringList({"Abrindo banco de dados", "Importando arquivo ABAAPRE.",
                                   "Importando arquivo ABAMEDI.", "Importando arquivo ABAPREC.",
                                   "Importando arquivo ABASOLU.", "Importando arquivo ABAANUN.",
                                   "Importando arquivo ABAPREM."}));
    EXPECT_EQ(conta("AbaApre"), 2); // the deleted row is skipped
    // In presentations, double quotes become single quotes and '|' is dropped, leaving two spaces,
    // while the medicine description keeps its '|'. Medicine 00100 keeps its ABAMEDI name rather
    // than ABAANUN's, and 00300 comes from ABAANUN.
    EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'A001'"), "CX '10'  COMP");
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), "DIPIRONA | X");
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00200'"), QStringLiteral("ÁGUA"));
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00300'"), "NOVO");
    // Two triples come from ABAPREC, one from ABASOLU and one from ABAPREM, with the non-digit
    // medicine code kept as read.
    EXPECT_EQ(conta("AbaPrecSol"), 4);
    EXPECT_EQ(texto("SELECT CodMedi FROM AbaPrecSol WHERE CodLabo = '12345'"), "0020X");
    // Every code triple read back, each code in its own column, from each of the three files.
    EXPECT_EQ(texto("SELECT group_concat(CodLabo || '|' || CodMedi || '|' || CodApre, ' ') FROM "
                    "(SELECT * FROM AbaPrecSol ORDER BY CodLabo, CodMedi)"),
              "123|00100|A001 123|00200|A001 12345|0020X|A003 999|00300|A002");
    EXPECT_EQ(texto("SELECT group_concat(Apr_Codi || '=' || Apr_Desc, ' ') FROM "
                    "(SELECT * FROM AbaApre ORDER BY Apr_Codi)"),
              "A001=CX '10'  COMP A003=AMP");
    EXPECT_EQ(PastaLembrada("BrasIndice", "x"), m_pasta);
    EXPECT_DOUBLE_EQ(valores.last(), 100.0); // ABAPREM does not move the bar
}

TEST_F(BrasindiceDbf, CancelarNoMeioDeixaTudoComoEstava) {
    escreveSeis();
    // A remembered folder and a medicine row exist beforehand. The checks below show that the
    // cancel keeps both, while the ABAAPRE rows already written are gone.
    bdPrestador.executa("INSERT INTO LocalPastas VALUES ('BrasIndice', '/antiga/')");
    bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00999', 'JA')");
    QStringList passos;
    ImportacaoBrasindiceDbf imp;
    const auto r = imp.executa(m_pasta, [&](double, const QString& p) {
        if (!p.isEmpty())
            passos << p;
        return passos.last() == "Importando arquivo ABAMEDI." && p.isEmpty(); // after its first row
    });
    EXPECT_EQ(r, ImportacaoBrasindiceDbf::Resultado::Cancelado);
    EXPECT_EQ(imp.textoFinal(), QStringLiteral("Processo de importação foi cancelado."));
    EXPECT_EQ(passos.last(), "Importando arquivo ABAMEDI.");
    EXPECT_EQ(conta("AbaApre"), 0);
    EXPECT_EQ(conta("AbaMedi"), 1);
    EXPECT_EQ(PastaLembrada("BrasIndice", "x"), "/antiga/");
}

TEST_F(BrasindiceDbf, TabelaQueFaltaNaoGravaNada) {
    escreveSeis();
    QFile::remove(m_pasta + "abaprec.dbf");
    ImportacaoBrasindiceDbf imp;
    // A missing ABAPREC fails before anything is written. The failure is told only through
    // textoFinal, and no folder is remembered, so the default comes back.
    EXPECT_EQ(imp.executa(m_pasta, [](double, const QString&) { return false; }),
              ImportacaoBrasindiceDbf::Resultado::Falha);
    EXPECT_EQ(imp.textoFinal(), "Não foram encontrados os arquivos do Sistema BrasIndice na pasta "
                                "informada.\rProcesso foi cancelado.");
    EXPECT_EQ(conta("AbaApre") + conta("AbaMedi") + conta("AbaPrecSol"), 0);
    EXPECT_EQ(PastaLembrada("BrasIndice", "padrao"), "padrao");
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
}

TEST_F(BrasindiceDbf, TabelaVaziaLevaABarraAoSeuValor) {
    escreveSeis();
    // ABAAPRE is rewritten with no rows; the bar must already stand at 20 when the ABAMEDI step is
    // announced.
    EscreveDbf(m_pasta + "abaapre.dbf", kApre, {});
    QList<double> valores;
    ImportacaoBrasindiceDbf imp;
    imp.executa(m_pasta, [&](double v, const QString& p) {
        if (p == "Importando arquivo ABAMEDI.")
            valores << v;
        return false;
    });
    EXPECT_EQ(valores, QList<double>{20.0});
}

TEST_F(BrasindiceDbf, ValidaPasta) {
    QString vazia = "  ";
    // A blank folder shows the caller's prompt and a missing one shows the fixed text, hence two
    // messages in that order. An existing folder given without its final '/' is accepted and
    // rewritten with it.
    EXPECT_FALSE(ValidaPastaImportacao(vazia, "Informe", "Titulo"));
    QString inexistente = caminho("nao/existe");
    EXPECT_FALSE(ValidaPastaImportacao(inexistente, "Informe", "Titulo"));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList({"Informe", QStringLiteral("Pasta informada não existe.")}));
    QString semBarra = m_pasta.chopped(1);
    EXPECT_TRUE(ValidaPastaImportacao(semBarra, "Informe", "Titulo"));
    EXPECT_EQ(semBarra, m_pasta);
}

// The bytes read in the code page the header names: "Sé" of DOS 850 (0x82 is "é" there) read so
// where the byte names DOS 850; where it names no page, or Windows-1252, the same bytes are
// refused, never read as "S‚"; Windows-1252's own "SÉ" is read so.
TEST_F(BrasindiceDbf, TabelaDecodificaPeloByteDoCabecalho) {
    const QString pasta = m_pasta;
    const struct {
        quint8 ldid;
        QByteArray bytes;
        QString esperado; // empty: refused
    } casos[] = {{0x02, "S\x82", QStringLiteral("Sé")},
                 {0x00, "S\x82", {}},
                 {0x03, "S\x82", {}},
                 {0x00, "S\xC9", QStringLiteral("SÉ")},
                 {0x03, "S\xC9", QStringLiteral("SÉ")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.ldid));
        // One five-character column D, rewritten for each case with its header byte. The table is
        // opened as "T" and the column is asked for as "d", so both names are matched regardless
        // of case.
        EscreveDbf(pasta + "t.dbf", {{"D", 5}}, {{{c.bytes}}}, c.ldid);
        // Each case either reads back its text or throws an Erro numbered LeitorLinhas::Recusado,
        // whose description names the record, column, byte and the DOS 850 reading. A throw where
        // text was expected fails the first check.
        try {
            TabelaDbf t(pasta, "T");
            ASSERT_EQ(t.linhas(), 1);
            EXPECT_EQ(t.texto(0, t.coluna("d")), c.esperado);
        } catch (const Erro& e) {
            EXPECT_TRUE(c.esperado.isEmpty()) << e.descricao().toStdString();
            EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
            EXPECT_TRUE(e.descricao().contains(
                "o registro 1 de t.dbf traz na coluna D \"S‚\", com o byte 0x82 (\"‚\") fora de lugar; em "
                "DOS 850 esses bytes são \"Sé\""))
                << e.descricao().toStdString();
        }
    }
}

} // namespace
