// The kill table of the send, on both roads (the billing file and the audit list). The kills at
// the server's and the boxes' steps and at the backup copy, the second copies, the refused zips
// and one full disk of each road run in the normal suite (a second or so each; the full disks
// need root, and are skipped without it); the other full disk's rows run by hand, as root, the
// whole table in about a minute:
//   transmissao_rondas_testes --gtest_also_run_disabled_tests --gtest_filter='*RondasEnvio*'
// (one row: --gtest_filter='*RondasEnvioMorte*Conta/ZipSemResposta_KILL'). Each row starts this very
// test program again as the program (RondasEnvioFilho.DISABLED_Executa: the program's own start-up, Main,
// on the row's program folder, then a press of the road's send), stops it at one step of the
// send and kills it (SIGKILL or SIGTERM), then starts it again and presses again. The steps are
// seen from outside: the fake server holds its reply at a point of the protocol (the data file's
// or the zip's first block, their end request received with the reply held), the program's
// scripted dialogs hold at the first box of the press, and the backup copy is caught by watching
// its folder. The promise is checked at the server: no name holds two different files, no content
// is concluded under two names unless the clerk was told first (a box of the program's telling the
// send was not confirmed, or to check the history, before the second send began), none is concluded
// twice under one name unless a box said it was not confirmed (a success box is no excuse), and every
// PDF reaches the server or a box names the zip that holds them. While a success box is held, the
// send's record is on disk. The server answers the history of sent files with what it concluded; the
// rows of a zip whose end reply is lost in a live press and of a resume refused by a server that lost
// the send (its history then asked) run in the normal suite too.
// The second copy's rows start a second program while the first is held at a step: it must end
// with the lock's message and touch nothing, and the first then ends its send with each name once.
// The full disk's rows put the program folder and the client's folders on one small tmpfs (root
// only; skipped elsewhere), fill it so that only k pages are free when the press begins, for
// k = 0, 1, 2... until a send goes through, and after each failed press start and press again
// with the disk freed.
#include "plataforma/Arquivos.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/audit/Associacao.h"
#include "program/audit/ListaDocumentacao.h"
#include "program/audit/TransmissaoDocumentacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/FimServidorFalso.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zub::teste {
namespace rondas_envio {

// What the parent tells the child, by its environment.
const char* const VarPasta = "ZUB_RONDA_PASTA";       // the program folder (the child runs only when set)
const char* const VarEstrada = "ZUB_RONDA_ESTRADA";   // "conta" or "auditoria"
const char* const VarArquivo = "ZUB_RONDA_ARQUIVO";   // the billing file to send
const char* const VarPrendeCaixa = "ZUB_RONDA_CAIXA"; // hold at the press's first box ("1") or each ("todas")
const char* const VarEspera = "ZUB_RONDA_ESPERA";     // wait for a line before the press

std::int64_t Agora() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString EmUmaLinha(QString s) {
    return s.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

void Relata(const QString& s) {
    std::printf("RONDA|%s\n", qPrintable(s));
    std::fflush(stdout);
}

// Waits for a line on the standard input (the parent's release).
void EsperaLinha() {
    char c = 0;
    while (::read(0, &c, 1) == 1 && c != '\n') {
    }
}

// The program's dialogs as the tests script them, each box and error window told to the parent
// as it is shown (with the moment), the press's first box held when the parent asks.
class DialogosRelatados : public DialogosRoteiro {
public:
    bool pressionado = false;
    Resposta mensagem(const zub::Mensagem& m) override {
        Relata(QStringLiteral("CAIXA|%1|%2").arg(Agora()).arg(EmUmaLinha(m.texto)));
        const QString prende = qEnvironmentVariable(VarPrendeCaixa);
        if (pressionado && !prende.isEmpty() && (!m_prendeu || prende == QLatin1String("todas"))) {
            m_prendeu = true;
            Relata(QStringLiteral("PARADO"));
            EsperaLinha();
        }
        return DialogosRoteiro::mensagem(m);
    }
    bool mostraErro(const DadosErro& d) override {
        Relata(QStringLiteral("ERRO|%1|%2|%3").arg(Agora()).arg(d.rotina, EmUmaLinha(d.descricao)));
        return DialogosRoteiro::mostraErro(d);
    }

private:
    bool m_prendeu = false;
};

// The program: its start-up on the parent's folder, then one press of the road's send.
class RondasEnvioFilho : public AmbienteTeste {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(VarPasta))
            GTEST_SKIP() << "só roda como o programa iniciado pelas rondas de morte do envio";
        // Its program folder is the parent's: its own stays in the temporary folder the parent gave
        // it, inside the parent test's folder, whatever a child killed leaves there.
        m_programaDado = true;
        AmbienteTeste::SetUp();
        Relata(QStringLiteral("PROPRIA|") + QDir::cleanPath(pasta() + QStringLiteral("/..")));
        m_aceitaNaoRoteirizadas = true;
        qputenv("ZUBWIN_HOME", qgetenv(VarPasta));
        m_dialogos = std::make_shared<DialogosRelatados>();
        defineDialogos(m_dialogos);
        ReiniciaGlobais();
        ReiniciaBancos();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        // Skipped before its set-up: nothing to take down.
        if (!qEnvironmentVariableIsEmpty(VarPasta))
            AmbienteTeste::TearDown();
    }
    std::shared_ptr<DialogosRelatados> m_dialogos;
};

TEST_F(RondasEnvioFilho, DISABLED_Executa) {
    frmMDI* mdi = Main();
    QApplication::processEvents();
    Relata(QStringLiteral("MAIN|%1").arg(mdi ? 1 : 0));
    if (!mdi)
        return;
    Relata(QStringLiteral("PASTAS|") +
           QStringList{pastaSMH, caminhoPDF, caminhoAuditoria, DirOrig, DirBackup}.join(QLatin1Char(' ')));
    // The audit list as its window shows it before the press.
    const bool conta = qEnvironmentVariable(VarEstrada) == QLatin1String("conta");
    LinhasLista linhas;
    if (!conta)
        linhas = LeListaNaTela(TipoLista::Auditoria, {}, true).linhas;
    if (!qEnvironmentVariableIsEmpty(VarEspera)) {
        Relata(QStringLiteral("PRONTO"));
        EsperaLinha();
    }
    Relata(QStringLiteral("PRESSIONA|%1").arg(Agora()));
    m_dialogos->pressionado = true;
    int fim = -1;
    if (conta) {
        sTipoArquivoTransmissao = QStringLiteral("035");
        const QString arquivo = qEnvironmentVariable(VarArquivo);
        fim = int(TransmiteArquivoSMH(arquivo, QFileInfo(arquivo).absolutePath() + QLatin1Char('/')));
    } else {
        fim = int(TransmiteDocumentacao(TipoLista::Auditoria, linhas));
    }
    Relata(QStringLiteral("FIM|%1").arg(fim));
    delete mdi;
    QApplication::processEvents();
    DesligaServicosJanelas();
    ReiniciaBancos();
    ReiniciaGlobais();
}

