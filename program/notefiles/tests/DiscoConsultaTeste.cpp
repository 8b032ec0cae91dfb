// The consultation billing file: the writer byte for byte from seeded notes (against
// referencia/SMH00123.025), its refusals, and the critique: a clean file, one planted fault
// per rule, the header refusals, the closed runs, cancellation, the two modes, the marker and
// the transmitted flag.
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/notefiles/tests/ApoioDisco.h"
#include "testsupport/Referencia.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

using namespace zub;
using namespace zub::teste;

namespace {

// MatriculaValida gives numbers whose check digit passes; tests make a refused one from M1 by
// raising its last digit by one, wrapping 9 to 0.
const QString M1 = MatriculaValida(QStringLiteral("000000012345"));
const QString M2 = MatriculaValida(QStringLiteral("000000067890"));

// Numbers refused by their check: nothing but zeros before the check digit.
const QString Z1 = QStringLiteral("0000000000001");
// Z2 gives the cancellation test a second refused number, so both of its first two notes carry a
// fault.
const QString Z2 = QStringLiteral("0000000000002");

class DiscoConsultaTeste : public AmbienteDisco {};

// nota takes the note number, then its lot, then its lines; a final false leaves the note
// unmarked, and an unmarked note stays out of the file.
TEST_F(DiscoConsultaTeste, GeraOArquivoByteAByte) {
    nota(7, 1,
         {{QStringLiteral("  José D'Ávila "), M1, 5},
          {QStringLiteral("Ana"), M2, 6},
          {QStringLiteral("Bia"), M1, 30}});
    nota(12, 2, {{QStringLiteral("Çeci"), M2, 1}});
    nota(13, 3, {{QStringLiteral("Fora"), M2, 1}}, false); // not marked
    // Seleciona writes the file for the marked notes of the chosen month and returns true when it
    // is written.
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // The header, then the marked notes in number order, each its designativo and its lines.
    const QByteArray gerado = le(caminhoArquivoSMH);
    EXPECT_TRUE(ComparaReferencia(gerado, QStringLiteral("SMH00123.025")));
    // Splitting on LF leaves each record's CR at its end, and the piece after the final LF is
    // empty, so only non-empty pieces are measured.
    for (const QByteArray& l : gerado.split('\n')) {
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 81); // 80 + CR
        }
    }
    // The file keeps the name it was given, with the consultation extension ".025".
    EXPECT_EQ(QFileInfo(caminhoArquivoSMH).fileName(), QStringLiteral("SMH00123.025"));
}

TEST_F(DiscoConsultaTeste, RecusasDoGerador) {
    // No note of the month among the marked ones; then a marked note without lines.
    nota(7, 1, {});
    // With month 10 no marked note falls in the month; with month 11 note 7 is chosen but has no
    // lines.
    disco.mes = 10;
    // Each refusal shows one dialog, answered OK here, sets bCancel and returns false.
    dialogos().responde(Resposta::OK);
    EXPECT_FALSE(disco.Seleciona(caminhoArquivoSMH));
    EXPECT_TRUE(progresso().bCancel);
    disco.mes = 11;
    // bCancel is cleared so the second refusal has to set it on its own.
    progresso().bCancel = false;
    dialogos().responde(Resposta::OK);
    EXPECT_FALSE(disco.Seleciona(caminhoArquivoSMH));
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{
                  QStringLiteral("Não é possível gerar o arquivo, pois não existem lançamentos para a(s) "
                                 "nota(s) selecionada(s)."),
                  QStringLiteral("Não é possível gerar o arquivo, pois a nota 7 não possui lançamentos.")}));
    // Neither refusal leaves a file behind.
    EXPECT_FALSE(QFile::exists(caminhoArquivoSMH));
}

