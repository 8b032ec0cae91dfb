#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/RegraCodificacao.h"
#include "program/core/tests/AmbienteCaminhos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zub;

namespace {
using Caminhos = AmbienteCaminhos;

mode_t Modo(const QString& caminho) {
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    return st.st_mode & 07777;
}

const QString kNaoLocalizado =
    QStringLiteral(" não foi localizado. Entre no menu 'Ferramentas' -> 'Opções' e configure este caminho.");

// The name the start-up gives the `n`th paths file it puts aside.
QString NomeGuardado(int n) {
    return n == 1 ? QStringLiteral("gerenciador.danificado.txt")
                  : QStringLiteral("gerenciador.danificado-%1.txt").arg(n);
}

// The same text in UTF-32, little-endian, with its byte-order mark.
QByteArray Utf32Le(const QByteArray& utf8) {
    QByteArray b("\xFF\xFE\0\0", 4);
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        for (int i = 0; i < 4; ++i)
            b += char((c >> (8 * i)) & 0xff);
    return b;
}

// The writers of the paths file, as their callers reach them: the options' window and the sends'
// store (each reports a refusal itself), and the writer of the start-up and of the other windows
// (its own plain box).
const struct {
    const char* nome;
    void (*grava)();
} kGravadores[] = {
    {"opções", [] { EscreveGerenciador(); }},
    {"contador", [] { GuardaContador(QStringLiteral("77")); }},
    {"gravaGerenciador", [] { gravaGerenciador(); }},
};
} // namespace

TEST_F(Caminhos, SemArquivoGravaOsOitoPadroesNaOrdemECriaAsPastas) {
    // A program folder that exists with an open mode: what the program makes in it is still
    // its owner's only.
    ::chmod(QFile::encodeName(pasta()).constData(), 0755);
    const mode_t umaskAntes = ::umask(022);
    CarregaCaminhos();
    ::umask(umaskAntes);
    const QString p = pasta();
    // Inside the program folder, relative to it.
    const QByteArray esperado = ("caminhoBD=Dados/ZubCustomiza.mdb\r\n"
                                 "caminhoPDF=arquivosPDF/\r\n"
                                 "caminhoRecursoEletronico=arquivosRecurso/\r\n"
                                 "caminhoAuditoria=arquivosAuditoria/\r\n"
                                 "caminhoNubrixel=nubrixel/\r\n"
                                 "contadorNubrixel=0\r\n"
                                 "pastaSMH=SMH/\r\n"
                                 "pastaBrasindice=" +
                                 QDir::homePath() + "/brasindice/\r\n")
                                    .toUtf8();
    EXPECT_EQ(leArquivo("gerenciador.txt"), esperado);
    EXPECT_EQ(Modo(caminho("gerenciador.txt")), 0600u);
    for (auto d : {"arquivosPDF", "arquivosRecurso", "arquivosAuditoria", "SMH"}) {
        EXPECT_TRUE(QFileInfo(caminho(d)).isDir()) << d;
        EXPECT_EQ(Modo(caminho(d)), 0700u) << d;
    }
    EXPECT_EQ(caminhoBD, p + "Dados/ZubCustomiza.mdb");
    EXPECT_EQ(pastaPDFTemp, p + "pdftemp/");
    EXPECT_FALSE(QFileInfo(caminho("pdftemp")).exists())
        << "a pasta de trabalho dos PDF nasce na abertura do banco";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Caminhos, ArquivosAntigosDaoOsValoresIniciais) {
    const QString pdf = caminho("meusPDF");
    const QString smh = caminho("meuSMH/");
    QDir().mkpath(pdf);
    gravaArquivo("caminhoPDF.txt", (pdf + "\r\noutra linha\r\n").toUtf8());
    gravaArquivo("ultimapasta.txt", smh.toUtf8());
    CarregaCaminhos();
    const auto linhas = leArquivo("gerenciador.txt").split('\n');
    EXPECT_EQ(linhas.value(1), "caminhoPDF=meusPDF\r") << "sem barra acrescentada";
    EXPECT_EQ(linhas.value(6), "pastaSMH=meuSMH/\r");
    EXPECT_EQ(caminhoPDF, pdf);
    EXPECT_TRUE(QFileInfo(smh).isDir());
    EXPECT_TRUE(QFileInfo(caminho("caminhoPDF.txt")).exists()) << "os antigos ficam onde estão";

    // At the next opening of the databases the missing final slash is added in memory only.
    criaConfiguracaoLaudosOnline();
    EXPECT_EQ(caminhoPDF, pdf + "/");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("caminhoPDF=meusPDF\r\n"));
    EXPECT_TRUE(QFileInfo(caminho("pdftemp")).isDir());
}

// An older file that gives no line (an empty one) is an error of the start-up: the first folder
// missing is told. A FIFO is told as what it is, never waited on.
TEST_F(Caminhos, ArquivoAntigoVazioRelataAPastaQueFalta) {
    for (const char* tipo : {"vazio", "fifo"}) {
        SCOPED_TRACE(tipo);
        QFile::remove(caminho("caminhoPDF.txt"));
        dialogos().limpa();
        const bool fifo = tipo == std::string_view("fifo");
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("caminhoPDF.txt")).constData(), 0600), 0);
        else
            gravaArquivo("caminhoPDF.txt", "");
        CarregaCaminhos();
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(dialogos().mensagens()[0],
                  fifo ? "Erro de acesso ao caminho/arquivo: " + caminho("caminhoPDF.txt") +
                             ": é um FIFO (pipe nomeado), e não um arquivo comum."
                       : "O caminho dos arquivos PDF: " + pasta() + "arquivosPDF/" + kNaoLocalizado);
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
        EXPECT_FALSE(QFileInfo(caminho("gerenciador.txt")).exists());
    }
}

TEST_F(Caminhos, LinhasRecusadasEValoresAceitos) {
    struct Caso {
        QByteArray linha;
        QString mensagem; // why it is refused
    };
    const Caso casos[] = {
        {"caminhoBD = /x.mdb", "O parâmetro caminhoBD  não é válido."},
        {"CaminhoBD=/x.mdb", "O parâmetro CaminhoBD não é válido."},
        {"sem sinal de igual", "Não foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"},
        {"outro=1", "O parâmetro outro não é válido."},
    };
    QByteArray conteudo;
    for (const auto& c : casos)
        conteudo += c.linha + "\r\n";
    conteudo += "pastaSMH=" + caminho("a=b/").toUtf8() + "\r\n";
    conteudo += "contadorNubrixel=7\ncontadorNubrixel=8\r\n"; // LF alone also ends a line
    gravaArquivo("gerenciador.txt", conteudo);
    caminhoAplicacao = pasta();
    carregaGerenciador();
    // One message for all of them: how many, the first line and why it was refused.
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0],
              "4 linhas do arquivo gerenciador.txt foram recusadas. A primeira delas:\r\n"
              "caminhoBD = /x.mdb\r\n" +
                  casos[0].mensagem);
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Nenhum);
    EXPECT_TRUE(caminhoBD.isEmpty());
    EXPECT_EQ(pastaSMH, caminho("a=b/"));
    EXPECT_EQ(contadorNubrixel, "8");

    gravaGerenciador();
    EXPECT_EQ(leArquivo("gerenciador.txt").count("contadorNubrixel="), 1);
    EXPECT_EQ(leArquivo("gerenciador.txt").split('\n').size(), 9) << "oito linhas";
}

TEST_F(Caminhos, ChaveAusenteFicaComOPadraoOuVazia) {
    gravaArquivo("gerenciador.txt", "pastaSMH=" + caminho("SMH/").toUtf8() + "\r\n");
    CarregaCaminhos();
    EXPECT_EQ(caminhoPDF, caminho("arquivosPDF/"));
    EXPECT_TRUE(caminhoBD.isEmpty());
    EXPECT_TRUE(contadorNubrixel.isEmpty());
    EXPECT_TRUE(QFileInfo(caminho("arquivosAuditoria")).isDir());
}

TEST_F(Caminhos, PastaQueNaoPodeSerCriadaEncerraComSuaMensagem) {
    gravaArquivo("gerenciador.txt",
                 "caminhoRecursoEletronico=" + caminho("falta/recurso/").toUtf8() + "\r\n");
    CarregaCaminhos();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0], "O caminho dos arquivos PDF para Recurso Eletrônico de Notas: " +
                                             caminho("falta/recurso/") + kNaoLocalizado);
    EXPECT_TRUE(QFileInfo(caminho("arquivosPDF")).isDir()) << "a primeira foi criada";
    EXPECT_FALSE(QFileInfo(caminho("arquivosAuditoria")).exists()) << "as seguintes não";
}

TEST_F(Caminhos, FalhaAoGravarVaiParaAJanelaDeErroERepete) {
    caminhoAplicacao = caminho("naoexiste/");
    dialogos().respondeErro(true).respondeErro(false);
    gravaGerenciador();
    const auto& ex = dialogos().exibidas();
    ASSERT_EQ(ex.size(), 2) << "mostrada de novo depois de Repetir";
    EXPECT_EQ(ex[0].erro.rotina, "gravaGerenciador");
    EXPECT_EQ(ex[0].erro.codigo, "76");
}

TEST_F(Caminhos, CriaConfiguracaoAvisaCadaPastaQueFalta) {
    caminhoAplicacao = pasta();
    caminhoPDF = caminho("x");
    caminhoRecursoEletronico = caminho("y/");
    caminhoAuditoria = caminho("");
    pastaPDFTemp = caminho("tmp");
    criaConfiguracaoLaudosOnline();
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"O caminho dos arquivos PDF: " + caminho("x/") + kNaoLocalizado,
                           "O caminho dos arquivos PDF para Recurso Eletrônico: " + caminho("y/") +
                               kNaoLocalizado}));
    EXPECT_EQ(pastaPDFTemp, caminho("tmp/"));
    EXPECT_TRUE(QFileInfo(caminho("tmp")).isDir());
}

// Whatever stands at the PDF work folder's name at start-up is left to the press, which tells it in
// a plain box: no error window, nothing made, removed or followed there.
TEST_F(Caminhos, AlgoNoLugarDaPastaDeTrabalhoDosPdfFicaParaATransmissao) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> planta;
    };
    const QString alvo = caminho("alvo");
    const Caso casos[] = {
        {"link para nada",
         [&](const QString& c) { ASSERT_EQ(::symlink("nada-aqui", QFile::encodeName(c).constData()), 0); }},
        {"link para um arquivo",
         [&](const QString& c) {
             gravaArquivo("alvo", "conteudo");
             ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(c).constData()), 0);
         }},
        {"arquivo",
         [&](const QString& c) {
             QFile f(c);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("x");
         }},
        {"fifo", [&](const QString& c) { ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0600), 0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        const QString lugar = caminho("tmp");
        ::unlink(QFile::encodeName(lugar).constData());
        QFile::remove(alvo);
        c.planta(lugar);
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(lugar).constData(), &antes), 0);
        caminhoAplicacao = pasta();
        caminhoPDF = caminhoRecursoEletronico = caminhoAuditoria = pasta();
        pastaPDFTemp = lugar + "/";
        criaConfiguracaoLaudosOnline();
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << "nenhuma janela de erro na abertura";
        EXPECT_TRUE(dialogos().mensagens().isEmpty());
        struct stat depois {};
        ASSERT_EQ(::lstat(QFile::encodeName(lugar).constData(), &depois), 0);
        EXPECT_EQ(depois.st_ino, antes.st_ino) << "o que estava lá ficou";
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        if (QFileInfo(alvo).exists()) {
            EXPECT_EQ(leArquivo("alvo"), "conteudo") << "o alvo do link não foi tocado";
        }
        ::unlink(QFile::encodeName(lugar).constData());
    }
}

