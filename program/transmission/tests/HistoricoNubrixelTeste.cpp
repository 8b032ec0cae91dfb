// The transmission history and the return reception against the fake document-exchange server:
// the paged queries into the return file, the list with its sort keys and filters, the
// reception of the pending files.
#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/core/ContadorGerenciador.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "testsupport/ModoDono.h"
#include "testsupport/PastasTeste.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zub;
using qnt500::teste::Pedido;
using RespostaServidor = qnt500::teste::Resposta;

namespace {

// The reply of one page: the payload, and whether the service has more.
RespostaServidor Pagina(const Pedido& p, const std::string& payload, bool continua) {
    RespostaServidor r = qnt500::teste::RespostaPara(p, payload);
    r.cabAplicacao[80] = continua ? '1' : '0';
    return r;
}

std::string Registro(const char* rot, const char* data, const char* hora, const char* arquivo,
                     const char* modo, const char* tam, const char* tipo) {
    return std::string("<Rot>") + rot + "</Rot><DMATransm>" + data + "</DMATransm><HMSTransm>" + hora +
           "</HMSTransm><ArqDest>" + arquivo + "</ArqDest><Modo>" + modo + "</Modo><Tam>" + tam +
           "</Tam><CodTrans>" + tipo + "</CodTrans>\r\n";
}

// Four records over three pages: dates that sort differently as text, sizes that sort
// differently as text, a name whose order depends on case.
const std::string Pagina1 = Registro("10000001", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1") +
                            Registro("10000002", "28/02/2026", "23:59:59", "SMHd0.035", "E", "9", "T2");
const std::string Pagina2 = Registro("10000003", "05/03/2025", "10:00:01", "SMHA3.075", "R", "250", "T3");
const std::string Pagina3 = Registro("10000004", "05/03/2026", "09:59:59", "Retorno4.txt", "X", "1", "T4");

QStringList Arquivos(const LinhasHistorico& l) {
    QStringList r;
    for (const auto& x : l)
        r << x.arquivo;
    return r;
}

class Historico : public teste::AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        pastasCurtas = true;
        preparaCliente();
        ValidaPrestadorNubrixel();
        ASSERT_TRUE(bUsuarioNubrixelValido);
        sOrdemHistorico.clear();
        iColunaHistorico = 0;
    }
    // The server answers the history queries with `paginas` (the last one ends the list).
    void respondeComPaginas(const QString& consulta, std::vector<std::string> paginas) {
        auto n = std::make_shared<std::size_t>(0);
        servidor->DefineTratador([this, consulta, paginas, n](const Pedido& p) {
            if (p.Nome() != consulta.toStdString())
                return servidor->Catalogar(p);
            const std::size_t i = (*n)++;
            if (i >= paginas.size())
                return qnt500::teste::RespostaPara(p, "pedido demais", 602);
            return Pagina(p, paginas[i], i + 1 < paginas.size());
        });
    }
    // The server answers every query `consulta` with the one page `pagina`.
    void respondeSempre(const QString& consulta, const std::string& pagina) {
        servidor->DefineTratador([this, consulta, pagina](const Pedido& p) {
            return p.Nome() == consulta.toStdString() ? Pagina(p, pagina, false) : servidor->Catalogar(p);
        });
    }
    std::vector<Pedido> pedidosDe(const char* nome) const {
        std::vector<Pedido> r;
        for (const auto& p : servidor->Pedidos())
            if (p.Nome() == nome)
                r.push_back(p);
        return r;
    }
};

// What a box says when the program folder's return file is used because of the installation itself (a
// client folder the clerk may not write in, another user's entry at the name): nothing to do, said once
// in the run, and then the way out for whoever wants the client folder's file, `saida` ("peça a ...").
QString NadaAFazer(const QString& saida) {
    return "Não é preciso fazer nada: o programa seguirá lendo o histórico nesse arquivo, e este aviso não "
           "se "
           "repete enquanto o programa estiver aberto. Se quiser que o histórico seja lido na pasta do "
           "Nubrixel, " +
           saida;
}

// No box about the return file names a setting the clerk cannot change: the client folder is shown in the
// options, never chosen there.
void SemSaidaQueNaoExiste(const QStringList& caixas) {
    for (const QString& c : caixas) {
        EXPECT_FALSE(c.contains("Opções") || c.contains("Escolha") || c.contains("escolha"))
            << c.toStdString();
    }
}

// The return file lists the provider's sent files, and an unsure counter is decided from it; whatever
// stands at its name in the client folder, the history is read. One the program makes is owner-only
// whatever the umask; the user's own of one name is used where it stands, narrowed to owner-only; the
// user's own link, FIFO or file with another name elsewhere loses this name (what it led to, or its other
// name, keeps its bytes). What the program may not use nor take the name from (another user's file,
// FIFO or link, whatever its mode; the user's own folder) stays exactly as it was (inode, bytes, mode,
// owner, a link's target), the history is read into the program folder's return file, owner-only, and a
// plain box says what stands there and the way out, once in the clerk's work: a second query of the
// same work ("Todos") does not tell it again. The clerk's own folder in the way ("Tire-o de lá") is told
// again in the next work; another user's entry, which only its owner or whoever installed the client
// may take away and which keeps nothing from being read, is the installation's road: said once in the
// run, with nothing to do, and not again in the next work. Whatever is used holds this query's pages
// alone, and the window lists them.
TEST_F(Historico, ArquivoDeRetornoDeQualquerFormaOHistoricoELido) {
    const teste::UmaskDoTeste usual(022);
    const QString arquivo = caminhoNubrixel + "qntretorno.xml";
    const QString alternativo = caminho("qntretorno.xml");
    ASSERT_NE(arquivo, alternativo);
    const QString outroNome = caminho("outro-nome.xml");
    const QByteArray nome = QFile::encodeName(arquivo);
    const auto grava = [&](const QString& onde, mode_t modo) {
        QFile f(onde);
        if (!f.open(QIODevice::WriteOnly) || f.write("de antes\r\n") != 10)
            return false;
        f.close();
        return ::chmod(QFile::encodeName(onde).constData(), modo) == 0;
    };
    const auto doOutro = [&] { return ::lchown(nome.constData(), 65534, 65534) == 0; };
    const struct {
        const char* nome;
        std::function<bool()> planta; // false: the row cannot run here (another user's needs root)
        QString oque;                 // what the box says stands there; empty: the client folder's is used
        bool doUsuario;               // the box's way out is taking it away, told at every work
        bool mesmoInode;              // the user's own file used where it stands
        QString guardado;             // a file that keeps its inode and bytes
    } casos[] = {
        {"nenhum arquivo", [] { return true; }, {}, false, false, {}},
        {"arquivo do usuário legível pelo grupo", [&] { return grava(arquivo, 0640); }, {}, false, true, {}},
        {"arquivo do usuário da versão anterior", [&] { return grava(arquivo, 0644); }, {}, false, true, {}},
        {"arquivo do usuário com outro nome em outro lugar",
         [&] { return grava(arquivo, 0644) && ::link(nome.constData(), QFile::encodeName(outroNome)) == 0; },
         {},
         false,
         false,
         outroNome},
        {"link do usuário para um arquivo dele",
         [&] { return grava(outroNome, 0644) && QFile::link(outroNome, arquivo); },
         {},
         false,
         false,
         outroNome},
        {"FIFO do usuário", [&] { return ::mkfifo(nome.constData(), 0644) == 0; }, {}, false, false, {}},
        {"pasta do usuário", [&] { return QDir().mkpath(arquivo) && grava(arquivo + "/dentro.txt", 0644); },
         "é uma pasta, e não um arquivo.", true, false, arquivo + "/dentro.txt"},
        {"arquivo de outro usuário", [&] { return grava(arquivo, 0666) && doOutro(); },
         "pertence a outro usuário.", false, false, arquivo},
        {"arquivo de outro usuário só dele", [&] { return grava(arquivo, 0600) && doOutro(); },
         "pertence a outro usuário.", false, false, arquivo},
        {"arquivo de outro usuário com outro nome em outro lugar",
         [&] {
             return grava(arquivo, 0666) && ::link(nome.constData(), QFile::encodeName(outroNome)) == 0 &&
                    doOutro();
         },
         "pertence a outro usuário.", false, false, arquivo},
        {"FIFO de outro usuário",
         [&] { return ::mkfifo(nome.constData(), 0666) == 0 && doOutro(); },
         "é um FIFO (pipe nomeado), e não um arquivo comum. Ele pertence a outro usuário.",
         false,
         false,
         {}},
        {"link de outro usuário para um arquivo do usuário",
         [&] { return grava(outroNome, 0644) && QFile::link(outroNome, arquivo) && doOutro(); },
         "é um link simbólico para «" + outroNome + "». Ele pertence a outro usuário.", false, false,
         outroNome},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(arquivo).removeRecursively();
        QFile::remove(arquivo);
        QFile::remove(outroNome);
        QFile::remove(alternativo);
        if (!c.planta()) {
            ASSERT_NE(::geteuid(), 0u) << "only another user's rows may not run, and only for a plain user";
            continue;
        }
        // Each row a run of its own: rows of one cause would otherwise find it told.
        ReiniciaAvisosRetorno();
        const teste::Retrato antes = teste::RetratoDe(arquivo);
        const teste::Retrato guardadoAntes = teste::RetratoDe(c.guardado);
        respondeSempre(ConsultaEnviados, Pagina1);
        dialogos().limpa();
        LimpaContextoErro();
        HistoricoNubrixel h;
        // The window's "Todos": two queries in one work.
        Tenta("Consulta", [&] {
            h.ConsultaHistoricoNubrixel("e", true);
            h.ConsultaHistoricoNubrixel("e", false);
        });
        for (const auto& e : dialogos().exibidas())
            EXPECT_EQ(e.tipo, teste::Exibicao::Mensagem) << "never the error window";
        EXPECT_EQ(h.arquivos().size(), 4) << "both queries listed";
        EXPECT_EQ(h.aviso(), "");
        const QString usado = c.oque.isEmpty() ? arquivo : alternativo;
        EXPECT_EQ(arquivoRetornoNubrixel, usado);
        EXPECT_EQ(LeArquivo(usado).toStdString(), Pagina1);
        EXPECT_EQ(teste::ModoDonoDe(usado), (teste::ModoDono{0600, ::geteuid(), ::getegid()}));
        if (!c.guardado.isEmpty()) {
            EXPECT_EQ(teste::RetratoDe(c.guardado).bytes, guardadoAntes.bytes);
            EXPECT_EQ(teste::RetratoDe(c.guardado).ino, guardadoAntes.ino);
        }
        if (c.oque.isEmpty()) {
            EXPECT_EQ(dialogos().mensagens(), QStringList{});
            EXPECT_FALSE(QFile::exists(alternativo));
            if (c.mesmoInode) {
                EXPECT_EQ(teste::RetratoDe(arquivo).ino, antes.ino)
                    << "the user's own file used where it stands";
            }
            continue;
        }
        const QString caixa =
            "O arquivo do histórico de transmissões " + arquivo + " " + c.oque +
            " O programa não grava nada nele nem no lugar dele, e ele continua como estava. "
            "O histórico foi lido no arquivo " +
            alternativo + ", que é só seu. " +
            (c.doUsuario ? QString("Tire-o de lá.")
                         : NadaAFazer("peça a quem instalou o Nubrixel que o tire de lá."));
        EXPECT_EQ(dialogos().mensagens(), QStringList{caixa}) << "told once in the work";
        EXPECT_FALSE(caixa.contains("apague")) << "no advice the clerk cannot follow in a shared folder";
        SemSaidaQueNaoExiste(dialogos().mensagens());
        EXPECT_EQ(teste::RetratoDe(arquivo), antes) << "left exactly as it was";

        // The next work tells the clerk's own entry again; another user's, once told, is not.
        LimpaContextoErro();
        respondeComPaginas(ConsultaEnviados, {Pagina1});
        Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); });
        EXPECT_EQ(dialogos().mensagens(), (c.doUsuario ? QStringList{caixa, caixa} : QStringList{caixa}));
        EXPECT_EQ(h.arquivos().size(), 2);
        EXPECT_EQ(teste::RetratoDe(arquivo), antes);
    }
    QDir(arquivo).removeRecursively();
}

