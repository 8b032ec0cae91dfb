// Text written in a DOS code page (850, 860, 437) and taken for Windows-1252, in every import:
// the expense and the fee codes, the Brasíndice text exports, the units of measure and the dBase
// pair that names no code page, with the spelling dictionary and without it. Judged by the text
// as written: never stored, nothing of the file kept, no question; the refusal names the line (or
// the record), the word as Windows-1252 reads it and the word as it was written, and what to do.
// Realistic Windows-1252 and UTF-8 tables beside them are stored as written.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/TextoDos.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"
#include "program/tables/tests/PaginaDoSistema.h"

#include <QDir>
#include <QRegularExpression>

namespace zub::teste {
namespace texto_dos_teste {

// The text as the system's converter writes it in a DOS page ("CP850", "CP860", "CP437").
std::optional<QByteArray> EmDos(const QString& texto, const char* pagina) {
    return NaPagina(texto, pagina);
}

class TextoDosNasImportacoes : public AmbienteTabelas {
protected:
    // An import of descriptions given as the bytes written: the file (or the tables) made of
    // them, its run, and what its table holds of them afterwards (the descriptions, in order).
    struct Importacao {
        const char* nome;
        std::function<bool(const QList<QByteArray>&)> importa;
        std::function<QStringList()> guardadas;
        bool dbf = false;
    };

    void SetUp() override {
        AmbienteTabelas::SetUp();
        ASSERT_TRUE(QDir().mkpath(caminho("tabelas")));
        ASSERT_TRUE(QDir().mkpath(caminho("dbf")));
        escreveBytes("solucoes.txt", "\"1\",\"L\",\"12345\",\"SORO\",\"1234\",\"FRASCO\",\"\"\r\n");
        escreveBytes("materiais.txt", "\"2\",\"L\",\"12346\",\"GAZE\",\"1235\",\"PACOTE\",\"\"\r\n");
    }

    // The characters of a description each import takes: the units 20, the Brasíndice medicines
    // 40, the others 100. Longer lines are left out there, not cut into pieces of words.
    static qsizetype LarguraDaDescricao(const char* importacao) {
        return QByteArrayView(importacao) == "unidades"     ? 20
               : QByteArrayView(importacao) == "brasindice" ? 40
                                                            : 100;
    }

    static QStringList Coluna(const QString& sql) {
        QStringList r;
        for (const Linha& l : bdPrestador.consulta(sql))
            r << l.texto(QStringLiteral("d"));
        return r;
    }
    static void Esvazia() {
        for (const char* t : {"UnidadeMedida", "TabDespesa", "TabHonorario", "AbaMedi", "AbaApre",
                              "AbaPrecSol", "LocalPastas"})
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // An old row each import must leave where it refuses.
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')");
    }

