// Reading archive fields at their edges: whole numbers only in the form the archive writes
// ("+5" is not one), and a bill date whose time fraction rounds up to a whole day taken as the
// next day, never as a time of 24:00.
#include "plataforma/Erro.h"
#include "program/backup/FormatoArquivamento.h"

#include <gtest/gtest.h>

using namespace zub;

namespace teste_formatoarquivamentolimites {

TEST(FormatoArquivamentoLimites, InteiroSoNaFormaDoArquivo) {
    const struct {
        const char* texto;
        bool aceito;
        qint64 valor;
    } casos[] = {
        {"5", true, 5},   {"-5", true, -5},  {"0", true, 0},
        {"+5", false, 0}, {" 5", false, 0},  {"5 ", false, 0},
        {"", false, 0},   {"5,0", false, 0}, {"1234567890123", true, 1234567890123LL},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.aceito) {
            EXPECT_EQ(LeInteiro(QString::fromLatin1(c.texto)), c.valor);
        } else {
            EXPECT_THROW(LeInteiro(QString::fromLatin1(c.texto)), Erro);
        }
    }
}

// A fee line with its start date as the archive holds it (field 6).
QString Honorario(const char* dataInicio, const char* sequencia = "1") {
    const QStringList campos = {"HonHos",
                                "2019",
                                "6",
                                "123",
                                QString::fromLatin1(sequencia),
                                QString::fromLatin1(dataInicio),
                                "00010014",
                                "1",
                                "1",
                                "12345678901",
                                "0",
                                "1",
                                "",
                                "350,75"};
    return campos.join(QChar(0x20AC));
}

Valor Campo(const ValoresRegistro& v, const QString& coluna) {
    const qsizetype i = v.colunas.indexOf(coluna);
    return i < 0 ? Valor() : v.valores.value(i);
}

TEST(FormatoArquivamentoLimites, FracaoDeDiaQueArredondaParaUmDiaInteiro) {
    const DefinicaoRegistro& d = DefinicaoDe(QStringLiteral("HonHos"));
    const struct {
        const char* texto;
        const char* data;
    } casos[] = {
        {" 43619", "2019-06-03"},
        {" 43619.5", "2019-06-03T12:00:00"},
        // 23:59:51.36, the last whole second kept.
        {" 43619.9999", "2019-06-03T23:59:51"},
        // Within half a millisecond of midnight: the next day, whole.
        {" 43619.99999999999", "2019-06-04"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const Valor v = Campo(LeRegistro(d, Honorario(c.texto)), QStringLiteral("DataInicio"));
        ASSERT_EQ(v.tipo(), Valor::Tipo::Texto);
        EXPECT_TRUE(v.texto().startsWith(QString::fromLatin1(c.data))) << v.texto().toStdString();
        if (!QByteArray(c.data).contains('T')) {
            EXPECT_EQ(v.texto(), QString::fromLatin1(c.data));
        }
    }
    // "+5" in a whole-number field refuses the line.
    EXPECT_THROW(LeRegistro(d, Honorario(" 43619", "+5")), Erro);
}

} // namespace teste_formatoarquivamentolimites