// A clerk (not root) in a client folder every user may write in and none may delete another's entries
// from (1777, as the README allows), where another user's regular file, FIFO, link or folder stands at
// the return file's name: neither the window nor the reception ends in the error window, the history is
// read into the program folder's return file and listed, and what stands there is exactly as it was.
TEST_F(Historico, AtendenteNaPastaCompartilhadaComOArquivoDeOutro) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "pede root, para plantar os arquivos de outro usuário";
    const QString doTeste = QFileInfo(QDir::cleanPath(pasta())).absolutePath();
    const QString compartilhada = doTeste + "/compartilhada/";
    ASSERT_TRUE(QDir().mkpath(compartilhada));
    ASSERT_EQ(::chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
    const QString arquivo = compartilhada + "qntretorno.xml";
    const QByteArray nome = QFile::encodeName(arquivo);
    const QString dele = compartilhada + "dele.xml";
    const struct {
        const char* nome;
        std::function<bool()> planta; // as root: another user's, the clerk's being "nobody"
    } casos[] = {
        {"arquivo comum",
         [&] {
             QFile f(arquivo);
             return f.open(QIODevice::WriteOnly) && f.write("<Rot>1</Rot>\r\n") == 14;
         }},
        {"FIFO", [&] { return ::mkfifo(nome.constData(), 0666) == 0; }},
        {"link para um arquivo dele",
         [&] {
             QFile f(dele);
             return f.open(QIODevice::WriteOnly) && f.write("dele") == 4 && QFile::link(dele, arquivo);
         }},
        {"pasta", [&] { return QDir().mkpath(arquivo); }},
    };
    const QString saveNubrixel = caminhoNubrixel;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(arquivo).removeRecursively();
        QFile::remove(arquivo);
        QFile::remove(dele);
        QFile::remove(caminho("qntretorno.xml"));
        ASSERT_TRUE(c.planta());
        const teste::Retrato antes = teste::RetratoDe(arquivo);
        const teste::Retrato deleAntes = teste::RetratoDe(dele);
        caminhoNubrixel = compartilhada;
        respondeComPaginas(ConsultaEnviados, {Pagina1});
        dialogos().limpa();
        LimpaContextoErro();
        HistoricoNubrixel h;
        ASSERT_TRUE(teste::ComoOutroUsuario(
            pasta(), [&] { Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); }); }));
        caminhoNubrixel = saveNubrixel;
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem) << "a plain box";
        EXPECT_TRUE(dialogos().mensagens()[0].startsWith("O arquivo do histórico de transmissões " + arquivo))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_TRUE(dialogos().mensagens()[0].endsWith(
            NadaAFazer("peça a quem instalou o Nubrixel que o tire de lá.")))
            << dialogos().mensagens()[0].toStdString();
        SemSaidaQueNaoExiste(dialogos().mensagens());
        EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHD1.035", "SMHd0.035"}));
        EXPECT_EQ(h.contagem(), "2 registros.");
        EXPECT_EQ(arquivoRetornoNubrixel, caminho("qntretorno.xml"));
        EXPECT_EQ(teste::RetratoDe(arquivo), antes) << "left exactly as it was";
        EXPECT_EQ(teste::RetratoDe(dele), deleAntes);
    }
    QDir(arquivo).removeRecursively();
    QFile::remove(arquivo);
}

// Neither the client folder's return file nor the program folder's can be used (the user's own folders
// at both names): nothing is asked of the server, a plain box says what stands at both and the way out,
// never the error window; the window says the list could not be read (never only "0 registros."), and
// what stood there is as it was.
TEST_F(Historico, NenhumArquivoDeRetornoUtilDizQueNaoLeu) {
    const QString arquivo = caminhoNubrixel + "qntretorno.xml";
    const QString alternativo = caminho("qntretorno.xml");
    respondeSempre(ConsultaEnviados, Pagina1);
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("e", true);
    ASSERT_EQ(h.arquivos().size(), 2);
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(QDir().mkpath(arquivo));
    ASSERT_TRUE(QDir().mkpath(alternativo));
    dialogos().limpa();
    LimpaContextoErro();
    const auto pedidos = pedidosDe(ConsultaEnviados).size();
    Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); });
    EXPECT_EQ(pedidosDe(ConsultaEnviados).size(), pedidos) << "the server was not asked";
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem) << "a plain box";
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"O arquivo do histórico de transmissões " + arquivo +
                    " é uma pasta, e não um arquivo. O programa não grava nada nele nem no lugar dele, e "
                    "ele continua como estava. O arquivo " +
                    alternativo +
                    ", onde o programa o leria, também não pôde ser usado: ele é uma pasta, e não um "
                    "arquivo. Nada foi gravado nele. O histórico de transmissões não pôde ser lido. "
                    "Tire-o de lá."});
    EXPECT_TRUE(h.arquivos().isEmpty()) << "the rows of the earlier query are not shown as the server's";
    EXPECT_EQ(h.contagem(), "0 registros.");
    EXPECT_EQ(h.aviso(), "Histórico não atualizado (a lista dos arquivos enviados não pôde ser lida; veja a "
                         "mensagem de erro).");
    EXPECT_TRUE(QFileInfo(arquivo).isDir());
    EXPECT_TRUE(QFileInfo(alternativo).isDir());
    QDir(arquivo).removeRecursively();
    QDir(alternativo).removeRecursively();
}

// The client folders the clerk cannot make the return file in: a system-wide installation's folder
// (0755, of another owner: the test, as root, acts as the user "nobody"; anyone else meets the same in
// a folder of their own that they may not write in), a read-only mount, a full disk (no room for a new
// file, and no room for the pages in the clerk's own file emptied there), a disk with no room left for
// data (a new file can be made, and holds nothing). Made outside the program
// folder, with the parameter file `parametros` and, when `proprio`, the clerk's own return file of the
// version before; the mounts need root, and are undone at the end.
enum class SemGravacao { OutroDono, SomenteLeitura, DiscoCheio, SemEspaco };

const char* NomeSemGravacao(SemGravacao e) {
    switch (e) {
    case SemGravacao::OutroDono:
        return "pasta de outro dono, 0755";
    case SemGravacao::SomenteLeitura:
        return "montagem somente de leitura";
    case SemGravacao::DiscoCheio:
        return "disco cheio";
    case SemGravacao::SemEspaco:
        return "disco sem espaço, com inodes";
    }
    return "";
}

class PastaSemGravacao {
public:
    explicit PastaSemGravacao(QString pasta) : m_pasta(std::move(pasta)) {}
    ~PastaSemGravacao() {
        if (m_montada)
            ::umount2(QFile::encodeName(m_pasta).constData(), MNT_DETACH);
        QDir(m_pasta).removeRecursively();
    }
    PastaSemGravacao(const PastaSemGravacao&) = delete;
    PastaSemGravacao& operator=(const PastaSemGravacao&) = delete;

    // The client folder, with its "/".
    QString pasta() const { return m_pasta + QLatin1Char('/'); }
    QString retorno() const { return pasta() + "qntretorno.xml"; }
    // Empty when made so; otherwise why the row cannot run here.
    QString prepara(SemGravacao estado, const QByteArray& parametros, bool proprio) {
        const QByteArray nome = QFile::encodeName(m_pasta);
        if (!QDir().mkpath(m_pasta))
            return "a pasta não pôde ser feita";
        if (estado != SemGravacao::OutroDono) {
            if (::geteuid() != 0)
                return "pede root, para montar um tmpfs";
            const char* opcoes = estado == SemGravacao::DiscoCheio  ? "size=64k,nr_inodes=16,mode=0755"
                                 : estado == SemGravacao::SemEspaco ? "size=64k,mode=0755"
                                                                    : "mode=0755";
            if (::mount("tmpfs", nome.constData(), "tmpfs", 0, opcoes) != 0)
                return QString("o tmpfs não pôde ser montado: ") + std::strerror(errno);
            m_montada = true;
        }
        const auto grava = [&](const QString& arquivo, const QByteArray& bytes) {
            QFile f(pasta() + arquivo);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (!grava("NubrixelAutoParms.xml", parametros) ||
            (proprio && !grava("qntretorno.xml", "de antes\r\n")))
            return "os arquivos da pasta não puderam ser gravados";
        const QByteArray retornoNome = QFile::encodeName(retorno());
        if (proprio && ::chmod(retornoNome.constData(), 0644) != 0)
            return "chmod";
        switch (estado) {
        case SemGravacao::OutroDono:
            if (::geteuid() != 0)
                return ::chmod(nome.constData(), 0555) == 0 ? QString() : "chmod";
            if (::chmod(nome.constData(), 0755) != 0 ||
                (proprio && ::chown(retornoNome.constData(), teste::OutroUsuario, teste::OutroGrupo) != 0))
                return "chown";
            return {};
        case SemGravacao::SomenteLeitura:
            if (::mount(nullptr, nome.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return QString("o tmpfs não pôde ficar somente de leitura: ") + std::strerror(errno);
            return {};
        case SemGravacao::DiscoCheio:
        case SemGravacao::SemEspaco: {
            // Every page taken, then every inode of the full disk.
            QFile enche(pasta() + "enche");
            if (!enche.open(QIODevice::WriteOnly))
                return "enche";
            const QByteArray bloco(4096, 'x');
            while (enche.write(bloco) == bloco.size() && enche.flush()) {
            }
            enche.close();
            if (estado == SemGravacao::SemEspaco)
                return {};
            for (int k = 0; k < 64; ++k) {
                const int fd = ::open(QFile::encodeName(pasta() + "i" + QString::number(k)).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0)
                    return errno == ENOSPC ? QString() : "inode";
                ::close(fd);
            }
            return "os inodes não acabaram";
        }
        }
        return {};
    }

private:
    QString m_pasta;
    bool m_montada = false;
};

// Three pages of a history whose records fill some three thousand characters each: the first fits the
// page the clerk's own file frees when emptied on a full disk, the next does not.
std::vector<std::string> PaginasGrandes(const std::string& primeiro) {
    std::vector<std::string> paginas;
    for (int p = 0; p < 3; ++p) {
        std::string pagina = p == 0 ? primeiro : std::string();
        for (int k = 0; k < 12; ++k) {
            const std::string rot = std::to_string(20000000 + p * 100 + k);
            const std::string nome = "SMHA" + std::to_string(p * 100 + k) + ".075";
            pagina +=
                Registro(rot.c_str(), "01/12/2026", "10:00:00", nome.c_str(), "R", "10", "ABCDEFGHIJKLMNOP");
        }
        paginas.push_back(pagina);
    }
    return paginas;
}

class HistoricoSemGravacao : public teste::AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        parametros = leArquivo("nubrixel/NubrixelAutoParms.xml");
    }
    void TearDown() override {
        caminhoNubrixel = caminho("nubrixel/");
        cliente.reset();
        AmbienteTransmissao::TearDown();
    }
    // The server answers every query `consulta` with `paginas`, from the first again at each query.
    void respondeComAsPaginas(const QString& consulta, std::vector<std::string> paginas) {
        auto n = std::make_shared<std::size_t>(0);
        servidor->DefineTratador([this, consulta, paginas, n](const Pedido& p) {
            if (p.Nome() != consulta.toStdString())
                return catalogo(p);
            const std::size_t i = (*n)++ % paginas.size();
            return Pagina(p, paginas[i], i + 1 < paginas.size());
        });
    }
    // The box of the state `estado`: the client folder's file, why it is not used (`porque`), what the
    // query read into the program folder's (`lido`), and the way out that state has: nothing to do in a
    // folder the clerk may not write in (the installation's road; whoever installed the client may give
    // the permission), a writable disk, room on the disk.
    QString caixa(SemGravacao estado, const QString& porque, const QString& lido) const {
        const QString pasta = QDir::cleanPath(cliente->pasta());
        QString saida;
        switch (estado) {
        case SemGravacao::OutroDono:
            saida =
                NadaAFazer("peça a quem instalou o Nubrixel permissão de gravação na pasta " + pasta + ".");
            break;
        case SemGravacao::SomenteLeitura:
            saida = "Peça a quem cuida deste computador que deixe gravável o disco da pasta " + pasta + ".";
            break;
        case SemGravacao::DiscoCheio:
        case SemGravacao::SemEspaco:
            saida = "Libere espaço no disco da pasta " + pasta + ".";
            break;
        }
        return "O arquivo do histórico de transmissões " + cliente->retorno() + " " + porque + " " + lido +
               caminho("qntretorno.xml") + ", que é só seu. " + saida;
    }
    // Runs `f` as the clerk the state needs: the user "nobody" for another owner's folder when the test
    // runs as root, else as it is.
    // The short transfer folders, outside the program folder, are given to that user meanwhile.
    void comoAtendente(SemGravacao estado, const std::function<void()>& f) {
        if (estado != SemGravacao::OutroDono) {
            f();
            return;
        }
        // The fake server runs in this process: its folder too.
        const QStringList fora{pastaCurta, QString::fromStdString(servidor->PastaArquivos())};
        const auto da = [&fora](uid_t uid, gid_t gid) {
            if (::geteuid() != 0)
                return;
            for (const QString& raiz : fora) {
                ::lchown(QFile::encodeName(raiz).constData(), uid, gid);
                QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext())
                    ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
            }
        };
        da(teste::OutroUsuario, teste::OutroGrupo);
        const bool rodou = teste::ComoOutroUsuario(pasta(), f);
        da(0, 0);
        ASSERT_TRUE(rodou);
    }
    // Runs `linha` for each state of the client folder, with nothing at the return file's name and with
    // the clerk's own file there: the folder made anew beside the program folder, the program folder's
    // return file removed. A row that cannot run here (a mount, without root) is said and passed over.
    void emCadaPasta(const std::function<void(SemGravacao estado, bool proprio)>& linha) {
        for (const SemGravacao estado : {SemGravacao::OutroDono, SemGravacao::SomenteLeitura,
                                         SemGravacao::DiscoCheio, SemGravacao::SemEspaco})
            for (const bool proprio : {false, true}) {
                SCOPED_TRACE(std::string(NomeSemGravacao(estado)) +
                             (proprio ? ", arquivo do atendente" : ", nada"));
                cliente = std::make_unique<PastaSemGravacao>(
                    QFileInfo(QDir::cleanPath(pasta())).absolutePath() + "/sistema");
                // Each row a run of its own: the rows use one folder.
                ReiniciaAvisosRetorno();
                QFile::remove(caminho("qntretorno.xml"));
                if (const QString porque = cliente->prepara(estado, parametros, proprio); !porque.isEmpty()) {
                    ASSERT_NE(::geteuid(), 0u) << porque.toStdString();
                    std::cout << "não rodou aqui: " << porque.toStdString() << "\n";
                    continue;
                }
                linha(estado, proprio);
            }
    }
    // The day's names of the press.
    static QString Base(const char* n) { return sCodigoUsuarioPadrao + sCodigoNubrixel + n + "121226"; }
    struct Pressao {
        FimTransmissaoArquivo fim = FimTransmissaoArquivo::Recusada;
        QStringList caixas;
        QMap<QString, int> concluidos; // what the server concluded in the press
    };
    // A press of a billing file whose counter the program stored itself (041), where another computer of
    // the provider sent 042 that day, by the clerk of `estado` with the client folder in use.
    Pressao pressiona(SemGravacao estado) {
        const QString conta = pastaSMH + "SMH00123.035";
        sTipoArquivoTransmissao = "035";
        GravaArquivoAtomico(conta,
                            teste::CabecalhoTransmissao() + teste::NotaTransmissao() +
                                teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo.pdf") +
                                teste::ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.pdf"));
        GravaArquivoAtomico(caminhoPDF + "laudo.pdf", QByteArray(2000, 'a'));
        GravaArquivoAtomico(caminhoPDF + "laudo2.pdf", QByteArray(3000, 'b'));
        CriaMarcador(conta, "035", IdentidadeDe(conta));
        contadorNubrixel = "41";
        gravaGerenciador();
        ConfirmaContador();
        EXPECT_FALSE(ContadorIncerto());
        esqueceEnviados();
        // The other computer's 042, and the month's returns received: more than the page the clerk's own
        // file frees when emptied on a full disk.
        historico.extras = {
            ("<Rot>00000001</Rot><ArqDest>SMHD" + Base("042") + ".035</ArqDest><Modo>E</Modo>")
                .toStdString()};
        for (const std::string& pagina : PaginasGrandes({}))
            historico.extras.push_back(pagina);
        restauraServidor();
        caminhoNubrixel = cliente->pasta();
        const std::size_t inicio = servidor->Enviados().size();
        dialogos().limpa();
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
        LimpaContextoErro();
        Pressao p;
        comoAtendente(estado, [&] { p.fim = TransmiteArquivoSMH(conta, pastaSMH); });
        caminhoNubrixel = caminho("nubrixel/");
        p.caixas = dialogos().mensagens();
        p.concluidos = concluidosDesde(inicio);
        historico.extras.clear();
        sTipoArquivoTransmissao.clear();
        return p;
    }
    // The history window's query of the sent files, as a work of its own, by the clerk of `estado`: its
    // boxes, and in `linhas` how many rows it lists.
    QStringList consultaNaJanela(SemGravacao estado, qsizetype& linhas) {
        const std::vector<std::string> paginas = PaginasGrandes(Pagina1);
        caminhoNubrixel = cliente->pasta();
        respondeComAsPaginas(ConsultaEnviados, paginas);
        dialogos().limpa();
        LimpaContextoErro();
        HistoricoNubrixel h;
        comoAtendente(estado, [&] { Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); }); });
        caminhoNubrixel = caminho("nubrixel/");
        linhas = h.arquivos().size();
        return dialogos().mensagens();
    }

    QByteArray parametros;
    std::unique_ptr<PastaSemGravacao> cliente;
};

