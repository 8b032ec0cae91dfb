// Qt's own dialogs and buttons speak Portuguese once the program has installed the translations.
#include "program/shell/forms/TraducoesQt.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct SemTraducoes {
    ~SemTraducoes() { zub::RemoveTraducoesQt(); }
};

QString TextoBotao(QDialogButtonBox::StandardButton b) {
    QDialogButtonBox caixa(b);
    return caixa.button(b)->text().remove(QLatin1Char('&'));
}

} // namespace

TEST(TraducoesQt, BotoesEJanelasPadraoEmPortugues) {
    // The project's install script installs them; without them the program would show English.
    ASSERT_TRUE(QFile::exists(zub::PastaTraducoesQt() + QStringLiteral("/qtbase_pt_BR.qm")))
        << "falta o pacote qt6-translations-l10n (scripts/install-deps.sh)";
    ASSERT_EQ(TextoBotao(QDialogButtonBox::Cancel), QStringLiteral("Cancel"))
        << "sem traduções o Qt fala inglês";

    SemTraducoes fim;
    ASSERT_TRUE(zub::InstalaTraducoesQt());
    EXPECT_TRUE(zub::InstalaTraducoesQt()) << "uma segunda chamada não instala outra vez";
    EXPECT_EQ(TextoBotao(QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));
    EXPECT_EQ(TextoBotao(QDialogButtonBox::Yes), QStringLiteral("Sim"));
    EXPECT_EQ(TextoBotao(QDialogButtonBox::No), QStringLiteral("Não"));

    // The password box of the registration is a QInputDialog: its Cancel.
    QInputDialog entrada;
    entrada.setTextEchoMode(QLineEdit::Password);
    entrada.show();
    QStringList botoes;
    for (QPushButton* b : entrada.findChildren<QPushButton*>())
        botoes << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(botoes.contains(QStringLiteral("Cancelar"))) << botoes.join(QLatin1Char(',')).toStdString();

    // Qt's own file dialog: "Look in" and "File name".
    QFileDialog arquivo(nullptr, QString(), QString());
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    QStringList rotulos;
    for (QLabel* l : arquivo.findChildren<QLabel*>())
        rotulos << l->text();
    const QString todos = rotulos.join(QLatin1Char('|'));
    EXPECT_FALSE(todos.contains(QLatin1String("Look in"))) << todos.toStdString();
    EXPECT_FALSE(todos.contains(QLatin1String("File name"))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Procurar em"))) << todos.toStdString();

    zub::RemoveTraducoesQt();
    EXPECT_EQ(TextoBotao(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
}
