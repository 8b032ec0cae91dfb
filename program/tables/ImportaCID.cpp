#include "program/tables/ImportaCID.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"

#include <QFileInfo>
#include <optional>

namespace zub {
namespace importacid {

const QString Titulo = QStringLiteral("Atualização da Tabela de CID");
const QString Rotina = QStringLiteral("ImportaCID");
// The bad lines a refusal names; the rest are counted.
constexpr int LinhasNomeadas = 10;

} // namespace importacid

qint64 QuantidadeCID() {
    return bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM CodCID")).toLongLong();
}

ImportacaoCID::Resultado ImportacaoCID::executa(const QString& caminho, const Progresso& progresso) {
    using namespace importacid;
    m_importados = 0;
    m_texto = QStringLiteral("A importação não foi efetuada.");
    const auto falha = [&](const QString& mensagem) {
        MsgBox(mensagem, Botoes::OK, Icone::Exclamacao, Titulo);
        return Resultado::Falha;
    };
    if (caminho.trimmed().isEmpty())
        return falha(QStringLiteral("Selecione o arquivo com a lista de códigos de CID."));
    if (!QFileInfo(caminho).isFile())
        return falha(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não foi encontrado."));
    // A first reading checks every line and counts the codes, holding none of them.
    std::optional<LeituraCID> lida;
    if (!Tenta(Rotina, [&] {
            LeitorLinhas leitor(caminho);
            lida = LeArquivoCID(leitor, LinhasNomeadas, [](const QString&) { return true; });
        }))
        return Resultado::Falha;
    if (lida->totalErros > 0) {
        QStringList nomeadas = lida->erros;
        if (lida->totalErros > LinhasNomeadas)
            nomeadas << QStringLiteral("... e mais %1 linhas.").arg(lida->totalErros - LinhasNomeadas);
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" tem linhas que não são códigos de CID e não foi importado. Cada linha "
                           "deve trazer um código (como J18 ou J18.9), sozinho ou seguido de \";\" e "
                           "da descrição.\n\n") +
            nomeadas.join(QLatin1Char('\n')));
    }
    if (lida->codigos == 0)
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" não contém códigos de CID. A importação desse arquivo não foi efetuada."));

    const qint64 total = lida->codigos;
    // Declared in this order so the statement is finished before the transaction ends; a
    // return before the commit rolls everything back.
    std::optional<Transacao> t;
    std::optional<Instrucao> insere;
    if (!Tenta(Rotina, [&] {
            t.emplace(wsPadrao);
            bdPrestador.executa(QStringLiteral("DELETE FROM CodCID"));
            insere.emplace(bdPrestador, QStringLiteral("INSERT INTO CodCID (CodCID) VALUES (?)"));
        }))
        return Resultado::Falha;
    // The second reading writes the codes as it finds them.
    qint64 feitos = 0;
    bool cancelado = false;
    LeituraCID escrita;
    if (!Tenta(Rotina, [&] {
            LeitorLinhas leitor(caminho);
            escrita = LeArquivoCID(leitor, 1, [&](const QString& codigo) {
                insere->executa({codigo});
                ++feitos;
                if (progresso && (feitos % 500 == 1 || feitos == total) && progresso(feitos, total))
                    cancelado = true;
                return !cancelado;
            });
        }))
        return Resultado::Falha;
    if (cancelado) {
        m_texto = QStringLiteral("Processo de importação foi cancelado.");
        return Resultado::Cancelado;
    }
    // The file changed between the two readings.
    if (escrita.totalErros > 0 || feitos != total)
        return falha(QStringLiteral("O arquivo ") + caminho +
                     QStringLiteral(" mudou durante a importação, que não foi efetuada."));
    insere.reset();
    if (!Tenta(Rotina, [&] { t->confirma(); }))
        return Resultado::Falha;
    m_importados = total;
    m_texto = QStringLiteral("A importação foi concluída. Foram importados %1 códigos de CID.").arg(total);
    MsgBox(m_texto, Botoes::OK, Icone::Informacao, Titulo);
    return Resultado::Sucesso;
}

} // namespace zub
