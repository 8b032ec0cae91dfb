// A code list of the bill critique answers each code as the plain list test does, whatever
// the code's length, however often and in whatever order it is asked, and however many
// distinct codes a run asks.
#include "plataforma/Texto.h"
#include "program/billfiles/ConsultasCritica.h"
#include "program/core/bd/Parametrizacao.h"

#include <QList>
#include <gtest/gtest.h>

using namespace zub;

TEST(ListaCodigosCritica, IgualAoTesteDaLista) {
    const QString texto =
        QStringLiteral("01;02;A1;10000046;123456789;AÇÃO;0000000000001;X;ABCDEFGHIJKLMNOPQRST");
    QList<QByteArray> codigos = {"01",
                                 "02",
                                 "03",
                                 "1",
                                 "A1",
                                 "a1",
                                 "",
                                 "  ",
                                 " 01",
                                 "10000046",
                                 "100000461",
                                 "12345678",
                                 "123456789",
                                 "1234567890",
                                 "A\xc7\xc3O",
                                 "AÇÃO",
                                 ";",
                                 "0000000000001",
                                 "00000000000012",
                                 "X"};
    // Codes that share their first eight bytes, or all but their last one.
    codigos << "ABCDEFGH"
            << "ABCDEFGHI"
            << "ABCDEFGHIJKLMNOPQRST"
            << "ABCDEFGHIJKLMNOPQRSU"
            << "ABCDEFGHIJKLMNOPQRS"
            << "ABCDEFGHIJKLMNOPQRSTU";
    // Enough distinct codes that the table of answers grows several times.
    for (int i = 0; i < 300; ++i)
        codigos << QByteArray::number(i * 7919).rightJustified(i % 17, '0');
    ListaCodigosCritica lista(texto);
    int achados = 0;
    // Three rounds: first answers, then answers kept, asked in another order, each code twice
    // in a row as well.
    for (int volta = 0; volta < 3; ++volta)
        for (qsizetype k = 0; k < codigos.size(); ++k) {
            const QByteArray& c = codigos[volta == 1 ? codigos.size() - 1 - k : k];
            const bool esperado = CodigoNaLista(texto, DeCp1252(c));
            ASSERT_EQ(lista.contem(c), esperado) << c.constData() << " " << volta;
            ASSERT_EQ(lista.contem(c), esperado) << c.constData() << " " << volta;
            achados += esperado;
        }
    EXPECT_GT(achados, 30);
}

// Lines that take turns between two codes, or come back to one after a third, get the answer
// of their own code, not of the one asked just before.
TEST(ListaCodigosCritica, CodigosQueSeAlternam) {
    const QString texto = QStringLiteral("00008001;32200005;ABCDEFGHIJ");
    const QList<QByteArray> sequencia = {"00008001",   "00000019",   "00008001",   "00000019", "00000019",
                                         "00008001",   "32200005",   "00008001",   "00000019", "ABCDEFGHIJ",
                                         "ABCDEFGHIK", "ABCDEFGHIJ", "ABCDEFGHIK", "0000801",  "00008001",
                                         "",           "00008001",   "",           "00000019", "00008001"};
    for (int volta = 0; volta < 2; ++volta) {
        ListaCodigosCritica lista(texto);
        for (int rodada = 0; rodada < 2; ++rodada)
            for (qsizetype k = 0; k < sequencia.size(); ++k) {
                const QByteArray& c = sequencia[volta ? sequencia.size() - 1 - k : k];
                ASSERT_EQ(lista.contem(c), CodigoNaLista(texto, DeCp1252(c))) << c.constData() << " " << k;
            }
    }
}

// The codes of fixed length read in place answer as the same codes as fields, mixed in any
// order with those and with longer and shorter codes (a two-byte code after an eight-byte one
// that begins with it, the same bytes as a field of another length).
TEST(ListaCodigosCritica, CodigoDeTamanhoFixoComoOCampo) {
    const QString texto = QStringLiteral("00;01;0100;10000046;0;\xc9\xc9");
    ListaCodigosCritica lista(texto), referencia(texto);
    const QList<QByteArray> codigos = {"01",       "00",  "01000000", "10000046", "10",       "0",
                                       "01",       "100", "10000046", "1000004",  "01",       "01",
                                       "00000000", "00",  "0100",     "01",       "\xc9\xc9", "01"};
    for (int volta = 0; volta < 2; ++volta)
        for (const QByteArray& c : codigos) {
            const bool esperado = CodigoNaLista(texto, DeCp1252(c));
            ASSERT_EQ(referencia.contem(c), esperado) << c.constData();
            if (c.size() == 2)
                ASSERT_EQ(lista.contem<2>(c.constData()), esperado) << c.constData();
            else if (c.size() == 8)
                ASSERT_EQ(lista.contem<8>(c.constData()), esperado) << c.constData();
            else
                ASSERT_EQ(lista.contem(c), esperado) << c.constData();
        }
}
