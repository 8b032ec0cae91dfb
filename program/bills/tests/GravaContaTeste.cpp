/*
 * Tests saving bills with GravaConta against a real provider database. Each test seeds
 * ContaHospitalar and its fee, expense and service tables by SQL, then opens bill 2026/10/5 with
 * LeConta and loads only the lists it needs with LeLinhas. It edits the header or the loaded lists
 * in memory, calls GravaConta, and checks both the returned Recusas and the rows left in the
 * tables. An empty Recusas means the bill was written. A refusal or a thrown Erro must leave every
 * table as it was, which tudo() snapshots before and after. The tests also check what a save
 * updates on the Conta: carimbo, chaveGuardada and chaveAlterada.
 */
#include "program/bills/ConsultasConta.h"
#include "program/bills/GravaConta.h"

#include "plataforma/Regional.h"
#include "program/bills/tests/ApoioConta.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace {

// Formats a date the way the active regional setting does, so header and line dates are the same
// text the form would hold.
QString D(int a, int m, int d) {
    return regional().formataData(QDate(a, m, d));
}

class GravaContaBanco : public AmbientePrograma {
protected:
    // The provider is created before AbreBD opens its database; a fatal failure in SetUp keeps the
    // test body from running.
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }

    // A stored hospital bill 2026/10 number 5, from 01/10 to 20/10, with `honorarios` fee lines
    // (one a day from 01/10), two expense lines and one service line.
    void guardaConta(int honorarios = 3) {
        // The header row has Tmp 0 (a Tmp 1 row is a report copy and does not count as a bill),
        // Quantidade 42, which a move must carry over, and Transmitido 1, which an edited save
        // resets to 0. Its CtrDatAlt stamp is read into Conta::carimbo by abre().
        bdPrestador.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, "
            "Nome, GuiaAtendimento, CID, MotivoCobranca, Transmitido, CtrDatAlt) VALUES "
            "(0, 2026, 10, 5, 1, '2026-10-20', 42, 1234567890123, 'Maria', 260101, 'J18', '1', 1, "
            "'2026-11-01T08:00:00.000')");
        // Fee line i has sequence i, start date 2026-10-i and value 10*i; for i = 1 that is 10.0,
        // which the list shows as "10,00". With the default of 3, the last line starts on 03/10,
        // which the period-narrowing test relies on; 0 inserts no fee lines.
        for (int i = 1; i <= honorarios; ++i)
            bdPrestador.executa(
                "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                "VALUES (0, 2026, 10, 5, ?, ?, '00000701', 1, 1, 11222333000181, 0, 0, 0, ?)",
                {i, QDate(2026, 10, i), 10.0 * i});
        // Both expense lines are on sheet 1 and dated 03/10, so they fall outside any period that
        // starts later, including a move to November.
        for (int i = 1; i <= 2; ++i)
            bdPrestador.executa(
                "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, CGCCPF, unidadeMedida) VALUES "
                "(0, 2026, 10, 5, 1, ?, '2026-10-03', '00001015', 1, 1, 5.5, 0, '', '0')",
                {i});
        // A single service line on sheet 1, dated 04/10; like the expenses, it blocks a move to
        // November until its date is changed.
        bdPrestador.executa("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                            "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                            "(0, 2026, 10, 5, 1, 1, '2026-10-04', '00000701', 1, 1, 7, 0, 11222333000181)");
    }

    // Opens the seeded bill as type 0, not new; lists are not read here. EXPECT rather than ASSERT
    // means a failed read still returns c.
    Conta abre() {
        Conta c(0, false);
        EXPECT_TRUE(LeConta(c, {2026, 10, 5}));
        return c;
    }

    // Every row of the bill tables, to compare before and after.
    QStringList tudo() {
        QStringList r;
        // Ordering by rowid and prefixing the table name makes two snapshots of unchanged tables
        // compare equal row by row; any insert, delete or changed value shows up as a difference.
        for (const char* t : {"ContaHospitalar", "HonorariosHosp", "DespesasHosp", "ServicosHosp"}) {
            auto c = bdPrestador.instantaneo(QStringLiteral("SELECT * FROM ") + t + " ORDER BY rowid");
            for (const Linha& l : c) {
                QStringList cols;
                for (int i = 0; i < l.colunas(); ++i)
                    cols << l.valor(i).toString();
                r << QString::fromLatin1(t) + ": " + cols.join('|');
            }
        }
        return r;
    }

    // Returns the first column of each row as text; callers pack several columns into that one
    // value with SQL ||.
    QStringList coluna(const QString& sql, const Parametros& p = {}) {
        QStringList r;
        auto c = bdPrestador.instantaneo(sql, p);
        for (const Linha& l : c)
            r << l.valor(0).toString();
        return r;
    }

    // The first test expects TipoEntidade 2 and CrmCro 123 in the stored header, so those values
    // come from this provider.
    PrestadorDaConta prestador{2, 123};
};

