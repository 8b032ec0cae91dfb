// The parametrisation written in one transaction over both databases: provider types with
// their row marks, the code lists with their in-use test, and the globals and tools that
// follow only a committed write.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/Parametrizacao.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

// Each test starts from an installation whose configuration database holds known Geral,
// TipoPrestador and ConfigDados rows, and then opens the program, so every expectation below is
// traced from these rows.
class Parametros : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        // Each Geral row carries a distinct value, 1 to 5, so a value read into the wrong field
        // shows. The two types have different flag patterns. The Urgencia codes are stored out of
        // order, only Auxiliar has Flag 1, and the TR 99 row belongs to no list, so a full write
        // deletes it.
        sql(arquivoConfiguracao(),
            "DELETE FROM Geral; INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 1), "
            "(35, 'Validade', 2), (55, 'Validade', 3), (75, 'Sequencia', 4), (85, 'Sequencia', 5);"
            "DELETE FROM TipoPrestador;"
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Clínica', 1, 1, 1, 1, 0, 0, 0), ('05', 'Hospital', 1, 0, 1, 0, 0, 1, 1);"
            "DELETE FROM ConfigDados;"
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
            "(75, 'Urgencia', '03', 'Eletiva', 0), (75, 'Urgencia', '01', 'Urgente', 0), "
            "(85, 'Auxiliar', '02', 'Segundo', 1), (99, 'Outro', '1', 'fora das listas', 0)");
        abrePrograma();
        // The global starts at "0" so the tests can see whether a write turned it into "1" or left
        // it alone.
        sFazRecursoEletronico = QStringLiteral("0");
    }

    // Everything loaded as the form loads it.
    static Parametrizacao carrega() {
        // Loads the parametrisation first, then one list for each leaf node of NosCodigos, keyed
        // by the node's chave; nodes that are not leaves get no entry.
        Parametrizacao p = CarregaParametrizacao();
        for (const NoCodigos& no : NosCodigos())
            if (no.folha())
                p.listas.insert(no.chave, CarregaCodigos(no));
        return p;
    }
    // Each reader returns the stored rows as text in a fixed order, so a before-and-after
    // comparison by QList equality does not depend on insertion order.
    QList<QStringList> tipos() {
        return linhas(arquivoConfiguracao(),
                      "SELECT Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85 "
                      "FROM TipoPrestador ORDER BY Codigo");
    }
    QList<QStringList> codigos() {
        return linhas(
            arquivoConfiguracao(),
            "SELECT TR, DescrDado, Valor, Descricao, Flag FROM ConfigDados ORDER BY TR, DescrDado, Valor");
    }
    QList<QStringList> geral() {
        return linhas(arquivoConfiguracao(), "SELECT TR, Campo, Valor FROM Geral ORDER BY TR");
    }
    QList<QStringList> prestador() {
        // Unlike the other readers, this one reads the provider database, so a write is checked in
        // both databases.
        return linhas(arquivoPrestador(), "SELECT TipoRelat, fazRecursoEletronico FROM Prestador");
    }
};

TEST_F(Parametros, CarregaListasEmOrdemDeCodigo) {
    const Parametrizacao p = carrega();
    // The Validade rows of TR 25, 35 and 55 fill validConsulta, validAtend and validPronto, and
    // the Sequencia rows of TR 75 and 85 fill seqHosp and seqAmbu.
    EXPECT_EQ(p.validConsulta, 1);
    EXPECT_EQ(p.validAtend, 2);
    EXPECT_EQ(p.validPronto, 3);
    EXPECT_EQ(p.seqHosp, 4);
    EXPECT_EQ(p.seqAmbu, 5);
    ASSERT_EQ(p.tipos.size(), 2);
    // Types are read in code order, so "02" is at index 0 and "05" at index 1.
    EXPECT_EQ(p.tipos[1].codigo, "05");
    // A freshly loaded row has a blank mark; 'I' and 'X' appear only after edits.
    EXPECT_EQ(p.tipos[1].marca, QLatin1Char(' '));
    // The seven flags follow the columns CGC, CPF, TR25, TR35, TR55, TR75 and TR85; the Hospital
    // row holds 1,0,1,0,0,1,1.
    const std::array<bool, 7> hospital{true, false, true, false, false, true, true};
    EXPECT_EQ(p.tipos[1].flags, hospital);
    // The Urgencia codes were stored as '03' then '01' but are loaded sorted by code.
    const QList<EntradaCodigo> urg = p.listas.value("*753").entradas;
    ASSERT_EQ(urg.size(), 2);
    EXPECT_EQ(urg[0].codigo, "01");
    EXPECT_EQ(urg[1].codigo, "03");
    // The Auxiliar row's Flag 1 is loaded as inclui true.
    EXPECT_TRUE(p.listas.value("*851").entradas.value(0).inclui);
    EXPECT_EQ(NosCodigos().size(), 28);
}

