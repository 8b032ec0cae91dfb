/*
 * Converts between a bill's key and its folder item's tag, reads a stored bill's header into the
 * fields the form shows, builds a bill's new key from its header, and splits a Brasíndice code
 * into the parts it is stored as. ChaveDaTag and TagDaConta read and write the same three-field
 * layout. LeConta fills the header, stamp and stored key, then marks the bill as unchanged.
 */
#include "program/bills/Conta.h"

#include "plataforma/Texto.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"

namespace zub {

std::optional<ChaveConta> ChaveDaTag(const QString& tag) {
    bool okAno = false, okMes = false, okNumero = false;
    ChaveConta c;
    // Only the last four characters of the first field are read, so the leading "p" is dropped.
    // For example, "p2026", Chr128, "11", Chr128, "7" gives {2026, 11, 7}. A field that is not a
    // number fails toInt and the tag gives nothing.
    c.ano = PegaString(1, tag).right(4).toInt(&okAno);
    c.mes = PegaString(2, tag).trimmed().toInt(&okMes);
    c.numero = PegaString(3, tag).trimmed().toInt(&okNumero);
    if (!okAno || !okMes || !okNumero)
        return std::nullopt;
    return c;
}

QString TagDaConta(const ChaveConta& c) {
    // The month is padded to two digits, so {2026, 3, 5} gives "p2026", Chr128, "03", Chr128, "5",
    // Chr128. ChaveDaTag reads this back because "03" trims and converts to 3.
    return QLatin1Char('p') + QString::number(c.ano) + Chr128() +
           QString::number(c.mes).rightJustified(2, QLatin1Char('0')) + Chr128() + QString::number(c.numero) +
           Chr128();
}

bool LeConta(Conta& conta, const ChaveConta& chave) {
    // The table comes from the bill's kind, and only the row whose Tmp is 0 is read.
    auto c =
        bdPrestador.instantaneo(QStringLiteral("SELECT * FROM ") + conta.tipo().tabelaConta +
                                    QStringLiteral(" WHERE Ano = ? AND Mes = ? AND Numero = ? AND Tmp = 0"),
                                {chave.ano, chave.mes, chave.numero});
    if (c.fim())
        return false;
    CabecalhoConta& h = conta.cabecalho;
    conta.carimbo = LeCarimbo(c);
    conta.chaveGuardada = chave;
    h.numero = QString::number(c.inteiro("Numero"));
    // The day defaults to 1 when it is not there. A stored day that does not exist in the month
    // leaves the date invalid, and the box text then stays empty.
    h.inicio.data = QDate(int(c.inteiro("Ano")), int(c.inteiro("Mes")), int(c.inteiro("Dia", 1)));
    h.inicio.valida = h.inicio.data.isValid();
    h.inicio.texto = h.inicio.valida ? regional().formataData(h.inicio.data) : QString();
    h.fim.data = c.nulo("DataFim") ? QDate() : c.data("DataFim");
    h.fim.valida = h.fim.data.isValid();
    h.fim.texto = h.fim.valida ? regional().formataData(h.fim.data) : QString();
    // The beneficiary number is kept as a number: shown again with its 13 digits, so that a
    // number that starts with 0 passes the header check as it did when typed.
    h.matricula = c.nulo("Matricula")
                      ? QString()
                      : QString::number(c.real("Matricula"), 'f', 0).rightJustified(13, QLatin1Char('0'));
    h.nome = c.texto("Nome", QString());
    // A guide that reads 0 comes back as "000000". The guide check then refuses it, because its
    // month "00" is no month.
    h.guia = QString::number(c.inteiro("GuiaAtendimento", 0)).rightJustified(6, QLatin1Char('0'));
    h.cid = c.texto("CID", QString()).toUpper();
    h.motivoTexto = c.texto("MotivoCobranca", QString());
    // Both flags are cleared so that a bill just read counts as untouched. A new Conta starts with
    // chaveAlterada true instead.
    conta.chaveAlterada = false;
    conta.alterada = false;
    return true;
}

ChaveConta NovaChave(const Conta& c) {
    const QDate& d = c.cabecalho.inicio.data;
    // The number text goes through Val. For example, a start date in November 2026 with number
    // "42" gives {2026, 11, 42}.
    return {d.year(), d.month(), int(Val(c.cabecalho.numero))};
}

std::optional<std::array<QString, 3>> DivideBrasindice(const QString& codigo) {
    const QString t = codigo.toUpper();
    // The length is taken after upper-casing and without trimming. For example, "abc1234xyz" (10
    // characters) gives "ABC", "1234" and "XYZ".
    switch (t.size()) {
    case 10:
        return std::array<QString, 3>{t.mid(0, 3), t.mid(3, 4), t.mid(7, 3)};
    case 12:
        return std::array<QString, 3>{t.mid(0, 3), t.mid(3, 5), t.mid(8, 4)};
    case 13:
        return std::array<QString, 3>{t.mid(0, 4), t.mid(4, 5), t.mid(9, 4)};
    default:
        return std::nullopt;
    }
}

} // namespace zub
