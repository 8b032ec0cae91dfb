// The two cuts of a complementary-care line, field by field: every line the quick cut takes
// (each digit of each number field changed, names of every length, lines longer and shorter)
// is cut into exactly the values of the general cut; a line it refuses is left to the general
// cut.
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/tests/ApoioNotas.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace CortesDaLinhaNotaTeste {

namespace Lan = smh::Lancamento035;

// The quick cut of `linha` against the general one: the fields that differ, or nothing when the
// quick cut does not take the line (`tomada` false).
QStringList Diferencas(const QByteArray& linha, bool& tomada) {
    LinhaLida geral, rapida;
    rapida.seq = -7;
    rapida.dia = rapida.quantidade = rapida.valorMatMed = -7;
    rapida.nome = rapida.matricula = rapida.tipoSolic = rapida.codigoSolic = rapida.codigoAtend = "#";
    tomada = RegrasAtendimento::cortaLinhaComum(linha, rapida);
    if (!tomada)
        return {};
    const char* rotulo = "";
    RegrasAtendimento::cortaLinha(linha, geral, rotulo);
    return CamposDiferentes(linha, rapida, geral);
}

QByteArray Com(QByteArray linha, const smh::Campo& campo, const QByteArray& bytes) {
    return linha.replace(campo.inicio - 1, bytes.size(), bytes);
}

TEST(CortesDaLinhaNota, CadaDigitoDeCadaCampoNumericoIgualAoCorteGeral) {
    const QByteArray base = Lan35{}();
    int tomadas = 0;
    for (int i = 0; i < Lan::Quantidade.fim(); ++i)
        for (char d = '0'; d <= '9'; ++d) {
            QByteArray l = base;
            l[i] = d;
            bool tomada = false;
            const QStringList dif = Diferencas(l, tomada);
            ASSERT_TRUE(tomada) << "byte " << i + 1;
            ASSERT_TRUE(dif.isEmpty())
                << "byte " << i + 1 << " = " << d << ": " << qPrintable(dif.join(QStringLiteral("; ")));
            ++tomadas;
        }
    EXPECT_EQ(tomadas, 38 * 10);
}

TEST(CortesDaLinhaNota, CasosIguaisAoCorteGeralOuDeixadosAoGeral) {
    const QByteArray l = Lan35{}();
    const struct {
        const char* nome;
        QByteArray linha;
        bool tomada;
    } casos[] = {
        {"usual", l, true},
        {"quantity of five digits", Com(l, Lan::Quantidade, "98765"), true},
        {"day 99", Com(l, Lan::Dia, "99"), true},
        {"sequence 00", Com(l, Lan::Sequencia, "00"), true},
        {"requester code zero", Com(l, Lan::CodigoSolic, "000000"), true},
        {"ending after the quantity", l.left(Lan::Quantidade.fim()), true},
        {"a name of one letter", l.left(Lan::Quantidade.fim()) + "A", true},
        {"a long line", l + "ANEXO.PDF", true},
        {"a name of blanks", Com(l, Lan::Nome, QByteArray(43, ' ')), true},
        {"a name with a high byte", Com(l, Lan::Nome, "JO\xC3O"), true},
        {"ending inside the quantity", l.left(Lan::Quantidade.fim() - 1), false},
        {"a blank in the quantity", Com(l, Lan::Quantidade, "1    "), false},
        {"a sign in the day", Com(l, Lan::Dia, "-1"), false},
        {"a letter in the care code", Com(l, Lan::CodigoAtend, "1234567X"), false},
        {"a blank in the sequence", Com(l, Lan::Sequencia, " 1"), false},
        {"empty", {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bool tomada = false;
        EXPECT_EQ(Diferencas(c.linha, tomada), QStringList());
        EXPECT_EQ(tomada, c.tomada);
    }
}

// The comparison names a field that differs, with both values.
TEST(CortesDaLinhaNota, DiferencaNomeiaOCampoEOsValores) {
    const QByteArray l = Com(Lan35{}(), Lan::Quantidade, "12345");
    LinhaLida geral, rapida;
    const char* rotulo = "";
    RegrasAtendimento::cortaLinha(l, geral, rotulo);
    ASSERT_TRUE(RegrasAtendimento::cortaLinhaComum(l, rapida));
    rapida.quantidade = 345;
    rapida.nome = rapida.nome.sliced(1);
    EXPECT_EQ(CamposDiferentes(l, rapida, geral),
              QStringList({QStringLiteral("Quantidade: 345 e 12345"),
                           QStringLiteral("Nome: 42 bytes em 40 \"NA%1\" e 43 bytes em 39 \"ANA%2\"")
                               .arg(QString(40, u' '), QString(40, u' '))}));
}

} // namespace CortesDaLinhaNotaTeste
