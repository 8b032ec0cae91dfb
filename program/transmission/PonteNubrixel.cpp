#include "program/transmission/PonteNubrixel.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/BufferBiblioteca.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/FalhaServidor.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "qnt500/include/qnt500.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <vector>

namespace zub {

namespace {

bool TicketValido(const QString& t) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(t).hasMatch();
}

} // namespace

void RegistraParametrosNubrixel() {
    // The settings are read again at each registration, so a file put in place while the
    // program runs is taken at the next try. A missing or bad file is told only after the
    // registration: a second copy of the program ends with its own notice and nothing else.
    const bool configuracaoBoa = CarregaConfiguracaoQnt500();
    // The proxy needs the plain network password; the settings hold it scrambled.
    QString guardada = SenhaUsuarioRede;
    const QString senhaRede = guardada.trimmed().isEmpty() ? QString() : CriptografaSenhaRede(1, guardada);
    BufferMensagem m = MensagemEmBranco();
    int r;
    {
        AmpulhetaLigada a;
        r = RegistraParametros(Porta, Cp(ArqLog).constData(), Cp(sCodigoUsuarioPadrao).constData(),
                               Cp(sCodigoNubrixel + QStringLiteral("00")).constData(),
                               Cp(Maquina).constData(), Cp(DominioUsuarioRede).constData(),
                               Cp(UsuarioRede).constData(), Cp(senhaRede).constData(), m.data());
    }
    if (r == 889) {
        EncerraPrograma();
        return;
    }
    if (!configuracaoBoa)
        VerificaConfiguracaoQnt500();
    if (r != 1)
        MsgBox(QStringLiteral("Mensagem Nubrixel: ") + Texto(m));
}

QString MontaDadosValidaPrestador(const QString& senha) {
    QString d = QStringLiteral("smh-prestador-valida").leftJustified(40, QLatin1Char(' '));
    d += QString(160, QLatin1Char(' '));
    d += sCodigoNubrixel.left(8).leftJustified(8, QLatin1Char(' '));
    d += senha.left(16).leftJustified(16, QLatin1Char(' '));
    return d.leftJustified(QNT500_TAM_DADOS, QLatin1Char(' '));
}

QString MontaDadosValidaPrestador() {
    return MontaDadosValidaPrestador(sSenhaNubrixel);
}

void ValidaPrestadorNubrixel() {
    const QString rotina = QStringLiteral("ValidaPrestadorNubrixel");
    // Without the library's settings nothing can reach the service; the start-up has told the
    // user once, a later try tells why nothing happens.
    const bool recemAvisado = ConsomeAvisoConfiguracaoQnt500();
    if (!CarregaConfiguracaoQnt500()) {
        bUsuarioNubrixelValido = false;
        if (!recemAvisado)
            MsgBox(AvisoConfiguracaoQnt500(), Botoes::OK, Icone::Exclamacao,
                   QStringLiteral("Configuração da transmissão"));
        return;
    }
    QString senha = sSenhaNubrixel;
    bool senhaNova = false;
    for (;;) {
        sTicketSenhaNubrixel = QString(32, QLatin1Char(' '));
        BufferMensagem m = MensagemEmBranco();
        QByteArray dados = Cp(MontaDadosValidaPrestador(senha));
        dados.append('\0');
        int32_t tamanho = 240, continuacao = 0;
        int r;
        {
            AmpulhetaLigada a;
            JanelaPedidosServidor janela(QStringLiteral("Nubrixel validando o prestador"));
            r = EnvRecDadosCliAplic(QNT500_TAM_DADOS, 30, &tamanho, &continuacao, "SMH", "J7SMHQNT",
                                    "NLZUBSEN", "1000", "ZUBORA  ",
                                    Cp(sCodigoUsuarioPadrao + QStringLiteral("000000")).constData(),
                                    Cp(sTicketRequisicao).constData(),
                                    "smh-prestador-valida                    ", m.data(), dados.data());
        }
        bUsuarioNubrixelValido = false;
        if (r == 590) {
            // A key the file lacks: the path and what to do rather than the library's code.
            MsgBox(AvisoConfiguracaoQnt500(), Botoes::OK, Icone::Exclamacao,
                   QStringLiteral("Configuração da transmissão"));
            return;
        }
        if (r != 1) {
            const QString t = Texto(m).trimmed();
            // A server out of reach is told as by every other call to it, the proxy among the
            // things to check; the service's own refusals keep their wording.
            MsgBox(FalhaAoAlcancarServidor(r) ? TextoFalhaServidor(r, t)
                                              : QStringLiteral("Mensagem Nubrixel: ") + t);
            return;
        }
        const QString resposta = DeCp1252(dados.left(QNT500_TAM_DADOS));
        if (resposta.mid(200, 8).toUpper() != QLatin1String("INVALIDO")) {
            const QString ticket = resposta.mid(208, 32);
            if (!TicketValido(ticket)) {
                MsgBox(QStringLiteral("Mensagem Nubrixel: a resposta da validação do prestador não trouxe o "
                                      "ticket da senha."));
                return;
            }
            sTicketSenhaNubrixel = ticket;
            sTicketRequisicao = ticket;
            bUsuarioNubrixelValido = true;
            if (senhaNova) {
                sSenhaNubrixel = senha;
                gravaStringXML(arquivoParametrosNubrixel, QStringLiteral("Controle"), sSenhaNubrixel);
                Tenta(rotina, [] {
                    bdPrestador.executa(QStringLiteral("UPDATE Prestador SET senhaNubrixel = ?"),
                                        {Valor::Segredo(sSenhaNubrixel)});
                });
            }
            return;
        }
        const QString digitada =
            PedeSenhaPrestador(QStringLiteral("Senha inválida. Informe a senha do prestador ") +
                               sCodigoNubrixel.left(2) + QLatin1Char('/') + sCodigoNubrixel.mid(2, 6) +
                               QStringLiteral(" com 6 dígitos.") + QStringLiteral("\n\n") + AvisoSenhaSite());
        if (digitada.isEmpty())
            return;
        sSenhaDigitada = digitada + QStringLiteral("00");
        const std::optional<QString> codificada = CodificaSenhaPrestador(sSenhaDigitada);
        if (!codificada)
            return;
        senha = *codificada;
        senhaNova = true;
    }
}