using qnt500::teste::Pedido;
using qnt500::teste::Resposta;
using qnt500::teste::ServidorFalso;

// The steps a child is stopped at.
enum class Passo { DadosComecado, DadosSemResposta, ZipComecado, ZipSemResposta, Caixa, Copia };

// Each step's name in a test's name, and in a failure's words (in the enum's order).
struct NomesPasso {
    const char* identificador;
    const char* descricao;
};
constexpr NomesPasso kNomesPasso[] = {
    {"DadosComecado", "envio do arquivo de dados começado"},
    {"DadosSemResposta", "fim do arquivo de dados recebido, resposta presa"},
    {"ZipComecado", "envio do zip começado"},
    {"ZipSemResposta", "fim do zip recebido, resposta presa"},
    {"Caixa", "primeira caixa do envio"},
    {"Copia", "cópia de segurança"},
};
const char* IdentificadorPasso(Passo p) {
    return kNomesPasso[int(p)].identificador;
}
const char* NomePasso(Passo p) {
    return kNomesPasso[int(p)].descricao;
}

// A file the server concluded: the moment its send began (its first start), its name, its
// content as the server rebuilt it.
struct Concluido {
    std::int64_t inicio = 0;
    std::string nome;
    QByteArray conteudo;
};

// The server's side of the table: every start and end of a send recorded with its moment, and a
// hold at one point of the protocol (once) until the parent lets it go.
class Observador {
public:
    explicit Observador(ServidorFalso& s) : m_servidor(s) {
        s.DefineTratador([this](const Pedido& p) { return trata(p); });
    }
    // Its server stops first: a connection may be in the handler to the end.
    ~Observador() { solta(); }
    // Forgets what it recorded (the server's handler stays: it is not changed while connections
    // of an earlier run may still be served).
    void reinicia() {
        std::lock_guard t(m_mutex);
        m_prende.reset();
        m_chegou = m_solto = m_recusaZip = m_perdeFimDoZip = m_recusaRetomada = false;
        m_logonsForaDoAr = 0;
        m_nomes.clear();
        m_primeiro.clear();
        m_fechados.clear();
        m_concluidos.clear();
        m_inicios.clear();
    }
    // Holds at `p` (a step of the protocol) once; or refuses the zip's start once.
    void prende(std::optional<Passo> p) {
        std::lock_guard t(m_mutex);
        m_prende = p;
        m_chegou = false;
        m_solto = false;
    }
    void recusaZip() {
        std::lock_guard t(m_mutex);
        m_recusaZip = true;
    }
    // The zip's end request carried out and its reply lost, the server out of reach for the library's
    // attempts after it (its logons answered out of step): the press ends with the zip's end unknown.
    void perdeFimDoZip() {
        std::lock_guard t(m_mutex);
        m_perdeFimDoZip = true;
    }
    // The resume of a send refused once (652), as by a server that lost the unfinished send; its history
    // then lists only what it concluded.
    void recusaRetomada() {
        std::lock_guard t(m_mutex);
        m_recusaRetomada = true;
    }
    bool chegou() {
        std::lock_guard t(m_mutex);
        return m_chegou;
    }
    void solta() {
        {
            std::lock_guard t(m_mutex);
            m_solto = true;
        }
        m_cv.notify_all();
    }
    std::vector<Concluido> concluidos() {
        std::lock_guard t(m_mutex);
        return m_concluidos;
    }
    // Every send begun: its moment and name, in order.
    std::vector<std::pair<std::int64_t, std::string>> inicios() {
        std::lock_guard t(m_mutex);
        return m_inicios;
    }

private:
    static bool EhZip(const std::string& nome) { return nome.rfind("SMHP", 0) == 0; }
    // What a file sent says: a data file's bytes; a zip's entries, each name with its content's
    // digest (the same PDFs zipped twice differ in the entries' times only).
    static QByteArray Conteudo(const std::string& nome, const std::string& caminho) {
        if (!EhZip(nome))
            return zub::LeArquivo(QString::fromStdString(caminho));
        QByteArray r = "zip";
        for (const QString& n : NomesNoZip(caminho))
            r += '\n' + n.toUtf8() + ' ' +
                 QCryptographicHash::hash(ConteudoNoZip(caminho, n), QCryptographicHash::Sha256).toHex();
        return r;
    }

    Resposta trata(const Pedido& p) {
        if (auto h = zub::teste::RespostaHistorico(m_servidor, p))
            return *h;
        const std::string pedido = p.Nome();
        const std::string& d = p.dados;
        std::string id, nome;
        if (pedido.rfind("qnt-envio-", 0) == 0 && d.size() >= 55 + 145) {
            id = d.substr(55 + 13, 8);
            std::lock_guard t(m_mutex);
            if (pedido == "qnt-envio-inicio") {
                std::string caminho = d.substr(200);
                nome = caminho.substr(caminho.find_last_of('/') + 1);
                m_nomes[id] = nome;
                if (!m_primeiro.count(id))
                    m_primeiro[id] = Agora();
                m_inicios.emplace_back(Agora(), nome);
            } else {
                nome = m_nomes[id];
            }
        }
        const bool zip = EhZip(nome);
        if (pedido == "qnt-envio-inicio" && zip) {
            std::lock_guard t(m_mutex);
            if (m_recusaZip) {
                m_recusaZip = false;
                return qnt500::teste::RespostaPara(p, "Arquivo recusado", 653);
            }
        }
        {
            std::lock_guard t(m_mutex);
            if (pedido == "qnt-envio-reinicio" && m_recusaRetomada) {
                m_recusaRetomada = false;
                return qnt500::teste::RespostaPara(p, "", 652);
            }
            if (pedido == "qnt-usuario-valida" && m_logonsForaDoAr > 0) {
                --m_logonsForaDoAr;
                Resposta r = m_servidor.Catalogar(p);
                r.nsu = p.nsu + 1;
                return r;
            }
        }
        std::optional<Passo> aqui;
        if (pedido == "qnt-envio-transm")
            aqui = zip ? Passo::ZipComecado : Passo::DadosComecado;
        else if (pedido == "qnt-envio-fim")
            aqui = zip ? Passo::ZipSemResposta : Passo::DadosSemResposta;
        const bool antes = aqui == Passo::DadosComecado || aqui == Passo::ZipComecado;
        const bool prender = !nome.empty() && aqui && segura(*aqui);
        if (prender && antes)
            espera();
        Resposta r = m_servidor.Catalogar(p);
        if (pedido == "qnt-envio-fim")
            registraFim(id, nome);
        if (pedido == "qnt-envio-fim" && zip) {
            std::lock_guard t(m_mutex);
            if (m_perdeFimDoZip) {
                m_perdeFimDoZip = false;
                m_logonsForaDoAr = 6;
                r.acao = Resposta::Acao::Fecha;
            }
        }
        if (prender && !antes)
            espera();
        return r;
    }
    // Whether the hold is at `p` (taking it: once).
    bool segura(Passo p) {
        std::lock_guard t(m_mutex);
        if (m_prende != p || m_chegou)
            return false;
        m_chegou = true;
        return true;
    }
    void espera() {
        std::unique_lock t(m_mutex);
        m_cv.wait_for(t, std::chrono::seconds(120), [this] { return m_solto; });
    }
    void registraFim(const std::string& id, const std::string& nome) {
        for (const auto& e : m_servidor.Enviados()) {
            if (e.identificador != id || !e.concluido)
                continue;
            std::lock_guard t(m_mutex);
            if (m_fechados.insert(id).second)
                m_concluidos.push_back({m_primeiro[id], nome, Conteudo(nome, e.reconstruido)});
        }
    }

