// The keystroke filter on a real QLineEdit (offscreen), and the widget routines.
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "program/core/ui/FuncoesUi.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

using namespace zub;

namespace {
// Fixture with two line edits in a shown window, focus on the first, and an emptied clipboard, so
// each paste test starts from a known state.
class CaixaNumerica : public teste::AmbienteTeste {
protected:
    QWidget janela;
    QLineEdit* caixa = nullptr;
    QLineEdit* outra = nullptr;

    void SetUp() override {
        AmbienteTeste::SetUp();
        auto* l = new QVBoxLayout(&janela);
        caixa = new QLineEdit(&janela);
        outra = new QLineEdit(&janela);
        l->addWidget(caixa);
        l->addWidget(outra);
        janela.show();
        caixa->setFocus();
        QApplication::clipboard()->clear();
    }
    // Sends the keys to the first box one by one, as typed.
    void digita(const QString& teclas) { QTest::keyClicks(caixa, teclas); }
};
} // namespace

// Without decimals, only digits get in; Backspace and Delete still work, since they are not
// filtered.
TEST_F(CaixaNumerica, SoDigitosSemDecimais) {
    InstalaValidaTeclaNumerica(caixa, false);
    digita("1a2-3,4.5 6");
    EXPECT_EQ(caixa->text(), "123456");
    QTest::keyClick(caixa, Qt::Key_Backspace);
    EXPECT_EQ(caixa->text(), "12345");
    QTest::keyClick(caixa, Qt::Key_Left);
    QTest::keyClick(caixa, Qt::Key_Delete); // keys that type nothing pass untouched
    EXPECT_EQ(caixa->text(), "1234");
}

// With the comma as decimal sign, the expected text shows a second point, a second comma and a
// point after the comma all dropped.
TEST_F(CaixaNumerica, DinheiroComAjustesBrasileiros) {
    InstalaValidaTeclaNumerica(caixa, true);
    digita("1.000.5,5,0.");
    EXPECT_EQ(caixa->text(), "1.0005,50");
}

// The same input with point and comma swapped under the point regional settings.
TEST_F(CaixaNumerica, DinheiroComPontoDecimal) {
    defineRegional(RegionalPonto());
    InstalaValidaTeclaNumerica(caixa, true);
    digita("1,000,5.5.0,");
    EXPECT_EQ(caixa->text(), "1,0005.50");
}

// At the maximum of 3, further digits are refused, but typing over a selected character still
// works: "123" with "2" selected and "9" typed gives "193".
TEST_F(CaixaNumerica, MaximoDeCaracteres) {
    InstalaValidaTeclaNumerica(caixa, false, 3);
    digita("12345");
    EXPECT_EQ(caixa->text(), "123");
    caixa->setSelection(1, 1);
    digita("9");
    EXPECT_EQ(caixa->text(), "193");
}

// A clipboard with any non-digit is refused whole. "234" over the selected "0" of "10" gives
// "1234", and Ctrl+Z restores "10" because the paste went through the box's insert. Shift+Insert
// pastes the same way.
TEST_F(CaixaNumerica, ColarSoNumeros) {
    InstalaValidaTeclaNumerica(caixa, false);
    digita("10");
    QApplication::clipboard()->setText("12a");
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa->text(), "10");

    QApplication::clipboard()->setText("234");
    caixa->setSelection(1, 1);
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa->text(), "1234");
    QTest::keyClick(caixa, Qt::Key_Z, Qt::ControlModifier); // the paste can be undone
    EXPECT_EQ(caixa->text(), "10");
    caixa->setCursorPosition(2);
    QTest::keyClick(caixa, Qt::Key_Insert, Qt::ShiftModifier); // the other paste key goes the same way
    EXPECT_EQ(caixa->text(), "10234");
    QApplication::clipboard()->setText("x");
    QTest::keyClick(caixa, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(caixa->text(), "10234");
}

// With a maximum of 5, "12" plus "34567" keeps only what fits: "12345".
TEST_F(CaixaNumerica, ColarComMaximoCortaOQueNaoCabe) {
    InstalaValidaTeclaNumerica(caixa, false, 5);
    digita("12");
    QApplication::clipboard()->setText("34567");
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa->text(), "12345");
}

// Ctrl+A selects the code, and the next digits replace it.
TEST_F(CaixaNumerica, CtrlASelecionaTudoParaRedigitar) {
    InstalaValidaTeclaNumerica(caixa, false, 8);
    digita("00000701");
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(caixa->selectedText(), "00000701");
    digita("702");
    EXPECT_EQ(caixa->text(), "702");
}