TEST_F(Parametros, GravaTudoENaoDeixaListaAlheia) {
    Parametrizacao p = carrega();
    // NumeroCaixa turns box text into a number: "07" becomes 7 and empty becomes 0, as the Geral
    // rows after the write show.
    p.validConsulta = NumeroCaixa("07");
    p.validPronto = NumeroCaixa("");
    p.tipoRelat = 1;
    p.fazRecurso = true;
    p.listas["*35"].entradas << EntradaCodigo{"00012345", "Material", true}; // flag only on Auxiliar
    // Clearing "*753" deletes both Urgencia rows, and the TR 99 row that no list owns goes too, so
    // only the two rows below remain.
    p.listas["*753"].entradas.clear();
    bool mostrado = false;
    // Calls are cleared first so that only the calls made by the write are compared.
    m_servicos->chamadas.clear();
    // A successful write returns an empty result, and the callback must receive true.
    EXPECT_FALSE(GravaParametrizacao(p, [&](bool v) { mostrado = v; }));
    EXPECT_EQ(geral(), (QList<QStringList>{{"25", "Validade", "7"},
                                           {"35", "Validade", "2"},
                                           {"55", "Validade", "0"},
                                           {"75", "Sequencia", "4"},
                                           {"85", "Sequencia", "5"}}));
    EXPECT_EQ(codigos(), (QList<QStringList>{{"35", "HonMtMd", "00012345", "Material", "0"},
                                             {"85", "Auxiliar", "02", "Segundo", "1"}}));
    EXPECT_EQ(prestador(), (QList<QStringList>{{"1", "1"}}));
    EXPECT_EQ(iTipoRelat, 1);
    EXPECT_EQ(sFazRecursoEletronico, "1");
    EXPECT_TRUE(mostrado);
    // The write makes exactly one service call.
    EXPECT_EQ(m_servicos->chamadas, QStringList{"ControlaAcessoPastas:2"});
}

