// What the photographed runs that talk to the fake document-exchange server share: the
// transmission library pointed at the server, and the server taught a provider's logon.
#pragma once

#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"

#include <QFile>
#include <QString>

namespace zub::foto {

// Writes the library's settings for `servidor` into the program folder and hands them to the
// library; false when they cannot be written or the library refuses them.
inline bool ApontaParaServidor(qnt500::teste::ServidorFalso& servidor) {
    const QString conf = caminhoAplicacao + QStringLiteral("qnt500.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor.porta())));
    f.close();
    return Qnt500DefineConfiguracao(QFile::encodeName(conf).constData()) == 1;
}

// The server accepts the provider `codigo` (its user code) with the encoded password `senha`
// and hands it a ticket.
inline void AceitaPrestador(qnt500::teste::ServidorFalso& servidor, const QString& codigo,
                            const QString& senha) {
    qnt500::teste::Catalogo& c = servidor.catalogo();
    c.codUsuario = CodigoUsuarioServico;
    c.usuarioServico = std::string(CodigoUsuarioServico) + "00";
    c.subCodigo = (codigo + QStringLiteral("00")).toStdString();
    c.prestador = codigo.left(8).toStdString();
    c.senhaPrestador = senha.toStdString();
    c.ticket = qnt500::teste::TicketPara(qnt500::teste::ChavesDeTeste(), c.blocoSenha);
}

} // namespace zub::foto
