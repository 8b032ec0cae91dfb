// The reference-table imports a clerk's table goes through (the expense and fee codes, the
// Brasíndice text export, the units of measure, the dBase expense table), each as its file or
// table is written, and the text of a line as its program saved it (a DOS page or Windows-1252):
// what the tests that judge whole tables by the truth share.
#pragma once

#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"
#include "program/tables/tests/PaginaDoSistema.h"

#include <QDir>

#include <optional>

namespace zub::teste::importacoes_reais {

// Where a table comes from: a DOS program (its page as the system's converter names it) or a
// Windows program.
enum class Origem { Dos850, Dos860, Dos437, Windows1252 };

inline const char* PaginaDe(Origem o) {
    switch (o) {
    case Origem::Dos850:
        return "CP850";
    case Origem::Dos860:
        return "CP860";
    case Origem::Dos437:
        return "CP437";
    case Origem::Windows1252:
        return "CP1252";
    }
    return "";
}

// The text as its program saved it, character by character: the bytes, and the text they stand
// for (a DOS program of a page without a letter writes "?" in its place: DOS 437 "SOLUÇ?O").
struct Salvo {
    QByteArray bytes;
    QString verdade;
};
inline Salvo Salva(const QString& texto, Origem origem) {
    Salvo s;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QString c = texto.mid(i, 1);
        if (origem == Origem::Windows1252) {
            EXPECT_TRUE(tabelas_verdadeiras::CabeEmCp1252(c)) << qPrintable(texto);
            s.bytes += ParaCp1252(c);
            s.verdade += c;
        } else if (const auto b = NaPagina(c, PaginaDe(origem))) {
            s.bytes += *b;
            s.verdade += c;
        } else {
            s.bytes += '?';
            s.verdade += u'?';
        }
    }
    return s;
}

// The imports a table goes through.
enum class Importacao { Despesas, Honorarios, Brasindice, Unidades, DbaseDespesas };
inline constexpr Importacao kImportacoes[] = {Importacao::Despesas, Importacao::Honorarios,
                                              Importacao::Brasindice, Importacao::Unidades,
                                              Importacao::DbaseDespesas};

inline QString NomeDe(Importacao i) {
    static const QStringList nomes = {"despesas", "honorários", "Brasíndice", "unidades",
                                      "dBase de despesas"};
    return nomes.value(int(i));
}

// The fields an import stores of a line, as typed: a description (of up to 100 characters, the
// second column after a blank); a medicine of up to 40 characters and its presentation; a unit of
// up to 20 characters and its abbreviation of up to 9.
inline QStringList CamposDe(Importacao imp, const QString& texto, const QString& complemento) {
    const QString sem = complemento.isEmpty() ? QStringLiteral("UN") : complemento;
    switch (imp) {
    case Importacao::Despesas:
    case Importacao::Honorarios:
    case Importacao::DbaseDespesas:
        return {(complemento.isEmpty() ? texto : texto + u' ' + complemento).left(100).trimmed()};
    case Importacao::Brasindice:
        return {texto.left(40).trimmed(),
                (complemento.isEmpty() ? QStringLiteral("CX 10 AMP X 2 ML") : complemento).left(60)};
    case Importacao::Unidades:
        return {texto.left(20).trimmed(), sem.left(9).trimmed()};
    }
    return {};
}

// How the rows an import stored differ from the rows as written (each as its fields): the first
// row stored otherwise, or how many rows were stored.
inline QString GravadaMudada(const QList<QStringList>& guardadas, const QList<QStringList>& verdade) {
    for (qsizetype i = 0; i < verdade.size(); ++i)
        if (guardadas.value(i) != verdade[i])
            return QStringLiteral("gravada mudada com sucesso: a linha %1 como \"%2\", escrita \"%3\"")
                .arg(i + 1)
                .arg(guardadas.value(i).join(u'|'), verdade[i].join(u'|'));
    return QStringLiteral("gravada com %1 linhas de %2").arg(guardadas.size()).arg(verdade.size());
}

