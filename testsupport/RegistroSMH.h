// Billing-file records for tests, put together field by field from the record layouts
// (program/core/LayoutSMH.h): each value is written at its field's start and may not be wider
// than the field (the test fails where it is); blanks where no field is given. The record ends
// after the last field given, or is blank-filled to `comprimento`.
//
//     RegistroSMH({{Lancamento025::Sequencia, "01"}, {Lancamento025::Dia, "05"}})
#pragma once

#include "program/core/LayoutSMH.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace zub::teste {

struct ValorCampo {
    smh::Campo campo;
    QByteArray valor;
};

inline QByteArray RegistroSMH(std::initializer_list<ValorCampo> campos, int comprimento = 0) {
    QByteArray l;
    for (const auto& [campo, valor] : campos) {
        EXPECT_LE(valor.size(), campo.largura)
            << "o campo " << std::string(campo.nome) << " não comporta \"" << valor.toStdString() << '"';
        const qsizetype fim = campo.inicio - 1 + valor.size();
        if (l.size() < fim)
            l.resize(fim, ' ');
        l.replace(campo.inicio - 1, valor.size(), valor);
    }
    if (l.size() < comprimento)
        l.resize(comprimento, ' ');
    return l;
}

// The bytes of a record's field (fewer where the record ends inside it).
inline QByteArray CampoDe(const QByteArray& registro, const smh::Campo& campo) {
    return registro.mid(campo.inicio - 1, campo.largura);
}

} // namespace zub::teste
