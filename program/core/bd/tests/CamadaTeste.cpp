/*
 * Tests the data layer over the program's opened databases: values bound as parameters rather than
 * pasted into SQL, typed reads from open statements and snapshots, error numbers, the logged last
 * statement, nested transactions across both databases, and the closing of recordsets. A Consulta
 * is read by column name in any case or by index, and a null read either gives the default passed
 * in or raises 94. Failures are checked by error number through erroDe, and some tests also check
 * that the description ends with the column as asked. Every test starts from SetUp, so bdPrestador
 * and bdCustomiza are already open.
 */
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QFile>

using namespace zub;
using namespace zub::teste;

namespace {

class Camada : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        // Runs after the environment's own SetUp, so each test begins with the program's databases
        // open and, as the asserts show, one Prestador row named "Clínica Exemplo".
        abrePrograma();
    }
};

// Texts that would change a statement built by concatenation.
const QStringList kPerigosos = {"O'Brien",
                                "a'; DROP TABLE NotaLan25; --",
                                "x\"); DELETE FROM Prestador; --",
                                "1 OR 1=1",
                                "SELECT * FROM Versao",
                                "'",
                                "\\'; --",
                                "000123",
                                " espaços  "};

TEST_F(Camada, TextosPerigososPassamIntactosENaoRodamSQL) {
    // Each text gets its own Lote (1 to 9), so reading back by Lote isolates it. The count of 1 by
    // Nome shows the bound text compared equal and no injected statement added or removed rows.
    int lote = 1;
    for (const QString& t : kPerigosos) {
        SCOPED_TRACE(t.toStdString());
        bdPrestador.executa("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome) VALUES (0, ?, 1, ?)",
                            {lote, t});
        EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM NotaLan25 WHERE Lote = ?", {lote}).toString(), t);
        EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaLan25 WHERE Nome = ?", {t}).toInt(), 1);
        ++lote;
    }
    EXPECT_TRUE(bdPrestador.existeTabela("NotaLan25"));
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM Prestador").toInt(), 1);

    // The other writers of this layer take them as values too.
    QString ini = "7", fim = "8";
    // The texts passed in are one that tries to drop NotaLan25 and one that tries to delete from
    // Prestador. They must land verbatim in Ocorrencia while NotaLan25 still holds all 9 rows
    // written above.
    LimpaNotasOK(ini, fim, kPerigosos[1], kPerigosos[2], 25);
    EXPECT_EQ(bdPrestador.escalar("SELECT Prestador FROM Ocorrencia").toString(), kPerigosos[1]);
    EXPECT_EQ(bdPrestador.escalar("SELECT Arquivo FROM Ocorrencia").toString(), kPerigosos[2]);
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaLan25").toInt(), kPerigosos.size());
}

// A file opened on its own reads a text as the recordsets do: whole, past a NUL.
TEST_F(Camada, ConexaoAvulsaLeOTextoInteiroComoAsConsultas) {
    // The NUL sits mid-string, so any reader that stopped at it would return only "Clínica". Both
    // the layer and the standalone connection must return the whole text.
    const QString nome = QStringLiteral("Clínica") + QChar(0) + QStringLiteral(" Oculta");
    bdPrestador.executa("UPDATE Prestador SET Nome = ?", {nome});
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM Prestador").toString(), nome);
    ConexaoAvulsa c(arquivoPrestador(), false, true);
    // The SQL NULL column comes back as a null QString in the list of rows.
    EXPECT_EQ(c.linhas("SELECT Nome, NULL FROM Prestador"), (QList<QStringList>{{nome, QString()}}));
}