    // The expense or the fee codes from text files: the descriptions in `arquivo`, one ASCII line
    // in `outro`.
    Importacao codigos(const char* nome, const char* arquivo, const char* outro, const char* tabela,
                       const char* codigo, const char* descricao) {
        return {nome,
                [=, this](const QList<QByteArray>& ds) {
                    QByteArray b;
                    for (int i = 0; i < ds.size(); ++i)
                        b += QByteArray::number(10000001 + i) + ds[i] + "\r\n";
                    escreveBytes(QStringLiteral("tabelas/") + arquivo, b);
                    escreveBytes(QStringLiteral("tabelas/") + outro, "00000999OUTRA\r\n");
                    return ImportacaoTabelas().executa(caminho("tabelas/"), [](double, const QString&) {
                        return false;
                    }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
                },
                [=] {
                    return Coluna(
                        QStringLiteral("SELECT %1 AS d FROM %2 WHERE %3 LIKE '1000____' ORDER BY %3")
                            .arg(descricao, tabela, codigo));
                }};
    }

    QList<Importacao> importacoes() {
        return {
            codigos("despesas", "DESPESAA.TXT", "Fhonor.txt", "TabDespesa", "CdDespesa", "DsDespesa"),
            codigos("honorarios", "Fhonor.txt", "DESPESAA.TXT", "TabHonorario", "CdHonorario", "DsHonorario"),
            {"unidades",
             [this](const QList<QByteArray>& ds) {
                 QByteArray b;
                 for (int i = 0; i < ds.size(); ++i) {
                     // The description's column is of 20 characters: of UTF-8's, where it is UTF-8.
                     const qsizetype caracteres = leitor_linhas::PrimeiroNaoUtf8(ds[i]) < 0
                                                      ? QString::fromUtf8(ds[i]).size()
                                                      : ds[i].size();
                     b += QByteArray::number(i + 1).rightJustified(3, '0') + ds[i] +
                          QByteArray(std::max<qsizetype>(0, 20 - caracteres), ' ') + "UN\r\n";
                 }
                 return ImportacaoUnidades().importa(escreveBytes("unidades.txt", b));
             },
             [] {
                 return Coluna(
                     QStringLiteral("SELECT descricaoUnidade AS d FROM UnidadeMedida WHERE codigoUnidade "
                                    "<> '999' ORDER BY rowid"));
             }},
            {"brasindice",
             [this](const QList<QByteArray>& ds) {
                 QByteArray b;
                 for (int i = 0; i < ds.size(); ++i) {
                     const QByteArray n = QByteArray::number(i + 1).rightJustified(3, '0');
                     b += "\"1\",\"L\",\"00" + n + "\",\"" + ds[i] + "\",\"A" + n + "\",\"CAIXA\",\"\"\r\n";
                 }
                 return ImportacaoBrasindiceTexto()
                     .executa(escreveBytes("medicamentos.txt", b), caminho("solucoes.txt"),
                              caminho("materiais.txt"))
                     .startsWith(QStringLiteral("A importação foi concluída"));
             },
             [] {
                 return Coluna(
                     QStringLiteral("SELECT Med_Desc AS d FROM AbaMedi WHERE Med_Codi < '1' ORDER BY "
                                    "Med_Codi"));
             }},
        };
    }

    // The dBase pair naming no code page (`byte`), the descriptions in the expense table.
    Importacao dbf(quint8 byte) {
        return {"dbf",
                [=, this](const QList<QByteArray>& ds) {
                    QList<LinhaDbf> linhas;
                    for (int i = 0; i < ds.size(); ++i)
                        linhas.append({{QByteArray::number(10000001 + i), ds[i]}});
                    EscreveDbf(caminho("dbf/fdesp.dbf"), {{"COD_DESP", 8}, {"DESC_DESP", 100}}, linhas, byte);
                    EscreveDbf(caminho("dbf/fhonor.dbf"), {{"COD_HON", 8}, {"DESC_HON", 100}},
                               {{{"00000999", "OUTRA"}}}, byte);
                    return ImportacaoTabelas().executa(caminho("dbf/"), [](double, const QString&) {
                        return false;
                    }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
                },
                [] {
                    return Coluna(QStringLiteral("SELECT DsDespesa AS d FROM TabDespesa WHERE CdDespesa LIKE "
                                                 "'1000____' ORDER BY CdDespesa"));
                },
                true};
    }

    // What is wrong with an import of Windows-1252 text (`bytes`, its descriptions), by what its
    // table must hold (`esperadas`): "" where it was stored so, without a question.
    QString gravadoComoEscrito(const Importacao& imp, const QList<QByteArray>& bytes,
                               const QStringList& esperadas) {
        Esvazia();
        dialogos().limpa();
        respondeAVerdade(Codificacao::Cp1252);
        const bool importou = imp.importa(bytes);
        dialogos().aoMostrarMensagem = {};
        if (!importou)
            return QStringLiteral("não gravada: ") + dialogos().mensagens().join(u'|');
        if (imp.guardadas() != esperadas)
            return QStringLiteral("gravada mudada: ") + imp.guardadas().join(u'|');
        if (perguntaCodificacao().has_value())
            return QStringLiteral("perguntada: ") + dialogos().mensagens().join(u'|');
        return {};
    }

    // What is wrong, by the text as written (`escritas`, the line or record `linha` of them written
    // in the DOS page `pagina`, the others in ASCII), with an import of it: "" where it was refused
    // as DOS text without a question, its table as it was, naming that line or record, the word
    // that holds the sign as Windows-1252 reads its bytes and that word as it was written.
    QString recusadoComoDos(const Importacao& imp, const QList<QByteArray>& escritas, int linha,
                            const QString& escrita, const char* pagina) {
        Esvazia();
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        const bool importou = imp.importa(escritas);
        const QString m = dialogos().mensagens().join(u'|');
        if (importou)
            return QStringLiteral("gravado: ") + imp.guardadas().join(u'|');
        if (!imp.guardadas().isEmpty() ||
            texto("SELECT group_concat(DsDespesa) FROM TabDespesa") != "ANTIGA" ||
            texto("SELECT group_concat(descricaoUnidade) FROM UnidadeMedida") != "ANTIGA")
            return QStringLiteral("recusado, e a tabela mudou");
        if (perguntaCodificacao().has_value() || m.contains(u"Não há como saber"))
            return QStringLiteral("perguntado: ") + m;
        if (!m.contains(u"parece gravado numa página de código do DOS"))
            return QStringLiteral("recusado sem dizer que é texto do DOS: ") + m;
        const QString onde = imp.dbf ? QStringLiteral("o registro %1 de fdesp.dbf traz na coluna DESC_DESP ")
                                     : QStringLiteral(", linha %1: o arquivo parece gravado");
        if (!m.contains(onde.arg(linha)))
            return QStringLiteral("recusado sem dizer a linha %1: ").arg(linha) + m;
        if (!m.contains(imp.dbf ? u"Grave a tabela com a página de código indicada no cabeçalho"
                                : u"grave-o em UTF-8, de preferência com a marca de ordem de bytes (BOM), e "
                                  u"importe-o de novo."))
            return QStringLiteral("recusado sem dizer o que fazer: ") + m;
        // The word in Windows-1252 (a control character shown as U+FFFD) and as written.
        static const QRegularExpression palavra(QStringLiteral(
            R"re((?:traz (?:na coluna DESC_DESP )?"([^"]*)", com o byte 0x[0-9A-F]{2} \("[^"]*"\) fora de lugar|, que não é texto, em "([^"]*)"); em DOS 850 esses bytes são "([^"]*)"(?:, e em DOS 860 "([^"]*)")?)re"));
        const QRegularExpressionMatch p = palavra.match(m);
        if (!p.hasMatch())
            return QStringLiteral("recusado sem as duas leituras: ") + m;
        const QString em1252 = p.captured(1).isEmpty() ? p.captured(2) : p.captured(1);
        const QString emDos =
            QByteArrayView(pagina) == "CP860" && !p.captured(4).isEmpty() ? p.captured(4) : p.captured(3);
        // A word of the text as written; in the text files' fixed columns, the code before the
        // description is glued to its first word.
        QString semCodigo = emDos;
        while (!imp.dbf && !semCodigo.isEmpty() && semCodigo.front().isDigit() &&
               semCodigo.front().unicode() < 0x80)
            semCodigo.remove(0, 1);
        const QStringList palavras = escrita.split(u' ');
        if (!(palavras.contains(emDos) || palavras.contains(semCodigo)) ||
            std::all_of(emDos.cbegin(), emDos.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            return QStringLiteral("a leitura do DOS \"%1\" não é uma palavra do texto escrito: ").arg(emDos) +
                   m;
        QString lida = DeCp1252(EmDos(emDos, pagina).value_or(QByteArray()));
        for (QChar& c : lida)
            if (CaractereDeControle(c.unicode()))
                c = QChar(0xFFFD);
        if (em1252 != lida)
            return QStringLiteral("a leitura em Windows-1252 \"%1\" não é a dos bytes escritos \"%2\": ")
                       .arg(em1252, lida) +
                   m;
        return {};
    }
};

// The words of medical supplies, in Portuguese, that DOS tables carry: each in capitals, small
// letters and as a title, in each DOS page that carries it, as the second line (or record) of a
// table, through every import, with and without the spelling dictionary: never stored, refused as
// DOS text naming it (without the dictionary, "NÃO", "SAÚDE", "CLÍNICA", "ÁGUA" in capitals and
// the others whose Windows-1252 reading stands where Windows-1252 tables write it are left to
// the words, and not tried there).
TEST_F(TextoDosNasImportacoes, TextoDoDosRecusadoEmCadaImportacao) {
    const QStringList palavras = {
        "SOLUÇÃO",
        "SOLUÇÃO FISIOLÓGICA",
        "ESPÉCULO VAGINAL DESCARTÁVEL",
        "INJEÇÃO",
        "ÁGUA PARA INJEÇÃO",
        "LÂMINA DE BISTURI",
        "CÁPSULA",
        "PÓ PARA SUSPENSÃO",
        "SUPOSITÓRIO",
        "DIÁRIA DE UTI",
        "AÇÚCAR",
        "SACHÊ",
        "ALGODÃO",
        "IRMÃ",
        "CLORETO DE SÓDIO",
        "TERMÔMETRO",
        "SONDA Nº 12",
        "CONSERVAR A 8°C",
        "ÉTER",
    };
    const QStringList doDicionario = {"ÓVULO VAGINAL", "CLÍNICA GERAL", "ÁGUA DESTILADA",
                                      "SAÚDE",         "NÃO TECIDO",    "CUIABÁ"};
    const char* paginas[] = {"CP850", "CP860", "CP437"};
    QStringList falhas;
    int casos = 0;
    QMap<QString, int> porImportacao;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        const QList<Importacao> imps = importacoes();
        for (const char* pagina : paginas)
            for (const QString& palavra : comDicionario ? palavras + doDicionario : palavras)
                for (const tabelas_verdadeiras::Caixa caixa :
                     {tabelas_verdadeiras::Caixa::Maiusculas, tabelas_verdadeiras::Caixa::Minusculas,
                      tabelas_verdadeiras::Caixa::Titulo}) {
                    const QString escrita = tabelas_verdadeiras::NaCaixa(palavra, caixa);
                    const std::optional<QByteArray> bytes = EmDos(escrita, pagina);
                    if (!bytes || (!comDicionario && DeixadaAoDicionario(escrita, pagina)))
                        continue;
                    // Each import in turn: all of them meet every page, case and word list.
                    const Importacao& imp = imps[casos++ % imps.size()];
                    ++porImportacao[QString::fromLatin1(imp.nome)];
                    const QString falha =
                        recusadoComoDos(imp, {"CONSULTA", *bytes, "VISITA"}, 2, escrita, pagina);
                    if (!falha.isEmpty())
                        falhas << QStringLiteral("%1 %2 %3 %4: %5")
                                      .arg(QString::fromLatin1(imp.nome), QString::fromLatin1(pagina),
                                           comDicionario ? "com dicionário" : "sem dicionário", escrita,
                                           falha);
                }
    }
    for (const char* nome : {"despesas", "honorarios", "unidades", "brasindice"})
        EXPECT_GE(porImportacao.value(QString::fromLatin1(nome)), 70) << nome;
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << casos << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// What an import stores of a text as written: the units trim blanks (the no-break space among
// them) off both ends of a field, the dBase tables the blanks of ASCII.
QString ComoGuardada(const char* importacao, const QString& escrita) {
    if (QByteArrayView(importacao) == "unidades")
        return escrita.trimmed();
    if (QByteArrayView(importacao) == "dbf") {
        QString r = escrita;
        while (r.startsWith(u' '))
            r.remove(0, 1);
        while (r.endsWith(u' '))
            r.chop(1);
        return r;
    }
    return escrita;
}

// One sign each that real Windows-1252 text holds (a no-break space as a web page leaves it,
// dashes, quotes and signs as office programs leave them, words whose DOS reading is no word
// of Portuguese), alone in a table, through every text import and the dBase pair under a byte
// naming no page or Windows-1252, with the spelling dictionary and without it: stored as
// written, without a question.
TEST_F(TextoDosNasImportacoes, SinalDoWindows1252SozinhoGravadoComoEscrito) {
    const QStringList linhas = {
        // A no-break space after a word of small letters ("gaze" and one reads "gazeá" in DOS),
        // between words, after a digit, after a bracket, opening a field.
        QStringLiteral("compressa de gaze\u00A0(10 cm)"), QStringLiteral("xarope\u00A0100 ml"),
        QStringLiteral("dose\u00A05 ml"), QStringLiteral("gel\u00A0100 g"),
        QStringLiteral("mel\u00A0e limão"), QStringLiteral("usar\u00A02x ao dia"),
        QStringLiteral("trocar\u00A0a cada 3 dias"), QStringLiteral("tamanho grande\u00A0(G)"),
        QStringLiteral("fita\u00A0adesiva"), QStringLiteral("não\u00A0estéril"),
        QStringLiteral("equipo de\u00A0administração"), QStringLiteral("comprimido 10mg\u00A0revestido"),
        QStringLiteral("luva (\u00A0tamanho M)"), QStringLiteral("\u00A0seringa 10 ml"),
        QStringLiteral("KIT\u00A0curativo"), QStringLiteral("SORO\u00A0FISIOLÓGICO"),
        // "–" opening a word of capitals, after a digit.
        QStringLiteral("SERINGA –LUER LOCK"), QStringLiteral("CATETER –PICC"),
        QStringLiteral("–KIT CURATIVO"), QStringLiteral("SERINGA 10–ML"), QStringLiteral("FIO 3–0 NYLON"),
        QStringLiteral("SORO—500ML"),
        // "Œ", "¡", quotes glued to a word, "…" between words, "é" before a capital, "§" and
        // "€" glued.
        QStringLiteral("ŒDEMA"), QStringLiteral("CŒUR DE LION"), QStringLiteral("MANŒUVRE"),
        QStringLiteral("¡novo! seringa"), QStringLiteral("tipo“a”"), QStringLiteral("copo d‘água"),
        QStringLiteral("luva“P”"), QStringLiteral("xarope “infantil”"), QStringLiteral("copo d’água"),
        QStringLiteral("frasco…ampola"), QStringLiteral("CURATIVO ETC…"), QStringLiteral("CaféMax"),
        QStringLiteral("ART. 5, §1º"), QStringLiteral("EUR€"), QStringLiteral("€10,00 frasco"),
        QStringLiteral("10€"), QStringLiteral("EUR€\u00A010"),
        // Capitals whose DOS 850 reading holds "Ã" where no word of Portuguese does.
        QStringLiteral("PEÇA"), QStringLiteral("DOENÇA"), QStringLiteral("AÇO INOX"),
        QStringLiteral("SERVIÇO"), QStringLiteral("CABEÇA"), QStringLiteral("NEBULIZAÇ"),
        QStringLiteral("LENÇOL"), QStringLiteral("PREÇO"),
        // Other signs beside words.
        QStringLiteral("Tylenol®"), QStringLiteral("Band-Aid™"), QStringLiteral("1ª dose"),
        QStringLiteral("sonda nº 12"), QStringLiteral("±5%"), QStringLiteral("10µg"),
        QStringLiteral("½ comprimido"), QStringLiteral("10×20 cm"), QStringLiteral("• seringa"),
        QStringLiteral("«genérico»"), QStringLiteral("CX·10"), QStringLiteral("8°C")};
    QStringList falhas;
    int gravadas = 0;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        QList<Importacao> imps = importacoes();
        for (const quint8 byte : {0x00, 0x03, 0x57})
            imps << dbf(byte);
        for (const Importacao& imp : imps)
            for (const QString& l : linhas) {
                const qsizetype coluna = LarguraDaDescricao(imp.nome);
                // The units file carries no "€" (a character of no unit), whatever its encoding.
                if (l.size() > coluna || (QString(imp.nome) == u"unidades" && l.contains(u'€')))
                    continue;
                const QString onde = QStringLiteral("%1 %2 \"%3\": ")
                                         .arg(QString::fromLatin1(imp.nome),
                                              comDicionario ? "com dicionário" : "sem dicionário", l);
                const QString falha = gravadoComoEscrito(imp, {"CONSULTA", ParaCp1252(l), "VISITA"},
                                                         {"CONSULTA", ComoGuardada(imp.nome, l), "VISITA"});
                if (!falha.isEmpty())
                    falhas << onde + falha;
                else
                    ++gravadas;
            }
    }
    EXPECT_GE(gravadas, 2 * 7 * 50);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 20).join(u'\n'));
}

// DOS text whose Windows-1252 reading holds the signs above, and the words of those lines written
// in DOS, in every text import and in the dBase pair under each byte that names no page or
// Windows-1252: with the spelling dictionary refused as DOS text, naming the word both ways;
// without it refused where its bytes stand where no Windows-1252 text writes them, else left to
// the dictionary and stored as Windows-1252 reads it, as before the rule of DOS text.
TEST_F(TextoDosNasImportacoes, TextoDoDosComSinaisDoWindows1252) {
    enum SemDicionario { Recusado, LidoEmWindows1252 };
    const struct {
        const char* pagina;
        QString texto;
        SemDicionario semDicionario;
    } casos[] = {
        // "á" is a no-break space: closing, opening, inside a word.
        {"CP850", QStringLiteral("HOTEL EM cuiabá"), LidoEmWindows1252},
        {"CP850", QStringLiteral("água destilada"), LidoEmWindows1252},
        {"CP437", QStringLiteral("água destilada"), LidoEmWindows1252},
        {"CP860", QStringLiteral("água destilada"), LidoEmWindows1252},
        {"CP850", QStringLiteral("área"), LidoEmWindows1252},
        {"CP850", QStringLiteral("cápsula"), LidoEmWindows1252},
        {"CP860", QStringLiteral("Drágea"), LidoEmWindows1252},
        {"CP437", QStringLiteral("diária de uti"), LidoEmWindows1252},
        {"CP850", QStringLiteral("fármaco"), LidoEmWindows1252},
        {"CP850", QStringLiteral("ácido fólico"), Recusado},
        // "í" is "¡": opening a word, after a letter.
        {"CP850", QStringLiteral("índice"), LidoEmWindows1252},
        {"CP437", QStringLiteral("índice glicêmico"), Recusado},
        {"CP850", QStringLiteral("clínica"), Recusado},
        // "Ú" of DOS 860 is "–", "Ô" "Œ", "À" "‘"; "ô" of DOS "“", "õ" of DOS 860 "”", "à" "…".
        {"CP860", QStringLiteral("ÚLCERA VARICOSA"), LidoEmWindows1252},
        {"CP860", QStringLiteral("ÚNICO"), LidoEmWindows1252},
        {"CP860", QStringLiteral("DOSE ÚNICA"), LidoEmWindows1252},
        {"CP860", QStringLiteral("SAÚDE"), LidoEmWindows1252},
        {"CP860", QStringLiteral("ÔNIBUS"), LidoEmWindows1252},
        {"CP860", QStringLiteral("TERMÔMETRO"), LidoEmWindows1252},
        {"CP850", QStringLiteral("termômetro"), LidoEmWindows1252},
        {"CP860", QStringLiteral("põe"), LidoEmWindows1252},
        {"CP860", QStringLiteral("ÀQUELA"), LidoEmWindows1252},
        {"CP850", QStringLiteral("àquela hora"), LidoEmWindows1252},
        {"CP860", QStringLiteral("AÇÚCAR"), Recusado},
        // "Ú" of DOS 850 is "é": between capitals, opening a word of capitals.
        {"CP850", QStringLiteral("SAÚDE"), Recusado},
        {"CP850", QStringLiteral("ÚLCERA"), Recusado},
        {"CP850", QStringLiteral("TERMÔMETRO"), Recusado},
        // "º" is "§", "ª" "¦", "Ç" "€", "Ã" "Ç".
        {"CP850", QStringLiteral("SONDA Nº 12"), Recusado},
        {"CP850", QStringLiteral("1ª DOSE"), Recusado},
        {"CP850", QStringLiteral("PEÇA"), Recusado},
        {"CP850", QStringLiteral("AÇO INOX"), Recusado},
        {"CP850", QStringLiteral("PÃES"), Recusado},
        {"CP850", QStringLiteral("CÃES"), Recusado},
        {"CP850", QStringLiteral("NÃO TECIDO"), LidoEmWindows1252},
        {"CP850", QStringLiteral("CLÍNICA GERAL"), LidoEmWindows1252},
        // The words of the Windows-1252 lines, written in DOS.
        {"CP850", QStringLiteral("não estéril"), Recusado},
        {"CP850", QStringLiteral("de administração"), Recusado},
        {"CP850", QStringLiteral("mel e limão"), Recusado},
        {"CP860", QStringLiteral("SORO FISIOLÓGICO"), Recusado},
        {"CP850", QStringLiteral("DOENÇA"), Recusado},
        {"CP850", QStringLiteral("SERVIÇO"), Recusado},
    };
    QStringList falhas;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        QList<Importacao> imps = importacoes();
        for (const quint8 byte : {0x00, 0x03, 0x57, 0x58})
            imps << dbf(byte);
        for (const auto& c : casos)
            for (int i = 0; i < imps.size(); ++i) {
                const QByteArray bytes = EmDos(c.texto, c.pagina).value();
                QString falha;
                if (comDicionario || c.semDicionario == Recusado) {
                    falha = recusadoComoDos(imps[i], {"CONSULTA", bytes, "VISITA"}, 2, c.texto, c.pagina);
                } else {
                    Esvazia();
                    dialogos().limpa();
                    respondeAVerdade(Codificacao::Cp1252);
                    const bool importou = imps[i].importa({"CONSULTA", bytes, "VISITA"});
                    dialogos().aoMostrarMensagem = {};
                    const QStringList esperadas = {"CONSULTA", ComoGuardada(imps[i].nome, DeCp1252(bytes)),
                                                   "VISITA"};
                    if (!importou || imps[i].guardadas() != esperadas || perguntaCodificacao().has_value())
                        falha = QStringLiteral("não lido em Windows-1252 como antes: ") +
                                imps[i].guardadas().join(u'|') + u' ' + dialogos().mensagens().join(u'|');
                }
                if (!falha.isEmpty())
                    falhas << QStringLiteral("%1 %2 %3 %4: %5")
                                  .arg(QString::fromLatin1(imps[i].nome) + QString::number(i),
                                       QString::fromLatin1(c.pagina),
                                       comDicionario ? "com dicionário" : "sem dicionário", c.texto, falha);
            }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 20).join(u'\n'));
}

// A file whose bytes leave it undecided (a pair both encodings read as table text, "SÓD." in
// UTF-8) beside a line of DOS text, which only Windows-1252 reads: neither reading can be
// imported (UTF-8 would mix the encodings, Windows-1252 is DOS text), so no question is asked,
// and the refusal says why for each, naming the DOS line both ways; nothing stored.
TEST_F(TextoDosNasImportacoes, ArquivoIndecisoComTextoDoDosRecusadoSemPergunta) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        Esvazia();
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        EXPECT_FALSE(imp.importa({QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8(),
                                  EmDos(QStringLiteral("SOLUÇÃO"), "CP850").value()}));
        const QString m = dialogos().mensagens().join(u'|');
        EXPECT_FALSE(perguntaCodificacao().has_value()) << m.toStdString();
        EXPECT_TRUE(m.contains(u"e nenhuma das duas leituras pode ser importada. Em UTF-8, "))
            << m.toStdString();
        // The fixed columns glue the code to the word.
        static const QRegularExpression dos(
            QStringLiteral("Em Windows-1252, linha 2: o arquivo parece gravado numa página de código do DOS: "
                           "não é UTF-8, e lido "
                           "em Windows-1252 a linha traz \"\\d*SOLU€ÇO\", com o byte 0x80 \\(\"€\"\\) fora "
                           "de lugar; em DOS 850 "
                           "esses bytes são \"\\d*SOLUÇÃO\""));
        EXPECT_TRUE(m.contains(dos)) << m.toStdString();
        EXPECT_TRUE(imp.guardadas().isEmpty());
    }
}

// Realistic tables (the generator's, 40 of them) and what Windows-1252 tables write beside their
// words (units, ordinals, degrees, dashes, a no-break space before a dose, makers' names of other
// languages), in Windows-1252 and in UTF-8, through every text import, with the dictionary and
// without it: stored as written; in Windows-1252 without a question.
TEST_F(TextoDosNasImportacoes, TabelasReaisGravadasComoEscritas) {
    QList<QStringList> tabelas;
    for (std::uint32_t semente = 0; semente < 40; ++semente) {
        tabelas_verdadeiras::Escolhas e(700000 + semente);
        tabelas << tabelas_verdadeiras::TabelaReal(e);
    }
    QStringList sinais = tabelas_verdadeiras::vocabulario::Sinais;
    sinais +=
        QStringList{"VITAMINA B12 10µG", "DIPIRONA 500\u00A0mg", "DIPIRONA SÓDICA\u00A0500MG", "SORO – 500ML",
                    "CX – AMP", "ÍNDICE", "ÚLTIMO", "ÔNIBUS", "Índice", "Úlcera", "ÀS 8H", "ÁGUA",
                    "MONITOR DRÄGER", "LAB. PEÑA", "HØYER SONDA", "Ærø Medical", "NESTLÉ NAN 400G", "PÓ",
                    // Filling the units' description column, its last letter before the
                    // abbreviation's first.
                    "HOSPITAL DE SÃO JOSÉ", "Hospital de São José", "hospital de são josé",
                    "CONSULTA NO CORAÇÃO", "SABÃO"};
    for (const QString& s : sinais)
        tabelas << QStringList{QStringLiteral("CONSULTA"), s};
    QStringList falhas;
    int gravadas = 0;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const Importacao& imp : importacoes())
            for (const bool utf8 : {false, true})
                for (const QStringList& t : tabelas) {
                    const qsizetype coluna = LarguraDaDescricao(imp.nome);
                    QStringList escrita;
                    QList<QByteArray> bytes;
                    for (const QString& l : t) {
                        if (l.size() > coluna || l != l.trimmed())
                            continue;
                        escrita << l;
                        bytes << (utf8 ? l.toUtf8() : ParaCp1252(l));
                    }
                    if (escrita.isEmpty())
                        continue;
                    if (!utf8 &&
                        !std::all_of(escrita.cbegin(), escrita.cend(), tabelas_verdadeiras::CabeEmCp1252))
                        continue;
                    Esvazia();
                    dialogos().limpa();
                    respondeAVerdade(utf8 ? Codificacao::Utf8 : Codificacao::Cp1252);
                    const bool importou = imp.importa(bytes);
                    dialogos().aoMostrarMensagem = {};
                    const QString onde =
                        QStringLiteral("%1 %2 %3: %4")
                            .arg(QString::fromLatin1(imp.nome), utf8 ? "UTF-8" : "Windows-1252",
                                 comDicionario ? "com dicionário" : "sem dicionário", escrita.join(u'|'));
                    if (!importou)
                        falhas << onde + QStringLiteral(" não gravada: ") + dialogos().mensagens().join(u'|');
                    else if (imp.guardadas() != escrita)
                        falhas << onde + QStringLiteral(" gravada mudada: ") + imp.guardadas().join(u'|');
                    else if (!utf8 && perguntaCodificacao().has_value())
                        falhas << onde + QStringLiteral(" perguntada");
                    else
                        ++gravadas;
                }
    }
    EXPECT_GE(gravadas, 500);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// A Windows-1252 table whose bytes decide it (each accent a byte no UTF-8 sequence makes), through
// every text import with the dictionary installed: stored as written, and the dictionary never
// asked for, as before the rule of DOS text (a session that imports such tables never waits for
// it): its words read in DOS as drawings ("SOLUÇÃO" is "SOLUÃ├O") or as letters no word of
// Portuguese holds ("ação" is "aþÒo"). A DOS table whose words read as letters of Portuguese in
// DOS ("CLÍNICA" is "CLÖNICA") asks it, and is refused.
TEST_F(TextoDosNasImportacoes, TabelaWindows1252NaoPedeODicionario) {
    const QStringList linhas = {"SOLUÇÃO FISIOLÓGICA", "INJEÇÃO", "AÇÚCAR", "CÁPSULA", "AÇÕES", "Índice",
                                "café com leite", "LABORATÓRIO", "MÊS", "ÓLEO", "ÔNIBUS", "Ácido", "ação",
                                "médico", "você", "ÀS 8H", "SAÚDE", "NÃO",
                                // Their DOS 850 reading holds "Ã" where no word of Portuguese
                                // does ("PEÃA", "DOENÃA", "CABEÃA"), or after a vowel ("AÃO",
                                // "SERVIÃO", "PREÃO", a units line cut at "NEBULIZAÇ": "NEBULIZAÃ"),
                                // "à" after a letter ("etcà").
                                "PEÇA", "DOENÇA", "AÇO INOX", "SERVIÇO", "CABEÇA", "PREÇO", "ALMOÇO",
                                "NEBULIZAÇ", "CURATIVO ETC…", "frasco…ampola"};
    QList<QByteArray> bytes;
    for (const QString& l : linhas)
        bytes << ParaCp1252(l);
    // Realistic tables (the generator's) in Windows-1252.
    QList<QStringList> reais;
    for (std::uint32_t semente = 0; semente < 20; ++semente) {
        tabelas_verdadeiras::Escolhas e(800000 + semente);
        reais << tabelas_verdadeiras::TabelaReal(e);
    }
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        // The installed dictionary, not yet asked for.
        const tabelas_verdadeiras::DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
        const std::uint64_t consultadas = leitor_linhas::PalavrasConsultadas();
        Esvazia();
        dialogos().limpa();
        ASSERT_TRUE(imp.importa(bytes)) << dialogos().mensagens().join(u'|').toStdString();
        EXPECT_EQ(imp.guardadas(), linhas);
        for (const QStringList& real : reais) {
            const qsizetype coluna = LarguraDaDescricao(imp.nome);
            QStringList t;
            QList<QByteArray> b;
            for (const QString& l : real)
                if (l.size() <= coluna && l == l.trimmed() && tabelas_verdadeiras::CabeEmCp1252(l)) {
                    t << l;
                    b << ParaCp1252(l);
                }
            if (t.isEmpty())
                continue;
            Esvazia();
            dialogos().limpa();
            respondeAVerdade(Codificacao::Cp1252);
            EXPECT_TRUE(imp.importa(b)) << dialogos().mensagens().join(u'|').toStdString();
            EXPECT_EQ(imp.guardadas(), t);
            EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << t.join(u'|').toStdString();
        }
        EXPECT_FALSE(leitor_linhas::DicionarioPedido());
        EXPECT_EQ(leitor_linhas::PalavrasConsultadas(), consultadas);
        Esvazia();
        dialogos().limpa();
        EXPECT_FALSE(imp.importa({"CONSULTA", EmDos(QStringLiteral("CLÍNICA GERAL"), "CP850").value()}));
        EXPECT_TRUE(dialogos().mensagens().join(u'|').contains(u"em DOS 850 esses bytes são \"CLÍNICA\""))
            << dialogos().mensagens().join(u'|').toStdString();
        EXPECT_TRUE(leitor_linhas::DicionarioPedido());
    }
}

