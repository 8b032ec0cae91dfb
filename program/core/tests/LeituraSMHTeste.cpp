// The one line reader of the critiques and the report loaders: every line end (CR LF, CR, LF)
// and a last line without one, across the reader's blocks and beyond its buffer; a file that
// is missing (53) or cannot be read (75), a failed read never taken for the end of the file.
#include "plataforma/Erro.h"
#include "program/core/LeituraSMH.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <functional>

namespace zub::teste {
namespace {

using LeituraSMHTeste = AmbienteTeste;

namespace leitura_smh_teste {
QList<QByteArray> Linhas(LeituraSMH& l) {
    QList<QByteArray> r;
    while (auto x = l.proxima())
        r << QByteArray(x->data(), qsizetype(x->size()));
    return r;
}

// The lines as a plain byte-by-byte splitter sees them.
QList<QByteArray> Divide(const QByteArray& b) {
    QList<QByteArray> r;
    QByteArray atual;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' || b[i] == '\n') {
            r << atual;
            atual.clear();
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
                ++i;
        } else {
            atual += b[i];
        }
    }
    if (!atual.isEmpty())
        r << atual;
    return r;
}
} // namespace leitura_smh_teste
using namespace leitura_smh_teste;

TEST_F(LeituraSMHTeste, TodoFimDeLinha) {
    const struct {
        QByteArray conteudo;
        QList<QByteArray> linhas;
    } casos[] = {
        {"um\r\ndois\rtres\nquatro\r\n\r\ncinco", {"um", "dois", "tres", "quatro", "", "cinco"}},
        {"um\r\ndois\n\r\ntres", {"um", "dois", "", "tres"}},
        {"a\r\r\nb\n\nc\r", {"a", "", "b", "", "c"}},
        {"SMH\r\n", {"SMH"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : casos) {
        gravaArquivo(QStringLiteral("a.025"), c.conteudo);
        LeituraSMH l(caminho("a.025"));
        EXPECT_EQ(l.tamanho(), c.conteudo.size());
        EXPECT_EQ(Linhas(l), c.linhas) << c.conteudo.toStdString();
        EXPECT_TRUE(l.noFim());
    }
}

TEST_F(LeituraSMHTeste, CrLfPartidoEntreBlocos) {
    // The CR ends the reader's first block and its LF begins the next one.
    const qsizetype bloco = LeituraSMH::TamanhoBloco;
    QByteArray b(bloco - 1, 'x');
    b += "\r\nfim\r\n";
    gravaArquivo(QStringLiteral("b.025"), b);
    LeituraSMH l(caminho("b.025"));
    QList<qsizetype> tamanhos;
    while (auto x = l.proxima())
        tamanhos << qsizetype(x->size());
    EXPECT_EQ(tamanhos, (QList<qsizetype>{bloco - 1, 3}));
}

TEST_F(LeituraSMHTeste, LinhaMaiorQueOBuffer) {
    // A line longer than the reader's buffer comes whole, and so does the one after it.
    const QByteArray longa(3 * 1024 * 1024 + 17, 'x');
    gravaArquivo(QStringLiteral("c.075"), "a\r\n" + longa + "\r\nfim\r\n");
    LeituraSMH l(caminho("c.075"));
    EXPECT_EQ(l.proxima()->size(), 1u);
    EXPECT_EQ(l.proxima()->size(), std::size_t(longa.size()));
    EXPECT_EQ(*l.proxima(), "fim");
    EXPECT_FALSE(l.proxima());
}

TEST_F(LeituraSMHTeste, ArquivoDeVariosBlocosComFinsMisturados) {
    // Some 3 MiB of lines of 0 to 300 bytes with every kind of end, the three kinds also
    // alone: each read as a plain splitter reads it, through all three ways of reading.
    const QByteArray fins[] = {"\r\n", "\r", "\n"};
    for (int tipo = 0; tipo < 4; ++tipo) {
        QRandomGenerator g(7 + quint32(tipo));
        QByteArray b;
        while (b.size() < 3 * (1 << 20)) {
            b += QByteArray(g.bounded(301), char('A' + g.bounded(26)));
            b += fins[tipo < 3 ? tipo : g.bounded(3)];
        }
        b += "ultima";
        gravaArquivo(QStringLiteral("d.035"), b);
        const QList<QByteArray> esperadas = Divide(b);
        LeituraSMH vista(caminho("d.035"));
        EXPECT_EQ(Linhas(vista), esperadas) << tipo;
        LeituraSMH copia(caminho("d.035"));
        QList<QByteArray> copiadas;
        for (QByteArray linha; copia.proxima(linha);)
            copiadas << linha;
        EXPECT_EQ(copiadas, esperadas) << tipo;
        // In place: cleaning a line where it lies leaves the next one as it is.
        LeituraSMH noLugar(caminho("d.035"));
        QList<QByteArray> lidas;
        while (!noLugar.noFim()) {
            char* dados = nullptr;
            qsizetype tamanho = 0;
            ASSERT_TRUE(noLugar.proximaNoLugar(dados, tamanho));
            lidas << QByteArray(dados, tamanho);
            std::fill(dados, dados + tamanho, '#');
        }
        EXPECT_EQ(lidas, esperadas) << tipo;
    }
}

TEST_F(LeituraSMHTeste, LimpaNaPassagemQueAchaOFim) {
    // Quotes, apostrophes and bars become blanks in the line read, at every place around the
    // sixteen-byte steps and the line's end; the next line is left as it is (read without
    // cleaning) and a last line without an end is cleaned too.
    const auto limpa = [](QByteArray b) {
        for (char& c : b)
            if (c == '"' || c == '\'' || c == '|')
                c = ' ';
        return b;
    };
    for (const char* fim : {"\r\n", "\r", "\n", ""}) {
        for (int n = 0; n <= 40; ++n) {
            for (int pos = 0; pos < std::max(n, 1); ++pos) {
                QByteArray linha(n, 'x');
                if (n > 0)
                    linha[pos] = "\"'|"[pos % 3];
                const QByteArray seguinte = "a'b|c\"" + QByteArray(n % 20, '|');
                const QByteArray conteudo = linha + fim + (*fim ? seguinte : QByteArray());
                gravaArquivo(QStringLiteral("l.035"), conteudo);
                LeituraSMH l(caminho("l.035"));
                char* dados = nullptr;
                qsizetype tamanho = 0;
                if (n == 0 && !*fim) {
                    EXPECT_FALSE(l.proximaLimpa(dados, tamanho)); // an empty file
                    continue;
                }
                ASSERT_TRUE(l.proximaLimpa(dados, tamanho));
                EXPECT_EQ(QByteArray(dados, tamanho), limpa(linha)) << n << " " << pos;
                if (*fim) {
                    ASSERT_TRUE(l.proximaNoLugar(dados, tamanho));
                    EXPECT_EQ(QByteArray(dados, tamanho), seguinte) << n << " " << pos;
                }
            }
        }
    }
    // Some 3 MiB of lines of every end, with the cleaned characters, high bytes and a CR that
    // ends the reader's first block: each line as a plain splitter reads it, cleaned.
    QRandomGenerator g(11);
    const char alfabeto[] = "AZ09 \"'|\x80\xFF\r\n";
    QByteArray b(LeituraSMH::TamanhoBloco - 3, 'y');
    b += "'|\r\n";
    while (b.size() < 3 * (1 << 20))
        b += alfabeto[g.bounded(int(sizeof alfabeto) - 1)];
    b += "\"ultima'";
    gravaArquivo(QStringLiteral("m.035"), b);
    QList<QByteArray> esperadas;
    for (const QByteArray& linha : Divide(b))
        esperadas << limpa(linha);
    LeituraSMH l(caminho("m.035"));
    QList<QByteArray> lidas;
    char* dados = nullptr;
    qsizetype tamanho = 0;
    while (l.proximaLimpa(dados, tamanho))
        lidas << QByteArray(dados, tamanho);
    EXPECT_EQ(lidas, esperadas);
}

TEST_F(LeituraSMHTeste, LimpaParaUmBufferQueSeReaproveita) {
    // The cleaning read into the caller's array: each line whole and cleaned whatever the
    // array held before (a longer line, a shorter one, an empty one), and a copy the caller
    // kept of the line before is never written over.
    const QByteArray b =
        "longa 'linha' com |barras| e \"aspas\"\r\ncurta'\n\nx|\r\n" + QByteArray(300, '|') + "\n\"ultima";
    gravaArquivo(QStringLiteral("r.075"), b);
    LeituraSMH l(caminho("r.075"));
    const QList<QByteArray> esperadas = {
        "longa  linha  com  barras  e  aspas ", "curta ", "", "x ", QByteArray(300, ' '), " ultima"};
    QByteArray linha, guardada;
    QList<QByteArray> lidas;
    while (l.proximaLimpa(linha)) {
        if (!lidas.isEmpty()) {
            EXPECT_EQ(guardada, lidas.last());
        }
        lidas << QByteArray(linha.constData(), linha.size());
        guardada = linha; // shares the storage the next read would reuse
    }
    EXPECT_EQ(lidas, esperadas);
    EXPECT_EQ(guardada, esperadas.last());
}

TEST_F(LeituraSMHTeste, LimpezaIgualEmTodoPasso) {
    // The sixteen- and thirty-two-byte ways against the byte-by-byte one: the end found and the
    // bytes left, over runs of every length up to 100 with each kind of byte at every place.
    using namespace leitura_smh;
    const char especiais[] = {'\r', '\n', '"', '\'', '|', '\x80', '\xA2', '\xA7', '\x8D', 'x'};
    const auto confere = [](char* (*f)(char*, char*), QByteArray b, const char* nome) {
        QByteArray esperado = b;
        const qsizetype fimEsperado =
            FimLimpandoPorByte(esperado.data(), esperado.data() + esperado.size()) - esperado.data();
        const qsizetype fim = f(b.data(), b.data() + b.size()) - b.data();
        EXPECT_EQ(fim, fimEsperado) << nome << " " << b.toHex().toStdString();
        EXPECT_EQ(b, esperado) << nome << " " << b.toHex().toStdString();
    };
    QRandomGenerator g(3);
    for (int n = 0; n <= 100; ++n)
        for (int pos = 0; pos < n; ++pos)
            for (const char c : especiais) {
                QByteArray b(n, 'a');
                b[pos] = c;
                // A second special byte somewhere after, at random.
                if (pos + 1 < n)
                    b[pos + 1 + g.bounded(n - pos - 1)] = especiais[g.bounded(int(sizeof especiais))];
                confere(FimLimpando16, b, "16");
                if (Tem32())
                    confere(FimLimpando32, b, "32");
                confere(FimLimpando, b, "escolhido");
            }
}

TEST_F(LeituraSMHTeste, FalhasDeAberturaEDeLeitura) {
    QDir().mkpath(caminho("pasta.025"));
    const auto abre = [](const QString& c) { LeituraSMH l(c); };
    const auto le = [](const QString& c) {
        LeituraSMH l(c);
        QByteArray x;
        l.proxima(x);
    };
    const auto testaFim = [](const QString& c) {
        LeituraSMH l(c);
        l.noFim();
    };
    const struct {
        QString caminho;
        std::function<void(const QString&)> acao;
        int erro;
    } casos[] = {
        {caminho("nada.025"), abre, erros::ArquivoNaoEncontrado},
        {caminho("nada/SMH00001.025"), abre, erros::ArquivoNaoEncontrado},
        // A folder opens but cannot be read: an error, never an empty file.
        {caminho("pasta.025"), le, erros::AcessoNegado},
        {caminho("pasta.025"), testaFim, erros::AcessoNegado},
        // A file whose reading fails: the process's own memory from address 0.
        {QStringLiteral("/proc/self/mem"), le, erros::AcessoNegado},
    };
    for (const auto& c : casos) {
        int numero = 0;
        try {
            c.acao(c.caminho);
        } catch (const Erro& e) {
            numero = e.numero();
        }
        EXPECT_EQ(numero, c.erro) << c.caminho.toStdString();
    }
}

TEST_F(LeituraSMHTeste, FechadoNaoLeMais) {
    gravaArquivo(QStringLiteral("e.055"), "um\r\ndois\r\n");
    LeituraSMH l(caminho("e.055"));
    EXPECT_EQ(*l.proxima(), "um");
    l.fecha();
    EXPECT_FALSE(l.proxima());
    EXPECT_TRUE(l.noFim());
}

} // namespace
} // namespace zub::teste
