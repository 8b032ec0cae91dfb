#include "program/transmission/ContadorNubrixel.h"

#include "plataforma/Relogio.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/FalhaServidor.h"
#include "program/transmission/HistoricoNubrixel.h"

#include <QHash>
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

// The names of any day that carry a counter after the service's user code `usuario` and the provider's
// `prestador`: the counter and the day (ddmmyy) caught.
QRegularExpression NomesDeQualquerDia(const QString& usuario, const QString& prestador) {
    return QRegularExpression(QStringLiteral("(?<![0-9])") + QRegularExpression::escape(usuario + prestador) +
                                  QStringLiteral("([0-9]{3,15})([0-9]{6})(?![0-9])"),
                              QRegularExpression::CaseInsensitiveOption);
}

std::optional<ContadorNoNome> LeNome(const QRegularExpression& qualquerDia, const QString& nome) {
    const QRegularExpressionMatch m = qualquerDia.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    return ContadorNoNome{m.captured(1).toLongLong(), m.captured(2)};
}

QString Tres(const QString& contador) {
    return contador.rightJustified(3, QLatin1Char('0'));
}

// Numbers of three digits at least, in ascending order, as the clerk reads them: runs of three or more
// consecutive numbers joined ("001 a 003, 005, 006").
QString Faixas(const QStringList& numeros) {
    QStringList partes;
    for (qsizetype k = 0; k < numeros.size();) {
        qsizetype fim = k;
        while (fim + 1 < numeros.size() && numeros[fim + 1].toLongLong() == numeros[fim].toLongLong() + 1)
            ++fim;
        if (fim - k >= 2)
            partes << numeros[k] + QStringLiteral(" a ") + numeros[fim];
        else
            partes << numeros.mid(k, fim - k + 1);
        k = fim + 1;
    }
    return partes.join(QStringLiteral(", "));
}

// Why the history is not whole, as a sentence that ends with its full stop.
QString Frase(const QString& motivo) {
    return motivo.endsWith(QLatin1Char('.')) ? motivo : motivo + QLatin1Char('.');
}

// The day as the names write it (ddmmyy), as the clerk reads it: "12/12/26".
QString DiaDito(const QString& dia) {
    return dia.left(2) + QLatin1Char('/') + dia.mid(2, 2) + QLatin1Char('/') + dia.mid(4, 2);
}

} // namespace

std::optional<ContadorNoNome> LeContadorDoNome(const QString& nome) {
    return LeNome(NomesDeQualquerDia(sCodigoUsuarioPadrao, sCodigoNubrixel), nome);
}

EstadoContador LeEstadoContador() {
    EstadoContador e;
    e.gravado = ContadorGravado();
    if (ContadorDeFora())
        e.semMarca = EstadoContador::Causa::DeFora;
    else if (ContadorVoltaAoInicio(e.gravado))
        e.semMarca = EstadoContador::Causa::VoltaAoInicio;
    e.causa = e.semMarca;
    if (MarcaContadorPresente()) {
        const MarcaContador m = LeMarcaContador();
        e.causa = EstadoContador::Causa::Marcado;
        // Something in the mark's place that reads as none (gone since) cannot be told from a mark.
        e.marca = m.presente() ? m.causa() : CausaMarca::Desconhecida;
        e.diasMarca = m.dias;
    }
    return e;
}

EstadoContador EstadoContador::paraODia(const QString& dia) const {
    if (causa != Causa::Marcado || marca != CausaMarca::NumerosAcima || dia.isEmpty())
        return *this;
    EstadoContador e = *this;
    if (diasMarca.contains(dia)) {
        e.diasMarca = QStringList{dia};
        return e;
    }
    e.causa = semMarca;
    e.marca = CausaMarca::Desconhecida;
    e.diasMarca.clear();
    return e;
}

