// The value list store against repositories that record what was asked of them: the list
// text, the chunks, the creation of missing keys, the failures that are ignored and those
// that reach the caller, and the other kind of repository.
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "rotanel/Rotanel.h"
#include "testsupport/AmbienteTeste.h"

#include <QMap>
#include <set>

using namespace Rotanel;

namespace {
// In the stored list text, C1 separates the items and C2 marks the end of the list, as the
// expected data in the first test shows.
const QChar C1(u'\x01');
const QChar C2(u'\x02');

// A registry in memory. Keys exist when they were created; every call is logged, and a
// test can make chosen calls fail.
class RegistroMemoria : public RepositorioRegistro {
public:
    // One named value of a key, kept in the order it was added. The store writes tipo 7 for its
    // chunks.
    struct Valor {
        QString nome, dado;
        int tipo;
    };
    // Keys are matched by the exact path string used to create or open them, with no normalising.
    // For example, "HKEY_CURRENT_USER\\X" and "\\HKEY_CURRENT_USER\\X" are different keys.
    QMap<QString, QList<Valor>> chaves; // key path (as opened) -> values
    QStringList log;
    // An entry in falhas fails every time it is logged.
    std::set<QString> falhas;      // entries of the log that throw instead of running
    // The count compared here includes the call being logged. For example, 2 for "Open p" lets the
    // first opening succeed and makes the second throw. The default of -1 never matches, because
    // the count is at least 1 once the entry is appended.
    QMap<QString, int> falhaNaVez; // an entry that throws only at its n-th occurrence

    // QMap's operator[] inserts an empty value list for a new path and leaves an existing key's
    // values untouched.
    void criaChave(const QString& caminho) { chaves[caminho]; }

    std::unique_ptr<ChaveRegistro> RegKeyFromString(const QString& caminho) override;

    // The entry is logged before the failure check, so a call made to fail still shows in the log.
    // The error number is 5.
    void registra(const QString& entrada) {
        log.append(entrada);
        if (falhas.count(entrada) || falhaNaVez.value(entrada, -1) == log.count(entrada))
            throw zub::Erro(5, "falha de teste: " + entrada);
    }
};

class ChaveMemoria : public ChaveRegistro {
public:
    ChaveMemoria(RegistroMemoria& r, QString c) : m_r(r), m_c(std::move(c)) {}
    // Creates every key along resto, one part at a time, with exactly one backslash between parts.
    // From "\\HKEY_CURRENT_USER\\" with "Software\\A\\B" it creates ...\\Software, then
    // ...\\Software\\A, then ...\\Software\\A\\B.
    void SubKeysAdd(const QString& resto) override {
        m_r.registra("SubKeysAdd " + m_c + " | " + resto);
        QString p = m_c;
        for (const QString& parte : resto.split('\\', Qt::SkipEmptyParts)) {
            if (!p.endsWith('\\'))
                p += '\\';
            p += parte;
            m_r.criaChave(p);
        }
    }
    int ValuesCount() const override {
        m_r.registra("Count " + m_c);
        return static_cast<int>(m_r.chaves[m_c].size());
    }
    void ValuesAdd(const QString& nome, const QString& dado, int tipo) override {
        m_r.registra("Add " + m_c + " " + nome);
        m_r.chaves[m_c].append({nome, dado, tipo});
    }
    // n is 1-based: value n is entry n - 1 of the list.
    QString Value(int n) const override {
        m_r.registra("Value " + m_c + " " + QString::number(n));
        return m_r.chaves[m_c].at(n - 1).dado;
    }
    // Also 1-based. A position outside 1..count raises error 9, which the chunk-failure test
    // relies on.
    void SetValue(int n, const QString& dado) override {
        m_r.registra("Set " + m_c + " " + QString::number(n));
        auto& v = m_r.chaves[m_c];
        if (n < 1 || n > v.size())
            zub::LancaErro(9);
        v[n - 1].dado = dado;
    }

private:
    RegistroMemoria& m_r;
    QString m_c;
};

// Opening an unknown path throws ErroChaveInexistente. The first-write test shows the store then
// opens the root, creates the path and opens it again.
std::unique_ptr<ChaveRegistro> RegistroMemoria::RegKeyFromString(const QString& caminho) {
    registra("Open " + caminho);
    if (!chaves.contains(caminho))
        throw zub::Erro(ErroChaveInexistente, "não existe");
    return std::make_unique<ChaveMemoria>(*this, caminho);
}

// The other kind of repository: chunks under the joined 20 parts.
class OutroRepositorio : public RepositorioValores {
public:
    QString NomeTipo() const override { return QStringLiteral("clsRepositorio"); }
    QMap<QString, QString> valores, sistema;
    QStringList log;
    // The log records the chunk length rather than its text, so tests can check how the list text
    // was split.
    void GravaValor(const QString& v, const QStringList& p) override {
        log.append("GravaValor " + chave(p) + " " + QString::number(v.size()));
        valores[chave(p)] = v;
    }
    void GravaValorSistema(const QString& v, const QStringList& p) override {
        log.append("GravaValorSistema " + chave(p));
        sistema[chave(p)] = v;
    }
    QString BuscaValor(const QStringList& p) override {
        log.append("BuscaValor " + chave(p));
        return valores.value(chave(p));
    }
    QString BuscaValorSistema(const QStringList& p) override {
        log.append("BuscaValorSistema " + chave(p));
        return sistema.value(chave(p));
    }
    // Every call must pass exactly 20 parts. They are joined with "|", so unused trailing parts
    // show as a run of empty fields.
    static QString chave(const QStringList& p) {
        EXPECT_EQ(p.size(), 20);
        return p.join('|');
    }
};

const QString Caminho = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\CALDREV\\ZUB\\frmMDI");

class ListaValores : public zub::teste::AmbienteTeste {
protected:
    clsRotinas r;
    RegistroMemoria reg;

