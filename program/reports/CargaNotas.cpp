// The rules of the note files (".025", ".035", ".055") in the load of the relation report:
// each designativo becomes a temporary note in NotaDes, numbered 1, 2, 3 in file order
// (its `Lote`), each other line a temporary line of that note in the kind's line table.
#include "program/reports/Carga.h"

#include "program/core/bd/Bancos.h"
#include "program/reports/CamposArquivo.h"

#include <algorithm>
#include <string>

namespace zub::relatorios {
namespace {

namespace D025 = smh::Designativo025;
namespace L025 = smh::Lancamento025;
namespace D035 = smh::Designativo035;
namespace L035 = smh::Lancamento035;
namespace D055 = smh::Designativo055;
namespace L055 = smh::Lancamento055;
// The relation takes the first 45 characters of a consultation line's name.
constexpr smh::Campo NomeLido025 = smh::Parte(L025::Nome, 0, 45);

// The beneficiary's name as stored by the entry forms: an apostrophe becomes "´" (0xB4 in
// Windows-1252). `guarda` holds the bytes while the statement runs.
TextoCp1252 Nome(std::string_view campo, std::string& guarda) {
    // Without an apostrophe, the field is passed as it stands. Otherwise a copy in `guarda` has
    // every apostrophe replaced and the result points into it, so it lasts until the next call
    // with the same buffer. Example: D'AVILA gives D´AVILA.
    if (campo.find('\'') == std::string_view::npos)
        return {campo};
    guarda.assign(campo);
    std::replace(guarda.begin(), guarda.end(), '\'', '\xB4');
    return {guarda};
}

// Strict, unlike the bills' lenient year: '99' gives 1999, '05' gives 2005, and letters raise 13.
int Ano(std::string_view campo, const char* nome) {
    return AnoDeDoisDigitos(Numero(campo, nome));
}

// The statements of one note kind; CargaNotas holds a reference to one of the three constants
// below.
struct Regras {
    int tr;
    // Run by apaga in the listed order.
    const char* apaga[2];
    // Binds year, month, number and Lote, then, for 035 and 055, the designativo's material and
    // medicine value and its total.
    const char* insereNota;
    // Binds Lote first, then the line's fields in the kind's own column order.
    const char* insereLinha;
    const char* staging;
    // The counts of each note's lines that the staging rows carry, kept beside the staging
    // statement in a table of the session keyed by the note (one lookup per line, where a
    // grouped subquery would need an index built on the fly); null when the kind has none.
    const char* agregados;
};

// The temporary table of counts; preparaStaging drops and creates it under this same name.
#define ZUB_AGREGADOS "temp.AgregadosRelacao"

// Staging rows of one kind: every temporary note of the kind joined with its temporary lines
// and with the provider's row; the provider's CNPJ or CPF as its digits.
#define ZUB_CGC_PRESTADOR "(SELECT CAST(CAST(CGC AS INTEGER) AS TEXT) FROM Prestador LIMIT 1)"

// No counts here: every staging row is a line joined with its note, so a note without lines gives
// none; the provider's document comes from one Prestador row.
const Regras RegrasConsulta{
    25,
    {"DELETE FROM NotaLan25 WHERE Tmp = 1", "DELETE FROM NotaDes WHERE TR = 25 AND Tmp = 1"},
    "INSERT INTO NotaDes (TR, Tmp, Ano, Mes, Numero, Lote) VALUES (25, 1, ?, ?, ?, ?)",
    "INSERT INTO NotaLan25 (Lote, Tmp, Sequencia, Matricula, Nome, Dia) VALUES (?, 1, ?, ?, ?, ?)",
    "INSERT INTO TempRelacao (TR, Ano, Mes, Numero, Lote, Sequencia, Nome, Matricula, Dia, CGC) "
    "SELECT d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Sequencia, l.Nome, l.Matricula, l.Dia, " ZUB_CGC_PRESTADOR
    " FROM NotaDes d JOIN NotaLan25 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote"
    " WHERE d.TR = 25 AND d.Tmp = 1 ORDER BY d.TR, d.Ano, d.Mes, d.Numero, d.Lote, l.Sequencia",
    nullptr};

// TotalMatMed is the designativo's own value. QuantLanc counts a note's lines and QuantMatr its
// distinct Matricula values: lines of A, A and B give 3 and 2.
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
    " JOIN " ZUB_AGREGADOS " q ON q.Lote = d.Lote"
    " WHERE d.TR = 35 AND d.Tmp = 1 ORDER BY d.Lote, l.Sequencia",
    "INSERT INTO " ZUB_AGREGADOS
    " (Lote, QuantLanc, QuantMatr) SELECT Lote, COUNT(*), COUNT(DISTINCT Matricula)"
    " FROM NotaLan35 WHERE Tmp = 1 GROUP BY Lote"};

// TotalMatMed here is the sum of the lines' ValorMatMed (1.50 and 2.25 give 3.75), not the
// designativo's stored value. The line's CGC goes to CGCLancamento and the provider's to CGC.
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
    " JOIN " ZUB_AGREGADOS " q ON q.Lote = d.Lote"
    " WHERE d.TR = 55 AND d.Tmp = 1 ORDER BY d.Lote, l.Sequencia",
    "INSERT INTO " ZUB_AGREGADOS " (Lote, QuantLanc, QuantMatr, SomaMatMed) SELECT Lote, COUNT(*),"
    " COUNT(DISTINCT Matricula), SUM(ValorMatMed) FROM NotaLan55 WHERE Tmp = 1 GROUP BY Lote"};