QString EstadoContador::porque() const {
    switch (causa) {
    case Causa::Nenhuma:
        return {};
    case Causa::VoltaAoInicio:
        return QStringLiteral("O contador de transmissões volta ao início (de %1 para 001) e precisa ser "
                              "conferido antes do próximo envio")
            .arg(Tres(gravado));
    case Causa::Marcado: {
        QString quando;
        switch (marca) {
        case CausaMarca::Inicio:
            quando = QStringLiteral("ao abrir sem um arquivo gerenciador.txt que pudesse ler (ele faltava, "
                                    "estava danificado ou não pôde ser lido)");
            break;
        case CausaMarca::Regravacao:
            quando = QStringLiteral("ao regravar um gerenciador.txt mudado fora dele");
            break;
        case CausaMarca::Restauracao:
            quando = QStringLiteral("ao restaurar uma cópia de segurança");
            break;
        case CausaMarca::NumerosAcima: {
            // Worded from what the mark holds: the turn back to the start and the day turning during a
            // press leave the same mark.
            QStringList dias;
            for (const QString& dia : diasMarca)
                dias << DiaDito(dia);
            const QString quais = dias.size() > 1
                                      ? QStringLiteral("os dias ") +
                                            dias.mid(0, dias.size() - 1).join(QStringLiteral(", ")) +
                                            QStringLiteral(" e ") + dias.back()
                                      : QStringLiteral("o dia ") + dias.value(0);
            quando =
                QStringLiteral("para %1: o histórico de arquivos enviados lido numa transmissão com nomes "
                               "desse dia listava, dele, números acima do que ela usou, e nenhum deles "
                               "pode ser usado de novo (a marca vale só para as transmissões com nomes "
                               "desse dia)")
                    .arg(quais);
            break;
        }
        case CausaMarca::Desconhecida:
            quando = QStringLiteral("para isso ao fazer de novo o arquivo gerenciador.txt, ao restaurar uma "
                                    "cópia de segurança ou ao regravar um gerenciador.txt mudado fora dele");
            break;
        }
        return QStringLiteral("O contador de transmissões (%1) precisa ser conferido antes do próximo envio: "
                              "o programa o marcou ")
                   .arg(Tres(gravado)) +
               quando;
    }
    case Causa::DeFora:
        return QStringLiteral(
                   "O contador de transmissões (%1) precisa ser conferido antes do próximo envio: "
                   "o arquivo gerenciador.txt não é o que o programa gravou por último (foi mudado, "
                   "substituído ou posto de volta fora do programa, ou a linha contadorNubrixel= "
                   "ficou sem número)")
            .arg(Tres(gravado));
    }
    return {};
}

