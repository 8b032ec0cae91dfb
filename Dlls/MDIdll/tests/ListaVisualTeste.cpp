// The list view: rows, keys, sub-items, tags, selection, pictures, the display modes, sorting
// by a column as its value type, and the events a window passes on.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"

#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace zub::teste {
namespace {

using controles::ListaImagens;
using controles::ListaVisual;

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
    int erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Erro& e) {
            return e.numero();
        }
        return 0;
    }
    QStringList textos() {
        QStringList r;
        for (int i = 1; i <= lista->contaItens(); ++i)
            r << lista->textoItem(i);
        return r;
    }
    std::unique_ptr<ListaVisual> lista;
};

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
    lista->defineTagItem(1, QStringLiteral("x") + QChar(0x20AC));
    EXPECT_EQ(lista->tagItem(1), QStringLiteral("x") + QChar(0x20AC));
    // A row's identity survives the rows before it going away.
    const quint64 id = lista->idItem(3);
    lista->removeItem(1);
    EXPECT_EQ(lista->indiceItemDoId(id), 2);
    lista->removeItem(2);
    EXPECT_EQ(lista->indiceItemDoId(id), 0);
    // A removed key may be used again; renaming checks the others.
    lista->adicionaItem(std::nullopt, QStringLiteral("*2"), QStringLiteral("de novo"));
    EXPECT_EQ(erro([&] { lista->defineChaveItem(1, QStringLiteral("*2")); }), 35602);
    lista->limpa();
    EXPECT_EQ(lista->contaItens(), 0);
    lista->adicionaItem(std::nullopt, QStringLiteral("*1"), QStringLiteral("após limpar"));
}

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

TEST_F(ListaVisualTeste, ModosDeExibicaoEFiguras) {
    ListaImagens grandes;
    ListaImagens pequenas;
    grandes.adiciona(std::nullopt, QStringLiteral("k"), Figura(Qt::red));
    pequenas.adiciona(std::nullopt, QStringLiteral("k"), Figura(Qt::green));
    lista->defineIcones(&grandes);
    lista->defineIconesPequenos(&pequenas);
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

TEST_F(ListaVisualTeste, ColunasComLarguraAlinhamentoETag) {
    lista->defineLarguraColuna(2, 123.5);
    EXPECT_EQ(lista->vistaDetalhes()->header()->sectionSize(1), 124);
    EXPECT_DOUBLE_EQ(lista->larguraColuna(2), 123.5);
    lista->defineAlinhamentoColuna(2, 1);
    lista->adicionaItem(std::nullopt, QString(), QStringLiteral("x"));
    lista->defineSubItem(1, 1, QStringLiteral("y"));
    EXPECT_EQ(lista->vistaDetalhes()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() &
                  Qt::AlignRight,
              static_cast<int>(Qt::AlignRight));
    EXPECT_EQ(lista->indiceColuna(QStringLiteral("B")), 2);
    EXPECT_EQ(erro([&] { lista->adicionaColuna(std::nullopt, QStringLiteral("A"), QString()); }), 35602);
    lista->removeColuna(1);
    EXPECT_EQ(lista->contaColunas(), 1);
    EXPECT_EQ(lista->textoItem(1), QStringLiteral("x"));
    // The sort column must exist.
    EXPECT_EQ(erro([&] { lista->defineSortKey(1); }), 380);
}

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
    EXPECT_EQ(teclas.at(0).at(0).toInt(), 13);
    EXPECT_EQ(teclas.at(1).at(0).toInt(), 'a');
    // Moving with the arrows counts as a click.
    const int antes = cliques.count();
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(cliques.count(), antes + 1);
    QTest::mouseClick(v->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(v->header()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(colunas.count(), 1);
    EXPECT_EQ(colunas.at(0).at(0).toInt(), 2);
}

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
    l.move(2, 1);
    EXPECT_EQ(l.indiceDoId(id), 1);
    l.remove(QStringLiteral("AEnviar"));
    EXPECT_EQ(l.conta(), 1);
    EXPECT_TRUE(l.figuraOuVazia(0).isNull());
}

} // namespace
} // namespace zub::teste