#undef ZUB_CGC_PRESTADOR
#undef ZUB_AGREGADOS

// m_notas numbers the notes in file order, and each line takes the current number as its Lote,
// tying it to the designativo read before it.
class CargaNotas : public Carga {
public:
    // Keeps a reference to the Regras; the three are namespace constants that outlive it.
    CargaNotas(TipoArquivo tipo, const Regras& r) : m_tipo(tipo), m_r(r) {}

    // Must run before registro: it deletes the kind's temporary rows, restarts Lote at 1 and
    // creates the two insert statements.
    void apaga() override {
        for (const char* sql : m_r.apaga)
            bdPrestador.executa(QString::fromLatin1(sql));
        m_notas = 0;
        m_nota.emplace(bdPrestador, QString::fromLatin1(m_r.insereNota));
        m_linha.emplace(bdPrestador, QString::fromLatin1(m_r.insereLinha));
    }

    bool registro(std::string_view l) override {
        // The 025 layout's Zeros field marks a designativo in all three kinds. Every record
        // returns true, so a line before the first designativo is inserted with Lote 0, which no
        // note has, and the staging join leaves it out.
        if (Trecho(l, smh::Designativo025::Zeros) == "00")
            designativo(l);
        else
            lancamento(l);
        return true;
    }

    // Counts designativos only: notes without lines count as data, though staging gives them no
    // row.
    bool temDados() override { return m_notas > 0; }

    void preparaStaging() override {
        // Run again after a failure ("Repetir"), it starts from a table of counts of its own.
        const QString descarta = QStringLiteral("DROP TABLE IF EXISTS temp.AgregadosRelacao");
        if (m_r.agregados) {
            bdPrestador.executa(descarta);
            // Lote INTEGER PRIMARY KEY makes each lookup of the staging join a key search.
            // SomaMatMed stays null for 035, whose counts statement does not fill it.
            bdPrestador.executa(
                QStringLiteral("CREATE TEMP TABLE AgregadosRelacao (Lote INTEGER PRIMARY KEY, "
                               "QuantLanc, QuantMatr, SomaMatMed)"));
            bdPrestador.executa(QString::fromLatin1(m_r.agregados));
        }
        const QString sql = QString::fromLatin1(m_r.staging);
        ultimoSQL = sql;
        bdPrestador.executa(sql);
        // The counts are dropped once the staging rows exist; if staging fails, the table stays
        // until the next run drops it first.
        if (m_r.agregados) {
            bdPrestador.executa(descarta);
            ultimoSQL = sql;
        }
    }
    QString tabelaStaging() const override { return QStringLiteral("TempRelacao"); }