// Why each state keeps the client folder's return file from being made or used, as the box says it;
// empty where the clerk's own file is used where it stands.
QString PorqueSemGravacao(SemGravacao estado, bool proprio) {
    switch (estado) {
    case SemGravacao::OutroDono:
        return proprio ? QString() : "não pôde ser feito (não há permissão de gravação).";
    case SemGravacao::SomenteLeitura:
        return proprio
                   ? "não pode ser usado (o disco é somente de leitura). O programa não grava nada nele nem "
                     "no lugar dele, e ele continua como estava."
                   : "não pôde ser feito (o disco é somente de leitura).";
    case SemGravacao::DiscoCheio:
        return proprio ? "não pôde ser gravado (o disco está cheio)."
                       : "não pôde ser feito (o disco está cheio).";
    case SemGravacao::SemEspaco:
        return "não pôde ser gravado (o disco está cheio).";
    }
    return {};
}

// A client folder the clerk cannot make the return file in, or write it in (another owner's 0755, a
// read-only mount, a full disk), with nothing at its name or with the clerk's own file of the version
// before: the history window lists the whole history, read into the program folder's return file
// (owner-only, the clerk's); one plain box says why, that the history was read there, and the way out.
// The clerk's own file is used where it stands when it can be written (in another owner's folder), left
// as it was on a read-only disk, and left empty when the pages found no room in it (they all went on in
// the program folder's). No other file is made in the client folder but the one the program could make
// and not write, left empty.
TEST_F(HistoricoSemGravacao, HistoricoLidoNoArquivoDoPrograma) {
    const std::vector<std::string> paginas = PaginasGrandes(Pagina1);
    const std::string todas = paginas[0] + paginas[1] + paginas[2];
    const QString alternativo = caminho("qntretorno.xml");
    emCadaPasta([&](SemGravacao estado, bool proprio) {
        const auto entradas = [&] {
            QStringList l = QDir(cliente->pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            l.sort();
            return l;
        };
        QStringList antes = entradas();
        const teste::Retrato retratoAntes = teste::RetratoDe(cliente->retorno());
        caminhoNubrixel = cliente->pasta();
        respondeComAsPaginas(ConsultaEnviados, paginas);
        dialogos().limpa();
        LimpaContextoErro();
        HistoricoNubrixel h;
        QByteArray lidoNoUsado;
        comoAtendente(estado, [&] {
            Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); });
            lidoNoUsado = LeArquivo(arquivoRetornoNubrixel);
        });
        for (const auto& e : dialogos().exibidas())
            EXPECT_EQ(e.tipo, teste::Exibicao::Mensagem) << "never the error window";
        EXPECT_EQ(h.arquivos().size(), 38) << "the whole history listed";
        EXPECT_EQ(h.aviso(), "");
        EXPECT_EQ(lidoNoUsado.toStdString(), todas);
        const QString porque = PorqueSemGravacao(estado, proprio);
        const bool feitoVazio = estado == SemGravacao::SemEspaco && !proprio;
        if (feitoVazio) {
            antes << "qntretorno.xml";
            antes.sort();
        }
        EXPECT_EQ(entradas(), antes) << "nothing else made in the client folder";
        if (porque.isEmpty()) {
            EXPECT_EQ(arquivoRetornoNubrixel, cliente->retorno());
            EXPECT_EQ(dialogos().mensagens(), QStringList{});
            EXPECT_EQ(teste::RetratoDe(cliente->retorno()).ino, retratoAntes.ino);
            EXPECT_FALSE(QFile::exists(alternativo));
            return;
        }
        EXPECT_EQ(arquivoRetornoNubrixel, alternativo);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{caixa(estado, porque, "O histórico foi lido no arquivo ")});
        EXPECT_EQ(teste::ModoArquivo(alternativo), 0600);
        if (feitoVazio) {
            EXPECT_EQ(teste::RetratoDe(cliente->retorno()).bytes, QByteArray());
        }
        if (!proprio)
            return;
        const teste::Retrato retratoDepois = teste::RetratoDe(cliente->retorno());
        EXPECT_EQ(retratoDepois.ino, retratoAntes.ino);
        EXPECT_EQ(retratoDepois.bytes,
                  estado == SemGravacao::SomenteLeitura ? retratoAntes.bytes : QByteArray())
            << "no part of a list left in the clerk's own file";
    });
}

// The same client folders at a press whose counter the program stored itself (041), where another
// computer of the provider sent 042 that day: the history is read in the program folder's return file,
// the box says so, and the press sends 043, once; the number another computer sent never goes again.
TEST_F(HistoricoSemGravacao, PressaoPassaDoNumeroDeOutroComputador) {
    emCadaPasta([&](SemGravacao estado, bool proprio) {
        const Pressao p = pressiona(estado);
        EXPECT_EQ(p.fim, FimTransmissaoArquivo::Enviada) << p.caixas.join("|").toStdString();
        for (const std::string& e : servidor->Erros())
            ADD_FAILURE() << e;
        EXPECT_EQ(p.concluidos,
                  (QMap<QString, int>{{"SMHD" + Base("043") + ".035", 1}, {"SMHP" + Base("043"), 1}}));
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=43\r\n"));
        ASSERT_FALSE(p.caixas.isEmpty());
        EXPECT_TRUE(p.caixas.last().contains("<SMHD" + Base("043") + ".035>"))
            << p.caixas.last().toStdString();
        EXPECT_TRUE(p.caixas.last().contains("foram transmitidos com sucesso"))
            << p.caixas.last().toStdString();
        const QString porque = PorqueSemGravacao(estado, proprio);
        if (porque.isEmpty()) {
            EXPECT_EQ(p.caixas.size(), 1) << p.caixas.join("|").toStdString();
        } else {
            EXPECT_EQ(p.caixas.first(), caixa(estado, porque, "O histórico foi lido no arquivo "));
        }
    });
}

// Over the works of one run (the history window opened, a press, the window again, a press again), the
// client folder the clerk may not write in (a system-wide installation's) is told in the first work only:
// the history is read all the same each time, and nothing waits on the clerk. What is not the
// installation's road is told at each work it is met in: a read-only disk, a full one, a disk whose
// room ends during the query. Whatever the folder, no box names a setting the clerk cannot change.
TEST_F(HistoricoSemGravacao, PastaDaInstalacaoDitaUmaVezOutrasCausasSempre) {
    emCadaPasta([&](SemGravacao estado, bool proprio) {
        const QString porque = PorqueSemGravacao(estado, proprio);
        const QString esperada =
            porque.isEmpty() ? QString() : caixa(estado, porque, "O histórico foi lido no arquivo ");
        const bool umaVez = estado == SemGravacao::OutroDono;
        QStringList todas;
        for (int obra = 0; obra < 4; ++obra) {
            SCOPED_TRACE(obra % 2 == 0 ? "janela " + std::to_string(obra)
                                       : "pressão " + std::to_string(obra));
            QStringList caixas;
            if (obra % 2 == 0) {
                qsizetype linhas = 0;
                caixas = consultaNaJanela(estado, linhas);
                EXPECT_EQ(linhas, 38) << "the whole history listed";
            } else {
                const Pressao p = pressiona(estado);
                EXPECT_EQ(p.fim, FimTransmissaoArquivo::Enviada) << p.caixas.join("|").toStdString();
                EXPECT_EQ(p.concluidos, (QMap<QString, int>{{"SMHD" + Base("043") + ".035", 1},
                                                            {"SMHP" + Base("043"), 1}}));
                ASSERT_FALSE(p.caixas.isEmpty());
                caixas = p.caixas.mid(0, p.caixas.size() - 1); // the end box
            }
            const bool dita = !esperada.isEmpty() && (!umaVez || obra == 0);
            EXPECT_EQ(caixas, dita ? QStringList{esperada} : QStringList{}) << caixas.join("|").toStdString();
            todas << caixas;
        }
        SemSaidaQueNaoExiste(todas);
    });
}

