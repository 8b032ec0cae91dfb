// The rules of the note files (".025", ".035", ".055") in the load of the relation report:
// each designativo becomes a temporary note in NotaDes, numbered 1, 2, 3 in file order
// (its `Lote`), each other line a temporary line of that note in the kind's line table.
#include "program/reports/Carga.h"

#include "program/core/bd/Bancos.h"
#include "program/reports/CamposArquivo.h"

namespace zub::relatorios {
namespace {

// The beneficiary's name as stored by the entry forms: an apostrophe becomes "´".
QString Nome(std::string_view campo) {
    QString s = Texto(campo);
    s.replace(QLatin1Char('\''), QChar(0x00B4));
    return s;
}

int Ano(std::string_view campo, const char* nome) {
    return AnoDeDoisDigitos(Numero(campo, nome));
}

struct Regras {
    int tr;
    const char* apaga[2];
    const char* insereNota;
    const char* insereLinha;
    const char* staging;
};

// Staging rows of one kind: every temporary note of the kind joined with its temporary lines
// and with the provider's row; the provider's CNPJ or CPF as its digits.
#define ZUB_CGC_PRESTADOR "(SELECT CAST(CAST(CGC AS INTEGER) AS TEXT) FROM Prestador LIMIT 1)"

const Regras RegrasConsulta{
    25,
    {"DELETE FROM NotaLan25 WHERE Tmp = 1", "DELETE FROM NotaDes WHERE TR = 25 AND Tmp = 1"},
    "INSERT INTO NotaDes (TR, Tmp, Ano, Mes, Numero, Lote) VALUES (25, 1, ?, ?, ?, ?)",
    "INSERT INTO NotaLan25 (Lote, Tmp, Sequencia, Matricula, Nome, Dia) VALUES (?, 1, ?, ?, ?, ?)",
    "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Sequencia, Nome, Matricula, Dia, CGC) "
    "SELECT d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Sequencia, l.Nome, l.Matricula, l.Dia, " ZUB_CGC_PRESTADOR
    " FROM NotaDes d JOIN NotaLan25 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote"
    " WHERE d.TR = 25 AND d.Tmp = 1 ORDER BY d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Sequencia"};

const Regras RegrasComplementar{
    35,
    {"DELETE FROM NotaDes WHERE TR = 35 AND Tmp = 1", "DELETE FROM NotaLan35 WHERE Tmp = 1"},
    "INSERT INTO NotaDes (TR, Tmp, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal) "
    "VALUES (35, 1, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO NotaLan35 (Lote, Tmp, Sequencia, Nome, Matricula, TipoSolic, CodigoSolic, Dia, "
    "CodigoAtend, Quantidade) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Quantidade, ValorTotal, TotalMatMed, QuantLanc, "
    "QuantMatr, Sequencia, Nome, Matricula, Dia, CodigoAtend, CGC, TipoSolicitante, CodigoSolicitante, "
    "Transmitido) "
    "SELECT d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Quantidade, d.ValorTotal, d.ValorMatMed, q.QuantLanc, "
    "q.QuantMatr, l.Sequencia, l.Nome, l.Matricula, l.Dia, l.CodigoAtend, " ZUB_CGC_PRESTADOR
    ", l.TipoSolic, l.CodigoSolic, l.Transmitido"
    " FROM NotaDes d JOIN NotaLan35 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote"
    " JOIN (SELECT Lote, COUNT(*) AS QuantLanc, COUNT(DISTINCT Matricula) AS QuantMatr FROM NotaLan35"
    " WHERE Tmp = 1 GROUP BY Lote) q ON q.Lote = d.Lote"
    " WHERE d.TR = 35 AND d.Tmp = 1 ORDER BY d.Lote, l.Sequencia"};

const Regras RegrasProntoAtendimento{
    55,
    {"DELETE FROM NotaDes WHERE TR = 55 AND Tmp = 1", "DELETE FROM NotaLan55 WHERE Tmp = 1"},
    "INSERT INTO NotaDes (TR, Tmp, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal) "
    "VALUES (55, 1, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO NotaLan55 (Lote, Tmp, Sequencia, Nome, Matricula, Dia, CodigoAtend, Quantidade, "
    "ValorMatMed, CGC) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Quantidade, ValorTotal, TotalMatMed, QuantLanc, "
    "QuantMatr, Sequencia, Nome, Matricula, Dia, CodigoAtend, ValorMatMed, CGCLancamento, CGC, "
    "Transmitido) "
    "SELECT d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Quantidade, d.ValorTotal, q.SomaMatMed, q.QuantLanc, "
    "q.QuantMatr, l.Sequencia, l.Nome, l.Matricula, l.Dia, l.CodigoAtend, l.ValorMatMed, "
    "l.CGC, " ZUB_CGC_PRESTADOR ", l.Transmitido"
    " FROM NotaDes d JOIN NotaLan55 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote"
    " JOIN (SELECT Lote, COUNT(*) AS QuantLanc, COUNT(DISTINCT Matricula) AS QuantMatr,"
    " SUM(ValorMatMed) AS SomaMatMed FROM NotaLan55 WHERE Tmp = 1 GROUP BY Lote) q ON q.Lote = d.Lote"
    " WHERE d.TR = 55 AND d.Tmp = 1 ORDER BY d.Lote, l.Sequencia"};

#undef ZUB_CGC_PRESTADOR

class CargaNotas : public Carga {
public:
    CargaNotas(TipoArquivo tipo, const Regras& r) : m_tipo(tipo), m_r(r) {}

