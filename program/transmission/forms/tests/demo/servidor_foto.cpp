// Photographs the calls to the document-exchange server with the server down: run under an X
// server with ZUBWIN_HOME (and HOME) pointing at empty folders. It seeds a provider without a
// telephone and starts the program as ZubWin starts, the fake server of the library's tests
// stopped:
//  - the start-up's validation: the library's progress window counting down, its message, the
//    provider selection answered OK (no second wait, no second message), the provider form left;
//  - the server back, the provider validated through the gate of "Receber retorno do ZUB", the
//    server stopped again;
//  - "Receber retorno do ZUB": its explanation, the progress window counting down, the message;
//  - "Histórico de transmissões": the progress window, the message, the window saying that it is
//    not up to date.
// It prints one line per check (OK or FAIL) and ends with exit code 1 when any failed.
//
// Harness set-up, not the user's: when XDG_CONFIG_HOME is unset the settings store goes to a
// folder of the run; after each stop of the server the library's kept connection is closed, so
// that each call meets the server down from its first connection.
//
//     servidor_foto <pasta das fotos>
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/TraducoesQt.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/forms/tests/demo/ServidorFoto.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace zub;
using foto::Foto;

namespace {

// Counts the failed checks. The final exit code reads it, and Roteiro prints it when a step runs
// out of time.
int g_falhas = 0;

// Prints and flushes every check at once, so the line is already out even when the run ends
// through _exit, which skips stdio's buffers.
void Confere(bool ok, const QString& oQue) {
    if (!ok)
        ++g_falhas;
    std::printf("%s: %s\n", ok ? "OK  " : "FAIL", qPrintable(oQue));
    std::fflush(stdout);
}

// Returns the first visible top-level widget with that object name. Hidden ones are skipped, so a
// window that still exists after closing does not match.
QWidget* Janela(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

// Only visible boxes count, so a box already answered and hidden is not returned again.
QMessageBox* Mensagem() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Posts the click on a zero-time timer with w as context, so it happens from the event loop after
// the current step returns. A click that opens a modal window would otherwise block inside the
// step, and the click is dropped if w is destroyed first. A null point means the centre, so a
// click at (0,0) also lands on the centre.
void ClicaDepois(QWidget* w, QPoint ponto = {}) {
    QTimer::singleShot(0, w, [w, ponto] {
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto.isNull() ? w->rect().center() : ponto);
    });
}

// Compares button text with '&' mnemonics removed, so "&OK" matches "OK". Every matching button
// gets a deferred click; when none matches, nothing happens.
void Responde(QMessageBox* b, const QString& texto) {
    for (QAbstractButton* bt : b->buttons())
        if (QString(bt->text()).remove(QLatin1Char('&')) == texto)
            ClicaDepois(bt);
}

// Opens a menu path from the menu bar with real clicks, one level per call.
class Menu {
public:
    // One Menu is reused for several paths because avanca sets the level back to 0 when a path
    // completes.
    explicit Menu(QMenuBar* barra) : m_barra(barra) {}
    // Returns true only when the last item of the path has been clicked. For {Ferramentas,
    // TransmissaoZUB, ReceberRetorno}, the first call clicks the bar, the next two click inside
    // popups, and the third of those acting calls returns true.
    bool avanca(const QStringList& caminho) {
        if (m_nivel == 0) {
            for (QAction* a : m_barra->actions())
                if (QString(a->text()).remove(QLatin1Char('&')) == caminho.first()) {
                    ClicaDepois(m_barra, m_barra->actionGeometry(a).center());
                    m_nivel = 1;
                }
            // The top menu opens only after the deferred click, so this call always reports not
            // done yet.
            return false;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup open yet: the step is polled again on a later tick.
        if (!menu)
            return false;
        for (QAction* a : menu->actions()) {
            if (QString(a->text()).remove(QLatin1Char('&')) != caminho.at(m_nivel) || !a->isVisible())
                continue;
            const QPoint p = menu->actionGeometry(a).center();
            // Moves the pointer onto the item first, as a user's hover would, before the deferred
            // click.
            QTest::mouseMove(menu, p);
            ClicaDepois(menu, p);
            if (++m_nivel == caminho.size()) {
                m_nivel = 0;
                return true;
            }
            return false;
        }
        return false;
    }

private:
    QMenuBar* m_barra;
    int m_nivel = 0;
};

// One step of the script. feito is polled until it returns true, and limiteMs is measured from the
// end of the previous step, or from inicia for the first one.
struct Passo {
    QString nome;
    std::function<bool()> feito;
    int limiteMs = 60'000;
};

// The steps one after the other, each polled until done. It runs from the program's timers, also
// while the program is held inside the library or a modal window.
class Roteiro {
public:
    QList<Passo> passos;
    // The clock starts here, so the first step's limit counts from when the script is started,
    // before Main() runs.
    void inicia() {
        m_relogio.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tique(); });
        m_timer.start(100);
    }
    bool acabou() const { return m_atual >= passos.size(); }

private:
    // m_ocupado keeps a tick from starting while another is still inside feito. A step can spin a
    // nested event loop (QTest::qWait) in which this same timer fires again.
    void tique() {
        if (m_ocupado || acabou())
            return;
        m_ocupado = true;
        if (passos[m_atual].feito()) {
            ++m_atual;
            m_relogio.restart();
            // After the last step, quitting ends app.exec() and main prints the tally.
            if (acabou())
                QApplication::quit();
        } else if (m_relogio.elapsed() > passos[m_atual].limiteMs) {
            Confere(false, passos[m_atual].nome + QStringLiteral(" (não aconteceu a tempo)"));
            Foto(QStringLiteral("99_falhou"));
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

// Called right after the server is stopped and again after the reception, so the next library call
// opens a new connection.
void FechaConexaoGuardada() {
    unsigned char dados[QNT500_TAM_DADOS], cab[QNT500_TAM_CABECALHO] = {};
    EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', dados, cab);
}

// Menu labels as shown, without mnemonics, matching the '&'-stripped comparison in Menu.
const QString Ferramentas = QStringLiteral("Ferramentas");
const QString TransmissaoZUB = QStringLiteral("Transmissão para o ZUB");
const QString ReceberRetorno = QStringLiteral("Receber retorno do ZUB");

} // namespace

int main(int argc, char** argv) {
    // configuracoes lives to the end of main, because QTemporaryDir deletes its folder when
    // destroyed. The variable is set before QApplication exists.
    std::unique_ptr<QTemporaryDir> configuracoes;
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        configuracoes = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracoes->path()));
    }
    // Keeps connections to the local fake server off any proxy set in the environment.
    qputenv("no_proxy", "127.0.0.1");
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "servidor_foto <pasta das fotos>"))
        return 2;
    // mkpath also succeeds on an existing folder; whether it is empty is not checked.
    if (qEnvironmentVariableIsEmpty("ZUBWIN_HOME") || !QDir().mkpath(qEnvironmentVariable("ZUBWIN_HOME"))) {
        std::fprintf(stderr, "ZUBWIN_HOME deve indicar uma pasta vazia\n");
        return 2;
    }
    InstalaTraducoesQt();

    foto::PreparaPrograma();
    LigaServicosJanelas();
    RegistraTudo();
    teste::Semente semente;
    semente.completo = false;
    foto::SemeiaPastaPrograma(semente);
    const QString codigoUsuario = QStringLiteral("020001230001");
    auto servidor = std::make_unique<qnt500::teste::ServidorFalso>();
    // The port is kept so the server rebuilt in part 2 listens where the library's configuration
    // points.
    const std::uint16_t porta = servidor->porta();
    // If ApontaParaServidor fails, && skips loading the configuration and the one check fails.
    Confere(foto::ApontaParaServidor(*servidor) && CarregaConfiguracaoQnt500(),
            QStringLiteral("qnt500.conf do servidor falso aceito"));
    Confere(foto::PreparaPrestadorNoServidor(*servidor, codigoUsuario, QStringLiteral("65432100")),
            QStringLiteral("prestador semeado, sem telefone, com a senha que o servidor conhece"));
    // The server is destroyed before Main() runs, so the start-up's validation meets it down.
    servidor.reset();

    // What was seen: every message box once, every step of the progress window, by title.
    QStringList mensagens;
    // A QPointer turns null once its box is deleted, so a later box is still counted as new even
    // if it reuses the same address.
    QPointer<QMessageBox> vista;
    QMap<QString, QStringList> etapas;
    QElapsedTimer ultimoTique;
    qint64 maiorIntervaloMs = 0;
    // Runs every 50 ms, from the program's nested loops too. It logs each new box once and records
    // each step label of the progress window under its title, skipping a repeat of the previous
    // label. It also keeps the largest gap between ticks while that window is shown; the clock is
    // invalidated when the window is absent, so the time between two waits is not counted.
    const auto vigia = [&] {
        if (QMessageBox* b = Mensagem(); b && b != vista) {
            vista = b;
            mensagens << b->text();
            std::printf("mensagem: %s\n",
                        qPrintable(QString(b->text()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        QWidget* p = Janela(QStringLiteral("frmProgressoTransmissao"));
        if (!p) {
            ultimoTique.invalidate();
            return;
        }
        if (ultimoTique.isValid())
            maiorIntervaloMs = std::max(maiorIntervaloMs, ultimoTique.elapsed());
        ultimoTique.start();
        const QString e = p->findChild<QLabel*>(QStringLiteral("lblEtapa"))->text();
        QStringList& lista = etapas[p->windowTitle()];
        if (!e.isEmpty() && (lista.isEmpty() || lista.last() != e))
            lista << e;
    };
    QTimer vigiaTimer;
    QObject::connect(&vigiaTimer, &QTimer::timeout, vigia);
    vigiaTimer.start(50);

    // The progress window titled `titulo` photographed as `nome` at the step `etapa`.
    const auto progresso = [&](const QString& titulo, const QString& etapa, const QString& nome) {
        return Passo{QStringLiteral("janela de progresso \"%1\" em \"%2\"").arg(titulo, etapa), [=] {
                         QWidget* p = Janela(QStringLiteral("frmProgressoTransmissao"));
                         if (!p || p->windowTitle() != titulo ||
                             p->findChild<QLabel*>(QStringLiteral("lblEtapa"))->text() != etapa)
                             return false;
                         Foto(nome);
                         return true;
                     }};
    };
    // The failure's message photographed as `nome`, checked and answered.
    int falhas = 0;
    // Waits for a box beginning "Ocorreu o erro Nubrixel: " with the progress window already gone,
    // so the photo shows the message alone. falhas is captured by reference to reach the outer
    // counter, and nome by value because the parameter goes away.
    const auto falha = [&](const QString& nome) {
        return Passo{QStringLiteral("mensagem da falha ") + nome, [&, nome] {
                         QMessageBox* b = Mensagem();
                         if (!b || !b->text().startsWith(QStringLiteral("Ocorreu o erro Nubrixel: ")) ||
                             Janela(QStringLiteral("frmProgressoTransmissao")))
                             return false;
                         Foto(nome);
                         ++falhas;
                         Confere(b->text().contains(QStringLiteral("Verifique a conexão com a Internet")) &&
                                     b->text().contains(QStringLiteral("tente novamente mais tarde")),
                                 QStringLiteral("a mensagem (%1) diz o que verificar").arg(nome));
                         Responde(b, QStringLiteral("OK"));
                         return true;
                     }};
    };
    // Expects 20 labels, attempts 2 and 3 each counting 10 s down to 1 s. It passes only if the
    // watcher recorded all 20 under that title; their order is not checked.
    const auto contagemCompleta = [&](const QString& titulo) {
        QStringList esperadas;
        for (int tentativa = 2; tentativa <= 3; ++tentativa) {
            for (int s = 10; s >= 1; --s)
                esperadas
                    << QStringLiteral("Tentativa %1 de 3: nova tentativa em %2 s").arg(tentativa).arg(s);
        }
        const QStringList vistas = etapas.value(titulo);
        int achadas = 0;
        for (const QString& e : esperadas)
            achadas += vistas.contains(e);
        Confere(achadas == esperadas.size(),
                QStringLiteral("\"%1\": cada segundo da espera na janela (%2 de %3)")
                    .arg(titulo)
                    .arg(achadas)
                    .arg(esperadas.size()));
    };

    // The steps are filled before inicia, and the script starts before Main(), so they run during
    // the start-up's library waits and modal windows.
    Roteiro r;
    // ---- 1. The start-up, the server down.
    r.passos << progresso(QStringLiteral("Nubrixel validando o prestador"),
                          QStringLiteral("Tentativa 2 de 3: nova tentativa em 7 s"),
                          QStringLiteral("01_inicio_validando"));
    r.passos << falha(QStringLiteral("02_inicio_mensagem"));
    // Waits for the selection with no box in front, then presses OK by a deferred click so the
    // selection's modal loop can run it.
    r.passos << Passo{QStringLiteral("seleção do prestador"), [&] {
                          QWidget* w = Janela(QStringLiteral("frmSelPrestador"));
                          if (!w || Mensagem())
                              return false;
                          Foto(QStringLiteral("03_inicio_selecao"));
                          ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("cmdOK")));
                          return true;
                      }};
    // Set if the progress window shows at any poll between the selection and the provider form.
    // The || keeps it true once seen.
    bool segundaEspera = false;
    r.passos << Passo{QStringLiteral("formulário do prestador"), [&] {
                          segundaEspera = segundaEspera || Janela(QStringLiteral("frmProgressoTransmissao"));
                          auto* w = qobject_cast<QDialog*>(Janela(QStringLiteral("frmManutencaoPrestador")));
                          if (!w || Mensagem())
                              return false;
                          Foto(QStringLiteral("04_inicio_formulario_prestador"));
                          // reject() is deferred so the form's modal loop ends only after this
                          // step has returned.
                          QTimer::singleShot(0, w, [w] { w->reject(); });
                          return true;
                      }};
    frmMDI* m = nullptr;
    // m is set only when Main() returns. Together with no modal window open, this means the
    // start-up is over.
    r.passos << Passo{QStringLiteral("janela principal"), [&] {
                          if (!m || QApplication::activeModalWidget())
                              return false;
                          Foto(QStringLiteral("05_janela_principal"));
                          contagemCompleta(QStringLiteral("Nubrixel validando o prestador"));
                          Confere(
                              !segundaEspera && falhas == 1,
                              QStringLiteral("uma só validação no início: nenhuma segunda espera depois da "
                                             "seleção, uma mensagem (%1)")
                                  .arg(falhas));
                          return true;
                      }};
    // ---- 2. The server back, the provider validated through the tool's gate, the server down.
    std::unique_ptr<Menu> menu;
    // Rebuilds the server on the kept port and makes it accept the provider with the encoded
    // password. The menu comes from the main window's "mnuBarra" band.
    r.passos << Passo{QStringLiteral("servidor de volta, validação pela ferramenta"), [&] {
                          servidor = std::make_unique<qnt500::teste::ServidorFalso>(porta);
                          foto::AceitaPrestador(*servidor, codigoUsuario,
                                                *CodificaSenhaPrestador(QStringLiteral("65432100")));
                          menu = std::make_unique<Menu>(
                              m->ActiveBar()->banda(QStringLiteral("mnuBarra"))->barraMenus());
                          return true;
                      }};
    // Polled until the whole path has been clicked. Here the tool's entry is used only for the
    // validation it performs first.
    r.passos << Passo{QStringLiteral("menu Receber retorno (validação)"), [&] {
                          return menu->avanca({Ferramentas, TransmissaoZUB, ReceberRetorno});
                      }};
    // Done once no modal window remains and the provider is valid. Only then is the server stopped
    // again, so the following calls meet it down.
    r.passos << Passo{QStringLiteral("prestador validado"), [&] {
                          if (QApplication::activeModalWidget() || !bUsuarioNubrixelValido)
                              return false;
                          servidor.reset();
                          FechaConexaoGuardada();
                          return true;
                      }};
    // ---- 3. "Receber retorno do ZUB".
    r.passos << Passo{QStringLiteral("menu Receber retorno"), [&] {
                          return menu->avanca({Ferramentas, TransmissaoZUB, ReceberRetorno});
                      }};
    // The reception first explains itself in a box that must be answered OK before the library's
    // wait starts.
    r.passos << Passo{QStringLiteral("explicação da recepção"), [&] {
                          QMessageBox* b = Mensagem();
                          if (!b || !b->text().startsWith(QStringLiteral("O sistema irá verificar")))
                              return false;
                          Foto(QStringLiteral("06_recepcao_explicacao"));
                          Responde(b, QStringLiteral("OK"));
                          return true;
                      }};
    // Photographed during the third attempt's wait, at 4 s.
    r.passos << progresso(QStringLiteral("Nubrixel consultando os arquivos a receber"),
                          QStringLiteral("Tentativa 3 de 3: nova tentativa em 4 s"),
                          QStringLiteral("07_recepcao_esperando"));
    r.passos << falha(QStringLiteral("08_recepcao_mensagem"));
    // ---- 4. The history.
    r.passos << Passo{QStringLiteral("recepção terminada"), [&] {
                          if (QApplication::activeModalWidget())
                              return false;
                          contagemCompleta(QStringLiteral("Nubrixel consultando os arquivos a receber"));
                          FechaConexaoGuardada();
                          return true;
                      }};
    r.passos << Passo{
        QStringLiteral("menu Histórico"), [&] {
            return menu->avanca({Ferramentas, TransmissaoZUB, QStringLiteral("Histórico de transmissões")});
        }};
    r.passos << progresso(QStringLiteral("Nubrixel consultando o histórico"),
                          QStringLiteral("Tentativa 2 de 3: nova tentativa em 2 s"),
                          QStringLiteral("09_historico_esperando"));
    r.passos << falha(QStringLiteral("10_historico_mensagem"));
    // qWait gives the window 300 ms to paint before the photo. The tick re-entry guard and the
    // watcher keep working during it.
    r.passos << Passo{QStringLiteral("janela do histórico"), [&] {
                          QWidget* w = Janela(QStringLiteral("frmHistorico"));
                          if (!w || Mensagem())
                              return false;
                          QTest::qWait(300);
                          Foto(QStringLiteral("11_historico_nao_atualizado"));
                          auto* aviso = w->findChild<QLabel*>(QStringLiteral("lblDesatualizado"));
                          Confere(aviso && aviso->isVisible() &&
                                      aviso->text().startsWith(QStringLiteral("Histórico não atualizado")),
                                  QStringLiteral("o histórico diz que não foi atualizado: ") +
                                      (aviso ? aviso->text() : QString()));
                          contagemCompleta(QStringLiteral("Nubrixel consultando o histórico"));
                          // A gap above 0 also requires the watcher to have seen the progress
                          // window on two ticks in a row; at most 400 ms means the timers kept
                          // firing during the waits.
                          Confere(
                              maiorIntervaloMs > 0 && maiorIntervaloMs <= 400,
                              QStringLiteral("o programa atendeu a seus relógios durante as esperas (maior "
                                             "intervalo %1 ms)")
                                  .arg(maiorIntervaloMs));
                          // Command2 is clicked deferred, so the window's own loop handles it.
                          ClicaDepois(w->findChild<QPushButton*>(QStringLiteral("Command2")));
                          return true;
                      }};
    // Waits until the history window is gone. Roteiro then quits the loop.
    r.passos << Passo{QStringLiteral("fim"), [] { return !QApplication::activeModalWidget(); }};
    r.inicia();

    // Main() runs the whole start-up, with the script's timers firing inside it.
    m = Main();
    if (!m) {
        Confere(false, QStringLiteral("o programa abriu"));
        return 1;
    }
    // If every step finished while Main() ran, nothing would call quit again, so exec is skipped.
    if (!r.acabou())
        app.exec();
    std::printf("%d falha(s)\n", g_falhas);
    return g_falhas == 0 ? 0 : 1;
}
