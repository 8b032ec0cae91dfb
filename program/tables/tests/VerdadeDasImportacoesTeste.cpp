// The expense table and the units imports judged by the truth, the stored text read back from
// the database: realistic tables (program/core/tests/TabelasVerdadeiras.h) are stored as written
// without a question where the spelling dictionary is installed; hard but real ones (a word of
// Asia or a PDF ligature beside an accented word, "MÄ°" in Windows-1252, two sources) are stored
// as written, or asked with the text as written shown and, answered with the truth, stored as
// written, or refused with the table as it was. Never stored changed.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/tests/ApoioTabelas.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>

using namespace zub;
using namespace zub::teste;
using namespace zub::teste::tabelas_verdadeiras;

namespace {

class VerdadeDasImportacoes : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        QDir().mkpath(caminho("tabelas"));
        escreveBytes("tabelas/Fhonor.txt", "10101013VISITA\r\n");
    }

    // An import of a text whose lines are the file's lines, each as written in the text's
    // encoding: how it runs, what its table holds, and the table's rows of the text as written.
    struct Importacao {
        const char* nome;
        QString arquivo;
        std::function<bool()> importa;
        QString tabela;
        std::function<Escrito(Escrito)> comoArquivo; // the text's lines made the file's
        std::function<QStringList(const Escrito&)> guardadas;
    };
    QList<Importacao> importacoes() {
        const QString pasta = caminho("tabelas/");
        return {
            {"despesas", pasta + "DESPESAA.TXT",
             [pasta] {
                 return ImportacaoTabelas().executa(pasta, [](double, const QString&) { return false; }) ==
                        ImportacaoBrasindiceDbf::Resultado::Sucesso;
             },
             "SELECT group_concat(CdDespesa || '|' || DsDespesa, char(10)) FROM (SELECT * FROM TabDespesa "
             "WHERE CdDespesa <> '10101013' ORDER BY CdDespesa)",
             [](Escrito e) {
                 for (qsizetype i = 0; i < e.linhas.size(); ++i)
                     e.linhas[i] = QString::number(20000001 + i) + e.linhas[i].left(100);
                 return e;
             },
             [](const Escrito& e) {
                 QStringList r;
                 for (const QString& l : e.linhas)
                     r << l.left(8) + u'|' + (l.size() > 8 ? l.mid(8) : QStringLiteral(" "));
                 return r;
             }},
            {"unidades", caminho("u.txt"), [this] { return ImportacaoUnidades().importa(caminho("u.txt")); },
             "SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade, "
             "char(10)) "
             "FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)",
             [](Escrito e) {
                 for (qsizetype i = 0; i < e.linhas.size(); ++i)
                     if (!e.linhas[i].contains(QRegularExpression(QStringLiteral("^\\d{3}\\D"))))
                         e.linhas[i] = EmUnidade(int(i) + 1, e.linhas[i]);
                 return e;
             },
             [](const Escrito& e) {
                 QStringList r;
                 for (const QString& l : e.linhas)
                     r << UnidadeGuardada(l);
                 return r;
             }},
        };
    }

    // What went wrong, by the truth, importing the text through `imp`, the question answered as
    // the truth says ("Sim" UTF-8, "Não" Windows-1252, "Cancelar" for a file of two sources; where
    // one reading alone is offered, "Sim" where it is the truth, else "Não"):
    // "" when the table holds the text as written, or (not imported) the table as it was; and
    // where asked, the question shows the text as written among the readings of each line shown.
    // `perguntado` whether the question was asked, `gravado` whether the text was stored.
    QString importa(const Importacao& imp, const Escrito& escrito, bool& perguntado, bool& gravado) {
        const Escrito e = imp.comoArquivo(escrito);
        bdPrestador.executa(QStringLiteral("DELETE FROM TabDespesa"));
        bdPrestador.executa(QStringLiteral("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')"));
        bdPrestador.executa(QStringLiteral("DELETE FROM UnidadeMedida"));
        bdPrestador.executa(QStringLiteral("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')"));
        const QString antes = texto(imp.tabela);
        escreveBytes(imp.arquivo.mid(caminho("").size()), e.bytes());
        const auto fonte = e.umaFonte();
        dialogos().limpa();
        respondeAVerdade(fonte);
        const bool importado = imp.importa();
        const auto pergunta = perguntaCodificacao();
        perguntado = pergunta.has_value();
        m_mostradas = perguntado ? pergunta->second : QString();
        m_perguntaConhecida = false;
        const QString depois = texto(imp.tabela);
        QString esperada = imp.guardadas(e).join(u'\n');
        if (QString(imp.nome) == QLatin1String("despesas"))
            esperada = QStringLiteral("00000701|ANTIGA\n") + esperada;
        gravado = importado && depois == esperada;
        if (perguntado) {
            // Each line shown, in the encoding it was written in, is the line as written.
            static const QRegularExpression mostrada(
                QStringLiteral("^Linha (\\d+) em (UTF-8|Windows-1252): (.*)$"),
                QRegularExpression::MultilineOption);
            QList<qint64> numeros;
            for (auto m = mostrada.globalMatch(pergunta->second); m.hasNext();) {
                const auto l = m.next();
                const qsizetype i = l.captured(1).toLongLong() - 1;
                if (!numeros.contains(i + 1))
                    numeros << i + 1;
                if (i < 0 || i >= e.linhas.size())
                    return QStringLiteral("a pergunta mostra a linha %1, que o arquivo não tem").arg(i + 1);
                if ((l.captured(2) == QLatin1String("UTF-8")) == e.utf8[i] && l.captured(3) != e.linhas[i])
                    return QStringLiteral("a pergunta não mostra a linha %1 como escrita: %2")
                        .arg(i + 1)
                        .arg(l.captured(0));
            }
            m_perguntaConhecida = !pergunta->second.contains(QStringLiteral("... e mais")) &&
                                  PerguntasConhecidasEm(e.linhas, numeros);
        }
        if (!importado)
            return depois == antes ? QString()
                                   : QStringLiteral("não importado, a tabela mudou: %1").arg(depois);
        if (depois != esperada)
            return QStringLiteral("gravado mudado%1: %2")
                .arg(perguntado ? QStringLiteral(" depois da pergunta") : QString(), depois);
        return {};
    }

    // Each text through each import, with the dictionary and without it: the failures (printed
    // as the reader's tests print theirs); with `reais`, a question where the dictionary is
    // installed, or a text not stored, is one too.
    QStringList importaTodos(const char* grupo, const QList<Escrito>& textos, bool reais) {
        QStringList falhas;
        const QString instalado = leitor_linhas::DicionarioPtBr();
        for (const bool comDicionario : {true, false}) {
            leitor_linhas::UsaDicionarioPtBr(comDicionario ? instalado : caminho("nenhum/pt_BR"));
            for (const Importacao& imp : importacoes())
                for (const Escrito& t : textos) {
                    bool perguntado = false, gravado = false;
                    QString falha = importa(imp, t, perguntado, gravado);
                    if (falha.isEmpty() && reais && comDicionario && perguntado && !m_perguntaConhecida)
                        falha = QStringLiteral("perguntado com o dicionário: ") + m_mostradas;
                    if (falha.isEmpty() && reais && !gravado)
                        falha = QStringLiteral("não gravado: ") + dialogos().mensagens().join(u'|');
                    if (falha.isEmpty())
                        continue;
                    const QString linha =
                        QStringLiteral("VERDADE\t%1 (%2)\t%3\t%4\t%5\t%6")
                            .arg(QString::fromUtf8(grupo), QString::fromUtf8(imp.nome), t.como(),
                                 comDicionario ? QStringLiteral("com dicionário")
                                               : QStringLiteral("sem dicionário"),
                                 t.linhas.join(QStringLiteral(" ⏎ ")),
                                 QString(falha).replace(u'\n', QStringLiteral(" ⏎ ")));
                    std::printf("%s\n", qPrintable(linha));
                    falhas << linha;
                }
        }
        leitor_linhas::UsaDicionarioPtBr(instalado);
        return falhas;
    }