DecisaoContador DecideContador(const LidoParaDecidir& l) {
    DecisaoContador d;
    const auto sai = [&](DecisaoContador::Saida saida) {
        d.saida = saida;
        return d;
    };
    d.primeiro = l.proximos.value(0);
    // The day the send's names carry (today, or the day that began during the press): the names the
    // insurer holds for that day are the only ones it could repeat.
    const QRegularExpression qualquerDia = NomesDeQualquerDia(l.codigoUsuario, l.codigoPrestador);
    d.dia = LeNome(qualquerDia, d.primeiro).value_or(ContadorNoNome{}).dia;
    if (d.dia.isEmpty())
        d.dia = l.hoje.toString(QStringLiteral("ddMMyy"));
    // A mark that keeps only other days' numbers above is none of this send's: the counter is as sure as
    // it is without it, and the mark stays as it is.
    d.estado = l.estado.paraODia(d.dia);
    const QString& gravado = d.estado.gravado;
    const bool volta = ContadorVoltaAoInicio(gravado);
    const bool incerto = d.estado.incerto();

    // A query that raised read nothing: the history is not whole, and no page of it was read.
    const HistoricoServidor h = l.erroConsulta ? HistoricoServidor{} : l.historico;
    // No connection to the server at all, or one that never answered: the send would meet the same,
    // after as long a wait. Nothing goes, whatever the counter; nothing is reserved and the counter (and
    // its mark) stay.
    if (!l.erroConsulta && ServidorInalcancavel(h)) {
        d.consulta = h.consulta;
        return sai(DecisaoContador::Saida::ForaDeAlcance);
    }
    d.falta = l.erroConsulta ? *l.erroConsulta : HistoricoIncompleto(h);
    d.emParte = !d.falta.isEmpty();
    d.paginas = h.consulta.respondidos;
    d.registros = h.registros.size();

    // What the server listed, whole or not. A name is the send's prefix, the service's and the
    // provider's codes, the counter and the day as ddmmyy (BaseTransmissao): two names are one only when
    // their counter and their day are both the same. So the names the insurer holds for the send's day,
    // whichever installation of the provider sent them and on either road, are the only ones it could
    // repeat: the counter moves past the highest number of that day, and past any name the send would
    // carry that the list holds. A name of an earlier day is never made again; one of a later day
    // (another computer of the provider with its clock ahead) cannot clash with anything sent before that
    // day, and the press made on that day reads the history again and moves past it then. The day is
    // compared as the names write it, never read back as a date: a name of 1999 and one of 2099 are one
    // name, and whichever the insurer holds, that name is held. What a list not read whole holds is
    // passed over all the same: only what was not read goes unchecked.
    QString semNome;
    QSet<QString> listados;
    QSet<qint64> doDia; // the numbers the list holds for the send's day, under any name of the provider's
    std::optional<qint64> maior;
    QString nomeMaior;
    // The highest number the list holds for each day, with its name: the day the send's names carry
    // may be the next one, when it began during the press.
    QHash<QString, DecisaoContador::Detido> maiorDeCadaDia;
    for (qsizetype k = 0; k < h.registros.size(); ++k) {
        const RegistroHistorico& g = h.registros[k];
        const QString nome = g.arquivo == NaoEncontradoXML ? QString() : g.nomeArquivo();
        // A record without its file's name may be any of the day's.
        if (nome.isEmpty()) {
            if (semNome.isEmpty())
                semNome = QStringLiteral(
                              "o registro %1 do histórico de arquivos enviados não diz o nome do arquivo")
                              .arg(k + 1);
            continue;
        }
        // A file received is none of ours; one whose way is not said is taken as sent.
        if (g.modo.trimmed().toUpper() == QLatin1String("R"))
            continue;
        listados.insert(nome.toCaseFolded());
        const std::optional<ContadorNoNome> n = LeNome(qualquerDia, nome);
        if (n && n->dia == d.dia)
            doDia.insert(n->contador);
        if (n && n->dia == d.dia && (!maior || n->contador > *maior)) {
            maior = n->contador;
            nomeMaior = nome;
        }
        if (n) {
            const auto m = maiorDeCadaDia.constFind(n->dia);
            if (m == maiorDeCadaDia.constEnd() || n->contador > m->numero.toLongLong())
                maiorDeCadaDia.insert(n->dia,
                                      DecisaoContador::Detido{Tres(QString::number(n->contador)), nome});
        }
    }
    if (!semNome.isEmpty())
        d.falta = d.falta.isEmpty() ? semNome + QLatin1Char('.')
                                    : d.falta + QLatin1Char(' ') + semNome.left(1).toUpper() +
                                          semNome.mid(1) + QLatin1Char('.');
    // Not whole: an unsure counter reserves nothing, and only the history can put it right (the clerk
    // is never asked a number).
    if (!d.falta.isEmpty() && incerto)
        return sai(DecisaoContador::Saida::SemConferencia);

    QString anterior = gravado;
    // The next number equal to the highest held is held too: the counter moves past it.
    if (maior && (volta || ProximoContadorNubrixel(gravado).toLongLong() <= *maior)) {
        const QString ultimo = QString::number(*maior);
        d.maior = DecisaoContador::Detido{Tres(ultimo), nomeMaior};
        if (ContadorVoltaAoInicio(ultimo)) {
            // The day's last number is held: the counter goes back to the start, and only the whole list
            // tells which of the day's numbers from 001 on are free.
            if (!d.falta.isEmpty())
                return sai(DecisaoContador::Saida::UltimoDoDia);
            d.volta = true;
            // Whatever steps to 001: the counter itself when it is at its last, so that it stays.
            anterior = volta ? gravado : QStringLiteral("999");
        } else
            anterior = ultimo;
    }
    // The names this send would carry, as the list holds them (another day's, when the day turned
    // during the press): past each one it holds, without asking again. After the turn, past every
    // number the list holds for the day too.
    for (int vez = 0;; ++vez) {
        const QString proximo = ProximoContadorNubrixel(anterior);
        const bool doDiaListado = d.volta && doDia.contains(proximo.toLongLong());
        QString detido;
        if (!doDiaListado)
            for (const QString& nome : l.nomes(Tres(proximo)))
                if (detido.isEmpty() && !nome.isEmpty() && listados.contains(nome.toCaseFolded()))
                    detido = nome;
        if (!doDiaListado && detido.isEmpty())
            break;
        if (ContadorVoltaAoInicio(proximo) || vez == 999) {
            // The refusal names the day of the names held: the day that began during the press, when
            // it did, not the one the press began on.
            if (const std::optional<ContadorNoNome> n = LeNome(qualquerDia, detido); n && !n->dia.isEmpty())
                d.dia = n->dia;
            return sai(DecisaoContador::Saida::TodosOsNumeros);
        }
        anterior = proximo;
        if (doDiaListado)
            d.passados << Tres(proximo);
        else
            d.detidos << DecisaoContador::Detido{Tres(proximo), detido};
    }
    d.numero = Tres(ProximoContadorNubrixel(anterior));
    // A number the list holds above the one the send goes under, for the day its names carry: a later
    // press that sent on from this counter over a history not read whole would reach it.
    const QString diaEnvio =
        LeNome(qualquerDia, l.nomes(d.numero).value(0)).value_or(ContadorNoNome{0, d.dia}).dia;
    if (const auto m = maiorDeCadaDia.constFind(diaEnvio);
        m != maiorDeCadaDia.constEnd() && m->numero.toLongLong() > d.numero.toLongLong()) {
        d.acima = *m;
        d.diaAcima = diaEnvio;
    }
    // An unsure counter is written back even when it stays, so the file is the program's own again, and
    // then what its mark holds for this day goes (the history was read whole: an unsure counter reserves
    // nothing otherwise); a number above the one decided keeps its day marked again.
    if (anterior != gravado || incerto)
        d.guarda = anterior;
    d.confirma = incerto;
    return sai(DecisaoContador::Saida::Envia);
}

