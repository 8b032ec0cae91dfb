// A value the archive cannot carry (a text it cannot hold, a control character such as a tab or
// a NUL that a reader cuts the text at, a number with decimals in a whole-number column, a text
// in a number or date column) stops the archiving naming the table, the note or bill to correct
// and its line; nothing of the period is deleted.
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"

#include "plataforma/Erro.h"

#include <QDir>

#include <algorithm>

namespace zub::teste {
namespace arquivamentonomeiaregistroteste {

const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class ArquivamentoNomeiaRegistro : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    // The message of an archiving of the period that refuses a value (error 13), having
    // deleted nothing.
    QString recusa() {
        const auto antes = tabelas();
        QString mensagem;
        try {
            ArquivaPeriodo(kInicio, kFim, pasta());
            ADD_FAILURE() << "o arquivamento levou um valor que não volta como era";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), erros::TipoIncompativel);
            mensagem = e.descricao();
        }
        EXPECT_EQ(tabelas(), antes) << "nada foi apagado";
        return mensagem;
    }
};

} // namespace arquivamentonomeiaregistroteste

using arquivamentonomeiaregistroteste::ArquivamentoNomeiaRegistro;
using arquivamentonomeiaregistroteste::kFim;
using arquivamentonomeiaregistroteste::kInicio;

TEST_F(ArquivamentoNomeiaRegistro, RecusaNomeandoANotaOuAConta) {
    struct Caso {
        const char* atualiza; // one row of the seed, its text set to the value
        QString valor;
        const char* registro;
    } casos[] = {
        {"UPDATE NotaLan25 SET Nome = ? WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2", "Ana \u20AC",
         "a nota de consulta nº 123 de 06/2019 (lote 45)"},
        {"UPDATE NotaLan25 SET Nome = ? WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2",
         QString::fromUtf8("Ma\0ria", 6), "a nota de consulta nº 123 de 06/2019 (lote 45)"},
        {"UPDATE NotaLan35 SET Nome = ? WHERE Tmp = 0 AND Lote = 50", "Paula\tSouza",
         "a nota de atendimento complementar nº 7 de 06/2019 (lote 50)"},
        {"UPDATE NotaLan55 SET Nome = ? WHERE Tmp = 0 AND Lote = 60 AND Sequencia = 1", "Caio \U0001F600",
         "a nota de pronto atendimento nº 8 de 06/2019 (lote 60)"},
        {"UPDATE ContaHospitalar SET Nome = ? WHERE Tmp = 0 AND Numero = 123", "Maria \u0416",
         "a conta hospitalar nº 123 de 06/2019"},
        {"UPDATE ContaAmbulatorial SET Nome = ? WHERE Tmp = 0 AND Numero = 7", "Linha\nquebrada",
         "a conta ambulatorial nº 7 de 06/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const QString sql = QString::fromUtf8(c.atualiza);
        const QString seletor = QStringLiteral("SELECT Nome FROM ") + sql.section(QLatin1Char(' '), 1, 1) +
                                sql.mid(sql.indexOf(QStringLiteral(" WHERE ")));
        const QString original = bdPrestador.instantaneo(seletor).texto("Nome");
        bdPrestador.executa(sql, {c.valor});
        const QString mensagem = recusa();
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.registro))) << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains(QChar(0))) << "a mensagem não leva o caractere de controle";
        // Nothing that could be taken for an archive.
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files))
            EXPECT_FALSE(f.endsWith(QLatin1String(".txt"))) << f.toStdString();
        bdPrestador.executa(sql, {original});
    }
}

// A value of a column's kind that the archive cannot write so that it reads back (a number
// with decimals in a whole-number column, a text in a number, flag or date column): the
// archiving stops naming the column, the table, the note or bill and the line, deletes
// nothing, and leaves no file at all (no work file either).
TEST_F(ArquivamentoNomeiaRegistro, ValorQueOArquivoNaoGuardaNomeiaTabelaNotaELinha) {
    struct Caso {
        const char* muda;
        const char* desfaz;
        const char* mensagem; // what the message says, its parts in order
    } casos[] = {
        {"UPDATE NotaLan25 SET Dia = 3.5 WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2",
         "UPDATE NotaLan25 SET Dia = 1 WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2",
         "O valor '3.5' de Dia (NotaLan25) não pode ser arquivado: não é um número inteiro. Corrija a nota "
         "de "
         "consulta nº 123 de 06/2019 (lote 45), linha 2, e arquive o período novamente."},
        {"UPDATE NotaLan35 SET Quantidade = 1.25 WHERE Tmp = 0 AND Lote = 50",
         "UPDATE NotaLan35 SET Quantidade = 2 WHERE Tmp = 0 AND Lote = 50",
         "Quantidade (NotaLan35)|a nota de atendimento complementar nº 7 de 06/2019 (lote 50), linha 1,"},
        {"UPDATE NotaLan55 SET ValorMatMed = 'doze' WHERE Tmp = 0 AND Lote = 60 AND Sequencia = 2",
         "UPDATE NotaLan55 SET ValorMatMed = 0 WHERE Tmp = 0 AND Lote = 60 AND Sequencia = 2",
         "'doze' de ValorMatMed (NotaLan55) não pode ser arquivado: não é um número.|(lote 60), linha 2,"},
        {"UPDATE NotaDes SET Transmitido = 'sim' WHERE Tmp = 0 AND Lote = 50",
         "UPDATE NotaDes SET Transmitido = 1 WHERE Tmp = 0 AND Lote = 50",
         "'sim' de Transmitido (NotaDes)|Corrija a nota de atendimento complementar nº 7 de 06/2019 (lote "
         "50) "
         "e arquive"},
        {"UPDATE NotaDes SET CtrDatAlt = 'ontem' WHERE Tmp = 0 AND Lote = 45",
         "UPDATE NotaDes SET CtrDatAlt = '2019-07-01T10:00:00' WHERE Tmp = 0 AND Lote = 45",
         "'ontem' de CtrDatAlt (NotaDes) não pode ser arquivado: não é uma data.|(lote 45) e arquive"},
        {"UPDATE DespesasHosp SET DataInicio = '06/06/2019' WHERE Tmp = 0",
         "UPDATE DespesasHosp SET DataInicio = '2019-06-06' WHERE Tmp = 0",
         "'06/06/2019' de DataInicio (DespesasHosp)|a conta hospitalar nº 123 de 06/2019, folha 1, linha 1,"},
        {"UPDATE HonorariosAmbu SET Dias = 2.5 WHERE Tmp = 0",
         "UPDATE HonorariosAmbu SET Dias = NULL WHERE Tmp = 0",
         "Dias (HonorariosAmbu)|a conta ambulatorial nº 7 de 06/2019, linha 1,"},
    };
    const auto arquivos = [&] {
        return QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files);
    };
    const auto semeado = tabelas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.muda);
        bdPrestador.executa(QString::fromUtf8(c.muda));
        const QString mensagem = recusa();
        qsizetype de = 0;
        for (const QString& parte : QString::fromUtf8(c.mensagem).split(QLatin1Char('|'))) {
            const qsizetype onde = mensagem.indexOf(parte, de);
            EXPECT_GE(onde, 0) << parte.toStdString() << " em " << mensagem.toStdString();
            de = std::max(de, onde);
        }
        EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(' ').toStdString();
        EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
        bdPrestador.executa(QString::fromUtf8(c.desfaz));
    }
    // Each value put right, the period archives.
    ASSERT_EQ(tabelas(), semeado);
    EXPECT_FALSE(ArquivaPeriodo(kInicio, kFim, pasta()).arquivo.isEmpty());
}

} // namespace zub::teste
