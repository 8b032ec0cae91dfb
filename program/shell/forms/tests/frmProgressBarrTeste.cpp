// The progress window driven headless: the work runs inside the modal window, "Cancelar",
// Esc and the close box stop it between records, and a failing worker reaches the error
// window and the progress window closes.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace zub;

namespace {

frmProgressBarr* Janela() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmProgressBarr") && w->isVisible())
            return static_cast<frmProgressBarr*>(w);
    }
    return nullptr;
}

// A generation form writing `total` records, one progress step each, stopping on Cancel
// unless told to go on.
struct Gerador : TrabalhoProgresso {
    int total = 1000;
    int gravados = 0;
    bool paraNoCancel = true;
    bool criticou = false;
    std::function<void(int)> aCada; // before the record's progress step
    QString nomeForm() const override { return "frmGeraDiscoConsulta"; }
    bool Seleciona(const QString&) override {
        progresso().defineMinimo(0);
        progresso().defineValor(0);
        progresso().defineMaximo(total);
        for (int i = 1; i <= total; ++i) {
            ++gravados;
            if (aCada)
                aCada(i);
            progresso().Atualiza(1);
            if (paraNoCancel && progresso().bCancel)
                return false;
        }
        return !progresso().bCancel;
    }
    ResultadoCritica Critica(QString&) override {
        criticou = true;
        return {};
    }
};

class FrmProgressBarr : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        progresso() = Progresso{};
    }
    void TearDown() override {
        progresso() = Progresso{};
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    void roda(Gerador& g) {
        progresso().bSomenteCritica = false;
        frmProgressBarr::MostraModal(nullptr, [&] { progresso().geraEValida(g, caminhoArquivoSMH); });
    }
};

TEST_F(FrmProgressBarr, MostraOTrabalhoECancelarParaEntreRegistros) {
    Gerador g;
    QStringList visto;
    g.aCada = [&](int i) {
        frmProgressBarr* j = Janela();
        if (i == 1) {
            ASSERT_NE(j, nullptr) << "a janela está na tela enquanto o trabalho corre";
            // Events at every record, so that the record where the click lands is exact.
            j->defineIntervalo(0);
            visto << j->windowTitle() << j->cmdCancelar->text()
                  << QString::number(j->ProgressBar1->maximum());
            EXPECT_TRUE(j->isModal());
            EXPECT_EQ(j->size(), QSize(364, 112));
        }
        if (i == 4 && j)
            visto << QString::number(j->ProgressBar1->value());
        // The user presses "Cancelar" while record 5 is written; the click is handled when the
        // worker lets events run.
        if (i == 5 && j)
            QTimer::singleShot(0, j->cmdCancelar, &QPushButton::click);
    };
    roda(g);
    EXPECT_EQ(visto, QStringList({"Gerando Arquivo...", "Cancelar", "1000", "3"}));
    EXPECT_EQ(g.gravados, 5);
    EXPECT_FALSE(g.criticou);
    EXPECT_TRUE(progresso().bCancel) << "o chamador vê que foi cancelado";
    EXPECT_EQ(Janela(), nullptr);
    EXPECT_FALSE(progresso().carregado());
}

TEST_F(FrmProgressBarr, TrabalhoCompletoCriticaEFecha) {
    Gerador g;
    g.total = 50;
    progresso().defineCaption("Importando Arquivo"); // a caller may set it before the show
    QString titulo;
    g.aCada = [&](int i) {
        if (i == 1 && Janela())
            titulo = Janela()->windowTitle();
    };
    roda(g);
    EXPECT_EQ(titulo, "Importando Arquivo");
    EXPECT_EQ(g.gravados, 50);
    EXPECT_TRUE(g.criticou);
    EXPECT_FALSE(progresso().bCancel);
    EXPECT_EQ(progresso().valor(), 50);
    EXPECT_EQ(Janela(), nullptr);
}

