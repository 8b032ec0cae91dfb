// The line reader's readings before the first line is handed out: what the caller can store of
// each line weighed both ways in the reading that decides the encoding, each line once; the
// caller told of those readings as they go (and able to stop them); a file read again with its
// encoding decided once.
#include "program/core/LeitorLinhas.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

#include <algorithm>
#include <optional>

using namespace zub;
using namespace zub::teste;

namespace {

// "SÓD." in UTF-8 reads "SÃ“D." in Windows-1252: a pair both read as table text, which no word
// decides, so a file holding it and nothing that decides is asked about.
const QByteArray Indeciso = "S\xC3\x93"
                            "D.";

class PreLeitura : public AmbienteTeste {
protected:
    QString grava(const QList<QByteArray>& linhas, const QByteArray& fim = "\r\n") {
        QByteArray bytes;
        for (const QByteArray& l : linhas)
            bytes += l + fim;
        gravaArquivo("arquivo.txt", bytes);
        return caminho("arquivo.txt");
    }
    static QStringList Ordenadas(QStringList l) {
        std::sort(l.begin(), l.end());
        return l;
    }
    static QStringList LeTudo(LeitorLinhas& leitor) {
        QStringList r;
        for (QString l; leitor.proxima(l);) {
            r << l;
            EXPECT_EQ(leitor.numero(), r.size());
        }
        return r;
    }
};

// The texts the caller's GuardaLinha is asked about, before the question: each line in each
// reading that can still be read, once (a line of ASCII once for both), the lines before the
// first undecided one included; none while the lines are handed out. A reading that the lines
// already make a file of both is not weighed. The characters of 1 to 4 bytes stand at every
// offset of a line, so that each is read as its bytes are.
TEST_F(PreLeitura, CadaLinhaPesadaUmaVezEmCadaLeituraPossivel) {
    const auto latin1 = [](const QByteArray& b) { return QString::fromLatin1(b); };
    struct Caso {
        const char* nome;
        QList<QByteArray> linhas;
        QStringList pesadas;
        bool soUtf8 = false; // Windows-1252's reading makes a file of both
    };
    QList<Caso> casos;
    {
        // Every line undecided or ASCII: both readings weighed.
        Caso c{"ambas", {"CODIGO;DESCRICAO", "0001;AMPOLA"}, {}};
        for (int k = 0; k <= 40; ++k)
            c.linhas << QByteArray(k, 'A') + ' ' + Indeciso + ' ' + QByteArray(40 - k, 'B');
        c.linhas << "FIM";
        for (const QByteArray& l : c.linhas) {
            const bool ascii = std::all_of(l.begin(), l.end(), [](char b) { return uchar(b) < 0x80; });
            c.pesadas << (ascii ? QStringList{latin1(l)} : QStringList{TextoDeUtf8(l), DeCp1252(l)});
        }
        casos << c;
    }
    {
        // The first line undecided, the others of UTF-8 alone: from the second on only UTF-8's
        // reading can be read.
        Caso c{"so utf-8", {"CLORETO " + Indeciso + " 10ML"}, {}, true};
        c.pesadas << TextoDeUtf8(c.linhas[0]) << DeCp1252(c.linhas[0]);
        const QList<QByteArray> caracteres = {"a\xC3\xA7\xC3\xA3o", "\xE2\x82\xAC", "\xF0\x9F\x92\x8A"};
        for (const QByteArray& ch : caracteres)
            for (int k = 0; k <= 34; ++k) {
                c.linhas << QByteArray(k, 'X') + ' ' + ch + ' ' + QByteArray(34 - k, 'Y');
                c.pesadas << TextoDeUtf8(c.linhas.last());
            }
        casos << c;
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList pesadas;
        qsizetype pesadasNaPergunta = -1;
        LeitorLinhas leitor(
            grava(c.linhas),
            [&](const LeiturasDuvidosas& d) {
                pesadasNaPergunta = pesadas.size();
                EXPECT_EQ(d.unica.has_value(), c.soUtf8);
                return std::optional(Codificacao::Utf8);
            },
            [&](const QString& texto) {
                pesadas << texto;
                return QString();
            });
        EXPECT_EQ(pesadasNaPergunta, pesadas.size());
        EXPECT_EQ(Ordenadas(pesadas), Ordenadas(c.pesadas));
        QStringList esperadas;
        for (const QByteArray& l : c.linhas)
            esperadas << TextoDeUtf8(l);
        EXPECT_EQ(LeTudo(leitor), esperadas);
        EXPECT_EQ(pesadas.size(), pesadasNaPergunta);
    }
}

// A file of UTF-8 by its mark handed out as its bytes read (TextoDeUtf8: a mark that starts a
// line after the first is a character of it): characters of 1 to 4 bytes at every offset of
// lines of every length around 16 bytes and their multiples.
TEST_F(PreLeitura, LinhasDeUtf8EntreguesComoOsBytesDizem) {
    QList<QByteArray> linhas;
    const QList<QByteArray> caracteres = {"Z", "\xC3\x89", "\xE2\x82\xAC", "\xF0\x9F\x92\x8A",
                                          "\xEF\xBB\xBF"};
    for (const QByteArray& ch : caracteres)
        for (int antes = 0; antes <= 33; ++antes)
            for (const int depois : {0, 1, 15, 16, 17})
                linhas << QByteArray(antes, 'a') + ch + QByteArray(depois, 'b') + ch;
    QByteArray bytes = "\xEF\xBB\xBF";
    for (const QByteArray& l : linhas)
        bytes += l + "\n";
    gravaArquivo("arquivo.txt", bytes);
    LeitorLinhas leitor(caminho("arquivo.txt"));
    ASSERT_TRUE(leitor.utf8());
    QStringList esperadas;
    for (const QByteArray& l : linhas)
        esperadas << TextoDeUtf8(l);
    const QStringList lidas = LeTudo(leitor);
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (qsizetype i = 0; i < lidas.size(); ++i)
        EXPECT_EQ(lidas[i], esperadas[i]) << linhas[i].toHex().toStdString();
}

// Why a reading cannot be stored names the first line it cannot: one before the first undecided
// line (weighed after the first reading), or after it. In a file of CR LF lines a CR alone is
// inside its line: the line is weighed whole, as it is handed out.
TEST_F(PreLeitura, LeituraQueNaoPodeSerGuardadaNomeiaSuaPrimeiraLinha) {
    // No line of fewer than 6 characters, nor one holding "Ã".
    const GuardaLinha guarda = [](const QString& l) {
        if (l.size() < 6)
            return QStringLiteral("curta.");
        return l.contains(QChar(0xC3)) ? QStringLiteral("traz Ã.") : QString();
    };
    const QByteArray linha = "XX " + Indeciso + " YY";
    const struct {
        const char* nome;
        QByteArray bytes;
        std::optional<Codificacao> unica; // the reading offered alone
        QString porQue;                   // why not the other; or the refusal's end
    } casos[] = {
        {"antes da indecisa", "ABCDEFG\r\nAB\r\n" + linha + "\r\nCD\r\n", std::nullopt,
         "Em UTF-8, linha 2: curta. Em Windows-1252, linha 2: curta."},
        {"depois da indecisa", "ABCDEFG\r\n" + linha + "\r\nCD\r\n", std::nullopt,
         "Em UTF-8, linha 3: curta. Em Windows-1252, linha 2: traz Ã."},
        {"so uma", "ABCDEFG\r\n" + linha + "\r\n", Codificacao::Utf8, "linha 2: traz Ã."},
        {"cr sozinho dentro da linha", "ABCDEFG\r\nAB\rCD" + linha + "\r\nEFGHIJ\r\n", Codificacao::Utf8,
         "linha 2: traz Ã."},
        {"cr sozinho dentro da linha indecisa", "ABCDEFG\r\n" + linha + "\rAB\r\nEFGHIJ\r\n",
         Codificacao::Utf8, "linha 2: traz Ã."},
        {"cr sozinho termina linha", "ABCDEFG\rAB\rCD" + linha + "\r", std::nullopt,
         "Em UTF-8, linha 2: curta. Em Windows-1252, linha 2: curta."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravaArquivo("arquivo.txt", c.bytes);
        std::optional<LeiturasDuvidosas> perguntada;
        try {
            LeitorLinhas leitor(
                caminho("arquivo.txt"),
                [&](const LeiturasDuvidosas& d) {
                    perguntada = d;
                    return std::optional<Codificacao>();
                },
                guarda);
            ADD_FAILURE() << "lido";
        } catch (const Erro& e) {
            if (c.unica) {
                EXPECT_EQ(e.numero(), LeitorLinhas::Cancelado) << e.descricao().toStdString();
                ASSERT_TRUE(perguntada.has_value());
                ASSERT_TRUE(perguntada->unica.has_value());
                EXPECT_EQ(perguntada->unica->codificacao, *c.unica);
                EXPECT_EQ(perguntada->unica->porQueNaoAOutra, c.porQue);
            } else {
                EXPECT_FALSE(perguntada.has_value());
                EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
                EXPECT_TRUE(e.descricao().endsWith(c.porQue)) << e.descricao().toStdString();
            }
        }
    }
}

// A file of some size: the caller is told of the readings before the question as they go, from
// the start to the end of the file and never a block and a half apart, and not of the lines
// handed out; a file of a block or less goes untold. Told of a file its bytes decide as well.
TEST_F(PreLeitura, AvisadoDasLeiturasAntesDaPergunta) {
    QList<QByteArray> indecisas, decididas;
    for (int i = 0; i < 60000; ++i) {
        indecisas << "A" + QByteArray::number(i).rightJustified(5, '0') + ";CLORETO " + Indeciso +
                         " SOLUCAO INJETAVEL 10ML";
        decididas << "A" + QByteArray::number(i).rightJustified(5, '0') +
                         ";SOLU\xC3\x87\xC3\x83O INJET\xC3\x81VEL";
    }
    const struct {
        const char* nome;
        QList<QByteArray> linhas;
        bool pergunta;
    } casos[] = {{"indecisa", indecisas, true}, {"decidida", decididas, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = grava(c.linhas);
        const qint64 tamanho = QFile(arquivo).size();
        ASSERT_GT(tamanho, 4 * LeitorLinhas::BlocoAviso);
        QList<std::pair<qint64, qint64>> avisos;
        qsizetype avisosNaPergunta = -1;
        LeitorLinhas leitor(
            arquivo,
            [&](const LeiturasDuvidosas&) {
                avisosNaPergunta = avisos.size();
                return std::optional(Codificacao::Utf8);
            },
            {},
            [&](qint64 lidos, qint64 total) {
                avisos.append({lidos, total});
                return false;
            });
        EXPECT_EQ(avisosNaPergunta >= 0, c.pergunta);
        const qsizetype noConstrutor = avisos.size();
        // The first reading, up to the question (or to the end of the constructor).
        const qsizetype primeira = c.pergunta ? avisosNaPergunta : noConstrutor;
        ASSERT_GE(primeira, 2);
        qint64 anterior = 0;
        for (qsizetype i = 0; i < primeira; ++i) {
            EXPECT_EQ(avisos[i].second, tamanho);
            EXPECT_GT(avisos[i].first, anterior);
            EXPECT_LE(avisos[i].first - anterior, LeitorLinhas::BlocoAviso * 5 / 2);
            anterior = avisos[i].first;
        }
        EXPECT_GE(anterior, tamanho - LeitorLinhas::BlocoAviso);
        EXPECT_LE(anterior, tamanho);
        EXPECT_EQ(LeTudo(leitor).size(), c.linhas.size());
        EXPECT_EQ(avisos.size(), noConstrutor);
    }
    // A small file: none.
    int avisos = 0;
    LeitorLinhas pequeno(
        grava({"CLORETO " + Indeciso}),
        [](const LeiturasDuvidosas&) { return std::optional(Codificacao::Utf8); }, {},
        [&](qint64, qint64) {
            ++avisos;
            return false;
        });
    EXPECT_EQ(avisos, 0);
}

// A reading stopped by the caller raises Erro Interrompido, nothing asked, whenever it stops.
TEST_F(PreLeitura, LeituraInterrompidaNaoPergunta) {
    QList<QByteArray> linhas;
    for (int i = 0; i < 30000; ++i)
        linhas << "A" + QByteArray::number(i).rightJustified(5, '0') + ";CLORETO " + Indeciso +
                      " 10ML AMPOLA";
    const QString arquivo = grava(linhas);
    for (const int para : {1, 2, 3}) {
        SCOPED_TRACE(para);
        int avisos = 0, perguntas = 0;
        try {
            LeitorLinhas leitor(
                arquivo,
                [&](const LeiturasDuvidosas&) {
                    ++perguntas;
                    return std::optional(Codificacao::Utf8);
                },
                {}, [&](qint64, qint64) { return ++avisos == para; });
            ADD_FAILURE() << "lido";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), LeitorLinhas::Interrompido);
            EXPECT_EQ(e.descricao(), arquivo + ": a leitura do arquivo foi interrompida.");
        }
        EXPECT_EQ(avisos, para);
        EXPECT_EQ(perguntas, 0);
    }
}

// A long file changed after its encoding was decided, in a line of its first piece, of a piece
// in the middle, or of its last: refused at that line as its lines are handed out, wherever the
// pieces around it are still those of the first reading; rewritten with the same bytes, read
// whole. In a file of CR LF lines each holding a CR alone, the same.
TEST_F(PreLeitura, LinhaMudadaDeArquivoLongoRecusadaNaSuaLinha) {
    for (const QByteArray& meio : {QByteArray(" "), QByteArray("\r")}) {
        SCOPED_TRACE(meio.toHex().toStdString());
        QList<QByteArray> linhas;
        for (int i = 0; i < 12000; ++i)
            linhas << "A" + QByteArray::number(i).rightJustified(5, '0') +
                          ";SOLU\xC3\x87\xC3\x83O INJET\xC3\x81VEL" + meio + "LINHA";
        QByteArray antes;
        for (const QByteArray& l : linhas)
            antes += l + "\r\n";
        ASSERT_GT(antes.size(), 6 * 64 * 1024);
        for (const int mudada : {0, 100, 3000, 9500, 11990}) {
            SCOPED_TRACE(mudada);
            gravaArquivo("arquivo.txt", antes);
            LeitorLinhas leitor(caminho("arquivo.txt"));
            ASSERT_TRUE(leitor.utf8());
            QList<QByteArray> depois = linhas;
            // Windows-1252's bytes, as many.
            if (mudada > 0)
                depois[mudada].replace("SOLU\xC3\x87\xC3\x83O", "SOLU\xC7\xC3OXX");
            QByteArray bytes;
            for (const QByteArray& l : depois)
                bytes += l + "\r\n";
            ASSERT_EQ(bytes.size(), antes.size());
            gravaArquivo("arquivo.txt", bytes);
            QStringList lidas;
            try {
                for (QString l; leitor.proxima(l);)
                    lidas << l;
                EXPECT_EQ(mudada, 0);
            } catch (const Erro& e) {
                EXPECT_EQ(e.descricao(), caminho("arquivo.txt") +
                                             QStringLiteral(", linha %1: ").arg(mudada + 1) +
                                             LeitorLinhas::TextoMudouNaLeitura());
            }
            const int lidasEsperadas = mudada > 0 ? mudada : 12000;
            ASSERT_EQ(lidas.size(), lidasEsperadas);
            for (int i = 0; i < lidasEsperadas; i += 997)
                EXPECT_EQ(lidas[i], QString::fromUtf8(linhas[i]));
        }
    }
}

// Read again, a file whose bytes are those decided on is read as it was decided (or answered),
// nothing weighed or asked again; one whose bytes changed is decided anew, as a new reader of
// its path decides it; one gone is refused as a new reader refuses it.
TEST_F(PreLeitura, ReleituraSoDecideDeNovoOQueMudou) {
    const QByteArray indecisa = "CLORETO " + Indeciso + " 10ML";
    const QString arquivo = grava({"A00;" + indecisa, "B00;AMPOLA"});
    int perguntas = 0, pesadas = 0;
    std::optional<LeiturasDuvidosas> pergunta;
    LeitorLinhas leitor(
        arquivo,
        [&](const LeiturasDuvidosas& d) {
            ++perguntas;
            pergunta = d;
            return std::optional(Codificacao::Cp1252);
        },
        [&](const QString&) {
            ++pesadas;
            return QString();
        });
    leitor.recusaLixo({});
    const QStringList comoRespondido = {"A00;" + DeCp1252(indecisa), "B00;AMPOLA"};
    EXPECT_EQ(LeTudo(leitor), comoRespondido);
    ASSERT_EQ(perguntas, 1);
    const int pesadasAntes = pesadas;
    const quint64 resumo = pergunta->resumo;

    // The same bytes, twice: as answered.
    for (int vez = 0; vez < 2; ++vez) {
        leitor.releia();
        EXPECT_EQ(LeTudo(leitor), comoRespondido);
    }
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(pesadas, pesadasAntes);

    // Another undecided file: asked again, about its own bytes.
    grava({"A00;" + indecisa, "C00;" + indecisa});
    leitor.releia();
    EXPECT_EQ(perguntas, 2);
    EXPECT_NE(pergunta->resumo, resumo);
    EXPECT_EQ(LeTudo(leitor), QStringList({"A00;" + DeCp1252(indecisa), "C00;" + DeCp1252(indecisa)}));

    // Bytes that decide: read as they say, nothing asked; junk still refused.
    grava({"A00;SOLU\xC3\x87\xC3\x83O", "B00;AMPOLA"});
    leitor.releia();
    EXPECT_EQ(perguntas, 2);
    EXPECT_TRUE(leitor.utf8());
    EXPECT_EQ(LeTudo(leitor), QStringList({"A00;SOLUÇÃO", "B00;AMPOLA"}));
    grava({"A00;SOLU\xC3\x87\xC3\x83O", "B00;AMP\x1BOLA"});
    leitor.releia();
    QString l;
    EXPECT_TRUE(leitor.proxima(l));
    try {
        leitor.proxima(l);
        ADD_FAILURE() << "lida " << l.toStdString();
    } catch (const Erro& e) {
        EXPECT_EQ(e.descricao(),
                  arquivo + ", linha 2: a linha traz o caractere de controle 0x1B, que não é texto.");
    }

    // Gone.
    QFile::remove(arquivo);
    try {
        leitor.releia();
        ADD_FAILURE() << "relido";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
        EXPECT_EQ(e.descricao(), arquivo + ": o arquivo não foi encontrado.");
    }
}

} // namespace
