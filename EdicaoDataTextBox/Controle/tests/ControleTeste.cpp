// The date box as a form holds it, offscreen: leaving it, Clear, Datevalue, focus, the enabled
// look, key handlers, its stored keys and its holiday members. The clock stands at Saturday
// 12 December 2026 and the user has no short date format of their own ("dd/MM/yy").
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/Configuracoes.h"
#include "plataforma/Erro.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace zub;
using namespace zub::datelva;

namespace {

// Fixed date the test clock stands at; tests compare Datevalue against it wherever no other date
// has been set.
const QDate Hoje(2026, 12, 12);

// Types text as the keyboard would, accented letters included.
void Digita(QWidget* alvo, const QString& texto) {
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        const auto tecla =
            static_cast<Qt::Key>(u < 0x7f ? static_cast<int>(u) : static_cast<int>(Qt::Key_unknown));
        QTest::sendKeyEvent(QTest::Press, alvo, tecla, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, alvo, tecla, QString(c), Qt::NoModifier);
    }
}

// Runs f and returns the number of the Erro it throws, or 0 when it returns normally. Exceptions
// of other types are not caught and reach the test.
int ErroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const Erro& e) {
        return e.numero();
    }
    return 0;
}

class datelva_Controle : public teste::AmbienteTeste {
protected:
    // Removing the "Control Panel" group leaves no user short date format, so the box falls back
    // to "dd/MM/yy". The box sits between two line edits in one layout, so Tab moves focus from
    // antes to the box and then to depois.
    void SetUp() override {
        AmbienteTeste::SetUp();
        AbreConfiguracoes()->remove(QStringLiteral("Control Panel"));
        janela = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela.get());
        antes = new QLineEdit(janela.get());
        data = new ctlDatelva(janela.get());
        depois = new QLineEdit(janela.get());
        layout->addWidget(antes);
        layout->addWidget(data);
        layout->addWidget(depois);
    }
    // The window goes first, and its child widgets with it. The settings group is removed again so
    // a format stored by a test cannot reach the next one.
    void TearDown() override {
        janela.reset();
        AbreConfiguracoes()->remove(QStringLiteral("Control Panel"));
        AmbienteTeste::TearDown();
    }
    // Focus and key events take effect only in an active window, so every test that moves focus
    // calls this first. A failed ASSERT here ends only this helper; the failure is still recorded
    // for the test.
    void mostra() {
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    // Types into the box and leaves it.
    void digitaESai(const QString& texto) {
        // The old text is selected and deleted before typing, so each case starts from an empty
        // box. Moving focus to depois is what makes the box resolve the text and raise LostFocus.
        data->setFocus(Qt::MouseFocusReason);
        data->caixa()->selectAll();
        data->caixa()->del();
        Digita(data->caixa(), texto);
        depois->setFocus(Qt::MouseFocusReason);
    }

    std::unique_ptr<QWidget> janela;
    QLineEdit* antes = nullptr;
    ctlDatelva* data = nullptr;
    QLineEdit* depois = nullptr;
};

} // namespace

TEST_F(datelva_Controle, NovaCaixaMostraHojeComODiaDaSemana) {
    // Weekday abbreviation, a space, then the date in the fallback format. A new box also starts
    // with a valid date, the weekday shown, holidays on and a 12-entry holiday list.
    EXPECT_EQ(data->Text(), QStringLiteral("sáb 12/12/26"));
    EXPECT_TRUE(data->DataValida());
    EXPECT_EQ(data->Datevalue(), Hoje);
    EXPECT_TRUE(data->DiadaSemana());
    EXPECT_TRUE(data->UsarFeriado());
    EXPECT_TRUE(data->Enabled());
    EXPECT_EQ(data->FeriadoCount(), 12);
    // The inner line edit fills the control. The control without a parent, resized to 200×40,
    // shows the same at (0,0,200,40).
    EXPECT_EQ(data->caixa()->geometry(), data->rect());
    ctlDatelva solta;
    solta.show();
    solta.resize(200, 40);
    EXPECT_EQ(solta.caixa()->geometry(), QRect(0, 0, 200, 40));
}

