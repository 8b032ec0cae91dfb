#include "program/tables/TabelaDbf.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"
#include "program/tables/PaginasDeCodigo.h"
#include "program/tables/TextoDos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <optional>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace {

// How a table's text is read, by its language driver byte.
struct PaginaDoDriver {
    enum class Como {
        Pesada,  // UTF-8 or Windows-1252, weighed (see the header)
        UmByte,  // a code page of one byte a character, by the program's own table
        Iconv,   // a code page of more than one byte a character, by the system's converter
        NaoLida, // a code page the program does not read
    };
    Como como = Como::Pesada;
    int numero = 0;
    const char* nomeIconv = nullptr;
};

// The code page each language driver byte names, as dBase, FoxPro and the GIS programs that
// write such tables document them. The bytes that name Windows-1252 (0x03, 0x57, 0x58, 0x59),
// 0x00 and the bytes no documentation names: weighed.
PaginaDoDriver PaginaDe(int ldid) {
    using Como = PaginaDoDriver::Como;
    const auto umByte = [](int n) { return PaginaDoDriver{Como::UmByte, n, nullptr}; };
    const auto iconv = [](int n, const char* nome) { return PaginaDoDriver{Como::Iconv, n, nome}; };
    switch (ldid) {
    case 0x01: // US MS-DOS
    case 0x09: // Dutch OEM
    case 0x0B: // Finnish OEM
    case 0x0D: // French OEM
    case 0x0F: // German OEM
    case 0x11: // Italian OEM
    case 0x15: // Swedish OEM
    case 0x18: // Spanish OEM
    case 0x19: // English OEM (Britain)
    case 0x1B: // English OEM (US)
        return umByte(437);
    case 0x02: // International MS-DOS
    case 0x0A: // Dutch OEM*
    case 0x0E: // French OEM*
    case 0x10: // German OEM*
    case 0x12: // Italian OEM*
    case 0x14: // Spanish OEM*
    case 0x16: // Swedish OEM*
    case 0x1A: // English OEM (Britain)*
    case 0x1D: // French OEM*
    case 0x25: // Portuguese OEM*
    case 0x37: // English OEM (US)*
        return umByte(850);
    case 0x04: // Standard Macintosh
        return umByte(10000);
    case 0x08: // Danish OEM
    case 0x17: // Norwegian OEM
    case 0x66: // Nordic MS-DOS
        return umByte(865);
    case 0x1C: // French OEM (Canada)
    case 0x6C: // French-Canadian MS-DOS
        return umByte(863);
    case 0x1F: // Czech OEM
    case 0x22: // Hungarian OEM
    case 0x23: // Polish OEM
    case 0x40: // Romanian OEM
    case 0x64: // Eastern European MS-DOS
    case 0x87: // Slovenian OEM
        return umByte(852);
    case 0x24: // Portuguese OEM
        return umByte(860);
    case 0x26: // Russian OEM
    case 0x65: // Russian MS-DOS
        return umByte(866);
    case 0x67: // Icelandic MS-DOS
        return umByte(861);
    case 0x6A: // Greek MS-DOS (437G)
    case 0x86: // Greek OEM
        return umByte(737);
    case 0x6B: // Turkish MS-DOS
    case 0x88: // Turkish OEM
        return umByte(857);
    case 0x50: // Thai (ANSI/OEM)
    case 0x7C: // Thai Windows/MS-DOS
        return umByte(874);
    case 0x7D: // Hebrew Windows
        return umByte(1255);
    case 0x7E: // Arabic Windows
        return umByte(1256);
    case 0x96: // Russian Macintosh
        return umByte(10007);
    case 0x97: // Eastern European Macintosh
        return umByte(10029);
    case 0x98: // Greek Macintosh
        return umByte(10006);
    case 0xC8: // Eastern European Windows
        return umByte(1250);
    case 0xC9: // Russian Windows
        return umByte(1251);
    case 0xCA: // Turkish Windows
        return umByte(1254);
    case 0xCB: // Greek Windows
        return umByte(1253);
    case 0xCC: // Baltic Windows
        return umByte(1257);
    case 0x13: // Japanese Shift-JIS
    case 0x7B: // Japanese Shift-JIS
        return iconv(932, "CP932");
    case 0x4D: // Chinese GBK (PRC)
    case 0x7A: // PRC GBK
        return iconv(936, "CP936");
    case 0x4E: // Korean (ANSI/OEM)
    case 0x79: // Hangul (Wansung)
        return iconv(949, "CP949");
    case 0x4F: // Chinese Big5 (Taiwan)
    case 0x78: // Taiwan Big 5
        return iconv(950, "CP950");
    case 0x68: // Kamenicky (Czech) MS-DOS
        return {Como::NaoLida, 895, nullptr};
    case 0x69: // Mazovia (Polish) MS-DOS
        return {Como::NaoLida, 620, nullptr};
    default:
        return {};
    }
}

// The driver bytes that name Windows-1252: Windows ANSI, ANSI, Western European ANSI, Spanish ANSI.
bool Nomeia1252(int ldid) {
    return ldid == 0x03 || ldid == 0x57 || ldid == 0x58 || ldid == 0x59;
}

