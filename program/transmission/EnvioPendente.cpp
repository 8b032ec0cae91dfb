#include "program/transmission/EnvioPendente.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/BufferBiblioteca.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/VerificacaoPDF.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace {

// The most any record of these is read to: a few names, digests and a line per PDF.
constexpr qint64 LimiteRegistro = 64 * 1024;
// The library's restart file: the transfer record and the path of the file, always 300 bytes.
constexpr qint64 TamanhoReinicioBiblioteca = 300;
constexpr int TamanhoRegistroBiblioteca = 145;
// A PDF copied again into a rebuilt zip (the PDF checks allow far less).
constexpr qint64 LimitePDF = qint64(1) << 30;

// A kept file opened for reading: regular, not through a link, without waiting on a pipe.
class Guardado {
public:
    explicit Guardado(const QString& caminho)
        : m_fd(::open(QFile::encodeName(caminho).constData(),
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            m_tamanho = st.st_size;
    }
    ~Guardado() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Guardado(const Guardado&) = delete;
    Guardado& operator=(const Guardado&) = delete;
    bool aberto() const { return m_fd >= 0; }
    qint64 tamanho() const { return m_tamanho; }
    // Up to `n` bytes; false on a read error.
    bool le(char* area, qint64 n, qint64& lidos) {
        lidos = 0;
        while (lidos < n) {
            const ssize_t r = ::read(m_fd, area + lidos, size_t(n - lidos));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return false;
            if (r == 0)
                break;
            lidos += r;
        }
        return true;
    }

private:
    int m_fd;
    qint64 m_tamanho = 0;
};

} // namespace

std::optional<QByteArray> LeArquivoGuardado(const QString& caminho, qint64 limite) {
    Guardado g(caminho);
    if (!g.aberto() || g.tamanho() > limite)
        return std::nullopt;
    // One byte more than measured tells a file that grew since.
    const qint64 maximo = g.tamanho() + 1;
    QByteArray b(qsizetype(maximo), '\0');
    qint64 lidos = 0;
    if (!g.le(b.data(), maximo, lidos) || lidos > limite || lidos == maximo)
        return std::nullopt;
    b.truncate(int(lidos));
    return b;
}

QByteArray ResumoArquivo(const QString& caminho) {
    Guardado g(caminho);
    if (!g.aberto())
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    QByteArray bloco(1 << 16, '\0');
    for (;;) {
        qint64 lidos = 0;
        if (!g.le(bloco.data(), bloco.size(), lidos))
            return {};
        if (lidos == 0)
            break;
        h.addData(QByteArrayView(bloco.constData(), lidos));
    }
    return h.result().toHex();
}

