#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zub;

namespace {
void Grava(const QString& caminho, const QByteArray& c) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c);
}
} // namespace

TEST(Arquivos, PastaProgramaDoAmbienteOuDoXdg) {
    const QByteArray antes = qgetenv("ZUBWIN_HOME");
    qputenv("ZUBWIN_HOME", "/tmp/zz");
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/tmp/zz/"));
    qunsetenv("ZUBWIN_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/dados");
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/tmp/dados/zubwin/"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PastaPrograma(), QDir::homePath() + QStringLiteral("/.local/share/zubwin/"));
    if (!antes.isEmpty())
        qputenv("ZUBWIN_HOME", antes);
}

TEST(Arquivos, AchaArquivoSemDiferencaDeCaixa) {
    QTemporaryDir tmp;
    Grava(tmp.filePath("Gerenciador.TXT"), "x");
    QDir(tmp.path()).mkdir("pasta.txt");
    EXPECT_EQ(AchaArquivo(tmp.path(), "gerenciador.txt"), tmp.filePath("Gerenciador.TXT"));
    EXPECT_TRUE(AchaArquivo(tmp.path(), "pasta.txt").isEmpty()) << "uma pasta não é arquivo";
    EXPECT_TRUE(AchaArquivo(tmp.path(), "outro.txt").isEmpty());
}

TEST(Arquivos, ListaArquivosPorPadraoSemDiferencaDeCaixa) {
    QTemporaryDir tmp;
    for (auto n : {"SMH12345.025", "smh00001.025", "SMH12345.035", "CriticOK.025", "a.PDF"})
        Grava(tmp.filePath(n), "");
    EXPECT_EQ(ListaArquivos(tmp.path(), "SMH*.025"), (QStringList{"SMH12345.025", "smh00001.025"}));
    EXPECT_EQ(ListaArquivos(tmp.path(), "*.pdf"), QStringList{"a.PDF"});
}

TEST(Arquivos, GravaAtomicoSubstituiPorInteiroSemDeixarTemporario) {
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath("gerenciador.txt");
    Grava(alvo, QByteArray(1000, 'x'));
    GravaArquivoAtomico(alvo, "curto\r\n");
    EXPECT_EQ(LeArquivo(alvo), QByteArray("curto\r\n"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Arquivos, FalhasLevantamOErroDoArquivo) {
    QTemporaryDir tmp;
    try {
        GravaArquivoAtomico(tmp.filePath("nao/existe/x.txt"), "a");
        FAIL() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::CaminhoNaoEncontrado);
    }
    try {
        LeArquivo(tmp.filePath("falta.txt"));
        FAIL() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::ArquivoNaoEncontrado);
    }
    EXPECT_THROW(CriaPasta(tmp.filePath("sem/pai")), Erro);
    EXPECT_NO_THROW(CriaPasta(tmp.filePath("um")));
    EXPECT_TRUE(ExistePasta(tmp.filePath("um")));
}