// A new bill of type iTipo (0 writes ContaHospitalar, 1 writes ContaAmbulatorial) numbered 7 for
// 01/10 to 20/10. alterada is set so the save writes. The stored header shows how typed text is
// converted: guide "000412" becomes 412, CID "j18" becomes "J18", and reason "3 - Alta" becomes 3.
Conta Nova(int iTipo = 0) {
    Conta c(iTipo, true);
    CabecalhoConta& h = c.cabecalho;
    h.numero = "7";
    h.guia = "000412";
    h.cid = "j18";
    h.matricula = MatriculaValida();
    h.nome = "Ana D'Ávila";
    h.motivoTexto = "3 - Alta";
    h.inicio = {D(2026, 10, 1), true, QDate(2026, 10, 1)};
    h.fim = {D(2026, 10, 20), true, QDate(2026, 10, 20)};
    c.alterada = true;
    return c;
}

} // namespace

TEST_F(GravaContaBanco, ContaNovaComUmaLinhaDeCadaListaEUmCarimbo) {
    Conta c = Nova();
    ListaLinhasConta& h = c.lista(ListaConta::Honorarios);
    h.defineCarregada(true);
    // Cells in list order: position, date, days, occurrences, code, CNPJ/CPF, auxiliary, access
    // routes, urgency, value. The stored row turns "011.222.333-00" into the integer 1122233300
    // and "10.000,50" into 10000.5.
    h.adiciona({"01", D(2026, 10, 2), "1", "2", "00000701", "011.222.333-00", "00", "01", "00", "10.000,50"});
    ListaLinhasConta& d = c.lista(ListaConta::Despesas);
    d.defineCarregada(true);
    // The expense cells end with urgency, Brasíndice code and unit. Urgency " 01 " is stored as 1,
    // and "123456789abc" is split into 123, 45678 and 9ABC. The second line's code is not 701, so
    // its Brasíndice parts stay NULL and its CNPJ/CPF keeps the leading zero as text.
    d.adiciona({"01 - 01", D(2026, 10, 3), "00000701", "", "1", "1", "3,00", " 01 ", "123456789abc", "12"});
    d.adiciona({"01 - 02", D(2026, 10, 3), "00001015", "011.222.333-00", "1", "1", "3,00", "00",
                "123456789abc", "0"});
    ListaLinhasConta& s = c.lista(ListaConta::Servicos);
    s.defineCarregada(true);
    // An empty CNPJ/CPF on a service line is stored as NULL, as the ifnull check below shows.
    s.adiciona({"01 - 01", D(2026, 10, 4), "00000701", "", "2", "3", "1,00", "00"});

    ASSERT_TRUE(GravaConta(c, prestador).isEmpty());
    // Dia is the day of the start date (1). The name is stored with its apostrophe intact.
    EXPECT_EQ(
        coluna(
            "SELECT Dia || '|' || date(DataFim) || '|' || CAST(Matricula AS INTEGER) || '|' || Nome || '|' "
            "|| "
            "TipoEntidade || '|' || CrmCro || '|' || GuiaAtendimento || '|' || CID || '|' || MotivoCobranca "
            "|| '|' || Transmitido FROM ContaHospitalar WHERE Ano = 2026 AND Mes = 10 AND Numero = 7"),
        QStringList({"1|2026-10-20|" + MatriculaValida() + "|Ana D'Ávila|2|123|412|J18|3|0"}));
    // New bills carry a stamp from their first save; the bill now knows its stored key.
    const QStringList carimbo = coluna("SELECT CtrDatAlt FROM ContaHospitalar WHERE Numero = 7");
    ASSERT_EQ(carimbo.size(), 1);
    EXPECT_FALSE(carimbo.first().isEmpty());
    EXPECT_EQ(c.carimbo, carimbo.first());
    // The year and month come from the start date 01/10/2026, and the number from "7".
    EXPECT_EQ(c.chaveGuardada, (ChaveConta{2026, 10, 7}));
    EXPECT_FALSE(c.chaveAlterada);
    EXPECT_EQ(
        coluna(
            "SELECT Sequencia || '|' || date(DataInicio) || '|' || CodigoHonorario || '|' || Dias || '|' || "
            "OcorrDia || '|' || CAST(CGCCPF AS INTEGER) || '|' || ViasAcesso || '|' || Valor FROM "
            "HonorariosHosp"),
        QStringList({"1|2026-10-02|00000701|1|2|1122233300|1|10000.5"}));
    // Brasíndice parts only for code 701; the expense CNPJ/CPF as text of digits.
    EXPECT_EQ(
        coluna("SELECT Folha || '|' || Sequencia || '|' || Urgencia || '|' || ifnull(BI_Labo, 'N') || '|' || "
               "ifnull(BI_Medi, 'N') || '|' || ifnull(BI_Apre, 'N') || '|' || CGCCPF || '|' || unidadeMedida "
               "FROM DespesasHosp ORDER BY Sequencia"),
        QStringList({"1|1|1|123|45678|9ABC||12", "1|2|0|N|N|N|01122233300|0"}));
    EXPECT_EQ(coluna("SELECT ifnull(CGCCPF, 'N') || '|' || OcorrDia FROM ServicosHosp"),
              QStringList({"N|3"}));

    // The same number in the same period is refused, and nothing is written.
    const QStringList antes = tudo();
    Conta outra = Nova();
    const Recusas r = GravaConta(outra, prestador);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, MensagemNotaJaIncluida);
    // The refusal also names the field to focus and the title of the dialog.
    EXPECT_EQ(r.first().campo, "txtNumeroNota");
    EXPECT_EQ(r.first().titulo, "Conta Hospitalar");
    EXPECT_EQ(tudo(), antes);
    // An ambulatory bill of the same number is another table; without a reason list to choose
    // from its reason is "0"; with one, the reason chosen.
    Conta amb = Nova(1);
    // The ambulatory bill goes to its own table, so number 7 there does not clash with the
    // hospital bill. It still carries motivoTexto "3 - Alta", yet it is stored as "0" because
    // motivoVisivel is not set; the hospital bill above stored 3 from the same text.
    ASSERT_TRUE(GravaConta(amb, prestador).isEmpty());
    EXPECT_EQ(coluna("SELECT MotivoCobranca FROM ContaAmbulatorial WHERE Numero = 7"), QStringList({"0"}));
    Conta escolhido = Nova(1);
    escolhido.cabecalho.numero = "8";
    escolhido.cabecalho.motivoVisivel = true;
    escolhido.cabecalho.motivoIndice = 1;
    escolhido.cabecalho.motivoTexto = "2 - Retorno";
    // With motivoVisivel set, index 1 and text "2 - Retorno", the ambulatory row stores "2".
    ASSERT_TRUE(GravaConta(escolhido, prestador).isEmpty());
    EXPECT_EQ(coluna("SELECT MotivoCobranca FROM ContaAmbulatorial WHERE Numero = 8"), QStringList({"2"}));
}