// The installation's road is said once for that folder and that cause, and never hides what comes
// after: another user's file put at the return file's name in that folder is a cause of its own, told
// once; a client folder that comes back to use (the clerk given write permission) forgets what was told,
// and the folder closed again is told again.
TEST_F(HistoricoSemGravacao, PastaDaInstalacaoDeNovoSoComOutraCausa) {
    cliente =
        std::make_unique<PastaSemGravacao>(QFileInfo(QDir::cleanPath(pasta())).absolutePath() + "/sistema");
    ASSERT_EQ(cliente->prepara(SemGravacao::OutroDono, parametros, false), "");
    const QByteArray pastaNome = QFile::encodeName(QDir::cleanPath(cliente->pasta()));
    const QByteArray retornoNome = QFile::encodeName(cliente->retorno());
    const QString pastaCliente = QDir::cleanPath(cliente->pasta());
    const bool root = ::geteuid() == 0;
    const auto consulta = [&] {
        qsizetype linhas = 0;
        const QStringList caixas = consultaNaJanela(SemGravacao::OutroDono, linhas);
        EXPECT_EQ(linhas, 38);
        SemSaidaQueNaoExiste(caixas);
        return caixas;
    };
    const QString fechada = caixa(SemGravacao::OutroDono, PorqueSemGravacao(SemGravacao::OutroDono, false),
                                  "O histórico foi lido no arquivo ");
    EXPECT_EQ(consulta(), QStringList{fechada});
    EXPECT_EQ(consulta(), QStringList{});

    if (root) {
        // The installer's own file at the name: another cause, told once, with its own way out.
        {
            QFile f(cliente->retorno());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write("do instalador\r\n"), 15);
        }
        const teste::Retrato antes = teste::RetratoDe(cliente->retorno());
        const QString doInstalador =
            "O arquivo do histórico de transmissões " + cliente->retorno() +
            " pertence a outro usuário. O programa não grava nada nele nem no lugar dele, e ele continua "
            "como "
            "estava. O histórico foi lido no arquivo " +
            caminho("qntretorno.xml") + ", que é só seu. " +
            NadaAFazer(
                "peça a quem instalou o Nubrixel que o tire de lá e lhe dê permissão de gravação na pasta " +
                pastaCliente + ".");
        EXPECT_EQ(consulta(), QStringList{doInstalador});
        EXPECT_EQ(consulta(), QStringList{});
        EXPECT_EQ(teste::RetratoDe(cliente->retorno()), antes) << "left exactly as it was";
        ASSERT_TRUE(QFile::remove(cliente->retorno()));
        EXPECT_EQ(consulta(), QStringList{}) << "the folder closed, as told already";
    }

    // Write permission given: the client folder's file is used, and nothing said.
    ASSERT_EQ(root ? ::chown(pastaNome.constData(), teste::OutroUsuario, teste::OutroGrupo)
                   : ::chmod(pastaNome.constData(), 0755),
              0);
    EXPECT_EQ(consulta(), QStringList{});
    EXPECT_TRUE(QFile::exists(cliente->retorno()));
    // Taken away again (the file gone with it): told again, once.
    ASSERT_EQ(::unlink(retornoNome.constData()), 0);
    ASSERT_EQ(root ? ::chown(pastaNome.constData(), 0, 0) : ::chmod(pastaNome.constData(), 0555), 0);
    EXPECT_EQ(consulta(), QStringList{fechada});
    EXPECT_EQ(consulta(), QStringList{});
}

// The box about the program folder's return file says the history was read there only when it was:
// the whole list came (or the server had nothing to list), never when the query failed at once (590)
// or after a page. It comes once the query has run, before the server's failure.
TEST_F(Historico, LidoNoArquivoDoProgramaSoQuandoFoiLido) {
    const QString arquivo = caminhoNubrixel + "qntretorno.xml";
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));
    const QString lugar =
        "O arquivo do histórico de transmissões " + arquivo +
        " é uma pasta, e não um arquivo. O programa não grava nada nele nem no lugar dele, e "
        "ele continua como estava. ";
    const QString onde = caminho("qntretorno.xml") + ", que é só seu. Tire-o de lá.";
    // The server's answers to the history query: a page of Pagina1 that says more follows, or the code.
    const auto responde = [this](std::vector<int> codigos) {
        auto n = std::make_shared<std::size_t>(0);
        servidor->DefineTratador([this, codigos, n](const Pedido& p) {
            if (p.Nome() != ConsultaEnviados)
                return servidor->Catalogar(p);
            const std::size_t i = std::min((*n)++, codigos.size() - 1);
            return codigos[i] == 1 ? Pagina(p, Pagina1, i + 1 < codigos.size())
                                   : qnt500::teste::RespostaPara(p, "Falha do servico", codigos[i]);
        });
    };
    const struct {
        const char* forma;
        std::vector<int> codigos;
        QString lido;
        int linhas;
        bool falha; // the window shows the server's failure
    } casos[] = {
        {"lista inteira", {1, 1}, "O histórico foi lido no arquivo ", 4, false},
        {"nada a listar", {510}, "O histórico foi lido no arquivo ", 0, false},
        {"falha na primeira página",
         {590},
         "A consulta ao servidor não trouxe o histórico; quando trouxer, ele será lido no arquivo ",
         0,
         true},
        {"falha depois da primeira página",
         {1, 590},
         "O servidor não enviou o histórico inteiro; o que veio foi lido no arquivo ",
         2,
         true},
        {"continuação perdida",
         {1, 510},
         "O servidor não enviou o histórico inteiro; o que veio foi lido no arquivo ",
         2,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        responde(c.codigos);
        dialogos().limpa();
        LimpaContextoErro();
        HistoricoNubrixel h;
        Tenta("Consulta", [&] { h.ConsultaHistoricoNubrixel("e", true); });
        const QStringList caixas = dialogos().mensagens();
        ASSERT_EQ(caixas.size(), c.falha ? 2 : 1) << caixas.join("|").toStdString();
        EXPECT_EQ(caixas[0], lugar + c.lido + onde);
        if (c.falha) {
            EXPECT_TRUE(caixas[1].contains("Falha do servico")) << caixas[1].toStdString();
        }
        EXPECT_EQ(h.arquivos().size(), c.linhas);
        EXPECT_EQ(arquivoRetornoNubrixel, caminho("qntretorno.xml"));
    }
    QDir(arquivo).removeRecursively();
}

TEST_F(Historico, TresPaginasJuntasNoArquivoDeRetornoEListadasDaMaisNova) {
    respondeComPaginas(ConsultaEnviados, {Pagina1, Pagina2, Pagina3});
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("e", true);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();

    // The three payloads one after the other, nothing between them.
    EXPECT_EQ(LeArquivo(caminhoNubrixel + "qntretorno.xml").toStdString(), Pagina1 + Pagina2 + Pagina3);

    const auto ps = pedidosDe(ConsultaEnviados);
    ASSERT_EQ(ps.size(), 3u);
    const std::string& cab = ps[0].cabAplicacao;
    EXPECT_EQ(cab.substr(0, 19), "qntW0QNT360QNT360  ");
    EXPECT_EQ(cab.substr(23, 3), "030");
    EXPECT_EQ(cab.substr(50, 22), "ZUBORA  457316804513  ");
    EXPECT_EQ(cab.substr(72, 8), sTicketRequisicao.left(8).toStdString());
    EXPECT_EQ(cab[80], '0');
    const std::string esperado = QString(ConsultaEnviados).leftJustified(200).toStdString() +
                                 "<tam_pref>16</tam_pref><cod_prest>" + sCodigoNubrixel.toStdString() +
                                 "</cod_prest><datain>01072000</datain><horain>000001</horain>"
                                 "<datafim>30122401</datafim><horafim>235959</horafim>";
    EXPECT_EQ(esperado.size(), 358u);
    EXPECT_EQ(ps[0].dados, esperado);
    // A continuation carries the previous reply back.
    EXPECT_EQ(ps[1].dados, ps[0].dados.substr(0, 200) + Pagina1);
    EXPECT_EQ(ps[2].dados, ps[0].dados.substr(0, 200) + Pagina2);
    EXPECT_EQ(ps[1].cabAplicacao[80], '1');

    ASSERT_EQ(h.arquivos().size(), 4);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHD1.035", "Retorno4.txt", "SMHd0.035", "SMHA3.075"}));
    const LinhaHistorico& l = h.arquivos()[0];
    EXPECT_EQ(l, (LinhaHistorico{"05/03/2026 - 10:00:00", "SMHD1.035", "enviado", "10 KB", "T1"}));
    EXPECT_EQ(h.arquivos()[1].modo, "X");
    EXPECT_EQ(h.arquivos()[3].modo, "recebido");
    EXPECT_EQ(h.contagem(), "4 registros.");
    EXPECT_EQ(sOrdemHistorico, "D");

    // Column titles: the first click after a query sorts ascending, the next descending.
    h.ClicaColuna(3);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"Retorno4.txt", "SMHd0.035", "SMHD1.035", "SMHA3.075"}))
        << "1 KB, 9 KB, 10 KB, 250 KB";
    h.ClicaColuna(3);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHA3.075", "SMHD1.035", "SMHd0.035", "Retorno4.txt"}));
    h.ClicaColuna(1);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"Retorno4.txt", "SMHA3.075", "SMHd0.035", "SMHD1.035"}))
        << "names without regard to case";
    h.ClicaColuna(2);
    EXPECT_EQ(sOrdemHistorico, "D");
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHA3.075", "SMHd0.035", "SMHD1.035", "Retorno4.txt"}))
        << "\"recebido\" > \"enviado\" > \"X\" by character code; equal modes keep their order";
}

// Whether the history lists a file sent: over every page the server gives (not just the hundred rows of
// the window), its name compared whole in any case, only a file sent ("E"); 510 lists nothing; a failed
// query is out of reach, never "not listed".
TEST_F(Historico, ArquivoNoHistoricoPerguntaAListaInteira) {
    // Three hundred records more, fifty a page (a page holds some ten thousand characters).
    std::vector<std::string> paginas{Pagina1};
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 0)
            paginas.emplace_back();
        paginas.back() += Registro("10000100", "01/03/2026", "10:00:00",
                                   ("SMHD" + std::to_string(1000 + i) + ".035").c_str(), "E", "1", "T1");
    }
    paginas.push_back(Pagina2);
    paginas.push_back(Pagina3);
    const struct {
        const char* nome;
        PresencaHistorico::Caso caso;
    } casos[] = {{"smhd1.035", PresencaHistorico::Listado},
                 {"SMHD1299.035", PresencaHistorico::Listado}, // past the window's hundred rows
                 {"SMHA3.075", PresencaHistorico::NaoListado}, // received, not sent
                 {"SMHD1.03", PresencaHistorico::NaoListado}}; // the name whole
    for (const auto& c : casos) {
        respondeComPaginas(ConsultaEnviados, paginas);
        EXPECT_EQ(ArquivoNoHistorico(c.nome).caso, c.caso) << c.nome;
    }
    servidor->DefineTratador([this](const Pedido& p) {
        return p.Nome() == ConsultaEnviados ? qnt500::teste::RespostaPara(p, "Nenhum registro", 510)
                                            : servidor->Catalogar(p);
    });
    EXPECT_EQ(ArquivoNoHistorico("SMHD1.035").caso, PresencaHistorico::NaoListado);
    servidor->DefineTratador([this](const Pedido& p) {
        return p.Nome() == ConsultaEnviados ? qnt500::teste::RespostaPara(p, "Servico indisponivel", 680)
                                            : servidor->Catalogar(p);
    });
    const PresencaHistorico fora = ArquivoNoHistorico("SMHD1.035");
    EXPECT_EQ(fora.caso, PresencaHistorico::ForaDeAlcance);
    EXPECT_FALSE(fora.mensagem.isEmpty());
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << "shows nothing";
}

TEST_F(Historico, Filtros) {
    respondeComPaginas(ConsultaRecebidos, {Pagina1 + Pagina2 + Pagina3});
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("R", true);
    ASSERT_EQ(h.espelho().size(), 4);
    EXPECT_EQ(pedidosDe(ConsultaRecebidos).at(0).dados.substr(200, 23), "<tam_pref>17</tam_pref>");
    struct Caso {
        const char *nome, *inicial, *final;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"", "", "", {"SMHD1.035", "Retorno4.txt", "SMHd0.035", "SMHA3.075"}},
        {"smhd", "", "", {"SMHD1.035", "SMHd0.035"}},
        {"TORNO", "  ", " ", {"Retorno4.txt"}},
        {"", "01/03/2026", "", {"SMHD1.035", "Retorno4.txt"}},
        {"", "", "28/02/2026", {"SMHd0.035", "SMHA3.075"}},
        {"", "28/02/2026", "28/02/2026", {"SMHd0.035"}},
        {"", "05/03/2", "", {}},    // not yet a date
        {"", "", "31/02/2026", {}}, // not a date
        {"SMHD", "01/01/2026", "05/03/2026", {"SMHD1.035", "SMHd0.035"}},
    };
    for (const Caso& c : casos) {
        h.filtro = {c.nome, c.inicial, c.final};
        h.FiltraHistorico();
        EXPECT_EQ(Arquivos(h.arquivos()), c.esperados) << c.nome << "|" << c.inicial << "|" << c.final;
        EXPECT_EQ(h.contagem(), QString::number(c.esperados.size()) + " registros.");
    }
    EXPECT_EQ(h.espelho().size(), 4) << "filtering never queries again";
    EXPECT_EQ(pedidosDe(ConsultaRecebidos).size(), 1u);
}

TEST_F(Historico, Resposta510NaoListaNadaNemAvisaETodosGuardaOsEnviados) {
    servidor->DefineTratador([this](const Pedido& p) {
        if (p.Nome() == ConsultaEnviados)
            return Pagina(p, Pagina1, false);
        if (p.Nome() == ConsultaRecebidos)
            return qnt500::teste::RespostaPara(p, "510 Nenhum registro", 510);
        return servidor->Catalogar(p);
    });
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("R", true);
    EXPECT_TRUE(h.arquivos().isEmpty());
    EXPECT_EQ(h.contagem(), "0 registros.");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    // "Todos": the sent query, then the received one appended.
    h.ConsultaHistoricoNubrixel("E", true);
    h.ConsultaHistoricoNubrixel("R", false);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHD1.035", "SMHd0.035"}));
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Historico, ContinuacaoQueFalhaEncerraOLacoEMostraOErro) {
    int n = 0;
    servidor->DefineTratador([&](const Pedido& p) {
        if (p.Nome() != ConsultaEnviados)
            return servidor->Catalogar(p);
        ++n;
        if (n == 1)
            return Pagina(p, Pagina1, true);
        if (n < 5)
            return qnt500::teste::RespostaPara(p, "Transacao invalida", 602);
        return Pagina(p, "", false); // a runaway loop would end here, after five requests
    });
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(n, 2) << "one failed continuation, then no more requests";
    EXPECT_EQ(LeArquivo(caminhoNubrixel + "qntretorno.xml").toStdString(), Pagina1);
    EXPECT_EQ(h.arquivos().size(), 2) << "the page already written is listed";
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("ocorreu o erro nubrixel:Transacao invalida"))
        << dialogos().mensagens()[0].toStdString();
}