// Each kind of refused line alone keeps its own message; a damaged file of many bad lines
// gives one message, whatever their number.
TEST_F(Caminhos, ArquivoDanificadoDaUmaSoMensagem) {
    struct Caso {
        QByteArray conteudo;
        QStringList mensagens;
    };
    QByteArray lixo;
    for (int i = 0; i < 10000; ++i)
        lixo += QByteArray(i == 0 ? 300 : 20, char('a' + i % 26)) + "\r\n";
    const Caso casos[] = {
        {"sem igual\r\ncaminhoBD=/x.mdb\r\n",
         {"Não foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"}},
        {"caminhoBD=/x.mdb\r\nerrado=1\r\n", {"O parâmetro errado não é válido."}},
        {"caminhoBD=/x.mdb\r\n", {}},
        // Key and value as they stand: a blank before the key is part of it, and a mark is
        // skipped only at the file's start.
        {" caminhoBD=/x.mdb\r\n", {"O parâmetro  caminhoBD não é válido."}},
        {"\xEF\xBB\xBF"
         "caminhoBD=/x.mdb\r\n",
         {}},
        {"caminhoBD=/x.mdb\r\n\xEF\xBB\xBF"
         "pastaSMH=/y/\r\n",
         {QStringLiteral("O parâmetro \uFEFFpastaSMH não é válido.")}},
        {lixo,
         {"10000 linhas do arquivo gerenciador.txt foram recusadas. A primeira delas:\r\n" +
          QString(200, 'a') +
          "...\r\nNão foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"}},
    };
    caminhoAplicacao = pasta();
    for (const Caso& c : casos) {
        dialogos().limpa();
        gravaArquivo("gerenciador.txt", c.conteudo);
        carregaGerenciador();
        EXPECT_EQ(dialogos().mensagens(), c.mensagens);
    }
}

// What stands in the place of the file and cannot be read is told by carregaGerenciador in a plain
// box naming the file and what it is, never through the error window; nothing is read, and a FIFO is
// never waited on, which would hold the start-up for good.
TEST_F(Caminhos, GerenciadorQueNaoEArquivoComumEDito) {
    const QString arquivo = caminho("gerenciador.txt");
    const struct {
        const char* nome;
        QString motivo;
    } casos[] = {
        {"fifo", arquivo + " é um FIFO (pipe nomeado), e não um arquivo comum."},
        {"pasta", arquivo + " é uma pasta, e não um arquivo."},
    };
    caminhoAplicacao = pasta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        if (c.nome == std::string_view("fifo"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(arquivo));
        dialogos().limpa();
        carregaGerenciador();
        const auto& ex = dialogos().exibidas();
        ASSERT_EQ(ex.size(), 1);
        EXPECT_EQ(ex[0].tipo, teste::Exibicao::Mensagem);
        EXPECT_EQ(ex[0].texto, "O arquivo " + c.motivo);
        EXPECT_TRUE(caminhoBD.isEmpty());
    }
}

// At the start, what stands in the file's place and cannot be read (a FIFO, a file of more than a
// megabyte, a link to nothing or to a folder, a file the program's user may not read) is told once in
// a plain box naming it and what is wrong with it, put aside whole under a name of its own (nothing of
// it lost), and the file made again as a damaged one is: the default paths, the counter unsure. A
// folder is neither moved nor written into: told, and the run goes on with the default paths, the
// counter unsure (no number can be read), every later write refused in a plain box. Never the error
// window, never a wait.
TEST_F(Caminhos, GerenciadorQueNaoPodeSerLidoEPostoDeLadoEFeitoDeNovo) {
    const QString arquivo = caminho("gerenciador.txt");
    const QString deLado = caminho("gerenciador.danificado.txt");
    const QString padroes =
        " Os caminhos voltaram aos valores padrão (confira-os em 'Ferramentas' -> 'Opções'), e o contador "
        "de transmissões será conferido no histórico de arquivos enviados antes da próxima transmissão.";
    QByteArray grande = "caminhoBD=/outro/Zub.mdb\r\n";
    grande += QByteArray(1 << 20, 'x');
    const struct {
        const char* nome;
        std::function<void()> planta;
        QString motivo;
        bool refeito;
        bool semPermissao = false;
    } casos[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0); },
         "é um FIFO (pipe nomeado), e não um arquivo comum.", true},
        {"mais de 1 MB", [&] { gravaArquivo("gerenciador.txt", grande); },
         "tem mais de 1048576 bytes: não é o arquivo de caminhos, que tem oito linhas.", true},
        {"link para nada", [&] { ASSERT_TRUE(QFile::link(caminho("sumiu.txt"), arquivo)); },
         "é um link simbólico para «" + caminho("sumiu.txt") + "», que não existe.", true},
        {"link para uma pasta",
         [&] {
             ASSERT_TRUE(QDir().mkpath(caminho("outra")));
             ASSERT_TRUE(QFile::link(caminho("outra"), arquivo));
         },
         "é um link simbólico para «" + caminho("outra") + "», que é uma pasta, e não um arquivo.", true},
        {"sem permissão de leitura", [&] { gravaArquivo("gerenciador.txt", "caminhoBD=/outro/Zub.mdb\r\n"); },
         "não pode ser lido: o usuário do programa não tem permissão de lê-lo (Permission denied).", true,
         true},
        {"pasta",
         [&] {
             ASSERT_TRUE(QDir().mkpath(arquivo));
             gravaArquivo("gerenciador.txt/dentro", "de outro");
         },
         "é uma pasta, e não um arquivo.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A folder that started before: its file the program's own, its counter sure.
        for (const QString& a : {arquivo, deLado, caminho("contadorNubrixel.incerto")})
            QFile::remove(a);
        ReiniciaGlobais();
        CarregaCaminhos();
        const QByteArray padrao = leArquivo("gerenciador.txt");
        ConfirmaContador();
        ASSERT_FALSE(ContadorIncerto());
        QFile::remove(arquivo);
        c.planta();
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &antes), 0);
        ReiniciaGlobais();
        dialogos().limpa();
        if (!c.semPermissao)
            CarregaCaminhos();
        else
            ASSERT_TRUE(teste::ComoQuemNaoLe(pasta(), arquivo, [] { CarregaCaminhos(); }));
        const auto& vistas = dialogos().exibidas();
        ASSERT_EQ(vistas.size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        EXPECT_EQ(vistas[0].tipo, teste::Exibicao::Mensagem);
        EXPECT_EQ(vistas[0].icone, Icone::Exclamacao);
        EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
        EXPECT_EQ(pastaSMH, pasta() + "SMH/");
        EXPECT_EQ(contadorNubrixel, "0");
        EXPECT_TRUE(ContadorIncerto());
        if (c.refeito) {
            EXPECT_EQ(vistas[0].texto.toStdString(),
                      ("O arquivo " + arquivo + " " + c.motivo + " Ele foi guardado como " + deLado +
                       ", e um novo arquivo de caminhos foi feito." + padroes)
                          .toStdString());
            EXPECT_EQ(leArquivo("gerenciador.txt"), padrao);
            // Put aside as it stood: the same inode, nothing of it lost.
            struct stat guardado {};
            ASSERT_EQ(::lstat(QFile::encodeName(deLado).constData(), &guardado), 0);
            EXPECT_EQ(guardado.st_ino, antes.st_ino);
            EXPECT_EQ(guardado.st_mode & S_IFMT, antes.st_mode & S_IFMT);
            QFile::remove(deLado);
        } else {
            EXPECT_EQ(vistas[0].texto.toStdString(),
                      ("O arquivo " + arquivo + " " + c.motivo +
                       " Ele não pode ser feito de novo: mova essa pasta para fora da pasta do programa. Até "
                       "lá, os caminhos ficam com os valores padrão (confira-os em 'Ferramentas' -> "
                       "'Opções'), nada é gravado no lugar dele, e o contador de transmissões não pode ser "
                       "lido: nenhum arquivo será transmitido.")
                          .toStdString());
            EXPECT_FALSE(QFileInfo::exists(deLado));
            // Every later write and read of it refused plainly, the folder and what is in it untouched.
            dialogos().limpa();
            gravaGerenciador();
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
            EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith("No lugar do arquivo de caminhos " +
                                                                  arquivo + " há uma pasta"));
            try {
                ContadorGravado();
                ADD_FAILURE() << "lido de uma pasta";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), ContadorRecusado);
            }
            try {
                EscreveGerenciador();
                ADD_FAILURE() << "gravado sobre uma pasta";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), 75) << "the options' window tells it in its plain box";
            }
            EXPECT_TRUE(QFileInfo(arquivo).isDir());
            EXPECT_EQ(QDir(arquivo).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                      QStringList{"dentro"});
            EXPECT_EQ(leArquivo("gerenciador.txt/dentro"), "de outro");
            QDir(arquivo).removeRecursively();
        }
        QFile::remove(caminho("outra"));
        QDir(caminho("outra")).removeRecursively();
    }
}

