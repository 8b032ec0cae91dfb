// A backup keeps its promise: what the program backs up, its restore puts back, and a restore
// that says it restored a database put it where the program reads it. Failures say their cause.
#include "plataforma/TravaPresenca.h"
#include "program/backup/ConfereBanco.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/backup/tests/ZipForjado.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zub::teste {
namespace copia_restauravel_teste {

struct Registra : AcompanhaZip {
    QStringList falhas, detalhes;
    void naoPodeRestaurar(const QString& n, int m) override { falhas << n + QStringLiteral(":%1").arg(m); }
    void naoPodeRestaurarPorque(const QString& n, int m, const QString& d) override {
        detalhes << n + QStringLiteral(": ") + d;
        naoPodeRestaurar(n, m);
    }
};

// Runs `trabalho` in a child process that sees `pasta` as it is made by `monta` (a mount of
// its own: root only). The child's answer, or false when the mount could not be made.
bool ComMontagem(const QString& pasta, const std::function<bool(const QByteArray&)>& monta,
                 const std::function<bool()>& trabalho) {
    const pid_t filho = ::fork();
    if (filho < 0)
        return false;
    if (filho == 0) {
        const QByteArray p = QFile::encodeName(pasta);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !monta(p))
            ::_exit(2);
        bool ok = false;
        try {
            ok = trabalho();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int st = 0;
    ::waitpid(filho, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

bool DiscoPequeno(const QByteArray& pasta) {
    return ::mount("tmpfs", pasta.constData(), "tmpfs", 0, "size=128k") == 0;
}

bool SoLeitura(const QByteArray& pasta) {
    return ::mount(pasta.constData(), pasta.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, pasta.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

class CopiaRestauravelTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        gravaLaudo();
        QDir().mkpath(caminho("destino"));
    }
    QString dados() { return PastaDados(); }
    QString zip() { return caminho("destino/") + NomeArquivoCopia; }
    // Every name under the data folder, hidden ones and folders too.
    QStringList nomesDosDados() {
        QStringList r;
        QDirIterator it(dados(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << QDir(dados()).relativeFilePath(it.next());
        r.sort();
        return r;
    }
    // An older row of the configuration database for provider 123, written "123" (not current):
    // the opening reads "Cod123/ZubWin.Mdb" for it, as it reads "Cod000123/ZubWin.Mdb" for the
    // row a registration wrote.
    void cadastraLinhaAntiga() { cadastra(QStringLiteral("123")); }
    // A row of the configuration database (not current).
    void cadastra(const QString& numero, const QString& nome = QStringLiteral("Clínica Exemplo")) {
        sql(caminhoBD, QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, ?)"),
            {numero, nome, false});
    }
    void descadastra(const QString& numero) {
        sql(caminhoBD, QStringLiteral("DELETE FROM Prestadores WHERE Numero = ?"), {numero});
    }
    void tiraLinhaAntiga() { descadastra(QStringLiteral("123")); }
    // The live provider database as a file, with its notes removed: a sound database of
    // provider 123 that differs from the live one.
    QByteArray bancoSemNotas() {
        FechaBancos();
        const QString c = caminho("variante.mdb");
        EXPECT_TRUE(QFile::copy(arquivoPrestador(), c));
        sql(c, QStringLiteral("DELETE FROM NotaDes"));
        const QByteArray b = leArquivo("variante.mdb");
        QFile::remove(c);
        EXPECT_TRUE(AbreBD());
        return b;
    }
};

// A database or a file spelled otherwise than the place the program reads is refused with its
// name and the place; nothing is written beside the live files, and the program keeps reading
// its database as it was. Spelled as the program reads it, the same database is restored.
TEST_F(CopiaRestauravelTeste, RestauracaoSoGravaOndeOSistemaLe) {
    const QByteArray banco = bancoSemNotas();
    const auto antes = tabelas();
    const QStringList nomesAntes = nomesDosDados();
    struct Caso {
        const char* entrada;
        int motivo;
        const char* detalhe;
    };
    const Caso casos[] = {
        {"Cod000123/ZUBWIN.MDB", motivoZip::OutraGrafia, "\"Cod000123/ZubWin.Mdb\""},
        {"Cod000123/zubwin.mdb", motivoZip::OutraGrafia, "\"Cod000123/ZubWin.Mdb\""},
        {"COD000123/ZubWin.Mdb", motivoZip::OutraGrafia, "\"Cod000123\""},
        {"cod000123/ZubWin.Mdb", motivoZip::OutraGrafia, "\"Cod000123\""},
        {"Cod0000123/ZubWin.Mdb", motivoZip::ForaDoLugar, "ele o lê em \"Cod000123/ZubWin.Mdb\""},
        {"Cod123/ZubWin.Mdb", motivoZip::ForaDoLugar, "ele o lê em \"Cod000123/ZubWin.Mdb\""},
        {"Cod123/zubwin.mdb", motivoZip::ForaDoLugar, "ele o lê em \"Cod000123/ZubWin.Mdb\""},
        // A code no row holds is never read, however many digits it is written with.
        {"Cod12345/ZubWin.Mdb", motivoZip::ForaDoLugar, "nenhum prestador cadastrado tem o código 12345"},
        {"Cod012345/ZubWin.Mdb", motivoZip::ForaDoLugar, "nenhum prestador cadastrado tem o código 12345"},
        {"Cod999999/ZubWin.Mdb", motivoZip::ForaDoLugar, "nenhum prestador cadastrado tem o código 999999"},
        {"Cod0000123455/ZubWin.Mdb", motivoZip::ForaDoLugar,
         "nenhum prestador cadastrado tem o código 123455"},
        {"Cod0000000000000000000000000123/ZubWin.Mdb", motivoZip::ForaDoLugar,
         "ele o lê em \"Cod000123/ZubWin.Mdb\""},
        {"Cod99999999999999999999/zubwin.mdb", motivoZip::ForaDoLugar,
         "nenhum prestador cadastrado tem o código 99999999999999999999"},
        {"Cod000123/anexos/LAUDO.TXT", motivoZip::OutraGrafia, "\"Cod000123/anexos/laudo.txt\""},
        {"cod000123/anexos/novo.txt", motivoZip::OutraGrafia, "\"Cod000123\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const bool ehBanco = QByteArray(c.entrada).toLower().endsWith(".mdb");
        EscreveZipForjado(caminho("forjada.zip"), {{c.entrada, ehBanco ? banco : QByteArray("texto")}});
        const ListagemCopia l = ListaCopia(caminho("forjada.zip"));
        ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
        Registra a;
        const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), l.entradas, a);
        EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(r.arquivos, 0);
        EXPECT_TRUE(r.incompleta());
        EXPECT_EQ(a.falhas, QStringList{QString::fromUtf8(c.entrada) + QStringLiteral(":%1").arg(c.motivo)});
        EXPECT_EQ(a.detalhes,
                  QStringList{QString::fromUtf8(c.entrada) + ": " + QString::fromUtf8(c.detalhe)});
        EXPECT_EQ(nomesDosDados(), nomesAntes);
        EXPECT_EQ(tabelas(), antes);
        EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo");
    }

    // Where the program reads it, the same database replaces the live one.
    EscreveZipForjado(caminho("forjada.zip"), {{"Cod000123/ZubWin.Mdb", banco}});
    Registra a;
    const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(),
                                                    ListaCopia(caminho("forjada.zip")).entradas, a);
    EXPECT_EQ(r.arquivos, 1) << a.falhas.join(' ').toStdString();
    EXPECT_FALSE(r.incompleta());
    EXPECT_TRUE(linhas(arquivoPrestador(), QStringLiteral("SELECT * FROM NotaDes")).isEmpty());
    EXPECT_EQ(nomesDosDados(), nomesAntes);

    // An older row of the same code added: the opening reads both folders, and the restore puts
    // the database in either; any other spelling is refused with both places.
    cadastraLinhaAntiga();
    EscreveZipForjado(
        caminho("forjada.zip"),
        {{"Cod000123/ZubWin.Mdb", banco}, {"Cod0000123/ZubWin.Mdb", banco}, {"Cod123/ZubWin.Mdb", banco}});
    Registra b;
    const ResultadoCopia r2 = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(),
                                                     ListaCopia(caminho("forjada.zip")).entradas, b);
    EXPECT_EQ(r2.arquivos, 2) << b.falhas.join(' ').toStdString();
    QStringList bancos;
    for (const BancoRestaurado& x : r2.bancos)
        bancos << x.entrada + QStringLiteral(" ") + x.nome;
    EXPECT_EQ(bancos,
              (QStringList{"Cod000123/ZubWin.Mdb Clínica Exemplo", "Cod123/ZubWin.Mdb Clínica Exemplo"}));
    EXPECT_EQ(b.detalhes, QStringList{"Cod0000123/ZubWin.Mdb: ele o lê em \"Cod000123/ZubWin.Mdb\" ou "
                                      "\"Cod123/ZubWin.Mdb\""});
    EXPECT_EQ(leArquivo("Dados/Cod123/ZubWin.Mdb"), leArquivo("Dados/Cod000123/ZubWin.Mdb"));
}

// The files of a provider the configuration database does not name (a provider removed since the
// backup, or one of another installation) are restored as the archive holds them: nothing ties an
// archive to the providers registered. Only a copy of a provider's database that the program would
// never read is left out, saying why; everything beside it comes back, in folders made for it.
TEST_F(CopiaRestauravelTeste, PrestadorQueAConfiguracaoNaoNomeiaERestaurado) {
    const QByteArray banco = bancoSemNotas();
    const struct {
        const char* caso;
        bool cadastradoAntes; // registered once, and removed before the restore
        const char* pasta;
    } casos[] = {
        {"código que nunca foi cadastrado", false, "Cod000777"},
        {"prestador descadastrado depois da cópia", true, "Cod000456"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.cadastradoAntes) {
            cadastra(QStringLiteral("000456"), QStringLiteral("Laboratório Antigo"));
            descadastra(QStringLiteral("000456"));
        }
        const QString p = QString::fromLatin1(c.pasta);
        EscreveZipForjado(caminho("forjada.zip"), {{(p + "/anexos/laudo.txt").toUtf8(), "laudo do outro"},
                                                   {(p + "/SMH00777.035").toUtf8(), "arquivo SMH do outro"},
                                                   {(p + "/ZubWin.Mdb").toUtf8(), banco}});
        Registra a;
        const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(),
                                                        ListaCopia(caminho("forjada.zip")).entradas, a);
        EXPECT_EQ(r.arquivos, 2) << a.falhas.join(' ').toStdString();
        EXPECT_EQ(a.falhas, QStringList{p + QStringLiteral("/ZubWin.Mdb:%1").arg(motivoZip::ForaDoLugar)});
        EXPECT_EQ(leArquivo("Dados/" + p + "/anexos/laudo.txt"), "laudo do outro");
        EXPECT_EQ(leArquivo("Dados/" + p + "/SMH00777.035"), "arquivo SMH do outro");
        EXPECT_FALSE(QFileInfo::exists(caminho("Dados/" + p + "/ZubWin.Mdb")));
        // The provider that is open stays as it was.
        EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo");
    }
}

// A provider the configuration database registers without a name (empty, blank, or none at all): its
// database, where the program reads it, is restored, with no name to compare against the one it holds; a
// name the configuration does give is compared, and another one refused.
TEST_F(CopiaRestauravelTeste, PrestadorSemNomeNaConfiguracaoERestauradoOndeOSistemaOLe) {
    const QByteArray doOutro = bancoSemNotas();
    gravaArquivo("outro.mdb", doOutro);
    sql(caminho("outro.mdb"),
        QStringLiteral("UPDATE Prestador SET Numero = 456, Nome = 'Laboratório Antigo'"));
    const QByteArray banco = leArquivo("outro.mdb");
    const struct {
        const char* caso;
        Valor nome;
        bool restaurado;
    } casos[] = {
        {"nome vazio", QStringLiteral(""), true},
        {"nome em branco", QStringLiteral("   "), true},
        {"sem nome (nulo)", nullptr, true},
        {"o mesmo nome", QStringLiteral("Laboratório Antigo"), true},
        {"outro nome", QStringLiteral("Outro Laboratório"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(caminhoBD, QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, ?)"),
            {QStringLiteral("000456"), c.nome, false});
        EscreveZipForjado(caminho("forjada.zip"), {{"Cod000456/ZubWin.Mdb", banco}});
        Registra a;
        const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(),
                                                        ListaCopia(caminho("forjada.zip")).entradas, a);
        descadastra(QStringLiteral("000456"));
        EXPECT_EQ(r.arquivos, c.restaurado ? 1 : 0) << a.falhas.join(' ').toStdString();
        if (c.restaurado) {
            EXPECT_TRUE(a.falhas.isEmpty()) << a.falhas.join(' ').toStdString();
            EXPECT_EQ(leArquivo("Dados/Cod000456/ZubWin.Mdb"), banco) << "where the program reads it";
        } else {
            EXPECT_EQ(a.falhas,
                      QStringList{QStringLiteral("Cod000456/ZubWin.Mdb:%1").arg(motivoZip::OutroPrestador)});
            EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000456/ZubWin.Mdb")));
        }
        QFile::remove(caminho("Dados/Cod000456/ZubWin.Mdb"));
    }
    // The provider that is open stays as it was.
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo");
}

// The data folder holds names the restore would refuse, or could not give back whole: the
// backup leaves each one out and names it (the one the program reads kept of two spellings),
// and what it holds comes back whole, restored in place and into an empty data folder (a new
// machine), each file as it was and the provider's database where the program reads it.
TEST_F(CopiaRestauravelTeste, CopiaDeixaDeForaENomeiaOQueARestauracaoRecusaria) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QStringList deixados; // names
        const char* motivo;   // part of the first one's reason (none left out: null)
        std::function<void()> limpa = {};
        // The provider databases its restore puts where the program reads them.
        QStringList bancos = {"Cod000123/ZubWin.Mdb"};
        std::function<void()> depoisDaCopia = {}; // between the backup and its restores
    };
    const auto grava = [&](const char* relativo) {
        const QString c = caminho(QStringLiteral("Dados/") + QString::fromUtf8(relativo));
        QDir().mkpath(QFileInfo(c).absolutePath());
        gravaArquivo(QStringLiteral("Dados/") + QString::fromUtf8(relativo), "conteúdo");
    };
    // A file or folder of a name that is no UTF-8 (bytes as the system holds them).
    const auto bruto = [&](const QByteArray& relativo) { return QFile::encodeName(dados()) + relativo; };
    const auto gravaBruto = [&](const QByteArray& relativo) {
        const int fd = ::open(bruto(relativo).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    };
    // The live provider database copied to `relativo`.
    const auto copiaBanco = [&](const char* relativo) {
        const QString c = QStringLiteral("Dados/") + QString::fromUtf8(relativo);
        QDir().mkpath(QFileInfo(caminho(c)).absolutePath());
        gravaArquivo(c, leArquivo("Dados/Cod000123/ZubWin.Mdb"));
    };
    const QByteArray acess("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    QByteArray modelo; // the template as it was, while a case changes it
    const QString longo242 =
        QStringLiteral("longos/") + QString(238, QLatin1Char('a')) + QStringLiteral(".pdf");
    const QString longo255 =
        QStringLiteral("longos/") + QString(251, QLatin1Char('b')) + QStringLiteral(".pdf");
    const QList<Caso> casos = {
        {"nomes que diferem só na caixa",
         [&] { grava("Cod000123/anexos/LAUDO.txt"); },
         {"Cod000123/anexos/laudo.txt"},
         "difere de \"Cod000123/anexos/LAUDO.txt\" só em maiúsculas e minúsculas"},
        // The database the program reads wins, though another spelling comes first by name.
        {"o banco vivo e outra grafia dele",
         [&] { gravaArquivo("Dados/Cod000123/ZUBWIN.MDB", leArquivo("Dados/Cod000123/ZubWin.Mdb")); },
         {"Cod000123/ZUBWIN.MDB"},
         "difere de \"Cod000123/ZubWin.Mdb\" só em maiúsculas e minúsculas"},
        {"a pasta do prestador com outra grafia",
         [&] { grava("COD000123/x.pdf"); },
         {"COD000123/x.pdf"},
         "a pasta \"COD000123\" difere de \"Cod000123\" só em maiúsculas e minúsculas"},
        {"pastas que diferem só na caixa",
         [&] {
             grava("Anexos/a.pdf");
             grava("anexos/b.pdf");
         },
         {"anexos/b.pdf"},
         "a pasta \"anexos\" difere de \"Anexos\""},
        {"pastas acentuadas que diferem só na caixa",
         [&] {
             grava("Laudos/É/a.pdf");
             grava("Laudos/é/b.pdf");
         },
         {"Laudos/é/b.pdf"},
         "a pasta \"Laudos/é\" difere de \"Laudos/É\""},
        {"um arquivo e uma pasta que diferem só na caixa",
         [&] {
             grava("anexos/x");
             grava("ANEXOS/X/y.pdf");
         },
         {"anexos/x"},
         "a pasta \"anexos\" difere de \"ANEXOS\""},
        {"nomes de 242 e 255 bytes",
         [&] {
             grava(longo242.toUtf8().constData());
             grava(longo255.toUtf8().constData());
         },
         {},
         nullptr},
        {"arquivos .mdb que não são banco do prestador",
         [&] {
             grava("Cod000123/anexos/velho.mdb");
             gravaArquivo("Dados/Cod000123/anexos/acess.mdb", acess);
             gravaArquivo("Dados/Cod000123/anexos/ZubWin.Mdb", leArquivo("Dados/Cod000123/ZubWin.Mdb"));
             gravaArquivo("Dados/ZubWin-copia.mdb", leArquivo("Dados/Cod000123/ZubWin.Mdb"));
         },
         {},
         nullptr},
        {"nome que não é UTF-8",
         [&] {
             gravaBruto("a\xff\xfe"
                        "b.pdf");
             ASSERT_EQ(::mkdir(bruto("p\xff").constData(), 0700), 0);
             gravaBruto("p\xff/x.pdf");
         },
         {"a\\xFF\\xFEb.pdf", "p\\xFF/"},
         "o nome não é um texto UTF-8 válido",
         [&] {
             ::unlink(bruto("a\xff\xfe"
                            "b.pdf")
                          .constData());
             ::unlink(bruto("p\xff/x.pdf").constData());
             ::rmdir(bruto("p\xff").constData());
         }},
        {"pasta do usuário com o nome da pasta de trabalho da restauração",
         [&] { grava(".zubwin-restauracao/meu.pdf"); },
         {".zubwin-restauracao/meu.pdf"},
         "pasta de trabalho da restauração"},
        // What a restore that died left in its work folder goes without a word.
        {"obra de uma restauração morta",
         [&] { grava("Cod000123/.zubwin-restauracao/obra.restaurando-3"); },
         {},
         nullptr},
        {"pasta de nome de trava", [&] { grava("fotos.lck/a.txt"); }, {"fotos.lck/a.txt"}, "trava"},
        {"pasta de nome de diário", [&] { grava("banco-journal/a.txt"); }, {"banco-journal/a.txt"}, "diário"},
        {"pasta de nome da configuração",
         [&] { grava("zubcustomiza.antiga/a.txt"); },
         {"zubcustomiza.antiga/a.txt"},
         "configuração"},
        {"barra invertida", [&] { grava("a\\b.txt"); }, {"a\\b.txt"}, "barra invertida"},
        {"termina em ponto", [&] { grava("fim."); }, {"fim."}, "termina em ponto"},
        {"pasta que termina em ponto", [&] { grava("pasta./a.txt"); }, {"pasta./a.txt"}, "termina em ponto"},
        {"dois pontos como unidade", [&] { grava("c:x.txt"); }, {"c:x.txt"}, "caminho relativo"},
        {"fila",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("Dados/fila")).constData(), 0600), 0); },
         {"fila"},
         "não é um arquivo comum"},
        {"atalho",
         [&] {
             ASSERT_TRUE(QFile::link(caminho("Dados/Cod000123/anexos/laudo.txt"), caminho("Dados/atalho")));
         },
         {"atalho"},
         "atalho"},
        {"nome de arquivo de trabalho", [&] { grava("relatorio.novo"); }, {"relatorio.novo"}, "trabalho"},
        {"nome oculto", [&] { grava(".oculto"); }, {".oculto"}, "trabalho"},
        {"nome oculto numa subpasta",
         [&] { grava("Cod000123/anexos/.oculto"); },
         {"Cod000123/anexos/.oculto"},
         "trabalho"},
        {"diário órfão do usuário", [&] { grava("x-journal"); }, {"x-journal"}, "nome de diário"},
        {"trava órfã do usuário", [&] { grava("y.lck"); }, {"y.lck"}, "trabalho"},
        {"trava do usuário ao lado de um arquivo que não é banco",
         [&] { grava("Cod000123/anexos/laudo.txt.lck"); },
         {"Cod000123/anexos/laudo.txt.lck"},
         "trabalho"},
        // The live database's own journal goes without a word (empty: nothing to play back).
        {"diário do banco vivo", [&] { grava("Cod000123/ZubWin.Mdb-journal"); }, {}, nullptr},
        // Only the one in the data folder itself goes without a word.
        {"nome do banco de configuração numa subpasta",
         [&] { grava("Cod000123/anexos/ZUBCustomiza.mdb"); },
         {"Cod000123/anexos/ZUBCustomiza.mdb"},
         "tem o nome do banco de configuração"},
        // A user's copy or rename of a provider's database where the program never reads it: the
        // restore would refuse it, so the backup does not hold it.
        {"cópia do banco do prestador em Cod123",
         [&] { copiaBanco("Cod123/ZubWin.Mdb"); },
         {"Cod123/ZubWin.Mdb"},
         "banco de dados de prestador fora do lugar em que o sistema o lê (\"Cod000123/ZubWin.Mdb\")"},
        {"cópia do banco do prestador em Cod0000123",
         [&] { copiaBanco("Cod0000123/ZubWin.Mdb"); },
         {"Cod0000123/ZubWin.Mdb"},
         "banco de dados de prestador fora do lugar em que o sistema o lê (\"Cod000123/ZubWin.Mdb\")"},
        // Of a code no row holds, however many digits it is written with: never read.
        {"banco renomeado para Cod12345",
         [&] { copiaBanco("Cod12345/zubwin.mdb"); },
         {"Cod12345/zubwin.mdb"},
         "banco de dados de prestador de um código que nenhum prestador cadastrado tem (12345), e o "
         "sistema nunca o lê"},
        {"cópia do banco do prestador em Cod999999",
         [&] { copiaBanco("Cod999999/ZubWin.Mdb"); },
         {"Cod999999/ZubWin.Mdb"},
         "nenhum prestador cadastrado tem (999999)"},
        {"cópias com zeros à esquerda e muitos dígitos",
         [&] {
             copiaBanco("Cod0000123455/ZubWin.Mdb");
             copiaBanco("Cod0000000000000000000000000123/ZubWin.Mdb");
             copiaBanco("Cod123456789012345678901234567890/ZubWin.Mdb");
         },
         {"Cod0000000000000000000000000123/ZubWin.Mdb", "Cod0000123455/ZubWin.Mdb",
          "Cod123456789012345678901234567890/ZubWin.Mdb"},
         "fora do lugar em que o sistema o lê (\"Cod000123/ZubWin.Mdb\")"},
        // Two rows of one code, the current one and an older one with its own folder: the opening
        // reads the database of each, so the backup holds both and its restore puts both back.
        {"uma linha antiga do mesmo código com sua pasta",
         [&] {
             cadastraLinhaAntiga();
             copiaBanco("Cod123/ZubWin.Mdb");
             copiaBanco("Cod0123/ZubWin.Mdb");
         },
         {"Cod0123/ZubWin.Mdb"},
         "fora do lugar em que o sistema o lê (\"Cod000123/ZubWin.Mdb\" ou \"Cod123/ZubWin.Mdb\")",
         [&] { tiraLinhaAntiga(); },
         {"Cod000123/ZubWin.Mdb", "Cod123/ZubWin.Mdb"}},
        // A database where the program reads it that its restore would refuse for what it holds:
        // named and left out, and the backup's restore is whole. A second row of the code,
        // under another name, whose folder holds a copy of the first row's database:
        {"uma linha de outro nome com a cópia do banco da primeira",
         [&] {
             cadastra(QStringLiteral("123"), QStringLiteral("Outra Clínica"));
             copiaBanco("Cod123/ZubWin.Mdb");
         },
         {"Cod123/ZubWin.Mdb"},
         "o banco é do prestador \"Clínica Exemplo\", e não de \"Outra Clínica\", e a restauração não o "
         "aceitaria",
         [&] { tiraLinhaAntiga(); }},
        // of another code:
        {"uma linha de outro código com a cópia do banco de outro prestador",
         [&] {
             cadastra(QStringLiteral("000555"));
             copiaBanco("Cod000555/ZubWin.Mdb");
         },
         {"Cod000555/ZubWin.Mdb"},
         "o banco é do prestador 123, e não do 555, e a restauração não o aceitaria",
         [&] { descadastra(QStringLiteral("000555")); }},
        // damaged, or no database at all:
        {"uma linha cuja pasta tem um banco danificado",
         [&] {
             cadastra(QStringLiteral("000555"));
             grava("Cod000555/ZubWin.Mdb");
         },
         {"Cod000555/ZubWin.Mdb"},
         "o banco de dados está danificado, ou não é um banco de dados, e a restauração não o aceitaria",
         [&] { descadastra(QStringLiteral("000555")); }},
        // of another shape:
        {"o modelo com uma tabela a mais",
         [&] {
             modelo = leArquivo("Dados/ZubWin.Mdb");
             gravaArquivo("modelo.mdb", modelo);
             sql(caminho("modelo.mdb"), QStringLiteral("CREATE TABLE Extra (x)"));
             gravaArquivo("Dados/ZubWin.Mdb", leArquivo("modelo.mdb"));
         },
         {"ZubWin.Mdb"},
         "a tabela Extra não é do sistema, e a restauração não o aceitaria",
         [&] { gravaArquivo("Dados/ZubWin.Mdb", modelo); }},
        // A backup made before the older row was added is restored after it.
        {"linha antiga cadastrada depois da cópia",
         [] {},
         {},
         nullptr,
         [&] { tiraLinhaAntiga(); },
         {"Cod000123/ZubWin.Mdb"},
         [&] { cadastraLinhaAntiga(); }},
    };
    const QString nova = caminho("nova/Dados/");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList nomesAntes = nomesDosDados();
        c.prepara();
        Registra a;
        const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
        ASSERT_EQ(r.codigo, resultadoZip::Sucesso);
        QStringList deixados;
        for (const ArquivoDeixado& d : r.deixados)
            deixados << d.nome;
        EXPECT_EQ(deixados, c.deixados);
        if (c.motivo) {
            EXPECT_TRUE(!r.deixados.isEmpty() && r.deixados[0].motivo.contains(QString::fromUtf8(c.motivo)))
                << (r.deixados.isEmpty() ? std::string("nada deixado") : r.deixados[0].motivo.toStdString());
        }
        if (c.depoisDaCopia)
            c.depoisDaCopia();
        // Its own restore takes it back, whole, in place.
        const ListagemCopia l = ListaCopia(zip());
        EXPECT_EQ(l.codigo, resultadoZip::Sucesso) << l.invalida.toStdString();
        EXPECT_TRUE(l.entradas.contains(QStringLiteral("Cod000123/ZubWin.Mdb")));
        const ResultadoCopia rr = RestauraCopiaSeguranca(zip(), dados(), l.entradas, a);
        EXPECT_EQ(rr.codigo, resultadoZip::Sucesso);
        EXPECT_FALSE(rr.incompleta())
            << a.falhas.join(' ').toStdString() << a.detalhes.join(' ').toStdString();
        EXPECT_EQ(rr.arquivos, l.entradas.size());
        EXPECT_EQ(rr.arquivos, r.arquivos);
        QStringList bancos;
        for (const BancoRestaurado& b : rr.bancos)
            bancos << b.entrada;
        EXPECT_EQ(bancos, c.bancos);
        // And into an empty data folder, each file as the data folder holds it.
        Registra b;
        const ResultadoCopia rn = ExtraiCopia(zip(), nova, l.entradas, b);
        EXPECT_EQ(rn.codigo, resultadoZip::Sucesso);
        EXPECT_FALSE(rn.incompleta())
            << b.falhas.join(' ').toStdString() << b.detalhes.join(' ').toStdString();
        EXPECT_EQ(rn.arquivos, l.entradas.size());
        bancos.clear();
        for (const BancoRestaurado& b : rn.bancos) {
            bancos << b.entrada;
            EXPECT_EQ(b.nome, QStringLiteral("Clínica Exemplo"));
        }
        EXPECT_EQ(bancos, c.bancos);
        for (const QString& e : l.entradas) {
            if (e.endsWith(QLatin1String("ZubWin.Mdb")) && !e.contains(QLatin1String("anexos")))
                EXPECT_TRUE(QFileInfo(nova + e).isFile()) << e.toStdString();
            else
                EXPECT_EQ(leArquivo("nova/Dados/" + e), leArquivo("Dados/" + e)) << e.toStdString();
        }
        QDir(caminho("nova")).removeRecursively();
        // The case's files go, for the next case.
        if (c.limpa)
            c.limpa();
        for (const QString& n : nomesDosDados())
            if (!nomesAntes.contains(n)) {
                const QString c2 = dados() + n;
                if (QFileInfo(c2).isDir() && !QFileInfo(c2).isSymLink())
                    QDir(c2).removeRecursively();
                else
                    QFile::remove(c2);
            }
    }
}

