// A program folder for the benchmarks that need the program's databases: the data folder's
// databases and one current provider ("000001") with its database.
#pragma once

#include "program/core/Caminhos.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace apoio_bench {

// Makes the program folder `pasta` (ZUBWIN_HOME) with the data folder's databases.
inline void InstalaPrograma(const QString& pasta) {
    using namespace zub;
    QDir().mkpath(pasta);
    qputenv("ZUBWIN_HOME", QFile::encodeName(pasta));
    IniciaCaminhosNubrixel();
    CarregaCaminhos();
    CriaBancosIniciais();
}

// The program folder with the provider; the path of the provider's database, with its
// Prestador row written.
inline QString InstalaPrestador(const QString& pasta) {
    using namespace zub;
    InstalaPrograma(pasta);
    {
        ConexaoAvulsa c(ModeloConfiguracao(), false);
        c.executa(QStringLiteral(
            "INSERT INTO Prestadores (Numero, Nome, Atual) VALUES ('000001', 'Prestador', 1)"));
    }
    const QString dados = PastaDados() + QStringLiteral("Cod000001/");
    QDir().mkpath(dados);
    const QString arquivo = dados + QStringLiteral("ZubWin.Mdb");
    QFile::copy(ModeloPrestador(), arquivo);
    ConexaoAvulsa c(arquivo, false);
    c.executa(QStringLiteral(
        "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, Endereco, Telefone, Cidade) "
        "VALUES (1, 'Prestador', 2, 11222333000181, 0, 'R. Um', '1133334444', 'São Paulo')"));
    return arquivo;
}

} // namespace apoio_bench
