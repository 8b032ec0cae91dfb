// The disease-code list and the units of measure read through the line reader: a small table
// whose only accents decide its encoding one way is imported, in UTF-8 without the mark and in
// Windows-1252, as its twin in UTF-8 with the mark; one whose pairs both encodings read as table
// text is refused, the table as it was.
#include "program/core/tests/TextosDeTabelas.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/tests/ApoioTabelas.h"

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
    int importadas = 0;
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
    EXPECT_GE(importadas, 200);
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

} // namespace