namespace {

// The restart name is still blank or empty: the transfer never began.
bool SemReinicio(const std::array<char, QNT500_TAM_REINICIO>& reinicio) {
    for (const char c : reinicio) {
        if (c == '\0')
            return true;
        if (c != ' ')
            return false;
    }
    return true;
}

QString NomeDoReinicio(const std::array<char, QNT500_TAM_REINICIO>& reinicio) {
    return QString::fromLatin1(reinicio.data(), int(qstrnlen(reinicio.data(), reinicio.size()))).trimmed();
}

} // namespace

FimEnvio ClassificaFalhaEnvio(int codigo, bool comecada, bool retomando) {
    // One rule for a send once the library has begun it (its restart name filled, now or at an
    // earlier call): whatever the failure, the server may hold the file, and the send is not
    // confirmed. It goes on at the next call, unless the failure is a refusal of the resume (the
    // server's "finished or unknown", the library's refusal of its kept files, or a restart name the
    // library dropped), which leaves nothing to go on with. Only a send refused before its transfer
    // began is a send that did not happen.
    if (codigo == 1 || (!comecada && !retomando))
        return {};
    const bool recusada = retomando && (RecusaDaRetomada(codigo) || !comecada);
    return {true, recusada};
}

// The retries of a transfer that fails alike, after its first call.
constexpr int RepeticoesTransferencia = 5;