// The backup checks each database the program reads as its restore would, on a copy of it beside
// it; a copy cut short is never read as the database. Where the copy cannot be written whole (a
// full disk: a child process whose files cannot grow past 64 KiB, which cuts the copy of a larger
// database short), what the file holds is checked where it lies. Either way a sound database of
// many blocks is taken, and one the restore refuses (another provider's rows, in a registered
// provider's folder) is left out and named for what it holds.
TEST_F(CopiaRestauravelTeste, BancoConferidoSoNumaCopiaInteira) {
    bdPrestador.executa(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                       "INSERT INTO AbaMedi (Med_Codi, Med_Desc) SELECT printf('%05d', i), "
                       "'MEDICAMENTO DE TESTE NUMERO ' || i FROM n"));
    ASSERT_GT(QFileInfo(arquivoPrestador()).size(), 256 << 10);
    cadastra(QStringLiteral("000555"));
    QDir().mkpath(caminho("Dados/Cod000555"));
    gravaArquivo("Dados/Cod000555/ZubWin.Mdb", leArquivo("Dados/Cod000123/ZubWin.Mdb"));
    const QString pastaDados = dados();
    // What the examination took and left out, as it should be; else what it was, on the error
    // output (a child's expectations do not reach the test).
    const auto confere = [pastaDados]() {
        const ExameCopia e = ExaminaPastaDados(pastaDados);
        QStringList tomados, deixados;
        for (const ArquivoCopia& a : e.arquivos)
            tomados << a.nome;
        for (const ArquivoDeixado& d : e.deixados)
            deixados << d.nome + QStringLiteral(": ") + d.motivo;
        const bool ok = tomados.contains(QStringLiteral("Cod000123/ZubWin.Mdb")) &&
                        tomados.contains(QStringLiteral("ZubWin.Mdb")) &&
                        deixados == QStringList{QStringLiteral(
                                        "Cod000555/ZubWin.Mdb: o banco é do prestador 123, e não do 555, e a "
                                        "restauração não o aceitaria")};
        if (!ok)
            std::fprintf(stderr, "tomados: %s\ndeixados: %s\n", qPrintable(tomados.join(QLatin1Char(' '))),
                         qPrintable(deixados.join(QStringLiteral(" | "))));
        return ok;
    };
    EXPECT_TRUE(confere());
    EXPECT_TRUE(EmDiscoLimitado(64 << 10, confere));
    // Nothing of the checks is left in the data folder.
    for (const QString& n : nomesDosDados())
        EXPECT_FALSE(n.contains(QLatin1String(".zubwin-restauracao"))) << n.toStdString();
    descadastra(QStringLiteral("000555"));
}

