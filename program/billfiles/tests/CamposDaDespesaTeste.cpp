// The expense line's text fields as the bill writer takes them from the row: the Brasíndice
// code joined from its three stored parts and trimmed as a whole, the unit, and the
// material-and-medicine code that counts in the sheet's total, whatever blanks, empty parts or
// accented letters the stored texts hold.
#include "plataforma/Texto.h"
#include "program/billfiles/tests/ApoioConta.h"

using namespace zub;
using namespace zub::teste;

namespace {

class CamposDaDespesa : public ContaSemeada {};

TEST_F(CamposDaDespesa, TextosDaLinhaComoForamGuardados) {
    namespace Lan = smh::LancamentoConta;
    namespace Fol = smh::DesignativoFolha;
    conta(7);
    honorario(7, 1, QStringLiteral("10101012"), 100.0);
    struct Caso {
        const char* codigo;
        std::optional<QString> labo, medi, apre, unidade;
        double valor;
        QByteArray brasindice, unidadeEsperada;
    };
    const Caso casos[] = {
        // Blanks around the parts and a Null part: the joined text trimmed as a whole.
        {" 00008001 ", QStringLiteral(" 12"), std::nullopt, QStringLiteral("34 "), QStringLiteral("1"), 10.0,
         "0000000001234", "001"},
        {"00009997", QStringLiteral("12 "), QStringLiteral(" "), QStringLiteral("34"), QStringLiteral("1"),
         0.5, "000000012  34", "001"},
        {"00000701", QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), std::nullopt, 2.5,
         "0000000000000", "000"},
        // Accented letters: in Windows-1252, blanks that are not ASCII trimmed too.
        {"00000019", QStringLiteral("\u00a0Ç1"), QStringLiteral(""), QStringLiteral("é "),
         QStringLiteral(" À "), 5.0, QByteArray(10, '0') + ParaCp1252(QStringLiteral("Ç1é")),
         ParaCp1252(QStringLiteral("00À"))},
        // A code that only holds a material-and-medicine code inside it is not one.
        {"80010000", QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("12"), 1.0,
         "0000000000123", "012"},
    };
    int seq = 0;
    for (const Caso& c : casos)
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF, "
                "unidadeMedida) VALUES (0, 2026, 10, 7, 1, ?, ?, ?, 1, 2, ?, 0, ?, ?, ?, '', ?)"),
            {++seq, QDate(2026, 10, 5), QString::fromLatin1(c.codigo), c.valor, c.labo, c.medi, c.apre,
             c.unidade});

    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> l = linhas();
    // The header, the bill, its fee line, the sheet, then its lines.
    ASSERT_EQ(l.size(), 4 + qsizetype(std::size(casos)));
    const QByteArray& folha = l[3];
    EXPECT_EQ(folha.mid(Fol::ValorFolha.inicio - 1, Fol::ValorFolha.largura), QByteArray("0000000001900"));
    EXPECT_EQ(folha.mid(Fol::ValorMatMed.inicio - 1, Fol::ValorMatMed.largura), QByteArray("0000000001300"));
    for (qsizetype i = 0; i < qsizetype(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].codigo);
        const QByteArray& r = l[4 + i];
        EXPECT_EQ(r.mid(Lan::Brasindice.inicio - 1, Lan::Brasindice.largura), casos[i].brasindice);
        EXPECT_EQ(r.mid(Lan::UnidadeMedida.inicio - 1, Lan::UnidadeMedida.largura), casos[i].unidadeEsperada);
    }
}

} // namespace