// Where a sign of an encoding stands: the table, the record (from 1), the column, and its bytes
// (the whole field where the rule names no bytes).
struct Achado {
    QString tabela;
    qint64 registro = 0;
    QString coluna;
    QByteArray bytes;
    bool achado() const { return registro > 0; }
};

QString Hexa(QByteArrayView b) {
    QStringList r;
    for (const char c : b)
        r << QStringLiteral("0x") +
                 QString::number(uint(static_cast<unsigned char>(c)), 16).toUpper().rightJustified(2, u'0');
    return (b.size() == 1 ? QStringLiteral("o byte ") : QStringLiteral("os bytes ")) + r.join(u' ');
}

QString EntreAspas(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// "o registro 3 de FDesp.dbf traz na coluna DESC_DESP "Ó" em UTF-8 (os bytes 0xC3 0x93), que em
// Windows-1252 seria "Ã“"": a sign as the user finds it in the table, and its other reading.
QString TextoAchado(const Achado& a, bool utf8) {
    const QString emUtf8 = TextoDeUtf8(a.bytes), em1252 = DeCp1252(a.bytes);
    const bool ehUtf8 = leitor_linhas::PrimeiroNaoUtf8(a.bytes) < 0;
    return QStringLiteral("o registro %1 de %2 traz na coluna %3 %4 em %5 (%6), que %7")
        .arg(QString::number(a.registro), a.tabela, a.coluna, EntreAspas(utf8 ? emUtf8 : em1252),
             utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"), Hexa(a.bytes),
             utf8     ? QStringLiteral("em Windows-1252 seria ") + EntreAspas(em1252)
             : ehUtf8 ? QStringLiteral("em UTF-8 seria ") + EntreAspas(emUtf8)
                      : QStringLiteral("não é UTF-8"));
}

// A character a table's text may not hold, where it stands: the one rule of every text import
// (LeitorLinhas' RegraLixo: a control character, a byte-order mark), and a byte its code page
// does not define. A tab is blank space in a column of its own.
struct Lixo {
    Achado onde; // its bytes
    char32_t caractere = 0;
    bool indefinido = false; // a byte the code page does not define
    bool achado() const { return onde.achado(); }
};

// "o registro 3 de FDesp.dbf traz na coluna DESC_DESP o caractere de controle 0x90 (o byte
// 0x90), que não é texto"
QString TextoLixo(const Lixo& l) {
    const QString onde = QStringLiteral("o registro %1 de %2 traz na coluna %3 ")
                             .arg(QString::number(l.onde.registro), l.onde.tabela, l.onde.coluna);
    if (l.indefinido)
        return onde + QStringLiteral("%1, que a página de código não define").arg(Hexa(l.onde.bytes));
    const QString caractere =
        l.caractere == 0xFEFF ? QStringLiteral("a marca de ordem de bytes (BOM)")
                              : QStringLiteral("o caractere de controle 0x") +
                                    QString::number(uint(l.caractere), 16).toUpper().rightJustified(2, u'0');
    return onde + QStringLiteral("%1 (%2), que não é texto").arg(caractere, Hexa(l.onde.bytes));
}

// Text of a DOS code page in a table that names no code page: the rule of every import, stated
// in TextoDos.h.

// A sign of DOS text where it stands: its field's word (the bytes between blanks around it) and
// its byte.
struct Dos {
    Achado palavra;
    char byte = 0;
    bool achado() const { return palavra.achado(); }
};

// "o registro 2 de fdesp.dbf traz na coluna DESC_DESP "SOLU€ÇO", com o byte 0x80 ("€") fora de
// lugar; em DOS 850 esses bytes são "SOLUÇÃO""
QString TextoDos(const Dos& d) {
    return QStringLiteral("o registro %1 de %2 traz na coluna %3 ")
               .arg(QString::number(d.palavra.registro), d.palavra.tabela, d.palavra.coluna) +
           texto_dos::TextoSinal(d.palavra.bytes, d.byte);
}

} // namespace

namespace tabela_dbf {

quint32 Le32(const QByteArray& b, qsizetype i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16 |
           quint32(quint8(b[i + 3])) << 24;
}

quint32 Le16(const QByteArray& b, qsizetype i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8;
}

[[noreturn]] void NaoLe(const QString& caminho, const QString& porQue = {}) {
    throw Erro(erros::BancoDanificado, QStringLiteral("Não é possível ler a tabela '%1'.").arg(caminho) +
                                           (porQue.isEmpty() ? QString() : QLatin1Char(' ') + porQue));
}

[[noreturn]] void Recusa(const QString& caminho, const QString& motivo) {
    throw Erro(erros::BancoDanificado,
               QStringLiteral("A tabela '%1' está danificada ou incompleta: %2").arg(caminho, motivo));
}

// The table's file whole, read once: opened without waiting, and only a regular file (a FIFO in
// its place would hang the import until something wrote to it).
QByteArray LeArquivo(const QString& caminho) {
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        NaoLe(caminho);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        NaoLe(caminho, QStringLiteral("O caminho ") + TextoNaoComum(st.st_mode));
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        NaoLe(caminho);
    }
    QByteArray r;
    r.reserve(qsizetype(st.st_size) + 1);
    char bloco[64 * 1024];
    for (qint64 n; (n = f.read(bloco, sizeof bloco)) != 0;) {
        if (n < 0)
            NaoLe(caminho);
        r.append(bloco, qsizetype(n));
    }
    return r;
}

