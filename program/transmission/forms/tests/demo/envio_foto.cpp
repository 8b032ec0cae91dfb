// Photographs a clerk's month of transmissions from an empty home: run under an X server with
// ZUBWIN_HOME (and HOME) pointing at empty folders. Playing the insurer, it starts the fake
// document-exchange server of the library's tests on 127.0.0.1, writes the qnt500.conf and
// servicoweb.conf the insurer delivers into a folder of their own and puts them into the program
// folder with the README's commands (mkdir -p, cp, chmod 600). It seeds a validated provider and a
// complementary-care file with its PDFs, starts the program as ZubWin starts and then, with real
// clicks and keys:
//  - sends the file: the library's progress window at several positions, the end message and the
//    window afterwards, its Transmit off until the next pick;
//  - receives returns with nothing waiting (the service's "no file", then an empty list);
//  - sends again with the server stopped: the progress window telling each attempt and the
//    seconds before the next (photographed from inside and, by a second run, from outside; moved
//    once during the wait), how often this program's own timer ran meanwhile, the message and how
//    long it took;
//  - sends once more with the server back and the zip of PDFs refused: the message naming the
//    data file received and the zip not, with the reason, and the window afterwards;
//  - types the web gateway's address into "Ferramentas" -> "Opções" and opens the audit list
//    answered by a fake HTTPS gateway (the wait window and the list), then once more with a value
//    missing from servicoweb.conf.
// It prints one line per check (OK or FAIL) and ends with exit code 1 when any failed.
//
// Harness set-up, not the user's: when XDG_CONFIG_HOME is unset the settings store goes to a
// folder of the run (never the user's own); the program's trust of the fake gateway's test
// authority is written to the user setting ServicoWeb/CertificadosCA; no_proxy names 127.0.0.1.
//
//     envio_foto <pasta das fotos>
#include "plataforma/Configuracoes.h"
#include "plataforma/Texto.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/TraducoesQt.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/ServicoWeb.h"
#include "program/transmission/forms/tests/demo/ServidorFoto.h"
#include "program/transmission/tests/ArquivoComplementar.h"
#include "program/transmission/tests/GatewayFalso.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace zub;
using foto::Foto;

namespace {

// ---- the checks

int g_falhas = 0;

void Confere(bool ok, const QString& oQue) {
    if (!ok)
        ++g_falhas;
    std::printf("%s: %s\n", ok ? "OK  " : "FAIL", qPrintable(oQue));
    std::fflush(stdout);
}

// ---- the screen

// A picture of the whole screen taken by a second run of this program while this one's thread is
// held inside the library (nothing of this process draws or runs timers then).
void FotoDeFora(const QString& programa, const QString& nome, int aposMs, std::vector<std::thread>& fios) {
    const QString arquivo = foto::PastaFotos() + QLatin1Char('/') + nome + QStringLiteral(".png");
    fios.emplace_back([programa, arquivo, aposMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(aposMs));
        const QByteArray p = QFile::encodeName(programa), a = QFile::encodeName(arquivo);
        char opcao[] = "--captura";
        char* argv[] = {const_cast<char*>(p.constData()), opcao, const_cast<char*>(a.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, p.constData(), nullptr, nullptr, argv, environ) != 0)
            return;
        int estado = 0;
        waitpid(pid, &estado, 0);
        std::printf("%s\n", a.constData());
    });
}

int Captura(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* tela = QGuiApplication::primaryScreen();
    return tela && tela->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}

QWidget* Janela(const char* nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nome) && w->isVisible())
            return w;
    return nullptr;
}

// A real click on `w` once the current step has returned (the click may open a window with a loop
// of its own).
void ClicaDepois(QWidget* w, QPoint ponto = {}) {
    QTimer::singleShot(0, w, [w, ponto] {
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto.isNull() ? w->rect().center() : ponto);
    });
}

QAbstractButton* BotaoComTexto(QWidget* janela, const QString& texto) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == texto && b->isVisible())
            return b;
    return nullptr;
}

// Opens the menu path from the menu bar with real clicks: the first name is the bar's item, the
// others are items of the open menus.
class Menu {
public:
    explicit Menu(QMenuBar* barra) : m_barra(barra) {}

    // Clicks the next item of `caminho`; true once the last one was clicked.
    bool avanca(const QStringList& caminho) {
        if (m_nivel == 0) {
            for (QAction* a : m_barra->actions()) {
                if (QString(a->text()).remove(QLatin1Char('&')) == caminho.first()) {
                    ClicaDepois(m_barra, m_barra->actionGeometry(a).center());
                    m_nivel = 1;
                    return false;
                }
            }
            return false;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (QAction* a : menu->actions()) {
            if (QString(a->text()).remove(QLatin1Char('&')) == caminho.at(m_nivel) && a->isVisible()) {
                const QPoint p = menu->actionGeometry(a).center();
                if (m_nivel + 1 == caminho.size()) {
                    ClicaDepois(menu, p);
                    m_nivel = 0;
                    return true;
                }
                // A submenu opens under the pointer, and stays open on a click.
                QTest::mouseMove(menu, p);
                ClicaDepois(menu, p);
                ++m_nivel;
                return false;
            }
        }
        return false;
    }

private:
    QMenuBar* m_barra;
    int m_nivel = 0;
};

// ---- the steps, one after the other, each waited for

struct Passo {
    QString nome;
    std::function<bool()> feito; // does its part; true when the next step may start
    int limiteMs = 15'000;
};

class Roteiro {
public:
    QList<Passo> passos;
    std::function<void()> vigia; // runs at each tick before the step

