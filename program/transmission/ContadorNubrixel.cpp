#include "program/transmission/ContadorNubrixel.h"

#include "plataforma/Relogio.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/FalhaServidor.h"
#include "program/transmission/HistoricoNubrixel.h"

#include <QRegularExpression>
#include <QSet>

namespace zub {

QString BaseTransmissao(const QString& contador, const QDate& hoje) {
    return sCodigoUsuarioPadrao + sCodigoNubrixel + contador.rightJustified(3, QLatin1Char('0')) +
           hoje.toString(QStringLiteral("ddMMyy"));
}

QString ProximoContadorNubrixel(const QString& contador) {
    const double valor = ValorNumerico(contador);
    if (contador.trimmed() == QLatin1String("999") || valor == 999)
        return QStringLiteral("001");
    const qint64 n = valor > 0 && valor < 1e15 ? qint64(valor) : 0;
    // The largest counter the reader takes goes back to the start as 999 does: a step never
    // makes a value the reader refuses.
    if (n >= MaiorContador)
        return QStringLiteral("001");
    return QString::number(n + 1);
}

QString AvancaContadorNubrixel() {
    contadorNubrixel = ProximoContadorNubrixel(contadorNubrixel);
    return contadorNubrixel.rightJustified(3, QLatin1Char('0'));
}

bool ContadorVoltaAoInicio(const QString& contador) {
    return ProximoContadorNubrixel(contador) == QLatin1String("001");
}

namespace {

// The names of the day `dia` that carry a counter, the counter caught: the base of both files of a
// send, built by the function that builds it, with digits where the counter goes.
QRegularExpression NomesDoDia(const QDate& dia) {
    const QString sinal = QStringLiteral("{#}");
    const QString base = BaseTransmissao(sinal, dia);
    const qsizetype s = base.indexOf(sinal);
    return QRegularExpression(QStringLiteral("(?<![0-9])") + QRegularExpression::escape(base.left(s)) +
                                  QStringLiteral("([0-9]{3,15})") +
                                  QRegularExpression::escape(base.mid(s + sinal.size())) +
                                  QStringLiteral("(?![0-9])"),
                              QRegularExpression::CaseInsensitiveOption);
}

std::optional<qint64> ContadorCasado(const QRegularExpression& dia, const QString& nome) {
    const QRegularExpressionMatch m = dia.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

// The names of any day that carry a counter: the counter and the day (ddmmyy) caught.
QRegularExpression NomesDeQualquerDia() {
    const QString sinal = QStringLiteral("{#}");
    const QString base = BaseTransmissao(sinal, QDate(2000, 1, 1));
    return QRegularExpression(QStringLiteral("(?<![0-9])") +
                                  QRegularExpression::escape(base.left(base.indexOf(sinal))) +
                                  QStringLiteral("([0-9]{3,15})([0-9]{6})(?![0-9])"),
                              QRegularExpression::CaseInsensitiveOption);
}

// The day a name carries, as it writes it (ddmmyy); empty for a name that carries no counter.
QString DiaDoNome(const QRegularExpression& qualquerDia, const QString& nome) {
    const QRegularExpressionMatch m = qualquerDia.match(nome);
    return m.hasMatch() ? m.captured(2) : QString();
}

// The counter of a name that carries the day `dia` written as names write it (ddmmyy); nothing for a
// name of another day, or another name.
std::optional<qint64> ContadorDoDia(const QRegularExpression& qualquerDia, const QString& nome,
                                    const QString& dia) {
    const QRegularExpressionMatch m = qualquerDia.match(nome);
    if (!m.hasMatch() || m.captured(2) != dia)
        return std::nullopt;
    return m.captured(1).toLongLong();
}

QString Tres(const QString& contador) {
    return contador.rightJustified(3, QLatin1Char('0'));
}

} // namespace

std::optional<qint64> ContadorDoNome(const QString& nome, const QDate& dia) {
    return ContadorCasado(NomesDoDia(dia), nome);
}

ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes) {
    ConferenciaContador c;
    const QString gravado = ContadorGravado();
    const bool volta = ContadorVoltaAoInicio(gravado);
    const bool incerto = volta || ContadorIncerto();
    if (incerto)
        ConfereMarcaContador();
    const QString porque =
        volta ? QStringLiteral("O contador de transmissões volta ao início (de %1 para 001) e precisa ser "
                               "conferido antes do próximo envio")
                    .arg(Tres(gravado))
              : QStringLiteral("O contador de transmissões precisa ser conferido antes do próximo envio (o "
                               "programa foi instalado de novo, uma cópia de segurança foi restaurada, ou o "
                               "arquivo gerenciador.txt foi esvaziado, substituído ou alterado fora do "
                               "programa)");
    const auto recusa = [&](const QString& texto) {
        c.livre = false;
        c.texto = texto + QStringLiteral("\n\nNenhum arquivo foi transmitido.");
        return c;
    };
    const QString primeiro = nomes(Tres(ProximoContadorNubrixel(gravado))).value(0);
    // The history answered but could not be read whole: a counter the program stored itself goes on as
    // it is (as one installation always did), and the end box says which names went unchecked; an unsure
    // one reserves nothing, and only the history can put it right (the clerk is never asked a number).
    const auto foraDeAlcance = [&](QString motivo) {
        if (!motivo.endsWith(QLatin1Char('.')))
            motivo += QLatin1Char('.');
        if (!incerto) {
            c.naoConferido = motivo;
            return c;
        }
        return recusa(
            porque +
            QStringLiteral(", e não foi possível consultar o histórico de arquivos enviados para "
                           "saber quais números o ZUB já recebeu hoje (o próximo arquivo seria <") +
            primeiro + QStringLiteral(">): ") + motivo +
            QStringLiteral(" Transmita de novo mais tarde: o histórico será consultado outra vez."));
    };

    // One reading of the whole list at every press.
    HistoricoServidor h;
    try {
        h = ConsultaHistorico(QLatin1String(ConsultaEnviados));
    } catch (const Erro& e) {
        return foraDeAlcance(e.descricao());
    }
    // No connection to the server at all: the send would meet the same, after as long a wait. Nothing
    // goes, whatever the counter; nothing is reserved and the counter (and its mark) stay.
    if (ServidorInalcancavel(h)) {
        c.livre = false;
        c.texto = QStringLiteral("Não foi possível conectar ao servidor do ZUB (") +
                  TextoFalhaServidor(h.consulta.codigo, h.consulta.mensagem, false) +
                  QStringLiteral(").\n\nNenhum arquivo foi transmitido, e o contador de transmissões não "
                                 "mudou: transmita de novo quando a conexão voltar.") +
                  ConselhoConexao(h.consulta.codigo);
        return c;
    }
    if (const QString incompleto = HistoricoIncompleto(h); !incompleto.isEmpty())
        return foraDeAlcance(incompleto);

    // Which names constrain this send. A name is the send's prefix, the service's and the provider's
    // codes, the counter and the day as ddmmyy (BaseTransmissao): two names are one only when their
    // counter and their day are both the same. The names this send carries are of the day the road
    // gave them (today, or the day that began during the press); so the names the insurer holds for
    // that day, whichever installation of the provider sent them and on either road, are the only
    // ones it could repeat: the counter moves past the highest number of that day, and past any name
    // the send would carry that the list holds. A name of an earlier day is never made again; one of
    // a later day (another computer of the provider with its clock ahead) cannot clash with anything
    // sent before that day, and the press made on that day reads the history again and moves past it
    // then. The day is compared as the names write it, never read back as a date: a name of 1999 and
    // one of 2099 are one name, and whichever the insurer holds, that name is held.
    const QRegularExpression qualquerDia = NomesDeQualquerDia();
    QString dia = DiaDoNome(qualquerDia, primeiro);
    if (dia.isEmpty())
        dia = relogio().hoje().toString(QStringLiteral("ddMMyy"));
    QSet<QString> listados;
    std::optional<qint64> maior;
    QString nomeMaior;
    for (qsizetype k = 0; k < h.registros.size(); ++k) {
        const RegistroHistorico& g = h.registros[k];
        const QString nome = g.arquivo == NaoEncontradoXML ? QString() : g.nomeArquivo();
        // A record without its file's name may be any of today's.
        if (nome.isEmpty())
            return foraDeAlcance(
                QStringLiteral("o registro %1 do histórico de arquivos enviados não diz o nome do arquivo.")
                    .arg(k + 1));
        // A file received is none of ours; one whose way is not said is taken as sent.
        if (g.modo.trimmed().toUpper() == QLatin1String("R"))
            continue;
        listados.insert(nome.toCaseFolded());
        const std::optional<qint64> n = ContadorDoDia(qualquerDia, nome, dia);
        if (n && (!maior || *n > *maior)) {
            maior = n;
            nomeMaior = nome;
        }
    }

    QString anterior = gravado;
    // The next number equal to the highest held is held too: the counter moves past it.
    if (maior && (volta || ProximoContadorNubrixel(gravado).toLongLong() <= *maior)) {
        const QString ultimo = QString::number(*maior);
        if (ContadorVoltaAoInicio(ultimo))
            return recusa(
                QStringLiteral("O histórico de arquivos enviados mostra que o ZUB já recebeu hoje o "
                               "arquivo <") +
                nomeMaior + QStringLiteral(">, com o último número do contador de transmissões (") +
                Tres(ultimo) +
                QStringLiteral("): nenhum outro número de hoje pode ser usado sem repetir um nome "
                               "que o ZUB já tem. Transmita amanhã."));
        anterior = ultimo;
        c.notas << QStringLiteral(
                       "O histórico de arquivos enviados mostra que o ZUB já recebeu hoje arquivos "
                       "com números até ") +
                       Tres(ultimo) + QStringLiteral(" (o último deles, <") + nomeMaior +
                       QStringLiteral(
                           ">): nenhum desses números foi usado de novo, e a transmissão foi com o "
                           "número ") +
                       Tres(ProximoContadorNubrixel(ultimo)) + QLatin1Char('.');
    }
    // The names this send would carry, as the list holds them (another day's, when the day turned
    // during the press): past each one it holds, without asking again.
    for (int vez = 0;; ++vez) {
        const QString proximo = ProximoContadorNubrixel(anterior);
        QString detido;
        for (const QString& nome : nomes(Tres(proximo)))
            if (detido.isEmpty() && !nome.isEmpty() && listados.contains(nome.toCaseFolded()))
                detido = nome;
        if (detido.isEmpty())
            break;
        if (ContadorVoltaAoInicio(proximo) || vez == 999)
            return recusa(
                QStringLiteral("O histórico de arquivos enviados mostra arquivos com todos os números "
                               "do contador de transmissões de hoje."));
        anterior = proximo;
        c.notas << QStringLiteral(
                       "O histórico de arquivos enviados mostra que o ZUB já recebeu um arquivo de "
                       "nome <") +
                       detido + QStringLiteral(">: o número ") + Tres(proximo) +
                       QStringLiteral(" não foi usado de novo, e a transmissão foi com o número seguinte.");
    }
    // Stored before the mark goes: a stop in between leaves the counter unsure, never set back. An
    // unsure counter is written back even when it stays, so the file is the program's own again.
    if (anterior != gravado || incerto)
        GuardaContador(anterior);
    if (incerto)
        ConfirmaContador();
    return c;
}

} // namespace zub