ConferenciaContador ConferenciaDaDecisao(const DecisaoContador& d) {
    using Saida = DecisaoContador::Saida;
    ConferenciaContador c;
    const QString diaDito = DiaDito(d.dia);
    if (d.volta && d.saida == Saida::Envia)
        c.notas << QStringLiteral(
                       "O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia %1, o "
                       "arquivo <")
                           .arg(diaDito) +
                       d.maior->nome +
                       QStringLiteral(">, com o último número do contador de transmissões (") +
                       d.maior->numero +
                       QStringLiteral("): o contador voltou ao início, e a transmissão foi com o número ") +
                       d.numero +
                       (d.passados.isEmpty()
                            ? QStringLiteral(".")
                            : QStringLiteral(", o primeiro desse dia que o histórico não lista (ele lista ") +
                                  (d.passados.size() == 1 ? QStringLiteral("o número ")
                                                          : QStringLiteral("os números ")) +
                                  Faixas(d.passados) + QStringLiteral(")."));
    else if (d.maior && !d.volta && d.saida != Saida::UltimoDoDia)
        c.notas << QStringLiteral("O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia %1, "
                                  "arquivos com números até ")
                           .arg(diaDito) +
                       d.maior->numero + QStringLiteral(" (o último deles, <") + d.maior->nome +
                       QStringLiteral(
                           ">): nenhum desses números foi usado de novo, e a transmissão foi com o "
                           "número ") +
                       Tres(ProximoContadorNubrixel(d.maior->numero)) + QLatin1Char('.');
    for (const DecisaoContador::Detido& detido : d.detidos)
        c.notas << QStringLiteral(
                       "O histórico de arquivos enviados mostra que o ZUB já recebeu um arquivo de "
                       "nome <") +
                       detido.nome + QStringLiteral(">: o número ") + detido.numero +
                       QStringLiteral(" não foi usado de novo, e a transmissão foi com o número seguinte.");
    if (d.acima && d.saida == Saida::Envia)
        c.notas << QStringLiteral(
                       "O contador de transmissões fica marcado para ser conferido até o fim do dia "
                       "%1: o histórico de arquivos enviados lista, desse dia, o arquivo <")
                           .arg(DiaDito(d.diaAcima)) +
                       d.acima->nome + QStringLiteral(">, com o número ") + d.acima->numero +
                       QStringLiteral(", acima do ") + d.numero +
                       QStringLiteral(" desta transmissão, e nenhum número que ele lista pode ser usado de "
                                      "novo. Até o fim desse dia, uma transmissão só sai depois de o "
                                      "histórico ser lido inteiro; nas dos dias seguintes, essa marca não "
                                      "vale mais.");
    const auto recusa = [&](const QString& texto) {
        c.livre = false;
        c.texto = texto + QStringLiteral("\n\nNenhum arquivo foi transmitido.");
        return c;
    };
    switch (d.saida) {
    case Saida::ForaDeAlcance:
        c.livre = false;
        c.texto = (d.consulta.codigo == CodigoTempoEsgotado
                       ? QStringLiteral("O servidor do ZUB aceitou a conexão mas não respondeu à consulta do "
                                        "histórico de arquivos enviados (")
                       : QStringLiteral("Não foi possível conectar ao servidor do ZUB (")) +
                  TextoFalhaServidor(d.consulta.codigo, d.consulta.mensagem, false) +
                  QStringLiteral(").\n\nNenhum arquivo foi transmitido, e o contador de transmissões não "
                                 "mudou: transmita de novo quando a conexão voltar.") +
                  ConselhoConexao(d.consulta.codigo);
        return c;
    case Saida::SemConferencia: {
        const QString motivo = Frase(d.falta);
        return recusa(
            d.estado.porque() +
            (d.paginas > 0
                 ? QStringLiteral(", e o histórico de arquivos enviados não pôde ser lido inteiro para ")
                 : QStringLiteral(", e não foi possível consultar o histórico de arquivos enviados para ")) +
            QStringLiteral("saber quais números o ZUB já recebeu do dia %1 (o próximo arquivo seria <")
                .arg(diaDito) +
            d.primeiro + QStringLiteral(">): ") + motivo +
            QStringLiteral(" Transmita de novo mais tarde: o histórico será consultado outra vez."));
    }
    case Saida::UltimoDoDia: {
        const QString motivo = Frase(d.falta);
        return recusa(
            QStringLiteral("O histórico de arquivos enviados mostra que o ZUB já recebeu, do dia %1, o "
                           "arquivo <")
                .arg(diaDito) +
            d.maior->nome + QStringLiteral(">, com o último número do contador de transmissões (") +
            d.maior->numero +
            QStringLiteral("): o contador volta ao início, e o histórico não pôde ser lido inteiro para "
                           "saber quais números desse dia o ZUB ainda não recebeu: ") +
            motivo + QStringLiteral(" Transmita de novo mais tarde: o histórico será consultado outra vez."));
    }
    case Saida::TodosOsNumeros:
        return recusa(QStringLiteral("O histórico de arquivos enviados mostra arquivos com todos os números "
                                     "do contador de transmissões do dia %1.")
                          .arg(diaDito));
    case Saida::Envia:
        break;
    }
    const QString gravado = d.guarda.value_or(d.estado.gravado);
    c.decidido = NumeroDecidido{d.estado.gravado,    gravado, ProximoContadorNubrixel(gravado),
                                d.acima.has_value(), {},      d.dia};
    // Sure, with a list not whole: the send goes on, and its end box says what was read and what not.
    if (!d.falta.isEmpty()) {
        c.naoConferido = d.falta;
        if (d.paginas > 0 && d.registros > 0) {
            c.lido = QStringLiteral("O que foi lido (%1 página(s), %2 registro(s)) foi conferido: nenhum "
                                    "número que ele lista para o dia %3 foi usado de novo.")
                         .arg(d.paginas)
                         .arg(d.registros)
                         .arg(diaDito);
            c.naoLido = d.emParte ? QStringLiteral("do que o histórico não mostrou")
                                  : QStringLiteral("desse registro");
        }
    }
    return c;
}