// Three notes with four lines in all are generated, then critiqued as after generation.
TEST_F(DiscoConsultaTeste, CriticaLimpaDepoisDaGeracao) {
    nota(1, 11, {{QStringLiteral("Ana"), M1, 5}});
    nota(2, 12, {{QStringLiteral("Bia"), M2, 6}, {QStringLiteral("Caio"), M1, 7}});
    nota(3, 13, {{QStringLiteral("Davi"), M2, 8}});
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // The second argument of critica is true when only validating: such runs keep a faulty file,
    // while a run after generation deletes it.
    critica(caminhoArquivoSMH, false);
    EXPECT_EQ(disco.modo(), 1);
    // Each row holds the first note, the last note of a run or "0" for a note closed alone, the
    // line within the note, and the message; notes 1 to 3 are clean and consecutive, so one row
    // closes them together.
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "3", "", "Fechadas."}}));
    // A clean critique writes the marker CriticOK.025 beside the file and keeps the file.
    EXPECT_TRUE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.025")));
    EXPECT_TRUE(QFile::exists(caminhoArquivoSMH));
    // After generation a clean critique also marks the notes of kind 25 as transmitted: all three
    // here.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = 25 AND Transmitido = 1").toInt(),
              3);
    // The message gives the path and the counts of notes and lines, then the advice and the
    // question, joined by CRLF.
    EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("Gerado o arquivo ") + caminhoArquivoSMH +
                                          QStringLiteral(" com 3 nota(s) e 4 lançamento(s).\r\n") +
                                          ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica);
    const auto cols = bdPrestador.consulta("SELECT Arquivo, TR, Prestador, Data FROM Ocorrencia");
    EXPECT_EQ(cols.texto("Arquivo"), QStringLiteral("SMH00123.025"));
    EXPECT_EQ(cols.inteiro("TR"), 25);
    // The provider's name is stored padded with blanks to 46 characters.
    EXPECT_EQ(cols.texto("Prestador"),
              QStringLiteral("Clínica São João").leftJustified(46, QLatin1Char(' ')));
    EXPECT_EQ(cols.data("Data"), QDate(2026, 12, 12));
}

// A hand-made file: header counts, designativos and lines, every record 80 long.
constexpr int Comprimento025 = 80;
// Cab builds an 80-byte header record, placing each value at its field; the defaults form a header
// the critique accepts, and a test overrides the counts, the provider type or the system tag to
// plant a header fault.
QByteArray Cab(const QByteArray& notas, const QByteArray& lancs, const QByteArray& tipo = "02",
               const QByteArray& smh = "SMH") {
    namespace C = smh::Cabecalho;
    return RegistroSMH({{C::Sistema, smh},
                        {C::CgcCpf, "11222333000181"},
                        {C::QuantNotas, notas},
                        {C::QuantLanc, lancs},
                        {C::TipoPrest, tipo},
                        {C::CodigoPrest, "000123"},
                        {C::NomePrest025, "CLINICA"}},
                       Comprimento025);
}
// Des builds a kind-25 designativo: qt is the declared line count, cgc must match the header's,
// month and year form the period and numero names the note.
QByteArray Des(const QByteArray& numero, const QByteArray& qt = "01",
               const QByteArray& cgc = "11222333000181", const QByteArray& mes = "11",
               const QByteArray& ano = "26") {
    namespace C = smh::Designativo025;
    return RegistroSMH({{C::Zeros, "00"},
                        {C::TR, "25"},
                        {C::QuantLanc, qt},
                        {C::CgcCpf, cgc},
                        {C::TipoPrest, "02"},
                        {C::Mes, mes},
                        {C::Ano, ano},
                        {C::Numero, numero}},
                       Comprimento025);
}
// Lan builds a line from its sequence, registration, day and name; the day with the designativo's
// month and year forms the date the critique checks, as the "dtData" row below shows.
QByteArray Lan(const QByteArray& seq, const QString& mat = M1, const QByteArray& dia = "05",
               const QByteArray& nome = "ANA") {
    namespace C = smh::Lancamento025;
    return RegistroSMH({{C::Sequencia, seq}, {C::Matricula, mat.toLatin1()}, {C::Dia, dia}, {C::Nome, nome}},
                       Comprimento025);
}
// Arq ends every record, the last one too, with CRLF.
QByteArray Arq(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const auto& l : linhas)
        b += l + "\r\n";
    return b;
}

