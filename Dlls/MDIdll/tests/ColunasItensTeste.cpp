// Columns (with their settings packed into the header's tag), categories (pairs of pictures),
// items (category and host tag packed into the row's tag) and the item-count text.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include <QApplication>
#include <QFontMetrics>

namespace zub::teste {
namespace {

// The fixture gives every test a folder initialized over a fresh list window, holding the two
// categories "AEnviar" and "Enviado". They get picture indexes 1 and 2 in that order, and later
// tests rely on this when they check iconeItem and Categorias()->Count().
class ColunasItensTeste : public AmbienteMirvale {
protected:
    void SetUp() override {
        AmbienteMirvale::SetUp();
        pasta = definePasta();
        janela = new JanelaLista(raiz());
        // Inicializa attaches the collections to the window's controls.
        // ColunasAntesDeInicializaFalham shows that collections never attached throw 91 on first
        // use.
        pasta->Inicializa(&raiz(), epSelecaoComListView, janela->controles());
        // The order of these two adds fixes the icon numbers: an item in "AEnviar" shows picture
        // 1, and one in "Enviado" shows picture 2.
        pasta->Categorias()->Add(std::nullopt, QStringLiteral("AEnviar"), Figura(Qt::red));
        pasta->Categorias()->Add(std::nullopt, QStringLiteral("Enviado"), Figura(Qt::green));
    }
    // The width the label gives a text, as a column is measured.
    int largura(const QString& t) {
        QLabel l;
        // The total label's font is borrowed so that the expected width is measured in the
        // window's font rather than the label's default font.
        l.setFont(janela->total->font());
        l.setText(t);
        return l.sizeHint().width();
    }
    QString tag(int coluna) { return janela->lista->tagColuna(coluna); }
    // Returns the number of the Erro thrown by f, or 0 when f returns normally. Any other
    // exception type passes through and fails the test.
    int erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Erro& e) {
            return e.numero();
        }
        return 0;
    }
    clsPasta* pasta = nullptr;
    JanelaLista* janela = nullptr;
};

// Each column's tag holds seven characters: three digits of type, then four of character count,
// blank when no count is given ("007   0"). A missing type reads as 8. The width comes from a
// sample text: for a count, the table has one "O" per started group of five characters and "o" for
// the rest (14 gives "OOO" plus eleven "o"). With no count, type 7 measures "99/99/9999" and type
// 8 measures the column's own text. Alignment is 1 for types 2, 4, 5 and 7 and 0 for the others
// listed.
TEST_F(ColunasItensTeste, ColunasMedemTipamEAlinham) {
    struct Caso {
        const char* texto;
        std::optional<int> tipo;
        std::optional<int> caracteres;
        QString tag;
        QString medida;
        int alinhamento;
    };
    const Caso casos[] = {
        {"Ano", 8, 10, "0080010", "OOoooooooo", 0},
        {"Data Final", 7, std::nullopt, "007   0", "99/99/9999", 1},
        {"Nome", std::nullopt, std::nullopt, "008   0", "Nome", 0},
        {"Número", 8, 14, "0080014", "OOOooooooooooo", 0},
        {"Dia", 8, 5, "0080005", "Ooooo", 0},
        {"Int", 2, 3, "0020003", "Ooo", 1},
        {"Long", 3, 3, "0030003", "Ooo", 0},
        {"Single", 4, 3, "0040003", "Ooo", 1},
        {"Double", 5, 3, "0050003", "Ooo", 1},
        {"Moeda", 6, 3, "0060003", "Ooo", 0},
    };
    // Adding columns must not rewrite the total label; the preset text proves it stays untouched.
    janela->total->setText(QStringLiteral("antes"));
    int i = 0;
    for (const Caso& c : casos) {
        ++i;
        clsColuna col = pasta->Colunas()->Add(std::nullopt, std::nullopt, QString::fromUtf8(c.texto), c.tipo,
                                              c.caracteres);
        // Column indexes are 1-based and follow the order of insertion.
        EXPECT_EQ(col.Index(), i);
        EXPECT_EQ(tag(i), c.tag) << c.texto;
        EXPECT_EQ(col.Width(), largura(c.medida)) << c.texto;
        EXPECT_EQ(col.Alignment(), c.alinhamento) << c.texto;
        EXPECT_EQ(col.TypeCol(), c.tipo.value_or(8));
        EXPECT_EQ(col.NumCharac(), c.caracteres.value_or(0));
        EXPECT_TRUE(col.TextOrganizarIcones().isEmpty());
    }
    EXPECT_EQ(janela->total->text(), QStringLiteral("antes"));
    EXPECT_EQ(pasta->Colunas()->Count(), 10);
}

