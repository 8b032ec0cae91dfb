/*
 * Tests of reading the program's folders: each folder name maps to a table and record type, and
 * LeItensPasta turns its rows into items with key, tag, category, icon and column texts, in a
 * fixed order for notes. The saved filter of each folder, stored as separator-joined fields or
 * built from a search form, narrows the rows, with names matched literally through LIKE. Rows with
 * unreadable values still list with an empty column, and only rows whose key cannot be built are
 * left out and counted. The PastasBanco fixture opens a fresh provider database per test and
 * stores notes and bills through Valor fields, so tests can write nulls and texts into number
 * columns.
 */
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/tests/FusoHorario.h"
#include "program/folders/Pastas.h"
#include "program/folders/Pesquisa.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QHash>
#include <optional>

using namespace zub;
using namespace zub::teste;

namespace {

// Separator between the fields of tags and folder filters.
const QString E = QString(Chr128());

// A provider database open in the workspace, with helpers that store notes and bills.
class PastasBanco : public AmbientePrograma {
protected:
    // The provider is created and opened before each test, and the dialog recorder is emptied so
    // checks of shown errors see only this test's.
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }

    // Valor lets a test store nulls and texts in the key columns; a null transmitido lists as not
    // sent, and tmp 1 marks a copy the folders leave out.
    void nota(int tr, const Valor& lote, const Valor& ano, const Valor& mes, const Valor& numero,
              const Valor& transmitido = Valor(), int tmp = 0) {
        bdPrestador.executa(
            "INSERT INTO NotaDes (Tmp, TR, Lote, Ano, Mes, Numero, Transmitido) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {tmp, tr, lote, ano, mes, numero, transmitido});
    }

    // A full bill of 03/2004, number 12, day 5, that tests change only in the fields they are
    // about.
    struct Conta {
        Valor ano = 2004, mes = 3, numero = 12, dia = 5;
        Valor dataFim = "2004-03-20";
        Valor matricula = 1234567890123.0;
        Valor nome = "Maria da Silva";
        Valor guia = 4567;
        Valor cid = "A01";
        Valor transmitido = Valor();
        int tmp = 0;
    };
    // Stores one bill in either bill table, every column coming from the Conta given.
    void conta(const QString& tabela, const Conta& c) {
        // The table name comes from the test's own fixed list.
        bdPrestador.executa(
            "INSERT INTO " + tabela +
                " (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, GuiaAtendimento, CID, Transmitido) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.tmp, c.ano, c.mes, c.numero, c.dia, c.dataFim, c.matricula, c.nome, c.guia, c.cid,
             c.transmitido});
    }
    // A default bill with only number and name changed.
    Conta contaNumero(int numero, const Valor& nome) {
        Conta c;
        c.numero = numero;
        c.nome = nome;
        return c;
    }

    // The items' keys, in the order the folder gave them.
    static QStringList chaves(const QList<ItemPasta>& itens) {
        QStringList r;
        for (const auto& i : itens)
            r << i.chave;
        return r;
    }
};

