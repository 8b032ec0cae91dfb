// What the photographed runs that talk to the fake document-exchange server share: the
// transmission library pointed at the server, and the server taught a provider's logon.
#pragma once

#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/SementePrograma.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>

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

// Stores the encoded document-exchange password `senha` in the seeded provider's database.
inline bool GravaSenhaSemente(const QString& senha) {
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(teste::ArquivoPrestadorSemente()).constData(), &bd,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // A template older than the column gets it as the opening would add it.
    sqlite3_exec(bd, "ALTER TABLE Prestador ADD COLUMN senhaNubrixel TEXT", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(bd, "UPDATE Prestador SET senhaNubrixel = ?", -1, &st, nullptr);
    const QByteArray s = senha.toLatin1();
    sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(bd);
    return ok;
}

// The seeded provider ready to be validated by `servidor` at the opening: its password (as typed,
// `digitada`) stored encoded, the client's parameter file naming its user code `codigo`, and the
// server taught that logon. False when the password or the file cannot be written.
inline bool PreparaPrestadorNoServidor(qnt500::teste::ServidorFalso& servidor, const QString& codigo,
                                       const QString& digitada) {
    const std::optional<QString> senha = CodificaSenhaPrestador(digitada);
    if (!senha || !GravaSenhaSemente(*senha))
        return false;
    QDir().mkpath(caminhoNubrixel);
    QFile p(caminhoNubrixel + nomeArquivoParametros);
    if (!p.open(QIODevice::WriteOnly))
        return false;
    p.write(("<CodUsuario>" + codigo + "</CodUsuario>\r\n<Controle></Controle>\r\n").toLatin1());
    p.close();
    AceitaPrestador(servidor, codigo, *senha);
    return true;
}

} // namespace zub::foto
