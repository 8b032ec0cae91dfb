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
    QByteArray bytes;
    if (!Tenta(Rotina, [&] { bytes = LeArquivo(caminho); }))
        return Resultado::Falha;
    const ListaCID lista = LeListaCID(TextoDeArquivo(bytes));
    if (!lista.erros.isEmpty()) {
        QStringList nomeadas = lista.erros.mid(0, LinhasNomeadas);
        if (lista.erros.size() > LinhasNomeadas)
            nomeadas << QStringLiteral("... e mais %1 linhas.").arg(lista.erros.size() - LinhasNomeadas);
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" tem linhas que não são códigos de CID e não foi importado. Cada linha "
                           "deve trazer um código (como J18 ou J18.9), sozinho ou seguido de \";\" e "
                           "da descrição.\n\n") +
            nomeadas.join(QLatin1Char('\n')));
    }
    if (lista.codigos.isEmpty())
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" não contém códigos de CID. A importação desse arquivo não foi efetuada."));

    const qint64 total = lista.codigos.size();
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
    for (qint64 i = 0; i < total; ++i) {
        if (!Tenta(Rotina, [&] { insere->executa({lista.codigos[i]}); }))
            return Resultado::Falha;
        if (progresso && (i % 500 == 0 || i + 1 == total) && progresso(i + 1, total)) {
            m_texto = QStringLiteral("Processo de importação foi cancelado.");
            return Resultado::Cancelado;
        }
    }
    insere.reset();
    if (!Tenta(Rotina, [&] { t->confirma(); }))
        return Resultado::Falha;
    m_importados = total;
    m_texto = QStringLiteral("A importação foi concluída. Foram importados %1 códigos de CID.").arg(total);
    MsgBox(m_texto, Botoes::OK, Icone::Informacao, Titulo);
    return Resultado::Sucesso;
}

} // namespace zub
