// The line reader and the text imports on what a fuzzer chooses: a text of the characters of
// the tables, written in one encoding, must be read as written or refused, never read changed;
// arbitrary bytes must be read as they stand or refused, and the same bytes with a control
// character planted in them refused. Shared by the fuzz targets and the test that replays their
// seeds and the inputs they found.
#pragma once

#include "fuzz/BancadaCritica.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/LeitorLinhas.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string_view>

namespace zub::bancada_leitor {

// The characters of a text: letters, digits and signs of the tables, the accents of Portuguese,
// the signs that follow a word or a number, and every other letter and sign of Windows-1252 (the
// capitals that make a valid UTF-8 pair with a sign among them). Both encodings carry them all.
inline const QString Alfabeto =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,;:-/()%+*'\"&"
                   "ÁÉÍÓÚÀÂÊÔÃÕÇÜáéíóúàâêôãõçüºª°–—€\u00A0“”‘’…«»µ±×÷§²³½"
                   "ÄÅÆÈËÌÎÏÐÑÒÖØÙÛÝÞßäåæèëìîïðñòöøùûýþÿŠšŽžŒœŸƒ†‡•™ˆ˜‰‹›‚„¡¢£¤¥¦¨©¬\u00AD®¯´¶·¸¹¼¾¿");
// And what only UTF-8 carries: Greek, Cyrillic, Latin Extended, combining accents, an emoji.
inline const QString SoUtf8 = QStringLiteral("μκαβЖжĞŁőș\u0301\u0303\u0327😀");

// A text and the file that holds it in one encoding, its lines ended as `escolha` says (see
// EscreveTexto).
struct TextoEscrito {
    QStringList linhas;
    QByteArray arquivo;
    bool utf8 = false;
    unsigned char escolha = 0;

    void escreve() {
        const char* fins[] = {"\r\n", "\n", "\r", "\r\r\n"};
        const QByteArray fim = fins[escolha / 3 % 4];
        const bool ultimaSemFim = escolha / 12 % 2 != 0;
        arquivo = escolha % 3 == 2 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            arquivo += utf8 ? linhas[i].toUtf8() : ParaCp1252(linhas[i]);
            if (i + 1 < linhas.size() || !ultimaSemFim || linhas[i].isEmpty())
                arquivo += fim;
        }
    }
};

// The text the bytes choose: the first one the encoding (Windows-1252, UTF-8, UTF-8 with its
// mark), the line end (CR LF, LF, CR, CR CR LF) and whether the last line has one; each of the
// others a character (0xFF a new line). Every line ends, but the last one when it holds
// something and the first byte says so.
inline TextoEscrito EscreveTexto(QByteArrayView bytes) {
    TextoEscrito t;
    if (bytes.isEmpty())
        return t;
    t.escolha = static_cast<unsigned char>(bytes[0]);
    t.utf8 = t.escolha % 3 != 0;
    const QString alfabeto = t.utf8 ? Alfabeto + SoUtf8 : Alfabeto;
    QString linha;
    for (const char c : bytes.sliced(1)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xFF) {
            t.linhas << linha;
            linha.clear();
        } else {
            // The emoji is two units of UTF-16: taken whole.
            const qsizetype i = qsizetype(b) % alfabeto.size();
            linha += alfabeto[i].isLowSurrogate()    ? alfabeto.mid(i - 1, 2)
                     : alfabeto[i].isHighSurrogate() ? alfabeto.mid(i, 2)
                                                     : QString(alfabeto[i]);
        }
    }
    if (!linha.isEmpty() || t.escolha / 12 % 2 == 0)
        t.linhas << linha;
    t.escreve();
    return t;
}

// A file in a temporary folder of the process, rewritten at each call.
inline QString Grava(const QString& nome, const QByteArray& bytes) {
    static QTemporaryDir pasta;
    const QString caminho = pasta.path() + QLatin1Char('/') + nome;
    QDir().mkpath(QFileInfo(caminho).path());
    // Made anew: a file cut to nothing and rewritten is flushed by the file system on closing.
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return caminho;
}

