// The disease-code list and the units of measure read through the line reader: a small table
// whose only accents decide its encoding one way is imported, in UTF-8 without the mark and in
// Windows-1252, as its twin in UTF-8 with the mark; one whose pairs both encodings read as table
// text is refused, the table as it was.
#include "program/core/tests/GradeDePares.h"
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/core/tests/TextosDeTabelas.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/tests/ApoioTabelas.h"

#include <QDir>

#include <cstdio>
#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

class CodificacaoDasImportacoes : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('X99')");
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
    }

    // The file of each table's line, as its import takes it: whether it was imported and what the
    // table holds then.
    struct Importacao {
        const char* nome;
        std::function<QString(const QString&)> arquivo; // the text of the file of a line
        std::function<bool(const QString&)> importa;
        const char* tabela;
    };
    QList<Importacao> importacoes() {
        return {
            {"CID", [](const QString& l) { return "A00;SERINGA\r\nB01;" + l + "\r\nC02;SORO\r\n"; },
             [](const QString& f) { return ImportacaoCID().executa(f) == ImportacaoCID::Resultado::Sucesso; },
             "SELECT group_concat(CodCID, ';') FROM (SELECT CodCID FROM CodCID ORDER BY rowid)"},
            {"unidades", [](const QString& l) { return "001AMPOLA              AMP\r\n002" + l + "\r\n"; },
             [](const QString& f) { return ImportacaoUnidades().importa(f); },
             "SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade, ';') "
             "FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)"},
        };
    }
};

TEST_F(CodificacaoDasImportacoes, TabelaImportadaComoAGemeaComMarca) {
    int importadas = 0, recusadas = 0;
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        for (const auto& t : textos_de_tabelas::Legiveis()) {
            SCOPED_TRACE(t.texto.toStdString());
            const QString arquivo = imp.arquivo(t.texto);
            // The twin's result: its table, or its refusal (the units refuse what Windows-1252
            // has no code for, and a file in UTF-8 without its mark must say the same).
            dialogos().limpa();
            const bool gemeaImportada =
                imp.importa(escreveBytes("tabela.txt", "\xEF\xBB\xBF" + arquivo.toUtf8()));
            const QString gemea = gemeaImportada ? texto(imp.tabela) : dialogos().mensagens().join('|');
            ASSERT_TRUE(gemeaImportada || (!t.cp1252 && QString(imp.nome) == "unidades"))
                << gemea.toStdString();
            // The line's text stored whole, where the table keeps it.
            if (gemeaImportada && QString(imp.nome) == "unidades") {
                ASSERT_TRUE(gemea.contains(t.texto.left(20).trimmed())) << gemea.toStdString();
            }
            QList<std::pair<QByteArray, const char*>> escritas = {{arquivo.toUtf8(), "UTF-8"}};
            if (t.cp1252)
                escritas.append({ParaCp1252(arquivo), "Windows-1252"});
            for (const auto& [bytes, codificacao] : escritas) {
                // UTF-8 that only a letter of another language marks decides nothing: refused,
                // the table as it was.
                if (!t.utf8 && QByteArray(codificacao) == "UTF-8") {
                    dialogos().limpa();
                    const QString antes = texto(imp.tabela);
                    EXPECT_FALSE(imp.importa(escreveBytes("tabela.txt", bytes)));
                    EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                        "foi cancelada: a sua codificação não foi escolhida"))
                        << dialogos().mensagens().join('|').toStdString();
                    EXPECT_EQ(texto(imp.tabela), antes);
                    ++recusadas;
                    continue;
                }
                dialogos().limpa();
                bdPrestador.executa("DELETE FROM CodCID");
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                EXPECT_EQ(imp.importa(escreveBytes("tabela.txt", bytes)), gemeaImportada)
                    << codificacao << ": " << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(gemeaImportada ? texto(imp.tabela) : dialogos().mensagens().join('|'), gemea)
                    << codificacao;
                importadas += gemeaImportada;
            }
        }
    }
    // The four lines of a letter of another language that UTF-8's bytes do not decide, in both
    // imports.
    EXPECT_GE(importadas, 180);
    EXPECT_EQ(recusadas, 8);
}

