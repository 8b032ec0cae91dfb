#include "program/core/ContadorGerenciador.h"

#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/CaminhosInterno.h"
#include "program/core/Globais.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace zub {
namespace {

const QString kChaveContador = QStringLiteral("contadorNubrixel");
const QString kMarcaIncerto = QStringLiteral("contadorNubrixel.incerto");

// The edit distance of two texts, a swap of two neighbours counting as one edit; stops counting
// past `limite` (answers limite + 1).
int DistanciaEdicao(const QString& a, const QString& b, int limite) {
    if (std::abs(int(a.size()) - int(b.size())) > limite)
        return limite + 1;
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<int>> d(size_t(n) + 1, std::vector<int>(size_t(m) + 1));
    for (int i = 0; i <= n; ++i)
        d[size_t(i)][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int custo = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + custo});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    }
    return std::min(d[size_t(n)][size_t(m)], limite + 1);
}

// A key (or, for a line without "=", its first word) that looks like the counter's without being
// written as it: another case, blanks or a byte-order mark around it, up to two letters wrong,
// or any key that begins with "contador".
bool ParecidaComContador(const QString& chave) {
    QString t = chave;
    t.remove(QChar(0xFEFF));
    t = t.trimmed().toCaseFolded();
    static const QString alvo = kChaveContador.toCaseFolded();
    return !t.isEmpty() && (t.startsWith(QLatin1String("contador")) || DistanciaEdicao(t, alvo, 2) <= 2);
}

// The stamp's line of the digest of `conteudo`, its bytes.
QByteArray LinhaDoDigesto(const QByteArray& conteudo) {
    return QByteArrayLiteral("sha256=") +
           QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex() + QByteArrayLiteral("\r\n");
}

