// The disease-code import: a list replaces the table in one transaction, with progress; a file
// with bad lines, an empty file or a cancel leaves the table as it was.
#include "program/tables/ImportaCID.h"

#include "program/tables/tests/ApoioTabelas.h"

using namespace zub;
using namespace zub::teste;

namespace {

class CID : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('X99')");
    }
    static QStringList codigos() {
        QStringList r;
        for (const auto& l : bdPrestador.consulta("SELECT CodCID FROM CodCID ORDER BY rowid"))
            r << l.valor(0).toString();
        return r;
    }
};

TEST_F(CID, ListaDoMinisterioEmWindows1252SubstituiATabela) {
    // The ministry's layout: a heading, then the code and its columns, Windows-1252.
    const QString f = escreveBytes("CID-10-SUBCATEGORIAS.CSV", "SUBCAT;CLASSIF;RESTRSEXO;DESCRICAO\r\n"
                                                               "A000;;;C\xF3lera devida a Vibrio cholerae\r\n"
                                                               "J189;;;Infec\xE7\xE3o pulmonar\r\n"
                                                               "j18;;;repetida em min\xFAsculas\r\n");
    QList<std::pair<qint64, qint64>> progresso;
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f,
                          [&](qint64 feitos, qint64 total) {
                              progresso.append({feitos, total});
                              return false;
                          }),
              ImportacaoCID::Resultado::Sucesso);
    EXPECT_EQ(codigos(), QStringList({"A000", "J189", "J18"}));
    EXPECT_EQ(imp.importados(), 3);
    EXPECT_EQ(QuantidadeCID(), 3);
    EXPECT_EQ(imp.textoFinal(), "A importação foi concluída. Foram importados 3 códigos de CID.");
    EXPECT_EQ(progresso.first(), std::make_pair(qint64(1), qint64(3)));
    EXPECT_EQ(progresso.last(), std::make_pair(qint64(3), qint64(3)));
    EXPECT_EQ(dialogos().mensagens(), QStringList{imp.textoFinal()});
}

TEST_F(CID, UmCodigoPorLinha) {
    const QString f = escreve("cid.txt", {"K35", "K35.8", "Z00"});
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f), ImportacaoCID::Resultado::Sucesso);
    EXPECT_EQ(codigos(), QStringList({"K35", "K35.8", "Z00"}));
}

TEST_F(CID, FalhaDeixaATabelaComoEstava) {
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* mensagem; // the start of the message
    } casos[] = {
        {"vazio", "", "O arquivo "},
        {"so cabecalho", "CodCID;Descricao\r\n", "O arquivo "},
        {"linha ruim", "A00\r\n12;sem letra\r\nB01\r\nJ18 9;espaco\r\n", "O arquivo "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(escreveBytes("ruim.txt", c.bytes)), ImportacaoCID::Resultado::Falha);
        EXPECT_EQ(codigos(), QStringList{"X99"});
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].startsWith(QString::fromUtf8(c.mensagem)));
        EXPECT_EQ(imp.textoFinal(), "A importação não foi efetuada.");
    }
    // The bad lines are named.
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith(
        "Linha 2: \"12\" não é um código de CID.\nLinha 4: \"J18 9\" não é um código de CID."))
        << dialogos().mensagens()[0].toStdString();

    dialogos().limpa();
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(caminho("nao-existe.txt")), ImportacaoCID::Resultado::Falha);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo " + caminho("nao-existe.txt") + " não foi encontrado."});
    dialogos().limpa();
    EXPECT_EQ(imp.executa("  "), ImportacaoCID::Resultado::Falha);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione o arquivo com a lista de códigos de CID."});
}

TEST_F(CID, CanceladaDeixaATabelaComoEstava) {
    QStringList linhas;
    for (int i = 0; i < 1200; ++i)
        linhas << QStringLiteral("A%1").arg(i % 100, 2, 10, QLatin1Char('0')) + QString::number(i / 100);
    const QString f = escreve("grande.txt", linhas);
    int chamadas = 0;
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f, [&](qint64, qint64) { return ++chamadas == 2; }),
              ImportacaoCID::Resultado::Cancelado);
    EXPECT_EQ(codigos(), QStringList{"X99"});
    EXPECT_EQ(imp.textoFinal(), "Processo de importação foi cancelado.");
    EXPECT_EQ(imp.importados(), 0);
}

} // namespace
