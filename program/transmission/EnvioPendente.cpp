#include "program/transmission/EnvioPendente.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/BufferBiblioteca.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "qnt500/include/qnt500.h"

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

// The most the entry of a restart name is read to: a name and a digest.
constexpr qint64 LimiteEntrada = 64 * 1024;
// The most a send's record is read to: its names (64 KiB is far more than they take) and a line per
// PDF of the largest billing file: 9,999 notes of 99 lines, each with its PDF; a line holds the
// copy's transmission name (100 characters), the PDF's name in the billing file (50), each character
// at most 4 bytes once written, its digest and the separators.
constexpr qint64 MaximoPDFsArquivo = qint64(9999) * 99;
constexpr qint64 MaximoLinhaPDF = 4 * (100 + 50) + 64 + 3;
constexpr qint64 LimiteRegistro = 64 * 1024 + LimiteReiniciosAntes + MaximoPDFsArquivo * MaximoLinhaPDF;
// The digest of the kept records: BLAKE2b-256 (as strong a check as SHA-256 against a changed file,
// some three times faster where every send digests its billing file and its PDFs).
constexpr QCryptographicHash::Algorithm AlgoritmoResumo = QCryptographicHash::Blake2b_256;

// A kept file opened for reading: regular, not through a link, without waiting on a pipe.
class Guardado {
public:
    explicit Guardado(const QString& caminho)
        : Guardado(::open(QFile::encodeName(caminho).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    // A file opened already (`fd`, or -1), taken over.
    explicit Guardado(int fd) : m_fd(fd) {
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

// The digest of what is left to read of `g`; empty when it is not open or cannot be read.
QByteArray Resumo(Guardado& g) {
    if (!g.aberto())
        return {};
    QCryptographicHash h(AlgoritmoResumo);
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
    return Resumo(g);
}

QByteArray ResumoArquivo(const PastaTrabalho& pasta, const QString& nome) {
    Guardado g(pasta.abre(nome));
    return Resumo(g);
}

QByteArray ResumoDe(const QByteArray& conteudo) {
    return QCryptographicHash::hash(conteudo, AlgoritmoResumo).toHex();
}

namespace {

// Where the restart name of an unfinished send of `arquivo` is kept: beside the library's own
// restart file in its work folder, under a name that the cleaning of that folder takes too.
QString ArquivoReinicioGuardado(const QString& arquivo) {
    return DirTrab + arquivo + QStringLiteral(".reinicio");
}

// A name of the library's own files of a send: restart, sealed, compressed and rebuilt.
bool NomeDaBiblioteca(const QString& n) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{8}\\.(rne|env|ccc|tmp)\\z"));
    return forma.match(n).hasMatch();
}

bool ReinicioBemFormado(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{8}\\.rne$"));
    return forma.match(nome).hasMatch();
}

// The entry of "<file>.reinicio": the restart name and the digest of the file sent, a line each
// (whether the library's own files can carry the resume is the library's to answer).
struct EntradaReinicio {
    QString nome;
    QByteArray resumo;
};

// The one reader of the entry: nothing when it is not a whole one.
std::optional<EntradaReinicio> LeEntradaReinicio(const QString& arquivo) {
    if (DirTrab.isEmpty() || NomeInseguro(arquivo))
        return std::nullopt;
    const auto lido = LeArquivoGuardado(ArquivoReinicioGuardado(arquivo), LimiteEntrada);
    if (!lido)
        return std::nullopt;
    const QList<QByteArray> l = lido->split('\n');
    EntradaReinicio e{QString::fromLatin1(l.value(0)).trimmed(), l.value(1).trimmed()};
    if (!ReinicioBemFormado(e.nome) || e.resumo.isEmpty())
        return std::nullopt;
    return e;
}

// The library's restart name of `e` resumes the send of `arquivo`: the library answers it, by the
// reader its resume uses.
bool ReinicioUtilizavel(const QString& arquivo, const EntradaReinicio& e) {
    return Qnt500ReinicioRetomavel(Cp(e.nome).constData(), Cp(DirOrig).constData(), Cp(DirTrab).constData(),
                                   Cp(arquivo).constData()) == 1;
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
        f.write(nome.toLatin1() + '\n' + resumo + '\n');
        f.commit();
    }
}

namespace {

// The record of a send (SMHPendente.txt in DirTrab), written before its data file goes: its format
// line, the digest of its billing file ("-" for a documentation send, which has none), then the
// counter and the names of EnvioPendente, a line each, then a line per PDF of its zip (name in the
// zip, PDF it came from and its digest, tab-separated). A tab, a line break and "%" in a name are
// written as "%09", "%0A", "%0D" and "%25", so that every name the writer takes the reader reads.
// Where the send stands is written after the data file's and the zip's names, behind a tab: the
// library's call for that file begun ("em-curso"), the data file gone ("enviado"), the zip
// confirmed ("confirmado"). A documentation send's record then says its list ("lista", a tab and
// "auditoria" or "recurso") and ends with the keys of the rows it carries. While a call is in flight,
// a line lists the library's restart names there before it (a record without that line is read as
// written before it was kept: the list is not known).
const QByteArray FormatoRegistro = QByteArrayLiteral("ZubEnvioPendente 3");
const QByteArray MarcaEnviado = QByteArrayLiteral("enviado");
const QByteArray MarcaEmCurso = QByteArrayLiteral("em-curso");
const QByteArray MarcaConfirmado = QByteArrayLiteral("confirmado");
// A documentation send's rows, a line each: this word, a tab and the row's key.
const QByteArray MarcaChave = QByteArrayLiteral("chave");
const QByteArray MarcaLista = QByteArrayLiteral("lista");
QByteArray PalavraLista(ListaEnvio l) {
    return l == ListaEnvio::Auditoria ? QByteArrayLiteral("auditoria")
           : l == ListaEnvio::Recurso ? QByteArrayLiteral("recurso")
                                      : QByteArray();
}
// The documentation list whose data file `dados` is, by its name: "SMHT" the audit's, "SMHR" the appeal's.
std::optional<ListaEnvio> ListaDosDados(const QString& dados) {
    if (dados.startsWith(QLatin1String("SMHT")))
        return ListaEnvio::Auditoria;
    if (dados.startsWith(QLatin1String("SMHR")))
        return ListaEnvio::Recurso;
    return std::nullopt;
}
// The restart names before the call in flight: this word, a tab and the names, one blank between two.
const QByteArray MarcaReinicios = QByteArrayLiteral("reinicios");
QString NomeRegistro(RegistroEnvio r) {
    return r == RegistroEnvio::Faturamento ? QStringLiteral("SMHPendente.txt")
                                           : QStringLiteral("SMHPendenteDocumentacao.txt");
}

QString ArquivoEnvioPendente(RegistroEnvio r) {
    return DirTrab + NomeRegistro(r);
}

// The data files each road sends: a restart name kept for one of them stands for a send of that road.
bool DadosDaEstrada(const QString& nome, RegistroEnvio r) {
    static const QRegularExpression faturamento(QStringLiteral("^SMH[DAC]"));
    static const QRegularExpression documentacao(QStringLiteral("^SMH[TR]"));
    return (r == RegistroEnvio::Faturamento ? faturamento : documentacao).match(nome).hasMatch();
}

// Appends `texto` in UTF-8 to `b`, each '%', tab, line feed and carriage return as "%" and its two
// upper-case hexadecimal digits. ASCII goes straight from the UTF-16 text; from the first other
// character on, the rest is converted whole (a bulk of the record: each PDF's two names, at each step).
void AcrescentaEscapado(QByteArray& b, const QString& texto) {
    const auto escapado = [&b](char c) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static constexpr char hexa[] = "0123456789ABCDEF";
            b += '%';
            b += hexa[uchar(c) >> 4];
            b += hexa[uchar(c) & 0xF];
        } else {
            b += c;
        }
    };
    const QChar* const inicio = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    for (; i < n && inicio[i].unicode() < 0x80; ++i)
        escapado(char(inicio[i].unicode()));
    if (i < n)
        for (const char c : QStringView(inicio + i, n - i).toUtf8())
            escapado(c);
}

QByteArray Escapa(const QString& texto) {
    QByteArray r;
    AcrescentaEscapado(r, texto);
    return r;
}

QString Desescapa(const QByteArray& b) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
}

struct RegistroPendente {
    QByteArray resumo; // "-": a documentation send
    EnvioPendente envio;
};

// What the reader makes of the record file.
struct LeituraRegistro {
    enum Caso { Ausente, Lido, Danificado, OutraVersao, Bloqueado } caso = Ausente;
    RegistroPendente registro;
    QString tipo; // Bloqueado: what stands in its place
};

bool ExisteRegistro(RegistroEnvio qual) {
    return !DirTrab.isEmpty() && (QFileInfo::exists(ArquivoEnvioPendente(qual)) ||
                                  QFileInfo(ArquivoEnvioPendente(qual)).isSymLink());
}

// The one reader of the record.
LeituraRegistro LeEnvioPendente(RegistroEnvio qual) {
    LeituraRegistro r;
    if (!ExisteRegistro(qual))
        return r;
    // A folder, a pipe or a device where the record goes: no record is there, and none can be written
    // until it is moved (a link is a record planted, read as damaged).
    struct stat st {};
    if (::lstat(QFile::encodeName(ArquivoEnvioPendente(qual)).constData(), &st) == 0 &&
        !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        r.caso = LeituraRegistro::Bloqueado;
        r.tipo =
            S_ISDIR(st.st_mode) ? QStringLiteral("uma pasta") : QStringLiteral("algo que não é um arquivo");
        return r;
    }
    r.caso = LeituraRegistro::Danificado;
    const auto lido = LeArquivoGuardado(ArquivoEnvioPendente(qual), LimiteRegistro);
    if (!lido)
        return r;
    const QList<QByteArray> l = lido->split('\n');
    if (l[0] != FormatoRegistro) {
        // The earlier program's record began with its billing file's digest; any other first line
        // is a record of a version this one does not know.
        static const QRegularExpression formato(QStringLiteral("^(ZubEnvioPendente [0-9]+|[0-9a-f]{64})$"));
        if (formato.match(QString::fromLatin1(l[0])).hasMatch())
            r.caso = LeituraRegistro::OutraVersao;
        return r;
    }
    if (l.size() < 7 || l.last() != QByteArray() || l[1].isEmpty())
        return r;
    const QList<QByteArray> linhaDados = l[3].split('\t');
    const QList<QByteArray> linhaZip = l[4].split('\t');
    if (linhaDados.size() > 2 || linhaZip.size() > 2)
        return r;
    const QByteArray marcaDados = linhaDados.value(1), marcaZip = linhaZip.value(1);
    if ((linhaDados.size() == 2 && marcaDados != MarcaEnviado && marcaDados != MarcaEmCurso) ||
        (linhaZip.size() == 2 && marcaZip != MarcaEmCurso && marcaZip != MarcaConfirmado) ||
        (linhaZip.size() == 2 && marcaDados != MarcaEnviado))
        return r;
    RegistroPendente reg{
        l[1], {Desescapa(l[2]), Desescapa(linhaDados[0]), Desescapa(linhaZip[0]), Desescapa(l[5]), {}}};
    reg.envio.estado = marcaZip == MarcaConfirmado  ? EstadoEnvio::Confirmado
                       : marcaZip == MarcaEmCurso   ? EstadoEnvio::ZipEmCurso
                       : marcaDados == MarcaEnviado ? EstadoEnvio::DadosConfirmados
                       : marcaDados == MarcaEmCurso ? EstadoEnvio::DadosEmCurso
                                                    : EstadoEnvio::Reservado;
    std::optional<ListaEnvio> lista;
    for (qsizetype i = 6; i + 1 < l.size(); ++i) {
        const QList<QByteArray> c = l[i].split('\t');
        if (c.size() == 2 && c[0] == MarcaChave && !c[1].isEmpty()) {
            reg.envio.chaves << Desescapa(c[1]);
        } else if (c[0] == MarcaLista) {
            // The list's line is its word and one list, once: any other (a field more, read as a PDF,
            // would leave the resume waiting for it) is no line the writer writes.
            if (c.size() != 2 || lista ||
                (c[1] != PalavraLista(ListaEnvio::Auditoria) && c[1] != PalavraLista(ListaEnvio::Recurso)))
                return r;
            lista = c[1] == PalavraLista(ListaEnvio::Auditoria) ? ListaEnvio::Auditoria : ListaEnvio::Recurso;
        } else if (c[0] == MarcaReinicios) {
            // The program writes this line once, with one field of names: any other form is damage, never
            // a PDF's line.
            if (c.size() != 2 || reg.envio.reiniciosAntes)
                return r;
            QStringList nomes;
            if (!c[1].isEmpty())
                for (const QByteArray& n : c[1].split(' '))
                    nomes << QString::fromLatin1(n);
            for (const QString& n : nomes)
                if (!ReinicioBemFormado(n))
                    return r;
            reg.envio.reiniciosAntes = nomes;
        } else if (c.size() == 3)
            reg.envio.pdfs.append({Desescapa(c[0]), Desescapa(c[1]), c[2]});
        else
            return r;
    }
    // Each field what it stands for: the counter in digits, the program's own names in DirOrig, a
    // billing file only with its digest.
    // The counter as the reservation steps it, whatever its length (as far as a number of 18 digits).
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    static const QRegularExpression resumo(QStringLiteral("^([0-9a-f]{64}|-)$"));
    const bool documentacao = reg.resumo == "-";
    // A record of the version before does not say its list: its data file's name does. One that names
    // another list than its data file's name would finish the send as that list's, marking rows that
    // never went.
    if (documentacao) {
        const std::optional<ListaEnvio> doNome = ListaDosDados(reg.envio.dados);
        if ((lista && doNome && *lista != *doNome) || (!lista && !doNome))
            return r;
        if (!lista)
            lista = doNome;
    }
    reg.envio.lista = lista.value_or(ListaEnvio::Faturamento);
    const EnvioPendente& e = reg.envio;
    if (documentacao != (qual == RegistroEnvio::Documentacao) || (!documentacao && lista) ||
        !resumo.match(QString::fromLatin1(reg.resumo)).hasMatch() || !digitos.match(e.contador).hasMatch() ||
        !e.dados.startsWith(QLatin1String("SMH")) || NomeInseguro(e.dados) || NomeInseguro(e.zip) ||
        e.arquivoSMH.contains(QChar(0)) || documentacao != e.arquivoSMH.isEmpty() ||
        (!e.zip.isEmpty() && !e.zip.startsWith(QLatin1String("SMHP"))) ||
        (e.zip.isEmpty() && !e.pdfs.isEmpty()) ||
        (e.estado > EstadoEnvio::DadosConfirmados && e.zip.isEmpty()) ||
        (!documentacao && !e.chaves.isEmpty()) || (e.reiniciosAntes && !e.emCurso()))
        return r;
    for (const PDFPendente& p : e.pdfs)
        if (p.noZip.isEmpty() || NomeInseguro(p.noZip) || p.origem.isEmpty() || NomeInseguro(p.origem))
            return r;
    r.caso = LeituraRegistro::Lido;
    r.registro = reg;
    return r;
}

void SincronizaPasta(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Through the platform's sync, as every atomic write: the one in place is taken and put back.
        const SincronizaDescritor sincroniza = DefineSincronizacao(nullptr);
        DefineSincronizacao(sincroniza);
        sincroniza(fd);
        ::close(fd);
    }
}

