// What a send of a billing file naming PDFs asks the disk to sync: the PDFs' copies are work files,
// zipped and removed by the send, so their number changes nothing; only what the send keeps (the
// data file, the zip, its record, the counter, the backup copy) is synced, each named, the zip
// before the record that carries it. Counts and names, not a timing.
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/SincronizacoesContadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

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
    // The syncs of one whole send of `arquivo` (told success); `arquivos`, when given, gets what each
    // of them synced.
    int sincronizacoesDoEnvio(const QString& arquivo, QStringList* arquivos = nullptr) {
        dialogos().responde(Resposta::OK);
        teste::SincronizacoesContadas contadas;
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        if (arquivos)
            *arquivos = contadas.arquivos();
        return contadas.total();
    }
};

// Each file the send keeps is synced by name, in its folder: the data file and the zip in the outgoing
// folder, the zip before the record that names its PDFs (the one written once it is built: the
// reservation's is the first), the record, the counter and the backup copy; no PDF's work copy.
TEST_F(SincronizacoesEnvio, CadaArquivoGuardadoSincronizadoOZipAntesDoRegistro) {
    const QString arquivo = comPDFs(2, QStringLiteral("SMH00123.035"));
    QStringList vistos;
    sincronizacoesDoEnvio(arquivo, &vistos);
    const QString saida = QDir(DirOrig).canonicalPath();
    const QString copias = QDir(DirBackup).canonicalPath();
    const QString temporarios = QDir(pastaPDFTemp).canonicalPath();
    const auto primeiro = [&](const std::function<bool(const QFileInfo&)>& e, qsizetype desde = 0) {
        for (qsizetype i = desde; i < vistos.size(); ++i)
            if (e(QFileInfo(vistos[i])))
                return i;
        return qsizetype(-1);
    };
    // A copy (the data file, the backup copy) is synced by Qt under no name, then linked under its own.
    const auto copia = [](const QFileInfo& f) {
        return f.fileName().startsWith('#') && f.fileName().endsWith(" (deleted)");
    };
    const auto registro = [](const QFileInfo& f) { return f.fileName().contains("SMHPendente.txt"); };
    const QString todos = vistos.join("\n");
    const qsizetype zip = primeiro([&](const QFileInfo& f) {
        return f.absolutePath() == saida && f.fileName().startsWith(QLatin1String("SMHP"));
    });
    const qsizetype reserva = primeiro(registro);
    EXPECT_GE(primeiro([&](const QFileInfo& f) { return f.absolutePath() == saida && copia(f); }), 0)
        << "the data file: " << todos.toStdString();
    EXPECT_GE(zip, 0) << "the zip: " << todos.toStdString();
    EXPECT_GE(primeiro([&](const QFileInfo& f) { return f.absoluteFilePath() == saida; }), zip)
        << "the zip's folder after it: " << todos.toStdString();
    EXPECT_GE(reserva, 0) << todos.toStdString();
    EXPECT_LT(reserva, zip) << "the reservation's record before the zip: " << todos.toStdString();
    EXPECT_GT(primeiro(registro, reserva + 1), zip)
        << "the zip synced before the record that carries it: " << todos.toStdString();
    EXPECT_GE(primeiro([](const QFileInfo& f) { return f.fileName().contains("gerenciador.txt"); }), 0)
        << todos.toStdString();
    EXPECT_GE(primeiro([&](const QFileInfo& f) { return f.absolutePath() == copias && copia(f); }), 0)
        << "the backup copy: " << todos.toStdString();
    EXPECT_EQ(
        primeiro([&](const QFileInfo& f) { return f.absoluteFilePath().startsWith(temporarios + "/"); }), -1)
        << "no PDF's work copy: " << todos.toStdString();
}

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
