// The archiving guards that only a failure reaches, driven through the archiving's own hooks:
// a file that does not read back as written, a delete that would take more rows than were
// written, and a commit that fails after the archive took its name. In each, no row is deleted
// and nothing is left under an archive's name.
#include "plataforma/Erro.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"

#include <QDir>

#include <optional>
#include <unistd.h>

namespace zub::teste {
namespace teste_arquivamentoguardas {

const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class ArquivamentoGuardas : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    QStringList arquivos() const {
        return QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files, QDir::Name);
    }
    QStringList arquivamentos() const {
        QStringList r;
        for (const QString& f : arquivos())
            if (f.endsWith(QLatin1String(".txt")))
                r << f;
        return r;
    }
};

// The disk keeps other bytes than the ones written (one changed in the middle of the file):
// the read-back refuses the archive before any delete.
TEST_F(ArquivamentoGuardas, ArquivoQueNaoReleOMesmoNaoApagaNada) {
    const auto antes = tabelas();
    qint64 total = 0;
    GanchosArquivamento g;
    g.escreve = [&](int fd, const char* d, size_t n) -> ssize_t {
        QByteArray b(d, qsizetype(n));
        if (total <= 200 && total + qint64(n) > 200)
            b[200 - total] = b[200 - total] == 'X' ? 'Y' : 'X';
        total += qint64(n);
        return ::write(fd, b.constData(), n);
    };
    bool verificado = false;
    g.ponto = [&](const QString& p) { verificado = verificado || p == QLatin1String("verificado"); };
    ASSERT_EQ(erroDe([&] { ArquivaPeriodo(kInicio, kFim, pasta(), g); }), erros::ErroDisco);
    EXPECT_GT(total, 200);
    EXPECT_FALSE(verificado);
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(arquivamentos().isEmpty()) << arquivos().join(' ').toStdString();
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
}

// A row that the delete's condition selects but that is not in the file (added after the
// file was written): the count check refuses, and every delete is taken back.
TEST_F(ArquivamentoGuardas, MaisLinhasAApagarQueGravadasNaoApagaNada) {
    const struct {
        const char* nome;
        const char* sql;
        const char* tag;
    } casos[] = {
        {"linha de nota",
         "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
         "VALUES (0, 45, 9, 'Nova', 1234567890123, 2)",
         "L25"},
        {"honorário de conta",
         "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, Valor) "
         "VALUES (0, 2019, 6, 123, 9, 1)",
         "HonHos"},
    };
    const auto antes = tabelas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GanchosArquivamento g;
        g.ponto = [&](const QString& p) {
            if (p == QLatin1String("verificado"))
                bdPrestador.executa(QString::fromLatin1(c.sql));
        };
        try {
            ArquivaPeriodo(kInicio, kFim, pasta(), g);
            ADD_FAILURE() << "archived";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), erros::ErroBanco);
            EXPECT_TRUE(e.descricao().startsWith(QStringLiteral("Registros ") + QLatin1String(c.tag)))
                << e.descricao().toStdString();
        }
        EXPECT_EQ(tabelas(), antes);
        EXPECT_TRUE(arquivamentos().isEmpty()) << arquivos().join(' ').toStdString();
        EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    }
}

// The commit fails after the archive took its name (another connection keeps reading the
// database, so the write cannot finish): the rows stay, and the file loses the archive's name.
TEST_F(ArquivamentoGuardas, ConfirmacaoQueFalhaTiraONomeDoArquivo) {
    const auto antes = tabelas();
    std::optional<ConexaoAvulsa> leitor;
    bool renomeado = false;
    GanchosArquivamento g;
    g.ponto = [&](const QString& p) {
        if (p != QLatin1String("renomeado"))
            return;
        renomeado = true;
        EXPECT_EQ(arquivamentos().size(), 1);
        leitor.emplace(arquivoPrestador(), false, true);
        leitor->executa(QStringLiteral("BEGIN"));
        leitor->linhas(QStringLiteral("SELECT COUNT(*) FROM NotaDes"));
    };
    EXPECT_NE(erroDe([&] { ArquivaPeriodo(kInicio, kFim, pasta(), g); }), 0);
    ASSERT_TRUE(renomeado);
    leitor->executa(QStringLiteral("ROLLBACK"));
    leitor.reset();
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(arquivamentos().isEmpty()) << arquivos().join(' ').toStdString();
    // The written file is kept under a work name, not lost.
    EXPECT_EQ(arquivos().size(), 1);
}

} // namespace teste_arquivamentoguardas
} // namespace zub::teste
