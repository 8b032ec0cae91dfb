// The complementary-care (.035) and emergency-care (.055) billing files: the writers byte for
// byte from seeded notes (against referencia/SMH00125.035 and .055) and their refusals; the
// critiques: a clean generated file, one planted fault per rule with its exact rows, the header
// refusals, the runs of clean notes, the sequence rule of the two modes, repeated notes, the
// validity span under a fixed clock, a ".TXT" file, cancellation and a field that does not
// convert.
#include "plataforma/Texto.h"
#include "program/notefiles/tests/ApoioNotas.h"
#include "testsupport/Referencia.h"

#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace {

// Z pads a number with zeros to a field width: Z(4, 5) gives "00004".
QByteArray Z(qint64 v, int n) {
    return QByteArray::number(v).rightJustified(n, '0');
}

class DiscoNotasTeste : public AmbienteNotas {};

// ---- writers ----

TEST_F(DiscoNotasTeste, Gera035ByteAByte) {
    // nota takes the kind, the note number, the lot, the total and the material value, and a final
    // false leaves the note unmarked; lines attach by the lot, so linha35(1, …) belongs to note
    // 12.
    nota(35, 12, 1, 1234.5, 0);
    L35 a;
    a.nome = QStringLiteral("  José D'Ávila ");
    a.pdf = QStringLiteral("C:\\Laudos\\exame 1.pdf");
    a.tipoSolic = 2;
    a.codigoSolic = 4321;
    linha35(1, 1, a);
    L35 b;
    b.matricula = M2;
    b.pdf = QStringLiteral("laudo.pdf");
    b.dia = 30;
    b.quantidade = 12;
    linha35(1, 2, b);
    L35 c;
    c.pdf = QStringLiteral("   ");
    c.codigo = CM;
    linha35(1, 3, c);
    nota(35, 3, 2, 80, 20.25);
    linha35(2, 1, L35{});
    nota(35, 4, 3, 10, 0, false); // not marked
    linha35(3, 1, L35{});
    caminhoArquivoSMH = arquivo(complementar);
    ASSERT_TRUE(complementar.Seleciona(caminhoArquivoSMH));

    // The header, then the marked notes in number order; a line's attachment name ends it.
    const QByteArray gerado = le(caminhoArquivoSMH);
    EXPECT_TRUE(ComparaReferencia(gerado, QStringLiteral("SMH00125.035")));
    const QList<QByteArray> linhas = gerado.split('\n');
    // Sizes count the CR that splitting on LF leaves at each record's end; record 2 carries an
    // 11-byte attachment name past the 82 of a plain record.
    EXPECT_EQ(linhas[0].size(), 80); // 79 + CR
    EXPECT_EQ(linhas[1].size(), 82);
    EXPECT_EQ(linhas[2].size(), 82 + 11);
    EXPECT_EQ(linhas[4].size(), 82);
    EXPECT_EQ(QFileInfo(caminhoArquivoSMH).fileName(), QStringLiteral("SMH00125.035"));
}

TEST_F(DiscoNotasTeste, Gera055ByteAByte) {
    nota(55, 42, 7, 150.00, 12.34);
    L55 a;
    a.valor = 10.0;
    a.cgc = 12345678909.0; // a CPF: three zeros in front
    a.nome = QStringLiteral(" Maria ");
    linha55(7, 1, a);
    L55 b;
    b.matricula = M2;
    b.valor = 2.34;
    b.codigo = CM;
    b.quantidade = 3;
    b.nome = QStringLiteral("Um nome de quarenta e cinco caracteres exatos");
    linha55(7, 2, b);
    L55 c; // same beneficiary as the first; no value, no document
    linha55(7, 3, c);
    caminhoArquivoSMH = arquivo(pronto);
    ASSERT_TRUE(pronto.Seleciona(caminhoArquivoSMH));
    // The name is checked at exactly 45 characters so the case proves a field filled to the end.
    ASSERT_EQ(QStringLiteral("Um nome de quarenta e cinco caracteres exatos").size(), 45);

    // A CPF of eleven digits with three zeros in front; a name of 45 fills its field.
    const QByteArray gerado = le(caminhoArquivoSMH);
    EXPECT_TRUE(ComparaReferencia(gerado, QStringLiteral("SMH00125.055")));
    // Only the records after the header are measured.
    for (const QByteArray& l : gerado.split('\n').mid(1))
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 100); // 99 + CR
        }
}

