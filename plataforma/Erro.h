// The one error type of the program's logic: the error number and text that the error
// window shows. The program's run-time numbers (5, 6, 9, 13, 51, 52, 53, 61, 75, 76, 91) and database
// numbers (3022, 3024, 3045, 3049, 3051, 3078, 3356) are fixed; components add their own.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zub {

namespace erros {
inline constexpr int ArgumentoInvalido = 5; // invalid procedure call or argument
inline constexpr int Estouro = 6;           // overflow
inline constexpr int ForaDoIntervalo = 9;   // subscript out of range
inline constexpr int TipoIncompativel = 13;
inline constexpr int ErroInterno = 51;
inline constexpr int NomeArquivoInvalido = 52;
inline constexpr int ArquivoNaoEncontrado = 53;
inline constexpr int DiscoCheio = 61;
inline constexpr int AcessoNegado = 75;
inline constexpr int CaminhoNaoEncontrado = 76;
inline constexpr int ObjetoNaoDefinido = 91;
inline constexpr int ChaveDuplicada = 3022;
inline constexpr int BancoNaoEncontrado = 3024;
inline constexpr int BancoExclusivo = 3045;
inline constexpr int BancoDanificado = 3049;
inline constexpr int BancoNaoAbre = 3051;
inline constexpr int TabelaInexistente = 3078;
inline constexpr int BancoEmUso = 3356;
} // namespace erros

class Erro : public std::exception {
public:
    Erro(int numero, QString descricao);
    int numero() const noexcept { return m_numero; }
    const QString& descricao() const noexcept { return m_descricao; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    int m_numero;
    QString m_descricao;
    std::string m_utf8;
};

// The standard text of a runtime error number ("Arquivo não encontrado" for 53), for
// errors raised without a text of their own.
QString TextoErroPadrao(int numero);

// Raises Erro(numero) with the standard text, followed by ": " + detalhe when given.
[[noreturn]] void LancaErro(int numero, const QString& detalhe = {});

} // namespace zub
