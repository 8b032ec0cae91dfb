/*
 * Fetches the lists of requested PDF notes from the ZUB web service, page by page, over HTTPS with
 * libcurl. ListaNotasPDFSolicitadas first removes the previous list file and reads the address and
 * the delivered values (servicoweb.conf first, then the settings store). It builds a ticket, which
 * also leaves its random part in sRndTicket. It then posts one request per page, appends each
 * reply to the list file, and asks again with the continuation key read from that file until a key
 * of zeros ends the list. The address setting is checked and stored here too.
 */
#include "program/transmission/ServicoWeb.h"

#include "comum/LeituraConfiguracao.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Configuracoes.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/BufferBiblioteca.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace zub {

// Raised by one for each page written and never reset in this file, so the page files it numbers
// keep counting across queries.
int iQtdPaginasLista = 0;
// Set by GeraTicket to the 5-digit random part of the ticket it made, which the request must carry
// alongside that ticket.
QString sRndTicket;

namespace {

// 21 zeros is the key of the first request; a reply of 21 or of 12 zeros ends the list.
const QString ZerosContinuacao = QString(21, QLatin1Char('0'));
const QString ZerosFimCurto = QString(12, QLatin1Char('0'));

struct Lista {
    QString arquivo, transacao, chaveRnd, chaveContinua, tagContinua;
};

// "A" selects the audit list; any other tipo, empty included, selects the reanalysis list.
Lista ListaDoTipo(const QString& tipo) {
    if (tipo == QLatin1String("A"))
        return {arquivoAuditoriaXML, QStringLiteral("smh-auditrel-lista_notas_pdf_sol"),
                QStringLiteral("n05-rnd"), QStringLiteral("n12-continua"),
                QStringLiteral("rel_aud_continua")};
    return {arquivoReanaliseXML, QStringLiteral("smh-reanalise-lista_pdf_solicita"), QStringLiteral("n5-rnd"),
            QStringLiteral("n21-continua"), QStringLiteral("isn_continua")};
}

// Empty text is not digits, so an empty key or value is refused.
bool SoDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The name of a value inside the settings file's group ("MultiplicadorSorteio").
QString NomeNoGrupo(const char* chave) {
    // Field 1 after '/': "ServicoWeb/MultiplicadorSorteio" gives "MultiplicadorSorteio"; a key
    // without '/' gives empty text.
    return QString::fromLatin1(chave).section(QLatin1Char('/'), 1);
}

// The delivered values, in the order their messages name them.
const char* const ChavesEntregues[] = {ChaveMultiplicadorSorteio, ChaveMultiplicadorPrestador,
                                       ChavePrestadorPaginas};

// What is wrong with `valor` for `chave`; "" when it can be used.
QString ConfereValorEntregue(const char* chave, const QString& valor) {
    // Compared later with ChavePrestadorServicoWeb, which is 2 digits of type and 6 of number.
    if (qstrcmp(chave, ChavePrestadorPaginas) == 0)
        return valor.size() == 8 && SoDigitos(valor)
                   ? QString()
                   : QStringLiteral("esperados 8 algarismos (o tipo e o código do prestador)");
    // At most 18 digits: the number fits in 64 bits.
    return valor.size() <= 18 && SoDigitos(valor) && valor.toLongLong() > 0
               ? QString()
               : QStringLiteral("esperado um número inteiro maior que zero, só com algarismos");
}

QString MotivoArquivo(const comum::ArquivoConfiguracao& a) {
    using F = comum::FalhaConfiguracao;
    switch (a.falha) {
    case F::Nenhuma:
        break;
    case F::NaoAbre:
        return QStringLiteral("não foi possível ler o arquivo (") +
               QString::fromLocal8Bit(std::strerror(a.erro)) + QLatin1Char(')');
    case F::Pasta:
        return QStringLiteral("é uma pasta, e não um arquivo");
    case F::NaoComum:
        return QStringLiteral("não é um arquivo comum");
    case F::Vazio:
        return QStringLiteral("o arquivo está vazio");
    case F::Grande:
        return QStringLiteral("o arquivo tem mais de %1 bytes").arg(comum::TamanhoMaximoConfiguracao);
    case F::Leitura:
        return QStringLiteral("erro de leitura (") + QString::fromLocal8Bit(std::strerror(a.erro)) +
               QLatin1Char(')');
    }
    return {};
}

// The values servicoweb.conf gives, by name in its group; `motivo` says what is wrong when it
// cannot be used (with the line, when one is to blame).
QHash<QString, QString> LeArquivoServicoWeb(const QString& arquivo, QString& motivo) {
    QHash<QString, QString> valores;
    const comum::ArquivoConfiguracao a =
        comum::LeArquivoConfiguracao(QFile::encodeName(arquivo).toStdString());
    // Only a missing file falls back to the settings store; any other failure to open is told
    // through MotivoArquivo.
    if (a.falha == comum::FalhaConfiguracao::NaoAbre && a.erro == ENOENT) {
        // No file: everything from the settings store. A link that leads nowhere is a file the
        // user put there, not a missing one: told, never passed over for the stored values.
        const QFileInfo noDisco(arquivo);
        if (!noDisco.isSymLink())
            return valores;
        motivo =
            QStringLiteral("é um link para ") + noDisco.symLinkTarget() + QStringLiteral(", que não existe");
        return valores;
    }
    motivo = MotivoArquivo(a);
    if (!motivo.isEmpty())
        return valores;
    const QString grupo = QStringLiteral("[ServicoWeb]");
    bool noGrupo = false;
    // The first bad line discards the whole file: every error path returns an empty map with
    // motivo set.
    for (const comum::LinhaConfiguracao& l : comum::LinhasConfiguracao(a.texto, ";#")) {
        const QString onde = QStringLiteral("linha %1: ").arg(l.numero);
        if (l.controle >= 0) {
            motivo = onde + QStringLiteral("caractere de controle (código %1) no texto").arg(l.controle);
            return {};
        }
        const QString linha = QString::fromUtf8(l.texto);
        // Only [ServicoWeb] is accepted, and it may be repeated. Lines before any group are
        // refused below as outside it.
        if (linha.startsWith(QLatin1Char('['))) {
            noGrupo = linha == grupo;
            if (!noGrupo) {
                motivo = onde + QStringLiteral("grupo desconhecido ") + linha +
                         QStringLiteral(" (o arquivo tem só o grupo ") + grupo + QLatin1Char(')');
                return {};
            }
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) {
            motivo = onde + QStringLiteral("esperado Nome=valor");
            return {};
        }
        const QString nome = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        const char* chave = nullptr;
        for (const char* c : ChavesEntregues)
            if (nome == NomeNoGrupo(c))
                chave = c;
        // The checks run in this order, so a line both out of the group and unknown is told as out
        // of the group.
        if (!noGrupo)
            motivo = onde + nome + QStringLiteral(" fora do grupo ") + grupo;
        else if (!chave)
            motivo = onde + QStringLiteral("chave desconhecida ") + nome;
        else if (valores.contains(nome))
            motivo = onde + QStringLiteral("a chave ") + nome + QStringLiteral(" aparece duas vezes");
        else if (valor.isEmpty())
            motivo = onde + nome + QStringLiteral(" sem valor");
        else if (const QString errado = ConfereValorEntregue(chave, valor); !errado.isEmpty())
            motivo = onde + nome + QStringLiteral(": ") + errado;
        if (!motivo.isEmpty())
            return {};
        valores.insert(nome, valor);
    }
    return valores;
}

// Tickets are 12 digits, so all ticket arithmetic is modulo 10^12.
constexpr quint64 ModuloTicket = 1'000'000'000'000ULL;

// a x b modulo 10^12 without overflow (both reduced first; b split in two halves of 10^6).
quint64 MultiplicaModulo(quint64 a, quint64 b) {
    a %= ModuloTicket;
    b %= ModuloTicket;
    const quint64 alto = b / 1'000'000ULL, baixo = b % 1'000'000ULL;
    return ((a * alto) % ModuloTicket * 1'000'000ULL + a * baixo) % ModuloTicket;
}

struct RespostaHttp {
    CURLcode erro = CURLE_OK;
    QString textoErro;
    long status = 0;
    QString statusTexto;
    QByteArray corpo;
    QString tipoConteudo;
};

// Returning fewer bytes than given would make curl abort, so the whole chunk is always taken.
size_t GuardaCorpo(char* p, size_t tam, size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(p, qsizetype(tam * n));
    return tam * n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
size_t GuardaCabecalho(char* p, size_t tam, size_t n, void* destino) {
    // For "HTTP/1.1 500 Internal Server Error", the two first fields take 8 + 3 bytes plus 2
    // spaces, so mid(13) gives "Internal Server Error". Each status line overwrites the last, so
    // after "100 Continue" the final one wins, and "HTTP/2 200" with no phrase gives empty text.
    const QByteArray linha = QByteArray(p, qsizetype(tam * n)).trimmed();
    if (linha.startsWith("HTTP/")) {
        const QList<QByteArray> partes = linha.split(' ');
        *static_cast<QString*>(destino) =
            partes.size() > 2 ? QString::fromLatin1(linha.mid(partes[0].size() + partes[1].size() + 2))
                              : QString();
    }
    return tam * n;
}

// One POST over HTTPS: the peer's certificate and name verified, no other protocol, no
// redirection followed.
int ConsultaContinuar(void* continuar, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK once continuar answers
    // false.
    const auto* f = static_cast<const std::function<bool()>*>(continuar);
    return (*f)() ? 0 : 1;
}

RespostaHttp PostHttps(const QString& url, const QByteArray& corpo, const QString& certificados, int segundos,
                       const std::function<bool()>& continuar) {
    static std::once_flag iniciado;
    // curl_global_init must run once, before any handle is made, whatever the number of calls.
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    RespostaHttp r;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), &curl_easy_cleanup);
    if (!c) {
        r.erro = CURLE_FAILED_INIT;
        r.textoErro = QString::fromLatin1(curl_easy_strerror(r.erro));
        return r;
    }
    CURL* h = c.get();
    // curl fills this buffer on failure; its text is preferred over the generic one for the code.
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray u = url.toUtf8();
    const QByteArray ca = QFile::encodeName(certificados);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // Only https, and a redirect is returned as its own status rather than followed.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // Keeps libcurl from using signals for its timeouts, since this runs without a signal handler
    // for them.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The limit covers the whole transfer, connection included.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(segundos) * 1000L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // The size is set before COPYPOSTFIELDS so that curl copies exactly corpo.size() bytes, and
    // corpo need not outlive this setup.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(corpo.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, corpo.constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &GuardaCorpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r.corpo);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &GuardaCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &r.statusTexto);
    if (continuar) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ConsultaContinuar);
        // The address of the caller's std::function, which stays alive while curl_easy_perform
        // runs.
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &continuar);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    r.erro = curl_easy_perform(h);
    // On failure, status stays 0 and the content type is not read.
    if (r.erro != CURLE_OK) {
        r.textoErro = QString::fromLatin1(erro[0] ? erro : curl_easy_strerror(r.erro));
        return r;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    char* tipo = nullptr;
    // The server may send no Content-Type, which leaves a null pointer.
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo)
        r.tipoConteudo = QString::fromLatin1(tipo);
    return r;
}