// The header of the table against the size of its file, before the table is read: the rows
// read are the rows the header counts, every one of them whole in the file, and no whole row
// lies beyond them. The count the header gives is never trusted further than the file holds.
quint32 VerificaTamanho(const QString& caminho, const QByteArray& arquivo) {
    const qint64 tamanho = arquivo.size();
    if (tamanho < 32)
        Recusa(caminho, QStringLiteral("o arquivo tem %1 bytes, menos que um cabeçalho.").arg(tamanho));
    const quint32 registros = Le32(arquivo, 4);
    const quint32 tamanhoCabecalho = Le16(arquivo, 8);
    const quint32 tamanhoRegistro = Le16(arquivo, 10);
    if (tamanhoCabecalho < 33 || tamanhoCabecalho > tamanho)
        Recusa(caminho, QStringLiteral("o cabeçalho indica %1 bytes de cabeçalho num arquivo de %2 bytes.")
                            .arg(tamanhoCabecalho)
                            .arg(tamanho));
    if (tamanhoRegistro < 1)
        Recusa(caminho, QStringLiteral("o cabeçalho indica registros sem tamanho."));
    const quint64 dados = quint64(tamanho) - tamanhoCabecalho;
    const quint64 cabem = dados / tamanhoRegistro;
    if (registros > cabem)
        Recusa(caminho, QStringLiteral("o cabeçalho indica %1 registros, mas o arquivo de %2 bytes só tem "
                                       "%3 registros inteiros de %4 bytes.")
                            .arg(registros)
                            .arg(tamanho)
                            .arg(cabem)
                            .arg(tamanhoRegistro));
    // After the rows: the end-of-file mark, or less than a row of slack.
    quint64 sobra = dados - quint64(registros) * tamanhoRegistro;
    if (sobra > 0 && arquivo[qsizetype(tamanhoCabecalho + quint64(registros) * tamanhoRegistro)] == '\x1A')
        --sobra;
    if (sobra >= tamanhoRegistro)
        Recusa(caminho, QStringLiteral("o cabeçalho indica %1 registros, mas o arquivo tem %2 bytes além "
                                       "deles, o bastante para mais registros.")
                            .arg(registros)
                            .arg(sobra));
    return registros;
}

// The table as the reader opened it: the count checked above, and columns that fit in a row.
void VerificaAberta(DBFHandle dbf, const QString& caminho, quint32 registros) {
    if (quint32(DBFGetRecordCount(dbf)) != registros)
        Recusa(caminho, QStringLiteral("o cabeçalho indica %1 registros.").arg(registros));
    qint64 largura = 1; // the deletion flag
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        int l = 0;
        DBFGetFieldInfo(dbf, i, nullptr, &l, nullptr);
        if (l < 0)
            Recusa(caminho, QStringLiteral("a coluna %1 tem tamanho negativo.").arg(i + 1));
        largura += l;
    }
    if (largura > dbf->nRecordLength)
        Recusa(caminho, QStringLiteral("as colunas somam %1 bytes num registro de %2 bytes.")
                            .arg(largura)
                            .arg(dbf->nRecordLength));
}

// The reader's file operations over the bytes read once: its records are read from memory, with
// no call to the system a record. Only the table's file is opened ("rb"); the code page file
// beside it is not read.
namespace memoria {

struct Cursor {
    const QByteArray* bytes;
    SAOffset pos = 0;
};
thread_local const QByteArray* abrindo = nullptr;

Cursor* De(SAFile f) {
    return reinterpret_cast<Cursor*>(f);
}

SAFile Abre(const char* nome, const char* modo) {
    const QByteArrayView n(nome);
    if (!abrindo || std::strcmp(modo, "rb") != 0 || !n.toByteArray().toLower().endsWith(".dbf"))
        return nullptr;
    return reinterpret_cast<SAFile>(new Cursor{abrindo});
}

SAOffset Le(void* p, SAOffset tamanho, SAOffset quantos, SAFile f) {
    Cursor& c = *De(f);
    const SAOffset total = SAOffset(c.bytes->size());
    if (tamanho == 0 || c.pos >= total)
        return 0;
    const SAOffset inteiros = std::min(quantos, (total - c.pos) / tamanho);
    std::memcpy(p, c.bytes->constData() + c.pos, inteiros * tamanho);
    c.pos += inteiros * tamanho;
    return inteiros;
}

SAOffset Escreve(void*, SAOffset, SAOffset, SAFile) {
    return 0;
}

SAOffset Posiciona(SAFile f, SAOffset posicao, int origem) {
    Cursor& c = *De(f);
    const SAOffset total = SAOffset(c.bytes->size());
    if (origem == SEEK_SET)
        c.pos = posicao;
    else if (origem == SEEK_CUR)
        c.pos += posicao;
    else if (origem == SEEK_END)
        c.pos = total + posicao;
    else
        return SAOffset(-1);
    return 0;
}

SAOffset Posicao(SAFile f) {
    return De(f)->pos;
}

int Descarrega(SAFile) {
    return 0;
}

int Fecha(SAFile f) {
    delete De(f);
    return 0;
}

int Remove(const char*) {
    return -1;
}

DBFHandle AbreTabela(const QString& caminho, const QByteArray& bytes) {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = Abre;
    hooks.FRead = Le;
    hooks.FWrite = Escreve;
    hooks.FSeek = Posiciona;
    hooks.FTell = Posicao;
    hooks.FFlush = Descarrega;
    hooks.FClose = Fecha;
    hooks.Remove = Remove;
    abrindo = &bytes;
    DBFHandle r = DBFOpenLL(QFile::encodeName(caminho).constData(), "rb", &hooks);
    abrindo = nullptr;
    return r;
}

} // namespace memoria

} // namespace tabela_dbf