// Both kinds refuse the same two ways with the same texts and an exclamation icon; only the dialog
// title differs, empty for kind 55.
TEST_F(DiscoNotasTeste, RecusasDosGeradores) {
    const struct {
        int tr;
        const char* titulo;
    } casos[] = {{35, "Atendimento Complementar"}, {55, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tr);
        DiscoNota& j = c.tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        caminhoArquivoSMH = arquivo(j);
        // Lots are offset by the kind so the two passes never share one; only note 3's lot gets a
        // line, so note 7 has none.
        nota(c.tr, 3, 1 + c.tr, 10, 0);
        nota(c.tr, 7, 2 + c.tr, 10, 0);
        if (c.tr == 35)
            linha35(1 + c.tr, 1, L35{});
        else
            linha55(1 + c.tr, 1, L55{});
        j.mes = 10; // no marked note in October
        progresso().bCancel = false;
        EXPECT_FALSE(j.Seleciona(caminhoArquivoSMH));
        EXPECT_TRUE(progresso().bCancel);
        j.mes = 11;
        progresso().bCancel = false;
        EXPECT_FALSE(j.Seleciona(caminhoArquivoSMH));
        EXPECT_TRUE(progresso().bCancel);
        // Two dialogs per pass, since limpa clears them at the end of each pass.
        ASSERT_EQ(dialogos().exibidas().size(), 2);
        EXPECT_EQ(dialogos().exibidas()[0].texto,
                  QStringLiteral("Não é possível gerar o arquivo, pois não existem lançamentos para a(s) "
                                 "nota(s) selecionada(s)."));
        EXPECT_EQ(dialogos().exibidas()[1].texto,
                  QStringLiteral("Não é possível gerar o arquivo, pois a nota 7 não possui lançamentos."));
        for (const auto& e : dialogos().exibidas()) {
            EXPECT_EQ(e.titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(e.icone, Icone::Exclamacao);
        }
        EXPECT_FALSE(QFile::exists(caminhoArquivoSMH));
        dialogos().limpa();
    }
}

// vista.n = 1 cancels after the header; the earlier file survives whole and the folder holds
// nothing else, counting hidden files, so no partial or temporary file remains.
TEST_F(DiscoNotasTeste, CancelarDepoisDoCabecalhoGuardaOArquivoAnterior) {
    nota(55, 1, 1, 10, 0);
    linha55(1, 1, L55{});
    caminhoArquivoSMH = arquivo(pronto);
    // A cancelled run never leaves a cut file under the name: the earlier file stays whole.
    grava(caminhoArquivoSMH, "anterior\r\n");
    VistaCancela vista;
    vista.n = 1;
    progresso().defineVista(&vista);
    EXPECT_FALSE(pronto.Seleciona(caminhoArquivoSMH));
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_EQ(le(caminhoArquivoSMH), QByteArray("anterior\r\n"));
    EXPECT_EQ(QDir(pastaSMH).entryList(QDir::Files | QDir::Hidden), QStringList{pronto.NomArq});
}

// ---- a clean generated file ----

TEST_F(DiscoNotasTeste, CriticaLimpaDepoisDaGeracao) {
    // Both kinds run the same script: notes 1 to 3 with 1, 2 and 3 lines, six in all.
    for (int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        caminhoArquivoSMH = arquivo(j);
        for (int n = 1; n <= 3; ++n) {
            nota(tr, n, 10 + n, 100, 0);
            for (int s = 1; s <= n; ++s)
                tr == 35 ? linha35(10 + n, s, L35{}) : linha55(10 + n, s, L55{});
        }
        // Same Lote in the consultation kind: keeps its own flag.
        bdPrestador.executa(
            "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 25, 2026, 11, 1, 11)");
        // The kind-25 row shares lot 11 with note 1 yet stays untransmitted, so marking picks by
        // kind as well as by lot.
        ASSERT_TRUE(j.Seleciona(caminhoArquivoSMH));
        critica(j, caminhoArquivoSMH, false);
        EXPECT_EQ(j.modo(), 1);
        EXPECT_EQ(ultimaCritica.modo, 1);
        EXPECT_FALSE(progresso().bCancel);
        EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "3", "", "Fechadas."}}));
        const QString tipo = tr == 35 ? QStringLiteral("035") : QStringLiteral("055");
        EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.") + tipo));
        EXPECT_TRUE(QFile::exists(caminhoArquivoSMH));
        EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = ? AND Transmitido = 1", {tr})
                      .toInt(),
                  3);
        EXPECT_EQ(
            bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 25 AND Transmitido = 1").toInt(), 0);
        // Kind 35's message gives the counts zero-padded to four and five digits, while kind 55
        // gives plain numbers.
        const QString contagem = tr == 35 ? QStringLiteral(" com 0003 notas e 00006 lançamentos.")
                                          : QStringLiteral(" com 3 notas e 6 lançamentos.");
        EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("Gerado o arquivo ") + caminhoArquivoSMH + contagem +
                                              QStringLiteral("\r\n") + ConselhoCritica +
                                              QStringLiteral("\r\n") + PerguntaCritica);
        const auto cols = bdPrestador.consulta("SELECT Arquivo, TR, Prestador, Data FROM Ocorrencia");
        EXPECT_EQ(cols.texto("Arquivo"), j.NomArq);
        EXPECT_EQ(cols.inteiro("TR"), tr);
        // The provider's name is padded to 45 here, against 46 in the kind-25 file.
        EXPECT_EQ(cols.texto("Prestador"),
                  QStringLiteral("Clínica São João").leftJustified(45, QLatin1Char(' ')));
        // The tables are emptied so the kind-55 pass starts with no notes from the kind-35 pass.
        bdPrestador.executa("DELETE FROM NotaDes");
        bdPrestador.executa("DELETE FROM NotaLan35");
        bdPrestador.executa("DELETE FROM NotaLan55");
    }
}

// ---- one planted fault per rule ----

struct Caso {
    const char* nome;
    QList<QByteArray> linhas;
    QList<QStringList> rows;
};