TEST_F(Camada, ZerosAEsquerdaEValoresVoltamComoForam) {
    // Bound as text, the leading zeros survive. The read by "cdhonorario" shows column names match
    // regardless of case.
    bdPrestador.executa("INSERT INTO TabHonorario (CdHonorario, DsHonorario) VALUES (?, ?)",
                        {"00012345", "Ação – ç"});
    Consulta c = bdPrestador.consulta("SELECT * FROM TabHonorario");
    ASSERT_FALSE(c.fim());
    EXPECT_EQ(c.texto("cdhonorario"), "00012345") << "nomes de coluna sem diferença de caixa";
    EXPECT_EQ(c.texto(1), "Ação – ç");

    // The QDateTime is written without a zone and read back with the same date and time marked
    // UTC. As text it reads "2026-12-12T10:30:05".
    bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, CtrDatAlt) "
                        "VALUES (0, 25, 2026, 12, 7, 1, ?, ?)",
                        {1234.56, QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5))});
    Consulta n = bdPrestador.consulta("SELECT * FROM NotaDes");
    EXPECT_DOUBLE_EQ(n.real("ValorTotal"), 1234.56);
    // Read back as the date and time written, with no zone (as UTC).
    EXPECT_EQ(n.dataHora("CtrDatAlt"), QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5), Qt::UTC));
    EXPECT_EQ(n.texto("CtrDatAlt"), "2026-12-12T10:30:05");
    // Transmitido is not in the INSERT, so this reads the column's default.
    EXPECT_FALSE(n.booleano("Transmitido")) << "o padrão da coluna é falso";
    EXPECT_EQ(n.inteiro("Transmitido"), 0);
}

TEST_F(Camada, NuloPedeUmPadraoOuDaErro94) {
    // Only Tmp, TR and Lote are given, so Ano, ValorTotal and CtrDatAlt are null. Reading them
    // without a default gives 94, a text read as a number gives 13, an unknown column 3265, and
    // any read after the only row 3021.
    bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Lote) VALUES (0, 25, 1)");
    Consulta c = bdPrestador.consulta("SELECT Ano, ValorTotal, CtrDatAlt, 'abc' AS Letras FROM NotaDes");
    EXPECT_TRUE(c.nulo("Ano"));
    EXPECT_EQ(erroDe([&] { c.inteiro("Ano"); }), 94);
    EXPECT_EQ(erroDe([&] { c.texto("Ano"); }), 94);
    EXPECT_EQ(erroDe([&] { c.real("ValorTotal"); }), 94);
    EXPECT_EQ(c.inteiro("Ano", 0), 0);
    EXPECT_EQ(c.texto("Ano", "vazio"), "vazio");
    EXPECT_FALSE(c.textoOuNulo("CtrDatAlt").has_value());
    EXPECT_FALSE(c.dataHora("CtrDatAlt").isValid());
    EXPECT_FALSE(c.valor("Ano").isValid());
    EXPECT_EQ(erroDe([&] { c.inteiro("Letras"); }), 13);
    EXPECT_EQ(erroDe([&] { c.texto("NaoExiste"); }), 3265);
    c.proxima();
    EXPECT_TRUE(c.fim());
    EXPECT_EQ(erroDe([&] { c.texto("Letras"); }), 3021) << "depois da última linha";
    EXPECT_EQ(erroDe([&] { c.proxima(); }), 3021);
}

TEST_F(Camada, ValorGuardadoViraOMesmoTextoQueALeitura) {
    // A value kept as read and made into text later reads as the text read at once.
    Consulta c =
        bdPrestador.consulta("SELECT NULL, 42, -7, 1234567890123.0, 0.1, 2.5e20, 'Ação', '00123', x'41'");
    ASSERT_FALSE(c.fim());
    for (int i = 0; i < c.colunas(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Linha::textoDe(c.valor(i)), c.texto(i, QString()));
    }
    // The real 1234567890123.0 prints without a decimal part.
    EXPECT_EQ(Linha::textoDe(c.valor(3)), "1234567890123");
    EXPECT_TRUE(Linha::textoDe(c.valor(0)).isNull());
    // A reading that fails names its column.
    try {
        // Column 6 is 'Ação', which is not a number, so the read fails with 13 and the description
        // ends with the index ": 6".
        c.inteiro(6);
        ADD_FAILURE() << "um texto lido como número";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 13);
        EXPECT_TRUE(e.descricao().endsWith(": 6")) << e.descricao().toStdString();
    }
}