// The lines of a file as the reader hands them out, junk refused: the bytes read after each (its
// end included) and the file's encoding; false when the reader refused the file. Any other
// error is let through.
struct Leitura {
    QStringList linhas;
    QList<qint64> lidos;
    bool utf8 = false;
};
inline bool Le(const QString& caminho, Leitura& r) {
    try {
        LeitorLinhas leitor(caminho);
        leitor.recusaLixo({});
        r.utf8 = leitor.utf8();
        QString l;
        while (leitor.proxima(l)) {
            r.linhas << l;
            r.lidos << leitor.lidos();
        }
        return true;
    } catch (const Erro& e) {
        if (e.numero() != LeitorLinhas::Recusado)
            throw;
        return false;
    }
}

// The words either encoding reads around a valid UTF-8 pair of a file (`i` its first byte).
struct PalavrasDoPar {
    const QByteArray& a;
    qsizetype i;

    QChar cp1252(qsizetype j) const {
        return j >= 0 && j < a.size() ? DeCp1252(a.sliced(j, 1)).at(0) : QChar();
    }
    bool letraAscii(qsizetype j) const {
        return j >= 0 && j < a.size() && static_cast<unsigned char>(a[j]) < 0x80 && QChar::isLetter(a[j]);
    }
    // Whether Windows-1252 closes a word with the pair: an accented capital of Portuguese (not
    // "Â") after a letter, before a sign that follows a word and then no letter, or a no-break
    // space, or a degree sign and a unit ("°C").
    bool fechaPalavraCp1252() const {
        const QChar letra = cp1252(i), sinal = cp1252(i + 1);
        return letra != u'Â' && QStringLiteral("ÀÁÂÃÇÉÊÍÓÔÕÚÜ").contains(letra) && cp1252(i - 1).isLetter() &&
               QStringLiteral("…’”–—\u00A0ª°º»").contains(sinal) &&
               (sinal == u'\u00A0' || !cp1252(i + 2).isLetter() ||
                (sinal == u'°' && (cp1252(i + 2) == u'C' || cp1252(i + 2) == u'F') &&
                 !cp1252(i + 3).isLetter()));
    }
    // The word Windows-1252 closes with the pair's first byte: its letters before and it.
    QString palavraCp1252() const {
        qsizetype inicio = i;
        while (cp1252(inicio - 1).isLetter())
            --inicio;
        return DeCp1252(a.sliced(inicio, i + 1 - inicio));
    }
    // Whether UTF-8 reads a word of Portuguese of more than one letter around the pair, a letter
    // of Portuguese: the ASCII letters before it (after no other character), its letter, the
    // letters after it.
    bool palavraUtf8() const {
        const QString letra = QString::fromUtf8(a.sliced(i, 2));
        if (letra.size() != 1 || !QStringLiteral("àáâãçéêíóôõúüÀÁÂÃÇÉÊÍÓÔÕÚÜ").contains(letra))
            return false;
        const auto* b = reinterpret_cast<const unsigned char*>(a.constData());
        qsizetype de = i, ate = i + 2;
        while (letraAscii(de - 1))
            --de;
        while (ate < a.size() && (letraAscii(ate) || (b[ate] >= 0xC2 && b[ate] <= 0xDF &&
                                                      ate + 1 < a.size() && (b[ate + 1] & 0xC0) == 0x80 &&
                                                      QString::fromUtf8(a.sliced(ate, 2)).at(0).isLetter())))
            ate += b[ate] < 0x80 ? 1 : 2;
        return (de == 0 || b[de - 1] < 0x80) && ate - de > 2 &&
               zub::leitor_linhas::PalavraPortuguesa(QString::fromUtf8(a.sliced(de, ate - de)));
    }
};

