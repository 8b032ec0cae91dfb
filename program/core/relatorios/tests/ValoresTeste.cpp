// How the layouts read the values of a table's cells.
#include "program/core/relatorios/Tabela.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace zub;

namespace {

// Null, empty or " 0 " text, "False", and "não" in any case or without the accent read as false;
// "sim", "1" and any nonzero number, negative ones included, read as true.
TEST(ValoresTabela, BooleanoDeTextoNumeroENulo) {
    struct Caso {
        QVariant valor;
        bool esperado;
    };
    const Caso casos[] = {
        {QVariant(), false},
        {QVariant(QStringLiteral("")), false},
        {QVariant(QStringLiteral(" 0 ")), false},
        {QVariant(QStringLiteral("False")), false},
        {QVariant(QStringLiteral("não")), false},
        {QVariant(QStringLiteral("NÃO")), false},
        {QVariant(QStringLiteral("nao")), false},
        {QVariant(QStringLiteral("sim")), true},
        {QVariant(QStringLiteral("1")), true},
        {QVariant(0), false},
        {QVariant(1), true},
        {QVariant(-1), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(valores::Booleano(c.valor), c.esperado);
    }
}

} // namespace