    void apaga() override {
        for (const char* sql : m_r.apaga)
            bdPrestador.executa(QString::fromLatin1(sql));
        m_notas = 0;
        m_nota.emplace(bdPrestador, QString::fromLatin1(m_r.insereNota));
        m_linha.emplace(bdPrestador, QString::fromLatin1(m_r.insereLinha));
    }

    bool registro(std::string_view l) override {
        if (l.substr(0, 2) == "00")
            designativo(l);
        else
            lancamento(l);
        return true;
    }

    bool temDados() override { return m_notas > 0; }

    void preparaStaging() override {
        const QString sql = QString::fromLatin1(m_r.staging);
        ultimoSQL = sql;
        bdPrestador.executa(sql);
    }
    QString tabelaStaging() const override { return QStringLiteral("TempRelacao"); }

    PedidoRelatorio relatorio(const Cabecalho& c) override {
        PedidoRelatorio p;
        const Documento doc = DocumentoDoCabecalho(c.cgc);
        switch (m_tipo) {
        case TipoArquivo::Consulta:
            p.legenda = QStringLiteral("Relação Consultas Médicas");
            p.modelo = QStringLiteral("RelacaoConsulta.Rpt");
            p.zoom = 75;
            break;
        case TipoArquivo::AtendimentoComplementar:
            p.legenda = QStringLiteral("Relação Atendimento Complementar");
            p.modelo = QStringLiteral("RelacaoAtendimentoComplementar.Rpt");
            break;
        default:
            p.legenda = QStringLiteral("Relação Pronto Atendimento");
            p.modelo = QStringLiteral("RelacaoProntoAtendimento.Rpt");
            p.zoom = 75;
            break;
        }
        p.formulas = {{QStringLiteral("CodPrestador"), c.codigo},
                      {QStringLiteral("NomePrestador"), c.nome},
                      {m_tipo == TipoArquivo::ProntoAtendimento ? QStringLiteral("CgcCpf")
                                                                : QStringLiteral("CPFPrestador"),
                       doc.formatado},
                      {QStringLiteral("TipoPrestador"), c.tipo}};
        return p;
    }

private:
    void designativo(std::string_view l) {
        ++m_notas;
        switch (m_tipo) {
        case TipoArquivo::Consulta:
            m_nota->executa({Ano(Trecho(l, 25, 26), "Ano"), Numero(Trecho(l, 23, 24), "Mes"),
                             Numero(Trecho(l, 27, 29), "Numero"), m_notas});
            break;
        case TipoArquivo::AtendimentoComplementar:
            m_nota->executa({Ano(Trecho(l, 47, 48), "Ano"), Numero(Trecho(l, 45, 46), "Mes"),
                             Numero(Trecho(l, 49, 53), "Numero"), m_notas,
                             Montante(Trecho(l, 34, 42), "ValorMatMed"),
                             Montante(Trecho(l, 21, 33), "ValorTotal")});
            break;
        default:
            m_nota->executa({Ano(Trecho(l, 45, 46), "Ano"), Numero(Trecho(l, 43, 44), "Mes"),
                             Numero(Trecho(l, 47, 51), "Numero"), m_notas,
                             Montante(Trecho(l, 30, 42), "ValorMatMed", true),
                             Montante(Trecho(l, 17, 29), "ValorTotal", true)});
            break;
        }
    }

    void lancamento(std::string_view l) {
        switch (m_tipo) {
        case TipoArquivo::Consulta:
            m_linha->executa({m_notas, Numero(Trecho(l, 1, 2), "Sequencia"),
                              Numero(Trecho(l, 3, 15), "Matricula"), Nome(Trecho(l, 18, 62)),
                              Numero(Trecho(l, 16, 17), "Dia")});
            break;
        case TipoArquivo::AtendimentoComplementar:
            m_linha->executa({m_notas, Numero(Trecho(l, 1, 2), "Sequencia"), Nome(Trecho(l, 39, 81)),
                              Texto(Trecho(l, 3, 15)), Texto(Trecho(l, 16, 17)), Texto(Trecho(l, 18, 23)),
                              Numero(Trecho(l, 24, 25), "Dia"), Texto(Trecho(l, 26, 33)),
                              Numero(Trecho(l, 34, 38), "Quantidade")});
            break;
        default:
            m_linha->executa(
                {m_notas, Numero(Trecho(l, 1, 2), "Sequencia"), Nome(Trecho(l, 55, 99)),
                 Texto(Trecho(l, 3, 15)), Numero(Trecho(l, 16, 17), "Dia"),
                 Numero(Trecho(l, 18, 25), "CodigoAtend"), Numero(Trecho(l, 26, 30), "Quantidade"),
                 Montante(Trecho(l, 31, 40), "ValorMatMed", true), DigitosLenientes(Trecho(l, 41, 54))});
            break;
        }
    }

    TipoArquivo m_tipo;
    const Regras& m_r;
    qint64 m_notas = 0; // the designativos read so far: the `Lote` of the note being loaded
    std::optional<Instrucao> m_nota, m_linha;
};

} // namespace

std::unique_ptr<Carga> CargaDeNotas(TipoArquivo tipo) {
    switch (tipo) {
    case TipoArquivo::Consulta:
        return std::make_unique<CargaNotas>(tipo, RegrasConsulta);
    case TipoArquivo::AtendimentoComplementar:
        return std::make_unique<CargaNotas>(tipo, RegrasComplementar);
    case TipoArquivo::ProntoAtendimento:
        return std::make_unique<CargaNotas>(tipo, RegrasProntoAtendimento);
    default:
        return nullptr;
    }
}

} // namespace zub::relatorios
