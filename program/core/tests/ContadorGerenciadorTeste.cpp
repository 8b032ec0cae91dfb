#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/ContadorGerenciador.h"
#include "program/core/Globais.h"
#include "program/core/bd/tests/FusoHorario.h"
#include "program/core/tests/AmbienteCaminhos.h"
#include "testsupport/AmbienteTeste.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace zub;

namespace {
using ContadorGerenciador = AmbienteCaminhos;

// The change time of a file, to the nanosecond.
struct timespec Alteracao(const QString& caminho) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0) << caminho.toStdString();
    return st.st_ctim;
}

bool Depois(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Waits until the file system's clock has passed the change time of `caminho`: the kernel stamps
// changes at its clock tick (a few milliseconds), so a change made at once could get the same time.
// Probed on a file of the same folder.
void DepoisDaAlteracaoDe(const QString& caminho) {
    const struct timespec referencia = Alteracao(caminho);
    const QString sonda = QFileInfo(caminho).absolutePath() + "/.sonda-relogio";
    for (int i = 0; i < 2000; ++i) {
        QFile f(sonda);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("x");
        f.close();
        if (Depois(Alteracao(sonda), referencia)) {
            QFile::remove(sonda);
            return;
        }
        ::usleep(1000);
    }
    FAIL() << "o relógio dos arquivos não andou";
}

// An outside program run with its arguments as they are (no shell); fails the test unless it ends well.
void Executa(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    ASSERT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAll().toStdString();
}

} // namespace

// The counter of transmissions, as the start-up reads it and as every transmission's reservation
// reads it: one reader, the last line of a key written twice, and a value that is no counter
// refused (told at the start-up, raised naming the file at the reservation), never read as 0.
TEST_F(ContadorGerenciador, ContadorUmLeitorQueRecusaOQueNaoENumero) {
    struct Caso {
        QByteArray linhas; // the counter's lines of the file
        QString lido;      // what the reader gives (empty: refused)
    };
    const Caso casos[] = {
        {"contadorNubrixel=41", "41"},
        {"contadorNubrixel=0", "0"},
        {"contadorNubrixel=007", "007"},
        {"contadorNubrixel=999999999", "999999999"},
        {"contadorNubrixel=1000000000", "1000000000"}, // ten digits, stepped from 999999999
        {"contadorNubrixel=999999999999999", "999999999999999"},
        {"contadorNubrixel=7\r\ncontadorNubrixel=41", "41"},
        {"contadorNubrixel=41\r\ncontadorNubrixel=7", "7"},
        {"contadorNubrixel=41\r\ncontadorNubrixel=abc", ""},
        {"contadorNubrixel=abc", ""},
        {"contadorNubrixel=-5", ""},
        {"contadorNubrixel=+5", ""},
        {"contadorNubrixel=0x29", ""},
        {"contadorNubrixel=1e300", ""},
        {"contadorNubrixel=41.0", ""},
        {"contadorNubrixel= 41", ""},
        {"contadorNubrixel=41 ", ""},
        {"contadorNubrixel=4 1", ""},
        {"contadorNubrixel=\xd9\xa4\xd9\xa1", ""},         // Arabic-Indic digits
        {"contadorNubrixel=\xef\xbc\x94\xef\xbc\x91", ""}, // full-width digits
        {"contadorNubrixel=1000000000000000", ""},         // beyond what the step advances
        {"contadorNubrixel=41\r\ncontadorNubrixel=4\x01"
         "1",
         ""},
    };
    caminhoAplicacao = pasta();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas.toStdString());
        dialogos().limpa();
        contadorNubrixel = "12";
        const QByteArray conteudo = "pastaSMH=" + caminho("SMH/").toUtf8() + "\r\n" + c.linhas + "\r\n";
        gravaArquivo("gerenciador.txt", conteudo);
        // The start-up: a counter it refuses is told and never stands as a number.
        carregaGerenciador();
        if (!c.lido.isEmpty()) {
            EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join("|").toStdString();
            EXPECT_EQ(contadorNubrixel, c.lido);
            EXPECT_EQ(ContadorGravado(), c.lido);
            continue;
        }
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].contains("contadorNubrixel"))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_FALSE(ContadorValido(contadorNubrixel)) << contadorNubrixel.toStdString();
        // The reservation's reader: refused, naming the file, whatever the start-up took.
        for (const QString& memoria : QStringList{contadorNubrixel, QStringLiteral("12")}) {
            contadorNubrixel = memoria;
            try {
                ContadorGravado();
                ADD_FAILURE() << "lido como " << ContadorGravado().toStdString();
            } catch (const Erro& e) {
                EXPECT_TRUE(e.descricao().contains(caminho("gerenciador.txt")))
                    << e.descricao().toStdString();
                EXPECT_TRUE(e.descricao().contains("nenhum arquivo foi transmitido"))
                    << e.descricao().toStdString();
                // The number is the history's to tell: the clerk is never asked to type one.
                EXPECT_TRUE(e.descricao().contains("deixe nele a linha contadorNubrixel= sem número"))
                    << e.descricao().toStdString();
                EXPECT_FALSE(e.descricao().contains("número da última")) << e.descricao().toStdString();
            }
        }
        // A rewrite of the file (the options' window) never turns it into a number the program
        // vouches for: what the start-up kept is refused again, a counter it cleared is written
        // without a number and stays unsure (the history decides).
        contadorNubrixel = "12";
        carregaGerenciador();
        try {
            EscreveGerenciador();
        } catch (const Erro&) {
        }
        if (contadorNubrixel.isEmpty()) {
            EXPECT_EQ(ContadorGravado(), "0");
            EXPECT_TRUE(ContadorIncerto());
        } else {
            EXPECT_THROW(ContadorGravado(), Erro);
        }
    }
}

// An empty file, or a counter line without a number (what the options' window writes back from an
// empty counter), holds no counter: the value the start-up took when it is a counter, else "0", and
// the counter is unsure (the history decides before the name goes). The start-up does not refuse it,
// and a rewrite by the program's own writer keeps it unsure. Without the file there is no counter.
TEST_F(ContadorGerenciador, ContadorVazioFicaIncerto) {
    caminhoAplicacao = pasta();
    const struct {
        QByteArray conteudo;
        QString memoria; // what the start-up took
        QString lido;
    } casos[] = {
        {"", "50", "50"},
        {"", "", "0"},
        {"", "5a", "0"},
        {"contadorNubrixel=\r\n", "50", "50"},
        {"contadorNubrixel=\r\n", "", "0"},
        {"caminhoBD=Dados/ZubCustomiza.mdb\r\ncontadorNubrixel=\r\npastaSMH=SMH/\r\n", "", "0"},
        {"contadorNubrixel=41\r\ncontadorNubrixel=\r\n", "", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString() + " / " + c.memoria.toStdString());
        gravaArquivo("gerenciador.txt", c.conteudo);
        contadorNubrixel = c.memoria;
        EXPECT_EQ(ContadorGravado(), c.lido);
        EXPECT_TRUE(ContadorIncerto());
        dialogos().limpa();
        carregaGerenciador();
        for (const QString& m : dialogos().mensagens())
            EXPECT_FALSE(m.contains("contador", Qt::CaseInsensitive)) << m.toStdString();
        EscreveGerenciador();
        EXPECT_TRUE(ContadorIncerto()) << "escrito de novo pelo programa, continua incerto";
        ConfirmaContador();
    }
    QFile::remove(caminho("gerenciador.txt"));
    contadorNubrixel = "50";
    EXPECT_THROW(ContadorGravado(), Erro) << "sem o arquivo não há contador";
}

