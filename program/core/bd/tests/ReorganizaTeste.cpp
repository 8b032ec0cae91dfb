/*
 * Tests the compaction of the provider database by ReorganizaBD: the normal run with its progress,
 * the refusal while another process or a presence lock holds the file, the program shutdown when
 * reopening fails, the refusal on an installation with no provider yet, and LimpaNotasOK writing
 * Ocorrencia rows. The fixture leaves ten NotaLan25 rows out of 2000 written, so the file has free
 * space to reclaim. JanelaGravada records every call the compaction makes on its window, and the
 * environment's counters m_encerramentos and m_descarregamentos show whether the program was shut
 * down or unloaded.
 */
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Reorganiza.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

using namespace zub;
using namespace zub::teste;

namespace {

// A progress window that records what the compaction shows.
struct JanelaGravada : JanelaReorganizacao {
    // The name decides whether the compaction enables OK on a refusal: with this name it does, and
    // the test at 571 changes it to show that another name gets no enabling.
    QString nomeJanela = "frmReorganizarBD";
    QList<int> progressos;
    QStringList situacoes;
    int habilitacoes = 0;
    QString nome() const override { return nomeJanela; }
    void progresso(int v) override { progressos << v; }
    void situacao(const QString& t) override { situacoes << t; }
    void habilitaOK() override { ++habilitacoes; }
};

class Reorganizacao : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        // One transaction for the 2000 inserts, committed by confirma(); each row gets 40 copies
        // of one letter chosen by i % 26.
        Transacao t(wsPadrao);
        for (int i = 1; i <= 2000; ++i)
            bdPrestador.executa("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome) VALUES (0, ?, 1, ?)",
                                {i, QString(40, QChar('a' + i % 26))});
        t.confirma();
        // Deleting lots 11 to 2000 leaves 10 rows and many free pages, so a compaction must make
        // the file smaller.
        bdPrestador.executa("DELETE FROM NotaLan25 WHERE Lote > 10");
    }
    // Returns an empty array when the file cannot be opened; used to compare the whole file before
    // and after a refused run.
    QByteArray bytes(const QString& f) {
        QFile a(f);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }
};

