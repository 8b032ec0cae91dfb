#include "program/transmission/HistoricoNubrixel.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/BufferBiblioteca.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/FalhaServidor.h"
#include "program/transmission/PonteNubrixel.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

QString sOrdemHistorico;
int iColunaHistorico = 0;
int TempoRespostaConsulta = 30;

namespace {

// The library's answer "nothing to list" to a history or pending-files query.
constexpr int SemRegistros = 510;

QString Pad(const QString& s, int n) {
    return s.leftJustified(n, QLatin1Char(' '), true);
}

// The words that follow the path of what stands at a return file's name and is not the user's own file
// of one name (`st`, looked at without following a link): what it is, and whose.
QString OQueEstaLa(const QString& arquivo, const struct stat& st, int erro) {
    QString oque = ImpedimentoArquivoProprio(arquivo);
    if (oque.isEmpty()) // the user's own regular file, that could not be used
        return QStringLiteral("não pode ser usado (") + TextoCausa(erro) + QStringLiteral(").");
    if (st.st_uid != ::geteuid() && !S_ISREG(st.st_mode))
        oque += QStringLiteral(" Ele pertence a outro usuário.");
    return oque;
}

// What keeps a return file from being used, as far as the way out goes: who can make it usable, and
// whether that is the installation's normal road or something gone wrong.
enum class Impedimento {
    DoUsuario,      // the user's own entry, in a folder they may change: they can take it away
    DeOutro,        // another user's entry at the name, which the program never touches
    SemPermissao,   // a folder the user may not write in, by its permissions (a system-wide installation)
    SomenteLeitura, // a read-only disk
    DiscoCheio,     // no room, or the user's quota used up
    Outro,          // anything else (a folder gone, a failing disk, a file changed while opened)
};

// Taking the name `arquivo` for a query's pages: the file, emptied and open for reading and writing,
// or why it cannot be used.
struct LugarRetorno {
    int fd = -1;
    QString impedimento; // words that follow the path
    bool algoLa = false; // something stands at the name, and is left as it was
    Impedimento tipo = Impedimento::Outro;
    bool pastaFechada = false; // the user may not write in its folder, by its permissions
};

// Whether the folder of `arquivo` is there and its permissions (or an owner-only folder above it) keep
// the user from making or removing an entry in it; a read-only disk is not this.
bool PastaSemPermissao(const QString& arquivo) {
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    return ::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Whether the user may take away the entry at `arquivo` themselves: their own, in a folder they may
// write in (a read-only disk or another user's folder is not).
bool UsuarioPodeTirar(const QString& arquivo, const struct stat& st) {
    if (st.st_uid != ::geteuid())
        return false;
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    return ::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// What `arquivo` failed with (`erro`, 0 for no system failure) means for the way out: another user's
// entry (`deOutro`) and one the user can take away (`doUsuario`) first, then the disk, then a folder
// the user may not write in, which only a refusal of permission shows.
LugarRetorno Impedido(const QString& arquivo, QString impedimento, bool algoLa, int erro, bool deOutro,
                      bool doUsuario) {
    const bool fechada = PastaSemPermissao(arquivo);
    Impedimento tipo = Impedimento::Outro;
    if (doUsuario)
        tipo = Impedimento::DoUsuario;
    else if (deOutro)
        tipo = Impedimento::DeOutro;
    else if (erro == EROFS)
        tipo = Impedimento::SomenteLeitura;
    else if (erro == ENOSPC || erro == EDQUOT)
        tipo = Impedimento::DiscoCheio;
    else if ((erro == EACCES || erro == EPERM) && fechada)
        tipo = Impedimento::SemPermissao;
    return {-1, std::move(impedimento), algoLa, tipo, fechada};
}

LugarRetorno AlgoLa(const QString& arquivo, const struct stat& st, int erro) {
    return Impedido(arquivo, OQueEstaLa(arquivo, st, erro), true, erro, st.st_uid != ::geteuid(),
                    UsuarioPodeTirar(arquivo, st));
}

LugarRetorno NaoFeito(const QString& arquivo, int erro) {
    return Impedido(arquivo, QStringLiteral("não pôde ser feito (") + TextoCausa(erro) + QStringLiteral(")."),
                    false, erro, false, false);
}

// Only the user's own regular file of one name is emptied where it stands, and made owner-only. The
// user's own entry of any other kind (a link, a FIFO, a second name of a file) loses the name, and a new
// file is made owner-only whatever the umask. What is another user's, whatever it is, and what the name
// cannot be taken from (a folder), is never opened, written, emptied nor removed: it stays exactly as it
// was. A file that cannot be made there (a folder missing, read-only or another user's, a full disk) is
// told as such. Raises nothing.
LugarRetorno TomaLugarRetorno(const QString& arquivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat st {};
    if (::lstat(nome.constData(), &st) == 0) {
        if (st.st_uid != ::geteuid())
            return AlgoLa(arquivo, st, 0);
        if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
            const int fd = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) {
                // The file opened is the one looked at, still the user's own of one name.
                struct stat aberto {};
                if (::fstat(fd, &aberto) != 0 || aberto.st_dev != st.st_dev || aberto.st_ino != st.st_ino ||
                    !S_ISREG(aberto.st_mode) || aberto.st_uid != ::geteuid() || aberto.st_nlink != 1) {
                    ::close(fd);
                    return Impedido(arquivo, QStringLiteral("mudou enquanto era aberto."), true, 0, false,
                                    false);
                }
                if (::ftruncate(fd, 0) == 0 && ::fchmod(fd, 0600) == 0)
                    return {fd, {}, false, Impedimento::Outro, false};
                const int erro = errno;
                ::close(fd);
                return AlgoLa(arquivo, st, erro);
            }
        }
        // The user's own entry that is no file of one name, or a file of theirs that cannot be opened.
        if (::unlink(nome.constData()) != 0 && errno != ENOENT)
            return AlgoLa(arquivo, st, errno);
    } else if (errno != ENOENT) {
        return NaoFeito(arquivo, errno);
    }
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int erro = errno;
        // Something put there meanwhile: told as what it is, and left as it is.
        if (erro == EEXIST && ::lstat(nome.constData(), &st) == 0)
            return AlgoLa(arquivo, st, erro);
        return NaoFeito(arquivo, erro);
    }
    if (::fchmod(fd, 0600) != 0) {
        const int erro = errno;
        ::close(fd);
        return NaoFeito(arquivo, erro);
    }
    return {fd, {}, false, Impedimento::Outro, false};
}