TEST_F(PastasBanco, NotasDaConsultaEmOrdemComChaveTagCategoriaEColunas) {
    // Expected order by year, month and number puts lot 4 first (null year), then lots 3, 12 and
    // 7; the kind 55 note and the Tmp 1 copy stay out.
    nota(25, 7, 2005, 1, 3, 1);
    nota(25, 12, 2004, 11, 45); // Transmitido Null: not sent
    nota(25, 3, 2004, 3, 7, 0);
    nota(25, 4, Valor(), 2, 8, 0); // no year: "0000"
    nota(55, 5, 2004, 1, 1, 0);    // another record type
    nota(25, 6, 2004, 1, 2, 0, 1); // a temporary copy (Tmp = 1)

    const auto itens = LeItensPasta("ConsultaMedica");
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(chaves(itens), QStringList({"*4", "*3", "*12", "*7"})) << "ordem por Ano, Mes, Numero";

    // A note's key is "*" plus its lot and its tag the bare lot; with Transmitido null it falls in
    // "AEnviar".
    const ItemPasta& i = itens[2];
    EXPECT_EQ(i.chave, "*12");
    EXPECT_EQ(i.tag, "12");
    EXPECT_EQ(i.categoria, "AEnviar");
    EXPECT_EQ(i.icone, "AEnviar");
    // Year in four digits, month in two, and for kind 25 the number in three.
    EXPECT_EQ(i.textos, QStringList({"2004", "11", "045"}));
    EXPECT_EQ(itens[3].categoria, "Enviado");
    EXPECT_EQ(itens[3].textos, QStringList({"2005", "01", "003"}));
    // A null year shows as "0000".
    EXPECT_EQ(itens[0].textos, QStringList({"0000", "02", "008"}));
}