TEST_F(GravaContaBanco, RemocaoERenumeracaoDeUmaContaGuardada) {
    // Seven fee lines dated 01/10 to 07/10, with sequences 1 to 7.
    guardaConta(7);
    Conta c = abre();
    ListaLinhasConta& h = c.lista(ListaConta::Honorarios);
    LeLinhas(c.tipo(), *c.chaveGuardada, h);
    h.defineCarregada(true);
    ASSERT_EQ(h.tamanho(), 7);
    EXPECT_EQ(h.linha(0).marca, "  1"); // a blank, then the key " 1"
    EXPECT_EQ(h.linha(0).celula(9), "10,00");
    // The list now holds stored 1, 2, 4, 5, 6, 7, so position 3 is stored 5. After the next line,
    // stored 1, 2, 4, 6, 7 remain, plus a new line for 15/10 at the next free position.
    h.remove(2); // stored 3
    h.remove(3); // stored 5, now at position 4
    h.adiciona({h.proximaPosicao(), D(2026, 10, 15), "1", "1", "00000701", "", "00", "00", "00", "1,00"});
    c.alterada = true;
    ASSERT_TRUE(GravaConta(c, prestador).isEmpty());
    // The saved sequences close the gaps in list order, so the days read 01, 02, 04, 06, 07, 15
    // under sequences 1 to 6.
    EXPECT_EQ(
        coluna("SELECT Sequencia || ':' || strftime('%d', DataInicio) FROM HonorariosHosp WHERE Numero = 5 "
               "ORDER BY Sequencia"),
        QStringList({"1:01", "2:02", "3:04", "4:06", "5:07", "6:15"}));
    // The other lists were never shown: untouched.
    EXPECT_EQ(coluna("SELECT COUNT(*) FROM DespesasHosp WHERE Numero = 5"), QStringList({"2"}));
    // Seeded as 1, Transmitido is written as 0 once the edited bill is saved.
    EXPECT_EQ(coluna("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 5"), QStringList({"0"}));
}

