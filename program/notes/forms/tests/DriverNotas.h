// What the note window tests share: waiting for a form's first filling, and the line list as
// "text|column|..." rows.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zub::teste {

inline void EsperaCarga(QWidget* w) {
    auto* f = qobject_cast<FormularioEdicao*>(w);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }, 5000));
}

// Every column of every item, or the first `colunas` of them.
inline QStringList Itens(QWidget* f, int colunas = -1) {
    auto* l = Filho<QTreeWidget>(f, "lvwReferencias");
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        QStringList c;
        for (int j = 0; j < (colunas < 0 ? l->columnCount() : colunas); ++j)
            c << l->topLevelItem(i)->text(j);
        r << c.join('|');
    }
    return r;
}

} // namespace zub::teste
