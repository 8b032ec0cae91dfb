// The question about a text table's encoding through the four text imports (units of measure,
// expense and fee codes, disease codes, Brasíndice): its default button, its title, what the
// import tells after "Cancelar", what it says without the spelling dictionary, and a file
// rewritten while it is open, or while its lines are read, which is never imported.
#include "plataforma/Erro.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/tests/MudancasNaLeitura.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/tests/ApoioTabelas.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

// The bytes of a Windows-1252 line whose pair no word decides: "IRMÃ’S" is UTF-8's "IRMÒS".
const QByteArray LinhaIndecisa = "CASA DA IRM\xC3\x92S";

class PerguntaNasImportacoes : public AmbienteTabelas {
protected:
    void TearDown() override {
        LeitorLinhas::AntesDeLerTeste = nullptr;
        AmbienteTabelas::TearDown();
    }
    void SetUp() override {
        AmbienteTabelas::SetUp();
        QDir().mkpath(caminho("tabelas"));
        LinhasAntigas();
    }

    // An import of one file holding lines: how its file is written from lines (Windows-1252
    // bytes), the file the question is about, how it runs, its window's title and what its
    // table holds.
    struct Importacao {
        const char* nome;
        std::function<QByteArray(const QList<QByteArray>&)> arquivo;
        QString caminho;
        std::function<bool()> importa;
        QString titulo;
        QString tabela;
    };
    QList<Importacao> importacoes() {
        const auto brasindice = [](const QByteArray& l, int i) {
            // The presentation's four characters: a letter for each thousand lines.
            return "\"1\",\"LAB\",\"" + QByteArray::number(10000 + i) + "\",\"" + l + "\",\"" +
                   char('A' + i / 1000) + QByteArray::number(i % 1000).rightJustified(3, '0') +
                   "\",\"X\",\"10,00\",\"x\"";
        };
        const QString pasta = caminho("tabelas/");
        escreveBytes("sol.txt", brasindice("SORO", 90) + "\r\n");
        escreveBytes("mat.txt", brasindice("GAZE", 91) + "\r\n");
        escreveBytes("tabelas/Fhonor.txt", "10101013VISITA\r\n");
        const auto juntas = [](const QList<QByteArray>& ls,
                               const std::function<QByteArray(QByteArray, int)>& f) {
            QByteArray r;
            for (qsizetype i = 0; i < ls.size(); ++i)
                r += f(ls[i], int(i)) + "\r\n";
            return r;
        };
        return {
            {"unidades",
             [=](const QList<QByteArray>& ls) {
                 return juntas(ls, [](const QByteArray& l, int i) {
                     return QByteArray::number(100 + i) + (l + QByteArray(20, ' ')).left(20) + "UN";
                 });
             },
             caminho("u.txt"), [this] { return ImportacaoUnidades().importa(caminho("u.txt")); },
             ImportacaoUnidades::titulo(), "SELECT group_concat(descricaoUnidade, '|') FROM UnidadeMedida"},
            {"despesas",
             [=](const QList<QByteArray>& ls) {
                 return juntas(
                     ls, [](const QByteArray& l, int i) { return QByteArray::number(10000801 + i) + l; });
             },
             pasta + "DESPESAA.TXT",
             [pasta] {
                 return ImportacaoTabelas().executa(pasta, [](double, const QString&) { return false; }) ==
                        ImportacaoBrasindiceDbf::Resultado::Sucesso;
             },
             QStringLiteral("Atualização de Tabelas"), "SELECT group_concat(DsDespesa, '|') FROM TabDespesa"},
            {"CID",
             [=](const QList<QByteArray>& ls) {
                 return juntas(ls, [](const QByteArray& l, int i) {
                     return "A" + QByteArray::number(10 + i) + ";" + l;
                 });
             },
             caminho("cid.txt"),
             [this] {
                 return ImportacaoCID().executa(caminho("cid.txt")) == ImportacaoCID::Resultado::Sucesso;
             },
             QStringLiteral("Atualização da Tabela de CID"), "SELECT group_concat(CodCID, '|') FROM CodCID"},
            {"brasindice", [=](const QList<QByteArray>& ls) { return juntas(ls, brasindice); },
             caminho("med.txt"),
             [this] {
                 return ImportacaoBrasindiceTexto()
                     .executa(caminho("med.txt"), caminho("sol.txt"), caminho("mat.txt"))
                     .startsWith(QStringLiteral("A importação foi concluída"));
             },
             ImportacaoBrasindiceTexto::titulo(), "SELECT group_concat(Med_Desc, '|') FROM AbaMedi"},
        };
    }
    // The index of the question among the message boxes shown, -1 when none was.
    int IndiceDaPergunta() {
        const auto& e = dialogos().exibidas();
        for (qsizetype i = 0; i < e.size(); ++i)
            if (e[i].botoes == Botoes::SimNaoCancelar)
                return int(i);
        return -1;
    }
};

