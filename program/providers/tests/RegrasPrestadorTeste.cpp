// The field rules of the provider forms: telephone, user code, the provider checks.
#include "program/providers/RegrasPrestador.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

// Non-digits are dropped before counting: empty, or text with no digits, comes back as it was. Up
// to five digits are right-aligned in ten columns. Six, seven and eight digits split as 2-4, 3-4
// and 4-4, and nine or ten take a two-digit area code in parentheses. Eleven digits come back
// unchanged.
TEST(FormataTelefone, PelaQuantidadeDeDigitos) {
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        {"", ""},
        {"sem", "sem"},
        {"12345", "     12345"},
        {"123456", "12-3456"},
        {"1234567", "123-4567"},
        {"33334444", "3333-4444"},
        {"113334444", "(11)333-4444"},
        {"1133334444", "(11)3333-4444"},
        {"(11) 3333-4444", "(11)3333-4444"},
        {"11999998888", "11999998888"},
        {"1", "         1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataTelefone(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.esperado))
            << c.digitado;
}

// Called with type 2 and provider code "123", the expected user code is "02", then "000123", then
// four final digits, twelve digits in all.
TEST(CodigoUsuario, RegrasEmOrdem) {
    // The prefix is put only before the Exclamacao messages, that is, the type and provider-code
    // mismatches. The blank, length and letter messages stand alone with no icon.
    const QString prefixo =
        QStringLiteral("O código de usuário do Nubrixel, não fecha com o formato esperado. ");
    const struct {
        const char* codigo;
        const char* mensagem; // empty: accepted
        Icone icone;
    } casos[] = {
        {"020001230001", "", Icone::Nenhum},
        {"   ", "Informe o seu código de usuário do Nubrixel.", Icone::Nenhum},
        {"02000123000", "O código do usuário deve ter 12 dígitos.", Icone::Nenhum},
        {"xynaoencontradoxy", "O código do usuário deve ter 12 dígitos.", Icone::Nenhum},
        {"0200012 0001", "O código do usuário não pode ter letras.", Icone::Nenhum},
        {"02000123000A", "O código do usuário não pode ter letras.", Icone::Nenhum},
        {"050001230001", "Os dois primeiros dígitos do código devem ser o tipo do prestador: 02 .",
         Icone::Exclamacao},
        {"020001240001",
         "Os dígitos nas posições 3 a 8 devem ser o código do prestador: 000123 , mas estão preenchidos com: "
         "000124 . ",
         Icone::Exclamacao},
        // Two rules broken at once: the first in the order is the one shown.
        {"0500012 000", "O código do usuário deve ter 12 dígitos.", Icone::Nenhum},
        {"05000124000A", "O código do usuário não pode ter letras.", Icone::Nenhum},
        {"050001240001", "Os dois primeiros dígitos do código devem ser o tipo do prestador: 02 .",
         Icone::Exclamacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const VerificacaoCodigoUsuario v =
            ValidaCodigoUsuario(QString::fromUtf8(c.codigo), 2, QStringLiteral("123"));
        // None of these cases asks a question; only different final digits do, as
        // OutroFinalPergunta shows.
        EXPECT_TRUE(v.pergunta.isEmpty());
        if (!*c.mensagem) {
            EXPECT_TRUE(v.recusas.isEmpty());
            continue;
        }
        // The checks run in order: blank, length, non-digits (a space counts as one), type, then
        // positions 3 to 8. Only the first broken rule is reported.
        ASSERT_EQ(v.recusas.size(), 1);
        QString esperado = QString::fromUtf8(c.mensagem);
        if (c.icone == Icone::Exclamacao)
            esperado = prefixo + esperado;
        EXPECT_EQ(v.recusas[0].mensagem, esperado);
        EXPECT_EQ(v.recusas[0].icone, c.icone);
        EXPECT_TRUE(v.recusas[0].titulo.isEmpty());
        EXPECT_TRUE(v.recusas[0].campo.isEmpty());
    }
}

// Type and provider code match, but the final digits are 0002 instead of the 0001 of the accepted
// case. The code is not refused; instead a question asks whether to save anyway. The provider code
// passed already padded gives the same result.
TEST(CodigoUsuario, OutroFinalPergunta) {
    const VerificacaoCodigoUsuario v =
        ValidaCodigoUsuario(QStringLiteral("020001230002"), 2, QStringLiteral("000123"));
    EXPECT_TRUE(v.recusas.isEmpty());
    EXPECT_TRUE(v.pergunta.contains(QStringLiteral("preenchidos com: 0002 . Isto pode acontecer")));
    EXPECT_TRUE(v.pergunta.endsWith(QStringLiteral("Deseja gravar mesmo assim?")));
}

TEST(FichaPrestador, ChecagensEmOrdem) {
    // These types give no fourth value, yet the check digit still applies, as the "123" case under
    // type 1 shows.
    const QList<TipoPrestadorOpcao> tipos = {{1, "01 - Ambos", RegraDocumento::CPFouCNPJ},
                                             {2, "02 - CNPJ", RegraDocumento::SoCNPJ},
                                             {3, "03 - CPF", RegraDocumento::SoCPF},
                                             {4, "04 - Nenhum", RegraDocumento::Nenhuma}};
    // A valid CNPJ and CPF in formatted form. Type 4 (Nenhuma) accepts even "1", and a name with
    // double quotes passes, since only | and ' are refused.
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    const QString cpf = QStringLiteral("529.982.247-25");
    const struct {
        const char* nome;
        const char* numero;
        std::optional<int> tipo;
        QString cgc;
        const char* campo; // empty: accepted
        const char* mensagem;
    } casos[] = {
        {"Ana", "18", 1, cnpj, "", ""},
        {"Ana", "18", 1, cpf, "", ""},
        {"  ", "18", 1, cnpj, "txtNome", "Informe o nome."},
        {"D'Ávila", "18", 1, cnpj, "txtNome", "O campo Nome não pode conter os caracteres | ou '"},
        {"A|B", "18", 1, cnpj, "txtNome", "O campo Nome não pode conter os caracteres | ou '"},
        {"Ana \"Bia\"", "18", 1, cnpj, "", ""},
        {"Ana", " ", 1, cnpj, "txtNumero", "Informe o código."},
        // The check digit of the billing files: 000018 passes, 000123 and 000017 do not.
        {"Ana", "123", 1, cnpj, "txtNumero", "Código do Prestador de Serviços inválido."},
        {"Ana", "000017", 1, cnpj, "txtNumero", "Código do Prestador de Serviços inválido."},
        {"Ana", "000000", 1, cnpj, "txtNumero", "Código do Prestador de Serviços inválido."},
        {"Ana", "18", std::nullopt, cnpj, "cboTipoPrest", "Selecione o tipo de Prestador."},
        {"Ana", "18", 1, "  ", "txtCGC", "Informe o CNPJ ou CPF do Prestador."},
        {"Ana", "18", 1, "123", "txtCGC", "CNPJ ou CPF não é válido."},
        {"Ana", "18", 2, cpf, "txtCGC", "CNPJ não é válido."},
        {"Ana", "18", 2, cnpj, "", ""},
        {"Ana", "18", 3, cnpj, "txtCGC", "CPF não é válido."},
        {"Ana", "18", 3, cpf, "", ""},
        {"Ana", "18", 4, "1", "", ""},
        // Two rules broken at once: the first in the order is the one shown.
        {"  ", " ", std::nullopt, "  ", "txtNome", "Informe o nome."},
        {"A|B", " ", 1, cnpj, "txtNome", "O campo Nome não pode conter os caracteres | ou '"},
        {"Ana", " ", std::nullopt, "  ", "txtNumero", "Informe o código."},
        {"Ana", "18", std::nullopt, "123", "cboTipoPrest", "Selecione o tipo de Prestador."},
        {"Ana", "18", 3, "  ", "txtCGC", "Informe o CNPJ ou CPF do Prestador."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " / " + c.cgc.toStdString());
        FichaPrestador f;
        f.nome = QString::fromUtf8(c.nome);
        f.numero = QString::fromUtf8(c.numero);
        f.tipo = c.tipo;
        f.cgc = c.cgc;
        const Recusas r = ValidaFichaPrestador(f, tipos);
        if (!*c.campo) {
            EXPECT_TRUE(r.isEmpty()) << (r.isEmpty() ? "" : r[0].mensagem.toStdString());
            continue;
        }
        // Every refused case yields exactly one refusal, always with the exclamation icon. The
        // checks run in order: name, code, check digit, type, blank document, then the type's
        // document rule.
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, QString::fromUtf8(c.campo));
        EXPECT_EQ(r[0].mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r[0].icone, Icone::Exclamacao);
        // Only the forbidden-character refusal on the name carries "Caracteres Inválidos"; every
        // other refusal carries "Manutenção do Prestador".
        EXPECT_EQ(r[0].titulo, QString::fromUtf8(c.campo) == QLatin1String("txtNome") &&
                                       QString::fromUtf8(c.mensagem).startsWith("O campo")
                                   ? QStringLiteral("Caracteres Inválidos")
                                   : QStringLiteral("Manutenção do Prestador"));
    }
}

// A stored provider's code (the form keeps it locked) is not checked again.
TEST(FichaPrestador, CodigoGuardadoNaoEConferidoDeNovo) {
    const QList<TipoPrestadorOpcao> tipos = {{2, "02 - CNPJ", RegraDocumento::SoCNPJ}};
    FichaPrestador f;
    f.nome = QStringLiteral("Ana");
    f.numero = QStringLiteral("000123");
    f.tipo = 2;
    f.cgc = QStringLiteral("11222333000181");
    // The third argument tells whether the code is new. "000123", which fails the check digit,
    // passes when the code is not new and is refused when it is.
    EXPECT_TRUE(ValidaFichaPrestador(f, tipos, false).isEmpty());
    ASSERT_EQ(ValidaFichaPrestador(f, tipos, true).size(), 1);
}

// The check digit holds only for the types that may bill a kind whose critique tests it, and
// only for a new code.
TEST(FichaPrestador, DigitoSoParaTiposCujosArquivosOConferem) {
    // The fourth value is codigoComDigito. Type 4 has it false, so "123" and "000000" pass under
    // it, and type 9, which is not offered, gets no check digit either. A missing type is still
    // refused on cboTipoPrest.
    const QList<TipoPrestadorOpcao> tipos = {{2, "02 - Pronto", RegraDocumento::SoCNPJ, true},
                                             {4, "04 - Consultas", RegraDocumento::SoCNPJ, false}};
    const struct {
        std::optional<int> tipo;
        const char* numero;
        bool novo;
        const char* campo; // empty: accepted
    } casos[] = {
        {2, "123", true, "txtNumero"},
        {2, "18", true, ""},
        {2, "123", false, ""},
        {4, "123", true, ""},
        {4, "18", true, ""},
        {4, "000000", true, ""},
        {9, "123", true, ""}, // a type not offered: no kind of its own to check
        {std::nullopt, "123", true, "cboTipoPrest"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " / " + std::to_string(c.tipo.value_or(-1)) + " / " +
                     std::to_string(c.novo));
        FichaPrestador f;
        f.nome = QStringLiteral("Ana");
        f.numero = QString::fromLatin1(c.numero);
        f.tipo = c.tipo;
        f.cgc = QStringLiteral("11222333000181");
        const Recusas r = ValidaFichaPrestador(f, tipos, c.novo);
        if (!*c.campo) {
            EXPECT_TRUE(r.isEmpty()) << (r.isEmpty() ? "" : r[0].mensagem.toStdString());
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, QString::fromLatin1(c.campo));
    }
}

// Blanks are trimmed and the digits are left-padded with zeros to six. Empty input gives an empty
// string, not "000000", and a six-digit code is unchanged.
TEST(CodigoSeisDigitos, CompletaComZeros) {
    EXPECT_EQ(CodigoSeisDigitos(QStringLiteral("123")), QStringLiteral("000123"));
    EXPECT_EQ(CodigoSeisDigitos(QStringLiteral(" 42 ")), QStringLiteral("000042"));
    EXPECT_EQ(CodigoSeisDigitos(QStringLiteral("")), QString());
    EXPECT_EQ(CodigoSeisDigitos(QStringLiteral("123456")), QStringLiteral("123456"));
}

} // namespace