namespace {

// Where the restart name of an unfinished send of `arquivo` is kept: beside the library's own
// restart file in its work folder, under a name that the cleaning of that folder takes too.
QString ArquivoReinicioGuardado(const QString& arquivo) {
    return DirTrab + arquivo + QStringLiteral(".reinicio");
}

bool ReinicioBemFormado(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{8}\\.rne$"));
    return forma.match(nome).hasMatch();
}

QString Selado(const QString& reinicio) {
    return DirTrab + reinicio.left(8) + QStringLiteral(".env");
}

// The entry of "<file>.reinicio": the restart name, the digest of the file sent and the digest of
// the library's sealed file (empty: not sealed yet), a line each.
struct EntradaReinicio {
    QString nome;
    QByteArray resumo;
    QByteArray resumoSelado;
};

// The one reader of the entry: nothing when it is not a whole one.
std::optional<EntradaReinicio> LeEntradaReinicio(const QString& arquivo) {
    if (DirTrab.isEmpty() || NomeInseguro(arquivo))
        return std::nullopt;
    const auto lido = LeArquivoGuardado(ArquivoReinicioGuardado(arquivo), LimiteRegistro);
    if (!lido)
        return std::nullopt;
    const QList<QByteArray> l = lido->split('\n');
    EntradaReinicio e{QString::fromLatin1(l.value(0)).trimmed(), l.value(1).trimmed(), l.value(2).trimmed()};
    if (!ReinicioBemFormado(e.nome) || e.resumo.isEmpty())
        return std::nullopt;
    return e;
}

// The library's restart file of `e` carries the resume of `arquivo`: whole, of this identifier and
// this path, in a phase the library writes; once sealed, the sealed file is the one it left.
bool ReinicioUtilizavel(const QString& arquivo, const EntradaReinicio& e) {
    const auto r = LeArquivoGuardado(DirTrab + e.nome, TamanhoReinicioBiblioteca);
    if (!r || r->size() != TamanhoReinicioBiblioteca)
        return false;
    const char fase = r->at(4);
    const QByteArray identificador = r->mid(13, 8);
    const QByteArray resto = r->mid(TamanhoRegistroBiblioteca);
    const QByteArray caminho = resto.left(int(qstrnlen(resto.constData(), size_t(resto.size()))));
    if (identificador != e.nome.left(8).toLatin1() || caminho != Cp(DirOrig + arquivo))
        return false;
    if (fase == '0')
        return true;
    if (fase != '2' && fase != '3')
        return false;
    // Sealed: the resume sends the sealed file from where the server stands.
    const QByteArray selado = ResumoArquivo(Selado(e.nome));
    return !selado.isEmpty() && (e.resumoSelado.isEmpty() || selado == e.resumoSelado);
}

void Remove(const QString& caminho) {
    if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink())
        QFile::remove(caminho);
}

} // namespace

QString ReinicioGuardado(const QString& arquivo) {
    const auto e = LeEntradaReinicio(arquivo);
    if (e && e->resumo == ResumoArquivo(DirOrig + arquivo) && ReinicioUtilizavel(arquivo, *e))
        return e->nome;
    // Stale, damaged or of another content: the send starts anew.
    if (!DirTrab.isEmpty() && !NomeInseguro(arquivo))
        Remove(ArquivoReinicioGuardado(arquivo));
    return {};
}

void GuardaReinicio(const QString& arquivo, const QString& nome) {
    if (DirTrab.isEmpty() || NomeInseguro(arquivo))
        return;
    const QString guardado = ArquivoReinicioGuardado(arquivo);
    const QByteArray resumo = nome.isEmpty() ? QByteArray() : ResumoArquivo(DirOrig + arquivo);
    if (resumo.isEmpty() || !ReinicioBemFormado(nome)) {
        Remove(guardado);
        return;
    }
    QSaveFile f(guardado);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(nome.toLatin1() + '\n' + resumo + '\n' + ResumoArquivo(Selado(nome)) + '\n');
        f.commit();
    }
}

namespace {

// The record of the pending transmission: the digest of its billing file, then the counter and the
// names of EnvioPendente, a line each, then a line per PDF of its zip (name in the zip, PDF it came
// from and its digest, tab-separated).
QString ArquivoEnvioPendente() {
    return DirTrab + QStringLiteral("SMHPendente.txt");
}

struct RegistroPendente {
    QByteArray resumo;
    EnvioPendente envio;
};

// The one reader of the record: nothing when it is not a whole one.
std::optional<RegistroPendente> LeEnvioPendente() {
    if (DirTrab.isEmpty())
        return std::nullopt;
    const auto lido = LeArquivoGuardado(ArquivoEnvioPendente(), LimiteRegistro);
    if (!lido)
        return std::nullopt;
    const QList<QByteArray> l = lido->split('\n');
    if (l.size() < 5 || l[0].isEmpty())
        return std::nullopt;
    RegistroPendente r{l[0],
                       {QString::fromUtf8(l[1]),
                        QString::fromUtf8(l[2]),
                        QString::fromUtf8(l[3]),
                        QString::fromUtf8(l[4]),
                        {}}};
    for (qsizetype i = 5; i < l.size(); ++i) {
        if (l[i].isEmpty())
            continue;
        const QList<QByteArray> c = l[i].split('\t');
        if (c.size() != 3)
            return std::nullopt;
        r.envio.pdfs.append({QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), c[2]});
    }
    // Each field what it stands for: the counter in digits, the program's own names in DirOrig.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    const EnvioPendente& e = r.envio;
    if (!digitos.match(e.contador).hasMatch() || !e.dados.startsWith(QLatin1String("SMH")) ||
        NomeInseguro(e.dados) || NomeInseguro(e.zip) || e.arquivoSMH.contains(QChar(0)) ||
        (!e.zip.isEmpty() && !e.zip.startsWith(QLatin1String("SMHP"))) ||
        (e.zip.isEmpty() && !e.pdfs.isEmpty()))
        return std::nullopt;
    for (const PDFPendente& p : e.pdfs)
        if (p.noZip.isEmpty() || NomeInseguro(p.noZip) || p.origem.isEmpty() || NomeInseguro(p.origem))
            return std::nullopt;
    return r;
}

} // namespace

