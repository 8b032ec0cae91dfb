// A copy of the program folder started while the original runs works on its own client
// folders: the parameter file keeps the work, send, backup, receive, problem and log places
// relative to the program folder; places written whole by older versions still read.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>

using namespace zub;

namespace pastaprogramacopiadateste {

class PastaProgramaCopiada : public teste::AmbienteTransmissao {
protected:
    void gravaParametros(const QString& relativo, const QByteArray& b) {
        QDir().mkpath(caminho(relativo));
        gravaArquivo(relativo + "/NubrixelAutoParms.xml", b);
    }
    // The program folder becomes `pasta`, as a copy started from there sees it.
    void usaPastaPrograma(const QString& p) {
        caminhoAplicacao = p;
        caminhoNubrixel = p + "nubrixel/";
        arquivoParametrosNubrixel = caminhoNubrixel + "NubrixelAutoParms.xml";
    }
};

const QByteArray Usuario =
    "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n";

} // namespace pastaprogramacopiadateste

using pastaprogramacopiadateste::PastaProgramaCopiada;
using pastaprogramacopiadateste::Usuario;

TEST_F(PastaProgramaCopiada, CopiaUsaAsSuasPastas) {
    gravaParametros("nubrixel", Usuario);
    pastasNubrixel();
    const QString original = pasta();
    ASSERT_EQ(DirOrig, original + "nubrixel/envio/");

    // The folder copied, parameter file included, and started from the copy.
    const QString copia = original + "copia/";
    gravaParametros("copia/nubrixel", leArquivo("nubrixel/NubrixelAutoParms.xml"));
    usaPastaPrograma(copia);
    pastasNubrixel();
    EXPECT_EQ(DirTrab, copia + "nubrixel/trab/");
    EXPECT_EQ(DirProb, copia + "nubrixel/problema/");
    EXPECT_EQ(DirOrig, copia + "nubrixel/envio/");
    EXPECT_EQ(DirBackup, copia + "nubrixel/backup/");
    EXPECT_EQ(DirDest, copia + "nubrixel/recebimento/");
    EXPECT_EQ(ArqLog, copia + "nubrixel/logs/nubrixel_log.txt");
    EXPECT_TRUE(QDir(copia + "nubrixel/envio").exists());
    EXPECT_FALSE(leArquivo("copia/nubrixel/NubrixelAutoParms.xml").contains(original.toUtf8()))
        << leArquivo("copia/nubrixel/NubrixelAutoParms.xml").toStdString();
}

TEST_F(PastaProgramaCopiada, EntradasAntigasComCaminhoInteiroAindaValem) {
    const QString outra = pasta() + "outra/";
    gravaParametros("nubrixel", Usuario + ("<DirOrig>" + outra +
                                           "envio/</DirOrig>\r\n<DirDest>./receb/</DirDest>\r\n"
                                           "<ArqLog>" +
                                           outra + "log.txt</ArqLog>\r\n")
                                              .toUtf8());
    pastasNubrixel();
    EXPECT_EQ(DirOrig, outra + "envio/");
    EXPECT_EQ(ArqLog, outra + "log.txt");
    EXPECT_EQ(DirDest, pasta() + "receb/");
}