// A hand-made file: header counts, designativos and lines.
TEST_F(DiscoConsultaTeste, UmaFalhaPorRegraNaOrdem) {
    // M1 with another check digit.
    const QString bad = M1.left(12) + QString::number((M1.right(1).toInt() + 1) % 10);
    // The header declares 5 notes and 8 lines while the file holds 6 notes and 2 + 1 + 1 + 1 + 1 +
    // 1 = 7 lines, so both header-count rows appear.
    grava(caminhoArquivoSMH,
          Arq({Cab("0005", "00008"), Des("001", "02"), Lan("01"), Lan("02"),   // clean
               Des("002", "02"), Lan("01"),                                    // declares 2, holds 1
               Des("003", "01", "99999999999999"), Lan("01"),                  // other CPF/CNPJ
               Des("004", "01", "11222333000181", "11", "26"), Lan("01", bad), // bad number
               Des("005", "01"), Lan("00", M1, "05", "   "),                   // sequence and blank name
               Des("006", "01", "11222333000181", "01", "20"), Lan("01", M1, "05")})); // too old
    // Only validating: a faulty file gives modo 2 and is kept.
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(disco.modo(), 2);
    // Note 1 is closed alone because note 2 fails; note 5 gets two rows for its one line; the bad
    // registration shows as a number, without its leading zeros; the header-count rows come last,
    // with no note.
    EXPECT_EQ(ocorrencias(),
              (QList<QStringList>{
                  {"1", "0", "", "Fechada."},
                  {"2", "", "", "A quantidade informada difere da apurada."},
                  {"3", "", "", "CPF/CGC difere do cabeçalho."},
                  {"4", "", "1", "Matrícula " + QString::number(bad.toLongLong()) + " inválida."},
                  {"5", "", "1", "Referência inválida."},
                  {"5", "", "1", "Nome " + QString(63, QLatin1Char(' ')) + " inválido."},
                  {"6", "", "1", "dtData 05/01/2020 do período muito antiga."},
                  {"", "", "", "Número de Notas informado no header difere do apurado."},
                  {"", "", "", "Total de lançamentos informado no header difere do apurado."},
              }));
    EXPECT_TRUE(QFile::exists(caminhoArquivoSMH)); // only validated: kept
    EXPECT_FALSE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.025")));
    // The faulty message begins with the path, the words of inconsistency, a blank and a CR.
    EXPECT_TRUE(ultimaCritica.mensagem.startsWith(QStringLiteral("O arquivo ") + caminhoArquivoSMH +
                                                  QStringLiteral(" apresenta inconsistências. \r")));
}