void EsqueceEnvioPendente() {
    if (!DirTrab.isEmpty())
        Remove(ArquivoEnvioPendente());
}

void GuardaEnvioPendente(const QString& origem, const EnvioPendente& envio) {
    const QByteArray resumo = ResumoArquivo(origem);
    if (DirTrab.isEmpty() || resumo.isEmpty())
        return;
    QByteArray b = resumo + '\n' + envio.contador.toUtf8() + '\n' + envio.dados.toUtf8() + '\n' +
                   envio.zip.toUtf8() + '\n' + envio.arquivoSMH.toUtf8() + '\n';
    for (const PDFPendente& p : envio.pdfs)
        b += p.noZip.toUtf8() + '\t' + p.origem.toUtf8() + '\t' + p.resumo + '\n';
    QSaveFile f(ArquivoEnvioPendente());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(b);
        f.commit();
    }
}

SituacaoPendente ExaminaEnvioPendente(const QString& origem) {
    SituacaoPendente s;
    const auto lido = LeEnvioPendente();
    if (!lido) {
        // A record that cannot be read is no record: it tells nothing that could go on.
        if (!DirTrab.isEmpty() &&
            (QFileInfo::exists(ArquivoEnvioPendente()) || QFileInfo(ArquivoEnvioPendente()).isSymLink())) {
            s.caso = SituacaoPendente::Perdido;
            s.motivo = QStringLiteral("o registro do envio interrompido está danificado");
            EsqueceEnvioPendente();
        }
        return s;
    }
    s.envio = lido->envio;
    const EnvioPendente& e = s.envio;
    s.caso = SituacaoPendente::Perdido;
    if (lido->resumo != ResumoArquivo(origem)) {
        // Told by where the billing file lies: the same file changed, or another one chosen.
        s.motivo = e.arquivoSMH != QDir::cleanPath(origem)
                       ? QStringLiteral("ele era de outro arquivo SMH, ") + e.arquivoSMH
                       : QStringLiteral("o arquivo <") + pegaNomeArquivo(origem) +
                             QStringLiteral("> foi alterado desde então");
    } else if (!QFileInfo(DirOrig + e.dados).isFile() || QFileInfo(DirOrig + e.dados).isSymLink() ||
               ReinicioGuardado(e.dados).isEmpty() ||
               (!e.zip.isEmpty() &&
                (!QFileInfo(DirOrig + e.zip).isFile() || QFileInfo(DirOrig + e.zip).isSymLink()))) {
        s.motivo = QStringLiteral(
            "os arquivos guardados para continuar o envio foram apagados ou estão danificados");
    } else {
        s.caso = SituacaoPendente::Retomavel;
        return s;
    }
    EsqueceEnvioPendente();
    return s;
}

