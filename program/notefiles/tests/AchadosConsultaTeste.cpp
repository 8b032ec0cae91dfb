// The consultation critique at the edges of its rules: a designativo whose month is not a month
// gets its row (after the document's, when that differs too), and the date of its first line
// then stops the critique in the error window;
// the highest sequence of a line; a consultation date exactly as old as the validity allows
// (one year before today, 12/12/2026) beside one a day older.
#include "plataforma/Texto.h"
#include "program/notefiles/tests/ApoioDisco.h"
#include "testsupport/RegistroSMH.h"

using namespace zub;
using namespace zub::teste;

namespace AchadosConsultaTeste {

// A consultation file of one note 001 of the given month and two-digit year with one line of
// the given sequence, day, beneficiary number (a valid one when empty) and name, its records
// filled by field from the record layouts.
struct Arquivo {
    QByteArray mes = "11", ano = "26", seq = "01", dia = "05", mat = {}, nome = "ANA",
               cgcNota = "11222333000181";
    QByteArray operator()() const {
        const QByteArray matricula =
            mat.isEmpty() ? MatriculaValida(QStringLiteral("000000012345")).toLatin1() : mat;
        namespace Cab = smh::Cabecalho;
        namespace Des = smh::Designativo025;
        namespace Lan = smh::Lancamento025;
        constexpr int comprimento = 80;
        const QByteArray linhas[] = {
            RegistroSMH({{Cab::Sistema, "SMH"},
                         {Cab::CgcCpf, "11222333000181"},
                         {Cab::QuantNotas, "0001"},
                         {Cab::QuantLanc, "00001"},
                         {Cab::TipoPrest, "02"},
                         {Cab::CodigoPrest, "000123"},
                         {Cab::NomePrest025, "CLINICA"}},
                        comprimento),
            RegistroSMH({{Des::Zeros, "00"},
                         {Des::TR, "25"},
                         {Des::QuantLanc, "01"},
                         {Des::CgcCpf, cgcNota},
                         {Des::TipoPrest, "02"},
                         {Des::Mes, mes},
                         {Des::Ano, ano},
                         {Des::Numero, "001"}},
                        comprimento),
            RegistroSMH(
                {{Lan::Sequencia, seq}, {Lan::Matricula, matricula}, {Lan::Dia, dia}, {Lan::Nome, nome}},
                comprimento),
        };
        QByteArray b;
        for (const QByteArray& l : linhas)
            b += l + "\r\n";
        return b;
    }
};

class AchadosConsulta : public AmbienteDisco {};

TEST_F(AchadosConsulta, LimitesDasRegras) {
    const QList<QStringList> limpo = {{"1", "0", "", "Fechada."}};
    const struct {
        const char* nome;
        Arquivo arquivo;
        QList<QStringList> rows;
        bool janelaDeErro;
    } casos[] = {
        {"janeiro", {.mes = "01"}, limpo, false},
        {"dezembro", {.mes = "12"}, limpo, false},
        {"mês 00", {.mes = "00"}, {{"1", "", "", "Período inválido."}}, true},
        {"mês 13", {.mes = "13"}, {{"1", "", "", "Período inválido."}}, true},
        {"mês 13 e outro documento",
         {.mes = "13", .cgcNota = "11222333000100"},
         {{"1", "", "", "CPF/CGC difere do cabeçalho."}, {"1", "", "", "Período inválido."}},
         true},
        {"30 de novembro", {.mes = "11", .dia = "30"}, limpo, false},
        {"31 de novembro", {.mes = "11", .dia = "31"}, {}, true},
        {"28 de fevereiro", {.mes = "02", .dia = "28"}, limpo, false},
        {"29 de fevereiro de um ano comum", {.mes = "02", .dia = "29"}, {}, true},
        {"29 de fevereiro de um ano bissexto", {.mes = "02", .ano = "28", .dia = "29"}, limpo, false},
        {"dia 00", {.dia = "00"}, {}, true},
        {"dia com um branco antes", {.dia = " 5"}, limpo, false},
        {"dia com sinal", {.dia = "+5"}, limpo, false},
        {"dia negativo", {.dia = "-5"}, {}, true},
        {"dia com um byte não ASCII", {.dia = "0\xb5"}, {}, true},
        {"sequência 30", {.seq = "30"}, limpo, false},
        {"sequência 31", {.seq = "31"}, {{"1", "", "1", "Referência inválida."}}, false},
        {"um ano antes de hoje", {.mes = "12", .ano = "25", .dia = "12"}, limpo, false},
        {"um ano e um dia antes de hoje",
         {.mes = "12", .ano = "25", .dia = "11"},
         {{"1", "", "1", "dtData 11/12/2025 do período muito antiga."}},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        grava(caminhoArquivoSMH, c.arquivo());
        dialogos().limpa();
        if (c.janelaDeErro)
            dialogos().respondeErro(false);
        critica(caminhoArquivoSMH, true);
        EXPECT_EQ(ocorrencias(), c.rows);
        EXPECT_EQ(progresso().bCancel, c.janelaDeErro);
        if (c.janelaDeErro) {
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_TRUE(dialogos().exibidas().first().erro.campo.startsWith(QStringLiteral("Data 16,2 ")));
            EXPECT_EQ(disco.modo(), 0);
        } else {
            EXPECT_TRUE(dialogos().exibidas().isEmpty());
            EXPECT_EQ(disco.modo(), c.rows == limpo ? 1 : 2);
        }
    }
}

// The day of a line is checked against the month of its own note: a day that the note before
// took is refused when this note's month is shorter, and the year counts too.
TEST_F(AchadosConsulta, DiaConferidoNoMesDaPropriaNota) {
    const struct {
        const char* nome;
        Arquivo primeira, segunda;
    } casos[] = {
        {"novembro, depois fevereiro", {.mes = "11", .dia = "30"}, {.mes = "02", .dia = "30"}},
        {"fevereiro de 2028, depois de 2026",
         {.mes = "02", .ano = "28", .dia = "29"},
         {.mes = "02", .ano = "26", .dia = "29"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The second note's designativo and line after the first note.
        QByteArray b = c.primeira();
        const QByteArray segunda = c.segunda();
        b += segunda.mid(segunda.indexOf("\r\n") + 2);
        grava(caminhoArquivoSMH, b);
        dialogos().limpa();
        dialogos().respondeErro(false);
        critica(caminhoArquivoSMH, true);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas().first().erro.campo.startsWith(QStringLiteral("Data 16,2 ")));
        EXPECT_TRUE(progresso().bCancel);
        EXPECT_EQ(disco.modo(), 0);
    }
}

// Every rule of a line failing at once: the rows come in the order of the table.
TEST_F(AchadosConsulta, TodasAsRegrasDaLinhaNaOrdem) {
    const QByteArray boa = MatriculaValida(QStringLiteral("000000012345")).toLatin1();
    const QByteArray ruim = boa.left(12) + QByteArray::number((boa.right(1).toInt() + 1) % 10);
    grava(caminhoArquivoSMH, Arquivo{.ano = "24", .seq = "31", .mat = ruim, .nome = ""}());
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(
        ocorrencias(),
        (QList<QStringList>{{"1", "", "1", "Referência inválida."},
                            {"1", "", "1", "Matrícula " + QString::number(ruim.toLongLong()) + " inválida."},
                            {"1", "", "1", "dtData 05/11/2024 do período muito antiga."},
                            {"1", "", "1", "Nome " + QString(63, QLatin1Char(' ')) + " inválido."}}));
}

// A header that fails both refusals ends by the first: the system, not the provider type.
TEST_F(AchadosConsulta, CabecalhoComDuasFalhasRecusaPelaPrimeira) {
    QByteArray b = Arquivo{}();
    b.replace(26, 2, "99"); // a provider type the document does not take
    grava(caminhoArquivoSMH, b);
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(ultimaCritica.modo, 3);
    EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("O tipo do prestador não é compatível com Documento."));
    b.replace(0, 3, "XYZ");
    grava(caminhoArquivoSMH, b);
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(ultimaCritica.modo, 3);
    EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("Cabeçalho do arquivo não é válido."));
}

} // namespace AchadosConsultaTeste