TEST_F(Camada, PercorreLinhasEInstantaneoDeixaMudarAMesmaTabela) {
    for (int i = 1; i <= 5; ++i)
        bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Lote, Numero) VALUES (0, 25, ?, ?)", {i, i * 10});
    QList<qint64> lidos;
    for (const Linha& l :
         bdPrestador.consulta("SELECT Numero FROM NotaDes WHERE Lote > ? ORDER BY Lote", {2}))
        lidos << l.inteiro("Numero");
    EXPECT_EQ(lidos, (QList<qint64>{30, 40, 50}));

    // While the rows of a snapshot are walked, new rows of the same table are not met.
    int vistos = 0;
    // The snapshot holds its 5 rows before the loop. Each pass inserts Lote+100, yet only those 5
    // are visited and the table ends with 10.
    for (const Linha& l : bdPrestador.instantaneo("SELECT Lote FROM NotaDes")) {
        bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Lote) VALUES (0, 25, ?)",
                            {l.inteiro("Lote") + 100});
        ++vistos;
    }
    EXPECT_EQ(vistos, 5);
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaDes").toInt(), 10);
    // A query with no rows is at its end immediately.
    EXPECT_TRUE(bdPrestador.consulta("SELECT * FROM NotaDes WHERE Lote = ?", {999}).fim());
}

TEST_F(Camada, ErrosComOsNumerosAntigos) {
    // This row makes the first case an exact repeat, which gives 3022. Unknown table or column
    // gives 3078, omitting Tmp gives 3314, and two statements in one call give 3000.
    bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Lote) VALUES (0, 25, 1)");
    struct Caso {
        const char* sql;
        int numero;
    };
    for (const Caso& c :
         {Caso{"INSERT INTO NotaDes (Tmp, TR, Lote) VALUES (0, 25, 1)", 3022},
          Caso{"SELECT * FROM TabelaQueNaoExiste", 3078}, Caso{"SELECT Inexistente FROM NotaDes", 3078},
          Caso{"INSERT INTO NotaDes (Tmp, TR, Lote, Nada) VALUES (0, 25, 2, 1)", 3078},
          Caso{"INSERT INTO NotaDes (TR, Lote) VALUES (25, 3)", 3314},
          Caso{"DELETE FROM NotaDes; DROP TABLE NotaDes", 3000}}) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(erroDe([&] { bdPrestador.executa(c.sql); }), c.numero);
        EXPECT_EQ(ultimoSQL, c.sql) << "a instrução fica no contexto do erro";
    }
    // The count stays 1, so the DELETE before the DROP in the two-statement case never ran either.
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaDes").toInt(), 1)
        << "a segunda instrução nunca rodou";
    EXPECT_EQ(erroDe([&] { bdPrestador.executa("UPDATE NotaDes SET Numero = ?", {}); }), 3000)
        << "parâmetro faltando";

    Espaco ws;
    Banco b(ws, "main");
    // The Banco here is on a fresh Espaco. A missing file gives 3024 and is not created; 4096
    // bytes of junk give 3049 and leave the Banco closed; any statement on a closed Banco gives
    // 3420.
    const QString ausente = caminho("Dados/NaoExiste.mdb");
    EXPECT_EQ(erroDe([&] { b.abre(ausente); }), 3024);
    EXPECT_FALSE(QFile::exists(ausente));
    gravaArquivo("lixo.mdb", QByteArray(4096, 'x'));
    EXPECT_EQ(erroDe([&] { b.abre(caminho("lixo.mdb")); }), 3049);
    EXPECT_FALSE(b.aberto());
    EXPECT_EQ(erroDe([&] { b.executa("SELECT 1"); }), 3420);
}

TEST_F(Camada, ColunaPeloNomeEmQualquerCaixaAchaAPrimeiraDoNome) {
    struct Caso {
        const char* nome;
        qint64 valor;
    };
    // Two columns whose names differ only in case, and one spelt in mixed case.
    for (const char* sql : {"SELECT 1 AS numero, 2 AS Numero, 3 AS CtrDatAlt",
                            "SELECT 1 AS Numero, 2 AS numero, 3 AS CtrDatAlt"}) {
        SCOPED_TRACE(sql);
        Consulta l = bdPrestador.consulta(QString::fromUtf8(sql));
        for (const Caso& c : {Caso{"numero", 1}, Caso{"Numero", 1}, Caso{"NUMERO", 1}, Caso{"CtrDatAlt", 3},
                              Caso{"ctrdatalt", 3}, Caso{"CTRDATALT", 3}})
            EXPECT_EQ(l.inteiro(c.nome), c.valor) << c.nome;
        EXPECT_EQ(erroDe([&] { l.inteiro("Numero2"); }), erros::ItemNaoEncontrado);
    }
}

