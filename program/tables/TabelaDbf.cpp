#include "program/tables/TabelaDbf.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iconv.h>
#include <shapefil.h>

namespace zub {

namespace {

// The code page a dBase language driver byte names that the program reads as written; none for
// the bytes whose text is weighed (see the header).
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

} // namespace

namespace tabela_dbf {

quint32 Le32(const QByteArray& b, int i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16 |
           quint32(quint8(b[i + 3])) << 24;
}

quint32 Le16(const QByteArray& b, int i) {
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8;
}

[[noreturn]] void NaoLe(const QString& caminho) {
    throw Erro(erros::BancoDanificado, QStringLiteral("Não é possível ler a tabela '%1'.").arg(caminho));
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
        NaoLe(caminho);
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
    // The text of a table whose driver byte names no code page read as written, as weighed.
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
        throw Erro(3011, QStringLiteral("Não foi possível encontrar o objeto '%1'.").arg(nome));
    const quint32 registros = tabela_dbf::VerificaTamanho(m_d->caminho);
    m_d->dbf = DBFOpen(QFile::encodeName(m_d->caminho).constData(), "rb");
    if (!m_d->dbf)
        tabela_dbf::NaoLe(m_d->caminho);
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

QByteArrayView TabelaDbf::bytes(int registro, int coluna) const {
    const char* bruto = DBFReadStringAttribute(m_d->dbf, registro, coluna);
    QByteArrayView v(bruto ? bruto : "");
    while (v.endsWith(' '))
        v.chop(1);
    return v;
}

QString TabelaDbf::texto(int linha, int coluna, bool* nulo) const {
    const int registro = m_linhas.at(static_cast<size_t>(linha));
    const bool ehNulo = DBFIsAttributeNULL(m_d->dbf, registro, coluna);
    if (nulo)
        *nulo = ehNulo;
    if (ehNulo)
        return {};
    QByteArray lidos = bytes(registro, coluna).toByteArray();
    if (m_d->conversor == reinterpret_cast<iconv_t>(-1))
        return m_d->utf8 ? TextoDeUtf8(lidos) : DeCp1252(lidos);
    QByteArray saida(lidos.size() * 4 + 4, '\0');
    char* entrada = lidos.data();
    size_t restaEntrada = static_cast<size_t>(lidos.size());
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

// The text of the tables of one source weighed by the rule, field by field, and where the first
// sign of each kind stands.
struct TabelaDbf::Pesagem {
    leitor_linhas::Indicios1252Utf8 indicios;
    leitor_linhas::NumeroLinha numero;
    Achado naoUtf8, soUtf8, soCp1252, ambas, nenhuma;
    // The fields for the question: those nothing decides, and those with what only UTF-8 makes.
    QList<DuvidaDbf::Campo> duvidosos, emUtf8OuDuvidosos;
    qint64 totalDuvidosos = 0, totalEmUtf8OuDuvidosos = 0;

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

[[noreturn]] void RecusaMistura(const QString& tabelas, const Achado& utf8, const Achado& cp1252) {
    throw Erro(LeitorLinhas::Recusado,
               QStringLiteral("O texto d%1 mistura as codificações UTF-8 e Windows-1252: %2; e %3. Grave o "
                              "texto todo numa só codificação, de preferência UTF-8.")
                   .arg(tabelas, TextoAchado(utf8, true), TextoAchado(cp1252, false)));
}

QString SemDicionario() {
    return leitor_linhas::DicionarioInstalado()
               ? QString()
               : QStringLiteral(" Sem o dicionário de ortografia do português (hunspell-pt-br), que não está "
                                "instalado, nenhuma palavra decide a leitura.");
}

} // namespace

void TabelaDbf::Decide(const std::vector<TabelaDbf*>& tabelas, const EscolheCodificacaoDbf& escolhe) {
    Pesagem p;
    std::vector<TabelaDbf*> pesadas;
    QStringList caminhos, caminhos1252, nomes1252;
    for (TabelaDbf* t : tabelas) {
        if (CodigoPaginaIconv(t->codigoPagina()))
            continue;
        pesadas.push_back(t);
        caminhos << t->m_d->caminho;
        if (Nomeia1252(t->codigoPagina())) {
            caminhos1252 << t->m_d->caminho;
            nomes1252 << QFileInfo(t->m_d->caminho).fileName();
        }
    }
    if (pesadas.empty())
        return;
    const QString nome = NomeDasTabelas(caminhos);
    for (TabelaDbf* t : pesadas) {
        DBFHandle dbf = t->m_d->dbf;
        const QString tabela = QFileInfo(t->m_d->caminho).fileName();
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
                const leitor_linhas::Indicios i = leitor_linhas::IndiciosDe(v);
                if (i.ascii)
                    continue;
                p.soma(tabela, registro, coluna, i, v);
                if (p.indicios.decisao() == leitor_linhas::Decisao::Mista)
                    RecusaMistura(nome, p.soUtf8, p.sinal1252());
            }
    }
    const leitor_linhas::Decisao decisao = p.indicios.decisao();
    bool utf8 = decisao == leitor_linhas::Decisao::Utf8;
    std::optional<DuvidaDbf::Motivo> motivo;
    if (!nomes1252.isEmpty() && p.indicios.soUtf8.achado())
        motivo = DuvidaDbf::Motivo::CabecalhoDiz1252;
    else if (decisao == leitor_linhas::Decisao::Indecisa)
        motivo = DuvidaDbf::Motivo::Indecisa;
    if (motivo) {
        const bool cabecalho = *motivo == DuvidaDbf::Motivo::CabecalhoDiz1252;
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
        // The answer holds for the bytes asked about only: the tables as they are now, compared
        // after it.
        const auto bytes = [&] {
            QList<QByteArray> r;
            for (const QString& c : caminhos) {
                QFile f(c);
                if (!f.open(QIODevice::ReadOnly))
                    tabela_dbf::NaoLe(c);
                r << f.readAll();
            }
            return r;
        };
        const QList<QByteArray> perguntados = bytes();
        const std::optional<Codificacao> escolhida = escolhe(d);
        if (!escolhida)
            throw Erro(LeitorLinhas::Cancelado,
                       QStringLiteral("A codificação do texto d%1 não foi escolhida.").arg(nome));
        if (bytes() != perguntados)
            throw Erro(LeitorLinhas::Recusado,
                       QStringLiteral("O texto d%1 não é mais o da pergunta: ").arg(nome) +
                           LeitorLinhas::TextoMudouNaPergunta());
        utf8 = *escolhida == Codificacao::Utf8;
        // The fields nothing decided read as the user chose; what only the other encoding makes
        // elsewhere then makes the text one of both. Where the driver byte disagreed, the answer
        // covers the fields shown, UTF-8's included.
        if (!cabecalho) {
            if (utf8 && p.indicios.cp1252())
                RecusaMistura(nome, p.ambas, p.sinal1252());
            if (!utf8 && p.indicios.soUtf8.achado())
                RecusaMistura(nome, p.soUtf8, p.ambas);
        }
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
