#include "program/transmission/PastasTrabalho.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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
const QStringList& ArvoresDoSistema() {
    static const QStringList arvores{
        QStringLiteral("bin"),  QStringLiteral("boot"),  QStringLiteral("dev"),   QStringLiteral("etc"),
        QStringLiteral("lib"),  QStringLiteral("lib32"), QStringLiteral("lib64"), QStringLiteral("libx32"),
        QStringLiteral("proc"), QStringLiteral("sbin"),  QStringLiteral("sys"),   QStringLiteral("usr")};
    return arvores;
}

bool PastaDoSistema(const QString& canonica) {
    const QStringList partes = canonica.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return partes.size() <= 1 || ArvoresDoSistema().contains(partes.first());
}

// A folder as the file system knows it: a bind mount, a link or another spelling of a folder is
// that folder.
struct IdPasta {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    bool operator==(const IdPasta&) const = default;
};

std::optional<IdPasta> IdDe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return IdPasta{st.st_dev, st.st_ino};
}

std::optional<IdPasta> IdDe(const QString& pasta) {
    struct stat st {};
    if (pasta.isEmpty() || ::stat(QFile::encodeName(pasta).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return IdPasta{st.st_dev, st.st_ino};
}

// The folder and every folder above it, up to the root, climbing by ".." from the folder itself
// (not by its path's text). Empty when the folder cannot be opened.
QList<IdPasta> IdsAteARaiz(const QString& pasta) {
    QList<IdPasta> r;
    if (pasta.isEmpty())
        return r;
    int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Bounded: a file system that loops on ".." must not hang the program.
    for (int nivel = 0; fd >= 0 && nivel < 4096; ++nivel) {
        const auto id = IdDe(fd);
        if (!id || (!r.isEmpty() && r.last() == *id))
            break;
        r.append(*id);
        const int acima = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = acima;
    }
    if (fd >= 0)
        ::close(fd);
    return r;
}

// Where a folder lies in its file system, as the mount table tells it: the file system (its device
// numbers) and the path from that file system's root. A bind mount of a folder shows the folder's own
// place, whatever path it is mounted at.
struct LugarNoSistema {
    QByteArray dispositivo;
    QByteArray caminho;
};

// One line of the mount table: the mount and the one below it, the device numbers, the folder of the
// file system that is mounted, and where; for an overlay, the folders whose contents it shows (upper
// and lower layers) and its work folder, as the mount was given them.
struct Montagem {
    QByteArray id;
    QByteArray pai;
    QByteArray dispositivo;
    QByteArray raiz;
    QByteArray ponto;
    bool sobreposicao = false;
    // The table names its layers in a way they can be read (an overlay's options may not).
    bool camadasLegiveis = true;
    // The mount at the root of this process's view, mounted before the view was made (a container's
    // root, a live system's): mounted on "/", the table holds no mount below it. (A mount elsewhere
    // whose parent the table leaves out, as a chroot's table does, is not one.)
    bool raizDaVista = false;
    QList<QByteArray> camadas;
    QList<QByteArray> trabalho;
};

// The mount table as it was read: its mounts, and why it cannot tell where a folder lies (empty when
// it can).
struct TabelaMontagens {
    QList<Montagem> montagens;
    QString defeito;
};

// A field of the mount table with its escapes undone: every "\ooo" (octal) is that byte; the table
// writes a blank "\040", a tab "\011", a line feed "\012" and a backslash "\134", and never a
// backslash alone: nullopt for a field that holds one.
std::optional<QByteArray> SemEscapes(const QByteArray& campo) {
    QByteArray r;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] != '\\') {
            r += campo[i];
            continue;
        }
        if (i + 3 >= campo.size())
            return std::nullopt;
        int valor = 0;
        for (qsizetype j = i + 1; j <= i + 3; ++j) {
            if (campo[j] < '0' || campo[j] > '7')
                return std::nullopt;
            valor = valor * 8 + (campo[j] - '0');
        }
        if (valor > 0xff)
            return std::nullopt;
        r += char(valor);
        i += 3;
    }
    return r;
}

// The lower layers of "lowerdir=", as the mount was given them: separated by ":" ("::" before the
// data-only ones), where "\" takes the next character as it is ("\:" a colon in a name, "\\" a
// backslash). False for a list that ends in a lone backslash.
bool LeListaCamadas(const QByteArray& lista, QList<QByteArray>& camadas) {
    QByteArray atual;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (lista[i] == '\\') {
            if (++i >= lista.size())
                return false;
            atual += lista[i];
        } else if (lista[i] == ':') {
            if (!atual.isEmpty())
                camadas << atual;
            atual.clear();
        } else {
            atual += lista[i];
        }
    }
    if (!atual.isEmpty())
        camadas << atual;
    return true;
}

// The layers and work folder of an overlay, from its options as the mount table writes them
// ("lowerdir=/a:/b,upperdir=/c,workdir=/d"); a layer added one by one ("lowerdir+=", "datadir+=") is
// one folder, colons and all. An overlay with no layer named, or a name that cannot be read, has
// layers that cannot be read.
void LeCamadas(const QByteArray& opcoes, Montagem& m) {
    for (const QByteArray& opcao : opcoes.split(',')) {
        const qsizetype igual = opcao.indexOf('=');
        if (igual <= 0)
            continue;
        const QByteArray chave = opcao.left(igual);
        const auto valor = SemEscapes(opcao.mid(igual + 1));
        const bool camada =
            chave == "lowerdir" || chave == "lowerdir+" || chave == "datadir+" || chave == "upperdir";
        if (!camada && chave != "workdir")
            continue;
        if (!valor || valor->isEmpty())
            m.camadasLegiveis = false;
        else if (chave == "lowerdir")
            m.camadasLegiveis = LeListaCamadas(*valor, m.camadas) && m.camadasLegiveis;
        else
            (camada ? m.camadas : m.trabalho) << *valor;
    }
    if (m.camadas.isEmpty())
        m.camadasLegiveis = false;
}