// Whether a Windows-1252 text is what UTF-8 text shows in Windows-1252: a file starting with
// "ï»¿" (UTF-8's mark), or bytes that make the UTF-8 of a character the reader takes for UTF-8
// text where it stands: a Latin-1 sign or a letter of Portuguese ("Âº" is "º", "Ã©" is "é"; not
// "Ã–", which is "Ö" of another language and also Windows-1252 text: "MANHÃ–TARDE"), a
// combining accent of Portuguese after a letter ("AÌƒ" is "Ã"), a Greek letter after another or
// after no letter ("Î²" after a blank is "β"), a Cyrillic letter after another ("Ð–Ð¶" is
// "Жж"), "×" or "÷" after no Latin letter ("Ã·" is "÷"), a symbol of three bytes ("â€“" is "–", "â‘¥" is
// "⑥"), U+FFFD, an emoji ("ðŸ˜€" is "😀"); but not a pair with which Windows-1252 closes a word, nor "Ã"
// closing a word of Portuguese in it before any sign or letter ("MANHÃ´S") unless UTF-8 reads a word of
// Portuguese there, glued in Windows-1252 ("SÃ“DIO" is "SÓDIO"). Such a file reads as UTF-8 by
// design.
inline bool PareceUtf8(const TextoEscrito& t) {
    if (t.utf8)
        return false;
    if (t.arquivo.startsWith("\xEF\xBB\xBF"))
        return true;
    const auto* b = reinterpret_cast<const unsigned char*>(t.arquivo.constData());
    const qsizetype n = t.arquivo.size();
    const auto continuacao = [&](qsizetype i) { return i < n && (b[i] & 0xC0) == 0x80; };
    const auto grega = [](char32_t c) { return c >= 0x370 && c <= 0x3FF; };
    const auto cirilica = [](char32_t c) { return c >= 0x400 && c <= 0x4FF; };
    const std::u32string_view acentos = U"\u0300\u0301\u0302\u0303\u0308\u0327";
    const QString portuguesas = QStringLiteral("àáâãçéêíóôõúüÀÁÂÃÇÉÊÍÓÔÕÚÜ");
    char32_t anterior = 0; // the character before, as UTF-8 reads the bytes
    for (qsizetype i = 0; i < n;) {
        if (b[i] < 0x80) {
            anterior = b[i++];
            continue;
        }
        char32_t c = 0;
        qsizetype tamanho = 0;
        if (b[i] >= 0xC2 && b[i] <= 0xDF && continuacao(i + 1)) {
            c = char32_t(b[i] & 0x1F) << 6 | (b[i + 1] & 0x3F);
            tamanho = 2;
        } else if (b[i] >= 0xE0 && b[i] <= 0xEF && continuacao(i + 1) && continuacao(i + 2)) {
            c = char32_t(b[i] & 0x0F) << 12 | char32_t(b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F);
            tamanho = 3;
        } else if (b[i] >= 0xF0 && b[i] <= 0xF4 && continuacao(i + 1) && continuacao(i + 2) &&
                   continuacao(i + 3)) {
            c = char32_t(b[i] & 0x07) << 18 | char32_t(b[i + 1] & 0x3F) << 12 |
                char32_t(b[i + 2] & 0x3F) << 6 | (b[i + 3] & 0x3F);
            tamanho = 4;
        } else {
            anterior = 0;
            ++i;
            continue;
        }
        // Where Windows-1252 closes a word with the pair (an accented capital of Portuguese after
        // a letter, before a sign that follows a word and then no letter, or a no-break space, or
        // a degree sign and a unit, "°C"), it is Windows-1252 text whatever UTF-8 reads; but where
        // UTF-8 reads a word of Portuguese there and Windows-1252 none (its word of the letters
        // before and the capital: the tree "iú" is "iÃº"), the word decides for UTF-8.
        if (tamanho == 2) {
            const PalavrasDoPar par{t.arquivo, i};
            const QChar letra = par.cp1252(i), sinal = par.cp1252(i + 1);
            if (par.fechaPalavraCp1252()) {
                const QString palavra = par.palavraCp1252();
                const bool palavraCp1252 =
                    letra == u'Ã' ? zub::leitor_linhas::PalavrasEmATil().contains(palavra.toUpper())
                                  : zub::leitor_linhas::PalavraPortuguesa(palavra);
                if (!palavraCp1252 && par.palavraUtf8())
                    return true;
                anterior = c;
                i += tamanho;
                continue;
            }
            // So it does with "Ã" closing a word of Portuguese in it ("MANHÃ", "IRMÃ"), whatever sign
            // or letter follows ("PLANTAO MANHÃ´S", "CASA DA IRMÃ“BOA"); but where UTF-8 reads a
            // word of Portuguese there and Windows-1252 glues its sign inside the word or a letter
            // of no Portuguese to it ("SÃ“DIO" is "SÓDIO", "MANHÃƒ" "MANHÃ"), it is UTF-8's.
            if (letra == u'Ã' && !TemCaractereControle(QString(sinal))) {
                const QString palavra = par.palavraCp1252().toUpper();
                if (palavra.size() > 1 && zub::leitor_linhas::PalavrasEmATil().contains(palavra)) {
                    const bool colado =
                        sinal.isLetter() || (i + 2 < n && (b[i + 2] >= 0x80 || par.letraAscii(i + 2)));
                    if (colado && par.palavraUtf8())
                        return true;
                    anterior = c;
                    i += tamanho;
                    continue;
                }
            }
        }
        // A Latin letter: ASCII, Latin-1 (but "×" and "÷"), Latin Extended-A and B.
        const bool depoisDeLatina =
            (anterior < 0x80 && QChar::isLetter(anterior)) ||
            (anterior >= 0xC0 && anterior <= 0x24F && anterior != 0xD7 && anterior != 0xF7);
        const bool texto =
            tamanho == 2 ? (c >= 0xA0 && c <= 0xBF) || portuguesas.contains(QChar(c)) ||
                               // "×" and "÷" where no Latin letter is before ("Ã·" is "÷")
                               ((c == 0xD7 || c == 0xF7) && !depoisDeLatina) ||
                               (acentos.find(c) != std::u32string_view::npos && QChar::isLetter(anterior)) ||
                               (grega(c) && (grega(anterior) || !QChar::isLetter(anterior))) ||
                               (cirilica(c) && cirilica(anterior))
            : tamanho == 3 ? (c >= 0x2000 && c <= 0x2BFF) || c == 0xFEFF || c == 0xFFFD
                           : c >= 0x1F000 && c <= 0x1FAFF;
        if (texto)
            return true;
        anterior = c;
        i += tamanho;
    }
    return false;
}

