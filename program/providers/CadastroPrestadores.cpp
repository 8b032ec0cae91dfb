/*
 * Keeps the provider registry, the Prestadores table of the configuration database, consistent
 * with one folder per provider holding that provider's own database and with the global variables
 * describing the current provider. Adding a provider moves aside any leftover folder, copies an
 * empty database, upgrades it, writes the registry and provider rows, and then reopens through
 * AbreBD. Every step it reached is rolled back if something fails. Selecting and deleting change
 * the Atual mark first and reopen afterwards, restoring the former marks when the reopening fails.
 * The provider database is closed before its folder or file is touched or a different one is
 * opened.
 */
#include "program/providers/CadastroPrestadores.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/transmission/PastasNubrixel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zub {

namespace {

// The codes marked current in the registry (normally one).
QStringList MarcasAtuais() {
    QStringList r;
    // A row whose Atual is missing counts as not current.
    for (const Linha& l : bdCustomiza.instantaneo(QStringLiteral("SELECT Numero, Atual FROM Prestadores"))) {
        if (l.booleano("Atual", false))
            r << l.texto("Numero", QString());
    }
    return r;
}

// Puts the current marks back as they were.
void RestauraMarcas(const QStringList& marcas) {
    // Both updates share one transaction, so the cleared marks and the restored ones are committed
    // together.
    Transacao t(wsPadrao);
    bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = 0"));
    for (const QString& n : marcas)
        bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = ? WHERE Numero = ?"), {true, n});
    t.confirma();
}

// The empty provider database a new provider starts from: the one of the data folder of the
// configuration database, else the program's own.
QString ModeloNovoPrestador() {
    const QString achado = AchaArquivo(PastaDadosBD(), ArquivoBancoPrestador);
    // An empty result from AchaArquivo means no template was found in the data folder.
    return achado.isEmpty() ? ModeloPrestador() : achado;
}

// A free name beside `pasta` for a leftover folder moved aside: "-old", "-old2", ...
QString NomeAfastado(const QString& pasta) {
    QString nome = pasta + QStringLiteral("-old");
    // QFileInfo::exists follows links, so a dangling link is caught by isSymLink. For pasta
    // ".../000123" the loop tries "000123-old", then "000123-old2", "000123-old3", and so on.
    for (int i = 2; QFileInfo::exists(nome) || QFileInfo(nome).isSymLink(); ++i)
        nome = pasta + QStringLiteral("-old") + QString::number(i);
    return nome;
}

QString ArquivoParametros() {
    // The two parts are joined as they are, with no separator added.
    return caminhoNubrixel + nomeArquivoParametros;
}

// A provider's code as the registry writes it: exactly six digits.
bool SeisDigitos(const QString& numero) {
    // Compiled once. The anchors reject any extra character, so "12345" and "0001234" both fail.
    static const QRegularExpression seis(QStringLiteral("^[0-9]{6}$"));
    return seis.match(numero).hasMatch();
}

} // namespace

bool CodigoCadastrado(const QString& numero) {
    const QString n = CodigoSeisDigitos(numero);
    // A code that does not normalise is treated as not registered, without querying.
    if (n.isEmpty())
        return false;
    Consulta c = bdCustomiza.consulta(QStringLiteral("SELECT 1 FROM Prestadores WHERE Numero = ?"), {n});
    const bool achou = !c.fim();
    // The query is closed before returning.
    c.fecha();
    return achou;
}

FichaPrestador FichaPrestadorAtual() {
    FichaPrestador f;
    f.nome = sNomePrestador;
    f.cgc = FormataCPFCGC(sCGCPrestador);
    f.numero = lNumeroPrestador == 0 ? QString()
                                     : QStringLiteral("%1").arg(lNumeroPrestador, 6, 10, QLatin1Char('0'));
    f.tipo = iTipoPrestador;
    f.respInfo = sRespInfoPrestador;
    f.endereco = sEnderecoPrestador;
    f.telefone = sTelefonePrestador;
    f.cidade = sCidadePrestador;
    return f;
}

