// The transmission of a billing file against the fake document-exchange server: the names, the
// counter, every refusal before anything changes, the data file and the zip of bare
// transmission names sent and unsealed, the counter stored once the data file went, the backup
// copy, and the failures that stop it.
#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/FimServidorFalso.h"
#include "qnt500/include/qnt500.h"
#include "testsupport/ModoDono.h"
#include "testsupport/programa/ProcessoMorto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zub;
using teste::NomesNoZip;

namespace {

TEST(NomesTransmissao, PrefixosNomesECopia) {
    EXPECT_EQ(PrefixoTransmissao("035"), "SMHD");
    EXPECT_EQ(PrefixoTransmissao("055"), "SMHA");
    EXPECT_EQ(PrefixoTransmissao("075"), "SMHC");
    EXPECT_EQ(PrefixoTransmissao("085"), "SMHC");
    EXPECT_EQ(PrefixoTransmissao("025"), "");
    EXPECT_EQ(NomeCopiaSeguranca("SMH01234.035", QDate(2024, 3, 15), "7"), "SMH01234-15_03_24-007.035");
    EXPECT_EQ(NomeCopiaSeguranca("SMH01234.085", QDate(2024, 1, 2), "1000"), "SMH01234-02_01_24-1000.085");
    const struct {
        const char* nome;
        const char* tipo;
        bool valido;
    } nomes[] = {
        {"SMH01234.035", "035", true},  {"smh01234.035", "035", true},   {"SMHABCDE.035", "035", true},
        {"SMH0123.035", "035", false},  {"SMH01234.055", "035", false},  {"SMH01234.TXT", "035", false},
        {"XMH01234.035", "035", false}, {"SMH012345.035", "035", false}, {"SMH01234.", "", false}};
    for (const auto& n : nomes)
        EXPECT_EQ(NomeArquivoTransmissaoValido(n.nome, n.tipo), n.valido) << n.nome;
}

TEST(NomesTransmissao, ContadorAvanca) {
    const struct {
        const char* guardado;
        const char* nome;
    } casos[] = {{"999", "001"}, {" 999 ", "001"}, {"0", "001"},     {"", "001"},  {"abc", "001"},
                 {"41", "042"},  {"998", "999"},   {"1000", "1001"}, {"7x", "008"}};
    for (const auto& c : casos) {
        contadorNubrixel = c.guardado;
        EXPECT_EQ(AvancaContadorNubrixel(), c.nome) << c.guardado;
    }
    contadorNubrixel.clear();
}

class Transmissao : public teste::AmbienteTransmissao {
public:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        contadorNubrixel = "41";
        gravaGerenciador();
    }
    // A ".035" file of provider 02/000123 with two PDFs, validated (its marker beside it).
    QString complementar(const QByteArray& codigo = "02000123", const QString& nome = "SMH00123.035") {
        const QByteArray f = teste::CabecalhoTransmissao(codigo) + teste::NotaTransmissao() +
                             teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                             teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.PDF");
        QFile a(pastaSMH + nome);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(f);
        a.close();
        grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'b'));
        // What a clean critique leaves: a marker that vouches for this file.
        CriaMarcador(pastaSMH + nome, "035", IdentidadeDe(pastaSMH + nome));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + nome;
    }
    QString prontoAtendimento() {
        namespace D = smh::Designativo055;
        namespace L = smh::Lancamento055;
        const QByteArray f = teste::CabecalhoTransmissao() +
                             teste::RegistroSMH({{D::Zeros, "00"},
                                                 {D::TR, "55"},
                                                 {D::QuantLanc, "01"},
                                                 {D::QuantMatriculas, "01"},
                                                 {D::CodigoPrest, "000123"},
                                                 {D::TipoPrest, "02"},
                                                 {D::ValorTotal, "0000000001000"},
                                                 {D::ValorMatMed, "0000000000000"},
                                                 {D::Mes, "11"},
                                                 {D::Ano, "26"},
                                                 {D::Numero, "00001"}}) +
                             "\r\n" +
                             teste::RegistroSMH({{L::Sequencia, "01"},
                                                 {L::Matricula, "0000000012345"},
                                                 {L::Dia, "10"},
                                                 {L::CodigoAtend, "10101012"},
                                                 {L::Quantidade, "00001"},
                                                 {L::ValorMatMed, "0000000000"},
                                                 {L::CGC, "11222333000181"},
                                                 {L::Nome, QByteArray("FULANO").leftJustified(45, ' ')}}) +
                             "\r\n";
        grava(pastaSMH + "SMH00123.055", f);
        CriaMarcador(pastaSMH + "SMH00123.055", "055", IdentidadeDe(pastaSMH + "SMH00123.055"));
        sTipoArquivoTransmissao = "055";
        return pastaSMH + "SMH00123.055";
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(b);
    }
    QString base(const char* contador = "042") const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + "121226";
    }
    QStringList arquivosEnvio() const { return QDir(DirOrig).entryList(QDir::Files); }
};

TEST_F(Transmissao, ComplementarComDoisPDFsDadosDepoisZip) {
    const QString arquivo = complementar();
    grava(DirOrig + "leia-me.txt", "de outro programa");
    bool ocupado = false;
    QList<bool> estados;
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH,
                                  [&](bool o) {
                                      ocupado = o;
                                      estados << o;
                                  }),
              FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(estados, (QList<bool>{true, false}));
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base() + ".035> e <SMHP" + base() +
                                                  "> foram transmitidos com sucesso."});
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& e : enviados)
        EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_TRUE(QString::fromStdString(enviados[0].caminho).endsWith("SMHD" + base() + ".035"));
    EXPECT_TRUE(QString::fromStdString(enviados[1].caminho).endsWith("SMHP" + base()));
    // The data file is the converted file; the zip holds the copies under their bare names.
    const QByteArray natural = LeArquivo(PastaTrabalhoDados() + "SMH00123.035");
    EXPECT_EQ(LeArquivo(QString::fromStdString(enviados[0].reconstruido)), natural);
    const QString n = "2026112"
                      "02000123"
                      "0000000012345"
                      "12122026103000";
    EXPECT_TRUE(natural.contains(("SMHD" + sCodigoNubrixel + "042121226103000").toLatin1()));
    EXPECT_TRUE(natural.contains((n + "laudo um.pdf").toLatin1()));
    EXPECT_EQ(NomesNoZip(enviados[1].reconstruido), (QStringList{n + "laudo um.pdf", n + "laudo2.PDF"}));
    // Stored counter, backup copies, outgoing folder holding only what is not the program's.
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    EXPECT_EQ(LeArquivo(DirBackup + "SMH00123-12_12_26-042.035"), LeArquivo(arquivo));
    EXPECT_TRUE(QFile::exists(DirBackup + "SMHD" + base() + ".035"));
    EXPECT_EQ(arquivosEnvio(), QStringList{"leia-me.txt"});
    EXPECT_FALSE(ocupado);
}

TEST_F(Transmissao, ProntoAtendimentoVaiSozinhoEOutroDiaOutroContador) {
    const QString arquivo = prontoAtendimento();
    grava(pastaPDFTemp + "velho.pdf", "x");
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"O arquivo <SMHA" + base() + ".055> foi transmitido com sucesso.",
                           "O arquivo <SMHA" + base("043") + ".055> foi transmitido com sucesso."}));
    EXPECT_EQ(servidor->Enviados().size(), 2u);
    // An old copy left in the PDFs' work folder is never zipped.
    EXPECT_EQ(recebidos("SMHP" + base()), 0);
    EXPECT_EQ(recebidos("SMHP" + base("043")), 0);
    EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.055"));
    EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-043.055"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
}

// The counter is read from disk at each reservation: a value held in memory (an older start, another
// copy's) is never trusted; a file without the counter line is refused (a plain box naming the file,
// nothing sent), never read as the value in memory, until the line is put back.
TEST_F(Transmissao, ContadorLidoDoDisco) {
    const QString arquivo = prontoAtendimento();
    contadorNubrixel = "7";
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    QByteArray semChave = leArquivo("gerenciador.txt");
    semChave.replace("contadorNubrixel=42\r\n", "");
    gravaArquivo("gerenciador.txt", semChave);
    ASSERT_FALSE(leArquivo("gerenciador.txt").contains("contadorNubrixel="));
    contadorNubrixel = "50";
    const auto enviados = servidor->Enviados().size();
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_EQ(dialogos().exibidas().last().tipo, teste::Exibicao::Mensagem);
    EXPECT_TRUE(dialogos().mensagens()[1].contains(caminho("gerenciador.txt")))
        << dialogos().mensagens()[1].toStdString();
    EXPECT_TRUE(dialogos().mensagens()[1].contains("contadorNubrixel=<número>"));
    EXPECT_EQ(servidor->Enviados().size(), enviados);
    EXPECT_EQ(leArquivo("gerenciador.txt"), semChave);
    gravaArquivo("gerenciador.txt", semChave + "contadorNubrixel=50\r\n");
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens().last(),
              "O arquivo <SMHA" + base("051") + ".055> foi transmitido com sucesso.");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=51\r\n"));
}