TEST_F(datelva_Controle, SairDaCaixa) {
    mostra();
    // The weekday is turned off so the expected text is the bare date.
    data->setDiadaSemana(false);
    const struct {
        const char* digitado;
        const char* mostrado;
        bool valida;
        QDate data;
    } casos[] = {
        {"amanhã", "13/12/26", true, {2026, 12, 13}},
        {"", "", false, {2026, 12, 13}},
        {"natal", "25/12/26", true, {2026, 12, 25}},
        {" ", "", false, {2026, 12, 25}},
        {"quinta-feira", "17/12/26", true, {2026, 12, 17}},
        {"xyz", "xyz", false, {2026, 12, 17}},
        {"31/02", "31/02", false, {2026, 12, 17}},
        {"5", "05/12/26", true, {2026, 12, 5}},
        // Three digits read two ways (1/12 or 11/2): refused, the date before kept.
        {"112", "112", false, {2026, 12, 5}},
        {"311", "311", false, {2026, 12, 5}},
    };
    QSignalSpy saidas(data, &ctlDatelva::LostFocus);
    // Each case depends on the one before it. When input is refused, Datevalue keeps the last good
    // date. So after "amanhã" sets 13/12, the empty case shows "" and is invalid, yet still
    // reports 13/12. From Saturday the 12th, "quinta-feira" resolves to the next Thursday, the
    // 17th. "5" alone takes the current month and year: 05/12/26.
    for (const auto& c : casos) {
        digitaESai(QString::fromUtf8(c.digitado));
        EXPECT_EQ(data->Text(), QString::fromUtf8(c.mostrado)) << c.digitado;
        EXPECT_EQ(data->DataValida(), c.valida) << c.digitado;
        EXPECT_EQ(data->Datevalue(), c.data) << c.digitado;
    }
    // LostFocus is raised once per case, valid or not: ten in all.
    EXPECT_EQ(saidas.count(), static_cast<int>(std::size(casos)));
}

TEST_F(datelva_Controle, FormatoDoUsuarioNoArmazemDeConfiguracoes) {
    // Read at every resolution; a lower-case "mm" for the month is understood.
    AbreConfiguracoes()->setValue(QStringLiteral("Control Panel/International/sShortdate"),
                                  QStringLiteral("dd/mm/yyyy"));
    data->setDiadaSemana(false);
    // setDiadaSemana rebuilds the text, which is when the stored format is read.
    EXPECT_EQ(data->Text(), QStringLiteral("12/12/2026"));
    AbreConfiguracoes()->setValue(QStringLiteral("Control Panel/International/sShortdate"), QString());
    // With the stored value now empty, the box falls back to "dd/MM/yy".
    data->setDatevalue(QDate(2026, 1, 5));
    EXPECT_EQ(data->Text(), QStringLiteral("05/01/26"));
}

TEST_F(datelva_Controle, ClearEsvaziaMasGuardaAData) {
    QSignalSpy mudou(data, &ctlDatelva::Change);
    data->Clear();
    EXPECT_EQ(mudou.count(), 1);
    EXPECT_EQ(data->Text(), QString());
    // Clear empties only the text. The box still counts as valid and keeps today's date.
    EXPECT_TRUE(data->DataValida());
    EXPECT_EQ(data->Datevalue(), Hoje);
    data->Clear();
    EXPECT_EQ(mudou.count(), 1); // nothing left to change
}