// Confere writes the case's lines, resets progress with bSomenteCritica set, so only validating,
// and calls Critica directly; both the returned result and the object's modo must show the faulty
// outcome 2, the file must stay, and ocorrencias is a callback so the rows are read after the run.
void Confere(DiscoNota& j, const QString& caminho, const Caso& c,
             const std::function<QList<QStringList>()>& ocorrencias) {
    SCOPED_TRACE(c.nome);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Arq(c.linhas));
    f.close();
    progresso().carrega();
    progresso().bCancel = false;
    progresso().bSomenteCritica = true;
    QString p = caminho;
    const ResultadoCritica r = j.Critica(p);
    EXPECT_FALSE(progresso().bCancel);
    EXPECT_EQ(ocorrencias(), c.rows);
    EXPECT_EQ(r.modo, 2);
    EXPECT_EQ(j.modo(), 2);
    EXPECT_TRUE(QFile::exists(caminho)); // only validated: kept
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O arquivo ") + caminho +
                                      QStringLiteral(" apresenta inconsistências. \r")));
}

// bad and codRuim are M1 and C1 with the last digit raised by one, wrapping 9 to 0, so only the
// check digit fails.
TEST_F(DiscoNotasTeste, Falhas035UmaPorRegra) {
    const QByteArray bad = M1.left(12).toLatin1() + QByteArray::number((M1.right(1).toInt() + 1) % 10);
    const QByteArray cm = CM.toLatin1();
    const QByteArray codRuim = C1.left(7).toLatin1() + QByteArray::number((C1.right(1).toInt() + 1) % 10);
    // Most cases keep the default header c and change one field of one record.
    const QByteArray c = Cab();
    const QByteArray lan = Lan35{}();
    const auto lin = [](const QByteArray& seq, const QByteArray& msg) {
        return QStringList{"1", "", QString::fromLatin1(seq), QString::fromUtf8(msg)};
    };
    const auto des = [](const char* msg) { return QStringList{"1", "", "", QString::fromUtf8(msg)}; };
    Des35 comMat;
    comMat.matmed = "000010000";
    Lan35 lanMat;
    lanMat.cod = cm;
    // materialAcimaDoTotal sets the total to the same 10000 cents as its material value, and kind
    // 35 refuses it; kind 55 below accepts material equal to the total.
    Des35 materialAcimaDoTotal = comMat;
    materialAcimaDoTotal.total = "0000000010000";
    Des35 totalZero;
    totalZero.total = "0000000000000";
    Des35 periodo;
    periodo.mes = "13";
    Des35 velho;
    velho.mes = "01";
    velho.ano = "20";
    Des35 zero;
    zero.numero = "00000";
    Des35 outroPeriodo;
    outroPeriodo.mes = "10";
    Des35 dois;
    dois.qt = "02";
    Des35 mat100;
    mat100.matmed = "000000100";
    Lan35 l21;
    l21.seq = "21";
    Lan35 lmat;
    lmat.mat = bad;
    Lan35 l31;
    l31.dia = "31";
    Lan35 lcod;
    lcod.cod = codRuim;
    Lan35 lqtd;
    // A zero quantity of occurrences is refused.
    lqtd.qtd = "00000";
    Lan35 ltipo;
    ltipo.tipoSolic = "01";
    Lan35 lsol;
    lsol.solic = "000000";
    Lan35 lsol2;
    // A zero requester code and one with a letter are both refused.
    lsol2.solic = "12A456";
    Lan35 lnome;
    lnome.nome = "";
    Lan35 lzeros;
    lzeros.cod = "00000000";
    Des35 fev;
    // fev sets February for the day cases: 28 passes and 29 is refused.
    fev.mes = "02";
    // L35d builds a default line with only its day and name changed.
    const auto L35d = [](const QByteArray& dia, const QByteArray& nome) {
        Lan35 l;
        l.dia = dia;
        l.nome = nome;
        return l();
    };
    // A second designativo with the same number and period is refused as repeated, but the third,
    // same number in month 10, closes cleanly, so repetition is judged within a period; month 13
    // also fails the line's day, as no date can be formed.
    const Caso casos[] = {
        {"início do designativo",
         {c,
          [] {
              Des35 d;
              // "1135" loses the leading zeros that start a generated designativo ("0035" in the
              // cents test), so no designativo is found; "0036" below keeps them and fails on the
              // kind.
              d.inicio = "1135";
              return d();
          }(),
          lan},
         {des("Registro de designativo não encontrado.")}},
        {"tipo de registro",
         {c,
          [] {
              Des35 d;
              d.inicio = "0036";
              return d();
          }(),
          lan},
         {des("Tipo de Registro inválido.")}},
        {"CGC ou CPF diferente do cabeçalho",
         {c,
          [] {
              Des35 d;
              d.cgc = "00000000000191";
              return d();
          }(),
          lan},
         {des("O CGC/CPF do designativo difere do CGC/CPF do cabeçalho.")}},
        {"quantidade de lançamentos zero",
         {c,
          [] {
              Des35 d;
              // A zero count is refused at once, and at the note's end it also differs from the
              // one line found, so two rows.
              d.qt = "00";
              return d();
          }(),
          lan},
         {des("Quantidade de lançamentos informada inválida."),
          des("Quantidade de lançamentos informada incorreta.")}},
        {"tipo de prestador",
         {c,
          [] {
              Des35 d;
              d.tipo = "09";
              return d();
          }(),
          lan},
         {des("Tipo de Prestador de Serviço inválido.")}},
        {"total zero",
         {c, totalZero(), lan},
         {des("Valor Total informado inválido."),
          des("Valor de Material e Medicamentos informado inválido.")}},
        {"material acima do total",
         {c, materialAcimaDoTotal(), lanMat()},
         {des("Valor de Material e Medicamentos informado inválido.")}},
        {"período", {c, periodo(), lan}, {des("Período inválido."), lin("1", "Dia da ocorrência inválido.")}},
        {"validade do período", {c, velho(), lan}, {des("Validade do Período inválida.")}},
        {"número da nota zero", {c, zero(), lan}, {{"0", "", "", "Número de Nota inválido."}}},
        {"número da nota repetido",
         {Cab("0003", "00003"), Des35{}(), lan, Des35{}(), lan, outroPeriodo(), lan},
         {{"1", "0", "", "Fechada."}, des("Número de Nota repetido."), {"1", "0", "", "Fechada."}}},
        {"referência do lançamento", {c, Des35{}(), l21()}, {lin("21", "Referência inválida.")}},
        {"matrícula", {c, Des35{}(), lmat()}, {lin("1", "Matrícula inválida.")}},
        {"dia 31 de novembro", {c, Des35{}(), l31()}, {lin("1", "Dia da ocorrência inválido.")}},
        // The last day of the month is valid beside the first invalid one: a 30-day November and
        // a 28-day February; the blank name keeps the file refused, so only the day row shows.
        {"dia 30 de novembro vale",
         {c, Des35{}(), L35d("30", "")},
         {lin("1", "Nome do beneficiário não informado.")}},
        {"dia 28 de fevereiro vale",
         {c, fev(), L35d("28", "")},
         {lin("1", "Nome do beneficiário não informado.")}},
        {"dia 29 de fevereiro", {c, fev(), L35d("29", "ANA")}, {lin("1", "Dia da ocorrência inválido.")}},
        {"dígito do código de honorário",
         {c, Des35{}(), lcod()},
         {lin("1", "Código de Honorário inválido.")}},
        {"código de honorário só zeros",
         {c, Des35{}(), lzeros()},
         {lin("1", "Código de Honorário inválido.")}},
        {"quantidade de ocorrências zero",
         {c, Des35{}(), lqtd()},
         {lin("1", "Quantidade de ocorrências inválida.")}},
        {"tipo de solicitante", {c, Des35{}(), ltipo()}, {lin("1", "Tipo de solicitante inválido.")}},
        {"código do solicitante zero", {c, Des35{}(), lsol()}, {lin("1", "Código do solicitante inválido.")}},
        {"código do solicitante com letra",
         {c, Des35{}(), lsol2()},
         {lin("1", "Código do solicitante inválido.")}},
        {"código de honorário com material sem valor na nota",
         {c, Des35{}(), lanMat()},
         {lin("1", "Código de Honorários incompatível com Valor de Material e Medicamentos.")}},
        {"nome do beneficiário vazio",
         {c, Des35{}(), lnome()},
         {lin("1", "Nome do beneficiário não informado.")}},
        {"fim da nota: linhas", {c, dois(), lan}, {des("Quantidade de lançamentos informada incorreta.")}},
        {"fim da nota: material",
         {c, mat100(), lan},
         {des("Valor de Material e Medicamentos inválido no lote.")}},
        {"arquivo: notas",
         {Cab("0002", "00001"), Des35{}(), lan},
         {{"", "", "", "Quantidade de Notas incorreta."}, {"1", "0", "", "Fechada."}}},
        {"arquivo: lançamentos",
         {Cab("0001", "00002"), Des35{}(), lan},
         {{"", "", "", "Quantidade de Lançamentos incorreta."}, {"1", "0", "", "Fechada."}}},
        {"designativo na última linha",
         {Cab("0002", "00001"), Des35{}(), lan,
          [] {
              // A designativo on the last line, with no line after it, is not counted, so the file
              // holds one note against the header's two; the one line matches, so no lines row.
              Des35 d;
              d.numero = "00002";
              return d();
          }()},
         {{"", "", "", "Quantidade de Notas incorreta."}, {"1", "0", "", "Fechada."}}},
        {"linha vazia",
         {Cab("0002", "00002"), Des35{}(), lan, "",
          [] {
              // The empty line ends reading, so note 2 and its line are never counted: one note
              // and one line against two and two.
              Des35 d;
              d.numero = "00002";
              return d();
          }(),
          lan},
         {{"", "", "", "Quantidade de Notas incorreta."},
          {"", "", "", "Quantidade de Lançamentos incorreta."},
          {"1", "0", "", "Fechada."}}},
    };
    // Each case is written over the same kind-35 file.
    for (const Caso& k : casos)
        Confere(complementar, arquivo(complementar), k, [this] { return ocorrencias(); });
}