// The page's text as the list files keep it: Windows-1252.
QByteArray TextoDaPagina(const RespostaHttp& r) {
    // Only a declared utf-8 charset is converted; any other body is kept byte for byte.
    if (r.tipoConteudo.contains(QLatin1String("charset=utf-8"), Qt::CaseInsensitive))
        return ParaCp1252(QString::fromUtf8(r.corpo));
    return r.corpo;
}

void MostraErro(const QString& texto) {
    // The hourglass is turned off first, so it does not stay over the modal message.
    Ampulheta(false);
    MsgBox(texto, Botoes::OK, Icone::Critico);
}

} // namespace

// Type 3 and number 1234 give "03001234"; a number of more than 6 digits is not cut and makes the
// key longer.
QString ChavePrestadorServicoWeb() {
    return QStringLiteral("%1%2")
        .arg(iTipoPrestador, 2, 10, QLatin1Char('0'))
        .arg(lNumeroPrestador, 6, 10, QLatin1Char('0'));
}

QString CaminhoConfiguracaoServicoWeb() {
    return caminhoAplicacao + QLatin1String(NomeConfiguracaoServicoWeb);
}

// An unusable file makes the whole result an error. Otherwise the file's value wins for each key,
// blank settings are skipped, and a bad setting is an error. Missing values are left 0 or empty.
ValoresServicoWeb LeValoresServicoWeb() {
    ValoresServicoWeb r;
    const QString arquivo = CaminhoConfiguracaoServicoWeb();
    QString motivo;
    const QHash<QString, QString> doArquivo = LeArquivoServicoWeb(arquivo, motivo);
    if (!motivo.isEmpty()) {
        r.erro =
            QStringLiteral("O arquivo ") + arquivo +
            QStringLiteral(" dos valores do serviço Web do ZUB não pode ser usado: ") + motivo +
            QStringLiteral(".\n\nCorrija-o com os valores fornecidos pelo ZUB e depois consulte de novo.");
        return r;
    }
    const auto config = AbreConfiguracoes();
    QHash<QString, QString> valores;
    for (const char* chave : ChavesEntregues) {
        const QString nome = NomeNoGrupo(chave);
        if (doArquivo.contains(nome)) {
            valores.insert(nome, doArquivo.value(nome));
            continue;
        }
        const QString v = config->value(QLatin1String(chave)).toString().trimmed();
        if (v.isEmpty())
            continue;
        if (const QString errado = ConfereValorEntregue(chave, v); !errado.isEmpty()) {
            r.erro = QStringLiteral("O valor ") + QLatin1String(chave) +
                     QStringLiteral(" das configurações do usuário (") + config->fileName() +
                     QStringLiteral(") não pode ser usado: ") + errado +
                     QStringLiteral(".\n\nCorrija-o, ou coloque o valor fornecido pelo ZUB no arquivo ") +
                     arquivo + QStringLiteral(", e depois consulte de novo.");
            return r;
        }
        valores.insert(nome, v);
    }
    // A value absent from both sources becomes 0, which GeraTicket reports as missing.
    r.multiplicadorSorteio = valores.value(NomeNoGrupo(ChaveMultiplicadorSorteio)).toLongLong();
    r.multiplicadorPrestador = valores.value(NomeNoGrupo(ChaveMultiplicadorPrestador)).toLongLong();
    r.prestadorPaginas = valores.value(NomeNoGrupo(ChavePrestadorPaginas));
    return r;
}

