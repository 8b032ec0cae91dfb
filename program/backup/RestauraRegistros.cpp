/*
 * Reads an archive file line by line and decodes each line from Windows-1252. Each line's
 * definition is found by its first field, the line is converted with LeRegistro and inserted with
 * a parameterised INSERT into the definition's table. All of it runs inside one transaction on
 * wsPadrao, committed only after the last line. Any failure rolls back through falha, which keeps
 * the failing line's number. The global linhaArquivo holds the text of the line being handled and
 * is cleared only on success.
 */
#include "program/backup/RestauraRegistros.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"

#include <QFile>

namespace zub {
namespace {

// Picks the routine name for a record's insert from its definition. Note headers (any nonzero
// tipoNota) are tested first, then tags by prefix, so "L25" gives "IncluiRegistoL25"; a tag
// matching none falls to "IncluiRegistoServ".
QString Rotina(const DefinicaoRegistro& d) {
    if (d.tipoNota != 0)
        return QStringLiteral("IncluiRegistoDes");
    if (d.tag.startsWith(QLatin1Char('L')))
        return QStringLiteral("IncluiRegistoL") + d.tag.mid(1);
    if (d.tag == QLatin1String("Hosp") || d.tag == QLatin1String("Ambu"))
        return QStringLiteral("IncluiRegistoConta");
    if (d.tag.startsWith(QLatin1String("Hon")))
        return QStringLiteral("IncluiRegistoHon");
    if (d.tag.startsWith(QLatin1String("Des")))
        return QStringLiteral("IncluiRegistoDesp");
    return QStringLiteral("IncluiRegistoServ");
}

} // namespace

ResultadoRestauraRegistros RestauraRegistros(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(erros::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + caminho);
    ResultadoRestauraRegistros r;
    Transacao t(wsPadrao);
    int numero = 0;
    // Rolls back and returns the result with this situation and the current line number; the
    // counts reached so far stay in it.
    const auto falha = [&](ResultadoRestauraRegistros::Situacao s) {
        t.desfaz();
        r.situacao = s;
        r.linhaFalha = numero;
        return r;
    };
    while (!f.atEnd()) {
        QByteArray b = f.readLine();
        ++numero;
        // Every line the archiving writes ends with its line end: a last line without one is
        // what is left of a cut file, whose last record may have lost digits.
        if (!b.endsWith('\n')) {
            // A read error ends the loop, so the check after it raises Erro instead of reporting a
            // corrupt file.
            if (f.error() != QFileDevice::NoError)
                break;
            linhaArquivo = DeCp1252(b);
            return falha(ResultadoRestauraRegistros::Corrompido);
        }
        // Strips "\n" and then an optional "\r", so lines ending in CR LF and in LF alone both
        // read.
        b.chop(1);
        if (b.endsWith('\r'))
            b.chop(1);
        const QString linha = DeCp1252(b);
        linhaArquivo = linha;
        const DefinicaoRegistro* d = DefinicaoPorTag(DivideCampos(linha).value(0));
        if (!d) {
            // An unknown tag before any record was inserted means the file is not an archive.
            // After at least one insert, the line is skipped and counted instead.
            if (r.registros == 0)
                return falha(ResultadoRestauraRegistros::Corrompido);
            ++r.desconhecidas;
            continue;
        }
        ValoresRegistro v;
        try {
            v = LeRegistro(*d, linha);
        } catch (const Erro&) {
            return falha(ResultadoRestauraRegistros::Corrompido);
        }
        // Tmp is always written as the literal 0 ahead of the placeholders; the other columns are
        // bound in the order LeRegistro returned them.
        QString sql = QStringLiteral("INSERT INTO ") + d->tabela + QStringLiteral(" (Tmp");
        QString marcas = QStringLiteral("0");
        for (const QString& c : v.colunas) {
            sql += QStringLiteral(", ") + c;
            marcas += QStringLiteral(", ?");
        }
        sql += QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
        bool duplicado = false;
        const bool ok = Tenta(
            Rotina(*d), [&] { bdPrestador.executa(sql, v.valores); },
            [&](const Erro& e) {
                // The handler answers true only for a duplicate key; duplicado then chooses
                // Duplicado over Corrompido below.
                duplicado = e.numero() == erros::ChaveDuplicada;
                return duplicado;
            });
        if (!ok)
            return falha(duplicado ? ResultadoRestauraRegistros::Duplicado
                                   : ResultadoRestauraRegistros::Corrompido);
        ++r.registros;
    }
    if (f.error() != QFileDevice::NoError)
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível ler o arquivo ") + caminho);
    linhaArquivo.clear();
    t.confirma();
    r.situacao = ResultadoRestauraRegistros::Restaurado;
    return r;
}

QString TextoRegistrosRestaurados(const ResultadoRestauraRegistros& r) {
    QString t = r.registros == 1 ? QStringLiteral("Foi restaurado 1 registro")
                                 : QStringLiteral("Foram restaurados %1 registros").arg(r.registros);
    if (r.desconhecidas == 1)
        t += QStringLiteral("; 1 linha do arquivo não é registro e foi ignorada");
    else if (r.desconhecidas > 1)
        t +=
            QStringLiteral("; %1 linhas do arquivo não são registros e foram ignoradas").arg(r.desconhecidas);
    return t + QLatin1Char('.');
}

} // namespace zub