// Each case is written and validated afresh, and only its own rows are compared.
TEST_F(DiscoConsultaTeste, RunsFechadosEInterrompidos) {
    // 1, 2 and 5 clean: runs 1-2 and 5. Then 1, 2, 3 with note 2 of another document: 1, row,
    // then 3 alone. A period that is not a date.
    const struct {
        QList<QByteArray> linhas;
        QList<QStringList> rows;
    } casos[] = {
        {{Cab("0003", "00003"), Des("001"), Lan("01"), Des("002"), Lan("01"), Des("005"), Lan("01")},
         {{"1", "2", "", "Fechadas."}, {"5", "0", "", "Fechada."}}},
        {{Cab("0003", "00003"), Des("001"), Lan("01"), Des("002", "01", "00000000000191"), Lan("01"),
          Des("003"), Lan("01")},
         {{"1", "0", "", "Fechada."},
          {"2", "", "", "CPF/CGC difere do cabeçalho."},
          {"3", "0", "", "Fechada."}}},
        {{Cab("0003", "00003"), Des("001"), Lan("01"), Des("002"), Lan("01"), Des("003"), Lan("01", Z1)},
         {{"3", "", "1", "Matrícula 1 inválida."}}},
        // Runs across the tens and the hundreds.
        {{Cab("0003", "00003"), Des("089"), Lan("01"), Des("090"), Lan("01"), Des("091"), Lan("01")},
         {{"89", "91", "", "Fechadas."}}},
        {{Cab("0003", "00003"), Des("099"), Lan("01"), Des("100"), Lan("01"), Des("102"), Lan("01")},
         {{"99", "100", "", "Fechadas."}, {"102", "0", "", "Fechada."}}},
        // A clean note whose count is wrong is not also listed as closed.
        {{Cab("0003", "00003"), Des("001"), Lan("01"), Des("002", "02"), Lan("01"), Des("003"), Lan("01")},
         {{"1", "0", "", "Fechada."}, {"2", "", "", "A quantidade informada difere da apurada."}}},
        {{Cab("0002", "00002"), Des("001"), Lan("01"), Des("002", "02"), Lan("01")},
         {{"1", "0", "", "Fechada."}, {"2", "", "", "A quantidade informada difere da apurada."}}},
        // A designativo on the last line ends the file.
        {{Cab("0002", "00001"), Des("001"), Lan("01"), Des("002")},
         {{"1", "0", "", "Fechada."},
          {"2", "", "", "A quantidade informada difere da apurada."},
          {"", "", "", "Número de Notas informado no header difere do apurado."}}},
        // An empty line ends the file; what follows is not read.
        {{Cab("0001", "00001"), Des("001"), Lan("01"), "", Des("002"), Lan("01")},
         {{"1", "0", "", "Fechada."}}},
        // Sequences 1, 2, 5 when only validating pass; 31 never.
        {{Cab("0001", "00003"), Des("001", "03"), Lan("01"), Lan("02"), Lan("05")},
         {{"1", "0", "", "Fechada."}}},
        {{Cab("0001", "00001"), Des("001"), Lan("31")}, {{"1", "", "1", "Referência inválida."}}},
        {{Cab("0001", "00001"), Des("001", "01", "11222333000181", "13")},
         {{"1", "", "", "A quantidade informada difere da apurada."},
          {"", "", "", "Número de Notas informado no header difere do apurado."},
          {"", "", "", "Total de lançamentos informado no header difere do apurado."}}},
    };
    // In the first case notes 1 and 2 follow on and close together, while 5 closes alone since 3
    // and 4 are absent; in the second a fault in note 2's designativo ends the run, so 1 and 3
    // close alone.
    int i = 0;
    for (const auto& c : casos) {
        grava(caminhoArquivoSMH, Arq(c.linhas));
        critica(caminhoArquivoSMH, true);
        EXPECT_EQ(ocorrencias(), c.rows) << "caso " << i;
        // Faults become rows and do not cancel the run.
        EXPECT_FALSE(progresso().bCancel) << "caso " << i;
        ++i;
    }
}

// After generation the sequences must follow on: the third line, sequence 05 after 02, is refused,
// though the same lines pass when only validating; modo is 2 and the file is deleted.
TEST_F(DiscoConsultaTeste, SequenciaForaDeOrdemDepoisDaGeracao) {
    grava(caminhoArquivoSMH, Arq({Cab("0001", "00003"), Des("001", "03"), Lan("01"), Lan("02"), Lan("05")}));
    critica(caminhoArquivoSMH, false);
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "", "3", "Referência inválida."}}));
    EXPECT_EQ(disco.modo(), 2);
    EXPECT_FALSE(QFile::exists(caminhoArquivoSMH)); // generated and faulty: deleted
}

// A clean validation first leaves a clean message, so each refusal below must replace it rather
// than keep it.
TEST_F(DiscoConsultaTeste, RecusaDoCabecalhoNaoDeixaMensagemLimpa) {
    grava(caminhoArquivoSMH, Arq({Cab("0001", "00001"), Des("001"), Lan("01")}));
    critica(caminhoArquivoSMH, true);
    ASSERT_EQ(disco.modo(), 1);
    ASSERT_TRUE(ultimaCritica.mensagem.contains(QStringLiteral("não apresenta inconsistências")));
    const struct {
        QByteArray cab;
        const char* mensagem;
    } casos[] = {
        {Cab("0001", "00001", "02", "XYZ"), "Cabeçalho do arquivo não é válido."},
        {Cab("0001", "00001", "07"), "O tipo do prestador não é compatível com Documento."},
    };
    for (const auto& c : casos) {
        grava(caminhoArquivoSMH, Arq({c.cab, Des("001"), Lan("01")}));
        // Each header fault, met after generation, gives modo 3, its own message, no rows and a
        // deleted file.
        critica(caminhoArquivoSMH, false);
        EXPECT_EQ(disco.modo(), 3);
        EXPECT_EQ(ultimaCritica.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(ocorrencias().isEmpty());
        EXPECT_FALSE(QFile::exists(caminhoArquivoSMH));
    }
}

// Notes 1 and 2 each carry a refused number; note 3 is clean.
TEST_F(DiscoConsultaTeste, CancelarGuardaAsLinhasSemMarcador) {
    grava(caminhoArquivoSMH, Arq({Cab("0003", "00003"), Des("001"), Lan("01", Z1), Des("002"), Lan("01", Z2),
                                  Des("003"), Lan("01")}));
    VistaCancela vista;
    vista.n = 5; // the header, the first note's two lines, the second designativo and its line
    progresso().defineVista(&vista);
    // Cancelling mid-file keeps only note 1's row, writes no marker, leaves modo 0 with an empty
    // message, and sets cancelado.
    critica(caminhoArquivoSMH, true);
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "", "1", "Matrícula 1 inválida."}}));
    EXPECT_FALSE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.025")));
    EXPECT_EQ(disco.modo(), 0);
    EXPECT_TRUE(ultimaCritica.cancelado);
    EXPECT_TRUE(ultimaCritica.mensagem.isEmpty());
}

