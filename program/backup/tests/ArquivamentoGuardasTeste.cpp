// The archiving guards that only a failure reaches, driven through the archiving's own hooks:
// a file that does not read back as written, a delete that would take more rows than were
// written, and a commit that fails after the archive took its name. In each, no row is deleted
// and nothing is left behind: no archive, no work file, no mark. Then what the next archiving
// does with an archive that a run which died left named, before or after its commit.
#include "plataforma/Erro.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/ErrosBanco.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
    // The marks of runs beside the provider database.
    QStringList marcas() { return MarcasArquivamento(arquivoPrestador()); }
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
    // Every row is still in the database: the file goes (no work file left either), and so does
    // the mark of the run.
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(' ').toStdString();
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// A run that dies once its archive is named, before or after its commit (here an exception out
// of the step's hook, which leaves what a kill leaves: the transaction taken back, or
// committed, the archive and the mark), something changed, and the next archiving of the
// period run whole, in the same folder or another. Each case says whether the archive left by
// the dead run keeps its name and content, whether a mark stays, and the name the next archive
// takes (none when nothing was left to archive). Where the dead run's files are its own, every
// record ends once in the database or in an archive.
//
// In the cases with a planted file, the mark (as another version, or anybody, could write it:
// a run never committed, the size and digest of what it names) is made to name that file
// instead; the file must stay as it was, and be named with the reason it stayed.
struct CasoMarca {
    const char* nome;
    const char* antes; // SQL run on the database before the run that dies (empty: none)
    const char* morte; // the step it dies at
    std::function<void(const QString& arquivo, const QString& marca)> muda;
    bool outraPasta; // the next run writes its archive to another folder
    bool arquivoFica;
    bool marcaFica;
    const char* proximo; // the next run's archive in its folder; empty: no archive
    bool umaVez;         // every record once
    // Plants the file the mark is to name, given the dead run's archive; the path as the mark
    // gives it. None: the mark stays as the run wrote it.
    std::function<QString(const QString& arquivo)> planta = {};
    // Why the file the mark names stays, as the archiving tells it; empty: nothing named.
    const char* motivo = "";
    // The provider whose database the archiving cannot read its committed archivings from: the
    // run stops before it chooses a row, the file the mark names and the mark kept, its error
    // naming that database and why (`razao`). None: the run goes to its end.
    const char* bancoIlegivel = nullptr;
    const char* razao = "";
};

void PrintTo(const CasoMarca& c, std::ostream* os) {
    *os << c.nome;
}

// The running table case's fixture, for the files planted as another provider's.
AmbienteBackup* ambienteDoCaso = nullptr;

class MarcaPendenteTeste : public ArquivamentoGuardas, public ::testing::WithParamInterface<CasoMarca> {
protected:
    void SetUp() override {
        ArquivamentoGuardas::SetUp();
        m_pastaDeTrabalho = QDir::currentPath();
        ambienteDoCaso = this;
    }
    void TearDown() override {
        ambienteDoCaso = nullptr;
        QDir::setCurrent(m_pastaDeTrabalho);
        ArquivamentoGuardas::TearDown();
    }
    QString m_pastaDeTrabalho;
    // Every record line of the database and of every archive of both folders, with how often.
    QHash<QString, int> registros() {
        QHash<QString, int> r;
        for (const QString& l : RegistrosDoBanco())
            ++r[l];
        for (const QString& p : {pasta(), caminho("outra/")})
            for (const QString& f : QDir(p).entryList({QStringLiteral("Arquivamento*.txt")}, QDir::Files))
                for (const QString& l : LinhasDoArquivo(p + f))
                    ++r[l];
        return r;
    }
};

const QString kPrimeiro = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019.txt");
const QString kSegundo = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019 (2).txt");

void Nada(const QString&, const QString&) {}

// What a file is, without reading a FIFO or a device: its identity and kind, the link's
// target, a regular file's bytes (but those of the program's databases, which the archiving
// writes).
QByteArray Retrato(const QString& caminho) {
    const QByteArray c = QFile::encodeName(caminho);
    struct stat st {};
    if (::lstat(c.constData(), &st) != 0)
        return "ausente";
    const QByteArray r = QByteArray::number(quint64(st.st_ino)) + " tipo " +
                         QByteArray::number(st.st_mode & S_IFMT) + " " + QByteArray::number(st.st_rdev);
    if (S_ISLNK(st.st_mode))
        return r + " para " + QFile::encodeName(QFile::symLinkTarget(caminho));
    const auto banco = [&](const QString& b) {
        struct stat sb {};
        return ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sb.st_dev == st.st_dev &&
               sb.st_ino == st.st_ino;
    };
    if (!S_ISREG(st.st_mode) || banco(bdPrestador.caminho()) || banco(bdCustomiza.caminho()))
        return r;
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? r + " " + f.readAll() : "ilegível";
}

// Rewrites the mark to name `alvo` (a path as the mark is to give it) for a run never
// committed, with the size and digest of what `alvo` holds (nothing, for what is not a
// regular file).
void ApontaMarca(const QString& marca, const QString& alvo) {
    QByteArray conteudo;
    struct stat st {};
    if (::stat(QFile::encodeName(alvo).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudo = f.readAll();
    }
    QFile m(marca);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
    m.write("execucao=0123456789abcdef0123456789abcdef\ntamanho=" + QByteArray::number(conteudo.size()) +
            "\nsha256=" + QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex() +
            "\narquivo=" + QFile::encodeName(alvo) + '\n');
}

QString PastaDe(const QString& arquivo) {
    return QFileInfo(arquivo).absolutePath() + QLatin1Char('/');
}

// A copy of the dead run's archive, under its name, in a folder that no archiving writes to.
QString CopiaForaDaPasta(const QString& arquivo) {
    const QString fora = PastaDe(arquivo) + QStringLiteral("fora/");
    QDir().mkpath(fora);
    QFile::copy(arquivo, fora + QFileInfo(arquivo).fileName());
    return fora + QFileInfo(arquivo).fileName();
}

QString Anexo(const QString&) {
    const QString anexos = PastaDe(bdPrestador.caminho()) + QStringLiteral("anexos/");
    QDir().mkpath(anexos);
    QFile f(anexos + QStringLiteral("laudo.pdf"));
    if (f.open(QIODevice::WriteOnly))
        f.write("%PDF-1.4 laudo");
    return f.fileName();
}

// The dead run's archive by its bare name, from the working folder.
QString CaminhoRelativo(const QString& arquivo) {
    QDir::setCurrent(PastaDe(arquivo));
    return QFileInfo(arquivo).fileName();
}

QString OProprio(const QString& arquivo) {
    return arquivo;
}

const QString kSetimo = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019 (7).txt");

// Another name, in the archives' folder, of the same file.
QString LigacaoFisica(const QString& arquivo) {
    ::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(PastaDe(arquivo) + kSetimo).constData());
    return PastaDe(arquivo) + kSetimo;
}