// Whether a UTF-8 text is what the reader takes for Windows-1252 by the rule of words: a pair
// that Windows-1252 reads as a word of Portuguese closing in "Ã" of more than one letter before it
// (one of PalavrasEmATil: "MANHÃ", "IRMÃ") closed by a sign, where UTF-8 reads no word of
// Portuguese ("MANHú" is "MANHÃº", "IRMàdH" "IRMÃ", a no-break space and "dH"): the word decides
// Windows-1252. One letter and "Ã" decides nothing ("Là" is asked about); without the dictionary
// no word decides. Such a file reads as Windows-1252 by design.
inline bool PareceCp1252(const TextoEscrito& t) {
    if (!t.utf8 || t.arquivo.startsWith("\xEF\xBB\xBF"))
        return false;
    for (qsizetype i = 0; i + 1 < t.arquivo.size(); ++i) {
        if (static_cast<unsigned char>(t.arquivo[i]) != 0xC3 ||
            (static_cast<unsigned char>(t.arquivo[i + 1]) & 0xC0) != 0x80)
            continue;
        const PalavrasDoPar par{t.arquivo, i};
        if (!par.fechaPalavraCp1252())
            continue;
        const QString palavra = par.palavraCp1252();
        if (palavra.size() > 2 && zub::leitor_linhas::PalavrasEmATil().contains(palavra.toUpper()) &&
            zub::leitor_linhas::PalavraPortuguesa(palavra) && !par.palavraUtf8())
            return true;
    }
    return false;
}

// What was wrong in the reading of the text the bytes choose: "" when it was read as written
// (`lido` then true) or refused. A Windows-1252 text that looks like UTF-8 (PareceUtf8) and a
// UTF-8 text that the words make Windows-1252 (PareceCp1252) are not looked at.
inline QString ConfereTexto(QByteArrayView bytes, bool* lido = nullptr) {
    const TextoEscrito t = EscreveTexto(bytes);
    if (PareceUtf8(t) || PareceCp1252(t))
        return {};
    Leitura lida;
    const bool leu = Le(Grava(QStringLiteral("texto.txt"), t.arquivo), lida);
    if (lido)
        *lido = leu && lida.linhas == t.linhas;
    if (!leu || lida.linhas == t.linhas)
        return {};
    return QStringLiteral("o texto (%1) foi lido mudado:\n  escrito: %2\n  lido:    %3")
        .arg(t.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"), t.linhas.join(u'|'),
             lida.linhas.join(u'|'));
}