// A Windows-1252 price list of thirty lines, each fitting every import's description.
QStringList ListaDoWindows1252() {
    return {"SORO FISIOLÓGICO",
            "SERINGA DESCARTÁVEL",
            "GAZE ESTÉRIL",
            "AGULHA 25X7",
            "EQUIPO MACROGOTAS",
            "LUVA PROCEDIMENTO",
            "CATETER VENOSO",
            "ÁGUA DESTILADA",
            "SOLUÇÃO GLICOSADA",
            "INJEÇÃO IM",
            "CÁPSULA 500MG",
            "COMPRIMIDO",
            "ATADURA CREPE",
            "ESPARADRAPO",
            "ALGODÃO HIDRÓFILO",
            "DIPIRONA SÓDICA",
            "PARACETAMOL GOTAS",
            "OXIGÊNIO",
            "SONDA URETRAL Nº 12",
            "TAXA DE SALA",
            "CURATIVO SIMPLES",
            "AVENTAL DESCARTÁVEL",
            "MÁSCARA CIRÚRGICA",
            "TOUCA DESCARTÁVEL",
            "PROPÉ",
            "ÉTER",
            "ÁLCOOL 70%",
            "LÂMINA DE BISTURI",
            "FIO DE SUTURA",
            "AMPOLA 10ML"};
}

