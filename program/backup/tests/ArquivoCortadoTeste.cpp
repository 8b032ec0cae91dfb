// Archives that come back exactly as they were stored: a cut file is refused whole, and empty
// texts stay apart from texts without value.
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"

#include <QFileInfo>

namespace zub::teste {
namespace arquivo_cortado_teste {

const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class ArquivoCortadoTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    // Every row of every note and bill table with each value quoted, so that a NULL and an
    // empty text differ.
    QMap<QString, QStringList> valores() {
        QMap<QString, QStringList> r;
        for (const DefinicaoRegistro& d : DefinicoesRegistros()) {
            if (r.contains(d.tabela))
                continue;
            QStringList cols;
            for (const QStringList& c :
                 linhas(arquivoPrestador(), "SELECT name FROM pragma_table_info(?)", {d.tabela}))
                cols << QStringLiteral("quote(%1)").arg(c.value(0));
            QStringList& l = r[d.tabela];
            for (const QStringList& linha :
                 linhas(arquivoPrestador(),
                        QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + " FROM " + d.tabela))
                l << linha.join(QLatin1Char('|'));
            l.sort();
        }
        return r;
    }
};

TEST_F(ArquivoCortadoTeste, UmArquivoCortadoERecusadoInteiro) {
    const auto antes = valores();
    const ResultadoArquivamento a = ArquivaPeriodo(kInicio, kFim, pasta());
    const QString nome = QFileInfo(a.arquivo).fileName();
    const QByteArray inteiro = leArquivo(nome);
    ASSERT_TRUE(inteiro.endsWith("80\r\n")); // the last record: the ambulatory fee of 80
    const int linhasArquivo = int(inteiro.count('\n'));
    const auto arquivado = valores();
    ASSERT_NE(arquivado, antes);

    // Cut inside the line end, right before it and inside the value.
    for (int corte : {1, 2, 3, 5}) {
        gravaArquivo("cortado.txt", inteiro.left(inteiro.size() - corte));
        const ResultadoRestauraRegistros r = RestauraRegistros(caminho("cortado.txt"));
        EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Corrompido) << corte;
        EXPECT_EQ(r.linhaFalha, linhasArquivo) << corte;
        EXPECT_EQ(valores(), arquivado) << corte;
        EXPECT_EQ(wsPadrao.nivelTransacao(), 0) << corte;
    }

    // Readers take LF line ends as well: the whole file with them restores every value.
    QByteArray lf = inteiro;
    lf.replace("\r\n", "\n");
    gravaArquivo("lf.txt", lf);
    const ResultadoRestauraRegistros r = RestauraRegistros(caminho("lf.txt"));
    EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(r.registros, linhasArquivo);
    EXPECT_EQ(valores(), antes);
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Valor FROM HonorariosAmbu WHERE Tmp = 0"),
              QList<QStringList>{{"80.0"}});
}

TEST_F(ArquivoCortadoTeste, TextosVaziosESemValorVoltamComoEram) {
    // Empty texts beside the texts without value of the seed (the ambulatory bill's reason and
    // disease code, the fee line's code of no Brasíndice).
    bdPrestador.executa("UPDATE NotaLan25 SET Nome = '' WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2");
    bdPrestador.executa("UPDATE NotaLan55 SET Nome = NULL WHERE Tmp = 0 AND Lote = 60 AND Sequencia = 1");
    bdPrestador.executa("UPDATE ContaHospitalar SET CID = '', MotivoCobranca = '' WHERE Tmp = 0 AND Mes = 6");
    bdPrestador.executa("UPDATE DespesasHosp SET BI_Labo = '', BI_Medi = NULL, BI_Apre = '', "
                        "unidadeMedida = NULL WHERE Tmp = 0");
    bdPrestador.executa("UPDATE NotaLan35 SET arquivoPDF = '' WHERE Tmp = 0");
    const auto antes = valores();
    ASSERT_TRUE(antes["ContaHospitalar"].join("\n").contains("''"));
    ASSERT_TRUE(antes["ContaAmbulatorial"].join("\n").contains("NULL"));

    const ResultadoArquivamento a = ArquivaPeriodo(kInicio, kFim, pasta());
    ASSERT_NE(valores(), antes);
    const ResultadoRestauraRegistros r = RestauraRegistros(a.arquivo);
    ASSERT_EQ(r.situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(valores(), antes);
}

TEST_F(ArquivoCortadoTeste, MarcaDeTextosSemValorNaLinha) {
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0"));
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan25 WHERE Tmp = 0"));
    const QByteArray n25 = LinhaArquivo({"N25", "25", "2019", "6", "123", "45", "0", "0", "0"});
    struct Caso {
        const char* nome;
        QByteArray linha;
        const char* nomeGravado; // quote(Nome); null when the file is refused
    };
    const QList<Caso> casos = {
        // A file without the mark (every older file): an empty field is the empty text.
        {"sem marca", LinhaArquivo({"L25", "45", "1", "", "12", "3", "Falso"}), "''"},
        {"marca N", LinhaArquivo({"L25", "45", "1", "", "12", "3", "Falso", "#N"}), "NULL"},
        {"marca N com texto", LinhaArquivo({"L25", "45", "1", "Ana", "12", "3", "Falso", "#N"}), nullptr},
        {"marca sem N", LinhaArquivo({"L25", "45", "1", "", "12", "3", "Falso", "#T"}), nullptr},
        {"marca longa", LinhaArquivo({"L25", "45", "1", "", "12", "3", "Falso", "#NN"}), nullptr},
        {"letra estranha", LinhaArquivo({"L25", "45", "1", "", "12", "3", "Falso", "#X"}), nullptr},
        {"marca sem campos", LinhaArquivo({"L25", "45", "1", "", "12", "#N"}), nullptr},
    };
    for (const Caso& c : casos) {
        gravaArquivo("a.txt", n25 + c.linha);
        const ResultadoRestauraRegistros r = RestauraRegistros(caminho("a.txt"));
        if (!c.nomeGravado) {
            EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Corrompido) << c.nome;
            EXPECT_EQ(r.linhaFalha, 2) << c.nome;
            EXPECT_TRUE(linhas(arquivoPrestador(), "SELECT * FROM NotaDes WHERE Tmp = 0").isEmpty())
                << c.nome;
            continue;
        }
        EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Restaurado) << c.nome;
        EXPECT_EQ(linhas(arquivoPrestador(), "SELECT quote(Nome) FROM NotaLan25 WHERE Tmp = 0"),
                  QList<QStringList>{{c.nomeGravado}})
            << c.nome;
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0"));
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan25 WHERE Tmp = 0"));
    }
    // The expense line: the mark sits before the separator that ends the line.
    bdPrestador.executa(QStringLiteral("DELETE FROM DespesasHosp"));
    gravaArquivo("d.txt", LinhaArquivo({"DesHos", "2019", "6", "123", "1", "1", " 43622", "00000101", "1",
                                        "2", "25,5", "", "", "", "", "", "", "#TNTNTN", ""}));
    ASSERT_EQ(RestauraRegistros(caminho("d.txt")).situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(linhas(arquivoPrestador(),
                     "SELECT quote(CodigoDespesa), quote(BI_Labo), quote(BI_Medi), quote(BI_Apre), "
                     "quote(CGCCPF), quote(unidadeMedida) FROM DespesasHosp"),
              (QList<QStringList>{{"'00000101'", "NULL", "''", "NULL", "''", "NULL"}}));
}

} // namespace arquivo_cortado_teste
} // namespace zub::teste
