/*
 * Writes an open bill to the provider database. A new bill's header is inserted. An edited bill's
 * header is updated in place, or, when its key moves, it is reinserted at the new key, its stored
 * lines are re-keyed and the old header is deleted. GravaConta runs this work inside GravaNoBanco:
 * it first looks for a bill already stored at the target key and, on a changed key, for stored
 * lines of unloaded lists outside the new dates; GravaLinhas then turns each loaded list's
 * removals, new rows and changed rows into DELETE, INSERT and UPDATE statements at the new key.
 * Cell texts are read back into numbers, dates and money, and a cell that cannot be read throws a
 * TipoIncompativel error naming its column.
 */
#include "program/bills/GravaConta.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Centavos.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Gravacao.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/rotinas/FuncoesNumeros.h"

namespace zub {

// Names the list in capitals; any list other than fees and services is named as expenses.
QString MensagemLinhaForaDasDatas(ListaConta l) {
    const char* nome = l == ListaConta::Honorarios ? "HONORÁRIOS PROFISSIONAIS"
                       : l == ListaConta::Servicos ? "SERVIÇOS COMPLEMENTARES"
                                                   : "DESPESAS";
    return QStringLiteral(
               "Não foi possível gravar a data inicial e final da conta, pois existe algum lançamento de ") +
           QString::fromUtf8(nome) + QStringLiteral(" que está fora do intervalo de datas da conta.");
}

namespace {

// Throws rather than returning, so the readers below never hand back a value for an unreadable
// cell; the message carries the column and the quoted text.
[[noreturn]] void Invalido(const QString& coluna, const QString& texto) {
    throw Erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") +
                                            coluna + QStringLiteral(" \"") + texto + QLatin1Char('"'));
}

// A whole number of a cell; a cell that is not a number cannot be stored.
qint64 Inteiro(const QString& texto, const char* coluna) {
    const std::optional<NumeroLido> n = LeNumero(texto);
    if (!n)
        Invalido(QString::fromLatin1(coluna), texto);
    // The sign is applied before rounding to the nearest whole number, halves away from zero: 2.5
    // gives 3 and -2.5 gives -3.
    return std::llround(n->negativo ? -n->valor : n->valor);
}

// Reads the start date in the regional format; an invalid date throws against DataInicio.
QDate DataCelula(const QString& texto) {
    const QDate d = regional().leData(texto);
    if (!d.isValid())
        Invalido(QStringLiteral("DataInicio"), texto);
    return d;
}

// A blank cell is stored as 0 reais; any other text must read as a Centavos amount, which is
// converted to reais as a double.
double Dinheiro(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<Centavos> c = Centavos::Le(texto);
    if (!c)
        Invalido(QStringLiteral("Valor"), texto);
    return c->reais();
}

// The digits of a CNPJ/CPF as a number (fees and services); Null when there are none.
Valor CgcNumero(const QString& texto) {
    // Keeps only the digits; with none, a null value is bound, so the column gets NULL rather than
    // 0.
    const QString d = SoNumeros(texto);
    if (d.isEmpty())
        return Valor();
    return Valor(d.toDouble());
}

// The key's three parameters in the order the placeholders of kOndeConta expect them.
Parametros ChaveP(const ChaveConta& c) {
    return {c.ano, c.mes, c.numero};
}

// Every statement built on this touches only rows with Tmp = 0, and its key placeholders follow
// Ano, Mes, Numero.
const QString kOndeConta = QStringLiteral(" WHERE Tmp = 0 AND Ano = ? AND Mes = ? AND Numero = ?");

bool Existe(const QString& tabela, const ChaveConta& c) {
    // A row exists when the query's cursor is not already at its end.
    return !bdPrestador.instantaneo(QStringLiteral("SELECT 1 FROM ") + tabela + kOndeConta, ChaveP(c)).fim();
}

// The stored lines of a list that start outside the dates.
bool LinhasForaDasDatas(const QString& tabela, const ChaveConta& c, const QDate& inicio, const QDate& fim) {
    // Key parameters first, then start and end, matching the placeholders; date() compares by day,
    // so a line on the start or end date counts as inside.
    Parametros p = ChaveP(c);
    p << inicio << fim;
    return !bdPrestador
                .consulta(
                    QStringLiteral("SELECT 1 FROM ") + tabela + kOndeConta +
                        QStringLiteral(" AND (date(DataInicio) < date(?) OR date(DataInicio) > date(?))"),
                    p)
                .fim();
}

// The reason chosen in the list; without a list to choose from (none, or the one code 0), 0 on
// an ambulatory bill.
QString Motivo(const Conta& c) {
    const CabecalhoConta& h = c.cabecalho;
    // With a non-zero iTipo and the list hidden or nothing chosen the answer is "0"; with iTipo 0
    // the first character of the reason text is used even when the list is hidden, and an empty
    // text gives an empty value.
    if (c.iTipo != 0 && !(h.motivoVisivel && h.motivoIndice >= 0))
        return QStringLiteral("0");
    return h.motivoTexto.left(1);
}

// The header's values shared by the insert and the update, in this order.
const QString kColunasCabecalho = QStringLiteral(
    "Dia, DataFim, Matricula, Nome, TipoEntidade, CrmCro, GuiaAtendimento, CID, MotivoCobranca");

// Dia keeps only the day of the start date, since year and month are in the key. The matricula is
// trimmed and read as a number, the guide is read through Val and cut to a whole number, and the
// CID is put in capitals. The order must stay that of kColunasCabecalho.
Parametros ValoresCabecalho(const Conta& c, const PrestadorDaConta& p) {
    const CabecalhoConta& h = c.cabecalho;
    QString matricula = h.matricula.trimmed();
    return {h.inicio.data.day(),
            h.fim.data,
            Valor(matricula.toDouble()),
            h.nome,
            p.tipo,
            p.codigo,
            qint64(Val(h.guia)),
            h.cid.toUpper(),
            Motivo(c)};
}

// A new header row at `chave`, with a change stamp of its own; `quantidade` carried over from
// a moved bill. Answers the stamp written.
Carimbo InsereCabecalho(const Conta& c, const ChaveConta& chave, const PrestadorDaConta& p,
                        const Valor& quantidade) {
    // Thirteen placeholders: the key's three, the nine header values and Quantidade; Tmp and
    // Transmitido are written as 0.
    const QString& tabela = c.tipo().tabelaConta;
    Parametros v = ChaveP(chave);
    v += ValoresCabecalho(c, p);
    v << quantidade;
    bdPrestador.executa(
        QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (Tmp, Ano, Mes, Numero, ") +
            kColunasCabecalho +
            QStringLiteral(", Quantidade, Transmitido) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, 0)"),
        v);
    // The stamp of the new key is renewed in a transaction of its own on wsPadrao, with no earlier
    // stamp to compare; the stamp written comes back through `novo`.
    Transacao t(wsPadrao);
    Carimbo novo;
    RenovaCarimbo(t, RegistroCarimbo::Conta(c.tipo().tr, chave.ano, chave.mes, chave.numero), std::nullopt,
                  &novo);
    t.confirma();
    return novo;
}

// The keys of the removed stored lines: sequences of fees, (sheet, sequence) of the others.
QList<std::pair<int, int>> Removidas(ListaConta l, const QString& texto) {
    QList<std::pair<int, int>> r;
    // Keys are separated by commas and empty pieces are skipped. A sheet list's key gives the
    // sheet from its first two characters and the sequence from the next two: "0307" is sheet 3,
    // sequence 7. Any piece that is not a number throws.
    for (const QString& k : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (l == ListaConta::Honorarios) {
            r.append({0, int(Inteiro(k.trimmed(), "Sequencia"))});
        } else {
            const QString t = k.trimmed();
            r.append({int(Inteiro(t.left(2), "Folha")), int(Inteiro(t.mid(2, 2), "Sequencia"))});
        }
    }
    return r;
}

} // namespace

// Works at `chave`, so on a moved bill the stored lines must already carry the new key before this
// runs.
void GravaLinhas(const TipoConta& tipo, const ChaveConta& chave, ListaLinhasConta& lista) {
    const ListaConta l = lista.tipo();
    const QString& tabela = TabelaDaLista(tipo, l);
    const bool honorario = l == ListaConta::Honorarios;
    // Removals run before the inserts; otherwise a new row placed at a removed row's position
    // would be deleted right after being written. Parameters follow the key, then Sequencia, then
    // Folha.
    for (const auto& [folha, seq] : Removidas(l, lista.removidas())) {
        Parametros p = ChaveP(chave);
        p << seq;
        if (honorario) {
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + tabela + kOndeConta +
                                    QStringLiteral(" AND Sequencia = ?"),
                                p);
        } else {
            p << folha;
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + tabela + kOndeConta +
                                    QStringLiteral(" AND Sequencia = ? AND Folha = ?"),
                                p);
        }
    }
    for (int i = 0; i < lista.tamanho(); ++i) {
        const LinhaConta& linha = lista.linha(i);
        // Rows neither new nor changed are already stored as shown and are skipped.
        if (!linha.nova() && !linha.alterada())
            continue;
        const auto c = [&](int col) { return linha.celula(col); };
        // The row's position, and for a changed row its stored position.
        int folha = 0, seq = 0, folhaGuardada = 0, seqGuardada = 0;
        // Fee rows hold a bare sequence. Other rows hold "03 - 07", read from the first and last
        // two characters as sheet 3, sequence 7. A changed row's stored position comes from its
        // key and locates the row to update.
        if (honorario) {
            seq = int(Inteiro(c(0), "Sequencia"));
            if (linha.alterada())
                seqGuardada = int(Inteiro(linha.chave().trimmed(), "Sequencia"));
        } else {
            folha = int(Inteiro(c(0).left(2), "Folha"));
            seq = int(Inteiro(c(0).right(2), "Sequencia"));
            if (linha.alterada()) {
                folhaGuardada = int(Inteiro(linha.chave().left(2), "Folha"));
                seqGuardada = int(Inteiro(linha.chave().right(2), "Sequencia"));
            }
        }
        QStringList colunas;
        Parametros v;
        const QDate inicio = DataCelula(c(ColunaDataInicio));
        if (honorario) {
            colunas = {QStringLiteral("Sequencia"),       QStringLiteral("DataInicio"),
                       QStringLiteral("CodigoHonorario"), QStringLiteral("Dias"),
                       QStringLiteral("Valor"),           QStringLiteral("OcorrDia"),
                       QStringLiteral("CGCCPF"),          QStringLiteral("Auxiliar"),
                       QStringLiteral("ViasAcesso"),      QStringLiteral("Urgencia")};
            // Ten values in the order of the ten column names above; any numeric cell that cannot
            // be read makes the whole save throw.
            v << seq << inicio << c(colHonorario::Codigo) << Inteiro(c(colHonorario::Dias), "Dias")
              << Dinheiro(c(colHonorario::Valor)) << Inteiro(c(colHonorario::Ocorrencias), "OcorrDia")
              << CgcNumero(c(colHonorario::CgcCpf)) << Inteiro(c(colHonorario::Auxiliar), "Auxiliar")
              << Inteiro(c(colHonorario::ViasAcesso), "ViasAcesso")
              << Inteiro(c(colHonorario::Urgencia), "Urgencia");
        } else {
            const bool despesa = l == ListaConta::Despesas;
            colunas = {QStringLiteral("Sequencia"),
                       QStringLiteral("Folha"),
                       QStringLiteral("DataInicio"),
                       despesa ? QStringLiteral("CodigoDespesa") : QStringLiteral("CodigoServico"),
                       QStringLiteral("Dias"),
                       QStringLiteral("Valor"),
                       QStringLiteral("OcorrDia"),
                       QStringLiteral("CGCCPF"),
                       QStringLiteral("Urgencia")};
            const QString urgencia = c(colDespesa::Urgencia).trimmed();
            v << seq << folha << inicio << c(colDespesa::Codigo) << Inteiro(c(colDespesa::Dias), "Dias")
              << Dinheiro(c(colDespesa::Valor)) << Inteiro(c(colDespesa::Ocorrencias), "OcorrDia");
            // Expenses store the CNPJ/CPF as its digit text, services as a number (NULL when it
            // has no digits).
            if (despesa)
                v << SoNumeros(c(colDespesa::CgcCpf));
            else
                v << CgcNumero(c(colDespesa::CgcCpf));
            v << Inteiro(urgencia, "Urgencia");
            if (despesa) {
                colunas << QStringLiteral("unidadeMedida") << QStringLiteral("BI_Labo")
                        << QStringLiteral("BI_Medi") << QStringLiteral("BI_Apre");
                // The three Brasíndice parts are bound only for code 701; any other code stores
                // NULL in all three, while the unit cell is always bound as it is.
                std::optional<std::array<QString, 3>> partes;
                if (Val(c(colDespesa::Codigo)) == 701)
                    partes = DivideBrasindice(c(colDespesa::Brasindice));
                v << c(colDespesa::Unidade);
                for (int k = 0; k < 3; ++k)
                    v << (partes ? Valor((*partes)[k]) : Valor());
            }
        }
        // The insert has one placeholder per column after the key's three: a fee row gives 3 + 10
        // and an expense row 3 + 13.
        if (linha.nova()) {
            Parametros p = ChaveP(chave);
            p += v;
            QString marcas;
            for (int k = 0; k < colunas.size(); ++k)
                marcas += QStringLiteral(", ?");
            bdPrestador.executa(QStringLiteral("INSERT INTO ") + tabela +
                                    QStringLiteral(" (Tmp, Ano, Mes, Numero, ") +
                                    colunas.join(QStringLiteral(", ")) +
                                    QStringLiteral(") VALUES (0, ?, ?, ?") + marcas + QLatin1Char(')'),
                                p);
        } else {
            // The values come first for the SET list, then the key and the stored Sequencia (and
            // Folha), so the row is found where it was stored and may be given its new position.
            Parametros p = v;
            p += ChaveP(chave);
            p << seqGuardada;
            QString onde = kOndeConta + QStringLiteral(" AND Sequencia = ?");
            if (!honorario) {
                p << folhaGuardada;
                onde += QStringLiteral(" AND Folha = ?");
            }
            // Joining the names with " = ?, " and closing with " = ?" gives "Sequencia = ?,
            // DataInicio = ?, ... = ?".
            bdPrestador.executa(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") +
                                    colunas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?") + onde,
                                p);
        }
    }
}