TEST_F(GravaContaBanco, FalhaNoTerceiroComandoDeLinhaDeixaTudoComoEstava) {
    guardaConta(3);
    // The third line statement (the update of stored line 3 to sequence 2) is refused.
    sql(arquivoPrestador(), "CREATE TRIGGER falha BEFORE UPDATE ON HonorariosHosp WHEN OLD.Sequencia = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    Conta c = abre();
    ListaLinhasConta& h = c.lista(ListaConta::Honorarios);
    LeLinhas(c.tipo(), *c.chaveGuardada, h);
    h.defineCarregada(true);
    h.remove(0);
    c.alterada = true;
    c.cabecalho.nome = "Outro Nome";
    const QStringList antes = tudo();
    const Carimbo carimbo = c.carimbo;
    // A database error is thrown as Erro rather than returned as a refusal. The unchanged snapshot
    // shows the header rename and the earlier statements were undone as well.
    EXPECT_THROW(GravaConta(c, prestador), Erro);
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(c.carimbo, carimbo);
    // Neither carimbo nor chaveGuardada moves on failure, so the retry below is not refused as a
    // bill changed by someone else.
    EXPECT_EQ(c.chaveGuardada, (ChaveConta{2026, 10, 5}));
    // Without the fault the same bill saves (the stamp it holds is still the stored one).
    sql(arquivoPrestador(), "DROP TRIGGER falha");
    ASSERT_TRUE(GravaConta(c, prestador).isEmpty());
    EXPECT_EQ(coluna("SELECT Sequencia FROM HonorariosHosp WHERE Numero = 5 ORDER BY Sequencia"),
              QStringList({"1", "2"}));
}

TEST_F(GravaContaBanco, ContaMovidaParaOutroMesLevaSuasLinhasEQuantidade) {
    guardaConta(2);
    Conta c = abre();
    // The lines are read by the stored key even when the typed period already changed.
    c.cabecalho.inicio = {D(2026, 11, 1), true, QDate(2026, 11, 1)};
    c.cabecalho.fim = {D(2026, 11, 20), true, QDate(2026, 11, 20)};
    ListaLinhasConta& h = c.lista(ListaConta::Honorarios);
    // chaveGuardada still holds October, so the two stored fee lines are found even though the
    // header now says November.
    LeLinhas(c.tipo(), *c.chaveGuardada, h);
    h.defineCarregada(true);
    ASSERT_EQ(h.tamanho(), 2);
    // The shown list is changed to fit the new dates (checked in memory by the header check).
    h.altera(0, {"01", D(2026, 11, 2), "1", "1", "00000701", "", "00", "00", "00", "1,00"});
    h.altera(1, {"02", D(2026, 11, 3), "1", "1", "00000701", "", "00", "00", "00", "2,00"});
    c.alterada = true;
    // chaveAlterada marks that the stored key changes, which makes the save check and move the
    // lists that were never loaded.
    c.chaveAlterada = true;
    // Expenses and services were never shown: their stored dates (October) fall outside.
    Recusas r = GravaConta(c, prestador);
    ASSERT_EQ(r.size(), 1);
    // A single refusal comes back even though the expense lines are out of range too, and it names
    // the service list.
    EXPECT_EQ(r.first().mensagem, MensagemLinhaForaDasDatas(ListaConta::Servicos));
    EXPECT_EQ(r.first().campo, "txtDataInicio");

    // Once those lines are in range the bill moves whole.
    bdPrestador.executa("UPDATE DespesasHosp SET DataInicio = '2026-11-05'");
    bdPrestador.executa("UPDATE ServicosHosp SET DataInicio = '2026-11-05'");
    // The same Conta saves after the earlier refusal, because a refusal leaves its key and stamp
    // as they were.
    r = GravaConta(c, prestador);
    ASSERT_TRUE(r.isEmpty()) << r.first().mensagem.toStdString();
    // The header moves to 2026/11 with Quantidade 42 kept and a stamp written.
    EXPECT_EQ(coluna("SELECT Ano || '/' || Mes || '|' || Quantidade || '|' || (CtrDatAlt IS NOT NULL) FROM "
                     "ContaHospitalar"),
              QStringList({"2026/11|42|1"}));
    // Each fee line is rewritten under month 11 with its edited date.
    EXPECT_EQ(coluna("SELECT Mes || ':' || Sequencia || ':' || date(DataInicio) FROM HonorariosHosp ORDER BY "
                     "Sequencia"),
              QStringList({"11:1:2026-11-02", "11:2:2026-11-03"}));
    // The unloaded expense and service rows are rekeyed to month 11 as well.
    EXPECT_EQ(coluna("SELECT DISTINCT Mes FROM DespesasHosp UNION ALL SELECT DISTINCT Mes FROM ServicosHosp"),
              QStringList({"11", "11"}));
    EXPECT_EQ(c.chaveGuardada, (ChaveConta{2026, 11, 5}));
    // After the move, the Conta holds the new key and the stamp now stored, ready for a later
    // save.
    EXPECT_EQ(c.carimbo, coluna("SELECT CtrDatAlt FROM ContaHospitalar").value(0));
}

TEST_F(GravaContaBanco, MudancaParaUmPeriodoOcupadoERecusada) {
    guardaConta(1);
    // A Tmp 0 header already holds number 5 in November, the period the bill moves to.
    bdPrestador.executa(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia) VALUES (0, 2026, 11, 5, 1)");
    // A report copy (Tmp = 1) does not count.
    bdPrestador.executa(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia) VALUES (1, 2026, 12, 5, 1)");
    Conta c = abre();
    c.cabecalho.inicio = {D(2026, 11, 1), true, QDate(2026, 11, 1)};
    c.cabecalho.fim = {D(2026, 11, 20), true, QDate(2026, 11, 20)};
    c.alterada = c.chaveAlterada = true;
    const QStringList antes = tudo();
    const Recusas r = GravaConta(c, prestador);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, MensagemNotaJaIncluida);
    // The clash is refused with the same message as a new duplicate, and no row is written.
    EXPECT_EQ(tudo(), antes);
}