// faltam must hold at least one name, because its first is used as the example line.
QString AvisoValoresServicoWeb(const QStringList& faltam) {
    return QStringLiteral("A consulta ao serviço Web do ZUB precisa de valores fornecidos pelo ZUB que não "
                          "estão configurados: ") +
           faltam.join(QStringLiteral(", ")) + QStringLiteral(".\n\nColoque-os no arquivo ") +
           CaminhoConfiguracaoServicoWeb() +
           QStringLiteral(" (ao lado do qnt500.conf), no grupo [ServicoWeb], uma linha para cada valor, por "
                          "exemplo:\n\n[ServicoWeb]\n") +
           faltam.first() + QStringLiteral("=<valor fornecido pelo ZUB>\n\nDepois consulte de novo.");
}

namespace {

void AvisaConfiguracao(const QString& texto) {
    Ampulheta(false);
    MsgBox(texto, Botoes::OK, Icone::Exclamacao, QStringLiteral("Configuração do serviço Web"));
}

// The ticket of geraTicketReanalise from values already read.
QString GeraTicket(const ValoresServicoWeb& valores) {
    if (!valores.erro.isEmpty()) {
        AvisaConfiguracao(valores.erro);
        return {};
    }
    const qint64 mSorteio = valores.multiplicadorSorteio;
    const qint64 mPrestador = valores.multiplicadorPrestador;
    QStringList faltam;
    if (mSorteio == 0)
        faltam << NomeNoGrupo(ChaveMultiplicadorSorteio);
    if (mPrestador == 0)
        faltam << NomeNoGrupo(ChaveMultiplicadorPrestador);
    if (!faltam.isEmpty()) {
        AvisaConfiguracao(AvisoValoresServicoWeb(faltam));
        return {};
    }
    // 0 to 99999, always padded to 5 digits: 42 gives "00042".
    const quint32 rnd = QRandomGenerator::system()->bounded(100000u);
    sRndTicket = QStringLiteral("%1").arg(rnd, 5, 10, QLatin1Char('0'));
    const quint64 chave = ChavePrestadorServicoWeb().toULongLong();
    // rnd 42, mSorteio 1000, key 03001234 and mPrestador 2 give 42,000 + 6,002,468 = 6,044,468,
    // sent as "000006044468".
    const quint64 v =
        (MultiplicaModulo(rnd, quint64(mSorteio)) + MultiplicaModulo(chave, quint64(mPrestador))) %
        ModuloTicket;
    return QStringLiteral("%1").arg(quint64(v), 12, 10, QLatin1Char('0'));
}

} // namespace