// Return reaches the box, so returnPressed fires once.
TEST_F(CaixaNumerica, TabEEnterNaoSaoFiltrados) {
    InstalaValidaTeclaNumerica(caixa, false);
    int enter = 0;
    QObject::connect(caixa, &QLineEdit::returnPressed, [&] { ++enter; });
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_EQ(enter, 1);
}

// The filter also works on the line edit of an editable combo box.
TEST_F(CaixaNumerica, CaixaDeCombinacao) {
    QComboBox combo(&janela);
    combo.setEditable(true);
    InstalaValidaTeclaNumerica(combo.lineEdit(), false);
    QTest::keyClicks(combo.lineEdit(), "7x8");
    EXPECT_EQ(combo.currentText(), "78");
}

TEST_F(CaixaNumerica, CodigosDasTeclas) {
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        QString texto;
        int codigo;
    };
    // Backspace gives 8, Ctrl+C/X/Z/V give 3/24/26/22 and Ctrl+B gives 2. Return, Tab, Left and
    // Ctrl+A give -1, and typed characters give their own code.
    const QList<Caso> casos = {
        {Qt::Key_5, Qt::NoModifier, "5", '5'},     {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_C, Qt::ControlModifier, "", 3},   {Qt::Key_X, Qt::ControlModifier, "", 24},
        {Qt::Key_Z, Qt::ControlModifier, "", 26},  {Qt::Key_V, Qt::ControlModifier, "", 22},
        {Qt::Key_B, Qt::ControlModifier, "", 2},   {Qt::Key_Return, Qt::NoModifier, "\r", -1},
        {Qt::Key_A, Qt::ControlModifier, "", -1}, // select all: the box's own
        {Qt::Key_Tab, Qt::NoModifier, "\t", -1},   {Qt::Key_Left, Qt::NoModifier, "", -1},
        {Qt::Key_Minus, Qt::NoModifier, "-", '-'},
    };
    for (const auto& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.tecla, c.mods, c.texto);
        EXPECT_EQ(ValidaTeclaNumericaEdit::CodigoTecla(e), c.codigo) << c.tecla;
    }
}

// With an empty field name, the name comes from the buddy label "&Nome:", and the expected name
// keeps a trailing space. A given name leaves the check returning true for clean text.
TEST_F(CaixaNumerica, ValidaCaracteresPeloRotulo) {
    auto* rotulo = new QLabel("&Nome:", &janela);
    rotulo->setBuddy(outra);
    outra->setText("Jose|Silva");
    QString campo;
    EXPECT_FALSE(ValidaCaracteres(outra, campo));
    EXPECT_EQ(dialogos().mensagens(), QStringList({"O campo Nome não pode conter os caracteres | ou '"}));
    EXPECT_EQ(campo, "Nome ");
    outra->setText("Jose Silva");
    QString nome = QStringLiteral("Nome");
    EXPECT_TRUE(ValidaCaracteres(outra, nome));
}

// Removing the last of three rows selects the new last row, and removing row 0 selects "b" now at
// row 0. Removing with nothing left raises error 5.
TEST_F(CaixaNumerica, RemoveItemSelecionadoEmListaSimples) {
    QListWidget lista;
    lista.addItems({"a", "b", "c"});
    lista.setCurrentRow(2);
    RemoveItemSelecionado(&lista);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.currentRow(), 1); // the new last row
    EXPECT_TRUE(lista.item(1)->isSelected());
    lista.setCurrentRow(0);
    RemoveItemSelecionado(&lista);
    EXPECT_EQ(lista.item(0)->text(), "b");
    EXPECT_TRUE(lista.item(0)->isSelected());
    RemoveItemSelecionado(&lista);
    EXPECT_EQ(lista.count(), 0);
    EXPECT_TRUE(lista.selectedItems().isEmpty());
    try {
        RemoveItemSelecionado(&lista);
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 5);
    }
}

// In a tree, the row after the removed one takes its place and is selected. With no selection the
// error is 91, and a plain line edit is ignored.
TEST_F(CaixaNumerica, RemoveItemSelecionadoEmListView) {
    QTreeWidget lista;
    for (const char* t : {"1", "2", "3"})
        lista.addTopLevelItem(new QTreeWidgetItem(QStringList{t}));
    lista.setCurrentItem(lista.topLevelItem(1));
    RemoveItemSelecionado(&lista);
    ASSERT_EQ(lista.topLevelItemCount(), 2);
    EXPECT_EQ(lista.currentItem()->text(0), "3"); // the row now at the removed row's place
    EXPECT_TRUE(lista.currentItem()->isSelected());
    lista.clearSelection();
    try {
        RemoveItemSelecionado(&lista);
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 91);
    }
    QLineEdit nada;
    EXPECT_NO_THROW(RemoveItemSelecionado(&nada));
}
