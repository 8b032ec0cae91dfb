// The disease-code list and the units of measure read through the line reader: a small table
// whose only accents decide its encoding one way is imported, in UTF-8 without the mark and in
// Windows-1252, as its twin in UTF-8 with the mark; one whose pairs both encodings read as table
// text is refused, the table as it was.
#include "program/core/tests/GradeDePares.h"
#include "program/core/tests/TextosDeTabelas.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/tests/ApoioTabelas.h"

#include <QDir>

#include <cstdio>
#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

class CodificacaoDasImportacoes : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('X99')");
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
    }

    // The file of each table's line, as its import takes it: whether it was imported and what the
    // table holds then.
    struct Importacao {
        const char* nome;
        std::function<QString(const QString&)> arquivo; // the text of the file of a line
        std::function<bool(const QString&)> importa;
        const char* tabela;
    };
    QList<Importacao> importacoes() {
        return {
            {"CID", [](const QString& l) { return "A00;SERINGA\r\nB01;" + l + "\r\nC02;SORO\r\n"; },
             [](const QString& f) { return ImportacaoCID().executa(f) == ImportacaoCID::Resultado::Sucesso; },
             "SELECT group_concat(CodCID, ';') FROM (SELECT CodCID FROM CodCID ORDER BY rowid)"},
            {"unidades", [](const QString& l) { return "001AMPOLA              AMP\r\n002" + l + "\r\n"; },
             [](const QString& f) { return ImportacaoUnidades().importa(f); },
             "SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade, ';') "
             "FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)"},
        };
    }
};

TEST_F(CodificacaoDasImportacoes, TabelaImportadaComoAGemeaComMarca) {
    int importadas = 0, recusadas = 0;
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        for (const auto& t : textos_de_tabelas::Legiveis()) {
            SCOPED_TRACE(t.texto.toStdString());
            const QString arquivo = imp.arquivo(t.texto);
            // The twin's result: its table, or its refusal (the units refuse what Windows-1252
            // has no code for, and a file in UTF-8 without its mark must say the same).
            dialogos().limpa();
            const bool gemeaImportada =
                imp.importa(escreveBytes("tabela.txt", "\xEF\xBB\xBF" + arquivo.toUtf8()));
            const QString gemea = gemeaImportada ? texto(imp.tabela) : dialogos().mensagens().join('|');
            ASSERT_TRUE(gemeaImportada || (!t.cp1252 && QString(imp.nome) == "unidades"))
                << gemea.toStdString();
            // The line's text stored whole, where the table keeps it.
            if (gemeaImportada && QString(imp.nome) == "unidades") {
                ASSERT_TRUE(gemea.contains(t.texto.left(20).trimmed())) << gemea.toStdString();
            }
            QList<std::pair<QByteArray, const char*>> escritas = {{arquivo.toUtf8(), "UTF-8"}};
            if (t.cp1252)
                escritas.append({ParaCp1252(arquivo), "Windows-1252"});
            for (const auto& [bytes, codificacao] : escritas) {
                // UTF-8 that only a letter of another language marks decides nothing: refused,
                // the table as it was.
                if (!t.utf8 && QByteArray(codificacao) == "UTF-8") {
                    dialogos().limpa();
                    const QString antes = texto(imp.tabela);
                    EXPECT_FALSE(imp.importa(escreveBytes("tabela.txt", bytes)));
                    EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                        "não há como saber se o arquivo está em UTF-8 ou em Windows-1252"))
                        << dialogos().mensagens().join('|').toStdString();
                    EXPECT_EQ(texto(imp.tabela), antes);
                    ++recusadas;
                    continue;
                }
                dialogos().limpa();
                bdPrestador.executa("DELETE FROM CodCID");
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                EXPECT_EQ(imp.importa(escreveBytes("tabela.txt", bytes)), gemeaImportada)
                    << codificacao << ": " << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(gemeaImportada ? texto(imp.tabela) : dialogos().mensagens().join('|'), gemea)
                    << codificacao;
                importadas += gemeaImportada;
            }
        }
    }
    // The eight lines of a letter of another language, in UTF-8, in both imports.
    EXPECT_GE(importadas, 180);
    EXPECT_EQ(recusadas, 16);
}

TEST_F(CodificacaoDasImportacoes, TabelaIndecisaRecusadaEATabelaComoEstava) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        const QString antes = texto(imp.tabela);
        for (const QByteArray& linha : textos_de_tabelas::Indecisos()) {
            SCOPED_TRACE(linha.toStdString());
            dialogos().limpa();
            const QByteArray arquivo = imp.arquivo(QStringLiteral("%1")).toLatin1().replace("%1", linha);
            EXPECT_FALSE(imp.importa(escreveBytes("tabela.txt", arquivo)));
            EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                "não há como saber se o arquivo está em UTF-8 ou em Windows-1252"))
                << dialogos().mensagens().join('|').toStdString();
            EXPECT_EQ(texto(imp.tabela), antes);
        }
    }
}

