// Amounts in the complementary-care (.035) and emergency-care (.055) files are written in
// whole cents rounded from the stored value: 0.29, 1.15 and 4.35 are held in binary a hair
// below their cent, so cutting instead of rounding would lose one.
#include "program/notefiles/tests/ApoioNotas.h"

using namespace zub;
using namespace zub::teste;

namespace teste_disconotascentavos {

// Z pads a count of cents with zeros to the field width: Z(29, 13) gives eleven zeros and then 29.
QByteArray Z(qint64 v, int n) {
    return QByteArray::number(v).rightJustified(n, '0');
}

class DiscoNotasCentavosTeste : public AmbienteNotas {};

// Each case seeds one note with its total and material value and one line; the designativo of case
// i is record 1 + 2i, after the header and the earlier notes' designativo and line.
TEST_F(DiscoNotasCentavosTeste, Designativo035ArredondaOsCentavos) {
    const struct {
        double total, matmed;
        qint64 centTotal, centMatMed;
    } casos[] = {
        {0.29, 0, 29, 0}, {1.15, 0.29, 115, 29}, {4.35, 1.15, 435, 115}, {1234.5, 4.35, 123450, 435}};
    int numero = 0;
    for (const auto& c : casos) {
        ++numero;
        nota(35, numero, numero, c.total, c.matmed);
        L35 l;
        // A line gets code CM only when its note has a material value.
        if (c.matmed > 0)
            l.codigo = CM;
        linha35(numero, 1, l);
    }
    caminhoArquivoSMH = arquivo(complementar);
    ASSERT_TRUE(complementar.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> linhas = le(caminhoArquivoSMH).split('\n');
    ASSERT_GE(linhas.size(), 1 + 2 * int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QByteArray& des = linhas[1 + 2 * i];
        SCOPED_TRACE(des.toStdString());
        // Each designativo starts with "0035"; its amounts are compared as zero-padded cents, so
        // 1234.5 becomes 123450 and 4.35 becomes 435.
        ASSERT_TRUE(des.startsWith("0035"));
        EXPECT_EQ(CampoDe(des, smh::Designativo035::ValorTotal), Z(casos[i].centTotal, 13));
        EXPECT_EQ(CampoDe(des, smh::Designativo035::ValorMatMed), Z(casos[i].centMatMed, 9));
    }
}

// Note 1 holds two material lines, 0.29 and 0.86, summing to its material value 1.15; the records
// run header, designativo 1, its two lines, then designativo 2.
TEST_F(DiscoNotasCentavosTeste, Designativo055ELinhaArredondamOsCentavos) {
    nota(55, 1, 1, 4.35, 1.15);
    L55 a;
    a.codigo = CM;
    a.valor = 0.29;
    linha55(1, 1, a);
    L55 b;
    b.codigo = CM;
    b.valor = 0.86;
    linha55(1, 2, b);
    nota(55, 2, 2, 0.29, 0);
    linha55(2, 1, L55{});
    caminhoArquivoSMH = arquivo(pronto);
    ASSERT_TRUE(pronto.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> linhas = le(caminhoArquivoSMH).split('\n');
    ASSERT_GE(linhas.size(), 6);
    namespace D = smh::Designativo055;
    namespace L = smh::Lancamento055;
    // Designativo: total, material; line: material value.
    EXPECT_EQ(CampoDe(linhas[1], D::ValorTotal), Z(435, 13));
    EXPECT_EQ(CampoDe(linhas[1], D::ValorMatMed), Z(115, 13));
    EXPECT_EQ(CampoDe(linhas[2], L::ValorMatMed), Z(29, 10));
    EXPECT_EQ(CampoDe(linhas[3], L::ValorMatMed), Z(86, 10));
    EXPECT_EQ(CampoDe(linhas[4], D::ValorTotal), Z(29, 13));
}

} // namespace teste_disconotascentavos