// A row of the configuration database writes its code with any number of digits, leading zeros
// or not: the opening, the backup and the restore read its database in the same place ("Cod"
// and the row's text), and compare its code as digits (1, 18 and 19 digits, the largest 64-bit
// number among them, and 20 and 21, past any). Where the database's provider row holds that
// number (up to 19 digits), the backup takes it and its restore puts it back; past what the
// row's integer holds, the backup names it for the row, as its restore refuses it, and never as
// a code no row holds.
TEST_F(CopiaRestauravelTeste, CodigosDeQualquerTamanhoNoMesmoLugarParaAAberturaACopiaEARestauracao) {
    struct Recusas : Registra {
        QStringList recusados; // "entry: what differs"
        void bancoRecusado(const QString& n, int m, const QString& d) override {
            recusados << n + QStringLiteral(": ") + d;
            naoPodeRestaurar(n, m);
        }
    };
    struct Caso {
        const char* numero;
        bool guardado; // the provider row holds its number
    };
    const Caso casos[] = {
        {"7", true},
        {"0000007", true},
        {"123456789012345678", true},
        {"000123456789012345678", true},
        {"9223372036854775807", true},
        {"09223372036854775807", true},
        {"18446744073709551616", false},
        {"0018446744073709551616", false},
        {"123456789012345678901", false},
        {"000123456789012345678901", false},
    };
    const QByteArray vivo = leArquivo("Dados/Cod000123/ZubWin.Mdb");
    const auto semZeros = [](QString n) {
        while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
            n.remove(0, 1);
        return n;
    };
    const auto banco = [](const Caso& c) {
        return QStringLiteral("Cod") + QString::fromLatin1(c.numero) + QStringLiteral("/ZubWin.Mdb");
    };
    for (const Caso& c : casos) {
        cadastra(QString::fromLatin1(c.numero));
        QDir().mkpath(dados() + QStringLiteral("Cod") + QString::fromLatin1(c.numero));
        gravaArquivo(QStringLiteral("Dados/") + banco(c), vivo);
        sql(dados() + banco(c),
            QStringLiteral("UPDATE Prestador SET Numero = %1").arg(semZeros(QString::fromLatin1(c.numero))));
    }

    // The opening reads the database of the row's folder (one whose number is past what the
    // program's current provider holds then fails on that number, and says so: not on its place).
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        sql(caminhoBD, QStringLiteral("UPDATE Prestadores SET Atual = (Numero = ?)"),
            {QString::fromLatin1(c.numero)});
        (void)AbreBD();
        EXPECT_EQ(QFileInfo(caminhoBDPrestador).canonicalFilePath(),
                  QFileInfo(dados() + banco(c)).canonicalFilePath());
        dialogos().limpa();
    }
    sql(caminhoBD, QStringLiteral("UPDATE Prestadores SET Atual = (Numero = '000123')"));
    ASSERT_TRUE(AbreBD());

    // The backup takes the database of each row whose provider row holds its number, and names
    // each other one for what its provider row holds.
    Registra a;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
    ASSERT_EQ(r.codigo, resultadoZip::Sucesso);
    const ListagemCopia l = ListaCopia(zip());
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    QMap<QString, QString> deixados;
    for (const ArquivoDeixado& d : r.deixados)
        deixados.insert(d.nome, d.motivo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(DestinoDaEntrada(banco(c), {}).numero, semZeros(QString::fromLatin1(c.numero)));
        EXPECT_EQ(l.entradas.contains(banco(c)), c.guardado);
        EXPECT_EQ(deixados.contains(banco(c)), !c.guardado);
        if (!c.guardado) {
            EXPECT_TRUE(deixados.value(banco(c)).endsWith(
                QStringLiteral(", e não do %1, e a restauração não o aceitaria")
                    .arg(semZeros(QString::fromLatin1(c.numero)))))
                << deixados.value(banco(c)).toStdString();
        }
    }

    // Its restore, into an empty data folder, puts each one back where the opening reads it.
    Registra b;
    const ResultadoCopia rn = ExtraiCopia(zip(), caminho("nova/Dados/"), l.entradas, b);
    EXPECT_FALSE(rn.incompleta()) << b.falhas.join(' ').toStdString();
    QStringList restaurados;
    for (const BancoRestaurado& x : rn.bancos)
        restaurados << x.entrada + QLatin1Char(' ') + x.codigo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(restaurados.contains(banco(c) + QLatin1Char(' ') + semZeros(QString::fromLatin1(c.numero))),
                  c.guardado)
            << restaurados.join(", ").toStdString();
    }

    // Those the backup named, the restore refuses for the same reason.
    for (const Caso& c : casos) {
        if (c.guardado)
            continue;
        SCOPED_TRACE(c.numero);
        EscreveZipForjado(caminho("forjada.zip"),
                          {{banco(c).toUtf8(), leArquivo(QStringLiteral("Dados/") + banco(c))}});
        Recusas rc;
        const ResultadoCopia rr =
            ExtraiCopia(caminho("forjada.zip"), caminho("nova2/Dados/"), {banco(c)}, rc);
        EXPECT_EQ(rr.arquivos, 0);
        EXPECT_EQ(rc.falhas, QStringList{banco(c) + QStringLiteral(":%1").arg(motivoZip::OutroPrestador)});
        ASSERT_EQ(rc.recusados.size(), 1);
        EXPECT_EQ(rc.recusados[0].section(QStringLiteral(": "), 1) +
                      QStringLiteral(", e a restauração não o aceitaria"),
                  deixados.value(banco(c)));
    }
}

