// The seeds of the line reader's and the text imports' fuzz targets (fuzz/sementes/leitor-texto,
// leitor-bytes, unidades-texto, importa-<import>/) and the inputs that once found a fault in them
// (fuzz/regressao/, the same folders), each through its target's check.
#include "fuzz/BancadaLeitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace zub::bancada_leitor;

// The files of a target's folder among the seeds and the stored inputs.
QList<QPair<QString, QByteArray>> Entradas(const QString& alvo) {
    QList<QPair<QString, QByteArray>> r;
    for (const char* pasta : {ZUB_REGRESSAO, ZUB_SEMENTES}) {
        const QDir dir(QString::fromUtf8(pasta) + QLatin1Char('/') + alvo);
        for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                r << qMakePair(dir.filePath(nome), f.readAll());
        }
    }
    return r;
}

// The texts of the tables the seeds and the stored inputs choose, judged by the truth: read as
// written, asked with the text shown, or refused.
TEST(LeitorFuzz, cada_texto_guardado_lido_como_escrito_ou_perguntado_ou_recusado) {
    const auto entradas = Entradas(QStringLiteral("leitor-texto"));
    int lidos = 0;
    for (const auto& [nome, bytes] : entradas) {
        bool lido = false;
        EXPECT_EQ(ConfereTexto(bytes, &lido).toStdString(), "") << qPrintable(nome);
        lidos += lido;
    }
    // Many are read as written without a question: the seeds are mostly realistic lines.
    EXPECT_GE(entradas.size(), 10);
    EXPECT_GT(lidos, entradas.size() / 4);
}

// Files of any bytes: each line as the file has it, or the file refused; with junk, refused.
TEST(LeitorFuzz, cada_arquivo_guardado_lido_como_esta_ou_recusado_e_com_lixo_recusado) {
    const auto entradas = Entradas(QStringLiteral("leitor-bytes"));
    for (const auto& [nome, bytes] : entradas)
        EXPECT_EQ(ConfereBytes(bytes).toStdString(), "") << qPrintable(nome);
    EXPECT_GE(entradas.size(), 10);
}

// The texts written as units files: stored as written or refused; many of them stored, and those
// named "grava-" all.
TEST(LeitorFuzz, cada_texto_guardado_como_unidades_gravado_como_escrito_ou_recusado) {
    BancadaImportacao bancada;
    QString erro;
    ASSERT_TRUE(bancada.instala(erro)) << qPrintable(erro);
    const auto entradas =
        Entradas(QStringLiteral("leitor-texto")) + Entradas(QStringLiteral("unidades-texto"));
    int gravadas = 0;
    for (const auto& [nome, bytes] : entradas) {
        bool gravada = false;
        EXPECT_EQ(bancada.confereUnidades(bytes, &gravada).toStdString(), "") << qPrintable(nome);
        // A full description ending in "Ã" beside an abbreviation starting with "°", the file's
        // other accents Windows-1252 or none: stored as written.
        if (QFileInfo(nome).fileName().startsWith(QLatin1String("grava-"))) {
            EXPECT_TRUE(gravada) << qPrintable(nome);
        }
        gravadas += gravada;
    }
    EXPECT_GT(gravadas, entradas.size() / 3);
}

// Each import's seeds hold files it imports: with a control character planted in them, none is.
TEST(LeitorFuzz, cada_importacao_com_lixo_recusada) {
    BancadaImportacao bancada;
    QString erro;
    ASSERT_TRUE(bancada.instala(erro)) << qPrintable(erro);
    for (const QString& importacao : Importacoes) {
        const auto entradas = Entradas(QStringLiteral("importa-") + importacao);
        int importados = 0;
        for (const auto& [nome, bytes] : entradas) {
            importados += bancada.importa(importacao, bytes);
            EXPECT_EQ(bancada.confere(importacao, bytes).toStdString(), "") << qPrintable(nome);
        }
        EXPECT_GT(importados, 0) << qPrintable(importacao);
    }
}

// Every seed and stored input of every target through the check its fuzz target makes (the
// same entry point), and every folder of seeds or stored inputs one that a replay knows: the
// reader's targets here, the critiques' kinds in RegressaoFuzzTeste.cpp.
TEST(LeitorFuzzAlvos, cada_entrada_de_cada_alvo_passa_na_conferencia_do_alvo) {
    BancadaImportacao* bancada = nullptr;
    const auto importacao = [&]() -> BancadaImportacao& {
        if (!bancada) {
            bancada = new BancadaImportacao;
            QString erro;
            EXPECT_TRUE(bancada->instala(erro)) << qPrintable(erro);
        }
        return *bancada;
    };
    // The targets whose faults found are kept: their folder of stored inputs may not be emptied
    // (a folder git keeps no longer once empty), as no target's folder of seeds may.
    const QStringList comRegressao = {QStringLiteral("leitor-texto"), QStringLiteral("unidades-texto")};
    for (const QString& alvo : Alvos) {
        const auto entradas = Entradas(alvo);
        EXPECT_FALSE(QDir(QStringLiteral(ZUB_SEMENTES "/") + alvo).entryList(QDir::Files).isEmpty())
            << "sementes/" << qPrintable(alvo);
        if (comRegressao.contains(alvo)) {
            EXPECT_FALSE(QDir(QStringLiteral(ZUB_REGRESSAO "/") + alvo).entryList(QDir::Files).isEmpty())
                << "regressao/" << qPrintable(alvo);
        }
        for (const auto& [nome, bytes] : entradas)
            EXPECT_EQ(ConfereAlvo(alvo, bytes, importacao).toStdString(), "") << qPrintable(nome);
    }
    delete bancada;
    for (const char* pasta : {ZUB_REGRESSAO, ZUB_SEMENTES})
        for (const QString& alvo :
             QDir(QString::fromUtf8(pasta)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(Alvos.contains(alvo) || zub::bancada_critica::Tipos.contains(alvo))
                << pasta << "/" << qPrintable(alvo) << " não é de alvo nenhum";
}

} // namespace
