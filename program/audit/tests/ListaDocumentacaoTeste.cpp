// The reading of the audit and appeal lists: the merge into the tables, the sweep of rows that
// left the list (only after a complete list read to its end), the lookup reading's limit, the
// service's messages and the rows and labels the window shows.
#include "program/audit/Associacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ServicoWeb.h"

using namespace zub;
using namespace zub::teste;

namespace {

// Adds nothing of its own; it exists so that TEST_F runs each test below on the set-up that
// AmbienteAudit provides.
class Lista : public AmbienteAudit {};

// Scans the rows in order and returns the first whose key matches. When none matches, it records a
// non-fatal gtest failure and returns a default LinhaLista, so the caller's later checks run on
// empty values instead of stopping the test.
LinhaLista Acha(const LeituraLista& l, const QString& chave) {
    for (const auto& x : l.linhas)
        if (x.chave == chave)
            return x;
    ADD_FAILURE() << "no row " << chave.toStdString();
    return {};
}

// The list comes as two pages: a and b on the first page, and c plus a rel_aud_continua tag on the
// second. All three must be merged, with no error box shown.
TEST_F(Lista, DuasPaginasGuardamEMostramAsLinhas) {
    RegAuditoria a{.chave = "00000000003", .relatorio = "00000000012", .nota = "0000000101"};
    RegAuditoria b{.chave = "00000000001", .relatorio = "00000000012", .nota = "0000000102", .tipo = "75"};
    RegAuditoria c{.chave = "00000000002",
                   .relatorio = "00000000007",
                   .nota = "0000000103",
                   .matricula = "0000000000000",
                   .recepcao = "D",
                   .nroGa = "00000000"};
    gravaLista(
        TipoLista::Auditoria,
        {Texto(a) + Texto(b), Texto(c) + "<rel_aud_continua>000000000000000000000</rel_aud_continua>"});
    const LeituraLista r = le(TipoLista::Auditoria);
    ASSERT_TRUE(r.lida);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    // tabela gives each stored row as key|PDF|sent-mark, ordered by key. Both trailing fields are
    // empty because nothing has been associated or sent yet.
    EXPECT_EQ(tabela(TipoLista::Auditoria), (QStringList{"00000000001||", "00000000002||", "00000000003||"}));
    ASSERT_EQ(r.linhas.size(), 3);
    // Ordered by report number, then note number (as text).
    EXPECT_EQ(r.linhas[0].chave, "00000000002");
    // c sorts first: its report 00000000007 comes before a's and b's 00000000012. Columns 0 and 1
    // hold the PDF name and the sent mark, so they are empty here. The report shows without its
    // leading zeros (7). c's all-zero matrícula and nroGa show as empty columns 9 and 8.
    EXPECT_EQ(r.linhas[0].colunas,
              (QStringList{"", "", "7", "0000000103", "12/2026", "35", "00000000000012345", "05/11/2026", "",
                           "", "Maria José", "D"}));
    // linhas[1] is a (report 12, note 101 before b's 102). a leaves nroGa unset, so its column 8
    // shows that default value, unlike c's all-zero one.
    EXPECT_EQ(r.linhas[1].colunas[8], "00001234");
    EXPECT_EQ(r.linhas[1].colunas[9], "0012345678901");
    // The pending label takes its date and time from the list as read.
    EXPECT_EQ(r.pendencias, "Notas pendentes de documentação em 12/12/2026 - 09:45");
    // The total counts the rows read (3) and keeps two spaces after the colon.
    EXPECT_EQ(r.total, "Total de notas:  3");
    // No row has a PDF yet, so the PDF count is 0.
    EXPECT_EQ(r.totalPDF, "Total de notas com PDF associado:  0");
}

// The sweep of rows missing from the list must only happen on a complete reading, and rows that
// stay must keep their PDF and sent mark.
TEST_F(Lista, RegistroQueSaiDaListaCompletaSaiDaTabelaOsOutrosGuardamSeusPDFs) {
    const RegAuditoria a{.chave = "00000000001"}, b{.chave = "00000000002", .nota = "0000000102"},
        c{.chave = "00000000003", .nota = "0000000103"};
    gravaLista(TipoLista::Auditoria, {Texto(a) + Texto(b), Texto(c)});
    LeituraLista r = le(TipoLista::Auditoria);
    ASSERT_EQ(r.linhas.size(), 3);
    // Each row gets a PDF named from the last digit of its key, e.g. 00000000002 becomes doc2.pdf.
    for (auto& l : r.linhas)
        ASSERT_TRUE(GravaAssociacao(TipoLista::Auditoria, l, "doc" + l.chave.right(1) + ".pdf"));
    // Marks c as sent directly in the table, so the test can check that the mark survives later
    // merges.
    bdPrestador.executa("UPDATE Auditoria SET enviado = 'X' WHERE chave_nota = '00000000003'");

    // A download that did not finish says nothing of what it lacks.
    gravaLista(TipoLista::Auditoria, {Texto(a) + Texto(c)});
    // With false as the second argument the reading counts as not read to its end. So b, absent
    // from the new list, must stay with its PDF.
    r = le(TipoLista::Auditoria, false);
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|doc1.pdf|", "00000000002|doc2.pdf|", "00000000003|doc3.pdf|X"}));
    // The same list, whole: the missing record goes.
    r = le(TipoLista::Auditoria, true);
    // Read as complete, the same list drops b. a and c keep their PDFs, and c keeps its X.
    EXPECT_EQ(tabela(TipoLista::Auditoria), (QStringList{"00000000001|doc1.pdf|", "00000000003|doc3.pdf|X"}));
    // Only rows with an associated PDF are counted: a and c, giving 2.
    EXPECT_EQ(r.totalPDF, "Total de notas com PDF associado:  2");
    // The row returned by the reading carries the stored sent mark, not an empty one.
    EXPECT_EQ(Acha(r, "00000000003").enviado(), "X");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Lista, LeituraPorBuscaGuardaQuinhentosEAvisaDoLimiteSemApagar) {
    // A stored row that the list never names. The cut reading must not sweep it.
    bdPrestador.executa(
        "INSERT INTO Auditoria (chave_nota, arquivoPDF, importado) VALUES ('99999999999', 'x.pdf', '1')");
    QStringList linhas;
    for (int i = 1; i <= 501; ++i)
        linhas << Texto(RegAuditoria{.chave = QString::number(i).rightJustified(11, '0')});
    gravaLista(TipoLista::Auditoria, linhas);
    iQtdPaginasLista = 1; // 501 lines of one page: the lookup reading
    // Answers the box that warns of the 500-row limit.
    dialogos().responde(Resposta::OK);
    const LeituraLista r = le(TipoLista::Auditoria);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Foram listadas as primeiras 500 referências. Existem mais referências. É possível "
                          "selecionar uma nota específica informando o Número e o Mês/Ano da Nota."});
    // The reading stopped at the limit, so it did not reach the end of the list.
    EXPECT_FALSE(r.chegouAoFim);
    const QStringList t = tabela(TipoLista::Auditoria);
    EXPECT_EQ(t.size(), 501) << "500 records and the stored row the cut list did not reach";
    // The 501st record lies past the limit and is never stored.
    EXPECT_FALSE(t.contains("00000000501||"));
    // Because the list was not read to its end, the row absent from it stays with its PDF.
    EXPECT_TRUE(t.contains("99999999999|x.pdf|"));
}