// The counter is sure only in the file the program's writer wrote last: the counter typed in (even
// the one it held), a path edited by hand, the file emptied, removed, replaced by a copy (even of the
// same bytes), the same bytes written back in place, or the writer's stamp gone or changed, make it
// unsure; and a rewrite by the program (the options' window) keeps it so until the history has been
// read.
TEST_F(ContadorGerenciador, ContadorSoECertoNoArquivoQueOProgramaGravou) {
    CarregaCaminhos();
    const struct {
        const char* forma;
        std::function<void()> mexe;
        bool incerto;
    } casos[] = {
        {"nada mexido", [] {}, false},
        {"o mesmo conteúdo regravado no lugar",
         [this] {
             DepoisDaAlteracaoDe(caminho("gerenciador.txt"));
             gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
         },
         true},
        {"contador digitado",
         [this] {
             gravaArquivo(
                 "gerenciador.txt",
                 leArquivo("gerenciador.txt").replace("contadorNubrixel=9\r\n", "contadorNubrixel=12\r\n"));
         },
         true},
        {"contador digitado com o mesmo número, sem o fim de linha CR",
         [this] {
             gravaArquivo(
                 "gerenciador.txt",
                 leArquivo("gerenciador.txt").replace("contadorNubrixel=9\r\n", "contadorNubrixel=9\n"));
         },
         true},
        {"caminho editado à mão",
         [this] {
             gravaArquivo("gerenciador.txt",
                          leArquivo("gerenciador.txt").replace("pastaSMH=SMH/", "pastaSMH=SMH2/"));
         },
         true},
        {"esvaziado", [this] { gravaArquivo("gerenciador.txt", ""); }, true},
        {"removido", [this] { QFile::remove(caminho("gerenciador.txt")); }, true},
        {"trocado por uma cópia dos mesmos bytes",
         [this] {
             gravaArquivo("copia.txt", leArquivo("gerenciador.txt"));
             ASSERT_EQ(::rename(QFile::encodeName(caminho("copia.txt")).constData(),
                                QFile::encodeName(caminho("gerenciador.txt")).constData()),
                       0);
         },
         true},
        {"selo removido", [this] { QFile::remove(caminho("contadorNubrixel.selo")); }, true},
        {"selo alterado",
         [this] { gravaArquivo("contadorNubrixel.selo", leArquivo("contadorNubrixel.selo") + "x"); }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        contadorNubrixel = "9";
        EscreveGerenciador();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        c.mexe();
        EXPECT_EQ(ContadorIncerto(), c.incerto);
        // The options' window writes the file back from memory.
        if (QFileInfo::exists(caminho("gerenciador.txt")))
            carregaGerenciador();
        EscreveGerenciador();
        EXPECT_EQ(ContadorIncerto(), c.incerto) << "depois de gravado de novo pelo programa";
        ConfirmaContador();
        EXPECT_FALSE(ContadorIncerto()) << "conferido, o arquivo é o do programa";
    }
}

// What a restore, a snapshot or a sync tool puts back while the program is closed, the writer's stamp
// with it, is not the file the program wrote last: the counter is unsure, whatever the file system
// gave the file back (the inode number the stamp names, the times and mode it had). Each restore is
// done as its tool does it. The rows without a second write show the file of the stamp's inode and
// bytes, changed by anything but the program's writer: unsure too.
TEST_F(ContadorGerenciador, ContadorPostoDeVoltaFicaIncerto) {
    const QString G = "gerenciador.txt", S = "contadorNubrixel.selo";
    const QString pastaSemBarra = QDir(pasta()).absolutePath();
    struct Restauracao {
        const char* nome;
        bool gravaDeNovo; // the program writes (counter 8) between the copy and its return
        bool mesmoInode;  // the file put back is the inode the copy's stamp names
        std::function<void(const QString& copia)> guarda;
        std::function<void(const QString& copia)> poeDeVolta;
    };
    const auto copiaComCp = [&](const QString& copia) {
        Executa("cp", {"-a", caminho(G), caminho(S), copia + "/"});
    };
    const Restauracao casos[] = {
        {"instantâneo por links (cp -al) posto de volta com mv", true, true,
         [&](const QString& copia) {
             Executa("cp", {"-al", pastaSemBarra, copia + "/instantaneo"});
         },
         [&](const QString& copia) {
             for (const QString& f : {G, S})
                 Executa("mv", {copia + "/instantaneo/" + f, caminho(f)});
         }},
        {"instantâneo por links (cp -al) posto de volta com ln -f", true, true,
         [&](const QString& copia) {
             Executa("cp", {"-al", pastaSemBarra, copia + "/instantaneo"});
         },
         [&](const QString& copia) {
             for (const QString& f : {G, S})
                 Executa("ln", {"-f", copia + "/instantaneo/" + f, caminho(f)});
         }},
        {"cp -a por cima dos arquivos", true, false, copiaComCp,
         [&](const QString& copia) {
             Executa("cp", {"-a", copia + "/" + G, copia + "/" + S, pasta()});
         }},
        {"tar -x de um arquivo feito antes", true, false,
         [&](const QString& copia) {
             Executa("tar", {"-cf", copia + "/copia.tar", "-C", pasta(), G, S});
         },
         [&](const QString& copia) {
             Executa("tar", {"-xf", copia + "/copia.tar", "-C", pasta()});
         }},
        {"cópia com nome temporário e mv, como as ferramentas de sincronia", true, false, copiaComCp,
         [&](const QString& copia) {
             for (const QString& f : {G, S}) {
                 Executa("cp", {"-p", copia + "/" + f, caminho("." + f + ".sinc")});
                 Executa("mv", {caminho("." + f + ".sinc"), caminho(f)});
             }
         }},
        {"os mesmos bytes regravados no lugar", false, true, [](const QString&) {},
         [&](const QString&) { gravaArquivo(G, leArquivo(G)); }},
        {"touch", false, true, [](const QString&) {},
         [&](const QString&) { Executa("touch", {caminho(G)}); }},
        {"chmod para o mesmo modo", false, true, [](const QString&) {},
         [&](const QString&) {
             Executa("chmod", {"600", caminho(G)});
         }},
        {"um link a mais (ln)", false, true, [](const QString&) {},
         [&](const QString& copia) {
             Executa("ln", {caminho(G), copia + "/link"});
         }},
    };
    CarregaCaminhos();
    for (const Restauracao& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir copia(QDir(pastaSemBarra + "/..").absoluteFilePath("copia-XXXXXX"));
        ASSERT_TRUE(copia.isValid());
        contadorNubrixel = "7";
        EscreveGerenciador();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        const QByteArray seloDaCopia = leArquivo(S);
        struct stat daCopia {};
        ASSERT_EQ(::lstat(QFile::encodeName(caminho(G)).constData(), &daCopia), 0);
        DepoisDaAlteracaoDe(caminho(G));
        c.guarda(copia.path());
        if (c.gravaDeNovo) {
            contadorNubrixel = "8";
            EscreveGerenciador();
            ConfirmaContador();
            ASSERT_FALSE(ContadorIncerto());
        }
        DepoisDaAlteracaoDe(caminho(G));
        c.poeDeVolta(copia.path());
        ASSERT_FALSE(QFileInfo::exists(caminho("contadorNubrixel.incerto")));
        ASSERT_EQ(leArquivo(S), seloDaCopia) << "o selo da cópia voltou com ela";
        ASSERT_EQ(ContadorGravado(), "7");
        struct stat posto {};
        ASSERT_EQ(::lstat(QFile::encodeName(caminho(G)).constData(), &posto), 0);
        if (c.mesmoInode) {
            ASSERT_EQ(posto.st_ino, daCopia.st_ino) << "o inode que o selo da cópia nomeia";
        }
        EXPECT_TRUE(ContadorIncerto());
        // The program writes the file again from what it read: still unsure, until the history is read.
        ReiniciaGlobais();
        CarregaCaminhos();
        EXPECT_TRUE(ContadorIncerto());
        EscreveGerenciador();
        EXPECT_TRUE(ContadorIncerto());
        ConfirmaContador();
    }
}

// The program's own write is sure, and stays so across a restart (its reading of the file changes
// nothing of it); its stamp names the file's device, inode and change time as they are after the
// rename that put it in place. A stamp of the older layout (inode and digest alone) is no stamp.
TEST_F(ContadorGerenciador, SeloDoProgramaValeDepoisDeReiniciar) {
    CarregaCaminhos();
    contadorNubrixel = "5";
    EscreveGerenciador();
    ConfirmaContador();
    EXPECT_FALSE(ContadorIncerto());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(caminho("gerenciador.txt")).constData(), &st), 0);
    const QByteArray digesto =
        QCryptographicHash::hash(leArquivo("gerenciador.txt"), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(leArquivo("contadorNubrixel.selo"),
              "dispositivo=" + QByteArray::number(qulonglong(st.st_dev)) +
                  "\r\ninode=" + QByteArray::number(qulonglong(st.st_ino)) +
                  "\r\nalteracao=" + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + "." +
                  QByteArray::number(qlonglong(st.st_ctim.tv_nsec)).rightJustified(9, '0') +
                  "\r\nsha256=" + digesto + "\r\n");
    for (int reinicio = 0; reinicio < 2; ++reinicio) {
        ReiniciaGlobais();
        dialogos().limpa();
        DepoisDaAlteracaoDe(caminho("gerenciador.txt"));
        CarregaCaminhos();
        EXPECT_TRUE(dialogos().exibidas().isEmpty());
        EXPECT_EQ(ContadorGravado(), "5");
        EXPECT_FALSE(ContadorIncerto()) << "reinício " << reinicio;
    }
    gravaArquivo("contadorNubrixel.selo",
                 "inode=" + QByteArray::number(qulonglong(st.st_ino)) + "\r\nsha256=" + digesto + "\r\n");
    EXPECT_TRUE(ContadorIncerto()) << "selo do formato antigo";
}