TEST_F(GravaContaBanco, ContaAlteradaPorOutroUsuarioNaoEGravada) {
    guardaConta(1);
    Conta c = abre();
    // Changing the stored stamp after the bill was opened makes the carimbo it holds differ from
    // the stored one.
    bdPrestador.executa("UPDATE ContaHospitalar SET CtrDatAlt = '2026-11-02T09:00:00.000'");
    c.alterada = true;
    c.cabecalho.nome = "Outro";
    const QStringList antes = tudo();
    const Recusas r = GravaConta(c, prestador);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, MensagemRegistroAlterado);
    EXPECT_EQ(tudo(), antes);
}

TEST_F(GravaContaBanco, ContaAbertaSemMudancaNaoEscreve) {
    guardaConta(1);
    Conta c = abre();
    const QStringList antes = tudo();
    // abre() leaves alterada unset, so the save returns no refusal and writes nothing, not even a
    // new stamp.
    EXPECT_TRUE(GravaConta(c, prestador).isEmpty());
    EXPECT_EQ(tudo(), antes);
}

TEST_F(GravaContaBanco, DatasMudadasNoMesmoMesTestamAsListasNaoMostradas) {
    guardaConta(3);
    Conta c = abre();
    // Fee line 3 starts on 03/10: a start date of 04/10 leaves it out.
    c.cabecalho.inicio = {D(2026, 10, 4), true, QDate(2026, 10, 4)};
    // The month stays October, but chaveAlterada still makes the save test the stored dates of the
    // unloaded lists against the new start date.
    c.alterada = c.chaveAlterada = true;
    Recusas r = GravaConta(c, prestador);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, MensagemLinhaForaDasDatas(ListaConta::Honorarios));
    // With the fee list shown and its early lines removed, the rest is checked in memory only:
    // the expense line of 03/10 still refuses.
    ListaLinhasConta& h = c.lista(ListaConta::Honorarios);
    LeLinhas(c.tipo(), *c.chaveGuardada, h);
    h.defineCarregada(true);
    // Removing position 0 three times empties the loaded fee list, leaving no fee line dated
    // before 04/10.
    h.remove(0);
    h.remove(0);
    h.remove(0);
    r = GravaConta(c, prestador);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, MensagemLinhaForaDasDatas(ListaConta::Despesas));
}

