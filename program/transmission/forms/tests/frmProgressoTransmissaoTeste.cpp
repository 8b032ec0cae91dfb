// The progress window of a transfer as the library drives it: its title, step text, range and
// position, modal, with no button, kept on screen until the transfer closes it; wide enough for
// each of its titles; drawn again while the library waits for a server that holds its reply.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/frmProgressoTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "qnt500/GanchosTeste.h"
#include "qnt500/tests/EsperaTeste.h"
#include "qnt500/tests/ServidorFalso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace {

TEST(JanelaProgressoTransmissao, MostraOQueABibliotecaManda) {
    JanelaProgressoQt j;
    ASSERT_TRUE(j.abre("Nubrixel enviando arquivo"));
    frmProgressoTransmissao* w = j.janela();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "Nubrixel enviando arquivo");
    EXPECT_TRUE(w->findChildren<QAbstractButton*>().isEmpty()) << "no button that could do nothing";
    j.faixa(20);
    j.posicao(5);
    j.etapa("Enviando o arquivo...");
    EXPECT_EQ(w->barra->minimum(), 0);
    EXPECT_EQ(w->barra->maximum(), 20);
    EXPECT_EQ(w->barra->value(), 5);
    EXPECT_EQ(w->lblEtapa->text(), "Enviando o arquivo...");
    // The window does not go away by the user's hand while the transfer runs.
    w->close();
    EXPECT_TRUE(w->isVisible());
    // A new range starts the bar again; a position past it stays at its end.
    j.faixa(50);
    EXPECT_EQ(w->barra->value(), 0);
    j.posicao(70);
    EXPECT_EQ(w->barra->value(), 50);
    j.fecha();
    EXPECT_EQ(j.janela(), nullptr);
    // Events after the end change nothing and do not fail.
    j.posicao(3);
    j.etapa("x");
}

TEST(JanelaProgressoTransmissao, AbrirDeNovoFechaAAnterior) {
    JanelaProgressoQt j;
    ASSERT_TRUE(j.abre("Nubrixel enviando arquivo"));
    QPointer<frmProgressoTransmissao> primeira = j.janela();
    ASSERT_TRUE(j.abre("Nubrixel recebendo arquivo"));
    EXPECT_TRUE(primeira.isNull());
    EXPECT_EQ(j.janela()->windowTitle(), "Nubrixel recebendo arquivo");
    j.fecha();
}

// Every title the program and the library give the window fits in its title bar at the default
// font: the window is at least as wide as the title needs (the longest one was cut before).
TEST(JanelaProgressoTransmissao, TitulosCabemNaBarraDeTitulo) {
    const QStringList titulos{"Nubrixel enviando arquivo", "Nubrixel recebendo arquivo",
                              "Nubrixel validando o prestador", "Nubrixel consultando o histórico",
                              "Nubrixel consultando os arquivos a receber"};
    JanelaProgressoQt j;
    int maisLargo = 0;
    for (const QString& titulo : titulos) {
        SCOPED_TRACE(titulo.toStdString());
        ASSERT_TRUE(j.abre(titulo));
        frmProgressoTransmissao* w = j.janela();
        QFont barra = QApplication::font();
        barra.setBold(true);
        barra.setPointSizeF(barra.pointSizeF() + 1);
        const int precisa = QFontMetrics(barra).horizontalAdvance(titulo);
        EXPECT_GE(w->width(), precisa + 100);
        EXPECT_GE(w->minimumWidth(), precisa + 100);
        EXPECT_EQ(w->minimumWidth(), std::max(w->layout()->minimumSize().width(),
                                              frmProgressoTransmissao::LarguraParaTitulo(w->font(), titulo)));
        EXPECT_LE(w->width(), 1024) << "within a 1024x768 screen";
        maisLargo = std::max(maisLargo, precisa);
        // A step text as long as the wait's is shown whole, in the window's width.
        j.etapa("Aguardando a resposta do servidor: 120 s");
        EXPECT_GE(w->lblEtapa->width(), w->lblEtapa->fontMetrics().horizontalAdvance(w->lblEtapa->text()));
    }
    EXPECT_GT(maisLargo + 100, 382) << "the longest title needs more than the window's old width";
    j.fecha();
}

// Counts the paint events of a widget.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return QObject::eventFilter(o, e);
    }
};

// The progress window as the clerk sees it at each event of the library: the step text and how
// often the text has been painted by then. `aoMostrar`, when set, hears each text once it is
// shown (a fake server on another thread can wait on what it hands on, never on these lists).
class JanelaQueConta : public JanelaProgressoQt {
public:
    bool abre(const QString& titulo) override {
        const bool r = JanelaProgressoQt::abre(titulo);
        if (janela())
            janela()->lblEtapa->installEventFilter(&contador);
        return r;
    }
    void etapa(const QString& texto) override {
        JanelaProgressoQt::etapa(texto);
        if (!janela())
            return;
        textos << janela()->lblEtapa->text();
        pinturas << contador.pinturas;
        if (aoMostrar)
            aoMostrar(textos.last());
    }
    ContaPinturas contador;
    std::function<void(const QString&)> aoMostrar;
    QStringList textos;
    QList<int> pinturas;
};