    // The root is created with its trailing backslash, the exact form the store opens before
    // creating missing keys. Caminho is created too, so writes to it need no creation step.
    void SetUp() override {
        AmbienteTeste::SetUp();
        reg.criaChave("\\HKEY_CURRENT_USER\\");
        reg.criaChave(Caminho);
    }
    // The collection starts with a "lixo" item, so the tests show that BuscaValores replaces the
    // contents instead of appending. Level 0 is used, and the in-memory registry is the default.
    Colecao busca(const QVariantList& partes, Repositorio* repo = nullptr) {
        Colecao c{QStringLiteral("lixo")};
        r.BuscaValores(repo ? *repo : reg, c, 0, partes);
        return c;
    }
    // Reads the values straight from the map as "name=data" in order. It makes no call, so it adds
    // nothing to the log.
    QStringList dados(const QString& chave) {
        QStringList l;
        for (const auto& v : reg.chaves.value(chave))
            l.append(v.nome + "=" + v.dado);
        return l;
    }
};
} // namespace

TEST_F(ListaValores, TresTextosNumValorSo) {
    r.GravaValores(reg, {"a", "b", "c"}, 0, {Caminho});
    // The three items become a single value named "1": they are joined by C1 and the text ends
    // with C2.
    EXPECT_EQ(dados(Caminho), QStringList({QString("1=a") + C1 + "b" + C1 + "c" + C2}));
    EXPECT_EQ(reg.chaves[Caminho][0].tipo, 7);
    const Colecao lida = busca({Caminho});
    EXPECT_EQ(lida, Colecao({QString("a"), QString("b"), QString("c")}));
    EXPECT_TRUE(r.ColecoesIguais(lida, {QString("a"), QString("b"), QString("c")}));
}