// A Windows-1252 list into which a DOS line was pasted (at its start, in its middle, at its end):
// a table of two sources, no reading of which is right. Where the DOS line tells DOS text on its
// own (its words are Portuguese in its page, and their Windows-1252 reading holds a sign or a
// no-break space inside a word: "µLCOOL", "c psula", "Di ria", "Dobr vel", "term“metro",
// "SA–DE"), the table is refused naming that line, whatever the list's many Windows-1252 words
// say, in every import. An abbreviation whose Windows-1252 reading is itself plausible ("PORÇ",
// "Inj" before a no-break space) is stored as written among them.
TEST_F(TextoDosNasImportacoes, ListaDoWindows1252ComLinhaDoDosRecusada) {
    const struct {
        const char* pagina;
        QString linha;
    } dos[] = {
        {"CP850", QStringLiteral("ÁLCOOL ETÍLICO 70%")},   {"CP850", QStringLiteral("cápsula gelatinosa")},
        {"CP860", QStringLiteral("Diária de Enfermaria")}, {"CP437", QStringLiteral("Dobrável")},
        {"CP437", QStringLiteral("termômetro digital")},   {"CP860", QStringLiteral("SAÚDE BUCAL")},
        {"CP850", QStringLiteral("Diária de Enfermaria")}, {"CP860", QStringLiteral("cápsula gelatinosa")},
    };
    const QStringList lista = ListaDoWindows1252();
    QList<Importacao> imps = importacoes();
    imps << dbf(0x00);
    QStringList falhas;
    int casos = 0;
    for (const auto& d : dos)
        for (const qsizetype onde : {qsizetype(0), lista.size() / 2, lista.size()}) {
            QList<QByteArray> bytes;
            for (const QString& l : lista)
                bytes << ParaCp1252(l);
            bytes.insert(onde, EmDos(d.linha, d.pagina).value());
            for (const Importacao& imp : imps) {
                ++casos;
                if (const QString falha = recusadoComoDos(imp, bytes, int(onde) + 1, d.linha, d.pagina);
                    !falha.isEmpty())
                    falhas << QStringLiteral("%1 %2 \"%3\" na linha %4: ")
                                      .arg(QString::fromLatin1(imp.nome), QString::fromLatin1(d.pagina),
                                           d.linha)
                                      .arg(onde + 1) +
                                  falha;
            }
        }
    // The abbreviations, with the dictionary and without it.
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const QString& abreviatura : {QStringLiteral("PORÇ"), QStringLiteral("Inj\u00A0")})
            for (const qsizetype onde : {qsizetype(0), lista.size() / 2, lista.size()})
                for (const Importacao& imp : imps) {
                    QStringList escritas = lista;
                    escritas.insert(onde, abreviatura);
                    QList<QByteArray> bytes;
                    QStringList esperadas;
                    for (const QString& l : escritas) {
                        bytes << ParaCp1252(l);
                        esperadas << ComoGuardada(imp.nome, l);
                    }
                    ++casos;
                    if (const QString falha = gravadoComoEscrito(imp, bytes, esperadas); !falha.isEmpty())
                        falhas << QStringLiteral("%1 %2 \"%3\" na linha %4: ")
                                          .arg(QString::fromLatin1(imp.nome),
                                               comDicionario ? "com dicionário" : "sem dicionário",
                                               abreviatura)
                                          .arg(onde + 1) +
                                      falha;
                }
    }
    EXPECT_EQ(casos, 8 * 3 * 5 + 2 * 2 * 3 * 5);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 20).join(u'\n'));
}

