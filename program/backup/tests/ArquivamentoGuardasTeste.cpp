// The archiving guards that only a failure reaches, driven through the archiving's own hooks:
// a file that does not read back as written, a delete that would take more rows than were
// written, and a commit that fails after the archive took its name. In each, no row is deleted
// and nothing is left under an archive's name. Then what the next archiving does with an
// archive that a run which died left named before its commit.
#include "plataforma/Erro.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>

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

// A run that dies once its archive is named and before the commit (here an exception out of
// the step's hook), something changed, and the next archiving of the period run whole. Each
// case says whether the archive left by the dead run keeps its name and content, whether its
// mark stays, and the name the next archive takes.
struct CasoMarca {
    const char* nome;
    std::function<void(const QString& arquivo, const QString& marca)> muda;
    bool arquivoFica;
    bool marcaFica;
    const char* proximo; // the name of the next run's archive
};

void PrintTo(const CasoMarca& c, std::ostream* os) {
    *os << c.nome;
}

class MarcaPendenteTeste : public ArquivamentoGuardas, public ::testing::WithParamInterface<CasoMarca> {};

const QString kPrimeiro = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019.txt");
const QString kSegundo = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019 (2).txt");

TEST_P(MarcaPendenteTeste, ProximoArquivamentoResolveAMarca) {
    const CasoMarca& c = GetParam();
    struct Morte {};
    GanchosArquivamento g;
    g.ponto = [](const QString& p) {
        if (p == QLatin1String("renomeado"))
            throw Morte{};
    };
    EXPECT_THROW(ArquivaPeriodo(kInicio, kFim, pasta(), g), Morte);
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    const QString arquivo = caminho(kPrimeiro), marca = arquivo + QStringLiteral(".pendente");
    ASSERT_TRUE(QFileInfo::exists(marca));
    ASSERT_GT(QFileInfo(arquivo).size(), 0);
    c.muda(arquivo, marca);
    const bool existia = QFileInfo::exists(arquivo);
    const QByteArray deixado = leArquivo(kPrimeiro);
    const auto antes = tabelas();

    QStringList passos;
    g.ponto = [&](const QString& p) { passos << p; };
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta(), g);
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), QString::fromUtf8(c.proximo));
    EXPECT_EQ(passos.contains(QLatin1String("descartado")), existia && !c.arquivoFica);
    if (c.arquivoFica) {
        EXPECT_EQ(leArquivo(kPrimeiro), deixado);
    } else {
        // The one archive of the period is the new run's, whole.
        EXPECT_EQ(r.arquivo, arquivo);
        EXPECT_GT(QFileInfo(arquivo).size(), 0);
    }
    EXPECT_EQ(QFileInfo::exists(marca), c.marcaFica);
    EXPECT_FALSE(QFileInfo::exists(r.arquivo + QStringLiteral(".pendente")));
    EXPECT_NE(tabelas(), antes);
}

// The mark's line naming the provider database, given another text.
void TrocaBanco(const QString& marca, const QByteArray& banco) {
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray t = f.readAll();
    f.close();
    const qsizetype p = t.indexOf("\nbanco=");
    ASSERT_GE(p, 0);
    t = t.left(p) + "\nbanco=" + banco + '\n';
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(t);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MarcaPendenteTeste,
    ::testing::Values(CasoMarca{"todos os registros ainda no banco", [](const QString&, const QString&) {},
                                false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt"},
                      CasoMarca{"um registro saiu do banco depois da morte",
                                [](const QString&, const QString&) {
                                    bdPrestador.executa(QStringLiteral(
                                        "DELETE FROM NotaLan55 WHERE Tmp = 0 AND Sequencia = 2"));
                                },
                                true, false, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"},
                      CasoMarca{"registro do arquivo mudado no banco",
                                [](const QString&, const QString&) {
                                    bdPrestador.executa(QStringLiteral(
                                        "UPDATE NotaLan25 SET Nome = 'Outro' WHERE Tmp = 0 AND Lote = 45 AND "
                                        "Sequencia = 2"));
                                },
                                true, false, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"},
                      CasoMarca{"arquivo que não é o da marca",
                                [](const QString& arquivo, const QString&) {
                                    QFile::resize(arquivo, QFileInfo(arquivo).size() - 2);
                                },
                                true, false, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"},
                      CasoMarca{"marca de outro banco",
                                [](const QString&, const QString& marca) {
                                    TrocaBanco(marca, "/outro/Cod000999/ZubWin.Mdb");
                                },
                                true, true, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"},
                      CasoMarca{"marca cortada antes do nome do banco",
                                [](const QString&, const QString& marca) { QFile::resize(marca, 20); }, true,
                                false, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"},
                      CasoMarca{"arquivo que sumiu",
                                [](const QString& arquivo, const QString&) { QFile::remove(arquivo); }, false,
                                false, "Arquivamento de 01-06-2019 à 30-06-2019.txt"}),
    [](const ::testing::TestParamInfo<CasoMarca>& i) { return "caso" + std::to_string(i.index); });

// A mark that a living run holds is nobody else's to settle, even with every record of its
// archive in the database.
TEST_F(ArquivamentoGuardas, MarcaDeUmaExecucaoVivaFica) {
    struct Morte {};
    GanchosArquivamento g;
    g.ponto = [](const QString& p) {
        if (p == QLatin1String("renomeado"))
            throw Morte{};
    };
    EXPECT_THROW(ArquivaPeriodo(kInicio, kFim, pasta(), g), Morte);
    const QString marca = caminho(kPrimeiro) + QStringLiteral(".pendente");
    const int fd = ::open(QFile::encodeName(marca).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const QByteArray deixado = leArquivo(kPrimeiro);
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
    ::close(fd);
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), kSegundo);
    EXPECT_EQ(leArquivo(kPrimeiro), deixado);
    EXPECT_TRUE(QFileInfo::exists(marca));
}

} // namespace teste_arquivamentoguardas
} // namespace zub::teste