TEST_F(Historico, CarregaAteCemLinhasEMarcaOCampoQueFalta) {
    std::string conteudo;
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(20000000 + i);
        conteudo += i == 0 ? "<Rot>" + n +
                                 "</Rot><DMATransm>01/01/2026</DMATransm><HMSTransm>00:00:00</HMSTransm>"
                                 "<ArqDest>A</ArqDest><Modo>E</Modo><Tam>1</Tam>\r\n"
                           : Registro(n.c_str(), "02/01/2026", "00:00:00", "B", "R", "2", "T");
    }
    QDir().mkpath(caminhoNubrixel);
    arquivoRetornoNubrixel = caminhoNubrixel + "qntretorno.xml";
    gravaArquivo("nubrixel/qntretorno.xml", QByteArray::fromStdString(conteudo));
    HistoricoNubrixel h;
    h.CarregaHistorico(true);
    ASSERT_EQ(h.arquivos().size(), 100);
    // Read record by record: the first record has no type of its own, and takes none of the next
    // record's.
    EXPECT_EQ(h.arquivos()[0].tipo, NaoEncontradoXML);
    EXPECT_EQ(h.arquivos()[0].tamanho, "1 KB");
    EXPECT_EQ(h.arquivos()[0].arquivo, "A");
    EXPECT_EQ(h.arquivos()[1], (LinhaHistorico{"02/01/2026 - 00:00:00", "B", "recebido", "2 KB", "T"}));
    EXPECT_EQ(h.arquivos()[99].tipo, "T");
    EXPECT_TRUE(h.aviso().isEmpty());
    // A second load that does not empty the list adds no more than one row past the limit.
    h.CarregaHistorico(false);
    EXPECT_EQ(h.arquivos().size(), 100);

    gravaArquivo("nubrixel/qntretorno.xml",
                 "<Rot>1</Rot><DMATransm>01/01/2026</DMATransm><HMSTransm>00:00:00</HMSTransm>\r\n");
    h.CarregaHistorico(true);
    ASSERT_EQ(h.arquivos().size(), 1);
    EXPECT_EQ(h.arquivos()[0].tipo, NaoEncontradoXML);
    EXPECT_EQ(h.arquivos()[0].tamanho, NaoEncontradoXML + " KB");
}

TEST_F(Historico, ArquivoDeRetornoSegueAPastaDoClienteAtual) {
    respondeComPaginas(ConsultaEnviados, {Pagina1});
    caminhoNubrixel = caminho("outro/");
    QDir().mkpath(caminhoNubrixel);
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(LeArquivo(caminho("outro/qntretorno.xml")).toStdString(), Pagina1);
    EXPECT_EQ(h.arquivos().size(), 2);

    // A client folder that is not there keeps no history from being read, and is never silent: the
    // history is read into the program folder's return file, and a plain box says why.
    caminhoNubrixel = caminho("nao-ha/");
    respondeComPaginas(ConsultaEnviados, {Pagina1});
    dialogos().limpa();
    LimpaContextoErro();
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(h.arquivos().size(), 2);
    EXPECT_EQ(arquivoRetornoNubrixel, caminho("qntretorno.xml"));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo do histórico de transmissões " + caminho("nao-ha/qntretorno.xml") +
                          " não pôde ser feito (o caminho não existe). O histórico foi lido no arquivo " +
                          caminho("qntretorno.xml") +
                          ", que é só seu. Se isso se repetir, peça a quem instalou o Nubrixel que confira a "
                          "pasta " +
                          caminho("nao-ha") + "."});
    EXPECT_FALSE(QFileInfo::exists(caminho("nao-ha")));
}

// The elements of a record, each on a line of its own.
std::string UmPorLinha(const char* rot, const char* arquivo, const char* modo, const char* tipo,
                       const char* fim = "\r\n") {
    return std::string("<Rot>") + rot + "</Rot>" + fim + "<DMATransm>05/03/2026</DMATransm>" + fim +
           "<HMSTransm>10:00:00</HMSTransm>" + fim + "<ArqDest>" + arquivo + "</ArqDest>" + fim + "<Modo>" +
           modo + "</Modo>" + fim + "<Tam>10</Tam>" + fim + "<CodTrans>" + tipo + "</CodTrans>" + fim;
}

// What the table compares of a reading: "rot arquivo modo tipo" of each record, or that it cannot
// be read.
std::string Resumo(const LeituraHistorico& l) {
    if (!l.legivel())
        return "ilegível";
    std::string r;
    for (const RegistroHistorico& g : l.registros)
        r += (r.empty() ? "" : ";") + (g.rot + ' ' + g.arquivo + ' ' + g.modo + ' ' + g.tipo).toStdString();
    return r;
}

const std::string DoisRegistros = "10000001 SMHD1.035 E T1;10000002 SMHZ2.075 R T2";