TEST_F(PastasBanco, CadaPastaDeNotasLeSeuTipoComNumeroDeCincoDigitos) {
    // Each folder reads only its own record type: the kind 25 note shows in neither folder below,
    // and kinds 55 and 35 show numbers with five digits.
    nota(25, 1, 2004, 1, 1);
    nota(55, 1, 2004, 2, 21, 1);
    nota(35, 1, 2004, 3, 31);
    nota(35, 2, 2004, 4, 32, 1);
    struct Caso {
        const char* pasta;
        QList<QStringList> textos;
        QStringList categorias;
    };
    const Caso casos[] = {
        {"ProntoAtendimento", {{"2004", "02", "00021"}}, {"Enviado"}},
        {"AtendimentoComplementar",
         {{"2004", "03", "00031"}, {"2004", "04", "00032"}},
         {"AEnviar", "Enviado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const auto itens = LeItensPasta(c.pasta);
        ASSERT_EQ(itens.size(), c.textos.size());
        for (int k = 0; k < itens.size(); ++k) {
            EXPECT_EQ(itens[k].textos, c.textos[k]);
            EXPECT_EQ(itens[k].categoria, c.categorias[k]);
        }
    }
}

TEST_F(PastasBanco, ContasDasDuasPastasComChaveTagEColunas) {
    // The same checks run on both bill tables, each emptied first.
    for (const QString tabela : {"ContaHospitalar", "ContaAmbulatorial"}) {
        SCOPED_TRACE(tabela.toStdString());
        bdPrestador.executa("DELETE FROM " + tabela);
        // Bill 13 carries nulls in every optional column and was sent; a bill of year 0 and a Tmp
        // 1 bill must both stay out.
        conta(tabela, {});
        Conta semDados;
        semDados.numero = 13;
        semDados.dataFim = Valor();
        semDados.matricula = Valor();
        semDados.nome = Valor();
        semDados.guia = Valor();
        semDados.cid = Valor();
        semDados.transmitido = 1;
        conta(tabela, semDados);
        Conta anoZero;
        anoZero.ano = 0;
        conta(tabela, anoZero);
        Conta temporaria;
        temporaria.numero = 14;
        temporaria.tmp = 1;
        conta(tabela, temporaria);

        const auto itens = LeItensPasta(tabela);
        ASSERT_EQ(itens.size(), 2) << "sem ano zero nem cópia temporária";
        const ItemPasta& a = itens[0];
        // The key is "*" with the year, two-digit month and five-digit number; the tag is "p" with
        // year, month and number, each followed by the separator.
        EXPECT_EQ(a.chave, "*20040300012");
        EXPECT_EQ(a.tag, "p2004" + E + "3" + E + "12" + E);
        EXPECT_EQ(a.categoria, "AEnviar");
        // The first column joins year-month and padded number; the day shows in two digits, the
        // end date as dd/MM/yyyy, and the matricula stored as a double shows with all 13 digits
        // and no decimals.
        EXPECT_EQ(a.textos, QStringList({"200403 - 00012", "05", "20/03/2004", "1234567890123",
                                         "Maria da Silva", "4567", "A01"}));
        // A bill without an end date (and without the other optional values) still lists.
        EXPECT_EQ(itens[1].chave, "*20040300013");
        EXPECT_EQ(itens[1].categoria, "Enviado");
        EXPECT_EQ(itens[1].textos, QStringList({"200403 - 00013", "05", "", "", "", "", ""}));
    }
}

TEST_F(PastasBanco, TextosDeCadaContaComoGuardadosSejaQualForOTipo) {
    // Values of every kind in the text columns, and many bills with names of different
    // lengths: each row shows its own values, as the database holds them.
    Conta tipos;
    // A text matricula, a number in the name column, a fractional guide and an empty CID.
    tipos.numero = 1;
    tipos.matricula = "0012-3"; // a text that is not a number stays a text
    tipos.nome = 4242;          // a number where a name goes
    tipos.guia = 4567.5;
    tipos.cid = "";
    conta("ContaHospitalar", tipos);
    QStringList nomes;
    // 399 more bills, each name with i % 37 accented letters, so names of many lengths sit side by
    // side.
    for (int i = 2; i <= 400; ++i) {
        const QString nome = QStringLiteral("Ação %1 ").arg(i) + QString(i % 37, QChar(u'é'));
        nomes << nome;
        conta("ContaHospitalar", contaNumero(i, nome));
    }
    // Set to -1 so the test sees LeLinhasPasta write 0.
    int naoListadas = -1;
    const LinhasPasta linhas = LeLinhasPasta("ContaHospitalar", naoListadas);
    EXPECT_EQ(naoListadas, 0);
    ASSERT_EQ(linhas.conta(), 400);
    QHash<QString, int> porChave;
    // The rows are indexed by key, since the test does not rely on their order.
    for (int i = 0; i < linhas.conta(); ++i)
        porChave.insert(linhas.chave(i), i);
    const int t = porChave.value("*20040300001", -1);
    ASSERT_GE(t, 0);
    // The mixed values show as stored: "0012-3" stays a text, 4242 and 4567.5 as numbers written
    // out.
    EXPECT_EQ(linhas.item(t).textos,
              QStringList({"200403 - 00001", "05", "20/03/2004", "0012-3", "4242", "4567.5", ""}));
    for (int n = 2; n <= 400; ++n) {
        const int i = porChave.value(ChaveConta(2004, 3, n), -1);
        ASSERT_GE(i, 0) << n;
        EXPECT_EQ(linhas.texto(i, 4), nomes[n - 2]) << n;
        EXPECT_EQ(linhas.texto(i, 6), "A01") << n;
    }
}

TEST_F(PastasBanco, DataFinalNoFormatoCurtoDoUsuario) {
    // Under RegionalPonto the same end date shows as 03/20/2004, so the column follows the
    // regional short date format.
    defineRegional(RegionalPonto());
    conta("ContaHospitalar", {});
    const auto itens = LeItensPasta("ContaHospitalar");
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].textos[2], "03/20/2004");
}