TEST_F(Transmissao, RecusasNadaMudam) {
    const QString arquivo = complementar();
    const struct {
        const char* caso;
        std::function<QString(Transmissao&)> prepara; // returns the path to transmit
        QString mensagem;
        FimTransmissaoArquivo fim;
    } casos[] = {
        {"pasta do nubrixel",
         [](Transmissao&) {
             pastaSMH = caminhoAplicacao + "NubriXel2/SMH/";
             return pastaSMH + "SMH00123.035";
         },
         "Atenção, a pasta que você está utilizando para guardar os arquivos SMH, %1NubriXel2/SMH/, não pode "
         "ser uma "
         "pasta do Nubrixel.",
         FimTransmissaoArquivo::Recusada},
        {"pasta de trabalho", [](Transmissao&) { return caminhoAplicacao + "zub08tmp/SMH00123.035"; },
         "O arquivo não pode estar na pasta %1zub08tmp/", FimTransmissaoArquivo::Recusada},
        {"sem pasta do cliente",
         [](Transmissao&) {
             caminhoNubrixel = caminhoAplicacao + "nao-ha/";
             return pastaSMH + "SMH00123.035";
         },
         "A pasta %1nao-ha/ não existe. Você deve instalar o programa Nubrixel, e depois informar no ZubWin "
         "o local da "
         "instalação, no menu 'Ferramentas -> Laudos Online -> Configuração'.",
         FimTransmissaoArquivo::Recusada},
        {"sem parametros",
         [](Transmissao&) {
             QFile::remove(caminhoNubrixel + nomeArquivoParametros);
             return pastaSMH + "SMH00123.035";
         },
         "O arquivo de parâmetros do Nubrixel não foi localizado. Arquivo: %1nubrixel/NubrixelAutoParms.xml.",
         FimTransmissaoArquivo::Recusada},
        // What stands at its name and cannot be read is there: told as what it is, never as missing.
        {"parametros num FIFO",
         [](Transmissao&) {
             const QByteArray p = QFile::encodeName(caminhoNubrixel + nomeArquivoParametros);
             EXPECT_EQ(::unlink(p.constData()), 0);
             EXPECT_EQ(::mkfifo(p.constData(), 0600), 0);
             return pastaSMH + "SMH00123.035";
         },
         "O arquivo de parâmetros da transmissão %1nubrixel/NubrixelAutoParms.xml: é um FIFO (pipe "
         "nomeado), e não um arquivo comum. O programa não o lê nem grava nada nele ou no lugar dele: "
         "troque-o por um arquivo comum seu (ou apague-o, para que o programa faça outro) e abra o "
         "programa de novo.",
         FimTransmissaoArquivo::Recusada},
        {"parametros num link para um dispositivo",
         [](Transmissao&) {
             QFile::remove(caminhoNubrixel + nomeArquivoParametros);
             EXPECT_TRUE(QFile::link("/dev/zero", caminhoNubrixel + nomeArquivoParametros));
             return pastaSMH + "SMH00123.035";
         },
         "O arquivo de parâmetros da transmissão %1nubrixel/NubrixelAutoParms.xml: é um dispositivo, e não "
         "um arquivo comum. O programa não o lê nem grava nada nele ou no lugar dele: troque-o por um "
         "arquivo comum seu (ou apague-o, para que o programa faça outro) e abra o programa de novo.",
         FimTransmissaoArquivo::Recusada},
        {"pasta de envio do programa",
         [](Transmissao&) {
             DirOrig = caminhoAplicacao;
             return pastaSMH + "SMH00123.035";
         },
         "A pasta de envio do Nubrixel (%1) não é válida: ela deve existir, ter caminho completo e ser só do "
         "Nubrixel.",
         FimTransmissaoArquivo::Recusada},
        {"sem marcador",
         [](Transmissao&) {
             QFile::remove(pastaSMH + "CriticOK.035");
             return pastaSMH + "SMH00123.035";
         },
         "Não foi localizado o arquivo 'CriticOK.035', você deve passar a crítica no arquivo antes da "
         "transmissão, no "
         "menu 'Ferramentas'->'Crítica de Arquivo'",
         FimTransmissaoArquivo::Falhou},
        // A marker of an earlier version: the file was written again after its critique.
        {"marcador de outra versão do arquivo",
         [](Transmissao&) {
             QFile f(pastaSMH + "SMH00123.035");
             EXPECT_TRUE(f.open(QIODevice::Append));
             f.write("01\r\n");
             return pastaSMH + "SMH00123.035";
         },
         "Não foi localizado o arquivo 'CriticOK.035', você deve passar a crítica no arquivo antes da "
         "transmissão, no "
         "menu 'Ferramentas'->'Crítica de Arquivo'",
         FimTransmissaoArquivo::Falhou},
        // The empty marker an older version of the program left.
        {"marcador vazio",
         [](Transmissao&) {
             grava(pastaSMH + "CriticOK.035", {});
             return pastaSMH + "SMH00123.035";
         },
         "Não foi localizado o arquivo 'CriticOK.035', você deve passar a crítica no arquivo antes da "
         "transmissão, no "
         "menu 'Ferramentas'->'Crítica de Arquivo'",
         FimTransmissaoArquivo::Falhou},
        {"codigo do nome", [](Transmissao& t) { return t.complementar("02000123", "SMH00124.035"); },
         "O código de prestador no nome do arquivo SMH <00124> , é diferente do código de prestador "
         "informado no "
         "header (1a linha) do arquivo <00123>. A transmissão não foi efetuada.",
         FimTransmissaoArquivo::Recusada},
        {"prestador do cadastro", [](Transmissao& t) { return t.complementar("01100123", "SMH00123.035"); },
         "O código de prestador informado no header (1a linha) do arquivo <01/00123> , é diferente do código "
         "de "
         "prestador informado no cadastro do prestador no sistema ZubWin (no menu 'Ferramentas'->'Manutenção "
         "de "
         "Prestador') <02/00123>. A transmissão não foi efetuada.",
         FimTransmissaoArquivo::Recusada},
        {"codigo de usuario",
         [](Transmissao&) {
             sCodigoNubrixel = "020001240001";
             return pastaSMH + "SMH00123.035";
         },
         "O código de prestador informado no header (1a linha) do arquivo <02000123> , é diferente do "
         "informado nos 8 "
         "primeiros dígitos do código de usuário do Nubrixel <020001240001>.",
         FimTransmissaoArquivo::Recusada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString salvos[] = {pastaSMH, caminhoNubrixel, DirOrig, sCodigoNubrixel};
        complementar();
        grava(DirOrig + "SMHD-antigo", "x");
        dialogos().limpa();
        const QString alvo = c.prepara(*this);
        bool ocupado = false;
        EXPECT_EQ(TransmiteArquivoSMH(alvo, pastaSMH, [&](bool o) { ocupado = o; }), c.fim);
        EXPECT_EQ(dialogos().mensagens(), QStringList{QString(c.mensagem).replace("%1", caminhoAplicacao)});
        EXPECT_FALSE(ocupado);
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_TRUE(servidor->Enviados().empty());
        pastaSMH = salvos[0];
        caminhoNubrixel = salvos[1];
        DirOrig = salvos[2];
        sCodigoNubrixel = salvos[3];
        EXPECT_TRUE(QFile::exists(DirOrig + "SMHD-antigo"));
        if (!QFileInfo(caminhoNubrixel + nomeArquivoParametros).isFile()) {
            QFile::remove(caminhoNubrixel + nomeArquivoParametros);
            preparaCliente(false);
        }
    }
    (void)arquivo;
}

// The transmission name of "laudo um.pdf" in the file complementar() writes, at the tests' clock.
QString CopiaLaudoUm() {
    return QStringLiteral("2026112"
                          "02000123"
                          "0000000012345"
                          "12122026103000"
                          "laudo um.pdf");
}

// What stands at a name, as the clerk would miss it: its kind, mode, owner and inode, a link's target,
// a file's bytes; and for a real folder, the same of each entry inside it.
QStringList RetratoDe(const QString& nome) {
    const auto um = [](const QString& c) {
        struct stat st {};
        if (::lstat(QFile::encodeName(c).constData(), &st) != 0)
            return QStringLiteral("(nada)");
        QString r = QStringLiteral("%1 modo 0%2 dono %3 inode %4")
                        .arg(QFileInfo(c).fileName())
                        .arg(st.st_mode, 0, 8)
                        .arg(st.st_uid)
                        .arg(st.st_ino);
        if (S_ISLNK(st.st_mode))
            r += QStringLiteral(" -> ") + QFile::symLinkTarget(c);
        QFile f(c);
        if (S_ISREG(st.st_mode) && f.open(QIODevice::ReadOnly))
            r += QStringLiteral(" «") + QString::fromUtf8(f.readAll()) + QStringLiteral("»");
        return r;
    };
    QStringList r{um(nome)};
    const QFileInfo fi(nome);
    if (fi.isDir() && !fi.isSymLink())
        for (const QFileInfo& f : QDir(nome).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            r << um(f.absoluteFilePath());
    return r;
}

// The work folders "pdftemp" and "zub08tmp" of the program folder are emptied and written only when
// they are the user's own real folder: a link at either name (to a folder of the clerk's, to the PDF
// folder, to another user's open folder, to nothing), a file, a FIFO or another user's folder is told
// in a plain box naming it and what it is; nothing is deleted or written where it leads, nothing is
// sent, and the counter stays. Both folders are told alike. The box's advice followed (what stood there
// taken away, nothing made), the next press makes them again and sends.
TEST_F(Transmissao, PastasDeTrabalhoSoAsPropriasDoUsuario) {
    const QString app = QDir::cleanPath(caminhoAplicacao);
    const QString pdftemp = app + "/pdftemp";
    const QString zub08tmp = app + "/zub08tmp";
    const QString meus = caminho("meus");
    const QString aberta = caminho("aberta");
    const QString pdfs = QDir::cleanPath(caminhoPDF);
    const QString recusa = " O programa só esvazia e usa a sua própria pasta de trabalho: nada foi apagado "
                           "nem gravado ali. Tire o que está nesse lugar (o programa fará a pasta de novo) e "
                           "tente outra vez.";
    const auto link = [](const QString& alvo, const QString& nome) {
        return ::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(nome).constData()) == 0;
    };
    const auto arquivo = [&](const QString& nome) {
        grava(nome, "do usuário");
        return true;
    };
    const struct {
        const char* caso;
        std::function<bool()> prepara; // false: cannot be made here (another user's folder: root only)
        QString mensagem;
        QString olhada; // what must stay as it was (a folder with what it holds)
    } casos[] = {
        {"pdftemp link para uma pasta do usuário", [&] { return link(meus, pdftemp); },
         "A pasta de trabalho " + pdftemp + " do programa é um link simbólico para «" + meus + "»." + recusa,
         meus},
        {"pdftemp link para a pasta dos PDFs", [&] { return link(pdfs, pdftemp); },
         "A pasta de trabalho " + pdftemp + " do programa é um link simbólico para «" + pdfs + "»." + recusa,
         pdfs},
        {"pdftemp link com barra para a pasta dos PDFs", [&] { return link(pdfs + "/", pdftemp); },
         "A pasta de trabalho " + pdftemp + " do programa é um link simbólico para «" + pdfs + "»." + recusa,
         pdfs},
        {"pdftemp link para nada", [&] { return link(app + "/sumiu", pdftemp); },
         "A pasta de trabalho " + pdftemp + " do programa é um link simbólico para «" + app + "/sumiu»." +
             recusa,
         pdftemp},
        {"pdftemp arquivo", [&] { return arquivo(pdftemp); },
         "A pasta de trabalho " + pdftemp + " do programa é um arquivo, e não uma pasta." + recusa, pdftemp},
        {"pdftemp FIFO", [&] { return ::mkfifo(QFile::encodeName(pdftemp).constData(), 0600) == 0; },
         "A pasta de trabalho " + pdftemp + " do programa é um FIFO (pipe nomeado), e não uma pasta." +
             recusa,
         pdftemp},
        {"pdftemp de outro usuário",
         [&] {
             return QDir().mkpath(pdftemp) && arquivo(pdftemp + "/dele.pdf") &&
                    teste::DaAOutroUsuario(pdftemp + "/dele.pdf") && teste::DaAOutroUsuario(pdftemp);
         },
         "A pasta de trabalho " + pdftemp + " do programa pertence a outro usuário." + recusa, pdftemp},
        {"zub08tmp link para uma pasta do usuário", [&] { return link(meus, zub08tmp); },
         "A pasta de trabalho " + zub08tmp + " do programa é um link simbólico para «" + meus + "»." + recusa,
         meus},
        {"zub08tmp link para a pasta aberta de outro usuário",
         [&] {
             return QDir().mkpath(aberta) && arquivo(aberta + "/dele.txt") &&
                    ::chmod(QFile::encodeName(aberta).constData(), 01777) == 0 &&
                    teste::DaAOutroUsuario(aberta + "/dele.txt") && teste::DaAOutroUsuario(aberta) &&
                    link(aberta, zub08tmp);
         },
         "A pasta de trabalho " + zub08tmp + " do programa é um link simbólico para «" + aberta + "»." +
             recusa,
         aberta},
        {"zub08tmp arquivo", [&] { return arquivo(zub08tmp); },
         "A pasta de trabalho " + zub08tmp + " do programa é um arquivo, e não uma pasta." + recusa,
         zub08tmp},
        {"zub08tmp FIFO", [&] { return ::mkfifo(QFile::encodeName(zub08tmp).constData(), 0600) == 0; },
         "A pasta de trabalho " + zub08tmp + " do programa é um FIFO (pipe nomeado), e não uma pasta." +
             recusa,
         zub08tmp},
        {"zub08tmp de outro usuário",
         [&] {
             return QDir().mkpath(zub08tmp) && arquivo(zub08tmp + "/dele.txt") &&
                    teste::DaAOutroUsuario(zub08tmp + "/dele.txt") && teste::DaAOutroUsuario(zub08tmp);
         },
         "A pasta de trabalho " + zub08tmp + " do programa pertence a outro usuário." + recusa, zub08tmp},
    };
    const auto limpa = [&] {
        for (const QString& p : {pdftemp, zub08tmp, meus, aberta, app + "/sumiu"}) {
            if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink())
                QDir(p).removeRecursively();
            else
                QFile::remove(p);
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        limpa();
        complementar();
        contadorNubrixel = "41";
        gravaGerenciador();
        ASSERT_TRUE(QDir().mkpath(meus));
        grava(meus + "/carta.pdf", "carta do usuário");
        grava(meus + "/nota.txt", "nota");
        ASSERT_TRUE(QDir().mkpath(pdftemp));
        ASSERT_TRUE(QDir().mkpath(zub08tmp));
        if (QString(c.caso).startsWith("pdftemp"))
            QDir(pdftemp).removeRecursively();
        else
            QDir(zub08tmp).removeRecursively();
        if (!c.prepara())
            continue; // only root can give a folder away
        const QStringList antes = RetratoDe(c.olhada);
        const QStringList envioAntes = RetratoDe(DirOrig);
        const auto enviados = servidor->Enviados().size();
        const QString contador = contadorNubrixel;
        dialogos().limpa();
        LimpaContextoErro();
        const QString alvo = pastaSMH + "SMH00123.035";
        EXPECT_NE(TransmiteArquivoSMH(alvo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(), QStringList{c.mensagem});
        EXPECT_TRUE(!dialogos().exibidas().isEmpty() &&
                    dialogos().exibidas().last().tipo == teste::Exibicao::Mensagem)
            << "a plain box";
        EXPECT_EQ(RetratoDe(c.olhada), antes);
        EXPECT_EQ(RetratoDe(DirOrig), envioAntes) << "nothing prepared to be sent";
        EXPECT_FALSE(QFileInfo::exists(app + "/sumiu")) << "nothing made where a link to nothing leads";
        EXPECT_EQ(contadorNubrixel, contador);
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
    }
    limpa();
    // The box's advice followed: what stood there taken away and nothing made in its place; the next
    // press makes both folders again and the same file goes.
    complementar();
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(pastaSMH + "SMH00123.035", pastaSMH), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
}

// A link put at a work folder's name once the press has checked and emptied the folder (another program
// of the user's flipping it) leads nowhere the press writes: the data file, named as the clerk's billing
// file, never lands over "SMH00123.035" of the billing folder, nor the PDFs' copies in the PDF folder or a
// folder of the clerk's; everything goes into the folder that was checked, and the file is sent whole.
TEST_F(Transmissao, LinkPostoDepoisDaConferenciaNaoRecebeNada) {
    const QString app = QDir::cleanPath(caminhoAplicacao);
    const QString meus = caminho("meus");
    const struct {
        const char* pasta;
        QString alvo;
    } casos[] = {{"zub08tmp", QDir::cleanPath(pastaSMH)},
                 {"zub08tmp", meus},
                 {"pdftemp", QDir::cleanPath(caminhoPDF)},
                 {"pdftemp", meus}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pasta) + " -> " + c.alvo.toStdString());
        const QString arquivo = complementar();
        QDir(meus).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(meus));
        grava(meus + "/SMH00123.035", "do usuário");
        // Files of the clerk's under the names the press writes, wherever the link may lead.
        for (const QString& nome : QDir(caminhoPDF).entryList(QDir::Files))
            grava(meus + "/" + nome, "do usuário");
        const QString nome = app + "/" + c.pasta;
        const QString movida = app + "/movida" + QString::number(++n);
        const auto antes = RetratoDe(c.alvo);
        const QByteArray faturamento = leArquivo(arquivo);
        const auto troca = DefinePassoAposConferir([&](const QString& pasta) {
            if (QDir::cleanPath(pasta) != nome)
                return;
            ASSERT_TRUE(QDir().rename(nome, movida));
            ASSERT_TRUE(QFile::link(c.alvo, nome));
        });
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        const auto fim = TransmiteArquivoSMH(arquivo, pastaSMH);
        DefinePassoAposConferir(troca);
        EXPECT_EQ(fim, FimTransmissaoArquivo::Enviada) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(RetratoDe(c.alvo), antes) << "nothing written where the link leads";
        EXPECT_EQ(leArquivo(arquivo), faturamento);
        EXPECT_FALSE(QDir(movida).isEmpty(QDir::Files)) << "written into the folder checked";
        // The server received what was written through the folder checked: the converted file, never the
        // clerk's billing file nor a file of the clerk's where the link leads; the PDFs as they are.
        const auto todos = servidor->Enviados();
        ASSERT_GE(todos.size(), 2u);
        const QString natural =
            (QString(c.pasta) == "zub08tmp" ? movida : QDir::cleanPath(PastaTrabalhoDados())) +
            "/SMH00123.035";
        EXPECT_EQ(LeArquivo(QString::fromStdString(todos[todos.size() - 2].reconstruido)),
                  LeArquivo(natural));
        EXPECT_TRUE(LeArquivo(natural).startsWith("3140000")) << "a converted file";
        EXPECT_EQ(teste::ConteudoNoZip(todos.back().reconstruido, CopiaLaudoUm()), QByteArray(2000, 'a'));
        ASSERT_TRUE(QFile::remove(nome));
        ASSERT_TRUE(QDir(movida).removeRecursively());
    }
}

// The data file went and its zip did not, refused by the insurer or lost with its connection: the
// message names the file received and the one not, with the library's reason, and the outcome
// says so; the data file is not offered again.
TEST_F(Transmissao, ZipQueFalhaDizQueOsDadosChegaram) {
    const struct {
        const char* caso;
        std::function<qnt500::teste::Resposta(qnt500::teste::ServidorFalso&, const qnt500::teste::Pedido&,
                                              int logon)>
            trata;
        QString motivo;
        QString comoFicou = "> não foi transmitido.\n\n";
        bool conselho = false; // the advice for a server out of reach
        // The zip is still in the outgoing folder (not refused as a file): it stays recorded, to go alone.
        bool fica = false;
    } casos[] = {
        {"recusado",
         [](qnt500::teste::ServidorFalso& s, const qnt500::teste::Pedido& p, int logon) {
             s.catalogo().codigoAutorizacao = logon == 2 ? 510 : 0;
             return s.Catalogar(p);
         },
         "Ocorreu o erro Nubrixel: 569 Arquivo nao autorizado para transmitir"},
        {"conexao perdida",
         [](qnt500::teste::ServidorFalso& s, const qnt500::teste::Pedido& p, int logon) {
             qnt500::teste::Resposta r = s.Catalogar(p);
             if (logon == 2)
                 r.acao = qnt500::teste::Resposta::Acao::Fecha;
             return r;
         },
         "Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão", "> não foi transmitido.\n\n",
         true, true},
        {"fim do zip sem resposta",
         [fimPerdido = false](qnt500::teste::ServidorFalso& s, const qnt500::teste::Pedido& p,
                              int logon) mutable {
             qnt500::teste::Resposta r = s.Catalogar(p);
             // The zip's end carried out and its reply lost; the server out of reach meanwhile.
             if (logon >= 2 && (fimPerdido || p.Nome() == "qnt-envio-fim")) {
                 fimPerdido = true;
                 r.acao = qnt500::teste::Resposta::Acao::Fecha;
             }
             return r;
         },
         "Ocorreu o erro Nubrixel: 018 Não foi possível estabelecer conexão",
         "> teve o envio interrompido antes que o servidor o confirmasse: o ZUB pode já tê-lo recebido.\n\n",
         true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case from no record and no backup copy, as the first.
        EsqueceEnvioPerdido();
        QFile::remove(DirBackup + "SMH00123-12_12_26-042.035");
        const int dadosAntes = recebidos("SMHD" + base() + ".035");
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        dialogos().limpa();
        const QString arquivo = complementar();
        const std::size_t enviadosAntes = servidor->Enviados().size();
        int logons = 0;
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            // The history's reading before the number, answered as the catalogue does.
            if (p.Nome() == "qnt-arquivos-con_env")
                return catalogo(p);
            if (p.Nome() == "qnt-usuario-valida")
                ++logons;
            return c.trata(*servidor, p, logons);
        });
        bool ocupado = true;
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH, [&](bool o) { ocupado = o; }),
                  FimTransmissaoArquivo::PDFsNaoEnviados);
        restauraServidor();
        servidor->catalogo().codigoAutorizacao = 0;
        EXPECT_FALSE(ocupado);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        const QString m = dialogos().mensagens()[0];
        EXPECT_TRUE(m.startsWith("O arquivo de dados <SMHD" + base() +
                                 ".035> (SMH00123.035) foi transmitido com sucesso, mas o arquivo dos PDFs "
                                 "<SMHP" +
                                 base() + c.comoFicou + c.motivo))
            << m.toStdString();
        EXPECT_EQ(m.contains("\n\nVerifique a conexão com a Internet"), c.conselho) << m.toStdString();
        const QString fim =
            c.fica
                ? "\n\nO ZUB já recebeu o arquivo de dados, que não irá de novo. O arquivo dos PDFs <SMHP" +
                      base() +
                      "> continua registrado: pressione 'Transmitir' de novo com o mesmo arquivo SMH para "
                      "enviar só ele, com o mesmo nome."
                : QStringLiteral("\n\nO ZUB já recebeu o arquivo de dados: não o transmita novamente.");
        EXPECT_TRUE(m.endsWith(fim)) << m.toStdString();
        // A zip left where it was sent from stays recorded (the data file as sent); one the library moved
        // away with the server's refusal leaves nothing to send: settled.
        const auto registro = RegistroEnvioPendente();
        EXPECT_EQ(registro.has_value(), c.fica);
        if (registro) {
            EXPECT_TRUE(registro->dadosEnviados());
        }
        const auto enviados = servidor->Enviados();
        // The data file; the zip too when only its reply was lost.
        const bool zipChegou = c.comoFicou.contains("interrompido");
        ASSERT_EQ(enviados.size(), enviadosAntes + (zipChegou ? 2 : 1));
        EXPECT_TRUE(enviados[enviadosAntes].concluido);
        EXPECT_TRUE(
            QString::fromStdString(enviados[enviadosAntes].caminho).endsWith("SMHD" + base() + ".035"));
        EXPECT_TRUE(enviados.back().concluido) << enviados.back().erro;
        // The data file went under counter 42: 42 is stored, so no later transmission reuses it.
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
        EXPECT_FALSE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"));
        // The data file is not in the outgoing folder to be sent again.
        EXPECT_FALSE(arquivosEnvio().contains("SMHD" + base() + ".035"));
        if (!c.fica)
            continue;
        // The next press sends the zip alone (resumed when its send had begun), the data file not again.
        const int zips = recebidos("SMHP" + base());
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"O arquivo <SMHP" + base() + "> foi transmitido com sucesso."});
        EXPECT_EQ(recebidos("SMHD" + base() + ".035"), dadosAntes + 1);
        EXPECT_EQ(recebidos("SMHP" + base()), zips + (c.comoFicou.contains("interrompido") ? 0 : 1))
            << "the zip concluded once";
        EXPECT_FALSE(RegistroEnvioPendente().has_value());
        EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"));
    }
}