void GravaRegistro(RegistroEnvio qual, const QByteArray& resumo, const EnvioPendente& envio) {
    if (DirTrab.isEmpty())
        throw Erro(erros::CaminhoNaoEncontrado,
                   QStringLiteral("A pasta de trabalho do Nubrixel não foi lida."));
    // A zip's state with no zip stands for nothing: it is not written.
    if (envio.zip.isEmpty() && envio.estado > EstadoEnvio::DadosConfirmados)
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Estado de envio sem o arquivo dos PDFs."));
    // Each state has one pair of marks (a send without a zip confirmed is its data file gone).
    QByteArray marcaDados, marcaZip;
    switch (envio.estado) {
    case EstadoEnvio::Reservado:
        break;
    case EstadoEnvio::DadosEmCurso:
        marcaDados = '\t' + MarcaEmCurso;
        break;
    case EstadoEnvio::DadosConfirmados:
        marcaDados = '\t' + MarcaEnviado;
        break;
    case EstadoEnvio::ZipEmCurso:
    case EstadoEnvio::Confirmado:
        marcaDados = '\t' + MarcaEnviado;
        if (!envio.zip.isEmpty())
            marcaZip = '\t' + (envio.estado == EstadoEnvio::ZipEmCurso ? MarcaEmCurso : MarcaConfirmado);
        break;
    }
    QByteArray b = FormatoRegistro + '\n' + resumo + '\n' + Escapa(envio.contador) + '\n' +
                   Escapa(envio.dados) + marcaDados + '\n' + Escapa(envio.zip) + marcaZip + '\n' +
                   Escapa(envio.arquivoSMH) + '\n';
    // One buffer for the PDFs' lines, sized once (ASCII names take a byte a character, unescaped).
    qsizetype tamanho = b.size();
    for (const PDFPendente& p : envio.pdfs)
        tamanho += p.noZip.size() + p.origem.size() + p.resumo.size() + 3;
    for (const QString& c : envio.chaves)
        tamanho += MarcaChave.size() + c.size() + 2;
    b.reserve(tamanho);
    for (const PDFPendente& p : envio.pdfs) {
        AcrescentaEscapado(b, p.noZip);
        b += '\t';
        AcrescentaEscapado(b, p.origem);
        b += '\t';
        b += p.resumo;
        b += '\n';
    }
    if (envio.lista != ListaEnvio::Faturamento)
        b += MarcaLista + '\t' + PalavraLista(envio.lista) + '\n';
    for (const QString& c : envio.chaves) {
        b += MarcaChave;
        b += '\t';
        AcrescentaEscapado(b, c);
        b += '\n';
    }
    // Only with a call in flight; the names as the reader takes them.
    if (envio.emCurso() && envio.reiniciosAntes) {
        for (const QString& n : *envio.reiniciosAntes)
            if (!ReinicioBemFormado(n))
                throw Erro(erros::ArgumentoInvalido, QStringLiteral("Nome de reinício inválido: ") + n);
        b += MarcaReinicios + '\t' + envio.reiniciosAntes->join(QLatin1Char(' ')).toLatin1() + '\n';
    }
    // What its reader would refuse is not written: the send stops before anything goes, saying why.
    if (b.size() > LimiteRegistro)
        throw Erro(erros::AcessoNegado,
                   QStringLiteral("O registro do envio teria %1 bytes, mais do que os %2 que um arquivo SMH "
                                  "pode pedir (%3 PDFs): a transmissão não foi efetuada.")
                       .arg(b.size())
                       .arg(LimiteRegistro)
                       .arg(envio.pdfs.size()));
    // Written whole and synced, its folder too, before the send it stands for.
    GravaArquivoAtomico(ArquivoEnvioPendente(qual), b, 0600);
}

} // namespace