// The bytes with a control character planted where the first byte says.
inline QByteArray ComLixo(QByteArrayView bytes) {
    const char lixo[] = {'\0', '\x01', '\x1B', '\x7F'};
    const auto escolha = bytes.isEmpty() ? 0u : static_cast<unsigned char>(bytes[0]);
    QByteArray r = bytes.toByteArray();
    r.insert(qsizetype(escolha) * r.size() / 255, lixo[escolha % 4]);
    return r;
}

// What was wrong in the reading of arbitrary bytes: "" when each line read holds no junk and
// is its bytes as they stand in the file's encoding (the file's mark off), or when the file was
// refused; and when the same bytes with a control character planted in them were refused.
inline QString ConfereBytes(QByteArrayView bytes) {
    const QByteArray arquivo = bytes.toByteArray();
    if (Leitura r; Le(Grava(QStringLiteral("bytes.txt"), arquivo), r)) {
        qint64 antes = 0;
        for (qsizetype i = 0; i < r.linhas.size(); ++i) {
            QByteArray trecho = arquivo.sliced(antes, r.lidos[i] - antes);
            antes = r.lidos[i];
            if (i == 0 && r.utf8 && trecho.startsWith("\xEF\xBB\xBF"))
                trecho.remove(0, 3);
            const QString& l = r.linhas[i];
            const QByteArray escrita = r.utf8 ? l.toUtf8() : ParaCp1252(l);
            const QByteArray fim = trecho.mid(escrita.size());
            if (!trecho.startsWith(escrita) ||
                !(fim.isEmpty() || fim == "\n" || fim == "\r" || fim == "\r\n" || fim == "\r\r\n"))
                return QStringLiteral("a linha %1 não é o que o arquivo traz (%2): %3")
                    .arg(i + 1)
                    .arg(r.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"),
                         QString::fromLatin1(trecho.toHex(' ')));
            if (TemCaractereControle(QString(l).remove(u'\t')) || l.contains(QChar(0xFEFF)))
                return QStringLiteral("a linha %1 traz lixo: %2").arg(i + 1).arg(l);
        }
    }
    if (Leitura r; Le(Grava(QStringLiteral("lixo.txt"), ComLixo(bytes)), r))
        return QStringLiteral("o arquivo com lixo foi lido: %1").arg(r.linhas.join(u'|'));
    return {};
}

// The four text imports, by name.
inline const QStringList Importacoes = {QStringLiteral("cid"), QStringLiteral("unidades"),
                                        QStringLiteral("tabelas"), QStringLiteral("brasindice")};

// The program folder with a provider, its databases open, for the imports.
class BancadaImportacao {
public:
    bool instala(QString& erro) { return m_critica.instala(erro); }

    // Imports the bytes as the file of `importacao`; whether the import went to its end.
    bool importa(const QString& importacao, const QByteArray& bytes) {
        if (importacao == QLatin1String("cid"))
            return ImportacaoCID().executa(Grava(QStringLiteral("cid.txt"), bytes)) ==
                   ImportacaoCID::Resultado::Sucesso;
        if (importacao == QLatin1String("unidades"))
            return ImportacaoUnidades().importa(Grava(QStringLiteral("unidades.txt"), bytes));
        if (importacao == QLatin1String("tabelas")) {
            const QString pasta = QFileInfo(Grava(QStringLiteral("tabelas/DESPESAA.TXT"), bytes)).path();
            Grava(QStringLiteral("tabelas/Fhonor.txt"), "10101013VISITA\r\n");
            const auto nuncaCancela = [](double, const QString&) { return false; };
            return ImportacaoTabelas().executa(pasta, nuncaCancela) ==
                   ImportacaoBrasindiceDbf::Resultado::Sucesso;
        }
        const QString final = ImportacaoBrasindiceTexto().executa(
            Grava(QStringLiteral("medicamentos.txt"), bytes),
            Grava(QStringLiteral("solucoes.txt"),
                  "\"1\",\"\",\"12345\",\"SORO\",\"1234\",\"FRASCO\",\"\"\r\n"),
            Grava(QStringLiteral("materiais.txt"),
                  "\"2\",\"\",\"12346\",\"GAZE\",\"1235\",\"PACOTE\",\"\"\r\n"));
        return final.startsWith(QStringLiteral("A importação foi concluída"));
    }

