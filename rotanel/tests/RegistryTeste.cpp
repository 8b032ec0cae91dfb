// The registry over the user's settings store (a temporary INI: the fixture points
// XDG_CONFIG_HOME at a temporary folder), alone and under the value list store.
#include "plataforma/Configuracoes.h"
#include "plataforma/Erro.h"
#include "rotanel/Registry.h"
#include "rotanel/Rotanel.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

using namespace Rotanel;

namespace {
// chaveZub is the root that Registry reports as its default. The base fixture gives each test an
// empty settings folder, so nothing written here carries over to another test.
class RegistryT : public zub::teste::AmbienteTeste {
protected:
    clsRotinas r;
    const QString chaveZub = Registry::RaizPadrao();

    // Runs f and returns the zub::Erro number it raises, or 0 when it completes.
    static int erroDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const zub::Erro& e) {
            return e.numero();
        }
        return 0;
    }
    // The INI file is expected under the XDG_CONFIG_HOME folder that the base fixture sets.
    QString arquivoIni() const {
        return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/CALDREV/ZUB.ini");
    }
};
} // namespace

TEST_F(RegistryT, GravaELeEntreObjetosDiferentes) {
    // The items include INI punctuation, quotes, brackets, accented letters, leading and trailing
    // blanks, and both kinds of slash. All of them must come back unchanged.
    const Colecao layout{QStringLiteral("2"),
                         QStringLiteral("44"),
                         QStringLiteral("1.440,5"),
                         QStringLiteral("a,b;c=d \"e\" [f] @g"),
                         QStringLiteral("Ação Médica"),
                         QStringLiteral("  com brancos  "),
                         QStringLiteral("barra\\invertida/e normal")};
    {
        // The writer lives in its own block and is destroyed before the file is checked. A second
        // Registry then reads what the first one stored.
        Registry reg;
        r.GravaValores(reg, layout, 0, {chaveZub, "frmMDI", "PosicaoForm"});
    }
    EXPECT_TRUE(QFile::exists(arquivoIni()));
    Registry outro;
    Colecao lida;
    // One part with backslashes reaches the same key that was written as three separate parts.
    r.BuscaValores(outro, lida, 0, {chaveZub + "\\frmMDI\\PosicaoForm"});
    EXPECT_EQ(lida, layout);
    EXPECT_TRUE(r.ColecoesIguais(lida, layout));

    // The key below the top of the store is the settings group of its path.
    auto cfg = zub::AbreConfiguracoes();
    EXPECT_TRUE(cfg->childGroups().contains("frmMDI"));
}

TEST_F(RegistryT, ChavesQueNaoExistemEChavesAcimaDaRaiz) {
    Registry reg;
    // Missing keys and keys outside the store fail with ErroChaveInexistente. The root and the
    // keys above the store's top can be opened, and matching ignores case and a trailing
    // backslash, as the lowercase path shows.
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString(chaveZub + "\\frmNada"); }), ErroChaveInexistente);
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString("\\HKEY_LOCAL_MACHINE\\Software"); }), ErroChaveInexistente);
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString("\\HKEY_CURRENT_USER\\"); }), 0);
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString("\\HKEY_CURRENT_USER\\Software\\CALDREV"); }), 0);
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString("hkcu\\software\\caldrev\\zub\\"); }), 0);

    auto topo = reg.RegKeyFromString("\\HKEY_CURRENT_USER\\");
    EXPECT_EQ(topo->ValuesCount(), 0);
    // One call creates both frmA and frmA\\Lista, as the two openings below confirm.
    topo->SubKeysAdd("Software\\CALDREV\\ZUB\\frmA\\Lista");
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString(chaveZub + "\\frmA"); }), 0);
    EXPECT_EQ(erroDe([&] { reg.RegKeyFromString(chaveZub + "\\frmA\\Lista"); }), 0);
    // Outside the store nothing can be created; the store reports it to its caller.
    EXPECT_EQ(erroDe([&] { topo->SubKeysAdd("Software\\Outro"); }), 5);
    // Through GravaValores, the same error 5 reaches the caller unchanged.
    EXPECT_EQ(erroDe([&] { r.GravaValores(reg, {"v"}, 0, {"\\HKEY_CURRENT_USER\\Software\\Outro"}); }), 5);
}