// An empty collection and a collection of one empty text are stored the same way ("1=" plus C2),
// and both read back as one empty text.
TEST_F(ListaValores, ColecaoVaziaEUmTextoVazioSaoGuardadosIgual) {
    r.GravaValores(reg, {}, 0, {Caminho});
    EXPECT_EQ(dados(Caminho), QStringList({QString("1=") + C2}));
    EXPECT_EQ(busca({Caminho}), Colecao({QString()}));
    r.GravaValores(reg, {QString()}, 0, {Caminho});
    EXPECT_EQ(dados(Caminho), QStringList({QString("1=") + C2}));
    EXPECT_EQ(busca({Caminho}), Colecao({QString()}));
}

TEST_F(ListaValores, NumerosVoltamComoTexto) {
    // Numbers are stored as text in the current regional format, so they come back as texts ("2,5"
    // here). ColecoesIguais then sees a different kind and says the collections differ.
    const Colecao original{2, 2.5, QString("x")};
    r.GravaValores(reg, original, 0, {Caminho});
    const Colecao lida = busca({Caminho});
    EXPECT_EQ(lida, Colecao({QString("2"), QString("2,5"), QString("x")}));
    EXPECT_FALSE(r.ColecoesIguais(original, lida));

    zub::defineRegional(zub::RegionalPonto());
    r.GravaValores(reg, {2.5}, 0, {Caminho});
    EXPECT_EQ(busca({Caminho}), Colecao({QString("2.5")}));
}

// Chunks hold 16000 characters. 15999 characters plus the end mark fill exactly one chunk; 16000
// characters plus the end mark give a second chunk that holds only C2.
TEST_F(ListaValores, PedacosDe16000Caracteres) {
    // An item of n characters makes a list text of n + 1.
    r.GravaValores(reg, {QString(15999, 'x')}, 0, {Caminho});
    ASSERT_EQ(reg.chaves[Caminho].size(), 1);
    EXPECT_EQ(reg.chaves[Caminho][0].dado.size(), 16000);

    reg.chaves[Caminho].clear();
    r.GravaValores(reg, {QString(16000, 'y')}, 0, {Caminho});
    ASSERT_EQ(reg.chaves[Caminho].size(), 2);
    EXPECT_EQ(reg.chaves[Caminho][0].nome, "1");
    EXPECT_EQ(reg.chaves[Caminho][0].dado, QString(16000, 'y'));
    EXPECT_EQ(reg.chaves[Caminho][1].nome, "2");
    EXPECT_EQ(reg.chaves[Caminho][1].dado, QString(C2));
    EXPECT_EQ(busca({Caminho}), Colecao({QString(16000, 'y')}));
}

TEST_F(ListaValores, ListaCurtaSobreListaLongaDeixaOsPedacosVelhos) {
    // Two items of 20000 make 20000 + 1 + 20000 + 1 = 40002 characters, which split into chunks of
    // 16000, 16000 and 8002.
    r.GravaValores(reg, {QString(20000, 'a'), QString(20000, 'b')}, 0, {Caminho});
    ASSERT_EQ(reg.chaves[Caminho].size(), 3);
    const QString terceiro = reg.chaves[Caminho][2].dado;
    reg.log.clear();
    // The short list fits in chunk 1, so only that value is set and nothing is added. Chunk 3
    // keeps its old text, and reading stops at the C2 in chunk 1.
    r.GravaValores(reg, {"novo"}, 0, {Caminho});
    ASSERT_EQ(reg.chaves[Caminho].size(), 3);
    EXPECT_EQ(reg.chaves[Caminho][0].dado, QString("novo") + C2);
    EXPECT_EQ(reg.chaves[Caminho][2].dado, terceiro);
    EXPECT_FALSE(reg.log.join(';').contains("Add"));
    EXPECT_EQ(busca({Caminho}), Colecao({QString("novo")}));
}

TEST_F(ListaValores, ListasMaioresQue32767CaracteresVoltamInteiras) {
    // 40000 + 1 + 3 + 1 = 40005 characters of list text, more than 32767, spread over three
    // chunks.
    const Colecao longa{QString(40000, 'z'), QString("fim")};
    r.GravaValores(reg, longa, 0, {Caminho});
    EXPECT_EQ(busca({Caminho}), longa);
}