namespace {

// The refusal of a press whose counter file changed while the history was read: what it held as the press
// saw it last (`antes`), and what it holds now.
[[noreturn]] void RecusaContadorMudado(const QString& antes, const EstadoContador& agora) {
    QString texto =
        QStringLiteral("O arquivo gerenciador.txt mudou enquanto o histórico de arquivos enviados "
                       "era consultado");
    if (agora.gravado != antes)
        texto += QStringLiteral(": ele tinha o contador de transmissões em ") + Tres(antes) +
                 QStringLiteral(", e tem agora ") + Tres(agora.gravado);
    texto += QStringLiteral(". ");
    if (agora.incerto())
        texto += agora.porque() + QStringLiteral(". ");
    throw Erro(ContadorRecusado,
               texto +
                   QStringLiteral("Nenhum número foi reservado, e nenhum arquivo foi transmitido. Transmita "
                                  "de novo: o histórico de arquivos enviados será consultado outra vez "
                                  "antes do envio."));
}

} // namespace

void ConfereContadorDecidido(const NumeroDecidido& decidido) {
    const EstadoContador agora = LeEstadoContador().paraODia(decidido.dia);
    // The decision's own mark (the send's day's numbers above, and no cause of every day), on the file it
    // left: anything else marked or put in its place since is another's.
    const bool marcaDaDecisao = decidido.incerto && agora.causa == EstadoContador::Causa::Marcado &&
                                agora.marca == CausaMarca::NumerosAcima && !decidido.selo.isEmpty() &&
                                SeloGerenciadorAgora() == decidido.selo;
    if (agora.gravado != decidido.gravado || (agora.foraDoPrograma() && !marcaDaDecisao))
        RecusaContadorMudado(decidido.gravado, agora);
}

ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes) {
    LidoParaDecidir l;
    // The file the decision reads, told apart from any put in its place while the history is read.
    const QByteArray selo = SeloGerenciadorAgora();
    l.estado = LeEstadoContador();
    l.codigoUsuario = sCodigoUsuarioPadrao;
    l.codigoPrestador = sCodigoNubrixel;
    if (l.estado.incerto())
        ConfereMarcaContador();
    l.hoje = relogio().hoje();
    l.proximos = nomes(Tres(ProximoContadorNubrixel(l.estado.gravado)));
    l.nomes = nomes;
    // One reading of the whole list at every press.
    try {
        l.historico = ConsultaHistorico(QLatin1String(ConsultaEnviados));
    } catch (const Erro& e) {
        l.erroConsulta = e.descricao();
    }
    const DecisaoContador d = DecideContador(l);
    if (d.saida == DecisaoContador::Saida::Envia && SeloGerenciadorAgora() != selo)
        RecusaContadorMudado(l.estado.gravado, LeEstadoContador().paraODia(d.dia));
    // A counter kept unsure is marked, for the day the send's names carry, beside whatever the mark holds,
    // before anything is stored or sent: a stop after leaves it unsure.
    if (d.acima)
        MarcaContadorIncerto(CausaMarca::NumerosAcima, d.diaAcima);
    // Stored before the mark goes: a stop in between leaves the counter unsure, never set back. The store
    // of a file changed outside the program marks that cause (EscreveGerenciador), which this decision,
    // over a history read whole, answers with the rest of what the mark holds for its day.
    if (d.guarda)
        GuardaContador(*d.guarda);
    if (d.confirma)
        ConfirmaContadorDoDia(d.dia, d.acima ? d.diaAcima : QString());
    ConferenciaContador c = ConferenciaDaDecisao(d);
    if (c.decidido && c.decidido->incerto)
        c.decidido->selo = SeloGerenciadorAgora();
    return c;
}

} // namespace zub
