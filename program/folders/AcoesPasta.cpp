/*
 * Defines the five folder kinds (three note kinds and two bill kinds) in a static table and
 * carries out the folder actions on the provider database. The actions are deleting tagged items,
 * copying a note under a new number, filling the temporary relation tables for reports, building
 * report formulas and telling which critique occurrences belong to a folder. Nota and Conta derive
 * each kind's titles, forms and report names from its name. Actions find a definition by folder
 * name, and an unknown folder raises ErroInterno. Each write runs inside a Transacao on wsPadrao
 * that ends with confirma.
 */
#include "program/folders/AcoesPasta.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ErrosBanco.h"
#include "program/core/bd/Transacao.h"

#include <QSet>

namespace zub {
namespace {

// A note kind critiques only its own record type.
DefAcoesPasta Nota(const char* pasta, int tr, const char* nome, int digitos, const char* entrada,
                   const char* geracao, const char* acaoRelacao, const char* tituloRelacao,
                   const char* modeloRelacao, const char* tituloExclusao) {
    DefAcoesPasta d;
    d.pasta = QString::fromUtf8(pasta);
    d.tr = tr;
    d.tituloPesquisa = QStringLiteral("Pesquisa ") + QString::fromUtf8(nome);
    d.digitosPesquisa = digitos;
    d.formularioEntrada = QString::fromUtf8(entrada);
    d.formularioGeracao = QString::fromUtf8(geracao);
    d.legendaCritica = QStringLiteral("Relatório de Crítica de ") + QString::fromUtf8(nome);
    d.modeloCritica = QStringLiteral("RelatorioCritica.Rpt");
    d.acaoRelacao = QString::fromUtf8(acaoRelacao);
    d.tituloRelacao = QString::fromUtf8(tituloRelacao);
    d.modeloRelacao = QString::fromUtf8(modeloRelacao);
    d.tituloExclusao = QString::fromUtf8(tituloExclusao);
    d.tiposCritica = {tr};
    return d;
}

// A bill kind uses three record types, tr, tr+1 and tr+2, used for fees, expenses and services; 75
// gives 75, 76 and 77. Its relation names come from the folder name, for instance
// RelacaoContaHospitalar.Rpt.
DefAcoesPasta Conta(const char* pasta, int tr, int iTipo, const char* nome, const char* tituloExclusao) {
    DefAcoesPasta d;
    d.pasta = QString::fromUtf8(pasta);
    d.tr = tr;
    d.conta = true;
    d.iTipo = iTipo;
    d.tituloPesquisa = QStringLiteral("Pesquisa ") + QString::fromUtf8(nome);
    d.digitosPesquisa = 5;
    d.formularioEntrada = QStringLiteral("frmConta");
    d.formularioGeracao = QStringLiteral("frmGeraDiscoConta");
    d.legendaGeracao = QStringLiteral("Geração de arquivo de ") + QString::fromUtf8(nome);
    d.legendaCritica = QStringLiteral("Relatório de Crítica de ") + QString::fromUtf8(nome);
    d.modeloCritica = QStringLiteral("RelatorioCriticaConta.Rpt");
    d.acaoRelacao = QStringLiteral("Ação_Relacao") + d.pasta;
    d.tituloRelacao = QStringLiteral("Relação ") + QString::fromUtf8(nome);
    d.modeloRelacao = QStringLiteral("Relacao") + d.pasta + QStringLiteral(".Rpt");
    d.tituloExclusao = QString::fromUtf8(tituloExclusao);
    d.tiposCritica = {tr, tr + 1, tr + 2};
    return d;
}

// The tables of a bill folder: header, fee, expense and service lines.
struct TabelasConta {
    const char* cabecalho;
    const char* honorarios;
    const char* despesas;
    const char* servicos;
};

// iTipo 0 picks the hospital tables; any other value picks the ambulatory ones.
TabelasConta Tabelas(const DefAcoesPasta& d) {
    if (d.iTipo == 0)
        return {"ContaHospitalar", "HonorariosHosp", "DespesasHosp", "ServicosHosp"};
    return {"ContaAmbulatorial", "HonorariosAmbu", "DespesasAmbu", "ServicosAmbu"};
}

// The line table of a note record type (fixed names only).
QString TabelaLinhas(int tr) {
    // Only types 25, 35 and 55 have a line table; any other raises ErroInterno.
    switch (tr) {
    case 25:
        return QStringLiteral("NotaLan25");
    case 35:
        return QStringLiteral("NotaLan35");
    case 55:
        return QStringLiteral("NotaLan55");
    default:
        LancaErro(erros::ErroInterno, QStringLiteral("tipo de nota %1").arg(tr));
    }
}

const DefAcoesPasta& Exige(const QString& pasta) {
    const DefAcoesPasta* d = AcoesDaPasta(pasta);
    if (!d)
        LancaErro(erros::ErroInterno, QStringLiteral("pasta ") + pasta);
    return *d;
}

// Surrounding spaces are ignored, so " 12 " gives 12; "12a" or an empty text raises
// TipoIncompativel.
qint64 Numero(const QString& texto) {
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        LancaErro(erros::TipoIncompativel);
    return v;
}

// Pads with zeros to n digits without cutting: (7, 2) gives "07" and (123, 2) gives "123".
QString Digitos(qint64 v, int n) {
    return QString::number(v).rightJustified(n, QLatin1Char('0'));
}

// CopiaNotaNoBanco reads the result as the number of rows the statement touched.
int executa(const QString& sql, const Parametros& p = {}) {
    return bdPrestador.executa(sql, p);
}

// A stored CPF or CNPJ read as the text of its digits (REAL columns hold it as a number).
QString CgcTexto(const char* coluna) {
    // printf('%.0f') writes a REAL without its decimal part, so 12345678901.0 reads as
    // "12345678901"; NULL stays NULL.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN typeof(%1) = 'real' THEN printf('%.0f', %1) "
                          "ELSE CAST(%1 AS TEXT) END")
        .arg(QString::fromLatin1(coluna));
}

} // namespace