// Whether a units line "002" and the bytes has the length of a unit in either reading.
bool UnidadeDeTamanhoValido(const QByteArray& linha) {
    const auto valido = [](const QString& l) {
        const qsizetype n = QStringView(QStringLiteral("002") + l).trimmed().size();
        return n >= 18 && n <= 35;
    };
    return valido(QString::fromUtf8(linha)) || valido(DeCp1252(linha));
}

// A table whose only accents are pairs both encodings read as table text: the user is asked once
// which reading is right, shown its line both ways; "Cancelar" refuses it, the table as it was.
TEST_F(CodificacaoDasImportacoes, TabelaIndecisaPerguntadaERecusadaAoCancelar) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        const QString antes = texto(imp.tabela);
        for (const QByteArray& linha : textos_de_tabelas::Indecisos()) {
            SCOPED_TRACE(linha.toStdString());
            dialogos().limpa();
            dialogos().responde(Resposta::Cancelar);
            const QByteArray arquivo = imp.arquivo(QStringLiteral("%1")).toLatin1().replace("%1", linha);
            EXPECT_FALSE(imp.importa(escreveBytes("tabela.txt", arquivo)));
            const auto pergunta = perguntaCodificacao();
            // A unit of a length no unit has either way: no reading can be imported, and the file
            // is refused without a question, saying why for each.
            if (QString(imp.nome) == "unidades" && !UnidadeDeTamanhoValido(linha)) {
                EXPECT_FALSE(pergunta.has_value());
                EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                    "e nenhuma das duas leituras pode ser importada. Em UTF-8, linha 2: a linha tem "))
                    << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(texto(imp.tabela), antes);
                continue;
            }
            ASSERT_TRUE(pergunta.has_value()) << dialogos().mensagens().join('|').toStdString();
            EXPECT_TRUE(pergunta->first.contains("tabela.txt"));
            EXPECT_EQ(pergunta->second.toStdString(),
                      ("Linha 2 em UTF-8: " + imp.arquivo(QString::fromUtf8(linha)).split("\r\n")[1] +
                       "\nLinha 2 em Windows-1252: " + imp.arquivo(DeCp1252(linha)).split("\r\n")[1])
                          .toStdString());
            // Asked once, though the disease-code list is read twice.
            EXPECT_EQ(std::count_if(dialogos().exibidas().cbegin(), dialogos().exibidas().cend(),
                                    [](const Exibicao& e) {
                                        return e.botoes == Botoes::SimNaoCancelar ||
                                               e.botoes == Botoes::SimNao;
                                    }),
                      1);
            // Cancelled, not refused: nothing is wrong with the file.
            EXPECT_TRUE(dialogos().mensagens().contains(TextoImportacaoCancelada(caminho("tabela.txt"))))
                << dialogos().mensagens().join('|').toStdString();
            EXPECT_FALSE(dialogos().mensagens().join('|').contains("Arquivo inválido"));
            EXPECT_EQ(texto(imp.tabela), antes);
        }
    }
}

// Told the reading that is right, the import stores the table as written, byte for byte; told
// the other, it stores that reading (the user's word), never a mix of both.
TEST_F(CodificacaoDasImportacoes, TabelaIndecisaGravadaComoOUsuarioDiz) {
    int gravadas = 0;
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        const QList<QByteArray> indecisos = textos_de_tabelas::Indecisos();
        for (qsizetype i = 0; i < indecisos.size(); ++i) {
            const QByteArray& linha = indecisos[i];
            SCOPED_TRACE(linha.toStdString());
            // The encoding it was written in: two of them UTF-8's.
            const bool utf8 = textos_de_tabelas::IndecisoEmUtf8(linha);
            for (const bool certa : {true, false}) {
                const bool lida = certa ? utf8 : !utf8;
                const QString escrita = lida ? QString::fromUtf8(linha) : DeCp1252(linha);
                // The twin with the mark, of the reading chosen.
                dialogos().limpa();
                bdPrestador.executa("DELETE FROM CodCID");
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                const bool gemeaImportada =
                    imp.importa(escreveBytes("tabela.txt", "\xEF\xBB\xBF" + imp.arquivo(escrita).toUtf8()));
                const QString gemea = texto(imp.tabela);
                dialogos().limpa();
                // Where one reading alone is offered, "Não" to the other.
                respondeAVerdade(lida ? Codificacao::Utf8 : Codificacao::Cp1252);
                bdPrestador.executa("DELETE FROM CodCID");
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                const QByteArray arquivo = imp.arquivo(QStringLiteral("%1")).toLatin1().replace("%1", linha);
                EXPECT_EQ(imp.importa(escreveBytes("tabela.txt", arquivo)), gemeaImportada)
                    << dialogos().mensagens().join('|').toStdString();
                ASSERT_EQ(perguntaCodificacao().has_value(),
                          QString(imp.nome) != "unidades" || UnidadeDeTamanhoValido(linha));
                if (gemeaImportada) {
                    EXPECT_EQ(texto(imp.tabela).toStdString(), gemea.toStdString());
                    gravadas += certa;
                }
            }
        }
    }
    EXPECT_GE(gravadas, 12);
}