// D and L build a default record and apply one change through a lambda, so each case names only
// what it plants.
TEST_F(DiscoNotasTeste, Falhas055UmaPorRegra) {
    const QByteArray bad = M1.left(12).toLatin1() + QByteArray::number((M1.right(1).toInt() + 1) % 10);
    const QByteArray cm = CM.toLatin1();
    const QByteArray codRuim = C1.left(7).toLatin1() + QByteArray::number((C1.right(1).toInt() + 1) % 10);
    const QByteArray c = Cab();
    const QByteArray lan = Lan55{}();
    const auto lin = [](const QByteArray& seq, const QByteArray& msg) {
        return QStringList{"1", "", QString::fromLatin1(seq), QString::fromUtf8(msg)};
    };
    const auto des = [](const char* msg) { return QStringList{"1", "", "", QString::fromUtf8(msg)}; };
    const auto D = [](auto muda) {
        Des55 d;
        muda(d);
        return d();
    };
    const auto L = [](auto muda) {
        Lan55 l;
        muda(l);
        return l();
    };
    const Caso casos[] = {
        {"início do designativo",
         {c, D([](Des55& d) { d.inicio = "1155"; }), lan},
         {des("Registro de designativo não encontrado.")}},
        {"tipo de registro",
         {c, D([](Des55& d) { d.inicio = "0056"; }), lan},
         {des("Tipo de Registro inválido.")}},
        {"quantidade de lançamentos zero",
         {c, D([](Des55& d) { d.qt = "00"; }), lan},
         {des("Quantidade de lançamentos informada inválida."),
          des("Quantidade de lançamentos informada incorreta.")}},
        {"código do prestador",
         {c, D([](Des55& d) { d.cod = "000123"; }), lan},
         {des("Código do Prestador de Serviços inválido.")}},
        {"tipo de prestador",
         {c, D([](Des55& d) { d.tipo = "09"; }), lan},
         {des("Tipo de Prestador de Serviço inválido.")}},
        {"total zero",
         {c, D([](Des55& d) { d.total = "0000000000000"; }), lan},
         {des("Valor Total informado inválido.")}},
        {"material acima do total",
         {c, D([](Des55& d) {
              // Material of 200 cents over a total of 100 is refused; the next case, equal at 200,
              // passes.
              d.total = "0000000000100";
              d.matmed = "0000000000200";
          }),
          L([cm](Lan55& l) {
              l.cod = cm;
              // The line carries the whole material value, so only the designativo's comparison
              // can fail.
              l.val = "0000000200";
          })},
         {des("Valor de Material Médico e Medicamentos informado inválido.")}},
        {"material igual ao total passa",
         {c, D([](Des55& d) {
              d.total = "0000000000200";
              d.matmed = "0000000000200";
          }),
          L([cm](Lan55& l) {
              l.cod = cm;
              l.val = "0000000200";
          })},
         {{"1", "0", "", "Fechada."}}},
        {"período",
         {c, D([](Des55& d) { d.mes = "13"; }), lan},
         {des("Período inválido."), lin("1", "Dia da ocorrência inválido.")}},
        {"validade do período",
         {c, D([](Des55& d) {
              d.mes = "01";
              d.ano = "20";
          }),
          lan},
         {des("Validade do Período inválida.")}},
        {"número da nota zero",
         {c, D([](Des55& d) { d.numero = "00000"; }), lan},
         {{"0", "", "", "Número de Nota inválido."}}},
        {"número da nota repetido",
         {Cab("0003", "00003"), Des55{}(), lan, Des55{}(), lan, D([](Des55& d) { d.mes = "10"; }), lan},
         {{"1", "0", "", "Fechada."}, des("Número de Nota repetido."), {"1", "0", "", "Fechada."}}},
        {"referência do lançamento",
         {c, Des55{}(), L([](Lan55& l) { l.seq = "21"; })},
         {lin("21", "Referência inválida.")}},
        {"matrícula", {c, Des55{}(), L([bad](Lan55& l) { l.mat = bad; })}, {lin("1", "Matrícula inválida.")}},
        {"dia 31 de novembro",
         {c, Des55{}(), L([](Lan55& l) { l.dia = "31"; })},
         {lin("1", "Dia da ocorrência inválido.")}},
        {"dia 30 de novembro passa",
         {c, Des55{}(), L([](Lan55& l) { l.dia = "30"; })},
         {{"1", "0", "", "Fechada."}}},
        {"dia 28 de fevereiro passa",
         {c, D([](Des55& d) { d.mes = "02"; }), L([](Lan55& l) { l.dia = "28"; })},
         {{"1", "0", "", "Fechada."}}},
        {"dia 29 de fevereiro",
         {c, D([](Des55& d) { d.mes = "02"; }), L([](Lan55& l) { l.dia = "29"; })},
         {lin("1", "Dia da ocorrência inválido.")}},
        {"dígito do código de honorário",
         {c, Des55{}(), L([codRuim](Lan55& l) { l.cod = codRuim; })},
         {lin("1", "Código de Honorário inválido.")}},
        {"código de honorário só zeros",
         {c, Des55{}(), L([](Lan55& l) { l.cod = "00000000"; })},
         {lin("1", "Código de Honorário inválido.")}},
        {"quantidade de ocorrências zero",
         {c, Des55{}(), L([](Lan55& l) { l.qtd = "00000"; })},
         {lin("1", "Quantidade de ocorrências inválida.")}},
        {"material da lista sem valor",
         {c, Des55{}(), L([cm](Lan55& l) { l.cod = cm; })},
         {lin("1", "Valor de Material Médico e Medicamentos inválido.")}},
        {"valor fora da lista de material",
         {c, Des55{}(), L([](Lan55& l) { l.val = "0000000005"; })},
         {lin("1", "Valor de Material Médico e Medicamentos inválido."),
          des("Valor de Material e Medicamentos inválido no lote.")}},
        {"nome do beneficiário vazio",
         {c, Des55{}(), L([](Lan55& l) { l.nome = ""; })},
         {lin("1", "Nome do beneficiário não informado.")}},
        {"fim da nota: linhas",
         {c, D([](Des55& d) { d.qt = "02"; }), lan},
         {des("Quantidade de lançamentos informada incorreta.")}},
        {"fim da nota: material",
         {c, D([](Des55& d) { d.matmed = "0000000000100"; }), L([cm](Lan55& l) {
              l.cod = cm;
              // The designativo declares 100 cents of material but the one line carries 50, so the
              // note's sum disagrees.
              l.val = "0000000050";
          })},
         {des("Valor de Material e Medicamentos inválido no lote.")}},
        {"arquivo",
         {Cab("0002", "00002"), Des55{}(), lan},
         {{"", "", "", "Quantidade de Notas incorreta."},
          {"", "", "", "Quantidade de Lançamentos incorreta."},
          {"1", "0", "", "Fechada."}}},
    };
    for (const Caso& k : casos) {
        // Cases whose one row closes the note pass; they skip Confere, which expects the faulty
        // outcome, and check modo 1 instead.
        if (k.rows.size() == 1 && k.rows[0][3] == QStringLiteral("Fechada.")) {
            // The case that passes.
            grava(arquivo(pronto), Arq(k.linhas));
            critica(pronto, arquivo(pronto), true);
            EXPECT_EQ(ocorrencias(), k.rows) << k.nome;
            EXPECT_EQ(pronto.modo(), 1) << k.nome;
            continue;
        }
        Confere(pronto, arquivo(pronto), k, [this] { return ocorrencias(); });
    }
}

