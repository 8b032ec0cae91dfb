// The progress window of a transfer as the library drives it: its title, step text, range and
// position, modal, with no button, kept on screen until the transfer closes it.
#include "program/transmission/forms/frmProgressoTransmissao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace zub;

namespace {

TEST(JanelaProgressoTransmissao, MostraOQueABibliotecaManda) {
    JanelaProgressoQt j;
    ASSERT_TRUE(j.abre("Nubrixel enviando arquivo"));
    frmProgressoTransmissao* w = j.janela();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "Nubrixel enviando arquivo");
    EXPECT_TRUE(w->findChildren<QAbstractButton*>().isEmpty()) << "no button that could do nothing";
    j.faixa(20);
    j.posicao(5);
    j.etapa("Enviando o arquivo...");
    EXPECT_EQ(w->barra->minimum(), 0);
    EXPECT_EQ(w->barra->maximum(), 20);
    EXPECT_EQ(w->barra->value(), 5);
    EXPECT_EQ(w->lblEtapa->text(), "Enviando o arquivo...");
    // The window does not go away by the user's hand while the transfer runs.
    w->close();
    EXPECT_TRUE(w->isVisible());
    // A new range starts the bar again; a position past it stays at its end.
    j.faixa(50);
    EXPECT_EQ(w->barra->value(), 0);
    j.posicao(70);
    EXPECT_EQ(w->barra->value(), 50);
    j.fecha();
    EXPECT_EQ(j.janela(), nullptr);
    // Events after the end change nothing and do not fail.
    j.posicao(3);
    j.etapa("x");
}

TEST(JanelaProgressoTransmissao, AbrirDeNovoFechaAAnterior) {
    JanelaProgressoQt j;
    ASSERT_TRUE(j.abre("Nubrixel enviando arquivo"));
    QPointer<frmProgressoTransmissao> primeira = j.janela();
    ASSERT_TRUE(j.abre("Nubrixel recebendo arquivo"));
    EXPECT_TRUE(primeira.isNull());
    EXPECT_EQ(j.janela()->windowTitle(), "Nubrixel recebendo arquivo");
    j.fecha();
}

} // namespace