    ServidorFalso& m_servidor;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<Passo> m_prende;
    bool m_chegou = false, m_solto = false, m_recusaZip = false, m_perdeFimDoZip = false,
         m_recusaRetomada = false;
    int m_logonsForaDoAr = 0;
    std::map<std::string, std::string> m_nomes;
    std::map<std::string, std::int64_t> m_primeiro;
    std::set<std::string> m_fechados;
    std::vector<Concluido> m_concluidos;
    std::vector<std::pair<std::int64_t, std::string>> m_inicios;
};

// One run of the program in a child, read as it goes.
class Filho {
public:
    struct Opcoes {
        QString estrada;
        QString arquivo;
        bool prendeCaixa = false;
        bool prendeTodas = false;
        bool espera = false;
        QString temporaria = {}; // the child's temporary folder (empty: "filhos" in the test's folder)
    };
    Filho(const QString& pasta, const Opcoes& o) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs the one test it names, whatever shard of the suite this run is.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QString::fromLatin1(VarPasta), pasta);
        env.insert(QString::fromLatin1(VarEstrada), o.estrada);
        env.insert(QString::fromLatin1(VarArquivo), o.arquivo);
        if (o.prendeCaixa || o.prendeTodas)
            env.insert(QString::fromLatin1(VarPrendeCaixa),
                       o.prendeTodas ? QStringLiteral("todas") : QStringLiteral("1"));
        if (o.espera)
            env.insert(QString::fromLatin1(VarEspera), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The child's temporary folder beside the program folder, in this test's own: what a child
        // killed leaves there goes with this test's folder.
        if (!pasta.isEmpty()) {
            temporaria =
                o.temporaria.isEmpty() ? QDir::cleanPath(pasta + QStringLiteral("/../filhos")) : o.temporaria;
            QDir().mkpath(temporaria);
            env.insert(QStringLiteral("TMPDIR"), temporaria);
        }
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        m_p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=RondasEnvioFilho.DISABLED_Executa")});
        m_p.waitForStarted(10000);
    }
    ~Filho() {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    // Reads what the child says until `pronto` holds (true) or the child ended or `ms` passed.
    bool aguarda(const std::function<bool()>& pronto, int ms) {
        const std::int64_t limite = Agora() + std::int64_t(ms) * 1'000'000;
        while (Agora() < limite) {
            le();
            if (pronto())
                return true;
            if (m_p.state() == QProcess::NotRunning) {
                le();
                return pronto();
            }
            m_p.waitForReadyRead(20);
        }
        return false;
    }
    bool termina(int ms) {
        return aguarda([this] { return m_p.state() == QProcess::NotRunning; }, ms);
    }
    // Kills the child where it is held. A child that already ended (a crash, an early end) is a
    // failed row with its exit: its process id is then 0, and kill(0) would take down this test's
    // own process group, ctest with it. A child that ended but was not yet reaped is still
    // Running here, its id still its own.
    void mata(int sinal) {
        const qint64 pid = m_p.processId();
        if (m_p.state() != QProcess::Running || pid <= 0) {
            m_p.waitForFinished(1000);
            le();
            ADD_FAILURE() << "o programa acabou antes de ser morto: "
                          << (m_p.exitStatus() == QProcess::CrashExit ? "caiu" : "saiu") << " com estado "
                          << m_p.exitCode() << "\n"
                          << m_saida.right(3000).toStdString();
            return;
        }
        ::kill(pid_t(pid), sinal);
        m_p.waitForFinished(10000);
        le();
    }
    void escreveLinha() {
        m_p.write("\n");
        m_p.waitForBytesWritten(1000);
    }
    bool viu(const QString& marca) const { return m_linhas.contains(marca); }
    // How many times it held at a box.
    qsizetype parados() const { return m_linhas.count(QStringLiteral("PARADO")); }

    // What it showed: the moment and the text of each box and error window.
    std::vector<std::pair<std::int64_t, QString>> mostradas;
    QStringList caixasDoInicio; // the boxes shown before the press
    QString main, fim;
    QString temporaria; // the child's temporary folder
    QString propria;    // the folder the child made its own (checked to lie in `temporaria`)
    QString saida() const { return m_saida; }

private:
    void le() {
        m_buffer += m_p.readAllStandardOutput();
        m_saida += QString::fromUtf8(m_p.readAllStandardError());
        int n;
        while ((n = m_buffer.indexOf('\n')) >= 0) {
            const QString l = QString::fromUtf8(m_buffer.left(n));
            m_buffer.remove(0, n + 1);
            m_saida += l + QLatin1Char('\n');
            if (!l.startsWith(QLatin1String("RONDA|")))
                continue;
            const QStringList c = l.mid(6).split(QLatin1Char('|'));
            m_linhas << c.value(0);
            if (c.value(0) == QLatin1String("MAIN"))
                main = c.value(1);
            else if (c.value(0) == QLatin1String("PROPRIA")) {
                propria = c.value(1);
                EXPECT_TRUE(propria.startsWith(temporaria + QLatin1Char('/')))
                    << propria.toStdString() << " fora de " << temporaria.toStdString();
            } else if (c.value(0) == QLatin1String("FIM"))
                fim = c.value(1);
            else if (c.value(0) == QLatin1String("CAIXA") || c.value(0) == QLatin1String("ERRO")) {
                const QString texto = c.mid(2).join(QLatin1Char('|'));
                mostradas.emplace_back(c.value(1).toLongLong(), texto);
                if (!m_linhas.contains(QStringLiteral("PRESSIONA")))
                    caixasDoInicio << texto;
            }
        }
    }
    QProcess m_p;
    QByteArray m_buffer;
    QString m_saida;
    QStringList m_linhas;
};