TEST_F(Parametros, FalhaAoGravarListaNaoMudaNada) {
    // The trigger aborts only the insert of code '99', so the other changes of the same write have
    // already been run by then; the checks below show that all of them were undone.
    sql(arquivoConfiguracao(), "CREATE TRIGGER falha BEFORE INSERT ON ConfigDados WHEN NEW.Valor = '99' "
                               "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    const auto antesTipos = tipos();
    const auto antesCodigos = codigos();
    const auto antesGeral = geral();
    const auto antesPrestador = prestador();
    const int relatAntes = iTipoRelat;
    const int chamadasAntes = static_cast<int>(m_servicos->chamadas.size());

    Parametrizacao p = carrega();
    p.validConsulta = 9;
    // 1 - relatAntes swaps 0 and 1, so the value differs whatever it was before.
    p.tipoRelat = 1 - relatAntes;
    p.fazRecurso = true;
    // Pending changes are made in every part (a new type, a removal and a list entry), so the
    // failing insert comes after several other writes.
    GravaTipo(p, true, -1, "7", "Novo", {true, false, false, false, false, false, false});
    RemoveTipo(p, 0);
    p.listas["*762"].entradas << EntradaCodigo{"99", "", false};
    bool chamado = false;
    // erroDe returns the code of the error the lambda raised; a non-zero value means
    // GravaParametrizacao threw instead of returning a refusal.
    EXPECT_NE(erroDe([&] { GravaParametrizacao(p, [&](bool) { chamado = true; }); }), 0);

    EXPECT_EQ(tipos(), antesTipos);
    EXPECT_EQ(codigos(), antesCodigos);
    EXPECT_EQ(geral(), antesGeral);
    EXPECT_EQ(prestador(), antesPrestador);
    EXPECT_EQ(iTipoRelat, relatAntes);
    // The global is still the "0" set in SetUp, because the globals follow only a committed write.
    EXPECT_EQ(sFazRecursoEletronico, "0");
    EXPECT_FALSE(chamado);
    EXPECT_EQ(m_servicos->chamadas.size(), chamadasAntes);
}

TEST_F(Parametros, ListaQueNaoCarregouRecusaSemApagar) {
    Parametrizacao p = carrega();
    // An empty ListaCodigos stands for a list whose loading failed. The write must refuse it
    // rather than delete the stored Urgencia rows.
    p.listas["*753"] = ListaCodigos{}; // its loading failed
    const auto antes = codigos();
    const auto r = GravaParametrizacao(p);
    ASSERT_TRUE(r);
    // The refusal names the list by its display name, and the stored codes are unchanged.
    EXPECT_TRUE(r->mensagem.contains("Urgência")) << r->mensagem.toStdString();
    EXPECT_EQ(codigos(), antes);
}

TEST_F(Parametros, RemoverEIncluirOMesmoTipoDeixaUmaLinhaNova) {
    Parametrizacao p = carrega();
    RemoveTipo(p, 1); // "05", stored
    // Once "05" is removed from p.tipos, ConfereTipo accepts it again for an inclusion.
    ASSERT_TRUE(ConfereTipo(p, true, "05", true, false).isEmpty());
    const std::array<bool, 7> novos{false, true, false, true, true, false, false};
    // "5" is padded to "05". The table ends with a single "05" row whose flags
    // false,true,false,true,true,false,false are stored as CGC 0, CPF 1, TR25 0, TR35 1, TR55 1,
    // TR75 0, TR85 0.
    GravaTipo(p, true, -1, "5", "Hospital Dia", novos);
    EXPECT_FALSE(GravaParametrizacao(p));
    EXPECT_EQ(tipos(), (QList<QStringList>{{"02", "Clínica", "1", "1", "1", "1", "0", "0", "0"},
                                           {"05", "Hospital Dia", "0", "1", "0", "1", "1", "0", "0"}}));
}

TEST_F(Parametros, MarcasDosTiposEDescricoesComAspas) {
    Parametrizacao p = carrega();
    // With inclusion true and index -1, GravaTipo adds a row and returns its index; "0" is padded
    // to "00".
    const int novo =
        GravaTipo(p, true, -1, "0", "Lab \"Sul\" d'Oeste", {true, true, false, false, false, false, false});
    EXPECT_EQ(p.tipos[novo].codigo, "00");
    GravaTipo(p, false, novo, "00", "Lab \"Sul\" d'Oeste", {true, true, true, false, false, false, false});
    EXPECT_EQ(p.tipos[novo].marca, QLatin1Char('I')); // edited again: still inserted at OK
    // Editing a stored row marks it 'X'.
    GravaTipo(p, false, 0, "02", "Clínica 'A'", {false, true, false, false, false, false, false});
    EXPECT_EQ(p.tipos[0].marca, QLatin1Char('X'));
    RemoveTipo(p, novo);
    EXPECT_TRUE(p.tiposRemovidos.isEmpty()); // an added row leaves no trace
    GravaTipo(p, true, -1, "3", "Ótica \"X\"", {true, false, false, false, false, false, false});
    p.listas["*751"].entradas << EntradaCodigo{"04", "O'Brien \"aux\"", true};
    // Descriptions holding both kinds of quote are stored and read back unchanged. After the
    // reload the types are "02", "03" and "05", because the added "00" was removed before the
    // write.
    EXPECT_FALSE(GravaParametrizacao(p));
    const Parametrizacao lido = carrega();
    ASSERT_EQ(lido.tipos.size(), 3);
    EXPECT_EQ(lido.tipos[0].descricao, "Clínica 'A'");
    EXPECT_EQ(lido.tipos[1].descricao, "Ótica \"X\"");
    EXPECT_EQ(lido.listas.value("*751").entradas, (QList<EntradaCodigo>{{"04", "O'Brien \"aux\"", true}}));
}

TEST_F(Parametros, ConfereTipoDoDialogo) {
    const Parametrizacao p = carrega();
    // The blank code, and codes already present ("5" padded to "05", and "02"), are refused on
    // txtCodigo. A type with neither CGC nor CPF is refused on chkCGC, whether it is being added
    // or edited.
    struct Caso {
        bool inclusao;
        const char* codigo;
        bool cgc, cpf;
        const char* campo; // empty: accepted
    } casos[] = {
        {true, "  ", true, false, "txtCodigo"},
        {true, "5", true, false, "txtCodigo"}, // "05" is there
        {true, "02", true, false, "txtCodigo"},
        {true, "0", true, false, ""}, // nothing reads zero yet
        {true, "7", false, false, "chkCGC"},
        {false, "05", false, true, ""}, // editing does not test the code
        {false, "05", false, false, "chkCGC"},
    };
    for (const Caso& c : casos) {
        const Recusas r = ConfereTipo(p, c.inclusao, c.codigo, c.cgc, c.cpf);
        // Only the field of the first refusal is compared; an empty string stands for no refusal.
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().campo, QString::fromUtf8(c.campo)) << c.codigo;
    }
}