// The data file's last request reaches the server and is carried out, its reply lost, and the
// server stays out of reach for a while (each logon answered out of step): the end is unknown. The
// send goes on from its restart name, in the same retry loop whatever the failure becomes, or at
// the next press of Transmitir (the program restarted meanwhile or not): the insurer receives the
// data file once, and it is never told as not sent.
TEST_F(Transmissao, DadosQueOServidorTemNaoSaoEnviadosDuasVezes) {
    const struct {
        const char* caso;
        int logonsForaDoAr; // after the lost reply
        bool reiniciaPrograma;
    } casos[] = {{"o servidor volta durante as novas tentativas", 2, false},
                 {"o servidor volta depois: a próxima transmissão retoma", 6, false},
                 {"o programa reiniciado antes da próxima transmissão", 6, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        dialogos().limpa();
        const QString arquivo = complementar();
        const std::size_t enviadosAntes = servidor->Enviados().size();
        bool fimPerdido = false;
        int foraDoAr = c.logonsForaDoAr;
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-envio-fim" && !fimPerdido) {
                fimPerdido = true; // carried out, its reply lost
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            } else if (p.Nome() == "qnt-usuario-valida" && fimPerdido && foraDoAr > 0) {
                --foraDoAr;
                r.nsu = p.nsu + 1;
            }
            return r;
        });
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        const FimTransmissaoArquivo primeira = TransmiteArquivoSMH(arquivo, pastaSMH);
        if (c.logonsForaDoAr <= 5) {
            EXPECT_EQ(primeira, FimTransmissaoArquivo::Enviada);
        } else {
            EXPECT_EQ(primeira, FimTransmissaoArquivo::DadosNaoConfirmados);
            ASSERT_EQ(dialogos().mensagens().size(), 1);
            const QString m = dialogos().mensagens()[0];
            // The last call's code with its own words, not the first's.
            EXPECT_TRUE(m.startsWith("Ocorreu o erro Nubrixel: 022 Houve perda de sincronismo na recepção da "
                                     "mensagem\n\nO envio do arquivo <SMHD" +
                                     base() + ".035> foi interrompido antes que o servidor o confirmasse"))
                << m.toStdString();
            EXPECT_TRUE(m.endsWith("Transmita de novo o mesmo arquivo quando a conexão voltar: o envio "
                                   "continuará de onde parou, sem que o ZUB o receba duas vezes."))
                << m.toStdString();
            EXPECT_FALSE(m.contains("não foi transmitido")) << m.toStdString();
            // The data file may be at the insurer under counter 42: stored, so that no other file gets it.
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
            foraDoAr = 0; // the server is back
            dialogos().limpa();
            if (c.reiniciaPrograma) {
                // What the memory held is gone; the files of the work folders stay, and the start-up
                // prepares the client folders again (emptying them) and signs in.
                ReiniciaEstadoNubrixel();
                contadorNubrixel.clear();
                carregaGerenciador();
                pastasNubrixel();
                RegistraParametrosNubrixel();
                servidor->catalogo().ticketRequisicao = servidor->catalogo().ticket;
                ValidaPrestadorNubrixel();
                ASSERT_TRUE(bUsuarioNubrixelValido);
                ASSERT_TRUE(dialogos().mensagens().isEmpty())
                    << dialogos().mensagens().join("|").toStdString();
            }
            dialogos().responde(Resposta::OK);
            EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        }
        restauraServidor();
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base() + ".035> e <SMHP" +
                                                      base() + "> foram transmitidos com sucesso."});
        // How many times the server received the data file, and the zip.
        const auto todos = servidor->Enviados();
        const std::vector<qnt500::teste::ArquivoEnviado> enviados(todos.begin() + long(enviadosAntes),
                                                                  todos.end());
        const auto recebidos = [&](const QString& fim) {
            return std::count_if(enviados.begin(), enviados.end(), [&](const auto& e) {
                return e.concluido && QString::fromStdString(e.caminho).endsWith(fim);
            });
        };
        EXPECT_EQ(recebidos(".035"), 1);
        EXPECT_EQ(recebidos("SMHP" + base()), 1);
        // What was never sent fails the case here rather than being read below.
        ASSERT_EQ(enviados.size(), 2u) << "one identifier per file";
        EXPECT_GE(enviados[0].reinicios, 1);
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
        EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"));
        // Nothing is kept once both went.
        EXPECT_TRUE(arquivosEnvio().isEmpty()) << arquivosEnvio().join(",").toStdString();
        EXPECT_TRUE(
            QDir(DirTrab).entryList({"*.reinicio", "SMHPendente.txt", "*.rne"}, QDir::Files).isEmpty());
    }
}

// The server down: the history's reading finds no connection, and the press stops there after one
// connection cycle, never a second one for the data file, and says so (the same file may go again);
// the counter is not stored, no backup copy.
TEST_F(Transmissao, ServidorForaDoArUmCicloENadaEnviado) {
    const QString arquivo = complementar();
    const int porta = servidor->porta();
    teste::EncerraServidorFalso(servidor);
    gravaArquivo("qnt500.conf",
                 QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", porta)));
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    bool ocupado = true;
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH, [&](bool o) { ocupado = o; }),
              FimTransmissaoArquivo::Recusada);
    EXPECT_FALSE(ocupado);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith(
        "Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: 018 Não foi possível "
        "estabelecer conexão)"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_EQ(pausasBiblioteca.pausas, (QList<int>{10'000, 10'000}));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_FALSE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"));
}

// The connection kept since the provider's validation was closed by the server meanwhile (as a
// server or router that drops idle connections does): the transmission opens a new one and goes
// through, without an attempt spent or a wait.
TEST_F(Transmissao, ConexaoMantidaQueOServidorFechouEReaberta) {
    const QString arquivo = complementar();
    const int conexoes = servidor->Conexoes();
    ASSERT_GE(conexoes, 1);
    servidor->FechaOciosasApos(50);
    for (int i = 0; i < 500 && servidor->FechadasPorOcio() == 0; ++i)
        QThread::msleep(10);
    ASSERT_EQ(servidor->FechadasPorOcio(), 1) << "the validation's connection was kept";
    servidor->FechaOciosasApos(0);
    QThread::msleep(20);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base() + ".035> e <SMHP" + base() +
                                                  "> foram transmitidos com sucesso."});
    EXPECT_TRUE(pausasBiblioteca.pausas.isEmpty());
    EXPECT_EQ(servidor->Enviados().size(), 2u);
}

// The data file went and its backup copy cannot be made: it is at the insurer, not a send to
// retry; "Repetir" in the error window tries the copy again, never the send.
TEST_F(Transmissao, DadosEnviadosSemCopiaNaoSaoReenviados) {
    const QString arquivo = complementar();
    ASSERT_TRUE(QDir().mkpath(DirBackup + "SMHD" + base() + ".035")) << "a folder where the copy goes";
    dialogos().respondeErro(true).respondeErro(false);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    EXPECT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(servidor->Enviados().size(), 1u);
    // The number it went under stays spent, and the send stays recorded with its data file gone: the
    // next press makes the copy and sends the zip alone, the data file not again.
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    ASSERT_TRUE(QDir(DirBackup + "SMHD" + base() + ".035").removeRecursively());
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo <SMHP" + base() + "> foi transmitido com sucesso."});
    ASSERT_EQ(servidor->Enviados().size(), 2u);
    EXPECT_TRUE(QString::fromStdString(servidor->Enviados()[1].caminho).endsWith("/SMHP" + base()));
    EXPECT_TRUE(QFileInfo(DirBackup + "SMHD" + base() + ".035").isFile());
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
}

TEST_F(Transmissao, ConversaoQueFalhaNaoEnviaNada) {
    const QString arquivo = complementar();
    QFile::remove(caminhoPDF + "laudo2.PDF");
    dialogos().respondeErro(false);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Erro);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "geraArquivoNatural");
    EXPECT_TRUE(servidor->Enviados().empty());
    EXPECT_TRUE(arquivosEnvio().isEmpty());
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_EQ(contadorNubrixel, "41") << "given back: nothing carrying it left";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

TEST_F(Transmissao, NomeJaExistenteNaPastaDeEnvio) {
    const QString arquivo = prontoAtendimento();
    QDir().mkpath(DirOrig + "SMHA" + base());
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo que seria gerado para transmissão tem o nome '" + DirOrig + "SMHA" +
                          base() + "', porém este arquivo já existe."});
    EXPECT_TRUE(servidor->Enviados().empty());
}

} // namespace

namespace {

// A transmission whose data file went and whose end is unknown (the end request carried out, its
// reply lost, the server out of reach for the retries), then what happened to it before the next
// press. Each row of the tables below starts from it.
class EnvioPendenteTeste : public Transmissao {
public:
    QString dados(const char* contador = "042") const { return "SMHD" + base(contador) + ".035"; }
    QString zip(const char* contador = "042") const { return "SMHP" + base(contador); }
    QString deFora() const { return caminho("de-fora.bin"); }
    QString arquivoSMH() const { return pastaSMH + "SMH00123.035"; }
    // Another billing file of the provider (another folder, another content), validated.
    QString outraPasta() const { return pastaSMH + "outra/"; }
    // The first press, left unconfirmed.
    void interrompe(const QString& arquivo) {
        perdeRespostaDoFim();
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoConfirmados);
        restauraServidor();
        // The counter the data file carries is stored at once: no other file gets it.
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
        identificador = ReinicioGuardado(dados()).left(8);
        ASSERT_EQ(identificador.size(), 8);
        ASSERT_EQ(servidor->Enviados().size(), 1u);
        EXPECT_TRUE(servidor->Enviados()[0].concluido) << "carried out, its reply lost";
        dialogos().limpa();
    }
    // The first press left unconfirmed, then what a case does to its files, then (when the case says) the
    // program opened again.
    template <class Caso> void interrompeE(const QString& arquivo, const Caso& c) {
        interrompe(arquivo);
        c.depois(*this);
        if (c.reinicia)
            reinicia();
    }
    // How many times the server holds a finished file whose name ends so.
    long recebidos(const QString& fim) const {
        const auto e = servidor->Enviados();
        return std::count_if(e.begin(), e.end(), [&](const auto& a) {
            return a.concluido && QString::fromStdString(a.caminho).endsWith(fim);
        });
    }
    static void mkfifo(const QString& caminho) {
        QFile::remove(caminho);
        ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    }
    QString identificador;
};

// What happened, between the unconfirmed press and the next, to what the resume needs.
struct CasoPendentePerdido {
    const char* nome;
    void (*depois)(EnvioPendenteTeste&);
    bool reinicia; // the program opened again before the next press
    const char* motivo;
    bool outro = false;         // the next presses transmit the other billing file
    bool ficamNoInicio = false; // the start-up keeps the files the record covered (it cannot be read)
    bool alterado = false;      // the billing file changed: what it holds now goes either way
};

void PrintTo(const CasoPendentePerdido& c, std::ostream* os) {
    *os << c.nome;
}

const char* const Guardados =
    "os arquivos guardados para continuar o envio foram apagados ou estão danificados";

const CasoPendentePerdido CasosPendentePerdido[] = {
    {"SMHCorrigido",
     [](EnvioPendenteTeste& t) {
         QByteArray b = LeArquivo(t.arquivoSMH());
         ASSERT_TRUE(b.contains("FULANO"));
         b.replace("FULANO", "BELTRA");
         Transmissao::grava(t.arquivoSMH(), b);
         CriaMarcador(t.arquivoSMH(), "035", IdentidadeDe(t.arquivoSMH()));
     },
     true, "o arquivo <SMH00123.035> foi alterado desde então", false, false, true},
    {"OutroArquivoSMH",
     [](EnvioPendenteTeste& t) {
         QByteArray b = LeArquivo(t.arquivoSMH());
         b.replace("FULANO", "CICRAN");
         ASSERT_TRUE(QDir().mkpath(t.outraPasta()));
         Transmissao::grava(t.outraPasta() + "SMH00123.035", b);
         CriaMarcador(t.outraPasta() + "SMH00123.035", "035", IdentidadeDe(t.outraPasta() + "SMH00123.035"));
     },
     false, "ele era de outro arquivo SMH, ", true},
    {"ZipApagado", [](EnvioPendenteTeste& t) { ASSERT_TRUE(QFile::remove(DirOrig + t.zip())); }, false,
     Guardados},
    {"ZipTrocadoPorLinkAUmArquivoDeFora",
     [](EnvioPendenteTeste& t) {
         Transmissao::grava(t.deFora(), "nao e o zip");
         ASSERT_TRUE(QFile::remove(DirOrig + t.zip()));
         ASSERT_TRUE(QFile::link(t.deFora(), DirOrig + t.zip()));
     },
     false, Guardados},
    {"DadosTrocadosPorLink",
     [](EnvioPendenteTeste& t) {
         ASSERT_TRUE(QFile::rename(DirOrig + t.dados(), t.deFora()));
         ASSERT_TRUE(QFile::link(t.deFora(), DirOrig + t.dados()));
     },
     false, Guardados},
    {"RegistroComContadorQueNaoEUmNumero",
     [](EnvioPendenteTeste&) {
         QByteArray b = LeArquivo(DirTrab + "SMHPendente.txt");
         QList<QByteArray> l = b.split('\n');
         ASSERT_EQ(l[2], "042");
         l[2] = "4x2";
         Transmissao::grava(DirTrab + "SMHPendente.txt", l.join('\n'));
     },
     false, "o registro do envio interrompido está danificado"},
    // A record that cannot be read keeps what it could cover through a start-up, until a press told it.
    {"RegistroIlegivelEInicio",
     [](EnvioPendenteTeste&) { Transmissao::grava(DirTrab + "SMHPendente.txt", "lixo\n"); }, true,
     "o registro do envio interrompido está danificado", false, true},
    {"RegistroDeOutraVersao",
     [](EnvioPendenteTeste&) {
         // The earlier program's record: no format line, its billing file's digest first.
         QList<QByteArray> l = LeArquivo(DirTrab + "SMHPendente.txt").split('\n');
         l.removeFirst();
         Transmissao::grava(DirTrab + "SMHPendente.txt", l.join('\n'));
     },
     true, "o registro do envio interrompido é de outra versão do programa", false, true},
    {"RegistroApagadoComReinicioGuardado",
     [](EnvioPendenteTeste&) { ASSERT_TRUE(QFile::remove(DirTrab + "SMHPendente.txt")); }, true,
     "o registro do envio interrompido está danificado", false, true},
    {"RegistroCortadoAoSerEscrito",
     [](EnvioPendenteTeste&) {
         ASSERT_TRUE(QFile::rename(DirTrab + "SMHPendente.txt", DirTrab + ".SMHPendente.txt.Ab12Cd"));
     },
     true, "o registro do envio interrompido está danificado", false, true},
    // A third field on the line of the restart names listed before the call: the program never writes it,
    // and it is no PDF of the zip to wait for.
    {"RegistroComTerceiroCampoNosReinicios",
     [](EnvioPendenteTeste&) {
         QList<QByteArray> l = LeArquivo(DirTrab + "SMHPendente.txt").split('\n');
         const auto linha = std::find_if(l.begin(), l.end(),
                                         [](const QByteArray& x) { return x.startsWith("reinicios\t"); });
         ASSERT_NE(linha, l.end()) << "the call in flight lists the restart names before it";
         *linha = "reinicios\t10000009.rne\t10000008.rne";
         Transmissao::grava(DirTrab + "SMHPendente.txt", l.join('\n'));
     },
     true, "o registro do envio interrompido está danificado", false, true},
    {"ZipQueSaiDaPastaDeEnvio",
     [](EnvioPendenteTeste&) {
         QList<QByteArray> l = LeArquivo(DirTrab + "SMHPendente.txt").split('\n');
         ASSERT_TRUE(l[4].startsWith("SMHP"));
         l[4] = "SMHP/../de-fora.bin";
         Transmissao::grava(DirTrab + "SMHPendente.txt", l.join('\n'));
         Transmissao::grava(DirOrig + "de-fora.bin", "de fora");
     },
     false, "o registro do envio interrompido está danificado"},
};

