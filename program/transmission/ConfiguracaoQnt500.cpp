/*
 * Finds the transmission library's settings file, hands it to the library, and builds the notice
 * the user reads when the file is missing or bad. Two run-wide flags drive that notice. Avisado
 * records that the user was told in this run. AvisoRecente records a notice the following
 * validation has not yet consumed. VerificaConfiguracaoQnt500 and TomaAvisoConfiguracaoQnt500 set
 * both flags, ConsomeAvisoConfiguracaoQnt500 clears only the second, and
 * ReiniciaAvisoConfiguracaoQnt500 clears both.
 */
#include "program/transmission/ConfiguracaoQnt500.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "qnt500/include/qnt500.h"

#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace zub {

namespace ConfiguracaoQnt500 {

// A function-local static exists from its first use. Once set, it stays true for the rest of the
// run unless ReiniciaAvisoConfiguracaoQnt500 clears it.
bool& Avisado() {
    static bool a = false;
    return a;
}

bool& AvisoRecente() {
    static bool a = false;
    return a;
}

QString UltimoErroBiblioteca() {
    std::vector<char> b(1024, '\0');
    // A result of zero or less means the library has no reason to give, and the caller then shows
    // none.
    const int n = Qnt500UltimoErro(b.data(), int(b.size()));
    if (n <= 0)
        return {};
    return DeCp1252(QByteArray(b.data())).trimmed();
}

} // namespace ConfiguracaoQnt500

QString CaminhoConfiguracaoQnt500() {
    // An empty value counts as unset, so the program folder's file is used.
    const QString variavel = qEnvironmentVariable("QNT500_CONFIG");
    if (!variavel.isEmpty())
        return variavel;
    return caminhoAplicacao + QString::fromLatin1(NomeConfiguracaoQnt500);
}

bool CarregaConfiguracaoQnt500() {
    // The path goes to the library in the local file-system encoding. Only a return of exactly 1
    // counts as success.
    return Qnt500DefineConfiguracao(QFile::encodeName(CaminhoConfiguracaoQnt500()).constData()) == 1;
}

QString SituacaoConfiguracaoQnt500(const QString& detalhe) {
    const QString caminho = CaminhoConfiguracaoQnt500();
    // Whether the file exists picks the wording ("invalid" or "not found"). Only an existing file
    // gets the library's reason appended.
    const bool existe = QFileInfo::exists(caminho);
    const QString motivo = detalhe.isEmpty() ? ConfiguracaoQnt500::UltimoErroBiblioteca() : detalhe;
    QString t =
        existe ? QStringLiteral("O arquivo de configuração da transmissão para o ZUB é inválido:\n")
               : QStringLiteral("O arquivo de configuração da transmissão para o ZUB não foi encontrado:\n");
    t += caminho;
    if (existe && !motivo.isEmpty())
        t += QStringLiteral("\n\n") + motivo;
    t += existe ? QStringLiteral("\n\nSubstitua-o pelo arquivo \"qnt500.conf\" fornecido pelo ZUB")
                : QStringLiteral("\n\nCopie para esse local o arquivo \"qnt500.conf\" fornecido pelo ZUB");
    // The text is left without a full stop so that AvisoConfiguracaoQnt500 can continue the
    // sentence and TomaAvisoConfiguracaoQnt500 can close it.
    t += QStringLiteral(" (ele traz o endereço do servidor e as chaves da transmissão)");
    return t;
}

QString AvisoConfiguracaoQnt500(const QString& detalhe) {
    return SituacaoConfiguracaoQnt500(detalhe) +
           QStringLiteral(
               " e tente de novo. Até lá não é possível validar o prestador nem transmitir arquivos.");
}

QString TomaAvisoConfiguracaoQnt500() {
    if (CarregaConfiguracaoQnt500())
        return {};
    // Setting both flags keeps a later VerificaConfiguracaoQnt500 silent and lets the next
    // validation consume this notice.
    ConfiguracaoQnt500::Avisado() = true;
    ConfiguracaoQnt500::AvisoRecente() = true;
    return SituacaoConfiguracaoQnt500() + QLatin1Char('.');
}

bool VerificaConfiguracaoQnt500() {
    if (CarregaConfiguracaoQnt500())
        return true;
    // The load is retried on every call, so a file fixed later returns true. Only the first
    // failure in a run shows the box.
    if (!ConfiguracaoQnt500::Avisado()) {
        ConfiguracaoQnt500::Avisado() = true;
        ConfiguracaoQnt500::AvisoRecente() = true;
        MsgBox(AvisoConfiguracaoQnt500(), Botoes::OK, Icone::Exclamacao,
               QStringLiteral("Configuração da transmissão"));
    }
    return false;
}

bool ConsomeAvisoConfiguracaoQnt500() {
    // This returns the flag's old value and clears it, so each notice is consumed at most once.
    return std::exchange(ConfiguracaoQnt500::AvisoRecente(), false);
}

void ReiniciaAvisoConfiguracaoQnt500() {
    ConfiguracaoQnt500::Avisado() = false;
    ConfiguracaoQnt500::AvisoRecente() = false;
}

} // namespace zub