TEST_F(datelva_Controle, DatevalueMostraNaHoraELevantaChange) {
    mostra();
    // The box is made invalid first, so the test below shows that setDatevalue also makes it valid
    // again.
    digitaESai(QStringLiteral("xyz"));
    ASSERT_FALSE(data->DataValida());
    QSignalSpy mudou(data, &ctlDatelva::Change);
    QSignalSpy notas(data, &ctlDatelva::PropriedadeAlterada);
    data->setDatevalue(QDate(2026, 3, 2));
    EXPECT_EQ(mudou.count(), 1);
    // 2 March 2026 is shown at once, with its weekday "seg", and no focus change is needed.
    EXPECT_EQ(data->Text(), QStringLiteral("seg 02/03/26"));
    EXPECT_TRUE(data->DataValida());
    EXPECT_EQ(data->Datevalue(), QDate(2026, 3, 2));
    ASSERT_EQ(notas.count(), 1);
    EXPECT_EQ(notas.at(0).at(0).toString(), QStringLiteral("Datevalue"));
    data->setDatevalue(QDate(2026, 3, 2));
    EXPECT_EQ(mudou.count(), 1); // same text, no change
    data->setDiadaSemana(false);
    // Turning the weekday off changes the text, so Change is raised a second time.
    EXPECT_EQ(mudou.count(), 2);
    EXPECT_EQ(data->Text(), QStringLiteral("02/03/26"));
    // The box's window decides the century of a two-digit format.
    data->setDatevalue(QDate(1925, 5, 1));
    // 1925 is written as "25" and read back as 2025, so Datevalue does not return what was set.
    EXPECT_EQ(data->Text(), QStringLiteral("01/05/25"));
    EXPECT_EQ(data->Datevalue(), QDate(2025, 5, 1));
}