// The question keeps data safe by default: "Cancelar" (the third button), under the import's
// own window title; after "Cancelar" the import says it was cancelled and nothing changed, never
// "Arquivo inválido", and the table is as it was. There is no other question in these imports.
TEST_F(PerguntaNasImportacoes, CancelarEOPadraoENadaMuda) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        escreveBytes(QFileInfo(imp.caminho).absoluteFilePath().mid(caminho("").size()),
                     imp.arquivo({"SERINGA", LinhaIndecisa}));
        const QString antes = texto(imp.tabela);
        dialogos().limpa();
        dialogos().responde(Resposta::Cancelar);
        EXPECT_FALSE(imp.importa());
        const int i = IndiceDaPergunta();
        ASSERT_GE(i, 0) << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(dialogos().botoesPadrao().value(i), 2);
        EXPECT_EQ(dialogos().exibidas()[i].titulo, imp.titulo);
        EXPECT_EQ(std::count_if(dialogos().exibidas().cbegin(), dialogos().exibidas().cend(),
                                [](const Exibicao& e) { return e.botoes != Botoes::OK; }),
                  1);
        EXPECT_TRUE(dialogos().mensagens().contains(TextoImportacaoCancelada(imp.caminho)))
            << dialogos().mensagens().join('|').toStdString();
        EXPECT_FALSE(dialogos().mensagens().join('|').contains(QStringLiteral("inválido")));
        EXPECT_EQ(texto(imp.tabela), antes);
    }
}

// Without the spelling dictionary, a word of Portuguese decides nothing: "CLORETO DE SÓDIO" in
// UTF-8 is asked about, and the question says the dictionary is not installed. With it, the
// same file is read without a question.
TEST_F(PerguntaNasImportacoes, SemDicionarioPerguntaEDiz) {
    const QString instalado = leitor_linhas::DicionarioPtBr();
    for (const bool com : {true, false}) {
        SCOPED_TRACE(com ? "com dicionario" : "sem dicionario");
        leitor_linhas::UsaDicionarioPtBr(com ? instalado : caminho("nenhum/pt_BR"));
        for (const Importacao& imp : importacoes()) {
            SCOPED_TRACE(imp.nome);
            escreveBytes(QFileInfo(imp.caminho).absoluteFilePath().mid(caminho("").size()),
                         imp.arquivo({QStringLiteral("CLORETO DE SÓDIO").toUtf8()}));
            dialogos().limpa();
            dialogos().responde(Resposta::Sim);
            EXPECT_TRUE(imp.importa()) << dialogos().mensagens().join('|').toStdString();
            const int i = IndiceDaPergunta();
            EXPECT_EQ(i >= 0, !com);
            if (i >= 0) {
                EXPECT_TRUE(dialogos().exibidas()[i].texto.contains(QStringLiteral(
                    "O dicionário de ortografia do português (hunspell-pt-br) não está instalado")));
            }
            if (QByteArrayView(imp.nome) != "CID") {
                EXPECT_TRUE(texto(imp.tabela).contains(QStringLiteral("CLORETO DE SÓDIO")))
                    << texto(imp.tabela).toStdString();
            }
        }
    }
    leitor_linhas::UsaDicionarioPtBr(instalado);
    EXPECT_TRUE(leitor_linhas::DicionarioInstalado());
}

