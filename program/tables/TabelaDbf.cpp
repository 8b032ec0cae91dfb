#include "program/tables/TabelaDbf.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QDir>
#include <QFile>
#include <iconv.h>
#include <shapefil.h>

namespace zub {

namespace {

// The code page a dBase language driver byte names; empty for Windows-1252 (also when unset).
const char* CodigoPaginaIconv(int ldid) {
    switch (ldid) {
    case 0x01:
        return "CP437";
    case 0x02:
        return "CP850";
    case 0x24: // Portuguese MS-DOS
        return "CP860";
    case 0x64:
        return "CP852";
    case 0x65:
        return "CP866";
    case 0x66:
        return "CP865";
    case 0x6A:
        return "CP737";
    case 0x6B:
        return "CP857";
    case 0xC8:
        return "CP1250";
    case 0xC9:
        return "CP1251";
    case 0xCA:
        return "CP1254";
    case 0xCB:
        return "CP1253";
    default:
        return nullptr;
    }
}

} // namespace

namespace tabela_dbf {

quint32 Le32(const QByteArray& b, int i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16 |
           quint32(quint8(b[i + 3])) << 24;
}

quint32 Le16(const QByteArray& b, int i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8;
}

[[noreturn]] void Recusa(const QString& caminho, const QString& motivo) {
    throw Erro(erros::BancoDanificado,
               QStringLiteral("A tabela '%1' está danificada ou incompleta: %2").arg(caminho, motivo));
}

// The header of the table against the size of its file, before the table is read: the rows
// read are the rows the header counts, every one of them whole in the file, and no whole row
// lies beyond them. The count the header gives is never trusted further than the file holds.
quint32 VerificaTamanho(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(erros::BancoDanificado, QStringLiteral("Não é possível ler a tabela '%1'.").arg(caminho));
    const qint64 tamanho = f.size();
    const QByteArray topo = f.read(32);
    if (topo.size() < 32)
        Recusa(caminho, QStringLiteral("o arquivo tem %1 bytes, menos que um cabeçalho.").arg(tamanho));
    const quint32 registros = Le32(topo, 4);
    const quint32 tamanhoCabecalho = Le16(topo, 8);
    const quint32 tamanhoRegistro = Le16(topo, 10);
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
    if (sobra > 0) {
        f.seek(tamanhoCabecalho + qint64(registros) * tamanhoRegistro);
        char marca = 0;
        if (f.getChar(&marca) && marca == '\x1A')
            --sobra;
    }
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

} // namespace tabela_dbf

struct TabelaDbf::Dados {
    DBFHandle dbf = nullptr;
    iconv_t conversor = reinterpret_cast<iconv_t>(-1);
    QString caminho;
    // Also when the opening is refused halfway.
    ~Dados() {
        if (conversor != reinterpret_cast<iconv_t>(-1))
            iconv_close(conversor);
        if (dbf)
            DBFClose(dbf);
    }
};

TabelaDbf::TabelaDbf(const QString& pasta, const QString& nome) : m_d(std::make_unique<Dados>()) {
    m_d->caminho = Arquivo(pasta, nome);
    if (m_d->caminho.isEmpty())
        throw Erro(3011, QStringLiteral("Não foi possível encontrar o objeto '%1'.").arg(nome));
    const quint32 registros = tabela_dbf::VerificaTamanho(m_d->caminho);
    m_d->dbf = DBFOpen(QFile::encodeName(m_d->caminho).constData(), "rb");
    if (!m_d->dbf)
        throw Erro(erros::BancoDanificado,
                   QStringLiteral("Não é possível ler a tabela '%1'.").arg(m_d->caminho));
    tabela_dbf::VerificaAberta(m_d->dbf, m_d->caminho, registros);
    if (const char* cp = CodigoPaginaIconv(codigoPagina())) {
        m_d->conversor = iconv_open("UTF-16LE", cp);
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
        throw Erro(3265, QStringLiteral("Item não encontrado nesta coleção (%1).").arg(nome));
    return i;
}

QString TabelaDbf::texto(int linha, int coluna, bool* nulo) const {
    const int registro = m_linhas.at(static_cast<size_t>(linha));
    const bool ehNulo = DBFIsAttributeNULL(m_d->dbf, registro, coluna);
    if (nulo)
        *nulo = ehNulo;
    if (ehNulo)
        return {};
    const char* bruto = DBFReadStringAttribute(m_d->dbf, registro, coluna);
    QByteArray bytes(bruto ? bruto : "");
    while (bytes.endsWith(' '))
        bytes.chop(1);
    if (m_d->conversor == reinterpret_cast<iconv_t>(-1))
        return DeCp1252(bytes);
    QByteArray saida(bytes.size() * 4 + 4, '\0');
    char* entrada = bytes.data();
    size_t restaEntrada = static_cast<size_t>(bytes.size());
    char* destino = saida.data();
    size_t restaSaida = static_cast<size_t>(saida.size());
    iconv(m_d->conversor, nullptr, nullptr, nullptr, nullptr);
    while (restaEntrada > 0) {
        if (iconv(m_d->conversor, &entrada, &restaEntrada, &destino, &restaSaida) ==
            static_cast<size_t>(-1)) {
            // A byte the code page does not define becomes '?'.
            *destino++ = '?';
            *destino++ = '\0';
            restaSaida -= 2;
            ++entrada;
            --restaEntrada;
        }
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(saida.constData()),
                              static_cast<qsizetype>((saida.size() - static_cast<int>(restaSaida)) / 2));
}

} // namespace zub
