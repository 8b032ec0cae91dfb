// The properties dialog of a date box, offscreen: the holiday page adds, replaces, removes and
// restores the default holidays (refusing a bad date with its message), the general page reads
// and writes the box's five settings.
#include "EdicaoDataTextBox/Controle/frmPropriedadesDatelva.h"
#include "plataforma/Configuracoes.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zub;
using namespace zub::datelva;

namespace {

// Message expected for every refused holiday date.
const QString MsgDataInvalida =
    QStringLiteral("Data inválida. A data do feriado deve ser informada no formato dia/mês.");

class datelva_Propriedades : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        // Clears any stored short date format so the dialog starts from the fallback format.
        AbreConfiguracoes()->remove(QStringLiteral("Control Panel"));
        controle = std::make_unique<ctlDatelva>();
    }
    // The dialog is destroyed before the control it was built on.
    void TearDown() override {
        dialogo.reset();
        controle.reset();
        AmbienteTeste::TearDown();
    }
    // Builds the dialog on the control and finds each widget by object name. Every test calls this
    // after arranging the control.
    void abre() {
        dialogo = std::make_unique<frmPropriedadesDatelva>(controle.get());
        lstFer = teste::Filho<QListWidget>(*dialogo, "lstFer");
        txtDataFer = teste::Filho<QLineEdit>(*dialogo, "txtDataFer");
        txtFeriados = teste::Filho<QLineEdit>(*dialogo, "txtFeriados");
        cmdAdd = teste::Filho<QPushButton>(*dialogo, "cmdAdd");
        cmdRem = teste::Filho<QPushButton>(*dialogo, "cmdRem");
        cmdPadrao = teste::Filho<QPushButton>(*dialogo, "cmdPadrao");
        cmdAplicar = teste::Filho<QPushButton>(*dialogo, "cmdAplicar");
        cmdOK = teste::Filho<QPushButton>(*dialogo, "cmdOK");
        cmdCancelar = teste::Filho<QPushButton>(*dialogo, "cmdCancelar");
    }
    QStringList linhas() const {
        QStringList r;
        for (int i = 0; i < lstFer->count(); ++i)
            r << lstFer->item(i)->text();
        return r;
    }
    // Fills both boxes before clicking, since Adicionar acts on the two together.
    void adiciona(const QString& dataFer, const QString& nome) {
        txtDataFer->setText(dataFer);
        txtFeriados->setText(nome);
        cmdAdd->click();
    }
    // The line must match exactly one list entry.
    void seleciona(const QString& linha) {
        const auto achados = lstFer->findItems(linha, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << linha.toStdString();
        lstFer->setCurrentItem(achados.first());
    }

    std::unique_ptr<ctlDatelva> controle;
    std::unique_ptr<frmPropriedadesDatelva> dialogo;
    QListWidget* lstFer = nullptr;
    QLineEdit* txtDataFer = nullptr;
    QLineEdit* txtFeriados = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRem = nullptr;
    QPushButton* cmdPadrao = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancelar = nullptr;
};

} // namespace

TEST_F(datelva_Propriedades, ListaPadraoMostraOitoLinhasOrdenadas) {
    abre();
    // Only the eight fixed-date holidays are listed, sorted as text. That is why "01/05" comes
    // before "02/11" and "21/04" comes near the end.
    EXPECT_EQ(linhas(), (QStringList{
                            QStringLiteral("01/01 - (Confraternização Universal)"),
                            QStringLiteral("01/05 - (Dia do Trabalho)"),
                            QStringLiteral("02/11 - (Finados)"),
                            QStringLiteral("07/09 - (Independência do Brasil)"),
                            QStringLiteral("12/10 - (Nossa Senhora Aparecida)"),
                            QStringLiteral("15/11 - (Proclamação da República)"),
                            QStringLiteral("21/04 - (Tiradentes)"),
                            QStringLiteral("25/12 - (Natal)"),
                        }));
    EXPECT_EQ(controle->FeriadoCount(), 12); // the movable ones stay in the list
    EXPECT_TRUE(cmdAdd->isEnabled());
    EXPECT_TRUE(cmdRem->isEnabled());
    // Nothing has changed yet, so Aplicar starts disabled.
    EXPECT_FALSE(cmdAplicar->isEnabled());
    EXPECT_TRUE(lstFer->selectedItems().isEmpty());
}