    // Complementar leaves zoom at the request's default, while the others use 75. Pronto
    // atendimento names the document formula CgcCpf, the others CPFPrestador; the name goes as
    // read.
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
    // The counter rises before the insert, so the first note is Lote 1. Amounts are strict cents
    // given as reais (12345 gives 123.45); only 055 also raises 6 beyond the signed 32-bit range.
    void designativo(std::string_view l) {
        ++m_notas;
        switch (m_tipo) {
        case TipoArquivo::Consulta:
            m_nota->executaCom(std::tuple{Ano(Trecho(l, D025::Ano), "Ano"),
                                          Numero(Trecho(l, D025::Mes), "Mes"),
                                          Numero(Trecho(l, D025::Numero), "Numero"), m_notas});
            break;
        case TipoArquivo::AtendimentoComplementar:
            m_nota->executaCom(std::tuple{Ano(Trecho(l, D035::Ano), "Ano"),
                                          Numero(Trecho(l, D035::Mes), "Mes"),
                                          Numero(Trecho(l, D035::Numero), "Numero"), m_notas,
                                          Montante(Trecho(l, D035::ValorMatMed), "ValorMatMed"),
                                          Montante(Trecho(l, D035::ValorTotal), "ValorTotal")});
            break;
        default:
            m_nota->executaCom(std::tuple{Ano(Trecho(l, D055::Ano), "Ano"),
                                          Numero(Trecho(l, D055::Mes), "Mes"),
                                          Numero(Trecho(l, D055::Numero), "Numero"), m_notas,
                                          Montante(Trecho(l, D055::ValorMatMed), "ValorMatMed", true),
                                          Montante(Trecho(l, D055::ValorTotal), "ValorTotal", true)});
            break;
        }
    }

    // Each line carries the current Lote. Matricula is a strict number in 025 and text in 035 and
    // 055; the 025 name is cut to its first 45 characters, and the 055 line's CGC is kept as
    // digits.
    void lancamento(std::string_view l) {
        switch (m_tipo) {
        case TipoArquivo::Consulta:
            m_linha->executaCom(std::tuple{m_notas, Numero(Trecho(l, L025::Sequencia), "Sequencia"),
                                           Numero(Trecho(l, L025::Matricula), "Matricula"),
                                           Nome(Trecho(l, NomeLido025), m_nome),
                                           Numero(Trecho(l, L025::Dia), "Dia")});
            break;
        case TipoArquivo::AtendimentoComplementar:
            m_linha->executaCom(
                std::tuple{m_notas, Numero(Trecho(l, L035::Sequencia), "Sequencia"),
                           Nome(Trecho(l, L035::Nome), m_nome), TextoCp1252{Trecho(l, L035::Matricula)},
                           TextoCp1252{Trecho(l, L035::TipoSolic)}, TextoCp1252{Trecho(l, L035::CodigoSolic)},
                           Numero(Trecho(l, L035::Dia), "Dia"), TextoCp1252{Trecho(l, L035::CodigoAtend)},
                           Numero(Trecho(l, L035::Quantidade), "Quantidade")});
            break;
        default:
            m_linha->executaCom(std::tuple{
                m_notas, Numero(Trecho(l, L055::Sequencia), "Sequencia"), Nome(Trecho(l, L055::Nome), m_nome),
                TextoCp1252{Trecho(l, L055::Matricula)}, Numero(Trecho(l, L055::Dia), "Dia"),
                Numero(Trecho(l, L055::CodigoAtend), "CodigoAtend"),
                Numero(Trecho(l, L055::Quantidade), "Quantidade"),
                Montante(Trecho(l, L055::ValorMatMed), "ValorMatMed", true),
                DigitosLenientes(Trecho(l, L055::CGC))});
            break;
        }
    }

    // Chooses the layouts read in designativo and lancamento and the request built in relatorio.
    TipoArquivo m_tipo;
    const Regras& m_r;
    qint64 m_notas = 0; // the designativos read so far: the `Lote` of the note being loaded
    std::optional<Instrucao> m_nota, m_linha;
    // The copy behind a name with an apostrophe, reused by every line; it must outlive that line's
    // executaCom.
    std::string m_nome;
};

} // namespace

// Null for the bill kinds and any other kind, so ImportaArquivo then tries CargaDeContas.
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