// A folder's files, each with its size and change moment, under every folder of `raizes`.
QStringList Retrato(const QStringList& raizes) {
    QStringList r;
    for (const QString& raiz : raizes) {
        QDirIterator it(raiz, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            const QFileInfo f(c);
            r << c + QLatin1Char(' ') + QString::number(f.isDir() ? 0 : f.size()) + QLatin1Char(' ') +
                     QString::number(f.lastModified().toMSecsSinceEpoch());
        }
    }
    r.sort();
    return r;
}

// A box that told the clerk of the send of `anterior`: the advice that a send may be at the
// insurer (not confirmed, to be checked in the history), or its success naming it.
bool Avisa(const QString& texto, const std::string& anterior) {
    static const QRegularExpression aviso(QStringLiteral("não confirmad|histórico"),
                                          QRegularExpression::CaseInsensitiveOption);
    return texto.contains(aviso) || (texto.contains(QString::fromStdString(anterior)) &&
                                     texto.contains(QStringLiteral("com sucesso")));
}

// A box that told the clerk a send was not confirmed (the history to be checked), never a success.
bool AvisaNaoConfirmado(const QString& texto) {
    static const QRegularExpression aviso(QStringLiteral("não confirmad|histórico"),
                                          QRegularExpression::CaseInsensitiveOption);
    return texto.contains(aviso) && !texto.contains(QStringLiteral("com sucesso"));
}

// Folders moved onto one small tmpfs (bind mounts over them, their files copied in), which can
// be filled to leave a given number of free pages. Needs root; everything is unmounted at the end.
class DiscoPequeno {
public:
    ~DiscoPequeno() {
        for (const QString& m : m_montadas)
            ::umount2(QFile::encodeName(m).constData(), MNT_DETACH);
        if (!m_disco.isEmpty()) {
            ::umount2(QFile::encodeName(m_disco).constData(), MNT_DETACH);
            QDir().rmdir(m_disco);
        }
        for (int i = 0; i < m_raizes.size(); ++i)
            QDir(guardado(i)).removeRecursively();
    }
    bool monta(const QStringList& raizes) {
        if (::geteuid() != 0)
            return false;
        QByteArray modelo = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zrdXXXXXX"));
        if (!::mkdtemp(modelo.data()))
            return false;
        if (::mount("tmpfs", modelo.constData(), "tmpfs", 0, "size=32m") != 0) {
            QDir().rmdir(QFile::decodeName(modelo));
            return false;
        }
        m_disco = QFile::decodeName(modelo);
        m_raizes = raizes;
        for (int i = 0; i < raizes.size(); ++i) {
            QDir(guardado(i)).removeRecursively();
            if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), raizes[i], guardado(i)}) != 0)
                return false;
            const QString no = m_disco + QStringLiteral("/r") + QString::number(i);
            QDir().mkpath(no);
            if (::mount(QFile::encodeName(no).constData(), QFile::encodeName(raizes[i]).constData(), nullptr,
                        MS_BIND, nullptr) != 0)
                return false;
            m_montadas.prepend(raizes[i]);
        }
        return true;
    }
    // The folders as they were when mounted.
    void restaura() {
        for (int i = 0; i < m_raizes.size(); ++i) {
            QDir r(m_raizes[i]);
            for (const QString& e :
                 r.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                const QFileInfo f(r.filePath(e));
                if (f.isDir() && !f.isSymLink())
                    QDir(f.filePath()).removeRecursively();
                else
                    QFile::remove(f.filePath());
            }
            QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-a"), guardado(i) + QStringLiteral("/."), m_raizes[i]});
        }
    }
    // Fills the disk, `paginas` pages left free.
    void enche(int paginas) {
        struct statvfs v {};
        if (::statvfs(QFile::encodeName(m_disco).constData(), &v) != 0)
            return;
        QFile f(enchimento());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        const QByteArray bloco(1 << 16, '\0');
        for (qint64 falta = qint64(v.f_bavail) * qint64(v.f_bsize) - qint64(paginas) * 4096; falta > 0;) {
            const qint64 n = f.write(bloco.constData(), std::min<qint64>(falta, bloco.size()));
            if (n <= 0)
                break;
            falta -= n;
        }
    }
    void esvazia() { QFile::remove(enchimento()); }

private:
    QString guardado(int i) const { return m_raizes[i] + QStringLiteral(".guardado"); }
    QString enchimento() const { return m_disco + QStringLiteral("/enche"); }
    QString m_disco;
    QStringList m_raizes, m_montadas;
};