// The end date of a bill shows as the day stored, whatever the local zone: also a day whose
// midnight the zone skips (the nights summer time began in São Paulo), kept alone or with a time,
// with or without seconds.
TEST_F(PastasBanco, DataFinalGuardadaMostraOMesmoDiaEmQualquerFuso) {
    // Stored end dates with and without a time, with a space or a "T" before it, and with or
    // without seconds; each must show its own day.
    const struct {
        const char* guardada;
        const char* mostrada;
    } casos[] = {{"2018-11-04", "04/11/2018"},          {"2017-10-15 00:00:00", "15/10/2017"},
                 {"1999-10-03T00:30:00", "03/10/1999"}, {"2012-10-21 00:30", "21/10/2012"},
                 {"1985-11-02T00:00", "02/11/1985"},    {"2019-07-01 10:00", "01/07/2019"},
                 {"2004-03-20", "20/03/2004"}};
    int numero = 0;
    for (const auto& c : casos) {
        Conta guardada;
        // Bills 1 to 7 differ only in their end dates, so the case's index follows from the key.
        guardada.numero = ++numero;
        guardada.dataFim = c.guardada;
        conta(QStringLiteral("ContaHospitalar"), guardada);
    }
    // The same rows are read twice, once under each zone, with the same expected days.
    for (const char* nomeFuso : {kFusoSaoPaulo, "UTC"}) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        const auto itens = LeItensPasta("ContaHospitalar");
        ASSERT_EQ(itens.size(), numero);
        QHash<QString, QString> porChave;
        for (const auto& i : itens)
            porChave.insert(i.chave, i.textos.value(2));
        for (int n = 1; n <= numero; ++n)
            EXPECT_EQ(porChave.value(ChaveConta(2004, 3, n)), QString::fromUtf8(casos[n - 1].mostrada))
                << casos[n - 1].guardada;
    }
}

