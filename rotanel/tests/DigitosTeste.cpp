// The check-digit members of clsRotinas and their messages.
#include "plataforma/Erro.h"
#include "rotanel/Rotanel.h"
#include "testsupport/AmbienteTeste.h"

using namespace Rotanel;

namespace {
class Digitos : public zub::teste::AmbienteTeste {
protected:
    clsRotinas r;
    // The texts of the message boxes shown since the last call.
    QStringList mensagens() {
        // Reads and clears the recorded boxes, so each check sees only the boxes shown since the
        // previous one.
        const QStringList m = dialogos().mensagens();
        dialogos().limpa();
        return m;
    }
};
// Must match, character for character, the text CalculaConfereDigVerCPF shows for a wrong length.
const QString MsgTamanho = QStringLiteral("Quantidade de Caracteres Informada para o CPF está Incorreta!");
} // namespace

TEST_F(Digitos, CPFGeraEConfere) {
    QVariant v = QStringLiteral("11144477700");
    // The first nine digits 111444777 give check digits 3 and 5, so the zeros in the check
    // positions are replaced by 35.
    EXPECT_EQ(r.CalculaConfereDigVerCPF(v, DGVER_GERAR), Verdadeiro);
    EXPECT_EQ(v.toString(), "11144477735");
    EXPECT_TRUE(mensagens().isEmpty());

    QVariant certo = QStringLiteral("11144477735");
    EXPECT_EQ(r.CalculaConfereDigVerCPF(certo, dgver_validar), Verdadeiro);
    EXPECT_TRUE(mensagens().isEmpty());

    QVariant errado = QStringLiteral("11144477736");
    EXPECT_EQ(r.CalculaConfereDigVerCPF(errado, dgver_validar), Falso);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& m = dialogos().exibidas()[0];
    EXPECT_EQ(m.texto, "CPF inexistente.");
    EXPECT_EQ(m.icone, zub::Icone::Critico);
    EXPECT_EQ(m.titulo, "   Atenção");
    EXPECT_EQ(m.botoes, zub::Botoes::OK);
    // Verifying never writes back, even when it fails.
    EXPECT_EQ(errado.toString(), "11144477736");
}

TEST_F(Digitos, CPFDeTamanhoErradoRecusadoNosDoisModos) {
    // Covers lengths 0, 10 and 12, and a 10-character number padded with blanks. The length is
    // measured after trimming, so the padding does not reach 11.
    for (const char* texto : {"", "1114447773", "111444777350", " 1114447773 "}) {
        for (auto modo : {dgver_validar, DGVER_GERAR}) {
            QVariant v = QString::fromUtf8(texto);
            EXPECT_EQ(r.CalculaConfereDigVerCPF(v, modo), Falso) << texto;
            EXPECT_EQ(v.toString(), QString::fromUtf8(texto));
            ASSERT_EQ(dialogos().exibidas().size(), 1) << texto;
            EXPECT_EQ(dialogos().exibidas()[0].texto, MsgTamanho);
            // Unlike "CPF inexistente.", the length message has no icon and no title.
            EXPECT_EQ(dialogos().exibidas()[0].icone, zub::Icone::Nenhum);
            EXPECT_TRUE(dialogos().exibidas()[0].titulo.isEmpty());
            // Cleared on each pass, since the checks above expect exactly one box.
            dialogos().limpa();
        }
    }
}

