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

struct TabelaDbf::Dados {
    DBFHandle dbf = nullptr;
    iconv_t conversor = reinterpret_cast<iconv_t>(-1);
    QString caminho;
};

TabelaDbf::TabelaDbf(const QString& pasta, const QString& nome) : m_d(std::make_unique<Dados>()) {
    m_d->caminho = Arquivo(pasta, nome);
    if (m_d->caminho.isEmpty())
        throw Erro(3011, QStringLiteral("Não foi possível encontrar o objeto '%1'.").arg(nome));
    m_d->dbf = DBFOpen(QFile::encodeName(m_d->caminho).constData(), "rb");
    if (!m_d->dbf)
        throw Erro(3049, QStringLiteral("Não é possível ler a tabela '%1'.").arg(m_d->caminho));
    if (const char* cp = CodigoPaginaIconv(codigoPagina())) {
        m_d->conversor = iconv_open("UTF-16LE", cp);
    }
    const int n = DBFGetRecordCount(m_d->dbf);
    m_linhas.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!DBFIsRecordDeleted(m_d->dbf, i))
            m_linhas.push_back(i);
}

TabelaDbf::~TabelaDbf() {
    if (m_d->conversor != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_d->conversor);
    if (m_d->dbf)
        DBFClose(m_d->dbf);
}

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
