// The note editing frame against a provider database: the save of a new and of a stored note,
// the renumbering of the lines, the change stamp, a failure in the middle of the save, the
// reading of a stored note, and the checks of OK of a consultation note as one table.
#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Gravacao.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/tests/BancoNotas.h"

#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

// Two registration numbers the line checks accept. M2 begins with a zero, which the integer column
// drops (it is stored as 123456789015); reading the note back puts the zero back, as the tests
// below check.
const QString M1 = QStringLiteral("1000000000017");
const QString M2 = QStringLiteral("0123456789015");

// Fixture over the provider database of BancoNotas. abre reads a stored consultation note back
// into an editing object. Nova builds an unsaved note that holds only its period and number, and
// each test then adds the lines.
class EdicaoNota : public BancoNotas {
protected:
    // Only the Lote is set before CarregaNota, which fills in everything else. A failed load is
    // reported, but the test goes on with the partly filled note.
    NotaEmEdicao abre(qint64 lote) {
        NotaEmEdicao n;
        n.lote = lote;
        EXPECT_TRUE(CarregaNota(TipoConsulta(), n));
        return n;
    }

    // No Lote is set here, so the note counts as new until a save succeeds. The failed-save test
    // below depends on this: after the throw, inclusao is still true and the Lote is still 0.
    static NotaEmEdicao Nova(const QString& mesAno = "11/2026", const QString& numero = "007") {
        NotaEmEdicao n;
        n.mesAno = mesAno;
        n.numero = numero;
        return n;
    }
};

TEST_F(EdicaoNota, NotaNovaComDuasLinhasGravaCabecalhoELinhas) {
    NotaEmEdicao n = Nova();
    // Day "3" here and day "04" below are both written as plain numbers, 3 and 4, as the expected
    // rows show.
    n.linhas.adiciona(LinhaConsulta{"Ana Souza", M1, "3"}.colunas());
    n.linhas.adiciona(LinhaConsulta{"Bruno D'Ávila \"Bia\"", M2, "04"}.colunas());
    // An empty list of refusals means the save went through.
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());

    // The first consultation note of the database gets Lote 1, and carries a stamp.
    EXPECT_EQ(n.lote, 1);
    // The note is no longer an inclusion, so a second save updates the same Lote instead of taking
    // a new one.
    EXPECT_FALSE(n.inclusao);
    const auto c = cabecalho(1);
    ASSERT_EQ(c.size(), 1);
    // The header columns are year, month, number and the transmitted flag. The number "007" is
    // stored as 7, and a new note starts as not transmitted ("0").
    EXPECT_EQ(c[0].mid(0, 4), (QStringList{"2026", "11", "7", "0"}));
    // The stamp comes from the fixture's clock, so the written text can be compared exactly.
    EXPECT_EQ(c[0][4], TextoCarimbo(relogio().agora()));
    // The note keeps the stamp it wrote. The next save compares this stamp with the database to
    // detect a save made elsewhere.
    EXPECT_EQ(n.carimbo, TextoCarimbo(relogio().agora()));
    // The name goes in as typed, apostrophe and quotes included.
    EXPECT_EQ(linhas25(1), (QList<QStringList>{{"1", "3", "1000000000017", "Ana Souza"},
                                               {"2", "4", "123456789015", "Bruno D'Ávila \"Bia\""}}));
    // The list now holds the stored lines, unchanged.
    EXPECT_EQ(n.linhas.linha(1).tag(), " 02");
}

TEST_F(EdicaoNota, LoteContadoPorTipoDeRegistro) {
    // Neither of these rows counts toward the new Lote: one is of record type 55, and the other
    // has Tmp 1.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 55, 2026, 11, 1, 40)");
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (1, 25, 2026, 11, 1, 90)");
    // The stored consultation note at Lote 4 is the only one that counts, so the new note gets 4 +
    // 1 = 5, not 41 or 91.
    guarda(4, 1);
    NotaEmEdicao n = Nova("11/2026", "008");
    n.linhas.adiciona(LinhaConsulta{"Ana", M1, "1"}.colunas());
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(n.lote, 5);
}