TEST_F(Digitos, CPFComBrancosLetrasENumero) {
    QVariant comBrancos = QStringLiteral("  11144477735 ");
    EXPECT_EQ(r.CalculaConfereDigVerCPF(comBrancos, dgver_validar), Verdadeiro);
    QVariant gerar = QStringLiteral(" 11144477700  ");
    EXPECT_EQ(r.CalculaConfereDigVerCPF(gerar, DGVER_GERAR), Verdadeiro);
    // Generating returns the trimmed number, not the padded text.
    EXPECT_EQ(gerar.toString(), "11144477735");

    // Letters weigh as zeros.
    QVariant letra = QStringLiteral("A1144477700");
    QVariant zero = QStringLiteral("01144477700");
    r.CalculaConfereDigVerCPF(letra, DGVER_GERAR);
    r.CalculaConfereDigVerCPF(zero, DGVER_GERAR);
    EXPECT_EQ(letra.toString().right(2), zero.toString().right(2));
    // The letter is kept in the output; only its weight is zero.
    EXPECT_EQ(letra.toString().left(9), "A11444777");

    // A qlonglong is read through Qt's text conversion and comes back as a text.
    QVariant numero = qlonglong(11144477700);
    EXPECT_EQ(r.CalculaConfereDigVerCPF(numero, DGVER_GERAR), Verdadeiro);
    EXPECT_EQ(numero.toString(), "11144477735");

    // Every mode other than 1 verifies.
    QVariant outro = QStringLiteral("11144477735");
    EXPECT_EQ(r.CalculaConfereDigVerCPF(outro, static_cast<en_DGVEROper>(7)), Verdadeiro);
    EXPECT_EQ(outro.toString(), "11144477735");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(Digitos, Modulo11NasDuasVariantes) {
    QVariant ap = QStringLiteral("2615338");
    // The weighed digits 261533 sum to 90 with remainder 2, so the check digit is 9 and the
    // informed 8 fails in both variants.
    EXPECT_EQ(r.CalculaDigVerMod11AP(ap, dgver_validar), Falso);
    QVariant at = QStringLiteral("2615338");
    EXPECT_EQ(r.CalculaDigVerMod11AT(at, dgver_validar), Falso);
    EXPECT_EQ(mensagens(), QStringList({"Dígito Verificador Não Confere: DV Informado=8, DV Apurado=9",
                                        "Dígito Verificador Não Confere: DV Informado=8, DV apurado=9"}));

    struct Caso {
        const char* entrada;
        const char* ap;
        const char* at;
    };
    const Caso gerar[] = {
        {"2615338", "2615339", "2615339"},
        {"61", "60", "6X"},                         // 6 x 2 = 12, remainder 1: result 10
        {"5", "0", "0"},                            // nothing to weigh
        {"1000000000", "1000000009", "1000000009"}, // weights start again at 2 after 9
        {" 2615330 ", "2615339", "2615339"},
    };
    // Each case runs both variants on separate copies, since generating overwrites the value.
    for (const auto& c : gerar) {
        QVariant a = QString::fromUtf8(c.entrada);
        QVariant t = QString::fromUtf8(c.entrada);
        EXPECT_EQ(r.CalculaDigVerMod11AP(a, DGVER_GERAR), Verdadeiro);
        EXPECT_EQ(r.CalculaDigVerMod11AT(t, DGVER_GERAR), Verdadeiro);
        EXPECT_EQ(a.toString(), QString::fromUtf8(c.ap)) << c.entrada;
        EXPECT_EQ(t.toString(), QString::fromUtf8(c.at)) << c.entrada;
    }
    EXPECT_TRUE(mensagens().isEmpty());

    // Verification compares the last character with its case: "X" passes under the total variant
    // and "x" does not, while under the partial variant a result of 10 is "0".
    QVariant x = QStringLiteral("6X");
    EXPECT_EQ(r.CalculaDigVerMod11AT(x, dgver_validar), Verdadeiro);
    QVariant minusculo = QStringLiteral("6x");
    EXPECT_EQ(r.CalculaDigVerMod11AT(minusculo, dgver_validar), Falso);
    QVariant zero = QStringLiteral("60");
    EXPECT_EQ(r.CalculaDigVerMod11AP(zero, dgver_validar), Verdadeiro);
    EXPECT_EQ(mensagens(), QStringList({"Dígito Verificador Não Confere: DV Informado=x, DV apurado=X"}));
}

TEST_F(Digitos, Modulo11Falhas) {
    // Blanks alone trim to an empty number, which generating refuses with error 5, leaving the
    // value as it was.
    QVariant vazio = QStringLiteral("  ");
    try {
        r.CalculaDigVerMod11AP(vazio, DGVER_GERAR);
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 5);
    }
    EXPECT_EQ(vazio.toString(), "  ");

    QVariant nulo;
    // A null value fails in TextoDoValor before any digit is weighed.
    EXPECT_THROW(r.CalculaDigVerMod11AT(nulo, DGVER_GERAR), zub::Erro);

    // A thousand nines push the sum past 32767, which raises error 6.
    QVariant longo = QString(1000, QLatin1Char('9'));
    try {
        r.CalculaDigVerMod11AT(longo, DGVER_GERAR);
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 6);
    }
}

TEST_F(Digitos, VerificaDigitos) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // " 123" gives the empty text because the scan stops at the trimmed length and its leading
    // blank is a forbidden character. The scan never reaches the blank in "123 ".
    const Caso casos[] = {
        {"123.456.789-09", "12345678909"},
        {"12/3", "123"},
        {"12a3", ""},
        {" 123", ""},
        {"123 ", "123"},
        {"", ""},
        {"./-", ""},
        {"11.222.333/0001-81", "11222333000181"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.VerificaDigitos(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}