// A file rewritten in place while the question is open: the answer was about the bytes shown, and
// the file is refused saying it changed, nothing imported, the table as it was; touched with the
// same bytes it is imported.
TEST_F(PerguntaNasImportacoes, ArquivoMudadoNaPerguntaNuncaImportado) {
    const QList<QByteArray> linhas = {"SERINGA", LinhaIndecisa, "GAZE", "SORO", "LUVA"};
    const struct {
        const char* como;
        std::function<QByteArray(const QByteArray&)> depois; // from the file's bytes
        bool importa;
    } casos[] = {
        {"outras linhas indecisas",
         [](const QByteArray& b) { return QByteArray(b).replace("LUVA", "FIO DE L\xC3\xA0X"); }, false},
        {"cortado a 3 linhas",
         [](const QByteArray& b) {
             const QList<QByteArray> ls = b.split('\n');
             return ls[0] + "\n" + ls[1] + "\n" + ls[2] + "\n";
         },
         false},
        {"aumentado", [](const QByteArray& b) { return b + b.split('\n')[2] + "\n"; }, false},
        {"mesmo tamanho", [](const QByteArray& b) { return QByteArray(b).replace("GAZE", "GAZX"); }, false},
        {"tocado com os mesmos bytes", [](const QByteArray& b) { return b; }, true},
    };
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.como);
            const QByteArray bytes = imp.arquivo(linhas);
            const QString relativo = QFileInfo(imp.caminho).absoluteFilePath().mid(caminho("").size());
            escreveBytes(relativo, bytes);
            const QString antes = texto(imp.tabela);
            dialogos().limpa();
            dialogos().responde(Resposta::Nao);
            dialogos().aoMostrarMensagem = [&](const QString& t) {
                if (t.startsWith(QStringLiteral("Não há como saber pelo conteúdo")))
                    ReescreveNoLugar(imp.caminho, c.depois(bytes));
            };
            const bool importou = imp.importa();
            dialogos().aoMostrarMensagem = nullptr;
            EXPECT_GE(IndiceDaPergunta(), 0);
            EXPECT_EQ(importou, c.importa) << dialogos().mensagens().join('|').toStdString();
            if (!c.importa) {
                EXPECT_EQ(texto(imp.tabela), antes);
                EXPECT_TRUE(dialogos().mensagens().join('|').contains(LeitorLinhas::TextoMudouNaPergunta()))
                    << dialogos().mensagens().join('|').toStdString();
            }
        }
    }
}

// A file rewritten while its lines are read (in place, past the first block the reader read of
// it), after "Sim" to the question or with no question at all, is refused at its end whatever
// the change: the same size, with and without the DOS end-of-file mark that the expense and fee
// import takes as the end, cut short, grown. Nothing is imported, the table is as it was, and
// the refusal says the file changed while it was read. The disease-code import reads the file
// twice: changed in either reading, it is refused. Touched with the same bytes, it is imported.
TEST_F(PerguntaNasImportacoes, ArquivoMudadoNaLeituraNuncaImportado) {
    for (const Importacao& imp : importacoes()) {
        SCOPED_TRACE(imp.nome);
        const bool despesas = QByteArrayView(imp.nome) == "despesas";
        const bool cid = QByteArrayView(imp.nome) == "CID";
        for (const bool pergunta : {false, true}) {
            SCOPED_TRACE(pergunta ? "perguntado, Sim" : "sem pergunta");
            for (const bool fimDos : despesas ? QList{false, true} : QList{false}) {
                SCOPED_TRACE(fimDos ? "com a marca de fim do DOS" : "sem a marca");
                for (const int leitura : cid ? QList{1, 2} : QList{1}) {
                    SCOPED_TRACE(leitura);
                    for (const MudancaNaLeitura& c : MudancasNaLeitura("SERINGA", imp.arquivo({"GAZE"}))) {
                        SCOPED_TRACE(c.como);
                        // Past two of the reader's blocks: its lines come from several reads.
                        QList<QByteArray> linhas;
                        if (pergunta)
                            linhas << LinhaIndecisa;
                        const QByteArray umaLinha = imp.arquivo({"SERINGA DESCARTAVEL COM AGULHA GAZE"});
                        for (qsizetype n = 0; n < 500 * 1024; n += umaLinha.size())
                            linhas << "SERINGA DESCARTAVEL COM AGULHA GAZE";
                        const QByteArray bytes = imp.arquivo(linhas) + (fimDos ? "\x1A" : "");
                        escreveBytes(QFileInfo(imp.caminho).absoluteFilePath().mid(caminho("").size()),
                                     bytes);
                        const QString antes = texto(imp.tabela);
                        dialogos().limpa();
                        if (pergunta)
                            dialogos().responde(Resposta::Sim);
                        // Rewritten once, in the reading asked for, after its first lines.
                        int leituras = 0;
                        bool mudou = false;
                        LeitorLinhas::AntesDeLerTeste = [&](const LeitorLinhas& l) {
                            if (l.caminho() != imp.caminho || mudou)
                                return;
                            leituras += l.numero() == 0;
                            if (leituras == leitura && l.numero() > 0) {
                                mudou = true;
                                ReescreveNoLugar(imp.caminho, c.depois(bytes));
                            }
                        };
                        const bool importou = imp.importa();
                        LeitorLinhas::AntesDeLerTeste = nullptr;
                        const QString mensagens = dialogos().mensagens().join('|');
                        EXPECT_TRUE(mudou);
                        EXPECT_EQ(IndiceDaPergunta() >= 0, pergunta) << mensagens.toStdString();
                        EXPECT_EQ(importou, c.lido) << mensagens.toStdString();
                        EXPECT_EQ(
                            mensagens.contains(imp.caminho + ": " + LeitorLinhas::TextoMudouNaLeitura()),
                            !c.lido)
                            << mensagens.toStdString();
                        EXPECT_TRUE(c.lido || texto(imp.tabela) == antes);
                    }
                }
            }
        }
    }
}