TEST_F(EdicaoNota, RenumeracaoDoExemplo) {
    // Stored 01 to 04: remove 02, then the new 02 (stored as 03), save.
    guarda(9, 4);
    NotaEmEdicao n = abre(9);
    n.linhas.remove(1);
    n.linhas.remove(1);
    EXPECT_EQ(n.linhas.tagRemovidas(), "02,03");
    EXPECT_EQ(n.linhas.linha(1).tag(), "X04");
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(linhas25(9), (QList<QStringList>{{"1", "1", "1000000000017", "Nome 1"},
                                               {"2", "4", "1000000000017", "Nome 4"}}));
    // A successful save empties the removal list, so a later save does not delete those sequences
    // again.
    EXPECT_EQ(n.linhas.tagRemovidas(), "");
}

TEST_F(EdicaoNota, NotaGuardadaRenumeraEAcrescentaNaMesmaGravacao) {
    guarda(3, 3);
    NotaEmEdicao n = abre(3);
    n.linhas.remove(0);
    n.linhas.adiciona(LinhaConsulta{"Nova", M2, "9"}.colunas());
    n.linhas.edita(0, LinhaConsulta{"Nome 2 corrigido", M1, "2"}.colunas());
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(linhas25(3), (QList<QStringList>{{"1", "2", "1000000000017", "Nome 2 corrigido"},
                                               {"2", "3", "1000000000017", "Nome 3"},
                                               {"3", "9", "123456789015", "Nova"}}));
    // Saving marks the stored note as not transmitted; the key is kept.
    EXPECT_EQ(cabecalho(3)[0].mid(0, 4), (QStringList{"2026", "11", "7", "0"}));
}

TEST_F(EdicaoNota, NumeroEPeriodoReescritosSoQuandoMudam) {
    guarda(3, 1);
    NotaEmEdicao n = abre(3);
    EXPECT_EQ(n.mesAno, "11/2026");
    EXPECT_EQ(n.numero, "007");
    // Right after loading, the period and number equal the loaded ones.
    EXPECT_FALSE(n.chaveMudou());
    n.numero = "012";
    n.mesAno = "10/2026";
    EXPECT_TRUE(n.chaveMudou());
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    // Both parts of the key are rewritten: year and month from "10/2026", and number 12 from
    // "012".
    EXPECT_EQ(cabecalho(3)[0].mid(0, 3), (QStringList{"2026", "10", "12"}));
    // After the save, the new period and number become the loaded ones, so nothing counts as
    // changed any more.
    EXPECT_FALSE(n.chaveMudou());
}

TEST_F(EdicaoNota, CarimboDeOutroUsuarioRecusaENaoGravaNada) {
    guarda(5, 2);
    NotaEmEdicao n = abre(5);
    n.linhas.remove(0);
    // Another workstation saved the note after it was opened here.
    bdPrestador.executa(
        "UPDATE NotaDes SET CtrDatAlt = '2026-12-12T09:00:00.000' WHERE Lote = 5 AND TR = 25");
    // The lines as they were before the refused save, used to show that it wrote nothing.
    const auto antes = linhas25(5);
    const Recusas r = GravaNota(TipoConsulta(), n);
    ASSERT_EQ(r.size(), 1);
    // The save returns the single stamp-conflict refusal, with its fixed text and title.
    EXPECT_EQ(r[0], RecusaRegistroAlterado());
    EXPECT_EQ(r[0].mensagem,
              "Este registro foi alterado por outro usuário. Você não poderá salvar as alterações!");
    EXPECT_EQ(r[0].titulo, "Módulo de Segurança");
    EXPECT_EQ(linhas25(5), antes);
    EXPECT_EQ(cabecalho(5)[0][3], "1"); // still transmitted
    EXPECT_EQ(cabecalho(5)[0][4], "2026-12-12T09:00:00.000");
    // The note keeps the stamp it read when it was opened; the newer stamp found in the database
    // is not taken over.
    EXPECT_EQ(n.carimbo, QStringLiteral("2026-01-01T00:00:00.000"));
}

