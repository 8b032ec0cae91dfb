/*
 * Finds the billing files in the floppy folder, taken from the settings or a default path, and
 * builds the failure text shown when it cannot be read.
 */
#include "program/folders/ResumoDisquete.h"

#include "plataforma/Configuracoes.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFileInfo>

namespace zub {

QString sArquivoDisquete;

QString PastaDisquete() {
    const QString p = AbreConfiguracoes()->value(QStringLiteral("Disquete/Pasta")).toString().trimmed();
    // An unset or blank setting falls back to the default mount path.
    return p.isEmpty() ? QStringLiteral("/media/floppy") : p;
}

bool ArquivoFaturamentoAceito(const QString& nome) {
    static const QStringList extensoes = {QStringLiteral("TXT"), QStringLiteral("025"),
                                          QStringLiteral("035"), QStringLiteral("055"),
                                          QStringLiteral("075"), QStringLiteral("085")};
    const QString n = nome.toUpper();
    // Compares the name's last three characters after uppercasing, so "nota.txt" is accepted.
    if (!extensoes.contains(n.right(3)))
        return false;
    for (const QString& e : extensoes) {
        // The critique result file, "CRITICOK." followed by any accepted extension, is left out.
        if (n == QStringLiteral("CRITICOK.") + e)
            return false;
    }
    return true;
}

QStringList ArquivosDisquete(const QString& pasta) {
    const QFileInfo info(pasta);
    // A missing, non-folder or unreadable path raises DiscoNaoPronto before listing anything.
    if (!info.isDir() || !info.isReadable())
        throw Erro(erros::DiscoNaoPronto, QStringLiteral("Disco não está pronto"));
    QStringList r;
    const QDir dir(pasta);
    // Lists plain and hidden files, not subfolders, in the directory's own order.
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (ArquivoFaturamentoAceito(nome))
            r << nome;
    }
    return r;
}

QString TextoFalhaDisquete(int numero, const QString& descricao) {
    return QStringLiteral("Ocorreu o erro:  ") + QString::number(numero) + QLatin1Char('-') + descricao +
           QStringLiteral(
               ". Este botão tenta abrir o Resumo diretamente a partir do drive de disquete a:\\. Se o "
               "seu arquivo não está neste drive chame o Resumo de Arquivo Externo a partir do menu "
               "Ferramentas.");
}

} // namespace zub
