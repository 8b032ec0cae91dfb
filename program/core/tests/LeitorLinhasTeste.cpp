// The one line reader of the text imports: line ends, the file's one encoding and its mark,
// the longest line, and what it refuses (two encodings, a file changed between its readings,
// what is not a regular text file).
#include "program/core/LeitorLinhas.h"

#include "plataforma/Erro.h"
#include "program/core/tests/GradeDePares.h"
#include "program/core/tests/MudancasNaLeitura.h"
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/core/tests/TextosDeTabelas.h"
#include "testsupport/AmbienteTeste.h"

#include "plataforma/Texto.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace zub;
using namespace zub::teste;

namespace {

// The lines of a file and their encoding: CR LF, LF and a lone CR each end a line (a CR LF
// split across two reads included); UTF-8 with or without a BOM, or Windows-1252 (also when its
// last byte could start a UTF-8 sequence); a line of up to LinhaMaxima bytes, whatever its end.
class Leitor : public AmbienteTeste {
protected:
    QStringList le(const QByteArray& bytes, bool* utf8 = nullptr) {
        gravaArquivo("arquivo.txt", bytes);
        LeitorLinhas leitor(caminho("arquivo.txt"));
        QStringList r;
        QString l;
        while (leitor.proxima(l)) {
            r << l;
            EXPECT_EQ(leitor.numero(), r.size());
        }
        EXPECT_EQ(leitor.lidos(), bytes.size());
        if (utf8)
            *utf8 = leitor.utf8();
        return r;
    }
    // The refusal of the file, "" when it is read whole.
    QString recusa(const QByteArray& bytes) {
        try {
            le(bytes);
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 321);
            EXPECT_TRUE(e.descricao().startsWith(caminho("arquivo.txt") + ", linha "))
                << e.descricao().toStdString();
            return e.descricao().mid(caminho("arquivo.txt").size() + 2);
        }
        return {};
    }
};

TEST_F(Leitor, FinsDeLinhaECodificacao) {
    const struct {
        QByteArray bytes;
        QStringList linhas;
        bool utf8;
    } casos[] = {
        {"J18;Pneumonia\rK35;x\r", {"J18;Pneumonia", "K35;x"}, true},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, true},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}, true},
        // In a file whose lines end with CR LF a lone CR ends no line: it stays in its line.
        {"SERINGA 10ML\rDESCARTAVEL\r\nX\r\n\rY", {"SERINGA 10ML\rDESCARTAVEL", "X", "\rY"}, true},
        // There a CR just before a CR LF is part of the line end; one before it stays.
        {"A\r\r\n", {"A"}, true},
        {"A00\r\r\nB01\r\r\nC02", {"A00", "B01", "C02"}, true},
        {"A00\r\nB01\r\r\nC02\r\n", {"A00", "B01", "C02"}, true},
        {"A\r\r\r\nB\r\r\n", {"A\r", "B"}, true},
        // Where a CR alone ends lines, CR CR LF is two line ends.
        {"a\rb\rc\r\r\n", {"a", "b", "c", ""}, true},
        {"", {}, true},
        // The mark alone is an empty file; with a line end, one empty line.
        {"\xEF\xBB\xBF", {}, true},
        {"\xEF\xBB\xBF\r\n", {""}, true},
        {"\xEF\xBB\xBF"
         "A00;C\xC3\xB3lera\r\n",
         {"A00;Cólera"},
         true},
        {"A00\r\nJ18;Pneumonia \xE2\x80\x94 \xF0\x9F\x98\x80", {"A00", "J18;Pneumonia — 😀"}, true},
        {"A00;C\xF3lera\r\n", {"A00;Cólera"}, false},
        {"A00\r\nB01;Varicela de Jo\xC3", {"A00", "B01;Varicela de JoÃ"}, false},
        {"A00;N\xBA 1\r\nB01;\xE9\x80", {"A00;Nº 1", "B01;é€"}, false},
        // Not UTF-8: an overlong form, a surrogate, a sequence cut short.
        {"\xC0\xAF;\xED\xA0\x80;\xE2\x82", {"À¯;í\u00A0€;â‚"}, false},
        // Only the file's first bytes may be a mark: one further on is a character of its line.
        {"A00\r\n\xEF\xBB\xBF"
         "Z99\r\n",
         {"A00", QStringLiteral("\uFEFFZ99")},
         true},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "Z99",
         {QStringLiteral("\uFEFFZ99")},
         true},
        // Two or three marks at the start of a line: each is a character, but for the file's first.
        {"A00\r\n\xEF\xBB\xBF\xEF\xBB\xBF"
         "Z99",
         {"A00", QStringLiteral("\uFEFF\uFEFFZ99")},
         true},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
         "Z99",
         {QStringLiteral("\uFEFF\uFEFFZ99")},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        bool utf8 = !c.utf8;
        EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
        EXPECT_EQ(utf8, c.utf8);
    }
}