TEST_F(ListaValores, PrimeiraGravacaoCriaOCaminhoAbaixoDaRaiz) {
    const QString novo = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\A\\B");
    r.GravaValores(reg, {"v"}, 0, {novo});
    // The expected log shows the order of the first write: the failed opening, the root, one
    // SubKeysAdd for the whole rest of the path, the reopening and the count. Chunk "1" is then
    // added and afterwards set.
    EXPECT_EQ(reg.log, QStringList({"Open " + novo, "Open \\HKEY_CURRENT_USER\\",
                                    "SubKeysAdd \\HKEY_CURRENT_USER\\ | Software\\A\\B", "Open " + novo,
                                    "Count " + novo, "Add " + novo + " 1", "Set " + novo + " 1"}));
    EXPECT_EQ(busca({novo}), Colecao({QString("v")}));
}

TEST_F(ListaValores, RaizSemBarraInicialGanhaUma) {
    // (This registry knows keys only by the path they were created with, so the reopening
    // without the leading "\\" fails; what matters is the root the store asked for.)
    const QString novo = QStringLiteral("HKEY_CURRENT_USER\\X");
    EXPECT_THROW(r.GravaValores(reg, {"v"}, 0, {novo}), zub::Erro);
    EXPECT_TRUE(reg.log.contains("SubKeysAdd \\HKEY_CURRENT_USER\\ | X"));
}

TEST_F(ListaValores, LerChaveQueNaoExisteDaColecaoVazia) {
    // A missing key is not an error when reading: the result is an empty collection, and busca's
    // "lixo" item is gone.
    EXPECT_EQ(busca({"\\HKEY_CURRENT_USER\\Nada"}), Colecao());
}

TEST_F(ListaValores, PartesDoCaminhoSaoJuntadasComUmaBarra) {
    struct Caso {
        QVariantList partes;
        QString caminho;
    };
    // Parts are joined with exactly one backslash, whether or not the part before ends with one.
    // An empty first part adds nothing, and a non-text part such as 7 is written as its digits.
    const QList<Caso> casos = {
        {{"\\HKEY_CURRENT_USER\\A\\", "B"}, "\\HKEY_CURRENT_USER\\A\\B"},
        {{"\\HKEY_CURRENT_USER\\A", "B"}, "\\HKEY_CURRENT_USER\\A\\B"},
        {{"", "\\HKEY_CURRENT_USER\\B"}, "\\HKEY_CURRENT_USER\\B"},
        {{"\\HKEY_CURRENT_USER\\A", "B\\C", 7}, "\\HKEY_CURRENT_USER\\A\\B\\C\\7"},
    };
    for (const auto& c : casos) {
        reg.log.clear();
        busca(c.partes);
        EXPECT_EQ(reg.log.value(0), "Open " + c.caminho);
    }
}

TEST_F(ListaValores, Caracter128CortaALista) {
    // The list stops at the Chr128 character, so both "b" and the item "c" after it are lost.
    r.GravaValores(reg, {QString("a") + zub::Chr128() + "b", "c"}, 0, {Caminho});
    EXPECT_EQ(busca({Caminho}), Colecao({QString("a")}));
}

TEST_F(ListaValores, TextoSemFimPerdeOUltimoItem) {
    // Without C2 at the end, only the items followed by C1 are returned, and the last item is
    // dropped.
    reg.chaves[Caminho] = {{"1", QString("a") + C1 + "b", 7}};
    EXPECT_EQ(busca({Caminho}), Colecao({QString("a")}));
}

