/*
 * Keeps the folder of the last backup in the user's settings under ChavePastaCopia and builds from
 * it the origin a restore starts with, falling back to the home folder. ProblemaOrigemCopia turns
 * a typed path into the message the user reads, and that message is empty only when the path names
 * an existing file.
 */
#include "program/backup/OrigemCopia.h"

#include "plataforma/Configuracoes.h"
#include "program/backup/CopiaSeguranca.h"

#include <QDir>
#include <QFileInfo>

namespace zub {

namespace {

// Folder paths are joined to file names by plain concatenation, so they must end in '/'.
QString ComBarraFinal(const QString& p) {
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

} // namespace

void GuardaPastaCopia(const QString& caminho) {
    const QFileInfo i(caminho.trimmed());
    // A folder path is kept as the folder itself; a file path gives the folder holding it, so
    // "C:/x/copia.zip" keeps "C:/x". A path that does not exist also gives its parent, which the
    // next check must then find as a folder.
    const QString pasta = i.isDir() ? i.absoluteFilePath() : i.absolutePath();
    if (caminho.trimmed().isEmpty() || !QFileInfo(pasta).isDir())
        return;
    AbreConfiguracoes()->setValue(ChavePastaCopia, pasta);
}

QString OrigemRestauracaoPadrao() {
    const QString guardada = AbreConfiguracoes()->value(ChavePastaCopia).toString().trimmed();
    if (guardada.isEmpty() || !QFileInfo(guardada).isDir())
        return ComBarraFinal(QDir::homePath());
    const QString pasta = ComBarraFinal(guardada);
    return QFileInfo(pasta + NomeArquivoCopia).isFile() ? pasta + NomeArquivoCopia : pasta;
}

QString ProblemaOrigemCopia(const QString& caminho) {
    const QString c = caminho.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Informe o caminho da cópia de segurança.");
    const QFileInfo i(c);
    if (i.isDir())
        return QStringLiteral("O caminho informado é uma pasta:\n") + c +
               QStringLiteral("\n\nInforme o arquivo .zip da cópia de segurança (\"") + NomeArquivoCopia +
               QStringLiteral("\"), ou use \"Localizar...\" para escolhê-lo.");
    if (!i.isFile())
        return QStringLiteral("Caminho da cópia de segurança não é válido.");
    return {};
}

} // namespace zub
