#include "program/tables/PerguntaCodificacao.h"

#include "plataforma/Dialogos.h"

#include <QFileInfo>
#include <QHash>

#include <memory>

namespace zub {

QString TextoPerguntaCodificacao(const QString& caminho) {
    return QStringLiteral(
               "Não há como saber pelo conteúdo se o arquivo %1 está em UTF-8 ou em Windows-1252: as "
               "linhas abaixo se leem de um jeito em cada codificação. Qual leitura está certa?\n\n"
               "Sim: a leitura em UTF-8.\nNão: a leitura em Windows-1252.\nCancelar: o arquivo não é "
               "importado.")
        .arg(QFileInfo(caminho).fileName());
}

QString LinhasPerguntaCodificacao(const LeiturasDuvidosas& d) {
    QStringList r;
    for (const LeiturasDuvidosas::Linha& l : d.linhas) {
        r << QStringLiteral("Linha %1 em UTF-8: %2").arg(l.numero).arg(l.utf8)
          << QStringLiteral("Linha %1 em Windows-1252: %2").arg(l.numero).arg(l.cp1252);
    }
    if (const qint64 mais = d.total - d.linhas.size(); mais > 0)
        r << (mais == 1 ? QStringLiteral("... e mais 1 linha.")
                        : QStringLiteral("... e mais %1 linhas.").arg(mais));
    return r.join(QLatin1Char('\n'));
}

EscolheCodificacao PerguntaCodificacao(const QString& titulo) {
    // The answers of this run, by file.
    auto respostas = std::make_shared<QHash<QString, std::optional<Codificacao>>>();
    return [titulo, respostas](const LeiturasDuvidosas& d) -> std::optional<Codificacao> {
        if (const auto i = respostas->constFind(d.caminho); i != respostas->cend())
            return *i;
        Mensagem m;
        m.texto = TextoPerguntaCodificacao(d.caminho);
        m.titulo = titulo;
        m.botoes = Botoes::SimNaoCancelar;
        m.icone = Icone::Pergunta;
        m.botaoPadrao = 2; // "Cancelar": nothing is stored unless the user says how to read it
        m.detalhe = LinhasPerguntaCodificacao(d);
        const Resposta r = dialogos().mensagem(m);
        const std::optional<Codificacao> c = r == Resposta::Sim   ? std::optional(Codificacao::Utf8)
                                             : r == Resposta::Nao ? std::optional(Codificacao::Cp1252)
                                                                  : std::nullopt;
        respostas->insert(d.caminho, c);
        return c;
    };
}

} // namespace zub
