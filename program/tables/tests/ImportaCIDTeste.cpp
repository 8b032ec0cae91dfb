// The disease-code import: a list replaces the table in one transaction, with progress; a file
// with bad lines, an empty file or a cancel leaves the table as it was.
#include "program/tables/ImportaCID.h"

#include "program/tables/tests/ApoioTabelas.h"

#include <QDir>
#include <QFile>
#include <string_view>
#include <tuple>

#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

class CID : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('X99')");
    }
    static QStringList codigos() {
        QStringList r;
        for (const auto& l : bdPrestador.consulta("SELECT CodCID FROM CodCID ORDER BY rowid"))
            r << l.valor(0).toString();
        return r;
    }
};

TEST_F(CID, ListaDoMinisterioEmWindows1252SubstituiATabela) {
    // The ministry's layout: a heading, then the code and its columns, Windows-1252.
    const QString f = escreveBytes("CID-10-SUBCATEGORIAS.CSV", "SUBCAT;CLASSIF;RESTRSEXO;DESCRICAO\r\n"
                                                               "A000;;;C\xF3lera devida a Vibrio cholerae\r\n"
                                                               "J189;;;Infec\xE7\xE3o pulmonar\r\n"
                                                               "j18;;;repetida em min\xFAsculas\r\n");
    QList<std::pair<qint64, qint64>> progresso;
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f,
                          [&](ImportacaoCID::Etapa etapa, qint64 feitos, qint64 total) {
                              if (etapa == ImportacaoCID::Etapa::Gravacao)
                                  progresso.append({feitos, total});
                              return false;
                          }),
              ImportacaoCID::Resultado::Sucesso);
    EXPECT_EQ(codigos(), QStringList({"A000", "J189", "J18"}));
    EXPECT_EQ(imp.importados(), 3);
    EXPECT_EQ(QuantidadeCID(), 3);
    EXPECT_EQ(imp.textoFinal(), "A importação foi concluída. Foram importados 3 códigos de CID.");
    EXPECT_EQ(progresso.first(), std::make_pair(qint64(1), qint64(3)));
    EXPECT_EQ(progresso.last(), std::make_pair(qint64(3), qint64(3)));
    EXPECT_EQ(dialogos().mensagens(), QStringList{imp.textoFinal()});
}

TEST_F(CID, UmCodigoPorLinha) {
    const QString f = escreve("cid.txt", {"K35", "K35.8", "Z00"});
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f), ImportacaoCID::Resultado::Sucesso);
    EXPECT_EQ(codigos(), QStringList({"K35", "K35.8", "Z00"}));
}

TEST_F(CID, FalhaDeixaATabelaComoEstava) {
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* fim; // the end of the message: the bad lines named, when there are some
    } casos[] = {
        {"vazio", "", " não contém códigos de CID. A importação desse arquivo não foi efetuada."},
        {"so cabecalho", "CodCID;Descricao\r\n",
         " não contém códigos de CID. A importação desse arquivo não foi efetuada."},
        {"linha ruim", "A00\r\n12;sem letra\r\nB01\r\nJ18 9;espaco\r\n",
         "Linha 2: \"12\" não é um código de CID.\nLinha 4: \"J18 9\" não é um código de CID."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(escreveBytes("ruim.txt", c.bytes)), ImportacaoCID::Resultado::Falha);
        EXPECT_EQ(codigos(), QStringList{"X99"});
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].startsWith("O arquivo " + caminho("ruim.txt")));
        EXPECT_TRUE(dialogos().mensagens()[0].endsWith(QString::fromUtf8(c.fim)))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(imp.textoFinal(), "A importação não foi efetuada.");
    }

    dialogos().limpa();
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(caminho("nao-existe.txt")), ImportacaoCID::Resultado::Falha);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo " + caminho("nao-existe.txt") + " não foi encontrado."});
    dialogos().limpa();
    EXPECT_EQ(imp.executa("  "), ImportacaoCID::Resultado::Falha);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione o arquivo com a lista de códigos de CID."});
}

// Every line end ends a line: a list written with CR alone gives all its codes.
TEST_F(CID, ListaComCRSozinhoTrazTodosOsCodigos) {
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(escreveBytes("cr.txt", "J18;Pneumonia\rK35;x\r")),
              ImportacaoCID::Resultado::Sucesso);
    EXPECT_EQ(codigos(), QStringList({"J18", "K35"}));
    EXPECT_EQ(imp.textoFinal(), "A importação foi concluída. Foram importados 2 códigos de CID.");
}