// The values are read again at each call, so edits to the file take effect without a restart.
QString geraTicketReanalise() {
    return GeraTicket(LeValoresServicoWeb());
}

QString TextoPedidoServicoWeb(const QString& tipo, const QString& ticket, const QString& rnd,
                              const QString& continuacao) {
    const Lista l = ListaDoTipo(tipo);
    // The values joined are digits and fixed names, so nothing is percent-encoded, for example
    // TR=…&n8-prest=03001234&n17-tkt=000006044468&n05-rnd=00042.
    return QStringLiteral("TR=") + l.transacao + QStringLiteral("&n1-entra=0&n8-prest=") +
           ChavePrestadorServicoWeb() + QStringLiteral("&n17-tkt=") + ticket + QLatin1Char('&') + l.chaveRnd +
           QLatin1Char('=') + rnd + QLatin1Char('&') + l.chaveContinua + QLatin1Char('=') + continuacao;
}

QString EnderecoServicoWeb() {
    return AbreConfiguracoes()->value(QLatin1String(ChaveEnderecoServicoWeb)).toString().trimmed();
}

QString ConfereEnderecoServicoWeb(const QString& endereco) {
    const QString e = endereco.trimmed();
    // An empty address is accepted, and GravaEnderecoServicoWeb removes the key for it.
    if (e.isEmpty())
        return {};
    const QUrl url(e, QUrl::StrictMode);
    const bool bom = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
                     url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                     (url.path().isEmpty() || url.path() == QLatin1String("/")) &&
                     e.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
                     !e.contains(QLatin1Char(' '));
    if (bom)
        return {};
    return QStringLiteral(
        "O endereço do serviço Web deve ter a forma https://servidor ou https://servidor:porta "
        "(por exemplo, https://servicos.zub.com.br).");
}

