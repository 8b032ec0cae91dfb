#include "program/transmission/ContadorNubrixel.h"

#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/HistoricoNubrixel.h"

namespace zub {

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

ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes) {
    ConferenciaContador c;
    if (!ContadorIncerto())
        return c;
    // A whole turn of the three-digit counter at most: past it every name of the day is held.
    for (int vez = 0; vez < 999; ++vez) {
        const QString proximo = ProximoContadorNubrixel(ContadorGravado());
        QString detido;
        for (const QString& nome : nomes(proximo.rightJustified(3, QLatin1Char('0')))) {
            if (nome.isEmpty())
                continue;
            const PresencaHistorico h = ArquivoNoHistorico(nome);
            if (h.caso == PresencaHistorico::ForaDeAlcance) {
                c.livre = false;
                c.texto =
                    QStringLiteral("O contador de transmissões precisa ser conferido antes do próximo envio "
                                   "(o programa foi instalado de novo ou uma cópia de segurança foi "
                                   "restaurada), e não foi possível consultar o histórico de arquivos "
                                   "enviados para saber se o ZUB já recebeu um arquivo de nome <") +
                    nome + QStringLiteral(">: ") + h.mensagem +
                    QStringLiteral("\n\nNenhum arquivo foi transmitido. Transmita de novo quando a conexão "
                                   "voltar.");
                return c;
            }
            if (h.caso == PresencaHistorico::Listado) {
                detido = nome;
                break;
            }
        }
        if (detido.isEmpty()) {
            ConfirmaContador();
            return c;
        }
        // The insurer holds a file of this name: the number is spent, never given to other content.
        GuardaContador(proximo);
        c.notas << QStringLiteral(
                       "O histórico de arquivos enviados mostra que o ZUB já recebeu um arquivo de "
                       "nome <") +
                       detido + QStringLiteral(">: o número ") + proximo.rightJustified(3, QLatin1Char('0')) +
                       QStringLiteral(" não foi usado de novo, e a transmissão foi com o número seguinte.");
    }
    c.livre = false;
    c.texto = QStringLiteral("O histórico de arquivos enviados mostra arquivos com todos os números do "
                             "contador de transmissões de hoje. Nenhum arquivo foi transmitido.");
    return c;
}

} // namespace zub
