#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/PastasTrabalho.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Inicio.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace zub {

namespace {

const QString SemValor = QStringLiteral("xxxxxxxxxx");

void ExecutaSql(const QString& sql, const Parametros& p) {
    bdPrestador.executa(sql, p);
}

} // namespace

void CriaPastaCliente(const QString& pasta) {
    if (pasta.isEmpty() || ExistePasta(pasta))
        return;
    QString nivel, acima;
    int err = 0;
    if (!CriaPastaPorNiveis(pasta, nivel, acima, err))
        throw Erro(RecusaExplicada,
                   QStringLiteral("A pasta ") + pasta +
                       QStringLiteral(" do cliente da transmissão não pode ser criada: ") +
                       (err == EEXIST || err == ENOTDIR
                            ? nivel + QStringLiteral(" não é uma pasta (há um arquivo no lugar dela).")
                            : QStringLiteral("não é possível criar ") + nivel + QStringLiteral(" em ") +
                                  acima + QStringLiteral(" (") + TextoCausa(err) + QStringLiteral(").")));
}

const QStringList& TagsParametros() {
    static const QStringList t{QStringLiteral("CodUsuario"),  QStringLiteral("DirTrab"),
                               QStringLiteral("DirProb"),     QStringLiteral("Controle"),
                               QStringLiteral("DirOrig"),     QStringLiteral("DirBackup"),
                               QStringLiteral("DirDest"),     QStringLiteral("Porta"),
                               QStringLiteral("Maquina"),     QStringLiteral("DominioUsuarioRede"),
                               QStringLiteral("UsuarioRede"), QStringLiteral("SenhaUsuarioRede"),
                               QStringLiteral("ArqLog")};
    return t;
}

void CompletaParametrosNubrixel() {
    QByteArray novas;
    for (const QString& tag : TagsParametros()) {
        if (pegaStringXML(arquivoParametrosNubrixel, tag, 0, 0) != NaoEncontradoXML)
            continue;
        const QString valor =
            tag == QLatin1String("ArqLog")
                ? RelativoAoPrograma(caminhoAplicacao + QStringLiteral("nubrixel/logs/nubrixel_log.txt"))
                : QString();
        novas += ParaCp1252(QLatin1Char('<') + tag + QLatin1Char('>') + valor + QStringLiteral("</") + tag +
                            QLatin1Char('>')) +
                 "\r\n";
    }
    if (novas.isEmpty())
        return;
    QByteArray conteudo = LeArquivoParametros(arquivoParametrosNubrixel);
    // A last line without its end must not swallow the first appended tag.
    if (!conteudo.isEmpty() && !conteudo.endsWith('\n'))
        conteudo += "\r\n";
    GravaArquivoParametros(arquivoParametrosNubrixel, conteudo + novas);
}

QString LePastaParametro(const QString& tag, const QString& padrao, bool criaPasta) {
    // Inside the program folder the file keeps the path relative to it, as "gerenciador.txt"
    // does, so a copy of the folder never sends from or writes into the original's folders.
    QString valor = pegaStringXML(arquivoParametrosNubrixel, tag, 0, 0);
    if (valor.isEmpty()) {
        gravaStringXML(arquivoParametrosNubrixel, tag, RelativoAoPrograma(padrao));
        valor = padrao;
    } else if (valor != NaoEncontradoXML) {
        valor = NoPrograma(valor);
    }
    if (!valor.isEmpty() && tag != QLatin1String("ArqLog") && criaPasta && !valor.endsWith(QLatin1Char('/')))
        valor += QLatin1Char('/');
    if (criaPasta)
        CriaPastaCliente(pegaNomePasta(valor));
    return valor;
}

void LePastasEnvio() {
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    const struct {
        QString* destino;
        const char* tag;
        const char* padrao;
    } pastas[] = {{&DirTrab, "DirTrab", "trab/"}, {&DirOrig, "DirOrig", "envio/"}};
    for (const auto& p : pastas) {
        QString valor = pegaStringXML(parametros, QString::fromLatin1(p.tag), 0, 0);
        valor = valor.isEmpty() || valor == NaoEncontradoXML ? caminhoNubrixel + QString::fromLatin1(p.padrao)
                                                             : NoPrograma(valor);
        if (!valor.endsWith(QLatin1Char('/')))
            valor += QLatin1Char('/');
        *p.destino = valor;
    }
}

