/*
 * Builds the key of a note or bill header and checks and renews its CtrDatAlt stamp inside the
 * caller's transaction. The RegistroCarimbo factories fix the table, the condition and its key
 * parameters in placeholder order. RenovaCarimbo writes a new stamp through one UPDATE that
 * matches both the key and the stamp read. When no row changes, a SELECT by key tells a changed
 * record (false) from a missing one (raised). ControlaDataAlteracao adds the user's message.
 */
#include "program/core/bd/Carimbo.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "program/core/bd/Bancos.h"

namespace zub {

RegistroCarimbo RegistroCarimbo::Nota(int tr, qint64 lote) {
    if (tr != 25 && tr != 35 && tr != 55)
        throw Erro(erros::TipoIncompativel, QStringLiteral("Tipo de registro de nota inválido: %1").arg(tr));
    RegistroCarimbo r;
    r.m_tabela = QStringLiteral("NotaDes");
    r.m_condicao = QStringLiteral("Tmp = 0 AND Lote = ? AND TR = ?");
    // Same order as the placeholders: Lote, then TR.
    r.m_chave = {lote, tr};
    return r;
}

RegistroCarimbo RegistroCarimbo::Conta(int tr, int ano, int mes, int numero) {
    RegistroCarimbo r;
    if (tr == 75)
        r.m_tabela = QStringLiteral("ContaHospitalar");
    else if (tr == 85)
        r.m_tabela = QStringLiteral("ContaAmbulatorial");
    else
        throw Erro(erros::TipoIncompativel, QStringLiteral("Tipo de registro de conta inválido: %1").arg(tr));
    r.m_condicao = QStringLiteral("Tmp = 0 AND Numero = ? AND Mes = ? AND Ano = ?");
    // Order follows the condition: Numero, Mes, Ano.
    r.m_chave = {numero, mes, ano};
    return r;
}

QString TextoCarimbo(const QDateTime& momento) {
    return momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Carimbo LeCarimbo(const Linha& l) {
    // Read once per row written by the billing-file writers: the name is made once.
    static const Coluna coluna("CtrDatAlt");
    return l.textoOuNulo(coluna);
}

bool RenovaCarimbo(Transacao& t, const RegistroCarimbo& r, const Carimbo& lido, Carimbo* gravado,
                   const QDateTime& novo) {
    // The stamp must be written in the save's own transaction on wsPadrao, so that a failed save
    // rolls it back too.
    if (!t.ativa() || &t.espaco() != &wsPadrao)
        throw Erro(erros::SemTransacao,
                   QStringLiteral("A verificação de alteração exige a transação da gravação."));
    // Milliseconds, and never the stamp read: a save in the same instant still changes it.
    QDateTime momento = novo.isValid() ? novo : relogio().agora();
    auto texto = [](const QDateTime& d) { return TextoCarimbo(d); };
    QString carimbo = texto(momento);
    // If the read stamp is "…:05.123" and now also formats to it, one millisecond is added, giving
    // "…:05.124".
    while (lido && carimbo == *lido) {
        momento = momento.addMSecs(1);
        carimbo = texto(momento);
    }
    // Parameters in SQL order: the new stamp, the key values, then the stamp read. "IS ?" lets a
    // Null stamp match a Null read.
    Parametros p{carimbo};
    p += r.chave();
    p << Valor(lido);
    const int n = bdPrestador.executa(QStringLiteral("UPDATE ") + r.tabela() +
                                          QStringLiteral(" SET CtrDatAlt = ? WHERE ") + r.condicao() +
                                          QStringLiteral(" AND CtrDatAlt IS ?"),
                                      p);
    if (n > 0) {
        if (gravado)
            *gravado = carimbo;
        return true;
    }
    // No row updated: the stamp differed or the row is gone. The same key finds out which.
    if (bdPrestador
            .instantaneo(QStringLiteral("SELECT CtrDatAlt FROM ") + r.tabela() + QStringLiteral(" WHERE ") +
                             r.condicao(),
                         r.chave())
            .fim())
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    return false;
}

bool ControlaDataAlteracao(Transacao& t, const RegistroCarimbo& r, const Carimbo& lido, Carimbo* gravado,
                           const QDateTime& novo) {
    if (RenovaCarimbo(t, r, lido, gravado, novo))
        return true;
    MsgBox(MensagemRegistroAlterado, Botoes::OK, Icone::Exclamacao, TituloRegistroAlterado);
    return false;
}

} // namespace zub