class ProgressoComServidorCalado : public AmbienteTransmissao {
protected:
    void TearDown() override {
        Qnt500DefineEspera(nullptr, nullptr);
        RetiraJanelasBiblioteca();
        AmbienteTransmissao::TearDown();
    }
    // The server accepts the provider's validation and holds its reply until the window was told
    // that it has been waited for 2 s. Once the server holds it, the first slice of the library's
    // wait that follows first sleeps `adiantaMs` of real time (a machine that stalls the process, a
    // process stopped and continued): the real clock runs that far ahead of the fixture's.
    void contaAEspera(int adiantaMs);
};

void ProgressoComServidorCalado::contaAEspera(int adiantaMs) {
    preparaClienteValidado();
    sql(arquivoPrestador(), "UPDATE Prestador SET codigoNubrixel = ?, senhaNubrixel = ?",
        {sCodigoNubrixel, senhaCertaCodificada});
    const QString um = QStringLiteral("Aguardando a resposta do servidor: 1 s");
    const QString dois = QStringLiteral("Aguardando a resposta do servidor: 2 s");
    auto janela = std::make_shared<JanelaQueConta>();
    // What the server saw outlives the test's body, should a fault end that first.
    struct Visto {
        qnt500::teste::Contagem doisSegundos;
        std::atomic<int> retidos = 0;
        std::atomic<bool> contou = false;
        int adiantaMs = 0;
        std::atomic<bool> adiantou = false;
    };
    auto visto = std::make_shared<Visto>();
    visto->adiantaMs = adiantaMs;
    janela->aoMostrar = [visto, dois](const QString& texto) {
        if (texto == dois)
            visto->doisSegundos.Soma();
    };
    InstalaJanelasBiblioteca(janela);
    Qnt500DefineEspera(
        [](void* c, int ms) {
            auto* v = static_cast<Visto*>(c);
            if (v->adiantaMs > 0 && v->retidos > 0 && !v->adiantou.exchange(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(v->adiantaMs));
            return ms;
        },
        visto.get());
    servidor->DefineTratador([this, visto](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "smh-prestador-valida") {
            ++visto->retidos;
            visto->contou = visto->doisSegundos.EsperaChegarA(1);
        }
        return servidor->Catalogar(p);
    });
    defineServicosAbertura(std::make_shared<ServicosTransmissao>());
    ASSERT_TRUE(AbreBD());
    defineServicosAbertura(m_servicos);
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_EQ(visto->retidos, 1);
    EXPECT_TRUE(visto->contou) << "told the second second before the reply came";
    EXPECT_EQ(visto->adiantou, adiantaMs > 0) << "the real clock ran ahead during the held reply's wait";

    ASSERT_TRUE(janela->textos.contains(um)) << janela->textos.join("|").toStdString();
    ASSERT_TRUE(janela->textos.contains(dois)) << janela->textos.join("|").toStdString();
    const int antes = int(janela->textos.indexOf(um));
    // Before: the step of the request (the connection's, or on a kept one the wait from its
    // start), told again at each slice of the first second.
    ASSERT_GE(antes, 3) << janela->textos.join("|").toStdString();
    EXPECT_FALSE(janela->textos[antes - 1].isEmpty()) << "never a blank window";
    EXPECT_EQ(janela->textos.mid(antes - 3, 3), QStringList(3, janela->textos[antes - 1]))
        << janela->textos.join("|").toStdString();
    // Then a tell at each of the four slices of the second second, and the next second at the
    // slice that ends it.
    EXPECT_EQ(janela->textos.mid(antes, 5), QStringList(4, um) << dois)
        << janela->textos.join("|").toStdString();
    EXPECT_GT(janela->pinturas[int(janela->textos.indexOf(dois))], janela->pinturas[antes])
        << "the new text was drawn";
    EXPECT_GT(janela->pinturas[antes], janela->pinturas[antes - 1]) << "the first second was drawn";
    EXPECT_EQ(janela->janela(), nullptr) << "closed when the answer was in";
}

// The window does not stand still on "Conectando ao servidor...": at every slice of the wait it is
// told again and processes its events, each second it says how long the server has been waited
// for, drawn anew, and it is gone when the answer is in. The library reads the fixture's clock,
// which stands still (InstalaRelogioQnt500): the seconds told are those of the slices waited,
// whatever the pace of the machine.
TEST_F(ProgressoComServidorCalado, JanelaContaAEsperaPelaResposta) {
    contaAEspera(0);
}

// The same where real time runs 1.5 s ahead of the program's clock during the wait (a loaded
// machine, a process stopped and continued): the seconds told are still those of the slices the
// program's clock counts, never the real clock's.
TEST_F(ProgressoComServidorCalado, JanelaContaPeloRelogioDoProgramaNaoPeloReal) {
    contaAEspera(1500);
}

} // namespace