// The common Windows-1252 table decides by its bytes and never asks the dictionary: its only
// accented words "PEÇA", "SERVIÇO", "etc…" (whose DOS readings "PEÃA", "etcà" are no words of
// Portuguese, and "SERVIÃO" one reading, counted once), or a web page's no-break spaces between
// small words ("fita" and one and "adesiva", "kits" and one and "médicos") beside a few words of
// Windows-1252. The dictionary
// installed, every import: not loaded, no word looked up.
TEST_F(TextoDosNasImportacoes, TabelaComumNaoConsultaODicionario) {
    const QList<QStringList> tabelas = {
        {"PEÇA", "SERVIÇO", "CURATIVO ETC…", "PEÇA AVULSA", "SERVIÇO DE APOIO", "TAXA ETC…"},
        {"PEÇA", "SERVIÇO", "etc…", "LENÇOL", "AÇO INOX", "PREÇO FIXO", "CABEÇA"},
        {"fita\u00A0adesiva", "fita\u00A0crepe", "luva\u00A0de\u00A0látex", "compressa\u00A0de\u00A0gaze",
         "gaze\u00A0estéril", "SORO FISIOLÓGICO", "SERINGA 10ML"},
        {"fita\u00A0adesiva", "fita\u00A0microporosa", "algodão\u00A0ortopédico", "luva\u00A0estéril",
         "Serviço\u00A0de\u00A0apoio"},
        // No-break spaces between small letters where DOS's "á" may stand, in many fields: they
        // weigh as places only without the dictionary.
        {"kits\u00A0médicos", "luvas\u00A0nitrílicas", "sacos\u00A0médicos", "potes\u00A0médicos"},
    };
    QList<Importacao> imps = importacoes();
    imps << dbf(0x00);
    for (const QStringList& t : tabelas)
        for (const Importacao& imp : imps) {
            SCOPED_TRACE(
                QStringLiteral("%1: %2").arg(QString::fromLatin1(imp.nome), t.join(u'|')).toStdString());
            // The installed dictionary, not yet asked for.
            const tabelas_verdadeiras::DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
            const std::uint64_t consultadas = leitor_linhas::PalavrasConsultadas();
            QList<QByteArray> bytes;
            QStringList esperadas;
            for (const QString& l : t) {
                bytes << ParaCp1252(l);
                esperadas << ComoGuardada(imp.nome, l);
            }
            EXPECT_EQ(gravadoComoEscrito(imp, bytes, esperadas), QString());
            EXPECT_FALSE(leitor_linhas::DicionarioPedido());
            EXPECT_EQ(leitor_linhas::PalavrasConsultadas(), consultadas);
        }
}