const QList<DefAcoesPasta>& AcoesPastas() {
    // Built once on first use; AcoesDaPasta returns pointers into this list, which stay valid for
    // the program's life.
    static const QList<DefAcoesPasta> t = {
        Nota("ConsultaMedica", 25, "Consulta Médica", 3, "frmConsultaM1", "frmGeraDiscoConsulta",
             "Ação_RelacaoConsulta", "Relação Consultas Médicas", "RelacaoConsulta.Rpt",
             "Exclusão de Consulta Médica"),
        Nota("ProntoAtendimento", 55, "Pronto Atendimento", 5, "frmProntoAtendimentoM1",
             "frmGeraDiscoProntoAtendimento", "Ação_RelacaoProntoAtendimento", "Relação Pronto Atendimento",
             "RelacaoProntoAtendimento.Rpt", "Exclusão de Pronto Atendimento"),
        Nota("AtendimentoComplementar", 35, "Atendimento Complementar", 5, "frmAtendComplM1",
             "frmGeraDiscoAtendimentoComplementar", "Ação_RelacaoAtendimentoComplementar",
             "Relação Atendimento Complementar", "RelacaoAtendimentoComplementar.Rpt",
             "Exclusão de Atendimentos Complementares"),
        Conta("ContaHospitalar", 75, 0, "Conta Hospitalar", "Exclusão de Contas Hospitalares"),
        Conta("ContaAmbulatorial", 85, 1, "Conta Ambulatorial", "Exclusão de Conta Ambulatorial"),
    };
    return t;
}

const DefAcoesPasta* AcoesDaPasta(const QString& pasta) {
    for (const DefAcoesPasta& d : AcoesPastas()) {
        if (d.pasta == pasta)
            return &d;
    }
    return nullptr;
}

qint64 LoteDaTag(const QString& tag) {
    return Numero(tag);
}

ChaveContaPasta ChaveContaDaTag(const QString& tag) {
    // The parts are split by Chr128. There must be at least three, and the first must start with
    // 'p', whose last four characters are the year. ["p0099", "3", "12"] gives year 99, month 3,
    // number 12.
    const QStringList partes = tag.split(Chr128());
    if (partes.size() < 3 || !partes[0].startsWith(QLatin1Char('p')))
        LancaErro(erros::TipoIncompativel);
    ChaveContaPasta c;
    c.ano = Numero(partes[0].right(4));
    c.mes = Numero(partes[1]);
    c.numero = Numero(partes[2]);
    return c;
}

// ---------------------------------------------------------------------------------------