TEST_F(Parametros, ConfereCodigoPreencheComZeros) {
    Parametrizacao p = carrega();
    // NoPorChave returns a pointer, which is dereferenced directly because "*753" is a known node.
    const NoCodigos& urg = *NoPorChave("*753");
    QString c = "5";
    // ConfereCodigo pads c in place to the node's width: "5" becomes "05" in "*753", and "123"
    // becomes "00000123" in "*35".
    EXPECT_TRUE(ConfereCodigo(p.listas.value("*753"), urg, c).isEmpty());
    EXPECT_EQ(c, "05");
    c = "3"; // "03" is in the list
    EXPECT_EQ(ConfereCodigo(p.listas.value("*753"), urg, c).value(0).mensagem, "Código já cadastrado.");
    c = "";
    EXPECT_EQ(ConfereCodigo(p.listas.value("*753"), urg, c).value(0).mensagem,
              "Código é um campo obrigatório.");
    c = "123";
    EXPECT_TRUE(ConfereCodigo(p.listas.value("*35"), *NoPorChave("*35"), c).isEmpty());
    EXPECT_EQ(c, "00000123");
    EXPECT_EQ(NoPorChave("*752")->largura, 1);
    // LinhaCodigo joins the code and the trimmed description with " - "; a blank description
    // leaves the code alone.
    EXPECT_EQ(LinhaCodigo({"05", "   ", false}), "05");
    EXPECT_EQ(LinhaCodigo({"05", " Eletiva ", false}), "05 - Eletiva");
}

TEST_F(Parametros, CodigoEmUsoSoPorContaGuardada) {
    // Rows with Tmp 0 are saved bills and the Tmp 1 row is the unsaved one: Urgencia 3, Auxiliar 7
    // and ViasAcesso 1 count as in use, while 4, 8 and 2 do not.
    sql(arquivoPrestador(),
        "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, Urgencia, Auxiliar, ViasAcesso) "
        "VALUES (0, 2026, 1, 1, 1, 3, 7, 1), (1, 2026, 1, 2, 1, 4, 8, 2);"
        "INSERT INTO DespesasAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, Urgencia) "
        "VALUES (0, 2026, 1, 1, 1, 1, 6);");
    struct Caso {
        const char* no;
        const char* codigo;
        bool emUso;
    } casos[] = {
        {"*753", "03", true}, {"*753", "04", false}, // only in an unsaved bill
        {"*751", "07", true}, {"*754", "01", true},  {"*754", "02", false}, {"*853", "03", false},
        {"*862", "06", true}, {"*762", "06", false}, {"*761", "06", false}, // fee codes are never in use
    };
    // The integer 3 stored in a bill column matches the list code "03".
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoEmUso(*NoPorChave(c.no), c.codigo), c.emUso) << c.no << " " << c.codigo;
}

TEST_F(Parametros, TipoDoPrestadorAtualEmUso) {
    EXPECT_TRUE(TipoEmUso("02"));
    // "2" is accepted as the current provider's type "02".
    EXPECT_TRUE(TipoEmUso("2"));
    EXPECT_FALSE(TipoEmUso("05"));
}

} // namespace