// Adding the first column resets a sort order of 1 to 0, while adding the second leaves the value
// set just before it.
TEST_F(ColunasItensTeste, PrimeiraColunaPoeOrdemAscendente) {
    janela->lista->defineSortOrder(1);
    pasta->Colunas()->Add(std::nullopt, std::nullopt, QStringLiteral("Ano"));
    EXPECT_EQ(janela->lista->sortOrder(), 0);
    janela->lista->defineSortOrder(1);
    pasta->Colunas()->Add(std::nullopt, std::nullopt, QStringLiteral("Mês"));
    EXPECT_EQ(janela->lista->sortOrder(), 1);
}

// The seven-character header is kept as each setting changes. defineTypeCol(1234) keeps only
// "123", and defineNumCharac(12345) keeps only "1234". TextOrganizarIcones is stored after them,
// padded or cut to 50 characters, so the tag stays 57 long whatever text is given.
TEST_F(ColunasItensTeste, ConfiguracoesDaColunaNaTag) {
    clsColuna c = pasta->Colunas()->Add(std::nullopt, QStringLiteral("k"), QStringLiteral("Ano"), 8, 10);
    c.defineNumCharac(5);
    EXPECT_EQ(tag(1), QStringLiteral("0080005"));
    EXPECT_EQ(c.NumCharac(), 5);
    c.defineTypeCol(1234);
    EXPECT_EQ(tag(1), QStringLiteral("1230005"));
    c.defineNumCharac(12345);
    EXPECT_EQ(tag(1), QStringLiteral("1231234"));
    c.defineTextOrganizarIcones(QStringLiteral("Data de envio"));
    EXPECT_EQ(tag(1).size(), 57);
    EXPECT_EQ(c.TextOrganizarIcones(), QStringLiteral("Data de envio") + QString(37, QLatin1Char(' ')));
    // A shorter text later leaves nothing of the longer one.
    c.defineTextOrganizarIcones(QStringLiteral("Ano"));
    EXPECT_EQ(c.TextOrganizarIcones(), QStringLiteral("Ano") + QString(47, QLatin1Char(' ')));
    c.defineTextOrganizarIcones(QString(60, QLatin1Char('x')));
    EXPECT_EQ(c.TextOrganizarIcones(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(tag(1).size(), 57);
    // Non-digits written by someone else read as the digits before them.
    janela->lista->defineTagColuna(1, QStringLiteral("7x9ab12"));
    // The type field "7x9" stops at the "x" and gives 7. The count field "ab12" has no digit
    // before its first letter, so it gives 0.
    EXPECT_EQ(c.TypeCol(), 7);
    EXPECT_EQ(c.NumCharac(), 0);
    // Item gives new wrappers over the same header; by key too.
    EXPECT_EQ(pasta->Colunas()->Item(QStringLiteral("K")).Text(), QStringLiteral("Ano"));
    // Changing a column's Index through its wrapper throws 383, which the helper returns.
    EXPECT_EQ(erro([&] { c.defineIndex(2); }), 383);
    pasta->Colunas()->Remove(1);
    // After its header is removed, the old wrapper throws 35601 on any read instead of returning
    // stale data.
    EXPECT_EQ(erro([&] { c.Text(); }), 35601);
}

TEST_F(ColunasItensTeste, ColunasAntesDeInicializaFalham) {
    clsColunas soltas;
    EXPECT_EQ(erro([&] { soltas.Add(std::nullopt, std::nullopt, QStringLiteral("x")); }), 91);
    clsCategorias cat;
    EXPECT_EQ(erro([&] { cat.Count(); }), 91);
    clsItens itens;
    EXPECT_EQ(erro([&] { itens.Count(); }), 91);
}

// Category keys are unique regardless of case: "enviado" throws 35602 and leaves the count at 2. A
// missing key throws 13, and a missing picture throws 449. A 300-character key is cut to 256 both
// in the category and in the small image list. defineSmallIcon changes only the small picture.
// defineIndex(1) moves the entry to the front of both lists, and Remove by key shrinks both.
TEST_F(ColunasItensTeste, Categorias) {
    auto cat = pasta->Categorias();
    EXPECT_EQ(cat->Count(), 2);
    EXPECT_EQ(cat->Item(QStringLiteral("Enviado")).Index(), 2);
    EXPECT_EQ(janela->pequenas->chave(2), QStringLiteral("Enviado"));
    EXPECT_EQ(erro([&] { cat->Add(std::nullopt, QStringLiteral("enviado"), Figura(Qt::blue)); }), 35602);
    EXPECT_EQ(cat->Count(), 2);
    EXPECT_EQ(erro([&] { cat->Add(std::nullopt, std::nullopt, Figura(Qt::blue)); }), 13);
    EXPECT_EQ(erro([&] { cat->Add(std::nullopt, QStringLiteral("sem figura")); }), 449);
    clsCategoria longa = cat->Add(std::nullopt, QString(300, QLatin1Char('k')), Figura(Qt::blue));
    EXPECT_EQ(longa.Key().size(), 256);
    EXPECT_EQ(janela->pequenas->chave(3).size(), 256);
    longa.defineSmallIcon(Figura(Qt::black));
    EXPECT_EQ(longa.SmallIcon().pixmap(4, 4).toImage().pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(longa.Icon().pixmap(4, 4).toImage().pixelColor(1, 1), QColor(Qt::blue));
    longa.defineIndex(1);
    EXPECT_EQ(cat->Item(1).Key().size(), 256);
    EXPECT_EQ(janela->pequenas->chave(1).size(), 256);
    cat->Remove(QStringLiteral("AEnviar"));
    EXPECT_EQ(cat->Count(), 2);
    EXPECT_EQ(janela->pequenas->conta(), 2);
}

// The row's tag begins with "S" and the category key padded to 256 characters, so "AEnviar" is
// followed by 249 blanks. The user's tag is kept after this prefix, which is why Tag() returns
// only the user's part and survives defineCategoria. Both icon indexes follow the category's
// picture.
TEST_F(ColunasItensTeste, ItemGuardaCategoriaETagNasPosicoes) {
    for (const char* c : {"Ano", "Mês", "Número"})
        pasta->Colunas()->Add(std::nullopt, std::nullopt, QString::fromUtf8(c), 8, 10);
    for (int i = 0; i < 3; ++i)
        pasta->Itens()->Add(std::nullopt, QStringLiteral("*%1").arg(i), QStringLiteral("2026"),
                            QStringLiteral("Enviado"));
    clsItem it = pasta->Itens()->Add(std::nullopt, QStringLiteral("*9"), QStringLiteral("2025"),
                                     QStringLiteral("AEnviar"));
    EXPECT_EQ(it.Index(), 4);
    EXPECT_EQ(janela->lista->tagItem(4), QStringLiteral("SAEnviar") + QString(249, QLatin1Char(' ')));
    EXPECT_EQ(janela->lista->iconeItem(4), 1);
    EXPECT_EQ(janela->lista->iconePequenoItem(4), 1);
    // Every add refreshes the total label, here counting four items.
    EXPECT_EQ(janela->total->text(), QStringLiteral("4 Consultas Médicas encontradas."));
    const QString tagBill = QStringLiteral("p2026") + QChar(0x20AC) + QStringLiteral("3") + QChar(0x20AC);
    it.defineTag(tagBill);
    EXPECT_EQ(it.Tag(), tagBill);
    EXPECT_EQ(it.Categoria().toString(), QStringLiteral("AEnviar"));
    it.defineCategoria(QStringLiteral("Enviado"));
    EXPECT_EQ(it.Tag(), tagBill);
    EXPECT_EQ(janela->lista->iconeItem(4), 2);
    // ColText is 1-based over the three columns added above. Index 0 and index 4, past the last
    // column, both throw 380.
    it.defineColText(3, QStringLiteral("123"));
    EXPECT_EQ(it.ColText(1), QStringLiteral("2025"));
    EXPECT_EQ(it.ColText(3), QStringLiteral("123"));
    EXPECT_EQ(erro([&] { it.ColText(0); }), 380);
    EXPECT_EQ(erro([&] { it.ColText(4); }), 380);
    // A key the categories do not hold changes nothing.
    EXPECT_NE(erro([&] { it.defineCategoria(QStringLiteral("Outra")); }), 0);
    EXPECT_EQ(it.Categoria().toString(), QStringLiteral("Enviado"));
    // Found again by key, as another object over the same row.
    EXPECT_EQ(pasta->Itens()->Item(QStringLiteral("*9")).Tag(), tagBill);
}

// A numeric category is written as "I" and the number, padded, ahead of the user's tag. A tag with
// no category prefix reads as category 0.
TEST_F(ColunasItensTeste, CategoriaNumerica) {
    clsItem it = pasta->Itens()->Add(std::nullopt, std::nullopt, QStringLiteral("x"));
    it.defineTag(QStringLiteral("sem categoria"));
    EXPECT_EQ(it.Categoria().toDouble(), 0.0);
    it.defineCategoria(2);
    EXPECT_TRUE(janela->lista->tagItem(1).startsWith(QStringLiteral("I2 ")));
    EXPECT_EQ(janela->lista->iconeItem(1), 2);
    EXPECT_EQ(it.Categoria().toDouble(), 2.0);
    EXPECT_EQ(it.Tag(), QStringLiteral("sem categoria"));
    // Six digits are written, five read; a picture the lists do not hold is refused.
    janela->grandes->adiciona(std::nullopt, QString(), Figura(Qt::red));
    janela->pequenas->adiciona(std::nullopt, QString(), Figura(Qt::red));
    EXPECT_EQ(erro([&] { it.defineCategoria(123456); }), 380);
    // Writing the six digits directly shows that only the first five are read, giving 12345.
    janela->lista->defineTagItem(1, QStringLiteral("I123456") + QString(250, QLatin1Char(' ')));
    EXPECT_EQ(it.Categoria().toDouble(), 12345.0);
    it.defineCategoria(0);
    // Category 0 leaves the prefix "I" followed by blanks.
    EXPECT_TRUE(janela->lista->tagItem(1).startsWith(QStringLiteral("I ")));
}

// The total text depends on gender and count: zero uses "Nenhuma" or "Nenhum", one is singular,
// and more is plural with the number. MontaTotalItens is called directly for each case.
TEST_F(ColunasItensTeste, TextoDoTotal) {
    struct Caso {
        int genero;
        int itens;
        const char* texto;
    };
    const Caso casos[] = {{gpFeminino, 0, "Nenhuma Consulta Médica encontrada."},
                          {gpFeminino, 1, "1 Consulta Médica encontrada."},
                          {gpFeminino, 12, "12 Consultas Médicas encontradas."},
                          {gpMasculino, 0, "Nenhum Consulta Médica encontrado."},
                          {gpMasculino, 1, "1 Consulta Médica encontrado."},
                          {gpMasculino, 1234, "1234 Consultas Médicas encontrados."}};
    for (const Caso& c : casos) {
        pasta->Itens()->Clear();
        pasta->defineGenero(c.genero);
        for (int i = 0; i < c.itens; ++i)
            pasta->Itens()->Add(std::nullopt, std::nullopt, QStringLiteral("x"));
        EXPECT_EQ(MontaTotalItens(*pasta), QString::fromUtf8(c.texto));
    }
    // Clear refreshes the label using the masculine gender left from the last case.
    pasta->Itens()->Clear();
    EXPECT_EQ(janela->total->text(), QStringLiteral("Nenhum Consulta Médica encontrado."));
    // With MostraTotalItens off, adding and removing leave the label at its previous text.
    pasta->defineMostraTotalItens(false);
    pasta->Itens()->Add(std::nullopt, std::nullopt, QStringLiteral("x"));
    pasta->Itens()->Remove(1);
    EXPECT_EQ(janela->total->text(), QStringLiteral("Nenhum Consulta Médica encontrado."));
}

// In multi-select mode, Remove(1) removes the selected rows, and row 1 survives in every case.
// With 2 and 5 selected, four rows remain and row 4 ("4") is selected. With 2 and 3 selected, row
// 2, now holding "4", is selected. With nothing selected, no row is removed and row 6 is selected.
TEST_F(ColunasItensTeste, RemoverComSelecaoMultipla) {
    struct Caso {
        QList<int> selecionadas;
        QStringList restam;
        int proximo; // the row SelecionaProximoItem selects
    };
    const Caso casos[] = {{{2, 5}, {"1", "3", "4", "6"}, 4},
                          {{2, 3}, {"1", "4", "5", "6"}, 2},
                          {{5}, {"1", "2", "3", "4", "6"}, 5},
                          {{}, {"1", "2", "3", "4", "5", "6"}, 6}};
    for (const Caso& c : casos) {
        pasta->Itens()->Clear();
        janela->lista->defineMultiSelect(true);
        pasta->defineMultiSelect(true);
        for (int i = 1; i <= 6; ++i)
            pasta->Itens()->Add(std::nullopt, std::nullopt, QString::number(i));
        for (int i : c.selecionadas)
            janela->lista->defineSelecionado(i, true);
        pasta->Itens()->Remove(1);
        QStringList restam;
        for (int i = 1; i <= janela->lista->contaItens(); ++i)
            restam << janela->lista->textoItem(i);
        EXPECT_EQ(restam, c.restam);
        // SelecionaProximoItem(4) selects row 4; (0) has no such row and takes the last.
        for (int i = 1; i <= janela->lista->contaItens(); ++i)
            EXPECT_EQ(janela->lista->selecionado(i), i == c.proximo)
                << c.selecionadas.size() << " linha " << i;
    }
}

// With single selection, removing row 2 selects the row that moves into its place. Removing the
// last row by key selects the new last row. Index 7 is out of range and throws 35600.
TEST_F(ColunasItensTeste, RemoverComSelecaoSimplesSelecionaAProxima) {
    for (int i = 1; i <= 4; ++i)
        pasta->Itens()->Add(std::nullopt, QStringLiteral("*%1").arg(i), QString::number(i));
    pasta->Itens()->Remove(2);
    EXPECT_EQ(janela->lista->textoItem(2), QStringLiteral("3"));
    EXPECT_TRUE(janela->lista->selecionado(2));
    pasta->Itens()->Remove(QStringLiteral("*4"));
    EXPECT_EQ(janela->lista->contaItens(), 2);
    EXPECT_TRUE(janela->lista->selecionado(2));
    EXPECT_EQ(erro([&] { pasta->Itens()->Remove(7); }), 35600);
}

// Each row gives index, key, text and category. An index of "1" inserts at the top, so "três"
// becomes row 1.
TEST_F(ColunasItensTeste, AdicionaVariasLinhas) {
    pasta->Itens()->AddMultiple(
        {{"", "*1", "um", "AEnviar"}, {"", "*2", "dois", "Enviado"}, {"1", "*3", "três", "Enviado"}});
    EXPECT_EQ(janela->lista->contaItens(), 3);
    EXPECT_EQ(janela->lista->textoItem(1), QStringLiteral("três"));
    EXPECT_EQ(pasta->Itens()->Item(QStringLiteral("*2")).Categoria().toString(), QStringLiteral("Enviado"));
    EXPECT_EQ(janela->total->text(), QStringLiteral("3 Consultas Médicas encontradas."));
    // A row naming no category stops before a row without pictures is left behind.
    EXPECT_NE(
        erro([&] {
            // The row "*4" is added before "*5" fails, so the count rises to 4.
            pasta->Itens()->AddMultiple({{"", "*4", "quatro", "AEnviar"}, {"", "*5", "cinco", "Nenhuma"}});
        }),
        0);
    EXPECT_EQ(janela->lista->contaItens(), 4);
    // A row with only three fields throws 9 and adds nothing.
    EXPECT_EQ(erro([&] { pasta->Itens()->AddMultiple({{"", "*6", "seis"}}); }), 9);
    EXPECT_EQ(janela->lista->contaItens(), 4);
}

// Rows kept elsewhere: two columns, "r.c", tag "t" + r.
struct FonteDuasColunas : controles::FonteLinhas {
    // The source serves two rows with two columns each. Column c of row r reads "r.c", any column
    // past 1 is empty, and the tag is "t" plus the row number.
    int conta() const override { return 2; }
    int colunas() const override { return 2; }
    QString texto(int linha, int coluna) const override {
        return coluna < 2 ? QStringLiteral("%1.%2").arg(linha).arg(coluna) : QString();
    }
    QString tag(int linha) const override { return QStringLiteral("t%1").arg(linha); }
};

// Rows 1 and 2 are built one by one with keys ending in "a", and rows 3 and 4 come from AddVarios
// with keys ending in "b". Every visible property must match between each pair.
TEST_F(ColunasItensTeste, LoteDeItensFicaComoUmItemDeCadaVez) {
    for (const char* c : {"Ano", "Mês", "Número"})
        pasta->Colunas()->Add(std::nullopt, std::nullopt, QString::fromUtf8(c), 8, 10);
    // The same rows, one by one and in one batch (own texts, and a source's), side by side.
    const QList<ItemLote> lote = {
        {QStringLiteral("*1"),
         QStringLiteral("p2026€3€"),
         QStringLiteral("Enviado"),
         {QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("001")}},
        {QStringLiteral("*2"), QString(), QStringLiteral("AEnviar"), {QStringLiteral("2025")}}};
    for (const ItemLote& l : lote) {
        clsItem it = pasta->Itens()->Add(std::nullopt, std::nullopt, std::nullopt, l.Categoria);
        it.defineTag(l.Tag);
        it.defineKey(l.Key + QStringLiteral("a"));
        for (int c = 0; c < l.Textos.size(); ++c)
            it.defineColText(c + 1, l.Textos[c]);
    }
    QList<ItemLote> copia = lote;
    for (ItemLote& l : copia)
        l.Key += QStringLiteral("b");
    pasta->Itens()->AddVarios(copia);
    // The fifth field picks source row 1, giving the tag "t1". Item column c reads source column
    // c-1, so ColText(2) is "1.1" and ColText(3) is empty.
    ItemLote daFonte{QStringLiteral("*1c"), QString(), QStringLiteral("Enviado"), {}, 1};
    pasta->Itens()->AddVarios({daFonte}, std::make_shared<FonteDuasColunas>());
    ASSERT_EQ(janela->lista->contaItens(), 5);
    EXPECT_EQ(janela->total->text(), QStringLiteral("5 Consultas Médicas encontradas."));
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        clsItem um = pasta->Itens()->Item(r);
        clsItem lote = pasta->Itens()->Item(r + 2);
        // Comparing the raw tags checks that the batch writes the same category prefix and padding
        // as defineCategoria.
        EXPECT_EQ(janela->lista->tagItem(r + 2), janela->lista->tagItem(r));
        EXPECT_EQ(lote.Tag(), um.Tag());
        EXPECT_EQ(lote.Categoria(), um.Categoria());
        EXPECT_EQ(lote.Key(), um.Key().chopped(1) + QStringLiteral("b"));
        EXPECT_EQ(janela->lista->iconeItem(r + 2), janela->lista->iconeItem(r));
        EXPECT_EQ(janela->lista->iconePequenoItem(r + 2), janela->lista->iconePequenoItem(r));
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(lote.ColText(c), um.ColText(c));
    }
    clsItem fonte = pasta->Itens()->Item(QStringLiteral("*1c"));
    EXPECT_EQ(fonte.Tag(), QStringLiteral("t1"));
    EXPECT_EQ(fonte.Categoria().toString(), QStringLiteral("Enviado"));
    EXPECT_EQ(fonte.ColText(2), QStringLiteral("1.1"));
    EXPECT_EQ(fonte.ColText(3), QString());
    // Changing the category keeps the source's tag after it.
    fonte.defineCategoria(QStringLiteral("AEnviar"));
    EXPECT_EQ(fonte.Tag(), QStringLiteral("t1"));
    EXPECT_EQ(fonte.Categoria().toString(), QStringLiteral("AEnviar"));
}

// AddVarios is all-or-nothing. A batch with an unknown category, or with a key already present
// ("*1" throws 35602), leaves neither the row count nor the total changed. The final add of "*2"
// succeeds, which shows that the failed batches left no key behind.
TEST_F(ColunasItensTeste, LoteComCategoriaDesconhecidaNaoDeixaNada) {
    pasta->Itens()->Add(std::nullopt, QStringLiteral("*1"), QStringLiteral("x"), QStringLiteral("Enviado"));
    const QString antes = janela->total->text();
    EXPECT_NE(erro([&] {
                  pasta->Itens()->AddVarios(
                      {{QStringLiteral("*2"), QString(), QStringLiteral("Enviado"), {}},
                       {QStringLiteral("*3"), QString(), QStringLiteral("Nenhuma"), {}}});
              }),
              0);
    EXPECT_EQ(erro([&] {
                  pasta->Itens()->AddVarios(
                      {{QStringLiteral("*2"), QString(), QStringLiteral("Enviado"), {}},
                       {QStringLiteral("*1"), QString(), QStringLiteral("Enviado"), {}}});
              }),
              35602);
    EXPECT_EQ(janela->lista->contaItens(), 1);
    EXPECT_EQ(janela->total->text(), antes);
    pasta->Itens()->AddVarios({{QStringLiteral("*2"), QString(), QStringLiteral("Enviado"), {}}});
    EXPECT_EQ(janela->lista->contaItens(), 2);
}

// A failed Add leaves no row and keeps no key, so the next "*1" succeeds. Only the second "*1"
// throws 35602.
TEST_F(ColunasItensTeste, AdicionarComCategoriaDesconhecidaNaoDeixaLinha) {
    EXPECT_NE(erro([&] {
                  pasta->Itens()->Add(std::nullopt, QStringLiteral("*1"), QStringLiteral("x"),
                                      QStringLiteral("Nenhuma"));
              }),
              0);
    EXPECT_EQ(janela->lista->contaItens(), 0);
    EXPECT_EQ(erro([&] {
                  pasta->Itens()->Add(std::nullopt, QStringLiteral("*1"), QStringLiteral("x"));
                  pasta->Itens()->Add(std::nullopt, QStringLiteral("*1"), QStringLiteral("y"));
              }),
              35602);
}

} // namespace
} // namespace zub::teste