TEST_F(ListaValores, FalhasDoRegistroAoGravarSaoIgnoradas) {
    // The second chunk cannot be set: the call still succeeds, with the first chunk written.
    reg.falhas.insert("Add " + Caminho + " 2");
    // 16500 characters plus the end mark give chunks of 16000 and 501. Adding value 2 fails, and
    // the Set that follows also raises error 9 because value 2 does not exist. Both failures are
    // swallowed, so only chunk 1 is stored.
    r.GravaValores(reg, {QString(16500, 'q')}, 0, {Caminho});
    ASSERT_EQ(reg.chaves[Caminho].size(), 1);
    EXPECT_EQ(reg.chaves[Caminho][0].dado, QString(16000, 'q'));
    EXPECT_TRUE(reg.log.contains("Set " + Caminho + " 2")); // the next step still ran

    // A failed opening of a later chunk keeps the key opened for the chunk before.
    const QString outra = Caminho + "\\Outra";
    reg.criaChave(outra);
    reg.falhas.clear();
    reg.falhaNaVez["Open " + outra] = 2;
    // The first "Open" of outra succeeds for chunk 1 and the second, for chunk 2, throws. Chunk 2
    // is then written through the key kept from chunk 1, so the key ends up with two values, the
    // second of 501 characters.
    r.GravaValores(reg, {QString(16500, 'w')}, 0, {outra});
    EXPECT_EQ(reg.log.count("Open " + outra), 2);
    ASSERT_EQ(reg.chaves[outra].size(), 2);
    EXPECT_EQ(reg.chaves[outra][1].dado.size(), 501);
}

TEST_F(ListaValores, FalhaAoCriarChaveChegaAoChamador) {
    const QString novo = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Nova");
    reg.falhas.insert("SubKeysAdd \\HKEY_CURRENT_USER\\ | Software\\Nova");
    // Unlike failures on values, a failure while creating the missing key is passed on to the
    // caller.
    EXPECT_THROW(r.GravaValores(reg, {"v"}, 0, {novo}), zub::Erro);
}

TEST_F(ListaValores, FalhaDepoisDeCriarAChaveChegaAoChamadorComOsPedacosAnteriores) {
    const QString novo = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Nova");
    reg.falhas.insert("Add " + novo + " 1");
    // Here the key was created but adding chunk 1 failed: the error reaches the caller and the new
    // key is left with no values.
    EXPECT_THROW(r.GravaValores(reg, {"v"}, 0, {novo}), zub::Erro);
    EXPECT_TRUE(reg.chaves.contains(novo));
    EXPECT_TRUE(reg.chaves[novo].isEmpty());
}

TEST_F(ListaValores, FalhaAoLerDevolveOQueFoiLido) {
    // Chunk 1 ends with C1, so "a" and "b" are complete items and are returned even though reading
    // chunk 2 fails.
    reg.chaves[Caminho] = {{"1", QString("a") + C1 + "b" + C1, 7}, {"2", QString("c") + C2, 7}};
    reg.falhas.insert("Value " + Caminho + " 2");
    EXPECT_EQ(busca({Caminho}), Colecao({QString("a"), QString("b")}));
}

TEST_F(ListaValores, ItemSemTextoFalhaComErro13) {
    QVariantList lista;
    // An item that is itself a list cannot be made into text, so writing fails with error 13.
    lista.append(QVariant::fromValue(QVariantList{1, 2}));
    try {
        r.GravaValores(reg, lista, 0, {Caminho});
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 13);
    }
}

TEST_F(ListaValores, OutroRepositorioEmPedacosDe255) {
    OutroRepositorio outro;
    // This repository takes chunks of 255 characters. 299 characters plus the end mark are 300,
    // which split into 255 and 45. The chunk number is appended to the last part ("PosicaoForm1",
    // "PosicaoForm2"), and the 18 remaining parts are left empty.
    r.GravaValores(outro, {QString(299, 'k')}, 0, {"frmMDI", "PosicaoForm"});
    const QString vazias = QString("|").repeated(18);
    EXPECT_EQ(outro.log, QStringList({"GravaValor frmMDI|PosicaoForm1" + vazias + " 255",
                                      "GravaValor frmMDI|PosicaoForm2" + vazias + " 45"}));
    outro.log.clear();
    EXPECT_EQ(busca({"frmMDI", "PosicaoForm"}, &outro), Colecao({QString(299, 'k')}));
    // Reading asks for chunks until one comes back empty, so a list in two chunks costs a third
    // call.
    EXPECT_EQ(outro.log, QStringList({"BuscaValor frmMDI|PosicaoForm1" + vazias,
                                      "BuscaValor frmMDI|PosicaoForm2" + vazias,
                                      "BuscaValor frmMDI|PosicaoForm3" + vazias}));
}