// ---- header refusals ----

TEST_F(DiscoNotasTeste, RecusasDoCabecalho035) {
    // For kind 35 the header faults split: a bad CNPJ refuses the file outright (modo 3, no rows,
    // file deleted after generation), while the others become a header row with modo 2, bCancel
    // set, an empty message and the file kept.
    const struct {
        QByteArray cab;
        QList<QStringList> rows;
        int modo;
        bool cancela;
        bool apagado;
        const char* mensagem;
    } casos[] = {
        {Cab("0001", "00001", "11222333000181", "XYZ"),
         {{"", "", "", "Cabeçalho do arquivo não é válido."}},
         2,
         true,
         false,
         ""},
        {Cab("0001", "00001", "11222333000182"),
         {},
         3,
         false,
         true,
         "CNPJ ou CPF do Prestador não é válido."},
        {Cab("0000", "00000"), {{"", "", "", "Quantidade de Notas informada inválida."}}, 2, true, false, ""},
        {Cab("    ", "00001"), {{"", "", "", "Quantidade de Notas informada inválida."}}, 2, true, false, ""},
        {Cab("0001", "00000"),
         {{"", "", "", "Quantidade de Lançamentos informada inválida."}},
         2,
         true,
         false,
         ""},
    };
    // Each case runs a clean validation first, then the faulty header after generation.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cab.toStdString());
        // A clean run first: its message must not survive the refusal.
        grava(arquivo(complementar), Arq({Cab(), Des35{}(), Lan35{}()}));
        critica(complementar, arquivo(complementar), true);
        ASSERT_EQ(ultimaCritica.modo, 1);
        grava(arquivo(complementar), Arq({c.cab, Des35{}(), Lan35{}()}));
        // Dialogs are cleared so only the refusal's are compared; only the foreign system tag
        // shows one.
        dialogos().limpa();
        critica(complementar, arquivo(complementar), false);
        EXPECT_EQ(ultimaCritica.modo, c.modo);
        EXPECT_EQ(complementar.modo(), c.modo);
        // A header row sets bCancel, unlike the note and line faults checked by Confere.
        EXPECT_EQ(progresso().bCancel, c.cancela);
        EXPECT_EQ(ocorrencias(), c.rows);
        EXPECT_EQ(ultimaCritica.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(QFile::exists(arquivo(complementar)), !c.apagado);
        EXPECT_EQ(dialogos().mensagens(), c.cab.startsWith("XYZ")
                                              ? QStringList{QStringLiteral("Arquivo não é válido.")}
                                              : QStringList{});
    }
}

