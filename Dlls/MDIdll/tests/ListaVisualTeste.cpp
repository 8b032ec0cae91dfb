// The list view: rows, keys, sub-items, tags, selection, pictures, the display modes, sorting
// by a column as its value type, and the events a window passes on.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace zub::teste {
namespace {

using controles::FonteLinhas;
using controles::ItemNovo;
using controles::ListaImagens;
using controles::ListaVisual;

// Rows kept elsewhere: row r's text of column c is "r.c", its tag "t" + r; counts what it is
// asked for.
struct FonteContada : FonteLinhas {
    // Source of 2 columns by default; conta and colunas report what the constructor was given.
    explicit FonteContada(int linhas, int colunas = 2) : linhas(linhas), nColunas(colunas) {}
    int conta() const override { return linhas; }
    int colunas() const override { return nColunas; }
    QString texto(int linha, int coluna) const override {
        // Every text request is counted, so tests can tell how many rows were built from the
        // source and whether an edited row still asks.
        ++pedidos;
        // Columns past nColunas give empty text rather than "r.c".
        return coluna < nColunas ? QStringLiteral("%1.%2").arg(linha).arg(coluna) : QString();
    }
    QString tag(int linha) const override { return QStringLiteral("t%1").arg(linha); }
    int linhas;
    int nColunas;
    mutable int pedidos = 0;
};

// Builds a batch row; origem -1 is the default for rows not taken from a source, while 0 or more
// names the source row.
ItemNovo Novo(const QString& chave, const QList<QString>& textos = {}, int origem = -1) {
    ItemNovo n;
    n.chave = chave;
    n.textos = textos;
    n.origem = origem;
    return n;
}

// Each test gets a fresh 400 × 300 list with two columns, so sub-item 1 is the only one that
// exists and column index 2 is the last valid one.
class ListaVisualTeste : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        lista = std::make_unique<ListaVisual>();
        lista->resize(400, 300);
        lista->adicionaColuna(std::nullopt, QStringLiteral("a"), QStringLiteral("A"));
        lista->adicionaColuna(std::nullopt, QStringLiteral("b"), QStringLiteral("B"));
    }
    void TearDown() override {
        lista.reset();
        AmbienteTeste::TearDown();
    }
    // Runs f and returns the number of the Erro it throws, 0 when it throws nothing; other
    // exceptions pass through to the test.
    int erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Erro& e) {
            return e.numero();
        }
        return 0;
    }
    // Row texts in order, rows counted from 1 to contaItens.
    QStringList textos() {
        QStringList r;
        for (int i = 1; i <= lista->contaItens(); ++i)
            r << lista->textoItem(i);
        return r;
    }
    // One red large picture and one green small one, "k", given to the list.
    void figuras(ListaImagens& grandes, ListaImagens& pequenas) {
        grandes.adiciona(std::nullopt, QStringLiteral("k"), Figura(Qt::red));
        pequenas.adiciona(std::nullopt, QStringLiteral("k"), Figura(Qt::green));
        lista->defineIcones(&grandes);
        lista->defineIconesPequenos(&pequenas);
    }
    std::unique_ptr<ListaVisual> lista;
};

