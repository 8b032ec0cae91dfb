#include "program/backup/Arquivamento.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/core/Globais.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/ErrosBanco.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <list>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace {

const QString kCRLF = QStringLiteral("\r\n");

using Chave = std::array<qint64, 3>; // Ano, Mes, Numero

[[noreturn]] void ErroArquivo(int e, const QString& caminho) {
    throw Erro(e == ENOSPC || e == EDQUOT ? erros::DiscoCheio : erros::AcessoNegado,
               QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(e)));
}

void Ponto(const GanchosArquivamento& g, const QString& p) {
    if (g.ponto)
        g.ponto(p);
}

qint64 Dia8(const QDate& d) {
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

// The archive file being written: every write checked, the whole content kept to be compared.
class Saida {
public:
    Saida(const GanchosArquivamento& g, QString caminho) : m_g(g), m_caminho(std::move(caminho)) {
        m_fd = CriaObraTravada(m_caminho, O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            ErroArquivo(errno, m_caminho);
    }
    ~Saida() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The record line of the current row of a query (see AcrescentaRegistro), with its line
    // end; written out a block at a time.
    void linha(const DefinicaoRegistro& d, const Linha& r, int primeira) {
        AcrescentaRegistro(m_conteudo, d, r, primeira);
        m_conteudo += "\r\n";
        if (m_conteudo.size() - m_escrito >= kBloco)
            descarrega();
    }
    // Flushed to disk; the file stays open, and so locked as a living writer's, until the
    // archive has its name.
    void fecha() {
        descarrega();
        if (::fsync(m_fd) != 0)
            ErroArquivo(errno, m_caminho);
    }
    const QByteArray& conteudo() const { return m_conteudo; }

private:
    static constexpr qsizetype kBloco = 256 * 1024;

    // Writes what the file does not hold yet.
    void descarrega() {
        while (m_escrito < m_conteudo.size()) {
            const char* b = m_conteudo.constData() + m_escrito;
            const size_t falta = size_t(m_conteudo.size() - m_escrito);
            const ssize_t n = m_g.escreve ? m_g.escreve(m_fd, b, falta) : ::write(m_fd, b, falta);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ErroArquivo(n < 0 ? errno : ENOSPC, m_caminho);
            m_escrito += n;
        }
    }

    const GanchosArquivamento& m_g;
    QString m_caminho;
    int m_fd = -1;
    QByteArray m_conteudo;
    qsizetype m_escrito = 0; // bytes of m_conteudo in the file
};

// A new work file beside the archive's name: "<name>.incompleto-N", after the work files of
// archivings that died are removed.
QString NovoArquivoObra(const QString& base) {
    const QFileInfo fi(base);
    const QString prefixo = fi.fileName() + QStringLiteral(".incompleto-");
    LimpaObrasMortas(fi.absolutePath(), [&](const QString& n) {
        if (!n.startsWith(prefixo) || n.size() == prefixo.size())
            return false;
        for (qsizetype i = prefixo.size(); i < n.size(); ++i)
            if (!n[i].isDigit())
                return false;
        return true;
    });
    for (int i = 1;; ++i) {
        const QString c = base + QStringLiteral(".incompleto-%1").arg(i);
        if (!QFileInfo::exists(c))
            return c;
    }
}

void SincronizaPasta(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames `de` to `para` unless `para` exists. False when it exists.
bool RenomeiaSemSobrescrever(const QString& de, const QString& para) {
    const QByteArray a = QFile::encodeName(de), b = QFile::encodeName(para);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        ErroArquivo(errno, para);
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (::link(a.constData(), b.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        ErroArquivo(errno, para);
    }
    ::unlink(a.constData());
    return true;
}

// The free name of the archive: the period's name, or " (2)", " (3)" ... before ".txt".
QString NomeLivre(const QString& pasta, const QString& nome, int n) {
    if (n <= 1)
        return pasta + nome;
    QString base = nome;
    base.chop(4);
    return pasta + base + QStringLiteral(" (%1).txt").arg(n);
}

struct Escolha {
    QHash<int, QList<qint64>> lotes; // by record type
    QList<Chave> contas[2];          // hospital, ambulatory
};

const QString kTabelasLinhas[3] = {QStringLiteral("NotaLan25"), QStringLiteral("NotaLan35"),
                                   QStringLiteral("NotaLan55")};
const int kTipos[3] = {25, 35, 55};
const QString kCabecalhos[2] = {QStringLiteral("ContaHospitalar"), QStringLiteral("ContaAmbulatorial")};
const QString kKinds[2] = {QStringLiteral("Hos"), QStringLiteral("Amb")};
const QString kTagsConta[2] = {QStringLiteral("Hosp"), QStringLiteral("Ambu")};

// The chosen notes (by record type and lot) and bills (by kind, 0 hospital and 1 ambulatory,
// and key), in the order of the choice, in temporary tables of the connection for the run: the
// rows of each table are written, and deleted, by one statement over them. Made in the run's
// transaction, and dropped when the run ends, however it ends.
class TabelasEscolha {
public:
    TabelasEscolha() {
        remove();
        bdPrestador.executa(QStringLiteral("CREATE TEMP TABLE ArquivamentoLotes (Ordem INTEGER PRIMARY KEY, "
                                           "TR INTEGER, Lote INTEGER)"));
        bdPrestador.executa(QStringLiteral("CREATE TEMP TABLE ArquivamentoContas (Ordem INTEGER PRIMARY KEY, "
                                           "Tipo INTEGER, Ano INTEGER, Mes INTEGER, Numero INTEGER)"));
    }
    TabelasEscolha(const TabelasEscolha&) = delete;
    TabelasEscolha& operator=(const TabelasEscolha&) = delete;
    ~TabelasEscolha() {
        try {
            remove();
        } catch (...) {
        }
    }

private:
    static void remove() {
        bdPrestador.executa(QStringLiteral("DROP TABLE IF EXISTS temp.ArquivamentoLotes"));
        bdPrestador.executa(QStringLiteral("DROP TABLE IF EXISTS temp.ArquivamentoContas"));
    }
};

// A note or a bill is archived only once it has been sent: the transmission marks its header
// (a note's NotaDes row, a bill's ContaHospitalar or ContaAmbulatorial row) with any value but 0;
// a header never marked (0, or no value) stays in the database with all its lines. The lines'
// own flags do not count: a sent note goes whole.
const QString kTransmitido = QStringLiteral("A.Transmitido <> 0");

// The notes (by the dates of their lines) and the bills (by their start dates) of the period
// that were sent.
Escolha Escolhe(const QDate& inicio, const QDate& fim) {
    for (int i = 0; i < 3; ++i)
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO temp.ArquivamentoLotes (TR, Lote) SELECT DISTINCT ?, A.Lote FROM NotaDes "
                "A, ") +
                kTabelasLinhas[i] + QStringLiteral(" B WHERE A.Tmp = 0 AND B.Tmp = 0 AND A.TR = ? AND ") +
                kTransmitido +
                QStringLiteral(" AND A.Lote = B.Lote AND A.Ano * 10000 + A.Mes * 100 + B.Dia BETWEEN ? AND ? "
                               "ORDER BY A.Lote"),
            {kTipos[i], kTipos[i], Dia8(inicio), Dia8(fim)});
    for (int k = 0; k < 2; ++k)
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO temp.ArquivamentoContas (Tipo, Ano, Mes, Numero) SELECT DISTINCT ?, Ano, "
                "Mes, Numero FROM ") +
                kCabecalhos[k] + QStringLiteral(" A WHERE A.Tmp = 0 AND ") + kTransmitido +
                QStringLiteral(" AND A.Ano * 10000 + A.Mes * 100 + A.Dia BETWEEN ? AND ? "
                               "ORDER BY A.Ano, A.Mes, A.Numero"),
            {k, Dia8(inicio), Dia8(fim)});
    Escolha e;
    for (int tr : kTipos)
        e.lotes[tr];
    for (const Linha& r : bdPrestador.instantaneo(
             QStringLiteral("SELECT TR, Lote FROM temp.ArquivamentoLotes ORDER BY Ordem")))
        e.lotes[int(r.inteiro(0))] << r.inteiro(1);
    for (const Linha& r : bdPrestador.instantaneo(
             QStringLiteral("SELECT Tipo, Ano, Mes, Numero FROM temp.ArquivamentoContas ORDER BY Ordem")))
        e.contas[r.inteiro(0)].append({r.inteiro(1), r.inteiro(2), r.inteiro(3)});
    return e;
}