// The whole counter file, in the forms a clerk or another editor leaves it: a counter line that
// cannot be read as "contadorNubrixel=<number>" is refused as a value that is no counter is (told at
// the start-up; the reservation raises the refusal naming the file, never reads it as another number),
// and a line the reader takes is read whatever else the file holds.
TEST_F(ContadorGerenciador, ContadorQueNaoPodeSerLidoERecusadoComoValorInvalido) {
    caminhoAplicacao = pasta();
    const QByteArray pastas =
        "caminhoBD=Dados/ZubCustomiza.mdb\r\ncaminhoPDF=arquivosPDF/\r\n"
        "caminhoRecursoEletronico=arquivosRecurso/\r\ncaminhoAuditoria=arquivosAuditoria/\r\n"
        "caminhoNubrixel=nubrixel/\r\n";
    const QByteArray resto = "pastaSMH=SMH/\r\npastaBrasindice=/tmp/brasindice/\r\n";
    const auto arquivo = [&](const QByteArray& linhaContador, const QByteArray& fim = "\r\n") {
        return pastas + linhaContador + fim + resto;
    };
    const QByteArray valido = arquivo("contadorNubrixel=7");
    struct Caso {
        const char* forma;
        QByteArray conteudo;
        QString lido;             // empty: refused
        bool ditoNoInicio = true; // refused: told at the start-up (a missing key is left at its default)
        // false: NULs where its text was, or another encoding, never written over (put aside first)
        bool regravado = true;
    };
    const Caso casos[] = {
        {"como o programa grava", valido, "7"},
        {"marca UTF-8 no início", "\xEF\xBB\xBF" + valido, "7"},
        {"marca UTF-8, contador na primeira linha",
         "\xEF\xBB\xBF"
         "contadorNubrixel=7\r\n" +
             pastas + resto,
         "7"},
        {"linhas só com LF", QByteArray(valido).replace("\r\n", "\n"), "7"},
        {"última linha sem fim", pastas + resto + "contadorNubrixel=7", "7"},
        {"contador repetido, vale a última", arquivo("contadorNubrixel=3\r\ncontadorNubrixel=7"), "7"},
        {"contador repetido, mesmo valor", arquivo("contadorNubrixel=7\r\ncontadorNubrixel=7"), "7"},
        {"linha em branco ao lado", arquivo("\r\ncontadorNubrixel=7"), "7"},
        {"outra chave em outra caixa ao lado", arquivo("contadorNubrixel=7\r\nPastaSMH=SMH/"), "7"},
        {"UTF-16 LE com marca", Utf16(valido, false, true), "", true, false},
        {"UTF-16 BE com marca", Utf16(valido, true, true), "", true, false},
        {"UTF-16 LE sem marca", Utf16(valido, false, false), "", true, false},
        {"só a marca UTF-16", QByteArray("\xFF\xFE", 2), ""},
        {"um NUL na linha do contador", arquivo(QByteArray("contadorNubrixel=7\0", 19)), "", true, false},
        {"chave com maiúscula", arquivo("ContadorNubrixel=7"), ""},
        {"chave toda em maiúsculas", arquivo("CONTADORNUBRIXEL=7"), ""},
        {"letras trocadas", arquivo("contadorNubirxel=7"), ""},
        {"letra a menos", arquivo("contadorNubrixl=7"), ""},
        {"letra a mais", arquivo("contadorNubrixxel=7"), ""},
        {"duas letras erradas", arquivo("contadorNubirxal=7"), ""},
        {"só 'contador'", arquivo("contador=7"), ""},
        {"branco antes do igual", arquivo("contadorNubrixel =7"), ""},
        {"brancos em volta do igual", arquivo("contadorNubrixel = 7"), ""},
        {"branco antes da chave", arquivo(" contadorNubrixel=7"), ""},
        {"tabulação antes do igual", arquivo("contadorNubrixel\t=7"), ""},
        {"sem igual", arquivo("contadorNubrixel 7"), ""},
        {"dois pontos no lugar do igual", arquivo("contadorNubrixel:7"), ""},
        {"linha certa e outra parecida", arquivo("contadorNubrixel=7\r\nContadorNubrixel=9"), ""},
        {"parecida antes da certa", arquivo("ContadorNubrixel=9\r\ncontadorNubrixel=7"), ""},
        {"sem a linha do contador", pastas + resto, "", false},
        {"só uma linha em branco", "\r\n", "", false},
        {"valor com branco", arquivo("contadorNubrixel=7 "), ""},
        {"CR sozinho no fim do valor", arquivo("contadorNubrixel=7\r", "\r\n"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        dialogos().limpa();
        gravaArquivo("gerenciador.txt", c.conteudo);
        contadorNubrixel = "12";
        carregaGerenciador();
        if (!c.lido.isEmpty()) {
            EXPECT_EQ(contadorNubrixel, c.lido);
            EXPECT_EQ(ContadorGravado(), c.lido);
            for (const QString& m : dialogos().mensagens())
                EXPECT_FALSE(m.contains("contador", Qt::CaseInsensitive)) << m.toStdString();
            continue;
        }
        // Told at the start-up, and never held as a number afterwards.
        if (c.ditoNoInicio) {
            ASSERT_FALSE(dialogos().mensagens().isEmpty());
            EXPECT_TRUE(dialogos().mensagens().join("|").contains("contadorNubrixel"))
                << dialogos().mensagens().join("|").toStdString();
            EXPECT_FALSE(ContadorValido(contadorNubrixel)) << contadorNubrixel.toStdString();
        } else {
            EXPECT_EQ(contadorNubrixel, "12") << "a missing key is left as it was";
        }
        for (const QString& memoria : QStringList{contadorNubrixel, QStringLiteral("12"), QString()}) {
            contadorNubrixel = memoria;
            try {
                const QString lido = ContadorGravado();
                ADD_FAILURE() << "lido como " << lido.toStdString();
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), ContadorRecusado);
                EXPECT_TRUE(e.descricao().contains(caminho("gerenciador.txt")))
                    << e.descricao().toStdString();
                EXPECT_TRUE(e.descricao().contains("nenhum arquivo foi transmitido"))
                    << e.descricao().toStdString();
                // The number is the history's to tell: the clerk is never asked to type one.
                EXPECT_TRUE(e.descricao().contains("deixe nele a linha contadorNubrixel= sem número"))
                    << e.descricao().toStdString();
                EXPECT_FALSE(e.descricao().contains("número da última")) << e.descricao().toStdString();
            }
        }
        // A rewrite of the file from what the start-up read (the options' window): what it kept is
        // refused again; a counter it cleared is written without a number, never taken for one the
        // program stored: the counter stays unsure and the history decides.
        contadorNubrixel.clear();
        carregaGerenciador();
        int erro = 0;
        try {
            EscreveGerenciador();
        } catch (const Erro& e) {
            erro = e.numero();
        }
        if (!c.regravado) {
            EXPECT_EQ(erro, ContadorRecusado);
            EXPECT_EQ(leArquivo("gerenciador.txt"), c.conteudo);
        } else if (contadorNubrixel.isEmpty()) {
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=\r\n"));
            EXPECT_EQ(ContadorGravado(), "0");
            EXPECT_TRUE(ContadorIncerto());
        } else {
            EXPECT_THROW(ContadorGravado(), Erro);
        }
    }
}

