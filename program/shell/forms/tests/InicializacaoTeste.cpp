#include "plataforma/Configuracoes.h"
#include "program/core/ContadorGerenciador.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/tests/InicioRoteirizado.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/SemLeitura.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QStringEncoder>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zub;

namespace {
class Inicializacao : public teste::AmbienteTeste {
protected:
    void RespondeAPerguntaDoPrestador(Resposta resposta) {
        teste::RespondeAPerguntaDoPrestador(dialogos(), resposta);
    }
    void TearDown() override {
        dialogos().aoMostrarMensagem = {};
        fechaTudo();
        AmbienteTeste::TearDown();
    }
    static void fechaTudo() { teste::EncerraExecucao(); }
    // A folder that started before: its paths file made afresh and its databases in place, its
    // counter sure. The paths file as the program wrote it.
    QByteArray IniciouAntes() {
        QFile::remove(caminho("gerenciador.txt"));
        dialogos().limpa();
        dialogos().responde(Resposta::Cancelar);
        EXPECT_EQ(Main(), nullptr);
        fechaTudo();
        QFile::remove(caminho("contadorNubrixel.incerto"));
        return leArquivo("gerenciador.txt");
    }
};
} // namespace

TEST_F(Inicializacao, PrimeiroInicioPerguntaPeloPrestadorECancelarEncerra) {
    dialogos().responde(Resposta::Cancelar);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::SimNaoCancelar);
    EXPECT_TRUE(QFileInfo(caminho("gerenciador.txt")).isFile());
    EXPECT_TRUE(QFileInfo(caminho("Dados/ZubCustomiza.mdb")).isFile());
    EXPECT_TRUE(QFileInfo(caminho("Dados/ZubWin.Mdb")).isFile());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == "frmMDI") << "nenhuma janela principal fica aberta";
    EXPECT_EQ(JanelaPrincipal(), nullptr);
    // Leaving there stores no layout.
    EXPECT_TRUE(AbreConfiguracoes()->childGroups().isEmpty());
}