// What the library kept to resume the data file, damaged or gone, between the unconfirmed press and
// the next (the program opened again or not).
struct CasoArquivosDaRetomada {
    const char* nome;
    void (*depois)(EnvioPendenteTeste&);
    bool reinicia;
    // Only the program's note of the restart name is lost: the library finds its own kept files by the
    // file being sent, and the send is resumed without asking the history.
    bool pelaBiblioteca = false;
};

void PrintTo(const CasoArquivosDaRetomada& c, std::ostream* os) {
    *os << c.nome;
}

const CasoArquivosDaRetomada CasosArquivosDaRetomada[] = {
    {"SeladoCortado",
     [](EnvioPendenteTeste& t) {
         QFile f(DirTrab + t.identificador + ".env");
         ASSERT_TRUE(f.resize(f.size() / 2));
     },
     false},
    {"SeladoTrocadoPorOutroDoMesmoTamanho",
     [](EnvioPendenteTeste& t) {
         const qint64 n = QFileInfo(DirTrab + t.identificador + ".env").size();
         Transmissao::grava(DirTrab + t.identificador + ".env", QByteArray(n, 'x'));
     },
     false},
    {"SeladoApagado", [](EnvioPendenteTeste& t) { QFile::remove(DirTrab + t.identificador + ".env"); }, true},
    {"PipeNoLugarDoSelado",
     [](EnvioPendenteTeste& t) { EnvioPendenteTeste::mkfifo(DirTrab + t.identificador + ".env"); }, false},
    {"ReinicioDaBibliotecaApagado",
     [](EnvioPendenteTeste& t) { QFile::remove(DirTrab + t.identificador + ".rne"); }, false},
    {"ReinicioDaBibliotecaCortado",
     [](EnvioPendenteTeste& t) {
         QFile f(DirTrab + t.identificador + ".rne");
         ASSERT_TRUE(f.resize(100));
     },
     true},
    // The kept restart name names another identifier whose restart file is a copy of this send's: the
    // library's file does not hold that identifier, so it is not resumed.
    {"ReinicioGuardadoDeOutroIdentificador",
     [](EnvioPendenteTeste& t) {
         const QString entrada = DirTrab + t.dados() + ".reinicio";
         QList<QByteArray> l = LeArquivo(entrada).split('\n');
         ASSERT_EQ(l[0], (t.identificador + ".rne").toLatin1());
         const QString outro = t.identificador == "99999999" ? "99999998" : "99999999";
         ASSERT_TRUE(QFile::copy(DirTrab + t.identificador + ".rne", DirTrab + outro + ".rne"));
         ASSERT_TRUE(QFile::copy(DirTrab + t.identificador + ".env", DirTrab + outro + ".env"));
         l[0] = (outro + ".rne").toLatin1();
         Transmissao::grava(entrada, l.join('\n'));
     },
     false, true},
    {"PipeNoLugarDoNomeDeReinicioGuardado",
     [](EnvioPendenteTeste& t) { EnvioPendenteTeste::mkfifo(DirTrab + t.dados() + ".reinicio"); }, true,
     true},
};

const char* const SemArquivosDaRetomada =
    "os arquivos guardados para continuá-lo foram apagados ou estão danificados";

class RetomadaSemArquivos : public EnvioPendenteTeste,
                            public ::testing::WithParamInterface<CasoArquivosDaRetomada> {};

// The data file cannot be resumed: what the insurer holds is asked of the server's history, which lists
// it (its end was carried out, its reply lost). The zip goes alone under its name in the same press,
// the data file never again, and the clerk reads what was done. No press and no start-up hangs on a
// pipe put in place of a kept file.
TEST_P(RetomadaSemArquivos, OHistoricoListaOsDadosEOZipVaiSozinho) {
    const CasoArquivosDaRetomada& c = GetParam();
    const QString arquivo = complementar();
    interrompeE(arquivo, c);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    const QString sucesso = "Os arquivos <" + dados() + "> e <" + zip() + "> foram transmitidos com sucesso.";
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{
                  c.pelaBiblioteca
                      ? sucesso
                      : "O envio do arquivo <" + dados() + "> não pôde continuar (" + SemArquivosDaRetomada +
                            "), mas o histórico de arquivos enviados mostra que o ZUB o recebeu: ele não "
                            "foi enviado de novo.\n\n" +
                            sucesso});
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "the data file never again";
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"));
}

INSTANTIATE_TEST_SUITE_P(Casos, RetomadaSemArquivos, ::testing::ValuesIn(CasosArquivosDaRetomada),
                         [](const auto& i) { return std::string(i.param.nome); });

// The same, the server having lost the data file (its history does not list it): told, the billing file
// goes at once as a new send under the next number, data file and zip; or the history out of reach:
// told, the send stays recorded, and the next press asks again.
TEST_F(EnvioPendenteTeste, RetomadaSemArquivosEHistoricoSemOsDados) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    QFile::remove(DirTrab + identificador + ".env");
    historico.esquecidos.insert(dados().toStdString());
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(
        dialogos().mensagens(),
        (QStringList{"O envio do arquivo <" + dados() + "> não pôde continuar (" + SemArquivosDaRetomada +
                         "), e o histórico de arquivos enviados não o mostra: o ZUB não o recebeu. Ele e o "
                         "arquivo dos PDFs <" +
                         zip() + "> vão agora como um envio novo, com outro número.",
                     "Os arquivos <" + dados("043") + "> e <" + zip("043") +
                         "> foram transmitidos com sucesso."}));
    EXPECT_EQ(recebidos(zip()), 0);
    EXPECT_EQ(recebidos(dados("043")), 1);
    EXPECT_EQ(recebidos(zip("043")), 1);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

TEST_F(EnvioPendenteTeste, RetomadaSemArquivosEHistoricoForaDoAr) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    QFile::remove(DirTrab + identificador + ".rne");
    historico.foraDoAr = true;
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoConfirmados);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(
        m.startsWith("O envio do arquivo <" + dados() + "> não pôde continuar (" + SemArquivosDaRetomada +
                     "), e não foi possível consultar o histórico de arquivos enviados para saber se o "
                     "ZUB o recebeu: "))
        << m.toStdString();
    // The server answered (its history failed): "later", not "when the connection is back".
    EXPECT_TRUE(m.contains("Envio não confirmado: ele continua registrado. Mais tarde, transmita de novo o "
                           "mesmo arquivo SMH"))
        << m.toStdString();
    EXPECT_TRUE(
        m.endsWith("com o arquivo dos PDFs <" + zip() + ">, que vai com ele e também continua registrado."))
        << m.toStdString();
    EXPECT_EQ(servidor->Enviados().size(), 1u);
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    // The history back: the next press asks again, and the zip goes alone.
    historico.foraDoAr = false;
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
    EXPECT_EQ(servidor->Enviados().size(), 2u);
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

class EnvioPendentePerdido : public EnvioPendenteTeste,
                             public ::testing::WithParamInterface<CasoPendentePerdido> {};

// The kept files cannot carry the resume, or the billing file is another one now: the press tells
// it once (the insurer may have the file: check the history) and sends nothing; the next press
// sends the billing file as a new one, under the next counter, never under the one the insurer may
// hold. No press and no start-up hangs on a pipe put in place of a kept file, and nothing a link
// points to is sent.
TEST_P(EnvioPendentePerdido, DitoUmaVezEOProximoVaiComOutroNumero) {
    const CasoPendentePerdido& c = GetParam();
    const QString primeiro = complementar();
    interrompeE(primeiro, c);
    if (c.ficamNoInicio) {
        for (const QString& f : {DirOrig + dados(), DirOrig + zip(), DirTrab + dados() + ".reinicio"})
            EXPECT_TRUE(QFile::exists(f)) << "kept through the start-up: " << f.toStdString();
    }
    const QString pasta = c.outro ? outraPasta() : pastaSMH;
    const QString arquivo = pasta + "SMH00123.035";
    // Another billing file of the same name: both named by their paths, neither told as the other.
    const QString motivo =
        QString(c.motivo) +
        (c.outro ? primeiro + ", e não do escolhido agora, " + QDir::cleanPath(arquivo) : "");
    // The press that finds it: told once, nothing sent.
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pasta), FimTransmissaoArquivo::Recusada);
    ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
    const QString m = dialogos().mensagens()[0];
    // A record that cannot be read names nothing that could be trusted.
    const QString qual = QString(c.motivo).startsWith("o registro") ? QString("de dados")
                         : c.outro                                  ? "<" + dados() + ">"
                                                                    : "<" + dados() + "> (SMH00123.035)";
    // The billing file changed: what it holds now was not sent whatever the server has, and goes either way.
    const QString conselho = c.alterado
                                 ? QString("recebido o arquivo com o conteúdo de antes; o conteúdo que o "
                                           "arquivo SMH tem agora não foi transmitido: transmita-o de "
                                           "novo, e ele irá como um arquivo novo, com outro número.")
                                 : QString("recebido o arquivo; se não o recebeu, transmita o arquivo SMH "
                                           "de novo: ele irá como um arquivo novo, com outro número.");
    EXPECT_EQ(m,
              "O envio do arquivo " + qual +
                  " foi interrompido antes que o servidor o confirmasse e não pode continuar: " + motivo +
                  ".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB pode já ter " +
                  conselho);
    EXPECT_EQ(servidor->Enviados().size(), 1u) << "nothing sent by the press that told it";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    // The next press: a new transmission under the next counter, nothing of the first one sent.
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pasta), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados("043") + "> e <" + zip("043") +
                                                  "> foram transmitidos com sucesso."});
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 3u);
    EXPECT_EQ(recebidos(dados()), 1) << "the first data file, received by the first press only";
    EXPECT_EQ(recebidos(dados("043")), 1);
    EXPECT_EQ(recebidos(zip("043")), 1);
    EXPECT_EQ(recebidos(zip()), 0);
    for (const auto& e : enviados)
        EXPECT_FALSE(QByteArray::fromStdString(e.selado).contains("nao e o zip"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
    if (QFile::exists(DirOrig + "de-fora.bin")) {
        EXPECT_EQ(LeArquivo(DirOrig + "de-fora.bin"), "de fora")
            << "nothing a record names outside is touched";
    }
    // The second press is a fresh one again: nothing is told a second time.
    dialogos().limpa();
}

INSTANTIATE_TEST_SUITE_P(Casos, EnvioPendentePerdido, ::testing::ValuesIn(CasosPendentePerdido),
                         [](const auto& i) { return std::string(i.param.nome); });

// A billing file without PDFs left unconfirmed resumes at the next press, after a restart: its
// record names no zip, and the start-up keeps what it names.
TEST_F(EnvioPendenteTeste, SemPDFsRetomaDepoisDeReiniciar) {
    const QString arquivo = prontoAtendimento();
    perdeRespostaDoFim();
    dialogos().responde(Resposta::OK);
    ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoConfirmados);
    restauraServidor();
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo <SMHA" + base() + ".055> foi transmitido com sucesso."});
    ASSERT_EQ(servidor->Enviados().size(), 1u) << "resumed under its identifier";
    EXPECT_GE(servidor->Enviados()[0].reinicios, 1);
}

// The start-up keeps every file of the pending transmission (the data file and its zip in the
// outgoing folder, the restart files in the work folder) and removes the others of the program.
TEST_F(EnvioPendenteTeste, InicioGuardaOsArquivosDoEnvioPendente) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    grava(DirOrig + "SMHD" + base("007") + ".035", "de uma transmissão antiga");
    grava(DirTrab + "99999999.rne", "antigo");
    reinicia();
    EXPECT_EQ(arquivosEnvio(), (QStringList{dados(), zip()}));
    EXPECT_EQ(QDir(DirTrab).entryList(QDir::Files),
              (QStringList{identificador + ".env", identificador + ".rne", dados() + ".reinicio",
                           "SMHPendente.txt"}));
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "the data file resumed, its zip sent once";
}

class PDFGrandeDemais : public EnvioPendenteTeste, public ::testing::WithParamInterface<bool> {};

// The bytes this process has read so far (the kernel's count of every read, "rchar"); -1 when it
// cannot be had.
qint64 BytesLidos() {
    QFile f("/proc/self/io");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("rchar:"))
            return l.mid(6).trimmed().toLongLong();
    return -1;
}

// A PDF larger than a zip carries (replaced by one after the billing file was checked) is never left
// out of the zip with the data file sent alone: a new transmission and a resumed one stop before
// sending anything, and go once the PDF is a smaller one again.
TEST_P(PDFGrandeDemais, ParaAntesDeEnviar) {
    const bool retomada = GetParam();
    const QString arquivo = complementar();
    if (retomada)
        interrompe(arquivo);
    const QByteArray gerenciador = leArquivo("gerenciador.txt");
    {
        // Sparse: no gigabyte is written.
        QFile f(caminhoPDF + "laudo2.PDF");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(LimitePDFZip + 1));
    }
    const std::size_t enviados = servidor->Enviados().size();
    dialogos().responde(Resposta::OK);
    const qint64 lidosAntes = BytesLidos();
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH),
              retomada ? FimTransmissaoArquivo::Falhou : FimTransmissaoArquivo::Recusada);
    // Refused by its size, never read (a resume once digested the whole gigabyte before refusing it).
    ASSERT_GE(lidosAntes, 0);
    EXPECT_LT(BytesLidos() - lidosAntes, LimitePDFZip / 16);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{QString("Os PDFs abaixo, indicados no arquivo SMH, têm mais de 1 GB e não cabem no "
                                  "arquivo dos PDFs. ") +
                          (retomada ? "A transmissão interrompida continuará quando eles forem trocados por "
                                      "PDFs menores:\n\nlaudo2.PDF"
                                    : "A transmissão não foi efetuada:\n\nlaudo2.PDF")});
    EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
    EXPECT_EQ(leArquivo("gerenciador.txt"), gerenciador) << "no number taken";
    EXPECT_EQ(QFile::exists(DirTrab + "SMHPendente.txt"), retomada) << "a resume stays recorded";
    // A PDF of the size the zip carries: the transmission goes, the zip with both PDFs.
    grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'c'));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(recebidos(dados()), 1);
    const auto todos = servidor->Enviados();
    const auto& z = todos.back();
    ASSERT_TRUE(z.concluido) << z.erro;
    EXPECT_EQ(NomesNoZip(z.reconstruido).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Casos, PDFGrandeDemais, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Retomada" : "Nova"); });

class PDFMudado : public EnvioPendenteTeste, public ::testing::WithParamInterface<bool> {};

// A PDF replaced or deleted after the unconfirmed press: the zip, not sent yet, is built again from
// the PDFs as they are now, and the clerk hears which changed.
TEST_P(PDFMudado, ZipVaiComoOsPDFsEstaoAgora) {
    const bool apaga = GetParam();
    const QString arquivo = complementar();
    interrompe(arquivo);
    if (apaga) {
        // A PDF not found (deleted, or the PDF folder setting changed): the resume stops before sending
        // anything, as a new transmission would, and goes on once the PDF is there again.
        ASSERT_TRUE(QFile::remove(caminhoPDF + "laudo2.PDF"));
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
        EXPECT_EQ(
            dialogos().mensagens(),
            QStringList{"Os PDFs abaixo, indicados no arquivo SMH, não foram encontrados em " + caminhoPDF +
                        ". A transmissão interrompida continuará quando eles estiverem lá (confira a pasta "
                        "dos PDFs em 'Ferramentas' -> 'Opções'):\n\nlaudo2.PDF"});
        EXPECT_EQ(servidor->Enviados().size(), 1u) << "nothing sent";
        EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));
        dialogos().limpa();
    }
    grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'c'));
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(
        dialogos().mensagens()[0],
        QString("Os PDFs abaixo mudaram desde a transmissão interrompida; o arquivo dos PDFs foi gerado de "
                "novo com eles como estão agora (um PDF apagado não vai nele):\n\nlaudo2.PDF (substituído)"));
    const auto todos = servidor->Enviados();
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_EQ(todos[0].reinicios, 1) << "the data file resumed";
    const auto& z = todos.back();
    ASSERT_TRUE(z.concluido) << z.erro;
    const QStringList nomes = NomesNoZip(z.reconstruido);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(",").toStdString();
    EXPECT_TRUE(nomes[0].endsWith("laudo um.pdf"));
    EXPECT_EQ(teste::ConteudoNoZip(z.reconstruido, nomes[0]), QByteArray(2000, 'a'));
    EXPECT_EQ(teste::ConteudoNoZip(z.reconstruido, nomes[1]), QByteArray(3000, 'c'));
}