// Writes a table's lines as the file (one line of the file a line of the table) or the dBase
// table of an import, imports it, and reads back what it stored.
class ImportacoesReais : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        ASSERT_TRUE(QDir().mkpath(caminho("tabelas")));
        ASSERT_TRUE(QDir().mkpath(caminho("dbf")));
        escreveBytes("solucoes.txt", "\"1\",\"L\",\"12345\",\"SORO\",\"Z234\",\"FRASCO\",\"\"\r\n");
        escreveBytes("materiais.txt", "\"2\",\"L\",\"12346\",\"GAZE\",\"Z235\",\"PACOTE\",\"\"\r\n");
    }

    // Every table the imports touch, emptied but for an old row in the two that keep one.
    static void Esvazia() {
        for (const char* t :
             {"UnidadeMedida", "TabDespesa", "TabHonorario", "AbaMedi", "AbaApre", "AbaPrecSol"})
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')");
    }
    // Every row of the tables the imports touch: a refused import leaves them all as they were.
    static QString Tudo() {
        QString r;
        for (const char* sql :
             {"SELECT group_concat(CdDespesa || '|' || DsDespesa, char(10)) FROM TabDespesa",
              "SELECT group_concat(CdHonorario || '|' || DsHonorario, char(10)) FROM TabHonorario",
              "SELECT group_concat(Med_Codi || '|' || Med_Desc, char(10)) FROM AbaMedi",
              "SELECT group_concat(Apr_Codi || '|' || Apr_Desc, char(10)) FROM AbaApre",
              "SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade, "
              "char(10)) FROM UnidadeMedida"})
            r += texto(QString::fromLatin1(sql)) + u'\n';
        return r;
    }

    // The table's lines, each as its fields were saved, written in the file (or files) of the import
    // and imported: whether the import ended well.
    // A text file starts with `marca`; the dBase table's header names the page of its `driver` byte.
    bool importa(Importacao imp, const QList<QList<QByteArray>>& linhas, const QByteArray& marca = {},
                 quint8 driver = 0x00) {
        QByteArray b = marca;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const QList<QByteArray>& c = linhas[i];
            const QByteArray n = QByteArray::number(i).rightJustified(3, '0');
            switch (imp) {
            case Importacao::Despesas:
            case Importacao::Honorarios:
                b += QByteArray::number(20000001 + i) + c[0] + "\r\n";
                break;
            case Importacao::Brasindice:
                b += "\"1\",\"L\",\"10" + n + "\",\"" + c[0] + "\",\"B" + n + "\",\"" + c[1] + "\",\"N\"\r\n";
                break;
            case Importacao::Unidades:
                // The column counts characters: UTF-8's bytes are more.
                b += n + c[0] +
                     QByteArray(20 - (marca.isEmpty() ? c[0].size() : QString::fromUtf8(c[0]).size()), ' ') +
                     c[1] + "\r\n";
                break;
            case Importacao::DbaseDespesas:
                break;
            }
        }
        const auto tabelas = [this](const QString& pasta) {
            return ImportacaoTabelas().executa(caminho(pasta), [](double, const QString&) {
                return false;
            }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
        };
        switch (imp) {
        case Importacao::Despesas:
        case Importacao::Honorarios: {
            const bool despesas = imp == Importacao::Despesas;
            escreveBytes(despesas ? "tabelas/DESPESAA.TXT" : "tabelas/Fhonor.txt", b);
            escreveBytes(despesas ? "tabelas/Fhonor.txt" : "tabelas/DESPESAA.TXT", "00000999OUTRA\r\n");
            return tabelas(QStringLiteral("tabelas/"));
        }
        case Importacao::Brasindice:
            return ImportacaoBrasindiceTexto()
                .executa(escreveBytes("medicamentos.txt", b), caminho("solucoes.txt"),
                         caminho("materiais.txt"))
                .startsWith(QStringLiteral("A importação foi concluída"));
        case Importacao::Unidades:
            return ImportacaoUnidades().importa(escreveBytes("u.txt", b));
        case Importacao::DbaseDespesas: {
            QList<LinhaDbf> registros;
            for (qsizetype i = 0; i < linhas.size(); ++i)
                registros << LinhaDbf{{QByteArray::number(20000001 + i), linhas[i][0]}};
            // A driver byte that names no page (0x00): the text's bytes alone tell how it reads.
            EscreveDbf(caminho("dbf/fdesp.dbf"), {{"COD_DESP", 8}, {"DESC_DESP", 100}}, registros, driver);
            EscreveDbf(caminho("dbf/fhonor.dbf"), {{"COD_HON", 8}, {"DESC_HON", 100}},
                       {{{"00000999", "OUTRA"}}}, 0x00);
            return tabelas(QStringLiteral("dbf/"));
        }
        }
        return false;
    }

    // The tables emptied (but for their old rows, every row then in `antes`), the lines imported
    // through `imp` with the question about their encoding, where one shows, answered as the
    // clerk who knows the `verdade` does (none: a DOS table, or one of two sources, neither
    // reading offered): whether the import ended well.
    bool importaSabendo(Importacao imp, const QList<QList<QByteArray>>& linhas,
                        std::optional<Codificacao> verdade, QString& antes) {
        Esvazia();
        antes = Tudo();
        dialogos().limpa();
        respondeAVerdade(verdade);
        const bool importou = importa(imp, linhas);
        dialogos().aoMostrarMensagem = {};
        return importou;
    }

    // The rows the import stored of the table, each as its fields.
    static QList<QStringList> Guardadas(Importacao imp) {
        QList<QStringList> r;
        const auto le = [&](const char* sql, bool dois = false) {
            for (const zub::Linha& l : bdPrestador.consulta(QString::fromLatin1(sql)))
                r << (dois ? QStringList{l.texto(QStringLiteral("a")), l.texto(QStringLiteral("b"))}
                           : QStringList{l.texto(QStringLiteral("a"))});
        };
        switch (imp) {
        case Importacao::Despesas:
        case Importacao::DbaseDespesas:
            le("SELECT DsDespesa AS a FROM TabDespesa WHERE CdDespesa LIKE '2_______' ORDER BY CdDespesa");
            break;
        case Importacao::Honorarios:
            le("SELECT DsHonorario AS a FROM TabHonorario WHERE CdHonorario LIKE '2_______' ORDER BY "
               "CdHonorario");
            break;
        case Importacao::Brasindice:
            le("SELECT m.Med_Desc AS a, p.Apr_Desc AS b FROM AbaMedi m JOIN AbaApre p ON p.Apr_Codi = 'B' || "
               "substr(m.Med_Codi, 3) WHERE m.Med_Codi LIKE '10___' ORDER BY m.Med_Codi",
               true);
            break;
        case Importacao::Unidades:
            le("SELECT descricaoUnidade AS a, abreviacaoUnidade AS b FROM UnidadeMedida WHERE codigoUnidade "
               "<> "
               "'999' ORDER BY rowid",
               true);
            break;
        }
        return r;
    }
};

} // namespace zub::teste::importacoes_reais