// The answers kept in one import run belong to the bytes they were about: the same file with the
// same bytes is read as answered without a second question; the same file with other bytes is
// refused as changed, never read by the answer kept nor asked again; another file with the same
// bytes is asked about in its own right.
TEST_F(PerguntaNasImportacoes, RespostaGuardadaValeSoParaOsMesmosBytes) {
    const auto duvidosas = [](const QString& caminho, quint64 resumo) {
        LeiturasDuvidosas d;
        d.caminho = caminho;
        d.resumo = resumo;
        d.total = 1;
        d.linhas = {{1, QStringLiteral("IRMÒS"), QStringLiteral("IRMÃ’S")}};
        return d;
    };
    dialogos().limpa();
    dialogos().responde(Resposta::Nao).responde(Resposta::Sim);
    const EscolheCodificacao escolhe = PerguntaCodificacao(QStringLiteral("Janela"));
    EXPECT_EQ(escolhe(duvidosas("/a.txt", 1)), Codificacao::Cp1252);
    EXPECT_EQ(escolhe(duvidosas("/a.txt", 1)), Codificacao::Cp1252);
    try {
        escolhe(duvidosas("/a.txt", 2));
        ADD_FAILURE() << "resposta guardada usada para outros bytes";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
        EXPECT_EQ(e.descricao(), "/a.txt: " + LeitorLinhas::TextoMudouNaLeitura());
    }
    EXPECT_EQ(escolhe(duvidosas("/b.txt", 1)), Codificacao::Utf8);
    EXPECT_EQ(dialogos().exibidas().size(), 2);

    // Through the disease-code import, which reads its file twice under one run's answers: the
    // file rewritten between its two readings with other undecided bytes is refused, asked about
    // once, the table as it was; touched with the same bytes, it is read as answered, asked once.
    const Importacao cid = importacoes()[2];
    ASSERT_EQ(QByteArrayView(cid.nome), "CID");
    const QByteArray antes = cid.arquivo({"SERINGA", LinhaIndecisa});
    for (const QByteArray& depois : {cid.arquivo({"GAZE", LinhaIndecisa}), antes}) {
        SCOPED_TRACE(depois.toStdString());
        escreveBytes("cid.txt", antes);
        const QString tabela = texto(cid.tabela);
        dialogos().limpa();
        dialogos().responde(Resposta::Nao);
        ImportacaoCID imp;
        const auto r = imp.executa(cid.caminho, [&](ImportacaoCID::Etapa etapa, qint64 feitos, qint64 total) {
            if (etapa == ImportacaoCID::Etapa::Conferencia && feitos == total)
                ReescreveNoLugar(cid.caminho, depois);
            return false;
        });
        const QString mensagens = dialogos().mensagens().join('|');
        EXPECT_EQ(std::count_if(dialogos().exibidas().cbegin(), dialogos().exibidas().cend(),
                                [](const Exibicao& e) { return e.botoes == Botoes::SimNaoCancelar; }),
                  1)
            << mensagens.toStdString();
        if (depois == antes) {
            EXPECT_EQ(r, ImportacaoCID::Resultado::Sucesso) << mensagens.toStdString();
        } else {
            EXPECT_EQ(r, ImportacaoCID::Resultado::Falha);
            EXPECT_TRUE(mensagens.contains(cid.caminho + ": " + LeitorLinhas::TextoMudouNaLeitura()))
                << mensagens.toStdString();
            EXPECT_EQ(texto(cid.tabela), tabela);
        }
    }
}

} // namespace
