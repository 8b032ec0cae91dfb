#include "plataforma/Arquivos.h"
#include "plataforma/TravaPresenca.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace zub::teste {
namespace {

// Answers of the progress window: cancels after `cancelaApos` progress reports (never when
// negative); answers the existing-file question with `resposta`.
struct Acompanha : AcompanhaZip {
    int cancelaApos = -1;
    int relatos = 0;
    Resposta resposta = Resposta::Sim;
    QStringList perguntas, arquivos, falhas;
    void arquivo(const QString& n) override { arquivos << n; }
    void progresso(int) override { ++relatos; }
    bool cancelado() override { return cancelaApos >= 0 && relatos > cancelaApos; }
    Resposta substitui(const QString& n) override {
        perguntas << n;
        return resposta;
    }
    void naoPodeRestaurar(const QString& n, int m) override { falhas << n + QStringLiteral(":%1").arg(m); }
    void naoPodeCompactar(const QString& n, int m) override { falhas << n + QStringLiteral(":%1").arg(m); }
};

class CopiaSegurancaTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        gravaLaudo();
        gravaArquivo("Dados/zubcustomiza.bak", "configuração antiga");
        gravaArquivo("Dados/Cod000123/ZubWin.Mdb-journal", "diário");
        QDir().mkpath(caminho("destino"));
    }
    QString dados() { return PastaDados(); }
    QString zip() { return caminho("destino/") + NomeArquivoCopia; }
};

// The archive's comment replaced (nothing: none), as a backup of another program or a forged one.
void PoeComentario(const QString& arquivoZip, const char* comentario) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivoZip).constData(), 0, &erro);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_set_archive_comment(z, comentario, zip_uint16_t(comentario ? std::strlen(comentario) : 0)),
              0);
    ASSERT_EQ(zip_close(z), 0);
}

