#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zub;

TEST(TravaPresenca, CompartilhadasConvivemEBarramAExclusiva) {
    QTemporaryDir tmp;
    const QString banco = tmp.filePath("ZubWin.Mdb");
    auto a = TravaPresenca::Compartilhada(banco);
    auto b = TravaPresenca::Compartilhada(banco);
    EXPECT_TRUE(a.ativa());
    EXPECT_TRUE(b.ativa());
    EXPECT_FALSE(TravaPresenca::Exclusiva(banco).ativa());
    a.libera();
    EXPECT_FALSE(TravaPresenca::Exclusiva(banco).ativa()) << "b ainda está aberta";
    b.libera();
    EXPECT_TRUE(TravaPresenca::Exclusiva(banco).ativa());
}

TEST(TravaPresenca, ExclusivaRecusaAbertura) {
    QTemporaryDir tmp;
    const QString banco = tmp.filePath("ZubWin.Mdb");
    auto x = TravaPresenca::Exclusiva(banco);
    ASSERT_TRUE(x.ativa());
    try {
        TravaPresenca::Compartilhada(banco);
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::BancoExclusivo);
    }
    TravaPresenca movida = std::move(x);
    EXPECT_TRUE(movida.ativa());
    EXPECT_FALSE(x.ativa());
}