Recusas IncluiPrestador(const FichaPrestador& f) {
    const QString numero = CodigoSeisDigitos(f.numero);
    const QString nome = f.nome.trimmed();
    const QString codUsuario = f.codUsuario.trimmed();
    // The code is what the code field takes, one to six digits: the provider's row holds it as a
    // number, and the user code and the files carry it in six digits. Any other is refused before
    // anything is written (a longer one would name a folder whose database holds another number).
    if (!SeisDigitos(numero))
        return {Recusa::Campo(QStringLiteral("txtNumero"),
                              QStringLiteral("Código do Prestador de Serviços inválido."),
                              TituloManutencaoDo)};
    if (CodigoCadastrado(numero)) {
        Recusa r = Recusa::Campo(QStringLiteral("txtNumero"), TextoCodigoDuplicado, TituloManutencaoDe);
        r.icone = Icone::Informacao;
        return {r};
    }
    // The folder path ends in a separator. semBarra drops it so that exists, rename and removal
    // act on the folder itself.
    const QString pasta = PastaPrestador(numero);
    const QString semBarra = pasta.chopped(1);
    // Taken before anything changes, so desfaz can restore the Atual marks.
    const QStringList marcas = MarcasAtuais();

    QString afastada;
    // Each flag records a step that was reached, so desfaz undoes only those steps.
    bool criada = false;
    bool gravada = false;
    bool atualizada = false;
    const Recusas naoIncluido = {Recusa::Aviso(
        QStringLiteral(
            "O banco de dados do novo prestador não pôde ser aberto. O prestador não foi incluído."),
        TituloManutencaoDe)};
    // Everything done so far is undone, and the former provider opened again.
    auto desfaz = [&] {
        // The new provider's database is closed before its folder is deleted.
        bdPrestador.fecha();
        if (!bdCustomiza.aberto())
            bdCustomiza.abre(caminhoBD);
        if (gravada) {
            Transacao t(wsPadrao);
            bdCustomiza.executa(QStringLiteral("DELETE FROM Prestadores WHERE Numero = ?"), {numero});
            t.confirma();
            RestauraMarcas(marcas);
        }
        if (criada)
            QDir(semBarra).removeRecursively();
        if (!afastada.isEmpty())
            QDir().rename(afastada, semBarra);
        // Reopens whichever provider the restored marks name as current.
        AbreBD();
    };

    try {
        // A dangling link also occupies the name, so it is moved aside as well.
        if (QFileInfo::exists(semBarra) || QFileInfo(semBarra).isSymLink()) {
            // A folder that no registered provider owns (the code is not in the registry).
            const QString destino = NomeAfastado(semBarra);
            // If the rename fails, nothing has been created yet and afastada stays empty.
            if (!QDir().rename(semBarra, destino))
                LancaErro(erros::AcessoNegado, semBarra);
            afastada = destino;
        }
        CriaPasta(pasta);
        criada = true;
        // The current provider's database is closed before the copy is opened in its place.
        bdPrestador.fecha();
        const QString arquivo = pasta + ArquivoBancoPrestador;
        CopiaBytes(ModeloNovoPrestador(), arquivo);
        bdPrestador.abre(arquivo);
        // The empty database gets every upgrade of the opening before the provider's row goes
        // in; a step that fails is answered through the error window.
        RoteiroAtualizacoes roteiro;
        roteiro.executa = [](const std::function<void()>& passo) {
            return Tenta(QStringLiteral("IncluiPrestador"), passo);
        };
        atualizada = AtualizaBancoPrestador(bdPrestador, roteiro);
        if (atualizada) {
            Transacao t(wsPadrao);
            // Clearing every mark first leaves the new row as the only current one.
            bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = 0"));
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, ?)"),
                {numero, nome, true});
            bdPrestador.executa(
                QStringLiteral(
                    "INSERT INTO Prestador (Nome, CGC, Numero, Tipo, TipoRelat, RespInfo, Endereco, "
                    "Telefone, Cidade, codigoNubrixel, senhaNubrixel) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {nome, ValorDocumento(f.cgc), numero.toInt(), f.tipo.value_or(0), 0, f.respInfo, f.endereco,
                 f.telefone, f.cidade, codUsuario, Valor::Segredo(sSenhaNubrixel)});
            t.confirma();
            // Set only after the commit, so desfaz deletes the row only when it was written.
            gravada = true;
        }
        // Closed on both paths; the later AbreBD reopens it through the registry.
        bdPrestador.fecha();
        if (atualizada)
            servicosAbertura().gravaStringXML(ArquivoParametros(), QStringLiteral("CodUsuario"), codUsuario);
    } catch (...) {
        desfaz();
        throw;
    }
    if (!atualizada) {
        desfaz();
        return naoIncluido;
    }

    // The globals are set before AbreBD, so the opening works with the new provider.
    DefinePrestadorAtual(f);
    sCodigoNubrixel = codUsuario;
    sCodigoNubrixelGravado = codUsuario;
    // The opening registers the new provider with the transmission library and validates it.
    // Without the library's settings it cannot: the user is told that the provider is saved all
    // the same, rather than the settings notice alone.
    const QString semConfiguracao = servicosAbertura().TomaAvisoConfiguracaoTransmissao();
    if (!AbreBD()) {
        // Even though the rows were saved, a failed opening removes the provider again and reopens
        // the former one.
        desfaz();
        return naoIncluido;
    }
    servicosAbertura().ControlaAcessoPastas(f.tipo.value_or(0));
    if (!semConfiguracao.isEmpty())
        MsgBox(QStringLiteral("O prestador \"%1\" foi incluído, mas ainda não foi validado junto ao ZUB.\n\n")
                       .arg(nome) +
                   semConfiguracao +
                   QStringLiteral("\n\nCom o arquivo no lugar, o prestador será validado na próxima abertura "
                                  "do programa."),
               Botoes::OK, Icone::Exclamacao, TituloManutencaoDe);
    // An empty list means the provider was added.
    return {};
}