// The transmission counter travels with the backup, in the archive's comment, which no restore takes
// for an entry (the listing of a backup with it and without it is the same), and a restore never
// lowers it: a higher counter of the backup raises the one on disk (a new installation the same day
// gets the old one's), a lower one leaves it. A backup without it (an older program's, or one made
// while the counter could not be read) restores as before. Every restore leaves the counter unsure,
// the mark saying a restore put it there.
TEST_F(CopiaSegurancaTeste, ContadorViajaNaCopiaEARestauracaoNuncaOBaixa) {
    contadorNubrixel = "17";
    gravaGerenciador();
    Acompanha a;
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    EXPECT_EQ(ContadorDaCopia(zip()), std::optional<QString>("17"));
    const ListagemCopia l = ListaCopia(zip());
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(l.quantidade, 3);
    const struct {
        const char* disco;
        const char* depois;
    } casos[] = {{"0", "17"}, {"16", "17"}, {"17", "17"}, {"40", "40"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.disco);
        contadorNubrixel = c.disco;
        gravaGerenciador();
        ConfirmaContador();
        Acompanha b;
        const ResultadoCopia r = RestauraCopiaSeguranca(zip(), dados(), l.entradas, b);
        EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(r.arquivos, 3);
        EXPECT_TRUE(r.avisoContador.isEmpty()) << r.avisoContador.toStdString();
        EXPECT_EQ(ContadorGravado(), c.depois);
        EXPECT_TRUE(ContadorIncerto());
        EXPECT_EQ(CausaDaMarca(), CausaMarca::Restauracao);
    }
    // A mark already there takes the restore's cause, the newer one.
    MarcaContadorIncerto(CausaMarca::Inicio);
    Acompanha sobre;
    ASSERT_EQ(RestauraCopiaSeguranca(zip(), dados(), l.entradas, sobre).codigo, resultadoZip::Sucesso);
    EXPECT_EQ(CausaDaMarca(), CausaMarca::Restauracao);
    // Without the comment: the same entries, restored as before; the counter left, and unsure.
    PoeComentario(zip(), nullptr);
    EXPECT_FALSE(ContadorDaCopia(zip()).has_value());
    const ListagemCopia semContador = ListaCopia(zip());
    EXPECT_EQ(semContador.entradas, l.entradas);
    contadorNubrixel = "5";
    gravaGerenciador();
    ConfirmaContador();
    Acompanha b;
    const ResultadoCopia semComentario = RestauraCopiaSeguranca(zip(), dados(), l.entradas, b);
    EXPECT_EQ(semComentario.arquivos, 3);
    EXPECT_TRUE(semComentario.avisoContador.isEmpty()) << semComentario.avisoContador.toStdString();
    EXPECT_EQ(ContadorGravado(), "5");
    EXPECT_TRUE(ContadorIncerto());
    // A comment that holds no counter the reader takes is no counter, and the restore tells it,
    // quoting it (its control characters shown as "?").
    for (const char* forjado :
         {"contadorNubrixel=abc", "contadorNubrixel=", "contadorNubrixel= 17", "contadorNubrixel=17\r\n",
          "contadorNubrixel=1000000000000000", "ContadorNubrixel=17", "outro=17", "17"}) {
        SCOPED_TRACE(forjado);
        PoeComentario(zip(), forjado);
        EXPECT_FALSE(ContadorDaCopia(zip()).has_value());
        Acompanha d;
        const ResultadoCopia r = RestauraCopiaSeguranca(zip(), dados(), l.entradas, d);
        EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(ContadorGravado(), "5");
        const QString citado = QString::fromLatin1(forjado).replace('\r', '?').replace('\n', '?');
        EXPECT_TRUE(r.avisoContador.contains("«" + citado + "»")) << r.avisoContador.toStdString();
        EXPECT_TRUE(r.avisoContador.contains("não é um contador de transmissões"))
            << r.avisoContador.toStdString();
        EXPECT_TRUE(ContadorIncerto());
    }
    // A backup of a data folder with no file in it carries the counter all the same.
    contadorNubrixel = "23";
    gravaGerenciador();
    ASSERT_TRUE(QDir().mkpath(caminho("vazia")));
    Acompanha e;
    ASSERT_EQ(CompactaPastaDados(caminho("vazia"), caminho("destino/vazia.zip"), e).codigo,
              resultadoZip::Sucesso);
    EXPECT_EQ(ContadorDaCopia(caminho("destino/vazia.zip")), std::optional<QString>("23"));
    // A counter that cannot be read when the backup is made is not carried.
    contadorNubrixel = "4a";
    gravaGerenciador();
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    EXPECT_FALSE(ContadorDaCopia(zip()).has_value());
}

