#include "program/transmission/PastasTrabalho.h"

#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace zub {

namespace {

// The same folder, whatever the spelling ("a/b/", "a/b", "a/./b", a link).
QString MesmaPasta(const QString& pasta) {
    const QFileInfo fi(pasta);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// The root, a folder right under it ("/home", "/tmp", "/var"), or one inside the system's own
// trees.
bool PastaDoSistema(const QString& canonica) {
    static const QStringList arvores{
        QStringLiteral("bin"),  QStringLiteral("boot"),  QStringLiteral("dev"),   QStringLiteral("etc"),
        QStringLiteral("lib"),  QStringLiteral("lib32"), QStringLiteral("lib64"), QStringLiteral("libx32"),
        QStringLiteral("proc"), QStringLiteral("sbin"),  QStringLiteral("sys"),   QStringLiteral("usr")};
    const QStringList partes = canonica.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return partes.size() <= 1 || arvores.contains(partes.first());
}

} // namespace

QString PastaTrabalhoDados() {
    return caminhoAplicacao + QStringLiteral("zub08tmp/");
}

void EsvaziaPasta(const QString& pasta) {
    const QDir d(pasta);
    if (pasta.isEmpty() || !d.exists())
        return;
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!f.isSymLink() && f.isFile() && !QFile::remove(f.absoluteFilePath()))
            throw Erro(erros::AcessoNegado,
                       QStringLiteral("Não foi possível apagar o arquivo ") + f.absoluteFilePath());
    }
}

void LimpaPastaTemp() {
    EsvaziaPasta(PastaTrabalhoDados());
}

void ListaArquivosPDFTemp() {
    QStringList l;
    if (!pastaPDFTemp.isEmpty())
        for (const QFileInfo& f :
             QDir(pastaPDFTemp).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
            l << pastaPDFTemp + f.fileName();
    sListaArquivosPDF = l.join(QLatin1Char('\r'));
}

int CompactaArquivos(const QStringList& arquivos, const QString& zip) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return erro ? erro : -1;
    for (const QString& a : arquivos) {
        zip_source_t* s = zip_source_file(z, QFile::encodeName(a).constData(), 0, -1);
        if (!s || zip_file_add(z, QFileInfo(a).fileName().toUtf8().constData(), s,
                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s)
                zip_source_free(s);
            const int codigo = zip_error_code_zip(zip_get_error(z));
            zip_discard(z);
            return codigo ? codigo : -1;
        }
    }
    if (zip_close(z) != 0) {
        const int codigo = zip_error_code_zip(zip_get_error(z));
        zip_discard(z);
        return codigo ? codigo : -1;
    }
    return 0;
}

bool NomeInseguro(const QString& nome) {
    return nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
           nome.contains(QLatin1Char(':')) || nome.contains(QChar(0)) || nome.contains(QLatin1String(".."));
}

bool PastaProtegida(const QString& pasta) {
    const QString c = MesmaPasta(pasta);
    if (PastaDoSistema(c) || c == MesmaPasta(QDir::homePath()))
        return true;
    QStringList outras{caminhoAplicacao, PastaTrabalhoDados(), pastaPDFTemp,     caminhoNubrixel,
                       pastaSMH,         caminhoPDF,           caminhoAuditoria, caminhoRecursoEletronico,
                       pastaBrasindice};
    if (!caminhoBD.isEmpty())
        outras << PastaDadosBD();
    if (!caminhoBDPrestador.isEmpty())
        outras << QFileInfo(caminhoBDPrestador).absolutePath();
    for (const QString& outra : outras)
        if (!outra.isEmpty() && MesmaPasta(outra) == c)
            return true;
    return false;
}

bool PastaEnvioValida() {
    return !DirOrig.trimmed().isEmpty() && QDir::isAbsolutePath(DirOrig) && QFileInfo(DirOrig).isDir() &&
           !PastaProtegida(DirOrig);
}

QString MensagemPastaEnvioInvalida() {
    return QStringLiteral("A pasta de envio do Nubrixel (") + DirOrig +
           QStringLiteral(") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel.");
}

} // namespace zub
