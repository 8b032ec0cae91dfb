// The one error type of the program's logic: the error number and text that the error
// window shows.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zub {

// The program's error numbers, every one of them here and nowhere else: the run-time numbers, the
// database numbers and the numbers of the program's own refusals (the components, Mirvale, Datelva
// and Rotanel, keep their own numbers in their own headers). Each number means one thing (a
// handler tells errors apart by their numbers alone), so a number is never given twice: the list
// Todos holds them all and a test checks it. Numbers that messages, stored files or the library's
// peers show (the run-time and database numbers) never change; a new refusal takes a free number.
namespace erros {
// Run-time numbers.
inline constexpr int ArgumentoInvalido = 5; // invalid procedure call or argument
inline constexpr int Estouro = 6;           // overflow
inline constexpr int SemMemoria = 7;        // out of memory
inline constexpr int ForaDoIntervalo = 9;   // subscript out of range
inline constexpr int TipoIncompativel = 13;
inline constexpr int ErroInterno = 51;
inline constexpr int NomeArquivoInvalido = 52;
inline constexpr int ArquivoNaoEncontrado = 53;
inline constexpr int ErroES = 57; // device input/output error
inline constexpr int ArquivoJaExiste = 58;
inline constexpr int DiscoCheio = 61;
inline constexpr int FimDoArquivo = 62; // input past end of file
inline constexpr int PermissaoNegada = 70;
inline constexpr int DiscoNaoPronto = 71;
inline constexpr int AcessoNegado = 75;
inline constexpr int CaminhoNaoEncontrado = 76;
inline constexpr int ObjetoNaoDefinido = 91;
inline constexpr int UsoInvalidoNulo = 94;
inline constexpr int ValorPropriedadeInvalido = 380;
inline constexpr int MetodoNaoSuportado = 438; // the object has no such property or method
inline constexpr int ChaveRepetida = 457;      // key already in the collection
// The program's own refusals.
inline constexpr int ArquivoRecusado = 321;     // a file read by lines refused (LeitorLinhas)
inline constexpr int ContadorRecusado = 322;    // the transmission counter of the paths file refused
inline constexpr int LeituraCancelada = 323;    // the user did not choose a file's encoding
inline constexpr int LeituraInterrompida = 324; // a reading the caller stopped
inline constexpr int RecusaExplicada = 325;     // a refusal worded in full, told in a plain box
// Database numbers.
inline constexpr int ErroBanco = 3000;
inline constexpr int ObjetoNaoEncontrado = 3011;
inline constexpr int SemRegistroAtual = 3021;
inline constexpr int ChaveDuplicada = 3022;
inline constexpr int BancoNaoEncontrado = 3024;
inline constexpr int SomenteLeitura = 3027;
inline constexpr int SemTransacao = 3034;
inline constexpr int ErroDisco = 3043;
inline constexpr int BancoExclusivo = 3045;
inline constexpr int BancoDanificado = 3049;
inline constexpr int BancoNaoAbre = 3051;
inline constexpr int TabelaInexistente = 3078;
inline constexpr int BancoBloqueado = 3260;
inline constexpr int ItemNaoEncontrado = 3265;
inline constexpr int CampoNulo = 3314;
inline constexpr int RegraValidacao = 3317;
inline constexpr int BancoEmUso = 3356;
inline constexpr int ObjetoInvalido = 3420;

inline constexpr int Todos[] = {
    ArgumentoInvalido,
    Estouro,
    SemMemoria,
    ForaDoIntervalo,
    TipoIncompativel,
    ErroInterno,
    NomeArquivoInvalido,
    ArquivoNaoEncontrado,
    ErroES,
    ArquivoJaExiste,
    DiscoCheio,
    FimDoArquivo,
    PermissaoNegada,
    DiscoNaoPronto,
    AcessoNegado,
    CaminhoNaoEncontrado,
    ObjetoNaoDefinido,
    UsoInvalidoNulo,
    ValorPropriedadeInvalido,
    MetodoNaoSuportado,
    ChaveRepetida,
    ArquivoRecusado,
    ContadorRecusado,
    LeituraCancelada,
    LeituraInterrompida,
    RecusaExplicada,
    ErroBanco,
    ObjetoNaoEncontrado,
    SemRegistroAtual,
    ChaveDuplicada,
    BancoNaoEncontrado,
    SomenteLeitura,
    SemTransacao,
    ErroDisco,
    BancoExclusivo,
    BancoDanificado,
    BancoNaoAbre,
    TabelaInexistente,
    BancoBloqueado,
    ItemNaoEncontrado,
    CampoNulo,
    RegraValidacao,
    BancoEmUso,
    ObjetoInvalido,
};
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
