// The line reader judged by the truth, not by its own word lists: a table made (realistic, or
// hard but real), written in an encoding, read back: the same text, or the user asked with the
// text as written among the readings shown, or the file refused; never a different text read
// without a question. Realistic tables read as written without a question where the spelling
// dictionary is installed; without it, as written or asked, the question naming the dictionary.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

#include <cstdio>

using namespace zub;
using namespace zub::teste;
using namespace zub::teste::tabelas_verdadeiras;

namespace {

class Verdade : public AmbienteTeste {
protected:
    // Each text through the reader with the dictionary and without it: the failures, each
    // printed on a line of its own ("VERDADE", the group, how it was written, the dictionary,
    // the text, what went wrong) for the list of the cases that fail.
    // `umaFonteLida`: a text of one source refused is a failure too (no file of one source is a
    // file of both, and told the truth it is read).
    QStringList julgaTodos(const char* grupo, const QList<Escrito>& escritos, bool reais,
                           bool umaFonteLida = false) {
        QStringList falhas;
        for (const bool comDicionario : {true, false}) {
            const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                        : caminho("nenhum/pt_BR"));
            EXPECT_EQ(leitor_linhas::DicionarioInstalado(), comDicionario);
            int perguntados = 0, recusados = 0;
            for (const Escrito& e : escritos) {
                const Julgamento j = Julga(caminho("tabela.txt"), e);
                perguntados += j.perguntado;
                recusados += j.recusado;
                QString falha = reais ? FalhaDeTabelaReal(j, comDicionario) : j.falha;
                if (falha.isEmpty() && umaFonteLida && j.recusado && e.umaFonte())
                    falha = QStringLiteral("recusado, de uma fonte só");
                if (falha.isEmpty())
                    continue;
                const QString linha = QStringLiteral("VERDADE\t%1\t%2\t%3\t%4\t%5")
                                          .arg(QString::fromUtf8(grupo), e.como(),
                                               comDicionario ? QStringLiteral("com dicionário")
                                                             : QStringLiteral("sem dicionário"),
                                               e.linhas.join(QStringLiteral(" ⏎ ")), falha);
                std::printf("%s\n", qPrintable(linha));
                falhas << linha;
            }
            std::printf("%s, %s: %lld textos, %d perguntados, %d recusados, %lld falhas\n", grupo,
                        comDicionario ? "com dicionário" : "sem dicionário",
                        static_cast<long long>(escritos.size()), perguntados, recusados,
                        static_cast<long long>(falhas.size()));
        }
        return falhas;
    }
};

// A block of the realistic tables: each written in UTF-8 without the mark (what most editors
// save) and, where it can carry it, in Windows-1252.
QList<Escrito> FazTabelasReais(int bloco, int quantas) {
    QList<Escrito> r;
    for (int semente = bloco * quantas; semente < (bloco + 1) * quantas; ++semente) {
        Escolhas e(static_cast<std::uint32_t>(semente));
        const QStringList linhas = TabelaReal(e);
        r << Escrito::Em(linhas, true);
        if (CabeEmCp1252(linhas.join(u'\n')))
            r << Escrito::Em(linhas, false);
        if (semente % 2 != 0)
            r.last().fim = "\n";
    }
    return r;
}

class TabelasReais : public Verdade, public ::testing::WithParamInterface<int> {};

