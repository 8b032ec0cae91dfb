// dBase tables whose header and size disagree: read whole or refused, never read with rows
// invented or missing.
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/TabelaDbf.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QDir>
#include <QElapsedTimer>

namespace zub::teste {
namespace tabela_dbf_danificada_teste {

// Two columns (4 + 10 bytes): rows of 15 bytes after a header of 32 + 2 * 32 + 1 = 97.
constexpr int kCabecalho = 97, kLinha = 15;
// Writes a three-row dBase table with EscreveDbf, damages copies of its bytes (header fields
// patched through Poe32 and Poe16, bytes cut or added), and checks that TabelaDbf either reads the
// expected rows or throws Erro 3049 naming the file. SetUp makes the dbf folder, tabelaDeTres
// gives the intact bytes, and grava writes each damaged copy as t.dbf before it is opened. The
// last test runs both table imports over a folder where one table is damaged and checks that none
// of their tables gets a row.
const QList<ColunaDbf> kColunas = {{"COD", 4}, {"DESCR", 10}};
// The second row carries the deleted flag, so an intact read yields two rows: "UM" at index 0 and
// "TRES" at index 1.
const QList<LinhaDbf> kTres = {{{"A001", "UM"}}, {{"A002", "DOIS"}, true}, {{"A003", "TRES"}}};

// Writes v little-endian at byte i; the cases use offset 4, the dBase header's record count.
void Poe32(QByteArray& b, int i, quint32 v) {
    for (int k = 0; k < 4; ++k)
        b[i + k] = char((v >> (8 * k)) & 0xFF);
}
// Writes the low 16 bits of v little-endian; offset 8 is the header length and offset 10 the
// record length.
void Poe16(QByteArray& b, int i, quint32 v) {
    b[i] = char(v & 0xFF);
    b[i + 1] = char((v >> 8) & 0xFF);
}

class TabelaDbfDanificada : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        m_pasta = caminho("dbf/");
        QDir().mkpath(m_pasta);
    }
    // EXPECT rather than ASSERT, since a fatal gtest assertion cannot return from a function with
    // a value.
    QByteArray tabelaDeTres() {
        EscreveDbf(m_pasta + "t.dbf", kColunas, kTres);
        QFile f(m_pasta + "t.dbf");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Truncate matters: a damaged copy shorter than the last one written must not keep the old
    // file's tail.
    void grava(const QString& nome, const QByteArray& b) {
        QFile f(m_pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QString m_pasta;
};

TEST_F(TabelaDbfDanificada, CabecalhoETamanhoQueNaoConferemRecusamATabela) {
    const QByteArray boa = tabelaDeTres();
    // 97 + 3 * 15 + 1 = 143 bytes; the last one is the 0x1A end mark, which the second test
    // checks.
    ASSERT_EQ(boa.size(), kCabecalho + 3 * kLinha + 1);
    struct Caso {
        const char* nome;
        std::function<void(QByteArray&)> estraga;
        int linhas; // -1: refused
    };
    // Byte 32 + 32 + 16 = 80 is the length byte of the second column's descriptor; 200 exceeds the
    // 15-byte record. Three spare bytes (146 in all) are less than a row and are tolerated, while
    // chop(2) leaves 141 = 97 + 44, short of three rows.
    const QList<Caso> casos = {
        {"inteira", [](QByteArray&) {}, 2},
        {"sem a marca de fim", [](QByteArray& b) { b.chop(1); }, 2},
        {"folga menor que uma linha", [](QByteArray& b) { b += "xyz"; }, 2},
        {"cortada na segunda linha", [](QByteArray& b) { b.truncate(kCabecalho + kLinha + 7); }, -1},
        {"cortada no último byte da última linha", [](QByteArray& b) { b.chop(2); }, -1},
        {"só o cabeçalho", [](QByteArray& b) { b.truncate(kCabecalho); }, -1},
        {"um milhão de registros", [](QByteArray& b) { Poe32(b, 4, 1000000); }, -1},
        {"0x7fffffff registros", [](QByteArray& b) { Poe32(b, 4, 0x7fffffff); }, -1},
        {"0xffffffff registros", [](QByteArray& b) { Poe32(b, 4, 0xffffffff); }, -1},
        {"conta uma linha a menos", [](QByteArray& b) { Poe32(b, 4, 2); }, -1},
        {"conta uma só", [](QByteArray& b) { Poe32(b, 4, 1); }, -1},
        {"cabeçalho maior que o arquivo", [](QByteArray& b) { Poe16(b, 8, 0xffff); }, -1},
        {"cabeçalho menor que o mínimo", [](QByteArray& b) { Poe16(b, 8, 20); }, -1},
        {"registro sem tamanho", [](QByteArray& b) { Poe16(b, 10, 0); }, -1},
        {"coluna maior que o registro", [](QByteArray& b) { b[32 + 32 + 16] = char(200); }, -1},
        {"menos que um cabeçalho", [](QByteArray& b) { b.truncate(20); }, -1},
        {"vazio", [](QByteArray& b) { b.clear(); }, -1},
    };
    for (const Caso& c : casos) {
        QByteArray b = boa;
        c.estraga(b);
        grava("t.dbf", b);
        // Started before the read in both branches, but only refused cases reach the time check,
        // because accepted ones continue.
        QElapsedTimer relogio;
        relogio.start();
        if (c.linhas >= 0) {
            TabelaDbf t(m_pasta, "T");
            EXPECT_EQ(t.linhas(), c.linhas) << c.nome;
            // Reading "TRES" as the last row proves that the third row was neither dropped nor
            // replaced.
            EXPECT_EQ(t.texto(t.linhas() - 1, t.coluna("descr")), "TRES") << c.nome;
            continue;
        }
        // The constructor must throw; ADD_FAILURE runs only if it built a table.
        try {
            TabelaDbf t(m_pasta, "T");
            ADD_FAILURE() << c.nome << ": read with " << t.linhas() << " rows";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 3049) << c.nome;
            EXPECT_TRUE(e.descricao().contains(m_pasta + "t.dbf"))
                << c.nome << ": " << e.descricao().toStdString();
        }
        // Refused from the header, without reading a row.
        EXPECT_LT(relogio.elapsed(), 2000) << c.nome;
    }
}

// The file holds three whole rows; the header counts one less, as many, or one more, and the
// end mark follows the rows or not. Only the count that matches is read: a whole row beyond
// the count is never dropped without a word, nor a missing one invented.
TEST_F(TabelaDbfDanificada, ContagemUmAbaixoIgualOuUmAcimaDasLinhas) {
    const QByteArray boa = tabelaDeTres();
    ASSERT_EQ(boa.size(), kCabecalho + 3 * kLinha + 1);
    ASSERT_EQ(boa.back(), '\x1A');
    for (const bool marca : {true, false}) {
        // With the mark, a count of 2 leaves 16 bytes after 97 + 30, a whole row plus the mark. A
        // count of 4 claims 60 bytes of rows where only 45 exist. Only 3 is read.
        for (const quint32 contagem : {2u, 3u, 4u}) {
            SCOPED_TRACE(std::to_string(contagem) + (marca ? " with the end mark" : " without the end mark"));
            QByteArray b = boa;
            if (!marca)
                b.chop(1);
            Poe32(b, 4, contagem);
            grava("t.dbf", b);
            if (contagem == 3) {
                TabelaDbf t(m_pasta, "T");
                ASSERT_EQ(t.linhas(), 2); // the second row is deleted
                EXPECT_EQ(t.texto(0, t.coluna("descr")), "UM");
                EXPECT_EQ(t.texto(1, t.coluna("descr")), "TRES");
                continue;
            }
            try {
                TabelaDbf t(m_pasta, "T");
                ADD_FAILURE() << "read with " << t.linhas() << " rows";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), 3049);
                // The refusal must quote the count taken from the header, so the message shows
                // which count disagreed.
                EXPECT_TRUE(e.descricao().contains(QString::number(contagem) + " registros"))
                    << e.descricao().toStdString();
            }
        }
    }
}