TEST_F(GravaContaBanco, CIDComApostrofoSoNaoEEncontrado) {
    bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('J18')");
    // CodCID holds "J18". The lookup ignores letter case but not a leading space, and text with a
    // quote is matched as a plain value, finding nothing.
    ConsultasSqlite q;
    EXPECT_TRUE(q.ExisteCID("J18"));
    EXPECT_TRUE(q.ExisteCID("j18"));
    EXPECT_FALSE(q.ExisteCID(" J18"));
    EXPECT_FALSE(q.ExisteCID("J1'8"));
    EXPECT_FALSE(q.ExisteCID("' OR '1'='1"));
}

TEST_F(GravaContaBanco, BrasindiceEListasDeCodigos) {
    bdPrestador.executa("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('123', '45678', '9abc')");
    ConsultasSqlite q;
    // The stored part "9abc" is found by "9ABC", so case is ignored there. A trailing quote in the
    // first part finds nothing.
    EXPECT_TRUE(q.ExisteBrasindice("123", "45678", "9ABC"));
    EXPECT_FALSE(q.ExisteBrasindice("123", "45679", "9ABC"));
    EXPECT_FALSE(q.ExisteBrasindice("123\"", "45678", "9ABC"));
    // Existing MotCobr rows are deleted first, so only the three inserted ones can be returned.
    bdCustomiza.executa("DELETE FROM ConfigDados WHERE DescrDado = 'MotCobr'");
    bdCustomiza.executa(
        "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao) VALUES (75, 'MotCobr', '2', 'Alta'), "
        "(75, 'MotCobr', '1', 'Internação'), (85, 'MotCobr', '0', 'Nenhum')");
    // Only rows with TR 75 come back, ordered by value (1 before 2) and shown as "value -
    // description"; the TR 85 row is left out.
    const QList<CodigoLista> m = q.Codigos(75, "MotCobr");
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.at(0).texto, "1 - Internação");
    EXPECT_EQ(m.at(1).valor, 2);
}

// A bill with no stored quantity keeps none when it moves to another month: an empty
// quantity is not a quantity of zero.
TEST_F(GravaContaBanco, ContaMovidaSemQuantidadeContinuaSemQuantidade) {
    // With no fee lines and the other lines already dated November, nothing blocks the move.
    guardaConta(0);
    bdPrestador.executa("UPDATE ContaHospitalar SET Quantidade = NULL");
    bdPrestador.executa("UPDATE DespesasHosp SET DataInicio = '2026-11-05'");
    bdPrestador.executa("UPDATE ServicosHosp SET DataInicio = '2026-11-05'");
    Conta c = abre();
    c.cabecalho.inicio = {D(2026, 11, 1), true, QDate(2026, 11, 1)};
    c.cabecalho.fim = {D(2026, 11, 20), true, QDate(2026, 11, 20)};
    c.alterada = c.chaveAlterada = true;
    const Recusas r = GravaConta(c, prestador);
    ASSERT_TRUE(r.isEmpty()) << r.first().mensagem.toStdString();
    // Quantidade IS NULL gives 1, so the NULL was carried over rather than written as 0.
    EXPECT_EQ(coluna("SELECT Ano || '/' || Mes || '|' || (Quantidade IS NULL) FROM ContaHospitalar"),
              QStringList({"2026/11|1"}));
}
