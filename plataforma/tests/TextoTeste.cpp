/*
 * Checks the text helpers the program's files rely on: Windows-1252 conversion with one byte per
 * character, splitting and joining lines that end in CR LF or LF, reading the leading number of a
 * text, and finding the first character the files cannot carry.
 */
#include "plataforma/Texto.h"

#include "comum/Cp1252.h"

#include <gtest/gtest.h>

using namespace zub;

TEST(Texto, Cp1252AcentosEEuroIdaEVolta) {
    const QString texto = QStringLiteral("Digitação à Validação ") + Chr128() + QStringLiteral(" “ok” – ç");
    const QByteArray bytes = ParaCp1252(texto);
    EXPECT_EQ(bytes.at(6), '\xE7') << "ç em Windows-1252";
    EXPECT_EQ(bytes.count(Chr128Byte), 1);
    // Each character, the curly quotes and dash included, takes exactly one byte, so positions in
    // the text and in the bytes match.
    EXPECT_EQ(bytes.size(), texto.size()) << "um byte por caractere";
    EXPECT_EQ(DeCp1252(bytes), texto);
}

TEST(Texto, TodoByteSobreviveIdaEVolta) {
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    // Every byte value comes back unchanged after decoding and encoding, whatever the code page
    // maps it to.
    EXPECT_EQ(ParaCp1252(DeCp1252(todos)), todos);
}

TEST(Texto, Cp1252CadaByteEmQualquerPosicao) {
    // Every byte, alone and inside longer runs, decodes to its character of the code page; an
    // empty run gives an empty text that is not null.
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    const QString texto = DeCp1252(todos);
    ASSERT_EQ(texto.size(), 256);
    // The bytes on either side check that decoding one byte does not depend on its neighbours.
    for (int i = 0; i < 256; ++i) {
        const char32_t esperado = comum::UnicodeDeCp1252(static_cast<unsigned char>(i));
        EXPECT_EQ(char32_t(texto.at(i).unicode()), esperado) << i;
        EXPECT_EQ(DeCp1252(QByteArray(1, char(i))), QString(texto.at(i))) << i;
        EXPECT_EQ(DeCp1252("ab" + QByteArray(1, char(i)) + "c"), QStringLiteral("ab") + texto.at(i) + u'c')
            << i;
    }
    EXPECT_TRUE(DeCp1252(QByteArray()).isEmpty());
    EXPECT_FALSE(DeCp1252(QByteArray()).isNull());
    EXPECT_FALSE(DeCp1252(QByteArray("")).isNull());
}

TEST(Texto, CaractereSemCodigoViraInterrogacao) {
    EXPECT_EQ(ParaCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

TEST(Texto, DivideLinhas) {
    struct Caso {
        QByteArray entrada;
        QList<QByteArray> linhas;
    };
    // A final terminator closes the last line and adds no empty one, and a lone CR at the end is
    // dropped. A blank line between two terminators is kept, and an empty input has no lines.
    const Caso casos[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"sem fim\r", {"sem fim"}},
        {"x=1\r\ny\r\n", {"x=1", "y"}},
        {"\r\n", {""}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DivideLinhas(c.entrada), c.linhas) << c.entrada.toStdString();
}

TEST(Texto, JuntaLinhasTerminaCadaLinhaComCrLf) {
    // The last line gets its CR LF too, so joining the split lines of a CR LF file gives its bytes
    // back.
    EXPECT_EQ(JuntaLinhas({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_EQ(JuntaLinhas({}), QByteArray());
}

TEST(Texto, CaractereForaDoPlanoBasicoViraUmaInterrogacao) {
    // A character beyond the basic plane, stored as two halves, still becomes one question mark,
    // not two.
    EXPECT_EQ(ParaCp1252(QStringLiteral("x\U0001F600y")), QByteArray("x?y"));
    // A half of a pair alone has no code either.
    EXPECT_EQ(ParaCp1252(QString(QChar(0xD83D)) + QLatin1Char('z')), QByteArray("?z"));
}

TEST(Texto, ValDeUmQString) {
    struct Caso {
        QString texto;
        double valor;
    };
    // Spaces are skipped and reading stops at the first other character that is not part of a
    // number. A comma is not a decimal point, and text without a leading number gives 0.
    const Caso casos[] = {
        {QStringLiteral(" 1 2,5"), 12},
        {QStringLiteral("3.75kg"), 3.75},
        {QStringLiteral("ç12"), 0},
        {QStringLiteral("-0.5"), -0.5},
        {QString(), 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Val(c.texto), c.valor) << c.texto.toStdString();
}

TEST(Texto, PrimeiroCaractereQueOsArquivosNaoLevam) {
    struct Caso {
        QString texto;
        qsizetype posicao; // -1: every character can go
    } casos[] = {
        {QStringLiteral("José D’Ávila – “ok” ç ß œ"), -1},
        {QString(), -1},
        {QStringLiteral("Ana ") + Chr128(), 4}, // the archive's separator
        {QStringLiteral("Ana\tLima"), 3},
        {QStringLiteral("Ana\r\nLima"), 3},
        {QString::fromUtf8("Ma\0ria", 6), 2},
        {QStringLiteral("Ana\u0085"), 3}, // C1 control
        {QStringLiteral("Ana\u007F"), 3},
        {QStringLiteral("Ana \u0416"), 4},     // Cyrillic
        {QStringLiteral("Ana \U0001F600"), 4}, // emoji: its first half
        {QString(QChar(0xDC00)), 0},           // a lone surrogate
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(PrimeiroIntransportavel(c.texto), c.posicao) << c.texto.toStdString();
        // Only the first character that cannot go decides. It counts as a control only when it is
        // below 0xA0 and is not the separator, so Cyrillic or an emoji cannot go without being a
        // control.
        const bool controle =
            c.posicao >= 0 && c.texto.at(c.posicao).unicode() < 0xA0 && c.texto.at(c.posicao) != Chr128();
        EXPECT_EQ(TemCaractereControle(c.texto), controle) << c.texto.toStdString();
    }
}