// Where the history goes when the client folder's return file cannot be made or used: the program
// folder, which is the user's own.
QString ArquivoRetornoAlternativo() {
    return ComBarra(caminhoAplicacao) + QStringLiteral("qntretorno.xml");
}

// The way out of a return file that cannot be used (`lugar`, at `arquivo`): what makes it usable again,
// and who can do it; `quem` installed the program its folder belongs to. Never a setting the program does
// not let the clerk change (the client folder is not chosen in the options).
QString Saida(const LugarRetorno& lugar, const QString& arquivo, const QString& quem) {
    const QString pasta = QFileInfo(arquivo).absolutePath();
    switch (lugar.tipo) {
    case Impedimento::DoUsuario:
        return QStringLiteral("Tire-o de lá.");
    case Impedimento::DeOutro:
        return QStringLiteral("Peça a ") + quem + QStringLiteral(" que o tire de lá") +
               (lugar.pastaFechada ? QStringLiteral(" e lhe dê permissão de gravação na pasta ") + pasta
                                   : QString()) +
               QLatin1Char('.');
    case Impedimento::SemPermissao:
        return QStringLiteral("Peça a ") + quem + QStringLiteral(" permissão de gravação na pasta ") + pasta +
               QLatin1Char('.');
    case Impedimento::SomenteLeitura:
        return QStringLiteral("Peça a quem cuida deste computador que deixe gravável o disco da pasta ") +
               pasta + QLatin1Char('.');
    case Impedimento::DiscoCheio:
        return QStringLiteral("Libere espaço no disco da pasta ") + pasta + QLatin1Char('.');
    case Impedimento::Outro:
        break;
    }
    return QStringLiteral("Se isso se repetir, peça a ") + quem + QStringLiteral(" que confira a pasta ") +
           pasta + QLatin1Char('.');
}

QString QuemInstalouNubrixel() {
    return QStringLiteral("quem instalou o Nubrixel");
}

QString QuemInstalouPrograma() {
    return QStringLiteral("quem instalou o ZubWin");
}

// The installation's own road: the client folder is not the user's to write in (a system-wide
// installation), or another user's entry stands at the return file's name. Nothing is wrong and
// nothing waits on the clerk, so it is told once in the run for that folder and that cause; a folder
// that comes back to use forgets it, so that its next failure is told again. Everything else (a
// read-only or full disk, a write failing during a query, the clerk's own entry in the way) is told
// each time it is met.
bool CaminhoDaInstalacao(Impedimento tipo) {
    return tipo == Impedimento::SemPermissao || tipo == Impedimento::DeOutro;
}

// The installation's road told in this run: the client folder's return file, why it is not used, and
// the file used instead.
QSet<QString>& AvisosDaInstalacao() {
    static QSet<QString> avisos;
    return avisos;
}

void EsqueceAvisosDe(const QString& cliente) {
    const QString prefixo = cliente + QLatin1Char('\n');
    AvisosDaInstalacao().removeIf([&prefixo](const QString& a) { return a.startsWith(prefixo); });
}

// Whether a run of a query brought the whole list: the service ended it, or had nothing to list.
bool ConsultaInteira(const ResultadoConsulta& r) {
    return !r.limite && (r.codigo == 1 || (r.codigo == SemRegistros && r.respondidos == 0));
}

// A query's pages, written into the return file and read back from it through one opening, so that
// what is read is what was written. The client folder's file, emptied; or, whenever that one cannot be
// made, used or written (what stands at its name is not the program's to use, the folder is not the
// user's to write in, a read-only or full disk), the program folder's: the history is read all the
// same, what stood there stays as it was, and a plain box tells it once the query has run.
class ArquivoRetorno {
public:
    // Raises RecusaExplicada when neither file can be used.
    explicit ArquivoRetorno(const QString& arquivo) : m_cliente(arquivo) {
        const LugarRetorno lugar = TomaLugarRetorno(arquivo);
        if (lugar.fd >= 0) {
            m_caminho = arquivo;
            m_fd = lugar.fd;
            return;
        }
        usaAlternativo(lugar);
    }
    ~ArquivoRetorno() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ArquivoRetorno(const ArquivoRetorno&) = delete;
    ArquivoRetorno& operator=(const ArquivoRetorno&) = delete;

