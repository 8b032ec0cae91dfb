/*
 * Writes, checks and removes the critique's marker beside a billing file. DoStat condenses a stat
 * result into the size, nanosecond modification time and inode that IdentidadeDe returns.
 * ConteudoMarcador writes these as CRLF-ended "key=value" lines, which CriaMarcador stores through
 * EscritaAtomica. MarcadorValeParaArquivo reads those lines back with Valor and compares them with
 * the file's identity now.
 */
#include "program/core/MarcadorCritica.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace marcador_critica {

IdentidadeArquivo DoStat(const struct stat& st) {
    IdentidadeArquivo r;
    r.tamanho = qint64(st.st_size);
    // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
    r.modificacaoNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    r.inode = quint64(st.st_ino);
    return r;
}

// The value of "chave=valor" among the marker's lines; empty when absent.
QByteArray Valor(const QList<QByteArray>& linhas, const QByteArray& chave) {
    // The first line starting with "key=" wins; "tamanhoX=1" does not match "tamanho", since the
    // '=' is part of the prefix.
    for (const QByteArray& l : linhas)
        if (l.startsWith(chave + '='))
            return l.mid(chave.size() + 1);
    return {};
}

} // namespace marcador_critica

IdentidadeArquivo IdentidadeDe(int descritor) {
    struct stat st {};
    // A negative descriptor or a failed fstat gives the default identity, whose tamanho -1 means
    // no file.
    if (descritor < 0 || ::fstat(descritor, &st) != 0)
        return {};
    return marcador_critica::DoStat(st);
}

IdentidadeArquivo IdentidadeDe(const QString& caminho) {
    struct stat st {};
    // A directory or other non-regular file counts as absent, like a path stat cannot reach.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return marcador_critica::DoStat(st);
}

QString CaminhoMarcador(const QString& caminhoArquivo, const QString& tipo) {
    return QFileInfo(caminhoArquivo).absoluteDir().filePath(QStringLiteral("CriticOK.") + tipo);
}

void RemoveMarcador(const QString& caminhoArquivo, const QString& tipo) {
    const QDir pasta = QFileInfo(caminhoArquivo).absoluteDir();
    const QString nome = QStringLiteral("CriticOK.") + tipo;
    // Every entry whose name matches in any case is removed, so "CRITICOK.x" and "CriticOK.x" both
    // go.
    for (const QString& n : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray c = QFile::encodeName(pasta.filePath(n));
        // A file gone by the time of unlink (ENOENT) is not an error; any other failure raises.
        if (::unlink(c.constData()) != 0 && errno != ENOENT)
            LancaErro(erros::AcessoNegado, QStringLiteral("não foi possível apagar %1")
                                               .arg(QDir::toNativeSeparators(pasta.filePath(n))));
    }
}

QByteArray ConteudoMarcador(const QString& nomeArquivo, const IdentidadeArquivo& lida) {
    return QByteArrayLiteral("arquivo=") + nomeArquivo.toUtf8() + QByteArrayLiteral("\r\ntamanho=") +
           QByteArray::number(lida.tamanho) + QByteArrayLiteral("\r\nmodificado=") +
           QByteArray::number(lida.modificacaoNs) + QByteArrayLiteral("\r\ninode=") +
           QByteArray::number(lida.inode) + QByteArrayLiteral("\r\n");
}

void CriaMarcador(const QString& caminhoArquivo, const QString& tipo, const IdentidadeArquivo& lida) {
    EscritaAtomica e(CaminhoMarcador(caminhoArquivo, tipo), 0600);
    e.escreve(ConteudoMarcador(QFileInfo(caminhoArquivo).fileName(), lida));
    // The marker follows the data folder's rule, as the billing file beside it.
    e.confirma(static_cast<int>(ModoArquivoDaPasta(QFileInfo(caminhoArquivo).absolutePath())));
}

bool MarcadorValeParaArquivo(const QString& pasta, const QString& tipo, const QString& caminhoArquivo) {
    if (tipo.isEmpty())
        return false;
    const QString marcador = AchaArquivo(pasta, QStringLiteral("CriticOK.") + tipo);
    if (marcador.isEmpty())
        return false;
    QFile f(marcador);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first 4096 bytes are read; CRs are dropped so CRLF lines split on LF.
    const QList<QByteArray> linhas = f.read(4096).replace('\r', QByteArray()).split('\n');
    const IdentidadeArquivo agora = IdentidadeDe(caminhoArquivo);
    if (!agora.existe())
        return false;
    using marcador_critica::Valor;
    bool ok1 = false, ok2 = false, ok3 = false;
    IdentidadeArquivo lida;
    lida.tamanho = Valor(linhas, "tamanho").toLongLong(&ok1);
    lida.modificacaoNs = Valor(linhas, "modificado").toLongLong(&ok2);
    lida.inode = Valor(linhas, "inode").toULongLong(&ok3);
    // All three numbers must parse and equal the file's identity now, and the stored name must
    // equal the file's name exactly, case included.
    return ok1 && ok2 && ok3 && lida == agora &&
           QString::fromUtf8(Valor(linhas, "arquivo")) == QFileInfo(caminhoArquivo).fileName();
}

} // namespace zub