// For kind 55 all four header faults refuse the file outright in both modes: modo 3, no rows, no
// cancel; the window is asked to close only for a foreign system tag.
TEST_F(DiscoNotasTeste, RecusasDoCabecalho055) {
    const struct {
        QByteArray cab;
        const char* mensagem;
    } casos[] = {
        {Cab("0001", "00001", "11222333000181", "XYZ"), "Cabeçalho do arquivo não é válido."},
        {Cab("0001", "00001", "11222333000182"), "CGC ou CPF do Prestador não é válido."},
        {Cab("0000", "00001"), "Quantidade de Notas informada inválida."},
        {Cab("0001", "00000"), "Quantidade de Lançamentos informada inválida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        for (bool somente : {true, false}) {
            grava(arquivo(pronto), Arq({c.cab, Des55{}(), Lan55{}()}));
            critica(pronto, arquivo(pronto), somente);
            EXPECT_EQ(ultimaCritica.modo, 3);
            EXPECT_FALSE(progresso().bCancel);
            EXPECT_TRUE(ocorrencias().isEmpty());
            EXPECT_EQ(ultimaCritica.mensagem, QString::fromUtf8(c.mensagem));
            // After generation the refused file is deleted; validating keeps it.
            EXPECT_EQ(QFile::exists(arquivo(pronto)), somente);
            EXPECT_EQ(ultimaCritica.fecharJanela, c.cab.startsWith("XYZ"));
        }
    }
}

