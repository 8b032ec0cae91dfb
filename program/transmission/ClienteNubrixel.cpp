/*
 * Runs the configured document-exchange client as a child process and waits for it in a local
 * event loop, so the program's windows keep repainting meanwhile. The command is read from the
 * settings. A bare name is looked up on the PATH, and the name as given is used when nothing is
 * found. Each failure is shown to the user in a message box and makes the call return false.
 */
#include "program/transmission/ClienteNubrixel.h"

#include "plataforma/Configuracoes.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace zub {

bool executaNubrixel(const QString& argumento) {
    const QString programa =
        AbreConfiguracoes()->value(QLatin1String(ChaveProgramaCliente)).toString().trimmed();
    const QString titulo = QStringLiteral("Nubrixel");
    if (programa.isEmpty()) {
        MsgBox(QStringLiteral(
                   "O programa cliente do Nubrixel não está configurado. Informe o comando que o executa "
                   "na configuração \"%1\".")
                   .arg(QLatin1String(ChaveProgramaCliente)),
               Botoes::OK, Icone::Critico, titulo);
        return false;
    }
    const QString executavel =
        programa.contains(QLatin1Char('/')) ? programa : QStandardPaths::findExecutable(programa);
    QProcess p;
    p.setProgram(executavel.isEmpty() ? programa : executavel);
    p.setArguments({caminhoNubrixel + nomeArquivoParametros, QLatin1Char('-') + argumento});
    p.setWorkingDirectory(caminhoNubrixel);
    // The child's output goes straight to this program's own channels, so nothing here has to
    // drain its pipes.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop laco;
    QObject::connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
    // Only a failed start needs to end the wait here: a crash is still followed by finished, which
    // already quits the loop.
    QObject::connect(&p, &QProcess::errorOccurred, &laco, [&laco](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            laco.quit();
    });
    // The hourglass covers only the start call, not the wait for the client.
    Ampulheta(true);
    p.start();
    Ampulheta(false);
    // A start that fails may report at once; otherwise the end comes through the event loop.
    if (p.state() != QProcess::NotRunning)
        laco.exec();
    if (p.error() == QProcess::FailedToStart) {
        MsgBox(QStringLiteral("O programa cliente do Nubrixel (%1) não pôde ser executado: %2")
                   .arg(programa, p.errorString()),
               Botoes::OK, Icone::Critico, titulo);
        return false;
    }
    // A client that ends with code 2, for example, is reported as "código 2", and the call returns
    // false.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        MsgBox(QStringLiteral("O programa cliente do Nubrixel (%1) terminou com erro (código %2).")
                   .arg(programa)
                   .arg(p.exitCode()),
               Botoes::OK, Icone::Exclamacao, titulo);
        return false;
    }
    return true;
}

} // namespace zub