TEST_F(Camada, ValorQueNaoConverteNomeiaAColuna) {
    // 1e300 * 1e300 exceeds the double range, so reading it as a whole number fails with 6
    // "Estouro".
    Consulta l = bdPrestador.consulta(QStringLiteral("SELECT 'abc' AS Nome, 1e300 * 1e300 AS Grande"));
    const auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Erro& e) {
            return QString::number(e.numero()) + QLatin1Char(' ') + e.descricao();
        }
        return QString();
    };
    EXPECT_TRUE(mensagem([&] { l.real("nome"); }).startsWith(QLatin1String("13 ")));
    // The description ends with the name as asked ("nome"), not as the column spells it ("Nome").
    EXPECT_TRUE(mensagem([&] { l.real("nome"); }).endsWith(QLatin1String(": nome")));
    // A default does not help here: the value is text, not null, so it is still refused.
    EXPECT_TRUE(mensagem([&] { l.inteiro(0, 0); }).endsWith(QLatin1String(": 0")));
    EXPECT_EQ(mensagem([&] { l.inteiro("Grande"); }), QStringLiteral("6 Estouro: Grande"));
    EXPECT_EQ(mensagem([&] { l.inteiro(1); }), QStringLiteral("6 Estouro: 1"));
}

TEST_F(Camada, TextoUtf8SoDosTextosDeUmaConsultaAberta) {
    // Of the six columns, only 0 ('José ') and 5 ('') are texts. NULL, integer, real and blob give
    // no UTF-8 view.
    const QString sql = QStringLiteral("SELECT 'José ' , NULL, 12, 1.5, X'4142', ''");
    Consulta l = bdPrestador.consulta(sql);
    ASSERT_TRUE(l.textoUtf8(0));
    EXPECT_EQ(l.textoUtf8(0)->toByteArray(), QStringLiteral("José ").toUtf8());
    ASSERT_TRUE(l.textoUtf8(5));
    EXPECT_TRUE(l.textoUtf8(5)->isEmpty());
    for (int c : {1, 2, 3, 4})
        EXPECT_FALSE(l.textoUtf8(c)) << c;
    // A snapshot holds its rows as texts already read: nothing to give without a copy.
    EXPECT_FALSE(bdPrestador.instantaneo(sql).textoUtf8(0));
    l.proxima();
    EXPECT_EQ(erroDe([&] { l.textoUtf8(0); }), erros::SemRegistroAtual);
}

TEST_F(Camada, LidoDaOValorComoALinhaOGuardaNaConsultaENoInstantaneo) {
    // Both kinds of Consulta are checked with the same lambda: an open statement gives text in
    // utf8, a snapshot in texto.
    const QString sql = QStringLiteral("SELECT NULL, 42, -7, 2.5, 'José ', '', X'4142'");
    Consulta aberta = bdPrestador.consulta(sql);
    Consulta instantaneo = bdPrestador.instantaneo(sql);
    for (Consulta* c : {&aberta, &instantaneo}) {
        SCOPED_TRACE(c == &aberta ? "aberta" : "instantâneo");
        ASSERT_FALSE(c->fim());
        // The text of a value as read: UTF-8 bytes of an open statement, the text of a snapshot.
        auto texto = [](const Linha::Lido& v) {
            return v.texto ? *v.texto : QString::fromUtf8(v.utf8.data(), v.utf8.size());
        };
        EXPECT_EQ(c->lido(0).tipo, Valor::Tipo::Nulo);
        EXPECT_TRUE(c->nulo(0));
        for (int i = 1; i <= 6; ++i)
            EXPECT_FALSE(c->nulo(i)) << i;
        EXPECT_EQ(c->lido(1).tipo, Valor::Tipo::Inteiro);
        EXPECT_EQ(c->lido(1).inteiro, 42);
        EXPECT_EQ(c->lido(2).inteiro, -7);
        EXPECT_EQ(c->lido(3).tipo, Valor::Tipo::Real);
        EXPECT_DOUBLE_EQ(c->lido(3).real, 2.5);
        for (int i : {4, 5, 6}) {
            EXPECT_EQ(c->lido(i).tipo, Valor::Tipo::Texto) << i;
            EXPECT_EQ(texto(c->lido(i)), c->texto(i)) << i;
        }
        EXPECT_EQ(texto(c->lido(4)), "José ");
        // The blob X'4142' is reported as type Texto and reads as "AB".
        EXPECT_EQ(texto(c->lido(6)), "AB") << "um blob lido como texto";
        // The query has 7 columns (0 to 6), so index 7 is not found. After the only row, reads
        // give SemRegistroAtual, and after fecha they give ObjetoInvalido.
        EXPECT_EQ(erroDe([&] { c->lido(7); }), erros::ItemNaoEncontrado);
        c->proxima();
        EXPECT_EQ(erroDe([&] { c->lido(1); }), erros::SemRegistroAtual);
    }
    aberta.fecha();
    EXPECT_EQ(erroDe([&] { aberta.lido(1); }), erros::ObjetoInvalido);
}