// A file that is not UTF-8 text is told as what it holds: the encoding its byte-order mark or its
// NULs show, or where a stray NUL lies (line, column, byte, the text before it) and how many there
// are; each with the fix, never a guess at "another encoding".
TEST(ContadorBytes, BytesQueNaoSaoTextoDitosComoSao) {
    const QByteArray linhas = "caminhoBD=Dados/ZubCustomiza.mdb\r\ncontadorNubrixel=7\r\npastaSMH=SMH/\r\n";
    const auto utf32 = [&](bool bigEndian) {
        QByteArray b = bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4);
        for (const char c : linhas)
            b += bigEndian ? QByteArray(3, '\0') + c : c + QByteArray(3, '\0');
        return b;
    };
    QByteArray umNulo = linhas;
    umNulo.insert(umNulo.indexOf("7\r\n") + 1, '\0');
    QByteArray tresNulos = umNulo;
    tresNulos.append(QByteArray(2, '\0'));
    const struct {
        const char* forma;
        QByteArray conteudo;
        QStringList diz;
    } casos[] = {
        {"UTF-16 LE com marca",
         Utf16(linhas, false, true),
         {"UTF-16", "marca de ordem de bytes FF FE", "UTF-8"}},
        {"UTF-16 BE com marca",
         Utf16(linhas, true, true),
         {"UTF-16", "marca de ordem de bytes FE FF", "UTF-8"}},
        {"UTF-16 LE sem marca",
         Utf16(linhas, false, false),
         {"UTF-16 sem marca", "um byte nulo a cada dois"}},
        {"UTF-16 BE sem marca", Utf16(linhas, true, false), {"UTF-16 sem marca", "um byte nulo a cada dois"}},
        {"só a marca UTF-16", QByteArray("\xFF\xFE", 2), {"UTF-16", "FF FE"}},
        {"UTF-32 LE com marca", utf32(false), {"UTF-32", "FF FE 00 00", "UTF-8"}},
        {"UTF-32 BE com marca", utf32(true), {"UTF-32", "00 00 FE FF", "UTF-8"}},
        {"um NUL depois do contador",
         umNulo,
         {"um byte nulo (NUL) na linha 2, coluna 19 (byte 53 do arquivo)",
          "logo depois de «contadorNubrixel=7»", "apague esse byte"}},
        {"três NULs",
         tresNulos,
         {"3 bytes nulos (NUL); o primeiro na linha 2, coluna 19", "apague esses bytes"}},
        {"NUL no primeiro byte", '\0' + linhas, {"na linha 1, coluna 1 (byte 1 do arquivo):"}},
        {"um bloco zerado",
         QByteArray(512, '\0'),
         {"512 bytes nulos (NUL); o primeiro na linha 1, coluna 1"}},
        {"texto e um bloco zerado",
         linhas + QByteArray(512, '\0'),
         {"512 bytes nulos (NUL); o primeiro na linha 4, coluna 1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QString m = MotivoContadorIlegivel(c.conteudo);
        for (const QString& d : c.diz)
            EXPECT_TRUE(m.contains(d)) << m.toStdString() << " | " << d.toStdString();
        EXPECT_FALSE(m.contains("outra codificação")) << m.toStdString();
    }
}

// The counter made afresh (no paths file: a new installation) is unsure until the history has been
// asked; one that exists is not; the mark goes when confirmed, and a mark that is no file still counts.
TEST_F(ContadorGerenciador, ContadorFeitoDeNovoFicaIncerto) {
    CarregaCaminhos();
    EXPECT_EQ(ContadorGravado(), "0");
    EXPECT_TRUE(ContadorIncerto());
    ConfirmaContador();
    EXPECT_FALSE(ContadorIncerto());
    ConfirmaContador(); // nothing to remove
    ReiniciaGlobais();
    CarregaCaminhos();
    EXPECT_FALSE(ContadorIncerto()) << "o arquivo já existia";
    MarcaContadorIncerto(CausaMarca::Restauracao);
    EXPECT_TRUE(ContadorIncerto());
    ConfirmaContador();
    ASSERT_TRUE(QDir(pasta()).mkdir("contadorNubrixel.incerto"));
    EXPECT_TRUE(ContadorIncerto()) << "uma pasta no lugar da marca";
}

// Each of the program's writers of the mark records its cause, read back as that one: the start-up
// that finds no paths file it can read (none, a damaged one, one it cannot read, put aside and made
// again or left in place), and the rewrite of a file changed outside the program. A newer cause is
// written over the mark; the rewrite of a changed file leaves a mark that is there as it is.
TEST_F(ContadorGerenciador, MarcaGuardaACausaDeQuemAGravou) {
    const QString arquivo = caminho("gerenciador.txt");
    // The file copied over itself outside the program (a new inode), then rewritten as the options'
    // window does.
    const auto regrava = [&] {
        gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
        carregaGerenciador();
        gravaGerenciador();
    };
    const struct {
        const char* nome;
        CausaMarca antes; // a mark already there (Desconhecida: none)
        std::function<void()> faz;
        CausaMarca causa;
    } casos[] = {
        {"primeira abertura", CausaMarca::Desconhecida, [&] { QFile::remove(arquivo); }, CausaMarca::Inicio},
        {"arquivo danificado", CausaMarca::Desconhecida,
         [&] { gravaArquivo("gerenciador.txt", QByteArray(40, '\0')); }, CausaMarca::Inicio},
        {"fifo posto de lado", CausaMarca::Desconhecida,
         [&] {
             QFile::remove(arquivo);
             ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
         },
         CausaMarca::Inicio},
        {"pasta deixada no lugar", CausaMarca::Desconhecida,
         [&] {
             QFile::remove(arquivo);
             ASSERT_TRUE(QDir().mkpath(arquivo));
         },
         CausaMarca::Inicio},
        {"abertura depois de uma restauração", CausaMarca::Restauracao, [&] { QFile::remove(arquivo); },
         CausaMarca::Inicio},
        {"regravado depois de mudado fora", CausaMarca::Desconhecida, regrava, CausaMarca::Regravacao},
        {"regravado com a marca de uma restauração", CausaMarca::Restauracao, regrava,
         CausaMarca::Restauracao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(arquivo).removeRecursively();
        for (const QString& a :
             {arquivo, caminho("gerenciador.danificado.txt"), caminho("contadorNubrixel.incerto")})
            QFile::remove(a);
        ReiniciaGlobais();
        CarregaCaminhos();
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        if (c.antes != CausaMarca::Desconhecida)
            MarcaContadorIncerto(c.antes);
        c.faz();
        if (c.causa == CausaMarca::Inicio) {
            ReiniciaGlobais();
            CarregaCaminhos();
        }
        EXPECT_TRUE(MarcaContadorPresente());
        EXPECT_EQ(CausaDaMarca(), c.causa);
        // The line for whoever opens the mark is kept as it was.
        EXPECT_TRUE(leArquivo("contadorNubrixel.incerto")
                        .startsWith("O contador de transmissões será conferido no histórico de arquivos "
                                    "enviados antes da próxima transmissão.\r\n"));
    }
    QDir(arquivo).removeRecursively();
}

namespace {

// Sets the modification time of `caminho` to `quando` (local time), as a mark written then has it.
void DefineEscrita(const QString& caminho, const QDateTime& quando) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << caminho.toStdString();
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime)) << caminho.toStdString();
}