TEST_F(PastasBanco, FiltroDeNotasPorNumeroEPorMeses) {
    // Kind 25 notes whose lots 1 to 5 run from 12/2003 to 01/2005, numbers 5 appearing three
    // times.
    nota(25, 1, 2003, 12, 5);
    nota(25, 2, 2004, 1, 5);
    nota(25, 3, 2004, 6, 12);
    nota(25, 4, 2004, 12, 5);
    nota(25, 5, 2005, 1, 7);
    struct Caso {
        const char* nome;
        QString filtro;
        QStringList chaves;
    };
    // Filter fields are number, start month and end month: "5" gives lots 1, 2 and 4; " 012 " is
    // trimmed and read as 12; months are inclusive; number and months together give lots 2 and 4;
    // a number that is not one gives an empty list.
    const Caso casos[] = {
        {"sem filtro", "", {"*1", "*2", "*3", "*4", "*5"}},
        {"campos vazios", E + E, {"*1", "*2", "*3", "*4", "*5"}},
        {"só número", "5" + E + E, {"*1", "*2", "*4"}},
        {"número com zeros e brancos", " 012 " + E + E, {"*3"}},
        {"janeiro a dezembro de um ano", E + "01/2004" + E + "12/2004", {"*2", "*3", "*4"}},
        {"um só mês", E + "06/2004" + E + "06/2004", {"*3"}},
        {"meses e número", "5" + E + "01/2004" + E + "12/2004", {"*2", "*4"}},
        {"número que não é número", "5 OR 1=1" + E + E, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sFiltroConsultaMedica = c.filtro;
        EXPECT_EQ(chaves(LeItensPasta("ConsultaMedica")), c.chaves);
    }
    // Each folder reads its own filter only.
    sFiltroConsultaMedica = "5" + E + E;
    nota(55, 9, 2004, 1, 1);
    EXPECT_EQ(chaves(LeItensPasta("ProntoAtendimento")), QStringList({"*9"}));
}

TEST_F(PastasBanco, FiltroDeContasPorDatasNumeroMatriculaENome) {
    // Stores an ambulatory bill with the given key, day, matricula and name.
    auto c = [&](int numero, int ano, int mes, int dia, const Valor& matricula, const Valor& nome) {
        Conta x;
        x.numero = numero;
        x.ano = ano;
        x.mes = mes;
        x.dia = dia;
        x.matricula = matricula;
        x.nome = nome;
        conta("ContaAmbulatorial", x);
    };
    c(1, 2004, 3, 1, 123.0, "José Souza");
    c(2, 2004, 3, 31, 456.0, "MARIA SOUZA");
    c(3, 2004, 4, 1, 123.0, Valor());
    c(4, 2004, 2, 29, 789.0, "Ana");
    struct Caso {
        const char* nome;
        QString filtro;
        QStringList numeros; // the keys' last digits
    };
    // Filter fields are number, start date, end date, matricula and name; "**" as the name matches
    // any name that is not null, so bill 3 is left out.
    const QString todos = E + E + E + E + "**";
    // Dates compare the bill's year, month and day inclusively, and the 29/02/2004 case checks the
    // leap day; "000123" matches matricula 123 (bills 1 and 3); names match regardless of case,
    // accented capitals included; "*m*souza*" keeps only MARIA SOUZA; a name without asterisks is
    // found anywhere in the name.
    const Caso casos[] = {
        {"nome vazio deixa de fora nome nulo", todos, {"*20040300001", "*20040300002", "*20040200004"}},
        {"máscara vazia de data não filtra",
         E + "__/__/____" + E + "__/__/____" + E + E + "**",
         {"*20040300001", "*20040300002", "*20040200004"}},
        {"sem nome", E + E + E + E, {"*20040300001", "*20040300002", "*20040400003", "*20040200004"}},
        {"datas inclusivas", E + "01/03/2004" + E + "31/03/2004" + E + E, {"*20040300001", "*20040300002"}},
        {"um só dia", E + "29/02/2004" + E + "29/02/2004" + E + E, {"*20040200004"}},
        {"número", "2" + E + E + E + E + "**", {"*20040300002"}},
        {"matrícula com zeros à esquerda", E + E + E + "000123" + E, {"*20040300001", "*20040400003"}},
        {"matrícula e nome", E + E + E + "123" + E + "**", {"*20040300001"}},
        {"nome sem diferença de maiúsculas", todos.left(4) + "*souza*", {"*20040300001", "*20040300002"}},
        {"maiúsculas acentuadas", todos.left(4) + "*JOSÉ*", {"*20040300001"}},
        {"asterisco no meio", todos.left(4) + "*m*souza*", {"*20040300002"}},
        {"sem asterisco procura em qualquer parte", todos.left(4) + "ouz", {"*20040300001", "*20040300002"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        sFiltroContaAmbulatorial = k.filtro;
        // The bill folders take the rows in the order the database gives them.
        QStringList achadas = chaves(LeItensPasta("ContaAmbulatorial")), esperadas = k.numeros;
        achadas.sort();
        esperadas.sort();
        EXPECT_EQ(achadas, esperadas);
    }
    // The hospital folder reads its own table, which holds no bills here.
    EXPECT_TRUE(LeItensPasta("ContaHospitalar").isEmpty())
        << "a outra pasta de contas tem sua própria tabela";
}

TEST_F(PastasBanco, NomeComAspasETextoSqlSaoProcuradosComoTexto) {
    // The first seven names hold quotes, SQL text, "%", "_" and a backslash; the last three are
    // decoys that "100% Silva" or "Ana_Maria" would match if those characters acted as wildcards.
    const QStringList nomes = {"O'Brien",
                               "x' OR '1'='1",
                               "Ana \"Bia\"",
                               "100% Silva",
                               "Ana_Maria",
                               "barra\\dupla",
                               "Zé; DROP TABLE ContaHospitalar; --",
                               "Anabela Maria",
                               "100 Silva",
                               "AnaXMaria"};
    for (int i = 0; i < nomes.size(); ++i)
        conta("ContaHospitalar", contaNumero(i + 1, nomes[i]));
    // Each searched name must find exactly its own bill, and the statement run must compare by
    // LIKE.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(nomes[i].toStdString());
        sFiltroContaHospitalar = E + E + E + E + "*" + nomes[i] + "*";
        EXPECT_EQ(chaves(LeItensPasta("ContaHospitalar")), QStringList({ChaveConta(2004, 3, i + 1)}));
        EXPECT_TRUE(ultimoSQL.contains(" LIKE ")) << ultimoSQL.toStdString();
    }
    // The table still has all ten bills after the searches.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM ContaHospitalar").toInt(), nomes.size())
        << "nada foi apagado";
}

TEST_F(PastasBanco, FiltroDaPesquisaLidoPeloPreenchimento) {
    // Bills 1 and 3 share the quoted name but bill 3 is on day 25; bill 2's name lacks the quoted
    // part.
    conta("ContaHospitalar", contaNumero(1, "Ana \"Bia\" Souza"));
    conta("ContaHospitalar", contaNumero(2, "Ana Souza"));
    Conta outroDia = contaNumero(3, "Ana \"Bia\" Souza");
    outroDia.dia = 25;
    conta("ContaHospitalar", outroDia);
    // A day-range search from 01/03 to 10/03/2004 with a name padded with spaces: only bill 1
    // matches both.
    EntradaPesquisa e;
    e.mascara = MascaraPeriodo::Dias;
    e.identificacao = true;
    e.dataInicial = "01/03/2004";
    e.dataFinal = "10/03/2004";
    e.nome = " \"bia\" ";
    e.matricula = "1234567890123";
    const ResultadoPesquisa r = MontaFiltroPesquisa(e);
    ASSERT_TRUE(r.ok);
    ASSERT_TRUE(GravaFiltroPesquisa("ContaHospitalar", r.filtro));
    EXPECT_EQ(chaves(LeItensPasta("ContaHospitalar")), QStringList({"*20040300001"}));

    // Number 10 exists in 02/2004 and in 03/2004; the month search for 03/2004 keeps lot 2 only.
    nota(35, 1, 2004, 2, 10);
    nota(35, 2, 2004, 3, 10);
    nota(35, 3, 2004, 3, 11);
    EntradaPesquisa n;
    n.mascara = MascaraPeriodo::Meses;
    n.numero = "10";
    n.dataInicial = "03/2004";
    n.dataFinal = "03/2004";
    ASSERT_TRUE(GravaFiltroPesquisa("AtendimentoComplementar", MontaFiltroPesquisa(n).filtro));
    EXPECT_EQ(chaves(LeItensPasta("AtendimentoComplementar")), QStringList({"*2"}));
}

TEST_F(PastasBanco, LinhaComValorIlegivelListaComAColunaVaziaESoSemChaveFicaDeForaContada) {
    nota(25, 1, 2004, 1, 1);
    // A lot that is not a number leaves the note without a key, so it is not listed and is counted
    // once.
    nota(25, "sem", 2004, 1, 2); // a lot that is not a number: no key, no tag
    nota(25, 3, 2004, "x", 3);   // a month that is not a number
    nota(25, 4, 2004, 1, 4, "talvez");
    nota(25, 5, 2004, 1, 5, 1);
    nota(25, 6, 2004, Valor(), Valor()); // neither month nor number
    int naoListadas = -1;
    const auto notas = LeItensPasta("ConsultaMedica", naoListadas);
    // The note with a null month sorts first and the one with month "x" after the numeric months.
    EXPECT_EQ(chaves(notas), QStringList({"*6", "*1", "*4", "*5", "*3"}));
    EXPECT_EQ(naoListadas, 1);
    QHash<QString, ItemPasta> porChave;
    for (const auto& i : notas)
        porChave.insert(i.chave, i);
    // Unreadable or null fields show as empty columns while the note still lists; an unreadable
    // Transmitido counts as not sent.
    EXPECT_EQ(porChave["*6"].textos, QStringList({"2004", "", ""}));
    EXPECT_EQ(porChave["*3"].textos, QStringList({"2004", "", "003"}));
    EXPECT_EQ(porChave["*4"].categoria, "AEnviar") << "um indicador ilegível conta como não enviado";
    EXPECT_EQ(porChave["*5"].categoria, "Enviado");

    conta("ContaHospitalar", {});
    // An unreadable end date, a null day and an unreadable Transmitido only empty their columns;
    // the month "x" bill has no key and is counted as not listed.
    Conta dataRuim;
    dataRuim.numero = 2;
    dataRuim.dataFim = "não é data";
    conta("ContaHospitalar", dataRuim);
    Conta semDia;
    semDia.numero = 3;
    semDia.dia = Valor();
    semDia.transmitido = "talvez";
    conta("ContaHospitalar", semDia);
    Conta mesRuim;
    mesRuim.numero = 4;
    mesRuim.mes = "x"; // a key value that is not a number: no key, no tag
    conta("ContaHospitalar", mesRuim);
    QHash<QString, QStringList> contas;
    for (const auto& i : LeItensPasta("ContaHospitalar", naoListadas))
        contas.insert(i.chave, i.textos);
    EXPECT_EQ(naoListadas, 1);
    ASSERT_EQ(contas.size(), 3);
    EXPECT_EQ(contas["*20040300012"][2], "20/03/2004");
    EXPECT_EQ(contas["*20040300002"],
              QStringList({"200403 - 00002", "05", "", "1234567890123", "Maria da Silva", "4567", "A01"}));
    EXPECT_EQ(contas["*20040300003"], QStringList({"200403 - 00003", "", "20/03/2004", "1234567890123",
                                                   "Maria da Silva", "4567", "A01"}));

    // Nothing left out: the count is zero again.
    bdPrestador.executa("DELETE FROM ContaHospitalar WHERE Mes = 'x'");
    EXPECT_EQ(LeItensPasta("ContaHospitalar", naoListadas).size(), 3);
    EXPECT_EQ(naoListadas, 0);
    // None of these values raised a window.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(PastasBanco, FalhasDoBancoEDoFiltroSaoLevantadas) {
    // 31/02/2004 is no date, so reading the filter raises TipoIncompativel.
    sFiltroContaHospitalar = E + "31/02/2004" + E + "01/03/2004" + E + E;
    try {
        LeItensPasta("ContaHospitalar");
        ADD_FAILURE() << "data inválida no filtro";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::TipoIncompativel);
    }
    // Folder names are case-sensitive: "consultamedica" raises error 5.
    try {
        LeItensPasta("consultamedica");
        ADD_FAILURE() << "nome de pasta desconhecido";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 5);
    }

    // A missing table reaches the error window under the filler's name, with the statement.
    bdPrestador.executa("DROP TABLE NotaDes");
    dialogos().respondeErro(false);
    QList<ItemPasta> itens;
    EXPECT_FALSE(Tenta(RotinaMontaPasta("ConsultaMedica"), [&] { itens = LeItensPasta("ConsultaMedica"); }));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& erro = dialogos().exibidas()[0].erro;
    EXPECT_EQ(erro.rotina, "MontaPastaConsulta");
    EXPECT_EQ(erro.codigo, "3078");
    EXPECT_TRUE(erro.sql.contains("FROM NotaDes")) << erro.sql.toStdString();
}