    const QString& caminho() const { return m_caminho; }
    void acrescenta(const QByteArray& bytes) {
        if (const int erro = escreve(bytes)) {
            trocaOuFalha(erro, QStringLiteral("não pôde ser gravado"));
            acrescenta(bytes);
            return;
        }
        m_escrito.append(bytes);
    }
    QByteArray conteudo() {
        QByteArray r;
        char bloco[65536];
        for (off_t pos = 0;;) {
            const ssize_t n = ::pread(m_fd, bloco, sizeof bloco, pos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                trocaOuFalha(errno, QStringLiteral("não pôde ser lido"));
                return conteudo();
            }
            if (n == 0)
                return r;
            r.append(bloco, n);
            pos += n;
        }
    }
    // Once the query has run: when the program folder's file was used, a plain box says why, what the
    // query brought into it, and the way out; the installation's road once in the run, anything else
    // once in the clerk's work.
    void avisa(const ResultadoConsulta& r) const {
        if (m_desteLugar.isEmpty()) {
            EsqueceAvisosDe(m_cliente);
            return;
        }
        const QString onde = m_caminho + QStringLiteral(", que é só seu.");
        const QString lido =
            ConsultaInteira(r) ? QStringLiteral("O histórico foi lido no arquivo ") + onde
            : r.respondidos > 0
                ? QStringLiteral(
                      "O servidor não enviou o histórico inteiro; o que veio foi lido no arquivo ") +
                      onde
                : QStringLiteral(
                      "A consulta ao servidor não trouxe o histórico; quando trouxer, ele será lido "
                      "no arquivo ") +
                      onde;
        const QString saida = Saida(m_lugar, m_cliente, QuemInstalouNubrixel());
        if (!CaminhoDaInstalacao(m_lugar.tipo)) {
            AvisoExplicado(m_desteLugar + QLatin1Char(' ') + lido + QLatin1Char(' ') + saida);
            return;
        }
        const QString chave = m_cliente + QLatin1Char('\n') + m_desteLugar + QLatin1Char('\n') + m_caminho;
        if (AvisosDaInstalacao().contains(chave))
            return;
        AvisosDaInstalacao().insert(chave);
        AvisoExplicado(
            m_desteLugar + QLatin1Char(' ') + lido +
            QStringLiteral(" Não é preciso fazer nada: o programa seguirá lendo o histórico nesse "
                           "arquivo, e este aviso não se repete enquanto o programa estiver aberto. "
                           "Se quiser que o histórico seja lido na pasta do Nubrixel, ") +
            saida.left(1).toLower() + saida.mid(1));
    }

private:
    // 0, or the cause of a failed write.
    int escreve(const QByteArray& bytes) {
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + feito, size_t(bytes.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            feito += n;
        }
        return 0;
    }
    // The client folder's file failed (`oque`, for `erro`): the pages written so far go on in the
    // program folder's, and the client's, which is the user's own, is left empty. The program folder's
    // failing: refused.
    void trocaOuFalha(int erro, const QString& oque) {
        const QString causa = QStringLiteral(" (") + TextoCausa(erro) + QStringLiteral(").");
        if (!m_desteLugar.isEmpty())
            recusa(Impedido(m_caminho, oque + causa, false, erro, false, false));
        if (m_caminho == ArquivoRetornoAlternativo())
            throw Erro(RecusaExplicada,
                       QStringLiteral("O histórico de transmissões não pôde ser lido: o arquivo ") +
                           m_caminho + QStringLiteral(", onde ele é gravado, falhou") + causa +
                           QLatin1Char(' ') +
                           Saida(Impedido(m_caminho, {}, false, erro, false, false), m_caminho,
                                 QuemInstalouPrograma()));
        // Left empty, so that it holds no part of a list; a failure here leaves it as the query left it.
        const int vazio = ::ftruncate(m_fd, 0);
        static_cast<void>(vazio);
        ::close(m_fd);
        m_fd = -1;
        usaAlternativo(Impedido(m_cliente, oque + causa, false, erro, false, false));
        if (const int e = escreve(m_escrito))
            trocaOuFalha(e, QStringLiteral("não pôde ser gravado"));
    }
    void usaAlternativo(const LugarRetorno& lugar) {
        m_desteLugar =
            QStringLiteral("O arquivo do histórico de transmissões ") + m_cliente + QLatin1Char(' ') +
            lugar.impedimento +
            (lugar.algoLa ? QStringLiteral(" O programa não grava nada nele nem no lugar dele, e ele "
                                           "continua como estava.")
                          : QString());
        m_lugar = lugar;
        const QString alternativo = ArquivoRetornoAlternativo();
        if (alternativo == m_cliente)
            throw Erro(RecusaExplicada, m_desteLugar +
                                            QStringLiteral(" O histórico de transmissões não pôde ser "
                                                           "lido. ") +
                                            Saida(m_lugar, m_cliente, QuemInstalouNubrixel()));
        const LugarRetorno outro = TomaLugarRetorno(alternativo);
        m_caminho = alternativo;
        if (outro.fd < 0)
            recusa(outro);
        m_fd = outro.fd;
    }
    // The program folder's file cannot be used either (`outro`): its way out is the one that lets the
    // history be read at once.
    [[noreturn]] void recusa(const LugarRetorno& outro) const {
        throw Erro(RecusaExplicada,
                   m_desteLugar + QStringLiteral(" O arquivo ") + m_caminho +
                       QStringLiteral(", onde o programa o leria, também não pôde ser usado: ele ") +
                       outro.impedimento +
                       (outro.algoLa ? QStringLiteral(" Nada foi gravado nele.") : QString()) +
                       QStringLiteral(" O histórico de transmissões não pôde ser lido. ") +
                       Saida(outro, m_caminho, QuemInstalouPrograma()));
    }

    QString m_cliente; // the client folder's return file
    QString m_caminho; // the file in use
    int m_fd = -1;
    QByteArray m_escrito; // what the query wrote so far
    QString m_desteLugar; // why the client folder's file is not used; empty while it is
    LugarRetorno m_lugar; // the same, for the way out
};

QString Dica() {
    return QStringLiteral(
        "DICA: para facilitar a localização dos arquivos na pasta, exiba-os na próxima janela em forma de "
        "lista com detalhes. Será exibida uma coluna com a data dos arquivos. É possível classificar os "
        "arquivos por data, clicando no título dessa coluna.");
}

QString RemoverQuandoQuiser() {
    return QStringLiteral(" Você pode remover os arquivos desta pasta quando quizer.");
}

bool HaGerenciadorArquivos() {
    const auto& ha = ganchosTransmissao().haGerenciadorArquivos;
    return !ha || ha();
}

// Where the files are when no window can show them.
void SemGerenciadorArquivos(const QString& pasta) {
    MsgBox(QStringLiteral("Não há um gerenciador de arquivos disponível neste computador para abrir a pasta. "
                          "Os arquivos ficam em:\n") +
               pasta,
           Botoes::OK, Icone::Informacao);
}