TEST_F(RegistryT, ValoresNaOrdemEmQueForamCriados) {
    Registry reg;
    reg.RegKeyFromString("\\HKEY_CURRENT_USER\\")->SubKeysAdd("Software\\CALDREV\\ZUB\\k");
    auto k = reg.RegKeyFromString(chaveZub + "\\k");
    // The values are added with the names "2", "10" and "1". They are read back by position in the
    // order they were created, not sorted by name.
    k->ValuesAdd("2", "dois", 7);
    k->ValuesAdd("10", "dez", 7);
    k->ValuesAdd("1", "um", 7);
    Registry releitura;
    auto k2 = releitura.RegKeyFromString(chaveZub + "\\k");
    ASSERT_EQ(k2->ValuesCount(), 3);
    EXPECT_EQ(k2->Value(1), "dois");
    EXPECT_EQ(k2->Value(2), "dez");
    EXPECT_EQ(k2->Value(3), "um");
    // A change made through one Registry is seen by a key opened earlier through another.
    // Positions outside 1..count fail with error 9.
    k2->SetValue(2, "DEZ");
    EXPECT_EQ(k->Value(2), "DEZ");
    EXPECT_EQ(erroDe([&] { k2->Value(4); }), 9);
    EXPECT_EQ(erroDe([&] { k2->SetValue(0, "x"); }), 9);
}

TEST_F(RegistryT, NomesComBarraNaoSeConfundemComSubchaves) {
    Registry reg;
    // A "/" inside a part stays within the name, while "\\" separates subkeys, so this write and
    // the next one land in different places.
    r.GravaValores(reg, {"plana"}, 0, {chaveZub, "Pasta:Contas/Hosp%20"});
    r.GravaValores(reg, {"aninhada"}, 0, {chaveZub, "Pasta:Contas", "Hosp%20"});
    Colecao a, b;
    r.BuscaValores(reg, a, 0, {chaveZub, "Pasta:Contas/Hosp%20"});
    r.BuscaValores(reg, b, 0, {chaveZub, "Pasta:Contas\\Hosp%20"});
    EXPECT_EQ(a, Colecao({QString("plana")}));
    EXPECT_EQ(b, Colecao({QString("aninhada")}));
}

TEST_F(RegistryT, PedacosEChaveQueFaltaNoArquivo) {
    Registry reg;
    const QVariantList caminho{chaveZub, "frmConta", "lvwReferencias"};
    // 16000 characters plus the end mark split into a full chunk and a second chunk that holds
    // only C2.
    r.GravaValores(reg, {QString(16000, 'x')}, 0, caminho); // 16,001 characters of list text
    auto k = reg.RegKeyFromString(chaveZub + "\\frmConta\\lvwReferencias");
    ASSERT_EQ(k->ValuesCount(), 2);
    EXPECT_EQ(k->Value(1).size(), 16000);
    EXPECT_EQ(k->Value(2), QString(QChar(u'\x02')));

    r.GravaValores(reg, {"curta"}, 0, caminho);
    EXPECT_EQ(k->ValuesCount(), 2); // the earlier second chunk stays behind the end
    Colecao lida;
    r.BuscaValores(reg, lida, 0, caminho);
    EXPECT_EQ(lida, Colecao({QString("curta")}));

    // Reading a key that does not exist clears the "lixo" item and returns an empty collection.
    Colecao nada{QString("lixo")};
    r.BuscaValores(reg, nada, 0, {chaveZub, "frmNenhum", "PosicaoForm"});
    EXPECT_TRUE(nada.isEmpty());
}