// `n` consecutive days from 01/01/26, as the names write them.
QStringList DiasSeguidos(int n) {
    QStringList dias;
    for (int k = 0; k < n; ++k)
        dias << QDate(2026, 1, 1).addDays(k).toString("ddMMyy");
    return dias;
}

} // namespace

// What stands in the mark's place and is not a mark as the program writes one tells no cause: a mark
// of an earlier version (its one line), an empty one, other bytes, a cause the program does not write,
// a known one followed by more, one too long, a FIFO (read without waiting), a link to a mark (never
// followed), a folder; no mark at all tells none either. Each cause the program writes reads back. A mark
// of numbers above reads back with the days it keeps, beside a cause of every day; one of an earlier
// version (its cause alone) with the day it was written on. A day line the program does not write so
// (not six digits, no calendar date, twice, before the cause, not the day the first line names, without
// its line end, after another cause alone) tells no cause.
TEST_F(ContadorGerenciador, MarcaQueNaoDizCausaConhecidaEDesconhecida) {
    CarregaCaminhos();
    const QString marca = caminho("contadorNubrixel.incerto");
    const QByteArray linha = "O contador de transmissões será conferido no histórico de arquivos enviados "
                             "antes da próxima transmissão.\r\n";
    const QByteArray linhaDoDia =
        "O contador de transmissões será conferido no histórico de arquivos enviados "
        "antes da próxima transmissão do dia 12/12/26.\r\n";
    const QByteArray causa = "causa=numeros-acima\r\n";
    const auto grava = [&](const QByteArray& b) {
        return [&, b] { gravaArquivo("contadorNubrixel.incerto", b); };
    };
    const auto comDias = [&](const QStringList& dias) {
        QByteArray b = linha + causa;
        for (const QString& d : dias)
            b += "dia=" + d.toLatin1() + "\r\n";
        return grava(b);
    };
    // Within the size the program reads, and past it.
    const QStringList cabem = DiasSeguidos(600), passam = DiasSeguidos(700);
    const struct {
        const char* nome;
        std::function<void()> planta;
        CausaMarca causa;
        QStringList dias = {};
        std::optional<CausaMarca> geral = CausaMarca::Desconhecida;
    } casos[] = {
        {"início",
         [] { MarcaContadorIncerto(CausaMarca::Inicio); },
         CausaMarca::Inicio,
         {},
         CausaMarca::Inicio},
        {"regravação",
         [] { MarcaContadorIncerto(CausaMarca::Regravacao); },
         CausaMarca::Regravacao,
         {},
         CausaMarca::Regravacao},
        {"restauração",
         [] { MarcaContadorIncerto(CausaMarca::Restauracao); },
         CausaMarca::Restauracao,
         {},
         CausaMarca::Restauracao},
        {"nenhuma", [] {}, CausaMarca::Desconhecida, {}, std::nullopt},
        {"de uma versão anterior", grava(linha), CausaMarca::Desconhecida},
        {"vazia", grava(""), CausaMarca::Desconhecida},
        {"lixo", grava("\x01\xff\xfe lixo \x00\x00"), CausaMarca::Desconhecida},
        {"causa desconhecida", grava(linha + "causa=outra\r\n"), CausaMarca::Desconhecida},
        {"só a causa", grava("causa=restauracao\r\n"), CausaMarca::Desconhecida},
        {"causa e mais", grava(linha + "causa=restauracao\r\ncausa=inicio\r\n"), CausaMarca::Desconhecida},
        {"longa demais", grava(linha + "causa=restauracao\r\n" + QByteArray(600, ' ')),
         CausaMarca::Desconhecida},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(marca).constData(), 0600), 0); },
         CausaMarca::Desconhecida},
        {"link para uma marca",
         [&] {
             gravaArquivo("outra.incerto", linha + "causa=restauracao\r\n");
             ASSERT_TRUE(QFile::link(caminho("outra.incerto"), marca));
         },
         CausaMarca::Desconhecida},
        {"pasta", [&] { ASSERT_TRUE(QDir().mkpath(marca)); }, CausaMarca::Desconhecida},
        {"gravada pelo programa",
         [] { MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226"); },
         CausaMarca::NumerosAcima,
         {"121226"},
         std::nullopt},
        {"como o programa a grava",
         grava(linhaDoDia + causa + "dia=121226\r\n"),
         CausaMarca::NumerosAcima,
         {"121226"},
         std::nullopt},
        {"dois dias, gravada pelo programa",
         [] {
             MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226");
             MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226");
         },
         CausaMarca::NumerosAcima,
         {"131226", "121226"},
         std::nullopt},
        {"dois dias",
         comDias({"121226", "131226"}),
         CausaMarca::NumerosAcima,
         {"121226", "131226"},
         std::nullopt},
        {"restauração e um dia, gravada pelo programa",
         [] {
             MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226");
             MarcaContadorIncerto(CausaMarca::Restauracao);
         },
         CausaMarca::Restauracao,
         {"121226"},
         CausaMarca::Restauracao},
        {"regravação e um dia",
         grava(linha + "causa=regravacao\r\n" + causa + "dia=121226\r\n"),
         CausaMarca::Regravacao,
         {"121226"},
         CausaMarca::Regravacao},
        {"desconhecida e um dia",
         grava(linha + "causa=desconhecida\r\n" + causa + "dia=121226\r\n"),
         CausaMarca::Desconhecida,
         {"121226"}},
        {"seiscentos dias", comDias(cabem), CausaMarca::NumerosAcima, cabem, std::nullopt},
        {"setecentos dias, longa demais", comDias(passam), CausaMarca::Desconhecida},
        {"29/02 de um ano bissexto", comDias({"290228"}), CausaMarca::Desconhecida},
        {"sem dia, de uma versão anterior",
         [&] {
             gravaArquivo("contadorNubrixel.incerto", linha + causa);
             DefineEscrita(marca, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
         },
         CausaMarca::NumerosAcima,
         {"121226"},
         std::nullopt},
        {"sem dia, de uma versão anterior, escrita às 23:59",
         [&] {
             gravaArquivo("contadorNubrixel.incerto", linha + causa);
             DefineEscrita(marca, QDateTime(QDate(2026, 12, 12), QTime(23, 59, 30)));
         },
         CausaMarca::NumerosAcima,
         {"121226"},
         std::nullopt},
        {"dia de cinco dígitos", grava(linhaDoDia + causa + "dia=12122\r\n"), CausaMarca::Desconhecida},
        {"dia de sete dígitos", grava(linhaDoDia + causa + "dia=1212260\r\n"), CausaMarca::Desconhecida},
        {"dia com letras", grava(linhaDoDia + causa + "dia=12dez6\r\n"), CausaMarca::Desconhecida},
        {"dia que não é data",
         grava("O contador de transmissões será conferido no histórico de arquivos enviados antes da próxima "
               "transmissão do dia 99/13/99.\r\n" +
               causa + "dia=991399\r\n"),
         CausaMarca::Desconhecida},
        {"31/02", comDias({"310226"}), CausaMarca::Desconhecida},
        {"29/02 de um ano que não é bissexto", comDias({"290227"}), CausaMarca::Desconhecida},
        {"dia 00", comDias({"001226"}), CausaMarca::Desconhecida},
        {"uma data entre dias que não são", comDias({"121226", "991399"}), CausaMarca::Desconhecida},
        {"dia duas vezes", grava(linhaDoDia + causa + "dia=121226\r\ndia=121226\r\n"),
         CausaMarca::Desconhecida},
        {"dia antes da causa", grava(linhaDoDia + "dia=121226\r\n" + causa), CausaMarca::Desconhecida},
        {"a primeira linha sem o dia", grava(linha + causa + "dia=121226\r\n"), CausaMarca::Desconhecida},
        {"outro dia na primeira linha", grava(linhaDoDia + causa + "dia=131226\r\n"),
         CausaMarca::Desconhecida},
        {"dia sem o fim da linha", grava(linhaDoDia + causa + "dia=121226"), CausaMarca::Desconhecida},
        {"dia numa restauração", grava(linhaDoDia + "causa=restauracao\r\ndia=121226\r\n"),
         CausaMarca::Desconhecida},
        {"restauração depois dos dias", grava(linha + causa + "dia=121226\r\ncausa=restauracao\r\n"),
         CausaMarca::Desconhecida},
        {"restauração e um dia com o dia na primeira linha",
         grava(linhaDoDia + "causa=restauracao\r\n" + causa + "dia=121226\r\n"), CausaMarca::Desconhecida},
        {"números acima duas vezes", grava(linha + causa + "dia=121226\r\n" + causa + "dia=131226\r\n"),
         CausaMarca::Desconhecida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(marca).removeRecursively();
        QFile::remove(marca);
        c.planta();
        EXPECT_EQ(CausaDaMarca(), c.causa);
        const MarcaContador m = LeMarcaContador();
        EXPECT_EQ(m.causa(), c.causa);
        EXPECT_EQ(m.dias, c.dias);
        EXPECT_EQ(m.geral, c.geral);
        EXPECT_EQ(MarcaContadorPresente(), std::string_view(c.nome) != "nenhuma");
        EXPECT_EQ(m.presente(), std::string_view(c.nome) != "nenhuma");
    }
    QDir(marca).removeRecursively();
}

// An earlier version's mark of numbers above (no day line) is of the day it was written on in local time,
// not in UTC: at 12/12/26 20:00 UTC, the day is 13/12/26 twelve hours east, and 12/12/26 twelve hours west.
TEST_F(ContadorGerenciador, MarcaSemDiaEDoDiaEmQueFoiEscritaNaHoraLocal) {
    CarregaCaminhos();
    const QString marca = caminho("contadorNubrixel.incerto");
    const QDateTime escrita(QDate(2026, 12, 12), QTime(20, 0), QTimeZone::utc());
    for (const auto& [tz, dia] : {std::pair{"Etc/GMT-12", "131226"}, std::pair{"Etc/GMT+12", "121226"}}) {
        SCOPED_TRACE(tz);
        teste::FusoHorario fuso(tz);
        gravaArquivo("contadorNubrixel.incerto", "O contador de transmissões será conferido no histórico de "
                                                 "arquivos enviados antes da próxima transmissão.\r\n"
                                                 "causa=numeros-acima\r\n");
        DefineEscrita(marca, escrita);
        EXPECT_EQ(LeMarcaContador().dias, QStringList{dia});
    }
    QFile::remove(marca);
}

// A mark of numbers above is written with its day as the program reads it back, the first line naming that
// day's transmissions; a second day is put beside the first, a cause of every day before them, and each
// is kept when another is marked. Only numbers above carry a day, and only a calendar date; nothing else is
// written: anything else is refused and the mark there is left as it was.
TEST_F(ContadorGerenciador, MarcaDeNumerosAcimaGravaSeuDia) {
    CarregaCaminhos();
    const QByteArray linha = "O contador de transmissões será conferido no histórico de arquivos enviados "
                             "antes da próxima transmissão";
    const QByteArray escrita = linha + " do dia 12/12/26.\r\ncausa=numeros-acima\r\ndia=121226\r\n";
    ConfirmaContador(); // the start-up's, of a paths file made afresh
    MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226");
    EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), escrita);
    for (const auto& [causaErrada, dia] :
         {std::pair{CausaMarca::Restauracao, "121226"}, std::pair{CausaMarca::NumerosAcima, "12122"},
          std::pair{CausaMarca::NumerosAcima, "1212x6"}, std::pair{CausaMarca::NumerosAcima, ""},
          std::pair{CausaMarca::NumerosAcima, "991399"}, std::pair{CausaMarca::NumerosAcima, "310226"}}) {
        SCOPED_TRACE(dia);
        EXPECT_THROW(MarcaContadorIncerto(causaErrada, dia), Erro);
        EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), escrita) << "the mark there is left as it was";
    }
    MarcaContadorIncerto(CausaMarca::NumerosAcima, "121226");
    EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), escrita) << "a day it keeps already";
    MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226");
    EXPECT_EQ(leArquivo("contadorNubrixel.incerto"),
              linha + ".\r\ncausa=numeros-acima\r\ndia=121226\r\ndia=131226\r\n");
    MarcaContadorIncerto(CausaMarca::Restauracao);
    EXPECT_EQ(leArquivo("contadorNubrixel.incerto"),
              linha + ".\r\ncausa=restauracao\r\ncausa=numeros-acima\r\ndia=121226\r\ndia=131226\r\n");
    MarcaContadorIncerto(CausaMarca::Inicio);
    EXPECT_EQ(leArquivo("contadorNubrixel.incerto"),
              linha + ".\r\ncausa=inicio\r\ncausa=numeros-acima\r\ndia=121226\r\ndia=131226\r\n")
        << "the newer cause of every day stands, the days stay";
    ConfirmaContador();
    EXPECT_FALSE(MarcaContadorPresente());
}