TEST_F(datelva_Propriedades, AdicionaNaListaDoControle) {
    abre();
    // The page shows "5/1" as "05/01 - (Reis)" and adds it to the control right away.
    txtDataFer->setText(QStringLiteral("5/1"));
    txtFeriados->setText(QStringLiteral("Reis"));
    EXPECT_TRUE(cmdAdd->isEnabled());
    cmdAdd->click();
    EXPECT_TRUE(linhas().contains(QStringLiteral("05/01 - (Reis)")));
    // The page works on the control's own list: the holiday is there before applying.
    EXPECT_TRUE(controle->FeriadoInt()->contem(QStringLiteral("05/01")));
    EXPECT_EQ(controle->FeriadoCount(), 13);
    // Both boxes are cleared, Aplicar is enabled and no message was shown.
    EXPECT_EQ(txtDataFer->text(), QString());
    EXPECT_EQ(txtFeriados->text(), QString());
    EXPECT_TRUE(cmdAplicar->isEnabled());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    // After the boxes are cleared, "Adicionar" waits for both to be edited again.
    txtDataFer->setText(QStringLiteral("20/01"));
    EXPECT_FALSE(cmdAdd->isEnabled());
    txtFeriados->setText(QStringLiteral("São Sebastião"));
    EXPECT_TRUE(cmdAdd->isEnabled());

    QSignalSpy notas(controle.get(), &ctlDatelva::PropriedadeAlterada);
    // OK raises a single "Feriados" notice on the control, and the saved list ends with the new
    // holiday.
    cmdOK->click();
    ASSERT_EQ(notas.count(), 1);
    EXPECT_EQ(notas.at(0).at(0).toString(), QStringLiteral("Feriados"));
    EXPECT_TRUE(controle->GravaProperties()
                    .value(QStringLiteral("Feriados"))
                    .toString()
                    .endsWith(QStringLiteral("05/01§Reis§")));
}

TEST_F(datelva_Propriedades, DataRuimMostraAMensagemENaoAdiciona) {
    abre();
    // A queued OK answer is set before each attempt, one per message. Each of the five dates, the
    // empty one included, shows the message with no title, no icon and an OK button.
    for (const char* ruim : {"Natal", "32/01", "31/02", "", "12/13"}) {
        dialogos().responde(Resposta::OK);
        adiciona(QString::fromUtf8(ruim), QStringLiteral("Qualquer"));
    }
    ASSERT_EQ(dialogos().exibidas().size(), 5);
    for (const auto& e : dialogos().exibidas()) {
        EXPECT_EQ(e.tipo, teste::Exibicao::Mensagem);
        EXPECT_EQ(e.texto, MsgDataInvalida);
        EXPECT_EQ(e.titulo, QString());
        EXPECT_EQ(e.icone, Icone::Nenhum);
        EXPECT_EQ(e.botoes, Botoes::OK);
    }
    // Both lists are left as they were and Aplicar stays disabled.
    EXPECT_EQ(lstFer->count(), 8);
    EXPECT_EQ(controle->FeriadoCount(), 12);
    EXPECT_FALSE(cmdAplicar->isEnabled());
    // What was typed stays for the user to correct.
    EXPECT_EQ(txtDataFer->text(), QStringLiteral("12/13"));
}

TEST_F(datelva_Propriedades, MesmaDataTrocaONome) {
    abre();
    // Adding an existing day replaces its name, kept untrimmed. The control's entry moves to the
    // last place, index 11, and the count stays 12.
    adiciona(QStringLiteral("25/12"), QStringLiteral(" Natal de Cristo "));
    EXPECT_TRUE(linhas().contains(QStringLiteral("25/12 - ( Natal de Cristo )")));
    EXPECT_FALSE(linhas().contains(QStringLiteral("25/12 - (Natal)")));
    const ColFeriados l = controle->FeriadoInt();
    ASSERT_EQ(l->Count(), 12);
    EXPECT_EQ(l->item(11), (ItemFeriado{QStringLiteral("25/12"), QStringLiteral(" Natal de Cristo ")}));
}

TEST_F(datelva_Propriedades, SelecionaERemove) {
    abre();
    // Selecting a line copies its day and name into the two boxes and enables both buttons.
    seleciona(QStringLiteral("02/11 - (Finados)"));
    EXPECT_EQ(txtDataFer->text(), QStringLiteral("02/11"));
    EXPECT_EQ(txtFeriados->text(), QStringLiteral("Finados"));
    EXPECT_TRUE(cmdRem->isEnabled());
    EXPECT_TRUE(cmdAdd->isEnabled());
    // The removal reaches the control at once: 8 lines become 7 and 12 holidays become 11.
    cmdRem->click();
    EXPECT_FALSE(linhas().contains(QStringLiteral("02/11 - (Finados)")));
    EXPECT_FALSE(controle->FeriadoInt()->contem(QStringLiteral("02/11")));
    EXPECT_EQ(txtDataFer->text(), QString());
    EXPECT_EQ(txtFeriados->text(), QString());
    EXPECT_TRUE(cmdAplicar->isEnabled());
    // With nothing selected "Remover" does nothing.
    cmdRem->click();
    EXPECT_EQ(lstFer->count(), 7);
    EXPECT_EQ(controle->FeriadoCount(), 11);
}

TEST_F(datelva_Propriedades, RemoveDeUmaListaDatada) {
    // After a holiday name was typed into the box its list carries full dates.
    controle->FindFeriado(QStringLiteral("Natal"));
    ASSERT_TRUE(controle->FeriadoInt()->contem(QStringLiteral("25/12/26")));
    abre();
    seleciona(QStringLiteral("25/12 - (Natal)"));
    cmdRem->click();
    EXPECT_FALSE(controle->FeriadoInt()->contem(QStringLiteral("25/12/26")));
    EXPECT_EQ(controle->FeriadoCount(), 11);
}