void AbrePasta(const QString& pasta) {
    const auto& abre = ganchosTransmissao().abrePasta;
    if (!HaGerenciadorArquivos() || (abre && !abre(pasta)))
        SemGerenciadorArquivos(pasta);
}

void ExplicaEAbre(const QString& primeira, const QString& pasta) {
    if (!HaGerenciadorArquivos()) {
        SemGerenciadorArquivos(pasta);
        return;
    }
    MsgBox(primeira + QLatin1Char('\n') + RemoverQuandoQuiser() + QStringLiteral("\n\n***\n") + Dica() +
               QStringLiteral("\n***\n"),
           Botoes::OK, Icone::Informacao);
    AbrePasta(pasta);
}

} // namespace

void ReiniciaAvisosRetorno() {
    AvisosDaInstalacao().clear();
}

QString ArquivoRetornoAtual() {
    return caminhoNubrixel + QStringLiteral("qntretorno.xml");
}

QString MontaDadosConsultaNubrixel(const QString& nome, int& tamanho) {
    QString d = Pad(nome, 200);
    const bool pendentes = nome == QLatin1String(ConsultaPendentes);
    d += nome == QLatin1String(ConsultaEnviados) ? QStringLiteral("<tam_pref>16</tam_pref>")
                                                 : QStringLiteral("<tam_pref>17</tam_pref>");
    d += QStringLiteral("<cod_prest>") + sCodigoNubrixel + QStringLiteral("</cod_prest>");
    if (!pendentes)
        d += QStringLiteral("<datain>01072000</datain><horain>000001</horain>"
                            "<datafim>30122401</datafim><horafim>235959</horafim>");
    tamanho = int(d.size());
    return Pad(d, QNT500_TAM_DADOS);
}

namespace {

// ConsultaNubrixel, and in `lido`, when asked, what the return file holds at its end.
ResultadoConsulta ConsultaNoArquivoRetorno(const QString& nome, QByteArray* lido) {
    int tamanho = 0;
    QByteArray dados = Cp(MontaDadosConsultaNubrixel(nome, tamanho));
    dados.append('\0');
    // The return file follows the client folder in use, not the one of the start-up.
    const auto arquivo = std::make_unique<ArquivoRetorno>(ArquivoRetornoAtual());
    arquivoRetornoNubrixel = arquivo->caminho();

    const QByteArray usuario = Cp(Pad(sCodigoUsuarioPadrao + QStringLiteral("  "), 14));
    const QByteArray ticket = Cp(sTicketRequisicao);
    const QByteArray nomeTransacao = Cp(Pad(nome, 40));
    ResultadoConsulta r;
    int32_t continuacao = 0;
    std::optional<JanelaPedidosServidor> janela;
    janela.emplace(nome == QLatin1String(ConsultaPendentes)
                       ? QStringLiteral("Nubrixel consultando os arquivos a receber")
                       : QStringLiteral("Nubrixel consultando o histórico"));
    do {
        // A service that never clears its flag would hold the caller and grow the return file
        // without end.
        if (r.respondidos == LimitePaginasConsulta) {
            r.limite = true;
            break;
        }
        BufferMensagem m = MensagemEmBranco();
        int32_t tam = tamanho;
        const int codigo =
            EnvRecDadosCliAplic(QNT500_TAM_DADOS, TempoRespostaConsulta, &tam, &continuacao, "qnt",
                                "W0QNT360", "QNT360", "1000", "ZUBORA", usuario.constData(),
                                ticket.constData(), nomeTransacao.constData(), m.data(), dados.data());
        r.codigo = codigo;
        if (codigo != 1) {
            // The library leaves the flag of the previous reply: asking again would repeat the
            // same failure without end.
            r.mensagem = Texto(m).trimmed();
            break;
        }
        ++r.respondidos;
        tam = std::clamp<int32_t>(tam, 0, QNT500_TAM_DADOS);
        if (tam > 200)
            arquivo->acrescenta(dados.mid(200, tam - 200));
        // A continuation carries the reply back as it came.
        tamanho = tam;
    } while (continuacao != 0);
    janela.reset();
    if (lido)
        *lido = arquivo->conteudo();
    // The pages may have gone on in the program folder's file.
    arquivoRetornoNubrixel = arquivo->caminho();
    arquivo->avisa(r);
    return r;
}

} // namespace

ResultadoConsulta ConsultaNubrixel(const QString& nome) {
    return ConsultaNoArquivoRetorno(nome, nullptr);
}