TEST_F(Reorganizacao, CompactaReabreEMostraOProgresso) {
    const qint64 antes = QFileInfo(arquivoPrestador()).size();
    // A leftover work file named after the database with a suffix; the compaction must remove it
    // along with its own work files.
    const QString sobra = arquivoPrestador() + ".BDAuxiliar-Ab12Cd";
    {
        QFile f(sobra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sobra de uma vez anterior");
    }
    JanelaGravada j;
    EXPECT_TRUE(ReorganizaBD(&j));
    EXPECT_LT(QFileInfo(arquivoPrestador()).size(), antes);
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaLan25").toInt(), 10);
    // A run that succeeds reports 0, 50 and 100, shows the repair text twice and then the
    // completion text with the path, and never enables OK itself.
    EXPECT_EQ(j.progressos, (QList<int>{0, 50, 100}));
    EXPECT_EQ(j.situacoes,
              (QStringList{"Reparando banco de dados...", "Reparando banco de dados...",
                           "A reorganização do banco de dados " + arquivoPrestador() + " foi concluída."}));
    EXPECT_EQ(j.habilitacoes, 0) << "o botão OK é da própria janela depois da volta";
    // 0x0077 covers the group and others read, write and execute bits, so the rebuilt file keeps
    // owner-only permissions.
    EXPECT_EQ(QFileInfo(arquivoPrestador()).permissions() & 0x0077, 0) << "continua só do dono";
    EXPECT_FALSE(QFile::exists(sobra));
    EXPECT_EQ(QDir(QFileInfo(arquivoPrestador()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"ZubWin.Mdb", "ZubWin.Mdb.lck"}))
        << "nenhum arquivo de trabalho fica ao lado do banco";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(m_encerramentos, 0);

    // Without a window the result is the same.
    EXPECT_TRUE(ReorganizaBD());
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaLan25").toInt(), 10);
}

// Another program holds the provider database open in a second process.
TEST_F(Reorganizacao, OutroProgramaComOBancoAbertoRecusa) {
    // The databases are closed before the fork so the child opens its own connection with AbreBD;
    // pronto carries the child's 'S' or 'N' to the parent and solta releases the child.
    FechaBancos();
    int pronto[2], solta[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(solta), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child keeps the database open until the parent writes to solta, then leaves with _exit,
    // which skips exit handlers inherited from the parent.
    if (pid == 0) {
        char c = AbreBD() ? 'S' : 'N';
        (void)!write(pronto[1], &c, 1);
        (void)!read(solta[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    ASSERT_EQ(c, 'S');

    ASSERT_TRUE(AbreBD());
    const QByteArray antes = bytes(arquivoPrestador());
    JanelaGravada j;
    // The refusal comes while the child still holds the file; writing to solta then releases it,
    // and waitpid reaps it before the checks.
    EXPECT_FALSE(ReorganizaBD(&j));
    (void)!write(solta[1], &c, 1);
    int estado = 0;
    waitpid(pid, &estado, 0);

    // On this refusal the message shows once with an exclamation icon, progress ends at 100 and OK
    // is enabled twice; the file is byte for byte the same and the databases are open again.
    ASSERT_EQ(
        dialogos().mensagens(),
        QStringList{
            "\r\r\rImpossível efetuar esta operação pois o sistema está sendo usado por outro usuário."});
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(j.situacoes.last(), "Reorganização do banco de dados foi cancelada.");
    EXPECT_EQ(j.progressos.last(), 100);
    EXPECT_EQ(j.habilitacoes, 2);
    EXPECT_EQ(bytes(arquivoPrestador()), antes) << "o arquivo não mudou";
    EXPECT_TRUE(bdPrestador.aberto()) << "os bancos foram reabertos";
    EXPECT_EQ(m_encerramentos, 0);
    for (int fd : {pronto[0], pronto[1], solta[0], solta[1]})
        close(fd);
}

TEST_F(Reorganizacao, JanelaDeOutroNomeNuncaHabilitaOK) {
    JanelaGravada j;
    j.nomeJanela = "frmArquivamento";
    // Another opening of the file (its own presence lock) stands for another program here.
    const TravaPresenca outro = TravaPresenca::Compartilhada(arquivoPrestador());
    EXPECT_FALSE(ReorganizaBD(&j));
    EXPECT_EQ(j.habilitacoes, 0);
    EXPECT_EQ(j.situacoes.last(), "Reorganização do banco de dados foi cancelada.");
}

TEST_F(Reorganizacao, ReaberturaQueFalhaEncerraOPrograma) {
    // The configuration database disappears while the compaction runs: the reopening fails.
    QFile::rename(arquivoConfiguracao(), arquivoConfiguracao() + ".fora");
    EXPECT_TRUE(ReorganizaBD() == false);
    EXPECT_EQ(m_encerramentos, 1);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"O arquivo do Banco de Dados não foi encontrado."});
}

// A new installation, before its first provider: the tool says why it cannot run and the
// program goes on with its configuration database open.
class ReorganizacaoInstalacaoNova : public AmbientePrograma {};

// After a start with no provider registered, the compaction refuses with
// SemPrestadorParaReorganizar, enables OK once and leaves the customisation database open and its
// file unchanged, with no shutdown or unload.
TEST_F(ReorganizacaoInstalacaoNova, SemPrestadorCadastradoAvisaENaoEncerra) {
    criaInstalacao();
    dialogos().responde(Resposta::Sim); // "Controle de Prestadores": register one (later)
    EXPECT_FALSE(AbreBancosInicio());
    ASSERT_TRUE(bdCustomiza.aberto());
    ASSERT_TRUE(caminhoBDPrestador.isEmpty());
    dialogos().limpa();
    const QByteArray antes = leArquivo("Dados/ZubCustomiza.mdb");

    JanelaGravada j;
    EXPECT_FALSE(ReorganizaBD(&j));
    EXPECT_EQ(dialogos().mensagens(), QStringList{SemPrestadorParaReorganizar});
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(j.situacoes, QStringList{"Reorganização do banco de dados foi cancelada."});
    EXPECT_EQ(j.habilitacoes, 1);
    EXPECT_EQ(m_encerramentos, 0) << "o programa continua";
    EXPECT_EQ(m_descarregamentos, 0);
    EXPECT_TRUE(bdCustomiza.aberto());
    EXPECT_EQ(leArquivo("Dados/ZubCustomiza.mdb"), antes);
}

// With no initial note, nothing is written and the strings are kept; otherwise one Ocorrencia row
// stores both numbers as integers ("007" gives 7, an empty final gives 0), "Fechada." when the
// final is empty and "Fechadas." when it is not, and both strings are cleared.
TEST_F(Reorganizacao, LimpaNotasOKGravaAsNotasFechadas) {
    struct Caso {
        QString inicial, final_;
        QStringList linha; // NotaInicial, NotaFinal, Ocorrencia; empty: nothing written
    };
    const Caso casos[] = {
        {"", "9", {}},
        {"7", "", {"7", "0", "Fechada."}},
        {"7", "8", {"7", "8", "Fechadas."}},
        {"7", "12", {"7", "12", "Fechadas."}},
        {"007", "", {"7", "0", "Fechada."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.inicial + "-" + c.final_).toStdString());
        bdPrestador.executa("DELETE FROM Ocorrencia");
        QString ini = c.inicial, fim = c.final_;
        LimpaNotasOK(ini, fim, "Clínica", "SMH00123.025", 25);
        // Every column is read as text, with "-" and "nulo" in place of nulls, so a null Folha or
        // Referencia shows up unlike an empty one.
        const auto l = [] {
            QList<QStringList> r;
            for (const Linha& x : bdPrestador.consulta("SELECT * FROM Ocorrencia"))
                r << QStringList{x.texto("Arquivo"),
                                 x.texto("TR"),
                                 x.texto("Data"),
                                 x.texto("Prestador"),
                                 x.texto("NotaInicial"),
                                 x.texto("NotaFinal"),
                                 x.texto("Ocorrencia", "-"),
                                 x.texto("Folha", "nulo"),
                                 x.texto("Referencia", "nulo")};
            return r;
        }();
        if (c.linha.isEmpty()) {
            EXPECT_TRUE(l.isEmpty());
            EXPECT_EQ(fim, c.final_) << "nada muda quando não há nota inicial";
            continue;
        }
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0], (QStringList{"SMH00123.025", "25", "2026-12-12", "Clínica", c.linha[0], c.linha[1],
                                     c.linha[2], "nulo", "nulo"}));
        EXPECT_TRUE(ini.isEmpty());
        EXPECT_TRUE(fim.isEmpty());
    }

    // A number that is not one goes to the error window, and the run is kept.
    QString ini = "7a", fim = "8";
    dialogos().respondeErro(false);
    LimpaNotasOK(ini, fim, "Clínica", "x", 25);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "LimpaNotasOK");
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "13");
    EXPECT_EQ(ini, "7a");
    EXPECT_EQ(fim, "8");
}

} // namespace