QString LigacaoSimbolica(const QString& arquivo) {
    QFile::link(arquivo, PastaDe(arquivo) + kSetimo);
    return PastaDe(arquivo) + kSetimo;
}

QString BancoDoPrestador(const QString&) {
    return bdPrestador.caminho();
}

QString BancoDeConfiguracao(const QString&) {
    return bdCustomiza.caminho();
}

// Another name of the provider database, named as an archive, in the archives' folder.
QString LigacaoDoBanco(const QString& arquivo) {
    ::link(QFile::encodeName(bdPrestador.caminho()).constData(),
           QFile::encodeName(PastaDe(arquivo) + kSetimo).constData());
    return PastaDe(arquivo) + kSetimo;
}

// A copy of the provider database named as an archive, in the archives' folder.
QString BancoComNomeDeArquivo(const QString& arquivo) {
    QFile::copy(bdPrestador.caminho(), PastaDe(arquivo) + kSetimo);
    return PastaDe(arquivo) + kSetimo;
}

// A FIFO named as an archive, in the archives' folder: opened to be read, it would wait for a
// writer forever.
QString Fifo(const QString& arquivo) {
    ::mkfifo(QFile::encodeName(PastaDe(arquivo) + kSetimo).constData(), 0600);
    return PastaDe(arquivo) + kSetimo;
}

// Read, it never ends.
QString DispositivoSemFim(const QString&) {
    return QStringLiteral("/dev/zero");
}

const QString kOutroPeriodo = QStringLiteral("Arquivamento de 01-05-2019 à 31-05-2019.txt");

// The committed run's archive renamed by the user, in its folder, to `nome`.
QString Renomeia(const QString& arquivo, const QString& nome) {
    EXPECT_TRUE(QFile::rename(arquivo, PastaDe(arquivo) + nome));
    return PastaDe(arquivo) + nome;
}

QString ConcluidoRenomeado(const QString& arquivo) {
    return Renomeia(arquivo, kOutroPeriodo);
}

// Renamed to the name the archiving gives a second archive of the period.
QString ConcluidoComNomeDeOutro(const QString& arquivo) {
    return Renomeia(arquivo, kSegundo);
}

// The committed run's archive in the folder the next run writes to, its own folder moved away
// (its row names a path where nothing is).
QString ConcluidoEmPastaMovida(const QString& arquivo) {
    const QString nova = PastaDe(arquivo) + QStringLiteral("outra/") + QFileInfo(arquivo).fileName();
    EXPECT_TRUE(QFile::rename(arquivo, nova));
    return nova;
}

// A copy of the committed run's archive, beside it.
QString CopiaDoConcluido(const QString& arquivo) {
    EXPECT_TRUE(QFile::copy(arquivo, PastaDe(arquivo) + kSetimo));
    return PastaDe(arquivo) + kSetimo;
}

const DadosPrestador kOutroPrestador{QStringLiteral("000456"), QStringLiteral("Outra Clínica")};

// The words that name a registered provider to the clerk: its code and its name.
QString NomeDoPrestador(AmbienteBackup& a, const QString& numero) {
    const QList<QStringList> l = a.linhas(
        a.arquivoConfiguracao(), QStringLiteral("SELECT Nome FROM Prestadores WHERE Numero = ?"), {numero});
    EXPECT_EQ(l.size(), 1) << numero.toStdString();
    return numero + QStringLiteral(" (") + l.value(0).value(0) + QLatin1Char(')');
}

// The refusal of an archiving that cannot read a registered provider's committed archivings
// while the file `arquivo`, named by a dead run's mark, would go: its number and the start of
// its words, up to the reason (`razao`).
QString InicioDaRecusa(AmbienteBackup& a, const QString& arquivo, const QString& numero,
                       const QString& razao) {
    return QString::number(erros::ErroBanco) + QStringLiteral(" Não foi possível conferir o arquivo ") +
           arquivo +
           QStringLiteral(
               ", de um arquivamento interrompido: não foi possível ler os arquivamentos concluídos "
               "do prestador ") +
           NomeDoPrestador(a, numero) + QStringLiteral(", no banco ") + a.arquivoPrestador(numero) +
           QStringLiteral(" (") + razao;
}

// Makes the provider of `numero` the current one and opens its database, as choosing it does.
void TornaAtual(AmbienteBackup& a, const QString& numero) {
    a.sql(a.arquivoConfiguracao(), QStringLiteral("UPDATE Prestadores SET Atual = (Numero = ?)"), {numero});
    EXPECT_TRUE(AbreBD());
}

// Another provider of the installation, with its own notes of the period (the consultation
// lines' names changed by `nomes`), archives them into `pasta` and commits; then the first
// provider is the current one again. Its archive.
QString ArquivaComoOutro(const DadosPrestador& outro, const QString& pasta, const char* nomes) {
    AmbienteBackup& a = *ambienteDoCaso;
    const QString banco = a.criaPrestador(outro, false);
    TornaAtual(a, outro.numero);
    SemeiaJunho2019(a, banco);
    a.sql(banco, QString::fromUtf8(nomes));
    const QString seu = ArquivaPeriodo(kInicio, kFim, pasta).arquivo;
    TornaAtual(a, QStringLiteral("000123"));
    EXPECT_FALSE(seu.isEmpty());
    return seu;
}

const char* const kOutrosNomes = "UPDATE NotaLan25 SET Nome = 'Lia Mota' WHERE Tmp = 0";

// The other provider's archive of the period, in the same folder.
QString ArquivoDeOutroPrestador(const QString& arquivo) {
    return ArquivaComoOutro(kOutroPrestador, PastaDe(arquivo), kOutrosNomes);
}

const DadosPrestador kPrestadorMaiusculo{QStringLiteral("000124"), QStringLiteral("Clínica Maiúscula")};

// The same, by a provider whose database is then spelled otherwise ("Cod000124/ZUBWIN.MDB"), as
// the opening still finds it.
QString ArquivoDeOutroPrestadorEmOutraGrafia(const QString& arquivo) {
    const QString seu = ArquivaComoOutro(kPrestadorMaiusculo, PastaDe(arquivo), kOutrosNomes);
    const QString banco = ambienteDoCaso->arquivoPrestador(kPrestadorMaiusculo.numero);
    EXPECT_TRUE(QFile::rename(banco, QFileInfo(banco).absolutePath() + QStringLiteral("/ZUBWIN.MDB")));
    return seu;
}