void GravaEnderecoServicoWeb(const QString& endereco) {
    auto config = AbreConfiguracoes();
    const QString e = endereco.trimmed();
    if (e.isEmpty())
        config->remove(QLatin1String(ChaveEnderecoServicoWeb));
    else
        config->setValue(QLatin1String(ChaveEnderecoServicoWeb), e);
    // sync writes to disk now, so a failed write is caught by status() and raised with the file's
    // name.
    config->sync();
    if (config->status() != QSettings::NoError)
        LancaErro(erros::AcessoNegado, config->fileName());
}

QString FalhaConexaoWeb(int codigo) {
    switch (CURLcode(codigo)) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor recusou a conexão ou não pôde ser alcançado");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor não respondeu dentro do tempo limite");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o nome do servidor não foi encontrado");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o nome do proxy não foi encontrado");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral(
            "o certificado do servidor não é confiável ou não corresponde ao nome do endereço");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("a conexão segura (TLS) com o servidor falhou");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("a conexão com o servidor caiu");
    // Unlisted codes give empty text, and the caller then leaves out the cause.
    default:
        return {};
    }
}

ResultadoLista ListaNotasPDFSolicitadas(const QString& tipo, const std::function<bool()>& continuar) {
    const QString rotina = QStringLiteral("ListaNotasPDFSolicitadas");
    AmpulhetaLigada a;
    ResultadoLista resultado;
    const Lista lista = ListaDoTipo(tipo);
    // What the windows read must never be an earlier query's list.
    if (!Tenta(rotina, [&] {
            if (QFile::exists(lista.arquivo) && !QFile::remove(lista.arquivo))
                LancaErro(erros::AcessoNegado, lista.arquivo);
        }))
        return resultado;

    const auto config = AbreConfiguracoes();
    const QString endereco = config->value(QLatin1String(ChaveEnderecoServicoWeb)).toString().trimmed();
    // Only the https prefix is checked here, not the full form that ConfereEnderecoServicoWeb
    // requires.
    if (!endereco.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        MostraErro(
            QStringLiteral("O endereço do serviço Web não está configurado ou não usa https. Informe-o em "
                           "'Ferramentas' -> 'Opções'."));
        return resultado;
    }
    QString base = endereco;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString url = base + QLatin1String(CaminhoServicoWeb);
    const QString certificados =
        config->value(QLatin1String(ChaveCertificadosServicoWeb)).toString().trimmed();
    // The default of 30 seconds also replaces a zero or negative setting in the call below.
    const int tempo = config->value(QLatin1String(ChaveTempoServicoWeb), 30).toInt();
    const ValoresServicoWeb valores = LeValoresServicoWeb();
    // The page-file path is taken only when the delivered prestadorPaginas equals this provider's
    // own key.
    const bool porPaginas = valores.prestadorPaginas == ChavePrestadorServicoWeb();

    const QString ticket = GeraTicket(valores);
    if (ticket.isEmpty())
        return resultado;
    // Copied right after GeraTicket set it; an empty ticket means the user has already been told
    // why.
    const QString rnd = sRndTicket;
    QString continuacao = ZerosContinuacao;
    for (int pagina = 0;; ++pagina) {
        const RespostaHttp r =
            PostHttps(url, TextoPedidoServicoWeb(tipo, ticket, rnd, continuacao).toLatin1(), certificados,
                      tempo > 0 ? tempo : 30, continuar);
        // A stop by the user returns without any message.
        if (r.erro == CURLE_ABORTED_BY_CALLBACK)
            return resultado; // the user stopped it
        const QString conselho = QStringLiteral(
            "\n\nVerifique a conexão com a Internet e o endereço do serviço Web em 'Ferramentas' "
            "-> 'Opções', e tente novamente mais tarde.");
        if (r.erro == CURLE_OPERATION_TIMEDOUT) {
            MostraErro(QStringLiteral("Erro: excedido tempo limite. Não foi possível obter a lista.") +
                       conselho);
            return resultado;
        }
        if (r.erro != CURLE_OK) {
            const QString causa = FalhaConexaoWeb(int(r.erro));
            MostraErro(QStringLiteral("Erro: não foi possível obter a lista do serviço Web") +
                       (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa) + QLatin1Char('.') +
                       conselho + QStringLiteral("\n\nDetalhe: ") + r.textoErro);
            return resultado;
        }
        if (r.status != 200) {
            MostraErro(QStringLiteral("Falha ao receber resposta do serviço Web. Código do erro: ") +
                       QString::number(r.status) + QStringLiteral(" - ") + r.statusTexto);
            return resultado;
        }
        const QByteArray texto = TextoDaPagina(r);
        const bool escrito = Tenta(rotina, [&] {
            if (!porPaginas) {
                AcrescentaArquivo(lista.arquivo, texto + "\r\n");
                return;
            }
            // The page kept in the client folder as it came, then its lines into the list.
            const QString arquivoPagina =
                caminhoNubrixel + QString::number(iQtdPaginasLista) + QStringLiteral(".txt");
            if (QFile::exists(arquivoPagina) && !QFile::remove(arquivoPagina))
                LancaErro(erros::AcessoNegado, arquivoPagina);
            AcrescentaArquivo(arquivoPagina, texto);
            QByteArray linhas;
            for (const QByteArray& l : DivideLinhas(LeArquivo(arquivoPagina)))
                linhas += l + "\r\n";
            AcrescentaArquivo(lista.arquivo, linhas);
        });
        if (!escrito)
            return resultado;
        QString proxima;
        // The page's index is passed along with the continuation tag to pick which key decides
        // whether another page is asked for.
        if (!Tenta(rotina, [&] { proxima = pegaStringXML(lista.arquivo, lista.tagContinua, pagina, 0); }))
            return resultado;
        ++iQtdPaginasLista;
        // completa stays false on every exit except the key of zeros below.
        ++resultado.paginas;
        if (proxima == ZerosContinuacao || proxima == ZerosFimCurto) {
            resultado.completa = true;
            return resultado;
        }
        // Only a key of digits is sent back; the same key again would ask the same page forever.
        if (proxima == NaoEncontradoXML || !SoDigitos(proxima) || proxima == continuacao)
            return resultado;
        continuacao = proxima;
    }
}

} // namespace zub