bool Numero(const QByteArray& campo) {
    if (campo.isEmpty())
        return false;
    for (const char c : campo)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// One line of the mount table ("id parent major:minor root point options [optional...] - type source
// super-options"); nullopt for a line that is not one.
std::optional<Montagem> LeMontagem(const QByteArray& linha) {
    const QList<QByteArray> c = linha.split(' ');
    const qsizetype separador = c.indexOf(QByteArrayLiteral("-"), 6);
    if (separador < 6 || separador + 4 != c.size())
        return std::nullopt;
    const QList<QByteArray> numeros = c[2].split(':');
    const auto raiz = SemEscapes(c[3]);
    const auto ponto = SemEscapes(c[4]);
    const auto tipo = SemEscapes(c[separador + 1]);
    if (!Numero(c[0]) || !Numero(c[1]) || numeros.size() != 2 || !Numero(numeros[0]) || !Numero(numeros[1]) ||
        !raiz || raiz->isEmpty() || !ponto || !ponto->startsWith('/') || !tipo)
        return std::nullopt;
    Montagem m;
    m.id = c[0];
    m.pai = c[1];
    m.dispositivo = c[2];
    m.raiz = *raiz;
    m.ponto = *ponto;
    if (*tipo == "overlay") {
        m.sobreposicao = true;
        LeCamadas(c[separador + 3], m);
    }
    return m;
}

// Where the mount table is read: this process's, or the one a test put in its place.
QString& ArquivoTabelaMontagens() {
    static QString arquivo;
    return arquivo;
}

QString NomeTabelaMontagens() {
    return ArquivoTabelaMontagens().isEmpty() ? QStringLiteral("/proc/self/mountinfo")
                                              : ArquivoTabelaMontagens();
}

// The mount table of this process, whole. A table that cannot be read, is empty, is longer than any
// table is, or has a line that is no mount's cannot tell where a folder lies: it says why.
TabelaMontagens Montagens() {
    TabelaMontagens r;
    const QString nome = NomeTabelaMontagens();
    const auto defeito = [&](const QString& porque) {
        r.montagens.clear();
        r.defeito =
            QStringLiteral("a tabela de montagens do sistema (") + nome + QStringLiteral(") ") + porque;
        return r;
    };
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return defeito(QStringLiteral("não pôde ser lida: ") + f.errorString());
    // Bounded: a mount table is small; one beyond this is not read as a part of itself.
    constexpr qsizetype kLimite = 16 << 20;
    QByteArray tudo;
    for (;;) {
        const QByteArray parte = f.read(1 << 16);
        if (parte.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                return defeito(QStringLiteral("não pôde ser lida: ") + f.errorString());
            break;
        }
        tudo += parte;
        if (tudo.size() > kLimite)
            return defeito(QStringLiteral("é grande demais para ser lida"));
    }
    QList<QByteArray> linhas = tudo.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty())
        return defeito(QStringLiteral("está vazia"));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto m = LeMontagem(linhas[i]);
        if (!m)
            return defeito(QStringLiteral("tem na linha ") + QString::number(i + 1) +
                           QStringLiteral(" algo que não é uma montagem"));
        r.montagens.append(*m);
    }
    QSet<QByteArray> ids;
    for (const Montagem& m : r.montagens)
        ids.insert(m.id);
    for (Montagem& m : r.montagens)
        m.raizDaVista = m.ponto == "/" && (!ids.contains(m.pai) || m.pai == m.id);
    return r;
}

// `caminho` is `base` or inside it, by whole names ("/a/pdf2" is not inside "/a/pdf").
bool DentroDe(const QByteArray& caminho, const QByteArray& base) {
    if (base == "/")
        return caminho.startsWith('/');
    return caminho == base || (caminho.startsWith(base) && caminho.at(base.size()) == '/');
}

// `resto` (empty or from a "/") appended to the folder `base`, with no "/" at its end.
QByteArray Junta(QByteArray base, const QByteArray& resto) {
    if (base.endsWith('/') && resto.startsWith('/'))
        base.chop(1);
    base += resto;
    while (base.endsWith('/'))
        base.chop(1);
    return base.isEmpty() ? QByteArrayLiteral("/") : base;
}

// The mount that shows the resolved path `c`: the one whose point holds it most closely; of mounts
// stacked on one point, the one on top, which hides the others (mounted on them, wherever the table
// lists it: a mount propagated to a point is put under those already there).
const Montagem* MontagemQueMostra(const QByteArray& c, const QList<Montagem>& montagens) {
    QList<const Montagem*> noPonto;
    for (const Montagem& m : montagens) {
        if (!DentroDe(c, m.ponto) || (!noPonto.isEmpty() && m.ponto.size() < noPonto.first()->ponto.size()))
            continue;
        if (!noPonto.isEmpty() && m.ponto.size() > noPonto.first()->ponto.size())
            noPonto.clear();
        noPonto << &m;
    }
    const Montagem* topo = noPonto.isEmpty() ? nullptr : noPonto.last();
    for (const Montagem* m : noPonto) {
        bool embaixo = false;
        for (const Montagem* outra : noPonto)
            embaixo = embaixo || (outra != m && outra->pai == m->id);
        if (!embaixo)
            topo = m;
    }
    return topo;
}

// The place in its file system of the folder whose resolved path is `canonica`.
std::optional<LugarNoSistema> LugarDe(const QString& canonica, const QList<Montagem>& montagens) {
    if (canonica.isEmpty())
        return std::nullopt;
    const QByteArray c = QFile::encodeName(canonica);
    const Montagem* m = MontagemQueMostra(c, montagens);
    if (!m)
        return std::nullopt;
    return LugarNoSistema{m->dispositivo, Junta(m->raiz, m->ponto == "/" ? c : c.mid(m->ponto.size()))};
}