// The other provider's archive of the period, its database then emptied to 0 bytes.
QString ArquivoDeOutroPrestadorDeBancoVazio(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    EXPECT_TRUE(QFile::resize(ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero), 0));
    return seu;
}

// The other provider's archive of the period, its database then gone from its folder (the
// folder still there): what it committed is not known.
QString ArquivoDeOutroPrestadorDeBancoSumido(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    const QString banco = ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero);
    EXPECT_TRUE(QFile::remove(banco));
    EXPECT_TRUE(QFileInfo(QFileInfo(banco).absolutePath()).isDir());
    return seu;
}

// The other provider's archive of the period, its folder then moved out of the data folder
// (the provider still registered): what it committed is not known.
QString ArquivoDeOutroPrestadorDePastaMovida(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    const QString pasta = QFileInfo(ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero)).absolutePath();
    EXPECT_TRUE(QDir().rename(pasta, QDir::cleanPath(pasta + QStringLiteral("/../../fora-dos-dados"))));
    return seu;
}

// The same, its folder renamed in the data folder.
QString ArquivoDeOutroPrestadorDePastaRenomeada(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    const QString pasta = QFileInfo(ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero)).absolutePath();
    EXPECT_TRUE(QDir().rename(pasta, pasta + QStringLiteral(".velha")));
    return seu;
}

// The same, its folder removed with everything in it.
QString ArquivoDeOutroPrestadorDePastaApagada(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    EXPECT_TRUE(QDir(QFileInfo(ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero)).absolutePath())
                    .removeRecursively());
    return seu;
}

// The other provider's archive of the period, its database then without the table of the
// committed archivings (as a copy made before the table was would be).
QString ArquivoDeOutroPrestadorSemATabela(const QString& arquivo) {
    const QString seu = ArquivoDeOutroPrestador(arquivo);
    ambienteDoCaso->sql(ambienteDoCaso->arquivoPrestador(kOutroPrestador.numero),
                        QStringLiteral("DROP TABLE Arquivamentos"));
    return seu;
}

// Another provider's committed archive of the period of the same size as the dead run's and
// other content (one name of the same length changed), in a folder of its own.
void ConcluidoDoMesmoTamanho(const QString& arquivo, const QString&) {
    QDir().mkpath(PastaDe(arquivo) + QStringLiteral("concluidos"));
    const QString seu = ArquivaComoOutro(
        kOutroPrestador, PastaDe(arquivo) + QStringLiteral("concluidos"),
        "UPDATE NotaLan25 SET Nome = 'Joel da Silva' WHERE Tmp = 0 AND Nome = 'José da Silva'");
    EXPECT_EQ(QFileInfo(seu).size(), QFileInfo(arquivo).size());
    QFile a(arquivo), b(seu);
    EXPECT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_NE(a.readAll(), b.readAll());
}

// Another provider of the installation whose database cannot be read: the dead run's archive
// might be one of its committed archives.
QString ComOutroBancoIlegivel(const QString& arquivo) {
    AmbienteBackup& a = *ambienteDoCaso;
    const QString banco = a.criaPrestador(kOutroPrestador, false);
    QFile f(banco);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    return arquivo;
}

// SQL run on the provider database once the run is dead.
std::function<void(const QString&, const QString&)> Sql(const char* sql) {
    return [sql](const QString&, const QString&) { bdPrestador.executa(QString::fromUtf8(sql)); };
}

