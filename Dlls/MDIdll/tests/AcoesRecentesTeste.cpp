// Actions and their checks, the recent-folder list, and what the root finds in the bar.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"

#include <QSignalSpy>

namespace zub::teste {
namespace {

// Fixture over the shared program environment that adds three helpers: one turns a thrown Erro
// into its number, one reads the root's recent-folder list, and one feeds a name into that list.
class AcoesRecentesTeste : public AmbienteMirvale {
protected:
    // Runs f and returns the number of the Erro it throws, or 0 when it returns normally. Other
    // exception types are not caught, so a result of 0 also means no Erro was raised.
    int erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Erro& e) {
            return e.numero();
        }
        return 0;
    }
    // Names in list order, read through the 1-based Item index from 1 to Count, so the newest
    // entry comes first.
    QStringList recentes() {
        QStringList r;
        for (int i = 1; i <= raiz().PastasRecentes().Count(); ++i)
            r << raiz().PastasRecentes().Item(i)->Name();
        return r;
    }
    // The list is fed a temporary clsPasta with only a name set. Every case below compares names
    // only.
    void atualiza(const QString& nome) {
        clsPasta p;
        p.defineName(nome);
        raiz().PastasRecentes().Atualiza(&p);
    }
};

// A plain Add gives these defaults. AddMultiple also sets an icon and the menu band. Actions are
// indexed from 1 in insertion order, so the second one added is Item(2).
TEST_F(AcoesRecentesTeste, AcaoNovaTemOsPadroes) {
    clsPasta* p = definePasta();
    auto a = p->Acoes()->Add(QStringLiteral("Ação_Editar"), QStringLiteral("Editar"));
    EXPECT_TRUE(a->VisivelnoMenu());
    EXPECT_TRUE(a->VisivelnaBarra());
    EXPECT_FALSE(a->BeginGroup());
    EXPECT_EQ(a->Habilita(), haSempre);
    EXPECT_EQ(a->ShortcutKey(), 0);
    EXPECT_FALSE(a->Default());
    EXPECT_TRUE(a->Icon().isNull());
    EXPECT_EQ(a->Pasta(), p);
    auto b = p->Acoes()->AddMultiple(QStringLiteral("Ação_Novo"), QStringLiteral("Novo"), Figura(Qt::red),
                                     QStringLiteral("mnuX"));
    EXPECT_EQ(b->MenuAcao(), QStringLiteral("mnuX"));
    EXPECT_FALSE(b->Icon().isNull());
    EXPECT_EQ(p->Acoes()->Item(2), b);
}

// Each folder has at most one default action. Setting y clears x in the same folder, while x in
// folder B keeps its own default. Clearing y leaves folder A with none.
TEST_F(AcoesRecentesTeste, UmaSoAcaoPadraoPorPasta) {
    clsPasta* a = definePasta();
    clsPasta* b = definePasta(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("Bs"));
    auto a1 = a->Acoes()->Add(QStringLiteral("x"));
    auto a2 = a->Acoes()->Add(QStringLiteral("y"));
    auto b1 = b->Acoes()->Add(QStringLiteral("x"));
    b1->defineDefault(true);
    a1->defineDefault(true);
    a2->defineDefault(true);
    EXPECT_FALSE(a1->Default());
    EXPECT_TRUE(a2->Default());
    EXPECT_TRUE(b1->Default());
    a2->defineDefault(false);
    EXPECT_FALSE(a2->Default());
    EXPECT_FALSE(a1->Default());
}