class RondasEnvio : public AmbienteAudit {
protected:
    void SetUp() override {
        AmbienteAudit::SetUp();
        // The program's own folders, as its start-up reads them (the audit fixture's PDF folders
        // are of this process only).
        CarregaCaminhos();
        // The library is never registered here: its lock of the client's log folder would be this
        // process's until it ends, and every child would take itself for a second copy.
        pastasCurtas = true;
        preparaCliente(false);
        for (const QString* p : {&pastaSMH, &caminhoPDF, &pastaPDFTemp})
            QDir().mkpath(*p);
        // The provider's user code and password in its row, as the program keeps them.
        bdPrestador.executa(QStringLiteral("UPDATE Prestador SET codigoNubrixel = ?, senhaNubrixel = ?"),
                            {sCodigoNubrixel, senhaCertaCodificada});
        // The billing file, validated, naming two PDFs.
        m_arquivo = pastaSMH + "SMH00123.035";
        grava(m_arquivo, CabecalhoTransmissao() + NotaTransmissao() +
                             ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                             ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.PDF"));
        grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'b'));
        CriaMarcador(m_arquivo, "035", IdentidadeDe(m_arquivo));
        // The audit list: two notes with PDFs.
        gravaLista(TipoLista::Auditoria, {Texto(RegAuditoria{.chave = "00000000001"}) +
                                          Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"})});
        LeituraLista r = LeListaNaTela(TipoLista::Auditoria, {}, true);
        criaPDF(TipoLista::Auditoria, "um.pdf");
        criaPDF(TipoLista::Auditoria, "dois.pdf", 5000);
        ASSERT_EQ(r.linhas.size(), 2);
        EXPECT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[0], "um.pdf"));
        EXPECT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[1], "dois.pdf"));
        contadorNubrixel = "0";
        gravaGerenciador();
        FechaBancos();
        m_observador = std::make_unique<Observador>(*servidor);
        dialogos().limpa();
    }
    void TearDown() override {
        // The server stopped (its connections' threads joined) before the handler goes.
        m_observador->solta();
        EncerraServidorFalso(servidor);
        m_observador.reset();
        AmbienteAudit::TearDown();
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(b);
    }
    Filho::Opcoes opcoes(const char* estrada) const { return {QString::fromLatin1(estrada), m_arquivo}; }
    std::unique_ptr<Filho> inicia(const Filho::Opcoes& o) {
        auto f = std::make_unique<Filho>(pasta(), o);
        m_filhos.push_back(f.get());
        return f;
    }

    // What the server holds, for the failure messages.
    std::string relato() {
        std::string s = "servidor:\n";
        for (const auto& [t, nome] : m_observador->inicios())
            s += "  início " + nome + " @" + std::to_string(t) + "\n";
        for (const Concluido& c : m_observador->concluidos())
            s += "  concluído " + c.nome + " (" + std::to_string(c.conteudo.size()) + " bytes, " +
                 QCryptographicHash::hash(c.conteudo, QCryptographicHash::Sha256)
                     .toHex()
                     .left(12)
                     .toStdString() +
                 ") início @" + std::to_string(c.inicio) + "\n";
        for (const std::string& e : servidor->Erros())
            s += "  erro do servidor: " + e + "\n";
        int i = 0;
        for (const Filho* f : m_filhos) {
            s += "programa " + std::to_string(++i) + ": main " + f->main.toStdString() + ", fim " +
                 f->fim.toStdString() + "\n";
            for (const auto& [t, texto] : f->mostradas)
                s += "  @" + std::to_string(t) + " " + texto.toStdString() + "\n";
        }
        return s;
    }

    // No name holds two different files; no content is concluded under two names unless a box of
    // any run of the row told the clerk (Avisa) before the later send began.
    void confereAPromessa() {
        const std::vector<Concluido> c = m_observador->concluidos();
        std::map<std::string, QByteArray> porNome;
        std::map<QByteArray, std::vector<const Concluido*>> porConteudo;
        for (const Concluido& e : c) {
            auto [i, novo] = porNome.emplace(e.nome, e.conteudo);
            EXPECT_TRUE(novo || i->second == e.conteudo)
                << "o nome " << e.nome << " guarda dois arquivos diferentes\n"
                << relato();
            porConteudo[e.conteudo].push_back(&e);
        }
        for (const auto& [conteudo, envios] : porConteudo) {
            std::set<std::string> nomes;
            for (const Concluido* e : envios) {
                if (!nomes.empty() && !nomes.count(e->nome)) {
                    bool avisado = false;
                    for (const Filho* f : m_filhos)
                        for (const auto& [t, texto] : f->mostradas)
                            avisado = avisado || (t < e->inicio && Avisa(texto, *nomes.begin()));
                    EXPECT_TRUE(avisado) << "o mesmo conteúdo concluído sob " << *nomes.begin() << " e "
                                         << e->nome << " sem aviso antes\n"
                                         << relato();
                } else if (nomes.count(e->nome)) {
                    // Under the same name again: only after a box that said the send was not confirmed
                    // (a success box is no excuse: the next press must say what happened instead).
                    bool avisado = false;
                    for (const Filho* f : m_filhos)
                        for (const auto& [t, texto] : f->mostradas)
                            avisado = avisado || (t < e->inicio && AvisaNaoConfirmado(texto));
                    EXPECT_TRUE(avisado)
                        << "o mesmo conteúdo concluído duas vezes sob " << e->nome << " sem aviso antes\n"
                        << relato();
                }
                nomes.insert(e->nome);
            }
        }
        conferePDFs();
    }

    // Every PDF reaches the server (a zip concluded), or a box named the zip that holds them.
    void conferePDFs() {
        bool zip = false;
        for (const Concluido& e : m_observador->concluidos())
            zip = zip || e.nome.rfind("SMHP", 0) == 0;
        if (zip)
            return;
        bool nomeado = false;
        for (const Filho* f : m_filhos)
            for (const auto& [t, texto] : f->mostradas)
                nomeado = nomeado || texto.contains(QStringLiteral("<SMHP")) ||
                          texto.contains(QStringLiteral("PDFs"));
        EXPECT_TRUE(nomeado) << "os PDFs não chegaram ao servidor e nenhuma caixa os nomeou\n" << relato();
    }

    // A row: the road's send stopped at `passo` and killed with `sinal`, then a start and a press.
    void morte(const char* estrada, Passo passo, int sinal) {
        SCOPED_TRACE(std::string(estrada) + ", " + NomePasso(passo) + ", sinal " + std::to_string(sinal));
        Filho::Opcoes o = opcoes(estrada);
        // Until the backup copy the child is held at each box and let go while the copy has not
        // begun; after it, the next box holds it until the kill lands.
        o.prendeCaixa = passo == Passo::Caixa;
        o.prendeTodas = passo == Passo::Copia;
        qsizetype soltos = 0;
        if (passo != Passo::Caixa && passo != Passo::Copia)
            m_observador->prende(passo);
        int observa = -1;
        if (passo == Passo::Copia) {
            QDir().mkpath(DirBackup);
            observa = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ::inotify_add_watch(observa, QFile::encodeName(DirBackup).constData(), IN_CREATE | IN_MOVED_TO);
        }
        // The billing file's dated copy ("SMH00123-12_12_26-001.035"); on the audit road, the copy
        // of the data file sent.
        const QString copia = std::string_view(estrada) == "conta"
                                  ? QFileInfo(m_arquivo).completeBaseName() + '-'
                                  : QStringLiteral("SMHT");
        bool copiou = false;
        auto copiaComecou = [&] {
            alignas(inotify_event) char b[4096];
            ssize_t n;
            while (observa >= 0 && (n = ::read(observa, b, sizeof b)) > 0)
                for (char* i = b; i < b + n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(i);
                    if (e->len > 0 && QFile::decodeName(e->name).startsWith(copia))
                        copiou = true;
                    i += sizeof(inotify_event) + e->len;
                }
            return copiou;
        };
        auto a = inicia(o);
        const bool parou = a->aguarda(
            [&] {
                if (passo == Passo::Copia) {
                    if (copiaComecou())
                        return true;
                    // Held at a box: the folder as it was when the box was shown. A success told
                    // before its backup copy is on disk is a fault of its own.
                    for (; soltos < a->parados(); ++soltos) {
                        const bool feita =
                            !QDir(DirBackup).entryList({copia + QLatin1Char('*')}, QDir::Files).isEmpty();
                        const QString caixa = a->mostradas.empty() ? QString() : a->mostradas.back().second;
                        EXPECT_TRUE(feita || !caixa.contains(QStringLiteral("com sucesso")))
                            << "a caixa do sucesso antes da cópia de segurança: " << caixa.toStdString();
                        // The send is settled only after its box: while it shows, the record is on disk.
                        const QString registro =
                            DirTrab + (std::string_view(estrada) == "conta"
                                           ? QStringLiteral("SMHPendente.txt")
                                           : QStringLiteral("SMHPendenteDocumentacao.txt"));
                        EXPECT_TRUE(!caixa.contains(QStringLiteral("com sucesso")) || QFile::exists(registro))
                            << "o envio encerrado antes da caixa do sucesso: " << caixa.toStdString();
                        if (feita)
                            return true;
                        a->escreveLinha();
                    }
                    return false;
                }
                return m_observador->chegou() || (o.prendeCaixa && a->viu(QStringLiteral("PARADO")));
            },
            120000);
        if (observa >= 0)
            ::close(observa);
        EXPECT_TRUE(parou) << "o programa não chegou ao passo\n" << a->saida().toStdString() << relato();
        // Held at a success box: the send is settled only after it, so its record is on disk now.
        if (passo == Passo::Caixa && !a->mostradas.empty() &&
            a->mostradas.back().second.contains(QStringLiteral("com sucesso"))) {
            const QString registro = std::string_view(estrada) == "conta"
                                         ? QStringLiteral("SMHPendente.txt")
                                         : QStringLiteral("SMHPendenteDocumentacao.txt");
            EXPECT_TRUE(QFile::exists(DirTrab + registro)) << "o envio encerrado antes da caixa do sucesso\n"
                                                           << relato();
        }
        a->mata(sinal);
        m_observador->solta();
        auto b = inicia(opcoes(estrada));
        EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
        EXPECT_EQ(b->main, "1") << b->saida().toStdString();
        confereAPromessa();
        std::printf("%s\n", relato().c_str());
    }

    // A second program started while the first is held at `passo`: the lock's message and nothing
    // touched; the first then ends its send, each name concluded once.
    void segundaCopia(const char* estrada, Passo passo) {
        SCOPED_TRACE(std::string(estrada) + ", segunda cópia, " + NomePasso(passo));
        Filho::Opcoes o = opcoes(estrada);
        o.prendeCaixa = passo == Passo::Caixa;
        if (!o.prendeCaixa)
            m_observador->prende(passo);
        auto a = inicia(o);
        ASSERT_TRUE(a->aguarda(
            [&] { return m_observador->chegou() || (o.prendeCaixa && a->viu(QStringLiteral("PARADO"))); },
            120000))
            << a->saida().toStdString() << relato();
        const QStringList raizes{pasta(), pastaCurta};
        const QStringList antes = Retrato(raizes);
        auto b = inicia(opcoes(estrada));
        EXPECT_TRUE(b->termina(60000)) << b->saida().toStdString();
        EXPECT_EQ(b->main, "0") << b->saida().toStdString();
        ASSERT_EQ(b->mostradas.size(), 1u) << relato();
        EXPECT_TRUE(b->mostradas[0].second.startsWith("Já existe uma cópia deste programa executando"))
            << relato();
        EXPECT_EQ(Retrato(raizes), antes);
        m_observador->solta();
        if (o.prendeCaixa)
            a->escreveLinha();
        EXPECT_TRUE(a->termina(120000)) << a->saida().toStdString();
        std::map<std::string, int> vezes;
        for (const Concluido& c : m_observador->concluidos())
            EXPECT_EQ(++vezes[c.nome], 1) << c.nome << "\n" << relato();
        EXPECT_FALSE(vezes.empty()) << relato();
        confereAPromessa();
    }

    // A row without a kill: the zip's start refused by the server once, then a start and a press.
    void zipRecusado(const char* estrada) {
        SCOPED_TRACE(std::string(estrada) + ", zip recusado");
        m_observador->recusaZip();
        auto a = inicia(opcoes(estrada));
        EXPECT_TRUE(a->termina(120000)) << a->saida().toStdString();
        auto b = inicia(opcoes(estrada));
        EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
        confereAPromessa();
        std::printf("%s\n", relato().c_str());
    }

    // A live press whose zip's end reply is lost (the server concluded it, then was out of reach): told
    // that the zip stays recorded; a start and a press then resume it or send it alone, the data file
    // never again, the zip concluded once.
    // With `perdeBiblioteca`, the library's own files and the restart names kept are lost before the next
    // start: the zip, recorded in flight, is asked of the history, never sent again.
    void zipSemRespostaAoVivo(const char* estrada, bool perdeBiblioteca = false) {
        SCOPED_TRACE(std::string(estrada) + ", fim do zip sem resposta numa pressão" +
                     (perdeBiblioteca ? ", arquivos da biblioteca perdidos" : ""));
        m_observador->perdeFimDoZip();
        auto a = inicia(opcoes(estrada));
        EXPECT_TRUE(a->termina(120000)) << a->saida().toStdString();
        bool registrado = false;
        for (const auto& [t, texto] : a->mostradas)
            registrado = registrado || texto.contains(QStringLiteral("continua registrado"));
        EXPECT_TRUE(registrado) << relato();
        if (perdeBiblioteca)
            for (const QFileInfo& f : QDir(DirTrab).entryInfoList(QDir::Files | QDir::Hidden))
                if (!f.fileName().startsWith(QLatin1String("SMHPendente")))
                    QFile::remove(f.absoluteFilePath());
        auto b = inicia(opcoes(estrada));
        EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
        std::map<std::string, int> vezes;
        for (const Concluido& c : m_observador->concluidos())
            EXPECT_EQ(++vezes[c.nome], 1) << c.nome << "\n" << relato();
        EXPECT_EQ(vezes.size(), 2u) << relato();
        confereAPromessa();
        std::printf("%s\n", relato().c_str());
    }

    // A resume refused by a server that lost the unfinished send: the program killed at the data file's
    // first block, the server refuses its resume; the history then asked does not list the data file:
    // told, the billing file goes at once as a new send under the next number.
    void retomadaRecusadaPeloServidorQuePerdeu(const char* estrada, int sinal) {
        SCOPED_TRACE(std::string(estrada) + ", retomada recusada, sinal " + std::to_string(sinal));
        m_observador->prende(Passo::DadosComecado);
        auto a = inicia(opcoes(estrada));
        ASSERT_TRUE(a->aguarda([&] { return m_observador->chegou(); }, 120000)) << a->saida().toStdString();
        a->mata(sinal);
        m_observador->solta();
        m_observador->recusaRetomada();
        auto b = inicia(opcoes(estrada));
        EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
        bool dito = false;
        for (const auto& [t, texto] : b->mostradas)
            dito = dito || texto.contains(QStringLiteral("não o mostra"));
        EXPECT_TRUE(dito) << relato();
        EXPECT_EQ(b->fim,
                  QString::number(std::string_view(estrada) == "conta" ? int(FimTransmissaoArquivo::Enviada)
                                                                       : int(FimTransmissao::Enviada)))
            << relato();
        confereAPromessa();
        std::printf("%s\n", relato().c_str());
    }

    // The full disk: the program folder and the client's folders on one tmpfs; for k = 0, 1, 2...
    // free pages left when the press begins, a press, then (the disk freed) a start and a press;
    // until a press with k pages free sends whole. Each k from the same files and counter.
    void discoCheio(const char* estrada, int enviada) {
        DiscoPequeno disco;
        if (!disco.monta({QDir::cleanPath(pasta()), QDir::cleanPath(pastaCurta)}))
            GTEST_SKIP() << "sem permissão para montar um tmpfs (pede root)";
        for (int k = 0; k < 500; ++k) {
            SCOPED_TRACE(std::string(estrada) + ", disco cheio com " + std::to_string(k) + " páginas livres");
            disco.restaura();
            // The critique's marker vouches for the file it was made beside, not for a copy.
            CriaMarcador(m_arquivo, QStringLiteral("035"), IdentidadeDe(m_arquivo));
            m_observador->reinicia();
            m_filhos.clear();
            Filho::Opcoes o = opcoes(estrada);
            o.espera = true;
            auto a = inicia(o);
            ASSERT_TRUE(a->aguarda([&] { return a->viu(QStringLiteral("PRONTO")); }, 120000))
                << a->saida().toStdString();
            disco.enche(k);
            a->escreveLinha();
            EXPECT_TRUE(a->termina(120000)) << a->saida().toStdString();
            disco.esvazia();
            EXPECT_FALSE(a->fim.isEmpty()) << "o programa acabou sem terminar a pressão\n"
                                           << a->saida().right(3000).toStdString();
            const bool inteira = a->fim == QString::number(enviada);
            std::printf("disco cheio, %d páginas livres: fim %s%s\n", k, qPrintable(a->fim),
                        qPrintable(a->mostradas.empty() ? QString()
                                                        : QStringLiteral(", ") + a->mostradas.back().second));
            std::fflush(stdout);
            // Alive while the promise is checked: the boxes it showed are read there.
            std::unique_ptr<Filho> b;
            if (!inteira) {
                b = inicia(opcoes(estrada));
                EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
            }
            confereAPromessa();
            if (HasFailure() || inteira)
                std::printf("%s\n", relato().c_str());
            if (HasFailure() || inteira)
                return;
        }
        ADD_FAILURE() << "nenhum envio inteiro com até 500 páginas livres";
    }

    // The full disk at a step: the server holds the send at `passo`, the disk is filled whole, the
    // send goes on (every write after the step fails); then, the disk freed, a start and a press.
    void discoCheioNoPasso(const char* estrada, Passo passo, int enviada) {
        SCOPED_TRACE(std::string(estrada) + ", disco cheio no passo " + NomePasso(passo));
        DiscoPequeno disco;
        if (!disco.monta({QDir::cleanPath(pasta()), QDir::cleanPath(pastaCurta)}))
            GTEST_SKIP() << "sem permissão para montar um tmpfs (pede root)";
        disco.restaura();
        CriaMarcador(m_arquivo, QStringLiteral("035"), IdentidadeDe(m_arquivo));
        m_observador->prende(passo);
        auto a = inicia(opcoes(estrada));
        ASSERT_TRUE(a->aguarda([&] { return m_observador->chegou(); }, 120000)) << a->saida().toStdString();
        disco.enche(0);
        m_observador->solta();
        EXPECT_TRUE(a->termina(120000)) << a->saida().toStdString();
        disco.esvazia();
        EXPECT_FALSE(a->fim.isEmpty()) << "o programa acabou sem terminar a pressão\n"
                                       << a->saida().right(3000).toStdString();
        primeiraInteira = a->fim == QString::number(enviada);
        std::unique_ptr<Filho> b;
        if (!primeiraInteira) {
            b = inicia(opcoes(estrada));
            EXPECT_TRUE(b->termina(120000)) << b->saida().toStdString();
        }
        confereAPromessa();
        std::printf("%s\n", relato().c_str());
    }

    // Whether discoCheioNoPasso's first press sent whole, the full disk notwithstanding.
    std::optional<bool> primeiraInteira;
    QString m_arquivo;
    std::unique_ptr<Observador> m_observador;
    std::vector<const Filho*> m_filhos;
};