TEST_P(MarcaPendenteTeste, ProximoArquivamentoResolveAMarca) {
    const CasoMarca& c = GetParam();
    QDir().mkpath(caminho("outra"));
    if (*c.antes)
        bdPrestador.executa(QString::fromUtf8(c.antes));
    struct Morte {};
    GanchosArquivamento g;
    g.ponto = [&](const QString& p) {
        if (p == QLatin1String(c.morte))
            throw Morte{};
    };
    EXPECT_THROW(ArquivaPeriodo(kInicio, kFim, pasta(), g), Morte);
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    const QString arquivo = caminho(kPrimeiro);
    ASSERT_EQ(marcas().size(), 1);
    const QString marca = marcas().first();
    ASSERT_GT(QFileInfo(arquivo).size(), 0);
    c.muda(arquivo, marca);
    const QString nomeado = c.planta ? c.planta(arquivo) : arquivo;
    if (c.planta)
        ApontaMarca(marca, nomeado);
    const QByteArray retrato = Retrato(nomeado);
    const bool existia = QFileInfo::exists(arquivo);
    const QByteArray deixado = leArquivo(kPrimeiro);
    const auto antes = tabelas();
    // What the database and the dead run's archive hold, each record once: its archive's
    // records are the database's until the commit, and out of it after.
    QSet<QString> esperados = RegistrosDoBanco();
    if (c.arquivoFica && existia)
        for (const QString& l : LinhasDoArquivo(arquivo))
            esperados.insert(l);

    QStringList passos;
    g.ponto = [&](const QString& p) {
        passos << p;
        // What the marks name is read before the write transaction, which nothing waits in.
        if (p == QLatin1String("resolvido") || p == QLatin1String("descartado")) {
            EXPECT_EQ(wsPadrao.nivelTransacao(), 0) << p.toStdString();
        }
    };
    const QString destino = c.outraPasta ? caminho("outra/") : pasta();
    ResultadoArquivamento r;
    QString erro;
    bool recusado = false;
    try {
        r = ArquivaPeriodo(kInicio, kFim, destino, g);
    } catch (const Erro& e) {
        erro = QString::number(e.numero()) + QLatin1Char(' ') + e.descricao();
        recusado = dynamic_cast<const RecusaArquivamento*>(&e) != nullptr;
    }
    if (c.bancoIlegivel) {
        EXPECT_TRUE(erro.startsWith(
            InicioDaRecusa(*this, nomeado, QString::fromLatin1(c.bancoIlegivel), QString::fromUtf8(c.razao))))
            << erro.toStdString();
        EXPECT_TRUE(recusado) << "o erro não é uma recusa";
        EXPECT_EQ(Retrato(nomeado), retrato);
    } else {
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), QString::fromUtf8(c.proximo));
    EXPECT_EQ(passos.contains(QLatin1String("resolvido")), !c.marcaFica);
    if (*c.motivo) {
        ASSERT_EQ(r.mantidos.size(), 1);
        EXPECT_EQ(r.mantidos[0].arquivo, nomeado);
        EXPECT_EQ(r.mantidos[0].motivo, QString::fromUtf8(c.motivo));
        EXPECT_EQ(Retrato(nomeado), retrato);
    } else {
        EXPECT_TRUE(r.mantidos.isEmpty()) << r.mantidos.value(0).arquivo.toStdString();
    }
    EXPECT_EQ(passos.contains(QLatin1String("descartado")), existia && !c.arquivoFica);
    if (c.arquivoFica) {
        EXPECT_EQ(leArquivo(kPrimeiro), deixado);
    } else if (r.arquivo != arquivo) {
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
    if (!r.arquivo.isEmpty()) {
        EXPECT_TRUE(r.arquivo.startsWith(destino)) << r.arquivo.toStdString();
        EXPECT_GT(QFileInfo(r.arquivo).size(), 0);
        EXPECT_NE(tabelas(), antes);
    } else {
        EXPECT_EQ(tabelas(), antes);
    }
    EXPECT_EQ(marcas().size(), c.marcaFica ? 1 : 0) << marcas().join(' ').toStdString();
    EXPECT_TRUE(QDir(pasta()).entryList({QStringLiteral("*.incompleto-*")}, QDir::Files).isEmpty());
    if (c.umaVez) {
        const QHash<QString, int> agora = registros();
        QStringList repetidos;
        for (auto it = agora.begin(); it != agora.end(); ++it)
            if (it.value() > 1)
                repetidos << it.key();
        EXPECT_TRUE(repetidos.isEmpty())
            << repetidos.size() << " registros repetidos, como " << repetidos.value(0).toStdString();
        EXPECT_EQ(QSet<QString>(agora.keyBegin(), agora.keyEnd()), esperados);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MarcaPendenteTeste,
    ::testing::Values(
        CasoMarca{"todos os registros ainda no banco", "", "renomeado", Nada, false, false, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"sinal de transmitido gravado como -1",
                  "UPDATE NotaLan25 SET Transmitido = -1 WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 1",
                  "renomeado", Nada, false, false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt",
                  true},
        CasoMarca{"sinal de transmitido gravado como 2",
                  "UPDATE NotaDes SET Transmitido = 2 WHERE Tmp = 0 AND Lote = 45", "renomeado", Nada, false,
                  false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"data com espaço no lugar do T",
                  "UPDATE HonorariosHosp SET DataInicio = '2019-06-05 00:00:00' WHERE Tmp = 0", "renomeado",
                  Nada, false, false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"linha do período editada depois da morte", "", "renomeado",
                  Sql("UPDATE NotaLan25 SET Nome = 'Outro' WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2"),
                  false, false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"nota apagada depois da morte", "", "renomeado",
                  [](const QString&, const QString&) {
                      bdPrestador.executa(
                          QStringLiteral("DELETE FROM NotaLan55 WHERE Tmp = 0 AND Lote = 60"));
                      bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0 AND Lote = 60"));
                  },
                  false, false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"próximo arquivamento em outra pasta", "", "renomeado", Nada, true, false, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"arquivo que sumiu", "", "renomeado",
                  [](const QString& arquivo, const QString&) { QFile::remove(arquivo); }, false, false, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019.txt", true},
        CasoMarca{"morto depois da confirmação", "", "confirmado", Nada, false, true, false, "", true},
        CasoMarca{"morto depois da confirmação, com sinal -1 e próximo em outra pasta",
                  "UPDATE NotaLan25 SET Transmitido = -1 WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 1",
                  "confirmado",
                  Sql("UPDATE NotaLan25 SET Nome = 'Outro' WHERE Tmp = 0 AND Lote = 46 AND Sequencia = 1"),
                  true, true, false, "", true},
        // The dead run's files made into something else: nothing of theirs is taken for its.
        CasoMarca{"arquivo que não é o da marca",
                  "",
                  "renomeado",
                  [](const QString& arquivo, const QString&) {
                      QFile::resize(arquivo, QFileInfo(arquivo).size() - 2);
                  },
                  false,
                  true,
                  false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt",
                  false,
                  {},
                  "não tem o conteúdo que aquele arquivamento gravou"},
        CasoMarca{"arquivo do mesmo tamanho com outro conteúdo",
                  "",
                  "renomeado",
                  [](const QString& arquivo, const QString&) {
                      QFile f(arquivo);
                      if (f.open(QIODevice::ReadWrite)) {
                          f.seek(3);
                          f.write("X");
                      }
                  },
                  false,
                  true,
                  false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt",
                  false,
                  {},
                  "não tem o conteúdo que aquele arquivamento gravou"},
        CasoMarca{"marca de outro banco", "", "renomeado",
                  [](const QString&, const QString& marca) {
                      const QFileInfo m(marca);
                      QFile::rename(marca, m.absolutePath() + QStringLiteral("/.Outro.Mdb") +
                                               m.fileName().mid(m.fileName().indexOf(".arquivamento-")));
                  },
                  false, true, true, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false},
        CasoMarca{"marca cortada antes do nome do arquivo", "", "renomeado",
                  [](const QString&, const QString& marca) { QFile::resize(marca, 20); }, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false},
        // Marks that name, with its size and digest, a file that is not a dead run's archive.
        CasoMarca{"cópia fora da pasta dos arquivamentos", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, CopiaForaDaPasta,
                  "não está na pasta dos arquivamentos"},
        CasoMarca{"anexo do prestador", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, Anexo,
                  "o nome não é o de um arquivo de arquivamento"},
        CasoMarca{"caminho relativo à pasta de trabalho", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, CaminhoRelativo,
                  "o caminho não é completo"},
        CasoMarca{"arquivo de um arquivamento concluído", "", "confirmado", Nada, false, true, false, "",
                  true, OProprio, "é o arquivo de um arquivamento concluído"},
        CasoMarca{"outro nome do arquivo de um arquivamento concluído", "", "confirmado", Nada, false, true,
                  false, "", false, LigacaoFisica, "é o arquivo de um arquivamento concluído"},
        // A committed run's archive, found by its content wherever it now lies and by whatever
        // name: its records are nowhere else.
        CasoMarca{"arquivo concluído renomeado na pasta", "", "confirmado", Nada, false, true, false, "",
                  false, ConcluidoRenomeado, "é o arquivo de um arquivamento concluído"},
        CasoMarca{"arquivo concluído renomeado com o nome de outro arquivamento", "", "confirmado", Nada,
                  false, true, false, "", false, ConcluidoComNomeDeOutro,
                  "é o arquivo de um arquivamento concluído"},
        CasoMarca{"arquivo concluído em pasta que mudou de lugar", "", "confirmado", Nada, true, true, false,
                  "", false, ConcluidoEmPastaMovida, "é o arquivo de um arquivamento concluído"},
        CasoMarca{"cópia do arquivo de um arquivamento concluído", "", "confirmado", Nada, false, true, false,
                  "", false, CopiaDoConcluido, "é o arquivo de um arquivamento concluído"},
        CasoMarca{"arquivo concluído de outro prestador na pasta comum", "", "renomeado", Nada, false, true,
                  false, "Arquivamento de 01-06-2019 à 30-06-2019 (3).txt", false, ArquivoDeOutroPrestador,
                  "é o arquivo de um arquivamento concluído"},
        CasoMarca{"arquivo concluído de outro prestador de banco com outra grafia", "", "renomeado", Nada,
                  false, true, false, "Arquivamento de 01-06-2019 à 30-06-2019 (3).txt", false,
                  ArquivoDeOutroPrestadorEmOutraGrafia, "é o arquivo de um arquivamento concluído"},
        // Of the same size as another provider's committed archive, the dead run's own archive
        // is no committed one: it goes, and every record is archived once.
        CasoMarca{"arquivo do mesmo tamanho que um concluído de outro prestador", "", "renomeado",
                  ConcluidoDoMesmoTamanho, false, false, false, "Arquivamento de 01-06-2019 à 30-06-2019.txt",
                  true},
        // A registered provider's database that holds no readable table of committed archivings
        // could hold the file's row: nothing goes, and the mark waits for a run that can tell.
        CasoMarca{"banco de outro prestador que não se pode ler", "", "renomeado", Nada, false, true, true,
                  "", false, ComOutroBancoIlegivel, "", "000456"},
        CasoMarca{"arquivo concluído de outro prestador de banco vazio", "", "renomeado", Nada, false, true,
                  true, "", false, ArquivoDeOutroPrestadorDeBancoVazio, "", "000456",
                  "o arquivo está vazio)"},
        CasoMarca{"arquivo concluído de outro prestador de banco que sumiu da pasta", "", "renomeado", Nada,
                  false, true, true, "", false, ArquivoDeOutroPrestadorDeBancoSumido, "", "000456",
                  "o arquivo não existe)"},
        // Its folder away (moved, renamed, removed): as unreadable as its database missing.
        CasoMarca{"arquivo concluído de outro prestador de pasta movida", "", "renomeado", Nada, false, true,
                  true, "", false, ArquivoDeOutroPrestadorDePastaMovida, "", "000456",
                  "a pasta do prestador não existe)"},
        CasoMarca{"arquivo concluído de outro prestador de pasta renomeada", "", "renomeado", Nada, false,
                  true, true, "", false, ArquivoDeOutroPrestadorDePastaRenomeada, "", "000456",
                  "a pasta do prestador não existe)"},
        CasoMarca{"arquivo concluído de outro prestador de pasta apagada", "", "renomeado", Nada, false, true,
                  true, "", false, ArquivoDeOutroPrestadorDePastaApagada, "", "000456",
                  "a pasta do prestador não existe)"},
        CasoMarca{"arquivo concluído de outro prestador de banco sem a tabela", "", "renomeado", Nada, false,
                  true, true, "", false, ArquivoDeOutroPrestadorSemATabela, "", "000456",
                  "não tem a tabela Arquivamentos)"},
        CasoMarca{"ligação simbólica com nome de arquivamento", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, LigacaoSimbolica,
                  "é uma ligação simbólica"},
        CasoMarca{"o banco do prestador", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, BancoDoPrestador,
                  "o nome não é o de um arquivo de arquivamento"},
        CasoMarca{"o banco de configuração", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, BancoDeConfiguracao,
                  "o nome não é o de um arquivo de arquivamento"},
        CasoMarca{"outro nome do banco do prestador, com nome de arquivamento", "", "renomeado", Nada, false,
                  true, false, "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, LigacaoDoBanco,
                  "é um banco de dados do programa"},
        CasoMarca{"cópia do banco com nome de arquivamento", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, BancoComNomeDeArquivo,
                  "é um banco de dados"},
        CasoMarca{"FIFO com nome de arquivamento", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, Fifo, "não é um arquivo comum"},
        CasoMarca{"dispositivo sem fim", "", "renomeado", Nada, false, true, false,
                  "Arquivamento de 01-06-2019 à 30-06-2019 (2).txt", false, DispositivoSemFim,
                  "o nome não é o de um arquivo de arquivamento"}),
    [](const ::testing::TestParamInfo<CasoMarca>& i) { return "caso" + std::to_string(i.index); });

// A run that settles a mark naming a file it keeps, and then fails: its error names the file,
// as nothing else will once the mark is gone.
TEST_F(ArquivamentoGuardas, UmaFalhaDepoisDeResolverAMarcaNomeiaOArquivoMantido) {
    const QString anexo = Anexo({});
    QFile m(QFileInfo(arquivoPrestador()).absolutePath() +
            QStringLiteral("/.ZubWin.Mdb.arquivamento-2.pendente"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.close();
    ApontaMarca(m.fileName(), anexo);
    bdPrestador.executa(QStringLiteral(
        "UPDATE NotaLan25 SET Nome = 'Rui \u20AC Lima' WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2"));
    const auto antes = tabelas();
    try {
        ArquivaPeriodo(kInicio, kFim, pasta());
        ADD_FAILURE() << "archived";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::TipoIncompativel);
        EXPECT_TRUE(e.descricao().endsWith(
            TextoMantidos({{anexo, QStringLiteral("o nome não é o de um arquivo de arquivamento")}})))
            << e.descricao().toStdString();
    }
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(QFileInfo::exists(anexo));
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// A run of the period that dies once its archive took its name, before its commit, writing into
// `para`: it leaves the archive and its mark, every record still in the database.
void MorreAntesDaConfirmacao(const QString& para) {
    struct Morte {};
    GanchosArquivamento g;
    g.ponto = [](const QString& p) {
        if (p == QLatin1String("renomeado"))
            throw Morte{};
    };
    EXPECT_THROW(ArquivaPeriodo(kInicio, kFim, para, g), Morte);
}

// How another provider's database comes back with the row of its committed archiving between
// the reading of its rows and the removal of the file a dead run's mark names: the name given
// to another file (removed and copied anew, as a copy put back does; another file renamed onto
// it), or the same file written over.
struct TrocaDeBanco {
    const char* nome;
    void (*troca)(const QString& banco, const QString& completo);
};

void PrintTo(const TrocaDeBanco& t, std::ostream* os) {
    *os << t.nome;
}

// The guards' fixture, for the files planted as another provider's.
class ComOutroPrestador : public ArquivamentoGuardas {
protected:
    void SetUp() override {
        ArquivamentoGuardas::SetUp();
        ambienteDoCaso = this;
    }
    void TearDown() override {
        ambienteDoCaso = nullptr;
        ArquivamentoGuardas::TearDown();
    }
    // After a refused run: the file the dead run's mark names as it was, the mark and every row
    // kept. The next archiving, every database readable again, keeps the file as the committed
    // archive it is and settles the mark.
    void MantidoEDepoisResolvido(const QString& seu, const QByteArray& retrato, const QString& marca,
                                 const QMap<QString, QStringList>& antes) {
        EXPECT_EQ(Retrato(seu), retrato);
        EXPECT_EQ(marcas(), QStringList{marca});
        EXPECT_EQ(tabelas(), antes);

        const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
        ASSERT_EQ(r.mantidos.size(), 1);
        EXPECT_EQ(r.mantidos[0].arquivo, seu);
        EXPECT_EQ(r.mantidos[0].motivo, QStringLiteral("é o arquivo de um arquivamento concluído"));
        EXPECT_EQ(Retrato(seu), retrato);
        EXPECT_TRUE(marcas().isEmpty());
    }
};

class BancoTrocadoTeste : public ComOutroPrestador, public ::testing::WithParamInterface<TrocaDeBanco> {};

// A dead run's mark names another provider's committed archive, whose row that provider's
// database lacks when it is read; the database comes back with the row before the file would
// go. The file stays, and so does the mark; the error names that database. The next archiving,
// reading the database as it now is, keeps the file as the committed archive it is.
TEST_P(BancoTrocadoTeste, BancoTrocadoEntreALeituraEARemocaoNaoTiraOArquivo) {
    MorreAntesDaConfirmacao(pasta());
    ASSERT_EQ(marcas().size(), 1);
    const QString marca = marcas().first();
    const QString seu = ArquivoDeOutroPrestador(caminho(kPrimeiro));
    ApontaMarca(marca, seu);
    const QString banco = arquivoPrestador(kOutroPrestador.numero);
    const QString completo = caminho(QStringLiteral("completo.mdb"));
    ASSERT_TRUE(QFile::copy(banco, completo));
    sql(banco, QStringLiteral("DELETE FROM Arquivamentos"));
    // Last written an hour ago, as a database not in use is: a write now shows in its time.
    const struct timespec horaAtras[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(banco).constData(), horaAtras, 0), 0);
    const QByteArray retrato = Retrato(seu);
    const auto antes = tabelas();

    GanchosArquivamento g;
    QStringList passos;
    g.ponto = [&](const QString& p) {
        passos << p;
        if (p == QLatin1String("conferido"))
            GetParam().troca(banco, completo);
    };
    QString erro;
    try {
        ArquivaPeriodo(kInicio, kFim, pasta(), g);
        ADD_FAILURE() << "archived";
    } catch (const Erro& e) {
        erro = QString::number(e.numero()) + QLatin1Char(' ') + e.descricao();
    }
    ASSERT_TRUE(passos.contains(QLatin1String("conferido"))) << passos.join(' ').toStdString();
    EXPECT_FALSE(passos.contains(QLatin1String("descartado")));
    EXPECT_TRUE(erro.startsWith(InicioDaRecusa(*this, seu, kOutroPrestador.numero,
                                               QStringLiteral("o arquivo mudou durante a conferência)"))))
        << erro.toStdString();
    MantidoEDepoisResolvido(seu, retrato, marca, antes);
}

INSTANTIATE_TEST_SUITE_P(
    Trocas, BancoTrocadoTeste,
    ::testing::Values(TrocaDeBanco{"apagado e copiado de novo",
                                   [](const QString& banco, const QString& completo) {
                                       ASSERT_TRUE(QFile::remove(banco));
                                       ASSERT_TRUE(QFile::copy(completo, banco));
                                   }},
                      TrocaDeBanco{"outro arquivo renomeado por cima",
                                   [](const QString& banco, const QString& completo) {
                                       ASSERT_EQ(::rename(QFile::encodeName(completo).constData(),
                                                          QFile::encodeName(banco).constData()),
                                                 0);
                                   }},
                      TrocaDeBanco{"regravado no mesmo arquivo",
                                   [](const QString& banco, const QString& completo) {
                                       QFile de(completo), para(banco);
                                       ASSERT_TRUE(de.open(QIODevice::ReadOnly));
                                       ASSERT_TRUE(para.open(QIODevice::ReadWrite));
                                       ASSERT_EQ(para.write(de.readAll()), de.size());
                                   }}),
    [](const ::testing::TestParamInfo<TrocaDeBanco>& i) { return "troca" + std::to_string(i.index); });

// When another provider's folder, away as an archiving that settles a dead run's mark begins,
// comes back during the run: when the file the mark names would be removed, or once that file
// is found to be no committed archive.
struct PastaAusente {
    const char* nome;
    const char* volta; // the step it comes back at; "remocao": the removal of the file
};

void PrintTo(const PastaAusente& p, std::ostream* os) {
    *os << p.nome;
}

class PastaAusenteTeste : public ComOutroPrestador, public ::testing::WithParamInterface<PastaAusente> {};

// A dead run's mark names another provider's committed archive; that provider's folder is away
// for a while during the run that settles the mark. Whenever it is away while the run could read
// it, nothing goes: the file stays as it was, the mark stays, nothing is archived, and the refusal
// names the provider. With the folder back, the next archiving keeps the file as the committed
// archive it is and settles the mark.
TEST_P(PastaAusenteTeste, PastaDeOutroPrestadorQueSaiEVoltaNaoTiraOArquivo) {
    const PastaAusente& c = GetParam();
    MorreAntesDaConfirmacao(pasta());
    ASSERT_EQ(marcas().size(), 1);
    const QString marca = marcas().first();
    const QString seu = ArquivoDeOutroPrestador(caminho(kPrimeiro));
    ApontaMarca(marca, seu);
    const QString pastaOutro = QFileInfo(arquivoPrestador(kOutroPrestador.numero)).absolutePath();
    const QString longe = caminho(QStringLiteral("longe"));
    bool fora = false;
    const auto sai = [&] {
        ASSERT_FALSE(fora);
        ASSERT_TRUE(QDir().rename(pastaOutro, longe));
        fora = true;
    };
    const auto volta = [&] {
        if (fora) {
            ASSERT_TRUE(QDir().rename(longe, pastaOutro));
            fora = false;
        }
    };
    const QByteArray retrato = Retrato(seu);
    const auto antes = tabelas();

    GanchosArquivamento g;
    QStringList passos;
    g.ponto = [&](const QString& p) {
        passos << p;
        if (p == QLatin1String(c.volta))
            volta();
    };
    g.remove = [&](int dirfd, const char* nome) {
        if (!std::strcmp(c.volta, "remocao"))
            volta();
        return ::unlinkat(dirfd, nome, 0);
    };
    sai();
    QString erro;
    bool recusado = false;
    try {
        ArquivaPeriodo(kInicio, kFim, pasta(), g);
        ADD_FAILURE() << "archived";
    } catch (const Erro& e) {
        erro = QString::number(e.numero()) + QLatin1Char(' ') + e.descricao();
        recusado = dynamic_cast<const RecusaArquivamento*>(&e) != nullptr;
    }
    volta();
    EXPECT_FALSE(passos.contains(QLatin1String("descartado"))) << passos.join(' ').toStdString();
    EXPECT_TRUE(erro.startsWith(InicioDaRecusa(*this, seu, kOutroPrestador.numero,
                                               QStringLiteral("a pasta do prestador não existe)"))))
        << erro.toStdString();
    EXPECT_TRUE(recusado);
    MantidoEDepoisResolvido(seu, retrato, marca, antes);
}

INSTANTIATE_TEST_SUITE_P(Momentos, PastaAusenteTeste,
                         ::testing::Values(PastaAusente{"de volta na remoção", "remocao"},
                                           PastaAusente{"de volta na conferência", "conferido"}),
                         [](const ::testing::TestParamInfo<PastaAusente>& i) {
                             return "momento" + std::to_string(i.index);
                         });

// Run by hand (not in CI: it takes a minute):
//   backup_testes --gtest_also_run_disabled_tests --gtest_filter='*BancoTrocadoPorOutroProcesso*'
// Another process puts another provider's database back again and again, by removing it and
// copying it anew (as "rm" and then "cp" do), while archivings settle a dead run's mark that names that
// provider's committed archive: whatever moment each reading falls on, the archive is never removed.
TEST_F(ComOutroPrestador, DISABLED_BancoTrocadoPorOutroProcessoNuncaTiraOArquivo) {
    const QString seu = ArquivoDeOutroPrestador(caminho(kPrimeiro));
    const QString banco = arquivoPrestador(kOutroPrestador.numero);
    QFile f(banco);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray completo = f.readAll();
    f.close();
    const QByteArray retrato = Retrato(seu);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        const QByteArray c = QFile::encodeName(banco);
        for (;;) {
            ::unlink(c.constData());
            // The copy starts as another program would, a moment after the removal.
            ::usleep(2000);
            const int fd = ::open(c.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            for (qsizetype feito = 0; fd >= 0 && feito < completo.size(); feito += 4096)
                if (::write(fd, completo.constData() + feito,
                            size_t(std::min<qsizetype>(4096, completo.size() - feito))) < 0)
                    break;
            if (fd >= 0)
                ::close(fd);
        }
    }
    int removidos = 0, recusados = 0, mantidos = 0;
    for (int i = 0; i < 40; ++i) {
        const QString marca = QFileInfo(arquivoPrestador()).absolutePath() + QStringLiteral("/.") +
                              QFileInfo(arquivoPrestador()).fileName() +
                              QStringLiteral(".arquivamento-%1.pendente").arg(i, 32, 10, QLatin1Char('0'));
        ApontaMarca(marca, seu);
        try {
            const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
            mantidos += r.mantidos.size();
            removidos += r.descartados.size();
        } catch (const Erro& e) {
            ++recusados;
            if (recusados < 4)
                std::printf("%s\n", qPrintable(e.descricao()));
        }
        QFile::remove(marca);
        if (Retrato(seu) != retrato)
            break;
    }
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    std::printf("40 arquivamentos: %d mantiveram o arquivo, %d recusaram, %d removeram\n", mantidos,
                recusados, removidos);
    EXPECT_EQ(removidos, 0);
    EXPECT_EQ(Retrato(seu), retrato);
}

// The record lines of the database and of the archives of `pasta`, those found more than once.
QStringList Repetidos(const QString& pasta) {
    QHash<QString, int> n;
    for (const QString& l : RegistrosDoBanco())
        ++n[l];
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("Arquivamento*.txt")}, QDir::Files))
        for (const QString& l : LinhasDoArquivo(pasta + f))
            ++n[l];
    QStringList r;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        if (it.value() > 1)
            r << it.key();
    return r;
}