// Habilita accepts 0..2 and ShortcutKey accepts 0..79. Out-of-range values raise 31008 and keep
// the previous value, here 2 and 79. The sk constants are pinned to the same codes as the key
// table in BarraTeste.
TEST_F(AcoesRecentesTeste, FaixasDeHabilitaETecla) {
    clsPasta* p = definePasta();
    auto a = p->Acoes()->Add(QStringLiteral("x"));
    for (int v : {-1, 3}) {
        EXPECT_EQ(erro([&] { a->defineHabilita(v); }), 31008) << v;
    }
    a->defineHabilita(2);
    EXPECT_EQ(erro([&] { a->defineHabilita(3); }), 31008);
    EXPECT_EQ(a->Habilita(), 2);
    a->defineShortcutKey(79);
    EXPECT_EQ(erro([&] { a->defineShortcutKey(80); }), 31008);
    EXPECT_EQ(erro([&] { a->defineShortcutKey(-1); }), 31008);
    EXPECT_EQ(a->ShortcutKey(), 79);
    EXPECT_EQ(skCtrl_V, 22);
    EXPECT_EQ(skCtrl_U, 21);
    EXPECT_EQ(skF11, 36);
    EXPECT_EQ(skShift_Ctrl_F12, 70);
    EXPECT_EQ(skAlt_Bksp, 75);
}

// Action names are unique without regard to case: the second Add raises 457 and Count stays 1.
// Lookup and Remove by name also ignore case. An index past the end gives 9 and an unknown name
// gives 5.
TEST_F(AcoesRecentesTeste, NomesRepetidosSemDiferencaDeCaixa) {
    clsPasta* p = definePasta();
    p->Acoes()->Add(QStringLiteral("Ação_Novo"));
    EXPECT_EQ(erro([&] { p->Acoes()->Add(QStringLiteral("ação_novo")); }), 457);
    EXPECT_EQ(p->Acoes()->Count(), 1);
    EXPECT_EQ(p->Acoes()->Item(QStringLiteral("AÇÃO_NOVO"))->Name(), QStringLiteral("Ação_Novo"));
    EXPECT_EQ(erro([&] { p->Acoes()->Item(2); }), 9);
    EXPECT_EQ(erro([&] { p->Acoes()->Remove(QStringLiteral("outra")); }), 5);
    p->Acoes()->Remove(QStringLiteral("ação_novo"));
    EXPECT_EQ(p->Acoes()->Count(), 0);
}

// Each case starts a fresh program. The new name goes in front, and an existing name moves to the
// front instead of being repeated. The default holds four entries, so "A" drops off when "E"
// arrives, and "a" counts as a name distinct from "A".
TEST_F(AcoesRecentesTeste, PastasRecentes) {
    struct Caso {
        QStringList antes;
        QString nova;
        QStringList depois;
    };
    const Caso casos[] = {
        {{}, "A", {"A"}},
        {{"C", "B", "A"}, "A", {"A", "C", "B"}},
        {{"D", "C", "B", "A"}, "E", {"E", "D", "C", "B"}},
        {{"A", "B"}, "A", {"A", "B"}},
        {{"A"}, "a", {"a", "A"}},
    };
    for (const Caso& c : casos) {
        novoPrograma();
        // The names are fed in reverse because each update puts its name in front: feeding A, then
        // B, then C gives {"C","B","A"}, which equals antes.
        for (auto it = c.antes.crbegin(); it != c.antes.crend(); ++it)
            atualiza(*it);
        ASSERT_EQ(recentes(), c.antes);
        atualiza(c.nova);
        EXPECT_EQ(recentes(), c.depois) << c.nova.toStdString();
    }
    // Shrinking the limit to 2 keeps the two entries left by the last case, {"a","A"}. The update
    // with "F" then pushes "A" off the end.
    raiz().PastasRecentes().defineNumeroPastas(2);
    EXPECT_EQ(recentes(), (QStringList{"a", "A"}));
    atualiza(QStringLiteral("F"));
    EXPECT_EQ(recentes(), (QStringList{"F", "a"}));
    // Growing the limit to 6 keeps the two entries held, and five updates fill the list to exactly
    // 6. Item(7) is then out of range and raises 9.
    raiz().PastasRecentes().defineNumeroPastas(6);
    for (const char* n : {"1", "2", "3", "4", "5"})
        atualiza(QString::fromUtf8(n));
    EXPECT_EQ(recentes().size(), 6);
    EXPECT_EQ(erro([&] { raiz().PastasRecentes().Item(7); }), 9);
    novoPrograma();
    // With a limit of 0, the update itself raises 9.
    raiz().PastasRecentes().defineNumeroPastas(0);
    EXPECT_EQ(erro([&] { atualiza(QStringLiteral("A")); }), 9);
}

