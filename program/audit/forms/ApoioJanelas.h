// Small helpers of the audit and appeal windows.
#pragma once

#include <QPushButton>

namespace zub::audit {

// A named button that Enter does not press unless it is made the default.
inline QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace zub::audit