// Day 31 under the designativo's default month 11 makes no date, so the error window opens naming
// the field; answering false stops the run with bCancel set, and the critique does not reach modo
// 1.
TEST_F(DiscoConsultaTeste, CampoInvalidoParaPelaJanelaDeErro) {
    grava(caminhoArquivoSMH, Arq({Cab("0001", "00001"), Des("001"), Lan("01", M1, "31")}));
    dialogos().respondeErro(false);
    critica(caminhoArquivoSMH, true);
    EXPECT_TRUE(progresso().bCancel);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas().first().erro.campo.contains(QStringLiteral("Data 16,2")));
    EXPECT_NE(disco.modo(), 1);
}

// Validating a copy elsewhere writes the marker beside the copy but here marks no note
// transmitted, unlike the critique after generation above.
TEST_F(DiscoConsultaTeste, ValidarArquivoLimpoNaoMarcaNotas) {
    nota(1, 11, {{QStringLiteral("Ana"), M1, 5}});
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // The copy's folder has a blank in its name and the copy's name is not of the SMH form; it
    // keeps the ".025" extension.
    const QString outro = caminho("outra pasta/um arquivo qualquer.025");
    QDir().mkpath(QFileInfo(outro).absolutePath());
    QFile::copy(caminhoArquivoSMH, outro);
    critica(outro, true);
    EXPECT_EQ(disco.modo(), 1);
    EXPECT_TRUE(QFile::exists(caminho("outra pasta/CriticOK.025")));
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE Transmitido = 1 AND TR = 25").toInt(),
              0);
}

// 1 header + 2000 × (1 designativo + 20 lines) = 42001 records, past 32767; numbers are taken
// modulo 1000, so "000" appears and each number is used twice, and the critique still ends clean.
TEST_F(DiscoConsultaTeste, MaisDe32767Linhas) {
    QList<QByteArray> linhas{Cab("2000", "40000")};
    for (int n = 1; n <= 2000; ++n) {
        linhas << Des(QByteArray::number(n % 1000).rightJustified(3, '0'), "20");
        for (int s = 1; s <= 20; ++s)
            linhas << Lan(QByteArray::number(s).rightJustified(2, '0'));
    }
    grava(caminhoArquivoSMH, Arq(linhas));
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(disco.modo(), 1);
}

} // namespace