// The backup checks the databases on copies beside them and leaves the data folder as it found
// it; what a backup killed during that check left beside a database goes.
TEST_F(CopiaRestauravelTeste, CopiaNaoDeixaNadaNaPastaDeDados) {
    const QStringList antes = nomesDosDados();
    QDir().mkpath(dados() + QStringLiteral("Cod000123/.zubwin-restauracao"));
    QDir().mkpath(dados() + QStringLiteral(".zubwin-restauracao"));
    gravaArquivo("Dados/Cod000123/.zubwin-restauracao/obra.restaurando-7", leArquivo("Dados/ZubWin.Mdb"));
    gravaArquivo("Dados/.zubwin-restauracao/obra.restaurando-8", leArquivo("Dados/ZubWin.Mdb"));
    Registra a;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
    ASSERT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_TRUE(r.deixados.isEmpty());
    EXPECT_EQ(nomesDosDados(), antes);
    EXPECT_TRUE(ListaCopia(zip()).entradas.contains(QStringLiteral("Cod000123/ZubWin.Mdb")));
}

// A backup whose only provider database lies where the opening never reads it: each file is
// restored as the user's file it is, and the result says that no provider database was put in
// place; the program goes on reading the live one. Where the opening reads it, the result
// names the database and its provider.
TEST_F(CopiaRestauravelTeste, RestauracaoDizQuaisBancosDePrestadorSubstituiu) {
    const QByteArray banco = bancoSemNotas();
    const auto antes = tabelas();
    const char* nomes[] = {
        "Cod000123/ZubWin.Mdb ",            // a blank at the end
        "Cod000123/ZubW\xc4\xb1n.Mdb",      // dotless i
        "Cod000123/ZubWin\xe2\x80\x8b.Mdb", // zero-width space
        "Cod000123/ZubWin.\xd0\x9c"
        "db", // Cyrillic capital em
        "Cod\xef\xbc\x90\xef\xbc\x90\xef\xbc\x90"
        "123/ZubWin.Mdb",               // fullwidth digits
        "Cod000123/ZubWin.Mdb\xcc\x81", // combining acute accent
        "Cod000123/anexos/ZubWin.Mdb",
        "Cod000123/ZubWin-copia.mdb",
    };
    for (const char* nome : nomes) {
        SCOPED_TRACE(nome);
        EscreveZipForjado(caminho("forjada.zip"), {{nome, banco}});
        const ListagemCopia l = ListaCopia(caminho("forjada.zip"));
        ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
        Registra a;
        const ResultadoCopia r = RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), l.entradas, a);
        EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
        EXPECT_FALSE(r.incompleta()) << a.falhas.join(' ').toStdString();
        EXPECT_EQ(r.arquivos, 1);
        EXPECT_TRUE(r.bancos.isEmpty());
        EXPECT_EQ(leArquivo(QStringLiteral("Dados/") + QString::fromUtf8(nome)), banco);
        EXPECT_EQ(tabelas(), antes);
        QFile::remove(dados() + QString::fromUtf8(nome));
    }
    // Where the program reads it: named, with its provider; kept at the user's word: named so.
    EscreveZipForjado(caminho("forjada.zip"), {{"Cod000123/ZubWin.Mdb", banco}});
    struct Mantem : Registra {
        Resposta substitui(const QString&) override { return Resposta::Nao; }
    } mantem;
    const ResultadoCopia m =
        RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), {"Cod000123/ZubWin.Mdb"}, mantem);
    EXPECT_TRUE(m.bancos.isEmpty());
    ASSERT_EQ(m.bancosMantidos.size(), 1);
    EXPECT_EQ(m.bancosMantidos[0].entrada, QStringLiteral("Cod000123/ZubWin.Mdb"));
    EXPECT_EQ(tabelas(), antes);
    Registra a;
    const ResultadoCopia r =
        RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), {"Cod000123/ZubWin.Mdb"}, a);
    ASSERT_EQ(r.bancos.size(), 1);
    EXPECT_EQ(r.bancos[0].entrada, QStringLiteral("Cod000123/ZubWin.Mdb"));
    EXPECT_EQ(r.bancos[0].codigo, QStringLiteral("123"));
    EXPECT_EQ(r.bancos[0].nome, QStringLiteral("Clínica Exemplo"));
    EXPECT_TRUE(r.bancosMantidos.isEmpty());
    EXPECT_NE(tabelas(), antes);
}

