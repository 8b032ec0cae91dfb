#include "program/transmission/ServicosTransmissao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "qnt500/include/qnt500.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zub {

ServicosTransmissao::ServicosTransmissao(std::shared_ptr<ServicosAbertura> outros)
    : m_outros(outros ? std::move(outros) : std::make_shared<ServicosAbertura>()) {}

void ServicosTransmissao::pastasNubrixel() {
    zub::pastasNubrixel();
}

QString ServicosTransmissao::pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo) {
    return zub::pegaStringXML(arquivo, tag, n, modo);
}

void ServicosTransmissao::gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) {
    // On a first start the opening copies the stored password before the client is prepared:
    // the parameter file then begins with that element instead of failing and asking again.
    if (QFileInfo(arquivo) == QFileInfo(caminhoNubrixel + nomeArquivoParametros) &&
        !QFileInfo::exists(arquivo)) {
        Tenta(QStringLiteral("gravaStringXML"), [&] {
            if (!QDir().mkpath(caminhoNubrixel))
                LancaErro(erros::CaminhoNaoEncontrado, caminhoNubrixel);
            QFile::setPermissions(caminhoNubrixel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GravaArquivoAtomico(arquivo, ParaCp1252(QLatin1Char('<') + tag + QLatin1Char('>') + valor +
                                                    QStringLiteral("</") + tag + QStringLiteral(">\r\n")));
            QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        });
        return;
    }
    zub::gravaStringXML(arquivo, tag, valor);
}

void ServicosTransmissao::RegistraParametrosNubrixel() {
    zub::RegistraParametrosNubrixel();
}

void ServicosTransmissao::ValidaPrestadorNubrixel() {
    zub::ValidaPrestadorNubrixel();
}

void ServicosTransmissao::ControlaAcessoPastas(int tipo) {
    m_outros->ControlaAcessoPastas(tipo);
}

void InstalaJanelasQnt500() {
    Qnt500DefineCaixaMensagem(
        [](void*, const char* texto, const char* titulo) {
            MsgBox(DeCp1252(QByteArray(texto ? texto : "")), Botoes::OK, Icone::Exclamacao,
                   DeCp1252(QByteArray(titulo ? titulo : "")));
        },
        nullptr);
    Qnt500DefineEncerramento([](void*, int, const char*) { EncerraPrograma(); }, nullptr);
}

} // namespace zub