// Whatever names earlier put-aside files took (none, the first, all up to 99, the first by a link to
// nothing), nothing of a paths file the program could not read whole is lost. At the start it is put
// aside whole under the next free name, those taken before kept byte for byte, and made again. One
// that comes to stand there while the program runs (put back, copied in) is written over by no writer:
// each refuses, saying what stands there and what to do, and the next start puts it aside.
TEST_F(Caminhos, NadaDoQueNaoFoiLidoSePerde) {
    const QString arquivo = caminho("gerenciador.txt");
    CarregaCaminhos();
    const QString bdPadrao = caminhoBD;
    const QByteArray meu = leArquivo("gerenciador.txt")
                               .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/srv/clinica/Zub.mdb")
                               .replace("pastaSMH=SMH/", "pastaSMH=clinica/SMH_DA_CLINICA/")
                               .replace("contadorNubrixel=0", "contadorNubrixel=41");
    ASSERT_TRUE(QDir().mkpath(caminho("clinica")));
    QByteArray grande = meu;
    while (grande.size() <= 2 << 20)
        grande += "# " + QByteArray(78, 'x') + "\r\n";
    const qsizetype smh = meu.indexOf("SMH_DA");
    const QByteArray zerado = meu.left(smh) + QByteArray(meu.size() - smh, '\0');
    QByteArray meio = meu;
    meio[meu.indexOf("Zub.mdb")] = '\0';
    QByteArray acaso;
    for (quint32 semente = 12345; acaso.size() < 512;) {
        semente = semente * 1103515245u + 12345u;
        acaso += char(semente >> 24);
    }
    const struct {
        const char* nome;
        QByteArray conteudo;     // empty: a FIFO
        QString dito;            // what is wrong with it, as told
        QString bd;              // the database path the start-up takes
        QByteArray refeito = {}; // the file made again, when all its lines were read (in another encoding)
    } danos[] = {
        {"2 MB com os caminhos no começo", grande,
         " tem mais de 1048576 bytes: não é o arquivo de caminhos, que tem oito linhas.", bdPadrao},
        {"o fim zerado no meio de uma linha", zerado,
         QStringLiteral(
             " foi danificado: a partir da linha 7 (byte %1) até o fim, ele tem %2 bytes nulos (NUL) "
             "onde estava o texto, como deixa uma queda de energia.")
             .arg(smh + 1)
             .arg(meu.size() - smh),
         "/srv/clinica/Zub.mdb"},
        {"um NUL no meio", meio,
         QStringLiteral(
             " foi danificado: ele tem um byte nulo (NUL) onde estava o texto, na linha 1 (byte %1).")
             .arg(meu.indexOf("Zub.mdb") + 1),
         bdPadrao},
        {"nenhuma linha legível", acaso, " não tem nenhuma linha legível: ele foi danificado.", bdPadrao},
        {"fifo", {}, " é um FIFO (pipe nomeado), e não um arquivo comum.", bdPadrao},
        {"UTF-16 LE com marca", Utf16(meu, false, true),
         " está gravado em UTF-16 (começa pela marca de ordem de bytes FF FE), e não em UTF-8, como o "
         "programa o grava.",
         "/srv/clinica/Zub.mdb", meu},
        {"UTF-16 BE com marca", Utf16(meu, true, true),
         " está gravado em UTF-16 (começa pela marca de ordem de bytes FE FF), e não em UTF-8, como o "
         "programa o grava.",
         "/srv/clinica/Zub.mdb", meu},
        {"UTF-16 LE sem marca", Utf16(meu, false, false),
         " está gravado em UTF-16 sem marca de ordem de bytes (um byte nulo a cada dois), e não em UTF-8, "
         "como o programa o grava.",
         "/srv/clinica/Zub.mdb", meu},
        {"UTF-32 LE com marca", Utf32Le(meu),
         " está gravado em UTF-32 (começa pela marca de ordem de bytes FF FE 00 00), e não em UTF-8, como "
         "o programa o grava.",
         "/srv/clinica/Zub.mdb", meu},
    };
    const struct {
        const char* nome;
        int quantos;
        bool link = false; // the first of them a link to nothing
    } tomados[] = {{"nenhum nome tomado", 0},
                   {"o primeiro", 1},
                   {"todos até 99", 99},
                   {"o primeiro por um link para nada", 1, true}};
    // What a writer told: its refusal, raised or in its one plain box; empty when it wrote.
    const auto recusa = [&](void (*grava)()) {
        dialogos().limpa();
        QString dito;
        try {
            grava();
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), ContadorRecusado);
            dito = e.descricao();
        }
        for (const teste::Exibicao& e : dialogos().exibidas()) {
            EXPECT_EQ(e.tipo, teste::Exibicao::Mensagem) << "nunca a janela de erro";
            EXPECT_TRUE(dito.isEmpty()) << "dito uma vez";
            dito = e.texto;
        }
        return dito;
    };
    for (const bool aberto : {false, true}) {
        for (const auto& d : danos) {
            for (const auto& t : tomados) {
                for (const auto& g : kGravadores) {
                    SCOPED_TRACE(std::string(aberto ? "com o programa aberto" : "na abertura") + " / " +
                                 d.nome + " / " + t.nome + " / " + g.nome);
                    for (const QString& n : QDir(pasta()).entryList({"gerenciador.danificado*"},
                                                                    QDir::AllEntries | QDir::System))
                        QFile::remove(caminho(n));
                    QFile::remove(caminho("contadorNubrixel.incerto"));
                    QFile::remove(arquivo);
                    ReiniciaGlobais();
                    CarregaCaminhos();
                    ConfirmaContador();
                    QByteArrayList antes;
                    for (int n = 1; n <= t.quantos; ++n) {
                        antes << "guardado antes, o " + QByteArray::number(n) + "º\r\n";
                        if (n == 1 && t.link)
                            ASSERT_TRUE(QFile::link(caminho("sumiu.txt"), caminho(NomeGuardado(n))));
                        else
                            gravaArquivo(NomeGuardado(n), antes.last());
                    }
                    const QString proximo = caminho(NomeGuardado(t.quantos + 1));
                    const auto planta = [&] {
                        QFile::remove(arquivo);
                        if (d.conteudo.isEmpty())
                            ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
                        else
                            gravaArquivo("gerenciador.txt", d.conteudo);
                    };
                    const auto abre = [&] {
                        ReiniciaGlobais();
                        dialogos().limpa();
                        CarregaCaminhos();
                        ASSERT_EQ(dialogos().exibidas().size(), 1)
                            << dialogos().mensagens().join(" | ").toStdString();
                        const QString inicio =
                            "O arquivo " + arquivo + d.dito + " Ele foi guardado como " + proximo;
                        EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(inicio))
                            << dialogos().exibidas()[0].texto.toStdString() << "\n"
                            << inicio.toStdString();
                        EXPECT_EQ(caminhoBD, d.bd);
                        if (!d.refeito.isEmpty()) {
                            EXPECT_EQ(leArquivo("gerenciador.txt"), d.refeito) << "os caminhos do arquivo";
                            EXPECT_TRUE(ContadorIncerto());
                        }
                    };
                    struct stat plantado {};
                    if (!aberto) {
                        planta();
                        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &plantado), 0);
                        abre();
                        EXPECT_EQ(recusa(g.grava), QString()) << "o novo arquivo é gravado";
                    } else {
                        planta();
                        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &plantado), 0);
                        const QString memoria = contadorNubrixel;
                        EXPECT_EQ(
                            recusa(g.grava).toStdString(),
                            ("O arquivo " + arquivo + d.dito +
                             " O programa não o leu por inteiro, e não grava no lugar dele, para que nada do "
                             "que ele tem se perca: feche o programa e abra-o de novo, para que ele guarde "
                             "esse arquivo com outro nome e faça um novo (ou mova-o para fora da pasta do "
                             "programa); nada foi gravado, e nenhum arquivo foi transmitido.")
                                .toStdString());
                        EXPECT_EQ(contadorNubrixel, memoria);
                        struct stat agora {};
                        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &agora), 0);
                        EXPECT_EQ(agora.st_ino, plantado.st_ino) << "nada no lugar dele";
                        if (!d.conteudo.isEmpty()) {
                            EXPECT_EQ(leArquivo("gerenciador.txt"), d.conteudo);
                        }
                        EXPECT_FALSE(QFileInfo::exists(proximo));
                        abre();
                    }
                    // The original, whole, under the next free name; those taken before as they were.
                    struct stat guardado {};
                    ASSERT_EQ(::lstat(QFile::encodeName(proximo).constData(), &guardado), 0);
                    EXPECT_EQ(guardado.st_ino, plantado.st_ino);
                    EXPECT_EQ(guardado.st_mode & S_IFMT, plantado.st_mode & S_IFMT);
                    if (!d.conteudo.isEmpty()) {
                        EXPECT_EQ(leArquivo(proximo.mid(pasta().size())), d.conteudo);
                    }
                    for (int n = 1; n <= t.quantos; ++n) {
                        if (n == 1 && t.link)
                            EXPECT_EQ(QFileInfo(caminho(NomeGuardado(n))).symLinkTarget(),
                                      caminho("sumiu.txt"));
                        else
                            EXPECT_EQ(leArquivo(NomeGuardado(n)), antes[n - 1]) << n;
                    }
                    struct stat novo {};
                    ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &novo), 0);
                    ASSERT_TRUE(S_ISREG(novo.st_mode)) << "um novo arquivo comum";
                    EXPECT_EQ(leArquivo("gerenciador.txt").count("\r\n"), 8);
                }
            }
        }
    }
}

// A damaged paths file that cannot be put aside (here one made immutable, which no one may rename) is
// told at the start with the cause, and left as it is: the run goes on with the default paths, and no
// writer writes over it (each refuses, saying what to do). Once it can be moved, the next start puts
// it aside whole.
TEST_F(Caminhos, QueNaoPodeSerPostoDeLadoFicaIntacto) {
    const QString arquivo = caminho("gerenciador.txt");
    CarregaCaminhos();
    ConfirmaContador();
    const QByteArray danificado = leArquivo("gerenciador.txt")
                                      .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/srv/Zub.mdb")
                                      .replace("pastaSMH=SMH/", QByteArray("pastaSMH=\0\0\0/", 13));
    gravaArquivo("gerenciador.txt", danificado);
    const auto imutavel = [&](bool sim) {
        const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        const bool feito = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags = sim ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                            ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
        return feito;
    };
    if (!imutavel(true))
        GTEST_SKIP() << "o arquivo não pode ser feito imutável aqui (" << std::strerror(errno)
                     << "): é preciso ser root com CAP_LINUX_IMMUTABLE num sistema de arquivos que o aceite";
    struct Solta {
        std::function<bool(bool)> f;
        ~Solta() { f(false); }
    } solta{imutavel};
    ReiniciaGlobais();
    dialogos().limpa();
    CarregaCaminhos();
    const QString dito =
        "O arquivo " + arquivo +
        QStringLiteral(
            " foi danificado: ele tem 3 bytes nulos (NUL) onde estava o texto; o primeiro na linha 7 "
            "(byte %1).")
            .arg(danificado.indexOf('\0') + 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(
        dialogos().exibidas()[0].texto.toStdString(),
        (dito +
         " Ele não pode ser guardado com outro nome (não há permissão de gravação) nem feito de novo: mova-o "
         "para fora da pasta do programa. Até lá, os caminhos ficam com os valores padrão (confira-os em "
         "'Ferramentas' -> 'Opções'), nada é gravado no lugar dele, e o contador de transmissões não pode "
         "ser lido: nenhum arquivo será transmitido.")
            .toStdString());
    EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
    EXPECT_TRUE(ContadorIncerto());
    EXPECT_THROW(ContadorGravado(), Erro);
    for (const auto& g : kGravadores) {
        SCOPED_TRACE(g.nome);
        dialogos().limpa();
        QString recusa;
        try {
            g.grava();
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
            recusa = dialogos().exibidas()[0].texto;
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), ContadorRecusado);
            recusa = e.descricao();
        }
        EXPECT_EQ(recusa.toStdString(),
                  (dito +
                   " O programa não o leu por inteiro, e não grava no lugar dele, para que nada do que ele "
                   "tem se perca: feche o programa e abra-o de novo, para que ele guarde esse arquivo com "
                   "outro nome e faça um novo (ou mova-o para fora da pasta do programa); nada foi gravado, "
                   "e nenhum arquivo foi transmitido.")
                      .toStdString());
        EXPECT_EQ(leArquivo("gerenciador.txt"), danificado);
    }
    EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.danificado.txt")));
    ASSERT_TRUE(imutavel(false));
    ReiniciaGlobais();
    dialogos().limpa();
    CarregaCaminhos();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(dito + " Ele foi guardado como " +
                                                          caminho("gerenciador.danificado.txt")));
    EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), danificado);
    EXPECT_EQ(caminhoBD, "/srv/Zub.mdb");
}