void EsqueceEnvioPendente(RegistroEnvio qual) {
    if (!ExisteRegistro(qual))
        return;
    if (!QFile::remove(ArquivoEnvioPendente(qual)))
        LancaErro(erros::AcessoNegado, ArquivoEnvioPendente(qual));
    SincronizaPasta(DirTrab);
}

void GuardaEnvioPendente(const QString& origem, const EnvioPendente& envio, const QByteArray& resumoDado) {
    const RegistroEnvio qual = RegistroDaLista(envio.lista);
    // A billing send is of its billing file, a list's of none: what the reader would refuse is not written.
    if (origem.isEmpty() != (qual == RegistroEnvio::Documentacao))
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Envio sem a lista que o fez."));
    if (const auto doNome = ListaDosDados(envio.dados);
        qual == RegistroEnvio::Documentacao && doNome && *doNome != envio.lista)
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("O arquivo ") + envio.dados +
                                                 QStringLiteral(" não é da ") + NomeLista(envio.lista) +
                                                 QLatin1Char('.'));
    QByteArray resumo = QByteArrayLiteral("-");
    if (qual == RegistroEnvio::Faturamento) {
        resumo = resumoDado.isEmpty() ? ResumoArquivo(origem) : resumoDado;
        if (resumo.isEmpty())
            LancaErro(erros::AcessoNegado, origem);
    }
    GravaRegistro(qual, resumo, envio);
}