ResultadoTransferencia TransfereNubrixel(const QString& opcao, const QString& arquivo) {
    AmpulhetaLigada a;
    // The restart name the library fills once the transfer has an identifier: passed back on
    // every retry so that an interrupted transfer goes on where it stopped. A send that an
    // earlier press left unfinished goes on from the name kept for it.
    const bool envio = opcao.startsWith(QLatin1Char('e'), Qt::CaseInsensitive);
    std::array<char, QNT500_TAM_REINICIO> reinicio;
    reinicio.fill(' ');
    if (envio) {
        const QByteArray guardado = ReinicioGuardado(arquivo).toLatin1();
        if (!guardado.isEmpty()) {
            std::copy(guardado.begin(), guardado.end(), reinicio.begin());
            reinicio[std::size_t(guardado.size())] = '\0';
        }
    }
    QByteArray nome = Cp(arquivo);
    // A resumed receive rewrites the name with the restart identifier (at least 13 bytes).
    std::vector<char> nomeBuf(nome.begin(), nome.end());
    nomeBuf.resize(std::max<size_t>(nomeBuf.size() + 1, 13), '\0');
    const QByteArray o = Cp(opcao), ticket = Cp(sTicketSenhaNubrixel), orig = Cp(DirOrig), dest = Cp(DirDest),
                     trab = Cp(DirTrab), prob = Cp(DirProb);
    BufferMensagem m = MensagemEmBranco();
    auto chama = [&] {
        m = MensagemEmBranco();
        return NubrixelDLL(o.constData(), ticket.constData(), reinicio.data(), orig.constData(),
                           dest.constData(), trab.constData(), prob.constData(), nomeBuf.data(), m.data());
    };
    // Whether the last call went on with a send begun before it (at an earlier press or an earlier
    // try of this one): its end request may have been carried out already.
    bool retomando = !SemReinicio(reinicio);
    // Each try is said in the library's window from the second on: a server that never answers holds
    // every try for the whole of the library's time-out.
    struct TentativaDita {
        ~TentativaDita() { DefineTentativaTransferencia(0); }
    } tentativaDita;
    int r = chama();
    // A connection that could not be made before the transfer began has had the library's own
    // attempts already (three, ten seconds apart): calling again would only multiply the wait.
    // A transfer not begun is retried while it fails the same way; one that the library has begun
    // (its restart name filled) goes on from there whatever the failure, so that a reply lost
    // after the server did the work is not taken for a transfer that never was.
    for (int repeticoes = 0; r != 1 && CodigoRetentavel(r) && repeticoes < RepeticoesTransferencia;
         ++repeticoes) {
        if (FalhaDeConexao(r) && SemReinicio(reinicio))
            break;
        const int anterior = r;
        retomando = !SemReinicio(reinicio);
        DefineTentativaTransferencia(repeticoes + 2, RepeticoesTransferencia + 1);
        r = chama();
        if (r != anterior && SemReinicio(reinicio))
            break;
    }
    const bool comecada = !SemReinicio(reinicio);
    const FimEnvio fim = envio ? ClassificaFalhaEnvio(r, comecada, retomando) : FimEnvio{};
    const bool recusada = fim.retomadaRecusada;
    const bool pelaTroca = fim.semConfirmacao && !recusada;
    if (envio)
        GuardaReinicio(arquivo, pelaTroca ? NomeDoReinicio(reinicio) : QString());
    if (r == 1)
        return {};
    // The text of the last call: the code and its words go together.
    return {r, Texto(m).trimmed(), pelaTroca || recusada, recusada};
}

QString ProcuraReinicioBiblioteca(const QString& arquivo, const std::optional<QStringList>& antes) {
    if (DirTrab.isEmpty() || DirOrig.isEmpty() || NomeInseguro(arquivo))
        return {};
    std::array<char, QNT500_TAM_REINICIO> nome{};
    const int achou = antes ? Qnt500ProcuraReinicioNovo(
                                  Cp(DirOrig).constData(), Cp(DirTrab).constData(), Cp(arquivo).constData(),
                                  antes->join(QLatin1Char(' ')).toLatin1().constData(), nome.data())
                            : Qnt500ProcuraReinicio(Cp(DirOrig).constData(), Cp(DirTrab).constData(),
                                                    Cp(arquivo).constData(), nome.data());
    if (achou != 1)
        return {};
    return NomeDoReinicio(nome);
}

std::optional<QStringList> ReiniciosAntesDaChamada(const QString& arquivo) {
    if (DirTrab.isEmpty())
        return std::nullopt;
    QByteArray lista(qsizetype(LimiteReiniciosAntes), '\0');
    if (Qnt500ListaReinicios(Cp(DirTrab).constData(), lista.data(), int32_t(lista.size())) != 1)
        return std::nullopt;
    static const QRegularExpression forma(QStringLiteral("^[0-9]{8}\\.rne\\z"));
    const QByteArray texto(lista.constData(), qsizetype(qstrnlen(lista.constData(), size_t(lista.size()))));
    QStringList nomes;
    if (!texto.isEmpty())
        for (const QByteArray& n : texto.split(' '))
            nomes << QString::fromLatin1(n);
    for (const QString& n : nomes)
        if (!forma.match(n).hasMatch())
            return std::nullopt;
    // The restart this call resumes is this send's: it stays findable should its kept name be lost.
    nomes.removeAll(ReinicioGuardado(arquivo));
    return nomes;
}

QString MensagemEnvioNaoConfirmado(const QString& arquivo, int codigo, const QString& mensagem, bool retomada,
                                   const QString& numero) {
    return TextoFalhaServidor(codigo, mensagem, false) + QStringLiteral("\n\nO envio do arquivo <") +
           arquivo +
           QStringLiteral("> foi interrompido antes que o servidor o confirmasse: o ZUB pode já ter "
                          "recebido o arquivo. ") +
           (numero.isEmpty()
                ? QString()
                : QStringLiteral("O número ") + numero +
                      QStringLiteral(" está gasto: o envio continua registrado com ele, e ele não "
                                     "volta ao contador de transmissões. ")) +
           (retomada ? QStringLiteral("Transmita de novo o mesmo arquivo quando a conexão voltar: o envio "
                                      "continuará de onde parou, sem que o ZUB o receba duas vezes.")
                     : QStringLiteral("Antes de transmiti-lo de novo, consulte o histórico dos arquivos "
                                      "enviados para saber se o ZUB o recebeu.")) +
           ConselhoConexao(codigo);
}