TEST_F(CopiaSegurancaTeste, CopiaTudoMenosAConfiguracaoComNomesRelativos) {
    Acompanha a;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
    EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_FALSE(r.incompleta());
    EXPECT_EQ(r.arquivos, 3);
    const ListagemCopia l = ListaCopia(zip());
    EXPECT_EQ(l.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(l.entradas, (QStringList{"Cod000123/ZubWin.Mdb", "Cod000123/anexos/laudo.txt", "ZubWin.Mdb"}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(zip()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(zip() + ".incompleta"));
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_TRUE(bdCustomiza.aberto());
}

TEST_F(CopiaSegurancaTeste, UmDestinoDentroDaPastaDeDadosERecusado) {
    Acompanha a;
    EXPECT_EQ(FazCopiaSeguranca(dados(), caminho("Dados/Cod000123"), a).codigo,
              resultadoZip::ImpossivelCriarArquivo);
    EXPECT_EQ(FazCopiaSeguranca(dados(), caminho("Dados/"), a).codigo, resultadoZip::ImpossivelCriarArquivo);
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000123/") + NomeArquivoCopia));
}

TEST_F(CopiaSegurancaTeste, OutroProcessoComOBancoAbertoRecusaACopia) {
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const QString config = caminhoBD;
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        TravaPresenca t = TravaPresenca::Compartilhada(config);
        char c = 'x';
        (void)!::write(canal[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(canal[0], &c, 1), 1);
    Acompanha a;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    ::close(canal[0]);
    ::close(canal[1]);
    EXPECT_EQ(r.codigo, resultadoZip::EmUso);
    EXPECT_FALSE(QFileInfo::exists(zip()));
    EXPECT_TRUE(bdPrestador.aberto()); // opened again
    // Free again: the backup goes through.
    EXPECT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
}

TEST_F(CopiaSegurancaTeste, CancelarOuDiscoCheioMantemACopiaAnterior) {
    Acompanha a;
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    const QByteArray anterior = leArquivo("destino/" + NomeArquivoCopia);
    // Enough data that the zip reports progress between files and writes past the limit below.
    QByteArray grande(3 << 20, '\0');
    for (int i = 0; i < grande.size(); ++i)
        grande[i] = char((i * 7919) ^ (i >> 9));
    gravaArquivo("Dados/Cod000123/anexos/grande.bin", grande);

    Acompanha cancela;
    cancela.cancelaApos = 1;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), cancela);
    EXPECT_EQ(r.codigo, resultadoZip::Interrompido);
    EXPECT_EQ(leArquivo("destino/" + NomeArquivoCopia), anterior);
    EXPECT_EQ(QDir(caminho("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{NomeArquivoCopia});
    EXPECT_TRUE(bdPrestador.aberto());

    // A full disk: a child process whose files cannot grow past 256 KiB.
    const QString pastaDados = dados(), arquivoZip = zip();
    EXPECT_TRUE(EmDiscoLimitado(256 << 10, [&] {
        AcompanhaZip nada;
        return CompactaPastaDados(pastaDados, arquivoZip, nada).codigo ==
               resultadoZip::ImpossivelCriarArquivo;
    }));
    EXPECT_EQ(leArquivo("destino/" + NomeArquivoCopia), anterior);
    EXPECT_EQ(QDir(caminho("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{NomeArquivoCopia});
}

TEST_F(CopiaSegurancaTeste, RestauraACopiaNoLugarETiraODiarioVelho) {
    Acompanha a;
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    const auto antes = tabelas();
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes"));
    gravaArquivo("Dados/Cod000123/anexos/laudo.txt", "mudado");
    ASSERT_NE(tabelas(), antes);

    // "Não" keeps every file.
    Acompanha nao;
    nao.resposta = Resposta::Nao;
    const ListagemCopia l = ListaCopia(zip());
    ResultadoCopia r = RestauraCopiaSeguranca(zip(), dados(), l.entradas, nao);
    EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(nao.perguntas, l.entradas);
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "mudado");

    // "Sim" replaces them; a stale journal beside a database is removed.
    gravaArquivo("Dados/Cod000123/ZubWin.Mdb-journal", "diário velho");
    Acompanha sim;
    r = RestauraCopiaSeguranca(zip(), dados(), l.entradas, sim);
    EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(r.arquivos, 3);
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo");
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000123/ZubWin.Mdb-journal")));
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(tabelas(), antes);
    // The configuration database is not in the backup and was left alone.
    EXPECT_TRUE(QFileInfo::exists(caminho("Dados/ZubCustomiza.mdb")));
}

// What each sync of a file system that a restore asks sees: the folder it was asked on, what the
// restored file's place holds and what the work files beside it hold at that moment.
namespace sincronia {
struct Vista {
    QString pasta;
    QByteArray destino;
    QList<QByteArray> obras;
};
QList<Vista> g_vistas;
QString g_destino, g_obras;
int g_falhaEm = 0; // the call (from 1) that fails as a disk error would; 0: none
int Registra(int fd) {
    Vista v;
    char alvo[4096];
    const ssize_t n =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), alvo, sizeof alvo - 1);
    if (n > 0)
        v.pasta = QFile::decodeName(QByteArray(alvo, n));
    QFile d(g_destino);
    if (d.open(QIODevice::ReadOnly))
        v.destino = d.readAll();
    for (const QString& o : QDir(g_obras).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(g_obras + QLatin1Char('/') + o);
        if (f.open(QIODevice::ReadOnly))
            v.obras << f.readAll();
    }
    g_vistas << v;
    if (g_vistas.size() == g_falhaEm) {
        errno = EIO;
        return -1;
    }
    return ::syncfs(fd);
}
// The recording sync in place for the life of the object.
struct Seam {
    Seam(const QString& destino, int falhaEm) {
        g_vistas.clear();
        g_destino = destino;
        g_obras = QFileInfo(destino).absolutePath() + QStringLiteral("/.zubwin-restauracao");
        g_falhaEm = falhaEm;
        antes = DefineSincronizacaoSistema(&Registra);
    }
    ~Seam() { DefineSincronizacaoSistema(antes); }
    SincronizaDescritor antes;
};
} // namespace sincronia

// A restore makes its files durable with two syncs of their file system: the first once every
// work file is written whole, before any is renamed over its place (a crash then leaves the old
// file or the whole new one, never a name on data not written), the second after the renames,
// before the file is told restored. A sync that fails keeps the file from being told restored,
// with the cause; one that fails before the renames leaves the live file as it was.
TEST_F(CopiaSegurancaTeste, RestauracaoSincronizaAsObrasAntesDeRenomearEOsNomesAntesDeDizer) {
    Acompanha a;
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    const QString laudo = QStringLiteral("Cod000123/anexos/laudo.txt");
    const QString destino = dados() + laudo;
    const QString pasta = QFileInfo(destino).canonicalPath();
    struct Caso {
        int falhaEm;
        int restaurados;
        QByteArray fica; // what the place holds after the restore
    };
    const Caso casos[] = {{0, 1, "laudo"}, {1, 0, "mudado"}, {2, 0, "laudo"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falhaEm);
        gravaArquivo("Dados/" + laudo, "mudado");
        struct Detalhes : Acompanha {
            QStringList detalhes;
            void naoPodeRestaurarPorque(const QString& n, int m, const QString& d) override {
                detalhes << n + QStringLiteral(": ") + d;
                naoPodeRestaurar(n, m);
            }
        } r;
        ResultadoCopia rr;
        {
            sincronia::Seam seam(destino, c.falhaEm);
            rr = RestauraCopiaSeguranca(zip(), dados(), {laudo}, r);
        }
        const QList<sincronia::Vista> vistas = sincronia::g_vistas;
        // The first sync while the work file holds the whole file and the place the old one, on
        // the work folder's file system.
        ASSERT_GE(vistas.size(), 1);
        EXPECT_EQ(vistas[0].pasta, pasta + QStringLiteral("/.zubwin-restauracao"));
        EXPECT_EQ(vistas[0].destino, QByteArray("mudado"));
        EXPECT_EQ(vistas[0].obras, QList<QByteArray>{"laudo"});
        if (c.falhaEm == 1) {
            // Nothing renamed: no second sync.
            EXPECT_EQ(vistas.size(), 1);
        } else {
            // The second once the file is in its place, on the place's file system.
            ASSERT_EQ(vistas.size(), 2);
            EXPECT_EQ(vistas[1].pasta, pasta);
            EXPECT_EQ(vistas[1].destino, QByteArray("laudo"));
            EXPECT_TRUE(vistas[1].obras.isEmpty());
        }
        EXPECT_EQ(rr.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(rr.arquivos, c.restaurados);
        EXPECT_EQ(rr.incompleta(), c.restaurados == 0);
        EXPECT_EQ(r.detalhes, c.falhaEm == 0
                                  ? QStringList()
                                  : QStringList{laudo + QStringLiteral(": ") + TextoErroSistema(EIO)});
        EXPECT_EQ(leArquivo("Dados/" + laudo), c.fica);
        EXPECT_FALSE(
            QFileInfo::exists(QFileInfo(destino).absolutePath() + QStringLiteral("/.zubwin-restauracao")));
    }
}

TEST_F(CopiaSegurancaTeste, CancelarNaRestauracaoDizOQueFicouDeFora) {
    Acompanha a;
    ASSERT_EQ(FazCopiaSeguranca(dados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    const ListagemCopia l = ListaCopia(zip());
    Acompanha cancela;
    cancela.resposta = Resposta::Cancelar;
    const ResultadoCopia r = RestauraCopiaSeguranca(zip(), dados(), l.entradas, cancela);
    EXPECT_EQ(r.codigo, resultadoZip::Interrompido);
    EXPECT_EQ(r.arquivos, 0);
    EXPECT_EQ(r.ignorados, l.entradas);
    EXPECT_EQ(cancela.perguntas.size(), 1);
    EXPECT_TRUE(bdPrestador.aberto());
}

// A zip made by hand, with entries as given (name, content, Unix mode).
struct Entrada {
    const char* nome;
    QByteArray conteudo;
    unsigned modo;
};
void FazZip(const QString& caminho, const QList<Entrada>& entradas) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_TRUE(z);
    QList<QByteArray> guarda;
    for (const Entrada& e : entradas) {
        guarda << e.conteudo;
        zip_source_t* s =
            zip_source_buffer(z, guarda.last().constData(), zip_uint64_t(guarda.last().size()), 0);
        const zip_int64_t i = zip_file_add(z, e.nome, s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.nome;
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(e.modo) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(CopiaSegurancaTeste, UmZipForjadoNaoEscreveForaDaPastaDeDados) {
    const QString fora = QDir::tempPath() + QStringLiteral("/zub-fora-%1").arg(::getpid());
    const QByteArray foraB = QFile::encodeName(fora);
    struct Caso {
        const char* nome;
        QList<Entrada> entradas;
    };
    const QList<Caso> casos = {
        {"sobe com ..", {{"ok.txt", "a", S_IFREG | 0600}, {"../x", "x", S_IFREG | 0600}}},
        {"absoluto", {{"ok.txt", "a", S_IFREG | 0600}, {foraB.constData(), "x", S_IFREG | 0600}}},
        {"barra invertida", {{"ok.txt", "a", S_IFREG | 0600}, {"..\\x", "x", S_IFREG | 0600}}},
        {"ligação", {{"ok.txt", "a", S_IFREG | 0600}, {"lig", foraB, S_IFLNK | 0777}}},
        {"dispositivo", {{"ok.txt", "a", S_IFREG | 0600}, {"disp", "", S_IFCHR | 0600}}},
        {"arquivo que diz ser pasta",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/pasta", "x", S_IFDIR | 0700}}},
        // Journals beside a database, as files or folders: played into it, or keep it from opening.
        {"diário", {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZubWin.Mdb-journal", "x", S_IFREG | 0600}}},
        {"diário como pasta",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZubWin.Mdb-journal/", "", S_IFDIR | 0700}}},
        {"registro adiantado como pasta",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZubWin.Mdb-wal/", "", S_IFDIR | 0700}}},
        {"índice do registro", {{"ok.txt", "a", S_IFREG | 0600}, {"ZubWin.Mdb-shm", "x", S_IFREG | 0600}}},
        {"diário em maiúsculas",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZUBWIN.MDB-WAL/", "", S_IFDIR | 0700}}},
        {"arquivo dentro do diário",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZubWin.Mdb-journal/x.txt", "x", S_IFREG | 0600}}},
        {"trava como pasta",
         {{"ok.txt", "a", S_IFREG | 0600}, {"Cod000123/ZubWin.Mdb.lck/", "", S_IFDIR | 0700}}},
    };
    for (const Caso& c : casos) {
        FazZip(caminho("forjado.zip"), c.entradas);
        const ListagemCopia l = ListaCopia(caminho("forjado.zip"));
        EXPECT_EQ(l.codigo, resultadoZip::EntradaInvalida) << c.nome;
        EXPECT_TRUE(l.entradas.isEmpty()) << c.nome;
        // Even handed the names directly, the extraction writes nothing.
        QStringList nomes;
        for (const Entrada& e : c.entradas)
            nomes << QString::fromUtf8(e.nome);
        Acompanha a;
        const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjado.zip"), dados(), nomes, a);
        EXPECT_EQ(r.codigo, resultadoZip::EntradaInvalida) << c.nome;
        EXPECT_EQ(r.arquivos, 0) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(caminho("x"))) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(fora)) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(caminho("Dados/ok.txt"))) << c.nome;
        for (const char* feito : {"Dados/Cod000123/pasta", "Dados/Cod000123/ZubWin.Mdb-wal",
                                  "Dados/Cod000123/ZUBWIN.MDB-WAL", "Dados/ZubWin.Mdb-shm"})
            EXPECT_FALSE(QFileInfo::exists(caminho(feito))) << c.nome << " " << feito;
        EXPECT_FALSE(QFileInfo(caminho("Dados/Cod000123/ZubWin.Mdb.lck")).isDir()) << c.nome;
        EXPECT_FALSE(QFileInfo(caminho("Dados/Cod000123/ZubWin.Mdb-journal")).isDir()) << c.nome;
        EXPECT_FALSE(QFileInfo(caminho("Dados/lig")).isSymLink()) << c.nome;
    }
    // A folder of the data folder that is a link to elsewhere is not written through.
    QDir().mkpath(fora);
    ASSERT_TRUE(QFile::link(fora, caminho("Dados/CodLigado")));
    FazZip(caminho("forjado.zip"), {{"CodLigado/ZubWin.Mdb", "x", S_IFREG | 0600}});
    const ListagemCopia l = ListaCopia(caminho("forjado.zip"));
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    Acompanha a;
    const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjado.zip"), dados(), l.entradas, a);
    EXPECT_EQ(r.arquivos, 0);
    EXPECT_TRUE(r.incompleta());
    EXPECT_TRUE(QDir(fora).isEmpty());
    QDir(fora).removeRecursively();
}

// A lock file in a zip is left out (the live one stays); a journal refuses the whole zip (above).
TEST_F(CopiaSegurancaTeste, TravasDeUmZipNaoSaoRestauradas) {
    FazZip(caminho("outro.zip"), {{"Cod000123/ZubWin.Mdb.lck", "", S_IFREG | 0600},
                                  {"Cod000123/anexos/novo.txt", "novo", S_IFREG | 0600}});
    const ListagemCopia l = ListaCopia(caminho("outro.zip"));
    EXPECT_EQ(l.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(l.entradas, QStringList{"Cod000123/anexos/novo.txt"});
    Acompanha a;
    EXPECT_EQ(RestauraCopiaSeguranca(caminho("outro.zip"), dados(), l.entradas, a).codigo,
              resultadoZip::Sucesso);
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/novo.txt"), "novo");
    EXPECT_NE(QFileInfo(caminho("Dados/Cod000123/ZubWin.Mdb-journal")).size(), 6);
    EXPECT_EQ(QFileInfo(caminho("Dados/Cod000123/ZubWin.Mdb.lck")).size(), 0);
}

TEST_F(CopiaSegurancaTeste, ListagemDeArquivoAusenteOuEstranho) {
    EXPECT_EQ(ListaCopia(caminho("nao-existe.zip")).codigo, resultadoZip::NaoEncontrado);
    gravaArquivo("texto.zip", "isto não é um zip");
    EXPECT_EQ(ListaCopia(caminho("texto.zip")).codigo, resultadoZip::ErroZip + ZIP_ER_NOZIP);
}

} // namespace
} // namespace zub::teste