QString NomeLista(ListaEnvio l) {
    return l == ListaEnvio::Auditoria ? QStringLiteral("lista de auditoria (janela 'Documentação de Notas')")
           : l == ListaEnvio::Recurso
               ? QStringLiteral("lista do recurso eletrônico (janela 'Recurso Eletrônico de Notas')")
               : QStringLiteral("transmissão de arquivo SMH");
}

qint64 LimiteRegistroEnvio() {
    return LimiteRegistro;
}

std::optional<EnvioPendente> RegistroEnvioPendente(RegistroEnvio qual) {
    const LeituraRegistro l = LeEnvioPendente(qual);
    if (l.caso != LeituraRegistro::Lido)
        return std::nullopt;
    return l.registro.envio;
}

bool EnvioConcluido(const EnvioPendente& e) {
    return e.estado == EstadoEnvio::Confirmado || (e.dadosEnviados() && e.zip.isEmpty());
}

bool NadaEntregue(const EnvioPendente& e) {
    // Anything at the restart name's place (a file, a link, a folder) may stand for a call begun.
    const QFileInfo reinicio(ArquivoReinicioGuardado(e.dados));
    return e.estado == EstadoEnvio::Reservado && !reinicio.exists() && !reinicio.isSymLink();
}

SituacaoPendente ExaminaEnvioPendente(RegistroEnvio qual, const QString& origem) {
    SituacaoPendente s;
    s.registro = qual;
    s.origem = origem.isEmpty() ? QString() : QDir::cleanPath(origem);
    const LeituraRegistro lido = LeEnvioPendente(qual);
    if (lido.caso == LeituraRegistro::Ausente) {
        // No record, but what a send leaves behind: a record cut while written, or a restart name kept
        // for a send whose record is gone. What they stood for cannot be read: it is told.
        if (!RestosSemRegistro(qual).isEmpty()) {
            s.caso = SituacaoPendente::Perdido;
            s.motivo = QStringLiteral("o registro do envio interrompido está danificado");
        }
        return s;
    }
    if (lido.caso == LeituraRegistro::Bloqueado) {
        s.caso = SituacaoPendente::Bloqueado;
        s.motivo = QStringLiteral("Nenhum arquivo foi transmitido: no lugar do registro do envio, ") +
                   ArquivoEnvioPendente(qual) + QStringLiteral(", há ") + lido.tipo +
                   QStringLiteral(". Nenhum envio pode ser registrado enquanto esse lugar estiver ocupado: "
                                  "mova ou remova o que está lá e transmita de novo.");
        return s;
    }
    if (lido.caso != LeituraRegistro::Lido) {
        s.caso = SituacaoPendente::Perdido;
        s.motivo = lido.caso == LeituraRegistro::OutraVersao
                       ? QStringLiteral("o registro do envio interrompido é de outra versão do programa")
                       : QStringLiteral("o registro do envio interrompido está danificado");
        return s;
    }
    s.envio = lido.registro.envio;
    s.resumo = lido.registro.resumo;
    const EnvioPendente& e = s.envio;
    // Whatever the file pressed for, there is nothing of it at the server to resume, ask after or warn of.
    if (NadaEntregue(e)) {
        s.caso = SituacaoPendente::NadaEntregue;
        return s;
    }
    s.caso = SituacaoPendente::Perdido;
    const auto guardado = [](const QString& nome) {
        return QFileInfo(DirOrig + nome).isFile() && !QFileInfo(DirOrig + nome).isSymLink();
    };
    if (EnvioConcluido(e)) {
        // Every file confirmed: what is left is to settle it and tell it.
        s.caso = SituacaoPendente::Retomavel;
    } else if (qual == RegistroEnvio::Documentacao) {
        // Its data file went: the zip goes alone, under its own name, resumed or anew. Its data file's
        // call begun (marked, or its restart name kept): it goes on as a billing send does.
        const bool zipGuardado = e.zip.isEmpty() || guardado(e.zip);
        if (e.dadosEnviados() && zipGuardado)
            s.caso = SituacaoPendente::Retomavel;
        else if (e.dadosEnviados())
            s.motivo = QStringLiteral("o arquivo dos PDFs guardado para o envio foi apagado");
        else if (zipGuardado && guardado(e.dados) && (e.emCurso() || !ReinicioGuardado(e.dados).isEmpty()))
            s.caso = SituacaoPendente::Retomavel;
        else
            s.motivo = QStringLiteral("o envio da documentação não continua de onde parou");
    } else if (e.dadosEnviados() && guardado(e.zip) && e.arquivoSMH == QDir::cleanPath(origem)) {
        // The data file went and its zip is whole: the zip goes alone, whatever became of the billing
        // file since (changed, regenerated or gone), as it was recorded.
        s.caso = SituacaoPendente::Retomavel;
    } else if (lido.registro.resumo != ResumoArquivo(origem)) {
        // Told by where the billing file lies: the same file changed, or another one chosen (named apart
        // from it when both have one name).
        s.alterado = e.arquivoSMH == QDir::cleanPath(origem);
        s.motivo = !s.alterado
                       ? QStringLiteral("ele era de outro arquivo SMH, ") + e.arquivoSMH +
                             (pegaNomeArquivo(e.arquivoSMH) == pegaNomeArquivo(origem)
                                  ? QStringLiteral(", e não do escolhido agora, ") + QDir::cleanPath(origem)
                                  : QString())
                       : QStringLiteral("o arquivo <") + pegaNomeArquivo(origem) +
                             QStringLiteral("> foi alterado desde então");
    } else if ((!e.dadosEnviados() &&
                (!guardado(e.dados) || (!e.emCurso() && ReinicioGuardado(e.dados).isEmpty()))) ||
               (!e.zip.isEmpty() && !guardado(e.zip))) {
        // A call in flight without its restart name is resumed through the library, or its end asked
        // of the server's history; one that had not begun nor kept its name cannot go on.
        s.motivo = QStringLiteral(
            "os arquivos guardados para continuar o envio foram apagados ou estão danificados");
    } else {
        s.caso = SituacaoPendente::Retomavel;
    }
    return s;
}