INSTANTIATE_TEST_SUITE_P(Casos, PDFMudado, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Apagado" : "Substituido"); });

// A zip whose send had begun (its end unknown too) goes on as it was built, and the clerk hears
// which PDFs changed since: it is not built again under the server's feet.
TEST_F(EnvioPendenteTeste, ZipComEnvioComecadoContinuaComoEraEAvisaOQueMudou) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    // The zip's send begun and its end lost as well.
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-envio-fim")
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        return r;
    });
    const ResultadoTransferencia r = TransfereNubrixel("e", zip());
    ASSERT_TRUE(r.semConfirmacao) << r.codigo << " " << r.mensagem.toStdString();
    ASSERT_FALSE(ReinicioGuardado(zip()).isEmpty());
    restauraServidor();
    grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'c'));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(dialogos().mensagens()[0],
              "O envio do arquivo dos PDFs <" + zip() +
                  "> já tinha começado e continuará como foi gerado na transmissão "
                  "interrompida, sem os PDFs abaixo como estão agora:\n\nlaudo2.PDF "
                  "(substituído)");
    const auto todos = servidor->Enviados();
    ASSERT_EQ(todos.size(), 2u) << "each file under its one identifier";
    const auto& z = todos.back();
    ASSERT_TRUE(z.concluido) << z.erro;
    EXPECT_GE(z.reinicios, 1);
    const QStringList nomes = NomesNoZip(z.reconstruido);
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(teste::ConteudoNoZip(z.reconstruido, nomes[1]), QByteArray(3000, 'b')) << "as it was built";
}

class MortoEntreDadosEZip : public EnvioPendenteTeste, public ::testing::WithParamInterface<const char*> {};

// The program is killed once its data file went, before the zip's send began or during it. The start
// that follows keeps the zip, the record and the library's restart entry; the next press of the same
// billing file sends the zip alone (resumed when its send had begun) and never the data file again.
TEST_P(MortoEntreDadosEZip, ProximaTransmissaoEnviaSoOZip) {
    const std::string alvo = GetParam();
    const QString arquivo = complementar();
    const QString pid = caminho("filho.pid");
    // The server kills the sending program at the zip's first request named `alvo`, before answering.
    servidor->DefineTratador([&, dadosFeitos = false](const qnt500::teste::Pedido& p) mutable {
        if (dadosFeitos && p.Nome() == alvo) {
            const pid_t filho = pid_t(LeArquivo(pid).toLongLong());
            if (filho > 0)
                ::kill(filho, SIGKILL);
            dadosFeitos = false;
        }
        if (p.Nome() == "qnt-envio-fim")
            dadosFeitos = true;
        return catalogo(p);
    });
    const QString ticket = sTicketRequisicao; // the provider database's reopening forgets it
    const int passos = teste::ExecutaEMata(
        [&](const std::function<void()>&) {
            Transmissao::grava(pid, QByteArray::number(qint64(::getpid())));
            dialogos().responde(Resposta::OK);
            TransmiteArquivoSMH(arquivo, pastaSMH);
        },
        0, std::chrono::microseconds(0));
    ASSERT_EQ(passos, -1) << "killed";
    restauraServidor();
    ASSERT_TRUE(AbreBD());
    sTicketRequisicao = ticket;
    ASSERT_EQ(recebidos(dados()), 1);
    ASSERT_EQ(recebidos(zip()), 0);
    // A new start of the program: the library reads its settings again and forgets what it kept.
    gravaArquivo("qnt500.conf", QByteArray::fromStdString(
                                    qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor->porta())));
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    reinicia();
    EXPECT_TRUE(QFile::exists(DirOrig + zip())) << "kept through the start-up";
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"O arquivo <" + zip() + "> foi transmitido com sucesso."});
    EXPECT_EQ(recebidos(dados()), 1) << "the data file not sent again";
    EXPECT_EQ(recebidos(zip()), 1) << "the zip received once";
    EXPECT_TRUE(QFileInfo(DirBackup + dados()).isFile());
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Casos, MortoEntreDadosEZip,
                         ::testing::Values("qnt-envio-inicio", "qnt-envio-transm"), [](const auto& i) {
                             return std::string(i.param) == "qnt-envio-inicio" ? std::string("AntesDoZip")
                                                                               : std::string("DuranteOZip");
                         });

// A send whose data file went and whose zip cannot be sent any more (deleted since) is told with the
// zip's name and the history's advice, once; the next press is a new transmission.
TEST_F(EnvioPendenteTeste, ZipQueNaoPodeIrSozinhoEDitoComOSeuNome) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    // As the program leaves it once the data file went: the record says so, its restart entry gone.
    {
        EnvioPendente e = *RegistroEnvioPendente();
        e.estado = EstadoEnvio::DadosConfirmados;
        GuardaEnvioPendente(arquivo, e);
    }
    ASSERT_TRUE(QFile::remove(DirTrab + dados() + ".reinicio"));
    ASSERT_TRUE(QFile::remove(DirOrig + zip()));
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"O arquivo <" + dados() +
                    "> (SMH00123.035) foi transmitido, mas o envio do arquivo dos "
                    "PDFs <" +
                    zip() +
                    ">, que vai com ele, foi interrompido antes que o servidor o "
                    "confirmasse e não pode continuar: " +
                    Guardados +
                    ".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB pode já "
                    "ter recebido o arquivo dos PDFs; se não o recebeu, transmita o arquivo SMH de novo: "
                    "ele irá como um arquivo novo, com outro número."});
    EXPECT_EQ(servidor->Enviados().size(), 1u);
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados("043") + "> e <" + zip("043") +
                                                  "> foram transmitidos com sucesso."});
}

// The zip of a resumed send is built again only in the program's own work folder: with "pdftemp" a
// link to the PDF folder, the press says so in a plain box naming the link, no PDF there is deleted or
// written, nothing is sent, and the send stays recorded; with the folder back, the next press goes on.
TEST_F(EnvioPendenteTeste, ZipRefeitoSoNaPastaDeTrabalhoPropria) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    // A PDF replaced since: the zip is built again.
    grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'c'));
    const QString pdftemp = QDir::cleanPath(pastaPDFTemp);
    const QString pdfs = QDir::cleanPath(caminhoPDF);
    ASSERT_TRUE(QDir(pdftemp).removeRecursively());
    ASSERT_TRUE(QFile::link(pdfs, pdftemp));
    const QStringList antes = RetratoDe(pdfs);
    const auto enviados = servidor->Enviados().size();
    dialogos().limpa();
    LimpaContextoErro();
    dialogos().responde(Resposta::OK);
    EXPECT_NE(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A pasta de trabalho " + pdftemp + " do programa é um link simbólico para «" +
                          pdfs +
                          "». O programa só esvazia e usa a sua própria pasta de trabalho: nada foi apagado "
                          "nem gravado ali. Tire o que está nesse lugar (o programa fará a pasta de novo) e "
                          "tente outra vez."});
    EXPECT_EQ(RetratoDe(pdfs), antes);
    EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));

    ASSERT_TRUE(QFile::remove(pdftemp));
    ASSERT_TRUE(QDir().mkpath(pdftemp));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
}

// The zip of a resumed send is built again only through the PDF work folder's opening: links left in
// "pdftemp" go with its emptying (each link itself: the clerk's file it leads to stays as it was), and a
// link put there under a copy's name once the folder was emptied is never written through: the press
// says the name is taken, in a plain box, and the send stays recorded; the next press goes on.
TEST_F(EnvioPendenteTeste, ZipRefeitoNuncaGravaPorUmLinkNaPastaDeTrabalho) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    // A PDF replaced since: the zip is built again.
    grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'c'));
    const auto registro = RegistroEnvioPendente(RegistroEnvio::Faturamento);
    ASSERT_TRUE(registro && !registro->pdfs.isEmpty());
    const QString pdftemp = QDir::cleanPath(pastaPDFTemp);
    const QString meus = caminho("meus");
    ASSERT_TRUE(QDir().mkpath(meus));
    QStringList nomes;
    for (const PDFPendente& p : registro->pdfs) {
        nomes << p.noZip;
        grava(meus + "/" + p.noZip, "do usuário");
    }
    const auto antes = RetratoDe(meus);
    const auto links = [&](const QString& pasta) {
        for (const QString& n : nomes)
            ASSERT_TRUE(QFile::link(meus + "/" + n, pasta + "/" + n));
    };
    // Put there once the folder was emptied.
    const auto poe = DefinePassoAposConferir([&](const QString& pasta) {
        if (QDir::cleanPath(pasta) == pdftemp)
            links(pdftemp);
    });
    const auto enviados = servidor->Enviados().size();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_NE(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    DefinePassoAposConferir(poe);
    ASSERT_FALSE(dialogos().mensagens().isEmpty());
    EXPECT_EQ(
        dialogos().mensagens().last(),
        "O arquivo de trabalho " + pdftemp + "/" + nomes.first() +
            " não foi gravado: já existe um item com esse nome na pasta de trabalho, que o programa tinha "
            "acabado de esvaziar (outro programa gravou ali). Nada foi gravado por cima dele, e nada foi "
            "transmitido. Feche o outro programa e tente outra vez.");
    EXPECT_TRUE(!dialogos().exibidas().isEmpty() &&
                dialogos().exibidas().last().tipo == teste::Exibicao::Mensagem)
        << "a plain box";
    EXPECT_EQ(RetratoDe(meus), antes);
    EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));

    // Left there before the press: they go with the emptying, and the zip goes.
    ASSERT_TRUE(QDir(pdftemp).exists());
    for (const QString& n : nomes)
        ASSERT_TRUE(QFileInfo(pdftemp + "/" + n).isSymLink());
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(RetratoDe(meus), antes);
    EXPECT_EQ(recebidos(zip()), 1);
}

class RetomadaRecusada : public EnvioPendenteTeste, public ::testing::WithParamInterface<const char*> {};

// The server refuses the resume once the first press's end request may have been carried out (the
// key request or the repeated end answered 652): told as not confirmed, to be checked in the
// history, not as not sent; the next press sends it as a new file under the next counter.
TEST_P(RetomadaRecusada, NaoEDitaComoNaoEnviada) {
    const std::string recusado = GetParam();
    const QString arquivo = complementar();
    interrompe(arquivo);
    // The server refuses the resume (once: what follows in the same press is answered as usual).
    servidor->DefineTratador([&, recusou = false](const qnt500::teste::Pedido& p) mutable {
        if (p.Nome() == recusado && !recusou) {
            recusou = true;
            return qnt500::teste::RespostaPara(p, "", 652);
        }
        return catalogo(p);
    });
    // The resume refused: the history asked lists the data file (its end was carried out), so the zip
    // goes alone under its name in the same press, and the clerk reads what was done.
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(
        m.startsWith("O envio do arquivo <" + dados() + "> não pôde continuar (o servidor respondeu 652"))
        << m.toStdString();
    EXPECT_TRUE(m.endsWith("), mas o histórico de arquivos enviados mostra que o ZUB o recebeu: ele não foi "
                           "enviado de novo.\n\nOs arquivos <" +
                           dados() + "> e <" + zip() + "> foram transmitidos com sucesso."))
        << m.toStdString();
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "the refused one not sent again under its number";
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_FALSE(QFile::exists(DirTrab + dados() + ".reinicio"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    // Settled: the press after it is a new transmission under the next counter.
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados("043") + "> e <" + zip("043") +
                                                  "> foram transmitidos com sucesso."});
}

// A resume refused by a server that lost the unfinished send: its history does not list the data file.
// Told, the billing file goes at once as a new send under the next number; the zip of the lost send
// never goes.
TEST_P(RetomadaRecusada, ServidorQuePerdeuOEnvioMandaTudoDeNovo) {
    const std::string recusado = GetParam();
    const QString arquivo = complementar();
    interrompe(arquivo);
    historico.esquecidos.insert(dados().toStdString());
    // The server refuses the resume (once: what follows in the same press is answered as usual).
    servidor->DefineTratador([&, recusou = false](const qnt500::teste::Pedido& p) mutable {
        if (p.Nome() == recusado && !recusou) {
            recusou = true;
            return qnt500::teste::RespostaPara(p, "", 652);
        }
        return catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith("e o histórico de arquivos enviados não o mostra: o ZUB "
                                                   "não o recebeu. Ele e o arquivo dos PDFs <" +
                                                   zip() +
                                                   "> vão agora como um envio novo, com outro número."))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_EQ(dialogos().mensagens()[1],
              "Os arquivos <" + dados("043") + "> e <" + zip("043") + "> foram transmitidos com sucesso.");
    EXPECT_EQ(recebidos(zip()), 0);
    EXPECT_EQ(recebidos(dados("043")), 1);
    EXPECT_EQ(recebidos(zip("043")), 1);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

INSTANTIATE_TEST_SUITE_P(Casos, RetomadaRecusada, ::testing::Values("qnt-obtem-chave", "qnt-envio-fim"),
                         [](const auto& i) {
                             return std::string(i.param).substr(4) == "obtem-chave"
                                        ? std::string("PedidoDaChave")
                                        : std::string("FimRepetido");
                         });

class RecusasAntesDeComecar : public EnvioPendenteTeste, public ::testing::WithParamInterface<bool> {};

// A data file refused before its transfer began gives back the number the press reserved and leaves no
// record, however the press came to it: two presses refused in a row, or a resume refused by a server that
// lost the send (its history does not list it) and then the new send refused. The next press sends under
// the number given back, and never tells of a send that may be at the insurer.
TEST_P(RecusasAntesDeComecar, DevolvemONumeroENaoDeixamRegistro) {
    const bool retomada = GetParam();
    const QString arquivo = complementar();
    if (retomada) {
        interrompe(arquivo);
        historico.esquecidos.insert(dados().toStdString());
    }
    // The resume's key request refused once (a server that lost the send); every new send's identifier
    // refused after it.
    std::atomic<bool> chaveRecusada{!retomada};
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-obtem-chave" && !chaveRecusada.exchange(true))
            return qnt500::teste::RespostaPara(p, "", 652);
        if (p.Nome() == "qnt-arquivo-con_ident" && chaveRecusada)
            return qnt500::teste::RespostaPara(p, "", 652);
        return catalogo(p);
    });
    const char* contador = retomada ? "043" : "042";
    for (int vez = 0; vez < (retomada ? 1 : 2); ++vez) {
        SCOPED_TRACE(vez);
        dialogos().limpa();
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoEnviados);
        const QStringList m = dialogos().mensagens();
        ASSERT_EQ(m.size(), retomada ? 2 : 1) << m.join("|").toStdString();
        if (retomada) {
            EXPECT_TRUE(m[0].endsWith("vão agora como um envio novo, com outro número."))
                << m[0].toStdString();
        }
        EXPECT_TRUE(m.last().startsWith("Ocorreu o erro Nubrixel: 652 ")) << m.last().toStdString();
        EXPECT_FALSE(m.last().contains("pode já ter")) << m.last().toStdString();
        EXPECT_TRUE(leArquivo("gerenciador.txt")
                        .contains(QByteArray("contadorNubrixel=") + (retomada ? "42" : "41") + "\r\n"))
            << "the number reserved by the press given back";
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    }
    restauraServidor();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados(contador) + "> e <" +
                                                  zip(contador) + "> foram transmitidos com sucesso."});
    EXPECT_EQ(recebidos(dados(contador)), 1);
    EXPECT_EQ(recebidos(zip(contador)), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusasAntesDeComecar, ::testing::Bool(), [](const auto& i) {
    return std::string(i.param ? "RetomadaRecusadaEEnvioNovoRecusado" : "DuasPressoesRecusadas");
});