TEST_F(FrmProgressBarr, FecharOuEscPedemCancelarEAJanelaEsperaOTrabalho) {
    Gerador g;
    g.total = 8;
    g.paraNoCancel = false; // this worker finishes its records before it stops
    QList<bool> visivel;
    g.aCada = [&](int i) {
        frmProgressBarr* j = Janela();
        if (i == 1 && j)
            j->defineIntervalo(0);
        if (i == 2 && j)
            QTimer::singleShot(0, j, &QWidget::close);
        if (i == 4 && j) {
            visivel << j->isVisible() << progresso().bCancel;
            progresso().bCancel = false;
            QTimer::singleShot(0, j, [j] {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(j, &esc);
            });
        }
        if (i == 6)
            visivel << (Janela() != nullptr) << progresso().bCancel;
    };
    roda(g);
    EXPECT_EQ(visivel, QList<bool>({true, true, true, true}));
    EXPECT_EQ(g.gravados, 8);
    EXPECT_FALSE(g.criticou);
    EXPECT_EQ(Janela(), nullptr);
}

// A worker reporting a million times a second: the window lets events run at most once per
// interval (a zero timer, which fires once per run of the events, counts them), and a click on
// "Cancelar" still stops the work within about one interval.
TEST_F(FrmProgressBarr, EventosNoMaximoUmaVezPorIntervaloECancelarAindaChega) {
    Gerador g;
    g.total = 50000000;
    QElapsedTimer relogio;
    QTimer rodadas;
    rodadas.setInterval(0);
    int vezes = 0;
    QObject::connect(&rodadas, &QTimer::timeout, [&] { ++vezes; });
    qint64 clique = -1;
    g.aCada = [&](int i) {
        frmProgressBarr* j = Janela();
        if (i == 1) {
            ASSERT_NE(j, nullptr);
            relogio.start();
            rodadas.start();
        }
        // About a quarter second of records, then the click.
        if (clique < 0 && relogio.isValid() && relogio.elapsed() >= 250 && j) {
            clique = relogio.elapsed();
            QTimer::singleShot(0, j->cmdCancelar, &QPushButton::click);
        }
    };
    roda(g);
    const qint64 fim = relogio.elapsed();
    rodadas.stop();
    ASSERT_GE(clique, 0) << "o trabalho acabou antes do clique";
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_LT(g.gravados, g.total);
    // The click arrives at the next run of the events (one interval), with room for a slow
    // machine.
    EXPECT_LE(fim - clique, 10 * frmProgressBarr::IntervaloTela);
    EXPECT_LE(vezes, int(fim / frmProgressBarr::IntervaloTela) + 4)
        << g.gravados << " registros em " << fim << " ms";
}

TEST_F(FrmProgressBarr, ErroDoTrabalhoVaiAJanelaDeErroEAJanelaFecha) {
    Gerador g;
    g.aCada = [](int i) {
        if (i == 3) {
            campoArquivo = "Matricula 3,13";
            throw Erro(13, "Tipo incompatível");
        }
    };
    dialogos().respondeErro(false);
    roda(g);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& e = dialogos().exibidas()[0];
    EXPECT_EQ(e.tipo, teste::Exibicao::Erro);
    EXPECT_EQ(e.erro.rotina, "Form_Activate");
    EXPECT_EQ(e.erro.codigo, "13");
    EXPECT_EQ(e.erro.campo, "Matricula 3,13 (coluna, tamanho)");
    EXPECT_EQ(g.gravados, 3);
    EXPECT_FALSE(g.criticou);
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_EQ(Janela(), nullptr);
    EXPECT_FALSE(progresso().carregado());
}

TEST_F(FrmProgressBarr, TrabalhoQueEscondeAJanelaVaiAteOFim) {
    Gerador g;
    g.total = 6;
    QList<bool> visivel;
    g.aCada = [&](int i) {
        if (i == 2)
            progresso().Hide();
        visivel << (Janela() != nullptr);
    };
    roda(g);
    EXPECT_EQ(visivel, QList<bool>({true, false, false, false, false, false}));
    EXPECT_EQ(g.gravados, 6);
    EXPECT_TRUE(g.criticou) << "a janela escondida não encerra o trabalho";
    EXPECT_FALSE(progresso().carregado());
}

} // namespace