// A paths file that is a link to a file elsewhere is read through it, told at the start in a plain box
// (its name, where it leads, that nothing will be written through it, and to put a copy in its place),
// and never written through it nor in its place (the file it leads to would keep older values
// unseen): every writer refuses, saying so and what to do; the link and the file it leads to stay as
// they were.
TEST_F(Caminhos, LinkParaOArquivoNaoEGravadoNemSubstituido) {
    const QString arquivo = caminho("gerenciador.txt"), alvo = caminho("fora/gerenciador.txt");
    CarregaCaminhos();
    const QByteArray meu = leArquivo("gerenciador.txt")
                               .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/srv/clinica/Zub.mdb")
                               .replace("contadorNubrixel=0", "contadorNubrixel=41");
    ASSERT_TRUE(QDir().mkpath(caminho("fora")));
    gravaArquivo("fora/gerenciador.txt", meu);
    QFile::remove(arquivo);
    ASSERT_TRUE(QFile::link(alvo, arquivo));
    ReiniciaGlobais();
    dialogos().limpa();
    CarregaCaminhos();
    // Told at the start, once, rather than first at a press.
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(
        dialogos().exibidas()[0].texto.toStdString(),
        ("O arquivo de caminhos " + arquivo + " é um link simbólico para «" + alvo +
         "»: os caminhos foram lidos do arquivo para o qual ele aponta, mas o programa não grava através "
         "de um link nem no lugar dele: as opções e o contador de transmissões não poderão ser gravados, "
         "e nenhum arquivo será transmitido enquanto ele for um link. Troque o link por uma cópia do "
         "arquivo para o qual ele aponta.")
            .toStdString());
    EXPECT_EQ(caminhoBD, "/srv/clinica/Zub.mdb");
    EXPECT_EQ(ContadorGravado(), "41");
    const QString recusa =
        "O arquivo de caminhos " + arquivo + " é um link simbólico para «" + alvo +
        "»: o programa não grava através de um link nem no lugar dele, e esse arquivo continua "
        "com os valores que tinha. Troque o link por uma cópia do arquivo para o qual ele "
        "aponta; nada foi gravado, e nenhum arquivo foi transmitido.";
    for (const auto& g : kGravadores) {
        SCOPED_TRACE(g.nome);
        dialogos().limpa();
        pastaSMH = caminho("outraSMH/");
        try {
            g.grava();
            ASSERT_EQ(dialogos().exibidas().size(), 1) << "gravado pelo link";
            EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
            EXPECT_EQ(dialogos().exibidas()[0].texto.toStdString(), recusa.toStdString());
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), ContadorRecusado);
            EXPECT_EQ(e.descricao().toStdString(), recusa.toStdString());
        }
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_EQ(QFileInfo(arquivo).symLinkTarget(), alvo);
        EXPECT_EQ(leArquivo("fora/gerenciador.txt"), meu);
    }
    // The restore's raise of the counter: refused the same way.
    try {
        ElevaContador("900");
        ADD_FAILURE() << "gravado pelo link";
    } catch (const Erro& e) {
        EXPECT_EQ(e.descricao().toStdString(), recusa.toStdString());
    }
    EXPECT_EQ(QFileInfo(arquivo).symLinkTarget(), alvo);
    EXPECT_EQ(leArquivo("fora/gerenciador.txt"), meu);
    EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.danificado.txt")));
}

// A file with NUL bytes where its text was (its end zeroed, as a power cut leaves it keeping its
// length; NULs elsewhere) is damaged, but not all of it: it is put aside whole under a name of its own
// (one taken before is never replaced), its lines without a NUL are read, what the NULs took (the line
// they cut among it) is made again from the defaults, named, and the file is written again with both,
// told once; the counter read from it is kept, and unsure. Never "delete the NUL bytes", never an
// empty path, never a byte of the original lost.
TEST_F(Caminhos, NulosOndeEstavaOTextoGuardaOOriginalEFazDeNovoOResto) {
    CarregaCaminhos();
    const QByteArray padrao = leArquivo("gerenciador.txt");
    QByteArray meu = QByteArray(padrao)
                         .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/outro/Zub.mdb")
                         .replace("contadorNubrixel=0", "contadorNubrixel=41")
                         .replace("pastaSMH=SMH/", "pastaSMH=clinica/SMH_DA_CLINICA/");
    // A letter beyond ASCII: a file in another encoding is read as that encoding's text.
    const QString brasindice = "/srv/brasíndice/";
    meu = meu.left(meu.indexOf("pastaBrasindice=")) + "pastaBrasindice=" + brasindice.toUtf8() + "\r\n";
    ASSERT_TRUE(QDir().mkpath(caminho("clinica")));
    const qsizetype smh = meu.indexOf("SMH_DA_CLINICA");
    const qsizetype bd = meu.indexOf("/outro/Zub.mdb");
    const qsizetype contador = meu.indexOf("41\r\n");
    const auto nulos = [](QByteArray b, qsizetype de, qsizetype n) {
        return b.replace(de, n, QByteArray(n, '\0'));
    };
    const QString antes = "; as linhas antes deles foram lidas",
                  semNulos = "; as linhas sem bytes nulos foram lidas";
    const auto emOutra = [](const QString& como) {
        return " está gravado em " + como + ", e não em UTF-8, como o programa o grava.";
    };
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString dito;       // what is wrong with it, as told
        QString lidas;      // which lines were read
        QStringList faltam; // the keys made again from the defaults
        QString bd, contador, smh;
    } casos[] = {
        {"o fim zerado no meio de uma linha",
         nulos(meu, smh, meu.size() - smh),
         QStringLiteral(
             " foi danificado: a partir da linha 7 (byte %1) até o fim, ele tem %2 bytes nulos (NUL) "
             "onde estava o texto, como deixa uma queda de energia.")
             .arg(smh + 1)
             .arg(meu.size() - smh),
         antes,
         {"pastaSMH", "pastaBrasindice"},
         "/outro/Zub.mdb",
         "41",
         pasta() + "SMH/"},
        {"um bloco de NULs depois do arquivo inteiro",
         meu + QByteArray(4096 - meu.size(), '\0'),
         QStringLiteral(
             " foi danificado: a partir da linha 9 (byte %1) até o fim, ele tem %2 bytes nulos (NUL) "
             "onde estava o texto, como deixa uma queda de energia.")
             .arg(meu.size() + 1)
             .arg(4096 - meu.size()),
         antes,
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"NULs no meio da linha do banco",
         nulos(meu, bd + 7, 3),
         QStringLiteral(
             " foi danificado: ele tem 3 bytes nulos (NUL) onde estava o texto; o primeiro na linha 1 "
             "(byte %1).")
             .arg(bd + 8),
         semNulos,
         {"caminhoBD"},
         pasta() + "Dados/ZubCustomiza.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"um NUL na linha do contador",
         nulos(meu, contador + 1, 1),
         QStringLiteral(
             " foi danificado: ele tem um byte nulo (NUL) onde estava o texto, na linha 6 (byte %1).")
             .arg(contador + 2),
         semNulos,
         {"contadorNubrixel"},
         "/outro/Zub.mdb",
         "0",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"uma linha legível entre NULs",
         QByteArray(30, '\0') + "\r\ncaminhoBD=/outro/Zub.mdb\r\n" + QByteArray(30, '\0'),
         " foi danificado: ele tem 60 bytes nulos (NUL) onde estava o texto; o primeiro na linha 1 (byte 1).",
         semNulos,
         {"caminhoPDF", "caminhoRecursoEletronico", "caminhoAuditoria", "caminhoNubrixel", "contadorNubrixel",
          "pastaSMH", "pastaBrasindice"},
         "/outro/Zub.mdb",
         "0",
         pasta() + "SMH/"},
        {"NULs no meio e o fim zerado",
         nulos(nulos(meu, smh, meu.size() - smh), bd, 1),
         QStringLiteral(
             " foi danificado: ele tem %1 bytes nulos (NUL) onde estava o texto; o primeiro na linha 1 "
             "(byte %2).")
             .arg(meu.size() - smh + 1)
             .arg(bd + 1),
         semNulos,
         {"caminhoBD", "pastaSMH", "pastaBrasindice"},
         pasta() + "Dados/ZubCustomiza.mdb",
         "41",
         pasta() + "SMH/"},
        {"UTF-16 LE com marca",
         Utf16(meu, false, true),
         emOutra("UTF-16 (começa pela marca de ordem de bytes FF FE)"),
         "; as linhas legíveis em UTF-16 foram lidas",
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"UTF-16 BE com marca",
         Utf16(meu, true, true),
         emOutra("UTF-16 (começa pela marca de ordem de bytes FE FF)"),
         "; as linhas legíveis em UTF-16 foram lidas",
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"UTF-16 LE sem marca",
         Utf16(meu, false, false),
         emOutra("UTF-16 sem marca de ordem de bytes (um byte nulo a cada dois)"),
         "; as linhas legíveis em UTF-16 foram lidas",
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"UTF-16 BE sem marca, fim de linha só CR",
         Utf16(QByteArray(meu).replace("\r\n", "\r"), true, false),
         emOutra("UTF-16 sem marca de ordem de bytes (um byte nulo a cada dois)"),
         "; as linhas legíveis em UTF-16 foram lidas",
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"UTF-32 LE com marca",
         Utf32Le(meu),
         emOutra("UTF-32 (começa pela marca de ordem de bytes FF FE 00 00)"),
         "; as linhas legíveis em UTF-32 foram lidas",
         {},
         "/outro/Zub.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
        {"UTF-16 com um caractere de controle na linha do banco e o último caractere cortado",
         Utf16(QByteArray(meu).replace("/outro/", "/ou\x01tro/"), false, true) + "x",
         emOutra("UTF-16 (começa pela marca de ordem de bytes FF FE)"),
         "; as linhas legíveis em UTF-16 foram lidas",
         {"caminhoBD"},
         pasta() + "Dados/ZubCustomiza.mdb",
         "41",
         pasta() + "clinica/SMH_DA_CLINICA/"},
    };
    int guardados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravaArquivo("gerenciador.txt", c.conteudo);
        QFile::remove(caminho("contadorNubrixel.incerto"));
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        // Each case finds the originals of the earlier ones in their places, and takes the next name.
        const QString guardado =
            caminho(++guardados == 1 ? QString("gerenciador.danificado.txt")
                                     : QString("gerenciador.danificado-%1.txt").arg(guardados));
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].texto.toStdString(),
                  ("O arquivo " + caminho("gerenciador.txt") + c.dito + " Ele foi guardado como " + guardado +
                   c.lidas + ", e um novo arquivo de caminhos foi feito com elas" +
                   (c.faltam.isEmpty() ? QString(".")
                                       : "; voltaram aos valores padrão (confira-os em 'Ferramentas' -> "
                                         "'Opções'): " +
                                             c.faltam.join(", ") + ".") +
                   " O contador de transmissões será conferido no histórico de arquivos enviados antes da "
                   "próxima transmissão.")
                      .toStdString());
        EXPECT_EQ(QFile(guardado).size(), c.conteudo.size());
        EXPECT_EQ(leArquivo(guardado.mid(pasta().size())), c.conteudo) << "guardado inteiro";
        EXPECT_EQ(caminhoBD, c.bd);
        EXPECT_EQ(pastaSMH, c.smh);
        EXPECT_EQ(pastaBrasindice,
                  c.faltam.contains("pastaBrasindice") ? PastaBrasindicePadrao() : brasindice);
        EXPECT_EQ(contadorNubrixel, c.contador);
        EXPECT_EQ(ContadorGravado(), c.contador);
        EXPECT_TRUE(ContadorIncerto());
        const QByteArray escrito = leArquivo("gerenciador.txt");
        EXPECT_FALSE(escrito.contains('\0'));
        EXPECT_EQ(escrito.count("\r\n"), 8) << "as oito linhas";
        EXPECT_TRUE(escrito.contains(("caminhoBD=" + RelativoAoPrograma(c.bd) + "\r\n").toUtf8()));
        EXPECT_TRUE(escrito.contains(("pastaSMH=" + RelativoAoPrograma(c.smh) + "\r\n").toUtf8()));
        // Read again, it is a sound file: nothing more to tell.
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        EXPECT_EQ(dialogos().mensagens(), QStringList());
        EXPECT_EQ(pastaSMH, c.smh);
    }
    // Nothing of any of them was lost.
    for (int n = 1; n <= guardados; ++n)
        EXPECT_EQ(leArquivo(n == 1 ? QString("gerenciador.danificado.txt")
                                   : QString("gerenciador.danificado-%1.txt").arg(n)),
                  casos[n - 1].conteudo)
            << n;
}