namespace {

// The names the program and the transmission library write into the client's work and outgoing
// folders, each exactly (to the name's very end: a line feed after it makes another name): nothing
// else there is the program's to delete. The program's files carry the service's user code, this
// installation's 12-digit user code (one of `codigos`), a 3-digit counter and the date as ddmmyy; the
// library's carry the 8-digit identifier the server gave the file. With no code, no name of the
// program's is known: only the library's are.
QList<QRegularExpression> NomesGerados(const QStringList& codigos) {
    const QString base = QString::fromLatin1(CodigoUsuarioServico) + QStringLiteral("(?:") +
                         codigos.join(QLatin1Char('|')) +
                         QStringLiteral(")[0-9]{3}(0[1-9]|[12][0-9]|3[01])(0[1-9]|1[0-2])[0-9]{2}");
    const struct {
        const char* antes;
        const char* depois;
    } formas[] = {
        {"SMHD", "\\.035"},               // complementary-care billing file
        {"SMHA", "\\.055"},               // emergency-care billing file
        {"SMHC", "\\.0[78]5"},            // hospital and ambulatory bill files
        {"SMHT", "\\.091"},               // the audit's data file
        {"SMHR", "\\.090"},               // the appeal's data file
        {"SMHP", "T?"},                   // the zip of PDFs ("T": the audit's)
        {"SMHP", "T?\\.[A-Za-z0-9]{6}"},  // the zip's work file, left by a zip cut short
        {"", "[0-9]{8}\\.(rne|rnr)"},     // the library's restart files (send, receive)
        {"", "[0-9]{8}\\.(env|ccc|tmp)"}, // the library's sealed, compressed and rebuilt files
        {"", "[0-9]{8}\\.(rec|REC)"},     // a file the library receives, before it moves on
    };
    QList<QRegularExpression> r;
    for (const auto& f : formas) {
        if (*f.antes && codigos.isEmpty())
            continue;
        const QString meio = *f.antes ? base : QString();
        r << QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(f.antes) + meio +
                                                                    QString::fromLatin1(f.depois)));
    }
    return r;
}

bool CasaNomeGerado(const QList<QRegularExpression>& nomes, const QString& nome) {
    for (const QRegularExpression& re : nomes)
        if (re.match(nome).hasMatch())
            return true;
    return false;
}

bool CodigoUsuario(const QString& c) {
    static const QRegularExpression doze(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{12}")));
    return doze.match(c).hasMatch();
}

} // namespace

QStringList CodigosDestaInstalacao() {
    QStringList r;
    const auto junta = [&](const QString& c) {
        if (CodigoUsuario(c) && !r.contains(c))
            r << c;
    };
    junta(sCodigoNubrixel.trimmed());
    if (!arquivoParametrosNubrixel.isEmpty() && ExisteArquivo(arquivoParametrosNubrixel))
        junta(pegaStringXML(arquivoParametrosNubrixel, QStringLiteral("CodUsuario"), 0, 0).trimmed());
    return r;
}

bool NomeGeradoPeloPrograma(const QString& nome, const QStringList& codigos) {
    return CasaNomeGerado(NomesGerados(codigos), nome);
}

void LimpaPastaCliente(const QString& pasta, const QStringList& mantidos) {
    if (pasta.isEmpty() || !ExistePasta(pasta) || PastaProtegida(pasta))
        return;
    // Another installation that runs on this folder may be sending from it: nothing of it goes.
    if (!PastaClienteNossa(pasta))
        throw Erro(erros::AcessoNegado, MensagemPastaComOutraInstalacao(pasta));
    const QStringList pendentes = ArquivosEnvioPendente(pasta);
    const QList<QRegularExpression> nossos = NomesGerados(CodigosDestaInstalacao());
    const QDir dir(pasta);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink() || !fi.isFile() || !CasaNomeGerado(nossos, fi.fileName()) ||
            mantidos.contains(fi.fileName()) || pendentes.contains(fi.fileName()))
            continue;
        if (!QFile::remove(fi.absoluteFilePath()))
            LancaErro(erros::AcessoNegado, fi.absoluteFilePath());
    }
}

QString AvisoSenhaSite() {
    return QStringLiteral("ATENÇÃO: Esta é a mesma senha que você utiliza para as consultas no site do ZUB.");
}