// Where in its note or bill a row lies: ", linha 2" for a line (", folha 1, linha 2" for the
// lines kept in sheets); nothing for a header. The row's fields from column `primeira` on.
QString LugarDaLinha(const DefinicaoRegistro& d, const Linha& r, int primeira) {
    QString t;
    int i = primeira;
    for (const CampoRegistro& c : d.campos) {
        if (c.forma == FormaCampo::TipoNota)
            continue;
        if (c.coluna == QLatin1String("Folha"))
            t += QStringLiteral(", folha ") + Linha::textoDe(r.valor(i));
        else if (c.coluna == QLatin1String("Sequencia"))
            t += QStringLiteral(", linha ") + Linha::textoDe(r.valor(i));
        ++i;
    }
    return t;
}

// The query of the rows of the definition's table that belong to the chosen notes or bills of
// one type or kind (its one parameter): the key columns of the choice (`chaves`, as the choice's
// table `escolha` names them; joined on the same names of the table), then the record's columns.
// In the file's order: by the order of the choice, then within a note or bill by the rest of the
// table's key (sheet, line) and, where rows share it, by their order of storage, as the table's
// key index keeps them.
QString ConsultaDoRegistro(const DefinicaoRegistro& d, const QString& escolha, const QStringList& chaves,
                           const QString& filtro) {
    QStringList colunas, juncao, ordem = {QStringLiteral("K.Ordem")};
    for (const QString& c : chaves) {
        colunas << QStringLiteral("K.") + c;
        juncao << QStringLiteral("T.") + c + QStringLiteral(" = K.") + c;
    }
    for (const CampoRegistro& c : d.campos) {
        if (c.forma == FormaCampo::TipoNota)
            continue;
        colunas << QStringLiteral("T.") + c.coluna;
        if (c.coluna == QLatin1String("Folha") || c.coluna == QLatin1String("Sequencia"))
            ordem << QStringLiteral("T.") + c.coluna;
    }
    ordem << QStringLiteral("T.rowid");
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           escolha + QStringLiteral(" K JOIN ") + d.tabela + QStringLiteral(" T ON T.Tmp = 0 AND ") +
           juncao.join(QStringLiteral(" AND ")) + QStringLiteral(" WHERE K.") + filtro +
           QStringLiteral(" = ? ORDER BY ") + ordem.join(QStringLiteral(", "));
}

// Writes every row that the query (with its value) gives, its record's fields from column
// `primeira` on. A row the archive cannot carry stops the archiving naming the note or bill it
// belongs to (`qual`, from the row's key columns) and its line, so that the user can correct it.
int Grava(Saida& s, const DefinicaoRegistro& d, const QString& sql, const Parametros& p, int primeira,
          const std::function<QString(const Linha&)>& qual) {
    int n = 0;
    for (const Linha& r : bdPrestador.consulta(sql, p)) {
        try {
            s.linha(d, r, primeira);
        } catch (const Erro& e) {
            const QString lugar = LugarDaLinha(d, r, primeira);
            throw Erro(e.numero(), e.descricao() + QStringLiteral(" Corrija ") + qual(r) +
                                       (lugar.isEmpty() ? QString() : lugar + QLatin1Char(',')) +
                                       QStringLiteral(" e arquive o período novamente."));
        }
        ++n;
    }
    return n;
}

// "a nota de consulta nº 7 de 11/2026 (lote 12)", read only when a note cannot be archived.
QString QualNota(int tr, qint64 lote) {
    const QString tipo = tr == 25   ? QStringLiteral("a nota de consulta")
                         : tr == 35 ? QStringLiteral("a nota de atendimento complementar")
                                    : QStringLiteral("a nota de pronto atendimento");
    for (const Linha& r : bdPrestador.instantaneo(
             QStringLiteral("SELECT Numero, Mes, Ano FROM NotaDes WHERE Tmp = 0 AND TR = ? AND Lote = ?"),
             {tr, lote}))
        return tipo + QStringLiteral(" nº %1 de %2/%3 (lote %4)")
                          .arg(r.inteiro("Numero", 0))
                          .arg(r.inteiro("Mes", 0), 2, 10, QLatin1Char('0'))
                          .arg(r.inteiro("Ano", 0))
                          .arg(lote);
    return tipo + QStringLiteral(" do lote %1").arg(lote);
}