// A second copy on the same program folder stops at its first step, before any question or
// window, while the first holds the folder.
TEST_F(Inicializacao, SegundaCopiaNaMesmaPastaParaAntesDeQualquerPergunta) {
    QDir().mkpath(pasta());
    const int outra = ::open(QFile::encodeName(caminho(".zubwin.lck")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(outra, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(outra, F_OFD_SETLK, &fl), 0);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Já existe uma cópia deste programa executando.Ele será encerrado.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Aviso!");
    EXPECT_FALSE(QFileInfo(caminho("Dados")).exists()) << "nothing was made";
    ::close(outra);
    // With the first gone, the program starts.
    dialogos().limpa();
    dialogos().responde(Resposta::Cancelar);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
}

TEST_F(Inicializacao, PrimeiroInicioGravaCaminhosEMostraAJanela) {
    sFiltroContaHospitalar = "resto de outra execução";
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_TRUE(mdi->windowTitle().startsWith("ZUB - Digitação e Validação de Cobrança - "));
    EXPECT_TRUE(QFileInfo(caminho("gerenciador.txt")).isFile());
    EXPECT_EQ(caminhoAplicacao, pasta());
    EXPECT_EQ(arquivoParametrosNubrixel, pasta() + "nubrixel/NubrixelAutoParms.xml");
    EXPECT_EQ(sCodigoUsuarioPadrao, "457316804513");
    EXPECT_FALSE(QFileInfo(caminho("contadorNubrixel.txt")).exists()) << "Main não cria arquivos do cliente";
    EXPECT_FALSE(bModoLocal);
    EXPECT_TRUE(sFiltroContaHospitalar.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmSplash") << "a janela de abertura foi descarregada";
}

TEST_F(Inicializacao, CriaAPastaDoProgramaQueFalta) {
    const QString nova = caminho("nova/casa/");
    qputenv("ZUBWIN_HOME", QFile::encodeName(nova));
    dialogos().responde(Resposta::Sim);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(QFileInfo(nova + "gerenciador.txt").isFile());
    EXPECT_TRUE(QFileInfo(nova + "SMH").isDir());
    EXPECT_EQ(QFileInfo(nova).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// A program folder that cannot be made or written (its lock file among what it cannot hold) is
// told in a plain box, not in the error window: the folder, the place and the cause in Portuguese,
// and how to name another (ZUBWIN_HOME). The start ends there, with nothing made and no other
// question.
TEST_F(Inicializacao, PastaDoProgramaQueNaoPodeSerCriadaEDitaNumaCaixaSimples) {
    gravaArquivo("arquivo", "x");
    const QString arquivo = caminho("arquivo");
    const QString conselho = " Indique em ZUBWIN_HOME uma pasta em que se possa gravar.";
    struct Caso {
        const char* nome;
        QString home;
        QString texto;
        bool comoOutroUsuario = false; // the start-up run as a user who meets the folders' permissions
    };
    QList<Caso> casos = {
        {"um arquivo no lugar da pasta", arquivo,
         "A pasta " + arquivo + "/ não pode ser criada: " + arquivo +
             " não é uma pasta (já existe um item com esse nome)." + conselho},
        {"um arquivo no caminho", arquivo + "/zubwin",
         "A pasta " + arquivo + "/zubwin/ não pode ser criada: " + arquivo +
             " não é uma pasta (já existe um item com esse nome)." + conselho},
        // The lock file that the start-up makes in the folder cannot be made: a folder in its place.
        {"uma pasta no lugar do arquivo de trava", caminho("ocupada"),
         "Não é possível gravar o arquivo .zubwin.lck na pasta do programa " + caminho("ocupada") +
             "/ (é uma pasta)." + conselho},
    };
    // Nor a FIFO or a socket: something else than a file in its place is told as what it is, never as
    // a copy of the program that holds the folder.
    const struct {
        const char* nome;
        const char* oQue;
    } naoArquivos[] = {{"fifo", "um FIFO (pipe nomeado)"}, {"socket", "um socket"}};
    for (const auto& n : naoArquivos)
        casos.append({n.nome, caminho(n.nome),
                      "Não é possível usar o arquivo .zubwin.lck da pasta do programa " + caminho(n.nome) +
                          "/: no lugar dele há " + QString::fromUtf8(n.oQue) +
                          ", e não um arquivo comum. Apague-o (o programa fará outro) ou indique em "
                          "ZUBWIN_HOME outra pasta."});
    QDir().mkpath(caminho("ocupada/.zubwin.lck"));
    QDir().mkpath(caminho("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("fifo/.zubwin.lck")).constData(), 0600), 0);
    QDir().mkpath(caminho("socket"));
    const int soquete = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(soquete, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray nomeSoquete = QFile::encodeName(caminho("socket/.zubwin.lck"));
    ASSERT_LT(size_t(nomeSoquete.size()), sizeof endereco.sun_path);
    std::memcpy(endereco.sun_path, nomeSoquete.constData(), size_t(nomeSoquete.size()));
    ASSERT_EQ(::bind(soquete, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
    ::close(soquete);
    // A folder closed to writing; root writes through it, so the start-up meets it as another user.
    const QString fechada = caminho("fechada");
    QDir().mkpath(fechada);
    QFile::setPermissions(fechada, QFile::ReadOwner | QFile::ExeOwner);
    casos.append({"uma pasta em que não se pode gravar", fechada + "/zubwin",
                  "A pasta " + fechada + "/zubwin/ não pode ser criada: não é possível gravar em " + fechada +
                      " (não há permissão de gravação)." + conselho,
                  true});
    casos.append({"a pasta do programa sem gravação", fechada,
                  "Não é possível gravar na pasta do programa " + fechada +
                      "/ (não há permissão de gravação)." + conselho,
                  true});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        qputenv("ZUBWIN_HOME", QFile::encodeName(c.home));
        const auto inicia = [] { EXPECT_EQ(Main(), nullptr); };
        if (c.comoOutroUsuario)
            ASSERT_TRUE(teste::ComoOutroUsuario(pasta(), inicia));
        else
            inicia();
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        const auto& caixa = dialogos().exibidas()[0];
        EXPECT_EQ(caixa.tipo, teste::Exibicao::Mensagem) << "uma caixa simples, não a janela de erro";
        EXPECT_EQ(caixa.texto, c.texto);
        EXPECT_EQ(caixa.titulo, "Pasta do programa");
        EXPECT_EQ(caixa.icone, Icone::Critico);
        EXPECT_EQ(caixa.botoes, Botoes::OK);
        EXPECT_EQ(JanelaPrincipal(), nullptr);
        EXPECT_TRUE(QFileInfo(arquivo).isFile());
        EXPECT_FALSE(QFileInfo::exists(fechada + "/zubwin"));
    }
    QFile::setPermissions(fechada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Named another folder, the program starts.
    dialogos().limpa();
    qputenv("ZUBWIN_HOME", QFile::encodeName(caminho("outra")));
    dialogos().responde(Resposta::Cancelar);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
}

// What the first activation sees of the main window and of the local mode, read where it
// opens the provider's inclusion ("Sim" on a first start).
struct VistaDaAtivacao {
    bool vista = false;
    bool naTela = false;
    bool maximizada = false;
    bool modoLocal = true;
};

TEST_F(Inicializacao, ModoLocalSoDepoisDaJanelaPrincipal) {
    gravaArquivo("zubLocal.txt", "");
    VistaDaAtivacao v;
    RegistraFormulario("toolIncPrestador", [&](const PedidoFormulario&) { v.modoLocal = bModoLocal; });
    dialogos().responde(Resposta::Sim);
    ASSERT_NE(Main(), nullptr);
    RegistraFormulario("toolIncPrestador", {});
    EXPECT_FALSE(v.modoLocal) << "durante a primeira ativação o modo local ainda não vale";
    EXPECT_TRUE(bModoLocal);
}

// Every window the program offers is on a visible tool: archiving and its restore in the
// Ferramentas menu, the local mode's provider list (and only in local mode) under the
// provider maintenance.
TEST_F(Inicializacao, FerramentasVisiveisParaTodasAsJanelas) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "modo local" : "modo normal");
        if (local)
            gravaArquivo("zubLocal.txt", "");
        dialogos().responde(Resposta::Sim);
        frmMDI* mdi = Main();
        ASSERT_NE(mdi, nullptr);
        auto* barras = mdi->ActiveBar();
        for (const char* n : {"ArquivaRegistros", "RestaurarRegistros"})
            EXPECT_TRUE(barras->banda("mnuFerramentas")->ferramenta(n)->visivel()) << n;
        controles::Ferramenta* lista = barras->banda("mnuPrestador")->ferramenta("ListaPrestadores");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->visivel(), local);
        QString aberta;
        RegistraFormulario("frmListaPrestadores", [&](const PedidoFormulario& p) { aberta = p.nome; });
        barras->clica(lista);
        RegistraFormulario("frmListaPrestadores", {});
        EXPECT_EQ(aberta, "frmListaPrestadores");
        delete mdi;
        ReiniciaBancos();
        ReiniciaGlobais();
        QFile::remove(caminho("zubLocal.txt"));
    }
}

// The main window starts maximised, and is on screen when the first activation asks its
// questions; its normal size fills the screen where no window manager maximises it.
TEST_F(Inicializacao, JanelaPrincipalMaximizadaJaNaPrimeiraAtivacao) {
    VistaDaAtivacao v;
    RegistraFormulario("toolIncPrestador", [&](const PedidoFormulario&) {
        frmMDI* m = JanelaPrincipal();
        v.vista = m && m->isVisible();
        v.naTela = m && m->windowHandle() && m->windowHandle()->isVisible();
        v.maximizada = m && m->isMaximized();
    });
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    RegistraFormulario("toolIncPrestador", {});
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(v.vista);
    EXPECT_TRUE(v.naTela);
    EXPECT_TRUE(v.maximizada);
    EXPECT_TRUE(mdi->isMaximized());
    EXPECT_EQ(mdi->normalGeometry().size(), mdi->screen()->availableGeometry().size());
}

// A first start whose provider was not saved has no provider database: every folder tool
// says that the provider must be entered first, and nothing reads a database.
TEST_F(Inicializacao, SemBancoDoPrestadorAsPastasPedemOPrestador) {
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    ASSERT_NE(mdi, nullptr);
    ASSERT_FALSE(bdPrestador.aberto());
    struct Caso {
        QString banda;
        QString prefixo;
        QString texto;
    };
    const QString abrir = "Não é possível abrir a pasta. Entre com os dados de prestador em Ferramentas.";
    const QString usar = "Não é possível usar a pasta. Entre com os dados de prestador em Ferramentas.";
    const QList<Caso> casos = {{BandaPastas, "Pasta:", abrir},
                               {BandaAbrirPasta, "Pasta:", abrir},
                               {BandaNovoObjeto, "PastaNova:", usar}};
    int vistos = 0;
    for (const Caso& c : casos) {
        for (const DefPasta& p : CatalogoPastas()) {
            SCOPED_TRACE((c.banda + " " + p.nome).toStdString());
            controles::Ferramenta* f = mdi->ActiveBar()->banda(c.banda)->achaFerramenta(c.prefixo + p.nome);
            ASSERT_NE(f, nullptr);
            dialogos().limpa();
            mdi->ActiveBar()->clica(f);
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
            EXPECT_EQ(dialogos().exibidas()[0].texto, c.texto);
            EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
            ++vistos;
        }
    }
    EXPECT_EQ(vistos, 15);
    EXPECT_TRUE(mdi->areaMDI()->subWindowList().isEmpty());
    EXPECT_EQ(iQtdJanelasPasta, 0);
}

TEST_F(Inicializacao, FormAtivoEFormCarregado) {
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    ASSERT_NE(mdi, nullptr);
    auto* filha = new QWidget;
    filha->setObjectName("frmPastaConsulta");
    filha->setProperty("Tag", "ConsultaMedica");
    mdi->areaMDI()->addSubWindow(filha)->show();
    mdi->areaMDI()->setActiveSubWindow(mdi->areaMDI()->subWindowList().first());
    QApplication::setActiveWindow(mdi);
    EXPECT_EQ(FormAtivoJanelas(), "frmPastaConsulta");
    EXPECT_TRUE(FormCarregadoJanelas("FRMPASTACONSULTA"));
    EXPECT_TRUE(FormCarregadoJanelas("consultamedica")) << "pelo tag";
    EXPECT_TRUE(FormCarregadoJanelas("frmmdi"));
    EXPECT_FALSE(FormCarregadoJanelas("frmConta"));
}

// A paths file emptied while the program was closed is told at the start as a damaged file and made
// again with the default paths: never a first start with empty paths (the SMH folder "not found"),
// and whatever the clerk answers to the provider's question that follows, no path ends in the error
// window.
TEST_F(Inicializacao, GerenciadorEsvaziadoEDitoSemJanelaDeErro) {
    for (const Resposta resposta : {Resposta::Sim, Resposta::Nao}) {
        SCOPED_TRACE(resposta == Resposta::Sim ? "Sim" : "Não");
        // A folder that started before: its paths file and databases in place.
        dialogos().limpa();
        dialogos().responde(Resposta::Cancelar);
        EXPECT_EQ(Main(), nullptr);
        fechaTudo();
        gravaArquivo("gerenciador.txt", "");
        dialogos().limpa();
        dialogos().responde(Resposta::OK).responde(resposta).responde(Resposta::OK);
        frmMDI* mdi = Main();
        const QList<teste::Exibicao> vistas = dialogos().exibidas();
        ASSERT_GE(vistas.size(), 2) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(
            vistas[0].texto,
            "O arquivo " + caminho("gerenciador.txt") +
                " está vazio: ele foi danificado. Os caminhos voltaram aos valores padrão (confira-os em "
                "'Ferramentas' -> 'Opções'), e o contador de transmissões será conferido no histórico de "
                "arquivos enviados antes da próxima transmissão.");
        EXPECT_EQ(vistas[1].titulo, "Controle de Prestadores");
        EXPECT_EQ(vistas[1].botoes, Botoes::SimNaoCancelar);
        for (const teste::Exibicao& v : vistas) {
            EXPECT_NE(v.tipo, teste::Exibicao::Erro) << v.texto.toStdString();
            EXPECT_FALSE(v.texto.contains("não foi localizado")) << v.texto.toStdString();
        }
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=0\r\n"));
        if (resposta == Resposta::Sim) {
            EXPECT_NE(mdi, nullptr);
        }
        fechaTudo();
    }
}

namespace {
// What the start-up's forms found open when they were shown: the registration form is never shown
// without the databases it registers in.
struct FormulariosDoInicio {
    QStringList abertos;
    QStringList semBanco;
    // The options' window as the clerk uses it: names the default database (true) or leaves it.
    bool opcoesIndicamOBanco = false;
    FormulariosDoInicio() {
        RegistraFormulario("toolIncPrestador", [this](const PedidoFormulario& p) { visto(p.nome); });
        RegistraFormulario("toolOpcoes", [this](const PedidoFormulario& p) {
            visto(p.nome);
            if (opcoesIndicamOBanco) {
                caminhoBD = caminhoAplicacao + "Dados/ZubCustomiza.mdb";
                AbreBD();
            }
        });
    }
    ~FormulariosDoInicio() {
        RegistraFormulario("toolIncPrestador", {});
        RegistraFormulario("toolOpcoes", {});
    }
    void visto(const QString& nome) {
        abertos << nome;
        if (nome == "toolIncPrestador" && !bdCustomiza.aberto())
            semBanco << nome;
    }
};

// The name the start-up gives the `n`th paths file it puts aside.
QString NomeGuardado(int n) {
    return n == 1 ? QStringLiteral("gerenciador.danificado.txt")
                  : QStringLiteral("gerenciador.danificado-%1.txt").arg(n);
}

// No window of the start-up is the error window.
void SemJanelaDeErro(const QList<teste::Exibicao>& vistas) {
    for (const teste::Exibicao& v : vistas) {
        EXPECT_NE(v.tipo, teste::Exibicao::Erro) << v.erro.descricao.toStdString();
    }
}
} // namespace

// A paths file with no readable line (nothing but blanks, NULs where the text was, bytes that are no
// text) found at the start beside the provider's database is told once as damaged, made again with
// the default paths and the counter unsure, whatever the clerk answers to the provider's question that
// follows: no line of it refused one by one, no folder "não foi localizado", no error window. One
// that holds anything but blanks is put aside whole first, under the next free name.
TEST_F(Inicializacao, GerenciadorSemLinhaLegivelEDitoUmaVezEFeitoDeNovo) {
    // Bytes at random, the same at every run.
    QRandomGenerator gerador(777);
    QByteArray binario(300, '\0');
    for (char& b : binario)
        b = char(gerador.bounded(256));
    const struct {
        const char* nome;
        QByteArray conteudo;
        const char* como;
    } casos[] = {
        {"vazio", QByteArray(), " está vazio"},
        {"brancos e quebras de linha", " \r\n\r\n\t \n", " está vazio"},
        {"só a marca UTF-8", "\xEF\xBB\xBF", " está vazio"},
        {"1 NUL", QByteArray(1, '\0'), " não tem nenhuma linha legível"},
        {"256 NULs", QByteArray(256, '\0'), " não tem nenhuma linha legível"},
        {"4096 NULs", QByteArray(4096, '\0'), " não tem nenhuma linha legível"},
        {"NULs e brancos", "\r\n" + QByteArray(64, '\0') + "\r\n  \r\n" + QByteArray(3, '\0'),
         " não tem nenhuma linha legível"},
        {"bytes ao acaso", binario, " não tem nenhuma linha legível"},
        // No UTF-8, and no text in Windows-1252 either: each line holds a byte it leaves unassigned.
        {"nem UTF-8 nem Windows-1252", "\xC3\x28\x81\xA1\r\n\xF0\x28\x8D\x28",
         " não tem nenhuma linha legível"},
    };
    int guardados = 0;
    for (const auto& c : casos) {
        for (const Resposta resposta : {Resposta::Sim, Resposta::Nao}) {
            SCOPED_TRACE(std::string(c.nome) + (resposta == Resposta::Sim ? " / Sim" : " / Não"));
            const QByteArray padrao = IniciouAntes();
            gravaArquivo("gerenciador.txt", c.conteudo);
            dialogos().limpa();
            RespondeAPerguntaDoPrestador(resposta);
            FormulariosDoInicio formularios;
            frmMDI* mdi = Main();
            const QList<teste::Exibicao> vistas = dialogos().exibidas();
            SemJanelaDeErro(vistas);
            const bool guarda = !QByteArray(c.como).contains("vazio");
            const QString guardado = caminho(NomeGuardado(guardados += guarda));
            const QString danificado =
                "O arquivo " + caminho("gerenciador.txt") + QString::fromUtf8(c.como) +
                ": ele foi danificado. " +
                (guarda ? "Ele foi guardado como " + guardado + ", e um novo arquivo de caminhos foi feito. "
                        : QString()) +
                "Os caminhos voltaram aos valores padrão (confira-os "
                "em 'Ferramentas' -> 'Opções'), e o contador de transmissões será "
                "conferido no histórico de arquivos enviados antes da próxima transmissão.";
            if (guarda) {
                EXPECT_EQ(leArquivo(NomeGuardado(guardados)), c.conteudo) << "guardado inteiro";
            }
            ASSERT_GE(vistas.size(), 2) << dialogos().mensagens().join("|").toStdString();
            EXPECT_EQ(vistas[0].texto.toStdString(), danificado.toStdString());
            EXPECT_EQ(vistas[0].icone, Icone::Exclamacao);
            EXPECT_EQ(vistas[1].texto, TextoCadastrarPrestador());
            int vezes = 0;
            for (const teste::Exibicao& v : vistas) {
                vezes += v.texto.contains("danificado");
                EXPECT_FALSE(v.texto.contains("não foi localizado")) << v.texto.toStdString();
                EXPECT_FALSE(v.texto.contains("foram recusadas")) << v.texto.toStdString();
            }
            EXPECT_EQ(vezes, 1);
            EXPECT_EQ(leArquivo("gerenciador.txt"), padrao);
            EXPECT_TRUE(QFileInfo::exists(caminho("contadorNubrixel.incerto"))) << "o contador ficou incerto";
            EXPECT_EQ(formularios.semBanco, QStringList());
            EXPECT_EQ(formularios.abertos.value(0),
                      resposta == Resposta::Sim ? "toolIncPrestador" : "toolOpcoes");
            EXPECT_EQ(mdi != nullptr, resposta == Resposta::Sim);
            fechaTudo();
        }
    }
}

// No paths file, of any kind, leads the start-up to the error window, whatever the clerk answers to
// the provider's question that follows. What stands in its place and cannot be read (a FIFO, never
// waited on; a file of more than a megabyte; a link to nothing; a file the program's user may not
// read) is told once in a plain box naming it and what it is, put aside whole, and made again as a
// damaged file is; a folder is told and left as it is, the run going on with the default paths; a
// file with NULs where its text was (its end zeroed, or NULs elsewhere) is put aside whole, its lines
// without a NUL read and the rest made again; one with CR line ends alone is read. What is put aside
// takes the next free name, the files put aside before (up to 99 of them) kept byte for byte. No
// folder "não foi localizado", the counter unsure where the file was not read whole.
TEST_F(Inicializacao, NenhumArquivoDeCaminhosLevaAJanelaDeErro) {
    const QString arquivo = caminho("gerenciador.txt");
    // The file as a Windows editor saves it as "Unicode".
    using enum QStringConverter::Encoding;
    const auto EmOutra = [](const QByteArray& utf8, QStringConverter::Encoding codificacao, bool marca) {
        QStringEncoder codifica(codificacao,
                                marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(codifica.encode(QString::fromUtf8(utf8)));
    };
    enum Fim { Refeito, Deixado, Lido };
    const struct {
        const char* nome;
        std::function<void(const QByteArray& padrao)> planta;
        QString dito; // the start of the box that tells it; empty: none
        Fim fim;
        bool semPermissao = false;
    } casos[] = {
        {"fifo",
         [&](const QByteArray&) { ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0); },
         "O arquivo " + arquivo + " é um FIFO (pipe nomeado), e não um arquivo comum.", Refeito},
        {"mais de 1 MB",
         [&](const QByteArray& padrao) {
             gravaArquivo("gerenciador.txt", padrao + QByteArray(1 << 20, 'x'));
         },
         "O arquivo " + arquivo + " tem mais de 1048576 bytes", Refeito},
        {"link para nada",
         [&](const QByteArray&) { ASSERT_TRUE(QFile::link(caminho("sumiu.txt"), arquivo)); },
         "O arquivo " + arquivo + " é um link simbólico para «" + caminho("sumiu.txt") + "», que não existe.",
         Refeito},
        {"sem permissão de leitura",
         [&](const QByteArray& padrao) { gravaArquivo("gerenciador.txt", padrao); },
         "O arquivo " + arquivo + " não pode ser lido: o usuário do programa não tem permissão de lê-lo",
         Refeito, true},
        {"pasta", [&](const QByteArray&) { ASSERT_TRUE(QDir().mkpath(arquivo)); },
         "O arquivo " + arquivo + " é uma pasta, e não um arquivo. Ele não pode ser feito de novo", Deixado},
        {"fim zerado",
         [&](const QByteArray& padrao) {
             const qsizetype smh = padrao.indexOf("pastaSMH=");
             gravaArquivo("gerenciador.txt",
                          padrao.left(smh + 4) + QByteArray(padrao.size() - smh - 4, '\0'));
         },
         "O arquivo " + arquivo + " foi danificado: a partir da linha 7", Refeito},
        {"NULs no meio",
         [&](const QByteArray& padrao) {
             gravaArquivo("gerenciador.txt",
                          QByteArray(padrao).replace("caminhoPDF=", QByteArray("caminho\0\0\0=", 11)));
         },
         "O arquivo " + arquivo +
             " foi danificado: ele tem 3 bytes nulos (NUL) onde estava o texto; o primeiro "
             "na linha 2",
         Refeito},
        {"UTF-16 LE com marca",
         [&](const QByteArray& padrao) { gravaArquivo("gerenciador.txt", EmOutra(padrao, Utf16LE, true)); },
         "O arquivo " + arquivo + " está gravado em UTF-16 (começa pela marca de ordem de bytes FF FE)",
         Refeito},
        {"UTF-16 BE com marca",
         [&](const QByteArray& padrao) { gravaArquivo("gerenciador.txt", EmOutra(padrao, Utf16BE, true)); },
         "O arquivo " + arquivo + " está gravado em UTF-16 (começa pela marca de ordem de bytes FE FF)",
         Refeito},
        {"UTF-16 LE sem marca",
         [&](const QByteArray& padrao) { gravaArquivo("gerenciador.txt", EmOutra(padrao, Utf16LE, false)); },
         "O arquivo " + arquivo + " está gravado em UTF-16 sem marca de ordem de bytes", Refeito},
        {"UTF-32 LE com marca",
         [&](const QByteArray& padrao) { gravaArquivo("gerenciador.txt", EmOutra(padrao, Utf32LE, true)); },
         "O arquivo " + arquivo + " está gravado em UTF-32 (começa pela marca de ordem de bytes FF FE 00 00)",
         Refeito},
        {"fim de linha só CR",
         [&](const QByteArray& padrao) {
             gravaArquivo("gerenciador.txt", QByteArray(padrao).replace("\r\n", "\r"));
         },
         QString(), Lido},
    };
    for (const auto& c : casos) {
        for (const int tomados : {0, 99}) {
            for (const Resposta resposta : {Resposta::Sim, Resposta::Nao}) {
                SCOPED_TRACE(std::string(c.nome) + (resposta == Resposta::Sim ? " / Sim" : " / Não") +
                             QString(" / %1 guardados antes").arg(tomados).toStdString());
                QDir(arquivo).removeRecursively();
                for (const QString& n :
                     QDir(pasta()).entryList({"gerenciador.danificado*"}, QDir::AllEntries | QDir::System))
                    QFile::remove(caminho(n));
                QByteArrayList antes;
                for (int n = 1; n <= tomados; ++n) {
                    antes << "caminhoBD=/guardado/antes/" + QByteArray::number(n) + ".mdb\r\n";
                    gravaArquivo(NomeGuardado(n), antes.last());
                }
                const QString proximo = caminho(NomeGuardado(tomados + 1));
                const QByteArray padrao = IniciouAntes();
                QFile::remove(arquivo);
                c.planta(padrao);
                struct stat plantado {};
                ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &plantado), 0);
                const QByteArray bytes =
                    S_ISREG(plantado.st_mode) ? leArquivo("gerenciador.txt") : QByteArray();
                dialogos().limpa();
                RespondeAPerguntaDoPrestador(resposta);
                FormulariosDoInicio formularios;
                frmMDI* mdi = nullptr;
                if (!c.semPermissao)
                    mdi = Main();
                else
                    ASSERT_TRUE(teste::ComoQuemNaoLe(pasta(), arquivo, [&] { mdi = Main(); }));
                const QList<teste::Exibicao> vistas = dialogos().exibidas();
                SemJanelaDeErro(vistas);
                ASSERT_GE(vistas.size(), 1) << dialogos().mensagens().join("|").toStdString();
                int vezes = 0;
                for (const teste::Exibicao& v : vistas) {
                    vezes += v.texto.contains(arquivo);
                    EXPECT_FALSE(v.texto.contains("não foi localizado")) << v.texto.toStdString();
                    EXPECT_FALSE(v.texto.contains("foram recusadas")) << v.texto.toStdString();
                }
                if (c.fim == Lido) {
                    EXPECT_EQ(vezes, 0) << dialogos().mensagens().join("|").toStdString();
                    EXPECT_EQ(vistas[0].texto, TextoCadastrarPrestador());
                } else {
                    EXPECT_EQ(vezes, 1) << dialogos().mensagens().join("|").toStdString();
                    EXPECT_TRUE(vistas[0].texto.startsWith(c.dito)) << vistas[0].texto.toStdString();
                    EXPECT_EQ(vistas[0].tipo, teste::Exibicao::Mensagem);
                    ASSERT_GE(vistas.size(), 2) << dialogos().mensagens().join("|").toStdString();
                    EXPECT_EQ(vistas[1].texto, TextoCadastrarPrestador());
                    EXPECT_TRUE(QFileInfo::exists(caminho("contadorNubrixel.incerto")))
                        << "o contador ficou incerto";
                }
                if (c.fim == Refeito) {
                    struct stat novo {};
                    ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &novo), 0);
                    ASSERT_TRUE(S_ISREG(novo.st_mode)) << "feito de novo";
                    EXPECT_EQ(leArquivo("gerenciador.txt"), padrao);
                    EXPECT_TRUE(vistas[0].texto.contains(" Ele foi guardado como " + proximo))
                        << vistas[0].texto.toStdString();
                    // Whole: the same file, its bytes as they were.
                    struct stat guardado {};
                    ASSERT_EQ(::lstat(QFile::encodeName(proximo).constData(), &guardado), 0);
                    EXPECT_EQ(guardado.st_ino, plantado.st_ino);
                    if (S_ISREG(plantado.st_mode)) {
                        // One the program's user could not read is put aside as it was; the
                        // test's user, its owner, reads it again to compare (root reads it anyway).
                        if (c.semPermissao) {
                            ASSERT_TRUE(QFile::setPermissions(proximo, QFile::ReadOwner | QFile::WriteOwner));
                        }
                        EXPECT_EQ(leArquivo(NomeGuardado(tomados + 1)), bytes);
                    }
                } else {
                    EXPECT_FALSE(QFileInfo::exists(proximo));
                }
                for (int n = 1; n <= tomados; ++n)
                    EXPECT_EQ(leArquivo(NomeGuardado(n)), antes[n - 1]) << n;
                if (c.fim == Deixado) {
                    EXPECT_TRUE(QFileInfo(arquivo).isDir());
                }
                EXPECT_EQ(formularios.semBanco, QStringList());
                EXPECT_EQ(formularios.abertos.value(0),
                          resposta == Resposta::Sim ? "toolIncPrestador" : "toolOpcoes");
                EXPECT_EQ(mdi != nullptr, resposta == Resposta::Sim);
                fechaTudo();
            }
        }
    }
    QDir(arquivo).removeRecursively();
}

// Whatever left the paths unreadable (no database path, a path to no database, a file of NULs), each
// answer to the provider's question ends without the error window: the registration is never shown
// on closed databases. With none open, "Sim" first asks for the database in the options' window:
// named there, the registration follows on it; left unnamed, the program ends as after "Não".
TEST_F(Inicializacao, NenhumaRespostaDoInicioAbreAJanelaDeErro) {
    const struct {
        const char* nome;
        std::function<QByteArray(const QByteArray& padrao)> caminhos;
    } situacoes[] = {
        {"sem a linha do banco", teste::SemLinhaDoBanco},
        {"o banco com caracteres de controle",
         [](const QByteArray& padrao) {
             return QByteArray(padrao).replace("caminhoBD=Dados/ZubCustomiza.mdb",
                                               "caminhoBD=Dados/\x01Zub.mdb");
         }},
        {"um banco que não existe",
         [](const QByteArray& padrao) {
             return QByteArray(padrao).replace("caminhoBD=Dados/ZubCustomiza.mdb",
                                               "caminhoBD=Dados/Nenhum.mdb");
         }},
        {"256 NULs", [](const QByteArray&) { return QByteArray(256, '\0'); }},
    };
    const QString semBanco =
        "Nenhum banco de dados está aberto para cadastrar o prestador. Indique o banco de "
        "dados na janela de opções.";
    const QString encerra = "Não existem prestadores cadastrados. O sistema será encerrado.";
    for (const auto& s : situacoes) {
        for (const Resposta resposta : {Resposta::Sim, Resposta::Nao, Resposta::Cancelar}) {
            for (const bool indica : {false, true}) {
                if (resposta == Resposta::Cancelar && indica)
                    continue;
                SCOPED_TRACE(std::string(s.nome) + " / " +
                             (resposta == Resposta::Sim   ? "Sim"
                              : resposta == Resposta::Nao ? "Não"
                                                          : "Cancelar") +
                             (indica ? " / banco indicado nas opções" : ""));
                // A folder that started before, its paths file as the program wrote it.
                QFile::remove(caminho("gerenciador.txt"));
                dialogos().limpa();
                dialogos().responde(Resposta::Cancelar);
                EXPECT_EQ(Main(), nullptr);
                fechaTudo();
                gravaArquivo("gerenciador.txt", s.caminhos(leArquivo("gerenciador.txt")));
                dialogos().limpa();
                RespondeAPerguntaDoPrestador(resposta);
                FormulariosDoInicio formularios;
                formularios.opcoesIndicamOBanco = indica;
                frmMDI* mdi = Main();
                const QList<teste::Exibicao> vistas = dialogos().exibidas();
                SemJanelaDeErro(vistas);
                EXPECT_EQ(formularios.semBanco, QStringList()) << formularios.abertos.join(",").toStdString();
                const QStringList textos = dialogos().mensagens();
                EXPECT_TRUE(textos.contains(TextoCadastrarPrestador()));
                const bool fechado = std::string_view(s.nome) != "256 NULs";
                if (resposta == Resposta::Sim) {
                    EXPECT_EQ(textos.contains(semBanco), fechado);
                    EXPECT_TRUE(formularios.abertos.contains("toolIncPrestador") || (fechado && !indica));
                    EXPECT_EQ(mdi != nullptr, !fechado || indica);
                    EXPECT_EQ(textos.contains(encerra), fechado && !indica);
                } else if (resposta == Resposta::Nao) {
                    EXPECT_FALSE(textos.contains(semBanco));
                    EXPECT_EQ(formularios.abertos.value(0), "toolOpcoes");
                    EXPECT_EQ(mdi, nullptr);
                    EXPECT_TRUE(textos.contains(encerra));
                } else {
                    EXPECT_EQ(mdi, nullptr);
                    EXPECT_TRUE(formularios.abertos.isEmpty());
                }
                fechaTudo();
            }
        }
    }
}

// The clerk's paths file reaches the start-up as the clerk's editor or a copy from Windows left it: saved
// in Windows-1252 (Windows' "ANSI"), wholly or line by line beside UTF-8; named in capitals; a link to
// a file elsewhere. Each is read as it is written: the clerk's paths and counter, never the defaults
// with the counter 0 nor a path read wrong, and no folder made under one. A file in Windows-1252 is put
// aside whole and made again in UTF-8, told once; a link is told at once in a plain box (its target,
// that nothing is written through it, a copy to be put in its place), not first at a press. Never the
// error window.
TEST_F(Inicializacao, ArquivoDeCaminhosDoBalconistaLidoComoEstaGravado) {
    const QString arquivo = caminho("gerenciador.txt");
    const auto doBalconista = [](const QByteArray& padrao, const QByteArray& smh) {
        return QByteArray(padrao)
            .replace("contadorNubrixel=0", "contadorNubrixel=41")
            .replace("pastaSMH=SMH/", "pastaSMH=" + smh);
    };
    // The line of the SMH folder in Windows-1252, the others ASCII or UTF-8.
    const QString emCp1252 =
        "O arquivo %1gerenciador.txt tem uma linha gravada em Windows-1252 (a página de código "
        "ANSI do Windows), e não em UTF-8, como o programa o grava: a linha 7. Ele foi guardado "
        "como %1gerenciador.danificado.txt; as linhas legíveis foram lidas, cada uma na "
        "codificação em que está gravada, e um novo arquivo de caminhos foi feito com elas. O "
        "contador de transmissões será conferido no histórico de arquivos enviados antes da "
        "próxima transmissão.";
    const struct {
        const char* nome;
        const char* plantado; // the name it stands at
        std::function<QByteArray(const QByteArray& padrao)> bytes;
        bool link;
        QString smh;   // as read, relative to the program folder
        QString dito;  // the box that tells it (empty: none), the program folder as %1
        bool guardado; // put aside
    } casos[] = {
        {"Windows-1252", "gerenciador.txt",
         [&](const QByteArray& p) { return doBalconista(p, "SMH_cl\xEDnica/"); }, false, "SMH_clínica/",
         emCp1252, true},
        {"UTF-8 e Windows-1252", "gerenciador.txt",
         [&](const QByteArray& p) {
             return doBalconista(p, "SMH_cl\xEDnica/")
                 .replace("caminhoPDF=arquivosPDF/", "caminhoPDF=" + QByteArray("Laudos da Clínica/"));
         },
         false, "SMH_clínica/", emCp1252, true},
        {"nome em maiúsculas", "GERENCIADOR.TXT",
         [&](const QByteArray& p) { return doBalconista(p, "SMH_da_clinica/"); }, false, "SMH_da_clinica/",
         QString(), false},
        {"link para um arquivo", "gerenciador.txt",
         [&](const QByteArray& p) { return doBalconista(p, "SMH_da_clinica/"); }, true, "SMH_da_clinica/",
         "O arquivo de caminhos %1gerenciador.txt é um link simbólico para «%1fora/gerenciador.txt»: os "
         "caminhos foram lidos do arquivo para o qual ele aponta, mas o programa não grava através de um "
         "link "
         "nem no lugar dele: as opções e o contador de transmissões não poderão ser gravados, e nenhum "
         "arquivo será transmitido enquanto ele for um link. Troque o link por uma cópia do arquivo para o "
         "qual ele aponta.",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& n : QDir(pasta()).entryList({"gerenciador.danificado*", "GERENCIADOR.TXT"}))
            QFile::remove(caminho(n));
        const QByteArray padrao = IniciouAntes();
        QFile::remove(arquivo);
        QDir(caminho("fora")).removeRecursively();
        const QByteArray bytes = c.bytes(padrao);
        if (c.link) {
            ASSERT_TRUE(QDir().mkpath(caminho("fora")));
            gravaArquivo("fora/gerenciador.txt", bytes);
            ASSERT_TRUE(QFile::link(caminho("fora/gerenciador.txt"), arquivo));
        } else {
            gravaArquivo(c.plantado, bytes);
        }
        for (const QString& suas : {c.smh, QString("Laudos da Clínica")})
            ASSERT_TRUE(QDir().mkpath(caminho(suas))) << "as pastas do balconista";
        const QStringList pastasAntes = QDir(pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        dialogos().limpa();
        RespondeAPerguntaDoPrestador(Resposta::Cancelar);
        EXPECT_EQ(Main(), nullptr);
        const QList<teste::Exibicao> vistas = dialogos().exibidas();
        SemJanelaDeErro(vistas);
        ASSERT_EQ(vistas.size(), c.dito.isEmpty() ? 1 : 2) << dialogos().mensagens().join("|").toStdString();
        if (!c.dito.isEmpty()) {
            EXPECT_EQ(vistas[0].texto.toStdString(), c.dito.arg(pasta()).toStdString());
            EXPECT_EQ(vistas[0].tipo, teste::Exibicao::Mensagem);
            EXPECT_EQ(vistas[0].icone, Icone::Exclamacao);
        }
        EXPECT_EQ(vistas.last().texto, TextoCadastrarPrestador());
        EXPECT_EQ(pastaSMH, pasta() + c.smh);
        EXPECT_EQ(contadorNubrixel, "41");
        EXPECT_EQ(ContadorGravado(), "41");
        EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
        EXPECT_EQ(QDir(pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), pastasAntes)
            << "nenhuma pasta feita sob um caminho lido errado";
        if (c.guardado) {
            EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), bytes) << "guardado inteiro";
            const QByteArray escrito = leArquivo("gerenciador.txt");
            EXPECT_TRUE(escrito.contains("\r\npastaSMH=" + c.smh.toUtf8() + "\r\n")) << escrito.toStdString();
        } else if (c.link) {
            EXPECT_EQ(QFileInfo(arquivo).symLinkTarget(), caminho("fora/gerenciador.txt"));
            EXPECT_EQ(leArquivo("fora/gerenciador.txt"), bytes);
        } else {
            EXPECT_EQ(leArquivo(c.plantado), bytes);
        }
        fechaTudo();
    }
    QDir(caminho("fora")).removeRecursively();
}
