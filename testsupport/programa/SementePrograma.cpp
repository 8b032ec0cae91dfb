/*
 * Seeds a program folder with fixed data, first in the configuration database and then in one
 * provider database copied from the template. Both paths come from caminhoAplicacao, so
 * CarregaCaminhos must already have run. When the base databases cannot be made or the template
 * cannot be copied, the function throws Erro. A second run over the same folder throws at the
 * copy, because QFile::copy does not overwrite.
 */
#include "testsupport/programa/SementePrograma.h"

#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zub::teste {

QString ArquivoConfiguracaoSemente() {
    return caminhoAplicacao + QStringLiteral("Dados/ZubCustomiza.mdb");
}
QString ArquivoPrestadorSemente() {
    return caminhoAplicacao + QStringLiteral("Dados/Cod000123/ZubWin.Mdb");
}

void SemeiaPrograma(const Semente& s) {
    // The base databases are made only when the configuration file is missing.
    if (!QFile::exists(ArquivoConfiguracaoSemente()) && !CriaBancosIniciais())
        throw Erro(erros::ArquivoNaoEncontrado, QStringLiteral("não foi possível criar os bancos iniciais"));
    {
        // The block ends this connection's lifetime before the provider file is opened.
        ConexaoAvulsa c(ArquivoConfiguracaoSemente(), false);
        // Provider '000123' is made the current one (Atual 1), matching the Cod000123 folder of
        // ArquivoPrestadorSemente.
        c.executa(QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES ('000123', ?, 1)"),
                  {NomePrestadorSemente});
        // The seeded types take the place of delivered ones of the same codes (the screenshot
        // programs run on the program's own delivery).
        c.executa(QStringLiteral("DELETE FROM TipoPrestador WHERE Codigo IN ('02', '05')"));
        // CGC, CPF and TR25 are always 1; the four bound flags fill TR35 to TR85. Type "05", for
        // example, gets TR35 true and TR55, TR75 and TR85 false.
        const QString tipo =
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, "
                           "TR75, TR85) VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?)");
        c.executa(tipo, {QStringLiteral("02"), QStringLiteral("Hospital"), true, true, true, true});
        c.executa(tipo,
                  {QStringLiteral("05"), QStringLiteral("Clínica de exames"), true, false, false, false});
    }
    const QString arquivo = ArquivoPrestadorSemente();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // Fails when the provider file is already there, for example on a second seeding of the same
    // folder.
    if (!QFile::copy(ModeloPrestador(), arquivo))
        throw Erro(erros::AcessoNegado, QStringLiteral("não foi possível copiar o modelo para ") + arquivo);
    ConexaoAvulsa c(arquivo, false);
    // Every provider row goes into a single transaction that ends at COMMIT.
    c.executa(QStringLiteral("BEGIN"));
    // Numero 123 is the integer form of the folder's "000123"; with `completo` false, the address,
    // telephone and city are bound as a null QString.
    c.executa(QStringLiteral(
                  "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, RespInfo, Endereco, Telefone, "
                  "Cidade) VALUES (123, ?, ?, 11222333000181, 0, 'Marta Reis', ?, ?, ?)"),
              {NomePrestadorSemente, s.tipo, s.completo ? QStringLiteral("Av. Brasil, 1500") : QString(),
               s.completo ? QStringLiteral("1133334444") : QString(),
               s.completo ? QStringLiteral("São Paulo") : QString()});
    // The column comes with the upgrades of the first opening; a provider that uses the
    // electronic appeal has it already.
    if (s.recursoEletronico) {
        // Adds the column ahead of the first opening's upgrades and marks the one provider row.
        c.executa(QStringLiteral("ALTER TABLE Prestador ADD COLUMN fazRecursoEletronico TEXT(1)"));
        c.executa(QStringLiteral("UPDATE Prestador SET fazRecursoEletronico = '1'"));
    }
    // Binds TR, Mes, Numero, Lote and Transmitido in that order, with Ano fixed at 2026. The first
    // row below is TR 25, month 10, number 101, lot 1, not sent.
    const QString nota =
        QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, "
                       "Transmitido) VALUES (0, ?, 2026, ?, ?, ?, 0, 100, ?)");
    c.executa(nota, {25, 10, 101, 1, false});
    c.executa(nota, {25, 11, 102, 2, true});
    c.executa(nota, {25, 11, 103, 3, false});
    c.executa(nota, {55, 11, 5001, 11, false});
    c.executa(nota, {55, 12, 5002, 12, false});
    c.executa(nota, {35, 9, 3001, 21, false});
    c.executa(nota, {35, 10, 3002, 22, false});
    // A temporary copy of an outside file never lists.
    c.executa(QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, Transmitido) "
                             "VALUES (1, 25, 2026, 10, 900, 1, 0)"));
    if (s.notasExtras > 0) {
        // The recursive CTE counts i from 1 to notasExtras. For i = 13 the note is year 2020 + 6 =
        // 2026, month 1 + 1 = 2, number 13, lot 1013; the numbers start again at 0 when i reaches
        // 1000.
        c.executa(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, "
                "Transmitido) SELECT 0, 25, 2020 + i % 7, 1 + i % 12, i % 1000, 1000 + i, 0, 50, 0 FROM n"),
            {s.notasExtras});
    }
    // %1 takes the table name, so the same column list serves both bill tables.
    const QString conta =
        QStringLiteral("INSERT INTO %1 (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, "
                       "GuiaAtendimento, CID, Transmitido) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.executa(conta.arg(QStringLiteral("ContaHospitalar")),
              {2026, 10, 12, 3, QDate(2026, 10, 9), 1234567890123.0, QStringLiteral("Maria Silva"), 4455,
               QStringLiteral("J18"), true});
    // DataFim is bound as Valor() instead of a date: this is the bill with no end date.
    c.executa(conta.arg(QStringLiteral("ContaHospitalar")),
              {2026, 10, 13, 15, Valor(), 9876543210987.0, QStringLiteral("Ana D'Ávila"), 4456,
               QStringLiteral("K35"), false});
    // The one ambulatory bill, in 2026/11, not sent.
    c.executa(conta.arg(QStringLiteral("ContaAmbulatorial")),
              {2026, 11, 7, 20, QDate(2026, 11, 20), 1112223334445.0, QStringLiteral("José Pereira"), 77,
               QStringLiteral("R10"), false});
    c.executa(QStringLiteral("COMMIT"));
}

} // namespace zub::teste