void EsqueceEnvioPerdido(RegistroEnvio qual) {
    const std::optional<EnvioPendente> e = RegistroEnvioPendente(qual);
    EsqueceEnvioPendente(qual);
    // The restart names kept for the send no record stands for any more.
    QStringList restos = RestosSemRegistro(qual);
    if (e)
        restos << e->dados + QStringLiteral(".reinicio") << e->zip + QStringLiteral(".reinicio");
    for (const QString& n : restos)
        if (!NomeInseguro(n))
            Remove(DirTrab + n);
    SincronizaPasta(DirTrab);
}

QStringList RestosSemRegistro(RegistroEnvio qual) {
    if (DirTrab.isEmpty() || ExisteRegistro(qual))
        return {};
    QStringList r;
    const QString temporario = QLatin1Char('.') + NomeRegistro(qual) + QLatin1Char('.');
    for (const QString& n : QDir(DirTrab).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.startsWith(temporario) || (n.endsWith(QLatin1String(".reinicio")) && DadosDaEstrada(n, qual)))
            r << n;
    return r;
}

QString NomeApartado(const QString& caminho, const QString& outro) {
    const QString nome = pegaNomeArquivo(caminho);
    return !outro.isEmpty() && QDir::cleanPath(caminho) != QDir::cleanPath(outro) &&
                   nome == pegaNomeArquivo(outro)
               ? QDir::cleanPath(caminho)
               : nome;
}

