// The form driver: a missing child fails the test with the names that exist, typing goes
// through the box's key handling, and the next modal dialog is acted on, checked to appear,
// and never left open.
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>

using namespace zub::teste;

namespace {

// A dialog with a box and an OK button; the gtest-spi macros need what they use to be static.
struct Caixa : QDialog {
    Caixa() {
        setObjectName("frmCaixa");
        auto* l = new QVBoxLayout(this);
        txt = new QLineEdit(this);
        txt->setObjectName("txtNome");
        txt->setMaxLength(5);
        l->addWidget(txt);
        ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOK");
        l->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* txt;
    QPushButton* ok;
};
Caixa* g_caixa = nullptr;

class DriverFormulario : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        caixa = std::make_unique<Caixa>();
        g_caixa = caixa.get();
    }
    void TearDown() override {
        g_caixa = nullptr;
        caixa.reset();
        AmbienteTeste::TearDown();
    }
    std::unique_ptr<Caixa> caixa;
};

TEST_F(DriverFormulario, FilhoAchaPeloNomeETipo) {
    EXPECT_EQ(Filho<QLineEdit>(*caixa, "txtNome"), caixa->txt);
    EXPECT_EQ(Filho<QPushButton>(caixa.get(), "cmdOK"), caixa->ok);
    EXPECT_EQ(Filho(*caixa, "cmdOK"), caixa->ok) << "any widget by default";
}

TEST_F(DriverFormulario, FilhoAusenteFalhaComOsNomesQueExistem) {
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                Filho<QLineEdit>(*g_caixa, "txtNada");
            } catch (const FilhoAusente&) {
            }
        },
        "falta o filho txtNada (QLineEdit) em frmCaixa (QDialog); existem: txtNome");
    // The right name with the wrong type is missing too.
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                Filho<QLineEdit>(*g_caixa, "cmdOK");
            } catch (const FilhoAusente&) {
            }
        },
        "falta o filho cmdOK");
    // The exception is what stops the test after the failure.
    bool lancou = false;
    testing::TestPartResultArray falhas;
    {
        testing::ScopedFakeTestPartResultReporter r(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        try {
            Filho<QWidget>(caixa.get(), "txtNada");
        } catch (const FilhoAusente&) {
            lancou = true;
        }
    }
    EXPECT_TRUE(lancou);
    EXPECT_EQ(falhas.size(), 1);
}

TEST_F(DriverFormulario, DigitaPassaPelasTeclasDaCaixa) {
    caixa->show();
    Digita(*caixa, "txtNome", "abcdefg");
    EXPECT_EQ(caixa->txt->text(), "abcde") << "the box's own limit applies, as for the user";
    EXPECT_EQ(caixa->focusWidget(), caixa->txt);
    Clica(*caixa, "cmdOK");
    EXPECT_EQ(caixa->result(), QDialog::Accepted);
}

TEST_F(DriverFormulario, NaProximaModalAgeDentroDoExec) {
    int chamadas = 0;
    {
        auto m = NaProximaModal([&](QDialog* d) {
            ++chamadas;
            EXPECT_EQ(d, caixa.get());
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), d);
            Digita(d, "txtNome", "Ana");
            Clica(d, "cmdOK");
        });
        EXPECT_EQ(caixa->exec(), QDialog::Accepted);
        EXPECT_TRUE(m.executou());
    }
    EXPECT_EQ(caixa->txt->text(), "Ana");
    // Only the next one: a second dialog is left alone.
    EXPECT_EQ(chamadas, 1);
}

TEST_F(DriverFormulario, NaProximaModalIgnoraJanelaNaoModal) {
    Caixa solta;
    auto m = NaProximaModal([&](QDialog* d) {
        EXPECT_EQ(d, caixa.get());
        d->reject();
    });
    solta.show(); // not modal: not the one
    QApplication::processEvents();
    EXPECT_FALSE(m.executou());
    EXPECT_EQ(caixa->exec(), QDialog::Rejected);
}

// A modal of another name shown first (a transfer's progress window on a busy machine) runs on
// its own; the action waits for the dialog it names.
TEST_F(DriverFormulario, NaProximaModalComNomeEsperaADialogoDoNome) {
    Caixa progresso;
    progresso.setObjectName("frmProgresso");
    {
        auto m = NaProximaModal("frmCaixa", [&](QDialog* d) {
            EXPECT_EQ(d, caixa.get());
            Clica(d, "cmdOK");
        });
        QTimer::singleShot(0, &progresso, [&] { progresso.reject(); });
        EXPECT_EQ(progresso.exec(), QDialog::Rejected);
        // Acted on the other one: nothing would answer the dialog below.
        ASSERT_FALSE(m.executou());
        EXPECT_EQ(caixa->exec(), QDialog::Accepted);
        EXPECT_TRUE(m.executou());
    }
    // Only a dialog of another name: the test fails naming the one it waited for.
    EXPECT_NONFATAL_FAILURE(
        {
            auto m = NaProximaModal("frmCaixa", [](QDialog*) {});
            QTimer::singleShot(0, g_caixa, [] { g_caixa->reject(); });
            g_caixa->setObjectName("frmOutra");
            g_caixa->exec();
        },
        "nenhum diálogo modal frmCaixa apareceu");
}

TEST_F(DriverFormulario, SemModalOTesteFalha) {
    EXPECT_NONFATAL_FAILURE({ auto m = NaProximaModal([](QDialog*) {}); }, "nenhum diálogo modal apareceu");
}

TEST_F(DriverFormulario, ModalEsquecidaAbertaFalhaEFecha) {
    EXPECT_NONFATAL_FAILURE(
        {
            auto m = NaProximaModal([](QDialog*) {}, 200);
            g_caixa->exec();
        },
        "continuou aberto por 200 ms");
    EXPECT_FALSE(caixa->isVisible());
}

TEST_F(DriverFormulario, ExcecaoNaAcaoFalhaEFechaADialogo) {
    EXPECT_NONFATAL_FAILURE(
        {
            auto m = NaProximaModal([](QDialog* d) { Filho<QPushButton>(d, "cmdNada")->click(); });
            g_caixa->exec();
        },
        "falta o filho cmdNada");
    EXPECT_FALSE(caixa->isVisible());
    EXPECT_EQ(caixa->result(), QDialog::Rejected);
}

} // namespace