// Where a mount's point lies in the file system it is mounted on (the mount below it); nullopt for the
// root of the table.
std::optional<LugarNoSistema> LugarDoPonto(const Montagem& m, const QList<Montagem>& montagens) {
    for (const Montagem& abaixo : montagens)
        if (abaixo.id == m.pai && &abaixo != &m && DentroDe(m.ponto, abaixo.ponto))
            return LugarNoSistema{
                abaixo.dispositivo,
                Junta(abaixo.raiz, abaixo.ponto == "/" ? m.ponto : m.ponto.mid(abaixo.ponto.size()))};
    return std::nullopt;
}

bool DentroDeLugar(const LugarNoSistema& lugar, const QList<LugarNoSistema>& lugares) {
    for (const LugarNoSistema& l : lugares)
        if (l.dispositivo == lugar.dispositivo && DentroDe(lugar.caminho, l.caminho))
            return true;
    return false;
}

// A folder as the mount table names it (an overlay's layer, given when it was mounted), resolved here;
// empty when it is no absolute path of a folder that exists in this process's view.
QString PastaNomeada(const QByteArray& caminho) {
    if (!caminho.startsWith('/'))
        return {};
    const QFileInfo fi(QFile::decodeName(caminho));
    return fi.isDir() ? fi.canonicalFilePath() : QString();
}

// An overlay whose layers or work folder cannot all be found here: the table names one as it was typed
// (a relative path), names none, or names a folder that is no longer there (a link since removed, a
// folder moved after the mount). It may show any folder, the PDF folders too. The root of the view is
// not one: its maker (a container's runtime, a live system's start-up) named its layers in a view of
// its own, which this process does not see, so no folder of this view holds them.
// What CamadaIncerta says is why, for the clerk (naming the overlay by where it is mounted, and the folder
// that cannot be followed); empty when its layers and work folder can all be found.
QString CamadaIncerta(const Montagem& m) {
    if (!m.sobreposicao || m.raizDaVista)
        return {};
    const QString montada = QStringLiteral(" da sobreposição montada em ") + QFile::decodeName(m.ponto);
    if (!m.camadasLegiveis)
        return QStringLiteral("as camadas") + montada +
               QStringLiteral(" não puderam ser lidas na tabela de montagens do sistema (") +
               NomeTabelaMontagens() + QLatin1Char(')');
    for (const QByteArray& x : m.camadas + m.trabalho)
        if (PastaNomeada(x).isEmpty())
            return (m.camadas.contains(x) ? QStringLiteral("a camada \"")
                                          : QStringLiteral("a pasta de trabalho \"")) +
                   QFile::decodeName(x) + QLatin1Char('"') + montada +
                   QStringLiteral(" não pôde ser seguida (") +
                   (x.startsWith('/')
                        ? QStringLiteral("ela não é uma pasta que exista neste sistema: foi movida, "
                                         "apagada ou era um atalho que não existe mais")
                        : QStringLiteral("o caminho dela não é completo")) +
                   QLatin1Char(')');
    return {};
}

bool CamadasIncertas(const Montagem& m) {
    return !CamadaIncerta(m).isEmpty();
}

// Which overlays whose layers cannot be found (CamadasIncertas) are taken to show anything: every one,
// none, or only `so`.
struct ContaIncertas {
    enum { Todas, Nenhuma, So } quais = Todas;
    const Montagem* so = nullptr;
    bool conta(const Montagem& m) const {
        return (quais == Todas || (quais == So && &m == so)) && CamadasIncertas(m);
    }
};

// Every place, in every file system, that shows a part of the trees `arvores` (resolved paths),
// following mounts: the trees' own places; the file system of a mount whose point lies inside a
// protected place (a file system mounted inside the PDF folder is inside it wherever else it is
// mounted); and, with `sobreposicoes`, the whole of an overlay whose layers or work folder lie inside
// one or cannot be found (CamadasIncertas, those `incertas` counts), and, for an overlay that shows a
// protected place, that place in each of its layers.
QList<LugarNoSistema> LugaresProtegidos(const QStringList& arvores, const QList<Montagem>& montagens,
                                        bool sobreposicoes, ContaIncertas incertas) {
    QList<LugarNoSistema> r;
    QList<QByteArray> textos;
    for (const QString& a : arvores) {
        if (a.isEmpty())
            continue;
        textos << QFile::encodeName(a);
        if (const auto l = LugarDe(a, montagens))
            r << *l;
    }
    const auto acrescenta = [&r](const LugarNoSistema& l) {
        if (DentroDeLugar(l, r))
            return false;
        r << l;
        return true;
    };
    const auto naArvore = [&](const QByteArray& caminho) {
        for (const QByteArray& t : textos)
            if (DentroDe(caminho, t))
                return true;
        return false;
    };
    // A folder an overlay was given, as it was spelt: by its text, and by where it resolves here.
    const auto protegido = [&](const QByteArray& caminho) {
        if (naArvore(caminho))
            return true;
        const auto l = LugarDe(PastaNomeada(caminho), montagens);
        return l && DentroDeLugar(*l, r);
    };
    // Bounded: each pass adds places or ends; a table that keeps adding stops here.
    for (int passo = 0; passo < 64 && r.size() < 4096; ++passo) {
        bool mudou = false;
        for (const Montagem& m : montagens) {
            // A mount point is a resolved path already: it is compared as it stands, never looked up
            // (a mount that does not answer must not hold the program).
            bool dentro = naArvore(m.ponto);
            if (const auto p = LugarDoPonto(m, montagens); !dentro && p)
                dentro = DentroDeLugar(*p, r);
            if (sobreposicoes) {
                dentro = dentro || incertas.conta(m);
                for (const QByteArray& x : m.camadas + m.trabalho)
                    dentro = dentro || protegido(x);
            }
            if (dentro)
                mudou = acrescenta({m.dispositivo, m.raiz}) || mudou;
            if (!sobreposicoes || m.camadas.isEmpty())
                continue;
            const QList<LugarNoSistema> ate = r;
            for (const LugarNoSistema& l : ate) {
                if (l.dispositivo != m.dispositivo)
                    continue;
                for (const QByteArray& x : m.camadas)
                    if (const auto base = LugarDe(PastaNomeada(x), montagens))
                        mudou = acrescenta({base->dispositivo, Junta(base->caminho, l.caminho)}) || mudou;
            }
        }
        if (!mudou)
            break;
    }
    return r;
}