QString MensagemEnvioPendentePerdido(const SituacaoPendente& s) {
    // The billing file the send was made from, by its name; not at all when another file of that name was
    // picked, as the reason then names both by their paths.
    const QString de = s.envio.arquivoSMH.isEmpty() || NomeApartado(s.envio.arquivoSMH, s.origem) !=
                                                           pegaNomeArquivo(s.envio.arquivoSMH)
                           ? QString()
                           : QStringLiteral(" (") + pegaNomeArquivo(s.envio.arquivoSMH) + QLatin1Char(')');
    // The billing file changed since: what it holds now goes as a new file whatever the server has.
    const QString agora = QStringLiteral("; o conteúdo que o arquivo SMH tem agora não foi transmitido: "
                                         "transmita-o de novo, e ele irá como um arquivo novo, com outro "
                                         "número.");
    // A documentation record, read or not, is told as a list's (the list named when it was read).
    const QString deNovo = s.registro == RegistroEnvio::Faturamento
                               ? QStringLiteral("transmita o arquivo SMH de novo: ele irá")
                           : s.envio.lista == ListaEnvio::Faturamento
                               ? QStringLiteral("transmita os PDFs da lista de novo: eles irão")
                               : QStringLiteral("transmita os PDFs da ") + NomeLista(s.envio.lista) +
                                     QStringLiteral(" de novo: eles irão");
    const QString arquivo = s.envio.dados.isEmpty() ? QStringLiteral("de dados")
                                                    : QLatin1Char('<') + s.envio.dados + QLatin1Char('>');
    if (s.envio.dadosEnviados()) {
        // The data file went: the zip left to send is what cannot go on.
        return QStringLiteral("O arquivo <") + s.envio.dados + QStringLiteral(">") + de +
               QStringLiteral(" foi transmitido, mas o envio do arquivo dos PDFs <") + s.envio.zip +
               QStringLiteral(">, que vai com ele, foi interrompido antes que o servidor o confirmasse e não "
                              "pode continuar: ") +
               s.motivo +
               QStringLiteral(".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB "
                              "pode já ter recebido o arquivo dos PDFs") +
               (s.alterado ? agora
                           : QStringLiteral("; se não o recebeu, ") + deNovo +
                                 QStringLiteral(" como um arquivo novo, com outro número."));
    }
    return QStringLiteral("O envio do arquivo ") + arquivo + de +
           QStringLiteral(" foi interrompido antes que o servidor o confirmasse e não pode continuar: ") +
           s.motivo +
           QStringLiteral(
               ".\n\nEnvio não confirmado: confira o histórico de arquivos enviados. O ZUB pode já ter "
               "recebido o arquivo") +
           (s.alterado ? QStringLiteral(" com o conteúdo de antes") + agora
                       : QStringLiteral("; se não o recebeu, ") + deNovo +
                             QStringLiteral(" como um arquivo novo, com outro número."));
}