struct TabelaDbf::Dados {
    // The table's file, read once; the reader reads its records from these bytes.
    QByteArray arquivo;
    DBFHandle dbf = nullptr;
    PaginaDoDriver pagina;
    const paginas_codigo::PaginaUmByte* umByte = nullptr;
    iconv_t conversor = reinterpret_cast<iconv_t>(-1);
    // The text of a table whose driver byte names no code page, as weighed.
    bool utf8 = false;
    QString caminho;
    // Also when the opening is refused halfway.
    ~Dados() {
        if (conversor != reinterpret_cast<iconv_t>(-1))
            iconv_close(conversor);
        if (dbf)
            DBFClose(dbf);
    }
};

TabelaDbf::TabelaDbf(const QString& pasta, const QString& nome, const EscolheCodificacaoDbf& escolhe)
    : TabelaDbf(pasta, nome, Aberta{}) {
    Decide({this}, escolhe);
}

TabelaDbf::TabelaDbf(const QString& pasta, const QString& nome, Aberta) : m_d(std::make_unique<Dados>()) {
    m_d->caminho = Arquivo(pasta, nome);
    if (m_d->caminho.isEmpty())
        throw Erro(erros::ObjetoNaoEncontrado,
                   QStringLiteral("Não foi possível encontrar o objeto '%1'.").arg(nome));
    m_d->arquivo = tabela_dbf::LeArquivo(m_d->caminho);
    const quint32 registros = tabela_dbf::VerificaTamanho(m_d->caminho, m_d->arquivo);
    m_d->dbf = tabela_dbf::memoria::AbreTabela(m_d->caminho, m_d->arquivo);
    if (!m_d->dbf)
        tabela_dbf::NaoLe(m_d->caminho);
    tabela_dbf::VerificaAberta(m_d->dbf, m_d->caminho, registros);
    m_d->pagina = PaginaDe(codigoPagina());
    using Como = PaginaDoDriver::Como;
    const auto naoLida = [&](const QString& porQue) {
        throw Erro(
            LeitorLinhas::Recusado,
            QStringLiteral("O cabeçalho da tabela %1 diz que o texto está na página de código %2, que %3. "
                           "Grave a tabela em UTF-8, ou numa página de código que o programa leia.")
                .arg(m_d->caminho)
                .arg(m_d->pagina.numero)
                .arg(porQue));
    };
    switch (m_d->pagina.como) {
    case Como::Pesada:
        break;
    case Como::UmByte:
        m_d->umByte = paginas_codigo::PaginaUmByteDe(m_d->pagina.numero);
        break;
    case Como::Iconv:
        m_d->conversor = iconv_open("UTF-16LE", m_d->pagina.nomeIconv);
        if (m_d->conversor == reinterpret_cast<iconv_t>(-1))
            naoLida(QStringLiteral("o conversor de texto deste computador não lê"));
        break;
    case Como::NaoLida:
        naoLida(QStringLiteral("o programa não lê"));
    }
    const int n = DBFGetRecordCount(m_d->dbf);
    m_linhas.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!DBFIsRecordDeleted(m_d->dbf, i))
            m_linhas.push_back(i);
}

TabelaDbf::~TabelaDbf() = default;

QString TabelaDbf::Arquivo(const QString& pasta, const QString& nome) {
    return ArquivoNaPasta(pasta, nome + QStringLiteral(".dbf"));
}