TEST_F(PastasBanco, PastaVaziaDaListaVazia) {
    // On a fresh database every folder is empty, and a filter matching nothing also gives an empty
    // list.
    for (const QString& p : NomesPastas())
        EXPECT_TRUE(LeItensPasta(p).isEmpty()) << p.toStdString();
    sFiltroConsultaMedica = "999" + E + E;
    nota(25, 1, 2004, 1, 1);
    EXPECT_TRUE(LeItensPasta("ConsultaMedica").isEmpty());
}

TEST_F(PastasBanco, VisibilidadePeloTipoDePrestador) {
    // Adds a provider type with TR25 always 1 and the other four flags as given.
    auto tipo = [&](const Valor& codigo, const Valor& tr35, const Valor& tr55, const Valor& tr75,
                    const Valor& tr85) {
        bdCustomiza.executa("INSERT INTO TipoPrestador (Codigo, Descricao, TR25, TR35, TR55, TR75, TR85) "
                            "VALUES (?, 'x', 1, ?, ?, ?, ?)",
                            {codigo, tr35, tr55, tr75, tr85});
    };
    // Code "01" is found for type 1, a null TR55 counts as hidden, and types 7, -1 and 0 have no
    // row, so all four folders stay hidden.
    tipo("01", 1, 1, 1, 1);
    tipo("02", 0, 1, 0, 1);
    tipo("03", 1, Valor(), 0, 0);
    tipo("10", 0, 0, 1, 0);
    struct Caso {
        int tipo;
        VisibilidadePastas v;
    };
    const Caso casos[] = {
        {1, {true, true, true, true}},     {2, {false, true, false, true}},
        {3, {true, false, false, false}},  {10, {false, false, true, false}},
        {7, {false, false, false, false}}, {-1, {false, false, false, false}},
        {0, {false, false, false, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const VisibilidadePastas v = VisibilidadePorTipo(c.tipo);
        EXPECT_EQ(v.atendimentoComplementar, c.v.atendimentoComplementar);
        EXPECT_EQ(v.prontoAtendimento, c.v.prontoAtendimento);
        EXPECT_EQ(v.contaHospitalar, c.v.contaHospitalar);
        EXPECT_EQ(v.contaAmbulatorial, c.v.contaAmbulatorial);
    }
}

TEST(Pastas, NomesRotinasFiltrosChavesETags) {
    // Folder names in their fixed order, their routine names, and pointers to each folder's filter
    // global; an unknown or differently cased name gives an empty routine or a null pointer.
    EXPECT_EQ(NomesPastas(), QStringList({"ConsultaMedica", "ProntoAtendimento", "AtendimentoComplementar",
                                          "ContaHospitalar", "ContaAmbulatorial"}));
    EXPECT_EQ(RotinaMontaPasta("ConsultaMedica"), "MontaPastaConsulta");
    EXPECT_EQ(RotinaMontaPasta("ContaAmbulatorial"), "MontaPastaContaAmbulatorial");
    EXPECT_EQ(RotinaMontaPasta("Consulta"), "");
    EXPECT_EQ(FiltroDaPasta("ConsultaMedica"), &sFiltroConsultaMedica);
    EXPECT_EQ(FiltroDaPasta("AtendimentoComplementar"), &sFiltroAtendimentoComplementar);
    EXPECT_EQ(FiltroDaPasta("contaHospitalar"), nullptr);
    // Note keys and tags are built from the lot, bill keys and tags from year, month and number.
    EXPECT_EQ(ChaveNota(12), "*12");
    EXPECT_EQ(TagNota(12), "12");
    EXPECT_EQ(ChaveConta(2004, 3, 12), "*20040300012");
    EXPECT_EQ(TagConta(2004, 3, 12), "p2004" + E + "3" + E + "12" + E);
}

TEST(Pastas, ItemSelecionadoPerguntaAJanelaPrincipalENuncaFalha) {
    // Without an installed hook the answer is false.
    EXPECT_FALSE(ItemSelecionado("*12", "ConsultaMedica")) << "sem resposta instalada";
    // The hook gets key and folder; this one throws for the hospital folder to show that a failure
    // becomes false.
    DefineItemSelecionado([](const QString& chave, const QString& pasta) {
        if (pasta == "ContaHospitalar")
            throw Erro(91, "a janela não existe");
        return chave == "*12" && pasta == "ConsultaMedica";
    });
    EXPECT_TRUE(ItemSelecionado("*12", "ConsultaMedica"));
    EXPECT_FALSE(ItemSelecionado("*13", "ConsultaMedica"));
    EXPECT_FALSE(ItemSelecionado("*12", "ContaHospitalar")) << "uma falha dá falso";
    // An empty hook uninstalls it, and the answer is false again.
    DefineItemSelecionado({});
    EXPECT_FALSE(ItemSelecionado("*12", "ConsultaMedica"));
}

} // namespace