// A file the line reader refuses is told by its name, its line and what is wrong, as the other
// refusals (not through the error window), and nothing is replaced.
TEST_F(CID, ArquivoRecusadoPeloLeitorNomeiaALinha) {
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* fim;
    } casos[] = {
        {"linha longa", "A00\r\nB01;" + QByteArray(70000, 'x') + "\r\n",
         ", linha 2: a linha passa de 65536 bytes."},
        {"mistura", "A00;C\xC3\xB3lera\r\nB01;Var\xEDola\r\n",
         ", linha 2: o arquivo mistura as codificações"},
        {"mistura com sinal", "A00;AMPOLA N\xC2\xBA 2\r\nB01;INJE\xC7\xC3O\r\n",
         ", linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"º\" em UTF-8, "
         "que em Windows-1252 seria \"Âº\", e a linha 2 traz \"Ç\" em Windows-1252, que não é UTF-8. Corrija "
         "a linha que estiver na outra codificação e grave o arquivo todo numa só, de preferência em UTF-8 "
         "com a marca de ordem de bytes (BOM)."},
        // A mark inside the file is no code, whatever follows it: junk, as in every import.
        {"marca no meio",
         "A00\r\n\xEF\xBB\xBF"
         "Z99\r\n",
         ", linha 2: a linha traz a marca de ordem de bytes (BOM), que só pode estar no início do arquivo."},
        // Junk in the description, which is not stored, is refused all the same.
        {"ESC", "A00;C\xF3lera\r\nB01;\x1B[1mVaricela\r\n",
         ", linha 2: a linha traz o caractere de controle 0x1B, que não é texto."},
        {"CR sozinho", "A00;C\xF3lera\r\nB01;Vari\rcela\r\n",
         ", linha 2: a linha traz um CR (0x0D) sozinho na posição 9; as linhas do arquivo terminam em CR "
         "LF, e um CR sozinho não termina linha nem é texto."},
        {"utf-16",
         QByteArray("\xFF\xFE"
                    "A\0"
                    "0\0"
                    "0\0",
                    8),
         ": o arquivo está em UTF-16 (Unicode de dois bytes); ele deve estar em UTF-8 ou Windows-1252."},
        // Not a regular file: said for what it is, and a FIFO never waited on.
        {"pasta", {}, ": é uma pasta, e não um arquivo."},
        {"fifo", {}, ": é um FIFO (pipe nomeado), e não um arquivo comum."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        QFile::remove(caminho("recusado.txt"));
        QDir(caminho("recusado.txt")).removeRecursively();
        if (c.nome == std::string_view("pasta"))
            ASSERT_TRUE(QDir().mkdir(caminho("recusado.txt")));
        else if (c.nome == std::string_view("fifo"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("recusado.txt")).constData(), 0600), 0);
        else
            escreveBytes("recusado.txt", c.bytes);
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(caminho("recusado.txt")), ImportacaoCID::Resultado::Falha);
        const int pergunta = 0;
        EXPECT_FALSE(perguntaCodificacao().has_value());
        ASSERT_EQ(dialogos().exibidas().size(), 1 + pergunta);
        ASSERT_EQ(dialogos().mensagens().size(), 1 + pergunta);
        EXPECT_EQ(dialogos().exibidas()[0].titulo, "Atualização da Tabela de CID");
        EXPECT_TRUE(
            dialogos().mensagens()[pergunta].startsWith(caminho("recusado.txt") + QString::fromUtf8(c.fim)))
            << dialogos().mensagens()[pergunta].toStdString();
        EXPECT_EQ(codigos(), QStringList{"X99"});
        EXPECT_EQ(imp.textoFinal(), "A importação não foi efetuada.");
    }
}

