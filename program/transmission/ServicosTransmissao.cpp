#include "program/transmission/ServicosTransmissao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "qnt500/include/qnt500.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace zub {

ServicosTransmissao::ServicosTransmissao(std::shared_ptr<ServicosAbertura> outros)
    : m_outros(outros ? std::move(outros) : std::make_shared<ServicosAbertura>()) {}

void ServicosTransmissao::pastasNubrixel() {
    zub::pastasNubrixel();
}

QString ServicosTransmissao::pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo) {
    // A parameter file the program refuses to read is told (once in the work) and read as holding
    // nothing, and so is one that is missing (the preparation has made it, or told why it could not):
    // the opening of the databases and the provider's maintenance go on without its value.
    try {
        return zub::pegaStringXML(arquivo, tag, n, modo);
    } catch (const Erro& e) {
        if (e.numero() == erros::ArquivoNaoEncontrado && EhArquivoParametros(arquivo))
            return {};
        if (e.numero() != RecusaExplicada)
            throw;
        TrataErro(QStringLiteral("pegaStringXML"), e);
        return {};
    }
}

void ServicosTransmissao::gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) {
    // On a first start the opening copies the stored password before the client is prepared:
    // the parameter file then begins with that element instead of failing and asking again. Only
    // where nothing at all stands at its name (a link that leads nowhere is no missing file); a
    // client folder that is missing, or has something else in its place, is made or refused here.
    struct stat st {};
    if (QFileInfo(arquivo) == QFileInfo(caminhoNubrixel + nomeArquivoParametros) &&
        ::lstat(QFile::encodeName(arquivo).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        Tenta(QStringLiteral("gravaStringXML"), [&] {
            CriaPastaCliente(caminhoNubrixel);
            GravaArquivoParametros(arquivo, ParaCp1252(QLatin1Char('<') + tag + QLatin1Char('>') + valor +
                                                       QStringLiteral("</") + tag + QStringLiteral(">\r\n")));
        });
        return;
    }
    zub::gravaStringXML(arquivo, tag, valor);
}

// A client whose preparation was refused (its plain box has told the place and the cause) has no log
// file to give the library: the opening neither registers nor validates it, rather than add the
// library's own refusal of a missing log file.
void ServicosTransmissao::RegistraParametrosNubrixel() {
    if (!ArqLog.isEmpty())
        zub::RegistraParametrosNubrixel();
}

void ServicosTransmissao::ValidaPrestadorNubrixel() {
    if (ArqLog.isEmpty()) {
        bUsuarioNubrixelValido = false;
        return;
    }
    zub::ValidaPrestadorNubrixel();
}

// A client whose preparation was refused (what stands at the parameter file's name cannot be read, its
// folder cannot be made) is prepared again before the repetition: what keeps it from being prepared is
// told in its plain box at each tool chosen, never a tool that opens nothing and says nothing, and a
// client put right meanwhile is registered and validated.
void ServicosTransmissao::RepeteValidacaoNubrixel() {
    if (ArqLog.isEmpty())
        zub::pastasNubrixel();
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
}

QString ServicosTransmissao::TomaAvisoConfiguracaoTransmissao() {
    return TomaAvisoConfiguracaoQnt500();
}

void ServicosTransmissao::ControlaAcessoPastas(int tipo) {
    m_outros->ControlaAcessoPastas(tipo);
}

namespace {

std::shared_ptr<JanelaProgressoTransmissao>& JanelaProgressoAtual() {
    static std::shared_ptr<JanelaProgressoTransmissao> j;
    return j;
}

struct Tentativa {
    int numero = 0;
    int de = 0;
};
Tentativa& TentativaAtual() {
    static Tentativa t;
    return t;
}

int EventoProgresso(void*, int evento, int valor, const char* texto) {
    // Held for the event: a window replaced while it runs stays alive until it returns.
    const std::shared_ptr<JanelaProgressoTransmissao> j = JanelaProgressoAtual();
    if (!j)
        return evento == QNT500_PROGRESSO_ABRE ? 0 : 1;
    const auto unicode = [&] { return DeCp1252(QByteArray(texto ? texto : "")); };
    switch (evento) {
    case QNT500_PROGRESSO_ABRE: {
        const Tentativa& t = TentativaAtual();
        return j->abre(t.numero > 1
                           ? unicode() + QStringLiteral(" (tentativa %1 de %2)").arg(t.numero).arg(t.de)
                           : unicode())
                   ? 1
                   : 0;
    }
    case QNT500_PROGRESSO_FAIXA:
        j->faixa(valor);
        break;
    case QNT500_PROGRESSO_POSICAO:
        j->posicao(valor);
        break;
    case QNT500_PROGRESSO_ETAPA:
        j->etapa(unicode());
        break;
    case QNT500_PROGRESSO_FECHA:
        j->fecha();
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

void DefineJanelaProgressoTransmissao(std::shared_ptr<JanelaProgressoTransmissao> janela) {
    JanelaProgressoAtual() = std::move(janela);
}

void DefineTentativaTransferencia(int tentativa, int de) {
    TentativaAtual() = {tentativa, de};
}

void InstalaJanelasQnt500() {
    Qnt500DefineCaixaMensagem(
        [](void*, const char* texto, const char* titulo) {
            MsgBox(DeCp1252(QByteArray(texto ? texto : "")), Botoes::OK, Icone::Exclamacao,
                   DeCp1252(QByteArray(titulo ? titulo : "")));
        },
        nullptr);
    Qnt500DefineProgresso(&EventoProgresso, nullptr);
    Qnt500DefineEncerramento([](void*, int, const char*) { EncerraPrograma(); }, nullptr);
}

void InstalaRelogioQnt500() {
    Qnt500DefineRelogio([](void*) -> std::int64_t { return relogio().agora().toMSecsSinceEpoch(); }, nullptr);
}

} // namespace zub