// The grid's pairs of "Â" and "Ã" closing a word (the reader's test has the whole grid; the
// imports store what it reads) through the units, the expense codes and the Brasíndice
// medicines: each file stored as written or refused, the table as it was; never stored changed.
class GradeNasImportacoes : public AmbienteTabelas {
protected:
    struct Importacao {
        const char* nome;
        // The file of the grid's lines, in the encoding of the case.
        std::function<QByteArray(const QStringList&, bool)> arquivo;
        // Imports the file; whether it went to its end.
        std::function<bool(const QByteArray&)> importa;
        // What the table holds of the lines, and what it should hold of them.
        const char* tabela;
        std::function<QString(const QStringList&)> esperado;
    };
    QList<Importacao> importacoes() {
        const auto bytes = [](const QString& t, bool utf8) { return utf8 ? t.toUtf8() : ParaCp1252(t); };
        return {
            {"unidades",
             [=](const QStringList& ls, bool utf8) {
                 QByteArray r;
                 for (int i = 0; i < ls.size(); ++i)
                     r += bytes(QStringLiteral("%1").arg(i + 1, 3, 10, QChar('0')) + ls[i].leftJustified(20) +
                                    "UN",
                                utf8) +
                          "\r\n";
                 return r;
             },
             [this](const QByteArray& b) {
                 return ImportacaoUnidades().importa(escreveBytes("grade.txt", b));
             },
             "SELECT group_concat(descricaoUnidade, '|') FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)",
             [](const QStringList& ls) {
                 QStringList r;
                 for (const QString& l : ls)
                     r << l.trimmed();
                 return r.join('|');
             }},
            {"despesas",
             [=](const QStringList& ls, bool utf8) {
                 QByteArray r;
                 for (int i = 0; i < ls.size(); ++i)
                     r += bytes(QStringLiteral("0000080%1").arg(i + 1) + ls[i], utf8) + "\r\n";
                 return r;
             },
             [this](const QByteArray& b) {
                 escreveBytes("tabelas/DESPESAA.TXT", b);
                 return ImportacaoTabelas().executa(caminho("tabelas/"), [](double, const QString&) {
                     return false;
                 }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
             },
             "SELECT group_concat(DsDespesa, '|') FROM (SELECT * FROM TabDespesa WHERE CdDespesa LIKE "
             "'0000080_' "
             "ORDER BY CdDespesa)",
             [](const QStringList& ls) { return ls.join('|'); }},
            {"brasindice",
             [=](const QStringList& ls, bool utf8) {
                 QByteArray r;
                 for (int i = 0; i < ls.size(); ++i)
                     r += bytes(QStringLiteral("\"1\",\"L\",\"0000%1\",\"%2\",\"A00%1\",\"CAIXA\",\"\"")
                                    .arg(i + 1)
                                    .arg(ls[i]),
                                utf8) +
                          "\r\n";
                 return r;
             },
             [this](const QByteArray& b) {
                 return ImportacaoBrasindiceTexto()
                     .executa(escreveBytes("medicamentos.txt", b), caminho("solucoes.txt"),
                              caminho("materiais.txt"))
                     .startsWith(QStringLiteral("A importação foi concluída"));
             },
             "SELECT group_concat(Med_Desc, '|') FROM (SELECT * FROM AbaMedi WHERE Med_Codi < '1' ORDER BY "
             "Med_Codi)",
             [](const QStringList& ls) { return ls.join('|'); }},
        };
    }
};

TEST_F(GradeNasImportacoes, CadaArquivoGravadoComoEscritoOuRecusado) {
    ASSERT_TRUE(QDir().mkpath(caminho("tabelas")));
    // Some thousands of imports: the test's database need not wait for the disk at each.
    bdPrestador.executa("PRAGMA synchronous = OFF");
    escreveBytes("tabelas/Fhonor.txt", "10101013VISITA\r\n");
    escreveBytes("solucoes.txt", "\"1\",\"L\",\"12345\",\"SORO\",\"1234\",\"FRASCO\",\"\"\r\n");
    escreveBytes("materiais.txt", "\"2\",\"L\",\"12346\",\"GAZE\",\"1235\",\"PACOTE\",\"\"\r\n");
    // Closing a word: every pair of "Â" and "Ã".
    const QByteArray lideres = "\xC2\xC3";
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        int mudadas = 0, recusadas = 0, gravadas = 0;
        for (const teste::grade_de_pares::Caso& k : teste::grade_de_pares::Casos()) {
            if (!lideres.contains(char(k.lider)) || k.posicao != teste::grade_de_pares::Posicao::Fim)
                continue;
            SCOPED_TRACE(k.nome().toStdString());
            bdPrestador.executa("DELETE FROM UnidadeMedida");
            bdPrestador.executa("DELETE FROM TabDespesa");
            bdPrestador.executa("DELETE FROM AbaMedi");
            dialogos().limpa();
            if (imp.importa(imp.arquivo(k.linhas, k.utf8))) {
                const QString guardado = texto(imp.tabela);
                if (guardado == imp.esperado(k.linhas)) {
                    ++gravadas;
                } else {
                    ++mudadas;
                    ADD_FAILURE() << "gravada mudada: " << guardado.toStdString();
                }
                EXPECT_FALSE(k.deveRecusar);
            } else {
                ++recusadas;
                EXPECT_TRUE(texto(imp.tabela).isEmpty());
                if (k.deveRecusar) {
                    EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                        "não há como saber se o arquivo está em UTF-8 ou em Windows-1252"))
                        << dialogos().mensagens().join('|').toStdString();
                }
            }
        }
        EXPECT_EQ(mudadas, 0);
        EXPECT_GT(gravadas, 200);
        std::printf("grade de pares na importação %s: %d gravadas como escritas, %d recusadas, %d gravadas "
                    "mudadas\n",
                    imp.nome, gravadas, recusadas, mudadas);
    }
}

} // namespace
