/*
 * Builds the program's exception and the standard Portuguese texts of its error numbers. LancaErro
 * takes the text from TextoErroPadrao, appends the caller's detail and throws Erro, which keeps
 * the number, the text and a UTF-8 copy for what().
 */
#include "plataforma/Erro.h"

namespace zub {

Erro::Erro(int numero, QString descricao)
    : m_numero(numero), m_descricao(std::move(descricao)), m_utf8(m_descricao.toStdString()) {}

QString TextoErroPadrao(int numero) {
    switch (numero) {
    case erros::TipoIncompativel:
        return QStringLiteral("Tipo incompatível");
    case erros::ErroInterno:
        return QStringLiteral("Erro interno");
    case erros::NomeArquivoInvalido:
        return QStringLiteral("Nome ou número de arquivo inválido");
    case erros::ArquivoNaoEncontrado:
        return QStringLiteral("Arquivo não encontrado");
    case erros::DiscoCheio:
        return QStringLiteral("Disco cheio");
    case erros::AcessoNegado:
        return QStringLiteral("Erro de acesso ao caminho/arquivo");
    case erros::CaminhoNaoEncontrado:
        return QStringLiteral("Caminho não encontrado");
    case erros::ChaveDuplicada:
        return QStringLiteral("As alterações que você solicitou na tabela não foram bem-sucedidas "
                              "porque criariam valores duplicados no índice ou na chave primária.");
    case erros::BancoNaoEncontrado:
        return QStringLiteral("Não foi possível encontrar o arquivo.");
    case erros::BancoExclusivo:
    // Exclusive use and a database that cannot be opened share one text.
    case erros::BancoNaoAbre:
        return QStringLiteral("Não foi possível usar o arquivo; ele já está em uso exclusivo.");
    case erros::BancoDanificado:
        return QStringLiteral("Não foi possível abrir o banco de dados: arquivo danificado.");
    case erros::TabelaInexistente:
        return QStringLiteral("O mecanismo de banco de dados não encontrou a tabela ou coluna.");
    case erros::BancoEmUso:
        return QStringLiteral("O banco de dados está aberto por outro usuário.");
    default:
        // Numbers without a text of their own read, for example, "Erro 3021".
        return QStringLiteral("Erro %1").arg(numero);
    }
}

void LancaErro(int numero, const QString& detalhe) {
    QString texto = TextoErroPadrao(numero);
    // With number 53 and detail "x.txt", the text becomes "Arquivo não encontrado: x.txt".
    if (!detalhe.isEmpty())
        texto += QStringLiteral(": ") + detalhe;
    throw Erro(numero, texto);
}

} // namespace zub