QString RegistroHistorico::nomeArquivo() const {
    const qsizetype barra =
        std::max(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\')));
    return arquivo.mid(barra + 1);
}

namespace {

// The elements a record of the history has, in the order of RegistroHistorico's fields.
constexpr QLatin1String TagsHistorico[] = {
    QLatin1String("Rot"),  QLatin1String("DMATransm"), QLatin1String("HMSTransm"), QLatin1String("ArqDest"),
    QLatin1String("Modo"), QLatin1String("Tam"),       QLatin1String("CodTrans")};

QString& CampoHistorico(RegistroHistorico& r, int tag) {
    QString* campos[] = {&r.rot, &r.data, &r.hora, &r.arquivo, &r.modo, &r.tamanho, &r.tipo};
    return *campos[tag];
}

int TagHistorico(QStringView nome) {
    for (int t = 0; t < int(std::size(TagsHistorico)); ++t)
        if (nome == TagsHistorico[t])
            return t;
    return -1;
}

// What one line holds of the ends of elements, found in one pass over it the first time an element the
// reader does not know opens there: where each end tag ("</name>", a name of no blank or "/") begins, by
// name, and where each tag of a record ("<Rot>", "</Rot>"...) begins. Each question on the line is then
// answered by a search in these positions, never by reading the line again: the reading of a line costs
// what its length does, whatever the tags it holds.
class FinsDaLinha {
public:
    explicit FinsDaLinha(QStringView linha) {
        const qsizetype n = linha.size();
        for (qsizetype p = 0; p + 1 < n; ++p) {
            if (linha[p] != QLatin1Char('<'))
                continue;
            if (linha[p + 1] != QLatin1Char('/')) {
                if (AbreRegistro(linha.mid(p + 1)))
                    m_registro.append(p);
                continue;
            }
            // The name ends at the first blank, "/" or ">"; only ">" makes it an end tag. No two names
            // share a character (a name holds no "/"), so the line is read once by them all.
            qsizetype q = p + 2;
            while (q < n && linha[q] != QLatin1Char('>') && linha[q] != QLatin1Char('/') &&
                   !linha[q].isSpace())
                ++q;
            if (q == p + 2 || q == n || linha[q] != QLatin1Char('>'))
                continue;
            const QStringView nome = linha.mid(p + 2, q - p - 2);
            m_fins[nome].append(p);
            if (TagHistorico(nome) >= 0)
                m_registro.append(p);
        }
    }
    // Where the first "</nome>" at `de` or after it begins; -1 when there is none.
    qsizetype fim(QStringView nome, qsizetype de) const {
        const auto it = m_fins.constFind(nome);
        if (it == m_fins.constEnd())
            return -1;
        const auto k = std::lower_bound(it->cbegin(), it->cend(), de);
        return k == it->cend() ? -1 : *k;
    }
    // A tag of a record begins at `de` or after it and before `ate`.
    bool registroEntre(qsizetype de, qsizetype ate) const {
        const auto k = std::lower_bound(m_registro.cbegin(), m_registro.cend(), de);
        return k != m_registro.cend() && *k < ate;
    }

private:
    // `resto` begins with the name of a record's tag and its ">".
    static bool AbreRegistro(QStringView resto) {
        for (const QLatin1String nome : TagsHistorico) {
            if (resto.size() > nome.size() && resto.startsWith(nome) &&
                resto[nome.size()] == QLatin1Char('>'))
                return true;
        }
        return false;
    }
    QHash<QStringView, QList<qsizetype>> m_fins;
    QList<qsizetype> m_registro;
};

// Where reading goes on after the tag of no record that opens at `inicio` and closes at `fim`: an
// element the reader does not know is passed over with its text, up to its end on the same line, as
// the protocol's own reader does; a tag alone, one that closes itself, and one whose element holds a
// record's tag are passed over by themselves (what follows them is read). `fins` is the line's, made
// the first time it is needed.
qsizetype FimElementoDesconhecido(const QString& linha, qsizetype inicio, qsizetype fim,
                                  std::optional<FinsDaLinha>& fins) {
    const QStringView marca = QStringView(linha).mid(inicio + 1, fim - inicio - 1);
    qsizetype n = 0;
    while (n < marca.size() && !marca[n].isSpace() && marca[n] != QLatin1Char('/'))
        ++n;
    if (n == 0 || marca.endsWith(QLatin1Char('/')) || !marca[0].isLetter())
        return fim + 1;
    if (!fins)
        fins.emplace(linha);
    const qsizetype f = fins->fim(marca.left(n), fim + 1);
    if (f < 0 || fins->registroEntre(fim + 1, f))
        return fim + 1;
    return f + n + 3;
}

} // namespace

LeituraHistorico LeHistorico(const QByteArray& conteudo) {
    LeituraHistorico l;
    const auto falha = [&l](int linha, const QString& porque) {
        l.registros.clear();
        l.porque = QStringLiteral("linha %1: ").arg(linha) + porque;
        return l;
    };
    QList<RegistroHistorico>& rs = l.registros;
    std::array<bool, std::size(TagsHistorico)> tem{};
    const QList<QByteArray> linhas = DivideLinhas(conteudo);
    bool texto = false;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString linha = DeCp1252(linhas[n]);
        const int numero = int(n + 1);
        std::optional<FinsDaLinha> fins;
        qsizetype i = 0;
        for (;;) {
            while (i < linha.size() && linha[i].isSpace())
                ++i;
            if (i == linha.size())
                break;
            texto = true;
            if (linha[i] != QLatin1Char('<'))
                return falha(numero, QStringLiteral("texto fora de um elemento"));
            const qsizetype fim = linha.indexOf(QLatin1Char('>'), i);
            if (fim < 0)
                return falha(numero, QStringLiteral("marca sem fim"));
            const QStringView marca = QStringView(linha).mid(i + 1, fim - i - 1);
            if (marca.startsWith(QLatin1Char('/'))) {
                if (TagHistorico(marca.mid(1)) >= 0)
                    return falha(numero,
                                 QLatin1Char('<') + marca.toString() + QStringLiteral("> sem abertura"));
                i = fim + 1; // the end of an element of no record
                continue;
            }
            const int tag = TagHistorico(marca);
            if (tag < 0) {
                i = FimElementoDesconhecido(linha, i, fim, fins);
                continue;
            }
            const QString nome = TagsHistorico[tag];
            const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
            const qsizetype f = linha.indexOf(fecha, fim + 1);
            if (f < 0)
                return falha(numero, QLatin1Char('<') + nome + QStringLiteral("> sem fim"));
            const QString valor = linha.mid(fim + 1, f - fim - 1);
            if (valor.contains(QLatin1Char('<')) || valor.contains(QLatin1Char('>')))
                return falha(numero, QLatin1Char('<') + nome + QStringLiteral("> com uma marca dentro"));
            if (tag == 0) {
                rs.append(RegistroHistorico{});
                for (int t = 0; t < int(std::size(TagsHistorico)); ++t)
                    CampoHistorico(rs.back(), t) = NaoEncontradoXML;
                tem.fill(false);
            } else if (rs.isEmpty()) {
                return falha(numero, QLatin1Char('<') + nome + QStringLiteral("> antes do primeiro <Rot>"));
            }
            if (tem[tag])
                return falha(numero, QStringLiteral("dois <") + nome +
                                         QStringLiteral("> no registro %1").arg(rs.size()));
            tem[tag] = true;
            CampoHistorico(rs.back(), tag) = valor.trimmed();
            i = f + fecha.size();
        }
    }
    // Tags that hold no record are no history, not an empty one.
    if (texto && rs.isEmpty())
        return falha(int(linhas.size()), QStringLiteral("nenhum registro"));
    return l;
}