// The layouts the service may give (one element of each tag on a line at most, or a whole record
// on a line; blanks, tabs and breaks of any kind between them; tags of no record around them) are
// read as the same records; anything that cannot be read as records gives none.
TEST(LeituraHistorico, RegistroARegistroEmQualquerDisposicao) {
    const std::string r1 = Registro("10000001", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1");
    const std::string r2 = Registro("10000002", "05/03/2026", "10:00:00", "SMHZ2.075", "R", "9", "T2");
    std::string semFim1 = r1, semFim2 = r2;
    semFim1.resize(semFim1.size() - 2);
    semFim2.resize(semFim2.size() - 2);
    const struct {
        const char* caso;
        std::string conteudo;
        std::string esperado;
    } casos[] = {
        {"vazio", "", ""},
        {"só brancos", "\r\n \r\n\t", ""},
        {"um registro por linha", r1 + r2, DoisRegistros},
        {"um elemento por linha",
         UmPorLinha("10000001", "SMHD1.035", "E", "T1") + UmPorLinha("10000002", "SMHZ2.075", "R", "T2"),
         DoisRegistros},
        {"um elemento por linha, LF, recuado, linhas vazias",
         UmPorLinha("10000001", "SMHD1.035", "E", "T1", "\n\t  ") + "\n\n" +
             UmPorLinha("10000002", "SMHZ2.075", "R", "T2", "\n  "),
         DoisRegistros},
        {"só CR",
         UmPorLinha("10000001", "SMHD1.035", "E", "T1", "\r") +
             UmPorLinha("10000002", "SMHZ2.075", "R", "T2", "\r"),
         DoisRegistros},
        {"registros numa linha só", semFim1 + semFim2, DoisRegistros},
        {"registro partido entre linhas",
         "<Rot>10000001</Rot><DMATransm>05/03/2026</DMATransm>\r\n<HMSTransm>1</HMSTransm><ArqDest>SMHD1.035"
         "</ArqDest>\r\n<Modo>E</Modo><Tam>1</Tam><CodTrans>T1</CodTrans><Rot>10000002</Rot>\r\n"
         "<ArqDest>SMHZ2.075</ArqDest><Modo>R</Modo><CodTrans>T2</CodTrans>",
         DoisRegistros},
        {"brancos em volta dos valores",
         "<Rot> 10000001 </Rot><ArqDest>\tSMHD1.035  </ArqDest><Modo> e </Modo><CodTrans>T1</CodTrans>",
         "10000001 SMHD1.035 e T1"},
        {"caminho com barras invertidas",
         "<Rot>10000001</Rot><ArqDest>C:\\zub\\envio\\SMHD1.035</ArqDest><Modo>E</Modo><CodTrans>T1</"
         "CodTrans>",
         "10000001 C:\\zub\\envio\\SMHD1.035 E T1"},
        {"marcas de nenhum registro em volta",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<lista>\r\n<item>" + semFim1 + "</item>\r\n" +
             r2 + "</lista>",
         DoisRegistros},
        {"um campo que falta no meio não empresta o do seguinte",
         "<Rot>10000001</Rot><ArqDest>SMHD1.035</ArqDest><Modo>E</Modo>\r\n" + r2,
         "10000001 SMHD1.035 E xynaoencontradoxy;10000002 SMHZ2.075 R T2"},
        {"texto de erro", "Erro interno do servidor", "ilegível"},
        {"texto depois de um registro", r1 + "fim", "ilegível"},
        {"cortado num valor", r1 + "<Rot>10000002</Rot><ArqDest>SMHZ", "ilegível"},
        {"cortado numa marca", r1 + "<Rot>10000002</Rot><ArqD", "ilegível"},
        {"cortado numa marca de fim", r1 + "<Rot>10000002</Rot><ArqDest>SMHZ2.075</Arq", "ilegível"},
        {"elemento entre linhas", r1 + "<Rot>10000002</Rot><ArqDest>\r\nSMHZ2.075\r\n</ArqDest>", "ilegível"},
        {"fim sem abertura", r1 + "<Rot>10000002</Rot></ArqDest>", "ilegível"},
        {"elemento antes do primeiro Rot", "<ArqDest>SMHD1.035</ArqDest><Rot>10000001</Rot>" + r2,
         "ilegível"},
        {"um Rot perdido: dois ArqDest num registro", r1 + "<ArqDest>SMHZ2.075</ArqDest><Modo>R</Modo>\r\n",
         "ilegível"},
        {"marcas em outra caixa", "<rot>10000001</rot><arqdest>SMHD1.035</arqdest><modo>E</modo>",
         "ilegível"},
        {"marca dentro de um valor", "<Rot>10000001</Rot><ArqDest>SMHD<b>1</b>.035</ArqDest>", "ilegível"},
        {"marcas sem nenhum registro", "<lista>\r\n</lista>\r\n", "ilegível"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Resumo(LeHistorico(QByteArray::fromStdString(c.conteudo))), c.esperado) << c.caso;
    EXPECT_EQ(LeHistorico("Erro interno").porque, "linha 1: texto fora de um elemento");
    RegistroHistorico g;
    for (const char* caminho :
         {"SMHD1.035", "C:\\zub\\envio\\SMHD1.035", "/zub/envio/SMHD1.035", "a/b\\SMHD1.035"}) {
        g.arquivo = caminho;
        EXPECT_EQ(g.nomeArquivo(), "SMHD1.035") << caminho;
    }
}

// `texto` with `extra` put after every `depois`.
std::string ComDepois(std::string texto, const std::string& depois, const std::string& extra) {
    for (std::size_t i = texto.find(depois); i != std::string::npos;
         i = texto.find(depois, i + depois.size() + extra.size()))
        texto.insert(i + depois.size(), extra);
    return texto;
}

// An element no record has, with its text (`<Status>OK</Status>`), is passed over wherever it stands
// among the elements, as a tag of no record is; every other refusal stays: its text cut or beyond
// its line, an end of another name or case, text out of an element, a record's element inside it
// that makes a tag twice in a record, and nothing but such elements.
TEST(LeituraHistorico, ElementoDesconhecidoComTextoEPassado) {
    const std::string r1 = Registro("10000001", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1");
    const std::string r2 = Registro("10000002", "05/03/2026", "10:00:00", "SMHZ2.075", "R", "9", "T2");
    const std::string umPorLinha =
        UmPorLinha("10000001", "SMHD1.035", "E", "T1") + UmPorLinha("10000002", "SMHZ2.075", "R", "T2");
    std::string semFim1 = r1;
    semFim1.resize(semFim1.size() - 2);
    const std::string status = "<Status>OK</Status>";
    const struct {
        const char* caso;
        std::string conteudo;
        std::string esperado;
    } casos[] = {
        {"um por linha, depois do Rot", ComDepois(umPorLinha, "</Rot>\r\n", status + "\r\n"), DoisRegistros},
        {"um por linha, antes do Rot",
         status + "\r\n" + ComDepois(umPorLinha, "</CodTrans>\r\n", status + "\r\n"), DoisRegistros},
        {"um por linha, na linha do Rot", ComDepois(umPorLinha, "</Rot>", status), DoisRegistros},
        {"registro inteiro numa linha, no meio", ComDepois(r1 + r2, "</ArqDest>", status), DoisRegistros},
        {"registro inteiro numa linha, antes do Rot", status + r1 + status + r2, DoisRegistros},
        {"registro inteiro numa linha, no fim", ComDepois(r1 + r2, "</CodTrans>", status), DoisRegistros},
        {"texto vazio", ComDepois(r1 + r2, "</Modo>", "<Status></Status>"), DoisRegistros},
        {"texto em branco", ComDepois(r1 + r2, "</Modo>", "<Status>  </Status>"), DoisRegistros},
        {"com atributo", ComDepois(r1 + r2, "</Modo>", "<Status cod=\"1\">OK</Status>"), DoisRegistros},
        {"texto com >", ComDepois(r1 + r2, "</Modo>", "<Obs>a > b</Obs>"), DoisRegistros},
        {"dois na mesma linha", ComDepois(r1 + r2, "</Rot>", status + "<Status>NOK</Status>"), DoisRegistros},
        {"aninhado em outro desconhecido", ComDepois(r1 + r2, "</Tam>", "<Extra>" + status + "</Extra>"),
         DoisRegistros},
        {"em volta de um registro inteiro", "<Extra>" + semFim1 + "</Extra>\r\n" + r2, DoisRegistros},
        {"texto cortado no fim da linha", ComDepois(r1 + r2, "</Tam>", "<Status>OK\r\n"), "ilegível"},
        {"elemento entre linhas", r1 + "<Status>\r\nOK\r\n</Status>\r\n" + r2, "ilegível"},
        {"fim de outro nome", ComDepois(r1 + r2, "</Tam>", "<Status>OK</Outro>"), "ilegível"},
        {"fim em outra caixa", ComDepois(r1 + r2, "</Tam>", "<Status>OK</status>"), "ilegível"},
        {"texto depois dele", r1 + status + " fim\r\n" + r2, "ilegível"},
        {"texto antes de um elemento do registro dentro dele",
         ComDepois(r1 + r2, "</Tam>", "<Status>x<Tam>1</Tam></Status>"), "ilegível"},
        {"elemento do registro dentro dele: dois Modo",
         ComDepois(r1 + r2, "</Tam>", "<Status><Modo>E</Modo></Status>"), "ilegível"},
        {"só elementos desconhecidos", status + "\r\n" + status, "ilegível"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Resumo(LeHistorico(QByteArray::fromStdString(c.conteudo))), c.esperado) << c.caso;
}

// The reader as the rule states it, each question answered by searching the line again: the yardstick
// the reader's one pass must agree with, verdict for verdict and word for word.
LeituraHistorico LeituraModelo(const QByteArray& conteudo) {
    static const QStringList tags = {"Rot", "DMATransm", "HMSTransm", "ArqDest", "Modo", "Tam", "CodTrans"};
    LeituraHistorico l;
    const auto falha = [&l](int linha, const QString& porque) {
        l.registros.clear();
        l.porque = QStringLiteral("linha %1: ").arg(linha) + porque;
        return l;
    };
    const auto campo = [](RegistroHistorico& r, int t) -> QString& {
        QString* c[] = {&r.rot, &r.data, &r.hora, &r.arquivo, &r.modo, &r.tamanho, &r.tipo};
        return *c[t];
    };
    QList<RegistroHistorico>& rs = l.registros;
    QList<bool> tem(tags.size());
    const QList<QByteArray> linhas = DivideLinhas(conteudo);
    bool texto = false;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString linha = DeCp1252(linhas[n]);
        const int numero = int(n + 1);
        qsizetype i = 0;
        for (;;) {
            while (i < linha.size() && linha[i].isSpace())
                ++i;
            if (i == linha.size())
                break;
            texto = true;
            if (linha[i] != '<')
                return falha(numero, "texto fora de um elemento");
            const qsizetype fim = linha.indexOf('>', i);
            if (fim < 0)
                return falha(numero, "marca sem fim");
            const QString marca = linha.mid(i + 1, fim - i - 1);
            if (marca.startsWith('/')) {
                if (tags.contains(marca.mid(1)))
                    return falha(numero, '<' + marca + "> sem abertura");
                i = fim + 1;
                continue;
            }
            const int tag = int(tags.indexOf(marca));
            if (tag < 0) {
                // Passed over with its text up to its end on this line, unless it holds a record's tag.
                i = fim + 1;
                const qsizetype nome = marca.indexOf(QRegularExpression("[\\s/]|$"));
                if (nome == 0 || marca.endsWith('/') || !marca[0].isLetter())
                    continue;
                const QString fecha = "</" + marca.left(nome) + '>';
                const qsizetype f = linha.indexOf(fecha, fim + 1);
                if (f < 0)
                    continue;
                const QString dentro = linha.mid(fim + 1, f - fim - 1);
                bool comRegistro = false;
                for (const QString& t : tags)
                    comRegistro =
                        comRegistro || dentro.contains('<' + t + '>') || dentro.contains("</" + t + '>');
                if (!comRegistro)
                    i = f + fecha.size();
                continue;
            }
            const QString fecha = "</" + tags[tag] + '>';
            const qsizetype f = linha.indexOf(fecha, fim + 1);
            if (f < 0)
                return falha(numero, '<' + tags[tag] + "> sem fim");
            const QString valor = linha.mid(fim + 1, f - fim - 1);
            if (valor.contains('<') || valor.contains('>'))
                return falha(numero, '<' + tags[tag] + "> com uma marca dentro");
            if (tag == 0) {
                rs.append(RegistroHistorico{});
                for (int t = 0; t < int(tags.size()); ++t)
                    campo(rs.back(), t) = NaoEncontradoXML;
                tem.fill(false);
            } else if (rs.isEmpty()) {
                return falha(numero, '<' + tags[tag] + "> antes do primeiro <Rot>");
            }
            if (tem[tag])
                return falha(numero,
                             "dois <" + tags[tag] + QStringLiteral("> no registro %1").arg(rs.size()));
            tem[tag] = true;
            campo(rs.back(), tag) = valor.trimmed();
            i = f + fecha.size();
        }
    }
    if (texto && rs.isEmpty())
        return falha(int(linhas.size()), "nenhum registro");
    return l;
}

// Every record whole, and why the reply cannot be read.
std::string Inteiro(const LeituraHistorico& l) {
    std::string r = l.porque.toStdString();
    for (const RegistroHistorico& g : l.registros)
        r += "|" +
             QStringList{g.rot, g.data, g.hora, g.arquivo, g.modo, g.tamanho, g.tipo}.join(' ').toStdString();
    return r;
}

// Replies made of the pieces an element, a tag and a line are made of (elements of records and of no
// record, open and closed, ends of other names, names with "<" or an attribute, tags that close
// themselves, text, blanks and breaks), in random order: the reader's one pass says of each what the
// rule says, word for word.
TEST(LeituraHistorico, UmaPassadaDizOQueARegraDiz) {
    const char* pecas[] = {"<Rot>1</Rot>",
                           "<Rot>2</Rot>",
                           "<Rot>",
                           "</Rot>",
                           "<Modo>E</Modo>",
                           "<ArqDest>SMHD1.035</ArqDest>",
                           "<ArqDest>",
                           "</ArqDest>",
                           "<Tam>",
                           "</Tam>",
                           "<Tam>1</Tam>",
                           "<br>",
                           "</br>",
                           "<br/>",
                           "<a>",
                           "</a>",
                           "<a x=\"1\">",
                           "<a<b>",
                           "</a<b>",
                           "</a b>",
                           "<Status>OK</Status>",
                           "<Status>",
                           "</Status>",
                           "</status>",
                           "<1>",
                           "</1>",
                           "<>",
                           "</>",
                           "<",
                           ">",
                           "</a",
                           "<a",
                           "x",
                           " ",
                           "\t",
                           "\r\n",
                           "\n",
                           "<Rot >"};
    std::mt19937 sorteio(86);
    int legiveis = 0, comRegistros = 0;
    for (int caso = 0; caso < 20000; ++caso) {
        QByteArray resposta;
        const int n = 1 + int(sorteio() % 14);
        for (int k = 0; k < n; ++k)
            resposta += pecas[sorteio() % std::size(pecas)];
        const LeituraHistorico lida = LeHistorico(resposta), modelo = LeituraModelo(resposta);
        ASSERT_EQ(Inteiro(lida), Inteiro(modelo)) << resposta.toStdString();
        legiveis += lida.legivel();
        comRegistros += !lida.registros.isEmpty();
    }
    // The draw reaches both verdicts often.
    EXPECT_GT(legiveis, 500);
    EXPECT_GT(comRegistros, 500);
}

// A reply that holds a tag no record has, left open, any number of times is read whole, with its records,
// however long it is: 2,000,000 "<br>" between two records on one line. Text among them is passed over
// only when the element is closed on the line.
TEST(LeituraHistorico, MarcasDesconhecidasAbertasEmQualquerQuantidade) {
    std::string r1 = Registro("10000001", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1");
    r1.resize(r1.size() - 2);
    const std::string r2 = Registro("10000002", "05/03/2026", "10:00:00", "SMHZ2.075", "R", "9", "T2");
    QByteArray quebras;
    quebras.reserve(8'000'000);
    for (int k = 0; k < 2'000'000; ++k)
        quebras += "<br>";
    const QByteArray a = QByteArray::fromStdString(r1), b = QByteArray::fromStdString(r2);
    EXPECT_EQ(Resumo(LeHistorico(a + quebras + b)), DoisRegistros);
    EXPECT_EQ(Resumo(LeHistorico(a + quebras + "texto</br>" + b)), DoisRegistros);
    EXPECT_EQ(LeHistorico(a + quebras + "texto" + b).porque, "linha 1: texto fora de um elemento");
    EXPECT_EQ(LeHistorico(a + quebras + b + "<Rot>3").porque, "linha 2: <Rot> sem fim");
}

// What a whole history says of the file sent: listed only by a record that names it (whole, any
// case, without folders) as sent; not listed only when every record names its file and its way;
// anything in between cannot be known.
TEST(LeituraHistorico, PresencaDoArquivoEmCadaRegistro) {
    using P = PresencaHistorico;
    const std::string outro = Registro("10000009", "01/03/2026", "10:00:00", "SMHQ9.035", "E", "1", "T");
    const auto um = [](const std::string& arquivo, const std::string& modo) {
        return "<Rot>10000001</Rot><ArqDest>" + arquivo + "</ArqDest><Modo>" + modo + "</Modo>\r\n";
    };
    const struct {
        std::string conteudo;
        P::Caso caso;
    } casos[] = {
        {"", P::NaoListado},
        {outro, P::NaoListado},
        {outro + um("SMHD1.035", "E"), P::Listado},
        {um("smhd1.035", "E") + outro, P::Listado},
        {outro + um("SMHD1.035", "e"), P::Listado},
        {outro + um("SMHD1.035", " e\t"), P::Listado},
        {outro + um("C:\\zub\\envio\\SMHD1.035", "E"), P::Listado},
        {outro + um("/zub/envio/SMHD1.035", "E"), P::Listado},
        {outro + um("SMHD1.035", "R"), P::NaoListado},
        {outro + um("SMHD1.035", "r"), P::NaoListado},
        {outro + um("SMHD1.03", "E"), P::NaoListado},
        {outro + um("SMHD1.0355", "E"), P::NaoListado},
        {outro + um("SMHD1.035", "X"), P::ForaDeAlcance},
        {outro + um("SMHD1.035", ""), P::ForaDeAlcance},
        {outro + "<Rot>10000001</Rot><ArqDest>SMHD1.035</ArqDest>\r\n", P::ForaDeAlcance},
        {outro + "<Rot>10000001</Rot><Modo>E</Modo>\r\n", P::ForaDeAlcance},
        {outro + um("", "E"), P::ForaDeAlcance},
        {outro + um("C:\\zub\\", "E"), P::ForaDeAlcance},
        // A record that names the file sent is enough, whatever another one lacks.
        {"<Rot>10000002</Rot><Modo>E</Modo>\r\n" + um("SMHD1.035", "E"), P::Listado},
        {outro + "<Rot>10000001</Rot><ArqDest>SMHD1.035", P::ForaDeAlcance},
    };
    for (const auto& c : casos) {
        const HistoricoServidor h =
            LeConsultaHistorico({}, ConsultaEnviados, QByteArray::fromStdString(c.conteudo));
        const PresencaHistorico p = PresencaNoHistorico(h, "SMHD1.035");
        EXPECT_EQ(p.caso, c.caso) << c.conteudo;
        EXPECT_EQ(p.mensagem.isEmpty(), c.caso != P::ForaDeAlcance) << c.conteudo;
    }
}

// How the query ran decides before the records do: a first page answered 510 is a whole, empty
// list; 510 after it, a failure at any page, or a list that did not end within the pages allowed,
// is not the whole list, even when the pages that came name the file.
TEST(LeituraHistorico, SoAListaInteiraDiz) {
    using P = PresencaHistorico;
    const QByteArray lista = QByteArray::fromStdString(
        Registro("10000001", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1"));
    const struct {
        ResultadoConsulta r;
        QByteArray conteudo;
        P::Caso caso;
        const char* falta;
    } casos[] = {
        {{1, 1, {}, false}, lista, P::Listado, ""},
        {{0, 510, "Nenhum registro", false}, {}, P::NaoListado, ""},
        {{1, 510, "Nenhum registro", false},
         lista,
         P::ForaDeAlcance,
         "o servidor não enviou a lista inteira dos arquivos enviados: depois de 1 página(s), o servidor "
         "perdeu a "
         "continuação da lista"},
        {{3, 602, "Transacao invalida", false},
         lista,
         P::ForaDeAlcance,
         "o servidor não enviou a lista inteira dos arquivos enviados: depois de 3 página(s), o servidor "
         "respondeu com uma falha"},
        // After a page the server answered: a connection lost, or a server that stopped answering, is
        // told so, never as a connection that could not be made.
        {{1, 18, "Nao foi possivel estabelecer conexao", false},
         lista,
         P::ForaDeAlcance,
         "o servidor não enviou a lista inteira dos arquivos enviados: depois de 1 página(s), a conexão com "
         "o servidor caiu"},
        {{2, 100, "Ocorreu time-out na transacao", false},
         lista,
         P::ForaDeAlcance,
         "o servidor não enviou a lista inteira dos arquivos enviados: depois de 2 página(s), o servidor "
         "deixou de responder"},
        {{0, 680, "Servico indisponivel", false},
         {},
         P::ForaDeAlcance,
         "não foi possível obter do servidor a lista dos arquivos enviados"},
        {{LimitePaginasConsulta, 1, {}, true},
         lista,
         P::ForaDeAlcance,
         "o servidor não enviou a lista inteira dos arquivos enviados: ela não terminou em 200 páginas"},
        {{1, 1, {}, false},
         lista + "<Rot>",
         P::ForaDeAlcance,
         "a lista dos arquivos enviados que o servidor enviou não pôde ser lida (linha 2: <Rot> sem fim)"},
    };
    for (const auto& c : casos) {
        const HistoricoServidor h = LeConsultaHistorico(c.r, ConsultaEnviados, c.conteudo);
        EXPECT_EQ(h.falta, c.falta) << c.r.codigo;
        const PresencaHistorico p = PresencaNoHistorico(h, "SMHD1.035");
        EXPECT_EQ(p.caso, c.caso) << c.r.codigo;
        // A list that never came is told in the server's words alone.
        if (c.caso == P::ForaDeAlcance) {
            EXPECT_TRUE(
                p.mensagem.startsWith(c.r.respondidos > 0 ? QString(c.falta) : "Ocorreu o erro Nubrixel: "))
                << p.mensagem.toStdString();
        }
    }
    EXPECT_EQ(
        LeConsultaHistorico({1, 510, {}, false}, ConsultaRecebidos, lista).falta,
        "o servidor não enviou a lista inteira dos arquivos recebidos: depois de 1 página(s), o servidor "
        "perdeu a continuação da lista");
}

// A history cut at any offset, in either layout, never reads "not listed" once the file's record
// has begun; a cut inside an element is out of reach; the whole history lists the file.
TEST(LeituraHistorico, CorteEmCadaPosicao) {
    const std::string a = Registro("10000001", "01/03/2026", "09:00:00", "SMHQ0.035", "E", "3", "T0");
    const std::string f = Registro("10000002", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1");
    const std::string b = Registro("10000003", "06/03/2026", "10:00:00", "SMHZ2.075", "R", "9", "T2");
    const std::string historicos[] = {
        a + f + b,
        UmPorLinha("10000001", "SMHQ0.035", "E", "T0") + UmPorLinha("10000002", "SMHD1.035", "E", "T1") +
            UmPorLinha("10000003", "SMHZ2.075", "R", "T2"),
    };
    const QRegularExpression elemento("<(Rot|DMATransm|HMSTransm|ArqDest|Modo|Tam|CodTrans)>[^<]*</\\1>");
    for (const std::string& h : historicos) {
        const std::size_t inicioArquivo = h.find("<Rot>10000002");
        std::vector<std::pair<std::size_t, std::size_t>> elementos;
        for (auto it = elemento.globalMatch(QString::fromStdString(h)); it.hasNext();) {
            const auto m = it.next();
            elementos.emplace_back(std::size_t(m.capturedStart()), std::size_t(m.capturedEnd()));
        }
        ASSERT_EQ(elementos.size(), 21u);
        for (std::size_t o = 0; o <= h.size(); ++o) {
            const HistoricoServidor hs = LeConsultaHistorico({1, 1, {}, false}, ConsultaEnviados,
                                                             QByteArray::fromStdString(h.substr(0, o)));
            const auto caso = PresencaNoHistorico(hs, "SMHD1.035").caso;
            SCOPED_TRACE(o);
            if (o > inicioArquivo) {
                EXPECT_NE(caso, PresencaHistorico::NaoListado);
            }
            for (const auto& [i, e] : elementos)
                if (o > i && o < e) {
                    EXPECT_EQ(caso, PresencaHistorico::ForaDeAlcance);
                }
        }
        EXPECT_EQ(PresencaNoHistorico(
                      LeConsultaHistorico({1, 1, {}, false}, ConsultaEnviados, QByteArray::fromStdString(h)),
                      "SMHD1.035")
                      .caso,
                  PresencaHistorico::Listado);
    }
}

// The same layouts served by the server, each split over two pages in the middle of an element:
// the send and the window read them the same way.
TEST_F(Historico, OEnvioEAJanelaLeemOsMesmosRegistros) {
    using P = PresencaHistorico;
    const std::string outro = Registro("10000009", "01/03/2026", "10:00:00", "SMHQ9.035", "E", "1", "T");
    const struct {
        const char* caso;
        std::string historico;
        P::Caso paraOArquivo;
        int linhas;    // the window's rows
        bool completo; // the window does not say the history is not up to date
    } casos[] = {
        {"um elemento por linha", outro + UmPorLinha("10000001", "SMHD1.035", "E", "T1"), P::Listado, 2,
         true},
        {"registros numa linha só",
         "<Rot>10000009</Rot><ArqDest>SMHQ9.035</ArqDest><Modo>E</Modo><Rot>10000001</Rot><ArqDest>SMHD1.035"
         "</ArqDest><Modo>E</Modo>",
         P::Listado, 2, true},
        {"caminho com barras invertidas",
         outro + Registro("10000001", "05/03/2026", "10:00:00", "C:\\zub\\envio\\SMHD1.035", "E", "10", "T1"),
         P::Listado, 2, true},
        {"modo em minúscula", outro + UmPorLinha("10000001", "SMHD1.035", "e", "T1"), P::Listado, 2, true},
        {"brancos, tabulações, LF",
         outro + "\n\n" + UmPorLinha("10000001", " SMHD1.035\t", " E ", "T1", "\n\t"), P::Listado, 2, true},
        {"recebido, não enviado", outro + UmPorLinha("10000001", "SMHD1.035", "R", "T1"), P::NaoListado, 2,
         true},
        {"elemento desconhecido com texto",
         outro + ComDepois(UmPorLinha("10000001", "SMHD1.035", "E", "T1"), "</Rot>\r\n",
                           "<Status>OK</Status>\r\n"),
         P::Listado, 2, true},
        {"registro sem modo", outro + "<Rot>10000001</Rot><ArqDest>SMHD1.035</ArqDest>\r\n", P::ForaDeAlcance,
         2, true},
        {"cortado no nome", outro + "<Rot>10000001</Rot><ArqDest>SMHD1.0", P::ForaDeAlcance, 0, false},
        {"texto de erro", "Erro interno do servidor\r\n", P::ForaDeAlcance, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::size_t meio = c.historico.size() / 2;
        const std::vector<std::string> paginas{c.historico.substr(0, meio), c.historico.substr(meio)};
        respondeComPaginas(ConsultaEnviados, paginas);
        const PresencaHistorico p = ArquivoNoHistorico("SMHD1.035");
        EXPECT_EQ(p.caso, c.paraOArquivo) << p.mensagem.toStdString();
        // Another name: not listed once the whole list is read and every record names its file.
        respondeComPaginas(ConsultaEnviados, paginas);
        EXPECT_EQ(ArquivoNoHistorico("SMHX7.035").caso, c.completo ? P::NaoListado : P::ForaDeAlcance);
        respondeComPaginas(ConsultaEnviados, paginas);
        HistoricoNubrixel h;
        h.ConsultaHistoricoNubrixel("E", true);
        EXPECT_EQ(h.arquivos().size(), c.linhas);
        EXPECT_EQ(h.aviso().isEmpty(), c.completo) << h.aviso().toStdString();
        if (!c.completo) {
            EXPECT_TRUE(h.aviso().startsWith("Histórico não atualizado (a lista dos arquivos enviados que o "
                                             "servidor enviou não pôde ser lida (linha "))
                << h.aviso().toStdString();
        }
    }
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

// The server lost its paging state: page 2 answered 510, though page 1 named the file. The send
// does not take it for not listed; the window shows the first page and says the rest did not come.
TEST_F(Historico, Pagina2Com510NaoEAListaInteira) {
    const auto responde = [this] {
        auto n = std::make_shared<int>(0);
        servidor->DefineTratador([this, n](const Pedido& p) {
            if (p.Nome() != ConsultaEnviados)
                return servidor->Catalogar(p);
            return ++*n == 1 ? Pagina(p, Pagina1, true)
                             : qnt500::teste::RespostaPara(p, "Nenhum registro", 510);
        });
    };
    responde();
    const PresencaHistorico p = ArquivoNoHistorico("SMHD1.035");
    EXPECT_EQ(p.caso, PresencaHistorico::ForaDeAlcance);
    EXPECT_EQ(p.mensagem,
              "o servidor não enviou a lista inteira dos arquivos enviados: depois de 1 página(s), o "
              "servidor perdeu a continuação da lista.");
    EXPECT_EQ(pedidosDe(ConsultaEnviados).size(), 2u);
    responde();
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(Arquivos(h.arquivos()), (QStringList{"SMHD1.035", "SMHd0.035"}));
    EXPECT_EQ(h.aviso(),
              "Histórico não atualizado (o servidor não enviou a lista inteira dos arquivos enviados: "
              "depois de 1 página(s), o servidor perdeu a continuação da lista).");
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << "510 shows no message";
}

// A continuation flag that never clears: the pages stop at the bound, the return file holds no
// more than they carry, and the history is out of reach; the window says the list did not end.
TEST_F(Historico, ContinuacaoSemFimParaNoLimite) {
    const std::string pagina = std::string(9000, ' ') + "\r\n" +
                               Registro("10000001", "05/03/2026", "10:00:00", "SMHQ1.035", "E", "10", "T1");
    auto n = std::make_shared<int>(0), desdeAPrimeira = std::make_shared<int>(0);
    servidor->DefineTratador([this, n, desdeAPrimeira, pagina](const Pedido& p) {
        if (p.Nome() != ConsultaEnviados)
            return servidor->Catalogar(p);
        ++*n;
        if (p.cabAplicacao[80] == '0')
            *desdeAPrimeira = 0;
        // A loop without a bound would end only here, its pages past the bound.
        return Pagina(p, pagina, ++*desdeAPrimeira < 2 * LimitePaginasConsulta);
    });
    const PresencaHistorico p = ArquivoNoHistorico("SMHD1.035");
    EXPECT_EQ(p.caso, PresencaHistorico::ForaDeAlcance);
    EXPECT_EQ(p.mensagem,
              "o servidor não enviou a lista inteira dos arquivos enviados: ela não terminou em 200 "
              "páginas.");
    EXPECT_EQ(*n, LimitePaginasConsulta);
    EXPECT_EQ(QFileInfo(caminhoNubrixel + "qntretorno.xml").size(),
              qint64(LimitePaginasConsulta * pagina.size()));
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(*n, 2 * LimitePaginasConsulta);
    EXPECT_EQ(h.arquivos().size(), LimiteHistorico);
    EXPECT_EQ(h.aviso(),
              "Histórico não atualizado (o servidor não enviou a lista inteira dos arquivos enviados: "
              "ela não terminou em 200 páginas).");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// The largest history the bound allows, the file named on its last page, is listed; one page more
// is past the bound.
TEST_F(Historico, HistoricoEnormeComOArquivoNaUltimaPagina) {
    for (const int paginas : {LimitePaginasConsulta, LimitePaginasConsulta + 1}) {
        SCOPED_TRACE(paginas);
        std::vector<std::string> ps(static_cast<std::size_t>(paginas));
        for (int i = 0; i < paginas; ++i)
            for (int j = 0; j < 50; ++j)
                ps[std::size_t(i)] +=
                    Registro(std::to_string(10000000 + i * 50 + j).c_str(), "01/03/2026", "10:00:00",
                             ("SMHQ" + std::to_string(i * 50 + j) + ".035").c_str(), "E", "1", "T");
        ps.back() += Registro("19999999", "05/03/2026", "10:00:00", "SMHD1.035", "E", "10", "T1");
        respondeComPaginas(ConsultaEnviados, ps);
        EXPECT_EQ(ArquivoNoHistorico("SMHD1.035").caso, paginas <= LimitePaginasConsulta
                                                            ? PresencaHistorico::Listado
                                                            : PresencaHistorico::ForaDeAlcance);
    }
}

// The most pages a query takes, each of 8 KB filled with a tag no record has, left open, after its record,
// as the library joins them into one line of the return file: the send's question and the window's list
// read every record.
TEST_F(Historico, PaginasDeMarcasAbertasJuntasNumaLinha) {
    std::vector<std::string> ps;
    for (int i = 0; i < LimitePaginasConsulta; ++i) {
        std::string p = Registro(std::to_string(10000000 + i).c_str(), "01/03/2026", "10:00:00",
                                 ("SMHQ" + std::to_string(i) + ".035").c_str(), "E", "1", "T");
        p.resize(p.size() - 2);
        while (p.size() + 4 <= 8192)
            p += "<br>";
        ps.push_back(p);
    }
    respondeComPaginas(ConsultaEnviados, ps);
    EXPECT_EQ(ArquivoNoHistorico("SMHQ199.035").caso, PresencaHistorico::Listado);
    EXPECT_EQ(DivideLinhas(LeArquivo(caminhoNubrixel + "qntretorno.xml")).size(), 1);
    respondeComPaginas(ConsultaEnviados, ps);
    EXPECT_EQ(ArquivoNoHistorico("SMHD1.035").caso, PresencaHistorico::NaoListado);
    respondeComPaginas(ConsultaEnviados, ps);
    HistoricoNubrixel h;
    h.ConsultaHistoricoNubrixel("E", true);
    EXPECT_EQ(h.arquivos().size(), LimiteHistorico);
    EXPECT_EQ(h.aviso(), "");
}

TEST(ChaveHistorico, ChavesDasColunas) {
    struct Caso {
        const char* texto;
        int coluna;
        const char* chave;
    };
    const Caso casos[] = {
        {"05/03/2026 - 10:11:12", 0, "20260305101112"},
        {"SMHd0.035", 1, "SMHD0.035"},
        {"9 KB", 3, "000000000009"},
        {"10 KB", 3, "000000000010"},
        {"xynaoencontradoxy KB", 3, "000000000000"},
        {"enviado", 2, "enviado"},
        {"Tx", 4, "Tx"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ChaveOrdenacaoHistorico(c.texto, c.coluna), c.chave) << c.texto;
}

class Retorno : public Historico {
protected:
    std::string oferece(const char* nome, const QByteArray& conteudo) {
        gravaArquivo(nome, conteudo);
        qnt500::teste::OpcoesSelo o;
        o.nome = nome;
        o.usuario = sCodigoUsuarioPadrao.toStdString();
        o.subCodigo = (sCodigoNubrixel + "00").toStdString();
        return servidor->Oferece(caminho(nome).toStdString(), o);
    }
    // The server lists `rots` as pending, and records the receives it is asked for.
    void listaPendentes(const std::vector<std::string>& rots, int codigo = 0) {
        servidor->DefineTratador([this, rots, codigo](const Pedido& p) {
            if (p.Nome() == ConsultaPendentes) {
                if (codigo != 0)
                    return qnt500::teste::RespostaPara(p, "Servico indisponivel", codigo);
                std::string payload;
                for (const auto& r : rots)
                    payload += "<Rot>" + r + "</Rot>\r\n";
                return Pagina(p, payload, false);
            }
            // Each reception begins by asking for the file's key.
            if (p.Nome() == "qnt-obtem-chave")
                recebidos.push_back(p.dados.substr(200, 8));
            return servidor->Catalogar(p);
        });
    }
    std::vector<std::string> recebidos;
    QStringList abertas;
    void SetUp() override {
        Historico::SetUp();
        GanchosTransmissao g;
        g.abrePasta = [this](const QString& p) {
            abertas << p;
            return true;
        };
        defineGanchosTransmissao(g);
    }
};

TEST_F(Retorno, DoisPendentesRecebidosNaOrdemEAPastaAberta) {
    const std::string a = oferece("RETORNO1.TXT", "primeiro\r\n");
    const std::string b = oferece("RETORNO2.TXT", "segundo\r\n");
    listaPendentes({b, "99999999", a});
    dialogos().responde(Resposta::OK);
    RecebeRelatoriosRetorno();
    EXPECT_EQ(recebidos, (std::vector<std::string>{b, "99999999", a}));
    EXPECT_EQ(LeArquivo(DirDest + "RETORNO1.TXT"), "primeiro\r\n");
    EXPECT_EQ(LeArquivo(DirDest + "RETORNO2.TXT"), "segundo\r\n");
    const auto ps = pedidosDe(ConsultaPendentes);
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].dados, QString(ConsultaPendentes).leftJustified(200).toStdString() +
                               "<tam_pref>17</tam_pref><cod_prest>" + sCodigoNubrixel.toStdString() +
                               "</cod_prest>");
    const QStringList m = dialogos().mensagens();
    ASSERT_EQ(m.size(), 3) << m.join("|").toStdString();
    EXPECT_TRUE(
        m[0].startsWith("O sistema irá verificar se há algum relatório de retorno do ZUB, em relação aos "
                        "arquivos que você enviou.\nApós isso o sistema vai abrir a pasta onde ficam "
                        "armazenados esses relatórios. Você pode remover os arquivos desta pasta quando "
                        "quizer.\n\n***\nDICA: "));
    EXPECT_TRUE(m[0].endsWith("clicando no título dessa coluna.\n***\n"));
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::OKCancelar);
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    EXPECT_TRUE(m[1].startsWith("Ocorreu o erro Nubrixel: ")) << "the unknown file; the next one follows";
    EXPECT_EQ(m[2],
              "A recepção não foi completa: 2 de 3 arquivos recebidos. Tente receber os demais mais tarde.")
        << "never the end of a reception that went well";
    EXPECT_EQ(abertas, QStringList{DirDest});
}

TEST_F(Retorno, TudoRecebidoTerminaComFimDaRecepcao) {
    const std::string a = oferece("RETORNO1.TXT", "primeiro\r\n");
    listaPendentes({a});
    dialogos().responde(Resposta::OK);
    RecebeRelatoriosRetorno();
    const QStringList m = dialogos().mensagens();
    ASSERT_EQ(m.size(), 2) << m.join("|").toStdString();
    EXPECT_EQ(m[1], "Fim da recepção.");
    EXPECT_EQ(abertas, QStringList{DirDest});
}

TEST_F(Retorno, FalhaOuNadaAReceberSemFimDaRecepcao) {
    struct Caso {
        int codigo;
        QString segunda;
        QStringList pastas;
    };
    const Caso casos[] = {
        {510, "Não há arquivos a receber do ZUB no momento.", {DirDest}},
        // An answer listing no file.
        {0, "Não há arquivos a receber do ZUB no momento.", {DirDest}},
        {602, "Mensagem Nubrixel:602-Servico indisponivel", {}},
    };
    for (const Caso& c : casos) {
        dialogos().limpa();
        abertas.clear();
        listaPendentes({}, c.codigo);
        dialogos().responde(Resposta::OK);
        RecebeRelatoriosRetorno();
        const QStringList m = dialogos().mensagens();
        ASSERT_EQ(m.size(), 2) << c.codigo << ": " << m.join("|").toStdString();
        EXPECT_TRUE(m[1].startsWith(c.segunda)) << m[1].toStdString();
        EXPECT_EQ(abertas, c.pastas) << c.codigo;
    }
}

TEST_F(Retorno, ConsultaQueFalhaNaoRecebeNada) {
    oferece("RETORNO1.TXT", "x");
    listaPendentes({}, 602);
    RecebeArquivosPendentes();
    EXPECT_TRUE(recebidos.empty());
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Mensagem Nubrixel:602-Servico indisponivel"});
}

// Nothing waiting (the library's 510): the user reads that there is nothing to receive.
TEST_F(Retorno, NadaAReceberDizIsso) {
    listaPendentes({}, 510);
    RecebeArquivosPendentes();
    EXPECT_TRUE(recebidos.empty());
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Não há arquivos a receber do ZUB no momento."});
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
}

TEST_F(Retorno, CancelarPastaOuParametrosAusentesNaoConsultam) {
    listaPendentes({"10000001"});
    dialogos().responde(Resposta::Cancelar);
    RecebeRelatoriosRetorno();
    EXPECT_EQ(dialogos().mensagens().size(), 1);

    dialogos().limpa();
    QFile::remove(caminhoNubrixel + nomeArquivoParametros);
    dialogos().responde(Resposta::OK);
    RecebeRelatoriosRetorno();
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_EQ(dialogos().mensagens()[1], "O arquivo de parâmetro do Nubrixel não foi localizado. Arquivo: " +
                                             caminhoNubrixel + nomeArquivoParametros + ".");
    EXPECT_EQ(dialogos().exibidas()[1].icone, Icone::Critico);

    // A FIFO at its name is there, and is never read: told as what it is, never as missing.
    dialogos().limpa();
    LimpaContextoErro();
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminhoNubrixel + nomeArquivoParametros).constData(), 0600), 0);
    dialogos().responde(Resposta::OK);
    RecebeRelatoriosRetorno();
    for (const auto& e : dialogos().exibidas())
        EXPECT_NE(e.tipo, teste::Exibicao::Erro) << e.erro.descricao.toStdString();
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_EQ(dialogos().mensagens()[1],
              "O arquivo de parâmetros da transmissão " + caminhoNubrixel + nomeArquivoParametros +
                  ": é um FIFO (pipe nomeado), e não um arquivo comum. O programa "
                  "não o lê nem grava nada nele ou no lugar dele: troque-o por um "
                  "arquivo comum seu (ou apague-o, para que o programa faça outro) "
                  "e abra o programa de novo.");
    QFile::remove(caminhoNubrixel + nomeArquivoParametros);

    dialogos().limpa();
    const QString pasta = caminhoNubrixel;
    caminhoNubrixel = caminho("nao-ha/");
    dialogos().responde(Resposta::OK);
    RecebeRelatoriosRetorno();
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_EQ(
        dialogos().mensagens()[1],
        "A pasta " + caminhoNubrixel +
            " não existe. Você deve instalar o programa Nubrixel, e depois informar no ZubWin o local da "
            "instalação, no menu 'Ferramentas -> Laudos Online -> Configuração'.");
    caminhoNubrixel = pasta;
    EXPECT_TRUE(pedidosDe(ConsultaPendentes).empty());
    EXPECT_TRUE(abertas.isEmpty());
}

TEST_F(Retorno, AbrePastasExplicaEAbre) {
    AbrePastaEnviados();
    AbrePastaRecebidos();
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith(
        "Esta opção exibe a pasta do seu computador onde ficam armazenados os arquivos que você enviou ao "
        "ZUB.\n "
        "Você pode remover os arquivos desta pasta quando quizer.\n\n***\nDICA:"));
    EXPECT_TRUE(dialogos().mensagens()[1].startsWith("Esta opção exibe a pasta do seu computador onde ficam "
                                                     "armazenados os arquivos que você recebe do ZUB.\n"));
    EXPECT_EQ(abertas, (QStringList{DirBackup, DirDest}));
    for (const QString& m : dialogos().mensagens())
        EXPECT_FALSE(m.contains("'Exibir'")) << "nenhuma dica de menu do Windows";
}

// Without a file manager the user is told so, with the folder's path, and no tip about a
// window that will not open; an opener that fails says the same after the explanation.
TEST_F(Retorno, SemGerenciadorDeArquivosMostraOCaminho) {
    const QString semGerenciador = "Não há um gerenciador de arquivos disponível neste computador para abrir "
                                   "a pasta. Os arquivos ficam em:\n";
    GanchosTransmissao g;
    g.abrePasta = [this](const QString& p) {
        abertas << p;
        return true;
    };
    g.haGerenciadorArquivos = [] { return false; };
    defineGanchosTransmissao(g);
    AbrePastaEnviados();
    AbrePastaRecebidos();
    EXPECT_EQ(dialogos().mensagens(), (QStringList{semGerenciador + DirBackup, semGerenciador + DirDest}));
    EXPECT_TRUE(abertas.isEmpty());

    dialogos().limpa();
    g.haGerenciadorArquivos = [] { return true; };
    g.abrePasta = [](const QString&) { return false; };
    defineGanchosTransmissao(g);
    AbrePastaRecebidos();
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_EQ(dialogos().mensagens()[1], semGerenciador + DirDest);
}

} // namespace

// The server out of reach is a first page that found no connection (no address, refused, the proxy's)
// or one that never answered within the query's time-out; once a page came, nothing that ends the list
// is that (the server was there), and a connection lost then is told by its code, never in the
// library's words for one that could not be made.
TEST(LeituraHistorico, ForaDeAlcanceSoSemNenhumaPagina) {
    const struct {
        int respondidos, codigo;
        bool inalcancavel;
    } casos[] = {
        {0, 16, true},   {0, 18, true},   {0, 24, true},  {0, 100, true},  {0, 21, false},
        {0, 680, false}, {0, 510, false}, {0, 1, false},  {1, 16, false},  {1, 18, false},
        {1, 24, false},  {1, 100, false}, {1, 26, false}, {1, 510, false}, {2, 680, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.respondidos) + " página(s), " + std::to_string(c.codigo));
        const HistoricoServidor h = LeConsultaHistorico(
            {c.respondidos, c.codigo, "Nao foi possivel estabelecer conexao", false}, ConsultaEnviados, {});
        EXPECT_EQ(ServidorInalcancavel(h), c.inalcancavel);
        EXPECT_EQ(PresencaNoHistorico(h, "SMHD1.035").semConexao, c.inalcancavel);
        if (c.respondidos > 0 && c.codigo < 100 && c.codigo > 1) {
            EXPECT_EQ(HistoricoIncompleto(h),
                      QStringLiteral("o servidor não enviou a lista inteira dos arquivos enviados: depois de "
                                     "%1 página(s), a conexão com o servidor caiu (erro Nubrixel %2).")
                          .arg(c.respondidos)
                          .arg(c.codigo, 3, 10, QLatin1Char('0')));
        }
    }
}
