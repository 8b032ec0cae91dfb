// What a send of a billing file naming PDFs asks the disk to sync: the PDFs' copies are work files,
// zipped and removed by the send, so their number changes nothing; only what the send keeps (the
// data file, the zip, its record, the counter, the backup copy) is synced. A count, not a timing.
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/SincronizacoesContadas.h"

#include <QDir>
#include <QFile>

using namespace zub;

namespace {

class SincronizacoesEnvio : public teste::AmbienteTransmissao {
public:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        contadorNubrixel = "41";
        gravaGerenciador();
    }
    // A validated ".035" file of one note whose lines name `pdfs` PDFs, each of them made.
    QString comPDFs(int pdfs, const QString& nome) {
        QByteArray f = teste::CabecalhoTransmissao() + teste::NotaTransmissao();
        for (int i = 0; i < pdfs; ++i) {
            const QByteArray pdf = "laudo" + QByteArray::number(i) + ".pdf";
            f += teste::ExameTransmissao("01", "0000000012345", "FULANO", pdf);
            QFile p(caminhoPDF + QString::fromLatin1(pdf));
            EXPECT_TRUE(p.open(QIODevice::WriteOnly));
            p.write(QByteArray(1000 + i, 'p'));
        }
        QFile a(pastaSMH + nome);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(f);
        a.close();
        CriaMarcador(pastaSMH + nome, "035", IdentidadeDe(pastaSMH + nome));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + nome;
    }
    // The syncs of one whole send of `arquivo` (told success).
    int sincronizacoesDoEnvio(const QString& arquivo) {
        dialogos().responde(Resposta::OK);
        teste::SincronizacoesContadas contadas;
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        return contadas.total();
    }
};

TEST_F(SincronizacoesEnvio, AsCopiasDosPDFsNaoSaoSincronizadas) {
    // The same billing file sent three times, naming 1, 2 and 40 PDFs: the same syncs each time,
    // and some (what the send keeps).
    int sincronizacoes[3] = {};
    const int pdfs[3] = {1, 2, 40};
    for (int i = 0; i < 3; ++i) {
        QDir(caminhoPDF).removeRecursively();
        QDir().mkpath(caminhoPDF);
        sincronizacoes[i] = sincronizacoesDoEnvio(comPDFs(pdfs[i], QStringLiteral("SMH00123.035")));
    }
    EXPECT_EQ(recebidos(QStringLiteral(".035")), 3);
    EXPECT_GT(sincronizacoes[0], 0);
    EXPECT_EQ(sincronizacoes[1], sincronizacoes[0]);
    EXPECT_EQ(sincronizacoes[2], sincronizacoes[0]);
}

} // namespace