namespace {

QString ListaDaConsulta(const QString& nome) {
    return nome == QLatin1String(ConsultaEnviados) ? QStringLiteral("dos arquivos enviados")
                                                   : QStringLiteral("dos arquivos recebidos");
}

// Why a query did not bring its whole list, empty when it did.
QString FaltaNaConsulta(const ResultadoConsulta& r, const QString& lista) {
    const QString inteira = QStringLiteral("o servidor não enviou a lista inteira ") + lista;
    if (r.limite)
        return inteira + QStringLiteral(": ela não terminou em %1 páginas").arg(LimitePaginasConsulta);
    if (r.codigo == 1 || (r.codigo == SemRegistros && r.respondidos == 0))
        return {};
    const QString depois = QStringLiteral(": depois de %1 página(s), ").arg(r.respondidos);
    if (r.codigo == SemRegistros)
        return inteira + depois + QStringLiteral("o servidor perdeu a continuação da lista");
    if (r.respondidos == 0)
        return QStringLiteral("não foi possível obter do servidor a lista ") + lista;
    // The server answered the first page: what ended the list is told as it happened, never as a
    // connection that could not be made.
    if (r.codigo == CodigoTempoEsgotado)
        return inteira + depois + QStringLiteral("o servidor deixou de responder");
    if (FalhaDeTransporte(r.codigo))
        return inteira + depois + QStringLiteral("a conexão com o servidor caiu");
    return inteira + depois + QStringLiteral("o servidor respondeu com uma falha");
}

} // namespace

HistoricoServidor ConsultaHistorico(const QString& nome) {
    QByteArray conteudo;
    const ResultadoConsulta r = ConsultaNoArquivoRetorno(nome, &conteudo);
    return LeConsultaHistorico(r, nome, conteudo);
}

HistoricoServidor LeConsultaHistorico(const ResultadoConsulta& consulta, const QString& nome,
                                      const QByteArray& conteudo) {
    HistoricoServidor h;
    h.consulta = consulta;
    const QString lista = ListaDaConsulta(nome);
    h.falta = FaltaNaConsulta(h.consulta, lista);
    LeituraHistorico l = LeHistorico(conteudo);
    h.registros = std::move(l.registros);
    if (!l.legivel()) {
        const QString ilegivel = QStringLiteral("a lista ") + lista +
                                 QStringLiteral(" que o servidor enviou não pôde ser lida (") + l.porque +
                                 QLatin1Char(')');
        h.falta = h.falta.isEmpty() ? ilegivel : h.falta + QStringLiteral("; ") + ilegivel;
    }
    return h;
}

PresencaHistorico ArquivoNoHistorico(const QString& nome) {
    PresencaHistorico p;
    HistoricoServidor h;
    try {
        h = ConsultaHistorico(QLatin1String(ConsultaEnviados));
    } catch (const Erro& e) {
        p.mensagem = e.descricao();
        return p;
    }
    return PresencaNoHistorico(h, nome);
}

QString HistoricoIncompleto(const HistoricoServidor& h) {
    if (h.falta.isEmpty())
        return {};
    const ResultadoConsulta& r = h.consulta;
    const bool erro = r.codigo != 1 && r.codigo != SemRegistros;
    if (!erro)
        return h.falta + QLatin1Char('.');
    if (r.respondidos == 0)
        return TextoFalhaServidor(r.codigo, r.mensagem, false);
    // The library's words for a connection lost speak of one that could not be made: only its code.
    if (FalhaDeTransporte(r.codigo))
        return h.falta + QStringLiteral(" (erro Nubrixel %1).").arg(r.codigo, 3, 10, QLatin1Char('0'));
    return h.falta + QStringLiteral(". ") + TextoFalhaServidor(r.codigo, r.mensagem, false);
}

bool ServidorInalcancavel(const HistoricoServidor& h) {
    const int codigo = h.consulta.codigo;
    return h.consulta.respondidos == 0 && (FalhaDeConexao(codigo) || codigo == CodigoTempoEsgotado);
}

PresencaHistorico PresencaNoHistorico(const HistoricoServidor& h, const QString& nome) {
    PresencaHistorico p;
    // Only a whole list can say a file is not there: what a part of it shows is not asked.
    p.mensagem = HistoricoIncompleto(h);
    p.semConexao = ServidorInalcancavel(h);
    if (!p.mensagem.isEmpty())
        return p;
    QString duvida;
    for (qsizetype k = 0; k < h.registros.size(); ++k) {
        const RegistroHistorico& g = h.registros[k];
        const QString modo = g.modo.trimmed().toUpper();
        const bool semNome = g.arquivo == NaoEncontradoXML || g.nomeArquivo().isEmpty();
        const bool mesmoNome = !semNome && g.nomeArquivo().compare(nome, Qt::CaseInsensitive) == 0;
        if (mesmoNome && modo == QLatin1String("E")) {
            p.caso = PresencaHistorico::Listado;
            return p;
        }
        // A record that may be the file sent, without saying so.
        if (duvida.isEmpty() && (semNome || (mesmoNome && modo != QLatin1String("R"))))
            duvida = QStringLiteral("o registro %1 do histórico de arquivos enviados não diz ").arg(k + 1) +
                     (semNome ? QStringLiteral("o nome do arquivo.")
                              : QStringLiteral("se o arquivo foi enviado ou recebido (modo \"") + g.modo +
                                    QStringLiteral("\")."));
    }
    if (!duvida.isEmpty()) {
        p.mensagem = duvida;
        return p;
    }
    p.caso = PresencaHistorico::NaoListado;
    return p;
}