// A file with CR line ends only (an older Mac editor's) is read by them, its paths kept; a CR inside
// a line of a file with LF ends is still a character of that line, refused.
TEST_F(Caminhos, FimDeLinhaSoCRELido) {
    CarregaCaminhos();
    const QByteArray padrao = leArquivo("gerenciador.txt");
    const QByteArray meu = QByteArray(padrao)
                               .replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=/outro/Zub.mdb")
                               .replace("contadorNubrixel=0", "contadorNubrixel=41");
    for (const QByteArray& conteudo :
         {QByteArray(meu).replace("\r\n", "\r"), QByteArray(meu).replace("\r\n", "\r").chopped(1)}) {
        gravaArquivo("gerenciador.txt", conteudo);
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        EXPECT_EQ(dialogos().mensagens(), QStringList());
        EXPECT_EQ(caminhoBD, "/outro/Zub.mdb");
        EXPECT_EQ(caminhoPDF, pasta() + "arquivosPDF/");
        EXPECT_EQ(pastaSMH, pasta() + "SMH/");
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_EQ(ContadorGravado(), "41");
        EXPECT_EQ(leArquivo("gerenciador.txt"), conteudo) << "read, not rewritten";
    }
    gravaArquivo("gerenciador.txt", "caminhoBD=/um\r/dois.mdb\n");
    ReiniciaGlobais();
    caminhoAplicacao = pasta();
    dialogos().limpa();
    carregaGerenciador();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O parâmetro caminhoBD do arquivo gerenciador.txt contém caracteres de controle."});
    EXPECT_TRUE(caminhoBD.isEmpty());
}

// A program folder copied elsewhere (a backup restored, a moved home) works on its own files.
TEST_F(Caminhos, PastaMovidaLeOsSeusPropriosCaminhos) {
    CarregaCaminhos();
    QTemporaryDir outro;
    const QString copia = outro.filePath("zubwin");
    QDir().mkpath(copia);
    ASSERT_TRUE(QFile::copy(caminho("gerenciador.txt"), copia + "/gerenciador.txt"));
    const QByteArray antes = qgetenv("ZUBWIN_HOME");
    qputenv("ZUBWIN_HOME", QFile::encodeName(copia));
    ReiniciaGlobais();
    CarregaCaminhos();
    qputenv("ZUBWIN_HOME", antes);
    EXPECT_EQ(caminhoBD, copia + "/Dados/ZubCustomiza.mdb");
    EXPECT_EQ(caminhoPDF, copia + "/arquivosPDF/");
    EXPECT_EQ(pastaSMH, copia + "/SMH/");
    EXPECT_EQ(pastaBrasindice, QDir::homePath() + "/brasindice/") << "fora da pasta fica absoluto";
    EXPECT_EQ(contadorNubrixel, "0") << "o contador não é caminho";
    EXPECT_TRUE(QFileInfo(copia + "/arquivosPDF").isDir());

    // An older file with absolute paths still reads as it is, and the folder itself as "./".
    ReiniciaGlobais();
    caminhoAplicacao = pasta();
    gravaArquivo("gerenciador.txt", ("caminhoBD=/outro/lugar/ZubCustomiza.mdb\r\ncaminhoPDF=./\r\n"
                                     "pastaSMH=" +
                                     pasta() + "SMH/\r\n")
                                        .toUtf8());
    carregaGerenciador();
    EXPECT_EQ(caminhoBD, "/outro/lugar/ZubCustomiza.mdb");
    EXPECT_EQ(caminhoPDF, pasta());
    EXPECT_EQ(pastaSMH, pasta() + "SMH/");
    gravaGerenciador();
    EXPECT_TRUE(leArquivo("gerenciador.txt")
                    .startsWith("caminhoBD=/outro/lugar/ZubCustomiza.mdb\r\n"
                                "caminhoPDF=./\r\n"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("\r\npastaSMH=SMH/\r\n"));
}

// A rewrite of the paths file killed half-way leaves a work file; the next start removes it,
// and only files of that exact pattern.
TEST_F(Caminhos, InicioRemoveTemporariosDeUmaGravacaoMorta) {
    CarregaCaminhos();
    gravaArquivo(".gerenciador.txt.Ab12Cd", "meio arquivo");
    gravaArquivo(".gerenciador.txt.bak", "do usuário");
    gravaArquivo("gerenciador.txt.Ab12Cd", "do usuário");
    ReiniciaGlobais();
    CarregaCaminhos();
    EXPECT_FALSE(QFileInfo::exists(caminho(".gerenciador.txt.Ab12Cd")));
    EXPECT_TRUE(QFileInfo::exists(caminho(".gerenciador.txt.bak")));
    EXPECT_TRUE(QFileInfo::exists(caminho("gerenciador.txt.Ab12Cd")));
}

// A paths file emptied while the program was closed (or left with blanks only), or left without a
// readable line, is a damaged one, told as such, and made again as a new installation's: the default
// paths, the counter unsure (the history decides); never left with empty paths for the start to take
// for a first one (the SMH folder "not found", the provider asked for). One that holds anything but
// blanks is put aside whole first, under the next free name.
TEST_F(Caminhos, ArquivoEsvaziadoEDitoEFeitoDeNovo) {
    const QString vazio = " está vazio", ilegivel = " não tem nenhuma linha legível";
    QByteArray binario;
    quint32 semente = 12345;
    for (int i = 0; i < 512; ++i) {
        semente = semente * 1103515245u + 12345u;
        binario += char(semente >> 24);
    }
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString como;
    } casos[] = {
        {"vazio", QByteArray(), vazio},
        {"brancos e quebras de linha", "\r\n \r\n\t\n\r\r", vazio},
        {"só a marca UTF-8", "\xEF\xBB\xBF", vazio},
        {"só a marca UTF-16", "\xFF\xFE", vazio},
        {"um NUL", QByteArray(1, '\0'), ilegivel},
        {"256 NULs", QByteArray(256, '\0'), ilegivel},
        {"4096 NULs", QByteArray(4096, '\0'), ilegivel},
        {"NULs em linhas", QByteArray(40, '\0') + "\r\n" + QByteArray(40, '\0') + "\r\n", ilegivel},
        {"NULs e brancos", "  \r\n" + QByteArray(100, '\0') + "\r\n\t \r\n", ilegivel},
        {"bytes ao acaso", binario, ilegivel},
        // No UTF-8, and no text in Windows-1252 either: each line holds a byte it leaves unassigned.
        {"nem UTF-8 nem Windows-1252", "\xC3\x28\x81\xA1\r\n\x8F\xE2\x82\r\n\xFF\xFE\x9D", ilegivel},
        {"caracteres de controle", "\x01\x02\x1B[0m\x7F\r\n\x1F\r\n", ilegivel},
        {"texto cortado por NULs", "caminhoBD=Dados/Zub" + QByteArray(200, '\0'), ilegivel},
    };
    int guardados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ReiniciaGlobais();
        CarregaCaminhos();
        const QByteArray padrao = leArquivo("gerenciador.txt");
        ASSERT_TRUE(padrao.contains("contadorNubrixel=0\r\n"));
        contadorNubrixel = "9";
        EscreveGerenciador();
        ConfirmaContador();
        gravaArquivo("gerenciador.txt", c.conteudo);
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        const bool guarda = c.como == ilegivel;
        const QString guardado =
            caminho((guardados += guarda) == 1 ? QString("gerenciador.danificado.txt")
                                               : QString("gerenciador.danificado-%1.txt").arg(guardados));
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(
            dialogos().exibidas()[0].texto.toStdString(),
            ("O arquivo " + caminho("gerenciador.txt") + c.como + ": ele foi danificado. " +
             (guarda ? "Ele foi guardado como " + guardado + ", e um novo arquivo de caminhos foi feito. "
                     : QString()) +
             "Os caminhos voltaram aos valores padrão (confira-os em "
             "'Ferramentas' -> 'Opções'), e o contador de transmissões será conferido no histórico de "
             "arquivos enviados antes da próxima transmissão.")
                .toStdString());
        if (guarda) {
            EXPECT_EQ(leArquivo(guardado.mid(pasta().size())), c.conteudo) << "guardado inteiro";
        }
        EXPECT_EQ(
            QDir(pasta()).entryList({"gerenciador.danificado*"}, QDir::AllEntries | QDir::System).size(),
            guardados);
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
        EXPECT_EQ(leArquivo("gerenciador.txt"), padrao);
        EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
        EXPECT_EQ(pastaSMH, pasta() + "SMH/");
        EXPECT_TRUE(QFileInfo(pastaSMH).isDir());
        EXPECT_EQ(contadorNubrixel, "0");
        EXPECT_TRUE(ContadorIncerto());
        EXPECT_TRUE(QFileInfo::exists(caminho("contadorNubrixel.incerto")));
        ConfirmaContador();
    }
}

// A UTF-8 file with one readable line, or more, and no NUL where its text was, is no damaged file: it is
// read as it always was, its other lines refused and told in one message, its paths kept. NULs where
// the text was, or a file in another encoding: NulosOndeEstavaOTextoGuardaOOriginalEFazDeNovoOResto.
TEST_F(Caminhos, UmaLinhaLegivelBastaParaLerOArquivo) {
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString mensagem; // part of the first message
    } casos[] = {
        {"uma linha de texto sem igual", "qualquer texto\r\n\x01\x02\r\n",
         "linhas do arquivo gerenciador.txt foram recusadas."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ReiniciaGlobais();
        gravaArquivo("gerenciador.txt", c.conteudo);
        dialogos().limpa();
        CarregaCaminhos();
        ASSERT_GE(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas()[0].texto.contains(c.mensagem))
            << dialogos().exibidas()[0].texto.toStdString();
        for (const auto& e : dialogos().exibidas())
            EXPECT_FALSE(e.texto.contains("danificado")) << e.texto.toStdString();
        EXPECT_EQ(leArquivo("gerenciador.txt"), c.conteudo) << "o arquivo não foi refeito";
    }
}

