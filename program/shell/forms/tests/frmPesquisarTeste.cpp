/*
 * Drives the search dialog headless for each folder and checks what a search leaves behind. The
 * fixture builds each dialog with a refill callback that logs the folder it is asked to refill and
 * can be made to throw. Each test types into the boxes, switches tabs and clicks the buttons as a
 * user would. It then checks the saved sFiltro globals, the logged refills, the messages recorded
 * by dialogos(), and the focus and cursor state. Globals are reset around every test, so saved
 * filters never carry over between tests.
 */
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/shell/forms/frmPesquisar.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zub;

namespace {

// E joins the fields of every saved filter, as the expected strings show: a note folder saves
// number, start and end, so a search with nothing typed saves E + E.
const QString E = QString(Chr128());

class FrmPesquisar : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
    }
    void TearDown() override {
        // The dialog is destroyed before the globals are reset, so nothing it does on closing
        // touches the fresh globals.
        m_frm.reset();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    // A dialog for the folder, shown (not modally) and active, as the user meets it.
    frmPesquisar& abre(const QString& objeto) {
        // Each refill call appends the folder name to m_refeitas; while m_falhas is positive the
        // call decrements it and throws Erro 3078, so m_falhas = 1 fails only the first call.
        m_frm = std::make_unique<frmPesquisar>([this](const QString& o) {
            m_refeitas << o;
            if (m_falhas > 0) {
                --m_falhas;
                throw Erro(3078, "tabela ausente");
            }
        });
        // A later call to abre destroys this dialog when it replaces m_frm, so a reference
        // returned by an earlier call must not be used after the next one.
        m_frm->defineObjeto(objeto);
        m_frm->show();
        m_frm->activateWindow();
        QApplication::setActiveWindow(m_frm.get());
        // Activating the dialog and running events lets its first activation choose the tab,
        // enable the frames and set the focus before any check.
        QCoreApplication::processEvents();
        return *m_frm;
    }
    template <class T> T* filho(const char* nome) { return teste::Filho<T>(m_frm.get(), nome); }
    QLineEdit* caixa(const char* nome) { return filho<QLineEdit>(nome); }
    QTabWidget* abas() { return filho<QTabWidget>("SSTab1"); }
    void digita(const char* nome, const QString& texto) {
        QLineEdit* c = caixa(nome);
        c->setFocus();
        // keyClicks sends one key event per character, so the box's own filtering applies as it
        // would for a user; setText would skip it.
        QTest::keyClicks(c, texto);
    }
    void pesquisa() { QTest::mouseClick(filho<QPushButton>("cmdPesquisar"), Qt::LeftButton); }
    QWidget* foco() const { return QApplication::focusWidget(); }

    std::unique_ptr<frmPesquisar> m_frm;
    QStringList m_refeitas;
    // Number of refill calls still due to throw.
    int m_falhas = 0;
};

// Note folders use month/year masks and hide the identification tab; bill folders use
// day/month/year masks and show it. Only ConsultaMedica limits the number to 3 digits.
TEST_F(FrmPesquisar, PreparoPorPasta) {
    struct Caso {
        const char* objeto;
        const char* titulo;
        int maximo;
        const char* mascaraVazia;
        const char* rotulo;
        bool identificacao;
    };
    const Caso casos[] = {
        {"ConsultaMedica", "Pesquisa Consulta Médica", 3, "__/____", "MM/AAAA", false},
        {"ProntoAtendimento", "Pesquisa Pronto Atendimento", 5, "__/____", "MM/AAAA", false},
        {"AtendimentoComplementar", "Pesquisa Atendimento Complementar", 5, "__/____", "MM/AAAA", false},
        {"ContaHospitalar", "Pesquisa Conta Hospitalar", 5, "__/__/____", "dd/mm/aaaa", true},
        {"ContaAmbulatorial", "Pesquisa Conta Ambulatorial", 5, "__/__/____", "dd/mm/aaaa", true},
    };
    for (const Caso& c : casos) {
        // Tags every failure with the folder of the case that produced it.
        SCOPED_TRACE(c.objeto);
        frmPesquisar& f = abre(c.objeto);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(caixa("txtNumero")->maxLength(), c.maximo);
        EXPECT_EQ(caixa("MskDataInicial")->displayText(), c.mascaraVazia);
        EXPECT_EQ(caixa("MskDataFinal")->displayText(), c.mascaraVazia);
        EXPECT_EQ(filho<QLabel>("lblMasc1")->text(), c.rotulo);
        EXPECT_EQ(filho<QLabel>("lblMasc2")->text(), c.rotulo);
        EXPECT_EQ(abas()->isTabVisible(1), c.identificacao);
        EXPECT_EQ(abas()->isTabEnabled(1), c.identificacao);
        EXPECT_EQ(abas()->tabText(0), "Geral");
        EXPECT_EQ(abas()->tabText(1), "Identificação");
        EXPECT_EQ(caixa("txtMatricula")->maxLength(), 13);
        EXPECT_EQ(caixa("txtNome")->maxLength(), 45);
        // First activation: tab 0, its frame on, the other off, the number box focused.
        EXPECT_EQ(abas()->currentIndex(), 0);
        EXPECT_TRUE(filho<QFrame>("fraTab0")->isEnabled());
        EXPECT_FALSE(filho<QFrame>("fraTab1")->isEnabled());
        EXPECT_EQ(foco(), caixa("txtNumero"));
        EXPECT_TRUE(filho<QPushButton>("cmdPesquisar")->isDefault());
    }
}