// The two refusals of a new send after its number was reserved and before its data file is handed to the
// library: a name already taken in the outgoing folder (the data file's name without its extension), and
// a data file that cannot be copied there (something that is no file stands at its name), given up in the
// error window. Nothing carrying the number left: the number is given back and the record removed, on a
// first press and on a press that went as a new send (a resume refused, its data file not in the
// history). Once the obstacle is gone, the next press sends at once under the number given back; the
// server concludes each file once.
struct RecusaDoEnvioNovo {
    const char* nome;
    bool nomeTomado; // else the copy fails
    bool retomada;   // the refusal inside the new send of a press that resumed first
};

void PrintTo(const RecusaDoEnvioNovo& r, std::ostream* os) {
    *os << r.nome;
}

class RecusasDoEnvioNovo : public EnvioPendenteTeste,
                           public ::testing::WithParamInterface<RecusaDoEnvioNovo> {};

TEST_P(RecusasDoEnvioNovo, DevolvemONumeroEORegistro) {
    const RecusaDoEnvioNovo c = GetParam();
    const QString arquivo = complementar();
    if (c.retomada) {
        interrompe(arquivo);
        historico.esquecidos.insert(dados().toStdString());
        // The resume's key request refused once: the server lost the send.
        servidor->DefineTratador([&, recusou = false](const qnt500::teste::Pedido& p) mutable {
            if (p.Nome() == "qnt-obtem-chave" && !recusou) {
                recusou = true;
                return qnt500::teste::RespostaPara(p, "", 652);
            }
            return catalogo(p);
        });
    }
    // The number this press reserves for its new send, and the counter on disk before it.
    const char* numero = c.retomada ? "043" : "042";
    const QByteArray antes = c.retomada ? "contadorNubrixel=42\r\n" : "contadorNubrixel=41\r\n";
    const QString obstaculo = c.nomeTomado ? DirOrig + "SMHD" + base(numero) : DirOrig + dados(numero);
    if (c.nomeTomado) {
        grava(obstaculo, "de outro programa");
    } else {
        ASSERT_TRUE(QDir().mkpath(obstaculo + "/dentro"));
    }
    const std::size_t enviados = servidor->Enviados().size();
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK).respondeErro(false);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    const QStringList m = dialogos().mensagens();
    if (c.nomeTomado) {
        EXPECT_TRUE(m.contains("O arquivo que seria gerado para transmissão tem o nome '" + obstaculo +
                               "', porém este arquivo já existe."))
            << m.join("|").toStdString();
    } else {
        EXPECT_TRUE(std::any_of(dialogos().exibidas().begin(), dialogos().exibidas().end(),
                                [](const auto& e) { return e.tipo == teste::Exibicao::Erro; }))
            << m.join("|").toStdString();
    }
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains(antes))
        << "the number reserved by the press given back";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt")) << "nothing recorded";
    EXPECT_EQ(recebidos(dados(numero)), 0);
    EXPECT_EQ(recebidos(zip(numero)), 0);
    if (!c.retomada) {
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing handed to the server";
    }

    // The obstacle gone, the next press sends under the number given back, at once.
    if (c.nomeTomado) {
        ASSERT_TRUE(QFile::remove(obstaculo));
    } else {
        ASSERT_TRUE(QDir(obstaculo).removeRecursively());
    }
    restauraServidor();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados(numero) + "> e <" + zip(numero) +
                                                  "> foram transmitidos com sucesso."});
    EXPECT_EQ(recebidos(dados(numero)), 1);
    EXPECT_EQ(recebidos(zip(numero)), 1);
    if (c.retomada) {
        EXPECT_EQ(recebidos(dados()), 1) << "the lost send's data file, once";
        EXPECT_EQ(recebidos(zip()), 0);
    }
    EXPECT_TRUE(leArquivo("gerenciador.txt")
                    .contains(QByteArray("contadorNubrixel=") + QByteArray(numero).mid(1) + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusasDoEnvioNovo,
                         ::testing::Values(RecusaDoEnvioNovo{"NomeTomado", true, false},
                                           RecusaDoEnvioNovo{"CopiaImpossivel", false, false},
                                           RecusaDoEnvioNovo{"NomeTomadoNoEnvioNovo", true, true},
                                           RecusaDoEnvioNovo{"CopiaImpossivelNoEnvioNovo", false, true}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A zip whose resume the server refuses every time (its transfer cut, the resume answered 652): the history
// is asked once, the zip it does not list goes anew once, and refused again the press ends with the zip
// not confirmed and still recorded, rather than going round without end.
TEST_F(EnvioPendenteTeste, ZipCujaRetomadaESempreRecusadaNaoGiraSemFim) {
    const QString arquivo = complementar();
    // Past six refusals the server lets the zip go, so that a press that goes round ends.
    std::atomic<int> recusas{0};
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (recebidos(dados()) > 0 && recusas < 6) {
            if (p.Nome() == "qnt-envio-transm") {
                qnt500::teste::Resposta r = catalogo(p);
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
                return r;
            }
            if (p.Nome() == "qnt-envio-reinicio") {
                ++recusas;
                return qnt500::teste::RespostaPara(p, "", 652);
            }
        }
        return catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados)
        << dialogos().mensagens().join("|").toStdString();
    restauraServidor();
    EXPECT_EQ(recusas, 2) << "the zip's resume refused, the zip sent anew once, its resume refused again";
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 0);
    // Read by the counter's check before the number, then asked once of the zip.
    EXPECT_EQ(pedidos().count("qnt-arquivos-con_env"), 2) << "the history asked once of the zip";
    ASSERT_TRUE(RegistroEnvioPendente().has_value());
    EXPECT_TRUE(RegistroEnvioPendente()->dadosEnviados());
}

// A data file in flight whose restart name came back to no one (the program ended inside the call) and
// cannot be kept now (something that is not a file stands where it is written): the library's restart is
// found but not tied to the send, so the history is asked (it lists the file) and the data file never goes
// twice; its zip goes alone.
TEST_F(EnvioPendenteTeste, ReinicioQueNaoPodeSerGuardadoPerguntaAoHistorico) {
    const QString arquivo = complementar();
    interrompe(arquivo);
    ASSERT_TRUE(QFile::remove(DirTrab + dados() + ".reinicio"));
    ASSERT_TRUE(QDir().mkpath(DirTrab + dados() + ".reinicio/dentro"));
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(recebidos(dados()), 1) << "the data file sent again";
    EXPECT_EQ(recebidos(zip()), 1);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].contains("mostra que o ZUB o recebeu: ele não foi enviado de novo"))
        << dialogos().mensagens()[0].toStdString();
    QDir(DirTrab + dados() + ".reinicio").removeRecursively();
}

// A send every file of which the server confirmed before the program ended, its record left (its dated
// copy not made yet), and then another billing file pressed: of another kind, or a copy of the very same
// bytes in another folder. The recorded send is told and settled, and the file pressed is not sent, its
// end "refused" (its pick stays, to press again), never "sent", and the box says so; no dated copy is made
// of it, since it never went. The next press sends it.
TEST_F(EnvioPendenteTeste, OutroArquivoSobreEnvioConfirmadoNaoEDitoEnviado) {
    const struct {
        const char* forma;
        bool copia; // a copy of the file sent, in another folder; else the .055 file
    } casos[] = {{"outro tipo", false}, {"a mesma cópia noutra pasta", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        EsqueceEnvioPerdido();
        esqueceEnviados();
        contadorNubrixel = "41";
        gravaGerenciador();
        for (const QString& n : QDir(DirBackup).entryList(QDir::Files))
            QFile::remove(DirBackup + n);
        const QString arquivo = complementar();
        std::optional<EnvioPendente> naCaixa;
        dialogos().limpa();
        dialogos().aoMostrarMensagem = [&](const QString&) { naCaixa = RegistroEnvioPendente(); };
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        dialogos().aoMostrarMensagem = {};
        ASSERT_TRUE(naCaixa.has_value());
        ASSERT_EQ(naCaixa->estado, EstadoEnvio::Confirmado);
        // As the program left it with its send confirmed and its dated copy not made; started again,
        // another billing file pressed.
        GuardaEnvioPendente(arquivo, *naCaixa);
        ASSERT_TRUE(QFile::remove(DirBackup + "SMH00123-12_12_26-042.035"));
        reinicia();
        QString outro, pasta = pastaSMH, copiaNaoFeita = DirBackup + "SMH00123-12_12_26-042.055";
        if (c.copia) {
            pasta = outraPasta();
            outro = pasta + "SMH00123.035";
            ASSERT_TRUE(QDir().mkpath(pasta));
            ASSERT_TRUE(QFile::copy(arquivo, outro));
            CriaMarcador(outro, "035", IdentidadeDe(outro));
            copiaNaoFeita = DirBackup + "SMH00123-12_12_26-042.035";
        } else
            outro = prontoAtendimento();
        const auto antes = servidor->Enviados().size();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(outro, pasta), FimTransmissaoArquivo::Recusada);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        // Two files of one name are told by their paths.
        EXPECT_TRUE(dialogos().mensagens()[0].startsWith("A transmissão interrompida do arquivo SMH <" +
                                                         (c.copia ? arquivo : QString("SMH00123.035")) +
                                                         "> tinha sido confirmada pelo servidor"))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_TRUE(dialogos().mensagens()[0].endsWith(
            "nenhum deles foi enviado de novo.\n\nO arquivo SMH <" +
            (c.copia ? outro : QFileInfo(outro).fileName()) +
            "> escolhido agora não foi transmitido: pressione 'Transmitir' de novo para enviá-lo."))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(servidor->Enviados().size(), antes) << "nothing sent";
        EXPECT_FALSE(QFile::exists(copiaNaoFeita)) << "no copy of the file not sent";
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt")) << "the confirmed send settled";
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
        // The next press sends the file pressed, under the next number, and makes its dated copy.
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(outro, pasta), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{c.copia
                                  ? "Os arquivos <SMHD" + base("043") + ".035> e <SMHP" + base("043") +
                                        "> foram transmitidos com sucesso."
                                  : "O arquivo <SMHA" + base("043") + ".055> foi transmitido com sucesso."});
        EXPECT_EQ(LeArquivo(copiaNaoFeita.replace("-042.", "-043.")), LeArquivo(outro));
    }
}

// The number and the record are on disk, synced, before the box that tells the send was interrupted:
// a program ended while the box waits (a kill, a logout) leaves both, and the next press resumes.
TEST_F(EnvioPendenteTeste, NumeroERegistroNoDiscoAntesDaCaixa) {
    const QString arquivo = complementar();
    QByteArray gerenciadorNaCaixa, registroNaCaixa;
    dialogos().aoMostrarMensagem = [&](const QString&) {
        gerenciadorNaCaixa = leArquivo("gerenciador.txt");
        registroNaCaixa = LeArquivo(DirTrab + "SMHPendente.txt");
    };
    interrompe(arquivo);
    dialogos().aoMostrarMensagem = {};
    EXPECT_TRUE(gerenciadorNaCaixa.contains("contadorNubrixel=42\r\n"));
    const QList<QByteArray> l = registroNaCaixa.split('\n');
    ASSERT_GE(l.size(), 8) << registroNaCaixa.toStdString();
    EXPECT_EQ(l[0], "ZubEnvioPendente 3");
    EXPECT_EQ(l[2], "042");
    EXPECT_EQ(l[3], dados().toUtf8() + "\tem-curso") << "the data file's call begun, its end unknown";
    EXPECT_EQ(l[4], zip().toUtf8());
    EXPECT_EQ(l[5], QDir::cleanPath(arquivo).toUtf8());
    EXPECT_EQ(l[6].count('\t'), 2) << "a PDF line: its name in the zip, its source, its digest";
    // As the program left it at the box: started again, the press resumes under the same number.
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
}

// A fresh send refused before its transfer began (the server answers the identifier request 652):
// told as not sent, the number given back and nothing kept; the next press sends it under that number.
TEST_F(EnvioPendenteTeste, NovoEnvioRecusadoAntesDeComecarNaoFoiEnviado) {
    const QString arquivo = complementar();
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        return p.Nome() == "qnt-arquivo-con_ident" ? qnt500::teste::RespostaPara(p, "", 652) : catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoEnviados);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(m.startsWith("Ocorreu o erro Nubrixel: 652 ")) << m.toStdString();
    EXPECT_FALSE(m.contains("pode já ter recebido")) << m.toStdString();
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Os arquivos <" + dados() + "> e <" + zip() + "> foram transmitidos com sucesso."});
}

// Something that is not a file where the record is written (a folder, a pipe) blocks every send:
// each press says what stands there, naming it, sends nothing and spends no number; once it is moved,
// the billing file goes as a new one. A start keeps what the folders hold meanwhile.
TEST_F(EnvioPendenteTeste, ObjetoNoLugarDoRegistroENomeadoENadaVai) {
    struct Caso {
        const char* nome;
        const char* diz;
        std::function<bool(const QString&)> planta;
        std::function<bool(const QString&)> tira;
    };
    const QList<Caso> casos{
        {"pasta", "uma pasta", [](const QString& c) { return QDir().mkdir(c); },
         [](const QString& c) { return QDir().rmdir(c); }},
        {"pipe", "algo que não é um arquivo",
         [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; },
         [](const QString& c) { return QFile::remove(c); }},
    };
    const QString arquivo = complementar();
    const QString registro = DirTrab + "SMHPendente.txt";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.planta(registro));
        const QByteArray contador = leArquivo("gerenciador.txt");
        const auto enviados = servidor->Enviados().size();
        for (int vez = 0; vez < 2; ++vez) {
            dialogos().limpa();
            dialogos().responde(Resposta::OK);
            EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
            EXPECT_EQ(dialogos().mensagens(),
                      QStringList{"Nenhum arquivo foi transmitido: no lugar do registro do envio, " +
                                  registro + ", há " + c.diz +
                                  ". Nenhum envio pode ser registrado enquanto esse lugar estiver ocupado: "
                                  "mova ou remova o que está lá e transmita de novo."});
            EXPECT_EQ(servidor->Enviados().size(), enviados);
            EXPECT_EQ(leArquivo("gerenciador.txt"), contador);
            if (vez == 0)
                reinicia();
        }
        EXPECT_TRUE(QFileInfo::exists(registro));
        ASSERT_TRUE(c.tira(registro));
    }
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Os arquivos <" + dados() + "> e <" + zip() + "> foram transmitidos com sucesso."});
}

