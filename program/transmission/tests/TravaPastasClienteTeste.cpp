// Two installations (two program folders) whose client folders are one: the work folder through
// the same client folder named in the options, or the outgoing folder named in both parameter
// files. The first, running, holds them; the second, started then, deletes nothing there, says which
// folder another installation holds, and refuses to send from it. Each installation is this test
// program started again, with a program folder of its own.
#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <cstdio>
#include <unistd.h>

using namespace zub;

namespace {

const char* const VarModo = "ZUB_TESTE_INSTALACAO";              // "primeira" (holds on) or "segunda"
const char* const VarNubrixel = "ZUB_TESTE_INSTALACAO_NUBRIXEL"; // the client folder the options name
const char* const VarEnvio = "ZUB_TESTE_INSTALACAO_ENVIO";       // the outgoing folder of the parameters
const char* const VarTrab = "ZUB_TESTE_INSTALACAO_TRAB";         // the work folder of the parameters

void Diz(const QString& linha) {
    std::printf("INSTALACAO|%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

class InstalacaoFilha : public teste::AmbienteTransmissao {};

// One installation's start: its program folder held as the program's start holds it, the client
// folder and outgoing folder it is given, the preparation of the client that empties them; then, for
// the second, what a send would do first.
TEST_F(InstalacaoFilha, DISABLED_Executa) {
    const QString modo = qEnvironmentVariable(VarModo);
    if (modo.isEmpty())
        GTEST_SKIP() << "só roda iniciado por TravaPastasCliente";
    ASSERT_TRUE(TravaPastaPrograma(pasta()));
    const QString nubrixel = qEnvironmentVariable(VarNubrixel);
    if (!nubrixel.isEmpty())
        caminhoNubrixel = nubrixel;
    QDir().mkpath(caminhoNubrixel);
    const QString parametros = caminhoNubrixel + "NubrixelAutoParms.xml";
    if (!QFile::exists(parametros)) {
        const QString envio = qEnvironmentVariable(VarEnvio), trab = qEnvironmentVariable(VarTrab);
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("<CodUsuario>" + sCodigoNubrixel + "</CodUsuario>\r\n<Controle>" + senhaCertaCodificada +
                 "</Controle>\r\n" + (envio.isEmpty() ? QString() : "<DirOrig>" + envio + "</DirOrig>\r\n") +
                 (trab.isEmpty() ? QString() : "<DirTrab>" + trab + "</DirTrab>\r\n"))
                    .toLatin1());
    }
    if (modo == "segunda")
        dialogos().responde(Resposta::OK).responde(Resposta::OK);
    pastasNubrixel();
    Diz("PASTAS|" + DirTrab + "|" + DirOrig);
    for (const QString& m : dialogos().mensagens())
        Diz("CAIXA|" + m);
    if (modo == "primeira") {
        Diz("PRONTA");
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        return;
    }
    if (modo == "segunda") {
        // A billing file's send: it stops at the folders, telling why, before anything else.
        dialogos().limpa();
        QDir().mkpath(pastaSMH);
        sTipoArquivoTransmissao = "035";
        const FimTransmissaoArquivo fim = TransmiteArquivoSMH(pastaSMH + "SMH00123.035", pastaSMH);
        Diz(QStringLiteral("TRANSMITE|%1|")
                .arg(fim == FimTransmissaoArquivo::Recusada ? "recusada" : "outro") +
            dialogos().mensagens().join(QLatin1Char('|')) +
            QStringLiteral("|enviados %1").arg(servidor->Enviados().size()));
    }
    const bool valida = PastaEnvioValida();
    Diz(QStringLiteral("ENVIO|%1|").arg(valida ? 1 : 0) +
        (valida ? QString() : MensagemPastaEnvioInvalida()));
    for (const QString& p : {DirTrab, DirOrig}) {
        try {
            LimpaPastaCliente(p);
            Diz("LIMPA|ok");
        } catch (const Erro& e) {
            Diz("LIMPA|" + e.descricao());
        }
    }
}

class TravaPastasCliente : public teste::AmbienteTransmissao {
protected:
    struct Filho {
        QProcess p;
        QStringList linhas;
        bool aguarda(const QString& marca, int ms = 60000) {
            QByteArray lido;
            for (;;) {
                lido += p.readAllStandardOutput();
                linhas.clear();
                for (const QByteArray& l : lido.split('\n'))
                    if (l.startsWith("INSTALACAO|"))
                        linhas << QString::fromUtf8(l.mid(11));
                if (std::any_of(linhas.begin(), linhas.end(),
                                [&](const QString& l) { return l.startsWith(marca); }))
                    return true;
                if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(ms))
                    return false;
            }
        }
        QString linha(const QString& marca) const {
            for (const QString& l : linhas)
                if (l.startsWith(marca))
                    return l;
            return {};
        }
        QStringList todas(const QString& marca) const {
            QStringList r;
            for (const QString& l : linhas)
                if (l.startsWith(marca))
                    r << l;
            return r;
        }
    };
    void inicia(Filho& f, const char* modo, const QString& nubrixel, const QString& envio,
                const QString& trab) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs the one test it names, whatever shard of the suite this run is.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(VarModo, modo);
        env.insert(VarNubrixel, nubrixel);
        env.insert(VarEnvio, envio);
        env.insert(VarTrab, trab);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        f.p.setProcessEnvironment(env);
        f.p.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests", "--gtest_filter=InstalacaoFilha.DISABLED_Executa"});
        ASSERT_TRUE(f.p.waitForStarted(10000));
    }
    // Every file under `pasta`, by relative path, with its bytes.
    static QMap<QString, QByteArray> Conteudo(const QString& pasta) {
        QMap<QString, QByteArray> r;
        QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            QFile f(c);
            r[QDir(pasta).relativeFilePath(c)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        }
        return r;
    }
    static void Poe(const QString& caminho, const QByteArray& b) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

} // namespace