QString MensagemEnvioPendentePerdido(const SituacaoPendente& s) {
    const QString de = s.envio.arquivoSMH.isEmpty()
                           ? QString()
                           : QStringLiteral(" (") + pegaNomeArquivo(s.envio.arquivoSMH) + QLatin1Char(')');
    const QString arquivo = s.envio.dados.isEmpty() ? QStringLiteral("de dados")
                                                    : QLatin1Char('<') + s.envio.dados + QLatin1Char('>');
    return QStringLiteral("O envio do arquivo ") + arquivo + de +
           QStringLiteral(" foi interrompido antes que o servidor o confirmasse e não pode continuar: ") +
           s.motivo +
           QStringLiteral(
               ".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB pode já ter "
               "recebido o arquivo; se não o recebeu, transmita o arquivo SMH de novo: ele irá como "
               "um arquivo novo, com outro número.");
}

QStringList ArquivosEnvioPendente(const QString& pasta) {
    const auto lido = LeEnvioPendente();
    if (!lido)
        return {};
    const EnvioPendente& e = lido->envio;
    QStringList r;
    if (pasta == DirOrig)
        r << e.dados << e.zip;
    if (pasta == DirTrab) {
        r << QStringLiteral("SMHPendente.txt") << e.dados + QStringLiteral(".reinicio");
        if (const auto entrada = LeEntradaReinicio(e.dados))
            r << entrada->nome << entrada->nome.left(8) + QStringLiteral(".env")
              << entrada->nome.left(8) + QStringLiteral(".ccc");
    }
    r.removeAll(QString());
    return r;
}

QList<PDFPendente> PDFsDoZip(const QString& arquivoSMH) {
    // The copies were made from the named PDFs just now: each is the named PDF of its content.
    QList<QPair<QString, QByteArray>> nomeados;
    for (const QString& c : VerificaArquivosPDF(arquivoSMH).caminhos)
        nomeados.append({pegaNomeArquivo(c), ResumoArquivo(c)});
    QList<PDFPendente> r;
    for (const QString& copia : sListaArquivosPDF.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const QByteArray resumo = ResumoArquivo(copia);
        for (const auto& [nome, deste] : nomeados)
            if (!resumo.isEmpty() && deste == resumo) {
                r.append({pegaNomeArquivo(copia), nome, resumo});
                break;
            }
    }
    return r;
}

QStringList PDFsMudados(const EnvioPendente& envio) {
    QStringList r;
    for (const PDFPendente& p : envio.pdfs) {
        const QString caminho = caminhoPDF + p.origem;
        const QByteArray agora = ResumoArquivo(caminho);
        if (agora.isEmpty())
            r << p.origem + QStringLiteral(" (apagado)");
        else if (agora != p.resumo)
            r << p.origem + QStringLiteral(" (substituído)");
    }
    return r;
}

int RefazZipPendente(EnvioPendente& envio) {
    EsvaziaPasta(pastaPDFTemp);
    QStringList copias;
    QList<PDFPendente> ficam;
    for (PDFPendente p : envio.pdfs) {
        const QString de = caminhoPDF + p.origem;
        const auto conteudo = LeArquivoGuardado(de, LimitePDF);
        if (!conteudo)
            continue;
        const QString para = pastaPDFTemp + p.noZip;
        QSaveFile f(para);
        if (!f.open(QIODevice::WriteOnly) || f.write(*conteudo) != conteudo->size() || !f.commit())
            throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + de +
                                                QStringLiteral(" para ") + para);
        p.resumo = QCryptographicHash::hash(*conteudo, QCryptographicHash::Sha256).toHex();
        copias << para;
        ficam << p;
    }
    const QString zip = DirOrig + envio.zip;
    Remove(zip);
    if (copias.isEmpty()) {
        // Every PDF deleted: the data file goes alone.
        envio.zip.clear();
        envio.pdfs.clear();
        return 0;
    }
    const int codigo = CompactaArquivos(copias, zip);
    if (codigo == 0)
        envio.pdfs = ficam;
    return codigo;
}

} // namespace zub