// The list changed after the first reading: the second one must give the same codes in the same
// order, or nothing is replaced. The change is made as the first reading ends.
TEST_F(CID, ListaMudadaEntreAsDuasLeiturasNaoSubstituiNada) {
    const QString mudou = " mudou durante a importação, que não foi efetuada.";
    const struct {
        const char* nome;
        QByteArray depois;
        QString mensagem; // after the path
    } casos[] = {
        {"um codigo a mais", "A00\r\nK35\r\nZ00\r\nB01\r\n", mudou},
        {"um codigo a menos", "A00\r\nK35\r\n", mudou},
        {"outros codigos", "A00\r\nK36\r\nZ00\r\n", mudou},
        {"outra ordem", "A00\r\nZ00\r\nK35\r\n", mudou},
        {"linha ruim", "A00\r\nK35\r\n12\r\nZ00\r\n", mudou},
        {"codificacao", "A00;C\xC3\xB3lera\r\nK35;Var\xEDola\r\nZ00\r\n",
         ", linha 2: o arquivo mistura as codificações UTF-8 e Windows-1252: a linha 1 traz \"ó\" em UTF-8, "
         "que em Windows-1252 seria \"Ã³\", e a linha 2 traz \"í\" em Windows-1252, que não é UTF-8. Corrija "
         "a linha que estiver na outra codificação e grave o arquivo todo numa só, de preferência em UTF-8 "
         "com a marca de ordem de bytes (BOM)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        const QString f = escreveBytes("muda.txt", "CodCID;Descricao\r\nA00\r\nK35\r\nZ00\r\n");
        ImportacaoCID imp;
        const auto r = imp.executa(f, [&](ImportacaoCID::Etapa etapa, qint64 feitos, qint64 total) {
            if (etapa == ImportacaoCID::Etapa::Conferencia && feitos == total)
                escreveBytes("muda.txt", c.depois);
            return false;
        });
        EXPECT_EQ(r, ImportacaoCID::Resultado::Falha);
        // The change the second reading sees in the codes, or the reader's refusal of its line.
        const QString esperada = c.mensagem == mudou ? "O arquivo " + f + mudou : f + c.mensagem;
        EXPECT_EQ(dialogos().mensagens(), QStringList{esperada});
        EXPECT_EQ(codigos(), QStringList{"X99"});
        EXPECT_EQ(imp.textoFinal(), "A importação não foi efetuada.");
    }
    // The file gone.
    dialogos().limpa();
    const QString f = escreveBytes("some.txt", "A00\r\n");
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f,
                          [&](ImportacaoCID::Etapa etapa, qint64, qint64) {
                              if (etapa == ImportacaoCID::Etapa::Conferencia)
                                  QFile::remove(f);
                              return false;
                          }),
              ImportacaoCID::Resultado::Falha);
    EXPECT_EQ(dialogos().mensagens(), QStringList{f + ": o arquivo não foi encontrado."});
    EXPECT_EQ(codigos(), QStringList{"X99"});
}

// Both readings show their progress: the first by the bytes read of the file, the second by the
// codes written; the first one reaches the file's size before the second starts.
TEST_F(CID, AsDuasLeiturasMostramOProgresso) {
    QByteArray b;
    for (int i = 0; i < 3000; ++i)
        b += "A" + QByteArray::number(i).rightJustified(4, '0') + ";Descri\xE7\xE3o\r\n";
    const QString f = escreveBytes("progresso.txt", b);
    QList<std::tuple<ImportacaoCID::Etapa, qint64, qint64>> chamadas;
    ImportacaoCID imp;
    ASSERT_EQ(imp.executa(f,
                          [&](ImportacaoCID::Etapa etapa, qint64 feitos, qint64 total) {
                              chamadas.append({etapa, feitos, total});
                              return false;
                          }),
              ImportacaoCID::Resultado::Sucesso);
    using E = ImportacaoCID::Etapa;
    const qint64 linha = b.size() / 3000;
    const QList<std::tuple<E, qint64, qint64>> esperadas = {{E::Conferencia, 1024 * linha, b.size()},
                                                            {E::Conferencia, 2048 * linha, b.size()},
                                                            {E::Conferencia, b.size(), b.size()},
                                                            {E::Gravacao, 1, 3000},
                                                            {E::Gravacao, 1025, 3000},
                                                            {E::Gravacao, 2049, 3000},
                                                            {E::Gravacao, 3000, 3000}};
    EXPECT_EQ(chamadas, esperadas);
}