// What a history read whole at a press of day X answers: the mark's cause of every day and X's numbers;
// every other day stays, and the day whose numbers above that press saw is kept (added). A mark left with
// nothing goes; one with nothing answered is left exactly as it is (its bytes and when it was written:
// an earlier version's keeps its day). Whether the counter is unsure for a send of a day: the mark counts
// for that day, or the file is from outside.
TEST_F(ContadorGerenciador, HistoricoInteiroDeUmDiaTiraSoOQueEleResponde) {
    CarregaCaminhos();
    const QString marca = caminho("contadorNubrixel.incerto");
    const QByteArray antiga = "O contador de transmissões será conferido no histórico de arquivos enviados "
                              "antes da próxima transmissão.\r\ncausa=numeros-acima\r\n";
    const QDateTime quando(QDate(2026, 12, 13), QTime(9, 30));
    const struct {
        const char* nome;
        std::optional<CausaMarca> geral; // the mark before
        QStringList dias;
        bool antiga; // an earlier version's, of 13/12/26, in place of `dias`
        const char* dia;
        const char* fica;
        std::optional<CausaMarca> geralDepois;
        QStringList diasDepois;
    } casos[] = {
        {"o dia marcado", {}, {"131226"}, false, "131226", "", {}, {}},
        {"outro dia", {}, {"131226"}, false, "121226", "", {}, {"131226"}},
        {"o dia seguinte", {}, {"131226"}, false, "141226", "", {}, {"131226"}},
        {"um de dois dias", {}, {"131226", "141226"}, false, "141226", "", {}, {"131226"}},
        {"outro dia, que marca o seu", {}, {"131226"}, false, "141226", "141226", {}, {"131226", "141226"}},
        {"o dia marcado, marcado de novo", {}, {"131226"}, false, "131226", "131226", {}, {"131226"}},
        {"restauração e um dia, outro dia",
         CausaMarca::Restauracao,
         {"131226"},
         false,
         "121226",
         "",
         {},
         {"131226"}},
        {"restauração e um dia, o dia", CausaMarca::Restauracao, {"131226"}, false, "131226", "", {}, {}},
        {"só a restauração", CausaMarca::Restauracao, {}, false, "121226", "", {}, {}},
        {"desconhecida", CausaMarca::Desconhecida, {}, false, "121226", "", {}, {}},
        {"de uma versão anterior, outro dia", {}, {}, true, "141226", "", {}, {"131226"}},
        {"de uma versão anterior, o seu dia", {}, {}, true, "131226", "", {}, {}},
        {"nenhuma", {}, {}, false, "131226", "", {}, {}},
        {"nenhuma, marca o seu dia", {}, {}, false, "131226", "131226", {}, {"131226"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        contadorNubrixel = "5";
        gravaGerenciador();
        ConfirmaContador();
        if (c.antiga) {
            gravaArquivo("contadorNubrixel.incerto", antiga);
            DefineEscrita(marca, quando);
        }
        for (const QString& d : c.dias)
            MarcaContadorIncerto(CausaMarca::NumerosAcima, d);
        if (c.geral == CausaMarca::Desconhecida)
            gravaArquivo("contadorNubrixel.incerto", "outra coisa");
        else if (c.geral)
            MarcaContadorIncerto(*c.geral);
        // Unsure by the day, before.
        const bool marcada = c.antiga || c.geral || !c.dias.isEmpty();
        for (const char* d : {"121226", "131226", "141226"})
            EXPECT_EQ(ContadorIncerto(d),
                      c.geral.has_value() || c.dias.contains(d) || (c.antiga && QString(d) == "131226"))
                << d;
        EXPECT_EQ(ContadorIncerto(), marcada);
        const QByteArray bytes = marcada ? leArquivo("contadorNubrixel.incerto") : QByteArray();
        const QDateTime escrita = QFileInfo(marca).lastModified();
        DepoisDaAlteracaoDe(marcada ? marca : caminho("gerenciador.txt"));
        ConfirmaContadorDoDia(c.dia, c.fica);
        const MarcaContador m = LeMarcaContador();
        EXPECT_EQ(m.geral, c.geralDepois);
        EXPECT_EQ(m.dias, c.diasDepois);
        EXPECT_EQ(MarcaContadorPresente(), !c.diasDepois.isEmpty());
        if (marcada && m.dias == (c.antiga ? QStringList{"131226"} : c.dias) && !c.geral) {
            EXPECT_EQ(leArquivo("contadorNubrixel.incerto"), bytes) << "left exactly as it is";
            EXPECT_EQ(QFileInfo(marca).lastModified(), escrita);
        }
    }
    // The counter file from outside is unsure for every day's sends, whatever the mark.
    ConfirmaContador();
    MarcaContadorIncerto(CausaMarca::NumerosAcima, "131226");
    gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt"));
    EXPECT_TRUE(ContadorIncerto("121226"));
    EXPECT_TRUE(ContadorIncerto("131226"));
    ConfirmaContador();
}

// The rewrite of a file changed outside the program keeps the mark's cause of every day; where the mark
// holds none (only some days' numbers above, which could not keep this file unsure on other days), the
// rewrite's cause is put beside those days, which stay. A file the program left as it wrote it marks
// nothing. An earlier version's mark of numbers above is of the day it was written on.
TEST_F(ContadorGerenciador, RegravacaoTomaOLugarDaMarcaDeUmDiaSo) {
    CarregaCaminhos();
    const QByteArray antiga = "O contador de transmissões será conferido no histórico de arquivos enviados "
                              "antes da próxima transmissão.\r\ncausa=numeros-acima\r\n";
    const struct {
        const char* nome;
        QString dia;                     // of the mark of numbers above there ("": an earlier version's)
        std::optional<CausaMarca> geral; // a cause of every day there
        CausaMarca depois;
        bool mudado = true; // the file changed outside before the rewrite
    } casos[] = {
        {"marca com dia, arquivo mudado fora", "121226", {}, CausaMarca::Regravacao},
        {"marca de uma versão anterior, arquivo mudado fora", "", {}, CausaMarca::Regravacao},
        {"marca com dia, arquivo do programa", "121226", {}, CausaMarca::NumerosAcima, false},
        {"restauração e um dia, arquivo mudado fora", "121226", CausaMarca::Restauracao,
         CausaMarca::Restauracao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        contadorNubrixel = "2";
        gravaGerenciador();
        ConfirmaContador();
        if (c.dia.isEmpty()) {
            gravaArquivo("contadorNubrixel.incerto", antiga);
            DefineEscrita(caminho("contadorNubrixel.incerto"), QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
        } else {
            MarcaContadorIncerto(CausaMarca::NumerosAcima, c.dia);
        }
        if (c.geral)
            MarcaContadorIncerto(*c.geral);
        if (c.mudado)
            gravaArquivo("gerenciador.txt", leArquivo("gerenciador.txt")); // copied over itself
        carregaGerenciador();
        gravaGerenciador();
        EXPECT_EQ(CausaDaMarca(), c.depois);
        EXPECT_EQ(LeMarcaContador().dias, QStringList{"121226"}) << "the day stays";
        EXPECT_FALSE(ContadorDeFora()) << "the file is the program's own again";
        EXPECT_EQ(ContadorIncerto("131226"), c.mudado || c.geral.has_value())
            << "the change is not forgotten on another day";
    }
    ConfirmaContador();
}

// A counter from elsewhere (a backup's) raises the one on disk when higher, through the one writer,
// and never lowers it; what is no counter is passed over, and a counter on disk that cannot be read
// is left as it is for the clerk.
TEST_F(ContadorGerenciador, ContadorSoSobe) {
    CarregaCaminhos();
    const struct {
        const char* disco;
        const char* daCopia;
        bool sobe;
    } casos[] = {
        {"0", "17", true},
        {"16", "17", true},
        {"17", "17", false},
        {"18", "17", false},
        {"999", "17", false},
        {"7", "0999", true},
        {"7", "abc", false},
        {"7", "", false},
        {"7", "1000000000000000", false},
        {"7", "999999999999999", true},
        {"0x", "17", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.disco) + " <- " + c.daCopia);
        contadorNubrixel = c.disco;
        gravaGerenciador();
        const QByteArray antes = leArquivo("gerenciador.txt");
        EXPECT_EQ(ElevaContador(c.daCopia), c.sobe);
        if (c.sobe) {
            EXPECT_EQ(ContadorGravado(), c.daCopia);
            EXPECT_TRUE(
                leArquivo("gerenciador.txt").contains(QByteArray("contadorNubrixel=") + c.daCopia + "\r\n"));
        } else {
            EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
        }
    }
}
