#include "program/transmission/ContadorNubrixel.h"

#include "plataforma/Relogio.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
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

// The counter of a name whose day is `hoje` or later (the two digits of its year taken in the
// century nearest to `hoje`); nothing for an earlier day, a day that is none, or another name.
std::optional<qint64> ContadorDeHojeEmDiante(const QRegularExpression& qualquerDia, const QString& nome,
                                             const QDate& hoje) {
    const QRegularExpressionMatch m = qualquerDia.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    const QString d = m.captured(2);
    int ano = hoje.year() - hoje.year() % 100 + d.mid(4, 2).toInt();
    if (ano > hoje.year() + 50)
        ano -= 100;
    else if (ano < hoje.year() - 50)
        ano += 100;
    const QDate dia(ano, d.mid(2, 2).toInt(), d.left(2).toInt());
    if (!dia.isValid() || dia < hoje)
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
    // The history out of reach: a counter the program stored itself goes on as it is; an unsure one
    // reserves nothing, and only the history can put it right (the clerk is never asked a number).
    const auto foraDeAlcance = [&](const QString& motivo) {
        if (!incerto)
            return c;
        return recusa(porque +
                      QStringLiteral(", e não foi possível consultar o histórico de arquivos enviados para "
                                     "saber quais números o ZUB já recebeu hoje (o próximo arquivo seria <") +
                      primeiro + QStringLiteral(">): ") + motivo +
                      QStringLiteral(" Transmita de novo quando a conexão voltar."));
    };

    // One reading of the whole list at every press: every number it holds for today, or for a later
    // day (another computer of the provider with its clock ahead), is passed over at once, whichever
    // installation sent it.
    HistoricoServidor h;
    try {
        h = ConsultaHistorico(QLatin1String(ConsultaEnviados));
    } catch (const Erro& e) {
        return foraDeAlcance(e.descricao());
    }
    if (const QString incompleto = HistoricoIncompleto(h); !incompleto.isEmpty())
        return foraDeAlcance(incompleto);
    const QDate hoje = relogio().hoje();
    const QRegularExpression qualquerDia = NomesDeQualquerDia();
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
        const std::optional<qint64> n = ContadorDeHojeEmDiante(qualquerDia, nome, hoje);
        if (n && (!maior || *n > *maior)) {
            maior = n;
            nomeMaior = nome;
        }
    }

    QString anterior = gravado;
    // The next number equal to the highest held is held too: the counter moves past it.
    if (maior && (volta || ProximoContadorNubrixel(gravado).toLongLong() <= *maior)) {
        const QString ultimo = QString::number(*maior);
        const bool deHoje = ContadorDoNome(nomeMaior, hoje).has_value();
        if (ContadorVoltaAoInicio(ultimo))
            return recusa(
                QStringLiteral("O histórico de arquivos enviados mostra que o ZUB já recebeu ") +
                (deHoje ? QStringLiteral("hoje") : QStringLiteral("com data de um dia seguinte")) +
                QStringLiteral(" o arquivo <") + nomeMaior +
                QStringLiteral(">, com o último número do contador de transmissões (") + Tres(ultimo) +
                (deHoje ? QStringLiteral("): nenhum outro número de hoje pode ser usado sem repetir um nome "
                                         "que o ZUB já tem. Transmita amanhã.")
                        : QStringLiteral("): nenhum número pode ser usado sem repetir, naquele dia, um nome "
                                         "que o ZUB já tem. Confira a data e a hora dos computadores que "
                                         "transmitem por este prestador.")));
        anterior = ultimo;
        c.notas << QStringLiteral("O histórico de arquivos enviados mostra que o ZUB já recebeu ") +
                       (deHoje ? QStringLiteral("hoje arquivos")
                               : QStringLiteral("arquivos de hoje ou de dias seguintes")) +
                       QStringLiteral(" com números até ") + Tres(ultimo) +
                       QStringLiteral(" (o último deles, <") + nomeMaior +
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