namespace {

// How a clerk's editor saves the lines of a paths file.
enum class Gravacao {
    Utf8,
    Utf8ComMarca,
    Cp1252,        // Windows' "ANSI"
    Mista,         // of the lines beyond ASCII, the first, third, ... in Windows-1252, the others in UTF-8
    MistaComMarca, // the same after UTF-8's byte-order mark (a line added by another editor)
    Utf16,         // Windows' "Unicode", with its byte-order mark
};

bool SoAscii(const QString& linha) {
    for (const QChar c : linha)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// Which lines (from 1) a file saved so holds in Windows-1252, with bytes beyond ASCII.
QList<int> LinhasEmCp1252(const QStringList& linhas, Gravacao g) {
    QList<int> em;
    int foraDoAscii = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        if (SoAscii(linhas[i]))
            continue;
        if (g == Gravacao::Cp1252 ||
            ((g == Gravacao::Mista || g == Gravacao::MistaComMarca) && foraDoAscii % 2 == 0))
            em << i + 1;
        ++foraDoAscii;
    }
    return em;
}

QByteArray Grava(const QStringList& linhas, Gravacao g) {
    QByteArray b = g == Gravacao::Utf8ComMarca || g == Gravacao::MistaComMarca ? QByteArray("\xEF\xBB\xBF")
                                                                               : QByteArray();
    const QList<int> emCp1252 = LinhasEmCp1252(linhas, g);
    for (int i = 0; i < linhas.size(); ++i)
        b += (emCp1252.contains(i + 1) ? ParaCp1252(linhas[i]) : linhas[i].toUtf8()) + "\r\n";
    return g == Gravacao::Utf16 ? Utf16(b, false, true) : b;
}

// The lines of a file that bear the names a clinic gives its folders, as its clerk wrote them: where
// the bytes beyond ASCII are (paths, the counter, a comment), what each value reads as, and what the
// start-up refuses of it.
struct ArquivoDoBalconista {
    const char* nome;
    QStringList linhas;
    QString bd, smh, brasindice, contador; // as read; smh relative to the program folder
    QString recusa;                        // the refusal its lines get, empty for none
};

QList<ArquivoDoBalconista> ArquivosDoBalconista() {
    const QStringList resto = {"caminhoPDF=arquivosPDF/", "caminhoRecursoEletronico=arquivosRecurso/",
                               "caminhoAuditoria=arquivosAuditoria/", "caminhoNubrixel=nubrixel/"};
    return {
        {"os caminhos",
         QStringList{"caminhoBD=/srv/Clínica São José/ZubCustomiza.mdb"} + resto +
             QStringList{"contadorNubrixel=41", "pastaSMH=SMH_clínica/",
                         "pastaBrasindice=/srv/Laboratório Ação/brasíndice/"},
         "/srv/Clínica São José/ZubCustomiza.mdb", "SMH_clínica/", "/srv/Laboratório Ação/brasíndice/", "41",
         QString()},
        {"o contador",
         QStringList{"caminhoBD=Dados/ZubCustomiza.mdb"} + resto +
             QStringList{"contadorNubrixel=41º", "pastaSMH=SMH/", "pastaBrasindice=/srv/Ação/brasíndice/"},
         "Dados/ZubCustomiza.mdb", "SMH/", "/srv/Ação/brasíndice/", "41º",
         "O contador de transmissões (contadorNubrixel) do arquivo gerenciador.txt não é um número: «41º»."},
        {"um comentário",
         QStringList{"# Configuração da Clínica São José", "caminhoBD=Dados/ZubCustomiza.mdb"} + resto +
             QStringList{"contadorNubrixel=41", "pastaSMH=SMH/", "pastaBrasindice=/srv/Ação/brasíndice/"},
         "Dados/ZubCustomiza.mdb", "SMH/", "/srv/Ação/brasíndice/", "41",
         "Não foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"},
    };
}

// "a linha 7", "as linhas 1 e 7", "as linhas 1, 7 e 8".
QString NumerosDasLinhas(const QList<int>& n) {
    if (n.size() == 1)
        return QString("a linha %1").arg(n[0]);
    QStringList t;
    for (const int i : n)
        t << QString::number(i);
    const QString ultima = t.takeLast();
    return "as linhas " + t.join(", ") + " e " + ultima;
}

// The folders of the program folder and of those below it, as names.
QStringList Pastas(const QString& raiz) {
    QStringList nomes;
    QDirIterator it(raiz, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << it.next().mid(raiz.size());
    nomes.sort();
    return nomes;
}

} // namespace

// A paths file as the clerk's editor saved it is read as what it is: a line that is UTF-8 as UTF-8
// (with or without the byte-order mark), a line whose bytes are no UTF-8 as Windows-1252, the code
// page Windows' "ANSI" saves, wherever the bytes beyond ASCII are (paths, the counter, a comment): the
// values hold the clerk's characters, never U+FFFD nor any other the file does not hold, and no folder
// is made under a path read wrong. A file with lines in Windows-1252 is put aside whole at the start
// (the program keeps its file in UTF-8), made again in UTF-8 from its lines, and told once, with what
// its lines refuse in the same box; one in UTF-8 is read and left as it is. Each writer then writes
// UTF-8 with the clerk's paths; one that stands there while the program runs is written over by none
// (each refuses, its bytes untouched), and the next start puts it aside.
TEST_F(Caminhos, ArquivoDoEditorLidoNaCodificacaoEmQueEstaGravado) {
    const QString arquivo = caminho("gerenciador.txt");
    const struct {
        const char* nome;
        Gravacao g;
    } gravacoes[] = {{"UTF-8", Gravacao::Utf8},
                     {"UTF-8 com marca", Gravacao::Utf8ComMarca},
                     {"Windows-1252", Gravacao::Cp1252},
                     {"linhas em UTF-8 e em Windows-1252", Gravacao::Mista},
                     {"as mesmas depois da marca de UTF-8", Gravacao::MistaComMarca},
                     {"UTF-16", Gravacao::Utf16}};
    const struct {
        const char* nome;
        std::function<void()> grava;
    } gravadores[] = {
        {"só o início", [] {}},
        {"opções", [] { EscreveGerenciador(); }},
        {"contador de uma transmissão", [] { GuardaContador(QStringLiteral("77")); }},
        {"gravaGerenciador", [] { gravaGerenciador(); }},
        {"restauração", [] { ElevaContador(QStringLiteral("900")); }},
    };
    const QString transmissao =
        " O contador de transmissões será conferido no histórico de arquivos enviados "
        "antes da próxima transmissão.";
    for (const ArquivoDoBalconista& a : ArquivosDoBalconista()) {
        for (const auto& g : gravacoes) {
            const QByteArray bytes = Grava(a.linhas, g.g);
            const QList<int> emCp1252 = LinhasEmCp1252(a.linhas, g.g);
            const bool guarda = g.g == Gravacao::Utf16 || !emCp1252.isEmpty();
            for (const auto& w : gravadores) {
                for (const bool aberto : {false, true}) {
                    // A file that stands there while the program runs: only one the start puts aside,
                    // met by a writer.
                    if (aberto && (!guarda || w.nome == std::string_view("só o início")))
                        continue;
                    SCOPED_TRACE(std::string(a.nome) + " / " + g.nome + " / " + w.nome +
                                 (aberto ? " / com o programa aberto" : ""));
                    iniciouAntes();
                    ASSERT_TRUE(QDir().mkpath(caminho("SMH_clínica"))) << "a pasta do balconista";
                    QFile::remove(arquivo);
                    gravaArquivo("gerenciador.txt", bytes);
                    struct stat plantado {};
                    ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &plantado), 0);
                    if (aberto) {
                        // Every writer refuses it, saying why, and leaves its bytes as they are.
                        dialogos().limpa();
                        QString dito;
                        try {
                            w.grava();
                        } catch (const Erro& e) {
                            EXPECT_EQ(e.numero(), ContadorRecusado);
                            dito = e.descricao();
                        }
                        for (const teste::Exibicao& e : dialogos().exibidas())
                            dito += e.texto;
                        // A restore leaves a counter it cannot read for the clerk to put right, and
                        // writes nothing.
                        const bool lido = a.contador == "41" && g.g != Gravacao::Utf16;
                        if (w.nome != std::string_view("restauração") || lido) {
                            EXPECT_TRUE(
                                dito.contains(" O programa não o leu por inteiro, e não grava no lugar "
                                              "dele"))
                                << dito.toStdString();
                        }
                        EXPECT_EQ(leArquivo("gerenciador.txt"), bytes);
                        EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.danificado.txt")));
                    }
                    const QStringList pastasAntes = Pastas(pasta());
                    ReiniciaGlobais();
                    dialogos().limpa();
                    CarregaCaminhos();
                    // Told once: the file put aside, and what its lines refuse, in one box.
                    const QString guardado = caminho("gerenciador.danificado.txt");
                    QString esperado;
                    if (g.g == Gravacao::Utf16)
                        esperado =
                            "O arquivo " + arquivo +
                            " está gravado em UTF-16 (começa pela marca de ordem de bytes FF FE), e não "
                            "em UTF-8, como o programa o grava. Ele foi guardado como " +
                            guardado +
                            "; as linhas legíveis em UTF-16 foram lidas, e um novo arquivo de caminhos "
                            "foi feito com elas." +
                            transmissao;
                    else if (guarda)
                        esperado =
                            "O arquivo " + arquivo +
                            (emCp1252.size() == 1 ? " tem uma linha gravada" : " tem linhas gravadas") +
                            " em Windows-1252 (a página de código ANSI do Windows), e não em UTF-8, como o "
                            "programa o grava: " +
                            NumerosDasLinhas(emCp1252) + ". Ele foi guardado como " + guardado +
                            "; as linhas legíveis foram lidas, cada uma na codificação em que está gravada, "
                            "e "
                            "um novo arquivo de caminhos foi feito com elas." +
                            transmissao;
                    if (!a.recusa.isEmpty())
                        esperado += (esperado.isEmpty() ? "" : "\r\n") + a.recusa;
                    ASSERT_EQ(dialogos().exibidas().size(), esperado.isEmpty() ? 0 : 1)
                        << dialogos().mensagens().join(" | ").toStdString();
                    if (!esperado.isEmpty()) {
                        EXPECT_EQ(dialogos().exibidas()[0].texto.toStdString(), esperado.toStdString());
                        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
                    }
                    // The clerk's values, as the clerk wrote them.
                    EXPECT_EQ(caminhoBD, NoPrograma(a.bd));
                    EXPECT_EQ(pastaSMH, NoPrograma(a.smh));
                    EXPECT_EQ(pastaBrasindice, a.brasindice);
                    EXPECT_EQ(contadorNubrixel, a.contador);
                    for (const QString* v : {&caminhoBD, &pastaSMH, &pastaBrasindice, &contadorNubrixel})
                        EXPECT_FALSE(v->contains(QChar(QChar::ReplacementCharacter))) << v->toStdString();
                    // No folder made beside the clerk's under a name read wrong.
                    EXPECT_EQ(Pastas(pasta()), pastasAntes);
                    if (guarda) {
                        // Put aside whole: the same file, its bytes as they were.
                        struct stat deLado {};
                        ASSERT_EQ(::lstat(QFile::encodeName(guardado).constData(), &deLado), 0);
                        EXPECT_EQ(deLado.st_ino, plantado.st_ino);
                        EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), bytes);
                        EXPECT_TRUE(ContadorIncerto());
                    } else {
                        EXPECT_EQ(leArquivo("gerenciador.txt"), bytes) << "lido, não refeito";
                        EXPECT_FALSE(QFileInfo::exists(guardado));
                    }
                    // The writer writes UTF-8, the clerk's paths in it.
                    dialogos().limpa();
                    w.grava();
                    EXPECT_EQ(dialogos().mensagens(), QStringList());
                    const QByteArray escrito = leArquivo("gerenciador.txt");
                    EXPECT_EQ(leitor_linhas::PrimeiroNaoUtf8(escrito), -1) << "UTF-8";
                    const QString texto = QString::fromUtf8(escrito);
                    const QString w0 = QString::fromUtf8(w.nome);
                    const QString contador = w0 == "contador de uma transmissão"         ? QString("77")
                                             : w0 == "restauração" && a.contador == "41" ? QString("900")
                                                                                         : a.contador;
                    for (const QString& linha :
                         {"caminhoBD=" + a.bd, "pastaSMH=" + a.smh, "pastaBrasindice=" + a.brasindice,
                          "contadorNubrixel=" + contador})
                        EXPECT_TRUE(texto.contains(linha + "\r\n")) << linha.toStdString() << "\n"
                                                                    << texto.toStdString();
                    EXPECT_FALSE(texto.contains(QChar(QChar::ReplacementCharacter)));
                }
            }
        }
    }
}