TEST_F(Camada, LeiturasNumericasDeCadaTipoDeValor) {
    // Each value read as a whole number, a real and a flag, on an open statement and on a
    // snapshot: numbers as they are, Null as the default, texts converted or refused (13).
    struct Caso {
        const char* expressao;
        std::optional<qint64> inteiro; // empty: refused with 13
        std::optional<double> real;
        std::optional<bool> booleano;
    };
    // Examples traced by the checks: 2.5 reads as 3 and '1.5' as 2; ' 17 ' reads as 17 despite the
    // spaces; -9007199254740993, beyond exact double range, stays exact as a whole number; X'31'
    // reads as 1; zero values read as false. NULL gives each default: -1, -1.0, true.
    const QList<Caso> casos = {
        {"NULL", -1, -1.0, true},   {"42", 42, 42.0, true},
        {"0", 0, 0.0, false},       {"-9007199254740993", -9007199254740993LL, -9007199254740993.0, true},
        {"2.5", 3, 2.5, true},      {"0.0", 0, 0.0, false},
        {"' 17 '", 17, 17.0, true}, {"'0'", 0, 0.0, false},
        {"'1.5'", 2, 1.5, true},    {"'talvez'", std::nullopt, std::nullopt, std::nullopt},
        {"X'31'", 1, 1.0, true},
    };
    for (const bool instantaneo : {false, true}) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.expressao) + (instantaneo ? " instantâneo" : " aberta"));
            const QString sql = QStringLiteral("SELECT ") + QString::fromLatin1(k.expressao);
            Consulta c = instantaneo ? bdPrestador.instantaneo(sql) : bdPrestador.consulta(sql);
            ASSERT_FALSE(c.fim());
            if (k.inteiro) {
                EXPECT_EQ(c.inteiro(0, -1), *k.inteiro);
                EXPECT_DOUBLE_EQ(c.real(0, -1), *k.real);
                EXPECT_EQ(c.booleano(0, true), *k.booleano);
            } else {
                EXPECT_EQ(erroDe([&] { c.inteiro(0, -1); }), erros::TipoIncompativel);
                EXPECT_EQ(erroDe([&] { c.real(0, -1); }), erros::TipoIncompativel);
                EXPECT_EQ(erroDe([&] { c.booleano(0, true); }), erros::TipoIncompativel);
            }
            // NULL read without a default gives UsoInvalidoNulo, while a flag read with default
            // false gives false.
            if (std::string_view(k.expressao) == "NULL") {
                EXPECT_EQ(erroDe([&] { c.inteiro(0); }), erros::UsoInvalidoNulo);
                EXPECT_FALSE(c.booleano(0, false));
            } else if (k.inteiro) {
                EXPECT_EQ(c.inteiro(0), *k.inteiro);
            }
        }
    }
}