// Adding at index 1 puts "dois" before "um", so the keyed "*1" moves to row 2. A repeated key
// raises 35602, an unknown key 35601 and an index past the rows 35600; with two columns sub-item 1
// is the only valid one, so 0 and 2 raise 380.
TEST_F(ListaVisualTeste, LinhasChavesSubitensETags) {
    EXPECT_EQ(lista->adicionaItem(std::nullopt, QStringLiteral("*1"), QStringLiteral("um")), 1);
    EXPECT_EQ(lista->adicionaItem(1, QStringLiteral("*2"), QStringLiteral("dois")), 1);
    lista->adicionaItem(std::nullopt, QString(), QStringLiteral("sem chave"));
    lista->adicionaItem(std::nullopt, QString(), QStringLiteral("outra sem chave"));
    EXPECT_EQ(textos(), (QStringList{"dois", "um", "sem chave", "outra sem chave"}));
    EXPECT_EQ(lista->indiceItem(QStringLiteral("*1")), 2);
    EXPECT_EQ(erro([&] { lista->adicionaItem(std::nullopt, QStringLiteral("*1"), QString()); }), 35602);
    EXPECT_EQ(erro([&] { lista->indiceItem(QStringLiteral("*9")); }), 35601);
    EXPECT_EQ(erro([&] { lista->adicionaItem(9, QString(), QString()); }), 35600);
    lista->defineSubItem(2, 1, QStringLiteral("sub"));
    EXPECT_EQ(lista->subItem(2, 1), QStringLiteral("sub"));
    EXPECT_EQ(lista->subItem(1, 1), QString());
    EXPECT_EQ(erro([&] { lista->subItem(1, 2); }), 380);
    EXPECT_EQ(erro([&] { lista->subItem(1, 0); }), 380);
    // A character outside Latin-1 must survive a round trip through the tag.
    lista->defineTagItem(1, QStringLiteral("x") + QChar(0x20AC));
    EXPECT_EQ(lista->tagItem(1), QStringLiteral("x") + QChar(0x20AC));
    // A row's identity survives the rows before it going away.
    const quint64 id = lista->idItem(3);
    // The id taken at row 3 becomes row 2 once row 1 goes, and 0 once its own row is removed.
    lista->removeItem(1);
    EXPECT_EQ(lista->indiceItemDoId(id), 2);
    lista->removeItem(2);
    EXPECT_EQ(lista->indiceItemDoId(id), 0);
    // A removed key may be used again; renaming checks the others.
    lista->adicionaItem(std::nullopt, QStringLiteral("*2"), QStringLiteral("de novo"));
    EXPECT_EQ(erro([&] { lista->defineChaveItem(1, QStringLiteral("*2")); }), 35602);
    // After limpa the count is 0 and "*1" is free to be used again.
    lista->limpa();
    EXPECT_EQ(lista->contaItens(), 0);
    lista->adicionaItem(std::nullopt, QStringLiteral("*1"), QStringLiteral("após limpar"));
}

// In single selection, selecting row 3 drops row 1; after defineMultiSelect both stay selected,
// and defineItemSelecionado(0) clears them.
TEST_F(ListaVisualTeste, SelecaoSimplesEMultipla) {
    for (int i = 0; i < 4; ++i)
        lista->adicionaItem(std::nullopt, QString(), QString::number(i));
    lista->defineSelecionado(1, true);
    lista->defineSelecionado(3, true);
    EXPECT_FALSE(lista->selecionado(1));
    EXPECT_TRUE(lista->selecionado(3));
    EXPECT_EQ(lista->itemSelecionado(), 3);
    lista->defineMultiSelect(true);
    lista->defineSelecionado(1, true);
    EXPECT_TRUE(lista->selecionado(1));
    EXPECT_TRUE(lista->selecionado(3));
    lista->defineItemSelecionado(0);
    EXPECT_EQ(lista->itemSelecionado(), 0);
    EXPECT_FALSE(lista->selecionado(3));
}

// Icon view draws the large picture (red); view 1 switches to list mode and the small one (green);
// view 3 is the details tree. View 4, arrange 3 and picture 2 of a one-picture list raise 380 and
// leave the view at 3.
TEST_F(ListaVisualTeste, ModosDeExibicaoEFiguras) {
    ListaImagens grandes;
    ListaImagens pequenas;
    figuras(grandes, pequenas);
    lista->adicionaItem(std::nullopt, QString(), QStringLiteral("a"));
    lista->defineIconeItem(1, 1);
    lista->defineIconePequenoItem(1, 1);
    const QModelIndex i = lista->vistaIcones()->model()->index(0, 0);
    auto cor = [&] {
        return i.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(cor(), QColor(Qt::red));
    lista->defineView(1);
    EXPECT_EQ(cor(), QColor(Qt::green));
    EXPECT_EQ(lista->vistaIcones()->viewMode(), QListView::ListMode);
    lista->defineView(3);
    EXPECT_EQ(lista->vistaAtual(), lista->vistaDetalhes());
    EXPECT_EQ(erro([&] { lista->defineView(4); }), 380);
    EXPECT_EQ(erro([&] { lista->defineArrange(3); }), 380);
    EXPECT_EQ(erro([&] { lista->defineIconeItem(1, 2); }), 380);
    EXPECT_EQ(lista->view(), 3);
}

// The first row of an empty folder is drawn whole in the icon views: its picture and its
// caption, also when the row gets them after the view laid it out (a folder adds the row, then
// sets its category's picture and its fields).
TEST_F(ListaVisualTeste, PrimeiroItemDesenhadoInteiro) {
    ListaImagens grandes;
    ListaImagens pequenas;
    figuras(grandes, pequenas);
    lista->show();
    QCoreApplication::processEvents();
    const QString legenda = QStringLiteral("Nota 001 - Maria das Dores");
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        lista->defineView(modo);
        // Clearing and letting events run leaves an empty, laid-out view, so the row is added,
        // then given its picture and caption, after layout, which is the case the test is about.
        lista->limpa();
        QCoreApplication::processEvents();
        lista->adicionaItem(std::nullopt, QStringLiteral("k1"), QString());
        QCoreApplication::processEvents();
        lista->defineIconeItem(1, 1);
        lista->defineIconePequenoItem(1, 1);
        lista->defineTextoItem(1, legenda);
        QCoreApplication::processEvents();
        QListView* v = lista->vistaIcones();
        const QRect r = v->visualRect(v->model()->index(0, 0));
        // The picture at the size the view draws it (a 16-point figure is not enlarged).
        const QSize icone =
            v->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().actualSize(v->iconSize());
        ASSERT_FALSE(icone.isEmpty());
        EXPECT_GE(r.height(), icone.height()) << "a figura inteira";
        EXPECT_GE(r.width(), icone.width()) << "a figura inteira";
        if (modo == 0)
            EXPECT_GE(r.height(), icone.height() + v->fontMetrics().height()) << "a legenda sob a figura";
        else
            EXPECT_GE(r.width(), icone.width() + v->fontMetrics().horizontalAdvance(legenda))
                << "a legenda ao lado da figura";
    }
}