// A line whose bytes read both ways as different text (bytes that are no UTF-8 beside a sequence that
// UTF-8 reads as one letter: halves of two sources, or an accented capital and a sign) is taken for
// neither: at the start the file is put aside whole, the box quotes the line both ways and says it was
// not read, and its key goes back to its default, to be set in the options; the other lines are read
// as what they are. No value, no folder holds a reading the program guessed. While the program runs,
// every writer refuses such a file, saying the same.
TEST_F(Caminhos, LinhaQueSeLeDeDuasFormasNaoETomadaPorNenhuma) {
    const QString arquivo = caminho("gerenciador.txt");
    const QByteArray bd1252 =
        "caminhoBD=/srv/JOS\xC9\x96\xC1GUA/Zub.mdb"; // "JOSÉ–ÁGUA"; "É–" is "ɖ" in UTF-8
    const QByteArray smhMisto = "pastaSMH=" + QString("Clínica São José/").toUtf8() + "SMH_cl\xEDnica/";
    const QString transmissao =
        " O contador de transmissões será conferido no histórico de arquivos enviados "
        "antes da próxima transmissão.";
    const QString citaBd =
        " A linha 1 mistura bytes de UTF-8 e de Windows-1252, e não pode ser lida com certeza: "
        "em Windows-1252 ela diz «caminhoBD=/srv/JOSÉ–ÁGUA/Zub.mdb», e com os bytes de "
        "UTF-8 lidos em UTF-8, «caminhoBD=/srv/JOSɖÁGUA/Zub.mdb».";
    // The soft hyphen that "í" makes in Windows-1252 shows as a blank.
    const QString citaSmh =
        " A linha 7 mistura bytes de UTF-8 e de Windows-1252, e não pode ser lida com "
        "certeza: em Windows-1252 ela diz «pastaSMH=ClÃ nica SÃ£o JosÃ©/SMH_clínica/», e com "
        "os bytes de UTF-8 lidos em UTF-8, «pastaSMH=Clínica São José/SMH_clínica/».";
    const auto arquivoDe = [](const QByteArrayList& linhas) { return linhas.join("\r\n") + "\r\n"; };
    const QByteArrayList meio = {"caminhoPDF=arquivosPDF/", "caminhoRecursoEletronico=arquivosRecurso/",
                                 "caminhoAuditoria=arquivosAuditoria/", "caminhoNubrixel=nubrixel/",
                                 "contadorNubrixel=41"};
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString dito;       // what is told of it after "O arquivo <name>"
        QStringList faltam; // the keys back to their defaults
        QString brasindice;
    } casos[] = {
        {"duas linhas assim e uma em Windows-1252",
         arquivoDe(QByteArrayList{bd1252} + meio +
                   QByteArrayList{smhMisto, "pastaBrasindice=/srv/Laborat\xF3rio/"}),
         " tem uma linha gravada em Windows-1252 (a página de código ANSI do Windows), e não em UTF-8, como "
         "o "
         "programa o grava: a linha 8." +
             citaBd + citaSmh,
         {"caminhoBD", "pastaSMH"},
         "/srv/Laboratório/"},
        {"só uma linha assim",
         arquivoDe(QByteArrayList{"caminhoBD=/srv/clinica/Zub.mdb"} + meio +
                   QByteArrayList{smhMisto, "pastaBrasindice=/srv/brasindice/"}),
         " não está todo gravado em UTF-8, como o programa o grava." + citaSmh,
         {"pastaSMH"},
         "/srv/brasindice/"},
        {"quatro linhas assim",
         arquivoDe(QByteArrayList{bd1252, "caminhoPDF=arquivosPDF/", smhMisto, smhMisto, smhMisto,
                                  "contadorNubrixel=41", "caminhoNubrixel=nubrixel/",
                                  "pastaBrasindice=/srv/brasindice/"}),
         " não está todo gravado em UTF-8, como o programa o grava." + citaBd +
             QString(citaSmh).replace("A linha 7", "A linha 3") +
             QString(citaSmh).replace("A linha 7", "A linha 4") +
             " Outra linha também mistura as duas codificações.",
         {"caminhoBD", "caminhoRecursoEletronico", "caminhoAuditoria", "pastaSMH"},
         "/srv/brasindice/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        iniciouAntes();
        ASSERT_TRUE(QDir().mkpath(caminho("Clínica São José/SMH_clínica")));
        QFile::remove(arquivo);
        gravaArquivo("gerenciador.txt", c.conteudo);
        // While the program runs, no writer writes over it.
        try {
            EscreveGerenciador();
            ADD_FAILURE() << "gravado sobre o arquivo";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), ContadorRecusado);
            EXPECT_TRUE(e.descricao().startsWith("O arquivo " + arquivo + c.dito +
                                                 " O programa não o leu por inteiro"))
                << e.descricao().toStdString();
        }
        EXPECT_EQ(leArquivo("gerenciador.txt"), c.conteudo);
        const QStringList pastasAntes = Pastas(pasta());
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].texto.toStdString(),
                  ("O arquivo " + arquivo + c.dito + " Ele foi guardado como " +
                   caminho("gerenciador.danificado.txt") +
                   "; as linhas legíveis foram lidas, cada uma na codificação em que está gravada, e um novo "
                   "arquivo de caminhos foi feito com elas; voltaram aos valores padrão (confira-os em "
                   "'Ferramentas' -> 'Opções'): " +
                   c.faltam.join(", ") + "." + transmissao)
                      .toStdString());
        EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), c.conteudo) << "guardado inteiro";
        EXPECT_EQ(caminhoBD, c.faltam.contains("caminhoBD") ? pasta() + "Dados/ZubCustomiza.mdb"
                                                            : "/srv/clinica/Zub.mdb");
        EXPECT_EQ(pastaSMH, pasta() + "SMH/");
        EXPECT_EQ(pastaBrasindice, c.brasindice);
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_EQ(Pastas(pasta()), pastasAntes) << "nenhuma pasta sob um caminho adivinhado";
        const QString escrito = QString::fromUtf8(leArquivo("gerenciador.txt"));
        EXPECT_FALSE(escrito.contains(QChar(QChar::ReplacementCharacter)));
        EXPECT_TRUE(escrito.contains("\r\npastaSMH=SMH/\r\n")) << escrito.toStdString();
        EXPECT_TRUE(escrito.contains("\r\npastaBrasindice=" + c.brasindice + "\r\n"))
            << escrito.toStdString();
    }
}

// A value holding U+FFFD (what a reader that took Windows-1252 bytes for UTF-8 left in a file it then
// wrote) is refused as a value with control characters is, naming its key: no folder is ever made
// under it, no counter taken from it; the other lines are read.
TEST_F(Caminhos, ValorComCaractereDeSubstituicaoERecusado) {
    const struct {
        const char* chave;
        QString* global;
    } casos[] = {{"pastaSMH", &pastaSMH}, {"contadorNubrixel", &contadorNubrixel}};
    caminhoAplicacao = pasta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        ReiniciaGlobais();
        caminhoAplicacao = pasta();
        dialogos().limpa();
        gravaArquivo("gerenciador.txt", "caminhoBD=/srv/clinica/Zub.mdb\r\n" + QByteArray(c.chave) +
                                            "=SMH_cl\xEF\xBF\xBDnica/\r\n");
        carregaGerenciador();
        EXPECT_EQ(
            dialogos().mensagens(),
            QStringList{"O parâmetro " + QString(c.chave) +
                        " do arquivo gerenciador.txt contém o caractere de substituição (U+FFFD), que fica "
                        "no lugar de bytes lidos na codificação errada."});
        EXPECT_TRUE(c.global->isEmpty()) << c.global->toStdString();
        EXPECT_EQ(caminhoBD, "/srv/clinica/Zub.mdb");
    }
}