// Tables weighed whole, judged by the truth: each written as the clerk wrote it (its lines in
// UTF-8 here), encoded in a DOS page or in Windows-1252 as the system's converter writes it.
// DOS text is refused, never stored changed; without the dictionary, where only the words tell
// it, it may be read as Windows-1252 reads it (the rule's stated limit, `semDicionario` false).
// Windows-1252 text is stored as written, with the dictionary and without.
struct TabelaDaGrade {
    const char* nome;
    const char* pagina; // "CP850", "CP860", "CP437"; "CP1252" for Windows-1252
    QStringList linhas;
    // DOS text the bytes refuse without the dictionary too.
    bool semDicionario = true;
    // The line the refusal names (from 0), and its word as written.
    int nomeada = 0;
    // Written as a DOS 437 converter writes a letter the page lacks ("Ã" as "?").
    bool interrogacao = false;
};

const QList<TabelaDaGrade>& Grade() {
    static const QList<TabelaDaGrade> grade = {
        // A drawing between blanks, typed as a dash or a separator: the field is DOS text all
        // the same.
        {"traço entre brancos 850", "CP850", {"CONSULTA", "SOLUÇÃO ─ 500 ML", "VISITA"}, true, 1},
        {"traço entre brancos 860", "CP860", {"CONSULTA", "SOLUÇÃO ─ 500 ML", "VISITA"}, true, 1},
        {"barra entre brancos 850", "CP850", {"INJEÇÃO │ 10 ML"}, true, 0},
        {"barra entre brancos 437", "CP437", {"SERINGA │ AGULHA", "ESPÉCULO │ P"}, true, 1},
        {"traço duplo 850", "CP850", {"ÉTER ═ 100 ML", "GAZE"}, true, 0},
        {"traço duplo 860", "CP860", {"GAZE", "AÇÚCAR ═ 1 KG"}, true, 1},
        // "Ã" after a vowel: only the dictionary tells it.
        {"til depois de vogal", "CP850", {"CIRURGIÃO DENTISTA"}, false, 0},
        {"região", "CP850", {"CONSULTA", "REGIÃO LOMBAR"}, false, 1},
        {"união", "CP860", {"UNIÃO", "OPINIÃO"}, false, 0},
        {"joão", "CP850", {"DR JOÃO", "VISITA"}, false, 0},
        // An ordinal after a digit.
        {"ordinal 850", "CP850", {"CONSULTA 2º RETORNO"}, true, 0},
        {"ordinal 860", "CP860", {"VISITA", "AUXILIAR 1º"}, true, 1},
        {"ordinal 437", "CP437", {"CONSULTA", "DIA 3º"}, true, 1},
        // What the DOS 437 converter writes for "Ã": "?" after "Ç".
        {"interrogação 437", "CP437", {"SOLUÇÃO PARA INALAÇÃO"}, true, 0, true},
        // A realistic DOS fee table: ordinary words, and those above among them.
        {"tabela de honorários 850",
         "CP850",
         {"CONSULTA EM CONSULTORIO", "VISITA HOSPITALAR", "RETORNO 2º", "CIRURGIÃO DENTISTA",
          "CURATIVO ─ GRANDE", "ANESTESIA GERAL", "REGIÃO LOMBAR"},
         true,
         2},
        {"tabela de honorários só de palavras",
         "CP850",
         {"CONSULTA EM CONSULTORIO", "VISITA HOSPITALAR", "CIRURGIÃO DENTISTA", "ANESTESIA GERAL",
          "REGIÃO LOMBAR", "DR JOÃO"},
         false,
         2},
        // DOS 860 capitals whose "Ú" Windows-1252 reads as a dash between letters, and small
        // "ô" as a curly quote between small letters, in many lines: their places weigh without
        // the dictionary.
        {"travessão entre letras em muitas linhas 860",
         "CP860",
         {"POSTO DE SAÚDE", "SAÚDE BUCAL", "SAÚDE DA MULHER", "CONSULTA"},
         true,
         0},
        {"aspas entre minúsculas em muitas linhas 850",
         "CP850",
         {"termômetro", "cômodo", "tônico", "consulta"},
         true,
         0},
        {"espaço fixo entre minúsculas em muitas linhas 860",
         "CP860",
         {"cápsula mole", "diária de enfermaria", "drágea", "seringa"},
         true,
         0},
        // Drawings as DOS users typed them between blanks, as separators and frames, and "½",
        // "³": the only bytes past ASCII of their tables, read in Windows-1252 "ÄÄÄ", "³", "º",
        // "«", "CMü", where no Windows-1252 text writes them. The bytes refuse them.
        {"separador em sequência 850", "CP850", {"CONSULTA", "OMEPRAZOL ─── 40MG", "VISITA"}, true, 1},
        {"separador duplo em sequência 437", "CP437", {"GAZE ═══ PCT"}, true, 0},
        {"barra sozinha 860", "CP860", {"CONSULTA", "SERINGA │ AMP"}, true, 1},
        {"barra dupla sozinha 850", "CP850", {"ORDEM ║ 2", "VISITA"}, true, 0},
        {"traço sozinho 437", "CP437", {"VISITA", "CONSULTA", "KIT ─ 10 UN"}, true, 2},
        {"moldura 437", "CP437", {"┌── FRASCO ──┐"}, true, 0},
        {"meio 850", "CP850", {"CONSULTA", "DIPIRONA ½ COMP"}, true, 1},
        {"meio 860", "CP860", {"DIPIRONA ½ COMP"}, true, 0},
        {"meio depois de algarismo 437", "CP437", {"DIPIRONA 1½ COMP"}, true, 0},
        {"cúbico 850", "CP850", {"VOLUME 10 CM³", "VISITA"}, true, 0},
        {"separadores repetidos 850",
         "CP850",
         {"OMEPRAZOL ─── 40MG", "DIPIRONA ─── 1G", "SERINGA ─── 10ML", "GAZE ─── PCT"},
         true,
         0},
        // Windows-1252: stored as written.
        // A weak sign repeated is one word: "ART.5§" twice weighs as once.
        {"sinal fraco repetido",
         "CP1252",
         {"ART.5§ LEI 9.656", "PREÇO € 12,50", "CONSERVAR A 37°C", "µG/ML", "ART.5§ LEI 9.656"}},
        // The bytes above once among Windows-1252 words: outweighed; "«" opening a quotation.
        {"barra sozinha entre palavras do Windows-1252",
         "CP1252",
         {"SOLUÇÃO ORAL", "CÁPSULA", "INJEÇÃO", "FRASCO ³ 10ML", "ÁGUA DESTILADA"}},
        {"sequência entre palavras do Windows-1252",
         "CP1252",
         {"SOLUÇÃO ORAL", "CÁPSULA", "INJEÇÃO", "ÁGUA DESTILADA", "TAMPA ÄÄ 5"}},
        {"meio entre palavras do Windows-1252",
         "CP1252",
         {"COMPRIMIDO « 1", "SOLUÇÃO ORAL", "CÁPSULA", "INJEÇÃO", "ÁGUA DESTILADA"}},
        {"aspas angulares", "CP1252", {"«generico» 10MG", "FRASCO"}},
        {"PORÇ entre palavras do Windows-1252",
         "CP1252",
         {"CÁPSULA", "AMPOLA", "COMPRIMIDO", "DRÁGEA", "PORÇ", "SACHÊ", "FRASCO", "BISNAGA", "SOLUÇÃO ORAL"}},
        {"abreviaturas antes de espaço fixo",
         "CP1252",
         {"Inj\u00A010 ml", "Seg\u00A0", "Proc\u00A0simples", "Tam\u00A0G", "Xar\u00A0100 ml",
          "Cat\u00A0venoso", "Fix\u00A0adesivo", "Solução oral", "Cápsula", "Ácido fólico", "Injeção",
          "Bisnaga", "Atadura de crepe"}},
        // Alone: a no-break space glued to a number or before a bracket is a blank of a web page.
        {"abreviatura antes de número", "CP1252", {"Inj\u00A0500mg/ml"}},
        {"abreviatura antes de parêntese", "CP1252", {"Seg\u00A0(caixa)", "Proc\u00A02 via"}},
        // "PORÇ" beside one word Windows-1252's by its bytes: neither outweighs the other.
        {"PORÇ ao lado de PORÇÃO", "CP1252", {"PORÇÃO", "PORÇ", "GRAMA"}},
        {"ordinal com palavras do Windows-1252",
         "CP1252",
         {"SOLUÇÃO FISIOLÓGICA", "ART.5§", "INJEÇÃO", "ÁGUA DESTILADA"}},
        {"ordinal do Windows-1252", "CP1252", {"2º REFORÇO", "1º AUXILIAR", "3º DIA"}},
        {"euro abrindo palavra", "CP1252", {"€10 FRASCO", "EUR€", "CONSULTA €25"}},
        {"cedilhas sem desenho",
         "CP1252",
         {"SERVIÇO", "PEÇA", "AÇO INOX", "PREÇO", "ALMOÇO", "SOLUÇÃO", "AÇÚCAR", "INJEÇÃO", "NÃO"}},
        {"minúsculas do escritório",
         "CP1252",
         {"ação", "médico", "café", "Tórax", "Antitetânico", "diluição"}},
    };
    return grade;
}