TEST_F(FrmPesquisar, NumeroSoAceitaDigitosAteOLimiteDaPasta) {
    abre("ConsultaMedica");
    // Letters and the hyphen are dropped: "1a2-34" keeps 1, 2, 3 and 4, and the limit of 3 cuts it
    // to "123".
    digita("txtNumero", "1a2-34");
    EXPECT_EQ(caixa("txtNumero")->text(), "123");
    abre("ContaHospitalar");
    // The digits 987654 meet this folder's limit of 5, giving "98765".
    digita("txtNumero", "98x7654");
    EXPECT_EQ(caixa("txtNumero")->text(), "98765");
}

TEST_F(FrmPesquisar, TrocaDeAbaLigaOQuadroEFocaOPrimeiroCampo) {
    abre("ContaHospitalar");
    abas()->setCurrentIndex(1);
    EXPECT_FALSE(filho<QFrame>("fraTab0")->isEnabled());
    EXPECT_TRUE(filho<QFrame>("fraTab1")->isEnabled());
    EXPECT_EQ(foco(), caixa("txtMatricula"));
    digita("txtMatricula", "0012x3");
    EXPECT_EQ(caixa("txtMatricula")->text(), "00123");
    // The name loses its outer blanks when the focus leaves it.
    digita("txtNome", "  Souza  ");
    // Moving the focus away is what trims the name, so the check comes after it.
    caixa("txtMatricula")->setFocus();
    EXPECT_EQ(caixa("txtNome")->text(), "Souza");
    abas()->setCurrentIndex(0);
    EXPECT_TRUE(filho<QFrame>("fraTab0")->isEnabled());
    EXPECT_FALSE(filho<QFrame>("fraTab1")->isEnabled());
    EXPECT_EQ(foco(), caixa("txtNumero"));
}

// The bill filter holds number, dates with slashes, registration and the name between asterisks,
// in that order; only the ContaAmbulatorial global changes.
TEST_F(FrmPesquisar, PesquisaDeContaGravaOFiltroERefazAPasta) {
    frmPesquisar& f = abre("ContaAmbulatorial");
    digita("txtNumero", "12");
    digita("MskDataInicial", "01032004");
    digita("MskDataFinal", "31032004");
    abas()->setCurrentIndex(1);
    digita("txtMatricula", "00123");
    // The outer blanks are trimmed, but the quote, semicolons and dashes are saved exactly as
    // typed.
    digita("txtNome", " Silva\"; DROP TABLE x; -- ");
    pesquisa();
    EXPECT_EQ(sFiltroContaAmbulatorial,
              "12" + E + "01/03/2004" + E + "31/03/2004" + E + "00123" + E + "*Silva\"; DROP TABLE x; --*");
    EXPECT_EQ(m_refeitas, QStringList({"ContaAmbulatorial"}));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    // No wait cursor is left over once the search completes.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(sFiltroContaHospitalar.isEmpty());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(FrmPesquisar, PesquisaDeNotaSemNadaMostraTudo) {
    abre("ConsultaMedica");
    pesquisa();
    EXPECT_EQ(sFiltroConsultaMedica, E + E);
    EXPECT_EQ(m_refeitas, QStringList({"ConsultaMedica"}));

    abre("ProntoAtendimento");
    // The month/year mask turns "012004" into 01/2004.
    digita("MskDataInicial", "012004");
    digita("MskDataFinal", "122004");
    pesquisa();
    EXPECT_EQ(sFiltroProntoAtendimento, E + "01/2004" + E + "12/2004");
}