QString MensagemEnvioNadaEntregue(const SituacaoPendente& s) {
    const QString de = s.envio.arquivoSMH.isEmpty()
                           ? QStringLiteral(" da ") + NomeLista(s.envio.lista)
                           : QStringLiteral(" do arquivo SMH <") +
                                 NomeApartado(s.envio.arquivoSMH, s.origem) + QLatin1Char('>');
    return QStringLiteral("A transmissão interrompida") + de +
           QStringLiteral(" não tinha começado: o registro dela mostra que o arquivo <") + s.envio.dados +
           QStringLiteral(
               "> não foi entregue para envio, e o ZUB não recebeu nenhum arquivo dela. Ela foi descartada.");
}

namespace {

// The library's own files of a send in its work folder: restart, sealed, compressed and rebuilt.
QStringList ArquivosDaBiblioteca() {
    QStringList r;
    for (const QString& n : QDir(DirTrab).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (NomeDaBiblioteca(n))
            r << n;
    return r;
}

} // namespace

QString BloqueioArquivosBiblioteca() {
    if (DirTrab.isEmpty())
        return {};
    for (const QString& n :
         QDir(DirTrab).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        const QString caminho = DirTrab + n;
        // A regular file of one name may be the library's own; one with another name elsewhere (a hard
        // link) is none it makes, and it refuses to write over it as over a link.
        if (!NomeDaBiblioteca(n) || ::lstat(QFile::encodeName(caminho).constData(), &st) != 0 ||
            (S_ISREG(st.st_mode) && st.st_nlink <= 1))
            continue;
        const QString tipo =
            S_ISDIR(st.st_mode)   ? QStringLiteral("uma pasta")
            : S_ISLNK(st.st_mode) ? QStringLiteral("um link")
            : S_ISREG(st.st_mode)
                ? QStringLiteral("um link físico (um arquivo que tem também outro nome, em outro "
                                 "lugar; remover este nome não apaga o outro)")
                : QStringLiteral("algo que não é um arquivo");
        return QStringLiteral("Envio não confirmado: no lugar de um arquivo de trabalho do envio, ") +
               caminho + QStringLiteral(", há ") + tipo +
               QStringLiteral(". Nenhum envio pode continuar enquanto esse lugar estiver ocupado: mova ou "
                              "remova o que está lá e transmita de novo.");
    }
    return {};
}

QStringList ArquivosEnvioPendente(const QString& pasta) {
    if (pasta != DirOrig && pasta != DirTrab)
        return {};
    QStringList r;
    for (const RegistroEnvio qual : {RegistroEnvio::Faturamento, RegistroEnvio::Documentacao}) {
        const LeituraRegistro lido = LeEnvioPendente(qual);
        if (lido.caso == LeituraRegistro::Danificado || lido.caso == LeituraRegistro::OutraVersao ||
            lido.caso == LeituraRegistro::Bloqueado ||
            (lido.caso == LeituraRegistro::Ausente && !RestosSemRegistro(qual).isEmpty())) {
            // What it stood for cannot be read: every file it could cover stays until a press has told it.
            return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        }
        if (lido.caso != LeituraRegistro::Lido)
            continue;
        const EnvioPendente& e = lido.registro.envio;
        if (pasta == DirOrig)
            r << e.dados << e.zip;
        if (pasta == DirTrab) {
            r << NomeRegistro(qual);
            // A library call begun whose restart name never came back: the name is the library's alone,
            // and every file of the library in its work folder may be that send's.
            if (e.emCurso() && !LeEntradaReinicio(e.dadosEnviados() ? e.zip : e.dados))
                r << ArquivosDaBiblioteca();
            for (const QString& nome : {e.dados, e.zip}) {
                if (nome.isEmpty())
                    continue;
                r << nome + QStringLiteral(".reinicio");
                if (const auto entrada = LeEntradaReinicio(nome))
                    r << entrada->nome << entrada->nome.left(8) + QStringLiteral(".env")
                      << entrada->nome.left(8) + QStringLiteral(".ccc");
            }
        }
    }
    r.removeAll(QString());
    return r;
}

QStringList PDFsMudados(const EnvioPendente& envio) {
    QStringList r;
    for (const PDFPendente& p : envio.pdfs) {
        const QString caminho = caminhoPDF + p.origem;
        // One larger than a zip carries was never copied into one: replaced, and not read (a resume
        // refuses it for its size).
        if (Guardado g(caminho); g.aberto() && g.tamanho() > LimitePDFZip) {
            r << p.origem + QStringLiteral(" (substituído)");
            continue;
        }
        const QByteArray agora = ResumoArquivo(caminho);
        if (agora.isEmpty())
            r << p.origem + QStringLiteral(" (apagado)");
        else if (agora != p.resumo)
            r << p.origem + QStringLiteral(" (substituído)");
    }
    return r;
}

QStringList PDFsGrandesDemais(const QStringList& caminhos) {
    QStringList r;
    for (const QString& c : caminhos) {
        Guardado g(c);
        if (g.aberto() && g.tamanho() > LimitePDFZip)
            r << pegaNomeArquivo(c);
    }
    return r;
}

QString MensagemPDFsGrandesDemais(const QStringList& nomes, bool retomada) {
    return QStringLiteral(
               "Os PDFs abaixo, indicados no arquivo SMH, têm mais de 1 GB e não cabem no arquivo dos "
               "PDFs. ") +
           (retomada ? QStringLiteral("A transmissão interrompida continuará quando eles forem trocados por "
                                      "PDFs menores:\n\n")
                     : QStringLiteral("A transmissão não foi efetuada:\n\n")) +
           nomes.join(QLatin1Char('\n'));
}

QStringList PDFsAusentes(const EnvioPendente& envio) {
    QStringList r;
    for (const PDFPendente& p : envio.pdfs) {
        Guardado g(caminhoPDF + p.origem);
        if (!g.aberto() || g.tamanho() > LimitePDFZip)
            r << p.origem;
    }
    return r;
}

int RefazZipPendente(EnvioPendente& envio) {
    const PastaTrabalho pasta(pastaPDFTemp);
    QStringList copias;
    QList<PDFPendente> ficam;
    for (PDFPendente p : envio.pdfs) {
        if (copias.contains(p.noZip))
            continue;
        const QString de = caminhoPDF + p.origem;
        const auto conteudo = LeArquivoGuardado(de, LimitePDFZip);
        if (!conteudo)
            continue;
        // A work file zipped and removed by this send: only the zip is made durable.
        pasta.grava(p.noZip, *conteudo);
        p.resumo = QCryptographicHash::hash(*conteudo, AlgoritmoResumo).toHex();
        copias << p.noZip;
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
    const int codigo = CompactaArquivos(pasta, copias, zip);
    if (codigo == 0)
        envio.pdfs = ficam;
    return codigo;
}

} // namespace zub