QString ArquivoNaPasta(const QString& pasta, const QString& procurado) {
    const QDir d(pasta);
    if (d.exists(procurado))
        return d.filePath(procurado);
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(procurado, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return {};
}

int TabelaDbf::codigoPagina() const {
    return m_d->dbf->iLanguageDriver;
}

int TabelaDbf::coluna(const QString& nome) const {
    const int i = DBFGetFieldIndex(m_d->dbf, nome.toLatin1().constData());
    if (i < 0)
        throw Erro(erros::ItemNaoEncontrado,
                   QStringLiteral("Item não encontrado nesta coleção (%1).").arg(nome));
    return i;
}

QByteArrayView TabelaDbf::bytes(int registro, int coluna) const {
    // Straight from the bytes read, as the reader's own string read gives them (up to a NUL,
    // blanks off both ends): every record and column lies inside them (checked when opened).
    const DBFHandle dbf = m_d->dbf;
    if (coluna < 0 || coluna >= dbf->nFields)
        throw Erro(erros::ItemNaoEncontrado,
                   QStringLiteral("Item não encontrado nesta coleção (coluna %1).").arg(coluna + 1));
    QByteArrayView v(m_d->arquivo.constData() + dbf->nHeaderLength + qint64(registro) * dbf->nRecordLength +
                         dbf->panFieldOffset[coluna],
                     dbf->panFieldSize[coluna]);
    if (const qsizetype nulo = v.indexOf('\0'); nulo >= 0)
        v.truncate(nulo);
    while (v.startsWith(' '))
        v = v.sliced(1);
    while (v.endsWith(' '))
        v.chop(1);
    return v;
}

// The bytes in the table's code page of more than one byte a character; none where they are no
// text of it.
std::optional<QString> TabelaDbf::convertido(QByteArrayView v) const {
    QByteArray entrada = v.toByteArray(), saida(v.size() * 4 + 4, '\0');
    char* e = entrada.data();
    size_t restaEntrada = size_t(entrada.size());
    char* s = saida.data();
    size_t restaSaida = size_t(saida.size());
    iconv(m_d->conversor, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_d->conversor, &e, &restaEntrada, &s, &restaSaida) == size_t(-1) ||
        iconv(m_d->conversor, nullptr, nullptr, &s, &restaSaida) == size_t(-1))
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(saida.constData()),
                              qsizetype((size_t(saida.size()) - restaSaida) / 2));
}

QString TabelaDbf::texto(int linha, int coluna, bool* nulo) const {
    const int registro = m_linhas.at(static_cast<size_t>(linha));
    const QByteArrayView v = bytes(registro, coluna);
    // A character field is null where it is empty, as the reader tells; other kinds by the reader.
    const bool ehNulo = DBFGetNativeFieldType(m_d->dbf, coluna) == 'C'
                            ? v.isEmpty()
                            : DBFIsAttributeNULL(m_d->dbf, registro, coluna);
    if (nulo)
        *nulo = ehNulo;
    if (ehNulo)
        return {};
    if (m_d->umByte)
        return texto_dos::NaPagina(*m_d->umByte, v);
    if (m_d->conversor != reinterpret_cast<iconv_t>(-1)) {
        // The text was looked at when the table was opened: no byte here is other than it was.
        std::optional<QString> r = convertido(v);
        if (!r)
            tabela_dbf::NaoLe(m_d->caminho);
        return *r;
    }
    return m_d->utf8 ? TextoDeUtf8(v) : DeCp1252(v.toByteArray());
}

// The first character a field's bytes may not hold in the table's code page (see Lixo): pos -1
// where they hold none.
leitor_linhas::Lixo TabelaDbf::lixoNaPagina(QByteArrayView v, bool& indefinido) const {
    indefinido = false;
    if (m_d->umByte) {
        for (qsizetype i = 0; i < v.size(); ++i) {
            const auto b = static_cast<unsigned char>(v[i]);
            const char32_t c = b < 0x80 ? char32_t(b) : char32_t(m_d->umByte->altos[b - 0x80]);
            indefinido = c == 0;
            if (indefinido || (CaractereDeControle(c) && c != u'\t') || c == 0xFEFF)
                return {i, c};
        }
        return {};
    }
    const std::optional<QString> texto = convertido(v);
    if (!texto) {
        indefinido = true;
        return {0, 0};
    }
    // The character's position in the text is not that of its bytes: the whole field is named.
    for (const QChar c : *texto)
        if ((CaractereDeControle(c.unicode()) && c != u'\t') || c.unicode() == 0xFEFF)
            return {0, c.unicode()};
    return {};
}

// The text of the tables of one source weighed by the rule, field by field, and where the first
// sign of each kind stands; and the first character each reading may not hold.
struct TabelaDbf::Pesagem {
    leitor_linhas::Indicios1252Utf8 indicios;
    leitor_linhas::NumeroLinha numero;
    Achado naoUtf8, soUtf8, soCp1252, ambas, nenhuma;
    Lixo lixoUtf8, lixo1252;
    // The fields outside UTF-8 weighed together by the rule of DOS text, those its verdict may
    // name by their order among them, and the verdict once asked.
    texto_dos::PesoDaTabela pesoDos;
    qint64 pesados = 0;
    QHash<qint64, Achado> nomeaveis;
    std::optional<Dos> dosDecidido;
    // The fields for the question: those nothing decides, and those with what only UTF-8 makes.
    QList<DuvidaDbf::Campo> duvidosos, emUtf8OuDuvidosos;
    qint64 totalDuvidosos = 0, totalEmUtf8OuDuvidosos = 0;