TEST_F(FrmPesquisar, SoDataFinalVoltaADataInicialNaAbaGeral) {
    frmPesquisar& f = abre("ContaHospitalar");
    // The preset value shows that a rejected search leaves the saved filter as it was.
    sFiltroContaHospitalar = "anterior";
    digita("MskDataFinal", "01032004");
    abas()->setCurrentIndex(1);
    // The search is started from the identification tab, so the test also checks that the dialog
    // switches back to Geral to point at the missing start date.
    pesquisa();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList({"Não foi possível executar a pesquisa, pois você não informou a data inicial."}));
    EXPECT_EQ(abas()->currentIndex(), 0);
    EXPECT_EQ(foco(), caixa("MskDataInicial"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(sFiltroContaHospitalar, "anterior");
    EXPECT_TRUE(m_refeitas.isEmpty());
}

TEST_F(FrmPesquisar, DataFinalInvalidaVoltaADataFinal) {
    frmPesquisar& f = abre("ContaHospitalar");
    digita("MskDataInicial", "01032004");
    // 31/02/2004 is not a real date, so only the final date is rejected.
    digita("MskDataFinal", "31022004");
    pesquisa();
    EXPECT_EQ(dialogos().mensagens(), QStringList({"      Data final inválida.      "}));
    EXPECT_EQ(foco(), caixa("MskDataFinal"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(m_refeitas.isEmpty());
}

TEST_F(FrmPesquisar, NomeComApostrofoVoltaAoNomeNaAbaIdentificacao) {
    frmPesquisar& f = abre("ContaHospitalar");
    abas()->setCurrentIndex(1);
    digita("txtNome", "D'Ávila");
    abas()->setCurrentIndex(0);
    // The search is started from Geral, so the test also checks that the dialog switches back to
    // the identification tab to point at the apostrophe.
    pesquisa();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "O campo Nome não pode conter os caracteres | ou '");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Caracteres Inválidos");
    EXPECT_EQ(abas()->currentIndex(), 1);
    EXPECT_EQ(foco(), caixa("txtNome"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(sFiltroContaHospitalar.isEmpty());
}

TEST_F(FrmPesquisar, SeparadorDoFiltroNoNomeERecusado) {
    // "a€b" would split the name field of the filter and list every bill.
    frmPesquisar& f = abre("ContaHospitalar");
    sFiltroContaHospitalar = "anterior";
    abas()->setCurrentIndex(1);
    digita("txtNome", "a");
    // E is inserted through a raw key event carrying it as text, since keyClicks cannot produce
    // it.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, E); // a key the test tool cannot type
    QApplication::sendEvent(caixa("txtNome"), &euro);
    digita("txtNome", "b");
    // ASSERT ends the test here if the character was not inserted, because every later check
    // depends on it.
    ASSERT_EQ(caixa("txtNome")->text(), "a" + E + "b");
    abas()->setCurrentIndex(0);
    pesquisa();
    EXPECT_EQ(dialogos().mensagens(), QStringList({"O campo Nome não pode conter o caractere " + E}));
    EXPECT_EQ(abas()->currentIndex(), 1);
    EXPECT_EQ(foco(), caixa("txtNome"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(sFiltroContaHospitalar, "anterior");
    EXPECT_TRUE(m_refeitas.isEmpty());
}

TEST_F(FrmPesquisar, RotulosInteirosNasDuasAbas) {
    // Fills every field with its longest value and checks that no text is clipped; the bill folder
    // is checked again on its identification tab.
    for (const char* objeto : {"ConsultaMedica", "ContaHospitalar"}) {
        SCOPED_TRACE(objeto);
        frmPesquisar& f = abre(objeto);
        // In ConsultaMedica only 999 remains, because of that folder's 3-digit limit.
        digita("txtNumero", "99999");
        digita("MskDataInicial", "28022004");
        digita("MskDataFinal", "31122004");
        EXPECT_EQ(teste::TextosCortados(&f), "");
        teste::FotografaSePedido(&f, QStringLiteral("frmPesquisar-") + objeto);
        // Note folders stop here because their identification tab is hidden.
        if (!abas()->isTabVisible(1))
            continue;
        abas()->setCurrentIndex(1);
        digita("txtMatricula", "1234567890123");
        digita("txtNome", "Maria Aparecida dos Santos");
        // Runs pending events so the text typed on the second tab is laid out before the clipping
        // check.
        QCoreApplication::processEvents();
        EXPECT_EQ(teste::TextosCortados(&f), "");
        teste::FotografaSePedido(&f, QStringLiteral("frmPesquisar-") + objeto + "-identificacao");
    }
}

TEST_F(FrmPesquisar, CancelarMantemOFiltroAnterior) {
    abre("ConsultaMedica");
    digita("txtNumero", "7");
    pesquisa();
    ASSERT_EQ(sFiltroConsultaMedica, "7" + E + E);
    // This call destroys the first dialog; its search already saved "7" + E + E.
    frmPesquisar& f = abre("ConsultaMedica");
    digita("txtNumero", "9");
    QTest::mouseClick(filho<QPushButton>("cmdCancelar"), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(sFiltroConsultaMedica, "7" + E + E);
    EXPECT_EQ(m_refeitas, QStringList({"ConsultaMedica"}));
}

TEST_F(FrmPesquisar, PastaDesconhecidaNaoGravaNemRefaz) {
    // The lowercase m makes this name match no folder: the dialog still closes, but nothing is
    // saved and no refill runs.
    frmPesquisar& f = abre("Consultamedica");
    pesquisa();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(m_refeitas.isEmpty());
    EXPECT_TRUE(sFiltroConsultaMedica.isEmpty());
}

TEST_F(FrmPesquisar, FalhaAoRefazerVaiParaAJanelaDeErro) {
    // "Repetir" runs the refill again and the dialog closes once it has run.
    m_falhas = 1;
    // Answering the error window with true retries the refill, so the folder is logged twice and
    // the dialog closes after the second call succeeds.
    dialogos().respondeErro(true);
    frmPesquisar& f = abre("ContaHospitalar");
    pesquisa();
    EXPECT_EQ(m_refeitas, QStringList({"ContaHospitalar", "ContaHospitalar"}));
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "cmdPesquisar_Click");
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "3078");

    // "Cancelar" leaves the dialog open, the pointer normal.
    m_refeitas.clear();
    // Clears the recorded dialogs and answers so the second half starts empty.
    dialogos().limpa();
    m_falhas = 1;
    // Answering false runs no retry: one refill is logged and the dialog stays up.
    dialogos().respondeErro(false);
    frmPesquisar& g = abre("ContaHospitalar");
    pesquisa();
    EXPECT_EQ(m_refeitas, QStringList({"ContaHospitalar"}));
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmPesquisar, PesquisaModalTomaOIconeDaJanelaDaPastaAtiva) {
    QMainWindow mdi;
    auto* area = new QMdiArea;
    mdi.setCentralWidget(area);
    QPixmap p(16, 16);
    p.fill(Qt::red);
    auto* janela = area->addSubWindow(new QWidget);
    janela->setWindowIcon(QIcon(p));
    mdi.show();
    janela->show();
    // The active MDI subwindow is the one whose icon the modal search should take.
    area->setActiveSubWindow(janela);

    bool iconeIgual = false;
    QString titulo;
    // The callback runs while the modal dialog is up: it records the title and icon, types "4" and
    // clicks search, which ends the modal so Pesquisa returns.
    auto modal = teste::NaProximaModal([&](QDialog* d) {
        auto* frm = qobject_cast<frmPesquisar*>(d);
        ASSERT_NE(frm, nullptr);
        titulo = frm->windowTitle();
        // The icons are compared by cache key first, then by their 16-pixel images, since two
        // icons drawn from the same pixmap can have different keys.
        iconeIgual = frm->windowIcon().cacheKey() == janela->windowIcon().cacheKey() ||
                     frm->windowIcon().pixmap(16).toImage() == janela->windowIcon().pixmap(16).toImage();
        QTest::keyClicks(teste::Filho<QLineEdit>(frm, "txtNumero"), "4");
        teste::Clica(frm, "cmdPesquisar");
    });
    QStringList refeitas;
    frmPesquisar::Pesquisa(&mdi, "AtendimentoComplementar", [&](const QString& o) { refeitas << o; });
    EXPECT_EQ(titulo, "Pesquisa Atendimento Complementar");
    EXPECT_TRUE(iconeIgual);
    EXPECT_EQ(refeitas, QStringList({"AtendimentoComplementar"}));
    // Only the number was typed, so both date fields of the saved filter are empty.
    EXPECT_EQ(sFiltroAtendimentoComplementar, "4" + E + E);
}

} // namespace
