/*
 * Builds the texts and dialogs that ask how to read a text file or dBase tables whose bytes read
 * differently as UTF-8 and as Windows-1252, and the messages of an import cancelled that way.
 * PerguntaCodificacao and PerguntaCodificacaoDbf return callbacks that the readers call with the
 * doubt (LeiturasDuvidosas or DuvidaDbf). Each callback asks the three-button question, or the
 * two-button one when only one reading can be imported, and shows the sample lines or fields as
 * the dialog's detail. The text-file callback also keeps its answers across calls, in a store that
 * every copy of it shares.
 */
#include "program/tables/PerguntaCodificacao.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>

namespace zub {

namespace {

// What a question says where the spelling dictionary is not installed.
QString NotaSemDicionario(bool semDicionario) {
    // Appended to every question when semDicionario is set, so the user knows no word could help
    // decide.
    return semDicionario ? QStringLiteral("\n\nO dicionário de ortografia do português (hunspell-pt-br) não "
                                          "está instalado: sem ele, nenhuma palavra decide a leitura.")
                         : QString();
}

// The answers of a question about an encoding, and the dictionary's absence.
QString Respostas(const QString& cancelar, bool semDicionario) {
    return QStringLiteral("\n\nSim: a leitura em UTF-8.\nNão: a leitura em Windows-1252.\nCancelar: ") +
           cancelar + NotaSemDicionario(semDicionario);
}

// The question asked through the program's dialogs: "Cancelar", the default, so that nothing is
// stored unless the user says how to read it.
std::optional<Codificacao> Pergunta(const QString& texto, const QString& detalhe, const QString& titulo) {
    Mensagem m;
    m.texto = texto;
    m.titulo = titulo;
    m.botoes = Botoes::SimNaoCancelar;
    m.icone = Icone::Pergunta;
    m.botaoPadrao = 2;
    m.detalhe = detalhe;
    const Resposta r = dialogos().mensagem(m);
    // Only Sim and Não choose a reading; any other answer, closing the box included, gives no
    // encoding and so cancels.
    return r == Resposta::Sim   ? std::optional(Codificacao::Utf8)
           : r == Resposta::Nao ? std::optional(Codificacao::Cp1252)
                                : std::nullopt;
}

// The question where only one reading can be imported: why the other cannot, and "Sim" that
// one, "Não" none.
QString LeituraUnicaDe(const QString& duvida, const LeituraUnica& unica, const QString& naoImporta,
                       bool semDicionario) {
    // esta is the reading that can be imported and outra the one refused for porQueNaoAOutra. With
    // unica UTF-8, the text reads "A leitura em Windows-1252 não pode ser importada (…); importar
    // a leitura em UTF-8?".
    const QString esta =
        unica.codificacao == Codificacao::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    const QString outra =
        unica.codificacao == Codificacao::Utf8 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
    return duvida +
           QStringLiteral(" A leitura em %1 não pode ser importada (%2); importar a leitura em %3?\n\nSim: a "
                          "leitura em %3.\nNão: ")
               .arg(outra, unica.porQueNaoAOutra, esta) +
           naoImporta + NotaSemDicionario(semDicionario);
}

// Asked where only one reading can be imported: "Sim" that one, "Não", the default, none.
std::optional<Codificacao> PerguntaUnica(const QString& texto, const QString& detalhe, const QString& titulo,
                                         Codificacao unica) {
    Mensagem m;
    m.titulo = titulo;
    m.icone = Icone::Pergunta;
    m.detalhe = detalhe;
    m.texto = texto;
    m.botoes = Botoes::SimNao;
    m.botaoPadrao = 1;
    // Any answer but Sim, the default Não included, imports nothing.
    return dialogos().mensagem(m) == Resposta::Sim ? std::optional(unica) : std::nullopt;
}

// "a tabela FDesp.dbf", "as tabelas FDesp.dbf e Fhonor.dbf".
QString Tabelas(const QStringList& nomes) {
    if (nomes.size() == 1)
        return QStringLiteral("a tabela ") + nomes.first();
    // Every name but the last is joined by commas and the last by "e": {"A.dbf", "B.dbf", "C.dbf"}
    // gives "as tabelas A.dbf, B.dbf e C.dbf".
    QStringList primeiras = nomes;
    const QString ultima = primeiras.takeLast();
    return QStringLiteral("as tabelas %1 e %2").arg(primeiras.join(QStringLiteral(", ")), ultima);
}

} // namespace

QString TextoPerguntaCodificacao(const QString& caminho, bool semDicionario) {
    return QStringLiteral(
               "Não há como saber pelo conteúdo se o arquivo %1 está em UTF-8 ou em Windows-1252: as "
               "linhas abaixo se leem de um jeito em cada codificação. Qual leitura está certa?")
               .arg(QFileInfo(caminho).fileName()) +
           Respostas(QStringLiteral("o arquivo não é importado."), semDicionario);
}

QString TextoPerguntaCodificacaoDbf(const DuvidaDbf& d) {
    // Decides only whether the refusal speaks of one table or of several.
    const bool uma = d.tabelas.size() == 1;
    // The leading "d" contracts with the article: "da tabela FDesp.dbf", "das tabelas FDesp.dbf e
    // Fhonor.dbf"; the other branch's "d%1" does the same with tabelas1252.
    const QString de = QStringLiteral("d") + Tabelas(d.tabelas);
    const QString duvida =
        d.motivo == DuvidaDbf::Motivo::CabecalhoDiz1252
            ? QStringLiteral(
                  "O cabeçalho d%1 diz que o texto está em Windows-1252, mas ele se lê como UTF-8: "
                  "os campos abaixo se leem de um jeito em cada codificação.")
                  .arg(Tabelas(d.tabelas1252))
            : QStringLiteral(
                  "Não há como saber pelo conteúdo se o texto %1 está em UTF-8 ou em Windows-1252: "
                  "os campos abaixo se leem de um jeito em cada codificação.")
                  .arg(de);
    const QString naoImporta =
        uma ? QStringLiteral("a tabela não é importada.") : QStringLiteral("as tabelas não são importadas.");
    // When only one reading can be imported, the text offers that one reading in place of the
    // choice between two.
    if (d.unica)
        return LeituraUnicaDe(duvida, *d.unica, naoImporta, d.semDicionario);
    return duvida + QStringLiteral(" Qual leitura está certa?") + Respostas(naoImporta, d.semDicionario);
}

QString CamposPerguntaCodificacao(const DuvidaDbf& d) {
    QStringList r;
    for (const DuvidaDbf::Campo& c : d.campos) {
        // Each doubtful field appears twice, once per reading, under its table, record and column,
        // so the user can compare them.
        const QString onde =
            QStringLiteral("%1, registro %2, %3").arg(c.tabela).arg(c.registro).arg(c.coluna);
        r << QStringLiteral("%1, em UTF-8: %2").arg(onde, c.utf8)
          << QStringLiteral("%1, em Windows-1252: %2").arg(onde, c.cp1252);
    }
    // total counts every doubtful field but only those in campos are listed: a total of 12 with 5
    // listed adds "... e mais 7 campos."
    if (const qint64 mais = d.total - d.campos.size(); mais > 0)
        r << (mais == 1 ? QStringLiteral("... e mais 1 campo.")
                        : QStringLiteral("... e mais %1 campos.").arg(mais));
    return r.join(QLatin1Char('\n'));
}

EscolheCodificacaoDbf PerguntaCodificacaoDbf(const QString& titulo) {
    // The title is captured by value, so the callback can outlive the caller's string.
    return [titulo](const DuvidaDbf& d) {
        if (d.unica)
            return PerguntaUnica(TextoPerguntaCodificacaoDbf(d), CamposPerguntaCodificacao(d), titulo,
                                 d.unica->codificacao);
        return Pergunta(TextoPerguntaCodificacaoDbf(d), CamposPerguntaCodificacao(d), titulo);
    };
}

QString TextoImportacaoDbfCancelada(const QString& pasta) {
    return QStringLiteral(
               "A importação das tabelas da pasta %1 foi cancelada: a codificação do seu texto não "
               "foi escolhida. Nada foi importado, e as tabelas do programa ficaram como estavam.")
        .arg(pasta);
}

QString TextoPerguntaLeituraUnica(const QString& caminho, const LeituraUnica& unica, bool semDicionario) {
    return LeituraUnicaDe(
        QStringLiteral("Não há como saber pelo conteúdo se o arquivo %1 está em UTF-8 ou em "
                       "Windows-1252: as linhas abaixo se leem de um jeito em cada codificação.")
            .arg(QFileInfo(caminho).fileName()),
        unica, QStringLiteral("o arquivo não é importado."), semDicionario);
}

QString TextoImportacaoCancelada(const QString& caminho) {
    return QStringLiteral("A importação do arquivo %1 foi cancelada: a sua codificação não foi escolhida. "
                          "Nada foi importado, e a tabela ficou como estava.")
        .arg(caminho);
}

QString LinhasPerguntaCodificacao(const LeiturasDuvidosas& d) {
    QStringList r;
    for (const LeiturasDuvidosas::Linha& l : d.linhas) {
        // Each doubtful line appears twice, once per reading, under its number in the file.
        r << QStringLiteral("Linha %1 em UTF-8: %2").arg(l.numero).arg(l.utf8)
          << QStringLiteral("Linha %1 em Windows-1252: %2").arg(l.numero).arg(l.cp1252);
    }
    // As for the fields: a total of 9 with 8 lines listed adds "... e mais 1 linha.".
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
        // Keyed by path and byte digest; the value may be no encoding, so a cancelled file is not
        // asked about again either.
        QHash<std::pair<QString, quint64>, std::optional<Codificacao>> porBytes;
        QSet<QString> arquivos;
    };
    // Held by a shared pointer, so that every copy the reader makes of the returned callback sees
    // the same answers.
    auto respostas = std::make_shared<Respostas>();
    return [titulo, respostas](const LeiturasDuvidosas& d) -> std::optional<Codificacao> {
        const std::pair chave(d.caminho, d.resumo);
        if (const auto i = respostas->porBytes.constFind(chave); i != respostas->porBytes.cend())
            return *i;
        // Same file, different digest: its bytes changed between two questions, so it is refused
        // as Recusado and no dialog is shown.
        if (respostas->arquivos.contains(d.caminho))
            throw Erro(LeitorLinhas::Recusado,
                       d.caminho + QStringLiteral(": ") + LeitorLinhas::TextoMudouNaLeitura());
        std::optional<Codificacao> c;
        if (d.unica) {
            // The one reading that can be imported, or none: "Não", the default, imports nothing.
            c = PerguntaUnica(TextoPerguntaLeituraUnica(d.caminho, *d.unica, d.semDicionario),
                              LinhasPerguntaCodificacao(d), titulo, d.unica->codificacao);
        } else {
            c = Pergunta(TextoPerguntaCodificacao(d.caminho, d.semDicionario), LinhasPerguntaCodificacao(d),
                         titulo);
        }
        // Stored even when nothing was chosen, so a repeated question for the same bytes returns
        // the same outcome without a dialog.
        respostas->porBytes.insert(chave, c);
        respostas->arquivos.insert(d.caminho);
        return c;
    };
}

} // namespace zub