    // The junk of a field in each reading, the first of each kept; `registro` counted from 0.
    void lixo(const QString& tabela, int registro, const QString& nomeColuna, QByteArrayView v, bool ascii) {
        const auto nota = [&](Lixo& l, bool utf8) {
            if (l.achado())
                return;
            const leitor_linhas::Lixo achado = leitor_linhas::PrimeiroLixo(v, utf8, false);
            if (achado.pos < 0)
                return;
            const auto* p = reinterpret_cast<const unsigned char*>(v.data()) + achado.pos;
            const int n =
                utf8 ? std::max(1, leitor_linhas::SequenciaUtf8(p, p + (v.size() - achado.pos))) : 1;
            l = {{tabela, registro + 1, nomeColuna, v.sliced(achado.pos, n).toByteArray()}, achado.caractere};
        };
        nota(lixoUtf8, true);
        if (ascii) {
            // Both readings alike.
            if (lixoUtf8.achado() && !lixo1252.achado())
                lixo1252 = lixoUtf8;
        } else {
            nota(lixo1252, false);
        }
    }

    // A field outside UTF-8, weighed by the rule of DOS text with the others; `registro` counted
    // from 0.
    void sinalDos(const QString& tabela, int registro, const QString& nomeColuna, QByteArrayView v) {
        if (pesoDos.pesa(v))
            nomeaveis.insert(pesados, {tabela, registro + 1, nomeColuna, {}});
        ++pesados;
    }
    // The sign of DOS text the Windows-1252 reading of the fields weighed is refused by, none
    // where it stands: asked once the fields are all weighed.
    const Dos& dos() {
        if (!dosDecidido) {
            dosDecidido.emplace();
            if (const std::optional<texto_dos::PesoDaTabela::Sinal> s = pesoDos.sinal()) {
                dosDecidido->palavra = nomeaveis.value(s->campo);
                dosDecidido->palavra.bytes = s->palavra;
                dosDecidido->byte = s->byte;
            }
        }
        return *dosDecidido;
    }

    // A field outside ASCII: `registro` counted from 0, as the reader counts.
    void soma(const QString& tabela, int registro, const QString& nomeColuna,
              const leitor_linhas::Indicios& i, QByteArrayView v) {
        const auto nota = [&](Achado& a, const leitor_linhas::Sinal& sinal) {
            if (sinal.achado() && !a.achado())
                a = {tabela, registro + 1, nomeColuna, v.sliced(sinal.pos, sinal.tamanho).toByteArray()};
        };
        nota(naoUtf8, i.naoUtf8);
        nota(soUtf8, i.soUtf8);
        nota(soCp1252, i.soCp1252);
        nota(ambas, i.ambas);
        if (i.nenhuma && !nenhuma.achado())
            nenhuma = {tabela, registro + 1, nomeColuna, v.toByteArray()};
        const auto guarda = [&](QList<DuvidaDbf::Campo>& campos, qint64& total) {
            if (total++ < DuvidaDbf::CamposMostrados)
                campos.append({tabela, registro + 1, nomeColuna, DeCp1252(v.toByteArray()), TextoDeUtf8(v)});
        };
        if (i.ambas.achado())
            guarda(duvidosos, totalDuvidosos);
        if (i.ambas.achado() || i.soUtf8.achado())
            guarda(emUtf8OuDuvidosos, totalEmUtf8OuDuvidosos);
        ++numero.todas;
        ++numero.crLf;
        indicios.soma(i, numero, v);
    }
    // The first sign of Windows-1252: a byte that is no UTF-8, a pair only it makes, a field
    // UTF-8 reads as no text.
    const Achado& sinal1252() const {
        return naoUtf8.achado() ? naoUtf8 : soCp1252.achado() ? soCp1252 : nenhuma;
    }
};