TEST_F(TabelaDbfDanificada, UmaTabelaCortadaNaoImportaNada) {
    // The expense and fee codes: the expenses whole, the fees cut.
    EscreveDbf(m_pasta + "fdesp.dbf", {{"COD_DESP", 8}, {"DESC_DESP", 100}},
               {{{"00000701", "MEDICAMENTOS"}}, {{"00000702", "MATERIAIS"}}});
    EscreveDbf(m_pasta + "fhonor.dbf", {{"COD_HON", 8}, {"DESC_HON", 100}},
               {{{"10101015", "CIRURGIA"}}, {{"10101016", "OUTRA"}}});
    // Cutting 50 bytes leaves fhonor.dbf short of its rows, while fdesp.dbf stays whole.
    QFile::resize(m_pasta + "fhonor.dbf", QFileInfo(m_pasta + "fhonor.dbf").size() - 50);
    dialogos().respondeErro(false);
    ImportacaoTabelas tabelas;
    EXPECT_NE(tabelas.executa(m_pasta, [](double, const QString&) { return false; }),
              ImportacaoBrasindiceDbf::Resultado::Sucesso);
    EXPECT_NE(tabelas.textoFinal(), QStringLiteral("Processo finalizado com sucesso."));
    // The whole expense table must also stay empty, so one damaged table blocks the import of
    // both.
    EXPECT_EQ(conta("TabDespesa") + conta("TabHonorario"), 0);
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(dialogos().exibidas().last().tipo, Exibicao::Erro);
    EXPECT_TRUE(dialogos().exibidas().last().erro.descricao.contains(QStringLiteral("fhonor.dbf")));

    // The Brasíndice tables: the last one claims a million rows.
    dialogos().limpa();
    EscreveDbf(m_pasta + "abaapre.dbf", {{"APR_CODI", 4}, {"APR_DESC", 60}}, {{{"A001", "AMP"}}});
    for (const char* nome : {"abamedi", "abaanun"})
        EscreveDbf(m_pasta + nome + ".dbf", {{"MED_CODI", 5}, {"MED_DESC", 40}}, {{{"00100", "DIPIRONA"}}});
    for (const char* nome : {"abaprec", "abasolu", "abaprem"}) {
        // Characters 3 to 5 of the name give the column prefix: "PRE" for abaprec and abaprem,
        // "SOL" for abasolu.
        const QByteArray p = QByteArray(nome).mid(3, 3).toUpper();
        EscreveDbf(m_pasta + nome + ".dbf", {{p + "_LABO", 5}, {p + "_MEDI", 5}, {p + "_APRE", 4}},
                   {{{"123", "00100", "A001"}}});
    }
    // Patched in place: the whole file is read, its count set to a million, and written back from
    // offset 0.
    QFile f(m_pasta + "abaprem.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    Poe32(b, 4, 1000000);
    f.seek(0);
    f.write(b);
    f.close();
    dialogos().respondeErro(false);
    ImportacaoBrasindiceDbf brasindice;
    EXPECT_EQ(brasindice.executa(m_pasta, [](double, const QString&) { return false; }),
              ImportacaoBrasindiceDbf::Resultado::Falha);
    EXPECT_NE(brasindice.textoFinal(), QStringLiteral("Processo finalizado com sucesso."));
    // Tables other than the damaged one stay empty too, and the error shown must quote the million
    // rows the header claims.
    EXPECT_EQ(conta("AbaApre") + conta("AbaMedi") + conta("AbaPrecSol"), 0);
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_TRUE(dialogos().exibidas().last().erro.descricao.contains(QStringLiteral("1000000")));
}

} // namespace tabela_dbf_danificada_teste
} // namespace zub::teste