TEST_F(ListaVisualTeste, ColunasComLarguraAlinhamentoETag) {
    // The header shows 124 while the list gives back the exact 123.5 it was set to.
    lista->defineLarguraColuna(2, 123.5);
    EXPECT_EQ(lista->vistaDetalhes()->header()->sectionSize(1), 124);
    EXPECT_DOUBLE_EQ(lista->larguraColuna(2), 123.5);
    // Alignment 1 sets column 2's cells to right alignment.
    lista->defineAlinhamentoColuna(2, 1);
    lista->adicionaItem(std::nullopt, QString(), QStringLiteral("x"));
    lista->defineSubItem(1, 1, QStringLiteral("y"));
    EXPECT_EQ(lista->vistaDetalhes()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() &
                  Qt::AlignRight,
              static_cast<int>(Qt::AlignRight));
    EXPECT_EQ(lista->indiceColuna(QStringLiteral("B")), 2);
    EXPECT_EQ(erro([&] { lista->adicionaColuna(std::nullopt, QStringLiteral("A"), QString()); }), 35602);
    // Removing the first column leaves one column and the row's text unchanged; sort key 1 then
    // names no column, hence 380.
    lista->removeColuna(1);
    EXPECT_EQ(lista->contaColunas(), 1);
    EXPECT_EQ(lista->textoItem(1), QStringLiteral("x"));
    // The sort column must exist.
    EXPECT_EQ(erro([&] { lista->defineSortKey(1); }), 380);
}

// Sort types: 8 compares text without case or accent, so Abacaxi (abaca…) precedes ábaco (abaco);
// 5 reads numbers with a decimal comma and thousands dots; 3 integers; 7 day/month/year dates.
// Empty or non-numeric values come first.
TEST_F(ListaVisualTeste, OrdenaPeloTipoDaColunaEGuardaASelecao) {
    struct Caso {
        int tipo;
        QStringList valores;
        QStringList ordem;
    };
    const Caso casos[] = {
        {8, {"banana", "ábaco", "Abacaxi", "caju"}, {"Abacaxi", "ábaco", "banana", "caju"}},
        {5, {"1.234,5", "999", "", "12,25"}, {"", "12,25", "999", "1.234,5"}},
        {3, {"10", "9", "100", "x"}, {"x", "9", "10", "100"}},
        {7, {"01/02/2026", "31/12/2025", "15/01/2026", ""}, {"", "31/12/2025", "15/01/2026", "01/02/2026"}},
    };
    controles::RotinasSorvane rot;
    for (const Caso& c : casos) {
        lista->limpa();
        lista->defineMultiSelect(true);
        for (const QString& v : c.valores) {
            const int i = lista->adicionaItem(std::nullopt, QString(), QStringLiteral("l") + v);
            lista->defineSubItem(i, 1, v);
        }
        // Row 2 is selected before sorting; afterwards exactly the row holding the same value must
        // be selected.
        lista->defineSelecionado(2, true);
        const QString marcado = lista->subItem(2, 1);
        rot.ClassificaColuna(lista.get(), 1, c.tipo, 0);
        QStringList r;
        for (int i = 1; i <= lista->contaItens(); ++i)
            r << lista->subItem(i, 1);
        EXPECT_EQ(r, c.ordem) << c.tipo;
        for (int i = 1; i <= lista->contaItens(); ++i)
            EXPECT_EQ(lista->selecionado(i), lista->subItem(i, 1) == marcado) << c.tipo;
        EXPECT_EQ(lista->sortKey(), 1);
        EXPECT_TRUE(lista->sorted());
        // Without an order a second sort of the same column turns it.
        rot.ClassificaColuna(lista.get(), 1, c.tipo);
        EXPECT_EQ(lista->subItem(1, 1), c.ordem.last()) << c.tipo;
        EXPECT_EQ(lista->sortOrder(), 1);
    }
}