// ---- runs, sequences, repeated notes ----

TEST_F(DiscoNotasTeste, RunsDeNotasLimpas) {
    // Notes 1, 2, 3 clean, 4 failing, 5 and 7 clean; the header counts one note too many.
    for (int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        // The header declares seven notes for six designativos and six lines for six lines, so
        // only the notes row appears.
        QList<QByteArray> l{Cab("0007", "00006")};
        for (int n : {1, 2, 3, 4, 5, 7}) {
            const QByteArray num = Z(n, 5);
            if (tr == 35) {
                Des35 d;
                d.numero = num;
                Lan35 x;
                if (n == 4)
                    x.dia = "31";
                l << d() << x();
            } else {
                Des55 d;
                d.numero = num;
                Lan55 x;
                if (n == 4)
                    x.dia = "31";
                l << d() << x();
            }
        }
        grava(arquivo(j), Arq(l));
        critica(j, arquivo(j), true);
        // Notes 1 to 3 close as one run; 4 fails on day 31 of November; 5 closes alone since 4
        // broke the run; 6 is absent, so 7 closes alone, after the header's notes row.
        EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "3", "", "Fechadas."},
                                                     {"4", "", "1", "Dia da ocorrência inválido."},
                                                     {"5", "0", "", "Fechada."},
                                                     {"", "", "", "Quantidade de Notas incorreta."},
                                                     {"7", "0", "", "Fechada."}}));
        EXPECT_EQ(j.modo(), 2);
    }
}

