// Emergency-care (55) and complementary-care (35) notes against a provider database: money in
// whole cents under either number setting, the CNPJ/CPF of a line, the material-and-medicine
// value as the sum of the lines, a stored line with quantity 0 renumbered, the PDF column of a
// line without a file; the checks of OK and of the line dialogs as ordered tables with their
// exact texts; the PDF file rules and the picker's choice.
#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/NotaProntoAtendimento.h"
#include "program/notes/tests/BancoNotas.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

// M2 begins with a zero, which the integer registration column drops: it is stored as
// 123456789015.
const QString M1 = QStringLiteral("1000000000017");
const QString M2 = QStringLiteral("0123456789015");
// Codes with a valid modulus-11 check digit.
const QString CodMatMed = QStringLiteral("10101012");
const QString CodOutro = QStringLiteral("40302016");

// Fixture that also registers 10101012 as a material code for types 55 and 35 and points the
// global PDF folder at a fresh pdf/ folder under the program folder. Its helpers read the saved
// rows back as text for exact comparison.
class Notas : public BancoNotas {
protected:
    void SetUp() override {
        BancoNotas::SetUp();
        // The material-code checks look in this table. Deleting its type-55 rows later turns
        // 10101012 into an ordinary code.
        bdCustomiza.executa(
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
            "(55, 'HonMtMd', '10101012', 'Mat/Med', 1), (35, 'HonMtMd', '10101012', 'Mat/Med', 0)");
        // The folder sits under caminhoAplicacao, which is why saved files come back as relative
        // "pdf/..." paths.
        m_pdf = QDir(pasta()).filePath("pdf") + "/";
        QDir().mkpath(m_pdf);
        // The global is set so the code under test finds the same folder the test writes to.
        caminhoPDF = m_pdf;
    }
    QString pasta() const { return caminhoAplicacao; }
    // A PDF the transmission accepts: more than 1 KB, at most 500 KB (`tamanho` to make another).
    void criaArquivo(const QString& nome, qsizetype tamanho = 2000) {
        QFile f(m_pdf + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is the PDF header padded with spaces to tamanho bytes. Truncation is on, so a
        // size below the header's length cuts the header, and a size of 0 gives an empty file.
        f.write(QByteArray("%PDF-1.4\n").leftJustified(tamanho, ' ', true));
    }
    QList<QStringList> linhas55(qint64 lote) {
        // Each column is formatted in SQL so that floating values cannot upset a comparison.
        // Amounts get two decimals, the CNPJ/CPF becomes a whole number, and Null quantities and
        // documents become the text NULL.
        return le("SELECT Sequencia, Dia, CAST(Matricula AS INTEGER), Nome, CodigoAtend, ifnull(Quantidade, "
                  "'NULL'), "
                  "printf('%.2f', ValorMatMed), CASE WHEN CGC IS NULL THEN 'NULL' ELSE printf('%.0f', CGC) "
                  "END FROM NotaLan55 WHERE Tmp = 0 "
                  "AND Lote = ? ORDER BY Sequencia",
                  {lote});
    }
    QList<QStringList> linhas35(qint64 lote) {
        return le("SELECT Sequencia, Nome, TipoSolic, ifnull(CodigoSolic, 'NULL'), Dia, CodigoAtend, "
                  "ifnull(Quantidade, 'NULL'), ifnull(arquivoPDF, 'NULL') FROM NotaLan35 WHERE Tmp = 0 AND "
                  "Lote = ? "
                  "ORDER BY Sequencia",
                  {lote});
    }
    // The header amounts with two decimals, plus the transmitted flag.
    QList<QStringList> valores(int tr, qint64 lote) {
        return le(
            "SELECT printf('%.2f', ValorTotal), printf('%.2f', ValorMatMed), Transmitido FROM NotaDes WHERE "
            "Tmp = 0 AND TR = ? AND Lote = ?",
            {tr, lote});
    }
    // A new note with room for limite lines, 20 by default. Its five-digit number "00007" is what
    // the duplicate checks compare.
    static NotaEmEdicao Nova(int limite = 20) {
        NotaEmEdicao n(limite);
        n.mesAno = "11/2026";
        n.numero = "00007";
        return n;
    }
    QString m_pdf;
};

TEST_F(Notas, ProntoAtendimentoGuardaCpfComZeroENuloESomaDasLinhas) {
    NotaEmEdicao n = Nova();
    // The total in the Brazilian setting: a dot for thousands and a comma for decimals.
    n.valores["ValorTotal"] = "2.000,00";
    // The stored header value is never the source: the lines' sum is written.
    n.valores["ValorMatMed"] = "999,99";
    n.linhas.adiciona(
        LinhaProntoAtendimento{"Ana", M1, "3", CodMatMed, "2", "1.234,56", "01234567890"}.colunas(true));
    // Blanks in the document column leave it empty.
    n.linhas.adiciona(LinhaProntoAtendimento{"Bia", M2, "4", CodMatMed, "1", "0,45", "  "}.colunas(true));
    // colunas(false) drops the line's value, so "50,00" becomes "0,00", as the checks below show.
    n.linhas.adiciona(LinhaProntoAtendimento{"Caio", M1, "5", CodOutro, "1", "50,00", ""}.colunas(false));
    EXPECT_EQ(n.linhas.linha(0).colunas.value(coluna55::CGC), "012.345.678-90");
    EXPECT_EQ(n.linhas.linha(1).colunas.value(coluna55::CGC), "");
    EXPECT_EQ(n.linhas.linha(2).colunas.value(coluna55::ValorMatMed), "0,00");
    // On success the note gets Lote 1, as the first note in the database.
    ASSERT_TRUE(GravaProntoAtendimento(n).isEmpty());
    EXPECT_EQ(n.lote, 1);
    // The CPF is stored as a number, so 01234567890 comes back as 1234567890, and the empty
    // document comes back as Null.
    EXPECT_EQ(linhas55(1), (QList<QStringList>{
                               {"1", "3", "1000000000017", "Ana", "10101012", "2", "1234.56", "1234567890"},
                               {"2", "4", "123456789015", "Bia", "10101012", "1", "0.45", "NULL"},
                               {"3", "5", "1000000000017", "Caio", "40302016", "1", "0.00", "NULL"}}));
    // 1.234,56 + 0,45 in cents, no floating drift.
    EXPECT_EQ(valores(55, 1), (QList<QStringList>{{"2000.00", "1235.01", "0"}}));

    // Reopened: the CPF masked again with its leading zero, the values as typed.
    bdPrestador.executa("UPDATE NotaDes SET ValorMatMed = 1 WHERE TR = 55 AND Lote = 1");
    // A second editing object reads the same note after the header's material value was
    // overwritten with 1 just above.
    NotaEmEdicao r(20);
    r.lote = 1;
    ASSERT_TRUE(CarregaProntoAtendimento(r));
    // The number comes back with all five digits.
    EXPECT_EQ(r.numero, "00007");
    EXPECT_EQ(r.valores.value("ValorTotal"), "2.000,00");
    EXPECT_EQ(r.valores.value("ValorMatMed"), "1.235,01"); // the lines' sum, not the header's 1
    // Day "3" comes back as "03", and the stored 1234567890 is masked again as a CPF.
    EXPECT_EQ(r.linhas.linha(0).colunas,
              (QStringList{"03", M1, "Ana", "10101012", "2", "1.234,56", "012.345.678-90"}));
    EXPECT_EQ(r.linhas.linha(1).colunas.value(coluna55::CGC), "");
    // So the line dialog accepts the line again as it reads it back.
    EXPECT_TRUE(CriticaProntoAtendimento(LinhaProntoAtendimento::De(r.linhas.linha(0))).isEmpty());
}

// ValorDaCaixa reads a typed amount into whole cents under the current number setting. Both
// spellings below must therefore give 123456 cents and 10 cents.
TEST_F(Notas, ValoresComVirgulaOuPontoDaoOsMesmosCentavos) {
    struct Caso {
        const char* nome;
        Regional regional;
        const char* total;
        const char* linha;
    };
    const Caso casos[] = {
        {"vírgula decimal", RegionalBrasil(), "1.234,56", "0,10"},
        {"ponto decimal", RegionalPonto(), "1,234.56", "0.10"},
    };
    qint64 lote = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Switches the decimal and thousands separators used by ValorDaCaixa and by the save.
        defineRegional(c.regional);
        EXPECT_EQ(ValorDaCaixa(c.total), Centavos(123456));
        EXPECT_EQ(ValorDaCaixa(c.linha), Centavos(10));
        // An empty box reads as zero cents.
        EXPECT_EQ(ValorDaCaixa(""), Centavos(0));
        NotaEmEdicao n = Nova();
        // Each pass saves a note with its own number, 1 and then 2, so the two notes do not meet.
        n.numero = QString::number(++lote);
        n.valores["ValorTotal"] = c.total;
        for (int i = 0; i < 3; ++i)
            n.linhas.adiciona(
                LinhaProntoAtendimento{"Ana", M1, "3", CodMatMed, "1", c.linha, ""}.colunas(true));
        ASSERT_TRUE(GravaProntoAtendimento(n).isEmpty());
        // Three times 0,10 is 0,30 exactly.
        EXPECT_EQ(valores(55, n.lote), (QList<QStringList>{{"1234.56", "0.30", "0"}}));
        // The lines' own stored values also add up to 0.30.
        EXPECT_EQ(le("SELECT printf('%.2f', SUM(ValorMatMed)) FROM NotaLan55 WHERE Lote = ?", {n.lote})[0][0],
                  "0.30");
        // Twelve digits in the whole part, however the separators are written.
        const QString doze = c.regional.decimal == ',' ? "123.456.789.012,00" : "123,456,789,012.00";
        // DigitosInteiros counts the digits of the whole part: 123456789012 has 12 and 1234 has 4.
        EXPECT_EQ(DigitosInteiros(ValorDaCaixa(doze)), 12);
        EXPECT_EQ(DigitosInteiros(ValorDaCaixa(c.total)), 4);
    }
    // Restores the Brazilian setting that the other tests expect.
    defineRegional(RegionalBrasil());
    // The digits are counted after rounding to whole units, so 99 999 999 999,49 stays at eleven
    // digits.
    EXPECT_EQ(DigitosInteiros(Centavos(99999999999'49)), 11);
    EXPECT_EQ(DigitosInteiros(Centavos(99999999999'50)), 12); // rounds to 100 000 000 000
}

TEST_F(Notas, LinhaGuardadaComQuantidadeZeroERenumeradaEGravada) {
    // A stored type-55 note at Lote 4 whose second line has quantity 0, a Null material value and
    // a CPF stored as a number.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed, CtrDatAlt) "
        "VALUES (0, 55, 2026, 11, 7, 4, 10, 0, 'c')");
    bdPrestador.executa(
        "INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, CodigoAtend, "
        "Quantidade, ValorMatMed, CGC) VALUES (0, 4, 1, 'A', 1000000000017, 1, 40302016, 1, 0, NULL), "
        "(0, 4, 2, 'B', 1000000000017, 2, 40302016, 0, NULL, 1234567890)");
    NotaEmEdicao n(20);
    n.lote = 4;
    ASSERT_TRUE(CarregaProntoAtendimento(n));
    // Quantity 0 reads as empty and the Null value as "0,00", and the CPF gets its leading zero
    // back in the mask.
    EXPECT_EQ(n.linhas.linha(1).colunas,
              (QStringList{"02", M1, "B", "40302016", "", "0,00", "012.345.678-90"}));
    n.linhas.remove(0);
    ASSERT_TRUE(GravaProntoAtendimento(n).isEmpty());
    // The quantity shown empty is written as Null, not as a broken statement.
    EXPECT_EQ(linhas55(4), (QList<QStringList>{
                               {"1", "2", "1000000000017", "B", "40302016", "NULL", "0.00", "1234567890"}}));

    // A type-35 note at the same Lote 4 with the same number 7, loaded and saved by its own type.
    bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, CtrDatAlt) "
                        "VALUES (0, 35, 2026, 11, 7, 4, 10, 'c')");
    bdPrestador.executa(
        "INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, TipoSolic, CodigoSolic, Dia, "
        "CodigoAtend, Quantidade, arquivoPDF) VALUES (0, 4, 1, 'A', 1000000000017, 0, 5, 1, "
        "40302016, 1, NULL), (0, 4, 2, 'B', 1000000000017, 2, 6, 2, 40302016, 0, NULL)");
    NotaEmEdicao c(20);
    c.lote = 4;
    ASSERT_TRUE(CarregaNota(TipoAtendComplementar(), c));
    EXPECT_EQ(c.valores.value("ValorMatMed"), "0,00"); // Null shown as 0
    // The columns are name, registration, requester type, requester code, day, code, quantity and
    // file. Type and day read as two digits, quantity 0 reads as empty, and a Null file reads as
    // empty.
    EXPECT_EQ(c.linhas.linha(1).colunas, (QStringList{"B", M1, "02", "6", "02", "40302016", "", ""}));
    c.linhas.remove(0);
    ASSERT_TRUE(GravaNota(TipoAtendComplementar(), c).isEmpty());
    // The quantity goes back as Null, and the empty file column as empty text rather than Null.
    EXPECT_EQ(linhas35(4), (QList<QStringList>{{"1", "B", "2", "6", "2", "40302016", "NULL", ""}}));
    // The header's Null material value is saved as 0.00, and the transmitted flag is 0.
    EXPECT_EQ(valores(35, 4), (QList<QStringList>{{"10.00", "0.00", "0"}}));
}

TEST_F(Notas, AtendimentoComplementarSemArquivoGuardaAPastaSozinha) {
    // A file of a size the size rule accepts, in the PDF folder.
    criaArquivo("exame.pdf");
    NotaEmEdicao n = Nova();
    n.valores["ValorTotal"] = "100,00";
    n.valores["ValorMatMed"] = "";
    // The fields, in order, are name, registration, requester type, requester code, day, code,
    // quantity and file. This line has no day and no file.
    const LinhaAtendComplementar sem{"Ana", M1, "00", "123", "", CodOutro, "1", ""};
    // The file given as a full path inside the PDF folder.
    const LinhaAtendComplementar com{"Bia", M2, "02", "45", "3", CodOutro, "2", m_pdf + "exame.pdf"};
    // The same file given by its name alone; colunas joins it with the folder.
    const LinhaAtendComplementar nome{"Caio", M2, "02", "45", "3", CodOutro, "2", "exame.pdf"};
    for (const auto& l : {sem, com, nome}) {
        // Each line passes the line dialog's check before it goes into the list.
        EXPECT_TRUE(CriticaAtendComplementar(l, m_pdf).isEmpty());
        n.linhas.adiciona(l.colunas(m_pdf));
    }
    ASSERT_TRUE(GravaNota(TipoAtendComplementar(), n).isEmpty());
    // Inside the program folder the path is kept relative to it.
    EXPECT_EQ(linhas35(1),
              (QList<QStringList>{{"1", "Ana", "0", "123", "0", "40302016", "1", "pdf/"},
                                  {"2", "Bia", "2", "45", "3", "40302016", "2", "pdf/exame.pdf"},
                                  {"3", "Caio", "2", "45", "3", "40302016", "2", "pdf/exame.pdf"}}));
    // An empty material box is saved as 0.
    EXPECT_EQ(valores(35, 1), (QList<QStringList>{{"100.00", "0.00", "0"}}));
    NotaEmEdicao r(20);
    r.lote = 1;
    // Read back, a line with no file shows the folder alone, and a line with a file shows its full
    // path.
    ASSERT_TRUE(CarregaNota(TipoAtendComplementar(), r));
    EXPECT_EQ(r.linhas.linha(0).colunas.value(coluna35::ArquivoPDF), m_pdf);
    EXPECT_EQ(r.linhas.linha(1).colunas.value(coluna35::ArquivoPDF), m_pdf + "exame.pdf");
    // Read back, each line passes the dialog's check again.
    for (const LinhaNota& l : r.linhas.linhas())
        EXPECT_TRUE(CriticaAtendComplementar(LinhaAtendComplementar::De(l), m_pdf).isEmpty())
            << l.texto().toStdString();
}

// Runs a header table case: the refusal, and that the named rule is the one that refused.
void ConfereCaso(const RegrasNota& regras, const NotaEmEdicao& n, const char* regra, const Recusa& esperada) {
    const Recusas r = AplicaRegras(regras, n);
    // An empty rule name marks a case that must pass.
    if (!*regra) {
        EXPECT_TRUE(r.isEmpty()) << r.value(0).mensagem.toStdString();
        return;
    }
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], esperada) << r[0].mensagem.toStdString();
    // Collects the table up to and including the named rule. If no rule has that name, the whole
    // table is taken.
    RegrasNota ate;
    for (const RegraNota& x : regras) {
        ate << x;
        if (x.nome == QLatin1String(regra))
            break;
    }
    // This prefix must refuse in the same way, and must pass without its last rule, which pins the
    // refusal on that rule.
    EXPECT_EQ(AplicaRegras(ate, n), r);
    ate.removeLast();
    EXPECT_TRUE(AplicaRegras(ate, n).isEmpty());
}

// Today is 12/12/2026; the validity of both kinds is one year.
TEST_F(Notas, RegrasDoProntoAtendimentoEmOrdem) {
    // Stored notes of 11/2026 at Lote 1: a type-55 note numbered 9, and type-25 and type-35 notes
    // both numbered 8.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 55, 2026, 11, 9, 1), "
        "(0, 25, 2026, 11, 8, 1), (0, 35, 2026, 11, 8, 1)");
    const QString t = "Pronto Atendimento";
    // Adds a material-code line on the given day, valued 1,00 unless another value is given.
    const auto linha = [](NotaEmEdicao& n, const char* dia, const char* valor = "1,00") {
        n.linhas.adiciona(LinhaProntoAtendimento{"Ana", M1, dia, CodMatMed, "1", valor, ""}.colunas(true));
    };
    // A field refusal with the given title, text selection and tab. The period refusals below
    // carry no title.
    const auto campo = [&](const char* c, const char* m, const QString& titulo, int aba, bool sel = true) {
        return Recusa::Campo(c, m, titulo, sel).naAba(aba);
    };
    struct Caso {
        const char* nome;
        std::function<void(NotaEmEdicao&)> prepara;
        const char* regra;
        Recusa esperada;
    };
    const Caso casos[] = {
        {"período vazio", [](NotaEmEdicao& n) { n.mesAno = "__/____"; }, "1",
         campo("mskMesAno", "Informe o Mes/Ano.", {}, 0)},
        {"período futuro", [](NotaEmEdicao& n) { n.mesAno = "01/2027"; }, "1",
         campo("mskMesAno", "Mes e Ano (01/2027) não pode ser superior ao Mes e Ano atual (12/2026).", {},
               0)},
        {"fora da validade", [](NotaEmEdicao& n) { n.mesAno = "11/2025"; }, "2",
         campo("mskMesAno", "Validade do período inválida", {}, 0)},
        {"número de brancos", [](NotaEmEdicao& n) { n.numero = "   "; }, "3",
         campo("txtNumero", "Informe o número da nota.", t, 0)},
        {"cinco zeros", [](NotaEmEdicao& n) { n.numero = "00000"; }, "4",
         campo("txtNumero", "O número da nota não pode ser zero.", t, 0)},
        {"dia fora do mês",
         [&](NotaEmEdicao& n) {
             // February 2026 ends on the 28th, so the second line is refused, on tab 1, where the
             // lines are.
             n.mesAno = "02/2026";
             linha(n, "28");
             linha(n, "31");
         },
         "5 e 6", Recusa::Linha("lvwReferencias", 1, "Dia inválido.", t, 1)},
        {"data futura",
         [&](NotaEmEdicao& n) {
             // Day 13 is after today, 12/12/2026.
             n.mesAno = "12/2026";
             linha(n, "13");
         },
         "5 e 6",
         Recusa::Linha("lvwReferencias", 0,
                       "Data de consulta (13/12/2026) não pode ser superior a data atual (12/12/2026).", t,
                       1)},
        {"total vazio",
         [&](NotaEmEdicao& n) {
             // An empty total is refused by rule 7, exactly like a zero total.
             n.valores["ValorTotal"] = "";
             linha(n, "1");
         },
         "7", campo("txtTotalNota", "Informe o valor total da nota.", t, 0, false)},
        {"total zero", [](NotaEmEdicao& n) { n.valores["ValorTotal"] = "0,00"; }, "7",
         campo("txtTotalNota", "Informe o valor total da nota.", t, 0, false)},
        {"doze dígitos", [](NotaEmEdicao& n) { n.valores["ValorTotal"] = "123.456.789.012,00"; }, "8",
         campo("txtTotalNota", "Valor não pode ter mais de 11 dígitos.", t, 0, false)},
        {"sem linhas", [](NotaEmEdicao&) {}, "9",
         campo("lvwReferencias", "Informe os lançametos.", t, 1, false)},
        {"onze dígitos e uma linha passa",
         [&](NotaEmEdicao& n) {
             // Eleven whole digits is the most the total may have.
             n.valores["ValorTotal"] = "12.345.678.901,00";
             linha(n, "1");
         },
         "", Recusa{}},
        {"número já usado pelo tipo 55",
         [&](NotaEmEdicao& n) {
             // Number 00009 in 11/2026 clashes with the type-55 note 9. The 500,00 line, above the
             // 100,00 total, adds no refusal here.
             n.numero = "00009";
             linha(n, "1", "500,00");
         },
         "11",
         campo("mskMesAno", "Já existe um pronto atendimento correspondente a este numero, mes e ano.", t, 0,
               false)},
        {"número de outros tipos não colide",
         [&](NotaEmEdicao& n) {
             // Number 8 is used only by notes of types 25 and 35, which a type-55 note does not
             // clash with.
             n.numero = "00008";
             linha(n, "1");
         },
         "", Recusa{}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from Nova with a total of 100,00 and no lines.
        NotaEmEdicao n = Nova();
        n.valores["ValorTotal"] = "100,00";
        c.prepara(n);
        ConfereCaso(RegrasProntoAtendimento(), n, c.regra, c.esperada);
    }

    // Material above the total: a notice, and OK goes on to the next check.
    NotaEmEdicao n = Nova();
    n.valores["ValorTotal"] = "1,00";
    // The lines add up to 0,60 + 0,41 = 1,01, one cent above the total of 1,00.
    linha(n, "1", "0,60");
    linha(n, "2", "0,41");
    // ConfereNota keeps notices and refusals apart. Here the excess is only a notice, with an
    // information icon, and there is no refusal.
    ConferenciaNota c = ConfereNota(RegrasProntoAtendimento(), n);
    ASSERT_EQ(c.avisos.size(), 1);
    EXPECT_EQ(c.avisos[0],
              Recusa::Aviso("Valor total na nota é inferior ao valor total de material e medicamentos.", t,
                            Icone::Informacao));
    EXPECT_TRUE(c.recusas.isEmpty());
    // With a clashing number, the notice stays and the duplicate is refused as well, so the checks
    // after the notice still run.
    n.numero = "9";
    c = ConfereNota(RegrasProntoAtendimento(), n);
    EXPECT_EQ(c.avisos.size(), 1);
    EXPECT_EQ(c.recusas.value(0).mensagem,
              "Já existe um pronto atendimento correspondente a este numero, mes e ano.");
    // Equal values pass without the notice.
    n.valores["ValorTotal"] = "1,01";
    EXPECT_TRUE(ConfereNota(RegrasProntoAtendimento(), n).avisos.isEmpty());
}

TEST_F(Notas, RegrasDoAtendimentoComplementarEmOrdem) {
    // A stored type-35 note numbered 9 in 11/2026.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 35, 2026, 11, 9, 1)");
    const QString t = "Atendimento Complementar";
    // Adds a line on the given day, with code CodOutro unless another code is given.
    const auto linha = [&](NotaEmEdicao& n, const char* dia, const QString& codigo = CodOutro) {
        n.linhas.adiciona(LinhaAtendComplementar{"Ana", M1, "0", "1", dia, codigo, "1", ""}.colunas(m_pdf));
    };
    // A field refusal on the given tab, with Exclamacao unless another icon is asked for.
    const auto campo = [&](const char* c, const char* m, int aba, bool sel, Icone i = Icone::Exclamacao) {
        Recusa r = Recusa::Campo(c, m, t, sel).naAba(aba);
        r.icone = i;
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void(NotaEmEdicao&)> prepara;
        const char* regra;
        Recusa esperada;
    };
    // An empty number and an all-zero number are both refused by rule 1 with the same text. The
    // period refusals name no field, and the validity refusal names no tab either.
    const Caso casos[] = {
        {"número vazio", [](NotaEmEdicao& n) { n.numero = ""; }, "1",
         campo("txtNumero", "Informe o número da nota.", 0, true)},
        {"cinco zeros", [](NotaEmEdicao& n) { n.numero = "00000"; }, "1",
         campo("txtNumero", "Informe o número da nota.", 0, true)},
        {"período vazio: só a aba", [](NotaEmEdicao& n) { n.mesAno = "__/____"; }, "2",
         Recusa::Campo({}, "Informe o Mes/Ano.").naAba(0)},
        {"fora da validade: nem aba nem foco", [](NotaEmEdicao& n) { n.mesAno = "11/2025"; }, "3",
         Recusa::Campo({}, "Validade do período inválida")},
        {"dia 00", [&](NotaEmEdicao& n) { linha(n, "0"); }, "4 e 5",
         Recusa::Linha("lvwReferencias", 0, "Dia inválido.", t, 1)},
        {"data futura",
         [&](NotaEmEdicao& n) {
             // The first line, dated today, passes. The second, day 20, is after today and is the
             // one refused.
             n.mesAno = "12/2026";
             linha(n, "12");
             linha(n, "20");
         },
         "4 e 5",
         Recusa::Linha("lvwReferencias", 1,
                       "Data de atendimento (20/12/2026) não pode ser superior a data atual (12/12/2026).", t,
                       1)},
        {"material com doze dígitos",
         [](NotaEmEdicao& n) { n.valores["ValorMatMed"] = "123.456.789.012,00"; }, "6",
         campo("txtMatMed", "Valor não pode ter mais de 11 dígitos.", 0, false)},
        {"total zero", [](NotaEmEdicao& n) { n.valores["ValorTotal"] = "0,00"; }, "7",
         campo("txtTotalNota", "Informe o valor total da nota.", 0, false)},
        {"total com doze dígitos", [](NotaEmEdicao& n) { n.valores["ValorTotal"] = "123.456.789.012,00"; },
         "8", campo("txtTotalNota", "Valor não pode ter mais de 11 dígitos.", 0, false)},
        {"sem linhas", [](NotaEmEdicao&) {}, "9",
         campo("lvwReferencias", "Informe os lançamentos.", 1, false)},
        {"material sem código de material",
         [&](NotaEmEdicao& n) {
             // A material value with no line carrying a material code is refused under an
             // information icon.
             n.valores["ValorMatMed"] = "10,00";
             linha(n, "1");
         },
         "10",
         campo("txtMatMed",
               "Código de honorário relacionado ao valor de Material e Medicamentos não informado.", 0, false,
               Icone::Informacao)},
        {"material com código numa das linhas",
         [&](NotaEmEdicao& n) {
             // One line with the material code is enough.
             n.valores["ValorMatMed"] = "100,00";
             linha(n, "1");
             linha(n, "2", CodMatMed);
         },
         "", Recusa{}},
        {"material acima do total",
         [&](NotaEmEdicao& n) {
             // Against a total of 100,00, a material value of 100,01 is refused here, rather than
             // being only a notice.
             n.valores["ValorMatMed"] = "100,01";
             linha(n, "2", CodMatMed);
         },
         "11",
         campo("txtMatMed", "Valor total na nota é inferior ao valor total de material e medicamentos.", 0,
               false, Icone::Informacao)},
        {"material zero não pede código",
         [&](NotaEmEdicao& n) {
             // A zero material value needs no material code.
             n.valores["ValorMatMed"] = "0,00";
             linha(n, "1");
         },
         "", Recusa{}},
        {"número já usado",
         [&](NotaEmEdicao& n) {
             // Number "9" in 11/2026 clashes with the stored type-35 note 9, even though it has no
             // padding.
             n.numero = "9";
             linha(n, "1");
         },
         "12",
         campo("mskMesAno", "Já existe um atendimento complementar correspondente a este numero, mês e ano.",
               0, false)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NotaEmEdicao n = Nova();
        n.valores["ValorTotal"] = "100,00";
        c.prepara(n);
        ConfereCaso(RegrasAtendComplementar(), n, c.regra, c.esperada);
    }
    // Without a validity row only the current month passes.
    bdCustomiza.executa("DELETE FROM Geral WHERE TR = 35 AND Campo = 'Validade'");
    NotaEmEdicao n = Nova();
    // Even the month before today fails once the validity row is gone.
    EXPECT_EQ(AplicaRegras(RegrasAtendComplementar(), n).value(0).mensagem, "Validade do período inválida");
}

TEST_F(Notas, RegrasDaLinhaDoProntoAtendimento) {
    const QString t = "Pronto Atendimento";
    struct Caso {
        LinhaProntoAtendimento linha;
        const char* campo;
        const char* mensagem;
        bool seleciona;
    };
    // Each case breaks one rule, checked in order. The last two pass, which shows that a document
    // text of letters does not stop the line and that day 00 is accepted.
    const Caso casos[] = {
        {{"", M1, "1", CodOutro, "1", "", ""}, "txtNome", "Informe o nome.", false},
        {{"D'Ávila", M1, "1", CodOutro, "1", "", ""},
         "txtNome",
         "O campo Nome não pode conter os caracteres | ou '",
         true},
        {{"Ana", "", "1", CodOutro, "1", "", ""}, "txtMatricula", "Informe a matrícula.", false},
        {{"Ana", "1000000000018", "1", CodOutro, "1", "", ""}, "txtMatricula", "Matrícula inválida.", true},
        {{"Ana", M1, "", CodOutro, "1", "", ""}, "txtDia", "Informe o dia.", false},
        {{"Ana", M1, "032", CodOutro, "1", "", ""}, "txtDia", "Dia inválido.", true},
        {{"Ana", M1, "031", "", "1", "", ""}, "txtCodigoAtend", "Informe o código de atendimento.", false},
        {{"Ana", M1, "0", "10101013", "1", "", ""},
         "txtCodigoAtend",
         "Código de Atendimento inválido.",
         true},
        {{"Ana", M1, "0", CodMatMed, "1", "", ""},
         "txtValorMatMed",
         "Valor de Material/Medicamentos inválido.",
         false},
        {{"Ana", M1, "0", CodMatMed, "1", "0,00", ""},
         "txtValorMatMed",
         "Valor de Material/Medicamentos inválido.",
         false},
        {{"Ana", M1, "0", CodMatMed, "0", "1,00", ""}, "txtQuantidade", "Informe a quantidade.", true},
        {{"Ana", M1, "0", CodOutro, "", "", ""}, "txtQuantidade", "Informe a quantidade.", true},
        {{"Ana", M1, "31", CodMatMed, "7", "1,00", "lixo"}, "", "", false},
        {{"Ana", M1, "00", CodOutro, "7", "", ""}, "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.nome.toStdString() + " " + c.linha.dia.toStdString() + " " +
                     c.linha.codigo.toStdString());
        const Recusas r = CriticaProntoAtendimento(c.linha);
        if (!*c.campo) {
            EXPECT_TRUE(r.isEmpty()) << r.value(0).mensagem.toStdString();
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, c.campo);
        EXPECT_EQ(r[0].mensagem, c.mensagem);
        // Only the name's character refusal uses its own title; every other refusal uses the title
        // of the note type.
        EXPECT_EQ(r[0].titulo,
                  c.campo == QLatin1String("txtNome") && c.seleciona ? "Caracteres Inválidos" : t);
        EXPECT_EQ(r[0].selecionaTexto, c.seleciona);
    }
    // The list's columns: day and quantity as the list shows them, a value only for a
    // material code, the document masked.
    EXPECT_EQ(
        (LinhaProntoAtendimento{"Ana", M1, "031", CodMatMed, "7", "1234,5", "11222333000181"}.colunas(true)),
        (QStringList{"31", M1, "Ana", CodMatMed, "7", "1.234,50", "11.222.333/0001-81"}));
    // Without a material code, the value column is "0,00" whatever was typed, and the quantity
    // keeps its digits.
    EXPECT_EQ((LinhaProntoAtendimento{"Ana", M1, "0", CodOutro, "7", "1234,5", ""}.colunas(false)).mid(4, 2),
              (QStringList{"7", "0,00"}));
    // The code list is read again at each check: a code taken off the list no longer asks
    // for a value.
    EXPECT_TRUE(CodigoMatMed(55, "1010101"));
    // An empty code is not reported as a material code.
    EXPECT_FALSE(CodigoMatMed(55, ""));
    // With type 55's codes gone, 10101012 becomes an ordinary code, so an empty value no longer
    // refuses the line.
    bdCustomiza.executa("DELETE FROM ConfigDados WHERE TR = 55");
    EXPECT_TRUE(CriticaProntoAtendimento({"Ana", M1, "0", CodMatMed, "1", "", ""}).isEmpty());
}

TEST_F(Notas, RegrasDaLinhaDoAtendimentoComplementar) {
    // Files for the name, extension and size rules: a 50-character name and a 51-character one,
    // names containing a backslash or two dots, and sizes of 1024, 512000 and 512001 bytes.
    criaArquivo("exame.pdf");
    criaArquivo("Laudo.PDF");
    criaArquivo("texto.txt");
    criaArquivo(QString(46, 'n') + ".pdf");
    criaArquivo(QString(47, 'n') + ".pdf");
    criaArquivo("a\\b.pdf");
    criaArquivo("a..b.pdf");
    criaArquivo("pequeno.pdf", 1024);
    // 1024 bytes is refused and 512000 bytes is accepted, so a file must be above 1024 bytes and
    // at most 512000.
    criaArquivo("limite.pdf", 512000);
    criaArquivo("grande.pdf", 512001);
    // A PDF outside the PDF folder: the transmission looks for it there.
    const QString fora = m_pdf + "fora/";
    QDir().mkpath(fora);
    {
        QFile f(fora + "longe.pdf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2000 bytes, a size the size rule accepts, so only the file's folder can be the reason it
        // is refused.
        f.write(QByteArray(2000, 'x'));
    }
    const QString t = "Atendimento Complementar";
    struct Caso {
        LinhaAtendComplementar linha;
        const char* campo;
        QString mensagem;
    };
    // A line that passes, with no day and no file. com changes one field of it at a time.
    const LinhaAtendComplementar ok{"Ana", M1, "00", "1", "", CodOutro, "1", ""};
    const auto com = [&](std::function<void(LinhaAtendComplementar&)> f) {
        LinhaAtendComplementar l = ok;
        f(l);
        return l;
    };
    // m_pdf, this text and ".pdf" together are 256 characters long. No such file exists, and the
    // missing-file refusal is the one expected.
    const QString longo(256 - m_pdf.size() - 4, 'x');
    const Caso casos[] = {
        {com([](auto& l) { l.nome = ""; }), "txtNome", "Informe o nome."},
        {com([](auto& l) { l.nome = "A|B"; }), "txtNome",
         "O campo Nome não pode conter os caracteres | ou '"},
        {com([](auto& l) { l.matricula = ""; }), "txtMatricula", "Informe a matrícula."},
        {com([](auto& l) { l.matricula = "100000000001"; }), "txtMatricula", "Matrícula inválida."},
        {com([](auto& l) { l.dia = "32"; }), "txtDia", "Dia inválido."},
        {com([](auto& l) { l.codigo = ""; }), "txtCodigoAtend", "Informe o código de atendimento."},
        {com([](auto& l) { l.codigo = "40302017"; }), "txtCodigoAtend", "Código de Atendimento inválido."},
        {com([](auto& l) { l.quantidade = "0"; }), "txtQuantidade", "Informe a quantidade."},
        {com([](auto& l) { l.tipoSolicitante = "1"; }), "cboTipoSolicitante",
         "Informe a tipo de solicitante."},
        {com([](auto& l) { l.crmCro = "0"; }), "txtCrmCro", "Informe o CRM/CRO do solicitante."},
        {com([](auto& l) {
             // Type 02 with an empty CRM/CRO is refused on the CRM/CRO field, just like a zero
             // CRM/CRO.
             l.tipoSolicitante = "02";
             l.crmCro = "";
         }),
         "txtCrmCro", "Informe o CRM/CRO do solicitante."},
        {com([](auto& l) { l.arquivo = "falta.pdf"; }), "txtNomeArquivo", "O arquivo não existe em disco."},
        {com([&](auto& l) { l.arquivo = m_pdf + "falta.pdf"; }), "txtNomeArquivo",
         "O arquivo não existe em disco."},
        {com([&](auto& l) { l.arquivo = longo + ".pdf"; }), "txtNomeArquivo",
         "O arquivo não existe em disco."},
        {com([](auto& l) { l.arquivo = QString(47, 'n') + ".pdf"; }), "txtNomeArquivo",
         "O nome do arquivo PDF não pode ter mais do que 50 caracteres. O tamanho atual é 51."},
        {com([](auto& l) { l.arquivo = "texto.txt"; }), "txtNomeArquivo",
         "A extensão do arquivo deve ser .pdf"},
        // A name is only a name: never a way out of its folder.
        {com([](auto& l) { l.arquivo = "a\\b.pdf"; }), "txtNomeArquivo", "Selecione o arquivo na lista."},
        {com([](auto& l) { l.arquivo = "a..b.pdf"; }), "txtNomeArquivo", "Selecione o arquivo na lista."},
        {com([&](auto& l) { l.arquivo = m_pdf + ".."; }), "txtNomeArquivo", "Selecione o arquivo na lista."},
        // What the transmission checks, said as the PDF is chosen.
        {com([](auto& l) { l.arquivo = "pequeno.pdf"; }), "txtNomeArquivo",
         "O arquivo PDF escolhido tem tamanho inválido (zero kb, 1 kb, ou maior que 500 kb) e não seria "
         "aceito na "
         "transmissão."},
        {com([](auto& l) { l.arquivo = "grande.pdf"; }), "txtNomeArquivo",
         "O arquivo PDF escolhido tem tamanho inválido (zero kb, 1 kb, ou maior que 500 kb) e não seria "
         "aceito na "
         "transmissão."},
        {com([&](auto& l) { l.arquivo = fora + "longe.pdf"; }), "txtNomeArquivo",
         "O arquivo PDF escolhido não está na pasta de arquivos PDF (" + m_pdf +
             "), onde a transmissão o procura. Copie-o para essa pasta e escolha-o de lá."},
        {com([](auto& l) { l.arquivo = "limite.pdf"; }), "", {}},
        {com([](auto& l) { l.arquivo = "exame.pdf"; }), "", {}},
        {com([](auto& l) { l.arquivo = "Laudo.PDF"; }), "", {}},
        {com([](auto& l) { l.arquivo = QString(46, 'n') + ".pdf"; }), "", {}},
        {com([](auto& l) { l.dia = ""; }), "", {}},
        {com([](auto& l) { l.tipoSolicitante = "2"; }), "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.nome.toStdString() + " " + c.linha.arquivo.toStdString());
        const Recusas r = CriticaAtendComplementar(c.linha, m_pdf);
        if (!*c.campo) {
            EXPECT_TRUE(r.isEmpty()) << r.value(0).mensagem.toStdString();
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, c.campo);
        EXPECT_EQ(r[0].mensagem, c.mensagem);
        // The name's character refusal has its own title, so only the empty-name case and the
        // other fields are checked against t.
        if (r[0].campo != "txtNome" || c.linha.nome.isEmpty()) {
            EXPECT_EQ(r[0].titulo, t);
        }
        EXPECT_EQ(r[0].icone, Icone::Exclamacao);
    }
    // The length of the joined folder and name is the one told.
    const QString pastaLonga = m_pdf + QString(250 - m_pdf.size(), 'p') + "/";
    QDir().mkpath(pastaLonga);
    QFile f(pastaLonga + "laudo.pdf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is left empty, yet the path length is what gets reported.
    f.close();
    // An absent result becomes an empty Recusa, whose empty text would fail this comparison.
    EXPECT_EQ(CriticaArquivoPDF(pastaLonga + "laudo.pdf", m_pdf).value_or(Recusa{}).mensagem,
              "O caminho do arquivo PDF não pode ter mais do que 255 caracteres. O tamanho atual é 260.");
    // The list's columns: day and type as two digits, no quantity for 0, the folder alone
    // without a file.
    EXPECT_EQ(ok.colunas(m_pdf), (QStringList{"Ana", M1, "00", "1", "00", CodOutro, "1", m_pdf}));
    // A bare name is joined with the folder in the file column.
    EXPECT_EQ(com([](auto& l) { l.arquivo = "exame.pdf"; }).colunas(m_pdf).value(coluna35::ArquivoPDF),
              m_pdf + "exame.pdf");
}

TEST_F(Notas, EscolhaDoSeletorDePDF) {
    // The fresh folder has no PDF yet, and choosing from the empty list says so.
    EXPECT_TRUE(ArquivosPDF(m_pdf).isEmpty());
    EXPECT_EQ(EscolheArquivoPDF(m_pdf, {}, {}).mensagem, "Não existem arquivos PDF na pasta selecionada.");
    criaArquivo("b.pdf");
    criaArquivo("A.PDF");
    criaArquivo("c.txt");
    criaArquivo("x\\y.pdf");
    const QStringList lista = ArquivosPDF(m_pdf);
    // Only .pdf names are listed, in either case, and the name with a backslash is listed too.
    EXPECT_EQ(lista, (QStringList{"A.PDF", "b.pdf", "x\\y.pdf"}));
    // A blank choice is refused, and so is a listed name that contains a backslash.
    EXPECT_EQ(EscolheArquivoPDF(m_pdf, lista, " ").mensagem, "Selecione o arquivo na lista.");
    EXPECT_EQ(EscolheArquivoPDF(m_pdf, lista, "x\\y.pdf").mensagem, "Selecione o arquivo na lista.");
    // A plain listed name comes back as its full path in the folder.
    const EscolhaPDF e = EscolheArquivoPDF(m_pdf, lista, "b.pdf");
    EXPECT_EQ(e.mensagem, "");
    EXPECT_EQ(e.caminho, m_pdf + "b.pdf");
    // A PDF the transmission would refuse is refused at the pick, in the same words.
    criaArquivo("vazio.pdf", 0);
    const EscolhaPDF v = EscolheArquivoPDF(m_pdf, ArquivosPDF(m_pdf), "vazio.pdf");
    EXPECT_EQ(v.mensagem,
              "O arquivo PDF escolhido tem tamanho inválido (zero kb, 1 kb, ou maior que 500 kb) e não "
              "seria aceito na transmissão.");
    // A refused pick gives no path.
    EXPECT_TRUE(v.caminho.isEmpty());
    // A missing folder lists nothing.
    EXPECT_TRUE(ArquivosPDF(m_pdf + "nao/").isEmpty());
    // The field's file split at its last "/".
    EXPECT_EQ(SeparaNomeArquivo("/a/b/c.pdf").pasta, "/a/b/");
    EXPECT_EQ(SeparaNomeArquivo("/a/b/c.pdf").nome, "c.pdf");
    // A bare name has an empty folder part.
    EXPECT_EQ(SeparaNomeArquivo("c.pdf").pasta, "");
    // ArquivoDoCampo joins a bare name with the given folder.
    EXPECT_EQ(ArquivoDoCampo("c.pdf", m_pdf).caminho(), m_pdf + "c.pdf");
}

// Nova's default limit is 20. With 19 lines there is room for one more; the 20th line fills the
// list, and both note types then refuse the next line, each under its own title.
TEST_F(Notas, AdicionarComVinteLinhasRecusado) {
    NotaEmEdicao n = Nova();
    for (int i = 0; i < 19; ++i)
        n.linhas.adiciona({});
    EXPECT_TRUE(PodeAdicionarLinhaProntoAtendimento(n).isEmpty());
    EXPECT_TRUE(PodeAdicionarLinhaAtendComplementar(n).isEmpty());
    n.linhas.adiciona({});
    EXPECT_EQ(PodeAdicionarLinhaProntoAtendimento(n).value(0).titulo, "Pronto Atendimento");
    EXPECT_EQ(PodeAdicionarLinhaAtendComplementar(n).value(0).titulo, "Atendimento Complementar");
    EXPECT_EQ(PodeAdicionarLinhaAtendComplementar(n).value(0).mensagem,
              "Você não pode mais adicionar, pois a quantidade máxima de lançamentos atingida.");
}

} // namespace