TEST_F(ListaValores, OutroRepositorioTrocaONumeroDoFimAoPassarDe9) {
    OutroRepositorio outro;
    // 2555 characters plus the end mark are 2556, which make ten chunks of 255 and one of 6, so 11
    // calls. Chunk numbers keep growing past one digit ("WinStat10", "WinStat11"). Level -1 sends
    // every call to the system calls, so valores stays empty.
    r.GravaValores(outro, {QString(255 * 10 + 5, 'k')}, -1, {"WinStat"});
    ASSERT_EQ(outro.log.size(), 11);
    EXPECT_TRUE(outro.log[9].startsWith("GravaValorSistema WinStat10|"));
    EXPECT_TRUE(outro.log[10].startsWith("GravaValorSistema WinStat11|"));
    Colecao c;
    r.BuscaValores(outro, c, -1, {"WinStat"});
    EXPECT_EQ(c, Colecao({QString(255 * 10 + 5, 'k')}));
    EXPECT_TRUE(outro.valores.isEmpty());
}

TEST_F(ListaValores, OutroRepositorioSemNadaGuardadoFazUmaChamada) {
    OutroRepositorio outro;
    // With nothing stored, the first empty answer ends the reading after a single call.
    EXPECT_EQ(busca({"x"}, &outro), Colecao());
    EXPECT_EQ(outro.log.size(), 1);
}

TEST_F(ListaValores, OutroRepositorioAceitaDe1A20Partes) {
    OutroRepositorio outro;
    QVariantList vinte;
    for (int i = 0; i < 20; ++i)
        vinte.append(QString::number(i));
    // Twenty parts, the most this repository takes, are accepted. Both 21 parts and no parts at
    // all fail with error 9 when writing, and also fail when reading.
    r.GravaValores(outro, {"v"}, 0, vinte);
    QVariantList vinteEUma = vinte;
    vinteEUma.append("x");
    for (const QVariantList& partes : {vinteEUma, QVariantList()}) {
        try {
            r.GravaValores(outro, {"v"}, 0, partes);
            ADD_FAILURE() << "sem erro";
        } catch (const zub::Erro& e) {
            EXPECT_EQ(e.numero(), 9);
        }
        Colecao c;
        EXPECT_THROW(r.BuscaValores(outro, c, 0, partes), zub::Erro);
    }
}

TEST_F(ListaValores, ColecoesIguais) {
    // The collections must match in count and order, and each pair of items in kind and value.
    // Text is compared case-sensitively, and a number never equals its text.
    EXPECT_TRUE(r.ColecoesIguais({}, {}));
    EXPECT_TRUE(r.ColecoesIguais({QString("a"), 2}, {QString("a"), 2}));
    EXPECT_FALSE(r.ColecoesIguais({QString("x")}, {QString("X")}));
    EXPECT_FALSE(r.ColecoesIguais({QString("a")}, {QString("a"), QString("b")}));
    EXPECT_FALSE(r.ColecoesIguais({2}, {QString("2")}));
    EXPECT_FALSE(r.ColecoesIguais({2}, {qlonglong(2)})); // Integer and Long are different kinds
    EXPECT_TRUE(r.ColecoesIguais({2.5}, {2.5}));
    EXPECT_FALSE(r.ColecoesIguais({2.5}, {2.25}));
}
