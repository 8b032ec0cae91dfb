// The rules of the bill files (".075", ".085") in the load of the relation report: each bill
// designativo becomes a temporary bill, each fee, expense and service line a temporary line
// of the last bill read; sheet designativos and records of other types are passed over.
#include "program/core/rotinas/FuncoesTexto.h"
#include "program/reports/CamposArquivo.h"
#include "program/reports/Carga.h"

#include "program/core/bd/Bancos.h"

namespace zub::relatorios {
namespace {

namespace Des = smh::DesignativoConta;
namespace Lan = smh::LancamentoConta;

// One bill kind: its record type and the four tables its rows go to. Sql fills every statement
// template of this file from it, and CargaContas keeps a reference to one of the two constants
// below.
struct Tabelas {
    int tr; // the bill's record type; expense and service are tr + 1 and tr + 2
    // Table names put in place of {conta}, {hon}, {desp} and {serv}; they are pasted into the SQL
    // text as they are, not bound.
    const char* conta;
    const char* honorarios;
    const char* despesas;
    const char* servicos;
    // Chooses which fields numero and numeroFolha read strictly, and the caption and layout of the
    // report.
    bool hospitalar;
};

// With tr 75, {tr}, {trd} and {trs} become 75, 76 and 77; the ambulatory kind gives 85, 86 and 87.
const Tabelas Hospitalar{75, "ContaHospitalar", "HonorariosHosp", "DespesasHosp", "ServicosHosp", true};
const Tabelas Ambulatorial{85, "ContaAmbulatorial", "HonorariosAmbu", "DespesasAmbu", "ServicosAmbu", false};

// Each placeholder is replaced together with its braces, so replacing {tr} leaves {trd} and {trs}
// intact; a template without placeholders comes back unchanged.
QString Sql(const char* modelo, const Tabelas& t) {
    return QString::fromLatin1(modelo)
        .replace(QLatin1String("{conta}"), QLatin1String(t.conta))
        .replace(QLatin1String("{hon}"), QLatin1String(t.honorarios))
        .replace(QLatin1String("{desp}"), QLatin1String(t.despesas))
        .replace(QLatin1String("{serv}"), QLatin1String(t.servicos))
        .replace(QLatin1String("{tr}"), QString::number(t.tr))
        .replace(QLatin1String("{trd}"), QString::number(t.tr + 1))
        .replace(QLatin1String("{trs}"), QString::number(t.tr + 2));
}

// The line's key is its bill's: the same copy, period and number.
#define ZUB_CHAVE(l)                                                                                         \
    " " l ".Tmp = c.Tmp AND " l ".Ano = c.Ano AND " l ".Mes = c.Mes AND " l ".Numero = c.Numero"

// Starts from the bills with a LEFT JOIN, so a temporary bill with no fee lines still gives one
// row, with Sequencia 0 and its line columns null. The month is padded to two digits (7 gives
// '07'), and the double cast drops the CGCCPF's leading zeros ('000123' gives '123').
const char* const StagingHonorarios =
    "INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
    "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Auxiliares, ViasAcesso, Urgencia, Valor, DsHonorario) "
    "SELECT c.Ano, printf('%02d', c.Mes), c.Numero, '{tr}', '00', COALESCE(h.Sequencia, 0), "
    "CAST(strftime('%m', h.DataInicio) AS INTEGER), CAST(strftime('%d', h.DataInicio) AS INTEGER), "
    "h.CodigoHonorario, h.Dias, h.OcorrDia, CAST(CAST(h.CGCCPF AS INTEGER) AS TEXT), h.Auxiliar, "
    "h.ViasAcesso, h.Urgencia, h.Valor, t.DsHonorario "
    "FROM {conta} c LEFT JOIN {hon} h ON" ZUB_CHAVE(
        "h") " LEFT JOIN TabHonorario t ON t.CdHonorario = h.CodigoHonorario WHERE c.Tmp = 1";

// Apr_Desc receives the medicine's description and Med_Desc the presentation's: the
// relation layouts read them so and label them by what they hold.
const char* const StagingDespesas =
    "INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
    "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Auxiliares, ViasAcesso, Urgencia, Valor, BI_Labo, BI_Medi, "
    "BI_Apre, DsDespesa, Apr_Desc, Med_Desc) "
    "SELECT d.Ano, printf('%02d', d.Mes), d.Numero, '{trd}', printf('%02d', d.Folha), d.Sequencia, "
    "CAST(strftime('%m', d.DataInicio) AS INTEGER), CAST(strftime('%d', d.DataInicio) AS INTEGER), "
    "d.CodigoDespesa, d.Dias, d.OcorrDia, d.CGCCPF, NULL, NULL, d.Urgencia, d.Valor, d.BI_Labo, d.BI_Medi, "
    "d.BI_Apre, td.DsDespesa, m.Med_Desc, a.Apr_Desc "
    "FROM {desp} d JOIN {conta} c ON" ZUB_CHAVE(
        "d") " LEFT JOIN TabDespesa td ON td.CdDespesa = d.CodigoDespesa"
             " LEFT JOIN AbaPrecSol ps ON ps.CodLabo = d.BI_Labo AND ps.CodMedi = d.BI_Medi AND ps.CodApre = "
             "d.BI_Apre"
             " LEFT JOIN AbaMedi m ON m.Med_Codi = ps.CodMedi LEFT JOIN AbaApre a ON a.Apr_Codi = ps.CodApre"
             " WHERE d.Tmp = 1";

// Joined with the bill, so only lines of a temporary bill give rows; a service's description is
// looked up in TabHonorario by its code and lands in DsHonorario, as a fee's does.
const char* const StagingServicos =
    "INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
    "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Auxiliares, ViasAcesso, Urgencia, Valor, DsHonorario) "
    "SELECT s.Ano, printf('%02d', s.Mes), s.Numero, '{trs}', printf('%02d', s.Folha), s.Sequencia, "
    "CAST(strftime('%m', s.DataInicio) AS INTEGER), CAST(strftime('%d', s.DataInicio) AS INTEGER), "
    "s.CodigoServico, s.Dias, s.OcorrDia, CAST(CAST(s.CGCCPF AS INTEGER) AS TEXT), NULL, NULL, s.Urgencia, "
    "s.Valor, t.DsHonorario "
    "FROM {serv} s JOIN {conta} c ON" ZUB_CHAVE(
        "s") " LEFT JOIN TabHonorario t ON t.CdHonorario = s.CodigoServico WHERE s.Tmp = 1";

#undef ZUB_CHAVE

// The three parts of the Brasíndice code of an expense line, by the layout the line is in.
struct Brasindice {
    // Text as cut from the line; in the ten-character case the second and third parts get a
    // leading blank.
    QString labo, medi, apre;
};

// The layouts are tried in order: a Brasíndice field of exactly ten characters once trimmed, then
// the older layout, then the current one, where only the laboratory's width depends on its value.
Brasindice CodigoBrasindice(std::string_view l) {
    namespace Antigo = smh::LancamentoContaAntigo;
    namespace Atual = smh::LancamentoConta;
    if (Texto(Trecho(l, Antigo::Brasindice)).trimmed().size() == 10)
        return {Texto(Trecho(l, Antigo::Brasindice10Labo)),
                QLatin1Char(' ') + Texto(Trecho(l, Antigo::Brasindice10Medi)),
                QLatin1Char(' ') + Texto(Trecho(l, Antigo::Brasindice10Apre))};
    // The older layout: nothing but blanks from its filler on.
    bool antigo = true;
    // A line ending before the filler yields an empty range, so the loop does not run and the line
    // counts as the older layout.
    for (char c : l.size() >= std::size_t(Antigo::Filler.inicio) ? l.substr(Antigo::Filler.inicio - 1)
                                                                 : std::string_view())
        antigo = antigo && (c == ' ' || c == '\t');
    if (antigo)
        return {Texto(Trecho(l, Antigo::BrasindiceLabo)), Texto(Trecho(l, Antigo::BrasindiceMedi)),
                Texto(Trecho(l, Antigo::BrasindiceApre))};
    // A laboratory below 1000 is taken without its leading zero.
    constexpr smh::Campo Labo3 = smh::Parte(Atual::BrasindiceLabo, 1, 3);
    // Example: '0123' reads 123, below 1000, so the three-character part gives '123'; '1234' keeps
    // all four.
    const bool quatro = NumeroLeniente(Trecho(l, Atual::BrasindiceLabo)) >= 1000;
    return {Texto(Trecho(l, quatro ? Atual::BrasindiceLabo : Labo3)), Texto(Trecho(l, Atual::BrasindiceMedi)),
            Texto(Trecho(l, Atual::BrasindiceApre))};
}

// Lines attach to the last bill designativo of this kind that was read: conta stores its year,
// month and number, and each later fee, expense or service line reuses them as its key.
class CargaContas : public Carga {
public:
    explicit CargaContas(const Tabelas& t) : m_t(t) {}