// A shift-click on the second row gives itemClique 2, one clique and botaoSolto with 1 and 1; a
// click on empty space is a clique but no itemClique; a right click releases with 2 and adds no
// clique.
TEST_F(ListaVisualTeste, EventosDoMouseEDoTeclado) {
    for (int i = 0; i < 3; ++i)
        lista->adicionaItem(std::nullopt, QString(), QString::number(i));
    lista->defineView(3);
    lista->show();
    QSignalSpy cliques(lista.get(), &ListaVisual::clique);
    QSignalSpy itens(lista.get(), &ListaVisual::itemClique);
    QSignalSpy colunas(lista.get(), &ListaVisual::colunaClique);
    QSignalSpy duplos(lista.get(), &ListaVisual::duploClique);
    QSignalSpy teclas(lista.get(), &ListaVisual::teclaPressionada);
    QSignalSpy soltos(lista.get(), &ListaVisual::botaoSolto);
    QTreeView* v = lista->vistaDetalhes();
    const QPoint linha2 = v->visualRect(v->model()->index(1, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, linha2);
    ASSERT_EQ(itens.count(), 1);
    EXPECT_EQ(itens.at(0).at(0).toInt(), 2);
    EXPECT_EQ(cliques.count(), 1);
    ASSERT_EQ(soltos.count(), 1);
    EXPECT_EQ(soltos.at(0).at(0).toInt(), 1);
    EXPECT_EQ(soltos.at(0).at(1).toInt(), 1);
    // Empty space: a click, but no item.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, v->viewport()->height() - 3));
    EXPECT_EQ(itens.count(), 1);
    EXPECT_EQ(cliques.count(), 2);
    QTest::mouseClick(v->viewport(), Qt::RightButton, Qt::NoModifier, linha2);
    EXPECT_EQ(soltos.last().at(0).toInt(), 2);
    EXPECT_EQ(cliques.count(), 2);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, linha2);
    EXPECT_EQ(duplos.count(), 1);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(v, Qt::Key_A);
    ASSERT_EQ(teclas.count(), 2);
    // Return arrives as 13 and the A key without Shift as 'a'.
    EXPECT_EQ(teclas.at(0).at(0).toInt(), 13);
    EXPECT_EQ(teclas.at(1).at(0).toInt(), 'a');
    // Moving with the arrows counts as a click.
    const int antes = cliques.count();
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(cliques.count(), antes + 1);
    // A click on the second header section reports column 2.
    QTest::mouseClick(v->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(v->header()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(colunas.count(), 1);
    EXPECT_EQ(colunas.at(0).at(0).toInt(), 2);
}

// The batch goes after the existing row whatever its size, and adicionaItens returns the index of
// its first row, 2. A row's tag is prefixoTag followed by tag: "S  " + "7"; a batch row without
// texts gets empty text.
TEST_F(ListaVisualTeste, LoteDeLinhasEntraInteiroNoFim) {
    lista->adicionaItem(std::nullopt, QStringLiteral("*1"), QStringLiteral("um"));
    ItemNovo dois = Novo(QStringLiteral("*2"), {QStringLiteral("dois"), QStringLiteral("sub")});
    dois.prefixoTag = QStringLiteral("S  ");
    dois.tag = QStringLiteral("7");
    EXPECT_EQ(
        lista->adicionaItens({dois, Novo(QString(), {QStringLiteral("três")}), Novo(QStringLiteral("*4"))}),
        2);
    EXPECT_EQ(textos(), (QStringList{"um", "dois", "três", ""}));
    EXPECT_EQ(lista->subItem(2, 1), QStringLiteral("sub"));
    EXPECT_EQ(lista->subItem(3, 1), QString());
    EXPECT_EQ(lista->tagItem(2), QStringLiteral("S  7"));
    EXPECT_EQ(lista->indiceItem(QStringLiteral("*4")), 4);
    // A new tag replaces the whole of it, the shared part too.
    lista->defineTagItem(2, QStringLiteral("x"));
    EXPECT_EQ(lista->tagItem(2), QStringLiteral("x"));
    // Rows added one by one after a batch keep their places and identities.
    const quint64 id = lista->idItem(4);
    // Inserting at row 1 moves the row with the saved id from 4 to 5 and "*2" from 2 to 3.
    lista->adicionaItem(1, QStringLiteral("*0"), QStringLiteral("zero"));
    EXPECT_EQ(lista->indiceItemDoId(id), 5);
    EXPECT_EQ(lista->indiceItem(QStringLiteral("*2")), 3);
}

// A refused batch adds none of its rows. "*A" clashes with the existing "*a", so keys compare
// without case; three texts exceed two columns; source row 2 is past a source of rows 0 and 1; a
// source row without a source is refused.
TEST_F(ListaVisualTeste, LoteRecusadoNaoDeixaNada) {
    struct Caso {
        const char* nome;
        QList<ItemNovo> itens;
        int origemFonte; // rows of the source; 0: none given
        int erro;
    };
    ItemNovo semFigura = Novo(QStringLiteral("*8"));
    semFigura.icone = 1;
    const Caso casos[] = {
        {"chave repetida no lote",
         {Novo(QStringLiteral("*5")), Novo(QStringLiteral("*6")), Novo(QStringLiteral("*5"))},
         0,
         35602},
        {"chave já na lista, noutra caixa",
         {Novo(QStringLiteral("*5")), Novo(QStringLiteral("*A"))},
         0,
         35602},
        {"figura que não existe", {Novo(QStringLiteral("*5")), semFigura}, 0, 380},
        {"textos além das colunas", {Novo(QStringLiteral("*5"), {"a", "b", "c"})}, 0, 380},
        {"linha que a fonte não tem",
         {Novo(QStringLiteral("*5"), {}, 0), Novo(QStringLiteral("*6"), {}, 2)},
         2,
         35600},
        {"linha de fonte sem fonte", {Novo(QStringLiteral("*5"), {}, 0)}, 0, 35600},
    };
    lista->adicionaItem(std::nullopt, QStringLiteral("*a"), QStringLiteral("a"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A source is given only when the case names a row count; otherwise the batch has none.
        auto fonte = c.origemFonte > 0 ? std::make_shared<FonteContada>(c.origemFonte) : nullptr;
        EXPECT_EQ(erro([&] { lista->adicionaItens(c.itens, fonte); }), c.erro);
        EXPECT_EQ(lista->contaItens(), 1);
        // The keys of a refused batch are free again.
        EXPECT_EQ(erro([&] { lista->indiceItem(QStringLiteral("*5")); }), 35601);
        EXPECT_EQ(lista->indiceItem(QStringLiteral("*A")), 1);
    }
    // After every refusal both keys are free, so "*5" and "*6" land at rows 2 and 3.
    lista->adicionaItens({Novo(QStringLiteral("*5")), Novo(QStringLiteral("*6"))});
    EXPECT_EQ(lista->indiceItem(QStringLiteral("*6")), 3);
}

TEST_F(ListaVisualTeste, LinhasDeUmaFonteFeitasQuandoMostradas) {
    // A shown list of 20,000 rows asks its source for the rows it draws, not for every row.
    auto fonte = std::make_shared<FonteContada>(20000);
    QList<ItemNovo> itens;
    // Row r points to source row r and gets key "*r", so row 20000 is source row 19999 with text
    // "19999.0".
    for (int r = 0; r < fonte->conta(); ++r)
        itens.append(Novo(QStringLiteral("*%1").arg(r), {}, r));
    lista->defineView(3);
    lista->show();
    lista->adicionaItens(itens, fonte);
    QApplication::processEvents();
    EXPECT_EQ(lista->contaItens(), 20000);
    EXPECT_GT(fonte->pedidos, 0);
    // Fewer than 2000 requests for 20,000 rows shows rows are built when drawn, not all at once.
    EXPECT_LT(fonte->pedidos, 2000);
    EXPECT_EQ(lista->textoItem(20000), QStringLiteral("19999.0"));
    EXPECT_EQ(lista->subItem(3, 1), QStringLiteral("2.1"));
    EXPECT_EQ(lista->tagItem(3), QStringLiteral("t2"));
    EXPECT_EQ(lista->indiceItem(QStringLiteral("*19999")), 20000);
}

// Changing a sub-item or tag of a source row makes it keep its own texts; reading them, or the
// unchanged main text, no longer asks the source, while row 1 still does.
TEST_F(ListaVisualTeste, LinhaDeUmaFonteAlteradaGuardaOsSeusTextos) {
    auto fonte = std::make_shared<FonteContada>(3);
    lista->adicionaItens({Novo(QStringLiteral("*0"), {}, 0), Novo(QStringLiteral("*1"), {}, 1),
                          Novo(QStringLiteral("*2"), {}, 2)},
                         fonte);
    lista->defineSubItem(2, 1, QStringLiteral("novo"));
    lista->defineTagItem(3, QStringLiteral("outra"));
    const int antes = fonte->pedidos;
    EXPECT_EQ(lista->textoItem(2), QStringLiteral("1.0"));
    EXPECT_EQ(lista->subItem(2, 1), QStringLiteral("novo"));
    EXPECT_EQ(lista->tagItem(3), QStringLiteral("outra"));
    EXPECT_EQ(lista->textoItem(3), QStringLiteral("2.0"));
    // Rows 2 and 3 keep their own texts now; row 1 still asks.
    EXPECT_EQ(fonte->pedidos, antes);
    EXPECT_EQ(lista->subItem(1, 1), QStringLiteral("0.1"));
    EXPECT_EQ(fonte->pedidos, antes + 1);
    // Sorting descending by the sub-items, the selection following its row.
    lista->defineSelecionado(1, true);
    // Type 8, descending, on sub-items "0.1", "novo" and "2.1" gives novo, 2.1, 0.1, so rows read
    // 1.0, 2.0, 0.0 and the selected first row ends third.
    controles::RotinasSorvane().ClassificaColuna(lista.get(), 1, 8, 1);
    EXPECT_EQ(textos(), (QStringList{"1.0", "2.0", "0.0"}));
    EXPECT_EQ(lista->itemSelecionado(), 3);
    EXPECT_TRUE(lista->selecionado(3));
    // A column removed shifts the sub-items of every row alike.
    lista->removeColuna(2);
    EXPECT_EQ(lista->textoItem(3), QStringLiteral("0.0"));
    // After the removal and a new column, row 3's sub-item 1 is empty rather than the source's
    // column-1 text.
    lista->adicionaColuna(std::nullopt, QStringLiteral("c"), QStringLiteral("C"));
    EXPECT_EQ(lista->subItem(3, 1), QString());
    // Emptying the list lets the source go, also after its rows went one by one.
    while (lista->contaItens() > 0)
        lista->removeItem(1);
    lista->limpa();
    EXPECT_EQ(fonte.use_count(), 1);
}

// Adding at 1 puts Enviado first, so AEnviar becomes 2. Keys ignore case, so "aenviar" finds it
// and "ENVIADO" repeats a key; an empty icon raises 449 and picture 3 of two raises 35600.
TEST_F(ListaVisualTeste, ListaDeImagensComChaves) {
    ListaImagens l;
    EXPECT_EQ(l.adiciona(std::nullopt, QStringLiteral("AEnviar"), Figura(Qt::red)), 1);
    EXPECT_EQ(l.adiciona(1, QStringLiteral("Enviado"), Figura(Qt::green)), 1);
    EXPECT_EQ(l.indice(QStringLiteral("aenviar")), 2);
    EXPECT_EQ(erro([&] { l.adiciona(std::nullopt, QStringLiteral("ENVIADO"), Figura(Qt::red)); }), 35602);
    EXPECT_EQ(erro([&] { l.adiciona(std::nullopt, QStringLiteral("x"), QIcon()); }), 449);
    EXPECT_EQ(erro([&] { l.indice(QStringLiteral("x")); }), 35601);
    EXPECT_EQ(erro([&] { l.figura(3); }), 35600);
    const quint64 id = l.id(2);
    // The id follows the picture from 2 to 1 when it moves.
    l.move(2, 1);
    EXPECT_EQ(l.indiceDoId(id), 1);
    l.remove(QStringLiteral("AEnviar"));
    EXPECT_EQ(l.conta(), 1);
    // Unlike figura, figuraOuVazia gives an empty picture for index 0 instead of raising an error.
    EXPECT_TRUE(l.figuraOuVazia(0).isNull());
}

} // namespace
} // namespace zub::teste
