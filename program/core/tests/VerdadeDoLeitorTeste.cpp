// The line reader judged by the truth, not by its own word lists: a table made (realistic, or
// hard but real), written in an encoding, read back: the same text, or the user asked with the
// text as written among the readings shown, or the file refused; never a different text read
// without a question. Realistic tables read as written without a question where the spelling
// dictionary is installed; without it, as written or asked, the question naming the dictionary.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "testsupport/AmbienteTeste.h"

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
    QStringList julgaTodos(const char* grupo, const QList<Escrito>& escritos, bool reais) {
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
                const QString falha = reais ? FalhaDeTabelaReal(j, comDicionario) : j.falha;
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

} // namespace
