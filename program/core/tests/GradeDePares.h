// Every two-byte sequence of a lead byte from 0xC2 to 0xF4 and a continuation byte from 0x80 to
// 0xBF (every Windows-1252 accented letter before a sign or a letter, every UTF-8 character of two
// bytes), word-initial, inside a word and word-final, alone in its file and beside a plain accent
// of either encoding; each written in each encoding whose reading of it is table text. Shared by
// the line reader's test and the imports' tests: a file of the grid is read as written or
// refused, never read changed.
//
// What is table text here is the rule as a clerk states it, not the reader's code. Windows-1252
// reads every byte but the five it leaves unassigned; its "Ã" or "Â" starts no word (" Ã©" is
// what UTF-8's " é" shows in Windows-1252), and after a letter "Â" is text only glued to the
// unit after a full description ("HORTELÂµG"), "Ã" only closing the word before a sign that
// follows words ("IRMÃ”", "MANHÃ" and a no-break space, "IRMÃ°C"), glued to a unit, or where
// UTF-8 would read no letter of Portuguese ("MANHÃ–TARDE" is "MANHÖTARDE") and no sign is glued
// inside a word ("KÃ–NIGSEE" is what UTF-8's "KÖNIGSEE" shows): "MÃ‰DICA" is what UTF-8's
// "MÉDICA" shows. UTF-8 reads a Latin-1 sign or letter, a Greek letter starting a word ("β-1A"),
// a combining accent of Portuguese after a letter, and any character of another script than
// Latin (phonetic, Greek, Cyrillic, Armenian, Hebrew, Arabic...), a maker's name or a
// translation, starting a word or glued to one; no other character glued to a Latin letter or
// starting a word (a letter of Latin Extended, a spacing accent). Where UTF-8 reads text,
// Windows-1252's other accented letters before a sign are not ("Î²" starting a word is what
// UTF-8's "β" shows), but for a character of another script, which both read as text ("ITEMABÉ”"
// is "ITEMABɔ", "ITEM Ô¼AB" "ITEM ԼAB"). A pair both read as table text that no word decides decides
// nothing, wherever it stands: alone or beside a plain accent of either encoding in another line,
// the file is refused (or asked about), never read in that accent's encoding; but for a letter of
// another script whose second byte is Windows-1252's no-break space glued after a Latin word
// ("ITEMAB×" and one): beside Windows-1252's plain accents it is Windows-1252's, read.
//
// A second grid: after a word of Portuguese closing in "Ã" (every one the reader knows, MANHÃ,
// IRMÃ, MAÇÃ, LÃ...), "Ã" and every continuation byte, the pair starting the line's first word,
// inside the line glued to the word after it, or ending the line. Windows-1252 reads it as the
// word and a sign or a letter wherever the byte is assigned; UTF-8 as the word's letters and a
// Latin-1 letter or sign ("MANHôS", "IRMÓBOA"). Where the word holding the pair is a word of
// Portuguese in one reading and not in the other (the spelling dictionary says: "MANHÃ" closed
// by a sign in Windows-1252, "SÓ" or "MANHÃ" in UTF-8 where Windows-1252 glues a sign inside the
// word or a foreign letter to it), the other reading is no table text; else the pair decides
// nothing, alone or beside plain accents. That is judged by the truth, the dictionary's words;
// where the reader asks though a word decides ("SÓ" in capitals, "LÃ”"), the pair is among its
// known questions (PerguntasConhecidas), each with why: asked, never read changed. A byte
// Windows-1252 leaves unassigned makes UTF-8's letter ("MANHÁ").
#pragma once

#include "plataforma/Texto.h"
#include "program/core/LeitorLinhas.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