TEST_F(datelva_Propriedades, DefaultSoChegaAoControleAoAplicar) {
    abre();
    seleciona(QStringLiteral("25/12 - (Natal)"));
    cmdRem->click();
    seleciona(QStringLiteral("01/01 - (Confraternização Universal)"));
    cmdRem->click();
    ASSERT_EQ(controle->FeriadoCount(), 10);
    const ColFeriados doControle = controle->FeriadoInt();

    // Restoring the defaults refills the page's list only. The control keeps the same list object
    // with its 10 entries.
    cmdPadrao->click();
    EXPECT_EQ(lstFer->count(), 8);
    EXPECT_EQ(controle->FeriadoInt(), doControle); // not yet
    EXPECT_EQ(controle->FeriadoCount(), 10);
    // Aplicar installs a new list equal to the 2026 defaults and disables itself again.
    cmdAplicar->click();
    EXPECT_NE(controle->FeriadoInt(), doControle);
    EXPECT_EQ(controle->FeriadoCount(), 12);
    EXPECT_EQ(FeriadosParaTexto(*controle->FeriadoInt()), FeriadosParaTexto(*FeriadosPadrao(2026)));
    EXPECT_FALSE(cmdAplicar->isEnabled());
}

TEST_F(datelva_Propriedades, CancelarDepoisDoDefaultDeixaALista) {
    abre();
    seleciona(QStringLiteral("25/12 - (Natal)"));
    cmdRem->click();
    cmdPadrao->click();
    cmdCancelar->click();
    // The removal reached the shared list at once; the restored list never did.
    EXPECT_EQ(controle->FeriadoCount(), 11);
    EXPECT_FALSE(controle->FeriadoInt()->contem(QStringLiteral("25/12")));
}

TEST_F(datelva_Propriedades, SemFeriadosAPaginaFicaDesabilitada) {
    // With holidays off, every widget of the holiday page is disabled.
    controle->setUsarFeriado(false);
    abre();
    for (QWidget* w : {static_cast<QWidget*>(lstFer), static_cast<QWidget*>(txtDataFer),
                       static_cast<QWidget*>(txtFeriados), static_cast<QWidget*>(cmdAdd),
                       static_cast<QWidget*>(cmdRem), static_cast<QWidget*>(cmdPadrao)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(datelva_Propriedades, GeralLeEGravaOsCincoValores) {
    controle->setLocked(true);
    controle->setDatevalue(QDate(2026, 3, 2));
    abre();
    auto* chkDiadaSemana = teste::Filho<QCheckBox>(*dialogo, "chkDiadaSemana");
    auto* chkEnabled = teste::Filho<QCheckBox>(*dialogo, "chkEnabled");
    auto* chkLocked = teste::Filho<QCheckBox>(*dialogo, "chkLocked");
    auto* chkUsar = teste::Filho<QCheckBox>(*dialogo, "chkUsar");
    auto* txtDatevalue = teste::Filho<ctlDatelva>(*dialogo, "txtDatevalue");
    // The page starts from the control's values. Its own date box has no holidays.
    EXPECT_EQ(chkDiadaSemana->checkState(), Qt::Checked);
    EXPECT_EQ(chkLocked->checkState(), Qt::Checked);
    EXPECT_EQ(chkEnabled->checkState(), Qt::Checked);
    EXPECT_EQ(chkUsar->checkState(), Qt::Checked);
    EXPECT_EQ(txtDatevalue->Datevalue(), QDate(2026, 3, 2));
    EXPECT_EQ(txtDatevalue->FeriadoCount(), 0);
    EXPECT_FALSE(cmdAplicar->isEnabled());

    dialogo->show();
    QApplication::setActiveWindow(dialogo.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    // Clicking a setting enables Aplicar. Locked goes from checked to unchecked.
    chkDiadaSemana->click();
    EXPECT_TRUE(cmdAplicar->isEnabled());
    chkUsar->setTristate(true);
    chkUsar->setCheckState(Qt::PartiallyChecked); // a grey box writes False
    chkLocked->click();
    // The page's own box resolves what is typed before it is applied.
    txtDatevalue->setFocus(Qt::MouseFocusReason);
    // Text set directly is resolved when the page's box loses focus: "amanhã" becomes 13/12/26.
    txtDatevalue->caixa()->setText(QStringLiteral("amanhã"));
    chkEnabled->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(txtDatevalue->Datevalue(), QDate(2026, 12, 13));
    // OK writes all five values. With the weekday now off, the control's text is the bare
    // "13/12/26".
    cmdOK->click();

    EXPECT_FALSE(controle->DiadaSemana());
    EXPECT_FALSE(controle->Locked());
    EXPECT_FALSE(controle->UsarFeriado());
    EXPECT_TRUE(controle->Enabled());
    EXPECT_EQ(controle->Datevalue(), QDate(2026, 12, 13));
    EXPECT_EQ(controle->Text(), QStringLiteral("13/12/26"));
}