bool AlteraPrestador(const FichaPrestador& f) {
    const QString numero = CodigoSeisDigitos(f.numero);
    const QString nome = f.nome.trimmed();
    const int tipo = f.tipo.value_or(0);
    const bool mudou = f.codUsuario != sCodigoNubrixel || tipo != iTipoPrestador;
    bool inseriu = false;
    {
        Transacao t(wsPadrao);
        Consulta c = bdPrestador.consulta(QStringLiteral("SELECT * FROM Prestador"));
        // An empty Prestador table gets an insert. Otherwise the UPDATE, which has no WHERE
        // clause, rewrites every row in it.
        inseriu = c.fim();
        c.fecha();
        const Parametros valores = {nome,           ValorDocumento(f.cgc),
                                    numero.toInt(), tipo,
                                    iTipoRelat,     f.respInfo,
                                    f.endereco,     f.telefone,
                                    f.cidade,       f.codUsuario};
        if (inseriu)
            bdPrestador.executa(
                QStringLiteral(
                    "INSERT INTO Prestador (Nome, CGC, Numero, Tipo, TipoRelat, RespInfo, Endereco, "
                    "Telefone, Cidade, codigoNubrixel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valores);
        else
            bdPrestador.executa(
                QStringLiteral("UPDATE Prestador SET Nome = ?, CGC = ?, Numero = ?, Tipo = ?, "
                               "TipoRelat = ?, RespInfo = ?, Endereco = ?, Telefone = ?, "
                               "Cidade = ?, codigoNubrixel = ?"),
                valores);
        // Keeps the name shown in the registry in step with the provider's own row, inside the
        // same transaction.
        bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Nome = ? WHERE Numero = ?"),
                            {nome, numero});
        t.confirma();
    }
    DefinePrestadorAtual(f);
    sCodigoNubrixel = f.codUsuario;
    sCodigoNubrixelGravado = f.codUsuario;
    servicosAbertura().gravaStringXML(ArquivoParametros(), QStringLiteral("CodUsuario"),
                                      f.codUsuario.trimmed());
    servicosAbertura().ControlaAcessoPastas(tipo);
    // Registration and validation run only for a new row or a changed user code or type. The
    // result tells the caller whether they ran.
    const bool devido = inseriu || mudou;
    if (devido) {
        servicosAbertura().RegistraParametrosNubrixel();
        servicosAbertura().ValidaPrestadorNubrixel();
    }
    return devido;
}

bool SelecionaPrestador(const QString& numero) {
    // Pads to six digits, for example "123" becomes "000123", matching how the registry writes
    // codes.
    const QString n = CompletaZeros(numero, 6);
    const QStringList marcas = MarcasAtuais();
    {
        Transacao t(wsPadrao);
        bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = 0"));
        bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = ? WHERE Numero = ?"), {true, n});
        t.confirma();
    }
    bdPrestador.fecha();
    // AbreBD opens the provider now marked current.
    if (AbreBD()) {
        servicosAbertura().ControlaAcessoPastas(iTipoPrestador);
        CarregaUsuarioNubrixel(n);
        return true;
    }
    // The former provider stays current.
    if (!bdCustomiza.aberto())
        bdCustomiza.abre(caminhoBD);
    RestauraMarcas(marcas);
    // If even the former provider cannot be reopened, both paths are cleared.
    if (!AbreBD()) {
        caminhoBD.clear();
        caminhoBDPrestador.clear();
    }
    servicosAbertura().ControlaAcessoPastas(iTipoPrestador);
    return false;
}

QList<PrestadorRegistrado> LePrestadoresRegistrados() {
    QList<PrestadorRegistrado> r;
    for (const Linha& l :
         bdCustomiza.instantaneo(QStringLiteral("SELECT Numero, Nome, Atual FROM Prestadores ORDER BY Nome")))
        r << PrestadorRegistrado{l.texto("Numero", QString()).trimmed(), l.texto("Nome", QString()),
                                 l.booleano("Atual", false)};
    return r;
}

ResultadoExclusao ExcluiPrestador(const QString& numero) {
    if (!SeisDigitos(numero))
        LancaErro(erros::NomeArquivoInvalido, PastaDoNumero(numero));
    const QString pasta = PastaPrestador(numero).chopped(1);
    const QFileInfo info(pasta);
    // Only the provider's own folder, right under the data folder, is ever removed.
    if (QDir::cleanPath(info.absolutePath()) !=
            QDir::cleanPath(QFileInfo(PastaDadosBD()).absoluteFilePath()) ||
        info.isSymLink() || (info.exists() && !info.isDir()))
        LancaErro(erros::NomeArquivoInvalido, pasta);

    // Closed first, since its file is about to be deleted.
    bdPrestador.fecha();
    QString proximo;
    bool resta = false;
    {
        Transacao t(wsPadrao);
        bdCustomiza.executa(QStringLiteral("DELETE FROM Prestadores WHERE Numero = ?"), {numero});
        // Whichever row the query returns first becomes current. The query has no ORDER BY.
        Consulta c = bdCustomiza.consulta(QStringLiteral("SELECT Numero FROM Prestadores"));
        resta = !c.fim();
        if (resta)
            proximo = c.texto("Numero", QString());
        c.fecha();
        if (resta) {
            bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = 0"));
            bdCustomiza.executa(QStringLiteral("UPDATE Prestadores SET Atual = ? WHERE Numero = ?"),
                                {true, proximo});
        }
        t.confirma();
    }
    // The registry change is already committed when this removal runs. A failure throws
    // AcessoNegado with the row already gone.
    if (info.exists() && !QDir(pasta).removeRecursively())
        LancaErro(erros::AcessoNegado, pasta);

    if (!resta) {
        // With no provider left, the current-provider globals, the count and the provider path are
        // cleared and nothing is reopened.
        EsquecePrestadorAtual();
        iQtdPrestadores = 0;
        caminhoBDPrestador.clear();
        return ResultadoExclusao::NenhumPrestador;
    }
    if (!AbreBD())
        return ResultadoExclusao::FalhaReabertura;
    if (!proximo.trimmed().isEmpty())
        CarregaUsuarioNubrixel(proximo.trimmed());
    return ResultadoExclusao::RestamPrestadores;
}

void DefinePrestadorAtual(const FichaPrestador& f) {
    // Non-digits are dropped before conversion, so "000123" gives 123.
    lNumeroPrestador = int(SoNumeros(f.numero).toLongLong());
    sNomePrestador = f.nome.trimmed();
    iTipoPrestador = f.tipo.value_or(0);
    // The CGC is formatted first and then kept as digits only.
    sCGCPrestador = SoNumeros(FormataCPFCGC(f.cgc));
    sRespInfoPrestador = f.respInfo;
    sTelefonePrestador = f.telefone;
    sEnderecoPrestador = f.endereco;
    sCidadePrestador = f.cidade;
}

Valor ValorDocumento(const QString& cgc) {
    const QString d = SoNumeros(cgc);
    // No digits gives an empty Valor. Otherwise the digits are stored as a double, so leading
    // zeros are not kept.
    return d.isEmpty() ? Valor() : Valor(d.toDouble());
}

void AcessoPastasPrestadorAtual() {
    // Skipped once shutdown has been requested.
    if (!EncerramentoPedido())
        servicosAbertura().ControlaAcessoPastas(iTipoPrestador);
}

void EsquecePrestadorAtual() {
    lNumeroPrestador = 0;
    iTipoPrestador = 0;
    for (QString* s : {&sNomePrestador, &sCGCPrestador, &sRespInfoPrestador, &sEnderecoPrestador,
                       &sTelefonePrestador, &sCidadePrestador})
        s->clear();
}

bool SemPrestadorAtual() {
    // All four must be at their cleared values. Address, phone, city and the responsible person
    // are not looked at.
    return sNomePrestador.isEmpty() && lNumeroPrestador == 0 && iTipoPrestador == 0 &&
           sCGCPrestador.isEmpty();
}

} // namespace zub