    void inicia() {
        m_relogio.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tique(); });
        m_timer.start(80);
    }

private:
    void tique() {
        if (m_ocupado)
            return;
        m_ocupado = true;
        if (vigia)
            vigia();
        if (m_atual >= passos.size()) {
            m_timer.stop();
            QApplication::quit();
        } else if (passos[m_atual].feito()) {
            ++m_atual;
            m_relogio.restart();
        } else if (m_relogio.elapsed() > passos[m_atual].limiteMs) {
            Confere(false, passos[m_atual].nome + QStringLiteral(" (não aconteceu a tempo)"));
            Foto(QStringLiteral("99_falhou"));
            if (QWidget* w = QApplication::activeModalWidget())
                std::printf("janela aberta: %s [%s]\n", qPrintable(w->objectName()),
                            qPrintable(w->windowTitle()));
            std::printf("%d falha(s)\n", g_falhas);
            std::fflush(stdout);
            _exit(1);
        }
        m_ocupado = false;
    }

    QTimer m_timer;
    QElapsedTimer m_relogio;
    int m_atual = 0;
    bool m_ocupado = false;
};

// ---- the insurer's and the provider's side

bool Grava(const QString& caminho, const QByteArray& b) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

int Modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

bool Executa(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    return p.waitForFinished(10'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A PDF of `tamanho` bytes that does not compress (the transfer takes several chunks).
QByteArray PDF(qsizetype tamanho) {
    QByteArray b("%PDF-1.4\n");
    QRandomGenerator g(48);
    while (b.size() < tamanho)
        b.append(char(g.bounded(256)));
    return b;
}

QString Tag(const char* nome, const QString& v) {
    return QLatin1Char('<') + QLatin1String(nome) + QLatin1Char('>') + v + QStringLiteral("</") +
           QLatin1String(nome) + QLatin1Char('>');
}

QString RegistroAuditoria(const QString& chave, const QString& nota, const QString& matricula,
                          const QString& nome) {
    return Tag("tipo_recepcao", QStringLiteral("R")) +
           Tag("qtd_notas_relatorio_auditoria", QStringLiteral("00002")) +
           Tag("nro_relatorio_auditoria", QStringLiteral("00000000012")) + Tag("nro_lote_nota", chave) +
           Tag("tipo_nota", QStringLiteral("35")) + Tag("data_nota", QStringLiteral("112026")) +
           Tag("nro_nota", nota) + Tag("vlr_inf_nota", QStringLiteral("00000000000012345")) +
           Tag("data_transmissao", QStringLiteral("051226")) + Tag("nro_ga", QStringLiteral("00001234")) +
           Tag("matricbenef", matricula) + Tag("nomebenef", nome);
}

const QString Ferramentas = QStringLiteral("Ferramentas");
const QString TransmissaoZUB = QStringLiteral("Transmissão para o ZUB");

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--captura")
        return Captura(argc, argv);
    std::unique_ptr<QTemporaryDir> configuracoes;
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        configuracoes = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracoes->path()));
    }
    qputenv("no_proxy", "127.0.0.1");
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "envio_foto <pasta das fotos>"))
        return 2;
    const QString programa = QApplication::applicationFilePath();
    const QString home = qEnvironmentVariable("ZUBWIN_HOME");
    if (home.isEmpty() || (QDir(home).exists() && !QDir(home).isEmpty())) {
        std::fprintf(stderr, "ZUBWIN_HOME deve indicar uma pasta vazia\n");
        return 2;
    }
    InstalaTraducoesQt();

    // ---- 1. The insurer: the server, its two files delivered, put in place as the README says.
    auto servidor = std::make_unique<qnt500::teste::ServidorFalso>();
    const std::uint16_t porta = servidor->porta();
    QTemporaryDir entrega;
    const QString conf = entrega.filePath(QStringLiteral("qnt500.conf"));
    const QString web = entrega.filePath(QStringLiteral("servicoweb.conf"));
    const QByteArray valoresWeb = "[ServicoWeb]\nMultiplicadorSorteio=7\nMultiplicadorPrestador=3\n";
    Confere(Grava(conf, QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", porta))) &&
                Grava(web, valoresWeb),
            QStringLiteral("arquivos do ZUB entregues em ") + entrega.path());
    const QString pasta = QDir(home).absolutePath();
    const bool colocados =
        Executa(QStringLiteral("mkdir"), {QStringLiteral("-p"), pasta}) &&
        Executa(QStringLiteral("cp"), {conf, web, pasta + QLatin1Char('/')}) &&
        Executa(QStringLiteral("chmod"), {QStringLiteral("600"), pasta + QStringLiteral("/qnt500.conf"),
                                          pasta + QStringLiteral("/servicoweb.conf")});
    Confere(colocados && Modo(pasta + QStringLiteral("/qnt500.conf")) == 0600 &&
                Modo(pasta + QStringLiteral("/servicoweb.conf")) == 0600,
            QStringLiteral(
                "mkdir -p, cp e chmod 600 do README: qnt500.conf e servicoweb.conf na pasta do programa"));

    // ---- The program set up as ZubWin sets itself up, on a seeded folder.
    foto::PreparaPrograma();
    LigaServicosJanelas();
    RegistraTudo();
    foto::SemeiaPastaPrograma();
    const QString codigoUsuario = QStringLiteral("020001230001");
    // The password is encoded with the keys of the settings just put in place.
    Confere(CarregaConfiguracaoQnt500(), QStringLiteral("qnt500.conf aceito pela biblioteca"));
    Confere(foto::PreparaPrestadorNoServidor(*servidor, codigoUsuario, QStringLiteral("65432100")),
            QStringLiteral("prestador semeado com a senha que o servidor conhece"));
    const QDate mes = QDate::currentDate().addMonths(-1);
    QDir().mkpath(pastaSMH);
    const QString nomeArquivo = QStringLiteral("SMH00123.035");
    // Last month's complementary-care file of the seeded provider, as the program's generation writes it.
    teste::ArquivoComplementar complementar;
    complementar.prestador = "000123";
    complementar.nomePrestador = "HOSPITAL SAO LUCAS LTDA";
    complementar.mes = mes.toString(QStringLiteral("MM")).toLatin1();
    complementar.ano = mes.toString(QStringLiteral("yy")).toLatin1();
    complementar.beneficiario = "MARIA APARECIDA DOS SANTOS";
    complementar.pdfs = {"hemograma-maria.pdf", "tomografia-maria.pdf"};
    Confere(Grava(pastaSMH + nomeArquivo, complementar.texto()) &&
                Grava(caminhoPDF + QStringLiteral("hemograma-maria.pdf"), PDF(300'000)) &&
                Grava(caminhoPDF + QStringLiteral("tomografia-maria.pdf"), PDF(480'000)),
            QStringLiteral("arquivo ") + nomeArquivo + QStringLiteral(" e seus PDFs em ") + pastaSMH);

    frmMDI* m = Main();
    if (!m) {
        Confere(false, QStringLiteral("o programa abriu"));
        return 1;
    }
    Confere(bUsuarioNubrixelValido, QStringLiteral("prestador validado pelo servidor na abertura"));
    bdCustomiza.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (35, 'Validade', 5)"));
    QMenuBar* barra = m->ActiveBar()->banda(QStringLiteral("mnuBarra"))->barraMenus();
    Menu menu(barra);

    // The server pauses in the replies of a transfer, so that its progress window stays up.
    const auto ensina = [](qnt500::teste::ServidorFalso& s) {
        s.DefineTratador([&s](const qnt500::teste::Pedido& p) {
            if (p.Nome() == ConsultaPendentes)
                return qnt500::teste::RespostaPara(p, "Arquivo de trabalho nao encontrado", 510);
            qnt500::teste::Resposta r = s.Catalogar(p);
            if (p.Nome().rfind("qnt-envio", 0) == 0) {
                r.cortes = {40};
                r.pausaMs = 450;
            }
            return r;
        });
    };
    ensina(*servidor);

    // ---- What is seen along the way: every message, every progress of the library.
    struct Progresso {
        QString titulo, etapa;
        int maximo, valor;
    };
    QList<Progresso> progressos;
    QStringList mensagens;
    // The last window seen (a new window may take the address of one closed before).
    QPointer<QWidget> vista;
    QElapsedTimer vistaDesde;
    QElapsedTimer progressoDesde;
    QElapsedTimer envio;
    qint64 esperaMs = -1;
    // The server-down send: the steps its progress window showed, each photographed once when it
    // first appears (some of them), the longest stretch without a tick of this program's timer
    // while the window was up, and the window moved once during a wait.
    bool olhaEtapas = false;
    QStringList etapasParado;
    QElapsedTimer ultimoTique;
    qint64 maiorIntervaloMs = 0;
    bool movida = false;
    QPoint posicaoMovida;
    const auto vigiaEtapas = [&](QDialog* p) {
        if (ultimoTique.isValid())
            maiorIntervaloMs = std::max(maiorIntervaloMs, ultimoTique.elapsed());
        ultimoTique.start();
        const QString etapa = p->findChild<QLabel*>(QStringLiteral("lblEtapa"))->text();
        if (etapa.isEmpty() || etapasParado.contains(etapa))
            return;
        etapasParado << etapa;
        std::printf("etapa: [%s] %s\n", qPrintable(p->windowTitle()), qPrintable(etapa));
        static const QStringList fotografadas{QStringLiteral("Tentativa 2 de 3: nova tentativa em 10 s"),
                                              QStringLiteral("Tentativa 2 de 3: nova tentativa em 4 s"),
                                              QStringLiteral("Tentativa 3 de 3: conectando ao servidor..."),
                                              QStringLiteral("Tentativa 3 de 3: nova tentativa em 2 s")};
        if (const auto i = fotografadas.indexOf(etapa); i >= 0)
            Foto(QStringLiteral("13_parado_etapa_%1").arg(i + 1));
        // Moved as a clerk would drag it: it must be drawn whole at its new place.
        if (!movida && etapa == QLatin1String("Tentativa 2 de 3: nova tentativa em 7 s")) {
            movida = true;
            p->move(p->pos() + QPoint(160, 120));
            posicaoMovida = p->pos();
        }
    };
    const auto vigia = [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w != vista) {
            if (auto* b = qobject_cast<QMessageBox*>(w)) {
                vista = w;
                vistaDesde.start();
                mensagens << b->text();
                if (esperaMs < 0 && envio.isValid())
                    esperaMs = envio.elapsed();
                std::printf("mensagem [%s]: %s\n", qPrintable(b->windowTitle()),
                            qPrintable(QString(b->text()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            } else if (w->objectName() == QLatin1String("frmErro")) {
                vista = w;
                mensagens << QStringLiteral("<janela de erro>");
                Foto(QStringLiteral("99_janela_de_erro"));
            }
        }
        auto* p = qobject_cast<QDialog*>(Janela("frmProgressoTransmissao"));
        if (!p) {
            progressoDesde.invalidate();
            ultimoTique.invalidate();
            return;
        }
        if (olhaEtapas) {
            vigiaEtapas(p);
            return;
        }
        if (!progressoDesde.isValid())
            progressoDesde.start();
        auto* barraProgresso = p->findChild<QProgressBar*>(QStringLiteral("barra"));
        const Progresso agora{p->windowTitle(), p->findChild<QLabel*>(QStringLiteral("lblEtapa"))->text(),
                              barraProgresso->maximum(), barraProgresso->value()};
        for (const Progresso& visto : progressos)
            if (visto.titulo == agora.titulo && visto.valor == agora.valor && visto.maximo == agora.maximo)
                return;
        if (progressoDesde.elapsed() < 200 || progressos.size() >= 8)
            return;
        progressos << agora;
        std::printf("progresso: [%s] %s %d/%d\n", qPrintable(agora.titulo), qPrintable(agora.etapa),
                    agora.valor, agora.maximo);
        Foto(QStringLiteral("06_progresso_%1").arg(progressos.size()));
    };

    auto modal = [](const char* nome) -> QWidget* {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->objectName() == QLatin1String(nome) && w->isVisible() ? w : nullptr;
    };
    // The open message box once it has been up long enough to be drawn whole (after a long hold of
    // the thread the window manager's frame comes before the box's own drawing).
    auto mensagemAberta = [&]() -> QMessageBox* {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return b && b == vista && vistaDesde.isValid() && vistaDesde.elapsed() >= 400 ? b : nullptr;
    };
    auto responde = [](QMessageBox* b, const QString& texto) {
        if (QAbstractButton* bt = BotaoComTexto(b, texto))
            ClicaDepois(bt);
    };
    // A step that photographs once, after `esperaMs` of the step.
    auto fotoApos = [](const QString& nome, int ms) {
        auto relogio = std::make_shared<QElapsedTimer>();
        return [nome, ms, relogio] {
            if (!relogio->isValid())
                relogio->start();
            if (relogio->elapsed() < ms)
                return false;
            Foto(nome);
            return true;
        };
    };
    // The transmission window of `.035` opened from the menu and the file clicked in its list.
    auto abreTransmissao = [&](const QString& prefixo) -> QList<Passo> {
        return {
            {QStringLiteral("menu Ferramentas > Transmissão para o ZUB > Transmitir"),
             [&] {
                 return menu.avanca({Ferramentas, TransmissaoZUB, QStringLiteral("Transmitir")});
             }},
            {QStringLiteral("escolha do tipo de arquivo"),
             [&, prefixo] {
                 QWidget* w = modal("frmLaudosOnlineTipoArquivo");
                 if (!w)
                     return false;
                 auto* o = w->findChild<QRadioButton*>(QStringLiteral("opt35"));
                 QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
                 Foto(prefixo + QStringLiteral("_tipo_de_arquivo"));
                 ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("cmdOK")));
                 return true;
             }},
            {QStringLiteral("janela de transmissão com o arquivo na lista"),
             [&, prefixo] {
                 QWidget* w = modal("frmLaudosOnlineTransmitir");
                 if (!w)
                     return false;
                 auto* lista = w->findChild<QListWidget*>(QStringLiteral("File1"));
                 const auto itens = lista->findItems(nomeArquivo, Qt::MatchExactly);
                 if (itens.isEmpty())
                     return false;
                 Foto(prefixo + QStringLiteral("_janela_transmissao"));
                 ClicaDepois(lista->viewport(), lista->visualItemRect(itens.first()).center());
                 return true;
             }},
            {QStringLiteral("arquivo criticado sem inconsistências, Transmitir habilitado"),
             [&, prefixo] {
                 if (mensagemAberta()) {
                     Confere(false, QStringLiteral("mensagem ao escolher o arquivo: ") +
                                        mensagens.value(mensagens.size() - 1));
                     Foto(prefixo + QStringLiteral("_mensagem_na_escolha"));
                     _exit(1);
                 }
                 QWidget* w = modal("frmLaudosOnlineTransmitir");
                 auto* t = w ? w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir")) : nullptr;
                 if (!t || !t->isEnabled())
                     return false;
                 Foto(prefixo + QStringLiteral("_arquivo_escolhido"));
                 return true;
             },
             60'000},
        };
    };
    auto clicaTransmitir = [&] {
        QWidget* w = modal("frmLaudosOnlineTransmitir");
        auto* t = w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir"));
        QTimer::singleShot(0, t, [t, &envio] {
            envio.start();
            QTest::mouseClick(t, Qt::LeftButton);
        });
        return true;
    };

    Roteiro r;
    r.vigia = vigia;
    int mensagensAntes = 0;
    std::vector<std::thread> fios;
    std::unique_ptr<teste::CertificadosTeste> certificados;
    std::unique_ptr<teste::GatewayFalso> gateway;
    std::size_t pedidosGateway = 0;
    const QString endereco = QStringLiteral("https://127.0.0.1:");

    r.passos << Passo{QStringLiteral("janela principal"),
                      fotoApos(QStringLiteral("01_janela_principal"), 700)};
    // ---- 2. The send, photographed.
    r.passos << abreTransmissao(QStringLiteral("02"));
    r.passos << Passo{QStringLiteral("clique em Transmitir"), clicaTransmitir};
    // The transmission window once its send has returned (its close button on again) and no message
    // is up.
    auto janelaDeVolta = [&]() -> QWidget* {
        if (mensagemAberta())
            return nullptr;
        QWidget* w = modal("frmLaudosOnlineTransmitir");
        auto* fechar = w ? w->findChild<QPushButton*>(QStringLiteral("Command2")) : nullptr;
        return fechar && fechar->isEnabled() ? w : nullptr;
    };
    // A step that waits for the end message of a send, photographs it, checks its text and answers it.
    auto mensagemDoEnvio = [&](const QString& foto, const std::function<bool(const QString&)>& certa,
                               const QString& oQue) {
        return [&, foto, certa, oQue] {
            QMessageBox* b = mensagemAberta();
            if (!b)
                return false;
            Foto(foto);
            Confere(certa(b->text()),
                    oQue + QStringLiteral(": ") + QString(b->text()).replace(QLatin1Char('\n'), ' '));
            responde(b, QStringLiteral("OK"));
            return true;
        };
    };
    r.passos << Passo{
        QStringLiteral("mensagem do fim do envio"),
        mensagemDoEnvio(
            QStringLiteral("07_fim_do_envio"),
            [](const QString& t) { return t.contains(QStringLiteral("transmitidos com sucesso")); },
            QStringLiteral("fim do envio")),
        60'000};
    r.passos << Passo{
        QStringLiteral("janela depois do envio, Transmitir desligado até a próxima escolha"), [&] {
            QWidget* w = janelaDeVolta();
            if (!w)
                return false;
            auto* t = w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir"));
            Foto(QStringLiteral("08_janela_depois_do_envio"));
            auto* lista = w->findChild<QListWidget*>(QStringLiteral("File1"));
            Confere(!t->isEnabled() && lista->selectedItems().isEmpty(),
                    QStringLiteral("depois do envio: Transmitir desligado e nenhum arquivo escolhido (um "
                                   "segundo clique não envia de novo)"));
            std::set<int> posicoes;
            bool titulo = !progressos.isEmpty();
            for (const Progresso& p : progressos) {
                posicoes.insert(p.valor * 1000 / std::max(p.maximo, 1));
                titulo =
                    titulo && p.titulo == QLatin1String("Nubrixel enviando arquivo") && !p.etapa.isEmpty();
            }
            Confere(titulo && posicoes.size() >= 2,
                    QStringLiteral("janela de progresso da biblioteca fotografada %1 vezes, em %2 "
                                   "posições, título \"Nubrixel enviando arquivo\" com etapa")
                        .arg(progressos.size())
                        .arg(posicoes.size()));
            const auto enviados = servidor->Enviados();
            Confere(enviados.size() == 2 && enviados[0].concluido && enviados[1].concluido,
                    QStringLiteral("servidor recebeu o arquivo de dados e o zip dos PDFs inteiros"));
            ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("Command2")));
            return true;
        }};
    // ---- 3. Nothing to receive.
    for (const bool vazia : {false, true}) {
        const QString n = vazia ? QStringLiteral("10") : QStringLiteral("09");
        r.passos << Passo{
            QStringLiteral("menu Receber retorno do ZUB"), [&, vazia] {
                if (QApplication::activeModalWidget())
                    return false;
                if (vazia)
                    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
                        if (p.Nome() == ConsultaPendentes) {
                            qnt500::teste::Resposta x = qnt500::teste::RespostaPara(p, "");
                            x.cabAplicacao[80] = '0';
                            return x;
                        }
                        return servidor->Catalogar(p);
                    });
                mensagensAntes = int(mensagens.size());
                return menu.avanca({Ferramentas, TransmissaoZUB, QStringLiteral("Receber retorno do ZUB")});
            }};
        r.passos << Passo{QStringLiteral("explicação da recepção"), [&, n] {
                              QMessageBox* b = mensagemAberta();
                              if (!b)
                                  return false;
                              Foto(n + QStringLiteral("a_receber_explicacao"));
                              responde(b, QStringLiteral("OK"));
                              return true;
                          }};
        r.passos << Passo{
            QStringLiteral("nada a receber"),
            [&, n, vazia] {
                QMessageBox* b = mensagemAberta();
                if (b && b != vista)
                    return false;
                if (b && b->text().startsWith(QStringLiteral("O sistema irá verificar")))
                    return false;
                if (b) {
                    Foto(n + (b->text().startsWith(QStringLiteral("Não há arquivos"))
                                  ? QStringLiteral("b_nada_a_receber")
                                  : QStringLiteral("c_depois_da_recepcao")));
                    responde(b, QStringLiteral("OK"));
                    return false;
                }
                // Between the explanation and the answer no window may be up for a moment: the
                // reception has ended only once something followed the explanation.
                if (QApplication::activeModalWidget() || mensagens.size() <= mensagensAntes + 1)
                    return false;
                // Every message of the reception after its explanation.
                const QStringList depois = mensagens.mid(mensagensAntes + 1);
                int nada = 0;
                for (const QString& t : depois)
                    nada += t == QStringLiteral("Não há arquivos a receber do ZUB no momento.");
                Confere(nada == 1 && depois.size() <= 2,
                        QStringLiteral("nada a receber (%1) dito uma vez: %2")
                            .arg(vazia ? QStringLiteral("lista vazia") : QStringLiteral("código 510"))
                            .arg(depois.join(QStringLiteral(" | "))));
                return true;
            },
            20'000};
    }
    // ---- 4. The server stopped.
    r.passos << Passo{QStringLiteral("servidor parado"), [&] {
                          if (QApplication::activeModalWidget())
                              return false;
                          servidor.reset();
                          return true;
                      }};
    r.passos << abreTransmissao(QStringLiteral("11"));
    // The connection the library kept open (it keeps one up to 170 s) is found closed by the server
    // and replaced within the same attempt: already the first send after the stop makes the three
    // attempts and counts down the waits between them.
    {
        const bool segunda = true;
        const QString n = QStringLiteral("12");
        r.passos << Passo{
            QStringLiteral("clique em Transmitir com o servidor parado"),
            [&, n, segunda] {
                QWidget* w = modal("frmLaudosOnlineTransmitir");
                auto* t = w ? w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir")) : nullptr;
                if (!t || !t->isEnabled())
                    return false;
                mensagensAntes = int(mensagens.size());
                esperaMs = -1;
                if (segunda) {
                    olhaEtapas = true;
                    FotoDeFora(programa, n + QStringLiteral("a_servidor_parado_espera_5s"), 5'000, fios);
                    FotoDeFora(programa, n + QStringLiteral("b_servidor_parado_espera_15s"), 15'000, fios);
                }
                return clicaTransmitir();
            },
            60'000};
        r.passos << Passo{
            QStringLiteral("mensagem do servidor parado"),
            [&, n, segunda] {
                QMessageBox* b = mensagemAberta();
                if (!b)
                    return false;
                Foto(n + QStringLiteral("c_servidor_parado_mensagem"));
                const QString t = b->text();
                std::printf("tempo até a mensagem (%s envio): %.1f s\n", segunda ? "segundo" : "primeiro",
                            double(esperaMs) / 1000.0);
                if (segunda) {
                    olhaEtapas = false;
                    Confere(esperaMs >= 15'000 && esperaMs <= 40'000,
                            QStringLiteral("servidor parado dito em %1 s (as três tentativas da "
                                           "biblioteca, dez segundos entre elas)")
                                .arg(double(esperaMs) / 1000.0, 0, 'f', 1));
                    QStringList esperadas{QStringLiteral("Conectando ao servidor...")};
                    for (int tentativa = 2; tentativa <= 3; ++tentativa) {
                        const QString t = QStringLiteral("Tentativa %1 de 3: ").arg(tentativa);
                        for (int s = 10; s >= 1; --s)
                            esperadas << t + QStringLiteral("nova tentativa em %1 s").arg(s);
                        esperadas << t + QStringLiteral("conectando ao servidor...");
                    }
                    // A refused port answers at once: the first attempt's step may be gone before
                    // this program's timer comes round.
                    etapasParado.removeAll(QStringLiteral("Conectando ao servidor..."));
                    esperadas.removeFirst();
                    Confere(
                        etapasParado == esperadas,
                        QStringLiteral("a janela de progresso disse cada tentativa e cada segundo da espera "
                                       "(%1 etapas vistas de %2)")
                            .arg(etapasParado.size())
                            .arg(esperadas.size()));
                    Confere(maiorIntervaloMs > 0 && maiorIntervaloMs <= 400,
                            QStringLiteral("o programa atendeu a seus relógios durante a espera (maior "
                                           "intervalo %1 ms)")
                                .arg(maiorIntervaloMs));
                    Confere(movida, QStringLiteral("janela de progresso movida durante a espera para %1,%2")
                                        .arg(posicaoMovida.x())
                                        .arg(posicaoMovida.y()));
                }
                Confere(t.contains(QStringLiteral("Verifique a conexão com a Internet")) &&
                            t.contains(QStringLiteral("arquivo de configuração da transmissão")) &&
                            t.contains(QStringLiteral("tente novamente mais tarde")),
                        QStringLiteral("a mensagem aconselha conexão, arquivo de configuração e "
                                       "tentar mais tarde"));
                responde(b, QStringLiteral("OK"));
                return true;
            },
            120'000};
        r.passos << Passo{
            QStringLiteral("janela depois da falha"),
            [&, n, segunda] {
                if (mensagemAberta()) {
                    responde(mensagemAberta(), QStringLiteral("OK"));
                    return false;
                }
                QWidget* w = modal("frmLaudosOnlineTransmitir");
                auto* t = w ? w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir")) : nullptr;
                if (!t || !t->isEnabled())
                    return false;
                Foto(n + QStringLiteral("d_janela_depois_da_falha"));
                Confere(
                    mensagens.size() - mensagensAntes == 1,
                    QStringLiteral("uma só mensagem pela falha (%1)").arg(mensagens.size() - mensagensAntes));
                if (segunda)
                    ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("Command2")));
                return true;
            },
            60'000};
    }
    // The server back, on the same port, for the rest.
    r.passos << Passo{QStringLiteral("servidor de volta"), [&] {
                          if (QApplication::activeModalWidget())
                              return false;
                          servidor = std::make_unique<qnt500::teste::ServidorFalso>(porta);
                          foto::AceitaPrestador(*servidor, codigoUsuario,
                                                *CodificaSenhaPrestador(QStringLiteral("65432100")));
                          ensina(*servidor);
                          return true;
                      }};
    // ---- 5. The data file received and its zip of PDFs refused: one message says which went and
    // which did not, and why; Transmit waits for the next pick.
    r.passos << abreTransmissao(QStringLiteral("14"));
    r.passos << Passo{QStringLiteral("clique em Transmitir com o zip recusado"), [&] {
                          int autorizacoes = 0;
                          servidor->DefineTratador([&, autorizacoes](const qnt500::teste::Pedido& p) mutable {
                              if (p.Nome() == "qnt-transacao-env")
                                  servidor->catalogo().codigoAutorizacao = ++autorizacoes == 2 ? 510 : 0;
                              return servidor->Catalogar(p);
                          });
                          mensagensAntes = int(mensagens.size());
                          return clicaTransmitir();
                      }};
    r.passos << Passo{QStringLiteral("mensagem do envio parcial"),
                      mensagemDoEnvio(
                          QStringLiteral("14_envio_parcial_mensagem"),
                          [](const QString& t) {
                              return t.startsWith(QStringLiteral("O arquivo de dados <SMHD")) &&
                                     t.contains(QStringLiteral("(SMH00123.035) foi transmitido com "
                                                               "sucesso, mas o arquivo dos PDFs <SMHP")) &&
                                     t.contains(
                                         QStringLiteral("569 Arquivo nao autorizado para transmitir")) &&
                                     t.contains(QStringLiteral("não o transmita novamente"));
                          },
                          QStringLiteral("envio parcial")),
                      60'000};
    r.passos << Passo{QStringLiteral("janela depois do envio parcial"), [&] {
                          QWidget* w = janelaDeVolta();
                          if (!w)
                              return false;
                          Foto(QStringLiteral("14_janela_depois_do_envio_parcial"));
                          auto* t = w->findChild<QPushButton*>(QStringLiteral("cmdTransmitir"));
                          Confere(
                              !t->isEnabled() && mensagens.size() - mensagensAntes == 1,
                              QStringLiteral("depois do envio parcial: uma mensagem e Transmitir desligado"));
                          ensina(*servidor);
                          servidor->catalogo().codigoAutorizacao = 0;
                          ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("Command2")));
                          return true;
                      }};
    // ---- 6. The web gateway.
    r.passos << Passo{
        QStringLiteral("gateway falso com a autoridade de teste"), [&] {
            certificados = std::make_unique<teste::CertificadosTeste>();
            teste::GeraCertificados(*certificados);
            if (!certificados->erro.empty()) {
                Confere(false, QString::fromStdString(certificados->erro));
                _exit(1);
            }
            gateway = std::make_unique<teste::GatewayFalso>(*certificados);
            gateway->DefineTratador([](const teste::PedidoWeb& p) {
                teste::RespostaWeb w;
                w.atrasoMs = 1500;
                if (p.corpo.find("continua=" + std::string(21, '0')) == std::string::npos)
                    return teste::RespostaWeb{404, "Not Found", "?", {}, 0};
                w.corpo =
                    ParaCp1252(
                        QStringLiteral("<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>") +
                        RegistroAuditoria(QStringLiteral("00000000001"), QStringLiteral("0000000101"),
                                          QStringLiteral("0012345678901"), QStringLiteral("Maria José")) +
                        RegistroAuditoria(QStringLiteral("00000000002"), QStringLiteral("0000000102"),
                                          QStringLiteral("0012345678902"), QStringLiteral("João Araújo")) +
                        QStringLiteral("<rel_aud_continua>") + QString(21, QLatin1Char('0')) +
                        QStringLiteral("</rel_aud_continua>"))
                        .toStdString();
                return w;
            });
            AbreConfiguracoes()->setValue(QLatin1String(ChaveCertificadosServicoWeb),
                                          QString::fromStdString(certificados->ca));
            return true;
        }};
    r.passos << Passo{QStringLiteral("menu Ferramentas > Opções"), [&] {
                          return menu.avanca({Ferramentas, QStringLiteral("Opções")});
                      }};
    r.passos << Passo{QStringLiteral("endereço digitado nas Opções"), [&] {
                          QWidget* w = modal("frmOpcoes");
                          if (!w)
                              return false;
                          auto* campo = w->findChild<QLineEdit*>(QStringLiteral("txtEnderecoServicoWeb"));
                          QTest::mouseClick(campo, Qt::LeftButton);
                          QTest::keyClicks(campo, endereco + QString::number(gateway->porta()),
                                           Qt::NoModifier, 15);
                          Foto(QStringLiteral("15_opcoes_endereco_servico_web"));
                          ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("cmdOK")));
                          return true;
                      }};
    r.passos << Passo{QStringLiteral("endereço gravado"), [&] {
                          if (QApplication::activeModalWidget())
                              return false;
                          Confere(EnderecoServicoWeb() == endereco + QString::number(gateway->porta()),
                                  QStringLiteral("endereço do serviço Web gravado pelas Opções: ") +
                                      EnderecoServicoWeb());
                          return true;
                      }};
    for (const bool faltando : {false, true}) {
        const QString n = faltando ? QStringLiteral("18") : QStringLiteral("16");
        r.passos << Passo{
            QStringLiteral("menu Transmitir Auditoria"), [&, faltando] {
                if (QApplication::activeModalWidget())
                    return false;
                // An insurer's file without one of the values, put in place as before.
                if (faltando && !(Grava(web, "[ServicoWeb]\nMultiplicadorSorteio=7\n") &&
                                  Executa(QStringLiteral("cp"), {web, pasta + QLatin1Char('/')}))) {
                    Confere(false, QStringLiteral("servicoweb.conf sem um valor copiado"));
                    _exit(1);
                }
                pedidosGateway = gateway->Pedidos().size();
                mensagensAntes = int(mensagens.size());
                return menu.avanca({Ferramentas, TransmissaoZUB, QStringLiteral("Transmitir Auditoria")});
            }};
        if (!faltando)
            r.passos << Passo{QStringLiteral("janela de espera da consulta"), [&] {
                                  QWidget* w = Janela("frmMensagemAguarde");
                                  if (!w)
                                      return false;
                                  QTimer::singleShot(400,
                                                     [] { Foto(QStringLiteral("16_auditoria_espera")); });
                                  Confere(BotaoComTexto(w, QStringLiteral("Cancelar")) != nullptr,
                                          QStringLiteral("espera da consulta com Cancelar"));
                                  return true;
                              }};
        else
            r.passos << Passo{QStringLiteral("mensagem do valor que falta"), [&] {
                                  QMessageBox* b = mensagemAberta();
                                  if (!b)
                                      return false;
                                  Foto(QStringLiteral("18_auditoria_valor_faltando"));
                                  Confere(b->text().contains(QStringLiteral("MultiplicadorPrestador")) &&
                                              b->text().contains(CaminhoConfiguracaoServicoWeb()),
                                          QStringLiteral("a mensagem diz o valor que falta e onde ele vai"));
                                  responde(b, QStringLiteral("OK"));
                                  return true;
                              }};
        r.passos << Passo{
            QStringLiteral("lista de auditoria"),
            [&, n, faltando] {
                if (mensagemAberta() && mensagemAberta() == vista &&
                    mensagens.size() - mensagensAntes > (faltando ? 1 : 0)) {
                    Foto(n + QStringLiteral("_mensagem_inesperada"));
                    responde(mensagemAberta(), QStringLiteral("OK"));
                }
                QWidget* w = modal("frmAuditoria");
                if (!w || Janela("frmMensagemAguarde"))
                    return false;
                Foto(n == QLatin1String("16") ? QStringLiteral("17_auditoria_lista")
                                              : QStringLiteral("19_auditoria_depois_da_mensagem"));
                const auto pedidos = gateway->Pedidos();
                auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("lvwNotas"));
                if (!faltando) {
                    Confere(pedidos.size() > pedidosGateway &&
                                pedidos.back().caminho.find(CaminhoServicoWeb) != std::string::npos &&
                                gateway->PedidosSemTls() == 0,
                            QStringLiteral("o gateway recebeu a consulta da lista de auditoria (HTTPS)"));
                    Confere(lista && lista->topLevelItemCount() == 2,
                            QStringLiteral("a lista mostra as 2 notas do gateway"));
                    Confere(mensagens.size() == mensagensAntes,
                            QStringLiteral("nenhuma mensagem na consulta"));
                } else {
                    Confere(pedidos.size() == pedidosGateway,
                            QStringLiteral("nada pedido ao gateway sem o valor"));
                    Confere(mensagens.size() - mensagensAntes == 1 &&
                                !mensagens.contains(QStringLiteral("<janela de erro>")),
                            QStringLiteral("uma só mensagem simples, nenhuma janela de erro (%1)")
                                .arg(mensagens.mid(mensagensAntes).join(QStringLiteral(" | "))));
                }
                ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("Command3")));
                return true;
            },
            20'000};
    }
    r.passos << Passo{QStringLiteral("fim"), [&] { return !QApplication::activeModalWidget(); }};

    r.inicia();
    app.exec();
    for (std::thread& f : fios)
        f.join();
    gateway.reset();
    servidor.reset();
    std::printf("%d falha(s)\n", g_falhas);
    return g_falhas == 0 ? 0 : 1;
}