TEST_F(DiscoNotasTeste, SequenciaDasLinhasNosDoisModos) {
    // arquivo35 sizes the header and designativo counts from the sequence list, so only the
    // sequences can fail.
    const auto arquivo35 = [](const QList<QByteArray>& seqs) {
        Des35 d;
        d.qt = Z(seqs.size(), 2);
        QList<QByteArray> l{Cab("0001", Z(seqs.size(), 5)), d()};
        for (const QByteArray& s : seqs) {
            Lan35 x;
            x.seq = s;
            l << x();
        }
        return Arq(l);
    };
    // Validating lets gaps pass but refuses 21 and a repeated 01; after generation each line must
    // be one past the last accepted sequence: in 01, 03, 04 both 03 and 04 are refused since 02 is
    // still awaited, while in 01, 03, 02 only 03 is.
    const struct {
        QList<QByteArray> seqs;
        bool somente;
        QList<QString> recusadas;
    } casos[] = {
        {{"01", "03", "04"}, true, {}},     {{"01", "03", "04"}, false, {"3", "4"}},
        {{"01", "03", "02"}, false, {"3"}}, {{"01", "21"}, true, {"21"}},
        {{"01", "21"}, false, {"21"}},      {{"01", "01", "02"}, true, {"1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seqs.join(',').toStdString() + (c.somente ? " valida" : " gera"));
        grava(arquivo(complementar), arquivo35(c.seqs));
        critica(complementar, arquivo(complementar), c.somente);
        QList<QString> recusadas;
        for (const QStringList& r : ocorrencias())
            if (r[3] == QStringLiteral("Referência inválida."))
                recusadas << r[2];
        EXPECT_EQ(recusadas, c.recusadas);
        // The file survives when only validating or when nothing was refused.
        EXPECT_EQ(QFile::exists(arquivo(complementar)), c.somente || c.recusadas.isEmpty());
    }
}

// ---- the validity span under a fixed clock ----

TEST_F(DiscoNotasTeste, ValidadeDoPeriodo) {
    const struct {
        QDate hoje;
        int mes, ano;
        int validade;
        bool vencido;
    } casos[] = {
        {{2024, 3, 15}, 3, 2023, 1, false}, {{2024, 3, 15}, 2, 2023, 1, true},
        {{2024, 6, 15}, 5, 2023, 1, true},  {{2024, 6, 15}, 6, 2023, 1, false},
        {{2024, 6, 15}, 7, 2024, 0, false}, {{2024, 6, 15}, 6, 2024, 0, false},
        {{2024, 6, 15}, 5, 2024, 0, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PeriodoVencido(c.mes, c.ano, c.hoje, c.validade), c.vencido)
            << c.mes << "/" << c.ano << " em " << c.hoje.toString().toStdString();

    // The same through the critiques.
    relogio().define(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    const struct {
        QByteArray mes, ano;
        bool recusado;
    } periodos[] = {{"05", "23", true}, {"06", "23", false}, {"12", "24", false}};
    for (const auto& p : periodos) {
        Des55 d;
        d.mes = p.mes;
        d.ano = p.ano;
        // Each period is tried on kind 55 and then on kind 35, with otherwise default records.
        grava(arquivo(pronto), Arq({Cab(), d(), Lan55{}()}));
        critica(pronto, arquivo(pronto), true);
        EXPECT_EQ(pronto.modo(), p.recusado ? 2 : 1) << p.mes.constData() << p.ano.constData();
        Des35 e;
        e.mes = p.mes;
        e.ano = p.ano;
        grava(arquivo(complementar), Arq({Cab(), e(), Lan35{}()}));
        critica(complementar, arquivo(complementar), true);
        EXPECT_EQ(complementar.modo(), p.recusado ? 2 : 1) << p.mes.constData() << p.ano.constData();
    }
}

// ---- a ".TXT" file, cancellation, a field that does not convert ----

TEST_F(DiscoNotasTeste, ArquivoTxtValidadoComoAtendimentoComplementar) {
    // A ".TXT" file in another folder is critiqued as kind 35, so its marker is CriticOK.035
    // beside it.
    const QString txt = caminho("outra/SMH00125.TXT");
    QDir().mkpath(caminho("outra"));
    grava(txt, Arq({Cab(), Des35{}(), Lan35{}()}));
    // NomArq is set first; the Ocorrencia row stores this name.
    complementar.NomArq = QStringLiteral("SMH00125.TXT");
    critica(complementar, txt, true);
    EXPECT_EQ(ultimaCritica.modo, 1);
    EXPECT_TRUE(QFile::exists(caminho("outra/CriticOK.035")));
    EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("O arquivo ") + txt +
                                          QStringLiteral(" não apresenta inconsistências.\r\n") +
                                          ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica);
    EXPECT_EQ(bdPrestador.escalar("SELECT Arquivo FROM Ocorrencia").toString(),
              QStringLiteral("SMH00125.TXT"));
}

// For both kinds note 1's line fails on day 31, and the view cancels at note 2's designativo.
TEST_F(DiscoNotasTeste, CancelarGuardaAsLinhasSemMarcador) {
    for (int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        QList<QByteArray> l{Cab("0002", "00002")};
        if (tr == 35) {
            Lan35 x;
            x.dia = "31";
            Des35 d2;
            d2.numero = "00002";
            l << Des35{}() << x() << d2() << Lan35{}();
        } else {
            Lan55 x;
            x.dia = "31";
            Des55 d2;
            d2.numero = "00002";
            l << Des55{}() << x() << d2() << Lan55{}();
        }
        grava(arquivo(j), Arq(l));
        VistaCancela vista;
        vista.n = 4; // the header, the designativo, its line, the second designativo
        progresso().defineVista(&vista);
        critica(j, arquivo(j), false);
        // The view is a local of this pass, so it is detached before the pass ends.
        progresso().defineVista(nullptr);
        EXPECT_TRUE(progresso().bCancel);
        EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "", "1", "Dia da ocorrência inválido."}}));
        EXPECT_NE(ultimaCritica.modo, 1);
        EXPECT_TRUE(ultimaCritica.mensagem.isEmpty());
        EXPECT_TRUE(QFile::exists(arquivo(j))); // a cancelled run keeps the generated file
        // No marker of any kind is written.
        EXPECT_TRUE(QDir(pastaSMH).entryList({QStringLiteral("CriticOK.*")}).isEmpty());
    }
}

TEST_F(DiscoNotasTeste, CampoQueNaoConverteParaPelaJanelaDeErro) {
    // An empty second line is taken up as a designativo whose line count does not convert.
    grava(arquivo(complementar), Arq({Cab(), "", Des35{}(), Lan35{}()}));
    dialogos().respondeErro(false);
    critica(complementar, arquivo(complementar), true);
    EXPECT_TRUE(progresso().bCancel);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    // The window names the line-count field and shows the empty line as a single blank.
    EXPECT_TRUE(dialogos().exibidas().first().erro.campo.contains(QStringLiteral("QuantLanc 5,2")));
    EXPECT_EQ(dialogos().exibidas().first().erro.linha, QStringLiteral(" "));
    // Stopping through the window leaves modo 0.
    EXPECT_EQ(ultimaCritica.modo, 0);

    // A day that is not a number, on the emergency-care side.
    dialogos().limpa();
    Lan55 x;
    x.dia = "AB";
    // A day "AB" fails to convert the same way on kind 55, and the window shows the whole line.
    grava(arquivo(pronto), Arq({Cab(), Des55{}(), x()}));
    dialogos().respondeErro(false);
    critica(pronto, arquivo(pronto), true);
    EXPECT_TRUE(progresso().bCancel);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas().first().erro.campo.contains(QStringLiteral("Dia 16,2")));
    EXPECT_EQ(dialogos().exibidas().first().erro.linha, QString::fromLatin1(x()));
}

// A name with an apostrophe and double quotes still lets the file pass with modo 1.
TEST_F(DiscoNotasTeste, LinhaComAspasELimpaAntesDasVerificacoes) {
    Lan35 x;
    x.nome = "D'AVILA \"ZE\"";
    grava(arquivo(complementar), Arq({Cab(), Des35{}(), x()}));
    critica(complementar, arquivo(complementar), true);
    EXPECT_EQ(ultimaCritica.modo, 1);
}

} // namespace