struct LinhaMorte {
    Passo passo;
    int sinal;
};
const LinhaMorte kMortes[] = {
    {Passo::DadosComecado, SIGKILL},    {Passo::DadosComecado, SIGTERM}, {Passo::DadosSemResposta, SIGKILL},
    {Passo::DadosSemResposta, SIGTERM}, {Passo::Caixa, SIGKILL},         {Passo::Caixa, SIGTERM},
    {Passo::ZipComecado, SIGKILL},      {Passo::ZipComecado, SIGTERM},   {Passo::ZipSemResposta, SIGKILL},
    {Passo::ZipSemResposta, SIGTERM},
};
const LinhaMorte kMortesNaCopia[] = {{Passo::Copia, SIGKILL}, {Passo::Copia, SIGTERM}};

void PrintTo(const LinhaMorte& l, std::ostream* os) {
    *os << NomePasso(l.passo) << (l.sinal == SIGKILL ? ", SIGKILL" : ", SIGTERM");
}
void PrintTo(Passo p, std::ostream* os) {
    *os << NomePasso(p);
}

std::string NomeLinha(const ::testing::TestParamInfo<LinhaMorte>& i) {
    return std::string(IdentificadorPasso(i.param.passo)) + (i.param.sinal == SIGKILL ? "_KILL" : "_TERM");
}
std::string NomePassoParam(const ::testing::TestParamInfo<Passo>& i) {
    return IdentificadorPasso(i.param);
}

