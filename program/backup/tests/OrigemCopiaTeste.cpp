// Where a restore looks for the backup first (the folder kept from the last backup written or
// restored), what an origin that is not a file is told, and the words that end a restore of
// archived records.
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/OrigemCopia.h"
#include "program/backup/RestauraRegistros.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>

namespace zub::teste {
namespace {

class OrigemCopia : public AmbienteTeste {};

TEST_F(OrigemCopia, PastaGuardadaComACopiaQuandoEstaLa) {
    const QString casa = QDir::homePath() + QLatin1Char('/');
    EXPECT_EQ(OrigemRestauracaoPadrao(), casa) << "nothing kept yet";

    QDir().mkpath(caminho("copias"));
    GuardaPastaCopia(caminho("copias") + QLatin1Char('/'));
    EXPECT_EQ(OrigemRestauracaoPadrao(), caminho("copias") + QLatin1Char('/'));

    gravaArquivo("copias/" + NomeArquivoCopia, "zip");
    EXPECT_EQ(OrigemRestauracaoPadrao(), caminho("copias/") + NomeArquivoCopia);

    // A file's folder is kept; a path that is nowhere changes nothing.
    QDir().mkpath(caminho("outra"));
    gravaArquivo("outra/minha.zip", "zip");
    GuardaPastaCopia(caminho("outra/minha.zip"));
    EXPECT_EQ(OrigemRestauracaoPadrao(), caminho("outra") + QLatin1Char('/'));
    GuardaPastaCopia(caminho("nao/existe.zip"));
    EXPECT_EQ(OrigemRestauracaoPadrao(), caminho("outra") + QLatin1Char('/'));

    // The folder kept is gone: back to the home folder.
    QDir(caminho("outra")).removeRecursively();
    EXPECT_EQ(OrigemRestauracaoPadrao(), casa);
}

TEST_F(OrigemCopia, OrigemQueNaoEArquivo) {
    gravaArquivo("c.zip", "zip");
    EXPECT_EQ(ProblemaOrigemCopia(caminho("c.zip")), QString());
    EXPECT_EQ(ProblemaOrigemCopia(QStringLiteral("  ")), "Informe o caminho da cópia de segurança.");
    EXPECT_EQ(ProblemaOrigemCopia(caminho("nada.zip")), "Caminho da cópia de segurança não é válido.");
    const QString pasta = ProblemaOrigemCopia(caminho(""));
    EXPECT_TRUE(pasta.startsWith("O caminho informado é uma pasta:\n" + caminho(""))) << pasta.toStdString();
    EXPECT_TRUE(pasta.contains("Informe o arquivo .zip da cópia de segurança (\"" + NomeArquivoCopia + "\")"))
        << pasta.toStdString();
}

TEST_F(OrigemCopia, TextoDoFimDaRestauracaoDeRegistros) {
    struct Caso {
        int registros, desconhecidas;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{1, 0, "Foi restaurado 1 registro."}, Caso{12, 0, "Foram restaurados 12 registros."},
          Caso{12, 1,
               "Foram restaurados 12 registros; 1 linha do arquivo não é registro e foi "
               "ignorada."},
          Caso{3, 4,
               "Foram restaurados 3 registros; 4 linhas do arquivo não são registros e "
               "foram ignoradas."}}) {
        ResultadoRestauraRegistros r;
        r.situacao = ResultadoRestauraRegistros::Restaurado;
        r.registros = c.registros;
        r.desconhecidas = c.desconhecidas;
        EXPECT_EQ(TextoRegistrosRestaurados(r), QString::fromUtf8(c.texto));
    }
}

} // namespace
} // namespace zub::teste