TEST_F(EdicaoNota, FalhaNoMeioDaGravacaoDeixaBancoECarimboComoEstavam) {
    guarda(6, 3);
    NotaEmEdicao n = abre(6);
    n.linhas.remove(0);
    n.linhas.adiciona(LinhaConsulta{"Falha", M1, "5"}.colunas());
    // The insert of the new line fails, after the deletion and the renumbering have run.
    bdPrestador.executa("CREATE TEMP TRIGGER falha BEFORE INSERT ON NotaLan25 WHEN NEW.Nome = 'Falha' "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    // A snapshot of the lines and header. After the throw both must still equal it, which shows
    // that the deletion of 01 and the renumbering, both run before the failing insert, did not
    // stay.
    const auto antesLinhas = linhas25(6);
    const auto antesCabecalho = cabecalho(6);
    // The database failure surfaces as a thrown Erro, not as a refusal.
    EXPECT_THROW(GravaNota(TipoConsulta(), n), Erro);
    EXPECT_EQ(linhas25(6), antesLinhas);
    EXPECT_EQ(cabecalho(6), antesCabecalho);
    // Neither the note's stamp nor its removal list moved. A retry therefore runs the same
    // deletion and passes the stamp check.
    EXPECT_EQ(n.carimbo, QStringLiteral("2026-01-01T00:00:00.000"));
    EXPECT_EQ(n.linhas.tagRemovidas(), "01");

    // Saving again once the cause is gone passes the stamp check: nothing was stamped.
    bdPrestador.executa("DROP TRIGGER falha");
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(linhas25(6), (QList<QStringList>{{"1", "2", "1000000000017", "Nome 2"},
                                               {"2", "3", "1000000000017", "Nome 3"},
                                               {"3", "5", "1000000000017", "Falha"}}));
}

// A new note whose only line fails to insert.
TEST_F(EdicaoNota, FalhaNaNotaNovaNaoGuardaCabecalhoENemMudaOLote) {
    NotaEmEdicao n = Nova();
    n.linhas.adiciona(LinhaConsulta{"Falha", M1, "5"}.colunas());
    bdPrestador.executa("CREATE TEMP TRIGGER falha BEFORE INSERT ON NotaLan25 "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    EXPECT_THROW(GravaNota(TipoConsulta(), n), Erro);
    // The note is still an inclusion with Lote 0, and no header row is left behind, so the retry
    // below takes Lote 1 as if the first attempt never happened.
    EXPECT_TRUE(n.inclusao);
    EXPECT_EQ(n.lote, 0);
    EXPECT_EQ(le("SELECT COUNT(*) FROM NotaDes")[0][0], "0");
    bdPrestador.executa("DROP TRIGGER falha");
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(n.lote, 1);
    EXPECT_EQ(le("SELECT COUNT(*) FROM NotaDes")[0][0], "1");
}

TEST_F(EdicaoNota, ColunasNumericasVaziasENulas) {
    // A stored line without day or number is shown as "00" and "", renumbered and saved.
    guarda(8, 2);
    bdPrestador.executa("UPDATE NotaLan25 SET Dia = NULL, Matricula = NULL WHERE Lote = 8 AND Sequencia = 2");
    NotaEmEdicao n = abre(8);
    // The columns are day, registration and name. A Null day reads as "00" and a Null registration
    // as empty.
    EXPECT_EQ(n.linhas.linha(1).colunas, (QStringList{"00", "", "Nome 2"}));
    n.linhas.remove(0);
    // A new line with both numeric columns empty.
    n.linhas.adiciona({"", "", "Sem valores"});
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    EXPECT_EQ(linhas25(8),
              (QList<QStringList>{{"1", "0", "NULL", "Nome 2"}, {"2", "NULL", "NULL", "Sem valores"}}));
}

TEST_F(EdicaoNota, MatriculaGuardadaVoltaComTrezeDigitos) {
    NotaEmEdicao n = Nova();
    n.linhas.adiciona(LinhaConsulta{"Ana", M2, "3"}.colunas());
    ASSERT_TRUE(GravaNota(TipoConsulta(), n).isEmpty());
    // Reads the saved note back from the database by the Lote it was given.
    NotaEmEdicao r = abre(n.lote);
    // The leading zero of M2 is back, giving thirteen digits as typed, and day "3" is shown as
    // "03".
    EXPECT_EQ(r.linhas.linha(0).colunas, (QStringList{"03", M2, "Ana"}));
    // So the line dialog accepts it again.
    EXPECT_TRUE(CriticaConsulta(LinhaConsulta::De(r.linhas.linha(0)), r.mesAno).isEmpty());
}

TEST_F(EdicaoNota, NotaInexistente) {
    NotaEmEdicao n;
    n.lote = 77;
    // Nothing is stored at Lote 77 yet.
    EXPECT_FALSE(CarregaNota(TipoConsulta(), n));
    // A note of another record type with that Lote is not this one.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 55, 2026, 11, 1, 77)");
    // The type-55 row at Lote 77 is not loaded as a consultation note.
    EXPECT_FALSE(CarregaNota(TipoConsulta(), n));
}

TEST_F(EdicaoNota, ItemDaPasta) {
    NotaEmEdicao n = Nova("03/2026", "7");
    n.lote = 12;
    const ItemNotaGravada i = ItemDaNota(TipoConsulta(), n);
    // The folder item has category "AEnviar", the Lote as its tag, and year, month and number as
    // its columns. The number is padded to three digits, so "7" becomes "007".
    EXPECT_EQ(i.categoria, "AEnviar");
    EXPECT_EQ(i.tag, "12");
    EXPECT_EQ(i.colunas, (QStringList{"2026", "03", "007"}));
}

// PeriodoForaDaValidade with validity of 0, 1 and 2 years against a fixed today of 15/03/2006. The
// month that lies exactly the given number of years back still passes, and the month before it is
// out.
TEST(Validade, FormulaDoPeriodo) {
    const QDate t(2006, 3, 15);
    struct Caso {
        const char* periodo;
        int anos;
        bool fora;
    };
    const Caso casos[] = {
        {"03/2005", 1, false},                       // 364 / 365
        {"02/2005", 1, true},                        // 392 / 365
        {"03/2006", 0, false}, {"02/2006", 0, true}, // 27 / 365
        {"03/2004", 2, false}, {"02/2004", 2, true}, // 729 and 758 days
    };
    // The streamed period and years name the row that fails.
    for (const Caso& c : casos)
        EXPECT_EQ(PeriodoForaDaValidade(c.periodo, c.anos, t), c.fora) << c.periodo << " " << c.anos;
    // Exactly at the limit (365 and 730 days, across a 29 February) the period is still valid;
    // the month before is out.
    const struct {
        QDate hoje;
        const char* periodo;
        int anos;
        bool fora;
    } limites[] = {
        {QDate(2004, 3, 15), "03/2003", 1, false},
        {QDate(2004, 3, 15), "02/2003", 1, true},
        {QDate(2005, 3, 1), "03/2003", 2, false},
        {QDate(2005, 3, 1), "02/2003", 2, true},
    };
    // Today changes from row to row here, so the date is printed too when a row fails.
    for (const auto& c : limites)
        EXPECT_EQ(PeriodoForaDaValidade(c.periodo, c.anos, c.hoje), c.fora)
            << c.periodo << " " << c.anos << " " << c.hoje.toString(Qt::ISODate).toStdString();
}

// The checks of OK, in their order, with their exact texts. Today is 12/12/2026; the validity
// of type 25 is one year.
TEST_F(EdicaoNota, RegrasDoCabecalhoEmOrdem) {
    // A stored note at Lote 2 numbered 7 in 11/2026. The duplicate-number cases below collide with
    // it.
    guarda(2, 1, "2026-01-01T00:00:00.000", 7, 11, 2026, false);
    struct Caso {
        const char* nome;
        std::function<void(NotaEmEdicao&)> prepara;
        const char* regra;
        Recusa esperada;
    };
    // Adds one line with the given day; its other values are fixed ones the line checks accept.
    const auto linha = [](NotaEmEdicao& n, const char* dia) {
        n.linhas.adiciona(LinhaConsulta{"Ana", M1, dia}.colunas());
    };
    const QString lista = "lvwReferencias";
    // The duplicate-number and no-lines refusals point at a field but do not select its text.
    Recusa duplicada =
        Recusa::Campo("txtNumero", "Já existe uma consulta médica correspondente a este número, mês e ano.");
    duplicada.selecionaTexto = false;
    Recusa semLinhas = Recusa::Campo(lista, "Informe os lançametos.");
    semLinhas.selecionaTexto = false;
    // Every case starts from a new note of 11/2026 numbered 005 with no lines. regra names the
    // rule that must refuse; an empty name means the note passes.
    const Caso casos[] = {
        {"número vazio", [](NotaEmEdicao& n) { n.numero = ""; }, "número vazio",
         Recusa::Campo("txtNumero", "Informe o número da nota.")},
        {"número zero", [](NotaEmEdicao& n) { n.numero = "000"; }, "número zero",
         Recusa::Campo("txtNumero", "O número da nota não pode ser zero.")},
        {"período vazio", [](NotaEmEdicao& n) { n.mesAno = "__/____"; }, "período",
         Recusa::Campo("mskMesAno", "Informe o Mes/Ano.")},
        {"período incompleto", [](NotaEmEdicao& n) { n.mesAno = "1_/2026"; }, "período",
         Recusa::Campo("mskMesAno", "Informe o Mes/Ano no formato MM/AAAA.")},
        {"mês 13", [](NotaEmEdicao& n) { n.mesAno = "13/2026"; }, "período",
         Recusa::Campo("mskMesAno", "Mês inválido.")},
        {"período futuro", [](NotaEmEdicao& n) { n.mesAno = "01/2027"; }, "período",
         Recusa::Campo("mskMesAno",
                       "Mes e Ano (01/2027) não pode ser superior ao Mes e Ano atual (12/2026).")},
        {"fora da validade", [](NotaEmEdicao& n) { n.mesAno = "11/2025"; }, "validade",
         Recusa::Campo("mskMesAno", "Validade do período inválida")},
        {"dentro da validade",
         [&](NotaEmEdicao& n) {
             // 12/2025 is still within one year of 12/12/2026, while 11/2025 above is not.
             n.mesAno = "12/2025";
             n.numero = "001";
             linha(n, "31");
         },
         "", Recusa{}},
        {"dia fora do mês",
         [&](NotaEmEdicao& n) {
             // February 2026 has 28 days. The first line passes, and the second, at index 1, is
             // the one refused.
             n.mesAno = "02/2026";
             linha(n, "28");
             linha(n, "31");
         },
         "dias das linhas", Recusa::Linha(lista, 1, "Dia inválido.", "Consulta Médica")},
        {"data futura",
         [&](NotaEmEdicao& n) {
             // Day 13 of the current month is one day after today.
             n.mesAno = "12/2026";
             linha(n, "13");
         },
         "dias das linhas",
         Recusa::Linha(lista, 0,
                       "Data de consulta (13/12/2026) não pode ser superior a data atual (12/12/2026).",
                       "Consulta Médica")},
        {"hoje passa",
         [&](NotaEmEdicao& n) {
             n.mesAno = "12/2026";
             // A line dated today is accepted.
             linha(n, "12");
         },
         "", Recusa{}},
        {"sem linhas", [](NotaEmEdicao&) {}, "sem linhas", semLinhas},
        {"número já usado",
         [&](NotaEmEdicao& n) {
             n.numero = "7";
             linha(n, "1");
         },
         "nota repetida", duplicada},
        {"a mesma nota guardada não se encontra",
         [&](NotaEmEdicao& n) {
             // The note being edited is itself the stored note at Lote 2, so its own number 7 is
             // not a clash.
             n.inclusao = false;
             n.lote = 2;
             n.numero = "007";
             n.numeroCarregado = 7;
             n.mesAnoCarregado = n.mesAno;
             linha(n, "1");
         },
         "", Recusa{}},
        {"guardada que passa a usar outro número",
         [&](NotaEmEdicao& n) {
             // A second stored note, at Lote 3 and numbered 8. Switching it to 007 makes it clash
             // with the note at Lote 2.
             guarda(3, 1, "x", 8);
             n.inclusao = false;
             n.lote = 3;
             n.numero = "007";
             n.numeroCarregado = 8;
             n.mesAnoCarregado = n.mesAno;
             linha(n, "1");
         },
         "nota repetida", duplicada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same note; only the case adds lines.
        NotaEmEdicao n = Nova("11/2026", "005");
        c.prepara(n);
        const Recusas r = AplicaRegras(RegrasConsulta(), n);
        // An empty rule name means the case must produce no refusal at all.
        if (!*c.regra) {
            EXPECT_TRUE(r.isEmpty()) << r.value(0).mensagem.toStdString();
            continue;
        }
        // The checks stop at the first refusal, so there is exactly one.
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, c.esperada.campo);
        EXPECT_EQ(r[0].linha, c.esperada.linha);
        EXPECT_EQ(r[0].mensagem, c.esperada.mensagem);
        EXPECT_EQ(r[0].titulo, c.esperada.titulo);
        EXPECT_EQ(r[0].icone, Icone::Exclamacao);
        EXPECT_EQ(r[0].selecionaTexto, c.esperada.selecionaTexto);
        // The rule that refused is the one of the table named by the case.
        RegrasNota ate;
        for (const RegraNota& x : RegrasConsulta()) {
            ate << x;
            if (x.nome == QString::fromUtf8(c.regra))
                break;
        }
        EXPECT_EQ(AplicaRegras(ate, n), r);
        ate.removeLast();
        EXPECT_TRUE(AplicaRegras(ate, n).isEmpty());
    }
    // Without a validity row only the current month passes.
    bdCustomiza.executa("DELETE FROM Geral WHERE TR = 25 AND Campo = 'Validade'");
    NotaEmEdicao n = Nova("11/2026", "005");
    // Even 11/2026, one month back, fails once the validity row is gone.
    EXPECT_EQ(AplicaRegras(RegrasConsulta(), n).value(0).mensagem, "Validade do período inválida");
}

TEST_F(EdicaoNota, RegrasDaLinhaEmOrdem) {
    struct Caso {
        LinhaConsulta linha;
        const char* mesAno;
        const char* campo;
        const char* mensagem;
        const char* titulo;
        bool seleciona;
    };
    // A name of blanks counts as empty. An apostrophe or a bar is refused with its own title,
    // while double quotes pass. Day 29 is invalid in 02/2006 but valid in the leap month 02/2008,
    // and an empty day is invalid.
    const Caso casos[] = {
        {{"   ", M1, "1"}, "02/2006", "txtNome", "Informe o nome.", "Consulta Médica", false},
        {{"D'Ávila", M1, "1"},
         "02/2006",
         "txtNome",
         "O campo Nome não pode conter os caracteres | ou '",
         "Caracteres Inválidos",
         true},
        {{"Ana | B", M1, "1"},
         "02/2006",
         "txtNome",
         "O campo Nome não pode conter os caracteres | ou '",
         "Caracteres Inválidos",
         true},
        {{"Ana \"B\"", "", "1"}, "02/2006", "txtMatricula", "Informe a Matrícula.", "Consulta Médica", false},
        {{"Ana", "100000000001", "1"},
         "02/2006",
         "txtMatricula",
         "Matrícula inválida.",
         "Consulta Médica",
         true},
        {{"Ana", "1000000000018", "1"},
         "02/2006",
         "txtMatricula",
         "Matrícula inválida.",
         "Consulta Médica",
         true},
        {{"Ana", M1, "29"}, "02/2006", "txtDia", "Dia inválido.", "Consulta Médica", true},
        {{"Ana", M1, ""}, "02/2008", "txtDia", "Dia inválido.", "Consulta Médica", true},
        {{"Ana", M1, "29"}, "02/2008", "", "", "", false},
        {{"Ana \"B\"", M2, "31"}, "01/2006", "", "", "", false},
        // Several rules broken at once: the first in the order is the one shown.
        {{"   ", "", "31"}, "02/2006", "txtNome", "Informe o nome.", "Consulta Médica", false},
        {{"Ana", "100000000001", "31"},
         "02/2006",
         "txtMatricula",
         "Matrícula inválida.",
         "Consulta Médica",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.nome.toStdString() + " " + c.linha.matricula.toStdString() + " " +
                     c.linha.dia.toStdString());
        // The period is passed in so the day can be checked against that month's length.
        const Recusas r = CriticaConsulta(c.linha, c.mesAno);
        // An empty field name marks a line that must pass.
        if (!*c.campo) {
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, c.campo);
        EXPECT_EQ(r[0].mensagem, c.mensagem);
        EXPECT_EQ(r[0].titulo, c.titulo);
        EXPECT_EQ(r[0].selecionaTexto, c.seleciona);
        EXPECT_EQ(r[0].icone, Icone::Exclamacao);
    }
}

TEST_F(EdicaoNota, AdicionarLinhaRecusada) {
    NotaEmEdicao n;
    // The period is asked for first, then the number.
    EXPECT_EQ(PodeAdicionarLinha(n).value(0).mensagem, "Informe o Mês/Ano.");
    n.mesAno = "11/2026";
    EXPECT_EQ(PodeAdicionarLinha(n).value(0).mensagem, "Informe o Número da Nota.");
    n.numero = "001";
    // The default list holds at least 30 lines, since adiciona throws once a list is full. With 29
    // lines, another may still be added.
    for (int i = 0; i < 29; ++i)
        n.linhas.adiciona({});
    EXPECT_TRUE(PodeAdicionarLinha(n).isEmpty());
    // At 30 lines, adding is refused, with a title and a field of its own.
    n.linhas.adiciona({});
    const Recusas r = PodeAdicionarLinha(n);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mensagem,
              "Você não pode mais adicionar, pois a quantidade máxima de lançamentos atingida.");
    EXPECT_EQ(r[0].titulo, "Consultas Médicas");
    EXPECT_EQ(r[0].campo, "lvwReferencias");
}

} // namespace