// The grid's pairs of "Â" and "Ã" closing a word, and of "Ã" after a word of Portuguese closing in
// it and each letter of Portuguese in UTF-8 (the reader's test has the whole grids; the imports
// store what it reads) through the units, the expense and the fee codes and the Brasíndice
// medicines: each file stored as written or refused, the table as it was; never stored changed;
// in the imports that store every character, a file the reader must read stored.
class GradeNasImportacoes : public AmbienteTabelas {
protected:
    struct Importacao {
        const char* nome;
        // The file of the grid's lines, in the encoding of the case.
        std::function<QByteArray(const QStringList&, bool)> arquivo;
        // Imports the file; whether it went to its end.
        std::function<bool(const QByteArray&)> importa;
        // What the table holds of the lines, and what it should hold of them.
        QString tabela;
        std::function<QString(const QStringList&)> esperado;
        // Whether it stores every character of a line the reader reads (the units refuse those
        // the system's files do not carry).
        bool levaTudo = true;
    };
    // The expense or the fee codes: the grid's lines in `arquivo`, one line in `outro`.
    Importacao codigos(const char* nome, const char* arquivo, const char* outro, const char* linhaOutro,
                       const char* tabela, const char* codigo, const char* descricao) {
        const QString sql = QStringLiteral("SELECT group_concat(%1, '|') FROM (SELECT * FROM %2 WHERE %3 "
                                           "LIKE '0000080_' ORDER BY %3)")
                                .arg(descricao, tabela, codigo);
        return {nome,
                [](const QStringList& ls, bool utf8) {
                    QByteArray r;
                    for (int i = 0; i < ls.size(); ++i) {
                        const QString l = QStringLiteral("0000080%1").arg(i + 1) + ls[i];
                        r += (utf8 ? l.toUtf8() : ParaCp1252(l)) + "\r\n";
                    }
                    return r;
                },
                [=, this](const QByteArray& b) {
                    escreveBytes(QStringLiteral("tabelas/") + arquivo, b);
                    escreveBytes(QStringLiteral("tabelas/") + outro, QByteArray(linhaOutro) + "\r\n");
                    return ImportacaoTabelas().executa(caminho("tabelas/"), [](double, const QString&) {
                        return false;
                    }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
                },
                sql, [](const QStringList& ls) { return ls.join('|'); }};
    }
    void SetUp() override {
        AmbienteTabelas::SetUp();
        ASSERT_TRUE(QDir().mkpath(caminho("tabelas")));
        escreveBytes("solucoes.txt", "\"1\",\"L\",\"12345\",\"SORO\",\"1234\",\"FRASCO\",\"\"\r\n");
        escreveBytes("materiais.txt", "\"2\",\"L\",\"12346\",\"GAZE\",\"1235\",\"PACOTE\",\"\"\r\n");
    }
    void importaGrade(const QList<teste::grade_de_pares::Caso>& casos, int minimo);

    QList<Importacao> importacoes() {
        const auto bytes = [](const QString& t, bool utf8) { return utf8 ? t.toUtf8() : ParaCp1252(t); };
        return {
            {"unidades",
             [=](const QStringList& ls, bool utf8) {
                 QByteArray r;
                 for (int i = 0; i < ls.size(); ++i)
                     r += bytes(QStringLiteral("%1").arg(i + 1, 3, 10, QChar('0')) + ls[i].leftJustified(20) +
                                    "UN",
                                utf8) +
                          "\r\n";
                 return r;
             },
             [this](const QByteArray& b) {
                 return ImportacaoUnidades().importa(escreveBytes("grade.txt", b));
             },
             "SELECT group_concat(descricaoUnidade, '|') FROM (SELECT * FROM UnidadeMedida ORDER BY rowid)",
             [](const QStringList& ls) {
                 QStringList r;
                 for (const QString& l : ls)
                     r << l.trimmed();
                 return r.join('|');
             },
             false},
            codigos("despesas", "DESPESAA.TXT", "Fhonor.txt", "10101013VISITA", "TabDespesa", "CdDespesa",
                    "DsDespesa"),
            codigos("honorarios", "Fhonor.txt", "DESPESAA.TXT", "00000999OUTRA", "TabHonorario",
                    "CdHonorario", "DsHonorario"),
            {"brasindice",
             [=](const QStringList& ls, bool utf8) {
                 QByteArray r;
                 for (int i = 0; i < ls.size(); ++i)
                     r += bytes(QStringLiteral("\"1\",\"L\",\"0000%1\",\"%2\",\"A00%1\",\"CAIXA\",\"\"")
                                    .arg(i + 1)
                                    .arg(ls[i]),
                                utf8) +
                          "\r\n";
                 return r;
             },
             [this](const QByteArray& b) {
                 return ImportacaoBrasindiceTexto()
                     .executa(escreveBytes("medicamentos.txt", b), caminho("solucoes.txt"),
                              caminho("materiais.txt"))
                     .startsWith(QStringLiteral("A importação foi concluída"));
             },
             "SELECT group_concat(Med_Desc, '|') FROM (SELECT * FROM AbaMedi WHERE Med_Codi < '1' ORDER BY "
             "Med_Codi)",
             [](const QStringList& ls) { return ls.join('|'); }},
        };
    }
};

// Each case of a grid through each import: the figures, and a failure for each file stored
// changed, refused where it must be read (`levaTudo`) or stored where it must be refused.
void GradeNasImportacoes::importaGrade(const QList<teste::grade_de_pares::Caso>& casos, int minimo) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        int mudadas = 0, recusadas = 0, gravadas = 0, perguntadas = 0;
        const auto esvazia = [] {
            bdPrestador.executa("DELETE FROM UnidadeMedida");
            bdPrestador.executa("DELETE FROM TabDespesa");
            bdPrestador.executa("DELETE FROM TabHonorario");
            bdPrestador.executa("DELETE FROM AbaMedi");
        };
        for (const teste::grade_de_pares::Caso& k : casos) {
            SCOPED_TRACE(k.nome().toStdString());
            esvazia();
            dialogos().limpa();
            // Asked which reading is right, the user cancels first.
            dialogos().responde(Resposta::Cancelar);
            const bool importou = imp.importa(imp.arquivo(k.linhas, k.utf8));
            if (const auto pergunta = perguntaCodificacao()) {
                // The line of the pair both ways; told the right one, the file stored as written.
                ++perguntadas;
                EXPECT_FALSE(importou);
                EXPECT_TRUE(pergunta->second.contains(QString::fromUtf8(k.linhaBytes)) &&
                            pergunta->second.contains(DeCp1252(k.linhaBytes)))
                    << pergunta->second.toStdString();
                EXPECT_TRUE(texto(imp.tabela).isEmpty());
                esvazia();
                dialogos().limpa();
                respondeAVerdade(k.utf8 ? Codificacao::Utf8 : Codificacao::Cp1252);
                const bool dita = imp.importa(imp.arquivo(k.linhas, k.utf8));
                dialogos().aoMostrarMensagem = {};
                if (dita) {
                    const QString guardado = texto(imp.tabela);
                    if (guardado != imp.esperado(k.linhas)) {
                        ++mudadas;
                        ADD_FAILURE() << "gravada mudada depois da resposta: " << guardado.toStdString();
                    }
                } else {
                    // Told UTF-8, a C1 control is junk in every import.
                    const bool controle = k.utf8 && k.lider == 0xC2 && k.continuacao < 0xA0;
                    EXPECT_FALSE(imp.levaTudo && !controle) << dialogos().mensagens().join('|').toStdString();
                }
                esvazia();
                dialogos().limpa();
                dialogos().responde(Resposta::Cancelar);
                imp.importa(imp.arquivo(k.linhas, k.utf8));
            }
            if (importou) {
                const QString guardado = texto(imp.tabela);
                if (guardado == imp.esperado(k.linhas)) {
                    ++gravadas;
                } else {
                    ++mudadas;
                    ADD_FAILURE() << "gravada mudada: " << guardado.toStdString();
                }
                EXPECT_FALSE(k.deveRecusar);
            } else {
                ++recusadas;
                EXPECT_TRUE(texto(imp.tabela).isEmpty());
                EXPECT_FALSE(k.deveLer && imp.levaTudo) << dialogos().mensagens().join('|').toStdString();
                // Undecided: asked, and cancelled; or, where neither reading can be imported,
                // refused without a question saying why for each.
                if (k.deveRecusar) {
                    EXPECT_TRUE(perguntaCodificacao().has_value() ||
                                dialogos().mensagens().join('|').contains(
                                    "e nenhuma das duas leituras pode ser importada. Em UTF-8, linha 2: "))
                        << dialogos().mensagens().join('|').toStdString();
                }
            }
        }
        EXPECT_EQ(mudadas, 0);
        EXPECT_GT(gravadas, minimo);
        std::printf("grade de pares na importação %s: %d gravadas como escritas, %d recusadas (%d depois da "
                    "pergunta), %d gravadas mudadas\n",
                    imp.nome, gravadas, recusadas, perguntadas, mudadas);
    }
}

