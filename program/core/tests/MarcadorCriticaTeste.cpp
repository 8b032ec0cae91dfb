// The critique's marker vouches for one version of one file: whatever changes the file, names
// another file or comes from an older program means "not checked".
#include "program/core/MarcadorCritica.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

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
        // Other bytes of the same size written into the same file within the same second of
        // its change time: only the fraction of the second tells the versions apart.
        {"arquivo reescrito no mesmo segundo",
         [](const QString& p) {
             const QByteArray c = QFile::encodeName(p + "SMH00125.035");
             struct stat antes {};
             ASSERT_EQ(::stat(c.constData(), &antes), 0);
             QFile f(p + "SMH00125.035");
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("SMH99888777000166\r\n");
             f.close();
             const timespec t[2] = {antes.st_atim,
                                    {antes.st_mtim.tv_sec, (antes.st_mtim.tv_nsec + 1) % 1000000000}};
             ASSERT_EQ(::utimensat(AT_FDCWD, c.constData(), t, 0), 0);
             struct stat depois {};
             ASSERT_EQ(::stat(c.constData(), &depois), 0);
             ASSERT_EQ(depois.st_ino, antes.st_ino);
             ASSERT_EQ(depois.st_size, antes.st_size);
             ASSERT_EQ(depois.st_mtim.tv_sec, antes.st_mtim.tv_sec);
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
