#include "program/providers/Opcoes.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QDir>
#include <QFileInfo>

namespace zub {

namespace {

const QString TituloNaoExiste = QStringLiteral("Pasta não existe");

// The same folder, whatever the spelling ("a/b/", "a/b", "a/./b", a link).
QString CanonicaOpcoes(const QString& pasta) {
    const QFileInfo fi(pasta);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// A folder that must never hold the documents of one purpose: the root, the user's home
// folder and the data folder itself (the program empties and lists these folders).
bool PastaReservada(const QString& pasta) {
    const QString c = CanonicaOpcoes(pasta);
    if (c == QLatin1String("/") || c == CanonicaOpcoes(QDir::homePath()))
        return true;
    return !caminhoBD.isEmpty() && c == CanonicaOpcoes(QFileInfo(caminhoBD).absolutePath());
}

// One folder row's tests: empty after trimming, a control character (a line break would
// make a line of its own in "gerenciador.txt"), missing, and, for the document folders
// (`documentos` names them), a reserved folder.
std::optional<Recusa> ConferePasta(const QString& texto, const QString& campo, const QString& vazio,
                                   const QString& tituloVazio, const QString& naoExiste,
                                   const QString& documentos = {}) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Recusa::Campo(campo, vazio, tituloVazio);
    if (TemCaractereControle(texto))
        return Recusa::Campo(campo,
                             QStringLiteral("O caminho informado contém caracteres de controle (como quebras "
                                            "de linha). Escolha uma pasta cujo nome não os contenha."),
                             tituloVazio);
    if (!naoExiste.isEmpty() && !ExistePasta(t))
        return Recusa::Campo(campo, naoExiste, TituloNaoExiste);
    if (!documentos.isEmpty() && PastaReservada(t))
        return Recusa::Campo(campo,
                             QStringLiteral("A pasta indicada para ") + documentos +
                                 QStringLiteral(" não pode ser a raiz do sistema, a pasta pessoal do usuário "
                                                "nem a pasta de dados. Escolha uma pasta própria."),
                             tituloVazio);
    return std::nullopt;
}

} // namespace

CamposOpcoes LeOpcoes() {
    CamposOpcoes c;
    c.caminhoBD = caminhoBD;
    c.pastaSMH = pastaSMH;
    c.pastaPDF = caminhoPDF;
    c.pastaAuditoria = caminhoAuditoria;
    c.pastaRecurso = caminhoRecursoEletronico;
    c.pastaNubrixel = caminhoNubrixel;
    c.recursoVisivel = RecursoEletronicoAtual() == QLatin1String("1");
    return c;
}

QString RecursoEletronicoAtual() {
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
    if (caminho.isEmpty())
        return {Recusa::Aviso(QStringLiteral("O banco de dados não foi informado."), titulo)};
    if (TemCaractereControle(caminho))
        return {
            Recusa::Aviso(QStringLiteral("O caminho do banco de dados contém caracteres de controle (como "
                                         "quebras de linha)."),
                          titulo)};
    if (!QFileInfo(caminho).isFile())
        return {Recusa::Aviso(QStringLiteral("O banco de dados informado não existe."), titulo)};
    return {};
}

TrocaBanco TrocaBancoConfiguracao(const QString& caminho, QString& referencia) {
    if (caminho == referencia)
        return TrocaBanco::Igual;
    const QString anterior = caminhoBD;
    caminhoBD = caminho;
    if (AbreBD()) {
        caminhoBD = caminho;
        gravaGerenciador();
        referencia = caminho;
        return TrocaBanco::Aberto;
    }
    caminhoBD = anterior;
    return AbreBD() ? TrocaBanco::Mantido : TrocaBanco::SemBanco;
}

Recusas ConfereOpcoes(const CamposOpcoes& c) {
    const QString pdf = QStringLiteral("Pasta PDF");
    const std::optional<Recusa> testes[] = {
        ConferePasta(c.pastaSMH, QStringLiteral("txtCaminhoSMH"),
                     QStringLiteral("Informe o caminho onde estão localizados os arquivos SMH."),
                     QStringLiteral("Pasta SMH"),
                     QStringLiteral("A pasta indicada para os arquivos SMH, não existe.")),
        ConferePasta(c.pastaPDF, QStringLiteral("txtPastaPDF"),
                     QStringLiteral("Informe o caminho onde estão localizados os arquivos PDF."), pdf,
                     QStringLiteral("A pasta indicada para os arquivos PDF, não existe."),
                     QStringLiteral("os arquivos PDF")),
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
    auto barra = [](const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); };
    QString* const globais[] = {&caminhoPDF, &caminhoRecursoEletronico, &caminhoAuditoria, &pastaSMH,
                                &caminhoNubrixel};
    QStringList antes;
    for (const QString* g : globais)
        antes << *g;
    caminhoPDF = barra(c.pastaPDF);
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
    servicosAbertura().pastasNubrixel();
}

} // namespace zub