// Whatever a name holds, the record reads back what was written: a tab, a line break or "%" in a
// PDF's name or in the billing file's path does not break it.
TEST_F(EnvioPendenteTeste, RegistroLeOQueEscreveu) {
    const QString arquivo = complementar();
    const EnvioPendente e{"042",
                          dados(),
                          zip(),
                          pastaSMH + "a\tb\nc%09.035",
                          {{"x\ty.pdf", "laudo\n%0A.pdf", QByteArray(64, 'a')}, {"z.pdf", "z.pdf", "b"}}};
    GuardaEnvioPendente(arquivo, e);
    const auto lido = RegistroEnvioPendente();
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->contador, e.contador);
    EXPECT_EQ(lido->dados, e.dados);
    EXPECT_EQ(lido->zip, e.zip);
    EXPECT_EQ(lido->arquivoSMH, e.arquivoSMH);
    ASSERT_EQ(lido->pdfs.size(), 2);
    EXPECT_EQ(lido->pdfs[0].noZip, e.pdfs[0].noZip);
    EXPECT_EQ(lido->pdfs[0].origem, e.pdfs[0].origem);
    EXPECT_EQ(lido->pdfs[0].resumo, e.pdfs[0].resumo);
    EXPECT_EQ(lido->pdfs[1].origem, "z.pdf");
    // A record of the other road is not this one.
    EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
}

// The data file's end request answered with a damaged reply (12) or a code the library gives when its
// work folder is full (577), once the transfer had begun: told as not confirmed, never as not sent;
// the record stays, and the next press resumes the send under the same number.
TEST_F(EnvioPendenteTeste, FalhaDepoisDeComecadoNaoEDitaComoNaoEnviada) {
    for (const int codigo : {12, 577}) {
        SCOPED_TRACE(codigo);
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        dialogos().limpa();
        const QString arquivo = complementar();
        const std::size_t antes = servidor->Enviados().size();
        bool respondido = false;
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            if (p.Nome() == "qnt-envio-fim" && !respondido) {
                respondido = true;
                return qnt500::teste::RespostaPara(p, "", codigo);
            }
            return catalogo(p);
        });
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::DadosNaoConfirmados);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].contains("o ZUB pode já ter recebido o arquivo"))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
        restauraServidor();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados() + "> e <" + zip() +
                                                      "> foram transmitidos com sucesso."});
        const auto todos = servidor->Enviados();
        const std::vector<qnt500::teste::ArquivoEnviado> deste(todos.begin() + long(antes), todos.end());
        EXPECT_EQ(deste.size(), 2u) << "one identifier per file: the data file resumed, not sent anew";
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    }
}

// The billing file of complementar() as a clerk corrects it: the patient's matrícula, on every line.
void CorrigeSMH(const QString& arquivo) {
    QByteArray b = LeArquivo(arquivo);
    ASSERT_TRUE(b.contains("0000000012345"));
    b.replace("0000000012345", "0000000054321");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Edits the billing file once, at the first sync of the counter's store: after the press took the
// record's digest, before it makes the data file.
struct EdicaoNoContador {
    static inline QString arquivo;
    static int Sincroniza(int fd) {
        char alvo[4096];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t n = ::readlink(link.constData(), alvo, sizeof alvo - 1);
        if (!arquivo.isEmpty() && n > 0 && QByteArray(alvo, int(n)).contains("gerenciador"))
            CorrigeSMH(std::exchange(arquivo, {}));
        return ::fsync(fd);
    }
};

// The billing file edited between the record and the data file's making: the data file holds the bytes
// the record's digest was taken from (the content before the edit), the box tells the edit, and the next
// press sends what the file holds now under the next number, told as sent.
TEST_F(EnvioPendenteTeste, DigestoEArquivoDeDadosSaoDosMesmosBytes) {
    const QString arquivo = complementar();
    const QByteArray antes = LeArquivo(arquivo);
    QByteArray resumoNaCaixa;
    dialogos().aoMostrarMensagem = [&](const QString&) {
        resumoNaCaixa = LeArquivo(DirTrab + "SMHPendente.txt").split('\n').value(1);
    };
    EdicaoNoContador::arquivo = arquivo;
    DefineSincronizacao(&EdicaoNoContador::Sincroniza);
    dialogos().responde(Resposta::OK);
    const FimTransmissaoArquivo fim = TransmiteArquivoSMH(arquivo, pastaSMH);
    DefineSincronizacao(nullptr);
    dialogos().aoMostrarMensagem = {};
    ASSERT_TRUE(EdicaoNoContador::arquivo.isEmpty()) << "edited at the counter's store";
    EXPECT_EQ(fim, FimTransmissaoArquivo::Recusada) << "what the file holds now was not sent";
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Os arquivos <" + dados() + "> e <" + zip() +
                          "> foram transmitidos com sucesso.\n\nO arquivo SMH <SMH00123.035> foi alterado "
                          "durante esta transmissão: o conteúdo que ele tem agora não foi transmitido. "
                          "Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, com outro "
                          "número."});
    EXPECT_EQ(resumoNaCaixa, ResumoDe(antes)) << "the record's digest is of the content read";
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 2u);
    const QByteArray natural = LeArquivo(QString::fromStdString(enviados[0].reconstruido));
    EXPECT_TRUE(natural.contains("0000000012345"))
        << "the data file made of the bytes the digest was taken from";
    EXPECT_FALSE(natural.contains("0000000054321"));
    EXPECT_FALSE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035"))
        << "no dated copy of what did not go";
    // Critiqued again, the file goes as a new one, told as sent.
    CriaMarcador(arquivo, "035", IdentidadeDe(arquivo));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados("043") + "> e <" + zip("043") +
                                                  "> foram transmitidos com sucesso."});
    ASSERT_EQ(servidor->Enviados().size(), 4u);
    EXPECT_TRUE(
        LeArquivo(QString::fromStdString(servidor->Enviados()[2].reconstruido)).contains("0000000054321"));
}

// The billing file edited while an ordinary press runs, at each step of its sends, and how the press
// ends then: every end that sent or recorded something tells the edit; only an unedited file ends sent.
struct CasoEdicaoNaPressao {
    const char* nome;
    const char* pedido; // the request the server gets when the file is edited (empty: never)
    bool doZip;         // that request of the zip's send (else the data file's)
    int codigo; // answered to the data file's end request, or to the zip's identifier request (0: none)
    FimTransmissaoArquivo fim;
};

void PrintTo(const CasoEdicaoNaPressao& c, std::ostream* os) {
    *os << c.nome;
}

const CasoEdicaoNaPressao CasosEdicaoNaPressao[] = {
    {"SemEdicao", "", false, 0, FimTransmissaoArquivo::Enviada},
    {"NoEnvioDosDados", "qnt-envio-transm", false, 0, FimTransmissaoArquivo::Recusada},
    {"NoFimDosDados", "qnt-envio-fim", false, 0, FimTransmissaoArquivo::Recusada},
    {"NoEnvioDoZip", "qnt-envio-transm", true, 0, FimTransmissaoArquivo::Recusada},
    {"DadosSemConfirmacao", "qnt-envio-fim", false, 12, FimTransmissaoArquivo::DadosNaoConfirmados},
    {"ZipRecusado", "qnt-arquivo-con_ident", true, 652, FimTransmissaoArquivo::PDFsNaoEnviados},
};

class EdicaoNaPressao : public EnvioPendenteTeste,
                        public ::testing::WithParamInterface<CasoEdicaoNaPressao> {};

TEST_P(EdicaoNaPressao, OFimDaPressaoDizAEdicao) {
    const CasoEdicaoNaPressao& c = GetParam();
    const QString arquivo = complementar();
    std::atomic<bool> editado{false};
    servidor->DefineTratador([&, dadosFeitos = false](const qnt500::teste::Pedido& p) mutable {
        const bool alvo = !editado && dadosFeitos == c.doZip && p.Nome() == c.pedido;
        if (alvo) {
            CorrigeSMH(arquivo);
            editado = true;
        }
        if (p.Nome() == "qnt-envio-fim" && !dadosFeitos) {
            dadosFeitos = true;
            if (c.codigo != 0 && !c.doZip)
                return qnt500::teste::RespostaPara(p, "", c.codigo);
        }
        if (alvo && c.codigo != 0 && c.doZip)
            return qnt500::teste::RespostaPara(p, "", c.codigo);
        return catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), c.fim)
        << dialogos().mensagens().join("|").toStdString();
    restauraServidor();
    EXPECT_EQ(bool(editado), QString(c.pedido) != "");
    ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
    const QString m = dialogos().mensagens()[0];
    const QString editou =
        "\n\nO arquivo SMH <SMH00123.035> foi alterado durante esta transmissão: o conteúdo "
        "que ele tem agora não foi transmitido";
    const QString sucesso = "Os arquivos <" + dados() + "> e <" + zip() + "> foram transmitidos com sucesso.";
    if (!editado) {
        EXPECT_EQ(m, sucesso);
    } else if (c.fim == FimTransmissaoArquivo::Recusada) {
        EXPECT_EQ(
            m, sucesso + editou +
                   ". Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, com outro número.");
    } else {
        EXPECT_TRUE(m.endsWith(editou +
                               " e não irá com ela; depois dela, transmita-o de novo, e ele irá como "
                               "um arquivo novo, com outro número."))
            << m.toStdString();
        EXPECT_EQ(m.count("foi alterado"), 1) << m.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, EdicaoNaPressao, ::testing::ValuesIn(CasosEdicaoNaPressao),
                         [](const auto& i) { return std::string(i.param.nome); });

// A zip left to go alone, the billing file corrected since its data file went, and the zip refused again:
// the failure's box tells the correction too (not only the press that sends the zip), and the press that
// sends it tells it and does not end as sent.
TEST_F(EnvioPendenteTeste, ZipQueFalhaDeNovoDizOArquivoSMHAlterado) {
    const QString arquivo = complementar();
    std::atomic<bool> recusaZip{true};
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (recusaZip && recebidos(dados()) > 0 && p.Nome() == "qnt-arquivo-con_ident")
            return qnt500::teste::RespostaPara(p, "", 652);
        return catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados);
    ASSERT_TRUE(RegistroEnvioPendente().has_value());
    CorrigeSMH(arquivo);
    CriaMarcador(arquivo, "035", IdentidadeDe(arquivo));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados);
    ASSERT_FALSE(dialogos().mensagens().isEmpty());
    EXPECT_TRUE(dialogos().mensagens().last().endsWith(
        "\n\nO arquivo SMH <SMH00123.035> foi alterado depois daquela transmissão: o conteúdo que ele tem "
        "agora "
        "não foi transmitido e não irá com ela; depois dela, transmita-o de novo, e ele irá como um arquivo "
        "novo, com outro número."))
        << dialogos().mensagens().join("|").toStdString();
    recusaZip = false;
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
    ASSERT_FALSE(dialogos().mensagens().isEmpty());
    EXPECT_TRUE(dialogos().mensagens().last().endsWith(
        "\n\nO arquivo SMH <SMH00123.035> foi alterado depois daquela transmissão: o conteúdo que ele tem "
        "agora "
        "não foi transmitido. Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, com outro "
        "número."))
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
}

// A press ended (killed) after its send was recorded and before its data file was handed to the library:
// before the counter was stored, after it, or with its files prepared in the outgoing folder; the billing
// file edited since or not. The record shows nothing went: the next press refuses nothing and tells no
// "may have received"; it says what the record showed and sends the billing file as it is now, under the
// counter's next number, each file once.
struct CasoNadaEntregue {
    const char* nome;
    bool contadorGravado;
    bool preparados;
    bool corrigido;
};

void PrintTo(const CasoNadaEntregue& c, std::ostream* os) {
    *os << c.nome;
}

const CasoNadaEntregue CasosNadaEntregue[] = {
    {"AntesDoContador", false, false, false},
    {"AntesDoContadorSMHCorrigido", false, false, true},
    {"DepoisDoContador", true, false, false},
    {"ArquivosPreparados", true, true, false},
    {"ArquivosPreparadosSMHCorrigido", true, true, true},
};

class EnvioNadaEntregue : public EnvioPendenteTeste,
                          public ::testing::WithParamInterface<CasoNadaEntregue> {};

TEST_P(EnvioNadaEntregue, NaoERecusadoEDizOQueORegistroMostra) {
    const CasoNadaEntregue& c = GetParam();
    const QString arquivo = complementar();
    const auto registro = [&](const QString& n) {
        return EnvioPendente{n, dados(), zip(), QDir::cleanPath(arquivo), {}};
    };
    if (c.contadorGravado)
        ReservaNumeroEnvio(ListaEnvio::Faturamento, arquivo, {"41", "41", "42"}, registro);
    else
        GuardaEnvioPendente(arquivo, registro("042"));
    if (c.preparados) {
        grava(DirOrig + dados(), "dados preparados");
        grava(DirOrig + zip(), "zip preparado");
    }
    ASSERT_EQ(RegistroEnvioPendente()->estado, EstadoEnvio::Reservado);
    reinicia();
    if (c.corrigido) {
        CorrigeSMH(arquivo);
        CriaMarcador(arquivo, "035", IdentidadeDe(arquivo));
    }
    const char* numero = c.contadorGravado ? "043" : "042";
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A transmissão interrompida do arquivo SMH <SMH00123.035> não tinha começado: o "
                          "registro dela mostra que o arquivo <" +
                          dados() +
                          "> não foi entregue para envio, e o ZUB não recebeu nenhum arquivo dela. Ela foi "
                          "descartada.\n\nOs arquivos <" +
                          dados(numero) + "> e <" + zip(numero) + "> foram transmitidos com sucesso."});
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(recebidos(dados(numero)), 1);
    EXPECT_EQ(recebidos(zip(numero)), 1);
    const QByteArray natural = LeArquivo(QString::fromStdString(enviados[0].reconstruido));
    EXPECT_EQ(natural.contains("0000000054321"), c.corrigido) << "the billing file as it is now";
    EXPECT_FALSE(natural.contains("dados preparados"));
    EXPECT_TRUE(
        leArquivo("gerenciador.txt").contains("contadorNubrixel=" + QByteArray(numero).mid(1) + "\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

INSTANTIATE_TEST_SUITE_P(Casos, EnvioNadaEntregue, ::testing::ValuesIn(CasosNadaEntregue),
                         [](const auto& i) { return std::string(i.param.nome); });

// A send whose data file went (confirmed) and whose zip's end is unknown, then the zip deleted from the
// outgoing folder, the billing file corrected or not: the next press tells that the zip cannot go on, and
// its advice follows the billing file: unchanged, to send it again if the ZUB does not have the PDFs;
// corrected, that what it holds now was not sent and goes as a new file either way. Nothing is sent.
TEST_F(EnvioPendenteTeste, ZipPerdidoComDadosConfirmadosSegueOArquivoSMH) {
    for (const bool corrigido : {false, true}) {
        SCOPED_TRACE(corrigido ? "corrigido" : "inalterado");
        EsqueceEnvioPerdido();
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        dialogos().limpa();
        const QString arquivo = complementar();
        servidor->DefineTratador([&, fins = 0](const qnt500::teste::Pedido& p) mutable {
            if (p.Nome() == "qnt-envio-fim" && ++fins >= 2)
                return qnt500::teste::RespostaPara(p, "", 12);
            return catalogo(p);
        });
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados)
            << dialogos().mensagens().join("|").toStdString();
        restauraServidor();
        ASSERT_TRUE(RegistroEnvioPendente().has_value());
        ASSERT_TRUE(RegistroEnvioPendente()->dadosEnviados());
        ASSERT_TRUE(QFile::remove(DirOrig + zip()));
        if (corrigido) {
            CorrigeSMH(arquivo);
            CriaMarcador(arquivo, "035", IdentidadeDe(arquivo));
        }
        const auto antes = servidor->Enviados().size();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada);
        EXPECT_EQ(
            dialogos().mensagens(),
            QStringList{"O arquivo <" + dados() +
                        "> (SMH00123.035) foi transmitido, mas o envio do arquivo dos PDFs <" + zip() +
                        ">, que vai com ele, foi interrompido antes que o servidor o confirmasse e não "
                        "pode continuar: " +
                        (corrigido ? QString("o arquivo <SMH00123.035> foi alterado desde então")
                                   : QString(Guardados)) +
                        ".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB pode "
                        "já ter recebido o arquivo dos PDFs" +
                        (corrigido ? QString("; o conteúdo que o arquivo SMH tem agora não foi "
                                             "transmitido: transmita-o de novo, e ele irá como um "
                                             "arquivo novo, com outro número.")
                                   : QString("; se não o recebeu, transmita o arquivo SMH de novo: ele "
                                             "irá como um arquivo novo, com outro número."))});
        EXPECT_EQ(servidor->Enviados().size(), antes) << "nothing sent by the press that told it";
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    }
}