bool MesmoArquivoMesmaVersao(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

// What the reading and the writer of the paths file use of the counter (CaminhosInterno.h).

QString MotivoContadorInvalido(const QString& arquivo, const QString& valor) {
    return QStringLiteral("O contador de transmissões (contadorNubrixel) do arquivo ") + arquivo +
           QStringLiteral(" não é um número: «") + valor + QStringLiteral("».");
}

QString MotivoContadorIlegivel(const QString& arquivo, const QString& porque) {
    return QStringLiteral("O contador de transmissões (contadorNubrixel) do arquivo ") + arquivo +
           QStringLiteral(" não pode ser lido: ") + porque + QLatin1Char('.');
}

std::optional<QString> LinhaParecidaComContador(const QString& linha, const std::optional<QString>& chave) {
    if (chave == kChaveContador)
        return std::nullopt;
    const QString primeira =
        chave ? *chave : linha.trimmed().section(QRegularExpression(QStringLiteral("[\\s:]")), 0, 0);
    if (!ParecidaComContador(primeira))
        return std::nullopt;
    return linha;
}

LeituraContador LeContador(const QByteArray& conteudo) {
    if (conteudo.isEmpty())
        return {};
    if (const QString bytes = BytesQueNaoSaoTexto(conteudo); !bytes.isEmpty())
        return {bytes, true, {}};
    bool achou = false;
    std::optional<QString> parecida;
    PercorreGerenciador(conteudo,
                        [&](const QString& linha, const std::optional<QString>& chave, const QString&) {
                            if (chave == kChaveContador)
                                achou = true;
                            else if (!parecida)
                                parecida = LinhaParecidaComContador(linha, chave);
                        });
    if (parecida)
        return {QStringLiteral("a linha «") + LinhaCitada(*parecida) +
                    QStringLiteral(
                        "» parece ser a do contador, mas não está escrita como contadorNubrixel=<número>"),
                true, LinhaCitada(*parecida)};
    if (!achou)
        return {QStringLiteral("o arquivo não tem a linha contadorNubrixel=<número>"), false, {}};
    return {};
}

std::optional<QString> ValorDoContador(const QByteArray& conteudo) {
    std::optional<QString> valor;
    PercorreGerenciador(conteudo, [&](const QString&, const std::optional<QString>& chave, const QString& v) {
        if (chave == kChaveContador)
            valor = v;
    });
    return valor;
}

GerenciadorNoDisco LeGerenciadorNoDisco() {
    const QString arquivo = ArquivoGerenciador();
    const QByteArray nome = QFile::encodeName(arquivo);
    GerenciadorNoDisco g;
    struct stat antes {};
    if (::lstat(nome.constData(), &antes) != 0 || !S_ISREG(antes.st_mode))
        return g;
    try {
        g.conteudo = LeArquivoDeCaminhos(arquivo);
    } catch (const Erro&) {
        return g;
    }
    struct stat depois {};
    if (::lstat(nome.constData(), &depois) != 0 || !MesmoArquivoMesmaVersao(antes, depois))
        return g;
    g.selo = QByteArrayLiteral("dispositivo=") + QByteArray::number(qulonglong(antes.st_dev)) +
             QByteArrayLiteral("\r\ninode=") + QByteArray::number(qulonglong(antes.st_ino)) +
             QByteArrayLiteral("\r\nalteracao=") + QByteArray::number(qlonglong(antes.st_ctim.tv_sec)) + '.' +
             QByteArray::number(qlonglong(antes.st_ctim.tv_nsec)).rightJustified(9, '0') +
             QByteArrayLiteral("\r\n") + LinhaDoDigesto(g.conteudo);
    return g;
}

bool ConteudoDoSelo(const QByteArray& conteudo) {
    QByteArray selo;
    try {
        selo = LeArquivoDeCaminhos(caminhoAplicacao + kSeloGerenciador);
    } catch (const Erro&) {
        return false;
    }
    const QByteArray linha = LinhaDoDigesto(conteudo);
    return selo.startsWith(linha) || selo.contains("\n" + linha);
}

bool GerenciadorSelado(const GerenciadorNoDisco& g) {
    if (!g.selo)
        return false;
    try {
        return LeArquivoDeCaminhos(caminhoAplicacao + kSeloGerenciador) == *g.selo;
    } catch (const Erro&) {
        return false;
    }
}

bool ContadorValido(const QString& valor) {
    if (valor.isEmpty() || valor.size() > 15)
        return false;
    for (const QChar c : valor)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString MotivoContadorIlegivel(const QByteArray& conteudo) {
    return LeContador(conteudo).motivo;
}

QString ContadorGravado() {
    ConfereLugarGerenciador(ContadorRecusado);
    const QString arquivo = ArquivoGerenciador();
    QByteArray conteudo;
    try {
        conteudo = LeArquivoDeCaminhos(arquivo);
    } catch (const Erro&) {
        // What cannot be read at all is the clerk's to move, told as the writers tell it.
        ConfereLeituraGerenciador(arquivo);
        throw;
    }
    // The number is the history's to tell, never the clerk's: a line left without one makes the
    // counter unsure, and the next send reads it from the history.
    const QString corrija = QStringLiteral(
        " Corrija o arquivo, ou deixe nele a linha contadorNubrixel= sem número: o contador de transmissões "
        "será então conferido no histórico de arquivos enviados antes da próxima transmissão; nenhum "
        "arquivo foi transmitido.");
    if (const QString ilegivel = MotivoContadorIlegivel(conteudo); !ilegivel.isEmpty())
        throw Erro(ContadorRecusado, MotivoContadorIlegivel(arquivo, ilegivel) + corrija);
    const std::optional<QString> gravado = ValorDoContador(conteudo);
    // An empty file, or a counter line without a number: the value the start-up took stands when it
    // is a counter, else "0" (the counter is then unsure, and the history is asked before the name
    // goes), and the next store writes it.
    const QString valor = gravado && !gravado->isEmpty()     ? *gravado
                          : ContadorValido(contadorNubrixel) ? contadorNubrixel
                                                             : QStringLiteral("0");
    if (!ContadorValido(valor))
        throw Erro(ContadorRecusado, MotivoContadorInvalido(arquivo, valor) + corrija);
    return valor;
}

void GuardaContador(const QString& valor) {
    const QString memoria = contadorNubrixel;
    contadorNubrixel = valor;
    try {
        EscreveGerenciador();
    } catch (...) {
        contadorNubrixel = memoria;
        throw;
    }
}

bool ElevaContador(const QString& valor) {
    if (!ContadorValido(valor))
        return false;
    QString gravado;
    try {
        gravado = ContadorGravado();
    } catch (const Erro&) {
        return false;
    }
    if (valor.toULongLong() <= gravado.toULongLong())
        return false;
    GuardaContador(valor);
    return true;
}

QByteArray SeloGerenciadorAgora() {
    return LeGerenciadorNoDisco().selo.value_or(QByteArray());
}

bool ContadorDeFora() {
    const GerenciadorNoDisco g = LeGerenciadorNoDisco();
    return !GerenciadorSelado(g) || ValorDoContador(g.conteudo).value_or(QString()).isEmpty();
}

bool ContadorIncerto() {
    return MarcaContadorPresente() || ContadorDeFora();
}

bool ContadorIncerto(const QString& dia) {
    return LeMarcaContador().vale(dia) || ContadorDeFora();
}

namespace {

// A day as the names write it (ddmmyy) that is a calendar date: the names' years are this century's.
bool DiaDaMarcaValido(const QString& dia) {
    if (dia.size() != 6 || !std::all_of(dia.cbegin(), dia.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return false;
    return QDate(2000 + dia.mid(4, 2).toInt(), dia.mid(2, 2).toInt(), dia.left(2).toInt()).isValid();
}

QString DiaNaLinha(const QString& dia) {
    return dia.left(2) + QLatin1Char('/') + dia.mid(2, 2) + QLatin1Char('/') + dia.mid(4, 2);
}

const char* LinhaDaCausa(CausaMarca causa) {
    switch (causa) {
    case CausaMarca::Desconhecida:
        return "causa=desconhecida\r\n";
    case CausaMarca::Inicio:
        return "causa=inicio\r\n";
    case CausaMarca::Regravacao:
        return "causa=regravacao\r\n";
    case CausaMarca::Restauracao:
        return "causa=restauracao\r\n";
    case CausaMarca::NumerosAcima:
        return "causa=numeros-acima\r\n";
    }
    return "";
}

const QByteArray kPrimeiraLinha =
    QByteArrayLiteral("O contador de transmissões será conferido no histórico de "
                      "arquivos enviados antes da próxima transmissão");

// What the mark holds, as MarcaContador says: the line for whoever opens it, as it always was (naming
// the day when the mark is for one day's transmissions alone), then its cause of every day, then its
// days. A mark of one cause, or of one day, alone is written as the versions before wrote it.
QByteArray ConteudoMarca(const MarcaContador& m) {
    QByteArray c = kPrimeiraLinha;
    if (!m.geral && m.dias.size() == 1)
        c += (QStringLiteral(" do dia ") + DiaNaLinha(m.dias.front())).toUtf8();
    c += ".\r\n";
    // Unknown alone: the first line alone, as the first versions wrote it.
    if (m.geral && (*m.geral != CausaMarca::Desconhecida || !m.dias.isEmpty()))
        c += LinhaDaCausa(*m.geral);
    if (!m.dias.isEmpty()) {
        c += LinhaDaCausa(CausaMarca::NumerosAcima);
        for (const QString& dia : m.dias)
            c += "dia=" + dia.toLatin1() + "\r\n";
    }
    return c;
}

// The mark `lido` read as the program writes it, or nothing. `escrita`: when it was last written (the
// day of an earlier version's mark of numbers above, which names none).
std::optional<MarcaContador> LeConteudoMarca(const QByteArray& lido, const QDateTime& escrita) {
    if (!lido.startsWith(kPrimeiraLinha) || !lido.endsWith("\r\n"))
        return std::nullopt;
    QList<QByteArray> linhas = lido.chopped(2).split('\n');
    MarcaContador m;
    bool acima = false;
    for (qsizetype k = 1; k < linhas.size(); ++k) {
        QByteArray linha = linhas[k];
        if (!linha.endsWith('\r') && k + 1 < linhas.size())
            return std::nullopt;
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.startsWith("dia=")) {
            const QString dia = QString::fromLatin1(linha.mid(4));
            if (!acima || !DiaDaMarcaValido(dia) || m.dias.contains(dia))
                return std::nullopt;
            m.dias << dia;
            continue;
        }
        // A cause: the one of every day first, at most one; numbers above after it, once, before its days.
        std::optional<CausaMarca> causa;
        for (const CausaMarca c : {CausaMarca::Desconhecida, CausaMarca::Inicio, CausaMarca::Regravacao,
                                   CausaMarca::Restauracao, CausaMarca::NumerosAcima})
            if (linha + "\r\n" == LinhaDaCausa(c))
                causa = c;
        if (!causa || acima || (*causa != CausaMarca::NumerosAcima && m.geral))
            return std::nullopt;
        if (*causa == CausaMarca::NumerosAcima)
            acima = true;
        else
            m.geral = causa;
    }
    if (!acima && !m.geral)
        m.geral = CausaMarca::Desconhecida; // the first line alone
    // Numbers above without a day: the version before days were kept wrote it so, on the day it is about.
    if (acima && m.dias.isEmpty() && !m.geral) {
        if (lido != kPrimeiraLinha + ".\r\n" + LinhaDaCausa(CausaMarca::NumerosAcima) || !escrita.isValid())
            return std::nullopt;
        m.dias << escrita.toLocalTime().toString(QStringLiteral("ddMMyy"));
        return m;
    }
    if (acima && m.dias.isEmpty())
        return std::nullopt;
    if (ConteudoMarca(m) != lido)
        return std::nullopt;
    return m;
}

void GravaMarca(const MarcaContador& m) {
    GravaArquivoAtomico(caminhoAplicacao + kMarcaIncerto, ConteudoMarca(m), 0600);
}

} // namespace

bool MarcaContadorPresente() {
    struct stat st {};
    const QString marca = caminhoAplicacao + kMarcaIncerto;
    return ::lstat(QFile::encodeName(marca).constData(), &st) == 0 || errno != ENOENT;
}

void MarcaContadorIncerto(CausaMarca causa, const QString& dia) {
    const bool doDia = causa == CausaMarca::NumerosAcima;
    if (doDia != !dia.isEmpty() || (doDia && !DiaDaMarcaValido(dia)))
        LancaErro(erros::NomeArquivoInvalido, caminhoAplicacao + kMarcaIncerto +
                                                  QStringLiteral(": dia da marca inválido: «") + dia +
                                                  QStringLiteral("»"));
    MarcaContador m = LeMarcaContador();
    if (doDia) {
        if (!m.dias.contains(dia))
            m.dias << dia;
    } else {
        m.geral = causa;
    }
    GravaMarca(m);
}

CausaMarca CausaDaMarca() {
    return LeMarcaContador().causa();
}

MarcaContador LeMarcaContador() {
    const int fd = ::open(QFile::encodeName(caminhoAplicacao + kMarcaIncerto).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    MarcaContador desconhecida;
    desconhecida.geral = CausaMarca::Desconhecida;
    if (fd < 0)
        return errno == ENOENT ? MarcaContador{} : desconhecida;
    QByteArray lido;
    QDateTime escrita;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The longest mark the program reads, and one byte more to tell a longer one.
        QByteArray buf(MaiorMarcaContador + 1, Qt::Uninitialized);
        qsizetype n = 0;
        while (n < buf.size()) {
            const ssize_t r = ::read(fd, buf.data() + n, size_t(buf.size() - n));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                if (r < 0)
                    n = buf.size();
                break;
            }
            n += r;
        }
        if (n <= MaiorMarcaContador)
            lido = buf.left(n);
        escrita =
            QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    }
    ::close(fd);
    if (lido.isEmpty())
        return desconhecida;
    return LeConteudoMarca(lido, escrita).value_or(desconhecida);
}

void ConfereMarcaContador() {
    struct stat st {};
    const QString marca = caminhoAplicacao + kMarcaIncerto;
    if (::lstat(QFile::encodeName(marca).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Erro(ContadorRecusado,
                   QStringLiteral("No lugar da marca do contador de transmissões (o arquivo ") + marca +
                       QStringLiteral(") há uma pasta, e o programa não pode saber se o contador foi "
                                      "conferido. Mova essa pasta para fora da pasta do programa; nenhum "
                                      "arquivo foi transmitido."));
}

void ConfirmaContador() {
    ConfereMarcaContador();
    const QByteArray marca = QFile::encodeName(caminhoAplicacao + kMarcaIncerto);
    if (::unlink(marca.constData()) != 0) {
        if (errno == ENOENT)
            return;
        LancaErro(erros::AcessoNegado, caminhoAplicacao + kMarcaIncerto + QStringLiteral(": ") +
                                           QString::fromLocal8Bit(std::strerror(errno)));
    }
    const int pasta =
        ::open(QFile::encodeName(caminhoAplicacao).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
}

void ConfirmaContadorDoDia(const QString& dia, const QString& fica) {
    ConfereMarcaContador();
    MarcaContador m = LeMarcaContador();
    const MarcaContador antes = m;
    m.geral.reset();
    m.dias.removeAll(dia);
    if (!fica.isEmpty() && !m.dias.contains(fica))
        m.dias << fica;
    if (!m.presente()) {
        ConfirmaContador();
        return;
    }
    // Nothing it answers: the mark is left exactly as it is.
    if (m.geral == antes.geral && m.dias == antes.dias)
        return;
    GravaMarca(m);
}

} // namespace zub