    // What was wrong in the import of the units file of the text the bytes choose, each of its
    // lines a unit (a code, the line's first 20 characters as the description, the next 9, or
    // "UN", as the abbreviation) written in the text's encoding: "" when the units stored are
    // those written (trimmed, a double quote stored as an apostrophe; `gravadas` then true) or
    // the file was refused.
    QString confereUnidades(QByteArrayView bytes, bool* gravadas = nullptr) {
        TextoEscrito t = EscreveTexto(bytes);
        QStringList esperadas;
        const auto campo = [](const QString& c) { return c.trimmed().replace(u'"', u'\''); };
        for (qsizetype i = 0; i < t.linhas.size(); ++i) {
            // Cut by characters: an emoji is not split.
            const QList<uint> c = t.linhas[i].toUcs4();
            const auto trecho = [&](qsizetype de, qsizetype n) {
                return QString::fromUcs4(reinterpret_cast<const char32_t*>(c.constData()) +
                                             std::min(de, c.size()),
                                         std::clamp<qsizetype>(c.size() - de, 0, n));
            };
            const QString codigo = QString::number(i % 1000).rightJustified(3, u'0');
            const QString descricao = trecho(0, 20).leftJustified(20);
            const QString abreviacao = c.size() > 20 ? trecho(20, 9) : QStringLiteral("UN");
            t.linhas[i] = codigo + descricao + abreviacao;
            esperadas << codigo + u'|' + campo(descricao) + u'|' + campo(abreviacao);
        }
        t.escreve();
        if (PareceUtf8(t) || PareceCp1252(t) || !importa(QStringLiteral("unidades"), t.arquivo))
            return {};
        const QString guardadas =
            bdPrestador
                .escalar(
                    QStringLiteral("SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || "
                                   "abreviacaoUnidade, char(10)) FROM (SELECT * FROM UnidadeMedida ORDER BY "
                                   "rowid)"))
                .toString();
        if (gravadas)
            *gravadas = guardadas == esperadas.join(u'\n');
        if (guardadas == esperadas.join(u'\n'))
            return {};
        return QStringLiteral("as unidades (%1) foram gravadas mudadas:\n  escritas:  %2\n  gravadas: %3")
            .arg(t.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"), esperadas.join(u'\n'),
                 guardadas);
    }

    // What was wrong in the import of arbitrary bytes: "" when the same bytes with a control
    // character planted in them were not imported (the bytes themselves may be or not).
    QString confere(const QString& importacao, QByteArrayView bytes) {
        importa(importacao, bytes.toByteArray());
        if (importa(importacao, ComLixo(bytes)))
            return QStringLiteral("a importação %1 levou o arquivo com lixo").arg(importacao);
        return {};
    }

private:
    bancada_critica::Bancada m_critica;
};

// The reader's fuzz targets, each named as the folder of its seeds and stored inputs.
inline const QStringList Alvos = {QStringLiteral("leitor-texto"),      QStringLiteral("leitor-bytes"),
                                  QStringLiteral("unidades-texto"),    QStringLiteral("importa-cid"),
                                  QStringLiteral("importa-unidades"),  QStringLiteral("importa-tabelas"),
                                  QStringLiteral("importa-brasindice")};

// What was wrong with an input of a target (see Alvos), "" when nothing: the check each fuzz
// target makes on every input, and the test that replays their seeds and stored inputs. The
// provider's folder of the imports is asked for only by a target that imports.
inline QString ConfereAlvo(const QString& alvo, QByteArrayView bytes,
                           const std::function<BancadaImportacao&()>& importacao) {
    if (alvo == QLatin1String("leitor-texto"))
        return ConfereTexto(bytes);
    if (alvo == QLatin1String("leitor-bytes"))
        return ConfereBytes(bytes);
    if (alvo == QLatin1String("unidades-texto"))
        return importacao().confereUnidades(bytes);
    if (alvo.startsWith(QLatin1String("importa-")))
        return importacao().confere(alvo.mid(8), bytes);
    return QStringLiteral("não há alvo %1").arg(alvo);
}

} // namespace zub::bancada_leitor