// A line of a table of the grid as its converter wrote it.
QString ComoEscrita(const TabelaDaGrade& t, QString linha) {
    if (t.interrogacao)
        linha.replace(u'Ã', u'?');
    return linha;
}

// The bytes of a table of the grid, none where its page cannot carry it.
std::optional<QList<QByteArray>> BytesDaGrade(const TabelaDaGrade& t) {
    QList<QByteArray> r;
    for (const QString& linha : t.linhas) {
        const QString l = ComoEscrita(t, linha);
        const std::optional<QByteArray> b =
            QByteArrayView(t.pagina) == "CP1252" ? std::optional(ParaCp1252(l)) : EmDos(l, t.pagina);
        if (!b)
            return std::nullopt;
        r << *b;
    }
    return r;
}

// The rule itself over the grid's tables, as every import and the dBase tables ask it: each field
// a line. DOS text refused, naming the line, Windows-1252 text not.
TEST_F(TextoDosNasImportacoes, GradeDeTabelasPesadasInteiras) {
    QStringList falhas;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const TabelaDaGrade& t : Grade()) {
            const std::optional<QList<QByteArray>> bytes = BytesDaGrade(t);
            if (!bytes) {
                falhas << QStringLiteral("%1: a página não leva o texto").arg(t.nome);
                continue;
            }
            texto_dos::PesoDaTabela peso;
            for (const QByteArray& b : *bytes)
                peso.pesa(b);
            const std::optional<texto_dos::PesoDaTabela::Sinal> s = peso.sinal();
            const bool dos = QByteArrayView(t.pagina) != "CP1252";
            const QString onde =
                QStringLiteral("%1 %2: ").arg(t.nome, comDicionario ? "com dicionário" : "sem dicionário");
            if (!dos && s)
                falhas << onde + QStringLiteral("Windows-1252 recusado em ") +
                              QString::fromLatin1(s->palavra);
            else if (dos && !s && (comDicionario || t.semDicionario))
                falhas << onde + QStringLiteral("DOS não recusado");
            else if (dos && s && s->campo != t.nomeada)
                falhas << onde + QStringLiteral("recusado nomeando a linha %1").arg(s->campo + 1);
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << qPrintable(falhas.join(u'\n'));
}