const QString& LinhaHistorico::coluna(int c) const {
    switch (c) {
    case 1:
        return arquivo;
    case 2:
        return modo;
    case 3:
        return tamanho;
    case 4:
        return tipo;
    default:
        return dataHora;
    }
}

LinhaHistorico LinhaDoRegistro(const RegistroHistorico& registro) {
    LinhaHistorico linha;
    linha.dataHora = registro.data + QStringLiteral(" - ") + registro.hora;
    linha.arquivo = registro.arquivo;
    linha.modo = registro.modo == QLatin1String("E")   ? QStringLiteral("enviado")
                 : registro.modo == QLatin1String("R") ? QStringLiteral("recebido")
                                                       : registro.modo;
    linha.tamanho = registro.tamanho + QStringLiteral(" KB");
    linha.tipo = registro.tipo;
    return linha;
}

QString ChaveOrdenacaoHistorico(const QString& texto, int coluna) {
    switch (coluna) {
    case 0:
        return texto.mid(6, 4) + texto.mid(3, 2) + texto.left(2) + texto.mid(13, 2) + texto.mid(16, 2) +
               texto.mid(19, 2);
    case 1:
        return texto.toUpper();
    case 3: {
        const double v = std::round(ValorNumerico(texto.left(std::max<qsizetype>(0, texto.size() - 3))));
        const QString digitos = QStringLiteral("%1").arg(qint64(std::fabs(v)), 12, 10, QLatin1Char('0'));
        return v < 0 ? QLatin1Char('-') + digitos : digitos;
    }
    default:
        return texto;
    }
}

void OrdenaLinhasHistorico(LinhasHistorico& linhas, int coluna, const QString& ordem) {
    const bool crescente = ordem.toUpper() == QLatin1String("C");
    QList<std::pair<QString, LinhaHistorico>> chaves;
    chaves.reserve(linhas.size());
    for (const LinhaHistorico& l : linhas)
        chaves.append({ChaveOrdenacaoHistorico(l.coluna(coluna), coluna), l});
    // Stable, as the exchange of neighbours only on a strict difference is.
    std::stable_sort(chaves.begin(), chaves.end(), [crescente](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        return crescente ? c < 0 : c > 0;
    });
    for (qsizetype i = 0; i < linhas.size(); ++i)
        linhas[i] = chaves[i].second;
}

bool FiltroHistorico::passa(const LinhaHistorico& linha) const {
    if (!linha.arquivo.toUpper().contains(nome.toUpper()))
        return false;
    const QDate dataLinha = QDate::fromString(linha.dataHora.left(10), QStringLiteral("dd/MM/yyyy"));
    auto confere = [&](const QString& caixa, bool inicial) {
        const QString t = caixa.trimmed();
        if (t.isEmpty())
            return true;
        const QDate d = regional().leData(t);
        if (!d.isValid() || !dataLinha.isValid())
            return false;
        return inicial ? dataLinha >= d : dataLinha <= d;
    };
    return confere(dataInicial, true) && confere(dataFinal, false);
}

void HistoricoNubrixel::ConsultaHistoricoNubrixel(const QString& tipo, bool limpa) {
    AmpulhetaLigada a;
    const bool enviados = tipo.toUpper() == QLatin1String("E");
    const QString nome = QLatin1String(enviados ? ConsultaEnviados : ConsultaRecebidos);
    if (limpa) {
        m_faltas.clear();
        m_mensagemFalha = false;
    }
    HistoricoServidor h;
    try {
        h = ConsultaHistorico(nome);
    } catch (const Erro&) {
        // Nothing listed: the window says the list could not be read; the caller shows why.
        m_faltas << QStringLiteral("a lista ") + ListaDaConsulta(nome) + QStringLiteral(" não pôde ser lida");
        m_mensagemFalha = true;
        if (limpa) {
            m_arquivos.clear();
            m_espelho.clear();
        }
        throw;
    }
    const ResultadoConsulta& r = h.consulta;
    if (!h.falta.isEmpty())
        m_faltas << h.falta;
    if (r.codigo != 1 && r.codigo != SemRegistros) {
        m_mensagemFalha = true;
        Ampulheta(false);
        MsgBox(FalhaAoAlcancarServidor(r.codigo) ? TextoFalhaServidor(r.codigo, r.mensagem)
                                                 : QStringLiteral("ocorreu o erro nubrixel:") + r.mensagem);
        Ampulheta(true);
    }
    if (limpa)
        m_arquivos.clear();
    acrescenta(h.registros);
    CopiaHistoricoEspelho();
    sOrdemHistorico = QStringLiteral("D");
    iColunaHistorico = 0;
    OrdenaHistorico();
    FiltraHistorico();
}

void HistoricoNubrixel::CarregaHistorico(bool limpa) {
    if (limpa)
        m_arquivos.clear();
    const LeituraHistorico l = LeHistorico(LeArquivo(arquivoRetornoNubrixel));
    if (!l.legivel())
        m_faltas << QStringLiteral("a lista que o servidor enviou não pôde ser lida (") + l.porque +
                        QLatin1Char(')');
    acrescenta(l.registros);
}

void HistoricoNubrixel::acrescenta(const QList<RegistroHistorico>& registros) {
    for (qsizetype k = 0; m_arquivos.size() < LimiteHistorico && k < registros.size(); ++k)
        m_arquivos.append(LinhaDoRegistro(registros[k]));
}

void HistoricoNubrixel::CopiaHistoricoEspelho() {
    m_espelho = m_arquivos;
}

void HistoricoNubrixel::FiltraHistorico() {
    m_arquivos.clear();
    for (const LinhaHistorico& l : m_espelho)
        if (filtro.passa(l))
            m_arquivos.append(l);
    OrdenaHistorico();
}

