#include "plataforma/Erro.h"

#include <gtest/gtest.h>

#include <map>

using namespace zub;

// A handler tells errors apart by their numbers alone: each number of the list stands for one error.
TEST(Erro, CadaNumeroDoProgramaSignificaUmaSoCoisa) {
    std::map<int, int> vezes;
    for (const int n : erros::Todos)
        ++vezes[n];
    for (const auto& [numero, quantas] : vezes)
        EXPECT_EQ(quantas, 1) << "o número " << numero << " foi dado a mais de um erro";
    EXPECT_EQ(vezes.size(), std::size(erros::Todos));
}

// The run-time and database numbers that the error window shows, and that the clerks' notes and the
// insurer's help desk know them by, keep their values whatever number a new error takes.
TEST(Erro, NumerosQueOsOutrosConhecemNaoMudam) {
    const struct {
        int numero, esperado;
    } casos[] = {
        {erros::ArquivoNaoEncontrado, 53}, {erros::AcessoNegado, 75},      {erros::CaminhoNaoEncontrado, 76},
        {erros::DiscoCheio, 61},           {erros::FimDoArquivo, 62},      {erros::ChaveDuplicada, 3022},
        {erros::BancoNaoEncontrado, 3024}, {erros::BancoDanificado, 3049}, {erros::BancoEmUso, 3356},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.numero, c.esperado);
}