// A paths file named in capitals, as a copy from Windows brings it ("GERENCIADOR.TXT"), is the paths
// file: the start finds it and reads the clerk's paths and counter from it, and the counter read for a
// send is its own; it is neither taken for a first start (the defaults, the counter 0) nor written over.
TEST_F(Caminhos, NomeEmMaiusculasELidoComoOArquivoDeCaminhos) {
    const QByteArray doBalconista =
        "caminhoBD=/srv/clinica/Zub.mdb\r\ncaminhoPDF=arquivosPDF/\r\n"
        "caminhoRecursoEletronico=arquivosRecurso/\r\ncaminhoAuditoria=arquivosAuditoria/\r\n"
        "caminhoNubrixel=nubrixel/\r\ncontadorNubrixel=41\r\n"
        "pastaSMH=SMH_da_clinica/\r\npastaBrasindice=/srv/brasindice/\r\n";
    for (const char* nome : {"GERENCIADOR.TXT", "Gerenciador.txt"}) {
        SCOPED_TRACE(nome);
        for (const QString& n : QDir(pasta()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(caminho(n));
        gravaArquivo(nome, doBalconista);
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        EXPECT_EQ(dialogos().mensagens(), QStringList());
        EXPECT_TRUE(ExisteGerenciador());
        EXPECT_EQ(caminhoBD, "/srv/clinica/Zub.mdb");
        EXPECT_EQ(pastaSMH, pasta() + "SMH_da_clinica/");
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_EQ(ContadorGravado(), "41");
        EXPECT_TRUE(QFileInfo(caminho("SMH_da_clinica")).isDir());
        EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.txt"))) << "nenhum arquivo de um primeiro início";
        EXPECT_EQ(leArquivo(nome), doBalconista);
    }
}

// What stands at the very name "gerenciador.txt" is the paths file, whatever a copy under another spelling
// of the name ("GERENCIADOR.TXT", older) holds: every writer and the counter's reader use that name. What
// stands there with nothing to read (a FIFO, a link to nothing, a file of no readable line, an empty one),
// found at the start or planted while the program runs, is put aside whole and the copy read in its place,
// told once; the counter is then unsure, and the next store of the counter is not refused: no start leaves
// the clerk in a loop of refusals. A file or a folder at the exact name is what the start-up reads or tells,
// and the copy beside it is named as passed over; so is one read in part (NULs where its end was): put
// aside and made again from its own lines, never from the copy's older paths and counter. A link at the
// exact name to the copy reads the copy through it, told as a link, and the copy is not told as passed
// over: it was read.
TEST_F(Caminhos, NomeExatoEOArquivoDeCaminhosEACopiaEmOutraCaixaEDita) {
    const QString exato = caminho("gerenciador.txt");
    const QString copia = caminho("GERENCIADOR.TXT");
    const QString deLado = caminho("gerenciador.danificado.txt");
    const QByteArray daCopia =
        "caminhoBD=/srv/clinica/Zub.mdb\r\ncaminhoPDF=arquivosPDF/\r\n"
        "caminhoRecursoEletronico=arquivosRecurso/\r\ncaminhoAuditoria=arquivosAuditoria/\r\n"
        "caminhoNubrixel=nubrixel/\r\ncontadorNubrixel=41\r\n"
        "pastaSMH=SMH_da_clinica/\r\npastaBrasindice=/srv/brasindice/\r\n";
    const QString passada =
        "Na pasta do programa há também o arquivo " + copia +
        ", com o mesmo nome em outra caixa (maiúsculas e minúsculas): ele não foi lido, e fica como está; o "
        "programa lê e grava os caminhos só em " +
        exato + ".";
    enum class Fim { CopiaLida, ExatoLido, PastaDeixada, ExatoLidoEmParte, LinkLido };
    const QByteArray doExato = QByteArray(daCopia)
                                   .replace("contadorNubrixel=41", "contadorNubrixel=7")
                                   .replace("SMH_da_clinica/", "SMH_novo/");
    const struct {
        const char* nome;
        std::function<void()> planta;
        QString motivo; // what the box says of what stands at the exact name
        Fim fim;
        bool comOProgramaAberto = true; // also planted while the program runs
    } casos[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(exato).constData(), 0600), 0); },
         " é um FIFO (pipe nomeado), e não um arquivo comum.", Fim::CopiaLida},
        {"link para nada", [&] { ASSERT_TRUE(QFile::link(caminho("sumiu.txt"), exato)); },
         " é um link simbólico para «" + caminho("sumiu.txt") + "», que não existe.", Fim::CopiaLida},
        {"sem linha legível", [&] { gravaArquivo("gerenciador.txt", QByteArray(300, '\0')); },
         " não tem nenhuma linha legível: ele foi danificado.", Fim::CopiaLida},
        {"arquivo legível",
         [&] {
             gravaArquivo("gerenciador.txt", QByteArray(daCopia)
                                                 .replace("contadorNubrixel=41", "contadorNubrixel=7")
                                                 .replace("SMH_da_clinica/", "SMH_novo/"));
         },
         QString(), Fim::ExatoLido},
        {"pasta", [&] { ASSERT_TRUE(QDir().mkpath(exato)); }, " é uma pasta, e não um arquivo.",
         Fim::PastaDeixada},
        // Emptied (a crash of an editor, a full disk): nothing to read, as one of NULs; while the program
        // runs the next store writes over it, as over an empty file alone.
        {"vazio", [&] { gravaArquivo("gerenciador.txt", QByteArray()); }, " está vazio: ele foi danificado.",
         Fim::CopiaLida, false},
        {"só brancos", [&] { gravaArquivo("gerenciador.txt", "  \r\n\r\n"); },
         " está vazio: ele foi danificado.", Fim::CopiaLida, false},
        {"lido em parte", [&] { gravaArquivo("gerenciador.txt", doExato + QByteArray(64, '\0')); },
         QString(
             " foi danificado: a partir da linha 9 (byte %1) até o fim, ele tem 64 bytes nulos (NUL) onde "
             "estava o texto, como deixa uma queda de energia.")
             .arg(doExato.size() + 1),
         Fim::ExatoLidoEmParte},
        {"link para a cópia", [&] { ASSERT_TRUE(QFile::link("GERENCIADOR.TXT", exato)); }, QString(),
         Fim::LinkLido},
    };
    for (const auto& c : casos) {
        for (const bool duranteAExecucao : {false, true}) {
            if (duranteAExecucao && (c.fim != Fim::CopiaLida || !c.comOProgramaAberto))
                continue;
            SCOPED_TRACE(std::string(c.nome) +
                         (duranteAExecucao ? " / posto com o programa aberto" : " / encontrado no início"));
            QDir(exato).removeRecursively();
            QFile::remove(caminho("contadorNubrixel.incerto"));
            iniciouAntes();
            ASSERT_FALSE(ContadorIncerto());
            gravaArquivo("GERENCIADOR.TXT", daCopia);
            QFile::remove(exato);
            c.planta();
            struct stat antes {};
            ASSERT_EQ(::lstat(QFile::encodeName(exato).constData(), &antes), 0);
            if (duranteAExecucao && c.fim == Fim::CopiaLida) {
                // What a press meets: the counter refused, saying that a new start puts it aside.
                try {
                    ContadorGravado();
                    ADD_FAILURE() << "lido através do que está no nome exato";
                } catch (const Erro& e) {
                    EXPECT_EQ(e.numero(), ContadorRecusado);
                    EXPECT_TRUE(e.descricao().contains(exato)) << e.descricao().toStdString();
                    if (c.motivo.startsWith(" é um")) {
                        EXPECT_TRUE(e.descricao().startsWith("O arquivo " + exato + c.motivo +
                                                             " O programa não o leu por inteiro") &&
                                    e.descricao().contains("feche o programa e abra-o de novo"))
                            << e.descricao().toStdString();
                    }
                }
            }
            ReiniciaGlobais();
            dialogos().limpa();
            CarregaCaminhos();
            const auto vistas = dialogos().exibidas();
            ASSERT_EQ(vistas.size(), 1) << dialogos().mensagens().join(" | ").toStdString();
            EXPECT_EQ(vistas[0].tipo, teste::Exibicao::Mensagem);
            EXPECT_EQ(leArquivo("GERENCIADOR.TXT"), daCopia) << "a cópia fica como está";
            switch (c.fim) {
            case Fim::CopiaLida: {
                EXPECT_EQ(
                    vistas[0].texto.toStdString(),
                    ("O arquivo " + exato + c.motivo + " Ele foi guardado como " + deLado +
                     ", e os caminhos foram lidos de " + copia +
                     ", o arquivo de caminhos com o mesmo nome em outra caixa (maiúsculas e minúsculas); "
                     "o programa os grava em " +
                     exato +
                     ". Confira-os em 'Ferramentas' -> 'Opções'. O contador de transmissões será "
                     "conferido no histórico de arquivos enviados antes da próxima transmissão.")
                        .toStdString());
                EXPECT_EQ(vistas[0].icone, Icone::Exclamacao);
                struct stat guardado {};
                ASSERT_EQ(::lstat(QFile::encodeName(deLado).constData(), &guardado), 0);
                EXPECT_EQ(guardado.st_ino, antes.st_ino) << "guardado inteiro, como estava";
                EXPECT_EQ(pastaSMH, pasta() + "SMH_da_clinica/");
                EXPECT_EQ(caminhoBD, "/srv/clinica/Zub.mdb");
                EXPECT_EQ(contadorNubrixel, "41");
                EXPECT_EQ(ContadorGravado(), "41");
                EXPECT_TRUE(ContadorIncerto());
                // The press that follows stores its counter, and the next start reads what it stored.
                dialogos().limpa();
                GuardaContador("42");
                EXPECT_TRUE(leArquivo("gerenciador.txt").contains("\r\ncontadorNubrixel=42\r\n"));
                ReiniciaGlobais();
                CarregaCaminhos();
                EXPECT_EQ(dialogos().mensagens(),
                          QStringList{"Os caminhos foram lidos de " + exato + ". " + passada});
                EXPECT_EQ(contadorNubrixel, "42");
                EXPECT_EQ(pastaSMH, pasta() + "SMH_da_clinica/");
                EXPECT_EQ(ContadorGravado(), "42");
                QFile::remove(deLado);
                break;
            }
            case Fim::ExatoLido:
                EXPECT_EQ(vistas[0].texto.toStdString(),
                          ("Os caminhos foram lidos de " + exato + ". " + passada).toStdString());
                EXPECT_EQ(vistas[0].icone, Icone::Informacao);
                EXPECT_EQ(pastaSMH, pasta() + "SMH_novo/");
                EXPECT_EQ(contadorNubrixel, "7");
                EXPECT_EQ(ContadorGravado(), "7");
                EXPECT_FALSE(QFileInfo::exists(deLado));
                break;
            case Fim::ExatoLidoEmParte:
                EXPECT_EQ(
                    vistas[0].texto.toStdString(),
                    ("O arquivo " + exato + c.motivo + " Ele foi guardado como " + deLado +
                     "; as linhas antes deles foram lidas, e um novo arquivo de caminhos foi feito com elas. "
                     "O contador de transmissões será conferido no histórico de arquivos enviados antes da "
                     "próxima transmissão.\r\n" +
                     passada)
                        .toStdString());
                EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), doExato + QByteArray(64, '\0'));
                EXPECT_EQ(pastaSMH, pasta() + "SMH_novo/");
                EXPECT_EQ(contadorNubrixel, "7");
                EXPECT_EQ(ContadorGravado(), "7");
                EXPECT_TRUE(ContadorIncerto());
                QFile::remove(deLado);
                break;
            case Fim::LinkLido:
                EXPECT_EQ(
                    vistas[0].texto.toStdString(),
                    ("O arquivo de caminhos " + exato + " é um link simbólico para «" + copia +
                     "»: os caminhos foram lidos do arquivo para o "
                     "qual ele aponta, mas o programa não grava através de um link nem no lugar dele: as "
                     "opções e o contador de transmissões não poderão ser gravados, e nenhum arquivo será "
                     "transmitido enquanto ele for um link. Troque o link por uma cópia do arquivo para o "
                     "qual ele aponta.")
                        .toStdString());
                EXPECT_EQ(pastaSMH, pasta() + "SMH_da_clinica/");
                EXPECT_EQ(contadorNubrixel, "41");
                EXPECT_FALSE(QFileInfo::exists(deLado));
                break;
            case Fim::PastaDeixada:
                EXPECT_TRUE(vistas[0].texto.startsWith("O arquivo " + exato + c.motivo +
                                                       " Ele não pode ser feito de novo"))
                    << vistas[0].texto.toStdString();
                EXPECT_TRUE(vistas[0].texto.endsWith("\r\n" + passada)) << vistas[0].texto.toStdString();
                EXPECT_TRUE(QFileInfo(exato).isDir());
                EXPECT_FALSE(QFileInfo::exists(deLado));
                try {
                    ContadorGravado();
                    ADD_FAILURE() << "lido da cópia com uma pasta no nome exato";
                } catch (const Erro& e) {
                    EXPECT_EQ(e.numero(), ContadorRecusado);
                }
                break;
            }
            QDir(exato).removeRecursively();
            QFile::remove(exato);
            QFile::remove(copia);
        }
    }
}