// The folder whose resolved path is `canonica` shows a part of one of the trees `arvores`, whatever
// path shows it: a bind mount of a folder inside one of them, a file system mounted inside one, and,
// with `sobreposicoes`, an overlay over one.
bool DentroDeAlgumaArvore(const QString& canonica, const QStringList& arvores,
                          const QList<Montagem>& montagens, bool sobreposicoes, ContaIncertas incertas = {}) {
    const auto lugar = LugarDe(canonica, montagens);
    if (!lugar)
        return false;
    QStringList resolvidas;
    for (const QString& arvore : arvores)
        resolvidas << QFileInfo(arvore).canonicalFilePath();
    return DentroDeLugar(*lugar, LugaresProtegidos(resolvidas, montagens, sobreposicoes, incertas));
}

// The user's own folders beside the home folder (documents, desktop, downloads, pictures, music,
// videos), as the desktop names them.
QStringList PastasDoUsuario() {
    QStringList r;
    for (const auto local : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
                             QStandardPaths::DownloadLocation, QStandardPaths::PicturesLocation,
                             QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation})
        r << QStandardPaths::writableLocation(local);
    return r;
}

// The folders that are protected themselves (their subfolders are not): the home folder and the
// user's folders, the program folder, its work folders and every folder above it, the client's own
// folder and the folders of the data it keeps (sent copies, received files, files with problems),
// the data folder and the open provider's folder, the billing-file folder and the price-table
// folder. Without the work folders when one of them is the folder looked at (`trabalho`).
QStringList PastasProtegidasSo(bool trabalho) {
    QStringList r{QDir::homePath(), caminhoAplicacao, caminhoNubrixel, pastaSMH,
                  pastaBrasindice,  DirBackup,        DirDest,         DirProb};
    if (!trabalho)
        r << PastaTrabalhoDados() << pastaPDFTemp;
    r << PastasDoUsuario();
    if (!caminhoBD.isEmpty())
        r << PastaDadosBD();
    if (!caminhoBDPrestador.isEmpty())
        r << QFileInfo(caminhoBDPrestador).absolutePath();
    return r;
}

// The folders protected with everything inside them: the PDF folders of the billing files, of the
// audit and of the appeal, which hold the provider's documents.
QStringList PastasProtegidasComOQueHaDentro() {
    return {caminhoPDF, caminhoAuditoria, caminhoRecursoEletronico};
}

} // namespace

QString PastaTrabalhoDados() {
    return caminhoAplicacao + QStringLiteral("zub08tmp/");
}

namespace {

// What stands at a work folder's name when it is no folder, as words that follow its path.
QString TextoNaoPasta(const QString& nome, const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico para «") + QFile::symLinkTarget(nome) +
               QStringLiteral("».");
    const QString oque = S_ISREG(st.st_mode)    ? QStringLiteral("é um arquivo")
                         : S_ISFIFO(st.st_mode) ? QStringLiteral("é um FIFO (pipe nomeado)")
                         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("é um dispositivo")
                         : S_ISSOCK(st.st_mode)                       ? QStringLiteral("é um socket")
                                                                      : QStringLiteral("é algo");
    return oque + QStringLiteral(", e não uma pasta.");
}

[[noreturn]] void RecusaPastaTrabalho(const QString& nome, const QString& porque) {
    throw Erro(RecusaExplicada,
               QStringLiteral("A pasta de trabalho ") + nome + QStringLiteral(" do programa ") + porque +
                   QStringLiteral(" O programa só esvazia e usa a sua própria pasta de trabalho: nada foi "
                                  "apagado nem gravado ali. Tire o que está nesse lugar (o programa fará a "
                                  "pasta de novo) e tente outra vez."));
}

} // namespace

QString MotivoPastaNaoCriada(const QString& nivel, const QString& acima, int err) {
    return QStringLiteral("não é possível criar ") + nivel + QStringLiteral(" em ") + acima +
           QStringLiteral(" (") + TextoCausa(err) + QStringLiteral(").");
}

void LimpaPastaTemp() {
    EsvaziaPasta(PastaTrabalhoDados());
}

QStringList ListaArquivosPDFTemp() {
    QStringList l;
    if (!pastaPDFTemp.isEmpty())
        for (const QFileInfo& f :
             QDir(pastaPDFTemp).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
            l << pastaPDFTemp + f.fileName();
    return l;
}

namespace {

// CopiaArquivo of the file reached by `origem`, named `de` in what is told.
void CopiaDe(const QString& origem, const QString& de, const QString& para) {
    if (QFile::exists(para) && !QFile::remove(para))
        LancaErro(erros::AcessoNegado, para);
    if (!QFile::copy(origem, para))
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + de +
                                            QStringLiteral(" para ") + para);
}

} // namespace

void CopiaArquivo(const QString& de, const QString& para) {
    CopiaDe(de, de, para);
}

bool NomeInseguro(const QString& nome) {
    return nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
           nome.contains(QLatin1Char(':')) || nome.contains(QChar(0)) || nome.contains(QLatin1String(".."));
}