// What stands at a restored file's place and is no ordinary file (a link, a FIFO), or a link
// in the place of one of its folders, is refused and stays as it is: the file a link points
// to is not written, and a FIFO does not hold the restore.
TEST_F(CopiaRestauravelTeste, LinkOuFilaNoLugarDoArquivoERecusado) {
    gravaArquivo("fora.txt", "de fora");
    QDir().mkpath(caminho("pasta-de-fora"));
    const QByteArray anexo = QFile::encodeName(caminho("Dados/Cod000123/anexos/laudo.txt"));
    const QByteArray pastaAnexos = QFile::encodeName(caminho("Dados/Cod000123/anexos"));
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<bool()> ficou;
    };
    const auto tipo = [](const QByteArray& c) {
        struct stat st {};
        return ::lstat(c.constData(), &st) == 0 ? st.st_mode & S_IFMT : mode_t(0);
    };
    const QList<Caso> casos = {
        {"atalho para um arquivo",
         [&] {
             ASSERT_EQ(::unlink(anexo.constData()), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(caminho("fora.txt")).constData(), anexo.constData()), 0);
         },
         [&] { return tipo(anexo) == S_IFLNK; }},
        {"fila",
         [&] {
             ASSERT_EQ(::unlink(anexo.constData()), 0);
             ASSERT_EQ(::mkfifo(anexo.constData(), 0600), 0);
         },
         [&] { return tipo(anexo) == S_IFIFO; }},
        {"atalho no lugar da pasta",
         [&] {
             ASSERT_TRUE(QDir(caminho("Dados/Cod000123/anexos")).removeRecursively());
             ASSERT_EQ(
                 ::symlink(QFile::encodeName(caminho("pasta-de-fora")).constData(), pastaAnexos.constData()),
                 0);
         },
         [&] { return tipo(pastaAnexos) == S_IFLNK && QDir(caminho("pasta-de-fora")).isEmpty(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        EscreveZipForjado(caminho("forjada.zip"), {{"Cod000123/anexos/laudo.txt", "novo"}});
        Registra a;
        const ResultadoCopia r =
            RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), {"Cod000123/anexos/laudo.txt"}, a);
        EXPECT_EQ(r.arquivos, 0);
        EXPECT_TRUE(r.incompleta());
        EXPECT_EQ(a.falhas,
                  QStringList{QStringLiteral("Cod000123/anexos/laudo.txt:%1").arg(motivoZip::NaoRestaurada)});
        EXPECT_TRUE(c.ficou());
        EXPECT_EQ(leArquivo("fora.txt"), "de fora");
        // Back as it was, for the next case.
        ::unlink(anexo.constData());
        ::unlink(pastaAnexos.constData());
        gravaLaudo();
    }
}