TEST_F(GradeNasImportacoes, CadaArquivoGravadoComoEscritoOuRecusado) {
    // Closing a word: every pair of "Â" and "Ã".
    QList<teste::grade_de_pares::Caso> casos;
    for (const teste::grade_de_pares::Caso& k : teste::grade_de_pares::Casos())
        if ((k.lider == 0xC2 || k.lider == 0xC3) && k.posicao == teste::grade_de_pares::Posicao::Fim)
            casos << k;
    importaGrade(casos, 100);
}

// "PLANTAO MANHÃ´S", "CASA DA IRMÃ“BOA" and each other letter of Portuguese that UTF-8 would read
// after a word closing in "Ã": never stored as "MANHôS" or "IRMÓBOA", nor, in the units' fixed
// columns, with the description and the abbreviation shifted.
TEST_F(GradeNasImportacoes, PalavraEmATilGravadaComoEscritaOuRecusada) {
    importaGrade(teste::grade_de_pares::CasosDePalavrasEmATil(true), 40);
}

// Letters of three bytes that Windows-1252 reads as a small accented letter and two signs ("麻" is
// "éº»", "酔" "é…”") in each import, with the dictionary and without it: alone in UTF-8 they are
// asked about, never stored as "ACUPUNTURA éº»é…”"; beside a letter only UTF-8 reads ("Ó"
// starting a word, "Á" and a byte Windows-1252 leaves unassigned) the file reads as UTF-8, stored
// as written without a question (the units, which carry no letter of Asia, refuse it naming it).
TEST_F(GradeNasImportacoes, LetraDaAsiaNuncaGravadaComoWindows1252) {
    const QStringList perguntadas = {QStringLiteral("ACUPUNTURA 麻酔"), QStringLiteral("SESSAO 麻酔")};
    const QStringList lidas = {QStringLiteral("ÓLEO DE GERGELIM 胡麻油"), QStringLiteral("CHÁ 麻")};
    for (const bool comDicionario : {true, false}) {
        const teste::tabelas_verdadeiras::DicionarioEm dicionario(
            comDicionario ? leitor_linhas::DicionarioPtBr() : caminho("nenhum/pt_BR"));
        for (const Importacao& imp : importacoes()) {
            SCOPED_TRACE(std::string(imp.nome) + (comDicionario ? " com dicionario" : " sem dicionario"));
            bdPrestador.executa("DELETE FROM UnidadeMedida");
            bdPrestador.executa("DELETE FROM TabDespesa");
            bdPrestador.executa("DELETE FROM TabHonorario");
            bdPrestador.executa("DELETE FROM AbaMedi");
            dialogos().limpa();
            dialogos().responde(Resposta::Cancelar);
            EXPECT_FALSE(imp.importa(imp.arquivo(perguntadas, true)));
            EXPECT_TRUE(perguntaCodificacao().has_value()) << dialogos().mensagens().join('|').toStdString();
            EXPECT_TRUE(texto(imp.tabela).isEmpty());
            dialogos().limpa();
            const bool importou = imp.importa(imp.arquivo(lidas, true));
            EXPECT_FALSE(perguntaCodificacao().has_value());
            if (imp.levaTudo) {
                EXPECT_TRUE(importou) << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(texto(imp.tabela), imp.esperado(lidas));
            } else {
                EXPECT_FALSE(importou);
                EXPECT_TRUE(dialogos().mensagens().join('|').contains("traz o caractere \"胡\""))
                    << dialogos().mensagens().join('|').toStdString();
            }
        }
    }
}

