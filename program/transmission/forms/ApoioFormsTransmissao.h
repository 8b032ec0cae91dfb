// Small builders the transmission windows share: the fixed-border window flags, named labels and
// buttons, and the row of an "OK" (default) and a "Cancelar" button.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zub::transmissao {

inline constexpr Qt::WindowFlags JanelaFixa =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

inline QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto = {}, const QString& dica = {}) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty())
        l->setToolTip(dica);
    return l;
}

inline QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {}) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

// "OK" (cmdOK, the default button) runs `ok`; "Cancelar" (cmdCancelar) closes the window.
template <class F> QHBoxLayout* LinhaOKCancelar(QDialog* janela, F&& ok) {
    auto* bOk = Botao(janela, "cmdOK", QStringLiteral("OK"));
    bOk->setDefault(true);
    auto* cancelar = Botao(janela, "cmdCancelar", QStringLiteral("Cancelar"));
    QObject::connect(bOk, &QPushButton::clicked, janela, std::forward<F>(ok));
    QObject::connect(cancelar, &QPushButton::clicked, janela, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bOk);
    botoes->addWidget(cancelar);
    return botoes;
}

} // namespace zub::transmissao