TEST_F(Lista, MensagensDoServicoEArquivoVazioNaoMexemNaTabela) {
    // A sentinel appeal row. Every case below must leave it untouched, whichever list it reads.
    bdPrestador.executa("INSERT INTO Reanalise (cheve_not_refs, importado) VALUES ('K1', '1')");
    struct Caso {
        TipoLista t;
        QString conteudo;
        QString mensagem;
    };
    // The empty-file message names the file by the path that ArquivoLista returns for the appeal
    // list.
    const QString vazio = "Erro: o arquivo " + ArquivoLista(TipoLista::Reanalise) + " está vazio.";
    // Each case pairs a file's content with the one message it must produce. For example, "1002-
    // Nenhuma nota pendente" shows only "Nenhuma nota pendente", while " 9 falha interna " is
    // trimmed and prefixed with "Ocorreu o erro: ". A hora_ibm tag with no data_ibm means the
    // service is down for the audit list, but a missing data_ibm tag for the appeal list.
    const QList<Caso> casos = {
        {TipoLista::Auditoria, "<msgerrosaida>1002- Nenhuma nota pendente</msgerrosaida>",
         "Nenhuma nota pendente"},
        {TipoLista::Reanalise, "<msgerrosaida> 9 falha interna </msgerrosaida><data_ibm>1</data_ibm>",
         "Ocorreu o erro: 9 falha interna"},
        {TipoLista::Auditoria, "<hora_ibm>0945</hora_ibm>",
         "Serviço fora do ar. A recepção da lista atualizada das notas em auditoria não foi realizada."},
        {TipoLista::Reanalise, "<hora_ibm>0945</hora_ibm>", "Tag <data_ibm> não encontrada."},
        {TipoLista::Reanalise, "<data_ibm>12122026</data_ibm>", "Tag <hora_ibm> não encontrada."},
        {TipoLista::Reanalise, "", vazio},
    };
    for (const Caso& c : casos) {
        dialogos().limpa();
        // The empty case writes a zero-byte file directly instead of going through gravaLista.
        if (c.conteudo.isEmpty()) {
            QFile f(ArquivoLista(c.t));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else {
            gravaLista(c.t, {c.conteudo}, "");
        }
        dialogos().responde(Resposta::OK);
        const LeituraLista r = le(c.t);
        EXPECT_FALSE(r.lida);
        EXPECT_TRUE(r.linhas.isEmpty());
        EXPECT_EQ(dialogos().mensagens(), QStringList{c.mensagem});
        // The appeal table keeps K1 after every failed reading, including those of the audit list.
        EXPECT_EQ(tabela(TipoLista::Reanalise), QStringList{"K1||"});
    }
}

// No list fetched yet: the window opens on an empty list, without the error window, and the
// table keeps what it holds for the next list.
TEST_F(Lista, ArquivoQueAindaNaoExisteEListaVazia) {
    // A stored audit row that a missing list file must neither sweep nor hide from the count at
    // the end.
    bdPrestador.executa("INSERT INTO Auditoria (chave_nota, importado) VALUES ('K1', '1')");
    for (const TipoLista t : {TipoLista::Auditoria, TipoLista::Reanalise}) {
        // Removing the list file stands for a list never fetched.
        QFile::remove(ArquivoLista(t));
        dialogos().limpa();
        const LeituraLista r = le(t);
        // A missing file still counts as read; only its rows are empty.
        EXPECT_TRUE(r.lida);
        EXPECT_TRUE(r.linhas.isEmpty());
        // The label wording depends on the list type.
        EXPECT_EQ(r.total, t == TipoLista::Auditoria ? "Total de notas:  0" : "Total de referências:  0");
        EXPECT_EQ(r.totalPDF, TextoTotalPDF(t) + " 0");
        EXPECT_EQ(r.pendencias, TextoPendencias(t));
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    }
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM Auditoria").toInt(), 1);
}

// Why a query left the list out of date, as the pending label says it.
TEST_F(Lista, MotivoDaListaNaoAtualizada) {
    struct Caso {
        ConsultaLista c;
        bool endereco; // the gateway's address configured
        QString motivo;
    };
    // A complete query gives no reason even if it was cancelled. A cancellation is reported ahead
    // of a missing address, as the case with no address shows. Pages received switch the cause to
    // an incomplete list, with "página" singular for 1 and plural for 3.
    const QList<Caso> casos = {
        {{}, false, ""},
        {{.feita = true, .completa = true, .paginas = 2}, true, ""},
        {{.feita = true, .completa = true, .cancelada = true, .paginas = 1}, true, ""},
        {{.feita = true, .cancelada = true}, true, "a consulta foi cancelada"},
        {{.feita = true, .cancelada = true, .paginas = 1},
         false,
         "a consulta foi cancelada antes do fim da lista"},
        {{.feita = true}, false, "o endereço do serviço Web não está configurado"},
        {{.feita = true}, true, "não foi possível obter a lista do serviço Web; veja a mensagem de erro"},
        {{.feita = true, .paginas = 1}, true, "o serviço Web não enviou a lista inteira; 1 página recebida"},
        {{.feita = true, .paginas = 3},
         true,
         "o serviço Web não enviou a lista inteira; 3 páginas recebidas"},
    };
    for (const Caso& c : casos) {
        // An empty address stands for a gateway that is not configured.
        GravaEnderecoServicoWeb(c.endereco ? "https://servicos.zub.com.br" : "");
        EXPECT_EQ(MotivoListaDesatualizada(c.c), c.motivo) << c.c.feita << c.c.cancelada << c.c.paginas;
    }
}

// A query that brought no list: the rows kept from before are shown as they stand, with their
// counts, the table untouched, and the pending label says the list is not up to date and why.
// A query that brought part of it: that part is read and the label says it is incomplete.
TEST_F(Lista, ConsultaQueFalhouMostraAsLinhasGuardadasEDizPorque) {
    GravaEnderecoServicoWeb("https://servicos.zub.com.br");
    // Two stored audit rows: one imported with a PDF, the other not imported and without a PDF.
    // The filtered cases pick each of them out.
    bdPrestador.executa(
        "INSERT INTO Auditoria (chave_nota, nro_nota, data_nota, nro_relatorio_auditoria, "
        "arquivoPDF, importado) VALUES ('00000000001', '0000000101', '112026', '00000000012', "
        "'um.pdf', '1'), ('00000000002', '0000000102', '122026', '00000000013', NULL, '0')");
    bdPrestador.executa(
        "INSERT INTO Reanalise (cheve_not_refs, nro_nota, importado) VALUES ('K1', '7', '1')");
    const QStringList antes = tabela(TipoLista::Auditoria);
    // Joins each row's key with its importado flag. Comparing the result before and after shows
    // that no failed query changed those flags.
    const auto importados = [] {
        return bdPrestador.escalar("SELECT group_concat(chave_nota || importado) FROM Auditoria").toString();
    };
    const QString marcas = importados();
    struct Caso {
        TipoLista t;
        ConsultaLista c;
        FiltrosLista f;
        QStringList chaves;
        QString pendencias, total, totalPDF;
    };
    // With no list fetched, the stored rows are shown through the filter. A note filter keeps only
    // 00000000002, and terceiro "12" matches report 00000000012, keeping 00000000001. The totals
    // count only the rows shown.
    const QList<Caso> casos = {
        {TipoLista::Auditoria,
         {.feita = true, .cancelada = true},
         {},
         {"00000000001", "00000000002"},
         "Notas pendentes de documentação: lista não atualizada (a consulta foi cancelada). Nenhuma nota "
         "nova foi recebida; são mostradas as notas já guardadas.",
         "Total de notas:  2",
         "Total de notas com PDF associado:  1"},
        {TipoLista::Auditoria,
         {.feita = true},
         {.nota = "0000000102", .filtrado = true},
         {"00000000002"},
         "Notas pendentes de documentação: lista não atualizada (não foi possível obter a lista do serviço "
         "Web; veja a mensagem de erro). Nenhuma nota nova foi recebida; são mostradas as notas já "
         "guardadas.",
         "Total de notas:  1",
         "Total de notas com PDF associado:  0"},
        {TipoLista::Auditoria,
         {.feita = true},
         {.terceiro = "12", .filtrado = true},
         {"00000000001"},
         "Notas pendentes de documentação: lista não atualizada (não foi possível obter a lista do serviço "
         "Web; veja a mensagem de erro). Nenhuma nota nova foi recebida; são mostradas as notas já "
         "guardadas.",
         "Total de notas:  1",
         "Total de notas com PDF associado:  1"},
        {TipoLista::Reanalise,
         {.feita = true, .cancelada = true},
         {},
         {"K1"},
         "Referências pendentes de documentação: lista não atualizada (a consulta foi cancelada). Nenhuma "
         "referência nova foi recebida; são mostradas as referências já guardadas.",
         "Total de referências:  1",
         "Total de referências com PDF associado:  0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pendencias.toStdString());
        // Removing the file makes each query bring no list at all.
        QFile::remove(ArquivoLista(c.t));
        dialogos().limpa();
        const LeituraLista r = LeListaNaTela(c.t, c.f, c.c);
        EXPECT_TRUE(r.lida);
        QStringList chaves;
        for (const auto& l : r.linhas)
            chaves << l.chave;
        EXPECT_EQ(chaves, c.chaves);
        EXPECT_EQ(r.pendencias, c.pendencias);
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(r.totalPDF, c.totalPDF);
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
        // Every case leaves the audit table exactly as it was.
        EXPECT_EQ(tabela(TipoLista::Auditoria), antes);
        EXPECT_EQ(importados(), marcas) << "nothing marked";
    }

    // Page 1 of 2: read and merged, nothing swept, the label says the list is incomplete.
    gravaLista(TipoLista::Auditoria, {Texto(RegAuditoria{.chave = "00000000003", .nota = "0000000103"})});
    const LeituraLista r =
        LeListaNaTela(TipoLista::Auditoria, {}, ConsultaLista{.feita = true, .paginas = 1});
    EXPECT_EQ(r.pendencias, "Notas pendentes de documentação em 12/12/2026 - 09:45 (lista incompleta: o "
                            "serviço Web não enviou a lista inteira; 1 página recebida)");
    // The two stored rows plus the new one. A table of 3 shows that nothing was swept from a
    // partial list.
    EXPECT_EQ(r.linhas.size(), 3);
    EXPECT_EQ(tabela(TipoLista::Auditoria).size(), 3);
}

TEST_F(Lista, CadaRegistroComecaVazioENomeComApostrofoFicaComoVeio) {
    RegAuditoria a{.chave = "00000000001", .nome = "D'Ávila"};
    RegAuditoria b{.chave = "00000000002", .nota = "0000000102"};
    // b loses its nro_ga tag entirely, so its column can only be filled by a value carried over
    // from a.
    QString semGa = Texto(b);
    semGa.remove("<nro_ga>00001234</nro_ga>");
    gravaLista(TipoLista::Auditoria, {Texto(a) + semGa});
    const LeituraLista r = le(TipoLista::Auditoria);
    // The apostrophe is stored and shown as it came.
    EXPECT_EQ(Acha(r, "00000000001").colunas[10], "D'Ávila");
    EXPECT_EQ(Acha(r, "00000000002").colunas[8], "") << "no value carried from the record before";
    // The database also holds an empty nro_ga for b, not a's value.
    EXPECT_EQ(bdPrestador.escalar("SELECT nro_ga FROM Auditoria WHERE chave_nota = '00000000002'").toString(),
              "");
}

TEST_F(Lista, FiltroNaoApagaEMostraSoOQuePassa) {
    const RegAuditoria a{.chave = "00000000001", .relatorio = "00000000012", .nota = "0000000101"},
        b{.chave = "00000000002", .relatorio = "00000000013", .nota = "0000000102", .data = "112026"};
    gravaLista(TipoLista::Auditoria, {Texto(a) + Texto(b)});
    // Stores both records once. After that, each case only reads through a filter.
    le(TipoLista::Auditoria);
    struct Caso {
        FiltrosLista f;
        bool busca;
        QStringList chaves;
    };
    // "102" fails in the scan reading but finds b in the lookup reading. mesAno 122026 keeps only
    // a, since b's data is 112026. Note 101 combined with mesAno 112026 matches neither row, so
    // the filters combine with AND.
    const QList<Caso> casos = {
        {{.nota = "0000000102", .filtrado = true}, false, {"00000000002"}},
        {{.nota = "102", .filtrado = true}, false, {}},             // scan reading compares text
        {{.nota = "102", .filtrado = true}, true, {"00000000002"}}, // lookup reading, numbers
        {{.mesAno = "122026", .filtrado = true}, false, {"00000000001"}},
        {{.terceiro = "12", .filtrado = true}, false, {"00000000001"}},
        {{.terceiro = "abc", .filtrado = true}, false, {}},
        {{.nota = "0000000101", .mesAno = "112026", .filtrado = true}, false, {}},
    };
    for (const Caso& c : casos) {
        // Two lines and one page: scan; two lines and five pages: lookup.
        iQtdPaginasLista = c.busca ? 5 : 1;
        // The lookup case writes one record per line and sets five pages after writing the list.
        if (c.busca) {
            gravaLista(TipoLista::Auditoria, {Texto(a), Texto(b)});
            iQtdPaginasLista = 5;
        } else {
            gravaLista(TipoLista::Auditoria, {Texto(a) + Texto(b)});
        }
        const LeituraLista r = le(TipoLista::Auditoria, true, c.f);
        QStringList chaves;
        for (const auto& l : r.linhas)
            chaves << l.chave;
        EXPECT_EQ(chaves, c.chaves) << c.f.nota.toStdString() << "/" << c.f.terceiro.toStdString();
        // Whatever the filter, both stored rows stay in the table.
        EXPECT_EQ(tabela(TipoLista::Auditoria).size(), 2);
    }
}

TEST_F(Lista, ReanaliseColunasOrdemERotulos) {
    RegReanalise a{.chave = "K2", .tipo = "55"};
    RegReanalise b{.chave = "K1", .tipo = "35", .justificativa = "  com; ponto e vírgula  "};
    // K2 is written before K1, but the reading puts K1 first.
    gravaLista(TipoLista::Reanalise, {Texto(a) + Texto(b)});
    const LeituraLista r = le(TipoLista::Reanalise);
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas[0].chave, "K1");
    // The justification loses its surrounding spaces and keeps its semicolon.
    EXPECT_EQ(r.linhas[0].colunas,
              (QStringList{"", "", "35", "11/2026", "0000000201", "01", "0001", "001", "0098765432109",
                           "João Araújo", "150,00", "com; ponto e vírgula"}));
    // Appeal labels speak of references instead of notes.
    EXPECT_EQ(r.pendencias, "Referências pendentes de documentação em 12/12/2026 - 09:45");
    EXPECT_EQ(r.total, "Total de referências:  2");
    EXPECT_EQ(r.totalPDF, "Total de referências com PDF associado:  0");
}

} // namespace
