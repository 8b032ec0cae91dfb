// The critique's marker vouches for one version of one file: whatever changes the file, names
// another file or comes from an older program means "not checked".
#include "program/core/MarcadorCritica.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace zub::teste {
namespace {

class MarcadorCriticaTeste : public AmbienteTeste {
protected:
    QString arquivo() const { return caminho("SMH00125.035"); }
    void marca() { CriaMarcador(arquivo(), QStringLiteral("035"), IdentidadeDe(arquivo())); }
};

namespace marcador_critica_teste {
void Grava(const QString& caminho, const QByteArray& b) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace marcador_critica_teste

TEST_F(MarcadorCriticaTeste, SoValeParaOArquivoComoFoiLido) {
    using marcador_critica_teste::Grava;
    using marcador_critica_teste::Le;
    // What happens after the marker was written, given the folder (with its final "/").
    const struct {
        const char* nome;
        std::function<void(const QString&)> depois;
        bool vale;
    } casos[] = {
        {"o arquivo como foi lido", [](const QString&) {}, true},
        {"marcador em outra caixa de letras",
         [](const QString& p) { QFile::rename(p + "CriticOK.035", p + "criticok.035"); }, true},
        {"sem marcador", [](const QString& p) { QFile::remove(p + "CriticOK.035"); }, false},
        {"marcador vazio de uma versão anterior", [](const QString& p) { Grava(p + "CriticOK.035", {}); },
         false},
        {"marcador de outro arquivo",
         [](const QString& p) {
             Grava(p + "CriticOK.035",
                   ConteudoMarcador(QStringLiteral("SMH00999.035"), IdentidadeDe(p + "SMH00125.035")));
         },
         false},
        {"arquivo apagado", [](const QString& p) { QFile::remove(p + "SMH00125.035"); }, false},
        {"arquivo crescido",
         [](const QString& p) {
             QFile f(p + "SMH00125.035");
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("01\r\n");
         },
         false},
        // The same bytes written again by a new generation: another file.
        {"arquivo trocado por outro igual",
         [](const QString& p) {
             Grava(p + "novo", Le(p + "SMH00125.035"));
             QFile::remove(p + "SMH00125.035");
             QFile::rename(p + "novo", p + "SMH00125.035");
         },
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& n : QDir(pasta()).entryList(QDir::Files))
            QFile::remove(caminho(n));
        gravaArquivo("SMH00125.035", "SMH11222333000181\r\n");
        marca();
        c.depois(pasta());
        EXPECT_EQ(MarcadorValeParaArquivo(pasta(), QStringLiteral("035"), arquivo()), c.vale);
        EXPECT_FALSE(MarcadorValeParaArquivo(pasta(), QStringLiteral("055"), arquivo()));
    }
}

TEST_F(MarcadorCriticaTeste, RemoveOMarcadorDoTipoEmQualquerCaixa) {
    gravaArquivo("SMH00125.035", "x");
    for (const char* n : {"CriticOK.035", "criticok.035", "CRITICOK.035", "CriticOK.055"})
        gravaArquivo(n, {});
    RemoveMarcador(arquivo(), QStringLiteral("035"));
    EXPECT_EQ(QDir(pasta()).entryList({"*.035", "*.055"}, QDir::Files, QDir::Name),
              (QStringList{"CriticOK.055", "SMH00125.035"}));
}

} // namespace
} // namespace zub::teste