namespace {

// What PastaProtegida found: whether the folder is protected, and, for one protected only because the
// mount table cannot tell where it lies, why not.
struct Veredito {
    bool protegida = false;
    QString incerta;
};

const Veredito kProtegida{true, {}};
const Veredito kLivre{false, {}};

// PastaProtegida, `nivel` overlays down from the folder first asked about, with the mount table
// `tabela`. Below the first, the folder is a layer of an overlay: the system's trees are not looked
// for there (an overlay over the whole system whose layers lie under "/lib" or "/usr" makes no folder
// of the user's a system folder). `trabalho`: the folder is asked about as one of the program's work
// folders, which are then not among the folders it must not be.
Veredito ProtegidaAte(const QString& pasta, int nivel, const TabelaMontagens& tabela, bool trabalho) {
    const QString c = MesmaPasta(pasta);
    const bool sistema = nivel == 0;
    if (sistema && PastaDoSistema(c))
        return kProtegida;
    const QStringList so = PastasProtegidasSo(trabalho);
    const QStringList dentro = PastasProtegidasComOQueHaDentro();
    // By the path's text, for a folder that does not exist (yet).
    for (const QString& outra : so)
        if (!outra.isEmpty() && MesmaPasta(outra) == c)
            return kProtegida;
    for (const QString& outra : dentro)
        if (!outra.isEmpty() &&
            (MesmaPasta(outra) == c || c.startsWith(MesmaPasta(outra) + QLatin1Char('/'))))
            return kProtegida;
    // By the file system, for one that does: the folder, or a folder above it, is one of them.
    const QList<IdPasta> acima = IdsAteARaiz(pasta);
    if (acima.isEmpty())
        return kLivre;
    const IdPasta propria = acima.first();
    // The root and every folder right under it, wherever they are mounted again.
    const QList<IdPasta> raiz = IdsAteARaiz(QStringLiteral("/"));
    if (sistema && !raiz.isEmpty() && propria == raiz.first())
        return kProtegida;
    if (sistema)
        for (const QFileInfo& sob :
             QDir(QStringLiteral("/"))
                 .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            if (IdDe(sob.absoluteFilePath()) == propria)
                return kProtegida;
    for (const QString& outra : so)
        if (IdDe(outra) == propria)
            return kProtegida;
    // The folders that hold the program folder: emptying one would touch no file of the program,
    // but they are the user's, not the client's.
    const QList<IdPasta> acimaDoPrograma =
        IdsAteARaiz(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao);
    if (acimaDoPrograma.contains(propria))
        return kProtegida;
    for (const QString& outra : dentro)
        if (const auto id = IdDe(outra); id && acima.contains(*id))
            return kProtegida;
    // A bind mount of a folder inside one of the trees protected with their contents (the PDF folders,
    // the system's trees): climbing from the mount never meets the tree, the mount table tells where
    // it lies. Overlays are followed for the PDF folders only: an overlay over the whole system shows
    // the system's trees beside the user's own folders.
    QStringList doSistema;
    for (const QString& arvore : ArvoresDoSistema())
        doSistema << QStringLiteral("/") + arvore;
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    // A folder the mount table cannot place may be any of them: it is protected, and why is told.
    if (!tabela.defeito.isEmpty())
        return {true, tabela.defeito};
    const QList<Montagem>& montagens = tabela.montagens;
    if (!LugarDe(canonica, montagens))
        return {true, QStringLiteral("nenhuma montagem da tabela de montagens do sistema (") +
                          NomeTabelaMontagens() + QStringLiteral(") mostra a pasta")};
    if ((sistema && DentroDeAlgumaArvore(canonica, doSistema, montagens, false)) ||
        DentroDeAlgumaArvore(canonica, dentro, montagens, true, {ContaIncertas::Nenhuma}))
        return kProtegida;
    // Protected only because an overlay's layer cannot be followed: the overlay that alone makes it so is
    // named (the first one that cannot be followed, should none alone do).
    if (DentroDeAlgumaArvore(canonica, dentro, montagens, true)) {
        QString porque;
        for (const Montagem& incerta : montagens) {
            if (!CamadasIncertas(incerta))
                continue;
            if (porque.isEmpty())
                porque = CamadaIncerta(incerta);
            if (DentroDeAlgumaArvore(canonica, dentro, montagens, true, {ContaIncertas::So, &incerta})) {
                porque = CamadaIncerta(incerta);
                break;
            }
        }
        return {true, porque};
    }
    // A folder of an overlay shows the same folder of each of its layers: it is protected when one of
    // them is (an overlay whose upper layer is the home folder is the home folder's contents).
    // Bounded: an overlay of overlays is followed a few levels down.
    const Montagem* m = MontagemQueMostra(QFile::encodeName(canonica), montagens);
    const auto lugar = LugarDe(canonica, montagens);
    if (!m || !lugar || m->camadas.isEmpty() || nivel >= 4)
        return kLivre;
    for (const QByteArray& camada : m->camadas) {
        const QString base = PastaNomeada(camada);
        if (base.isEmpty())
            continue;
        const Veredito v = ProtegidaAte(QFile::decodeName(Junta(QFile::encodeName(base), lugar->caminho)),
                                        nivel + 1, tabela, trabalho);
        if (v.protegida)
            return v;
    }
    return kLivre;
}

} // namespace

bool PastaProtegida(const QString& pasta) {
    return ProtegidaAte(pasta, 0, Montagens(), false).protegida;
}

QString MotivoPastaIncerta(const QString& pasta) {
    const Veredito v = ProtegidaAte(pasta, 0, Montagens(), false);
    if (v.incerta.isEmpty())
        return {};
    return QStringLiteral("Nenhum arquivo da pasta ") + pasta +
           QStringLiteral(" foi apagado: não é possível saber se ela mostra a pasta dos PDFs ou outra pasta "
                          "protegida, porque ") +
           v.incerta + QStringLiteral(".");
}

namespace {

// A name of a file right inside a folder: not empty, no separator, no NUL, neither "." nor "..".
bool NomeNaPasta(const QString& nome) {
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QChar(0)) &&
           nome != QLatin1String(".") && nome != QLatin1String("..");
}

// The folder open at `fd` is where a folder or a file system is mounted: its device or its mount is not
// that of the folder holding it, or the mount table names a mount at its path (`canonica`).
bool PontoDeMontagem(int fd, const QString& canonica, const TabelaMontagens& tabela) {
    struct statx proprio {
    }, acima{};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &proprio) == 0 &&
        ::statx(fd, "..", AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &acima) == 0) {
        if (proprio.stx_dev_major != acima.stx_dev_major || proprio.stx_dev_minor != acima.stx_dev_minor)
            return true;
        if ((proprio.stx_mask & acima.stx_mask & STATX_MNT_ID) && proprio.stx_mnt_id != acima.stx_mnt_id)
            return true;
    } else {
        struct stat st {
        }, sa{};
        if (::fstat(fd, &st) != 0 || ::fstatat(fd, "..", &sa, AT_SYMLINK_NOFOLLOW) != 0 ||
            st.st_dev != sa.st_dev)
            return true;
    }
    const QByteArray c = QFile::encodeName(canonica);
    for (const Montagem& m : tabela.montagens)
        if (m.ponto == c)
            return true;
    return false;
}

