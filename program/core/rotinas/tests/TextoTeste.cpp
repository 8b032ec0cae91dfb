// Text, list and keystroke routines of Funcoes.
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/rotinas/FuncoesTexto.h"
#include "testsupport/AmbienteTeste.h"

using namespace zub;

namespace {
// No state beyond the shared environment.
class TextoT : public teste::AmbienteTeste {};

// Character 128 acts as a field separator for PegaString.
const QString Euro = QString(Chr128());
} // namespace

// PegaString(n, texto) returns field n, counted from 1. When the text holds character 128, only
// that character splits it and commas stay inside fields: "x,y" + Euro + "z,w" with n=2 gives
// "z,w". Otherwise commas split. A field past the last separator, an empty field or a field beyond
// the count all give "". Blanks inside a field are kept.
TEST_F(TextoT, PegaString) {
    struct Caso {
        QString texto;
        int n;
        QString esperado;
    };
    const Caso casos[] = {
        {"a,b,c", 1, "a"},
        {"a,b,c", 2, "b"},
        {"a,b,c", 3, "c"},
        {"a,b,c", 4, ""},
        {"a,,c", 2, ""},
        {"a, b", 2, " b"},
        {"x,y" + Euro + "z,w", 1, "x,y"}, // character 128 wins over the comma
        {"x,y" + Euro + "z,w", 2, "z,w"},
        {"1" + Euro + "2" + Euro, 2, "2"},
        {"1" + Euro + "2" + Euro, 3, ""}, // after the last separator
        {"a,b,", 3, ""},
        {"abc", 1, "abc"},
        {"abc", 2, ""},
        {"", 1, ""},
        {"", 0, ""},
        {"p2026" + Euro + "3" + Euro + "123" + Euro, 3, "123"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PegaString(c.n, c.texto), c.esperado) << c.texto.toStdString() << " n=" << c.n;
    // None of these calls opens a dialog, not even n=0 on an empty text, which returns "" first.
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// Position 0 on a non-empty text returns "" and goes to the error window. Two queued answers make
// two dialogs here, and the first names PegaString as its routine.
TEST_F(TextoT, PegaStringComPosicaoAbaixoDeUmVaiParaAJanelaDeErro) {
    dialogos().respondeErro(true).respondeErro(false);
    EXPECT_EQ(PegaString(0, "a,b"), "");
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "PegaString");
}

namespace {
// One keystroke in a numeric box. It holds the text and selection before the key, the key, whether
// decimals are allowed, the maximum length (0 for none) and the clipboard text. The expected
// fields are the key returned (0 when it is swallowed), the text afterwards, and the decimals flag
// and maximum afterwards, since both are passed by reference and can change.
struct CasoTecla {
    const char* texto;
    int selInicio, selTamanho;
    int tecla;
    bool decimais;
    int maximo;
    const char* clip;
    int esperado;
    const char* textoDepois;
    bool decimaisDepois;
    int maximoDepois;
};

// The flag and maximum are copied into locals because ValidaTeclaNumerica writes to them, and the
// checks read them back.
void ConfereTeclas(const QList<CasoTecla>& casos, const Regional& r) {
    for (const auto& c : casos) {
        CaixaNumerica caixa{QString::fromUtf8(c.texto), c.selInicio, c.selTamanho};
        bool decimais = c.decimais;
        int maximo = c.maximo;
        const int k = ValidaTeclaNumerica(caixa, c.tecla, decimais, maximo, QString::fromUtf8(c.clip), r);
        const std::string id = std::string("texto '") + c.texto + "' tecla " + std::to_string(c.tecla);
        EXPECT_EQ(k, c.esperado) << id;
        EXPECT_EQ(caixa.texto, QString::fromUtf8(c.textoDepois)) << id;
        EXPECT_EQ(decimais, c.decimaisDepois) << id;
        EXPECT_EQ(maximo, c.maximoDepois) << id;
    }
}
} // namespace

// Digits, Backspace, Ctrl+C, Ctrl+X and Ctrl+Z pass through; any other key not allowed by the case
// returns 0. Ctrl+V always returns 0 and pastes into the box itself, and only when the result is
// valid: "1999" with 3 characters selected from position 1, pasting "23", gives "1"+"23" = "123".
// A second decimal separator clears the decimals flag. A full box rejects a digit unless a
// selection makes room. A paste is cut to fit the maximum, and the maximum becomes the count of
// pasted characters kept. For example, "12" with maximum 5 keeps "345" of "34567", giving 3.
// "12345" with 2 selected keeps "98" of "9876", giving "19845" and 2.
TEST_F(TextoT, ValidaTeclaNumericaComAjustesBrasileiros) {
    // D = ",", T = "."
    const QList<CasoTecla> casos = {
        // decimals not allowed
        {"12", 2, 0, '7', false, 0, "", '7', "12", false, 0},
        {"12", 2, 0, tecla::Backspace, false, 0, "", tecla::Backspace, "12", false, 0},
        {"12", 2, 0, tecla::CtrlC, false, 0, "", tecla::CtrlC, "12", false, 0},
        {"12", 2, 0, tecla::CtrlX, false, 0, "", tecla::CtrlX, "12", false, 0},
        {"12", 2, 0, tecla::CtrlZ, false, 0, "", tecla::CtrlZ, "12", false, 0},
        {"12", 2, 0, ',', false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, '.', false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, 'a', false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, '-', false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, 13, false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, ' ', false, 0, "", 0, "12", false, 0},
        {"1999", 1, 3, tecla::CtrlV, false, 0, "23", 0, "123", false, 0}, // pastes over the selection
        {"12", 2, 0, tecla::CtrlV, false, 0, "3a", 0, "12", false, 0},
        {"12", 2, 0, tecla::CtrlV, false, 0, "3,5", 0, "12", false, 0}, // a decimal in a whole-number box
        // decimals allowed
        {"12", 2, 0, ',', true, 0, "", ',', "12", true, 0},
        {"1,5", 3, 0, ',', true, 0, "", 0, "1,5", false, 0},
        {"1,5", 3, 0, '.', true, 0, "", 0, "1,5", false, 0},
        {"1", 1, 0, '.', true, 0, "", '.', "1", true, 0},
        {"1.000", 5, 0, '.', true, 0, "", 0, "1.000", true, 0},
        {"1.000", 5, 0, ',', true, 0, "", ',', "1.000", true, 0},
        {"", 0, 0, tecla::CtrlV, true, 0, "1,5", 0, "1,5", true, 0},
        {"1,", 2, 0, tecla::CtrlV, true, 0, "5", 0, "1,5", false, 0},
        {"1,", 2, 0, tecla::CtrlV, true, 0, "2,5", 0, "1,", false, 0},
        // maximum length
        {"123", 3, 0, '4', false, 3, "", 0, "123", false, 3},
        {"123", 1, 1, '4', false, 3, "", '4', "123", false, 3},
        {"12", 2, 0, '3', false, 3, "", '3', "12", false, 3},
        {"12", 2, 0, tecla::CtrlV, false, 5, "34567", 0, "12345", false, 3},
        {"12345", 1, 2, tecla::CtrlV, false, 5, "9876", 0, "19845", false, 2},
        {"12345", 5, 0, tecla::CtrlV, false, 5, "6", 0, "12345", false, 0},
    };
    ConfereTeclas(casos, RegionalBrasil());
}

// The same rules with the roles swapped: "." is the decimal separator and "," the thousands one. A
// pasted decimal in a whole-number box leaves it unchanged.
TEST_F(TextoT, ValidaTeclaNumericaComPontoDecimal) {
    // D = ".", T = ","
    const QList<CasoTecla> casos = {
        {"12", 2, 0, '.', true, 0, "", '.', "12", true, 0},
        {"12", 2, 0, '.', false, 0, "", 0, "12", false, 0},
        {"12", 2, 0, ',', true, 0, "", ',', "12", true, 0},
        {"1.5", 3, 0, '.', true, 0, "", 0, "1.5", false, 0}, // a second decimal point
        {"1.5", 3, 0, ',', true, 0, "", 0, "1.5", false, 0},
        {"1,000", 5, 0, ',', true, 0, "", 0, "1,000", true, 0},
        {"1,000", 5, 0, '.', true, 0, "", '.', "1,000", true, 0},
        {"", 0, 0, tecla::CtrlV, true, 0, "1.5", 0, "1.5", true, 0},
        {"", 0, 0, tecla::CtrlV, false, 0, "1.5", 0, "", false, 0},
        {"1.", 2, 0, tecla::CtrlV, true, 0, "2.5", 0, "1.", false, 0},
        {"12", 2, 0, tecla::CtrlV, false, 0, "34", 0, "1234", false, 0},
    };
    ConfereTeclas(casos, RegionalPonto());
}

// Without a Regional argument, the settings in force apply. After defineRegional switches to the
// dot, "," is still accepted, now as the thousands separator.
TEST_F(TextoT, ValidaTeclaNumericaSemMaximoUsaOsAjustesEmVigor) {
    CaixaNumerica caixa{"1", 1, 0};
    bool decimais = true;
    EXPECT_EQ(ValidaTeclaNumerica(caixa, ',', decimais, QString()), ',');
    defineRegional(RegionalPonto());
    EXPECT_EQ(ValidaTeclaNumerica(caixa, '.', decimais, QString()), '.');
    EXPECT_EQ(ValidaTeclaNumerica(caixa, ',', decimais, QString()), ',');
}

// Only "|" and "'" are refused, and double quotes pass. On refusal an exclamation box is shown,
// and the field name ends up in campo with one trailing blank.
TEST_F(TextoT, ValidaCaracteres) {
    QString campo = QStringLiteral("Nome");
    EXPECT_TRUE(ValidaCaracteres("Maria \"Zica\"", campo));
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    EXPECT_FALSE(ValidaCaracteres("Maria|Zica", campo));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& m = dialogos().exibidas()[0];
    EXPECT_EQ(m.texto, "O campo Nome não pode conter os caracteres | ou '");
    EXPECT_EQ(m.titulo, "Caracteres Inválidos");
    EXPECT_EQ(m.icone, Icone::Exclamacao);
    EXPECT_EQ(campo, "Nome ");

    dialogos().limpa();
    QString semNome;
    // With an empty field name, the label is used with "&" and ":" removed.
    EXPECT_FALSE(ValidaCaracteres("D'Avila", semNome, "&Responsável:"));
    EXPECT_EQ(semNome, "Responsável ");
    EXPECT_EQ(dialogos().mensagens().value(0), "O campo Responsável não pode conter os caracteres | ou '");

    dialogos().limpa();
    QString comBranco = QStringLiteral("Nome ");
    // A name that already ends in a blank gets no second one in the message.
    EXPECT_FALSE(ValidaCaracteres("'", comBranco));
    EXPECT_EQ(dialogos().mensagens().value(0), "O campo Nome não pode conter os caracteres | ou '");
}

// Each double quote, apostrophe and "|" becomes a blank in place, so the length stays the same. An
// empty text returns " " and is left empty.
TEST_F(TextoT, TrocaCaracteresInvalidos) {
    QString vazio;
    EXPECT_EQ(TrocaCaracteresInvalidos(vazio), " ");
    EXPECT_TRUE(vazio.isEmpty());
    QString linha = QStringLiteral("25\"JOSE D'AVILA|  00");
    const qsizetype tamanho = linha.size();
    EXPECT_EQ(TrocaCaracteresInvalidos(linha), "25 JOSE D AVILA   00");
    EXPECT_EQ(linha, "25 JOSE D AVILA   00");
    EXPECT_EQ(linha.size(), tamanho);
}

// Each listed character is removed wherever it occurs, and case matters: "a" leaves "A".
TEST_F(TextoT, RemoveCaracteres) {
    EXPECT_EQ(RemoveCaracteres("&Nome:", "&:"), "Nome");
    EXPECT_EQ(RemoveCaracteres("aAbB", "a"), "AbB");
    EXPECT_EQ(RemoveCaracteres("a|b|c", "|"), "abc");
    EXPECT_EQ(RemoveCaracteres("", "x"), "");
}

// The laboratory code must be non-empty digits of any length. The medicine code must be exactly 5
// digits. The presentation code must be 4 characters, digits or letters. A failure shows one box
// with no icon, no title and an OK button, and returns false.
TEST_F(TextoT, ValidaCodigoBrasindice) {
    struct Caso {
        const char* lab;
        const char* med;
        const char* apr;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"", "12345", "0001", "Código de laboratório incorreto. O código não pode ser vazio."},
        {"1a", "12345", "0001",
         "Código de laboratório incorreto: 1a . O código do laboratório deve ter apenas números."},
        {"123", "", "0001", "Código de medicamento incorreto. O código não pode ser vazio."},
        {"123", "12a45", "0001",
         "Código de medicamento incorreto: 12a45 . O código do medicamento deve ter apenas números."},
        {"123", "1234", "0001",
         "Código de medicamento incorreto: 1234 . O código do medicamento deve ser composto de 5 números."},
        {"123", "123456", "0001",
         "Código de medicamento incorreto: 123456 . O código do medicamento deve ser composto de 5 números."},
        {"123", "12345", "",
         "Código de apresentação incorreto. O código de apresentação não pode ser vazio."},
        {"123", "12345", "ABC",
         "Código de apresentação incorreto: ABC . O código da apresentação deve ser composto de 4 letras."},
        {"123", "12345", "ABCDE",
         "Código de apresentação incorreto: ABCDE . O código da apresentação deve ser composto de 4 letras."},
        {"1", "12345", "0001", ""},
        {"123456789", "12345", "AB12", ""},
    };
    for (const auto& c : casos) {
        // Cleared before each case so the box count belongs to this call alone.
        dialogos().limpa();
        const bool ok = ValidaCodigoBrasindice(QString::fromUtf8(c.lab), QString::fromUtf8(c.med),
                                               QString::fromUtf8(c.apr));
        const QString esperada = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(ok, esperada.isEmpty()) << c.lab << "/" << c.med << "/" << c.apr;
        if (esperada.isEmpty()) {
            EXPECT_TRUE(dialogos().exibidas().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        const auto& m = dialogos().exibidas()[0];
        EXPECT_EQ(m.texto, esperada);
        EXPECT_EQ(m.icone, Icone::Nenhum);
        EXPECT_EQ(m.botoes, Botoes::OK);
        EXPECT_TRUE(m.titulo.isEmpty());
    }
}
