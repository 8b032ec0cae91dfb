// The inputs that once made a critique read or copy through an empty field's missing storage
// (fuzz/regressao/<kind>/), replayed through their kind's critique. Each is a malformed file: the
// run must reach the outcome of a file with inconsistencies. Under the sanitizer build the same
// run also shows that no byte of an empty field is touched.
#include "fuzz/BancadaCritica.h"

#include <QDir>
#include <QFile>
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
    // The inputs of the four kinds whose empty fields were read (.035, .055, .075, .085).
    EXPECT_GE(entradas, 4);
}

} // namespace
