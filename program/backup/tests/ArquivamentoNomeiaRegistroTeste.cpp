// A text the archive cannot carry stops the archiving naming the note or bill to correct, not
// only the table; control characters (a tab, a NUL that a reader cuts the text at) are
// refused as well, and nothing of the period is deleted.
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"

#include "plataforma/Erro.h"

#include <QDir>

namespace zub::teste {
namespace arquivamentonomeiaregistroteste {

const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class ArquivamentoNomeiaRegistro : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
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
        const auto antes = tabelas();
        try {
            ArquivaPeriodo(kInicio, kFim, pasta());
            ADD_FAILURE() << "o arquivamento levou um texto que não volta como era";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), erros::TipoIncompativel);
            EXPECT_TRUE(e.descricao().contains(QString::fromUtf8(c.registro))) << e.descricao().toStdString();
            EXPECT_FALSE(e.descricao().contains(QChar(0))) << "a mensagem não leva o caractere de controle";
        }
        EXPECT_EQ(tabelas(), antes) << "nada foi apagado";
        // Nothing that could be taken for an archive.
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files))
            EXPECT_FALSE(f.endsWith(QLatin1String(".txt"))) << f.toStdString();
        bdPrestador.executa(sql, {original});
    }
}

} // namespace zub::teste