void ExcluiItens(const QString& pasta, const QStringList& tags) {
    // An unknown folder raises before any tag is read.
    const DefAcoesPasta& d = Exige(pasta);
    // Every key is read before anything is deleted: a bad tag deletes nothing.
    QList<qint64> lotes;
    QList<ChaveContaPasta> contas;
    for (const QString& t : tags) {
        if (d.conta)
            contas << ChaveContaDaTag(t);
        else
            lotes << LoteDaTag(t);
    }
    // The transaction opens only after all tags parsed.
    Transacao tr(wsPadrao);
    if (!d.conta) {
        // The line table is per note kind, but NotaDes holds every kind, so the header delete also
        // matches TR. Each lot loses its lines before its header.
        const QString linhas = QStringLiteral("DELETE FROM ") + TabelaLinhas(d.tr) +
                               QStringLiteral(" WHERE Tmp = 0 AND Lote = ?");
        const QString cabecalho = QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0 AND TR = ? AND Lote = ?");
        for (qint64 lote : lotes) {
            executa(linhas, {lote});
            executa(cabecalho, {d.tr, lote});
        }
    } else {
        const TabelasConta t = Tabelas(d);
        for (const ChaveContaPasta& c : contas) {
            // A bill's fee, expense and service lines go before its header.
            for (const char* tabela : {t.honorarios, t.despesas, t.servicos, t.cabecalho}) {
                executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) +
                            QStringLiteral(" WHERE Ano = ? AND Mes = ? AND Numero = ? AND Tmp = 0"),
                        {c.ano, c.mes, c.numero});
            }
        }
    }
    tr.confirma();
}

// ---------------------------------------------------------------------------------------

std::optional<NotaOrigem> LeNotaOrigem(int tr, qint64 lote) {
    // Returns nullopt when no NotaDes row with Tmp 0 matches the type and lot.
    Consulta c = bdPrestador.instantaneo(
        QStringLiteral("SELECT Ano, Mes, Numero FROM NotaDes WHERE TR = ? AND Lote = ? AND Tmp = 0"),
        {tr, lote});
    if (c.fim())
        return std::nullopt;
    NotaOrigem n;
    n.ano = c.inteiro(QStringLiteral("Ano"), 0);
    n.mes = c.inteiro(QStringLiteral("Mes"), 0);
    n.numero = c.inteiro(QStringLiteral("Numero"), 0);
    c.fecha();
    return n;
}

QString PerguntaCopiaNota(const NotaOrigem& n) {
    return QStringLiteral("Deseja copiar as informações da nota ") + QString::number(n.numero) +
           QStringLiteral(" de ") + Digitos(n.mes, 2) + QLatin1Char('/') + QString::number(n.ano) +
           QStringLiteral(" para uma nova nota?") + QStringLiteral("\r\n\r\n") +
           QStringLiteral(
               "Esta cópia é útil caso você queira lançar uma nova nota que tenha muitas informações "
               "parecidas com alguma nota já existente.") +
           QStringLiteral("\r\n") +
           QStringLiteral("Com isso não é necessário digitar toda a nota, apenas deve-se alterar as "
                          "informações necessárias na nova nota criada.");
}

// Type 25 numbers have three digits and the others five, as in digitosPesquisa.
int NumeroMaximoNota(int tr) {
    return tr == 25 ? 999 : 99999;
}