// Both roads, each step the server or a box holds, both signals: a second each, in the normal run.
class RondasEnvioMorte : public RondasEnvio, public ::testing::WithParamInterface<LinhaMorte> {};

TEST_P(RondasEnvioMorte, Conta) {
    morte("conta", GetParam().passo, GetParam().sinal);
}

TEST_P(RondasEnvioMorte, Auditoria) {
    morte("auditoria", GetParam().passo, GetParam().sinal);
}

INSTANTIATE_TEST_SUITE_P(Passos, RondasEnvioMorte, ::testing::ValuesIn(kMortes), NomeLinha);

// At the backup copy, caught by watching its folder: the kill lands a moment after the copy, before
// or after the box that tells the send (the send is settled only after it), so the next press must
// tell the clerk rather than send the same files again under a new number.
INSTANTIATE_TEST_SUITE_P(NaCopia, RondasEnvioMorte, ::testing::ValuesIn(kMortesNaCopia), NomeLinha);

// A second copy started while the first is held at each step the server or a box can hold.
class RondasEnvioSegundaCopia : public RondasEnvio, public ::testing::WithParamInterface<Passo> {};

TEST_P(RondasEnvioSegundaCopia, Conta) {
    segundaCopia("conta", GetParam());
}

TEST_P(RondasEnvioSegundaCopia, Auditoria) {
    segundaCopia("auditoria", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Passos, RondasEnvioSegundaCopia,
                         ::testing::Values(Passo::DadosComecado, Passo::DadosSemResposta, Passo::ZipComecado,
                                           Passo::ZipSemResposta, Passo::Caixa),
                         NomePassoParam);

// A program that ended before the kill the row planned for it (it crashed at the step): the row
// fails with its exit, and the kill reaches no other process (this test program lives on).
TEST(RondasEnvioFilhoAcabado, MorteDeUmProgramaQueJaAcabouFalhaALinha) {
    // Without a program folder the child ends at once, as a program that crashed would.
    Filho f(QString(), {});
    ASSERT_TRUE(f.termina(60000)) << f.saida().toStdString();
    EXPECT_NONFATAL_FAILURE(f.mata(SIGKILL), "o programa acabou antes de ser morto: saiu com estado 0");
    EXPECT_NONFATAL_FAILURE(f.mata(SIGTERM), "o programa acabou antes de ser morto");
}

// A child killed leaves its own folder where the parent test put it: inside the test's folder, which
// goes with the test, never in the system's temporary folder, however deep the test's folder lies
// (here a temporary folder over 100 characters long, deeper than the short folders' limit allows).
TEST_F(RondasEnvio, FilhoMortoDeixaSuaPastaNaDoTeste) {
    QString funda = QDir::cleanPath(pasta() + QStringLiteral("/../filhos/"));
    funda += QLatin1Char('/') + QString(std::max<qsizetype>(1, 110 - funda.size()), QLatin1Char('f'));
    ASSERT_GT(funda.size() + qsizetype(teste::AbaixoPastaCurta),
              qsizetype(teste::LimiteCaminhoTransferencia));
    Filho::Opcoes o = opcoes("conta");
    o.espera = true;
    o.temporaria = funda;
    const auto f = inicia(o);
    ASSERT_TRUE(f->aguarda([&] { return f->viu(QStringLiteral("PRONTO")); }, 60000))
        << f->saida().toStdString();
    f->mata(SIGKILL);
    EXPECT_TRUE(f->propria.startsWith(funda + QLatin1Char('/'))) << f->propria.toStdString();
    EXPECT_TRUE(QFileInfo(f->propria).isDir()) << "a pasta do filho morto fica na do teste";
}

TEST_F(RondasEnvio, ContaComFimDoZipSemResposta) {
    zipSemRespostaAoVivo("conta");
}

TEST_F(RondasEnvio, AuditoriaComFimDoZipSemResposta) {
    zipSemRespostaAoVivo("auditoria");
}

TEST_F(RondasEnvio, ContaComFimDoZipSemRespostaEArquivosDaBibliotecaPerdidos) {
    zipSemRespostaAoVivo("conta", true);
}

TEST_F(RondasEnvio, AuditoriaComFimDoZipSemRespostaEArquivosDaBibliotecaPerdidos) {
    zipSemRespostaAoVivo("auditoria", true);
}

TEST_F(RondasEnvio, ContaComRetomadaRecusadaPeloServidorQuePerdeuOEnvio_KILL) {
    retomadaRecusadaPeloServidorQuePerdeu("conta", SIGKILL);
}

TEST_F(RondasEnvio, ContaComRetomadaRecusadaPeloServidorQuePerdeuOEnvio_TERM) {
    retomadaRecusadaPeloServidorQuePerdeu("conta", SIGTERM);
}

TEST_F(RondasEnvio, AuditoriaComRetomadaRecusadaPeloServidorQuePerdeuOEnvio_KILL) {
    retomadaRecusadaPeloServidorQuePerdeu("auditoria", SIGKILL);
}

TEST_F(RondasEnvio, ContaComZipRecusado) {
    zipRecusado("conta");
}

TEST_F(RondasEnvio, AuditoriaComZipRecusado) {
    zipRecusado("auditoria");
}

// One full disk of each road in the normal suite (skipped where no tmpfs can be mounted, without
// root): filled while the data file's end reply is held, so that the library's next write fails
// (its restart file of the zip) and a start and a press must finish the send.
TEST_F(RondasEnvio, ContaComODiscoCheioSemARespostaDosDados) {
    discoCheioNoPasso("conta", Passo::DadosSemResposta, int(FimTransmissaoArquivo::Enviada));
    if (!IsSkipped()) {
        EXPECT_EQ(primeiraInteira, false) << "o disco cheio não alcançou o envio";
    }
}

TEST_F(RondasEnvio, AuditoriaComODiscoCheioSemARespostaDosDados) {
    discoCheioNoPasso("auditoria", Passo::DadosSemResposta, int(FimTransmissao::Enviada));
    if (!IsSkipped()) {
        EXPECT_EQ(primeiraInteira, false) << "o disco cheio não alcançou o envio";
    }
}

class RondasEnvioDiscoCheio : public RondasEnvio, public ::testing::WithParamInterface<Passo> {};

TEST_P(RondasEnvioDiscoCheio, DISABLED_Conta) {
    discoCheioNoPasso("conta", GetParam(), int(FimTransmissaoArquivo::Enviada));
}

TEST_P(RondasEnvioDiscoCheio, DISABLED_Auditoria) {
    discoCheioNoPasso("auditoria", GetParam(), int(FimTransmissao::Enviada));
}

INSTANTIATE_TEST_SUITE_P(Passos, RondasEnvioDiscoCheio,
                         ::testing::Values(Passo::DadosComecado, Passo::DadosSemResposta, Passo::ZipComecado,
                                           Passo::ZipSemResposta),
                         NomePassoParam);

TEST_F(RondasEnvio, DISABLED_ContaComODiscoCheioEmCadaEscrita) {
    discoCheio("conta", int(FimTransmissaoArquivo::Enviada));
}

TEST_F(RondasEnvio, DISABLED_AuditoriaComODiscoCheioEmCadaEscrita) {
    discoCheio("auditoria", int(FimTransmissao::Enviada));
}

} // namespace rondas_envio
} // namespace zub::teste