// Realistic tables of every shape (medicines with their laboratories in capitals or small
// letters, makers of other languages, material, procedures, units whose abbreviation follows its
// own word, places in small letters, words of the dictionary in the three cases, the signs of
// degrees and ordinals): read as written, without a question where the dictionary is installed
// but where the lines asked about hold the reader's known questions ("USO SÓ ADULTO").
TEST_P(TabelasReais, LidasComoEscritas) {
    const QList<Escrito> tabelas = FazTabelasReais(GetParam(), 300);
    const QStringList falhas = julgaTodos("reais", tabelas, true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}
INSTANTIATE_TEST_SUITE_P(Blocos, TabelasReais, ::testing::Range(0, 8));

// Every realistic table is written both ways: the generator makes what Windows-1252 carries.
TEST_F(Verdade, TabelasReaisCabemEmWindows1252) {
    for (std::uint32_t semente = 0; semente < 2400; ++semente) {
        Escolhas e(semente);
        const QStringList linhas = TabelaReal(e);
        for (const QString& l : linhas)
            EXPECT_TRUE(CabeEmCp1252(l)) << qPrintable(l);
    }
}

// The shapes a clerk's tables hold are among the realistic tables the seeds make: a units line with
// its abbreviation after its own word, a laboratory in small letters, Title Case, a place in
// small letters, a word in "Ã" closing the line, a temperature, "SÓ" alone in capitals, a maker
// of another language.
TEST_F(Verdade, TabelasReaisTrazemAsFormasDasTabelas) {
    QStringList todas;
    for (const Escrito& e : FazTabelasReais(0, 300))
        todas << e.linhas;
    const QString texto = todas.join(u'\n');
    for (const QString& forma :
         {QStringLiteral("LÂMINA %1LÂM").arg(QString(13, u' ')), QStringLiteral("cristália"),
          QStringLiteral("Fio de Lã"), QStringLiteral("anápolis"), QStringLiteral("°C"),
          QStringLiteral("FIO DE LÃ"), QStringLiteral("Nº"), QStringLiteral("EMS"),
          QStringLiteral("SÉRIE %1SÉR").arg(QString(14, u' ')), QStringLiteral("Lã de Vidro"),
          QStringLiteral("“GENÉRICO”"), QStringLiteral("µG"), QStringLiteral("MANHÃ"),
          QStringLiteral("XAROPE USO SÓ ADULTO"), QStringLiteral("DRÄGER"), QStringLiteral("Peña"),
          QStringLiteral("mölnlycke")})
        EXPECT_TRUE(texto.contains(forma)) << qPrintable(forma);
}

// The hard texts real tables hold, fixed: read as written, asked with the text shown, or refused.
// With the mark, each all-UTF-8 one reads as written without a question.
TEST_F(Verdade, TextosDificeisNuncaLidosMudados) {
    const QList<Escrito> textos = Adversarios();
    const QStringList falhas = julgaTodos("difíceis", textos, false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
    for (Escrito e : textos) {
        if (!e.umaFonte() || *e.umaFonte() != Codificacao::Utf8)
            continue;
        e.marca = true;
        const Julgamento j = Julga(caminho("marca.txt"), e);
        EXPECT_FALSE(j.perguntado) << qPrintable(e.linhas.join(u'|'));
        EXPECT_EQ(j.lidas, e.linhas);
    }
}

class TabelasDificeis : public Verdade, public ::testing::WithParamInterface<int> {};

// Tables the seeds make hard: realistic lines with a word of Asia, a ligature, a letter of
// another language, a sign glued to a word, an abbreviation, blanks doubled or no-break, in one
// encoding or two: never read changed without a question.
TEST_P(TabelasDificeis, NuncaLidasMudadas) {
    QList<Escrito> tabelas;
    for (int semente = GetParam() * 400; semente < (GetParam() + 1) * 400; ++semente) {
        Escolhas e(static_cast<std::uint32_t>(1000000 + semente));
        tabelas << TabelaAdversaria(e);
    }
    const QStringList falhas = julgaTodos("difíceis gerados", tabelas, false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}
INSTANTIATE_TEST_SUITE_P(Blocos, TabelasDificeis, ::testing::Range(0, 4));

class TabelasDeOutrasEscritas : public Verdade, public ::testing::WithParamInterface<int> {};

// Realistic tables holding words of other scripts (Persian, Urdu, Armenian, Arabic, Syriac,
// Hebrew, Greek, Russian, phonetic transcriptions, Vietnamese, of Asia) beside Portuguese names,
// all in UTF-8 or each line in its own encoding: read as written, asked with the text as written
// shown, or refused; never read changed ("XAROPE (کودک)" is never "XAROPE (Ú©ÙˆØ¯Ú©)"), and a
// table of one source never refused.
TEST_P(TabelasDeOutrasEscritas, NuncaLidasMudadas) {
    QList<Escrito> tabelas;
    for (int semente = GetParam() * 300; semente < (GetParam() + 1) * 300; ++semente) {
        Escolhas e(static_cast<std::uint32_t>(2000000 + semente));
        tabelas << TabelaDeOutrasEscritas(e);
    }
    const QStringList falhas = julgaTodos("outras escritas", tabelas, false, true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}
INSTANTIATE_TEST_SUITE_P(Blocos, TabelasDeOutrasEscritas, ::testing::Range(0, 2));

// A letter of each script (Persian, Urdu, Armenian, Arabic, Syriac, Hebrew, Greek, Cyrillic,
// phonetic, Vietnamese, of Asia) alone as a word, starting one, glued after a Latin word or
// closing the line glued to one, in parentheses, doubled; alone in its file, beside a line in
// Windows-1252 or in UTF-8, or beside a half of either in its own line; with the dictionary and
// without it. Judged by the truth: read as written, asked with the text as written shown, or
// refused; a line of two sources (the letter in UTF-8 beside a half in Windows-1252) never read
// without a question.
TEST_F(Verdade, GradeDeLetrasDeOutrasEscritas) {
    const QStringList letras = {"ک", "ں", "ی", "پ", "Լ", "Ի", "Ր", "ա", "ب", "ع", "ܣ", "ܐ",  "ש",
                                "א", "κ", "Ω", "Ж", "я", "ɔ", "ə", "ɠ", "ʃ", "ễ", "ố", "麻", "薬"};
    const QStringList lugares = {"ITEM %1 10", "ITEM %1AB 10", "ITEMAB%1 10",
                                 "DOSEAB%1",   "ITEM (%1) 10", "ITEM %1%1 10"};
    enum class Vizinho { Nenhum, LinhaCp1252, LinhaUtf8, MetadeCp1252, MetadeUtf8 };
    // A file of those bytes read, with no answer to a question.
    const auto le = [this](const QByteArray& bytes) {
        const QString arquivo = caminho("metades.txt");
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        return detalhe::Le(arquivo, std::nullopt);
    };
    QStringList falhas;
    int lidas = 0, perguntadas = 0, recusadas = 0;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const QString& letra : letras)
            for (const QString& lugar : lugares)
                for (const Vizinho v : {Vizinho::Nenhum, Vizinho::LinhaCp1252, Vizinho::LinhaUtf8,
                                        Vizinho::MetadeCp1252, Vizinho::MetadeUtf8}) {
                    const QString linha = lugar.arg(letra);
                    QString falha;
                    QString como;
                    // A letter whose second byte is Windows-1252's no-break space, glued after a
                    // Latin word ("ITEMABɠ" is "ITEMABÉ" and one), beside Windows-1252 bytes that
                    // are no UTF-8: those of a Windows-1252 table writing an accented capital or
                    // "×" before a no-break space, as a pasted web page leaves it. Read so, each
                    // line as Windows-1252 reads it, without a question.
                    const bool antesDeEspacoFixo = letra.toUtf8().size() == 2 &&
                                                   letra.toUtf8().endsWith('\xA0') &&
                                                   (lugar.startsWith(QStringLiteral("ITEMAB%1")) ||
                                                    lugar.startsWith(QStringLiteral("DOSEAB%1")));
                    if (antesDeEspacoFixo && (v == Vizinho::MetadeCp1252 || v == Vizinho::LinhaCp1252)) {
                        const QByteArray bytes =
                            v == Vizinho::MetadeCp1252
                                ? linha.toUtf8() + ' ' + ParaCp1252(QStringLiteral("SOLUÇÃO")) + "\r\n"
                                : ParaCp1252(QStringLiteral("CONSULTÓRIO 1")) + "\r\n" + linha.toUtf8() +
                                      "\r\n";
                        const auto l = le(bytes);
                        QStringList emCp1252;
                        for (const QByteArray& b : bytes.split('\n'))
                            if (!b.isEmpty())
                                emCp1252 << DeCp1252(b.chopped(1));
                        if (l.recusada || l.pergunta || l.linhas != emCp1252)
                            falhas << QStringLiteral("%1 (%2): não lida em Windows-1252: %3")
                                          .arg(linha,
                                               comDicionario ? QStringLiteral("com dicionário")
                                                             : QStringLiteral("sem dicionário"),
                                               l.linhas.join(u'|'));
                        ++lidas;
                        continue;
                    }
                    if (v == Vizinho::MetadeCp1252) {
                        // Two sources in one line: no reading of it is the truth.
                        const QByteArray bytes =
                            linha.toUtf8() + ' ' + ParaCp1252(QStringLiteral("SOLUÇÃO")) + "\r\n";
                        const auto l = le(bytes);
                        como = QStringLiteral("metade em Windows-1252");
                        if (!l.recusada)
                            falha = QStringLiteral("lida numa só leitura: ") + l.linhas.join(u'|');
                        perguntadas += l.pergunta.has_value();
                        recusadas += !l.pergunta.has_value() && l.recusada;
                    } else {
                        Escrito e;
                        switch (v) {
                        case Vizinho::LinhaCp1252:
                            e = Escrito::PorLinha({QStringLiteral("CONSULTÓRIO 1"), linha}, {false, true});
                            break;
                        case Vizinho::LinhaUtf8:
                            e = Escrito::Em({QStringLiteral("AVALIAÇÃO 1"), linha}, true);
                            break;
                        case Vizinho::MetadeUtf8:
                            e = Escrito::Em({linha + QStringLiteral(" AVALIAÇÃO")}, true);
                            break;
                        default:
                            e = Escrito::Em({linha}, true);
                            break;
                        }
                        como = e.como();
                        const Julgamento j = Julga(caminho("letra.txt"), e);
                        falha = j.falha;
                        if (falha.isEmpty() && j.recusado && e.umaFonte())
                            falha = QStringLiteral("recusado, de uma fonte só");
                        perguntadas += j.perguntado;
                        recusadas += !j.perguntado && j.recusado;
                        lidas += !j.perguntado && !j.recusado;
                    }
                    if (!falha.isEmpty())
                        falhas << QStringLiteral("%1 (%2, %3): %4")
                                      .arg(linha, como,
                                           comDicionario ? QStringLiteral("com dicionário")
                                                         : QStringLiteral("sem dicionário"),
                                           falha);
                }
    }
    std::printf("grade de letras de outras escritas: %d lidas como escritas, %d perguntadas, %d recusadas\n",
                lidas, perguntadas, recusadas);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

namespace metades {

// What the reader did with a line of two halves of two sources (the text `utf8` in UTF-8 and
// `cp1252` in Windows-1252, in that order or the other), and what was wrong by the truth ("":
// nothing). No reading of such a line is the text written: it is never read without a question;
// a refusal names the line, a character of the UTF-8 half as UTF-8 writes it and a byte of the
// other; a question offers only readings that, told, are read as shown, and where the Windows-1252
// half holds a byte that is no UTF-8 only Windows-1252's.
struct Julgamento {
    bool perguntada = false, recusada = false, mista = false;
    QString falha;
};
Julgamento Julga(const QString& arquivo, const QString& utf8, const QString& cp1252, bool utf8Primeiro) {
    const QByteArray u = utf8.toUtf8(), w = ParaCp1252(cp1252);
    const QByteArray bytes = "ITEM 1\r\n" + (utf8Primeiro ? u + ' ' + w : w + ' ' + u) + "\r\n";
    const auto escreve = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    Julgamento j;
    if (!escreve()) {
        j.falha = QStringLiteral("o arquivo não foi escrito");
        return j;
    }
    const auto l = detalhe::Le(arquivo, std::nullopt);
    j.perguntada = l.pergunta.has_value();
    j.recusada = l.recusada && !j.perguntada;
    if (!l.recusada) {
        j.falha = QStringLiteral("lida numa só leitura: ") + l.linhas.join(u'|');
        return j;
    }
    if (j.recusada) {
        if (!l.motivo.contains(QStringLiteral(", linha 2: ")))
            j.falha = QStringLiteral("recusada sem nomear a linha 2: ") + l.motivo;
        j.mista = l.motivo.contains(QStringLiteral("o arquivo mistura as codificações"));
        if (!j.mista)
            return j;
        // "a linha 2 traz "Ó" em UTF-8, que em Windows-1252 seria "Ã“", e "Á" em Windows-1252"
        const QString de = QStringLiteral("a linha 2 traz \"");
        const qsizetype i = l.motivo.indexOf(de) + de.size();
        const QString caractere = l.motivo.mid(i, l.motivo.indexOf(u'"', i) - i);
        const QString e = QStringLiteral(", e \"");
        const qsizetype k = l.motivo.indexOf(e) + e.size();
        const QString outro = l.motivo.mid(k, l.motivo.indexOf(u'"', k) - k);
        if (caractere.isEmpty() || !utf8.contains(caractere) || outro.isEmpty() || !cp1252.contains(outro))
            j.falha = QStringLiteral("recusada sem nomear as duas metades: ") + l.motivo;
        return j;
    }
    const LeiturasDuvidosas& d = *l.pergunta;
    if (d.linhas.size() != 1 || d.linhas[0].numero != 2) {
        j.falha = QStringLiteral("perguntada sem mostrar a linha 2");
        return j;
    }
    const bool naoUtf8 = leitor_linhas::PrimeiroNaoUtf8(w) >= 0;
    if (naoUtf8 && (!d.unica || d.unica->codificacao != Codificacao::Cp1252)) {
        j.falha = QStringLiteral("perguntada oferecendo a leitura em UTF-8 de um byte que não é UTF-8");
        return j;
    }
    for (const Codificacao resposta : {Codificacao::Utf8, Codificacao::Cp1252}) {
        if (d.unica && d.unica->codificacao != resposta)
            continue;
        const auto dita = detalhe::Le(arquivo, resposta);
        const QString mostrada = resposta == Codificacao::Utf8 ? d.linhas[0].utf8 : d.linhas[0].cp1252;
        if (dita.recusada || dita.linhas.value(1) != mostrada)
            j.falha = QStringLiteral("dito %1, lida \"%2\" e não como mostrada: %3")
                          .arg(detalhe::Nome(resposta), dita.linhas.value(1), dita.motivo);
    }
    return j;
}

// Portuguese words in UTF-8, in capitals and small letters, with "Ó", "Ç", "Ã", "Õ", "É", "Í",
// "Ú", "Ê", "Ô": their Windows-1252 reading glues "Ã" to a sign ("SÃ“", "AÃ‡ÃƒO", "vocÃª").
const QStringList PalavrasEmUtf8 = {
    "SÓ",   "só",   "AÇÃO", "ação",   "INJEÇÃO", "injeção", "SÃO",   "são",   "MÃE",  "PÕE",  "põe", "LIMÕES",
    "CAFÉ", "café", "SÉ",   "ÍNDIO",  "índio",   "BAÚ",     "baú",   "ÚNICO", "VOCÊ", "você", "VÊ",  "FÊMUR",
    "AVÔ",  "avô",  "ROBÔ", "ÔNIBUS", "LÃ",      "MANHÃ",   "SUTIÃ", "ÓLEO",  "PÓ",   "ÉTER"};
// Windows-1252 words a byte that is no UTF-8 decides ("Á", "É" before a blank, "Ç" before "Ã"),
// one holding a pair both read ("MAÇÃ…"); and words a sequence only Windows-1252 reads as text
// decides ("ATÉ…" is "ATɅ" in UTF-8, "PIAUÍ”" a combining mark).
const QStringList PalavrasPorUmByteQueNaoEUtf8 = {"ÁGUA",   "água", "CAFÉ", "SOLUÇÃO",
                                                  "DRÄGER", "PÃO",  "Maçã", "MAÇÃ…"};
const QStringList PalavrasPorUmaSequenciaSoDoWindows1252 = {"VALIDA ATÉ…", "FARINHA PIAUÍ”"};
// Windows-1252 words the dictionary decides: "IRMÃ" before a sign ("IRMÃ”" is "IRMÔ" in UTF-8).
const QStringList PalavrasPeloDicionario = {"SABONETE IRMÃ”", QStringLiteral("SUCO DE ROMÃ\u00A01L")};

} // namespace metades

// Halves of two sources in one line: a Portuguese word in UTF-8 beside a Windows-1252 word its
// own bytes decide (or, with the dictionary, its word), in either order, with the dictionary and
// without it. Judged by the truth:
// never read in one reading ("SÓ" beside "ÁGUA" is never "SÃ“ ÁGUA", "AVÔ" never "AVÃ”", "você"
// never "vocÃª"): refused naming both halves, or asked with readings that are read as shown. A
// byte that is no UTF-8 decides its own word, not the other half's; and with the dictionary,
// whose words these are, a word of it beside such a byte makes the line one of both, refused.
class GradeDeMetades : public Verdade, public ::testing::WithParamInterface<bool> {};
TEST_P(GradeDeMetades, DeDuasFontesNuncaLidaNumaSoLeitura) {
    QStringList falhas;
    int perguntadas = 0, recusadas = 0;
    {
        const bool comDicionario = GetParam();
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        enum class Decide { Byte, Sequencia, Palavra };
        for (const Decide decide : {Decide::Byte, Decide::Sequencia, Decide::Palavra}) {
            if (decide == Decide::Palavra && !comDicionario)
                continue;
            const bool porByte = decide == Decide::Byte;
            for (const QString& w : porByte ? metades::PalavrasPorUmByteQueNaoEUtf8
                                    : decide == Decide::Sequencia
                                        ? metades::PalavrasPorUmaSequenciaSoDoWindows1252
                                        : metades::PalavrasPeloDicionario)
                for (const QString& u : metades::PalavrasEmUtf8)
                    for (const bool utf8Primeiro : {true, false}) {
                        const metades::Julgamento j =
                            metades::Julga(caminho("metades.txt"), u, w, utf8Primeiro);
                        QString falha = j.falha;
                        if (falha.isEmpty() && comDicionario && porByte && !j.mista)
                            falha = QStringLiteral("não recusada como linha das duas codificações");
                        perguntadas += j.perguntada;
                        recusadas += j.recusada;
                        if (!falha.isEmpty())
                            falhas << QStringLiteral("%1 (UTF-8) %2 %3 (Windows-1252), %4: %5")
                                          .arg(u,
                                               utf8Primeiro ? QStringLiteral("antes de")
                                                            : QStringLiteral("depois de"),
                                               w,
                                               comDicionario ? QStringLiteral("com dicionário")
                                                             : QStringLiteral("sem dicionário"),
                                               falha);
                    }
        }
    }
    std::printf("grade de metades de duas fontes, %s: %d perguntadas, %d recusadas\n",
                GetParam() ? "com dicionário" : "sem dicionário", perguntadas, recusadas);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}
INSTANTIATE_TEST_SUITE_P(Dicionario, GradeDeMetades, ::testing::Bool());

// Words of other languages written in Latin letters (Turkish, pinyin, Polish, German,
// Norwegian, Vietnamese), whose Windows-1252 reading glues a capital to small letters or to a
// sign ("BeÅŸiktaÅŸ", "guÇ’", "SÃ¦ther", "KARÅžI"): alone in UTF-8 read as written or asked with
// the text shown, never refused nor read changed; beside a Windows-1252 half its bytes decide,
// never read in one reading.
TEST_F(Verdade, PalavrasLatinasDeOutrasLinguasNuncaLidasMudadas) {
    const QStringList palavras = {"Beşiktaş", "şişli", "KARŞI",  "DOSEş", "guǒ",
                                  "hǎo",      "GROßE", "Sæther", "Łódź",  "ĐÔNG"};
    QStringList falhas;
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        const QString com =
            comDicionario ? QStringLiteral("com dicionário") : QStringLiteral("sem dicionário");
        for (const QString& p : palavras) {
            const Escrito e =
                Escrito::Em({QStringLiteral("ITEM 1"), QStringLiteral("SERINGA %1 10").arg(p)}, true);
            const Julgamento j = Julga(caminho("palavra.txt"), e);
            if (!j.falha.isEmpty() || j.recusado)
                falhas
                    << QStringLiteral("%1 sozinha (%2): %3").arg(p, com, j.recusado ? "recusada" : j.falha);
            for (const QString& w : {QStringLiteral("ÁGUA"), QStringLiteral("SOLUÇÃO")})
                for (const bool utf8Primeiro : {true, false}) {
                    const metades::Julgamento m = metades::Julga(caminho("metades.txt"), p, w, utf8Primeiro);
                    if (!m.falha.isEmpty())
                        falhas << QStringLiteral("%1 ao lado de %2 (%3): %4").arg(p, w, com, m.falha);
                }
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

// Windows-1252 lines whose pairs both encodings read are text there ("IRMÃ”", "MAÇÃ…", "MANHÃ–TARDE",
// "HORTELÃµG", "MÄ° 40"), beside a byte that is no UTF-8 in the same line: read as written
// without a question, with the dictionary and without it. A pair that Windows-1252 reads as
// text follows the line's byte.
TEST_F(Verdade, ParesDoWindows1252AoLadoDeUmByteQueNaoEUtf8LidosSemPergunta) {
    const QStringList linhas = {"MAÇÃ… PÃO",
                                "IRMÃ” ÁGUA",
                                "ÁGUA MAÇÃ…",
                                "PÃO IRMÃ”",
                                QStringLiteral("SUCO DE ROMÃ\u00A01L ÁGUA"),
                                "TURNO MANHÃ–TARDE SOLUÇÃO",
                                "PLANTAO MANHÃ´S ÁGUA",
                                "IRMÃ’S ÁGUA",
                                "FIO DE LÃ® 100G ÁGUA",
                                "HORTELÃµG ÁGUA",
                                "TEMPERATURA MÄ° 40 ÁGUA",
                                "CONSULTÓRIO SUCO DE MAÇÃ” 1L"};
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? leitor_linhas::DicionarioPtBr()
                                                    : caminho("nenhum/pt_BR"));
        for (const QString& l : linhas) {
            SCOPED_TRACE(l.toStdString() + (comDicionario ? " com dicionario" : " sem dicionario"));
            const Julgamento j =
                Julga(caminho("cp1252.txt"), Escrito::Em({QStringLiteral("ITEM 1"), l}, false));
            EXPECT_TRUE(j.falha.isEmpty()) << qPrintable(j.falha);
            EXPECT_FALSE(j.perguntado) << qPrintable(j.mostradas);
            EXPECT_FALSE(j.recusado);
        }
    }
}
} // namespace
