/*
 * Backs the options form, whose values live in program globals: LeOpcoes copies them into a
 * CamposOpcoes, ConfereBanco and ConfereOpcoes turn problems into Recusas, and GravaOpcoes writes
 * them back and saves "gerenciador.txt". TrocaBancoConfiguracao swaps caminhoBD and reopens
 * through AbreBD, putting the previous path back when the new one fails to open. GravaOpcoes
 * restores every folder global when the file cannot be written, so globals and file change
 * together.
 */
#include "program/providers/Opcoes.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/PastaDocumentos.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QDir>
#include <QFileInfo>

namespace zub {

CamposOpcoes LeOpcoes() {
    CamposOpcoes c;
    c.caminhoBD = caminhoBD;
    c.pastaSMH = pastaSMH;
    c.pastaPDF = caminhoPDF;
    c.pastaAuditoria = caminhoAuditoria;
    c.pastaRecurso = caminhoRecursoEletronico;
    c.pastaNubrixel = caminhoNubrixel;
    // The appeal row is shown only when the provider database says "1".
    c.recursoVisivel = RecursoEletronicoAtual() == QLatin1String("1");
    return c;
}

QString RecursoEletronicoAtual() {
    // With no provider database open the answer is "0" without a query.
    if (!bdPrestador.aberto())
        return QStringLiteral("0");
    for (const Linha& l :
         bdPrestador.instantaneo(QStringLiteral("SELECT fazRecursoEletronico FROM Prestador")))
        return l.texto("fazRecursoEletronico", QString()) == QLatin1String("1") ? QStringLiteral("1")
                                                                                : QStringLiteral("0");
    return QStringLiteral("0");
}

Recusas ConfereBanco(const QString& caminho) {
    const QString titulo = QStringLiteral("Abertura do banco de dados");
    // The tests run in order and the first failure is the only refusal returned.
    if (caminho.isEmpty())
        return {Recusa::Aviso(QStringLiteral("O banco de dados não foi informado."), titulo)};
    if (TemCaractereControle(caminho))
        return {
            Recusa::Aviso(QStringLiteral("O caminho do banco de dados contém caracteres de controle (como "
                                         "quebras de linha)."),
                          titulo)};
    // isFile is false both for a missing path and for a folder.
    if (!QFileInfo(caminho).isFile())
        return {Recusa::Aviso(QStringLiteral("O banco de dados informado não existe."), titulo)};
    return {};
}

TrocaBanco TrocaBancoConfiguracao(const QString& caminho, QString& referencia) {
    // The comparison is exact, so the same file written another way is reopened.
    if (caminho == referencia)
        return TrocaBanco::Igual;
    const QString anterior = caminhoBD;
    // caminhoBD holds the new path while AbreBD runs and gets its previous value back when that
    // opening fails.
    caminhoBD = caminho;
    if (AbreBD()) {
        // Set again so that gravaGerenciador saves exactly the path that was opened.
        caminhoBD = caminho;
        gravaGerenciador();
        referencia = caminho;
        return TrocaBanco::Aberto;
    }
    caminhoBD = anterior;
    // The previous database is reopened: Mantido when it opens, SemBanco when it does not;
    // referencia is unchanged in both cases.
    return AbreBD() ? TrocaBanco::Mantido : TrocaBanco::SemBanco;
}

Recusas ConfereOpcoes(const CamposOpcoes& c) {
    const QString pdf = QStringLiteral("Pasta PDF");
    // Every test runs and every refusal is collected, in form order; a hidden appeal row
    // contributes nullopt and so is never checked.
    const std::optional<Recusa> testes[] = {
        ConferePasta(c.pastaSMH, QStringLiteral("txtCaminhoSMH"),
                     QStringLiteral("Informe o caminho onde estão localizados os arquivos SMH."),
                     QStringLiteral("Pasta SMH"),
                     QStringLiteral("A pasta indicada para os arquivos SMH, não existe.")),
        ConferePastaPDF(c.pastaPDF),
        ConferePasta(c.pastaNubrixel, QStringLiteral("txtPastaNubrixel"),
                     QStringLiteral("Informe o caminho onde está instalado o programa Nubrixel."),
                     QStringLiteral("Nubrixel"), QString()),
        c.recursoVisivel
            ? ConferePasta(
                  c.pastaRecurso, QStringLiteral("txtPastaRecursoEletronico"),
                  QStringLiteral("Informe o caminho onde estão localizados os arquivos PDF para Recurso "
                                 "Eletrônico."),
                  pdf, QStringLiteral("A pasta indicada para os arquivos de Recurso Eletrônico, não existe."),
                  QStringLiteral("os arquivos de Recurso Eletrônico"))
            : std::nullopt,
        ConferePasta(
            c.pastaAuditoria, QStringLiteral("txtPastaAuditoria"),
            QStringLiteral("Informe o caminho onde estão localizados os arquivos PDF para Auditoria de "
                           "notas."),
            pdf, QStringLiteral("A pasta indicada para os arquivos de Auditoria de notas, não existe."),
            QStringLiteral("os arquivos de Auditoria de notas")),
    };
    Recusas r;
    for (const auto& t : testes)
        if (t)
            r << *t;
    return r;
}

void GravaOpcoes(const CamposOpcoes& c) {
    // Adds a trailing "/" when missing, e.g. "C:/pdf" becomes "C:/pdf/".
    auto barra = [](const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); };
    // The snapshot in antes follows the same order as this array, so the restore can copy back by
    // index.
    QString* const globais[] = {&caminhoPDF, &caminhoRecursoEletronico, &caminhoAuditoria, &pastaSMH,
                                &caminhoNubrixel};
    QStringList antes;
    for (const QString* g : globais)
        antes << *g;
    caminhoPDF = barra(c.pastaPDF);
    // A hidden appeal row leaves caminhoRecursoEletronico as it was.
    if (c.recursoVisivel)
        caminhoRecursoEletronico = barra(c.pastaRecurso);
    caminhoAuditoria = barra(c.pastaAuditoria);
    pastaSMH = barra(c.pastaSMH);
    caminhoNubrixel = barra(c.pastaNubrixel);
    try {
        EscreveGerenciador();
    } catch (...) {
        // The folders take effect together with the file that keeps them, or not at all.
        for (qsizetype i = 0; i < antes.size(); ++i)
            *globais[i] = antes[i];
        throw;
    }
    // Reached only after the file was written, so the client's folders are prepared from values
    // that were saved.
    servicosAbertura().pastasNubrixel();
}

} // namespace zub