// The grid's tables once through each text import and the dBase pair under the byte naming no
// page: DOS text refused naming its line (or record) and its word both ways, the table as it was;
// Windows-1252 text stored as written without a question.
TEST_F(TextoDosNasImportacoes, GradeDeTabelasEmCadaImportacao) {
    QStringList falhas;
    int casos = 0;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        QList<Importacao> imps = importacoes();
        imps << dbf(0x00);
        for (const TabelaDaGrade& t : Grade()) {
            const bool dos = QByteArrayView(t.pagina) != "CP1252";
            if (dos && !comDicionario && !t.semDicionario)
                continue;
            const QList<QByteArray> bytes = BytesDaGrade(t).value_or(QList<QByteArray>());
            for (const Importacao& imp : imps) {
                if (std::any_of(t.linhas.cbegin(), t.linhas.cend(), [&](const QString& l) {
                        return l.size() > LarguraDaDescricao(imp.nome) ||
                               (QByteArrayView(imp.nome) == "unidades" && l.contains(u'€'));
                    }))
                    continue;
                ++casos;
                const QString onde = QStringLiteral("%1 %2 %3: ")
                                         .arg(QString::fromLatin1(imp.nome), t.nome,
                                              comDicionario ? "com dicionário" : "sem dicionário");
                if (dos) {
                    const QString falha = recusadoComoDos(imp, bytes, t.nomeada + 1,
                                                          ComoEscrita(t, t.linhas[t.nomeada]), t.pagina);
                    if (!falha.isEmpty())
                        falhas << onde + falha;
                    continue;
                }
                QStringList esperadas;
                for (const QString& l : t.linhas)
                    esperadas << ComoGuardada(imp.nome, l);
                if (const QString falha = gravadoComoEscrito(imp, bytes, esperadas); !falha.isEmpty())
                    falhas << onde + falha;
            }
        }
    }
    EXPECT_GE(casos, 150);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 20).join(u'\n'));
}

// A sign that alone tells DOS text is outweighed by a table that says Windows-1252, and tells it
// in a table that does not: "ART.5§" alone is the DOS reading of "ART.5º", beside words whose DOS
// readings hold drawings ("SOLUÇÃO") it is Windows-1252's. A Windows-1252 table whose bytes
// decide it never asks for the dictionary, though a word of it ("SERVIÇO", "PORÇ") reads as one
// in DOS.
TEST_F(TextoDosNasImportacoes, UmaPalavraNaoDecideContraMuitas) {
    const auto sinal = [](const QList<QByteArray>& campos) {
        texto_dos::PesoDaTabela peso;
        for (const QByteArray& c : campos)
            peso.pesa(c);
        return peso.sinal();
    };
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        SCOPED_TRACE(comDicionario);
        EXPECT_TRUE(sinal({ParaCp1252(QStringLiteral("ART.5§"))}).has_value());
        EXPECT_FALSE(sinal({ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("INJEÇÃO")),
                            ParaCp1252(QStringLiteral("ART.5§"))}));
        // Neither side outweighs the other: the bytes decide, one word Windows-1252's by its
        // bytes against one weak sign.
        EXPECT_FALSE(sinal({ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("ART.5§"))}));
        // The same weak sign in many lines is one word.
        EXPECT_FALSE(sinal({ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("ART.5§")),
                            ParaCp1252(QStringLiteral("ART.5§")), ParaCp1252(QStringLiteral("ART.5§"))}));
        EXPECT_TRUE(sinal({ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("ART.5§")),
                           ParaCp1252(QStringLiteral("1§ DIA"))})
                        .has_value());
        // Strong signs refuse whatever the rest says.
        EXPECT_TRUE(sinal({ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("INJEÇÃO")),
                           EmDos(QStringLiteral("SOLUÇÃO"), "CP850").value()})
                        .has_value());
    }
    // The installed dictionary, not yet asked for.
    const tabelas_verdadeiras::DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
    EXPECT_FALSE(sinal({ParaCp1252(QStringLiteral("SERVIÇO")), ParaCp1252(QStringLiteral("PORÇ")),
                        ParaCp1252(QStringLiteral("SOLUÇÃO")), ParaCp1252(QStringLiteral("CÁPSULA")),
                        ParaCp1252(QStringLiteral("AMPOLA")), ParaCp1252(QStringLiteral("INJEÇÃO"))}));
    EXPECT_FALSE(leitor_linhas::DicionarioPedido());
    // "PORÇ" alone is "PORÃ" in DOS 850: a word of the dictionary, and the table says no more.
    EXPECT_TRUE(sinal({ParaCp1252(QStringLiteral("PORÇ"))}).has_value());
    EXPECT_TRUE(leitor_linhas::DicionarioPedido());
}

} // namespace texto_dos_teste
} // namespace zub::teste