namespace zub::teste::grade_de_pares {

// Where the pair stands in its word, and what the file holds beside it.
enum class Posicao { Inicio, Meio, Fim };
enum class Vizinho { Nenhum, Cp1252, Utf8 };

// A file of the grid written in one encoding: its bytes and its lines as written.
struct Caso {
    QString palavra; // of the second grid: the word closing in "Ã" before the pair
    unsigned char lider = 0, continuacao = 0;
    Posicao posicao = Posicao::Meio;
    Vizinho vizinho = Vizinho::Nenhum;
    bool utf8 = false;        // the encoding it was written in
    QByteArray linhaBytes;    // the line holding the pair, as bytes
    QByteArray arquivo;       // the whole file
    QStringList linhas;       // as written
    bool deveRecusar = false; // a pair both read as table text, alone
    bool deveLer = false;     // must be read as written (else refused or read is allowed)
    QString nome() const {
        static const char* posicoes[] = {"inicio", "meio", "fim"};
        static const char* vizinhos[] = {"so", "ao-lado-de-cp1252", "ao-lado-de-utf8"};
        return QStringLiteral("%1%2 %3 %4 %5 %6")
            .arg(palavra.isEmpty() ? QString() : palavra + QLatin1Char(' '),
                 QString::number(lider, 16).toUpper(), QString::number(continuacao, 16).toUpper(),
                 QLatin1String(posicoes[int(posicao)]), QLatin1String(vizinhos[int(vizinho)]),
                 utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"));
    }
};

namespace detalhe {

inline bool AtribuidoCp1252(unsigned char b) {
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// The letters of Portuguese with an accent or a cedilla.
inline bool Portuguesa(char32_t c) {
    return c != 0 && QStringLiteral("ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü").contains(QChar(c));
}

// The file of a case: the line of the pair between two lines of the neighbour's accents (or of
// none), written in the case's encoding.
inline void Escreve(Caso& k, const QByteArray& linha) {
    const QString texto = k.utf8 ? QString::fromUtf8(linha) : DeCp1252(linha);
    const QString primeira = k.vizinho == Vizinho::Cp1252 ? QStringLiteral("CONSULTÓRIO 1")
                             : k.vizinho == Vizinho::Utf8 ? QStringLiteral("AVALIAÇÃO 1")
                                                          : QStringLiteral("SERINGA 10ML");
    const QString ultima = k.vizinho == Vizinho::Cp1252 ? QStringLiteral("SOLUÇÃO 2")
                           : k.vizinho == Vizinho::Utf8 ? QStringLiteral("ÉPOCA 2")
                                                        : QStringLiteral("SORO 500ML");
    k.linhaBytes = linha;
    k.linhas = {primeira, texto, ultima};
    const auto bytes = [&](const QString& t) { return k.utf8 ? t.toUtf8() : ParaCp1252(t); };
    k.arquivo = bytes(primeira) + "\r\n" + linha + "\r\n" + bytes(ultima) + "\r\n";
}

// The words of Portuguese closing in "Ã" that a table's description may carry, in capitals: the
// grid's own list, the truth its files are made of, kept apart from the reader's.
inline const QStringList& PalavrasEmATil() {
    static const QStringList r = [] {
        QStringList l;
        for (const char* p : {
                 "MANHÃ",   "AMANHÃ",  "IRMÃ",     "MAÇÃ",    "ROMÃ",    "HORTELÃ",  "AVELÃ",    "LÃ",
                 "RÃ",      "ÍMÃ",     "IMÃ",      "DIVÃ",    "SUTIÃ",   "TALISMÃ",  "ALAZÃ",    "SÃ",
                 "VÃ",      "CHÃ",     "ALEMÃ",    "CIDADÃ",  "CRISTÃ",  "ÓRFÃ",     "CAPITÃ",   "ANÃ",
                 "PAGÃ",    "ANCIÃ",   "ALDEÃ",    "CAMPEÃ",  "GUARDIÃ", "ANFITRIÃ", "CIRURGIÃ", "CAPELÃ",
                 "TABELIÃ", "ESCRIVÃ", "CHARLATÃ", "CORTESÃ", "CATALÃ",  "CASTELÃ",  "TECELÃ",   "SACRISTÃ",
                 "ERMITÃ",  "VILÃ",    "TITÃ",     "SULTÃ",   "BRETÃ",   "TEMPORÃ",  "LOUÇÃ",
             })
            l << QString::fromUtf8(p);
        return l;
    }();
    return r;
}

} // namespace detalhe

// The grid: 3,264 pairs x 3 places x 3 neighbours, in the encodings that read them as text.
inline QList<Caso> Casos() {
    using namespace detalhe;
    QList<Caso> r;
    const QByteArray antes[] = {"ITEM ", "ITEMAB", "ITEMAB"};
    const QByteArray depois[] = {"AB 10", "CD 10", " 10"};
    const QByteArray fecham = "\x85\x92\x94\x96\x97\xA0\xAA\xB0\xBA\xBB"; // … ’ ” – — NBSP ª ° º »
    for (int l = 0xC2; l <= 0xF4; ++l)
        for (int c = 0x80; c <= 0xBF; ++c)
            for (const Posicao pos : {Posicao::Inicio, Posicao::Meio, Posicao::Fim}) {
                const auto lider = static_cast<unsigned char>(l);
                const auto cont = static_cast<unsigned char>(c);
                const QByteArray linha = antes[int(pos)] + char(lider) + char(cont) + depois[int(pos)];
                const bool validoUtf8 = lider <= 0xDF;
                const bool validoCp1252 = AtribuidoCp1252(cont);
                const char32_t u8 = validoUtf8 ? char32_t(lider & 0x1F) << 6 | (cont & 0x3F) : 0;
                const bool latin1 = u8 >= 0xA0 && u8 <= 0xFF;
                const bool portuguesa = Portuguesa(u8);
                const bool depoisDeLetra = pos != Posicao::Inicio;
                const bool grega = u8 >= 0x370 && u8 <= 0x3FF;
                // "Ã" closing the word before a sign, and glued to a unit after a capital. Glued to
                // letters only a no-break space closes it: "°" closes it before a unit ("IRMÃ°C"),
                // and no word after it here is one ("CD").
                const bool fecha = fecham.contains(char(cont)) && (pos == Posicao::Fim || cont == 0xA0);
                const bool unidade = cont == 0xB5;
                // "Ã" and a sign glued inside a word (the letters after "ITEMAB" here), where UTF-8
                // reads a letter: no word of Portuguese holds it ("DRÃ„GER" is UTF-8's "DRÄGER").
                // "ª", "º" and the spacing circumflex are signs; a no-break space ends the word.
                const QChar cp1252 = DeCp1252(QByteArray(1, char(cont))).front();
                const bool sinal = !cp1252.isLetter() || cont == 0xAA || cont == 0xBA || cont == 0x88;
                const bool colado = pos == Posicao::Meio && sinal && cont != 0xA0 && QChar::isLetter(u8);
                // A combining accent of Portuguese after a letter ("C" and a combining cedilla).
                const bool combinante = depoisDeLetra && (u8 == 0x300 || u8 == 0x301 || u8 == 0x302 ||
                                                          u8 == 0x303 || u8 == 0x308 || u8 == 0x327);
                // A character of another script than Latin (a phonetic letter, Greek, Cyrillic,
                // Armenian, Hebrew, Arabic, Syriac...): a maker's name or a translation, text
                // wherever it stands, beside a Latin word or glued to it. Where Windows-1252 reads
                // its bytes as characters, they are text as much ("ITEMABÉ”" and "ITEMABɔ",
                // "ITEM Ô¼AB" and "ITEM ԼAB"): no reading is the truth alone.
                const bool outraEscrita = validoUtf8 && ((u8 >= 0x250 && u8 < 0x2B0) || u8 >= 0x370) &&
                                          QChar::category(u8) != QChar::Other_NotAssigned;
                const bool gregaIniciando = grega && !depoisDeLetra;
                const bool textoUtf8 = validoUtf8 && (latin1 || gregaIniciando || combinante || outraEscrita);
                bool textoCp1252 = validoCp1252;
                if (lider == 0xC2)
                    textoCp1252 = textoCp1252 && depoisDeLetra && unidade;
                else if (lider == 0xC3)
                    textoCp1252 =
                        textoCp1252 && depoisDeLetra && (fecha || unidade || (!portuguesa && !colado));
                else
                    textoCp1252 = textoCp1252 && (!textoUtf8 || (outraEscrita && !gregaIniciando));
                const bool ambiguo = textoUtf8 && textoCp1252;
                // But a letter of another script whose second byte is Windows-1252's no-break
                // space, glued after a Latin word ("ITEMAB×" and one, "ITEMABÉ" and one, as a
                // pasted web page leaves "×" or an accented capital before one), follows the
                // Windows-1252 neighbour's bytes that are no UTF-8: no text of another script
                // writes one letter of it glued to a Latin word.
                const bool antesDeEspacoFixo = outraEscrita && cont == 0xA0 && depoisDeLetra;
                // What UTF-8 alone reads: a sign, a letter of Portuguese, a letter whose second byte
                // Windows-1252 leaves unassigned or reads as a sign glued inside the word, a Greek
                // letter starting a word.
                const bool soUtf8Le =
                    textoUtf8 && !textoCp1252 &&
                    ((latin1 && (!QChar::isLetter(u8) || portuguesa || !validoCp1252 || colado)) || grega ||
                     combinante || outraEscrita);
                for (const Vizinho viz : {Vizinho::Nenhum, Vizinho::Cp1252, Vizinho::Utf8})
                    for (const bool utf8 : {false, true}) {
                        if (utf8 ? !validoUtf8 : !validoCp1252)
                            continue;
                        if ((viz == Vizinho::Cp1252 && utf8) || (viz == Vizinho::Utf8 && !utf8))
                            continue;
                        // Alone, only the readings that are table text are written: the bytes of
                        // one that is not are the other's.
                        if (viz == Vizinho::Nenhum && !(utf8 ? textoUtf8 : textoCp1252))
                            continue;
                        Caso k;
                        k.lider = lider;
                        k.continuacao = cont;
                        k.posicao = pos;
                        k.vizinho = viz;
                        k.utf8 = utf8;
                        Escreve(k, linha);
                        // Read where its reading alone decides it, beside any neighbour: a
                        // character out of place in UTF-8 decides nothing, and where it is no
                        // table text in Windows-1252 either, it may be read or asked about.
                        const bool segueOVizinho = antesDeEspacoFixo && viz == Vizinho::Cp1252;
                        k.deveRecusar = ambiguo && !segueOVizinho;
                        k.deveLer = segueOVizinho || (!ambiguo && (utf8 ? soUtf8Le : !validoUtf8));
                        r << k;
                    }
            }
    return r;
}

// A pair of the second grid: the letters before its "Ã", its second byte, its place, whether
// Windows-1252 reads that byte as a letter, and whether it is a sign that closes a word.
struct Par {
    QString radical;
    unsigned char continuacao;
    Posicao posicao;
    bool letraCp1252, fechaPalavra;
};

// The reader's known questions: pairs whose word the truth says decides (the dictionary holds it
// in one reading only) that the reader asks about all the same, each with why. A file of one is
// asked about (refused in the grid), never read changed; one the reader came to decide would fail
// the grid, and leave this table.
struct PerguntaConhecida {
    const char* porque;
    bool (*e)(const Par&);
};
inline const QList<PerguntaConhecida>& PerguntasConhecidas() {
    static const QList<PerguntaConhecida> r = {
        {"after capitals, a sign UTF-8 reads as a capital, which closes no word and nothing is glued to "
         "(\"SÃ“\" is \"SÓ\", \"SÃ‰\" \"SÉ\"): in Windows-1252 a word of capitals and a sign as much "
         "as UTF-8's word of capitals (\"USO SÓ ADULTO\")",
         [](const Par& p) {
             return detalhe::AtribuidoCp1252(p.continuacao) && !p.letraCp1252 && !p.fechaPalavra &&
                    p.posicao == Posicao::Fim && p.continuacao < 0xA0;
         }},
        {"one letter and \"Ã\" closed by a sign (\"LÃ”\", \"SÃ\" and a no-break space): UTF-8 makes "
         "those bytes of a letter and a Latin-1 letter or sign (\"L×\", \"Sà\") as often as a table "
         "writes the word",
         [](const Par& p) {
             return p.radical.size() == 1 && !p.letraCp1252 && p.fechaPalavra &&
                    (p.posicao == Posicao::Fim || p.continuacao == 0xA0);
         }},
    };
    return r;
}

// Why the reader asks about a line of text (as written, in UTF-8) though a word decides it: the
// first pair of it that is one of its known questions ("USO SÓ ADULTO"); empty where none is.
inline QString PerguntaConhecidaEm(const QString& linha) {
    const QStringList& palavras = detalhe::PalavrasEmATil();
    for (qsizetype i = 1; i < linha.size(); ++i) {
        const QByteArray bytes = QString(linha[i]).toUtf8();
        if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) != 0xC3)
            continue;
        qsizetype inicio = i;
        while (inicio > 0 && linha[inicio - 1].isLetter())
            --inicio;
        const QString radical = linha.mid(inicio, i - inicio);
        if (radical.isEmpty() || radical.toUpper() != radical ||
            !palavras.contains(radical + QStringLiteral("Ã")))
            continue;
        const auto cont = static_cast<unsigned char>(bytes[1]);
        const QChar cp1252 = DeCp1252(QByteArray(1, char(cont))).front();
        const bool letra = cp1252.isLetter() && cont != 0xAA && cont != 0xBA;
        const bool fecha = QByteArrayView("\x85\x92\x94\x96\x97\xA0\xAA\xB0\xBA\xBB").contains(char(cont));
        const Posicao pos = i + 1 < linha.size() && linha[i + 1].isLetter() ? Posicao::Meio : Posicao::Fim;
        for (const PerguntaConhecida& c : PerguntasConhecidas())
            if (c.e(Par{radical, cont, pos, letra, fecha}))
                return QString::fromUtf8(c.porque);
    }
    return {};
}

// The second grid: every word closing in "Ã" before "Ã" and every continuation byte that UTF-8
// reads as a letter of Portuguese, and every other byte after one word in eight; the places
// taken in turn, so that each byte and each word stands in each. `soLetras`: only the bytes
// UTF-8 reads as a letter of Portuguese, each after a word taken in turn (for the imports).
// The words are the grid's own (detalhe::PalavrasEmATil) and, to find what a wrong one does,
// the reader's: one of the reader's that is no word of the grid's is letters closing in no word,
// before which "Ã" and a sign is no Windows-1252 text, and UTF-8's letter of Portuguese after
// them must be read as written ("PLANTÉ"); a word of the grid's that the reader lacks, written in
// Windows-1252 ("MANHÃ©"), must never be read as UTF-8's ("MANHé").
inline QList<Caso> CasosDePalavrasEmATil(bool soLetras = false) {
    using namespace detalhe;
    QList<Caso> r;
    QStringList palavras = PalavrasEmATil();
    for (const QString& p : leitor_linhas::PalavrasEmATil())
        if (!palavras.contains(p))
            palavras << p;
    const auto nPalavras = int(palavras.size());
    for (int c = 0x80; c <= 0xBF; ++c) {
        const auto cont = static_cast<unsigned char>(c);
        const char32_t u8 = 0xC0 + char32_t(c - 0x80);
        const bool portuguesa = Portuguesa(u8);
        // The words and their places: each word in the place its turn gives, or, for the imports,
        // the byte in each place after the word whose turn it is.
        QList<std::pair<int, Posicao>> vezes;
        for (int w = 0; w < nPalavras && !soLetras; ++w)
            if (portuguesa || w % 8 == c % 8)
                vezes.append({w, static_cast<Posicao>((w + c) % 3)});
        for (int p = 0; p < 3 && soLetras && portuguesa; ++p)
            vezes.append({(c * 3 + p) % nPalavras, static_cast<Posicao>(p)});
        for (const auto& [w, pos] : vezes) {
            // The word and the byte in Windows-1252; the word's letters and the byte's character in
            // UTF-8: the same bytes where the word's other letters are ASCII ("MAÇÃ" holds a plain
            // accent of each encoding).
            const QString radical = palavras[w].chopped(1);
            const bool radicalAscii = ParaCp1252(radical) == radical.toUtf8();
            const QByteArray pares[] = {ParaCp1252(palavras[w]) + char(cont), (radical + QChar(u8)).toUtf8()};
            // Starting the line glued to the word after it, inside it glued too, ending it.
            const auto linha = [&](bool utf8) -> QByteArray {
                const QByteArray& par = pares[utf8];
                return pos == Posicao::Inicio ? par + "TARDE 10"
                       : pos == Posicao::Meio ? "ITEM " + par + "AB"
                                              : "ITEM " + par;
            };
            // The word holding the pair in each reading: UTF-8's the word's letters, the pair's
            // and the letters after it; Windows-1252's the word and the byte's letter with the
            // letters after it, or the word alone where the byte is a sign that nothing glues to a
            // letter ("SÃª" at the end is "SÃ" and "ª"), none where a sign is glued inside.
            const QString depois = pos == Posicao::Inicio ? QStringLiteral("TARDE")
                                   : pos == Posicao::Meio ? QStringLiteral("AB")
                                                          : QString();
            const QString emUtf8 = radical + QChar(u8) + depois;
            // Only a sign that follows words closes one in Windows-1252; glued to letters, only a
            // no-break space ("°" only before a unit, "°C", which "TARDE" and "AB" are not).
            const bool fechaPalavra =
                QByteArrayView("\x85\x92\x94\x96\x97\xA0\xAA\xB0\xBA\xBB").contains(char(cont));
            const bool letraCp1252 =
                cont != 0xAA && cont != 0xBA && DeCp1252(QByteArray(1, char(cont))).front().isLetter();
            const QString emCp1252 = letraCp1252 ? palavras[w] + DeCp1252(QByteArray(1, char(cont))) + depois
                                     : fechaPalavra && (depois.isEmpty() || cont == 0xA0) ? palavras[w]
                                                                                          : QString();
            // The truth: the word holding the pair is a word of Portuguese (the dictionary's) in
            // one reading only, and the other reading is no table text; else both are.
            const bool palavra = PalavrasEmATil().contains(palavras[w]);
            const bool palavraDeUtf8 = radicalAscii && portuguesa && leitor_linhas::PalavraPortuguesa(emUtf8);
            const bool palavraDeCp1252 =
                radicalAscii && !emCp1252.isEmpty() && leitor_linhas::PalavraPortuguesa(emCp1252);
            const bool textoCp1252 = palavra && AtribuidoCp1252(cont) && !(palavraDeUtf8 && !palavraDeCp1252);
            const bool textoUtf8 = !(palavraDeCp1252 && !palavraDeUtf8);
            // UTF-8 reads a Latin-1 letter or sign: table text. Both readings text, no word decides.
            const bool ambiguo = textoCp1252 && textoUtf8 && radicalAscii;
            // Where the reader asks though the word decides (see PerguntasConhecidas).
            const Par par{radical, cont, pos, letraCp1252, fechaPalavra};
            const bool conhecida = radicalAscii && palavra &&
                                   std::any_of(PerguntasConhecidas().cbegin(), PerguntasConhecidas().cend(),
                                               [&](const PerguntaConhecida& c) { return c.e(par); });
            for (const Vizinho viz : {Vizinho::Nenhum, Vizinho::Cp1252, Vizinho::Utf8})
                for (const bool utf8 : {false, true}) {
                    if ((!utf8 && !textoCp1252) || (utf8 && !textoUtf8) || (viz == Vizinho::Cp1252 && utf8) ||
                        (viz == Vizinho::Utf8 && !utf8))
                        continue;
                    Caso k;
                    k.palavra = palavras[w];
                    k.lider = 0xC3;
                    k.continuacao = cont;
                    k.posicao = pos;
                    k.vizinho = viz;
                    k.utf8 = utf8;
                    Escreve(k, linha(utf8));
                    k.deveRecusar = ambiguo || conhecida;
                    k.deveLer = !ambiguo && !conhecida && (palavra || portuguesa);
                    r << k;
                }
        }
    }
    return r;
}

} // namespace zub::teste::grade_de_pares