// An archive (of another version, or made by hand) whose names differ only in case in one of
// their folders: the restore checks each entry by the backup's rule, in place and into an empty
// data folder alike. The database the program reads is restored; the other spelling is refused
// with the one restored in its place.
TEST_F(CopiaRestauravelTeste, GrafiasDaMesmaPastaNaCopiaRestauramUmaSo) {
    const QByteArray banco = bancoSemNotas();
    QDir().mkpath(caminho("Dados/Anexos"));
    QDir().mkpath(caminho("Dados/anexos"));
    EscreveZipForjado(caminho("forjada.zip"), {{"Anexos/a.pdf", "a"},
                                               {"COD000123/x.pdf", "x"},
                                               {"Cod000123/ZubWin.Mdb", banco},
                                               {"anexos/b.pdf", "b"}});
    const ListagemCopia l = ListaCopia(caminho("forjada.zip"));
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    for (const QString& pasta : {dados(), caminho("nova/Dados/")}) {
        SCOPED_TRACE(pasta.toStdString());
        Registra a;
        const ResultadoCopia r = pasta == dados()
                                     ? RestauraCopiaSeguranca(caminho("forjada.zip"), pasta, l.entradas, a)
                                     : ExtraiCopia(caminho("forjada.zip"), pasta, l.entradas, a);
        EXPECT_EQ(r.arquivos, 2);
        EXPECT_EQ(a.falhas, (QStringList{QStringLiteral("COD000123/x.pdf:%1").arg(motivoZip::GrafiaNaCopia),
                                         QStringLiteral("anexos/b.pdf:%1").arg(motivoZip::GrafiaNaCopia)}));
        EXPECT_EQ(a.detalhes, (QStringList{"COD000123/x.pdf: \"Cod000123\"", "anexos/b.pdf: \"Anexos\""}));
        ASSERT_EQ(r.bancos.size(), 1);
        EXPECT_EQ(r.bancos[0].entrada, QStringLiteral("Cod000123/ZubWin.Mdb"));
        EXPECT_FALSE(QFileInfo::exists(pasta + "anexos/b.pdf"));
        EXPECT_FALSE(QFileInfo::exists(pasta + "COD000123"));
    }
}