Recusas GravaConta(Conta& conta, const PrestadorDaConta& prestador) {
    // A bill that is neither new nor changed has nothing to write and passes.
    if (!conta.inclusao && !conta.alterada)
        return {};
    const TipoConta& tipo = conta.tipo();
    const ChaveConta nova = NovaChave(conta);
    const auto recusaCabecalho = [&](const QString& campo, const QString& msg) {
        // Header refusals point at the named field on tab page 0, with the bill type's title.
        return Recusas{Recusa::Campo(campo, msg, tipo.titulo, false).naAba(0)};
    };
    const auto gravaListas = [&] {
        // Only loaded lists are written; a list never shown keeps its stored rows.
        for (ListaConta l : TodasAsListas)
            if (conta.lista(l).carregada())
                GravaLinhas(tipo, nova, conta.lista(l));
    };
    Carimbo novoCarimbo;
    Recusas r;
    if (conta.inclusao) {
        r = GravaNoBanco(wsPadrao, [&]() -> Recusas {
            // A refusal returned here stops the work before anything else is written. A bill
            // already stored at the new key is refused on txtNumeroNota. A new header has no
            // Quantidade yet.
            if (Existe(tipo.tabelaConta, nova))
                return recusaCabecalho(QStringLiteral("txtNumeroNota"), MensagemNotaJaIncluida);
            novoCarimbo = InsereCabecalho(conta, nova, prestador, Valor());
            gravaListas();
            return {};
        });
    } else {
        // An edit needs the key it was read under; without it the save throws.
        if (!conta.chaveGuardada)
            throw Erro(erros::SemRegistroAtual, QStringLiteral("A conta não foi lida do banco de dados."));
        const ChaveConta guardada = *conta.chaveGuardada;
        // The key moves only when it is flagged changed and really differs; a flagged key equal to
        // the stored one is updated in place.
        const bool mudaChave = conta.chaveAlterada && !(guardada == nova);
        const RegistroCarimbo registro =
            RegistroCarimbo::Conta(tipo.tr, guardada.ano, guardada.mes, guardada.numero);
        Carimbo carimbo = conta.carimbo;
        // GravaNoBanco gets the stored key's record and the stamp read with the bill, which decide
        // the change stamp refusal.
        r = GravaNoBanco(wsPadrao, registro, carimbo, [&]() -> Recusas {
            if (mudaChave && Existe(tipo.tabelaConta, nova))
                return recusaCabecalho(QStringLiteral("txtNumeroNota"), MensagemNotaJaIncluida);
            // Lines of a list not shown stay as stored: they must fit the new dates. Those of a
            // shown list were checked as the list holds them.
            if (conta.chaveAlterada) {
                // Checked at the stored key, since nothing has moved yet.
                for (ListaConta l : {ListaConta::Honorarios, ListaConta::Servicos, ListaConta::Despesas}) {
                    if (!conta.lista(l).carregada() &&
                        LinhasForaDasDatas(TabelaDaLista(tipo, l), guardada, conta.cabecalho.inicio.data,
                                           conta.cabecalho.fim.data))
                        return recusaCabecalho(QStringLiteral("txtDataInicio"), MensagemLinhaForaDasDatas(l));
                }
            }
            if (!mudaChave) {
                // Header values, then the stored key; Transmitido goes back to 0 on every in-place
                // update.
                Parametros v = ValoresCabecalho(conta, prestador);
                v += ChaveP(guardada);
                bdPrestador.executa(
                    QStringLiteral("UPDATE ") + tipo.tabelaConta + QStringLiteral(" SET ") +
                        kColunasCabecalho.split(QStringLiteral(", ")).join(QStringLiteral(" = ?, ")) +
                        QStringLiteral(" = ?, Transmitido = 0") + kOndeConta,
                    v);
            } else {
                // A move keeps the stored Quantidade; a missing row or a NULL becomes a null value
                // for the new header.
                const QVariant quantidade = bdPrestador.escalar(QStringLiteral("SELECT Quantidade FROM ") +
                                                                    tipo.tabelaConta + kOndeConta,
                                                                ChaveP(guardada));
                novoCarimbo = InsereCabecalho(
                    conta, nova, prestador,
                    quantidade.isValid() && !quantidade.isNull() ? Valor(quantidade.toLongLong()) : Valor());
                // All stored lines of the three lists, loaded or not, are re-keyed before the old
                // header is deleted and before gravaListas, which works at the new key.
                for (ListaConta l : {ListaConta::Honorarios, ListaConta::Servicos, ListaConta::Despesas}) {
                    Parametros p = ChaveP(nova);
                    p += ChaveP(guardada);
                    bdPrestador.executa(QStringLiteral("UPDATE ") + TabelaDaLista(tipo, l) +
                                            QStringLiteral(" SET Ano = ?, Mes = ?, Numero = ?") + kOndeConta,
                                        p);
                }
                bdPrestador.executa(QStringLiteral("DELETE FROM ") + tipo.tabelaConta + kOndeConta,
                                    ChaveP(guardada));
            }
            gravaListas();
            return {};
        });
        // An in-place update makes no new header, so the stamp kept is `carimbo` as GravaNoBanco
        // leaves it.
        if (r.isEmpty() && !novoCarimbo)
            novoCarimbo = carimbo;
    }
    // On a refusal `conta` is returned untouched.
    if (!r.isEmpty())
        return r;
    // Only on success does the bill take the saved stamp and key and drop its changed-key flag;
    // inclusao and alterada are left as they are.
    conta.carimbo = novoCarimbo;
    conta.chaveGuardada = nova;
    conta.chaveAlterada = false;
    return {};
}

} // namespace zub