// Checks the month's highest number against the kind's limit, then inserts the header copy and
// reads it back by its rowid. It then copies the lines under the new lot in Sequencia order and
// confirms. A refusal returns early with only recusa set.
NotaCopiada CopiaNotaNoBanco(int tr, qint64 lote) {
    const QString tabela = TabelaLinhas(tr);
    Transacao t(wsPadrao);
    // The copy takes the next number of the note's month: a month already at its kind's last
    // number gets no copy.
    {
        Consulta m = bdPrestador.instantaneo(
            QStringLiteral(
                "SELECT S.Ano, S.Mes, (SELECT COALESCE(MAX(N.Numero), 0) FROM NotaDes N WHERE N.Tmp "
                "= 0 AND N.TR = S.TR AND N.Ano = S.Ano AND N.Mes = S.Mes) AS Maior FROM NotaDes S "
                "WHERE S.TR = ? AND S.Lote = ? AND S.Tmp = 0"),
            {tr, lote});
        // Example: a type 25 month that already has note 999 gets a refusal naming that month and
        // 999.
        if (!m.fim() && m.inteiro(QStringLiteral("Maior"), 0) >= NumeroMaximoNota(tr)) {
            NotaCopiada r;
            r.recusa = QStringLiteral("Não foi possível copiar a nota, pois o período ") +
                       Digitos(m.inteiro(QStringLiteral("Mes"), 0), 2) + QLatin1Char('/') +
                       QString::number(m.inteiro(QStringLiteral("Ano"), 0)) +
                       QStringLiteral(" já tem a nota de número ") + QString::number(NumeroMaximoNota(tr)) +
                       QStringLiteral(", o maior número dessa espécie de nota.");
            return r;
        }
    }
    // The new number and lot are read by the insert itself, which holds the write lock: no
    // other workstation can take them between the reading and the writing.
    const int n = executa(
        QStringLiteral(
            "INSERT INTO NotaDes (TR, Tmp, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal) "
            "SELECT S.TR, S.Tmp, S.Ano, S.Mes, "
            "(SELECT COALESCE(MAX(N.Numero), 0) + 1 FROM NotaDes N WHERE N.Tmp = 0 AND N.TR = S.TR AND "
            "N.Ano = S.Ano AND N.Mes = S.Mes), "
            "(SELECT COALESCE(MAX(L.Lote), 0) + 1 FROM NotaDes L WHERE L.Tmp = 0 AND L.TR = S.TR), "
            "S.ValorMatMed, S.ValorTotal FROM NotaDes S WHERE S.TR = ? AND S.Lote = ? AND S.Tmp = 0"),
        {tr, lote});
    // No inserted row means the source note was gone when the insert ran.
    if (n == 0)
        throw Erro(erros::SemRegistroAtual, QStringLiteral("A nota a copiar não existe mais."));
    // ultimoId is read right after the insert, before any other statement, so it is the new
    // header's row.
    Consulta c =
        bdPrestador.instantaneo(QStringLiteral("SELECT Ano, Mes, Numero, Lote FROM NotaDes WHERE rowid = ?"),
                                {bdPrestador.ultimoId()});
    NotaCopiada r;
    r.ano = c.inteiro(QStringLiteral("Ano"), 0);
    r.mes = c.inteiro(QStringLiteral("Mes"), 0);
    r.numero = c.inteiro(QStringLiteral("Numero"), 0);
    r.lote = c.inteiro(QStringLiteral("Lote"), 0);
    c.fecha();
    QString colunas;
    // The default takes type 55, since TabelaLinhas above already refused every type but 25, 35
    // and 55.
    switch (tr) {
    case 25:
        colunas = QStringLiteral("Sequencia, Nome, Matricula, Dia");
        break;
    case 35:
        colunas = QStringLiteral(
            "Sequencia, Nome, Matricula, TipoSolic, CodigoSolic, Dia, CodigoAtend, Quantidade, arquivoPDF");
        break;
    default:
        colunas =
            QStringLiteral("Sequencia, Nome, Matricula, Dia, CodigoAtend, Quantidade, ValorMatMed, CGC");
        break;
    }
    // The first parameter puts the new lot on each copy; the second selects the source lot's
    // lines.
    executa(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (Lote, Tmp, ") + colunas +
                QStringLiteral(") SELECT ?, Tmp, ") + colunas + QStringLiteral(" FROM ") + tabela +
                QStringLiteral(" WHERE Tmp = 0 AND Lote = ? ORDER BY Sequencia"),
            {r.lote, lote});
    t.confirma();
    return r;
}

QString MensagemNotaCopiada(const NotaCopiada& n) {
    return QStringLiteral("Foi criada a nota ") + QString::number(n.numero) + QStringLiteral(" de ") +
           Digitos(n.mes, 2) + QLatin1Char('/') + QString::number(n.ano) + QLatin1Char('.');
}

// Year padded to 4 digits, month to 2, number to 3 for type 25 and 5 otherwise.
QStringList ColunasNotaCopiada(int tr, const NotaCopiada& n) {
    return {Digitos(n.ano, 4), Digitos(n.mes, 2), Digitos(n.numero, tr == 25 ? 3 : 5)};
}

// ---------------------------------------------------------------------------------------

void PreparaRelacaoNotas(int tr, const QList<qint64>& lotes) {
    // The statement is chosen before the transaction, so an unknown type raises ErroInterno with
    // TempRelacao untouched. TempRelacao is then emptied and filled lot by lot. In each statement,
    // the first parameter is the provider's CGC and the second the lot.
    QString sql;
    switch (tr) {
    case 25:
        sql = QStringLiteral(
            "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Sequencia, Nome, Matricula, Dia, CGC) "
            "SELECT Des.TR, Des.Ano, Des.Mes, Des.Numero, Des.Lote, Lan.Sequencia, Lan.Nome, Lan.Matricula, "
            "Lan.Dia, ? FROM NotaDes AS Des JOIN NotaLan25 AS Lan ON Des.Lote = Lan.Lote AND Des.Tmp = "
            "Lan.Tmp "
            "WHERE Des.TR = 25 AND Des.Tmp = 0 AND Des.Lote = ? ORDER BY Lan.Sequencia");
        break;
    case 55:
        sql = QStringLiteral(
            "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Quantidade, ValorTotal, TotalMatMed, "
            "QuantLanc, QuantMatr, Sequencia, Nome, Matricula, Dia, CodigoAtend, ValorMatMed, CGCLancamento, "
            "CGC, Transmitido) "
            "SELECT Des.TR, Des.Ano, Des.Mes, Des.Numero, Des.Lote, Lan.Quantidade, Des.ValorTotal, "
            "(SELECT SUM(L.ValorMatMed) FROM NotaLan55 L WHERE L.Lote = Des.Lote AND L.Tmp = 0), "
            "(SELECT COUNT(*) FROM NotaLan55 L WHERE L.Lote = Des.Lote AND L.Tmp = 0), "
            "(SELECT COUNT(DISTINCT L.Matricula) FROM NotaLan55 L WHERE L.Lote = Des.Lote AND L.Tmp = 0), "
            "Lan.Sequencia, Lan.Nome, Lan.Matricula, Lan.Dia, Lan.CodigoAtend, Lan.ValorMatMed, Lan.CGC, ?, "
            "Lan.Transmitido FROM NotaDes AS Des JOIN NotaLan55 AS Lan ON Des.Lote = Lan.Lote AND Lan.Tmp = "
            "0 "
            "WHERE Des.TR = 55 AND Des.Tmp = 0 AND Des.Lote = ? ORDER BY Lan.Sequencia");
        break;
    case 35:
        sql = QStringLiteral(
            "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Quantidade, ValorTotal, TotalMatMed, "
            "QuantLanc, QuantMatr, Sequencia, Nome, Matricula, Dia, CodigoAtend, CGC, TipoSolicitante, "
            "CodigoSolicitante, Transmitido) "
            "SELECT Des.TR, Des.Ano, Des.Mes, Des.Numero, Des.Lote, Lan.Quantidade, Des.ValorTotal, "
            "Des.ValorMatMed, "
            "(SELECT COUNT(*) FROM NotaLan35 L WHERE L.Lote = Des.Lote AND L.Tmp = 0), "
            "(SELECT COUNT(DISTINCT L.Matricula) FROM NotaLan35 L WHERE L.Lote = Des.Lote AND L.Tmp = 0), "
            "Lan.Sequencia, Lan.Nome, Lan.Matricula, Lan.Dia, Lan.CodigoAtend, ?, Lan.TipoSolic, "
            "Lan.CodigoSolic, Lan.Transmitido FROM NotaDes AS Des JOIN NotaLan35 AS Lan ON Des.Lote = "
            "Lan.Lote "
            "AND Lan.Tmp = 0 WHERE Des.TR = 35 AND Des.Tmp = 0 AND Des.Lote = ? ORDER BY Lan.Sequencia");
        break;
    default:
        LancaErro(erros::ErroInterno, QStringLiteral("tipo de nota %1").arg(tr));
    }
    Transacao t(wsPadrao);
    executa(QStringLiteral("DELETE FROM TempRelacao"));
    QSet<qint64> feitos;
    for (qint64 lote : lotes) {
        // A lot listed twice is inserted once.
        if (feitos.contains(lote))
            continue;
        feitos.insert(lote);
        executa(sql, {sCGCPrestador, lote});
    }
    t.confirma();
}

// Empties TempRelacaoConta and runs three inserts for each distinct bill: fees, expenses and
// services, with the kind's tr, tr+1 and tr+2 written as record type. A non-bill folder raises
// ErroInterno.
void PreparaRelacaoContas(const QString& pasta, const QList<ChaveContaPasta>& contas) {
    const DefAcoesPasta& d = Exige(pasta);
    if (!d.conta)
        LancaErro(erros::ErroInterno, QStringLiteral("pasta ") + pasta);
    const TabelasConta tb = Tabelas(d);
    const QString trHon = QString::number(d.tr);
    const QString trDes = QString::number(d.tr + 1);
    const QString trSer = QString::number(d.tr + 2);
    const QString cabeca = QStringLiteral(
        "INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
        "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Auxiliares, ViasAcesso, Urgencia, Valor");
    // Month and day of DataInicio as integers; %1 is the table alias.
    const QString mesInicio = QStringLiteral("CAST(strftime('%m', %1.DataInicio) AS INTEGER), "
                                             "CAST(strftime('%d', %1.DataInicio) AS INTEGER)");
    // Fees start from the bill header with a LEFT JOIN, so a bill with no fee lines still gives
    // one row with sheet "00" and sequence 0. Expenses and services start from their own line
    // tables, so a bill without such lines gives none.
    const QString honorarios =
        cabeca + QStringLiteral(", DsHonorario) SELECT C.Ano, printf('%02d', C.Mes), C.Numero, '") + trHon +
        QStringLiteral("', '00', COALESCE(H.Sequencia, 0), ") + mesInicio.arg(QStringLiteral("H")) +
        QStringLiteral(", H.CodigoHonorario, H.Dias, H.OcorrDia, ") + CgcTexto("H.CGCCPF") +
        QStringLiteral(", H.Auxiliar, H.ViasAcesso, H.Urgencia, H.Valor, Th.DsHonorario FROM ") +
        QString::fromLatin1(tb.cabecalho) + QStringLiteral(" C LEFT JOIN ") +
        QString::fromLatin1(tb.honorarios) +
        QStringLiteral(" H ON C.Tmp = H.Tmp AND C.Ano = H.Ano AND C.Mes = H.Mes AND C.Numero = H.Numero "
                       "LEFT JOIN TabHonorario Th ON H.CodigoHonorario = Th.CdHonorario "
                       "WHERE C.Tmp = 0 AND C.Ano = ? AND C.Mes = ? AND C.Numero = ? ORDER BY H.Sequencia");
    // The drug's description goes to Apr_Desc and the presentation's to Med_Desc, as the bill
    // relation layouts and the external file's report read them.
    const QString despesas =
        cabeca +
        QStringLiteral(", BI_Labo, BI_Medi, BI_Apre, DsDespesa, Apr_Desc, Med_Desc) SELECT C.Ano, "
                       "printf('%02d', C.Mes), C.Numero, '") +
        trDes + QStringLiteral("', printf('%02d', C.Folha), C.Sequencia, ") +
        mesInicio.arg(QStringLiteral("C")) + QStringLiteral(", C.CodigoDespesa, C.Dias, C.OcorrDia, ") +
        CgcTexto("C.CGCCPF") +
        QStringLiteral(", NULL, NULL, C.Urgencia, C.Valor, C.BI_Labo, C.BI_Medi, C.BI_Apre, Td.DsDespesa, "
                       "Ab.Med_Desc, Aa.Apr_Desc FROM ") +
        QString::fromLatin1(tb.despesas) +
        QStringLiteral(
            " C LEFT JOIN TabDespesa Td ON C.CodigoDespesa = Td.CdDespesa "
            "LEFT JOIN AbaPrecSol Aps ON C.BI_Labo = Aps.CodLabo AND C.BI_Medi = Aps.CodMedi AND "
            "C.BI_Apre = Aps.CodApre LEFT JOIN AbaMedi Ab ON Aps.CodMedi = Ab.Med_Codi "
            "LEFT JOIN AbaApre Aa ON Aps.CodApre = Aa.Apr_Codi "
            "WHERE C.Tmp = 0 AND C.Ano = ? AND C.Mes = ? AND C.Numero = ? ORDER BY C.Folha, C.Sequencia");
    const QString servicos =
        cabeca + QStringLiteral(", DsHonorario) SELECT C.Ano, printf('%02d', C.Mes), C.Numero, '") + trSer +
        QStringLiteral("', printf('%02d', C.Folha), C.Sequencia, ") + mesInicio.arg(QStringLiteral("C")) +
        QStringLiteral(", C.CodigoServico, C.Dias, C.OcorrDia, ") + CgcTexto("C.CGCCPF") +
        QStringLiteral(", NULL, NULL, C.Urgencia, C.Valor, Th.DsHonorario FROM ") +
        QString::fromLatin1(tb.servicos) +
        QStringLiteral(
            " C LEFT JOIN TabHonorario Th ON C.CodigoServico = Th.CdHonorario "
            "WHERE C.Tmp = 0 AND C.Ano = ? AND C.Mes = ? AND C.Numero = ? ORDER BY C.Folha, C.Sequencia");

    Transacao t(wsPadrao);
    executa(QStringLiteral("DELETE FROM TempRelacaoConta"));
    QList<ChaveContaPasta> feitas;
    for (const ChaveContaPasta& c : contas) {
        // ChaveContaPasta values are compared with ==, so a bill listed twice is inserted once.
        if (feitas.contains(c))
            continue;
        feitas << c;
        for (const QString* sql : {&honorarios, &despesas, &servicos})
            executa(*sql, {c.ano, c.mes, c.numero});
    }
    t.confirma();
}

// Joins every HonMtMd value of the record type with commas; no rows gives an empty string.
QString ListaCodigosMatMed(int tr) {
    QStringList codigos;
    Consulta c = bdCustomiza.consulta(
        QStringLiteral("SELECT Valor FROM ConfigDados WHERE TR = ? AND DescrDado = 'HonMtMd'"), {tr});
    for (; !c.fim(); c.proxima())
        codigos << c.texto(QStringLiteral("Valor"), QString());
    c.fecha();
    return codigos.join(QLatin1Char(','));
}

// Keeps only the digits. More than 11 digits take the CNPJ mask, otherwise the CPF mask. The mask
// is filled from the right, and missing leading digits become 0. "12345678901" gives
// "123.456.789-01", "123" gives "000.000.001-23", and digits beyond the mask's 14 are dropped from
// the left. No digits gives an empty string.
QString MascaraCpfCnpj(const QString& digitos) {
    QString d;
    for (const QChar ch : digitos) {
        if (ch.isDigit())
            d += ch;
    }
    if (d.isEmpty())
        return {};
    const QString mascara =
        d.size() > 11 ? QStringLiteral("@@.@@@.@@@/@@@@-@@") : QStringLiteral("@@@.@@@.@@@-@@");
    QString r = mascara;
    qsizetype k = d.size() - 1;
    for (qsizetype i = r.size() - 1; i >= 0; --i) {
        if (r[i] != QLatin1Char('@'))
            continue;
        r[i] = k >= 0 ? d[k--] : QLatin1Char('0');
    }
    return r;
}

// The four provider formulas go to every report. Bills add the material-and-drug code lists of
// their expense and service types, for instance CodMatMed76 and CodMatMed77 for the hospital bill.
QList<FormulaRelacao> FormulasRelacao(const DefAcoesPasta& d) {
    QList<FormulaRelacao> f = {
        {QStringLiteral("CodPrestador"), QString::number(lNumeroPrestador)},
        {QStringLiteral("NomePrestador"), sNomePrestador},
        {QStringLiteral("CPFPrestador"), MascaraCpfCnpj(sCGCPrestador)},
        {QStringLiteral("TipoPrestador"), QString::number(iTipoPrestador)},
    };
    if (d.conta) {
        f << FormulaRelacao{QStringLiteral("CodMatMed%1").arg(d.tr + 1), ListaCodigosMatMed(d.tr + 1)};
        f << FormulaRelacao{QStringLiteral("CodMatMed%1").arg(d.tr + 2), ListaCodigosMatMed(d.tr + 2)};
    }
    return f;
}

// ---------------------------------------------------------------------------------------

bool OcorrenciaDaPasta(const DefAcoesPasta& d, const QVariant& tr, const QString& arquivo) {
    bool ok = false;
    // A record type that reads as a nonzero number decides by tiposCritica. A null, blank, zero or
    // non-numeric one falls back to the file name ending in ".0" plus the kind's tr, such as
    // ".025", ignoring case.
    const qint64 n = tr.isNull() ? 0 : tr.toString().trimmed().toLongLong(&ok);
    if (ok && n != 0)
        return d.tiposCritica.contains(int(n));
    return arquivo.trimmed().endsWith(QStringLiteral(".0%1").arg(d.tr), Qt::CaseInsensitive);
}

QString TextoSemOcorrencias(const DefAcoesPasta& d) {
    // The kind's name is what follows the fixed prefix of legendaCritica, for instance "Consulta
    // Médica".
    return QStringLiteral("A última crítica não deixou ocorrências de arquivos de ") +
           d.legendaCritica.mid(QStringLiteral("Relatório de Crítica de ").size()) + QLatin1Char('.');
}

} // namespace zub