// Why the work folder open at `fd` (named `nome`) is no folder of the program's to empty and write in:
// a folder mounted at its name, or one that shows a folder never emptied (PastaProtegida, asked about
// the folder itself through its opening). Empty when it is the program's own.
QString ImpedimentoPastaTrabalho(int fd) {
    const QString aberta = QStringLiteral("/proc/self/fd/") + QString::number(fd);
    const TabelaMontagens tabela = Montagens();
    if (PontoDeMontagem(fd, QFileInfo(aberta).canonicalFilePath(), tabela))
        return QStringLiteral("é o ponto de montagem de outra pasta ou de outro disco (uma montagem feita "
                              "nesse lugar), e não uma pasta do programa.");
    const Veredito v = ProtegidaAte(aberta, 0, tabela, true);
    if (!v.protegida)
        return {};
    if (!v.incerta.isEmpty())
        return QStringLiteral("pode ser a pasta dos PDFs ou outra pasta que o programa nunca esvazia: não é "
                              "possível saber, porque ") +
               v.incerta + QLatin1Char('.');
    return QStringLiteral("é ou mostra uma pasta que o programa nunca esvazia (a pasta dos PDFs, a dos "
                          "arquivos SMH ou outra pasta que não é de trabalho).");
}

PassoAposConferir& AposConferir() {
    static PassoAposConferir passo;
    return passo;
}

[[noreturn]] void FalhaArquivoTrabalho(const QString& arquivo, int err) {
    throw Erro(err == ENOSPC ? erros::DiscoCheio : erros::AcessoNegado,
               QStringLiteral("Não foi possível gravar o arquivo de trabalho ") + arquivo +
                   QStringLiteral(" (") + TextoCausa(err) + QLatin1Char(')'));
}

// The entries of the folder open at `fd` whose kind `quer` accepts (its st_mode, not following links).
QList<QByteArray> Entradas(int fd, const QString& nome, bool (*quer)(mode_t)) {
    const int leitura = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = leitura >= 0 ? ::fdopendir(leitura) : nullptr;
    if (!d) {
        const int err = errno;
        if (leitura >= 0)
            ::close(leitura);
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível abrir a pasta ") + nome +
                                            QStringLiteral(" (") + TextoCausa(err) + QLatin1Char(')'));
    }
    QList<QByteArray> r;
    while (const dirent* e = ::readdir(d)) {
        struct stat es {};
        if (::fstatat(fd, e->d_name, &es, AT_SYMLINK_NOFOLLOW) == 0 && quer(es.st_mode))
            r << QByteArray(e->d_name);
    }
    ::closedir(d);
    return r;
}

} // namespace

PastaTrabalho::PastaTrabalho(const QString& pasta) {
    // Named without a final "/": a name that ends in one is followed when it is a link.
    const QString nome = QDir::cleanPath(pasta);
    m_caminho = nome + QLatin1Char('/');
    const QByteArray nativo = QFile::encodeName(nome);
    const auto abre = [&] {
        return Descritor(::open(nativo.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    };
    // Opened once, without following a link at its name; everything below goes through this handle,
    // so that what is checked, emptied and written is one folder, whatever is put at the name meanwhile.
    // The handle has its owner from the start: a check that refuses below closes it as it throws.
    Descritor aberta = abre();
    if (!aberta.aberto() && errno == ENOENT) {
        QString nivel, acima;
        int err = 0;
        if (!CriaPastaPorNiveis(pasta, nivel, acima, err))
            throw Erro(RecusaExplicada, QStringLiteral("A pasta de trabalho ") + nome +
                                            QStringLiteral(" do programa não pode ser criada: ") +
                                            MotivoPastaNaoCriada(nivel, acima, err) +
                                            QStringLiteral(" Nada foi apagado nem gravado ali."));
        aberta = abre();
    }
    if (!aberta.aberto()) {
        const int err = errno;
        struct stat st {};
        if (::lstat(nativo.constData(), &st) != 0)
            throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível examinar a pasta ") + nome +
                                                QStringLiteral(" (") + TextoCausa(errno) + QLatin1Char(')'));
        if (!S_ISDIR(st.st_mode))
            RecusaPastaTrabalho(nome, TextoNaoPasta(nome, st));
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível abrir a pasta ") + nome +
                                            QStringLiteral(" (") + TextoCausa(err) + QLatin1Char(')'));
    }
    const int fd = aberta.fd();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
        RecusaPastaTrabalho(nome, QStringLiteral("pertence a outro usuário."));
    if (const QString porque = ImpedimentoPastaTrabalho(fd); !porque.isEmpty())
        RecusaPastaTrabalho(nome, porque);
    // Every entry goes but its subfolders: files, links (a link goes itself, never what it leads to),
    // FIFOs, sockets and device nodes, each removed by its name, never opened (a FIFO opened would wait
    // for a writer). A subfolder stays with what it holds: nothing of the program's is ever in one. The
    // names first, then the removals: a folder is not changed while it is read.
    const QList<QByteArray> sobras = Entradas(fd, nome, [](mode_t m) { return !S_ISDIR(m); });
    for (const QByteArray& c : sobras) {
        if (::unlinkat(fd, c.constData(), 0) != 0 && errno != ENOENT) {
            const int err = errno;
            throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível apagar o arquivo ") + nome +
                                                QLatin1Char('/') + QFile::decodeName(c) +
                                                QStringLiteral(" (") + TextoCausa(err) + QLatin1Char(')'));
        }
    }
    m_pasta = std::move(aberta);
    if (AposConferir())
        AposConferir()(m_caminho);
}