// Past the most a backup holds, the last files by name are left out and named; never a database
// the program reads, though it sorts last.
TEST_F(CopiaRestauravelTeste, CopiaDeMaisArquivosQueARestauracaoAceitaNomeiaOsQueSobram) {
    struct Caso {
        const char* pasta;    // of the 2,000 files
        QStringList deixados; // by name
    };
    const Caso casos[] = {
        // After the provider's files by name: the last three of them go.
        {"muitos", {"muitos/1997.txt", "muitos/1998.txt", "muitos/1999.txt"}},
        // Before them: the two databases the program reads are the last but one by name.
        {"Anexos", {"Anexos/1998.txt", "Anexos/1999.txt", "Cod000123/anexos/laudo.txt"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = QString::fromUtf8(c.pasta);
        QDir().mkpath(caminho("Dados/" + pasta));
        for (int i = 0; i < MaximoEntradasCopia; ++i)
            gravaArquivo(QStringLiteral("Dados/%1/%2.txt").arg(pasta).arg(i, 4, 10, QLatin1Char('0')), "x");
        AcompanhaZip a;
        const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
        ASSERT_EQ(r.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(r.arquivos, MaximoEntradasCopia);
        // The data folder holds 2,003 files.
        QStringList deixados;
        for (const ArquivoDeixado& d : r.deixados) {
            deixados << d.nome;
            EXPECT_TRUE(d.motivo.contains(QStringLiteral("2000 arquivos"))) << d.motivo.toStdString();
        }
        EXPECT_EQ(deixados, c.deixados);
        const ListagemCopia l = ListaCopia(zip());
        EXPECT_EQ(l.codigo, resultadoZip::Sucesso);
        EXPECT_EQ(l.entradas.size(), MaximoEntradasCopia);
        EXPECT_TRUE(l.entradas.contains(QStringLiteral("Cod000123/ZubWin.Mdb")));
        EXPECT_TRUE(l.entradas.contains(QStringLiteral("ZubWin.Mdb")));
        // Its restore puts every file back, the work files of a whole folder held at once.
        AcompanhaZip b;
        const ResultadoCopia rr = RestauraCopiaSeguranca(zip(), dados(), l.entradas, b);
        EXPECT_EQ(rr.codigo, resultadoZip::Sucesso);
        EXPECT_FALSE(rr.incompleta()) << rr.ignorados.value(0).toStdString();
        EXPECT_EQ(rr.arquivos, MaximoEntradasCopia);
        ASSERT_TRUE(QDir(caminho("Dados/" + pasta)).removeRecursively());
    }
}

// The restore's one case rule, in place and into an empty data folder alike: of two names in an
// archive that differ only in case, whole or in a folder, the one the program reads (else the
// first) is restored and the other refused alone, with the spelling restored in its place.
TEST_F(CopiaRestauravelTeste, NomesQueDiferemSoNaCaixaRecusamSoUmaEntrada) {
    const QByteArray banco = bancoSemNotas();
    struct Caso {
        const char* nome;
        QList<EntradaForjada> entradas;
        int arquivos;     // restored
        QString recusada; // refused, with the spelling restored
        QString grafia;
    };
    const QList<Caso> casos = {
        {"arquivos",
         {{"Cod000123/novos/Laudo.txt", "x"}, {"Cod000123/novos/laudo.TXT", "y"}},
         1,
         "Cod000123/novos/laudo.TXT",
         "Cod000123/novos/Laudo.txt"},
        {"pastas",
         {{"Cod000123/Fotos/", ""}, {"Cod000123/FOTOS/", ""}},
         0,
         "Cod000123/FOTOS/",
         "Cod000123/Fotos"},
        // The database the program reads wins, though it comes second.
        {"bancos",
         {{"Cod000123/ZUBWIN.MDB", banco}, {"Cod000123/ZubWin.Mdb", banco}},
         1,
         "Cod000123/ZUBWIN.MDB",
         "Cod000123/ZubWin.Mdb"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EscreveZipForjado(caminho("forjada.zip"), c.entradas);
        const ListagemCopia l = ListaCopia(caminho("forjada.zip"));
        ASSERT_EQ(l.codigo, resultadoZip::Sucesso) << l.invalida.toStdString();
        ASSERT_EQ(l.entradas.size(), 2);
        for (const QString& pasta : {dados(), caminho("nova/Dados/")}) {
            SCOPED_TRACE(pasta.toStdString());
            Registra a;
            const ResultadoCopia r =
                pasta == dados() ? RestauraCopiaSeguranca(caminho("forjada.zip"), pasta, l.entradas, a)
                                 : ExtraiCopia(caminho("forjada.zip"), pasta, l.entradas, a);
            EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
            EXPECT_EQ(r.arquivos, c.arquivos) << a.falhas.join(' ').toStdString();
            EXPECT_EQ(a.falhas,
                      QStringList{c.recusada + QStringLiteral(":%1").arg(motivoZip::GrafiaNaCopia)});
            EXPECT_EQ(a.detalhes, QStringList{c.recusada + QStringLiteral(": \"%1\"").arg(c.grafia)});
            EXPECT_TRUE(QFileInfo::exists(pasta + c.grafia));
        }
        QDir(caminho("nova")).removeRecursively();
    }
    EXPECT_TRUE(linhas(arquivoPrestador(), QStringLiteral("SELECT * FROM NotaDes")).isEmpty());
}

// A folder that cannot be read is named, with why, and what it holds is not in the backup (the
// reading is made to fail: as root every folder reads).
TEST_F(CopiaRestauravelTeste, PastaQueNaoPodeSerLidaENomeada) {
    const QString anexos = QDir::cleanPath(dados() + QStringLiteral("Cod000123/anexos"));
    int lidas = 0;
    const ExameCopia e = ExaminaPastaDados(dados(), [&](const QByteArray& pasta, QList<QByteArray>& nomes) {
        ++lidas;
        if (QDir::cleanPath(QFile::decodeName(pasta)) == anexos)
            return EACCES;
        for (const QString& n :
             QDir(QFile::decodeName(pasta))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            nomes << QFile::encodeName(n);
        return 0;
    });
    EXPECT_GE(lidas, 3);
    ASSERT_EQ(e.deixados.size(), 1);
    EXPECT_EQ(e.deixados[0].nome, QStringLiteral("Cod000123/anexos/"));
    EXPECT_EQ(
        e.deixados[0].motivo,
        QStringLiteral("a pasta não pode ser lida (não há permissão de leitura), e a cópia não guarda o que "
                       "ela contém"));
    QStringList nomes;
    for (const ArquivoCopia& a : e.arquivos)
        nomes << a.nome;
    EXPECT_TRUE(nomes.contains(QStringLiteral("Cod000123/ZubWin.Mdb")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("Cod000123/anexos/laudo.txt")));
    // The system's reading takes it.
    bool achou = false;
    for (const ArquivoCopia& a : ExaminaPastaDados(dados()).arquivos)
        achou = achou || a.nome == QStringLiteral("Cod000123/anexos/laudo.txt");
    EXPECT_TRUE(achou);
}

// A user's file named like a restore's work file is backed up, restored, and never removed by
// a restore; the restore's own work files are kept out of the user's way.
TEST_F(CopiaRestauravelTeste, ArquivoDoUsuarioComNomeDeObraNuncaSai) {
    gravaArquivo("Dados/Cod000123/anexos/laudo.pdf.restaurando-1", "do usuário");
    AcompanhaZip a;
    const ResultadoCopia r = FazCopiaSeguranca(dados(), caminho("destino"), a);
    ASSERT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_TRUE(r.deixados.isEmpty());
    const ListagemCopia l = ListaCopia(zip());
    EXPECT_TRUE(l.entradas.contains(QStringLiteral("Cod000123/anexos/laudo.pdf.restaurando-1")));
    QFile::remove(caminho("Dados/Cod000123/anexos/laudo.pdf.restaurando-1"));
    Registra b;
    EXPECT_EQ(RestauraCopiaSeguranca(zip(), dados(), l.entradas, b).arquivos, 4)
        << b.falhas.join(' ').toStdString();
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.pdf.restaurando-1"), "do usuário");
    // A restore that does not hold it leaves it alone.
    EscreveZipForjado(caminho("forjada.zip"), {{"Cod000123/anexos/laudo.txt", "novo"}});
    EXPECT_EQ(
        RestauraCopiaSeguranca(caminho("forjada.zip"), dados(), {"Cod000123/anexos/laudo.txt"}, b).arquivos,
        1);
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.pdf.restaurando-1"), "do usuário");
    // No work folder is left behind.
    for (const QString& n : QDir(dados()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(n.startsWith(QLatin1Char('.'))) << n.toStdString();
}

TEST_F(CopiaRestauravelTeste, EntradaCifradaEDitaAssim) {
    int erro = 0;
    zip_t* z =
        zip_open(QFile::encodeName(caminho("cifrada.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_TRUE(z);
    const QByteArray conteudo("segredo");
    zip_source_t* s = zip_source_buffer(z, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
    const zip_int64_t i = zip_file_add(z, "Cod000123/anexos/laudo.txt", s, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0);
    const zip_uint16_t metodo =
        zip_encryption_method_supported(ZIP_EM_AES_256, 1) ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), metodo, "senha"), 0);
    ASSERT_EQ(zip_close(z), 0);
    Registra a;
    const ResultadoCopia r = RestauraCopiaSeguranca(caminho("cifrada.zip"), dados(),
                                                    ListaCopia(caminho("cifrada.zip")).entradas, a);
    EXPECT_EQ(a.falhas,
              QStringList{QStringLiteral("Cod000123/anexos/laudo.txt:%1").arg(motivoZip::Criptografado)});
    EXPECT_TRUE(r.incompleta());
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo");
}

// A full disk says so, with the file: during a restore (the file is not restored, the old one
// stays) and during a backup (the previous backup stays).
TEST_F(CopiaRestauravelTeste, DiscoCheioEDitoComOArquivo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "um disco pequeno de verdade exige root";
    const QByteArray grande(1 << 20, 'g');
    EscreveZipForjado(caminho("grande.zip"), {{"Cod000123/anexos/laudo.txt", grande}});
    const QString pastaAnexos = caminho("Dados/Cod000123/anexos");
    const QString pastaDados = dados(), arquivo = caminho("grande.zip");
    // The attachments' folder on a disk of 128 KiB (the restore's own check of the free space
    // looks at the data folder, which has room).
    EXPECT_TRUE(ComMontagem(pastaAnexos, DiscoPequeno, [&] {
        QFile f(pastaAnexos + "/laudo.txt");
        if (!f.open(QIODevice::WriteOnly) || f.write("laudo") != 5)
            return false;
        f.close();
        Registra a;
        const ResultadoCopia r = ExtraiCopia(arquivo, pastaDados, {"Cod000123/anexos/laudo.txt"}, a);
        QFile antigo(pastaAnexos + "/laudo.txt");
        return r.incompleta() && antigo.open(QIODevice::ReadOnly) && antigo.readAll() == "laudo" &&
               a.detalhes == QStringList{"Cod000123/anexos/laudo.txt: o disco está cheio"} &&
               a.falhas ==
                   QStringList{QStringLiteral("Cod000123/anexos/laudo.txt:%1").arg(motivoZip::NaoRestaurada)};
    }));

    // Data that does not compress, so that the archive does not fit either.
    QByteArray aleatorio(1 << 20, '\0');
    for (int i = 0; i < aleatorio.size(); ++i)
        aleatorio[i] = char((i * 7919) ^ (i >> 9));
    gravaArquivo("Dados/Cod000123/anexos/grande.bin", aleatorio);
    const QString destino = caminho("destino"), arquivoZip = zip();
    EXPECT_TRUE(ComMontagem(destino, DiscoPequeno, [&] {
        AcompanhaZip nada;
        const ResultadoCopia r = CompactaPastaDados(pastaDados, arquivoZip, nada);
        return r.codigo == resultadoZip::ImpossivelCriarArquivo && r.erroSistema == ENOSPC &&
               r.arquivoErro == arquivoZip && QDir(destino).entryList(QDir::Files | QDir::Hidden).isEmpty();
    }));
}

// A data folder that cannot be written is told as such, not as a user logged in elsewhere nor as
// an access error on a lock file.
TEST_F(CopiaRestauravelTeste, PastaDeDadosSoDeLeituraEDitaAssim) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "montar uma pasta só de leitura exige root";
    FechaBancos();
    const QString pasta = dados();
    EXPECT_TRUE(ComMontagem(pasta, SoLeitura, [&] {
        UsoExclusivo uso;
        return !uso.ok() && uso.erroSistema() == EROFS &&
               QDir(uso.arquivoErro()).canonicalPath() == QDir(pasta).canonicalPath();
    }));
    ASSERT_TRUE(AbreBD());
    // Writable, the same use is had.
    UsoExclusivo uso;
    EXPECT_TRUE(uso.ok());
    EXPECT_EQ(uso.erroSistema(), 0);
    uso.libera();
    ASSERT_TRUE(AbreBD());
}

} // namespace copia_restauravel_teste
} // namespace zub::teste