namespace {

// The inserted row with Tmp 1 and the one of kind 35 are left out of the years, and two notes of
// the same year give that year once.
TEST_F(DiscoConsultaTeste, AnosENotasDaJanela) {
    EXPECT_TRUE(AnosComNotas(25).isEmpty());
    nota(7, 1, {{QStringLiteral("Ana"), M1, 5}});
    nota(3, 2, {{QStringLiteral("Bia"), M1, 5}});
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 25, 2010, 3, 9, 5)");
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (1, 25, 2011, 3, 9, 6)");
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 35, 2012, 3, 9, 7)");
    EXPECT_EQ(AnosComNotas(25), (QStringList{"2010", "2026"}));
    // NotasDoMes gives numbers padded to three digits with their lot; entry 0 here is note 7 with
    // lot 1.
    const auto notas = NotasDoMes(25, 2026, 11);
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas[0].numero, QStringLiteral("007"));
    EXPECT_EQ(notas[0].lote, 1);
    EXPECT_FALSE(notas[0].marcado);
    // EscolheAno gives an index into the list: without a saved year, the current year's index or
    // else 0; with one, that year's index or -1 when it is absent; an empty list gives -1.
    const QStringList anos{"2010", "2026"};
    EXPECT_EQ(EscolheAno(anos, false, {}, 2026), 1);
    EXPECT_EQ(EscolheAno(anos, false, {}, 2030), 0);
    EXPECT_EQ(EscolheAno(anos, true, QStringLiteral("2010"), 2026), 0);
    EXPECT_EQ(EscolheAno(anos, true, QStringLiteral("1999"), 2026), -1);
    EXPECT_EQ(EscolheAno({}, false, {}, 2026), -1);
}

// TestaDestino gives nothing for a destination it can write into, and a FalhaDestino with a title
// and a text otherwise.
TEST_F(DiscoConsultaTeste, TestaDestino) {
    gravaArquivo("SMH/SMH00123.025", "velho");
    EXPECT_FALSE(TestaDestino(caminhoArquivoSMH));
    // The file of an earlier run is tested, not emptied: a run that fails keeps it.
    EXPECT_EQ(leArquivo("SMH/SMH00123.025"), QByteArray("velho"));
    // The listing counts hidden files too, so the test also leaves no temporary file behind.
    EXPECT_EQ(QDir(caminho("SMH")).entryList(QDir::Files | QDir::Hidden), QStringList{"SMH00123.025"});
    // A read-only file and a folder closed to writing, met as a user (root writes through both).
    QFile::setPermissions(caminho("SMH/SMH00123.025"), QFileDevice::ReadOwner);
    std::optional<FalhaDestino> somenteLeitura;
    // ComoOutroUsuario runs the call as another user and returns false when it cannot; permissions
    // are put back before the asserts, so a failed assert never leaves the file read-only.
    ASSERT_TRUE(ComoOutroUsuario(pasta(), [&] { somenteLeitura = TestaDestino(caminhoArquivoSMH); }));
    QFile::setPermissions(caminho("SMH/SMH00123.025"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(somenteLeitura);
    EXPECT_TRUE(
        somenteLeitura->texto.startsWith(QStringLiteral("A unidade ou o arquivo destino estão protegidos.")));
    EXPECT_EQ(leArquivo("SMH/SMH00123.025"), QByteArray("velho"));
    // A missing folder is titled "Unidade Destino", while a path through an ordinary file, below,
    // is titled "Erro".
    const auto semPasta = TestaDestino(caminho("nao existe/SMH00123.025"));
    ASSERT_TRUE(semPasta);
    EXPECT_EQ(semPasta->texto,
              QStringLiteral("Caminho selecionado não existe ou você não tem direito de acesso."));
    EXPECT_EQ(semPasta->titulo, QStringLiteral("Unidade Destino"));
    gravaArquivo("umarquivo", "x");
    const auto naoPasta = TestaDestino(caminho("umarquivo/SMH00123.025"));
    ASSERT_TRUE(naoPasta);
    EXPECT_EQ(naoPasta->titulo, QStringLiteral("Erro"));
    QDir().mkpath(caminho("protegida"));
    // The folder allows reading and entry but not writing, so another user cannot create a file in
    // it.
    QFile::setPermissions(caminho("protegida"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    std::optional<FalhaDestino> protegida;
    ASSERT_TRUE(
        ComoOutroUsuario(pasta(), [&] { protegida = TestaDestino(caminho("protegida/SMH00123.025")); }));
    QFile::setPermissions(caminho("protegida"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(protegida);
    EXPECT_TRUE(
        protegida->texto.startsWith(QStringLiteral("A unidade ou o arquivo destino estão protegidos.")));
    EXPECT_TRUE(QDir(caminho("protegida")).isEmpty()) << "nothing left in the closed folder";
}

} // namespace