PassoAposConferir DefinePassoAposConferir(PassoAposConferir passo) {
    return std::exchange(AposConferir(), std::move(passo));
}

PastaTrabalho::~PastaTrabalho() = default;

void PastaTrabalho::Descritor::fecha() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

int PastaTrabalho::cria(const QString& nome) const {
    if (!NomeNaPasta(nome))
        throw Erro(erros::NomeArquivoInvalido, QStringLiteral("Nome de arquivo inválido: ") + nome);
    const int fd = ::openat(m_pasta.fd(), QFile::encodeName(nome).constData(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    if (errno == EEXIST) {
        // A subfolder outlives the emptying, with what it holds: the clerk's to take away.
        struct stat st {};
        if (::fstatat(m_pasta.fd(), QFile::encodeName(nome).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            throw Erro(
                RecusaExplicada,
                QStringLiteral("O arquivo de trabalho ") + m_caminho + nome +
                    QStringLiteral(" não foi gravado: há uma pasta com esse nome na pasta de trabalho, "
                                   "e o programa não apaga pastas nem o que elas guardam. Nada foi "
                                   "gravado ali, e nada foi transmitido. Tire essa pasta da pasta de "
                                   "trabalho (ou mude o nome dela) e tente outra vez."));
        throw Erro(
            RecusaExplicada,
            QStringLiteral("O arquivo de trabalho ") + m_caminho + nome +
                QStringLiteral(" não foi gravado: já existe um item com esse nome na pasta de trabalho, "
                               "que o programa tinha acabado de esvaziar (outro programa gravou ali). "
                               "Nada foi gravado por cima dele, e nada foi transmitido. Feche o outro "
                               "programa e tente outra vez."));
    }
    FalhaArquivoTrabalho(m_caminho + nome, errno);
}

void PastaTrabalho::grava(const QString& nome, const QByteArray& conteudo) const {
    const int fd = cria(nome);
    qsizetype feito = 0;
    while (feito < conteudo.size()) {
        const ssize_t n = ::write(fd, conteudo.constData() + feito, size_t(conteudo.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        feito += n;
    }
    const int err = feito < conteudo.size() ? (errno ? errno : EIO) : 0;
    if (::close(fd) != 0 || err != 0) {
        const int causa = err ? err : errno;
        ::unlinkat(m_pasta.fd(), QFile::encodeName(nome).constData(), 0);
        FalhaArquivoTrabalho(m_caminho + nome, causa);
    }
}

void PastaTrabalho::copia(const QString& de, const QString& nome) const {
    const int origem =
        ::open(QFile::encodeName(de).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (origem < 0 || ::fstat(origem, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (origem >= 0)
            ::close(origem);
        throw Erro(erros::ArquivoNaoEncontrado, QStringLiteral("Não foi possível copiar o arquivo ") + de);
    }
    int destino = -1;
    try {
        destino = cria(nome);
    } catch (...) {
        ::close(origem);
        throw;
    }
    bool ok = CopiaDescritor(origem, destino);
    const int err = ok ? 0 : (errno ? errno : EIO);
    ok = ::close(destino) == 0 && ok;
    ::close(origem);
    if (!ok) {
        const int causa = err ? err : errno;
        ::unlinkat(m_pasta.fd(), QFile::encodeName(nome).constData(), 0);
        FalhaArquivoTrabalho(m_caminho + nome, causa);
    }
}

int PastaTrabalho::abre(const QString& nome) const {
    if (!NomeNaPasta(nome)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::openat(m_pasta.fd(), QFile::encodeName(nome).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

void PastaTrabalho::copiaPara(const QString& nome, const QString& para) const {
    const int fd = abre(nome);
    if (fd < 0)
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + m_caminho +
                                            nome + QStringLiteral(" para ") + para);
    // The copy reads the very file opened here: its descriptor's own name, looked up nowhere.
    const auto fecha = qScopeGuard([fd] { ::close(fd); });
    CopiaDe(QStringLiteral("/proc/self/fd/") + QString::number(fd), m_caminho + nome, para);
}

QStringList PastaTrabalho::arquivos() const {
    QStringList r;
    for (const QByteArray& n : Entradas(m_pasta.fd(), m_caminho, [](mode_t m) { return S_ISREG(m); }))
        r << QFile::decodeName(n);
    std::sort(r.begin(), r.end());
    return r;
}

PastasEnvio PreparaPastasEnvio() {
    PastasEnvio p;
    p.pdfs = std::make_shared<const PastaTrabalho>(pastaPDFTemp);
    p.dados = std::make_shared<const PastaTrabalho>(PastaTrabalhoDados());
    return p;
}

void EsvaziaPasta(const QString& pasta) {
    if (pasta.isEmpty())
        return;
    struct stat st {};
    // Nothing there: an empty folder, not made here.
    if (::lstat(QFile::encodeName(QDir::cleanPath(pasta)).constData(), &st) != 0 && errno == ENOENT)
        return;
    const PastaTrabalho esvaziada(pasta);
}

namespace {

// A work file read by the zip through its folder's opening, opened only while the zip reads it (a zip
// of thousands of PDFs holds one open at a time).
struct FonteTrabalho {
    const PastaTrabalho* pasta;
    QString nome;
    int fd = -1;
    zip_error_t erro{};
};

zip_int64_t LeFonteTrabalho(void* estado, void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando) {
    auto* f = static_cast<FonteTrabalho*>(estado);
    switch (comando) {
    case ZIP_SOURCE_OPEN:
        f->fd = f->pasta->abre(f->nome);
        if (f->fd < 0) {
            zip_error_set(&f->erro, ZIP_ER_OPEN, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ:
        for (;;) {
            const ssize_t n = ::read(f->fd, dados, size_t(tamanho));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                zip_error_set(&f->erro, ZIP_ER_READ, errno);
            return n;
        }
    case ZIP_SOURCE_CLOSE:
        if (f->fd >= 0)
            ::close(std::exchange(f->fd, -1));
        return 0;
    case ZIP_SOURCE_STAT: {
        if (tamanho < sizeof(zip_stat_t)) {
            zip_error_set(&f->erro, ZIP_ER_INVAL, 0);
            return -1;
        }
        const int fd = f->fd >= 0 ? f->fd : f->pasta->abre(f->nome);
        struct stat st {};
        const bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
        const int err = errno;
        if (fd >= 0 && fd != f->fd)
            ::close(fd);
        if (!ok) {
            zip_error_set(&f->erro, ZIP_ER_OPEN, err);
            return -1;
        }
        auto* z = static_cast<zip_stat_t*>(dados);
        zip_stat_init(z);
        z->size = zip_uint64_t(st.st_size);
        z->mtime = st.st_mtime;
        z->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->erro, dados, tamanho);
    case ZIP_SOURCE_FREE:
        if (f->fd >= 0)
            ::close(f->fd);
        zip_error_fini(&f->erro);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

int CompactaArquivos(const PastaTrabalho& pasta, const QStringList& nomes, const QString& zip) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return erro ? erro : -1;
    for (const QString& n : nomes) {
        auto* f = new FonteTrabalho{&pasta, n};
        zip_error_init(&f->erro);
        zip_source_t* s = zip_source_function(z, &LeFonteTrabalho, f);
        if (!s)
            LeFonteTrabalho(f, nullptr, 0, ZIP_SOURCE_FREE);
        if (!s || zip_file_add(z, n.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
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
    // libzip writes a work file and renames it over the zip, syncing neither: the zip and the
    // rename are made durable here, before the caller records the send that carries it.
    const SincronizaDescritor sincroniza = DefineSincronizacao(nullptr);
    DefineSincronizacao(sincroniza);
    const auto sincronizado = [&](const QString& caminho, int flags) {
        const int fd = ::open(QFile::encodeName(caminho).constData(), flags | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = sincroniza(fd) == 0;
        ::close(fd);
        return ok;
    };
    if (!sincronizado(zip, O_RDONLY | O_NOFOLLOW) ||
        !sincronizado(QFileInfo(zip).absolutePath(), O_RDONLY | O_DIRECTORY))
        return ZIP_ER_WRITE;
    return 0;
}

QString DefineTabelaMontagens(const QString& arquivo) {
    return std::exchange(ArquivoTabelaMontagens(), arquivo);
}

bool TravaDaBibliotecaComOutro(const QString& arquivoLog) {
    if (arquivoLog.trimmed().isEmpty())
        return false;
    // The lock file of the library's log folder, as the library names it; a missing one is free
    // (and is not made here).
    const QString trava = QFileInfo(arquivoLog).absolutePath() + QStringLiteral("/Qnt500.Ctrl");
    const int fd = ::open(QFile::encodeName(trava).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool preso = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 &&
                       fl.l_type != F_UNLCK;
    if (!preso) {
        ::close(fd);
        return false;
    }
    // Held: by the library in this process (it keeps the file open while it holds it), or by
    // another program.
    // Without the list of this process's files, which of the two cannot be told: the library's
    // own registration stays the guard then.
    bool nosso = true;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        nosso = false;
        while (const dirent* e = ::readdir(d)) {
            char* fim = nullptr;
            const long outro = std::strtol(e->d_name, &fim, 10);
            struct stat os {};
            if (fim != e->d_name && *fim == '\0' && outro != fd && ::fstat(int(outro), &os) == 0 &&
                os.st_dev == st.st_dev && os.st_ino == st.st_ino) {
                nosso = true;
                break;
            }
        }
        ::closedir(d);
    }
    ::close(fd);
    return !nosso;
}

namespace {
// Why the last PastaEnvioValida refused a folder that is valid as a folder (empty: it did not).
QString& MotivoPastaEnvio() {
    static QString motivo;
    return motivo;
}
} // namespace

bool PastaClienteNossa(const QString& pasta) {
    return TravaPastaCliente(pasta);
}

QString MensagemPastaComOutraInstalacao(const QString& pasta) {
    return QStringLiteral("A pasta ") + pasta +
           QStringLiteral(
               " está em uso por outra instalação do ZubWin que está executando: nenhum arquivo "
               "dela foi apagado, e nada será transmitido por esta instalação enquanto a outra a "
               "usar. Feche a outra instalação, ou informe nos parâmetros do Nubrixel uma pasta só "
               "desta.");
}

bool PastaEnvioValida() {
    MotivoPastaEnvio().clear();
    if (DirOrig.trimmed().isEmpty() || !QDir::isAbsolutePath(DirOrig) || !QFileInfo(DirOrig).isDir())
        return false;
    if (PastaProtegida(DirOrig)) {
        MotivoPastaEnvio() = MotivoPastaIncerta(DirOrig);
        return false;
    }
    // Both folders a send empties or works in; a protected work folder is never emptied.
    for (const QString& pasta : {DirOrig, DirTrab}) {
        if (pasta != DirOrig && (!QFileInfo(pasta).isDir() || PastaProtegida(pasta)))
            continue;
        bool nossa = false;
        try {
            nossa = PastaClienteNossa(pasta);
        } catch (const Erro& e) {
            // A folder whose lock file cannot be made (a read-only folder, a link in its place) is no
            // folder to send from.
            MotivoPastaEnvio() = QStringLiteral("A pasta ") + pasta +
                                 QStringLiteral(" não pode ser reservada para esta instalação: ") +
                                 e.descricao();
            return false;
        }
        if (!nossa) {
            MotivoPastaEnvio() = MensagemPastaComOutraInstalacao(pasta);
            return false;
        }
    }
    return true;
}

QString MensagemPastaEnvioInvalida() {
    if (!MotivoPastaEnvio().isEmpty())
        return MotivoPastaEnvio();
    return QStringLiteral("A pasta de envio do Nubrixel (") + DirOrig +
           QStringLiteral(") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel.");
}

} // namespace zub