// The records of the chosen rows, in the file's order; the rows written per tag.
QHash<QString, int> GravaTudo(Saida& s, const GanchosArquivamento& g) {
    QHash<QString, int> n;
    const QString lotes = QStringLiteral("temp.ArquivamentoLotes");
    // The note of a row, by the lot the row's column `lote` gives.
    const auto nota = [](int tr, int lote) {
        return [tr, lote](const Linha& r) { return QualNota(tr, r.inteiro(lote)); };
    };
    for (int tr : kTipos) {
        const DefinicaoRegistro& d = DefinicaoDe(QStringLiteral("N%1").arg(tr));
        n[d.tag] += Grava(s, d,
                          ConsultaDoRegistro(d, lotes, {QStringLiteral("TR"), QStringLiteral("Lote")},
                                             QStringLiteral("TR")),
                          {tr}, 2, nota(tr, 1));
    }
    Ponto(g, QStringLiteral("gravado:notas"));
    for (int tr : kTipos) {
        const DefinicaoRegistro& d = DefinicaoDe(QStringLiteral("L%1").arg(tr));
        // The lot's column first, then the record's: the note is named by it.
        n[d.tag] += Grava(s, d, ConsultaDoRegistro(d, lotes, {QStringLiteral("Lote")}, QStringLiteral("TR")),
                          {tr}, 1, nota(tr, 0));
    }
    Ponto(g, QStringLiteral("gravado:linhas"));
    const QStringList chave = {QStringLiteral("Ano"), QStringLiteral("Mes"), QStringLiteral("Numero")};
    for (int k = 0; k < 2; ++k) {
        const auto conta = [k](const Linha& r) {
            return (k == 0 ? QStringLiteral("a conta hospitalar") : QStringLiteral("a conta ambulatorial")) +
                   QStringLiteral(" nº %1 de %2/%3")
                       .arg(r.inteiro(2))
                       .arg(r.inteiro(1), 2, 10, QLatin1Char('0'))
                       .arg(r.inteiro(0));
        };
        for (const QString& prefixo :
             {QString(), QStringLiteral("Hon"), QStringLiteral("Des"), QStringLiteral("Ser")}) {
            const DefinicaoRegistro& d = DefinicaoDe(prefixo.isEmpty() ? kTagsConta[k] : prefixo + kKinds[k]);
            n[d.tag] += Grava(s, d,
                              ConsultaDoRegistro(d, QStringLiteral("temp.ArquivamentoContas"), chave,
                                                 QStringLiteral("Tipo")),
                              {k}, 3, conta);
            Ponto(g, QStringLiteral("gravado:") + d.tag);
        }
    }
    return n;
}

// Reads the file back: the same bytes, every line a record that reads, the same counts.
void Verifica(const QString& caminho, const QByteArray& esperado, const QHash<QString, int>& contagem) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível reler o arquivo ") + caminho);
    const QByteArray lido = f.readAll();
    if (lido != esperado)
        throw Erro(erros::ErroDisco, QStringLiteral("O arquivo ") + caminho +
                                         QStringLiteral(" relido não confere com os registros gravados."));
    // The record of each line by its first field, told by the bytes (the tags are ASCII).
    QHash<QByteArray, const DefinicaoRegistro*> porTag;
    for (const DefinicaoRegistro& d : DefinicoesRegistros())
        porTag.insert(d.tag.toLatin1(), &d);
    QHash<const DefinicaoRegistro*, int> achados;
    for (const QByteArray& b : DivideLinhas(lido)) {
        // The first field as DivideCampos cuts it: up to the separator, or to a comma in a
        // line without one.
        qsizetype fim = b.indexOf('\x80');
        if (fim < 0)
            fim = b.indexOf(',');
        const QByteArray tag = fim < 0 ? b : b.left(fim);
        const DefinicaoRegistro* d = porTag.value(tag);
        if (!d)
            throw Erro(erros::ErroDisco,
                       QStringLiteral("Registro desconhecido no arquivo relido: ") + DeCp1252(tag));
        LeRegistro(*d, DeCp1252(b));
        ++achados[d];
    }
    for (auto it = contagem.begin(); it != contagem.end(); ++it)
        if (achados.value(DefinicaoPorTag(it.key())) != it.value())
            throw Erro(erros::ErroDisco, QStringLiteral("O arquivo relido não tem todos os registros ") +
                                             it.key() + QStringLiteral("."));
}

void Confere(const QString& tag, int apagados, int gravados) {
    if (apagados != gravados)
        throw Erro(erros::ErroBanco,
                   QStringLiteral("Registros %1: %2 gravados no arquivo e %3 a excluir; nada foi excluído.")
                       .arg(tag)
                       .arg(gravados)
                       .arg(apagados));
}