TEST_F(Camada, UltimoSQLMostraOsValoresEEscondeSegredos) {
    // The secret is logged as '*****' while the database keeps the real value. The quote in
    // D'Ávila is doubled, and the ? inside that text is not taken as a parameter.
    bdPrestador.executa("UPDATE Prestador SET senhaNubrixel = ?, Nome = ? WHERE Numero = ?",
                        {Valor::Segredo("s3gr3d0"), "D'Ávila ? ok", 123});
    EXPECT_EQ(ultimoSQL,
              "UPDATE Prestador SET senhaNubrixel = '*****', Nome = 'D''Ávila ? ok' WHERE Numero = 123");
    EXPECT_FALSE(ultimoSQL.contains("s3gr3d0"));
    EXPECT_EQ(bdPrestador.escalar("SELECT senhaNubrixel FROM Prestador").toString(), "s3gr3d0");
    // Question marks inside single or double quotes stay as they are. The null Valor prints as
    // Null and 2.5 as written.
    EXPECT_EQ(TextoSQL("SELECT '?' , ? , \"?\", ?", {Valor(), 2.5}), "SELECT '?' , Null , \"?\", 2.5");
}

TEST_F(Camada, TransacaoDesfeitaSemConfirmacaoEAbrangeOsDoisBancos) {
    {
        // Both databases are in wsPadrao, so one unconfirmed Transacao undoes the changes in both
        // when it leaves scope.
        Transacao t(wsPadrao);
        bdCustomiza.executa("UPDATE Prestadores SET Nome = 'mudou'");
        bdPrestador.executa("UPDATE Prestador SET Nome = 'mudou'");
    }
    EXPECT_EQ(bdCustomiza.escalar("SELECT Nome FROM Prestadores").toString(), "Clínica Exemplo");
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM Prestador").toString(), "Clínica Exemplo");
    {
        Transacao t(wsPadrao);
        bdCustomiza.executa("UPDATE Prestadores SET Nome = 'A'");
        {
            // The inner transaction is never confirmed, so Nome 'B' is undone. The outer one keeps
            // 'A' and Cidade 'C', giving "Clínica ExemploC".
            Transacao dentro(wsPadrao);
            bdPrestador.executa("UPDATE Prestador SET Nome = 'B'");
        } // the inner one undone, the outer goes on
        bdPrestador.executa("UPDATE Prestador SET Cidade = 'C'");
        t.confirma();
    }
    EXPECT_EQ(bdCustomiza.escalar("SELECT Nome FROM Prestadores").toString(), "A");
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome || Cidade FROM Prestador").toString(), "Clínica ExemploC");
    // Reading the files after FechaBancos shows the confirmed changes reached disk.
    FechaBancos();
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Cidade FROM Prestador"), QList<QStringList>{{"C"}});
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT Nome FROM Prestadores"), QList<QStringList>{{"A"}});
}

TEST_F(Camada, FechaRecordSetFechaOsDoPrestadorSo) {
    // FechaRecordSet closes the two open consultations and the snapshot of bdPrestador. The
    // bdCustomiza consultation stays open and readable.
    FechaRecordSet(); // nothing open: nothing happens
    EXPECT_EQ(bdPrestador.consultasAbertas(), 0);
    Consulta a = bdPrestador.consulta("SELECT * FROM Versao");
    Consulta b = bdPrestador.instantaneo("SELECT * FROM Prestador");
    Consulta c = bdPrestador.consulta("SELECT * FROM Preposicoes");
    Consulta cfg = bdCustomiza.consulta("SELECT * FROM Prestadores");
    EXPECT_EQ(bdPrestador.consultasAbertas(), 3);
    FechaRecordSet();
    EXPECT_EQ(bdPrestador.consultasAbertas(), 0);
    for (Consulta* x : {&a, &b, &c}) {
        EXPECT_FALSE(x->aberta());
        EXPECT_EQ(erroDe([&] { x->texto(0); }), 3420);
    }
    EXPECT_TRUE(cfg.aberta());
    EXPECT_EQ(cfg.texto("Numero"), "000123");
}

TEST_F(Camada, OutroProgramaEscrevendoDaErro3260DepoisDeEsperar) {
    ConexaoAvulsa outro(arquivoPrestador(), false);
    // The other connection's exclusive lock makes the update fail with 3260. After its ROLLBACK, a
    // new transaction can start and confirm.
    outro.executa("BEGIN EXCLUSIVE");
    EXPECT_EQ(erroDe([] {
                  Transacao t(wsPadrao);
                  bdPrestador.executa("UPDATE Prestador SET Nome = 'x'");
              }),
              3260);
    outro.executa("ROLLBACK");
    Transacao t(wsPadrao);
    t.confirma();
}

} // namespace