// A cancel in either reading leaves the table as it was; in the first one, nothing is written
// and nothing more is said, whatever the lines not yet checked or the count of codes.
TEST_F(CID, CanceladaNaConferenciaNaoGravaNada) {
    QStringList linhas;
    for (int i = 0; i < 3000; ++i)
        linhas << QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList comLinhaRuim = linhas;
    comLinhaRuim[5] = QStringLiteral("12;sem letra");
    const struct {
        const char* nome;
        QStringList linhas;
    } casos[] = {
        {"codigos", linhas},
        {"linha ruim", comLinhaRuim},
        {"so cabecalho", {QStringLiteral("CodCID;Descricao")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        const QString f = escreve("grande.txt", c.linhas);
        QList<ImportacaoCID::Etapa> etapas;
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(f,
                              [&](ImportacaoCID::Etapa etapa, qint64, qint64) {
                                  etapas << etapa;
                                  return true;
                              }),
                  ImportacaoCID::Resultado::Cancelado);
        EXPECT_EQ(etapas, QList<ImportacaoCID::Etapa>{ImportacaoCID::Etapa::Conferencia});
        EXPECT_EQ(codigos(), QStringList{"X99"});
        EXPECT_EQ(imp.textoFinal(), "Processo de importação foi cancelado.");
        EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join('|').toStdString();
    }
}

// A list of some size that its bytes cannot decide ("SÓD." in UTF-8 reads "SÃ“D." in
// Windows-1252): the readings before the question about it show their progress, by the bytes
// read, so that the window serves its events; a cancel there stops the import before the
// question, the table as it was and nothing said.
TEST_F(CID, LeituraAntesDaPerguntaMostraOProgressoEPodeSerCancelada) {
    const QByteArray b = ListaCIDIndecisa(40000);
    const QString f = escreveBytes("grande.txt", b);
    ASSERT_GT(b.size(), 4 * LeitorLinhas::BlocoAviso);
    using E = ImportacaoCID::Etapa;
    {
        SCOPED_TRACE("respondida");
        QList<std::tuple<E, qint64, qint64>> chamadas;
        qsizetype naPergunta = -1;
        dialogos().aoMostrarMensagem = [&](const QString& texto) {
            if (texto.startsWith(u"Não há como saber pelo conteúdo")) {
                naPergunta = chamadas.size();
                dialogos().responde(Resposta::Sim);
            }
        };
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(f,
                              [&](E etapa, qint64 feitos, qint64 total) {
                                  chamadas.append({etapa, feitos, total});
                                  return false;
                              }),
                  ImportacaoCID::Resultado::Sucesso)
            << dialogos().mensagens().join('|').toStdString();
        dialogos().aoMostrarMensagem = {};
        ASSERT_GE(naPergunta, 2);
        for (qsizetype i = 0; i < naPergunta; ++i) {
            EXPECT_EQ(std::get<0>(chamadas[i]), E::Leitura);
            EXPECT_GT(std::get<1>(chamadas[i]), 0);
            EXPECT_LE(std::get<1>(chamadas[i]), b.size());
            EXPECT_EQ(std::get<2>(chamadas[i]), b.size());
        }
        EXPECT_EQ(imp.importados(), 1000);
    }
    {
        SCOPED_TRACE("cancelada");
        dialogos().limpa();
        const QStringList antes = codigos();
        QList<E> etapas;
        ImportacaoCID imp;
        EXPECT_EQ(imp.executa(f,
                              [&](E etapa, qint64, qint64) {
                                  etapas << etapa;
                                  return true;
                              }),
                  ImportacaoCID::Resultado::Cancelado);
        EXPECT_EQ(etapas, QList<E>{E::Leitura});
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join('|').toStdString();
        EXPECT_EQ(imp.textoFinal(), "Processo de importação foi cancelado.");
        EXPECT_EQ(codigos(), antes);
    }
}

// A write that fails and is tried again ("Repetir" in the error window) starts over from the
// table as it was: every code once.
TEST_F(CID, GravacaoRepetidaComecaDoInicio) {
    const QString f = escreve("repete.txt", {"A00", "K35", "Z00"});
    dialogos().respondeErro(true);
    int vezes = 0;
    ImportacaoCID imp;
    EXPECT_EQ(imp.executa(f,
                          [&](ImportacaoCID::Etapa etapa, qint64, qint64) {
                              // The next write of the first try fails.
                              if (etapa == ImportacaoCID::Etapa::Gravacao && ++vezes == 1)
                                  bdPrestador.executa(
                                      "CREATE TEMP TRIGGER falha BEFORE INSERT ON \"" +
                                      bdPrestador.esquema() +
                                      "\".CodCID BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
                              return false;
                          }),
              ImportacaoCID::Resultado::Sucesso);
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_TRUE(dialogos().exibidas()[0].erro.descricao.contains("disco cheio"))
        << dialogos().exibidas()[0].erro.descricao.toStdString();
    EXPECT_EQ(codigos(), QStringList({"A00", "K35", "Z00"}));
    EXPECT_EQ(imp.textoFinal(), "A importação foi concluída. Foram importados 3 códigos de CID.");
}

TEST_F(CID, CanceladaDeixaATabelaComoEstava) {
    QStringList linhas;
    for (int i = 0; i < 1200; ++i)
        linhas << QStringLiteral("A%1").arg(i % 100, 2, 10, QLatin1Char('0')) + QString::number(i / 100);
    const QString f = escreve("grande.txt", linhas);
    int chamadas = 0;
    ImportacaoCID imp;
    EXPECT_EQ(
        imp.executa(f, [&](ImportacaoCID::Etapa etapa, qint64,
                           qint64) { return etapa == ImportacaoCID::Etapa::Gravacao && ++chamadas == 2; }),
        ImportacaoCID::Resultado::Cancelado);
    EXPECT_EQ(codigos(), QStringList{"X99"});
    EXPECT_EQ(imp.textoFinal(), "Processo de importação foi cancelado.");
    EXPECT_EQ(imp.importados(), 0);
}

} // namespace
