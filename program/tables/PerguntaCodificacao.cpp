#include "program/tables/PerguntaCodificacao.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>

namespace zub {

QString TextoPerguntaCodificacao(const QString& caminho, bool semDicionario) {
    return QStringLiteral(
               "Não há como saber pelo conteúdo se o arquivo %1 está em UTF-8 ou em Windows-1252: as "
               "linhas abaixo se leem de um jeito em cada codificação. Qual leitura está certa?\n\n"
               "Sim: a leitura em UTF-8.\nNão: a leitura em Windows-1252.\nCancelar: o arquivo não é "
               "importado.")
               .arg(QFileInfo(caminho).fileName()) +
           (semDicionario ? QStringLiteral("\n\nO dicionário de ortografia do português (hunspell-pt-br) não "
                                           "está instalado: sem ele, nenhuma palavra decide a leitura.")
                          : QString());
}

QString TextoPerguntaLeituraUnica(const QString& caminho, const LeituraUnica& unica, bool semDicionario) {
    const QString esta =
        unica.codificacao == Codificacao::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    const QString outra =
        unica.codificacao == Codificacao::Utf8 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
    return QStringLiteral(
               "Não há como saber pelo conteúdo se o arquivo %1 está em UTF-8 ou em Windows-1252: as "
               "linhas abaixo se leem de um jeito em cada codificação. A leitura em %2 não pode ser "
               "importada (%3); importar a leitura em %4?\n\nSim: a leitura em %4.\nNão: o arquivo "
               "não é importado.")
               .arg(QFileInfo(caminho).fileName(), outra, unica.porQueNaoAOutra, esta) +
           (semDicionario ? QStringLiteral("\n\nO dicionário de ortografia do português (hunspell-pt-br) não "
                                           "está instalado: sem ele, nenhuma palavra decide a leitura.")
                          : QString());
}

QString TextoImportacaoCancelada(const QString& caminho) {
    return QStringLiteral("A importação do arquivo %1 foi cancelada: a sua codificação não foi escolhida. "
                          "Nada foi importado, e a tabela ficou como estava.")
        .arg(caminho);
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
    // The answers of this run, by file and by the digest of the bytes each was about: an answer
    // holds for those bytes only. A file answered about whose bytes are no longer those changed
    // during the import, and is refused.
    struct Respostas {
        QHash<std::pair<QString, quint64>, std::optional<Codificacao>> porBytes;
        QSet<QString> arquivos;
    };
    auto respostas = std::make_shared<Respostas>();
    return [titulo, respostas](const LeiturasDuvidosas& d) -> std::optional<Codificacao> {
        const std::pair chave(d.caminho, d.resumo);
        if (const auto i = respostas->porBytes.constFind(chave); i != respostas->porBytes.cend())
            return *i;
        if (respostas->arquivos.contains(d.caminho))
            throw Erro(LeitorLinhas::Recusado,
                       d.caminho + QStringLiteral(": ") + LeitorLinhas::TextoMudouNaLeitura());
        Mensagem m;
        m.titulo = titulo;
        m.icone = Icone::Pergunta;
        m.detalhe = LinhasPerguntaCodificacao(d);
        std::optional<Codificacao> c;
        if (d.unica) {
            // The one reading that can be imported, or none.
            m.texto = TextoPerguntaLeituraUnica(d.caminho, *d.unica, d.semDicionario);
            m.botoes = Botoes::SimNao;
            m.botaoPadrao = 1; // "Não"
            if (dialogos().mensagem(m) == Resposta::Sim)
                c = d.unica->codificacao;
        } else {
            m.texto = TextoPerguntaCodificacao(d.caminho, d.semDicionario);
            m.botoes = Botoes::SimNaoCancelar;
            m.botaoPadrao = 2; // "Cancelar": nothing is stored unless the user says how to read it
            const Resposta r = dialogos().mensagem(m);
            c = r == Resposta::Sim   ? std::optional(Codificacao::Utf8)
                : r == Resposta::Nao ? std::optional(Codificacao::Cp1252)
                                     : std::nullopt;
        }
        respostas->porBytes.insert(chave, c);
        respostas->arquivos.insert(d.caminho);
        return c;
    };
}

} // namespace zub