// Words of other scripts in UTF-8 (Persian, Urdu, Armenian, Hebrew, Syriac, Arabic), whose
// two-byte letters Windows-1252 reads as an accented capital and a sign ("ک" is "Ú©", "Լ" "Ô¼"),
// in each import, with the dictionary and without it: asked about, never stored as "XAROPE
// (Ú©ÙˆØ¯Ú©)"; cancelled, nothing is stored; told the truth, stored as written (the units, which
// carry no such letter, store nothing). A table whose own bytes decide it ("Ր" is "Õ" and a byte
// Windows-1252 leaves unassigned) is stored as written without a question, never refused as a
// file of both (the units refuse the letter, naming it).
TEST_F(GradeNasImportacoes, PalavraDeOutraEscritaNuncaGravadaComoWindows1252) {
    const QStringList perguntadas = {QStringLiteral("XAROPE (کودک)"), QStringLiteral("XAROPE میں"),
                                     QStringLiteral("SERINGA ՀԱՅ"),   QStringLiteral("XAROPE תרופה"),
                                     QStringLiteral("ܟܬܒ"),           QStringLiteral("دواء")};
    const QStringList lidas = {QStringLiteral("SERINGA 10ML - ԼԻՔՎՈՐ"),
                               QStringLiteral("AGULHA ԼԻՔՎՈՐ (کودک)")};
    for (const bool comDicionario : {true, false}) {
        const teste::tabelas_verdadeiras::DicionarioEm dicionario(
            comDicionario ? leitor_linhas::DicionarioPtBr() : caminho("nenhum/pt_BR"));
        for (const Importacao& imp : importacoes()) {
            SCOPED_TRACE(std::string(imp.nome) + (comDicionario ? " com dicionario" : " sem dicionario"));
            const auto esvazia = [] {
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                bdPrestador.executa("DELETE FROM TabDespesa");
                bdPrestador.executa("DELETE FROM TabHonorario");
                bdPrestador.executa("DELETE FROM AbaMedi");
            };
            esvazia();
            dialogos().limpa();
            dialogos().responde(Resposta::Cancelar);
            EXPECT_FALSE(imp.importa(imp.arquivo(perguntadas, true)));
            EXPECT_TRUE(texto(imp.tabela).isEmpty());
            const auto pergunta = perguntaCodificacao();
            if (imp.levaTudo) {
                // The lines shown as written, in UTF-8.
                ASSERT_TRUE(pergunta.has_value()) << dialogos().mensagens().join('|').toStdString();
                EXPECT_TRUE(pergunta->second.contains(QStringLiteral("(کودک)")))
                    << pergunta->second.toStdString();
                EXPECT_TRUE(pergunta->first.contains("UTF-8")) << pergunta->first.toStdString();
            } else {
                // Neither reading can be a unit: refused saying why for each.
                EXPECT_FALSE(pergunta.has_value());
                EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                    "e nenhuma das duas leituras pode ser importada. Em UTF-8, linha 1: a linha \"001XAROPE "
                    "(کودک)"))
                    << dialogos().mensagens().join('|').toStdString();
            }
            esvazia();
            dialogos().limpa();
            respondeAVerdade(Codificacao::Utf8);
            const bool dita = imp.importa(imp.arquivo(perguntadas, true));
            dialogos().aoMostrarMensagem = {};
            EXPECT_EQ(dita, imp.levaTudo) << dialogos().mensagens().join('|').toStdString();
            EXPECT_EQ(texto(imp.tabela), imp.levaTudo ? imp.esperado(perguntadas) : QString());
            esvazia();
            dialogos().limpa();
            const bool importou = imp.importa(imp.arquivo(lidas, true));
            EXPECT_FALSE(perguntaCodificacao().has_value());
            EXPECT_FALSE(dialogos().mensagens().join('|').contains("mistura as codificações"))
                << dialogos().mensagens().join('|').toStdString();
            if (imp.levaTudo) {
                EXPECT_TRUE(importou) << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(texto(imp.tabela), imp.esperado(lidas));
            } else {
                EXPECT_FALSE(importou);
                EXPECT_TRUE(dialogos().mensagens().join('|').contains("traz o caractere \"Լ\""))
                    << dialogos().mensagens().join('|').toStdString();
            }
        }
    }
}

