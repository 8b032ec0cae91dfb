// The inputs that once made a critique read or copy through an empty field's missing storage
// (fuzz/regressao/<kind>/), replayed through their kind's critique. Each is a malformed file: the
// run must reach the outcome of a file with inconsistencies. Under the sanitizer build the same
// run also shows that no byte of an empty field is touched. Those inputs and the seeds
// (fuzz/sementes/<kind>/) also go through the fuzz targets' comparison of the two cuts.
#include "fuzz/BancadaCritica.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

using zub::bancada_critica::Bancada;
using zub::bancada_critica::Tipos;

class RegressaoFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bancada = new Bancada;
        QString erro;
        ASSERT_TRUE(bancada->instala(erro)) << qPrintable(erro);
    }
    static void TearDownTestSuite() {
        delete bancada;
        bancada = nullptr;
    }
    static inline Bancada* bancada = nullptr;
};

TEST_F(RegressaoFuzz, cada_entrada_guardada_termina_com_inconsistencias) {
    int entradas = 0;
    for (const QString& tipo : Tipos) {
        const QDir pasta(QStringLiteral(ZUB_REGRESSAO "/") + tipo);
        const QStringList arquivos = pasta.entryList(QDir::Files, QDir::Name);
        for (const QString& nome : arquivos) {
            QFile f(pasta.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
            const zub::ResultadoCritica r = bancada->critica(tipo, f.readAll());
            EXPECT_EQ(r.modo, 2) << qPrintable(tipo + QLatin1Char('/') + nome + QStringLiteral(": ") +
                                               r.mensagem);
            EXPECT_FALSE(r.cancelado) << qPrintable(tipo + QLatin1Char('/') + nome);
            ++entradas;
        }
    }
    // The inputs of the four kinds whose empty fields were read (.035, .055, .075, .085): none of
    // their folders emptied.
    EXPECT_GE(entradas, 4);
    for (const char* tipo : {"035", "055", "075", "085"})
        EXPECT_FALSE(
            QDir(QStringLiteral(ZUB_REGRESSAO "/") + QLatin1String(tipo)).entryList(QDir::Files).isEmpty())
            << "regressao/" << tipo;
}

// The fuzz targets' other check, on every stored input and seed: each line a kind's quick cut
// takes is cut by it into the general cut's values, field by field.
TEST(RegressaoFuzzCortes, cada_entrada_e_semente_com_os_dois_cortes_iguais) {
    QHash<QString, int> linhas;
    for (const char* pasta : {ZUB_REGRESSAO, ZUB_SEMENTES})
        for (const QString& tipo : Tipos) {
            const QDir dir(QString::fromUtf8(pasta) + QLatin1Char('/') + tipo);
            for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
                QFile f(dir.filePath(nome));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
                const zub::bancada_critica::CortesComparados c =
                    zub::bancada_critica::ComparaCortes(tipo, f.readAll());
                EXPECT_TRUE(c.diferencas.isEmpty())
                    << qPrintable(tipo + QLatin1Char('/') + nome + QStringLiteral(": ") +
                                  c.diferencas.join(QLatin1Char('\n')));
                linhas[tipo] += c.linhas;
            }
        }
    // The seeds hold usual lines of each kind with a quick cut.
    for (const char* tipo : {"035", "075", "085"})
        EXPECT_GT(linhas.value(QLatin1String(tipo)), 0) << tipo;
}

} // namespace