TEST_F(TravaPastasCliente, SegundaInstalacaoNaoApagaNadaDaPastaDaPrimeira) {
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226";
    const QString compartilhada = pasta() + "compartilhada/";
    const struct {
        const char* caso;
        QString nubrixel;       // the client folder the options of both name
        QString envio;          // the outgoing folder the parameters of both name
        QString trabalho;       // the work folder the parameters of both name
        QString trab, outgoing; // the folders both then work in and send from (empty: each its own)
    } casos[] = {
        {"a mesma pasta do Nubrixel nas opções",
         compartilhada + "nubrixel/",
         {},
         {},
         compartilhada + "nubrixel/trab/",
         compartilhada + "nubrixel/envio/"},
        {"a mesma pasta de envio nos parâmetros",
         {},
         compartilhada + "envio/",
         {},
         {},
         compartilhada + "envio/"},
        {"a mesma pasta de trabalho nos parâmetros",
         {},
         {},
         compartilhada + "trab/",
         compartilhada + "trab/",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(compartilhada).removeRecursively();
        QDir().mkpath(compartilhada + "envio");
        Filho primeira;
        inicia(primeira, "primeira", c.nubrixel, c.envio, c.trabalho);
        const auto solta = qScopeGuard([&] {
            primeira.p.closeWriteChannel();
            if (!primeira.p.waitForFinished(20000))
                primeira.p.kill();
        });
        ASSERT_TRUE(primeira.aguarda("PRONTA")) << primeira.p.readAllStandardError().toStdString();
        const QStringList pastas = primeira.linha("PASTAS|").split('|');
        ASSERT_EQ(pastas.size(), 3);
        if (!c.trab.isEmpty()) {
            ASSERT_EQ(pastas[1], c.trab);
        }
        if (!c.outgoing.isEmpty()) {
            ASSERT_EQ(pastas[2], c.outgoing);
        }
        // A send of the first in progress: the library's sealed and restart files in the work folder,
        // the data file and the zip in the outgoing folder.
        if (!c.trab.isEmpty())
            for (const QString& n : {QStringLiteral("12345678.env"), QStringLiteral("12345678.rne"),
                                     QStringLiteral("87654321.tmp")})
                Poe(c.trab + n, "biblioteca " + n.toUtf8());
        if (!c.outgoing.isEmpty()) {
            Poe(c.outgoing + "SMHD" + base + ".035", "arquivo de dados");
            Poe(c.outgoing + "SMHP" + base, "zip");
        }
        const auto antes = Conteudo(compartilhada);
        ASSERT_GE(antes.size(), 3);

        Filho segunda;
        inicia(segunda, "segunda", c.nubrixel, c.envio, c.trabalho);
        ASSERT_TRUE(segunda.p.waitForFinished(60000));
        segunda.aguarda("\x01", 0);
        const QString diz = segunda.linhas.join("\n") + QString::fromUtf8(segunda.p.readAllStandardError());
        // The start tells the first folder it finds held (the work folder before the outgoing one),
        // the send the first it checks (the outgoing folder before the work folder).
        EXPECT_EQ(
            segunda.todas("CAIXA|"),
            QStringList{"CAIXA|" + MensagemPastaComOutraInstalacao(c.trab.isEmpty() ? c.outgoing : c.trab)})
            << diz.toStdString();
        EXPECT_EQ(segunda.linha("ENVIO|"),
                  "ENVIO|0|" + MensagemPastaComOutraInstalacao(c.outgoing.isEmpty() ? c.trab : c.outgoing))
            << diz.toStdString();
        EXPECT_EQ(segunda.linha("TRANSMITE|"),
                  "TRANSMITE|recusada|" +
                      MensagemPastaComOutraInstalacao(c.outgoing.isEmpty() ? c.trab : c.outgoing) +
                      "|enviados 0")
            << diz.toStdString();
        const QStringList limpas = segunda.todas("LIMPA|");
        for (const QString& p : {c.trab, c.outgoing}) {
            if (!p.isEmpty()) {
                EXPECT_TRUE(limpas.contains("LIMPA|" + MensagemPastaComOutraInstalacao(p)))
                    << diz.toStdString();
            }
        }
        EXPECT_EQ(Conteudo(compartilhada), antes) << "nada apagado nem mudado";

        // The first ended: the folders are free, and the second's start empties them of the program's
        // names, as any start does.
        primeira.p.closeWriteChannel();
        ASSERT_TRUE(primeira.p.waitForFinished(20000));
        Filho terceira;
        inicia(terceira, "livre", c.nubrixel, c.envio, c.trabalho);
        ASSERT_TRUE(terceira.p.waitForFinished(60000));
        terceira.aguarda("\x01", 0);
        EXPECT_EQ(terceira.linha("ENVIO|"), "ENVIO|1|") << terceira.linhas.join("\n").toStdString();
        EXPECT_EQ(terceira.todas("LIMPA|"), (QStringList{"LIMPA|ok", "LIMPA|ok"}));
        EXPECT_TRUE(terceira.todas("CAIXA|").isEmpty()) << terceira.linhas.join("\n").toStdString();
        if (!c.outgoing.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.outgoing + "SMHD" + base + ".035"));
            EXPECT_FALSE(QFile::exists(c.outgoing + "SMHP" + base));
        }
    }
}