// The chosen rows of every table deleted, each table by one statement over the choice; the
// count of each checked against the rows written.
ContadoresArquivamento ApagaTudo(const QHash<QString, int>& n, const GanchosArquivamento& g) {
    ContadoresArquivamento c;
    int* notas[3] = {&c.notas25, &c.notas35, &c.notas55};
    int* linhas[3] = {&c.linhas25, &c.linhas35, &c.linhas55};
    const QString lotes = QStringLiteral(" IN (SELECT Lote FROM temp.ArquivamentoLotes WHERE TR = ?)");
    for (int i = 0; i < 3; ++i) {
        const int tr = kTipos[i];
        *linhas[i] = bdPrestador.executa(QStringLiteral("DELETE FROM ") + kTabelasLinhas[i] +
                                             QStringLiteral(" WHERE Tmp = 0 AND Lote") + lotes,
                                         {tr});
        *notas[i] = bdPrestador.executa(
            QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0 AND TR = ? AND Lote") + lotes, {tr, tr});
        Confere(QStringLiteral("L%1").arg(tr), *linhas[i], n.value(QStringLiteral("L%1").arg(tr)));
        Confere(QStringLiteral("N%1").arg(tr), *notas[i], n.value(QStringLiteral("N%1").arg(tr)));
        Ponto(g, QStringLiteral("apagado:") + kTabelasLinhas[i]);
    }
    int* contas[2][4] = {{&c.honHos, &c.desHos, &c.serHos, &c.contasHos},
                         {&c.honAmb, &c.desAmb, &c.serAmb, &c.contasAmb}};
    for (int k = 0; k < 2; ++k) {
        const QString tags[4] = {QStringLiteral("Hon") + kKinds[k], QStringLiteral("Des") + kKinds[k],
                                 QStringLiteral("Ser") + kKinds[k], kTagsConta[k]};
        for (int t = 0; t < 4; ++t) {
            const DefinicaoRegistro& d = DefinicaoDe(tags[t]);
            *contas[k][t] = bdPrestador.executa(
                QStringLiteral("DELETE FROM ") + d.tabela +
                    QStringLiteral(" WHERE Tmp = 0 AND (Ano, Mes, Numero) IN (SELECT Ano, Mes, Numero FROM "
                                   "temp.ArquivamentoContas WHERE Tipo = ?)"),
                {k});
            Confere(d.tag, *contas[k][t], n.value(d.tag));
            Ponto(g, QStringLiteral("apagado:") + d.tabela);
        }
    }
    return c;
}

// The mark of a run that names its archive before its deletes are committed: a hidden file
// beside the provider database (".<database>.arquivamento-<run>.pendente"), so that the next
// archiving of that database finds it in whatever folder either run wrote its archive; backups
// of the data folder leave it out. Made (and locked, as a living run's) before the archive
// takes its name, it names the run, the archive and the archive's size and digest; the commit
// of the deletes writes the run into the table of committed archivings in the same
// transaction, and the mark goes after the commit.
const QString kMeioMarca = QStringLiteral(".arquivamento-");
const QString kSufixoMarca = QStringLiteral(".pendente");
const QString kTabelaConfirmados = QStringLiteral("Arquivamentos");

QString PastaMarcas() {
    return ComBarra(QFileInfo(bdPrestador.caminho()).absolutePath());
}

QString PrefixoMarcas() {
    return QLatin1Char('.') + QFileInfo(bdPrestador.caminho()).fileName() + kMeioMarca;
}

// A new run's name: 32 hex digits from the system's random source.
QString NovaExecucao() {
    QByteArray b(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(b.data()), 4);
    return QString::fromLatin1(b.toHex());
}

QByteArray Resumo(const QByteArray& conteudo) {
    return QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex();
}

// The archive last: its path may hold any byte but the end of the text.
QByteArray TextoMarca(const QString& execucao, const QString& arquivo, const QByteArray& conteudo) {
    return "execucao=" + execucao.toLatin1() + "\ntamanho=" + QByteArray::number(conteudo.size()) +
           "\nsha256=" + Resumo(conteudo) + "\narquivo=" + QFile::encodeName(arquivo) + '\n';
}

struct Marca {
    bool inteira = false; // a mark cut short was never followed by a name: it names no archive
    QString execucao;
    qint64 tamanho = -1;
    QByteArray sha256;
    QString arquivo;
    QByteArray caminho; // the archive's path as the file system takes it
};

Marca LeMarca(const QByteArray& texto) {
    Marca m;
    const qsizetype p = texto.indexOf("\narquivo=");
    if (p < 0 || !texto.endsWith('\n'))
        return m;
    const QList<QByteArray> campos = texto.left(p).split('\n');
    if (campos.size() != 3 || !campos[0].startsWith("execucao=") || !campos[1].startsWith("tamanho=") ||
        !campos[2].startsWith("sha256="))
        return m;
    bool ok = false;
    m.execucao = QString::fromLatin1(campos[0].mid(9));
    m.tamanho = campos[1].mid(8).toLongLong(&ok);
    m.sha256 = campos[2].mid(7);
    m.caminho = texto.mid(p + 9).chopped(1);
    m.arquivo = QFile::decodeName(m.caminho);
    m.inteira = ok && !m.execucao.isEmpty() && !m.arquivo.isEmpty();
    return m;
}

class MarcaPendente {
public:
    MarcaPendente() = default;
    MarcaPendente(const MarcaPendente&) = delete;
    MarcaPendente& operator=(const MarcaPendente&) = delete;
    // Dying leaves the mark: only the run knows when it may go.
    ~MarcaPendente() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Creates the run's mark, empty (naming no archive yet).
    void cria(const QString& execucao) {
        m_pasta = PastaMarcas();
        m_caminho = m_pasta + PrefixoMarcas() + execucao + kSufixoMarca;
        m_fd = CriaObraTravada(m_caminho, O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            ErroArquivo(errno, m_caminho);
    }
    // The mark names `texto`'s archive, flushed with its folder before the archive may take the
    // name.
    void escreve(const QByteArray& texto) {
        if (::ftruncate(m_fd, 0) != 0)
            ErroArquivo(errno, m_caminho);
        qsizetype feito = 0;
        while (feito < texto.size()) {
            const ssize_t n =
                ::pwrite(m_fd, texto.constData() + feito, size_t(texto.size() - feito), off_t(feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ErroArquivo(n < 0 ? errno : ENOSPC, m_caminho);
            feito += n;
        }
        if (::fsync(m_fd) != 0)
            ErroArquivo(errno, m_caminho);
        SincronizaPasta(m_pasta);
    }
    void remove() {
        if (m_fd < 0)
            return;
        ::unlink(QFile::encodeName(m_caminho).constData());
        ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_pasta, m_caminho;
    int m_fd = -1;
};

// Takes the lock of a mark; false while its run is alive.
bool TravaMarca(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// The run's deletes were committed: its row is in the provider database.
bool Confirmada(const QString& execucao) {
    return bdPrestador
               .escalar(QStringLiteral("SELECT COUNT(*) FROM ") + kTabelaConfirmados +
                            QStringLiteral(" WHERE Execucao = ?"),
                        {execucao})
               .toLongLong() > 0;
}

// A file descriptor closed at the end of its scope.
struct Descritor {
    int fd = -1;
    Descritor() = default;
    explicit Descritor(int f) : fd(f) {}
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    ~Descritor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool MesmoArquivo(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at `caminho` (links followed) is the one described by `st`.
bool EhOArquivo(const QString& caminho, const struct stat& st) {
    struct stat outro {};
    return !caminho.isEmpty() && ::stat(QFile::encodeName(caminho).constData(), &outro) == 0 &&
           MesmoArquivo(outro, st);
}

// Where a dead run's archive may lie: the folder of this run and the program's folder, the
// one the archiving window writes to.
struct PastasArquivamento {
    QList<struct stat> pastas;
    explicit PastasArquivamento(const QString& dir) {
        for (const QString& p : {dir, caminhoAplicacao}) {
            struct stat st {};
            if (!p.isEmpty() && ::stat(QFile::encodeName(p).constData(), &st) == 0 && S_ISDIR(st.st_mode))
                pastas << st;
        }
    }
    bool contem(const struct stat& st) const {
        return std::any_of(pastas.cbegin(), pastas.cend(),
                           [&](const struct stat& p) { return MesmoArquivo(p, st); });
    }
};

// A registered provider's database whose committed archivings could not be read, and why; the
// provider as the configuration database registers it (code and name; empty for the current one).
struct BancoIlegivel {
    QString banco;
    QString motivo;
    QString prestador;
};

// The committed archivings of every provider: the rows (size and digest of each archive) of
// the current provider database and of the database of each provider that the configuration
// database registers, where the opening reads it. Archives of several providers share a folder
// (the program's, where the window writes), and a user may rename or move an archive, or copy
// it: a committed run's archive is told by its content, never by its path. Read once, when a
// file is first to be removed. A registered provider's database that is not there (its folder
// gone, moved away or renamed, or the folder there without it), or that is there but holds no
// table of them (emptied to nothing, never opened by a version that archives this way, or not
// readable at all) may have committed archives that nothing here can see: it is named in
// `ilegiveis`. Each database read stays open here, so that
// `mudados` can tell, before a file goes, whether its name still gives the file that was read.
class Concluidos {
public:
    // The file with this size and SHA-256 (hex) is a committed archiving's archive.
    bool contem(qint64 tamanho, const QByteArray& resumo) {
        le();
        return std::any_of(m_linhas.cbegin(), m_linhas.cend(), [&](const std::pair<qint64, QByteArray>& l) {
            return l.first == tamanho && l.second == resumo;
        });
    }
    // The provider databases whose rows could not be read: while there is one, no file can be
    // told apart from its committed archives.
    const QList<BancoIlegivel>& ilegiveis() {
        le();
        return m_ilegiveis;
    }
    // The databases read whose name no longer gives the file that was read, unchanged (another
    // file put in its place, the file written meanwhile, or gone with its folder): what was read
    // of them may not be what they hold now. Empty when every one is as it was read.
    QList<BancoIlegivel> mudados() const {
        QList<BancoIlegivel> r;
        for (const BancoLido& b : m_lidos) {
            struct stat agora {
            }, aberto{};
            // A database that could not be opened is among the unreadable ones, and no file goes.
            const bool igual = b.fd.fd >= 0 && ::stat(QFile::encodeName(b.banco).constData(), &agora) == 0 &&
                               ::fstat(b.fd.fd, &aberto) == 0 && MesmoArquivo(agora, b.estado) &&
                               Inalterado(aberto, b.estado);
            if (!igual)
                r.append({b.banco, QStringLiteral("o arquivo mudou durante a conferência"), b.prestador});
        }
        return r;
    }

private:
    // A database as it was read: the file opened (kept open, so that no other file can take its
    // identity) and its state then; no file (-1) for a database that was not there.
    struct BancoLido {
        QString banco;
        QString prestador;
        Descritor fd;
        struct stat estado {};
    };

    static bool Inalterado(const struct stat& a, const struct stat& b) {
        return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
               a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }

    void le() {
        if (m_lido)
            return;
        m_lido = true;
        for (const Linha& r :
             bdPrestador.instantaneo(QStringLiteral("SELECT Tamanho, Resumo FROM ") + kTabelaConfirmados))
            m_linhas.append({r.inteiro("Tamanho", -1), r.texto("Resumo").toLatin1()});
        struct stat atual {};
        const bool temAtual = ::stat(QFile::encodeName(bdPrestador.caminho()).constData(), &atual) == 0;
        for (const Linha& p :
             bdCustomiza.instantaneo(QStringLiteral("SELECT Numero, Nome FROM Prestadores"))) {
            const QString numero = p.texto("Numero", QString()).trimmed();
            QString banco;
            try {
                // The file the opening reads: the provider's folder, the spelling it picks there.
                banco = ArquivoLidoNaPasta(PastaPrestador(numero));
            } catch (const Erro&) {
                continue; // a code that names no folder of the data folder: no database is read there
            }
            if (banco.isEmpty() || (temAtual && EhOArquivo(banco, atual)))
                continue;
            const QString nome = p.texto("Nome", QString()).trimmed();
            leOutro(banco, nome.isEmpty() ? numero : numero + QStringLiteral(" (") + nome + QLatin1Char(')'));
        }
    }
    // The rows of another provider's database, or the database named among those that cannot
    // be read. The file is opened first and kept open: the rows are taken as that file's only
    // when its name still gives it once they are read. A registered provider whose database is
    // not there, whether its folder is there or not (gone, moved or renamed away, perhaps for a
    // moment), may have committed archivings that are not known.
    void leOutro(const QString& banco, const QString& prestador) {
        BancoLido& lido = m_lidos.emplace_back();
        lido.banco = banco;
        lido.prestador = prestador;
        const QByteArray caminho = QFile::encodeName(banco);
        const auto ilegivel = [&](const QString& motivo) { m_ilegiveis.append({banco, motivo, prestador}); };
        lido.fd.fd = ::open(caminho.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (lido.fd.fd < 0) {
            const int e = errno;
            struct stat pasta {};
            if (e == ENOENT &&
                ::stat(QFile::encodeName(QFileInfo(banco).absolutePath()).constData(), &pasta) != 0)
                return ilegivel(QStringLiteral("a pasta do prestador não existe"));
            return ilegivel(e == ENOENT ? QStringLiteral("o arquivo não existe")
                                        : QStringLiteral("o arquivo não pôde ser aberto: ") +
                                              QString::fromLocal8Bit(std::strerror(e)));
        }
        if (::fstat(lido.fd.fd, &lido.estado) != 0 || !S_ISREG(lido.estado.st_mode))
            return ilegivel(QStringLiteral("não é um arquivo comum"));
        if (lido.estado.st_size == 0)
            return ilegivel(QStringLiteral("o arquivo está vazio"));
        QList<std::pair<qint64, QByteArray>> linhas;
        try {
            ConexaoAvulsa c(banco, false, true);
            if (c.linhas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                        "name = ? COLLATE NOCASE"),
                         {kTabelaConfirmados})
                    .isEmpty())
                return ilegivel(QStringLiteral("não tem a tabela ") + kTabelaConfirmados);
            for (const QStringList& l :
                 c.linhas(QStringLiteral("SELECT Tamanho, Resumo FROM ") + kTabelaConfirmados)) {
                bool ok = false;
                const qint64 tamanho = l.value(0).toLongLong(&ok);
                if (ok)
                    linhas.append({tamanho, l.value(1).toLatin1()});
            }
        } catch (const Erro& e) {
            return ilegivel(e.descricao());
        } catch (const std::exception& e) {
            return ilegivel(QString::fromUtf8(e.what()));
        }
        // The connection read the file by its name: the rows are the opened file's when the name
        // gave it before (the open) and gives it still, and the file held its identity between.
        struct stat agora {};
        if (::stat(caminho.constData(), &agora) != 0 || !MesmoArquivo(agora, lido.estado))
            return ilegivel(QStringLiteral("o arquivo mudou durante a conferência"));
        m_linhas += linhas;
    }

    bool m_lido = false;
    QList<std::pair<qint64, QByteArray>> m_linhas;
    QList<BancoIlegivel> m_ilegiveis;
    std::list<BancoLido> m_lidos;
};

// Why a file cannot be told apart from the committed archives of the databases named.
QString TextoIlegiveis(const QList<BancoIlegivel>& ilegiveis) {
    QString t;
    for (const BancoIlegivel& b : ilegiveis)
        t += (t.isEmpty() ? QString() : QStringLiteral("; ")) +
             QStringLiteral("não foi possível ler os arquivamentos concluídos do prestador ") + b.prestador +
             QStringLiteral(", no banco ") + b.banco + QStringLiteral(" (") + b.motivo + QLatin1Char(')');
    return t;
}

// What to do with the file that a dead, never-committed run's mark names.
struct Avaliacao {
    // Adia: the file stays and so does the mark, for an archiving that can tell.
    enum Decisao { Sumiu, Descarta, Mantem, Adia } decisao = Sumiu;
    QString motivo;        // Mantem, Adia: why the file stays
    Descritor pasta;       // Descarta: the folder holding it
    QByteArray nome;       // Descarta: its name there
    struct stat estado {}; // Descarta: the file that was read
};

const QByteArray kCabecalhoSQLite("SQLite format 3\0", 16);

// The file is the archive that the mark's run wrote, and nothing else, or why it is not. The
// file is opened through its folder, without following a link and without waiting on a FIFO or
// a device, and read only once it is seen to be a regular file; nothing here waits on another
// process.
void Avalia(const Marca& m, const PastasArquivamento& pastas, Concluidos& concluidos, Avaliacao& a) {
    const auto mantem = [&](const QString& motivo) {
        a.decisao = Avaliacao::Mantem;
        a.motivo = motivo;
    };
    struct stat st {};
    if (::lstat(m.caminho.constData(), &st) != 0 && errno == ENOENT)
        return; // removed by hand, or never named: nothing to keep or remove
    if (!m.caminho.startsWith('/'))
        return mantem(QStringLiteral("o caminho não é completo"));
    const qsizetype barra = m.caminho.lastIndexOf('/');
    const QByteArray pasta = barra == 0 ? QByteArray("/") : m.caminho.left(barra);
    a.nome = m.caminho.mid(barra + 1);
    const QString nome = QFile::decodeName(a.nome);
    if (QFile::encodeName(nome) != a.nome || !EhNomeArquivoArquivamento(nome))
        return mantem(QStringLiteral("o nome não é o de um arquivo de arquivamento"));
    a.pasta.fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat stPasta {};
    if (a.pasta.fd < 0 || ::fstat(a.pasta.fd, &stPasta) != 0 || !pastas.contem(stPasta))
        return mantem(QStringLiteral("não está na pasta dos arquivamentos"));
    const Descritor f(
        ::openat(a.pasta.fd, a.nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return;
        return mantem(e == ELOOP ? QStringLiteral("é uma ligação simbólica")
                                 : QStringLiteral("não pôde ser aberto: ") +
                                       QString::fromLocal8Bit(std::strerror(e)));
    }
    if (::fstat(f.fd, &a.estado) != 0 || !S_ISREG(a.estado.st_mode))
        return mantem(QStringLiteral("não é um arquivo comum"));
    if (EhOArquivo(bdPrestador.caminho(), a.estado) || EhOArquivo(bdCustomiza.caminho(), a.estado))
        return mantem(QStringLiteral("é um banco de dados do programa"));
    const QString outro = QStringLiteral("não tem o conteúdo que aquele arquivamento gravou");
    if (a.estado.st_size != m.tamanho)
        return mantem(outro);
    QCryptographicHash h(QCryptographicHash::Sha256);
    QByteArray bloco(64 * 1024, Qt::Uninitialized), inicio;
    for (;;) {
        const ssize_t n = ::read(f.fd, bloco.data(), size_t(bloco.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return mantem(QStringLiteral("não pôde ser lido: ") +
                          QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        if (inicio.size() < kCabecalhoSQLite.size())
            inicio.append(bloco.constData(), std::min(qsizetype(n), kCabecalhoSQLite.size() - inicio.size()));
        h.addData(QByteArrayView(bloco.constData(), n));
    }
    if (inicio == kCabecalhoSQLite)
        return mantem(QStringLiteral("é um banco de dados"));
    const QByteArray resumo = h.result().toHex();
    if (resumo != m.sha256)
        return mantem(outro);
    if (concluidos.contem(a.estado.st_size, resumo))
        return mantem(QStringLiteral("é o arquivo de um arquivamento concluído"));
    if (!concluidos.ilegiveis().isEmpty()) {
        a.decisao = Avaliacao::Adia;
        a.motivo = TextoIlegiveis(concluidos.ilegiveis());
        return;
    }
    a.decisao = Avaliacao::Descarta;
}

// Removes the file that Avalia read, by its name in its folder, flushed with the folder. The
// error number when it stays, else 0; EEXIST when another file took the name meanwhile.
int Descarta(const Avaliacao& a, const GanchosArquivamento& g) {
    struct stat agora {};
    if (::fstatat(a.pasta.fd, a.nome.constData(), &agora, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!MesmoArquivo(agora, a.estado))
        return EEXIST;
    const int r =
        g.remove ? g.remove(a.pasta.fd, a.nome.constData()) : ::unlinkat(a.pasta.fd, a.nome.constData(), 0);
    if (r != 0 && errno != ENOENT)
        return errno;
    ::fsync(a.pasta.fd);
    return 0;
}

// Removes a file that is no archive, flushed with its folder. The error number when it stays,
// else 0.
int TiraArquivo(const QString& arquivo) {
    if (::unlink(QFile::encodeName(arquivo).constData()) != 0 && errno != ENOENT)
        return errno;
    SincronizaPasta(QFileInfo(arquivo).absolutePath());
    return 0;
}

// Settles the marks that runs which died left for the current provider database. A run whose
// row is not in the database never committed its deletes: its archive is no archive and goes
// (its records are all in the database, as they are now), so that they are archived once. A
// committed run's archive stays. Whatever the mark names that is not plainly its run's
// archive (see Avalia) stays too, and is named in `mantidos`; the mark is settled all the
// same: its run is dead, and this archiving takes the period's records afresh, so nothing
// later could tell that file from a copy the user keeps. A living run's mark is left to it.
// A file that would go while a registered provider's committed archives cannot be read stops
// the archiving, the file and its mark kept, naming that provider's database.
void ResolvePendentes(const QString& dir, ResultadoArquivamento& r, const GanchosArquivamento& g) {
    const QString pasta = PastaMarcas(), prefixo = PrefixoMarcas();
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const PastasArquivamento pastas(dir);
    Concluidos concluidos;
    for (const QString& nome : nomes) {
        if (!nome.startsWith(prefixo) || !nome.endsWith(kSufixoMarca))
            continue;
        const QString caminho = pasta + nome;
        const QByteArray c = QFile::encodeName(caminho);
        // Closed (and so unlocked) however this mark ends, after it is removed.
        const Descritor fd(::open(c.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (fd.fd < 0)
            continue;
        QFile f;
        struct stat st {};
        if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64 * 1024 ||
            !TravaMarca(fd.fd) || !f.open(fd.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            continue;
        const Marca m = LeMarca(f.readAll());
        f.close();
        if (m.inteira && !Confirmada(m.execucao)) {
            Avaliacao a;
            Avalia(m, pastas, concluidos, a);
            if (a.decisao == Avaliacao::Descarta) {
                Ponto(g, QStringLiteral("conferido"));
                // The databases that told the file is no committed archive must still be what
                // they were when read: a database put in place of one meanwhile may hold its row.
                const QList<BancoIlegivel> mudados = concluidos.mudados();
                if (!mudados.isEmpty()) {
                    a.decisao = Avaliacao::Adia;
                    a.motivo = TextoIlegiveis(mudados);
                }
            }
            if (a.decisao == Avaliacao::Descarta) {
                // Archiving on would archive its records a second time.
                const int erro = Descarta(a, g);
                if (erro == EEXIST)
                    r.mantidos.append({m.arquivo, QStringLiteral("foi trocado durante a verificação")});
                else if (erro != 0)
                    throw Erro(erros::AcessoNegado,
                               QStringLiteral("Não foi possível excluir o arquivo ") + m.arquivo +
                                   QStringLiteral(", de um arquivamento interrompido: ") +
                                   QString::fromLocal8Bit(std::strerror(erro)));
                else {
                    r.descartados.append(m.arquivo);
                    Ponto(g, QStringLiteral("descartado"));
                }
            } else if (a.decisao == Avaliacao::Mantem) {
                r.mantidos.append({m.arquivo, a.motivo});
            } else if (a.decisao == Avaliacao::Adia) {
                // Neither removed nor left for good: the mark stays for an archiving that can
                // read every provider's committed archives, and until then nothing is archived
                // (a second archive of the same records would stay beside this one).
                throw RecusaArquivamento(
                    erros::ErroBanco, QStringLiteral("Não foi possível conferir o arquivo ") + m.arquivo +
                                          QStringLiteral(", de um arquivamento interrompido: ") + a.motivo +
                                          QStringLiteral(". Corrija o banco e arquive o período "
                                                         "novamente."));
            }
        }
        ::unlink(c.constData());
        Ponto(g, QStringLiteral("resolvido"));
    }
}

// The archive of this run, whose deletes were not committed, goes with its mark; should it
// stay, so does the mark, for the next archiving to remove it.
void DescartaNaoConfirmado(const QString& arquivo, MarcaPendente& m) {
    try {
        if (TiraArquivo(arquivo) == 0)
            m.remove();
    } catch (...) {
    }
}

// The work file of a run, removed when the run fails before it becomes the archive.
class ObraArquivo {
public:
    explicit ObraArquivo(QString caminho) : m_caminho(std::move(caminho)) {}
    ObraArquivo(const ObraArquivo&) = delete;
    ObraArquivo& operator=(const ObraArquivo&) = delete;
    ~ObraArquivo() {
        if (!m_caminho.isEmpty())
            ::unlink(QFile::encodeName(m_caminho).constData());
    }
    const QString& caminho() const { return m_caminho; }
    void nomeada() { m_caminho.clear(); }

private:
    QString m_caminho;
};
// The run itself, once what runs that died left is settled: `dir` is the folder (full path,
// ending in "/"), `nome` the period's name.
void Arquiva(const QDate& inicio, const QDate& fim, const QString& dir, const QString& nome,
             ResultadoArquivamento& r, const GanchosArquivamento& g) {
    const QString obraLivre = NovoArquivoObra(dir + nome);

    // The choice, the writing, the reading back and the deletes under one write lock, so
    // that nobody adds a line to a chosen note between the choice and the delete.
    Transacao t(wsPadrao);
    bdPrestador.executa(QStringLiteral("UPDATE NotaDes SET Tmp = Tmp WHERE 0"));
    const TabelasEscolha tabelas;
    const Escolha e = Escolhe(inicio, fim);
    Ponto(g, QStringLiteral("escolhido"));
    if (std::all_of(e.lotes.cbegin(), e.lotes.cend(), [](const QList<qint64>& l) { return l.isEmpty(); }) &&
        e.contas[0].isEmpty() && e.contas[1].isEmpty()) {
        // Nothing to archive: no file.
        t.confirma();
        return;
    }

    ObraArquivo obra(obraLivre);
    Saida s(g, obra.caminho());
    const QHash<QString, int> n = GravaTudo(s, g);
    s.fecha();
    const QByteArray& conteudo = s.conteudo();
    SincronizaPasta(dir);
    Ponto(g, QStringLiteral("gravado"));
    Verifica(obra.caminho(), conteudo, n);
    Ponto(g, QStringLiteral("verificado"));

    r.contadores = ApagaTudo(n, g);

    // The archive takes its name before the commit, so that from then on its rows are in the
    // database or in it, whatever happens; its mark, made first, lets the next archiving drop
    // it when the commit never came. The run's row, in the transaction of the deletes, tells
    // that the commit came.
    const QString execucao = NovaExecucao();
    MarcaPendente m;
    m.cria(execucao);
    try {
        for (int i = 1;; ++i) {
            r.arquivo = NomeLivre(dir, nome, i);
            if (QFileInfo::exists(r.arquivo))
                continue;
            m.escreve(TextoMarca(execucao, r.arquivo, conteudo));
            Ponto(g, QStringLiteral("marcado"));
            if (RenomeiaSemSobrescrever(obra.caminho(), r.arquivo))
                break;
        }
    } catch (...) {
        m.remove();
        throw;
    }
    obra.nomeada();
    try {
        SincronizaPasta(dir);
        bdPrestador.executa(
            QStringLiteral("INSERT INTO ") + kTabelaConfirmados +
                QStringLiteral(" (Execucao, Arquivo, Tamanho, Resumo, Data) VALUES (?, ?, ?, ?, ?)"),
            {execucao, r.arquivo, qint64(conteudo.size()), QString::fromLatin1(Resumo(conteudo)),
             relogio().agora()});
    } catch (...) {
        DescartaNaoConfirmado(r.arquivo, m);
        throw;
    }
    Ponto(g, QStringLiteral("renomeado"));
    try {
        t.confirma();
    } catch (...) {
        // Taken back, the run's row is not in the database and the file is no archive. When
        // that cannot be told, the mark stays for the next archiving to decide.
        bool confirmada = true;
        try {
            t.desfaz();
        } catch (...) {
        }
        try {
            confirmada = Confirmada(execucao);
        } catch (...) {
        }
        if (!confirmada)
            DescartaNaoConfirmado(r.arquivo, m);
        throw;
    }
    Ponto(g, QStringLiteral("confirmado"));
    m.remove();
    SincronizaPasta(PastaMarcas());
    Ponto(g, QStringLiteral("desmarcado"));
}
} // namespace

QString TextoEstatistica(const ContadoresArquivamento& c) {
    QString t;
    const QString crlf = kCRLF;
    if (c.notas25 != 0)
        t += QStringLiteral("%1 Notas de Consultas Médicas com %2 lançamentos")
                 .arg(c.notas25)
                 .arg(c.linhas25) +
             crlf;
    if (c.notas55 != 0)
        t += QStringLiteral("%1 Notas de Pronto Atendimentos com %2 lançamentos")
                 .arg(c.notas55)
                 .arg(c.linhas55) +
             crlf;
    if (c.notas35 != 0)
        t += QStringLiteral("%1 Notas de Atendimentos Complementares com %2 lançamentos")
                 .arg(c.notas35)
                 .arg(c.linhas35) +
             crlf;
    // Each bill is a record of its own, lines or none.
    if (c.contasHos != 0)
        t += QStringLiteral("%1 Contas Hospitalares").arg(c.contasHos) + crlf;
    if (c.honHos != 0)
        t += QStringLiteral("%1 Notas de Honorários Hospitalares").arg(c.honHos) + crlf;
    if (c.desHos != 0)
        t += QStringLiteral("%1 Notas de Despesas Hospitalares").arg(c.desHos) + crlf;
    if (c.serHos != 0)
        t += QStringLiteral("%1 Notas de Serviços Hospitalares").arg(c.serHos) + crlf;
    if (c.contasAmb != 0)
        t += QStringLiteral("%1 Contas Ambulatoriais").arg(c.contasAmb) + crlf;
    if (c.honAmb != 0)
        t += QStringLiteral("%1 Notas de Honorários Ambulatoriais").arg(c.honAmb) + crlf;
    if (c.desAmb != 0)
        t += QStringLiteral("%1 Notas de Despesas Ambulatoriais").arg(c.desAmb) + crlf;
    if (c.serAmb != 0)
        t += QStringLiteral("%1 Notas de Serviços Ambulatoriais").arg(c.serAmb);
    if (t.isEmpty())
        return QStringLiteral("Nenhum registro foi excluído.");
    return QStringLiteral("Foram excluídos os seguintes registros: \r\r\n") + t;
}

QString TextoMantidos(const QList<ArquivoMantido>& mantidos) {
    if (mantidos.isEmpty())
        return {};
    QString t =
        QStringLiteral("Um arquivamento interrompido indicou arquivos que não foram excluídos, por não "
                       "serem o arquivo que ele gravou:");
    for (const ArquivoMantido& m : mantidos)
        t += kCRLF + QLatin1Char('"') + m.arquivo + QStringLiteral("\": ") + m.motivo + QLatin1Char('.');
    return t;
}

QString TextoArquivosDasMarcas(const QStringList& descartados, const QList<ArquivoMantido>& mantidos) {
    QString t;
    if (!descartados.isEmpty()) {
        t = QStringLiteral("Foram excluídos estes arquivos de um arquivamento interrompido, cujos registros "
                           "continuam no banco de dados:");
        for (const QString& d : descartados)
            t += kCRLF + QLatin1Char('"') + d + QStringLiteral("\".");
    }
    if (!mantidos.isEmpty())
        t += (t.isEmpty() ? QString() : kCRLF + kCRLF) + TextoMantidos(mantidos);
    return t;
}

ResultadoArquivamento ArquivaPeriodo(const QDate& inicio, const QDate& fim, const QString& pasta,
                                     const GanchosArquivamento& g) {
    // The full path, which the mark and the table of committed archivings keep.
    const QString dir = ComBarra(QDir(pasta).absolutePath());
    const QString nome = NomeArquivoArquivamento(inicio, fim);
    ResultadoArquivamento r;
    try {
        // What runs that died left is settled first, outside the transaction: the files their
        // marks name are read there, and none of that holds the database's write lock.
        ResolvePendentes(dir, r, g);
        Arquiva(inicio, fim, dir, nome, r, g);
    } catch (const Erro& e) {
        const QString marcas = TextoArquivosDasMarcas(r.descartados, r.mantidos);
        if (marcas.isEmpty())
            throw;
        const QString texto = e.descricao() + kCRLF + kCRLF + marcas;
        if (dynamic_cast<const RecusaArquivamento*>(&e))
            throw RecusaArquivamento(e.numero(), texto);
        throw Erro(e.numero(), texto);
    }
    return r;
}

} // namespace zub