QString MensagemRetomadaRecusada(const QString& arquivo, int codigo, const QString& mensagem) {
    return TextoFalhaServidor(codigo, mensagem, false) + QStringLiteral("\n\nO envio do arquivo <") +
           arquivo +
           QStringLiteral(
               "> tinha sido interrompido antes que o servidor o confirmasse, e não pôde continuar. "
               "Envio não confirmado: confira o histórico de arquivos enviados. O ZUB pode já ter "
               "recebido o arquivo: transmita-o de novo só se o histórico não o mostrar.");
}

int ExecutaNubrixelDLL(const QString& opcao, const QString& arquivo) {
    return ExecutaNubrixel(opcao, arquivo).codigo;
}

QString MensagemTransferencia(const ResultadoTransferencia& r, const QString& arquivo, bool retomada,
                              const QString& numero) {
    return !r.semConfirmacao    ? TextoFalhaServidor(r.codigo, r.mensagem)
           : r.retomadaRecusada ? MensagemRetomadaRecusada(arquivo, r.codigo, r.mensagem)
                                : MensagemEnvioNaoConfirmado(arquivo, r.codigo, r.mensagem, retomada, numero);
}

ResultadoTransferencia ExecutaNubrixel(const QString& opcao, const QString& arquivo, bool retomada) {
    const ResultadoTransferencia r = TransfereNubrixel(opcao, arquivo);
    if (r.codigo == 1)
        return r;
    Ampulheta(false);
    MsgBox(MensagemTransferencia(r, arquivo, retomada));
    return r;
}

QString MensagemPDFsNaoEnviados(const QString& dados, const QString& zip, const QString& mensagem,
                                const QString& origem, int codigo, bool semConfirmacao, bool registrado,
                                bool faturamento) {
    const QString deOrigem = origem.isEmpty() ? QString() : QStringLiteral(" (") + origem + QLatin1Char(')');
    const QString comoFicou = semConfirmacao
                                  ? QStringLiteral("> teve o envio interrompido antes que o servidor o "
                                                   "confirmasse: o ZUB pode já tê-lo recebido.\n\n")
                                  : QStringLiteral("> não foi transmitido.\n\n");
    const QString texto = QStringLiteral("O arquivo de dados <") + dados + QStringLiteral(">") + deOrigem +
                          QStringLiteral(" foi transmitido com sucesso, mas o arquivo dos PDFs <") + zip +
                          comoFicou + TextoFalhaServidor(codigo, mensagem);
    if (!registrado)
        return texto + QStringLiteral("\n\nO ZUB já recebeu o arquivo de dados: não o transmita novamente.");
    // One thing to do: press again, and only the zip goes.
    return texto +
           QStringLiteral(
               "\n\nO ZUB já recebeu o arquivo de dados, que não irá de novo. O arquivo dos PDFs <") +
           zip + QStringLiteral("> continua registrado: pressione 'Transmitir' de novo") +
           (faturamento ? QStringLiteral(" com o mesmo arquivo SMH") : QString()) +
           QStringLiteral(" para enviar só ele, com o mesmo nome.");
}

QString MensagemTransmitidos(const QString& dados, const QString& zip) {
    if (zip.isEmpty())
        return QStringLiteral("O arquivo <") + dados + QStringLiteral("> foi transmitido com sucesso.");
    return QStringLiteral("Os arquivos <") + dados + QStringLiteral("> e <") + zip +
           QStringLiteral("> foram transmitidos com sucesso.");
}

void ConcluiEnvioNubrixel(const QString& nome) {
    if (nome.left(4).toUpper() != QLatin1String("SMHP")) {
        const QString copia = DirBackup + nome;
        if (QFile::exists(copia) && !QFile::remove(copia))
            LancaErro(erros::AcessoNegado, copia);
        if (!QFile::copy(DirOrig + nome, copia))
            LancaErro(erros::AcessoNegado, copia);
    }
    if (!QFile::remove(DirOrig + nome))
        LancaErro(erros::AcessoNegado, DirOrig + nome);
}

} // namespace zub