// Another file put in the place of the dead run's archive once that archive was found to be the
// run's own, before it goes: the file that is there now stays, named, untouched.
TEST_F(ArquivamentoGuardas, ArquivoTrocadoEntreAConferenciaEARemocaoFica) {
    MorreAntesDaConfirmacao(pasta());
    const QString arquivo = caminho(kPrimeiro);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    QByteArray retrato;
    QStringList passos;
    GanchosArquivamento g;
    g.ponto = [&](const QString& p) {
        passos << p;
        if (p != QLatin1String("conferido"))
            return;
        gravaArquivo(QStringLiteral("trocado.txt"), "minhas anotações");
        ASSERT_EQ(::rename(QFile::encodeName(caminho(QStringLiteral("trocado.txt"))).constData(),
                           QFile::encodeName(arquivo).constData()),
                  0);
        retrato = Retrato(arquivo);
    };
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta(), g);
    ASSERT_TRUE(passos.contains(QLatin1String("conferido")));
    EXPECT_FALSE(passos.contains(QLatin1String("descartado")));
    EXPECT_EQ(Retrato(arquivo), retrato);
    EXPECT_EQ(leArquivo(kPrimeiro), QByteArray("minhas anotações"));
    ASSERT_EQ(r.mantidos.size(), 1);
    EXPECT_EQ(r.mantidos[0].arquivo, arquivo);
    EXPECT_EQ(r.mantidos[0].motivo, QStringLiteral("foi trocado durante a verificação"));
    EXPECT_TRUE(r.descartados.isEmpty());
    EXPECT_EQ(r.arquivo, caminho(kSegundo));
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// The archives' folder given relative to the working folder: the mark names the archive by its
// full path, so that the next archiving, from another working folder, removes the dead run's
// archive and archives every record once.
TEST_F(ArquivamentoGuardas, PastaRelativaFicaCompletaNaMarca) {
    const QString trabalho = QDir::currentPath();
    struct Volta {
        QString pasta;
        ~Volta() { QDir::setCurrent(pasta); }
    } volta{trabalho};
    QDir().mkpath(caminho(QStringLiteral("rel")));
    QDir().mkpath(caminho(QStringLiteral("outra")));
    ASSERT_TRUE(QDir::setCurrent(pasta()));
    MorreAntesDaConfirmacao(QStringLiteral("rel"));
    const QString arquivo = QFileInfo(caminho(QStringLiteral("rel/") + kPrimeiro)).canonicalFilePath();
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_EQ(marcas().size(), 1);
    QFile m(marcas().first());
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QByteArray texto = m.readAll();
    const qsizetype p = texto.indexOf("\narquivo=");
    ASSERT_GE(p, 0) << texto.toStdString();
    const QString nomeado = QFile::decodeName(texto.mid(p + 9).chopped(1));
    EXPECT_TRUE(nomeado.startsWith(QLatin1Char('/'))) << nomeado.toStdString();
    EXPECT_EQ(QFileInfo(nomeado).canonicalFilePath(), arquivo);

    ASSERT_TRUE(QDir::setCurrent(caminho(QStringLiteral("outra"))));
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, QStringLiteral("../rel"));
    EXPECT_TRUE(r.mantidos.isEmpty()) << r.mantidos.value(0).motivo.toStdString();
    ASSERT_EQ(r.descartados.size(), 1);
    EXPECT_EQ(QFileInfo(r.descartados[0]).canonicalFilePath(), arquivo);
    EXPECT_TRUE(QFileInfo(r.arquivo).isAbsolute()) << r.arquivo.toStdString();
    EXPECT_EQ(QFileInfo(r.arquivo).canonicalFilePath(), arquivo);
    EXPECT_EQ(QDir(caminho(QStringLiteral("rel"))).entryList({QStringLiteral("Arquivamento*")}, QDir::Files),
              QStringList{kPrimeiro});
    const QStringList repetidos = Repetidos(caminho(QStringLiteral("rel/")));
    EXPECT_TRUE(repetidos.isEmpty()) << repetidos.size() << " registros repetidos";
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// The dead run's archive cannot be removed: the archiving stops before it chooses a row, says
// which file and why, and keeps the mark; the next archiving that can remove it does, and
// archives every record once.
TEST_F(ArquivamentoGuardas, RemocaoQueFalhaParaOArquivamentoEGuardaAMarca) {
    MorreAntesDaConfirmacao(pasta());
    const QString arquivo = caminho(kPrimeiro);
    const QByteArray deixado = leArquivo(kPrimeiro);
    ASSERT_FALSE(deixado.isEmpty());
    const auto antes = tabelas();
    int tentativas = 0;
    QStringList passos;
    GanchosArquivamento g;
    g.remove = [&](int, const char* nome) {
        ++tentativas;
        EXPECT_EQ(QFile::decodeName(nome), kPrimeiro);
        errno = EACCES;
        return -1;
    };
    g.ponto = [&](const QString& p) { passos << p; };
    try {
        ArquivaPeriodo(kInicio, kFim, pasta(), g);
        ADD_FAILURE() << "archived";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::AcessoNegado);
        EXPECT_TRUE(e.descricao().startsWith(QStringLiteral("Não foi possível excluir o arquivo ") + arquivo))
            << e.descricao().toStdString();
        EXPECT_TRUE(e.descricao().contains(QString::fromLocal8Bit(std::strerror(EACCES))))
            << e.descricao().toStdString();
    }
    EXPECT_EQ(tentativas, 1);
    EXPECT_EQ(passos, QStringList{QStringLiteral("conferido")});
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(leArquivo(kPrimeiro), deixado);
    EXPECT_EQ(arquivamentos(), QStringList{kPrimeiro});
    EXPECT_EQ(marcas().size(), 1);

    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
    EXPECT_EQ(r.descartados, QStringList{arquivo});
    EXPECT_EQ(r.arquivo, arquivo);
    EXPECT_EQ(arquivamentos(), QStringList{kPrimeiro});
    const QStringList repetidos = Repetidos(pasta());
    EXPECT_TRUE(repetidos.isEmpty()) << repetidos.size() << " registros repetidos";
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// A run that removes a dead run's archive and then fails: its error names the file removed.
TEST_F(ArquivamentoGuardas, UmaFalhaDepoisDeRemoverOArquivoDeUmaMarcaONomeia) {
    MorreAntesDaConfirmacao(pasta());
    bdPrestador.executa(QStringLiteral(
        "UPDATE NotaLan25 SET Nome = 'Rui \u20AC Lima' WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2"));
    const auto antes = tabelas();
    try {
        ArquivaPeriodo(kInicio, kFim, pasta());
        ADD_FAILURE() << "archived";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::TipoIncompativel);
        EXPECT_TRUE(e.descricao().endsWith(QStringLiteral("\r\n\r\n") +
                                           TextoArquivosDasMarcas({caminho(kPrimeiro)}, {})))
            << e.descricao().toStdString();
    }
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(' ').toStdString();
    EXPECT_TRUE(marcas().isEmpty()) << marcas().join(' ').toStdString();
}