// A send recorded with its number and not begun counts as one that handed nothing over only where nothing
// at all stands at its restart name's place: the library's entry, an empty file, a link (to a file or to
// nothing), a folder or a FIFO may each stand for a call begun, and such a record is never dropped as
// nothing sent. A press over a link to nothing there does not drop it, nor send the file as a new one.
TEST_F(EnvioPendenteTeste, NadaEntregueSoComNadaNoLugarDoNomeDeReinicio) {
    const QString arquivo = complementar();
    const QString lugar = DirTrab + dados() + ".reinicio";
    const auto liga = [&](const QString& alvo) {
        ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(lugar).constData()), 0);
    };
    grava(caminho("alvo.txt"), "de fora");
    const struct {
        const char* forma;
        std::function<void()> poe;
        bool nadaEntregue;
    } casos[] = {
        {"nada", [] {}, true},
        {"a entrada da biblioteca", [&] { grava(lugar, "10000001.rne\n" + ResumoArquivo(arquivo) + "\n"); },
         false},
        {"arquivo vazio", [&] { grava(lugar, ""); }, false},
        {"link para nada", [&] { liga(DirTrab + "nao-existe.rne"); }, false},
        {"link para um arquivo", [&] { liga(caminho("alvo.txt")); }, false},
        {"pasta", [&] { ASSERT_TRUE(QDir().mkpath(lugar)); }, false},
        {"FIFO", [&] { mkfifo(lugar); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        EsqueceEnvioPerdido();
        GuardaEnvioPendente(arquivo, EnvioPendente{"042", dados(), zip(), QDir::cleanPath(arquivo), {}});
        ASSERT_EQ(RegistroEnvioPendente()->estado, EstadoEnvio::Reservado);
        c.poe();
        EXPECT_EQ(ExaminaEnvioPendente(RegistroEnvio::Faturamento, arquivo).caso ==
                      SituacaoPendente::NadaEntregue,
                  c.nadaEntregue);
        if (QString(c.forma) == "link para nada") {
            const auto antes = servidor->Enviados().size();
            dialogos().limpa();
            dialogos().responde(Resposta::OK).responde(Resposta::OK);
            EXPECT_NE(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
            EXPECT_FALSE(dialogos().mensagens().join("|").contains("descartada"))
                << dialogos().mensagens().join("|").toStdString();
            EXPECT_EQ(servidor->Enviados().size(), antes) << dialogos().mensagens().join("|").toStdString();
        }
        if (QFileInfo(lugar).isDir() && !QFileInfo(lugar).isSymLink())
            QDir(lugar).removeRecursively();
        else
            ::unlink(QFile::encodeName(lugar).constData());
    }
    EXPECT_EQ(LeArquivo(caminho("alvo.txt")), "de fora");
}

// A billing file of a few megabytes (a month of emergency care, thousands of lines), past every limit the
// program's other kept files are read under: reserved, its bytes read once whatever their size, and sent
// whole. The data file carries every line of it, and the dated copy is the file itself.
TEST_F(Transmissao, ArquivoDeVariosMegabytesEReservadoEEnviado) {
    const QString arquivo = prontoAtendimento();
    QByteArray f = LeArquivo(arquivo);
    const QByteArray lancamento = f.mid(f.lastIndexOf("\r\n", f.size() - 3) + 2);
    ASSERT_TRUE(lancamento.endsWith("\r\n"));
    while (f.size() <= 3 * 1024 * 1024)
        f += lancamento;
    grava(arquivo, f);
    CriaMarcador(arquivo, "055", IdentidadeDe(arquivo));
    dialogos().responde(Resposta::OK);
    ASSERT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo <SMHA" + base() + ".055> foi transmitido com sucesso."});
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_TRUE(enviados[0].concluido) << enviados[0].erro;
    const QByteArray natural = LeArquivo(QString::fromStdString(enviados[0].reconstruido));
    EXPECT_EQ(natural.count("\r\n"), f.count("\r\n")) << "one record for every line";
    EXPECT_EQ(natural, LeArquivo(PastaTrabalhoDados() + "SMH00123.055"));
    EXPECT_EQ(LeArquivo(DirBackup + "SMH00123-12_12_26-042.055"), f);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    EXPECT_FALSE(RegistroEnvioPendente().has_value());
}

} // namespace

namespace {

// Watches a press that must never wait on a FIFO of the work folders. When it has not ended after a
// long while (a wait that would never end, not a measure of speed), each FIFO named is opened at its
// other end and closed again, which lets a blocked open and its reads or writes end, so that a
// regression fails the test instead of hanging it.
class VigiaBloqueio {
public:
    explicit VigiaBloqueio(QStringList fifos)
        : m_fifos(std::move(fifos)), m_pipe(std::signal(SIGPIPE, SIG_IGN)), m_vigia([this] { vigia(); }) {}
    ~VigiaBloqueio() { termina(); }
    // The press ended: true when it had to be set free.
    bool termina() {
        {
            const std::lock_guard<std::mutex> l(m_trava);
            m_fim = true;
        }
        m_sinal.notify_all();
        if (m_vigia.joinable()) {
            m_vigia.join();
            std::signal(SIGPIPE, m_pipe);
        }
        return m_soltou;
    }

private:
    void vigia() {
        std::unique_lock<std::mutex> l(m_trava);
        if (m_sinal.wait_for(l, std::chrono::minutes(3), [this] { return m_fim; }))
            return;
        m_soltou = true;
        while (!m_fim) {
            l.unlock();
            for (const QString& f : m_fifos)
                if (const int fd = ::open(QFile::encodeName(f).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                    fd >= 0)
                    ::close(fd);
            l.lock();
            m_sinal.wait_for(l, std::chrono::milliseconds(50), [this] { return m_fim; });
        }
    }
    QStringList m_fifos;
    void (*m_pipe)(int);
    std::mutex m_trava;
    std::condition_variable m_sinal;
    bool m_fim = false;
    bool m_soltou = false;
    std::thread m_vigia;
};

// What another program of the user's leaves at a work file's name in "zub08tmp/" (the data file,
// named as the billing file) or "pdftemp/" (a PDF's copy): a FIFO or a socket is taken by the
// emptying like a file, never opened, and every press sends, the first and each one after it, the
// data file the server receives being the converted file. A folder at that name stays, with what it
// holds: every press that meets it says so in a plain box, the later ones too, sends nothing and
// leaves the counter; taken away, the next press sends.
TEST_F(Transmissao, FIFOOuSocketNoNomeDeUmArquivoDeTrabalhoNuncaPrendeAPressao) {
    const QString arquivo = complementar();
    const QString zub08tmp = PastaTrabalhoDados();
    const struct {
        const char* caso;
        QString lugar;
        std::function<bool(const QString&)> planta;
        bool envia;
    } casos[] = {
        {"FIFO no arquivo de dados", zub08tmp + "SMH00123.035",
         [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }, true},
        {"socket no arquivo de dados", zub08tmp + "SMH00123.035", teste::CriaSocket, true},
        {"FIFO na cópia de um PDF", pastaPDFTemp + CopiaLaudoUm(),
         [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }, true},
        {"socket na cópia de um PDF", pastaPDFTemp + CopiaLaudoUm(), teste::CriaSocket, true},
        {"pasta no arquivo de dados", zub08tmp + "SMH00123.035",
         [](const QString& c) {
             return QDir().mkpath(c + "/dentro") && QFile(c + "/dentro/nota.txt").open(QIODevice::WriteOnly);
         },
         false},
        {"pasta na cópia de um PDF", pastaPDFTemp + CopiaLaudoUm(),
         [](const QString& c) {
             return QDir().mkpath(c) && QFile(c + "/nota.txt").open(QIODevice::WriteOnly);
         },
         false},
    };
    int contador = 41;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            EsqueceEnvioPerdido();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(c.lugar).absolutePath()));
            // Put in place of the work file an earlier press left there.
            if (!QFileInfo(c.lugar).isDir()) {
                QFile::remove(c.lugar);
                ASSERT_TRUE(c.planta(c.lugar));
            }
            const auto enviados = servidor->Enviados().size();
            dialogos().limpa();
            dialogos().responde(Resposta::OK);
            // No click between presses: each press tells its own refusal.
            VigiaBloqueio vigia({c.lugar});
            const auto fim = TransmiteArquivoSMH(arquivo, pastaSMH);
            EXPECT_FALSE(vigia.termina()) << "the press waited on what stood at the name";
            if (!c.envia) {
                EXPECT_NE(fim, FimTransmissaoArquivo::Enviada);
                EXPECT_EQ(
                    dialogos().mensagens(),
                    QStringList{"O arquivo de trabalho " + c.lugar +
                                " não foi gravado: há uma pasta com esse nome na pasta de trabalho, e o "
                                "programa não apaga pastas nem o que elas guardam. Nada foi gravado "
                                "ali, e nada foi transmitido. Tire essa pasta da pasta de trabalho (ou "
                                "mude o nome dela) e tente outra vez."});
                EXPECT_TRUE(!dialogos().exibidas().isEmpty() &&
                            dialogos().exibidas().last().tipo == teste::Exibicao::Mensagem)
                    << "a plain box";
                EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent";
                EXPECT_TRUE(
                    leArquivo("gerenciador.txt")
                        .contains(("contadorNubrixel=" + QString::number(contador) + "\r\n").toLatin1()));
                EXPECT_TRUE(QFileInfo(c.lugar).isDir()) << "the folder stays";
                EXPECT_EQ(QDir(c.lugar).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1)
                    << "with what it holds";
                continue;
            }
            if (fim != FimTransmissaoArquivo::Enviada) {
                ADD_FAILURE() << "not sent: " << dialogos().mensagens().join("|").toStdString();
                continue;
            }
            ++contador;
            const QString numero = QString::number(contador).rightJustified(3, '0');
            EXPECT_EQ(dialogos().mensagens(),
                      QStringList{"Os arquivos <SMHD" + base(numero.toLatin1().constData()) +
                                  ".035> e <SMHP" + base(numero.toLatin1().constData()) +
                                  "> foram transmitidos com sucesso."});
            const auto todos = servidor->Enviados();
            ASSERT_EQ(todos.size(), enviados + 2);
            EXPECT_EQ(LeArquivo(QString::fromStdString(todos[enviados].reconstruido)),
                      LeArquivo(zub08tmp + "SMH00123.035"));
            EXPECT_EQ(
                NomesNoZip(todos[enviados + 1].reconstruido),
                (QStringList{CopiaLaudoUm(), QString(CopiaLaudoUm()).replace("laudo um.pdf", "laudo2.PDF")}));
            EXPECT_EQ(teste::ConteudoNoZip(todos[enviados + 1].reconstruido, CopiaLaudoUm()),
                      QByteArray(2000, 'a'));
        }
        // The folder taken away: the next press sends.
        if (!c.envia) {
            ASSERT_TRUE(QDir(c.lugar).removeRecursively());
            dialogos().limpa();
            dialogos().responde(Resposta::OK);
            EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
                << dialogos().mensagens().join("|").toStdString();
            ++contador;
        }
    }
}

// The digests the record keeps of the PDFs' copies are taken through the folder checked: a link put at
// "pdftemp" after the check, leading to a folder of the clerk's that holds files under the copies'
// names, never gives them. The zip's send cut keeps the record, which the next press goes on with.
TEST_F(Transmissao, ResumosDasCopiasLidosNaPastaConferida) {
    const QString arquivo = complementar();
    const QString app = QDir::cleanPath(caminhoAplicacao);
    const QString nome = app + "/pdftemp";
    const QString meus = caminho("meus");
    const QString movida = app + "/movida";
    const QString copiaDois = QString(CopiaLaudoUm()).replace("laudo um.pdf", "laudo2.PDF");
    ASSERT_TRUE(QDir().mkpath(meus));
    for (const QString& n : {CopiaLaudoUm(), copiaDois})
        grava(meus + "/" + n, "do usuário");
    const auto troca = DefinePassoAposConferir([&](const QString& pasta) {
        if (QDir::cleanPath(pasta) != nome || QFileInfo(nome).isSymLink())
            return;
        ASSERT_TRUE(QDir().rename(nome, movida));
        ASSERT_TRUE(QFile::link(meus, nome));
    });
    int logons = 0;
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-arquivos-con_env")
            return catalogo(p);
        if (p.Nome() == "qnt-usuario-valida")
            ++logons;
        qnt500::teste::Resposta r = servidor->Catalogar(p);
        // The zip's connection lost: its send stays recorded.
        if (logons == 2)
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        return r;
    });
    dialogos().limpa();
    const auto fim = TransmiteArquivoSMH(arquivo, pastaSMH);
    DefinePassoAposConferir(troca);
    restauraServidor();
    ASSERT_EQ(fim, FimTransmissaoArquivo::PDFsNaoEnviados) << dialogos().mensagens().join("|").toStdString();
    const auto registro = RegistroEnvioPendente();
    ASSERT_TRUE(registro.has_value());
    ASSERT_EQ(registro->pdfs.size(), 2);
    const QByteArray esperados[] = {ResumoDe(QByteArray(2000, 'a')), ResumoDe(QByteArray(3000, 'b'))};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(registro->pdfs[k].noZip, k == 0 ? CopiaLaudoUm() : copiaDois);
        EXPECT_EQ(registro->pdfs[k].resumo, esperados[k]) << registro->pdfs[k].noZip.toStdString();
    }
    EXPECT_EQ(LeArquivo(meus + "/" + CopiaLaudoUm()), "do usuário");
    // The next press sends the zip alone, from those copies, and settles the send.
    ASSERT_TRUE(QFile::remove(nome));
    ASSERT_TRUE(QDir().rename(movida, nome));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
        << dialogos().mensagens().join("|").toStdString();
    EXPECT_FALSE(RegistroEnvioPendente().has_value());
}

// A bill whose member has one PDF on two lines: the PDF goes once in the zip, under its one copy's
// name, and the data file names it on both lines; a PDF that two members share goes once for each.
TEST_F(Transmissao, UmPDFEmDuasLinhasDoMesmoBeneficiarioVaiUmaVezNoZip) {
    const QString copiaDe = QString(CopiaLaudoUm()).replace("0000000012345", "0000000067890");
    const struct {
        const char* caso;
        QByteArray segunda; // the matrícula of the second line
        QStringList noZip;
    } casos[] = {
        {"mesmo beneficiário", "0000000012345", {CopiaLaudoUm()}},
        {"dois beneficiários", "0000000067890", {CopiaLaudoUm(), copiaDe}},
    };
    int contador = 41;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray f = teste::CabecalhoTransmissao() + teste::NotaTransmissao() +
                             teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                             teste::ExameTransmissao("02", c.segunda, "FULANO", "laudo um.pdf");
        grava(pastaSMH + "SMH00123.035", f);
        grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
        CriaMarcador(pastaSMH + "SMH00123.035", "035", IdentidadeDe(pastaSMH + "SMH00123.035"));
        sTipoArquivoTransmissao = "035";
        const auto enviados = servidor->Enviados().size();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteArquivoSMH(pastaSMH + "SMH00123.035", pastaSMH), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        const QByteArray numero = QByteArray::number(++contador).rightJustified(3, '0');
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Os arquivos <SMHD" + base(numero.constData()) + ".035> e <SMHP" +
                              base(numero.constData()) + "> foram transmitidos com sucesso."});
        const auto todos = servidor->Enviados();
        ASSERT_EQ(todos.size(), enviados + 2);
        EXPECT_EQ(NomesNoZip(todos.back().reconstruido), c.noZip);
        for (const QString& n : c.noZip)
            EXPECT_EQ(teste::ConteudoNoZip(todos.back().reconstruido, n), QByteArray(2000, 'a'));
        const QByteArray natural = LeArquivo(QString::fromStdString(todos[enviados].reconstruido));
        EXPECT_EQ(natural.count(CopiaLaudoUm().toLatin1()), c.noZip.size() == 1 ? 2 : 1);
    }
}

} // namespace
