// The code pages dBase tables are read in, held whole against the system's converter: every entry
// of every page of one byte a character the program keeps as its own table, and the page each
// language driver byte names, as dBase and FoxPro document the bytes, each byte from 0x00 to 0xFF
// read through a table written with it.
#include "program/tables/PaginasDeCodigo.h"
#include "program/tables/TabelaDbf.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QDir>
#include <QStringDecoder>

#include <iconv.h>
#include <map>
#include <optional>

namespace zub::teste {
namespace paginas_de_codigo_teste {

// A page of one byte a character as the program names it, and where its truth is read: glibc's
// converter by its name; Mac Greek, which glibc lacks, by ICU's converter.
struct Pagina {
    int numero;
    QString nome;
    const char* iconv;
    const char* icu = nullptr;
};
const Pagina kPaginas[] = {
    {437, "DOS 437", "CP437"},
    {737, "DOS 737", "CP737"},
    {850, "DOS 850", "CP850"},
    {852, "DOS 852", "CP852"},
    {857, "DOS 857", "CP857"},
    {860, "DOS 860", "CP860"},
    {861, "DOS 861", "CP861"},
    {863, "DOS 863", "CP863"},
    {865, "DOS 865", "CP865"},
    {866, "DOS 866", "CP866"},
    {874, "Windows-874", "CP874"},
    {1250, "Windows-1250", "CP1250"},
    {1251, "Windows-1251", "CP1251"},
    {1253, "Windows-1253", "CP1253"},
    {1254, "Windows-1254", "CP1254"},
    {1255, "Windows-1255", "CP1255"},
    {1256, "Windows-1256", "CP1256"},
    {1257, "Windows-1257", "CP1257"},
    {10000, "Mac Roman", "MACINTOSH"},
    {10006, "Mac Greek", nullptr, "x-mac-greek"},
    {10007, "Mac Cyrillic", "MAC-CYRILLIC"},
    {10029, "Mac Central European", "MAC-CENTRALEUROPE"},
};

// Where the program follows the vendor's current table and glibc an older one: each entry, with
// both readings. No other entry of any page may differ.
struct Diferenca {
    int pagina;
    int byte;
    char32_t programa, iconv;
};
const Diferenca kDiferencas[] = {
    {10000, 0xC6, 0x2206, 0x0394}, // INCREMENT "∆"; glibc the Greek capital delta "Δ"
    {10000, 0xF0, 0xF8FF, 0xE01E}, // the vendor's logo in the private use area; glibc another place there
    {10007, 0xFF, 0x20AC, 0x00A4}, // the euro sign "€"; glibc the currency sign "¤" it replaced
};

// The character of one byte in the page, as the converter of the system reads it; none where
// the converter refuses the byte (the page leaves it undefined) or reads it as more than one
// character. ADD_FAILURE where no converter knows the page.
std::optional<char32_t> PeloConversor(const Pagina& p, int byte) {
    const char b = char(byte);
    if (p.icu) {
        QStringDecoder d(p.icu, QStringDecoder::Flag::Stateless);
        if (!d.isValid()) {
            ADD_FAILURE() << "o conversor não conhece " << p.icu;
            return std::nullopt;
        }
        const QString s = d.decode(QByteArrayView(&b, 1));
        if (d.hasError() || s.size() != 1 || s[0] == QChar::ReplacementCharacter)
            return std::nullopt;
        return s[0].unicode();
    }
    const iconv_t c = iconv_open("UTF-32LE", p.iconv);
    if (c == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "o iconv não conhece " << p.iconv;
        return std::nullopt;
    }
    char entrada[1] = {b};
    char saida[16];
    char* e = entrada;
    char* s = saida;
    size_t restaE = 1, restaS = sizeof saida;
    // Flushed: a converter may hold a letter back for a mark that would join it (Windows-1255).
    const bool lido = iconv(c, &e, &restaE, &s, &restaS) != size_t(-1) && restaE == 0 &&
                      iconv(c, nullptr, nullptr, &s, &restaS) != size_t(-1);
    iconv_close(c);
    if (!lido || sizeof saida - restaS != 4)
        return std::nullopt;
    return char32_t(quint8(saida[0])) | char32_t(quint8(saida[1])) << 8 | char32_t(quint8(saida[2])) << 16 |
           char32_t(quint8(saida[3])) << 24;
}

const Diferenca* DiferencaEm(int pagina, int byte) {
    for (const Diferenca& d : kDiferencas)
        if (d.pagina == pagina && d.byte == byte)
            return &d;
    return nullptr;
}

// What the byte of the page is: the converter's reading, the vendor's where listed above.
std::optional<char32_t> Verdade(const Pagina& p, int byte) {
    if (const Diferenca* d = DiferencaEm(p.numero, byte))
        return d->programa;
    return PeloConversor(p, byte);
}

QString Nome(std::optional<char32_t> c) {
    return c ? QStringLiteral("U+%1").arg(quint32(*c), 4, 16, QLatin1Char('0')).toUpper()
             : QStringLiteral("nada");
}

// Every entry of every page: the character the program reads for each byte from 0x80 to 0xFF is
// the converter's, and a byte the converter refuses is one the page leaves undefined; the bytes
// below 0x80 are ASCII in the converter too, as the program reads them. The vendor's differences
// are exactly those listed, and each still differs from the converter.
TEST(PaginasDeCodigo, CadaEntradaDeCadaPaginaComoOConversorDoSistema) {
    QStringList falhas;
    int entradas = 0;
    for (const Pagina& p : kPaginas) {
        const paginas_codigo::PaginaUmByte* pagina = paginas_codigo::PaginaUmByteDe(p.numero);
        if (!pagina) {
            falhas << QStringLiteral("%1: o programa não tem a página").arg(p.nome);
            continue;
        }
        EXPECT_EQ(QString::fromUtf16(pagina->nome), p.nome);
        for (int byte = 0x01; byte < 0x80; ++byte)
            if (PeloConversor(p, byte) != char32_t(byte))
                falhas << QStringLiteral("%1 0x%2: o conversor lê %3, não ASCII")
                              .arg(p.nome)
                              .arg(byte, 2, 16, QLatin1Char('0'))
                              .arg(Nome(PeloConversor(p, byte)));
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            ++entradas;
            const char16_t entrada = pagina->altos[byte - 0x80];
            const std::optional<char32_t> programa =
                entrada ? std::optional<char32_t>(entrada) : std::optional<char32_t>();
            const std::optional<char32_t> conversor = PeloConversor(p, byte);
            if (const Diferenca* d = DiferencaEm(p.numero, byte)) {
                if (programa != d->programa || conversor != d->iconv)
                    falhas << QStringLiteral(
                                  "%1 0x%2: a diferença listada é %3 no programa e %4 no conversor; "
                                  "são %5 e %6")
                                  .arg(p.nome)
                                  .arg(byte, 2, 16)
                                  .arg(Nome(d->programa), Nome(d->iconv), Nome(programa), Nome(conversor));
            } else if (programa != conversor) {
                falhas << QStringLiteral("%1 0x%2: o programa lê %3, o conversor %4")
                              .arg(p.nome)
                              .arg(byte, 2, 16)
                              .arg(Nome(programa), Nome(conversor));
            }
        }
    }
    EXPECT_EQ(entradas, 22 * 128);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " entradas erradas:\n"
                                  << qPrintable(falhas.mid(0, 20).join(u'\n'));
    // The pages the program reads otherwise: Windows-1252 (weighed beside UTF-8), those of more
    // than one byte a character (by the system's converter) and those it does not read.
    for (const int outra : {0, 1252, 932, 936, 949, 950, 895, 620, 858, 1258, 10004, 65001})
        EXPECT_EQ(paginas_codigo::PaginaUmByteDe(outra), nullptr) << outra;
}

// The page each language driver byte names, as the dBase, FoxPro and GIS programs' documentation
// of the header's byte 29 lists them; every byte not listed names none. 1252: the text is UTF-8 or
// Windows-1252, weighed, and the byte says Windows-1252; 895 (Kamenický) and 620 (Mazovia): pages
// the program does not read.
const std::map<int, int> kPaginaDoByte = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
    {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
    {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
    {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},  {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x68, 895},  {0x69, 620},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},
    {0x78, 950},  {0x79, 949},  {0x7A, 936},  {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},
    {0x86, 737},  {0x87, 852},  {0x88, 857},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},
    {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

// A text of each page of more than one byte a character, in that page's script.
struct PaginaLarga {
    int numero;
    const char* iconv;
    QString texto;
};
const PaginaLarga kPaginasLargas[] = {
    {932, "CP932", QStringLiteral("注射器 使い捨て テルモ")},
    {936, "CP936", QStringLiteral("一次性使用无菌注射器")},
    {949, "CP949", QStringLiteral("일회용 주사기 멸균")},
    {950, "CP950", QStringLiteral("一次性使用無菌注射器")},
};

QByteArray PeloIconv(const QString& texto, const char* pagina) {
    const iconv_t c = iconv_open(pagina, "UTF-8");
    if (c == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "o iconv não conhece " << pagina;
        return {};
    }
    QByteArray entrada = texto.toUtf8(), saida(entrada.size() * 4 + 4, '\0');
    char* e = entrada.data();
    char* s = saida.data();
    size_t restaE = size_t(entrada.size()), restaS = size_t(saida.size());
    EXPECT_NE(iconv(c, &e, &restaE, &s, &restaS), size_t(-1)) << pagina;
    iconv_close(c);
    saida.truncate(saida.size() - qsizetype(restaS));
    return saida;
}

using PaginaDoDriver = AmbienteTabelas;

// Each driver byte from 0x00 to 0xFF, a table written with it: in a page of one byte a character,
// every byte the page defines (between two letters, so that no blank is trimmed) reads as that
// page reads it; in one of more, a text of its script written by the converter reads as written;
// a page the program does not read is refused naming it; a byte naming Windows-1252 under UTF-8
// text is asked about as the header's word against the bytes; a byte naming no page reads UTF-8
// text as written without a question. No page's text reads the same in another page, nor as UTF-8.
TEST_F(PaginaDoDriver, CadaByteLidoNaPaginaQueADocumentacaoDa) {
    const QString pasta = caminho("dbf/");
    QDir().mkpath(pasta);
    const QString utf8 = QStringLiteral("SOLUÇÃO FISIOLÓGICA 0,9% ÁGUA");
    QStringList falhas;
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        const auto achada = kPaginaDoByte.find(byte);
        const int numero = achada == kPaginaDoByte.end() ? 0 : achada->second;
        const Pagina* umByte = nullptr;
        for (const Pagina& p : kPaginas)
            if (p.numero == numero)
                umByte = &p;
        const PaginaLarga* larga = nullptr;
        for (const PaginaLarga& p : kPaginasLargas)
            if (p.numero == numero)
                larga = &p;
        QByteArray bytes;
        QString esperado;
        if (umByte) {
            bytes = "A";
            esperado = QStringLiteral("A");
            for (int b = 0x80; b <= 0xFF; ++b)
                if (const std::optional<char32_t> c = Verdade(*umByte, b)) {
                    bytes += char(b);
                    esperado += QString::fromUcs4(&*c, 1);
                }
            bytes += 'Z';
            esperado += u'Z';
        } else if (larga) {
            bytes = PeloIconv(larga->texto, larga->iconv);
            esperado = larga->texto;
        } else {
            bytes = utf8.toUtf8();
            esperado = utf8;
        }
        EscreveDbf(pasta + "t.dbf", {{"DESC", 254}}, {{{bytes}}}, quint8(byte));
        const QString onde =
            QStringLiteral("0x%1 (página %2)").arg(byte, 2, 16, QLatin1Char('0')).arg(numero);
        std::optional<DuvidaDbf::Motivo> perguntado;
        try {
            TabelaDbf t(pasta, "t", [&](const DuvidaDbf& d) -> std::optional<Codificacao> {
                perguntado = d.motivo;
                return Codificacao::Utf8;
            });
            if (numero == 895 || numero == 620) {
                falhas << onde + QStringLiteral(": lida, não recusada");
                continue;
            }
            const QString lido = t.texto(0, 0);
            if (lido != esperado) {
                qsizetype i = 0;
                while (i < lido.size() && i < esperado.size() && lido[i] == esperado[i])
                    ++i;
                falhas << onde +
                              QStringLiteral(": lido \"%1\", escrito \"%2\" (o primeiro que difere: \"%3\" "
                                             "lido, \"%4\" escrito)")
                                  .arg(lido, esperado, lido.mid(i, 1), esperado.mid(i, 1));
            }
            const bool pergunta = numero == 1252;
            if (perguntado.has_value() != pergunta ||
                (pergunta && perguntado != DuvidaDbf::Motivo::CabecalhoDiz1252))
                falhas << onde +
                              (pergunta
                                   ? QStringLiteral(": não perguntado como o cabeçalho que diz Windows-1252")
                                   : QStringLiteral(": perguntado"));
        } catch (const Erro& e) {
            const QString naoLe =
                QStringLiteral("diz que o texto está na página de código %1, que o programa não lê.")
                    .arg(numero);
            if ((numero != 895 && numero != 620) || !e.descricao().contains(naoLe))
                falhas << onde + QStringLiteral(": recusado: ") + e.descricao();
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " bytes lidos noutra página:\n"
                                  << qPrintable(falhas.mid(0, 6).join(u'\n'));
}

} // namespace paginas_de_codigo_teste
} // namespace zub::teste