namespace {

// "a tabela /pasta/FDesp.dbf", "as tabelas FDesp.dbf e Fhonor.dbf da pasta /pasta/"; after a
// "d" ("da tabela", "das tabelas") in the texts below.
QString NomeDasTabelas(const QStringList& caminhos) {
    if (caminhos.size() == 1)
        return QStringLiteral("a tabela ") + caminhos.first();
    QStringList nomes;
    for (const QString& c : caminhos)
        nomes << QFileInfo(c).fileName();
    const QString ultima = nomes.takeLast();
    return QStringLiteral("as tabelas %1 e %2 da pasta %3")
        .arg(nomes.join(QStringLiteral(", ")), ultima, QFileInfo(caminhos.first()).absolutePath());
}

// Where the text mixes the two encodings: the first sign of each.
QString TextoMistura(const Achado& utf8, const Achado& cp1252) {
    return TextoAchado(utf8, true) + QStringLiteral("; e ") + TextoAchado(cp1252, false);
}

[[noreturn]] void RecusaMistura(const QString& tabelas, const Achado& utf8, const Achado& cp1252) {
    throw Erro(LeitorLinhas::Recusado,
               QStringLiteral("O texto d%1 mistura as codificações UTF-8 e Windows-1252: %2. Grave o "
                              "texto todo numa só codificação, de preferência UTF-8.")
                   .arg(tabelas, TextoMistura(utf8, cp1252)));
}

QString SemDicionario() {
    return leitor_linhas::DicionarioInstalado()
               ? QString()
               : QStringLiteral(" Sem o dicionário de ortografia do português (hunspell-pt-br), que não está "
                                "instalado, nenhuma palavra decide a leitura.");
}

QString NomeCodificacao(bool utf8) {
    return utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

} // namespace

void TabelaDbf::Decide(const std::vector<TabelaDbf*>& tabelas, const EscolheCodificacaoDbf& escolhe) {
    Pesagem p;
    std::vector<TabelaDbf*> pesadas;
    QStringList caminhos, caminhos1252, nomes1252;
    for (TabelaDbf* t : tabelas) {
        if (t->m_d->pagina.como != PaginaDoDriver::Como::Pesada)
            continue;
        pesadas.push_back(t);
        caminhos << t->m_d->caminho;
        if (Nomeia1252(t->codigoPagina())) {
            caminhos1252 << t->m_d->caminho;
            nomes1252 << QFileInfo(t->m_d->caminho).fileName();
        }
    }
    const QString nome = caminhos.isEmpty() ? QString() : NomeDasTabelas(caminhos);
    // One pass over the records of each table: the text of a table in the code page its byte
    // names looked at for what it may not hold; the others' weighed, with what each reading may
    // not hold.
    for (TabelaDbf* t : tabelas) {
        DBFHandle dbf = t->m_d->dbf;
        const QString tabela = QFileInfo(t->m_d->caminho).fileName();
        const bool pesada = t->m_d->pagina.como == PaginaDoDriver::Como::Pesada;
        // The character columns, by position and name.
        std::vector<std::pair<int, QString>> colunas;
        for (int c = 0; c < DBFGetFieldCount(dbf); ++c) {
            char campo[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(dbf, c, campo, nullptr, nullptr);
            if (DBFGetNativeFieldType(dbf, c) == 'C')
                colunas.emplace_back(c, QString::fromLatin1(campo));
        }
        for (const int registro : t->m_linhas)
            for (const auto& [c, coluna] : colunas) {
                const QByteArrayView v = t->bytes(registro, c);
                if (!pesada) {
                    bool indefinido = false;
                    if (const leitor_linhas::Lixo l = t->lixoNaPagina(v, indefinido); l.pos >= 0) {
                        const QByteArrayView bytes = t->m_d->umByte ? v.sliced(l.pos, 1) : v;
                        const Lixo lixo{
                            {tabela, registro + 1, coluna, bytes.toByteArray()}, l.caractere, indefinido};
                        throw Erro(
                            LeitorLinhas::Recusado,
                            QStringLiteral("O cabeçalho da tabela %1 diz que o texto está na página de "
                                           "código %2, e nela %3. Corrija esse campo, ou grave a "
                                           "tabela em UTF-8.")
                                .arg(t->m_d->caminho,
                                     t->m_d->umByte ? QString::fromUtf16(t->m_d->umByte->nome)
                                                    : QString::number(t->m_d->pagina.numero),
                                     TextoLixo(lixo)));
                    }
                    continue;
                }
                const leitor_linhas::Indicios i = leitor_linhas::IndiciosDe(v);
                p.lixo(tabela, registro, coluna, v, i.ascii);
                if (i.ascii)
                    continue;
                if (i.naoUtf8.achado())
                    p.sinalDos(tabela, registro, coluna, v);
                p.soma(tabela, registro, coluna, i, v);
                if (p.indicios.decisao() == leitor_linhas::Decisao::Mista)
                    RecusaMistura(nome, p.soUtf8, p.sinal1252());
            }
    }
    if (pesadas.empty())
        return;
    const leitor_linhas::Decisao decisao = p.indicios.decisao();
    bool utf8 = decisao == leitor_linhas::Decisao::Utf8;
    std::optional<DuvidaDbf::Motivo> motivo;
    if (!nomes1252.isEmpty() && p.indicios.soUtf8.achado())
        motivo = DuvidaDbf::Motivo::CabecalhoDiz1252;
    else if (decisao == leitor_linhas::Decisao::Indecisa)
        motivo = DuvidaDbf::Motivo::Indecisa;
    // Why a reading cannot be stored, empty where it can: it makes the text one of both
    // encodings (where nothing decided; where the driver byte disagreed, the answer covers the
    // fields shown, UTF-8's included), or holds what no text may, or DOS text (`dos`).
    struct PorQue {
        QString texto;
        bool dos = false;
    };
    const auto naoLe = [&](bool emUtf8) -> PorQue {
        if (motivo == DuvidaDbf::Motivo::Indecisa) {
            if (emUtf8 && p.indicios.cp1252())
                return {QStringLiteral("o texto misturaria as codificações: ") +
                        TextoMistura(p.ambas, p.sinal1252())};
            if (!emUtf8 && p.indicios.soUtf8.achado())
                return {QStringLiteral("o texto misturaria as codificações: ") +
                        TextoMistura(p.soUtf8, p.ambas)};
        }
        // DOS text first: its letters make the control characters of its Windows-1252 reading
        // ("É" of DOS 850 is 0x90), and its remedy mends them too.
        if (!emUtf8 && p.dos().achado())
            return {TextoDos(p.dos()) + QStringLiteral(": texto de uma página de código do DOS"), true};
        const Lixo& l = emUtf8 ? p.lixoUtf8 : p.lixo1252;
        if (l.achado())
            return {TextoLixo(l)};
        return {};
    };
    const QString gravaComAPagina =
        QStringLiteral(" Grave a tabela com a página de código indicada no cabeçalho (o "
                       "byte de idioma do dBase) e importe-a de novo.");
    if (!motivo) {
        // Decided: the text may still be DOS text (TextoDos.h), or hold what no text may.
        const PorQue porQue = naoLe(utf8);
        if (porQue.dos)
            throw Erro(
                LeitorLinhas::Recusado,
                QStringLiteral("O texto d%1 parece gravado numa página de código do DOS que o cabeçalho "
                               "não indica: não é UTF-8, e lido em Windows-1252 %2.")
                        .arg(nome, TextoDos(p.dos())) +
                    gravaComAPagina);
        if (!porQue.texto.isEmpty())
            throw Erro(LeitorLinhas::Recusado,
                       QStringLiteral("O texto d%1 está em %2, e nessa leitura %3. Grave o texto em UTF-8, "
                                      "ou indique no cabeçalho da tabela a página de código em que ele está.")
                           .arg(nome, NomeCodificacao(utf8), porQue.texto));
    } else {
        const bool cabecalho = *motivo == DuvidaDbf::Motivo::CabecalhoDiz1252;
        const PorQue porQueCp1252 = naoLe(false);
        const QString naoUtf8 = naoLe(true).texto, naoCp1252 = porQueCp1252.texto;
        if (!naoUtf8.isEmpty() && !naoCp1252.isEmpty())
            throw Erro(
                LeitorLinhas::Recusado,
                QStringLiteral("O texto d%1 não pode ser importado em nenhuma das duas leituras: em UTF-8, "
                               "%2; em Windows-1252, %3.")
                        .arg(nome, naoUtf8, naoCp1252) +
                    (porQueCp1252.dos ? gravaComAPagina : QString()));
        if (!escolhe)
            throw Erro(LeitorLinhas::Recusado,
                       cabecalho ? QStringLiteral("O cabeçalho d%1 diz que o texto está em Windows-1252, mas "
                                                  "%2: não há como saber qual dos dois está certo.")
                                       .arg(NomeDasTabelas(caminhos1252), TextoAchado(p.soUtf8, true))
                                 : QStringLiteral("Não há como saber se o texto d%1 está em UTF-8 ou em "
                                                  "Windows-1252: %2.%3")
                                       .arg(nome, TextoAchado(p.ambas, false), SemDicionario()));
        DuvidaDbf d;
        d.motivo = *motivo;
        for (const QString& c : caminhos)
            d.tabelas << QFileInfo(c).fileName();
        d.tabelas1252 = nomes1252;
        d.campos = cabecalho ? p.emUtf8OuDuvidosos : p.duvidosos;
        d.total = cabecalho ? p.totalEmUtf8OuDuvidosos : p.totalDuvidosos;
        d.semDicionario = !leitor_linhas::DicionarioInstalado();
        if (!naoUtf8.isEmpty() || !naoCp1252.isEmpty())
            d.unica = LeituraUnica{naoUtf8.isEmpty() ? Codificacao::Utf8 : Codificacao::Cp1252,
                                   naoUtf8.isEmpty() ? naoCp1252 : naoUtf8};
        const std::optional<Codificacao> escolhida = escolhe(d);
        if (!escolhida)
            throw Erro(LeitorLinhas::Cancelado,
                       QStringLiteral("A codificação do texto d%1 não foi escolhida.").arg(nome));
        // The answer holds for the bytes asked about only: the tables as they are now, compared
        // after it.
        for (TabelaDbf* t : pesadas)
            if (tabela_dbf::LeArquivo(t->m_d->caminho) != t->m_d->arquivo)
                throw Erro(LeitorLinhas::Recusado,
                           QStringLiteral("O texto d%1 não é mais o da pergunta: ").arg(nome) +
                               LeitorLinhas::TextoMudouNaPergunta());
        utf8 = *escolhida == Codificacao::Utf8;
        if (const PorQue porQue = naoLe(utf8); !porQue.texto.isEmpty())
            throw Erro(LeitorLinhas::Recusado, QStringLiteral("O texto d%1 não pode ser importado em %2: %3.")
                                                       .arg(nome, NomeCodificacao(utf8), porQue.texto) +
                                                   (porQue.dos ? gravaComAPagina : QString()));
    }
    for (TabelaDbf* t : pesadas)
        t->m_d->utf8 = utf8;
}

TabelasDbf::TabelasDbf(const QString& pasta, const QStringList& nomes, const EscolheCodificacaoDbf& escolhe) {
    std::vector<TabelaDbf*> abertas;
    for (const QString& nome : nomes) {
        m_tabelas.push_back(std::unique_ptr<TabelaDbf>(new TabelaDbf(pasta, nome, TabelaDbf::Aberta{})));
        abertas.push_back(m_tabelas.back().get());
    }
    TabelaDbf::Decide(abertas, escolhe);
}

} // namespace zub