// The root takes its standard tools from the bar's catalogue by exact, case-sensitive name. Of two
// "Lista" tools the later one is found, "detalhes" does not match, and a name with no tool gives
// nullptr. defineFerramenta replaces what the lookup found.
TEST_F(AcoesRecentesTeste, RaizAchaAsFerramentasPadraoPeloNomeExato) {
    QMainWindow mw;
    mw.setCentralWidget(new QMdiArea);
    controles::Barra b(&mw);
    b.adicionaFerramenta(1, QStringLiteral("Lista"));
    controles::Ferramenta* segunda = b.adicionaFerramenta(2, QStringLiteral("Lista"));
    b.adicionaFerramenta(3, QStringLiteral("detalhes"));
    controles::Ferramenta* inverter = b.adicionaFerramenta(4, QStringLiteral("InverterSelecao"));
    clsKvInterface r;
    r.Inicializa(QStringLiteral("ZUB"), &mw, &b, std::make_shared<Rotanel::Registry>());
    EXPECT_EQ(r.FerrLista(), segunda);
    EXPECT_EQ(r.FerrDetalhes(), nullptr);
    EXPECT_EQ(r.FerrConfigurarPagina(), nullptr);
    EXPECT_EQ(r.FerrInverterSelecao(), inverter);
    r.defineFerramenta(FerramentaPadrao::InverterSelecao, segunda);
    EXPECT_EQ(r.FerrInverterSelecao(), segunda);
    EXPECT_EQ(r.FerrSelecionarTudo(), nullptr);
    EXPECT_EQ(r.Sistema(), QStringLiteral("ZUB"));
    // A window without an MDI area is no main window for the shell.
    QMainWindow sem;
    clsKvInterface r2;
    // Inicializa raises 13 when the window's central widget is not a QMdiArea.
    EXPECT_EQ(erro([&] { r2.Inicializa(QStringLiteral("ZUB"), &sem, &b, nullptr); }), 13);
}

// Only the active folder's ExecutaAcao reaches the root. b is never active, and a is cleared
// before its third emit. Making a active a second time does not pass its events on twice, so
// exactly two events arrive.
TEST_F(AcoesRecentesTeste, PastaAtivaPassaOEventoSoDelaAdiante) {
    clsPasta* a = definePasta();
    clsPasta* b = definePasta(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("Bs"));
    QSignalSpy eventos(&raiz(), &clsKvInterface::ExecutaAcao);
    raiz().definePastaAtiva(a);
    emit b->ExecutaAcao(QStringLiteral("B"), QStringLiteral("Ação_Novo"));
    emit a->ExecutaAcao(QStringLiteral("ConsultaMedica"), QStringLiteral("Ação_Novo"));
    raiz().definePastaAtiva(a); // binding again does not pass it on twice
    emit a->ExecutaAcao(QStringLiteral("ConsultaMedica"), QStringLiteral("Ação_Editar"));
    raiz().definePastaAtiva(nullptr);
    emit a->ExecutaAcao(QStringLiteral("ConsultaMedica"), QStringLiteral("Ação_Excluir"));
    ASSERT_EQ(eventos.count(), 2);
    // Argument 1 of each recorded signal is the action name.
    EXPECT_EQ(eventos.at(0).at(1).toString(), QStringLiteral("Ação_Novo"));
    EXPECT_EQ(eventos.at(1).at(1).toString(), QStringLiteral("Ação_Editar"));
}

} // namespace
} // namespace zub::teste