    // Must run before registro: it creates the four insert statements the record methods use, and
    // it clears m_temConta so that a line read before any bill of this kind ends the load as
    // corrupt. The line tables are emptied before the bill table.
    void apaga() override {
        for (const char* tabela : {m_t.honorarios, m_t.despesas, m_t.servicos, m_t.conta})
            bdPrestador.executa(QStringLiteral("DELETE FROM %1 WHERE Tmp = 1").arg(QLatin1String(tabela)));
        m_conta.emplace(bdPrestador,
                        Sql("INSERT INTO {conta} (Ano, Mes, Numero, Tmp, Dia, DataFim, Quantidade, "
                            "Matricula, Nome, TipoEntidade, CrmCro, MotivoCobranca, GuiaAtendimento, "
                            "CID) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            m_t));
        m_honorario.emplace(
            bdPrestador,
            Sql("INSERT INTO {hon} (Ano, Mes, Numero, Tmp, Sequencia, DataInicio, CodigoHonorario, "
                "Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                m_t));
        m_despesa.emplace(
            bdPrestador,
            Sql("INSERT INTO {desp} (Ano, Mes, Numero, Tmp, Folha, Sequencia, DataInicio, CodigoDespesa, "
                "Dias, OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF) "
                "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                m_t));
        m_servico.emplace(
            bdPrestador,
            Sql("INSERT INTO {serv} (Ano, Mes, Numero, Tmp, Folha, Sequencia, DataInicio, CodigoServico, "
                "Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                m_t));
        m_temConta = false;
    }

    bool registro(std::string_view l) override {
        // A Ref of '00' marks a designativo. Only one whose TR, read strictly (letters raise 13),
        // equals this kind's becomes a bill; others are skipped, and the lines after them still
        // join the last bill read.
        if (Trecho(l, Des::Ref) == "00") {
            if (Numero(Trecho(l, Des::TR), "TR") == m_t.tr)
                conta(l);
            return true;
        }
        if (!m_temConta)
            return false;
        const std::string_view tr = Trecho(l, Lan::TR);
        // The line's TR is compared as bytes with the digits of tr, tr + 1 and tr + 2. A value
        // padded with blanks or zeros therefore matches none, and the line is skipped while the
        // load goes on.
        const QByteArray tipo(tr.data(), qsizetype(tr.size()));
        if (tipo == QByteArray::number(m_t.tr))
            honorario(l);
        else if (tipo == QByteArray::number(m_t.tr + 1))
            despesa(l);
        else if (tipo == QByteArray::number(m_t.tr + 2))
            servico(l);
        return true;
    }

    bool temDados() override {
        // Counts temporary bills only: a file of bills without lines still has data.
        return bdPrestador.escalar(Sql("SELECT COUNT(*) FROM {conta} WHERE Tmp = 1", m_t)).toLongLong() > 0;
    }

    // ultimoSQL is set before each statement runs, so on an error it holds the failing one.
    void preparaStaging() override {
        for (const char* modelo : {StagingHonorarios, StagingDespesas, StagingServicos}) {
            const QString sql = Sql(modelo, m_t);
            ultimoSQL = sql;
            bdPrestador.executa(sql);
        }
    }
    QString tabelaStaging() const override { return QStringLiteral("TempRelacaoConta"); }

    // m_tipoPrestador stays null until conta stores a bill's TP; until then the header's type is
    // kept.
    void ajustaCabecalho(Cabecalho& c) override {
        if (!m_tipoPrestador.isNull())
            c.tipo = m_tipoPrestador;
    }

    // Selects temporary rows at 75 percent. The name goes through TrocaCaracteresInvalidos, and
    // the material and medicine codes are named by the expense and service types: CodMatMed76 and
    // CodMatMed77 for hospital bills.
    PedidoRelatorio relatorio(const Cabecalho& c) override {
        PedidoRelatorio p;
        p.legenda = m_t.hospitalar ? QStringLiteral("Relação Conta Hospitalar")
                                   : QStringLiteral("Relação Conta Ambulatorial");
        p.modelo = m_t.hospitalar ? QStringLiteral("RelacaoContaHospitalar.Rpt")
                                  : QStringLiteral("RelacaoContaAmbulatorial.Rpt");
        p.selecaoTmp = 1;
        p.zoom = 75;
        QString nome = c.nome;
        TrocaCaracteresInvalidos(nome);
        p.formulas = {{QStringLiteral("CodPrestador"), c.codigo},
                      {QStringLiteral("NomePrestador"), nome},
                      {QStringLiteral("CPFPrestador"), DocumentoDoCabecalho(c.cgc).formatado},
                      {QStringLiteral("TipoPrestador"), c.tipo},
                      {QStringLiteral("CodMatMed%1").arg(m_t.tr + 1), codigos(m_t.tr + 1)},
                      {QStringLiteral("CodMatMed%1").arg(m_t.tr + 2), codigos(m_t.tr + 2)}};
        return p;
    }

private:
    // The expense or service codes of the parametrisation that carry materials and medicines.
    static QString codigos(int tr) {
        // The Valor of each matching row, joined with commas: rows '10' and '20' give '10,20', and
        // none gives an empty string.
        QStringList r;
        for (const Linha& l : bdCustomiza.consulta(
                 QStringLiteral("SELECT Valor FROM ConfigDados WHERE TR = ? AND DescrDado = 'HonMtMd'"),
                 {tr}))
            r << l.texto(QStringLiteral("Valor"), QString());
        return r.join(QLatin1Char(','));
    }

    // Lenient in hospital bills, strict in ambulatory ones: a field '12AB' gives 12 in the first
    // and raises 13 naming `nome` in the second.
    qint64 numero(std::string_view campo, const char* nome) const {
        return m_t.hospitalar ? NumeroLeniente(campo) : Numero(campo, nome);
    }
    // Fee lines read leniently in hospital bills; expense and service lines in ambulatory ones.
    qint64 numeroFolha(std::string_view campo, const char* nome) const {
        return m_t.hospitalar ? Numero(campo, nome) : NumeroLeniente(campo);
    }

    // The bill's key is the start date's year and month plus its number, and the name column is
    // written as 30 blanks. The key and TP are kept only after the insert has run, so lines take
    // the key of the last bill inserted.
    void conta(std::string_view l) {
        const QDate inicio = data(l, Des::DataInicio, "DataInicio");
        const QDate fim = data(l, Des::DataFim, "DataFim");
        const qint64 num = numero(Trecho(l, Des::NroNota), "Numero");
        m_conta->executaCom(std::tuple{
            inicio.year(), inicio.month(), num, inicio.day(), fim,
            numero(Trecho(l, Des::QuantLanc), "Quantidade"), TextoCp1252{Trecho(l, Des::Matricula)},
            QString(30, QLatin1Char(' ')), TextoCp1252{Trecho(l, Des::TP)},
            TextoCp1252{Trecho(l, Des::CodigoPrest)}, TextoCp1252{Trecho(l, Des::MC)},
            numero(Trecho(l, Des::NroGA), "GuiaAtendimento"), TextoCp1252{Trecho(l, Des::CID)}});
        m_ano = inicio.year();
        m_mes = inicio.month();
        m_numero = num;
        m_temConta = true;
        m_tipoPrestador = Texto(Trecho(l, Des::TP));
    }

    // A ddmmyy date of the bill designativo: day and month strict, the year lenient.
    static QDate data(std::string_view l, const smh::Campo& campo, const char* nome) {
        // A year field of '99' gives 1999, '05' gives 2005, and a blank one reads 0 and gives
        // 2000. A day or month that is not digits, or a combination that is no calendar date,
        // raises 13.
        return DataDe(Numero(Trecho(l, smh::DiaDe(campo)), nome), Numero(Trecho(l, smh::MesDe(campo)), nome),
                      AnoDeDoisDigitos(NumeroLeniente(Trecho(l, smh::AnoDe(campo)))), nome);
    }

    // Day and month come from the line, read strictly; the year is always the bill's start year,
    // so day 31 with month 2 raises 13.
    QDate dataLinha(std::string_view l) const {
        return DataDe(Numero(Trecho(l, Lan::DiaInicio), "DataInicio"),
                      Numero(Trecho(l, Lan::MesInicio), "DataInicio"), m_ano, "DataInicio");
    }

    // Keyed by the last bill's year, month and number. CGCCPF is kept as its digits without
    // leading zeros, and the value is read leniently as reais.
    void honorario(std::string_view l) {
        m_honorario->executaCom(std::tuple{
            m_ano, m_mes, m_numero, numero(Trecho(l, Lan::Ref), "Sequencia"), dataLinha(l),
            TextoCp1252{Trecho(l, Lan::Codigo)}, NumeroLeniente(Trecho(l, Lan::Dias)),
            NumeroLeniente(Trecho(l, Lan::OcorrDias)), DigitosLenientes(Trecho(l, Lan::CGCCPF)),
            numero(Trecho(l, Lan::Aux), "Auxiliar"), numero(Trecho(l, Lan::ViasAcesso), "ViasAcesso"),
            numero(Trecho(l, Lan::Urgencia), "Urgencia"), MontanteLeniente(Trecho(l, Lan::Valor))});
    }

    // Folha, Sequencia and Urgencia are always strict, while Dias and OcorrDia follow numeroFolha;
    // the tuple's order matches the insert's placeholders, with the Brasíndice parts before
    // CGCCPF.
    void despesa(std::string_view l) {
        const Brasindice b = CodigoBrasindice(l);
        m_despesa->executaCom(std::tuple{
            m_ano, m_mes, m_numero, Numero(Trecho(l, Lan::Folha), "Folha"),
            Numero(Trecho(l, Lan::Ref), "Sequencia"), dataLinha(l), TextoCp1252{Trecho(l, Lan::Codigo)},
            numeroFolha(Trecho(l, Lan::Dias), "Dias"), numeroFolha(Trecho(l, Lan::OcorrDias), "OcorrDia"),
            MontanteLeniente(Trecho(l, Lan::Valor)), Numero(Trecho(l, Lan::Urgencia), "Urgencia"), b.labo,
            b.medi, b.apre, DigitosLenientes(Trecho(l, Lan::CGCCPF))});
    }

    // As despesa but without the Brasíndice code, so the tuple ends with CGCCPF after Urgencia.
    void servico(std::string_view l) {
        m_servico->executaCom(std::tuple{
            m_ano, m_mes, m_numero, Numero(Trecho(l, Lan::Folha), "Folha"),
            Numero(Trecho(l, Lan::Ref), "Sequencia"), dataLinha(l), TextoCp1252{Trecho(l, Lan::Codigo)},
            numeroFolha(Trecho(l, Lan::Dias), "Dias"), numeroFolha(Trecho(l, Lan::OcorrDias), "OcorrDia"),
            MontanteLeniente(Trecho(l, Lan::Valor)), Numero(Trecho(l, Lan::Urgencia), "Urgencia"),
            DigitosLenientes(Trecho(l, Lan::CGCCPF))});
    }

    const Tabelas& m_t;
    // Empty until apaga creates them; each is reused for every row of its table during the load.
    std::optional<Instrucao> m_conta, m_honorario, m_despesa, m_servico;
    // Set by the first bill of this kind since apaga; registro rejects lines while it is false.
    bool m_temConta = false;
    // The key of the last bill read, given to its lines.
    int m_ano = 0, m_mes = 0;
    qint64 m_numero = 0;
    QString m_tipoPrestador;
};

} // namespace

// Null for any kind but the two bill kinds; the load then has no rules for the file.
std::unique_ptr<Carga> CargaDeContas(TipoArquivo tipo) {
    switch (tipo) {
    case TipoArquivo::ContaHospitalar:
        return std::make_unique<CargaContas>(Hospitalar);
    case TipoArquivo::ContaAmbulatorial:
        return std::make_unique<CargaContas>(Ambulatorial);
    default:
        return nullptr;
    }
}

} // namespace zub::relatorios
