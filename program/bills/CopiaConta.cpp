/*
 * Copies a stored bill to the next free number of the period of a new start date. LeOrigemCopia
 * reads the source header by its folder tag. PerguntaCopia and CriticaDatasCopia serve the copy
 * window. CopiaConta then, inside one transaction, picks the number, inserts the header, renews
 * its stamp and copies each line list, shifting every line's start date by as many days as the
 * bill's start moved. MensagemContaCopiada and ColunasContaCopiada build the message and the new
 * folder item's texts from the result.
 */
#include "program/bills/CopiaConta.h"
#include "program/bills/Criticas.h"

#include "plataforma/Regional.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"

namespace zub {

namespace {

// The number is padded on the left and never cut: Digitos(7, 2) gives "07", and Digitos(123, 2)
// gives "123".
QString Digitos(qint64 n, int casas) {
    return QString::number(n).rightJustified(casas, QLatin1Char('0'));
}

// The placeholders are bound in the order year, month, number, which is the order ChaveP gives.
const QString kOnde = QStringLiteral(" WHERE Tmp = 0 AND Ano = ? AND Mes = ? AND Numero = ?");

Parametros ChaveP(const ChaveConta& c) {
    return {c.ano, c.mes, c.numero};
}

// A value read from a row, bound again as it was: NULL stays NULL.
Valor Copia(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return Valor();
    // Integer and boolean values are bound as 64-bit integers and doubles as doubles. Anything
    // else, such as dates and text, is bound in its string form.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Valor(v.toLongLong());
    case QMetaType::Double:
        return Valor(v.toDouble());
    default:
        return Valor(v.toString());
    }
}

// The columns each line table copies after its key, in the order of its statement.
QStringList ColunasLinhas(ListaConta l) {
    // Each list must name the same columns in the same order, since one list drives both the
    // SELECT and the INSERT placeholders. The services list falls out of the switch to the final
    // return.
    switch (l) {
    case ListaConta::Honorarios:
        return {QStringLiteral("Sequencia"), QStringLiteral("DataInicio"), QStringLiteral("CodigoHonorario"),
                QStringLiteral("Dias"),      QStringLiteral("OcorrDia"),   QStringLiteral("CGCCPF"),
                QStringLiteral("Auxiliar"),  QStringLiteral("ViasAcesso"), QStringLiteral("Urgencia"),
                QStringLiteral("Valor")};
    case ListaConta::Despesas:
        return {QStringLiteral("Folha"),         QStringLiteral("Sequencia"), QStringLiteral("DataInicio"),
                QStringLiteral("CodigoDespesa"), QStringLiteral("Dias"),      QStringLiteral("OcorrDia"),
                QStringLiteral("Valor"),         QStringLiteral("Urgencia"),  QStringLiteral("BI_Labo"),
                QStringLiteral("BI_Medi"),       QStringLiteral("BI_Apre"),   QStringLiteral("CGCCPF"),
                QStringLiteral("unidadeMedida")};
    case ListaConta::Servicos:
        break;
    }
    return {QStringLiteral("Folha"),         QStringLiteral("Sequencia"), QStringLiteral("DataInicio"),
            QStringLiteral("CodigoServico"), QStringLiteral("Dias"),      QStringLiteral("OcorrDia"),
            QStringLiteral("Valor"),         QStringLiteral("Urgencia"),  QStringLiteral("CGCCPF")};
}

// For example, Marcas(3) gives "?, ?, ?".
QString Marcas(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

} // namespace

const TipoConta& TipoDaCopia(int tr) {
    // Record type 75 maps to kind 0, and any other value maps to kind 1.
    return TipoDeConta(tr == 75 ? 0 : 1);
}

std::optional<OrigemCopia> LeOrigemCopia(int tr, const QString& chave) {
    OrigemCopia o;
    o.tr = tr;
    // The key texts are kept exactly as the tag holds them, for the question text. The numeric key
    // is parsed separately, and a tag that does not name a key gives nothing.
    o.ano = PegaString(1, chave).right(4);
    o.mes = PegaString(2, chave);
    o.numero = PegaString(3, chave);
    const std::optional<ChaveConta> k = ChaveDaTag(chave);
    if (!k)
        return std::nullopt;
    o.chave = *k;
    auto c = bdPrestador.instantaneo(QStringLiteral("SELECT * FROM ") + TipoDaCopia(tr).tabelaConta + kOnde,
                                     ChaveP(o.chave));
    if (c.fim())
        return std::nullopt;
    o.inicio = QDate(int(c.inteiro("Ano")), int(c.inteiro("Mes")), int(c.inteiro("Dia", 1)));
    // Unlike LeConta, the beneficiary number is not padded to 13 digits here.
    o.matricula = c.nulo("Matricula") ? QString() : QString::number(c.real("Matricula"), 'f', 0);
    o.nome = c.texto("Nome", QString());
    // A null guide gives empty text, not "0".
    o.guia = c.nulo("GuiaAtendimento") ? QString() : QString::number(c.inteiro("GuiaAtendimento"));
    o.cid = c.texto("CID", QString());
    return o;
}

QString PerguntaCopia(const OrigemCopia& o) {
    bool ok = false;
    // A numeric month is shown in two digits (" 3" becomes "03"); any other month text is shown as
    // it stands.
    const int mes = o.mes.trimmed().toInt(&ok);
    return QStringLiteral("Deseja copiar as informações da nota ") + o.numero + QStringLiteral(" de ") +
           (ok ? Digitos(mes, 2) : o.mes) + QLatin1Char('/') + o.ano +
           QStringLiteral(
               " para uma nova nota?\r\n\r\nEsta cópia é útil caso você queira lançar uma nova nota "
               "que tenha muitas informações parecidas com alguma nota já existente.\r\nCom isso "
               "não é necessário digitar toda a nota, apenas deve-se alterar as informações "
               "necessárias na nova nota criada.");
}

Recusas CriticaDatasCopia(const CampoData& inicio, const CampoData& fim, const QDate& hoje) {
    const auto r = [](const char* m) { return Recusas{Recusa::Aviso(QString::fromUtf8(m))}; };
    if (inicio.texto.isEmpty())
        return r("Informe a data inicial.");
    if (fim.texto.isEmpty())
        return r("Informe a data final.");
    if (!inicio.valida)
        return r("Data inicial não é válida.");
    if (!fim.valida)
        return r("Data final não é válida.");
    // The copy is a bill: its period passes the bill form's own checks.
    if (const std::optional<Recusa> p = CriticaPeriodoConta(inicio, fim, hoje))
        return {Recusa::Aviso(p->mensagem)};
    return {};
}

Recusas CopiaConta(const OrigemCopia& o, const QDate& inicio, const QDate& fim, ContaCopiada& copia) {
    const TipoConta& tipo = TipoDaCopia(o.tr);
    // For example, a source starting on 2026-10-01 copied to 2026-11-05 gives a shift of 35 days,
    // so a line dated 2026-10-10 becomes 2026-11-14.
    const qint64 desvio = o.inicio.daysTo(inicio);
    // The number choice, the header insert, the stamp and every line insert all run under this
    // transaction up to the confirm.
    Transacao t(wsPadrao);
    const QVariant maior = bdPrestador.escalar(QStringLiteral("SELECT MAX(Numero) FROM ") + tipo.tabelaConta +
                                                   QStringLiteral(" WHERE Tmp = 0 AND Ano = ? AND Mes = ?"),
                                               {inicio.year(), inicio.month()});
    // An empty period gives a null MAX, which reads as 0, so the copy gets number 1. A period
    // whose highest number is 41 gets 42.
    const qint64 numero = (maior.isValid() && !maior.isNull() ? maior.toLongLong() : 0) + 1;
    // When 99999 is taken the next number would be 100000, so the copy is refused before anything
    // is written.
    if (numero > NumeroMaximoConta)
        return {Recusa::Aviso(QStringLiteral("Não foi possível copiar a nota, pois o período ") +
                              Digitos(inicio.month(), 2) + QLatin1Char('/') + QString::number(inicio.year()) +
                              QStringLiteral(" já tem a nota de número 99999."))};
    const ChaveConta nova{inicio.year(), inicio.month(), int(numero)};

    auto cab =
        bdPrestador.instantaneo(QStringLiteral("SELECT * FROM ") + tipo.tabelaConta + kOnde, ChaveP(o.chave));
    // The source is read again inside the transaction; if it can no longer be found, the copy
    // stops with an error instead of a refusal.
    if (cab.fim())
        throw Erro(erros::SemRegistroAtual, MensagemOrigemNaoLocalizada);
    // These columns are copied as stored. Year, month, number, day and end date come from the new
    // key and the new dates, while Tmp and Transmitido are written as the literal 0.
    static const char* const copiadas[] = {"Quantidade",      "Matricula", "Nome",
                                           "TipoEntidade",    "CrmCro",    "MotivoCobranca",
                                           "GuiaAtendimento", "CID"};
    Parametros v = ChaveP(nova);
    // The values go in the order year, month, number, day, end date, then the eight copied
    // columns. That makes 13 placeholders, placed between the literal Tmp 0 and the literal
    // Transmitido 0.
    v << inicio.day() << fim;
    QString colunas = QStringLiteral("Tmp, Ano, Mes, Numero, Dia, DataFim");
    for (const char* c : copiadas) {
        v << Copia(cab.valor(QString::fromLatin1(c)));
        colunas += QStringLiteral(", ") + QString::fromLatin1(c);
    }
    cab.fecha();
    bdPrestador.executa(QStringLiteral("INSERT INTO ") + tipo.tabelaConta + QStringLiteral(" (") + colunas +
                            QStringLiteral(", Transmitido) VALUES (0, ") + Marcas(int(v.size())) +
                            QStringLiteral(", 0)"),
                        v);
    // Written with a change stamp of its own, as every new bill.
    RenovaCarimbo(t, RegistroCarimbo::Conta(tipo.tr, nova.ano, nova.mes, nova.numero), std::nullopt);

    for (ListaConta l : TodasAsListas) {
        const QString& tabela = TabelaDaLista(tipo, l);
        const QStringList cols = ColunasLinhas(l);
        const QString insere = QStringLiteral("INSERT INTO ") + tabela +
                               QStringLiteral(" (Tmp, Ano, Mes, Numero, ") + cols.join(QStringLiteral(", ")) +
                               QStringLiteral(") VALUES (0, ?, ?, ?, ") + Marcas(int(cols.size())) +
                               QLatin1Char(')');
        auto linhas = bdPrestador.instantaneo(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" FROM ") + tabela + kOnde,
                                              ChaveP(o.chave));
        // Every source row is gathered into memory, and the cursor is closed, before the first
        // insert into the same table.
        QList<Parametros> todas;
        for (const Linha& row : linhas) {
            Parametros p = ChaveP(nova);
            for (const QString& c : cols) {
                // Only the start date is shifted, and a null date stays null.
                if (c == QLatin1String("DataInicio"))
                    p << (row.nulo(c) ? Valor() : Valor(row.data(c).addDays(desvio)));
                else
                    p << Copia(row.valor(c));
            }
            todas << p;
        }
        linhas.fecha();
        for (const Parametros& p : todas)
            bdPrestador.executa(insere, p);
    }
    // The result is filled in only after the whole copy is confirmed; a refusal or an error leaves
    // `copia` untouched.
    t.confirma();
    copia = {nova, inicio, fim};
    return {};
}

QString MensagemContaCopiada(const ContaCopiada& c) {
    return QStringLiteral("Foi criada a nota ") + QString::number(c.chave.numero) + QStringLiteral(" de ") +
           Digitos(c.chave.mes, 2) + QLatin1Char('/') + QString::number(c.chave.ano) + QLatin1Char('.');
}

QStringList ColunasContaCopiada(const OrigemCopia& o, const ContaCopiada& c) {
    // The first column reads like "202611 - 00042". It is followed by the two-digit day, the end
    // date in the regional form, and then the source's header values.
    return {Digitos(c.chave.ano, 4) + Digitos(c.chave.mes, 2) + QStringLiteral(" - ") +
                Digitos(c.chave.numero, 5),
            Digitos(c.inicio.day(), 2),
            regional().formataData(c.fim),
            o.matricula,
            o.nome,
            o.guia,
            o.cid};
}

} // namespace zub