private:
    QString m_mostradas;              // the lines the last question showed, both ways
    bool m_perguntaConhecida = false; // each of them holds a known question of the reader's
};

// Realistic tables, each written in UTF-8 without the mark and in Windows-1252, as expense
// tables and units files: stored as written, without a question where the dictionary is
// installed. The units files are tables of units whose abbreviation follows its own word.
TEST_F(VerdadeDasImportacoes, TabelasReaisGravadasComoEscritas) {
    QList<Escrito> textos;
    for (std::uint32_t semente = 0; semente < 40; ++semente) {
        Escolhas e(500000 + semente);
        const QStringList linhas = TabelaReal(e);
        textos << Escrito::Em(linhas, true) << Escrito::Em(linhas, false);
    }
    for (std::uint32_t semente = 0; semente < 10; ++semente) {
        Escolhas e(600000 + semente);
        QStringList linhas;
        for (int i = 1; i <= 8; ++i)
            linhas << LinhaReal(e, Forma::Unidade, static_cast<Caixa>(e.ate(3)), i);
        textos << Escrito::Em(linhas, true) << Escrito::Em(linhas, false);
    }
    const QStringList falhas = importaTodos("importação real", textos, true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

// The hard texts real tables hold (a word of Asia or a ligature beside an accented word, alone
// in a line, "MÄ°" in Windows-1252, two sources...): stored as written, or asked with the text
// shown and stored as written when told the truth, or not imported, the table as it was.
TEST_F(VerdadeDasImportacoes, TextosDificeisNuncaGravadosMudados) {
    const QStringList falhas = importaTodos("importação difícil", Adversarios(), false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

// Realistic tables holding words of other scripts (Persian, Urdu, Armenian, Arabic, Syriac,
// Hebrew, Greek, Russian, phonetic, Vietnamese, of Asia) beside Portuguese names, in UTF-8 or
// each line in its own encoding: stored as written, or asked with the text shown and stored as
// written when told the truth, or not imported, the table as it was. Never stored changed.
TEST_F(VerdadeDasImportacoes, TabelasDeOutrasEscritasNuncaGravadasMudadas) {
    QList<Escrito> textos;
    for (std::uint32_t semente = 0; semente < 60; ++semente) {
        Escolhas e(2500000 + semente);
        textos << TabelaDeOutrasEscritas(e);
    }
    const QStringList falhas = importaTodos("importação de outras escritas", textos, false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

} // namespace