void HistoricoNubrixel::OrdenaHistorico() {
    OrdenaLinhasHistorico(m_arquivos, iColunaHistorico, sOrdemHistorico);
}

void HistoricoNubrixel::ClicaColuna(int coluna) {
    sOrdemHistorico = sOrdemHistorico == QLatin1String("C") ? QStringLiteral("D") : QStringLiteral("C");
    iColunaHistorico = std::clamp(coluna, 0, 4);
    OrdenaHistorico();
}

QString HistoricoNubrixel::contagem() const {
    return QString::number(m_arquivos.size()) + QStringLiteral(" registros.");
}

QString HistoricoNubrixel::aviso() const {
    if (m_faltas.isEmpty())
        return {};
    return QStringLiteral("Histórico não atualizado (") + m_faltas.join(QStringLiteral("; ")) +
           (m_mensagemFalha ? QStringLiteral("; veja a mensagem de erro).") : QStringLiteral(")."));
}

FimRecepcao RecebeArquivosPendentes() {
    AmpulhetaLigada a;
    const auto nadaAReceber = [] {
        Ampulheta(false);
        MsgBox(QStringLiteral("Não há arquivos a receber do ZUB no momento."), Botoes::OK, Icone::Informacao);
        Ampulheta(true);
        return FimRecepcao{FimRecepcao::Nada};
    };
    const ResultadoConsulta r = ConsultaNubrixel(QLatin1String(ConsultaPendentes));
    // The library's "work file not found": the service has nothing waiting.
    if (r.codigo == SemRegistros)
        return nadaAReceber();
    if (r.codigo != 1) {
        Ampulheta(false);
        MsgBox(FalhaAoAlcancarServidor(r.codigo)
                   ? TextoFalhaServidor(r.codigo, r.mensagem)
                   : QStringLiteral("Mensagem Nubrixel:") + QString::number(r.codigo) + QLatin1Char('-') +
                         r.mensagem);
        Ampulheta(true);
        // What the answer listed all the same is received; the reception as a whole failed.
        FimRecepcao fim = r.respondidos > 0 ? RecebeArquivosListados() : FimRecepcao{};
        fim.como = FimRecepcao::Falhou;
        return fim;
    }
    // An answer that lists no file says the same.
    const FimRecepcao fim = r.respondidos > 0 ? RecebeArquivosListados() : FimRecepcao{};
    return fim.como == FimRecepcao::Nada ? nadaAReceber() : fim;
}

FimRecepcao RecebeArquivosListados() {
    const QString arquivo = arquivoRetornoNubrixel;
    FimRecepcao fim;
    for (int k = 0;; ++k) {
        const QString rot = pegaStringXML(arquivo, QStringLiteral("Rot"), k, 0);
        if (rot == NaoEncontradoXML)
            break;
        // Its failure has been shown; the next file follows in any case.
        ++fim.listados;
        if (ExecutaNubrixelDLL(QStringLiteral("r"), rot + QStringLiteral(".rec")) == 1)
            ++fim.recebidos;
    }
    fim.como = fim.listados == 0               ? FimRecepcao::Nada
               : fim.recebidos == fim.listados ? FimRecepcao::Recebidos
                                               : FimRecepcao::Falhou;
    return fim;
}

void RecebeRelatoriosRetorno() {
    const QString explicacao =
        QStringLiteral("O sistema irá verificar se há algum relatório de retorno do ZUB, em relação aos "
                       "arquivos que você enviou.\n"
                       "Após isso o sistema vai abrir a pasta onde ficam armazenados esses relatórios.") +
        RemoverQuandoQuiser() + QStringLiteral("\n\n***\n") + Dica() + QStringLiteral("\n***\n");
    if (MsgBox(explicacao, Botoes::OKCancelar, Icone::Informacao) == Resposta::Cancelar)
        return;
    if (!ExistePasta(caminhoNubrixel)) {
        MsgBox(QStringLiteral("A pasta ") + caminhoNubrixel +
                   QStringLiteral(" não existe. Você deve instalar o programa Nubrixel, e depois informar no "
                                  "ZubWin o local da instalação, no menu 'Ferramentas -> Laudos Online -> "
                                  "Configuração'."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    if (FaltaArquivoParametros(parametros)) {
        MsgBox(QStringLiteral("O arquivo de parâmetro do Nubrixel não foi localizado. Arquivo: ") +
                   parametros + QLatin1Char('.'),
               Botoes::OK, Icone::Critico);
        return;
    }
    // What stands there and cannot be read (a FIFO, a device) is told as what it is, in a plain box.
    if (!Tenta(QStringLiteral("RecebeRelatoriosRetorno"), [&] { LeArquivoParametros(parametros); }))
        return;
    const FimRecepcao fim = RecebeArquivosPendentes();
    switch (fim.como) {
    case FimRecepcao::Recebidos:
        MsgBox(QStringLiteral("Fim da recepção."));
        break;
    case FimRecepcao::Nada:
        break; // said already
    case FimRecepcao::Falhou:
        // The failure has been shown; what did arrive is in the folder.
        if (fim.recebidos == 0)
            return;
        MsgBox(QStringLiteral(
                   "A recepção não foi completa: %1 de %2 arquivos recebidos. Tente receber os demais "
                   "mais tarde.")
                   .arg(fim.recebidos)
                   .arg(fim.listados),
               Botoes::OK, Icone::Exclamacao);
        break;
    }
    AbrePasta(DirDest);
}

void AbrePastaEnviados() {
    ExplicaEAbre(
        QStringLiteral("Esta opção exibe a pasta do seu computador onde ficam armazenados os arquivos "
                       "que você enviou ao ZUB."),
        DirBackup);
}

void AbrePastaRecebidos() {
    ExplicaEAbre(
        QStringLiteral("Esta opção exibe a pasta do seu computador onde ficam armazenados os arquivos "
                       "que você recebe do ZUB."),
        DirDest);
}

} // namespace zub