// What the user reads of the files that marks named: those removed, then those kept.
TEST(TextoArquivosDasMarcas, NomeiaOsExcluidosEOsMantidos) {
    EXPECT_EQ(TextoArquivosDasMarcas({}, {}), QString());
    const QList<ArquivoMantido> mantidos{
        {QStringLiteral("/a/b.txt"), QStringLiteral("é uma ligação simbólica")}};
    EXPECT_EQ(TextoArquivosDasMarcas({}, mantidos), TextoMantidos(mantidos));
    EXPECT_EQ(
        TextoArquivosDasMarcas({QStringLiteral("/a/x.txt"), QStringLiteral("/a/y.txt")}, mantidos),
        QStringLiteral("Foram excluídos estes arquivos de um arquivamento interrompido, cujos registros "
                       "continuam no banco de dados:\r\n\"/a/x.txt\".\r\n\"/a/y.txt\".\r\n\r\n") +
            TextoMantidos(mantidos));
}

// A mark that a living run holds is nobody else's to settle, even with every record of its
// archive in the database and no row of its run.
TEST_F(ArquivamentoGuardas, MarcaDeUmaExecucaoVivaFica) {
    struct Morte {};
    GanchosArquivamento g;
    g.ponto = [](const QString& p) {
        if (p == QLatin1String("renomeado"))
            throw Morte{};
    };
    EXPECT_THROW(ArquivaPeriodo(kInicio, kFim, pasta(), g), Morte);
    ASSERT_EQ(marcas().size(), 1);
    const QString marca = marcas().first();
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