// A table exported from Windows: an accented capital followed by a sign makes a valid UTF-8 pair
// by chance ("Ó" and a closing quote, "É" and a no-break space, "º", "°", a dash, after "Ã" too),
// which neither makes the file mixed nor, when every pair is valid, UTF-8. A UTF-8 file is read
// as UTF-8 from any character of its text, capitals alone, a combining accent or a Greek letter
// included.
TEST_F(Leitor, TabelaDoWindowsEmWindows1252EUtf8EmUtf8) {
    const struct {
        QByteArray bytes;
        QStringList linhas;
        bool utf8;
    } casos[] = {
        {"00000701FRASCO-AMPOLA \x93P\xD3\x94\r\n00000702SOLU\xC7\xC3O\r\n",
         {"00000701FRASCO-AMPOLA “PÓ”", "00000702SOLUÇÃO"},
         false},
        {"00000703CONSULTA AT\xC9\xA0"
         "30 MIN\r\n",
         {QStringLiteral("00000703CONSULTA ATÉ\u00A030 MIN")},
         false},
        // The valid pairs first, the byte that is no UTF-8 last: words of Portuguese closed by a
        // sign, which UTF-8 reads as a letter of another script glued to a Latin one ("ATɠ",
        // "BAڔ", "PӰ"), and a combining mark glued to a word ("PIAU͔").
        {"1 AT\xC9\xA0"
         "2\r\nBA\xDA\x94 3\r\nP\xD3\xB0 4\r\nPIAU\xCD\x94 5\r\nSOLU\xC7\xC3O",
         {QStringLiteral("1 ATÉ\u00A02"), "BAÚ” 3", "PÓ° 4", "PIAUÍ” 5", "SOLUÇÃO"},
         false},
        // "Ã" before a sign that follows a word: "Ô", "à", "ð", "Ö" in UTF-8; "Ô" in a line that
        // holds what only Windows-1252 makes.
        // "Ô" in a line that holds what only Windows-1252 makes; "Ã" closing a word of
        // Portuguese before a sign ("IRMÃ", "ROMÃ", "AVELÃ"), which UTF-8 reads as no word.
        {"\x93MA\xC7\xC3\x94\r\nIRM\xC3\xA0 X\r\nROM\xC3\xB0\r\nAVEL\xC3\x96\r\nN\xBA",
         {"“MAÇÃ”", QStringLiteral("IRMÃ\u00A0 X"), "ROMÃ°", "AVELÃ–", "Nº"},
         false},
        // An accented capital before a sign whose UTF-8 reading glues a letter of Latin
        // Extended to a word is Windows-1252's ("ATÉ…" is "ATɅ"); so is "Ã" closing a word of
        // Portuguese before a sign.
        {"VALIDA AT\xC9\x85\r\nIRM\xC3\x94\r\n", {"VALIDA ATÉ…", "IRMÃ”"}, false},
        // A small accented letter before two signs: a valid sequence of three bytes.
        {"at\xE9\xA0\x96 30\r\nSOLU\xC7\xC3O", {QStringLiteral("até\u00A0– 30"), "SOLUÇÃO"}, false},
        {"SOLU\xC3\x87\xC3\x83O\r\nAT\xC3\x89\xC2\xA0"
         "30\r\n",
         {"SOLUÇÃO", QStringLiteral("ATÉ\u00A030")},
         true},
        {"CR\xC3\x94NICO\r\n", {"CRÔNICO"}, true},
        {"5 \xCE\xBC"
         "G\r\n",
         {"5 μG"},
         true},
        {"SOLUC\xCC\xA7"
         "A\xCC\x83O\r\n",
         {QStringLiteral("SOLUC\u0327A\u0303O")},
         true},
        {"PNEUMONIA \xE2\x80\x94 GRAVE\r\n", {"PNEUMONIA — GRAVE"}, true},
        // UTF-8 whose only accents are signs or letters where no Windows-1252 word closes.
        {"AMPOLA N\xC2\xBA 2\r\n", {"AMPOLA Nº 2"}, true},
        {"TEMPERATURA 37\xC2\xB0"
         "C\r\n",
         {"TEMPERATURA 37°C"},
         true},
        {"PAGAMENTO \xC3\xA0 VISTA\r\n", {"PAGAMENTO à VISTA"}, true},
        {"PARCELA \xC3\xBALTIMA\r\n", {"PARCELA úLTIMA"}, true},
        {"DOSE\xC2\xA0\xC3\x9ANICA\r\n", {QStringLiteral("DOSE\u00A0ÚNICA")}, true},
        // Fifty lines of pairs only Windows-1252 makes decide the one both make.
        {QByteArray("CONSULTA AT\xC9\xA0"
                    "30 MIN\r\n")
                 .repeated(50) +
             "RETORNO MANH\xC3\xA0\r\n",
         QStringList(50, QStringLiteral("CONSULTA ATÉ\u00A030 MIN")) << QStringLiteral("RETORNO MANHÃ\u00A0"),
         false},
        // A character out of place in UTF-8 whose bytes are characters in Windows-1252 (a letter
        // of Latin Extended glued to a Latin word, a combining mark that is no accent, "×"
        // between letters) is no sign of either: in a line of its own it is asked about
        // (PairQueNadaDecide...); in a line beside what only one encoding makes, the line's
        // encoding reads it, where that reading is text there ("LÄ° X", not "LÄ°X": see below).
        // A letter of another script is not (see below).
        {"MANH\xC3\x96TARDE \xC9\r\nL\xC4\xB0 X \xC9\r\n1\xCC\xA0"
         "2 \xC9\r\nA\xC3\x97"
         "B \xC9\r\n",
         {"MANHÃ–TARDE É", "LÄ° X É", QStringLiteral("1Ì\u00A02 É"), "AÃ—B É"},
         false},
        {"MANH\xC3\x96TARDE \xC3\x89\r\nL\xC4\xB0X \xC3\x89\r\n1\xCC\xA0"
         "2 \xC3\x89\r\nA\xC3\x97"
         "B \xC3\x89\r\n",
         {"MANHÖTARDE É", "LİX É", QStringLiteral("1\u03202 É"), "A×B É"},
         true},
        // In place: a letter of another language after another, a Greek word, "×" after a digit.
        {"M\xC3\xBC\xC3\x9FIG\r\n", {"MüßIG"}, true},
        {"ALFA \xCE\xB1\xCE\xB2\r\n", {"ALFA αβ"}, true},
        {"EM RUSSO: \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C\r\n", {"EM RUSSO: Жизнь"}, true},
        {"2\xC3\x97"
         "3\r\n",
         {"2×3"},
         true},
        // Accented capitals before a sign in a line with a byte that is no UTF-8.
        {"SUCO DE ROM\xC3\xA0"
         "1L\r\nK\xC4\xA0\xC7\r\nK\xC5\x94\xC7\r\nK\xCC\xBB\xC7\r\nK\xC2"
         "\x96\xC7\r\nSOLU\xC7\xC3"
         "O",
         {QStringLiteral("SUCO DE ROMÃ\u00A01L"), QStringLiteral("KÄ\u00A0Ç"), "KÅ”Ç", "KÌ»Ç", "KÂ–Ç",
          "SOLUÇÃO"},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        bool utf8 = !c.utf8;
        try {
            EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
            EXPECT_EQ(utf8, c.utf8);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
    // A letter of another script (Cyrillic, Greek) whose bytes are a letter and a sign of
    // Windows-1252 ("Ж" is "Ð–", "κ" "Îº", "ϖ" "Ï–") is as much text of either, whatever else its
    // line holds: no word decides it here, and the file is undecided (asked where the caller
    // asks).
    // So is a letter of Latin Extended whose Windows-1252 reading glues a capital and a sign inside
    // a word ("İ" is "Ä°"), beside a byte that is no UTF-8: two halves as much as one.
    for (const QByteArray& b : {QByteArray("L\xC4\xB0X \xC9\r\n"), QByteArray("L\xD0\x96X \xC9\r\n"),
                                QByteArray("L\xD0\x96X \xC3\x89\r\n"), QByteArray("ITEM\xCE\xBA \xC9\r\n"),
                                QByteArray("ITEM\xCE\xBA \xC3\x89\r\n"), QByteArray("K\xCE\xBA\xC7\r\n"),
                                QByteArray("K\xCF\x96\xC7\r\nSOLU\xC7\xC3O\r\n")}) {
        SCOPED_TRACE(b.toStdString());
        EXPECT_TRUE(
            recusa(b).startsWith("linha 1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252"))
            << recusa(b).toStdString();
    }
}

// A small table whose only characters outside ASCII are in one line reads, in UTF-8 without the
// mark and in Windows-1252, as its twin in UTF-8 with the mark: a symbol, a Greek letter after a
// blank read as UTF-8; an accented capital closing a word before a sign as Windows-1252. Where
// both readings are table text (a Latin-1 letter of another language in UTF-8, "Ã" and a sign in
// Windows-1252) the file is refused.
TEST_F(Leitor, TabelaLidaComoAGemeaComMarca) {
    const QByteArray antes = "00000100SERINGA 10ML\r\n", depois = "\r\n00000300SORO 500ML\r\n";
    int lidas = 0;
    for (const auto& t : teste::textos_de_tabelas::Legiveis()) {
        SCOPED_TRACE(t.texto.toStdString());
        const QStringList gemea = le("\xEF\xBB\xBF" + antes + ("00000200" + t.texto).toUtf8() + depois);
        ASSERT_EQ(gemea.value(1), "00000200" + t.texto);
        QList<std::pair<QByteArray, bool>> escritas = {{("00000200" + t.texto).toUtf8(), true}};
        if (t.cp1252) {
            escritas.append({ParaCp1252("00000200" + t.texto), false});
            ASSERT_EQ(DeCp1252(escritas.last().first), "00000200" + t.texto);
        }
        for (const auto& [linha, emUtf8] : escritas) {
            bool utf8 = !emUtf8;
            // UTF-8 that only a letter of another language marks decides nothing: refused.
            if (emUtf8 && !t.utf8) {
                EXPECT_TRUE(recusa(antes + linha + depois)
                                .startsWith("linha 2: não há como saber se o arquivo está em UTF-8 ou em "
                                            "Windows-1252"));
                continue;
            }
            try {
                EXPECT_EQ(le(antes + linha + depois, &utf8), gemea) << (emUtf8 ? "UTF-8" : "Windows-1252");
                EXPECT_EQ(utf8, emUtf8);
                ++lidas;
            } catch (const Erro& e) {
                ADD_FAILURE() << (emUtf8 ? "UTF-8: " : "Windows-1252: ") << e.descricao().toStdString();
            }
        }
    }
    EXPECT_GE(lidas, 100);
    for (const QByteArray& linha : teste::textos_de_tabelas::Indecisos()) {
        SCOPED_TRACE(linha.toStdString());
        EXPECT_TRUE(
            recusa(antes + linha + depois)
                .startsWith("linha 2: não há como saber se o arquivo está em UTF-8 ou em Windows-1252"));
    }
    // A word of Portuguese in one reading only decides it.
    for (const auto& d : teste::textos_de_tabelas::DecididosPorPalavra()) {
        SCOPED_TRACE(d.bytes.toStdString());
        bool utf8 = !d.utf8;
        try {
            EXPECT_EQ(le(antes + d.bytes + depois, &utf8).value(1),
                      d.utf8 ? QString::fromUtf8(d.bytes) : DeCp1252(d.bytes));
            EXPECT_EQ(utf8, d.utf8);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
}

// The figures of a grid of files (GradeDePares.h) through the reader.
struct FigurasDaGrade {
    int lidas = 0, recusadas = 0, mudadas = 0;
};

// Each file of the grid read, one after the other in one place (in memory where there is such
// a folder): read as written or refused, never read changed; one that must be read, read; one
// that cannot be decided refused naming the line, the pair both ways (`nomeDoPar`, when given,
// says how) and the fix.
FigurasDaGrade LeGrade(const QList<teste::grade_de_pares::Caso>& casos,
                       const std::function<QString(const teste::grade_de_pares::Caso&)>& nomeDoPar = {}) {
    const QTemporaryDir memoria(QDir("/dev/shm").exists() ? "/dev/shm/grade-XXXXXX"
                                                          : QDir::tempPath() + "/grade-XXXXXX");
    EXPECT_TRUE(memoria.isValid());
    const QString arquivo = memoria.filePath("grade.txt");
    FigurasDaGrade r;
    for (const teste::grade_de_pares::Caso& k : casos) {
        SCOPED_TRACE(k.nome().toStdString());
        QString recusou;
        QStringList lido;
        {
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            EXPECT_EQ(f.write(k.arquivo), k.arquivo.size());
        }
        try {
            LeitorLinhas leitor(arquivo);
            for (QString l; leitor.proxima(l);)
                lido << l;
        } catch (const Erro& e) {
            recusou = e.descricao();
        }
        if (!recusou.isEmpty()) {
            ++r.recusadas;
            EXPECT_FALSE(k.deveLer) << recusou.toStdString();
            // An undecided file names the pair both ways and asks for the mark.
            if (k.deveRecusar) {
                EXPECT_TRUE(recusou.contains(", linha 2: não há como saber se o arquivo está em UTF-8 ou em "
                                             "Windows-1252: a linha 2 traz " +
                                             (nomeDoPar ? nomeDoPar(k) : QString())))
                    << recusou.toStdString();
                EXPECT_TRUE(recusou.endsWith("Grave-o em UTF-8 com a marca de ordem de bytes (BOM)."))
                    << recusou.toStdString();
            }
        } else if (lido == k.linhas) {
            ++r.lidas;
            EXPECT_FALSE(k.deveRecusar);
        } else {
            ++r.mudadas;
            ADD_FAILURE() << "lida mudada: " << lido.join('|').toStdString();
        }
    }
    return r;
}

// The grid of every two-byte pair, in each place of a word, alone and beside a plain accent of
// either encoding, each written in the encodings that read it as table text: read as written or
// refused (naming the line, both readings and what to do), never read changed; a pair both read
// as table text alone refused; what one reading alone makes, or a plain accent beside it, read.
TEST_F(Leitor, GradeDeParesLidaComoEscritaOuRecusada) {
    const FigurasDaGrade f = LeGrade(teste::grade_de_pares::Casos());
    EXPECT_EQ(f.mudadas, 0);
    // The figures of the grid, for whoever runs it.
    std::printf("grade de pares no leitor: %d lidas como escritas, %d recusadas, %d lidas mudadas\n", f.lidas,
                f.recusadas, f.mudadas);
    // A character of another script both read as text (some 1,800 of the pairs written in
    // Windows-1252) must be refused: fewer are read than where the rule read them as
    // Windows-1252's.
    EXPECT_GT(f.lidas, 8500);
    EXPECT_GT(f.recusadas, 1000);
}

// After a word of Portuguese closing in "Ã", "Ã" and every sign or letter of Windows-1252, glued
// to what follows or not: "PLANTAO MANHÃ´S", "CASA DA IRMÃ“BOA", "MANHÃ£", "MANHÃ”TARDE" are
// never read as UTF-8's "MANHôS", "IRMÓBOA", "MANHã", "MANHÔTARDE". Alone refused naming the
// pair both ways; beside plain accents read in their encoding.
TEST_F(Leitor, GradeDePalavrasEmATilLidaComoEscritaOuRecusada) {
    const auto nomeDoPar = [](const teste::grade_de_pares::Caso& k) {
        const QString cp1252 = k.continuacao == 0xA0
                                   ? QStringLiteral("\"Ã\" e um espaço sem quebra")
                                   : "\"Ã" + DeCp1252(QByteArray(1, char(k.continuacao))) + "\"";
        return cp1252 + " em Windows-1252, que em UTF-8 seria \"" + QChar(0xC0 + k.continuacao - 0x80) + "\"";
    };
    const QList<teste::grade_de_pares::Caso> casos = teste::grade_de_pares::CasosDePalavrasEmATil();
    const FigurasDaGrade f = LeGrade(casos, nomeDoPar);
    EXPECT_EQ(f.mudadas, 0);
    std::printf(
        "grade de palavras em \"Ã\" no leitor: %d lidas como escritas, %d recusadas, %d lidas mudadas\n",
        f.lidas, f.recusadas, f.mudadas);
    // Every word of the grid's and of the reader's, every byte, every place and neighbour.
    QSet<QString> palavras;
    QSet<int> bytes;
    QSet<std::pair<int, int>> lugares;
    for (const auto& k : casos) {
        palavras << k.palavra;
        bytes << k.continuacao;
        lugares << std::pair(int(k.posicao), int(k.vizinho));
    }
    EXPECT_EQ(palavras.size(), teste::grade_de_pares::detalhe::PalavrasEmATil().size());
    for (const QString& p : leitor_linhas::PalavrasEmATil())
        EXPECT_TRUE(palavras.contains(p)) << p.toStdString();
    EXPECT_EQ(bytes.size(), 64);
    EXPECT_EQ(lugares.size(), 9);
    EXPECT_GT(f.lidas, 800);
    EXPECT_GT(f.recusadas, 1000);
}

// "Ã" after the letters of a word of Portuguese closing in it, from the start of their word in
// either case, and a sign or a letter of Windows-1252 is no evidence: beside a plain accent it
// reads in that accent's encoding, in the same line or another; alone the file is refused naming
// the pair both ways, UTF-8's "SÃO" and "SÓDIO" too. Letters that make no such word ("XMANH",
// "MAN") leave UTF-8's letter evidence, and so does a byte Windows-1252 leaves unassigned.
TEST_F(Leitor, PalavraEmATilESinalNaoDecidem) {
    const QString indecisa =
        "linha %1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha "
        "%1 traz %2 em Windows-1252, que em UTF-8 seria %3, e nada mais no arquivo decide. "
        "Grave-o em UTF-8 com a marca de ordem de bytes (BOM).";
    const QString mista =
        "linha %1: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha %2 traz %3 em UTF-8, que "
        "em Windows-1252 seria %4, e %5 em Windows-1252, que não é UTF-8. Corrija a linha que estiver na "
        "outra codificação e grave o arquivo todo numa só, de preferência em UTF-8 com a marca de ordem de "
        "bytes (BOM).";
    const QString talvez =
        "linha %1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha %1 traz %2 em "
        "Windows-1252, que em UTF-8 seria %3, e o resto do arquivo está em Windows-1252, mas essa linha pode "
        "estar em UTF-8. Grave-o em UTF-8 com a marca de ordem de bytes (BOM).";
    const QString talvezUtf8 =
        "linha %1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha %1 traz %2 em "
        "Windows-1252, que em UTF-8 seria %3, e o resto do arquivo está em UTF-8, mas essa linha pode "
        "estar em Windows-1252. Grave-o em UTF-8 com a marca de ordem de bytes (BOM).";
    const struct {
        QByteArray bytes;
        QStringList linhas; // empty: refused
        bool utf8;
        QString recusa;
    } casos[] = {
        // Beside plain accents in other lines the pair is still undecided: each line may come
        // from another source.
        {"PLANTAO MANH\xC3\xB4S\r\nSOLU\xC7\xC3O\r\n", {}, false, talvez.arg(1).arg("\"Ã´\"", "\"ô\"")},
        {"CASA DA IRM\xC3\x93"
         "BOA\r\nCONSULT\xD3RIO\r\n",
         {},
         false,
         talvez.arg(1).arg("\"Ã“\"", "\"Ó\"")},
        {"MA\xC7\xC3\xB7\r\n", {"MAÇÃ·"}, false, {}},
        // A line is one source: its word ("IRMÃ”") and its bytes ("MÃ–BIUS", a sign glued inside
        // a word, UTF-8's) disagree.
        {"ITEM IRM\xC3\x94 FITA M\xC3\x96"
         "BIUS\r\n",
         {},
         false,
         indecisa.arg(1).arg("\"Ã”\"", "\"Ô\"")},
        {"S\xC3O\x95\r\nMANH\xC3\x94TARDE\r\n", {}, false, talvez.arg(2).arg("\"Ã”\"", "\"Ô\"")},
        // A digit starts no word: "MANHÃ" closes one after it.
        {"2MANH\xC3\xA9S\r\nSOLU\xC7\xC3O\r\n", {}, false, talvez.arg(1).arg("\"Ã©\"", "\"é\"")},
        // A capital "Ã" glued to small letters is no Windows-1252 text ("cristÃ¡lia" is UTF-8's
        // "cristália"): beside a byte that is no UTF-8, the line is of both.
        {"ma\xE7\xC3\xB7\r\n", {}, false, mista.arg(1).arg(1).arg("\"÷\"", "\"Ã·\"", "\"ç\"")},
        {"Irm\xC3\xB4s \xC9 1\r\n", {}, false, mista.arg(1).arg(1).arg("\"ô\"", "\"Ã´\"", "\"É\"")},
        {"crist\xC3\xA1lia\r\n", {"cristália"}, true, {}},
        {"an\xC3\xA1polis\r\n", {"anápolis"}, true, {}},
        {"PLANTAO MANH\xC3\xB4S\r\nSOLU\xC3\x87\xC3\x83O\r\n",
         {},
         true,
         talvezUtf8.arg(1).arg("\"Ã´\"", "\"ô\"")},
        // Where UTF-8 reads a word of Portuguese and Windows-1252 glues a sign inside it, the
        // word is UTF-8's: "SÉRUM" in a line of its own beside Windows-1252 is a table of two
        // sources, refused naming both lines, never stored as "SÃ‰RUM".
        {"VAR\xCDOLA\r\nS\xC3\x89RUM\r\n",
         {},
         false,
         mista.arg(2).arg(2).arg("\"É\"", "\"Ã‰\"", "a linha 1 traz \"Í\"")},
        {"S\xC3\x89RUM\r\nVAR\xCDOLA\r\n",
         {},
         false,
         mista.arg(2).arg(1).arg("\"É\"", "\"Ã‰\"", "a linha 2 traz \"Í\"")},
        {"S\xC3\x89RUM\r\n", {"SÉRUM"}, true, {}},
        {"PLANTAO XMANH\xC3\xB4S\r\n", {"PLANTAO XMANHôS"}, true, {}},
        {"ITEM MAN\xC3\xB4S\r\n", {"ITEM MANôS"}, true, {}},
        {"MANH\xC3\x81\r\n", {"MANHÁ"}, true, {}},
        {"PLANTAO MANH\xC3\xB4S\r\n", {}, false, indecisa.arg(1).arg("\"Ã´\"", "\"ô\"")},
        {"CASA DA IRM\xC3\x93"
         "BOA\r\n",
         {},
         false,
         indecisa.arg(1).arg("\"Ã“\"", "\"Ó\"")},
        // "MANHÃ" closed by a sign is a word of Windows-1252; "MANHã" none of UTF-8.
        {"A\r\nMANH\xC3\xA3\r\n", {}, false, indecisa.arg(2).arg("\"Ã£\"", "\"ã\"")},
        {"MANH\xC3\x94TARDE\r\n", {}, false, indecisa.arg(1).arg("\"Ã”\"", "\"Ô\"")},
        {"FIO DE L\xC3\xAD"
         "100G\r\n",
         {},
         false,
         indecisa.arg(1).arg(QStringLiteral("\"Ã\u00AD\""), "\"í\"")},
        // UTF-8 whose only accents are such pairs: the same bytes, but UTF-8 reads words of
        // Portuguese where Windows-1252 glues a sign or a foreign letter inside them.
        {"S\xC3\x83O PAULO\r\n", {"SÃO PAULO"}, true, {}},
        {"CLORETO DE S\xC3\x93"
         "DIO\r\n",
         {"CLORETO DE SÓDIO"},
         true,
         {}},
        // A word of Windows-1252 ("MANHÃ" and "£"), none of UTF-8 ("MANHã").
        {"PLANTAO MANH\xC3\xA3\r\nSOLU\xC7\xC3O\r\n", {}, false, talvez.arg(1).arg("\"Ã£\"", "\"ã\"")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        if (c.linhas.isEmpty()) {
            EXPECT_EQ(recusa(c.bytes).toStdString(), c.recusa.toStdString());
            continue;
        }
        bool utf8 = !c.utf8;
        try {
            EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
            EXPECT_EQ(utf8, c.utf8);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
}

// A word closes in Windows-1252 only after a letter there: a pair after the sign that ends
// another pair ("İ" is "Ä°", "×" is "Ã—") closes none, and UTF-8 reads it.
TEST_F(Leitor, PalavraSoFechaDepoisDeLetra) {
    const struct {
        QByteArray bytes;
        QStringList linhas;
    } casos[] = {
        {"L\xC4\xB0\xC3\x94\r\n", {"LİÔ"}},
        {"A\xC3\x97\xC3\x94\r\n", {"A×Ô"}},
        {"ITEM \xC3\x94\xC3\x94\r\n", {"ITEM ÔÔ"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        bool utf8 = false;
        try {
            EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
            EXPECT_TRUE(utf8);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
}

// A CR LF whose CR ends one read and whose LF starts the next is one line end: one of five
// shifts puts it across the first read, whatever its size.
TEST_F(Leitor, CRLFEntreDuasLeiturasEUmSoFim) {
    QByteArray linhas;
    // Past the first read (the block and a longest line).
    for (int i = 0; i < 70000; ++i)
        linhas += "A00\r\n";
    for (int desvio = 0; desvio < 5; ++desvio) {
        SCOPED_TRACE(desvio);
        const QStringList r = le(QByteArray(desvio, 'x') + linhas);
        ASSERT_EQ(r.size(), 70000);
        EXPECT_EQ(r.count("A00"), desvio == 0 ? 70000 : 69999);
    }
    // A CR alone in a file of CR LF lines stays in its line wherever the reads cut it.
    QByteArray comCr;
    for (int i = 0; i < 70000; ++i)
        comCr += "A0\r0\r\n";
    for (int desvio = 0; desvio < 6; ++desvio) {
        SCOPED_TRACE(desvio);
        const QStringList r = le(QByteArray(desvio, 'x') + comCr);
        ASSERT_EQ(r.size(), 70000);
        EXPECT_EQ(r.count("A0\r0"), desvio == 0 ? 70000 : 69999);
    }
}

TEST_F(Leitor, LinhaDeAteLinhaMaximaBytesQualquerQueSejaOFim) {
    const QByteArray cheia(LeitorLinhas::LinhaMaxima, 'x');
    for (const QByteArray& fim : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r"), QByteArray()}) {
        SCOPED_TRACE(fim.toStdString());
        // Without an end, the line is the file's last.
        const QByteArray depois = fim.isEmpty() ? QByteArray() : QByteArray("B01");
        QStringList linhas = {"A00", QString::fromLatin1(cheia)};
        if (!depois.isEmpty())
            linhas << "B01";
        // The lines end all alike: in a file of CR LF lines a CR alone would end none.
        const QByteArray primeira = "A00" + (fim.isEmpty() ? QByteArray("\r\n") : fim);
        EXPECT_EQ(le(primeira + cheia + fim + depois), linhas);
        EXPECT_EQ(recusa(primeira + cheia + "x" + fim + depois), "linha 2: a linha passa de 65536 bytes.");
    }
}

// A file that holds both a byte that is no UTF-8 and what only UTF-8 text makes is refused at
// the line where it holds both, naming the first of each and its line, what its bytes read as
// in the other encoding and the fix, before any line is handed out.
TEST_F(Leitor, ArquivoQueMisturaCodificacoesERecusado) {
    const auto mistura = [](int linha, const QString& oQue) {
        return QStringLiteral("linha %1: o arquivo mistura as codificações UTF-8 e Windows-1252: ")
                   .arg(linha) +
               oQue +
               ". Corrija a linha que estiver na outra codificação e grave o arquivo todo numa só, de "
               "preferência em UTF-8 com a marca de ordem de bytes (BOM).";
    };
    const QString naoUtf8 = " em Windows-1252, que não é UTF-8";
    const struct {
        QByteArray bytes;
        QString recusa;
    } casos[] = {
        {"A00;C\xC3\xB3lera\r\nB01;Var\xEDola\r\n",
         mistura(2,
                 "a linha 1 traz \"ó\" em UTF-8, que em Windows-1252 seria \"Ã³\", e a linha 2 traz \"í\"" +
                     naoUtf8)},
        {"A00\r\nB01;Var\xEDola\r\nA00;C\xC3\xB3lera\r\n",
         mistura(3,
                 "a linha 3 traz \"ó\" em UTF-8, que em Windows-1252 seria \"Ã³\", e a linha 2 traz \"í\"" +
                     naoUtf8)},
        {"A00\r\nB01;Var\xEDola e C\xC3\xB3lera\r\n",
         mistura(2, "a linha 2 traz \"ó\" em UTF-8, que em Windows-1252 seria \"Ã³\", e \"í\"" + naoUtf8)},
        {"A00;Var\xEDola\r\n\xEF\xBB\xBF"
         "Z99\r\n",
         mistura(2, "a linha 2 traz a marca de ordem de bytes (BOM) em UTF-8, que em Windows-1252 seria "
                    "\"ï»¿\", e a linha 1 traz \"í\"" +
                        naoUtf8)},
        // UTF-8 cut short at its end is not UTF-8 throughout.
        {"A00;C\xC3\xB3lera\r\nB01;Jo\xC3",
         mistura(2,
                 "a linha 1 traz \"ó\" em UTF-8, que em Windows-1252 seria \"Ã³\", e a linha 2 traz \"Ã\"" +
                     naoUtf8)},
        {"A00;Pneumonia \xE2\x80\x94 grave\r\nB01\r\nC02;SOLU\xC7\xC3O",
         mistura(3,
                 "a linha 1 traz \"—\" em UTF-8, que em Windows-1252 seria \"â€”\", e a linha 3 traz \"Ç\"" +
                     naoUtf8)},
        {"A00;\xF0\x9F\x98\x80\r\nB01;\x81",
         mistura(2, "a linha 1 traz \"😀\" em UTF-8, que em Windows-1252 seria \"ðŸ˜€\", e a linha 2 traz o "
                    "byte 0x81" +
                        naoUtf8)},
        // UTF-8 lines whose accents are signs or letters where no Windows-1252 word closes.
        {"AMPOLA N\xC2\xBA 2\r\nINJE\xC7\xC3O\r\n",
         mistura(2,
                 "a linha 1 traz \"º\" em UTF-8, que em Windows-1252 seria \"Âº\", e a linha 2 traz \"Ç\"" +
                     naoUtf8)},
        {"INJE\xC7\xC3O\r\nTEMPERATURA 37\xC2\xB0"
         "C\r\n",
         mistura(2,
                 "a linha 2 traz \"°\" em UTF-8, que em Windows-1252 seria \"Â°\", e a linha 1 traz \"Ç\"" +
                     naoUtf8)},
        {"PAGAMENTO \xC3\xA0 VISTA\r\nINJE\xC7\xC3O\r\n",
         mistura(2,
                 "a linha 1 traz \"à\" em UTF-8, que em Windows-1252 seria \"Ã\" e um espaço sem quebra, e a "
                 "linha 2 traz \"Ç\"" +
                     naoUtf8)},
        {"\xC3\xBALTIMA\r\nINJE\xC7\xC3O\r\n",
         mistura(2,
                 "a linha 1 traz \"ú\" em UTF-8, que em Windows-1252 seria \"Ãº\", e a linha 2 traz \"Ç\"" +
                     naoUtf8)},
        // A pair only Windows-1252 makes beside a letter only UTF-8 makes.
        {QByteArray("CONSULTA AT\xC9\xA0"
                    "30 MIN\r\n")
                 .repeated(50) +
             "CAF\xC3\x89\r\n",
         mistura(51,
                 "a linha 51 traz \"É\" em UTF-8, que em Windows-1252 seria \"Ã‰\", e a linha 1 traz \"É\" e "
                 "um espaço sem quebra em Windows-1252, que em UTF-8 seria \"ɠ\"")},
        {"A00\r\n\x93P\xD3\x94 \xC3\xA9",
         mistura(2, "a linha 2 traz \"é\" em UTF-8, que em Windows-1252 seria \"Ã©\", e \"“\"" + naoUtf8)},
        // UTF-8 that Windows-1252 reads as no text ("ATÉ…" is "ATɅ") beside a letter only UTF-8
        // reads: named with its line and its bytes, in another line or the same.
        {"\xC3\x93LEO DE GERGELIM\r\nVALIDA AT\xC9\x85\r\n",
         mistura(2, "a linha 1 traz \"Ó\" em UTF-8, que em Windows-1252 seria \"Ã“\", e a linha 2 traz "
                    "\"É…\" em Windows-1252, que em UTF-8 seria \"Ʌ\"")},
        {"\xC3\x93LEO VALIDA AT\xC9\x85\r\n",
         mistura(1, "a linha 1 traz \"Ó\" em UTF-8, que em Windows-1252 seria \"Ã“\", e \"É…\" em "
                    "Windows-1252, que em UTF-8 seria \"Ʌ\"")},
        // The lines after the one that makes it mixed are not read.
        {"A00;C\xC3\xA9lera\r\nB01;\x8D\r\n" + QByteArray(LeitorLinhas::LinhaMaxima + 1, 'x'),
         mistura(2,
                 "a linha 1 traz \"é\" em UTF-8, que em Windows-1252 seria \"Ã©\", e a linha 2 traz o byte "
                 "0x8D" +
                     naoUtf8)},
        // A letter of Portuguese that a pair of a word closing in "Ã" makes in UTF-8 is no sign of
        // it: the pair beside a byte that is no UTF-8 and a letter UTF-8 alone makes names the
        // letter, not the pair.
        {"PLANTAO MANH\xC3\xB4S\r\nMA\xC7\xC3\xB7\r\nCAF\xC3\xA9\r\n",
         mistura(3,
                 "a linha 3 traz \"é\" em UTF-8, que em Windows-1252 seria \"Ã©\", e a linha 2 traz \"Ç\"" +
                     naoUtf8)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.left(80).toStdString());
        EXPECT_EQ(recusa(c.bytes).toStdString(), c.recusa.toStdString());
    }
}

// UTF-8's byte-order mark at the start makes the file UTF-8, whatever its characters would weigh
// without it; a byte that is no UTF-8 in it is refused naming its line and position.
TEST_F(Leitor, ArquivoComAMarcaEmUtf8) {
    const QString naoUtf8 =
        "linha %1: o arquivo começa com a marca de ordem de bytes (BOM) do UTF-8, mas a linha "
        "traz na posição %2 o byte 0x%3, que não é UTF-8; ele deve estar todo em UTF-8.";
    const struct {
        QByteArray bytes;
        QStringList linhas;
        QString recusa; // "" when read whole
    } casos[] = {
        {"\xEF\xBB\xBF"
         "K\xC6\x92\r\nD\xD0\x96\r\nMANH\xC3\x96TARDE\r\nAT\xC3\x89\xC2\xA0"
         "30\r\n",
         {"Kƒ", "DЖ", "MANHÖTARDE", QStringLiteral("ATÉ\u00A030")},
         {}},
        {"\xEF\xBB\xBF"
         "A00;Var\xEDola\r\n",
         {},
         naoUtf8.arg(1).arg(8).arg("ED")},
        {"\xEF\xBB\xBF"
         "A00\r\nB01;\xC3\xA9\xC3\xA9\xFF\r\n",
         {},
         naoUtf8.arg(2).arg(7).arg("FF")},
        {"\xEF\xBB\xBF"
         "A\rB\r\nC;Jo\xC3",
         {},
         naoUtf8.arg(2).arg(5).arg(QString::number(0xC3, 16).toUpper())},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        bool utf8 = false;
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
            EXPECT_TRUE(utf8);
        } else {
            EXPECT_EQ(recusa(c.bytes).toStdString(), c.recusa.toStdString());
        }
    }
}

// A file whose only signs are pairs both encodings make, in a place where both read as text,
// cannot be decided: refused naming the pair as each encoding shows it, never read changed.
TEST_F(Leitor, ArquivoQueNaoSeSabeEmQueCodificacaoERecusado) {
    const auto indecisa = [](int linha, const QString& cp1252, const QString& utf8) {
        return QStringLiteral("linha %1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a "
                              "linha %1 traz %2 em Windows-1252, que em UTF-8 seria %3, e nada mais no "
                              "arquivo decide. Grave-o em UTF-8 com a marca de ordem de bytes (BOM).")
            .arg(linha)
            .arg(cp1252, utf8);
    };
    const struct {
        QByteArray bytes;
        QString recusa;
    } casos[] = {
        {"K\xC4\xA0\r\n", indecisa(1, "\"Ä\" e um espaço sem quebra", "\"Ġ\"")},
        {"K\xC5\x94\r\n", indecisa(1, "\"Å”\"", "\"Ŕ\"")},
        {"K\xCC\xBB\r\n", indecisa(1, "\"Ì»\"", QStringLiteral("\"\u033B\""))},
        {"K\xCE\xBA\r\n", indecisa(1, "\"Îº\"", "\"κ\"")},
        {"K\xCF\x96\r\n", indecisa(1, "\"Ï–\"", "\"ϖ\"")},
        // "Æ" and "Ð" close no word of Portuguese: "ƒ" and "Ж" in UTF-8, out of place.
        {"K\xC6\x92\r\n", indecisa(1, "\"Æ’\"", "\"ƒ\"")},
        {"L\xD0\x96 X\r\n", indecisa(1, "\"Ð–\"", "\"Ж\"")},
        // A Latin-1 letter where Windows-1252 closes a word: "Ã" before a sign, the letter of
        // another language in UTF-8.
        {"AA\xC3\x85\r\n", indecisa(1, "\"Ã…\"", "\"Å\"")},
        {"AA\xC3\x97\r\n", indecisa(1, "\"Ã—\"", "\"×\"")},
        // Out of place in UTF-8, characters in Windows-1252: evidence of neither.
        {"A\xF0\xB9\xB9\xB9"
         "E\r\n",
         indecisa(1, "\"ð¹¹¹\"", QStringLiteral("\"\U00039E79\""))},
        {"EDJ\xCB\x86"
         "D\r\n",
         indecisa(1, "\"Ë†\"", "\"ˆ\"")},
        {"A\r\nITEM\xCE\xBA\r\n", indecisa(2, "\"Îº\"", "\"κ\"")},
        {"ITEM 1\xCC\xA0"
         "2\r\n",
         indecisa(1, "\"Ì\" e um espaço sem quebra", QStringLiteral("\"\u0320\""))},
        {"A\xC3\x97"
         "B\r\n",
         indecisa(1, "\"Ã—\"", "\"×\"")},
        // Line numbers as the lines of a file of CR LF lines, a CR alone ending none.
        {"A\rB\r\nK\xC4\xA0\r\n", indecisa(2, "\"Ä\" e um espaço sem quebra", "\"Ġ\"")},
        // "Ã" after a letter before a sign or a letter of Windows-1252, which UTF-8 reads as a
        // Latin-1 letter: both are table text, alone it decides nothing. A word closes in
        // Windows-1252 only after a letter: not after "–", which a pair made.
        {"PLANTAO MANH\xC3\x96TARDE\r\n", indecisa(1, "\"Ã–\"", "\"Ö\"")},
        {"MANH\xC3\x96TARDE\r\n", indecisa(1, "\"Ã–\"", "\"Ö\"")},
        {"\xC3\x96\xC3\x96\r\n", indecisa(1, "\"Ã–\"", "\"Ö\"")},
        {"IRM\xC3\x92S\r\n", indecisa(1, "\"Ã’\"", "\"Ò\"")},
        // A letter of another language whose Windows-1252 reading glues a letter inside the word
        // ("GROÃŸE"), or after "S" ("SÃ" is a word: "SÃ¦THER").
        {"GRO\xC3\x9F"
         "E\r\n",
         indecisa(1, "\"ÃŸ\"", "\"ß\"")},
        {"S\xC3\xA6THER\r\n", indecisa(1, "\"Ã¦\"", "\"æ\"")},
        {"PARAFUSO \xC3\x98 3,5MM\r\n", indecisa(1, "\"Ã˜\"", "\"Ø\"")},
        {"001HORTEL\xC3\xB5G\r\n", indecisa(1, "\"Ãµ\"", "\"õ\"")},
        {"VOC\xC3\xAA\r\n", indecisa(1, "\"Ãª\"", "\"ê\"")},
        // A sign that follows no word ("®", "™", "²") closes none in Windows-1252: "Dò" as much.
        {"A\r\nFIO DE L\xC3\xAE 100G\r\n", indecisa(2, "\"Ã®\"", "\"î\"")},
        {"LEITE MANH\xC3\x99 1L\r\n", indecisa(1, "\"Ã™\"", "\"Ù\"")},
        {"M|D\xC3\xB2|\r\n", indecisa(1, "\"Ã²\"", "\"ò\"")},
        // "Ã" closing a word before a sign that follows words, where the word is no table's
        // word in "Ã" but what the dictionary also holds: a fragment ("crã"). It decides
        // nothing.
        {"A CR\xC3\xBB\r\n", indecisa(1, "\"Ã»\"", "\"û\"")},
        // "°" glued to letters closes a word only before a unit ("IRMÃ°C"): "LÃ°ITA" makes no
        // word "LÃ", and UTF-8's "LðITA" none either.
        {"L\xC3\xB0ITA\r\n", indecisa(1, "\"Ã°\"", "\"ð\"")},
        // One letter and "Ã" closed by a sign ("LÃ", "SÃ", "RÃ", "VÃ"): UTF-8 makes it of a
        // letter and a Latin-1 letter or sign as often ("Là", "Lú", "R×", "SÖ", "Vð"). It decides
        // nothing, nor leaves UTF-8's word ("Lú", "Sê") to decide.
        {"A00\r\nFIO DE L\xC3\xA0"
         "100G\r\n",
         indecisa(2, "\"Ã\" e um espaço sem quebra", "\"à\"")},
        {"L\xC3\xBA\r\n", indecisa(1, "\"Ãº\"", "\"ú\"")},
        {"2R\xC3\x97"
         "3\r\n",
         indecisa(1, "\"Ã—\"", "\"×\"")},
        {"S\xC3\x96\r\n", indecisa(1, "\"Ã–\"", "\"Ö\"")},
        {"V\xC3\xB0|\r\n", indecisa(1, "\"Ã°\"", "\"ð\"")},
        {"ITEM S\xC3\xAA\r\n", indecisa(1, "\"Ãª\"", "\"ê\"")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(recusa(c.bytes).toStdString(), c.recusa.toStdString());
    }
    // Where the word holding the pair is a word of Portuguese in one reading only, it decides.
    const struct {
        QByteArray bytes;
        QStringList linhas;
        bool utf8;
    } palavras[] = {
        {"A00\r\nSUCO DE ROM\xC3\xA0"
         "1L\r\n",
         {"A00", QStringLiteral("SUCO DE ROMÃ\u00A01L")},
         false},
        {"CONSULTA AV\xC3\x94\r\n", {"CONSULTA AVÔ"}, true},
        {"ITEM IRM\xC3\x94\r\n", {"ITEM IRMÃ”"}, false},
        // A description filling its column before a unit: "IRMÃ" and "°C", not "IRMðC".
        {"001AGUA DE COCO DA IRM\xC3\xB0"
         "C\r\n",
         {"001AGUA DE COCO DA IRMÃ°C"},
         false},
        {"001AGUA DE COCO DA IRM\xC3\xB0"
         "F\r\n",
         {"001AGUA DE COCO DA IRMÃ°F"},
         false},
        // A sign glued inside a word that no word closing in "Ã" begins: no Windows-1252 text, the
        // bytes decide ("MÃ–BIUS" is UTF-8's "MÖBIUS").
        {"FITA M\xC3\x96"
         "BIUS 5CM\r\n",
         {"FITA MÖBIUS 5CM"},
         true},
        {"LAB. PE\xC3\x91"
         "A\r\n",
         {"LAB. PEÑA"},
         true},
        // "IÃ" closes no table's word in "Ã" (the dictionary's "iã" is none): "°" glued inside.
        {"I\xC3\xB0TA\r\n", {"IðTA"}, true},
        // As written too: a capitalised name the dictionary holds.
        {"An\xC3\xA1polis\r\n", {"Anápolis"}, true},
        {"Santa L\xC3\xBA"
         "cia\r\n",
         {"Santa Lúcia"},
         true},
    };
    for (const auto& c : palavras) {
        SCOPED_TRACE(c.bytes.toStdString());
        bool utf8 = !c.utf8;
        try {
            EXPECT_EQ(le(c.bytes, &utf8), c.linhas);
            EXPECT_EQ(utf8, c.utf8);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
}

// A UTF-8 line whose pair makes a word of Portuguese in UTF-8 only ("AVÔ" is "AVÃ”") beside
// what only Windows-1252 makes elsewhere: a file of both, refused naming both lines, never read
// with "AVÃ”"; one whose word neither reading knows ("VOCê", "ROBÔ" where the dictionary has
// none) is undecided. In a line that holds a byte no UTF-8 holds, the pair is Windows-1252's
// where its word does not say UTF-8; where it does, the line is of both (halves of two sources),
// refused naming both.
TEST_F(Leitor, PalavraDeUmaLeituraAoLadoDeWindows1252NuncaLidaMudada) {
    const struct {
        QByteArray bytes;
        const char* comeco;
    } casos[] = {
        {"CONSULT\xD3RIO\r\nCONSULTA DO AV\xC3\x94\r\n", "linha 2: o arquivo mistura as codificações"},
        {"CONSULTA DO AV\xC3\x94\r\nCONSULTA AT\xC9\xA0"
         "30 MIN\r\n",
         "linha 2: o arquivo mistura as codificações"},
        {"VOC\xC3\xAA\r\nSOLU\xC7\xC3O\r\n", "linha 1: não há como saber"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_TRUE(recusa(c.bytes).startsWith(QString::fromUtf8(c.comeco))) << recusa(c.bytes).toStdString();
    }
    EXPECT_EQ(
        recusa("CONSULTA DO AV\xC3\x94 \xD3\r\nSOLU\xC7\xC3O\r\n").toStdString(),
        "linha 1: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"Ô\" em UTF-8, "
        "que em Windows-1252 seria \"Ã”\", e \"Ó\" em Windows-1252, que não é UTF-8. Corrija a linha que "
        "estiver na outra codificação e grave o arquivo todo numa só, de preferência em UTF-8 com a marca "
        "de ordem de bytes (BOM).");
    bool utf8 = true;
    EXPECT_EQ(le("CONSULTA DA IRM\xC3\x94 \xD3\r\nSOLU\xC7\xC3O\r\n", &utf8),
              QStringList({"CONSULTA DA IRMÃ” Ó", "SOLUÇÃO"}));
    EXPECT_FALSE(utf8);
}

// What the caller says of a line only Windows-1252 reads (`naoCp1252`) and the file of both
// encodings, in order: the caller's answer first where its line is Windows-1252's alone (what to
// mend first), the file of both where the line itself holds what only UTF-8 makes beside a byte
// that is no UTF-8 (halves of two sources: "FRASCO µG / " and a sign, a letter of Asia or
// Georgian letters in UTF-8), which the caller is never asked about, wherever it stands.
TEST_F(Leitor, LinhaDeDuasFontesMistaAntesDoQueOChamadorDiz) {
    const struct {
        QByteArray bytes;
        const char* comeco;
    } casos[] = {
        {"SOLU\xC7\xC3O\r\nS\xC3\x89RUM\r\n", "linha 1: NAO LIDA EM WINDOWS-1252"},
        {"SOLU\xC7\xC3O\r\nFRASCO \xB5G / \xF0\x9F\x92\x8A\r\n", "linha 1: NAO LIDA EM WINDOWS-1252"},
        {"FRASCO \xB5G / \xF0\x9F\x92\x8A\r\n",
         "linha 1: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"💊\" em UTF-8"},
        {"CH\xC1 VERDE \xE5\x8D\x8E\r\nSOLU\xC7\xC3O\r\n", "linha 1: o arquivo mistura as codificações"},
        {"S\xC3\x89RUM\r\nCH\xC1 VERDE \xE5\x8D\x8E\r\n", "linha 2: o arquivo mistura as codificações"},
        {"CONSULTA\r\n\xC1GUA \xE1\x83\xA5\xE1\x83\x90\xE1\x83\xA0\r\n",
         "linha 2: o arquivo mistura as codificações"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        gravaArquivo("arquivo.txt", c.bytes);
        QList<QByteArray> perguntadas;
        QString motivo;
        try {
            // The caller refuses the Windows-1252 reading of every line weighed, naming the first.
            struct Recusa final : PesoCp1252 {
                QList<QByteArray>& perguntadas;
                explicit Recusa(QList<QByteArray>& p) : perguntadas(p) {}
                bool pesa(QByteArrayView l) override {
                    perguntadas << l.toByteArray();
                    return true;
                }
                std::optional<std::pair<qint64, QString>> porQue() override {
                    if (perguntadas.isEmpty())
                        return std::nullopt;
                    return std::pair{qint64(0), QStringLiteral("NAO LIDA EM WINDOWS-1252")};
                }
            };
            LeitorLinhas leitor(caminho("arquivo.txt"), {}, {}, {},
                                [&] { return std::make_unique<Recusa>(perguntadas); });
        } catch (const Erro& e) {
            motivo = e.descricao().mid(caminho("arquivo.txt").size() + 2);
        }
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.comeco))) << motivo.toStdString();
        for (const QByteArray& l : perguntadas)
            EXPECT_GE(leitor_linhas::PrimeiroNaoUtf8(l), 0) << l.toStdString();
        EXPECT_FALSE(std::any_of(perguntadas.cbegin(), perguntadas.cend(), [](const QByteArray& l) {
            return l.contains("\xF0\x9F") || l.contains("\xE5\x8D") || l.contains("\xE1\x83");
        })) << "perguntada a linha de duas fontes";
    }
}

// Junk, once asked for, is refused at its line: a control character, a byte-order mark past the
// file's first bytes, a CR alone in a file of CR LF lines (with its position); a tab only where
// the format gives it no place; the DOS end-of-file mark only as the last line, when allowed.
TEST_F(Leitor, LixoRecusadoNaLinha) {
    const QString controle = "a linha traz o caractere de controle 0x%1, que não é texto.";
    const QString cr = "a linha traz um CR (0x0D) sozinho na posição %1; as linhas do arquivo terminam em CR "
                       "LF, e um CR sozinho não termina linha nem é texto.";
    const struct {
        QByteArray bytes;
        RegraLixo regra;
        QString recusa; // "" when read whole
        QStringList linhas;
    } casos[] = {
        {"A\tB\r\n", {}, {}, {"A\tB"}},
        {"A\r\nA\tB\r\n", {true, false}, "linha 2: " + controle.arg("09"), {}},
        {"SERINGA 10ML\rDESCARTAVEL\r\n", {}, "linha 1: " + cr.arg(13), {}},
        {"A\r\nSOLU\xC3\x87\xC3\x83O\rX\r\n", {}, "linha 2: " + cr.arg(8), {}},
        {"SOLU\xC7\xC3O\rX\r\n", {}, "linha 1: " + cr.arg(8), {}},
        {"SOLU\xC7\xC3O\rX\n", {}, {}, {"SOLUÇÃO", "X"}},
        {"A\r\n\x1B[1mB\r\n", {}, "linha 2: " + controle.arg("1B"), {}},
        {"A\x7F\r\n", {}, "linha 1: " + controle.arg("7F"), {}},
        {"A\xC3\xA9\xC2\x85\r\n", {}, "linha 1: " + controle.arg("85"), {}},
        {"A\xE9\x8D\r\n", {}, "linha 1: " + controle.arg("8D"), {}},
        {QByteArray("AB\0", 3),
         {},
         "linha 1: a linha traz o caractere nulo (0x00), que não é texto; um arquivo em UTF-16 traz um a "
         "cada letra. O arquivo deve estar em Windows-1252 ou UTF-8.",
         {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFZ",
         {},
         "linha 1: a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo.",
         {}},
        {"\xEF\xBB\xBFZ\r\n", {}, {}, {"Z"}},
        {"A\r\n\x1A", {false, true}, {}, {"A"}},
        {"A\r\n\x1A", {}, "linha 2: " + controle.arg("1A"), {}},
        {"\x1A\r\nA\r\n", {false, true}, "linha 1: " + controle.arg("1A"), {}},
        // CR CR LF ends a line of a file of CR LF lines; a CR before it is a CR alone.
        {"A\r\r\nB\r\r\n", {}, {}, {"A", "B"}},
        {"A\r\nB\r\r\r\n", {}, "linha 2: " + cr.arg(2), {}},
        // Junk past the 16 bytes read at a time.
        {"0123456789ABCDEFGHIJ\x01", {}, "linha 1: " + controle.arg("01"), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        gravaArquivo("arquivo.txt", c.bytes);
        LeitorLinhas leitor(caminho("arquivo.txt"));
        leitor.recusaLixo(c.regra);
        QStringList r;
        QString l;
        try {
            while (leitor.proxima(l))
                r << l;
            EXPECT_TRUE(c.recusa.isEmpty());
            EXPECT_EQ(r, c.linhas);
        } catch (const Erro& e) {
            EXPECT_EQ(e.descricao().toStdString(), (caminho("arquivo.txt") + ", " + c.recusa).toStdString());
        }
    }
    // Not asked for, junk is handed out.
    gravaArquivo("arquivo.txt", "A\x1B\r\n");
    LeitorLinhas leitor(caminho("arquivo.txt"));
    QString l;
    ASSERT_TRUE(leitor.proxima(l));
    EXPECT_EQ(l, "A\x1B");
}

// The junk of a line byte by byte, as the rule reads: the reference the block scan must agree
// with on every line.
leitor_linhas::Lixo LixoByteAByte(QByteArrayView v, bool utf8, bool tabulacaoELixo) {
    for (qsizetype i = 0; i < v.size(); ++i) {
        const auto b = static_cast<unsigned char>(v[i]);
        const char32_t c = b < 0x80 || utf8 ? b : DeCp1252(QByteArray(1, char(b))).at(0).unicode();
        if (b < 0x80 || !utf8) {
            if (CaractereDeControle(c) && !(c == '\t' && !tabulacaoELixo))
                return {i, c};
        } else if (b == 0xC2 && i + 1 < v.size() &&
                   CaractereDeControle(static_cast<unsigned char>(v[i + 1]))) {
            return {i, static_cast<unsigned char>(v[i + 1])};
        } else if (v.sliced(i).startsWith("\xEF\xBB\xBF")) {
            return {i, 0xFEFF};
        }
    }
    return {};
}

// The first junk of a line wherever it stands, past accents, at the edges of the 16 bytes
// looked at a time, beside bytes that begin junk in the other encoding; and the same answer as
// byte by byte on lines drawn from bytes that begin junk, accents and ASCII.
TEST(LixoDaLinha, PrimeiroLixoEmCadaPosicaoEIgualAoByteAByte) {
    const QByteArray acentos = "Descri\xC3\xA7\xC3\xA3o da doen\xC3\xA7"
                               "a "; // 23 bytes, the first accent at 6
    const struct {
        QByteArray linha;
        bool utf8, tabulacao;
        qsizetype pos;
        char32_t caractere;
    } casos[] = {
        {"", true, false, -1, 0},
        {acentos + "n\xC3\xBAmero 1", true, false, -1, 0},
        {acentos + "\x01", true, false, 23, 0x01},
        {"\x7F", true, false, 0, 0x7F},
        {QByteArray(15, 'x') + "\x1B", true, false, 15, 0x1B},
        {QByteArray(16, 'x') + "\x1B", true, false, 16, 0x1B},
        {QByteArray(31, 'x') + "\x1B" + QByteArray(20, 'x'), false, false, 31, 0x1B},
        {acentos + "\tx\t", true, false, -1, 0},
        {acentos + "\tx\t", true, true, 23, '\t'},
        // UTF-8: a C1 control after a no-break space and "»"; a mark, not "ï" and "»".
        {acentos + "\xC2\xA0\xC2\xBB\xC2\x85", true, false, 27, 0x85},
        {acentos + "\xC3\xAF\xC2\xBB" + QByteArray(20, 'x') + "\xEF\xBB\xBF", true, false, 47, 0xFEFF},
        {acentos + "\xEF\xBB", true, false, -1, 0},
        {acentos + "\xC2", true, false, -1, 0},
        {acentos + "\x81\x8D\x9D", true, false, -1, 0},
        // Windows-1252: the five unassigned bytes, not "€", "…" or bytes that begin junk in UTF-8.
        {"Descri\xE7\xE3o \x80\x85\xC2\xEF\xBB\xBF\x9D", false, false, 16, 0x9D},
        {QByteArray(16, '\xE9') + "\x81", false, false, 16, 0x81},
        {"\x8D", false, false, 0, 0x8D},
        {QByteArray(17, 'x') + "\x8F", false, false, 17, 0x8F},
        {"a\x90", false, false, 1, 0x90},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        const leitor_linhas::Lixo l = leitor_linhas::PrimeiroLixo(c.linha, c.utf8, c.tabulacao);
        EXPECT_EQ(l.pos, c.pos);
        EXPECT_EQ(l.caractere, c.caractere);
    }
    // Bytes of every kind, ASCII the most, in lines of up to 70 bytes.
    const QByteArray bytes =
        QByteArray("\0\t\r\x1B\x1F\x7F\x80\x81\x85\x8D\x8F\x90\x9D\x9F\xA0\xA9\xBB\xBF\xC2"
                   "\xC3\xE9\xEF\xFF ;",
                   25) +
        QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").repeated(2);
    std::mt19937 gerador(1234);
    std::uniform_int_distribution<int> tamanho(0, 70), byte(0, int(bytes.size()) - 1), rara(0, 40);
    int comLixo = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray linha;
        for (int n = tamanho(gerador); n > 0; --n) {
            // Most lines hold no junk, or junk far on.
            const char b = bytes[byte(gerador)];
            linha += static_cast<unsigned char>(b) >= 0x20 || rara(gerador) == 0 ? b : 'x';
        }
        for (const bool utf8 : {true, false})
            for (const bool tabulacao : {true, false}) {
                const leitor_linhas::Lixo esperado = LixoByteAByte(linha, utf8, tabulacao);
                const leitor_linhas::Lixo l = leitor_linhas::PrimeiroLixo(linha, utf8, tabulacao);
                ASSERT_EQ(l.pos, esperado.pos) << linha.toHex().toStdString() << utf8 << tabulacao;
                ASSERT_EQ(l.caractere, esperado.caractere) << linha.toHex().toStdString();
                comLixo += esperado.pos >= 0;
            }
    }
    // The lines drawn hold junk often enough, and not always.
    EXPECT_GT(comLixo, 20000);
    EXPECT_LT(comLixo, 70000);
}

// A file whose lines no longer agree with its first reading is refused at that line, whichever
// way its encoding turned.
TEST_F(Leitor, ArquivoQueMudaDepoisDaPrimeiraLeituraERecusado) {
    const struct {
        QByteArray antes, depois;
        bool utf8;
    } casos[] = {
        {"A00;C\xC3\xB3lera\r\n", "A00;C\xF3lera\r\n", true},
        {"A00;C\xF3lera\r\n", "A00;C\xC3\xB3lera\r\n", false},
        {"A00\r\n", "A00;C\xF3lera\r\n", true},
        // Read as Windows-1252 for its pairs alone; a letter of UTF-8 text would have made it UTF-8.
        {"AT\xC9\xA0"
         "30\r\n",
         "CR\xC3\x94NICO\r\n", false},
        {"\x93P\xD3\x94\r\n", "\x93P\xC3\x93\x94\r\n", false},
        // With the mark: a byte that is no UTF-8, the mark gone.
        {"\xEF\xBB\xBF"
         "A00;C\xC3\xB3lera\r\n",
         "\xEF\xBB\xBF"
         "A00;C\xF3lera\r\n",
         true},
        {"\xEF\xBB\xBF"
         "A00\r\n",
         "A00\r\n", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes.toStdString());
        gravaArquivo("arquivo.txt", c.antes);
        LeitorLinhas leitor(caminho("arquivo.txt"));
        EXPECT_EQ(leitor.utf8(), c.utf8);
        gravaArquivo("arquivo.txt", c.depois);
        QString l;
        try {
            leitor.proxima(l);
            ADD_FAILURE() << "leu " << l.toStdString();
        } catch (const Erro& e) {
            EXPECT_EQ(e.descricao(),
                      caminho("arquivo.txt") + ", linha 1: o arquivo mudou durante a leitura.");
        }
    }
}

// The reader's room is sized by the file when it is opened: a file that grew since is read
// whole all the same, its lines uncut, and then refused at its end as changed; a line past the
// longest is still refused as such.
TEST_F(Leitor, ArquivoQueCresceDepoisDeAbertoLidoInteiro) {
    QByteArray linhas;
    QStringList esperadas = {"A00"};
    for (int i = 0; i < 3000; ++i) {
        esperadas << QString(100 + i % 7, QChar('a' + i % 26));
        linhas += esperadas.last().toLatin1() + "\r\n";
    }
    const struct {
        QByteArray depois;
        QStringList linhas;
        QString recusa;
    } casos[] = {
        {"A00\r\n" + linhas, esperadas, ": " + LeitorLinhas::TextoMudouNaLeitura()},
        {"A00\r\n" + QByteArray(LeitorLinhas::LinhaMaxima + 1, 'x') + "\r\n",
         {"A00"},
         ", linha 2: a linha passa de 65536 bytes."},
    };
    for (const auto& c : casos) {
        gravaArquivo("arquivo.txt", "A00\r\n");
        LeitorLinhas leitor(caminho("arquivo.txt"));
        gravaArquivo("arquivo.txt", c.depois);
        QStringList lidas;
        try {
            for (QString l; leitor.proxima(l);)
                lidas << l;
            ADD_FAILURE() << "lido sem recusa";
        } catch (const Erro& e) {
            EXPECT_EQ(e.descricao(), caminho("arquivo.txt") + c.recusa);
        }
        EXPECT_EQ(lidas, c.linhas);
    }
}

// The bytes of a line as the file has them, for a caller that stores them: Windows-1252 bytes
// untouched, the first line's mark off and no other.
TEST_F(Leitor, LinhaBrutaNaCodificacaoDoArquivo) {
    const struct {
        QByteArray bytes;
        QList<QByteArray> linhas;
    } casos[] = {
        {"A00;C\xF3lera\r\nB01\r\n", {"A00;C\xF3lera", "B01"}},
        {"\xEF\xBB\xBF"
         "A00;C\xC3\xB3lera\n\xEF\xBB\xBF"
         "B01",
         {"A00;C\xC3\xB3lera", "\xEF\xBB\xBF"
                               "B01"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        gravaArquivo("arquivo.txt", c.bytes);
        LeitorLinhas leitor(caminho("arquivo.txt"));
        QList<QByteArray> r;
        QByteArrayView v;
        while (leitor.proximaBruta(v))
            r << v.toByteArray();
        EXPECT_EQ(r, c.linhas);
    }
}

// What is not a regular text file is refused at once, saying what it is: a FIFO would otherwise
// hold the program until something wrote to it, and a file in UTF-16 would give lines of
// scattered NULs.
TEST_F(Leitor, OQueNaoEArquivoDeTextoERecusadoDizendoOQueE) {
    ASSERT_TRUE(QDir(pasta()).mkdir("pasta.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("fifo.txt")).constData(), 0600), 0);
    gravaArquivo("utf16le.txt", QByteArray("\xFF\xFE"
                                           "A\0"
                                           "0\0"
                                           "0\0",
                                           8));
    gravaArquivo("utf16be.txt", QByteArray("\xFE\xFF\0"
                                           "A\0"
                                           "0\0"
                                           "0",
                                           8));
    const QString utf16 =
        "o arquivo está em UTF-16 (Unicode de dois bytes); ele deve estar em UTF-8 ou Windows-1252.";
    const struct {
        QString arquivo, motivo;
    } casos[] = {
        {caminho("pasta.txt"), "é uma pasta, e não um arquivo."},
        {caminho("fifo.txt"), "é um FIFO (pipe nomeado), e não um arquivo comum."},
        {"/dev/null", "é um dispositivo, e não um arquivo comum."},
        {caminho("nao-existe.txt"), "o arquivo não foi encontrado."},
        {caminho("utf16le.txt"), utf16},
        {caminho("utf16be.txt"), utf16},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        try {
            LeitorLinhas leitor(c.arquivo);
            ADD_FAILURE() << "aceito";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
            EXPECT_EQ(e.descricao(), c.arquivo + ": " + c.motivo);
        }
    }
}

} // namespace

namespace {

// A file read through the reader with a chooser that records what it was shown and answers
// `resposta`: the lines read (empty when refused), whether it asked, and what it showed.
struct LeituraComPergunta {
    QStringList linhas;
    bool recusada = false;
    bool utf8 = false;
    std::optional<LeiturasDuvidosas> perguntada;
    QString motivo; // of the refusal
};
LeituraComPergunta LeComPergunta(const QString& arquivo, const QByteArray& bytes,
                                 std::optional<Codificacao> resposta) {
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(bytes), bytes.size());
    }
    LeituraComPergunta r;
    try {
        LeitorLinhas leitor(arquivo, [&](const LeiturasDuvidosas& d) {
            r.perguntada = d;
            return resposta;
        });
        for (QString l; leitor.proxima(l);)
            r.linhas << l;
        r.utf8 = leitor.utf8();
    } catch (const Erro& e) {
        r.recusada = true;
        r.motivo = e.descricao();
    }
    return r;
}

} // namespace

// Realistic tables through the reader: the accented names a clerk types, in a one-line update in
// UTF-8 without the mark (what most editors save), in Windows-1252, beside a Windows-1252 table
// (a table of two sources) and beside a UTF-8 one. Each is read as written or, where the bytes
// cannot decide, the user is asked with the line both ways; a table of two sources is refused;
// none is read changed. The names whose UTF-8 Windows-1252 would read as a word in "Ã" and a sign
// glued inside a word ("SÓDIO", "LÂMINA", "MANHÃ") are read as UTF-8 without a question.
TEST_F(Leitor, NomesReaisLidosComoEscritosOuPerguntados) {
    const QString arquivo = caminho("real.txt");
    const QString cp1252 = QStringLiteral("10101012CONSULTÓRIO\r\n10101013VARÍOLA\r\n");
    const QString utf8 = QStringLiteral("10101012AVALIAÇÃO\r\n10101013INJEÇÃO\r\n");
    int lidas = 0, perguntadas = 0, recusadas = 0;
    for (const auto& nome : textos_de_tabelas::NomesReais()) {
        const QString linha = "10101014" + nome.texto;
        SCOPED_TRACE(linha.toStdString());
        const struct {
            const char* como;
            QByteArray bytes;
            QStringList linhas; // as written
            bool utf8;
            bool duasFontes;
        } escritas[] = {
            {"atualizacao em UTF-8", linha.toUtf8() + "\r\n", {linha}, true, false},
            {"atualizacao em Windows-1252", ParaCp1252(linha) + "\r\n", {linha}, false, false},
            {"tabela em Windows-1252 e linha em UTF-8", ParaCp1252(cp1252) + linha.toUtf8() + "\r\n",
             (cp1252 + linha).split("\r\n"), true, true},
            {"tabela em UTF-8", (utf8 + linha).toUtf8() + "\r\n", (utf8 + linha).split("\r\n"), true, false},
        };
        for (const auto& e : escritas) {
            SCOPED_TRACE(e.como);
            const bool acentuada = ParaCp1252(linha) != linha.toUtf8();
            // Asked, the user cancels: refused. Only a file of pairs both make is asked about.
            const LeituraComPergunta lida = LeComPergunta(arquivo, e.bytes, std::nullopt);
            if (e.duasFontes && acentuada) {
                EXPECT_TRUE(lida.recusada) << lida.linhas.join('|').toStdString();
                EXPECT_FALSE(lida.perguntada.has_value());
                ++recusadas;
                continue;
            }
            if (lida.perguntada) {
                ++perguntadas;
                // The line both ways; told the encoding it was written in, read as written.
                ASSERT_EQ(lida.perguntada->linhas.size(), 1);
                const LeiturasDuvidosas::Linha& l = lida.perguntada->linhas[0];
                EXPECT_EQ(l.utf8, QString::fromUtf8(e.bytes.split('\r').value(l.numero - 1).trimmed()));
                EXPECT_EQ(l.cp1252, DeCp1252(e.bytes.split('\r').value(l.numero - 1).trimmed()));
                const LeituraComPergunta dita =
                    LeComPergunta(arquivo, e.bytes, e.utf8 ? Codificacao::Utf8 : Codificacao::Cp1252);
                EXPECT_EQ(dita.linhas, e.linhas);
                continue;
            }
            EXPECT_FALSE(lida.recusada);
            EXPECT_EQ(lida.linhas, e.linhas);
            ++lidas;
        }
        // The clerk's UTF-8 update is read without a question.
        const LeituraComPergunta atualizacao = LeComPergunta(arquivo, linha.toUtf8() + "\r\n", std::nullopt);
        EXPECT_FALSE(atualizacao.perguntada.has_value());
        EXPECT_EQ(atualizacao.linhas, QStringList{linha});
        EXPECT_TRUE(atualizacao.utf8);
    }
    std::printf("nomes reais no leitor: %d lidos como escritos, %d perguntados, %d recusados (duas fontes)\n",
                lidas, perguntadas, recusadas);
    EXPECT_EQ(recusadas, int(textos_de_tabelas::NomesReais().size()));
}

// "MANHÃ–TARDE" and its kind (a word closing in "Ã" and a sign of Windows-1252 glued to a word,
// which UTF-8 reads as a letter of another language or a word of none) decide nothing: beside
// plain accents of Windows-1252 in other lines the user is asked all the same, shown the line
// both ways; told Windows-1252, the file reads as written; told UTF-8, it is a file of both.
TEST_F(Leitor, PalavraEmATilAoLadoDeWindows1252EPerguntada) {
    const QString arquivo = caminho("manha.txt");
    for (const QString& t : {QStringLiteral("PLANTAO MANHÃ–TARDE"), QStringLiteral("PLANTAO MANHÃ´S"),
                             QStringLiteral("CASA DA IRMÃ“BOA")}) {
        SCOPED_TRACE(t.toStdString());
        const QStringList linhas = {QStringLiteral("CONSULTÓRIO"), t};
        const QByteArray bytes = ParaCp1252(linhas.join("\r\n")) + "\r\n";
        const LeituraComPergunta lida = LeComPergunta(arquivo, bytes, std::nullopt);
        ASSERT_TRUE(lida.perguntada.has_value());
        EXPECT_TRUE(lida.recusada);
        ASSERT_EQ(lida.perguntada->linhas.size(), 1);
        EXPECT_EQ(lida.perguntada->linhas[0].numero, 2);
        EXPECT_EQ(lida.perguntada->linhas[0].cp1252, t);
        EXPECT_EQ(lida.perguntada->linhas[0].utf8, QString::fromUtf8(ParaCp1252(t)));
        EXPECT_EQ(lida.perguntada->caminho, arquivo);
        const LeituraComPergunta emCp1252 = LeComPergunta(arquivo, bytes, Codificacao::Cp1252);
        EXPECT_EQ(emCp1252.linhas, linhas);
        EXPECT_FALSE(emCp1252.utf8);
        EXPECT_TRUE(LeComPergunta(arquivo, bytes, Codificacao::Utf8).recusada);
        const LeituraComPergunta so = LeComPergunta(arquivo, ParaCp1252(t) + "\r\n", std::nullopt);
        ASSERT_TRUE(so.perguntada.has_value());
        EXPECT_TRUE(so.recusada);
        EXPECT_EQ(LeComPergunta(arquivo, ParaCp1252(t) + "\r\n", Codificacao::Cp1252).linhas, QStringList{t});
    }
}

// The question shows the first lines that read otherwise and how many there are; the answer
// reads the whole file in that encoding; a file of two sources (a line that may be UTF-8 beside
// what only Windows-1252 makes) is refused without a question; a line that is no UTF-8 in a file
// the user said is UTF-8, written after the question, is refused as a changed file.
TEST_F(Leitor, PerguntaMostraAsLinhasEAResposta) {
    const QString arquivo = caminho("pergunta.txt");
    QByteArray bytes = "SERINGA\r\n";
    for (int i = 0; i < 8; ++i)
        bytes += ParaCp1252(QStringLiteral("ITEM %1 MANHÃ–TARDE").arg(i)) + "\r\n";
    const LeituraComPergunta cancelada = LeComPergunta(arquivo, bytes, std::nullopt);
    ASSERT_TRUE(cancelada.perguntada.has_value());
    EXPECT_TRUE(cancelada.recusada);
    EXPECT_EQ(cancelada.perguntada->total, 8);
    ASSERT_EQ(cancelada.perguntada->linhas.size(), LeiturasDuvidosas::LinhasMostradas);
    EXPECT_EQ(cancelada.perguntada->linhas[4].numero, 6);
    EXPECT_EQ(cancelada.perguntada->linhas[4].utf8, QStringLiteral("ITEM 4 MANHÖTARDE"));
    const LeituraComPergunta emUtf8 = LeComPergunta(arquivo, bytes, Codificacao::Utf8);
    EXPECT_TRUE(emUtf8.utf8);
    EXPECT_EQ(emUtf8.linhas.value(8), QStringLiteral("ITEM 7 MANHÖTARDE"));
    const LeituraComPergunta emCp1252 = LeComPergunta(arquivo, bytes, Codificacao::Cp1252);
    EXPECT_FALSE(emCp1252.utf8);
    EXPECT_EQ(emCp1252.linhas.value(8), QStringLiteral("ITEM 7 MANHÃ–TARDE"));
    // Two sources: "AVÃ”" may be UTF-8's "AVÔ" beside Windows-1252's "Í".
    const LeituraComPergunta duas = LeComPergunta(
        arquivo, ParaCp1252(QStringLiteral("VARÍOLA\r\nCONSULTA DO AV")) + "\xC3\x94\r\n", Codificacao::Utf8);
    EXPECT_TRUE(duas.recusada);
    EXPECT_FALSE(duas.perguntada.has_value());
    // Changed after the question: the answer holds for the file as it was asked about.
    gravaArquivo("pergunta.txt", bytes);
    try {
        LeitorLinhas leitor(arquivo, [&](const LeiturasDuvidosas&) {
            gravaArquivo("pergunta.txt", bytes + "VAR\xCDOLA\r\n");
            return std::optional(Codificacao::Utf8);
        });
        for (QString l; leitor.proxima(l);) {
        }
        ADD_FAILURE() << "lido";
    } catch (const Erro& e) {
        EXPECT_EQ(e.descricao(), arquivo + ": " + LeitorLinhas::TextoMudouNaPergunta());
    }
}

// An undecided file's refusal names the first pair that nothing decides and what the rest of the
// file is in: a UTF-8 abbreviation beside Windows-1252 ("LÚM." is "LÃšM."), a Windows-1252
// sign glued inside a word beside UTF-8.
TEST_F(Leitor, RecusaIndecisaNomeiaOParQueADeixouIndecisa) {
    const QString indecisa =
        "linha %1: não há como saber se o arquivo está em UTF-8 ou em Windows-1252: a linha %1 traz %2 em "
        "Windows-1252, que em UTF-8 seria %3, e o resto do arquivo está em %4, mas essa linha pode estar "
        "em %5. Grave-o em UTF-8 com a marca de ordem de bytes (BOM).";
    EXPECT_EQ(recusa("VAR\xCDOLA\r\nCAT. DUPLO L\xC3\x9AM.\r\n").toStdString(),
              indecisa.arg(2).arg("\"Ãš\"", "\"Ú\"", "Windows-1252", "UTF-8").toStdString());
    EXPECT_EQ(recusa("PLANTAO MANH\xC3\x96TARDE\r\nVAR\xCDOLA\r\nCAT. DUPLO L\xC3\x9AM.\r\n").toStdString(),
              indecisa.arg(1).arg("\"Ã–\"", "\"Ö\"", "Windows-1252", "UTF-8").toStdString());
    EXPECT_EQ(recusa("SOLU\xC3\x87\xC3\x83O\r\nPLANTAO MANH\xC3\x96TARDE\r\n").toStdString(),
              indecisa.arg(2).arg("\"Ã–\"", "\"Ö\"", "UTF-8", "Windows-1252").toStdString());
}

// The dictionary the reader asks is installed (by scripts/install-deps.sh): without it the words
// of UTF-8 above are undecided, and these tests say why.
TEST_F(Leitor, DicionarioInstalado) {
    EXPECT_TRUE(leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO")))
        << "o dicionário hunspell-pt-br não está instalado (scripts/install-deps.sh)";
    EXPECT_TRUE(leitor_linhas::PalavraPortuguesa(QStringLiteral("Lâmina")));
    EXPECT_FALSE(leitor_linhas::PalavraPortuguesa(QStringLiteral("IRMÓBOA")));
    EXPECT_FALSE(leitor_linhas::PalavraPortuguesa(QStringLiteral("MANHã")));
    EXPECT_FALSE(leitor_linhas::PalavraPortuguesa(QStringLiteral("MANHÖTARDE")));
    // Each case form of a word: a place name in small letters, in capitals.
    for (const char* p : {"anápolis", "Anápolis", "ANÁPOLIS", "lã", "Lã", "LÃ"})
        EXPECT_TRUE(leitor_linhas::PalavraPortuguesa(QString::fromUtf8(p))) << p;
    // Letters of Portuguese only: "Mİ" is none ("mi" is).
    EXPECT_TRUE(leitor_linhas::PalavraPortuguesa(QStringLiteral("MI")));
    EXPECT_FALSE(leitor_linhas::PalavraPortuguesa(QStringLiteral("Mİ")));
}

using teste::tabelas_verdadeiras::DicionarioEm;

// The dictionary is installed where it loads: files that are there but make no dictionary (cut
// short, emptied, garbage, a folder in a file's place, one of the two missing) are told as a
// missing dictionary, and a file its words would decide ("SÓDIO") is asked about naming it; a
// whole copy of the installed files decides it without a question.
TEST_F(Leitor, DicionarioQueNaoCarregaEDadoComoFaltando) {
    const QString instalado = leitor_linhas::DicionarioPtBr();
    QByteArray aff, dic;
    for (const auto& [sufixo, destino] : {std::pair{".aff", &aff}, std::pair{".dic", &dic}}) {
        QFile f(instalado + sufixo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "hunspell-pt-br";
        *destino = f.readAll();
    }
    struct Estrago {
        const char* nome;
        std::function<void(const QString& base)> faz;
    };
    const auto grava = [](const QString& f, const QByteArray& b) {
        QFile arquivo(f);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(arquivo.write(b), b.size());
    };
    const QList<Estrago> estragos = {
        {"inteiro", [&](const QString& b) { grava(b + ".aff", aff), grava(b + ".dic", dic); }},
        {"dic cortado", [&](const QString& b) { grava(b + ".aff", aff), grava(b + ".dic", dic.left(4096)); }},
        {"dic vazio", [&](const QString& b) { grava(b + ".aff", aff), grava(b + ".dic", {}); }},
        {"aff vazio", [&](const QString& b) { grava(b + ".aff", {}), grava(b + ".dic", dic); }},
        {"aff de lixo",
         [&](const QString& b) { grava(b + ".aff", QByteArray(4096, '\x9A')), grava(b + ".dic", dic); }},
        {"dic de lixo",
         [&](const QString& b) { grava(b + ".aff", aff), grava(b + ".dic", QByteArray(4096, 'x')); }},
        {"pasta no lugar do dic",
         [&](const QString& b) { grava(b + ".aff", aff), QDir().mkpath(b + ".dic"); }},
        {"sem aff", [&](const QString& b) { grava(b + ".dic", dic); }},
    };
    const QByteArray sodio = QStringLiteral("CLORETO DE SÓDIO 0,9%\r\n").toUtf8();
    int n = 0;
    for (const Estrago& e : estragos) {
        SCOPED_TRACE(e.nome);
        const QString pasta = caminho(QStringLiteral("dicionario%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(pasta));
        e.faz(pasta + "/pt_BR");
        const bool inteiro = n == 1;
        const DicionarioEm dicionario(pasta + "/pt_BR");
        EXPECT_EQ(leitor_linhas::DicionarioInstalado(), inteiro);
        EXPECT_EQ(leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO")), inteiro);
        const LeituraComPergunta lida = LeComPergunta(caminho("sodio.txt"), sodio, std::nullopt);
        EXPECT_EQ(lida.perguntada.has_value(), !inteiro);
        if (lida.perguntada) {
            EXPECT_TRUE(lida.perguntada->semDicionario);
        } else {
            EXPECT_EQ(lida.linhas, QStringList{QStringLiteral("CLORETO DE SÓDIO 0,9%")});
        }
    }
}

// The dictionary loads on a thread of its own from the first line that may need a word; the
// words asked meanwhile, from any thread, wait for it and get the answers of a dictionary loaded
// first; a file read meanwhile is decided by its words.
TEST_F(Leitor, DicionarioCarregadoAoLadoDaLeituraResponde) {
    const QString instalado = leitor_linhas::DicionarioPtBr();
    const QByteArray sodio = QStringLiteral("SORO\r\nCLORETO DE SÓDIO 0,9%\r\n").toUtf8();
    for (int vez = 0; vez < 3; ++vez) {
        const DicionarioEm dicionario(instalado); // its answers and its load dropped
        std::atomic<int> erradas{0};
        std::vector<std::thread> perguntas;
        if (vez != 1)
            leitor_linhas::ComecaACarregarDicionario();
        for (int i = 0; i < 4; ++i)
            perguntas.emplace_back([&erradas] {
                erradas += !leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO"));
                erradas += leitor_linhas::PalavraPortuguesa(QStringLiteral("IRMÓBOA"));
            });
        const LeituraComPergunta lida = LeComPergunta(caminho("sodio.txt"), sodio, std::nullopt);
        for (std::thread& t : perguntas)
            t.join();
        EXPECT_EQ(erradas, 0);
        EXPECT_FALSE(lida.perguntada.has_value());
        EXPECT_EQ(lida.linhas, QStringList({"SORO", "CLORETO DE SÓDIO 0,9%"}));
        EXPECT_TRUE(leitor_linhas::DicionarioInstalado());
    }
}

// The dictionary (half a second and 37 MB) is loaded only for a file holding a pair its words
// may decide: never for ASCII, for a file with the mark, nor for one whose bytes alone decide it
// (what only UTF-8 makes, a byte no UTF-8 holds).
TEST_F(Leitor, DicionarioSoCarregaOndeUmaPalavraPodeDecidir) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool carrega;
    };
    const Caso casos[] = {
        {"ASCII", "SORO FISIOLOGICO\r\nAGUA DESTILADA 10ML\r\n", false},
        {"UTF-8 com a marca",
         "\xEF\xBB\xBF"
         "CLORETO DE S\xC3\x93"
         "DIO\r\n",
         false},
        {"UTF-8 decidido pelos bytes", QStringLiteral("SOLUÇÃO\r\nágua\r\n").toUtf8(), false},
        {"Windows-1252", "SOLU\xC7\xC3O\r\n\xE1gua\r\n", false},
        {"um par que as palavras decidem", QStringLiteral("CLORETO DE SÓDIO\r\n").toUtf8(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DicionarioEm dicionario(leitor_linhas::DicionarioPtBr()); // its load dropped
        ASSERT_FALSE(leitor_linhas::DicionarioPedido());
        const LeituraComPergunta lida = LeComPergunta(caminho("t.txt"), c.bytes, std::nullopt);
        EXPECT_FALSE(lida.perguntada.has_value());
        EXPECT_EQ(leitor_linhas::DicionarioPedido(), c.carrega);
    }
}

// Each word is looked up in the dictionary once, however many distinct words a table holds
// (more than the answers once kept, 16,384), through both readings of the file and its question.
TEST_F(Leitor, CadaPalavraConsultadaUmaVez) {
    const DicionarioEm dicionario(leitor_linhas::DicionarioPtBr()); // its answers dropped
    ASSERT_TRUE(leitor_linhas::DicionarioInstalado());
    constexpr int Palavras = 20000;
    QByteArray b;
    for (int i = 0; i < Palavras; ++i) {
        // "SÓ" and letters of no word: "SÃ“" glued inside a word in Windows-1252; undecided.
        QByteArray palavra = "S\xC3\x93";
        for (int n = i; palavra.size() < 6 || n > 0; n /= 26)
            palavra += char('A' + n % 26);
        b += "ITEM " + palavra + "\r\n";
    }
    const std::uint64_t antes = leitor_linhas::PalavrasConsultadas();
    const LeituraComPergunta lida = LeComPergunta(caminho("palavras.txt"), b, Codificacao::Utf8);
    ASSERT_TRUE(lida.perguntada.has_value());
    EXPECT_EQ(lida.linhas.size(), Palavras);
    EXPECT_EQ(leitor_linhas::PalavrasConsultadas() - antes, std::uint64_t(Palavras));
}

// A pair both encodings read as table text, in every kind of table: its line in UTF-8 or in
// Windows-1252; its word a word of Portuguese in UTF-8 only ("SÓDIO"), in Windows-1252 only
// ("IRMÃ" before a closing quote) or in neither (the abbreviations "SÓD.", "TITÂN.", "SÉR.",
// "LÚM.", brand names, "MANHÃ–TARDE"); alone, beside a plain accent of Windows-1252 or of UTF-8
// in other lines (a table of one encoding, or of two sources); with the dictionary and without
// it. Where a word decides, the table is read as written without a question, or refused as a
// table of two sources; where none does, the user is asked, shown that line both ways (and told
// when the dictionary is missing), whatever accents stand beside it: told the encoding it was
// written in, the table is read as written or, of two sources, refused. Never read changed.
TEST_F(Leitor, ParQueNenhumaPalavraDecideEPerguntadoEmTodaTabela) {
    enum class Palavra { Utf8, Cp1252, Nenhuma };
    struct Par {
        QString texto;
        bool utf8; // the encoding its line is written in
        Palavra palavra;
    };
    QList<Par> pares = {
        {QStringLiteral("CLORETO DE SÓDIO 0,9%"), true, Palavra::Utf8},
        {QStringLiteral("PLACA DE TITÂNIO 4F"), true, Palavra::Utf8},
        {QStringLiteral("SABONETE IRMÃ” 90G"), false, Palavra::Cp1252},
        {QStringLiteral("SUCO DE ROMÃ\u00A01L"), false, Palavra::Cp1252},
        {QStringLiteral("FIO DE LÃ\u00A0100G"), false, Palavra::Nenhuma},
        {QStringLiteral("PLANTAO MANHÃ–TARDE"), false, Palavra::Nenhuma},
    };
    for (const QByteArray& l : textos_de_tabelas::Indecisos())
        if (textos_de_tabelas::IndecisoEmUtf8(l))
            pares.append({QString::fromUtf8(l), true, Palavra::Nenhuma});
    enum class Vizinho { Nenhum, Cp1252, Utf8 };
    const QString arquivo = caminho("par.txt");
    int lidas = 0, perguntadas = 0, recusadas = 0;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        ASSERT_EQ(leitor_linhas::DicionarioInstalado(), comDicionario);
        for (const Par& par : pares)
            for (const Vizinho viz : {Vizinho::Nenhum, Vizinho::Cp1252, Vizinho::Utf8}) {
                SCOPED_TRACE((par.texto + (par.utf8 ? " UTF-8 " : " Windows-1252 ") +
                              QString::number(int(viz)) +
                              (comDicionario ? " com dicionario" : " sem dicionario"))
                                 .toStdString());
                const QString vizinha = viz == Vizinho::Cp1252 ? QStringLiteral("CONSULTÓRIO")
                                        : viz == Vizinho::Utf8 ? QStringLiteral("AVALIAÇÃO")
                                                               : QStringLiteral("SERINGA");
                const bool vizinhaUtf8 = viz == Vizinho::Utf8 || (viz == Vizinho::Nenhum && par.utf8);
                const auto bytes = [](const QString& t, bool utf8) {
                    return utf8 ? t.toUtf8() : ParaCp1252(t);
                };
                const QByteArray linhaPar = bytes(par.texto, par.utf8);
                const QByteArray b = bytes(vizinha, vizinhaUtf8) + "\r\n" + linhaPar + "\r\n" +
                                     bytes(QStringLiteral("SORO"), vizinhaUtf8) + "\r\n";
                const QStringList escritas = {vizinha, par.texto, QStringLiteral("SORO")};
                const bool duasFontes = viz != Vizinho::Nenhum && (viz == Vizinho::Utf8) != par.utf8;
                const bool decide = comDicionario && par.palavra != Palavra::Nenhuma;
                const LeituraComPergunta cancelada = LeComPergunta(arquivo, b, std::nullopt);
                EXPECT_EQ(cancelada.perguntada.has_value(), !decide);
                if (decide) {
                    EXPECT_EQ(cancelada.recusada, duasFontes) << cancelada.linhas.join('|').toStdString();
                    if (!cancelada.recusada) {
                        EXPECT_EQ(cancelada.linhas, escritas);
                        ++lidas;
                    } else {
                        ++recusadas;
                    }
                    continue;
                }
                ++perguntadas;
                EXPECT_TRUE(cancelada.recusada);
                ASSERT_TRUE(cancelada.perguntada.has_value());
                const LeiturasDuvidosas& d = *cancelada.perguntada;
                ASSERT_EQ(d.linhas.size(), 1);
                EXPECT_EQ(d.linhas[0].numero, 2);
                EXPECT_EQ(d.linhas[0].utf8, QString::fromUtf8(linhaPar));
                EXPECT_EQ(d.linhas[0].cp1252, DeCp1252(linhaPar));
                EXPECT_EQ(d.semDicionario, !comDicionario);
                // Told the encoding it was written in: as written, or refused as two sources.
                const LeituraComPergunta dita =
                    LeComPergunta(arquivo, b, par.utf8 ? Codificacao::Utf8 : Codificacao::Cp1252);
                EXPECT_EQ(dita.recusada, duasFontes);
                if (!dita.recusada) {
                    EXPECT_EQ(dita.linhas, escritas);
                }
            }
    }
    std::printf("pares no leitor: %d lidos como escritos, %d perguntados, %d recusados (duas fontes)\n",
                lidas, perguntadas, recusadas);
    EXPECT_GT(perguntadas, 30);
}

// A line is one source: what its bytes and its words say must agree. Each text written in its
// encoding and read back, with the dictionary and without it: read as written where the line's
// bytes, or its words, say one encoding and nothing says the other (a word decides its line's
// other pairs: an abbreviation after its own word, a brand name beside a word); asked about, the
// line shown both ways, where they disagree, where a character is table text in neither reading
// (a script of Asia, a ligature from a PDF) or where nothing decides; never read in the other
// encoding. Without the dictionary no word decides, and the question names it.
TEST_F(Leitor, LinhaEUmaFonteSoOuPerguntada) {
    enum class Fim { Lida, Perguntada, LidaSemDicionario };
    const struct {
        QString texto;
        bool utf8;
        Fim fim; // with the dictionary; without it a line its words decide is asked
    } casos[] = {
        // A character of neither reading beside a word of UTF-8, or alone.
        {QStringLiteral("SHOYU 醤油 SÓDIO REDUZIDO"), true, Fim::Perguntada},
        {QStringLiteral("SÉRIE ﬂuxo"), true, Fim::Perguntada},
        {QStringLiteral("YAKULT ヤクルト"), true, Fim::Perguntada},
        {QStringLiteral("KIMCHI 김치"), true, Fim::Perguntada},
        // Where the line's bytes say one encoding, a character of neither reading is of that one:
        // "SOLUÃ‡ÃƒO", "Ã“LEO" and "CHÃ" and 0x81 are no Windows-1252 text.
        {QStringLiteral("SOLUÇÃO 醤油"), true, Fim::LidaSemDicionario},
        {QStringLiteral("ÓLEO DE GERGELIM 胡麻油"), true, Fim::LidaSemDicionario},
        {QStringLiteral("CHÁ 麻"), true, Fim::LidaSemDicionario},
        {QStringLiteral("FILTRO ﬁno PARA SOLUÇÃO"), true, Fim::LidaSemDicionario},
        // A character of three bytes that Windows-1252 reads as a small accented letter and two
        // signs ("麻" is "éº»", "酔" "é…”"): text of both, which nothing here decides.
        {QStringLiteral("ACUPUNTURA 麻酔"), true, Fim::Perguntada},
        {QStringLiteral("ACUPUNTURA麻"), true, Fim::Perguntada},
        {QStringLiteral("NGUYỄN"), true, Fim::Perguntada},
        // A byte Windows-1252 leaves unassigned ("ﬁ" is "ï¬" and 0x81): UTF-8 alone reads it.
        {QStringLiteral("ﬁ"), true, Fim::LidaSemDicionario},
        // Foreign brand names: Windows-1252 glues a sign inside a word that no word closing in
        // "Ã" begins ("DRÃ„GER"), and the bytes decide.
        {QStringLiteral("MONITOR DRÄGER"), true, Fim::LidaSemDicionario},
        {QStringLiteral("Monitor Dräger"), true, Fim::LidaSemDicionario},
        {QStringLiteral("LAB. PEÑA"), true, Fim::LidaSemDicionario},
        {QStringLiteral("KÖNIGSEE IMPLANTE"), true, Fim::LidaSemDicionario},
        {QStringLiteral("CURATIVO MÖLNLYCKE"), true, Fim::LidaSemDicionario},
        {QStringLiteral("CREME AVÈNE 50G"), true, Fim::LidaSemDicionario},
        {QStringLiteral("HØYER SONDA"), true, Fim::LidaSemDicionario},
        {QStringLiteral("NESTLÉ NAN 400G"), true, Fim::LidaSemDicionario},
        {QStringLiteral("GRÜNENTHAL 10MG"), true, Fim::LidaSemDicionario},
        // A letter of Latin Extended glued to a word: no word of Portuguese ("Mİ").
        {QStringLiteral("TEMPERATURA MÄ° 40"), false, Fim::Perguntada},
        // An abbreviation after its own word, a word of one letter and "Ó" beside a word: the
        // line's words decide it; a brand name whose Windows-1252 reading glues a sign inside
        // it ("SYNTHÃˆS"), its bytes.
        {QStringLiteral("001SÉRIE SÉR"), true, Fim::Lida},
        {QStringLiteral("LÂMINA LÂM"), true, Fim::Lida},
        {QStringLiteral("CLORETO DE SÓDIO / XAROPE USO SÓ ADULTO"), true, Fim::Lida},
        {QStringLiteral("PLACA DE TITÂNIO SYNTHÈS 4F"), true, Fim::LidaSemDicionario},
        {QStringLiteral("ITEM IRMÃ” PLANTAO MANHÃ–TARDE"), false, Fim::Lida},
        // A word in each of its case forms; a sign that closes no word ("£").
        {QStringLiteral("Fio de Lã"), true, Fim::Lida},
        {QStringLiteral("Lã de Vidro"), true, Fim::Lida},
        {QStringLiteral("FIO DE LÃ"), true, Fim::Lida},
        // "SÓ" alone: "SÃ“" is a word of capitals and a sign as much.
        {QStringLiteral("USO SÓ ADULTO"), true, Fim::Perguntada},
        // A capital "Ã" glued to small letters is no Windows-1252 text: the bytes decide.
        {QStringLiteral("cristália"), true, Fim::LidaSemDicionario},
        {QStringLiteral("anápolis"), true, Fim::LidaSemDicionario},
        // Words of other scripts in UTF-8, whose two-byte letters Windows-1252 reads as an
        // accented capital and a sign ("ک" is "Ú©", "Լ" "Ô¼", "ں" "Úº" after "Û" and "Œ"): text
        // of both, never Windows-1252's by one of them; the line is asked about, or its own bytes
        // decide it ("Ր" is "Õ" and a byte Windows-1252 leaves unassigned, so is the Syriac
        // alaph).
        {QStringLiteral("XAROPE (کودک)"), true, Fim::Perguntada},
        {QStringLiteral("XAROPE میں"), true, Fim::Perguntada},
        {QStringLiteral("SERINGA ՀԱՅ"), true, Fim::Perguntada},
        {QStringLiteral("SERINGA 10ML - ԼԻՔՎՈՐ"), true, Fim::LidaSemDicionario},
        {QStringLiteral("XAROPE תרופה"), true, Fim::Perguntada},
        {QStringLiteral("ܟܬܒ"), true, Fim::Perguntada},
        {QStringLiteral("ܣܡܐ"), true, Fim::LidaSemDicionario},
        {QStringLiteral("دواء"), true, Fim::Perguntada},
        {QStringLiteral("Thuốc"), true, Fim::Perguntada},
        // Greek and Cyrillic words: a letter after another of its alphabet is UTF-8's.
        {QStringLiteral("ΦΑΡΜΑΚΟ 10ML"), true, Fim::LidaSemDicionario},
        {QStringLiteral("СИРОП 100МЛ"), true, Fim::LidaSemDicionario},
        // A letter of another script glued to a Latin word, where Windows-1252 reads an accented
        // capital closing the word before a sign: the words weigh both ("DOSEɔ" and "DOSEÉ”",
        // "ATɕ" and "ATÉ•", "BAڔ" and "BAÚ”", "PӔ" and "PÓ”"), and where none decides the line is
        // asked about. A letter of Latin Extended or a combining mark glued there is no UTF-8
        // text ("ATÉ…" is "ATɅ", "PIAUÍ”" a combining mark).
        {QStringLiteral("DOSEɔ 5ML"), true, Fim::Perguntada},
        {QStringLiteral("RAIO ATÉ•"), false, Fim::Perguntada},
        {QStringLiteral("KIT FÉ™C"), false, Fim::Perguntada},
        {QStringLiteral("ESTOJO BAÚ” 3"), false, Fim::Lida},
        {QStringLiteral("TALCO EM PÓ” 12/27"), false, Fim::Lida},
        {QStringLiteral("VALIDA ATÉ… 12/27"), false, Fim::LidaSemDicionario},
        {QStringLiteral("FARINHA PIAUÍ” 12/27"), false, Fim::LidaSemDicionario},
        {QStringLiteral("SOLUÇÃO BAÚ”"), false, Fim::Lida},
        // Kept: one letter and "Ã" closed by a sign decides nothing; "IRMÃ”" is a word.
        {QStringLiteral("FIO DE LÃ\u00A0100G"), false, Fim::Perguntada},
        {QStringLiteral("SABONETE IRMÃ” 90G"), false, Fim::Lida},
        {QStringLiteral("DICLOFENACO SÓD. 50MG"), true, Fim::Perguntada},
    };
    const QString arquivo = caminho("linha.txt");
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const auto& c : casos) {
            SCOPED_TRACE((c.texto + (comDicionario ? " com dicionario" : " sem dicionario")).toStdString());
            const QStringList escritas = {QStringLiteral("ITEM 1"), c.texto};
            const QString texto = escritas.join("\r\n") + "\r\n";
            const QByteArray b = c.utf8 ? texto.toUtf8() : ParaCp1252(texto);
            const bool lida = c.fim == Fim::LidaSemDicionario || (c.fim == Fim::Lida && comDicionario);
            const LeituraComPergunta cancelada = LeComPergunta(arquivo, b, std::nullopt);
            EXPECT_EQ(cancelada.perguntada.has_value(), !lida);
            if (lida) {
                EXPECT_EQ(cancelada.linhas, escritas);
                continue;
            }
            ASSERT_TRUE(cancelada.perguntada.has_value());
            ASSERT_EQ(cancelada.perguntada->linhas.size(), 1);
            const LeiturasDuvidosas::Linha& l = cancelada.perguntada->linhas[0];
            EXPECT_EQ(l.numero, 2);
            EXPECT_EQ(l.utf8, c.utf8 ? c.texto : QString::fromUtf8(ParaCp1252(c.texto)));
            EXPECT_EQ(l.cp1252, c.utf8 ? DeCp1252(c.texto.toUtf8()) : c.texto);
            EXPECT_EQ(cancelada.perguntada->semDicionario, !comDicionario);
            // Told the encoding it was written in, read as written.
            const LeituraComPergunta dita =
                LeComPergunta(arquivo, b, c.utf8 ? Codificacao::Utf8 : Codificacao::Cp1252);
            EXPECT_EQ(dita.linhas, escritas);
        }
    }
}

// Halves of two sources: what a clerk pastes from a table in UTF-8 before or after what comes
// from one in Windows-1252, in one line, or in two lines of a file. Each half alone, in its
// encoding, is read as written without a question (its bytes or its word decide it); together
// they are asked about, that line shown both ways, or refused as a file of both naming a line
// that holds them: never read in one encoding. Without the dictionary, the halves its bytes
// decide.
TEST_F(Leitor, MetadesDeDuasFontesPerguntadasOuRecusadas) {
    struct Metade {
        QString texto;
        bool porBytes; // decided without the dictionary
    };
    const Metade emUtf8[] = {
        {QStringLiteral("CAFÉ"), true},
        {QStringLiteral("AVALIAÇÃO"), true},
        {QStringLiteral("½ COMPRIMIDO"), true},
        {QStringLiteral("MONITOR DRÄGER"), true},
        {QStringLiteral("ÓLEO 胡麻油"), true},
        {QStringLiteral("CLORETO DE SÓDIO"), false},
        {QStringLiteral("PLACA DE TITÂNIO"), false},
        {QStringLiteral("SÃO PAULO"), false},
    };
    const Metade emCp1252[] = {
        {QStringLiteral("SOLUÇÃO"), true},
        {QStringLiteral("VALIDA ATÉ\u00A012/27"), false},
        {QStringLiteral("VALIDA ATÉ… 12/27"), true},
        {QStringLiteral("FARINHA PIAUÍ” 12/27"), true},
        {QStringLiteral("SABONETE IRMÃ” 90G"), false},
        {QStringLiteral("SUCO DE ROMÃ\u00A01L"), false},
        {QStringLiteral("SUTURA até\u00A0– 5CM"), false},
    };
    const QString arquivo = caminho("metades.txt");
    const auto bytes = [](const QString& t, bool utf8) { return utf8 ? t.toUtf8() : ParaCp1252(t); };
    int perguntadas = 0, recusadas = 0;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        // Each half alone is read as written without a question.
        const auto decidida = [&](const Metade& m, bool utf8) {
            if (!comDicionario && !m.porBytes)
                return false;
            const LeituraComPergunta l =
                LeComPergunta(arquivo, "ITEM 1\r\n" + bytes(m.texto, utf8) + "\r\n", std::nullopt);
            EXPECT_FALSE(l.perguntada.has_value()) << qPrintable(m.texto);
            EXPECT_EQ(l.linhas, QStringList({"ITEM 1", m.texto}));
            return true;
        };
        for (const Metade& u : emUtf8) {
            if (!decidida(u, true))
                continue;
            for (const Metade& w : emCp1252) {
                if (!decidida(w, false))
                    continue;
                for (const bool utf8Primeiro : {true, false})
                    for (const bool umaLinha : {true, false}) {
                        const QByteArray a = utf8Primeiro ? bytes(u.texto, true) : bytes(w.texto, false);
                        const QByteArray b = utf8Primeiro ? bytes(w.texto, false) : bytes(u.texto, true);
                        const QByteArray texto =
                            "ITEM 1\r\n" + a + (umaLinha ? QByteArray(" ") : QByteArray("\r\n")) + b + "\r\n";
                        SCOPED_TRACE(texto.toStdString() +
                                     (comDicionario ? " com dicionario" : " sem dicionario"));
                        const LeituraComPergunta l = LeComPergunta(arquivo, texto, std::nullopt);
                        if (l.perguntada) {
                            ++perguntadas;
                            const auto mostradas = l.perguntada->linhas;
                            EXPECT_TRUE(std::any_of(mostradas.cbegin(), mostradas.cend(),
                                                    [&](const LeiturasDuvidosas::Linha& m) {
                                                        return m.numero == 2 || m.numero == 3;
                                                    }));
                            continue;
                        }
                        ASSERT_TRUE(l.recusada) << qPrintable(l.linhas.join(u'|'));
                        ++recusadas;
                        EXPECT_TRUE(
                            l.motivo.contains(QStringLiteral("o arquivo mistura as codificações UTF-8 e "
                                                             "Windows-1252: a linha ")))
                            << qPrintable(l.motivo);
                        EXPECT_TRUE(l.motivo.contains(umaLinha ? QStringLiteral(", linha 2: ")
                                                               : QStringLiteral(", linha 3: ")))
                            << qPrintable(l.motivo);
                    }
            }
        }
    }
    std::printf("metades de duas fontes: %d perguntadas, %d recusadas como mistas\n", perguntadas, recusadas);
    EXPECT_EQ(perguntadas + recusadas, (8 * 7 + 5 * 3) * 4);
}

// Halves of two sources in one line, where one half is decided by its bytes and the other holds
// only what both encodings read: text of a language in UTF-8 that Windows-1252 reads as no text
// ("麻" is "éº»", "ễ" "á»…", "ک" "Ú©") beside a byte that is no UTF-8 makes the line one of both,
// refused naming the UTF-8 character and the other byte ("ACUPUNTURA 麻酔" beside "ÁGUA" is
// never "ACUPUNTURA éº»é…”", "Nguyễn" beside "DRÄGER" never "Nguyá»…n"); beside what only
// Windows-1252 reads as text, the line is asked about; and so it is where a letter of another
// script glued to a Latin word is beside what says UTF-8 ("RAIO ATÉ•" beside "CAFÉ" is never
// "RAIO ATɕ", "CAFÉ™" beside "SÓ" never leaves "SÃ“"). Never read in one encoding; with the
// dictionary and without it, in either order.
TEST_F(Leitor, MetadeDeOutraEscritaNuncaLidaNumaSoLeitura) {
    const QString arquivo = caminho("metades.txt");
    const struct {
        QString utf8, cp1252;
        bool mista; // refused as a file of both; else asked about
    } casos[] = {
        {QStringLiteral("ACUPUNTURA 麻酔"), QStringLiteral("ÁGUA"), true},
        {QStringLiteral("Nguyễn"), QStringLiteral("DRÄGER"), true},
        {QStringLiteral("Thuốc"), QStringLiteral("SOLUÇÃO"), true},
        {QStringLiteral("XAROPE (کودک)"), QStringLiteral("ÁGUA"), true},
        {QStringLiteral("SERINGA ՀԱՅ"), QStringLiteral("SOLUÇÃO"), true},
        {QStringLiteral("XAROPE תרופה"), QStringLiteral("DRÄGER"), true},
        {QStringLiteral("ܟܬܒ"), QStringLiteral("ÁGUA"), true},
        {QStringLiteral("XAROPE میں"), QStringLiteral("SOLUÇÃO"), true},
        // Glued to a Latin word, the first letter is both's; the next one, after a letter of its
        // own script whose last byte Windows-1252 reads as a letter ("Œ"), is UTF-8's alone.
        {QStringLiteral("SERINGAՌՎ"), QStringLiteral("ÁGUA"), true},
        {QStringLiteral("ACUPUNTURA 麻酔"), QStringLiteral("VALIDA ATÉ…"), false},
        {QStringLiteral("XAROPE (کودک)"), QStringLiteral("FARINHA PIAUÍ”"), false},
        {QStringLiteral("SÓ"), QStringLiteral("CAFÉ™"), false},
        {QStringLiteral("CAFÉ"), QStringLiteral("RAIO ATÉ•"), false},
        {QStringLiteral("AVALIAÇÃO"), QStringLiteral("KIT FÉ™C"), false},
        {QStringLiteral("MONITOR DRÄGER"), QStringLiteral("ESTOJO BAÚ”"), false},
        // Glued to a Latin word beside a byte that is no UTF-8: asked, its Windows-1252 reading
        // alone offered (no word here reads "SERINGAÚ©" or "DOSEÉ”").
        {QStringLiteral("SERINGAک"), QStringLiteral("ÁGUA"), false},
        {QStringLiteral("DOSEɔ"), QStringLiteral("SOLUÇÃO"), false},
    };
    int perguntadas = 0, recusadas = 0;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const auto& c : casos)
            for (const bool utf8Primeiro : {true, false}) {
                const QByteArray u = c.utf8.toUtf8(), w = ParaCp1252(c.cp1252);
                const QByteArray linha = utf8Primeiro ? u + " " + w : w + " " + u;
                SCOPED_TRACE(linha.toStdString() + (comDicionario ? " com dicionario" : " sem dicionario"));
                const LeituraComPergunta l =
                    LeComPergunta(arquivo, "ITEM 1\r\n" + linha + "\r\n", std::nullopt);
                EXPECT_TRUE(l.recusada) << qPrintable(l.linhas.join(u'|'));
                EXPECT_EQ(l.perguntada.has_value(), !c.mista) << qPrintable(l.motivo);
                if (l.perguntada) {
                    ++perguntadas;
                    ASSERT_EQ(l.perguntada->linhas.size(), 1);
                    EXPECT_EQ(l.perguntada->linhas[0].numero, 2);
                    // Told an encoding offered, the line is read as shown, never past what was
                    // shown; where a byte is no UTF-8, Windows-1252's reading is offered alone.
                    const auto& unica = l.perguntada->unica;
                    EXPECT_EQ(unica.has_value(), c.cp1252.contains(u'Á') || c.cp1252.contains(u'Ç'));
                    for (const Codificacao resposta : {Codificacao::Utf8, Codificacao::Cp1252}) {
                        if (unica && unica->codificacao != resposta)
                            continue;
                        const LeituraComPergunta dita =
                            LeComPergunta(arquivo, "ITEM 1\r\n" + linha + "\r\n", resposta);
                        EXPECT_FALSE(dita.recusada) << qPrintable(dita.motivo);
                        EXPECT_EQ(dita.linhas.value(1), resposta == Codificacao::Utf8
                                                            ? l.perguntada->linhas[0].utf8
                                                            : l.perguntada->linhas[0].cp1252);
                    }
                    continue;
                }
                ++recusadas;
                // The UTF-8 half's character, as UTF-8 writes it and Windows-1252 shows it, and the
                // byte of the other half that is no UTF-8.
                EXPECT_TRUE(l.motivo.contains(QStringLiteral(
                    ", linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 2 traz \"")))
                    << qPrintable(l.motivo);
                const qsizetype inicio = l.motivo.indexOf(QStringLiteral("a linha 2 traz \"")) + 16;
                const QString caractere = l.motivo.mid(inicio, l.motivo.indexOf(u'"', inicio) - inicio);
                EXPECT_TRUE(c.utf8.contains(caractere)) << qPrintable(l.motivo);
                EXPECT_TRUE(l.motivo.contains(QStringLiteral("\" em UTF-8, que em Windows-1252 seria \"") +
                                              DeCp1252(caractere.toUtf8()) + u'"'))
                    << qPrintable(l.motivo);
                EXPECT_TRUE(l.motivo.contains(QStringLiteral(" em Windows-1252, que não é UTF-8")))
                    << qPrintable(l.motivo);
            }
    }
    // The issue's own cases, named exactly.
    const DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
    EXPECT_EQ(recusa("ITEM 1\r\n" + ParaCp1252(QStringLiteral("ÁGUA ")) +
                     QStringLiteral("ACUPUNTURA 麻酔").toUtf8()),
              QStringLiteral(
                  "linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 2 traz \"麻\" "
                  "em UTF-8, que em Windows-1252 seria \"éº»\", e \"Á\" em Windows-1252, que não é "
                  "UTF-8. Corrija a linha que estiver na outra codificação e grave o arquivo todo numa "
                  "só, de preferência em UTF-8 com a marca de ordem de bytes (BOM)."));
    std::printf("metades de outra escrita: %d perguntadas, %d recusadas como mistas\n", perguntadas,
                recusadas);
    EXPECT_EQ(perguntadas + recusadas, int(std::size(casos)) * 4);
}

// "×" or an accented capital before a no-break space, as a web page pasted into a Windows-1252
// table leaves it ("7,5×" and one, "PROPÉ" and one), is also UTF-8: one letter of another script
// (Hebrew "נ", phonetic "ɠ", Arabic, Cyrillic, Syriac) glued to a Latin word or a size. A grid of
// the sign, what stands before it (a letter, a digit, a blank), what follows the no-break space
// (Latin text, the line's end, a letter of that script in UTF-8) and what the rest of the file
// holds, with the dictionary and without it. Glued after a letter or a digit and before no
// letter of its script, the pair follows a byte that is no UTF-8 (in its line, or in another
// line where nothing says UTF-8) to Windows-1252, read as written; else it is what it was: a
// letter of another script beside Windows-1252 bytes makes a file of both, and a pair nothing
// decides leaves the file undecided.
TEST_F(Leitor, LetraDeOutraEscritaAntesDeEspacoFixoSegueOsBytesDoArquivo) {
    // The Windows-1252 sign, and the letter UTF-8 reads in its byte and the no-break space.
    const struct {
        QString sinal;
        QString emUtf8;
    } sinais[] = {{"×", "נ"}, {"É", "ɠ"}, {"Ø", "ؠ"}, {"Ó", "Ӡ"}, {"Ü", "ܠ"}};
    const QString nbsp(QChar(0x00A0));
    enum class Resto { NaMesmaLinha, NaLinhaAntes, NaLinhaDepois, NadaMais, Utf8NaOutra, Utf8ENao, OutroPar };
    enum class Esperado { Cp1252, Indecisa, Mista, NaoEmCp1252 };
    int casos = 0;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const auto& [sinal, emUtf8] : sinais)
            for (const QString antes : {"KIT PROP", "GAZE 7,5", "GAZE 7,5 "})
                for (const int depois : {0, 1, 2})
                    for (const Resto resto :
                         {Resto::NaMesmaLinha, Resto::NaLinhaAntes, Resto::NaLinhaDepois, Resto::NadaMais,
                          Resto::Utf8NaOutra, Resto::Utf8ENao, Resto::OutroPar}) {
                        // The pair's line: after the no-break space Latin text, nothing, or the
                        // letter of the pair's script again, in UTF-8 (a word of that script).
                        QByteArray linha = ParaCp1252(antes + sinal + nbsp);
                        linha += depois == 0   ? QByteArray("7,5 CM")
                                 : depois == 1 ? QByteArray()
                                               : emUtf8.toUtf8();
                        if (resto == Resto::NaMesmaLinha)
                            linha += ParaCp1252(QStringLiteral(" DESCARTÁVEL"));
                        // Beside a pair nothing decides ("SÓD." in UTF-8 is "SÃ“D." in Windows-1252).
                        if (resto == Resto::OutroPar)
                            linha += QStringLiteral(" SÓD.").toUtf8();
                        QList<QByteArray> linhas = {"CONSULTA", linha};
                        const QByteArray naoUtf8 = ParaCp1252(QStringLiteral("SERINGA DESCARTÁVEL"));
                        if (resto == Resto::NaLinhaAntes)
                            linhas.prepend(naoUtf8);
                        if (resto == Resto::NaLinhaDepois || resto == Resto::Utf8ENao ||
                            resto == Resto::OutroPar)
                            linhas << naoUtf8;
                        if (resto == Resto::Utf8NaOutra || resto == Resto::Utf8ENao)
                            linhas << QStringLiteral("FRASCO 10 µG").toUtf8();
                        // The truth, stated apart from the reader's rule.
                        const bool colada = !antes.endsWith(u' ') && depois != 2;
                        const bool comNaoUtf8 = resto == Resto::NaMesmaLinha ||
                                                resto == Resto::NaLinhaAntes || resto == Resto::NaLinhaDepois;
                        // Glued, it is undecided where no byte that is no UTF-8 stands beside it; not
                        // glued, it is never read in Windows-1252 (a word of that script beside
                        // Windows-1252 bytes makes a file of both, a letter out of place decides
                        // nothing, a word of it alone is UTF-8's); "µG" in UTF-8 beside a byte that
                        // is no UTF-8 is a file of both; another pair nothing decides leaves its line
                        // undecided, whatever stands beside it.
                        const Esperado esperado = resto == Resto::Utf8ENao   ? Esperado::Mista
                                                  : !colada                  ? Esperado::NaoEmCp1252
                                                  : resto == Resto::OutroPar ? Esperado::Indecisa
                                                  : comNaoUtf8               ? Esperado::Cp1252
                                                                             : Esperado::Indecisa;
                        ++casos;
                        QByteArray bytes;
                        for (const QByteArray& l : linhas)
                            bytes += l + "\r\n";
                        SCOPED_TRACE(
                            QByteArray(bytes).replace("\r\n", " | ").toPercentEncoding(" ,.|").toStdString() +
                            (comDicionario ? " com dicionario" : " sem dicionario"));
                        const QString motivo = recusa(bytes);
                        switch (esperado) {
                        case Esperado::Cp1252: {
                            EXPECT_EQ(motivo, QString());
                            if (!motivo.isEmpty())
                                break;
                            bool utf8 = true;
                            const QStringList lidas = le(bytes, &utf8);
                            EXPECT_FALSE(utf8);
                            QStringList escritas;
                            for (const QByteArray& l : linhas)
                                escritas << DeCp1252(l);
                            EXPECT_EQ(lidas, escritas);
                            break;
                        }
                        case Esperado::Indecisa:
                            EXPECT_TRUE(motivo.contains(
                                u"não há como saber se o arquivo está em UTF-8 ou em Windows-1252"))
                                << qPrintable(motivo);
                            break;
                        case Esperado::Mista:
                            EXPECT_TRUE(motivo.contains(u"mistura as codificações UTF-8 e Windows-1252"))
                                << qPrintable(motivo);
                            break;
                        case Esperado::NaoEmCp1252:
                            if (motivo.isEmpty()) {
                                bool utf8 = false;
                                le(bytes, &utf8);
                                EXPECT_TRUE(utf8);
                            }
                            break;
                        }
                    }
    }
    EXPECT_EQ(casos, 2 * 5 * 3 * 3 * 7);
}

// A line that says UTF-8 by its own bytes ("µG", "Nº", "ÁGUA", "médico", "37°C" in UTF-8) and
// also holds "×" or an accented capital glued to a word before a no-break space, in Windows-1252
// bytes (a pair UTF-8 reads as a letter of another script: "נ", "ɠ", "Ӡ", "ڠ"), beside another
// line's Windows-1252 bytes, before it or after it. Such a pair follows a byte that is no UTF-8
// in another line only where nothing in its own line says UTF-8: this line is halves of two
// sources, and no reading of the file is right. Refused naming that line, with the dictionary
// and without it; never read in Windows-1252, which stores its UTF-8 text changed ("µG" as
// "ÂµG"). The last row's line is undecided by a pair of its own too ("MANHÃ" in UTF-8).
// (Where the pair's line counts as undecided only by such pairs though it says UTF-8, every row
// but the last is read in Windows-1252.)
TEST_F(Leitor, LinhaUtf8ComLetraDeOutraEscritaAntesDeEspacoFixoNaoSegueOutraLinha) {
    const QString nbsp(QChar(0x00A0));
    const struct {
        QString utf8;   // the line's part written in UTF-8
        QString cp1252; // its part written in Windows-1252: the pair before a no-break space
    } casos[] = {
        {"FRASCO 10 µG", "SAPATILHA PROPÉ" + nbsp + "DESCARTAVEL"},
        {"SONDA Nº 12", "GAZE 7,5CM×" + nbsp + "7,5CM"},
        {"ÁGUA DESTILADA", "TALCO EM PÓ" + nbsp},
        {"médico plantonista", "SUTURA ATÉ" + nbsp + "5 CM"},
        {"ESTUFA 37°C", "ARMARIO BAÚ" + nbsp + "GRANDE"},
        {"CAFÉ DA MANHÃ", "AGULHA 40MM×" + nbsp + "12MM"},
    };
    const QByteArray outra = ParaCp1252(QStringLiteral("SERINGA DESCARTÁVEL 10 ML"));
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const auto& c : casos)
            for (const bool outraAntes : {true, false}) {
                const QByteArray mista = c.utf8.toUtf8() + " " + ParaCp1252(c.cp1252);
                const QByteArray bytes =
                    "CONSULTA\r\n" + (outraAntes ? outra + "\r\n" + mista : mista + "\r\n" + outra) + "\r\n";
                SCOPED_TRACE(
                    QByteArray(bytes).replace("\r\n", " | ").toPercentEncoding(" ,.|").toStdString() +
                    (comDicionario ? " com dicionario" : " sem dicionario"));
                const QString motivo = recusa(bytes);
                EXPECT_TRUE(motivo.startsWith(QStringLiteral("linha %1: ").arg(outraAntes ? 3 : 2)))
                    << qPrintable(motivo);
                EXPECT_TRUE(
                    motivo.contains(u"não há como saber se o arquivo está em UTF-8 ou em Windows-1252") ||
                    motivo.contains(u"mistura as codificações UTF-8 e Windows-1252"))
                    << qPrintable(motivo);
            }
    }
}

// Realistic tables, drawn from the names a clerk types (medicines and their salts, hospital
// material, procedures, the capitals and large towns), each of 30 lines, in UTF-8 without the
// mark and in Windows-1252: every one read as written without a question.
TEST_F(Leitor, TabelasRealistasLidasSemPergunta) {
    const QStringList nomes = {
        "DIPIRONA SÓDICA 500MG",
        "CLORETO DE SÓDIO 0,9%",
        "HEPARINA SÓDICA 5000UI",
        "BICARBONATO DE SÓDIO 8,4%",
        "CLORETO DE POTÁSSIO 19,1%",
        "GLICOSE 5% SISTEMA FECHADO",
        "ÁGUA PARA INJEÇÃO 10ML",
        "SOLUÇÃO FISIOLÓGICA 500ML",
        "ÁCIDO ACETILSALICÍLICO 100MG",
        "AMOXICILINA + CLAVULANATO DE POTÁSSIO",
        "OMEPRAZOL SÓDICO 40MG",
        "CEFTRIAXONA SÓDICA 1G",
        "SULFATO DE MAGNÉSIO 50%",
        "GLUCONATO DE CÁLCIO 10%",
        "HIDRÓXIDO DE ALUMÍNIO",
        "ÓLEO MINERAL 100ML",
        "VASELINA LÍQUIDA",
        "ÁLCOOL ETÍLICO 70%",
        "PLACA DE TITÂNIO 4 FUROS",
        "PARAFUSO DE TITÂNIO 3,5MM",
        "LÂMINA DE BISTURI Nº 23",
        "CATETER VENOSO CENTRAL DUPLO LÚMEN",
        "SONDA URETRAL Nº 12",
        "GAZE ESTÉRIL 7,5CM",
        "LUVA CIRÚRGICA ESTÉRIL",
        "EQUIPO MACROGOTAS",
        "SERINGA DESCARTÁVEL 10ML",
        "AGULHA HIPODÉRMICA 25X7",
        "ELETRODO CARDÍACO",
        "CONSULTA MÉDICA EM CONSULTÓRIO",
        "AVALIAÇÃO CLÍNICA",
        "VISITA HOSPITALAR",
        "DIÁRIA DE UTI ADULTO",
        "TAXA DE SALA CIRÚRGICA",
        "HEMOGRAMA COMPLETO",
        "GLICEMIA DE JEJUM",
        "RADIOGRAFIA DE TÓRAX",
        "ULTRASSONOGRAFIA DE ABDÔMEN",
        "TOMOGRAFIA DE CRÂNIO",
        "ELETROCARDIOGRAMA",
        "FISIOTERAPIA RESPIRATÓRIA",
        "SÃO PAULO",
        "BELÉM",
        "MACEIÓ",
        "VITÓRIA",
        "CUIABÁ",
        "FLORIANÓPOLIS",
        "GOIÂNIA",
        "SÃO LUÍS",
        "JOÃO PESSOA",
        "RIBEIRÃO PRETO",
        "PETRÓPOLIS",
        "ANÁPOLIS",
        "BRASÍLIA",
        "SÃO JOSÉ DOS CAMPOS",
        "Anápolis",
        "Goiânia",
        "São Paulo",
        "Ribeirão Preto",
        "Plantão Manhã",
        "Turno Manhã",
        "Hortelã",
    };
    std::mt19937 gerador(20240601);
    std::uniform_int_distribution<qsizetype> qual(0, nomes.size() - 1);
    int lidas = 0;
    for (int t = 0; t < 400; ++t) {
        QStringList linhas;
        for (int i = 0; i < 30; ++i)
            linhas << QStringLiteral("%1").arg(10101000 + i) + nomes[qual(gerador)];
        for (const bool utf8 : {true, false}) {
            const QString texto = linhas.join("\r\n") + "\r\n";
            const LeituraComPergunta lida =
                LeComPergunta(caminho("real.txt"), utf8 ? texto.toUtf8() : ParaCp1252(texto), std::nullopt);
            EXPECT_FALSE(lida.perguntada.has_value()) << (utf8 ? "UTF-8: " : "Windows-1252: ")
                                                      << lida.perguntada->linhas.value(0).utf8.toStdString();
            EXPECT_EQ(lida.linhas, linhas);
            lidas += lida.linhas == linhas;
        }
    }
    EXPECT_EQ(lidas, 800);
}

// ---- A file changed while its lines are read ----

namespace {

// Sets the reader's test hook for its life.
class AntesDeLer {
public:
    explicit AntesDeLer(std::function<void(const LeitorLinhas&)> f) {
        LeitorLinhas::AntesDeLerTeste = std::move(f);
    }
    ~AntesDeLer() { LeitorLinhas::AntesDeLerTeste = nullptr; }
    AntesDeLer(const AntesDeLer&) = delete;
    AntesDeLer& operator=(const AntesDeLer&) = delete;
};

} // namespace

// A file rewritten while its lines are read, after its encoding was decided (by its bytes, by its
// mark, by the answer to the question) is refused at its end, whatever the change: the same size,
// cut short, grown, the DOS end-of-file mark at its end or not. Its lines read before it changed
// were handed out, and the caller, which stores nothing before the end, stores none. Touched with
// the same bytes, it is read whole.
TEST_F(Leitor, ArquivoMudadoEnquantoAsLinhasSaoLidasERecusadoNoFim) {
    // Past two of the reader's blocks, so that its lines come from more than one read.
    QByteArray corpo;
    for (int i = 0; corpo.size() < 700 * 1024; ++i)
        corpo += "A" + QByteArray::number(10000 + i) + ";texto da linha " + QByteArray::number(i) + "\r\n";
    const struct {
        const char* como;
        QByteArray bytes;
        bool pergunta, fimDos;
    } variantes[] = {
        {"Windows-1252", "A00;C\xF3lera\r\n" + corpo, false, false},
        {"UTF-8 com a marca",
         "\xEF\xBB\xBF"
         "A00;C\xC3\xB3lera\r\n" +
             corpo,
         false, false},
        {"perguntado, UTF-8", "CASA DA IRM\xC3\x92S\r\n" + corpo, true, false},
        {"fim de arquivo do DOS", "A00;C\xF3lera\r\n" + corpo + "\x1A", false, true},
        {"fim de arquivo do DOS, perguntado", "CASA DA IRM\xC3\x92S\r\n" + corpo + "\x1A", true, true},
    };
    const QString arquivo = caminho("arquivo.txt");
    for (const auto& v : variantes) {
        SCOPED_TRACE(v.como);
        for (const teste::MudancaNaLeitura& m :
             teste::MudancasNaLeitura("linha", "A99999;mais uma linha\r\n")) {
            SCOPED_TRACE(m.como);
            gravaArquivo("arquivo.txt", v.bytes);
            bool mudou = false;
            const AntesDeLer gancho([&](const LeitorLinhas& l) {
                if (!mudou && l.numero() > 0) {
                    mudou = true;
                    teste::ReescreveNoLugar(arquivo, m.depois(v.bytes));
                }
            });
            int perguntas = 0;
            int lidas = 0;
            QString recusa;
            try {
                LeitorLinhas leitor(arquivo, [&](const LeiturasDuvidosas&) {
                    ++perguntas;
                    return std::optional(Codificacao::Utf8);
                });
                leitor.recusaLixo({.fimDeArquivoDos = v.fimDos});
                for (QString l; leitor.proxima(l);)
                    ++lidas;
            } catch (const Erro& e) {
                recusa = e.descricao();
            }
            EXPECT_TRUE(mudou);
            EXPECT_EQ(perguntas, v.pergunta ? 1 : 0);
            EXPECT_EQ(
                recusa.toStdString(),
                (m.lido ? QString() : arquivo + ": " + LeitorLinhas::TextoMudouNaLeitura()).toStdString());
            if (m.lido)
                EXPECT_EQ(lidas, v.bytes.count('\n'));
            else
                EXPECT_GT(lidas, 0);
        }
    }
}
