#include "program/core/PastaDocumentos.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"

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

} // namespace

std::optional<Recusa> ConferePasta(const QString& texto, const QString& campo, const QString& vazio,
                                   const QString& tituloVazio, const QString& naoExiste,
                                   const QString& documentos) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Recusa::Campo(campo, vazio, tituloVazio);
    // A line break would make a line of its own in "gerenciador.txt".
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

std::optional<Recusa> ConferePastaPDF(const QString& texto) {
    return ConferePasta(texto, QStringLiteral("txtPastaPDF"),
                        QStringLiteral("Informe o caminho onde estão localizados os arquivos PDF."),
                        QStringLiteral("Pasta PDF"),
                        QStringLiteral("A pasta indicada para os arquivos PDF, não existe."),
                        QStringLiteral("os arquivos PDF"));
}

} // namespace zub