TEST_F(datelva_Controle, TabSelecionaTudoCliqueNao) {
    mostra();
    QSignalSpy entradas(data, &ctlDatelva::GotFocus);
    antes->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_TRUE(data->caixa()->hasFocus());
    // Entering by Tab selects the whole text: start 0, length equal to the text length.
    EXPECT_EQ(data->SelText(), data->Text());
    EXPECT_EQ(data->SelStart(), 0);
    EXPECT_EQ(data->SelLength(), data->Text().size());
    EXPECT_EQ(entradas.count(), 1);

    // Tab is not kept by the inner line edit. It moves focus on to depois, and Backtab brings it
    // back with everything selected again.
    QTest::keyClick(data->caixa(), Qt::Key_Tab);
    ASSERT_TRUE(depois->hasFocus());
    QTest::keyClick(depois, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(data->caixa()->hasFocus());
    EXPECT_EQ(data->SelText(), data->Text());

    depois->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(data->caixa(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(data->caixa()->hasFocus());
    EXPECT_EQ(data->SelText(), QString());
    // Three entries: Tab, Backtab and the mouse click. Only the click leaves nothing selected.
    EXPECT_EQ(entradas.count(), 3);
}

TEST_F(datelva_Controle, EnabledAcinzentaACaixaEAJanelaSoAoLer) {
    const QColor fundo = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const QColor botao = QApplication::palette().color(QPalette::Active, QPalette::Button);
    data->setEnabled(false);
    EXPECT_FALSE(data->caixa()->isEnabled());
    // The inner box is disabled at once and its background turns to the palette's Button color.
    EXPECT_EQ(data->BackColor(), botao);
    EXPECT_TRUE(data->isEnabled()); // the control's own window waits for the next read
    EXPECT_FALSE(data->Enabled());
    // Reading Enabled() is what brings the control's own widget in line with the inner box.
    EXPECT_FALSE(data->isEnabled());
    data->setEnabled(true);
    // Enabling again restores the palette's Base color.
    EXPECT_EQ(data->BackColor(), fundo);
    EXPECT_TRUE(data->caixa()->isEnabled());
    EXPECT_TRUE(data->Enabled());
    EXPECT_TRUE(data->isEnabled());
}

TEST_F(datelva_Controle, KeyPressPodeTrocarOuDescartarATecla) {
    mostra();
    data->setFocus(Qt::MouseFocusReason);
    data->Clear();
    // KeyAscii is passed by reference. Setting it to 0 drops the key, and setting another value
    // types that character instead. So "2x5.12" loses the 'x', turns '.' into '/', and leaves
    // "25/12".
    QObject::connect(data, &ctlDatelva::KeyPress, data, [](short& KeyAscii) {
        if (KeyAscii == 'x')
            KeyAscii = 0;
        else if (KeyAscii == '.')
            KeyAscii = '/';
    });
    QList<short> descidas;
    // KeyDown passes the key code and shift state of every key, including ones that KeyPress then
    // drops.
    QObject::connect(data, &ctlDatelva::KeyDown, data,
                     [&](short& KeyCode, short& Shift) { descidas << KeyCode << Shift; });
    Digita(data->caixa(), QStringLiteral("2x5.12"));
    EXPECT_EQ(data->Text(), QStringLiteral("25/12"));
    EXPECT_EQ(descidas.mid(0, 2), (QList<short>{'2', 0}));
    QTest::keyClick(data->caixa(), Qt::Key_Home, Qt::ShiftModifier);
    // Home with Shift held arrives as key code 36 with shift value 1.
    EXPECT_EQ(descidas.mid(descidas.size() - 2), (QList<short>{36, 1}));
}

TEST_F(datelva_Controle, CliquesDoMouse) {
    mostra();
    QSignalSpy cliques(data, &ctlDatelva::TextClick);
    QSignalSpy duplos(data, &ctlDatelva::TextDblClick);
    QList<float> posicoes;
    // MouseDown reports the left button as 1, and the click point in the box's coordinates as
    // floats: (7, 4).
    QObject::connect(data, &ctlDatelva::MouseDown, data,
                     [&](short& Button, short&, float& X, float& Y) { posicoes << Button << X << Y; });
    QTest::mouseClick(data->caixa(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_EQ(posicoes, (QList<float>{1, 7, 4}));
    QTest::mouseDClick(data->caixa(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(duplos.count(), 1);
}

TEST_F(datelva_Controle, GravaELeAsChaves) {
    // Each setting below differs from its default, so each must appear among the written keys.
    data->setDiadaSemana(false);
    data->setDatevalue(QDate(2026, 2, 3));
    data->setLocked(true);
    data->setUsarFeriado(false);
    data->setToolTip(QStringLiteral("Data de emissão"));
    data->AddFeriado(QStringLiteral("20/01"), QStringLiteral("São Sebastião"));
    const PropriedadesSalvas chaves = data->GravaProperties();
    // Text is written as shown, without a weekday because DiadaSemana is off.
    EXPECT_EQ(chaves.value(QStringLiteral("Text")).toString(), QStringLiteral("03/02/26"));
    EXPECT_EQ(chaves.value(QStringLiteral("DiadaSemana")), QVariant(false));
    EXPECT_FALSE(chaves.contains(QStringLiteral("Enabled")));     // default
    EXPECT_FALSE(chaves.contains(QStringLiteral("BorderStyle"))); // default
    // The holiday list is written as date§name§ pairs. The added holiday comes last.
    EXPECT_TRUE(
        chaves.value(QStringLiteral("Feriados")).toString().endsWith(QStringLiteral("20/01§São Sebastião§")));

    ctlDatelva outra;
    // A fresh control loaded from the same keys restores every setting, including the tool tip.
    // Its list has the 12 defaults plus the added one: 13.
    outra.LeProperties(chaves);
    EXPECT_EQ(outra.Text(), QStringLiteral("03/02/26"));
    EXPECT_EQ(outra.Datevalue(), QDate(2026, 2, 3));
    EXPECT_TRUE(outra.DataValida());
    EXPECT_TRUE(outra.Locked());
    EXPECT_FALSE(outra.UsarFeriado());
    EXPECT_EQ(outra.caixa()->toolTip(), QStringLiteral("Data de emissão"));
    EXPECT_EQ(outra.FeriadoCount(), 13);
    EXPECT_EQ(FeriadosParaTexto(*outra.FeriadoInt()), chaves.value(QStringLiteral("Feriados")).toString());
    // Writing again from the loaded control gives back exactly the same keys.
    EXPECT_EQ(outra.GravaProperties(), chaves);
}

TEST_F(datelva_Controle, ChavesQueOProgramaGuarda) {
    // What the program's forms store: no date (today shows), no tool tip of their own.
    ctlDatelva c;
    // The stored "Text" is not used: with no Datevalue key the box shows today, without the
    // weekday because DiadaSemana is false. The 2005 default list has 12 entries.
    c.LeProperties({{QStringLiteral("Text"), QStringLiteral("qualquer")},
                    {QStringLiteral("DiadaSemana"), false},
                    {QStringLiteral("Feriados"), FeriadosParaTexto(*FeriadosPadrao(2005))},
                    {QStringLiteral("Dica"), QString()}});
    EXPECT_EQ(c.Text(), QStringLiteral("12/12/26"));
    EXPECT_EQ(c.Datevalue(), Hoje);
    EXPECT_EQ(c.FeriadoCount(), 12);
    EXPECT_EQ(c.caixa()->toolTip(), QString());

    ctlDatelva semDica;
    // With no keys at all, the tool tip is the literal "ERRO", the weekday is shown and the
    // holiday list is empty.
    semDica.LeProperties({});
    EXPECT_EQ(semDica.caixa()->toolTip(), QStringLiteral("ERRO"));
    EXPECT_EQ(semDica.Text(), QStringLiteral("sáb 12/12/26"));
    EXPECT_EQ(semDica.FeriadoCount(), 0);
}

TEST_F(datelva_Controle, FeriadosMalFormadosParamACarga) {
    ctlDatelva c;
    const ColFeriados antes = c.FeriadoInt();
    // "01/01§Ano Novo" lacks the closing separator, so reading the list throws ArgumentoInvalido
    // out of LeProperties. The load stops there, and the checks below show which of the other keys
    // had already taken effect.
    const int erro = ErroDe([&] {
        c.LeProperties({{QStringLiteral("Feriados"), QStringLiteral("01/01§Ano Novo")},
                        {QStringLiteral("Enabled"), false},
                        {QStringLiteral("BorderStyle"), 0},
                        {QStringLiteral("Datevalue"), QDate(2026, 1, 1)}});
    });
    EXPECT_EQ(erro, errosColecao::ArgumentoInvalido);
    EXPECT_EQ(c.FeriadoInt(), antes);            // list not loaded
    EXPECT_EQ(c.BorderStyle(), 1);               // nor the border
    EXPECT_TRUE(c.isEnabled());                  // nor the window's enabled state
    EXPECT_FALSE(c.caixa()->isEnabled());        // the keys before the list were
    EXPECT_EQ(c.Datevalue(), QDate(2026, 1, 1)); // and the date shown
}

TEST_F(datelva_Controle, MembrosDeFeriados) {
    auto vazia = std::make_shared<ColecaoFeriados>();
    QSignalSpy notas(data, &ctlDatelva::PropriedadeAlterada);
    // Setting the list raises one notice named "Feriados". The control keeps the same shared
    // object, so additions made through it show up in vazia.
    data->setFeriados(vazia);
    EXPECT_EQ(notas.count(), 1);
    EXPECT_EQ(notas.at(0).at(0).toString(), QStringLiteral("Feriados"));
    EXPECT_EQ(data->FeriadoInt(), vazia); // shared, not copied

    // A new entry is stored under its normalized date: "5/1" becomes "05/01". Its name is trimmed,
    // so " Natal " becomes "Natal".
    data->AddFeriado(QStringLiteral("25/12"), QStringLiteral(" Natal "));
    data->AddFeriado(QStringLiteral("5/1"), QStringLiteral("Reis"));
    ASSERT_EQ(vazia->Count(), 2);
    EXPECT_EQ(vazia->chave(0), QStringLiteral("25/12"));
    EXPECT_EQ(vazia->item(0), (ItemFeriado{QStringLiteral("25/12"), QStringLiteral("Natal")}));
    EXPECT_EQ(vazia->item(1).Data, QStringLiteral("05/01"));
    // The same date again: replaced, moved to the end, name as given.
    data->AddFeriado(QStringLiteral("25/12"), QStringLiteral(" Natal de Cristo "));
    ASSERT_EQ(data->FeriadoCount(), 2);
    EXPECT_EQ(vazia->item(1), (ItemFeriado{QStringLiteral("25/12"), QStringLiteral(" Natal de Cristo ")}));
    EXPECT_EQ(notas.count(), 1); // no notice for additions

    // After the replacement moved Natal to the end, index 0 is Reis.
    EXPECT_EQ(data->Feriado(0).Nome, QStringLiteral("Reis"));
    EXPECT_EQ(data->Feriado(0).Data, QStringLiteral("05/01"));
    // An index equal to the count throws ArgumentoInvalido, while 32767 throws Estouro.
    EXPECT_EQ(ErroDe([&] { data->Feriado(data->FeriadoCount()); }), errosColecao::ArgumentoInvalido);
    EXPECT_EQ(ErroDe([&] { data->Feriado(32767); }), errosColecao::Estouro);
    // With holidays off, Feriado returns an item with an empty date and an empty name. The list
    // itself is untouched.
    data->setUsarFeriado(false);
    EXPECT_EQ(data->Feriado(0).Nome, QString());
    EXPECT_EQ(data->Feriado(0).Data, QString());
    data->setUsarFeriado(true);
}

TEST_F(datelva_Controle, FindERemPoemAListaNaFormaDatada) {
    data->setDiadaSemana(false);
    // Given a date, FindFeriado returns the holiday's name. As a side effect the list is rewritten
    // with full dates, such as "25/12/26". A date without leading zeros such as "1/5" still
    // matches 01/05.
    EXPECT_EQ(data->FindFeriado(QStringLiteral("25/12")), QStringLiteral("Natal"));
    EXPECT_TRUE(data->FeriadoInt()->contem(QStringLiteral("25/12/26")));
    EXPECT_EQ(data->FindFeriado(QStringLiteral("1/5")), QStringLiteral("Dia do Trabalho"));
    data->setDatevalue(QDate(2026, 1, 1));
    // Given a name, matched regardless of case, FindFeriado returns the dated day and moves
    // Datevalue to it.
    EXPECT_EQ(data->FindFeriado(QStringLiteral("NATAL")), QStringLiteral("25/12/26"));
    EXPECT_EQ(data->Datevalue(), QDate(2026, 12, 25));
    EXPECT_EQ(data->Text(), QStringLiteral("01/01/26")); // the box keeps its text
    EXPECT_EQ(data->FindFeriado(QStringLiteral("Carnavalesco")), QString());
    EXPECT_EQ(data->FindFeriado(QStringLiteral("24/12")), QString());

    // Keyed by full dates now: the same day added again is a second holiday.
    const int antes = data->FeriadoCount();
    // The existing entry's key is "25/12/26", so "25/12" is a different key and the count grows by
    // one.
    data->AddFeriado(QStringLiteral("25/12"), QStringLiteral("Natal"));
    EXPECT_EQ(data->FeriadoCount(), antes + 1);

    // RemFeriado accepts a name, matched regardless of case, or a day/month. It returns false when
    // nothing matches, as with the second removal of 02/11.
    EXPECT_TRUE(data->RemFeriado(QStringLiteral("natal")));
    EXPECT_TRUE(data->RemFeriado(QStringLiteral("02/11")));
    EXPECT_FALSE(data->RemFeriado(QStringLiteral("Aniversário")));
    EXPECT_FALSE(data->RemFeriado(QStringLiteral("02/11")));
}

TEST_F(datelva_Controle, AutoPreencheUsaAListaDaCaixa) {
    // Completes the rest of a holiday name from the box's own list: "Tira" gives "adentes".
    EXPECT_EQ(data->AutoPreenche(QStringLiteral("Tira")), QStringLiteral("adentes"));
    data->setFeriados(std::make_shared<ColecaoFeriados>());
    // With an empty list there is no holiday to complete from. The answer for "S" does not depend
    // on the list.
    EXPECT_EQ(data->AutoPreenche(QStringLiteral("Tira")), QString());
    EXPECT_EQ(data->AutoPreenche(QStringLiteral("S")), QStringLiteral("Seg"));
}

TEST_F(datelva_Controle, SemDDENemSelecaoForaDoTexto) {
    // Each of these calls throws an Erro carrying the number shown.
    EXPECT_EQ(ErroDe([&] { data->setLinkMode(1); }), 282);
    EXPECT_EQ(ErroDe([&] { data->LinkPoke(); }), 282);
    EXPECT_EQ(ErroDe([&] { data->LinkSend(); }), 438);
    EXPECT_EQ(ErroDe([&] { data->setSelStart(-1); }), 380);
    EXPECT_EQ(ErroDe([&] { data->setBorderStyle(2); }), 380);
    // LinkTopic is still kept and written among the saved keys.
    data->setLinkTopic(QStringLiteral("Excel|Plan1"));
    EXPECT_EQ(data->GravaProperties().value(QStringLiteral("LinkTopic")).toString(),
              QStringLiteral("Excel|Plan1"));
    // "sáb " takes the first four characters, so start 4 is the beginning of the date. A length
    // past the end stops at the end of the text.
    data->setSelStart(4);
    data->setSelLength(100);
    EXPECT_EQ(data->SelText(), QStringLiteral("12/12/26"));
    data->setSelText(QStringLiteral("01/01/27"));
    // Setting SelText replaces only the selection, so the weekday prefix stays.
    EXPECT_EQ(data->Text(), QStringLiteral("sáb 01/01/27"));
}

TEST_F(datelva_Controle, ArrastarEntrarESoltar) {
    // Selects the eight characters of the date that follow "sáb ".
    data->setSelStart(4);
    data->setSelLength(8);
    QString arrastado;
    QString pedido;
    bool concluido = false;
    // The drag starts with the selected text. Setting data for a format inside the handler raises
    // OLESetData, whose handler fills it in, so the data read back right away is "dado tardio".
    // Returning efeito::Nenhum cancels the drag.
    QObject::connect(data, &ctlDatelva::OLEStartDrag, data, [&](QMimeData* Data, int& AllowedEffects) {
        arrastado = Data->text();
        Data->setData(QStringLiteral("application/x-datelva"), QByteArray());
        QByteArray tardio = Data->data(QStringLiteral("application/x-datelva"));
        pedido = QString::fromLatin1(tardio);
        AllowedEffects = efeito::Nenhum; // cancels the drag
    });
    QObject::connect(data, &ctlDatelva::OLESetData, data,
                     [&](QMimeData* Data, QString& DataFormat) { Data->setData(DataFormat, "dado tardio"); });
    QObject::connect(data, &ctlDatelva::OLECompleteDrag, data, [&](int&) { concluido = true; });
    data->OLEDrag();
    EXPECT_EQ(arrastado, QStringLiteral("12/12/26"));
    EXPECT_EQ(pedido, QStringLiteral("dado tardio"));
    // A cancelled drag does not raise OLECompleteDrag.
    EXPECT_FALSE(concluido);

    QMimeData soltos;
    soltos.setText(QStringLiteral("01/01/27"));
    QDragEnterEvent aceito(QPoint(5, 5), Qt::CopyAction, &soltos, Qt::LeftButton, Qt::NoModifier);
    // While no OLEDragOver handler is connected, dragged text is accepted.
    QCoreApplication::sendEvent(data->caixa(), &aceito);
    EXPECT_TRUE(aceito.isAccepted());
    // A handler that answers "no effect" keeps the dropped text out of the box.
    short estadoVisto = -1;
    QObject::connect(data, &ctlDatelva::OLEDragOver, data,
                     [&](const QMimeData*, int& Effect, short&, short&, float&, float&, short& State) {
                         estadoVisto = State;
                         Effect = efeito::Nenhum;
                     });
    QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &soltos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(data->caixa(), &entra);
    // The handler sees State 0 on entering, and its "no effect" answer leaves the event
    // unaccepted.
    EXPECT_EQ(estadoVisto, 0);
    EXPECT_FALSE(entra.isAccepted());
}