// Realistic tables through each import, checked byte for byte in the database: the accented names
// a clerk types as a one-line update in UTF-8 without the mark (stored without a question, "SÓDIO"
// never "SÃ“DIO"), in Windows-1252, in a UTF-8 table, and in UTF-8 added to a Windows-1252 table
// (two sources: refused without a question, the table as it was); in the units' fixed columns
// nothing shifts into the abbreviation.
TEST_F(GradeNasImportacoes, NomesReaisGravadosComoEscritos) {
    const auto bytes = [this](const QString& sql) {
        return texto(QStringLiteral("SELECT hex(CAST((%1) AS BLOB))").arg(sql));
    };
    int gravadas = 0, recusadas = 0;
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        for (const auto& nome : textos_de_tabelas::NomesReais()) {
            if (!nome.unidade && !imp.levaTudo)
                continue;
            SCOPED_TRACE(nome.texto.toStdString());
            const QStringList tabela = {QStringLiteral("CONSULTÓRIO"), QStringLiteral("VARÍOLA"), nome.texto};
            const QList<QByteArray> cp1252 = imp.arquivo(tabela, false).split('\n');
            const QList<QByteArray> utf8 = imp.arquivo(tabela, true).split('\n');
            const struct {
                const char* como;
                QByteArray arquivo;
                QStringList linhas; // empty: refused
                bool utf8;
            } escritas[] = {
                {"atualizacao em UTF-8", imp.arquivo({nome.texto}, true), {nome.texto}, true},
                {"atualizacao em Windows-1252", imp.arquivo({nome.texto}, false), {nome.texto}, false},
                {"tabela em UTF-8", imp.arquivo(tabela, true), tabela, true},
                {"duas fontes", cp1252[0] + '\n' + cp1252[1] + '\n' + utf8[2] + '\n', {}, false},
            };
            for (const auto& e : escritas) {
                SCOPED_TRACE(e.como);
                bdPrestador.executa("DELETE FROM UnidadeMedida");
                bdPrestador.executa("DELETE FROM TabDespesa");
                bdPrestador.executa("DELETE FROM TabHonorario");
                bdPrestador.executa("DELETE FROM AbaMedi");
                dialogos().limpa();
                const bool importou = imp.importa(e.arquivo);
                // No question: each of these decides its encoding.
                EXPECT_FALSE(perguntaCodificacao().has_value());
                if (e.linhas.isEmpty()) {
                    EXPECT_FALSE(importou);
                    EXPECT_TRUE(dialogos().mensagens().join('|').contains(
                        "o arquivo mistura as codificações UTF-8 e Windows-1252"))
                        << dialogos().mensagens().join('|').toStdString();
                    EXPECT_TRUE(texto(imp.tabela).isEmpty());
                    ++recusadas;
                    continue;
                }
                ASSERT_TRUE(importou) << dialogos().mensagens().join('|').toStdString();
                EXPECT_EQ(bytes(imp.tabela).toStdString(),
                          imp.esperado(e.linhas).toUtf8().toHex().toUpper().toStdString());
                ++gravadas;
            }
        }
    }
    EXPECT_GE(gravadas, 150);
    EXPECT_GE(recusadas, 50);
}

} // namespace