QString PedeSenhaPrestador(const QString& prompt) {
    static const QRegularExpression seisDigitos(QStringLiteral("^[0-9]{6}$"));
    for (;;) {
        const QString r = dialogos().entrada(prompt, QStringLiteral("Nubrixel"), QString(), true);
        if (r.isEmpty() || seisDigitos.match(r).hasMatch())
            return r;
        MsgBox(QStringLiteral("A senha do prestador deve ter exatamente 6 dígitos."), Botoes::OK,
               Icone::Exclamacao, QStringLiteral("Nubrixel"));
    }
}

void pastasNubrixel() {
    const QString rotina = QStringLiteral("pastasNubrixel");
    auto passo = [&](auto&& f) { return Tenta(rotina, f); };
    auto recalcula = [] {
        nomeArquivoParametros = QStringLiteral("NubrixelAutoParms.xml");
        arquivoParametrosNubrixel = caminhoNubrixel + nomeArquivoParametros;
    };

    for (QString* s : {&ArqLog, &DirTrab, &DirProb, &DirOrig, &DirBackup, &DirDest})
        s->clear();
    recalcula();
    if (!passo([] {
            if (!ExisteArquivo(arquivoContadorNubrixel))
                GravaArquivoAtomico(arquivoContadorNubrixel, QByteArrayLiteral("000\r\n"));
        }))
        return;
    recalcula();
    if (!passo([] {
            if (!ExistePasta(caminhoNubrixel)) {
                caminhoNubrixel = caminhoAplicacao + QStringLiteral("nubrixel/");
                gravaGerenciador();
                CriaPastaCliente(caminhoNubrixel);
            }
        }))
        return;
    recalcula();
    if (!passo([] {
            // The password is kept in it: owner-only from its making, and narrowed when the user's own
            // file was left readable by others (never through a link, never another's file). Only
            // where nothing stands at its name is it made: what stands there is read, or refused.
            struct stat st {};
            if (::lstat(QFile::encodeName(arquivoParametrosNubrixel).constData(), &st) != 0 &&
                errno == ENOENT)
                GravaArquivoParametros(arquivoParametrosNubrixel, QByteArray());
            else
                AjustaModoArquivoProprio(arquivoParametrosNubrixel, 0600);
        }))
        return;
    if (!testaIntegridadeArquivoXML(caminhoNubrixel + nomeArquivoParametros))
        return;
    if (!passo([] { CompletaParametrosNubrixel(); }))
        return;

    const struct {
        QString* destino;
        const char* tag;
        const char* padrao;
    } pastas[] = {{&ArqLog, "ArqLog", "logs/nubrixel_log.txt"}, {&DirTrab, "DirTrab", "trab/"},
                  {&DirProb, "DirProb", "problema/"},           {&DirOrig, "DirOrig", "envio/"},
                  {&DirBackup, "DirBackup", "backup/"},         {&DirDest, "DirDest", "recebimento/"}};
    for (const auto& p : pastas) {
        if (!passo([&] {
                *p.destino = LePastaParametro(QString::fromLatin1(p.tag),
                                              caminhoNubrixel + QString::fromLatin1(p.padrao), true);
            }))
            return;
    }
    // A copy that runs on the same log folder holds the library's lock and may be sending from
    // these folders: this one ends before it deletes anything, as the library would end it at its
    // registration.
    if (TravaDaBibliotecaComOutro(ArqLog)) {
        MsgBox(MensagemOutraCopia(), Botoes::OK, Icone::Exclamacao, TituloOutraCopia());
        EncerraPrograma();
        return;
    }
    // Another installation that runs with the same work or outgoing folder (its settings name it too)
    // may be sending from it: this one is told, and neither folder loses a file. Its sends refuse
    // such a folder as well (PastaEnvioValida).
    bool esvazia = true;
    QStringList incertas; // kept whole only because the mount table cannot place them: told why
    for (const QString& pasta : {DirTrab, DirOrig}) {
        if (!esvazia || pasta.isEmpty() || !ExistePasta(pasta))
            continue;
        if (PastaProtegida(pasta)) {
            if (const QString motivo = MotivoPastaIncerta(pasta); !motivo.isEmpty())
                incertas << motivo;
            continue;
        }
        bool nossa = false;
        if (!passo([&] { nossa = PastaClienteNossa(pasta); })) {
            esvazia = false;
        } else if (!nossa) {
            MsgBox(MensagemPastaComOutraInstalacao(pasta), Botoes::OK, Icone::Exclamacao);
            esvazia = false;
        }
    }
    if (!incertas.isEmpty())
        MsgBox(incertas.join(QStringLiteral("\n\n")), Botoes::OK, Icone::Exclamacao);
    if (esvazia && (!passo([] { LimpaPastaCliente(DirTrab); }) || !passo([] { LimpaPastaCliente(DirOrig); })))
        return;

    QString codigo;
    if (!passo(
            [&] { codigo = pegaStringXML(arquivoParametrosNubrixel, QStringLiteral("CodUsuario"), 0, 0); }))
        return;
    codigo = codigo.trimmed();
    if (!FormCarregado(QStringLiteral("frmManutencaoPrestador")) &&
        (codigo.isEmpty() || codigo.left(10).compare(SemValor, Qt::CaseInsensitive) == 0)) {
        MsgBox(QStringLiteral("Informe o seu código de usuário do Nubrixel."));
        if (ganchosTransmissao().mostraManutencaoPrestador)
            ganchosTransmissao().mostraManutencaoPrestador();
    }

    QString controle;
    if (!passo(
            [&] { controle = pegaStringXML(arquivoParametrosNubrixel, QStringLiteral("Controle"), 0, 0); }))
        return;
    if (controle.isEmpty() || controle.compare(SemValor, Qt::CaseInsensitive) == 0) {
        // The password is kept encoded with the library's key: without the library's settings
        // (told once) it is asked for at a later start.
        const QString senha =
            !VerificaConfiguracaoQnt500()
                ? QString()
                : PedeSenhaPrestador(QStringLiteral("Informe sua senha de prestador com 6 dígitos.") +
                                     QStringLiteral("\n\n") + AvisoSenhaSite());
        if (!senha.isEmpty()) {
            sSenhaDigitada = senha + QStringLiteral("00");
            if (!passo([] { CriptografaSenhaPrestador(); }))
                return;
            gravaStringXML(arquivoParametrosNubrixel, QStringLiteral("Controle"), sSenhaNubrixel);
            if (!passo([] {
                    ExecutaSql(QStringLiteral("UPDATE Prestador SET senhaNubrixel = ?"),
                               {Valor::Segredo(sSenhaNubrixel)});
                }))
                return;
        }
    } else {
        sSenhaNubrixel = controle;
    }

    QString porta;
    if (!passo([&] { porta = pegaStringXML(arquivoParametrosNubrixel, QStringLiteral("Porta"), 0, 0); }))
        return;
    const double v = std::nearbyint(ValorNumerico(porta));
    Porta = (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) ? 0 : int(v);
    const struct {
        QString* destino;
        const char* tag;
    } proxy[] = {{&Maquina, "Maquina"},
                 {&DominioUsuarioRede, "DominioUsuarioRede"},
                 {&UsuarioRede, "UsuarioRede"},
                 {&SenhaUsuarioRede, "SenhaUsuarioRede"}};
    for (const auto& p : proxy)
        if (!passo([&] {
                *p.destino = pegaStringXML(arquivoParametrosNubrixel, QString::fromLatin1(p.tag), 0, 0);
            }))
            return;
}

void CarregaUsuarioNubrixel(const QString& numero) {
    const qint64 n = qint64(ValorNumerico(numero));
    Consulta c = bdPrestador.instantaneo(
        QStringLiteral("SELECT codigoNubrixel, senhaNubrixel FROM Prestador WHERE Numero = ?"), {n});
    if (c.fim()) {
        c.fecha();
        MsgBox(QStringLiteral("É necessário atualizar os dados do prestador de serviços."), Botoes::OK,
               Icone::Exclamacao, QStringLiteral("Controle de Prestadores"));
        if (ganchosTransmissao().preparaManutencaoPrestador)
            ganchosTransmissao().preparaManutencaoPrestador(numero);
        return;
    }
    sCodigoNubrixel = c.texto(QStringLiteral("codigoNubrixel"), QString());
    sSenhaNubrixel = c.texto(QStringLiteral("senhaNubrixel"), QString());
    c.fecha();
    gravaStringXML(caminhoNubrixel + nomeArquivoParametros, QStringLiteral("CodUsuario"), sCodigoNubrixel);
    gravaStringXML(caminhoNubrixel + nomeArquivoParametros, QStringLiteral("Controle"), sSenhaNubrixel);
}

} // namespace zub
